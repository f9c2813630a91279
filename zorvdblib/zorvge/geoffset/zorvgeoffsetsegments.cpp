#include "zorvge/geoffset/zorvgeoffsetsegments.h"

#include "zorvge/geoffset/zorvgeoffsetplain.h"
#include "zorvge/geentity2d/zorvgecircarc2drules.h"
#include "zorvge/geentity2d/zorvgepolyline2drules.h"
#include "zorvge/gemath/zorvge.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <numbers>
#include <typeinfo>

namespace {

// The angle past its ends within which an arc counts a point as lying on it, and a little more.
constexpr double kArcEndSlack = 0.0011;

// Room for the rounding of the points the kernel works out, beyond its own tolerances.
double roundingRoom(double magnitude)
{
    return 2.0 * FLT_EPSILON + 1e-12 * magnitude;
}

ZorvGeBox pointsBox(CZorvGePoint2d const& a, CZorvGePoint2d const& b)
{
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

void widen(ZorvGeBox& box, double x, double y)
{
    box.minX = std::min(box.minX, x);
    box.minY = std::min(box.minY, y);
    box.maxX = std::max(box.maxX, x);
    box.maxY = std::max(box.maxY, y);
}

// The kernel arc's own on-test and parameter of a point (CZorvGeCircArc2d::isOn and
// paramAtPoint), step for step and number for number, but with the angle of the point from the
// centre worked out once: paramAtPoint asks isOn, and both take the same angle (an atan2); the
// parameter at that angle is the kernel's own paramAtAngle.
bool arcHoldsAtAngle(CZorvGeCircArc2d const& arc, double a)
{
    using ZorvGe::kTwoPi;
    double const s = arc.startAng() < 0.0 ? arc.startAng() + kTwoPi : arc.startAng();
    double const e = arc.endAng() < 0.0 ? arc.endAng() + kTwoPi : arc.endAng();
    if (e > s)
        return s - 0.001 <= a && a <= e + 0.001;
    return a >= s - 0.001 || a <= e + 0.001;
}

// arc.isOn(p, tol) (the same steps), with the angle of p from the centre that it takes; NaN
// where the distance alone decides.
bool arcHoldsPoint(CZorvGeCircArc2d const& arc, CZorvGePoint2d const& p, double tol, double& angle)
{
    angle = NAN;
    if (zorvGeOffsetPlain()) {
        angle = arc.center().angleTo(p);
        return arc.isOn(p, tol) != 0;
    }
    CZorvGePoint2d const centre = arc.center();
    if (std::fabs(zorvGeOffsetGap(centre, p) - arc.radius()) > tol)
        return false;
    angle = zorvGeOffsetAngleTo(centre, p);
    return arcHoldsAtAngle(arc, angle);
}

// arc.isOn(p, tol) != 0 (arcHoldsPoint, the angle left out).
bool arcHolds(CZorvGeCircArc2d const& arc, CZorvGePoint2d const& p, double tol)
{
    double angle;
    return arcHoldsPoint(arc, p, tol, angle);
}

// CZorvGeCircArc2d::pointAtAngle.
CZorvGePoint2d arcPointAtAngle(CZorvGeCircArc2d const& arc, double a)
{
    CZorvGePoint2d const centre = arc.center();
    double const r = arc.radius();
    return CZorvGePoint2d(centre.x + r * std::cos(a), centre.y + r * std::sin(a));
}

// Whether the angle a decides the arc's on-test (arc.isOn(q, tol) != 0) of q = arcPointAtAngle(arc,
// a), the point of the circle at the angle a, as q's own angle would. The on-test takes q's own
// angle, which differs from a only by the rounding of q: each coordinate of q less the centre lies
// within 6e-16 (r + |cx| + |cy|) of r cos a, r sin a (cos and sin within an ulp; the product, the
// sum and the difference each within half an ulp of numbers no larger than r + |cx| + |cy|), so its
// direction lies within 9e-16 (r + |cx| + |cy|) / r of a (while that is far below 1), and atan2
// with the turn added for a negative angle adds at most 1e-15. Where a lies farther than m, about
// ten times that, from each bound the on-test compares the angle with (the ends' angles widened by
// 0.001, worked out as it works them out) and from 0 and a whole turn (where the angle wraps
// round), q's angle lies on the same side of each bound as a, and a decides; elsewhere (and where m
// is not small, or a not a number) it does not.
bool angleDecides(CZorvGeCircArc2d const& arc, double a)
{
    using ZorvGe::kTwoPi;
    CZorvGePoint2d const centre = arc.center();
    double const r = arc.radius();
    double const m = 1e-14 + 1e-14 * (r + std::fabs(centre.x) + std::fabs(centre.y)) / r;
    double const s = arc.startAng() < 0.0 ? arc.startAng() + kTwoPi : arc.startAng();
    double const e = arc.endAng() < 0.0 ? arc.endAng() + kTwoPi : arc.endAng();
    return r > 0.0 && m < 1e-6 && a > m && a < kTwoPi - m && std::fabs(a - (s - 0.001)) > m &&
           std::fabs(a - (e + 0.001)) > m;
}

// arc.isOn(q, tol) != 0 for q = arcPointAtAngle(arc, a): the distance tested as the on-test tests
// it, then the angle a where it decides (decides: angleDecides(arc, a)), else q's own angle.
bool arcHoldsPointAt(CZorvGeCircArc2d const& arc, CZorvGePoint2d const& q, double a, double tol, bool decides)
{
    CZorvGePoint2d const centre = arc.center();
    if (std::fabs(zorvGeOffsetGap(centre, q) - arc.radius()) > tol)
        return false;
    return arcHoldsAtAngle(arc, decides ? a : zorvGeOffsetAngleTo(centre, q));
}

// CZorvGeCircArc2d::closestPointTo(p, tol): the point of the circle at p's angle where the arc
// holds it, else the nearer end (the start where both are as near), the ends at the arc's own
// angles. Where p's angle decides the on-test of that point and puts it outside the arc, the
// point is not held whatever its distance from the centre, and is not worked out.
CZorvGePoint2d arcClosestPoint(CZorvGeCircArc2d const& arc, CZorvGePoint2d const& p, double tol)
{
    if (zorvGeOffsetPlain())
        return arc.closestPointTo(p, tol);
    double const a = zorvGeOffsetAngleTo(arc.center(), p);
    bool const decides = angleDecides(arc, a);
    if (!decides || arcHoldsAtAngle(arc, a)) {
        CZorvGePoint2d const q = arcPointAtAngle(arc, a);
        if (arcHoldsPointAt(arc, q, a, tol, decides))
            return q;
    }
    CZorvGePoint2d const s = arcPointAtAngle(arc, arc.startAng());
    CZorvGePoint2d const e = arcPointAtAngle(arc, arc.endAng());
    if (zorvGeOffsetGap(e, p) < zorvGeOffsetGap(s, p))
        return e;
    return s;
}

// CZorvGeCircArc2d::length(): a whole turn where the angles lie within 0.001 of each other, else
// the radius times the sweep from the normalised start to the normalised end (the start lowered
// by a turn where the end lies below it). Inline, the same steps on the same numbers.
inline double arcLength(CZorvGeCircArc2d const& arc)
{
    using ZorvGe::kTwoPi;
    if (zorvGeOffsetPlain())
        return const_cast<CZorvGeCircArc2d&>(arc).length();
    if (std::fabs(arc.endAng() - arc.startAng()) < 0.001)
        return kTwoPi * arc.radius();
    double s = arc.startAng() < 0.0 ? arc.startAng() + kTwoPi : arc.startAng();
    double const e = arc.endAng() < 0.0 ? arc.endAng() + kTwoPi : arc.endAng();
    if (e < s)
        s -= kTwoPi;
    return arc.radius() * (e - s);
}

// CZorvGeCircArc2d::paramAtAngle(a), for an arc of the length len (arcLength(arc)): the distance
// along from the start (radius times zorvGeArcTurnFromStart, as paramAtDist(0, dist, true,
// FLT_EPSILON) takes it) over the length, past 1 turned back by one on a whole circle (its angles
// a turn apart within FLT_EPSILON), else 1. Inline, the same steps on the same numbers.
inline double arcParamAtAngle(CZorvGeCircArc2d const& arc, double a, double len)
{
    using ZorvGe::kTwoPi;
    double const dist = arc.radius() * zorvGeArcTurnFromStart(arc.startAng(), a);
    bool const full = std::fabs((arc.endAng() - arc.startAng()) - kTwoPi) < static_cast<double>(FLT_EPSILON);
    double const t = 0.0 + dist / len;
    if (t > 1.0)
        return full ? t - 1.0 : 1.0;
    return t;
}

double arcParamAtPoint(CZorvGeCircArc2d& arc, CZorvGePoint2d const& p, double tol)
{
    if (zorvGeOffsetPlain())
        return arc.paramAtPoint(p, tol);
    CZorvGePoint2d const centre = arc.center();
    if (std::fabs(zorvGeOffsetGap(centre, p) - arc.radius()) > tol)
        return -1.0;
    double const a = zorvGeOffsetAngleTo(centre, p);
    if (!arcHoldsAtAngle(arc, a))
        return -1.0;
    return arcParamAtAngle(arc, a, arcLength(arc));
}

// A chord's perpendicular bisector as ZorvGeConstruction::perpendicularBisector makes it (its
// line's two points), in plain numbers.
struct OffsetBisector {
    double sx, sy, ex, ey;
    OffsetBisector(CZorvGePoint2d const& a, CZorvGePoint2d const& b)
    {
        sx = (a.x + b.x) / 2.0;
        sy = (a.y + b.y) / 2.0;
        double const px = -(b.y - a.y), py = b.x - a.x;
        double const len = std::sqrt(px * px + py * py);
        double vx = px, vy = py;
        if (!(len <= 0.0)) {
            vx = px / len;
            vy = py / len;
        }
        ex = sx + vx;
        ey = sy + vy;
    }
};

// The arc turned the way of the bulge (counter-clockwise from p1 for a positive one): the kernel
// turns the arc of a bulge by the turn of its three points, the ends and the arc's middle, worked
// out from their coordinates, which a flat arc far out loses in rounding. The arc from
// (-47888.207015942811,715.69999861774818) to (-47888.207133015683,715.69836149410912) with the
// bulge 0.00100000000000036 (radius 0.41, its three points 8e-7 off a line) ran the long way
// round, from 3.0722 to 3.0682, nearly a whole circle, and the clipping found another outline's
// arc crossing it 0.0063 from its ends. Where the kernel turned it the way of the bulge, its angles
// are the same numbers.
void offsetArcTurned(CZorvGeCircArc2d& arc, CZorvGePoint2d const& p1, CZorvGePoint2d const& p2, double bulge)
{
    CZorvGePoint2d const centre = arc.center();
    double const a1 = zorvGeOffsetAngleTo(centre, p1), a2 = zorvGeOffsetAngleTo(centre, p2);
    arc.setAngles(bulge > 0.0 ? a1 : a2, bulge > 0.0 ? a2 : a1);
}

// The kernel's arc of the bulge (arc.set(p1, p2, bulge, true)), turned the way of the bulge.
// Where the kernel finds no centre (its three points lie on a line to the last bit, the arc's
// middle lost in the rounding of coordinates far larger than the arc), it keeps the centre the
// arc had: the centre and radius are then those of the bulge. (A half circle of radius 3.5 from
// (3.5, -1.4e99) to (-3.5, -1.4e99) became a circle of radius 1.4e99 about the origin, which
// held points 2.9e99 away.)
void offsetArcOfKernel(CZorvGeCircArc2d& arc, CZorvGePoint2d const& p1, CZorvGePoint2d const& p2, double bulge)
{
    if (!arc.set(p1, p2, bulge, true)) {
        ZorvGeOffsetCurve const c = ZorvGeOffsetCurve::segment(p1, p2, bulge);
        if (c.isArc) {
            arc.setCenter(CZorvGePoint2d(c.cx, c.cy));
            arc.setRadius(c.r);
        }
    }
    offsetArcTurned(arc, p1, p2, bulge);
}

// arc.set(p1, p2, bulge, true), the arc through the middle point of the bulge, turned the way of
// the bulge (offsetArcTurned): the kernel's steps with the same numbers, without its line
// objects. Where the kernel's meeting of the two bisectors could take them for lying along each
// other (then it keeps the centre the arc had), or could find no meeting, the kernel makes the
// arc. Its test for lying along each other asks whether both points of one bisector lie within
// 1e-6 of the other; both bisectors are about 1 long, so that cannot be where the sine between
// their directions (the cross product of the two, each of length 1 within 1e-9 while the numbers
// stay below 1e6) is above 1e-5: two points 1 apart within 1e-6 of a line make a sine of at most
// 2e-6 with it, with rounding of the numbers below 1e6 far below that.
void offsetArcFromBulge(CZorvGeCircArc2d& arc, CZorvGePoint2d const& p1, CZorvGePoint2d const& p2, double bulge)
{
    if (zorvGeOffsetPlain()) {
        offsetArcOfKernel(arc, p1, p2, bulge);
        return;
    }
    CZorvGePoint2d const q((p1.x + p2.x) / 2.0, (p1.y + p2.y) / 2.0);
    double const cx = p2.x - p1.x, cy = p2.y - p1.y;
    double const chord = std::sqrt(cx * cx + cy * cy);
    double dx = cx / chord, dy = cy / chord;
    if (bulge < 0.0) {
        dx = -dx;
        dy = -dy;
    }
    double const qx = p1.x - q.x, qy = p1.y - q.y;
    double const k = std::sqrt(qx * qx + qy * qy) * bulge;
    double nx = -dy * k, ny = dx * k;
    if (bulge > 0.0) {
        nx = -nx;
        ny = -ny;
    }
    CZorvGePoint2d const m(q.x + nx, q.y + ny);
    // setThreePoints(p1, m, p2): the bisectors of p1 m and m p2 met unbounded.
    OffsetBisector const one(p1, m), two(m, p2);
    double const ax = one.sx - two.sx, ay = one.sy - two.sy;
    double const bx = two.ex - two.sx, by = two.ey - two.sy;
    double const ex = one.ex - one.sx, ey = one.ey - one.sy;
    double const magnitude = std::max({std::fabs(p1.x), std::fabs(p1.y), std::fabs(p2.x), std::fabs(p2.y),
                                       std::fabs(m.x), std::fabs(m.y)});
    if (!(magnitude < 1e6) || !(std::fabs(ex * by - ey * bx) > 1e-5) || (std::fabs(bx) < DBL_EPSILON && std::fabs(by) < DBL_EPSILON) ||
        (std::fabs(ex) < DBL_EPSILON && std::fabs(ey) < DBL_EPSILON)) {
        offsetArcOfKernel(arc, p1, p2, bulge);
        return;
    }
    double const dab = ax * bx + ay * by;
    double const dbe = bx * ex + by * ey;
    double const dae = ax * ex + ay * ey;
    double const dbb = bx * bx + by * by;
    double const dee = ex * ex + ey * ey;
    double const den = dee * dbb - dbe * dbe;
    if (std::fabs(den) <= DBL_EPSILON) {
        offsetArcOfKernel(arc, p1, p2, bulge);
        return;
    }
    double const mu = (dab * dbe - dae * dbb) / den;
    CZorvGePoint2d const centre(one.sx + mu * ex, one.sy + mu * ey);
    arc.set(centre, zorvGeOffsetGap(centre, p1));
    offsetArcTurned(arc, p1, p2, bulge);
}

// CZorvGeCircArc2d::isOn of a whole circle made by set(centre, radius) on an arc as first made
// (start angle 0, end angle 2 pi): the angle of any point that is a number lies in [0, 2 pi),
// within the angles, so only the distance, and whether the angle is a number (it is not where a
// coordinate of the point less the centre is not), decide; the angle is not worked out.
bool wholeCircleHolds(CZorvGeCircArc2d const& circle, CZorvGePoint2d const& p, double tol)
{
    CZorvGePoint2d const centre = circle.center();
    if (std::fabs(zorvGeOffsetGap(centre, p) - circle.radius()) > tol)
        return false;
    return !std::isnan(p.x - centre.x) && !std::isnan(p.y - centre.y);
}

// arc.intersectWith(circle, count, p1, p2, kOnBoth, tol), the circle a whole one as
// wholeCircleHolds takes it: the kernel's steps with the same numbers, the circle's on-tests
// without their angles. Any other circle or mode is handed to the kernel. True when every point
// given passed the arc's own on-test (arc.isOn(p, tol)): not where the circles touch from
// outside, where the kernel gives an end of the circle near an end of the arc, untested.
// angle1 and angle2, when given, get the angles of the points given from the arc's centre as its
// on-test took them (NaN where the kernel gave them).
bool arcMeetsCircle(CZorvGeCircArc2d const& arc, CZorvGeCircArc2d const& circle, int& count, CZorvGePoint2d& p1,
                    CZorvGePoint2d& p2, CZorvGeEntity2d::Intersect mode, double tol, double* angle1 = nullptr,
                    double* angle2 = nullptr)
{
    if (angle1)
        *angle1 = *angle2 = NAN;
    if (mode != CZorvGeEntity2d::kOnBoth || circle.startAng() != 0.0 || circle.endAng() != ZorvGe::kTwoPi ||
        zorvGeOffsetPlain()) {
        arc.intersectWith(circle, count, p1, p2, mode, tol);
        return false;
    }
    count = 0;
    CZorvGePoint2d const c1 = arc.center();
    CZorvGePoint2d const c2 = circle.center();
    double const r1 = arc.radius();
    double const r2 = circle.radius();
    double const dx = c2.x - c1.x;
    double const dy = c2.y - c1.y;
    double const d = zorvGeOffsetGap(c1, c2);
    if (r1 + r2 + tol < d)
        return true;
    if (std::fabs(r1 - r2 - tol) > d)
        return true;
    if (d == 0.0)
        return true;
    if (std::fabs(d - r1 - r2) < tol) {
        // Touching from outside: the kernel compares the ends, as it does.
        arc.intersectWith(circle, count, p1, p2, mode, tol);
        return false;
    }
    double const a = (r1 * r1 - r2 * r2 + d * d) / (2.0 * d);
    CZorvGePoint2d const M(c1.x + dx * a / d, c1.y + dy * a / d);
    double const h = std::sqrt(std::fabs(r1 * r1 - a * a));
    CZorvGeVector2d const o(-dy * h / d, dx * h / d);
    p1 = M + o;
    p2 = M - o;
    double a1 = NAN, a2 = NAN;
    bool const keep1 = arcHoldsPoint(arc, p1, tol, a1) && wholeCircleHolds(circle, p1, tol);
    bool const keep2 = arcHoldsPoint(arc, p2, tol, a2) && wholeCircleHolds(circle, p2, tol);
    if (keep1 && keep2) {
        count = 2;
    } else if (keep1) {
        count = 1;
    } else if (keep2) {
        p1 = p2;
        a1 = a2;
        count = 1;
    }
    if (angle1) {
        *angle1 = a1;
        *angle2 = a2;
    }
    return true;
}

} // namespace

void zorvGeOffsetArcOfBulge(CZorvGeCircArc2d& arc, CZorvGePoint2d const& p1, CZorvGePoint2d const& p2, double bulge)
{
    offsetArcFromBulge(arc, p1, p2, bulge);
}

CZorvGePoint2d zorvGeOffsetArcClosestPoint(CZorvGeCircArc2d const& arc, CZorvGePoint2d const& p, double tol)
{
    return arcClosestPoint(arc, p, tol);
}

// circle.isInside(p, tol) of a whole circle made by set(centre, radius) (angles 0 and 2 pi), with
// tol not below 0: the angle of p, where it is a number, lies in [0, 2 pi), within the angles
// widened by tol, so the distance alone decides. Where the angle is not a number, neither is the
// distance (a coordinate of p less the centre is not), and the kernel's test fails as this one
// does. Any other circle or tolerance is handed to the kernel.
bool zorvGeOffsetInsideWholeCircle(CZorvGeCircArc2d const& circle, CZorvGePoint2d const& p, double tol)
{
    if (circle.startAng() != 0.0 || circle.endAng() != ZorvGe::kTwoPi || !(tol >= 0.0) || zorvGeOffsetPlain())
        return circle.isInside(p, tol);
    return zorvGeOffsetGap(p, circle.center()) - tol <= circle.radius();
}

namespace {

// The kernel arc's parameter of p, a point it holds, without taking a point within 0.001 of
// angle of the arc's start to the start: the arc counts such a point as at its start, which on an
// arc of a large radius lies far from it (0.54 at radius 536), and keys every crossing there as
// one. The arc of radius 536 that ends the legs near the middle of the star of case 9 of
// tests/fixtures/offset/crossing-corner-legs.csv (offset by 2.408 towards (29.1,-7.0)) is crossed
// by three legs within that reach of its end; the three crossings took one key, only the first
// was cut, and the offset's pieces ran uncut through the others, crossing each other at
// (-0.0904,0.0742). A point before the start stays at the start. u is the kernel's parameter of p
// (arcParamAtPoint).
double offsetArcParamFrom(CZorvGeCircArc2d& arc, CZorvGePoint2d const& p, double tol, double u)
{
    if (u != 0.0 || !(arc.startPoint().distanceTo(p) > tol))
        return u;
    constexpr double kTwoPi = 2.0 * std::numbers::pi;
    double s = arc.startAng() < 0.0 ? arc.startAng() + kTwoPi : arc.startAng();
    double delta = zorvGeOffsetAngleTo(arc.center(), p) - s;
    if (delta < 0.0)
        delta += kTwoPi;
    if (delta > std::numbers::pi)
        return u;
    double const t = arc.radius() * delta / arcLength(arc);
    return t > 1.0 ? 1.0 : t;
}

double offsetArcParam(CZorvGeCircArc2d& arc, CZorvGePoint2d const& p, double tol)
{
    return offsetArcParamFrom(arc, p, tol, arcParamAtPoint(arc, p, tol));
}

// zorvGeOffsetLocalOn of an arc segment for p, which its arc holds, at the angle the arc's
// on-test took: the arc's parameter of p is its parameter at that angle.
double localAtAngle(ZorvGeOffsetSegment const& seg, CZorvGePoint2d const& p, double tol, double angle)
{
    if (zorvGeOffsetPlain())
        return zorvGeOffsetLocalOn(seg, p, tol);
    CZorvGeCircArc2d& arc = seg.arc();
    double const len = arcLength(arc);
    double u = offsetArcParamFrom(arc, p, tol, arcParamAtAngle(arc, angle, len));
    if (seg.bulge < 0.0)
        u = 1.0 - u;
    return len * u;
}

// Distance along segment k from its start vertex to p, as the polyline's keyed intersections
// measure it.
double distAlong(ZorvGeOffsetSegment const& seg, CZorvGePoint2d const& p, double tol)
{
    if (seg.type == CZorvGePolyline2d::kLineSeg)
        return seg.line().distAtPoint(p, tol);
    CZorvGeCircArc2d& arc = seg.arc();
    if (seg.bulge > 0.0)
        return offsetArcParam(arc, p, tol) * arcLength(arc);
    double const len = arcLength(arc);
    return len - offsetArcParam(arc, p, tol) * len;
}

// False when the segment (with the slack past an arc's ends) lies wholly inside or wholly
// outside the circle by more than 0.0011 and room for rounding, so that the kernel finds no point
// where they meet: every point it gives lies within the tolerance of both, or (where the circles
// touch from outside) is an end within 0.001 of the other's.
bool mayMeetCircle(ZorvGeOffsetSegment const& seg, double cx, double cy, double r)
{
    if (zorvGeOffsetPlain())
        return true;
    ZorvGeOffsetCurve const& s = seg.slack;
    ZorvGeBox const& b = seg.box;
    double const m = std::max({std::fabs(b.minX), std::fabs(b.minY), std::fabs(b.maxX), std::fabs(b.maxY),
                               std::fabs(cx) + r, std::fabs(cy) + r, s.r});
    double const reach = 0.0011 + 1e-9 * m;
    if (!(reach < 1e100))
        return true;
    double const nearest = s.distanceTo(cx, cy);
    if (nearest > r + reach)
        return false;
    double far = std::max(zorvGeLength(s.x0 - cx, s.y0 - cy), zorvGeLength(s.x1 - cx, s.y1 - cy));
    if (s.isArc && s.withinSweep(s.cx - cx, s.cy - cy))
        far = std::max(far, zorvGeLength(s.cx - cx, s.cy - cy) + s.r);
    return !(far < r - reach);
}

} // namespace

namespace {

// The turn of the slack and its half's tangent, worked out once when the library is loaded.
double const offsetSlackCos = std::cos(kArcEndSlack);
double const offsetSlackSin = std::sin(kArcEndSlack);
double const offsetSlackHalfTan = std::tan(kArcEndSlack / 2.0);

// (Inline where a segment record is set: it is made for every arc of every table.)
[[gnu::always_inline]] inline ZorvGeOffsetCurve offsetWithSlack(ZorvGeOffsetCurve const& c)
{
    if (!c.isArc)
        return c;
    double const cs = offsetSlackCos, sn = offsetSlackSin, half = offsetSlackHalfTan;
    double const s = c.ccwArc ? sn : -sn;
    ZorvGeOffsetCurve out = c;
    // The start turned back and the end turned on, about the centre.
    double const ax = c.x0 - c.cx, ay = c.y0 - c.cy, bx = c.x1 - c.cx, by = c.y1 - c.cy;
    out.x0 = c.cx + ax * cs + ay * s;
    out.y0 = c.cy - ax * s + ay * cs;
    out.x1 = c.cx + bx * cs - by * s;
    out.y1 = c.cy + bx * s + by * cs;
    // tan(sweep / 4 + slack / 2) from the bulge; past a whole turn, nearly a whole turn.
    double const b = std::fabs(c.bulge);
    double const den = 1.0 - b * half;
    double const grown = den > 1e-12 ? (b + half) / den : 1e12;
    out.bulge = std::copysign(grown, c.bulge);
    return out;
}

} // namespace

// The steps of a segment record, inline in set() and in the constructor.

[[gnu::always_inline]] inline ZorvGeOffsetSegment::Chord ZorvGeOffsetSegment::chordOf(CZorvGePoint2d const& a,
                                                                                       CZorvGePoint2d const& e)
{
    double const dx = e.x - a.x, dy = e.y - a.y;
    return {dx, dy, zorvGeLength(dx, dy)};
}

// The types of the polyline's segType (zorvGeSegTypeOf), its distance between the ends taken from
// the chord: the two lengths differ only where the square of the difference lies below 1e-290
// (both then below 1e-145) or beyond 1e290 or is not a number (neither then below 0.001), so they
// compare with 0.001 alike. (The point segment's end is its start, and its type asks no
// distance.)
[[gnu::always_inline]] inline CZorvGePolyline2d::SegType ZorvGeOffsetSegment::typeOf(CZorvGePoint2d const& a,
                                                                                     CZorvGePoint2d const& e,
                                                                                     Chord const& c, double bul,
                                                                                     bool closing, bool last)
{
    if (zorvGeOffsetPlain())
        return zorvGeSegTypeOf(a, e, bul, closing, last);
    double const chord = c.length;
    return zorvGeSegTypeBy([chord] { return chord; }, bul, closing, last);
}

[[gnu::always_inline]] inline ZorvGeOffsetCurve ZorvGeOffsetSegment::curveOf(CZorvGePolyline2d::SegType type,
                                                                             CZorvGePoint2d const& a,
                                                                             CZorvGePoint2d const& e, double bul,
                                                                             Chord const& c)
{
    if (type == CZorvGePolyline2d::kArcSeg)
        return ZorvGeOffsetCurve::segment(a, e, bul, c.dx, c.dy, c.length);
    return ZorvGeOffsetCurve::line(a.x, a.y, e.x, e.y);
}

[[gnu::always_inline]] inline ZorvGeBox ZorvGeOffsetSegment::boxOf(ZorvGeOffsetCurve const& curve,
                                                                   ZorvGeOffsetCurve const& slack,
                                                                   CZorvGePoint2d const& a, CZorvGePoint2d const& e)
{
    double const magnitude = std::max({std::fabs(a.x), std::fabs(a.y), std::fabs(e.x), std::fabs(e.y)});
    if (!curve.isArc)
        return pointsBox(a, e).inflated(roundingRoom(magnitude));
    ZorvGeBox box = slack.box();
    widen(box, a.x, a.y);
    widen(box, e.x, e.y);
    return box.inflated(roundingRoom(std::max({magnitude, std::fabs(curve.cx), std::fabs(curve.cy)}) + curve.r));
}

// The kernel's length of the segment, as the polyline's walk takes it: a line's, the root of its
// ends' difference's squares; an arc's, that of its kernel arc (made here, and kept). (The length
// of the arc in plain numbers, its radius times its sweep from the bulge, differs from it in the
// last bits, and the parameters of points, which order the clipping's places and are compared
// with its margins, with them: a closed polyline of two vertices, (0.69599098956616834,
// 2.5741397417623717) with the bulge -0.0010008323993104262 and (4.488259869875054,
// 1.8179532393014106) with the bulge 1.0007175063096061, offset by 0.0056450616150692202
// towards (1.073117012118052,2.1400508132645997), kept another piece.)
void ZorvGeOffsetSegment::measure(Chord const& c)
{
    if (type == CZorvGePolyline2d::kLineSeg)
        m_length = std::sqrt(c.dx * c.dx + c.dy * c.dy);
    else if (type == CZorvGePolyline2d::kArcSeg)
        m_length = arcLength(arc());
    else
        m_length = 0.0;
}

void ZorvGeOffsetSegment::set(CZorvGePoint2d const& a, CZorvGePoint2d const& b, double bul, bool closing, bool last)
{
    start = a;
    end = last ? a : b;
    bulge = bul;
    m_kernelMade = false;
    Chord const c = chordOf(start, end);
    type = typeOf(start, end, c, bul, closing, last);
    curve = curveOf(type, start, end, bul, c);
    slack = curve.isArc ? offsetWithSlack(curve) : curve;
    box = boxOf(curve, slack, start, end);
    measure(c);
}

[[gnu::always_inline]] inline ZorvGeOffsetSegment::ZorvGeOffsetSegment(CZorvGePoint2d const& a, CZorvGePoint2d const& e,
                                                                          double bul, Chord const& c, bool closing,
                                                                          bool last, bool measured)
    : type(typeOf(a, e, c, bul, closing, last)), start(a), end(e), bulge(bul), curve(curveOf(type, a, e, bul, c)),
      slack(curve.isArc ? offsetWithSlack(curve) : curve), box(boxOf(curve, slack, a, e)), m_length(NAN)
{
    if (measured)
        measure(c);
}

// Made in place, each member once (a table of records is made without writing each twice).
ZorvGeOffsetSegment::ZorvGeOffsetSegment(CZorvGePoint2d const& a, CZorvGePoint2d const& b, double bul, bool closing,
                                         bool last, bool measured)
    : ZorvGeOffsetSegment(a, last ? a : b, bul, chordOf(a, last ? a : b), closing, last, measured)
{
}


ZorvGeOffsetSegment& ZorvGeOffsetSegment::operator=(ZorvGeOffsetSegment const& other)
{
    type = other.type;
    start = other.start;
    end = other.end;
    bulge = other.bulge;
    curve = other.curve;
    slack = other.slack;
    box = other.box;
    m_length = other.m_length;
    m_kernelMade = other.m_kernelMade;
    if (m_kernelMade) {
        m_line = other.m_line;
        m_arc = other.m_arc;
    }
    return *this;
}

void ZorvGeOffsetSegment::buildKernel() const
{
    if (!m_line)
        m_line.emplace();
    if (!m_arc)
        m_arc.emplace();
    if (type == CZorvGePolyline2d::kLineSeg)
        m_line->set(start, end);
    else if (type == CZorvGePolyline2d::kArcSeg)
        offsetArcFromBulge(*m_arc, start, end, bulge);
    m_kernelMade = true;
}

CZorvGeLine2d& ZorvGeOffsetSegment::line() const
{
    if (!m_kernelMade)
        buildKernel();
    return *m_line;
}

CZorvGeCircArc2d& ZorvGeOffsetSegment::arc() const
{
    if (!m_kernelMade)
        buildKernel();
    return *m_arc;
}

bool ZorvGeOffsetSegment::holds(CZorvGePoint2d const& p, double tol) const
{
    if (type == CZorvGePolyline2d::kLineSeg)
        return line().isOn(p, tol) != 0;
    if (type == CZorvGePolyline2d::kArcSeg)
        return arcHolds(arc(), p, tol);
    return false;
}


void ZorvGeOffsetTable::take(std::span<CZorvGePoint2d const> vertices, std::span<double const> bulges,
                             bool closed, bool withSegments)
{
    m_closed = closed;
    m_vertices.assign(vertices.begin(), vertices.end());
    m_bulges.assign(bulges.begin(), bulges.end());
    m_bulges.resize(m_vertices.size(), 0.0);
    std::size_t const n = m_vertices.size();
    m_segs.clear();
    if (withSegments)
        m_segs.reserve(n);
    m_boxes.resize(n);
}

void ZorvGeOffsetTable::setSegment(std::size_t k, ZorvGeOffsetSegment& seg) const
{
    std::size_t const n = m_vertices.size();
    bool const last = k + 1 == n;
    seg.set(m_vertices[k], m_vertices[last ? 0 : k + 1], m_bulges[k], m_closed && last, last && !m_closed);
}

inline void ZorvGeOffsetTable::appendSegment(std::size_t k, bool measured)
{
    std::size_t const n = m_vertices.size();
    bool const last = k + 1 == n;
    m_segs.emplace_back(m_vertices[k], m_vertices[last ? 0 : k + 1], m_bulges[k], m_closed && last, last && !m_closed,
                        measured);
}

void ZorvGeOffsetTable::segmentsNear(ZorvGeBox const& box, std::vector<std::size_t>& out) const
{
    if (zorvGeOffsetPlain()) {
        for (std::size_t k = 0; k < m_vertices.size(); ++k)
            out.push_back(k);
        return;
    }
    m_index.query(box, [&](int k) { out.push_back(static_cast<std::size_t>(k)); });
}

void ZorvGeOffsetSegments::build(std::span<CZorvGePoint2d const> vertices, std::span<double const> bulges,
                                 bool closed, bool lengths)
{
    take(vertices, bulges, closed);
    std::size_t const n = m_vertices.size();
    bool tame = true;
    for (std::size_t k = 0; k < n; ++k) {
        appendSegment(k, lengths);
        m_boxes[k] = m_segs[k].box;
        tame = tame && zorvGeOffsetTameSegment(m_segs[k]);
    }
    m_tame = tame;
    m_index.build(m_boxes);
    if (!lengths) {
        m_before.assign(n + 1, NAN);
        return;
    }
    m_before.resize(n + 1);
    double d = 0.0;
    for (std::size_t k = 0; k < n; ++k) {
        m_before[k] = d;
        if (m_segs[k].measured())
            d += m_segs[k].length();
    }
    m_before[n] = d;
}

namespace {

// A box holding the box ZorvGeOffsetSegment::set gives the segment from a to b with the bulge:
// every arc of a bulge up to 1 lies within its sagitta of its chord, and within its chord's
// length along it; every arc within its diameter of its ends; the slack past its ends (0.0011 of
// angle) within 0.0012 of its radius of them; with room beyond the set's for rounding. A line
// (a bulge up to 0.001), and a bulge that is not a number (a straight segment), hold to the box
// of the ends.
ZorvGeBox holdingBox(CZorvGePoint2d const& a, CZorvGePoint2d const& b, double bulge)
{
    double const magnitude = std::max({std::fabs(a.x), std::fabs(a.y), std::fabs(b.x), std::fabs(b.y)});
    ZorvGeBox const ends = pointsBox(a, b);
    double const f = std::fabs(bulge);
    ZorvGeBox box = ends.inflated(2.0 * roundingRoom(magnitude));
    if (f > 0.001 && std::isfinite(f)) {
        double const chord = zorvGeLength(b.x - a.x, b.y - a.y);
        double const r = chord * (1.0 + f * f) / (4.0 * f);
        double const reach = (f <= 1.0 ? f * chord / 2.0 : 2.0 * r) + 0.0012 * r;
        box = ends.inflated(reach + 4.0 * FLT_EPSILON + 1e-9 * (magnitude + 2.0 * r));
    }
    // Out of numbers (coordinates or a radius beyond them): every box is held.
    if (std::isnan(box.minX) || std::isnan(box.minY) || std::isnan(box.maxX) || std::isnan(box.maxY))
        return {-INFINITY, -INFINITY, INFINITY, INFINITY};
    return box;
}

} // namespace

void ZorvGeOffsetLazySegments::build(std::span<CZorvGePoint2d const> vertices, std::span<double const> bulges,
                                     bool closed)
{
    take(vertices, bulges, closed, false);
    std::size_t const n = m_vertices.size();
    m_place.assign(n, 0);
    m_madeCount = 0;
    // Judged by the boxes that hold the segments' boxes, without making the segments.
    bool tame = true;
    for (std::size_t k = 0; k < n; ++k) {
        m_boxes[k] = holdingBox(m_vertices[k], m_vertices[k + 1 == n ? 0 : k + 1], m_bulges[k]);
        tame = tame && zorvGeOffsetTameBox(m_boxes[k]);
    }
    m_tame = tame;
    m_index.build(m_boxes);
}

ZorvGeOffsetSegment const& ZorvGeOffsetLazySegments::segment(std::size_t k) const
{
    if (m_place[k] == 0) {
        std::size_t const i = m_madeCount;
        if (i / kBlock == m_blocks.size())
            m_blocks.push_back(std::make_unique<ZorvGeOffsetSegment[]>(kBlock));
        ZorvGeOffsetSegment& seg = m_blocks[i / kBlock][i % kBlock];
        setSegment(k, seg);
        m_place[k] = static_cast<std::uint32_t>(++m_madeCount);
        return seg;
    }
    std::size_t const i = m_place[k] - 1;
    return m_blocks[i / kBlock][i % kBlock];
}

void zorvGeOffsetMeet(ZorvGeOffsetSegment const& seg, ZorvGeOffsetSegment const& arg, CZorvGeEntity2d::Intersect mode,
                      double tol, std::vector<CZorvGePoint2d>& out)
{
    if (arg.type == CZorvGePolyline2d::kArcSeg) {
        zorvGeOffsetMeet(seg, arg.arc(), mode, tol, out);
        return;
    }
    if (arg.type != CZorvGePolyline2d::kLineSeg)
        return;
    if (seg.type == CZorvGePolyline2d::kLineSeg) {
        CZorvGePoint2d p;
        if (seg.line().intersectWith(arg.line(), p, mode, tol))
            out.push_back(p);
    } else if (seg.type == CZorvGePolyline2d::kArcSeg) {
        int count = 0;
        CZorvGePoint2d q1, q2;
        if (seg.arc().intersectWith(arg.line(), count, q1, q2, mode, tol)) {
            out.push_back(q1);
            if (count > 1)
                out.push_back(q2);
        }
    }
}

bool zorvGeOffsetMeet(ZorvGeOffsetSegment const& seg, CZorvGeCircArc2d const& circle, CZorvGeEntity2d::Intersect mode,
                      double tol, std::vector<CZorvGePoint2d>& out, std::vector<double>* angles)
{
    if (seg.type == CZorvGePolyline2d::kLineSeg) {
        // The line's intersection with an arc is the arc's with the line, the modes exchanged.
        CZorvGeEntity2d::Intersect const swapped = mode == CZorvGeEntity2d::kThisUnbounded ? CZorvGeEntity2d::kArgUnbounded
                                                   : mode == CZorvGeEntity2d::kArgUnbounded ? CZorvGeEntity2d::kThisUnbounded
                                                                                            : mode;
        int count = 0;
        CZorvGePoint2d q1, q2;
        circle.intersectWith(seg.line(), count, q1, q2, swapped, tol);
        // A point of a whole circle is kept where it lies on the circle, as the arc's on-test
        // would keep it (the kernel asks that only of an arc that is not whole): the kernel meets
        // a line with a circle along its slope, from coordinates whose squares lose the circle
        // far out. The line from (-2601479.3522927277,-1731201.6206844898) to
        // (-2601479.3339849757,-1731200.4407987401) met the circle of radius 0.1008523878466015
        // about (-2601477.8324624463,-1731202.8802229385) at (-2601479.3406556062,
        // -1731200.8707030567), 2.5 from its centre.
        CZorvGePoint2d const centre = circle.center();
        auto onCircle = [&](CZorvGePoint2d const& q) {
            return !(std::fabs(zorvGeOffsetGap(centre, q) - circle.radius()) > tol);
        };
        if (count >= 1 && onCircle(q1))
            out.push_back(q1);
        if (count >= 2 && onCircle(q2))
            out.push_back(q2);
        if (angles)
            angles->resize(out.size(), NAN);
        // Both with one point (a line touching the circle) and with two, the kernel keeps a point
        // on both only where the line's on-test passed it.
        return mode == CZorvGeEntity2d::kOnBoth;
    }
    if (seg.type == CZorvGePolyline2d::kArcSeg) {
        int count = 0;
        CZorvGePoint2d q1, q2;
        double a1 = NAN, a2 = NAN;
        bool const held = arcMeetsCircle(seg.arc(), circle, count, q1, q2, mode, tol, &a1, &a2);
        // A point the kernel gave untested (where the circles touch from outside: an end of the
        // circle within 0.001 of an end of the arc) is kept where it lies on both. Kept whatever,
        // it joined arcs whose ends lay 0.00089 apart, the arc from (0.094164833201861656,
        // -0.074117603560883635) to (0.10600497472756784,-0.071722408489557438) with the bulge
        // -4.2737550794473922 and the one from (0.094989642952339914,-0.074447229193280284) to
        // (0.092258103889010942,-0.081282256059560756) with the bulge -0.88658082740226529, at
        // the second one's start, a crossing of the outline where it passed at 0.0037.
        auto keep = [&](CZorvGePoint2d const& q) {
            return held || (arcHolds(seg.arc(), q, tol) && circle.isOn(q, tol) != 0);
        };
        bool const keep1 = count > 0 && keep(q1), keep2 = count > 1 && keep(q2);
        if (keep1)
            out.push_back(q1);
        if (keep2)
            out.push_back(q2);
        if (angles) {
            if (keep1)
                angles->push_back(a1);
            if (keep2)
                angles->push_back(a2);
        }
        return true;
    }
    return true;
}

int zorvGeOffsetSegAt(ZorvGeOffsetPath const& path, CZorvGePoint2d const& p, double tol, ZorvGeOffsetScratch& scratch,
                      std::size_t holder)
{
    if (zorvGeOffsetPlain())
        holder = kZorvGeOffsetNoHolder;
    std::vector<std::size_t>& near = scratch.near;
    near.clear();
    path.segmentsNear(zorvGeOffsetPointBox(p, tol), near);
    for (std::size_t k : near)
        if (k == holder || path.segment(k).holds(p, tol))
            return static_cast<int>(k);
    return -1;
}

double zorvGeOffsetParamAt(ZorvGeOffsetPath const& path, CZorvGePoint2d const& p, double tol,
                           ZorvGeOffsetScratch& scratch, int* segment, std::size_t holder, double holderAngle)
{
    std::vector<std::size_t>& near = scratch.near;
    near.clear();
    path.segmentsNear(zorvGeOffsetPointBox(p, tol), near);
    return zorvGeOffsetParamAmong(path, p, tol, near, segment, holder, holderAngle);
}

double zorvGeOffsetParamAmong(ZorvGeOffsetPath const& path, CZorvGePoint2d const& p, double tol,
                              std::span<std::size_t const> near, int* segment, std::size_t holder, double holderAngle)
{
    // zorvGeOffsetSegAt's search, each arc's on-test sharing its angle with the distance along it
    // (zorvGeOffsetHoldsAlong).
    if (zorvGeOffsetPlain())
        holder = kZorvGeOffsetNoHolder;
    int k = -1;
    double local = 0.0;
    for (std::size_t j : near) {
        ZorvGeOffsetSegment const& seg = path.segment(j);
        if (j == holder) {
            local = seg.type == CZorvGePolyline2d::kArcSeg && !std::isnan(holderAngle)
                        ? localAtAngle(seg, p, tol, holderAngle)
                        : zorvGeOffsetLocalOn(seg, p, tol);
            k = static_cast<int>(j);
            break;
        }
        if (zorvGeOffsetHoldsAlong(seg, p, tol, local)) {
            k = static_cast<int>(j);
            break;
        }
    }
    if (segment)
        *segment = k;
    if (k < 0)
        return -1.0;
    double const t = (path.lengthBefore(static_cast<std::size_t>(k)) + local) / path.length();
    return t > 1.0 ? 1.0 : t;
}

double zorvGeOffsetLocalOn(ZorvGeOffsetSegment const& seg, CZorvGePoint2d const& p, double tol)
{
    if (seg.type == CZorvGePolyline2d::kLineSeg)
        return seg.line().distAtPoint(p, tol);
    CZorvGeCircArc2d& arc = seg.arc();
    double u = offsetArcParam(arc, p, tol);
    if (seg.bulge < 0.0)
        u = 1.0 - u;
    return arcLength(arc) * u;
}

bool zorvGeOffsetHoldsAlong(ZorvGeOffsetSegment const& seg, CZorvGePoint2d const& p, double tol, double& local)
{
    if (seg.type != CZorvGePolyline2d::kArcSeg || zorvGeOffsetPlain()) {
        if (!seg.holds(p, tol))
            return false;
        local = zorvGeOffsetLocalOn(seg, p, tol);
        return true;
    }
    // The arc's on-test and its parameter of p (arcParamAtPoint) take the same distance from the
    // centre and the same angle, worked out here once: where the on-test passes p, so does the
    // parameter's, which is then the parameter at that angle.
    double a = NAN;
    if (!arcHoldsPoint(seg.arc(), p, tol, a))
        return false;
    local = localAtAngle(seg, p, tol, a);
    return true;
}

namespace {

// Boxes that hold each of the path's segments' boxes, side by side, where the path keeps them
// without making its segments (null where not).
template <typename Path>
ZorvGeBox const* holdingBoxesOf(Path const&)
{
    return nullptr;
}
ZorvGeBox const* holdingBoxesOf(ZorvGeOffsetLazySegments const& path)
{
    return path.holdingBoxes();
}

// Calls visit(k, j) for every measured segment k of walked and measured segment j of searched
// whose boxes overlap, k ascending and for each k j ascending. The segments near a run of a few
// of walked's segments are looked up once for the run.
// (Made for the paths' own types, so that a whole polyline's segments are read without a call.)
template <typename Walked, typename Searched, typename Visit>
void forOverlappingPairs(Walked const& walked, Searched const& searched, std::vector<std::size_t>& near, Visit&& visit)
{
    constexpr std::size_t kRun = 8;
    std::size_t const n = walked.count();
    // Where a box is not of finite numbers, or an arc's bulge lies beyond 1e6 (-3.1e231 from
    // (10, 0) to (3.2e-322, 0): the kernel's arc of its three points has no radius and is not the
    // arc its box was found from), the boxes may miss a pair the kernel finds meeting: every
    // pair is asked.
    // (Whether they are is kept by each path: the search is made for many pieces against one
    // polyline.)
    if (zorvGeOffsetPlain() || !walked.boxesTame() || !searched.boxesTame()) {
        // Every pair of measured segments.
        for (std::size_t k = 0; k < n; ++k)
            for (std::size_t j = 0; j < searched.count() && walked.segment(k).measured(); ++j)
                if (searched.segment(j).measured())
                    visit(k, j);
        return;
    }
    for (std::size_t r = 0; r < n; r += kRun) {
        std::size_t const end = std::min(n, r + kRun);
        bool any = false;
        ZorvGeBox run{0, 0, 0, 0};
        for (std::size_t k = r; k < end; ++k) {
            ZorvGeOffsetSegment const& s = walked.segment(k);
            if (!s.measured())
                continue;
            if (!any) {
                run = s.box;
                any = true;
            } else {
                widen(run, s.box.minX, s.box.minY);
                widen(run, s.box.maxX, s.box.maxY);
            }
        }
        if (!any)
            continue;
        near.clear();
        searched.segmentsNear(run, near);
        ZorvGeBox const* const boxes = searched.boxes();
        ZorvGeBox const* const holding = holdingBoxesOf(searched);
        for (std::size_t k = r; k < end; ++k) {
            ZorvGeOffsetSegment const& s = walked.segment(k);
            if (!s.measured())
                continue;
            for (std::size_t j : near) {
                if ((boxes && !boxes[j].overlaps(s.box)) || (holding && !holding[j].overlaps(s.box)))
                    continue;
                ZorvGeOffsetSegment const& t = searched.segment(j);
                if (t.measured() && t.box.overlaps(s.box))
                    visit(k, j);
            }
        }
    }
}

// The square of the distance from (px, py) to the line segment c.
inline double lineDistance2(ZorvGeOffsetCurve const& c, double px, double py)
{
    double const dx = c.x1 - c.x0, dy = c.y1 - c.y0;
    double const dd = dx * dx + dy * dy;
    double const t = dd > 0.0 ? std::clamp(((px - c.x0) * dx + (py - c.y0) * dy) / dd, 0.0, 1.0) : 0.0;
    double const ex = px - (c.x0 + t * dx), ey = py - (c.y0 + t * dy);
    return ex * ex + ey * ey;
}

// True when both ends of b lie on one side of the line through a, off it by far more than the
// rounding of the cross products.
inline bool endsOnOneSide(ZorvGeOffsetCurve const& a, ZorvGeOffsetCurve const& b, double m)
{
    double const dx = a.x1 - a.x0, dy = a.y1 - a.y0;
    double const eps = 1e-9 * m * m;
    double const s0 = dx * (b.y0 - a.y0) - dy * (b.x0 - a.x0);
    double const s1 = dx * (b.y1 - a.y0) - dy * (b.x1 - a.x0);
    return (dx != 0.0 || dy != 0.0) && ((s0 > eps && s1 > eps) || (s0 < -eps && s1 < -eps));
}

// False when two straight segments lie apart by more than the tolerance and room far beyond the
// rounding of their numbers: the ends of one lie on one side of the other's line (they do not
// cross), and every end lies that far from the other segment. The kernel then finds no point on
// both. Worked out in plain numbers, much cheaper than the kernel's meeting of two lines; arcs
// are always handed on.
bool segmentsMayMeet(ZorvGeOffsetSegment const& a, ZorvGeOffsetSegment const& b, double tol)
{
    if (a.type != CZorvGePolyline2d::kLineSeg || b.type != CZorvGePolyline2d::kLineSeg || zorvGeOffsetPlain())
        return true;
    ZorvGeOffsetCurve const& p = a.curve;
    ZorvGeOffsetCurve const& q = b.curve;
    double const m = std::max({zorvGeOffsetMagnitude(p), zorvGeOffsetMagnitude(q), 1.0});
    double const room = 2.0 * FLT_EPSILON + tol + 1e-9 * m;
    if (!(room < 1e100) || !(endsOnOneSide(p, q, m) || endsOnOneSide(q, p, m)))
        return true;
    double const d2 = std::min({lineDistance2(p, q.x0, q.y0), lineDistance2(p, q.x1, q.y1), lineDistance2(q, p.x0, p.y0),
                                lineDistance2(q, p.x1, p.y1)});
    return !(d2 > room * room);
}

} // namespace

namespace {

// zorvGeOffsetIntersect of two paths, made for their own types.
template <typename Path, typename Other>
void intersectPaths(Path const& path, Other const& other, double tol, std::vector<CZorvGePoint2d>& points,
                    ZorvGeOffsetScratch& scratch, bool firstOnly)
{
    // The pairs of segments whose boxes overlap, by this path's segments, then by the other's:
    // the polyline asks the other for its points on each of its segments in turn.
    std::vector<std::pair<std::size_t, std::size_t>>& pairs = scratch.pairs;
    pairs.clear();
    bool const walkOther = other.count() < path.count() && !other.madeOnDemand();
    if (walkOther)
        forOverlappingPairs(other, path, scratch.runNear, [&](std::size_t k, std::size_t j) { pairs.emplace_back(j, k); });
    else
        forOverlappingPairs(path, other, scratch.runNear, [&](std::size_t k, std::size_t j) { pairs.emplace_back(k, j); });
    if (walkOther)
        std::sort(pairs.begin(), pairs.end());
    std::size_t const first = points.size();
    std::size_t i = 0;
    while (i < pairs.size()) {
        std::size_t const k = pairs[i].first;
        std::size_t const groupStart = points.size();
        ZorvGeOffsetSegment const& seg = path.segment(k);
        for (; i < pairs.size() && pairs[i].first == k; ++i) {
            ZorvGeOffsetSegment const& on = other.segment(pairs[i].second);
            if (segmentsMayMeet(on, seg, tol))
                zorvGeOffsetMeet(on, seg, CZorvGeEntity2d::kOnBoth, tol, points);
        }
        zorvGeRemoveRepeats(points, groupStart);
        if (firstOnly && points.size() > first)
            return;
    }
    zorvGeRemoveRepeats(points);
}

} // namespace

void zorvGeOffsetIntersect(ZorvGeOffsetPath const& path, ZorvGeOffsetPath const& other, double tol,
                           std::vector<CZorvGePoint2d>& points, ZorvGeOffsetScratch& scratch, bool firstOnly)
{
    // An outline against the other side's reads the segments without a call through the path.
    if (typeid(path) == typeid(ZorvGeOffsetSegments) && typeid(other) == typeid(ZorvGeOffsetLazySegments)) {
        intersectPaths(static_cast<ZorvGeOffsetSegments const&>(path), static_cast<ZorvGeOffsetLazySegments const&>(other),
                       tol, points, scratch, firstOnly);
        return;
    }
    intersectPaths(path, other, tol, points, scratch, firstOnly);
}

void zorvGeOffsetIntersect(ZorvGeOffsetPath const& path, CZorvGeCircArc2d const& circle, double tol,
                           std::vector<CZorvGePoint2d>& points, ZorvGeOffsetScratch& scratch,
                           std::vector<std::size_t>* holders, std::vector<double>* angles)
{
    std::vector<std::size_t>& near = scratch.near;
    near.clear();
    CZorvGePoint2d const c = circle.center();
    double const r = circle.radius();
    path.segmentsNear(ZorvGeBox{c.x - r, c.y - r, c.x + r, c.y + r}.inflated(roundingRoom(std::fabs(c.x) + std::fabs(c.y) + r)),
                      near);
    if (holders)
        holders->clear();
    if (angles)
        angles->clear();
    for (std::size_t k : near) {
        ZorvGeOffsetSegment const& seg = path.segment(k);
        if (seg.type == CZorvGePolyline2d::kArcSeg && !mayMeetCircle(seg, c.x, c.y, r))
            continue;
        bool const held = zorvGeOffsetMeet(seg, circle, CZorvGeEntity2d::kOnBoth, tol, points, angles);
        if (holders)
            holders->resize(points.size(), held ? k : kZorvGeOffsetNoHolder);
    }
    if (!holders) {
        zorvGeRemoveRepeats(points);
        return;
    }
    // zorvGeRemoveRepeats, each point kept with its holder.
    if (points.size() < 2)
        return;
    std::size_t kept = 0;
    for (std::size_t i = 1; i < points.size(); ++i) {
        if (!points[kept].isEqualTo(points[i], 0.001)) {
            ++kept;
            points[kept] = points[i];
            (*holders)[kept] = (*holders)[i];
            if (angles)
                (*angles)[kept] = (*angles)[i];
        }
    }
    points.resize(kept + 1);
    holders->resize(kept + 1);
    if (angles)
        angles->resize(kept + 1);
}

namespace {

// The vertex where measured segments i and j of the path join (only segments without length
// between them, or the last and the first of a path whose ends meet); false when they do not.
template <typename Path>
bool jointOf(Path const& path, std::size_t i, std::size_t j, CZorvGePoint2d& at)
{
    std::size_t const lo = std::min(i, j), hi = std::max(i, j);
    bool between = true;
    for (std::size_t k = lo + 1; k < hi && between; ++k)
        between = !path.segment(k).measured();
    if (between) {
        at = path.segment(hi).start;
        return true;
    }
    std::size_t const n = path.count();
    if (n < 3 || !(path.vertex(0).x == path.vertex(n - 1).x && path.vertex(0).y == path.vertex(n - 1).y))
        return false;
    for (std::size_t k = 0; k < lo; ++k)
        if (path.segment(k).measured())
            return false;
    for (std::size_t k = hi + 1; k < n; ++k)
        if (path.segment(k).measured())
            return false;
    at = path.vertex(0);
    return true;
}

} // namespace

double zorvGeOffsetKeyOn(ZorvGeOffsetPath const& path, std::size_t k, CZorvGePoint2d const& p, double tol)
{
    double t = (path.lengthBefore(k) + distAlong(path.segment(k), p, tol)) / path.length();
    if (t > 1.0)
        t = 1.0;
    return zorvGeParameterKey(t);
}

namespace {

// Where the lines or circles of two neighbouring segments meet besides their shared vertex v
// (x, y); false where they meet nowhere else (two lines, or one circle), with x, y left alone.
bool otherMeeting(ZorvGeOffsetCurve const& a, ZorvGeOffsetCurve const& b, CZorvGePoint2d const& v, double& x,
                  double& y, bool& none)
{
    none = false;
    if (!a.isArc && !b.isArc) {
        none = true; // two lines meet once
        return false;
    }
    if (a.isArc && b.isArc) {
        double const ux = b.cx - a.cx, uy = b.cy - a.cy;
        double const uu = ux * ux + uy * uy;
        if (!(uu > 0.0)) {
            none = true; // one circle: no single points
            return false;
        }
        double const t = ((v.x - a.cx) * ux + (v.y - a.cy) * uy) / uu;
        x = 2.0 * (a.cx + t * ux) - v.x;
        y = 2.0 * (a.cy + t * uy) - v.y;
        return true;
    }
    ZorvGeOffsetCurve const& l = a.isArc ? b : a;
    ZorvGeOffsetCurve const& c = a.isArc ? a : b;
    double const dx = l.x1 - l.x0, dy = l.y1 - l.y0;
    double const dd = dx * dx + dy * dy;
    if (!(dd > 0.0))
        return false;
    double const t = -2.0 * ((v.x - c.cx) * dx + (v.y - c.cy) * dy) / dd;
    x = v.x + t * dx;
    y = v.y + t * dy;
    return true;
}

// True for two lines whose directions make a sine below 1e-6 (or are no numbers). The kernel
// meets two lines through the difference of two products of their squared lengths, which for
// lines so nearly parallel holds little but rounding: it may find a point anywhere along them,
// on both within the tolerance where they overlap. (Two lines 1,065 and 61 long, the sine between
// them 1.4e-15, one ending on the other: the kernel gave a point at the end, the quick tests none.)
// Such pairs are asked of the kernel.
bool nearlyParallelLines(ZorvGeOffsetCurve const& a, ZorvGeOffsetCurve const& b)
{
    if (a.isArc || b.isArc)
        return false;
    double const d1x = a.x1 - a.x0, d1y = a.y1 - a.y0, d2x = b.x1 - b.x0, d2y = b.y1 - b.y0;
    return !(std::fabs(d1x * d2y - d1y * d2x) > 1e-6 * zorvGeLength(d1x, d1y) * zorvGeLength(d2x, d2y));
}

// True when v is an end of the segment (to the last bit).
bool offsetEndsAt(ZorvGeOffsetSegment const& s, CZorvGePoint2d const& v)
{
    return (s.start.x == v.x && s.start.y == v.y) || (s.end.x == v.x && s.end.y == v.y);
}

// False when two neighbouring segments meet nowhere but where they join: their lines or circles
// meet at the shared vertex and at most at one more point, which lies off one of them (past the
// slack of its ends, by more than the room). The kernel then finds the joint only. (Neighbours
// across segments too short to count do not share a vertex, and are asked of the kernel.)
bool mayMeetBeyondJoint(ZorvGeOffsetCurve const& a, ZorvGeOffsetCurve const& b, ZorvGeOffsetCurve const& aSlack,
                        ZorvGeOffsetCurve const& bSlack, CZorvGePoint2d const& v, double room)
{
    double x = 0.0, y = 0.0;
    bool none = false;
    if (!otherMeeting(a, b, v, x, y, none))
        return !none || nearlyParallelLines(a, b); // a line of no length: the kernel is asked
    if (!std::isfinite(x) || !std::isfinite(y))
        return true;
    return aSlack.distanceTo(x, y) <= room && bSlack.distanceTo(x, y) <= room;
}

// mayMeetBeyondJoint for a meeting b (ab) and for b meeting a (ba), the second without its own
// steps where it must give the same answer.
// - Two lines, or a line and an arc: the same numbers in either order (the line and the arc are
//   told apart by their types), so the same answer.
// - Two arcs: the other meeting is the mirror image of v in the line through the centres, worked
//   out from a's centre or from b's. The two differ by the rounding of a few operations on
//   numbers no larger than m (the coordinates of v, and of the centres with the radii added: a
//   reach that holds the arcs and their slack), far below 1e-12 m; so do the distances of the
//   point from the two arcs with slack (each moves no more than the point does, and its own
//   rounding stays below that too). Where both distances lie within the room less 1e-12 m, or
//   one lies beyond the room and 1e-12 m, the other order gives the same answer; otherwise (and
//   where a number is not finite) it is worked out.
void mayMeetBeyondJointBothWays(ZorvGeOffsetSegment const& a, ZorvGeOffsetSegment const& b, CZorvGePoint2d const& v,
                                double room, bool& ab, bool& ba)
{
    double x = 0.0, y = 0.0;
    bool none = false;
    if (!otherMeeting(a.curve, b.curve, v, x, y, none)) {
        // Two lines, one circle (the sum of the squares is the same either way), or a line of no
        // length; lines nearly parallel either way.
        ab = ba = !none || nearlyParallelLines(a.curve, b.curve);
        return;
    }
    if (!std::isfinite(x) || !std::isfinite(y)) {
        ab = true;
        ba = a.curve.isArc && b.curve.isArc ? mayMeetBeyondJoint(b.curve, a.curve, b.slack, a.slack, v, room) : true;
        return;
    }
    double const da = a.slack.distanceTo(x, y);
    bool const arcs = a.curve.isArc && b.curve.isArc;
    double margin = INFINITY;
    if (arcs) {
        // The ends of an arc lie on its circle, within the reach of its centre and radius (to
        // within their rounding, which the margin covers many times over).
        ZorvGeOffsetCurve const& p = a.curve;
        ZorvGeOffsetCurve const& q = b.curve;
        double const m = std::max({std::fabs(p.cx) + p.r, std::fabs(p.cy) + p.r, std::fabs(q.cx) + q.r,
                                   std::fabs(q.cy) + q.r, std::fabs(v.x), std::fabs(v.y)});
        margin = 1e-12 * m;
    }
    if (!(da <= room)) {
        ab = false;
        if (!arcs) {
            ba = false;
            return;
        }
        if (margin < room && da > room + margin) {
            ba = false;
            return;
        }
        ba = mayMeetBeyondJoint(b.curve, a.curve, b.slack, a.slack, v, room);
        return;
    }
    double const db = b.slack.distanceTo(x, y);
    ab = db <= room;
    if (!arcs) {
        ba = ab;
        return;
    }
    if (margin < room && (db > room + margin || (da <= room - margin && db <= room - margin))) {
        ba = ab;
        return;
    }
    ba = mayMeetBeyondJoint(b.curve, a.curve, b.slack, a.slack, v, room);
}

// False when the two segments (with the slack past their ends) come nowhere within room of each
// other, so that the kernel finds no point on both.
bool mayMeet(ZorvGeOffsetCurve const& a, ZorvGeOffsetCurve const& b, double room)
{
    // Lines lying along each other give no single points; nor does the kernel for them. Arcs
    // whose centres lie within rounding of each other are left to the kernel: it finds no point
    // only where the centres are one, and else the two points where the circles cross, square
    // to the centres' difference. (Two arcs of one radius 43870.66 with centres 1.5e-11 apart,
    // pieces of a scattered 13-vertex polyline offset by 0.001, met there by the kernel's answer
    // and not by this test.)
    if (a.isArc && b.isArc && zorvGeLength(b.cx - a.cx, b.cy - a.cy) <= 1e-12 * std::max(1.0, a.r + b.r))
        return true;
    if (nearlyParallelLines(a, b))
        return true;
    ZorvGeOffsetHit hits[2];
    return zorvGeOffsetIntersect(a, b, room, hits) > 0;
}

} // namespace

namespace {

// What the search for self-crossings does for the points where segment j meets segment i (the
// one whose points are gathered): nothing (they lie apart), add only the vertex where the two
// join (neighbours that meet nowhere else), or ask the kernel (segment j as "this").
enum class SelfMeet : std::uint8_t { none, joint, kernel };

// With kernelOnly (see roomHoldsRounding), every pair is asked of the kernel.
SelfMeet selfMeetOf(ZorvGeOffsetSegment const& a, ZorvGeOffsetSegment const& b, bool neighbours,
                    CZorvGePoint2d const& at, double room, bool kernelOnly = false)
{
    if (zorvGeOffsetPlain() || kernelOnly) {
        return SelfMeet::kernel;
    }
    if (neighbours)
        return !offsetEndsAt(a, at) || !offsetEndsAt(b, at) || mayMeetBeyondJoint(a.curve, b.curve, a.slack, b.slack, at, room)
                   ? SelfMeet::kernel
                   : SelfMeet::joint;
    return mayMeet(a.slack, b.slack, room) ? SelfMeet::kernel : SelfMeet::none;
}

// The points of segment i where segment j meets it, gathered as the search does.
struct SelfPoints {
    std::vector<CZorvGePoint2d> found;
    std::vector<std::size_t> from;
    std::vector<char> joint;

    void add(ZorvGeOffsetSegments const& path, std::size_t i, std::size_t j, SelfMeet meet, bool neighbours,
             CZorvGePoint2d const& at, double tol, double jointTol)
    {
        std::size_t const first = found.size();
        if (meet == SelfMeet::joint)
            found.push_back(at); // where they join, the one point the kernel finds
        else if (meet == SelfMeet::kernel)
            zorvGeOffsetMeet(path.segment(j), path.segment(i), CZorvGeEntity2d::kOnBoth, tol, found);
        from.resize(found.size(), j);
        joint.resize(found.size(), 0);
        // Neighbouring segments join where they meet nearest their shared vertex (near enough to
        // it), and that joint is taken to lie at the vertex; where both end at the vertex and
        // nothing is found near it (lines running on nearly straight, which the kernel takes for
        // lying along each other, or arcs of one circle), the vertex is added as the joint.
        // (Where the kernel's point of the joint lay, to its rounding, decided which point within
        // 0.001 of it the point list kept: a crossing beside a vertex was cut or not by the last
        // bits of the kernel's point.)
        if (neighbours && 0.0 <= jointTol) {
            std::size_t nearest = first;
            for (std::size_t k = first + 1; k < found.size(); ++k)
                if (zorvGeOffsetGap(found[k], at) < zorvGeOffsetGap(found[nearest], at))
                    nearest = k;
            if (nearest < found.size() && zorvGeOffsetGap(found[nearest], at) <= jointTol) {
                found[nearest] = at;
                joint[nearest] = 1;
            } else if (offsetEndsAt(path.segment(i), at) && offsetEndsAt(path.segment(j), at)) {
                found.push_back(at);
                from.push_back(j);
                joint.push_back(1);
            }
        }
    }

    // Enters the points gathered for segment i, and starts afresh.
    void finish(ZorvGeOffsetSegments const& path, std::size_t i, double tol,
                std::map<double, ZorvGeOffsetSelfCrossing>& keyed)
    {
        // The neighbouring repeats go, as in the polyline's point list (a repeat of a joint is
        // one); the joints are passed over.
        std::size_t kept = 0;
        for (std::size_t k = 1; k < found.size(); ++k) {
            if (zorvGeOffsetGap(found[kept], found[k]) <= 0.001) {
                joint[kept] = joint[kept] || joint[k];
                continue;
            }
            ++kept;
            found[kept] = found[k];
            from[kept] = from[k];
            joint[kept] = joint[k];
        }
        std::size_t const count = found.empty() ? 0 : kept + 1;
        ZorvGeOffsetSegment const& seg = path.segment(i);
        for (std::size_t k = 0; k < count; ++k) {
            if (joint[k])
                continue;
            CZorvGePoint2d const& p = found[k];
            // On both within the segments' own ends, not only within the arcs' slack past them.
            double const tight = 1e-9 * std::max({1.0, std::fabs(p.x), std::fabs(p.y)});
            bool const onBoth = seg.curve.onWithin(p.x, p.y, tight) && path.segment(from[k]).curve.onWithin(p.x, p.y, tight);
            keyed.emplace(zorvGeOffsetKeyOn(path, i, p, tol), ZorvGeOffsetSelfCrossing{p, i, from[k], false, onBoth});
        }
        found.clear();
        from.clear();
        joint.clear();
    }
};

// True when no box of the path has a coordinate that is not a number. Then the box index finds
// exactly the boxes that overlap the box asked about, and the pairs whose boxes overlap are the
// same whichever of the two is walked.
bool boxesAreNumbers(ZorvGeOffsetSegments const& path)
{
    ZorvGeBox const* const boxes = path.boxes();
    for (std::size_t k = 0; k < path.count(); ++k) {
        ZorvGeBox const& b = boxes[k];
        if (std::isnan(b.minX) || std::isnan(b.minY) || std::isnan(b.maxX) || std::isnan(b.maxY))
            return false;
    }
    return true;
}

// True when the room of the quick tests of the search for self-crossings lies far beyond the
// rounding of the path's numbers: those tests and the kernel work a meeting out in other steps,
// which may differ by many units in the last place of the numbers' size, and more where a line
// meets an arc nearly along it. Beyond 1e-12 of the size, the kernel is asked of every pair. (An
// arc of radius 2.2e112 from (0, 5.1e110) to (0, 0) and a line x = -2 along its chord: the
// kernel found them meeting at both ends, the quick test, 1e98 off by rounding, nowhere.)
bool roomHoldsRounding(ZorvGeOffsetSegments const& path, double room)
{
    double const most = room / 1e-12;
    for (std::size_t k = 0; k < path.count(); ++k)
        if (!(zorvGeOffsetMagnitude(path.segment(k).curve) < most))
            return false;
    return true;
}

} // namespace

// zorvGeOffsetSelfIntersect falls back on this search for paths with a box that is not a number:
// there a run of segments whose first box is not one finds no pairs, so a pair may be found from
// one side only.
void zorvGeOffsetSelfIntersectEachWay(ZorvGeOffsetSegments const& path, double tol, double jointTol,
                                      std::map<double, ZorvGeOffsetSelfCrossing>& keyed, ZorvGeOffsetScratch& scratch)
{
    SelfPoints points;
    std::size_t current = static_cast<std::size_t>(-1);
    double const room = 2.0 * FLT_EPSILON + tol;
    bool const kernelOnly = !roomHoldsRounding(path, room);
    forOverlappingPairs(path, path, scratch.runNear, [&](std::size_t i, std::size_t j) {
        if (i != current) {
            if (current != static_cast<std::size_t>(-1))
                points.finish(path, current, tol, keyed);
            current = i;
        }
        // A segment meets itself nowhere: neither a line nor an arc gives single points with
        // itself.
        if (j == i)
            return;
        CZorvGePoint2d at;
        bool const neighbours = jointOf(path, i, j, at);
        points.add(path, i, j, selfMeetOf(path.segment(j), path.segment(i), neighbours, at, room, kernelOnly),
                   neighbours, at, tol, jointTol);
    });
    if (current != static_cast<std::size_t>(-1))
        points.finish(path, current, tol, keyed);
}

// Each pair of segments whose boxes overlap is found once, from the earlier segment, and the
// tests for the pair are worked out for both orders there (as before: they are not the same to
// the bit, but for neighbours one stands for the other where it must give the same answer). A
// segment none of whose pairs can add a point but the vertices where it joins its neighbours (the
// most of them) enters nothing, and its points are not gathered; the few others gather theirs as
// before, walking all their pairs in order with the tests as they find them.
void zorvGeOffsetSelfIntersect(ZorvGeOffsetSegments const& path, double tol, double jointTol,
                               std::map<double, ZorvGeOffsetSelfCrossing>& keyed, ZorvGeOffsetScratch& scratch,
                               ZorvGeOffsetRunNear* runNear)
{
    std::size_t const n = path.count();
    constexpr std::size_t kRun = ZorvGeOffsetRunNear::kRun;
    if (runNear) {
        runNear->items.clear();
        runNear->items.reserve(2 * n);
        runNear->first.assign(1, 0);
        runNear->first.reserve(n / kRun + 2);
        runNear->covered.clear();
        runNear->covered.reserve(n / kRun + 1);
    }
    double const room = 2.0 * FLT_EPSILON + tol;
    if (zorvGeOffsetPlain() || !boxesAreNumbers(path) || !roomHoldsRounding(path, room)) {
        zorvGeOffsetSelfIntersectEachWay(path, tol, jointTol, keyed, scratch);
        return;
    }
    ZorvGeBox const* const boxes = path.boxes();
    // A joint alone adds nothing: it is passed over, and so is any repeat of it.
    bool const jointPassed = 0.0 <= jointTol;
    auto addsPoints = [&](SelfMeet meet) { return meet == SelfMeet::kernel || (meet == SelfMeet::joint && !jointPassed); };
    // The pairs with earlier segments that can add a point to a segment's (the others are a joint
    // alone for neighbours, nothing for the rest), in lists through next (-1 ends one) in the
    // order found, which is the earlier segments' order.
    struct Back {
        std::uint32_t other;
        std::int32_t next;
        SelfMeet meet;
    };
    std::vector<Back> backs;
    std::vector<std::int32_t> head(n, -1), tail(n, -1);
    // What the segment walked meets in each segment after it near the run, as it found them.
    std::vector<SelfMeet> meets;
    SelfPoints points;
    std::vector<std::size_t>& near = scratch.runNear;
    for (std::size_t r = 0; r < n; r += kRun) {
        std::size_t const end = std::min(n, r + kRun);
        bool any = false;
        bool covered = true;
        ZorvGeBox run{0, 0, 0, 0};
        for (std::size_t k = r; k < end; ++k) {
            if (!path.segment(k).measured()) {
                covered = covered && k + 1 == n;
                continue;
            }
            ZorvGeBox const& b = boxes[k];
            if (!any) {
                run = b;
                any = true;
            } else {
                widen(run, b.minX, b.minY);
                widen(run, b.maxX, b.maxY);
            }
        }
        if (runNear) {
            covered = covered && any;
            runNear->covered.push_back(covered ? 1 : 0);
        }
        if (!any) {
            if (runNear)
                runNear->first.push_back(runNear->items.size());
            continue;
        }
        near.clear();
        path.segmentsNear(run, near);
        if (runNear) {
            if (covered)
                runNear->items.insert(runNear->items.end(), near.begin(), near.end());
            runNear->first.push_back(runNear->items.size());
        }
        meets.resize(near.size());
        std::size_t from = 0;
        for (std::size_t k = r; k < end; ++k) {
            ZorvGeOffsetSegment const& s = path.segment(k);
            if (!s.measured())
                continue;
            ZorvGeBox const& box = boxes[k];
            while (from < near.size() && near[from] <= k)
                ++from;
            bool full = head[k] >= 0;
            for (std::size_t m = from; m < near.size(); ++m) {
                std::size_t const j = near[m];
                if (!boxes[j].overlaps(box))
                    continue;
                ZorvGeOffsetSegment const& t = path.segment(j);
                if (!t.measured())
                    continue;
                CZorvGePoint2d at;
                // (Segments one after the other join where the later starts, as jointOf tells.)
                bool const neighbours = j == k + 1 ? (at = t.start, true) : jointOf(path, k, j, at);
                // As k finds j (j "this"), and as j finds k.
                SelfMeet meet = SelfMeet::none, back = SelfMeet::none;
                if (neighbours) {
                    bool kj = true, jk = true;
                    if (offsetEndsAt(t, at) && offsetEndsAt(s, at))
                        mayMeetBeyondJointBothWays(t, s, at, room, kj, jk);
                    meet = kj ? SelfMeet::kernel : SelfMeet::joint;
                    back = jk ? SelfMeet::kernel : SelfMeet::joint;
                } else {
                    meet = selfMeetOf(t, s, false, at, room);
                    back = selfMeetOf(s, t, false, at, room);
                }
                meets[m] = meet;
                full = full || addsPoints(meet);
                if (!addsPoints(back))
                    continue;
                std::int32_t const e = static_cast<std::int32_t>(backs.size());
                backs.push_back({static_cast<std::uint32_t>(k), -1, back});
                if (tail[j] < 0)
                    head[j] = e;
                else
                    backs[static_cast<std::size_t>(tail[j])].next = e;
                tail[j] = e;
            }
            if (!full)
                continue;
            // The segment's pairs in order, earlier segments first, as it finds them itself.
            std::int32_t e = head[k];
            for (std::size_t m = 0; m < near.size(); ++m) {
                std::size_t const j = near[m];
                if (j == k || !boxes[j].overlaps(box))
                    continue;
                ZorvGeOffsetSegment const& t = path.segment(j);
                if (!t.measured())
                    continue;
                CZorvGePoint2d at;
                bool const neighbours = j == k + 1   ? (at = t.start, true)
                                        : j + 1 == k ? (at = s.start, true)
                                                     : jointOf(path, k, j, at);
                SelfMeet meet = m >= from ? meets[m] : neighbours ? SelfMeet::joint : SelfMeet::none;
                if (j < k && e >= 0 && backs[static_cast<std::size_t>(e)].other == j) {
                    meet = backs[static_cast<std::size_t>(e)].meet;
                    e = backs[static_cast<std::size_t>(e)].next;
                }
                points.add(path, k, j, meet, neighbours, at, tol, jointTol);
            }
            points.finish(path, k, tol, keyed);
        }
    }
}

namespace {

// A point in plain numbers.
struct XY {
    double x, y;
};

// A segment as the nearest-point search asks it, with the numbers it asks again and again worked
// out once: an arc's ends about its centre and its turn (those of withinSweep), a line's direction
// and its square length; within() and nearest() take the same steps on the same numbers as
// ZorvGeOffsetCurve::withinSweep and the segment's nearest point did when working them out anew.
struct NearestOf {
    ZorvGeOffsetCurve const& c;
    double ax = 0, ay = 0, bx = 0, by = 0, s = 0;
    bool half = false;
    double dx = 0, dy = 0, dd = 0;

    explicit NearestOf(ZorvGeOffsetCurve const& curve) : c(curve)
    {
        if (c.isArc) {
            ax = c.x0 - c.cx;
            ay = c.y0 - c.cy;
            bx = c.x1 - c.cx;
            by = c.y1 - c.cy;
            s = c.ccwArc ? 1.0 : -1.0;
            half = std::fabs(c.bulge) <= 1.0;
        } else {
            dx = c.x1 - c.x0;
            dy = c.y1 - c.y0;
            dd = dx * dx + dy * dy;
        }
    }

    [[gnu::always_inline]] bool within(double vx, double vy) const
    {
        if (half)
            return s * (ax * vy - ay * vx) >= 0.0 && s * (vx * by - vy * bx) >= 0.0;
        return !(s * (bx * vy - by * vx) > 0.0 && s * (vx * ay - vy * ax) > 0.0);
    }

    // The point of the segment nearest to p. (Always inline, as within: where the file's callers
    // grow the compiler otherwise stops inlining them in the search. The sweep is asked before
    // the length: the two are asked together, and a direction outside it needs no length.)
    [[gnu::always_inline]] XY nearest(double px, double py) const
    {
        if (c.isArc) {
            double const vx = px - c.cx, vy = py - c.cy;
            if (within(vx, vy)) {
                double const len = zorvGeLength(vx, vy);
                if (len > 0.0)
                    return {c.cx + vx * c.r / len, c.cy + vy * c.r / len};
            }
            return zorvGeLength(px - c.x1, py - c.y1) < zorvGeLength(px - c.x0, py - c.y0) ? XY{c.x1, c.y1}
                                                                                           : XY{c.x0, c.y0};
        }
        double t = dd > 0.0 ? ((px - c.x0) * dx + (py - c.y0) * dy) / dd : 0.0;
        t = std::clamp(t, 0.0, 1.0);
        return {c.x0 + t * dx, c.y0 + t * dy};
    }
};

} // namespace

double zorvGeOffsetNearest(ZorvGeOffsetCurve const& a, ZorvGeOffsetCurve const& b, CZorvGePoint2d& pa,
                           CZorvGePoint2d& pb, bool apart)
{
    // Points within the tolerance of both lie within twice it of each other (and rounding):
    // segments known to lie farther apart have none.
    if (!apart || zorvGeOffsetPlain()) {
        ZorvGeOffsetHit hits[2];
        double const scale = std::max({std::fabs(a.x0), std::fabs(a.y0), std::fabs(a.x1), std::fabs(a.y1),
                                       std::fabs(b.x0), std::fabs(b.y0), std::fabs(b.x1), std::fabs(b.y1), a.r, b.r,
                                       1.0});
        // (A point the meeting of the lines or circles gives is taken where it lies that near
        // both segments: for an arc, whether it lies within the sweep is asked of its direction
        // alone. An arc of radius 0.0083 and the source's arc of radius 1.4e4, far out at
        // (-7.8e5,-3.8e6) where the tolerance is 0.0038, gave a point 1.4e4 off the first.)
        double const near = 1e-9 * scale;
        int const count = zorvGeOffsetIntersect(a, b, near, hits);
        for (int k = 0; k < count; ++k) {
            if (a.distanceTo(hits[k].x, hits[k].y) <= near && b.distanceTo(hits[k].x, hits[k].y) <= near) {
                pa = pb = CZorvGePoint2d(hits[k].x, hits[k].y);
                return 0.0;
            }
        }
    }
    // Apart, the nearest points are an end of one and its nearest point on the other, or two
    // inner points on a line through both centres (an arc and a line: the arc's point whose
    // radius is square to the line). The first pair of the least distance is kept.
    NearestOf const na(a), nb(b);
    double best = -1.0;
    XY bestA{0.0, 0.0}, bestB{0.0, 0.0};
    auto consider = [&](XY const& p, XY const& q) __attribute__((always_inline)) {
        double const dx = p.x - q.x, dy = p.y - q.y;
        double const d = std::sqrt(dx * dx + dy * dy);
        if (best < 0.0 || d < best) {
            best = d;
            bestA = p;
            bestB = q;
        }
    };
    consider({a.x0, a.y0}, nb.nearest(a.x0, a.y0));
    consider({a.x1, a.y1}, nb.nearest(a.x1, a.y1));
    consider(na.nearest(b.x0, b.y0), {b.x0, b.y0});
    consider(na.nearest(b.x1, b.y1), {b.x1, b.y1});
    // (Inline, as nearest.)
    auto inner = [&](NearestOf const& arc, NearestOf const& other, bool arcIsA) __attribute__((always_inline)) {
        if (!arc.c.isArc)
            return;
        double ux = other.c.isArc ? other.c.cx - arc.c.cx : other.c.y0 - other.c.y1;
        double uy = other.c.isArc ? other.c.cy - arc.c.cy : other.c.x1 - other.c.x0;
        double const len = zorvGeLength(ux, uy);
        if (!(len > 0.0))
            return;
        ux *= arc.c.r / len;
        uy *= arc.c.r / len;
        for (double sgn : {1.0, -1.0}) {
            if (!arc.within(sgn * ux, sgn * uy))
                continue;
            XY const p{arc.c.cx + sgn * ux, arc.c.cy + sgn * uy};
            XY const q = other.nearest(p.x, p.y);
            if (arcIsA)
                consider(p, q);
            else
                consider(q, p);
        }
    };
    inner(na, nb, true);
    inner(nb, na, false);
    pa = CZorvGePoint2d(bestA.x, bestA.y);
    pb = CZorvGePoint2d(bestB.x, bestB.y);
    return best;
}

bool zorvGeOffsetNearVertex(ZorvGeOffsetSegments const& path, CZorvGePoint2d const& p, double tol)
{
    bool found = false;
    std::vector<CZorvGePoint2d> const& v = path.vertices();
    if (zorvGeOffsetPlain()) {
        for (CZorvGePoint2d const& q : v)
            found = found || q.distanceTo(p) <= tol;
        return found;
    }
    path.index().query(zorvGeOffsetPointBox(p, tol), [&](int k) {
        std::size_t const i = static_cast<std::size_t>(k);
        if (v[i].distanceTo(p) <= tol || (i + 1 < v.size() && v[i + 1].distanceTo(p) <= tol))
            found = true;
    });
    return found;
}
