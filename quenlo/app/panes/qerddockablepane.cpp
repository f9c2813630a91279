#include "app/panes/qerddockablepane.h"

#include "app/res/resource.h"
#include "mfcwnd/wndmsgmap.h"

#include <map>

namespace {

std::map<int, CQerdDockablePane::DialogFactory>& Factories()
{
    static std::map<int, CQerdDockablePane::DialogFactory> factories;
    return factories;
}

} // namespace

BEGIN_MESSAGE_MAP(CQerdDockablePane, CDockablePane)
    ON_WM_CREATE()
    ON_WM_SIZE()
END_MESSAGE_MAP()

CQerdDockablePane::~CQerdDockablePane()
{
    if (&QerdDocumentPanes() == &m_link) QerdSetDocumentPanes(nullptr);
    if (m_otherDialog && m_otherDialog->GetSafeHwnd()) m_otherDialog->DestroyWindow();
    if (m_dlgProperty.GetSafeHwnd()) m_dlgProperty.DestroyWindow();
}

void CQerdDockablePane::SetDialogFactory(int kind, DialogFactory factory)
{
    Factories()[kind] = std::move(factory);
}

int CQerdDockablePane::OnCreate(LPCREATESTRUCT cs)
{
    if (CDockablePane::OnCreate(cs) == -1) return -1;
    RECT client{};
    GetClientRect(&client);
    if (m_nKind < 1 || m_nKind > 5) return 0;

    if (m_nKind == 2) {
        if (m_dlgProperty.Create(IDD_IFC_TREE, this)) {
            m_pCurrentDialog = &m_dlgProperty;
            QerdSetDocumentPanes(&m_link);
        }
    } else {
        const auto it = Factories().find(m_nKind);
        if (it != Factories().end() && it->second) {
            m_otherDialog = it->second(this);
            if (m_otherDialog && m_otherDialog->GetSafeHwnd()) m_pCurrentDialog = m_otherDialog.get();
        }
    }
    if (m_pCurrentDialog) {
        m_pCurrentDialog->MoveWindow(&client, TRUE);
        m_pCurrentDialog->ShowWindow(SW_SHOW);
    }
    return 0;
}

void CQerdDockablePane::OnSize(UINT type, int cx, int cy)
{
    CDockablePane::OnSize(type, cx, cy);
    if (!GetSafeHwnd() || !m_pCurrentDialog || !m_pCurrentDialog->GetSafeHwnd()) return;
    RECT client{};
    GetClientRect(&client);
    m_pCurrentDialog->MoveWindow(&client, TRUE);
}
