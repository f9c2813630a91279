#pragma once
// The document wrapper every XML reader of the program opens its file through: it loads the
// file completely, tells the user in a message box when the file is not well formed (with the
// parser's line and reason), selects the document element of the expected name and keeps its
// child list, which the readers then walk in document order.
#include "mfc/cstring.h"
#include "msxml/xmldomtypes.h"

class XMLBase {
public:
    XMLBase() = default;
    XMLBase(const XMLBase&) = delete;
    XMLBase& operator=(const XMLBase&) = delete;
    virtual ~XMLBase() = default;

    // Loads `path` (UTF-8) and selects the document element named `rootName` (compared with
    // regard to case). True when the file parsed and its document element has that name.
    // A file that does not parse (a missing file included) is reported in a message box and
    // gives false. A well-formed file whose document element has another name gives false
    // with a message box that names both; its document is kept, root and children are not.
    // A second Load replaces what the first one held. Without `tell` nothing is shown (a reader
    // that only looks ahead: the one that reads the file tells).
    bool Load(const CStringA& path, const CStringA& rootName, bool tell = true);

    const IXMLDOMDocument2Ptr& GetDocument() const { return m_document; }
    const IXMLDOMNodePtr& GetRoot() const { return m_root; }
    const IXMLDOMNodeListPtr& GetChildren() const { return m_children; }
    // The error of the last failed load; null after a successful one.
    const IXMLDOMParseErrorPtr& GetParseError() const { return m_parseError; }
    const CStringA& GetPath() const { return m_path; }

    // The first lines of every message box about a malformed file.
    static const char* const kMalformedHeader;

private:
    IXMLDOMDocument2Ptr m_document;
    IXMLDOMNodePtr m_root;
    IXMLDOMNodeListPtr m_children;
    IXMLDOMParseErrorPtr m_parseError;
    CStringA m_path;
};
