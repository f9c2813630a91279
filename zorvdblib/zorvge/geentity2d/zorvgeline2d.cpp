/*
 * Implements a straight segment held as a start and an end point, with measuring, nearest-point,
 * intersection, overlap and offset operations. Much of it rests on one chain: isOn asks
 * distanceTo, which asks closestPointTo, and the line intersection uses isOn to apply its bounding
 * mode, so a change to the nearest-point code reaches all of these. The nearest-point searches
 * against a line or an arc first try an intersection and compare candidate points only when there
 * is none. Meets with arcs, ellipses and polylines are handed to the other curve with the mode
 * swapped.
 */
#include "zorvge/geentity2d/zorvgeline2d.h"

#include "zorvge/geentity2d/zorvgeelliparc2d.h"

#include "zorvge/geentity2d/zorvgecircarc2d.h"
#include "zorvge/geentity2d/zorvgepolyline2d.h"
#include "zorvge/geentity2d/zorvgerecordlimit.h"
#include "zorvge/gemath/zorvgematrix2d.h"

#include <cfloat>
#include <cmath>
#include <numbers>

// The axes are segments of length 1 from the origin, not endless lines; an intersection has to
// extend them through its mode. They are built from literal coordinates, so they do not depend on
// kOrigin being initialised first.
const CZorvGeLine2d CZorvGeLine2d::kXAxis(CZorvGePoint2d(0.0, 0.0), CZorvGeVector2d(1.0, 0.0));
const CZorvGeLine2d CZorvGeLine2d::kYAxis(CZorvGePoint2d(0.0, 0.0), CZorvGeVector2d(0.0, 1.0));

CZorvGeLine2d::CZorvGeLine2d() : m_start(CZorvGePoint2d::kOrigin), m_end(CZorvGePoint2d::kOrigin)
{
    setKind(ZorvGe::kLine2d);
}

CZorvGeLine2d::CZorvGeLine2d(CZorvGeLine2d const& src)
    : CZorvGeEntity2d(src), m_start(src.m_start), m_end(src.m_end)
{
    setKind(ZorvGe::kLine2d);
}

CZorvGeLine2d::CZorvGeLine2d(CZorvGePoint2d const& start, CZorvGePoint2d const& end) : m_start(start), m_end(end)
{
    setKind(ZorvGe::kLine2d);
}

// The vector is the displacement to the end point, so its length becomes the length of the
// segment.
CZorvGeLine2d::CZorvGeLine2d(CZorvGePoint2d const& start, CZorvGeVector2d const& v)
    : m_start(start), m_end(start + v)
{
    setKind(ZorvGe::kLine2d);
}

CZorvGeLine2d::~CZorvGeLine2d() = default;

// Copies the fields directly. Calling the base operator= would dispatch on the kind back to this
// function and recurse without end.
CZorvGeLine2d& CZorvGeLine2d::operator=(CZorvGeLine2d const& src)
{
    m_start = src.m_start;
    m_end = src.m_end;
    setKind(ZorvGe::kLine2d);
    return *this;
}

CZorvGeLine2d& CZorvGeLine2d::set(CZorvGePoint2d const& start, CZorvGePoint2d const& end)
{
    m_start = start;
    m_end = end;
    return *this;
}

CZorvGeLine2d& CZorvGeLine2d::set(CZorvGePoint2d const& start, CZorvGeVector2d const& v)
{
    m_start = start;
    m_end = start + v;
    return *this;
}

void CZorvGeLine2d::getPoints(CZorvGePoint2d& start, CZorvGePoint2d& end) const
{
    start = m_start;
    end = m_end;
}

CZorvGePoint2d CZorvGeLine2d::midPoint() const
{
    return CZorvGePoint2d((m_start.x + m_end.x) / 2.0, (m_start.y + m_end.y) / 2.0);
}

double CZorvGeLine2d::segmentLength() const
{
    return (m_end - m_start).length();
}

// Divides by the length, so the two end points must differ.
CZorvGeVector2d CZorvGeLine2d::direction() const
{
    return (m_end - m_start) / segmentLength();
}

// Exact and direction-sensitive: the same segment with its ends exchanged compares unequal, which
// is why overlap also tests a reversed copy.
bool CZorvGeLine2d::operator==(CZorvGeLine2d const& other) const
{
    return m_start == other.m_start && m_end == other.m_end;
}

bool CZorvGeLine2d::operator!=(CZorvGeLine2d const& other) const
{
    return !(*this == other);
}

// Each coordinate is compared on its own and a difference of exactly tol still passes, so an end
// point may be off by tol in x and in y at once. Start is matched with start, so a reversed
// segment is not equal.
bool CZorvGeLine2d::isEqualTo(CZorvGeLine2d const& other, double const& tol) const
{
    return std::fabs(m_start.x - other.m_start.x) <= tol && std::fabs(m_start.y - other.m_start.y) <= tol &&
           std::fabs(m_end.x - other.m_end.x) <= tol && std::fabs(m_end.y - other.m_end.y) <= tol;
}

bool CZorvGeLine2d::isEqualTo(CZorvGeEntity2d const& other, double const& tol) const
{
    if (!other.isKindOf(ZorvGe::kLine2d))
        return false;
    return isEqualTo(static_cast<CZorvGeLine2d const&>(other), tol);
}

bool CZorvGeLine2d::isParallelTo(CZorvGeLine2d const& other, double tol) const
{
    return (m_end - m_start).isParallelTo(other.m_end - other.m_start, tol);
}

bool CZorvGeLine2d::isColinearTo(CZorvGeLine2d const& other, double tol) const
{
    return (m_end - m_start).isCodirectionalTo(other.m_end - other.m_start, tol);
}

bool CZorvGeLine2d::isPerpendicularTo(CZorvGeLine2d const& other, double tol) const
{
    return (m_end - m_start).isPerpendicularTo(other.m_end - other.m_start, tol);
}

// The comparison is strict, so a tol of 0 rejects even a point exactly on the segment. The
// distance is to the bounded segment: a point on the extension beyond an end counts by its
// distance from that end.
int CZorvGeLine2d::isOn(CZorvGePoint2d const& p, double const& tol) const
{
    return distanceTo(p, FLT_EPSILON) < tol ? 1 : 0;
}

CZorvGeEntity2d& CZorvGeLine2d::scaleBy(double sx, double sy, CZorvGePoint2d const& base)
{
    m_start.scaleBy(sx, sy, base);
    m_end.scaleBy(sx, sy, base);
    return *this;
}

CZorvGeEntity2d& CZorvGeLine2d::scaleBy(double factor, CZorvGePoint2d const& base)
{
    m_start.scaleBy(factor, base);
    m_end.scaleBy(factor, base);
    return *this;
}

CZorvGeEntity2d& CZorvGeLine2d::mirror(CZorvGeLine2d const& axis)
{
    m_start.mirror(axis);
    m_end.mirror(axis);
    return *this;
}

CZorvGeEntity2d& CZorvGeLine2d::rotateBy(double angle, CZorvGePoint2d const& centre)
{
    m_start.rotateBy(angle, centre);
    m_end.rotateBy(angle, centre);
    return *this;
}

CZorvGeEntity2d& CZorvGeLine2d::translateBy(CZorvGeVector2d const& v)
{
    m_start += v;
    m_end += v;
    return *this;
}

CZorvGeEntity2d& CZorvGeLine2d::transformBy(CZorvGeMatrix2d const& m)
{
    m_start.transformBy(m);
    m_end.transformBy(m);
    return *this;
}

double CZorvGeLine2d::length()
{
    return segmentLength();
}

// Takes the distance between the two points, so the order of the parameters does not matter,
// unlike in stdLengthBetween. On a segment of length 4, 0.75 to 0.25 gives 2. A parameter outside
// 0 to 1 yields 0.
double CZorvGeLine2d::length(double fromParam, double toParam, double tol)
{
    if (std::fabs(fromParam - toParam) < tol)
        return 0.0;
    if (fromParam < 0.0 || fromParam > 1.0 || toParam < 0.0 || toParam > 1.0)
        return 0.0;
    return pointAtParam(toParam).distanceTo(pointAtParam(fromParam));
}

double CZorvGeLine2d::paramAtDist(double fromParam, double dist, bool forward, double)
{
    return stdParamAtDist(fromParam, dist, forward);
}

// Returns -1 for a point off the segment, a value no point on it can have, so callers must test
// for it before using the result. On a segment of length 4, a point 1 from the start gives 0.25.
double CZorvGeLine2d::paramAtPoint(CZorvGePoint2d p, double tol)
{
    if (!isOn(p, tol))
        return -1.0;
    return paramAtDist(0.0, m_start.distanceTo(p), true, FLT_EPSILON);
}

double CZorvGeLine2d::distAtParam(double t)
{
    return stdDistAtParam(t);
}

// Plain distance from the start, with no test that the point is on the segment; paramAtPoint makes
// that test.
double CZorvGeLine2d::distAtPoint(CZorvGePoint2d p, double)
{
    return m_start.distanceTo(p);
}

// The forward step is capped at parameter 1, so a distance beyond the length gives the end point.
CZorvGePoint2d CZorvGeLine2d::pointAtDist(double d)
{
    return m_start + (m_end - m_start) * paramAtDist(0.0, d, true, FLT_EPSILON);
}

CZorvGePoint2d CZorvGeLine2d::pointAtParam(double t)
{
    return m_start + (m_end - m_start) * t;
}

// Turns the direction a quarter turn clockwise, which puts the normal on the right when going from
// start to end: (0,0)-(1,0) gives (0,-1) up to rounding. A straight segment has the same normal
// everywhere, so the parameter is ignored.
CZorvGeVector2d CZorvGeLine2d::normalAtParam(double)
{
    double a = std::atan2(m_end.y - m_start.y, m_end.x - m_start.x) - std::numbers::pi / 2.0;
    return CZorvGeVector2d(std::cos(a), std::sin(a));
}

CZorvGeVector2d CZorvGeLine2d::normalAtPoint(CZorvGePoint2d, double)
{
    return normalAtParam(0.0);
}

CZorvGePoint2d CZorvGeLine2d::closestPointTo(CZorvGePoint2d const& p, double) const
{
    double len = segmentLength();
    // Projects the point on the segment as a fraction of its length, 0 at the start and 1 at the
    // end. For (0,0)-(4,0) and the point (1,3) this is 4 / 16 = 0.25, so the foot is (1,0). For
    // (6,1) it is 24 / 16 = 1.5, past the end, and the nearer end point is returned below. When
    // both ends coincide, 0 / 0 fails both range tests and the start is returned.
    double u = ((p.x - m_start.x) * (m_end.x - m_start.x) + (p.y - m_start.y) * (m_end.y - m_start.y)) / (len * len);
    if (u >= 0.0 && u <= 1.0)
        return CZorvGePoint2d(m_start.x + u * (m_end.x - m_start.x), m_start.y + u * (m_end.y - m_start.y));
    if (m_end.distanceTo(p) < m_start.distanceTo(p))
        return m_end;
    return m_start;
}

double CZorvGeLine2d::distanceTo(CZorvGePoint2d const& p, double tol) const
{
    return closestPointTo(p, tol).distanceTo(p);
}

// Unlike closestPointTo, this reports a foot only when it falls within the segment, and leaves
// foot untouched otherwise. That lets the line search treat end points as separate candidates.
bool CZorvGeLine2d::closestPoint(CZorvGePoint2d const& p, CZorvGePoint2d& foot) const
{
    double len = segmentLength();
    double u = ((p.x - m_start.x) * (m_end.x - m_start.x) + (p.y - m_start.y) * (m_end.y - m_start.y)) / (len * len);
    // Written as a negated range test so that the NaN of a zero-length segment is also rejected.
    if (!(u >= 0.0 && u <= 1.0))
        return false;
    foot = CZorvGePoint2d(m_start.x + u * (m_end.x - m_start.x), m_start.y + u * (m_end.y - m_start.y));
    return true;
}

CZorvGePoint2d CZorvGeLine2d::closestPointTo(CZorvGeLine2d const& other, CZorvGePoint2d& q, double) const
{
    CZorvGePoint2d crossing;
    // Crossing segments are at distance zero, so both results are the same point. The candidates
    // below suffice otherwise, because the smallest distance between two segments that do not
    // cross is reached at an end point of one of them.
    if (intersectWith(other, crossing, kOnBoth, FLT_EPSILON)) {
        q = crossing;
        return q;
    }

    // Candidates in a fixed order; the smallest distance wins, the first inserted on a tie.
    int best = 0;
    // Meaningful only once best is not 0; the first candidate is taken whatever its distance.
    double bestKey = 0.0;
    auto consider = [&](int number, double key) {
        if (best == 0 || key < bestKey) {
            best = number;
            bestKey = key;
        }
    };
    CZorvGePoint2d c1, c2, c3, c4;
    // For (0,0)-(4,0) against (1,2)-(1,5), candidate 1 has foot (1,0) and distance 2, candidate 2
    // has distance 5, and 3 and 4 have no foot inside the other segment. The end point pairs start
    // at about 2.24, so candidate 1 wins: q becomes (1,2) and (1,0) is returned.
    if (closestPoint(other.m_start, c1))
        consider(1, c1.distanceTo(other.m_start));
    if (closestPoint(other.m_end, c2))
        consider(2, c2.distanceTo(other.m_end));
    if (other.closestPoint(m_start, c3))
        consider(3, c3.distanceTo(m_start));
    if (other.closestPoint(m_end, c4))
        consider(4, c4.distanceTo(m_end));
    // The end point pairs need no foot, so there is a candidate for every input and best is not 0
    // at the switch.
    consider(5, m_start.distanceTo(other.m_start));
    consider(6, m_start.distanceTo(other.m_end));
    consider(7, m_end.distanceTo(other.m_start));
    consider(8, m_end.distanceTo(other.m_end));

    // The returned point lies on this segment and q on the other. In cases 1 and 2 the foot is
    // therefore returned, while in 3 and 4 it goes to q. The default stands for candidate 8.
    switch (best) {
    case 1:
        q = other.m_start;
        return c1;
    case 2:
        q = other.m_end;
        return c2;
    case 3:
        q = c3;
        return m_start;
    case 4:
        q = c4;
        return m_end;
    case 5:
        q = other.m_start;
        return m_start;
    case 6:
        q = other.m_end;
        return m_start;
    case 7:
        q = other.m_start;
        return m_end;
    default:
        q = other.m_end;
        return m_end;
    }
}

double CZorvGeLine2d::distanceTo(CZorvGeLine2d const& other, double tol) const
{
    CZorvGePoint2d q;
    CZorvGePoint2d c = closestPointTo(other, q, tol);
    return c.distanceTo(q);
}

CZorvGePoint2d CZorvGeLine2d::closestPointTo(CZorvGeCircArc2d const& arc, CZorvGePoint2d& q, double) const
{
    int count = 0;
    std::vector<CZorvGePoint2d> points;
    // Where they meet, the distance is zero; with two meets the first one listed is used.
    if (intersectWith(arc, count, points, kOnBoth, FLT_EPSILON) && !points.empty()) {
        q = points.front();
        return q;
    }

    // Candidates on the arc keyed by their distance; the smallest wins, the first on a tie.
    bool found = false;
    double bestKey = 0.0;
    CZorvGePoint2d bestPoint;
    auto consider = [&](double key, CZorvGePoint2d const& value) {
        if (!found || key < bestKey) {
            found = true;
            bestKey = key;
            bestPoint = value;
        }
    };
    CZorvGePoint2d const m = arc.center();
    // The ray is a segment from the centre to the given point, and kOnBoth keeps the hit within
    // it. A point closer to the centre than the radius therefore gives no hit.
    auto rayHit = [&](CZorvGePoint2d const& to, CZorvGePoint2d& hit) {
        CZorvGeLine2d ray(m, to);
        int n = 0;
        std::vector<CZorvGePoint2d> hits;
        if (!ray.intersectWith(arc, n, hits, kOnBoth, FLT_EPSILON) || hits.empty())
            return false;
        hit = hits.front();
        return true;
    };
    CZorvGePoint2d centre = m;
    CZorvGeVector2d v;
    // perpVecFromPoint is not const and takes its point by non-const reference, so it is given
    // copies.
    CZorvGeLine2d self(*this);
    CZorvGePoint2d hit;
    if (self.perpVecFromPoint(centre, v, FLT_EPSILON)) {
        // The vector runs from the foot to the centre, so subtracting it from the centre gives the
        // foot back.
        CZorvGePoint2d foot = m - v;
        if (rayHit(foot, hit))
            consider(foot.distanceTo(hit), hit);
    }
    if (rayHit(m_start, hit))
        consider(m_start.distanceTo(hit), hit);
    if (rayHit(m_end, hit))
        consider(m_end.distanceTo(hit), hit);
    CZorvGePoint2d const s = arc.startPoint();
    // The ends of the arc are added without a condition, so bestPoint is set even when no ray hits
    // the arc.
    consider(s.distanceTo(closestPointTo(s, FLT_EPSILON)), s);
    CZorvGePoint2d const e = arc.endPoint();
    consider(e.distanceTo(closestPointTo(e, FLT_EPSILON)), e);

    // The winner lies on the arc and goes to q; its partner on this segment is worked out afresh.
    q = bestPoint;
    return closestPointTo(q, FLT_EPSILON);
}

double CZorvGeLine2d::curvatureAtParam(double)
{
    return 0.0;
}

double CZorvGeLine2d::curvatureAtPoint(CZorvGePoint2d, double)
{
    return 0.0;
}

bool CZorvGeLine2d::perpVecFromPoint(CZorvGePoint2d& p, CZorvGeVector2d& v, double tol)
{
    // The probe starts at the point and runs at right angles to this segment. It may be too short
    // to reach the segment or may point away from it, so both modes below extend it.
    CZorvGeLine2d probe(p, (m_end - m_start).perpVector());
    CZorvGePoint2d foot;
    // The first try wants the foot within this segment, the second also accepts one on its
    // extension. False is left for cases without a single crossing, such as a segment of zero
    // length.
    if (intersectWith(probe, foot, kArgUnbounded, tol) || intersectWith(probe, foot, kBothUnbounded, tol)) {
        v = p - foot;
        return true;
    }
    return false;
}

// Builds a very long segment at right angles to this one about the origin, then shifts it so that
// the given point is its middle. Whatever out held before is replaced.
void CZorvGeLine2d::getPerpLine(CZorvGePoint2d const& p, CZorvGeLine2d& out) const
{
    CZorvGeVector2d n = (m_end - m_start).perpVector();
    out.set(CZorvGePoint2d(-1e9 * n.x, -1e9 * n.y), CZorvGePoint2d(1e9 * n.x, 1e9 * n.y));
    out.translateBy(p.asVector());
}

bool CZorvGeLine2d::intersectWith(CZorvGeLine2d const& other, CZorvGePoint2d& out, CZorvGeEntity2d::Intersect mode,
                                  double tol) const
{
    // A segment lying on the other gives no single point.
    if (isOn(other.m_start, 1e-6) && isOn(other.m_end, 1e-6))
        return false;
    if (other.isOn(m_start, 1e-6) && other.isOn(m_end, 1e-6))
        return false;

    CZorvGePoint2d const& p1 = m_start;
    CZorvGePoint2d const& p3 = other.m_start;
    CZorvGeVector2d a = p1 - p3;
    CZorvGeVector2d b = other.m_end - p3;
    CZorvGeVector2d e = m_end - p1;
    if (std::fabs(b.x) < DBL_EPSILON && std::fabs(b.y) < DBL_EPSILON)
        return false;
    if (std::fabs(e.x) < DBL_EPSILON && std::fabs(e.y) < DBL_EPSILON)
        return false;

    // Finds the point of this line nearest to the other line, which in the plane is their
    // crossing. For (0,0)-(4,0) and (1,-1)-(1,1), dab is 2, dbe 0, dae -4, dbb 4 and dee 16, so
    // den is 64, mu is 16 / 64 = 0.25 and the crossing is (1,0).
    double dab = a.dotProduct(b);
    double dbe = b.dotProduct(e);
    double dae = a.dotProduct(e);
    double dbb = b.dotProduct(b);
    double dee = e.dotProduct(e);
    // Equals the square of the cross product of both directions, so it vanishes for parallel
    // lines, which have no single crossing.
    double den = dee * dbb - dbe * dbe;
    if (std::fabs(den) <= DBL_EPSILON)
        return false;

    // A fraction along this segment; a value below 0 or above 1 means a crossing on its extension.
    // out is written before the mode is applied, so it can change even when the result is false.
    double mu = (dab * dbe - dae * dbb) / den;
    out.x = p1.x + mu * e.x;
    out.y = p1.y + mu * e.y;

    // An unbounded curve simply skips its isOn test; the crossing itself is computed the same way
    // in every mode.
    switch (mode) {
    case kOnBoth:
        return isOn(out, tol) && other.isOn(out, tol);
    case kThisUnbounded:
        return other.isOn(out, tol) != 0;
    case kArgUnbounded:
        return isOn(out, tol) != 0;
    case kBothUnbounded:
        return true;
    default:
        return false;
    }
}

// Adds to points without clearing it, unlike the overloads for other curves. On false, count and
// points stay as the caller left them.
bool CZorvGeLine2d::intersectWith(CZorvGeLine2d const& other, int& count, std::vector<CZorvGePoint2d>& points,
                                  CZorvGeEntity2d::Intersect mode, double tol) const
{
    CZorvGePoint2d p;
    if (!intersectWith(other, p, mode, tol))
        return false;
    count = 1;
    points.push_back(p);
    return true;
}

namespace {

// The meets of `line` with a curve that reports at most two points, as a list (cleared first).
template <typename Curve>
bool twoPointIntersections(CZorvGeLine2d const& line, Curve const& curve, int& count, std::vector<CZorvGePoint2d>& points,
                           CZorvGeEntity2d::Intersect mode, double tol)
{
    points.clear();
    CZorvGePoint2d q1, q2;
    // The curve is the object here and the line its argument, so mode must already be swapped by
    // the caller.
    curve.intersectWith(line, count, q1, q2, mode, tol);
    if (count == 0)
        return false;
    if (count >= 1)
        points.push_back(q1);
    if (count >= 2)
        points.push_back(q2);
    return true;
}

} // namespace

// With kThisUnbounded, for example, the line is to be extended; the arc sees the line as its
// argument and so receives kArgUnbounded.
bool CZorvGeLine2d::intersectWith(CZorvGeCircArc2d const& arc, int& count, std::vector<CZorvGePoint2d>& points,
                                  CZorvGeEntity2d::Intersect mode, double tol) const
{
    return twoPointIntersections(*this, arc, count, points, swappedMode(mode), tol);
}

bool CZorvGeLine2d::intersectWith(CZorvGeEllipArc2d const& ellipse, int& count, std::vector<CZorvGePoint2d>& points,
                                  CZorvGeEntity2d::Intersect mode, double tol) const
{
    return twoPointIntersections(*this, ellipse, count, points, swappedMode(mode), tol);
}

bool CZorvGeLine2d::intersectWith(CZorvGePolyline2d const& polyline, int& count, std::vector<CZorvGePoint2d>& points,
                                  CZorvGeEntity2d::Intersect mode, double tol) const
{
    points.clear();
    return polyline.intersectWith(*this, count, points, swappedMode(mode), tol);
}

// On true, result is a new heap object that the caller must delete; on false it is not written.
bool CZorvGeLine2d::overlap(CZorvGeLine2d const& other, CZorvGeLine2d*& result, double tol) const
{
    if (!isColinearTo(other, tol))
        return false;
    if (*this == other || CZorvGeLine2d(m_end, m_start) == other) {
        result = new CZorvGeLine2d(m_start, m_end);
        return true;
    }
    bool const otherStartOnThis = isOn(other.m_start, tol) != 0;
    bool const otherEndOnThis = isOn(other.m_end, tol) != 0;
    bool const startOnOther = other.isOn(m_start, tol) != 0;
    bool const endOnOther = other.isOn(m_end, tol) != 0;
    // Full containment has to be tested before the partial cases. For (0,0)-(4,0) and (0,0)-(2,0),
    // the partial test would pair the two equal starts and give a segment without length, while
    // this gives (0,0)-(2,0).
    if (otherStartOnThis && otherEndOnThis) {
        result = new CZorvGeLine2d(other.m_start, other.m_end);
        return true;
    }
    if (startOnOther && endOnOther) {
        result = new CZorvGeLine2d(m_start, m_end);
        return true;
    }
    // In a partial overlap the common piece lies between one end of each segment. For (0,0)-(4,0)
    // and (2,0)-(6,0) it is (4,0)-(2,0): it begins at this segment's end point, so its direction
    // can differ from both inputs.
    if (otherStartOnThis) {
        if (startOnOther) {
            result = new CZorvGeLine2d(m_start, other.m_start);
            return true;
        }
        if (endOnOther) {
            result = new CZorvGeLine2d(m_end, other.m_start);
            return true;
        }
    }
    if (otherEndOnThis) {
        if (startOnOther) {
            result = new CZorvGeLine2d(m_start, other.m_end);
            return true;
        }
        if (endOnOther) {
            result = new CZorvGeLine2d(m_end, other.m_end);
            return true;
        }
    }
    return false;
}

// Moves the segment toward side by dist, where 0 stands for its distance from side. For
// (0,0)-(4,0) and side (1,2) with dist 0, the distance is 2, the foot (1,0) and the unit vector
// (0,1), so the segment moves up to y = 2.
bool CZorvGeLine2d::offset(CZorvGePoint2d& side, double dist)
{
    if (dist == 0.0)
        dist = distanceTo(side, FLT_EPSILON);
    CZorvGeLine2d perp;
    getPerpLine(side, perp);
    CZorvGePoint2d foot;
    intersectWith(perp, foot, kBothUnbounded, FLT_EPSILON);
    CZorvGeVector2d v = side - foot;
    v.normalize(0.001);
    v *= dist;
    translateBy(v);
    return true;
}

// read takes the points in this same order, so the two functions must change together.
void CZorvGeLine2d::save(CFile* file) const
{
    m_start.save(file);
    m_end.save(file);
}

void CZorvGeLine2d::read(CFile* file)
{
    if (!ZorvGeRecordLimit::fits(file, kZorvGeLine2dRecordSize))
        return;
    ULONGLONG const begin = file->GetPosition();
    // Reads into copies and stores them only when the position has advanced by exactly one record,
    // so a short read cannot leave a new start with an old end.
    CZorvGePoint2d start = m_start;
    CZorvGePoint2d end = m_end;
    start.read(file);
    end.read(file);
    if (file->GetPosition() - begin != kZorvGeLine2dRecordSize)
        return;
    m_start = start;
    m_end = end;
}
