#pragma once
// Internal: the parsed libxml2 tree shared by every handle into it.
#include "msxml/xmldomtypes.h"

#include <libxml/tree.h>

namespace msxml_detail {

struct DocumentHolder {
    explicit DocumentHolder(xmlDocPtr d, bool preserve) : doc(d), preserveWhiteSpace(preserve) {}
    DocumentHolder(const DocumentHolder&) = delete;
    DocumentHolder& operator=(const DocumentHolder&) = delete;
    ~DocumentHolder()
    {
        if (doc)
            xmlFreeDoc(doc);
    }
    xmlDocPtr doc;
    bool preserveWhiteSpace;
};

// Wraps a raw node of the tree in a handle (null for a null node).
IXMLDOMNodePtr MakeNode(const DocumentHolderPtr& holder, xmlNodePtr node);

}  // namespace msxml_detail
