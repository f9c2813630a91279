#pragma once
// Generated inputs of the polyline offset, weighted to where its tolerances and shortcuts decide:
// convex polygons (the shortcut that skips the clipping) near and far from the origin, segments
// about the clipping's margin of 0.002, arcs of tiny bulges and of bulges about the kernel's
// 0.001, half turns and more, near-duplicate vertices about 0.05, long polylines (256 segments
// and more, where the search for the side passes far segments over), the offset benchmark's
// shapes, and any of them scaled from 1e-3 to 1e4 and moved out to 1e7, with distances from the
// tolerances' scale to past the collapse of the inner outline. Each input is made from one seed
// (zorvOffsetGenerated), so that a failing seed is the whole case; the fuzz target draws the same
// choices from its bytes.
#include "offsetcases.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <numbers>
#include <random>
#include <string>
#include <vector>

// The choices of one input: from a seeded generator, or from bytes (0 once they run out).
class ZorvOffsetDraw {
public:
    explicit ZorvOffsetDraw(std::uint64_t seed) : m_rng(seed) {}
    ZorvOffsetDraw(std::uint8_t const* data, std::size_t size) : m_data(data), m_size(size) {}

    // A number in [0, 1).
    double unit()
    {
        if (!m_data)
            return std::uniform_real_distribution<double>(0.0, 1.0)(m_rng);
        std::uint32_t v = 0;
        for (int i = 0; i < 4; ++i)
            v = (v << 8) | (m_at < m_size ? m_data[m_at++] : 0u);
        return v / 4294967296.0;
    }
    // An integer in [lo, hi].
    int between(int lo, int hi) { return std::min(hi, lo + static_cast<int>(unit() * (hi - lo + 1))); }
    bool chance(double p) { return unit() < p; }
    // 10 to a power drawn evenly from [lo, hi).
    double decades(double lo, double hi) { return std::pow(10.0, lo + unit() * (hi - lo)); }
    double sign() { return chance(0.5) ? 1.0 : -1.0; }

private:
    std::mt19937_64 m_rng;
    std::uint8_t const* m_data = nullptr;
    std::size_t m_size = 0, m_at = 0;
};

// One generated offset: the polyline's vertices, bulges and closed flag, the side point, the
// distance and whether both sides are asked for; kind names the generator's branch.
struct ZorvOffsetInput {
    std::string kind;
    std::vector<CZorvGePoint2d> pts;
    std::vector<double> bulges;
    bool closed = false;
    CZorvGePoint2d side;
    double dist = 1.0;
    bool both = false;

    CZorvGePolyline2d polyline() const { return zorvBenchPolyline(pts, bulges, closed); }
    // The extent of the vertices' box (its larger side).
    double extent() const
    {
        double x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
        for (CZorvGePoint2d const& p : pts) {
            x0 = std::min(x0, p.x);
            y0 = std::min(y0, p.y);
            x1 = std::max(x1, p.x);
            y1 = std::max(y1, p.y);
        }
        return pts.empty() ? 0.0 : std::max(x1 - x0, y1 - y0);
    }
    // The input moved by (dx, dy) and scaled by s about the origin, the distance with it.
    ZorvOffsetInput transformed(double s, double dx, double dy) const
    {
        ZorvOffsetInput out = *this;
        for (CZorvGePoint2d& p : out.pts)
            p = CZorvGePoint2d(p.x * s + dx, p.y * s + dy);
        out.side = CZorvGePoint2d(side.x * s + dx, side.y * s + dy);
        out.dist = dist * s;
        return out;
    }
};

namespace zorvoffsetgen {

// A convex polygon: regular, or drawn on an ellipse, turned, either way round.
inline void convex(ZorvOffsetDraw& g, ZorvOffsetInput& in)
{
    int const n = g.chance(0.3) ? g.between(3, 8) : g.between(9, 96);
    bool const regular = g.chance(0.5);
    double const r = 1.0, ry = g.chance(0.2) ? g.decades(-2, -0.3) : 0.5 + 0.5 * g.unit();
    double const turn = g.unit() * 2.0 * std::numbers::pi;
    std::vector<double> angles;
    for (int k = 0; k < n; ++k)
        angles.push_back(regular ? 2.0 * std::numbers::pi * k / n : g.unit() * 2.0 * std::numbers::pi);
    std::sort(angles.begin(), angles.end());
    for (double a : angles) {
        double const x = r * std::cos(a), y = ry * std::sin(a);
        in.pts.emplace_back(x * std::cos(turn) - y * std::sin(turn), x * std::sin(turn) + y * std::cos(turn));
    }
    if (g.chance(0.5))
        std::reverse(in.pts.begin(), in.pts.end());
    in.bulges.assign(in.pts.size(), 0.0);
    // Now and then a slight arc, which the shortcut refuses.
    if (g.chance(0.1))
        in.bulges[static_cast<std::size_t>(g.between(0, n - 1))] = g.sign() * g.decades(-4, -1);
    in.closed = true;
}

// Scattered points: lines and arcs of every bulge.
inline void scattered(ZorvOffsetDraw& g, ZorvOffsetInput& in, double bulgeShare, int most)
{
    int const n = g.between(2, most);
    for (int i = 0; i < n; ++i) {
        in.pts.emplace_back(g.unit(), g.unit());
        in.bulges.push_back(g.chance(bulgeShare) ? g.sign() * (g.unit() * (g.chance(0.1) ? 3.0 : 1.0)) : 0.0);
    }
    in.closed = g.chance(0.5);
}

// A bulge of the sizes where the kernel and the offset decide: tiny (down to 1e-12), about the
// kernel's 0.001 between line and arc, about a half turn, and more.
inline double edgeBulge(ZorvOffsetDraw& g)
{
    switch (g.between(0, 4)) {
    case 0:
        return g.sign() * g.decades(-12, -3);
    case 1:
        return g.sign() * 0.001 * (1.0 + (g.unit() - 0.5) * g.decades(-12, -2));
    case 2:
        return g.sign() * (1.0 + (g.unit() - 0.5) * g.decades(-9, -1));
    case 3:
        return g.sign() * (1.0 + g.unit() * 5.0);
    default:
        return g.sign() * g.unit();
    }
}

// A walk with steps about a length (short steps about the near-duplicate tolerance, or the
// margin, against the distance), turning at random.
inline void walk(ZorvOffsetDraw& g, ZorvOffsetInput& in, int n, double step, double turn, double bulgeShare)
{
    double heading = g.unit() * 2.0 * std::numbers::pi, x = 0.0, y = 0.0;
    for (int i = 0; i < n; ++i) {
        in.pts.emplace_back(x, y);
        in.bulges.push_back(g.chance(bulgeShare) ? edgeBulge(g) : 0.0);
        heading += (g.unit() - 0.5) * turn;
        double const len = step * (0.2 + 1.6 * g.unit());
        x += len * std::cos(heading);
        y += len * std::sin(heading);
    }
    in.closed = g.chance(0.4);
}

// A wavy loop of many segments (a long polyline for the side's search).
inline void wavy(ZorvOffsetDraw& g, ZorvOffsetInput& in, int n)
{
    double const wave = g.unit() * 0.3;
    int const lobes = g.between(2, 12);
    double const b1 = (g.unit() - 0.5) * 0.3, b2 = g.chance(0.5) ? b1 : (g.unit() - 0.5) * 0.3;
    for (int i = 0; i < n; ++i) {
        double const t = 2.0 * std::numbers::pi * i / n;
        double const r = 1.0 + wave * std::sin(lobes * t);
        in.pts.emplace_back(r * std::cos(t), r * std::sin(t));
        in.bulges.push_back(i % 2 == 0 ? b1 : b2);
    }
    in.closed = g.chance(0.7);
}

} // namespace zorvoffsetgen

// The input of one draw. The shape is made about the unit square, then scaled (its size from
// 1e-3 to 1e4, most often about the drawing units' 1 to 100), moved (most often near the origin,
// now and then out to 1e7), and given a distance: relative to the size (from a ten-thousandth to
// past half of it) or at the tolerances' scale (0.001 to 0.02).
inline ZorvOffsetInput zorvOffsetDrawInput(ZorvOffsetDraw& g)
{
    using namespace zorvoffsetgen;
    ZorvOffsetInput in;
    int const branch = g.between(0, 99);
    // The size the shape is drawn at (1 unless the branch sets its own scale).
    double size = g.chance(0.15) ? g.decades(-3, 0) : (g.chance(0.1) ? g.decades(2, 4) : g.decades(0, 2));
    if (branch < 25) {
        in.kind = "convex";
        convex(g, in);
    } else if (branch < 40) {
        // Segments about the margin: steps of 0.0005 to 0.01 against distances about them.
        in.kind = "margin";
        walk(g, in, g.between(3, 24), g.decades(-3.3, -2), g.chance(0.5) ? 1.0 : 3.0, 0.3);
        size = 1.0;
    } else if (branch < 55) {
        in.kind = "bulges";
        scattered(g, in, 1.0, 10);
        for (double& b : in.bulges)
            if (g.chance(0.7))
                b = edgeBulge(g);
    } else if (branch < 67) {
        // Near-duplicate vertices: steps about 0.05 at the drawing's scale.
        in.kind = "duplicates";
        walk(g, in, g.between(3, 30), g.decades(-2.5, -0.5), 2.0, 0.3);
        size = 1.0;
    } else if (branch < 70) {
        in.kind = "long";
        if (g.chance(0.5))
            wavy(g, in, g.between(256, 320));
        else
            walk(g, in, g.between(256, 300), 0.05, 1.5, 0.3);
    } else if (branch < 85) {
        in.kind = "scattered";
        scattered(g, in, 0.5, 14);
    } else {
        // The shapes of the offset benchmark's generator (scattered points, stars, spirals,
        // walks, wavy loops), drawn about 40 across: taken to the unit.
        in.kind = "bench";
        std::mt19937 rng(static_cast<std::uint32_t>(g.unit() * 4294967296.0));
        int const kind = g.between(0, 4);
        CZorvGePolyline2d const pl = zorvBenchGenerate(rng, kind);
        for (unsigned int i = 0; i < pl.numVerts() && i < 200; ++i) {
            CZorvGePoint2d p;
            pl.getPointAt(i, p);
            in.pts.emplace_back(p.x / 40.0, p.y / 40.0);
            in.bulges.push_back(pl.getBulgeAt(i));
        }
        in.closed = pl.isClosed();
    }
    double const far = g.chance(0.2) ? g.decades(3, 7) : 0.0;
    double const dx = far * g.sign() * g.unit(), dy = far * g.sign() * g.unit();
    for (CZorvGePoint2d& p : in.pts)
        p = CZorvGePoint2d(p.x * size + dx, p.y * size + dy);
    double const across = std::max(in.extent(), 1e-9);
    if (in.kind == "margin" || in.kind == "duplicates" || g.chance(0.25))
        in.dist = g.decades(-3, -1.7);
    else
        in.dist = across * g.decades(-4, -0.2);
    // The side: inside, near or far, drawn about the shape.
    CZorvGePoint2d const& anchor = in.pts[static_cast<std::size_t>(g.between(0, static_cast<int>(in.pts.size()) - 1))];
    double const reach = g.chance(0.2) ? across * 5.0 : across * 0.6;
    in.side = CZorvGePoint2d(anchor.x + (g.unit() - 0.5) * reach, anchor.y + (g.unit() - 0.5) * reach);
    if (in.kind == "convex" && g.chance(0.5))
        in.side = CZorvGePoint2d(dx, dy);
    in.both = g.chance(0.4);
    return in;
}

// The input made from one seed.
inline ZorvOffsetInput zorvOffsetGenerated(std::uint64_t seed)
{
    ZorvOffsetDraw g(seed * 0x9E3779B97F4A7C15ull + 1);
    return zorvOffsetDrawInput(g);
}
