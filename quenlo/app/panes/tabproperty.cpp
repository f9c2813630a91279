/*
 * Creates the property grid on demand and refits it at each resize, after the default handling,
 * while mouse moves are also passed to the tooltip.
 */
#include "app/panes/tabproperty.h"

#include "mfcwnd/wndmsgmap.h"

int ZorvPaneCreateDefault(CWnd* wnd, LPCREATESTRUCT cs)
{
    (void)cs;
    // WM_CREATE takes -1 as failure and destroys the window; other results become 0.
    return wnd->Default() == -1 ? -1 : 0;
}

BEGIN_MESSAGE_MAP(CTabProperty, CTabCtrl)
    ON_WM_CREATE()
    ON_WM_SIZE()
END_MESSAGE_MAP()

int CTabProperty::OnCreate(LPCREATESTRUCT cs)
{
    return ZorvPaneCreateDefault(this, cs);
}

void CTabProperty::OnSize(UINT, int, int)
{
    Default();
    if (!m_wndGrid.GetSafeHwnd()) {
        if (!m_wndGrid.Create(WS_VISIBLE | WS_CHILD, RECT{0, 0, 0, 0}, this, kGridId)) return;
        // Placed at once, so the grid shows after the first layout (the original waited for a
        // second WM_SIZE).
    }
    RECT r{};
    GetClientRect(&r);
    r.left += kInsetSide;
    r.right -= kInsetSide;
    r.bottom -= kInsetSide;
    r.top += kInsetTop;
    // Keeps the size from going negative: a client 4 wide gives left 3 and right 1, so right
    // becomes 3.
    if (r.right < r.left) r.right = r.left;
    if (r.bottom < r.top) r.bottom = r.top;
    m_wndGrid.MoveWindow(&r, TRUE);
}

BOOL CVoskTabProperty::PreTranslateMessage(MSG* msg)
{
    if (msg && msg->message == WM_MOUSEMOVE && m_wndToolTip.GetSafeHwnd())
        m_wndToolTip.SendMessage(TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(msg));
    return CTabProperty::PreTranslateMessage(msg);
}
