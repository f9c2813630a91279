/*
 * Builds the colour table once during static initialisation and answers lookups in both directions
 * from it. MakePalette sets the fixed colours and greys itself and takes the hue ramp from
 * HsvEntry.
 */
#include "zorvdb/dbobject/zorvdbcolorpalette.h"

#include <cmath>

namespace {

// hueStep counts 15-degree steps, so h runs from 0 to 5.75 over six colour sectors. Steps (2, 0,
// 0) give h = 0.5, c = 255, x = 127.5 and m = 0, which truncates to RGB(255, 127, 0).
COLORREF HsvEntry(int hueStep, int valueStep, int satStep)
{
    static const double values[5] = {255.0, 204.0, 153.0, 127.0, 76.0};
    const double v = values[valueStep];
    const double s = satStep == 0 ? 1.0 : 0.5;
    const double c = v * s;
    const double h = 15.0 * hueStep / 60.0;
    const double x = c * (1.0 - std::fabs(std::fmod(h, 2.0) - 1.0));
    const double m = v - c;
    double r = 0, g = 0, b = 0;
    switch (static_cast<int>(h)) {
    case 0: r = c; g = x; break;
    case 1: r = x; g = c; break;
    case 2: g = c; b = x; break;
    case 3: g = x; b = c; break;
    case 4: r = x; b = c; break;
    default: r = c; b = x; break;
    }
    return RGB(static_cast<int>(r + m), static_cast<int>(g + m), static_cast<int>(b + m));
}

std::array<COLORREF, kZorvDbPaletteSize> MakePalette()
{
    std::array<COLORREF, kZorvDbPaletteSize> p {};
    p[0] = RGB(255, 255, 255);
    p[1] = RGB(255, 0, 0);
    p[2] = RGB(255, 255, 0);
    p[3] = RGB(0, 255, 0);
    p[4] = RGB(0, 255, 255);
    p[5] = RGB(0, 0, 255);
    p[6] = RGB(255, 0, 255);
    p[7] = RGB(255, 255, 255);
    p[8] = RGB(128, 128, 128);
    p[9] = RGB(192, 192, 192);
    // The last pass (h = 23, v = 4, s = 1) fills entry 249, so the ramp ends just before the
    // greys.
    for (int h = 0; h < 24; ++h)
        for (int v = 0; v < 5; ++v)
            for (int s = 0; s < 2; ++s) p[10 + 10 * h + 2 * v + s] = HsvEntry(h, v, s);
    const int greys[5] = {51, 91, 132, 173, 214};
    for (int i = 0; i < 5; ++i) p[250 + i] = RGB(greys[i], greys[i], greys[i]);
    p[255] = RGB(0, 0, 0);
    p[256] = RGB(255, 255, 255);
    return p;
}

} // namespace

const std::array<COLORREF, kZorvDbPaletteSize> _dwColorIndex = MakePalette();

COLORREF _getColorValueByIndex(int index)
{
    if (!ZorvDbIsColorIndex(index)) index = 256;
    return _dwColorIndex[static_cast<std::size_t>(index)];
}

int _getColorIndexByValue(COLORREF value)
{
    value &= 0x00FFFFFF;
    // White is entry 0, 7 and 256, so it answers 0, the same as a value not found.
    for (int i = 0; i < kZorvDbPaletteSize; ++i)
        if (_dwColorIndex[static_cast<std::size_t>(i)] == value) return i;
    return 0;
}
