#pragma once
// Observers of the window layer: a host presenting windows on screen, or the device-context
// layer keeping each window's backing image. All calls come on the user-interface thread.
#include "win/winuser.h"

class CZorvWindowListener {
public:
    virtual ~CZorvWindowListener() = default;
    // The window is being destroyed (after WM_NCDESTROY); its handle is still valid here.
    virtual void OnWindowDestroyed(HWND) {}
    // The client size or position changed.
    virtual void OnWindowMoved(HWND) {}
    // The window became visible or hidden.
    virtual void OnWindowShown(HWND, bool /*visible*/) {}
    // Part of the window was invalidated (a paint will follow) or its backing image changed.
    virtual void OnWindowNeedsRepaint(HWND) {}
    virtual void OnCursorChanged(HCURSOR) {}
    virtual void OnCaptureChanged(HWND /*newCapture*/) {}
    // SetCursorPos moved the pointer to a screen point.
    virtual void OnCursorMoved(POINT) {}
    // The queue went from empty to holding something while no GetMessageW waited.
    virtual void OnQueueActivated() {}
    // The scroll information of a window's bar changed.
    virtual void OnScrollChanged(HWND, int /*bar*/) {}
};

void ZorvAddWindowListener(CZorvWindowListener* listener);
void ZorvRemoveWindowListener(CZorvWindowListener* listener);

// Tells the listeners that a window's backing image changed outside a paint cycle (a window
// device context drew into it); the update region is not touched.
void ZorvNotifyWindowSurfaceChanged(HWND hwnd);

// True while the window's update region still asks for its background to be erased.
bool ZorvWindowNeedsErase(HWND hwnd);

// Lets the device-context layer draw a default background for WM_ERASEBKGND in DefWindowProcW:
// the function fills the window's client area through `hdc` with the class brush.
using ZorvEraseBackgroundFn = BOOL (*)(HWND hwnd, HDC hdc, HBRUSH brush);
void ZorvSetEraseBackground(ZorvEraseBackgroundFn fn);
