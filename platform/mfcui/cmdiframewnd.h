#pragma once
// The MDI main frame: its client area is a Qt MDI area holding one child frame per document
// window. It keeps the active child, shows the active document's menu (the default menu when
// none is open), puts the document's name in its title and routes commands through the active
// child (view, document, child frame) before itself and the application.
#include "mfcui/cframewnd.h"

#include <vector>

class CMDIChildWnd;
class QMdiArea;

class CMDIFrameWnd : public CFrameWnd {
    DECLARE_DYNAMIC(CMDIFrameWnd)
public:
    CMDIFrameWnd() = default;

    CMDIChildWnd* MDIGetActive(BOOL* maximized = nullptr) const;
    // Makes `child` the active one (nullptr: none); the views hear of it (OnActivateView).
    void MDIActivate(CMDIChildWnd* child);
    void MDINext();
    void MDIPrev();
    void MDICascade();
    void MDITile();
    const std::vector<CMDIChildWnd*>& Children() const { return m_children; }
    QMdiArea* MdiArea() const { return m_pMdiArea; }

    CFrameWnd* GetActiveFrame() override;
    CView* GetActiveView() const override;
    CDocument* GetActiveDocument() override;
    BOOL OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* handlerInfo) override;
    BOOL TranslateAccelerators(MSG* msg) override;
    void OnUpdateFrameTitle(BOOL addToTitle) override;
    // Shows the frame; its views hear of activation through their child frames.
    void ActivateFrame(int showCommand = -1) override { ShowWindow(showCommand == -1 ? SW_SHOW : showCommand); }

    // For the child frames.
    void AddChild(CMDIChildWnd* child);
    void RemoveChild(CMDIChildWnd* child);

protected:
    afx_msg void OnWindowNext() { MDINext(); }
    afx_msg void OnWindowCascade() { MDICascade(); }
    afx_msg void OnWindowTile() { MDITile(); }
    afx_msg void OnUpdateMDIWindowCmd(CCmdUI* ui);
    BOOL OnCreateClient(LPCREATESTRUCT cs, CCreateContext* context) override;
    void CreateQtWindow() override;
    // Shows the menu of the active child's document template (or the default one).
    void ShowMenuForActive();

    QMdiArea* m_pMdiArea = nullptr;
    std::vector<CMDIChildWnd*> m_children;
    CMDIChildWnd* m_pActiveChild = nullptr;
    bool m_bActivating = false;
    DECLARE_MESSAGE_MAP()
};

// The feature pack's main frame: the same, plus its saved layout (LoadFrame restores it after
// the application's PreLoadState, closing saves it).
class CMDIFrameWndEx : public CMDIFrameWnd {
    DECLARE_DYNAMIC(CMDIFrameWndEx)
public:
    BOOL LoadFrame(UINT id, DWORD style = WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE, CWnd* parent = nullptr,
        CCreateContext* context = nullptr) override;
    void DockPane(CControlBar* bar, UINT side = 0) { DockControlBar(bar, side); }
    void EnableWindowsDialog(UINT, const char*, BOOL = FALSE) {}
    void EnablePaneMenu(BOOL, UINT, const char*, UINT, BOOL = FALSE, BOOL = FALSE) {}
    void EnableAutoHidePanes(DWORD) {}
    void EnableDocking(DWORD) {}
};
