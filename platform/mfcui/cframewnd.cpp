#include "mfcui/cframewnd.h"

#include "mfcui/afxres.h"
#include "mfcui/ccreatecontext.h"
#include "mfcui/ccontrolbar.h"
#include "mfcui/cdocument.h"
#include "mfcui/cdockablepane.h"
#include "mfcui/cstatusbar.h"
#include "mfcui/cview.h"
#include "mfcui/cwinapp.h"
#include "mfcui/winmenu.h"
#include "mfcui/zorvcontrolwnd.h"
#include "mfcui/zorvfirstpanelayout.h"
#include "mfcui/zorvqtmenu.h"
#include "win/unicodeconv.h"
#include "win/zorvmodalscope.h"
#include "winhost/zorvembeddedwidget.h"
#include "winhost/zorvhostwidget.h"

#include <QApplication>
#include <QByteArray>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMenu>
#include <QLayout>
#include <QMenuBar>
#include <QPixmap>
#include <QScreen>
#include <QThread>
#include <QToolBar>

namespace {

// The Qt main window of a frame: closing it asks the frame (WM_CLOSE), which decides.
class ZorvFrameWindow : public QMainWindow {
public:
    explicit ZorvFrameWindow(CFrameWnd* frame) : m_frame(frame) {}
    void Release() { m_frame = nullptr; }

protected:
    void closeEvent(QCloseEvent* event) override
    {
        event->ignore();
        CZorvEmbeddedNotifyScope scope;
        // Behind a modal dialog the frame is disabled and takes no close, as in Win32.
        if (m_frame && m_frame->m_hWnd && ::IsWindowEnabled(m_frame->m_hWnd))
            m_frame->SendMessage(WM_CLOSE);
    }
    // A key nothing inside the window took (the focus on the MDI area, a bar, or nowhere at all,
    // as after the control that had it was disabled) is keyboard input for the frame all the
    // same: the frame's accelerators have it first (Ctrl+O with no document open).
    void keyPressEvent(QKeyEvent* event) override
    {
        if (!m_frame || !m_frame->m_hWnd || !CZorvHostWidget::InjectKey(m_frame->m_hWnd, event, true))
            QMainWindow::keyPressEvent(event);
    }
    void keyReleaseEvent(QKeyEvent* event) override
    {
        if (!m_frame || !m_frame->m_hWnd || !CZorvHostWidget::InjectKey(m_frame->m_hWnd, event, false))
            QMainWindow::keyReleaseEvent(event);
    }
    // A right click on one of the window's own toolbars or its menu bar asks the frame first.
    void contextMenuEvent(QContextMenuEvent* event) override
    {
        bool onBar = false;
        for (QWidget* w = childAt(event->pos()); w && w != this; w = w->parentWidget()) {
            if ((qobject_cast<QToolBar*>(w) || qobject_cast<QMenuBar*>(w)) && w->parentWidget() == this) {
                onBar = true;
                break;
            }
        }
        const QPoint at = event->globalPos();
        if (onBar && m_frame && m_frame->m_hWnd && m_frame->OnBarContextMenu(POINT{at.x(), at.y()})) {
            event->accept();
            return;
        }
        QMainWindow::contextMenuEvent(event);
    }

private:
    CFrameWnd* m_frame;
};

// The frame's icon is the picture of its resource id; the first frame with one (the program's
// main window) lends it to every window that has none of its own (dialogs, message boxes).
void ShowResourceIcon(QWidget* window, UINT id)
{
    const QImage picture = ZorvResourceImage(id);
    if (picture.isNull() || !window)
        return;
    const QIcon icon(QPixmap::fromImage(picture));
    window->setWindowIcon(icon);
    if (QApplication::windowIcon().isNull())
        QApplication::setWindowIcon(icon);
}

} // namespace

IMPLEMENT_DYNCREATE(CFrameWnd, CWnd)

BEGIN_MESSAGE_MAP(CFrameWnd, CWnd)
    ON_WM_CREATE()
    ON_WM_CLOSE()
    ON_WM_QUERYENDSESSION()
    ON_WM_ENDSESSION()
    ON_WM_DESTROY()
    ON_WM_SIZE()
    ON_WM_SHOWWINDOW()
    ON_UPDATE_COMMAND_UI(ID_INDICATOR_CAPS, &CFrameWnd::OnUpdateKeyIndicator)
    ON_UPDATE_COMMAND_UI(ID_INDICATOR_NUM, &CFrameWnd::OnUpdateKeyIndicator)
    ON_UPDATE_COMMAND_UI(ID_INDICATOR_SCRL, &CFrameWnd::OnUpdateKeyIndicator)
    ON_UPDATE_COMMAND_UI(ID_VIEW_STATUS_BAR, &CFrameWnd::OnUpdateControlBarMenu)
    ON_COMMAND_EX(ID_VIEW_STATUS_BAR, &CFrameWnd::OnBarCheck)
    ON_UPDATE_COMMAND_UI(ID_VIEW_TOOLBAR, &CFrameWnd::OnUpdateControlBarMenu)
    ON_COMMAND_EX(ID_VIEW_TOOLBAR, &CFrameWnd::OnBarCheck)
END_MESSAGE_MAP()

CFrameWnd::CFrameWnd() = default;

CFrameWnd::~CFrameWnd()
{
    for (CControlBar* bar : m_bars)
        bar->m_pDockSite = nullptr;
    if (m_hMenuDefault)
        ::DestroyMenu(m_hMenuDefault);
    m_qtSignals.reset();
    if (m_ownedWindow) {
        auto* window = static_cast<ZorvFrameWindow*>(m_ownedWindow.release());
        window->Release();
        // The frame may go from inside an event of its own window (its X, or File > Exit in the
        // handler of a menu the window owns): the window goes once that event has returned.
        ZorvDisposeWidget(window);
    }
}

CFrameWnd* ZorvFrameOf(CWnd* wnd)
{
    for (HWND h = wnd ? wnd->m_hWnd : nullptr; h; h = ::GetParent(h))
        if (auto* frame = dynamic_cast<CFrameWnd*>(CWnd::FromHandlePermanent(h)))
            return frame;
    return nullptr;
}

bool CFrameWnd::IsMainWindow() const
{
    CWinApp* app = AfxGetApp();
    return app && app->m_pMainWnd == this;
}

void CFrameWnd::CreateQtWindow()
{
    m_qtSignals = std::make_unique<QObject>();
    m_ownedWindow = std::make_unique<ZorvFrameWindow>(this);
    m_pMainWindow = m_ownedWindow.get();
    m_pMainWindow->resize(1024, 768);
    QObject::connect(m_pMainWindow->menuBar(), &QMenuBar::triggered, m_qtSignals.get(), [this](QAction* action) {
        CZorvEmbeddedNotifyScope scope;
        // A disabled frame (behind a modal dialog) takes no menu command, as in Win32.
        if (action->data().isValid() && action->data().toUInt() != 0 && m_hWnd && ::IsWindowEnabled(m_hWnd))
            SendMessage(WM_COMMAND, MAKEWPARAM(action->data().toUInt(), 0), 0);
    });
}

QWidget* CFrameWnd::QtWidget() const
{
    return m_pMainWindow;
}

BOOL CFrameWnd::LoadFrame(UINT id, DWORD style, CWnd* parent, CCreateContext* context)
{
    if (m_hWnd)
        return FALSE;
    m_nIDHelp = id;
    m_dwStyle = style;
    std::string title = AfxLoadString(id);
    if (auto nl = title.find('\n'); nl != std::string::npos)
        title = title.substr(0, nl);
    m_strTitle = title;
    if (!(style & WS_CHILD)) {
        CreateQtWindow();
        ShowResourceIcon(m_pMainWindow, id);
    }
    if (!m_hMenuDefault)
        m_hMenuDefault = ZorvLoadMenu(id);
    if (const auto* table = zorvres::FindAccelerators(id))
        m_accelerators = *table;
    std::wstring wtitle = unicode::Utf8ToWide(title);
    RECT rect{0, 0, 1024, 768};
    if (!CreateEx(0, nullptr, wtitle.c_str(), style & ~(FWS_ADDTOTITLE | FWS_PREFIXTITLE), rect, parent, 0, context))
        return FALSE;
    if (m_hMenuDefault && !m_hMenuShown)
        SetMenu(m_hMenuDefault);
    OnUpdateFrameTitle(TRUE);
    return TRUE;
}

BOOL CFrameWnd::DestroyWindow()
{
    if (!m_hWnd)
        return FALSE;
    m_pViewActive = nullptr;
    // The frame deletes itself as its window goes (PostNcDestroy): nothing may touch it after.
    return ::DestroyWindow(m_hWnd);
}

void CFrameWnd::PostNcDestroy()
{
    delete this;
}

int CFrameWnd::OnCreate(LPCREATESTRUCT cs)
{
    auto* context = cs ? static_cast<CCreateContext*>(cs->lpCreateParams) : nullptr;
    if (!OnCreateClient(cs, context))
        return -1;
    return 0;
}

BOOL CFrameWnd::OnCreateClient(LPCREATESTRUCT, CCreateContext* context)
{
    if (context && context->m_pNewViewClass)
        return CreateView(context, AFX_IDW_PANE_FIRST) != nullptr;
    return TRUE;
}

CWnd* CFrameWnd::CreateView(CCreateContext* context, UINT id)
{
    CObject* obj = context->m_pNewViewClass->CreateObject();
    auto* view = dynamic_cast<CWnd*>(obj);
    if (!view) {
        delete obj;
        return nullptr;
    }
    RECT rect{0, 0, 640, 480};
    if (!view->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, rect, this, id, context)) {
        if (!view->m_hWnd)
            delete view;
        return nullptr;
    }
    return view;
}

namespace {

// Whether the frame's close has to wait for the modal loops working on it; if so they are asked
// to end and `message` goes to the frame again once they have.
bool FrameWaitsForModalLoops(HWND frame, UINT message, WPARAM wParam = 0)
{
    if (!ZorvModalScopeOpenIn(frame))
        return false;
    ZorvEndModalScopesThen([frame, message, wParam] {
        if (::IsWindow(frame))
            ::SendMessageW(frame, message, wParam, 0);
    });
    return true;
}

} // namespace

void CFrameWnd::OnClose()
{
    if (FrameWaitsForModalLoops(m_hWnd, WM_CLOSE))
        return;
    CWinApp* app = AfxGetApp();
    if (IsMainWindow()) {
        if (app && !app->SaveAllModified())
            return;
        if (app)
            app->CloseAllDocuments(FALSE);
        if (app)
            app->OnMainFrameClosing(this);
    } else if (CDocument* doc = GetActiveDocument()) {
        if (!doc->CanCloseFrame(this))
            return;
    }
    DestroyWindow();
}

BOOL CFrameWnd::OnQueryEndSession()
{
    CWinApp* app = AfxGetApp();
    return app && IsMainWindow() ? app->SaveAllModified() : TRUE;
}

void CFrameWnd::OnEndSession(BOOL ending)
{
    CWinApp* app = AfxGetApp();
    if (!ending || !app || !IsMainWindow() || FrameWaitsForModalLoops(m_hWnd, WM_ENDSESSION, TRUE))
        return;
    app->CloseAllDocuments(TRUE);
    app->OnMainFrameClosing(this);
    DestroyWindow();
}

void CFrameWnd::OnDestroy()
{
    m_pViewActive = nullptr;
    if (IsMainWindow()) {
        AfxGetApp()->m_pMainWnd = nullptr;
        // The program's loop ends once it takes the quit from the queue.
        ::PostQuitMessage(0);
    }
    Default();
}

void CFrameWnd::OnSize(UINT type, int cx, int cy)
{
    Default();
    if (m_pViewActive && type != SIZE_MINIMIZED && cx > 0 && cy > 0 && !m_pMainWindow)
        m_pViewActive->MoveWindow(0, 0, cx, cy);
}

CDocument* CFrameWnd::GetActiveDocument()
{
    CView* view = GetActiveView();
    return view ? view->GetDocument() : nullptr;
}

void CFrameWnd::SetActiveView(CView* view, BOOL notify)
{
    CView* old = m_pViewActive;
    if (view == old)
        return;
    m_pViewActive = view;
    if (notify) {
        if (old)
            old->OnActivateView(FALSE, view, old);
        if (view)
            view->OnActivateView(TRUE, view, old);
    }
}

void CFrameWnd::InitialUpdateFrame(CDocument* doc, BOOL makeVisible)
{
    CView* view = nullptr;
    if (!GetActiveView()) {
        for (HWND h = ::GetWindow(m_hWnd, GW_CHILD); h && !view; h = ::GetWindow(h, GW_HWNDNEXT))
            view = dynamic_cast<CView*>(CWnd::FromHandlePermanent(h));
        if (view)
            SetActiveView(view, FALSE);
    }
    // Every view of the frame gets its initial update.
    for (HWND h = ::GetWindow(m_hWnd, GW_CHILD); h; h = ::GetWindow(h, GW_HWNDNEXT))
        if (dynamic_cast<CView*>(CWnd::FromHandlePermanent(h)))
            ::SendMessageW(h, WM_INITIALUPDATE, 0, 0);
    (void)doc;
    if (makeVisible)
        ActivateFrame();
    OnUpdateFrameTitle(TRUE);
}

void CFrameWnd::ActivateFrame(int showCommand)
{
    ShowWindow(showCommand == -1 ? SW_SHOW : showCommand);
    if (CView* view = GetActiveView())
        view->OnActivateView(TRUE, view, view);
}

void CFrameWnd::OnShowWindow(BOOL show, UINT status)
{
    Default();
    // The Qt window follows the frame's window.
    if (m_pMainWindow && status == 0)
        m_pMainWindow->setVisible(show != FALSE);
    if (show && m_pMainWindow && m_pMainWindow->isVisible() && m_bPanesAtFirstSizes) {
        m_bPanesAtFirstSizes = false;
        std::vector<CDockablePane*> panes;
        for (CControlBar* bar : m_bars)
            if (auto* pane = dynamic_cast<CDockablePane*>(bar))
                panes.push_back(pane);
        ZorvArrangeFirstDockedPanes(m_pMainWindow, panes);
    }
    // Panes floating in windows of their own (a restored layout's) come up above the frame.
    if (show && m_pMainWindow && m_pMainWindow->isVisible())
        for (CControlBar* bar : m_bars)
            if (auto* pane = dynamic_cast<CDockablePane*>(bar); pane && pane->IsFloating())
                pane->KeepAboveFrame();
}

void CFrameWnd::OnUpdateFrameTitle(BOOL addToTitle)
{
    std::string title = m_strTitle;
    CDocument* doc = GetActiveDocument();
    if (addToTitle && (m_dwStyle & FWS_ADDTOTITLE) && doc && !doc->GetTitle().IsEmpty()) {
        std::string docTitle = doc->GetTitle().GetString();
        title = (m_dwStyle & FWS_PREFIXTITLE) ? docTitle + " - " + m_strTitle : m_strTitle + " - " + docTitle;
    }
    if (m_hWnd)
        ::SetWindowTextW(m_hWnd, unicode::Utf8ToWide(title).c_str());
    if (m_pMainWindow)
        m_pMainWindow->setWindowTitle(QString::fromStdString(title));
}

void CFrameWnd::SetMenu(HMENU menu)
{
    m_hMenuShown = menu;
    RebuildMenuBar();
}

void CFrameWnd::RebuildMenuBar()
{
    if (!m_pMainWindow)
        return;
    QMenuBar* bar = m_pMainWindow->menuBar();
    if (m_hMenuShown)
        ZorvFillMenuBar(bar, m_hMenuShown);
    else
        bar->clear();
    for (QAction* action : bar->actions())
        if (action->menu())
            HookMenu(action->menu());
    // New titles may need another height (a script of their own): the shown window lays the bar
    // out again at once, as a menu set on a shown window is, else titles taller than its old
    // height go behind its extension button until the window is next laid out.
    bar->updateGeometry();
    if (m_pMainWindow->isVisible() && m_pMainWindow->layout())
        m_pMainWindow->layout()->activate();
}

void CFrameWnd::HookMenu(QMenu* menu)
{
    QObject::connect(menu, &QMenu::aboutToShow, m_qtSignals.get(), [this, menu] {
        if (HMENU h = ZorvMenuOf(menu)) {
            ZorvUpdateMenuItems(h, this);
            if (CWinApp* app = AfxGetApp())
                app->UpdateRecentFileMenu(h);
            if (GetMenuItemCount(h) != menu->actions().size()) {
                // The recent-file items changed the menu's shape: build it again.
                for (QAction* a : menu->actions())
                    if (a->menu())
                        a->menu()->deleteLater();
                menu->clear();
                ZorvFillQMenu(menu, h);
                for (QAction* a : menu->actions())
                    if (a->menu())
                        HookMenu(a->menu());
            } else {
                ZorvSyncQMenu(menu, h);
            }
        }
    });
    QObject::connect(menu, &QMenu::hovered, m_qtSignals.get(), [this](QAction* action) {
        if (action->data().isValid())
            SetMessageText(action->data().toUInt());
    });
    QObject::connect(menu, &QMenu::aboutToHide, m_qtSignals.get(), [this] { ShowIdleMessage(); });
}

void CFrameWnd::UpdateMenuUI()
{
    if (!m_hMenuShown)
        return;
    ZorvUpdateMenuItems(m_hMenuShown, this);
    if (CWinApp* app = AfxGetApp())
        app->UpdateRecentFileMenu(m_hMenuShown);
    RebuildMenuBar();
}

BOOL CFrameWnd::TranslateAccelerators(MSG* msg)
{
    return RunAccelerator(m_accelerators, msg);
}

BOOL CFrameWnd::TranslateAcceleratorsAround(HWND window, MSG* msg)
{
    // GetParent of a popup is its owner: the walk goes up through child windows only.
    for (HWND h = window; h && (GetWindowLongPtrW(h, GWL_STYLE) & WS_CHILD);) {
        h = ::GetParent(h);
        auto* frame = dynamic_cast<CFrameWnd*>(CWnd::FromHandlePermanent(h));
        if (frame && frame->TranslateAccelerators(msg))
            return TRUE;
    }
    return FALSE;
}

BOOL CFrameWnd::RunAccelerator(const std::vector<ACCEL>& table, MSG* msg)
{
    if (!msg || (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN))
        return FALSE;
    BYTE mods = 0;
    if (::GetKeyState(VK_SHIFT) < 0)
        mods |= FSHIFT;
    if (::GetKeyState(VK_CONTROL) < 0)
        mods |= FCONTROL;
    if (::GetKeyState(VK_MENU) < 0)
        mods |= FALT;
    for (const ACCEL& a : table) {
        if (!(a.fVirt & FVIRTKEY) || a.key != static_cast<WORD>(msg->wParam))
            continue;
        if ((a.fVirt & (FSHIFT | FCONTROL | FALT)) != mods)
            continue;
        if (!m_hWnd || !::IsWindowEnabled(m_hWnd))
            return TRUE;
        // A command that update-UI disables is not run; the key is used up all the same.
        CCmdUI ui;
        ui.m_nID = a.cmd;
        ui.DoUpdate(this, TRUE);
        if (ui.m_bEnabled)
            SendMessage(WM_COMMAND, MAKEWPARAM(a.cmd, 1), 0);
        return TRUE;
    }
    return FALSE;
}

BOOL CFrameWnd::PreTranslateMessage(MSG* msg)
{
    return TranslateAccelerators(msg);
}

BOOL CFrameWnd::OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* handlerInfo)
{
    if (CView* view = GetActiveView())
        if (view->OnCmdMsg(id, code, extra, handlerInfo))
            return TRUE;
    if (CWnd::OnCmdMsg(id, code, extra, handlerInfo))
        return TRUE;
    // A frame inside another frame leaves the application to the outer one.
    if (m_dwStyle & WS_CHILD)
        return FALSE;
    CWinApp* app = AfxGetApp();
    return app && app->OnCmdMsg(id, code, extra, handlerInfo);
}

void CFrameWnd::AddControlBar(CControlBar* bar)
{
    m_bars.push_back(bar);
}

void CFrameWnd::RemoveControlBar(CControlBar* bar)
{
    std::erase(m_bars, bar);
}

CControlBar* CFrameWnd::GetControlBar(UINT id) const
{
    for (CControlBar* bar : m_bars)
        if (bar->GetBarId() == id)
            return bar;
    return nullptr;
}

void CFrameWnd::DockControlBar(CControlBar* bar, UINT side)
{
    if (bar)
        bar->Dock(side);
}

void CFrameWnd::ShowControlBar(CControlBar* bar, BOOL show, BOOL)
{
    if (bar)
        bar->ShowBar(show);
}

void CFrameWnd::UpdateControlBarsUI()
{
    for (CControlBar* bar : std::vector<CControlBar*>(m_bars))
        bar->OnUpdateCmdUI(this, TRUE);
}

void CFrameWnd::SetMessageText(const char* text)
{
    if (auto* status = dynamic_cast<CStatusBar*>(GetControlBar(AFX_IDW_STATUS_BAR)))
        status->SetPaneText(0, text);
}

void CFrameWnd::SetMessageText(UINT id)
{
    std::string message;
    GetMessageString(id, message);
    SetMessageText(message.c_str());
}

void CFrameWnd::GetMessageString(UINT id, std::string& message) const
{
    message = AfxCommandPrompt(id);
}

void CFrameWnd::ShowIdleMessage()
{
    SetMessageText(AFX_IDS_IDLEMESSAGE);
}

void CFrameWnd::OnUpdateKeyIndicator(CCmdUI* ui)
{
    int key = ui->m_nID == ID_INDICATOR_CAPS ? VK_CAPITAL : ui->m_nID == ID_INDICATOR_NUM ? VK_NUMLOCK : VK_SCROLL;
    ui->Enable((::GetKeyState(key) & 1) != 0);
}

void CFrameWnd::OnUpdateControlBarMenu(CCmdUI* ui)
{
    CControlBar* bar = GetControlBar(ui->m_nID);
    if (!bar) {
        ui->ContinueRouting();
        return;
    }
    ui->SetCheck(bar->IsBarVisible() ? 1 : 0);
}

BOOL CFrameWnd::OnBarCheck(UINT id)
{
    CControlBar* bar = GetControlBar(id);
    if (!bar)
        return FALSE;
    ShowControlBar(bar, !bar->IsBarVisible());
    return TRUE;
}

void CFrameWnd::SaveBarState(const char* section) const
{
    CWinApp* app = AfxGetApp();
    if (!app || !m_pMainWindow)
        return;
    QByteArray state = m_pMainWindow->saveState().toBase64();
    app->WriteProfileString(section, "BarState", state.constData());
    // The window's size and place (and whether it is maximised) go with the bars.
    SaveWindowPlacement(section);
}

void CFrameWnd::SaveWindowPlacement(const char* section) const
{
    CWinApp* app = AfxGetApp();
    if (!app || !m_pMainWindow)
        return;
    QByteArray placement = m_pMainWindow->saveGeometry().toBase64();
    app->WriteProfileString(section, "WindowPlacement", placement.constData());
}

BOOL CFrameWnd::LoadWindowPlacement(const char* section)
{
    CWinApp* app = AfxGetApp();
    if (!app || !m_pMainWindow)
        return FALSE;
    CStringA placement = app->GetProfileString(section, "WindowPlacement", "");
    if (placement.IsEmpty())
        return FALSE;
    return m_pMainWindow->restoreGeometry(QByteArray::fromBase64(QByteArray(placement.GetString()))) ? TRUE : FALSE;
}

BOOL CFrameWnd::LoadBarState(const char* section)
{
    CWinApp* app = AfxGetApp();
    if (!app || !m_pMainWindow)
        return FALSE;
    if (!LoadWindowPlacement(section)) {
        if (QScreen* screen = QGuiApplication::primaryScreen()) {
            // No place of its own yet: the window takes the screen's work area.
            m_pMainWindow->setGeometry(screen->availableGeometry());
            m_pMainWindow->setWindowState(m_pMainWindow->windowState() | Qt::WindowMaximized);
        }
    }
    CStringA text = app->GetProfileString(section, "BarState", "");
    if (text.IsEmpty())
        return FALSE;
    QByteArray state = QByteArray::fromBase64(QByteArray(text.GetString()));
    // A damaged entry is refused by Qt and changes nothing.
    if (!m_pMainWindow->restoreState(state))
        return FALSE;
    m_bPanesAtFirstSizes = false;
    return TRUE;
}
