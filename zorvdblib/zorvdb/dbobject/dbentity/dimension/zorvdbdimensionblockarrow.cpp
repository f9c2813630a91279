#include "zorvdb/dbobject/dbentity/dimension/zorvdbdimensionblockarrow.h"

namespace ZorvDbDimensionBlockArrow {
// No block insert entity is part of the library yet: a block arrow draws nothing.
CZorvDbEntity* Make(const CZorvGePoint2d&, double, const CZorvDbObjectId&) { return nullptr; }
} // namespace ZorvDbDimensionBlockArrow
