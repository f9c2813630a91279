/*
 * Implements node handles: small objects that pair a raw libxml2 node with a share in the holder
 * that owns its tree. Navigation and queries read the live tree and wrap what they find through
 * MakeNode, so a null link becomes a null handle. Text is gathered separately, by a collector that
 * trims and joins pieces according to the white space rules stored in the holder or in xml:space.
 * Since the node fields in use depend on the node type, the methods test the type before they
 * touch type-specific fields.
 */
#include "msxml/xmldomnode.h"

#include "msxml/xmldomholder.h"
#include "msxml/xmldomnamednodemap.h"
#include "msxml/xmldomnodelist.h"

#include <libxml/xpath.h>

#include <cstring>

namespace msxml_detail {

IXMLDOMNodePtr MakeNode(const DocumentHolderPtr& holder, xmlNodePtr node)
{
    if (!node)
        return nullptr;
    // Each call makes a new handle, so two handles for the same node are different pointers and
    // must not be compared to test identity.
    return std::make_shared<IXMLDOMNode>(holder, node);
}

}  // namespace msxml_detail

namespace {

const char* const kWhiteSpace = " \t\r\n";

std::string Content(xmlNodePtr node)
{
    // The returned buffer is a copy owned by the caller, hence the xmlFree once the string is
    // built.
    xmlChar* c = xmlNodeGetContent(node);
    if (!c)
        return {};
    std::string s(reinterpret_cast<const char*>(c));
    xmlFree(c);
    return s;
}

std::string Qualified(const xmlChar* name, xmlNsPtr ns)
{
    std::string s;
    // A default namespace has no prefix, so its names come out bare; with prefix "x" and name
    // "item" the result is "x:item".
    if (ns && ns->prefix) {
        s = reinterpret_cast<const char*>(ns->prefix);
        s += ':';
    }
    if (name)
        s += reinterpret_cast<const char*>(name);
    return s;
}

bool PreservesSpace(const msxml_detail::DocumentHolder& holder, xmlNodePtr textNode)
{
    if (holder.preserveWhiteSpace)
        return true;
    xmlNodePtr parent = textNode->parent;
    // xmlNodeGetSpacePreserve searches the ancestors too and returns 1 only for preserve; 0
    // (default) and -1 (not set) both mean trimming.
    return parent && parent->type == XML_ELEMENT_NODE && xmlNodeGetSpacePreserve(parent) == 1;
}

// Gathers the text of the descendants of `node` as the `text` property defines it.
class TextCollector {
public:
    explicit TextCollector(const msxml_detail::DocumentHolder& holder) : m_holder(holder) {}

    // Visits descendants in document order. All nesting levels append to the same m_out and
    // m_pendingSpace, so spacing carries across element borders.
    void Walk(xmlNodePtr node)
    {
        for (xmlNodePtr c = node->children; c; c = c->next) {
            switch (c->type) {
            case XML_TEXT_NODE:
                AddText(c);
                break;
            case XML_CDATA_SECTION_NODE:
                AddRaw(Content(c));
                break;
            case XML_ELEMENT_NODE:
                Walk(c);
                break;
            default:
                break;  // comments, processing instructions and the rest give no text
            }
        }
    }
    const std::string& Result() const { return m_out; }

private:
    void AddRaw(const std::string& s)
    {
        if (s.empty())
            return;
        // CDATA text is added untrimmed; only a space still owed by the text before it goes in
        // front.
        if (!m_out.empty() && m_pendingSpace)
            m_out += ' ';
        m_out += s;
        m_pendingSpace = false;
    }
    void AddText(xmlNodePtr c)
    {
        std::string raw = Content(c);
        if (PreservesSpace(m_holder, c)) {
            m_out += raw;
            m_pendingSpace = false;
            return;
        }
        std::size_t b = raw.find_first_not_of(kWhiteSpace);
        if (b == std::string::npos) {
            // A blank node adds nothing itself, but leaves one space owed to whatever text
            // follows.
            m_pendingSpace = m_pendingSpace || !raw.empty();
            return;
        }
        std::size_t e = raw.find_last_not_of(kWhiteSpace);
        // In <a>  Hello <b>big</b> world</a> the first piece gives "Hello" and owes a space, "big"
        // is added after that space, and " world" brings its own, so the result is "Hello big
        // world". No space is put at the start, and one still owed at the end is never written.
        if (!m_out.empty() && (m_pendingSpace || b > 0))
            m_out += ' ';
        // Only the ends are trimmed; white space inside the piece stays as it is.
        m_out.append(raw, b, e - b + 1);
        m_pendingSpace = e + 1 < raw.size();
    }

    const msxml_detail::DocumentHolder& m_holder;
    std::string m_out;
    bool m_pendingSpace = false;
};

// Keeps XPath errors off standard error; Select reports a bad expression as an empty result.
void IgnoreXPathError(void*, xmlErrorPtr) {}

std::vector<IXMLDOMNodePtr> Select(const msxml_detail::DocumentHolderPtr& holder, xmlNodePtr node,
                                   const std::string& xpath, bool firstOnly)
{
    std::vector<IXMLDOMNodePtr> out;
    if (!holder || !holder->doc || xpath.empty())
        return out;
    xmlXPathContextPtr ctx = xmlXPathNewContext(holder->doc);
    if (!ctx)
        return out;
    // Relative expressions start at this node, while those beginning with / start at the document
    // root.
    ctx->node = node;
    ctx->error = IgnoreXPathError;
    xmlXPathObjectPtr res = xmlXPathEvalExpression(reinterpret_cast<const xmlChar*>(xpath.c_str()), ctx);
    // Expressions that yield a number, string or boolean, such as count(a), give an empty vector,
    // as a failed evaluation does.
    if (res && res->type == XPATH_NODESET && res->nodesetval) {
        for (int i = 0; i < res->nodesetval->nodeNr; ++i) {
            xmlNodePtr n = res->nodesetval->nodeTab[i];
            // Namespace entries in a node set are xmlNs structures cast to node pointers, so they
            // must not be wrapped as nodes.
            if (!n || n->type == XML_NAMESPACE_DECL)
                continue;
            out.push_back(msxml_detail::MakeNode(holder, n));
            if (firstOnly)
                break;
        }
    }
    // This frees the result set, not the tree nodes it points to, so the handles in out remain
    // valid.
    if (res)
        xmlXPathFreeObject(res);
    xmlXPathFreeContext(ctx);
    return out;
}

}  // namespace

IXMLDOMNode::IXMLDOMNode(msxml_detail::DocumentHolderPtr holder, _xmlNode* node)
    : m_holder(std::move(holder)), m_node(node)
{
}

std::string IXMLDOMNode::nodeName() const
{
    switch (m_node->type) {
    case XML_ELEMENT_NODE:
        return Qualified(m_node->name, m_node->ns);
    case XML_ATTRIBUTE_NODE:
        return Qualified(m_node->name, reinterpret_cast<xmlAttrPtr>(m_node)->ns);
    case XML_TEXT_NODE:
        return "#text";
    case XML_CDATA_SECTION_NODE:
        return "#cdata-section";
    case XML_COMMENT_NODE:
        return "#comment";
    case XML_DOCUMENT_NODE:
    case XML_HTML_DOCUMENT_NODE:
        return "#document";
    case XML_DOCUMENT_FRAG_NODE:
        return "#document-fragment";
    default:
        return m_node->name ? reinterpret_cast<const char*>(m_node->name) : std::string();
    }
}

DOMNodeType IXMLDOMNode::nodeType() const
{
    switch (m_node->type) {
    case XML_ELEMENT_NODE:
        return NODE_ELEMENT;
    case XML_ATTRIBUTE_NODE:
        return NODE_ATTRIBUTE;
    case XML_TEXT_NODE:
        return NODE_TEXT;
    case XML_CDATA_SECTION_NODE:
        return NODE_CDATA_SECTION;
    case XML_ENTITY_REF_NODE:
        return NODE_ENTITY_REFERENCE;
    case XML_ENTITY_NODE:
    case XML_ENTITY_DECL:
        return NODE_ENTITY;
    case XML_PI_NODE:
        return NODE_PROCESSING_INSTRUCTION;
    case XML_COMMENT_NODE:
        return NODE_COMMENT;
    case XML_DOCUMENT_NODE:
    case XML_HTML_DOCUMENT_NODE:
        return NODE_DOCUMENT;
    case XML_DOCUMENT_TYPE_NODE:
    case XML_DTD_NODE:
        return NODE_DOCUMENT_TYPE;
    case XML_DOCUMENT_FRAG_NODE:
        return NODE_DOCUMENT_FRAGMENT;
    case XML_NOTATION_NODE:
        return NODE_NOTATION;
    default:
        return NODE_INVALID;
    }
}

std::string IXMLDOMNode::text() const
{
    switch (m_node->type) {
    case XML_ELEMENT_NODE:
    case XML_DOCUMENT_NODE:
    case XML_DOCUMENT_FRAG_NODE: {
        // For containers the text is rebuilt on each call from all text and CDATA below the node.
        TextCollector collector(*m_holder);
        collector.Walk(m_node);
        return collector.Result();
    }
    case XML_TEXT_NODE: {
        std::string raw = Content(m_node);
        // The same trimming as in the collector applies to a single text node: "  a b " gives "a
        // b", and a blank one gives an empty string. nodeValue returns the untrimmed form.
        if (PreservesSpace(*m_holder, m_node))
            return raw;
        std::size_t b = raw.find_first_not_of(kWhiteSpace);
        if (b == std::string::npos)
            return {};
        std::size_t e = raw.find_last_not_of(kWhiteSpace);
        return raw.substr(b, e - b + 1);
    }
    default:
        return Content(m_node);
    }
}

std::string IXMLDOMNode::nodeValue() const
{
    switch (m_node->type) {
    case XML_ATTRIBUTE_NODE:
    case XML_TEXT_NODE:
    case XML_CDATA_SECTION_NODE:
    case XML_COMMENT_NODE:
    case XML_PI_NODE:
        return Content(m_node);
    // Elements and documents have no value of their own; their content is read with text().
    default:
        return {};
    }
}

// Limits access to children to these types. In libxml2 the children of an entity reference lead to
// the entity's declaration, which is not part of the content, so such nodes count as childless.
static bool HasChildList(xmlNodePtr n)
{
    return n->type == XML_ELEMENT_NODE || n->type == XML_DOCUMENT_NODE || n->type == XML_DOCUMENT_FRAG_NODE
        || n->type == XML_ATTRIBUTE_NODE;
}

IXMLDOMNodeListPtr IXMLDOMNode::childNodes() const
{
    std::vector<IXMLDOMNodePtr> nodes;
    if (HasChildList(m_node))
        for (xmlNodePtr c = m_node->children; c; c = c->next)
            nodes.push_back(msxml_detail::MakeNode(m_holder, c));
    return std::make_shared<IXMLDOMNodeList>(std::move(nodes));
}

IXMLDOMNamedNodeMapPtr IXMLDOMNode::attributes() const
{
    // Null means that the node cannot have attributes; an element without any gets an empty map.
    // The check also guards properties, a field that belongs to elements.
    if (m_node->type != XML_ELEMENT_NODE)
        return nullptr;
    std::vector<IXMLDOMNodePtr> attrs;
    for (xmlAttrPtr a = m_node->properties; a; a = a->next)
        attrs.push_back(msxml_detail::MakeNode(m_holder, reinterpret_cast<xmlNodePtr>(a)));
    return std::make_shared<IXMLDOMNamedNodeMap>(std::move(attrs));
}

IXMLDOMNodePtr IXMLDOMNode::parentNode() const
{
    // An attribute's link leads to its element, but the document object model gives attributes no
    // parent.
    if (m_node->type == XML_ATTRIBUTE_NODE)
        return nullptr;
    return msxml_detail::MakeNode(m_holder, m_node->parent);
}

IXMLDOMNodePtr IXMLDOMNode::firstChild() const
{
    return HasChildList(m_node) ? msxml_detail::MakeNode(m_holder, m_node->children) : nullptr;
}

IXMLDOMNodePtr IXMLDOMNode::nextSibling() const
{
    // Attributes of one element are chained through next, so without this check the following
    // attribute would pass as a sibling.
    if (m_node->type == XML_ATTRIBUTE_NODE)
        return nullptr;
    return msxml_detail::MakeNode(m_holder, m_node->next);
}

bool IXMLDOMNode::hasChildNodes() const
{
    return HasChildList(m_node) && m_node->children != nullptr;
}

IXMLDOMNodePtr IXMLDOMNode::selectSingleNode(const std::string& xpath) const
{
    // Stops wrapping after the first usable node, though the whole expression is still evaluated.
    auto found = Select(m_holder, m_node, xpath, true);
    return found.empty() ? nullptr : found.front();
}

IXMLDOMNodeListPtr IXMLDOMNode::selectNodes(const std::string& xpath) const
{
    // The list is a snapshot of handles and is empty, not null, when nothing matches.
    return std::make_shared<IXMLDOMNodeList>(Select(m_holder, m_node, xpath, false));
}
