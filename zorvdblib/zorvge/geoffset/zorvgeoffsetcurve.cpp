#include "zorvge/geoffset/zorvgeoffsetcurve.h"

#include <algorithm>
#include <cmath>

namespace {

double cross(double ax, double ay, double bx, double by)
{
    return ax * by - ay * bx;
}

// A key that grows with the angle of (x, y) from the positive x axis: 0 up to 4 for a full turn.
double turnKey(double x, double y)
{
    if (y >= 0.0) {
        if (x >= 0.0)
            return x + y > 0.0 ? y / (x + y) : 0.0;
        return 1.0 - x / (y - x);
    }
    if (x < 0.0)
        return 2.0 + y / (x + y);
    return 3.0 + x / (x - y);
}

// The points where the unbounded line of l meets the circle (cx, cy, r); a line that passes
// within tol of the circle touches it at the foot of the perpendicular.
int lineCircle(ZorvGeOffsetCurve const& l, double cx, double cy, double r, double tol, bool crossingsOnly,
               double (&x)[2], double (&y)[2])
{
    double const dx = l.x1 - l.x0, dy = l.y1 - l.y0;
    double const dd = dx * dx + dy * dy;
    if (!(dd > 0.0))
        return 0;
    double const tf = ((cx - l.x0) * dx + (cy - l.y0) * dy) / dd;
    double const fx = l.x0 + tf * dx, fy = l.y0 + tf * dy;
    double const h = zorvGeLength(fx - cx, fy - cy);
    if (!(h <= r + tol) || (crossingsOnly && !(r - h > tol)))
        return 0;
    if (h >= r) {
        x[0] = fx;
        y[0] = fy;
        return 1;
    }
    double const w = std::sqrt((r - h) * (r + h) / dd);
    x[0] = fx - w * dx;
    y[0] = fy - w * dy;
    x[1] = fx + w * dx;
    y[1] = fy + w * dy;
    return 2;
}

int circleCircle(double c1x, double c1y, double r1, double c2x, double c2y, double r2, double tol, bool crossingsOnly,
                 double (&x)[2], double (&y)[2])
{
    double const ex = c2x - c1x, ey = c2y - c1y;
    double const D2 = ex * ex + ey * ey;
    double const far = r1 + r2 + tol;
    if (D2 > far * far)
        return 0;
    double const D = zorvGeLength(ex, ey);
    if (!(D > 1e-12 * std::max(1.0, r1 + r2)))
        return 0; // concentric: no single points
    if (D > r1 + r2 + tol || D < std::fabs(r1 - r2) - tol)
        return 0;
    if (crossingsOnly && !(std::min(r1 + r2 - D, D - std::fabs(r1 - r2)) > tol))
        return 0;
    double const a = (D * D + r1 * r1 - r2 * r2) / (2.0 * D);
    double const h2 = r1 * r1 - a * a;
    double const ux = ex / D, uy = ey / D;
    double const mx = c1x + a * ux, my = c1y + a * uy;
    if (h2 <= 0.0) {
        x[0] = mx;
        y[0] = my;
        return 1;
    }
    double const h = std::sqrt(h2);
    x[0] = mx - h * uy;
    y[0] = my + h * ux;
    x[1] = mx + h * uy;
    y[1] = my - h * ux;
    return 2;
}

} // namespace

ZorvGeOffsetCurve ZorvGeOffsetCurve::arc(double cx, double cy, double r, double ax, double ay, double bx, double by,
                                         bool ccw)
{
    ZorvGeOffsetCurve c = line(ax, ay, bx, by);
    c.isArc = true;
    c.ccwArc = ccw;
    c.cx = cx;
    c.cy = cy;
    c.r = r;
    c.bulge = zorvGeArcBulge(cx, cy, r, ax, ay, bx, by, ccw);
    return c;
}


double ZorvGeOffsetCurve::keyOf(double px, double py) const
{
    if (!isArc) {
        double const dx = x1 - x0, dy = y1 - y0;
        double const dd = dx * dx + dy * dy;
        return dd > 0.0 ? std::clamp(((px - x0) * dx + (py - y0) * dy) / dd, 0.0, 1.0) : 0.0;
    }
    double const s = ccwArc ? 1.0 : -1.0;
    double const ax = x0 - cx, ay = y0 - cy;
    auto key = [&](double vx, double vy) { return turnKey(ax * vx + ay * vy, s * cross(ax, ay, vx, vy)); };
    double const end = key(x1 - cx, y1 - cy);
    double const k = key(px - cx, py - cy);
    if (k <= end)
        return end > 0.0 ? k / end : 0.0;
    // Outside the sweep: the nearer end.
    return zorvGeLength(px - x0, py - y0) <= zorvGeLength(px - x1, py - y1) ? 0.0 : 1.0;
}

void ZorvGeOffsetCurve::middle(double ax, double ay, double bx, double by, double& x, double& y) const
{
    if (!isArc) {
        x = (ax + bx) / 2.0;
        y = (ay + by) / 2.0;
        return;
    }
    double const s = ccwArc ? 1.0 : -1.0;
    double const vax = ax - cx, vay = ay - cy, vbx = bx - cx, vby = by - cy;
    double const c = s * cross(vax, vay, vbx, vby);
    double mx = vax + vbx, my = vay + vby;
    double const m = zorvGeLength(mx, my);
    if (!(m > 1e-9 * r)) {
        // Half a turn: a quarter turn on from the first point.
        mx = -s * vay;
        my = s * vax;
    } else if (c < 0.0) {
        mx = -mx;
        my = -my;
    }
    double const len = zorvGeLength(mx, my);
    if (!(len > 0.0)) {
        x = ax;
        y = ay;
        return;
    }
    x = cx + r * mx / len;
    y = cy + r * my / len;
}

void ZorvGeOffsetCurve::tangentAt(bool atEnd, double& tx, double& ty) const
{
    if (!isArc) {
        tx = x1 - x0;
        ty = y1 - y0;
        return;
    }
    double const vx = (atEnd ? x1 : x0) - cx, vy = (atEnd ? y1 : y0) - cy;
    tx = ccwArc ? -vy : vy;
    ty = ccwArc ? vx : -vx;
}

void ZorvGeOffsetCurve::pointAt(double u, double& x, double& y) const
{
    if (u <= 0.0) {
        x = x0;
        y = y0;
    } else if (u >= 1.0) {
        x = x1;
        y = y1;
    } else if (isArc) {
        double const a = u * 4.0 * std::atan(bulge);
        double const c = std::cos(a), s = std::sin(a);
        double const vx = x0 - cx, vy = y0 - cy;
        x = cx + vx * c - vy * s;
        y = cy + vx * s + vy * c;
    } else {
        x = x0 + u * (x1 - x0);
        y = y0 + u * (y1 - y0);
    }
}

namespace {

// Where the unbounded lines of two straight segments cross: the fractions t along a and s along
// b, with the segments' lengths; none for parallel lines or a segment of no length.
struct LineCrossing {
    double t = 0.0, s = 0.0, l1 = 0.0, l2 = 0.0;

    bool of(ZorvGeOffsetCurve const& a, ZorvGeOffsetCurve const& b)
    {
        double const d1x = a.x1 - a.x0, d1y = a.y1 - a.y0;
        double const d2x = b.x1 - b.x0, d2y = b.y1 - b.y0;
        l1 = zorvGeLength(d1x, d1y);
        l2 = zorvGeLength(d2x, d2y);
        double const den = cross(d1x, d1y, d2x, d2y);
        if (!(l1 > 0.0) || !(l2 > 0.0) || std::fabs(den) <= 1e-13 * l1 * l2)
            return false;
        t = cross(b.x0 - a.x0, b.y0 - a.y0, d2x, d2y) / den;
        s = cross(b.x0 - a.x0, b.y0 - a.y0, d1x, d1y) / den;
        return true;
    }
};

} // namespace

int zorvGeOffsetMeet(ZorvGeOffsetCurve const& a, ZorvGeOffsetCurve const& b, double tol, double (&x)[2], double (&y)[2],
                     bool crossingsOnly)
{
    if (!a.isArc && !b.isArc) {
        LineCrossing c;
        if (!c.of(a, b))
            return 0;
        x[0] = a.x0 + c.t * (a.x1 - a.x0);
        y[0] = a.y0 + c.t * (a.y1 - a.y0);
        return 1;
    }
    if (!a.isArc || !b.isArc) {
        ZorvGeOffsetCurve const& l = a.isArc ? b : a;
        ZorvGeOffsetCurve const& c = a.isArc ? a : b;
        return lineCircle(l, c.cx, c.cy, c.r, tol, crossingsOnly, x, y);
    }
    return circleCircle(a.cx, a.cy, a.r, b.cx, b.cy, b.r, tol, crossingsOnly, x, y);
}

int zorvGeOffsetIntersect(ZorvGeOffsetCurve const& a, ZorvGeOffsetCurve const& b, double tol, ZorvGeOffsetHit (&out)[2],
                          bool crossingsOnly)
{
    if (!a.isArc && !b.isArc) {
        LineCrossing c;
        if (!c.of(a, b))
            return 0;
        double const t = c.t, s = c.s;
        if (t < -tol / c.l1 || t > 1.0 + tol / c.l1 || s < -tol / c.l2 || s > 1.0 + tol / c.l2)
            return 0;
        double const tc = std::clamp(t, 0.0, 1.0);
        out[0] = {tc, std::clamp(s, 0.0, 1.0), a.x0 + tc * (a.x1 - a.x0), a.y0 + tc * (a.y1 - a.y0)};
        return 1;
    }
    double x[2], y[2];
    int const n = zorvGeOffsetMeet(a, b, tol, x, y, crossingsOnly);
    int count = 0;
    for (int i = 0; i < n; ++i)
        if (a.onWithin(x[i], y[i], tol) && b.onWithin(x[i], y[i], tol))
            out[count++] = {a.keyOf(x[i], y[i]), b.keyOf(x[i], y[i]), x[i], y[i]};
    return count;
}

void zorvGeOffsetIntersect(ZorvGeOffsetCurve const& a, ZorvGeOffsetCurve const& b, double tol,
                           std::vector<ZorvGeOffsetHit>& out, bool crossingsOnly)
{
    ZorvGeOffsetHit hits[2];
    int const n = zorvGeOffsetIntersect(a, b, tol, hits, crossingsOnly);
    out.insert(out.end(), hits, hits + n);
}

double zorvGeOffsetDeviation(ZorvGeOffsetCurve const& e, ZorvGeOffsetCurve const& a)
{
    double const d0 = a.distanceTo(e.x0, e.y0), d1 = a.distanceTo(e.x1, e.y1);
    double const ends = std::max(d0, d1);
    double const room = 1e-12 * std::max(zorvGeOffsetMagnitude(a), zorvGeOffsetMagnitude(e));
    double off = INFINITY;
    if (!e.isArc && !a.isArc) {
        // Every point of e lies between points within ends of the segment a.
        off = ends;
    } else if (!e.isArc && std::fabs(a.bulge) <= 1.0) {
        // Every point of the chord e lies within ends of the chord between the points of a
        // nearest e's ends, which lies within its sagitta of the part of a between them.
        double const half = (zorvGeLength(e.x1 - e.x0, e.y1 - e.y0) + d0 + d1) / 2.0;
        if (half <= a.r)
            off = ends + half * half / (a.r + std::sqrt((a.r - half) * (a.r + half)));
    } else if (e.isArc && a.isArc && e.ccwArc == a.ccwArc && std::fabs(a.bulge) <= 1.0 &&
               std::fabs(e.bulge) <= std::fabs(a.bulge) * (1.0 + 1e-9)) {
        // An arc about nearly a's centre, its ends on a, turning the same way and no farther: every
        // point lies within the difference of the circles of a, once the ends' directions from a's
        // centre lie within its sweep.
        double const centres = zorvGeLength(e.cx - a.cx, e.cy - a.cy);
        if (centres <= 1e-6 * a.r && a.withinSweep(e.x0 - a.cx, e.y0 - a.cy) &&
            a.withinSweep(e.x1 - a.cx, e.y1 - a.cy))
            off = ends + centres + std::fabs(e.r - a.r);
    }
    return std::isfinite(off) && std::isfinite(room) ? off + room : INFINITY;
}

int zorvGeOffsetWinding(ZorvGeOffsetCurve const* curves, int count, double px, double py)
{
    int wn = 0;
    for (int i = 0; i < count; ++i) {
        ZorvGeOffsetCurve const& c = curves[i];
        double const left = cross(c.x1 - c.x0, c.y1 - c.y0, px - c.x0, py - c.y0);
        if (c.y0 <= py) {
            if (c.y1 > py && left > 0.0)
                ++wn;
        } else if (c.y1 <= py && left < 0.0) {
            --wn;
        }
        // The part between the chord and the arc: a counter-clockwise arc runs to the right of
        // its chord and goes round that part counter-clockwise.
        if (c.isArc && zorvGeLength(px - c.cx, py - c.cy) < c.r && (c.ccwArc ? left < 0.0 : left > 0.0))
            wn += c.ccwArc ? 1 : -1;
    }
    return wn;
}
