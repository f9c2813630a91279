// The 2D polyline's queries: parameters, normals, curvature, intersections (point lists and
// keyed maps), points on the polyline, distances, the inside test and the extents.
#include "geentity2d_test_helpers.h"

#include "zorvdb/dbobject/dbentity/zorvdbrect.h"
#include "zorvge/geentity2d/zorvgecircarc2d.h"
#include "zorvge/geentity2d/zorvgeline2d.h"
#include "zorvge/geentity2d/zorvgepolyline2d.h"

#include <cmath>
#include <limits>
#include <numbers>

namespace {

using zorvtest::poly;
using zorvtest::V;

CZorvGePolyline2d unitSquare()
{
    return poly({{0, 0}, {1, 0}, {1, 1}, {0, 1}}, true);
}

using zorvtest::seg;

} // namespace

TEST(GePolyline2dParams, PointsAndParametersAlongAnL)
{
    CZorvGePolyline2d pl = poly({{0, 0}, {3, 0}, {3, 4}});
    EXPECT_DOUBLE_EQ(pl.length(), 7.0);
    EXPECT_POINT_NEAR(pl.pointAtParam(3.0 / 7.0), 3, 0, 1e-12);
    CZorvGePoint2d const end = pl.pointAtParam(1.0);
    EXPECT_EQ(end.x, 3.0);
    EXPECT_EQ(end.y, 4.0);
    CZorvGePoint2d const nearEnd = pl.pointAtParam(0.9995);
    EXPECT_EQ(nearEnd.x, 3.0);
    EXPECT_EQ(nearEnd.y, 4.0);
    EXPECT_POINT_NEAR(pl.pointAtParam(1.01), 0, 0, 0);
    EXPECT_POINT_NEAR(pl.pointAtParam(-1.0 / 7.0), -1, 0, 1e-12);
    EXPECT_NEAR(pl.paramAtPoint(CZorvGePoint2d(3, 2), 0.001), 5.0 / 7.0, 1e-12);
    EXPECT_DOUBLE_EQ(pl.paramAtPoint(CZorvGePoint2d(1, 1), 0.001), -1.0);
    EXPECT_POINT_NEAR(pl.pointAtDist(5), 3, 2, 1e-12);
    EXPECT_NEAR(pl.distAtPoint(CZorvGePoint2d(3, 2), 0.001), 5, 1e-12);
    EXPECT_NEAR(pl.distAtParam(0.5), 3.5, 1e-12);
    EXPECT_NEAR(pl.length(0.0, 3.0 / 7.0, 1e-9), 3, 1e-12);
    EXPECT_VECTOR_NEAR(pl.normalAtParam(0.2), 0, -1, 1e-12);
    EXPECT_VECTOR_NEAR(pl.normalAtPoint(CZorvGePoint2d(3, 2), 0.001), 1, 0, 1e-12);
}

TEST(GePolyline2dParams, SharedVertexBetweenAnArcAndALine)
{
    // A half circle of radius 2 below (0,0)-(4,0), then a straight segment down to (4,-3).
    CZorvGePolyline2d pl = poly({{0, 0, 1}, {4, 0}, {4, -3}});
    double const L = 2 * std::numbers::pi + 3;
    EXPECT_NEAR(pl.length(), L, 1e-12);
    double const shared = 2 * std::numbers::pi / L;
    EXPECT_POINT_NEAR(pl.pointAtParam(shared), 4, 0, 1e-12); // still the arc's end
    EXPECT_DOUBLE_EQ(pl.curvatureAtParam(shared), 0.0);      // already the line
    EXPECT_DOUBLE_EQ(pl.curvatureAtParam(shared / 2), 2.0);
    EXPECT_POINT_NEAR(pl.pointAtParam(shared / 2), 2, -2, 1e-12);
    EXPECT_DOUBLE_EQ(pl.curvatureAtPoint(CZorvGePoint2d(2, -2), 1e-9), 2.0);
    EXPECT_DOUBLE_EQ(pl.curvatureAtPoint(CZorvGePoint2d(4, -1), 1e-9), 0.0);
    EXPECT_DOUBLE_EQ(pl.curvatureAtPoint(CZorvGePoint2d(9, 9), 1e-9), 0.0);
}

TEST(GePolyline2dParams, NegativeBulgeRunsFromTheSegmentsStart)
{
    CZorvGePolyline2d minus = poly({{0, 0, -1}, {2, 0}});
    EXPECT_POINT_NEAR(minus.pointAtParam(0), 0, 0, 1e-12);
    EXPECT_POINT_NEAR(minus.pointAtParam(0.5), 1, 1, 1e-12);
    EXPECT_POINT_NEAR(minus.pointAtParam(0.25), 1 - std::sqrt(0.5), std::sqrt(0.5), 1e-12);
    EXPECT_NEAR(minus.paramAtPoint(CZorvGePoint2d(1, 1), 1e-9), 0.5, 1e-12);
    EXPECT_NEAR(minus.paramAtPoint(CZorvGePoint2d(1 - std::sqrt(0.5), std::sqrt(0.5)), 1e-9), 0.25, 1e-12);
    EXPECT_POINT_NEAR(minus.pointAtParam(1.0), 2, 0, 1e-12);
    // Normals point to the right of travel on both kinds of arc.
    EXPECT_VECTOR_NEAR(minus.normalAtParam(0.5), 0, -1, 1e-12);

    CZorvGePolyline2d plus = poly({{0, 0, 1}, {2, 0}});
    EXPECT_POINT_NEAR(plus.pointAtParam(0.5), 1, -1, 1e-12);
    EXPECT_VECTOR_NEAR(plus.normalAtParam(0.5), 0, -1, 1e-12);
}

TEST(GePolyline2dParams, CurvatureAndNormalsAtTheEnd)
{
    CZorvGePolyline2d pl = poly({{0, 0, 1}, {10, 0}, {10, 10}});
    EXPECT_DOUBLE_EQ(pl.curvatureAtParam(0.1), 5.0);
    EXPECT_DOUBLE_EQ(pl.curvatureAtParam(0.9), 0.0);
    CZorvGeVector2d const atEnd = pl.normalAtParam(1.0);
    CZorvGeVector2d const before = pl.normalAtParam(0.999);
    EXPECT_EQ(atEnd.x, before.x);
    EXPECT_EQ(atEnd.y, before.y);
    EXPECT_VECTOR_NEAR(CZorvGePolyline2d().normalAtParam(0.5), 0, 0, 0);
}

// A parameter exactly on a vertex: the point and the normal take the segment that ends there, the
// curvature the segment that starts there; the start belongs to the first segment and the end to
// the last.
TEST(GePolyline2dParams, ParameterOnAVertex)
{
    struct Case {
        const char* name;
        CZorvGePolyline2d pl;
        double before;    // the length up to the vertex (the first segment's)
        double x, y;      // the vertex
        double radiusAfter;
        double radiusBefore;
    };
    Case cases[] = {
        {"line then arc", poly({{0, 0}, {4, 0, 1}, {8, 0}}), 4.0, 4, 0, 2.0, 0.0},
        {"line then clockwise arc", poly({{0, 0}, {4, 0, -1}, {8, 0}}), 4.0, 4, 0, 2.0, 0.0},
        {"arc then line", poly({{0, 0, 1}, {4, 0}, {4, -3}}), 2 * std::numbers::pi, 4, 0, 0.0, 2.0},
        {"square, first corner", unitSquare(), 1.0, 1, 0, 0.0, 0.0},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        CZorvGePolyline2d& pl = c.pl;
        double const t = c.before / pl.length();
        double const after = t + 1e-9;
        double const earlier = t - 1e-9;
        EXPECT_POINT_NEAR(pl.pointAtParam(t), c.x, c.y, 1e-9);
        EXPECT_DOUBLE_EQ(pl.curvatureAtParam(t), c.radiusAfter);
        EXPECT_DOUBLE_EQ(pl.curvatureAtParam(after), c.radiusAfter);
        EXPECT_DOUBLE_EQ(pl.curvatureAtParam(earlier), c.radiusBefore);
        CZorvGeVector2d const at = pl.normalAtParam(t);
        CZorvGeVector2d const before = pl.normalAtParam(earlier);
        EXPECT_VECTOR_NEAR(at, before.x, before.y, 1e-6);
    }
    // The point on a vertex is the earlier segment's end as that segment gives it: an arc's end
    // worked out from its centre and angle, not the vertex itself that the line after it starts at.
    CZorvGePolyline2d arcLine = poly({{0, 0, 0.37}, {3, 1}, {3, 5}});
    CZorvGeCircArc2d first;
    ASSERT_TRUE(arcLine.getArcSegAt(0, first));
    double const share = first.length() / arcLine.length();
    CZorvGePoint2d const arcEnd = first.pointAtParam(1.0);
    ASSERT_FALSE(arcEnd.x == 3.0 && arcEnd.y == 1.0); // the two segments tell apart
    CZorvGePoint2d const atVertex = arcLine.pointAtParam(share);
    EXPECT_EQ(atVertex.x, arcEnd.x);
    EXPECT_EQ(atVertex.y, arcEnd.y);
    CZorvGePoint2d const justAfter = arcLine.pointAtParam(std::nextafter(share, 1.0));
    EXPECT_NEAR(justAfter.x, 3.0, 1e-9);
    EXPECT_NEAR(justAfter.y, 1.0, 1e-9);
    // The line's normal on the vertex and before it, the arc's (turning down from (10,0)) after it.
    CZorvGePolyline2d lineArc = poly({{0, 0}, {10, 0, 1}, {20, 0}});
    double const t = 10.0 / lineArc.length();
    EXPECT_VECTOR_NEAR(lineArc.normalAtParam(t - 1e-9), 0, -1, 1e-9);
    EXPECT_VECTOR_NEAR(lineArc.normalAtParam(t), 0, -1, 1e-9);
    EXPECT_VECTOR_NEAR(lineArc.normalAtParam(t + 1e-9), -1, 0, 1e-6);
}

TEST(GePolyline2dParams, StartEndAndClosingSegment)
{
    // The end of a polyline whose last segment is an arc still lies on that arc.
    CZorvGePolyline2d lineArc = poly({{0, 0}, {4, 0, 1}, {8, 0}});
    EXPECT_DOUBLE_EQ(lineArc.curvatureAtParam(1.0), 2.0);
    EXPECT_DOUBLE_EQ(lineArc.curvatureAtParam(0.0), 0.0);
    EXPECT_POINT_NEAR(lineArc.pointAtParam(0.0), 0, 0, 1e-12);
    EXPECT_POINT_NEAR(lineArc.pointAtParam(1.0), 8, 0, 1e-12);
    EXPECT_VECTOR_NEAR(lineArc.normalAtParam(0.0), 0, -1, 1e-12);
    CZorvGePolyline2d arc = poly({{0, 0, -1}, {2, 0}});
    EXPECT_DOUBLE_EQ(arc.curvatureAtParam(1.0), 1.0);
    EXPECT_DOUBLE_EQ(arc.curvatureAtParam(0.0), 1.0);

    // A closed polyline: the closing segment runs from the last vertex back to the first, and
    // the end parameter lies on it.
    CZorvGePolyline2d square = unitSquare();
    EXPECT_POINT_NEAR(square.pointAtParam(0.0), 0, 0, 1e-12);
    EXPECT_POINT_NEAR(square.pointAtParam(0.75), 0, 1, 1e-12);
    EXPECT_POINT_NEAR(square.pointAtParam(0.875), 0, 0.5, 1e-12);
    EXPECT_POINT_NEAR(square.pointAtParam(1.0), 0, 0, 1e-12);
    // The normal on the last corner belongs to the segment ending there, past it to the closing
    // segment.
    CZorvGeVector2d const closing = square.normalAtParam(0.875);
    CZorvGeVector2d const top = square.normalAtParam(0.625);
    EXPECT_VECTOR_NEAR(square.normalAtParam(0.75), top.x, top.y, 1e-12);
    EXPECT_VECTOR_NEAR(square.normalAtParam(1.0), closing.x, closing.y, 1e-12);
    EXPECT_DOUBLE_EQ(square.curvatureAtParam(1.0), 0.0);

    // A closing segment that is an arc: a half circle of radius 1 from (2,0) back to (0,0).
    CZorvGePolyline2d round = poly({{0, 0}, {2, 0, 1}}, true);
    EXPECT_DOUBLE_EQ(round.curvatureAtParam(1.0), 1.0);
    EXPECT_DOUBLE_EQ(round.curvatureAtParam(2.0 / round.length()), 1.0);
    EXPECT_POINT_NEAR(round.pointAtParam(1.0), 0, 0, 1e-12);
    EXPECT_DOUBLE_EQ(round.curvatureAtParam(1.5), 0.0); // past the end
}

TEST(GePolyline2dParams, SegmentParameters)
{
    CZorvGePolyline2d square = unitSquare();
    int seg = -1;
    EXPECT_NEAR(square.segParamAtParam(0.625, seg), 0.5, 1e-12);
    EXPECT_EQ(seg, 2);
    EXPECT_DOUBLE_EQ(square.segParamAtParam(-0.5, seg), -1.0);
    EXPECT_EQ(seg, 4);
    CZorvGePolyline2d open = poly({{0, 0}, {1, 0}, {1, 1}, {0, 1}});
    EXPECT_DOUBLE_EQ(open.segParamAtParam(-0.5, seg), -1.0);
    EXPECT_EQ(seg, 3);

    EXPECT_NEAR(square.paramAtSegParam(2, 0.5), 0.625, 1e-12);
    EXPECT_DOUBLE_EQ(square.paramAtSegParam(4, 0.5), -1.0);
    EXPECT_DOUBLE_EQ(square.paramAtSegParam(-1, 0.5), -1.0);
    EXPECT_DOUBLE_EQ(open.paramAtSegParam(3, 0.5), -1.0); // a point segment

    CZorvGePolyline2d arc = poly({{0, 0, 1}, {2, 0}});
    EXPECT_NEAR(arc.paramAtSegParam(0, 0.25), 0.25, 1e-12);
}

TEST(GePolyline2dOn, PointsVerticesAndEquality)
{
    CZorvGePolyline2d pl = poly({{0, 0}, {2, 0}, {2, 2}});
    EXPECT_EQ(pl.isVertex(CZorvGePoint2d(1e-4, 0), 0.001), 0);
    EXPECT_EQ(pl.isVertex(CZorvGePoint2d(2, 2.002), 0.001), -1);
    EXPECT_EQ(pl.isOnSegAt(CZorvGePoint2d(2, 1), 1e-9), 1);
    EXPECT_EQ(pl.isOnSegAt(CZorvGePoint2d(1, 1), 1e-9), -1);
    EXPECT_EQ(pl.isOn(CZorvGePoint2d(1, 0), 1e-9), 1);

    CZorvGePolyline2d shifted = poly({{0.05, 0.05}, {2.05, -0.05}, {1.95, 2}});
    EXPECT_TRUE(pl.isEqualTo(shifted, 0.1));
    shifted.setWidthsAt(1, 0.2, -1);
    EXPECT_FALSE(pl.isEqualTo(shifted, 0.1));
    CZorvGePolyline2d flagged = poly({{0, 0}, {2, 0}, {2, 2}}, true);
    EXPECT_FALSE(pl.isEqualTo(flagged, 0.1));
    CZorvGeLine2d line = seg(0, 0, 2, 0);
    EXPECT_FALSE(pl.isEqualTo(static_cast<CZorvGeEntity2d const&>(line), 10.0));
}

TEST(GePolyline2dIntersect, PointListsMergeNeighbouringRepeats)
{
    int count = 0;
    std::vector<CZorvGePoint2d> points;
    // A line through an interior vertex is found by both segments and reported once.
    EXPECT_TRUE(poly({{0, 0}, {2, 0}, {2, 2}}).intersectWith(seg(1, -1, 3, 1), count, points, CZorvGeEntity2d::kOnBoth, 1e-9));
    EXPECT_EQ(count, 1);
    ASSERT_EQ(points.size(), 1u);
    EXPECT_POINT_NEAR(points[0], 2, 0, 1e-12);

    // The diagonal of the closed square: the hits at (0,0) are first and last and both stay.
    points.clear();
    EXPECT_TRUE(unitSquare().intersectWith(seg(-1, -1, 2, 2), count, points, CZorvGeEntity2d::kOnBoth, 1e-9));
    ASSERT_EQ(count, 3);
    EXPECT_POINT_NEAR(points[0], 0, 0, 1e-12);
    EXPECT_POINT_NEAR(points[1], 1, 1, 1e-12);
    EXPECT_POINT_NEAR(points[2], 0, 0, 1e-12);

    // Points already in the list stay and are counted.
    std::vector<CZorvGePoint2d> held{CZorvGePoint2d(9, 9)};
    EXPECT_TRUE(unitSquare().intersectWith(seg(-1, 0.5, 2, 0.5), count, held, CZorvGeEntity2d::kOnBoth, 1e-9));
    EXPECT_EQ(count, 3);
    EXPECT_POINT_NEAR(held[0], 9, 9, 0);

    // Without a crossing the answer still reflects the list, which is not empty.
    held = {CZorvGePoint2d(9, 9)};
    EXPECT_TRUE(unitSquare().intersectWith(seg(5, 5, 6, 6), count, held, CZorvGeEntity2d::kOnBoth, 1e-9));
    EXPECT_EQ(count, 1);
    std::vector<CZorvGePoint2d> none;
    EXPECT_FALSE(unitSquare().intersectWith(seg(5, 5, 6, 6), count, none, CZorvGeEntity2d::kOnBoth, 1e-9));
    EXPECT_EQ(count, 0);
}

TEST(GePolyline2dIntersect, CheckSameIntPointsRemovesRunsOfRepeats)
{
    CZorvGePolyline2d pl;
    std::vector<CZorvGePoint2d> points{CZorvGePoint2d(0, 0), CZorvGePoint2d(0.0005, 0), CZorvGePoint2d(0.001, 0),
                                       CZorvGePoint2d(5, 5), CZorvGePoint2d(0, 0)};
    EXPECT_EQ(pl.CheckSameIntPoints(points), 3);
    EXPECT_POINT_NEAR(points[0], 0, 0, 0);
    EXPECT_POINT_NEAR(points[1], 5, 5, 0);
    EXPECT_POINT_NEAR(points[2], 0, 0, 0);
    std::vector<CZorvGePoint2d> one{CZorvGePoint2d(1, 1)};
    EXPECT_EQ(pl.CheckSameIntPoints(one), 1);
}

TEST(GePolyline2dIntersect, ArcsAndBulgedSegments)
{
    int count = 0;
    std::vector<CZorvGePoint2d> points;
    // The half-circle segment below (0,0)-(2,0) meets the vertical line once.
    CZorvGePolyline2d pl = poly({{0, 0, 1}, {2, 0}});
    EXPECT_TRUE(pl.intersectWith(seg(1, -5, 1, 5), count, points, CZorvGeEntity2d::kOnBoth, 1e-9));
    ASSERT_EQ(count, 1);
    EXPECT_POINT_NEAR(points[0], 1, -1, 1e-12);

    // A circle across a straight polyline and across an arc segment.
    points.clear();
    CZorvGeCircArc2d circle(CZorvGePoint2d(0, 0), 1.0);
    EXPECT_TRUE(poly({{-2, 0}, {2, 0}}).intersectWith(circle, count, points, CZorvGeEntity2d::kOnBoth, 1e-9));
    EXPECT_EQ(count, 2);
    points.clear();
    EXPECT_TRUE(poly({{0, 0, 1}, {2, 0}}).intersectWith(CZorvGeCircArc2d(CZorvGePoint2d(2, 0), 1.0), count, points,
                                                        CZorvGeEntity2d::kOnBoth, 1e-9));
    ASSERT_EQ(count, 1);
    EXPECT_POINT_NEAR(points[0], 1.5, -std::sqrt(0.75), 1e-12);
}

TEST(GePolyline2dIntersect, PolylineModesKeepTheirMeaning)
{
    CZorvGePolyline2d shortOne = poly({{0, 0}, {1, 0}});
    CZorvGePolyline2d crossing = poly({{3, -1}, {3, 1}});
    struct Case {
        CZorvGeEntity2d::Intersect mode;
        bool thisFirst;
        std::size_t expected;
    } const cases[] = {
        {CZorvGeEntity2d::kOnBoth, true, 0},        {CZorvGeEntity2d::kThisUnbounded, true, 1},
        {CZorvGeEntity2d::kArgUnbounded, true, 0},  {CZorvGeEntity2d::kBothUnbounded, true, 1},
        {CZorvGeEntity2d::kThisUnbounded, false, 0}, {CZorvGeEntity2d::kArgUnbounded, false, 1},
    };
    for (Case const& c : cases) {
        int count = 0;
        std::vector<CZorvGePoint2d> points;
        CZorvGePolyline2d const& self = c.thisFirst ? shortOne : crossing;
        CZorvGePolyline2d const& arg = c.thisFirst ? crossing : shortOne;
        self.intersectWith(arg, count, points, c.mode, 1e-9);
        ASSERT_EQ(points.size(), c.expected) << c.mode << (c.thisFirst ? " short first" : " crossing first");
        if (c.expected == 1) {
            EXPECT_POINT_NEAR(points[0], 3, 0, 1e-12);
        }
    }
}

TEST(GePolyline2dIntersect, KeyedResultsFollowThePolyline)
{
    int count = 0;
    std::map<double, CZorvGePoint2d> keyed;
    // The line crosses side 1 at t = 0.375 and side 3 at t = 0.875, whatever its direction.
    EXPECT_TRUE(unitSquare().intersectWith(seg(-1, 0.5, 2, 0.5), count, keyed, CZorvGeEntity2d::kOnBoth, 1e-9));
    ASSERT_EQ(count, 2);
    auto it = keyed.begin();
    EXPECT_DOUBLE_EQ(it->first, 0.375);
    EXPECT_POINT_NEAR(it->second, 1, 0.5, 1e-12);
    ++it;
    EXPECT_DOUBLE_EQ(it->first, 0.875);
    EXPECT_POINT_NEAR(it->second, 0, 0.5, 1e-12);

    // An existing key keeps its point; the map is not cleared.
    std::map<double, CZorvGePoint2d> held{{0.375, CZorvGePoint2d(7, 7)}, {0.9, CZorvGePoint2d(8, 8)}};
    unitSquare().intersectWith(seg(2, 0.5, -1, 0.5), count, held, CZorvGeEntity2d::kOnBoth, 1e-9);
    EXPECT_EQ(count, 3);
    EXPECT_POINT_NEAR(held.at(0.375), 7, 7, 0);

    // Keys along a negative-bulge arc segment run from the segment's start vertex.
    std::map<double, CZorvGePoint2d> onArc;
    poly({{0, 0, -1}, {2, 0}}).intersectWith(seg(-5, 0.5, 5, 0.5), count, onArc, CZorvGeEntity2d::kOnBoth, 1e-9);
    ASSERT_EQ(count, 2);
    EXPECT_LT(onArc.begin()->second.x, 1.0);
    EXPECT_NEAR(onArc.begin()->first, 1.0 / 6.0, 1e-8);
}

TEST(GePolyline2dIntersect, KeysEqualToEightDecimalsKeepTheFirstPoint)
{
    // Two crossings 0.0025 apart on a segment a million long differ only after the eighth
    // decimal of the parameter.
    CZorvGePolyline2d longOne = poly({{0, 0}, {1e6, 0}});
    CZorvGePolyline2d zigzag = poly({{500000, -1}, {500000, 1}, {500000.005, -1}});
    int count = 0;
    std::map<double, CZorvGePoint2d> keyed;
    EXPECT_TRUE(longOne.intersectWith(zigzag, count, keyed, CZorvGeEntity2d::kOnBoth, 1e-6));
    ASSERT_EQ(count, 1);
    EXPECT_DOUBLE_EQ(keyed.begin()->first, 0.5);
    EXPECT_NEAR(keyed.begin()->second.x, 500000, 1e-6);

    std::vector<CZorvGePoint2d> listed;
    longOne.intersectWith(zigzag, count, listed, CZorvGeEntity2d::kOnBoth, 1e-6);
    EXPECT_EQ(count, 2);
}

TEST(GePolyline2dInside, RayCrossingWithBulgedEdges)
{
    CZorvGePolyline2d square = unitSquare();
    CZorvGePoint2d in(0.5, 0.5), out(2, 0.5);
    EXPECT_TRUE(square.isInsidePoint(in));
    EXPECT_FALSE(square.isInsidePoint(out));

    CZorvGePolyline2d open = poly({{0, 0}, {1, 0}, {1, 1}, {0, 1}});
    EXPECT_FALSE(open.isInsidePoint(in));

    // Two half circles around (1, 0): the bulges count, not only the vertex box.
    CZorvGePolyline2d disc = poly({{0, 0, 1}, {2, 0, 1}}, true);
    struct Case {
        CZorvGePoint2d p;
        bool inside;
    } const cases[] = {{CZorvGePoint2d(1, 0.9), true},   {CZorvGePoint2d(1, 1.1), false}, {CZorvGePoint2d(1, -0.9), true},
                       {CZorvGePoint2d(1, -1.1), false}, {CZorvGePoint2d(0.2, 0.5), true}, {CZorvGePoint2d(2.5, 0), false}};
    for (Case const& c : cases) {
        CZorvGePoint2d p = c.p;
        EXPECT_EQ(disc.isInsidePoint(p), c.inside) << p.x << ", " << p.y;
    }

    CZorvGePolyline2d empty;
    EXPECT_FALSE(empty.isInsidePoint(in));
}

TEST(GePolyline2dDistance, ClosestPointsAndPerpendicular)
{
    CZorvGePolyline2d pl = poly({{0, 0}, {2, 0}, {2, 5}});
    CZorvGePoint2d p(1, 1);
    CZorvGeVector2d v;
    EXPECT_TRUE(pl.perpVecFromPoint(p, v, 1e-9));
    EXPECT_VECTOR_NEAR(v, 0, 1, 1e-12);

    int segIndex = -1;
    EXPECT_POINT_NEAR(pl.closestPointTo(CZorvGePoint2d(3, 4), segIndex, 1e-9), 2, 4, 1e-12);
    EXPECT_EQ(segIndex, 1);
    EXPECT_DOUBLE_EQ(pl.distanceTo(CZorvGePoint2d(3, 4), 1e-9), 1.0);

    CZorvGePoint2d onLine;
    EXPECT_POINT_NEAR(pl.closestPointTo(seg(4, 1, 4, 3), onLine, 1e-9), 2, 1, 1e-12);
    EXPECT_POINT_NEAR(onLine, 4, 1, 1e-12);
    EXPECT_DOUBLE_EQ(pl.distanceTo(seg(4, 1, 4, 3), 1e-9), 2.0);

    CZorvGePoint2d onArc;
    CZorvGeCircArc2d circle(CZorvGePoint2d(5, 2), 1.0);
    EXPECT_POINT_NEAR(pl.closestPointTo(circle, onArc, 1e-9), 2, 2, 1e-12);
    EXPECT_POINT_NEAR(onArc, 4, 2, 1e-12);
}

TEST(GePolyline2dDistance, SearchStartsAtTheFirstMeasuredSegment)
{
    // Segment 0 has no length; it must not seed the minimum with a distance of 0.
    CZorvGePolyline2d pl = poly({{0, 0}, {0, 0.0005}, {10, 0}, {10, 10}});
    ASSERT_EQ(pl.segType(0), CZorvGePolyline2d::kCoincidentSeg);
    EXPECT_NEAR(pl.distanceTo(CZorvGePoint2d(5, 3), 1e-9), 3.0, 1e-3);
    int segIndex = -1;
    CZorvGePoint2d const c = pl.closestPointTo(CZorvGePoint2d(5, 3), segIndex, 1e-9);
    EXPECT_EQ(segIndex, 1);
    EXPECT_NEAR(c.x, 5, 1e-3);
    EXPECT_NEAR(pl.distanceTo(seg(0, -2, 10, -2), 1e-9), 2.0, 1e-9);
    CZorvGePoint2d onLine;
    EXPECT_NEAR(pl.closestPointTo(seg(12, 5, 14, 5), onLine, 1e-9).x, 10, 1e-12);
    EXPECT_POINT_NEAR(onLine, 12, 5, 1e-12);

    // Without any measured segment the polyline is the point of its first vertex.
    CZorvGePolyline2d dot = poly({{3, 4}});
    EXPECT_DOUBLE_EQ(dot.distanceTo(CZorvGePoint2d(0, 0), 1e-9), 5.0);
    EXPECT_POINT_NEAR(dot.closestPointTo(CZorvGePoint2d(0, 0), 1e-9), 3, 4, 0);
    EXPECT_DOUBLE_EQ(dot.distanceTo(seg(0, 0, 0, 10), 1e-9), 3.0);
    EXPECT_EQ(CZorvGePolyline2d().distanceTo(CZorvGePoint2d(0, 0), 1e-9), std::numeric_limits<double>::infinity());
    EXPECT_EQ(CZorvGePolyline2d().closestPointTo(CZorvGePoint2d(0, 0), segIndex, 1e-9).x, 0.0);
    EXPECT_EQ(segIndex, -1);
}

TEST(GePolyline2dExtents, BoxOfTheVertices)
{
    CZorvGePolyline2d pl = poly({{0, 0}, {2, 1}, {-1, 3}});
    CZorvDbRect const rect = pl.getOutRect();
    EXPECT_EQ(rect.left, -1);
    EXPECT_EQ(rect.right, 2);
    EXPECT_EQ(rect.top, 0);
    EXPECT_EQ(rect.bottom, 3);

    // Bulges do not widen the box.
    CZorvGePoint2d min, max;
    poly({{0, 0, 1}, {2, 0}}).getMinMaxpoint(min, max);
    EXPECT_POINT_NEAR(min, 0, 0, 0);
    EXPECT_POINT_NEAR(max, 2, 0, 0);
}

TEST(GePolyline2dExtents, RectangleKeepsItsCornersInTheOrderGiven)
{
    CZorvDbRect const rect(CZorvGePoint2d(5, 6), CZorvGePoint2d(1, 2));
    EXPECT_EQ(rect.top, 6);
    EXPECT_EQ(rect.left, 5);
    EXPECT_EQ(rect.bottom, 2);
    EXPECT_EQ(rect.right, 1);
}
