// The tree-list control's input: mouse buttons, movement, keys, wheel and scroll bars, the
// in-place editor (an edit field or a combo box over the label) and the label tip.
#include <QApplication>

#include "app/panes/treelist/treelistwnd.h"

#include "app/panes/treelist/treelistshared.h"
#include "mfcui/winstdctrls.h"
#include "mfcui/zorvcontrolwnd.h"
#include "win/unicodeconv.h"
#include "winhost/zorvpopuphost.h"

#include <algorithm>
#include <cstring>

namespace {

// Child id of the editor. EditorProc puts the same id in its commands, so the control can tell
// them from other WM_COMMAND messages.
constexpr UINT_PTR kEditorId = 3;
constexpr UINT_PTR kTipId = 2;

bool KeyDown(int key)
{
    // The high bit of the key state, which makes the value negative, means the key is down.
    return GetKeyState(key) < 0;
}

// The editor's procedure: Enter and Escape become commands to the control.
LRESULT EditorProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Subclass stored the window's former procedure here; all messages not handled below go on to
    // it.
    auto previous = reinterpret_cast<WNDPROC>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    switch (message) {
    case WM_KEYDOWN:
        if (wParam == VK_RETURN || wParam == VK_ESCAPE) {
            SendMessageW(GetParent(hwnd), WM_COMMAND,
                MAKEWPARAM(kEditorId, wParam == VK_RETURN ? TLN_EDITCONFIRM : TLN_EDITCANCEL),
                reinterpret_cast<LPARAM>(hwnd));
            return 0;
        }
        break;
    case WM_COMMAND:
        // In a combo box the keys reach its inner edit field, whose parent is the combo box and
        // not the control. The command therefore arrives here first and is passed up one more
        // level.
        if (HIWORD(wParam) == TLN_EDITCONFIRM || HIWORD(wParam) == TLN_EDITCANCEL)
            return SendMessageW(GetParent(hwnd), WM_COMMAND, wParam, lParam);
        break;
    case WM_GETDLGCODE:
        // Asks for all keys, so that a dialog's own keyboard handling does not take Enter and
        // Escape before WM_KEYDOWN arrives.
        return DLGC_WANTALLKEYS;
    default:
        break;
    }
    return previous ? CallWindowProcW(previous, hwnd, message, wParam, lParam) : DefWindowProcW(hwnd, message, wParam, lParam);
}

// Puts EditorProc in front of the window and all its descendants, such as the edit field inside a
// combo box. Call it once per window: a second call would store EditorProc as its own predecessor
// and every forwarded message would recurse without end. EditLabel calls it right after creating
// the editor.
void Subclass(HWND hwnd)
{
    const LONG_PTR previous = SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&EditorProc));
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, previous);
    for (HWND child = GetWindow(hwnd, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        Subclass(child);
}

} // namespace

// ---- scrolling ----------------------------------------------------------------------------------

void CTreeListWnd::ScrollRowsTo(int firstRow)
{
    // Highest permitted first row. With 100 rows and 10 full rows it is 91, so rows 91 to 99 are
    // shown and one line stays free below the last; a list that is shorter than the window stays
    // at 0.
    const int most = std::max(0, static_cast<int>(m_rows.size()) - m_fullRows + 1);
    firstRow = std::clamp(firstRow, 0, most);
    if (firstRow == m_firstVisible)
        return;
    m_firstVisible = firstRow;
    // The tip lies over a label at a fixed screen position and would cover the wrong row after the
    // scroll.
    if (m_tipItem)
        HideLabelTip();
    UpdateScrollBars();
    RedrawAll();
}

void CTreeListWnd::ScrollXTo(int offset)
{
    // The last entry of m_edges is the right edge of the last column. A total of 900 in a client
    // width of 600 lets the offset run from 0 to 300.
    const int total = m_columnCount ? m_edges[static_cast<std::size_t>(m_columnCount)] : m_totalWidth;
    const int most = std::max(0, total - m_clientW);
    offset = std::clamp(offset, 0, most);
    if (offset == m_xOffset)
        return;
    m_xOffset = offset;
    // The header is a separate window and has to be moved along with the columns.
    PlaceHeader();
    UpdateScrollBars();
    RedrawAll();
}

void CTreeListWnd::OnScroll(bool vertical, int code, int thumb)
{
    // A page is one row less than fits, so one row of the old view stays visible: 10 full rows
    // scroll by 9. The minimum of 1 keeps paging alive in a very low window.
    const int page = std::max(1, m_fullRows - 1);
    if (vertical) {
        switch (code) {
        case SB_LINEUP: ScrollRowsTo(m_firstVisible - 1); break;
        case SB_LINEDOWN: ScrollRowsTo(m_firstVisible + 1); break;
        case SB_PAGEUP: ScrollRowsTo(m_firstVisible - page); break;
        case SB_PAGEDOWN: ScrollRowsTo(m_firstVisible + page); break;
        case SB_THUMBPOSITION:
        case SB_THUMBTRACK: ScrollRowsTo(thumb); break;
        default: break;
        }
        return;
    }
    switch (code) {
    case SB_LINELEFT: ScrollXTo(m_xOffset - 16); break;
    case SB_LINERIGHT: ScrollXTo(m_xOffset + 16); break;
    case SB_PAGELEFT: ScrollXTo(m_xOffset - m_clientW); break;
    case SB_PAGERIGHT: ScrollXTo(m_xOffset + m_clientW); break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: ScrollXTo(thumb); break;
    default: break;
    }
}

void CTreeListWnd::OnMouseWheel(int delta, WPARAM keys)
{
    if (keys & (MK_LBUTTON | MK_RBUTTON | MK_MBUTTON | MK_SHIFT | MK_CONTROL))
        return;
    // One wheel notch is 120, which moves two rows; a positive delta scrolls towards the top.
    // ScrollRowsTo limits the result, so no range check is needed here.
    ScrollRowsTo(m_firstVisible - delta / 60);
}

// ---- mouse --------------------------------------------------------------------------------------

void CTreeListWnd::OnButtonDown(UINT message, WPARAM keys, POINT pt)
{
    if (!m_enabled)
        return;
    if (!m_focus) {
        // SetFocus sends messages before it returns, so the lock is given up completely and then
        // taken again to the same depth. The control may have been destroyed in between, which is
        // why m_destroyed is tested before any other member is used.
        const int depth = m_lock.ReleaseAll();
        SetFocus(m_hwnd);
        m_lock.Reacquire(depth);
        if (m_destroyed)
            return;
    }
    UINT flags = 0;
    int column = 0;
    unsigned h = HitTest(pt, flags, column);
    const bool left = message == WM_LBUTTONDOWN || message == WM_LBUTTONDBLCLK;
    const bool dbl = message == WM_LBUTTONDBLCLK || message == WM_RBUTTONDBLCLK;
    const bool full = (m_style & TVS_FULLROWSELECT) != 0;
    const bool onItem = (flags & (TVHT_ONITEMICON | TVHT_ONITEMLABEL | TVHT_ONITEMSTATEICON)) ||
        (full && (flags & TVHT_ONITEMRIGHT));
    const bool onCell = (flags & (TVHT_ONSUBICON | TVHT_ONSUBLABEL)) || (full && (flags & TVHT_ONSUBITEM));
    // Without cell selection a click in any column counts as one on column 0.
    const int hitColumn = (m_exStyle & TVS_EX_CELLSELECT) ? column : 0;
    if (left && (flags & TVHT_ONITEMBUTTON)) {
        Item* item = ItemOf(h);
        // A partly expanded item is not collapsed by its button: the first click only drops the
        // partial mark, the next one toggles.
        if (item && (item->state & TVIS_EXPANDED) && (item->state & TVIS_EXPANDPARTIAL)) {
            item->state &= ~static_cast<UINT>(TVIS_EXPANDPARTIAL);
            RedrawRow(h);
        } else {
            Expand(h, TVE_TOGGLE);
        }
    } else if (left && (flags & TVHT_ONITEMSTATEICON) && (m_style & TVS_CHECKBOXES)) {
        if (Item* item = ItemOf(h)) {
            // The state image index is in bits 12 to 15. Index 1 (unchecked) becomes 2 and 2
            // becomes 1; an item with no state image yet, index 0, becomes 1.
            const UINT image = (item->state >> 12) & 0xF;
            TVITEMA in{};
            in.mask = TVIF_STATE;
            in.hItem = T(h);
            in.stateMask = TVIS_STATEIMAGEMASK;
            in.state = INDEXTOSTATEIMAGEMASK((image & 1) ? 2 : 1);
            SetItem(&in);
        }
    } else if (h && (onItem || onCell)) {
        // This only arms a drag; OnMouseMove sends the begin-drag notification if the button is
        // still held. A double click does not arm one.
        if (!dbl && !(m_style & TVS_DISABLEDRAGDROP)) {
            m_dragButton = left ? 1 : 2;
            m_dragItem = h;
            m_dragColumn = onItem ? 0 : hitColumn;
        }
        const bool control = KeyDown(VK_CONTROL);
        Item* item = ItemOf(h);
        // Ctrl and a left click on a selected item takes it out of the selection. The caret is
        // cleared if it was there, and the position is kept in m_hot, from which OnKeyDown
        // continues when no caret row is available.
        if (control && left && (m_exStyle & TVS_EX_MULTISELECT) && item && (item->state & TVIS_SELECTED)) {
            if (m_caret == h) {
                m_caret = 0;
                m_caretColumn = 0;
            }
            ToggleSelection(h, hitColumn);
            m_hot = h;
            m_hotColumn = hitColumn;
            RedrawRow(h);
        } else {
            m_hot = 0;
            SelectCell(h, onItem ? 0 : hitColumn, control ? 0x1 : 0x8001);
            // The item is looked up again after each step, because the selection change may have
            // led to its removal.
            if (ItemOf(h)) {
                EnsureVisible(h, m_caretColumn, false);
                if (dbl && ItemOf(h) && HasChildren(*ItemOf(h)))
                    Expand(h, TVE_TOGGLE);
            }
        }
    }
    if (m_destroyed)
        return;
    const UINT code = message == WM_LBUTTONDOWN ? NM_CLICK : message == WM_LBUTTONDBLCLK ? NM_DBLCLK
        : message == WM_RBUTTONDOWN                                                     ? NM_RCLICK
                                                                                        : NM_RDBLCLK;
    // Buttons and indents count as a hit for the click notification although they select nothing.
    // Elsewhere the parent gets item 0 and column 0, but still the click and its point.
    const bool hit = h && ItemOf(h) && (onItem || onCell || (flags & (TVHT_ONITEMBUTTON | TVHT_ONITEMINDENT)));
    NotifyItem(code, 0x401c, hit ? h : 0, hit ? column : 0, 0, 0, 0, pt);
    (void)keys;
}

void CTreeListWnd::OnMouseMove(WPARAM keys, POINT pt)
{
    if (!(m_style & TVS_NOTOOLTIPS)) {
        if (!m_enabled)
            return;
        // Runs on every move; UpdateLabelTip itself returns early while the mouse stays on the
        // same cell.
        UpdateLabelTip(pt);
    }
    if (m_style & TVS_TRACKSELECT) {
        if (!m_enabled)
            return;
        UINT flags = 0;
        int column = 0;
        const unsigned h = HitTest(pt, flags, column);
        // Only icons, labels and cell contents move the tracked cell. Over other areas the last
        // one stays marked.
        if (flags & (TVHT_ONITEMICON | TVHT_ONITEMLABEL | TVHT_ONITEMSTATEICON))
            SetDropCell(h, 0);
        else if (flags & (TVHT_ONSUBICON | TVHT_ONSUBLABEL))
            SetDropCell(h, column);
    }
    if (m_dragButton && ItemOf(m_dragItem)) {
        const bool held = m_dragButton == 1 ? (keys & MK_LBUTTON) != 0 : (keys & MK_RBUTTON) != 0;
        // The button came up without a drag, so the armed drag is dropped without a notification.
        if (!held) {
            m_dragButton = 0;
            return;
        }
        const unsigned h = m_dragItem;
        const int column = m_dragColumn;
        const UINT code = m_dragButton == 1 ? TVN_BEGINDRAG : TVN_BEGINRDRAG;
        // Cleared before the parent is told, since a parent that runs its own message loop for the
        // drag can bring further moves here, and these must not start a second drag.
        m_dragButton = 0;
        m_dragItem = 0;
        const UINT action = (ItemOf(h)->state & TVIS_EXPANDED) ? 1 : 2;
        NotifyItem(code, 0x401c, h, column, action, 0, 0, pt);
    }
}

// ---- keyboard -----------------------------------------------------------------------------------

void CTreeListWnd::OnKeyDown(WPARAM key, LPARAM keyFlags)
{
    if (!m_enabled)
        return;
    if (!m_focus) {
        const int depth = m_lock.ReleaseAll();
        SetFocus(m_hwnd);
        m_lock.Reacquire(depth);
        if (m_destroyed)
            return;
    }
    if (key == VK_RETURN) {
        NMHDR nm{};
        // Enter is reported as NM_RETURN alone; the TVN_KEYDOWN at the end is not sent for it.
        NotifyParent(nm, NM_RETURN);
        return;
    }
    const int rows = static_cast<int>(m_rows.size());
    const int page = std::max(1, m_fullRows - 1);
    // With Ctrl the movement keys scroll the view and leave caret and selection alone.
    if (KeyDown(VK_CONTROL)) {
        switch (key) {
        case VK_HOME: ScrollRowsTo(0); break;
        // With 100 rows and 10 full rows this goes to row 90, which puts the last row on the last
        // full line.
        case VK_END: ScrollRowsTo(rows - m_fullRows); break;
        case VK_UP: ScrollRowsTo(m_firstVisible - 1); break;
        case VK_DOWN: ScrollRowsTo(m_firstVisible + 1); break;
        case VK_PRIOR: ScrollRowsTo(m_firstVisible - page); break;
        case VK_NEXT: ScrollRowsTo(m_firstVisible + page); break;
        case VK_LEFT: ScrollXTo(m_xOffset - 16); break;
        case VK_RIGHT: ScrollXTo(m_xOffset + 16); break;
        case VK_SPACE:
            if (Item* caret = ItemOf(m_caret); caret && HasChildren(*caret))
                Expand(m_caret, TVE_TOGGLE);
            break;
        default: break;
        }
    } else if (rows > 0) {
        bool forceSelect = false;
        int row = 0;
        int column = m_caretColumn;
        // Item::row counts from 1, with 0 for an item that has no row at present, while m_rows is
        // indexed from 0. The starting row is the caret's, if it has one.
        if (Item* caret = ItemOf(m_caret); caret && caret->row) {
            row = static_cast<int>(caret->row) - 1;
        } else if (ItemOf(m_hot)) {
            unsigned k = m_hot;
            // The remembered item may have no row of its own, so the search climbs to the nearest
            // ancestor that has one.
            while (ItemOf(k) && !ItemOf(k)->row)
                k = ItemOf(k)->parent;
            row = ItemOf(k) ? static_cast<int>(ItemOf(k)->row) - 1 : 0;
            column = m_hotColumn;
            m_hot = 0;
            // Without a caret row there is no old position to compare with, so a movement key
            // selects its target even if the row does not change.
            forceSelect = true;
        } else {
            column = 0;
            forceSelect = true;
        }
        const int oldRow = row, oldColumn = column;
        const bool cells = (m_exStyle & TVS_EX_CELLSELECT) && m_columnCount > 1;
        const unsigned current = m_rows[static_cast<std::size_t>(row)];
        Item* item = ItemOf(current);
        switch (key) {
        case VK_BACK:
            if (item && ItemOf(item->parent))
                row = static_cast<int>(ItemOf(item->parent)->row) - 1;
            break;
        case VK_SPACE:
            // Space changes the check box only from column 0, with the same index switch as a
            // click on the box.
            if ((m_style & TVS_CHECKBOXES) && column == 0 && item) {
                const UINT image = (item->state >> 12) & 0xF;
                TVITEMA in{};
                in.mask = TVIF_STATE;
                in.hItem = T(current);
                in.stateMask = TVIS_STATEIMAGEMASK;
                in.state = INDEXTOSTATEIMAGEMASK((image & 1) ? 2 : 1);
                SetItem(&in);
            }
            break;
        case VK_PRIOR: row -= page; break;
        case VK_NEXT: row += page; break;
        case VK_END: row = rows - 1; break;
        case VK_HOME: row = 0; break;
        case VK_UP: --row; break;
        case VK_DOWN: ++row; break;
        case VK_LEFT:
            // With cell selection and several columns the key moves between cells. Otherwise the
            // first press collapses an open item and the next one goes to its parent; VK_RIGHT
            // mirrors this with expanding and the first child.
            if (cells)
                --column;
            else if (item && (item->state & TVIS_EXPANDED) && HasChildren(*item))
                Expand(current, TVE_COLLAPSE);
            else if (item && ItemOf(item->parent))
                row = static_cast<int>(ItemOf(item->parent)->row) - 1;
            break;
        case VK_RIGHT:
            if (cells)
                ++column;
            else if (item && !(item->state & TVIS_EXPANDED) && HasChildren(*item))
                Expand(current, TVE_EXPAND);
            else if (item && (item->state & TVIS_EXPANDED) && ItemOf(item->firstChild))
                row = static_cast<int>(ItemOf(item->firstChild)->row) - 1;
            break;
        default: break;
        }
        // Expand may have changed the number of rows since `rows` was read, so the limits use the
        // new count.
        const int rowsNow = static_cast<int>(m_rows.size());
        column = (m_exStyle & TVS_EX_CELLSELECT) ? std::clamp(column, 0, std::max(0, m_columnCount - 1)) : 0;
        // The cases above may step outside the list: Page Up from row 3 with a page of 9 gives -6,
        // which becomes 0 here.
        row = std::clamp(row, 0, std::max(0, rowsNow - 1));
        // Other keys must not select anything, even when forceSelect is set.
        const bool moves = key == VK_PRIOR || key == VK_NEXT || key == VK_END || key == VK_HOME || key == VK_UP ||
            key == VK_DOWN || key == VK_LEFT || key == VK_RIGHT || key == VK_BACK;
        if (rowsNow > 0 && moves && (row != oldRow || column != oldColumn || forceSelect)) {
            const unsigned target = m_rows[static_cast<std::size_t>(row)];
            const bool shift = KeyDown(VK_SHIFT);
            const bool multi = (m_exStyle & TVS_EX_MULTISELECT) != 0;
            SelectCell(target, column, shift && multi ? 0x2 : 0x8002);
            if (shift && multi && ItemOf(target)) {
                // An anchor that is gone or has no row counts as -1, which matches no row in the
                // loop below.
                const int anchorRow = ItemOf(m_anchor) && ItemOf(m_anchor)->row ? static_cast<int>(ItemOf(m_anchor)->row) - 1 : -1;
                // The range starts out empty and is filled with the rows whose selection must flip
                // between the old and the new position; SelectCell has dealt with the target. With
                // the anchor at 5, going from 5 to 8 flips 6 and 7. Back from 8 to 6 flips 7 and 8
                // off again. From 8 to 3, across the anchor, flips 8, 7, 6 and 4.
                int from = 0, to = -1;
                if (row < oldRow) {
                    if (oldRow >= anchorRow)
                        from = row + 1, to = oldRow;
                    else
                        from = row + 1, to = oldRow - 1;
                } else if (row > oldRow) {
                    if (oldRow <= anchorRow)
                        from = oldRow, to = row - 1;
                    else
                        from = oldRow + 1, to = row - 1;
                }
                for (int r = to; r >= from; --r) {
                    // The anchor keeps its selection whatever the direction. The bounds are tested
                    // on every turn because m_rows may change while selections are toggled.
                    if (r < 0 || r >= static_cast<int>(m_rows.size()) || r == anchorRow)
                        continue;
                    ToggleSelection(m_rows[static_cast<std::size_t>(r)], 0);
                }
            }
            if (ItemOf(target))
                EnsureVisible(target, column, false);
        }
    }
    if (m_destroyed)
        return;
    NMTVKEYDOWN nm{};
    nm.wVKey = static_cast<WORD>(key);
    nm.flags = static_cast<UINT>(keyFlags);
    // Sent after the key has been carried out, so the parent sees the new caret and selection. It
    // also goes out for keys with no effect here and for an empty list.
    NotifyParent(nm.hdr, TVN_KEYDOWN);
}

// ---- in-place editing ---------------------------------------------------------------------------

LRESULT CTreeListWnd::EditLabel(unsigned h, WPARAM mode)
{
    // A mode of 0x20000003 asks for a combo box over column 3, 0x80000002 for an edit field that
    // fills column 2. Kind 3 has no editor and is refused below.
    const int column = static_cast<int>(mode & 0x1FFFFFFF);
    const int kind = static_cast<int>((mode >> 29) & 0x3);
    const bool fill = (mode & TVEDIT_FULL) != 0;
    if (!(m_style & TVS_EDITLABELS) || column >= m_columnCount || !ItemOf(h) || kind > 2)
        return 0;
    if (h != m_caret || column != m_caretColumn)
        SelectCell(h, column, 0x8000);
    // Selecting and scrolling may end with the item gone, so it is checked after each of them.
    if (!ItemOf(h))
        return 0;
    EnsureVisible(h, column, false);
    if (!ItemOf(h))
        return 0;
    // The editor window is kept hidden between edits and used again; only another kind calls for a
    // new one.
    if (m_editor && m_editKind != kind) {
        DestroyWindow(m_editor);
        m_editor = nullptr;
    }
    if (!m_editor) {
        // Creating a window sends messages, so the lock is released here as it is around SetFocus.
        const int depth = m_lock.ReleaseAll();
        ZorvRegisterStandardControls();
        HWND editor = kind == 0
            ? CreateWindowExW(0, WC_EDITW, L"", 0x40800080, 0, 0, 10, 10, m_hwnd,
                  reinterpret_cast<HMENU>(kEditorId), nullptr, nullptr)
            : CreateWindowExW(0, WC_COMBOBOXW, L"", kind == 1 ? 0x40800082 : 0x40800083, 0, 0, 10, 10, m_hwnd,
                  reinterpret_cast<HMENU>(kEditorId), nullptr, nullptr);
        m_lock.Reacquire(depth);
        if (!editor || m_destroyed)
            return 0;
        Subclass(editor);
        SetWindowLongPtrW(editor, GWLP_ID, static_cast<LONG_PTR>(kEditorId));
        m_editor = editor;
        m_editKind = kind;
    }
    // Entries from an earlier edit go now, before TVN_BEGINLABELEDIT, so that entries the parent
    // adds while handling that notification stay.
    if (kind != 0)
        SendMessageW(m_editor, CB_RESETCONTENT, 0, 0);
    std::string text;
    Item* item = ItemOf(h);
    Cell* cell = column > 0 ? CellOf(h, column, false) : nullptr;
    // Remembers whether the text comes from the parent; EndEdit then returns the new text to the
    // parent instead of storing it.
    m_editFromCallback = column == 0 ? item->textCallback : (cell && cell->textCallback);
    if (m_editFromCallback)
        FetchText(h, column, text);
    else
        text = column == 0 ? item->text : (cell ? cell->text : std::string());
    if (!ItemOf(h))
        return 0;
    RECT rect{};
    ItemRect(h, column, true, m_columnCount > 0, rect);
    const int textW = TextWidth(text, false);
    // Without the fill bit the editor is a little wider than the text: 60 pixels and 8 bytes give
    // 60 + 10 + 8 = 78. The next line keeps short or empty text at 32 or more.
    int width = fill ? (ColumnRight(column) - 2 - rect.left) : textW + 10 + static_cast<int>(text.size());
    width = std::max(32, width);
    int x = rect.left;
    if (!fill && column > 0) {
        // Alignment 1 centres the editor in the space from the label to the column's right edge, 2
        // sets it against that edge. Column 0 and filling editors start at the label.
        const int align = m_align[static_cast<std::size_t>(column)];
        if (align == 1)
            x = rect.left + (ColumnRight(column) - rect.left - width) / 2;
        else if (align == 2)
            x = ColumnRight(column) - width;
    }
    // For a combo box the window height includes the list that drops down, hence the much larger
    // value.
    const int height = kind == 0 ? m_textHeight + 4 : 160;
    const int y = rect.top + (m_itemHeight - (m_textHeight + 4)) / 2 - (kind == 0 ? 0 : 1);
    // A non-zero answer refuses the edit. The editor is only hidden, so it can serve the next one,
    // and m_editItem is not set before this point.
    if (NotifyItem(TVN_BEGINLABELEDIT, 0x801d, h, column, 0, 0, 0, POINT{0, 0}, text.c_str()) != 0 || !ItemOf(h)) {
        ShowWindow(m_editor, SW_HIDE);
        return 0;
    }
    m_editItem = h;
    m_editColumn = column;
    SetWindowTextW(m_editor, unicode::Utf8ToWide(text).c_str());
    SendMessageW(m_editor, WM_SETFONT, reinterpret_cast<WPARAM>(m_font ? m_font : CTreeListShared::DefaultFont()), 0);
    SendMessageW(m_editor, EM_SETSEL, 0, -1);
    MoveWindow(m_editor, x + 2, y, width, height, TRUE);
    ShowWindow(m_editor, SW_SHOW);
    // The focus moves last, when the editor already has its text, place and size.
    const int depth = m_lock.ReleaseAll();
    SetFocus(m_editor);
    m_lock.Reacquire(depth);
    return reinterpret_cast<LRESULT>(m_editor);
}

// Closes the editor and reports the outcome. With `keep` the text is offered to the parent and
// then stored or sent back; without it the parent gets a null text. `lostFocus` says the focus has
// already gone elsewhere, so it is not pulled back to the control.
void CTreeListWnd::EndEdit(bool keep, bool lostFocus)
{
    const unsigned h = m_editItem;
    const int column = m_editColumn;
    // Cleared first: hiding the editor or moving the focus can lead here again, and that nested
    // call then finds no item and returns before sending a second notification.
    m_editItem = 0;
    m_editColumn = 0;
    if (!ItemOf(h) || !m_editor)
        return;
    std::string text;
    if (keep) {
        // Room for 260 characters and the terminator; longer input is cut.
        wchar_t buffer[261] = {};
        GetWindowTextW(m_editor, buffer, 261);
        text = unicode::WideToUtf8(buffer);
    }
    ShowWindow(m_editor, SW_HIDE);
    if (m_editKind != 0 && !lostFocus && !m_destroyed) {
        const int depth = m_lock.ReleaseAll();
        SetFocus(m_hwnd);
        m_lock.Reacquire(depth);
    }
    const LRESULT answer = NotifyItem(TVN_ENDLABELEDIT, 0x801d, h, column, 0, 0, 0, POINT{0, 0}, keep ? text.c_str() : nullptr);
    // A non-zero answer, a cancelled edit or an item removed by the parent leaves the stored text
    // alone.
    if (answer != 0 || !keep || !ItemOf(h))
        return;
    // Text that comes from a callback is not the item's own, so the parent is asked to keep the
    // new one.
    if (m_editFromCallback) {
        NMTVDISPINFOA nm{};
        FillItem(nm.item, 0x801d, h, column);
        nm.item.pszText = text.data();
        nm.item.cchTextMax = static_cast<int>(text.size()) + 1;
        NotifyParent(nm.hdr, TVN_SETDISPINFO);
        return;
    }
    TVITEMA in{};
    in.mask = TVIF_TEXT | TVIF_SUBITEM;
    in.hItem = T(h);
    in.pszText = text.data();
    // TVIF_SUBITEM makes cChildren the column number here, not a child count.
    in.cChildren = column;
    SetItem(&in);
}

// ---- label tip ----------------------------------------------------------------------------------

namespace {

struct TipData {
    HFONT font = nullptr;
    HWND previousFocus = nullptr;
};

// Window procedure of the tip. The tip holds no data of its own: its text is the window text and
// its font handle lies in the window's user data, both set by UpdateLabelTip.
LRESULT TipProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_PAINT: {
        PAINTSTRUCT ps{};
        HDC dc = BeginPaint(hwnd, &ps);
        RECT r{};
        GetClientRect(hwnd, &r);
        HBRUSH brush = CreateSolidBrush(GetSysColor(COLOR_INFOBK));
        FillRect(dc, &r, brush);
        DeleteObject(brush);
        wchar_t text[261] = {};
        GetWindowTextW(hwnd, text, 261);
        HFONT font = reinterpret_cast<HFONT>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
        HGDIOBJ old = SelectObject(dc, font ? static_cast<HGDIOBJ>(font) : GetStockObject(DEFAULT_GUI_FONT));
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, GetSysColor(COLOR_INFOTEXT));
        r.left += 2;
        DrawTextW(dc, text, -1, &r, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
        SelectObject(dc, old);
        EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_SETFOCUS:
        // The tip never keeps the focus; it hands it straight back to the window that had it.
        if (wParam)
            SetFocus(reinterpret_cast<HWND>(wParam));
        return 0;
    case WM_SETFONT:
        // Only the handle is stored. The font stays the sender's and has to outlive its use in
        // WM_PAINT.
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, static_cast<LONG_PTR>(wParam));
        return 0;
    default:
        return DefWindowProcW(hwnd, message, wParam, lParam);
    }
}

} // namespace

void CTreeListWnd::CreateTipWindow()
{
    WNDCLASSW wc{};
    // The class is registered only once for all controls; later ones find it already there.
    if (!GetClassInfoW(nullptr, L"TreeListTip", &wc)) {
        wc.lpfnWndProc = TipProc;
        wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        wc.lpszClassName = L"TreeListTip";
        RegisterClassW(&wc);
    }
    // Created hidden with a size of 1 by 1; UpdateLabelTip gives it its text, place and size. If
    // creation fails, m_tip is null and no tips appear.
    m_tip = CreateWindowExW(WS_EX_TOOLWINDOW, L"TreeListTip", L"", 0x84800000, 0, 0, 1, 1, m_hwnd,
        reinterpret_cast<HMENU>(kTipId), nullptr, nullptr);
    // On the screen the tip is a window of its own (it goes with the tip window).
    if (m_tip && qobject_cast<QApplication*>(QCoreApplication::instance()))
        new CZorvPopupHost(m_tip);
}

void CTreeListWnd::HideLabelTip()
{
    if (m_tip && IsWindowVisible(m_tip)) {
        RECT r{};
        // The area is in screen coordinates and is converted to the control's own, so that the
        // part the tip had covered is repainted.
        GetWindowRect(m_tip, &r);
        ShowWindow(m_tip, SW_HIDE);
        POINT tl{r.left, r.top}, br{r.right, r.bottom};
        ScreenToClient(m_hwnd, &tl);
        ScreenToClient(m_hwnd, &br);
        RECT local{tl.x, tl.y, br.x, br.y};
        InvalidateRect(m_hwnd, &local, FALSE);
    }
    // Runs even when no tip is visible, so the remembered cell and the timer are cleared in any
    // case.
    m_tipItem = 0;
    m_tipColumn = 0;
    KillTimer(m_hwnd, TREELIST_TIP_TIMER);
}

// Shows the full text of the cell under the mouse when it does not fit. It finds the cell, returns
// if its tip is already up, measures the text and then places the tip window over the label.
void CTreeListWnd::UpdateLabelTip(POINT pt)
{
    UINT flags = 0;
    int column = 0;
    const unsigned h = HitTest(pt, flags, column);
    const bool onLabel = (flags & (TVHT_ONITEMICON | TVHT_ONITEMLABEL | TVHT_ONITEMSTATEICON)) != 0;
    const bool onCell = (flags & (TVHT_ONSUBICON | TVHT_ONSUBLABEL)) != 0;
    if (!h || (!onLabel && !onCell)) {
        if (m_tipItem)
            HideLabelTip();
        return;
    }
    if (onLabel)
        column = 0;
    // Returning here also leaves the timer alone, so small movements over one label do not prolong
    // its tip.
    if (h == m_tipItem && column == m_tipColumn)
        return;
    RECT rect{};
    if (!ItemRect(h, column, true, m_columnCount > 0, rect))
        return;
    // The visible width ends at the column or at the window edge, whichever comes first. With 100
    // pixels available, text of 95 counts as fitting and text of 96 gets a tip.
    const int available = std::min(ColumnRight(column), m_clientW) - rect.left;
    const int width = ItemTextWidth(h, column);
    if (width + 4 < available) {
        if (m_tipItem)
            HideLabelTip();
        return;
    }
    std::string scratch;
    const std::string text = TextOf(h, column, scratch);
    // Getting the text may involve the parent, so the item is checked again before its state is
    // read.
    if (!ItemOf(h) || !m_tip)
        return;
    Item* item = ItemOf(h);
    const bool bold = ((column == 0 ? item->state : (CellOf(h, column, false) ? CellOf(h, column, false)->state : 0)) &
                          TVIS_BOLD) != 0;
    SetWindowTextW(m_tip, unicode::Utf8ToWide(text).c_str());
    SendMessageW(m_tip, WM_SETFONT,
        reinterpret_cast<WPARAM>(bold ? (m_font ? m_font : CTreeListShared::BoldFont()) : (m_font ? m_font : CTreeListShared::DefaultFont())), 0);
    // Centres the tip on the row: with a row height of 20 and a text height of 13 it starts (20 -
    // 16) / 2 = 2 pixels below the top.
    POINT origin{rect.left - 3, rect.top + (m_itemHeight - m_textHeight - 3) / 2};
    ClientToScreen(m_hwnd, &origin);
    // Neither this call nor the ShowWindow below activates the tip, so the keyboard focus stays
    // where it is.
    SetWindowPos(m_tip, nullptr, origin.x, origin.y, width + 5, m_textHeight + 3, SWP_NOACTIVATE | SWP_NOZORDER);
    ShowWindow(m_tip, SW_SHOWNOACTIVATE);
    UpdateWindow(m_tip);
    m_tipItem = h;
    m_tipColumn = column;
    // Setting a timer with the same id replaces the running one, so the 1500 milliseconds start
    // afresh for each new cell.
    SetTimer(m_hwnd, TREELIST_TIP_TIMER, TREELIST_TIP_PERIOD, nullptr);
}
