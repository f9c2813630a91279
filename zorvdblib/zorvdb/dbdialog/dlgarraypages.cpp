/*
 * Moves values between the edits of the two array pages, picks in the view and the array dialog,
 * and works out the polar layout. Leaving an edit or changing a choice calls the owner's
 * updatePreview. Each pick handler keeps one order: UpdateData(TRUE) saves what is typed,
 * BeginPick hides the dialog, the command handler asks, UpdateData(FALSE) writes the members back
 * and EndPick returns. That last call reads the edits again, so a picked value not yet written to
 * them would be overwritten by the old text.
 */
#include "zorvdb/dbdialog/dlgarraypages.h"

#include "mfcui/ctlmsgmap.h"
#include "mfcui/ddx.h"
#include "mfcui/winstdctrls.h"
#include "zorvdb/dbcommand/zorvcommandhandler.h"
#include "zorvdb/dbdialog/dlgarray.h"
#include "zorvdb/dbdialog/zorvdbarraypictures.h"
#include "zorvdb/dbdialog/zorvdbarrayresources.h"
#include "zorvge/gemath/zorvge.h"

#include <cmath>

namespace {

using ZorvGe::kPi;

// Esc and Enter never close a page.
bool IsPageKey(const MSG* msg)
{
    return msg && msg->message == WM_KEYDOWN && (msg->wParam == VK_ESCAPE || msg->wParam == VK_RETURN);
}

// A picked angle in whole degrees, or false when the pick gave none.
bool PickAngle(CZorvCommandHandler* h, int& degrees)
{
    if (!h) return false;
    const double a = h->GetAngle(ZorvDb::kPromptArrayAngle, nullptr);
    // The negated test also turns away NaN. On failure degrees is left alone, so the page keeps
    // its old value.
    if (!(a > 0.0) || !std::isfinite(a)) return false;
    // Whole degrees, cut toward zero; a typed whole number of degrees that comes back a hair
    // below itself from radians (30 as 29.999...) stays that number.
    const double d = a * 180.0 / kPi;
    const double nearest = std::round(d);
    // 45.7 becomes 45, while 29.9999999999 becomes 30.
    degrees = static_cast<int>(std::fabs(d - nearest) < 1e-9 ? nearest : std::trunc(d));
    return true;
}

// A pick button shows its picture instead of a text.
void ShowPicture(CDialog& page, UINT id, CBitmap& picture)
{
    // BM_SETIMAGE does not hand the bitmap over to the button, so the picture has to outlive it;
    // the pages keep theirs as members.
    if (CWnd* button = page.GetDlgItem(static_cast<int>(id)))
        button->SendMessage(BM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(static_cast<HBITMAP>(picture)));
}

// A picked distance is above zero, so a negative offset has to be typed or come from the two-point
// pick. d is written only on success.
bool PickDistance(CZorvCommandHandler* h, double& d)
{
    if (!h) return false;
    const double v = h->GetDistance(ZorvDb::kPromptArrayDistance, nullptr);
    if (!(v > 0.0) || !std::isfinite(v)) return false;
    d = v;
    return true;
}

} // namespace

// Shared by MakeCopies and DrawPreview. count and step can be set even when the result is false,
// as with method 1 and 1 item, so callers must test the result before using them.
bool ZorvPolarArrayLayout(int method, int items, int fill, int between, int& count, double& step)
{
    count = 0;
    step = 0.0;
    switch (method) {
    case 0:
        // Also keeps the division below from a zero divisor. The source takes the first place, so
        // n items have n - 1 gaps: 270 degrees over 3 items gives a step of 135.
        if (items < 2) return false;
        count = items;
        step = static_cast<double>(fill / (items - 1));
        break;
    case 1:
        count = items;
        step = between;
        break;
    case 2:
        if (between == 0) return false;
        // The whole steps that fit, plus the source: 270 by 90 gives 4 items. With opposite signs
        // the count falls below 2 (270 by -90 gives -2) and the last line refuses it.
        count = fill / between + 1;
        step = between;
        break;
    default: return false;
    }
    return count >= 2;
}

// The rectangular page.

BEGIN_MESSAGE_MAP(CDlgArrayRec, CDialog)
    ON_BN_CLICKED(IDC_ZORV_ARRAY_PICK_BOTH, &CDlgArrayRec::OnBnClickedBtnInterval)
    ON_BN_CLICKED(IDC_ZORV_ARRAY_PICK_ROW, &CDlgArrayRec::OnBnClickedBtnIntervalRow)
    ON_BN_CLICKED(IDC_ZORV_ARRAY_PICK_COL, &CDlgArrayRec::OnBnClickedBtnIntervalCol)
    ON_BN_CLICKED(IDC_ZORV_ARRAY_PICK_ANGLE, &CDlgArrayRec::OnBnClickedBtnAngle)
    ON_EN_KILLFOCUS(IDC_ZORV_ARRAY_ROWS, &CDlgArrayRec::OnEnKillfocusEditCol)
    ON_EN_KILLFOCUS(IDC_ZORV_ARRAY_COLUMNS, &CDlgArrayRec::OnEnKillfocusEditCol)
    ON_EN_KILLFOCUS(IDC_ZORV_ARRAY_ROWOFFSET, &CDlgArrayRec::OnEnKillfocusEditCol)
    ON_EN_KILLFOCUS(IDC_ZORV_ARRAY_COLOFFSET, &CDlgArrayRec::OnEnKillfocusEditCol)
    ON_EN_KILLFOCUS(IDC_ZORV_ARRAY_ANGLE, &CDlgArrayRec::OnEnKillfocusEditCol)
END_MESSAGE_MAP()

CDlgArrayRec::CDlgArrayRec(CWnd* parent) : CDialog(IDD_ZORV_ARRAY_REC, parent) { ZorvDbRegisterArrayResources(); }

BOOL CDlgArrayRec::OnInitDialog()
{
    CDialog::OnInitDialog();
    ZorvDbLoadArrayPicture(IDB_ZORV_ARRAY_OFFSETS, m_pictureBoth);
    ZorvDbLoadArrayPicture(IDB_ZORV_ARRAY_PICK, m_picturePick);
    ShowPicture(*this, IDC_ZORV_ARRAY_PICK_BOTH, m_pictureBoth);
    for (UINT id : {IDC_ZORV_ARRAY_PICK_ROW, IDC_ZORV_ARRAY_PICK_COL, IDC_ZORV_ARRAY_PICK_ANGLE})
        ShowPicture(*this, id, m_picturePick);
    return TRUE;
}

void CDlgArrayRec::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    DDX_Text(dx, IDC_ZORV_ARRAY_ROWS, m_nRows);
    DDX_Text(dx, IDC_ZORV_ARRAY_COLUMNS, m_nColumns);
    DDX_Text(dx, IDC_ZORV_ARRAY_ROWOFFSET, m_dRowOffset);
    DDX_Text(dx, IDC_ZORV_ARRAY_COLOFFSET, m_dColumnOffset);
    DDX_Text(dx, IDC_ZORV_ARRAY_ANGLE, m_nAngle);
}

BOOL CDlgArrayRec::PreTranslateMessage(MSG* msg)
{
    // Taken here so that the keys do not become IDOK or IDCANCEL for the page, which would close
    // it inside the still open array dialog.
    if (IsPageKey(msg)) return TRUE;
    return CDialog::PreTranslateMessage(msg);
}

void CDlgArrayRec::OnBnClickedBtnInterval()
{
    UpdateData(TRUE);
    if (m_owner) m_owner->BeginPick();
    CZorvGePoint2d p1, p2;
    // The second point may be clicked (1) or typed (3005): both give it.
    const int r = m_handler ? m_handler->GetGePoint(p1, p2) : 0;
    if (r == 1 || r == Return_Struct::kPoint) {
        // Signed differences, so the order of the points sets the array's direction: from (2, 5)
        // to (5, 1) gives a column offset of 3 and a row offset of -4.
        m_dColumnOffset = p2.x - p1.x;
        m_dRowOffset = p2.y - p1.y;
    }
    UpdateData(FALSE);
    if (m_owner) m_owner->EndPick();
}

void CDlgArrayRec::OnBnClickedBtnIntervalRow()
{
    UpdateData(TRUE);
    if (m_owner) m_owner->BeginPick();
    PickDistance(m_handler, m_dRowOffset);
    UpdateData(FALSE);
    if (m_owner) m_owner->EndPick();
}

void CDlgArrayRec::OnBnClickedBtnIntervalCol()
{
    UpdateData(TRUE);
    if (m_owner) m_owner->BeginPick();
    PickDistance(m_handler, m_dColumnOffset);
    UpdateData(FALSE);
    if (m_owner) m_owner->EndPick();
}

void CDlgArrayRec::OnBnClickedBtnAngle()
{
    UpdateData(TRUE);
    if (m_owner) m_owner->BeginPick();
    PickAngle(m_handler, m_nAngle);
    UpdateData(FALSE);
    if (m_owner) m_owner->EndPick();
}

// Serves all five edits. It needs no UpdateData of its own, as updatePreview reads the page in
// front.
void CDlgArrayRec::OnEnKillfocusEditCol()
{
    if (m_owner) m_owner->updatePreview();
}

// The polar page.

BEGIN_MESSAGE_MAP(CDlgArrayPolar, CDialog)
    ON_BN_CLICKED(IDC_ZORV_ARRAY_PICK_CENTRE, &CDlgArrayPolar::OnBnClickedBtnCentre)
    ON_BN_CLICKED(IDC_ZORV_ARRAY_PICK_FILL, &CDlgArrayPolar::OnBnClickedBtnFill)
    ON_BN_CLICKED(IDC_ZORV_ARRAY_PICK_BETWEEN, &CDlgArrayPolar::OnBnClickedBtnBetween)
    ON_BN_CLICKED(IDC_ZORV_ARRAY_ROTATE, &CDlgArrayPolar::OnValueChanged)
    ON_CBN_SELCHANGE(IDC_ZORV_ARRAY_METHOD, &CDlgArrayPolar::OnCbnSelchangeMethod)
    ON_CBN_KILLFOCUS(IDC_ZORV_ARRAY_METHOD, &CDlgArrayPolar::OnValueChanged)
    ON_EN_KILLFOCUS(IDC_ZORV_ARRAY_CENTREX, &CDlgArrayPolar::OnValueChanged)
    ON_EN_KILLFOCUS(IDC_ZORV_ARRAY_CENTREY, &CDlgArrayPolar::OnValueChanged)
    ON_EN_KILLFOCUS(IDC_ZORV_ARRAY_ITEMS, &CDlgArrayPolar::OnValueChanged)
    ON_EN_KILLFOCUS(IDC_ZORV_ARRAY_FILL, &CDlgArrayPolar::OnValueChanged)
    ON_EN_KILLFOCUS(IDC_ZORV_ARRAY_BETWEEN, &CDlgArrayPolar::OnValueChanged)
END_MESSAGE_MAP()

CDlgArrayPolar::CDlgArrayPolar(CWnd* parent) : CDialog(IDD_ZORV_ARRAY_POLAR, parent)
{
    ZorvDbRegisterArrayResources();
}

BOOL CDlgArrayPolar::OnInitDialog()
{
    CDialog::OnInitDialog();
    ZorvDbLoadArrayPicture(IDB_ZORV_ARRAY_CENTRE, m_pictureCentre);
    ZorvDbLoadArrayPicture(IDB_ZORV_ARRAY_PICK, m_picturePick);
    ShowPicture(*this, IDC_ZORV_ARRAY_PICK_CENTRE, m_pictureCentre);
    for (UINT id : {IDC_ZORV_ARRAY_PICK_FILL, IDC_ZORV_ARRAY_PICK_BETWEEN}) ShowPicture(*this, id, m_picturePick);
    // The base call has attached the combo. SetCurSel sends no CBN_SELCHANGE, so ApplyMethod is
    // called by hand to match the edits to the first method.
    m_cboMethod.SetCurSel(0);
    ApplyMethod();
    return TRUE;
}

void CDlgArrayPolar::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    DDX_Text(dx, IDC_ZORV_ARRAY_CENTREX, m_dCentreX);
    DDX_Text(dx, IDC_ZORV_ARRAY_CENTREY, m_dCentreY);
    DDX_Text(dx, IDC_ZORV_ARRAY_FILL, m_nFill);
    DDX_Text(dx, IDC_ZORV_ARRAY_BETWEEN, m_nBetween);
    DDX_Text(dx, IDC_ZORV_ARRAY_ITEMS, m_nItems);
    DDX_Control(dx, IDC_ZORV_ARRAY_METHOD, m_cboMethod);
    DDX_Check(dx, IDC_ZORV_ARRAY_ROTATE, m_bRotate);
}

BOOL CDlgArrayPolar::PreTranslateMessage(MSG* msg)
{
    if (IsPageKey(msg)) return TRUE;
    return CDialog::PreTranslateMessage(msg);
}

// The number is the combo's row, so the rows must stay in the order of the cases in
// ZorvPolarArrayLayout. Without a window it is 0 as well.
int CDlgArrayPolar::Method() const
{
    const int sel = m_cboMethod.m_hWnd ? m_cboMethod.GetCurSel() : 0;
    return sel < 0 ? 0 : sel;
}

void CDlgArrayPolar::ApplyMethod()
{
    const int m = Method();
    auto enable = [this](int id, bool on) {
        if (CWnd* w = GetDlgItem(id)) w->EnableWindow(on);
    };
    // Each method greys the value that the layout does not read: 0 the angle between items, 1 the
    // fill angle, 2 the item count.
    enable(IDC_ZORV_ARRAY_ITEMS, m != 2);
    enable(IDC_ZORV_ARRAY_ITEMS_LABEL, m != 2);
    enable(IDC_ZORV_ARRAY_FILL, m != 1);
    enable(IDC_ZORV_ARRAY_FILL_LABEL, m != 1);
    enable(IDC_ZORV_ARRAY_BETWEEN, m != 0);
    enable(IDC_ZORV_ARRAY_BETWEEN_LABEL, m != 0);
    enable(IDC_ZORV_ARRAY_PICK_BETWEEN, m != 0);
}

void CDlgArrayPolar::OnCbnSelchangeMethod()
{
    ApplyMethod();
    if (m_owner) m_owner->updatePreview();
}

void CDlgArrayPolar::OnValueChanged()
{
    if (m_owner) m_owner->updatePreview();
}

void CDlgArrayPolar::OnBnClickedBtnCentre()
{
    UpdateData(TRUE);
    if (m_owner) m_owner->BeginPick();
    CZorvGePoint2d p;
    if (m_handler && m_handler->GetGePoint(ZorvDb::kPromptArrayCentre, p) == 1) {
        m_dCentreX = p.x;
        m_dCentreY = p.y;
    }
    UpdateData(FALSE);
    if (m_owner) m_owner->EndPick();
}

void CDlgArrayPolar::OnBnClickedBtnFill()
{
    UpdateData(TRUE);
    if (m_owner) m_owner->BeginPick();
    // PickAngle takes only angles above 0, so a negative fill, which turns the array the other
    // way, has to be typed.
    PickAngle(m_handler, m_nFill);
    UpdateData(FALSE);
    if (m_owner) m_owner->EndPick();
}

void CDlgArrayPolar::OnBnClickedBtnBetween()
{
    UpdateData(TRUE);
    if (m_owner) m_owner->BeginPick();
    // Whole degrees, so a picked 22.5 is stored as 22; with method 2 and a fill of 270 that gives
    // 13 items.
    PickAngle(m_handler, m_nBetween);
    UpdateData(FALSE);
    if (m_owner) m_owner->EndPick();
}
