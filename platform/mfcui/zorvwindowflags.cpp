/*
 * Builds the flags from the window type first, then adds the title bar and its buttons.
 */
#include "mfcui/zorvwindowflags.h"

Qt::WindowFlags ZorvWindowFlagsForStyle(DWORD style, DWORD exStyle, bool owned)
{
    Qt::WindowFlags flags = (exStyle & WS_EX_TOOLWINDOW) ? Qt::Tool : owned ? Qt::Dialog : Qt::Window;
    // WS_CAPTION is two bits, WS_BORDER and WS_DLGFRAME, so both are compared: a window with
    // WS_BORDER alone has no title bar.
    if ((style & WS_CAPTION) != WS_CAPTION)
        return flags | Qt::FramelessWindowHint;
    // Only the decorations named here: the window manager adds none of its own.
    flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (style & WS_SYSMENU)
        flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if ((style & WS_SYSMENU) && (style & WS_MINIMIZEBOX))
        flags |= Qt::WindowMinimizeButtonHint;
    if ((style & WS_SYSMENU) && (style & WS_MAXIMIZEBOX))
        flags |= Qt::WindowMaximizeButtonHint;
    return flags;
}
