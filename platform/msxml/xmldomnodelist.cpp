/*
 * Gives indexed access and a forward walk over one stored vector; only the walk moves the cursor.
 */
#include "msxml/xmldomnodelist.h"

IXMLDOMNodePtr IXMLDOMNodeList::item(long index) const
{
    if (index < 0 || static_cast<std::size_t>(index) >= m_nodes.size())
        return nullptr;
    return m_nodes[static_cast<std::size_t>(index)];
}

IXMLDOMNodePtr IXMLDOMNodeList::nextNode()
{
    if (m_next >= m_nodes.size())
        return nullptr;
    return m_nodes[m_next++];
}
