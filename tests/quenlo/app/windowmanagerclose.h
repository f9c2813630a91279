#pragma once
// What a window manager does when the user presses Alt+F4 on a window or clicks the X of its
// frame: it sends the window the X11 client message WM_DELETE_WINDOW. The program then hears it
// as the desktop delivers it (a window blocked by a modal one is not closed).
class QWidget;

namespace quenlotest {

// Whether the program's windows are on an X display (the xcb platform).
bool OnX11();
// Sends WM_DELETE_WINDOW to the top-level window of `widget`, as a window manager does; false
// when there is no X display. The message arrives through the display's connection: process
// Qt's events until it has (WindowManagerCloseSeen).
bool SendWindowManagerClose(QWidget* widget);
// How many WM_DELETE_WINDOW messages the program has received since the first was sent.
int WindowManagerClosesSeen();

} // namespace quenlotest
