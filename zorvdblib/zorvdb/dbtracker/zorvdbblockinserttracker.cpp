/*
 * Drags a block reference by its single grip or through a transform, and commits the result with
 * its undo record. The entity loop of the base class works on the copy made by CopyEntity and
 * calls UpdateEntity or a transform as the cursor moves. At the end ControlEnd passes to
 * CommitPlacement, which describes the change from m_start and m_current and then has the base
 * class write the copy back.
 */
#include "zorvdb/dbtracker/zorvdbblockinserttracker.h"

#include "zorvdb/dbobject/zorvdbdisplaytablerecord.h"
#include "zorvdb/dbobject/dbentity/zorvdbblockinsert.h"
#include "zorvdb/dbtracker/zorvowntransforms.h"
#include "zorvdb/zorvdbundoedit.h"

namespace O = ZorvOwnTransforms;

CZorvDbBlockInsertTracker::CZorvDbBlockInsertTracker(CWnd* wnd) : CZorvDbEntityTracker(wnd) { m_type = kBlockInsert; }

CZorvDbBlockInsertTracker::CZorvDbBlockInsertTracker(CWnd* wnd, CZorvDbDatabase* db, bool create)
    : CZorvDbEntityTracker(wnd, db, create)
{
    m_type = kBlockInsert;
}

CZorvDbBlockInsertTracker::CZorvDbBlockInsertTracker(CWnd* wnd, CZorvDbEntity* entity,
                                                     ZorvDb::TransFormOption option, bool create)
    : CZorvDbEntityTracker(wnd, entity, option, create)
{
    m_type = kBlockInsert;
}

CZorvDbBlockInsertTracker::~CZorvDbBlockInsertTracker() = default;

int CZorvDbBlockInsertTracker::TrackHandle(CWnd* wnd, CPoint point, int grip)
{
    return EntityTrackHandle(wnd, point, grip, TypedPointKeepsWorkStyle());
}

void CZorvDbBlockInsertTracker::UpdateEntity(CZorvDbEntity* work, int grip)
{
    // The loop resets the work copy from the entity before this call, so the whole vector from
    // m_start is applied, not just the latest step.
    if (grip == 0) MoveEntity(work);
}

void CZorvDbBlockInsertTracker::MoveEntity(CZorvDbEntity* work) { O::Move(work, m_start, m_current); }
void CZorvDbBlockInsertTracker::RotateEntity(CZorvDbEntity* work) { O::Rotate(work, m_start, m_current); }
void CZorvDbBlockInsertTracker::MirrorEntity(CZorvDbEntity* work) { O::Mirror(work, m_start, m_current); }
void CZorvDbBlockInsertTracker::ScaleEntity(CZorvDbEntity* work)
{
    O::Scale(work, m_start, m_current, ScaleReference());
}

CZorvDbEntity* CZorvDbBlockInsertTracker::CopyEntity(CZorvDbEntity* entity)
{
    auto* insert = dynamic_cast<CZorvDbBlockInsert*>(entity);
    return insert ? new CZorvDbBlockInsert(*insert) : nullptr;
}

bool CZorvDbBlockInsertTracker::CommitPlacement(int grip)
{
    tagUndoEditEntity record;
    if (m_transOption != ZorvDb::kTransNone) {
        FillTransformRecord(record);
    } else if (grip == 0) {
        record.nEditKind = ZorvDbUndo::kMove;
        // The vector is stored in drawing units: with a display scale of 100, a drag from (100,
        // 200) to (300, 150) is recorded as (2, -0.5).
        record.xyValue = ZorvXY((m_current.x - m_start.x) / _dDispScale, (m_current.y - m_start.y) / _dDispScale);
    }
    // The grip boxes are taken away before the entity changes and drawn again at its new grip.
    const bool showGrips = m_gripsShown;
    if (showGrips) {
        if (m_dc && m_work) m_work->Draw(m_dc);
        UnDrawGripBox();
    }
    // A record whose kind was never set is withheld, so a commit that is neither a transform nor a
    // drag of grip 0 adds no undo step.
    const bool done = CommitWorkCopy(record.nEditKind != 0 ? &record : nullptr);
    // The grips are recomputed from the committed position before the boxes are drawn; the other
    // order would show them at the old place.
    if (m_entity) m_entity->setGripPoints();
    if (showGrips) DrawGripBox(false);
    return done;
}

bool CZorvDbBlockInsertTracker::ControlEnd(int grip) { return CommitPlacement(grip); }

CZorvDbEntityTracker* CZorvDbBlockInsertTracker::Make(CWnd* wnd, CZorvDbEntity* entity,
                                                      ZorvDb::TransFormOption option, bool create)
{
    return new CZorvDbBlockInsertTracker(wnd, entity, option, create);
}
