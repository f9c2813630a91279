#include "zorvdb/dbtracker/zorvdblooptracker.h"

#include "mfcwnd/dc.h"
#include "mfcwnd/wnd.h"
#include "zorvdb/dbobject/dbentity/zorvdbentity.h"
#include "zorvdb/zorvdbdatabase.h"
#include "zorvdb/dbobject/zorvdbdisplaytablerecord.h"
#include "zorvdb/zorvdbhelpers.h"

namespace {

CPoint MousePoint(LPARAM lParam) { return CPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)); }

CRect ClientOf(CWnd* wnd)
{
    RECT r{0, 0, 0, 0};
    if (wnd && wnd->m_hWnd) ::GetClientRect(wnd->m_hWnd, &r);
    return CRect(r);
}

CPoint Logical(const CZorvGePoint2d& p)
{
    return CPoint(ZorvDbToLong(p.x * _dDispScale), ZorvDbToLong(p.y * _dDispScale));
}

} // namespace

bool CZorvDbLoopTracker::RubberAtStart(int grip) const
{
    return m_transOption != ZorvDb::kTransNone || grip >= 0;
}

void CZorvDbLoopTracker::FollowCursor(CPoint cursor, int grip)
{
    m_cursor = cursor;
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
    if (m_dc) m_work->Draw(m_dc);
    *m_work = *m_entity;
    if (m_create) CheckCreateOption(m_work, cursor);
    else if (m_transOption != ZorvDb::kTransNone) TransFormEntity(m_work);
    else UpdateEntity(m_work, grip);
    if (m_dc) m_work->Draw(m_dc);
}

int CZorvDbLoopTracker::RunLoop(CWnd* wnd, CPoint point, int grip, const LoopStyle& style)
{
    if (!m_create && grip < 0 && m_transOption == ZorvDb::kTransNone) return 0;
    const CRect client = ClientOf(wnd);
    SetValidRect(client);
    if (client.IsRectEmpty() || !IsValidPos(point)) return 0;
    HWND hwnd = wnd->m_hWnd;

    // Everything the loop takes is given back however it ends.
    struct Scope {
        CZorvDbLoopTracker& t;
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
        CPoint pressed = point;
        if (m_dc && m_dc->m_hDC) m_dc->DPtoLP(&pressed);
        std::vector<CZorvGePoint2d>* grips = nullptr;
        if (style.startAtFirstGrip && m_entity && m_entity->getGripPointVec(grips) && grips && !grips->empty()) {
            m_start = Logical((*grips)[0]);
            m_current = pressed;
        } else {
            m_start = pressed;
            m_current = m_start;
        }
    } else {
        m_current = m_start;
    }
    m_cursor = m_current;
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
    while (!m_done) {
        if (!::GetMessageW(&msg, nullptr, 0, 0)) {
            ::PostQuitMessage(static_cast<int>(msg.wParam));
            result = 0;
            break;
        }
        m_handled = false;
        m_bCtrlDown = false;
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
            const bool arrowPlaced = m_arrowUsed;
            result = KeyDownHandle(msg, grip);
            if (result == 0 && rubberBefore) workShown = false;
            if (!style.typedPointsArePicks) {
                if (result == 3008) result = m_arrowUsed ? 1 : 0;
                if (result == 1 && m_done) committed = true;
                if (result == 3005 && m_work && m_dc && workShown) {
                    m_work->Draw(m_dc);
                    workShown = false;
                }
                break;
            }
            if (result == 3008 && arrowPlaced) {
                // Enter after the arrow keys placed the cursor: KeyDownHandle committed there.
                result = 1;
                committed = true;
            } else if (result == 3005) {
                const auto& xy = m_result.value.point;
                const CPoint q = Logical(CZorvGePoint2d(xy.x, xy.y));
                if (m_create && m_work && m_entity) {
                    if (m_dc) m_work->Draw(m_dc);
                    *m_work = *m_entity;
                    CPoint shaped = q;
                    CheckCreateOption(m_work, shaped);
                    if (m_dc) m_work->Draw(m_dc);
                }
                m_cursor = q;
                m_current = q;
                // A typed point is exact: no grid rounding.
                m_snapped = true;
                ControlEnd(grip);
                committed = true;
                result = 1;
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
            if (right && !style.typedPointsArePicks) {
                result = 0;
                m_done = true;
                break;
            }
            if (!right && msg.message != WM_MOUSEMOVE && msg.message != m_finishMsg) break;
            m_prevEnd = m_current;
            CPoint cursor = MousePoint(msg.lParam);
            if (!client.PtInRect(cursor)) break;
            m_arrowUsed = false;
            m_handled = true;
            if (m_dc && m_dc->m_hDC) m_dc->DPtoLP(&cursor);
            wnd->SendMessage(ZORV_WM_TRACK_MOUSE, reinterpret_cast<WPARAM>(&m_start), reinterpret_cast<LPARAM>(&cursor));
            m_rawCursor = CZorvGePoint2d(cursor.x / _dDispScale, cursor.y / _dDispScale);
            m_snapped = m_handler && m_handler->CheckSnapPoint(m_pickPoint, m_rawCursor, m_snapPoint);
            if (m_snapped) cursor = Logical(m_snapPoint);
            FollowCursor(cursor, grip);
            if (right) {
                ControlEnd(grip);
                committed = true;
                result = 3008;
                m_done = true;
            } else if (msg.message == m_finishMsg) {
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
        if (workShown && m_work && m_dc) m_work->Draw(m_dc);
    }
    if (m_handler) m_handler->CheckBlipDraw(m_pickPoint);
    return result;
}
