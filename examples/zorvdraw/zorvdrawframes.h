#pragma once
// ZorvDraw's frames: the main MDI frame with the library's status bar (the cursor's coordinates
// show in its first pane; its Grid, Snap and Orth buttons switch the active drawing's settings),
// the Draw toolbar and the command window docked at the bottom; and the plain child frame around
// each drawing's view.
#include "mfcui/cdockablepane.h"
#include "mfcui/cmdichildwnd.h"
#include "mfcui/cmdiframewnd.h"
#include "mfcui/ctoolbar.h"
#include "zorvdb/dbdialog/ctoolbarlayerprop.h"
#include "zorvdb/dbdialog/dlgcommand.h"
#include "zorvdb/dbdialog/zorvdbstatusbar.h"

#include <array>

// The pane that holds the library's command window.
class CZorvDrawCommandPane : public CDockablePane {
public:
    CDlgCommand& Window() { return m_dlg; }

protected:
    afx_msg int OnCreate(LPCREATESTRUCT cs);
    afx_msg void OnSize(UINT type, int cx, int cy);
    CDlgCommand m_dlg;
    DECLARE_MESSAGE_MAP()
};

class CZorvDrawMainFrame : public CMDIFrameWnd {
    DECLARE_DYNAMIC(CZorvDrawMainFrame)
public:
    CZorvDrawMainFrame() = default;
    CZorvDbStatusbar& StatusBar() { return m_wndStatusBar; }
    CZorvDrawCommandPane& CommandPane() { return m_wndCommand; }
    // The command window's history and edit (null before the frame is created).
    CWnd* HistoryWindow() { return m_wndCommand.Window().m_history.m_hWnd ? &m_wndCommand.Window().m_history : nullptr; }
    CEditCmd* CommandEdit() { return m_wndCommand.Window().m_command.m_hWnd ? &m_wndCommand.Window().m_command : nullptr; }
    // The layer-property toolbar: its combos list the drawing's layers, colours, linetypes and
    // line weights and show its current ones (nothing listed for a null drawing).
    // ShowDrawingProperties binds them and the command edit to the drawing shown (null: none,
    // all disabled).
    CToolbarLayerProp& LayerBar() { return m_wndLayerBar; }
    CToolBar& DrawBar() { return m_wndDrawBar; }
    void ShowDrawingProperties(CZorvDbDatabase* db);
    // A drawing's database is about to be freed: the controls bound to it let it go (emptied and
    // disabled, the command edit too) until another drawing is shown.
    void ReleaseDrawing(CZorvDbDatabase* db);

protected:
    afx_msg int OnCreate(LPCREATESTRUCT cs);
    std::array<CZorvDbCombo*, 4> DrawingCombos();
    CZorvDbStatusbar m_wndStatusBar;
    CToolBar m_wndDrawBar;
    CToolbarLayerProp m_wndLayerBar;
    CZorvDrawCommandPane m_wndCommand;
    DECLARE_MESSAGE_MAP()
};

class CZorvDrawChildFrame : public CMDIChildWnd {
    DECLARE_DYNCREATE(CZorvDrawChildFrame)
public:
    CZorvDrawChildFrame() = default;

protected:
    DECLARE_MESSAGE_MAP()
};
