/*
 * Builds and empties the rows of an object's property lists.
 */
#include "zorvdb/zorvdbproperty.h"

void _makePropertyList(std::vector<Property>& list, CStringW name, CStringW value, std::uintptr_t data, int kind)
{
    CStringW caption;
    caption.Format(L"Change %s", static_cast<const wchar_t*>(name));
    list.emplace_back(name, value, caption, kind, data);
}

void _deleteProperty(ZorvDbPropertyMapByType& byType, ZorvDbPropertyMap& byGroup)
{
    // Rows hold their data as a plain number, so clearing them frees nothing it may point to.
    for (auto& [type, groups] : byType)
        for (auto& [name, rows] : groups) rows.clear();
    for (auto& [name, rows] : byGroup) rows.clear();
    byType.clear();
    byGroup.clear();
}
