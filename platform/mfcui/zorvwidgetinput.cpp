/*
 * Turns Qt mouse buttons and keys into what a control's window gets, and decides by key and
 * modifiers which keystrokes an edit keeps from a frame's accelerators.
 */
#include "mfcui/zorvwidgetinput.h"

#include "win/winuser.h"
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
    if (CZorvHostWidget::InjectKey(hwnd, event, down))
        event->accept();
    else
        event->ignore();
}

bool ZorvEditKeepsKey(UINT vk, bool undo)
{
    const bool ctrl = ::GetKeyState(VK_CONTROL) < 0;
    const bool shift = ::GetKeyState(VK_SHIFT) < 0;
    const bool alt = ::GetKeyState(VK_MENU) < 0;
    // GetKeyState is negative while a key is down. The letters want Ctrl without Alt, the arrows
    // any Ctrl: Ctrl+Alt+V is not kept, Ctrl+Alt+Left is.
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
