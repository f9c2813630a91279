#pragma once
// What the Qt widgets standing for common controls share in passing their input on to their
// window: mouse buttons become the window's button messages, keys its key messages.
#include "win/winuser.h"

class QKeyEvent;
class QMouseEvent;

// The message for a Qt button event: `left` or `right` for those buttons, 0 for any other.
UINT ZorvButtonMessage(const QMouseEvent* event, UINT left, UINT right);

// Sends a key press (`down`) or release to `hwnd` as WM_KEYDOWN / WM_KEYUP and accepts the
// event; a key without a virtual-key code is ignored (left to Qt).
void ZorvForwardKey(HWND hwnd, QKeyEvent* event, bool down);
