/*
 * Turns the language flag into a radio choice and back; any nonzero value selects Korean, and OK
 * stores 1 or 0.
 */
#include "app/panes/dlgoption.h"

#include "app/panes/panedialogs.h"
#include "app/res/resource.h"

CDlgOption::CDlgOption(CWnd* parent) : CDialog(IDD_OPTION, parent)
{
    EnsurePaneDialogs();
}

BOOL CDlgOption::OnInitDialog()
{
    CDialog::OnInitDialog();
    CheckDlgButton(m_nLanguage ? IDC_RADIO_KOREAN : IDC_RADIO_ENGLISH, BST_CHECKED);
    return TRUE;
}

void CDlgOption::OnOK()
{
    m_nLanguage = IsDlgButtonChecked(IDC_RADIO_KOREAN) == BST_CHECKED ? 1 : 0;
    CDialog::OnOK();
}
