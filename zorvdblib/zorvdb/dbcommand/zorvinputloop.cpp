/*
 * Holds the window state of one input loop: the constructor raises the handler's loop depth, and
 * the destructor lowers it and undoes what Capture, ShowCursor and SetRop changed. Cursor and
 * drawing mode are remembered on their first change only, so repeated calls still lead back to the
 * state found. Without a window Capture does nothing, and SetRop does nothing without a device
 * context.
 */
#include "zorvdb/dbcommand/zorvinputloop.h"

#include "mfcwnd/dc.h"
#include "mfcwnd/wnd.h"
#include "zorvdb/dbcommand/zorvcommandhandler.h"
#include "zorvdb/zorvdbdatabase.h"

namespace {

HWND InputLoopWindow(const CZorvCommandHandler& handler)
{
    CWnd* w = handler.GetDispWindow();
    return w ? w->m_hWnd : nullptr;
}

} // namespace

CZorvInputLoop::CZorvInputLoop(CZorvCommandHandler& handler)
    : m_handler(handler), m_window(InputLoopWindow(handler)), m_loop(m_window)
{
    ++m_handler.m_loopDepth;
}

CZorvInputLoop::~CZorvInputLoop()
{
    if (m_dc) m_dc->SetROP2(m_oldRop);
    // Released only while this window still holds it, so a capture taken over by another window
    // survives.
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

void CZorvInputLoop::ClearOneShotSnaps()
{
    if (CZorvDbDatabase* db = m_handler.database()) {
        db->settings().snapIntersection = 0;
        db->settings().snapCentre = 0;
        db->settings().snapNearest = 0;
    }
}
