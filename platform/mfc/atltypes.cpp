/*
 * Does the arithmetic on points, sizes and rectangles that the header leaves out of line. The
 * operators that return a rectangle work on a copy, change it through an in-place method such as
 * OffsetRect or InflateRect, and leave their operands as they were. The set operations build their
 * result in locals before storing it, so an input may be the target itself, which operator&= and
 * operator|= rely on.
 */
#include "mfc/atltypes.h"

#include <algorithm>
#include <utility>

// Casting through SHORT restores the sign of each word: 0x0005FFFE gives x = -2 and y = 5, where a
// plain mask would give x = 65534.
CPoint::CPoint(LPARAM packed) noexcept
    : POINT{static_cast<LONG>(static_cast<SHORT>(packed & 0xFFFF)),
            static_cast<LONG>(static_cast<SHORT>((packed >> 16) & 0xFFFF))}
{
}

CSize CPoint::operator-(POINT pt) const noexcept { return CSize(x - pt.x, y - pt.y); }

CRect CPoint::operator+(const RECT* rect) const noexcept
{
    // A null pointer becomes an all-zero rectangle here, so the result is then an empty one
    // located at the point.
    CRect r(rect);
    r.OffsetRect(x, y);
    return r;
}

CRect CPoint::operator-(const RECT* rect) const noexcept
{
    CRect r(rect);
    r.OffsetRect(-x, -y);
    return r;
}

CRect CSize::operator+(const RECT* rect) const noexcept
{
    CRect r(rect);
    r.OffsetRect(cx, cy);
    return r;
}

CRect CSize::operator-(const RECT* rect) const noexcept
{
    CRect r(rect);
    r.OffsetRect(-cx, -cy);
    return r;
}

BOOL CRect::EqualRect(const RECT* rect) const noexcept { return rect && *this == *rect; }

bool CRect::operator==(const RECT& rect) const noexcept
{
    return left == rect.left && top == rect.top && right == rect.right && bottom == rect.bottom;
}

// Moves both edges of each axis, so {10, 10, 20, 20} inflated by (2, 3) becomes {8, 7, 22, 23} and
// the width grows by 4. Negative amounts shrink it and may leave left beyond right.
void CRect::InflateRect(int x, int y) noexcept
{
    left -= x;
    top -= y;
    right += x;
    bottom += y;
}

void CRect::InflateRect(const RECT* rect) noexcept
{
    // The four fields serve as margins for the sides, not as a position; null changes nothing.
    if (rect) InflateRect(rect->left, rect->top, rect->right, rect->bottom);
}

void CRect::InflateRect(int l, int t, int r, int b) noexcept
{
    left -= l;
    top -= t;
    right += r;
    bottom += b;
}

void CRect::DeflateRect(const RECT* rect) noexcept
{
    if (rect) DeflateRect(rect->left, rect->top, rect->right, rect->bottom);
}

void CRect::OffsetRect(int x, int y) noexcept
{
    left += x;
    right += x;
    top += y;
    bottom += y;
}

void CRect::MoveToX(int x) noexcept
{
    // The right edge goes first because Width() still needs the old left.
    right = x + Width();
    left = x;
}

void CRect::MoveToY(int y) noexcept
{
    bottom = y + Height();
    top = y;
}

void CRect::NormalizeRect() noexcept
{
    if (left > right) std::swap(left, right);
    if (top > bottom) std::swap(top, bottom);
}

BOOL CRect::IntersectRect(const RECT* r1, const RECT* r2) noexcept
{
    if (!r1 || !r2) {
        SetRectEmpty();
        return FALSE;
    }
    const CRect a(r1), b(r2);
    // Disjoint inputs make the edges cross: spans 0 to 10 and 20 to 30 give left 20 and right 10,
    // which the emptiness test below catches.
    CRect out(std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
              std::min(a.bottom, b.bottom));
    if (a.IsRectEmpty() || b.IsRectEmpty() || out.IsRectEmpty()) {
        SetRectEmpty();
        return FALSE;
    }
    *this = out;
    return TRUE;
}

BOOL CRect::UnionRect(const RECT* r1, const RECT* r2) noexcept
{
    const CRect a(r1), b(r2);
    // Without this test an all-zero operand would stretch the union to the origin.
    const bool aEmpty = !r1 || a.IsRectEmpty();
    const bool bEmpty = !r2 || b.IsRectEmpty();
    if (aEmpty && bEmpty) {
        SetRectEmpty();
        return FALSE;
    }
    if (aEmpty) {
        *this = b;
    } else if (bEmpty) {
        *this = a;
    } else {
        SetRect(std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                std::max(a.bottom, b.bottom));
    }
    return TRUE;
}

BOOL CRect::SubtractRect(const RECT* r1, const RECT* r2) noexcept
{
    if (!r1) {
        SetRectEmpty();
        return FALSE;
    }
    CRect result(r1);
    CRect cut;
    // The cut is clipped to r1, so a shared side shows as equal coordinates. With r1 = {0, 0, 100,
    // 50} and r2 = {60, -10, 200, 80} the cut is {60, 0, 100, 50} and the result's right becomes
    // 60. A full cover moves left onto right, which ends as empty.
    if (r2 && cut.IntersectRect(r1, r2)) {
        // Only a cut that spans a full side leaves a rectangle.
        if (cut.top == result.top && cut.bottom == result.bottom) {
            if (cut.left == result.left) result.left = cut.right;
            else if (cut.right == result.right) result.right = cut.left;
        } else if (cut.left == result.left && cut.right == result.right) {
            if (cut.top == result.top) result.top = cut.bottom;
            else if (cut.bottom == result.bottom) result.bottom = cut.top;
        }
    }
    if (result.IsRectEmpty()) {
        SetRectEmpty();
        return FALSE;
    }
    *this = result;
    return TRUE;
}

CRect CRect::operator+(POINT pt) const noexcept
{
    CRect r(*this);
    r.OffsetRect(pt);
    return r;
}

CRect CRect::operator-(POINT pt) const noexcept
{
    CRect r(*this);
    r.OffsetRect(-pt.x, -pt.y);
    return r;
}

CRect CRect::operator+(SIZE size) const noexcept
{
    CRect r(*this);
    r.OffsetRect(size);
    return r;
}

CRect CRect::operator-(SIZE size) const noexcept
{
    CRect r(*this);
    r.OffsetRect(-size.cx, -size.cy);
    return r;
}

CRect CRect::operator+(const RECT* rect) const noexcept
{
    // Adding a rectangle grows this one by margins, whereas CPoint and CSize shift the rectangle
    // they are given.
    CRect r(*this);
    r.InflateRect(rect);
    return r;
}

CRect CRect::operator-(const RECT* rect) const noexcept
{
    CRect r(*this);
    r.DeflateRect(rect);
    return r;
}

CRect CRect::operator&(const RECT& rect) const noexcept
{
    CRect r;
    r.IntersectRect(this, &rect);
    return r;
}

CRect CRect::operator|(const RECT& rect) const noexcept
{
    CRect r;
    r.UnionRect(this, &rect);
    return r;
}
