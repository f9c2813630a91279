/*
 * Wraps the TreeList window in typed methods that pack their arguments into a message, send it and
 * convert the reply. The convenience overloads funnel into a few full versions, and the header's
 * navigation helpers go through GetNextItem. No item state is kept here, so results reflect what
 * the window answers at that moment. Create must have made the window before the other item and
 * column calls have anything to talk to.
 */
#include "app/panes/treelist/treelistctrl.h"

#include "app/panes/treelist/treelistproc.h"

#include <cstring>

BOOL CTreeListCtrl::RegisterClass()
{
    return RegisterTreeListClass() ? TRUE : FALSE;
}

BOOL CTreeListCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    if (!RegisterClass())
        return FALSE;
    // Calls CWnd::Create directly because the window class is TreeList's own; the class must be
    // registered by then or window creation fails.
    return CWnd::Create(TREELIST_CLASSW, L"", style, rect, parent, id);
}

LRESULT CTreeListCtrl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // The items live in the window: the tree control's own item model has nothing to present.
    return CWnd::WindowProc(message, wParam, lParam);
}

HTREEITEM CTreeListCtrl::InsertItem(const TVINSERTSTRUCTA* insert)
{
    return reinterpret_cast<HTREEITEM>(SendMessage(TVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(insert)));
}

// The other overloads end here. The mask decides which fields count, so a caller may pass 0 for
// those it leaves out, as the text-only overload does. The const_cast is needed because TVITEMA
// also serves for reading text and so has a non-const pointer.
HTREEITEM CTreeListCtrl::InsertItem(UINT mask, LPCSTR text, int image, int selectedImage, UINT state, UINT stateMask,
    LPARAM data, HTREEITEM parent, HTREEITEM insertAfter)
{
    TVINSERTSTRUCTA ins{};
    ins.hParent = parent;
    ins.hInsertAfter = insertAfter;
    ins.item.mask = mask;
    ins.item.pszText = const_cast<char*>(text);
    ins.item.iImage = image;
    ins.item.iSelectedImage = selectedImage;
    ins.item.state = state;
    ins.item.stateMask = stateMask;
    ins.item.lParam = data;
    return InsertItem(&ins);
}

HTREEITEM CTreeListCtrl::InsertItem(LPCSTR text, HTREEITEM parent, HTREEITEM insertAfter)
{
    return InsertItem(TVIF_TEXT, text, 0, 0, 0, 0, 0, parent, insertAfter);
}

HTREEITEM CTreeListCtrl::InsertItem(LPCSTR text, int image, int selectedImage, HTREEITEM parent, HTREEITEM insertAfter)
{
    return InsertItem(TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE, text, image, selectedImage, 0, 0, 0, parent,
        insertAfter);
}

BOOL CTreeListCtrl::DeleteItem(HTREEITEM item)
{
    return static_cast<BOOL>(SendMessage(TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(item)));
}

BOOL CTreeListCtrl::DeleteAllItems()
{
    // TVI_ROOT in place of an item handle asks for the whole tree to be deleted.
    return static_cast<BOOL>(SendMessage(TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(TVI_ROOT)));
}

UINT CTreeListCtrl::GetCount() const
{
    return static_cast<UINT>(SendMessage(TVM_GETCOUNT));
}

BOOL CTreeListCtrl::GetItem(TVITEMA* item) const
{
    return static_cast<BOOL>(SendMessage(TVM_GETITEMA, 0, reinterpret_cast<LPARAM>(item)));
}

BOOL CTreeListCtrl::SetItem(TVITEMA* item)
{
    // A reply of 0 means success for this message, so it is turned round into TRUE; SetItemData
    // and SetItemState rely on that.
    return SendMessage(TVM_SETITEMA, 0, reinterpret_cast<LPARAM>(item)) == 0;
}

CStringA CTreeListCtrl::GetItemText(HTREEITEM item, int column) const
{
    TVITEMA tv{};
    // No buffer is supplied: pszText starts null and is read back as a pointer set by the control.
    // TVIF_SUBITEM makes cChildren carry the column number instead of a child count, so column 2
    // is asked for with cChildren = 2.
    tv.mask = TVIF_TEXT | TVIF_TEXTPTR | TVIF_SUBITEM;
    tv.hItem = item;
    tv.cChildren = column;
    // LPSTR_TEXTCALLBACKA is a marker value, not an address, and must be ruled out before the text
    // is copied.
    if (!GetItem(&tv) || !tv.pszText || tv.pszText == LPSTR_TEXTCALLBACKA)
        return CStringA();
    return CStringA(tv.pszText);
}

BOOL CTreeListCtrl::SetItemText(HTREEITEM item, LPCSTR text)
{
    return SetItemText(item, 0, text) == 0;
}

LRESULT CTreeListCtrl::SetItemText(HTREEITEM item, int column, LPCSTR text)
{
    TVITEMA tv{};
    tv.mask = TVIF_TEXT | TVIF_SUBITEM;
    tv.hItem = item;
    tv.pszText = const_cast<char*>(text);
    tv.cchTextMax = text ? 256 : 0;
    tv.cChildren = column;
    return SendMessage(TVM_SETITEMA, 0, reinterpret_cast<LPARAM>(&tv));
}

DWORD_PTR CTreeListCtrl::GetItemData(HTREEITEM item) const
{
    TVITEMA tv{};
    tv.mask = TVIF_PARAM;
    tv.hItem = item;
    // A failed query also gives 0, so the result cannot be told apart from stored data of 0.
    return GetItem(&tv) ? static_cast<DWORD_PTR>(tv.lParam) : 0;
}

BOOL CTreeListCtrl::SetItemData(HTREEITEM item, DWORD_PTR data)
{
    TVITEMA tv{};
    tv.mask = TVIF_PARAM;
    tv.hItem = item;
    tv.lParam = static_cast<LPARAM>(data);
    return SetItem(&tv);
}

UINT CTreeListCtrl::GetItemState(HTREEITEM item, UINT mask) const
{
    // The reply is masked again so that bits outside the request cannot reach the caller.
    return static_cast<UINT>(SendMessage(TVM_GETITEMSTATE, reinterpret_cast<WPARAM>(item), mask)) & mask;
}

// Only bits in the mask are meant to change: state 0 with mask TVIS_BOLD clears bold and leaves
// the selection alone.
BOOL CTreeListCtrl::SetItemState(HTREEITEM item, UINT state, UINT mask)
{
    TVITEMA tv{};
    tv.mask = TVIF_STATE;
    tv.hItem = item;
    tv.state = state;
    tv.stateMask = mask;
    return SetItem(&tv);
}

BOOL CTreeListCtrl::ItemHasChildren(HTREEITEM item) const
{
    TVITEMA tv{};
    tv.mask = TVIF_CHILDREN;
    tv.hItem = item;
    // With only TVIF_CHILDREN set, cChildren has its usual meaning, and a failed query counts as
    // no children.
    return GetItem(&tv) && tv.cChildren != 0;
}

HTREEITEM CTreeListCtrl::GetNextItem(HTREEITEM item, UINT code) const
{
    return reinterpret_cast<HTREEITEM>(SendMessage(TVM_GETNEXTITEM, code, reinterpret_cast<LPARAM>(item)));
}

BOOL CTreeListCtrl::SelectItem(HTREEITEM item)
{
    return static_cast<BOOL>(SendMessage(TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(item)));
}

BOOL CTreeListCtrl::Expand(HTREEITEM item, UINT code)
{
    return static_cast<BOOL>(SendMessage(TVM_EXPAND, code, reinterpret_cast<LPARAM>(item)));
}

BOOL CTreeListCtrl::EnsureVisible(HTREEITEM item)
{
    return static_cast<BOOL>(SendMessage(TVM_ENSUREVISIBLE, 0, reinterpret_cast<LPARAM>(item)));
}

HTREEITEM CTreeListCtrl::HitTest(POINT point, UINT* flags) const
{
    TVHITTESTINFO info{};
    info.pt = point;
    auto h = reinterpret_cast<HTREEITEM>(SendMessage(TVM_HITTEST, 0, reinterpret_cast<LPARAM>(&info)));
    if (flags)
        *flags = info.flags;
    return h;
}

BOOL CTreeListCtrl::GetItemRect(HTREEITEM item, LPRECT rect, BOOL textOnly) const
{
    if (!rect)
        return FALSE;
    // TVM_GETITEMRECT takes the item handle in the same memory that receives the rectangle. In a
    // 64-bit build the handle covers left and top; memcpy writes it without treating the RECT as
    // another type.
    std::memcpy(rect, &item, sizeof item);
    return static_cast<BOOL>(SendMessage(TVM_GETITEMRECT, textOnly ? 1 : 0, reinterpret_cast<LPARAM>(rect)));
}

int CTreeListCtrl::InsertColumn(int index, LPCSTR text, int format, int width)
{
    LVCOLUMNA col{};
    // A negative width, the default, leaves LVCF_WIDTH out, so cx is not offered as a value; 0 is
    // still sent as a real width.
    col.mask = LVCF_FMT | LVCF_TEXT | (width >= 0 ? LVCF_WIDTH : 0);
    col.fmt = format;
    col.cx = width;
    col.pszText = const_cast<char*>(text);
    return static_cast<int>(SendMessage(TLM_INSERTCOLUMN, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&col)));
}

BOOL CTreeListCtrl::DeleteColumn(int index)
{
    return static_cast<BOOL>(SendMessage(TLM_DELETECOLUMN, static_cast<WPARAM>(index)));
}

int CTreeListCtrl::GetColumnCount() const
{
    return static_cast<int>(SendMessage(TLM_GETCOLUMNCOUNT));
}

DWORD CTreeListCtrl::SetExtendedStyle(DWORD mask, DWORD style)
{
    // The mask travels in wParam and the new bits in lParam; swapping them would select the wrong
    // styles.
    return static_cast<DWORD>(SendMessage(TVM_SETEXTENDEDSTYLE, mask, static_cast<LPARAM>(style)));
}
