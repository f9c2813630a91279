/*
 * Pulls a circle's radius or position after the cursor and records the old state for undo. The
 * radius is the distance from the circle's centre to the cursor, in creation and in grip drags
 * alike. Updates go to the work entity, while ControlEnd takes the previous radius from m_entity.
 * Moving, rotating, mirroring and scaling are left to the shared transforms, which get the start
 * and current points in display units.
 */
#include "zorvdb/dbtracker/zorvcircletracker.h"

#include "zorvdb/dbobject/dbentity/zorvdbcircle.h"
#include "zorvdb/dbtracker/zorvtrackertransforms.h"
#include "zorvdb/dbobject/zorvdbdisplaytablerecord.h"
#include "zorvdb/zorvdbundoedit.h"

namespace T = ZorvTrackerTransforms;

CZorvCircleTracker::CZorvCircleTracker(CWnd* wnd) : CZorvDbEntityTracker(wnd)
{
    m_type = kCircle;
    m_rubberAlways = true;
}

CZorvCircleTracker::CZorvCircleTracker(CWnd* wnd, CZorvDbDatabase* db, bool create)
    : CZorvDbEntityTracker(wnd, db, create)
{
    m_type = kCircle;
    m_rubberAlways = true;
}

CZorvCircleTracker::CZorvCircleTracker(CWnd* wnd, CZorvDbEntity* entity, ZorvDb::TransFormOption option, bool create)
    : CZorvDbEntityTracker(wnd, entity, option, create)
{
    m_type = kCircle;
    m_rubberAlways = true;
}

int CZorvCircleTracker::TrackHandle(CWnd* wnd, CPoint point, int grip)
{
    return EntityTrackHandle(wnd, point, grip, TypedPointKeepsWorkStyle());
}

// Whichever grip is pressed, the drag starts at the centre, converted to display units; without a
// circle the pressed point stands.
CPoint CZorvCircleTracker::GripDragStart(int, CPoint pressed)
{
    auto* circle = dynamic_cast<CZorvDbCircle*>(m_entity);
    if (!circle) return pressed;
    const CZorvGePoint2d c = circle->Center();
    return CPoint(ZorvDbToLong(c.x * _dDispScale), ZorvDbToLong(c.y * _dDispScale));
}

CZorvDbEntity* CZorvCircleTracker::CopyEntity(CZorvDbEntity* entity)
{
    auto* circle = dynamic_cast<CZorvDbCircle*>(entity);
    return circle ? new CZorvDbCircle(*circle) : nullptr;
}

void CZorvCircleTracker::CheckCreateOption(CZorvDbEntity* work, CPoint& cursor)
{
    // The centre stays fixed: with centre (2,3) and the cursor at (5,7) the radius is 5.
    if (auto* circle = dynamic_cast<CZorvDbCircle*>(work)) circle->setRadius(circle->Center().distanceTo(T::World(cursor)));
}

void CZorvCircleTracker::UpdateEntity(CZorvDbEntity* work, int grip)
{
    auto* circle = dynamic_cast<CZorvDbCircle*>(work);
    if (!circle) return;
    // A negative grip number matches neither branch and leaves the circle as it is.
    if (grip == 0) MoveEntity(work);
    else if (grip > 0) circle->setRadius(circle->Center().distanceTo(T::World(m_current)));
}

void CZorvCircleTracker::MoveEntity(CZorvDbEntity* work) { T::Move(work, m_start, m_current); }
void CZorvCircleTracker::RotateEntity(CZorvDbEntity* work) { T::Rotate(work, m_start, m_current); }
void CZorvCircleTracker::MirrorEntity(CZorvDbEntity* work) { T::Mirror(work, m_start, m_current); }
void CZorvCircleTracker::ScaleEntity(CZorvDbEntity* work) { T::Scale(work, m_start, m_current, ScaleReference()); }

bool CZorvCircleTracker::ControlEnd(int grip)
{
    tagUndoEditEntity record;
    if (m_transOption != ZorvDb::kTransNone) {
        // A transform takes precedence over the grip number, which is looked at only when no
        // transform option is set.
        FillTransformRecord(record);
    } else if (grip == 0) {
        record.nEditKind = ZorvDbUndo::kMove;
        // The displacement is divided by the display scale, because undo records hold drawing
        // units.
        record.xyValue = ZorvXY((m_current.x - m_start.x) / _dDispScale, (m_current.y - m_start.y) / _dDispScale);
    } else if (grip > 0) {
        auto* circle = dynamic_cast<CZorvDbCircle*>(m_entity);
        record.nEditKind = ZorvDbUndo::kRadius;
        // The radius before the drag goes in x; y is unused and set to 0.
        record.xyValue = ZorvXY(circle ? circle->Radius() : 0.0, 0.0);
    }
    return CommitWorkCopy(&record);
}

CZorvDbEntityTracker* CZorvCircleTracker::Make(CWnd* wnd, CZorvDbEntity* entity, ZorvDb::TransFormOption option,
                                               bool create)
{
    return new CZorvCircleTracker(wnd, entity, option, create);
}
