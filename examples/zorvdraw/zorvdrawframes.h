#pragma once
// ZorvDraw's frames: the main MDI frame with its status bar (the cursor's coordinates show in
// its first pane) and the plain child frame around each drawing's view.
#include "mfcui/cmdichildwnd.h"
#include "mfcui/cmdiframewnd.h"
#include "mfcui/cstatusbar.h"

class CZorvDrawMainFrame : public CMDIFrameWnd {
    DECLARE_DYNAMIC(CZorvDrawMainFrame)
public:
    CZorvDrawMainFrame() = default;
    CStatusBar& StatusBar() { return m_wndStatusBar; }

protected:
    afx_msg int OnCreate(LPCREATESTRUCT cs);
    CStatusBar m_wndStatusBar;
    DECLARE_MESSAGE_MAP()
};

class CZorvDrawChildFrame : public CMDIChildWnd {
    DECLARE_DYNCREATE(CZorvDrawChildFrame)
public:
    CZorvDrawChildFrame() = default;

protected:
    DECLARE_MESSAGE_MAP()
};
