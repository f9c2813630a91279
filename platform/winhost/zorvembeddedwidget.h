#pragma once
// Qt widgets standing in for child windows of ours (standard controls, pane contents, a native
// OpenGL view). The window keeps its place in our window tree (its parent, id, text messages,
// focus and notifications); the widget is what the user sees and touches.
//
// A widget lives inside the widget presenting the window's nearest presented ancestor: a host
// widget (CZorvHostWidget) presenting that ancestor, or the embedded widget of that ancestor.
// It covers the window's client rectangle there, is shown and hidden with the window (and its
// ancestors), follows moves and resizes, and is deleted when the window is destroyed. Until a host
// exists for the window (offscreen tests without a shown frame) the widget waits hidden and
// unparented, and is adopted when a host appears. Host widgets do not paint the backing images
// of embedded windows. When the widget (or a widget inside it) takes Qt's keyboard focus, the
// window becomes our focus window.
#include "win/winuser.h"

class QWidget;

// Presents `widget` in place of child window `hwnd`: it lives inside the host widget that presents
// the window's nearest presented ancestor, at the window's client rectangle, shown and hidden with
// it, and deleted when the window is destroyed. Takes ownership of `widget`. A widget embedded
// earlier for the same window is deleted. Returns `widget` (nullptr, with `widget` deleted, when
// `hwnd` is not a window).
QWidget* ZorvEmbedWidget(HWND hwnd, QWidget* widget);
// The widget presenting `hwnd`; nullptr when none.
QWidget* ZorvEmbeddedWidgetOf(HWND hwnd);
// The window a widget stands for; nullptr when the widget is not embedded.
HWND ZorvWindowOfEmbeddedWidget(const QWidget* widget);
// The window of the embedded widget that is `widget` or contains it; nullptr when none.
HWND ZorvWindowOfWidgetOrAncestor(const QWidget* widget);

// Widgets notify their parent windows synchronously, and a parent may destroy windows in answer
// (a button that closes its dialog). While a scope of this kind is open, the widgets of destroyed
// windows are deleted later (deleteLater) instead of at once, so that no widget is deleted inside
// its own event handler. Open one around every notification sent from a Qt signal or event.
class CZorvEmbeddedNotifyScope {
public:
    CZorvEmbeddedNotifyScope();
    ~CZorvEmbeddedNotifyScope();
    CZorvEmbeddedNotifyScope(const CZorvEmbeddedNotifyScope&) = delete;
    CZorvEmbeddedNotifyScope& operator=(const CZorvEmbeddedNotifyScope&) = delete;
    static bool Active();
};

// The same rule for the Qt windows of frames, bars and panes that the framework destroys (a child
// frame closed from its own title bar, the main window closed by its X or by a command of its own
// menu): the widget is hidden at once and deleted later while a notification scope is open or an
// event loop runs (Qt may still be delivering an event to it or to a widget inside it; the loop
// deletes it once that event has returned, and deletes what is left as it ends), else at once.
void ZorvDisposeWidget(QWidget* widget);

// For host widgets: a host announces itself when it starts presenting a window (waiting widgets
// are adopted) and before it goes away (its embedded widgets are taken back out, to wait again).
class CZorvHostWidget;
void ZorvEmbedHostAppeared(CZorvHostWidget* host);
void ZorvEmbedHostGone(CZorvHostWidget* host);
