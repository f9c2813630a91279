#pragma once
// CZorvInputLoop: what every modal input loop of the command handler holds for its duration,
// given back however the loop ends (a result, or an exception out of GetMessageW): the loop
// count that makes the handler busy, the mouse capture on the display window, the cursor and
// the view DC's raster operation; and where the loop takes its messages from, which keeps the
// display window from being closed under it.
#include "mfc/atltypes.h"
#include "win/winuser.h"
#include "zorvdb/dbtracker/zorvmodalloop.h"

class CDC;
class CWnd;
class CZorvCommandHandler;

class CZorvInputLoop {
public:
    explicit CZorvInputLoop(CZorvCommandHandler& handler);
    ~CZorvInputLoop();
    CZorvInputLoop(const CZorvInputLoop&) = delete;
    CZorvInputLoop& operator=(const CZorvInputLoop&) = delete;

    // The display window's client rectangle (empty without a window).
    CRect Client() const;
    void Capture();
    bool HasCapture() const;
    void ShowCursor(HCURSOR cursor);
    // Sets the view DC's raster operation until the loop ends.
    void SetRop(int rop);
    // The next message; false when the loop is to end as cancelled (CZorvModalLoop::Next).
    bool Next(MSG& msg) { return m_loop.Next(msg); }
    // Clears the one-shot snaps (intersection, centre, nearest) of the drawing settings.
    void ClearOneShotSnaps();

private:
    CZorvCommandHandler& m_handler;
    HWND m_window = nullptr;
    CZorvModalLoop m_loop;
    bool m_captured = false;
    bool m_cursorSet = false;
    HCURSOR m_oldCursor = nullptr;
    CDC* m_dc = nullptr;
    int m_oldRop = 0;
};
