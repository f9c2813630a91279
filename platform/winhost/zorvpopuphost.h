#pragma once
// CZorvPopupHost: shows one of our popup windows (a label tip, say) on the screen: a Qt window of
// its own, without frame or focus, placed where the popup window is and shown while it is
// visible. It takes no input (the pointer goes through it to what lies below) and goes when the
// window is destroyed.
#include "winhost/zorvhostwidget.h"

class CZorvPopupHost : public CZorvHostWidget {
public:
    // Presents `popup` (a WS_POPUP window) from now on; deletes itself with the window.
    explicit CZorvPopupHost(HWND popup);

    void OnWindowDestroyed(HWND hwnd) override;
    void OnWindowMoved(HWND hwnd) override;
    void OnWindowShown(HWND hwnd, bool visible) override;

private:
    // Takes the window's place and size on the screen.
    void Follow();
};
