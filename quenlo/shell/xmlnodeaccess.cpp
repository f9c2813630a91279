/*
 * Puts a null check in front of each XML node or list call, so a chain such as Children,
 * NextValueNode, Text runs on a missing node without tests between the steps. The neutral answers
 * hide the cause: a caller that must tell a missing node from an empty or zero one has to test the
 * pointer itself.
 */
#include "shell/xmlnodeaccess.h"

#include "shell/numbertext.h"
#include "msxml/msxml6.h"

#include <strings.h>

CStringA XmlNodeAccess::Name(const IXMLDOMNodePtr& node)
{
    return node ? CStringA(node->nodeName()) : CStringA();
}

bool XmlNodeAccess::NameIs(const IXMLDOMNodePtr& node, const char* name)
{
    return node && name && strcasecmp(node->nodeName().c_str(), name) == 0;
}

DOMNodeType XmlNodeAccess::Type(const IXMLDOMNodePtr& node)
{
    // NODE_INVALID for null lets IsComment and IsElement answer false without a null check of
    // their own.
    return node ? node->nodeType() : NODE_INVALID;
}

bool XmlNodeAccess::IsComment(const IXMLDOMNodePtr& node)
{
    return Type(node) == NODE_COMMENT;
}

bool XmlNodeAccess::IsElement(const IXMLDOMNodePtr& node)
{
    return Type(node) == NODE_ELEMENT;
}

CStringA XmlNodeAccess::Text(const IXMLDOMNodePtr& node)
{
    return node ? CStringA(node->text()) : CStringA();
}

double XmlNodeAccess::Number(const IXMLDOMNodePtr& node)
{
    return node ? CNumberText::ToDouble(node->text()) : 0.0;
}

int XmlNodeAccess::Integer(const IXMLDOMNodePtr& node)
{
    return node ? CNumberText::ToInt(node->text()) : 0;
}

IXMLDOMNodeListPtr XmlNodeAccess::Children(const IXMLDOMNodePtr& node)
{
    return node ? node->childNodes() : nullptr;
}

long XmlNodeAccess::Length(const IXMLDOMNodeListPtr& list)
{
    return list ? list->length() : 0;
}

IXMLDOMNodePtr XmlNodeAccess::NextValueNode(const IXMLDOMNodeListPtr& list)
{
    if (!list)
        return nullptr;
    // The position is kept in the list itself, so walks sharing one list continue each other.
    IXMLDOMNodePtr node = list->nextNode();
    // At the list's end node is null and this is false. With comment, comment, 5, the first call
    // returns the second comment and the next returns 5.
    if (IsComment(node))
        node = list->nextNode();
    return node;
}

long XmlNodeAccess::AttributeCount(const IXMLDOMNodePtr& node)
{
    if (!node)
        return 0;
    IXMLDOMNamedNodeMapPtr attrs = node->attributes();
    return attrs ? attrs->length() : 0;
}

bool XmlNodeAccess::Attribute(const IXMLDOMNodePtr& node, long index, CStringA& value)
{
    if (!node)
        return false;
    IXMLDOMNamedNodeMapPtr attrs = node->attributes();
    // The map itself can be null, as for text nodes.
    IXMLDOMNodePtr attr = attrs ? attrs->item(index) : nullptr;
    if (!attr)
        return false;
    value = CStringA(attr->text());
    return true;
}

CStringA XmlNodeAccess::AttributeText(const IXMLDOMNodePtr& node, long index)
{
    CStringA value;
    // The result can be ignored because Attribute leaves value untouched, here empty, when it
    // fails.
    Attribute(node, index, value);
    return value;
}
