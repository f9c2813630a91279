// GDI object creation, the handle table, stock objects, GetObject.
#include "gdi/zorvgdiobject.h"
#include "gdi/wingdi.h"
#include "gdi/zorvrasterdc.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <mutex>

namespace {

// Guards the table and g_next. It isn't recursive, so code holding it must not call back into the
// add, find or remove functions.
std::mutex g_mutex;
// The table owns one reference to each object. Lookups hand out another, so an object removed from
// the table lives on until its current users let go.
std::map<std::uintptr_t, std::shared_ptr<CZorvGdiObject>>& Table()
{
    static std::map<std::uintptr_t, std::shared_ptr<CZorvGdiObject>> table;
    return table;
}
// Handles are numbers, not addresses. The counter only moves up, so the key of a deleted object
// isn't handed to the next one.
std::uintptr_t g_next = 0x200000;

// A negative width becomes 0, and the colour keeps only its three channel bytes.
std::shared_ptr<CZorvGdiPen> MakePen(DWORD style, int width, COLORREF color)
{
    auto pen = std::make_shared<CZorvGdiPen>();
    pen->style = style;
    pen->width = std::max(0, width);
    pen->color = color & 0x00FFFFFF;
    return pen;
}

// Builds and registers one stock object, or returns null for an index without a case, such as 9.
// GetStockObject calls it with its own lock held.
HGDIOBJ MakeStock(int index)
{
    std::shared_ptr<CZorvGdiObject> obj;
    auto brush = [](UINT style, COLORREF c) {
        auto b = std::make_shared<CZorvGdiBrush>();
        b->style = style;
        b->color = c;
        return b;
    };
    auto font = [](LONG height, LONG weight, const wchar_t* face, BYTE pitch) {
        auto f = std::make_shared<CZorvGdiFont>();
        f->logFont.lfHeight = height;
        f->logFont.lfWeight = weight;
        f->logFont.lfPitchAndFamily = pitch;
        std::wcsncpy(f->logFont.lfFaceName, face, LF_FACESIZE - 1);
        return f;
    };
    switch (index) {
    case WHITE_BRUSH: obj = brush(BS_SOLID, RGB(255, 255, 255)); break;
    case LTGRAY_BRUSH: obj = brush(BS_SOLID, RGB(192, 192, 192)); break;
    case GRAY_BRUSH: obj = brush(BS_SOLID, RGB(128, 128, 128)); break;
    case DKGRAY_BRUSH: obj = brush(BS_SOLID, RGB(64, 64, 64)); break;
    case BLACK_BRUSH: obj = brush(BS_SOLID, RGB(0, 0, 0)); break;
    case NULL_BRUSH: obj = brush(BS_NULL, 0); break;
    case DC_BRUSH: obj = brush(BS_SOLID, RGB(255, 255, 255)); break;
    case WHITE_PEN: obj = MakePen(PS_SOLID, 0, RGB(255, 255, 255)); break;
    case BLACK_PEN: obj = MakePen(PS_SOLID, 0, RGB(0, 0, 0)); break;
    case DC_PEN: obj = MakePen(PS_SOLID, 0, RGB(0, 0, 0)); break;
    case NULL_PEN: obj = MakePen(PS_NULL, 0, 0); break;
    case OEM_FIXED_FONT:
    case ANSI_FIXED_FONT:
    case SYSTEM_FIXED_FONT: obj = font(16, FW_NORMAL, L"Courier New", FIXED_PITCH | FF_MODERN); break;
    case ANSI_VAR_FONT: obj = font(13, FW_NORMAL, L"MS Sans Serif", VARIABLE_PITCH | FF_SWISS); break;
    case SYSTEM_FONT:
    case DEVICE_DEFAULT_FONT: obj = font(16, FW_BOLD, L"System", VARIABLE_PITCH | FF_SWISS); break;
    case DEFAULT_GUI_FONT: obj = font(-11, FW_NORMAL, L"MS Shell Dlg", VARIABLE_PITCH | FF_SWISS); break;
    default: return nullptr;
    }
    // Set before the object is registered, so DeleteObject can't find it unmarked.
    obj->stock = true;
    return ZorvGdiAddObject(obj);
}

} // namespace

HGDIOBJ ZorvGdiAddObject(std::shared_ptr<CZorvGdiObject> object)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    // Advanced before use, so the first handle is 0x200004 and the null handle is not a key.
    g_next += 4;
    Table()[g_next] = std::move(object);
    return reinterpret_cast<HGDIOBJ>(g_next);
}

// Returns an empty pointer for a null or unknown handle. The result keeps the object alive after
// the lock is gone, but does not guard its contents against other threads.
std::shared_ptr<CZorvGdiObject> ZorvGdiFindObject(HGDIOBJ handle)
{
    // Declared outside the inner block so that g_mutex is released before the painter call below.
    std::shared_ptr<CZorvGdiObject> found;
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        auto it = Table().find(reinterpret_cast<std::uintptr_t>(handle));
        if (it != Table().end()) found = it->second;
    }
    // Whoever looks a bitmap up may read, change, select or delete its image.
    if (found && found->Type() == OBJ_BITMAP) ZorvGdiReleaseKeptPainter();
    return found;
}

// Drops only the table's reference and makes no stock or selection check; DeleteObject does those
// first.
bool ZorvGdiRemoveObject(HGDIOBJ handle)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    return Table().erase(reinterpret_cast<std::uintptr_t>(handle)) != 0;
}

HGDIOBJ GetStockObject(int index)
{
    // A separate lock, because MakeStock takes g_mutex through ZorvGdiAddObject and sharing one
    // mutex would deadlock.
    static std::mutex stockMutex;
    // One slot per index up to DC_PEN (19), filled on first request; later calls return the same
    // handle.
    static HGDIOBJ stock[20] = {};
    if (index < 0 || index >= 20)
        return nullptr;
    std::lock_guard<std::mutex> lock(stockMutex);
    if (!stock[index])
        stock[index] = MakeStock(index);
    return stock[index];
}

// Takes styles 0 to 6 only; PS_USERSTYLE needs the dash array that ExtCreatePen accepts.
HPEN CreatePen(int style, int width, COLORREF color)
{
    if (style < PS_SOLID || style > PS_INSIDEFRAME)
        return nullptr;
    // A dashed or dotted pen wider than one unit is drawn solid.
    if (width > 1 && style >= PS_DASH && style <= PS_DASHDOTDOT)
        style = PS_SOLID;
    return static_cast<HPEN>(ZorvGdiAddObject(MakePen(static_cast<DWORD>(style), width, color)));
}

HPEN CreatePenIndirect(const LOGPEN* logPen)
{
    return logPen ? CreatePen(static_cast<int>(logPen->lopnStyle), logPen->lopnWidth.x, logPen->lopnColor) : nullptr;
}

// Validates the packed style, then stores it whole in the pen, caps and joins included. For
// 0x00010207, kind is 7 (PS_USERSTYLE) and the type is geometric.
HPEN ExtCreatePen(DWORD style, DWORD width, const LOGBRUSH* brush, DWORD styleCount, const DWORD* styles)
{
    if (!brush)
        return nullptr;
    int kind = static_cast<int>(style & PS_STYLE_MASK);
    bool geometric = (style & PS_TYPE_MASK) == PS_GEOMETRIC;
    if (kind == PS_USERSTYLE) {
        // A user style needs 1 to 16 entries. Any other style must come with a zero count and a
        // null array.
        if (styleCount == 0 || styleCount > 16 || !styles)
            return nullptr;
    } else if (styleCount != 0 || styles) {
        return nullptr;
    }
    if (!geometric && width != 1)
        return nullptr; // a cosmetic pen is one pixel wide
    // The width is stored as an int; a larger value would turn negative and MakePen would make it
    // 0.
    if (width > 0x7FFFFFFF)
        return nullptr;
    auto pen = MakePen(style, static_cast<int>(width), brush->lbStyle == BS_NULL ? 0 : brush->lbColor);
    pen->extended = true;
    // A null brush makes the pen invisible: only the style nibble changes, so 0x00010201 becomes
    // 0x00010205.
    if (brush->lbStyle == BS_NULL)
        pen->style = (style & ~PS_STYLE_MASK) | PS_NULL;
    // The entries are copied, so the caller's array may go away afterwards.
    if (kind == PS_USERSTYLE)
        pen->userStyle.assign(styles, styles + styleCount);
    return static_cast<HPEN>(ZorvGdiAddObject(pen));
}

HBRUSH CreateSolidBrush(COLORREF color)
{
    auto b = std::make_shared<CZorvGdiBrush>();
    b->style = BS_SOLID;
    b->color = color & 0x00FFFFFF;
    return static_cast<HBRUSH>(ZorvGdiAddObject(b));
}

HBRUSH CreateHatchBrush(int hatch, COLORREF color)
{
    if (hatch < HS_HORIZONTAL || hatch > HS_DIAGCROSS)
        return nullptr;
    auto b = std::make_shared<CZorvGdiBrush>();
    b->style = BS_HATCHED;
    b->color = color & 0x00FFFFFF;
    b->hatch = hatch;
    return static_cast<HBRUSH>(ZorvGdiAddObject(b));
}

HBRUSH CreateBrushIndirect(const LOGBRUSH* lb)
{
    if (!lb)
        return nullptr;
    switch (lb->lbStyle) {
    case BS_SOLID: return CreateSolidBrush(lb->lbColor);
    // Gives out the shared stock brush. Callers may still pass it to DeleteObject, which reports
    // success and keeps it.
    case BS_NULL: return static_cast<HBRUSH>(GetStockObject(NULL_BRUSH));
    case BS_HATCHED:
        // Checked before the cast to int, since narrowing could turn a large 64-bit value into a
        // valid hatch.
        if (lb->lbHatch > HS_DIAGCROSS)
            return nullptr;
        return CreateHatchBrush(static_cast<int>(lb->lbHatch), lb->lbColor);
    case BS_PATTERN: return CreatePatternBrush(reinterpret_cast<HBITMAP>(lb->lbHatch));
    default: return nullptr;
    }
}

HBRUSH CreatePatternBrush(HBITMAP bitmap)
{
    auto bm = ZorvGdiFind<CZorvGdiBitmap>(bitmap);
    if (!bm)
        return nullptr;
    auto b = std::make_shared<CZorvGdiBrush>();
    b->style = BS_PATTERN;
    // A deep copy, so the bitmap can be redrawn or deleted without affecting the brush.
    b->pattern = bm->image.copy();
    return static_cast<HBRUSH>(ZorvGdiAddObject(b));
}

HFONT CreateFontIndirectW(const LOGFONTW* logFont)
{
    if (!logFont)
        return nullptr;
    auto f = std::make_shared<CZorvGdiFont>();
    f->logFont = *logFont;
    f->logFont.lfFaceName[LF_FACESIZE - 1] = 0; // a face name from a file may lack its terminator
    return static_cast<HFONT>(ZorvGdiAddObject(f));
}

// Packs its arguments into a LOGFONTW and passes that on. The DWORD options keep only their low
// byte, and a null face name leaves the name empty.
HFONT CreateFontW(int height, int width, int escapement, int orientation, int weight, DWORD italic, DWORD underline,
    DWORD strikeOut, DWORD charSet, DWORD outPrecision, DWORD clipPrecision, DWORD quality, DWORD pitchAndFamily,
    LPCWSTR faceName)
{
    LOGFONTW lf{};
    lf.lfHeight = height;
    lf.lfWidth = width;
    lf.lfEscapement = escapement;
    lf.lfOrientation = orientation;
    lf.lfWeight = weight;
    lf.lfItalic = static_cast<BYTE>(italic);
    lf.lfUnderline = static_cast<BYTE>(underline);
    lf.lfStrikeOut = static_cast<BYTE>(strikeOut);
    lf.lfCharSet = static_cast<BYTE>(charSet);
    lf.lfOutPrecision = static_cast<BYTE>(outPrecision);
    lf.lfClipPrecision = static_cast<BYTE>(clipPrecision);
    lf.lfQuality = static_cast<BYTE>(quality);
    lf.lfPitchAndFamily = static_cast<BYTE>(pitchAndFamily);
    if (faceName)
        std::wcsncpy(lf.lfFaceName, faceName, LF_FACESIZE - 1);
    return CreateFontIndirectW(&lf);
}

// Every bitmap is held as 32-bit pixels. If either side is zero or negative, the result is 1 by 1,
// so 0 by 50 also gives a single pixel. Returns null above the pixel limit or if Qt can't allocate
// the image.
HBITMAP ZorvGdiCreateBitmap(int width, int height)
{
    if (width <= 0 || height <= 0)
        width = height = 1;
    if (static_cast<long long>(width) * height > kZorvMaxBitmapPixels)
        return nullptr;
    auto bm = std::make_shared<CZorvGdiBitmap>();
    bm->image = QImage(width, height, QImage::Format_RGB32);
    if (bm->image.isNull())
        return nullptr;
    // A new QImage has undefined contents, so it is cleared to opaque black.
    bm->image.fill(0xFF000000u);
    return static_cast<HBITMAP>(ZorvGdiAddObject(bm));
}

HBITMAP CreateCompatibleBitmap(HDC, int width, int height)
{
    return ZorvGdiCreateBitmap(width, height);
}

// Accepts one plane of 1 or 32 bits, with rows stored top first, unlike a bottom-up DIB. Null bits
// give a black bitmap.
HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitCount, const void* bits)
{
    if (planes != 1 || (bitCount != 1 && bitCount != 32))
        return nullptr;
    HBITMAP h = ZorvGdiCreateBitmap(width, height);
    if (!h || !bits)
        return h;
    auto bm = ZorvGdiFind<CZorvGdiBitmap>(h);
    const auto* src = static_cast<const BYTE*>(bits);
    int w = bm->image.width();
    // Rows are padded to 2 bytes here, not 4 as in a DIB: ten 1-bit pixels take 2 bytes.
    int rowBytes = bitCount == 1 ? ((w + 15) / 16) * 2 : w * 4;
    for (int y = 0; y < bm->image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(bm->image.scanLine(y));
        const BYTE* row = src + static_cast<std::size_t>(y) * rowBytes;
        for (int x = 0; x < w; ++x) {
            if (bitCount == 1) {
                // The highest bit is the leftmost pixel: x = 10 tests mask 0x20 in byte 1. Set
                // bits become white.
                bool set = row[x / 8] & (0x80 >> (x % 8));
                line[x] = set ? 0xFFFFFFFFu : 0xFF000000u;
            } else {
                // The source order is blue, green, red; its fourth byte is ignored and replaced by
                // 0xFF.
                line[x] = 0xFF000000u | (row[4 * x + 2] << 16) | (row[4 * x + 1] << 8) | row[4 * x];
            }
        }
    }
    return h;
}

BOOL DeleteObject(HGDIOBJ object)
{
    auto obj = ZorvGdiFindObject(object);
    if (!obj)
        return FALSE;
    // Reports success but leaves the object in place, because GetStockObject keeps giving out the
    // same handle.
    if (obj->stock)
        return TRUE;
    // A bitmap still selected into a DC is refused and stays valid.
    if (obj->Type() == OBJ_BITMAP && obj->selectedInto)
        return FALSE;
    return ZorvGdiRemoveObject(object) ? TRUE : FALSE;
}

DWORD GetObjectType(HGDIOBJ object)
{
    auto obj = ZorvGdiFindObject(object);
    if (!obj)
        return 0;
    // Both kinds of pen share one class, so the flag set by ExtCreatePen tells them apart.
    if (auto pen = std::dynamic_pointer_cast<CZorvGdiPen>(obj); pen && pen->extended)
        return OBJ_EXTPEN;
    return obj->Type();
}

// Copies the object's description into `buffer` and returns the byte count. A null buffer returns
// the size needed; one that is too small gets nothing and the result is 0.
int GetObjectW(HGDIOBJ object, int size, LPVOID buffer)
{
    auto obj = ZorvGdiFindObject(object);
    if (!obj || size < 0)
        return 0;
    auto give = [&](const void* data, int bytes) {
        if (!buffer)
            return bytes;
        if (size < bytes)
            return 0;
        std::memcpy(buffer, data, static_cast<std::size_t>(bytes));
        return bytes;
    };
    if (auto pen = std::dynamic_pointer_cast<CZorvGdiPen>(obj)) {
        if (pen->extended) {
            std::size_t entries = pen->userStyle.size();
            // EXTLOGPEN already holds one entry, so four entries add 3 * 4 bytes. The vector is
            // zeroed, which leaves elpHatch at 0.
            std::vector<BYTE> data(sizeof(EXTLOGPEN) + (entries ? entries - 1 : 0) * sizeof(DWORD));
            auto* e = reinterpret_cast<EXTLOGPEN*>(data.data());
            e->elpPenStyle = pen->style;
            e->elpWidth = static_cast<DWORD>(pen->width);
            e->elpBrushStyle = BS_SOLID;
            e->elpColor = pen->color;
            e->elpNumEntries = static_cast<DWORD>(entries);
            std::copy(pen->userStyle.begin(), pen->userStyle.end(), e->elpStyleEntry);
            // A buffer too small for an EXTLOGPEN falls through to the LOGPEN answer. One that
            // fits the structure but not all its entries gets 0 from `give`.
            if (size >= static_cast<int>(sizeof(EXTLOGPEN)) || !buffer)
                return give(data.data(), static_cast<int>(data.size()));
        }
        // Any pen answers as a LOGPEN too (colour and width).
        LOGPEN lp{pen->style, POINT{pen->width, 0}, pen->color};
        return give(&lp, sizeof lp);
    }
    if (auto b = std::dynamic_pointer_cast<CZorvGdiBrush>(obj)) {
        LOGBRUSH lb{b->style, b->color, static_cast<ULONG_PTR>(b->hatch)};
        return give(&lb, sizeof lb);
    }
    if (auto f = std::dynamic_pointer_cast<CZorvGdiFont>(obj))
        return give(&f->logFont, sizeof f->logFont);
    if (auto bm = std::dynamic_pointer_cast<CZorvGdiBitmap>(obj)) {
        // Describes the 32-bit storage whatever depth the bitmap was created from: a width of 10
        // gives 40 bytes per row. The pixel pointer stays null, so callers read pixels through
        // GetDIBits.
        BITMAP b{0, bm->image.width(), bm->image.height(), bm->image.width() * 4, 1, 32, nullptr};
        return give(&b, sizeof b);
    }
    return 0;
}
