/*
 * Lets a spiral be reshaped by its grips or transformed as a whole, and commits the result with an
 * undo record. UpdateEntity turns the cursor position into a radius or a gap on the work entity
 * and rebuilds its polyline, falling back to the tracked spiral when too little of it is left. The
 * whole-entity transforms go to the shared tracker helpers with the start and current points.
 * ControlEnd reads the old values from m_entity, so it builds the record before it commits.
 */
#include "zorvdb/dbtracker/zorvspiraltracker.h"

#include "zorvdb/dbobject/dbentity/zorvdbarc.h"
#include "zorvdb/dbobject/dbentity/zorvdbline.h"
#include "zorvdb/dbobject/dbentity/zorvdbspiral.h"
#include "zorvdb/dbtracker/zorvtrackertransforms.h"
#include "zorvdb/dbobject/zorvdbdisplaytablerecord.h"
#include "zorvdb/zorvdbhelpers.h"
#include "zorvdb/zorvdbundoedit.h"

namespace T = ZorvTrackerTransforms;

CZorvSpiralTracker::CZorvSpiralTracker(CWnd* wnd) : CZorvDbLoopTracker(wnd) { m_type = kSpiral; }

CZorvSpiralTracker::CZorvSpiralTracker(CWnd* wnd, CZorvDbDatabase* db, bool create)
    : CZorvDbLoopTracker(wnd, db, create)
{
    m_type = kSpiral;
}

CZorvSpiralTracker::CZorvSpiralTracker(CWnd* wnd, CZorvDbEntity* entity, ZorvDb::TransFormOption option, bool create)
    : CZorvDbLoopTracker(wnd, entity, option, create)
{
    m_type = kSpiral;
}

bool CZorvSpiralTracker::RubberAtStart(int) const { return !(m_entity && m_entity->classType() == ZorvDb::kLine); }

int CZorvSpiralTracker::TrackHandle(CWnd* wnd, CPoint point, int grip) { return EntityTrackHandle(wnd, point, grip, CurveStyle(false)); }

CZorvDbEntity* CZorvSpiralTracker::CopyEntity(CZorvDbEntity* entity)
{
    if (auto* s = dynamic_cast<CZorvDbSpiral*>(entity)) return new CZorvDbSpiral(*s);
    if (auto* l = dynamic_cast<CZorvDbLine*>(entity)) return new CZorvDbLine(*l);
    // The cast alone would also accept a class derived from the arc and copy only its arc part;
    // the class type check keeps such entities out.
    if (auto* a = dynamic_cast<CZorvDbArc*>(entity); a && entity->classType() == ZorvDb::kArc) return new CZorvDbArc(*a);
    return nullptr;
}

void CZorvSpiralTracker::UpdateEntity(CZorvDbEntity* work, int grip)
{
    // Grip 0 is handled before the cast to a spiral, so a tracked line or arc can be moved this
    // way too.
    if (grip == 0) {
        MoveEntity(work);
        return;
    }
    auto* s = dynamic_cast<CZorvDbSpiral*>(work);
    if (!s || grip < 1 || grip > 3) return;
    const CZorvGePoint2d p = T::World(m_current);
    const CZorvGeSpiral before = s->geSpiral();
    if (grip == 1) {
        s->SetMinRadius(s->Center().distanceTo(p));
    } else if (grip == 2) {
        CZorvGePoint2d first;
        // The gap is measured from the polyline's first vertex, so without one nothing can be set
        // and the spiral stays unchanged.
        if (!s->approximation().getPointAt(0, first)) return;
        s->SetOffsetDist(first.distanceTo(p));
    } else {
        s->SetMaxRadius(s->Center().distanceTo(p));
    }
    // The vertex count below is only meaningful once the polyline has been rebuilt with the new
    // radius or gap.
    s->updatePoly();
    // A spiral that no longer ends (or no longer has a piece) is not taken.
    if (s->approximation().numVerts() < 2) {
        // Undoes the parameter just set by copying the whole tracked spiral back over the work
        // entity.
        if (auto* tracked = dynamic_cast<CZorvDbSpiral*>(m_entity)) *s = *tracked;
        return;
    }
    s->setGripPoints();
}

void CZorvSpiralTracker::MoveEntity(CZorvDbEntity* work) { T::Move(work, m_start, m_current); }
void CZorvSpiralTracker::RotateEntity(CZorvDbEntity* work) { T::Rotate(work, m_start, m_current); }
void CZorvSpiralTracker::MirrorEntity(CZorvDbEntity* work) { T::Mirror(work, m_start, m_current); }
void CZorvSpiralTracker::ScaleEntity(CZorvDbEntity* work) { T::Scale(work, m_start, m_current, ScaleReference()); }

bool CZorvSpiralTracker::ControlEnd(int grip)
{
    tagUndoEditEntity record;
    auto* s = dynamic_cast<CZorvDbSpiral*>(m_entity);
    // A running transform takes precedence over the grip number, which only matters for grip
    // drags.
    if (m_transOption != ZorvDb::kTransNone) {
        FillTransformRecord(record);
    } else if (grip == 0) {
        record.nEditKind = ZorvDbUndo::kMove;
        record.xyValue = ZorvXY((m_current.x - m_start.x) / _dDispScale, (m_current.y - m_start.y) / _dDispScale);
    } else if (s && (grip == 1 || grip == 3)) {
        // The grip names the radius, so that a radius of 0 can be taken back too.
        record.nEditKind = ZorvDbUndo::kRadius;
        record.nIndex = grip;
        // The inner radius goes into x and the outer into y: an old inner radius of 5 is stored as
        // index 1 with (5, 0), an old outer radius of 20 as index 3 with (0, 20).
        record.xyValue = grip == 1 ? ZorvXY(s->MinRadius(), 0.0) : ZorvXY(0.0, s->MaxRadius());
    } else if (s && grip == 2) {
        record.nEditKind = ZorvDbUndo::kParam;
        record.xyValue = ZorvXY(s->OffsetDist(), 0.0);
    }
    return CommitWorkCopy(&record);
}

CZorvDbEntityTracker* CZorvSpiralTracker::Make(CWnd* wnd, CZorvDbEntity* entity, ZorvDb::TransFormOption option,
                                               bool create)
{
    return new CZorvSpiralTracker(wnd, entity, option, create);
}
