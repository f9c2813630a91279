// The loop of CZorvPolylineTracker: the entity loop, with the rubber line shown whenever the
// tracked entity is not a line, typed points and numbers placed through the rubber band, and a
// right click that commits and finishes.
#include "zorvdb/dbtracker/zorvpolylinetracker.h"

#include "mfcwnd/dc.h"
#include "mfcwnd/wnd.h"
#include "zorvdb/dbobject/zorvdbdisplaytablerecord.h"
#include "zorvdb/dbobject/dbentity/zorvdbline.h"
#include "zorvdb/zorvdbdatabase.h"

namespace {

CPoint MousePoint(LPARAM lParam) { return CPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)); }

CRect ClientOf(CWnd* wnd)
{
    RECT r{0, 0, 0, 0};
    if (wnd && wnd->m_hWnd) ::GetClientRect(wnd->m_hWnd, &r);
    return CRect(r);
}

} // namespace

int CZorvPolylineTracker::TrackHandle(CWnd* wnd, CPoint point, int grip)
{
    if (!wnd) return 0;
    if (!m_create && grip < 0 && m_transOption == ZorvDb::kTransNone) return 0;
    const CRect client = ClientOf(wnd);
    SetValidRect(client);
    if (client.IsRectEmpty() || !IsValidPos(point)) return 0;
    HWND hwnd = wnd->m_hWnd;

    struct Scope {
        CZorvPolylineTracker& t;
        HWND hwnd;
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
        CPoint s = point;
        if (m_dc && m_dc->m_hDC) m_dc->DPtoLP(&s);
        m_start = s;
    }
    m_current = m_start;
    m_cursor = m_current;
    m_snapped = false;
    m_finishMsg = grip >= 0 ? WM_LBUTTONUP : WM_LBUTTONDOWN;
    ::SetCapture(hwnd);
    BeginLoopDrawing();
    // A line under construction is its own rubber band; everything else shows the rubber line.
    m_rubberShown = dynamic_cast<CZorvDbLine*>(m_entity) == nullptr;
    if (m_rubberShown) {
        m_prevEnd = m_current;
        DrawRubber();
    }
    delete m_work;
    m_work = m_entity ? CopyEntity(m_entity) : nullptr;
    if (m_work && m_dc) m_work->Draw(m_dc);
    // Whether the work copy's XOR image is on screen and whether the loop committed it.
    bool workShown = m_work != nullptr;
    bool committed = false;
    m_done = false;
    int result = 1;
    m_typed.clear();
    m_handled = false;
    m_arrowUsed = false;
    MSG msg{};
    while (!m_done) {
        if (!::GetMessageW(&msg, nullptr, 0, 0)) {
            ::PostQuitMessage(static_cast<int>(msg.wParam));
            result = 0;
            break;
        }
        m_handled = false;
        if (::GetCapture() != hwnd) {
            result = -1;
            break;
        }
        switch (msg.message) {
        case WM_CHAR:
            if (CharHandle(msg)) {
                result = 3006;
                workShown = false;
            }
            break;
        case WM_KEYDOWN: {
            if (msg.wParam >= VK_LEFT && msg.wParam <= VK_DOWN) {
                MoveKeyHandle(wnd, msg);
                break;
            }
            const bool rubberBefore = m_rubberShown;
            const bool arrowBefore = m_arrowUsed;
            const int r = KeyDownHandle(msg, grip);
            if (!m_done) break;
            result = r;
            if (r == 0 && rubberBefore) workShown = false;
            if (r == 3008 && arrowBefore) {
                // The key handler committed the shape the arrow keys left.
                result = 1;
                committed = true;
            } else if (r == 3005 || r == 3004) {
                CPoint cursor;
                if (r == 3005) {
                    const auto& xy = m_result.value.point;
                    cursor = CPoint(ZorvDbToLong(xy.x * _dDispScale), ZorvDbToLong(xy.y * _dDispScale));
                } else {
                    cursor = CPoint(m_start.x + ZorvDbToLong(m_result.value.real * _dDispScale), m_start.y);
                }
                // A typed value is exact: no grid rounding.
                m_cursor = cursor;
                m_snapped = true;
                if (m_create && m_work && m_entity) {
                    if (m_dc) m_work->Draw(m_dc);
                    *m_work = *m_entity;
                    m_current = cursor;
                    CheckCreateOption(m_work, cursor);
                    if (m_dc) m_work->Draw(m_dc);
                }
                ControlEnd(grip);
                result = 1;
                committed = true;
            }
            break;
        }
        case WM_KEYUP:
            MoveKeyHandle(wnd, msg);
            break;
        case WM_MOUSEMOVE:
        case WM_LBUTTONDOWN:
        case WM_LBUTTONUP: {
            if (msg.message != WM_MOUSEMOVE && msg.message != m_finishMsg) break;
            m_prevEnd = m_current;
            CPoint cursor = MousePoint(msg.lParam);
            if (!client.PtInRect(cursor)) break;
            m_arrowUsed = false;
            m_handled = true;
            if (m_dc && m_dc->m_hDC) m_dc->DPtoLP(&cursor);
            wnd->SendMessage(ZORV_WM_TRACK_MOUSE, reinterpret_cast<WPARAM>(&m_start), reinterpret_cast<LPARAM>(&cursor));
            m_rawCursor = CZorvGePoint2d(cursor.x / _dDispScale, cursor.y / _dDispScale);
            m_snapped = m_handler && m_handler->CheckSnapPoint(m_pickPoint, m_rawCursor, m_snapPoint);
            if (m_snapped)
                cursor = CPoint(ZorvDbToLong(m_snapPoint.x * _dDispScale), ZorvDbToLong(m_snapPoint.y * _dDispScale));
            m_cursor = cursor;
            if (cursor != m_prevEnd) {
                if (m_rubberShown) {
                    DrawRubber();
                    m_current = cursor;
                    m_prevEnd = m_current;
                    DrawRubber();
                } else {
                    m_current = cursor;
                }
                if (m_work && m_entity) {
                    if (m_dc) m_work->Draw(m_dc);
                    *m_work = *m_entity;
                    if (m_create) CheckCreateOption(m_work, cursor);
                    else if (m_transOption != ZorvDb::kTransNone) TransFormEntity(m_work);
                    else UpdateEntity(m_work, grip);
                    if (m_dc) m_work->Draw(m_dc);
                }
            }
            if (msg.message == m_finishMsg) {
                if (m_handler) m_handler->SetModifierKey(CZorvCommandHandler::ModifierFromKeyState());
                ControlEnd(grip);
                committed = true;
                m_done = true;
            }
            break;
        }
        case WM_RBUTTONDOWN:
            // The right click is the loop's own: it commits and finishes.
            ControlEnd(grip);
            committed = true;
            result = 3008;
            m_handled = true;
            m_done = true;
            break;
        default: break;
        }
        if (!m_handled) ::DispatchMessageW(&msg);
    }
    // A loop that did not commit takes its XOR images away before it ends.
    EraseRubber();
    if (!committed && workShown && m_work && m_dc) m_work->Draw(m_dc);
    if (m_handler) m_handler->CheckBlipDraw(m_pickPoint);
    return result;
}
