// The spiral: generation tables, guards, setters, transforms.
#include "geentity2d_test_helpers.h"

#include "zorvge/geentity2d/zorvgeline2d.h"
#include "zorvge/geentity2d/zorvgepolyline2d.h"
#include "zorvge/geentity2d/zorvgespiral.h"
#include "zorvge/gemath/zorvge.h"

#include <cmath>
#include <numbers>

namespace {

using ZorvGe::kPi;

// The distance of each vertex from the centre, in vertex order, which checks the growth of the
// spiral apart from its angles.
std::vector<double> radii(CZorvGePolyline2d const& pl, CZorvGePoint2d const& c)
{
    std::vector<double> r;
    for (unsigned int i = 0; i < pl.numVerts(); ++i) {
        CZorvGePoint2d p;
        pl.getPointAt(i, p);
        r.push_back(p.distanceTo(c));
    }
    return r;
}

} // namespace

TEST(GeSpiral, RadiusTables)
{
    struct Case {
        char const* name;
        int divNum;
        double maxR, minR, gap, ratio;
        std::vector<double> radii;
    };
    // With a constant gap each step adds gap / divNum, here 4 / 4 = 1, starting from the inner
    // radius. In the doubling table the radius divided by its index is 0.5 up to index 3, then
    // rises evenly to 7 / 7 = 1 at index 7 and 22 / 11 = 2 at index 11. That table ends at 22,
    // with no extra point at the outer radius of 25.
    Case const cases[] = {
        {"constant gap", 4, 10, 0, 4, 1.0, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
        {"inner radius", 4, 10, 3, 4, 1.0, {3, 4, 5, 6, 7, 8, 9, 10}},
        {"doubling gap", 4, 25, 0, 2, 2.0, {0, 0.5, 1, 1.5, 2.5, 3.75, 5.25, 7, 10, 13.5, 17.5, 22}},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        CZorvGeSpiral s;
        s.set(c.divNum, CZorvGePoint2d(0, 0), c.maxR, c.minR, 0.0, c.gap, c.ratio);
        CZorvGePolyline2d pl;
        ASSERT_TRUE(s.getGePolyline(pl));
        std::vector<double> const r = radii(pl, CZorvGePoint2d(0, 0));
        ASSERT_EQ(r.size(), c.radii.size());
        for (std::size_t i = 0; i < r.size(); ++i)
            EXPECT_NEAR(r[i], c.radii[i], 1e-9) << i;
        // The outer end lies in the start direction.
        CZorvGePoint2d last;
        pl.getPointAt(pl.numVerts() - 1, last);
        EXPECT_NEAR(last.y, 0.0, 1e-9);
        EXPECT_GT(last.x, 0.0);
    }
}

TEST(GeSpiral, FirstTableTurnsByMinusPi)
{
    CZorvGeSpiral s;
    s.set(4, CZorvGePoint2d(1, 2), 10, 0, kPi / 2, 4, 1.0);
    CZorvGePolyline2d pl;
    s.getGePolyline(pl);
    ASSERT_EQ(pl.numVerts(), 11u);
    CZorvGePoint2d p;
    pl.getPointAt(10, p);
    // The outer end lies 10 from the centre (1, 2) in the start direction, straight up. Vertex 1
    // is nine quarter turns further in, at pi/2 - 9 * pi/2 = -4 pi, which points along x.
    EXPECT_POINT_NEAR(p, 1, 12, 1e-9);
    pl.getPointAt(1, p);
    EXPECT_POINT_NEAR(p, 2, 2, 1e-9); // radius 1, turned with the rest by -pi/2
    EXPECT_EQ(s.curvatureAtParam(0.5), 0.0);
    CZorvGePoint2d q(1, 2);
    // Even the centre does not count as inside.
    EXPECT_FALSE(s.isInsidePoint(q));
    EXPECT_NEAR(s.length(), pl.length(), 1e-12);
}

TEST(GeSpiral, DescriptionsWithoutGapOrDivisionsGiveNoPolyline)
{
    struct Case {
        char const* name;
        int divNum;
        double gap, ratio, maxR;
    };
    // A NaN gap needs a guard of its own kind, since a test such as gap <= 0 is false for it. The
    // last case would take 1e12 turns of a million points each, so it has to be refused before any
    // are built.
    Case const cases[] = {
        {"zero gap", 4, 0.0, 1.0, 10},      {"negative gap", 4, -1.0, 1.0, 10}, {"no divisions", 0, 1.0, 2.0, 10},
        {"negative divisions", -3, 1.0, 1.0, 10}, {"gap not a number", 4, std::nan(""), 1.0, 10},
        {"too many points", 1000000, 1e-6, 1.0, 1e6},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        CZorvGeSpiral s;
        s.set(c.divNum, CZorvGePoint2d(0, 0), c.maxR, 0.0, 0.0, c.gap, c.ratio);
        CZorvGePolyline2d pl;
        // The vertex put in beforehand shows that a refusal also empties the polyline.
        pl.appendVertex(CZorvGePoint2d(5, 5), 0, -1, -1);
        EXPECT_FALSE(s.getGePolyline(pl));
        EXPECT_EQ(pl.numVerts(), 0u);
    }
    // The default spiral must be given values first.
    CZorvGeSpiral fresh;
    CZorvGePolyline2d pl;
    EXPECT_FALSE(fresh.getGePolyline(pl));
}

TEST(GeSpiral, SettersKeepTheOrderOfTheRadii)
{
    CZorvGeSpiral s;
    s.set(4, CZorvGePoint2d(0, 0), 10, 2, 0.0, 4, 1.0);
    // The inner radius must stay below the outer one. Equal radii are refused as well, and the old
    // value is kept without any report.
    s.setMinRadius(10);
    EXPECT_DOUBLE_EQ(s.minRadius(), 2.0);
    // The gap must be less than the difference of the radii, 10 - 2 = 8: exactly 8 is refused, 7.5
    // is taken.
    s.setOffsetDist(8);
    EXPECT_DOUBLE_EQ(s.offsetDist(), 4.0);
    s.setOffsetDist(7.5);
    EXPECT_DOUBLE_EQ(s.offsetDist(), 7.5);
    s.setMaxRadius(2);
    EXPECT_DOUBLE_EQ(s.maxRadius(), 10.0);
    s.setDivNum(6);
    EXPECT_DOUBLE_EQ(s.divNum(), 6.0);
}

TEST(GeSpiral, TransformsFollowTheMarkers)
{
    CZorvGeSpiral s;
    s.set(4, CZorvGePoint2d(0, 0), 10, 0, 0.0, 4, 1.0);
    // Radius and gap have to grow together, or the number of turns would change.
    s.scaleBy(2.0, CZorvGePoint2d(0, 0));
    EXPECT_NEAR(s.maxRadius(), 20.0, 1e-12);
    EXPECT_NEAR(s.offsetDist(), 8.0, 1e-12);
    s.rotateBy(kPi / 2, CZorvGePoint2d(0, 0));
    EXPECT_NEAR(s.startAng(), kPi / 2, 1e-12);
    s.mirror(CZorvGeLine2d(CZorvGePoint2d(0, 0), CZorvGePoint2d(1, 0)));
    // Mirroring about the x axis turns pi/2 into -pi/2, which is kept as 3 pi/2.
    EXPECT_NEAR(s.startAng(), 3 * kPi / 2, 1e-12);
    s.translateBy(CZorvGeVector2d(1, 1));
    EXPECT_POINT_NEAR(s.center(), 1, 1, 1e-12);
    CZorvGePolyline2d pl;
    s.getGePolyline(pl);
    CZorvGePoint2d last;
    pl.getPointAt(pl.numVerts() - 1, last);
    // The outer end now points straight down from the centre (1, 1) at radius 20: 1 - 20 = -19.
    EXPECT_POINT_NEAR(last, 1, -19, 1e-9);

    CZorvGeSpiral copy(s);
    EXPECT_TRUE(copy == s);
    EXPECT_TRUE(copy.isEqualTo(static_cast<CZorvGeEntity2d const&>(s), 0.0));
    copy.setStartAngle(0.1);
    EXPECT_TRUE(copy != s);
}
