#pragma once
// Property: one row of an object's property list, and the two maps in which objects keep their
// rows (by group name, and by class type).
#include "mfc/cstring.h"
#include "zorvdb/zorvexport.h"

#include <cstdint>
#include <map>
#include <vector>

class ZORVDB_EXPORT Property {
public:
    Property() = default;
    Property(const CStringW& name, const CStringW& value, const CStringW& caption, int kind, std::uintptr_t data)
    {
        Set(name, value, caption, kind, data);
    }
    void Set(const CStringW& name, const CStringW& value, const CStringW& caption, int kind, std::uintptr_t data)
    {
        m_name = name;
        m_value = value;
        m_caption = caption;
        m_kind = kind;
        m_data = data;
    }

    CStringW m_name;
    CStringW m_value;
    CStringW m_caption;
    int m_kind = 0;
    // Chosen by the object that fills the list; entities keep the address of the member a row shows.
    std::uintptr_t m_data = 0;
};

// Group name ("General", ...) -> rows.
using ZorvDbPropertyMap = std::map<CStringW, std::vector<Property>>;
// Class type -> groups.
using ZorvDbPropertyMapByType = std::map<int, ZorvDbPropertyMap>;

// Appends Property(name, value, "Change <name>", kind, data).
ZORVDB_EXPORT void _makePropertyList(std::vector<Property>& list, CStringW name, CStringW value, std::uintptr_t data,
                                     int kind);
// Empties both maps.
ZORVDB_EXPORT void _deleteProperty(ZorvDbPropertyMapByType& byType, ZorvDbPropertyMap& byGroup);
