/*
 * Resolves a set of object ids into one hash lookup of entities.
 */
#include "zorvdb/dbobject/dbentity/zorvdbentityroles.h"

#include "zorvdb/dbobject/dbentity/zorvdbentity.h"

ZorvDbEntitiesByHardId ZorvDbIndexByHardId(const ZorvDbIdSet& ids)
{
    ZorvDbEntitiesByHardId byHardId;
    byHardId.reserve(ids.size());
    // Null and non-entity objects fail the cast; emplace ignores later duplicates of a hard id.
    for (const CZorvDbObjectId& id : ids)
        if (auto* e = dynamic_cast<CZorvDbEntity*>(id.getPObject())) byHardId.emplace(e->hardObjectId(), e);
    return byHardId;
}
