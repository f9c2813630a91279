/*
 * Hosts the parameter-relation figure in a dialog whose template is built in code when the first
 * instance is constructed. Data exchange binds the template's single owner-drawn static to
 * m_staticAttView, and each resize stretches that control over the whole client area.
 */
#include "app/panes/dlgxmlattributeview.h"

#include "app/res/resource.h"
#include "mfcui/ddx.h"
#include "mfcui/zorvdialogtemplate.h"
#include "mfcui/zorvresources.h"
#include "mfcwnd/wndmsgmap.h"

namespace {

void EnsureTemplate()
{
    // Registered once per process; later dialogs find the template by its id and reuse it.
    if (zorvres::FindDialog(IDD_PARAM_RELATION))
        return;
    ZorvDialogTemplate d;
    d.style = WS_CHILD | DS_CONTROL | DS_SETFONT;
    d.cx = 180;
    d.cy = 200;
    d.items.push_back(ZorvDialogItem::Control("", IDC_PARAM_RELATION, "Static", SS_OWNERDRAW | SS_NOTIFY, 0, 0, 180, 200));
    zorvres::RegisterDialog(IDD_PARAM_RELATION, d);
}

} // namespace

BEGIN_MESSAGE_MAP(CDlgXmlAttributeView, CDialog)
    ON_WM_SIZE()
END_MESSAGE_MAP()

CDlgXmlAttributeView::CDlgXmlAttributeView()
{
    EnsureTemplate();
}

void CDlgXmlAttributeView::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, IDC_PARAM_RELATION, m_staticAttView);
}

BOOL CDlgXmlAttributeView::OnInitDialog()
{
    CDialog::OnInitDialog();
    return TRUE;
}

BOOL CDlgXmlAttributeView::PreTranslateMessage(MSG* msg)
{
    // Enter and Escape do not end a pane's dialog.
    if (msg->message == WM_KEYDOWN && (msg->wParam == VK_RETURN || msg->wParam == VK_ESCAPE))
        return TRUE;
    return CDialog::PreTranslateMessage(msg);
}

void CDlgXmlAttributeView::OnSize(UINT type, int cx, int cy)
{
    CDialog::OnSize(type, cx, cy);
    // A size message can arrive before data exchange has attached the control, when there is no
    // window to move yet.
    if (m_staticAttView.GetSafeHwnd())
        m_staticAttView.MoveWindow(0, 0, cx, cy, TRUE);
}
