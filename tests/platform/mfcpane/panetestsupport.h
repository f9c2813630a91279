#pragma once
// A small main frame for the pane tests: five panes (one with a toolbar routed to it, one
// holding a property grid) created, docked and tabbed as a program does in its OnCreate.
#include "mfcui/cdialog.h"
#include "mfcui/cdockablepane.h"
#include "mfcui/cmdiframewnd.h"
#include "mfcui/cmfcpropertygridctrl.h"
#include "mfcui/ctoolbar.h"
#include "mfcwnd/wndmsgmap.h"

#include <gtest/gtest.h>

#include <QApplication>

#include <string>
#include <vector>

enum : UINT {
    IDR_PANEFRAME = 128,
    IDT_PANETOOLS = 318,
    ID_TOOL_MODE1 = 32787,
    ID_TOOL_MODE2 = 32788,
    ID_TOOL_FIT = 32789,
    ID_TOOL_MODE3 = 32790,
};

std::vector<std::string>& PaneLog();
QApplication* EnsurePaneApp();
void RegisterPaneResources();
// Lets Qt lay out and paint.
void PumpQt(int rounds = 10);

// A pane that records its sizes and, when asked, carries the toolbar: its commands come to the
// pane (mode commands logged, the mode command checked by update-UI, ID_TOOL_MODE3 disabled).
class CTestPane : public CDockablePane {
public:
    bool m_withToolBar = false;
    bool m_withGrid = false;
    bool m_withDialog = false; // a modeless child dialog with an edit (id 1001) filling the pane
    CDialog m_dialog;
    CMFCToolBar m_toolBar;
    CMFCPropertyGridCtrl m_grid;
    int m_mode = 0;
    int m_sizeCalls = 0;
    CSize m_lastSize{0, 0};
    int m_toolBarHeight = 0;

protected:
    afx_msg int OnCreate(LPCREATESTRUCT cs);
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void OnMode1() { m_mode = 1; PaneLog().push_back("pane:mode1"); }
    afx_msg void OnMode2() { m_mode = 2; PaneLog().push_back("pane:mode2"); }
    afx_msg void OnFit() { PaneLog().push_back("pane:fit"); }
    afx_msg void OnUpdateMode1(CCmdUI* ui) { ui->SetCheck(m_mode == 1); }
    afx_msg void OnUpdateMode3(CCmdUI* ui) { ui->Enable(FALSE); }
    DECLARE_MESSAGE_MAP()
};

class CPaneTestFrame : public CMDIFrameWndEx {
public:
    CTestPane m_panes[5];
    // The frame handles the toolbar's fit command too: it must not hear of the pane's button.
    afx_msg void OnFrameFit() { PaneLog().push_back("frame:fit"); }
    afx_msg void OnCustomize() { PaneLog().push_back("frame:customize"); }

protected:
    afx_msg int OnCreate(LPCREATESTRUCT cs);
    DECLARE_MESSAGE_MAP()
};

// Makes and shows nothing: the frame with its five panes docked (0 left, 1 and 2 right, tabbed,
// 3 bottom, 4 under 0). The caller destroys it with DestroyWindow.
CPaneTestFrame* MakePaneFrame();

// A test with the pane frame made afresh (resources registered, the log emptied) and destroyed.
class PaneFrameTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // Shows the frame at 900 by 640 and lets Qt lay it out.
    void ShowFrame();

    CPaneTestFrame* m_frame = nullptr;
};
