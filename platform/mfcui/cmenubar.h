#pragma once
// The menu bar as a bar of the frame (the feature pack's dockable menu bar). The frame's Qt
// menu bar shows the menu; this object gives it the id and bar calls the frame's code expects.
#include "mfcui/ccontrolbar.h"

class CMFCMenuBar : public CControlBar {
public:
    BOOL Create(CWnd* parent, DWORD style = WS_CHILD | WS_VISIBLE | CBRS_TOP, UINT id = 0xE806);
    void OnUpdateCmdUI(CFrameWnd*, BOOL) override {}
    static void SetShowAllCommands(BOOL = TRUE) {}
};
