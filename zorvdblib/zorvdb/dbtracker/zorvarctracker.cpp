/*
 * Rubber-bands a circular arc while it is created, dragged by a grip or transformed, then
 * describes the change for undo. The update methods reshape the work entity they are given, while
 * ControlEnd reads m_entity, so the undo record holds the values from before the drag. The points
 * m_start and m_current are in display units; T::World converts them to drawing coordinates, and
 * _dDispScale is the factor between the two. Calls on an entity that is not an arc leave it
 * untouched.
 */
#include "zorvdb/dbtracker/zorvarctracker.h"

#include "zorvdb/dbobject/dbentity/zorvdbarc.h"
#include "zorvdb/dbobject/dbentity/zorvdbline.h"
#include "zorvdb/dbobject/zorvdbdisplaytablerecord.h"
#include "zorvdb/dbtracker/zorvtrackertransforms.h"
#include "zorvdb/zorvdbundoedit.h"
#include "zorvge/geentity2d/zorvgeline2d.h"
#include "zorvge/gemath/zorvge.h"
#include "zorvge/gemath/zorvgevector2d.h"

#include <cmath>

namespace T = ZorvTrackerTransforms;

namespace {

using ZorvGe::kPi;
using ZorvGe::kHalfPi;
using ZorvGe::kTwoPi;
// Single-precision machine epsilon (2 to the power -23), used as the tolerance when SetTangentArc
// intersects the normal with the chord's bisector.
constexpr double kFloatEpsilon = 1.1920928955078125e-07;

// Adds one turn to a negative angle, so -pi/2 becomes 3pi/2. One turn is enough for an atan2
// result and for the difference of two angles already in the range from 0 to 2pi.
double Positive(double a) { return a < 0.0 ? a + kTwoPi : a; }

} // namespace

CZorvArcTracker::CZorvArcTracker(CWnd* wnd) : CZorvDbEntityTracker(wnd)
{
    m_type = kArc;
    m_rubberAlways = true;
}

CZorvArcTracker::CZorvArcTracker(CWnd* wnd, CZorvDbDatabase* db, bool create) : CZorvDbEntityTracker(wnd, db, create)
{
    m_type = kArc;
    m_rubberAlways = true;
}

CZorvArcTracker::CZorvArcTracker(CWnd* wnd, CZorvDbEntity* entity, ZorvDb::TransFormOption option, bool create)
    : CZorvDbEntityTracker(wnd, entity, option, create)
{
    m_type = kArc;
    m_rubberAlways = true;
}

int CZorvArcTracker::TrackHandle(CWnd* wnd, CPoint point, int grip) { return EntityTrackHandle(wnd, point, grip); }

// For every grip the drag starts from the arc's centre, given in display units; the pressed point
// is used only when the entity is not an arc.
CPoint CZorvArcTracker::GripDragStart(int, CPoint pressed)
{
    auto* arc = dynamic_cast<CZorvDbArc*>(m_entity);
    if (!arc) return pressed;
    const CZorvGePoint2d c = arc->Center();
    return CPoint(ZorvDbToLong(c.x * _dDispScale), ZorvDbToLong(c.y * _dDispScale));
}

CZorvDbEntity* CZorvArcTracker::CopyEntity(CZorvDbEntity* entity)
{
    auto* arc = dynamic_cast<CZorvDbArc*>(entity);
    return arc ? new CZorvDbArc(*arc) : nullptr;
}

// The centre must lie on the normal at a, for tangency, and on the perpendicular bisector of the
// chord, to be equally far from a and b. Their intersection is therefore the centre, and the
// leaving direction then decides which end is the start.
void CZorvArcTracker::SetTangentArc(CZorvDbArc& arc, CZorvDbEntity* previous, const CZorvGePoint2d& a,
                                    const CZorvGePoint2d& b)
{
    // N: the normal through the start of the new arc; D: the direction it leaves in.
    CZorvGeLine2d normal(CZorvGePoint2d(a.x, a.y + 1.0), a);
    CZorvGePoint2d dFrom(a.x - 1.0, a.y), dTo = a;
    if (auto* prevArc = dynamic_cast<CZorvDbArc*>(previous)) {
        const CZorvGePoint2d o = prevArc->Center();
        normal = CZorvGeLine2d(o, a);
        const double r = o.distanceTo(a);
        const double theta = a.angleTo(o);
        // Arcs run counter-clockwise, and theta points from a to the old centre. At the old arc's
        // end the direction of travel is theta - pi/2; at its start the new arc leaves backwards,
        // hence theta + pi/2. With centre (0,0) and a = (1,0) as the end, theta is pi and the new
        // arc leaves along +y.
        const double turn = prevArc->EndPoint().distanceTo(a) <= 0.001 ? theta - kHalfPi : theta + kHalfPi;
        dFrom = a;
        dTo = CZorvGePoint2d(a.x + r * std::cos(turn), a.y + r * std::sin(turn));
    } else if (auto* line = dynamic_cast<CZorvDbLine*>(previous)) {
        // The normal is raised at the line's own end point, so a is expected to be that point.
        line->geLine().getPerpLine(line->EndPoint(), normal);
        dFrom = line->StartPoint();
        dTo = line->EndPoint();
    }
    CZorvGeLine2d chord(a, b);
    CZorvGeLine2d bisector;
    chord.getPerpLine(chord.midPoint(), bisector);
    CZorvGePoint2d o;
    // Parallel lines have no usable intersection, and the finite tests keep a runaway centre out
    // of the arc.
    if (normal.intersectWith(bisector, o, CZorvGeEntity2d::kBothUnbounded, kFloatEpsilon) && std::isfinite(o.x) &&
        std::isfinite(o.y)) {
        arc.setCenter(o);
        arc.setRadius(o.distanceTo(a));
        const double beta = Positive(std::atan2(dTo.y - dFrom.y, dTo.x - dFrom.x));
        const double gamma = Positive(std::atan2(b.y - a.y, b.x - a.x));
        // Counter-clockwise angle from the leaving direction to the chord. Below pi, b lies to the
        // left and the arc runs from a to b; otherwise it curves clockwise, so the ends are
        // swapped to keep the stored arc counter-clockwise. Leaving (0,0) along +x, b = (1,1)
        // gives pi/4 and centre (0,1), while b = (1,-1) gives 7pi/4 and a swap.
        const double delta = Positive(gamma - beta);
        if (delta >= kPi) {
            arc.setStartAngle(o.angleTo(b));
            arc.setEndAngle(o.angleTo(a));
        } else {
            arc.setStartAngle(o.angleTo(a));
            arc.setEndAngle(o.angleTo(b));
        }
    } else {
        // B lies on the tangent through A: the flattest arc from A to B.
        arc.set(a, b, 0.001);
    }
}

void CZorvArcTracker::CheckCreateOption(CZorvDbEntity* work, CPoint& cursor)
{
    auto* arc = dynamic_cast<CZorvDbArc*>(work);
    if (!arc) return;
    switch (m_option) {
    case 100: arc->set(T::World(m_start), m_arcPoint, T::World(cursor)); break;
    case 200:
    case 300:
        // The same display scale applies to x and y and so cancels out of the angle; no conversion
        // to drawing coordinates is needed.
        arc->setEndAngle(std::atan2(static_cast<double>(cursor.y - m_start.y), static_cast<double>(cursor.x - m_start.x)));
        break;
    case 400: SetTangentArc(*arc, m_prevEntity, T::World(m_start), T::World(cursor)); break;
    default: break;
    }
}

void CZorvArcTracker::UpdateEntity(CZorvDbEntity* work, int grip)
{
    auto* arc = dynamic_cast<CZorvDbArc*>(work);
    if (!arc) return;
    const CZorvGePoint2d q = T::World(m_current);
    switch (grip) {
    case 0: MoveEntity(work); break;
    case 1: arc->setStartAngle(arc->Center().angleTo(q)); break;
    case 2: arc->setRadius(arc->Center().distanceTo(q)); break;
    case 3: arc->setEndAngle(arc->Center().angleTo(q)); break;
    default: break;
    }
}

// The shared transforms mark the arc's display points for rebuilding as well.
void CZorvArcTracker::MoveEntity(CZorvDbEntity* work) { T::Move(work, m_start, m_current); }
void CZorvArcTracker::RotateEntity(CZorvDbEntity* work) { T::Rotate(work, m_start, m_current); }
void CZorvArcTracker::MirrorEntity(CZorvDbEntity* work) { T::Mirror(work, m_start, m_current); }
void CZorvArcTracker::ScaleEntity(CZorvDbEntity* work) { T::Scale(work, m_start, m_current, ScaleReference()); }

// Grip numbers must keep the meaning they have in UpdateEntity, since each one selects the undo
// kind that reverses that change.
bool CZorvArcTracker::ControlEnd(int grip)
{
    tagUndoEditEntity record;
    auto* arc = dynamic_cast<CZorvDbArc*>(m_entity);
    if (m_transOption != ZorvDb::kTransNone) {
        FillTransformRecord(record);
    } else if (grip == 0) {
        record.nEditKind = ZorvDbUndo::kMove;
        // A move is stored as a displacement in drawing units: at a scale of 10, a drag of 50
        // display units is recorded as 5.
        record.xyValue = ZorvXY((m_current.x - m_start.x) / _dDispScale, (m_current.y - m_start.y) / _dDispScale);
    } else if ((grip == 1 || grip == 3) && arc) {
        const double old = grip == 1 ? arc->StartAngle() : arc->EndAngle();
        record.nEditKind = ZorvDbUndo::kArcAngle;
        record.nIndex = grip == 1 ? 0 : 1;
        // The old angle is stored as a unit vector, so pi/2 becomes (0, 1); nIndex tells the start
        // angle (0) from the end angle (1).
        record.xyValue = ZorvXY(std::cos(old), std::sin(old));
    } else if (grip == 2 && arc) {
        record.nEditKind = ZorvDbUndo::kRadius;
        record.xyValue = ZorvXY(arc->Radius(), 0.0);
    }
    return CommitWorkCopy(&record);
}

CZorvDbEntityTracker* CZorvArcTracker::Make(CWnd* wnd, CZorvDbEntity* entity, ZorvDb::TransFormOption option,
                                            bool create)
{
    return new CZorvArcTracker(wnd, entity, option, create);
}
