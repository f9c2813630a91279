/*
 * Draws a rounded spline piece by piece while it is created, and drags the control points of an
 * existing one. During creation the last entry of m_CtrlPoints is the cursor's place:
 * CheckCreateOption overwrites it and builds the newest piece, and ControlEnd trims that piece on
 * the screen and commits it. Grip drags go through UpdateEntity, with the grip number as the
 * control point index. The mark of the selected vertex is drawn in XOR, so its drawing calls must
 * come in pairs to remove it again.
 */
#include "zorvdb/dbtracker/zorvsplinetracker.h"

#include "mfcwnd/dc.h"
#include "mfcwnd/gdiobject.h"
#include "zorvdb/dbobject/dbentity/zorvdbspline.h"
#include "zorvdb/dbtracker/zorvtrackertransforms.h"
#include "zorvdb/dbobject/zorvdbdisplaytablerecord.h"
#include "zorvdb/zorvdbhelpers.h"
#include "zorvdb/zorvdbundoedit.h"

namespace T = ZorvTrackerTransforms;

// In XOR mode a second call with the same box, colour and width erases the mark. The old pen is
// selected back before the local pen is destroyed, since GDI must not lose a pen that is still in
// use by the device context.
void ZorvDrawVertexMark(CDC* dc, const CRect& box, COLORREF color, int penWidth)
{
    if (!dc || !dc->m_hDC) return;
    const int old = dc->SetROP2(R2_XORPEN);
    CPen pen(PS_SOLID, penWidth, color);
    CPen* oldPen = dc->SelectObject(&pen);
    dc->MoveTo(box.left, box.top);
    dc->LineTo(box.right, box.bottom);
    dc->MoveTo(box.right, box.top);
    dc->LineTo(box.left, box.bottom);
    dc->SelectObject(oldPen);
    dc->SetROP2(old);
}

CZorvSplineTracker::CZorvSplineTracker(CWnd* wnd) : CZorvDbLoopTracker(wnd) { m_type = kSpline; }

CZorvSplineTracker::CZorvSplineTracker(CWnd* wnd, CZorvDbDatabase* db, bool create)
    : CZorvDbLoopTracker(wnd, db, create)
{
    m_type = kSpline;
}

CZorvSplineTracker::CZorvSplineTracker(CWnd* wnd, CZorvDbEntity* entity, ZorvDb::TransFormOption option, bool create)
    : CZorvDbLoopTracker(wnd, entity, option, create)
{
    m_type = kSpline;
}

// Takes a mark that is still showing off the screen. The tracked entity is looked at even when no
// vertex is selected, so m_entity must be null or still alive here.
CZorvSplineTracker::~CZorvSplineTracker() { DrawSelBoxByProperty(); }

// An index outside the list changes nothing and gives false. Later points move down by one;
// m_SelectedVertex is not adjusted, as it counts the control points of the entity, not of this
// list.
bool CZorvSplineTracker::RemoveCtrlPointAt(int i)
{
    if (i < 0 || static_cast<std::size_t>(i) >= m_CtrlPoints.size()) return false;
    m_CtrlPoints.erase(m_CtrlPoints.begin() + i);
    return true;
}

// Each call flips the mark. If the control point moves between two calls, the second one draws at
// the new place and the old mark remains.
void CZorvSplineTracker::DrawSelBoxByProperty()
{
    auto* s = dynamic_cast<CZorvDbSpline*>(m_entity);
    CZorvGePoint2d p;
    if (m_SelectedVertex < 0 || !s || !s->GetCtrlVertexAt(static_cast<unsigned long>(m_SelectedVertex), p)) return;
    m_unitsPerPixel = UnitsPerPixel();
    ZorvDrawVertexMark(m_dc, GripBox(p), m_gripColor, m_penWidth);
}

void CZorvSplineTracker::DrawSelBoxByProperty(int i)
{
    // The old mark has to be erased while m_SelectedVertex still names its vertex.
    if (m_SelectedVertex >= 0) DrawSelBoxByProperty();
    m_SelectedVertex = i;
    if (i >= 0) DrawSelBoxByProperty();
}

void CZorvSplineTracker::DrawGripBox(bool undrawFirst)
{
    CZorvDbLoopTracker::DrawGripBox(undrawFirst);
    DrawSelBoxByProperty();
}

bool CZorvSplineTracker::RubberAtStart(int grip) const
{
    return m_transOption != ZorvDb::kTransNone || (m_CtrlPoints.empty() && grip >= 0);
}

int CZorvSplineTracker::TrackHandle(CWnd* wnd, CPoint point, int grip)
{
    return EntityTrackHandle(wnd, point, grip, CurveStyle(true));
}

CZorvDbEntity* CZorvSplineTracker::CopyEntity(CZorvDbEntity* entity)
{
    auto* s = dynamic_cast<CZorvDbSpline*>(entity);
    return s ? new CZorvDbSpline(*s) : nullptr;
}

void CZorvSplineTracker::CheckCreateOption(CZorvDbEntity* work, CPoint& cursor)
{
    auto* s = dynamic_cast<CZorvDbSpline*>(work);
    if (!s || m_CtrlPoints.empty()) return;
    // The caller must have added an entry for the cursor after the last pick, or this would
    // overwrite the pick itself.
    m_CtrlPoints.back() = T::World(cursor);
    const std::size_t n = m_CtrlPoints.size();
    // Up to three points form the first piece directly. With five points, the piece instead runs
    // from the end of the previous arc through point 3 to the cursor at point 4, counting from 0.
    if (n <= 3) {
        s->SetCtrlVertexes(&m_CtrlPoints);
    } else {
        // The new piece starts where the previous piece's arc ended.
        CZorvGePoint2d from = m_CtrlPoints[n - 2];
        if (auto* prev = dynamic_cast<CZorvDbSpline*>(m_prevEntity)) {
            const CZorvGePolyline2d& pl = prev->approximation();
            // Vertex 2 of the previous polyline is the end of its arc; a shorter polyline gives
            // its last vertex. Without a previous spline the piece starts on the last picked
            // point.
            if (pl.numVerts() > 0) pl.getPointAt(pl.numVerts() > 2 ? 2 : pl.numVerts() - 1, from);
        }
        const std::vector<CZorvGePoint2d> piece{from, m_CtrlPoints[n - 2], m_CtrlPoints[n - 1]};
        s->SetCtrlVertexes(&piece);
    }
    s->updatePoly();
}

void CZorvSplineTracker::UpdateEntity(CZorvDbEntity* work, int grip)
{
    auto* s = dynamic_cast<CZorvDbSpline*>(work);
    if (!s || grip < 0) return;
    s->SetCtrlPointAt(static_cast<unsigned long>(grip), T::World(m_current));
    s->updatePoly();
}

void CZorvSplineTracker::MoveEntity(CZorvDbEntity* work) { T::Move(work, m_start, m_current); }
void CZorvSplineTracker::RotateEntity(CZorvDbEntity* work) { T::Rotate(work, m_start, m_current); }
void CZorvSplineTracker::MirrorEntity(CZorvDbEntity* work) { T::Mirror(work, m_start, m_current); }
void CZorvSplineTracker::ScaleEntity(CZorvDbEntity* work) { T::Scale(work, m_start, m_current, ScaleReference()); }

bool CZorvSplineTracker::ControlEnd(int grip)
{
    tagUndoEditEntity record;
    if (m_transOption != ZorvDb::kTransNone) {
        FillTransformRecord(record);
    } else if (auto* s = dynamic_cast<CZorvDbSpline*>(m_entity); s && grip >= 0) {
        record.nEditKind = ZorvDbUndo::kMovePoint;
        record.nIndex = grip;
        // Read from m_entity before the commit, so the record holds the control point's old
        // position.
        s->GetCtrlVertexAt(static_cast<unsigned long>(grip), record.ptBase);
    }
    // While creating, the piece drawn out to the cursor goes; a rounded piece comes back up to
    // the end of its arc and stays on the screen (the next piece goes on from there).
    if (m_create && !m_gripsShown && m_work && m_dc) {
        // This draw must come before the vertex is removed, because only the same shape drawn
        // again cancels the piece on the screen.
        m_work->Draw(m_dc);
        if (auto* piece = dynamic_cast<CZorvDbSpline*>(m_work); piece && m_CtrlPoints.size() > 2) {
            // Dropping vertex 3, the end at the cursor, leaves vertex 2 as the last one, the same
            // vertex from which CheckCreateOption starts the next piece.
            piece->RemovePolyVertexAt(3);
            m_work->Draw(m_dc);
        }
    }
    return CommitWorkCopy(&record);
}

CZorvDbEntityTracker* CZorvSplineTracker::Make(CWnd* wnd, CZorvDbEntity* entity, ZorvDb::TransFormOption option,
                                               bool create)
{
    return new CZorvSplineTracker(wnd, entity, option, create);
}
