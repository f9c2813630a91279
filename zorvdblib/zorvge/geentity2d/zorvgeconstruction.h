#pragma once
// Construction lines shared by the arc and the polyline.
#include "zorvge/geentity2d/zorvgeline2d.h"

namespace ZorvGeConstruction {

// The perpendicular bisector of the chord a-b as a segment of unit length from the chord's
// midpoint (zero length when the points coincide). Intersections with it keep full precision,
// where a bisector of a very long extent would lose about 1e-7 of its length in the result.
inline CZorvGeLine2d perpendicularBisector(CZorvGePoint2d const& a, CZorvGePoint2d const& b)
{
    CZorvGePoint2d const mid((a.x + b.x) / 2.0, (a.y + b.y) / 2.0);
    return CZorvGeLine2d(mid, (b - a).perpVector().normal(0.0));
}

} // namespace ZorvGeConstruction
