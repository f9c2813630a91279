#include "app/namedcolorsnap.h"

namespace {

BYTE ToByte(double component)
{
    if (component <= 0.0)
        return 0;
    if (component >= 1.0)
        return 255;
    // Truncated toward zero. Open CASCADE keeps colours in single precision, so a component
    // that was exactly k/255 may come back a hair below it; that hair is not a step down.
    return static_cast<BYTE>(component * 255.0 + 1e-3);
}

} // namespace

Quantity_Color ColorFromColorRef(COLORREF rgb)
{
    return Quantity_Color(GetRValue(rgb) / 255.0, GetGValue(rgb) / 255.0, GetBValue(rgb) / 255.0, Quantity_TOC_sRGB);
}

COLORREF ColorRefFromColor(const Quantity_Color& color)
{
    double r = 0.0;
    double g = 0.0;
    double b = 0.0;
    color.Values(r, g, b, Quantity_TOC_sRGB);
    return RGB(ToByte(r), ToByte(g), ToByte(b));
}

Quantity_NameOfColor NearestNamedColor(COLORREF rgb)
{
    return ColorFromColorRef(rgb).Name();
}
