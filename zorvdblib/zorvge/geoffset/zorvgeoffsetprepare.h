#pragma once
// The polyline offset's preparation, shared with the pipeline. Not exported.
#include "zorvge/gemath/zorvgepoint2d.h"
#include "zorvge/geoffset/zorvgeoffsetcurve.h"

#include <cstddef>
#include <vector>

class CZorvGePolyline2d;

// True when the preparation makes the arc from a to b with the bulge straight where it meets no
// segment before it (the first segment, and the one after each split): its radius is not above
// the distance and the offset goes towards its centre.
bool zorvGeOffsetArcCollapses(CZorvGePoint2d const& a, CZorvGePoint2d const& b, double bulge, double distance,
                              int direction);

// pl.checkLocalSelfIntersect(vertices, bulges, distance, direction, duplicatesDropped); curves, when
// given, gets ZorvGeOffsetCurve::segment of each segment of the lists as they stood on entry (after
// the near-duplicate vertices went), the closing one of a closed polyline last, where the lists
// come out with as many vertices as they went in with (it is left empty where a segment was split).
void zorvGeOffsetCheckLocal(CZorvGePolyline2d const& pl, std::vector<CZorvGePoint2d>& vertices,
                            std::vector<double>& bulges, double distance, int direction, bool duplicatesDropped,
                            std::vector<ZorvGeOffsetCurve>* curves);
// pl.getOffsetPoly(vertices, bulges, distance, direction), with curves (count of them), when given,
// ZorvGeOffsetCurve::segment of each segment of the lists, the closing one of a closed polyline
// last (as zorvGeOffsetCheckLocal gives them).
void zorvGeOffsetOutline(CZorvGePolyline2d const& pl, std::vector<CZorvGePoint2d>& vertices, std::vector<double>& bulges,
                         double distance, int direction, ZorvGeOffsetCurve const* curves, std::size_t count);
