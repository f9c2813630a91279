#pragma once
// CZorvModalLoop: where a modal loop of the interactive layer (an input loop of the command
// handler, a tracker's loop) takes its messages from. While it lives, the loop's display window
// cannot be closed under it: closing that window, the frame around it or the program waits for
// the loop (a modal scope of the platform) and asks it to end first.
//
// Next() hands Ctrl+F4 (the MDI area's key that closes the drawing's window) to the frame, as the
// program's own loop does, and answers false instead of a message when the loop is to end as
// cancelled (the path it takes for Esc or for the program quitting):
// - the program quits: WM_QUIT is put back, so that the loops outside end too and the program's
//   own loop gets it last;
// - the display window went (destroyed by its host while the loop waited);
// - a window is being closed: every loop ends, and a loop that starts meanwhile ends at once.
#include "win/winuser.h"
#include "win/zorvmodalscope.h"

class CZorvModalLoop {
public:
    explicit CZorvModalLoop(HWND window);
    bool Next(MSG& msg);

private:
    HWND m_window;
    CZorvModalScope m_scope;
};
