#include "app/panes/dlgerrorview.h"

#include "app/panes/panedialogs.h"
#include "app/res/resource.h"
#include "mfcui/ddx.h"

CDlgErrorView::CDlgErrorView(std::vector<std::string> messages)
    : CDialog(IDD_ERROR, nullptr), m_messages(std::move(messages))
{
    EnsurePaneDialogs();
}

CStringA CDlgErrorView::JoinMessages(const std::vector<std::string>& messages)
{
    std::string text;
    for (const std::string& m : messages) {
        text += m;
        text += "\r\n";
    }
    return CStringA(text);
}

void CDlgErrorView::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, IDC_ERROR_EDIT, m_editMessage);
}

BOOL CDlgErrorView::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_editMessage.SetWindowText(JoinMessages(m_messages).GetString());
    return TRUE;
}
