#pragma once
// CTreeCtrl: the item model of the framework's tree control, without a window.
//
// Items form a tree under an invisible root. Each item has a text (UTF-8), 32/64-bit item data,
// a "has children" flag (the button a tree shows before its children are known), a check state
// and a selection. Items are named by HTREEITEM handles that stay valid until the item is
// deleted; a deleted item's handle is never reused, and every call given a handle that is not
// (or no longer) an item does nothing and gives the call's failure value.
//
// A view that shows the tree (a Qt tree widget in the application) registers a listener and is
// told of every change; the model itself needs no GUI.
#include "win/windef.h"
#include "mfc/cstring.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

struct _TREEITEM;
using HTREEITEM = _TREEITEM*;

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
#define TVGN_CARET 0x0009

class CTreeCtrl {
public:
    // What a view of the tree hears. `item` is the item concerned (null for DeleteAllItems).
    enum class Change { Inserted, Deleting, AllDeleted, TextChanged, DataChanged, CheckChanged, ChildrenChanged, Selected };
    using Listener = std::function<void(Change change, HTREEITEM item)>;

    CTreeCtrl();
    CTreeCtrl(const CTreeCtrl&) = delete;
    CTreeCtrl& operator=(const CTreeCtrl&) = delete;
    virtual ~CTreeCtrl();

    // Inserts an item under `parent` (TVI_ROOT or an item) after `insertAfter` (TVI_LAST,
    // TVI_FIRST, TVI_SORT (by text, case-insensitive) or a child of `parent`). Null when the
    // parent or the sibling is not valid.
    HTREEITEM InsertItem(LPCSTR text, HTREEITEM parent = TVI_ROOT, HTREEITEM insertAfter = TVI_LAST);
    // The full form: the fields named in `mask` are set (TVIF_TEXT text, TVIF_PARAM data,
    // TVIF_STATE check state from the state image bits (1 unchecked, 2 checked) under
    // `stateMask`, TVIF_CHILDREN is implied by a non-zero `children`). Images are kept.
    HTREEITEM InsertItem(UINT mask, LPCSTR text, int image, int selectedImage, UINT state, UINT stateMask,
                         LPARAM data, HTREEITEM parent, HTREEITEM insertAfter, int children = 0);

    BOOL DeleteItem(HTREEITEM item);
    BOOL DeleteAllItems();

    UINT GetCount() const { return static_cast<UINT>(m_items.size()); }
    BOOL IsItem(HTREEITEM item) const;

    CStringA GetItemText(HTREEITEM item) const;
    BOOL SetItemText(HTREEITEM item, LPCSTR text);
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

    HTREEITEM GetRootItem() const;
    HTREEITEM GetChildItem(HTREEITEM item) const;
    HTREEITEM GetNextSiblingItem(HTREEITEM item) const;
    HTREEITEM GetPrevSiblingItem(HTREEITEM item) const;
    HTREEITEM GetParentItem(HTREEITEM item) const;
    HTREEITEM GetNextItem(HTREEITEM item, UINT code) const;
    // All children of an item (TVI_ROOT or null for the top level), in order.
    std::vector<HTREEITEM> GetChildren(HTREEITEM item) const;

    HTREEITEM GetSelectedItem() const { return m_selected; }
    BOOL SelectItem(HTREEITEM item);

    void SetListener(Listener listener) { m_listener = std::move(listener); }

private:
    struct Item;
    Item* Find(HTREEITEM item) const;
    std::vector<HTREEITEM>* ChildList(HTREEITEM parent);
    const std::vector<HTREEITEM>* ChildList(HTREEITEM parent) const;
    void DeleteSubtree(HTREEITEM item);
    void Notify(Change change, HTREEITEM item) const;

    std::unordered_map<HTREEITEM, std::unique_ptr<Item>> m_items;
    std::vector<HTREEITEM> m_top;
    HTREEITEM m_selected = nullptr;
    std::uintptr_t m_nextId = 0;
    Listener m_listener;
};
