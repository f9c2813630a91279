#pragma once
// CChildFrame: the plain MDI child frame around each document's 3D view.
#include "mfcui/cmdichildwnd.h"

class CChildFrame : public CMDIChildWndEx {
    DECLARE_DYNCREATE(CChildFrame)
public:
    CChildFrame() = default;

protected:
    DECLARE_MESSAGE_MAP()
};
