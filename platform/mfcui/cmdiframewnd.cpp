#include "mfcui/cmdiframewnd.h"

#include "mfcui/afxres.h"
#include "mfcui/cdoctemplate.h"
#include "mfcui/cdocument.h"
#include "mfcui/cmdichildwnd.h"
#include "mfcui/cview.h"
#include "mfcui/cwinapp.h"
#include "mfcui/winmenu.h"
#include "mfcui/zorvmodal.h"
#include "mfcui/zorvwindowsdialog.h"

#include <QCursor>
#include <QEvent>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QStyle>

#include <algorithm>

namespace {

// Gives a new child window the place a desktop's MDI client gives a window that names no size:
// the next step of the cascade from the top left, as large as the client area less the
// cascade's steps. A child made before the area is on the screen at its size (a file opened at
// start-up) gets that place when the area shows, and keeps following the area's size until
// somebody else moves or sizes it.
class ZorvMdiPlacer : public QObject {
public:
    explicit ZorvMdiPlacer(QMdiArea* area) : QObject(area), m_area(area) { area->installEventFilter(this); }

    void Add(QMdiSubWindow* sub)
    {
        Child child{sub, m_placed++, QRect()};
        if (Ready())
            Place(child);
        m_children.append(child);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_area && (event->type() == QEvent::Show || event->type() == QEvent::Resize) && Ready()) {
            QList<Child> kept;
            for (Child& child : m_children) {
                // Children the user or the program placed, maximised or closed are left alone.
                if (!child.sub || child.sub->isMaximized() || child.sub->isMinimized()
                    || (!child.placed.isNull() && child.sub->geometry() != child.placed))
                    continue;
                Place(child);
                kept.append(child);
            }
            m_children = kept;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    struct Child {
        QPointer<QMdiSubWindow> sub;
        int index = 0;
        QRect placed; // where it was put last (null: not yet)
    };

    bool Ready() const { return m_area->isVisible() && !m_area->viewport()->size().isEmpty(); }

    void Place(Child& child) const
    {
        QMdiSubWindow* sub = child.sub;
        const QSize client = m_area->viewport()->size();
        const int step = std::max(1, sub->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, sub)
                + sub->style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, sub));
        const int steps = client.height() / (3 * step);
        const int at = step * (child.index % (steps + 1));
        sub->setGeometry(at, at, std::max(step * 4, client.width() - step * steps),
            std::max(step * 3, client.height() - step * steps));
        child.placed = sub->geometry();
    }

    QMdiArea* m_area;
    int m_placed = 0;
    QList<Child> m_children;
};

} // namespace

IMPLEMENT_DYNAMIC(CMDIFrameWnd, CFrameWnd)
IMPLEMENT_DYNAMIC(CMDIFrameWndEx, CMDIFrameWnd)

BEGIN_MESSAGE_MAP(CMDIFrameWnd, CFrameWnd)
    ON_COMMAND(ID_WINDOW_CASCADE, &CMDIFrameWnd::OnWindowCascade)
    ON_COMMAND(ID_WINDOW_TILE_HORZ, &CMDIFrameWnd::OnWindowTile)
    ON_COMMAND(ID_WINDOW_TILE_VERT, &CMDIFrameWnd::OnWindowTile)
    ON_COMMAND(ID_NEXT_PANE, &CMDIFrameWnd::OnWindowNext)
    ON_UPDATE_COMMAND_UI_RANGE(ID_WINDOW_CASCADE, ID_WINDOW_TILE_VERT, &CMDIFrameWnd::OnUpdateMDIWindowCmd)
END_MESSAGE_MAP()

void CMDIFrameWnd::CreateQtWindow()
{
    CFrameWnd::CreateQtWindow();
    m_pMdiArea = new QMdiArea(m_pMainWindow);
    new ZorvMdiPlacer(m_pMdiArea);
    m_pMainWindow->setCentralWidget(m_pMdiArea);
    QObject::connect(m_pMdiArea, &QMdiArea::subWindowActivated, m_qtSignals.get(), [this](QMdiSubWindow* sub) {
        if (m_bActivating || !sub)
            return;
        for (CMDIChildWnd* child : m_children)
            if (child->QtWidget() == sub)
                MDIActivate(child);
    });
}

BOOL CMDIFrameWnd::OnCreateClient(LPCREATESTRUCT, CCreateContext*)
{
    return TRUE; // the client is the Qt MDI area
}

CMDIChildWnd* CMDIFrameWnd::MDIGetActive(BOOL* maximized) const
{
    if (maximized) {
        auto* sub = m_pActiveChild ? qobject_cast<QMdiSubWindow*>(m_pActiveChild->QtWidget()) : nullptr;
        *maximized = sub && sub->isMaximized();
    }
    return m_pActiveChild;
}

void CMDIFrameWnd::AddChild(CMDIChildWnd* child)
{
    m_children.push_back(child);
    auto* sub = qobject_cast<QMdiSubWindow*>(child->QtWidget());
    if (!sub || !m_pMdiArea)
        return;
    for (QObject* helper : m_pMdiArea->children())
        if (auto* placer = dynamic_cast<ZorvMdiPlacer*>(helper))
            placer->Add(sub);
    // Maximising or restoring a child changes the frame's title.
    QObject::connect(sub, &QMdiSubWindow::windowStateChanged, m_pMdiArea,
        [this](Qt::WindowStates old, Qt::WindowStates now) {
            if ((old ^ now) & Qt::WindowMaximized)
                OnUpdateFrameTitle(TRUE);
        });
}

void CMDIFrameWnd::RemoveChild(CMDIChildWnd* child)
{
    std::erase(m_children, child);
    if (m_pActiveChild == child) {
        m_pActiveChild = nullptr;
        if (!m_children.empty()) {
            MDIActivate(m_children.back());
        } else {
            ShowMenuForActive();
            OnUpdateFrameTitle(TRUE);
            ShowIdleMessage();
        }
    }
}

void CMDIFrameWnd::MDIActivate(CMDIChildWnd* child)
{
    if (child == m_pActiveChild)
        return;
    if (child && std::find(m_children.begin(), m_children.end(), child) == m_children.end())
        return;
    CMDIChildWnd* old = m_pActiveChild;
    m_pActiveChild = child;
    m_bActivating = true;
    if (old)
        old->OnMDIActivate(FALSE, child, old);
    if (child) {
        child->OnMDIActivate(TRUE, child, old);
        if (auto* sub = qobject_cast<QMdiSubWindow*>(child->QtWidget()); sub && m_pMdiArea)
            m_pMdiArea->setActiveSubWindow(sub);
    }
    m_bActivating = false;
    ShowMenuForActive();
    OnUpdateFrameTitle(TRUE);
    // The idle text may tell of the active document.
    ShowIdleMessage();
}

void CMDIFrameWnd::ShowMenuForActive()
{
    HMENU menu = m_hMenuDefault;
    if (m_pActiveChild && m_pActiveChild->GetSharedMenu())
        menu = m_pActiveChild->GetSharedMenu();
    if (menu != m_hMenuShown)
        SetMenu(menu);
}

void CMDIFrameWnd::MDINext()
{
    if (m_children.size() < 2 || !m_pActiveChild)
        return;
    auto it = std::find(m_children.begin(), m_children.end(), m_pActiveChild);
    ++it;
    MDIActivate(it == m_children.end() ? m_children.front() : *it);
}

void CMDIFrameWnd::MDIPrev()
{
    if (m_children.size() < 2 || !m_pActiveChild)
        return;
    auto it = std::find(m_children.begin(), m_children.end(), m_pActiveChild);
    MDIActivate(it == m_children.begin() ? m_children.back() : *(it - 1));
}

void CMDIFrameWnd::MDICascade()
{
    if (m_pMdiArea)
        m_pMdiArea->cascadeSubWindows();
}

void CMDIFrameWnd::MDITile()
{
    if (m_pMdiArea)
        m_pMdiArea->tileSubWindows();
}

void CMDIFrameWnd::OnUpdateMDIWindowCmd(CCmdUI* ui)
{
    ui->Enable(m_pActiveChild != nullptr);
}

CFrameWnd* CMDIFrameWnd::GetActiveFrame()
{
    return m_pActiveChild ? static_cast<CFrameWnd*>(m_pActiveChild) : this;
}

CView* CMDIFrameWnd::GetActiveView() const
{
    return m_pActiveChild ? m_pActiveChild->GetActiveView() : nullptr;
}

CDocument* CMDIFrameWnd::GetActiveDocument()
{
    return m_pActiveChild ? m_pActiveChild->GetActiveDocument() : nullptr;
}

BOOL CMDIFrameWnd::OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* handlerInfo)
{
    // The active child first (its view, document, template and the child frame itself) ...
    if (m_pActiveChild && m_pActiveChild->OnCmdMsg(id, code, extra, handlerInfo))
        return TRUE;
    // ... then this frame's own map and the application.
    if (CWnd::OnCmdMsg(id, code, extra, handlerInfo))
        return TRUE;
    CWinApp* app = AfxGetApp();
    return app && app->OnCmdMsg(id, code, extra, handlerInfo);
}

BOOL CMDIFrameWnd::TranslateMDISysAccel(MSG* msg)
{
    // The MDI area's own key: Ctrl+F4 closes the active document window (as its X does). A
    // disabled frame (behind a modal dialog) closes nothing.
    if (!msg || !m_pActiveChild || msg->message != WM_KEYDOWN || msg->wParam != VK_F4 || ::GetKeyState(VK_CONTROL) >= 0
        || ::GetKeyState(VK_SHIFT) < 0 || ::GetKeyState(VK_MENU) < 0)
        return FALSE;
    if (::IsWindowEnabled(m_hWnd))
        m_pActiveChild->SendMessage(WM_CLOSE);
    return TRUE;
}

BOOL TranslateMDISysAccel(HWND window, LPMSG msg)
{
    for (HWND h = window; h; h = ::GetParent(h))
        if (auto* frame = dynamic_cast<CMDIFrameWnd*>(CWnd::FromHandlePermanent(h)))
            return frame->TranslateMDISysAccel(msg);
    return FALSE;
}

BOOL CMDIFrameWnd::TranslateAccelerators(MSG* msg)
{
    if (!msg || (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN))
        return FALSE;
    if (TranslateMDISysAccel(msg))
        return TRUE;
    // The active document's table first, then the frame's own.
    if (m_pActiveChild) {
        CDocument* doc = m_pActiveChild->GetActiveDocument();
        const CDocTemplate* tmpl = doc ? doc->GetDocTemplate() : nullptr;
        if (tmpl && !tmpl->GetAccelerators().empty()) {
            std::vector<ACCEL> table = tmpl->GetAccelerators();
            if (RunAccelerator(table, msg))
                return TRUE;
        }
    }
    return CFrameWnd::TranslateAccelerators(msg);
}

void CMDIFrameWnd::OnUpdateFrameTitle(BOOL addToTitle)
{
    // With the active child maximised the frame shows its own title, and the MDI area adds the
    // child's in brackets: "Quenlo - [duplex.ifc]".
    BOOL maximized = FALSE;
    if (MDIGetActive(&maximized) && maximized)
        addToTitle = FALSE;
    CFrameWnd::OnUpdateFrameTitle(addToTitle);
}

BOOL CMDIFrameWndEx::LoadFrame(UINT id, DWORD style, CWnd* parent, CCreateContext* context)
{
    if (!CMDIFrameWnd::LoadFrame(id, style, parent, context))
        return FALSE;
    if (auto* app = dynamic_cast<CWinAppEx*>(AfxGetApp())) {
        app->PreLoadState();
        app->LoadState(this);
    }
    return TRUE;
}

BOOL CMDIFrameWndEx::OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* handlerInfo)
{
    // With the pane menu, the toolbars command lists every bar and pane instead of toggling one.
    if (m_bPaneMenu && m_nPaneMenuToolbarsId != 0 && id == m_nPaneMenuToolbarsId) {
        if (code == static_cast<int>(CN_UPDATE_COMMAND_UI)) {
            if (auto* ui = static_cast<CCmdUI*>(extra))
                ui->Enable(TRUE);
            return TRUE;
        }
        if (code == CN_COMMAND) {
            if (!handlerInfo)
                ShowPaneMenu();
            return TRUE;
        }
    }
    if (CMDIFrameWnd::OnCmdMsg(id, code, extra, handlerInfo))
        return TRUE;
    if (m_nWindowsDialogId == 0 || id != m_nWindowsDialogId)
        return FALSE;
    if (code == static_cast<int>(CN_UPDATE_COMMAND_UI)) {
        if (auto* ui = static_cast<CCmdUI*>(extra))
            ui->Enable(m_bWindowsDialogAlways || !m_children.empty());
        return TRUE;
    }
    if (code != CN_COMMAND)
        return FALSE;
    if (!handlerInfo)
        ShowWindowsDialog();
    return TRUE;
}

namespace {

bool HasCommand(HMENU menu, UINT id)
{
    for (int i = 0; i < ::GetMenuItemCount(menu); ++i) {
        if (HMENU sub = ::GetSubMenu(menu, i)) {
            if (HasCommand(sub, id))
                return true;
        } else if (::GetMenuItemID(menu, i) == id) {
            return true;
        }
    }
    return false;
}

// The top-level popup of `bar` with a command in [first, last]; nullptr when none.
HMENU PopupWith(HMENU bar, UINT first, UINT last)
{
    for (int i = ::GetMenuItemCount(bar) - 1; i >= 0; --i) {
        HMENU popup = ::GetSubMenu(bar, i);
        if (!popup)
            continue;
        for (int j = 0; j < ::GetMenuItemCount(popup); ++j) {
            const UINT id = ::GetMenuItemID(popup, j);
            if (id >= first && id <= last)
                return popup;
        }
    }
    return nullptr;
}

} // namespace

void CMDIFrameWndEx::SetMenu(HMENU menu)
{
    if (menu && m_nWindowsDialogId != 0 && !m_strWindowsDialogText.empty() && !HasCommand(menu, m_nWindowsDialogId)) {
        HMENU popup = PopupWith(menu, ID_WINDOW_NEW, ID_WINDOW_TILE_VERT);
        if (!popup)
            popup = PopupWith(menu, ID_VIEW_TOOLBAR, ID_VIEW_TOOLBAR);
        const int count = ::GetMenuItemCount(menu);
        if (!popup && count >= 2)
            popup = ::GetSubMenu(menu, count - 2);
        if (popup) {
            ::AppendMenuA(popup, MF_SEPARATOR, 0, nullptr);
            ::AppendMenuA(popup, MF_STRING, m_nWindowsDialogId, m_strWindowsDialogText.c_str());
        }
    }
    CMDIFrameWnd::SetMenu(menu);
}

void CMDIFrameWndEx::ShowWindowsDialog()
{
    CZorvWindowsDialog dialog(this);
    dialog.DoModal();
}

void CMDIFrameWndEx::ShowPaneMenu()
{
    constexpr UINT firstBar = 0xFE00;
    HMENU menu = ::CreatePopupMenu();
    if (!menu)
        return;
    std::vector<CControlBar*> bars;
    for (CControlBar* bar : ControlBars()) {
        // Only the frame's own bars and panes, by name (a toolbar inside a pane goes with it).
        if (!bar->m_hWnd || ::GetParent(bar->m_hWnd) != m_hWnd || bars.size() >= 0x100)
            continue;
        CStringW name;
        bar->GetWindowText(name);
        if (name.IsEmpty())
            continue;
        UINT flags = MF_STRING | (bar->IsBarVisible() ? MF_CHECKED : 0);
        ::AppendMenuW(menu, flags, firstBar + bars.size(), name.GetString());
        bars.push_back(bar);
    }
    const bool customize = m_nPaneMenuCustomizeId != 0 && !m_strPaneMenuLabel.empty();
    if (customize) {
        if (!bars.empty())
            ::AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
        ::AppendMenuA(menu, MF_STRING, m_nPaneMenuCustomizeId, m_strPaneMenuLabel.c_str());
    }
    // The list opens at the pointer, as the command that asked for it came from there.
    const QPoint at = QCursor::pos();
    UINT chosen = bars.empty() && !customize ? 0 : CZorvModal::PopupMenu(menu, POINT{at.x(), at.y()});
    ::DestroyMenu(menu);
    if (customize && chosen == m_nPaneMenuCustomizeId) {
        SendMessage(WM_COMMAND, MAKEWPARAM(chosen, 0), 0);
        return;
    }
    if (chosen >= firstBar && chosen - firstBar < bars.size()) {
        CControlBar* bar = bars[chosen - firstBar];
        // It may have gone meanwhile.
        const auto& now = ControlBars();
        if (std::find(now.begin(), now.end(), bar) != now.end())
            ShowControlBar(bar, !bar->IsBarVisible());
    }
}
