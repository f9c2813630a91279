// Ear clipping of flat polygons with holes, of a few corners to a hundred thousand.
#include "ifc/polygontriangulator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

namespace {

using Triangle = CPolygonTriangulator::Triangle;

struct TriangulatorCase {
    std::string name;
    std::vector<std::vector<gp_Pnt2d>> rings; // the outline, then its holes
    // Whether every corner is a corner of the area (none repeated, none on a straight side):
    // then every side is a side of one triangle, and there are n + 2 holes - 2 triangles.
    bool cornersAllKept = true;
};

double TwiceSigned(const gp_Pnt2d& a, const gp_Pnt2d& b, const gp_Pnt2d& c)
{
    return (b.X() - a.X()) * (c.Y() - a.Y()) - (b.Y() - a.Y()) * (c.X() - a.X());
}

double RingAreaOf(const std::vector<gp_Pnt2d>& ring)
{
    double twice = 0.0;
    for (std::size_t i = 0; i < ring.size(); ++i)
        twice += TwiceSigned(gp_Pnt2d(0, 0), ring[i], ring[(i + 1) % ring.size()]);
    return std::fabs(twice) / 2.0;
}

// Points and rings of indices, each ring as given.
void Flatten(const std::vector<std::vector<gp_Pnt2d>>& rings, std::vector<gp_Pnt2d>& points,
             std::vector<std::vector<int>>& indices)
{
    for (const auto& ring : rings) {
        indices.emplace_back();
        for (const gp_Pnt2d& p : ring) {
            indices.back().push_back(static_cast<int>(points.size()));
            points.push_back(p);
        }
    }
}

// The triangles cover the outline less its holes once: all counter-clockwise, their areas adding
// up to it, no side run the same way by two of them; when every corner is kept, each side of a
// ring is a side of a triangle and no triangle has a side that no other triangle or ring has.
void ExpectCoveredOnce(const TriangulatorCase& c)
{
    std::vector<gp_Pnt2d> points;
    std::vector<std::vector<int>> rings;
    Flatten(c.rings, points, rings);
    std::vector<Triangle> triangles;
    ASSERT_TRUE(CPolygonTriangulator::Triangulate(points, rings, triangles));
    double expected = RingAreaOf(c.rings.front());
    for (std::size_t r = 1; r < c.rings.size(); ++r)
        expected -= RingAreaOf(c.rings[r]);
    double sum = 0.0;
    std::map<std::pair<int, int>, int> sides; // runs of each side, a -> b
    for (const Triangle& t : triangles) {
        for (const int corner : t)
            ASSERT_TRUE(corner >= 0 && corner < static_cast<int>(points.size()));
        const double twice = TwiceSigned(points[t[0]], points[t[1]], points[t[2]]);
        EXPECT_GE(twice, 0.0) << "a triangle runs clockwise";
        sum += twice / 2.0;
        for (int k = 0; k < 3; ++k)
            ++sides[{t[k], t[(k + 1) % 3]}];
    }
    EXPECT_NEAR(sum, expected, 1e-9 * RingAreaOf(c.rings.front()));
    for (const auto& [side, runs] : sides)
        EXPECT_EQ(runs, 1) << "side " << side.first << " -> " << side.second << " run twice";
    if (!c.cornersAllKept)
        return;
    EXPECT_EQ(triangles.size(), points.size() + 2 * (rings.size() - 1) - 2);
    // A side inside is run both ways; a side of a ring one way only, and every ring side is
    // run so (the outline counter-clockwise, holes clockwise, whichever way they were given).
    std::size_t boundary = 0;
    for (const auto& [side, runs] : sides)
        if (sides.count({side.second, side.first}) == 0)
            ++boundary;
    std::size_t ringSides = 0;
    for (const auto& ring : rings)
        ringSides += ring.size();
    EXPECT_EQ(boundary, ringSides);
}

std::vector<gp_Pnt2d> Reversed(std::vector<gp_Pnt2d> ring)
{
    std::reverse(ring.begin(), ring.end());
    return ring;
}

// A fluted column's section: a circle of radius 300 with 24 flutes, `n` corners.
std::vector<gp_Pnt2d> Fluted(int n, double scale = 1.0)
{
    std::vector<gp_Pnt2d> ring;
    for (int i = 0; i < n; ++i) {
        const double a = 2.0 * std::numbers::pi * i / n;
        const double r = scale * (300.0 - 12.0 * std::pow(std::max(0.0, std::cos(24.0 * a)), 2));
        ring.emplace_back(r * std::cos(a), r * std::sin(a));
    }
    return ring;
}

// A spiral band: deeply concave, every ear far from the next.
std::vector<gp_Pnt2d> Spiral(int turns, int perTurn)
{
    std::vector<gp_Pnt2d> outer;
    std::vector<gp_Pnt2d> inner;
    const int n = turns * perTurn;
    for (int i = 0; i <= n; ++i) {
        const double a = 2.0 * std::numbers::pi * i / perTurn;
        const double r = 10.0 + 10.0 * a / (2.0 * std::numbers::pi);
        outer.emplace_back((r + 6.0) * std::cos(a), (r + 6.0) * std::sin(a));
        inner.emplace_back(r * std::cos(a), r * std::sin(a));
    }
    std::vector<gp_Pnt2d> ring = outer;
    ring.insert(ring.end(), inner.rbegin(), inner.rend());
    return ring;
}

const std::vector<gp_Pnt2d> kSquare = {{0, 0}, {4, 0}, {4, 4}, {0, 4}};

const std::vector<TriangulatorCase> kTriangulatorCases = {
    {"Triangle", {{{0, 0}, {3, 0}, {0, 2}}}},
    {"Comb", {{{0, 0}, {5, 0}, {5, 3}, {4, 3}, {4, 1}, {3, 1}, {3, 3}, {2, 3}, {2, 1}, {1, 1}, {1, 3}, {0, 3}}}},
    {"CombClockwise",
     {Reversed({{0, 0}, {5, 0}, {5, 3}, {4, 3}, {4, 1}, {3, 1}, {3, 3}, {2, 3}, {2, 1}, {1, 1}, {1, 3}, {0, 3}})}},
    {"Spiral", {Spiral(3, 40)}},
    // Corners on a straight side and repeated ones may be dropped; the area stays.
    {"CollinearCorners", {{{0, 0}, {1, 0}, {2, 0}, {3, 0}, {3, 1}, {2, 1}, {2, 2}, {0, 2}, {0, 1}}}, false},
    {"RepeatedCorners", {{{0, 0}, {2, 0}, {2, 0}, {2, 2}, {1, 1}, {1, 1}, {0, 2}, {0, 0}}}, false},
    {"SquareHole", {kSquare, {{1, 1}, {2, 1}, {2, 2}, {1, 2}}}},
    {"HoleGivenCounterClockwise", {Reversed(kSquare), Reversed({{1, 1}, {2, 1}, {2, 2}, {1, 2}})}},
    {"TwoHolesInAnLShape",
     {{{0, 0}, {6, 0}, {6, 2}, {2, 2}, {2, 6}, {0, 6}}, {{1, 1}, {1, 1.5}, {1.5, 1.5}, {1.5, 1}}, {{3, 0.5}, {3, 1.5}, {5, 1.5}, {5, 0.5}}}},
    // A hole whose leftmost corner lies level with an outline corner.
    {"HoleLevelWithACorner", {{{0, 0}, {4, 0}, {4, 4}, {2, 2}, {0, 4}}, {{2, 0.5}, {2, 1.5}, {3, 1.5}, {3, 0.5}}}},
    {"FlutedThousand", {Fluted(1000)}},
    {"FlutedWithFlutedHole", {Fluted(3000), Reversed(Fluted(1000, 0.5))}},
};

class PolygonTriangulator : public ::testing::TestWithParam<TriangulatorCase> {};

TEST_P(PolygonTriangulator, TrianglesCoverThePolygonOnce)
{
    ExpectCoveredOnce(GetParam());
}

INSTANTIATE_TEST_SUITE_P(Cases, PolygonTriangulator, ::testing::ValuesIn(kTriangulatorCases),
                         [](const auto& info) { return info.param.name; });

TEST(PolygonTriangulatorSizes, AHundredThousandCornersAreCut)
{
    ExpectCoveredOnce({"", {Fluted(100000)}});
}

TEST(PolygonTriangulatorSizes, NothingIsTooSmallToEnd)
{
    // Fewer than three corners, or all at one place or on one line: no triangle, and done.
    const std::vector<std::vector<gp_Pnt2d>> degenerate = {
        {}, {{1, 1}}, {{0, 0}, {1, 1}}, {{0, 0}, {0, 0}, {0, 0}}, {{0, 0}, {1, 1}, {2, 2}, {3, 3}}};
    for (const auto& ring : degenerate) {
        std::vector<gp_Pnt2d> points;
        std::vector<std::vector<int>> rings;
        Flatten({ring}, points, rings);
        std::vector<Triangle> triangles;
        EXPECT_TRUE(CPolygonTriangulator::Triangulate(points, rings, triangles));
        double area = 0.0;
        for (const Triangle& t : triangles)
            area += std::fabs(TwiceSigned(points[t[0]], points[t[1]], points[t[2]]));
        EXPECT_EQ(area, 0.0) << ring.size() << " corners";
    }
}

TEST(PolygonTriangulatorSizes, OutlinesThatCrossThemselvesEndWithoutCoveringThemOnce)
{
    // A bow tie, and a star of 20,000 corners each joined to the one nearly opposite (every
    // side crossing thousands): the work ends, and the triangles (if any) do not add up to
    // the outline's area, which is how callers tell.
    const int n = 20000;
    std::vector<gp_Pnt2d> star;
    for (int i = 0; i < n; ++i) {
        const double a = 2.0 * std::numbers::pi * static_cast<double>((static_cast<long>(i) * (n / 2 - 1)) % n) / n;
        star.emplace_back(300.0 * std::cos(a), 300.0 * std::sin(a));
    }
    for (const auto& ring : {std::vector<gp_Pnt2d>{{0, 0}, {2, 2}, {2, 0}, {0, 2}}, star}) {
        std::vector<gp_Pnt2d> points;
        std::vector<std::vector<int>> rings;
        Flatten({ring}, points, rings);
        std::vector<Triangle> triangles;
        const bool done = CPolygonTriangulator::Triangulate(points, rings, triangles);
        double sum = 0.0;
        for (const Triangle& t : triangles)
            sum += TwiceSigned(points[t[0]], points[t[1]], points[t[2]]) / 2.0;
        double signedArea = 0.0;
        for (std::size_t i = 0; i < ring.size(); ++i)
            signedArea += TwiceSigned(gp_Pnt2d(0, 0), ring[i], ring[(i + 1) % ring.size()]) / 2.0;
        EXPECT_FALSE(done && std::fabs(sum - std::fabs(signedArea)) <= 1e-9 * std::fabs(sum))
            << ring.size() << " corners";
    }
}

} // namespace
