#pragma once
// The move, rotate, mirror and scale that the curve trackers apply to a work copy: always from
// the start point S to the current point P (logical units, world x 100), so the transform is
// absolute from where the drag began. They act on the entity's embedded geometry and mark its
// cached vertices for rebuilding.
#include "mfc/atltypes.h"
#include "zorvge/gemath/zorvgepoint2d.h"

class CZorvDbEntity;

namespace ZorvTrackerTransforms {
// World point of a logical point.
CZorvGePoint2d World(CPoint p);
void Move(CZorvDbEntity* work, CPoint s, CPoint p);
void Rotate(CZorvDbEntity* work, CPoint s, CPoint p);
void Mirror(CZorvDbEntity* work, CPoint s, CPoint p);
void Scale(CZorvDbEntity* work, CPoint s, CPoint p, double scaleReference);
// distance(W(S), W(P)) / scale reference (0 for a reference that is not positive).
double ScaleFactor(CPoint s, CPoint p, double scaleReference);
} // namespace ZorvTrackerTransforms
