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

// A key that an edit keeps for its text even where a frame around it has an accelerator for it,
// judged with the modifiers' state: cut, copy, paste and select all (Ctrl+X, C, V, A;
// Ctrl+Insert, Shift+Insert, Shift+Delete), Alt+Backspace, and Ctrl with the arrows, Home, End,
// Backspace or Delete (moves and deletions by word); with `undo` its own undo, Ctrl+Z, too.
bool ZorvEditKeepsKey(UINT vk, bool undo);

// A key pressed in a control, offered to the accelerators of the frames around `hwnd` before the
// control takes it (Ctrl+O in a pane's tree opens a file). True when a frame took it. The
// modifiers' state follows the event.
bool ZorvOfferKeyToFrames(HWND hwnd, const QKeyEvent* event);
