// The entity loop of CZorvDbEntityTracker and the commit the curve trackers share.
#include "zorvdb/dbtracker/zorvdbentitytracker.h"
#include "zorvdb/dbtracker/zorvmodalloop.h"

#include "mfcwnd/dc.h"
#include "mfcwnd/wnd.h"
#include "zorvdb/dbobject/dbentity/zorvdbentity.h"
#include "zorvdb/dbtracker/zorvtrackertransforms.h"
#include "zorvdb/dbtracker/zorvtrackerwindow.h"
#include "zorvdb/zorvdbdatabase.h"
#include "zorvdb/zorvdbhelpers.h"
#include "zorvdb/zorvdbundoedit.h"

namespace {

using ZorvTrackerWindow::MousePoint;
using ZorvTrackerWindow::ClientOf;

} // namespace

// By default a drag is measured from where the button went down. An override can move the origin,
// for example to a centre, while the current point stays at the press.
CPoint CZorvDbEntityTracker::GripDragStart(int, CPoint pressed) { return pressed; }

bool CZorvDbEntityTracker::RubberAtStart(int grip) const
{
    return m_transOption != ZorvDb::kTransNone || grip >= 0 || m_rubberAlways;
}

double CZorvDbEntityTracker::ScaleReference() const
{
    // Without a database a reference of 100 stands in, so that a scale factor can still be
    // computed.
    return m_database ? m_database->settings().scaleReference : 100.0;
}

// Brings the rubber and the work copy to a new cursor position. Both are XOR images, so each is
// drawn once in its old shape to vanish and once in its new one. With no work copy only the points
// and the rubber change.
void CZorvDbEntityTracker::FollowCursor(CPoint cursor, int grip)
{
    m_cursor = cursor;
    // Drawing again at the same place would only flicker; m_prevEnd has to hold the last position
    // for this test to work.
    if (cursor == m_prevEnd) return;
    if (m_rubberShown) {
        DrawRubber();
        m_current = cursor;
        m_prevEnd = m_current;
        DrawRubber();
    } else {
        m_current = cursor;
    }
    if (!m_work || !m_entity) return;
    // The erase needs the copy's old shape, so it comes before the reset. The copy is then rebuilt
    // from the untouched entity, which keeps steps from adding up: a move from 0 seen at 10 and
    // then at 15 shifts it by 15, not 25.
    EraseWorkImage();
    *m_work = *m_entity;
    if (m_create) CheckCreateOption(m_work, cursor);
    else if (m_transOption != ZorvDb::kTransNone) TransFormEntity(m_work);
    else UpdateEntity(m_work, grip);
    if (m_dc) m_work->Draw(m_dc);
}

// Valid only while the image is on screen; drawn once too often, it would make the copy appear
// instead of vanish.
void CZorvDbEntityTracker::EraseWorkImage()
{
    if (m_dc && m_work) m_work->Draw(m_dc);
}

int CZorvDbEntityTracker::EntityTrackHandle(CWnd* wnd, CPoint point, int grip)
{
    return EntityTrackHandle(wnd, point, grip, LoopStyle());
}

CZorvDbEntityTracker::LoopStyle CZorvDbEntityTracker::TypedPointKeepsWorkStyle()
{
    LoopStyle style;
    style.typedPointRemovesWork = false;
    return style;
}

// Tracks one drag or pick to its end. Mouse moves reshape the work copy through FollowCursor, and
// a finishing click, or a typed value the style accepts as a pick, calls ControlEnd to commit it.
// The result is 1 after a commit by click or typed pick, 0 when nothing could start, on cancel or
// when the message loop ends, and -1 when the capture is lost; keywords and other typed input
// return their own codes. What differs between trackers comes in through the style.
int CZorvDbEntityTracker::EntityTrackHandle(CWnd* wnd, CPoint point, int grip, const LoopStyle& style)
{
    // With no creation, no grip and no transform there is nothing to track.
    if (!m_create && grip < 0 && m_transOption == ZorvDb::kTransNone) return 0;
    const CRect client = ClientOf(wnd);
    SetValidRect(client);
    if (client.IsRectEmpty() || !IsValidPos(point)) return 0;
    HWND hwnd = wnd->m_hWnd;

    // Everything the loop takes is given back however it ends.
    struct Scope {
        CZorvDbEntityTracker& t;
        HWND hwnd;
        // The destructor runs after the return value is set. It frees the work copy without
        // drawing, so the images must already be off the screen by then.
        ~Scope()
        {
            delete t.m_work;
            t.m_work = nullptr;
            if (::GetCapture() == hwnd) ::ReleaseCapture();
            t.EndLoopDrawing();
            t.ClearOneShotSnaps();
            if (t.m_handler) t.m_handler->EndExternalLoop();
        }
    } scope{*this, hwnd};
    if (m_handler) m_handler->BeginExternalLoop();

    if (grip >= 0) {
        // The current point is where the button went down, wherever the drag starts.
        CPoint pressed = point;
        if (m_dc && m_dc->m_hDC) m_dc->DPtoLP(&pressed);
        m_start = GripDragStart(grip, pressed);
        m_current = pressed;
    } else {
        // Without a grip the drag continues from the m_start set before the call, and the point
        // passed in serves only for the range check.
        m_current = m_start;
    }
    if (style.cursorAtCurrent) m_cursor = m_current;
    if (style.startUnsnapped) m_snapped = false;
    // A grip drag began with the button down and ends on its release; a pick or transform began
    // with it up and ends on the next press.
    m_finishMsg = grip >= 0 ? WM_LBUTTONUP : WM_LBUTTONDOWN;
    ::SetCapture(hwnd);
    BeginLoopDrawing();
    m_rubberShown = RubberAtStart(grip);
    m_prevEnd = m_current;
    if (m_rubberShown) DrawRubber();
    delete m_work;
    m_work = m_entity ? CopyEntity(m_entity) : nullptr;
    if (m_work && m_dc) m_work->Draw(m_dc);
    // Whether the work copy's XOR image is on screen, and whether the loop committed it.
    bool workShown = m_work != nullptr;
    bool committed = false;
    m_done = false;
    int result = 1;
    m_typed.clear();
    m_handled = false;
    m_arrowUsed = false;
    MSG msg{};
    CZorvModalLoop loop(hwnd);
    while (!m_done) {
        if (!loop.Next(msg)) {
            result = 0;
            break;
        }
        m_handled = false;
        // Cleared for each message, so that Ctrl counts only for the click that finishes the loop.
        m_bCtrlDown = false;
        // Without the capture the finishing button message could go to another window and the loop
        // would wait for it.
        if (::GetCapture() != hwnd) {
            result = -1;
            break;
        }
        switch (msg.message) {
        case WM_CHAR:
            if (CharHandle(msg)) {
                result = Return_Struct::kKeyword;
                workShown = false;
            }
            break;
        case WM_KEYDOWN: {
            // The codes from VK_LEFT to VK_DOWN are consecutive: left, up, right, down.
            if (msg.wParam >= VK_LEFT && msg.wParam <= VK_DOWN) {
                MoveKeyHandle(wnd, msg);
                break;
            }
            // Both flags are read beforehand, because the key handler may change them while it
            // deals with the key.
            const bool rubberBefore = m_rubberShown;
            const bool arrowPlaced = m_arrowUsed;
            result = KeyDownHandle(msg, grip);
            if (result == 0 && rubberBefore) workShown = false;
            if (result == Return_Struct::kNone) {
                // After the arrow keys the key handler committed where they left the cursor.
                if (style.typedPointsArePicks) result = arrowPlaced ? 1 : Return_Struct::kNone;
                else result = BareEnterResult();
            }
            if (result == 1 && m_done) committed = true;
            const bool pick = style.typedPointsArePicks &&
                              (result == Return_Struct::kPoint || (result == Return_Struct::kReal && style.typedNumbersArePicks));
            if (pick) {
                CPoint q;
                if (result == Return_Struct::kPoint) {
                    const auto& xy = m_result.value.point;
                    q = CPoint(ZorvDbToLong(xy.x * _dDispScale), ZorvDbToLong(xy.y * _dDispScale));
                } else {
                    // A bare number is taken as a distance along positive x from the start: with a
                    // start of (500, 200) and a scale of 100, typing 2.5 gives (750, 200).
                    q = CPoint(m_start.x + ZorvDbToLong(m_result.value.real * _dDispScale), m_start.y);
                }
                // A typed value is exact: no grid rounding.
                m_snapped = true;
                if (!m_create && style.pickAlwaysMovesCurrent) {
                    // The work copy follows the typed point as it follows the mouse, so that what
                    // is committed and what is recorded for undo agree.
                    FollowCursor(q, grip);
                } else {
                    m_cursor = q;
                    if (m_create) m_current = q;
                }
                if (m_create && m_work && m_entity) {
                    // The same cycle as in FollowCursor: erase the old shape, reset from the
                    // entity, shape to the typed point, draw. ControlEnd then finds the copy at
                    // the exact value.
                    if (m_dc) m_work->Draw(m_dc);
                    *m_work = *m_entity;
                    CPoint shaped = q;
                    CheckCreateOption(m_work, shaped);
                    if (m_dc) m_work->Draw(m_dc);
                }
                ControlEnd(grip);
                committed = true;
                result = 1;
            } else if (result == Return_Struct::kPoint && workShown) {
                if (style.typedPointRemovesWork && m_work && m_dc) m_work->Draw(m_dc);
                // Cleared even when the style leaves the image alone, so that the exit path does
                // not draw it once more.
                workShown = false;
            }
            break;
        }
        case WM_KEYUP:
            MoveKeyHandle(wnd, msg);
            break;
        case WM_MOUSEMOVE:
        case WM_LBUTTONDOWN:
        case WM_LBUTTONUP:
        case WM_RBUTTONDOWN: {
            const bool right = msg.message == WM_RBUTTONDOWN;
            if (right && style.rightButton == LoopStyle::RightButton::kCancels) {
                result = 0;
                // Nothing is committed, so the cleanup after the loop removes the images;
                // m_handled stays false and the click is still dispatched.
                m_done = true;
                break;
            }
            if (right && style.rightButton == LoopStyle::RightButton::kCommitsInPlace) {
                // The right click is the loop's own: it commits and finishes.
                ControlEnd(grip);
                committed = true;
                result = Return_Struct::kNone;
                m_handled = true;
                m_done = true;
                break;
            }
            // The button message that does not finish this kind of drag is passed over, such as
            // the release after the press that started a pick.
            if (!right && msg.message != WM_MOUSEMOVE && msg.message != m_finishMsg) break;
            // FollowCursor updates m_prevEnd only while the rubber is shown, so it is brought up
            // to date here for the test against the last position.
            m_prevEnd = m_current;
            CPoint cursor = MousePoint(msg.lParam);
            // Outside the client area even the finishing button does not end the loop.
            if (!client.PtInRect(cursor)) break;
            if (style.mouseForgetsArrowKeys) m_arrowUsed = false;
            m_handled = true;
            if (m_dc && m_dc->m_hDC) m_dc->DPtoLP(&cursor);
            wnd->SendMessage(ZORV_WM_TRACK_MOUSE, reinterpret_cast<WPARAM>(&m_start), reinterpret_cast<LPARAM>(&cursor));
            m_rawCursor = CZorvGePoint2d(cursor.x / _dDispScale, cursor.y / _dDispScale);
            // Snapping comes before FollowCursor, so the image, the committed shape and the undo
            // values all use the snapped point.
            m_snapped = m_handler && m_handler->CheckSnapPoint(m_pickPoint, m_rawCursor, m_snapPoint);
            if (m_snapped)
                cursor = CPoint(ZorvDbToLong(m_snapPoint.x * _dDispScale), ZorvDbToLong(m_snapPoint.y * _dDispScale));
            FollowCursor(cursor, grip);
            if (right) {
                ControlEnd(grip);
                committed = true;
                result = Return_Struct::kNone;
                m_done = true;
            } else if (msg.message == m_finishMsg) {
                // Read just before the commit, because ControlEnd of a tracker may depend on it.
                m_bCtrlDown = (::GetKeyState(VK_CONTROL) & 0x8000) != 0;
                if (m_handler) m_handler->SetModifierKey(CZorvCommandHandler::ModifierFromKeyState());
                ControlEnd(grip);
                committed = true;
                result = 1;
                m_done = true;
            }
            break;
        }
        default: break;
        }
        if (!m_handled) ::DispatchMessageW(&msg);
    }
    // A loop that did not commit takes its XOR images away before it ends.
    if (!committed) {
        EraseRubber();
        if (workShown) EraseWorkImage();
    }
    if (m_handler) m_handler->CheckBlipDraw(m_pickPoint);
    return result;
}

// Describes the running transform in drawing units. Rotation and mirror keep the base point and
// the drag vector, not an angle; scale keeps the factor for both axes. Without a transform the
// record stays as it was.
void CZorvDbEntityTracker::FillTransformRecord(tagUndoEditEntity& r) const
{
    const ZorvXY d((m_current.x - m_start.x) / _dDispScale, (m_current.y - m_start.y) / _dDispScale);
    const CZorvGePoint2d s = ZorvTrackerTransforms::World(m_start);
    switch (m_transOption) {
    case ZorvDb::kTransMove: r.nEditKind = ZorvDbUndo::kMove; r.xyValue = d; break;
    case ZorvDb::kTransRotate: r.nEditKind = ZorvDbUndo::kRotate; r.xyValue = d; r.ptBase = s; break;
    case ZorvDb::kTransMirror: r.nEditKind = ZorvDbUndo::kMirror; r.xyValue = d; r.ptBase = s; break;
    case ZorvDb::kTransScale: {
        const double f = ZorvTrackerTransforms::ScaleFactor(m_start, m_current, ScaleReference());
        r.nEditKind = ZorvDbUndo::kScale;
        r.xyValue = ZorvXY(f, f);
        r.ptBase = s;
        break;
    }
    default: break;
    }
}

// Writes the work copy back to the entity and returns true in every case, even when nothing was
// written. A null record commits without an undo step, and so does creation.
bool CZorvDbEntityTracker::CommitWorkCopy(tagUndoEditEntity* record)
{
    if (m_handler) m_handler->CheckBlipDraw(m_pickPoint);
    CheckSnap();
    EraseRubber();
    if (m_work && m_entity) {
        // A scale to nothing cannot be taken back: it changes nothing and records nothing.
        const bool degenerate = !m_create && m_transOption == ZorvDb::kTransScale &&
                                !(ZorvTrackerTransforms::ScaleFactor(m_start, m_current, ScaleReference()) > 1e-9);
        if (!degenerate) {
            if (!m_create && record) {
                record->bContinue = false;
                record->idEntity = m_entity->objectId();
                // Recorded before the entity is overwritten, while it still has its old state.
                ZorvDbAddUndo(*record);
            }
            if (m_gripsShown) {
                if (m_dc) m_work->Draw(m_dc);
                // The boxes are removed at the old grips before the assignment and drawn at the
                // new ones after it. With no grips shown, the work image is not erased here and is
                // left to the caller.
                UnDrawGripBox();
                *m_entity = *m_work;
                DrawGripBox(false);
            } else {
                *m_entity = *m_work;
            }
        } else if (m_dc) {
            m_work->Draw(m_dc);
        }
    }
    // Later input starts from the cursor position, which is stored even when a scale was refused.
    if (m_database) m_database->setLastPoint(CZorvGePoint2d(m_cursor.x / _dDispScale, m_cursor.y / _dDispScale));
    return true;
}
