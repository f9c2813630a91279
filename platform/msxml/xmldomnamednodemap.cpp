/*
 * Looks up attribute handles by position, by name or with a forward cursor, and answers null when
 * there is no match.
 */
#include "msxml/xmldomnamednodemap.h"

#include "msxml/xmldomnode.h"

IXMLDOMNodePtr IXMLDOMNamedNodeMap::item(long index) const
{
    if (index < 0 || static_cast<std::size_t>(index) >= m_attrs.size())
        return nullptr;
    return m_attrs[static_cast<std::size_t>(index)];
}

IXMLDOMNodePtr IXMLDOMNamedNodeMap::getNamedItem(const std::string& name) const
{
    for (const auto& a : m_attrs)
        if (a->nodeName() == name)
            return a;
    return nullptr;
}

IXMLDOMNodePtr IXMLDOMNamedNodeMap::nextNode()
{
    // At the end the cursor stays put until reset().
    if (m_next >= m_attrs.size())
        return nullptr;
    return m_attrs[m_next++];
}
