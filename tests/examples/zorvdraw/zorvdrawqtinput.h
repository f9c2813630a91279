#pragma once
// Qt input as a user gives it to ZorvDraw: mouse and key events (QTest) on the Qt widget that
// presents the view, at the view's client coordinates, and grabs of what that widget shows.
// Events sent while a command's loop waits come through an input script's steps (`Do`).
#include "winhost/zorvhostwidget.h"

#include "win/winuser.h"

#include <QApplication>
#include <QImage>
#include <QTest>
#include <QWidget>

// The host widget presenting `hwnd` (the innermost one whose window is `hwnd` or an ancestor).
inline CZorvHostWidget* ZorvHostOf(HWND hwnd)
{
    CZorvHostWidget* best = nullptr;
    int bestDepth = -1;
    for (QWidget* w : QApplication::allWidgets()) {
        auto* host = dynamic_cast<CZorvHostWidget*>(w);
        if (!host || !host->isVisible()) continue;
        HWND presented = host->Window();
        if (presented != hwnd && !::IsChild(presented, hwnd)) continue;
        int depth = 0;
        for (HWND p = presented; p; p = ::GetParent(p)) ++depth;
        if (depth > bestDepth) {
            best = host;
            bestDepth = depth;
        }
    }
    return best;
}

// Mouse and keys on the widget that shows `window`, at `window`'s client coordinates.
class ZorvQtInput {
public:
    explicit ZorvQtInput(HWND window) : m_window(window) {}
    CZorvHostWidget* Host() const { return ZorvHostOf(m_window); }
    QPoint At(int x, int y) const
    {
        POINT p{x, y};
        ::ClientToScreen(m_window, &p);
        if (CZorvHostWidget* host = Host()) ::ScreenToClient(host->Window(), &p);
        return QPoint(p.x, p.y);
    }
    void Move(int x, int y) const { QTest::mouseMove(Host(), At(x, y)); }
    void Click(int x, int y, Qt::MouseButton button = Qt::LeftButton) const
    {
        Move(x, y);
        QTest::mouseClick(Host(), button, Qt::NoModifier, At(x, y));
    }
    void Press(int x, int y) const { QTest::mousePress(Host(), Qt::LeftButton, Qt::NoModifier, At(x, y)); }
    void Release(int x, int y) const { QTest::mouseRelease(Host(), Qt::LeftButton, Qt::NoModifier, At(x, y)); }
    void Type(const char* text) const { QTest::keyClicks(Host(), QString::fromUtf8(text)); }
    void Key(Qt::Key key) const { QTest::keyClick(Host(), key); }
    // What the widget shows of the window's client area.
    QImage Grab() const
    {
        RECT client{};
        ::GetClientRect(m_window, &client);
        const QPoint origin = At(0, 0);
        CZorvHostWidget* host = Host();
        if (!host) return QImage();
        return host->grab(QRect(origin, QSize(client.right, client.bottom))).toImage();
    }

private:
    HWND m_window;
};
