#pragma once
// CTreeListCtrl: the framework class through which the program uses a "TreeList" window. It adds
// no data of its own: every operation sends the control its message (the tree-view operations of
// CTreeCtrl, redone here as messages, and the control's own for columns and cell texts).
#include "app/panes/treelist/treelistdefs.h"
#include "mfcwnd/ctreectrl.h"

class CTreeListCtrl : public CTreeCtrl {
public:
    CTreeListCtrl() = default;

    // Registers the "TreeList" window class once per process: TRUE also when it was registered
    // before, FALSE when registration fails.
    static BOOL RegisterClass();

    // Creates the control's window of class "TreeList" (registering the class first).
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) override;

    // Items
    HTREEITEM InsertItem(const TVINSERTSTRUCTA* insert);
    HTREEITEM InsertItem(LPCSTR text, HTREEITEM parent = TVI_ROOT, HTREEITEM insertAfter = TVI_LAST);
    HTREEITEM InsertItem(LPCSTR text, int image, int selectedImage, HTREEITEM parent = TVI_ROOT,
        HTREEITEM insertAfter = TVI_LAST);
    HTREEITEM InsertItem(UINT mask, LPCSTR text, int image, int selectedImage, UINT state, UINT stateMask,
        LPARAM data, HTREEITEM parent, HTREEITEM insertAfter);
    BOOL DeleteItem(HTREEITEM item);
    BOOL DeleteAllItems();
    UINT GetCount() const;
    BOOL GetItem(TVITEMA* item) const;
    BOOL SetItem(TVITEMA* item);
    CStringA GetItemText(HTREEITEM item, int column = 0) const;
    BOOL SetItemText(HTREEITEM item, LPCSTR text);
    // The text of one cell: TVM_SETITEMA with TVIF_TEXT | TVIF_SUBITEM, the column in cChildren.
    // Answers the message's result (0 when the text was set, -1 for a bad item or column).
    LRESULT SetItemText(HTREEITEM item, int column, LPCSTR text);
    DWORD_PTR GetItemData(HTREEITEM item) const;
    BOOL SetItemData(HTREEITEM item, DWORD_PTR data);
    UINT GetItemState(HTREEITEM item, UINT mask) const;
    BOOL SetItemState(HTREEITEM item, UINT state, UINT mask);
    BOOL ItemHasChildren(HTREEITEM item) const;

    // Navigation
    HTREEITEM GetNextItem(HTREEITEM item, UINT code) const;
    HTREEITEM GetRootItem() const { return GetNextItem(nullptr, TVGN_ROOT); }
    HTREEITEM GetChildItem(HTREEITEM item) const { return GetNextItem(item, TVGN_CHILD); }
    HTREEITEM GetNextSiblingItem(HTREEITEM item) const { return GetNextItem(item, TVGN_NEXT); }
    HTREEITEM GetPrevSiblingItem(HTREEITEM item) const { return GetNextItem(item, TVGN_PREVIOUS); }
    HTREEITEM GetParentItem(HTREEITEM item) const { return GetNextItem(item, TVGN_PARENT); }
    HTREEITEM GetFirstVisibleItem() const { return GetNextItem(nullptr, TVGN_FIRSTVISIBLE); }
    HTREEITEM GetSelectedItem() const { return GetNextItem(nullptr, TVGN_CARET); }
    BOOL SelectItem(HTREEITEM item);
    BOOL Expand(HTREEITEM item, UINT code);
    BOOL EnsureVisible(HTREEITEM item);
    HTREEITEM HitTest(POINT point, UINT* flags = nullptr) const;
    BOOL GetItemRect(HTREEITEM item, LPRECT rect, BOOL textOnly) const;

    // Columns
    int InsertColumn(int index, LPCSTR text, int format = LVCFMT_LEFT, int width = -1);
    BOOL DeleteColumn(int index);
    int GetColumnCount() const;
    DWORD SetExtendedStyle(DWORD mask, DWORD style);

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};
