/*
 * Resolves hard identifiers and colour indices to record ids for the inline lookups, which come
 * here when the answer they kept does not fit. Layers and linetypes share one lookup over an index
 * built in a single walk of the table, while colours are fetched by name on first demand and
 * remembered. The table's change count decides validity: when it differs from the stored one, what
 * was derived from that table is dropped before answering.
 */
#include "zorvdb/zorvdbreferencecache.h"

#include "zorvdb/dbobject/zorvdbcolortable.h"
#include "zorvdb/dbobject/zorvdblayertable.h"
#include "zorvdb/dbobject/zorvdblinetypetable.h"
#include "zorvdb/zorvdbdatabase.h"

#include <string>

CZorvDbObjectId CZorvDbReferenceCache::find(ByHandle& cache, const CZorvDbTable& table, std::uint64_t handle,
                                            const wchar_t* fallback)
{
    if (cache.changes != table.changeCount()) {
        cache.changes = table.changeCount();
        cache.index.clear();
        cache.hasLast = false;
        // emplace keeps the entry already present, so of records sharing a handle the first in map
        // order wins.
        for (const auto& [name, id] : table.nameMap())
            if (!id.isNull()) cache.index.emplace(id.getPObject()->hardObjectId(), id);
        cache.fallback.setNull();
        table.getAt(fallback, cache.fallback);
    }
    if (cache.hasLast && cache.lastHandle == handle) return cache.last;
    const auto it = cache.index.find(handle);
    // A miss is kept as well, so a run of entities with the same unknown handle gets the fallback
    // without another search.
    cache.last = it != cache.index.end() ? it->second : cache.fallback;
    cache.lastHandle = handle;
    cache.hasLast = true;
    return cache.last;
}

CZorvDbReferenceCache::CZorvDbReferenceCache(CZorvDbDatabase& db)
    : m_db(db), m_layerTable(*db.layerTable()), m_linetypeTable(*db.linetypeTable()), m_colorTable(*db.colorTable())
{
}

CZorvDbObjectId CZorvDbReferenceCache::findLayer(std::uint64_t handle)
{
    return find(m_layers, *m_db.layerTable(), handle, L"0");
}

CZorvDbObjectId CZorvDbReferenceCache::findLinetype(std::uint64_t handle)
{
    return find(m_linetypes, *m_db.linetypeTable(), handle, L"ByLayer");
}

CZorvDbObjectId CZorvDbReferenceCache::findColor(std::int32_t index)
{
    const CZorvDbColorTable& table = *m_db.colorTable();
    if (m_colorChanges != table.changeCount()) {
        m_colorChanges = table.changeCount();
        m_colors.clear();
        m_hasLastColor = false;
    }
    if (m_hasLastColor && m_lastIndex == index) return m_lastColor;
    auto it = m_colors.find(index);
    if (it == m_colors.end()) {
        CZorvDbColorTableRecord* record = nullptr;
        // Index 7 is looked up as the name "7". When "256" is missing too, a null id is stored,
        // and it stands until the table changes.
        if (!table.getRecord(std::to_wstring(index).c_str(), record)) table.getRecord(L"256", record);
        it = m_colors.emplace(index, record ? record->objectId() : CZorvDbObjectId()).first;
    }
    m_lastIndex = index;
    m_lastColor = it->second;
    m_hasLastColor = true;
    return m_lastColor;
}
