/*
 * Carries out list-view calls directly on the Qt widget behind the window handle, not by sending
 * messages. A method that touches the widget first fetches it with ZORV_LIST and leaves with its
 * failure value if there is none. Overloads funnel into one worker, such as the mask-based
 * InsertItem, with wide text usually turned into UTF-8 on the way. Data and images are read and
 * written in the row record that RowAt gives, while state changes pass through the widget's
 * SetState. Selection walks and check boxes are built on GetNextItem, GetItemState and
 * SetItemState.
 */
#include "mfcui/clistctrl.h"

#include <cstring>

#include "mfcui/cimagelist.h"
#include "mfcui/zorvcommoncontrols.h"
#include "mfcui/zorvlistview.h"

namespace {

QString FromUtf8(LPCSTR text)
{
    return text ? QString::fromUtf8(text) : QString();
}

QString FromWide(LPCWSTR text)
{
    return text ? QString::fromWCharArray(text) : QString();
}

} // namespace

// Declares `w` in the calling method and returns `fail` from it if the handle has no list widget.
// It cannot be wrapped in a block, because the code after it uses `w`; for the same reason it fits
// only once in a scope.
#define ZORV_LIST(fail)                                               \
    CZorvListViewWidget* w = ZorvListViewWidgetOf(m_hWnd);             \
    if (!w)                                                           \
        return fail;

BOOL CListCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    ZorvRegisterCommonControls();
    return CWnd::Create(WC_LISTVIEWW, L"", style, rect, parent, id);
}

DWORD CListCtrl::GetExtendedStyle() const
{
    ZORV_LIST(0)
    return w->ExStyle();
}

DWORD CListCtrl::SetExtendedStyle(DWORD exStyle)
{
    ZORV_LIST(0)
    return w->SetExStyle(exStyle);
}

// The last parameter is ignored, and a negative width becomes 100.
int CListCtrl::InsertColumn(int column, LPCSTR heading, int format, int width, int)
{
    ZORV_LIST(-1)
    CZorvListViewWidget::Column c;
    c.text = FromUtf8(heading);
    c.format = format;
    c.width = width < 0 ? 100 : width;
    return w->InsertColumn(column, c);
}

int CListCtrl::InsertColumn(int column, LPCWSTR heading, int format, int width, int subItem)
{
    // The UTF-8 bytes are a temporary that lives until the call returns, which is long enough
    // because the callee copies them into a QString.
    return InsertColumn(column, FromWide(heading).toUtf8().constData(), format, width, subItem);
}

int CListCtrl::InsertColumn(int column, const LVCOLUMN* col)
{
    if (!col)
        return -1;
    // Fields missing from the mask are replaced, not read: an empty heading, left alignment, and a
    // width of -1, which the worker turns into 100.
    return InsertColumn(column, (col->mask & LVCF_TEXT) ? col->pszText : "",
                        (col->mask & LVCF_FMT) ? col->fmt : LVCFMT_LEFT, (col->mask & LVCF_WIDTH) ? col->cx : -1);
}

BOOL CListCtrl::DeleteColumn(int column)
{
    ZORV_LIST(FALSE)
    return w->DeleteColumn(column);
}

int CListCtrl::GetColumnWidth(int column) const
{
    ZORV_LIST(0)
    return w->ColumnWidth(column);
}

BOOL CListCtrl::SetColumnWidth(int column, int width)
{
    ZORV_LIST(FALSE)
    return w->SetColumnWidth(column, width);
}

int CListCtrl::GetColumnCount() const
{
    ZORV_LIST(0)
    return w->ColumnCount();
}

int CListCtrl::GetItemCount() const
{
    ZORV_LIST(0)
    return w->Count();
}

// The worker behind the other InsertItem overloads. Data, image and state without their mask bit
// keep the Row's defaults, while a missing text is stored as an empty one. State bits count only
// if they are also in stateMask: state 3 with stateMask 2 stores 2.
int CListCtrl::InsertItem(UINT mask, int item, LPCSTR text, UINT state, UINT stateMask, int image, LPARAM data)
{
    ZORV_LIST(-1)
    CZorvListViewWidget::Row row;
    row.texts.push_back((mask & LVIF_TEXT) ? FromUtf8(text) : QString());
    if (mask & LVIF_PARAM)
        row.data = data;
    if (mask & LVIF_IMAGE)
        row.image = image;
    if (mask & LVIF_STATE)
        row.state = state & stateMask;
    return w->InsertRow(item, std::move(row));
}

int CListCtrl::InsertItem(int item, LPCSTR text)
{
    return InsertItem(LVIF_TEXT, item, text, 0, 0, 0, 0);
}

int CListCtrl::InsertItem(int item, LPCWSTR text)
{
    return InsertItem(item, FromWide(text).toUtf8().constData());
}

int CListCtrl::InsertItem(int item, LPCSTR text, int image)
{
    return InsertItem(LVIF_TEXT | LVIF_IMAGE, item, text, 0, 0, image, 0);
}

int CListCtrl::InsertItem(int item, LPCWSTR text, int image)
{
    return InsertItem(item, FromWide(text).toUtf8().constData(), image);
}

int CListCtrl::InsertItem(const LVITEM* item)
{
    if (!item)
        return -1;
    // iSubItem is not passed on: the text becomes the row's first.
    return InsertItem(item->mask, item->iItem, item->pszText, item->state, item->stateMask, item->iImage, item->lParam);
}

BOOL CListCtrl::DeleteItem(int item)
{
    ZORV_LIST(FALSE)
    return w->DeleteRow(item);
}

BOOL CListCtrl::DeleteAllItems()
{
    ZORV_LIST(FALSE)
    return w->DeleteAll();
}

BOOL CListCtrl::SetItemText(int item, int subItem, LPCSTR text)
{
    ZORV_LIST(FALSE)
    return w->SetText(item, subItem, FromUtf8(text));
}

BOOL CListCtrl::SetItemText(int item, int subItem, LPCWSTR text)
{
    ZORV_LIST(FALSE)
    return w->SetText(item, subItem, FromWide(text));
}

CStringA CListCtrl::GetItemText(int item, int subItem) const
{
    ZORV_LIST(CStringA())
    return CStringA(w->Text(item, subItem).toUtf8().constData());
}

// `size` includes the terminator, so at most size - 1 bytes of text are copied. The answer leaves
// the terminator out.
int CListCtrl::GetItemText(int item, int subItem, LPSTR buffer, int size) const
{
    if (!buffer || size <= 0)
        return 0;
    const QByteArray text = GetItemText(item, subItem).GetString();
    // Cut at a character boundary so the copy stays valid UTF-8.
    int n = std::min(static_cast<int>(text.size()), size - 1);
    // Steps back while the first byte left out is a continuation byte. For "aé" (61 C3 A9) and
    // size 3, n starts at 2; byte 2 is A9, so n drops to 1, where C3 starts a character, and just
    // "a" is copied.
    while (n > 0 && n < text.size() && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80)
        --n;
    std::memcpy(buffer, text.constData(), static_cast<std::size_t>(n));
    buffer[n] = '\0';
    return n;
}

// Here `size` and the answer count wchar_t, not bytes: "abcdef" with size 4 gives "abc" and 3.
int CListCtrl::GetItemText(int item, int subItem, LPWSTR buffer, int size) const
{
    if (!buffer || size <= 0)
        return 0;
    const std::wstring text = QString::fromUtf8(GetItemText(item, subItem).GetString()).toStdWString();
    const int n = std::min(static_cast<int>(text.size()), size - 1);
    std::wmemcpy(buffer, text.data(), static_cast<std::size_t>(n));
    buffer[n] = L'\0';
    return n;
}

BOOL CListCtrl::SetItemData(int item, DWORD_PTR data)
{
    ZORV_LIST(FALSE)
    auto* r = w->RowAt(item);
    if (!r)
        return FALSE;
    r->data = static_cast<LPARAM>(data);
    return TRUE;
}

DWORD_PTR CListCtrl::GetItemData(int item) const
{
    ZORV_LIST(0)
    const auto* r = w->RowAt(item);
    // 0 stands both for a missing row and for a row whose data is 0.
    return r ? static_cast<DWORD_PTR>(r->data) : 0;
}

// Changes the parts named in `mask`. `subItem` matters for the text alone, as image, state and
// data belong to the whole row. The text goes first, so if it is refused the other parts stay as
// they were.
BOOL CListCtrl::SetItem(int item, int subItem, UINT mask, LPCSTR text, int image, UINT state, UINT stateMask,
                        LPARAM data)
{
    ZORV_LIST(FALSE)
    auto* r = w->RowAt(item);
    if (!r)
        return FALSE;
    if ((mask & LVIF_TEXT) && !w->SetText(item, subItem, FromUtf8(text)))
        return FALSE;
    if (mask & LVIF_PARAM)
        r->data = data;
    if (mask & LVIF_IMAGE) {
        r->image = image;
        w->RowChanged(item);
    }
    // State goes through SetState, not into the record, because the parent is told of state
    // changes. It comes last, so `r` is not used after the parent's handlers may have altered the
    // rows.
    if (mask & LVIF_STATE)
        return w->SetState(item, state, stateMask);
    return TRUE;
}

// Fills the fields named in item->mask for row iItem. With a null pszText or a cchTextMax of 0 the
// text is skipped, yet the answer is still TRUE.
BOOL CListCtrl::GetItem(LVITEM* item) const
{
    ZORV_LIST(FALSE)
    if (!item)
        return FALSE;
    const auto* r = w->RowAt(item->iItem);
    if (!r)
        return FALSE;
    if (item->mask & LVIF_TEXT)
        GetItemText(item->iItem, item->iSubItem, item->pszText, item->cchTextMax);
    if (item->mask & LVIF_PARAM)
        item->lParam = r->data;
    if (item->mask & LVIF_IMAGE)
        item->iImage = r->image;
    if (item->mask & LVIF_STATE)
        item->state = r->state & item->stateMask;
    return TRUE;
}

int CListCtrl::GetItemImage(int item) const
{
    ZORV_LIST(-1)
    const auto* r = w->RowAt(item);
    return r ? r->image : -1;
}

BOOL CListCtrl::SetItemImage(int item, int image)
{
    return SetItem(item, 0, LVIF_IMAGE, nullptr, image, 0, 0, 0);
}

UINT CListCtrl::GetItemState(int item, UINT mask) const
{
    ZORV_LIST(0)
    const auto* r = w->RowAt(item);
    return r ? (r->state & mask) : 0;
}

BOOL CListCtrl::SetItemState(int item, UINT state, UINT mask)
{
    ZORV_LIST(FALSE)
    return w->SetState(item, state, mask);
}

UINT CListCtrl::GetSelectedCount() const
{
    ZORV_LIST(0)
    UINT n = 0;
    // The loop stays within 0..Count() - 1, so RowAt is used without a null check.
    for (int i = 0; i < w->Count(); ++i)
        if (w->RowAt(i)->state & LVIS_SELECTED)
            ++n;
    return n;
}

// A row matches if it has all the wanted states. Without a state flag `wanted` is 0, which any row
// satisfies, so the answer is simply the next row. LVNI_ABOVE is settled before the scan, by index
// alone.
int CListCtrl::GetNextItem(int item, int flags) const
{
    ZORV_LIST(-1)
    const UINT wanted = ((flags & LVNI_SELECTED) ? LVIS_SELECTED : 0) | ((flags & LVNI_FOCUSED) ? LVIS_FOCUSED : 0);
    if (flags & LVNI_ABOVE)
        return item > 0 && w->Valid(item - 1) ? item - 1 : -1;
    for (int i = item + 1; i < w->Count(); ++i)
        if ((w->RowAt(i)->state & wanted) == wanted)
            return i;
    return -1;
}

// A position is the row + 1, so that the first row is not the null position.
POSITION CListCtrl::GetFirstSelectedItemPosition() const
{
    const int first = GetNextItem(-1, LVNI_SELECTED);
    return first < 0 ? nullptr : reinterpret_cast<POSITION>(static_cast<std::intptr_t>(first) + 1);
}

// Returns the row `pos` names and moves `pos` on. With rows 2 and 5 selected the first position is
// 3; this call answers 2 and sets 6, the next answers 5 and sets null. The next row is found
// before returning, so the caller may deselect the returned one. Inserting or deleting rows in
// between shifts the indexes and leaves `pos` naming a different row.
int CListCtrl::GetNextSelectedItem(POSITION& pos) const
{
    if (!pos)
        return -1;
    const int row = static_cast<int>(reinterpret_cast<std::intptr_t>(pos) - 1);
    const int next = GetNextItem(row, LVNI_SELECTED);
    pos = next < 0 ? nullptr : reinterpret_cast<POSITION>(static_cast<std::intptr_t>(next) + 1);
    return row;
}

int CListCtrl::GetSelectionMark() const
{
    ZORV_LIST(-1)
    return w->SelectionMark();
}

int CListCtrl::SetSelectionMark(int item)
{
    ZORV_LIST(-1)
    return w->SetSelectionMark(item);
}

BOOL CListCtrl::GetCheck(int item) const
{
    // The state image index sits in bits 12 to 15: 1 is unchecked, 2 is checked. 0x2000 gives 2 -
    // 1 = 1, so TRUE; 0x1000 gives 0, so FALSE. With no state image the unsigned subtraction wraps
    // to a huge value, which is FALSE too.
    return ((GetItemState(item, LVIS_STATEIMAGEMASK) >> 12) - 1) == 1 ? TRUE : FALSE;
}

BOOL CListCtrl::SetCheck(int item, BOOL check)
{
    return SetItemState(item, INDEXTOSTATEIMAGEMASK(check ? 2 : 1), LVIS_STATEIMAGEMASK);
}

// The second parameter is ignored.
BOOL CListCtrl::EnsureVisible(int item, BOOL)
{
    ZORV_LIST(FALSE)
    if (!w->Valid(item))
        return FALSE;
    w->Ensure(item);
    return TRUE;
}

int CListCtrl::GetTopIndex() const
{
    // Probes one pixel inside the viewport's corner; with no row there, the answer is 0.
    ZORV_LIST(0)
    QTreeWidgetItem* top = w->itemAt(QPoint(1, 1));
    return top ? w->indexOfTopLevelItem(top) : 0;
}

int CListCtrl::GetCountPerPage() const
{
    // The first row's height is taken for all rows, and the division counts whole rows only: 205
    // pixels at 20 each give 10. An empty list answers 0, which also avoids dividing by zero.
    ZORV_LIST(0)
    const int rowHeight = w->Count() > 0 ? w->visualItemRect(w->topLevelItem(0)).height() : 0;
    return rowHeight > 0 ? w->viewport()->height() / rowHeight : 0;
}

BOOL CListCtrl::GetItemRect(int item, LPRECT rect, UINT code) const
{
    ZORV_LIST(FALSE)
    return w->ItemRect(item, rect, code);
}

// Works on a local RECT, so `rect` keeps its value on failure.
BOOL CListCtrl::GetSubItemRect(int item, int subItem, int area, CRect& rect) const
{
    ZORV_LIST(FALSE)
    RECT r{};
    if (!w->SubItemRect(item, subItem, area, &r))
        return FALSE;
    rect = r;
    return TRUE;
}

int CListCtrl::HitTest(LVHITTESTINFO* info) const
{
    if (!info)
        return -1;
    ZORV_LIST(-1)
    info->iItem = w->Hit(info->pt, &info->flags, nullptr);
    return info->iItem;
}

int CListCtrl::HitTest(CPoint point, UINT* flags) const
{
    // Zeroed first, so `flags` receives 0 when there is no widget to test.
    LVHITTESTINFO info{};
    info.pt = point;
    const int row = HitTest(&info);
    if (flags)
        *flags = info.flags;
    return row;
}

int CListCtrl::SubItemHitTest(LVHITTESTINFO* info)
{
    if (!info)
        return -1;
    ZORV_LIST(-1)
    int column = -1;
    info->iItem = w->Hit(info->pt, &info->flags, &column);
    // A column is reported only together with a row; otherwise both are negative.
    info->iSubItem = info->iItem >= 0 ? column : -1;
    return info->iItem;
}

CImageList* CListCtrl::SetImageList(CImageList* list, int kind)
{
    ZORV_LIST(nullptr)
    return w->SetImageList(list, kind);
}

CImageList* CListCtrl::GetImageList(int kind) const
{
    ZORV_LIST(nullptr)
    return w->ImageList(kind);
}

BOOL CListCtrl::EditLabel(int item)
{
    ZORV_LIST(FALSE)
    return w->EditLabel(item);
}

// Ends the edit without taking the text, and answers TRUE even if no edit was open.
BOOL CListCtrl::CancelEditLabel()
{
    ZORV_LIST(FALSE)
    w->EndEdit(false);
    return TRUE;
}

BOOL CListCtrl::IsEditingLabel() const
{
    ZORV_LIST(FALSE)
    return w->Editing();
}

BOOL CListCtrl::SetBkColor(COLORREF color)
{
    ZORV_LIST(FALSE)
    w->m_bkColor = color;
    // The colour is written straight into the widget's field, so the repaint has to be requested
    // here.
    w->viewport()->update();
    return TRUE;
}

COLORREF CListCtrl::GetBkColor() const
{
    ZORV_LIST(CLR_DEFAULT)
    return w->m_bkColor;
}

BOOL CListCtrl::SetTextColor(COLORREF color)
{
    ZORV_LIST(FALSE)
    w->m_textColor = color;
    w->viewport()->update();
    return TRUE;
}

COLORREF CListCtrl::GetTextColor() const
{
    ZORV_LIST(CLR_DEFAULT)
    return w->m_textColor;
}

// The row range is ignored and the whole viewport is redrawn. update() schedules the paint for
// later instead of painting before the return.
BOOL CListCtrl::RedrawItems(int, int)
{
    ZORV_LIST(FALSE)
    w->viewport()->update();
    return TRUE;
}
