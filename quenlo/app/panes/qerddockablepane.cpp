/*
 * Makes, sizes and destroys the dialog inside a docking pane. OnCreate chooses the dialog by
 * m_nKind, so the kind must be set, and any factory for it registered, before the window is
 * created; OnSize then refits the dialog to the client area. The panes share three static tables:
 * factories by kind, current dialogs by kind, and the pane objects in the order they were
 * constructed. The toolbar commands act on the figure of the pane's own attribute dialog.
 */
#include "app/panes/qerddockablepane.h"

#include "app/panes/dlgxmlattributeview.h"

#include "app/res/resource.h"
#include "mfcwnd/wndmsgmap.h"

#include <map>
#include <vector>

namespace {

std::map<int, CQerdDockablePane::DialogFactory>& Factories()
{
    static std::map<int, CQerdDockablePane::DialogFactory> factories;
    return factories;
}

// The live panes' dialogs by kind.
std::map<int, CDialog*>& LiveDialogs()
{
    static std::map<int, CDialog*> dialogs;
    return dialogs;
}

std::vector<CQerdDockablePane*>& Panes()
{
    static std::vector<CQerdDockablePane*> panes;
    return panes;
}

} // namespace

// The attribute dialog object is made for a pane of any kind, without a window, so the command
// handlers can use m_dlgAttView without a null check.
CQerdDockablePane::CQerdDockablePane() : m_dlgAttView(std::make_unique<CDlgXmlAttributeView>())
{
    // The pane is listed while its kind is still 0 and it has no window; FindKind passes over it
    // until both are set.
    Panes().push_back(this);
}

CQerdDockablePane* CQerdDockablePane::FindKind(int kind)
{
    for (CQerdDockablePane* pane : Panes())
        if (pane->m_nKind == kind && pane->GetSafeHwnd()) return pane;
    return nullptr;
}

BEGIN_MESSAGE_MAP(CQerdDockablePane, CDockablePane)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_COMMAND(ID_PANE_PAN, &CQerdDockablePane::OnPanePan)
    ON_COMMAND(ID_PANE_ZOOM_IN, &CQerdDockablePane::OnPaneZoomIn)
    ON_COMMAND(ID_PANE_ZOOM_OUT, &CQerdDockablePane::OnPaneZoomOut)
    ON_COMMAND(ID_PANE_FIT, &CQerdDockablePane::OnPaneFit)
    ON_UPDATE_COMMAND_UI(ID_PANE_PAN, &CQerdDockablePane::OnUpdateFigureCommand)
    ON_UPDATE_COMMAND_UI(ID_PANE_ZOOM_IN, &CQerdDockablePane::OnUpdateFigureCommand)
    ON_UPDATE_COMMAND_UI(ID_PANE_ZOOM_OUT, &CQerdDockablePane::OnUpdateFigureCommand)
    ON_UPDATE_COMMAND_UI(ID_PANE_FIT, &CQerdDockablePane::OnUpdateFigureCommand)
END_MESSAGE_MAP()

CQerdDockablePane::~CQerdDockablePane()
{
    std::erase(Panes(), this);
    // The link is withdrawn only if it is this pane's own; another kind-2 pane may have installed
    // its link since.
    if (&QerdDocumentPanes() == &m_link) QerdSetDocumentPanes(nullptr);
    auto live = LiveDialogs().find(m_nKind);
    // With two panes of one kind, the later one has overwritten the entry. The comparison keeps
    // the earlier pane from removing a dialog that is not its own.
    if (live != LiveDialogs().end() && m_pCurrentDialog && live->second == m_pCurrentDialog) LiveDialogs().erase(live);
    // The dialog windows are destroyed here, while the dialog objects and the pane's other members
    // still exist.
    if (m_otherDialog && m_otherDialog->GetSafeHwnd()) m_otherDialog->DestroyWindow();
    if (m_dlgProperty.GetSafeHwnd()) m_dlgProperty.DestroyWindow();
    if (m_dlgAttView->GetSafeHwnd()) m_dlgAttView->DestroyWindow();
}

CDialog* CQerdDockablePane::DialogOfKind(int kind)
{
    const auto it = LiveDialogs().find(kind);
    return it == LiveDialogs().end() ? nullptr : it->second;
}

void CQerdDockablePane::SetDialogFactory(int kind, DialogFactory factory)
{
    // A later factory for the same kind replaces the earlier one, and an empty function counts as
    // none. Panes already created keep their dialogs. OnCreate does not look here for kinds 2 and
    // 3, whose dialogs the pane holds itself.
    Factories()[kind] = std::move(factory);
}

int CQerdDockablePane::OnCreate(LPCREATESTRUCT cs)
{
    if (CDockablePane::OnCreate(cs) == -1) return -1;
    RECT client{};
    GetClientRect(&client);
    // Returning 0 lets the window live on without a dialog; -1 would cancel its creation.
    if (m_nKind < 1 || m_nKind > 5) return 0;

    if (m_nKind == 2) {
        if (m_dlgProperty.Create(IDD_IFC_TREE, this)) {
            m_pCurrentDialog = &m_dlgProperty;
            // Installed only once the dialog has its window, because callers reach that dialog's
            // controls through the link.
            QerdSetDocumentPanes(&m_link);
        }
    } else if (m_nKind == 3) {
        if (m_dlgAttView->Create(IDD_PARAM_RELATION, this)) m_pCurrentDialog = m_dlgAttView.get();
    } else {
        const auto it = Factories().find(m_nKind);
        if (it != Factories().end() && it->second) {
            m_otherDialog = it->second(this);
            // A dialog that came back without a window stays owned but does not become current, so
            // the pane counts as empty.
            if (m_otherDialog && m_otherDialog->GetSafeHwnd()) m_pCurrentDialog = m_otherDialog.get();
        }
    }
    if (m_pCurrentDialog) {
        LiveDialogs()[m_nKind] = m_pCurrentDialog;
        // The pane is first docked at the size of its dialog's template.
        RECT made{};
        // The size has to be read before MoveWindow below stretches the dialog over the client
        // area and the template's size is lost.
        m_pCurrentDialog->GetWindowRect(&made);
        SetFirstDockedSize(SIZE{made.right - made.left, made.bottom - made.top});
        m_pCurrentDialog->MoveWindow(&client, TRUE);
        m_pCurrentDialog->ShowWindow(SW_SHOW);
    }
    if (m_nKind == 3 || m_nKind == 5) {
        if (m_wndToolBar.CreateEx(this, TBSTYLE_FLAT,
                WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP | CBRS_BORDER_BOTTOM | CBRS_GRIPPER | CBRS_HIDE_INPLACE,
                RECT{0, 0, 0, 0}, IDR_PANE_TOOLBAR)) {
            m_wndToolBar.LoadToolBar(IDR_PANE_TOOLBAR, 0, 0, TRUE);
            // With the pane as owner and routing through the frame off, the buttons reach the
            // ON_COMMAND entries of this class.
            m_wndToolBar.SetOwner(this);
            m_wndToolBar.SetRouteCommandsViaFrame(FALSE);
        }
    }
    return 0;
}

void CQerdDockablePane::OnSize(UINT type, int cx, int cy)
{
    CDockablePane::OnSize(type, cx, cy);
    if (!GetSafeHwnd()) return;
    RECT client{};
    GetClientRect(&client);
    if (m_nKind == 3 && m_wndToolBar.GetSafeHwnd()) {
        // The toolbar keeps its own height on top; the dialog takes the rest.
        const int bar = m_wndToolBar.CalcFixedLayout(FALSE, TRUE).cy;
        // In a client area of 200 x 400 with a bar 26 high, the toolbar takes rows 0 to 26 and the
        // dialog gets 400 - 0 - 26 = 374 rows from 26 down.
        m_wndToolBar.SetWindowPos(nullptr, client.left, client.top, client.right - client.left, bar,
            SWP_NOACTIVATE | SWP_NOZORDER);
        if (m_pCurrentDialog && m_pCurrentDialog->GetSafeHwnd())
            m_pCurrentDialog->SetWindowPos(nullptr, client.left, client.top + bar, client.right - client.left,
                client.bottom - client.top - bar, SWP_NOACTIVATE | SWP_NOZORDER);
        return;
    }
    // Also taken by a kind-3 pane whose toolbar could not be made: the dialog then fills the whole
    // client area.
    if (m_pCurrentDialog && m_pCurrentDialog->GetSafeHwnd()) m_pCurrentDialog->MoveWindow(&client, TRUE);
}

void CQerdDockablePane::OnPanePan()
{
    // The click mode is a plain field and can be set without a window; taking the focus needs one.
    m_dlgAttView->m_staticAttView.m_nClickMode = 1;
    if (m_dlgAttView->m_staticAttView.GetSafeHwnd()) m_dlgAttView->m_staticAttView.SetFocus();
}

void CQerdDockablePane::OnPaneZoomIn()
{
    m_dlgAttView->m_staticAttView.m_nClickMode = 2;
}

void CQerdDockablePane::OnPaneZoomOut()
{
    m_dlgAttView->m_staticAttView.m_nClickMode = 3;
}

void CQerdDockablePane::OnPaneFit()
{
    CStaticAttView& figure = m_dlgAttView->m_staticAttView;
    // Fitting acts at once and sets no click mode here, so the repaint is asked for directly.
    figure.FitToWindow();
    if (figure.GetSafeHwnd()) {
        figure.Invalidate(TRUE);
        figure.SetFocus();
    }
}

void CQerdDockablePane::OnUpdateFigureCommand(CCmdUI* cmdUI)
{
    // Runs for all four figure buttons, which stay grey until the figure has a template.
    cmdUI->Enable(m_dlgAttView->m_staticAttView.HasTemplate());
}
