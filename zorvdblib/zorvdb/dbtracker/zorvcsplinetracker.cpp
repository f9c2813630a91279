/*
 * Reshapes a cubic spline by dragging its control points, and extends a spline under construction
 * by one control point per pick. The shared entity loop takes a private copy from CopyEntity,
 * shapes it through UpdateEntity, CheckCreateOption or a transform, and ends a successful drag in
 * ControlEnd. While creating, the tracked entity is a rubber line and the growing spline is
 * m_pCSpline, so SetCSpline has to come before the first pick. Drawings come in pairs around a
 * change, because the second one removes the first.
 */
#include "zorvdb/dbtracker/zorvcsplinetracker.h"

#include "mfcwnd/dc.h"
#include "zorvdb/dbobject/dbentity/zorvdbcspline.h"
#include "zorvdb/dbobject/dbentity/zorvdbline.h"
#include "zorvdb/dbtracker/zorvsplinetracker.h"
#include "zorvdb/dbtracker/zorvtrackertransforms.h"
#include "zorvdb/dbobject/zorvdbdisplaytablerecord.h"
#include "zorvdb/zorvdbhelpers.h"
#include "zorvdb/zorvdbundoedit.h"

namespace T = ZorvTrackerTransforms;

CZorvCSplineTracker::CZorvCSplineTracker(CWnd* wnd) : CZorvDbLoopTracker(wnd) { m_type = kCSpline; }

CZorvCSplineTracker::CZorvCSplineTracker(CWnd* wnd, CZorvDbDatabase* db, bool create)
    : CZorvDbLoopTracker(wnd, db, create)
{
    m_type = kCSpline;
}

CZorvCSplineTracker::CZorvCSplineTracker(CWnd* wnd, CZorvDbEntity* entity, ZorvDb::TransFormOption option,
                                         bool create)
    : CZorvDbLoopTracker(wnd, entity, option, create)
{
    m_type = kCSpline;
}

// Redraws the mark of the selected vertex to take it off the screen, so m_entity must still be
// alive when the tracker is destroyed.
CZorvCSplineTracker::~CZorvCSplineTracker() { DrawSelBoxByProperty(); }

void CZorvCSplineTracker::DrawSelBoxByProperty()
{
    auto* s = dynamic_cast<CZorvDbCSpline*>(m_entity);
    CZorvGePoint2d p;
    if (m_SelectedVertex < 0 || !s || !s->GetCtrlVertexAt(static_cast<unsigned long>(m_SelectedVertex), p)) return;
    m_unitsPerPixel = UnitsPerPixel();
    ZorvDrawVertexMark(m_dc, GripBox(p), m_gripColor, m_penWidth);
}

void CZorvCSplineTracker::DrawSelBoxByProperty(int i)
{
    // The old mark has to go while m_SelectedVertex still names its vertex; with i = -1 no new
    // mark follows.
    if (m_SelectedVertex >= 0) DrawSelBoxByProperty();
    m_SelectedVertex = i;
    if (i >= 0) DrawSelBoxByProperty();
}

void CZorvCSplineTracker::DrawGripBox(bool undrawFirst)
{
    CZorvDbLoopTracker::DrawGripBox(undrawFirst);
    DrawSelBoxByProperty();
}

void CZorvCSplineTracker::DrawCSpline()
{
    if (!m_pCSpline || !m_dc || !m_dc->m_hDC) return;
    // A black pen in plain XOR leaves a white background white, so white takes the inverted form:
    // NOT (0 XOR FFFFFF) is 0, a visible black. In both modes a second drawing restores the
    // pixels.
    const int old = m_dc->SetROP2(m_dc->GetBkColor() == 0x00FFFFFF ? R2_NOTXORPEN : R2_XORPEN);
    m_pCSpline->Draw(m_dc);
    m_dc->SetROP2(old);
}

// Picking a new point (no grip, no transform) needs no separate rubber, because the work copy is
// itself the line to the cursor.
bool CZorvCSplineTracker::RubberAtStart(int grip) const { return m_transOption != ZorvDb::kTransNone || grip >= 0; }

int CZorvCSplineTracker::TrackHandle(CWnd* wnd, CPoint point, int grip)
{
    return EntityTrackHandle(wnd, point, grip, CurveStyle(true));
}

CZorvDbEntity* CZorvCSplineTracker::CopyEntity(CZorvDbEntity* entity)
{
    if (auto* s = dynamic_cast<CZorvDbCSpline*>(entity)) return new CZorvDbCSpline(*s);
    if (auto* l = dynamic_cast<CZorvDbLine*>(entity)) return new CZorvDbLine(*l);
    return nullptr;
}

void CZorvCSplineTracker::CheckCreateOption(CZorvDbEntity* work, CPoint& cursor)
{
    if (auto* line = dynamic_cast<CZorvDbLine*>(work)) line->setEndPoint(T::World(cursor));
}

void CZorvCSplineTracker::UpdateEntity(CZorvDbEntity* work, int grip)
{
    auto* s = dynamic_cast<CZorvDbCSpline*>(work);
    if (!s || grip < 0 || static_cast<unsigned long>(grip) >= s->NumCtrlVerts()) return;
    s->SetCtrlPointAt(static_cast<unsigned long>(grip), T::World(m_current), s->GetCtrlOption(static_cast<unsigned>(grip)));
}

void CZorvCSplineTracker::MoveEntity(CZorvDbEntity* work) { T::Move(work, m_start, m_current); }
void CZorvCSplineTracker::RotateEntity(CZorvDbEntity* work) { T::Rotate(work, m_start, m_current); }
void CZorvCSplineTracker::MirrorEntity(CZorvDbEntity* work) { T::Mirror(work, m_start, m_current); }
void CZorvCSplineTracker::ScaleEntity(CZorvDbEntity* work) { T::Scale(work, m_start, m_current, ScaleReference()); }

bool CZorvCSplineTracker::ControlEnd(int grip)
{
    tagUndoEditEntity record;
    if (m_transOption != ZorvDb::kTransNone) {
        FillTransformRecord(record);
    } else if (auto* s = dynamic_cast<CZorvDbCSpline*>(m_entity); s && grip >= 0) {
        record.nEditKind = ZorvDbUndo::kMovePoint;
        record.nIndex = grip;
        // The old position must be read before CommitWorkCopy overwrites the entity, or undo would
        // have no place to put the vertex back to.
        s->GetCtrlVertexAt(static_cast<unsigned long>(grip), record.ptBase);
    }
    // The rubber line (or the dragged copy) goes before the entity takes its shape.
    if (!m_gripsShown && m_work && m_dc) m_work->Draw(m_dc);
    const bool done = CommitWorkCopy(&record);
    if (m_create && m_pCSpline) {
        // The curve is removed in its old shape, extended and drawn again; appending first would
        // leave the old image on screen.
        DrawCSpline();
        m_pCSpline->AppendCtrlVertex(CZorvGePoint2d(m_cursor.x / _dDispScale, m_cursor.y / _dDispScale),
                                     m_bCtrlDown ? 1 : 0);
        DrawCSpline();
    }
    return done;
}

CZorvDbEntityTracker* CZorvCSplineTracker::Make(CWnd* wnd, CZorvDbEntity* entity, ZorvDb::TransFormOption option,
                                                bool create)
{
    return new CZorvCSplineTracker(wnd, entity, option, create);
}
