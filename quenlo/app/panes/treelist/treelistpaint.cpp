// The tree-list control's geometry and painting: rows under the header, the tree column with its
// lines, buttons, images and texts, the cells of the other columns, the scroll bars and the header
// that follows the horizontal offset.
#include "app/panes/treelist/treelistwnd.h"

#include "app/panes/treelist/treelistshared.h"
#include "mfcui/cimagelist.h"
#include "mfcwnd/dc.h"

#include <algorithm>

namespace {

// PlaceHeader uses this as the header's height, so the rows start 17 pixels down once a header has
// been placed.
constexpr int kScrollBarWidth = 17;

// Saves the DC's state for a scope and restores it on exit, undoing selected fonts and pens,
// colours and clipping. Copying is disabled because a second destructor would restore the same
// saved level again.
struct SavedDc {
    HDC dc;
    int saved;
    explicit SavedDc(HDC d) : dc(d), saved(SaveDC(d)) {}
    ~SavedDc() { RestoreDC(dc, saved); }
    SavedDc(const SavedDc&) = delete;
    SavedDc& operator=(const SavedDc&) = delete;
};

// FillRect leaves out the right and bottom edges, so a rectangle from y to y + 1 paints a line one
// pixel high; the separators, button signs and underlines here rely on that.
void Fill(HDC dc, const RECT& r, COLORREF colour)
{
    HBRUSH brush = CreateSolidBrush(colour);
    FillRect(dc, &r, brush);
    DeleteObject(brush);
}

// A negative index draws nothing. Callers may pass one and still advance by the image width, which
// keeps the gap without a picture.
void DrawImage(HDC dc, HIMAGELIST list, int index, int x, int y, UINT overlay)
{
    CImageList* images = CImageList::FromHandle(list);
    if (!images || index < 0)
        return;
    (void)overlay;
    images->Draw(CDC::FromHandle(dc), index, POINT{x, y}, ILD_TRANSPARENT);
}

} // namespace

// Has to run again after the font changes: it takes the new line height and underline position and
// drops the cached text widths. A width of 0 means "not measured yet", and ItemTextWidth fills it
// in on the next request.
void CTreeListWnd::TakeFontMetrics()
{
    if (!m_measureDc)
        return;
    SelectObject(m_measureDc, m_font ? m_font : CTreeListShared::DefaultFont());
    TEXTMETRICW tm{};
    if (GetTextMetricsW(m_measureDc, &tm)) {
        m_textHeight = tm.tmHeight;
        // Distance from the top of the text to its underline: an ascent of 13 puts it 14 pixels
        // down, one below the baseline.
        m_underline = tm.tmAscent + 1;
        // The pitch bit of TEXTMETRIC is set for variable-pitch fonts.
        m_xAdjust = (tm.tmPitchAndFamily & TMPF_FIXED_PITCH) ? 0 : -1;
    }
    for (auto& item : m_items)
        if (item)
            item->textWidth = 0;
    for (auto& table : m_cells)
        for (auto& cell : table)
            if (cell)
                cell->textWidth = 0;
}

int CTreeListWnd::TextWidth(const std::string& text, bool bold)
{
    if (!m_measureDc || text.empty())
        return 0;
    // The font choice must stay the same as in PaintRow, or measured widths won't fit the drawn
    // text. A font set on the control serves for bold text too; the separate bold font is used
    // just when none is set.
    SelectObject(m_measureDc, bold ? (m_font ? m_font : CTreeListShared::BoldFont()) : (m_font ? m_font : CTreeListShared::DefaultFont()));
    SIZE size{};
    GetTextExtentPoint32A(m_measureDc, text.c_str(), static_cast<int>(text.size()), &size);
    return size.cx;
}

// Gives the text width of an item (column 0 or below) or of a cell, and 0 if either doesn't exist.
// Stored texts are measured once and cached in textWidth until something resets it to 0.
int CTreeListWnd::ItemTextWidth(unsigned h, int column)
{
    Item* item = ItemOf(h);
    if (!item)
        return 0;
    std::string scratch;
    if (column <= 0) {
        // A callback text can differ from one request to the next, so its width is measured each
        // time and not cached.
        if (item->textCallback)
            return TextWidth(TextOf(h, 0, scratch), (item->state & TVIS_BOLD) != 0);
        if (!item->textWidth)
            item->textWidth = TextWidth(item->text, (item->state & TVIS_BOLD) != 0);
        return item->textWidth;
    }
    Cell* cell = CellOf(h, column, false);
    if (!cell)
        return 0;
    if (cell->textCallback)
        return TextWidth(TextOf(h, column, scratch), (cell->state & TVIS_BOLD) != 0);
    if (!cell->textWidth)
        cell->textWidth = TextWidth(cell->text, (cell->state & TVIS_BOLD) != 0);
    return cell->textWidth;
}

// Client y of a zero-based row index. With a header of 17, first visible row 5 and row height 16,
// row 7 starts at 17 + 2 * 16 = 49. Rows scrolled off the top give values above the header's lower
// edge.
int CTreeListWnd::RowTop(unsigned rowIndex) const
{
    return m_headerH + (static_cast<int>(rowIndex) - m_firstVisible) * m_itemHeight;
}

// Client x of a column's left edge. m_edges holds unscrolled positions, so the horizontal offset
// is taken off here. With columns present, the index must be from 0 to m_columnCount - 1, as it
// isn't checked.
int CTreeListWnd::ColumnLeft(int column) const
{
    if (m_columnCount == 0)
        return -m_xOffset;
    return m_edges[static_cast<std::size_t>(column)] - m_xOffset;
}

// A column's right edge is the left edge of the next one, which is why m_edges needs one entry
// more than there are columns. Without columns the single area ends at the client's edge and
// doesn't scroll.
int CTreeListWnd::ColumnRight(int column) const
{
    if (m_columnCount == 0)
        return m_clientW;
    return m_edges[static_cast<std::size_t>(column + 1)] - m_xOffset;
}

// Where the text of column 0 starts, relative to the column's left edge.
int CTreeListWnd::TextStart(const Item& item, unsigned h) const
{
    (void)h;
    // Level 2 with an indent of 19, lines at the root, grid lines and 16-pixel state and normal
    // images gives 38 + 19 + 1 + 16 + 16 + 1 = 91. PaintRow and HitTest build the same offsets
    // step by step, so a change here must be made there too.
    int x = static_cast<int>(item.level) * m_indent + ((m_style & TVS_LINESATROOT) ? m_indent : 0);
    if (m_exStyle & TVS_EX_GRIDLINES)
        ++x;
    if (m_stateImages)
        x += m_stateW;
    if (m_normalImages && item.image >= 0) {
        x += m_normalW;
        if (m_exStyle & TVS_EX_GRIDLINES)
            ++x;
    }
    return x;
}

// Fills out with the client rectangle of an item, of one of its columns, or of the part from its
// text onwards. Answers false, with out zeroed, if the item is unknown, has no row or lies outside
// the visible page.
bool CTreeListWnd::ItemRect(unsigned h, int column, bool textOnly, bool oneColumn, RECT& out)
{
    out = RECT{0, 0, 0, 0};
    Item* item = ItemOf(h);
    if (!item || !item->row)
        return false;
    // item->row counts from 1 and 0 means the item has no row, so one is taken off to get the
    // index into m_rows.
    const int row = static_cast<int>(item->row) - 1;
    if (row < m_firstVisible || row >= m_firstVisible + m_pageRows)
        return false;
    out.top = RowTop(static_cast<unsigned>(row));
    out.bottom = out.top + m_itemHeight;
    if (oneColumn) {
        if (column < 0 || column >= std::max(1, m_columnCount))
            column = 0;
        out.left = ColumnLeft(column);
        out.right = ColumnRight(column);
    } else {
        column = 0;
        out.left = -m_xOffset;
        out.right = m_clientW;
    }
    // Just the left edge moves to the text; the right edge stays at the column's end. The minimum
    // keeps the rectangle from turning inside out when the column is narrower than its indent and
    // images.
    if (textOnly) {
        int start = ColumnLeft(column);
        if (column == 0) {
            start += TextStart(*item, h);
        } else if (Cell* cell = CellOf(h, column, false); cell && cell->image > -2 && m_normalImages) {
            start += m_normalW;
        }
        out.left = std::min(start, static_cast<int>(out.right));
    }
    return true;
}

// Finds the item, column and part under a client point. Points outside the row area return 0 with
// direction flags that can combine, such as above and to the left. Inside, the tests run from left
// to right in the order PaintRow lays the parts out, so each one may assume that the earlier ones
// failed.
unsigned CTreeListWnd::HitTest(POINT pt, UINT& flags, int& column)
{
    flags = 0;
    column = 0;
    if (pt.x < 0)
        flags |= TVHT_TOLEFT;
    else if (pt.x >= m_clientW)
        flags |= TVHT_TORIGHT;
    if (pt.y < m_headerH)
        flags |= TVHT_ABOVE;
    else if (pt.y >= m_clientH)
        flags |= TVHT_BELOW;
    if (flags)
        return 0;
    // The lower bound of 1 avoids a division by zero while no row height is set.
    const int row = m_firstVisible + (pt.y - m_headerH) / std::max(1, m_itemHeight);
    if (row >= static_cast<int>(m_rows.size())) {
        flags = TVHT_NOWHERE;
        return 0;
    }
    const unsigned h = m_rows[static_cast<std::size_t>(row)];
    Item* item = ItemOf(h);
    if (!item) {
        flags = TVHT_NOWHERE;
        return 0;
    }
    const int columns = std::max(1, m_columnCount);
    int c = 0;
    // Right edges are exclusive: a point exactly on the border belongs to the next column.
    while (c < columns && pt.x >= ColumnRight(c))
        ++c;
    if (c >= columns) {
        // For columns other than the first, the column number also travels in the top byte of the
        // flags. A point right of the last column still reports the row's item.
        flags = TVHT_ONRIGHTCOLUMNS | (static_cast<UINT>(columns - 1) << 24);
        column = columns - 1;
        return h;
    }
    const int left = ColumnLeft(c);
    const int x = pt.x - left;
    column = c;
    if (c == 0) {
        // Number of indent steps before the item's images. Lines at the root add one, so a root
        // item then has a step of its own to hold a button.
        const int steps = static_cast<int>(item->level) + ((m_style & TVS_LINESATROOT) ? 1 : 0);
        const int textX = TextStart(*item, h);
        if (x < steps * m_indent) {
            flags = TVHT_ONITEMINDENT;
            if ((m_style & TVS_HASBUTTONS) && HasChildren(*item) && steps > 0) {
                // Same centre as the button in PaintRow, in the last indent step. The sensitive
                // area reaches a few pixels beyond the 9 by 9 box that is drawn, which makes it
                // easier to hit.
                const int cx = (steps - 1) * m_indent + m_buttonOffset;
                const int cy = RowTop(static_cast<unsigned>(row)) + m_itemHeight / 2;
                if (x >= cx - 6 && x <= cx + 7 && pt.y >= cy - 6 && pt.y <= cy + 6)
                    flags = TVHT_ONITEMBUTTON;
            }
            return h;
        }
        int stateX = steps * m_indent + ((m_exStyle & TVS_EX_GRIDLINES) ? 1 : 0);
        if (m_stateImages && x >= stateX && x < stateX + m_stateW) {
            flags = TVHT_ONITEMSTATEICON;
            return h;
        }
        if (x < textX) {
            flags = TVHT_ONITEMICON;
            return h;
        }
        // The label reaches 4 pixels past the measured text; beyond that the point counts as right
        // of the item.
        if (x < textX + ItemTextWidth(h, 0) + 4) {
            flags = TVHT_ONITEMLABEL;
            return h;
        }
        flags = TVHT_ONITEMRIGHT;
        return h;
    }
    Cell* cell = CellOf(h, c, false);
    const int width = ColumnRight(c) - left;
    int imageW = cell && cell->image > -2 && m_normalImages ? m_normalW : 0;
    const int textW = cell ? ItemTextWidth(h, c) : 0;
    // Repeats PaintRow's text placement relative to the column: alignment 1 centres in the space
    // after the image, 2 ends 2 pixels before the right edge, and other values start 2 pixels
    // after the image.
    int textX = imageW + 2;
    const int align = m_align[static_cast<std::size_t>(c)];
    if (align == 1)
        textX = imageW + (width - imageW - textW) / 2;
    else if (align == 2)
        textX = width - 2 - textW;
    if (x < imageW)
        flags = TVHT_ONSUBICON;
    else if (x >= textX && x < textX + textW)
        flags = TVHT_ONSUBLABEL;
    else
        flags = TVHT_ONSUBITEM;
    flags |= static_cast<UINT>(c) << 24;
    return h;
}

// ---- scrolling and columns ----------------------------------------------------------------------

void CTreeListWnd::UpdatePageSize()
{
    const int rowsHeight = std::max(0, m_clientH - m_headerH);
    const int height = std::max(1, m_itemHeight);
    // Full rows round down and page rows round up: 100 pixels at a row height of 16 give 6 full
    // rows for the scroll page and 7 rows to paint, the last one partly visible.
    m_fullRows = rowsHeight / height;
    m_pageRows = (rowsHeight + height - 1) / height;
    if (m_header)
        PlaceHeader();
}

// Works out both scroll bars and moves the view back to the start when everything fits. Column
// edges must be current, as the total width is read from the last one.
void CTreeListWnd::UpdateScrollBars()
{
    if (!m_hwnd || m_destroyed)
        return;
    SCROLLINFO v{sizeof(SCROLLINFO), SIF_RANGE | SIF_PAGE | SIF_POS, 0, 0, 0, 0, 0};
    const int rows = static_cast<int>(m_rows.size());
    if (!(m_style & TVS_NOSCROLL))
        v.nMax = rows;
    v.nPage = static_cast<UINT>(std::max(0, m_fullRows));
    // When all rows fit there is nothing left to scroll, so a remaining offset would hide the
    // first rows with no way back to them.
    if (rows <= m_fullRows && m_firstVisible != 0) {
        m_firstVisible = 0;
        RedrawAll();
    }
    v.nPos = m_firstVisible;
    // Windows is told just about changes. Paint calls this method when there are no columns, and
    // setting a bar can show or hide it and so resize the client area, which would lead to more
    // painting.
    if (v.nMax != m_lastV.nMax || v.nPage != m_lastV.nPage || v.nPos != m_lastV.nPos) {
        m_lastV = v;
        SetScrollInfo(m_hwnd, SB_VERT, &v, TRUE);
    }
    SCROLLINFO hs{sizeof(SCROLLINFO), SIF_RANGE | SIF_PAGE | SIF_POS, 0, 0, 0, 0, 0};
    const int total = m_columnCount ? m_edges[static_cast<std::size_t>(m_columnCount)] : m_totalWidth;
    // The maximum is inclusive, hence total - 1: a width of 300 in a client of 300 gives 299 with
    // a page of 300, and no bar is needed. If scrolling is switched off the maximum stays 0.
    if (!(m_style & TVS_NOSCROLL) && !(m_exStyle & TVS_EX_NOHSCROLL))
        hs.nMax = std::max(0, total - 1);
    hs.nPage = static_cast<UINT>(std::max(0, m_clientW));
    if (total <= m_clientW && m_xOffset != 0) {
        m_xOffset = 0;
        // The header is a window of its own and has to be moved along whenever the offset changes.
        PlaceHeader();
        RedrawAll();
    }
    hs.nPos = m_xOffset;
    if (hs.nMax != m_lastH.nMax || hs.nPage != m_lastH.nPage || hs.nPos != m_lastH.nPos) {
        m_lastH = hs;
        SetScrollInfo(m_hwnd, SB_HORZ, &hs, TRUE);
    }
}

void CTreeListWnd::PlaceHeader()
{
    if (!m_header)
        return;
    m_headerH = kScrollBarWidth;
    // The window starts left of the client by the offset and is widened by as much, so its right
    // end stays put: client width 300 and offset 50 give x = -50 and width 349, ending at 299.
    MoveWindow(m_header, -m_xOffset, 0, std::max(0, m_clientW + m_xOffset - 1), m_headerH, TRUE);
}

// Reads the column borders back from the header, in header coordinates without the scroll offset.
// Widths of 100, 50 and 80 give 0, 100, 150, 230. Without a header or columns there is one area as
// wide as the client.
void CTreeListWnd::UpdateColumnEdges()
{
    m_edges.fill(0);
    if (!m_header || m_columnCount == 0) {
        m_edges[1] = m_clientW;
        return;
    }
    int right = 0;
    for (int c = 0; c < m_columnCount; ++c) {
        RECT r{};
        SendMessageW(m_header, HDM_GETITEMRECT, static_cast<WPARAM>(c), reinterpret_cast<LPARAM>(&r));
        m_edges[static_cast<std::size_t>(c)] = r.left;
        right = r.right;
    }
    m_edges[static_cast<std::size_t>(m_columnCount)] = right;
}

// Measures just the rows on the visible page, including a partly visible last one, and answers 0
// if there are none. For column 0, an item at level 1 with indent 19, a text of 60 and an image of
// 16 needs 19 + 60 + 8 + 16 = 103.
int CTreeListWnd::BestColumnWidth(int column)
{
    int best = 0;
    const int last = std::min(static_cast<int>(m_rows.size()), m_firstVisible + m_pageRows);
    for (int r = m_firstVisible; r < last; ++r) {
        const unsigned h = m_rows[static_cast<std::size_t>(r)];
        Item* item = ItemOf(h);
        if (!item)
            continue;
        if (column == 0) {
            int w = static_cast<int>(item->level) * m_indent + ItemTextWidth(h, 0) + 8;
            if (m_normalImages && item->image >= 0)
                w += m_normalW;
            best = std::max(best, w);
        } else {
            Cell* cell = CellOf(h, column, false);
            int w = (cell ? ItemTextWidth(h, column) : 0) + 8;
            if (cell && cell->image > -2 && m_normalImages)
                w += m_normalW;
            best = std::max(best, w);
        }
    }
    // These parts are equally wide in each row, so they are added once after the maximum is found.
    // A best of 0 is left alone because it tells the caller that nothing was measured.
    if (column == 0 && best) {
        if (m_exStyle & TVS_EX_GRIDLINES)
            ++best;
        if (m_style & TVS_LINESATROOT)
            best += m_indent;
        if (m_stateImages)
            best += m_stateW;
    }
    return best;
}

LRESULT CTreeListWnd::OnHeaderNotify(NMHEADERA* nm)
{
    switch (nm->hdr.code) {
    case HDN_DIVIDERDBLCLICKA: {
        const int best = BestColumnWidth(nm->iItem);
        if (best == 0)
            return 0;
        HDITEMA hd{};
        hd.mask = HDI_WIDTH;
        hd.cxy = best;
        // A double click on a divider is turned into the end of a drag to the best width, so the
        // resize, the bookkeeping and the focus all go through the one branch below.
        NMHEADERA track = *nm;
        track.hdr.code = HDN_ENDTRACKA;
        track.pitem = &hd;
        return OnHeaderNotify(&track);
    }
    case HDN_TRACKA:
    case HDN_ENDTRACKA: {
        if (!nm->pitem || nm->iItem < 0 || nm->iItem >= m_columnCount)
            return 0;
        HDITEMA hd{};
        hd.mask = HDI_WIDTH;
        hd.cxy = nm->pitem->cxy;
        // Letting go of the divider ends automatic sizing for this column; while the drag is still
        // going on the flag keeps its value.
        m_autoWidth[static_cast<std::size_t>(nm->iItem)] = m_autoWidth[static_cast<std::size_t>(nm->iItem)] &&
            nm->hdr.code == HDN_TRACKA;
        // The order matters: the header takes the new width first, UpdateColumnEdges reads the
        // borders back from it, and UpdateScrollBars then needs the new last edge.
        SendMessageW(m_header, HDM_SETITEMA, static_cast<WPARAM>(nm->iItem), reinterpret_cast<LPARAM>(&hd));
        m_autoColumns = static_cast<int>(std::count(m_autoWidth.begin(), m_autoWidth.begin() + m_columnCount, true));
        UpdateColumnEdges();
        RedrawAll();
        UpdateScrollBars();
        if (nm->hdr.code == HDN_ENDTRACKA && !m_focus) {
            // SetFocus sends messages to the windows involved before it returns, and their
            // handlers may call into the control, so the lock is given up around it and taken
            // again to the same depth.
            const int depth = m_lock.ReleaseAll();
            SetFocus(m_hwnd);
            m_lock.Reacquire(depth);
        }
        return 0;
    }
    case HDN_ITEMCLICKA:
    case HDN_ITEMDBLCLICKA: {
        NMHEADERA copy = *nm;
        return NotifyParent(copy.hdr, nm->hdr.code);
    }
    default:
        return 0;
    }
}

// ---- redraw helpers -----------------------------------------------------------------------------

void CTreeListWnd::RedrawCell(unsigned h, int column)
{
    // Without columns the whole row is invalidated. Items off the page give no rectangle and are
    // skipped. The background isn't erased, as PaintRow fills each cell it draws.
    RECT r{};
    if (m_hwnd && ItemRect(h, column, false, m_columnCount > 0, r))
        InvalidateRect(m_hwnd, &r, FALSE);
}

void CTreeListWnd::RedrawRow(unsigned h)
{
    RECT r{};
    if (m_hwnd && ItemRect(h, 0, false, false, r)) {
        r.left = 0;
        InvalidateRect(m_hwnd, &r, FALSE);
    }
}

void CTreeListWnd::RedrawAll()
{
    if (!m_hwnd || m_destroyed)
        return;
    // Leaves out the header, which paints itself as a separate window.
    RECT r{0, m_headerH, m_clientW, m_clientH};
    InvalidateRect(m_hwnd, &r, FALSE);
}

// ---- painting -----------------------------------------------------------------------------------

void CTreeListWnd::Paint(HDC dc, const RECT& update)
{
    // Gives the caller its DC back with the original font, colours and text alignment.
    SavedDc saved(dc);
    COLORREF background = m_colours[0];
    if (!m_enabled)
        background = GetSysColor(COLOR_SCROLLBAR);
    SelectObject(dc, m_font ? m_font : CTreeListShared::DefaultFont());
    SetBkMode(dc, TRANSPARENT);
    SetTextAlign(dc, TA_LEFT | TA_TOP);
    SetTextColor(dc, m_colours[4]);
    const int last = std::min(static_cast<int>(m_rows.size()), m_firstVisible + m_pageRows);
    for (int r = m_firstVisible; r < last; ++r) {
        const int top = RowTop(static_cast<unsigned>(r));
        if (top >= update.bottom || top + m_itemHeight <= update.top)
            continue;
        PaintRow(dc, static_cast<unsigned>(r), update);
    }
    // The area under the last row is filled here because no row covers it. If no rows are painted
    // it begins at the first row's position.
    const int below = RowTop(static_cast<unsigned>(std::max(last, m_firstVisible)));
    if (below < update.bottom) {
        RECT rest{update.left, std::max(below, static_cast<int>(update.top)), update.right, update.bottom};
        Fill(dc, rest, background);
    }
    // Without columns, painting can raise m_totalWidth, so the horizontal range is known just
    // after the rows are drawn.
    if (m_columnCount == 0)
        UpdateScrollBars();
}

// Draws one row column by column, each from back to front: background, separator, tree lines and
// button, images, selection mark, text, underline, hot frame. Besides drawing, it raises
// m_totalWidth and marks items whose image has been drawn.
void CTreeListWnd::PaintRow(HDC dc, unsigned rowIndex, const RECT& update)
{
    const unsigned h = m_rows[rowIndex];
    Item* item = ItemOf(h);
    if (!item)
        return;
    // Callback texts and images are asked for before drawing.
    std::string itemText;
    const std::string& text0 = TextOf(h, 0, itemText);
    // Asking for the text may run the parent's code, which can change the items, so the pointer is
    // looked up again before it is used.
    item = ItemOf(h);
    if (!item)
        return;
    const int top = RowTop(rowIndex);
    const int bottom = top + m_itemHeight - ((m_exStyle & TVS_EX_GRIDLINES) ? 1 : 0);
    const int middle = top + m_itemHeight / 2;
    const bool odd = (rowIndex % 2) == 0; // rows count from 1
    COLORREF background = m_colours[0], oddColour = m_colours[1], evenColour = m_colours[2];
    COLORREF separator = m_colours[3];
    if (!m_enabled) {
        const COLORREF w = GetSysColor(COLOR_WINDOW), s = GetSysColor(COLOR_SCROLLBAR);
        // Weighted average per colour channel. With a window value of 255 and a scroll bar value
        // of 200, the separator becomes (255 + 400) / 3 = 218 and the odd rows (218 + 200) / 2 =
        // 209.
        auto mix = [](COLORREF a, COLORREF b, int wa, int wb) {
            const int d = wa + wb;
            return RGB((GetRValue(a) * wa + GetRValue(b) * wb) / d, (GetGValue(a) * wa + GetGValue(b) * wb) / d,
                (GetBValue(a) * wa + GetBValue(b) * wb) / d);
        };
        background = s;
        separator = mix(w, s, 1, 2);
        oddColour = mix(separator, s, 1, 1);
        evenColour = s;
    }
    COLORREF rowColour = background;
    if (m_exStyle & TVS_EX_ALTERNATEROWS)
        rowColour = odd ? oddColour : evenColour;
    const bool fullRowSelected = (item->state & TVIS_SELECTED) && (m_exStyle & TVS_EX_FULLROWSELECT);
    // A selected full row replaces the alternating colours with a pair of its own, so the stripes
    // stay visible within a selection. A disabled control keeps its grey shades.
    if (fullRowSelected && m_enabled)
        rowColour = (m_exStyle & TVS_EX_ALTERNATEROWS) ? (odd ? m_colours[8] : m_colours[9]) : m_colours[8];

    const HPEN linePen = CTreeListShared::LinePen();
    const int columns = std::max(1, m_columnCount);
    for (int c = 0; c < columns; ++c) {
        const int left = ColumnLeft(c);
        const int right = ColumnRight(c);
        if (right <= update.left || left >= update.right || right <= left)
            continue;
        // Lives for one column, so clipping, font, pen and text colour are reset on each pass,
        // also when the loop continues early. What a column needs must therefore be selected
        // inside the loop.
        SavedDc clip(dc);
        IntersectClipRect(dc, std::max(left, static_cast<int>(update.left)), top, std::min(right, static_cast<int>(update.right)),
            top + m_itemHeight);
        Cell* cell = c > 0 ? CellOf(h, c, false) : nullptr;
        COLORREF cellColour = rowColour;
        // The selection colour of a full row wins over colours set on the item or cell.
        if (!fullRowSelected) {
            if (c == 0 && (item->flags & kOwnBk))
                cellColour = item->bkColor;
            else if (cell && (cell->flags & kOwnBk))
                cellColour = cell->bkColor;
        }
        Fill(dc, RECT{left, top, right, top + m_itemHeight}, cellColour);
        if (m_exStyle & TVS_EX_GRIDLINES)
            Fill(dc, RECT{left, bottom, right, bottom + 1}, separator);

        // With cell selection, the caret's row counts as selected in the caret's column alone;
        // other selected rows count in all columns.
        const bool selectedHere = (item->state & TVIS_SELECTED) &&
            (!(m_exStyle & TVS_EX_CELLSELECT) || h != m_caret || c == m_caretColumn);
        std::string cellScratch;
        // The mixed conditional yields a temporary string, which the reference keeps alive until
        // the end of this pass.
        const std::string& text = c == 0 ? text0 : (cell ? TextOf(h, c, cellScratch) : std::string());
        int textX = 0;
        int textW = 0;
        int labelLeft = left;
        if (c == 0) {
            const int steps = static_cast<int>(item->level) + ((m_style & TVS_LINESATROOT) ? 1 : 0);
            SelectObject(dc, linePen);
            // Ancestors' lines
            if (m_style & TVS_HASLINES) {
                unsigned up = item->parent;
                // Walks up the parents, one indent step to the left each time, and draws a
                // vertical line where the ancestor has a later sibling. At level 2 with lines at
                // the root there are 3 steps: k = 1 is the parent and k = 0 the root.
                for (int k = steps - 2; k >= 0; --k) {
                    const Item* ancestor = ItemOf(up);
                    if (!ancestor)
                        break;
                    if (ancestor->next) {
                        const int jx = left + k * m_indent + m_buttonOffset;
                        MoveToEx(dc, jx, top | 1, nullptr);
                        LineTo(dc, jx, top + m_itemHeight);
                    }
                    up = ancestor->parent;
                }
            }
            if (steps > 0) {
                const int stepLeft = left + (steps - 1) * m_indent;
                const int jx = stepLeft + m_buttonOffset;
                if (m_style & TVS_HASLINES) {
                    // Just the first root item has nothing above it, so its line starts at the
                    // middle. The line runs down to the row's end if a sibling follows and stops
                    // at the middle otherwise.
                    const bool hasAbove = item->prev || item->parent || (steps > 0 && item != ItemOf(m_firstRoot));
                    MoveToEx(dc, jx, hasAbove ? (top | 1) : middle, nullptr);
                    LineTo(dc, jx, item->next ? top + m_itemHeight : middle);
                    MoveToEx(dc, jx, middle, nullptr);
                    LineTo(dc, stepLeft + m_indent, middle);
                }
                if ((m_style & TVS_HASBUTTONS) && HasChildren(*item)) {
                    // A 9 by 9 frame, a 7 by 7 inside in the cell's colour and a bar 5 pixels
                    // wide. The upright bar that makes it a plus is added unless the item is fully
                    // expanded; a partly expanded one keeps the plus.
                    Fill(dc, RECT{jx - 4, middle - 4, jx + 5, middle + 5}, m_colours[6]);
                    Fill(dc, RECT{jx - 3, middle - 3, jx + 4, middle + 4}, cellColour);
                    Fill(dc, RECT{jx - 2, middle, jx + 3, middle + 1}, m_colours[5]);
                    const bool minus = (item->state & TVIS_EXPANDED) && !(item->state & TVIS_EXPANDPARTIAL);
                    if (!minus)
                        Fill(dc, RECT{jx, middle - 2, jx + 1, middle + 3}, m_colours[5]);
                }
            }
            int x = left + steps * m_indent + ((m_exStyle & TVS_EX_GRIDLINES) ? 1 : 0);
            if (m_stateImages) {
                // The state image's index sits in bits 12 to 15 of the state: 0x3000 gives 3.
                DrawImage(dc, m_stateImages, static_cast<int>((item->state >> 12) & 0xF), x, top + (m_itemHeight - m_stateH) / 2, 0);
                x += m_stateW;
            }
            // Tests item->image even when the selected image is drawn, as TextStart does, so the
            // text doesn't shift when the selection changes.
            if (m_normalImages && item->image >= 0) {
                const int image = (item->state & TVIS_SELECTED) ? item->selectedImage : item->image;
                DrawImage(dc, m_normalImages, image, x, top + (m_itemHeight - m_normalH) / 2, item->state & TVIS_OVERLAYMASK);
                item->flags |= kImageDrawn;
            }
            textX = left + TextStart(*item, h);
            textW = ItemTextWidth(h, 0);
            labelLeft = textX;
            // Adding the offset back makes the width independent of scrolling: text at 20 with
            // offset 40 and width 100 needs 20 + 40 + 100 + 8 = 168. Here the value can grow but
            // not shrink.
            m_totalWidth = std::max(m_totalWidth, textX + m_xOffset + textW + 8);
        } else {
            int x = left;
            // An image of -2 or less takes no space; -1 keeps the gap, but DrawImage leaves it
            // empty.
            if (cell && cell->image > -2 && m_normalImages) {
                DrawImage(dc, m_normalImages, cell->image, x, top + (m_itemHeight - m_normalH) / 2, 0);
                x += m_normalW;
            }
            textW = cell ? ItemTextWidth(h, c) : 0;
            labelLeft = x;
            const int align = m_align[static_cast<std::size_t>(c)];
            textX = align == 1 ? x + (right - x - textW) / 2 : align == 2 ? right - 2 - textW : x + 2;
        }
        // An empty caret cell goes on, since its mark may still have to be drawn.
        if (text.empty() && !(h == m_caret && c == m_caretColumn))
            continue;
        // A text cut off by its column's edge (as the label tip counts it, which then shows it
        // whole) starts where a left-aligned one does and ends in an ellipsis a little before
        // the edge, so that it never runs into the next column's text.
        const int edge = std::min(right, m_clientW);
        // In column 0 with the label at 20 and the edge at 100, a text of 120 is cut: its width
        // becomes 100 - 4 - 20 = 76 and it ends at 96.
        const bool cut = !text.empty() && textW + 4 >= edge - labelLeft;
        if (cut) {
            textX = c == 0 ? labelLeft : labelLeft + 2;
            textW = std::max(0, std::min(textW, edge - 4 - textX));
        }
        const bool bold = ((c == 0 ? item->state : (cell ? cell->state : 0)) & TVIS_BOLD) != 0;
        SelectObject(dc, bold ? (m_font ? m_font : CTreeListShared::BoldFont()) : (m_font ? m_font : CTreeListShared::DefaultFont()));
        const bool dropTarget = (c == 0 ? (item->flags & kDropCell) : (cell && (cell->flags & kDropCell))) != 0;
        const bool caretCell = h == m_caret && c == m_caretColumn;
        RECT textRect{textX, top, textX + textW, top + m_itemHeight};
        COLORREF textColour = m_colours[4];
        // The order decides which look wins. With the focus, the selected caret cell gets the
        // highlight even inside a selected full row, whose other cells rely on the row colour; a
        // drop target gets it regardless of focus. Without the focus, just the selected caret cell
        // keeps a mark, in the menu colour.
        if ((caretCell && selectedHere && m_focus) || dropTarget || (selectedHere && m_focus && !fullRowSelected)) {
            RECT mark{textRect.left - 2, top + 1, textRect.right + 2, top + m_itemHeight - 1};
            Fill(dc, mark, GetSysColor(COLOR_HIGHLIGHT));
            textColour = GetSysColor(COLOR_HIGHLIGHTTEXT);
        } else if (caretCell && selectedHere) {
            RECT mark{textRect.left - 2, top + 1, textRect.right + 2, top + m_itemHeight - 1};
            Fill(dc, mark, GetSysColor(COLOR_MENU));
        } else if (c == 0 && (item->flags & kOwnText)) {
            textColour = item->textColor;
        } else if (cell && (cell->flags & kOwnText)) {
            textColour = cell->textColor;
        }
        // Comes after the other choices so that grey text wins over them in a disabled control.
        if (!m_enabled)
            textColour = GetSysColor(COLOR_GRAYTEXT);
        SetTextColor(dc, textColour);
        RECT drawRect = textRect;
        if (!cut) {
            // Text that isn't cut may use the space up to the column's edge, so a small difference
            // between measured and drawn width doesn't clip its last letter. The start stays the
            // same because alignment is already worked out in textX.
            drawRect.right = std::max(drawRect.right, static_cast<LONG>(right));
            if (c > 0)
                drawRect.right = right;
        }
        DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &drawRect,
            DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_LEFT | (cut ? DT_END_ELLIPSIS : 0));
        const bool focused = ((c == 0 ? item->state : (cell ? cell->state : 0)) & TVIS_FOCUSED) != 0;
        // The offset repeats the vertical centring of the text: row height 20, text height 16 and
        // m_underline 14 put the line at top + 2 + 14.
        if (dropTarget || focused)
            Fill(dc, RECT{textRect.left, top + (m_itemHeight - m_textHeight) / 2 + m_underline,
                         textRect.right, top + (m_itemHeight - m_textHeight) / 2 + m_underline + 1},
                textColour);
        if (h == m_hot && c == m_hotColumn) {
            SelectObject(dc, linePen);
            // Rectangle fills its inside with the current brush; the null brush keeps the text
            // under the frame visible.
            SelectObject(dc, GetStockObject(NULL_BRUSH));
            Rectangle(dc, textRect.left - 2, top, textRect.right + 2, top + m_itemHeight);
        }
    }
}
