// The rectangle: corners, setters, transforms, outline queries, intersections and offset.
#include "geentity2d_test_helpers.h"

#include "zorvge/geentity2d/zorvgecircarc2d.h"
#include "zorvge/geentity2d/zorvgeelliparc2d.h"
#include "zorvge/geentity2d/zorvgeline2d.h"
#include "zorvge/geentity2d/zorvgepolyline2d.h"
#include "zorvge/geentity2d/zorvgerect2d.h"
#include "zorvge/gemath/zorvge.h"
#include "zorvge/gemath/zorvgematrix2d.h"

#include <cfloat>
#include <cmath>
#include <numbers>

namespace {

using ZorvGe::kPi;

// Corners are expected in outline order: the base, the end of the width side, the corner opposite
// the base, and the end of the height side.
void expectCorners(CZorvGeRect2d const& r, std::vector<CZorvGePoint2d> const& expected, double tol)
{
    // The stray point must be gone afterwards: if getVertex appended instead of replacing, the
    // size would be 5.
    std::vector<CZorvGePoint2d> k{CZorvGePoint2d(99, 99)};
    ASSERT_EQ(r.getVertex(k), 4);
    ASSERT_EQ(k.size(), 4u);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_POINT_NEAR(k[i], expected[i].x, expected[i].y, tol);
    }
}

} // namespace

TEST(GeRect2d, CornersOfARotatedRectangle)
{
    // After a quarter turn the width of 4 runs up from (1, 1) to (1, 5) and the height of 2 runs
    // left, so the opposite corner is (1 - 2, 1 + 4) = (-1, 5).
    CZorvGeRect2d r(CZorvGePoint2d(1, 1), 4.0, 2.0, kPi / 2);
    EXPECT_EQ(r.type(), ZorvGe::kRect2d);
    CZorvGePoint2d corner;
    r.getDiagonPoint(corner);
    EXPECT_POINT_NEAR(corner, -1, 5, 1e-12);
    expectCorners(r, {{1, 1}, {1, 5}, {-1, 5}, {-1, 1}}, 1e-12);
    EXPECT_NEAR(r.diagonal(), std::sqrt(20.0), 1e-12);
    EXPECT_POINT_NEAR(r.centerPoint(), 0, 3, 1e-12);
}

TEST(GeRect2d, SettersKeepTheCornerInStep)
{
    // The opposite corner is read again after each setter, because every one of them has to move
    // it along with the value it changes.
    CZorvGeRect2d r(CZorvGePoint2d(1, 1), CZorvGeVector2d(4, 2), kPi / 2);
    r.setRotation(0.0);
    CZorvGePoint2d corner;
    r.getDiagonPoint(corner);
    // The turn is about the base, which stays at (1, 1): (1 + 4, 1 + 2) = (5, 3).
    EXPECT_POINT_NEAR(corner, 5, 3, 1e-12);
    CZorvGePoint2d origin(0, 0);
    r.setBasePoint(origin);
    r.getDiagonPoint(corner);
    EXPECT_POINT_NEAR(corner, 4, 2, 1e-12);
    r.setWidth(6.0);
    r.getDiagonPoint(corner);
    EXPECT_POINT_NEAR(corner, 6, 2, 1e-12);
    // A negative height is kept as it is and puts the opposite corner below the base.
    r.setHeight(-1.0);
    r.getDiagonPoint(corner);
    EXPECT_POINT_NEAR(corner, 6, -1, 1e-12);
}

TEST(GeRect2d, OutlineQueriesStartAtTheBase)
{
    CZorvGeRect2d r(CZorvGePoint2d(0, 0), 4.0, 2.0, 0.0);
    // The outline is 2 * (4 + 2) = 12 long and parameters run evenly along it. Parameter 0.5 is at
    // distance 6, past the width of 4 and the height of 2, hence the corner (4, 2).
    EXPECT_DOUBLE_EQ(r.length(), 12.0);
    EXPECT_POINT_NEAR(r.pointAtParam(0.5), 4, 2, 1e-12);
    EXPECT_DOUBLE_EQ(r.distAtParam(0.25), 3.0);
    // From distance 6, going 9 forwards would reach 15 of 12; the result stops at 1.0 and does not
    // wrap round. Going 3 backwards gives 3 / 12 = 0.25.
    EXPECT_DOUBLE_EQ(r.paramAtDist(0.5, 9.0, true, 0.0), 1.0);
    EXPECT_DOUBLE_EQ(r.paramAtDist(0.5, 3.0, false, 0.0), 0.25);
    CZorvGePolyline2d pl;
    r.getPolyline(pl);
    // The closed flag supplies the last edge, so the base is not repeated as a fifth vertex.
    EXPECT_EQ(pl.numVerts(), 4u);
    EXPECT_TRUE(pl.isClosed());
    EXPECT_EQ(r.curvatureAtParam(0.3), 0.0);
    CZorvGePoint2d inside(1, 1), outside(5, 1);
    EXPECT_TRUE(r.isInsidePoint(inside));
    EXPECT_FALSE(r.isInsidePoint(outside));
}

TEST(GeRect2d, IsOnAndNearestPoints)
{
    CZorvGeRect2d r(CZorvGePoint2d(0, 0), 4.0, 2.0, 0.0);
    EXPECT_EQ(r.isOn(CZorvGePoint2d(2, 2), 1e-6), 1); // edge K2-K3
    // With a tolerance of zero even a point exactly on the edge is not reported as on it.
    EXPECT_EQ(r.isOn(CZorvGePoint2d(2, 2), 0.0), 0);
    EXPECT_EQ(r.isOn(CZorvGePoint2d(2, 1), 1e-6), 0);
    EXPECT_POINT_NEAR(r.closestPointTo(CZorvGePoint2d(2, -3), FLT_EPSILON), 2, 0, 1e-12);
    EXPECT_NEAR(r.distanceTo(CZorvGePoint2d(2, -3), FLT_EPSILON), 3.0, 1e-12);
    // The line runs parallel to the right edge, so many pairs of points are equally near. Only x
    // is checked, as y could be any shared height.
    CZorvGeLine2d line(CZorvGePoint2d(6, -1), CZorvGePoint2d(6, 5));
    CZorvGePoint2d onLine;
    EXPECT_NEAR(r.closestPointTo(line, onLine, FLT_EPSILON).x, 4, 1e-12);
    EXPECT_NEAR(onLine.x, 6.0, 1e-12);
    EXPECT_NEAR(r.distanceTo(line, FLT_EPSILON), 2.0, 1e-12);
}

TEST(GeRect2d, EqualityAndTolerances)
{
    CZorvGeRect2d a(CZorvGePoint2d(0, 0), 4.0, 2.0, 1.0);
    CZorvGeRect2d b = a;
    EXPECT_FALSE(a != b);
    EXPECT_TRUE(a != CZorvGeRect2d(CZorvGePoint2d(0, 0), 4.0, 2.0, 1.5));
    // The widths differ by exactly the tolerance, which still counts as equal. The rotation gets
    // no such allowance: the same difference of 0.5 there makes the rectangles unequal.
    EXPECT_TRUE(a.isEqualTo(CZorvGeRect2d(CZorvGePoint2d(0, 0), 4.5, 2.0, 1.0), 0.5));
    EXPECT_FALSE(a.isEqualTo(CZorvGeRect2d(CZorvGePoint2d(0, 0), 4.0, 2.0, 1.5), 0.5));
    // The cast selects the overload for any entity, where a curve of another kind is unequal
    // whatever the tolerance.
    EXPECT_FALSE(a.isEqualTo(static_cast<CZorvGeEntity2d const&>(CZorvGeLine2d()), 1.0));
}

TEST(GeRect2d, ScalesAndTransforms)
{
    struct Case {
        char const* name;
        CZorvGeMatrix2d m;
        double width, height, rotation;
        // The corners at the ends of the width side and of the height side.
        CZorvGePoint2d k1, k3;
    };
    // The diagonal lies at atan(0.5) from the width side. The reflection takes it to -atan(0.5),
    // and with width and height both kept positive the rotation must be -2 * atan(0.5), brought
    // into 0 to 2 pi. Its cosine is 0.6 and its sine -0.8, so the width side ends at (4 * 0.6, 4 *
    // -0.8) = (2.4, -3.2).
    double const reflected = 2 * kPi - 2 * std::atan(0.5);
    Case const cases[] = {
        {"shift", CZorvGeMatrix2d::translation(CZorvGeVector2d(1, 1)), 4, 2, 0, {5, 1}, {1, 3}},
        {"quarter turn", CZorvGeMatrix2d::rotation(kPi / 2, CZorvGePoint2d(0, 0)), 4, 2, kPi / 2, {0, 4}, {-2, 0}},
        {"uniform scale", CZorvGeMatrix2d::scaling(2.0, CZorvGePoint2d(0, 0)), 8, 4, 0, {8, 0}, {0, 4}},
        {"reflection", CZorvGeMatrix2d::scaling(1.0, -1.0, CZorvGePoint2d(0, 0)), 4, 2, reflected, {2.4, -3.2}, {1.6, 1.2}},
    };
    for (Case const& c : cases) {
        CZorvGeRect2d r(CZorvGePoint2d(0, 0), 4.0, 2.0, 0.0);
        r.transformBy(c.m);
        EXPECT_NEAR(r.width(), c.width, 1e-9) << c.name;
        EXPECT_NEAR(r.height(), c.height, 1e-9) << c.name;
        EXPECT_NEAR(r.rotation(), c.rotation, 1e-9) << c.name;
        std::vector<CZorvGePoint2d> k;
        r.getVertex(k);
        SCOPED_TRACE(c.name);
        EXPECT_POINT_NEAR(k[1], c.k1.x, c.k1.y, 1e-9);
        EXPECT_POINT_NEAR(k[3], c.k3.x, c.k3.y, 1e-9);
    }

    CZorvGeRect2d r(CZorvGePoint2d(0, 0), 4.0, 2.0, 0.0);
    r.scaleBy(2.0, CZorvGePoint2d(0, 0));
    EXPECT_DOUBLE_EQ(r.width(), 8.0);
    EXPECT_DOUBLE_EQ(r.height(), 4.0);
    CZorvGeRect2d s(CZorvGePoint2d(0, 0), 4.0, 2.0, 0.0);
    // Scaling by separate factors keeps the sign, so a factor of -1 in x makes the width negative.
    s.scaleBy(-1.0, 1.0, CZorvGePoint2d(0, 0));
    EXPECT_DOUBLE_EQ(s.width(), -4.0);
    CZorvGeRect2d t(CZorvGePoint2d(1, 1), 4.0, 2.0, 0.0);
    // The turn is about the origin and not the base, so the base itself moves from (1, 1) to (-1,
    // 1).
    t.rotateBy(kPi / 2, CZorvGePoint2d(0, 0));
    EXPECT_NEAR(t.rotation(), kPi / 2, 1e-12);
    expectCorners(t, {{-1, 1}, {-1, 5}, {-3, 5}, {-3, 1}}, 1e-12);
}

TEST(GeRect2d, MirrorKeepsTheRectangleConsistent)
{
    // About the x axis, and about a slanted line; rebuilding the corner from width, height and
    // rotation afterwards must leave the mirrored rectangle where the mirror put it.
    CZorvGeLine2d const axes[] = {CZorvGeLine2d(CZorvGePoint2d(0, 0), CZorvGePoint2d(1, 0)),
                                  CZorvGeLine2d(CZorvGePoint2d(0, 3), CZorvGePoint2d(2, 4))};
    for (CZorvGeLine2d const& axis : axes) {
        CZorvGeRect2d r(CZorvGePoint2d(1, 1), 4.0, 2.0, 0.3);
        std::vector<CZorvGePoint2d> before;
        r.getVertex(before);
        r.mirror(axis);
        std::vector<CZorvGePoint2d> after;
        r.getVertex(after);
        // Each old corner is mirrored on its own and compared at the same index, so the order of
        // the corners is checked as well as their places.
        for (int i = 0; i < 4; ++i) {
            CZorvGePoint2d m = before[i];
            m.mirror(axis);
            SCOPED_TRACE(i);
            EXPECT_POINT_NEAR(after[i], m.x, m.y, 1e-9);
        }
        // Setting the values it already has makes the copy work out its corner afresh. If width,
        // height and rotation did not describe the mirrored rectangle, the corner would jump.
        CZorvGeRect2d rebuilt = r;
        rebuilt.setWidth(r.width());
        rebuilt.setRotation(r.rotation());
        CZorvGePoint2d c1, c2;
        r.getDiagonPoint(c1);
        rebuilt.getDiagonPoint(c2);
        EXPECT_POINT_NEAR(c2, c1.x, c1.y, 1e-9);
        // A mirror reverses the sense of the outline, which a rotation alone cannot express. The
        // height carries the change as a negative sign, while the width keeps its own.
        EXPECT_DOUBLE_EQ(r.width(), 4.0);
        EXPECT_DOUBLE_EQ(r.height(), -2.0);
    }
}

TEST(GeRect2d, IntersectionsGoThroughTheOutline)
{
    CZorvGeRect2d r(CZorvGePoint2d(0, 0), 4.0, 2.0, 0.0);
    int count = 0;
    std::vector<CZorvGePoint2d> pts;
    EXPECT_TRUE(r.intersectWith(CZorvGeLine2d(CZorvGePoint2d(-1, 1), CZorvGePoint2d(5, 1)), count, pts,
                                CZorvGeEntity2d::kOnBoth, 1e-9));
    EXPECT_EQ(count, 2);

    // A polyline crossing two edges: the crossings are returned.
    CZorvGePolyline2d pl;
    pl.appendVertex(CZorvGePoint2d(2, -1), 0, -1, -1);
    pl.appendVertex(CZorvGePoint2d(2, 3), 0, -1, -1);
    pts.clear();
    count = 0;
    EXPECT_TRUE(r.intersectWith(pl, count, pts, CZorvGeEntity2d::kOnBoth, 1e-9));
    ASSERT_EQ(count, 2);
    // The order is checked too: the bottom edge is crossed before the top one, both along the
    // outline and along the polyline.
    EXPECT_POINT_NEAR(pts[0], 2, 0, 1e-9);
    EXPECT_POINT_NEAR(pts[1], 2, 2, 1e-9);

    // A full unit circle about the base corner. Only a quarter of it lies within the rectangle, so
    // it meets the outline just at (1, 0) and (0, 1).
    CZorvGeEllipArc2d e(CZorvGePoint2d(0, 0), CZorvGeVector2d(1, 0), CZorvGeVector2d(0, 1), 1.0, 1.0, 0.0,
                        2 * kPi);
    pts.clear();
    EXPECT_TRUE(r.intersectWith(e, count, pts, CZorvGeEntity2d::kOnBoth, 1e-9));
    EXPECT_EQ(count, 2);
}

TEST(GeRect2d, OffsetMovesTheOutline)
{
    CZorvGeRect2d r(CZorvGePoint2d(0, 0), 4.0, 2.0, 0.0);
    // The point only selects the side. As it lies outside, the outline grows by 1 on every side:
    // the base goes to (-1, -1) and the width to 4 + 2 * 1 = 6.
    CZorvGePoint2d outside(2, -5);
    ASSERT_TRUE(r.offset(outside, 1.0));
    EXPECT_POINT_NEAR(r.basePoint(), -1, -1, 1e-9);
    EXPECT_NEAR(r.width(), 6.0, 1e-9);
    EXPECT_NEAR(r.height(), 4.0, 1e-9);
    EXPECT_NEAR(r.diagonal(), std::sqrt(52.0), 1e-9);
    EXPECT_DOUBLE_EQ(r.rotation(), 0.0);

    CZorvGeRect2d in(CZorvGePoint2d(0, 0), 4.0, 2.0, 0.0);
    // This point lies inside, so the outline shrinks by 0.5 on every side, leaving 4 - 1 = 3 by 2
    // - 1 = 1.
    CZorvGePoint2d near(2, 0.5);
    ASSERT_TRUE(in.offset(near, 0.5));
    EXPECT_POINT_NEAR(in.basePoint(), 0.5, 0.5, 1e-9);
    EXPECT_NEAR(in.width(), 3.0, 1e-9);
    EXPECT_NEAR(in.height(), 1.0, 1e-9);

    CZorvGeRect2d small(CZorvGePoint2d(0, 0), 4.0, 2.0, 0.0);
    // Kept to show that a failed offset leaves the rectangle unchanged, not partly moved.
    CZorvGeRect2d const before = small;
    CZorvGePoint2d inside(2, 1);
    // Inwards by more than half the height leaves nothing: the failure is reported.
    EXPECT_FALSE(small.offset(inside, 1.5));
    EXPECT_TRUE(small == before);
}
