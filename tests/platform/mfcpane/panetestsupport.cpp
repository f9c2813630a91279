/*
 * Builds the frame, the panes and the per-test surroundings that the pane tests run on. SetUp
 * starts the Qt application, refills the resource registry, empties the shared log and only then
 * makes the frame, whose OnCreate creates and docks the panes; each pane's OnCreate in turn fills
 * it with the children its flags ask for. Command handlers append to the one log behind PaneLog,
 * so a test can tell whether a pane or the frame took a command. TearDown destroys the window
 * before it resets the window state.
 */
#include "panetestsupport.h"

#include "support/qttestapp.h"

#include "mfcui/cdockingmanager.h"
#include "mfcui/zorvdialogtemplate.h"
#include "mfcui/zorvresources.h"

#include "win/zorvinput.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <cstdlib>

// The log is made on the first call and lives until the process ends, so entries would carry over
// between tests if SetUp did not clear it.
std::vector<std::string>& PaneLog()
{
    static std::vector<std::string> log;
    return log;
}

namespace {

} // namespace

QApplication* EnsurePaneApp()
{
    return ZorvTestQtApp();
}

// Must run before the frame is made: the pane with the toolbar loads IDT_PANETOOLS while it is
// being created.
void RegisterPaneResources()
{
    zorvres::RegisterString(IDR_PANEFRAME, "PaneTest");
    zorvres::RegisterToolBar(IDT_PANETOOLS, {24, 24, {ID_TOOL_MODE1, ID_TOOL_MODE2, ID_TOOL_MODE3, ID_TOOL_FIT}, {}});
    zorvres::RegisterString(ID_TOOL_MODE1, "Select\nSelect");
    zorvres::RegisterString(ID_TOOL_FIT, "Fit\nFit");
}

// Handling one event can post others, hence several rounds instead of one.
void PumpQt(int rounds)
{
    for (int i = 0; i < rounds; ++i)
        QCoreApplication::processEvents();
}

BEGIN_MESSAGE_MAP(CTestPane, CDockablePane)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_COMMAND(ID_TOOL_MODE1, &CTestPane::OnMode1)
    ON_COMMAND(ID_TOOL_MODE2, &CTestPane::OnMode2)
    ON_COMMAND(ID_TOOL_FIT, &CTestPane::OnFit)
    ON_UPDATE_COMMAND_UI(ID_TOOL_MODE1, &CTestPane::OnUpdateMode1)
    ON_UPDATE_COMMAND_UI(ID_TOOL_MODE3, &CTestPane::OnUpdateMode3)
END_MESSAGE_MAP()

int CTestPane::OnCreate(LPCREATESTRUCT cs)
{
    if (CDockablePane::OnCreate(cs) == -1)
        return -1;
    RECT client;
    GetClientRect(&client);
    // The flags are read only here, during creation, so the frame sets them before it calls
    // Create.
    if (m_withGrid) {
        if (!m_grid.Create(WS_VISIBLE | WS_CHILD, client, this, 2))
            return -1;
        m_grid.EnableHeaderCtrl(FALSE, "Property", "Value");
        m_grid.EnableDescriptionArea();
        m_grid.SetVSDotNetLook();
        m_grid.MarkModifiedProperties();
    }
    if (m_withDialog) {
        ZorvDialogTemplate dialog;
        dialog.style = WS_CHILD | WS_VISIBLE | DS_CONTROL;
        dialog.cx = 120;
        dialog.cy = 60;
        dialog.items.push_back(ZorvDialogItem::EditText(1001, 4, 4, 100, 14));
        if (!m_dialog.CreateIndirect(dialog, this))
            return -1;
        m_dialog.MoveWindow(&client);
    }
    if (m_withToolBar) {
        if (!m_toolBar.CreateEx(this, TBSTYLE_FLAT,
                WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP | CBRS_BORDER_BOTTOM | CBRS_GRIPPER | CBRS_HIDE_INPLACE,
                RECT{0, 0, 0, 0}, IDT_PANETOOLS))
            return -1;
        m_toolBar.LoadToolBar(IDT_PANETOOLS, 0, 0, TRUE);
        // With the pane as owner and routing through the frame off, ID_TOOL_FIT reaches OnFit here
        // although the frame maps the same id.
        m_toolBar.SetOwner(this);
        m_toolBar.SetRouteCommandsViaFrame(FALSE);
    }
    return 0;
}

// The window handle checks allow for a size message that comes before the children exist. With a
// toolbar 30 high in a client area 200 high, the grid starts at 30 and gets 170.
void CTestPane::OnSize(UINT type, int cx, int cy)
{
    CDockablePane::OnSize(type, cx, cy);
    ++m_sizeCalls;
    m_lastSize = CSize(cx, cy);
    RECT client;
    GetClientRect(&client);
    int top = 0;
    if (m_withToolBar && m_toolBar.m_hWnd) {
        m_toolBarHeight = m_toolBar.CalcFixedLayout(FALSE, TRUE).cy;
        m_toolBar.SetWindowPos(nullptr, 0, 0, client.right, m_toolBarHeight, SWP_NOACTIVATE | SWP_NOZORDER);
        top = m_toolBarHeight;
    }
    if (m_withDialog && m_dialog.m_hWnd)
        m_dialog.MoveWindow(&client);
    if (m_withGrid && m_grid.m_hWnd)
        m_grid.SetWindowPos(nullptr, 0, top, client.right, client.bottom - top, SWP_NOACTIVATE | SWP_NOZORDER);
}

BEGIN_MESSAGE_MAP(CPaneTestFrame, CMDIFrameWndEx)
    ON_WM_CREATE()
    ON_COMMAND(ID_TOOL_FIT, &CPaneTestFrame::OnFrameFit)
    ON_COMMAND(126, &CPaneTestFrame::OnCustomize)
END_MESSAGE_MAP()

int CPaneTestFrame::OnCreate(LPCREATESTRUCT cs)
{
    if (CMDIFrameWndEx::OnCreate(cs) == -1)
        return -1;
    CDockingManager::SetDockingMode(DT_SMART);
    EnableAutoHidePanes(CBRS_ALIGN_ANY);
    EnableDocking(CBRS_ALIGN_ANY);
    const char* titles[] = {"IFC Tree", "라이브러리", "Parameter Relations", "XML Window", "Memo"};
    const UINT ids[] = {150, 2, 7, 6, 12};
    m_panes[0].m_withGrid = true;
    m_panes[2].m_withToolBar = true;
    m_panes[3].m_withDialog = true;
    DWORD style = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | CBRS_RIGHT | CBRS_FLOAT_MULTI;
    // A pane that fails makes this return -1, which fails LoadFrame, and MakePaneFrame then
    // returns null.
    for (int i = 0; i < 5; ++i)
        if (!m_panes[i].Create(titles[i], this, RECT{0, 0, 200, 200}, TRUE, ids[i], style, AFX_CBRS_REGULAR_TABS,
                AFX_DEFAULT_DOCKING_PANE_STYLE))
            return -1;
    for (auto& pane : m_panes)
        pane.EnableDocking(CBRS_ALIGN_ANY);
    DockPane(&m_panes[0], CBRS_ALIGN_LEFT);
    DockPane(&m_panes[1]); // its style's side: right
    // Order matters: pane 1 must be docked before pane 2 can join it as a tab, and pane 0 before
    // pane 4 can go under it.
    m_panes[2].AttachToTabWnd(&m_panes[1], DM_SHOW, TRUE);
    DockPane(&m_panes[3], CBRS_ALIGN_BOTTOM);
    m_panes[4].DockToWindow(&m_panes[0], CBRS_ALIGN_BOTTOM);
    EnableWindowsDialog(131, "&Windows...", TRUE);
    // The id 126 is the one the message map ties to OnCustomize.
    EnablePaneMenu(TRUE, 126, "Customize...", 0xE800);
    return 0;
}

CPaneTestFrame* MakePaneFrame()
{
    auto* frame = new CPaneTestFrame;
    if (!frame->LoadFrame(IDR_PANEFRAME, WS_OVERLAPPEDWINDOW)) {
        return nullptr; // a failed creation deletes the frame with its window
    }
    return frame;
}

void PaneFrameTest::SetUp()
{
    EnsurePaneApp();
    zorvres::Clear();
    RegisterPaneResources();
    PaneLog().clear();
    m_frame = MakePaneFrame();
    ASSERT_NE(m_frame, nullptr);
}

// Runs even when SetUp's assertion failed, so the frame may be null. The frame is not deleted
// here, since it goes with its window.
void PaneFrameTest::TearDown()
{
    if (m_frame)
        m_frame->DestroyWindow();
    m_frame = nullptr;
    PumpQt(3);
    ZorvResetWindowState();
}

void PaneFrameTest::ShowFrame()
{
    m_frame->QtWindow()->resize(900, 640);
    m_frame->ShowWindow(SW_SHOW);
    PumpQt(20);
}
