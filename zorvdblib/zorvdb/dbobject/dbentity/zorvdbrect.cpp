#include "zorvdb/dbobject/dbentity/zorvdbrect.h"

CZorvDbRect::CZorvDbRect(CZorvGePoint2d const& first, CZorvGePoint2d const& second)
    : top(first.y), bottom(second.y), left(first.x), right(second.x)
{
}
