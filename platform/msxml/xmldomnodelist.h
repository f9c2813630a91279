#pragma once
// An ordered list of nodes (the children of a node, or a selection) with the stateful
// walk of the Windows XML object model: nextNode yields the nodes one after another in
// document order and null after the last; reset starts the walk again.
#include "msxml/xmldomtypes.h"

#include <vector>

class IXMLDOMNodeList {
public:
    IXMLDOMNodeList() = default;
    explicit IXMLDOMNodeList(std::vector<IXMLDOMNodePtr> nodes) : m_nodes(std::move(nodes)) {}

    long length() const { return static_cast<long>(m_nodes.size()); }
    // The node at `index` from 0; null outside the list.
    IXMLDOMNodePtr item(long index) const;
    IXMLDOMNodePtr nextNode();
    void reset() { m_next = 0; }

private:
    std::vector<IXMLDOMNodePtr> m_nodes;
    std::size_t m_next = 0;
};
