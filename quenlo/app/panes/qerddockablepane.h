#pragma once
// CQerdDockablePane: one of the main frame's five docking panes. The frame sets the pane's kind
// (1 to 5) before it creates the window; the window then creates the one dialog of its kind
// inside itself, modeless, and keeps it filling the pane.
//
//   kind 1: library (template 310)          kind 2: IFC Tree, CDlgProperty (312)
//   kind 3: parameter relations (315)       kind 4: XML window (309)      kind 5: memo (327)
//
// The pane holds the IFC Tree dialog itself; the dialogs of the other kinds come from factories
// their own code registers (SetDialogFactory). A kind outside 1 to 5, or one without a dialog,
// leaves the pane empty. Kinds 3 and 5 also carry the pane toolbar (its commands go to the pane
// alone); only kind 3 gives it a place, above its dialog. While a kind-2 pane has its dialog, it answers what the document and
// the views ask of the IFC Tree pane (it installs its CIfcTreePaneLink).
#include "app/panes/dlgproperty.h"
#include "app/panes/ifctreepanelink.h"
#include "mfcui/cdockablepane.h"
#include "mfcui/ctoolbar.h"

#include <functional>
#include <memory>

class CDlgXmlAttributeView;

class CQerdDockablePane : public CDockablePane {
public:
    CQerdDockablePane();
    ~CQerdDockablePane() override;
    // A pane of that kind that has its window (the first made); null when none.
    static CQerdDockablePane* FindKind(int kind);

    // Creates the dialog of a kind as a modeless child of `pane`; null when it cannot.
    using DialogFactory = std::function<std::unique_ptr<CDialog>(CWnd* pane)>;
    static void SetDialogFactory(int kind, DialogFactory factory);

    // The dialog the pane created (null for an empty pane).
    CDialog* GetCurrentDialog() const { return m_pCurrentDialog; }
    // The dialog of the pane of `kind` made last and still alive (null when there is none).
    static CDialog* DialogOfKind(int kind);
    // The IFC Tree dialog (it has a window only in a kind-2 pane).
    CDlgProperty& GetPropertyDialog() { return m_dlgProperty; }
    // The Parameter Relations dialog (it has a window only in a kind-3 pane).
    CDlgXmlAttributeView& GetAttributeDialog() { return *m_dlgAttView; }
    // The pane's own toolbar (a window only in kind-3 and kind-5 panes).
    CToolBar& GetToolBar() { return m_wndToolBar; }

    int m_nKind = 0;

protected:
    afx_msg int OnCreate(LPCREATESTRUCT cs);
    afx_msg void OnSize(UINT type, int cx, int cy);
    // The toolbar's figure commands: pan, zoom in, zoom out (click modes 1 to 3) and fit.
    afx_msg void OnPanePan();
    afx_msg void OnPaneZoomIn();
    afx_msg void OnPaneZoomOut();
    afx_msg void OnPaneFit();
    afx_msg void OnUpdateFigureCommand(CCmdUI* cmdUI);
    DECLARE_MESSAGE_MAP()

private:
    CDlgProperty m_dlgProperty;
    std::unique_ptr<CDlgXmlAttributeView> m_dlgAttView;
    CToolBar m_wndToolBar;
    CIfcTreePaneLink m_link{this};
    std::unique_ptr<CDialog> m_otherDialog;
    CDialog* m_pCurrentDialog = nullptr;
};
