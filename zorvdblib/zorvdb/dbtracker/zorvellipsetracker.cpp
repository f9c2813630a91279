/*
 * Shapes ellipses and elliptical arcs from the mouse, both while they are created and when a grip
 * is dragged. TrackHandle starts the shared entity loop; the overrides then change the work copy
 * they are given, using m_start and m_current in logical units. The tracked m_entity keeps the old
 * shape meanwhile and serves as the reference. ControlEnd therefore fills the undo record from
 * m_entity first and commits the work copy afterwards. The arc tracker adds its two end angles and
 * leaves the other grips to the ellipse tracker.
 */
#include "zorvdb/dbtracker/zorvellipsetracker.h"

#include "mfcwnd/wnd.h"
#include "zorvdb/dbobject/dbentity/zorvdbellipse.h"
#include "zorvdb/dbobject/dbentity/zorvdbellipsearc.h"
#include "zorvdb/dbtracker/zorvtrackertransforms.h"
#include "zorvdb/dbobject/zorvdbdisplaytablerecord.h"
#include "zorvdb/zorvdbhelpers.h"
#include "zorvdb/zorvdbundoedit.h"
#include "zorvge/gemath/zorvge.h"
#include "zorvge/gemath/zorvgevector2d.h"

#include <cmath>
#include <numbers>

namespace T = ZorvTrackerTransforms;

namespace {

using ZorvGe::kTwoPi;

// v = (cursor - start) in world units, the differences taken in whole logical units.
CZorvGeVector2d Pull(CPoint s, CPoint cursor)
{
    // With a scale of 100, a start of (100, 100) and a cursor at (400, 500) give (3, 4).
    return CZorvGeVector2d((cursor.x - s.x) / _dDispScale, (cursor.y - s.y) / _dDispScale);
}

CPoint Logical(const CZorvGePoint2d& p)
{
    return CPoint(ZorvDbToLong(p.x * _dDispScale), ZorvDbToLong(p.y * _dDispScale));
}

ZorvXY UnitAt(double angle)
{
    // The undo record carries an angle as the x and y of a vector: angle 0 becomes (1, 0), a
    // quarter turn (0, 1).
    CZorvGeVector2d u;
    u.setAngle(angle, 1.0);
    return ZorvXY(u.x, u.y);
}

} // namespace

CZorvEllipseTracker::CZorvEllipseTracker(CWnd* wnd) : CZorvDbLoopTracker(wnd) { m_type = kEllipse; }

CZorvEllipseTracker::CZorvEllipseTracker(CWnd* wnd, CZorvDbDatabase* db, bool create)
    : CZorvDbLoopTracker(wnd, db, create)
{
    m_type = kEllipse;
}

CZorvEllipseTracker::CZorvEllipseTracker(CWnd* wnd, CZorvDbEntity* entity, ZorvDb::TransFormOption option,
                                         bool create)
    : CZorvDbLoopTracker(wnd, entity, option, create)
{
    m_type = kEllipse;
}

int CZorvEllipseTracker::TrackHandle(CWnd* wnd, CPoint point, int grip)
{
    return EntityTrackHandle(wnd, point, grip, CurveStyle(false));
}

CPoint CZorvEllipseTracker::GripDragStart(int, CPoint pressed) { return FirstGripStart(pressed); }

CZorvDbEntity* CZorvEllipseTracker::CopyEntity(CZorvDbEntity* entity)
{
    // An entity of another class gives null; otherwise the caller receives a new object.
    auto* e = dynamic_cast<CZorvDbEllipse*>(entity);
    return e ? new CZorvDbEllipse(*e) : nullptr;
}

void CZorvEllipseTracker::CheckCreateOption(CZorvDbEntity* work, CPoint& cursor)
{
    auto* e = dynamic_cast<CZorvDbEllipse*>(work);
    auto* tracked = dynamic_cast<CZorvDbEllipse*>(m_entity);
    if (!e || !tracked) return;
    // The minor length is read from the tracked entity, because the work copy is reshaped by the
    // set call below.
    const double m = tracked->VecMinorAxis().length();
    const CZorvGeVector2d v = Pull(m_start, cursor);
    // On the centre there is no axis to follow.
    if (v.length() <= 0.0) return;
    // The ratio is chosen so that the minor radius stays m: with m = 2 and v = (3, 4), the length
    // is 5, the ratio 0.4, and 0.4 * 5 is 2 again.
    e->set(T::World(m_start), v, m / v.length());
}

// Grips 1 to 4 go by where the cursor is relative to the centre, not by how far it has moved since
// m_start. Other grip numbers leave the entity alone.
void CZorvEllipseTracker::UpdateAxes(CZorvDbEntity* work, int grip)
{
    auto* e = dynamic_cast<CZorvDbEllipseBase*>(work);
    if (!e) return;
    const CZorvGePoint2d p = T::World(m_current);
    const CZorvGePoint2d m = e->Center();
    const double dist = m.distanceTo(p);
    CZorvGeVector2d axis;
    switch (grip) {
    case 1: {
        CZorvGeVector2d v = p - m;
        if (v.length() <= 0.0) return;
        // Takes the direction from the cursor and the length from the old major radius, so the
        // axis turns without stretching.
        axis = v.normal(0.001) * e->MajorRadius();
        break;
    }
    case 2:
    case 4:
        // The minor radius is set through the ratio: a cursor 3 from the centre with a major
        // radius of 6 gives 0.5. Both tests keep out a zero ratio and a division by zero.
        if (dist > 0.0 && e->MajorRadius() > 0.0) e->SetRadiusRatio(dist / e->MajorRadius());
        work->invalidateCurveCache();
        return;
    case 3:
        if (!(dist > 0.0)) return;
        // The reverse of grip 1: the direction stays and the distance becomes the new length.
        axis = e->VecMajorAxis().normal(0.001) * dist;
        break;
    default: return;
    }
    // The axis is set through the concrete class, so a further kind of ellipse would need its own
    // branch here.
    if (auto* ell = dynamic_cast<CZorvDbEllipse*>(work)) ell->SetVecMajorAxis(axis);
    else if (auto* arc = dynamic_cast<CZorvDbEllipseArc*>(work)) arc->SetVecMajorAxis(axis);
    work->invalidateCurveCache();
}

void CZorvEllipseTracker::UpdateEntity(CZorvDbEntity* work, int grip)
{
    // Only the move depends on the way from m_start to m_current.
    if (grip == 0) MoveEntity(work);
    else UpdateAxes(work, grip);
}

void CZorvEllipseTracker::MoveEntity(CZorvDbEntity* work) { T::Move(work, m_start, m_current); }
void CZorvEllipseTracker::RotateEntity(CZorvDbEntity* work) { T::Rotate(work, m_start, m_current); }
void CZorvEllipseTracker::MirrorEntity(CZorvDbEntity* work) { T::Mirror(work, m_start, m_current); }
void CZorvEllipseTracker::ScaleEntity(CZorvDbEntity* work) { T::Scale(work, m_start, m_current, ScaleReference()); }

void CZorvEllipseTracker::FillGripRecord(tagUndoEditEntity& record, int grip) const
{
    // The old values come from m_entity, so this must run before the work copy is committed.
    auto* e = dynamic_cast<CZorvDbEllipseBase*>(m_entity);
    const CZorvGeVector2d d((m_current.x - m_start.x) / _dDispScale, (m_current.y - m_start.y) / _dDispScale);
    switch (grip) {
    case 0:
        record.nEditKind = ZorvDbUndo::kMove;
        record.xyValue = ZorvXY(d.x, d.y);
        break;
    case 1:
        if (!e) break;
        record.nEditKind = ZorvDbUndo::kRotate;
        record.ptBase = e->Center();
        // The drag starts at the centre, so d points along the new axis and the difference is the
        // turn made. An old axis at 30 degrees and a cursor at 90 degrees record 60 degrees.
        record.xyValue = UnitAt(d.angle() - e->VecMajorAxis().angle());
        break;
    case 2:
    case 3:
    case 4:
        if (!e) break;
        record.nEditKind = ZorvDbUndo::kRadius;
        // The three radius grips share one record that holds both radii from before the drag.
        record.xyValue = ZorvXY(e->MajorRadius(), e->MinorRadius());
        break;
    default: break;
    }
}

bool CZorvEllipseTracker::ControlEnd(int grip)
{
    // A transform and a grip drag are recorded differently, and a running transform takes
    // precedence over the grip number.
    tagUndoEditEntity record;
    if (m_transOption != ZorvDb::kTransNone) FillTransformRecord(record);
    else FillGripRecord(record, grip);
    return CommitWorkCopy(&record);
}

CZorvDbEntityTracker* CZorvEllipseTracker::Make(CWnd* wnd, CZorvDbEntity* entity, ZorvDb::TransFormOption option,
                                                bool create)
{
    return new CZorvEllipseTracker(wnd, entity, option, create);
}

// The base constructor has already set kEllipse, so the arc's type has to be assigned in the body,
// after it.
CZorvEllipseArcTracker::CZorvEllipseArcTracker(CWnd* wnd) : CZorvEllipseTracker(wnd) { m_type = kEllipseArc; }

CZorvEllipseArcTracker::CZorvEllipseArcTracker(CWnd* wnd, CZorvDbDatabase* db, bool create)
    : CZorvEllipseTracker(wnd, db, create)
{
    m_type = kEllipseArc;
}

CZorvEllipseArcTracker::CZorvEllipseArcTracker(CWnd* wnd, CZorvDbEntity* entity, ZorvDb::TransFormOption option,
                                               bool create)
    : CZorvEllipseTracker(wnd, entity, option, create)
{
    m_type = kEllipseArc;
}

CZorvDbEntity* CZorvEllipseArcTracker::CopyEntity(CZorvDbEntity* entity)
{
    auto* e = dynamic_cast<CZorvDbEllipseArc*>(entity);
    return e ? new CZorvDbEllipseArc(*e) : nullptr;
}

void CZorvEllipseArcTracker::CheckCreateOption(CZorvDbEntity* work, CPoint& cursor)
{
    auto* e = dynamic_cast<CZorvDbEllipseArc*>(work);
    auto* tracked = dynamic_cast<CZorvDbEllipseArc*>(m_entity);
    if (!e || !tracked) return;
    // Creation has two stages. Until the flag is set, the cursor shapes a full ellipse from 0 to
    // kTwoPi; afterwards the axes stay and only the end angle follows.
    if (m_bStartAngleFlag) {
        const CZorvGePoint2d c = T::World(m_start);
        if (c.distanceTo(T::World(cursor)) <= 0.0) return;
        // Arc angles count from the major axis, so its direction is subtracted: an axis at 30
        // degrees and a cursor at 120 degrees give 90. An axis at 90 and a cursor at 30 give -60,
        // which is passed on as it is.
        e->SetEndAngle(c.angleTo(T::World(cursor)) - e->VecMajorAxis().angle());
        return;
    }
    const double m = tracked->VecMinorAxis().length();
    const CZorvGeVector2d v = Pull(m_start, cursor);
    if (v.length() <= 0.0) return;
    e->set(T::World(m_start), v, m / v.length(), 0.0, kTwoPi);
}

void CZorvEllipseArcTracker::UpdateEntity(CZorvDbEntity* work, int grip)
{
    if (grip != 5 && grip != 6) {
        CZorvEllipseTracker::UpdateEntity(work, grip);
        return;
    }
    auto* e = dynamic_cast<CZorvDbEllipseArc*>(work);
    if (!e) return;
    const CZorvGePoint2d m = e->Center();
    const CZorvGePoint2d p = T::World(m_current);
    // On the centre there is no direction to take an angle from, so the arc stays as it was.
    if (m.distanceTo(p) <= 0.0) return;
    const double a = m.angleTo(p) - e->VecMajorAxis().angle();
    if (grip == 5) e->SetStartAngle(a);
    else e->SetEndAngle(a);
    // The window receives the centre and the cursor as pointers to these locals, which is sound
    // because SendMessage waits for the handler to return.
    CPoint lm = Logical(m), lp = Logical(p);
    if (m_window && m_window->m_hWnd)
        m_window->SendMessage(ZORV_WM_TRACK_MOUSE, reinterpret_cast<WPARAM>(&lm), reinterpret_cast<LPARAM>(&lp));
    work->invalidateCurveCache();
}

bool CZorvEllipseArcTracker::ControlEnd(int grip)
{
    tagUndoEditEntity record;
    auto* e = dynamic_cast<CZorvDbEllipseArc*>(m_entity);
    if (m_transOption != ZorvDb::kTransNone) {
        FillTransformRecord(record);
    } else if ((grip == 5 || grip == 6) && e) {
        // Records the old angle of the dragged end; nIndex tells which one it is, 0 for the start
        // and 1 for the end.
        record.nEditKind = ZorvDbUndo::kArcAngle;
        record.nIndex = grip == 5 ? 0 : 1;
        record.xyValue = UnitAt(grip == 5 ? e->StartAngle() : e->EndAngle());
    } else {
        FillGripRecord(record, grip);
    }
    return CommitWorkCopy(&record);
}

CZorvDbEntityTracker* CZorvEllipseArcTracker::Make(CWnd* wnd, CZorvDbEntity* entity, ZorvDb::TransFormOption option,
                                                   bool create)
{
    // The caller receives the new tracker as a plain pointer.
    return new CZorvEllipseArcTracker(wnd, entity, option, create);
}
