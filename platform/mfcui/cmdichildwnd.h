#pragma once
// An MDI child frame: one document window inside the main frame's MDI area, around its view.
// Its title is the document's; activating it activates its view (OnActivateView) and shows its
// document template's menu in the main frame.
#include "mfcui/cframewnd.h"

#include <QMdiSubWindow>
#include <QPointer>

class CMDIFrameWnd;


class CMDIChildWnd : public CFrameWnd {
    DECLARE_DYNCREATE(CMDIChildWnd)
public:
    CMDIChildWnd() = default;
    ~CMDIChildWnd() override;

    BOOL LoadFrame(UINT id, DWORD style = WS_CHILD | WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE, CWnd* parent = nullptr,
        CCreateContext* context = nullptr) override;
    BOOL DestroyWindow() override;
    CMDIFrameWnd* GetMDIFrame() const { return m_pMDIFrame; }
    void MDIActivate();
    virtual void OnMDIActivate(BOOL activate, CWnd* activateWnd, CWnd* deactivateWnd);
    void ActivateFrame(int showCommand = -1) override;
    void OnUpdateFrameTitle(BOOL addToTitle) override;
    QWidget* QtWidget() const override;
    HMENU GetSharedMenu() const { return m_hMenuShared; }

protected:
    BOOL OnCreateClient(LPCREATESTRUCT cs, CCreateContext* context) override;

    CMDIFrameWnd* m_pMDIFrame = nullptr;
    HMENU m_hMenuShared = nullptr; // the document template's menu (not owned)
    QPointer<QMdiSubWindow> m_subWindow;
};

class CMDIChildWndEx : public CMDIChildWnd {
    DECLARE_DYNCREATE(CMDIChildWndEx)
};
