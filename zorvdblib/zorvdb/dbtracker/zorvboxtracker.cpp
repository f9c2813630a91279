/*
 * Stretches, turns, scales and moves a box under the cursor, both while it is being made and when
 * one of its grips is dragged, and writes the matching undo records. UpdateEntity changes the work
 * copy, and ControlEnd derives the records from the unchanged m_entity with the same start and
 * current points, so their grip cases must stay in step. Both use CornerScale for the corner grips
 * and so agree on the factor and on when a scale is refused. Some edge drags alter position and
 * size together and need two linked records.
 */
#include "zorvdb/dbtracker/zorvboxtracker.h"

#include "zorvdb/dbobject/dbentity/zorvdbbox.h"
#include "zorvdb/dbobject/zorvdbdisplaytablerecord.h"
#include "zorvdb/dbtracker/zorvtrackertransforms.h"
#include "zorvdb/zorvdbdatabase.h"
#include "zorvdb/zorvdbundoedit.h"
#include "zorvge/gemath/zorvgevector2d.h"

#include <cmath>

namespace T = ZorvTrackerTransforms;

CZorvBoxTracker::CZorvBoxTracker(CWnd* wnd) : CZorvDbEntityTracker(wnd)
{
    m_type = kBox;
    m_rubberAlways = true;
}

CZorvBoxTracker::CZorvBoxTracker(CWnd* wnd, CZorvDbDatabase* db, bool create) : CZorvDbEntityTracker(wnd, db, create)
{
    m_type = kBox;
    m_rubberAlways = true;
}

CZorvBoxTracker::CZorvBoxTracker(CWnd* wnd, CZorvDbEntity* entity, ZorvDb::TransFormOption option, bool create)
    : CZorvDbEntityTracker(wnd, entity, option, create)
{
    m_type = kBox;
    m_rubberAlways = true;
}

int CZorvBoxTracker::TrackHandle(CWnd* wnd, CPoint point, int grip)
{
    const int r = EntityTrackHandle(wnd, point, grip);
    // A typed point is the diagonal corner of a box being made (the loop has made it the
    // drawing's last point); a box already in the drawing is left as it is.
    if (r == Return_Struct::kPoint && (m_create || m_rotationPhase) && m_database)
        if (auto* box = dynamic_cast<CZorvDbBox*>(m_entity)) box->SetDiagonalPoint(m_database->lastPoint());
    return r;
}

// Grip 2 turns the box, and its angle is taken from the start point to the cursor, so the drag has
// to start at the base point. The other grips work with differences from the pressed point.
CPoint CZorvBoxTracker::GripDragStart(int grip, CPoint pressed)
{
    auto* box = dynamic_cast<CZorvDbBox*>(m_entity);
    if (grip != 2 || !box) return pressed;
    const CZorvGePoint2d b = box->BasePoint();
    return CPoint(ZorvDbToLong(b.x * _dDispScale), ZorvDbToLong(b.y * _dDispScale));
}

// Returns kNone in the rotation phase or once m_arrowUsed is set, and 0 otherwise.
int CZorvBoxTracker::BareEnterResult() { return m_arrowUsed || m_rotationPhase ? Return_Struct::kNone : 0; }

CZorvDbEntity* CZorvBoxTracker::CopyEntity(CZorvDbEntity* entity)
{
    auto* box = dynamic_cast<CZorvDbBox*>(entity);
    return box ? new CZorvDbBox(*box) : nullptr;
}

// Sizes are passed on with their sign: from (100,100) to (300,50) at a scale of 10, the width is
// 20 and the height -5.
void CZorvBoxTracker::CheckCreateOption(CZorvDbEntity* work, CPoint&)
{
    auto* box = dynamic_cast<CZorvDbBox*>(work);
    if (!box) return;
    box->SetHeight((m_current.y - m_start.y) / _dDispScale);
    box->SetWidth((m_current.x - m_start.x) / _dDispScale);
}

// The factor is the cursor's distance from the fixed point divided by the box's diagonal. A 3 by 4
// box has diagonal 5, so a cursor 10 away doubles it. Grip 4 scales about the base point, grip 6
// about the point one width further along x.
bool CZorvBoxTracker::CornerScale(const CZorvDbBox& box, int grip, double& factor, CZorvGePoint2d& base) const
{
    base = box.BasePoint();
    if (grip == 6) base = CZorvGePoint2d(base.x + box.Width(), base.y);
    const double diagonal = box.Diagonal();
    factor = diagonal > 0.0 ? base.distanceTo(T::World(m_current)) / diagonal : 0.0;
    // A box with no diagonal gets factor 0 above and is refused here, together with factors too
    // small or not finite.
    return factor > 1e-9 && std::isfinite(factor);
}

void CZorvBoxTracker::UpdateEntity(CZorvDbEntity* work, int grip)
{
    auto* box = dynamic_cast<CZorvDbBox*>(work);
    if (!box) return;
    const CZorvGePoint2d s = T::World(m_start);
    const CZorvGePoint2d q = T::World(m_current);
    const double dx = q.x - s.x, dy = q.y - s.y;
    switch (grip) {
    case 0: MoveEntity(work); break;
    case 1:
        // Base and height change by opposite amounts, so the far edge stays where it is: base y 0
        // with height 10 and dy 3 becomes 3 with height 7.
        box->SetBasePoint(box->BasePoint() + CZorvGeVector2d(0.0, dy));
        box->SetHeight(box->Height() - dy);
        break;
    case 2: box->SetRotation(s.angleTo(q)); break;
    case 3: box->SetWidth(box->Width() + dx); break;
    case 5: box->SetHeight(box->Height() + dy); break;
    case 7:
        // The same exchange along x: what the base point gains, the width loses.
        box->SetBasePoint(box->BasePoint() + CZorvGeVector2d(dx, 0.0));
        box->SetWidth(box->Width() - dx);
        break;
    case 4:
    case 6: {
        double f = 0.0;
        CZorvGePoint2d b;
        if (CornerScale(*box, grip, f, b) && box->curveGeometry()) {
            box->curveGeometry()->scaleBy(f, b);
            // The scale is applied straight to the curve geometry, so the cached curve and the
            // grip points have to be renewed here.
            box->invalidateCurveCache();
            box->setGripPoints();
        }
        break;
    }
    default: break;
    }
}

void CZorvBoxTracker::MoveEntity(CZorvDbEntity* work) { T::Move(work, m_start, m_current); }
void CZorvBoxTracker::RotateEntity(CZorvDbEntity* work) { T::Rotate(work, m_start, m_current); }
void CZorvBoxTracker::MirrorEntity(CZorvDbEntity* work) { T::Mirror(work, m_start, m_current); }
void CZorvBoxTracker::ScaleEntity(CZorvDbEntity* work) { T::Scale(work, m_start, m_current, ScaleReference()); }

bool CZorvBoxTracker::ControlEnd(int grip)
{
    tagUndoEditEntity record;
    tagUndoEditEntity size;
    bool withSize = false;
    bool recorded = true;
    auto* box = dynamic_cast<CZorvDbBox*>(m_entity);
    const CZorvGePoint2d s = T::World(m_start);
    const CZorvGePoint2d q = T::World(m_current);
    if (box) {
        size.nEditKind = ZorvDbUndo::kMovePoint;
        // Width and height before the drag, kept ready as a record of their own. Grips 3 and 5 use
        // it alone; grips 1 and 7 add it after their move record.
        size.xyValue = ZorvXY(box->Width(), box->Height());
    }
    if (m_transOption != ZorvDb::kTransNone) {
        FillTransformRecord(record);
    } else if (box) {
        switch (grip) {
        case 0:
            record.nEditKind = ZorvDbUndo::kMove;
            record.xyValue = ZorvXY(q.x - s.x, q.y - s.y);
            break;
        case 1:
            record.nEditKind = ZorvDbUndo::kMove;
            record.xyValue = ZorvXY(0.0, q.y - s.y);
            withSize = true;
            break;
        case 2: {
            // The turn is the new angle less the old one: going from 0.5 to 2 radians is recorded
            // as a vector at 1.5 radians, about the base point.
            const CZorvGeVector2d turn(s.angleTo(q) - box->Rotation());
            record.nEditKind = ZorvDbUndo::kRotate;
            record.xyValue = ZorvXY(turn.x, turn.y);
            record.ptBase = box->BasePoint();
            break;
        }
        case 3:
        case 5: record = size; break;
        case 4:
        case 6: {
            double f = 0.0;
            CZorvGePoint2d b;
            if (CornerScale(*box, grip, f, b)) {
                record.nEditKind = ZorvDbUndo::kScale;
                record.ptBase = b;
                record.xyValue = ZorvXY(f, f);
            } else {
                // UpdateEntity skips the same scale, so the box has not changed and there is
                // nothing to undo.
                recorded = false;
            }
            break;
        }
        case 7:
            record.nEditKind = ZorvDbUndo::kMove;
            record.xyValue = ZorvXY(q.x - s.x, 0.0);
            withSize = true;
            break;
        default: recorded = false; break;
        }
    }
    // The box of the rotation phase is not in the drawing yet: nothing to take back.
    if (m_rotationPhase) recorded = false;
    // Decided before the commit, so that nothing CommitWorkCopy does to the work copy can alter
    // the answer. A box being created gets no size record.
    const bool makesRecords = recorded && !m_create && m_work && m_entity;
    CommitWorkCopy(recorded ? &record : nullptr);
    if (makesRecords && withSize) {
        // bContinue ties the size to the move record just before it, so the two belong to one
        // edit. This record does not pass through CommitWorkCopy, so its entity id is set here.
        size.bContinue = true;
        size.idEntity = m_entity->objectId();
        ZorvDbAddUndo(size);
    }
    // The work copy drawn by the loop goes from the view: the box is drawn by its owner.
    if (m_create && m_work && m_dc) m_work->Draw(m_dc);
    return true;
}

CZorvDbEntityTracker* CZorvBoxTracker::Make(CWnd* wnd, CZorvDbEntity* entity, ZorvDb::TransFormOption option,
                                            bool create)
{
    return new CZorvBoxTracker(wnd, entity, option, create);
}
