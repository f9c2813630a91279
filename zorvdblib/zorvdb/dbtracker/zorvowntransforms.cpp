/*
 * Applies one whole transform, from the start point to the current point, by calling the entity's
 * own transform methods. Nothing is remembered between calls, and a null entity is ignored.
 */
#include "zorvdb/dbtracker/zorvowntransforms.h"

#include "zorvdb/dbobject/zorvdbdisplaytablerecord.h"
#include "zorvdb/dbobject/dbentity/zorvdbentity.h"
#include "zorvdb/dbtracker/zorvtrackertransforms.h"
#include "zorvge/geentity2d/zorvgeline2d.h"
#include "zorvge/gemath/zorvgevector2d.h"

#include <cmath>

namespace ZorvOwnTransforms {

using ZorvTrackerTransforms::World;

void Move(CZorvDbEntity* work, CPoint s, CPoint p)
{
    if (work) work->TranslateBy(CZorvGeVector2d((p.x - s.x) / _dDispScale, (p.y - s.y) / _dDispScale));
}

void Rotate(CZorvDbEntity* work, CPoint s, CPoint p)
{
    // The angle needs no unit conversion, as the scale cancels out: from (0, 0) to (100, 100) is
    // 45 degrees.
    if (work) work->RotateBy(std::atan2(static_cast<double>(p.y - s.y), static_cast<double>(p.x - s.x)), World(s));
}

void Mirror(CZorvDbEntity* work, CPoint s, CPoint p)
{
    // A mirror line needs two distinct points.
    if (work && s != p) work->Mirror(CZorvGeLine2d(World(s), World(p)));
}

void Scale(CZorvDbEntity* work, CPoint s, CPoint p, double scaleReference)
{
    const double f = ZorvTrackerTransforms::ScaleFactor(s, p, scaleReference);
    if (work && f > 1e-9) work->ScaleBy(f, World(s));
}

} // namespace ZorvOwnTransforms
