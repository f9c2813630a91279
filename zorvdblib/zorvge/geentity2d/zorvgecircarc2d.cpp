/*
 * Holds a plane circle or arc as a centre, a radius and two raw angles, and derives its points,
 * lengths, bulges and display vertices from these four values. The builders from three points and
 * from a bulge both end in setThreePoints, while the plain setters store what they are given
 * without checking it. Queries that need the extent go through normalisedAngles and sweep, so a
 * negative or wrapped stored angle need not be repaired first. Curve parameters run from 0 at the
 * start to 1 at the end in proportion to arc length, which is what links paramAtDist, paramAtAngle
 * and pointAtParam. Saving and reading use one fixed field order and record size.
 */
#include "zorvge/geentity2d/zorvgecircarc2d.h"

#include "mfc/atltypes.h"
#include "zorvge/geentity2d/zorvgecircarc2drules.h"
#include "zorvge/geentity2d/zorvgeconstruction.h"
#include "zorvge/geentity2d/zorvgeelliparc2d.h"
#include "zorvge/geentity2d/zorvgeline2d.h"
#include "zorvge/geentity2d/zorvgepolyline2d.h"
#include "zorvge/geentity2d/zorvgerecordlimit.h"
#include "zorvge/gemath/zorvge.h"
#include "zorvge/gemath/zorvgematrix2d.h"
#include "zorvge/gemath/zorvgerecord.h"

#include <cfloat>
#include <cmath>
#include <limits>
#include <numbers>

namespace {

using ZorvGe::kTwoPi;

// Brings an angle back into -2*pi..2*pi by whole turns towards 0.
double reduceTurns(double a)
{
    // An infinite angle would never leave the loop below, because taking 2*pi from infinity
    // changes nothing.
    if (!std::isfinite(a))
        return a;
    // fmod takes large values down in one step, so the loop makes at most 64 passes and never
    // works on numbers too big for 2*pi to register.
    if (std::fabs(a) > 64.0 * kTwoPi)
        a = std::fmod(a, kTwoPi);
    // The comparison is strict, so exactly 2*pi stays 2*pi and does not collapse to 0. For example
    // 7.0 becomes about 0.717, and -7.0 becomes about -0.717.
    while (std::fabs(a) > kTwoPi)
        a -= std::copysign(kTwoPi, a);
    return a;
}

} // namespace

CZorvGeCircArc2d::CZorvGeCircArc2d()
    : m_endAng(kTwoPi), m_startAng(0.0), m_radius(1.0), m_center(CZorvGePoint2d::kOrigin)
{
    // The kind tag is what isEqualTo on the base type tests before its downcast, so a constructor
    // has to set it.
    setKind(ZorvGe::kCircArc2d);
}

CZorvGeCircArc2d::CZorvGeCircArc2d(CZorvGeCircArc2d const& src)
    : CZorvGeEntity2d(src), m_endAng(src.m_endAng), m_startAng(src.m_startAng), m_radius(src.m_radius),
      m_center(src.m_center)
{
    setKind(ZorvGe::kCircArc2d);
}

// The angles 0 and 2*pi make this a full circle. The radius is stored unchecked.
CZorvGeCircArc2d::CZorvGeCircArc2d(CZorvGePoint2d const& centre, double radius)
    : m_endAng(kTwoPi), m_startAng(0.0), m_radius(radius), m_center(centre)
{
    setKind(ZorvGe::kCircArc2d);
}

CZorvGeCircArc2d::CZorvGeCircArc2d(CZorvGePoint2d const& centre, double radius, double startAng, double endAng,
                                   CZorvGeVector2d const& refVec, bool clockwise)
    : CZorvGeCircArc2d()
{
    set(centre, radius, startAng, endAng, refVec, clockwise);
}

// Delegating to the default constructor matters here: for collinear points setThreePoints keeps
// the centre it finds, which is then the origin. Its false result is dropped, so callers who need
// to know must use set.
CZorvGeCircArc2d::CZorvGeCircArc2d(CZorvGePoint2d const& p1, CZorvGePoint2d const& p2, CZorvGePoint2d const& p3)
    : CZorvGeCircArc2d()
{
    setThreePoints(p1, p2, p3);
}

CZorvGeCircArc2d::CZorvGeCircArc2d(CZorvGePoint2d const& p1, CZorvGePoint2d const& p2, double bulge,
                                   bool throughMidPoint)
    : CZorvGeCircArc2d()
{
    set(p1, p2, bulge, throughMidPoint);
}

CZorvGeCircArc2d::~CZorvGeCircArc2d() = default;

CZorvGeCircArc2d& CZorvGeCircArc2d::operator=(CZorvGeCircArc2d const& src)
{
    m_center = src.m_center;
    m_radius = src.m_radius;
    m_startAng = src.m_startAng;
    m_endAng = src.m_endAng;
    setKind(ZorvGe::kCircArc2d);
    return *this;
}

CZorvGeCircArc2d& CZorvGeCircArc2d::set(CZorvGePoint2d const& centre, double radius)
{
    m_center = centre;
    m_radius = radius;
    return *this;
}

CZorvGeCircArc2d& CZorvGeCircArc2d::set(CZorvGePoint2d const& centre, double radius, double startAng, double endAng,
                                        CZorvGeVector2d const& refVec, bool clockwise)
{
    // The angles are measured from the reference vector (kXAxis leaves them unchanged).
    double const ref = refVec.angle();
    m_center = centre;
    m_radius = radius;
    m_startAng = startAng + ref;
    m_endAng = endAng + ref;
    // Storage is counter-clockwise only, so a clockwise arc trades its ends. Clockwise from 0 to
    // pi/2 is stored as pi/2 to 0, which covers the same three quarters of the circle.
    if (clockwise)
        std::swap(m_startAng, m_endAng);
    return *this;
}

bool CZorvGeCircArc2d::set(CZorvGePoint2d const& p1, CZorvGePoint2d const& p2, CZorvGePoint2d const& p3)
{
    return setThreePoints(p1, p2, p3);
}

// Shared end of the three-point and bulge builders. The centre must be settled first, since the
// radius and both angles are measured from it. With (1,0), (0,1), (-1,0) the centre is the origin,
// the radius 1 and the angles 0 and pi.
bool CZorvGeCircArc2d::setThreePoints(CZorvGePoint2d const& p1, CZorvGePoint2d const& p2, CZorvGePoint2d const& p3)
{
    // The centre is where the perpendicular bisectors of the two chords meet; they do not for
    // collinear or coincident points, and the centre then keeps its value.
    CZorvGeLine2d const bisector1 = ZorvGeConstruction::perpendicularBisector(p1, p2);
    CZorvGeLine2d const bisector2 = ZorvGeConstruction::perpendicularBisector(p2, p3);
    // Both bisectors count as endless lines, because the centre may lie far from the chords.
    bool const found = bisector1.intersectWith(bisector2, m_center, kBothUnbounded, FLT_EPSILON);
    m_radius = m_center.distanceTo(p1);
    CZorvGePoint2d const triangle[3] = {p1, p2, p3};
    // Points given in clockwise order are stored from p3 to p1, so that the counter-clockwise run
    // still passes through p2.
    if (_isCounterClockwise(triangle, 3)) {
        m_startAng = m_center.angleTo(p1);
        m_endAng = m_center.angleTo(p3);
    } else {
        m_startAng = m_center.angleTo(p3);
        m_endAng = m_center.angleTo(p1);
    }
    return found;
}

bool CZorvGeCircArc2d::set(CZorvGePoint2d const& p1, CZorvGePoint2d const& p2, double bulge, bool)
{
    // Both forms build the arc through the middle point of the arc.
    CZorvGePoint2d q((p1.x + p2.x) / 2.0, (p1.y + p2.y) / 2.0);
    CZorvGeVector2d d = CZorvGeLine2d(p1, p2).direction();
    if (bulge < 0.0)
        d.negate();
    // Half the chord times the bulge is the height of the arc over its chord: a chord of 2 with
    // bulge 1 has height 1, a half circle. The sign cases cancel so that a negative bulge moves
    // along the chord's own perpendicular and a positive one against it. A bulge of 0 leaves m on
    // the chord, so setThreePoints gets collinear points.
    CZorvGeVector2d n = d.perpVector() * (p1.distanceTo(q) * bulge);
    if (bulge > 0.0)
        n.negate();
    CZorvGePoint2d m = q + n;
    return setThreePoints(p1, m, p2);
}

CZorvGeCircArc2d& CZorvGeCircArc2d::setCenter(CZorvGePoint2d const& centre)
{
    m_center = centre;
    return *this;
}

CZorvGeCircArc2d& CZorvGeCircArc2d::setRadius(double radius)
{
    m_radius = radius;
    return *this;
}

CZorvGeCircArc2d& CZorvGeCircArc2d::setAngles(double startAng, double endAng)
{
    m_startAng = startAng;
    m_endAng = endAng;
    return *this;
}

CZorvGeCircArc2d& CZorvGeCircArc2d::setStartAngle(double angle)
{
    m_startAng = angle < 0.0 ? angle + kTwoPi : angle;
    return *this;
}

CZorvGeCircArc2d& CZorvGeCircArc2d::setEndAngle(double angle)
{
    m_endAng = angle < 0.0 ? angle + kTwoPi : angle;
    return *this;
}

CZorvGePoint2d CZorvGeCircArc2d::pointAtAngle(double a) const
{
    return CZorvGePoint2d(m_center.x + m_radius * std::cos(a), m_center.y + m_radius * std::sin(a));
}

CZorvGePoint2d CZorvGeCircArc2d::startPoint() const
{
    return pointAtAngle(m_startAng);
}

CZorvGePoint2d CZorvGeCircArc2d::endPoint() const
{
    return pointAtAngle(m_endAng);
}

// Lifts each negative angle by one turn, then lowers the start if the end lies below it, so that e
// >= s for angles stored within one turn of 0. Start 6.0 and end 1.0 give s = -0.283 and e = 1.0,
// a sweep of about 1.283. The stored values are not touched.
void CZorvGeCircArc2d::normalisedAngles(double& s, double& e) const
{
    s = m_startAng < 0.0 ? m_startAng + kTwoPi : m_startAng;
    e = m_endAng < 0.0 ? m_endAng + kTwoPi : m_endAng;
    if (e < s)
        s -= kTwoPi;
}

double CZorvGeCircArc2d::sweep() const
{
    double s, e;
    normalisedAngles(s, e);
    return e - s;
}

bool CZorvGeCircArc2d::isFullCircleBy(double tol) const
{
    double const diff = m_endAng - m_startAng;
    return std::fabs(diff) <= tol || std::fabs(diff - kTwoPi) <= tol;
}

// A quarter arc gives tan(pi/8), about 0.414, and a half circle gives 1. The value grows without
// bound towards a full turn, which is why asPolyline splits a full circle in two.
double CZorvGeCircArc2d::bulge() const
{
    double s = m_endAng - m_startAng;
    if (s < 0.0)
        s += kTwoPi;
    if (std::fabs(s) <= 0.001)
        return 0.0;
    return std::tan(s / 4.0);
}

bool CZorvGeCircArc2d::operator==(CZorvGeCircArc2d const& other) const
{
    return m_center == other.m_center && m_radius == other.m_radius && m_startAng == other.m_startAng &&
           m_endAng == other.m_endAng;
}

bool CZorvGeCircArc2d::operator!=(CZorvGeCircArc2d const& other) const
{
    return !(*this == other);
}

// Compares the stored values one by one, so two arcs that cover the same points with angles a
// whole turn apart are not equal.
bool CZorvGeCircArc2d::isEqualTo(CZorvGeCircArc2d const& other, double const& tol) const
{
    return std::fabs(m_center.x - other.m_center.x) <= tol && std::fabs(m_center.y - other.m_center.y) <= tol &&
           std::fabs(m_radius - other.m_radius) <= tol && std::fabs(m_startAng - other.m_startAng) <= tol &&
           std::fabs(m_endAng - other.m_endAng) <= tol;
}

bool CZorvGeCircArc2d::isEqualTo(CZorvGeEntity2d const& other, double const& tol) const
{
    if (!other.isKindOf(ZorvGe::kCircArc2d))
        return false;
    return isEqualTo(static_cast<CZorvGeCircArc2d const&>(other), tol);
}

// Tests the distance to the centre first and the angle second. The angle has a fixed slack of
// 0.001 radians, independent of tol.
int CZorvGeCircArc2d::isOn(CZorvGePoint2d const& p, double const& tol) const
{
    double const d = m_center.distanceTo(p);
    if (std::fabs(d - m_radius) > tol)
        return 0;
    double s = m_startAng < 0.0 ? m_startAng + kTwoPi : m_startAng;
    double e = m_endAng < 0.0 ? m_endAng + kTwoPi : m_endAng;
    double const a = m_center.angleTo(p);
    if (e > s)
        return (s - 0.001 <= a && a <= e + 0.001) ? 1 : 0;
    // The span passes through angle 0 here, so one bound is enough: with start 6.0 and end 1.0, an
    // angle of 0.5 passes by the second test. Coinciding angles also come here and accept every
    // direction, as a full circle should.
    return (a >= s - 0.001 || a <= e + 0.001) ? 1 : 0;
}

// The arc stays circular: the radius follows sx, and sy acts on the centre alone.
CZorvGeEntity2d& CZorvGeCircArc2d::scaleBy(double sx, double sy, CZorvGePoint2d const& base)
{
    m_center.scaleBy(sx, sy, base);
    m_radius *= sx;
    return *this;
}

CZorvGeEntity2d& CZorvGeCircArc2d::scaleBy(double factor, CZorvGePoint2d const& base)
{
    m_center.scaleBy(factor, base);
    m_radius *= factor;
    return *this;
}

CZorvGeEntity2d& CZorvGeCircArc2d::mirror(CZorvGeLine2d const& axis)
{
    transformBy(CZorvGeMatrix2d::mirroring(axis));
    // A reflection reverses the sense of travel, so the ends trade places to keep the arc
    // counter-clockwise. A full circle has no ends to exchange, and transformBy leaves its angles
    // alone.
    if (!(std::fabs(m_endAng - m_startAng) <= 0.001 || std::fabs(std::fabs(m_endAng - m_startAng) - kTwoPi) <= 0.001))
        std::swap(m_startAng, m_endAng);
    return *this;
}

CZorvGeEntity2d& CZorvGeCircArc2d::rotateBy(double angle, CZorvGePoint2d const& centre)
{
    m_center.rotateBy(angle, centre);
    // A full circle looks the same after turning, and leaving its angles alone keeps them a clean
    // turn apart.
    if (!isFullCircleBy(0.001)) {
        // Whole turns are taken off towards 0 (the direction the rotation pushed the angle).
        m_startAng = reduceTurns(m_startAng + angle);
        m_endAng = reduceTurns(m_endAng + angle);
    }
    return *this;
}

CZorvGeEntity2d& CZorvGeCircArc2d::translateBy(CZorvGeVector2d const& v)
{
    m_center += v;
    return *this;
}

CZorvGeEntity2d& CZorvGeCircArc2d::transformBy(CZorvGeMatrix2d const& m)
{
    // Both ends depend on m_center, so they must be taken before the centre moves.
    CZorvGePoint2d sp = startPoint();
    CZorvGePoint2d ep = endPoint();
    m_center.transformBy(m);
    double const diff = m_endAng - m_startAng;
    if (!(std::fabs(diff) <= 0.001 || std::fabs(std::fabs(diff) - kTwoPi) <= 0.001)) {
        sp.transformBy(m);
        ep.transformBy(m);
        m_startAng = m_center.angleTo(sp);
        m_endAng = m_center.angleTo(ep);
    }
    return *this;
}

bool CZorvGeCircArc2d::isInsidePoint(CZorvGePoint2d& p)
{
    CZorvGePolyline2d pl;
    asPolyline(pl, 0);
    return pl.isInsidePoint(p);
}

double CZorvGeCircArc2d::length()
{
    // Coinciding angles stand for the full circle, for which sweep would give about 0.
    if (std::fabs(m_endAng - m_startAng) < 0.001)
        return kTwoPi * m_radius;
    return m_radius * sweep();
}

double CZorvGeCircArc2d::length(double fromParam, double toParam, double tol)
{
    if (std::fabs(fromParam - toParam) < tol)
        return 0.0;
    if (fromParam < 0.0 || fromParam > 1.0)
        return 0.0;
    // Parameters are proportional to arc length, so the difference is a fraction of the whole;
    // 0.75 to 0.25 gives half the length.
    return std::fabs(length() * (fromParam - toParam));
}

// Turns the distance into a fraction of the length and adds or subtracts it. Past an end, a full
// circle wraps by one turn and an open arc stops at that end: from 0.9 forward by a quarter of the
// length gives 0.15 on a circle and 1.0 on an arc.
double CZorvGeCircArc2d::paramAtDist(double fromParam, double dist, bool forward, double tol)
{
    bool const full = std::fabs((m_endAng - m_startAng) - kTwoPi) < tol;
    if (forward) {
        double t = fromParam + dist / length();
        if (t > 1.0)
            return full ? t - 1.0 : 1.0;
        return t;
    }
    double t = fromParam - dist / length();
    if (t < 0.0)
        return full ? t + 1.0 : 0.0;
    return t;
}

// Returns -1 for a point off the arc, a value outside the 0 to 1 range, so callers can tell it
// from a real parameter.
double CZorvGeCircArc2d::paramAtPoint(CZorvGePoint2d p, double tol)
{
    if (!isOn(p, tol))
        return -1.0;
    return paramAtAngle(m_center.angleTo(p));
}

double CZorvGeCircArc2d::paramAtAngle(double a)
{
    // Radius times the turn from the start is an arc length, which paramAtDist converts when
    // counted from parameter 0.
    return paramAtDist(0.0, m_radius * zorvGeArcTurnFromStart(m_startAng, a), true, FLT_EPSILON);
}

double CZorvGeCircArc2d::distAtParam(double t)
{
    return stdDistAtParam(t);
}

double CZorvGeCircArc2d::distAtPoint(CZorvGePoint2d p, double tol)
{
    return stdDistAtPoint(p, tol);
}

CZorvGePoint2d CZorvGeCircArc2d::pointAtDist(double d)
{
    return stdPointAtDist(d);
}

CZorvGePoint2d CZorvGeCircArc2d::pointAtParam(double t)
{
    // The raw start goes with the normalised sweep; a whole turn makes no difference to sine and
    // cosine. Start 6.0, end 1.0 and t = 0.5 give 6.642, the same direction as 0.358.
    return pointAtAngle(m_startAng + t * sweep());
}

CZorvGeVector2d CZorvGeCircArc2d::normalAtParam(double t)
{
    return normalAtPoint(pointAtParam(t), FLT_EPSILON);
}

CZorvGeVector2d CZorvGeCircArc2d::normalAtPoint(CZorvGePoint2d p, double)
{
    // Points outward from the centre, whichever side of the circle p lies on.
    return (p - m_center).normal(0.001);
}

double CZorvGeCircArc2d::distanceTo(CZorvGeLine2d const& line, double tol) const
{
    return stdDistanceToLine(line, tol);
}

double CZorvGeCircArc2d::distanceTo(CZorvGePoint2d const& p, double tol) const
{
    return stdDistanceToPoint(p, tol);
}

double CZorvGeCircArc2d::curvatureAtParam(double)
{
    return m_radius;
}

double CZorvGeCircArc2d::curvatureAtPoint(CZorvGePoint2d, double)
{
    return m_radius;
}

// The order of the fields is the file format and must match read.
void CZorvGeCircArc2d::save(CFile* file) const
{
    ZorvGeRecord::write(file, m_radius);
    ZorvGeRecord::write(file, m_startAng);
    ZorvGeRecord::write(file, m_endAng);
    m_center.save(file);
}

void CZorvGeCircArc2d::read(CFile* file)
{
    if (!ZorvGeRecordLimit::fits(file, kZorvGeCircArc2dRecordSize))
        return;
    ULONGLONG const begin = file->GetPosition();
    // Values go into locals first, so a record that turns out to have the wrong length leaves the
    // arc unchanged.
    double radius = m_radius;
    double startAng = m_startAng;
    double endAng = m_endAng;
    CZorvGePoint2d centre = m_center;
    ZorvGeRecord::read(file, radius);
    ZorvGeRecord::read(file, startAng);
    ZorvGeRecord::read(file, endAng);
    centre.read(file);
    // Three doubles take 24 bytes, which leaves 20 of the 44 for the centre's record.
    if (file->GetPosition() - begin != kZorvGeCircArc2dRecordSize)
        return;
    m_radius = radius;
    m_startAng = startAng;
    m_endAng = endAng;
    m_center = centre;
}

void CZorvGeCircArc2d::asPolyline(CZorvGePolyline2d& pl, int reversed) const
{
    pl.setSize(2);
    if (isFullCircleBy(0.001)) {
        // Each half circle has bulge tan(pi/4) = 1, and the sign sets the direction of travel.
        double const b = reversed != 0 ? -1.0 : 1.0;
        pl.appendVertex(CZorvGePoint2d(m_center.x + m_radius, m_center.y), b, -1.0, -1.0);
        pl.appendVertex(CZorvGePoint2d(m_center.x - m_radius, m_center.y), b, -1.0, -1.0);
        // The second half circle runs from the last vertex back to the first, so it exists only
        // when the polyline is closed.
        pl.m_closed = true;
        return;
    }
    double const b = reversed != 0 ? -bulge() : bulge();
    // The bulge belongs to the segment that leaves a vertex, so the end vertex carries 0.
    pl.appendVertex(startPoint(), b, -1.0, -1.0);
    pl.appendVertex(endPoint(), 0.0, -1.0, -1.0);
}

// Steps from the normalised start by 2*pi/n and then adds the exact end, so the last step may be
// shorter. A half circle from 0 to pi with n = 4 gives vertices at 0, pi/2 and pi.
void CZorvGeCircArc2d::getGrVertexArray(std::vector<CPoint>& pts, int n, double scale) const
{
    pts.clear();
    double s, e;
    normalisedAngles(s, e);
    // Converting a double outside the int range is undefined behaviour, so values are clamped. The
    // negated comparisons also catch NaN, which becomes the smallest int.
    auto toInt = [](double v) {
        v = std::trunc(v);
        if (!(v > -2147483648.0))
            return std::numeric_limits<int>::min();
        if (!(v < 2147483647.0))
            return std::numeric_limits<int>::max();
        return static_cast<int>(v);
    };
    auto add = [&](double a) {
        pts.emplace_back(toInt(m_radius * std::cos(a) * scale), toInt(m_radius * std::sin(a) * scale));
    };
    // Without a positive resolution only the two ends are given; stored angles that span more
    // than a few turns give no more than 64 turns of vertices.
    if (n > 0) {
        double const step = kTwoPi / n;
        long const limit = 64L * n;
        double a = s;
        for (long i = 0; a < e && i < limit; ++i, a += step)
            add(a);
    } else {
        add(s);
    }
    add(e);
}

void CZorvGeCircArc2d::getEllipse(CZorvGeEllipArc2d& e) const
{
    // With the x axis as the first axis and equal radii, the ellipse's angles mean the same as the
    // arc's.
    e.set(m_center, CZorvGeVector2d::kXAxis, CZorvGeVector2d::kYAxis, m_radius, m_radius, m_startAng, m_endAng);
}
