#pragma once
// CWaitCursor: the hourglass while an object of it lives (a long operation in a handler).
class CWaitCursor {
public:
    CWaitCursor();
    ~CWaitCursor();
    CWaitCursor(const CWaitCursor&) = delete;
    CWaitCursor& operator=(const CWaitCursor&) = delete;
    // Shows the hourglass again (after a message box restored the arrow).
    void Restore();
};
