#pragma once
// GDI objects behind the handles: pens, brushes, fonts, bitmaps and regions, and the table that
// maps handles to them. A handle is a number that is never reused, so a stale handle finds nothing.
#include <QImage>
#include <QRegion>

#include "gdi/gdidefs.h"

#include <cstdint>
#include <memory>
#include <vector>

class CZorvGdiObject {
public:
    explicit CZorvGdiObject(DWORD type) : m_type(type) {}
    virtual ~CZorvGdiObject() = default;
    DWORD Type() const { return m_type; }
    bool stock = false;
    // The device context a bitmap is selected into (0: none).
    std::uintptr_t selectedInto = 0;

private:
    DWORD m_type;
};

class CZorvGdiPen : public CZorvGdiObject {
public:
    CZorvGdiPen() : CZorvGdiObject(OBJ_PEN) {}
    DWORD style = PS_SOLID;  // full style including type, cap and join bits
    int width = 0;           // logical units
    COLORREF color = 0;
    bool extended = false;   // made by ExtCreatePen
    std::vector<DWORD> userStyle; // dash/gap lengths in logical units (PS_USERSTYLE)
    int Kind() const { return static_cast<int>(style & PS_STYLE_MASK); }
    bool Geometric() const { return (style & PS_TYPE_MASK) == PS_GEOMETRIC; }
};

class CZorvGdiBrush : public CZorvGdiObject {
public:
    CZorvGdiBrush() : CZorvGdiObject(OBJ_BRUSH) {}
    UINT style = BS_SOLID;
    COLORREF color = 0;
    int hatch = 0;
    QImage pattern; // BS_PATTERN
};

class CZorvGdiFont : public CZorvGdiObject {
public:
    CZorvGdiFont() : CZorvGdiObject(OBJ_FONT) {}
    LOGFONTW logFont{};
};

class CZorvGdiBitmap : public CZorvGdiObject {
public:
    CZorvGdiBitmap() : CZorvGdiObject(OBJ_BITMAP) {}
    QImage image; // Format_RGB32
};

class CZorvGdiRegion : public CZorvGdiObject {
public:
    CZorvGdiRegion() : CZorvGdiObject(OBJ_REGION) {}
    QRegion region;
};

// What the region calls answer about a region: NULLREGION, SIMPLEREGION or COMPLEXREGION.
inline int RegionKind(const QRegion& r)
{
    return r.isEmpty() ? NULLREGION : (r.rectCount() == 1 ? SIMPLEREGION : COMPLEXREGION);
}

// Handle table of GDI objects.
HGDIOBJ ZorvGdiAddObject(std::shared_ptr<CZorvGdiObject> object);
std::shared_ptr<CZorvGdiObject> ZorvGdiFindObject(HGDIOBJ handle);
bool ZorvGdiRemoveObject(HGDIOBJ handle);

template <typename T>
std::shared_ptr<T> ZorvGdiFind(HGDIOBJ handle)
{
    return std::dynamic_pointer_cast<T>(ZorvGdiFindObject(handle));
}

// The largest bitmap we agree to create (pixels), so a bad size from a file cannot exhaust memory.
constexpr long long kZorvMaxBitmapPixels = 64LL * 1024 * 1024;

// Creates an RGB32 bitmap filled with black; nullptr when the size is not acceptable.
HBITMAP ZorvGdiCreateBitmap(int width, int height);
