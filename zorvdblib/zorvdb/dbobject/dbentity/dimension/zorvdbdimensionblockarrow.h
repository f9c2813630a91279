#pragma once
// The arrow of a dimension whose style names a block of the drawing: an insert of that block at
// the arrow's tip, turned along the arrow.
#include "zorvdb/dbobject/zorvdbtablerecord.h"
#include "zorvdb/zorvexport.h"
#include "zorvge/gemath/zorvgepoint2d.h"

class CZorvDbEntity;

namespace ZorvDbDimensionBlockArrow {
// A new insert of `block` at `tip` with rotation `angle` and the insert's default scale; null
// when no insert can be made.
ZORVDB_EXPORT CZorvDbEntity* Make(const CZorvGePoint2d& tip, double angle, const CZorvDbObjectId& block);
} // namespace ZorvDbDimensionBlockArrow
