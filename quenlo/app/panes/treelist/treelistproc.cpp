// The "TreeList" window class: registration, the window procedure, creation and destruction of
// the control record, and the dispatch of every message to it.
#include "app/panes/treelist/treelistproc.h"

#include "app/panes/treelist/treelistshared.h"
#include "app/panes/treelist/treelistwnd.h"
#include "mfcui/cimagelist.h"
#include "mfcui/winstdctrls.h"
#include "mfcui/zorvheaderctrl.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>

#ifndef WM_STYLECHANGED
#define WM_STYLECHANGED 0x007D
#endif

namespace {

// The records by window; the procedure holds a reference while a message runs, so a record
// whose window is destroyed from a notification stays valid until the message returns.
std::map<HWND, std::shared_ptr<CTreeListWnd>>& Records()
{
    // A function-local static is built on the first call, so the map exists whenever a window of
    // the class gets its first message.
    static std::map<HWND, std::shared_ptr<CTreeListWnd>> records;
    return records;
}

LRESULT TreeListProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto& records = Records();
    auto it = records.find(hwnd);
    // Messages that arrive before WM_CREATE, such as WM_NCCREATE, or after WM_DESTROY, such as
    // WM_NCDESTROY, find no record and get default handling.
    if (it == records.end() || message == WM_CREATE) {
        if (message != WM_CREATE)
            return DefWindowProcW(hwnd, message, wParam, lParam);
        auto record = std::make_shared<CTreeListWnd>(hwnd);
        // The record goes into the map before Create runs, so a message sent to the window during
        // its setup already finds it.
        records[hwnd] = record;
        SetWindowLongPtrW(hwnd, 0, reinterpret_cast<LONG_PTR>(record.get()));
        const auto* cs = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        CREATESTRUCTW none{};
        if (!record->Create(cs ? *cs : none)) {
            // Returning -1 from WM_CREATE makes CreateWindowExW destroy the window and return
            // null, so the record must not stay in the map.
            records.erase(hwnd);
            return -1;
        }
        return 0;
    }
    std::shared_ptr<CTreeListWnd> keep = it->second;
    if (message == WM_DESTROY) {
        // Destroy runs while the record is still in the map, so messages caused by the closing
        // child windows reach Handle. Erasing drops only the map's reference; the object lives
        // until keep, and the reference of any outer call still running, is gone.
        keep->Destroy();
        SetWindowLongPtrW(hwnd, 0, 0);
        records.erase(hwnd);
        return DefWindowProcW(hwnd, message, wParam, lParam);
    }
    return (keep->Handle)(message, wParam, lParam);
}

} // namespace

bool RegisterTreeListClass()
{
    ZorvRegisterHeaderControl();
    WNDCLASSW wc{};
    if (!GetClassInfoW(nullptr, TREELIST_CLASSW, &wc)) {
        // Without CS_DBLCLKS the window would get a second button-down message instead of
        // WM_LBUTTONDBLCLK and WM_RBUTTONDBLCLK, which Handle expects.
        wc.style = CS_DBLCLKS;
        wc.lpfnWndProc = TreeListProc;
        // Reserves the bytes at offset 0 where TreeListProc stores the record pointer on WM_CREATE
        // and zeroes it on WM_DESTROY.
        wc.cbWndExtra = sizeof(void*);
        wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        wc.lpszClassName = TREELIST_CLASSW;
        if (!RegisterClassW(&wc))
            return false;
    }
    return true;
}

// The pointer is borrowed: the map owns the record and lets go of it on WM_DESTROY, so callers
// must not keep it beyond the window's life.
CTreeListWnd* TreeListRecord(HWND hwnd)
{
    auto it = Records().find(hwnd);
    return it == Records().end() ? nullptr : it->second.get();
}

// ---- the record's creation, destruction and dispatch ---------------------------------------------

CTreeListWnd::CTreeListWnd(HWND hwnd) : m_hwnd(hwnd) {}

// Runs when the last reference goes, which can be later than WM_DESTROY. The measuring DC and the
// hold on the shared objects therefore outlast Destroy and serve a message that is still
// returning.
CTreeListWnd::~CTreeListWnd()
{
    ReleaseOwnCheckBoxes();
    if (m_measureDc)
        DeleteDC(m_measureDc);
    // The flag is set only after Hold, so a record whose Create never ran does not lower the
    // holder count.
    if (m_holdsShared)
        CTreeListShared::Release();
}

// The order matters: style and client size come first because later steps depend on them, and Hold
// comes before any measuring because the shared fonts are null until some control holds them.
// Check boxes are set up before the item height, the same order that the image list and style
// messages keep.
bool CTreeListWnd::Create(const CREATESTRUCTW& cs)
{
    m_style = static_cast<DWORD>(cs.style);
    m_enabled = !(m_style & WS_DISABLED);
    CTreeListShared::Hold();
    m_holdsShared = true;
    m_measureDc = CreateCompatibleDC(nullptr);
    RECT client{};
    GetClientRect(m_hwnd, &client);
    // A client rectangle starts at 0,0, so right and bottom are the width and height.
    m_clientW = client.right;
    m_clientH = client.bottom;
    if (!(m_style & TVS_NOTOOLTIPS))
        CreateTipWindow();
    TakeFontMetrics();
    UpdateOwnCheckBoxes();
    ComputeItemHeight();
    ComputeDefaultColours();
    UpdateColumnEdges();
    UpdatePageSize();
    UpdateScrollBars();
    return true;
}

// Takes the control down in two stages. Items are deleted under the lock while the child windows
// still exist; then m_destroyed is set and the children are destroyed outside the lock. The tables
// are emptied last.
void CTreeListWnd::Destroy()
{
    {
        CTreeListLockScope lock(m_lock);
        while (m_firstRoot) {
            const unsigned h = m_firstRoot;
            DeleteOne(h);
            // If DeleteOne leaves the same root in place, the loop would never end, so it stops
            // here and the clearing below drops what remains.
            if (m_firstRoot == h)
                break;
        }
        m_destroyed = true;
    }
    KillTimer(m_hwnd, TREELIST_TIP_TIMER);
    // DestroyWindow sends messages to this window before it returns. With m_destroyed already set,
    // Handle passes those to DefWindowProcW instead of working on a half-emptied control.
    if (m_editor)
        DestroyWindow(m_editor);
    if (m_header)
        DestroyWindow(m_header);
    if (m_tip)
        DestroyWindow(m_tip);
    m_editor = m_header = m_tip = nullptr;
    m_items.clear();
    for (auto& table : m_cells)
        table.clear();
    m_rows.clear();
}

// Works in three stages: cases answered without the lock, then a stop for destroyed controls, then
// everything else under the lock. A case that returns gives the message's result; one that breaks
// out of the second switch ends in DefWindowProcW.
LRESULT (CTreeListWnd::Handle)(UINT message, WPARAM wParam, LPARAM lParam)
{
    // Getters of single fields, and the wheel, run without the lock.
    switch (message) {
    case TVM_GETCOUNT: return m_count;
    case TVM_GETINDENT: return m_indent;
    case TVM_GETITEMHEIGHT: return m_itemHeight;
    case TVM_GETIMAGELIST:
        return reinterpret_cast<LRESULT>(wParam == TVSIL_STATE ? m_stateImages : wParam == TVSIL_NORMAL ? m_normalImages : nullptr);
    case TVM_GETEDITCONTROL: return reinterpret_cast<LRESULT>(m_editor);
    case TVM_GETTOOLTIPS: return reinterpret_cast<LRESULT>(m_tip);
    case TLM_GETHEADER: return reinterpret_cast<LRESULT>(m_header);
    case TLM_GETCOLUMNCOUNT: return m_columnCount;
    case TLM_GETUSERDATASIZE: return static_cast<LRESULT>(m_userDataSize);
    case TVM_GETEXTENDEDSTYLE: return m_exStyle;
    // wParam is an index into the same colour table that the other colour messages use: 4 gives
    // the text colour, 5 the line colour and 10 the insert mark colour. An index of kColours or
    // more gives -1.
    case TVM_GETBKCOLOR: return wParam < kColours ? static_cast<LRESULT>(m_colours[wParam]) : -1;
    case TVM_GETTEXTCOLOR: return static_cast<LRESULT>(m_colours[4]);
    case TVM_GETLINECOLOR: return static_cast<LRESULT>(m_colours[5]);
    case TVM_GETINSERTMARKCOLOR: return static_cast<LRESULT>(m_colours[10]);
    // Counts only rows that fit completely: a client height of 400 with a header of 20 and rows of
    // 18 gives 380 / 18 = 21. The lower bound of 1 prevents a division by zero.
    case TVM_GETVISIBLECOUNT: return (m_clientH - m_headerH) / std::max(1, m_itemHeight);
    case WM_MOUSEWHEEL:
        OnMouseWheel(GET_WHEEL_DELTA_WPARAM(wParam), GET_KEYSTATE_WPARAM(wParam));
        return 0;
    case WM_GETDLGCODE: {
        const auto* msg = reinterpret_cast<const MSG*>(lParam);
        // Claims Enter when a dialog asks about that key press, since the dialog would otherwise
        // use it for its default button. In other cases only arrows and characters are claimed, so
        // Tab still moves the focus.
        if (msg && msg->message == WM_KEYDOWN && msg->wParam == VK_RETURN)
            return DLGC_WANTALLKEYS;
        return DLGC_WANTARROWS | DLGC_WANTCHARS;
    }
    default:
        break;
    }
    if (m_destroyed)
        return DefWindowProcW(m_hwnd, message, wParam, lParam);
    CTreeListLockScope lock(m_lock);
    switch (message) {
    case TVM_INSERTITEMA: return InsertItem(reinterpret_cast<const TVINSERTSTRUCTA*>(lParam));
    case TVM_DELETEITEM: return DeleteItemMsg(lParam);
    case TVM_EXPAND: return Expand(H(reinterpret_cast<HTREEITEM>(lParam)), static_cast<UINT>(wParam));
    case TVM_GETITEMRECT: {
        auto* rect = reinterpret_cast<RECT*>(lParam);
        if (!rect)
            return 0;
        HTREEITEM item = nullptr;
        // On input the first bytes of the rectangle hold the item handle, as the tree-view message
        // defines it. It is copied out first because ItemRect gets the same rectangle for its
        // result.
        std::memcpy(&item, rect, sizeof item);
        const UINT low = static_cast<UINT>(wParam & 0xFF);
        // wParam packs several values. For example, 0x02000081 has low byte 0x81, so one column is
        // asked for, the top byte gives column 2, and the set bit 0 is passed on as true.
        const bool oneColumn = low == 0x80 || low == 0x81;
        const int column = static_cast<int>((wParam >> 24) & 0xFF);
        const unsigned h = static_cast<std::uintptr_t>(reinterpret_cast<std::uintptr_t>(item)) <= 0xFFFFFFFFu ? H(item) : 0;
        return ItemRect(h, column, (wParam & 1) != 0, oneColumn, *rect) ? 1 : 0;
    }
    case TVM_SETINDENT: {
        // Values outside 5 to 64 are pulled to the nearer limit: 2 becomes 5 and 100 becomes 64.
        const int indent = std::clamp(static_cast<int>(wParam), 5, 64);
        if (indent != m_indent) {
            m_indent = indent;
            RedrawAll();
        }
        return 0;
    }
    case TVM_SETIMAGELIST: {
        HIMAGELIST list = reinterpret_cast<HIMAGELIST>(lParam);
        // Image list kinds other than state and normal have no slot, so the message returns 0 and
        // changes nothing.
        HIMAGELIST* slot = wParam == TVSIL_STATE ? &m_stateImages : wParam == TVSIL_NORMAL ? &m_normalImages : nullptr;
        if (!slot)
            return 0;
        if (wParam == TVSIL_STATE && m_ownCheckBoxes && list != m_ownCheckBoxes)
            ReleaseOwnCheckBoxes();  // another list replaces the control's own check boxes
        HIMAGELIST previous = *slot;
        *slot = list;
        int cx = 0, cy = 0;
        // A null list leaves the size at 0 by 0, so images that are gone do not count in the item
        // height.
        if (CImageList* images = CImageList::FromHandle(list))
            images->GetIconSize(&cx, &cy);
        (wParam == TVSIL_STATE ? m_stateW : m_normalW) = list ? cx : 0;
        (wParam == TVSIL_STATE ? m_stateH : m_normalH) = list ? cy : 0;
        // The header gets the same normal list, so both take their images from one source.
        if (wParam == TVSIL_NORMAL && m_header)
            SendMessageW(m_header, HDM_SETIMAGELIST, 0, lParam);
        if (wParam == TVSIL_STATE && !list)
            UpdateOwnCheckBoxes();  // no list given: check boxes of its own again
        // Computed only after the state list is settled, including the control's own check boxes
        // when the list was removed.
        ComputeItemHeight();
        RedrawAll();
        return reinterpret_cast<LRESULT>(previous);
    }
    case TVM_GETNEXTITEM: {
        const auto raw = static_cast<std::uintptr_t>(lParam);
        // TVI_ROOT becomes item 0 with the root flag set. A value wider than 32 bits also becomes
        // 0 but without the flag, so it is not taken for the root.
        const bool root = raw == static_cast<std::uintptr_t>(-0x10000);
        return GetNextItem(root || raw > 0xFFFFFFFFu ? 0 : static_cast<unsigned>(raw), wParam, root);
    }
    case TVM_SELECTITEM: {
        const auto raw = static_cast<std::uintptr_t>(lParam);
        // A handle that is too wide becomes 0xFFFFFFFF rather than 0, so a bad handle is not
        // mistaken for the null item.
        const unsigned h = raw > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<unsigned>(raw);
        if (wParam == TVGN_CARET)
            return SelectCell(h, 0, 0x8000) ? 1 : 0;
        if (wParam == TVGN_DROPHILITE)
            return SetDropCell(h, 0);
        if (wParam == TVGN_FIRSTVISIBLE) {
            EnsureVisible(h, -2, true);
            return 0;
        }
        return 0;
    }
    case TVM_GETITEMA: return GetItem(reinterpret_cast<TVITEMA*>(lParam));
    case TVM_SETITEMA: return SetItem(reinterpret_cast<const TVITEMA*>(lParam));
    case TVM_EDITLABELA: return EditLabel(H(reinterpret_cast<HTREEITEM>(lParam)), wParam);
    case TVM_HITTEST: {
        auto* info = reinterpret_cast<TVHITTESTINFO*>(lParam);
        if (!info)
            return 0;
        // HitTest also reports a column, but TVHITTESTINFO has no field for it, so only the item
        // and flags go back to the caller.
        int column = 0;
        const unsigned h = HitTest(info->pt, info->flags, column);
        info->hItem = T(h);
        return static_cast<LRESULT>(h);
    }
    case TVM_CREATEDRAGIMAGE: return CreateDragImage(H(reinterpret_cast<HTREEITEM>(lParam)), static_cast<int>(wParam));
    case TVM_SORTCHILDREN: {
        const auto raw = static_cast<std::uintptr_t>(lParam);
        // Null and TVI_ROOT both mean the top level. A handle that is too wide becomes 0xFFFFFFFF,
        // so it does not sort the top level by accident.
        const bool root = raw == static_cast<std::uintptr_t>(-0x10000) || raw == 0;
        return Sort(root ? 0 : (raw > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<unsigned>(raw)), wParam != 0, nullptr);
    }
    case TVM_SORTCHILDRENCB: {
        const auto* cb = reinterpret_cast<const TVSORTCB*>(lParam);
        if (!cb)
            return 0;
        const auto raw = reinterpret_cast<std::uintptr_t>(cb->hParent);
        const bool root = raw == static_cast<std::uintptr_t>(-0x10000) || raw == 0;
        return Sort(root ? 0 : (raw > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<unsigned>(raw)), wParam != 0, cb);
    }
    case TVM_ENSUREVISIBLE: return EnsureVisible(H(reinterpret_cast<HTREEITEM>(lParam)), static_cast<int>(wParam), false);
    case TVM_SETTOOLTIPS: {
        // The previous tip window is handed back and not destroyed, so it is the caller's from now
        // on. The new one is destroyed together with the control.
        HWND previous = m_tip;
        m_tip = reinterpret_cast<HWND>(wParam);
        return reinterpret_cast<LRESULT>(previous);
    }
    case TVM_SETINSERTMARK: return SetInsertMark(H(reinterpret_cast<HTREEITEM>(lParam)), wParam != 0);
    // The low 16 bits are read as signed, so 0xFFFF reaches SetItemHeight as -1.
    case TVM_SETITEMHEIGHT: return SetItemHeight(static_cast<int>(static_cast<short>(wParam & 0xFFFF)));
    case TVM_SETBKCOLOR: return SetColour(static_cast<int>(wParam), static_cast<COLORREF>(lParam));
    case TVM_SETTEXTCOLOR: return SetColour(4, static_cast<COLORREF>(lParam));
    case TVM_SETLINECOLOR: return SetColour(5, static_cast<COLORREF>(lParam));
    case TVM_SETINSERTMARKCOLOR: return SetColour(10, static_cast<COLORREF>(lParam));
    case TVM_GETITEMSTATE: {
        Item* item = ItemOf(static_cast<std::uintptr_t>(wParam) > 0xFFFFFFFFu ? 0 : static_cast<unsigned>(wParam));
        return item ? item->state : 0;
    }
    case TVM_SETEXTENDEDSTYLE: {
        // A mask of 0 means that all bits are replaced. Otherwise only masked bits change: with
        // style 5, mask 4 and value 2, the result is 1. The message returns the new style, not the
        // old one.
        const DWORD mask = wParam ? static_cast<DWORD>(wParam) : 0xFFFFFFFFu;
        const DWORD old = m_exStyle;
        m_exStyle = (m_exStyle & ~mask) | (static_cast<DWORD>(lParam) & mask);
        if ((old ^ m_exStyle) & (TVS_EX_GRIDLINES | TVS_EX_NONEVENHEIGHT))
            ComputeItemHeight();
        UpdateScrollBars();
        RedrawAll();
        return m_exStyle;
    }
    case TLM_SETUSERDATASIZE: {
        if (static_cast<std::uintptr_t>(lParam) > 0x1000000)
            return -1;
        // The size can change only while the control has no items. A result of 0 means either this
        // refusal or an accepted size of 0.
        if (m_count)
            return 0;
        m_userDataSize = static_cast<std::size_t>(lParam);
        return lParam;
    }
    case TLM_GETUSERDATA: {
        Item* item = ItemOf(static_cast<std::uintptr_t>(lParam) > 0xFFFFFFFFu ? 0 : static_cast<unsigned>(lParam));
        // Points into the item's own storage, so it is valid no longer than the item.
        return item && !item->userData.empty() ? reinterpret_cast<LRESULT>(item->userData.data()) : 0;
    }
    case TLM_SETCOLUMNWIDTH: {
        if (!m_header || static_cast<int>(wParam) >= m_columnCount)
            return 0;
        HDITEMA hd{};
        hd.mask = HDI_WIDTH;
        hd.cxy = static_cast<int>(lParam);
        // A width set by hand ends automatic sizing for this column. The flag and the count are
        // updated before the header is told, so code run by the header's notifications already
        // sees the new state; ShareAutoWidths follows once the width is set.
        m_autoWidth[wParam] = false;
        m_autoColumns = static_cast<int>(std::count(m_autoWidth.begin(), m_autoWidth.begin() + m_columnCount, true));
        const LRESULT r = SendMessageW(m_header, HDM_SETITEMA, wParam, reinterpret_cast<LPARAM>(&hd));
        ShareAutoWidths();
        UpdateScrollBars();
        RedrawAll();
        return r;
    }
    case TLM_GETCOLUMNWIDTH: {
        const int c = static_cast<int>(wParam);
        if (c < 0 || c >= m_columnCount)
            return 0;
        // m_edges has one entry more than there are columns: with edges 0, 120 and 200, column 1
        // is 200 - 120 = 80 wide.
        return m_edges[static_cast<std::size_t>(c + 1)] - m_edges[static_cast<std::size_t>(c)];
    }
    case TLM_GETCOLUMN: return GetColumn(static_cast<int>(wParam), reinterpret_cast<LVCOLUMNA*>(lParam));
    case TLM_SETCOLUMN: return SetColumn(static_cast<int>(wParam), reinterpret_cast<const LVCOLUMNA*>(lParam));
    case TLM_GETITEMROW: {
        Item* item = ItemOf(static_cast<std::uintptr_t>(lParam) > 0xFFFFFFFFu ? 0 : static_cast<unsigned>(lParam));
        // The stored row counts from 1, with 0 for an item that has no row. A stored 5 is
        // therefore returned as 4, and an unknown item or one without a row gives -1.
        return item && item->row ? static_cast<LRESULT>(item->row) - 1 : -1;
    }
    case TLM_GETROWITEM:
        return lParam >= 0 && static_cast<std::size_t>(lParam) < m_rows.size() ? m_rows[static_cast<std::size_t>(lParam)] : 0;
    case TLM_GETITEMTEXTCOLOR: return GetOwnColour(static_cast<unsigned>(wParam), static_cast<int>(lParam), true);
    case TLM_SETITEMTEXTCOLOR: return SetOwnColour(wParam, static_cast<COLORREF>(lParam), true);
    case TLM_GETITEMBKCOLOR: return GetOwnColour(static_cast<unsigned>(wParam), static_cast<int>(lParam), false);
    case TLM_SETITEMBKCOLOR: return SetOwnColour(wParam, static_cast<COLORREF>(lParam), false);
    case TLM_SETDROPCELL: return SetDropCell(static_cast<unsigned>(lParam), static_cast<int>(wParam));
    case TLM_SELECTCELL: {
        // Without TVS_EX_CELLSELECT the requested column is ignored and column 0 is used.
        const int column = (m_exStyle & TVS_EX_CELLSELECT) ? static_cast<int>(wParam) : 0;
        return SelectCell(static_cast<unsigned>(lParam), column, 0x8000) ? 1 : 0;
    }
    case TLM_INSERTCOLUMN: return InsertColumn(static_cast<int>(wParam), reinterpret_cast<const LVCOLUMNA*>(lParam));
    case TLM_DELETECOLUMN: return DeleteColumn(static_cast<int>(wParam));

    case WM_PAINT: {
        // A caller that passes a DC gets the whole client area drawn into it. BeginPaint is
        // skipped, so the window's own update region stays as it was.
        if (wParam) {
            RECT all{0, 0, m_clientW, m_clientH};
            Paint(reinterpret_cast<HDC>(wParam), all);
            return 0;
        }
        PAINTSTRUCT ps{};
        HDC dc = BeginPaint(m_hwnd, &ps);
        if (dc)
            Paint(dc, ps.rcPaint);
        EndPaint(m_hwnd, &ps);
        return 0;
    }
    // Reports the background as erased, so nothing is filled before WM_PAINT and the control does
    // not flicker.
    case WM_ERASEBKGND: return 1;
    case WM_SIZE: {
        m_clientW = LOWORD(lParam);
        m_clientH = HIWORD(lParam);
        // The page size and column layout follow the new client size first; the first visible row
        // is then clamped to them, and the scroll bars are set from the result.
        UpdatePageSize();
        if (m_header) {
            PlaceHeader();
            ShareAutoWidths();
        } else {
            UpdateColumnEdges();
        }
        ClampFirstVisible();
        UpdateScrollBars();
        RedrawAll();
        return 0;
    }
    case WM_STYLECHANGED: {
        if (static_cast<int>(wParam) == GWL_STYLE) {
            // Comparing old and new bits limits the work to what changed: a flip of TVS_CHECKBOXES
            // alone rebuilds the check boxes and item height but leaves the tip window alone.
            const DWORD old = m_style;
            m_style = static_cast<DWORD>(GetWindowLongW(m_hwnd, GWL_STYLE));
            if ((old ^ m_style) & TVS_CHECKBOXES)
                UpdateOwnCheckBoxes();
            if ((old ^ m_style) & (TVS_CHECKBOXES | TVS_NONEVENHEIGHT))
                ComputeItemHeight();
            if ((old ^ m_style) & TVS_NOTOOLTIPS) {
                if (m_style & TVS_NOTOOLTIPS) {
                    if (m_tip)
                        DestroyWindow(m_tip);
                    m_tip = nullptr;
                } else if (!m_tip) {
                    CreateTipWindow();
                }
            }
            UpdateScrollBars();
            RedrawAll();
        }
        return 0;
    }
    case WM_SETFOCUS:
    case WM_KILLFOCUS: {
        m_focus = message == WM_SETFOCUS;
        // With several items selected, more than the caret's row can change its look, so
        // everything is redrawn. Otherwise the caret's row is enough.
        if (m_selectedCount > 1)
            RedrawAll();
        else if (m_caret)
            RedrawRow(m_caret);
        NMHDR nm{};
        NotifyParent(nm, m_focus ? NM_SETFOCUS : NM_KILLFOCUS);
        return 0;
    }
    case WM_ENABLE:
        m_enabled = wParam != 0;
        if (!m_enabled)
            HideLabelTip();
        RedrawAll();
        return 0;
    case WM_SETFONT:
        // The font stays the caller's: the control stores the handle and does not delete it. Its
        // metrics must be taken before the item height is computed.
        m_font = reinterpret_cast<HFONT>(wParam);
        TakeFontMetrics();
        ComputeItemHeight();
        if (m_header)
            SendMessageW(m_header, WM_SETFONT, wParam, 0);
        RedrawAll();
        return 0;
    case WM_GETFONT: return reinterpret_cast<LRESULT>(m_font);
    case WM_SYSCOLORCHANGE:
        // Windows sends this message only to top-level windows, so each parent has to pass it on
        // to its children.
        if (m_header)
            SendMessageW(m_header, WM_SYSCOLORCHANGE, 0, 0);
        ComputeDefaultColours();
        RedrawAll();
        return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK:
        OnButtonDown(message, wParam, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        return 0;
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
        // Only the button that started the pending drag ends it: with 2 stored for the right
        // button, releasing the left one leaves the drag pending.
        if (m_dragButton == (message == WM_LBUTTONUP ? 1 : 2))
            m_dragButton = 0, m_dragItem = 0;
        return 0;
    case WM_MOUSEMOVE:
        OnMouseMove(wParam, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        return 0;
    case WM_KEYDOWN:
        OnKeyDown(wParam, lParam);
        return 0;
    case WM_VSCROLL:
    case WM_HSCROLL:
        OnScroll(message == WM_VSCROLL, LOWORD(wParam), static_cast<short>(HIWORD(wParam)));
        return 0;
    case WM_TIMER:
        if (wParam == TREELIST_TIP_TIMER) {
            POINT pt{};
            // Asks for the cursor's position now, because a pointer that has left the window sends
            // it no more WM_MOUSEMOVE.
            GetCursorPos(&pt);
            ScreenToClient(m_hwnd, &pt);
            UpdateLabelTip(pt);
            return 0;
        }
        break;
    case WM_COMMAND:
        // Handled only while an item is being edited. Confirming and losing the focus both pass
        // true first and only cancelling passes false; the second argument marks the loss of
        // focus. Both kill-focus codes are tested because edit and combo boxes use different ones.
        if (LOWORD(wParam) == 3 && m_editItem) {
            const UINT code = HIWORD(wParam);
            if (code == TLN_EDITCONFIRM)
                EndEdit(true, false);
            else if (code == TLN_EDITCANCEL)
                EndEdit(false, false);
            else if (code == EN_KILLFOCUS || code == CBN_KILLFOCUS)
                EndEdit(true, true);
            return 0;
        }
        break;
    case WM_NOTIFY: {
        auto* nm = reinterpret_cast<NMHEADERA*>(lParam);
        // Only the header's notifications are handled here; those of other children, such as the
        // tip window, get default handling.
        if (nm && m_header && nm->hdr.hwndFrom == m_header)
            return OnHeaderNotify(nm);
        break;
    }
    default:
        break;
    }
    return DefWindowProcW(m_hwnd, message, wParam, lParam);
}
