// Adding many entities at once, as a drawing's blocks are read: entities that come in handle
// order after the newest one of the current space join each set in runs (one copy per run
// instead of one search per entity and set). Everything else goes through addEntity.
//
// The hatches of the drawing as the erasing and removing of their boundaries meet them, found
// through the drawing's boundary index.
#include "zorvdb/zorvdbdatabase.h"

#include "zorvdb/dbobject/zorvdbblocktablerecord.h"

#include "zorvdb/dbobject/dbentity/zorvdbentity.h"
#include "zorvdb/dbobject/dbentity/zorvdbentityroles.h"
#include "zorvdb/zorvdblog.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <utility>
#include <vector>

namespace {

// Entities per run: they are still in the cache when the sets are filled.
constexpr std::size_t kRun = 256;

// The record an entity names (its colour, linetype or layer).
template <typename Record>
Record* RecordOfId(const CZorvDbObjectId& id)
{
    return static_cast<Record*>(id.getPObject());
}

// Adds ids[0..count), which ascend by handle, to the set of the record `recordOf` gives for
// each, neighbours with the same record together; identifiers without a record join nothing.
template <typename RecordOf, typename SetOf>
void AddInRuns(const CZorvDbObjectId* ids, std::size_t count, RecordOf recordOf, SetOf setOf)
{
    std::size_t start = 0;
    while (start < count) {
        auto* record = recordOf(static_cast<CZorvDbEntity*>(ids[start].getPObject()));
        std::size_t end = start + 1;
        while (end < count && recordOf(static_cast<CZorvDbEntity*>(ids[end].getPObject())) == record) ++end;
        if (record) setOf(record)->addAll(ids + start, end - start, true);
        start = end;
    }
}

} // namespace

void CZorvDbDatabase::addEntities(CZorvDbEntity* const* entities, std::size_t count)
{
    std::array<CZorvDbObjectId, kRun> ids;
    std::size_t i = 0;
    while (i < count) {
        // The run from i: entities of this database named by their own identifier, whose
        // handles ascend after the newest of the space (so none can collide there), and that
        // bring nothing else into the database (a hatch adds its boundaries).
        CZorvDbBlockTableRecord* space = m_blockTable.currentSpace();
        bool held = space && !space->entities().empty();
        std::uint64_t last = held ? space->entities().back().getPObject()->getCreatedTime() : 0;
        std::size_t n = 0;
        for (; space && n < kRun && i + n < count; ++n) {
            CZorvDbEntity* entity = entities[i + n];
            if (!entity || entity->database() != this || entity->objectId() != entity) break;
            const ZorvDb::ClassType type = entity->classType();
            if (type == ZorvDb::kHatch || type == ZorvDb::kAttribDefinition) break;
            const std::uint64_t key = entity->getCreatedTime();
            if (held && key <= last) break;
            held = true;
            last = key;
            ids[n] = entity;
        }
        if (n == 0) {
            CZorvDbObjectId id;
            addEntity(entities[i++], id);
            continue;
        }
        for (std::size_t k = 0; k < n; ++k) entities[i + k]->SetDbEntity(true);
        // The run ascends by handle (see above): each set compares only its first identifier.
        space->addEntities(ids.data(), n, true);
        m_entityTable.addEntities(ids.data(), n, true);
        AddInRuns(ids.data(), n, [](CZorvDbEntity* e) { return RecordOfId<CZorvDbColorTableRecord>(e->ColorId()); },
                  [](CZorvDbColorTableRecord* r) { return r->getEntitySetPtr(); });
        AddInRuns(ids.data(), n, [](CZorvDbEntity* e) { return RecordOfId<CZorvDbLTypeTableRecord>(e->LineTypeId()); },
                  [](CZorvDbLTypeTableRecord* r) { return r->getEntitySet(); });
        AddInRuns(ids.data(), n, [](CZorvDbEntity* e) { return RecordOfId<CZorvDbLayerTableRecord>(e->LayerId()); },
                  [](CZorvDbLayerTableRecord* r) { return r->getEntitySet(); });
        for (std::size_t k = 0; k < n; ++k)
            if (ids[k].getPObject()->classType() == ZorvDb::kText) m_textStyleTable.addRefEntity(ids[k]);
        m_lastEntity = entities[i + n - 1];
        i += n;
    }
}

void CZorvDbDatabase::indexBoundariesOf(CZorvDbEntity* hatch, bool joining)
{
    const auto* owner = dynamic_cast<const IZorvDbBoundaryOwner*>(hatch);
    if (!owner) return;
    for (const CZorvDbEntity* b : owner->Boundaries()) {
        if (joining) m_boundaryIndex.add(b, hatch);
        else m_boundaryIndex.remove(b, hatch);
    }
}

bool CZorvDbDatabase::isBoundaryOfLiveHatch(const CZorvDbEntity* entity) const
{
    if (!entity) return false;
    for (const CZorvDbEntity* hatch : m_boundaryIndex.hatchesOf(entity))
        if (!hatch->isErased()) return true;
    return false;
}

void CZorvDbDatabase::handBoundaryToHatches(CZorvDbEntity* entity)
{
    if (!entity) return;
    const std::vector<CZorvDbEntity*> hatches = m_boundaryIndex.hatchesOf(entity);
    // One copy for the hatches of each block: a hatch finds its boundaries among its own
    // block's entities when the drawing is read.
    std::vector<std::pair<CZorvDbBlockTableRecord*, CZorvDbEntity*>> copies;
    for (CZorvDbEntity* hatch : hatches) {
        auto* owner = dynamic_cast<IZorvDbBoundaryOwner*>(hatch);
        auto* block = dynamic_cast<CZorvDbBlockTableRecord*>(hatch->ownerId().getPObject());
        if (!block) block = dynamic_cast<CZorvDbBlockTableRecord*>(entity->ownerId().getPObject());
        if (!owner || !block) continue;
        auto held = std::find_if(copies.begin(), copies.end(), [&](const auto& c) { return c.first == block; });
        CZorvDbEntity* copy = held == copies.end() ? nullptr : held->second;
        if (!copy) {
            copy = entity->CopyEntity();
            if (!copy) continue;
            CZorvDbObjectId id;
            addEntityToBlock(block, copy, id);
            copy->SetBoundary(entity->boundaryFlag());
            copy->setErased();
            copies.emplace_back(block, copy);
        }
        owner->ReplaceBoundary(entity, copy);
    }
}

void CZorvDbDatabase::releaseBoundary(CZorvDbEntity* entity)
{
    bool released = false;
    for (CZorvDbEntity* hatch : m_boundaryIndex.hatchesOf(entity))
        if (auto* owner = dynamic_cast<IZorvDbBoundaryOwner*>(hatch)) released = owner->ReleaseBoundary(entity) || released;
    // Only a hatch that stays in the drawing loses something (a block going as a whole takes its
    // hatches out before their boundaries: see CZorvDbBlockTableRecord::releaseEntities).
    if (released)
        ZorvDbLog(L"An entity taken out of the drawing was a hatch's boundary: the hatch no longer uses it.");
}
