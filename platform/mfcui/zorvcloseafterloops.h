#pragma once
// Closing a window while something waits for the user. A popup menu, a modal dialog and a modal
// Qt window (message box, file or colour dialog) each run a loop of their own on the stack of
// the code that opened them, which goes on once the loop returns: a frame closed from inside
// such a loop (its close box pressed by the window manager while a popup menu is open, the end
// of the session) would take the documents and views that code still uses. Such a close is
// taken once the loops are over: what waits is ended first as if cancelled, one loop after the
// other as each gives control back, and the window is then closed as its close box closes it.
#include "win/windef.h"

// Whether a popup menu, a modal dialog made from a template or a modal Qt window waits for the
// user now.
bool ZorvSomethingWaits();
// Sends `window` WM_CLOSE once nothing waits for the user (at once when nothing does), ending
// what waits first. Nothing happens when the window goes meanwhile, and nothing more when a
// close of the same window is already waiting.
void ZorvCloseOnceNothingWaits(HWND window);
