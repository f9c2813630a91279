#pragma once
// CPoint, CSize and CRect: the framework's geometry helpers over POINT, SIZE and RECT.
// Coordinates are 32-bit (LONG). A rectangle contains its left and top edges but not its right
// and bottom edges (PtInRect), and is empty when its width or height is not positive.
#include "win/windef.h"

class CSize;
class CRect;

class CPoint : public POINT {
public:
    CPoint() noexcept : POINT{0, 0} {}
    CPoint(int initX, int initY) noexcept : POINT{initX, initY} {}
    CPoint(POINT pt) noexcept : POINT(pt) {}
    CPoint(SIZE size) noexcept : POINT{size.cx, size.cy} {}
    // A point packed into a DWORD: x in the low word, y in the high word (both signed).
    explicit CPoint(LPARAM packed) noexcept;

    void Offset(int xOffset, int yOffset) noexcept
    {
        x += xOffset;
        y += yOffset;
    }
    void Offset(POINT pt) noexcept { Offset(pt.x, pt.y); }
    void Offset(SIZE size) noexcept { Offset(size.cx, size.cy); }
    void SetPoint(int X, int Y) noexcept
    {
        x = X;
        y = Y;
    }

    bool operator==(const POINT& pt) const noexcept { return x == pt.x && y == pt.y; }
    bool operator!=(const POINT& pt) const noexcept { return !(*this == pt); }

    void operator+=(SIZE size) noexcept { Offset(size); }
    void operator-=(SIZE size) noexcept { Offset(-size.cx, -size.cy); }
    void operator+=(POINT pt) noexcept { Offset(pt); }
    void operator-=(POINT pt) noexcept { Offset(-pt.x, -pt.y); }

    CPoint operator+(SIZE size) const noexcept { return CPoint(x + size.cx, y + size.cy); }
    CPoint operator-(SIZE size) const noexcept { return CPoint(x - size.cx, y - size.cy); }
    CPoint operator-() const noexcept { return CPoint(-x, -y); }
    CPoint operator+(POINT pt) const noexcept { return CPoint(x + pt.x, y + pt.y); }
    // The difference of two points is a size.
    CSize operator-(POINT pt) const noexcept;
    CRect operator+(const RECT* rect) const noexcept;
    CRect operator-(const RECT* rect) const noexcept;
};

class CSize : public SIZE {
public:
    CSize() noexcept : SIZE{0, 0} {}
    CSize(int initCX, int initCY) noexcept : SIZE{initCX, initCY} {}
    CSize(SIZE size) noexcept : SIZE(size) {}
    CSize(POINT pt) noexcept : SIZE{pt.x, pt.y} {}

    void SetSize(int CX, int CY) noexcept
    {
        cx = CX;
        cy = CY;
    }

    bool operator==(const SIZE& size) const noexcept { return cx == size.cx && cy == size.cy; }
    bool operator!=(const SIZE& size) const noexcept { return !(*this == size); }
    void operator+=(SIZE size) noexcept
    {
        cx += size.cx;
        cy += size.cy;
    }
    void operator-=(SIZE size) noexcept
    {
        cx -= size.cx;
        cy -= size.cy;
    }

    CSize operator+(SIZE size) const noexcept { return CSize(cx + size.cx, cy + size.cy); }
    CSize operator-(SIZE size) const noexcept { return CSize(cx - size.cx, cy - size.cy); }
    CSize operator-() const noexcept { return CSize(-cx, -cy); }
    CPoint operator+(POINT pt) const noexcept { return CPoint(cx + pt.x, cy + pt.y); }
    CPoint operator-(POINT pt) const noexcept { return CPoint(cx - pt.x, cy - pt.y); }
    CRect operator+(const RECT* rect) const noexcept;
    CRect operator-(const RECT* rect) const noexcept;
};

class CRect : public RECT {
public:
    CRect() noexcept : RECT{0, 0, 0, 0} {}
    CRect(int l, int t, int r, int b) noexcept : RECT{l, t, r, b} {}
    CRect(const RECT& rect) noexcept : RECT(rect) {}
    CRect(const RECT* rect) noexcept : RECT(rect ? *rect : RECT{0, 0, 0, 0}) {}
    CRect(POINT point, SIZE size) noexcept
        : RECT{point.x, point.y, point.x + size.cx, point.y + size.cy}
    {
    }
    CRect(POINT topLeft, POINT bottomRight) noexcept
        : RECT{topLeft.x, topLeft.y, bottomRight.x, bottomRight.y}
    {
    }

    int Width() const noexcept { return right - left; }
    int Height() const noexcept { return bottom - top; }
    CSize Size() const noexcept { return CSize(Width(), Height()); }

    // The corners as references into the rectangle, as the framework offers them.
    CPoint& TopLeft() noexcept { return *reinterpret_cast<CPoint*>(&left); }
    CPoint& BottomRight() noexcept { return *reinterpret_cast<CPoint*>(&right); }
    const CPoint& TopLeft() const noexcept { return *reinterpret_cast<const CPoint*>(&left); }
    const CPoint& BottomRight() const noexcept { return *reinterpret_cast<const CPoint*>(&right); }
    // The middle, rounded toward zero as integer division does.
    CPoint CenterPoint() const noexcept { return CPoint((left + right) / 2, (top + bottom) / 2); }

    operator RECT*() noexcept { return this; }
    operator const RECT*() const noexcept { return this; }

    // Empty: width or height not positive.
    BOOL IsRectEmpty() const noexcept { return left >= right || top >= bottom; }
    // Null: all four coordinates zero.
    BOOL IsRectNull() const noexcept { return left == 0 && right == 0 && top == 0 && bottom == 0; }
    // Left and top edges are inside, right and bottom edges are outside.
    BOOL PtInRect(POINT pt) const noexcept
    {
        return pt.x >= left && pt.x < right && pt.y >= top && pt.y < bottom;
    }

    void SetRect(int x1, int y1, int x2, int y2) noexcept
    {
        left = x1;
        top = y1;
        right = x2;
        bottom = y2;
    }
    void SetRect(POINT topLeft, POINT bottomRight) noexcept
    {
        SetRect(topLeft.x, topLeft.y, bottomRight.x, bottomRight.y);
    }
    void SetRectEmpty() noexcept { SetRect(0, 0, 0, 0); }
    void CopyRect(const RECT* src) noexcept
    {
        if (src) *static_cast<RECT*>(this) = *src;
    }
    BOOL EqualRect(const RECT* rect) const noexcept;

    void InflateRect(int x, int y) noexcept;
    void InflateRect(SIZE size) noexcept { InflateRect(size.cx, size.cy); }
    void InflateRect(const RECT* rect) noexcept;
    void InflateRect(int l, int t, int r, int b) noexcept;
    void DeflateRect(int x, int y) noexcept { InflateRect(-x, -y); }
    void DeflateRect(SIZE size) noexcept { InflateRect(-size.cx, -size.cy); }
    void DeflateRect(const RECT* rect) noexcept;
    void DeflateRect(int l, int t, int r, int b) noexcept { InflateRect(-l, -t, -r, -b); }

    void OffsetRect(int x, int y) noexcept;
    void OffsetRect(POINT pt) noexcept { OffsetRect(pt.x, pt.y); }
    void OffsetRect(SIZE size) noexcept { OffsetRect(size.cx, size.cy); }
    void MoveToX(int x) noexcept;
    void MoveToY(int y) noexcept;
    void MoveToXY(int x, int y) noexcept
    {
        MoveToX(x);
        MoveToY(y);
    }
    void MoveToXY(POINT pt) noexcept { MoveToXY(pt.x, pt.y); }

    // Swaps left/right and top/bottom where needed so that width and height are not negative.
    void NormalizeRect() noexcept;

    // The overlap of two rectangles; when it is empty the result is set to all zeros and FALSE returned.
    BOOL IntersectRect(const RECT* r1, const RECT* r2) noexcept;
    // The smallest rectangle holding both; an empty operand is ignored. FALSE when the result is empty.
    BOOL UnionRect(const RECT* r1, const RECT* r2) noexcept;
    // The part of r1 not covered by r2 when that part is a rectangle, else r1 itself.
    BOOL SubtractRect(const RECT* r1, const RECT* r2) noexcept;

    bool operator==(const RECT& rect) const noexcept;
    bool operator!=(const RECT& rect) const noexcept { return !(*this == rect); }
    void operator+=(POINT pt) noexcept { OffsetRect(pt); }
    void operator+=(SIZE size) noexcept { OffsetRect(size); }
    void operator+=(const RECT* rect) noexcept { InflateRect(rect); }
    void operator-=(POINT pt) noexcept { OffsetRect(-pt.x, -pt.y); }
    void operator-=(SIZE size) noexcept { OffsetRect(-size.cx, -size.cy); }
    void operator-=(const RECT* rect) noexcept { DeflateRect(rect); }
    void operator&=(const RECT& rect) noexcept { IntersectRect(this, &rect); }
    void operator|=(const RECT& rect) noexcept { UnionRect(this, &rect); }

    CRect operator+(POINT pt) const noexcept;
    CRect operator-(POINT pt) const noexcept;
    CRect operator+(SIZE size) const noexcept;
    CRect operator-(SIZE size) const noexcept;
    CRect operator+(const RECT* rect) const noexcept;
    CRect operator-(const RECT* rect) const noexcept;
    CRect operator&(const RECT& rect) const noexcept;
    CRect operator|(const RECT& rect) const noexcept;
};
