#pragma once
// CSpinButtonCtrl: an up-down control with a range (lower and upper limits, either way round:
// "up" moves towards the upper limit; the default range is 100 down to 0, as in Win32), a
// position, and an optional buddy window. A step asks the parent first (WM_NOTIFY UDN_DELTAPOS
// with the current position and the step; a non-zero answer cancels it), then moves, writes
// the position into the buddy with UDS_SETBUDDYINT, and sends WM_VSCROLL (WM_HSCROLL with
// UDS_HORZ) SB_THUMBPOSITION to the parent. With a UDS_SETBUDDYINT buddy, the position is read
// back from the buddy's text.
#include "mfcui/winstdctrls.h"
#include "mfcwnd/wnd.h"

class CSpinButtonCtrl : public CWnd {
public:
    CSpinButtonCtrl() = default;
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);

    void SetRange(short lower, short upper) { SendMessage(UDM_SETRANGE, 0, MAKELPARAM(upper, lower)); }
    void SetRange32(int lower, int upper) { SendMessage(UDM_SETRANGE32, static_cast<WPARAM>(lower), upper); }
    DWORD GetRange() const { return static_cast<DWORD>(SendMessage(UDM_GETRANGE)); }
    void GetRange(int& lower, int& upper) const { GetRange32(lower, upper); }
    void GetRange32(int& lower, int& upper) const
    {
        SendMessage(UDM_GETRANGE32, reinterpret_cast<WPARAM>(&lower), reinterpret_cast<LPARAM>(&upper));
    }
    int SetPos(int pos) { return static_cast<int>(SendMessage(UDM_SETPOS, 0, MAKELPARAM(pos, 0))); }
    int GetPos() const { return static_cast<int>(SendMessage(UDM_GETPOS)); }
    int SetPos32(int pos) { return static_cast<int>(SendMessage(UDM_SETPOS32, 0, pos)); }
    int GetPos32(BOOL* error = nullptr) const
    {
        return static_cast<int>(SendMessage(UDM_GETPOS32, 0, reinterpret_cast<LPARAM>(error)));
    }
    CWnd* SetBuddy(CWnd* buddy);
    CWnd* GetBuddy() const { return CWnd::FromHandle(reinterpret_cast<HWND>(SendMessage(UDM_GETBUDDY))); }
    // One step up (+1) or down (-1), as a click on an arrow.
    void Step(int delta);
};

void ZorvRegisterSpinButtonClass();
