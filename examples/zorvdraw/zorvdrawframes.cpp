/*
 * Builds the main frame with its bars and command pane, and ties their controls to one drawing at
 * a time. OnCreate makes and docks the controls, then puts them in the state without a drawing.
 * Showing a drawing rebinds the property combos and refills them, and releasing it returns to the
 * empty state by the same path. The command pane hosts the command dialog and keeps it as large as
 * itself.
 */
#include "zorvdrawframes.h"

#include "zorvdrawresources.h"

#include "mfcui/afxres.h"
#include "mfcwnd/wndmsgmap.h"

#include <QPushButton>

BEGIN_MESSAGE_MAP(CZorvDrawCommandPane, CDockablePane)
    ON_WM_CREATE()
    ON_WM_SIZE()
END_MESSAGE_MAP()

int CZorvDrawCommandPane::OnCreate(LPCREATESTRUCT cs)
{
    if (CDockablePane::OnCreate(cs) == -1) return -1;
    // The dialog is a child of the pane, so the pane's own window must exist first. Answering -1
    // makes the creation of the pane fail.
    return m_dlg.Create(this) ? 0 : -1;
}

void CZorvDrawCommandPane::OnSize(UINT type, int cx, int cy)
{
    CDockablePane::OnSize(type, cx, cy);
    // A size message can come before the dialog has a window, hence the check of the handle.
    if (m_dlg.m_hWnd) m_dlg.MoveWindow(0, 0, cx, cy, TRUE);
}

IMPLEMENT_DYNAMIC(CZorvDrawMainFrame, CMDIFrameWnd)

BEGIN_MESSAGE_MAP(CZorvDrawMainFrame, CMDIFrameWnd)
    ON_WM_CREATE()
END_MESSAGE_MAP()

int CZorvDrawMainFrame::OnCreate(LPCREATESTRUCT cs)
{
    if (CMDIFrameWnd::OnCreate(cs) == -1) return -1;
    if (!m_wndStatusBar.Create(this, WS_CHILD | WS_VISIBLE | CBRS_BOTTOM, AFX_IDW_STATUS_BAR)) return -1;
    m_wndStatusBar.setSyle();
    // The toolbar id also names the resource that LoadToolBar() reads, so
    // RegisterZorvDrawResources() must have run before the frame is created.
    if (!m_wndDrawBar.CreateEx(this, TBSTYLE_FLAT, WS_CHILD | WS_VISIBLE | CBRS_TOP, RECT{0, 0, 0, 0}, IDR_DRAW_TOOLBAR) ||
        !m_wndDrawBar.LoadToolBar(IDR_DRAW_TOOLBAR))
        return -1;
    m_wndDrawBar.SetWindowText("Draw");
    if (!m_wndLayerBar.CreateEx(this, TBSTYLE_FLAT, WS_CHILD | WS_VISIBLE | CBRS_TOP, RECT{0, 0, 0, 0},
                                IDR_ZORV_LAYERPROP_TOOLBAR) ||
        !m_wndLayerBar.LoadToolBar(IDR_ZORV_LAYERPROP_TOOLBAR))
        return -1;
    m_wndLayerBar.SetWindowText("Layer properties");
    m_wndLayerBar.CreateControl();
    if (!m_wndCommand.Create("Command", this, RECT{0, 0, 600, 140}, TRUE, ID_COMMAND_PANE,
                             WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | CBRS_BOTTOM))
        return -1;
    m_wndCommand.EnableDocking(CBRS_ALIGN_ANY);
    DockControlBar(&m_wndDrawBar);
    DockControlBar(&m_wndCommand, CBRS_ALIGN_BOTTOM);
    SetTitle("ZorvDraw");
    OnUpdateFrameTitle(TRUE);
    // Until a drawing is shown, its controls have nothing to work on.
    ShowDrawingProperties(nullptr);
    return 0;
}

void CZorvDrawMainFrame::ShowDrawingProperties(CZorvDbDatabase* db)
{
    // Commands run on a drawing: without one the command line takes nothing.
    if (CEditCmd* edit = CommandEdit()) edit->EnableWindow(db != nullptr);
    // The status bar's Grid, Snap and Orth switch the drawing's settings: without a drawing they
    // stand released and take no click (the view shows a drawing's settings on them).
    for (UINT id : {ID_ZORV_STATUS_GRID, ID_ZORV_STATUS_SNAP, ID_ZORV_STATUS_ORTHO}) {
        if (!db) m_wndStatusBar.SetCheck(id, false);
        if (QPushButton* button = m_wndStatusBar.Button(id)) button->setEnabled(db != nullptr);
    }
    // The combos can be used only once the bar has made its controls. If that fails, the command
    // edit and the status buttons above are already up to date.
    if (!m_wndLayerBar.m_bCreated && !m_wndLayerBar.CreateControl()) return;
    for (CZorvDbCombo* combo : DrawingCombos()) {
        // Drops the entries of the drawing shown before. For a null drawing the lists then stay
        // empty, as the function returns before makeList().
        combo->ResetContent();
        combo->setDatabase(db);
        // Without a drawing there is nothing to list or pick: the combo cannot be dropped.
        combo->EnableWindow(db != nullptr);
    }
    if (!db) return;
    m_wndLayerBar.m_cboLayer.makeList();
    m_wndLayerBar.m_cboColor.makeList();
    m_wndLayerBar.m_cboLinetype.makeList();
    m_wndLayerBar.m_cboLinewidth.makeList();
    m_wndLayerBar.nonSelectedEntity(db);
}

std::array<CZorvDbCombo*, 4> CZorvDrawMainFrame::DrawingCombos()
{
    return {&m_wndLayerBar.m_cboLayer, &m_wndLayerBar.m_cboColor, &m_wndLayerBar.m_cboLinetype,
        &m_wndLayerBar.m_cboLinewidth};
}

void CZorvDrawMainFrame::ReleaseDrawing(CZorvDbDatabase* db)
{
    // Before the bar's controls are created no combo can be bound to a drawing.
    if (!db || !m_wndLayerBar.m_bCreated) return;
    for (CZorvDbCombo* combo : DrawingCombos())
        if (combo->m_pDatabase == db) {
            // Only the drawing that is shown gets here: releasing B while A is shown changes
            // nothing. One call unbinds all four combos, so the loop ends at the first match.
            ShowDrawingProperties(nullptr);
            return;
        }
}

// Unlike the main frame, this class can be created from its runtime class, which needs the default
// constructor.
IMPLEMENT_DYNCREATE(CZorvDrawChildFrame, CMDIChildWnd)

BEGIN_MESSAGE_MAP(CZorvDrawChildFrame, CMDIChildWnd)
END_MESSAGE_MAP()
