/*
 * Registers the common control classes and gives their Qt widgets two services: sending WM_NOTIFY
 * to the parent, and turning widget points into client and screen points.
 */
#include "mfcui/zorvcommoncontrols.h"

#include <QPoint>
#include <QWidget>

#include "win/zorvinput.h"
#include "winhost/zorvembeddedwidget.h"

void ZorvRegisterCommonControls()
{
    ZorvRegisterTreeViewClass();
    ZorvRegisterListViewClass();
    ZorvRegisterTabControlClass();
    ZorvRegisterToolTipClass();
}

BOOL InitCommonControlsEx(const INITCOMMONCONTROLSEX* init)
{
    if (!init)
        return FALSE;
    // The classes asked for in the structure are not looked at; the same four are registered for
    // any request.
    ZorvRegisterCommonControls();
    return TRUE;
}

void InitCommonControls()
{
    ZorvRegisterCommonControls();
}

LRESULT ZorvNotifyParent(HWND control, NMHDR* header, UINT code)
{
    if (!header || !IsWindow(control))
        return 0;
    HWND parent = GetParent(control);
    if (!parent)
        return 0;
    header->hwndFrom = control;
    header->idFrom = static_cast<UINT_PTR>(GetDlgCtrlID(control));
    header->code = code;
    // Held across the send, which returns once the parent has answered, so the caller's header may
    // live on its stack.
    CZorvEmbeddedNotifyScope scope;
    return SendMessageW(parent, WM_NOTIFY, header->idFrom, reinterpret_cast<LPARAM>(header));
}

POINT ZorvClientPointOf(HWND control, const QWidget* widget, const QPoint& local)
{
    QWidget* root = ZorvEmbeddedWidgetOf(control);
    QPoint p = local;
    // A point of the root itself, or of a widget outside it, is returned unchanged.
    if (root && widget && widget != root && root->isAncestorOf(widget))
        p = widget->mapTo(root, local);
    return POINT{p.x(), p.y()};
}

void ZorvNoteClickAt(HWND control, const QWidget* widget, const QPoint& local)
{
    POINT p = ZorvClientPointOf(control, widget, local);
    ClientToScreen(control, &p);
    ZorvNoteCursorPos(p);
}
