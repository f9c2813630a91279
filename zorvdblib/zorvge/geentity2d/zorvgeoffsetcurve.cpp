/*
 * Builds straight and circular pieces from end points and a bulge, measures them, finds where two
 * of them meet and lays out the curves at a given distance around one. Intersection runs in two
 * steps when an arc is involved: the unbounded line or circle of each piece is met first, then
 * onWithin drops the points outside either piece and turns the rest into fractions. For arcs that
 * bound check rests on angleWithin, which box and distanceTo use as well. An arc stores its end
 * points beside its centre, radius, start angle and sweep, so code that changes one of these must
 * keep the others in step.
 */
#include "zorvge/geentity2d/zorvgeoffsetcurve.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;

double cross(double ax, double ay, double bx, double by)
{
    return ax * by - ay * bx;
}

// The angle brought into [0, 2*pi).
double wrap(double a)
{
    a = std::fmod(a, kTwoPi);
    // fmod keeps the sign of its argument, so -pi/2 arrives here unchanged and becomes 3*pi/2.
    if (a < 0.0)
        a += kTwoPi;
    return a;
}

// The points where the full circles (or the line and the circle) meet, before any bound check.
void lineCircle(ZorvGeOffsetCurve const& l, double cx, double cy, double r, double tol, std::vector<double>& ts)
{
    double const dx = l.x1 - l.x0, dy = l.y1 - l.y0;
    double const dd = dx * dx + dy * dy;
    if (!(dd > 0.0))
        return;
    // Fraction along the line of the foot of the perpendicular from the centre. For a line from
    // (0, 0) to (10, 0) and a circle of radius 5 around (5, 3), tf is 0.5, h is 3 and w is 4 / 10,
    // giving 0.1 and 0.9.
    double const tf = ((cx - l.x0) * dx + (cy - l.y0) * dy) / dd;
    double const fx = l.x0 + tf * dx - cx, fy = l.y0 + tf * dy - cy;
    double const h = std::hypot(fx, fy);
    if (h > r + tol)
        return;
    // Touching, or missing by no more than tol: the foot stands in for the contact, and the root
    // below never sees a negative value.
    if (h >= r) {
        ts.push_back(tf);
        return;
    }
    double const w = std::sqrt(r * r - h * h) / std::sqrt(dd);
    ts.push_back(tf - w);
    ts.push_back(tf + w);
}

void circleCircle(double c1x, double c1y, double r1, double c2x, double c2y, double r2, double tol,
                  std::vector<std::pair<double, double>>& pts)
{
    double const ex = c2x - c1x, ey = c2y - c1y;
    double const D = std::hypot(ex, ey);
    if (!(D > 1e-12 * std::max(1.0, r1 + r2)))
        return; // concentric: no single points
    // Too far apart to touch, or one circle wholly inside the other, each by more than tol.
    if (D > r1 + r2 + tol || D < std::fabs(r1 - r2) - tol)
        return;
    // Distance from the first centre, along the line of centres, to the chord both circles share.
    // With both radii 5 and D = 6, a is 3 and h2 is 16, so the points lie 4 to either side of that
    // line.
    double const a = (D * D + r1 * r1 - r2 * r2) / (2.0 * D);
    double h2 = r1 * r1 - a * a;
    double const ux = ex / D, uy = ey / D;
    double const mx = c1x + a * ux, my = c1y + a * uy;
    // Circles that only touch, or miss within tol, give one point on the line of centres.
    if (h2 <= 0.0) {
        pts.emplace_back(mx, my);
        return;
    }
    double const h = std::sqrt(h2);
    pts.emplace_back(mx - h * uy, my + h * ux);
    pts.emplace_back(mx + h * uy, my - h * ux);
}

// u of a point on the segment's line or circle with the bound check of tol (a length).
bool onWithin(ZorvGeOffsetCurve const& c, double px, double py, double tol, double& u)
{
    if (c.isArc) {
        // A length along the arc becomes an angle when divided by the radius, which is the unit
        // angleWithin expects.
        double const tolA = c.r > 0.0 ? tol / c.r : 0.0;
        return c.angleWithin(std::atan2(py - c.cy, px - c.cx), tolA, u);
    }
    double const dx = c.x1 - c.x0, dy = c.y1 - c.y0;
    double const len = std::hypot(dx, dy);
    if (!(len > 0.0))
        return false;
    u = ((px - c.x0) * dx + (py - c.y0) * dy) / (len * len);
    double const tu = tol / len;
    if (u < -tu || u > 1.0 + tu)
        return false;
    // A point accepted just beyond an end is reported as that end, so callers get u in 0..1.
    u = std::clamp(u, 0.0, 1.0);
    return true;
}

} // namespace

ZorvGeOffsetCurve ZorvGeOffsetCurve::line(double ax, double ay, double bx, double by)
{
    ZorvGeOffsetCurve c;
    c.x0 = ax;
    c.y0 = ay;
    c.x1 = bx;
    c.y1 = by;
    return c;
}

ZorvGeOffsetCurve ZorvGeOffsetCurve::circle(double x, double y, double r)
{
    ZorvGeOffsetCurve c;
    c.isArc = true;
    c.cx = x;
    c.cy = y;
    c.r = r;
    c.a0 = 0.0;
    c.sweep = kTwoPi;
    c.x0 = c.x1 = x + r;
    c.y0 = c.y1 = y;
    return c;
}

ZorvGeOffsetCurve ZorvGeOffsetCurve::segment(CZorvGePoint2d const& p0, CZorvGePoint2d const& p1, double bulge)
{
    ZorvGeOffsetCurve c = line(p0.x, p0.y, p1.x, p1.y);
    double const dx = p1.x - p0.x, dy = p1.y - p0.y;
    double const chord = std::hypot(dx, dy);
    if (bulge == 0.0 || !std::isfinite(bulge) || !(chord > 1e-12))
        return c;
    // The bulge is the tangent of a quarter of the sweep. A bulge of 0.5 from (0, 0) to (2, 0)
    // gives a half sweep with sine 0.8, so r is 1.25, off is 0.75 and the centre is (1, 0.75).
    double const theta = 4.0 * std::atan(bulge);
    double const s = std::sin(theta / 2.0);
    double const r = chord / (2.0 * std::fabs(s));
    // A sweep this flat is a straight segment to double precision.
    if (!std::isfinite(r) || std::fabs(theta) < 1e-12 || r > 1e12 * chord)
        return c;
    // Signed distance from the chord's middle to the centre, along the left normal. The tangent
    // changes sign with the bulge and again past half a turn, which puts the centre on the correct
    // side in each case.
    double const off = (chord / 2.0) / std::tan(theta / 2.0);
    double const nx = -dy / chord, ny = dx / chord;
    c.isArc = true;
    c.cx = (p0.x + p1.x) / 2.0 + nx * off;
    c.cy = (p0.y + p1.y) / 2.0 + ny * off;
    c.r = r;
    c.a0 = std::atan2(p0.y - c.cy, p0.x - c.cx);
    c.sweep = theta;
    return c;
}

void ZorvGeOffsetCurve::pointAt(double u, double& x, double& y) const
{
    // At or beyond an end the stored coordinates are returned as they are, so neighbouring pieces
    // that share an end point still match exactly, without rounding from cos and sin.
    if (u <= 0.0) {
        x = x0;
        y = y0;
    } else if (u >= 1.0) {
        x = x1;
        y = y1;
    } else if (isArc) {
        double const a = a0 + u * sweep;
        x = cx + r * std::cos(a);
        y = cy + r * std::sin(a);
    } else {
        x = x0 + u * (x1 - x0);
        y = y0 + u * (y1 - y0);
    }
}

double ZorvGeOffsetCurve::length() const
{
    return isArc ? r * std::fabs(sweep) : std::hypot(x1 - x0, y1 - y0);
}

ZorvGeBox ZorvGeOffsetCurve::box() const
{
    ZorvGeBox b{std::min(x0, x1), std::min(y0, y1), std::max(x0, x1), std::max(y0, y1)};
    if (isArc) {
        // An arc can reach past its end points only at the angles 0, pi/2, pi and 3*pi/2, so just
        // those inside the sweep widen the box.
        for (int k = 0; k < 4; ++k) {
            double u;
            if (angleWithin(k * std::numbers::pi / 2.0, 0.0, u)) {
                double const x = cx + r * std::cos(k * std::numbers::pi / 2.0);
                double const y = cy + r * std::sin(k * std::numbers::pi / 2.0);
                b.minX = std::min(b.minX, x);
                b.maxX = std::max(b.maxX, x);
                b.minY = std::min(b.minY, y);
                b.maxY = std::max(b.maxY, y);
            }
        }
    }
    return b;
}

bool ZorvGeOffsetCurve::angleWithin(double angle, double tol, double& u) const
{
    double const span = std::fabs(sweep);
    if (span >= kTwoPi) {
        u = wrap(angle - a0) / kTwoPi;
        return true;
    }
    // Angle travelled from the start in the arc's own direction, so clockwise and
    // counter-clockwise arcs share the test below.
    double delta = sweep > 0.0 ? wrap(angle - a0) : wrap(a0 - angle);
    // An angle just before the start wraps to nearly a full turn; taking the turn off lets tol
    // accept it. With a0 = 0, sweep = 1 and tol = 0.01, the angle -0.001 becomes delta -0.001 and
    // u = 0.
    if (delta > span + tol && delta > kTwoPi - tol)
        delta -= kTwoPi;
    if (delta < -tol || delta > span + tol)
        return false;
    u = span > 0.0 ? std::clamp(delta / span, 0.0, 1.0) : 0.0;
    return true;
}

double ZorvGeOffsetCurve::paramOf(double px, double py) const
{
    double u = 0.0;
    if (isArc) {
        double const span = std::fabs(sweep);
        double delta = sweep > 0.0 ? wrap(std::atan2(py - cy, px - cx) - a0) : wrap(a0 - std::atan2(py - cy, px - cx));
        // Outside the sweep the point goes to the nearer end: the limit is the middle of the
        // unswept gap. For a half circle it is 1.5*pi; beyond that delta turns negative and clamps
        // to 0, before it the result clamps to 1.
        if (delta > span && delta > (kTwoPi + span) / 2.0)
            delta -= kTwoPi;
        u = span > 0.0 ? delta / span : 0.0;
    } else {
        double const dx = x1 - x0, dy = y1 - y0;
        double const dd = dx * dx + dy * dy;
        u = dd > 0.0 ? ((px - x0) * dx + (py - y0) * dy) / dd : 0.0;
    }
    return std::clamp(u, 0.0, 1.0);
}

double ZorvGeOffsetCurve::distanceTo(double px, double py) const
{
    if (isArc) {
        double u;
        if (angleWithin(std::atan2(py - cy, px - cx), 0.0, u))
            return std::fabs(std::hypot(px - cx, py - cy) - r);
        // Outside the sweep the nearest point of the arc is one of its ends.
        return std::min(std::hypot(px - x0, py - y0), std::hypot(px - x1, py - y1));
    }
    double const dx = x1 - x0, dy = y1 - y0;
    double const dd = dx * dx + dy * dy;
    double t = dd > 0.0 ? ((px - x0) * dx + (py - y0) * dy) / dd : 0.0;
    t = std::clamp(t, 0.0, 1.0);
    return std::hypot(px - (x0 + t * dx), py - (y0 + t * dy));
}

double ZorvGeOffsetCurve::bulgeBetween(double u0, double u1) const
{
    if (!isArc)
        return 0.0;
    // A quarter of the part's own sweep; the first half of a half circle gives tan(pi/8), about
    // 0.414. Passing u0 greater than u1 flips the sign, as for travel in reverse.
    return std::tan((u1 - u0) * sweep / 4.0);
}

void zorvGeOffsetIntersect(ZorvGeOffsetCurve const& a, ZorvGeOffsetCurve const& b, double tol,
                           std::vector<std::pair<double, double>>& out)
{
    std::vector<std::pair<double, double>> pts;
    if (!a.isArc && !b.isArc) {
        double const d1x = a.x1 - a.x0, d1y = a.y1 - a.y0;
        double const d2x = b.x1 - b.x0, d2y = b.y1 - b.y0;
        double const l1 = std::hypot(d1x, d1y), l2 = std::hypot(d2x, d2y);
        double const den = cross(d1x, d1y, d2x, d2y);
        // den is l1 * l2 times the sine of the angle between the lines, so the limit judges
        // parallelism regardless of their lengths.
        if (!(l1 > 0.0) || !(l2 > 0.0) || std::fabs(den) <= 1e-13 * l1 * l2)
            return;
        // Both fractions share den. For a from (0, 0) to (4, 0) and b from (1, -1) to (1, 1), den
        // is 8, t is 2 / 8 and s is 4 / 8.
        double const t = cross(b.x0 - a.x0, b.y0 - a.y0, d2x, d2y) / den;
        double const s = cross(b.x0 - a.x0, b.y0 - a.y0, d1x, d1y) / den;
        if (t < -tol / l1 || t > 1.0 + tol / l1 || s < -tol / l2 || s > 1.0 + tol / l2)
            return;
        out.emplace_back(std::clamp(t, 0.0, 1.0), std::clamp(s, 0.0, 1.0));
        return;
    }
    if (!a.isArc || !b.isArc) {
        ZorvGeOffsetCurve const& l = a.isArc ? b : a;
        ZorvGeOffsetCurve const& c = a.isArc ? a : b;
        std::vector<double> ts;
        lineCircle(l, c.cx, c.cy, c.r, tol, ts);
        for (double t : ts)
            pts.emplace_back(l.x0 + t * (l.x1 - l.x0), l.y0 + t * (l.y1 - l.y0));
    } else {
        circleCircle(a.cx, a.cy, a.r, b.cx, b.cy, b.r, tol, pts);
    }
    for (auto const& [x, y] : pts) {
        double ua, ub;
        // Testing a before b keeps the pair in argument order, even where the line and the arc
        // were swapped above.
        if (onWithin(a, x, y, tol, ua) && onWithin(b, x, y, tol, ub))
            out.emplace_back(ua, ub);
    }
}

void zorvGeOffsetBoundary(ZorvGeOffsetCurve const& s, double dist, std::vector<ZorvGeOffsetCurve>& out)
{
    // Results are appended, the two end circles first; a segment of no length adds nothing else.
    out.push_back(ZorvGeOffsetCurve::circle(s.x0, s.y0, dist));
    out.push_back(ZorvGeOffsetCurve::circle(s.x1, s.y1, dist));
    if (s.isArc) {
        for (double rr : {s.r + dist, s.r - dist}) {
            if (!(rr > 0.0))
                continue;
            // The copy keeps centre, start angle and sweep; only the radius and the end points
            // that depend on it are renewed.
            ZorvGeOffsetCurve c = s;
            c.r = rr;
            c.x0 = c.cx + rr * std::cos(c.a0);
            c.y0 = c.cy + rr * std::sin(c.a0);
            c.x1 = c.cx + rr * std::cos(c.a0 + c.sweep);
            c.y1 = c.cy + rr * std::sin(c.a0 + c.sweep);
            out.push_back(c);
        }
        return;
    }
    double const dx = s.x1 - s.x0, dy = s.y1 - s.y0;
    double const len = std::hypot(dx, dy);
    if (!(len > 0.0))
        return;
    // The left normal scaled to dist. From (0, 0) to (10, 0) with dist 2, the parallels run at y =
    // 2 and then y = -2, both in the segment's direction.
    double const nx = -dy / len * dist, ny = dx / len * dist;
    out.push_back(ZorvGeOffsetCurve::line(s.x0 + nx, s.y0 + ny, s.x1 + nx, s.y1 + ny));
    out.push_back(ZorvGeOffsetCurve::line(s.x0 - nx, s.y0 - ny, s.x1 - nx, s.y1 - ny));
}
