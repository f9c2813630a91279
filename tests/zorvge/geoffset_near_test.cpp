// The near-place search against the plain search of every source segment: the finder passes over
// source segments where bounds show them out of reach, and must find exactly the places the exact
// searches find, point for point. The outlines' segments and vertices lie at the distance from
// the source segments they are the offsets of and from those beside them, so with the reach set
// about the distance (a hair inside, at it, a hair beyond) every bound is tried at its margin,
// where it has to leave the decision to the exact search.
#include "geoffset_helpers.h"
#include "zorvge/geoffset/zorvgeoffsetnear.h"

#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace {

using NearPts = std::vector<CZorvGePoint2d>;

struct NearShape {
    std::string name;
    NearPts v;
    std::vector<double> b;
    bool closed;
    double d;
};

bool nearSameBits(CZorvGePoint2d const& a, CZorvGePoint2d const& b)
{
    return std::bit_cast<std::uint64_t>(a.x) == std::bit_cast<std::uint64_t>(b.x) &&
           std::bit_cast<std::uint64_t>(a.y) == std::bit_cast<std::uint64_t>(b.y);
}

// A closed wiggle about a circle: arcs bending in turn one way and the other.
NearShape nearWiggle(double cx, double cy)
{
    NearShape s{"wiggle", {}, {}, true, 2.28};
    int const n = 60;
    for (int i = 0; i < n; ++i) {
        double const a = 2.0 * M_PI * i / n;
        s.v.emplace_back(cx + 30.0 * std::cos(a), cy + 30.0 * std::sin(a));
        s.b.push_back(i % 2 == 0 ? 0.01 : -0.01);
    }
    return s;
}

// Beads: each side of a bead an arc cut into pieces of one circle, the beads joined by straight
// necks.
NearShape nearBeads()
{
    NearShape s{"beads", {}, {}, false, 2.0};
    double const piece = std::tan(std::atan(0.3) / 6.0);
    for (int bead = 0; bead < 3; ++bead) {
        double const x0 = bead * 12.0;
        // The arc of bulge 0.3 from (x0, 0) to (x0 + 10, 0), in six pieces of one circle.
        double const half = 5.0, sag = 0.3 * half, r = (half * half + sag * sag) / (2.0 * sag);
        double const cx = x0 + half, cy = sag - r;
        double const a0 = std::atan2(0.0 - cy, x0 - cx);
        double const sweep = -4.0 * std::atan(0.3);
        for (int k = 0; k < 6; ++k) {
            double const a = a0 + sweep * k / 6.0;
            s.v.emplace_back(cx + r * std::cos(a), cy + r * std::sin(a));
            s.b.push_back(-piece);
        }
        s.v.emplace_back(x0 + 10.0, 0.0);
        s.b.push_back(0.0);
    }
    s.v.emplace_back(36.0, 0.0);
    s.b.push_back(0.0);
    return s;
}

// Lines and arcs of every size: a zigzag, arcs of more than half a turn, tiny ones.
NearShape nearMixed()
{
    NearShape s{"mixed", {{0, 0}, {4, 3}, {8, 0}, {12, 3}, {13, 3}, {16, 0}, {16.01, 0.005}, {20, 0}, {24, 4}},
                {0.0, 0.5, -1.5, 0.0, 2.0, 0.2, 0.0, -0.7, 0.0}, false, 1.0};
    return s;
}

// The raw outline of one side, as the clipping receives it.
void nearOutline(NearShape const& s, int side, std::vector<CZorvGePoint2d>& v, std::vector<double>& b,
                 CZorvGePolyline2d& pl)
{
    pl = zorvtest::makePolyline(s.v, s.b, s.closed);
    v = s.v;
    b = s.b;
    pl.dropNearDuplicateVertices(v, b);
    CZorvGePoint2d far(1e9, 1e9);
    int const direction = side * pl.getoffsetDirection(far, s.d);
    pl.checkLocalSelfIntersect(v, b, s.d, direction, true);
    pl.getOffsetPoly(v, b, s.d, direction);
}

// Calls check(where, distance, source, outline, finder) for each shape, both sides and each shift
// of the distance: the source's segments, the raw outline's, and a finder at the shape's distance
// plus the shift, with the room for rounding the clipping gives it.
template <typename Check>
void nearEachFinder(std::vector<NearShape> const& shapes, std::vector<double> const& shifts, Check&& check)
{
    for (NearShape const& shape : shapes) {
        for (int side : {1, -1}) {
            CZorvGePolyline2d pl;
            std::vector<CZorvGePoint2d> v;
            std::vector<double> b;
            nearOutline(shape, side, v, b, pl);
            ZorvGeOffsetSegments source, outline;
            source.build(shape.v, shape.b, shape.closed);
            outline.build(v, b, false);
            double extent = 1.0;
            for (CZorvGePoint2d const& p : shape.v)
                extent = std::max({extent, std::fabs(p.x), std::fabs(p.y)});
            for (CZorvGePoint2d const& p : v)
                extent = std::max({extent, std::fabs(p.x), std::fabs(p.y)});
            for (double shift : shifts) {
                double const distance = shape.d + shift;
                ZorvGeOffsetNearFinder finder(source, distance, 0.002, 1e-9 * extent);
                finder.measureSource();
                std::string const where = shape.name + " side " + std::to_string(side) + " shift " + std::to_string(shift);
                check(where, distance, source, outline, finder);
            }
        }
    }
}

} // namespace

TEST(PolylineOffsetNear, FindsWhatTheSearchOfEverySourceSegmentFinds)
{
    std::vector<NearShape> shapes = {nearWiggle(0, 0), nearWiggle(1e6, -1e6), nearBeads(), nearMixed()};
    // The reach (the distance less 0.002) about the distance of the outline: inside it, at it to
    // the last bit and a hair either side, beyond it.
    std::vector<double> const shifts = {-0.01, 0.0, 0.002 - 1e-6, 0.002 - 1e-9, 0.002, 0.002 + 1e-9, 0.002 + 1e-6, 0.0025, 0.004};
    int segmentPlaces = 0, vertexPlaces = 0, segmentsAsked = 0;
    nearEachFinder(shapes, shifts, [&](std::string const& where, double distance, ZorvGeOffsetSegments const& source,
                                       ZorvGeOffsetSegments const& outline, ZorvGeOffsetNearFinder const& finder) {
        double const reach = distance - 0.002;
        for (std::size_t k = 0; k < outline.count(); ++k) {
            SCOPED_TRACE(where + " outline " + std::to_string(k));
            // A segment: the nearest points of every counting source segment within reach.
            ZorvGeOffsetSegment const& ps = outline.segment(k);
            if (finder.counts(ps)) {
                ++segmentsAsked;
                std::vector<ZorvGeOffsetNearPlace> found, expected;
                finder.ofSegment(ps, found, true);
                for (std::size_t s = 0; s < source.count(); ++s) {
                    ZorvGeOffsetSegment const& ss = source.segment(s);
                    if (!finder.counts(ss))
                        continue;
                    CZorvGePoint2d n, q;
                    if (zorvGeOffsetNearest(ss.curve, ps.curve, n, q) <= reach)
                        expected.push_back({s, q, n});
                }
                ASSERT_EQ(found.size(), expected.size());
                for (std::size_t i = 0; i < found.size(); ++i) {
                    EXPECT_EQ(found[i].src, expected[i].src);
                    EXPECT_TRUE(nearSameBits(found[i].at, expected[i].at));
                    EXPECT_TRUE(nearSameBits(found[i].n, expected[i].n));
                }
                segmentPlaces += static_cast<int>(found.size());
            }
            // A vertex: the kernel's closest point of every counting source segment.
            CZorvGePoint2d const p = outline.vertex(k);
            std::vector<ZorvGeOffsetNearPlace> found, expected;
            finder.ofVertex(p, found, true);
            for (std::size_t s = 0; s < source.count(); ++s) {
                ZorvGeOffsetSegment const& ss = source.segment(s);
                if (!finder.counts(ss))
                    continue;
                CZorvGePoint2d const n = ss.type == CZorvGePolyline2d::kArcSeg ? ss.arc().closestPointTo(p, 0.001)
                                                                                : ss.line().closestPointTo(p, FLT_EPSILON);
                if (p.distanceTo(n) <= reach)
                    expected.push_back({s, p, n});
            }
            ASSERT_EQ(found.size(), expected.size());
            for (std::size_t i = 0; i < found.size(); ++i) {
                EXPECT_EQ(found[i].src, expected[i].src);
                EXPECT_TRUE(nearSameBits(found[i].n, expected[i].n));
            }
            vertexPlaces += static_cast<int>(found.size());
        }
    });
    // The reach swept over the neighbours' distance: places are found and passed over both.
    EXPECT_GT(segmentsAsked, 1000);
    EXPECT_GT(segmentPlaces, 100);
    EXPECT_GT(vertexPlaces, 100);
}

// The clipping makes the source's table without lengths: its lines shorter than the margin count
// no more than in a table with lengths. (Counted by their lengths, which were not numbers, every
// line counted: a regular 48-gon 0.02 across, sides 0.0013 long, offset both ways by 0.0022 lost
// its outward outline.)
TEST(PolylineOffsetNear, ShortSourceLinesCountInATableWithoutLengths)
{
    // Lines of 0.0019, of 0.002 and longer, and the closing one.
    NearPts const v = {{0, 0}, {0.0019, 0}, {0.0039, 0.0001}, {0.0039, 0.0021}, {0.0059, 0.0021}, {1, 1}};
    std::vector<double> const b(v.size(), 0.0);
    ZorvGeOffsetSegments with, without;
    with.build(v, b, true);
    without.build(v, b, true, false);
    ZorvGeOffsetNearFinder finder(without, 1.0, 0.002, 1e-9);
    int shortLines = 0;
    for (std::size_t s = 0; s < with.count(); ++s) {
        EXPECT_EQ(finder.counts(without.segment(s)), finder.counts(with.segment(s))) << "segment " << s;
        shortLines += with.segment(s).length() < 0.002;
    }
    EXPECT_EQ(shortLines, 1);
    std::vector<CZorvGePoint2d> gon;
    for (int k = 0; k < 48; ++k)
        gon.emplace_back(0.01 * std::cos(2.0 * M_PI * k / 48), 0.01 * std::sin(2.0 * M_PI * k / 48));
    CZorvGePolyline2d const pl = zorvtest::makePolyline(gon, std::vector<double>(48, 0.0), true);
    std::vector<void*> results;
    CZorvGePoint2d centre(0, 0);
    EXPECT_EQ(pl.offset(centre, 0.0022, results, true), 2);
    for (auto const& r : zorvtest::owned(results))
        EXPECT_LT(zorvtest::endGap(*r), 1e-9);
}

// Points about the end of a source arc, where the kernel's closest point changes from the point of
// its circle (within 0.001 of angle past the end) to the end itself: the finder's bound by the
// ends may pass a source segment over only where the kernel takes the end, and the end lies out
// of reach.
TEST(PolylineOffsetNear, PointsAboutAnArcsEndGetTheKernelsClosestPoint)
{
    // A quarter of the circle of radius 10 about the origin, counter-clockwise from (10, 0), and
    // the same clockwise; then a line on.
    for (bool ccw : {true, false}) {
        double const bulge = std::tan(M_PI / 8.0) * (ccw ? 1.0 : -1.0);
        NearPts const v = ccw ? NearPts{{10, 0}, {0, 10}, {-5, 10}} : NearPts{{0, 10}, {10, 0}, {10, -5}};
        ZorvGeOffsetSegments source;
        source.build(v, std::vector<double>{bulge, 0.0, 0.0}, false);
        double const distance = 2.0;
        ZorvGeOffsetNearFinder finder(source, distance, 0.002, 1e-9 * 20.0);
        finder.measureSource();
        double const reach = distance - 0.002;
        CZorvGeCircArc2d const& arc = source.segment(0).arc();
        int found = 0;
        // Directions about the start (angle 0): inside the sweep, in the slack, a hair either side
        // of its edge and beyond; radii putting the point at about the reach from the circle or
        // from the end.
        for (double angle : {0.002, 0.0, -0.0005, -0.001 + 1e-9, -0.001, -0.001 - 1e-9, -0.0011, -0.01, -0.1, -0.2,
                             -0.3}) {
            for (double off : {-reach, reach, -reach - 1e-9, reach + 1e-9, reach - 1e-9, -1.0, 1.0}) {
                double const radius = 10.0 + off;
                // Beyond the sweep, also points at the reach from the end itself.
                for (bool fromEnd : {false, true}) {
                    CZorvGePoint2d p(radius * std::cos(angle), radius * std::sin(angle));
                    if (!ccw)
                        p = CZorvGePoint2d(p.y, p.x);
                    if (fromEnd) {
                        double const a = std::atan2(p.y - (ccw ? 0.0 : 10.0), p.x - (ccw ? 10.0 : 0.0));
                        CZorvGePoint2d const end = ccw ? CZorvGePoint2d(10, 0) : CZorvGePoint2d(0, 10);
                        p = CZorvGePoint2d(end.x + std::fabs(off) * std::cos(a), end.y + std::fabs(off) * std::sin(a));
                    }
                    SCOPED_TRACE("ccw " + std::to_string(ccw) + " angle " + std::to_string(angle) + " off " +
                                 std::to_string(off) + (fromEnd ? " from the end" : ""));
                    std::vector<ZorvGeOffsetNearPlace> places;
                    finder.ofVertex(p, places, true);
                    CZorvGePoint2d const n = arc.closestPointTo(p, 0.001);
                    bool const near = p.distanceTo(n) <= reach;
                    bool const has = !places.empty() && places.front().src == 0;
                    EXPECT_EQ(has, near);
                    if (has && near) {
                        EXPECT_TRUE(nearSameBits(places.front().n, n));
                    }
                    found += has;
                }
            }
        }
        EXPECT_GT(found, 20);
    }
}

// The short lists against the whole ones: of the places at one point of a segment only the first
// by source segment counts. Without the vertices' places the short list is exactly those firsts;
// with them, a first place at the segment's start from a source segment not before the start
// vertex's first, or at its end from one after the end vertex's, may be passed over (the vertex's
// goes before it), and no other. Where the end vertex is searched along the segment's search, it
// gets the short list its own search gives, and the segment's is the same. The bounds by which
// the finder knows a place can only fall on an end, without the search, are tried at their
// margins as above, and on the shared beads, whose pieces give the outline's ends many places.
TEST(PolylineOffsetNear, ShortListsKeepTheFirstPlaceAtEachPoint)
{
    std::vector<NearShape> shapes = {nearWiggle(0, 0), nearWiggle(1e6, -1e6), nearBeads(), nearMixed()};
    CZorvGePolyline2d shared;
    if (zorvtest::readShape(std::string(ZORV_SHARED_DATA) + "/offset/beads-1000.csv", shared)) {
        NearShape s{"beads-1000", zorvtest::verticesOf(shared), {}, shared.isClosed(), 2.0};
        for (unsigned int i = 0; i < shared.numVerts(); ++i)
            s.b.push_back(shared.getBulgeAt(i));
        shapes.push_back(s);
    }
    std::vector<double> const shifts = {-0.01, 0.0, 0.002 - 1e-9, 0.002, 0.002 + 1e-9, 0.004};
    int firsts = 0, repeats = 0, passedOver = 0, endVertices = 0;
    nearEachFinder(shapes, shifts, [&](std::string const& where, double, ZorvGeOffsetSegments const&,
                                       ZorvGeOffsetSegments const& outline, ZorvGeOffsetNearFinder const& finder) {
        auto firstOf = [&](CZorvGePoint2d const& p) {
            std::vector<ZorvGeOffsetNearPlace> places;
            finder.ofVertex(p, places, false);
            return places.empty() ? ZorvGeOffsetNearFinder::kNone : places.front().src;
        };
        for (std::size_t k = 0; k < outline.count(); ++k) {
            ZorvGeOffsetSegment const& ps = outline.segment(k);
            if (!finder.counts(ps))
                continue;
            SCOPED_TRACE(where + " outline " + std::to_string(k));
            std::vector<ZorvGeOffsetNearPlace> whole, first;
            finder.ofSegment(ps, whole, true);
            for (ZorvGeOffsetNearPlace const& p : whole) {
                bool seen = false;
                for (ZorvGeOffsetNearPlace const& f : first)
                    seen = seen || nearSameBits(f.at, p.at);
                if (!seen)
                    first.push_back(p);
            }
            firsts += static_cast<int>(first.size());
            repeats += static_cast<int>(whole.size() - first.size());
            auto same = [](ZorvGeOffsetNearPlace const& a, ZorvGeOffsetNearPlace const& b) {
                return a.src == b.src && nearSameBits(a.at, b.at) && nearSameBits(a.n, b.n);
            };
            std::vector<std::size_t> near;
            finder.candidates(ps.box, near);
            // Without the vertices: the firsts, each of them.
            std::vector<ZorvGeOffsetNearPlace> alone;
            finder.ofSegment(ps, near, alone, false);
            ASSERT_EQ(alone.size(), first.size());
            for (std::size_t i = 0; i < first.size(); ++i)
                EXPECT_TRUE(same(alone[i], first[i])) << i;
            // With them: the same places count. A place at the segment's start from a source
            // segment not before the start vertex's first, or at its end from one after the
            // end vertex's, counts for nothing (the vertex's goes before it): such a first
            // may be passed over, and such a later one kept where the first was. Every other
            // place is a first, and every other first is kept.
            std::size_t const startFirst = firstOf(outline.vertex(k));
            std::size_t const endFirst =
                k + 1 < outline.count() ? firstOf(outline.vertex(k + 1)) : ZorvGeOffsetNearFinder::kNone;
            auto afterVertex = [&](ZorvGeOffsetNearPlace const& p) {
                return (nearSameBits(p.at, ps.start) && startFirst != ZorvGeOffsetNearFinder::kNone &&
                        p.src >= startFirst) ||
                       (nearSameBits(p.at, ps.end) && endFirst != ZorvGeOffsetNearFinder::kNone &&
                        p.src > endFirst);
            };
            std::vector<ZorvGeOffsetNearPlace> withVertices;
            finder.ofSegment(ps, near, withVertices, false, startFirst, endFirst);
            for (std::size_t i = 0; i < withVertices.size(); ++i) {
                ZorvGeOffsetNearPlace const& w = withVertices[i];
                bool inWhole = false, isFirst = false;
                for (ZorvGeOffsetNearPlace const& p : whole)
                    inWhole = inWhole || same(p, w);
                for (ZorvGeOffsetNearPlace const& f : first)
                    isFirst = isFirst || same(f, w);
                EXPECT_TRUE(inWhole && (isFirst || afterVertex(w))) << "place from " << w.src;
                if (i > 0) {
                    EXPECT_LT(withVertices[i - 1].src, w.src);
                }
            }
            for (ZorvGeOffsetNearPlace const& f : first) {
                bool kept = false;
                for (ZorvGeOffsetNearPlace const& w : withVertices)
                    kept = kept || same(f, w);
                if (!kept) {
                    EXPECT_TRUE(afterVertex(f)) << "place from " << f.src << " left out";
                    ++passedOver;
                }
            }
            // The end vertex along the segment's search.
            if (k + 1 < outline.count()) {
                std::vector<ZorvGeOffsetNearPlace> along, endAlong, endOwn;
                finder.ofSegment(ps, near, along, false, startFirst, ZorvGeOffsetNearFinder::kNone, nullptr,
                                 &outline.vertex(k + 1), &endAlong);
                finder.ofVertex(outline.vertex(k + 1), near, endOwn, false);
                ASSERT_EQ(along.size(), withVertices.size());
                for (std::size_t i = 0; i < along.size(); ++i)
                    EXPECT_TRUE(same(along[i], withVertices[i])) << i;
                ASSERT_EQ(endAlong.size(), endOwn.size());
                for (std::size_t i = 0; i < endOwn.size(); ++i)
                    EXPECT_TRUE(same(endAlong[i], endOwn[i])) << i;
                endVertices += static_cast<int>(endOwn.size());
            }
        }
    });
    EXPECT_GT(firsts, 1000);
    EXPECT_GT(repeats, 100);
    EXPECT_GT(passedOver, 100);
    EXPECT_GT(endVertices, 100);
}
