/*
 * Runs a private mouse loop that zooms or pans the current view. Track enters TrackHandle, which
 * captures the mouse, switches the device context to XOR and follows the cursor until a click, a
 * key, the middle button or the loss of the capture ends it. In window and pan mode a rubber shape
 * follows the cursor and the click applies ChangeDisplay; in real-time mode ChangeDisplay already
 * runs on mouse moves. The rubber is erased by drawing it again, so m_start and m_current must
 * stay unchanged between the two drawings.
 */
#include "zorvdb/dbtracker/zorvdbdisplaytracker.h"
#include "zorvdb/dbtracker/zorvmodalloop.h"

#include "mfcwnd/dc.h"
#include "mfcwnd/wnd.h"
#include "win/winuser.h"
#include "zorvdb/dbcommand/zorvcommandhandler.h"
#include "zorvdb/dbobject/zorvdbdisplaytable.h"
#include "zorvdb/dbobject/zorvdbdisplaytablerecord.h"
#include "zorvdb/dbtracker/zorvtrackerwindow.h"
#include "zorvdb/zorvdbdatabase.h"
#include "zorvdb/zorvdbhelpers.h"

#include <cstdlib>

namespace {
using ZorvTrackerWindow::ClientOf;
} // namespace

// A pen of width 0 is one pixel wide whatever the mapping, so the rubber stays thin at every zoom.
CZorvDbDisplayTrecker::CZorvDbDisplayTrecker(CWnd* wnd, CZorvDbDatabase* db, wchar_t mode)
    : m_window(wnd), m_dc(db ? db->viewDC() : nullptr), m_database(db), m_pen(PS_SOLID, 0, 0x0000FFFF), m_mode(mode)
{
}

void CZorvDbDisplayTrecker::SetStartPoint(CPoint device)
{
    CZorvDbDisplayTableRecord* d = m_database ? m_database->displayTable()->getCurrentRecord() : nullptr;
    if (!d) return;
    const CZorvGePoint2d w = d->GetLogicalPoint(device);
    m_start = CPoint(ZorvDbToLong(w.x * _dDispScale), ZorvDbToLong(w.y * _dDispScale));
    // One unit off the start, so that a zoom window has some size even before the mouse first
    // moves.
    m_current = CPoint(m_start.x + 1, m_start.y + 1);
}

void CZorvDbDisplayTrecker::SetValidRect(const CRect& rect)
{
    m_validRect = rect;
    m_validRect.NormalizeRect();
}

bool CZorvDbDisplayTrecker::IsValidPos(const CPoint& point) const
{
    // An empty rectangle means no limit. Otherwise the right and bottom edges lie outside: in an
    // area 800 wide, x = 799 is accepted and x = 800 is not.
    return m_validRect.IsRectEmpty() || m_validRect.PtInRect(point);
}

void CZorvDbDisplayTrecker::DrawRect(CPoint a, CPoint b)
{
    if (!m_dc || !m_dc->m_hDC) return;
    // LineTo leaves out its end point, so a corner is not plotted by both sides that meet there;
    // in XOR a second plot would blank it.
    m_dc->MoveTo(a.x, a.y);
    m_dc->LineTo(b.x, a.y);
    m_dc->LineTo(b.x, b.y);
    m_dc->LineTo(a.x, b.y);
    m_dc->LineTo(a.x, a.y);
}

void CZorvDbDisplayTrecker::DrawRubber()
{
    if (!m_dc || !m_dc->m_hDC) return;
    CPen* old = m_dc->SelectObject(&m_pen);
    if (m_mode == L'W') {
        DrawRect(m_start, m_current);
    } else {
        m_dc->MoveTo(m_start.x, m_start.y);
        m_dc->LineTo(m_current.x, m_current.y);
    }
    m_dc->SelectObject(old);
}

void CZorvDbDisplayTrecker::EraseRubber()
{
    if (!m_rubberShown) return;
    DrawRubber();
    m_rubberShown = false;
}

bool CZorvDbDisplayTrecker::Track(CWnd* wnd, CPoint device) { return TrackHandle(wnd, device); }

bool CZorvDbDisplayTrecker::TrackHandle(CWnd* wnd, CPoint device)
{
    m_dc = m_database ? m_database->viewDC() : nullptr;
    const CRect client = ClientOf(wnd);
    SetValidRect(client);
    if (client.IsRectEmpty() || !IsValidPos(device)) return false;
    HWND hwnd = wnd->m_hWnd;
    m_window = wnd;
    CZorvCommandHandler* handler = m_database ? dynamic_cast<CZorvCommandHandler*>(m_database->commandHandler()) : nullptr;

    struct Scope {
        CZorvDbDisplayTrecker& t;
        HWND hwnd;
        CZorvCommandHandler* handler;
        int oldRop = 0;
        // Runs on each return after this point. The capture is released only while this window
        // still holds it, so another window's capture is left alone.
        ~Scope()
        {
            if (::GetCapture() == hwnd) ::ReleaseCapture();
            if (t.m_dc && t.m_dc->m_hDC) t.m_dc->SetROP2(oldRop);
            if (handler) handler->EndExternalLoop();
        }
    } scope{*this, hwnd, handler};
    if (handler) handler->BeginExternalLoop();

    ::SetCapture(hwnd);
    if (m_dc && m_dc->m_hDC) scope.oldRop = m_dc->SetROP2(R2_XORPEN);
    SetStartPoint(device);
    m_anchor = device;
    if (m_dc && m_dc->m_hDC) m_dc->DPtoLP(&m_anchor);
    bool changed = false;
    bool done = false;
    MSG msg{};
    CZorvModalLoop loop(hwnd);
    while (!done) {
        if (!loop.Next(msg)) {
            EraseRubber();
            break;
        }
        // Another window has taken the mouse, so the closing click might never arrive here; the
        // loop ends without applying the view.
        if (::GetCapture() != hwnd) {
            EraseRubber();
            break;
        }
        switch (msg.message) {
        case WM_MBUTTONUP:
            done = true;
            break;
        case WM_LBUTTONDOWN:
            EraseRubber();
            // The view change may draw, and it must do so with plain pens, not in the loop's XOR
            // mode.
            if (m_dc && m_dc->m_hDC) m_dc->SetROP2(R2_COPYPEN);
            changed = ChangeDisplay();
            done = true;
            break;
        case WM_KEYDOWN:
            if (msg.wParam == VK_ESCAPE || msg.wParam == 3 || msg.wParam == VK_RETURN || msg.wParam == VK_SPACE) {
                EraseRubber();
                done = true;
            }
            break;
        case WM_MOUSEMOVE: {
            // With the capture held, the cursor can be left of the window. LOWORD is unsigned and
            // turns x = -5 into 65531, which the rectangle test then rejects.
            CPoint cursor(LOWORD(msg.lParam), HIWORD(msg.lParam));
            if (!m_validRect.PtInRect(cursor)) break;
            if (m_dc && m_dc->m_hDC) m_dc->DPtoLP(&cursor);
            m_cursor = cursor;
            if (m_mode == L'W' || m_mode == L'P') {
                // Sent and not posted, because the message carries the address of a local variable
                // that must live until the receiver returns.
                wnd->SendMessage(ZORV_WM_TRACK_MOUSE, reinterpret_cast<WPARAM>(&m_start), reinterpret_cast<LPARAM>(&cursor));
                // The rubber is erased before m_current changes, since erasing repeats the old
                // shape.
                EraseRubber();
                m_current = cursor;
                DrawRubber();
                m_rubberShown = true;
            } else if (m_mode == L'R') {
                if (std::abs(m_cursor.x - m_anchor.x) >= 1 || std::abs(m_cursor.y - m_anchor.y) >= 1) {
                    const int rop = m_dc && m_dc->m_hDC ? m_dc->SetROP2(R2_COPYPEN) : 0;
                    ChangeDisplay();
                    if (m_dc && m_dc->m_hDC) m_dc->SetROP2(rop);
                }
            }
            break;
        }
        default:
            // Nothing is dispatched; a paint request is answered by the repaint after the loop.
            if (msg.message == WM_PAINT) ::ValidateRect(msg.hwnd, nullptr);
            break;
        }
    }
    return changed;
}

bool CZorvDbDisplayTrecker::ChangeDisplay()
{
    CZorvDbDisplayTableRecord* d = m_database ? m_database->displayTable()->getCurrentRecord() : nullptr;
    if (!d) return true;
    if (m_mode == L'P') {
        // The vector runs from the cursor back to the start: a drag from (100, 100) to (130, 90)
        // passes (-30, 10).
        d->PanWindow(m_dc, m_start.x - m_current.x, m_start.y - m_current.y);
    } else if (m_mode == L'R') {
        d->RealPanWindow(m_dc, m_anchor.x - m_cursor.x, m_anchor.y - m_cursor.y);
    } else if (m_mode == L'W') {
        CRect r(m_start, m_current);
        // The window may be dragged in any direction, so the corners are put in order before the
        // zoom.
        r.NormalizeRect();
        d->ZoomWindow(m_dc, r);
    }
    return true;
}
