/*
 * Maps each palette button to its colour index and paints it in that colour. buttonId and indexAt
 * describe the grid by column and row. IndexById joins them into one table, which getColorIndex
 * searches by control id. OnCommand uses that lookup to report a click to the parent, and
 * OnCtlColor uses it to choose the button's brush.
 */
#include "zorvdb/dbdialog/dlgcolorsub.h"

#include "gdi/wingdi.h"
#include "mfcwnd/wndmsgmap.h"
#include "zorvdb/dbdialog/zorvdbpropertyresources.h"
#include "zorvdb/dbobject/zorvdbcolorpalette.h"

namespace {

// Column 0, row 0 gives 10 * 1 + 8 = 18; column 23, row 9 gives 10 * 24 + 9 = 249.
constexpr int kLastDigit[10] = {8, 6, 4, 2, 0, 1, 3, 5, 7, 9};
// Per row: the id of column 0, then the first id of the run that follows.
constexpr UINT kColumn0[10] = {8027, 8028, 8037, 8040, 8041, 8042, 8043, 8044, 8045, 8046};
constexpr UINT kRunStart[10] = {8097, 8122, 8147, 8172, 8219, 8242, 8265, 8288, 8311, 8374};

const std::map<UINT, int>& IndexById()
{
    // Built on the first call and shared by every instance of the dialog.
    static const std::map<UINT, int> table = [] {
        std::map<UINT, int> t;
        for (int row = 0; row < 10; ++row)
            for (int column = 0; column < 24; ++column)
                t[CDlgColorSub::buttonId(column, row)] = CDlgColorSub::indexAt(column, row);
        return t;
    }();
    return table;
}

} // namespace

BEGIN_MESSAGE_MAP(CDlgColorSub, CDialog)
    ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

CDlgColorSub::CDlgColorSub(CWnd* parent) : CDialog(IDD_ZORV_COLOR_SUB, parent)
{
    ZorvDbRegisterPropertyDialogResources();
}

CDlgColorSub::~CDlgColorSub()
{
    // The brushes belong to this object, so they must outlive every paint that was handed one.
    for (auto& [index, brush] : m_brushes) DeleteObject(brush);
}

UINT CDlgColorSub::buttonId(int column, int row)
{
    if (column == 0) return kColumn0[row];
    // Row 0 has one id out of its run (column 1); its run starts at column 2.
    if (row == 0) return column == 1 ? 8057u : kRunStart[0] + static_cast<UINT>(column - 1);
    return kRunStart[row] + static_cast<UINT>(column - 1);
}

int CDlgColorSub::indexAt(int column, int row) { return 10 * (column + 1) + kLastDigit[row]; }

int CDlgColorSub::getColorIndex(UINT id)
{
    const auto& table = IndexById();
    auto it = table.find(id);
    return it == table.end() ? -1 : it->second;
}

BOOL CDlgColorSub::OnInitDialog() { return CDialog::OnInitDialog(); }

void CDlgColorSub::DoDataExchange(CDataExchange* dx) { CDialog::DoDataExchange(dx); }

BOOL CDlgColorSub::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const int index = getColorIndex(LOWORD(wParam));
    if (index >= 0)
        if (CWnd* parent = GetParent()) parent->SendMessage(ZORV_WM_SELECTED_COLOR, static_cast<WPARAM>(index), 0);
    return CDialog::OnCommand(wParam, lParam);
}

HBRUSH CDlgColorSub::OnCtlColor(CDC* dc, CWnd* wnd, UINT kind)
{
    HBRUSH brush = CDialog::OnCtlColor(dc, wnd, kind);
    const int index = wnd ? getColorIndex(static_cast<UINT>(wnd->GetDlgCtrlID())) : -1;
    if (index < 0) return brush;
    // The first request for an index inserts a null handle, which the next line fills; later
    // paints reuse that brush instead of creating another.
    HBRUSH& own = m_brushes[index];
    if (!own) own = CreateSolidBrush(_getColorValueByIndex(index));
    return own;
}
