#pragma once
// CZorvDbRect: the axis-parallel rectangle of the drawing, held as four edge values.
//
// It is both a drawing entity and the value type of every bounding rectangle. As a bounding
// rectangle, top holds the smallest y, bottom the largest y, left the smallest x and right
// the largest x (device-style names: top is numerically less than bottom). Made from two
// corners, the rectangle keeps them in the order received: top and left come from the first
// corner, bottom and right from the second.
#include "zorvdb/zorvexport.h"
#include "zorvge/gemath/zorvgepoint2d.h"

class ZORVDB_EXPORT CZorvDbRect {
public:
    // top = first.y, left = first.x, bottom = second.y, right = second.x, without reordering.
    CZorvDbRect(CZorvGePoint2d const& first, CZorvGePoint2d const& second);

    double top = 0.0;
    double bottom = 0.0;
    double left = 0.0;
    double right = 0.0;
};
