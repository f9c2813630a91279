/*
 * Takes a text style name from the user and closes with IDOK only once the name is filled in,
 * short enough and new to the table. A refused name brings a message and leaves the dialog open
 * for another try. The accepted name is left in m_strName; nothing here changes the table.
 */
#include "zorvdb/dbdialog/dlgnewtextstyle.h"

#include "mfcwnd/wndmsgmap.h"
#include "zorvdb/dbdialog/zorvdbpropertyresources.h"
#include "zorvdb/dbdialog/zorvdbtablewalk.h"
#include "zorvdb/dbobject/zorvdbtextstyletable.h"
#include "zorvdb/zorvdbhost.h"

BEGIN_MESSAGE_MAP(CDlgNewTextStyle, CDialog)
    ON_BN_CLICKED(IDOK, &CDlgNewTextStyle::OnBnClickedOk)
END_MESSAGE_MAP()

CDlgNewTextStyle::CDlgNewTextStyle(CWnd* parent) : CDialog(IDD_ZORV_TEXTSTYLE_NAME, parent)
{
    ZorvDbRegisterPropertyDialogResources();
}

void CDlgNewTextStyle::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    DDX_Text(dx, IDC_ZORV_TEXTSTYLE_NEWNAME, m_strName);
}

BOOL CDlgNewTextStyle::OnInitDialog()
{
    CDialog::OnInitDialog();
    // Rename mode differs only in the title; the checks on OK are the same.
    if (m_nRename) SetWindowText(L"Rename text style name");
    return TRUE;
}

bool CDlgNewTextStyle::isExistName(const CStringW& name) const
{
    bool found = false;
    ZorvDbForEachRecord<CZorvDbTextStyleTableRecord>(m_pTextTable, [&](CZorvDbTextStyleTableRecord* rec) {
        if (name.CompareNoCase(rec->getName()) == 0) found = true;
    });
    return found;
}

void CDlgNewTextStyle::OnBnClickedOk()
{
    // The checks below work on m_strName, so the typed text has to be fetched from the control
    // first.
    if (!UpdateData(TRUE)) return;
    // A style record holds a name of at most 80 characters, and the table keys its styles by
    // name: an empty or longer name could never be found again.
    if (m_strName.IsEmpty()) {
        ZorvDbHost::MessageBox(L"A text style needs a name");
        return;
    }
    // The limit counts one unit more than a name may have: 80 characters pass, 81 are refused.
    if (m_strName.GetLength() >= kZorvDbNameUnits) {
        CStringW message;
        message.Format(L"A text style name holds at most %d characters", kZorvDbNameUnits - 1);
        ZorvDbHost::MessageBox(message.GetString());
        return;
    }
    if (isExistName(m_strName)) {
        ZorvDbHost::MessageBox(L"Exist Name");
        return;
    }
    // m_strName is already up to date, so the dialog can end without the further transfer that
    // CDialog::OnOK would make.
    EndDialog(IDOK);
}
