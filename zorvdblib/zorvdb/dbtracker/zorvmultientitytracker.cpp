/*
 * Drags a set of entities through one transform with a live preview. TrackHandle makes a copy per
 * source and runs a message loop; a mouse move becomes a small step that TransForm applies to the
 * copies before RepaintPreview draws them. The finishing click throws the accumulated steps away,
 * resets the copies from the sources and applies the whole transform once, then ControlEnd
 * commits. The steps share m_prevDisp, m_newDisp, m_total and m_factor, which must be set before
 * StepAll runs. m_sources, m_copies and m_owned are parallel: one index means one entity.
 */
#include "zorvdb/dbtracker/zorvmultientitytracker.h"
#include "zorvdb/dbtracker/zorvmodalloop.h"

#include "mfcwnd/dc.h"
#include "mfcwnd/wnd.h"
#include "zorvdb/dbobject/dbentity/zorvdbentity.h"
#include "zorvdb/dbtracker/zorvtrackertransforms.h"
#include "zorvdb/dbtracker/zorvtrackerwindow.h"
#include "zorvdb/zorvbuffdc.h"
#include "zorvdb/zorvdbdatabase.h"
#include "zorvdb/zorvdbhelpers.h"
#include "zorvdb/zorvdbundoedit.h"
#include "zorvge/geentity2d/zorvgeline2d.h"
#include "zorvge/gemath/zorvgevector2d.h"

#include <cmath>

namespace T = ZorvTrackerTransforms;

namespace {

using ZorvTrackerWindow::MousePoint;
using ZorvTrackerWindow::ClientOf;

// Scale factors up to this size count as zero. The limit guards the division by m_total during the
// drag and keeps a collapse to a point out of the commit.
constexpr double kTinyFactor = 1e-9;

} // namespace

CZorvMultiEntityTracker::CZorvMultiEntityTracker(CWnd* wnd) : CZorvDbEntityTracker(wnd) { m_type = kMulti; }

CZorvMultiEntityTracker::CZorvMultiEntityTracker(CWnd* wnd, std::vector<CZorvDbObjectId>* ids,
                                                 ZorvDb::TransFormOption option)
    : CZorvDbEntityTracker(wnd)
{
    m_type = kMulti;
    m_multi = true;
    m_transOption = option;
    SetMultiEntity(ids);
    // The handler is looked up after SetMultiEntity because m_database is set there, from the
    // entities themselves.
    if (m_database) m_handler = dynamic_cast<CZorvCommandHandler*>(m_database->commandHandler());
}

CZorvMultiEntityTracker::~CZorvMultiEntityTracker() { ClearCopyedArray(); }

// The sources are borrowed from the drawing, not owned. Ids that do not lead to an entity are
// skipped, and the database and its view DC are taken from the first id. A null or empty list
// clears the sources and leaves the database and DC as they were.
void CZorvMultiEntityTracker::SetMultiEntity(std::vector<CZorvDbObjectId>* ids)
{
    m_sources.clear();
    if (!ids || ids->empty()) return;
    auto* first = dynamic_cast<CZorvDbEntity*>(ids->front().getPObject());
    m_database = first ? first->database() : nullptr;
    for (const CZorvDbObjectId& id : *ids)
        if (auto* e = dynamic_cast<CZorvDbEntity*>(id.getPObject())) m_sources.push_back(e);
    m_dc = m_database ? m_database->viewDC() : nullptr;
}

// Deletes the copies whose slot is still marked as owned; the others belong to the drawing. Both
// vectors are emptied together so that their indexes stay in step.
void CZorvMultiEntityTracker::ClearCopyedArray()
{
    for (std::size_t i = 0; i < m_copies.size(); ++i)
        if (i < m_owned.size() && m_owned[i]) delete m_copies[i];
    m_copies.clear();
    m_owned.clear();
}

void CZorvMultiEntityTracker::SetCurrentToOrigin()
{
    // The copies the drawing owns become the sources; copies still the tracker's are dropped.
    m_sources.clear();
    for (std::size_t i = 0; i < m_copies.size(); ++i)
        if (m_copies[i] && !m_owned[i]) m_sources.push_back(m_copies[i]);
    // The pointers just taken over have a false m_owned, so this call does not delete them.
    ClearCopyedArray();
}

// Assigns into the existing copies, so the pointers and ownership marks stay valid while the
// geometry returns to that of the sources.
void CZorvMultiEntityTracker::CopyOriginToCurrent()
{
    for (std::size_t i = 0; i < m_copies.size() && i < m_sources.size(); ++i)
        if (m_copies[i] && m_sources[i]) *m_copies[i] = *m_sources[i];
}

void CZorvMultiEntityTracker::DrawCurrent()
{
    if (!m_dc) return;
    for (CZorvDbEntity* c : m_copies)
        if (c) c->Draw(m_dc);
}

void CZorvMultiEntityTracker::UndrawOrigin()
{
    if (!m_dc || !m_dc->m_hDC) return;
    // This mode keeps the screen bits that are not in the pen: pure red redrawn with a pure red
    // pen becomes black.
    const int old = m_dc->SetROP2(R2_MASKNOTPEN);
    for (CZorvDbEntity* e : m_sources)
        if (e) e->Draw(m_dc);
    m_dc->SetROP2(old);
}

// Moves by the change since the previous step: going from displacement (2, 0) to (3, 1) shifts the
// copy by (1, 1).
void CZorvMultiEntityTracker::MoveEntity(CZorvDbEntity* work)
{
    work->TranslateBy(CZorvGeVector2d(m_newDisp.x - m_prevDisp.x, m_newDisp.y - m_prevDisp.y));
}

// Turns by the difference between the directions of the two displacements, seen from the start
// point. From (1, 0) to (0, 1) this is a quarter turn.
void CZorvMultiEntityTracker::RotateEntity(CZorvDbEntity* work)
{
    const double a = CZorvGeVector2d(m_newDisp).angle() - CZorvGeVector2d(m_prevDisp).angle();
    work->RotateBy(a, T::World(m_start));
}

void CZorvMultiEntityTracker::MirrorEntity(CZorvDbEntity* work)
{
    // Here m_total is a flag, not a scale: 1.0 means the copies are not mirrored yet, 1.1 that
    // they are. The exact comparison works because TransForm stores this same literal.
    if (m_total == 1.1) {
        MirrorRotateEntity(work);
        return;
    }
    work->Mirror(CZorvGeLine2d(T::World(m_start), T::World(m_current)));
}

// Two mirrorings in lines through one point equal a rotation by twice the angle between the lines.
// So when the mirror line swings from 0 to 10 degrees, an already mirrored copy is turned by 20
// degrees instead of being mirrored again.
void CZorvMultiEntityTracker::MirrorRotateEntity(CZorvDbEntity* work)
{
    const double a = CZorvGeVector2d(m_newDisp).angle() - CZorvGeVector2d(m_prevDisp).angle();
    work->RotateBy(2.0 * a, T::World(m_start));
}

void CZorvMultiEntityTracker::ScaleEntity(CZorvDbEntity* work) { work->ScaleBy(m_factor, T::World(m_start)); }

double CZorvMultiEntityTracker::TargetFactor() const
{
    return T::ScaleFactor(m_start, m_current, ScaleReference());
}

void CZorvMultiEntityTracker::StepAll()
{
    for (CZorvDbEntity* c : m_copies)
        if (c) {
            TransFormEntity(c);
            c->setGripPoints();
        }
}

void CZorvMultiEntityTracker::TransForm()
{
    bool step = true;
    if (m_transOption == ZorvDb::kTransScale) {
        const double target = TargetFactor();
        // No step toward nothing: the product of the steps stays the drag length over the
        // reference wherever the cursor can be undone from.
        if (target > kTinyFactor && m_total > kTinyFactor) {
            // The copies already carry m_total, so the step makes up just the rest: from 2.0 to a
            // target of 3.0 the factor is 1.5.
            m_factor = target / m_total;
            m_total = target;
        } else {
            step = false;
        }
    }
    if (step) StepAll();
    // Set after StepAll, so that the first step mirrors the copies and the later ones rotate them.
    if (m_transOption == ZorvDb::kTransMirror) m_total = 1.1;
    m_previewShown = true;
    RepaintPreview();
}

void CZorvMultiEntityTracker::RepaintPreview()
{
    if (!m_previewShown || !m_dc || !m_dc->m_hDC || !m_window) return;
    CZorvBuffDC buffer(*m_dc, m_window);
    CDC& bdc = buffer.GetDC();
    bdc.SetBkColor(m_dc->GetBkColor());
    // The copies go over the picture of the drawing, so that they show on any background (ORing
    // them onto the view would turn a light background into one white sheet).
    CZorvBuffDC* back = m_database ? m_database->buffDC() : nullptr;
    if (back && back->IsValid() && buffer.IsValid()) back->ZorvBitBlt(&bdc, SRCCOPY);
    else buffer.ClearRect();
    {
        CPen pen(PS_SOLID, m_penWidth, m_rubberColor);
        CPen* old = bdc.SelectObject(&pen);
        bdc.MoveTo(m_start.x, m_start.y);
        bdc.LineTo(m_current.x, m_current.y);
        // The old pen goes back before the local one is destroyed, since GDI must not lose a pen
        // that is still selected.
        bdc.SelectObject(old);
    }
    for (CZorvDbEntity* c : m_copies)
        if (c) c->Draw(&bdc);
    // The view receives the finished picture in one blit, so the stages of drawing are not seen on
    // screen.
    buffer.ZorvBitBlt(m_dc, SRCCOPY);
}

int CZorvMultiEntityTracker::TrackHandle(CWnd* wnd, CPoint point, int)
{
    if (m_transOption == ZorvDb::kTransNone) return 0;
    const CRect client = ClientOf(wnd);
    SetValidRect(client);
    if (client.IsRectEmpty() || !IsValidPos(point)) return 0;
    HWND hwnd = wnd->m_hWnd;
    m_window = wnd;

    // Its destructor cleans up on every way out of the function from here on. The capture is
    // released just when this window still has it, so that another window's capture is left alone.
    struct Scope {
        CZorvMultiEntityTracker& t;
        HWND hwnd;
        ~Scope()
        {
            t.m_previewShown = false;
            if (::GetCapture() == hwnd) ::ReleaseCapture();
            t.ClearOneShotSnaps();
            if (t.m_handler) t.m_handler->EndExternalLoop();
        }
    } scope{*this, hwnd};
    if (m_handler) m_handler->BeginExternalLoop();

    // One unit to the right of the start gives the first step a previous direction of angle 0.
    // With both points equal, a rotation would have no direction to measure from.
    m_current = CPoint(m_start.x + 1, m_start.y);
    m_finishMsg = WM_LBUTTONDOWN;
    m_previewShown = false;
    ::SetCapture(hwnd);
    ClearCopyedArray();
    // A null source still gets a slot, which keeps the indexes of the copies and the sources
    // equal.
    for (CZorvDbEntity* s : m_sources) {
        m_copies.push_back(s ? s->CopyEntity(true) : nullptr);
        m_owned.push_back(true);
    }
    m_done = false;
    int result = 1;
    m_typed.clear();
    m_total = 1.0;
    m_arrowUsed = false;
    // Matches the one-unit offset of m_current at a scale of 100, again with angle 0.
    m_prevDisp = ZorvXY(0.01, 0.0);
    int grip = 0;
    MSG msg{};
    CZorvModalLoop loop(hwnd);
    while (!m_done) {
        if (!loop.Next(msg)) {
            result = 0;
            break;
        }
        m_handled = false;
        // When another window has taken the capture, the drag ends without a commit and answers
        // -1.
        if (::GetCapture() != hwnd) {
            result = -1;
            break;
        }
        switch (msg.message) {
        case WM_CHAR:
            CharHandle(msg);
            break;
        case WM_KEYDOWN:
            // The virtual key codes for left, up, right and down are consecutive, so this range
            // covers the four arrows.
            if (msg.wParam >= VK_LEFT && msg.wParam <= VK_DOWN) {
                MoveKeyHandle(wnd, msg);
                break;
            }
            result = KeyDownHandle(msg, grip);
            if (result == Return_Struct::kNone) result = m_arrowUsed ? 1 : 0;
            break;
        case WM_KEYUP:
            MoveKeyHandle(wnd, msg);
            break;
        case WM_MOUSEMOVE:
        case WM_LBUTTONDOWN: {
            const CPoint previous = m_current;
            // The old displacement must be stored before m_current changes, because the step is
            // the difference between the two.
            m_prevDisp = ZorvXY((previous.x - m_start.x) / _dDispScale, (previous.y - m_start.y) / _dDispScale);
            CPoint cursor = MousePoint(msg.lParam);
            // The test comes before DPtoLP, while the cursor is still in device pixels like the
            // client rectangle. A point outside leaves m_handled false, so the message is still
            // dispatched.
            if (!client.PtInRect(cursor)) break;
            m_arrowUsed = false;
            m_handled = true;
            if (m_dc && m_dc->m_hDC) m_dc->DPtoLP(&cursor);
            m_rawCursor = T::World(cursor);
            // SendMessage returns after the receiver is done, so the addresses of m_start and the
            // local cursor stay valid for it, and it can change the cursor in place.
            wnd->SendMessage(ZORV_WM_TRACK_MOUSE, reinterpret_cast<WPARAM>(&m_start), reinterpret_cast<LPARAM>(&cursor));
            // A snap replaces the cursor position by the snap point in logical units: a world x of
            // 12.5 becomes 1250 at a scale of 100.
            m_snapped = m_handler && m_handler->CheckSnapPoint(m_pickPoint, m_rawCursor, m_snapPoint);
            if (m_snapped)
                cursor = CPoint(ZorvDbToLong(m_snapPoint.x * _dDispScale), ZorvDbToLong(m_snapPoint.y * _dDispScale));
            m_cursor = cursor;
            if (cursor != previous) {
                m_current = cursor;
                m_newDisp = ZorvXY((m_current.x - m_start.x) / _dDispScale, (m_current.y - m_start.y) / _dDispScale);
                TransForm();
            }
            if (msg.message == m_finishMsg) {
                // Fresh copies take the whole transform from S to P at once.
                CopyOriginToCurrent();
                // From a zero displacement the next step equals the whole way from m_start, free
                // of what the preview steps added up.
                m_prevDisp = ZorvXY(0.0, 0.0);
                m_newDisp = ZorvXY((m_current.x - m_start.x) / _dDispScale, (m_current.y - m_start.y) / _dDispScale);
                // The fresh copies need the full factor rather than the last step's. For the other
                // options m_total returns to 1.0, without which a mirror would take the rotating
                // branch.
                if (m_transOption == ZorvDb::kTransScale) m_factor = TargetFactor();
                else m_total = 1.0;
                if (m_transOption != ZorvDb::kTransScale || m_factor > kTinyFactor) StepAll();
                ControlEnd(0);
                m_done = true;
            }
            break;
        }
        case WM_RBUTTONDOWN:
            result = 0;
            m_done = true;
            break;
        default: break;
        }
        // Messages not marked as handled, paint messages among them, still reach their windows
        // while the loop runs.
        if (!m_handled) ::DispatchMessageW(&msg);
    }
    // The preview goes: the view shows the drawing again.
    if (result != 1 && m_window) m_window->Invalidate(TRUE);
    return result;
}

bool CZorvMultiEntityTracker::ControlEnd(int)
{
    if (m_handler) m_handler->CheckBlipDraw(m_pickPoint);
    CheckSnap();
    // Written as a negated comparison so that a factor that is not a number also counts as
    // degenerate.
    const bool degenerate = m_transOption == ZorvDb::kTransScale && !(TargetFactor() > kTinyFactor);
    if (m_keepSources) {
        bool first = true;
        for (std::size_t i = 0; i < m_copies.size(); ++i) {
            CZorvDbEntity* c = m_copies[i];
            if (!c || !m_database) continue;
            // (An insert refused by the drawing is gone.)
            if (ZorvDbAddEntityWithUndo(*m_database, c, !first).isNull()) m_copies[i] = nullptr;
            // The tracker gives up the slot whether the drawing took the copy or refused it, so
            // ClearCopyedArray will not delete it. Clearing first makes the later inserts continue
            // the same undo step.
            m_owned[i] = false;
            first = false;
        }
    } else if (!degenerate) {
        CopyCurrentToOrigin();
    }
    if (m_database) m_database->setLastPoint(T::World(m_cursor));
    if (m_window) m_window->Invalidate(TRUE);
    return true;
}

// Gives every source the state of its copy and records the transform by its parameters: the
// displacement d, the base point s and, for a scale, the factor. For a rotation or a mirror, s and
// d together fix the angle or the line.
void CZorvMultiEntityTracker::CopyCurrentToOrigin()
{
    const CZorvGePoint2d s = T::World(m_start);
    const CZorvGePoint2d c = T::World(m_current);
    const ZorvXY d(c.x - s.x, c.y - s.y);
    bool first = true;
    for (std::size_t i = 0; i < m_sources.size() && i < m_copies.size(); ++i) {
        CZorvDbEntity* src = m_sources[i];
        CZorvDbEntity* copy = m_copies[i];
        if (!src || !copy) continue;
        tagUndoEditEntity record;
        switch (m_transOption) {
        case ZorvDb::kTransMove: record.nEditKind = ZorvDbUndo::kMove; record.xyValue = d; break;
        case ZorvDb::kTransRotate: record.nEditKind = ZorvDbUndo::kRotate; record.xyValue = d; record.ptBase = s; break;
        case ZorvDb::kTransMirror: record.nEditKind = ZorvDbUndo::kMirror; record.xyValue = d; record.ptBase = s; break;
        case ZorvDb::kTransScale: {
            const double f = TargetFactor();
            record.nEditKind = ZorvDbUndo::kScale;
            record.xyValue = ZorvXY(f, f);
            record.ptBase = s;
            break;
        }
        default: break;
        }
        record.idEntity = src->objectId();
        // False for the first entity that is committed and true afterwards, which joins the
        // records into one undo step.
        record.bContinue = !first;
        first = false;
        ZorvDbAddUndo(record);
        *src = *copy;
        // The grip points have to follow the geometry that was just assigned.
        src->setGripPoints();
    }
}

// Repeats the work of the finishing click for a point that did not come from the mouse. It relies
// on the copies that TrackHandle leaves in place when it returns, and does nothing without them.
void CZorvMultiEntityTracker::CommitAt(const CZorvGePoint2d& point)
{
    if (m_copies.empty()) return;
    SetPos(point);
    // ControlEnd stores m_cursor as the drawing's last point, so it must be the typed point too.
    m_cursor = m_current;
    CopyOriginToCurrent();
    m_prevDisp = ZorvXY(0.0, 0.0);
    m_newDisp = ZorvXY((m_current.x - m_start.x) / _dDispScale, (m_current.y - m_start.y) / _dDispScale);
    m_total = 1.0;
    if (m_transOption == ZorvDb::kTransScale) m_factor = TargetFactor();
    if (m_transOption != ZorvDb::kTransScale || m_factor > kTinyFactor) StepAll();
    ControlEnd(0);
}
