#pragma once
// CQerdGraphicWidget: the native widget on which Open CASCADE draws a 3D view. It stands in for
// the view's window: Qt paints nothing on it (Open CASCADE does), its mouse and wheel input goes
// to the view's window as our mouse messages, and the view hears when it must redraw and when
// the widget's native window changes (a new native window needs a new Open CASCADE window).
#include "win/winuser.h"

#include <QWidget>

#include <functional>

class CQerdGraphicWidget : public QWidget {
public:
    explicit CQerdGraphicWidget(HWND view);

    QPaintEngine* paintEngine() const override { return nullptr; }

    // Called when Qt asks the widget to paint.
    std::function<void()> onPaint;
    // Called when the widget has been resized.
    std::function<void()> onResized;
    // Called when the widget's native window has been replaced.
    std::function<void()> onNativeWindowChanged;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void Mouse(QMouseEvent* event, bool press);
    void SyncModifiers(Qt::KeyboardModifiers modifiers);
    HWND m_view;
};
