/*
 * Creates, reshapes and transforms one line under the mouse. The inherited EntityTrackHandle gets
 * the mouse loop, while the overrides here tell how a work copy takes the current cursor.
 * Positions are held in logical units and become world units through T::World or a division by
 * _dDispScale. At the end ControlEnd describes the change in an undo record, as a transform, a
 * displacement or a moved end, and passes it to CommitWorkCopy.
 */
#include "zorvdb/dbtracker/zorvlinetracker.h"

#include "zorvdb/dbobject/zorvdbdisplaytablerecord.h"
#include "zorvdb/dbobject/dbentity/zorvdbline.h"
#include "zorvdb/dbtracker/zorvtrackertransforms.h"
#include "zorvdb/zorvdbundoedit.h"

namespace T = ZorvTrackerTransforms;

CZorvLineTracker::CZorvLineTracker(CWnd* wnd) : CZorvDbEntityTracker(wnd) { m_type = kLine; }

CZorvLineTracker::CZorvLineTracker(CWnd* wnd, CZorvDbDatabase* db, bool create) : CZorvDbEntityTracker(wnd, db, create)
{
    m_type = kLine;
}

CZorvLineTracker::CZorvLineTracker(CWnd* wnd, CZorvDbEntity* entity, ZorvDb::TransFormOption option, bool create)
    : CZorvDbEntityTracker(wnd, entity, option, create)
{
    m_type = kLine;
}

int CZorvLineTracker::TrackHandle(CWnd* wnd, CPoint point, int grip) { return EntityTrackHandle(wnd, point, grip); }

CZorvDbEntity* CZorvLineTracker::CopyEntity(CZorvDbEntity* entity)
{
    auto* line = dynamic_cast<CZorvDbLine*>(entity);
    return line ? new CZorvDbLine(*line) : nullptr;
}

void CZorvLineTracker::CheckCreateOption(CZorvDbEntity* work, CPoint& cursor)
{
    if (auto* line = dynamic_cast<CZorvDbLine*>(work)) line->setEndPoint(T::World(cursor));
}

// Grips 1 and 2 put an end at the absolute cursor position, whereas grip 0 shifts the whole line
// by the way from m_start to m_current.
void CZorvLineTracker::UpdateEntity(CZorvDbEntity* work, int grip)
{
    auto* line = dynamic_cast<CZorvDbLine*>(work);
    if (!line) return;
    if (grip == 1) line->setStartPoint(T::World(m_current));
    else if (grip == 2) line->setEndPoint(T::World(m_current));
    else if (grip == 0) MoveEntity(work);
}

void CZorvLineTracker::MoveEntity(CZorvDbEntity* work) { T::Move(work, m_start, m_current); }
void CZorvLineTracker::RotateEntity(CZorvDbEntity* work) { T::Rotate(work, m_start, m_current); }
void CZorvLineTracker::MirrorEntity(CZorvDbEntity* work) { T::Mirror(work, m_start, m_current); }
void CZorvLineTracker::ScaleEntity(CZorvDbEntity* work) { T::Scale(work, m_start, m_current, ScaleReference()); }

bool CZorvLineTracker::ControlEnd(int grip)
{
    tagUndoEditEntity record;
    if (m_transOption != ZorvDb::kTransNone) {
        FillTransformRecord(record);
    } else if (grip == 0) {
        record.nEditKind = ZorvDbUndo::kMove;
        // Logical units go back to world units: with a scale of 100, a drag from x 1000 to x 1250
        // is recorded as 2.5.
        record.xyValue = ZorvXY((m_current.x - m_start.x) / _dDispScale, (m_current.y - m_start.y) / _dDispScale);
    } else if (grip == 1 || grip == 2) {
        auto* line = dynamic_cast<CZorvDbLine*>(m_entity);
        auto* work = dynamic_cast<CZorvDbLine*>(m_work);
        record.nEditKind = ZorvDbUndo::kMovePoint;
        record.nIndex = grip - 1;
        // The difference is taken before the commit, while m_entity still has the old end and
        // m_work the new one. A start dragged from (1, 1) to (4, 3) gives (3, 2).
        if (line && work) {
            const CZorvGeVector2d d = grip == 1 ? work->StartPoint() - line->StartPoint()
                                                : work->EndPoint() - line->EndPoint();
            record.xyValue = ZorvXY(d.x, d.y);
        }
    }
    return CommitWorkCopy(&record);
}

CZorvDbEntityTracker* CZorvLineTracker::Make(CWnd* wnd, CZorvDbEntity* entity, ZorvDb::TransFormOption option,
                                             bool create)
{
    return new CZorvLineTracker(wnd, entity, option, create);
}
