// The polyline offset: side, preparation, outline, clipping, merging and the entry points.
#include "geoffset_helpers.h"
#include "geentity2d_test_helpers.h"
#include "zorvge/geoffset/zorvgeoffsetmerge.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

using zorvtest::makePolyline;
using zorvtest::describe;
using zorvtest::owned;
using zorvtest::verticesOf;

namespace {

using Pts = std::vector<CZorvGePoint2d>;

void expectVertices(Pts const& actual, Pts const& expected, double tol = 1e-9)
{
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_POINT_NEAR(actual[i], expected[i].x, expected[i].y, tol);
    }
}

CZorvGePolyline2d const kL = makePolyline({{0, 0}, {10, 0}, {10, 10}}, {0, 0, 0});
CZorvGePolyline2d const kSquare = makePolyline({{0, 0}, {10, 0}, {10, 10}, {0, 10}}, {0, 0, 0, 0}, true);
CZorvGePolyline2d const kRect = makePolyline({{0, 0}, {10, 0}, {10, 4}, {0, 4}}, {0, 0, 0, 0}, true);

// True when the piece runs through the expected vertices; a closed piece (first vertex repeated
// last) may start at any of them.
bool samePiece(Pts const& actual, Pts const& expected, double tol = 1e-9)
{
    if (actual.size() != expected.size() || actual.empty())
        return false;
    bool const closed = expected.front().distanceTo(expected.back()) <= tol;
    std::size_t const starts = closed ? expected.size() - 1 : 1;
    for (std::size_t s = 0; s < starts; ++s) {
        bool all = true;
        for (std::size_t i = 0; i < expected.size() && all; ++i) {
            std::size_t const k = closed ? (s + i) % (expected.size() - 1) : i;
            all = actual[i].distanceTo(expected[k]) <= tol;
        }
        if (all)
            return true;
    }
    return false;
}

// Where the offsets of (0,0)-(10,0) and (10,0)-(0,3) by 1 to the right meet: the second one
// starts at (10,0) moved by 1 to its right and runs along (-10,3) down to y = -1.
CZorvGePoint2d spikePoint()
{
    double const len = std::sqrt(109.0);
    CZorvGePoint2d const s(10.0 + 3.0 / len, 10.0 / len);
    double const t = (-1.0 - s.y) / 3.0;
    return CZorvGePoint2d(s.x - 10.0 * t, -1.0);
}

} // namespace

TEST(IsCounterClockwise, Triangles)
{
    struct Case {
        Pts pts;
        bool ccw;
    } const cases[] = {
        {{{0, 0}, {1, 0}, {0, 1}}, true},
        {{{0, 0}, {0, 1}, {1, 0}}, false},
        {{{0, 0}, {1, 1}, {2, 2}}, false},
        {{}, false},
        {{{0, 0}, {std::nan(""), 0}, {0, 1}}, false},
    };
    for (Case const& c : cases)
        EXPECT_EQ(_isCounterClockwise(c.pts.data(), static_cast<int>(c.pts.size())), c.ccw);
    EXPECT_FALSE(_isCounterClockwise(nullptr, 3));
}

TEST(PolylineOffsetDirection, StraightAndArcSegments)
{
    CZorvGePolyline2d const line = makePolyline({{0, 0}, {10, 0}}, {0, 0});
    struct Case {
        CZorvGePoint2d side;
        int dir;
    } const cases[] = {{{5, 3}, 1}, {{5, -3}, -1}, {{12, 1}, 1}, {{10, 1}, 1}, {{12, -1}, -1}, {{-2, 1}, 1}};
    for (Case const& c : cases) {
        CZorvGePoint2d side = c.side;
        EXPECT_EQ(line.getoffsetDirection(side, 1.0), c.dir) << side.x << "," << side.y;
    }
    // A counter-clockwise half circle below the chord from (0,0) to (10,0): centre (5,0).
    CZorvGePolyline2d const ccwArc = makePolyline({{0, 0}, {10, 0}}, {1, 0});
    CZorvGePolyline2d const cwArc = makePolyline({{0, 0}, {10, 0}}, {-1, 0});
    CZorvGePoint2d inside(5, -2), outside(5, -8), inside2(5, 2), outside2(5, 8);
    EXPECT_EQ(ccwArc.getoffsetDirection(inside, 1.0), 1);
    EXPECT_EQ(ccwArc.getoffsetDirection(outside, 1.0), -1);
    EXPECT_EQ(cwArc.getoffsetDirection(inside2, 1.0), -1);
    EXPECT_EQ(cwArc.getoffsetDirection(outside2, 1.0), 1);
}

// Beyond a corner the foot on the nearest segment lies past its end: a closed polyline is told by
// inside or outside, an open one by the segment's end as seen from the point.
TEST(PolylineOffsetDirection, BeyondTheEndOfTheNearestSegment)
{
    struct Case {
        char const* name;
        CZorvGePolyline2d pl;
        CZorvGePoint2d side;
        int dir;
    } const cases[] = {
        {"counter-clockwise rectangle, outside", makePolyline({{0, 0}, {4, 0}, {4, 2}, {0, 2}}, {0, 0, 0, 0}, true),
         {5, 3}, -1},
        {"clockwise rectangle, outside", makePolyline({{0, 0}, {0, 2}, {4, 2}, {4, 0}}, {0, 0, 0, 0}, true), {5, 3}, 1},
        {"counter-clockwise rectangle, inside", makePolyline({{0, 0}, {4, 0}, {4, 2}, {0, 2}}, {0, 0, 0, 0}, true),
         {3.9, 1.95}, 1},
        {"open L, outside its corner", kL, {11, -1}, -1},
        {"open L, past its end", kL, {9, 11}, 1},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        CZorvGePoint2d side = c.side;
        EXPECT_EQ(c.pl.getoffsetDirection(side, 0.5), c.dir);
    }
}

// A long polyline's search for the nearest segment passes over far segments (from 256 segments
// on); it finds the segment the whole search finds. A wavy open polyline of 255 segments (lines
// and arcs up to half a turn, some nearly straight), searched whole, and the same with a 256th
// segment running far away, searched with the far segments passed over, give every side point
// near the first ones the same side.
TEST(PolylineOffsetDirection, LongPolylinePassesOverFarSegmentsAlike)
{
    std::vector<CZorvGePoint2d> pts;
    std::vector<double> bulges;
    for (int k = 0; k < 256; ++k) {
        pts.emplace_back(0.7 * k, 2.0 * std::sin(0.37 * k) + 0.3 * std::cos(1.9 * k));
        double const b = k % 3 == 0 ? 0.0 : (k % 3 == 1 ? 0.9 * std::sin(0.5 * k) : 1e-7 * (k % 7 - 3));
        bulges.push_back(b);
    }
    CZorvGePolyline2d const whole = makePolyline(pts, bulges);
    pts.emplace_back(1e4, -5e3);
    bulges.back() = 0.3;
    bulges.push_back(0.0);
    CZorvGePolyline2d const longer = makePolyline(pts, bulges);
    int differ = 0, left = 0;
    for (int i = 0; i < 2000; ++i) {
        CZorvGePoint2d side(0.0895 * i - 1.0, 5.0 * std::sin(0.731 * i) + 0.2 * std::cos(3.1 * i));
        CZorvGePoint2d side2 = side;
        int const d = whole.getoffsetDirection(side, 0.5);
        differ += d != longer.getoffsetDirection(side2, 0.5);
        left += d > 0;
    }
    EXPECT_EQ(differ, 0);
    // Both sides came up.
    EXPECT_GT(left, 200);
    EXPECT_LT(left, 1800);
}

TEST(PolylineOffsetPrepare, NearDuplicateVertices)
{
    struct Case {
        Pts in;
        Pts out;
    } const cases[] = {
        {{{0, 0}, {0.03, 0}, {10, 0}}, {{0.03, 0}, {10, 0}}},
        {{{0, 0}, {0.05, 0}, {10, 0}}, {{0.05, 0}, {10, 0}}},
        {{{0, 0}, {0.06, 0}, {10, 0}}, {{0, 0}, {0.06, 0}, {10, 0}}},
        {{{0, 0}, {0.03, 0}, {0.045, 0}, {10, 0}}, {{0.045, 0}, {10, 0}}},
        {{{0, 0}, {0.03, 0}, {0.06, 0}, {10, 0}}, {{0.03, 0}, {0.06, 0}, {10, 0}}},
    };
    CZorvGePolyline2d const open;
    for (Case const& c : cases) {
        Pts v = c.in;
        std::vector<double> b(v.size(), 0.0);
        open.checkLocalSelfIntersect(v, b, 1.0, 1);
        expectVertices(v, c.out);
        EXPECT_EQ(b.size(), v.size());
    }
}

// A vertex within 0.05 of the next one stays where the polyline turns there: removing it would
// move the corner. Where the polyline runs on straight through it, it goes.
TEST(PolylineOffsetPrepare, NearDuplicateAtACornerStays)
{
    struct Case {
        char const* name;
        Pts in;
        bool closed;
        Pts out;
    } const cases[] = {
        {"closed, corner first",
         {{0, -1.5}, {0.0356, -1.5233}, {10, -1.5233}, {10, 1.5}, {0, 1.5}},
         true,
         {{0, -1.5}, {0.0356, -1.5233}, {10, -1.5233}, {10, 1.5}, {0, 1.5}}},
        {"open, inner corner", {{0, 0}, {10, 0}, {10, 0.03}, {10, 10}}, false, {{0, 0}, {10, 0}, {10, 0.03}, {10, 10}}},
        {"open, straight through", {{0, 0}, {10, 0}, {10.03, 0}, {10.03, 10}}, false, {{0, 0}, {10.03, 0}, {10.03, 10}}},
        {"closed, straight through first",
         {{0, 0}, {0.03, 0}, {10, 0}, {10, 10}, {-10, 0}},
         true,
         {{0.03, 0}, {10, 0}, {10, 10}, {-10, 0}}},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<double> b(c.in.size(), 0.0);
        CZorvGePolyline2d const pl = makePolyline(c.in, b, c.closed);
        Pts v = c.in;
        pl.checkLocalSelfIntersect(v, b, 1.0, 1);
        expectVertices(v, c.out);
        EXPECT_EQ(b.size(), v.size());
    }
}

TEST(PolylineOffsetPrepare, LeadingArcThatWouldCollapse)
{
    CZorvGePolyline2d const open;
    // Half circles of radius 2 and 2.5 from (0,0), then a straight segment.
    struct Case {
        double chord, dist;
        int dir;
        double bulge;
    } const cases[] = {{4, 2, 1, 0.0}, {4, 2, -1, 1.0}, {5, 2, 1, 1.0}};
    for (Case const& c : cases) {
        Pts v{{0, 0}, {c.chord, 0}, {c.chord + 10, 0}};
        std::vector<double> b{1.0, 0.0, 0.0};
        open.checkLocalSelfIntersect(v, b, c.dist, c.dir);
        EXPECT_DOUBLE_EQ(b[0], c.bulge);
    }
    // An arc after a straight segment keeps its bulge whatever the distance.
    Pts v{{-10, 0}, {0, 0}, {2, 0}};
    std::vector<double> b{0.0, 1.0, 0.0};
    open.checkLocalSelfIntersect(v, b, 5.0, 1);
    EXPECT_DOUBLE_EQ(b[1], 1.0);
}

TEST(PolylineOffsetPrepare, SegmentCuttingBackSplitsTheArcBefore)
{
    CZorvGePolyline2d const open;
    // A half circle (radius 5, centre (5,0)) bulging below, then a line that runs back through it.
    Pts v{{0, 0}, {10, 0}, {2, -6}};
    std::vector<double> b{1.0, 0.0, 0.0};
    CZorvGeCircArc2d const before(v[0], v[1], 1.0, true);
    open.checkLocalSelfIntersect(v, b, 1.0, 1);
    ASSERT_EQ(v.size(), 4u);
    ASSERT_EQ(b.size(), 4u);
    // The new vertex lies on the old arc, and the halves together sweep the old half circle.
    EXPECT_NEAR(v[1].distanceTo(before.center()), 5.0, 1e-9);
    EXPECT_NEAR(4.0 * (std::atan(b[0]) + std::atan(b[1])), 4.0 * std::atan(1.0), 1e-9);
    EXPECT_GT(b[0], 0.0);
    EXPECT_GT(b[1], 0.0);
}

TEST(PolylineOffsetOutline, Table)
{
    struct Case {
        char const* name;
        CZorvGePolyline2d pl;
        int dir;
        Pts out;
    } const cases[] = {
        {"L left", kL, 1, {{0, 1}, {9, 1}, {9, 10}}},
        {"L right", kL, -1, {{0, -1}, {11, -1}, {11, 10}}},
        {"single segment", makePolyline({{0, 0}, {10, 0}}, {0, 0}), 1, {{0, 1}, {10, 1}}},
        {"square in", kSquare, 1, {{1, 1}, {9, 1}, {9, 9}, {1, 9}, {1, 1}}},
        {"square out", kSquare, -1, {{-1, -1}, {11, -1}, {11, 11}, {-1, 11}, {-1, -1}}},
        {"collinear", makePolyline({{0, 0}, {5, 0}, {10, 0}}, {0, 0, 0}), 1, {{0, 1}, {5, 1}, {10, 1}}},
        {"ends meet", makePolyline({{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0.001}}, {0, 0, 0, 0, 0}), 1,
         {{1, 1}, {9, 1}, {9, 9}, {1, 9}, {1, 1}}},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        Pts v = verticesOf(c.pl);
        std::vector<double> b(v.size(), 0.0);
        c.pl.getOffsetPoly(v, b, 1.0, c.dir);
        expectVertices(v, c.out, 2e-3);
        for (double x : b)
            EXPECT_EQ(x, 0.0);
    }
}

// Two lines whose outside corner is sharper than a right angle are extended to meet however
// far that is.
TEST(PolylineOffsetOutline, SharpOutsideCornerMeetsAtTheLinesCrossing)
{
    CZorvGePolyline2d const pl = makePolyline({{0, 0}, {10, 0}, {0, 3}}, {0, 0, 0});
    Pts v = verticesOf(pl);
    std::vector<double> b(3, 0.0);
    pl.getOffsetPoly(v, b, 1.0, -1);
    double const len = std::sqrt(109.0);
    CZorvGePoint2d const s(10.0 + 3.0 / len, 10.0 / len); // the second offset's start
    double const t = (-1.0 - s.y) / 3.0;                   // its line, from s along (-10, 3), at y = -1
    expectVertices(v, {{0, -1}, {s.x - 10.0 * t, -1}, {3.0 / len, 3.0 + 10.0 / len}});
    EXPECT_NEAR(v[1].x, 16.81, 0.005);
    for (double x : b)
        EXPECT_EQ(x, 0.0);
}

TEST(PolylineOffsetOutline, TangentArcAfterALineAddsNoVertex)
{
    // A half circle of radius 5 leaving (10,0) along the line's direction.
    CZorvGePolyline2d const pl = makePolyline({{0, 0}, {10, 0}, {10, 10}}, {0, 1, 0});
    Pts v = verticesOf(pl);
    std::vector<double> b{0, 1, 0};
    pl.getOffsetPoly(v, b, 1.0, 1);
    expectVertices(v, {{0, 1}, {10, 1}, {10, 9}});
    EXPECT_DOUBLE_EQ(b[1], 1.0);
}

// A joining arc has the distance for its radius and the source vertex for its centre.
TEST(PolylineOffsetOutline, LinesRunningBackAreJoinedByAHalfCircle)
{
    CZorvGePolyline2d const pl = makePolyline({{0, 0}, {10, 0}, {2, 0}}, {0, 0, 0});
    Pts v = verticesOf(pl);
    std::vector<double> b(3, 0.0);
    pl.getOffsetPoly(v, b, 1.0, 1);
    expectVertices(v, {{0, 1}, {10, 1}, {10, -1}, {2, -1}});
    ASSERT_EQ(b.size(), 4u);
    EXPECT_NEAR(b[1], -1.0, 1e-12);
    double cx = 0, cy = 0, r = 0;
    zorvtest::arcCircle(v[1], v[2], b[1], cx, cy, r);
    EXPECT_NEAR(cx, 10.0, 1e-9);
    EXPECT_NEAR(cy, 0.0, 1e-9);
    EXPECT_NEAR(r, 1.0, 1e-9);
}

TEST(PolylineOffsetOutline, SmallArcDropsTowardsItsCentreAndGrowsAwayFromIt)
{
    // Radius-0.5 half circle between two straight segments; its centre lies to the left.
    CZorvGePolyline2d const pl = makePolyline({{0, 0}, {5, 0}, {6, 0}, {11, 0}}, {0, 1, 0, 0});
    Pts v = verticesOf(pl);
    std::vector<double> b{0, 1, 0, 0};
    pl.getOffsetPoly(v, b, 1.0, 1);
    expectVertices(v, {{0, 1}, {5, 1}, {11, 1}});
    for (double x : b)
        EXPECT_EQ(x, 0.0);

    v = verticesOf(pl);
    b = {0, 1, 0, 0};
    pl.getOffsetPoly(v, b, 1.0, -1);
    bool grown = false;
    for (std::size_t i = 0; i + 1 < v.size(); ++i)
        if (b[i] != 0.0) {
            CZorvGeCircArc2d const arc(v[i], v[i + 1], b[i], true);
            EXPECT_NEAR(arc.radius(), 1.5, 1e-9);
            EXPECT_POINT_NEAR(arc.center(), 5.5, 0.0, 1e-9);
            grown = true;
        }
    EXPECT_TRUE(grown);
}

TEST(PolylineOffset, StraightSegmentReturnedWhole)
{
    CZorvGePolyline2d const line = makePolyline({{0, 0}, {10, 0}}, {0, 0});
    std::vector<void*> results;
    CZorvGePoint2d side(5, 3);
    ASSERT_EQ(line.offset(side, 1.0, results, false), 1);
    auto res = owned(results);
    expectVertices(verticesOf(*res[0]), {{0, 1}, {10, 1}});
    EXPECT_FALSE(res[0]->isClosed());
}

TEST(PolylineOffset, OpenAndClosedShapes)
{
    struct Case {
        char const* name;
        CZorvGePolyline2d pl;
        CZorvGePoint2d side;
        Pts out;
    } const cases[] = {
        {"L inside", kL, {5, 3}, {{0, 1}, {9, 1}, {9, 10}}},
        {"L outside", kL, {5, -3}, {{0, -1}, {11, -1}, {11, 10}}},
        {"rectangle in", kRect, {5, 2}, {{1, 1}, {9, 1}, {9, 3}, {1, 3}, {1, 1}}},
        {"rectangle out", kRect, {5, -2}, {{-1, -1}, {11, -1}, {11, 5}, {-1, 5}, {-1, -1}}},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<void*> results;
        CZorvGePoint2d side = c.side;
        ASSERT_EQ(c.pl.offset(side, 1.0, results, false), 1);
        auto res = owned(results);
        expectVertices(verticesOf(*res[0]), c.out);
    }
}

// A sharp outside corner, pieces that cross the source and a side picked beyond a corner: every
// piece as expected, in any order, and each passing the result checks.
TEST(PolylineOffset, SharpCornerPiecesAcrossTheSourceAndSideBeyondACorner)
{
    double const len = std::sqrt(109.0);
    struct Case {
        char const* name;
        CZorvGePolyline2d pl;
        CZorvGePoint2d side;
        double dist;
        std::vector<Pts> pieces;
    } const cases[] = {
        // Both lines extended to meet at (16.81,-1), however sharp the corner.
        {"sharp outside corner meets at the lines' crossing", makePolyline({{0, 0}, {10, 0}, {0, 3}}, {0, 0, 0}),
         {5, -3}, 1.0, {{{0, -1}, spikePoint(), {3.0 / len, 3.0 + 10.0 / len}}}},
        // The outline crosses the other side's at (4,1) and (6,-1) and itself at (6,1); the
        // pieces between those points cross the source and go, the open ends and the loop stay.
        {"pieces crossing the source keep what lies at the distance",
         makePolyline({{0, 0}, {10, 0}, {10, 10}, {5, 10}, {5, -5}}, {0, 0, 0, 0, 0}), {2, 1}, 1.0,
         {{{0, 1}, {4, 1}}, {{6, -1}, {6, -5}}, {{6, 1}, {9, 1}, {9, 9}, {6, 9}, {6, 1}}}},
        // The foot on the nearest side lies beyond its end: outside, so the rectangle grows to
        // 5 by 3.
        {"side picked diagonally beyond a corner",
         makePolyline({{0, 0}, {4, 0}, {4, 2}, {0, 2}}, {0, 0, 0, 0}, true), {5, 3}, 0.5,
         {{{-0.5, -0.5}, {4.5, -0.5}, {4.5, 2.5}, {-0.5, 2.5}, {-0.5, -0.5}}}},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<void*> results;
        CZorvGePoint2d side = c.side;
        int const n = c.pl.offset(side, c.dist, results, false);
        auto res = owned(results);
        ASSERT_EQ(n, static_cast<int>(c.pieces.size()));
        std::vector<bool> used(res.size(), false);
        for (Pts const& expected : c.pieces) {
            bool found = false;
            for (std::size_t k = 0; k < res.size() && !found; ++k)
                if (!used[k] && samePiece(verticesOf(*res[k]), expected))
                    used[k] = found = true;
            EXPECT_TRUE(found) << "no piece " << describe(expected);
        }
        for (auto const& r : res)
            for (unsigned int i = 0; i < r->numVerts(); ++i)
                EXPECT_EQ(r->getBulgeAt(i), 0.0);
        EXPECT_EQ(zorvtest::checkOffsetResults(c.pl, res, c.dist), "");
    }
    EXPECT_NEAR(spikePoint().x, 16.81, 0.005);
}

// The inputs where joining or clipping by the plain rules went wrong give sound results: the
// pieces named, and every one of them passing the result checks.
TEST(PolylineOffset, JoinsAndClipsWhereThePlainRulesWentWrong)
{
    struct Case {
        char const* name;
        CZorvGePolyline2d pl;
        CZorvGePoint2d side;
        double dist;
        std::size_t pieces;
    } const cases[] = {
        {"nearly tangent line and arc", makePolyline({{19, 14}, {16, 11}, {12, 5}}, {0, 0.1, 0}), {7, 12}, 2.0, 1},
        {"joining arc the short way", makePolyline({{9, 18}, {11, 11}, {17, 9}}, {0, 0.9, 0}), {14, 11}, 3.0, 1},
        {"arc after a joining arc keeps its bulge", makePolyline({{19, 5}, {9, 3}, {1, 7}, {13, 1}}, {0, 0, -0.6, 0}),
         {15, 6}, 3.0, 1},
        {"arcs meeting inside the corner", makePolyline({{3, 18}, {10, 14}, {0, 17}}, {0.1, -0.1, 0}), {12, 5}, 3.0, 0},
        {"lines running back", makePolyline({{0, 0}, {10, 0}, {2, 0}}, {0, 0, 0}), {5, 3}, 1.0, 1},
        {"across arcs too small to offset", makePolyline({{8, 9}, {2, 4}, {4, 1}, {4, 5}}, {0, -0.6, 0.3, 0}), {3, 5},
         3.0, 1},
        {"self-crossing next to a vertex",
         makePolyline({{7.2, 0}, {2.8, 2.8}, {0, 7.2}, {-2.8, 2.8}, {-7.2, 0}, {-2.8, -2.8}, {0, -7.2}, {2.8, -2.8}},
                      {0, -0.25, 0, 0, 0, 0, 0.03, -0.06}, true),
         {25, 27}, 3.56, 1},
        {"small loop beside a vertex",
         makePolyline({{112.026608604, 9.10003945834},
                       {112.083992294, 9.17559356754},
                       {112.140619365, 9.25116514568},
                       {112.196486308, 9.32675253338}},
                      {-0.01, 0.01, -0.01, 0}),
         {0, 0}, 2.28, 1},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<void*> results;
        CZorvGePoint2d side = c.side;
        c.pl.offset(side, c.dist, results, false);
        auto res = owned(results);
        EXPECT_EQ(res.size(), c.pieces);
        EXPECT_EQ(zorvtest::checkOffsetResults(c.pl, res, c.dist), "");
    }
}

// A corner followed by a segment shorter than 0.05 stays where it is: moved to the segment's end,
// the outline passed the real corner nearer than the distance and lost most of the end's offset.
TEST(PolylineOffset, CornerBeforeAShortSegmentKeepsTheOffsetWhole)
{
    CZorvGePolyline2d const pl =
        makePolyline({{0, -1.5}, {0.0356, -1.5233}, {10, -1.5233}, {10, 1.5}, {0, 1.5}}, {0, 0, 0, 0, 0}, true);
    std::vector<void*> results;
    CZorvGePoint2d side(5, 50);
    ASSERT_EQ(pl.offset(side, 2.0, results, false), 1);
    auto res = owned(results);
    EXPECT_LT(zorvtest::endGap(*res[0]), 1e-9);
    EXPECT_TRUE(samePiece(verticesOf(*res[0]), {{-2, 3.5}, {-2, -2.581293977}, {-0.560711828, -3.5233}, {12, -3.5233},
                                                {12, 3.5}, {-2, 3.5}}, 1e-6))
        << describe(verticesOf(*res[0]));
    EXPECT_EQ(zorvtest::checkOffsetResults(pl, res, 2.0), "");
}

TEST(PolylineOffset, InwardBeyondHalfTheWidthGivesNothing)
{
    std::vector<void*> results;
    CZorvGePoint2d side(5, 2);
    EXPECT_EQ(kRect.offset(side, 2.5, results, false), 0);
    EXPECT_TRUE(results.empty());
    CZorvGePolyline2d pl = kRect;
    EXPECT_FALSE(pl.offset(side, 2.5));
    EXPECT_TRUE(pl == kRect);
    EXPECT_TRUE(pl.isClosed());
}

TEST(PolylineOffset, BothSidesOfAnOpenLinePickedSideFirst)
{
    CZorvGePolyline2d const line = makePolyline({{0, 0}, {10, 0}}, {0, 0});
    for (double sideY : {3.0, -3.0}) {
        std::vector<void*> results;
        CZorvGePoint2d side(5, sideY);
        ASSERT_EQ(line.offset(side, 1.0, results, true), 2);
        auto res = owned(results);
        CZorvGePoint2d p;
        res[0]->getPointAt(0, p);
        EXPECT_DOUBLE_EQ(p.y, sideY > 0 ? 1.0 : -1.0);
        res[1]->getPointAt(0, p);
        EXPECT_DOUBLE_EQ(p.y, sideY > 0 ? -1.0 : 1.0);
    }
}

TEST(PolylineOffset, ListFormAppends)
{
    CZorvGePolyline2d const line = makePolyline({{0, 0}, {10, 0}}, {0, 0});
    std::vector<void*> results{new CZorvGePolyline2d, new CZorvGePolyline2d, new CZorvGePolyline2d};
    CZorvGePoint2d side(5, 3);
    EXPECT_EQ(line.getOffsetPolylines(side, 1.0, results, false), 4);
    EXPECT_EQ(results.size(), 4u);
    auto res = owned(results);
    EXPECT_EQ(res[3]->numVerts(), 2u);
}

TEST(PolylineOffset, InPlaceKeepsTheClosedFlag)
{
    CZorvGePolyline2d pl = kSquare;
    CZorvGePoint2d side(5, 5);
    ASSERT_TRUE(pl.offset(side, 1.0));
    EXPECT_TRUE(pl.isClosed());
    expectVertices(verticesOf(pl), {{1, 1}, {9, 1}, {9, 9}, {1, 9}, {1, 1}});
    for (unsigned int i = 0; i < pl.numVerts(); ++i) {
        double sw = 0, ew = 0;
        pl.getWidthsAt(i, sw, ew);
        EXPECT_EQ(sw, -1.0);
        EXPECT_EQ(ew, -1.0);
    }
    CZorvGePolyline2d open = kL;
    CZorvGePoint2d inner(5, 3);
    ASSERT_TRUE(open.offset(inner, 1.0));
    EXPECT_FALSE(open.isClosed());
    expectVertices(verticesOf(open), {{0, 1}, {9, 1}, {9, 10}});
}

TEST(PolylineOffset, PieceLyingAlongTheSourceEnds)
{
    // The offset of the first segment lies on the third one.
    CZorvGePolyline2d const pl = makePolyline({{0, 0}, {10, 0}, {10, 1}, {0, 1}}, {0, 0, 0, 0});
    for (double sideY : {0.5, -3.0}) {
        std::vector<void*> results;
        CZorvGePoint2d side(5, sideY);
        pl.offset(side, 1.0, results, true);
        auto res = owned(results);
        for (auto const& r : res)
            for (CZorvGePoint2d const& p : verticesOf(*r))
                EXPECT_GE(pl.distanceTo(p, 1e-9), 1.0 - 1e-6);
    }
}

TEST(PolylineOffset, DegenerateInputGivesADefinedResult)
{
    double const nan = std::numeric_limits<double>::quiet_NaN();
    double const inf = std::numeric_limits<double>::infinity();
    struct Case {
        char const* name;
        CZorvGePolyline2d pl;
        double dist;
        bool some;
    } const cases[] = {
        {"distance 0", kL, 0.0, false},
        {"negative distance", kL, -1.0, false},
        {"NaN distance", kL, nan, false},
        {"infinite distance", kL, inf, false},
        {"NaN vertex", makePolyline({{0, 0}, {nan, 0}, {10, 10}}, {0, 0, 0}), 1.0, false},
        {"infinite vertex", makePolyline({{0, 0}, {inf, 0}, {10, 10}}, {0, 0, 0}), 1.0, false},
        {"NaN bulge", makePolyline({{0, 0}, {10, 0}, {10, 10}}, {nan, 0, 0}), 1.0, false},
        {"one vertex", makePolyline({{1, 1}}, {0}), 1.0, false},
        {"coincident vertices", makePolyline({{1, 1}, {1, 1}, {1, 1}}, {0, 0.5, 0}), 1.0, false},
        {"zero-length segment", makePolyline({{0, 0}, {10, 0}, {10, 0}, {10, 10}}, {0, 0, 0, 0}), 1.0, true},
        {"huge bulge", makePolyline({{0, 0}, {10, 0}, {10, 10}}, {1e300, 0, 0}), 1.0, true},
        // The lengths and parameters of the clipping overflow: nothing is kept.
        {"far-out coordinates", makePolyline({{-8e307, 0}, {8e307, 0}, {8e307, 8e307}}, {0, 0, 0}), 1.0, false},
        // An arc whose radius squared overflows: the lengths along the outline, the kernel arcs'
        // lengths, are not numbers, and nothing is kept.
        {"arc out of reach",
         makePolyline({{0, -1.5},
                       {10, -1.5},
                       {-1.0565890622713455e+270, 4.6670715470409955e-62},
                       {4.0729056715952309e-312, 20.002928733825684},
                       {-1, 10},
                       {1.7322547656268955e-307, 1.5000001899898336}},
                      {0.30006103515624999, 0.3, 20, 6.9534081453898828e-310, 5.3023991505199126e-315, -1}, true),
         1.0, false},
        // A front part cut off at the end of its piece, which ended on the circle about its near
        // place, came back as the same piece without end; now the offset ends, and what it keeps
        // is finite (since the near places are worked out once per piece, a piece is kept).
        {"piece ending on its circle",
         makePolyline({{7.2911220195563975e-304, 0},
                       {8.2454865162444373e+136, 7.6558279499353339e-315},
                       {2.427640957405549e-319, 8.1125579047132683e-320},
                       {2.427640957405549e-319, 8.1125579047132683e-320}},
                      {8.2454865162444373e+136, 0, 4.6672614583845367e-62, 0}, true),
         1.0, true},
        // Each pass cut a front part of two vertices off its piece, the front part the next
        // piece, without end (the passes were counted after each piece's first only).
        {"front parts without end",
         makePolyline({{-1.5, 4.667260716554626e-62},
                       {8589934615.992188, 4.667260716894214e-62},
                       {-1.5, -1.500000000003628},
                       {-1.0565890622713305e+270, 4.667261458384702e-62},
                       {1.042833611511973e-309, 0.0},
                       {-3.1050361846015496e+231, 2.751642053659596e-135}},
                      {1.7783207478538024e-307, -1.0, 1.042663851848696e-309, 1.042663929558503e-309,
                       1.357414182533e-312, 0.0},
                      true),
         1.0, false},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<void*> results;
        CZorvGePoint2d side(5, 3);
        int const n = c.pl.offset(side, c.dist, results, true);
        auto res = owned(results);
        EXPECT_EQ(n > 0, c.some);
        for (auto const& r : res)
            for (unsigned int i = 0; i < r->numVerts(); ++i) {
                CZorvGePoint2d p;
                r->getPointAt(i, p);
                EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(r->getBulgeAt(i)));
            }
        CZorvGePolyline2d inPlace = c.pl;
        bool const done = inPlace.offset(side, c.dist);
        if (!done) {
            EXPECT_TRUE(inPlace.numVerts() == c.pl.numVerts());
        }
    }
    CZorvGePoint2d badSide(nan, 0);
    std::vector<void*> results;
    EXPECT_EQ(kL.offset(badSide, 1.0, results, false), 0);
}

namespace {

// Each polyline's closed flag, vertices and bulges, as bits, one line each (the list emptied).
std::vector<std::string> bitsOf(std::vector<void*>& results)
{
    std::vector<std::string> out;
    for (auto const& pl : owned(results)) {
        std::string line = pl->isClosed() ? "closed" : "open";
        for (unsigned int i = 0; i < pl->numVerts(); ++i) {
            CZorvGePoint2d p;
            pl->getPointAt(i, p);
            for (double v : {p.x, p.y, pl->getBulgeAt(i)})
                line += " " + std::to_string(std::bit_cast<std::uint64_t>(v));
        }
        out.push_back(line);
    }
    return out;
}

} // namespace

// The offset hands its pieces to the merge as lists; the merge of the same pieces as polylines
// gives the same polylines to the last bit (the pieces getOffset gives among them; the offset
// merges them where it works them out, at the scale of its distance, so its own results are not
// those of the merge of getOffset's). Among them a piece whose
// first segment is a hair long (the cleaning drops it, and the last vertex then takes the closing
// arc's bulge, as a polyline given its closed flag again does), pieces joined at their ends, a
// speck, four ends at one point and a path that comes back to a point it passed.
TEST(PolylineOffsetMerge, PiecesAsListsMergeAsPolylines)
{
    using Piece = std::pair<Pts, std::vector<double>>;
    std::vector<std::vector<Piece>> const sets = {
        {{{{-0x1.9d6f868f5a60ap+5, -0x1.1396fb343b9ecp+4},
           {-0x1.9d6f868f5a60ap+5, -0x1.1396fb343b9edp+4},
           {-0x1.995ad38b712bfp+5, -0x1.0620dc7b2a358p+4}},
          {0.0, 0x1.20f32ed495d8ap-4, 0.0}}},
        {{{{0, 0}, {5, 0}, {5, 5}}, {0.0, 0.3, 0.0}},
         {{{0, 5}, {5, 5.0004}}, {-0.2, 0.0}},
         {{{3, 3}, {3.0002, 3.0001}}, {0.0, 0.0}},
         {{{0, 0}, {-2, 2}, {0, 5}}, {0.1, 0.0, 0.0}}},
        {{{{-1, 0}, {0, 0}}, {0.0, 0.0}},
         {{{0, 0}, {1, 0}}, {0.0, 0.0}},
         {{{0, -1}, {0, 0}}, {0.0, 0.0}},
         {{{0, 0}, {0, 1}}, {0.5, 0.0}}},
        {{{{0, 0}, {4, 0}, {4, 4}, {2, -0.0005}}, {0.0, 0.0, 0.0, 0.0}},
         {{{2, -0.0005}, {2, -3}}, {0.0, 0.0}}},
    };
    for (std::size_t k = 0; k < sets.size(); ++k) {
        SCOPED_TRACE("set " + std::to_string(k));
        ZorvGeOffsetPieceList list;
        std::vector<void*> polylines;
        for (Piece const& p : sets[k]) {
            list.add(p.first.data(), p.second.data(), p.first.size());
            auto* pl = new CZorvGePolyline2d();
            pl->set(p.first, p.second);
            polylines.push_back(pl);
        }
        std::vector<void*> fromList, fromPolylines;
        zorvGeOffsetMerge(list, fromList);
        zorvGeOffsetMerge(polylines, fromPolylines);
        EXPECT_TRUE(polylines.empty());
        EXPECT_EQ(bitsOf(fromList), bitsOf(fromPolylines));
    }
    // The pieces of a fixture's cases, of generated polylines and of extreme ones.
    int cases = 0;
    ZorvBenchOffsetVisit const visit = [&](ZorvBenchOffsetCase const& c) {
        SCOPED_TRACE(c.name);
        ++cases;
        CZorvGePoint2d side = c.side;
        std::vector<void*> pieces, fromList, fromPieces;
        c.src.getOffset(side, c.dist, pieces, c.both);
        ZorvGeOffsetPieceList list;
        for (void* p : pieces) {
            auto* pl = static_cast<CZorvGePolyline2d*>(p);
            Pts v;
            std::vector<double> b;
            for (unsigned int i = 0; i < pl->numVerts(); ++i) {
                CZorvGePoint2d q;
                pl->getPointAt(i, q);
                v.push_back(q);
                b.push_back(pl->getBulgeAt(i));
            }
            list.add(v.data(), b.data(), v.size());
        }
        zorvGeOffsetMerge(list, fromList);
        zorvGeOffsetMerge(pieces, fromPieces);
        EXPECT_EQ(bitsOf(fromList), bitsOf(fromPieces));
    };
    EXPECT_TRUE(zorvBenchFixtureCases(std::string(ZORV_SOURCE_DIR) + "/tests/fixtures/offset/crossing-corner-legs.csv",
                                      visit));
    zorvBenchGeneratedCases(300, visit);
    zorvBenchExtremeCases(30, visit);
    EXPECT_GT(cases, 330);
}
