/*
 * Gives control tests a native parent window whose WM_NOTIFY messages reach a replaceable
 * callback, and sends made-up mouse events to Qt widgets. The callback sits in one slot shared by
 * the windows of the class, so one that captures a test's locals must be replaced or cleared
 * before a notification can arrive after they are gone. Mouse events are delivered before the call
 * returns, while queued window messages wait until the pump runs.
 */
#include "ctltestenv.h"

#include "support/qttestapp.h"

#include <gtest/gtest.h>

#include <QMouseEvent>
#include <QWidget>

#include "win/zorvinput.h"

#include <cstdlib>

namespace {

CtlNotifyHandler& Handler()
{
    static CtlNotifyHandler handler;
    return handler;
}

LRESULT TestProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // With no callback set, a notification falls through to the default window procedure.
    if (message == WM_NOTIFY && Handler()) {
        CtlNotifyHandler handler = Handler(); // the handler may replace itself
        return handler(reinterpret_cast<NMHDR*>(lParam));
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

void Send(QWidget* widget, QEvent::Type type, const QPoint& pos, Qt::MouseButton button, Qt::MouseButtons held)
{
    QMouseEvent event(type, QPointF(pos), widget->mapToGlobal(QPointF(pos)), button, held, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

} // namespace

QApplication* CtlTestApp()
{
    return ZorvTestQtApp();
}

void CtlSetNotifyHandler(CtlNotifyHandler handler)
{
    Handler() = std::move(handler);
}

HWND CtlTestWindow(HWND parent, DWORD style, int x, int y, int cx, int cy, int id)
{
    WNDCLASSW wc{};
    // The class is registered on the first call only; later calls find it and go straight to
    // creating the window.
    if (!GetClassInfoW(nullptr, L"CtlTestWindow", &wc)) {
        wc.lpfnWndProc = TestProc;
        wc.lpszClassName = L"CtlTestWindow";
        RegisterClassW(&wc);
    }
    return CreateWindowExW(0, L"CtlTestWindow", L"", style, x, y, cx, cy, parent,
        reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr);
}

void CtlClick(QWidget* widget, const QPoint& pos, Qt::MouseButton button)
{
    // The held buttons include the pressed one during the press and are empty at the release, as
    // Qt reports real input.
    Send(widget, QEvent::MouseButtonPress, pos, button, button);
    Send(widget, QEvent::MouseButtonRelease, pos, button, Qt::NoButton);
}

void CtlDoubleClick(QWidget* widget, const QPoint& pos)
{
    Send(widget, QEvent::MouseButtonPress, pos, Qt::LeftButton, Qt::LeftButton);
    Send(widget, QEvent::MouseButtonRelease, pos, Qt::LeftButton, Qt::NoButton);
    Send(widget, QEvent::MouseButtonDblClick, pos, Qt::LeftButton, Qt::LeftButton);
    Send(widget, QEvent::MouseButtonRelease, pos, Qt::LeftButton, Qt::NoButton);
}

void CtlPump()
{
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}
