/*
 * Keeps a tree control's items as linked nodes of its own and lets a presenter bound to the window
 * show them, so the tree can be filled and read with no window. A handle is a number that Find
 * turns into a slot of m_items, which owns the nodes. Changes are made in the nodes and then
 * passed by Notify to the presenter and the listener; DeleteItem alone announces the item before
 * it goes. SendNotify carries the control's notifications to the parent window, whose answer can
 * stop a selection or an expansion. Handlers may delete items, so selection, expansion and
 * deletion look handles up again after asking the parent.
 */
#include "mfcwnd/ctreectrl.h"

// One node of the tree. m_items owns the nodes and m_root the invisible root; the links are plain
// pointers that Link and Unlink keep in step with childCount.
struct CTreeCtrl::Item {
    std::uintptr_t id = 0;      // the handle's number; 0 for the invisible root
    Item* parent = nullptr;     // the invisible root for a top-level item
    Item* firstChild = nullptr;
    Item* lastChild = nullptr;
    Item* prev = nullptr;
    Item* next = nullptr;
    std::size_t childCount = 0;
    CStringA text;
    DWORD_PTR data = 0;
    bool checked = false;
    // Says the item has children even when none are linked yet, so it can be expanded and filled
    // during TVN_ITEMEXPANDING.
    bool childrenFlag = false;
    bool expanded = false;
    bool bold = false;
    int image = 0;
    int selectedImage = 0;
};

namespace {
constexpr UINT kStateImageMask = TVIS_STATEIMAGEMASK;
}

CTreeCtrl::CTreeCtrl() : m_root(std::make_unique<Item>()) {}

CTreeCtrl::~CTreeCtrl()
{
    // Runs before the members are destroyed, so the presenter hears of the end while the items
    // still exist.
    if (m_presenter)
        m_presenter->OnTreeDetached(this);
    m_presenter = nullptr;
}

BOOL CTreeCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    if (!CWnd::Create(WC_TREEVIEWW, L"", style, rect, parent, id))
        return FALSE;
    Presenter();
    return TRUE;
}

// Answers the presenter of the current window, binding one on first use by a message to that
// window. When m_hWnd has changed since, the old presenter is detached first.
CZorvTreePresenter* CTreeCtrl::Presenter() const
{
    if (m_presenter && m_presenterWindow == m_hWnd)
        return m_presenter;
    if (m_presenter) {
        m_presenter->OnTreeDetached(const_cast<CTreeCtrl*>(this));
        m_presenter = nullptr;
        m_presenterWindow = nullptr;
    }
    // A window of another class has no presenter; it is asked once.
    if (!m_hWnd || !::IsWindow(m_hWnd) || m_hWnd == m_refusingWindow)
        return nullptr;
    // Set first: binding makes the presenter read the items, which may come back here.
    m_presenterWindow = m_hWnd;
    m_presenter = reinterpret_cast<CZorvTreePresenter*>(
        ::SendMessageW(m_hWnd, ZORV_TVM_BINDMODEL, 0, reinterpret_cast<LPARAM>(this)));
    if (!m_presenter) {
        m_presenterWindow = nullptr;
        m_refusingWindow = m_hWnd;
    }
    return m_presenter;
}

// Clears the link only if `presenter` is still the current one, so a late call from an earlier
// presenter does not drop its successor.
void CTreeCtrl::ZorvPresenterGone(CZorvTreePresenter* presenter)
{
    if (m_presenter == presenter) {
        m_presenter = nullptr;
        m_presenterWindow = nullptr;
    }
}

// The bind message is excepted because Presenter sends it while m_presenter is still null, and
// binding again from here would never end.
LRESULT CTreeCtrl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // A window attached after its creation (a dialog's tree) is bound at its first message.
    if (message != ZORV_TVM_BINDMODEL && message != WM_NCDESTROY && message != WM_DESTROY && !m_presenter)
        Presenter();
    return CWnd::WindowProc(message, wParam, lParam);
}

CTreeCtrl::Item* CTreeCtrl::Find(HTREEITEM item) const
{
    // Slot i holds number m_firstId + i: with m_firstId 5 and three slots, handle 6 is slot 1,
    // while 4 and 8 are refused. Numbers are not reused, so the handle of a deleted item meets an
    // empty slot or falls outside the range, and gives null.
    const auto id = reinterpret_cast<std::uintptr_t>(item);
    // The special handles (TVI_ROOT and the like) lie far above every number given out.
    if (id < m_firstId || id - m_firstId >= m_items.size())
        return nullptr;
    return m_items[id - m_firstId].get();
}

// The root's number 0 becomes null, so a top-level item's parent is null and the loops that climb
// by handle end there.
HTREEITEM CTreeCtrl::HandleOf(const Item* item)
{
    return item && item->id != 0 ? reinterpret_cast<HTREEITEM>(item->id) : nullptr;
}

BOOL CTreeCtrl::IsItem(HTREEITEM item) const { return Find(item) != nullptr; }

// Both TVI_ROOT and null mean the top level here, which Find does not know; an unknown handle
// gives null.
CTreeCtrl::Item* CTreeCtrl::Container(HTREEITEM parent) const
{
    if (parent == TVI_ROOT || parent == nullptr)
        return m_root.get();
    return Find(parent);
}

// To put N between X and Y, N takes prev X and next Y, then X and Y are pointed at N. Where a
// neighbour is missing, the parent's firstChild or lastChild takes N instead, which also covers an
// empty parent.
void CTreeCtrl::Link(Item* item, Item* parent, Item* after)
{
    // After `after` among the parent's children; first when `after` is null.
    item->parent = parent;
    item->prev = after;
    item->next = after ? after->next : parent->firstChild;
    (item->prev ? item->prev->next : parent->firstChild) = item;
    (item->next ? item->next->prev : parent->lastChild) = item;
    ++parent->childCount;
}

void CTreeCtrl::Unlink(Item* item)
{
    Item* parent = item->parent;
    (item->prev ? item->prev->next : parent->firstChild) = item->next;
    (item->next ? item->next->prev : parent->lastChild) = item->prev;
    --parent->childCount;
    // `parent` stays set, so the top of a removed subtree still answers its old parent while its
    // deletion is announced.
    item->prev = item->next = nullptr;
}

void CTreeCtrl::Notify(Change change, HTREEITEM item) const
{
    const bool wasBound = m_presenter && m_presenterWindow == m_hWnd;
    // A presenter bound just now has read the items as they are, the new one included.
    if (CZorvTreePresenter* p = Presenter(); p && (wasBound || change != Change::Inserted))
        p->OnTreeChanged(static_cast<int>(change), item);
    // Runs after the presenter, and also when there is no window.
    if (m_listener)
        m_listener(change, item);
}

LRESULT CTreeCtrl::SendNotify(NMHDR* header, UINT code) const
{
    // Zero is also the answer that lets a change go ahead, so a tree without a window or parent is
    // not held up.
    if (!m_hWnd || !::IsWindow(m_hWnd))
        return 0;
    HWND parent = ::GetParent(m_hWnd);
    if (!parent)
        return 0;
    header->hwndFrom = m_hWnd;
    header->idFrom = static_cast<UINT_PTR>(::GetDlgCtrlID(m_hWnd));
    header->code = code;
    return ::SendMessageW(parent, WM_NOTIFY, header->idFrom, reinterpret_cast<LPARAM>(header));
}

void CTreeCtrl::FillItem(HTREEITEM item, TVITEM& out) const
{
    // Cleared first: a null or unknown handle gives an all-zero record, as for the old item when
    // nothing was selected.
    out = TVITEM{};
    if (!Find(item))
        return;
    out.mask = TVIF_HANDLE | TVIF_STATE | TVIF_PARAM;
    out.hItem = item;
    out.stateMask = 0xFFFF;
    out.state = GetItemState(item, 0xFFFF);
    out.lParam = static_cast<LPARAM>(GetItemData(item));
}

HTREEITEM CTreeCtrl::InsertItem(LPCSTR text, HTREEITEM parent, HTREEITEM insertAfter)
{
    return InsertItem(TVIF_TEXT, text, 0, 0, 0, 0, 0, parent, insertAfter);
}

HTREEITEM CTreeCtrl::InsertItem(LPCSTR text, int image, int selectedImage, HTREEITEM parent, HTREEITEM insertAfter)
{
    return InsertItem(TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE, text, image, selectedImage, 0, 0, 0, parent,
                      insertAfter);
}

// A bad parent or insertAfter returns null before a number is used or the tree is changed; the new
// node is then simply dropped.
HTREEITEM CTreeCtrl::InsertItem(UINT mask, LPCSTR text, int image, int selectedImage, UINT state, UINT stateMask,
                                LPARAM data, HTREEITEM parent, HTREEITEM insertAfter, int children)
{
    Item* container = Container(parent);
    if (container == nullptr)
        return nullptr;
    auto item = std::make_unique<Item>();
    if ((mask & TVIF_TEXT) && text != nullptr)
        item->text = text;
    if (mask & TVIF_IMAGE)
        item->image = image;
    if (mask & TVIF_SELECTEDIMAGE)
        item->selectedImage = selectedImage;
    if (mask & TVIF_PARAM)
        item->data = static_cast<DWORD_PTR>(data);
    // The check box is the state image: index 1 unchecked, 2 checked (bits 12 to 15).
    if (mask & TVIF_STATE) {
        if (stateMask & kStateImageMask)
            item->checked = ((state & kStateImageMask) >> 12) == 2;
        if (stateMask & TVIS_BOLD)
            item->bold = (state & TVIS_BOLD) != 0;
        if (stateMask & TVIS_EXPANDED)
            item->expanded = (state & TVIS_EXPANDED) != 0;
    }
    item->childrenFlag = children != 0;

    Item* after = container->lastChild;
    if (insertAfter == TVI_FIRST) {
        after = nullptr;
    } else if (insertAfter == TVI_SORT) {
        // Walks past each sibling not greater than the new text, ignoring case, and stops at the
        // first greater one, so it relies on siblings already in order. Into Apple, Pear the text
        // pear goes after Pear: equal texts keep the order of insertion.
        after = nullptr;
        for (Item* c = container->firstChild; c && c->text.CompareNoCase(item->text) <= 0; c = c->next)
            after = c;
    } else if (insertAfter != TVI_LAST && insertAfter != nullptr) {
        after = Find(insertAfter);
        if (after == nullptr || after->parent != container)
            return nullptr;
    }
    // With no slots left, the base moves up to the number about to be given, so the new item lands
    // in slot 0 and Find's arithmetic holds.
    if (m_items.empty())
        m_firstId = m_nextId + 1;
    item->id = ++m_nextId;
    Item* raw = item.get();
    m_items.push_back(std::move(item));
    ++m_count;
    Link(raw, container, after);
    const HTREEITEM handle = HandleOf(raw);
    Notify(Change::Inserted, handle);
    return handle;
}

// The caller must have unlinked `top` already; the items below it are unlinked here, each just
// before it is freed.
void CTreeCtrl::DeleteSubtree(Item* top, bool notify)
{
    // The subtree's items, each after its children (a walk without recursion: a deep tree would
    // exhaust the stack). The parent hears of each while it is still there, and may change the
    // tree meanwhile: each handle is looked up again.
    std::vector<HTREEITEM> order;
    // For A with children B and C, and D under B, the order is D, B, C, A.
    Item* at = top;
    while (at->firstChild)
        at = at->firstChild;
    for (;;) {
        order.push_back(HandleOf(at));
        if (at == top)
            break;
        if (at->next) {
            at = at->next;
            while (at->firstChild)
                at = at->firstChild;
        } else {
            at = at->parent;
        }
    }
    for (const HTREEITEM handle : order) {
        if (notify && Find(handle)) {
            NMTREEVIEW nm{};
            FillItem(handle, nm.itemOld);
            SendNotify(&nm.hdr, TVN_DELETEITEM);
        }
        Item* it = Find(handle);
        if (it == nullptr)
            continue;
        // Children a listener added meanwhile go first.
        while (Item* child = it->firstChild) {
            Unlink(child);
            DeleteSubtree(child, notify);
        }
        // The caret is dropped without TVN_SELCHANGED, so that m_selected does not name a freed
        // item.
        if (m_selected == handle)
            m_selected = nullptr;
        if (it != top)
            Unlink(it);
        // Frees the node but keeps its slot, since removing the slot would shift those behind it
        // and break their handles.
        m_items[it->id - m_firstId].reset();
        --m_count;
    }
    // Only empty slots at the front can go, each raising m_firstId by one. Slots freed in the
    // middle wait until those before them are empty.
    while (!m_items.empty() && !m_items.front()) {
        m_items.pop_front();
        ++m_firstId;
    }
}

BOOL CTreeCtrl::DeleteItem(HTREEITEM item)
{
    if (item == TVI_ROOT)
        return DeleteAllItems();
    Item* it = Find(item);
    if (it == nullptr)
        return FALSE;
    // Told while the item is still linked, so that it and its place can still be read.
    Notify(Change::Deleting, item);
    // The parent may have deleted it while it was told.
    it = Find(item);
    if (it == nullptr)
        return TRUE;
    Unlink(it);
    DeleteSubtree(it, m_hWnd != nullptr);
    return TRUE;
}

BOOL CTreeCtrl::DeleteAllItems()
{
    // With a window each item is announced by TVN_DELETEITEM, and top-level items a handler adds
    // meanwhile are taken by the same loop. Without one, the nodes are dropped together below.
    if (m_hWnd) {
        while (Item* top = m_root->firstChild) {
            Unlink(top);
            DeleteSubtree(top, true);
        }
    }
    // The root is reset along with the nodes, as its child links could otherwise point at freed
    // ones. Numbering goes on from m_nextId, so old handles stay unknown.
    m_items.clear();
    m_firstId = m_nextId + 1;
    m_count = 0;
    *m_root = Item();
    m_selected = nullptr;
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

BOOL CTreeCtrl::SetItemText(HTREEITEM item, LPCWSTR text)
{
    const CStringA utf8 = CStringA(CStringW(text ? text : L""));
    return SetItemText(item, utf8.GetString());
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

// Notifies even when the value is unchanged; SetItemState compares first.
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
    return it && (it->childrenFlag || it->firstChild) ? TRUE : FALSE;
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

BOOL CTreeCtrl::SetItemImage(HTREEITEM item, int image, int selectedImage)
{
    Item* it = Find(item);
    if (it == nullptr)
        return FALSE;
    it->image = image;
    it->selectedImage = selectedImage;
    Notify(Change::ImageChanged, item);
    return TRUE;
}

UINT CTreeCtrl::GetItemState(HTREEITEM item, UINT mask) const
{
    const Item* it = Find(item);
    if (it == nullptr)
        return 0;
    // A checked, expanded, bold item without the caret gives 0x2000 + 0x60 + 0x10 = 0x2070; the
    // mask then picks the bits asked for.
    UINT state = INDEXTOSTATEIMAGEMASK(it->checked ? 2 : 1);
    if (item == m_selected)
        state |= TVIS_SELECTED;
    if (it->expanded)
        state |= TVIS_EXPANDED | TVIS_EXPANDEDONCE;
    if (it->bold)
        state |= TVIS_BOLD;
    return state & mask;
}

BOOL CTreeCtrl::SetItemState(HTREEITEM item, UINT state, UINT mask)
{
    Item* it = Find(item);
    if (it == nullptr)
        return FALSE;
    // An index other than 2 counts as unchecked, and an unchanged value causes no notification.
    if (mask & kStateImageMask) {
        const bool checked = ((state & kStateImageMask) >> 12) == 2;
        if (checked != it->checked)
            SetCheck(item, checked ? TRUE : FALSE);
    }
    if ((mask & TVIS_BOLD) && it->bold != ((state & TVIS_BOLD) != 0)) {
        it->bold = (state & TVIS_BOLD) != 0;
        Notify(Change::StateChanged, item);
    }
    if ((mask & TVIS_EXPANDED) && it->expanded != ((state & TVIS_EXPANDED) != 0)) {
        // Setting the state changes it without the expansion notifications, as the control does.
        it->expanded = (state & TVIS_EXPANDED) != 0;
        Notify(Change::Expanded, item);
    }
    if (mask & TVIS_SELECTED) {
        if (state & TVIS_SELECTED)
            SelectItem(item);
        else if (m_selected == item)
            SelectItem(nullptr);
    }
    return TRUE;
}

HTREEITEM CTreeCtrl::GetRootItem() const { return HandleOf(m_root->firstChild); }

HTREEITEM CTreeCtrl::GetChildItem(HTREEITEM item) const
{
    const Item* container = Container(item);
    return container ? HandleOf(container->firstChild) : nullptr;
}

HTREEITEM CTreeCtrl::GetParentItem(HTREEITEM item) const
{
    const Item* it = Find(item);
    return it ? HandleOf(it->parent) : nullptr;
}

HTREEITEM CTreeCtrl::GetNextSiblingItem(HTREEITEM item) const
{
    const Item* it = Find(item);
    return it ? HandleOf(it->next) : nullptr;
}

HTREEITEM CTreeCtrl::GetPrevSiblingItem(HTREEITEM item) const
{
    const Item* it = Find(item);
    return it ? HandleOf(it->prev) : nullptr;
}

// Shown means that every ancestor is expanded; the item's own expansion and the scroll position
// play no part.
bool CTreeCtrl::IsShown(HTREEITEM item) const
{
    const Item* it = Find(item);
    if (!it)
        return false;
    for (const Item* p = it->parent; p != m_root.get(); p = p->parent)
        if (!p->expanded)
            return false;
    return true;
}

// With A expanded, its last child B expanded and B's last child C collapsed, the answer for A is
// C, the row just above A's next sibling.
HTREEITEM CTreeCtrl::LastShownDescendant(HTREEITEM item) const
{
    const Item* it = Find(item);
    while (it && it->expanded && it->lastChild)
        it = it->lastChild;
    return it ? HandleOf(it) : item;
}

// The next row in display order: the first child of an expanded item, else the next sibling, else
// that of the nearest ancestor that has one. Null after the last row or for a hidden item.
HTREEITEM CTreeCtrl::GetNextVisibleItem(HTREEITEM item) const
{
    const Item* it = Find(item);
    if (!it || !IsShown(item))
        return nullptr;
    if (it->expanded && it->firstChild)
        return HandleOf(it->firstChild);
    for (HTREEITEM at = item; at; at = GetParentItem(at))
        if (HTREEITEM next = GetNextSiblingItem(at))
            return next;
    return nullptr;
}

// The row above is the last one shown under the previous sibling, or the parent when there is no
// such sibling.
HTREEITEM CTreeCtrl::GetPrevVisibleItem(HTREEITEM item) const
{
    if (!IsShown(item))
        return nullptr;
    if (HTREEITEM prev = GetPrevSiblingItem(item))
        return LastShownDescendant(prev);
    return GetParentItem(item);
}

HTREEITEM CTreeCtrl::GetFirstVisibleItem() const
{
    if (CZorvTreePresenter* p = Presenter())
        return p->FirstVisible();
    return GetRootItem();
}

HTREEITEM CTreeCtrl::GetNextItem(HTREEITEM item, UINT code) const
{
    switch (code) {
    case TVGN_ROOT: return GetRootItem();
    case TVGN_NEXT: return GetNextSiblingItem(item);
    case TVGN_PREVIOUS: return GetPrevSiblingItem(item);
    case TVGN_PARENT: return GetParentItem(item);
    case TVGN_CHILD: return GetChildItem(item);
    case TVGN_FIRSTVISIBLE: return GetFirstVisibleItem();
    case TVGN_NEXTVISIBLE: return GetNextVisibleItem(item);
    case TVGN_PREVIOUSVISIBLE: return GetPrevVisibleItem(item);
    case TVGN_CARET: return GetSelectedItem();
    default: return nullptr;
    }
}

// The handles are copied, so a caller can delete the children while going through them, as Expand
// does for TVE_COLLAPSERESET.
std::vector<HTREEITEM> CTreeCtrl::GetChildren(HTREEITEM item) const
{
    std::vector<HTREEITEM> children;
    if (const Item* container = Container(item)) {
        children.reserve(container->childCount);
        for (const Item* c = container->firstChild; c; c = c->next)
            children.push_back(HandleOf(c));
    }
    return children;
}

BOOL CTreeCtrl::SelectItem(HTREEITEM item)
{
    return SelectItemBy(item, TVC_UNKNOWN);
}

BOOL CTreeCtrl::Select(HTREEITEM item, UINT code)
{
    if (code == TVGN_CARET)
        return SelectItem(item);
    if (code == TVGN_FIRSTVISIBLE)
        return EnsureVisible(item);
    return FALSE;
}

// Moves the caret in a fixed order: TVN_SELCHANGING, which can refuse; m_selected; collapsed
// ancestors; presenter and listener; TVN_SELCHANGED. A null item removes the caret. Without a
// window the parent is not asked and no ancestor is expanded.
BOOL CTreeCtrl::SelectItemBy(HTREEITEM item, UINT action)
{
    if (item != nullptr && Find(item) == nullptr)
        return FALSE;
    // Without a window, selecting the same item again still reaches the listener.
    if (item == m_selected && m_hWnd)
        return TRUE;
    const HTREEITEM old = m_selected;
    if (m_hWnd) {
        NMTREEVIEW nm{};
        nm.action = action;
        FillItem(old, nm.itemOld);
        FillItem(item, nm.itemNew);
        // m_selected is still the old item here, so FillItem did not set this bit.
        if (item)
            nm.itemNew.state |= TVIS_SELECTED;
        if (SendNotify(&nm.hdr, TVN_SELCHANGING) != 0)
            return FALSE;
        // The parent may have deleted items while it was asked.
        if (item != nullptr && Find(item) == nullptr)
            return FALSE;
    }
    m_selected = item;
    // The caret is never hidden under a collapsed item.
    if (item && m_hWnd)
        for (HTREEITEM p = GetParentItem(item); p; p = GetParentItem(p))
            if (!Find(p)->expanded)
                Expand(p, TVE_EXPAND);
    Notify(Change::Selected, item);
    if (m_hWnd) {
        NMTREEVIEW nm{};
        nm.action = action;
        // The old item may have been deleted since; itemOld is then all zero.
        FillItem(Find(old) ? old : nullptr, nm.itemOld);
        FillItem(item, nm.itemNew);
        SendNotify(&nm.hdr, TVN_SELCHANGED);
    }
    return TRUE;
}

// Two can refuse: OnItemExpanding by a nonzero answer, then the parent through TVN_ITEMEXPANDING.
// TRUE also comes back when the item was already as asked.
BOOL CTreeCtrl::Expand(HTREEITEM item, UINT code)
{
    Item* it = Find(item);
    if (it == nullptr)
        return FALSE;
    bool expand;
    // The low two bits choose the action; TVE_COLLAPSERESET is a separate bit, tested below.
    switch (code & 0x3) {
    case TVE_EXPAND: expand = true; break;
    case TVE_COLLAPSE: expand = false; break;
    case TVE_TOGGLE: expand = !it->expanded; break;
    default: return FALSE;
    }
    if (expand && !it->childrenFlag && !it->firstChild)
        return FALSE;
    // No notifications of expansion here, though TVE_COLLAPSERESET still deletes the children of
    // an item already collapsed.
    if (expand == it->expanded) {
        if (!expand && (code & TVE_COLLAPSERESET)) {
            for (HTREEITEM child : GetChildren(item))
                DeleteItem(child);
        }
        return TRUE;
    }
    if (OnItemExpanding(item, expand ? TRUE : FALSE))
        return FALSE;
    it = Find(item);
    if (!it)
        return FALSE;
    if (m_hWnd) {
        NMTREEVIEW nm{};
        nm.action = expand ? TVE_EXPAND : TVE_COLLAPSE;
        FillItem(item, nm.itemNew);
        if (SendNotify(&nm.hdr, TVN_ITEMEXPANDING) != 0)
            return FALSE;
        it = Find(item);
        if (!it)
            return FALSE;
    }
    // The children may have been filled only now; nothing to show still means no change.
    if (expand && !it->childrenFlag && !it->firstChild)
        return FALSE;
    it->expanded = expand;
    if (!expand && (code & TVE_COLLAPSERESET)) {
        for (HTREEITEM child : GetChildren(item))
            DeleteItem(child);
    }
    // A caret inside a collapsed branch moves up to the collapsed item.
    if (!expand && m_selected && m_selected != item) {
        // Climbs from the caret; reaching null means it lies outside this branch and stays.
        HTREEITEM p = GetParentItem(m_selected);
        while (p && p != item)
            p = GetParentItem(p);
        if (p == item)
            SelectItem(item);
    }
    Notify(Change::Expanded, item);
    if (m_hWnd) {
        NMTREEVIEW nm{};
        nm.action = expand ? TVE_EXPAND : TVE_COLLAPSE;
        FillItem(item, nm.itemNew);
        SendNotify(&nm.hdr, TVN_ITEMEXPANDED);
    }
    return TRUE;
}

BOOL CTreeCtrl::EnsureVisible(HTREEITEM item)
{
    if (!Find(item))
        return FALSE;
    // Collected from the nearest ancestor upwards and expanded in reverse, so the outermost comes
    // first.
    std::vector<HTREEITEM> ancestors;
    for (HTREEITEM p = GetParentItem(item); p; p = GetParentItem(p))
        ancestors.push_back(p);
    for (auto a = ancestors.rbegin(); a != ancestors.rend(); ++a)
        if (!Find(*a)->expanded)
            Expand(*a, TVE_EXPAND);
    if (CZorvTreePresenter* p = Presenter())
        p->EnsureVisible(item);
    return TRUE;
}

HTREEITEM CTreeCtrl::HitTest(POINT point, UINT* flags) const
{
    // Remains the answer, with a null handle, when no presenter is bound.
    UINT f = TVHT_NOWHERE;
    HTREEITEM hit = nullptr;
    if (CZorvTreePresenter* p = Presenter())
        hit = p->HitTest(point, &f);
    if (flags)
        *flags = f;
    return hit;
}

HTREEITEM CTreeCtrl::HitTest(TVHITTESTINFO* info) const
{
    if (!info)
        return nullptr;
    info->hItem = HitTest(info->pt, &info->flags);
    return info->hItem;
}

BOOL CTreeCtrl::GetItemRect(HTREEITEM item, LPRECT rect, BOOL textOnly) const
{
    if (!rect || !Find(item))
        return FALSE;
    CZorvTreePresenter* p = Presenter();
    return p && p->ItemRect(item, rect, textOnly != FALSE) ? TRUE : FALSE;
}

CImageList* CTreeCtrl::SetImageList(CImageList* list, int kind)
{
    // Any kind but TVSIL_STATE uses the normal slot. Only the pointer is kept and the previous one
    // is handed back; no list is deleted here.
    CImageList*& slot = kind == TVSIL_STATE ? m_stateImages : m_normalImages;
    CImageList* old = slot;
    slot = list;
    Notify(Change::ImageListChanged, nullptr);
    return old;
}

CImageList* CTreeCtrl::GetImageList(int kind) const
{
    return kind == TVSIL_STATE ? m_stateImages : m_normalImages;
}

DWORD CTreeCtrl::GetTreeStyle() const
{
    return m_hWnd ? GetStyle() : 0;
}
