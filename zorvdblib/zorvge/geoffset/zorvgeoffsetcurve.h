#pragma once
// ZorvGeOffsetCurve: one straight or circular segment in plain doubles, the working unit of the
// polyline offset. Not exported.
//
// A segment runs from p0 to p1 in its direction of travel. An arc keeps its centre, radius and
// bulge (tan of a quarter of the sweep, positive counter-clockwise) and no angles: whether a
// point lies within its sweep, which of two points comes first and the bulge of a part are all
// worked out with cross and dot products. A bulge too small or too large, or a chord too short
// to give a sound circle, makes the segment straight.
#include "zorvge/gemath/zorvgepoint2d.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

// The length of (x, y): a square root where the squares keep their digits, hypot beyond.
// (Always inline: the searches' inner loops ask it, and where a file's callers grow the compiler
// otherwise stops inlining it there.)
[[gnu::always_inline]] inline double zorvGeLength(double x, double y)
{
    double const s = x * x + y * y;
    if ((s > 1e-290 || s == 0.0) && s < 1e290)
        return std::sqrt(s);
    return std::hypot(x, y);
}

// a.distanceTo(b) and a.angleTo(b) of the kernel's points, inline and with the same numbers (the
// angle of b - a as the kernel's vector takes it: its atan2 moved into [0, 2 pi), where a tiny
// negative angle that rounds up to 2 pi, and a negative zero, are 0). The offset asks them for
// nearly every vertex and arc.
inline double zorvGeOffsetGap(CZorvGePoint2d const& a, CZorvGePoint2d const& b)
{
    double const dx = a.x - b.x, dy = a.y - b.y;
    return std::sqrt(dx * dx + dy * dy);
}

inline double zorvGeOffsetAngleTo(CZorvGePoint2d const& a, CZorvGePoint2d const& b)
{
    constexpr double twoPi = 2.0 * std::numbers::pi;
    double angle = std::atan2(b.y - a.y, b.x - a.x);
    if (angle < 0.0)
        angle += twoPi;
    if (angle >= twoPi || angle == 0.0)
        angle = 0.0;
    return angle;
}

struct ZorvGeBox {
    double minX, minY, maxX, maxY;
    ZorvGeBox inflated(double by) const { return {minX - by, minY - by, maxX + by, maxY + by}; }
    bool overlaps(ZorvGeBox const& o) const
    {
        return minX <= o.maxX && o.minX <= maxX && minY <= o.maxY && o.minY <= maxY;
    }
};

struct ZorvGeOffsetCurve {
    bool isArc = false;
    bool ccwArc = false;
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    double cx = 0, cy = 0, r = 0, bulge = 0;

    static ZorvGeOffsetCurve segment(CZorvGePoint2d const& p0, CZorvGePoint2d const& p1, double bulge);
    // The same where the difference p1 - p0 and its length (zorvGeLength) are known.
    static ZorvGeOffsetCurve segment(CZorvGePoint2d const& p0, CZorvGePoint2d const& p1, double bulge, double dx,
                                     double dy, double chord);
    static ZorvGeOffsetCurve line(double ax, double ay, double bx, double by);
    // The arc of the circle (cx, cy, r) from (ax, ay) to (bx, by), counter-clockwise or clockwise;
    // both points are taken to lie on the circle.
    static ZorvGeOffsetCurve arc(double cx, double cy, double r, double ax, double ay, double bx, double by, bool ccw);

    bool ccw() const { return ccwArc; }
    // The arc about the same centre with radius r over the same sweep (an arc only).
    ZorvGeOffsetCurve concentric(double r) const;
    double length() const;
    ZorvGeBox box() const;
    // Distance from (px, py) to the segment.
    double distanceTo(double px, double py) const;
    // True when the direction (vx, vy) from the centre lies within the arc's sweep.
    bool withinSweep(double vx, double vy) const;
    // True when the point, which lies on the segment's line or circle, lies on the segment or
    // within tol (a length) of one of its ends.
    bool onWithin(double px, double py, double tol) const;
    // A key that grows along the segment, 0 at p0 and 1 at p1 (for a line: the fraction of the
    // length), for a point on its line or circle; a point just outside an end gets that end's key.
    double keyOf(double px, double py) const;
    // The point halfway along the part between two points of the segment, the first one first.
    void middle(double ax, double ay, double bx, double by, double& x, double& y) const;
    // The bulge of the part between two points of the segment (0 for a line).
    double bulgeBetween(double ax, double ay, double bx, double by) const;
    // Tangent of travel at the start or at the end (not normalised; zero for a point).
    void tangentAt(bool atEnd, double& tx, double& ty) const;
    // The point at the fraction u of the sweep (of the length for a line).
    void pointAt(double u, double& x, double& y) const;
};

// The bulge of the arc about (cx, cy) of radius r from a to b, counter-clockwise or clockwise
// (inline below).
inline double zorvGeArcBulge(double cx, double cy, double r, double ax, double ay, double bx, double by, bool ccw);

// One meeting point of two segments: the keys on both and the point.
struct ZorvGeOffsetHit {
    double ua, ub, x, y;
};

// Where two segments meet, each point within tol (a length) of both. Collinear or concentric
// overlaps give no points; with crossingsOnly, neither do a line and a circle or two circles that
// only touch (one reaching into the other by no more than tol). The hits are appended; nothing is
// allocated when out has room.
void zorvGeOffsetIntersect(ZorvGeOffsetCurve const& a, ZorvGeOffsetCurve const& b, double tol,
                           std::vector<ZorvGeOffsetHit>& out, bool crossingsOnly = false);
// The same into a list of two, with the count of hits.
int zorvGeOffsetIntersect(ZorvGeOffsetCurve const& a, ZorvGeOffsetCurve const& b, double tol, ZorvGeOffsetHit (&out)[2],
                          bool crossingsOnly = false);

// Where the unbounded line or circle of a meets that of b (up to two points, none for parallel
// lines or concentric circles); a line within tol of a circle, or circles within tol of touching,
// touch at one point.
int zorvGeOffsetMeet(ZorvGeOffsetCurve const& a, ZorvGeOffsetCurve const& b, double tol, double (&x)[2], double (&y)[2],
                     bool crossingsOnly = false);

// How far at most any point of segment e lies from segment a (with room for the rounding of the
// numbers); infinite where that is not known: it is measured only where e follows a (a line
// along a line, a line along an arc of at most half a turn, an arc along an arc of at most half a
// turn turning the same way, about nearly the same centre).
double zorvGeOffsetDeviation(ZorvGeOffsetCurve const& e, ZorvGeOffsetCurve const& a);
// The largest number of the segment: its ends' coordinates and, for an arc, its circle's reach
// (inline: asked of every segment of an outline).
inline double zorvGeOffsetMagnitude(ZorvGeOffsetCurve const& c)
{
    double m = std::max({std::fabs(c.x0), std::fabs(c.y0), std::fabs(c.x1), std::fabs(c.y1)});
    if (c.isArc)
        m = std::max({m, std::fabs(c.cx) + c.r, std::fabs(c.cy) + c.r});
    return m;
}

// Winding number of the closed chain of segments (each one's end the next one's start) about
// the point; a point on the chain counts as it happens to fall.
int zorvGeOffsetWinding(ZorvGeOffsetCurve const* curves, int count, double px, double py);

// The queries the offset asks most often, inline (the outline's joins ask them several times
// for every vertex).

// Always inline, as distanceTo below: where a file's callers grow the compiler otherwise stops
// inlining it in the searches' inner loops.
[[gnu::always_inline]] inline bool ZorvGeOffsetCurve::withinSweep(double vx, double vy) const
{
    double const ax = x0 - cx, ay = y0 - cy, bx = x1 - cx, by = y1 - cy;
    double const s = ccwArc ? 1.0 : -1.0;
    if (std::fabs(bulge) <= 1.0)
        return s * (ax * vy - ay * vx) >= 0.0 && s * (vx * by - vy * bx) >= 0.0;
    // More than a half turn: within unless strictly in the short way back from the end to the start.
    return !(s * (bx * vy - by * vx) > 0.0 && s * (vx * ay - vy * ax) > 0.0);
}

// Always inline: the searches call it in their innermost loops, and where a file's callers grow
// the compiler otherwise stops inlining it in some of them.
[[gnu::always_inline]] inline double ZorvGeOffsetCurve::distanceTo(double px, double py) const
{
    if (isArc) {
        double const vx = px - cx, vy = py - cy;
        if (withinSweep(vx, vy))
            return std::fabs(zorvGeLength(vx, vy) - r);
        return std::min(zorvGeLength(px - x0, py - y0), zorvGeLength(px - x1, py - y1));
    }
    double const dx = x1 - x0, dy = y1 - y0;
    double const dd = dx * dx + dy * dy;
    double t = dd > 0.0 ? ((px - x0) * dx + (py - y0) * dy) / dd : 0.0;
    t = std::clamp(t, 0.0, 1.0);
    return zorvGeLength(px - (x0 + t * dx), py - (y0 + t * dy));
}

[[gnu::always_inline]] inline bool ZorvGeOffsetCurve::onWithin(double px, double py, double tol) const
{
    if (isArc) {
        if (withinSweep(px - cx, py - cy))
            return true;
        return zorvGeLength(px - x0, py - y0) <= tol || zorvGeLength(px - x1, py - y1) <= tol;
    }
    double const dx = x1 - x0, dy = y1 - y0;
    double const len = zorvGeLength(dx, dy);
    if (!(len > 0.0))
        return zorvGeLength(px - x0, py - y0) <= tol;
    double const u = ((px - x0) * dx + (py - y0) * dy) / (len * len);
    double const tu = tol / len;
    return u >= -tu && u <= 1.0 + tu;
}

inline double zorvGeArcBulge(double cx, double cy, double r, double ax, double ay, double bx, double by, bool ccw)
{
    double const h = zorvGeLength(bx - ax, by - ay) / 2.0;
    if (!(h > 0.0))
        return 0.0;
    // The part is the shorter way round when the centre lies on the other side of the chord than
    // the arc: a counter-clockwise arc runs to the right of its chord.
    double const side = (bx - ax) * (cy - ay) - (by - ay) * (cx - ax);
    bool const minor = ccw ? side > 0.0 : side < 0.0;
    // tan(sweep / 4) is the sagitta over the half chord; the sagitta of the shorter part is
    // h^2 / (r + sqrt(r^2 - h^2)), which keeps its digits for short parts.
    double const q = r + std::sqrt(std::max(0.0, (r - h) * (r + h)));
    double const mag = minor ? h / q : q / h;
    return ccw ? mag : -mag;
}

inline double ZorvGeOffsetCurve::bulgeBetween(double ax, double ay, double bx, double by) const
{
    return isArc ? zorvGeArcBulge(cx, cy, r, ax, ay, bx, by, ccwArc) : 0.0;
}

// Made for every segment of every outline and table, inline.
inline ZorvGeOffsetCurve ZorvGeOffsetCurve::line(double ax, double ay, double bx, double by)
{
    ZorvGeOffsetCurve c;
    c.x0 = ax;
    c.y0 = ay;
    c.x1 = bx;
    c.y1 = by;
    return c;
}

inline ZorvGeOffsetCurve ZorvGeOffsetCurve::segment(CZorvGePoint2d const& p0, CZorvGePoint2d const& p1, double bulge)
{
    double const dx = p1.x - p0.x, dy = p1.y - p0.y;
    return segment(p0, p1, bulge, dx, dy, zorvGeLength(dx, dy));
}

inline ZorvGeOffsetCurve ZorvGeOffsetCurve::segment(CZorvGePoint2d const& p0, CZorvGePoint2d const& p1, double bulge,
                                                    double dx, double dy, double chord)
{
    ZorvGeOffsetCurve c = line(p0.x, p0.y, p1.x, p1.y);
    if (bulge == 0.0 || !std::isfinite(bulge) || !(chord > 1e-12))
        return c;
    double const b = bulge;
    double const r = chord * (1.0 + b * b) / (4.0 * std::fabs(b));
    // A sweep this flat is a straight segment to double precision.
    if (!std::isfinite(r) || !(r <= 1e12 * chord))
        return c;
    // The centre lies off the chord's middle along its left normal by chord (1 - b^2) / (4 b).
    double const off = (1.0 - b) * (1.0 + b) / (4.0 * b);
    c.isArc = true;
    c.ccwArc = b > 0.0;
    c.cx = (p0.x + p1.x) / 2.0 - dy * off;
    c.cy = (p0.y + p1.y) / 2.0 + dx * off;
    c.r = r;
    c.bulge = b;
    return c;
}

// Made for every arc of every outline, inline.
inline ZorvGeOffsetCurve ZorvGeOffsetCurve::concentric(double radius) const
{
    double const k = radius / r;
    ZorvGeOffsetCurve out = *this;
    out.r = radius;
    out.x0 = cx + (x0 - cx) * k;
    out.y0 = cy + (y0 - cy) * k;
    out.x1 = cx + (x1 - cx) * k;
    out.y1 = cy + (y1 - cy) * k;
    return out;
}

inline double ZorvGeOffsetCurve::length() const
{
    return isArc ? r * 4.0 * std::fabs(std::atan(bulge)) : zorvGeLength(x1 - x0, y1 - y0);
}

inline ZorvGeBox ZorvGeOffsetCurve::box() const
{
    ZorvGeBox b{std::min(x0, x1), std::min(y0, y1), std::max(x0, x1), std::max(y0, y1)};
    if (!isArc)
        return b;
    // The arc reaches out to its circle in each axis direction within its sweep. With a and e
    // the radii to its ends, a direction v lies within the sweep as withinSweep() tells; for the
    // axis directions the cross products are single coordinates.
    double const s = ccwArc ? 1.0 : -1.0;
    double const ax = x0 - cx, ay = y0 - cy, ex = x1 - cx, ey = y1 - cy;
    bool const half = std::fabs(bulge) <= 1.0;
    // cross(a, v) and cross(v, e) for v = (1,0), (-1,0), (0,1), (0,-1).
    double const ca[4] = {-ay, ay, ax, -ax};
    double const ce[4] = {ey, -ey, -ex, ex};
    bool within[4];
    for (int k = 0; k < 4; ++k) {
        double const p = s * ca[k], q = s * ce[k];
        within[k] = half ? (p >= 0.0 && q >= 0.0) : !(s * -ce[k] > 0.0 && s * -ca[k] > 0.0);
    }
    if (within[0])
        b.maxX = std::max(b.maxX, cx + r);
    if (within[1])
        b.minX = std::min(b.minX, cx - r);
    if (within[2])
        b.maxY = std::max(b.maxY, cy + r);
    if (within[3])
        b.minY = std::min(b.minY, cy - r);
    return b;
}
