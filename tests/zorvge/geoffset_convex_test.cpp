// The offset's shortcut for convex polygons against the clipping it skips: for convex polygons of
// every kind (regular, drawn at random, thin, clockwise, far from the origin) offset inward and
// outward by distances from tiny to past the point where the inner outline collapses, one side
// and both, the offset gives exactly, to the last bit, the pieces that its plain path (which
// runs the clipping) gives. The shortcut must be taken for the plain cases and refused where an
// outline thins out or collapses.
#include "geoffset_helpers.h"
#include "zorvge/geoffset/zorvgeoffsetconvex.h"
#include "zorvge/geoffset/zorvgeoffsetplain.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <numbers>
#include <random>
#include <string>

namespace {

struct ConvexOffsetRun {
    std::vector<std::unique_ptr<CZorvGePolyline2d>> pieces;
    bool shortcut = false;
};

// The pieces of the offset's plain path, which runs the clipping; shortcut tells whether the
// shortcut's checks pass on the outlines of the pipeline's steps run one after the other.
ConvexOffsetRun convexByStages(CZorvGePolyline2d const& pl, CZorvGePoint2d side, double d, bool both)
{
    ConvexOffsetRun run;
    std::vector<CZorvGePoint2d> a = zorvtest::verticesOf(pl);
    std::vector<double> ab;
    for (unsigned int i = 0; i < pl.numVerts(); ++i)
        ab.push_back(pl.getBulgeAt(i));
    std::vector<CZorvGePoint2d> const source = a;
    std::vector<double> const sourceBulges = ab;
    pl.dropNearDuplicateVertices(a, ab);
    std::vector<CZorvGePoint2d> b(a);
    std::vector<double> bb(ab);
    int const direction = pl.getoffsetDirection(side, d);
    pl.checkLocalSelfIntersect(a, ab, d, direction, true);
    pl.checkLocalSelfIntersect(b, bb, d, -direction, true);
    pl.getOffsetPoly(a, ab, d, direction);
    pl.getOffsetPoly(b, bb, d, -direction);
    run.shortcut = zorvGeOffsetConvexSurvivesWhole(source, sourceBulges, pl.isClosed(), a, ab, b, bb, d);
    std::vector<void*> pieces;
    {
        ZorvGeOffsetPlainPath const plain;
        pl.getOffset(side, d, pieces, both);
    }
    run.pieces = zorvtest::owned(pieces);
    return run;
}

std::uint64_t convexBits(double v)
{
    return std::bit_cast<std::uint64_t>(v);
}

// The offset's pieces against the steps'; false (with a message) at the first difference.
::testing::AssertionResult sameAsStages(CZorvGePolyline2d const& pl, CZorvGePoint2d side, double d, bool both,
                                        bool& shortcut)
{
    ConvexOffsetRun const expected = convexByStages(pl, side, d, both);
    shortcut = expected.shortcut;
    std::vector<void*> raw;
    pl.getOffset(side, d, raw, both);
    auto const got = zorvtest::owned(raw);
    if (got.size() != expected.pieces.size())
        return ::testing::AssertionFailure() << got.size() << " pieces, the steps give " << expected.pieces.size();
    for (std::size_t k = 0; k < got.size(); ++k) {
        CZorvGePolyline2d const& g = *got[k];
        CZorvGePolyline2d const& e = *expected.pieces[k];
        if (g.numVerts() != e.numVerts() || g.isClosed() != e.isClosed())
            return ::testing::AssertionFailure() << "piece " << k << ": " << g.numVerts() << " vertices, the steps give "
                                                 << e.numVerts();
        for (unsigned int i = 0; i < g.numVerts(); ++i) {
            CZorvGePoint2d gp, ep;
            g.getPointAt(i, gp);
            e.getPointAt(i, ep);
            if (convexBits(gp.x) != convexBits(ep.x) || convexBits(gp.y) != convexBits(ep.y) ||
                convexBits(g.getBulgeAt(i)) != convexBits(e.getBulgeAt(i)))
                return ::testing::AssertionFailure() << "piece " << k << " vertex " << i << " differs";
        }
    }
    return ::testing::AssertionSuccess();
}

// A convex polygon of count vertices about (cx, cy): on an ellipse of radii rx, ry turned by
// turn, at the given angles (ascending, within one turn); clockwise reverses the order.
CZorvGePolyline2d convexPolygon(std::vector<double> const& angles, double cx, double cy, double rx, double ry,
                                double turn, bool clockwise)
{
    std::vector<CZorvGePoint2d> pts;
    for (double a : angles) {
        double const x = rx * std::cos(a), y = ry * std::sin(a);
        pts.emplace_back(cx + x * std::cos(turn) - y * std::sin(turn), cy + x * std::sin(turn) + y * std::cos(turn));
    }
    if (clockwise)
        std::reverse(pts.begin(), pts.end());
    return zorvtest::makePolyline(pts, std::vector<double>(pts.size(), 0.0), true);
}

TEST(PolylineOffsetConvex, GivesWhatTheStagesGive)
{
    std::mt19937 rng(4077);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    int taken = 0, refused = 0;
    for (int c = 0; c < 120; ++c) {
        int const kind = c % 4;
        int const count = kind == 0 ? 3 + c % 9 : (kind == 1 ? 32 + c % 48 : 3 + static_cast<int>(unit(rng) * 40));
        std::vector<double> angles;
        for (int k = 0; k < count; ++k)
            angles.push_back(kind <= 1 ? 2.0 * std::numbers::pi * k / count : unit(rng) * 2.0 * std::numbers::pi);
        std::sort(angles.begin(), angles.end());
        double const r = 0.5 + unit(rng) * 20.0;
        // Kind 3: thin ellipses, whose inner outline collapses early.
        double const ry = kind == 3 ? r * (0.02 + unit(rng) * 0.2) : r * (0.5 + unit(rng) * 0.5);
        double const far = c % 7 == 0 ? 3000.0 : 0.0;
        double const cx = far + (unit(rng) - 0.5) * 10.0, cy = -far + (unit(rng) - 0.5) * 10.0;
        CZorvGePolyline2d const pl = convexPolygon(angles, cx, cy, r, ry, unit(rng) * 6.0, c % 3 == 0);
        // Distances from tiny to past the collapse of the inner outline.
        double const d = ry * std::exp(std::log(1e-4) + unit(rng) * (std::log(1.2) - std::log(1e-4)));
        CZorvGePoint2d const inside(cx, cy), outside(cx + 10.0 * r + 50.0, cy);
        for (CZorvGePoint2d const& side : {inside, outside})
            for (bool both : {false, true}) {
                bool shortcut = false;
                EXPECT_TRUE(sameAsStages(pl, side, d, both, shortcut))
                    << "case " << c << ", " << count << " vertices, distance " << d << (both ? ", both sides" : "");
                (shortcut ? taken : refused) += 1;
            }
    }
    // Both ways are walked.
    EXPECT_GT(taken, 100);
    EXPECT_GT(refused, 100);
}

TEST(PolylineOffsetConvex, RefusedWhereAnOutlineThinsOrTheSourceIsNotConvex)
{
    auto rectangle = [](double w, double h) {
        return zorvtest::makePolyline({{0, 0}, {w, 0}, {w, h}, {0, h}}, std::vector<double>(4, 0.0), true);
    };
    struct Case {
        std::string name;
        CZorvGePolyline2d pl;
        double d;
        bool shortcut;
    };
    std::vector<Case> const cases = {
        {"rectangle", rectangle(10, 4), 1.0, true},
        // The inner outline 0.0005 wide: its long sides closer than the clearance.
        {"rectangle thinned", rectangle(10, 2.0005), 1.0, false},
        // The inner outline turned inside out.
        {"rectangle collapsed", rectangle(10, 1.5), 1.0, false},
        {"distance below the least", rectangle(10, 4), 5e-4, false},
        // A corner that turns back (not convex).
        {"dented", zorvtest::makePolyline({{0, 0}, {10, 0}, {10, 10}, {5, 3}, {0, 10}}, std::vector<double>(5, 0.0), true),
         0.5, false},
        // A vertex on a straight run.
        {"straight run", zorvtest::makePolyline({{0, 0}, {5, 0}, {10, 0}, {10, 4}, {0, 4}}, std::vector<double>(5, 0.0), true),
         0.5, false},
        // The first vertex repeated as the last: a closing segment of no length.
        {"closing repeat", zorvtest::makePolyline({{0, 0}, {10, 0}, {10, 4}, {0, 4}, {0, 0}}, std::vector<double>(5, 0.0), true),
         0.5, false},
        {"an arc", zorvtest::makePolyline({{0, 0}, {10, 0}, {10, 4}, {0, 4}}, {0.0, 0.1, 0.0, 0.0}, true), 0.5, false},
        {"open", zorvtest::makePolyline({{0, 0}, {10, 0}, {10, 4}, {0, 4}}, std::vector<double>(4, 0.0), false), 0.5, false},
        // Five points turning twice about the centre (a star): every turn the same way.
        {"star", zorvtest::makePolyline({{10, 0}, {-8.09, 5.878}, {3.09, -9.511}, {3.09, 9.511}, {-8.09, -5.878}},
                                        std::vector<double>(5, 0.0), true),
         0.5, false},
    };
    for (Case const& c : cases)
        for (CZorvGePoint2d const& side : {CZorvGePoint2d(2, 1), CZorvGePoint2d(-50, -50)}) {
            bool shortcut = false;
            EXPECT_TRUE(sameAsStages(c.pl, side, c.d, true, shortcut)) << c.name;
            EXPECT_EQ(shortcut, c.shortcut) << c.name;
        }
}

} // namespace
