#pragma once
// What the control tests share: one offscreen Qt application for the whole run, a parent window
// that hands its WM_NOTIFY messages to the running test, synthetic Qt mouse input, and a pump
// for messages that scripted input put in our queue.
#include <QApplication>

#include <functional>

#include "win/commctrl.h"
#include "win/winuser.h"

class QWidget;
class QPoint;

QApplication* CtlTestApp();

// A window of a plain class whose WM_NOTIFY messages go to `handler` (set by the test; answers
// the notification's result) and whose WM_COMMAND messages are ignored.
using CtlNotifyHandler = std::function<LRESULT(NMHDR*)>;
void CtlSetNotifyHandler(CtlNotifyHandler handler);
HWND CtlTestWindow(HWND parent, DWORD style, int x, int y, int cx, int cy, int id = 0);

// Synthetic mouse input on a widget (positions in the widget's coordinates): press and release,
// or press, release, double click and release.
void CtlClick(QWidget* widget, const QPoint& pos, Qt::MouseButton button = Qt::LeftButton);
void CtlDoubleClick(QWidget* widget, const QPoint& pos);

// Dispatches every message waiting in our queue.
void CtlPump();
