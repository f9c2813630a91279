/*
 * Makes the insert that serves as a block arrow. The identifier must lead to a block table record;
 * no object or one of another class gives null. The caller owns the new insert.
 */
#include "zorvdb/dbobject/dbentity/dimension/zorvdbdimensionblockarrow.h"

#include "zorvdb/dbobject/dbentity/zorvdbblockinsert.h"
#include "zorvdb/dbobject/zorvdbblocktablerecord.h"

namespace ZorvDbDimensionBlockArrow {

CZorvDbEntity* Make(const CZorvGePoint2d& tip, double angle, const CZorvDbObjectId& block)
{
    auto* record = dynamic_cast<CZorvDbBlockTableRecord*>(block.getPObject());
    if (!record) return nullptr;
    auto* insert = new CZorvDbBlockInsert(static_cast<CZorvDbDatabase*>(nullptr));
    insert->SetBlockTableRecord(record);
    insert->SetPosition(tip);
    insert->SetRotation(angle);
    return insert;
}

} // namespace ZorvDbDimensionBlockArrow
