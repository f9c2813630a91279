#pragma once
// CStatic: text labels (QLabel), pictures (SS_BITMAP / SS_ICON: the image set with SetBitmap or
// named by the template's resource id), and the kinds that paint themselves through GDI on the
// window's backing image: frames and rectangles (SS_BLACKFRAME ...), owner-drawn statics
// (SS_OWNERDRAW: WM_DRAWITEM to the parent, or DrawItem of the control's own object) and
// statics a program paints through GetDC. With SS_NOTIFY a click sends STN_CLICKED (a double
// click STN_DBLCLK) to the parent.
#include "gdi/gdidefs.h"
#include "mfcui/winstdctrls.h"
#include "mfcui/zorvcontrolwnd.h"
#include "mfcwnd/wnd.h"

class CStatic : public CWnd, public CZorvOwnerDrawn {
public:
    CStatic() = default;
    BOOL Create(LPCWSTR text, DWORD style, const RECT& rect, CWnd* parent, UINT id = 0xFFFF);
    BOOL Create(const char* text, DWORD style, const RECT& rect, CWnd* parent, UINT id = 0xFFFF);
    HBITMAP SetBitmap(HBITMAP bitmap);
    HBITMAP GetBitmap() const;
};

void ZorvRegisterStaticClass();
