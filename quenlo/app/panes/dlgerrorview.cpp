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
    // The focus starts on OK, not in the messages. Given to the first tab stop, the message box,
    // with its whole text selected, the value the user typed next in answer to the refusal
    // (BAY of 1000 to 5000 set to 9000, the box telling so, then "3000" typed) replaced the
    // messages before they were read; on OK, Enter and Esc close the box as before.
    GotoDlgCtrl(GetDlgItem(IDOK));
    return FALSE;
}
