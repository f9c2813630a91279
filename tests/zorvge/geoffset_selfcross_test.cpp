// The search for an outline's crossings with itself, which finds each pair of segments once and
// works out the tests of both orders there (sharing the neighbours' test where the other order
// must give the same answer), against the same search taking every pair in both orders: the same
// crossings, keys, points and segments to the last bit. The raw outlines of the shared shapes and
// of small crafted ones, both sides, at coordinates about 1 and about 1e6 (where the shared test
// always hands the second order to its own steps). Also the segments the search looks up near
// each run of segments, which the splitting at crossings takes for the segments near the run's
// vertices, and the searches for points' parameters for the segments near points found on the
// run's segments.
#include "geoffset_helpers.h"
#include "zorvge/geoffset/zorvgeoffsetpiece.h"
#include "zorvge/geoffset/zorvgeoffsetsegments.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace {

struct CrossShape {
    std::string name;
    std::vector<CZorvGePoint2d> v;
    std::vector<double> b;
    bool closed;
    double d;
};

bool crossSameBits(double a, double b)
{
    return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

CrossShape crossShifted(CrossShape s, double dx, double dy)
{
    for (CZorvGePoint2d& p : s.v)
        p = CZorvGePoint2d(p.x + dx, p.y + dy);
    s.name += " moved";
    return s;
}

// A star of long thin legs (its offsets cross themselves between the legs), arcs bending in turn
// one way and the other, and a zigzag with arcs of every size and segments of almost no length.
std::vector<CrossShape> crossCrafted()
{
    std::vector<CrossShape> out;
    CrossShape star{"star", {}, {}, true, 0.8};
    for (int i = 0; i < 14; ++i) {
        double const a = 2.0 * M_PI * i / 14;
        double const r = i % 2 == 0 ? 12.0 : 1.5;
        star.v.emplace_back(r * std::cos(a), r * std::sin(a));
        star.b.push_back(i % 4 == 1 ? 0.3 : 0.0);
    }
    out.push_back(star);
    CrossShape wiggle{"wiggle", {}, {}, true, 2.28};
    for (int i = 0; i < 80; ++i) {
        double const a = 2.0 * M_PI * i / 80;
        wiggle.v.emplace_back(30.0 * std::cos(a), 30.0 * std::sin(a));
        wiggle.b.push_back(i % 2 == 0 ? 0.05 : -0.05);
    }
    out.push_back(wiggle);
    out.push_back({"zigzag",
                   {{0, 0}, {4, 3}, {8, 0}, {12, 3}, {13, 3}, {16, 0}, {16.01, 0.005}, {16.01, 0.0050001}, {20, 0},
                    {24, 4}, {24.5, -1}, {18, -0.5}},
                   {0.0, 0.5, -1.5, 0.0, 2.0, 0.2, 0.0, 0.9, -0.7, 0.0, 1.2, 0.0},
                   false,
                   1.0});
    return out;
}

// The raw outline of one side, as the clipping receives it.
void crossOutline(CrossShape const& s, int side, double distance, std::vector<CZorvGePoint2d>& v,
                  std::vector<double>& b)
{
    CZorvGePolyline2d pl = zorvtest::makePolyline(s.v, s.b, s.closed);
    v = s.v;
    b = s.b;
    pl.dropNearDuplicateVertices(v, b);
    CZorvGePoint2d far(1e9, 1e9);
    int const direction = side * pl.getoffsetDirection(far, distance);
    pl.checkLocalSelfIntersect(v, b, distance, direction, true);
    pl.getOffsetPoly(v, b, distance, direction);
}

void crossExpectSame(ZorvGeOffsetSegments const& outline, std::string const& where)
{
    SCOPED_TRACE(where);
    ZorvGeOffsetScratch scratch;
    std::map<double, ZorvGeOffsetSelfCrossing> once, eachWay;
    ZorvGeOffsetRunNear runNear;
    zorvGeOffsetSelfIntersect(outline, FLT_EPSILON, 0.05, once, scratch, &runNear);
    zorvGeOffsetSelfIntersectEachWay(outline, FLT_EPSILON, 0.05, eachWay, scratch);
    ASSERT_EQ(once.size(), eachWay.size());
    for (auto a = once.begin(), b = eachWay.begin(); a != once.end(); ++a, ++b) {
        EXPECT_TRUE(crossSameBits(a->first, b->first)) << a->first << " " << b->first;
        EXPECT_TRUE(crossSameBits(a->second.p.x, b->second.p.x) && crossSameBits(a->second.p.y, b->second.p.y))
            << zorvtest::describe({a->second.p, b->second.p});
        EXPECT_EQ(a->second.seg, b->second.seg);
        EXPECT_EQ(a->second.other, b->second.other);
        EXPECT_EQ(a->second.onBoth, b->second.onBoth);
    }
    // Every segment whose box meets the box of a vertex of a covered run is among the run's, and
    // so is every one whose box meets the box of one of the run's measured segments (and with it
    // any box that box holds, such as that of a point found on the segment), in ascending order.
    if (runNear.covered.empty())
        return; // the search took every pair both ways and gave no lists
    std::size_t const n = outline.count();
    ASSERT_EQ(runNear.covered.size(), (n + ZorvGeOffsetRunNear::kRun - 1) / ZorvGeOffsetRunNear::kRun);
    ASSERT_EQ(runNear.first.size(), runNear.covered.size() + 1);
    for (std::size_t r = 0; r < runNear.covered.size(); ++r) {
        if (!runNear.covered[r])
            continue;
        std::vector<std::size_t> const list(runNear.items.begin() + static_cast<std::ptrdiff_t>(runNear.first[r]),
                                            runNear.items.begin() + static_cast<std::ptrdiff_t>(runNear.first[r + 1]));
        EXPECT_TRUE(std::is_sorted(list.begin(), list.end())) << "run " << r;
        for (std::size_t w = r * ZorvGeOffsetRunNear::kRun; w < std::min(n, (r + 1) * ZorvGeOffsetRunNear::kRun); ++w) {
            ZorvGeBox const own = zorvGeOffsetPointBox(outline.vertex(w), FLT_EPSILON);
            bool const measured = outline.segment(w).measured();
            for (std::size_t j = 0; j < n; ++j) {
                if (outline.boxes()[j].overlaps(own) || (measured && outline.boxes()[j].overlaps(outline.boxes()[w]))) {
                    EXPECT_TRUE(std::find(list.begin(), list.end(), j) != list.end())
                        << "run " << r << " vertex " << w << " segment " << j;
                }
            }
        }
    }
}

} // namespace

TEST(PolylineOffsetSelfCrossings, FoundOnceAsInBothOrders)
{
    std::vector<CrossShape> shapes = crossCrafted();
    for (char const* name : {"flower-gentle", "beads", "flower"}) {
        CZorvGePolyline2d pl;
        std::string const path = std::string(ZORV_SHARED_DATA) + "/offset/" + name + "-1000.csv";
        ASSERT_TRUE(zorvtest::readShape(path, pl)) << path;
        CrossShape s{name, zorvtest::verticesOf(pl), {}, pl.isClosed(), 2.28};
        for (unsigned int i = 0; i < pl.numVerts(); ++i)
            s.b.push_back(pl.getBulgeAt(i));
        shapes.push_back(s);
    }
    std::size_t const crafted = shapes.size();
    for (std::size_t i = 0; i < crafted; ++i)
        shapes.push_back(crossShifted(shapes[i], 1e6, -1e6));
    int crossings = 0;
    for (CrossShape const& shape : shapes) {
        for (double scale : {0.5, 1.0, 2.0}) {
            for (int side : {1, -1}) {
                std::vector<CZorvGePoint2d> v;
                std::vector<double> b;
                crossOutline(shape, side, shape.d * scale, v, b);
                ZorvGeOffsetSegments outline;
                outline.build(v, b, false);
                crossExpectSame(outline, shape.name + " scale " + std::to_string(scale) + " side " + std::to_string(side));
                ZorvGeOffsetScratch scratch;
                std::map<double, ZorvGeOffsetSelfCrossing> keyed;
                zorvGeOffsetSelfIntersect(outline, FLT_EPSILON, 0.05, keyed, scratch);
                crossings += static_cast<int>(keyed.size());
            }
        }
    }
    // The shapes do cross themselves: the comparison is not of empty lists.
    EXPECT_GT(crossings, 100);
}

// A vertex that is not a number: the search takes every pair both ways itself, as before.
TEST(PolylineOffsetSelfCrossings, BoxesNotNumbersTakeEveryPairBothWays)
{
    std::vector<CZorvGePoint2d> v = {{0, 0}, {4, 3}, {8, 0}, {NAN, 1}, {12, 3}, {4, -1}, {0, 2}};
    std::vector<double> b = {0.0, 0.5, 0.0, 0.0, -0.3, 0.0, 0.0};
    ZorvGeOffsetSegments outline;
    outline.build(v, b, false);
    crossExpectSame(outline, "not a number");
    ZorvGeOffsetScratch scratch;
    std::map<double, ZorvGeOffsetSelfCrossing> keyed;
    ZorvGeOffsetRunNear runNear;
    zorvGeOffsetSelfIntersect(outline, FLT_EPSILON, 0.05, keyed, scratch, &runNear);
    EXPECT_TRUE(runNear.covered.empty());
}

// The parameters of points along pieces, found among the run lists of the self-crossing search
// with the outline's segment each point lies on (or any other) named, are those found with a
// query of the outline's box index: vertices, points along the segments and just off them, each
// asked with its own segment, a neighbour, a far one and none, on pieces of every length.
TEST(PolylineOffsetSelfCrossings, PointParametersFromTheRunListsAreTheIndexs)
{
    std::vector<CrossShape> shapes = crossCrafted();
    CZorvGePolyline2d pl;
    std::string const path = std::string(ZORV_SHARED_DATA) + "/offset/beads-1000.csv";
    ASSERT_TRUE(zorvtest::readShape(path, pl)) << path;
    CrossShape beads{"beads", zorvtest::verticesOf(pl), {}, pl.isClosed(), 2.0};
    for (unsigned int i = 0; i < pl.numVerts(); ++i)
        beads.b.push_back(pl.getBulgeAt(i));
    shapes.push_back(beads);
    shapes.push_back(crossShifted(beads, 1e6, -1e6));
    int asked = 0, found = 0;
    for (CrossShape const& shape : shapes) {
        for (int side : {1, -1}) {
            std::vector<CZorvGePoint2d> v;
            std::vector<double> b;
            crossOutline(shape, side, shape.d, v, b);
            ZorvGeOffsetSegments outline;
            outline.build(v, b, false);
            std::size_t const n = outline.count();
            if (n < 2)
                continue;
            ZorvGeOffsetScratch scratch;
            std::map<double, ZorvGeOffsetSelfCrossing> keyed;
            ZorvGeOffsetRunNear runNear;
            zorvGeOffsetSelfIntersect(outline, FLT_EPSILON, 0.05, keyed, scratch, &runNear);
            ZorvGeOffsetPointParams withLists(outline, FLT_EPSILON, &runNear);
            ZorvGeOffsetPointParams withIndex(outline, FLT_EPSILON);
            ZorvGeOffsetPiecePool pool;
            for (std::size_t base = 0; base + 1 < n; base += 1 + base / 3) {
                std::size_t const count = std::min(n - base, std::size_t{4} + base % 37);
                ZorvGeOffsetPiecePtr piece = pool.make(outline, base, v.data() + base, b.data() + base, count);
                for (std::size_t k = 0; k + 1 < count; ++k) {
                    ZorvGeOffsetSegment const& seg = outline.segment(base + k);
                    std::vector<CZorvGePoint2d> points = {outline.vertex(base + k)};
                    for (double u : {0.25, 0.5, 0.999}) {
                        double x = 0.0, y = 0.0;
                        seg.curve.pointAt(u, x, y);
                        points.emplace_back(x, y);
                        points.emplace_back(x + 0.5 * FLT_EPSILON, y - 0.5 * FLT_EPSILON);
                    }
                    for (CZorvGePoint2d const& p : points) {
                        double const want = withIndex.paramOn(*piece, p);
                        for (std::size_t near : {base + k, base + k + 1, (base + k + n / 2) % n, kZorvGeOffsetNoHolder}) {
                            double const got = withLists.paramOn(*piece, p, near);
                            EXPECT_TRUE(crossSameBits(want, got))
                                << shape.name << " side " << side << " piece " << base << "+" << count << " point ("
                                << p.x << ", " << p.y << ") near " << near << ": " << want << " against " << got;
                            ++asked;
                            found += want >= 0.0;
                        }
                    }
                }
            }
        }
    }
    EXPECT_GT(asked, 10000);
    EXPECT_GT(found, asked / 2);
}
