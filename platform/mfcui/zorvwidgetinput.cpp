#include "mfcui/zorvwidgetinput.h"

#include "mfcui/cframewnd.h"
#include "win/winuser.h"
#include "winhost/zorvembeddedwidget.h"
#include "winhost/zorvhostwidget.h"

#include <QKeyEvent>
#include <QMouseEvent>

UINT ZorvButtonMessage(const QMouseEvent* event, UINT left, UINT right)
{
    if (event->button() == Qt::LeftButton)
        return left;
    if (event->button() == Qt::RightButton)
        return right;
    return 0;
}

void ZorvForwardKey(HWND hwnd, QKeyEvent* event, bool down)
{
    const int vk = CZorvHostWidget::VirtualKeyFor(event->key(), event->modifiers());
    if (!vk) {
        event->ignore();
        return;
    }
    CZorvEmbeddedNotifyScope scope;
    if (down) {
        // The key passes the accelerators of the frames around the control first, as a key
        // from the message loop would (Ctrl+O in a pane's tree opens a file).
        CZorvHostWidget::SyncModifiers(event->modifiers());
        MSG msg{};
        msg.hwnd = hwnd;
        msg.message = event->modifiers().testFlag(Qt::AltModifier) ? WM_SYSKEYDOWN : WM_KEYDOWN;
        msg.wParam = static_cast<WPARAM>(vk);
        msg.lParam = 1;
        if (CFrameWnd::TranslateAcceleratorsAround(hwnd, &msg)) {
            event->accept();
            return;
        }
        SendMessageW(hwnd, WM_KEYDOWN, static_cast<WPARAM>(vk), 1);
    } else {
        SendMessageW(hwnd, WM_KEYUP, static_cast<WPARAM>(vk), static_cast<LPARAM>(0xC0000001u));
    }
    event->accept();
}
