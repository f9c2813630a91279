// Mapping modes and Win32's integer rounding.
#include <gtest/gtest.h>

#include "gdi/zorvgdimapping.h"

#include <climits>

namespace {

// Both axes have the same scale, 42000 / 840 = 29700 / 594 = 50 logical units per pixel, so the
// isotropic mode has nothing to adjust. The negative y extent and the origin at 594 turn y upward:
// logical 0 lands on row 594 and 29700 on row 0.
CZorvGdiMapping DisplayMapping()
{
    // What the display record sets for an 840x594 view of limits (0,0)-(42000,29700).
    CZorvGdiMapping m;
    m.SetMode(MM_ISOTROPIC);
    m.SetWindowOrg(POINT{0, 0});
    m.SetViewportOrg(POINT{0, 594});
    EXPECT_TRUE(m.SetWindowExt(SIZE{42000, 29700}));
    EXPECT_TRUE(m.SetViewportExt(SIZE{840, -594}));
    return m;
}

TEST(GdiMapping, DisplayMappingPutsLogicalYUp)
{
    CZorvGdiMapping m = DisplayMapping();
    EXPECT_EQ(m.ViewportExt().cx, 840);
    EXPECT_EQ(m.ViewportExt().cy, -594);
    POINT a = m.LPtoDP(POINT{0, 0});
    POINT b = m.LPtoDP(POINT{42000, 29700});
    EXPECT_EQ(a.x, 0);
    EXPECT_EQ(a.y, 594);
    EXPECT_EQ(b.x, 840);
    EXPECT_EQ(b.y, 0);
    // x is 420 * 50 = 21000; y is (297 - 594) * -50 = 14850.
    POINT back = m.DPtoLP(POINT{420, 297});
    EXPECT_EQ(back.x, 21000);
    EXPECT_EQ(back.y, 14850);
}

TEST(GdiMapping, IsotropicShrinksTheLargerUnitKeepingSigns)
{
    // The hatch preview: a 100x50 logical box into a 200x200 viewport, y up.
    CZorvGdiMapping m;
    m.SetMode(MM_ISOTROPIC);
    m.SetWindowExt(SIZE{100, 50});
    // x would get 200 / 100 = 2 pixels per unit and y 200 / 50 = 4. The larger scale drops to 2,
    // so the y extent becomes 50 * 2 = 100 and keeps its minus sign.
    m.SetViewportExt(SIZE{200, -200});
    EXPECT_EQ(m.ViewportExt().cx, 200);
    EXPECT_EQ(m.ViewportExt().cy, -100);
    // Setting the adjusted extent again changes nothing.
    m.SetViewportExt(m.ViewportExt());
    EXPECT_EQ(m.ViewportExt().cx, 200);
    EXPECT_EQ(m.ViewportExt().cy, -100);
    // The other way round the x extent shrinks.
    m.SetWindowExt(SIZE{10, 100});
    // Here x would get 30 pixels per unit and y 3, so x shrinks to 10 * 3 = 30, still negative.
    // The window extent is set first because the viewport is fitted to it.
    m.SetViewportExt(SIZE{-300, 300});
    EXPECT_EQ(m.ViewportExt().cx, -30);
    EXPECT_EQ(m.ViewportExt().cy, 300);
}

TEST(GdiMapping, AnisotropicKeepsBothExtents)
{
    CZorvGdiMapping m;
    m.SetMode(MM_ANISOTROPIC);
    m.SetWindowExt(SIZE{100, 50});
    m.SetViewportExt(SIZE{200, -200});
    EXPECT_EQ(m.ViewportExt().cy, -200);
    // Each axis keeps its own scale: 10 * -200 / 50 = -40.
    EXPECT_EQ(m.LPtoDP(POINT{10, 10}).y, -40);
}

TEST(GdiMapping, ExtentsAreIgnoredOutsideTheScalableModesAndZeroFails)
{
    CZorvGdiMapping m;
    // In the default mode the call reports success but leaves the extent at 1, so its result does
    // not tell whether the value was taken.
    EXPECT_TRUE(m.SetWindowExt(SIZE{5, 5}));
    EXPECT_EQ(m.WindowExt().cx, 1);
    m.SetMode(MM_ANISOTROPIC);
    EXPECT_FALSE(m.SetWindowExt(SIZE{0, 5}));
    EXPECT_FALSE(m.SetViewportExt(SIZE{5, 0}));
    // An unknown mode returns 0 and leaves the current one in place.
    EXPECT_EQ(m.SetMode(99), 0);
    EXPECT_EQ(m.Mode(), MM_ANISOTROPIC);
}

struct RoundCase {
    LONG logical;
    LONG device;
};

TEST(GdiMapping, RoundsToTheNearestDeviceUnit)
{
    CZorvGdiMapping m;
    m.SetMode(MM_ANISOTROPIC);
    m.SetWindowExt(SIZE{3, 3});
    m.SetViewportExt(SIZE{2, 2});
    // The scale is 2/3: 2 gives 1.33 and so 1, 4 gives 2.67 and so 3. Negative values mirror the
    // positive ones, -4 giving -3, which cutting off the fraction would not do.
    const RoundCase cases[] = {{0, 0}, {1, 1}, {2, 1}, {3, 2}, {4, 3}, {-1, -1}, {-2, -1}, {-4, -3}, {-5, -3}};
    for (const RoundCase& c : cases)
        EXPECT_EQ(m.LPtoDP(POINT{c.logical, 0}).x, c.device) << c.logical;
    // 50 logical units per pixel: 24 is below half a pixel, 25 is half, 26 above.
    CZorvGdiMapping d = DisplayMapping();
    EXPECT_EQ(d.LPtoDP(POINT{24, 0}).x, 0);
    EXPECT_EQ(d.LPtoDP(POINT{25, 0}).x, 1);
    EXPECT_EQ(d.LPtoDP(POINT{26, 0}).x, 1);
    EXPECT_EQ(d.DPtoLP(POINT{1, 593}).x, 50);
    // Row 593 is one pixel above the origin: (593 - 594) * -50 = 50.
    EXPECT_EQ(d.DPtoLP(POINT{1, 593}).y, 50);
}

TEST(GdiMapping, MetricModesPointYUp)
{
    CZorvGdiMapping m;
    m.SetMode(MM_LOMETRIC);
    // The unit is a tenth of a millimetre, so 254 is one inch, or 96 pixels at the 96 per inch
    // expected here.
    POINT p = m.LPtoDP(POINT{254, 254});
    EXPECT_EQ(p.x, 96);
    EXPECT_EQ(p.y, -96);
}

TEST(GdiMapping, ExtremeValuesDoNotOverflow)
{
    CZorvGdiMapping m;
    m.SetMode(MM_ANISOTROPIC);
    m.SetWindowExt(SIZE{1, 1});
    m.SetViewportExt(SIZE{INT_MAX, INT_MAX});
    m.SetViewportOrg(POINT{INT_MAX, INT_MIN});
    // The exact results lie far outside 32 bits, since INT_MAX is multiplied by INT_MAX before the
    // origin is added. They have to stop at the limits and not wrap round.
    POINT p = m.LPtoDP(POINT{INT_MAX, INT_MIN});
    EXPECT_EQ(p.x, INT_MAX);
    EXPECT_EQ(p.y, INT_MIN);
    // No value is expected of the way back; the call only has to get through these extremes.
    POINT q = m.DPtoLP(POINT{INT_MIN, INT_MAX});
    (void)q;
}

} // namespace
