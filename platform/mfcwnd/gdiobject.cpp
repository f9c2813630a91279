/*
 * Wraps GDI handles in objects and keeps two per-thread maps from handle to wrapper. The Create
 * methods obtain a handle from GDI and pass it to Attach, which stores it and enters the wrapper
 * in the permanent map; Detach undoes both, and DeleteObject and the destructor go through Detach.
 * FromHandle answers from the permanent map first, then from the temporary one, and otherwise
 * builds a temporary wrapper of the matching class. The m_stock flag marks handles the wrapper
 * must not delete, whether they belong to the system or to another owner.
 */
#include "mfcwnd/gdiobject.h"

#include "mfcwnd/dc.h"

#include <map>
#include <memory>

namespace {

// Permanent wrappers (objects that own their handle) and temporary ones made by FromHandle.
std::map<HGDIOBJ, CGdiObject*>& PermanentObjects()
{
    // One map per thread: a handle attached on one thread is not found from another, where
    // FromHandle makes a temporary wrapper instead.
    thread_local std::map<HGDIOBJ, CGdiObject*> map;
    return map;
}

// Temporary wrappers let go of their handles before they are destroyed with the thread.
struct TemporaryMap : std::map<HGDIOBJ, std::unique_ptr<CGdiObject>> {
    ~TemporaryMap()
    {
        // Each wrapper's destructor calls DeleteObject, which returns at once on a null handle, so
        // clearing the field here leaves the real objects alone.
        for (auto& [h, obj] : *this)
            obj->m_hObject = nullptr;
    }
};

TemporaryMap& TemporaryObjects()
{
    thread_local TemporaryMap map;
    return map;
}

// Temporary wrappers of handles that no longer exist are dropped now and then.
void PruneTemporaries()
{
    auto& temp = TemporaryObjects();
    // Below 256 entries the scan is skipped, which keeps most FromHandle misses cheap. Wrappers of
    // live handles survive the scan, so the map can grow past this size.
    if (temp.size() < 256)
        return;
    for (auto it = temp.begin(); it != temp.end();) {
        // GetObjectType answers 0 for a handle that is no longer a GDI object.
        if (::GetObjectType(it->first) == 0) {
            it->second->m_hObject = nullptr;
            it = temp.erase(it);
        } else {
            ++it;
        }
    }
}

template <typename T>
CGdiObject* MakeTemporary()
{
    return new T();
}

} // namespace

CGdiObject::~CGdiObject()
{
    DeleteObject();
}

// Takes over a handle. Null is refused, so a Create method can pass in the result of a failed GDI
// call and return FALSE. A wrapper that already holds a handle also refuses; it has to be emptied
// with Detach or DeleteObject first.
BOOL CGdiObject::Attach(HGDIOBJ object)
{
    if (!object || m_hObject)
        return FALSE;
    m_hObject = object;
    PermanentObjects()[object] = this;
    return TRUE;
}

HGDIOBJ CGdiObject::Detach()
{
    HGDIOBJ h = m_hObject;
    if (h) {
        auto it = PermanentObjects().find(h);
        // Two wrappers can hold the same stock handle, and the later Attach replaces the map
        // entry. The entry is therefore removed only if it still points to this object.
        if (it != PermanentObjects().end() && it->second == this)
            PermanentObjects().erase(it);
    }
    m_hObject = nullptr;
    m_stock = false;
    return h;
}

BOOL CGdiObject::DeleteObject()
{
    if (!m_hObject)
        return FALSE;
    // Read before Detach, which resets m_stock. A stock handle is just let go, and the call still
    // reports TRUE.
    bool stock = m_stock;
    HGDIOBJ h = Detach();
    return stock ? TRUE : ::DeleteObject(h);
}

int CGdiObject::GetObject(int size, LPVOID buffer) const
{
    return ::GetObjectW(m_hObject, size, buffer);
}

UINT CGdiObject::GetObjectType() const
{
    return ::GetObjectType(m_hObject);
}

BOOL CGdiObject::CreateStockObject(int index)
{
    HGDIOBJ h = ::GetStockObject(index);
    if (!h || !Attach(h))
        return FALSE;
    // Set after Attach has succeeded, so a refused call does not change how a handle already held
    // is disposed of.
    m_stock = true;
    return TRUE;
}

CGdiObject* CGdiObject::FromHandle(HGDIOBJ object)
{
    if (!object)
        return nullptr;
    auto p = PermanentObjects().find(object);
    if (p != PermanentObjects().end())
        return p->second;
    auto& temp = TemporaryObjects();
    auto t = temp.find(object);
    if (t != temp.end())
        return t->second.get();
    PruneTemporaries();
    CGdiObject* w = nullptr;
    // The wrapper's class has to match the handle's type, because the typed FromHandle methods in
    // the header static_cast the result.
    switch (::GetObjectType(object)) {
    case OBJ_PEN:
    case OBJ_EXTPEN: w = MakeTemporary<CPen>(); break;
    case OBJ_BRUSH: w = MakeTemporary<CBrush>(); break;
    case OBJ_FONT: w = MakeTemporary<CFont>(); break;
    case OBJ_BITMAP: w = MakeTemporary<CBitmap>(); break;
    case OBJ_REGION: w = MakeTemporary<CRgn>(); break;
    default: w = MakeTemporary<CGdiObject>(); break;
    }
    w->m_hObject = object;
    w->m_stock = true; // a temporary wrapper never deletes the handle
    // The map owns the wrapper; callers get a plain pointer and must not delete it.
    temp[object] = std::unique_ptr<CGdiObject>(w);
    return w;
}

CPen::CPen(int style, int width, COLORREF color)
{
    CreatePen(style, width, color);
}

CPen::CPen(int style, int width, const LOGBRUSH* brush, int styleCount, const DWORD* styles)
{
    CreatePen(style, width, brush, styleCount, styles);
}

BOOL CPen::CreatePen(int style, int width, COLORREF color)
{
    return Attach(::CreatePen(style, width, color));
}

BOOL CPen::CreatePen(int style, int width, const LOGBRUSH* brush, int styleCount, const DWORD* styles)
{
    // Negative values would turn into huge ones in the casts to DWORD below: -1 becomes
    // 4294967295.
    if (width < 0 || styleCount < 0)
        return FALSE;
    return Attach(::ExtCreatePen(static_cast<DWORD>(style), static_cast<DWORD>(width), brush,
        static_cast<DWORD>(styleCount), styles));
}

BOOL CPen::CreatePenIndirect(const LOGPEN* logPen)
{
    return Attach(::CreatePenIndirect(logPen));
}

int CPen::GetLogPen(LOGPEN* logPen) const
{
    return ::GetObjectW(m_hObject, sizeof(LOGPEN), logPen);
}

int CPen::GetExtLogPen(EXTLOGPEN* logPen) const
{
    return ::GetObjectW(m_hObject, sizeof(EXTLOGPEN), logPen);
}

CBrush::CBrush(COLORREF color)
{
    CreateSolidBrush(color);
}

CBrush::CBrush(int hatch, COLORREF color)
{
    CreateHatchBrush(hatch, color);
}

BOOL CBrush::CreateSolidBrush(COLORREF color)
{
    return Attach(::CreateSolidBrush(color));
}

BOOL CBrush::CreateHatchBrush(int hatch, COLORREF color)
{
    return Attach(::CreateHatchBrush(hatch, color));
}

BOOL CBrush::CreateBrushIndirect(const LOGBRUSH* logBrush)
{
    HBRUSH h = ::CreateBrushIndirect(logBrush);
    // GDI can answer with the shared stock null brush instead of a new one. It is marked as stock
    // so that DeleteObject never passes it to GDI.
    if (h && h == ::GetStockObject(NULL_BRUSH)) {
        if (!Attach(h))
            return FALSE;
        m_stock = true;
        return TRUE;
    }
    return Attach(h);
}

BOOL CBrush::CreatePatternBrush(CBitmap* bitmap)
{
    return bitmap ? Attach(::CreatePatternBrush(static_cast<HBITMAP>(bitmap->m_hObject))) : FALSE;
}

BOOL CBrush::CreateSysColorBrush(int index)
{
    // System colour brushes belong to the system, so the handle is flagged like a stock object and
    // not deleted.
    HBRUSH h = ::GetSysColorBrush(index);
    if (!h || !Attach(h))
        return FALSE;
    m_stock = true;
    return TRUE;
}

int CBrush::GetLogBrush(LOGBRUSH* logBrush) const
{
    return ::GetObjectW(m_hObject, sizeof(LOGBRUSH), logBrush);
}

BOOL CFont::CreateFontIndirect(const LOGFONTW* logFont)
{
    return Attach(::CreateFontIndirectW(logFont));
}

BOOL CFont::CreateFont(int height, int width, int escapement, int orientation, int weight, BYTE italic,
    BYTE underline, BYTE strikeOut, BYTE charSet, BYTE outPrecision, BYTE clipPrecision, BYTE quality,
    BYTE pitchAndFamily, LPCWSTR faceName)
{
    return Attach(::CreateFontW(height, width, escapement, orientation, weight, italic, underline, strikeOut, charSet,
        outPrecision, clipPrecision, quality, pitchAndFamily, faceName));
}

BOOL CFont::CreatePointFont(int pointSize, LPCWSTR faceName, CDC* dc)
{
    int dpi = dc && dc->m_hDC ? ::GetDeviceCaps(dc->m_hDC, LOGPIXELSY) : 96;
    LOGFONTW lf{};
    // Tenths of a point to pixels, 720 tenths to the inch, with 360 added to round to nearest: 120
    // at 96 dpi gives (11520 + 360) / 720 = 16, stored as -16. A negative lfHeight asks for
    // character height, not cell height.
    lf.lfHeight = -((pointSize * dpi + 360) / 720);
    lf.lfWeight = FW_NORMAL;
    // Copies at most LF_FACESIZE - 1 characters; the zero-initialised structure supplies the
    // terminator. A null name leaves the face name empty.
    for (int i = 0; faceName && faceName[i] && i < LF_FACESIZE - 1; ++i)
        lf.lfFaceName[i] = faceName[i];
    return CreateFontIndirect(&lf);
}

int CFont::GetLogFont(LOGFONTW* logFont) const
{
    return ::GetObjectW(m_hObject, sizeof(LOGFONTW), logFont);
}

BOOL CBitmap::CreateCompatibleBitmap(CDC* dc, int width, int height)
{
    return Attach(::CreateCompatibleBitmap(dc ? dc->m_hDC : nullptr, width, height));
}

BOOL CBitmap::CreateBitmap(int width, int height, UINT planes, UINT bitCount, const void* bits)
{
    return Attach(::CreateBitmap(width, height, planes, bitCount, bits));
}

int CBitmap::GetBitmap(BITMAP* bitmap) const
{
    return ::GetObjectW(m_hObject, sizeof(BITMAP), bitmap);
}

BOOL CRgn::CreateRectRgn(int left, int top, int right, int bottom)
{
    return Attach(::CreateRectRgn(left, top, right, bottom));
}

BOOL CRgn::CreateRectRgnIndirect(LPCRECT rect)
{
    return Attach(::CreateRectRgnIndirect(rect));
}

BOOL CRgn::CreateEllipticRgn(int left, int top, int right, int bottom)
{
    return Attach(::CreateEllipticRgn(left, top, right, bottom));
}

// Writes the result into the region this object already holds, so one must have been created
// beforehand, even if only an empty rectangle. The operands are not changed unless one of them is
// this object.
int CRgn::CombineRgn(const CRgn* src1, const CRgn* src2, int mode)
{
    return ::CombineRgn(static_cast<HRGN>(m_hObject), src1 ? static_cast<HRGN>(src1->m_hObject) : nullptr,
        src2 ? static_cast<HRGN>(src2->m_hObject) : nullptr, mode);
}

// RGN_COPY reads just the first source, hence the null second one. As with CombineRgn, this object
// needs an existing region.
int CRgn::CopyRgn(const CRgn* src)
{
    return CombineRgn(src, nullptr, RGN_COPY);
}

void CRgn::SetRectRgn(int left, int top, int right, int bottom)
{
    ::SetRectRgn(static_cast<HRGN>(m_hObject), left, top, right, bottom);
}

int CRgn::OffsetRgn(int dx, int dy)
{
    return ::OffsetRgn(static_cast<HRGN>(m_hObject), dx, dy);
}

BOOL CRgn::PtInRegion(int x, int y) const
{
    return ::PtInRegion(static_cast<HRGN>(m_hObject), x, y);
}

int CRgn::GetRgnBox(LPRECT rect) const
{
    return ::GetRgnBox(static_cast<HRGN>(m_hObject), rect);
}
