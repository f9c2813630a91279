/*
 * Shapes an axis-parallel rectangle from the drag between m_start and m_current, then commits it
 * with an undo record. The shaping methods change the work entity they are given:
 * CheckCreateOption spans a new rectangle, while UpdateEntity moves edges itself and passes the
 * centre grip to MoveEntity and the corner grips to ScaleEntity. Moves, turns, mirrorings and
 * scalings also store their matrix in the work entity, and ControlEnd copies that matrix to the
 * tracked rectangle after the commit. CornerScale serves both the drag and the undo record, so the
 * two agree on which corner drags count.
 */
#include "zorvdb/dbtracker/zorvrecttracker.h"

#include "zorvdb/dbobject/dbentity/zorvdbrect.h"
#include "zorvdb/dbobject/zorvdbdisplaytablerecord.h"
#include "zorvdb/dbtracker/zorvtrackertransforms.h"
#include "zorvdb/zorvdbundoedit.h"
#include "zorvge/geentity2d/zorvgeline2d.h"
#include "zorvge/gemath/zorvgematrix2d.h"
#include "zorvge/gemath/zorvgevector2d.h"

#include <algorithm>
#include <cmath>

namespace T = ZorvTrackerTransforms;

CZorvRectTracker::CZorvRectTracker(CWnd* wnd) : CZorvDbEntityTracker(wnd)
{
    m_type = kRect;
    m_rubberAlways = true;
}

CZorvRectTracker::CZorvRectTracker(CWnd* wnd, CZorvDbDatabase* db, bool create) : CZorvDbEntityTracker(wnd, db, create)
{
    m_type = kRect;
    m_rubberAlways = true;
}

CZorvRectTracker::CZorvRectTracker(CWnd* wnd, CZorvDbEntity* entity, ZorvDb::TransFormOption option, bool create)
    : CZorvDbEntityTracker(wnd, entity, option, create)
{
    m_type = kRect;
    m_rubberAlways = true;
}

int CZorvRectTracker::TrackHandle(CWnd* wnd, CPoint point, int grip)
{
    return EntityTrackHandle(wnd, point, grip, TypedPointKeepsWorkStyle());
}

// Gives nullptr for an entity that is not a rectangle; otherwise the copy comes from new and
// whoever receives it has to delete it.
CZorvDbEntity* CZorvRectTracker::CopyEntity(CZorvDbEntity* entity)
{
    auto* rect = dynamic_cast<CZorvDbRect*>(entity);
    return rect ? new CZorvDbRect(*rect) : nullptr;
}

void CZorvRectTracker::CheckCreateOption(CZorvDbEntity* work, CPoint&)
{
    auto* rect = dynamic_cast<CZorvDbRect*>(work);
    if (!rect) return;
    // Sorting x and y separately lets the user drag in any direction: a start of (10, 40) and a
    // cursor at (30, 20) give the corners (10, 20) and (30, 40).
    const CPoint lo(std::min(m_start.x, m_current.x), std::min(m_start.y, m_current.y));
    const CPoint hi(std::max(m_start.x, m_current.x), std::max(m_start.y, m_current.y));
    rect->setLeftTop(T::World(lo));
    rect->setRightBottom(T::World(hi));
}

// The corner opposite the grip stays fixed, and the factor is its distance to the cursor divided
// by the diagonal. A 3 by 4 rectangle has a diagonal of 5, so a cursor 10 away from the fixed
// corner gives 2. Only the distance counts, not the direction, so the proportions are kept.
bool CZorvRectTracker::CornerScale(const CZorvDbRect& rect, int grip, CZorvGePoint2d& base, double& factor) const
{
    CZorvGePoint2d dragged;
    switch (grip) {
    case 5: base = rect.RightTop(), dragged = rect.LeftBottom(); break;
    case 6: base = rect.LeftTop(), dragged = rect.RightBottom(); break;
    case 7: base = rect.LeftBottom(), dragged = rect.RightTop(); break;
    case 8: base = rect.RightBottom(), dragged = rect.LeftTop(); break;
    default: return false;
    }
    const double d = base.distanceTo(dragged);
    // A rectangle without a diagonal gets factor 0 instead of a division by zero, and the test
    // below then refuses it.
    factor = d > 0.0 ? base.distanceTo(T::World(m_current)) / d : 0.0;
    return factor > 1e-9 && std::isfinite(factor);
}

// A refused corner drag returns before the first change, so geometry, matrix and grip points all
// stay as they were.
void CZorvRectTracker::ScaleEntity(CZorvDbEntity* work, int grip)
{
    auto* rect = dynamic_cast<CZorvDbRect*>(work);
    CZorvGePoint2d base;
    double f = 0.0;
    if (!rect || !CornerScale(*rect, grip, base, f)) return;
    rect->setMatrix(CZorvGeMatrix2d::scaling(f, base));
    rect->scaleBy(f, base);
    rect->setGripPoints();
}

void CZorvRectTracker::UpdateEntity(CZorvDbEntity* work, int grip)
{
    auto* rect = dynamic_cast<CZorvDbRect*>(work);
    if (!rect) return;
    const CZorvGePoint2d q = T::World(m_current);
    const double w = rect->Width(), h = rect->Height();
    switch (grip) {
    case 0: MoveEntity(work); return;
    case 1:
        // The matrix needs the old edge and height, so it is set before the edge moves. With top
        // 0, height 10 and the cursor at y 15 the factor is 1.5 about the top edge, which stays
        // put. The other three edges work alike.
        if (h > 0.0) rect->setMatrix(CZorvGeMatrix2d::scaling(1.0, (q.y - rect->top) / h, rect->LeftTop()));
        rect->bottom = q.y;
        break;
    case 2:
        if (w > 0.0) rect->setMatrix(CZorvGeMatrix2d::scaling((q.x - rect->left) / w, 1.0, rect->LeftBottom()));
        rect->right = q.x;
        break;
    case 3:
        if (h > 0.0) rect->setMatrix(CZorvGeMatrix2d::scaling(1.0, (rect->bottom - q.y) / h, rect->LeftBottom()));
        rect->top = q.y;
        break;
    case 4:
        // Here the distance runs from the right edge back to the cursor: with right 20, width 10
        // and the cursor at x 5 the factor is 1.5.
        if (w > 0.0) rect->setMatrix(CZorvGeMatrix2d::scaling((rect->right - q.x) / w, 1.0, rect->RightBottom()));
        rect->left = q.x;
        break;
    case 5:
    case 6:
    case 7:
    // ScaleEntity and MoveEntity refresh the grip points themselves, hence the return instead of a
    // break.
    case 8: ScaleEntity(work, grip); return;
    default: return;
    }
    rect->setGripPoints();
}

void CZorvRectTracker::MoveEntity(CZorvDbEntity* work)
{
    auto* rect = dynamic_cast<CZorvDbRect*>(work);
    if (!rect) return;
    // The shift is the whole way from m_start, not the step since the last mouse move, so the work
    // entity must still be in its place from before the drag.
    const CZorvGeVector2d v((m_current.x - m_start.x) / _dDispScale, (m_current.y - m_start.y) / _dDispScale);
    rect->setMatrix(CZorvGeMatrix2d::translation(v));
    rect->translateBy(v);
    rect->setGripPoints();
}

void CZorvRectTracker::RotateEntity(CZorvDbEntity* work)
{
    auto* rect = dynamic_cast<CZorvDbRect*>(work);
    if (!rect) return;
    // The angle is that of the line from m_start to the cursor against the x axis: a cursor 10
    // further in both x and y gives a quarter of pi.
    const double a = std::atan2(static_cast<double>(m_current.y - m_start.y), static_cast<double>(m_current.x - m_start.x));
    rect->setMatrix(CZorvGeMatrix2d::rotation(a, T::World(m_start)));
    rect->rotateBy(a, T::World(m_start));
    rect->setGripPoints();
}

void CZorvRectTracker::MirrorEntity(CZorvDbEntity* work)
{
    auto* rect = dynamic_cast<CZorvDbRect*>(work);
    if (!rect) return;
    const CZorvGeLine2d axis(T::World(m_start), T::World(m_current));
    rect->setMatrix(CZorvGeMatrix2d::mirroring(axis));
    rect->mirror(axis);
    rect->setGripPoints();
}

// Builds the undo record from m_entity before the commit, because the old edges are needed to go
// back. The result is true whether or not a record was made.
bool CZorvRectTracker::ControlEnd(int grip)
{
    auto* rect = dynamic_cast<CZorvDbRect*>(m_entity);
    tagUndoEditEntity record;
    bool recorded = rect != nullptr;
    if (m_transOption == ZorvDb::kTransScale) {
        // Nothing was scaled: nothing to take back.
        recorded = false;
    } else if (m_transOption != ZorvDb::kTransNone) {
        FillTransformRecord(record);
    } else if (rect) {
        record.nEditKind = grip == 0 ? ZorvDbUndo::kMove : ZorvDbUndo::kScale;
        switch (grip) {
        case 0:
            record.xyValue = ZorvXY((m_current.x - m_start.x) / _dDispScale, (m_current.y - m_start.y) / _dDispScale);
            break;
        // An edge grip stores just the one coordinate it moves and leaves the other at 0; nIndex
        // tells which of the two counts.
        case 1: record.xyValue = ZorvXY(0.0, rect->bottom); break;
        case 2: record.xyValue = ZorvXY(rect->right, 0.0); break;
        case 3: record.xyValue = ZorvXY(0.0, rect->top); break;
        case 4: record.xyValue = ZorvXY(rect->left, 0.0); break;
        case 5: record.xyValue = ZorvXY(rect->left, rect->bottom); break;
        case 6: record.xyValue = ZorvXY(rect->right, rect->bottom); break;
        case 7: record.xyValue = ZorvXY(rect->right, rect->top); break;
        case 8: record.xyValue = ZorvXY(rect->left, rect->top); break;
        default: recorded = false; break;
        }
        if (grip >= 1 && grip <= 8) record.nIndex = grip;
        CZorvGePoint2d base;
        double f = 0.0;
        // The same test as in ScaleEntity: a corner drag that was refused there must not leave an
        // undo step.
        if (grip >= 5 && grip <= 8 && !CornerScale(*rect, grip, base, f)) recorded = false;
    }
    CommitWorkCopy(recorded ? &record : nullptr);
    auto* work = dynamic_cast<CZorvDbRect*>(m_work);
    if (rect && work) rect->setMatrix(work->matrix());
    return true;
}

CZorvDbEntityTracker* CZorvRectTracker::Make(CWnd* wnd, CZorvDbEntity* entity, ZorvDb::TransFormOption option,
                                             bool create)
{
    return new CZorvRectTracker(wnd, entity, option, create);
}
