// The flat GDI calls on device contexts: they find the context and forward to it.
#include "gdi/zorvdc.h"
#include "gdi/zorvgdiobject.h"
#include "gdi/zorvmemorydc.h"
#include "gdi/wingdi.h"

#include <QString>

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// The result is shared, so a caller keeps the context alive until its call returns. It is null for
// an unknown handle, which callers turn into their own failure value.
std::shared_ptr<CZorvDc> Dc(HDC hdc)
{
    return ZorvGdiFindDc(hdc);
}

// A negative count means the text ends at its zero; otherwise exactly count characters are taken.
// Null text gives an empty string whatever the count.
QString Wide(LPCWSTR text, int count)
{
    if (!text)
        return {};
    if (count < 0)
        return QString::fromWCharArray(text);
    return QString::fromWCharArray(text, count);
}

// Bytes are taken as UTF-8 and count is in bytes, not characters: "é" needs a count of 2.
QString Narrow(LPCSTR text, int count)
{
    if (!text)
        return {};
    return count < 0 ? QString::fromUtf8(text) : QString::fromUtf8(text, count);
}

} // namespace

// The handle passed in is not used: the new context is a memory context whatever it is meant to be
// compatible with.
HDC CreateCompatibleDC(HDC)
{
    return ZorvGdiAddDc(std::make_shared<CZorvMemoryDc>());
}

BOOL DeleteDC(HDC hdc)
{
    // Holding the pointer here keeps the context alive while its handle is removed; if nothing
    // else owns it, it is destroyed on return.
    auto dc = Dc(hdc);
    if (!dc)
        return FALSE;
    return ZorvGdiRemoveDc(hdc) ? TRUE : FALSE;
}

HGDIOBJ SelectObject(HDC hdc, HGDIOBJ object)
{
    auto dc = Dc(hdc);
    return dc ? dc->Select(object) : nullptr;
}

HGDIOBJ GetCurrentObject(HDC hdc, UINT type)
{
    auto dc = Dc(hdc);
    return dc ? dc->CurrentObject(type) : nullptr;
}

int SaveDC(HDC hdc)
{
    auto dc = Dc(hdc);
    return dc ? dc->Save() : 0;
}

BOOL RestoreDC(HDC hdc, int saved)
{
    auto dc = Dc(hdc);
    return dc && dc->Restore(saved) ? TRUE : FALSE;
}

int GetDeviceCaps(HDC hdc, int index)
{
    auto dc = Dc(hdc);
    return dc ? dc->DeviceCaps(index) : 0;
}

// Generates a setter and getter pair for one field of the context's state. `valid` is an
// expression over the setter's parameter `value`; if it is false, or the context is unknown, the
// setter returns 0 and leaves the field alone. Otherwise it returns the previous value:
// SetBkMode(OPAQUE) on a transparent context answers TRANSPARENT.
#define ZORV_DC_ATTRIBUTE(Setter, Getter, Type, member, valid)                                                     \
    Type Setter(HDC hdc, Type value)                                                                               \
    {                                                                                                              \
        auto dc = Dc(hdc);                                                                                         \
        if (!dc || !(valid))                                                                                       \
            return 0;                                                                                              \
        Type old = dc->State().member;                                                                             \
        dc->State().member = value;                                                                                \
        return old;                                                                                                \
    }                                                                                                              \
    Type Getter(HDC hdc)                                                                                           \
    {                                                                                                              \
        auto dc = Dc(hdc);                                                                                         \
        return dc ? dc->State().member : 0;                                                                        \
    }

// The accepted range is 1 to 16, so 0 can never be stored through this setter and stays free as
// the failure value.
ZORV_DC_ATTRIBUTE(SetROP2, GetROP2, int, rop2, value >= R2_BLACK && value <= R2_WHITE)
ZORV_DC_ATTRIBUTE(SetBkMode, GetBkMode, int, bkMode, value == TRANSPARENT || value == OPAQUE)
ZORV_DC_ATTRIBUTE(SetPolyFillMode, GetPolyFillMode, int, fillMode, value == ALTERNATE || value == WINDING)
ZORV_DC_ATTRIBUTE(SetStretchBltMode, GetStretchBltMode, int, stretchMode, value >= BLACKONWHITE && value <= HALFTONE)
ZORV_DC_ATTRIBUTE(SetArcDirection, GetArcDirection, int, arcDirection, value == AD_COUNTERCLOCKWISE || value == AD_CLOCKWISE)
ZORV_DC_ATTRIBUTE(SetTextAlign, GetTextAlign, UINT, textAlign, true)
#undef ZORV_DC_ATTRIBUTE

COLORREF SetBkColor(HDC hdc, COLORREF color)
{
    auto dc = Dc(hdc);
    if (!dc)
        return CLR_INVALID;
    COLORREF old = dc->State().bkColor;
    // Keeps the three colour bytes and drops the top one: 0x02123456 is stored as 0x00123456. A
    // stored colour can therefore never equal CLR_INVALID, the failure value.
    dc->State().bkColor = color & 0x00FFFFFF;
    return old;
}

COLORREF GetBkColor(HDC hdc)
{
    auto dc = Dc(hdc);
    return dc ? dc->State().bkColor : CLR_INVALID;
}

COLORREF SetTextColor(HDC hdc, COLORREF color)
{
    auto dc = Dc(hdc);
    if (!dc)
        return CLR_INVALID;
    COLORREF old = dc->State().textColor;
    dc->State().textColor = color & 0x00FFFFFF;
    return old;
}

COLORREF GetTextColor(HDC hdc)
{
    auto dc = Dc(hdc);
    return dc ? dc->State().textColor : CLR_INVALID;
}

BOOL SetBrushOrgEx(HDC hdc, int x, int y, LPPOINT previous)
{
    auto dc = Dc(hdc);
    if (!dc)
        return FALSE;
    // Copied out before the new origin is stored, since the state keeps no older value.
    if (previous)
        *previous = dc->State().brushOrg;
    dc->State().brushOrg = POINT{x, y};
    return TRUE;
}

int SetMapMode(HDC hdc, int mode)
{
    auto dc = Dc(hdc);
    // The mapping itself decides what to accept and what to answer; 0 is added here only for an
    // unknown context.
    return dc ? dc->State().mapping.SetMode(mode) : 0;
}

int GetMapMode(HDC hdc)
{
    auto dc = Dc(hdc);
    return dc ? dc->State().mapping.Mode() : 0;
}

namespace {

// The origin and extent calls differ only in which value of the mapping they read and write:
// each answers the previous value through `previous` when asked, and FALSE for an unknown context.
template <class Value, class Get, class Set>
BOOL ChangeMapping(HDC hdc, Value* previous, Get get, Set set)
{
    auto dc = Dc(hdc);
    if (!dc)
        return FALSE;
    CZorvGdiMapping& mapping = dc->State().mapping;
    // Read before `set` runs, because it serves twice: as the answer through `previous` and as the
    // base to which the offset calls add.
    const Value old = (mapping.*get)();
    // Filled in even when `set` then refuses the new value, so a FALSE result does not mean that
    // `previous` was left untouched.
    if (previous)
        *previous = old;
    return set(mapping, old) ? TRUE : FALSE;
}

// Here the pointer is the whole purpose of the call, so null is refused, while ChangeMapping takes
// it as optional.
template <class Value, class Get>
BOOL ReadMapping(HDC hdc, Value* out, Get get)
{
    auto dc = Dc(hdc);
    if (!dc || !out)
        return FALSE;
    *out = (dc->State().mapping.*get)();
    return TRUE;
}

} // namespace

BOOL SetWindowOrgEx(HDC hdc, int x, int y, LPPOINT previous)
{
    // Replaces the origin outright and ignores the old value; as the lambda always returns true,
    // only an unknown context gives FALSE.
    return ChangeMapping(hdc, previous, &CZorvGdiMapping::WindowOrg,
        [&](CZorvGdiMapping& m, POINT) { m.SetWindowOrg(POINT{x, y}); return true; });
}

BOOL GetWindowOrgEx(HDC hdc, LPPOINT origin)
{
    return ReadMapping(hdc, origin, &CZorvGdiMapping::WindowOrg);
}

BOOL SetViewportOrgEx(HDC hdc, int x, int y, LPPOINT previous)
{
    return ChangeMapping(hdc, previous, &CZorvGdiMapping::ViewportOrg,
        [&](CZorvGdiMapping& m, POINT) { m.SetViewportOrg(POINT{x, y}); return true; });
}

BOOL GetViewportOrgEx(HDC hdc, LPPOINT origin)
{
    return ReadMapping(hdc, origin, &CZorvGdiMapping::ViewportOrg);
}

BOOL OffsetViewportOrgEx(HDC hdc, int dx, int dy, LPPOINT previous)
{
    // Adds to the old origin handed in by ChangeMapping: from (10, 5) an offset of (3, -5) gives
    // (13, 0).
    return ChangeMapping(hdc, previous, &CZorvGdiMapping::ViewportOrg,
        [&](CZorvGdiMapping& m, POINT o) { m.SetViewportOrg(POINT{o.x + dx, o.y + dy}); return true; });
}

BOOL OffsetWindowOrgEx(HDC hdc, int dx, int dy, LPPOINT previous)
{
    return ChangeMapping(hdc, previous, &CZorvGdiMapping::WindowOrg,
        [&](CZorvGdiMapping& m, POINT o) { m.SetWindowOrg(POINT{o.x + dx, o.y + dy}); return true; });
}

BOOL SetWindowExtEx(HDC hdc, int cx, int cy, LPSIZE previous)
{
    // Unlike an origin, an extent can be refused by the mapping, and its answer becomes the result
    // of the call.
    return ChangeMapping(hdc, previous, &CZorvGdiMapping::WindowExt,
        [&](CZorvGdiMapping& m, SIZE) { return m.SetWindowExt(SIZE{cx, cy}); });
}

BOOL GetWindowExtEx(HDC hdc, LPSIZE extent)
{
    return ReadMapping(hdc, extent, &CZorvGdiMapping::WindowExt);
}

BOOL SetViewportExtEx(HDC hdc, int cx, int cy, LPSIZE previous)
{
    return ChangeMapping(hdc, previous, &CZorvGdiMapping::ViewportExt,
        [&](CZorvGdiMapping& m, SIZE) { return m.SetViewportExt(SIZE{cx, cy}); });
}

BOOL GetViewportExtEx(HDC hdc, LPSIZE extent)
{
    return ReadMapping(hdc, extent, &CZorvGdiMapping::ViewportExt);
}

BOOL LPtoDP(HDC hdc, LPPOINT points, int count)
{
    auto dc = Dc(hdc);
    // Null points are accepted with a count of 0, which succeeds and does nothing. A negative
    // count is refused even with valid points.
    if (!dc || (!points && count > 0) || count < 0)
        return FALSE;
    for (int i = 0; i < count; ++i)
        points[i] = dc->Mapping().LPtoDP(points[i]);
    return TRUE;
}

BOOL DPtoLP(HDC hdc, LPPOINT points, int count)
{
    auto dc = Dc(hdc);
    if (!dc || (!points && count > 0) || count < 0)
        return FALSE;
    // Converts in place, so the caller's logical points replace the device points it passed.
    for (int i = 0; i < count; ++i)
        points[i] = dc->Mapping().DPtoLP(points[i]);
    return TRUE;
}

namespace {
// Maps both corners and then sorts them, because a mapping may flip an axis. Corners landing at
// (10, 80) and (50, 20) give a rectangle at (10, 20), 40 wide and 60 high; the right and bottom
// edges stay outside it.
QRect LogicalToDeviceRect(const CZorvDc& dc, int l, int t, int r, int b)
{
    POINT a = dc.Mapping().LPtoDP(POINT{l, t});
    POINT c = dc.Mapping().LPtoDP(POINT{r, b});
    return QRect(QPoint(std::min(a.x, c.x), std::min(a.y, c.y)), QSize(std::abs(c.x - a.x), std::abs(c.y - a.y)));
}

QRegion CurrentClip(const CZorvDc& dc)
{
    // The flag, not the region, tells whether a clip is set: an empty region with the flag on
    // hides everything, while no flag means the whole device surface.
    if (dc.State().hasClip)
        return dc.State().clip;
    QSize s = dc.DeviceSize();
    return QRegion(0, 0, s.width(), s.height());
}
} // namespace

int SelectClipRgn(HDC hdc, HRGN region)
{
    auto dc = Dc(hdc);
    if (!dc)
        return ERROR;
    // A null region removes the clip, so drawing is again limited only by the surface.
    if (!region) {
        dc->State().hasClip = false;
        dc->State().clip = QRegion();
        return SIMPLEREGION;
    }
    auto rgn = ZorvGdiFind<CZorvGdiRegion>(region);
    if (!rgn)
        return ERROR;
    // The region is taken as device coordinates, with no mapping applied, whereas
    // IntersectClipRect and ExcludeClipRect map their logical rectangles first.
    dc->State().hasClip = true;
    dc->State().clip = rgn->region;
    return RegionKind(rgn->region);
}

int IntersectClipRect(HDC hdc, int left, int top, int right, int bottom)
{
    auto dc = Dc(hdc);
    if (!dc)
        return ERROR;
    // Without a clip this starts from the whole surface: on a 100 by 100 device, a rectangle
    // mapped to 50 to 150 on both axes leaves pixels 50 to 99. The result is stored as an explicit
    // clip.
    QRegion clip = CurrentClip(*dc) & QRegion(LogicalToDeviceRect(*dc, left, top, right, bottom));
    dc->State().hasClip = true;
    dc->State().clip = clip;
    return RegionKind(clip);
}

int ExcludeClipRect(HDC hdc, int left, int top, int right, int bottom)
{
    auto dc = Dc(hdc);
    if (!dc)
        return ERROR;
    // If the rectangle covers all that was visible, the clip becomes empty but stays set, so
    // nothing is drawn until it is changed.
    QRegion clip = CurrentClip(*dc).subtracted(QRegion(LogicalToDeviceRect(*dc, left, top, right, bottom)));
    dc->State().hasClip = true;
    dc->State().clip = clip;
    return RegionKind(clip);
}

int GetClipBox(HDC hdc, LPRECT rect)
{
    auto dc = Dc(hdc);
    if (!dc || !rect)
        return ERROR;
    QRegion clip = CurrentClip(*dc);
    QRect b = clip.boundingRect();
    POINT a = dc->Mapping().DPtoLP(POINT{b.left(), b.top()});
    // Uses left plus width because QRect::right() is the last pixel inside, while a RECT's right
    // edge lies just outside: left 10 and width 40 must give 50, not 49. The same holds for the
    // bottom.
    POINT c = dc->Mapping().DPtoLP(POINT{b.left() + b.width(), b.top() + b.height()});
    *rect = RECT{std::min(a.x, c.x), std::min(a.y, c.y), std::max(a.x, c.x), std::max(a.y, c.y)};
    return RegionKind(clip);
}

BOOL MoveToEx(HDC hdc, int x, int y, LPPOINT previous)
{
    auto dc = Dc(hdc);
    if (!dc)
        return FALSE;
    if (previous)
        *previous = dc->State().cp;
    // Nothing is drawn; the point is kept as passed, in logical units, and PolylineTo starts from
    // it.
    dc->State().cp = POINT{x, y};
    return TRUE;
}

BOOL GetCurrentPositionEx(HDC hdc, LPPOINT point)
{
    auto dc = Dc(hdc);
    if (!dc || !point)
        return FALSE;
    *point = dc->State().cp;
    return TRUE;
}

BOOL LineTo(HDC hdc, int x, int y)
{
    auto dc = Dc(hdc);
    return dc ? dc->LineTo(x, y) : FALSE;
}

BOOL Polyline(HDC hdc, const POINT* points, int count)
{
    auto dc = Dc(hdc);
    return dc ? dc->Polyline(points, count) : FALSE;
}

BOOL PolylineTo(HDC hdc, const POINT* points, DWORD count)
{
    auto dc = Dc(hdc);
    // The upper limit leaves room for the extra starting point: 0x7FFFFFFE + 1 is the largest
    // value the cast to int below can hold.
    if (!dc || !points || count == 0 || count > 0x7FFFFFFE)
        return FALSE;
    std::vector<POINT> all;
    all.reserve(count + 1);
    all.push_back(dc->State().cp);
    all.insert(all.end(), points, points + count);
    BOOL ok = dc->Polyline(all.data(), static_cast<int>(all.size()));
    // The position moves to the last point even if drawing failed. It must change only after the
    // old position has been used as the first point.
    dc->State().cp = points[count - 1];
    return ok;
}

BOOL Polygon(HDC hdc, const POINT* points, int count)
{
    auto dc = Dc(hdc);
    return dc ? dc->Polygon(points, count) : FALSE;
}

BOOL PolyPolygon(HDC hdc, const POINT* points, const INT* counts, int polygons)
{
    auto dc = Dc(hdc);
    return dc ? dc->PolyPolygon(points, counts, polygons) : FALSE;
}

BOOL Rectangle(HDC hdc, int left, int top, int right, int bottom)
{
    auto dc = Dc(hdc);
    return dc ? dc->Rectangle(left, top, right, bottom) : FALSE;
}

BOOL Ellipse(HDC hdc, int left, int top, int right, int bottom)
{
    auto dc = Dc(hdc);
    return dc ? dc->Ellipse(left, top, right, bottom) : FALSE;
}

BOOL Arc(HDC hdc, int left, int top, int right, int bottom, int xStart, int yStart, int xEnd, int yEnd)
{
    auto dc = Dc(hdc);
    return dc ? dc->Arc(left, top, right, bottom, xStart, yStart, xEnd, yEnd) : FALSE;
}

BOOL AngleArc(HDC hdc, int x, int y, DWORD radius, FLOAT startAngle, FLOAT sweepAngle)
{
    auto dc = Dc(hdc);
    return dc ? dc->AngleArc(x, y, radius, startAngle, sweepAngle) : FALSE;
}

int FillRect(HDC hdc, const RECT* rect, HBRUSH brush)
{
    auto dc = Dc(hdc);
    // The brush may be a system colour index plus one instead of a handle: COLOR_WINDOW + 1 is 6
    // and becomes the brush of colour 5. Null is not in that range. The swap must come before the
    // lookup, which needs a real handle.
    auto value = reinterpret_cast<std::uintptr_t>(brush);
    if (value > 0 && value <= COLOR_MENUBAR + 1)
        brush = GetSysColorBrush(static_cast<int>(value) - 1);
    auto b = ZorvGdiFind<CZorvGdiBrush>(brush);
    if (!dc || !rect || !b)
        return 0;
    return dc->FillRect(*rect, *b);
}

int FrameRect(HDC hdc, const RECT* rect, HBRUSH brush)
{
    auto dc = Dc(hdc);
    // Takes brush handles only; the colour index form that FillRect accepts is not converted here.
    auto b = ZorvGdiFind<CZorvGdiBrush>(brush);
    if (!dc || !rect || !b)
        return 0;
    return dc->FrameRect(*rect, *b);
}

BOOL InvertRect(HDC hdc, const RECT* rect)
{
    auto dc = Dc(hdc);
    return dc && rect ? dc->InvertRect(*rect) : FALSE;
}

BOOL DrawFocusRect(HDC hdc, const RECT* rect)
{
    auto dc = Dc(hdc);
    return dc && rect ? dc->DrawFocusRect(*rect) : FALSE;
}

COLORREF SetPixel(HDC hdc, int x, int y, COLORREF color)
{
    auto dc = Dc(hdc);
    return dc ? dc->SetPixel(x, y, color) : CLR_INVALID;
}

COLORREF GetPixel(HDC hdc, int x, int y)
{
    auto dc = Dc(hdc);
    return dc ? dc->GetPixel(x, y) : CLR_INVALID;
}

BOOL PatBlt(HDC hdc, int x, int y, int width, int height, DWORD rop)
{
    auto dc = Dc(hdc);
    return dc ? dc->PatBlt(x, y, width, height, rop) : FALSE;
}

BOOL BitBlt(HDC dest, int x, int y, int width, int height, HDC source, int xSrc, int ySrc, DWORD rop)
{
    auto dc = Dc(dest);
    auto src = Dc(source);
    if (!dc)
        return FALSE;
    // A copy without scaling: the source size is the destination size. The source may be null, as
    // raster operations such as PATCOPY need none, so only the destination is checked here.
    return dc->StretchBlt(x, y, width, height, src.get(), xSrc, ySrc, width, height, rop, "BitBlt");
}

BOOL StretchBlt(HDC dest, int x, int y, int width, int height, HDC source, int xSrc, int ySrc, int widthSrc,
    int heightSrc, DWORD rop)
{
    auto dc = Dc(dest);
    auto src = Dc(source);
    if (!dc)
        return FALSE;
    return dc->StretchBlt(x, y, width, height, src.get(), xSrc, ySrc, widthSrc, heightSrc, rop, "StretchBlt");
}

BOOL TextOutW(HDC hdc, int x, int y, LPCWSTR text, int count)
{
    auto dc = Dc(hdc);
    return dc ? dc->TextOut(x, y, Wide(text, count)) : FALSE;
}

BOOL TextOutA(HDC hdc, int x, int y, LPCSTR text, int count)
{
    auto dc = Dc(hdc);
    return dc ? dc->TextOut(x, y, Narrow(text, count)) : FALSE;
}

int DrawTextW(HDC hdc, LPCWSTR text, int count, LPRECT rect, UINT format)
{
    auto dc = Dc(hdc);
    return dc && rect ? dc->DrawText(Wide(text, count), *rect, format) : 0;
}

int DrawTextA(HDC hdc, LPCSTR text, int count, LPRECT rect, UINT format)
{
    auto dc = Dc(hdc);
    return dc && rect ? dc->DrawText(Narrow(text, count), *rect, format) : 0;
}

namespace {
BOOL Extent(HDC hdc, const QString& text, LPSIZE size)
{
    auto dc = Dc(hdc);
    double w = 0;
    double h = 0;
    // The context is tested first, as measuring goes through it. On failure the caller's size is
    // left unchanged; on success the measured width and height are converted to logical units,
    // each along its own axis.
    if (!dc || !size || !dc->MeasureText(text, &w, &h))
        return FALSE;
    size->cx = dc->ToLogicalX(w);
    size->cy = dc->ToLogicalY(h);
    return TRUE;
}
} // namespace

BOOL GetTextExtentPoint32W(HDC hdc, LPCWSTR text, int count, LPSIZE size)
{
    return Extent(hdc, Wide(text, count), size);
}

BOOL GetTextExtentPoint32A(HDC hdc, LPCSTR text, int count, LPSIZE size)
{
    return Extent(hdc, Narrow(text, count), size);
}

BOOL GetTextMetricsW(HDC hdc, TEXTMETRICW* metrics)
{
    auto dc = Dc(hdc);
    return dc && dc->FontMetrics(metrics) ? TRUE : FALSE;
}
