#pragma once
// CButton: push buttons (default or not), check boxes (two or three states, automatic or not),
// radio buttons (automatic ones check themselves and clear the others of their group: the
// sibling controls from the nearest WS_GROUP control before it up to the next WS_GROUP
// control), group boxes, bitmap buttons and owner-drawn buttons. A click sends BN_CLICKED to
// the parent after an automatic button has changed its state; the second click of a double click
// on an owner-drawn, user or radio button (or any with BS_NOTIFY) sends BN_DOUBLECLICKED instead.
// Group boxes let the pointer through to the controls they frame.
#include "gdi/gdidefs.h"
#include "mfcui/winstdctrls.h"
#include "mfcui/zorvcontrolwnd.h"
#include "mfcwnd/wnd.h"

class CButton : public CWnd, public CZorvOwnerDrawn {
public:
    CButton() = default;
    BOOL Create(LPCWSTR caption, DWORD style, const RECT& rect, CWnd* parent, UINT id);
    BOOL Create(const char* caption, DWORD style, const RECT& rect, CWnd* parent, UINT id);

    int GetCheck() const { return static_cast<int>(SendMessage(BM_GETCHECK)); }
    void SetCheck(int check) { SendMessage(BM_SETCHECK, static_cast<WPARAM>(check)); }
    UINT GetState() const { return static_cast<UINT>(SendMessage(BM_GETSTATE)); }
    void SetState(BOOL highlight) { SendMessage(BM_SETSTATE, static_cast<WPARAM>(highlight)); }
    UINT GetButtonStyle() const { return GetStyle() & 0xFFFF; }
    void SetButtonStyle(UINT style, BOOL redraw = TRUE) { SendMessage(BM_SETSTYLE, style, redraw); }
    HBITMAP SetBitmap(HBITMAP bitmap);
    HBITMAP GetBitmap() const;
    // Presses the button as the user would (BN_CLICKED to the parent).
    void Click() { SendMessage(BM_CLICK); }
};

void ZorvRegisterButtonClass();
