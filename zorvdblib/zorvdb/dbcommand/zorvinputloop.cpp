#include "zorvdb/dbcommand/zorvinputloop.h"

#include "mfcwnd/dc.h"
#include "mfcwnd/wnd.h"
#include "zorvdb/dbcommand/zorvcommandhandler.h"
#include "zorvdb/zorvdbdatabase.h"

CZorvInputLoop::CZorvInputLoop(CZorvCommandHandler& handler) : m_handler(handler)
{
    ++m_handler.m_loopDepth;
    if (CWnd* w = m_handler.GetDispWindow()) m_window = w->m_hWnd;
}

CZorvInputLoop::~CZorvInputLoop()
{
    if (m_dc) m_dc->SetROP2(m_oldRop);
    if (m_captured && ::GetCapture() == m_window) ::ReleaseCapture();
    if (m_cursorSet) ::SetCursor(m_oldCursor);
    --m_handler.m_loopDepth;
}

CRect CZorvInputLoop::Client() const
{
    RECT r{0, 0, 0, 0};
    if (m_window) ::GetClientRect(m_window, &r);
    return CRect(r);
}

void CZorvInputLoop::Capture()
{
    if (!m_window) return;
    ::SetCapture(m_window);
    m_captured = true;
}

bool CZorvInputLoop::HasCapture() const { return m_window && ::GetCapture() == m_window; }

void CZorvInputLoop::ShowCursor(HCURSOR cursor)
{
    HCURSOR old = ::SetCursor(cursor);
    if (!m_cursorSet) m_oldCursor = old;
    m_cursorSet = true;
}

void CZorvInputLoop::SetRop(int rop)
{
    CZorvDbDatabase* db = m_handler.database();
    CDC* dc = db ? db->viewDC() : nullptr;
    if (!dc || !dc->m_hDC) return;
    const int old = dc->SetROP2(rop);
    if (!m_dc) {
        m_dc = dc;
        m_oldRop = old;
    }
}

bool CZorvInputLoop::Next(MSG& msg)
{
    if (::GetMessageW(&msg, nullptr, 0, 0)) return true;
    ::PostQuitMessage(static_cast<int>(msg.wParam));
    return false;
}

void CZorvInputLoop::ClearOneShotSnaps()
{
    if (CZorvDbDatabase* db = m_handler.database()) {
        db->settings().snapIntersection = 0;
        db->settings().snapCentre = 0;
        db->settings().snapNearest = 0;
    }
}
