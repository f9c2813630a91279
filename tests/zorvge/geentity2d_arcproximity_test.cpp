// Circular arc intersections with lines and arcs, closest points, tangent, perpendicular, offset.
#include "geentity2d_test_helpers.h"

#include "zorvge/geentity2d/zorvgecircarc2d.h"
#include "zorvge/geentity2d/zorvgeline2d.h"
#include "zorvge/geentity2d/zorvgepolyline2d.h"
#include "zorvge/gemath/zorvge.h"

#include <cmath>
#include <numbers>

namespace {

using ZorvGe::kPi;
using Mode = CZorvGeEntity2d::Intersect;

using zorvtest::arcOf;
using zorvtest::seg;

// One row of the line table. Coordinates beyond the expected count are zero filler and are not
// compared.
struct ArcLineCase {
    char const* name;
    CZorvGeCircArc2d arc;
    CZorvGeLine2d line;
    Mode mode;
    int count;
    double x1, y1, x2, y2;
};

} // namespace

TEST(GeCircArc2dIntersect, ArcAndLineTable)
{
    // Height of the unit circle at x = 0.5, since 0.25 + 0.75 = 1.
    double const h = std::sqrt(0.75);
    // In the rows with two crossings, p1 is the one farther along the line: (1, 0) comes before
    // (-1, 0) on a segment drawn from left to right. The ends of an arc count as on it, so the
    // upper half still gives two. kThisUnbounded lifts the limit of the arc's span, kArgUnbounded
    // that of the segment's ends.
    ArcLineCase const cases[] = {
        {"chord through the circle", CZorvGeCircArc2d(), seg(-2, 0, 2, 0), CZorvGeEntity2d::kOnBoth, 2, 1, 0, -1, 0},
        {"upper half", arcOf(1, 0, kPi), seg(-2, 0, 2, 0), CZorvGeEntity2d::kOnBoth, 2, 1, 0, -1, 0},
        {"arc off the line, bounded", arcOf(1, kPi / 4, 3 * kPi / 4), seg(-2, 0, 2, 0), CZorvGeEntity2d::kOnBoth, 0, 0, 0, 0, 0},
        {"arc off the line, extended", arcOf(1, kPi / 4, 3 * kPi / 4), seg(-2, 0, 2, 0), CZorvGeEntity2d::kThisUnbounded, 2, 1, 0, -1, 0},
        {"tangent", CZorvGeCircArc2d(), seg(-2, 1, 2, 1), CZorvGeEntity2d::kOnBoth, 1, 0, 1, 0, 0},
        {"vertical line", CZorvGeCircArc2d(), seg(0.5, -2, 0.5, 2), CZorvGeEntity2d::kOnBoth, 2, 0.5, h, 0.5, -h},
        {"short line, bounded", CZorvGeCircArc2d(), seg(0, 0, 2, 0), CZorvGeEntity2d::kOnBoth, 1, 1, 0, 0, 0},
        {"short line, second point only", CZorvGeCircArc2d(), seg(-2, 0, 0, 0), CZorvGeEntity2d::kOnBoth, 1, -1, 0, 0, 0},
        {"short line, line extended", CZorvGeCircArc2d(), seg(0, 0, 0.5, 0), CZorvGeEntity2d::kArgUnbounded, 2, 1, 0, -1, 0},
        {"missing line", CZorvGeCircArc2d(), seg(-2, 3, 2, 3), CZorvGeEntity2d::kBothUnbounded, 0, 0, 0, 0, 0},
    };
    for (ArcLineCase const& c : cases) {
        // Starts at -1, so the rows that expect 0 show that the count is written even when nothing
        // is found.
        int count = -1;
        CZorvGePoint2d p1, p2;
        bool const result = c.arc.intersectWith(c.line, count, p1, p2, c.mode, 1e-6);
        EXPECT_EQ(count, c.count) << c.name;
        EXPECT_EQ(result, c.count > 0) << c.name;
        if (c.count >= 1) {
            EXPECT_POINT_NEAR(p1, c.x1, c.y1, 1e-6);
        }
        // p2 means something only with two crossings. When just one survives the limits, it is
        // delivered in p1, whichever of the two it was.
        if (c.count == 2) {
            EXPECT_POINT_NEAR(p2, c.x2, c.y2, 1e-6);
        }
    }
}

// One row of the arc table. It differs from the line table in its failures: the rows without a
// crossing leave the count as the caller set it.
struct ArcArcCase {
    char const* name;
    CZorvGeCircArc2d a;
    CZorvGeCircArc2d b;
    Mode mode;
    int count; // -1: false with the count untouched
    double x1, y1, x2, y2;
};

TEST(GeCircArc2dIntersect, ArcAndArcTable)
{
    double const h = std::sqrt(0.75);
    // With unit radii, a centre at distance 1 gives two crossings at x = 0.5, and one at distance
    // 2 makes the circles touch at (1, 0).
    CZorvGePoint2d const origin(0, 0), right(1, 0), far(2, 0);
    // Full circles that merely touch report no crossing, but two arcs that both start at (1, 0)
    // report that shared end. The arc from pi to 1.5 pi holds neither crossing, which lie at 60
    // and 300 degrees, so its two points come from the extension alone.
    ArcArcCase const cases[] = {
        {"two unit circles", CZorvGeCircArc2d(origin, 1), CZorvGeCircArc2d(right, 1), CZorvGeEntity2d::kOnBoth, 2, 0.5, h, 0.5, -h},
        {"only the upper crossing on this arc", arcOf(1, 0, kPi), CZorvGeCircArc2d(right, 1), CZorvGeEntity2d::kOnBoth, 1, 0.5, h, 0, 0},
        {"the lower crossing moves to p1", arcOf(1, kPi, 2 * kPi), CZorvGeCircArc2d(right, 1), CZorvGeEntity2d::kOnBoth, 1, 0.5, -h, 0, 0},
        {"this arc extended", arcOf(1, kPi, 1.5 * kPi), CZorvGeCircArc2d(right, 1), CZorvGeEntity2d::kThisUnbounded, 2, 0.5, h, 0.5, -h},
        {"touching full circles", CZorvGeCircArc2d(origin, 1), CZorvGeCircArc2d(far, 1), CZorvGeEntity2d::kOnBoth, -1, 0, 0, 0, 0},
        {"touching at shared ends", arcOf(1, 0, kPi / 2), arcOf(1, kPi, 1.5 * kPi, far), CZorvGeEntity2d::kOnBoth, 1, 1, 0, 0, 0},
        {"concentric equal circles", CZorvGeCircArc2d(origin, 1), CZorvGeCircArc2d(origin, 1), CZorvGeEntity2d::kBothUnbounded, -1, 0, 0, 0, 0},
        {"too far apart", CZorvGeCircArc2d(origin, 1), CZorvGeCircArc2d(CZorvGePoint2d(5, 0), 1), CZorvGeEntity2d::kBothUnbounded, -1, 0, 0, 0, 0},
        {"one inside the other", CZorvGeCircArc2d(origin, 5), CZorvGeCircArc2d(right, 1), CZorvGeEntity2d::kBothUnbounded, -1, 0, 0, 0, 0},
    };
    for (ArcArcCase const& c : cases) {
        // The -1 is also the expected value in the failing rows, which is how an untouched count
        // is recognised.
        int count = -1;
        CZorvGePoint2d p1, p2;
        bool const result = c.a.intersectWith(c.b, count, p1, p2, c.mode, 1e-6);
        EXPECT_EQ(count, c.count) << c.name;
        EXPECT_EQ(result, c.count > 0) << c.name;
        if (c.count >= 1) {
            EXPECT_POINT_NEAR(p1, c.x1, c.y1, 1e-6);
        }
        if (c.count == 2) {
            EXPECT_POINT_NEAR(p2, c.x2, c.y2, 1e-6);
        }
    }
}

TEST(GeCircArc2dIntersect, PolylineFormSwapsTheModes)
{
    // A short vertical piece at x = 0.5 lies wholly inside the circle, whose crossings there are
    // at y = +-0.866. Only an extended polyline can reach them.
    CZorvGePolyline2d pl;
    pl.appendVertex(CZorvGePoint2d(0.5, -0.2), 0, -1, -1);
    pl.appendVertex(CZorvGePoint2d(0.5, 0.2), 0, -1, -1);
    CZorvGeCircArc2d circle;
    int count = 0;
    std::vector<CZorvGePoint2d> points;
    // Seen from the circle, the polyline is the argument, so kArgUnbounded is the mode that
    // lengthens it.
    EXPECT_FALSE(circle.intersectWith(pl, count, points, CZorvGeEntity2d::kOnBoth, 1e-6));
    // Mode 2 extends the polyline.
    EXPECT_TRUE(circle.intersectWith(pl, count, points, CZorvGeEntity2d::kArgUnbounded, 1e-6));
    EXPECT_EQ(count, 2);
    // A mode outside the enumeration is refused even though the geometry would allow crossings.
    EXPECT_FALSE(circle.intersectWith(pl, count, points, static_cast<Mode>(9), 1e-6));
}

TEST(GeCircArc2dClosest, ToAPoint)
{
    CZorvGeCircArc2d quarter = arcOf(1, 0, kPi / 2);
    EXPECT_POINT_NEAR(quarter.closestPointTo(CZorvGePoint2d(-1, -1), 1e-9), 1, 0, 1e-12); // tie: the start
    // The direction to (-1, 2) falls outside the span, so the nearer end wins: (0, 1) at sqrt(2)
    // against (1, 0) at sqrt(8).
    EXPECT_POINT_NEAR(quarter.closestPointTo(CZorvGePoint2d(-1, 2), 1e-9), 0, 1, 1e-12);
    // (3, 3) lies at 45 degrees, within the span, so it is projected along the radius. The
    // distance is then that to the centre less the radius: sqrt(18) - 1.
    EXPECT_POINT_NEAR(quarter.closestPointTo(CZorvGePoint2d(3, 3), 1e-9), std::sqrt(0.5), std::sqrt(0.5), 1e-12);
    EXPECT_NEAR(quarter.distanceTo(CZorvGePoint2d(3, 3), 1e-9), std::sqrt(18.0) - 1, 1e-12);
}

TEST(GeCircArc2dClosest, ToALineAndToAnArc)
{
    CZorvGeCircArc2d circle(CZorvGePoint2d(0, 0), 1.0);
    CZorvGePoint2d q;
    // The return value is the point on the circle, and q receives its partner on the other curve.
    // The line is at height 2, so the gap is 2 - 1 = 1.
    EXPECT_POINT_NEAR(circle.closestPointTo(seg(-3, 2, 3, 2), q, 1e-9), 0, 1, 1e-12);
    EXPECT_POINT_NEAR(q, 0, 2, 1e-12);
    EXPECT_NEAR(circle.distanceTo(seg(-3, 2, 3, 2), 1e-9), 1, 1e-12);

    // (0, 1) is not on the lower half, so an end must serve. Both ends are 2 away from the line,
    // and the tie goes to the start, at angle pi.
    CZorvGeCircArc2d lowerHalf = arcOf(1, kPi, 2 * kPi);
    EXPECT_POINT_NEAR(lowerHalf.closestPointTo(seg(-3, 2, 3, 2), q, 1e-9), -1, 0, 1e-12);

    // The centres are 5 apart and the radii 1 and 2, which leaves a gap of 2 between (1, 0) and
    // (3, 0).
    CZorvGeCircArc2d other(CZorvGePoint2d(5, 0), 2.0);
    EXPECT_POINT_NEAR(circle.closestPointTo(other, q, 1e-9), 1, 0, 1e-12);
    EXPECT_POINT_NEAR(q, 3, 0, 1e-12);
    EXPECT_NEAR(circle.distanceTo(other, 1e-9), 2, 1e-12);
}

TEST(GeCircArc2dTangent, FromAPointOutside)
{
    CZorvGeCircArc2d circle;
    CZorvGeLine2d out;
    // The contact angle has cosine r / d = 1 / 2, so it is 60 degrees and the contact is (0.5,
    // sqrt(0.75)). Of the two possible tangents, this is the upper one. The line runs from the
    // given point to the contact.
    EXPECT_TRUE(circle.tangent(CZorvGePoint2d(2, 0), out, 1e-9));
    EXPECT_POINT_NEAR(out.startPoint(), 2, 0, 0);
    EXPECT_POINT_NEAR(out.endPoint(), 0.5, std::sqrt(0.75), 1e-12);
    // The contact at 60 degrees is not on the lower half, so the call fails.
    EXPECT_FALSE(arcOf(1, kPi, 2 * kPi).tangent(CZorvGePoint2d(2, 0), out, 1e-9));
    EXPECT_FALSE(circle.tangent(CZorvGePoint2d(0.5, 0), out, 1e-9)); // inside: no tangent
}

TEST(GeCircArc2dPerp, FromInsideAndOutside)
{
    CZorvGeCircArc2d circle(CZorvGePoint2d(0, 0), 2.0);
    CZorvGePoint2d outside(5, 0), inside(0, 1);
    CZorvGeVector2d v;
    // The vector runs from the circle to the point: (5, 0) - (2, 0) = (3, 0) outside, and (0, 1) -
    // (0, 2) = (0, -1) inside. perpVecFromPoint of the 3D polyline is tested with the opposite
    // sense.
    EXPECT_TRUE(circle.perpVecFromPoint(outside, v, 1e-9));
    EXPECT_VECTOR_NEAR(v, 3, 0, 1e-12);
    EXPECT_TRUE(circle.perpVecFromPoint(inside, v, 1e-9));
    EXPECT_VECTOR_NEAR(v, 0, -1, 1e-12);
}

TEST(GeCircArc2dOffset, RadiusChangesTowardsThePick)
{
    // The pick chooses the direction: outside, 5 + 2 = 7. A distance of 6 inwards would pass the
    // centre and is refused, and so is one equal to the radius, even with an outside pick.
    // Distance 0 means through the pick, so the new radius is the pick's distance from the centre.
    struct Case {
        double dist;
        CZorvGePoint2d pick;
        bool result;
        double radius;
    } const cases[] = {
        {2, CZorvGePoint2d(10, 0), true, 7}, {5, CZorvGePoint2d(10, 0), false, 5}, {6, CZorvGePoint2d(1, 0), false, 5},
        {0, CZorvGePoint2d(8, 0), true, 8},  {0, CZorvGePoint2d(3, 0), true, 3},
    };
    for (Case const& c : cases) {
        CZorvGeCircArc2d circle(CZorvGePoint2d(0, 0), 5.0);
        CZorvGePoint2d pick = c.pick;
        EXPECT_EQ(circle.offset(pick, c.dist), c.result) << c.dist;
        // Checked for the refused rows too, where the radius must still be 5.
        EXPECT_NEAR(circle.radius(), c.radius, 1e-12) << c.dist;
    }
}

TEST(GeCircArc2dInside, StoredSpanWithoutNormalisation)
{
    // Both the radius and the angle must fit: (-1, 1) is near enough but at 135 degrees, and (2,
    // 2) has the right angle but is 2.83 from the centre.
    CZorvGeCircArc2d quarter = arcOf(2, 0, kPi / 2);
    EXPECT_TRUE(quarter.isInside(CZorvGePoint2d(1, 1), 1e-9));
    EXPECT_FALSE(quarter.isInside(CZorvGePoint2d(-1, 1), 1e-9));
    EXPECT_FALSE(quarter.isInside(CZorvGePoint2d(2, 2), 1e-9));
    // The angles are compared as stored. With a start of 350 degrees and an end of 10, no angle is
    // both above the start and below the end, so even (0.5, 0) in the middle of the wedge counts
    // as outside. isOn() does handle such a span.
    CZorvGeCircArc2d acrossZero = arcOf(1, 350 * kPi / 180, 10 * kPi / 180);
    for (CZorvGePoint2d p : {CZorvGePoint2d(0.5, 0), CZorvGePoint2d(0.5, 0.01), CZorvGePoint2d(0, 0.5)})
        EXPECT_FALSE(acrossZero.isInside(p, 1e-9));
}
