#pragma once
// CZorvDbReferenceCache: how the entities of a drawing being read find the layer, linetype and
// colour records they name. Entities name layers and linetypes by hard identifier and colours
// by index; one after another they mostly name the same few records, so the last answer of
// each kind is kept, and the tables are indexed by hard identifier once instead of being walked
// for every entity. A table that changes (a record added, removed or renamed) is indexed anew.
#include "zorvdb/dbobject/zorvdbtable.h"
#include "zorvdb/zorvdbobjectid.h"

#include <cstdint>
#include <unordered_map>

class CZorvDbDatabase;

class CZorvDbReferenceCache {
public:
    explicit CZorvDbReferenceCache(CZorvDbDatabase& db);

    // The layer of that hard identifier, else the layer "0" (null when there is neither).
    CZorvDbObjectId layer(std::uint64_t handle)
    {
        return isLast(m_layers, m_layerTable, handle) ? m_layers.last : findLayer(handle);
    }
    // The linetype of that hard identifier, else "ByLayer".
    CZorvDbObjectId linetype(std::uint64_t handle)
    {
        return isLast(m_linetypes, m_linetypeTable, handle) ? m_linetypes.last : findLinetype(handle);
    }
    // The colour record named by the decimal digits of `index`, else "256".
    CZorvDbObjectId color(std::int32_t index)
    {
        const bool last = m_hasLastColor && m_lastIndex == index && m_colorChanges == m_colorTable.changeCount();
        return last ? m_lastColor : findColor(index);
    }

private:
    CZorvDbObjectId findLayer(std::uint64_t handle);
    CZorvDbObjectId findLinetype(std::uint64_t handle);
    CZorvDbObjectId findColor(std::int32_t index);

    // One table's records by hard identifier (the first in name order for a handle that two
    // records share), with the record taken when none has the handle.
    struct ByHandle {
        std::uint64_t changes = ~std::uint64_t(0);
        std::unordered_map<std::uint64_t, CZorvDbObjectId> index;
        CZorvDbObjectId fallback;
        bool hasLast = false;
        std::uint64_t lastHandle = 0;
        CZorvDbObjectId last;
    };
    CZorvDbObjectId find(ByHandle& cache, const CZorvDbTable& table, std::uint64_t handle, const wchar_t* fallback);
    // Whether the last answer for `table` was for `handle` and still holds.
    static bool isLast(const ByHandle& cache, const CZorvDbTable& table, std::uint64_t handle)
    {
        return cache.hasLast && cache.lastHandle == handle && cache.changes == table.changeCount();
    }

    CZorvDbDatabase& m_db;
    const CZorvDbTable& m_layerTable;
    const CZorvDbTable& m_linetypeTable;
    const CZorvDbTable& m_colorTable;
    ByHandle m_layers;
    ByHandle m_linetypes;
    std::uint64_t m_colorChanges = ~std::uint64_t(0);
    std::unordered_map<std::int32_t, CZorvDbObjectId> m_colors;
    bool m_hasLastColor = false;
    std::int32_t m_lastIndex = 0;
    CZorvDbObjectId m_lastColor;
};
