#pragma once
// CListCtrl: the framework's list-view control. The rows, columns and states live in the
// control's window (class WC_LISTVIEW, a Qt widget standing in for it), so a list made by a
// dialog template and attached later keeps what was put in it. Every call on a control without
// a window does nothing and answers the call's failure value.
//
// Texts go in as UTF-8 or wide strings and come out as UTF-8 (CStringA; a wide CString takes it
// over by conversion). Row indexes are 0-based; -1 names no row.
//
// Notifications to the parent: LVN_ITEMCHANGING / LVN_ITEMCHANGED for every state change (the
// selection and focus of rows, check boxes), NM_CLICK / NM_DBLCLK / NM_RCLICK with the row and
// column hit (NMITEMACTIVATE), LVN_KEYDOWN, LVN_BEGINLABELEDIT / LVN_ENDLABELEDIT, LVN_DELETEITEM,
// LVN_DELETEALLITEMS, LVN_INSERTITEM and NM_CUSTOMDRAW at every paint with the stages CDDS_PREPAINT,
// CDDS_ITEMPREPAINT and CDDS_ITEMPREPAINT | CDDS_SUBITEM as the parent's answers ask
// (CDRF_NOTIFYITEMDRAW, CDRF_NOTIFYSUBITEMDRAW): the colours the parent sets are used, and
// with CDRF_SKIPDEFAULT what it drew through the context's hdc is shown instead.
#include "mfc/atltypes.h"
#include "mfc/cobject.h"
#include "mfc/cstring.h"
#include "mfcwnd/wnd.h"
#include "win/commctrl.h"

class CImageList;

class CListCtrl : public CWnd {
public:
    CListCtrl() = default;

    using CWnd::Create;
    virtual BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);

    // Styles
    DWORD GetExtendedStyle() const;
    DWORD SetExtendedStyle(DWORD exStyle);

    // Columns
    int InsertColumn(int column, LPCSTR heading, int format = LVCFMT_LEFT, int width = -1, int subItem = -1);
    int InsertColumn(int column, LPCWSTR heading, int format = LVCFMT_LEFT, int width = -1, int subItem = -1);
    int InsertColumn(int column, const LVCOLUMN* column_);
    BOOL DeleteColumn(int column);
    int GetColumnWidth(int column) const;
    BOOL SetColumnWidth(int column, int width);
    int GetColumnCount() const;

    // Items
    int GetItemCount() const;
    int InsertItem(int item, LPCSTR text);
    int InsertItem(int item, LPCWSTR text);
    int InsertItem(int item, LPCSTR text, int image);
    int InsertItem(int item, LPCWSTR text, int image);
    int InsertItem(const LVITEM* item);
    int InsertItem(UINT mask, int item, LPCSTR text, UINT state, UINT stateMask, int image, LPARAM data);
    BOOL DeleteItem(int item);
    BOOL DeleteAllItems();
    BOOL SetItemText(int item, int subItem, LPCSTR text);
    BOOL SetItemText(int item, int subItem, LPCWSTR text);
    CStringA GetItemText(int item, int subItem) const;
    int GetItemText(int item, int subItem, LPSTR buffer, int size) const;
    int GetItemText(int item, int subItem, LPWSTR buffer, int size) const;
    BOOL SetItemData(int item, DWORD_PTR data);
    DWORD_PTR GetItemData(int item) const;
    BOOL SetItem(int item, int subItem, UINT mask, LPCSTR text, int image, UINT state, UINT stateMask, LPARAM data);
    BOOL GetItem(LVITEM* item) const;
    int GetItemImage(int item) const;
    BOOL SetItemImage(int item, int image);

    // States and selection
    UINT GetItemState(int item, UINT mask) const;
    // `item` -1 applies the state to every row.
    BOOL SetItemState(int item, UINT state, UINT mask);
    UINT GetSelectedCount() const;
    POSITION GetFirstSelectedItemPosition() const;
    int GetNextSelectedItem(POSITION& pos) const;
    // The next row after `item` (-1: from the start) with the LVNI_ flags' states.
    int GetNextItem(int item, int flags) const;
    int GetSelectionMark() const;
    int SetSelectionMark(int item);
    BOOL GetCheck(int item) const;
    BOOL SetCheck(int item, BOOL check = TRUE);
    BOOL EnsureVisible(int item, BOOL partialOK);
    int GetTopIndex() const;
    int GetCountPerPage() const;

    // Geometry, in client coordinates
    BOOL GetItemRect(int item, LPRECT rect, UINT code) const;
    BOOL GetSubItemRect(int item, int subItem, int area, CRect& rect) const;
    int HitTest(LVHITTESTINFO* info) const;
    int HitTest(CPoint point, UINT* flags = nullptr) const;
    int SubItemHitTest(LVHITTESTINFO* info);

    // Image lists (not owned)
    CImageList* SetImageList(CImageList* list, int kind);
    CImageList* GetImageList(int kind) const;

    // In-place editing of a row's label (column 0): LVN_BEGINLABELEDIT first (a non-zero answer
    // refuses); Enter or leaving the editor ends it with the text, Escape without
    // (LVN_ENDLABELEDIT, pszText null). A non-zero answer to LVN_ENDLABELEDIT takes the text.
    BOOL EditLabel(int item);
    BOOL CancelEditLabel();
    BOOL IsEditingLabel() const;

    BOOL SetBkColor(COLORREF color);
    COLORREF GetBkColor() const;
    BOOL SetTextColor(COLORREF color);
    COLORREF GetTextColor() const;
    BOOL RedrawItems(int first, int last);
};
