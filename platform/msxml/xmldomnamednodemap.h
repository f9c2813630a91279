#pragma once
// The attributes of an element, in document order, reachable by position or by name.
#include "msxml/xmldomtypes.h"

#include <string>
#include <vector>

class IXMLDOMNamedNodeMap {
public:
    IXMLDOMNamedNodeMap() = default;
    explicit IXMLDOMNamedNodeMap(std::vector<IXMLDOMNodePtr> attrs) : m_attrs(std::move(attrs)) {}

    long length() const { return static_cast<long>(m_attrs.size()); }
    // The attribute at `index` from 0; null outside the map.
    IXMLDOMNodePtr item(long index) const;
    // The attribute with exactly this (qualified) name; null when there is none.
    IXMLDOMNodePtr getNamedItem(const std::string& name) const;
    IXMLDOMNodePtr nextNode();
    void reset() { m_next = 0; }

private:
    std::vector<IXMLDOMNodePtr> m_attrs;
    std::size_t m_next = 0;
};
