/*
 * Shows a one-column list of line weights and returns the picked one in m_lineWeight. Each cell
 * keeps the plain number as text, and that text is the store the rest works from: the custom draw
 * handler turns it into a sample and a readable label, the selection handler into the "new" text,
 * and OnOK back into a weight. m_nSel carries the picked row from the selection handler to OnOK.
 * Row 0 stands for the default weight and is handled apart throughout, since its cell holds a word
 * instead of a number.
 */
#include "zorvdb/dbdialog/dlglinewidth.h"

#include "gdi/wingdi.h"
#include "mfcwnd/wndmsgmap.h"
#include "zorvdb/dbdialog/zorvdbpropertyresources.h"
#include "zorvdb/dbdialog/zorvdbweightsample.h"
#include "zorvdb/dbobject/zorvdblayertable.h"

#include "win/tchar.h"

// The index here is the row number in the list. The default weight must stay first, because
// drawing, display text and OnOK test for row 0 and not for the value; the fill loop in
// OnInitDialog repeats the size 24.
const int CDlgLineWidth::kRowWeights[24] = {-3, 0, 5, 9, 13, 15, 18, 20, 25, 30, 35, 40, 53, 60, 70, 80, 90, 100,
    106, 120, 140, 158, 200, 211};

BEGIN_MESSAGE_MAP(CDlgLineWidth, CDialog)
    ON_NOTIFY(LVN_ITEMCHANGED, IDC_ZORV_LINEWIDTH_LIST, &CDlgLineWidth::OnItemchangedListLineWidth)
    ON_NOTIFY(NM_CUSTOMDRAW, IDC_ZORV_LINEWIDTH_LIST, &CDlgLineWidth::OnCustomdrawList)
END_MESSAGE_MAP()

CDlgLineWidth::CDlgLineWidth(CWnd* parent) : CDialog(IDD_ZORV_LINEWIDTH, parent)
{
    ZorvDbRegisterPropertyDialogResources();
}

CStringW CDlgLineWidth::getStrWeight(ZorvDb::LineWeight weight)
{
    if (weight == ZorvDb::kLnWtDefault) return L"Default";
    CStringW text;
    text.Format(L"%d", static_cast<int>(weight));
    return text;
}

void CDlgLineWidth::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, IDC_ZORV_LINEWIDTH_LIST, m_list);
    DDX_Text(dx, IDC_ZORV_LINEWIDTH_ORIGIN, m_strOrigin);
    DDX_Text(dx, IDC_ZORV_LINEWIDTH_NEW, m_strNew);
}

BOOL CDlgLineWidth::OnInitDialog()
{
    // The base call runs DoDataExchange, which binds m_list to its control, so it has to come
    // before the first use of the list.
    CDialog::OnInitDialog();
    m_list.InsertColumn(0, L"Line width", LVCFMT_LEFT, 180);
    // The cell gets the bare number, not the display text, so that _wtoi can read it back: row 8
    // holds "25", and picking it makes OnOK return weight 25.
    for (int row = 0; row < 24; ++row) m_list.InsertItem(row, getStrWeight(static_cast<ZorvDb::LineWeight>(kRowWeights[row])).GetString());
    m_list.SetExtendedStyle(m_list.GetExtendedStyle() | LVS_EX_FULLROWSELECT);
    if (m_lineWeight == ZorvDb::kLnWtDefault) {
        m_strOrigin = L"Default";
    } else {
        CStringW number;
        number.Format(L"%d", static_cast<int>(m_lineWeight));
        m_strOrigin = _getStrWeight(number);
    }
    m_strNew = m_strOrigin;
    // The base call above already moved the strings to the controls, before they were set; this
    // second transfer makes them visible.
    UpdateData(FALSE);
    m_nSel = 0;
    return TRUE;
}

CStringW CDlgLineWidth::rowDisplayText(int row) const
{
    if (row == 0) return L"Default";
    return _getStrWeight(ZorvDbListText(m_list, row, 0));
}

void CDlgLineWidth::OnItemchangedListLineWidth(NMHDR* header, LRESULT* result)
{
    const auto* change = reinterpret_cast<const NMLISTVIEW*>(header);
    const UINT wanted = LVIS_SELECTED | LVIS_FOCUSED;
    // A row that loses its selection also sends this notification, but without these bits in
    // uNewState, so the last picked row stays in force.
    if ((change->uNewState & wanted) == wanted && change->iItem >= 0) {
        m_strNew = rowDisplayText(change->iItem);
        UpdateData(FALSE);
        m_nSel = change->iItem;
    }
    *result = 0;
}

void CDlgLineWidth::OnCustomdrawList(NMHDR* header, LRESULT* result)
{
    auto* draw = reinterpret_cast<NMLVCUSTOMDRAW*>(header);
    *result = CDRF_DODEFAULT;
    // Item stages are only sent if the prepaint stage asks for them.
    if (draw->nmcd.dwDrawStage == CDDS_PREPAINT) {
        *result = CDRF_NOTIFYITEMDRAW;
        return;
    }
    if (draw->nmcd.dwDrawStage != CDDS_ITEMPREPAINT) return;
    const int row = static_cast<int>(draw->nmcd.dwItemSpec);
    HDC dc = draw->nmcd.hdc;
    CRect label;
    m_list.GetItemRect(row, &label, LVIR_LABEL);
    const bool selected = (m_list.GetItemState(row, LVIS_SELECTED) & LVIS_SELECTED) != 0;
    const bool focusedList = ::GetFocus() == m_list.m_hWnd;
    COLORREF back = GetSysColor(COLOR_WINDOW);
    COLORREF text = GetSysColor(COLOR_BTNTEXT);
    if (selected && focusedList) {
        back = GetSysColor(COLOR_HIGHLIGHT);
        text = GetSysColor(COLOR_HIGHLIGHTTEXT);
    } else if (selected) {
        back = GetSysColor(COLOR_BTNFACE);
    }
    HBRUSH fill = CreateSolidBrush(back);
    FillRect(dc, &label, fill);
    DeleteObject(fill);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, text);

    const CStringW cell = ZorvDbListText(m_list, row, 0);
    // _wtoi gives 0 for the word "Default", which would draw row 0 like the real weight 0 of row
    // 1.
    const int weight = row == 0 ? -3 : _wtoi(cell.GetString());
    CRect sample(label.left, label.top, 80, label.bottom);
    ZorvDbDrawWeightSample(dc, sample, weight);

    CRect textRect(label.left + 90, label.top + 1, label.right, label.bottom);
    const CStringW shown = row == 0 ? CStringW(L"Default") : _getStrWeight(cell);
    DrawTextW(dc, shown.GetString(), -1, &textRect, DT_SINGLELINE | DT_VCENTER);
    if (focusedList && (m_list.GetItemState(row, LVIS_FOCUSED) & LVIS_FOCUSED)) DrawFocusRect(dc, &sample);
    *result = CDRF_SKIPDEFAULT;
}

void CDlgLineWidth::OnOK()
{
    // Row 0 is decided by its index, as its text would parse to weight 0.
    m_lineWeight = m_nSel == 0 ? ZorvDb::kLnWtDefault
                               : static_cast<ZorvDb::LineWeight>(_wtoi(ZorvDbListText(m_list, m_nSel, 0).GetString()));
    CDialog::OnOK();
}
