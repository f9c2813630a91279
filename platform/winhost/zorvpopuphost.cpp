#include "winhost/zorvpopuphost.h"

#include "win/zorvinput.h"
#include "winhost/zorvembeddedwidget.h"
#include "winhost/zorvtipwindow.h"

CZorvPopupHost::CZorvPopupHost(HWND popup) : CZorvHostWidget(popup, nullptr)
{
    setWindowFlags(kZorvTipWindowFlags);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    // The window keeps the place its owner gives it; this widget follows.
    ZorvSetWindowScreenOriginSource(popup, {});
    Follow();
    setVisible(IsWindowVisible(popup) != FALSE);
}

void CZorvPopupHost::OnWindowDestroyed(HWND hwnd)
{
    const bool ours = hwnd == Window();
    CZorvHostWidget::OnWindowDestroyed(hwnd);
    // Deleted at once when no event loop runs (the program's last windows go after its loop has
    // ended, and a deferred delete would then wait for the application's own destruction).
    if (ours)
        ZorvDisposeWidget(this);
}

void CZorvPopupHost::OnWindowMoved(HWND hwnd)
{
    if (hwnd == Window())
        Follow();
    CZorvHostWidget::OnWindowMoved(hwnd);
}

void CZorvPopupHost::OnWindowShown(HWND hwnd, bool visible)
{
    if (hwnd != Window())
        return;
    if (visible) {
        Follow();
        show();
        raise();
    } else {
        hide();
    }
}

void CZorvPopupHost::Follow()
{
    RECT r{};
    if (!Window() || !GetWindowRect(Window(), &r) || r.right <= r.left || r.bottom <= r.top)
        return;
    if (pos() != QPoint(r.left, r.top))
        move(r.left, r.top);
    if (size() != QSize(r.right - r.left, r.bottom - r.top))
        resize(r.right - r.left, r.bottom - r.top);
}
