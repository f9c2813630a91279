/*
 * Draws the small pictures with GDI calls, so no bitmap resource is needed. ZorvDbLoadArrayPicture
 * creates the bitmap, fills it with the button colour and lets one of three helpers draw on it.
 * Each helper puts the former pen or brush back before its own objects are destroyed.
 */
#include "zorvdb/dbdialog/zorvdbarraypictures.h"

#include "gdi/wingdi.h"
#include "mfcwnd/dc.h"

namespace {

constexpr COLORREF kInk = RGB(0, 0, 0);
constexpr COLORREF kMark = RGB(192, 0, 0);

// LineTo leaves out the end point: a line from x = 1 to 16 paints the pixels 1 to 15.
void Line(CDC& dc, int x1, int y1, int x2, int y2)
{
    dc.MoveTo(x1, y1);
    dc.LineTo(x2, y2);
}

void Centre(CDC& dc)
{
    CPen ink(PS_SOLID, 1, kInk);
    CPen mark(PS_SOLID, 1, kMark);
    CPen* old = dc.SelectObject(&ink);
    Line(dc, 1, 7, 16, 7);
    Line(dc, 8, 0, 8, 14);
    dc.SelectObject(&mark);
    CGdiObject* oldBrush = dc.SelectStockObject(NULL_BRUSH);
    // The right and bottom edges are excluded, so the circle covers 4 to 12 by 3 to 11 and is
    // centred on (8, 7), where the lines cross.
    dc.Ellipse(4, 3, 13, 12);
    dc.SelectObject(oldBrush);
    dc.SelectObject(old);
}

void Pick(CDC& dc)
{
    CBrush mark(kMark);
    const CRect from(1, 8, 6, 13);
    const CRect to(10, 1, 15, 6);
    dc.FillRect(&from, &mark);
    dc.FillRect(&to, &mark);
    CPen ink(PS_SOLID, 1, kInk);
    CPen* old = dc.SelectObject(&ink);
    // Joins the middle pixels of the two 5 x 5 marks, (3, 10) and (12, 3).
    Line(dc, 3, 10, 12, 3);
    dc.SelectObject(old);
}

void Offsets(CDC& dc)
{
    CPen ink(PS_SOLID, 1, kInk);
    CPen mark(PS_SOLID, 1, kMark);
    CPen* old = dc.SelectObject(&ink);
    CGdiObject* oldBrush = dc.SelectStockObject(NULL_BRUSH);
    for (int left : {2, 9})
        for (int top : {4, 20}) dc.Rectangle(left, top, left + 6, top + 6);
    dc.SelectObject(&mark);
    Line(dc, 4, 23, 12, 6);
    dc.SelectObject(oldBrush);
    dc.SelectObject(old);
}

} // namespace

bool ZorvDbLoadArrayPicture(UINT id, CBitmap& bitmap)
{
    // An unknown id returns before the caller's bitmap is touched.
    if (id != IDB_ZORV_ARRAY_CENTRE && id != IDB_ZORV_ARRAY_PICK && id != IDB_ZORV_ARRAY_OFFSETS) return false;
    const CSize size(16, id == IDB_ZORV_ARRAY_OFFSETS ? 30 : 14);
    CDC mem;
    if (!mem.CreateCompatibleDC(nullptr)) return false;
    bitmap.DeleteObject();
    if (!bitmap.CreateCompatibleBitmap(&mem, size.cx, size.cy)) return false;
    CBitmap* old = mem.SelectObject(&bitmap);
    CBrush face(::GetSysColor(COLOR_BTNFACE));
    const CRect all(0, 0, size.cx, size.cy);
    mem.FillRect(&all, &face);
    if (id == IDB_ZORV_ARRAY_CENTRE) Centre(mem);
    else if (id == IDB_ZORV_ARRAY_PICK) Pick(mem);
    else Offsets(mem);
    // The bitmap must leave the memory context before the caller can select it into another one.
    mem.SelectObject(old);
    return true;
}
