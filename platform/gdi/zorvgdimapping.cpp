/*
 * Converts points between logical and device space as (p - source origin) * target extent / source
 * extent + target origin. SetMode and the extent setters decide the two extents, and the
 * conversions read them together with the origins. The extents must stay non-zero because they are
 * divisors, so the setters refuse zero and FixIsotropic never shrinks one to zero. Integer results
 * come from 128-bit arithmetic and saturate at the range of LONG instead of wrapping.
 */
#include "gdi/zorvgdimapping.h"

#include <cmath>
#include <cstdint>
#include <limits>

namespace {

// floor(num / den + 1/2) for den != 0, without overflow for 32-bit operands.
LONG RoundDiv(__int128 num, __int128 den)
{
    // With a positive divisor the sum is floor((2 * num + den) / (2 * den)). C++ division
    // truncates toward zero, so an inexact negative quotient is lowered by one: -5 / 4 gives -6 /
    // 8 = 0, then -1. Exact halves go upward: 3 / 2 gives 2 and -3 / 2 gives -1.
    if (den < 0) {
        num = -num;
        den = -den;
    }
    __int128 twice = 2 * num + den;
    __int128 q = twice / (2 * den);
    if (twice % (2 * den) != 0 && twice < 0)
        --q;
    constexpr __int128 lo = std::numeric_limits<LONG>::min();
    constexpr __int128 hi = std::numeric_limits<LONG>::max();
    return static_cast<LONG>(q < lo ? lo : (q > hi ? hi : q));
}

LONG Clamp(__int128 v)
{
    constexpr __int128 lo = std::numeric_limits<LONG>::min();
    constexpr __int128 hi = std::numeric_limits<LONG>::max();
    return static_cast<LONG>(v < lo ? lo : (v > hi ? hi : v));
}

} // namespace

// One inch is unitsPerInch logical units and dpi device units. The negative y extent makes logical
// y grow upward: with 254 units at 96 dpi, y = 254 lands 96 pixels above the origin.
void CZorvGdiMapping::SetMetric(int unitsPerInch)
{
    m_wExt = SIZE{unitsPerInch, unitsPerInch};
    m_vExt = SIZE{m_dpiX, -m_dpiY};
}

int CZorvGdiMapping::SetMode(int mode)
{
    int old = m_mode;
    switch (mode) {
    case MM_TEXT:
        m_wExt = m_vExt = SIZE{1, 1};
        break;
    case MM_LOMETRIC: SetMetric(254); break;
    case MM_HIMETRIC: SetMetric(2540); break;
    case MM_LOENGLISH: SetMetric(100); break;
    case MM_HIENGLISH: SetMetric(1000); break;
    case MM_TWIPS: SetMetric(1440); break;
    case MM_ISOTROPIC:
        // Entering the isotropic mode starts from the MM_LOMETRIC extents.
        if (old != MM_ISOTROPIC)
            SetMetric(254);
        break;
    case MM_ANISOTROPIC:
        break; // keeps the extents in force
    default:
        return 0;
    }
    m_mode = mode;
    return old;
}

// Stores the resolution without touching the extents in force; a metric mode picks it up the next
// time SetMode computes its extents.
void CZorvGdiMapping::SetResolution(int dpiX, int dpiY)
{
    m_dpiX = dpiX > 0 ? dpiX : 96;
    m_dpiY = dpiY > 0 ? dpiY : 96;
}

bool CZorvGdiMapping::SetWindowExt(SIZE ext)
{
    if (m_mode != MM_ISOTROPIC && m_mode != MM_ANISOTROPIC)
        return true;
    if (ext.cx == 0 || ext.cy == 0)
        return false;
    // In isotropic mode the viewport is fitted again here, starting from its present and perhaps
    // already shrunk extent. Setting the window extent first and the viewport extent second
    // therefore fits against the full viewport.
    m_wExt = ext;
    if (m_mode == MM_ISOTROPIC)
        FixIsotropic();
    return true;
}

bool CZorvGdiMapping::SetViewportExt(SIZE ext)
{
    if (m_mode != MM_ISOTROPIC && m_mode != MM_ANISOTROPIC)
        return true;
    if (ext.cx == 0 || ext.cy == 0)
        return false;
    m_vExt = ext;
    if (m_mode == MM_ISOTROPIC)
        FixIsotropic();
    return true;
}

void CZorvGdiMapping::FixIsotropic()
{
    // One logical unit must have the same size on both axes: the viewport extent of the axis
    // with the larger unit shrinks, keeping its sign (square device pixels).
    double xdim = std::fabs(static_cast<double>(m_vExt.cx) / m_wExt.cx);
    double ydim = std::fabs(static_cast<double>(m_vExt.cy) / m_wExt.cy);
    // With a window of 100 by 100 and a viewport of 300 by 200 the units are 3 and 2 pixels, so
    // the viewport becomes 200 by 200. A result that rounds to zero becomes 1 or -1 to remain a
    // valid divisor.
    if (xdim > ydim) {
        LONG cx = static_cast<LONG>(std::floor(m_vExt.cx * (ydim / xdim) + 0.5));
        m_vExt.cx = cx != 0 ? cx : (m_vExt.cx >= 0 ? 1 : -1);
    } else if (ydim > xdim) {
        LONG cy = static_cast<LONG>(std::floor(m_vExt.cy * (xdim / ydim) + 0.5));
        m_vExt.cy = cy != 0 ? cy : (m_vExt.cy >= 0 ? 1 : -1);
    }
}

POINT CZorvGdiMapping::LPtoDP(POINT p) const
{
    if (m_mode == MM_TEXT)
        return POINT{Clamp(static_cast<__int128>(p.x) - m_wOrg.x + m_vOrg.x),
            Clamp(static_cast<__int128>(p.y) - m_wOrg.y + m_vOrg.y)};
    // The viewport origin is brought to the same denominator, so rounding and saturation happen
    // once, on the finished sum. At 254 units to 96 pixels, x = 100 gives 9600 / 254 = 37.8, hence
    // 38.
    __int128 nx = (static_cast<__int128>(p.x) - m_wOrg.x) * m_vExt.cx + static_cast<__int128>(m_vOrg.x) * m_wExt.cx;
    __int128 ny = (static_cast<__int128>(p.y) - m_wOrg.y) * m_vExt.cy + static_cast<__int128>(m_vOrg.y) * m_wExt.cy;
    return POINT{RoundDiv(nx, m_wExt.cx), RoundDiv(ny, m_wExt.cy)};
}

POINT CZorvGdiMapping::DPtoLP(POINT p) const
{
    if (m_mode == MM_TEXT)
        return POINT{Clamp(static_cast<__int128>(p.x) - m_vOrg.x + m_wOrg.x),
            Clamp(static_cast<__int128>(p.y) - m_vOrg.y + m_wOrg.y)};
    // Rounding makes this an approximate inverse of LPtoDP: at 254 units to 96 pixels, 100 maps to
    // 38, and 38 maps back to 9652 / 96 = 100.5, hence 101.
    __int128 nx = (static_cast<__int128>(p.x) - m_vOrg.x) * m_wExt.cx + static_cast<__int128>(m_wOrg.x) * m_vExt.cx;
    __int128 ny = (static_cast<__int128>(p.y) - m_vOrg.y) * m_wExt.cy + static_cast<__int128>(m_wOrg.y) * m_vExt.cy;
    return POINT{RoundDiv(nx, m_vExt.cx), RoundDiv(ny, m_vExt.cy)};
}

double CZorvGdiMapping::DeviceX(double x) const
{
    return (x - m_wOrg.x) * ScaleX() + m_vOrg.x;
}

double CZorvGdiMapping::DeviceY(double y) const
{
    return (y - m_wOrg.y) * ScaleY() + m_vOrg.y;
}
