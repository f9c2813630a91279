#pragma once
// CTreeCtrl: the framework's tree control. The items live in this object, so the tree can be
// filled and read without a window (the building model fills it headless in tests). Once the
// object has a window (Create, or a tree window of a dialog attached with SubclassWindow), the
// window's presenter shows the items and every change, and the control sends its parent the
// tree-view notifications (TVN_SELCHANGING/TVN_SELCHANGED, TVN_ITEMEXPANDING/TVN_ITEMEXPANDED,
// TVN_DELETEITEM; the presenter adds NM_CLICK, NM_DBLCLK, NM_RCLICK for the user's clicks).
//
// Items form a tree under an invisible root. Each item has a text (UTF-8), item data, a
// "has children" flag (the button a tree shows before its children are known), a check state,
// images, bold and expanded states and a selection. Items are named by HTREEITEM handles that
// stay valid until the item is deleted; a deleted item's handle is never reused, and every call
// given a handle that is not (or no longer) an item does nothing and gives the call's failure
// value.
//
// An item is found from its handle, and its parent, first and last child and its siblings from
// the item, in constant time: inserting at either end of a parent's children, deleting, and every
// step of a walk cost the same with a million siblings as with ten (TVI_SORT looks for its
// place among the siblings).
#include "mfcwnd/wnd.h"
#include "win/commctrl.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

class CImageList;
class CTreeCtrl;

// Special handles of the insertion calls.
#define TVI_ROOT ((HTREEITEM)(std::intptr_t)-0x10000)
#define TVI_FIRST ((HTREEITEM)(std::intptr_t)-0x0FFFF)
#define TVI_LAST ((HTREEITEM)(std::intptr_t)-0x0FFFE)
#define TVI_SORT ((HTREEITEM)(std::intptr_t)-0x0FFFD)

// Mask bits of the full InsertItem form: which of its arguments are given.
#define TVIF_TEXT 0x0001
#define TVIF_IMAGE 0x0002
#define TVIF_PARAM 0x0004
#define TVIF_STATE 0x0008
#define TVIF_HANDLE 0x0010
#define TVIF_SELECTEDIMAGE 0x0020
#define TVIF_CHILDREN 0x0040

// Directions of GetNextItem.
#define TVGN_ROOT 0x0000
#define TVGN_NEXT 0x0001
#define TVGN_PREVIOUS 0x0002
#define TVGN_PARENT 0x0003
#define TVGN_CHILD 0x0004
#define TVGN_FIRSTVISIBLE 0x0005
#define TVGN_NEXTVISIBLE 0x0006
#define TVGN_PREVIOUSVISIBLE 0x0007
#define TVGN_CARET 0x0009

// What the window of a tree control does for the control: it shows the items and answers the
// questions only a laid-out tree can answer. The window class of the tree controls (registered
// by the user-interface layer) provides it.
class CZorvTreePresenter {
public:
    virtual ~CZorvTreePresenter() = default;
    // The control's items changed (see CTreeCtrl::Change); `item` is null for AllDeleted.
    virtual void OnTreeChanged(int change, HTREEITEM item) = 0;
    // The control goes away or takes another window: forget it.
    virtual void OnTreeDetached(CTreeCtrl* tree) = 0;
    // Hit test at a point of the window's client area (TVHT_ flags).
    virtual HTREEITEM HitTest(POINT client, UINT* flags) = 0;
    // The item's row (or its label when `textOnly`) in client coordinates; false when the item is
    // not shown (a collapsed ancestor).
    virtual bool ItemRect(HTREEITEM item, RECT* rect, bool textOnly) = 0;
    virtual void EnsureVisible(HTREEITEM item) = 0;
    // The first item shown at the top of the window (null when empty).
    virtual HTREEITEM FirstVisible() = 0;
};

// The private message a tree control sends its window to be presented by it: lParam is the
// CTreeCtrl*, the answer the presenter (CZorvTreePresenter*), or 0 when the window has none.
#define ZORV_TVM_BINDMODEL (0x0400 + 0x7E01)

class CTreeCtrl : public CWnd {
public:
    // What a view of the tree hears. `item` is the item concerned (null for DeleteAllItems).
    enum class Change {
        Inserted, Deleting, AllDeleted, TextChanged, DataChanged, CheckChanged, ChildrenChanged, Selected,
        Expanded, ImageChanged, StateChanged, ImageListChanged, StyleChanged
    };
    using Listener = std::function<void(Change change, HTREEITEM item)>;

    CTreeCtrl();
    CTreeCtrl(const CTreeCtrl&) = delete;
    CTreeCtrl& operator=(const CTreeCtrl&) = delete;
    ~CTreeCtrl() override;

    // Creates the control's window (class WC_TREEVIEW; the user-interface layer registers it).
    using CWnd::Create;
    virtual BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);

    // Inserts an item under `parent` (TVI_ROOT or an item) after `insertAfter` (TVI_LAST,
    // TVI_FIRST, TVI_SORT (by text, case-insensitive) or a child of `parent`). Null when the
    // parent or the sibling is not valid.
    HTREEITEM InsertItem(LPCSTR text, HTREEITEM parent = TVI_ROOT, HTREEITEM insertAfter = TVI_LAST);
    HTREEITEM InsertItem(LPCSTR text, int image, int selectedImage, HTREEITEM parent = TVI_ROOT,
                         HTREEITEM insertAfter = TVI_LAST);
    // The full form: the fields named in `mask` are set (TVIF_TEXT text, TVIF_PARAM data,
    // TVIF_IMAGE / TVIF_SELECTEDIMAGE images, TVIF_STATE the states under `stateMask`: the check
    // box from the state image bits (1 unchecked, 2 checked), TVIS_BOLD, TVIS_EXPANDED;
    // TVIF_CHILDREN is implied by a non-zero `children`).
    HTREEITEM InsertItem(UINT mask, LPCSTR text, int image, int selectedImage, UINT state, UINT stateMask,
                         LPARAM data, HTREEITEM parent, HTREEITEM insertAfter, int children = 0);

    // Deletes the item and its subtree. With a window the parent hears TVN_DELETEITEM for each
    // item, children first; a deleted caret leaves the tree without selection.
    BOOL DeleteItem(HTREEITEM item);
    BOOL DeleteAllItems();

    UINT GetCount() const { return static_cast<UINT>(m_count); }
    BOOL IsItem(HTREEITEM item) const;

    CStringA GetItemText(HTREEITEM item) const;
    BOOL SetItemText(HTREEITEM item, LPCSTR text);
    BOOL SetItemText(HTREEITEM item, LPCWSTR text);
    DWORD_PTR GetItemData(HTREEITEM item) const;
    BOOL SetItemData(HTREEITEM item, DWORD_PTR data);
    BOOL GetCheck(HTREEITEM item) const;
    BOOL SetCheck(HTREEITEM item, BOOL check = TRUE);
    // The children flag as set at insertion (or by SetHasChildren), or true when the item has
    // children.
    BOOL ItemHasChildren(HTREEITEM item) const;
    // The children flag alone.
    BOOL GetHasChildrenFlag(HTREEITEM item) const;
    BOOL SetHasChildren(HTREEITEM item, BOOL children);
    BOOL GetItemImage(HTREEITEM item, int& image, int& selectedImage) const;
    BOOL SetItemImage(HTREEITEM item, int image, int selectedImage);
    // TVIS_SELECTED, TVIS_EXPANDED, TVIS_BOLD and the state image (check box) under `mask`.
    UINT GetItemState(HTREEITEM item, UINT mask) const;
    BOOL SetItemState(HTREEITEM item, UINT state, UINT mask);

    HTREEITEM GetRootItem() const;
    HTREEITEM GetChildItem(HTREEITEM item) const;
    HTREEITEM GetNextSiblingItem(HTREEITEM item) const;
    HTREEITEM GetPrevSiblingItem(HTREEITEM item) const;
    HTREEITEM GetParentItem(HTREEITEM item) const;
    // Items in display order among those whose ancestors are all expanded.
    HTREEITEM GetNextVisibleItem(HTREEITEM item) const;
    HTREEITEM GetPrevVisibleItem(HTREEITEM item) const;
    // The item at the top of the window (the first root item without a window).
    HTREEITEM GetFirstVisibleItem() const;
    HTREEITEM GetNextItem(HTREEITEM item, UINT code) const;
    // All children of an item (TVI_ROOT or null for the top level), in order.
    std::vector<HTREEITEM> GetChildren(HTREEITEM item) const;

    HTREEITEM GetSelectedItem() const { return m_selected; }
    // Makes `item` (or nothing, with null) the caret. With a window the parent hears
    // TVN_SELCHANGING (a non-zero answer keeps the old caret; FALSE) and TVN_SELCHANGED.
    BOOL SelectItem(HTREEITEM item);
    BOOL Select(HTREEITEM item, UINT code);
    // The same with the cause of the change (TVC_BYMOUSE, TVC_BYKEYBOARD) that the parent reads
    // in the notifications' action; the presenter uses it for the user's clicks and keys.
    BOOL SelectItemBy(HTREEITEM item, UINT action);

    // TVE_EXPAND, TVE_COLLAPSE, TVE_TOGGLE (TVE_COLLAPSERESET with TVE_COLLAPSE also deletes the
    // children). An item with neither children nor the children flag does not expand. With a
    // window the parent hears TVN_ITEMEXPANDING (a non-zero answer cancels: FALSE) and
    // TVN_ITEMEXPANDED.
    BOOL Expand(HTREEITEM item, UINT code);
    // Expands the item's ancestors and scrolls it into view.
    BOOL EnsureVisible(HTREEITEM item);

    // Hit test at a point of the client area; null (and TVHT_NOWHERE) without a window.
    HTREEITEM HitTest(POINT point, UINT* flags = nullptr) const;
    HTREEITEM HitTest(TVHITTESTINFO* info) const;
    // The item's row, or its label with `textOnly`, in client coordinates. FALSE when the item
    // is not shown or there is no window.
    BOOL GetItemRect(HTREEITEM item, LPRECT rect, BOOL textOnly) const;

    // Image lists (TVSIL_NORMAL item images, TVSIL_STATE state images); not owned. Answers the
    // previous list.
    CImageList* SetImageList(CImageList* list, int kind);
    CImageList* GetImageList(int kind) const;

    // The window's style, or the style a window will get (without a window).
    DWORD GetTreeStyle() const;

    void SetListener(Listener listener) { m_listener = std::move(listener); }

    // Sends a notification with this control's id and handle in the header; answers the parent's
    // result (0 without a window or a parent).
    LRESULT SendNotify(NMHDR* header, UINT code) const;
    // Fills a TVITEM with an item's handle, state and data (mask TVIF_HANDLE|TVIF_STATE|TVIF_PARAM).
    void FillItem(HTREEITEM item, TVITEM& out) const;

    // Called by the presenter when the window goes away.
    void ZorvPresenterGone(CZorvTreePresenter* presenter);
    // Binds the window's presenter now (a window attached by SubclassWindow is otherwise bound
    // at its first message or call).
    void ZorvBindPresenter() { Presenter(); }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    // Called when an item is about to expand or collapse, before the parent hears of it: a
    // tree that fills its items on demand fills them here. TRUE cancels.
    virtual BOOL OnItemExpanding(HTREEITEM item, BOOL expand)
    {
        (void)item;
        (void)expand;
        return FALSE;
    }
    // The presenter of the control's window, bound on first use; null without a window.
    CZorvTreePresenter* Presenter() const;

private:
    struct Item;
    Item* Find(HTREEITEM item) const;
    // The item whose children `parent` names: the invisible root for TVI_ROOT or null.
    Item* Container(HTREEITEM parent) const;
    static HTREEITEM HandleOf(const Item* item);
    void Link(Item* item, Item* parent, Item* after);
    void Unlink(Item* item);
    // Deletes the item and its subtree, children first; with `notify` the parent hears
    // TVN_DELETEITEM for each.
    void DeleteSubtree(Item* item, bool notify);
    void Notify(Change change, HTREEITEM item) const;
    bool IsShown(HTREEITEM item) const;
    HTREEITEM LastShownDescendant(HTREEITEM item) const;

    // Items by handle: the handle is the item's number, m_items[number - m_firstId] the item
    // (null once deleted); the deleted ones at the front are let go.
    std::deque<std::unique_ptr<Item>> m_items;
    std::uintptr_t m_firstId = 1;
    std::size_t m_count = 0;
    std::unique_ptr<Item> m_root;
    HTREEITEM m_selected = nullptr;
    std::uintptr_t m_nextId = 0;
    Listener m_listener;
    CImageList* m_normalImages = nullptr;
    CImageList* m_stateImages = nullptr;
    mutable CZorvTreePresenter* m_presenter = nullptr;
    mutable HWND m_presenterWindow = nullptr;
    mutable HWND m_refusingWindow = nullptr;
};
