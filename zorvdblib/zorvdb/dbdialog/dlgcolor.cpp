/*
 * Lets the user choose a colour index from a row of standard buttons or from the palette page
 * placed inside a group box. Both ways end in setSelColor, which stores the index, writes it as
 * text and paints the sample. Button presses come in through OnCommand and palette choices as a
 * message. OnCtlColor gives the buttons and the sample their brushes, which the dialog keeps until
 * it is destroyed.
 */
#include "zorvdb/dbdialog/dlgcolor.h"

#include "gdi/wingdi.h"
#include "mfcwnd/wndmsgmap.h"
#include "zorvdb/dbdialog/zorvdbpropertyresources.h"
#include "zorvdb/dbobject/zorvdbcolorpalette.h"

namespace {

// Per button id from 8003: the colour index and the place in the row. Two pairs of ids are
// swapped against their places: the row reads 1-9, then 250-255.
struct StdColor {
    int index;
    int position;
};
constexpr StdColor kStdColors[15] = {{1, 0}, {2, 1}, {4, 3}, {3, 2}, {5, 4}, {6, 5}, {7, 6}, {8, 7}, {9, 8},
    {250, 9}, {251, 10}, {253, 12}, {252, 11}, {254, 13}, {255, 14}};

const StdColor* StdColorOf(UINT id)
{
    // Also guards the table, which holds one entry per id in order: the third id gives colour 4 at
    // place 3.
    if (id < IDC_ZORV_STDCOLOR_FIRST || id > IDC_ZORV_STDCOLOR_LAST) return nullptr;
    return &kStdColors[id - IDC_ZORV_STDCOLOR_FIRST];
}

} // namespace

BEGIN_MESSAGE_MAP(CDlgColor, CDialog)
    ON_WM_CTLCOLOR()
    ON_MESSAGE(ZORV_WM_SELECTED_COLOR, &CDlgColor::onMsgSelectedColor)
    ON_BN_CLICKED(IDC_ZORV_COLOR_DEFAULT, &CDlgColor::OnBnClickedButtonDefault)
END_MESSAGE_MAP()

CDlgColor::CDlgColor(CWnd* parent) : CDialog(IDD_ZORV_COLOR, parent) { ZorvDbRegisterPropertyDialogResources(); }

CDlgColor::~CDlgColor()
{
    for (auto& [index, brush] : m_brushes) DeleteObject(brush);
}

int CDlgColor::getColorIndex(UINT id)
{
    const StdColor* c = StdColorOf(id);
    return c ? c->index : -1;
}

int CDlgColor::rowPosition(UINT id)
{
    const StdColor* c = StdColorOf(id);
    return c ? c->position : -1;
}

void CDlgColor::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    DDX_Text(dx, IDC_ZORV_COLOR_TEXT, m_strColor);
}

BOOL CDlgColor::OnInitDialog()
{
    CDialog::OnInitDialog();
    // The palette page fills the inside of its group box.
    CRect frame;
    if (CWnd* group = GetDlgItem(IDC_ZORV_COLOR_PALETTE)) {
        group->GetWindowRect(&frame);
        // GetWindowRect gives screen coordinates, while the page is placed relative to this
        // dialog.
        ScreenToClient(&frame);
    }
    frame.left += 2;
    frame.top += 13;
    frame.right -= 1;
    frame.bottom -= 10;
    if (m_sub.Create(IDD_ZORV_COLOR_SUB, this)) m_sub.MoveWindow(&frame, TRUE);
    if (m_nSelColor >= 0) setSelColor(m_nSelColor);
    // The flag works both ways: set beforehand it asks for the Default button, and it is cleared
    // here so that afterwards true means Default was pressed.
    if (m_bDefaultBk) {
        if (CWnd* button = GetDlgItem(IDC_ZORV_COLOR_DEFAULT)) {
            button->EnableWindow(TRUE);
            button->ShowWindow(SW_SHOW);
        }
        m_bDefaultBk = false;
    }
    return TRUE;
}

void CDlgColor::setSelColor(int index)
{
    m_nSelColor = index;
    m_strColor.Format(L"%d", index);
    UpdateData(FALSE);
    drawSelColor();
}

void CDlgColor::drawSelColor()
{
    CWnd* sample = GetDlgItem(IDC_ZORV_COLOR_SAMPLE);
    if (!sample) return;
    // The box keeps the colour through later paints (OnCtlColor); this shows it at once.
    sample->Invalidate(TRUE);
    CDC* dc = sample->GetDC();
    if (!dc) return;
    CRect client;
    sample->GetClientRect(&client);
    HBRUSH brush = CreateSolidBrush(_getColorValueByIndex(m_nSelColor));
    FillRect(dc->GetSafeHdc(), &client, brush);
    DeleteObject(brush);
    sample->ReleaseDC(dc);
}

BOOL CDlgColor::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // Ids outside the row give -1; the base class gets the command in either case.
    const int index = getColorIndex(LOWORD(wParam));
    if (index >= 0) setSelColor(index);
    return CDialog::OnCommand(wParam, lParam);
}

LRESULT CDlgColor::onMsgSelectedColor(WPARAM index, LPARAM)
{
    setSelColor(static_cast<int>(index));
    return 0;
}

void CDlgColor::OnBnClickedButtonDefault()
{
    m_bDefaultBk = true;
    CDialog::OnOK();
}

HBRUSH CDlgColor::brushOf(int index)
{
    // The lookup adds an empty entry for a new index, so a brush is made once per colour and
    // reused by later paints.
    HBRUSH& own = m_brushes[index];
    if (!own) own = CreateSolidBrush(_getColorValueByIndex(index));
    return own;
}

HBRUSH CDlgColor::OnCtlColor(CDC* dc, CWnd* wnd, UINT kind)
{
    // Called first so that the DC gets its default settings; the result is used for controls
    // without a colour of their own.
    HBRUSH brush = CDialog::OnCtlColor(dc, wnd, kind);
    if (!wnd) return brush;
    const UINT id = static_cast<UINT>(wnd->GetDlgCtrlID());
    const int index = getColorIndex(id);
    if (index >= 0) return brushOf(index);
    if (id == IDC_ZORV_COLOR_SAMPLE && m_nSelColor >= 0) return brushOf(m_nSelColor);
    return brush;
}
