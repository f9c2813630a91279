// Regions (device units), on QRegion.
#include "gdi/zorvdc.h"
#include "gdi/wingdi.h"
#include "gdi/zorvgdiobject.h"

#include <algorithm>

namespace {

// Accepts the corners in either order and treats right and bottom as exclusive, since QRect is
// built from a corner and a size. Box(10, 0, 4, 5) starts at (4, 0) with size 6 by 5 and so covers
// columns 4 to 9.
QRect Box(int l, int t, int r, int b)
{
    return QRect(QPoint(std::min(l, r), std::min(t, b)), QSize(std::abs(r - l), std::abs(b - t)));
}

HRGN Make(QRegion region)
{
    auto r = std::make_shared<CZorvGdiRegion>();
    r->region = std::move(region);
    return static_cast<HRGN>(ZorvGdiAddObject(r));
}

} // namespace

HRGN CreateRectRgn(int left, int top, int right, int bottom)
{
    return Make(QRegion(Box(left, top, right, bottom)));
}

HRGN CreateRectRgnIndirect(const RECT* rect)
{
    return rect ? CreateRectRgn(rect->left, rect->top, rect->right, rect->bottom) : nullptr;
}

HRGN CreateEllipticRgn(int left, int top, int right, int bottom)
{
    return Make(QRegion(Box(left, top, right, bottom), QRegion::Ellipse));
}

// The destination must be an existing region, and its old contents are replaced. It may also be
// one of the sources, because the QRegion operations build a new region before the assignment. An
// unknown mode returns ERROR and leaves the destination as it was.
int CombineRgn(HRGN dest, HRGN src1, HRGN src2, int mode)
{
    auto d = ZorvGdiFind<CZorvGdiRegion>(dest);
    auto a = ZorvGdiFind<CZorvGdiRegion>(src1);
    if (!d || !a)
        return ERROR;
    // A copy returns before src2 is looked up, so the caller may pass a null src2 in this mode.
    if (mode == RGN_COPY) {
        d->region = a->region;
        return RegionKind(d->region);
    }
    auto b = ZorvGdiFind<CZorvGdiRegion>(src2);
    if (!b)
        return ERROR;
    switch (mode) {
    case RGN_AND: d->region = a->region.intersected(b->region); break;
    case RGN_OR: d->region = a->region.united(b->region); break;
    case RGN_XOR: d->region = a->region.xored(b->region); break;
    case RGN_DIFF: d->region = a->region.subtracted(b->region); break;
    default: return ERROR;
    }
    return RegionKind(d->region);
}

BOOL SetRectRgn(HRGN region, int left, int top, int right, int bottom)
{
    auto r = ZorvGdiFind<CZorvGdiRegion>(region);
    if (!r)
        return FALSE;
    r->region = QRegion(Box(left, top, right, bottom));
    return TRUE;
}

int OffsetRgn(HRGN region, int dx, int dy)
{
    auto r = ZorvGdiFind<CZorvGdiRegion>(region);
    if (!r)
        return ERROR;
    r->region.translate(dx, dy);
    return RegionKind(r->region);
}

BOOL PtInRegion(HRGN region, int x, int y)
{
    auto r = ZorvGdiFind<CZorvGdiRegion>(region);
    return r && r->region.contains(QPoint(x, y)) ? TRUE : FALSE;
}

BOOL RectInRegion(HRGN region, const RECT* rect)
{
    auto r = ZorvGdiFind<CZorvGdiRegion>(region);
    // An overlap needs a shared pixel: a rectangle ending at 4 does not meet a region starting at
    // 4, as the right edge is exclusive.
    return r && rect && r->region.intersects(Box(rect->left, rect->top, rect->right, rect->bottom)) ? TRUE : FALSE;
}

BOOL EqualRgn(HRGN a, HRGN b)
{
    auto ra = ZorvGdiFind<CZorvGdiRegion>(a);
    auto rb = ZorvGdiFind<CZorvGdiRegion>(b);
    return ra && rb && ra->region == rb->region ? TRUE : FALSE;
}

int GetRgnBox(HRGN region, LPRECT rect)
{
    auto r = ZorvGdiFind<CZorvGdiRegion>(region);
    if (!r || !rect)
        return ERROR;
    // QRect::right() is left + width - 1, so the exclusive edge is computed from the width: left 4
    // and width 6 give right 10.
    QRect b = r->region.boundingRect();
    *rect = r->region.isEmpty() ? RECT{0, 0, 0, 0} : RECT{b.left(), b.top(), b.left() + b.width(), b.top() + b.height()};
    return RegionKind(r->region);
}

BOOL FillRgn(HDC hdc, HRGN region, HBRUSH brush)
{
    // The three shared pointers keep the context, region and brush alive through the call, even if
    // their handles are deleted meanwhile.
    auto dc = ZorvGdiFindDc(hdc);
    auto r = ZorvGdiFind<CZorvGdiRegion>(region);
    auto b = ZorvGdiFind<CZorvGdiBrush>(brush);
    if (!dc || !r || !b)
        return FALSE;
    return dc->FillRegion(r->region, *b);
}
