#pragma once
// What the trackers and the command input read from their window: the point of a mouse message
// and the window's client area.
#include "mfc/atltypes.h"
#include "mfcwnd/wnd.h"
#include "win/windef.h"

namespace ZorvTrackerWindow {

// The client point of a mouse message's lParam.
inline CPoint MousePoint(LPARAM lParam) { return CPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)); }

// The window's client rectangle; empty for no window.
inline CRect ClientOf(CWnd* wnd)
{
    RECT r{0, 0, 0, 0};
    if (wnd && wnd->m_hWnd) ::GetClientRect(wnd->m_hWnd, &r);
    return CRect(r);
}

} // namespace ZorvTrackerWindow
