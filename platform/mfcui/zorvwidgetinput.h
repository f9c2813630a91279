#pragma once
// What the Qt widgets standing for common controls share in passing their input on to their
// window: mouse buttons become the window's button messages, keys its key messages.
#include "win/winuser.h"

class QKeyEvent;
class QMouseEvent;

// The message for a Qt button event: `left` or `right` for those buttons, 0 for any other.
UINT ZorvButtonMessage(const QMouseEvent* event, UINT left, UINT right);

// A key press (`down`) or release in a control's widget, handed to our queue as the control's
// keyboard input (CZorvHostWidget::InjectKey): the loop that runs pre-translates it (a modal
// dialog's dialog manager, the frames' accelerators) before the control gets WM_KEYDOWN / WM_KEYUP.
// Accepts the event; a key that stands for nothing of ours is ignored (left to Qt).
void ZorvForwardKey(HWND hwnd, QKeyEvent* event, bool down);

// A key that an edit keeps for its text even where a frame around it has an accelerator for it,
// judged with the modifiers' state: cut, copy, paste and select all (Ctrl+X, C, V, A;
// Ctrl+Insert, Shift+Insert, Shift+Delete), Alt+Backspace, and Ctrl with the arrows, Home, End,
// Backspace or Delete (moves and deletions by word); with `undo` its own undo, Ctrl+Z, too.
bool ZorvEditKeepsKey(UINT vk, bool undo);
