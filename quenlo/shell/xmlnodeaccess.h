#pragma once
// What the template and part readers use of the XML node model, in one place: node names
// compared without regard to case, comments recognised by their node type, texts and numbers,
// attributes by position (their names are never looked at), and the walk over a value list that
// skips one comment before each value. Every function accepts null nodes and lists and then
// answers "nothing" (empty text, 0, false, null) instead of failing.
#include "mfc/cstring.h"
#include "msxml/xmldomtypes.h"

class XmlNodeAccess {
public:
    static CStringA Name(const IXMLDOMNodePtr& node);
    // The node's name equals `name` without regard to (ASCII) case.
    static bool NameIs(const IXMLDOMNodePtr& node, const char* name);
    static DOMNodeType Type(const IXMLDOMNodePtr& node);
    static bool IsComment(const IXMLDOMNodePtr& node);
    static bool IsElement(const IXMLDOMNodePtr& node);
    // The node's text (its own and its descendants' text, trimmed).
    static CStringA Text(const IXMLDOMNodePtr& node);
    // The text read as atof reads it: the leading number, 0 when there is none.
    static double Number(const IXMLDOMNodePtr& node);
    // The text read as atoi reads it.
    static int Integer(const IXMLDOMNodePtr& node);

    static IXMLDOMNodeListPtr Children(const IXMLDOMNodePtr& node);
    static long Length(const IXMLDOMNodeListPtr& list);
    // The next node of the walk; when it is a comment, the node after it (one comment is
    // skipped, not more). Null when the list ends first.
    static IXMLDOMNodePtr NextValueNode(const IXMLDOMNodeListPtr& list);

    static long AttributeCount(const IXMLDOMNodePtr& node);
    // The value of the attribute at `index` (0 is the first); false when there is none.
    static bool Attribute(const IXMLDOMNodePtr& node, long index, CStringA& value);
    // The value of the attribute at `index`, or an empty text.
    static CStringA AttributeText(const IXMLDOMNodePtr& node, long index);
};
