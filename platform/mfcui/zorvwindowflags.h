#pragma once
// The Qt window flags of a top-level window of ours, from its window styles, so that the window
// manager decorates it as the styles ask: a title bar only with WS_CAPTION, the window menu and
// close box with WS_SYSMENU, minimise and maximise boxes only with WS_MINIMIZEBOX and
// WS_MAXIMIZEBOX; a tool window (WS_EX_TOOLWINDOW) as a tool window; an owned window as a
// dialog of its owner.
#include <Qt>

#include "win/windef.h"
#include "win/winuser.h"

// For top-level windows the group and tab-stop bits are the minimise and maximise boxes.
#ifndef WS_MINIMIZEBOX
#define WS_MINIMIZEBOX WS_GROUP
#define WS_MAXIMIZEBOX WS_TABSTOP
#endif

Qt::WindowFlags ZorvWindowFlagsForStyle(DWORD style, DWORD exStyle, bool owned);
