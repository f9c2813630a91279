/*
 * Implements a 3D segment held as two end points, from which direction, length and parameters are
 * worked out on each call. Parameter 0 is the start and 1 the end, while distances run along the
 * segment from the start. Projecting a point onto the segment is the basis of the nearest-point,
 * distance and on-segment tests, and these in turn serve the plane intersection and the conversion
 * of points to parameters. The set and transform methods change the end points in place and return
 * the line, so calls can be chained.
 */
#include "zorvge/curves3d/zorvgeline3d.h"

#include "zorvge/curves3d/zorvgeplane.h"

#include <cmath>

namespace {

// Handed to normal() wherever a unit direction is made; it is also the end tolerance in isOn and
// the on-segment tolerance for plane crossings.
constexpr double kUnitTolerance = 0.001;

} // namespace

// Built from the axis vectors, which are constant-initialised and so hold their values first.
const CZorvGeLine3d CZorvGeLine3d::kXAxis(CZorvGePoint3d::kOrigin, CZorvGeVector3d::kXAxis);
const CZorvGeLine3d CZorvGeLine3d::kYAxis(CZorvGePoint3d::kOrigin, CZorvGeVector3d::kYAxis);
const CZorvGeLine3d CZorvGeLine3d::kZAxis(CZorvGePoint3d::kOrigin, CZorvGeVector3d::kZAxis);

CZorvGeLine3d::CZorvGeLine3d()
{
    setKind(ZorvGe::kLine3d);
}

CZorvGeLine3d::CZorvGeLine3d(CZorvGeLine3d const& src) : CZorvGeEntity3d(src), m_start(src.m_start), m_end(src.m_end)
{
    setKind(ZorvGe::kLine3d);
}

// The length of v becomes the length of the segment: p (1,0,0) with v (0,2,0) ends at (1,2,0).
CZorvGeLine3d::CZorvGeLine3d(CZorvGePoint3d const& p, CZorvGeVector3d const& v) : m_start(p), m_end(p + v)
{
    setKind(ZorvGe::kLine3d);
}

CZorvGeLine3d::CZorvGeLine3d(CZorvGePoint3d const& p, CZorvGePoint3d const& q) : m_start(p), m_end(q)
{
    setKind(ZorvGe::kLine3d);
}

CZorvGeLine3d::~CZorvGeLine3d() = default;

CZorvGeLine3d& CZorvGeLine3d::operator=(CZorvGeLine3d const& src)
{
    m_start = src.m_start;
    m_end = src.m_end;
    // The kind is set directly because the base assignment dispatches a line back to this
    // operator, and calling it here would recurse without end.
    setKind(ZorvGe::kLine3d);
    return *this;
}

CZorvGeLine3d& CZorvGeLine3d::set(CZorvGePoint3d const& p, CZorvGeVector3d const& v)
{
    m_start = p;
    m_end = p + v;
    return *this;
}

CZorvGeLine3d& CZorvGeLine3d::set(CZorvGePoint3d const& p, CZorvGePoint3d const& q)
{
    m_start = p;
    m_end = q;
    return *this;
}

CZorvGeLine3d& CZorvGeLine3d::setStart(CZorvGePoint3d const& p)
{
    m_start = p;
    return *this;
}

CZorvGeLine3d& CZorvGeLine3d::setEnd(CZorvGePoint3d const& p)
{
    m_end = p;
    return *this;
}

void CZorvGeLine3d::getPoints(CZorvGePoint3d& s, CZorvGePoint3d& e) const
{
    s = m_start;
    e = m_end;
}

CZorvGePoint3d CZorvGeLine3d::midPoint() const
{
    return CZorvGePoint3d((m_start.x + m_end.x) / 2.0, (m_start.y + m_end.y) / 2.0, (m_start.z + m_end.z) / 2.0);
}

CZorvGeVector3d CZorvGeLine3d::direction() const
{
    return m_end - m_start;
}

double CZorvGeLine3d::length() const
{
    return direction().length();
}

bool CZorvGeLine3d::operator==(CZorvGeLine3d const& other) const
{
    return m_start == other.m_start && m_end == other.m_end;
}

bool CZorvGeLine3d::operator!=(CZorvGeLine3d const& other) const
{
    return !(*this == other);
}

bool CZorvGeLine3d::isEqualTo(CZorvGeLine3d const& other, double const& tol) const
{
    // Ends are compared in order, so a segment and its reverse differ unless their ends lie within
    // tol of each other.
    return m_start.distanceTo(other.m_start) <= tol && m_end.distanceTo(other.m_end) <= tol;
}

CZorvGeLine3d& CZorvGeLine3d::translateBy(CZorvGeVector3d const& v)
{
    m_start += v;
    m_end += v;
    return *this;
}

CZorvGeLine3d& CZorvGeLine3d::scaleBy(double s, CZorvGePoint3d const& base)
{
    m_start.scaleBy(s, base);
    m_end.scaleBy(s, base);
    return *this;
}

CZorvGeLine3d& CZorvGeLine3d::scaleBy(double sx, double sy, double sz, CZorvGePoint3d const& base)
{
    m_start.scaleBy(sx, sy, sz, base);
    m_end.scaleBy(sx, sy, sz, base);
    return *this;
}

CZorvGeLine3d& CZorvGeLine3d::mirror(CZorvGePlane const& plane)
{
    m_start.mirror(plane);
    m_end.mirror(plane);
    return *this;
}

CZorvGeLine3d& CZorvGeLine3d::rotateBy(double angle, CZorvGeVector3d const& axis)
{
    // The axis passes through the origin, not through the segment. To turn about another point,
    // translate that point to the origin first and back afterwards.
    m_start.rotateBy(angle, axis, CZorvGePoint3d::kOrigin);
    m_end.rotateBy(angle, axis, CZorvGePoint3d::kOrigin);
    return *this;
}

bool CZorvGeLine3d::isOn(CZorvGePoint3d const& p, double tol) const
{
    // Two tolerances are at work: kUnitTolerance is how far the projection may overrun an end
    // before it is clamped, tol how far p may lie from the result. The comparison is strict, so a
    // tol of 0 accepts no point.
    return distanceTo(p, kUnitTolerance) < tol;
}

double CZorvGeLine3d::distanceTo(CZorvGePoint3d const& p, double tol) const
{
    return closestPointTo(p, tol).distanceTo(p);
}

double CZorvGeLine3d::distanceTo(CZorvGeLine3d const& line, double tol) const
{
    CZorvGePoint3d q = CZorvGePoint3d::kOrigin;
    const CZorvGePoint3d c = closestPointTo(line, q, tol);
    return (c - q).length();
}

CZorvGePoint3d CZorvGeLine3d::closestPointTo(CZorvGePoint3d const& p, double tol) const
{
    const CZorvGeVector3d u = direction().normal(kUnitTolerance);
    // With u of unit length, t is a distance from the start, not a parameter. On (0,0,0)-(10,0,0)
    // the point (4,3,0) gives t = 4 and the result (4,0,0), while (12,3,0) gives 12 and is clamped
    // to the end. An overrun of up to tol is not clamped, so the result may lie that far outside.
    const double t = u.dotProduct(p - m_start);
    if (t < -tol)
        return m_start;
    if (t > length() + tol)
        return m_end;
    return m_start + u * t;
}

bool CZorvGeLine3d::closestPoint(CZorvGePoint3d const& p, CZorvGePoint3d& out, double tol) const
{
    const CZorvGeVector3d u = direction().normal(kUnitTolerance);
    const double t = u.dotProduct(p - m_start);
    // Unlike closestPointTo, a foot beyond an end is refused instead of clamped, and out is left
    // untouched.
    if (t < -tol || t > length() + tol)
        return false;
    out = m_start + u * t;
    return true;
}

bool CZorvGeLine3d::perpVecFromPoint(CZorvGePoint3d& p, CZorvGeVector3d& v, double tol)
{
    CZorvGePoint3d foot;
    if (!closestPoint(p, foot, tol))
        return false;
    // v leads from p to its foot on the segment; when there is no foot it keeps its old value.
    v = foot - p;
    return true;
}

CZorvGePoint3d CZorvGeLine3d::closestPointTo(CZorvGeLine3d const& line, CZorvGePoint3d& pointOnLine,
                                             double tol) const
{
    // Closest points of two segments: this one s + u*sc (0 <= sc <= 1), the other
    // s' + v*tc (0 <= tc <= 1).
    const CZorvGeVector3d u = direction();
    const CZorvGeVector3d v = line.direction();
    const CZorvGeVector3d w = m_start - line.m_start;
    const double A = u.dotProduct(u);
    const double B = u.dotProduct(v);
    const double C = v.dotProduct(v);
    const double D1 = u.dotProduct(w);
    const double E = v.dotProduct(w);
    // den is zero for parallel directions. Otherwise the unbounded solution is sc = (B*E - C*D1) /
    // den and tc = (A*E - B*D1) / den. For (0,0,0)-(10,0,0) and (4,-3,5)-(4,3,5), A = 100, B = 0,
    // C = 36, D1 = -40 and E = 18, so den = 3600, sc = 0.4, tc = 0.5 and the points are (4,0,0)
    // and (4,0,5).
    const double den = A * C - B * B;

    double sN = 0.0;
    double sD = den;
    double tN = 0.0;
    double tD = den;
    // The second test matters when tol is 0: a den of exactly zero must not become a divisor.
    if (den >= tol && den > 0.0) {
        sN = B * E - C * D1;
        tN = A * E - B * D1;
        // Once this segment is pinned to an end, the other parameter must be solved again: E / C
        // projects this start onto the other line, (E + B) / C this end.
        if (sN < 0.0) {
            sN = 0.0;
            tN = E;
            tD = C;
        } else if (sN > sD) {
            sN = sD;
            tN = E + B;
            tD = C;
        }
    } else {
        // A segment that is a single point: the nearest point of the other segment to it.
        if (C == 0.0) {
            pointOnLine = line.m_start;
            return closestPointTo(line.m_start, 0.0);
        }
        if (A == 0.0) {
            pointOnLine = line.closestPointTo(m_start, 0.0);
            return m_start;
        }
        // (Nearly) parallel segments: the closest points are not unique. Start from this
        // segment's start and its nearest point on the other segment; when that point is an
        // end of the other segment, this segment's point is recomputed against it below.
        sN = 0.0;
        sD = 1.0;
        tN = E;
        tD = C;
    }

    // The other segment is now pinned to its start, or below to its end, and that point is
    // projected back onto this one, limited to 0..1. For the parallel pair (0,0,0)-(10,0,0) and
    // (4,3,0)-(8,3,0), tN = -16 becomes 0 and -D1 / A = 40 / 100, giving (4,0,0) and (4,3,0).
    if (tN < 0.0) {
        tN = 0.0;
        if (-D1 < 0.0) {
            sN = 0.0;
        } else if (-D1 > A) {
            sN = sD;
        } else {
            sN = -D1;
            sD = A;
        }
    } else if (tN > tD) {
        tN = tD;
        if (B - D1 < 0.0) {
            sN = 0.0;
        } else if (B - D1 > A) {
            sN = sD;
        } else {
            sN = B - D1;
            sD = A;
        }
    }

    // Neither divisor is zero here: sD is den, 1 or A, tD is den or C, and the branches above have
    // dealt with the zero cases.
    const double sc = sN / sD;
    const double tc = tN / tD;
    pointOnLine = line.m_start + v * tc;
    return m_start + u * sc;
}

void CZorvGeLine3d::getPerpLine(CZorvGePoint3d const& p, CZorvGeLine3d& out) const
{
    const CZorvGeVector3d u = direction().normal(kUnitTolerance);
    const double t = u.dotProduct(p - m_start);
    // The foot is not limited to the segment: for (0,0,0)-(10,0,0) and p (12,3,0) the result runs
    // from (12,0,0) to p.
    out.set(m_start + u * t, p);
}

void CZorvGeLine3d::getPerpPlane(CZorvGePoint3d const& p, CZorvGePlane& out) const
{
    const CZorvGeVector3d dir = direction();
    // The direction serves as the normal without being scaled to unit length, and the last
    // coefficient puts p on the plane: direction (0,0,2) and p (1,1,3) give 0, 0, 2, -6, which is
    // z = 3.
    out.set(dir.x, dir.y, dir.z, -dir.dotProduct(p.asVector()));
}

CZorvGeVector3d CZorvGeLine3d::normalAtPlane(CZorvGePlane& pl)
{
    const CZorvGeVector3d dir = direction();
    const double z = (pl.b * dir.x - pl.a * dir.y) / (pl.c * dir.x + pl.a * dir.z);
    const double x = -(pl.c * z + pl.b) / pl.a;
    return CZorvGeVector3d(x, 1.0, z);
}

bool CZorvGeLine3d::isParallelTo(CZorvGeLine3d const& line, double tol) const
{
    return direction().isParallelTo(line.direction(), tol);
}

bool CZorvGeLine3d::isColinearTo(CZorvGeLine3d const& line, double tol) const
{
    return direction().isCodirectionalTo(line.direction(), tol);
}

bool CZorvGeLine3d::isPerpendicularTo(CZorvGeLine3d const& line, double tol) const
{
    return direction().isPerpendicularTo(line.direction(), tol);
}

bool CZorvGeLine3d::intersectWith(CZorvGePlane const& plane, CZorvGePoint3d& out, CZorvGeEntity3d::Intersect mode,
                                  double tol) const
{
    const CZorvGeVector3d n = plane.getNorm();
    const CZorvGeVector3d u = direction().normal(kUnitTolerance);
    const double k = u.dotProduct(n);
    // Signed distance from the start to the plane, measured against the unit normal, so that
    // planes whose coefficients are not normalised meet the line at the right point.
    const double w = -plane.signedDistanceTo(m_start);
    if (std::fabs(k) < tol) {
        // Parallel: the whole line lies in the plane when its start does (either side);
        // otherwise there is no crossing.
        if (std::fabs(w) < tol) {
            out = m_start;
            return true;
        }
        out = CZorvGePoint3d::kOrigin;
        return false;
    }
    // w / k is the distance to travel along the unit direction. From (0,0,0) towards (0,0,10), the
    // plane z = 4 with normal (0,0,1) gives 4 / 1 and the point (0,0,4). out is set before the
    // on-segment test, so it holds the crossing even when that test fails.
    out = m_start + u * (w / k);
    if (mode == CZorvGeEntity3d::kThisUnbounded)
        return true;
    return isOn(out, kUnitTolerance);
}

double CZorvGeLine3d::length(double from, double to, double tol) const
{
    if (std::fabs(from - to) < tol)
        return 0.0;
    // Parameters outside 0..1 yield 0 instead of being clamped. Inside, their order does not
    // matter: on a length of 10, 0.2 and 0.7 give 5 either way.
    if (from < 0.0 || from > 1.0 || to < 0.0 || to > 1.0)
        return 0.0;
    return pointAtParam(from).distanceTo(pointAtParam(to));
}

double CZorvGeLine3d::distAtParam(double t) const
{
    // t is not limited: 1.5 on a length of 10 gives 15.
    return length() * t;
}

double CZorvGeLine3d::paramAtDist(double from, double dist, bool forward, double tol) const
{
    const double len = length();
    if (forward) {
        // The distance is turned into a share of the length, so tol is compared in parameter
        // units: length 10, from 0.2 and dist 3 give 0.5. An overrun of 1 within tol is snapped to
        // 1.
        double p = from + dist / len;
        if (p > 1.0 + tol)
            p = -0.0;
        if (p > 1.0)
            p = 1.0;
        return p;
    }
    // Backwards, 0.5 less 3 / 10 gives 0.2. A result below -tol is reported as -1, one between
    // -tol and 0 becomes 0.
    double p = from - dist / len;
    if (p < -tol)
        return -1.0;
    if (p < 0.0)
        p = 0.0;
    return p;
}

double CZorvGeLine3d::paramAtPoint(CZorvGePoint3d p, double tol) const
{
    // This test must come first, since the straight distance from the start matches the distance
    // along the segment only for a point on it. Callers have to check for -1 before using the
    // result as a parameter.
    if (!isOn(p, tol))
        return -1.0;
    return paramAtDist(0.0, m_start.distanceTo(p), true, tol);
}

double CZorvGeLine3d::distAtPoint(CZorvGePoint3d p, double tol) const
{
    if (!isOn(p, tol))
        return -1.0;
    return m_start.distanceTo(p);
}

CZorvGePoint3d CZorvGeLine3d::pointAtParam(double t) const
{
    // A t outside 0..1 yields a point on the extended line.
    return m_start + direction() * t;
}

CZorvGePoint3d CZorvGeLine3d::pointAtDist(double d) const
{
    return m_start + direction() * paramAtDist(0.0, d, true, kUnitTolerance);
}

void CZorvGeLine3d::save(CFile* file) const
{
    // Only the two points are written, start first, and read must keep this order. The kind is not
    // stored, so a reader has to know beforehand that a line follows.
    m_start.save(file);
    m_end.save(file);
}

void CZorvGeLine3d::read(CFile* file)
{
    m_start.read(file);
    m_end.read(file);
}
