#pragma once
// The common controls' window classes (tree, list, tab, tooltip) and what their Qt widgets share:
// notifications to the parent and the pointer position of a click.
#include "win/commctrl.h"
#include "win/winuser.h"

class QPoint;
class QWidget;

// Registers the window classes of the common controls (once per thread). The controls' Create
// calls do it themselves; windows made from dialog templates need it done before.
void ZorvRegisterCommonControls();
BOOL InitCommonControlsEx(const INITCOMMONCONTROLSEX* init);
void InitCommonControls();

// Sends WM_NOTIFY from `control` to its parent with the control's id and handle in the header;
// answers the parent's result (0 without a parent). Widgets call it from Qt events: the parent
// may destroy windows in answer, so the embedding's notify scope is held meanwhile.
LRESULT ZorvNotifyParent(HWND control, NMHDR* header, UINT code);

// The client point of `control` for a point of one of the widgets inside its embedded widget.
POINT ZorvClientPointOf(HWND control, const QWidget* widget, const QPoint& local);
// Records a click at a point of such a widget as the pointer's position, so that GetCursorPos
// answers it while the parent handles the notification.
void ZorvNoteClickAt(HWND control, const QWidget* widget, const QPoint& local);

// The per-class registrations, each in its control's file.
void ZorvRegisterTreeViewClass();
void ZorvRegisterListViewClass();
void ZorvRegisterTabControlClass();
void ZorvRegisterToolTipClass();
