// The offset's clipping called on crafted outlines, stage by stage: splitting at crossings, pieces
// touching the source, pieces along it and the distance clipping with its margins.
#include "geoffset_helpers.h"
#include "geentity2d_test_helpers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using zorvtest::makePolyline;
using zorvtest::describe;
using zorvtest::owned;
using zorvtest::verticesOf;

namespace {

using Pts = std::vector<CZorvGePoint2d>;

// The straight outline through the points (bulges 0).
struct Outline {
    Pts v;
    std::vector<double> b;
    Outline(Pts pts) : v(std::move(pts)), b(v.size(), 0.0) {}
};

// Clips this outline against the other one, about the source, and returns the pieces.
std::vector<Pts> clip(CZorvGePolyline2d const& source, Outline self, Outline other, double dist)
{
    std::vector<void*> results;
    int const n = source.clipOffsetPoly(self.v, self.b, other.v, other.b, dist, results);
    EXPECT_EQ(n, static_cast<int>(results.size()));
    std::vector<Pts> out;
    for (auto const& pl : owned(results)) {
        out.push_back(verticesOf(*pl));
        EXPECT_FALSE(pl->isClosed());
    }
    return out;
}

void expectPieces(std::vector<Pts> const& actual, std::vector<Pts> const& expected, double tol = 1e-9)
{
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t k = 0; k < expected.size(); ++k) {
        SCOPED_TRACE("piece " + std::to_string(k) + ": " + describe(actual[k]));
        ASSERT_EQ(actual[k].size(), expected[k].size());
        for (std::size_t i = 0; i < expected[k].size(); ++i)
            EXPECT_POINT_NEAR(actual[k][i], expected[k][i].x, expected[k][i].y, tol);
    }
}

CZorvGePolyline2d const kBase = makePolyline({{0, 0}, {10, 0}}, {0, 0});
CZorvGePolyline2d const kWide = makePolyline({{-10, 0}, {10, 0}}, {0, 0});
// An outline on the far side that crosses nothing.
Outline const kFar({{0, -50}, {10, -50}});

} // namespace

// The distance clipping: near places within the distance less 0.002, circles of the distance about
// the nearest source points, and what happens at the pieces' ends.
TEST(PolylineOffsetClip, DistanceClippingEdgeCases)
{
    struct Case {
        char const* name;
        CZorvGePolyline2d source;
        Pts outline;
        std::vector<Pts> pieces;
    } const cases[] = {
        {"a straight segment offset by 1 is returned whole", kBase, {{0, 1}, {10, 1}}, {{{0, 1}, {10, 1}}}},
        {"a vertex at 1 - 0.001 is no near place", kBase, {{0, 1}, {5, 0.999}, {10, 1}},
         {{{0, 1}, {5, 0.999}, {10, 1}}}},
        {"the circle about the near place holds the whole piece", kBase, {{5, 0.5}, {5.2, 0.5}}, {}},
        {"a single crossing near the start with the end inside the circle", kWide, {{0, 1.0005}, {0, 0.5}}, {}},
        {"a single crossing near the start with the end outside the circle",
         makePolyline({{-1, 0}, {1, 0}}, {0, 0}), {{0, 0.5}, {0, 3}, {1000, 3}}, {{{0, 1}, {0, 3}, {1000, 3}}}},
        {"a front part of 0.0015 is discarded", kWide, {{0, 1.0015}, {0, 0.5}}, {}},
        {"a front part of 0.003 is kept", kWide, {{0, 1.003}, {0, 0.5}}, {{{0, 1.003}, {0, 1}}}},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        expectPieces(clip(c.source, Outline(c.outline), kFar, 1.0), c.pieces);
    }
}

// A vertex at exactly the distance less 0.002 is a near place: the circle of the distance about
// its nearest source point cuts the piece in two. The back part is finished first; the front
// part, a candidate again, after it.
TEST(PolylineOffsetClip, VertexAtTheMarginIsANearPlace)
{
    std::vector<Pts> const pieces = clip(kBase, Outline({{0, 1}, {5, 0.998}, {10, 1}}), kFar, 1.0);
    ASSERT_EQ(pieces.size(), 2u);
    Pts const& back = pieces[0];
    Pts const& front = pieces[1];
    EXPECT_POINT_NEAR(front.front(), 0, 1, 1e-12);
    EXPECT_POINT_NEAR(back.back(), 10, 1, 1e-12);
    CZorvGePoint2d const N(5, 0);
    EXPECT_NEAR(front.back().distanceTo(N), 1.0, 1e-6);
    EXPECT_NEAR(back.front().distanceTo(N), 1.0, 1e-6);
    EXPECT_LT(front.back().x, 5.0);
    EXPECT_GT(back.front().x, 5.0);
}

// A near place of a piece segment is found at the nearest points of the two segments. The line
// x = 0.2 passes 0.3 from the ends of the arc of radius 1 about the origin from -60 to 60
// degrees, and is cut about them; the arc's own closest point to the line, the projection of the
// line's point nearest the centre, lies 0.8 off and found no place.
TEST(PolylineOffsetClip, NearPlaceAtTheNearestPointsOfTwoSegments)
{
    double const h = std::sqrt(3.0) / 2.0;
    CZorvGePolyline2d const arc = makePolyline({{0.5, -h}, {0.5, h}}, {std::tan(std::atan(1.0) * 4.0 / 6.0), 0});
    std::vector<Pts> const pieces = clip(arc, Outline({{0.2, -10}, {0.2, 10}}), Outline({{5, -10}, {5, 10}}), 0.5);
    ASSERT_EQ(pieces.size(), 3u);
    for (Pts const& piece : pieces) {
        SCOPED_TRACE(describe(piece));
        for (CZorvGePoint2d const& p : piece)
            EXPECT_GE(arc.distanceTo(p, 1e-9), 0.5 - 0.002);
    }
}

// Stage 1 cuts where the outline crosses the other side's outline and itself, but passes over the
// joints of neighbouring segments. Stage 2 drops a piece that crosses the source and has a vertex
// off it, whole.
TEST(PolylineOffsetClip, SplittingAndContactWithTheSource)
{
    CZorvGePolyline2d const farSource = makePolyline({{0, -30}, {20, -30}}, {0, 0});
    struct Case {
        char const* name;
        CZorvGePolyline2d source;
        Pts outline, other;
        std::vector<Pts> pieces;
    } const cases[] = {
        {"cut where the other side crosses", farSource, {{0, 1}, {10, 1}}, {{5, -5}, {5, 5}},
         {{{0, 1}, {5, 1}}, {{5, 1}, {10, 1}}}},
        {"a self-crossing 0.027 from a vertex cuts on both segments", farSource,
         {{0, 1}, {10, 1}, {10, 5}, {9.97, 0.5}}, {{0, -50}, {10, -50}},
         {{{0, 1}, {9.97333333333, 1}},
          {{9.97333333333, 1}, {10, 1}, {10, 5}, {9.97333333333, 1}},
          {{9.97333333333, 1}, {9.97, 0.5}}}},
        {"where neighbouring segments join nothing is cut", farSource, {{0, 1}, {10, 1}, {10, 5}, {20, 5}},
         {{0, -50}, {10, -50}}, {{{0, 1}, {10, 1}, {10, 5}, {20, 5}}}},
        {"a self-crossing 0.089 from a vertex cuts", farSource, {{0, 1}, {10, 1}, {10, 5}, {9.9, 0.5}},
         {{0, -50}, {10, -50}},
         {{{0, 1}, {9.91111111111, 1}},
          {{9.91111111111, 1}, {10, 1}, {10, 5}, {9.91111111111, 1}},
          {{9.91111111111, 1}, {9.9, 0.5}}}},
        // The other side crosses at (2,1); the piece after it crosses the source at (5,0).
        {"a piece cut off by stage 1 across the source is dropped whole", kBase, {{0, 1}, {5, 1}, {5, -1}, {10, -1}},
         {{2, -50}, {2, 50}}, {{{0, 1}, {2, 1}}}},
        // Nothing cuts it: the outline is clipped by the circle about (5,0) instead, the back part
        // finished first. That part begins on the segment holding the cut, (5,1)-(5,-1), at its
        // end, which stays as a point (the offset's merging drops it).
        {"an outline that nothing cuts is clipped, not dropped", kBase, {{0, 1}, {5, 1}, {5, -1}, {10, -1}},
         {{0, -50}, {10, -50}}, {{{5, -1}, {5, -1}, {10, -1}}, {{0, 1}, {5, 1}}}},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        expectPieces(clip(c.source, Outline(c.outline), Outline(c.other), 1.0), c.pieces, 1e-9);
    }
}

// Pieces lying along the source end: trimmed by the circles about their touching points, then by
// the distance clipping, until nothing of them is left.
TEST(PolylineOffsetClip, PiecesAlongTheSourceEnd)
{
    CZorvGePolyline2d const corner = makePolyline({{0, 0}, {10, 0}, {10, 5}}, {0, 0, 0});
    for (Pts const& outline : {Pts{{0, 0}, {10, 0}, {10, 2}}, Pts{{8, 0}, {10, 0}, {10, 2}}}) {
        SCOPED_TRACE(describe(outline));
        EXPECT_TRUE(clip(corner, Outline(outline), kFar, 1.0).empty());
    }
}

// Called a second time with the sides exchanged, the step appends the second side's pieces after
// the first side's, after whatever the list held.
TEST(PolylineOffsetClip, SidesExchangedAppendInOrder)
{
    Outline left({{0, 1}, {10, 1}}), right({{0, -1}, {10, -1}});
    std::vector<void*> results{new CZorvGePolyline2d};
    EXPECT_EQ(kBase.clipOffsetPoly(left.v, left.b, right.v, right.b, 1.0, results), 2);
    EXPECT_EQ(kBase.clipOffsetPoly(right.v, right.b, left.v, left.b, 1.0, results), 3);
    auto res = owned(results);
    ASSERT_EQ(res.size(), 3u);
    EXPECT_EQ(res[0]->numVerts(), 0u);
    EXPECT_POINT_NEAR(verticesOf(*res[1]).front(), 0, 1, 0);
    EXPECT_POINT_NEAR(verticesOf(*res[2]).front(), 0, -1, 0);
}

// An empty outline gives nothing.
TEST(PolylineOffsetClip, EmptyOutlineGivesNothing)
{
    Outline empty(Pts{});
    std::vector<void*> results;
    EXPECT_EQ(kBase.clipOffsetPoly(empty.v, empty.b, empty.v, empty.b, 1.0, results), 0);
}

// Both sides' outlines of (0,0), (10,0), (10,10), (5,10), (5,-5) by 1. The left one crosses the
// right one at (4,1) and (6,-1) and itself at (6,1): of its five pieces the two across the source,
// (4,1)-(6,1) and (6,1)-(6,-1), are dropped; nothing left comes nearer than 1. The right one
// crosses the left at (4,1) and (6,-1) and itself at (4,-1), and loses (4,-1)-(6,-1) and
// (4,1)-(4,-1).
TEST(PolylineOffsetClip, OutlinesCrossingEachOtherAndThemselves)
{
    CZorvGePolyline2d const src = makePolyline({{0, 0}, {10, 0}, {10, 10}, {5, 10}, {5, -5}}, {0, 0, 0, 0, 0});
    Outline const left({{0, 1}, {9, 1}, {9, 9}, {6, 9}, {6, -5}});
    Outline const right({{0, -1}, {11, -1}, {11, 11}, {4, 11}, {4, -5}});
    expectPieces(clip(src, left, right, 1.0),
                 {{{0, 1}, {4, 1}}, {{6, 1}, {9, 1}, {9, 9}, {6, 9}, {6, 1}}, {{6, -1}, {6, -5}}});
    expectPieces(clip(src, right, left, 1.0),
                 {{{0, -1}, {4, -1}}, {{6, -1}, {11, -1}, {11, 11}, {4, 11}, {4, 1}}, {{4, -1}, {4, -5}}});
}

// Cuts on an arc: each part keeps the bulge of its own stretch of the arc, a second cut on the
// same arc beginning where the first ended, whichever way the arc runs.
TEST(PolylineOffsetClip, CutsOnAnArcKeepTheirStretches)
{
    double const quarter = std::atan(1.0);
    // The half circle of radius 5 about the origin below the x axis; the other side crosses it at
    // (-3,-4) and (3,-4).
    double const side = std::tan(std::atan2(4.0, 3.0) / 4.0);
    double const middle = std::tan((4.0 * quarter - 2.0 * std::atan2(4.0, 3.0)) / 4.0);
    CZorvGePolyline2d const far = makePolyline({{-5, 30}, {5, 30}}, {0, 0});
    Outline other({{-3, -50}, {-3, 50}, {3, 50}, {3, -50}});
    struct Case {
        char const* name;
        Pts outline;
        double bulge;
        std::vector<Pts> pieces;
        std::vector<double> bulges;
    } const cases[] = {
        {"counter-clockwise", {{-5, 0}, {5, 0}}, 1.0,
         {{{-5, 0}, {-3, -4}}, {{-3, -4}, {3, -4}}, {{3, -4}, {5, 0}}}, {side, middle, side}},
        {"clockwise", {{5, 0}, {-5, 0}}, -1.0,
         {{{5, 0}, {3, -4}}, {{3, -4}, {-3, -4}}, {{-3, -4}, {-5, 0}}}, {-side, -middle, -side}},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        Outline self(c.outline);
        self.b[0] = c.bulge;
        std::vector<void*> results;
        far.clipOffsetPoly(self.v, self.b, other.v, other.b, 1.0, results);
        auto res = owned(results);
        std::vector<Pts> got;
        for (auto const& pl : res)
            got.push_back(verticesOf(*pl));
        expectPieces(got, c.pieces);
        ASSERT_EQ(res.size(), c.bulges.size());
        for (std::size_t k = 0; k < res.size(); ++k) {
            EXPECT_NEAR(res[k]->getBulgeAt(0), c.bulges[k], 1e-9);
            EXPECT_EQ(res[k]->getBulgeAt(1), 0.0);
        }
    }
}
