#pragma once
// A device context's mapping from logical to device coordinates, with Win32's rules: the
// mapping modes, window and viewport origins and extents, the isotropic adjustment of the
// viewport extent, and rounding to the nearest device unit.
#include "gdi/gdidefs.h"

class CZorvGdiMapping {
public:
    int Mode() const { return m_mode; }
    // Returns the previous mode, 0 for an unknown mode.
    int SetMode(int mode);
    POINT WindowOrg() const { return m_wOrg; }
    POINT ViewportOrg() const { return m_vOrg; }
    SIZE WindowExt() const { return m_wExt; }
    SIZE ViewportExt() const { return m_vExt; }
    void SetWindowOrg(POINT p) { m_wOrg = p; }
    void SetViewportOrg(POINT p) { m_vOrg = p; }
    // Only MM_ISOTROPIC and MM_ANISOTROPIC take extents; other modes ignore them (TRUE).
    // A zero extent fails.
    bool SetWindowExt(SIZE ext);
    bool SetViewportExt(SIZE ext);
    void SetResolution(int dpiX, int dpiY);

    POINT LPtoDP(POINT p) const;
    POINT DPtoLP(POINT p) const;
    // Unrounded device position of a logical point (for curves).
    double DeviceX(double x) const;
    double DeviceY(double y) const;
    // Device units per logical unit on each axis (signed).
    double ScaleX() const { return static_cast<double>(m_vExt.cx) / m_wExt.cx; }
    double ScaleY() const { return static_cast<double>(m_vExt.cy) / m_wExt.cy; }

private:
    void FixIsotropic();
    void SetMetric(int unitsPerInch);

    int m_mode = MM_TEXT;
    POINT m_wOrg{0, 0};
    POINT m_vOrg{0, 0};
    SIZE m_wExt{1, 1};
    SIZE m_vExt{1, 1};
    int m_dpiX = 96;
    int m_dpiY = 96;
};
