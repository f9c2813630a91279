// The tree-list control's items, cells, rows, selection, columns and colours.
#include "app/panes/treelist/treelistwnd.h"

#include "app/panes/treelist/treelistshared.h"

#include <algorithm>
#include <cstring>
#include <strings.h>

namespace {

constexpr unsigned kRoot = static_cast<unsigned>(-0x10000);
// The casts sign-extend, so on 64-bit builds these equal the Win32 values TVI_FIRST, TVI_LAST,
// TVI_SORT and TVI_ROOT. They must be compared at full pointer width, before a handle is narrowed
// to unsigned.
constexpr std::uintptr_t kFirst = static_cast<std::uintptr_t>(-0x0FFFF);
constexpr std::uintptr_t kLast = static_cast<std::uintptr_t>(-0x0FFFE);
constexpr std::uintptr_t kSort = static_cast<std::uintptr_t>(-0x0FFFD);
constexpr std::uintptr_t kRootHandle = static_cast<std::uintptr_t>(-0x10000);

// A null parent counts as the root too. Callers turn both forms into parent 0, the value that
// top-level items store in their parent field.
bool IsRoot(std::uintptr_t h)
{
    return h == kRootHandle || h == 0;
}

// Mixes seven parts of a with one part of b, per channel, in a single multiplication. The mask
// drops the bits that the shift brings in from the neighbouring channel and leaves 0 to 31 in each
// byte, so the sum is at most 31 * 8 = 248 and cannot carry over. A channel of 255 in a and 0 in b
// gives 31 * 7 = 217.
COLORREF Blend78(COLORREF a, COLORREF b)
{
    return ((a >> 3) & 0x1F1F1F) * 7 + ((b >> 3) & 0x1F1F1F);
}

int CompareText(const std::string& a, const std::string& b)
{
    return strcasecmp(a.c_str(), b.c_str());
}

} // namespace

// A handle is an index into m_items, and 0 stands for no item. A freed slot gives null, so calling
// this again after a notification is how the other methods learn that an item has gone. Growing
// the table moves the owning pointers but not the items, so an Item pointer stays good until that
// item is deleted.
CTreeListWnd::Item* CTreeListWnd::ItemOf(unsigned h) const
{
    if (h == 0 || h > m_capacity || h >= m_items.size())
        return nullptr;
    return m_items[h].get();
}

// Cells exist for columns from 1 up; column 0 is the item itself and gives null here. Cells are
// made on demand, so with create false a null result can also mean that nothing has been stored
// for a valid column yet.
CTreeListWnd::Cell* CTreeListWnd::CellOf(unsigned h, int column, bool create)
{
    if (column < 1 || column >= m_columnCount || !ItemOf(h))
        return nullptr;
    auto& table = m_cells[static_cast<std::size_t>(column)];
    if (h >= table.size())
        return nullptr;
    if (!table[h] && create) {
        table[h] = std::make_unique<Cell>();
        // A new cell starts with the item's focus and bold bits. Selection and expansion are left
        // out because they belong to the item and are merged in when a state is reported.
        table[h]->state = ItemOf(h)->state & (TVIS_FOCUSED | TVIS_BOLD);
    }
    return table[h].get();
}

bool CTreeListWnd::HasChildren(const Item& item) const
{
    // With kFollowChildren the real child list decides. Otherwise the caller's declaration does,
    // and a children callback counts as yes without asking the parent, so an item can report
    // children while its list is empty.
    if (item.flags & kFollowChildren)
        return item.firstChild != 0;
    return (item.flags & kHasChildren) != 0 || (item.callbackFlags & kCbChildren) != 0;
}

// ---- notifications ------------------------------------------------------------------------------

LRESULT CTreeListWnd::NotifyParent(NMHDR& header, UINT code)
{
    header.hwndFrom = m_hwnd;
    header.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID(m_hwnd));
    header.code = code;
    HWND parent = GetParent(m_hwnd);
    // Returning 0 here reads as consent in the callers, so expansion and selection go ahead when
    // there is no parent to ask.
    if (!parent || m_destroyed)
        return 0;
    // The lock is given up at its full depth while the parent runs and taken back to the same
    // depth afterwards. The handler may call into the control and delete or insert items, so
    // callers must fetch their Item and Cell pointers again after any notification.
    const int depth = m_lock.ReleaseAll();
    LRESULT r = SendMessageW(parent, WM_NOTIFY, header.idFrom, reinterpret_cast<LPARAM>(&header));
    m_lock.Reacquire(depth);
    return r;
}

// Describes an item or cell for a notification. An unknown handle leaves the parameter and state
// at zero, while mask, handle and column are still filled in.
void CTreeListWnd::FillItem(TVITEMA& out, UINT mask, unsigned h, int column)
{
    out = TVITEMA{};
    out.mask = mask;
    out.hItem = T(h);
    if (Item* item = ItemOf(h)) {
        out.lParam = item->lParam;
        out.state = item->state;
        out.stateMask = 0xFFFFFFFF;
        if (column > 0) {
            // For a cell, selection and expansion come from the item, and the cell adds its own
            // bits. A cell that was never created contributes nothing.
            const UINT itemBits = item->state & (TVIS_SELECTED | TVIS_EXPANDED | TVIS_EXPANDEDONCE | TVIS_EXPANDPARTIAL);
            const Cell* cell = CellOf(h, column, false);
            out.state = itemBits | (cell ? cell->state : 0);
        }
    }
    // In notifications this field carries the column, not a child count, so the parent can tell
    // which cell is meant.
    out.cChildren = column;
}

// Builds the structure that fits the code and sends it through NotifyParent, whose result it
// returns. As the parent may have deleted the item by then, the handle has to be checked again
// after the call.
LRESULT CTreeListWnd::NotifyItem(UINT code, UINT mask, unsigned h, int column, UINT action, unsigned oldItem,
    int oldColumn, POINT pt, const char* text)
{
    if (code == TVN_BEGINLABELEDIT || code == TVN_ENDLABELEDIT) {
        // Label edits carry the item alone (NMTVDISPINFOA), with the text.
        NMTVDISPINFOA info{};
        FillItem(info.item, mask, h, column);
        info.item.pszText = const_cast<char*>(text);
        // The size includes the terminator, so "abc" gives 4; without a text it is 0.
        info.item.cchTextMax = text ? static_cast<int>(std::strlen(text)) + 1 : 0;
        return NotifyParent(info.hdr, code);
    }
    NMTREEVIEWA nm{};
    nm.action = action;
    FillItem(nm.itemNew, mask, h, column);
    // Selection changes fill the old item even when its handle is 0, so the handler finds a valid
    // mask there when nothing was selected before.
    if (oldItem || code == TVN_SELCHANGING || code == TVN_SELCHANGED)
        FillItem(nm.itemOld, mask, oldItem, oldColumn);
    nm.ptDrag = pt;
    if (text) {
        nm.itemNew.pszText = const_cast<char*>(text);
        nm.itemNew.cchTextMax = static_cast<int>(std::strlen(text)) + 1;
    }
    // Win32 handlers of TVN_DELETEITEM look for the item in itemOld, so the filled structure is
    // moved there and itemNew is emptied.
    if (code == TVN_DELETEITEM) {
        nm.itemOld = nm.itemNew;
        nm.itemNew = TVITEMA{};
    }
    return NotifyParent(nm.hdr, code);
}

// Asks the parent for a callback text. The parent may write into the buffer or point pszText at a
// string of its own; both are copied into out before this returns. False means the item was
// deleted during the call, and out is then untouched.
bool CTreeListWnd::FetchText(unsigned h, int column, std::string& out)
{
    char buffer[260] = {};
    NMTVDISPINFOA nm{};
    FillItem(nm.item, (column > 0 ? 0x801cU : 0x1cU) | TVIF_TEXT, h, column);
    nm.item.pszText = buffer;
    nm.item.cchTextMax = sizeof buffer;
    NotifyParent(nm.hdr, TVN_GETDISPINFO);
    if (!ItemOf(h))
        return false;
    if (nm.item.pszText) {
        // The scan of the local buffer stops at 259 characters even if the handler left no
        // terminator. A longer text can come through the parent's own pointer, which is measured
        // by its terminator.
        const std::size_t n = nm.item.pszText == buffer ? strnlen(buffer, sizeof buffer - 1) : std::strlen(nm.item.pszText);
        out.assign(nm.item.pszText, n);
    } else {
        out.clear();
    }
    return true;
}

// Returns a stored text directly or, for callback texts, asks the parent and returns scratch. The
// reference lasts until the stored text changes or scratch is used again, so a caller that needs
// two texts at once must copy one or use two scratch strings. A missing item or cell gives the
// shared empty string.
const std::string& CTreeListWnd::TextOf(unsigned h, int column, std::string& scratch)
{
    static const std::string empty;
    Item* item = ItemOf(h);
    if (!item)
        return empty;
    if (column <= 0) {
        if (!item->textCallback)
            return item->text;
        FetchText(h, 0, scratch);
        return scratch;
    }
    Cell* cell = CellOf(h, column, false);
    if (!cell)
        return empty;
    if (!cell->textCallback)
        return cell->text;
    FetchText(h, column, scratch);
    return scratch;
}

// ---- rows ---------------------------------------------------------------------------------------

unsigned CTreeListWnd::NextDisplayed(unsigned h) const
{
    // Steps through the tree in display order: into an expanded item's first child, otherwise to
    // the next sibling, otherwise to the next sibling of the nearest ancestor that has one.
    // Children of a collapsed item are stepped over, and 0 marks the end.
    const Item* item = ItemOf(h);
    if (!item)
        return 0;
    if ((item->state & TVIS_EXPANDED) && item->firstChild)
        return item->firstChild;
    while (item) {
        if (item->next)
            return item->next;
        item = ItemOf(item->parent);
    }
    return 0;
}

// Follows last children while the items are expanded, which yields the lowest row of the item's
// branch. A collapsed or childless item is its own answer.
unsigned CTreeListWnd::LastDisplayedDescendant(unsigned h) const
{
    const Item* item = ItemOf(h);
    while (item && (item->state & TVIS_EXPANDED) && item->lastChild) {
        h = item->lastChild;
        item = ItemOf(h);
    }
    return h;
}

// Rebuilds the mapping between rows and items in both directions: m_rows holds handles in display
// order, and an item's row is its index plus one, with 0 for an item that is not displayed.
void CTreeListWnd::RebuildRows()
{
    // The old rows are reset first because the walk below does not reach items that a collapse has
    // just hidden; they would keep a stale row number. Holes of 0 left by DeleteOne are skipped
    // here.
    for (unsigned h : m_rows)
        if (Item* item = ItemOf(h))
            item->row = 0;
    m_rows.clear();
    for (unsigned h = m_firstRoot; h; h = NextDisplayed(h)) {
        m_rows.push_back(h);
        ItemOf(h)->row = static_cast<unsigned>(m_rows.size());
    }
    // The scroll position has to fit the new row count before the scroll bars are set from it.
    ClampFirstVisible();
    UpdateScrollBars();
}

// Keeps the rows ahead of h and rebuilds from h down, which is cheaper than a full rebuild after
// an insertion. It expects h to be on display, that is, a root item or the child of a shown and
// expanded parent; InsertItem checks this before calling.
void CTreeListWnd::RebuildRowsFrom(unsigned h)
{
    Item* item = ItemOf(h);
    if (!item)
        return;
    // The row of the item's predecessor in display order.
    std::size_t start = 0;
    if (item->prev) {
        // The row just above h is the lowest shown descendant of its previous sibling. Rows count
        // from 1, so that row's number is also the index where h belongs: a predecessor in row 5
        // has index 4, and h goes to index 5. A predecessor without a row forces the full rebuild.
        const Item* before = ItemOf(LastDisplayedDescendant(item->prev));
        if (!before || !before->row) {
            RebuildRows();
            return;
        }
        start = before->row;
    } else if (item->parent) {
        // A first child comes directly below its parent, so the parent's row number is its index.
        const Item* parent = ItemOf(item->parent);
        if (!parent || !parent->row) {
            RebuildRows();
            return;
        }
        start = parent->row;
    }
    for (std::size_t i = start; i < m_rows.size(); ++i)
        if (Item* old = ItemOf(m_rows[i]))
            old->row = 0;
    m_rows.resize(start);
    for (unsigned k = h; k; k = NextDisplayed(k)) {
        m_rows.push_back(k);
        ItemOf(k)->row = static_cast<unsigned>(m_rows.size());
    }
    UpdateScrollBars();
}

void CTreeListWnd::ClampFirstVisible()
{
    // The limit lies one row beyond the last full page. With 20 rows and 8 fully visible ones it
    // is 13, so the lowest position shows rows 13 to 19 and one free line.
    const int most = std::max(0, static_cast<int>(m_rows.size()) - m_fullRows + 1);
    m_firstVisible = std::clamp(m_firstVisible, 0, most);
}

// ---- insertion and deletion ---------------------------------------------------------------------

LRESULT CTreeListWnd::InsertItem(const TVINSERTSTRUCTA* ins)
{
    // m_inserting is set while a sibling list is being walked or sorted with the parent's help.
    // Refusing insertions made from those callbacks keeps the list links from changing under the
    // walk.
    if (!ins || m_inserting)
        return 0;
    const auto parentRaw = reinterpret_cast<std::uintptr_t>(ins->hParent);
    const unsigned parent = IsRoot(parentRaw) ? 0 : H(ins->hParent);
    if (!IsRoot(parentRaw) && !ItemOf(parent))
        return 0;
    // Handle 0 is never given out, so the tables need capacity + 1 entries. Growth adds half plus
    // 64: from 0 to 64, then 160, then 304.
    if (m_count + 1 > m_capacity) {
        const unsigned capacity = m_capacity + m_capacity / 2 + 64;
        try {
            m_items.resize(capacity + 1);
            for (int c = 1; c < m_columnCount; ++c)
                m_cells[static_cast<std::size_t>(c)].resize(capacity + 1);
            m_rows.reserve(capacity);
        } catch (const std::bad_alloc&) {
            return 0;
        }
        // The capacity is raised after all resizes have succeeded. If one fails, some tables are
        // longer than needed, but the limit that ItemOf checks still fits all of them.
        m_capacity = capacity;
    }
    // The search goes on from the handle given out last and wraps to 1, so a freed handle is not
    // reused at once and a stale one held by the parent tends to find an empty slot. The loop ends
    // because the growth step above has ensured a free slot.
    unsigned h = m_lastHandle;
    do {
        h = h >= m_capacity ? 1 : h + 1;
    } while (m_items[h]);
    m_lastHandle = h;

    auto item = std::make_unique<Item>();
    const TVITEMA& in = ins->item;
    if (in.mask & TVIF_STATE)
        item->state = in.state & in.stateMask;
    else if (m_style & TVS_CHECKBOXES)
        item->state = INDEXTOSTATEIMAGEMASK(1);
    // With TVS_SINGLEEXPAND, expansion follows the selection in SelectCell, so an item cannot
    // arrive already expanded.
    if (m_style & TVS_SINGLEEXPAND)
        item->state &= ~static_cast<UINT>(TVIS_EXPANDED);
    item->state |= TVIS_EXPANDEDONCE;
    // The selection bit is taken out here and applied through SelectCell at the end. Storing it
    // directly would bypass m_selectedCount, the caret and the parent's notifications.
    const bool selectIt = (item->state & TVIS_SELECTED) != 0;
    item->state &= ~static_cast<UINT>(TVIS_SELECTED);
    if (in.mask & TVIF_PARAM)
        item->lParam = in.lParam;
    if (in.mask & TVIF_IMAGE) {
        item->image = in.iImage;
        if (in.iImage == I_IMAGECALLBACK)
            item->callbackFlags |= kCbImage;
    }
    if (in.mask & TVIF_SELECTEDIMAGE) {
        item->selectedImage = in.iSelectedImage;
        if (in.iSelectedImage == I_IMAGECALLBACK)
            item->callbackFlags |= kCbSelImage;
    }
    // Four cases: the callback value lets the parent answer, 1 declares children, 0 declares none
    // and sets no flag, and any other value or a missing mask bit makes the item follow its real
    // child list.
    if ((in.mask & TVIF_CHILDREN) && in.cChildren == I_CHILDRENCALLBACK)
        item->callbackFlags |= kCbChildren;
    else if ((in.mask & TVIF_CHILDREN) && in.cChildren == 1)
        item->flags |= kHasChildren;
    else if (!(in.mask & TVIF_CHILDREN) || in.cChildren != 0)
        item->flags |= kFollowChildren;
    if (in.mask & TVIF_TEXT) {
        if (in.pszText == LPSTR_TEXTCALLBACKA)
            item->textCallback = true, item->callbackFlags |= kCbText;
        else if (in.pszText)
            item->text = in.pszText;
    }
    if (m_userDataSize)
        item->userData.assign(m_userDataSize, 0);
    Item* parentItem = ItemOf(parent);
    item->parent = parent;
    item->level = parentItem ? parentItem->level + 1 : 0;

    // Position among the siblings
    unsigned& first = parentItem ? parentItem->firstChild : m_firstRoot;
    unsigned& last = parentItem ? parentItem->lastChild : m_lastRoot;
    const auto after = reinterpret_cast<std::uintptr_t>(ins->hInsertAfter);
    unsigned prev = 0; // insert behind this sibling (0: first)
    bool toFront = false;
    if (after == kFirst) {
        toFront = true;
    } else if (after == kLast || after == kRootHandle) {
        prev = last;
    } else if (after == kSort) {
        std::string scratch, mine;
        if (item->textCallback) {
            // The parent tells a callback text; the new item is not in the table yet.
            m_items[h] = std::move(item);
            ++m_count;
            FetchText(h, 0, mine);
            item.reset(m_items[h].release());
            --m_count;
        } else {
            mine = item->text;
        }
        prev = 0;
        // Reading a sibling's callback text runs parent code, so insertions and DeleteItemMsg are
        // blocked for the length of the walk.
        m_inserting = true;
        for (unsigned s = first; s; s = ItemOf(s)->next) {
            // The walk relies on the siblings being sorted already. It stops at the first greater
            // text, so the new item goes behind its equals: "c" inserted into "a", "C", "e" lands
            // between "C" and "e".
            if (CompareText(TextOf(s, 0, scratch), mine) > 0)
                break;
            prev = s;
            if (!ItemOf(s))
                break;
        }
        m_inserting = false;
        toFront = prev == 0;
    } else {
        const unsigned sib = static_cast<unsigned>(after);
        // Values beyond 32 bits are rejected before the narrowed handle counts, because truncation
        // could turn them into some other item's handle. Anything that is not a child of this
        // parent, null included, means append at the end.
        Item* s = after <= 0xFFFFFFFFu ? ItemOf(sib) : nullptr;
        prev = s && s->parent == parent ? sib : last;
    }
    if (!IsRoot(parentRaw) && !ItemOf(parent))
        return 0; // the parent went away during a callback
    if (toFront)
        prev = 0;
    Item* prevItem = ItemOf(prev);
    item->prev = prev;
    item->next = prevItem ? prevItem->next : first;
    // Without a successor the new item is the tail, and without a predecessor it is the head, so
    // last and first are set in exactly those cases.
    if (Item* nextItem = ItemOf(item->next))
        nextItem->prev = h;
    else
        last = h;
    if (prevItem)
        prevItem->next = h;
    else
        first = h;
    m_items[h] = std::move(item);
    ++m_count;

    // Keeps the stored flag in step with the child list for items that follow it; DeleteOne clears
    // it again with the last child.
    if (parentItem && (parentItem->flags & kFollowChildren))
        parentItem->flags |= kHasChildren;
    // Rows change when the item is on display, which needs a root item or a parent that is both
    // expanded and shown. Below a collapsed but shown parent only the parent's row is redrawn.
    if (!parentItem || ((parentItem->state & TVIS_EXPANDED) && parentItem->row))
        RebuildRowsFrom(h);
    else if (parentItem && parentItem->row)
        RedrawRow(parent);
    if (ItemOf(h) && ItemOf(h)->row)
        RedrawAll();
    // This comes last because SelectCell notifies the parent and may expand or scroll, which needs
    // the item linked and its row assigned.
    if (selectIt)
        SelectCell(h, 0, 0x8000);
    return static_cast<LRESULT>(h);
}

// Deletes the children first, then the item, so the parent gets a TVN_DELETEITEM for each one
// while it can still be read. Rows are not rebuilt here; callers must run RebuildRows once they
// are done. False means the item was unknown or disappeared during a callback.
bool CTreeListWnd::DeleteOne(unsigned h)
{
    Item* item = ItemOf(h);
    if (!item)
        return false;
    while (item && item->firstChild) {
        const unsigned child = item->firstChild;
        DeleteOne(child);
        item = ItemOf(h);
        // If the same child is still first after the attempt, going on would loop forever.
        if (item && item->firstChild == child)
            break; // could not go
    }
    NotifyItem(TVN_DELETEITEM, TVIF_HANDLE | TVIF_PARAM, h, 0);
    item = ItemOf(h);
    if (!item)
        return false;
    if (m_editItem == h)
        EndEdit(false, false);
    // Ending the edit may run other code, so the item is looked up once more before its links are
    // used.
    item = ItemOf(h);
    if (!item)
        return false;
    Item* parent = ItemOf(item->parent);
    unsigned& first = parent ? parent->firstChild : m_firstRoot;
    unsigned& last = parent ? parent->lastChild : m_lastRoot;
    if (Item* p = ItemOf(item->prev))
        p->next = item->next;
    else
        first = item->next;
    if (Item* n = ItemOf(item->next))
        n->prev = item->prev;
    else
        last = item->prev;
    if (parent && (parent->flags & kFollowChildren) && !parent->firstChild)
        parent->flags &= ~kHasChildren;
    if (item->state & TVIS_SELECTED)
        --m_selectedCount;
    // Handles are reused, so cells left behind would show up under a later item with the same
    // handle.
    for (int c = 1; c < m_columnCount; ++c)
        if (h < m_cells[static_cast<std::size_t>(c)].size())
            m_cells[static_cast<std::size_t>(c)][h].reset();
    // The row is blanked rather than erased, so the row numbers of the other items still match
    // m_rows until the rebuild.
    if (item->row && item->row <= m_rows.size())
        m_rows[item->row - 1] = 0;
    m_items[h].reset();
    --m_count;
    // From here on, the members that hold this handle are cleared; otherwise they would refer to
    // whichever item receives the slot next. The caret is dropped without a selection
    // notification.
    if (m_caret == h)
        m_caret = 0, m_caretColumn = 0;
    if (m_dropItem == h)
        m_dropItem = 0, m_dropColumn = 0;
    if (m_insertMark == h)
        m_insertMark = 0;
    if (m_anchor == h)
        m_anchor = 0;
    if (m_hot == h)
        m_hot = 0;
    if (m_tipItem == h)
        HideLabelTip();
    if (m_dragItem == h)
        m_dragItem = 0, m_dragButton = 0;
    return true;
}

// Deletes one item, or the whole tree for a null or root handle, and then repairs the rows that
// DeleteOne left with holes. The result is 1 once the handle was accepted, whatever DeleteOne
// returned.
LRESULT CTreeListWnd::DeleteItemMsg(LPARAM raw)
{
    if (m_inserting)
        return 0;
    const auto value = static_cast<std::uintptr_t>(raw);
    if (IsRoot(value)) {
        while (m_firstRoot) {
            const unsigned h = m_firstRoot;
            DeleteOne(h);
            // The first root is unchanged, so it could not be deleted; stopping here avoids an
            // endless loop.
            if (m_firstRoot == h)
                break;
        }
    } else {
        if (value > 0xFFFFFFFFu || !ItemOf(static_cast<unsigned>(value)))
            return 0;
        DeleteOne(static_cast<unsigned>(value));
    }
    RebuildRows();
    RedrawAll();
    return 1;
}

// ---- expansion ----------------------------------------------------------------------------------

bool CTreeListWnd::ToggleExpand(unsigned h, UINT action, bool partial)
{
    Item* item = ItemOf(h);
    if (!item)
        return false;
    // The direction comes from the item's present state, not from the action argument, so callers
    // must test the state before they call. False means that the parent refused or that the item
    // went away.
    const bool expand = !(item->state & TVIS_EXPANDED);
    {
        NMTREEVIEWA nm{};
        nm.action = expand ? TVE_EXPAND : TVE_COLLAPSE;
        FillItem(nm.itemNew, 0x1c, h, 0);
        // The bit is flipped in the notification's copy, so the parent sees the state the item is
        // about to have while the item itself is unchanged until consent is given.
        nm.itemNew.state ^= TVIS_EXPANDED;
        (void)action;
        if (NotifyParent(nm.hdr, TVN_ITEMEXPANDING) != 0)
            return false;
    }
    item = ItemOf(h);
    if (!item)
        return false;
    item->state ^= TVIS_EXPANDED;
    if (expand && partial)
        item->state |= TVIS_EXPANDPARTIAL;
    // An item hidden below a collapsed ancestor can change its state without affecting any row.
    if (item->row || !item->parent)
        RebuildRows();
    RedrawAll();
    // The rows are already rebuilt at this point, so a handler that queries the control sees the
    // new layout.
    NotifyItem(TVN_ITEMEXPANDED, 0x1c, h, 0, expand ? TVE_EXPAND : TVE_COLLAPSE);
    ClearCaretIfHidden();
    return true;
}

// After a collapse the caret may sit on an item without a row. It moves to the nearest ancestor
// that is displayed: if the caret's grandparent was collapsed, the parent is hidden as well and
// the grandparent gets the caret. The parent window can still refuse the move, and the caret then
// stays where it is.
void CTreeListWnd::ClearCaretIfHidden()
{
    Item* caret = ItemOf(m_caret);
    if (!caret || caret->row)
        return;
    unsigned up = caret->parent;
    while (ItemOf(up) && !ItemOf(up)->row)
        up = ItemOf(up)->parent;
    if (up)
        SelectCell(up, 0, 0x8000);
}

LRESULT CTreeListWnd::Expand(unsigned h, UINT code)
{
    Item* item = ItemOf(h);
    if (!item)
        return 0;
    // The low two bits select the action; TVE_COLLAPSERESET and TVE_EXPANDPARTIAL are separate
    // flags that are tested on the full code.
    const UINT kind = code & 0x3;
    const bool expanded = (item->state & TVIS_EXPANDED) != 0;
    if (kind == TVE_COLLAPSE) {
        if (code & TVE_COLLAPSERESET) {
            if (expanded && !ToggleExpand(h, TVE_COLLAPSE, false))
                return 0;
            if (!ItemOf(h))
                return 0;
            while (ItemOf(h) && ItemOf(h)->firstChild) {
                const unsigned child = ItemOf(h)->firstChild;
                DeleteOne(child);
                // A child that could not be deleted would be tried again without end.
                if (ItemOf(h) && ItemOf(h)->firstChild == child)
                    break;
            }
            if (Item* again = ItemOf(h))
                again->state &= TVIS_EXPANDEDONCE;
            RebuildRows();
            RedrawAll();
            return 1;
        }
        // Collapsing a collapsed item succeeds without notifying the parent and just drops the
        // partial mark.
        if (!expanded) {
            item->state &= ~static_cast<UINT>(TVIS_EXPANDPARTIAL);
            return 1;
        }
        return ToggleExpand(h, TVE_COLLAPSE, false) ? 1 : 0;
    }
    if (kind == TVE_EXPAND) {
        // An expanded item is not expanded again. The call switches between partly and fully
        // expanded, and the parent gets no expansion notification.
        if (expanded) {
            if (code & TVE_EXPANDPARTIAL)
                item->state |= TVIS_EXPANDPARTIAL;
            else
                item->state &= ~static_cast<UINT>(TVIS_EXPANDPARTIAL);
            RedrawRow(h);
            return 1;
        }
        return ToggleExpand(h, TVE_EXPAND, (code & TVE_EXPANDPARTIAL) != 0) ? 1 : 0;
    }
    if (kind == TVE_TOGGLE) {
        // Toggling a partly expanded item completes the expansion first; a second toggle then
        // collapses it.
        if (expanded && (item->state & TVIS_EXPANDPARTIAL)) {
            item->state &= ~static_cast<UINT>(TVIS_EXPANDPARTIAL);
            RedrawRow(h);
            return 1;
        }
        return ToggleExpand(h, expanded ? TVE_COLLAPSE : TVE_EXPAND, false) ? 1 : 0;
    }
    return 0;
}

// ---- navigation ---------------------------------------------------------------------------------

LRESULT CTreeListWnd::GetNextItem(unsigned h, WPARAM code, bool root)
{
    const Item* item = ItemOf(h);
    // Walks all items in tree order whether or not their parents are expanded, unlike
    // NextDisplayed. The selection searches below need this because hidden items can be selected
    // too.
    auto nextInTree = [this](unsigned k) -> unsigned {
        const Item* it = ItemOf(k);
        if (!it)
            return 0;
        if (it->firstChild)
            return it->firstChild;
        while (it) {
            if (it->next)
                return it->next;
            it = ItemOf(it->parent);
        }
        return 0;
    };
    switch (code) {
    case TVGN_ROOT:
        return m_firstRoot;
    case TVGN_NEXT:
        return item ? item->next : 0;
    case TVGN_PREVIOUS:
        return item ? item->prev : 0;
    case TVGN_PARENT:
        return item ? item->parent : 0;
    case TVGN_CHILD:
        return root ? m_firstRoot : item ? item->firstChild : 0;
    case TVGN_FIRSTVISIBLE:
        return m_firstVisible < static_cast<int>(m_rows.size()) ? m_rows[static_cast<std::size_t>(m_firstVisible)] : 0;
    case TVGN_NEXTVISIBLE:
    case TVGN_PREVIOUSVISIBLE: {
        if (root)
            return m_firstRoot;
        if (!item || !item->row)
            return 0;
        const int row = static_cast<int>(item->row) - 1;
        const int target = code == TVGN_NEXTVISIBLE ? row + 1 : row - 1;
        // Both the item and its neighbour must lie within the fully visible rows. With the first
        // visible row 10 and 5 full rows the last one is 14, so asking for the item after row 14
        // gives 0 even if more rows follow.
        const int lastFull = m_firstVisible + m_fullRows - 1;
        if (row < m_firstVisible || row > lastFull || target < m_firstVisible || target > lastFull ||
            target >= static_cast<int>(m_rows.size()))
            return 0;
        return m_rows[static_cast<std::size_t>(target)];
    }
    case TVGN_DROPHILITE:
        return m_dropItem;
    case TVGN_CARET:
        return m_caret;
    case TVGN_LASTVISIBLE:
        // This is the last row of the expanded tree, whether or not it is scrolled into view.
        return m_rows.empty() ? 0 : m_rows.back();
    case TVGN_NEXTSELECTED:
    case TVGN_NEXTSELCHILD: {
        // With the root the search begins at the first item and includes it; with a given item it
        // begins behind it, so feeding each result back in lists the whole selection.
        unsigned k = root ? m_firstRoot : 0;
        unsigned stop = 0;
        if (!root) {
            if (!item)
                return 0;
            if (code == TVGN_NEXTSELCHILD) {
                if (!item->firstChild)
                    return 0;
                // Walk the item's subtree only: stop at the item's next item outside it.
                const Item* it = item;
                // Climbs until some ancestor has a next sibling; that sibling is the first item
                // beyond the subtree. If there is none, the subtree ends the tree and the walk
                // runs until nextInTree returns 0.
                while (it && !it->next)
                    it = ItemOf(it->parent);
                stop = it ? it->next : 0;
            }
            k = nextInTree(h);
        }
        for (; k && k != stop; k = nextInTree(k))
            if (ItemOf(k)->state & TVIS_SELECTED)
                return k;
        return 0;
    }
    case TVGN_DROPHILITESUB:
        // The three column codes return a column number, not a handle, so 0 is a real answer
        // there: the tree column.
        return m_dropColumn;
    case TVGN_CARETSUB:
        return m_caretColumn;
    case TVGN_FOCUS:
        return m_hot ? m_hot : m_caret;
    case TVGN_FOCUSSUB:
        return m_hot ? m_hotColumn : m_caretColumn;
    default:
        return 0;
    }
}

// ---- selection ----------------------------------------------------------------------------------

bool CTreeListWnd::ToggleSelection(unsigned h, int column)
{
    // Flips the selection of an item other than the caret and leaves the caret where it is. The
    // caret item is refused because SelectCell manages its selection together with the caret.
    if (!ItemOf(h) || h == m_caret)
        return false;
    // The caret is reported as the old item although it does not move. A non-zero answer keeps the
    // selection as it was.
    if (NotifyItem(TVN_SELCHANGING, 0x801c, h, column, TVC_UNKNOWN, m_caret, m_caretColumn) != 0)
        return false;
    if (!ItemOf(h))
        return false;
    NotifyItem(TVN_SELCHANGED, 0x801c, h, column, TVC_UNKNOWN, m_caret, m_caretColumn);
    Item* item = ItemOf(h);
    if (!item)
        return false;
    item->state ^= TVIS_SELECTED;
    m_selectedCount += (item->state & TVIS_SELECTED) ? 1 : -1;
    RedrawRow(h);
    return true;
}

// Moves the caret to a cell and selects its item; h = 0 clears the caret. Returns 0 if the
// arguments are invalid or the parent refuses, 1 when done or already there, and 2 when the
// single-expand step has run. The order is: drop other selections, ask the parent, change the
// state, tell the parent, then expand and scroll.
int CTreeListWnd::SelectCell(unsigned h, int column, UINT action)
{
    if (h && !ItemOf(h))
        return 0;
    if (!(m_exStyle & TVS_EX_CELLSELECT))
        column = 0;
    if (column < 0 || (column > 0 && column >= m_columnCount))
        return 0;
    // A repeated selection of the same cell sends no notification. This also stops at once when a
    // handler selects the current cell again.
    if (h == m_caret && column == m_caretColumn)
        return 1;
    const bool multi = (m_exStyle & TVS_EX_MULTISELECT) != 0;
    if (multi && (action & 0x8000)) {
        m_anchor = h;
        // The scan of the whole table is skipped when the caret item is the sole selected one,
        // since the code further down deselects that one itself.
        if (m_selectedCount > 1 || (m_selectedCount == 1 && !(ItemOf(m_caret) && (ItemOf(m_caret)->state & TVIS_SELECTED)))) {
            // The handles are collected before any is toggled, because each toggle runs parent
            // code that may change m_items.
            std::vector<unsigned> others;
            for (std::size_t k = 1; k < m_items.size(); ++k)
                if (m_items[k] && (m_items[k]->state & TVIS_SELECTED) && k != m_caret)
                    others.push_back(static_cast<unsigned>(k));
            for (unsigned o : others)
                ToggleSelection(o, 0);
        }
    }
    if (h && !ItemOf(h))
        return 0;
    // The old caret is read after the toggles above, as their handlers may have moved or deleted
    // it.
    const unsigned old = m_caret;
    const int oldColumn = m_caretColumn;
    const UINT reason = action & 0xFF;
    if (NotifyItem(TVN_SELCHANGING, 0x801c, h, column, reason, old, oldColumn) != 0)
        return 0;
    if (h && !ItemOf(h))
        return 0;
    Item* oldItem = ItemOf(m_caret);
    // With multiple selection and without the 0x8000 bit, the old caret item stays selected and
    // the new one is added to it.
    if (oldItem && (!multi || (action & 0x8000))) {
        if (oldItem->state & TVIS_SELECTED)
            --m_selectedCount;
        oldItem->state &= ~static_cast<UINT>(TVIS_SELECTED);
        RedrawRow(m_caret);
    }
    Item* item = ItemOf(h);
    if (item && !(item->state & TVIS_SELECTED)) {
        item->state |= TVIS_SELECTED;
        ++m_selectedCount;
    }
    m_caret = h;
    m_caretColumn = h ? column : 0;
    if (h)
        RedrawRow(h);
    NotifyItem(TVN_SELCHANGED, 0x801c, h, column, reason, old, oldColumn);
    int result = 1;
    if ((m_style & TVS_SINGLEEXPAND) && ItemOf(h)) {
        NMTREEVIEWA nm{};
        nm.action = reason;
        FillItem(nm.itemNew, 0x1c, h, 0);
        FillItem(nm.itemOld, 0x1c, old, 0);
        const LRESULT skip = NotifyParent(nm.hdr, TVN_SINGLEEXPAND);
        // Lists an item and all its ancestors, innermost first. An unknown handle or 0 gives an
        // empty list.
        auto ancestors = [this](unsigned k) {
            std::vector<unsigned> list;
            for (const Item* it = ItemOf(k); it; it = ItemOf(it->parent)) {
                list.push_back(k);
                k = it->parent;
            }
            return list;
        };
        // Both chains are taken before anything expands. With the old caret on x below A and B,
        // and the new one on C below A, the old chain is x, B, A and the new one C, A: x and B
        // collapse if expanded, A is shared and left open, and C expands if it has children.
        std::vector<unsigned> mine = ancestors(h), theirs = ancestors(old);
        // The parent's answer can veto each half: bit 0 keeps the old branch open and bit 1 leaves
        // the new one as it is. These are the Win32 results TVNRET_SKIPOLD and TVNRET_SKIPNEW.
        if (!(skip & 0x1))
            for (unsigned a : theirs)
                if (std::find(mine.begin(), mine.end(), a) == mine.end() && ItemOf(a) &&
                    (ItemOf(a)->state & TVIS_EXPANDED))
                    ToggleExpand(a, TVE_COLLAPSE, false);
        if (!(skip & 0x2))
            for (unsigned a : mine)
                if (ItemOf(a) && HasChildren(*ItemOf(a)) && !(ItemOf(a)->state & TVIS_EXPANDED))
                    ToggleExpand(a, TVE_EXPAND, false);
        result = 2;
    }
    if ((m_style & TVS_SHOWSELALWAYS) && ItemOf(h))
        EnsureVisible(h, column, false);
    return result;
}

// Moves the drop highlight, of which there is one at a time. The mark is a flag on the item for
// column 0 and on the cell otherwise, so the old flag must be removed before the new position is
// stored. A handle of 0 just removes the highlight and counts as success.
LRESULT CTreeListWnd::SetDropCell(unsigned h, int column)
{
    if (!(m_exStyle & TVS_EX_CELLSELECT))
        column = 0;
    auto clear = [this]() {
        if (Item* old = ItemOf(m_dropItem)) {
            if (m_dropColumn == 0)
                old->flags &= ~kDropCell;
            else if (Cell* cell = CellOf(m_dropItem, m_dropColumn, false))
                cell->flags &= ~kDropCell;
            RedrawCell(m_dropItem, m_dropColumn);
        }
        m_dropItem = 0;
        m_dropColumn = 0;
    };
    // An invalid target also removes the current highlight, unlike a repeated call for the same
    // cell, which changes nothing.
    if (column < 0 || column >= std::max(1, m_columnCount) || h > m_capacity) {
        clear();
        return 0;
    }
    if (h == m_dropItem && column == m_dropColumn && h)
        return 1;
    clear();
    if (h == 0)
        return 1;
    Item* item = ItemOf(h);
    if (!item)
        return 0;
    if (column == 0) {
        item->flags |= kDropCell;
    } else {
        // The cell is not created for a highlight. If nothing was ever stored in it, the call
        // fails with the old highlight already gone.
        Cell* cell = CellOf(h, column, false);
        if (!cell)
            return 0;
        cell->flags |= kDropCell;
    }
    m_dropItem = h;
    m_dropColumn = column;
    RedrawCell(h, column);
    return 1;
}

// Expands the ancestors as needed and scrolls the cell into view in both directions. The result is
// 1 if the item already had a row beforehand, even if scrolling was needed, and 0 if it was hidden
// or could not be shown.
LRESULT CTreeListWnd::EnsureVisible(unsigned h, int column, bool makeFirst)
{
    Item* item = ItemOf(h);
    if (!item)
        return 0;
    const bool wasShown = item->row != 0;
    std::vector<unsigned> collapsed;
    for (unsigned up = item->parent; ItemOf(up); up = ItemOf(up)->parent)
        if (!(ItemOf(up)->state & TVIS_EXPANDED))
            collapsed.push_back(up);
    // The list was gathered from the inside out and is worked off from the outside in.
    // ToggleExpand rebuilds rows for items that have one, so each ancestor must be on display
    // before the next is opened. One refusal by the parent ends the attempt.
    for (auto it = collapsed.rbegin(); it != collapsed.rend(); ++it)
        if (!ToggleExpand(*it, TVE_EXPAND, false))
            return 0;
    item = ItemOf(h);
    if (!item || !item->row)
        return 0;
    const int row = static_cast<int>(item->row) - 1;
    const int most = std::max(0, static_cast<int>(m_rows.size()) - m_fullRows + 1);
    int first = m_firstVisible;
    // Scrolls as little as possible unless the item has to be first. With first = 10 and 5 full
    // rows, row 17 gives 17 - 5 + 1 = 13, which makes it the last full row.
    if (makeFirst || row < first)
        first = row;
    else if (row >= first + std::max(1, m_fullRows))
        first = row - std::max(1, m_fullRows) + 1;
    first = std::clamp(first, 0, most);
    if (first != m_firstVisible) {
        m_firstVisible = first;
        UpdateScrollBars();
        RedrawAll();
    }
    if (column >= 0 && column < m_columnCount) {
        const int left = m_edges[static_cast<std::size_t>(column)];
        const int right = m_edges[static_cast<std::size_t>(column + 1)];
        int x = m_xOffset;
        // A column cut off on the left is aligned to the left edge, one cut off on the right to
        // the right edge. At offset 0 with a 250 pixel window, a column from 300 to 400 gives an
        // offset of 150.
        if (left < x)
            x = left;
        else if (right > x + m_clientW)
            x = right - m_clientW;
        const int limit = std::max(0, m_edges[static_cast<std::size_t>(m_columnCount)] - m_clientW / 2);
        x = std::clamp(x, 0, limit);
        if (x != m_xOffset)
            ScrollXTo(x);
    }
    return wasShown ? 1 : 0;
}

// ---- item data ----------------------------------------------------------------------------------

LRESULT CTreeListWnd::GetItem(TVITEMA* out)
{
    if (!out)
        return 0;
    const unsigned h = H(out->hItem);
    Item* item = ItemOf(h);
    if (!item)
        return 0;
    // With TVIF_SUBITEM, cChildren is an input that names the column. Column 0 falls through to
    // the item itself, and there cChildren receives the child information.
    const bool sub = (out->mask & TVIF_SUBITEM) && out->cChildren > 0;
    const int column = sub ? out->cChildren : 0;
    if (sub && column >= m_columnCount)
        return 0;
    // Answers in one of three ways: the callback marker without asking the parent, a pointer to
    // the stored text for TVIF_TEXTPTR, or a copy into the caller's buffer. The pointer belongs to
    // the control and goes stale when the text changes or the item is deleted.
    auto giveText = [out](const std::string& text, bool callback, bool exists) {
        if (callback) {
            out->pszText = LPSTR_TEXTCALLBACKA;
            return;
        }
        if (out->mask & TVIF_TEXTPTR) {
            static char empty[1] = {0};
            out->pszText = exists ? const_cast<char*>(text.c_str()) : empty;
            out->cchTextMax = exists ? static_cast<int>(text.size()) + 1 : 0;
            return;
        }
        if (!out->pszText || out->cchTextMax <= 0)
            return;
        // One place is kept for the terminator, so "hello" in a buffer of 4 becomes "hel".
        const std::size_t n = std::min(text.size(), static_cast<std::size_t>(out->cchTextMax - 1));
        text.copy(out->pszText, n);
        out->pszText[n] = '\0';
    };
    if (sub) {
        // Reading creates the cell if it is missing, so an untouched column answers with a new
        // cell's values instead of failing.
        Cell* cell = CellOf(h, column, true);
        if (!cell)
            return 0;
        if (out->mask & TVIF_PARAM)
            out->lParam = item->lParam;
        if (out->mask & TVIF_IMAGE)
            out->iImage = cell->image;
        if (out->mask & TVIF_STATE)
            out->state = (cell->state | (item->state & TVIS_SELECTED)) & ~static_cast<UINT>(TVIS_EXPANDED | TVIS_EXPANDEDONCE);
        if (out->mask & TVIF_TEXT)
            giveText(cell->text, cell->textCallback, true);
        return 1;
    }
    if (out->mask & TVIF_PARAM)
        out->lParam = item->lParam;
    if (out->mask & TVIF_IMAGE)
        out->iImage = item->image;
    if (out->mask & TVIF_SELECTEDIMAGE)
        out->iSelectedImage = item->selectedImage;
    // A state mask of 0 is taken as a request for all bits.
    if (out->mask & TVIF_STATE)
        out->state = item->state & (out->stateMask ? out->stateMask : 0xFFFFFFFF);
    if ((out->mask & TVIF_CHILDREN) || (out->mask & TVIF_SUBITEM))
        out->cChildren = (item->callbackFlags & kCbChildren) ? I_CHILDRENCALLBACK : (HasChildren(*item) ? 1 : 0);
    if (out->mask & TVIF_TEXT)
        giveText(item->text, item->textCallback, true);
    return 1;
}

// Changes the fields named by the mask and returns 0, or -1 for an unknown item or column. Plain
// data is stored directly; selection and expansion go through SelectCell, ToggleSelection and
// ToggleExpand at the end, because they carry notifications, counts and rows with them.
LRESULT CTreeListWnd::SetItem(const TVITEMA* in)
{
    if (!in)
        return -1;
    const unsigned h = H(in->hItem);
    Item* item = ItemOf(h);
    if (!item)
        return -1;
    const bool sub = (in->mask & TVIF_SUBITEM) && in->cChildren > 0;
    const int column = sub ? in->cChildren : 0;
    if (sub && column >= m_columnCount)
        return -1;
    UINT stateMask = in->stateMask;
    // With TVS_SINGLEEXPAND the expansion bit is ignored here, as it is on insertion.
    if (m_style & TVS_SINGLEEXPAND)
        stateMask &= ~static_cast<UINT>(TVIS_EXPANDED);
    if (sub) {
        Cell* cell = CellOf(h, column, true);
        if (!cell)
            return -1;
        if (in->mask & TVIF_TEXT) {
            cell->textCallback = in->pszText == LPSTR_TEXTCALLBACKA;
            cell->callbackFlags = static_cast<BYTE>(cell->textCallback ? cell->callbackFlags | kCbText
                                                                       : cell->callbackFlags & ~kCbText);
            cell->text = (!cell->textCallback && in->pszText) ? in->pszText : "";
            // The stored width belonged to the old text.
            cell->textWidth = 0;
        }
        if (in->mask & TVIF_IMAGE)
            cell->image = in->iImage;
        // A parameter set through a cell lands on the item, as cells have none of their own.
        if (in->mask & TVIF_PARAM)
            item->lParam = in->lParam;
        if (in->mask & TVIF_STATE) {
            // Bits that belong to the whole item are kept out of the cell; otherwise its copy
            // could contradict the item.
            const UINT cellMask = stateMask & ~static_cast<UINT>(TVIS_SELECTED | TVIS_EXPANDED | TVIS_EXPANDEDONCE | TVIS_EXPANDPARTIAL);
            cell->state = (cell->state & ~cellMask) | (in->state & cellMask);
        }
        RedrawCell(h, column);
    } else {
        if (in->mask & TVIF_TEXT) {
            item->textCallback = in->pszText == LPSTR_TEXTCALLBACKA;
            item->callbackFlags = static_cast<BYTE>(item->textCallback ? item->callbackFlags | kCbText
                                                                       : item->callbackFlags & ~kCbText);
            item->text = (!item->textCallback && in->pszText) ? in->pszText : "";
            item->textWidth = 0;
        }
        if (in->mask & TVIF_IMAGE) {
            item->image = in->iImage;
            item->callbackFlags = static_cast<BYTE>(in->iImage == I_IMAGECALLBACK ? item->callbackFlags | kCbImage
                                                                                 : item->callbackFlags & ~kCbImage);
        }
        if (in->mask & TVIF_SELECTEDIMAGE) {
            item->selectedImage = in->iSelectedImage;
            item->callbackFlags = static_cast<BYTE>(in->iSelectedImage == I_IMAGECALLBACK
                    ? item->callbackFlags | kCbSelImage
                    : item->callbackFlags & ~kCbSelImage);
        }
        if (in->mask & TVIF_PARAM)
            item->lParam = in->lParam;
        if (in->mask & TVIF_CHILDREN) {
            // All three child settings are cleared first, so a count of 0 ends up as a plain
            // declaration of no children. The value cases match those in InsertItem.
            item->flags &= ~(kFollowChildren | kHasChildren);
            item->callbackFlags &= ~kCbChildren;
            if (in->cChildren == I_CHILDRENCALLBACK)
                item->callbackFlags |= kCbChildren;
            else if (in->cChildren == 1)
                item->flags |= kHasChildren;
            else if (in->cChildren != 0)
                item->flags |= kFollowChildren;
        }
        if (in->mask & TVIF_STATE) {
            // Writing these two bits here would make the comparisons below see no change, and the
            // rows, the selection count and the notifications would be skipped.
            const UINT plain = stateMask & ~static_cast<UINT>(TVIS_SELECTED | TVIS_EXPANDED);
            item->state = (item->state & ~plain) | (in->state & plain);
            RedrawRow(h);
        }
        RedrawRow(h);
    }
    // Selection and expansion always act on the item.
    if (in->mask & TVIF_STATE) {
        if ((stateMask & TVIS_EXPANDED) && ItemOf(h)) {
            const bool want = (in->state & TVIS_EXPANDED) != 0;
            // Acts when the state really differs and the item has or claims children, so a
            // childless item is neither expanded nor collapsed from here.
            if (want != ((ItemOf(h)->state & TVIS_EXPANDED) != 0) && HasChildren(*ItemOf(h)))
                ToggleExpand(h, want ? TVE_EXPAND : TVE_COLLAPSE, false);
        }
        if ((stateMask & TVIS_SELECTED) && ItemOf(h)) {
            const bool want = (in->state & TVIS_SELECTED) != 0;
            if (want != ((ItemOf(h)->state & TVIS_SELECTED) != 0)) {
                if (want)
                    SelectCell(h, column, 0x8000);
                else if (m_caret == h)
                    SelectCell(0, 0, 0x8000);
                else
                    ToggleSelection(h, column);
            }
        }
    }
    return 0;
}

// ---- metrics and colours ------------------------------------------------------------------------

void CTreeListWnd::ComputeItemHeight()
{
    // A height set explicitly through SetItemHeight wins until it is reset with -1.
    if (m_heightSet)
        return;
    // The tallest of text and images decides, each with 2 pixels to spare. A 13 pixel text asks
    // for 15, and a 16 pixel image raises that to 18.
    int h = std::max(10, m_textHeight + 2);
    if (m_stateImages)
        h = std::max(h, m_stateH + 2);
    if (m_normalImages)
        h = std::max(h, m_normalH + 2);
    if (m_exStyle & TVS_EX_GRIDLINES)
        ++h;
    if ((h & 1) && (m_style & TVS_NONEVENHEIGHT))
        ++h;
    m_itemHeight = h;
    UpdatePageSize();
}

// Sets a fixed row height, or returns to the computed one for -1, and returns the former height.
// The page size is updated in both cases because the number of full rows depends on it.
LRESULT CTreeListWnd::SetItemHeight(int height)
{
    const int previous = m_itemHeight;
    if (height == -1) {
        m_heightSet = false;
        ComputeItemHeight();
    } else {
        // Without the extended style an odd height is rounded down, so 21 becomes 20. The clamp
        // follows the rounding and turns a resulting 0 back into 1.
        if ((height & 1) && !(m_exStyle & TVS_EX_NONEVENHEIGHT))
            --height;
        m_itemHeight = std::clamp(height, 1, 256);
        m_heightSet = true;
        UpdatePageSize();
    }
    if (previous != m_itemHeight)
        RedrawAll();
    return previous;
}

// Refills the colours that the caller has not set and leaves the others alone, so it can be run
// again after any change.
void CTreeListWnd::ComputeDefaultColours()
{
    std::array<COLORREF, kColours> d{};
    d[0] = GetSysColor(COLOR_WINDOW);
    d[1] = GetSysColor(COLOR_INFOBK);
    d[2] = GetSysColor(COLOR_WINDOW);
    d[3] = GetSysColor(COLOR_BTNFACE);
    d[4] = GetSysColor(COLOR_WINDOWTEXT);
    d[5] = GetSysColor(COLOR_WINDOWTEXT);
    d[6] = GetSysColor(COLOR_BTNSHADOW);
    // COLORREF keeps blue in the third byte, so this inverts the blue channel of the text colour:
    // black becomes pure blue.
    d[7] = GetSysColor(COLOR_WINDOWTEXT) ^ 0xFF0000;
    for (int i = 0; i < kColours; ++i)
        if (!m_colourSet[static_cast<std::size_t>(i)] && i <= 7)
            m_colours[static_cast<std::size_t>(i)] = d[static_cast<std::size_t>(i)];
    // Slots 8 and 9 are mixed from the colours now in force in slots 1 and 2, so they must come
    // after the loop. A caller who sets slot 1 thereby changes slot 8 too, unless that has a
    // colour of its own.
    if (!m_colourSet[8])
        m_colours[8] = Blend78(m_colours[1], GetSysColor(COLOR_HIGHLIGHT));
    if (!m_colourSet[9])
        m_colours[9] = Blend78(m_colours[2], GetSysColor(COLOR_HIGHLIGHT));
    // SetInsertMark uses this slot as the background of the mark's row.
    if (!m_colourSet[10])
        m_colours[10] = GetSysColor(COLOR_INFOBK);
}

LRESULT CTreeListWnd::SetColour(int slot, COLORREF colour)
{
    if (slot < 0 || slot >= kColours)
        return -1;
    const COLORREF previous = m_colours[static_cast<std::size_t>(slot)];
    // The value -1 resets all slots to their defaults, not just the one named.
    if (colour == static_cast<COLORREF>(-1)) {
        m_colourSet.fill(false);
        ComputeDefaultColours();
    } else {
        m_colours[static_cast<std::size_t>(slot)] = colour;
        m_colourSet[static_cast<std::size_t>(slot)] = true;
        // Recomputed because other slots may be derived from this one.
        ComputeDefaultColours();
    }
    if (previous != m_colours[static_cast<std::size_t>(slot)])
        RedrawAll();
    return static_cast<LRESULT>(previous);
}

// Sets or, with -1, removes the own text or background colour of an item or cell. Returns the
// former colour, or -1 if there was none or the target is invalid.
LRESULT CTreeListWnd::SetOwnColour(WPARAM wParam, COLORREF colour, bool text)
{
    // The item is in the low 24 bits and the column in the 8 above: 0x02000005 means item 5,
    // column 2.
    const unsigned h = static_cast<unsigned>(wParam & 0xFFFFFF);
    const int column = static_cast<int>((wParam >> 24) & 0xFF);
    Item* item = ItemOf(h);
    if (!item || column >= std::max(1, m_columnCount))
        return -1;
    // Both pointers start at the item and are redirected to the cell for later columns, so the
    // update below serves both.
    BYTE* flags = &item->flags;
    COLORREF* slot = text ? &item->textColor : &item->bkColor;
    if (column > 0) {
        Cell* cell = CellOf(h, column, true);
        if (!cell)
            return -1;
        flags = &cell->flags;
        slot = text ? &cell->textColor : &cell->bkColor;
    }
    const BYTE bit = text ? kOwnText : kOwnBk;
    const LRESULT previous = (*flags & bit) ? static_cast<LRESULT>(*slot) : -1;
    if (colour == static_cast<COLORREF>(-1)) {
        *flags &= static_cast<BYTE>(~bit);
    } else {
        *flags |= bit;
        *slot = colour;
    }
    RedrawCell(h, column);
    return previous;
}

// Reads without creating a cell. A missing cell and a cleared flag both give -1, even if an
// earlier colour value is still stored.
LRESULT CTreeListWnd::GetOwnColour(unsigned h, int column, bool text)
{
    Item* item = ItemOf(h);
    if (!item)
        return -1;
    const BYTE bit = text ? kOwnText : kOwnBk;
    if (column > 0) {
        Cell* cell = CellOf(h, column, false);
        if (!cell || !(cell->flags & bit))
            return -1;
        return static_cast<LRESULT>(text ? cell->textColor : cell->bkColor);
    }
    if (!(item->flags & bit))
        return -1;
    return static_cast<LRESULT>(text ? item->textColor : item->bkColor);
}

// ---- columns ------------------------------------------------------------------------------------

void CTreeListWnd::ShareAutoWidths()
{
    if (!m_header || m_columnCount == 0)
        return;
    // Fixed widths are read from the header control, which is where the user's dragging takes
    // effect.
    int fixed = 0;
    for (int c = 0; c < m_columnCount; ++c)
        if (!m_autoWidth[static_cast<std::size_t>(c)]) {
            HDITEMA hd{};
            hd.mask = HDI_WIDTH;
            SendMessageW(m_header, HDM_GETITEMA, static_cast<WPARAM>(c), reinterpret_cast<LPARAM>(&hd));
            fixed += hd.cxy;
        }
    if (m_autoColumns > 0) {
        const int left = std::max(0, m_clientW - fixed);
        // Each automatic column gets an equal part of at least 16 pixels, so in a narrow window
        // the columns can be wider than the client area together.
        const int share = std::max(16, left / m_autoColumns);
        int given = 0, seen = 0;
        for (int c = 0; c < m_columnCount; ++c) {
            if (!m_autoWidth[static_cast<std::size_t>(c)])
                continue;
            ++seen;
            HDITEMA hd{};
            hd.mask = HDI_WIDTH;
            // The last automatic column takes what the division left over. With 301 pixels for
            // three columns the share is 100, and the last one gets 301 - 200 = 101.
            hd.cxy = seen == m_autoColumns ? std::max(16, left - given) : share;
            given += hd.cxy;
            SendMessageW(m_header, HDM_SETITEMA, static_cast<WPARAM>(c), reinterpret_cast<LPARAM>(&hd));
        }
    }
    UpdateColumnEdges();
}

LRESULT CTreeListWnd::InsertColumn(int index, const LVCOLUMNA* col)
{
    if (!col || m_columnCount >= kMaxColumns)
        return -1;
    index = std::clamp(index, 0, m_columnCount);
    // The header window exists while there are columns: the first insertion creates it and
    // DeleteColumn destroys it with the last one. The page size changes because the header takes
    // height from the rows.
    if (!m_header) {
        m_headerH = 17;
        m_header = CreateWindowExW(0, WC_HEADERW, L"", WS_CHILD | WS_VISIBLE | HDS_BUTTONS, 0, 0, m_clientW, m_headerH,
            m_hwnd, reinterpret_cast<HMENU>(static_cast<std::uintptr_t>(1)), nullptr, nullptr);
        if (!m_header) {
            m_headerH = 0;
            return -1;
        }
        SendMessageW(m_header, WM_SETFONT, reinterpret_cast<WPARAM>(m_font ? m_font : CTreeListShared::DefaultFont()), 0);
        if (m_normalImages)
            SendMessageW(m_header, HDM_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(m_normalImages));
        UpdatePageSize();
    }
    HDITEMA hd{};
    hd.mask = HDI_FORMAT | HDI_WIDTH;
    hd.fmt = HDF_STRING;
    int align = 0;
    if (col->mask & LVCF_FMT) {
        const int f = col->fmt & LVCFMT_JUSTIFYMASK;
        // The alignment code used in m_align is 0 for left, 1 for centre and 2 for right.
        align = f == LVCFMT_RIGHT ? 2 : f == LVCFMT_CENTER ? 1 : 0;
        hd.fmt |= align == 2 ? HDF_RIGHT : align == 1 ? HDF_CENTER : HDF_LEFT;
    }
    if (col->mask & LVCF_TEXT) {
        hd.mask |= HDI_TEXT;
        hd.pszText = col->pszText;
    }
    if (col->mask & LVCF_IMAGE) {
        hd.mask |= HDI_IMAGE;
        hd.iImage = col->iImage;
        hd.fmt |= HDF_IMAGE;
    }
    // A column without a width shares the free space. The 16 pixels are a placeholder until
    // ShareAutoWidths runs below.
    const bool autoWidth = !(col->mask & LVCF_WIDTH);
    hd.cxy = autoWidth ? 16 : std::max(0, col->cx);
    const LRESULT at = SendMessageW(m_header, HDM_INSERTITEMA, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&hd));
    if (at < 0)
        return -1;
    // The header's answer is the position that counts, so the arrays below are shifted by it.
    index = static_cast<int>(at);
    const bool hasCells = m_columnCount >= 1;
    if (hasCells) {
        // Cell tables move up behind the new column; the new one (from column 1 on) starts empty.
        const int tableIndex = std::max(1, index);
        std::vector<std::unique_ptr<Cell>> table;
        // The allocation comes before anything is shifted, so a failure needs no more than
        // removing the header item again.
        try {
            table.resize(m_capacity + 1);
        } catch (const std::bad_alloc&) {
            SendMessageW(m_header, HDM_DELETEITEM, static_cast<WPARAM>(index), 0);
            return -1;
        }
        // Moving from the top down keeps each table from being overwritten before it has been
        // moved.
        for (int c = m_columnCount; c > tableIndex; --c)
            m_cells[static_cast<std::size_t>(c)] = std::move(m_cells[static_cast<std::size_t>(c - 1)]);
        m_cells[static_cast<std::size_t>(tableIndex)] = std::move(table);
    }
    for (int c = m_columnCount; c > index; --c) {
        m_autoWidth[static_cast<std::size_t>(c)] = m_autoWidth[static_cast<std::size_t>(c - 1)];
        m_align[static_cast<std::size_t>(c)] = m_align[static_cast<std::size_t>(c - 1)];
    }
    m_autoWidth[static_cast<std::size_t>(index)] = autoWidth;
    m_align[static_cast<std::size_t>(index)] = align;
    ++m_columnCount;
    if (autoWidth)
        ++m_autoColumns;
    // Caret and drop positions behind the insertion point move along with their cells. Column 0 is
    // left alone because the tree column stays first.
    if (m_caretColumn >= index && m_caretColumn > 0)
        ++m_caretColumn;
    if (m_dropColumn >= index && m_dropColumn > 0)
        ++m_dropColumn;
    UpdateColumnEdges();
    ShareAutoWidths();
    UpdateScrollBars();
    RedrawAll();
    return index;
}

LRESULT CTreeListWnd::DeleteColumn(int index)
{
    if (index < 0 || index >= m_columnCount)
        return 0;
    // The tree column holds the items themselves: it goes only as the last column.
    if (index == 0 && m_columnCount > 1)
        return 0;
    // Everything that refers to the column is released before its cells go: the caret falls back
    // to the tree column and a running edit in it is ended.
    if (index > 0) {
        if (m_caretColumn == index)
            m_caretColumn = 0;
        else if (m_caretColumn > index)
            --m_caretColumn;
        if (m_editItem && m_editColumn == index)
            EndEdit(false, false);
        if (m_hotColumn == index)
            m_hot = 0, m_hotColumn = 0;
    }
    // The highlight must be removed while the cell that carries its flag still exists at this
    // index.
    if (m_dropColumn == index)
        SetDropCell(0, 0);
    SendMessageW(m_header, HDM_DELETEITEM, static_cast<WPARAM>(index), 0);
    if (m_autoWidth[static_cast<std::size_t>(index)])
        --m_autoColumns;
    if (index > 0) {
        // The tables move down by one, and the then surplus last one is emptied so that a later
        // column does not inherit its cells.
        for (int c = index; c < m_columnCount - 1; ++c)
            m_cells[static_cast<std::size_t>(c)] = std::move(m_cells[static_cast<std::size_t>(c + 1)]);
        m_cells[static_cast<std::size_t>(m_columnCount - 1)].clear();
    }
    for (int c = index; c < m_columnCount - 1; ++c) {
        m_autoWidth[static_cast<std::size_t>(c)] = m_autoWidth[static_cast<std::size_t>(c + 1)];
        m_align[static_cast<std::size_t>(c)] = m_align[static_cast<std::size_t>(c + 1)];
    }
    --m_columnCount;
    if (m_columnCount == 0) {
        DestroyWindow(m_header);
        m_header = nullptr;
        m_headerH = 0;
        UpdatePageSize();
    }
    UpdateColumnEdges();
    ShareAutoWidths();
    UpdateScrollBars();
    RedrawAll();
    return 1;
}

// Changes the attributes named by the mask and returns the header's result. The alignment is
// stored in m_align as well, because GetColumn answers from there.
LRESULT CTreeListWnd::SetColumn(int index, const LVCOLUMNA* col)
{
    if (!col || !m_header || index < 0 || index >= m_columnCount)
        return 0;
    HDITEMA hd{};
    if (col->mask & LVCF_FMT) {
        const int f = col->fmt & LVCFMT_JUSTIFYMASK;
        const int align = f == LVCFMT_RIGHT ? 2 : f == LVCFMT_CENTER ? 1 : 0;
        m_align[static_cast<std::size_t>(index)] = align;
        hd.mask |= HDI_FORMAT;
        hd.fmt = HDF_STRING | (align == 2 ? HDF_RIGHT : align == 1 ? HDF_CENTER : HDF_LEFT);
    }
    if (col->mask & LVCF_TEXT)
        hd.mask |= HDI_TEXT, hd.pszText = col->pszText;
    if (col->mask & LVCF_IMAGE)
        hd.mask |= HDI_IMAGE, hd.iImage = col->iImage;
    if (col->mask & LVCF_WIDTH)
        hd.mask |= HDI_WIDTH, hd.cxy = col->cx;
    const LRESULT r = SendMessageW(m_header, HDM_SETITEMA, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&hd));
    // A new width moves the edges of this column and of those behind it, which EnsureVisible reads
    // from m_edges.
    UpdateColumnEdges();
    RedrawAll();
    return r;
}

LRESULT CTreeListWnd::GetColumn(int index, LVCOLUMNA* col)
{
    if (!col || !m_header || index < 0 || index >= m_columnCount)
        return 0;
    HDITEMA hd{};
    hd.mask = ((col->mask & LVCF_FMT) ? HDI_FORMAT : 0) | ((col->mask & LVCF_TEXT) ? HDI_TEXT : 0) |
        ((col->mask & LVCF_IMAGE) ? HDI_IMAGE : 0) | ((col->mask & LVCF_WIDTH) ? HDI_WIDTH : 0);
    // The header writes the text straight into the caller's buffer, so pszText and cchTextMax must
    // be valid when LVCF_TEXT is set.
    hd.pszText = col->pszText;
    hd.cchTextMax = col->cchTextMax;
    const LRESULT r = SendMessageW(m_header, HDM_GETITEMA, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&hd));
    if (col->mask & LVCF_FMT) {
        // The alignment is taken from m_align and translated back to the list-view constants, not
        // from the header's format.
        const int align = m_align[static_cast<std::size_t>(index)];
        col->fmt = align == 2 ? LVCFMT_RIGHT : align == 1 ? LVCFMT_CENTER : LVCFMT_LEFT;
    }
    if (col->mask & LVCF_WIDTH)
        col->cx = hd.cxy;
    if (col->mask & LVCF_IMAGE)
        col->iImage = hd.iImage;
    return r;
}

// ---- insert mark and sorting --------------------------------------------------------------------

LRESULT CTreeListWnd::SetInsertMark(unsigned h, bool before)
{
    // The mark is a real item with an empty text that sits in the list as a row, so removing it
    // means deleting an item, with its notification and a row rebuild. This comes before the new
    // position is worked out, so the new mark's neighbours cannot include the old one.
    if (m_insertMark) {
        const unsigned old = m_insertMark;
        m_insertMark = 0;
        DeleteOne(old);
        RebuildRows();
    }
    if (h == 0)
        return 0;
    // If h was the old mark itself, it is gone by now and the call ends without a mark.
    Item* item = ItemOf(h);
    if (!item)
        return 0;
    TVINSERTSTRUCTA ins{};
    ins.hParent = item->parent ? T(item->parent) : reinterpret_cast<HTREEITEM>(kRootHandle);
    // Inserting before an item means inserting behind its previous sibling, or at the front if it
    // has none.
    ins.hInsertAfter = before ? (item->prev ? T(item->prev) : reinterpret_cast<HTREEITEM>(kFirst)) : T(h);
    ins.item.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE;
    ins.item.pszText = const_cast<char*>("");
    ins.item.iImage = -2;
    ins.item.iSelectedImage = -2;
    const unsigned mark = static_cast<unsigned>(InsertItem(&ins));
    Item* markItem = ItemOf(mark);
    if (!markItem)
        return 0;
    markItem->flags |= kOwnBk;
    markItem->bkColor = m_colours[10];
    // The cells are created just to carry the colour, so that the mark runs across all columns.
    for (int c = 1; c < m_columnCount; ++c)
        if (Cell* cell = CellOf(mark, c, true)) {
            cell->image = -2;
            cell->flags |= kOwnBk;
            cell->bkColor = m_colours[10];
        }
    m_insertMark = mark;
    return static_cast<LRESULT>(mark);
}

// Sorts the children of one parent, or the root level for 0, by the caller's comparison or by text
// without regard to case. With recurse it goes on into each child that has children.
LRESULT CTreeListWnd::Sort(unsigned parent, bool recurse, const TVSORTCB* cb)
{
    Item* p = ItemOf(parent);
    if (parent && !p)
        return 0;
    unsigned first = p ? p->firstChild : m_firstRoot;
    std::vector<unsigned> children;
    for (unsigned k = first; k; k = ItemOf(k)->next)
        children.push_back(k);
    if (children.size() > 1) {
        // Texts and parameters are copied before sorting, so the comparisons need no item lookups
        // and no text callbacks.
        std::vector<std::string> texts(children.size());
        std::vector<LPARAM> params(children.size());
        for (std::size_t i = 0; i < children.size(); ++i) {
            std::string scratch;
            texts[i] = TextOf(children[i], 0, scratch);
            params[i] = ItemOf(children[i]) ? ItemOf(children[i])->lParam : 0;
        }
        // Positions are sorted instead of handles, as they lead to the text, the parameter and the
        // handle alike.
        std::vector<std::size_t> order(children.size());
        for (std::size_t i = 0; i < order.size(); ++i)
            order[i] = i;
        // The caller's comparison runs without the lock, as NotifyParent does for handlers. While
        // it runs, m_inserting makes InsertItem and DeleteItemMsg refuse, so the sibling list
        // stays as it was copied.
        m_inserting = true;
        const int depth = m_lock.ReleaseAll();
        // The sort is stable, so children that compare equal keep their present order.
        std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
            if (cb && cb->lpfnCompare)
                return cb->lpfnCompare(params[a], params[b], cb->lParam) < 0;
            return CompareText(texts[a], texts[b]) < 0;
        });
        m_lock.Reacquire(depth);
        m_inserting = false;
        // No link has been touched up to here, so leaving now keeps the former order intact.
        for (unsigned k : children)
            if (!ItemOf(k))
                return 0; // an item went away while the comparisons ran
        // Relinks the list in sorted order. Each item first gets 0 as its successor and the next
        // pass fills it in, so the last one ends the list correctly.
        unsigned prev = 0;
        for (std::size_t i : order) {
            Item* it = ItemOf(children[i]);
            it->prev = prev;
            it->next = 0;
            if (Item* pi = ItemOf(prev))
                pi->next = children[i];
            prev = children[i];
        }
        (p ? p->firstChild : m_firstRoot) = children[order.front()];
        (p ? p->lastChild : m_lastRoot) = children[order.back()];
    }
    if (recurse)
        for (unsigned k : children)
            if (ItemOf(k) && ItemOf(k)->firstChild)
                Sort(k, true, cb);
    // The rows still show the old order until they are rebuilt from the new links.
    RebuildRows();
    RedrawAll();
    return 1;
}
