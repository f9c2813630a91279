#pragma once
// The polyline offset's shortcut for a convex polygon: where both sides' outlines are known to
// survive the clipping whole, the clipping is not run. Not exported.
#include "zorvge/gemath/zorvgepoint2d.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstddef>
#include <span>

// Why an outline that passes these checks survives the clipping whole. Let d be the distance and
// sd_k(p) the signed distance of p from the line of the source's segment k (positive to its
// left). Each outline segment k lies on the line sd_k = s * d (s = +1 for one outline, -1 for the
// other), runs the same way as source segment k, and the source and both outlines are convex
// polygons that turn once, all the same way. For the outline on the source's inner side, a convex
// polygon is the meet of the half-planes of its own segments' lines, so every point of it has
// |sd_k| >= d on the inner side of every source line, and no source segment comes nearer than d.
// Every point of the outline on the outer side lies on some line sd_k = -d (outwards), while the
// whole convex source lies on the inner side of that line: again nothing of the source comes
// nearer than d. And a point of the inner outline and one of the outer differ by 2d across that
// line. Within one convex outline, a vertex lies farthest from a segment's line away from the
// segment, and nearest at the two vertices beside the segment's ends (the distance along a
// convex polygon rises, then falls): those two keep segments that do not join 0.001 apart.
//
// The checks allow for rounding: each of the numbers above is worked out with an error below
// 24 * DBL_EPSILON * S^2 / L (S the largest coordinate or distance, L the shortest segment),
// required to stay below 1e-4; with the tolerance of 1e-4 on the lines every bound holds within
// 2e-4, ten times inside the clipping's margin of 0.002, and the distance is at least 0.001.

namespace zorvgeoffsetconvex {

// How far a vertex may lie off the line it should lie on.
constexpr double kConvexLineTol = 1e-4;
// The bound on the rounding of the checks' numbers.
constexpr double kConvexRoundingTol = 1e-4;
// How far apart an outline's segments that do not join must keep.
constexpr double kConvexClearance = 1e-3;
// The least sine of the turn at a vertex.
constexpr double kConvexLeastTurn = 1e-3;
// The least distance.
constexpr double kConvexLeastDistance = 1e-3;

inline double convexCross(double ax, double ay, double bx, double by)
{
    return ax * by - ay * bx;
}

// +1 when the closed polygon of the first count points (the last joined to the first) is convex
// and turns once counter-clockwise, every turn's sine at least kConvexLeastTurn; -1 for the same
// clockwise; 0 otherwise. The turns are counted where the direction of travel passes the x axis
// (each turn is less than a half turn, so it passes it at most once).
inline int convexTurning(std::span<CZorvGePoint2d const> p, std::size_t count)
{
    auto edge = [&](std::size_t k, double& x, double& y) {
        CZorvGePoint2d const& a = p[k];
        CZorvGePoint2d const& b = p[(k + 1) % count];
        x = b.x - a.x;
        y = b.y - a.y;
    };
    auto lower = [](double x, double y) { return !(y > 0.0 || (y == 0.0 && x > 0.0)); };
    int orientation = 0;
    std::size_t passes = 0;
    double px, py;
    edge(count - 1, px, py);
    for (std::size_t k = 0; k < count; ++k) {
        double x, y;
        edge(k, x, y);
        double const c = convexCross(px, py, x, y);
        double const least = kConvexLeastTurn * std::sqrt((px * px + py * py) * (x * x + y * y));
        int const turn = c >= least ? 1 : (c <= -least ? -1 : 0);
        if (turn == 0 || (orientation != 0 && turn != orientation))
            return 0;
        orientation = turn;
        // Counter-clockwise the direction passes the x axis going up from below, clockwise going
        // down.
        if (lower(px, py) != lower(x, y) && lower(px, py) == (orientation > 0))
            ++passes;
        px = x;
        py = y;
    }
    return passes == 1 ? orientation : 0;
}

// True when segment k of the outline (k = 0 .. n - 1, n the source's vertex count) lies on the
// line of source segment k moved by offset (signed, to the left), within kConvexLineTol at both
// ends, and runs the same way.
inline bool onMovedLines(std::span<CZorvGePoint2d const> source, std::span<CZorvGePoint2d const> outline, double offset)
{
    std::size_t const n = source.size();
    for (std::size_t k = 0; k < n; ++k) {
        CZorvGePoint2d const& v = source[k];
        CZorvGePoint2d const& w = source[(k + 1) % n];
        double const ex = w.x - v.x, ey = w.y - v.y;
        double const len = std::sqrt(ex * ex + ey * ey);
        for (CZorvGePoint2d const& p : {outline[k], outline[k + 1]}) {
            double const sd = convexCross(ex, ey, p.x - v.x, p.y - v.y) / len;
            if (!(std::fabs(sd - offset) <= kConvexLineTol))
                return false;
        }
        if (!((outline[k + 1].x - outline[k].x) * ex + (outline[k + 1].y - outline[k].y) * ey > 0.0))
            return false;
    }
    return true;
}

// True when the outline's segments that do not join keep kConvexClearance apart: the vertices
// before and after each segment (the nearest to its line of those not on it, the outline being
// convex and turning as orientation gives) lie that far from its line, on its inner side.
inline bool keepsClear(std::span<CZorvGePoint2d const> outline, std::size_t n, int orientation)
{
    for (std::size_t k = 0; k < n; ++k) {
        CZorvGePoint2d const& a = outline[k];
        CZorvGePoint2d const& b = outline[k + 1];
        double const fx = b.x - a.x, fy = b.y - a.y;
        double const len = std::sqrt(fx * fx + fy * fy);
        for (std::size_t j : {(k + 2) % n, (k + n - 1) % n}) {
            double const sd = orientation * convexCross(fx, fy, outline[j].x - a.x, outline[j].y - a.y) / len;
            if (!(sd >= kConvexClearance))
                return false;
        }
    }
    return true;
}

} // namespace zorvgeoffsetconvex

// True when the clipping would hand on each of the two outlines whole, as one piece: the source
// is a closed polygon of straight segments, convex, and each outline is a convex polygon of
// straight segments, its first vertex repeated as its last, whose segment k lies on the line of
// the source's segment k moved by the distance, one outline to one side and the other to the
// other side, with room far beyond rounding everywhere:
// - no point of either outline comes nearer to the source than the distance less 0.0002, so
//   neither touches the source nor has a place nearer than the distance less the clipping's
//   margin of 0.002;
// - the outlines lie twice the distance apart, so they do not cross each other;
// - an outline's segments that do not join keep 0.001 apart, and those that join meet only at
//   their shared vertex, so an outline does not cross itself.
// False where any of this is not shown; the clipping then runs as always.
inline bool zorvGeOffsetConvexSurvivesWhole(std::span<CZorvGePoint2d const> source, std::span<double const> sourceBulges,
                                     bool closed, std::span<CZorvGePoint2d const> outline,
                                     std::span<double const> outlineBulges, std::span<CZorvGePoint2d const> other,
                                     std::span<double const> otherBulges, double distance)
{
    using namespace zorvgeoffsetconvex;
    std::size_t const n = source.size();
    if (!closed || n < 3 || sourceBulges.size() != n || outline.size() != n + 1 || other.size() != n + 1 ||
        outlineBulges.size() != n + 1 || otherBulges.size() != n + 1 || !(distance >= kConvexLeastDistance))
        return false;
    auto straight = [](std::span<double const> bulges) {
        return std::all_of(bulges.begin(), bulges.end(), [](double b) { return b == 0.0; });
    };
    if (!straight(sourceBulges) || !straight(outlineBulges) || !straight(otherBulges))
        return false;
    auto closes = [n](std::span<CZorvGePoint2d const> o) { return o[0].x == o[n].x && o[0].y == o[n].y; };
    if (!closes(outline) || !closes(other))
        return false;
    // The scale of the numbers and the shortest segment, for the rounding.
    double scale = distance;
    double shortest = INFINITY;
    auto measure = [&](std::span<CZorvGePoint2d const> p, std::size_t count) {
        for (std::size_t k = 0; k < count; ++k) {
            CZorvGePoint2d const& a = p[k];
            CZorvGePoint2d const& b = p[(k + 1) % p.size()];
            scale = std::max({scale, std::fabs(a.x), std::fabs(a.y)});
            shortest = std::min(shortest, std::sqrt((b.x - a.x) * (b.x - a.x) + (b.y - a.y) * (b.y - a.y)));
        }
    };
    measure(source, n);
    measure(outline, n);
    measure(other, n);
    if (!std::isfinite(scale) || !(shortest > 0.0) ||
        !(24.0 * DBL_EPSILON * scale * scale / shortest <= kConvexRoundingTol))
        return false;
    int const orientation = convexTurning(source, n);
    if (orientation == 0 || convexTurning(outline, n) != orientation || convexTurning(other, n) != orientation)
        return false;
    // The outline's side: its first vertex's, from source segment 0.
    CZorvGePoint2d const& v = source[0];
    CZorvGePoint2d const& w = source[1];
    double const side = convexCross(w.x - v.x, w.y - v.y, outline[0].x - v.x, outline[0].y - v.y) > 0.0 ? 1.0 : -1.0;
    return onMovedLines(source, outline, side * distance) && onMovedLines(source, other, -side * distance) &&
           keepsClear(outline, n, orientation) && keepsClear(other, n, orientation);
}
