#pragma once
// The tab controls under the trees of the IFC Tree and Memo panes. CTabProperty owns the
// property grid (control 2) and keeps it filling the area below the tab headers: inset 3 pixels
// left, right and bottom and 30 pixels at the top. The grid's window is made at the control's
// first WM_SIZE. CVoskTabProperty adds a tooltip (made by the owning dialog) and relays mouse
// moves to it.
#include "app/panes/propertygridxml.h"
#include "mfcui/ctabctrl.h"
#include "mfcui/ctooltipctrl.h"

class CTabProperty : public CTabCtrl {
public:
    CTabProperty() = default;

    // The grid's window id and its insets in the tab control's client area.
    static constexpr UINT kGridId = 2;
    static constexpr int kInsetSide = 3;
    static constexpr int kInsetTop = 30;

    CPropertyGridCtrlXML m_wndGrid;
    CStringA m_strUnused;

protected:
    afx_msg int OnCreate(LPCREATESTRUCT cs);
    afx_msg void OnSize(UINT type, int cx, int cy);
    DECLARE_MESSAGE_MAP()
};

class CVoskTabProperty : public CTabProperty {
public:
    CVoskTabProperty() = default;
    BOOL PreTranslateMessage(MSG* msg) override;

    CToolTipCtrl m_wndToolTip;
};

// The creation handler the pane dialogs and tab controls share: the default procedure runs;
// -1 when it failed, else 0.
int ZorvPaneCreateDefault(CWnd* wnd, LPCREATESTRUCT cs);
