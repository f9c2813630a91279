/*
 * Binds four edit controls to the memo's strings; one DoDataExchange fills them on opening and
 * reads them back on OK.
 */
#include "app/panes/dlgaddmemo.h"

#include "app/panes/panedialogs.h"
#include "app/res/resource.h"
#include "mfcui/ddx.h"

CDlgAddMemo::CDlgAddMemo(CWnd* parent) : CDialog(IDD_MEMO_ADD, parent)
{
    EnsurePaneDialogs();
}

void CDlgAddMemo::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    DDX_Text(dx, IDC_MEMO_TITLE, m_strTitle);
    DDX_Text(dx, IDC_MEMO_DATE, m_strDate);
    DDX_Text(dx, IDC_MEMO_AUTHOR, m_strAuthor);
    DDX_Text(dx, IDC_MEMO_TEXT, m_strMemo);
}
