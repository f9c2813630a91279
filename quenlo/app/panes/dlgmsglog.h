#pragma once
// CDlgMsgLog: the Memo pane's dialog (template 327). Above, the memo tree (control 1003), one
// row per memo of the document, titled; below, a tab "Messages" (control 1004) holding a
// property grid; between them a horizontal splitter (999). Selecting a memo shows its messages
// in the grid, one group per message named by its date, and moves the active 3D view's camera
// to the memo's viewport.
#include "app/memoviewport.h"
#include "app/panes/splitterbar.h"
#include "app/panes/tabproperty.h"
#include "mfcui/cdialog.h"
#include "mfcwnd/ctreectrl.h"
#include "mfcwnd/gdiobject.h"

#include <functional>

struct CMemo;

class CDlgMsgLog : public CDialog {
public:
    explicit CDlgMsgLog(CWnd* parent = nullptr);
    ~CDlgMsgLog() override;

    BOOL OnInitDialog() override;
    // Escape and Enter pressed in the pane do not close it.
    BOOL PreTranslateMessage(MSG* msg) override;

    // Tree above, splitter, tab below: each half of the height, inset 3 pixels.
    void AdjustLayout();
    // The caret memo's messages in the grid, and its camera on the active view.
    void ShowMemo();
    void SetPropListFont();

    CTreeCtrl& GetTree() { return m_wndTree; }
    CVoskTabProperty& GetTab() { return m_wndTab; }
    CPropertyGridCtrlXML* GetGrid() { return &m_wndTab.m_wndGrid; }

    // Where a shown memo's camera goes. The default sets it on the active view of the main
    // frame's active child (nothing without one); tests put their own view there. Returns the
    // handler it replaces.
    using CameraHandler = std::function<void(const MemoViewPort&)>;
    static CameraHandler SetCameraHandler(CameraHandler handler);

protected:
    void DoDataExchange(CDataExchange* dx) override;
    afx_msg int OnCreate(LPCREATESTRUCT cs);
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void OnTreeSelChanged(NMHDR* header, LRESULT* result);
    DECLARE_MESSAGE_MAP()

private:
    BOOL m_bInitialized = FALSE;
    CTreeCtrl m_wndTree;
    CVoskTabProperty m_wndTab;
    CSplitterBar m_wndSplitter;
    CFont m_fntPropList;
};
