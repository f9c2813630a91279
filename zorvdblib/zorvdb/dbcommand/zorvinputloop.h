#pragma once
// CZorvInputLoop: what every modal input loop of the command handler holds for its duration,
// given back however the loop ends (a result, or an exception out of GetMessageW): the loop
// count that makes the handler busy, the mouse capture on the display window, the cursor and
// the view DC's raster operation.
#include "mfc/atltypes.h"
#include "win/winuser.h"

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
    // The next message; false for WM_QUIT, which is put back for the host's own loop.
    bool Next(MSG& msg);
    // Clears the one-shot snaps (intersection, centre, nearest) of the drawing settings.
    void ClearOneShotSnaps();

private:
    CZorvCommandHandler& m_handler;
    HWND m_window = nullptr;
    bool m_captured = false;
    bool m_cursorSet = false;
    HCURSOR m_oldCursor = nullptr;
    CDC* m_dc = nullptr;
    int m_oldRop = 0;
};
