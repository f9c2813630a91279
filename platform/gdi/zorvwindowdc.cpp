// Window backing images and window device contexts; GetDC, ReleaseDC, BeginPaint, EndPaint.
#include "gdi/zorvwindowdc.h"

#include <QPainter>

#include "gdi/wingdi.h"
#include "gdi/zorvmemorydc.h"
#include "win/winuser.h"

namespace {

// Picks the one colour that fills new parts of a backing image. Hatched and pattern brushes come
// out white, because only a solid brush has a single colour to give.
QColor ClassBackground(HWND hwnd)
{
    auto brush = reinterpret_cast<HBRUSH>(GetClassLongPtrW(hwnd, GCLP_HBRBACKGROUND));
    auto value = reinterpret_cast<std::uintptr_t>(brush);
    // A class may hold a system colour index plus one in place of a brush handle: value 1 means
    // index 0. Zero is no such index, hence the test for more than 0.
    if (value > 0 && value <= COLOR_MENUBAR + 1)
        return ZorvQColor(GetSysColor(static_cast<int>(value) - 1));
    if (auto b = ZorvGdiFind<CZorvGdiBrush>(brush); b && b->style == BS_SOLID)
        return ZorvQColor(b->color);
    return Qt::white;
}

BOOL EraseWithBrush(HWND hwnd, HDC hdc, HBRUSH brush)
{
    RECT rc;
    if (!GetClientRect(hwnd, &rc))
        return FALSE;
    // The same index-plus-one form is accepted here, but it is turned into a brush because
    // FillRect needs one.
    auto value = reinterpret_cast<std::uintptr_t>(brush);
    if (value > 0 && value <= COLOR_MENUBAR + 1)
        brush = GetSysColorBrush(static_cast<int>(value) - 1);
    auto dc = ZorvGdiFindDc(hdc);
    if (!dc)
        return FALSE;
    // The erase fills device pixels whatever mapping the context has.
    int saved = dc->Save();
    dc->State().mapping = CZorvGdiMapping();
    ::FillRect(hdc, &rc, brush);
    // Puts back the mapping that was replaced for the fill, so the caller's context is unchanged.
    dc->Restore(saved);
    return TRUE;
}

} // namespace

CZorvWindowSurfaces::CZorvWindowSurfaces()
{
    ZorvAddWindowListener(this);
    ZorvSetEraseBackground(EraseWithBrush);
}

CZorvWindowSurfaces::~CZorvWindowSurfaces()
{
    ZorvRemoveWindowListener(this);
}

CZorvWindowSurfaces& CZorvWindowSurfaces::Get()
{
    // Each thread has its own set of images, so a surface drawn on one thread is not found from
    // another.
    thread_local CZorvWindowSurfaces surfaces;
    // Re-register after a reset of the window layer cleared its listeners.
    ZorvAddWindowListener(&surfaces);
    ZorvSetEraseBackground(EraseWithBrush);
    return surfaces;
}

// The returned pointer stays usable while other windows are added, since std::map does not move
// its entries; it ends when OnWindowDestroyed erases the window's entry.
QImage* CZorvWindowSurfaces::Surface(HWND hwnd)
{
    RECT rc;
    if (!IsWindow(hwnd) || !GetClientRect(hwnd, &rc) || rc.right <= 0 || rc.bottom <= 0)
        return nullptr;
    // Widened before multiplying: 70000 by 70000 is 4.9 billion, which would overflow 32 bits.
    if (static_cast<long long>(rc.right) * rc.bottom > kZorvMaxBitmapPixels)
        return nullptr;
    QImage& img = m_images[hwnd];
    // A new entry is a null image of width 0, so first use and resizing share this path. Shrinking
    // from 800 to 400 wide drops the right half; growing again shows background there.
    if (img.width() != rc.right || img.height() != rc.bottom) {
        QImage fresh(rc.right, rc.bottom, QImage::Format_RGB32);
        fresh.fill(ClassBackground(hwnd));
        if (!img.isNull()) {
            QPainter p(&fresh);
            p.setCompositionMode(QPainter::CompositionMode_Source);
            p.drawImage(0, 0, img);
        }
        img = std::move(fresh);
    }
    return &img;
}

void CZorvWindowSurfaces::OnWindowDestroyed(HWND hwnd)
{
    m_images.erase(hwnd);
}

QImage* ZorvWindowSurface(HWND hwnd)
{
    return CZorvWindowSurfaces::Get().Surface(hwnd);
}

CZorvWindowDc::CZorvWindowDc(HWND hwnd, bool limited, QRegion paintClip)
    : CZorvRasterDc(Kind::Window), m_hwnd(hwnd), m_limited(limited), m_paintClip(std::move(paintClip))
{
}

QImage* CZorvWindowDc::TargetImage()
{
    return CZorvWindowSurfaces::Get().Surface(m_hwnd);
}

QRegion CZorvWindowDc::SurfaceClip()
{
    QRegion clip = CZorvRasterDc::SurfaceClip();
    if (m_limited)
        clip &= m_paintClip;
    return clip;
}

// The rectangle is ignored: any change reports the whole window.
void CZorvWindowDc::Changed(const QRect&)
{
    ZorvNotifyWindowSurfaceChanged(m_hwnd);
}

HDC GetDC(HWND hwnd)
{
    if (!hwnd)
        return ZorvGdiAddDc(std::make_shared<CZorvInfoDc>());
    if (!IsWindow(hwnd))
        return nullptr;
    CZorvWindowSurfaces::Get();
    return ZorvGdiAddDc(std::make_shared<CZorvWindowDc>(hwnd));
}

HDC GetWindowDC(HWND hwnd)
{
    return GetDC(hwnd);
}

// Only window and information contexts are released here; a handle of another kind returns 0 and
// stays alive.
int ReleaseDC(HWND, HDC hdc)
{
    auto dc = ZorvGdiFindDc(hdc);
    if (!dc || (dc->GetKind() != CZorvDc::Kind::Window && dc->GetKind() != CZorvDc::Kind::Info))
        return 0;
    return ZorvGdiRemoveDc(hdc) ? 1 : 0;
}

HWND WindowFromDC(HDC hdc)
{
    auto dc = ZorvGdiFindDc(hdc);
    return dc ? dc->Window() : nullptr;
}

HDC BeginPaint(HWND hwnd, PAINTSTRUCT* ps)
{
    if (!ps || !IsWindow(hwnd))
        return nullptr;
    CZorvWindowSurfaces::Get();
    *ps = PAINTSTRUCT{};
    RECT update{0, 0, 0, 0};
    bool any = GetUpdateRect(hwnd, &update, FALSE);
    // Whether the background still needs erasing is kept by the window layer with the region;
    // the region goes now, as Win32 validates it here.
    QRegion clip = any ? QRegion(QRect(update.left, update.top, update.right - update.left, update.bottom - update.top))
                       : QRegion();
    // Always limited, so with no update region the empty clip blocks all drawing.
    HDC hdc = ZorvGdiAddDc(std::make_shared<CZorvWindowDc>(hwnd, true, clip));
    ps->hdc = hdc;
    ps->rcPaint = update;
    ps->fErase = FALSE;
    // This is asked before ValidateRect, while the update state still stands. The erase goes
    // through the clipped context, and a zero answer leaves fErase TRUE so that the caller knows
    // the background is still to be painted.
    if (any && ZorvWindowNeedsErase(hwnd)) {
        LRESULT erased = SendMessageW(hwnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(hdc), 0);
        ps->fErase = erased ? FALSE : TRUE;
    }
    ValidateRect(hwnd, nullptr);
    return hdc;
}

BOOL EndPaint(HWND hwnd, const PAINTSTRUCT* ps)
{
    if (!ps)
        return FALSE;
    ZorvGdiRemoveDc(ps->hdc);
    ZorvNotifyWindowSurfaceChanged(hwnd);
    return TRUE;
}
