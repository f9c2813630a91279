/*
 * Keeps a tree of items in memory. m_items maps each handle to the Item it owns, while m_top and
 * the children lists hold only handles, in sibling order. Handles are resolved through Find, so an
 * unknown one makes a call fail or give an empty value. A change is reported to the listener
 * through Notify once it is made, except that DeleteItem reports first, while the item can still
 * be read.
 */
#include "mfc/ctreectrl.h"

#include <algorithm>

// One node of the tree. It refers to its children by handle and does not own them, so erasing a
// node alone would leave its descendants in m_items; DeleteSubtree therefore walks them.
struct CTreeCtrl::Item {
    HTREEITEM parent = nullptr; // null for a top-level item
    CStringA text;
    DWORD_PTR data = 0;
    bool checked = false;
    // Set by the caller and independent of the real list: ItemHasChildren is true if either says
    // so, so an item can announce children before they are inserted.
    bool childrenFlag = false;
    int image = 0;
    int selectedImage = 0;
    std::vector<HTREEITEM> children;
};

CTreeCtrl::CTreeCtrl() = default;
// Defaulted here because destroying the owned Items needs the complete Item type.
CTreeCtrl::~CTreeCtrl() = default;

CTreeCtrl::Item* CTreeCtrl::Find(HTREEITEM item) const
{
    if (item == nullptr)
        return nullptr;
    const auto it = m_items.find(item);
    return it == m_items.end() ? nullptr : it->second.get();
}

BOOL CTreeCtrl::IsItem(HTREEITEM item) const { return Find(item) != nullptr; }

// Null and TVI_ROOT both mean the top level; the result is null only for an unknown handle. The
// list lives inside the parent's Item and goes away with it.
std::vector<HTREEITEM>* CTreeCtrl::ChildList(HTREEITEM parent)
{
    if (parent == TVI_ROOT || parent == nullptr)
        return &m_top;
    Item* p = Find(parent);
    return p ? &p->children : nullptr;
}

const std::vector<HTREEITEM>* CTreeCtrl::ChildList(HTREEITEM parent) const
{
    // The non-const overload only looks things up, so sharing it this way modifies nothing.
    return const_cast<CTreeCtrl*>(this)->ChildList(parent);
}

void CTreeCtrl::Notify(Change change, HTREEITEM item) const
{
    if (m_listener)
        m_listener(change, item);
}

HTREEITEM CTreeCtrl::InsertItem(LPCSTR text, HTREEITEM parent, HTREEITEM insertAfter)
{
    // Only TVIF_TEXT is set, so the zeros passed for images, state and data are not used.
    return InsertItem(TVIF_TEXT, text, 0, 0, 0, 0, 0, parent, insertAfter);
}

// The item is filled in and its place found before anything is registered, so a bad parent or
// insertAfter returns null with the tree unchanged and no handle used up.
HTREEITEM CTreeCtrl::InsertItem(UINT mask, LPCSTR text, int image, int selectedImage, UINT state, UINT stateMask,
                                LPARAM data, HTREEITEM parent, HTREEITEM insertAfter, int children)
{
    std::vector<HTREEITEM>* siblings = ChildList(parent);
    if (siblings == nullptr)
        return nullptr;
    auto item = std::make_unique<Item>();
    item->parent = (parent == TVI_ROOT) ? nullptr : parent;
    if ((mask & TVIF_TEXT) && text != nullptr)
        item->text = text;
    if (mask & TVIF_IMAGE)
        item->image = image;
    if (mask & TVIF_SELECTEDIMAGE)
        item->selectedImage = selectedImage;
    if (mask & TVIF_PARAM)
        item->data = static_cast<DWORD_PTR>(data);
    // The check box is the state image: index 1 unchecked, 2 checked (bits 12 to 15).
    constexpr UINT kStateImageMask = 0xF000;
    // For example, state 0x2000 shifted by 12 gives 2, checked; 0x1000 gives 1, unchecked. Without
    // a state image bit in stateMask the item starts unchecked.
    if ((mask & TVIF_STATE) && (stateMask & kStateImageMask))
        item->checked = ((state & kStateImageMask) >> 12) == 2;
    item->childrenFlag = children != 0;

    std::size_t at = siblings->size();
    if (insertAfter == TVI_FIRST) {
        at = 0;
    } else if (insertAfter == TVI_SORT) {
        at = 0;
        // Stops at the first greater text, so the siblings must already be in order. Equal texts
        // are passed: a second "b" inserted into "a", "b", "c" lands at index 2.
        while (at < siblings->size() && Find((*siblings)[at])->text.CompareNoCase(item->text) <= 0)
            ++at;
    } else if (insertAfter != TVI_LAST && insertAfter != nullptr) {
        // insertAfter must be a child of this same parent; a handle from another branch is
        // refused.
        const auto it = std::find(siblings->begin(), siblings->end(), insertAfter);
        if (it == siblings->end())
            return nullptr;
        at = static_cast<std::size_t>(it - siblings->begin()) + 1;
    }
    // Handles are a running count, and DeleteAllItems does not reset it, so a handle kept after
    // deletion does not come to name a newer item.
    const HTREEITEM handle = reinterpret_cast<HTREEITEM>(++m_nextId);
    m_items.emplace(handle, std::move(item));
    siblings->insert(siblings->begin() + static_cast<std::ptrdiff_t>(at), handle);
    Notify(Change::Inserted, handle);
    return handle;
}

// Erases children before their parent and drops the selection if it lies in the subtree, without a
// Selected notice. The parent's list is left alone; DeleteItem has already removed the handle from
// it.
void CTreeCtrl::DeleteSubtree(HTREEITEM item)
{
    Item* it = Find(item);
    if (it == nullptr)
        return;
    for (HTREEITEM child : std::vector<HTREEITEM>(it->children))
        DeleteSubtree(child);
    if (m_selected == item)
        m_selected = nullptr;
    m_items.erase(item);
}

BOOL CTreeCtrl::DeleteItem(HTREEITEM item)
{
    if (item == TVI_ROOT)
        return DeleteAllItems();
    Item* it = Find(item);
    if (it == nullptr)
        return FALSE;
    // Sent once for the whole subtree. The listener must leave the item in place, because `it` is
    // read again afterwards.
    Notify(Change::Deleting, item);
    std::vector<HTREEITEM>* siblings = ChildList(it->parent ? it->parent : TVI_ROOT);
    if (siblings)
        siblings->erase(std::remove(siblings->begin(), siblings->end(), item), siblings->end());
    DeleteSubtree(item);
    return TRUE;
}

BOOL CTreeCtrl::DeleteAllItems()
{
    m_items.clear();
    m_top.clear();
    m_selected = nullptr;
    // One notice stands for all items; no Deleting is sent for them.
    Notify(Change::AllDeleted, nullptr);
    return TRUE;
}

CStringA CTreeCtrl::GetItemText(HTREEITEM item) const
{
    const Item* it = Find(item);
    return it ? it->text : CStringA();
}

BOOL CTreeCtrl::SetItemText(HTREEITEM item, LPCSTR text)
{
    Item* it = Find(item);
    if (it == nullptr)
        return FALSE;
    it->text = text ? text : "";
    Notify(Change::TextChanged, item);
    return TRUE;
}

DWORD_PTR CTreeCtrl::GetItemData(HTREEITEM item) const
{
    const Item* it = Find(item);
    return it ? it->data : 0;
}

BOOL CTreeCtrl::SetItemData(HTREEITEM item, DWORD_PTR data)
{
    Item* it = Find(item);
    if (it == nullptr)
        return FALSE;
    it->data = data;
    Notify(Change::DataChanged, item);
    return TRUE;
}

BOOL CTreeCtrl::GetCheck(HTREEITEM item) const
{
    const Item* it = Find(item);
    return it && it->checked ? TRUE : FALSE;
}

BOOL CTreeCtrl::SetCheck(HTREEITEM item, BOOL check)
{
    Item* it = Find(item);
    if (it == nullptr)
        return FALSE;
    it->checked = check != FALSE;
    Notify(Change::CheckChanged, item);
    return TRUE;
}

BOOL CTreeCtrl::ItemHasChildren(HTREEITEM item) const
{
    const Item* it = Find(item);
    return it && (it->childrenFlag || !it->children.empty()) ? TRUE : FALSE;
}

BOOL CTreeCtrl::GetHasChildrenFlag(HTREEITEM item) const
{
    const Item* it = Find(item);
    return it && it->childrenFlag ? TRUE : FALSE;
}

BOOL CTreeCtrl::SetHasChildren(HTREEITEM item, BOOL children)
{
    Item* it = Find(item);
    if (it == nullptr)
        return FALSE;
    it->childrenFlag = children != FALSE;
    Notify(Change::ChildrenChanged, item);
    return TRUE;
}

BOOL CTreeCtrl::GetItemImage(HTREEITEM item, int& image, int& selectedImage) const
{
    const Item* it = Find(item);
    if (it == nullptr)
        return FALSE;
    image = it->image;
    selectedImage = it->selectedImage;
    return TRUE;
}

HTREEITEM CTreeCtrl::GetRootItem() const { return m_top.empty() ? nullptr : m_top.front(); }

HTREEITEM CTreeCtrl::GetChildItem(HTREEITEM item) const
{
    const std::vector<HTREEITEM>* children = ChildList(item);
    return children && !children->empty() ? children->front() : nullptr;
}

HTREEITEM CTreeCtrl::GetParentItem(HTREEITEM item) const
{
    const Item* it = Find(item);
    return it ? it->parent : nullptr;
}

HTREEITEM CTreeCtrl::GetNextSiblingItem(HTREEITEM item) const
{
    const Item* it = Find(item);
    if (it == nullptr)
        return nullptr;
    // Needs no null check: a parent is deleted only together with its children, so the list exists
    // while this item does.
    const std::vector<HTREEITEM>* siblings = ChildList(it->parent ? it->parent : TVI_ROOT);
    const auto pos = std::find(siblings->begin(), siblings->end(), item);
    return (pos == siblings->end() || pos + 1 == siblings->end()) ? nullptr : *(pos + 1);
}

HTREEITEM CTreeCtrl::GetPrevSiblingItem(HTREEITEM item) const
{
    const Item* it = Find(item);
    if (it == nullptr)
        return nullptr;
    const std::vector<HTREEITEM>* siblings = ChildList(it->parent ? it->parent : TVI_ROOT);
    const auto pos = std::find(siblings->begin(), siblings->end(), item);
    return (pos == siblings->end() || pos == siblings->begin()) ? nullptr : *(pos - 1);
}

// The item argument is ignored for TVGN_ROOT and TVGN_CARET.
HTREEITEM CTreeCtrl::GetNextItem(HTREEITEM item, UINT code) const
{
    switch (code) {
    case TVGN_ROOT: return GetRootItem();
    case TVGN_NEXT: return GetNextSiblingItem(item);
    case TVGN_PREVIOUS: return GetPrevSiblingItem(item);
    case TVGN_PARENT: return GetParentItem(item);
    case TVGN_CHILD: return GetChildItem(item);
    case TVGN_CARET: return GetSelectedItem();
    default: return nullptr;
    }
}

std::vector<HTREEITEM> CTreeCtrl::GetChildren(HTREEITEM item) const
{
    const std::vector<HTREEITEM>* children = ChildList(item);
    // A copy, so the caller may insert or delete items while going through it.
    return children ? *children : std::vector<HTREEITEM>();
}

BOOL CTreeCtrl::SelectItem(HTREEITEM item)
{
    // Null is accepted and clears the selection. Selecting the current item again still notifies.
    if (item != nullptr && Find(item) == nullptr)
        return FALSE;
    m_selected = item;
    Notify(Change::Selected, item);
    return TRUE;
}
