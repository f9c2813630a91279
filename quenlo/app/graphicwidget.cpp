/*
 * Forwards Qt mouse and wheel events on a native widget to the window m_view as injected input,
 * and reports painting, resizing and native window changes through optional callbacks. Each input
 * handler updates the modifier keys before injecting, so that the key state already matches when
 * the input is queued.
 */
#include "app/graphicwidget.h"

#include "win/winkeys.h"
#include "win/zorvinput.h"

#include <QMouseEvent>
#include <QWheelEvent>

CQerdGraphicWidget::CQerdGraphicWidget(HWND view) : m_view(view)
{
    setAttribute(Qt::WA_NativeWindow);
    setAttribute(Qt::WA_PaintOnScreen);
    setAttribute(Qt::WA_NoSystemBackground);
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Without tracking, Qt reports moves only while a button is held, and plain hovering would
    // never reach the view.
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
}

bool CQerdGraphicWidget::event(QEvent* event)
{
    // The base class handles the event first; the callback then runs with the new native window ID
    // in place.
    const bool handled = QWidget::event(event);
    if (event->type() == QEvent::WinIdChange && onNativeWindowChanged) onNativeWindowChanged();
    return handled;
}

void CQerdGraphicWidget::paintEvent(QPaintEvent*)
{
    if (onPaint) onPaint();
}

void CQerdGraphicWidget::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (onResized) onResized();
}

void CQerdGraphicWidget::SyncModifiers(Qt::KeyboardModifiers modifiers)
{
    ZorvSetKeyHeld(VK_SHIFT, modifiers.testFlag(Qt::ShiftModifier));
    ZorvSetKeyHeld(VK_CONTROL, modifiers.testFlag(Qt::ControlModifier));
}

void CQerdGraphicWidget::Mouse(QMouseEvent* event, bool press)
{
    SyncModifiers(event->modifiers());
    UINT message = 0;
    switch (event->button()) {
    case Qt::LeftButton: message = press ? WM_LBUTTONDOWN : WM_LBUTTONUP; break;
    case Qt::RightButton: message = press ? WM_RBUTTONDOWN : WM_RBUTTONUP; break;
    case Qt::MiddleButton: message = press ? WM_MBUTTONDOWN : WM_MBUTTONUP; break;
    // Other buttons inject nothing, though the modifiers have already been updated.
    default: return;
    }
    const QPoint p = event->position().toPoint();
    ZorvInjectMouse(m_view, message, p.x(), p.y());
    event->accept();
}

void CQerdGraphicWidget::mousePressEvent(QMouseEvent* event) { Mouse(event, true); }
void CQerdGraphicWidget::mouseReleaseEvent(QMouseEvent* event) { Mouse(event, false); }

void CQerdGraphicWidget::mouseMoveEvent(QMouseEvent* event)
{
    SyncModifiers(event->modifiers());
    const QPoint p = event->position().toPoint();
    ZorvInjectMouse(m_view, WM_MOUSEMOVE, p.x(), p.y());
    event->accept();
}

void CQerdGraphicWidget::wheelEvent(QWheelEvent* event)
{
    SyncModifiers(event->modifiers());
    const QPoint p = event->position().toPoint();
    // Qt gives 120 for a usual wheel notch, the same as WHEEL_DELTA, so the vertical turn passes
    // unscaled.
    ZorvInjectMouseWheel(m_view, p.x(), p.y(), event->angleDelta().y());
    event->accept();
}
