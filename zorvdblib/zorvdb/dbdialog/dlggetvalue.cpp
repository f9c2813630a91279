/*
 * Passes the label and the typed value between the members and the popup's controls, and places
 * the popup at m_position when its show state changes.
 */
#include "zorvdb/dbdialog/dlggetvalue.h"

#include "mfcwnd/wndmsgmap.h"
#include "zorvdb/dbdialog/zorvdbdialogresources.h"

#include <QWidget>

BEGIN_MESSAGE_MAP(CDlgGetValue, CDialog)
    ON_WM_SHOWWINDOW()
END_MESSAGE_MAP()

CDlgGetValue::CDlgGetValue(CWnd* parent) : CDialog(IDD_ZORV_GETVALUE, parent) { ZorvDbRegisterDialogResources(); }

void CDlgGetValue::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    DDX_Text(dx, IDC_ZORV_VALUE_LABEL, m_label);
    DDX_Text(dx, IDC_ZORV_VALUE_EDIT, m_value);
}

void CDlgGetValue::OnShowWindow(BOOL show, UINT status)
{
    CDialog::OnShowWindow(show, status);
    // The two flags make the zero size and the null window order ignored, so only the position
    // changes.
    SetWindowPos(nullptr, m_position.x, m_position.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    // The toolkit window that presents the popup goes there too.
    if (QWidget* host = HostWidget()) host->move(m_position.x, m_position.y);
}
