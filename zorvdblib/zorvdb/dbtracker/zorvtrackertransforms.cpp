#include "zorvdb/dbtracker/zorvtrackertransforms.h"

#include "zorvdb/dbobject/zorvdbdisplaytablerecord.h"
#include "zorvdb/dbobject/dbentity/zorvdbentity.h"
#include "zorvdb/zorvdbhelpers.h"
#include "zorvge/geentity2d/zorvgeline2d.h"
#include "zorvge/gemath/zorvgevector2d.h"

#include <cmath>

namespace ZorvTrackerTransforms {

CZorvGePoint2d World(CPoint p) { return CZorvGePoint2d(p.x / _dDispScale, p.y / _dDispScale); }

namespace {
CZorvGeEntity2d* Geometry(CZorvDbEntity* work) { return work ? work->curveGeometry() : nullptr; }
} // namespace

void Move(CZorvDbEntity* work, CPoint s, CPoint p)
{
    if (CZorvGeEntity2d* g = Geometry(work)) {
        g->translateBy(CZorvGeVector2d((p.x - s.x) / _dDispScale, (p.y - s.y) / _dDispScale));
        work->invalidateCurveCache();
    }
}

void Rotate(CZorvDbEntity* work, CPoint s, CPoint p)
{
    if (CZorvGeEntity2d* g = Geometry(work)) {
        g->rotateBy(std::atan2(static_cast<double>(p.y - s.y), static_cast<double>(p.x - s.x)), World(s));
        work->invalidateCurveCache();
    }
}

void Mirror(CZorvDbEntity* work, CPoint s, CPoint p)
{
    // A mirror line needs two distinct points: of two equal ones the kernel would make a vertical
    // axis, while the loop that ends on the start point without a move mirrors nothing; the undo
    // record of either has no direction and mirrors nothing (a polyline mirrored by line from its
    // context menu, clicked where it started, came back from undo mirrored about a vertical line).
    if (s == p) return;
    if (CZorvGeEntity2d* g = Geometry(work)) {
        g->mirror(CZorvGeLine2d(World(s), World(p)));
        work->invalidateCurveCache();
    }
}

double ScaleFactor(CPoint s, CPoint p, double scaleReference)
{
    if (!(scaleReference > 0.0)) return 0.0;
    return World(s).distanceTo(World(p)) / scaleReference;
}

void Scale(CZorvDbEntity* work, CPoint s, CPoint p, double scaleReference)
{
    if (CZorvGeEntity2d* g = Geometry(work)) {
        g->scaleBy(ScaleFactor(s, p, scaleReference), World(s));
        work->invalidateCurveCache();
    }
}

} // namespace ZorvTrackerTransforms
