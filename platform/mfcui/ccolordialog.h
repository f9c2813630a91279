#pragma once
// CColorDialog: asks for a colour, starting from `initial`, through the modal seam.
#include "mfcwnd/wnd.h"

#define CC_RGBINIT 0x00000001
#define CC_FULLOPEN 0x00000002

struct CHOOSECOLORW {
    DWORD lStructSize;
    HWND hwndOwner;
    COLORREF rgbResult;
    DWORD Flags;
};

class CColorDialog {
public:
    explicit CColorDialog(COLORREF initial = 0, DWORD flags = 0, CWnd* parent = nullptr);
    virtual ~CColorDialog() = default;

    // IDOK with a colour chosen (GetColor), IDCANCEL otherwise (the colour stays as it was).
    virtual INT_PTR DoModal();
    COLORREF GetColor() const { return m_cc.rgbResult; }
    void SetCurrentColor(COLORREF color) { m_cc.rgbResult = color; }

    CHOOSECOLORW m_cc{};
};
