// CZorvGeCircArc2d: intersections with lines and arcs, closest points, tangent, perpendicular,
// offset and the inside test of the offset's clipping.
#include "zorvge/geentity2d/zorvgecircarc2d.h"

#include "zorvge/geentity2d/zorvgeelliparc2d.h"

#include "zorvge/geentity2d/zorvgeline2d.h"
#include "zorvge/geentity2d/zorvgepolyline2d.h"
#include "zorvge/gemath/zorvge.h"

#include <cfloat>
#include <cmath>
#include <numbers>

namespace {

using ZorvGe::kTwoPi;

// Keeps p1/p2 by the mode's flags: both, the first, the second (moved to p1) or none.
int keepByMode(CZorvGeEntity2d::Intersect mode, bool onThis1, bool onArg1, bool onThis2, bool onArg2,
               CZorvGePoint2d& p1, CZorvGePoint2d const& p2)
{
    // Both flags start as true, so the unbounded mode, which has no case of its own, keeps both
    // points.
    bool keep1 = true;
    bool keep2 = true;
    switch (mode) {
    // "This" is the arc and "arg" the other curve. Unbounding one side drops its test and leaves
    // the other side's test in force.
    case CZorvGeEntity2d::kOnBoth:
        keep1 = onThis1 && onArg1;
        keep2 = onThis2 && onArg2;
        break;
    case CZorvGeEntity2d::kThisUnbounded:
        keep1 = onArg1;
        keep2 = onArg2;
        break;
    case CZorvGeEntity2d::kArgUnbounded:
        keep1 = onThis1;
        keep2 = onThis2;
        break;
    default:
        break;
    }
    if (keep1 && keep2)
        return 2;
    if (keep1)
        return 1;
    // A single surviving point has to be in p1, because callers with a count of 1 read only that
    // one.
    if (keep2) {
        p1 = p2;
        return 1;
    }
    return 0;
}

} // namespace

// Puts the endless line into the circle's equation, solves the quadratic A*t*t + B*t + E = 0, and
// then lets the mode decide which roots lie on the segment and on the arc. For a circle of radius
// 5 at the origin and the line y = 3, A = 1, B = 0 and E = -16, so D = 64 and the points are (4,3)
// and (-4,3).
bool CZorvGeCircArc2d::intersectWith(CZorvGeLine2d const& line, int& count, CZorvGePoint2d& p1, CZorvGePoint2d& p2,
                                     CZorvGeEntity2d::Intersect mode, double tol) const
{
    CZorvGePoint2d const P = line.startPoint();
    CZorvGePoint2d const Q = line.endPoint();
    CZorvGePoint2d const& O = m_center;
    double const r = m_radius;
    count = 0;

    // A vertical line has no slope, so there x is fixed and the unknown is y; otherwise the
    // unknown is x.
    bool const vertical = std::fabs(Q.x - P.x) < tol;
    double m = 0.0;
    double A, B, E;
    if (vertical) {
        A = 1.0;
        B = -2.0 * O.y;
        E = O.y * O.y + (P.x - O.x) * (P.x - O.x) - r * r;
    } else {
        m = (Q.y - P.y) / (Q.x - P.x);
        // k is the line's height at x = 0, measured from the centre's height, which keeps the
        // centre's y out of the other terms.
        double const k = P.y - m * P.x - O.y;
        A = m * m + 1.0;
        B = 2.0 * k * m - 2.0 * O.x;
        E = O.x * O.x + k * k - r * r;
    }
    double const D = B * B - 4.0 * A * E;
    if (std::fabs(A) < 0.001)
        return false;
    // No real root means that the line misses the circle; count is still 0 from above.
    if (D < 0.0)
        return false;

    auto toPoint = [&](double root) {
        if (vertical)
            return CZorvGePoint2d(P.x, root);
        return CZorvGePoint2d(root, m * root - m * P.x + P.y);
    };
    // For a full circle the angular test is skipped, so each root counts as on the arc.
    bool const full = std::fabs(std::fabs(m_endAng - m_startAng) - kTwoPi) <= tol || std::fabs(m_endAng - m_startAng) <= tol;

    // The two roots have merged and the line touches the circle, so a single point is reported
    // rather than two almost equal ones.
    if (std::fabs(D) < tol) {
        p1 = toPoint(-B / (2.0 * A));
        bool const onLine = line.isOn(p1, tol) != 0;
        bool const onArc = full || isOn(p1, tol) != 0;
        switch (mode) {
        case kOnBoth:
            count = (onArc && onLine) ? 1 : 0;
            break;
        case kThisUnbounded:
            count = onLine ? 1 : 0;
            break;
        case kArgUnbounded:
            count = onArc ? 1 : 0;
            break;
        case kBothUnbounded:
            count = 1;
            break;
        default:
            break;
        }
        return count != 0;
    }

    double const root = std::sqrt(D);
    // A is at least 1, so p1 has the larger root: the point further along x, or the higher one on
    // a vertical line.
    p1 = toPoint((-B + root) / (2.0 * A));
    p2 = toPoint((-B - root) / (2.0 * A));
    bool const onLine1 = line.isOn(p1, tol) != 0;
    bool const onLine2 = line.isOn(p2, tol) != 0;
    bool const onArc1 = full || isOn(p1, tol) != 0;
    bool const onArc2 = full || isOn(p2, tol) != 0;
    count = keepByMode(mode, onArc1, onLine1, onArc2, onLine2, p1, p2);
    return count != 0;
}

// Works on the two full circles first and applies the arcs' spans only at the end, through isOn
// and the mode.
bool CZorvGeCircArc2d::intersectWith(CZorvGeCircArc2d const& other, int& count, CZorvGePoint2d& p1,
                                     CZorvGePoint2d& p2, CZorvGeEntity2d::Intersect mode, double tol) const
{
    CZorvGePoint2d const& c1 = m_center;
    CZorvGePoint2d const& c2 = other.m_center;
    double const r1 = m_radius;
    double const r2 = other.m_radius;
    double const dx = c2.x - c1.x;
    double const dy = c2.y - c1.y;
    double const d = c1.distanceTo(c2);

    if (r1 + r2 + tol < d)
        return false;
    // One circle lies inside the other without reaching it: radii 5 and 2 with centres 1 apart
    // give 3 > 1.
    if (std::fabs(r1 - r2 - tol) > d)
        return false;
    // Concentric circles share no single point.
    if (d == 0.0)
        return false;

    if (std::fabs(d - r1 - r2) < tol) {
        // The circles touch from outside: the point counts only where the arcs share an end.
        CZorvGePoint2d const s = startPoint();
        CZorvGePoint2d const e = endPoint();
        CZorvGePoint2d const os = other.startPoint();
        CZorvGePoint2d const oe = other.endPoint();
        if (os.isEqualTo(s, 0.001) || os.isEqualTo(e, 0.001)) {
            count = 1;
            p1 = os;
            return true;
        }
        if (oe.isEqualTo(s, 0.001) || oe.isEqualTo(e, 0.001)) {
            count = 1;
            p1 = oe;
            return true;
        }
        return false;
    }

    // a is the distance from this centre, along the line of centres, to the chord the circles
    // share, and h is half that chord. Two circles of radius 5 with centres (0,0) and (8,0) have a
    // = 4 and h = 3, so the points are (4,3) and (4,-3). The division needs the d == 0 case to be
    // gone already.
    double const a = (r1 * r1 - r2 * r2 + d * d) / (2.0 * d);
    CZorvGePoint2d const M(c1.x + dx * a / d, c1.y + dy * a / d);
    // Near a touching position rounding can push the difference just below 0; fabs keeps the root
    // from becoming NaN.
    double const h = std::sqrt(std::fabs(r1 * r1 - a * a));
    CZorvGeVector2d const o(-dy * h / d, dx * h / d);
    p1 = M + o;
    p2 = M - o;

    bool const on1 = isOn(p1, tol) != 0;
    bool const on2 = isOn(p2, tol) != 0;
    bool const other1 = other.isOn(p1, tol) != 0;
    bool const other2 = other.isOn(p2, tol) != 0;
    count = keepByMode(mode, on1, other1, on2, other2, p1, p2);
    return count != 0;
}

bool CZorvGeCircArc2d::intersectWith(CZorvGeEllipArc2d const& ellipse, int& count,
                                     std::vector<CZorvGePoint2d>& points, CZorvGeEntity2d::Intersect mode,
                                     double tol) const
{
    if (mode < kOnBoth || mode > kBothUnbounded)
        return false;
    // The roles are exchanged in this call, with the arc now the argument, so the mode has to pass
    // through swappedMode or the wrong curve would be unbounded.
    return ellipse.intersectWith(*this, count, points, swappedMode(mode), tol);
}

bool CZorvGeCircArc2d::intersectWith(CZorvGePolyline2d const& polyline, int& count,
                                     std::vector<CZorvGePoint2d>& points, CZorvGeEntity2d::Intersect mode,
                                     double tol) const
{
    if (mode < kOnBoth || mode > kBothUnbounded)
        return false;
    return polyline.intersectWith(*this, count, points, swappedMode(mode), tol);
}

// The nearest point of the whole circle lies in the direction of p. If the arc does not cover that
// direction, the nearer end is the answer, with the start winning a tie.
CZorvGePoint2d CZorvGeCircArc2d::closestPointTo(CZorvGePoint2d const& p, double tol) const
{
    double const a = m_center.angleTo(p);
    CZorvGePoint2d const q = pointAtAngle(a);
    // q was built at the arc's radius, so in effect only the angular part of isOn decides here.
    if (isOn(q, tol))
        return q;
    CZorvGePoint2d const s = startPoint();
    CZorvGePoint2d const e = endPoint();
    if (e.distanceTo(p) < s.distanceTo(p))
        return e;
    return s;
}

CZorvGePoint2d CZorvGeCircArc2d::closestPointTo(CZorvGeLine2d const& line, CZorvGePoint2d& q, double tol) const
{
    // The foot of the centre on the line gives the direction to try first. q must always be the
    // partner of the returned point, so the end cases below replace it.
    q = line.closestPointTo(m_center, tol);
    CZorvGePoint2d const s = pointAtAngle(m_center.angleTo(q));
    if (isOn(s, tol))
        return s;
    CZorvGePoint2d const S = startPoint();
    CZorvGePoint2d const E = endPoint();
    CZorvGePoint2d const qS = line.closestPointTo(S, tol);
    CZorvGePoint2d const qE = line.closestPointTo(E, tol);
    if (E.distanceTo(qE) < S.distanceTo(qS)) {
        q = qE;
        return E;
    }
    q = qS;
    return S;
}

// Tries the two points that face each other on the line of centres. Failing that, it takes each
// end of the other arc with its closest point here and keeps the nearer pair.
CZorvGePoint2d CZorvGeCircArc2d::closestPointTo(CZorvGeCircArc2d const& other, CZorvGePoint2d& q, double tol) const
{
    double const a = m_center.angleTo(other.m_center);
    CZorvGePoint2d const s = pointAtAngle(a);
    // The angle may pass 2*pi, which does no harm: isOn works the angle out again from the point.
    CZorvGePoint2d const facing = other.pointAtAngle(a + std::numbers::pi);
    if (isOn(s, tol) && other.isOn(facing, tol)) {
        q = facing;
        return s;
    }
    CZorvGePoint2d const S2 = other.startPoint();
    CZorvGePoint2d const E2 = other.endPoint();
    CZorvGePoint2d const sS = closestPointTo(S2, tol);
    CZorvGePoint2d const sE = closestPointTo(E2, tol);
    if (sE.distanceTo(E2) < sS.distanceTo(S2)) {
        q = E2;
        return sE;
    }
    q = S2;
    return sS;
}

// Relies on closestPointTo to fill q with the partner of the point it returns.
double CZorvGeCircArc2d::distanceTo(CZorvGeCircArc2d const& other, double tol) const
{
    CZorvGePoint2d q;
    CZorvGePoint2d const c = closestPointTo(other, q, tol);
    return c.distanceTo(q);
}

// The centre, p and the touching point form a right triangle, with l the length of the tangent and
// phi the angle at the centre. Radius 3 and distance 5 give l = 4 and phi = atan(4/3), about
// 0.927. The point p must not lie inside the circle, where l would be the root of a negative
// number.
bool CZorvGeCircArc2d::tangent(CZorvGePoint2d const& p, CZorvGeLine2d& out, double tol) const
{
    double const d = p.distanceTo(m_center);
    double const a = m_center.angleTo(p);
    double const l = std::sqrt(d * d - m_radius * m_radius);
    double const phi = std::atan(l / m_radius);
    CZorvGePoint2d const t1 = pointAtAngle(a + phi);
    CZorvGePoint2d const t2 = pointAtAngle(a - phi);
    out.set(p, t2.distanceTo(p) < t1.distanceTo(p) ? t2 : t1);
    return isOn(out.endPoint(), tol) != 0;
}

// A line through the centre meets the circle at a right angle, so the foot is sought by
// intersecting such probe lines with the arc. The vector runs from the foot to p, and v is left
// alone when no probe succeeds.
bool CZorvGeCircArc2d::perpVecFromPoint(CZorvGePoint2d& p, CZorvGeVector2d& v, double tol)
{
    // Exactly one crossing of this arc with the probe line gives the foot.
    auto footOn = [&](CZorvGeLine2d const& g, Intersect mode) {
        int count = 0;
        CZorvGePoint2d q1, q2;
        intersectWith(g, count, q1, q2, mode, tol);
        if (count != 1)
            return false;
        v = p - q1;
        return true;
    };
    CZorvGeLine2d g(p, m_center);
    // From inside, the stretch from p to the centre does not cross the circle, so the probes start
    // at p and go outward first, then the opposite way. The order decides which foot wins.
    if (g.length() <= m_radius) {
        CZorvGeVector2d const w = p - m_center;
        if (footOn(CZorvGeLine2d(p, w * (2.0 * m_radius)), kOnBoth))
            return true;
        if (footOn(CZorvGeLine2d(p, -w * (2.0 * m_radius)), kOnBoth))
            return true;
        // The last attempt drops the arc's span, so a foot on the rest of the circle is accepted
        // as well.
        if (footOn(CZorvGeLine2d(p, w * (2.0 * m_radius)), kThisUnbounded))
            return true;
        return false;
    }
    // From outside, the segment to the centre crosses the circle once, so the only question is
    // whether the arc covers that point; the second call drops this condition.
    if (footOn(g, kOnBoth))
        return true;
    if (footOn(g, kThisUnbounded))
        return true;
    return false;
}

bool CZorvGeCircArc2d::offset(CZorvGePoint2d& side, double dist)
{
    // A distance of 0 asks for the offset through the pick point. With radius 5 and a pick 3 from
    // the centre, in a direction the arc covers, dist becomes 2 and the new radius 3.
    if (dist == 0.0)
        dist = distanceTo(side, FLT_EPSILON);
    // The limit keeps a shrinking radius above 0, and it applies to growing as well. The negated
    // form also turns away NaN.
    if (!(dist < m_radius))
        return false;
    if (side.distanceTo(m_center) <= m_radius)
        m_radius -= dist;
    else
        m_radius += dist;
    return true;
}

bool CZorvGeCircArc2d::isInside(CZorvGePoint2d const& p, double tol) const
{
    double const a = m_center.angleTo(p);
    // tol serves in two units here: radians at both ends of the span and length at the radius.
    return m_startAng - tol <= a && a <= m_endAng + tol && p.distanceTo(m_center) - tol <= m_radius;
}
