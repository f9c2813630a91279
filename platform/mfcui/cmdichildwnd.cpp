#include "mfcui/cmdichildwnd.h"

#include "mfcui/ccreatecontext.h"
#include "mfcui/cdoctemplate.h"
#include "mfcui/cdocument.h"
#include "mfcui/cmdiframewnd.h"
#include "mfcui/cview.h"
#include "mfcui/cwinapp.h"
#include "mfcui/zorvcontrolwnd.h"
#include "win/unicodeconv.h"
#include "winhost/zorvembeddedwidget.h"
#include "winhost/zorvhostwidget.h"

#include "mfcui/winmenu.h"

#include <QCloseEvent>
#include <QIcon>
#include <QImage>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPixmap>

IMPLEMENT_DYNCREATE(CMDIChildWnd, CFrameWnd)
IMPLEMENT_DYNCREATE(CMDIChildWndEx, CMDIChildWnd)

namespace {

// The subwindow closing asks the child frame (WM_CLOSE), which decides.
class ZorvChildSubWindow : public QMdiSubWindow {
public:
    explicit ZorvChildSubWindow(CMDIChildWnd* child) : m_child(child) {}
    void Release() { m_child = nullptr; }

protected:
    void closeEvent(QCloseEvent* event) override
    {
        event->ignore();
        // Its title bar's X, its system menu or the Ctrl+F4 of Qt: the frame may go in answer,
        // unless the main frame is disabled behind a modal dialog (as in Win32, it takes no close).
        CZorvEmbeddedNotifyScope scope;
        CWnd* main = m_child ? m_child->GetParent() : nullptr;
        if (m_child && m_child->m_hWnd && (!main || ::IsWindowEnabled(main->m_hWnd)))
            m_child->SendMessage(WM_CLOSE);
    }

private:
    CMDIChildWnd* m_child;
};

} // namespace

CMDIChildWnd::~CMDIChildWnd()
{
    if (m_subWindow) {
        static_cast<ZorvChildSubWindow*>(m_subWindow.data())->Release();
        // The frame may go from inside an event of its subwindow (the title bar's X is handled in
        // the subwindow's mouse handler, which goes on using it after the close).
        ZorvDisposeWidget(m_subWindow.data());
    }
}

BOOL CMDIChildWnd::LoadFrame(UINT id, DWORD style, CWnd* parent, CCreateContext* context)
{
    CWinApp* app = AfxGetApp();
    if (!parent && app)
        parent = app->m_pMainWnd;
    m_pMDIFrame = dynamic_cast<CMDIFrameWnd*>(parent);
    if (!m_pMDIFrame)
        return FALSE;
    if (context && context->m_pNewDocTemplate)
        m_hMenuShared = context->m_pNewDocTemplate->GetSharedMenu();
    // The child uses the template's menu and accelerators, not menus of its own.
    m_hMenuDefault = nullptr;
    if (!CFrameWnd::LoadFrame(id, style | WS_CHILD, parent, context))
        return FALSE;
    if (m_hMenuDefault) {
        ::DestroyMenu(m_hMenuDefault);
        m_hMenuDefault = nullptr;
    }
    m_hMenuShown = nullptr;
    m_accelerators.clear();

    // The subwindow shows the view (or the frame when it has none).
    HWND shown = m_hWnd;
    for (HWND h = ::GetWindow(m_hWnd, GW_CHILD); h; h = ::GetWindow(h, GW_HWNDNEXT))
        if (dynamic_cast<CView*>(CWnd::FromHandlePermanent(h))) {
            shown = h;
            break;
        }
    auto* sub = new ZorvChildSubWindow(this);
    sub->setAttribute(Qt::WA_DeleteOnClose, false);
    sub->setWidget(new CZorvHostWidget(shown));
    sub->resize(640, 480);
    // The child's icon is the picture of its resource id, else the program's.
    const QImage picture = ZorvResourceImage(id);
    if (!picture.isNull())
        sub->setWindowIcon(QIcon(QPixmap::fromImage(picture)));
    else if (m_pMDIFrame->QtWidget())
        sub->setWindowIcon(m_pMDIFrame->QtWidget()->windowIcon());
    m_subWindow = sub;
    if (QMdiArea* area = m_pMDIFrame->MdiArea())
        area->addSubWindow(sub);
    m_pMDIFrame->AddChild(this);
    return TRUE;
}

BOOL CMDIChildWnd::OnCreateClient(LPCREATESTRUCT cs, CCreateContext* context)
{
    return CFrameWnd::OnCreateClient(cs, context);
}

BOOL CMDIChildWnd::DestroyWindow()
{
    if (!m_hWnd)
        return FALSE;
    CMDIFrameWnd* main = m_pMDIFrame;
    if (main) {
        if (main->MDIGetActive() == this && m_pViewActive)
            m_pViewActive->OnActivateView(FALSE, nullptr, m_pViewActive);
        main->RemoveChild(this);
    }
    if (m_subWindow)
        m_subWindow->hide();
    return CFrameWnd::DestroyWindow();
}

void CMDIChildWnd::MDIActivate()
{
    if (m_pMDIFrame)
        m_pMDIFrame->MDIActivate(this);
}

void CMDIChildWnd::OnMDIActivate(BOOL activate, CWnd*, CWnd*)
{
    CView* view = GetActiveView();
    if (view)
        view->OnActivateView(activate, view, view);
}

void CMDIChildWnd::ActivateFrame(int showCommand)
{
    ShowWindow(showCommand == -1 ? SW_SHOW : showCommand);
    if (m_subWindow && showCommand != SW_HIDE)
        m_subWindow->show();
    if (m_pMDIFrame)
        m_pMDIFrame->MDIActivate(this);
}

void CMDIChildWnd::OnUpdateFrameTitle(BOOL addToTitle)
{
    CDocument* doc = GetActiveDocument();
    std::string title = doc && addToTitle ? doc->GetTitle().GetString() : m_strTitle;
    if (m_hWnd)
        ::SetWindowTextW(m_hWnd, unicode::Utf8ToWide(title).c_str());
    if (m_subWindow)
        m_subWindow->setWindowTitle(QString::fromStdString(title));
    if (m_pMDIFrame && m_pMDIFrame->MDIGetActive() == this)
        m_pMDIFrame->OnUpdateFrameTitle(TRUE);
}

QWidget* CMDIChildWnd::QtWidget() const
{
    return m_subWindow.data();
}
