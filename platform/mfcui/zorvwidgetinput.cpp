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
        if (ZorvOfferKeyToFrames(hwnd, event)) {
            event->accept();
            return;
        }
        SendMessageW(hwnd, WM_KEYDOWN, static_cast<WPARAM>(vk), 1);
    } else {
        SendMessageW(hwnd, WM_KEYUP, static_cast<WPARAM>(vk), static_cast<LPARAM>(0xC0000001u));
    }
    event->accept();
}

bool ZorvEditKeepsKey(UINT vk, bool undo)
{
    const bool ctrl = ::GetKeyState(VK_CONTROL) < 0;
    const bool shift = ::GetKeyState(VK_SHIFT) < 0;
    const bool alt = ::GetKeyState(VK_MENU) < 0;
    switch (vk) {
    case 'C': case 'X': case 'V': case 'A': return ctrl && !alt;
    case 'Z': return undo && ctrl && !alt;
    case VK_INSERT: return ctrl || shift;
    case VK_DELETE: return shift || ctrl;
    case VK_BACK: return alt || ctrl;
    case VK_LEFT: case VK_RIGHT: case VK_UP: case VK_DOWN: case VK_HOME: case VK_END: return ctrl;
    default: return false;
    }
}

bool ZorvOfferKeyToFrames(HWND hwnd, const QKeyEvent* event)
{
    const int vk = CZorvHostWidget::VirtualKeyFor(event->key(), event->modifiers());
    if (!vk || !hwnd)
        return false;
    CZorvHostWidget::SyncModifiers(event->modifiers());
    CZorvEmbeddedNotifyScope scope;
    MSG msg{};
    msg.hwnd = hwnd;
    msg.message = event->modifiers().testFlag(Qt::AltModifier) ? WM_SYSKEYDOWN : WM_KEYDOWN;
    msg.wParam = static_cast<WPARAM>(vk);
    msg.lParam = 1;
    return CFrameWnd::TranslateAcceleratorsAround(hwnd, &msg) != FALSE;
}
