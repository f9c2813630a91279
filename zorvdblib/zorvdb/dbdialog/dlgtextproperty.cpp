/*
 * Passes the values of one text between public members and the controls, without touching the text
 * itself. The caller fills the members before DoModal; OnInitDialog lists the style names of the
 * current drawing and shows the members, and OnOK reads the controls back into them. The style is
 * handed over by name in both directions.
 */
#include "zorvdb/dbdialog/dlgtextproperty.h"

#include "zorvdb/dbdialog/zorvdbpropertyresources.h"
#include "zorvdb/dbdialog/zorvdbtablewalk.h"
#include "zorvdb/dbobject/zorvdbtextstyletable.h"
#include "zorvdb/zorvdbdatabase.h"

CDlgTextProperty::CDlgTextProperty(CWnd* parent) : CDialog(IDD_ZORV_TEXTPROP, parent)
{
    ZorvDbRegisterPropertyDialogResources();
}

void CDlgTextProperty::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, IDC_ZORV_TEXTPROP_STYLE, m_cboStyle);
    DDX_Text(dx, IDC_ZORV_TEXTPROP_VALUE, m_strValue);
    DDX_Text(dx, IDC_ZORV_TEXTPROP_HEIGHT, m_dHeight);
    DDX_Text(dx, IDC_ZORV_TEXTPROP_ROTATION, m_dRotation);
    DDX_Text(dx, IDC_ZORV_TEXTPROP_OBLIQUE, m_dOblique);
    DDX_Text(dx, IDC_ZORV_TEXTPROP_WIDTH, m_dWidthFactor);
}

BOOL CDlgTextProperty::OnInitDialog()
{
    // The base call runs DoDataExchange, which attaches m_cboStyle to its control, so the style
    // names can be added only after it.
    CDialog::OnInitDialog();
    if (_gpDatabase)
        ZorvDbForEachRecord<CZorvDbTextStyleTableRecord>(_gpDatabase->textStyleTable(),
            [&](CZorvDbTextStyleTableRecord* rec) { m_cboStyle.AddString(rec->getName()); });
    // The name is matched without regard to case. When no style matches, the combo stays without a
    // selection.
    for (int i = 0; i < m_cboStyle.GetCount(); ++i) {
        CStringW name;
        m_cboStyle.GetLBText(i, name);
        if (name.CompareNoCase(m_strStyleName) == 0) {
            m_cboStyle.SetCurSel(i);
            break;
        }
    }
    UpdateData(FALSE);
    return TRUE;
}

void CDlgTextProperty::OnOK()
{
    // A number that does not parse keeps the dialog open, with m_strStyleName unchanged.
    if (!UpdateData(TRUE)) return;
    // Without a selected entry the name typed into the combo's edit part is the style, when the
    // drawing has a style of that name; otherwise the style stays as it was.
    const int sel = m_cboStyle.GetCurSel();
    if (sel >= 0) {
        m_cboStyle.GetLBText(sel, m_strStyleName);
    } else {
        CStringW typed;
        m_cboStyle.GetWindowText(typed);
        const int found = m_cboStyle.FindStringExact(-1, typed.GetString());
        if (found >= 0) m_cboStyle.GetLBText(found, m_strStyleName);
    }
    EndDialog(IDOK);
}
