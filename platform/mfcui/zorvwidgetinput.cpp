#include "mfcui/zorvwidgetinput.h"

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
    if (down)
        SendMessageW(hwnd, WM_KEYDOWN, static_cast<WPARAM>(vk), 1);
    else
        SendMessageW(hwnd, WM_KEYUP, static_cast<WPARAM>(vk), static_cast<LPARAM>(0xC0000001u));
    event->accept();
}
