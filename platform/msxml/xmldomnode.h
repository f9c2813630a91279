#pragma once
// One node of a parsed XML document: element, attribute, text, CDATA section, comment,
// processing instruction or the document itself. Texts are UTF-8.
#include "msxml/xmldomtypes.h"

#include <string>

struct _xmlNode;

class IXMLDOMNode {
public:
    IXMLDOMNode(msxml_detail::DocumentHolderPtr holder, _xmlNode* node);
    virtual ~IXMLDOMNode() = default;

    // "#text", "#comment", "#cdata-section", "#document" for those kinds; the qualified
    // name for elements and attributes; the target for processing instructions.
    std::string nodeName() const;
    DOMNodeType nodeType() const;
    // The text of this node and its descendants: text and CDATA contents concatenated
    // (comments and processing instructions are left out). Unless white space is
    // preserved, each text piece is trimmed at both ends and pieces that were separated
    // by white space are joined by one blank; CDATA is taken as it stands. For a comment,
    // processing instruction, CDATA section or attribute: its own content.
    std::string text() const;
    // The raw value: content of text, CDATA, comment and processing-instruction nodes and
    // the value of an attribute; empty for elements and documents.
    std::string nodeValue() const;
    // The child nodes in document order (an empty list for nodes without children).
    IXMLDOMNodeListPtr childNodes() const;
    // The attributes in document order; null for anything but an element.
    IXMLDOMNamedNodeMapPtr attributes() const;
    IXMLDOMNodePtr parentNode() const;
    IXMLDOMNodePtr firstChild() const;
    IXMLDOMNodePtr nextSibling() const;
    bool hasChildNodes() const;
    // XPath selection relative to this node; null (or an empty list) when nothing matches
    // or the expression is not valid.
    IXMLDOMNodePtr selectSingleNode(const std::string& xpath) const;
    IXMLDOMNodeListPtr selectNodes(const std::string& xpath) const;

    bool isSameNode(const IXMLDOMNode& other) const { return m_node == other.m_node; }
    _xmlNode* raw() const { return m_node; }
    const msxml_detail::DocumentHolderPtr& holder() const { return m_holder; }

private:
    msxml_detail::DocumentHolderPtr m_holder;
    _xmlNode* m_node;
};
