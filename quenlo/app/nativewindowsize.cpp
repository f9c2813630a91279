/*
 * Asks the X server to resize a window, ignoring null handles and sizes below one pixel.
 */
#include "app/nativewindowsize.h"

#include <X11/Xlib.h>

void QerdResizeNativeWindow(const Handle(Aspect_DisplayConnection)& display, Aspect_Drawable window, int width,
                            int height)
{
    if (display.IsNull() || !window || width <= 0 || height <= 0) return;
    Display* x = reinterpret_cast<Display*>(display->GetDisplayAspect());
    if (!x) return;
    XResizeWindow(x, static_cast<Window>(window), static_cast<unsigned>(width), static_cast<unsigned>(height));
    // Blocks until the server has handled the request; False keeps queued events.
    XSync(x, False);
}
