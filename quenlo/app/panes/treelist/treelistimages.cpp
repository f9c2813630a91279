// The pictures the tree-list control makes itself: the check boxes of a TVS_CHECKBOXES control
// that was given no state images, and the drag image of a cell.
#include "app/panes/treelist/treelistwnd.h"

#include "app/panes/treelist/treelistshared.h"
#include "mfcui/cimagelist.h"
#include "mfcwnd/dc.h"

#include <algorithm>

namespace {

// Side of one check box image in pixels; it also becomes the state image width and height used for
// the row layout.
constexpr int kCheckSize = 16;
// Transparent key of the drag image. Whatever is still in exactly this colour when the bitmap goes
// into the image list drops out, so only the icon and the text remain.
constexpr COLORREF kDragKey = RGB(0x7B, 0x4D, 0x5B);  // 0x5B4D7B
constexpr int kMaxDragWidth = 240;
constexpr int kMaxDragHeight = 32;

// A flat check box in `box` (inclusive corners), with its mark when `checked`.
void DrawCheckBox(HDC dc, const RECT& box, bool checked)
{
    HBRUSH frame = CreateSolidBrush(GetSysColor(COLOR_BTNSHADOW));
    HBRUSH inside = CreateSolidBrush(GetSysColor(COLOR_WINDOW));
    // FillRect leaves out the right and bottom edges, while `box` includes its corners. For x from
    // 17 to 30 the outer fill covers 17 to 30 and the inner one 18 to 29, which leaves a frame one
    // pixel wide.
    const RECT outer{box.left, box.top, box.right + 1, box.bottom + 1};
    FillRect(dc, &outer, frame);
    const RECT inner{box.left + 1, box.top + 1, box.right, box.bottom};
    FillRect(dc, &inner, inside);
    DeleteObject(frame);
    DeleteObject(inside);
    if (!checked)
        return;
    HPEN pen = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_WINDOWTEXT));
    HGDIOBJ old = SelectObject(dc, pen);
    // A tick, two pixels thick.
    for (int dy = 0; dy < 2; ++dy) {
        MoveToEx(dc, box.left + 3, box.top + 6 + dy, nullptr);
        LineTo(dc, box.left + 5, box.top + 8 + dy);
        // LineTo does not draw its end point, so the first pass ends at left + 9, top + 4.
        LineTo(dc, box.left + 10, box.top + 3 + dy);
    }
    SelectObject(dc, old);
    DeleteObject(pen);
}

} // namespace

// Brings the control's own check boxes in line with the style and the state image list. They exist
// only while TVS_CHECKBOXES is set and no other list is in m_stateImages; otherwise they are
// released. A repeated call with the boxes already made changes nothing.
void CTreeListWnd::UpdateOwnCheckBoxes()
{
    const bool wanted = (m_style & TVS_CHECKBOXES) && (!m_stateImages || m_stateImages == m_ownCheckBoxes);
    if (!wanted) {
        ReleaseOwnCheckBoxes();
        return;
    }
    if (m_ownCheckBoxes)
        return;
    auto* images = new CImageList;
    images->Create(kCheckSize, kCheckSize, ILC_COLOR24 | ILC_MASK, 3, 0);
    HDC dc = CreateCompatibleDC(m_measureDc);
    // A bitmap compatible with a new memory DC would be monochrome, so the measuring DC is the
    // reference whenever there is one.
    HBITMAP bitmap = CreateCompatibleBitmap(m_measureDc ? m_measureDc : dc, 3 * kCheckSize, kCheckSize);
    HGDIOBJ old = SelectObject(dc, bitmap);
    // The strip is filled with this colour first, and Add then makes every pixel of that colour
    // transparent, including the whole of image 0.
    const COLORREF mask = GetSysColor(COLOR_HIGHLIGHT);
    HBRUSH back = CreateSolidBrush(mask);
    const RECT all{0, 0, 3 * kCheckSize, kCheckSize};
    FillRect(dc, &all, back);
    DeleteObject(back);
    // Image 0 stays empty; 1 is the unchecked box, 2 the checked one.
    DrawCheckBox(dc, RECT{17, 2, 30, 15}, false);
    DrawCheckBox(dc, RECT{33, 2, 46, 15}, true);
    // The bitmap has to be out of the DC before the image list can read it.
    SelectObject(dc, old);
    DeleteDC(dc);
    images->Add(CBitmap::FromHandle(bitmap), mask);
    DeleteObject(bitmap);
    m_ownCheckBoxes = images->GetSafeHandle();
    m_stateImages = m_ownCheckBoxes;
    m_stateW = m_stateH = kCheckSize;
    ComputeItemHeight();
}

void CTreeListWnd::ReleaseOwnCheckBoxes()
{
    if (!m_ownCheckBoxes)
        return;
    // If another list has taken the place of the own one, m_stateImages and its sizes belong to
    // that list and stay as they are.
    if (m_stateImages == m_ownCheckBoxes) {
        m_stateImages = nullptr;
        m_stateW = m_stateH = 0;
        ComputeItemHeight();
    }
    // UpdateOwnCheckBoxes kept only the handle of the object it made with new, so the object is
    // found again through the handle.
    delete CImageList::FromHandle(m_ownCheckBoxes);
    m_ownCheckBoxes = nullptr;
}

LRESULT CTreeListWnd::CreateDragImage(unsigned h, int column)
{
    Item* item = ItemOf(h);
    // Column 0 is valid even in a control without columns, hence the lower bound of 1.
    if (!item || column < 0 || column >= std::max(1, m_columnCount))
        return 0;
    const Cell* cell = column > 0 ? CellOf(h, column, false) : nullptr;
    const bool missing = column > 0 && !cell;
    const UINT state = column > 0 ? (cell ? cell->state : 0) : item->state;
    const int image = column > 0 ? (cell ? cell->image : -1) : item->image;
    const bool withImage = m_normalImages && image >= 0;
    std::string scratch;
    const std::string text = missing ? std::string("????") : TextOf(h, column, scratch);
    const bool bold = (state & TVIS_BOLD) != 0;
    // The placeholder is not measured; its four characters get one text height each, so a height
    // of 13 gives 52 pixels.
    const int textWidth = missing ? 4 * m_textHeight : TextWidth(text, bold);
    // Text of 100 pixels with a 16 pixel icon gives 118; longer content is cut at 240, and empty
    // content still gets one pixel, since a bitmap needs a size.
    const int width = std::min(kMaxDragWidth, std::max(1, textWidth + (withImage ? m_normalW + 2 : 0)));
    const int height = std::min(kMaxDragHeight, std::max(1, std::max(m_textHeight, withImage ? m_normalH : 0)));

    HDC dc = CreateCompatibleDC(m_measureDc);
    HBITMAP bitmap = CreateCompatibleBitmap(m_measureDc ? m_measureDc : dc, width, height);
    HGDIOBJ oldBitmap = SelectObject(dc, bitmap);
    HBRUSH key = CreateSolidBrush(kDragKey);
    const RECT all{0, 0, width, height};
    FillRect(dc, &all, key);
    DeleteObject(key);
    int x = 0;
    if (withImage) {
        if (CImageList* images = CImageList::FromHandle(m_normalImages))
            images->Draw(CDC::FromHandle(dc), image, POINT{0, (height - m_normalH) / 2}, ILD_TRANSPARENT);
        x = m_normalW + 2;
    }
    HGDIOBJ oldFont = SelectObject(dc, bold ? (m_boldFont ? m_boldFont : CTreeListShared::BoldFont()) : (m_font ? m_font : CTreeListShared::DefaultFont()));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, m_colours[4]);
    TextOutA(dc, x, (height - m_textHeight) / 2, text.c_str(), static_cast<int>(text.size()));
    SelectObject(dc, oldFont);
    SelectObject(dc, oldBitmap);
    DeleteDC(dc);

    HIMAGELIST list = ImageList_Create(width, height, ILC_COLOR24 | ILC_MASK, 1, 0);
    if (CImageList* images = CImageList::FromHandle(list))
        images->Add(CBitmap::FromHandle(bitmap), kDragKey);
    DeleteObject(bitmap);
    // Each call builds a new list and the control keeps no reference to it, so destroying it is up
    // to the caller.
    return reinterpret_cast<LRESULT>(list);
}
