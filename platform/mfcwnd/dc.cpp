/*
 * Connects GDI device-context handles to CDC objects through two per-thread maps: one for objects
 * that attached a handle, one for temporary wrappers made on demand. Attach and Detach maintain
 * the first; FromHandle searches it, then the second, and makes a wrapper if both miss. Most other
 * methods forward to GDI with m_hDC, turning null object pointers into null handles and
 * out-parameters into returned values. The window contexts take their handle in the constructor
 * and detach it in the destructor before giving it back, so the base destructor finds nothing left
 * to do.
 */
#include "mfcwnd/dc.h"

#include "mfcwnd/wnd.h"

#include <map>
#include <memory>

namespace {

// The map is per thread, so FromHandle finds an attached CDC only on the thread that attached it,
// and Detach must run on that thread to remove the entry.
std::map<HDC, CDC*>& PermanentDcs()
{
    thread_local std::map<HDC, CDC*> map;
    return map;
}

// Temporary wrappers let go of their handles before they are destroyed with the thread.
struct TemporaryDcMap : std::map<HDC, std::unique_ptr<CDC>> {
    ~TemporaryDcMap()
    {
        // With the handles null, the Detach in each wrapper's destructor skips the permanent map,
        // so it does not matter whether that map still exists at thread exit.
        for (auto& [h, dc] : *this)
            dc->m_hDC = dc->m_hAttribDC = nullptr;
    }
};

TemporaryDcMap& TemporaryDcs()
{
    thread_local TemporaryDcMap map;
    return map;
}

} // namespace

CDC::~CDC()
{
    // Only CreateCompatibleDC sets m_owned, so a handle that was merely attached outlives the
    // object. Both branches detach, which removes the map entry.
    if (m_owned && m_hDC)
        ::DeleteDC(Detach());
    else
        Detach();
}

BOOL CDC::Attach(HDC hdc)
{
    // An object that already holds a handle must be detached first. A null handle, such as the
    // result of a failed GDI call, also gives FALSE.
    if (!hdc || m_hDC)
        return FALSE;
    m_hDC = m_hAttribDC = hdc;
    PermanentDcs()[hdc] = this;
    return TRUE;
}

HDC CDC::Detach()
{
    HDC h = m_hDC;
    if (h) {
        auto it = PermanentDcs().find(h);
        // If another CDC attached the same handle later, or this is a temporary wrapper, the entry
        // belongs to someone else and must stay.
        if (it != PermanentDcs().end() && it->second == this)
            PermanentDcs().erase(it);
    }
    m_hDC = m_hAttribDC = nullptr;
    // Ownership goes to the caller with the returned handle; the destructor will no longer delete
    // it.
    m_owned = false;
    return h;
}

CDC* CDC::FromHandle(HDC hdc)
{
    if (!hdc)
        return nullptr;
    auto p = PermanentDcs().find(hdc);
    // An attached CDC takes precedence, even when a temporary wrapper for the same handle was made
    // earlier.
    if (p != PermanentDcs().end())
        return p->second;
    auto& temp = TemporaryDcs();
    auto t = temp.find(hdc);
    if (t != temp.end())
        return t->second.get();
    // Temporary wrappers of contexts that are gone are dropped now and then.
    if (temp.size() >= 64) {
        // The sweep runs only when a new wrapper is needed and 64 or more exist. Wrappers of live
        // contexts stay, so the map can grow past 64.
        for (auto it = temp.begin(); it != temp.end();) {
            // A colour depth of zero is taken to mean that the context no longer exists.
            if (::GetDeviceCaps(it->first, BITSPIXEL) == 0) {
                it->second->m_hDC = it->second->m_hAttribDC = nullptr;
                it = temp.erase(it);
            } else {
                ++it;
            }
        }
    }
    auto dc = std::make_unique<CDC>();
    // The handle is stored directly instead of through Attach, so the wrapper stays out of the
    // permanent map and, with m_owned false, its destructor does not delete the context.
    dc->m_hDC = dc->m_hAttribDC = hdc;
    CDC* raw = dc.get();
    temp[hdc] = std::move(dc);
    return raw;
}

BOOL CDC::CreateCompatibleDC(CDC* dc)
{
    if (!Attach(::CreateCompatibleDC(dc ? dc->m_hDC : nullptr)))
        return FALSE;
    m_owned = true;
    return TRUE;
}

BOOL CDC::DeleteDC()
{
    if (!m_hDC)
        return FALSE;
    // Detach runs before the GDI call, so the map entry is gone by the time the handle is
    // destroyed.
    return ::DeleteDC(Detach());
}

int CDC::SaveDC()
{
    return ::SaveDC(m_hDC);
}

BOOL CDC::RestoreDC(int saved)
{
    return ::RestoreDC(m_hDC, saved);
}

int CDC::GetDeviceCaps(int index) const
{
    return ::GetDeviceCaps(m_hDC, index);
}

CWnd* CDC::GetWindow() const
{
    return CWnd::FromHandle(::WindowFromDC(m_hDC));
}

CPen* CDC::SelectObject(CPen* pen)
{
    // GDI returns the object of the same kind that was selected before. Callers keep it to select
    // it back before deleting their own pen.
    return static_cast<CPen*>(CGdiObject::FromHandle(::SelectObject(m_hDC, pen ? pen->m_hObject : nullptr)));
}

CBrush* CDC::SelectObject(CBrush* brush)
{
    return static_cast<CBrush*>(CGdiObject::FromHandle(::SelectObject(m_hDC, brush ? brush->m_hObject : nullptr)));
}

CFont* CDC::SelectObject(CFont* font)
{
    return static_cast<CFont*>(CGdiObject::FromHandle(::SelectObject(m_hDC, font ? font->m_hObject : nullptr)));
}

CBitmap* CDC::SelectObject(CBitmap* bitmap)
{
    return static_cast<CBitmap*>(CGdiObject::FromHandle(::SelectObject(m_hDC, bitmap ? bitmap->m_hObject : nullptr)));
}

int CDC::SelectObject(CRgn* region)
{
    // Regions differ from the other objects: the result is a region complexity code, not the
    // previous object, and a null region removes the clipping.
    return ::SelectClipRgn(m_hDC, region ? static_cast<HRGN>(region->m_hObject) : nullptr);
}

CGdiObject* CDC::SelectObject(CGdiObject* object)
{
    return CGdiObject::FromHandle(::SelectObject(m_hDC, object ? object->m_hObject : nullptr));
}

CGdiObject* CDC::SelectStockObject(int index)
{
    return CGdiObject::FromHandle(::SelectObject(m_hDC, ::GetStockObject(index)));
}

CPen* CDC::GetCurrentPen() const
{
    return static_cast<CPen*>(CGdiObject::FromHandle(::GetCurrentObject(m_hDC, OBJ_PEN)));
}

CBrush* CDC::GetCurrentBrush() const
{
    return static_cast<CBrush*>(CGdiObject::FromHandle(::GetCurrentObject(m_hDC, OBJ_BRUSH)));
}

CFont* CDC::GetCurrentFont() const
{
    return static_cast<CFont*>(CGdiObject::FromHandle(::GetCurrentObject(m_hDC, OBJ_FONT)));
}

CBitmap* CDC::GetCurrentBitmap() const
{
    return static_cast<CBitmap*>(CGdiObject::FromHandle(::GetCurrentObject(m_hDC, OBJ_BITMAP)));
}

CPoint CDC::SetBrushOrg(int x, int y)
{
    // Zeroed first, so a failed call gives (0, 0), which a caller cannot tell from a real origin
    // there. The other origin, extent and position methods follow the same pattern.
    POINT old{0, 0};
    ::SetBrushOrgEx(m_hDC, x, y, &old);
    return CPoint(old);
}

CPoint CDC::SetWindowOrg(int x, int y)
{
    POINT old{0, 0};
    ::SetWindowOrgEx(m_hDC, x, y, &old);
    return CPoint(old);
}

CPoint CDC::GetWindowOrg() const
{
    POINT p{0, 0};
    ::GetWindowOrgEx(m_hDC, &p);
    return CPoint(p);
}

CPoint CDC::SetViewportOrg(int x, int y)
{
    POINT old{0, 0};
    ::SetViewportOrgEx(m_hDC, x, y, &old);
    return CPoint(old);
}

CPoint CDC::GetViewportOrg() const
{
    POINT p{0, 0};
    ::GetViewportOrgEx(m_hDC, &p);
    return CPoint(p);
}

CPoint CDC::OffsetViewportOrg(int dx, int dy)
{
    POINT old{0, 0};
    ::OffsetViewportOrgEx(m_hDC, dx, dy, &old);
    return CPoint(old);
}

CPoint CDC::OffsetWindowOrg(int dx, int dy)
{
    POINT old{0, 0};
    ::OffsetWindowOrgEx(m_hDC, dx, dy, &old);
    return CPoint(old);
}

CSize CDC::SetWindowExt(int cx, int cy)
{
    SIZE old{0, 0};
    ::SetWindowExtEx(m_hDC, cx, cy, &old);
    return CSize(old);
}

CSize CDC::GetWindowExt() const
{
    SIZE s{0, 0};
    ::GetWindowExtEx(m_hDC, &s);
    return CSize(s);
}

CSize CDC::SetViewportExt(int cx, int cy)
{
    SIZE old{0, 0};
    ::SetViewportExtEx(m_hDC, cx, cy, &old);
    return CSize(old);
}

CSize CDC::GetViewportExt() const
{
    SIZE s{0, 0};
    ::GetViewportExtEx(m_hDC, &s);
    return CSize(s);
}

int CDC::SelectClipRgn(CRgn* region)
{
    return ::SelectClipRgn(m_hDC, region ? static_cast<HRGN>(region->m_hObject) : nullptr);
}

CPoint CDC::MoveTo(int x, int y)
{
    POINT old{0, 0};
    ::MoveToEx(m_hDC, x, y, &old);
    return CPoint(old);
}

CPoint CDC::GetCurrentPosition() const
{
    POINT p{0, 0};
    ::GetCurrentPositionEx(m_hDC, &p);
    return CPoint(p);
}

BOOL CDC::AngleArc(int x, int y, int radius, float start, float sweep)
{
    // Without this test the cast would turn a radius of -1 into 4294967295.
    if (radius < 0)
        return FALSE;
    return ::AngleArc(m_hDC, x, y, static_cast<DWORD>(radius), start, sweep);
}

void CDC::FillRect(LPCRECT rect, CBrush* brush)
{
    if (brush)
        ::FillRect(m_hDC, rect, static_cast<HBRUSH>(brush->m_hObject));
}

void CDC::FillSolidRect(LPCRECT rect, COLORREF color)
{
    if (!rect)
        return;
    ::SetBkColor(m_hDC, color);
    // The brush is passed to the fill and never selected into the context, so it can be deleted
    // straight afterwards.
    HBRUSH brush = ::CreateSolidBrush(color);
    ::FillRect(m_hDC, rect, brush);
    ::DeleteObject(brush);
}

void CDC::FillSolidRect(int x, int y, int cx, int cy, COLORREF color)
{
    // Right and bottom are exclusive: x 10, y 20, cx 30, cy 40 gives the rectangle 10, 20, 40, 60,
    // which is exactly 30 by 40.
    RECT r{x, y, x + cx, y + cy};
    FillSolidRect(&r, color);
}

void CDC::FrameRect(LPCRECT rect, CBrush* brush)
{
    if (brush)
        ::FrameRect(m_hDC, rect, static_cast<HBRUSH>(brush->m_hObject));
}

BOOL CDC::FillRgn(CRgn* region, CBrush* brush)
{
    if (!region || !brush)
        return FALSE;
    return ::FillRgn(m_hDC, static_cast<HRGN>(region->m_hObject), static_cast<HBRUSH>(brush->m_hObject));
}

BOOL CDC::BitBlt(int x, int y, int w, int h, CDC* src, int xs, int ys, DWORD rop)
{
    // A null source suits raster operations that read no source, such as PATCOPY.
    return ::BitBlt(m_hDC, x, y, w, h, src ? src->m_hDC : nullptr, xs, ys, rop);
}

BOOL CDC::StretchBlt(int x, int y, int w, int h, CDC* src, int xs, int ys, int ws, int hs, DWORD rop)
{
    return ::StretchBlt(m_hDC, x, y, w, h, src ? src->m_hDC : nullptr, xs, ys, ws, hs, rop);
}

CSize CDC::GetTextExtent(LPCWSTR text, int count) const
{
    SIZE s{0, 0};
    ::GetTextExtentPoint32W(m_hDC, text, count, &s);
    return CSize(s);
}

CSize CDC::GetTextExtent(LPCSTR text, int count) const
{
    SIZE s{0, 0};
    ::GetTextExtentPoint32A(m_hDC, text, count, &s);
    return CSize(s);
}

CClientDC::CClientDC(CWnd* wnd) : m_hWnd(wnd ? wnd->m_hWnd : nullptr)
{
    Attach(::GetDC(m_hWnd));
}

CClientDC::~CClientDC()
{
    // This runs before the base destructor, and the handle goes back through ReleaseDC, not
    // DeleteDC. A failed GetDC left it null, so nothing is released.
    HDC h = Detach();
    if (h)
        ::ReleaseDC(m_hWnd, h);
}

CPaintDC::CPaintDC(CWnd* wnd) : m_hWnd(wnd ? wnd->m_hWnd : nullptr)
{
    Attach(::BeginPaint(m_hWnd, &m_ps));
}

CPaintDC::~CPaintDC()
{
    // EndPaint is paired only with a BeginPaint that gave a context, and it needs the same m_ps
    // that call filled.
    if (Detach())
        ::EndPaint(m_hWnd, &m_ps);
}
