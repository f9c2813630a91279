/*
 * Keeps an ellipse or elliptical arc in two forms, the analytic fields and a chain of circular
 * arcs, and answers curve questions from the chain. A setter or transformation writes the fields
 * first and then calls setGePolyline, because the rebuild reads centre, major axis, radii and
 * angles. The rebuild turns the stored polar angles into local points, eccentricSpan turns those
 * into an eccentric range, and pointAtEccentric samples that range in drawing coordinates.
 * Lengths, distances, parameters and intersections are then passed to m_polyline, so they reflect
 * the last rebuild and are as exact as its arcs.
 */
#include "zorvge/geentity2d/zorvgeelliparc2d.h"

#include "mfc/atltypes.h"
#include "zorvge/geentity2d/zorvgecircarc2d.h"
#include "zorvge/geentity2d/zorvgeline2d.h"
#include "zorvge/geentity2d/zorvgerecordlimit.h"
#include "zorvge/gemath/zorvge.h"
#include "zorvge/gemath/zorvgematrix2d.h"
#include "zorvge/gemath/zorvgerecord.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <numbers>

namespace {

using ZorvGe::kPi;
using ZorvGe::kTwoPi;
// Slack when deciding whether a double step still fits in the span, so that rounding of the
// accumulated angle does not drop the last arc of a whole ellipse.
constexpr double kSpanSlack = 1e-9;

// Relies on the order of the enumerators, with kOnBoth lowest and kBothUnbounded highest. The
// intersectWith forms test it first, so a mode outside that range never reaches the polyline.
bool isAxisModeValid(CZorvGeEntity2d::Intersect mode)
{
    return mode >= CZorvGeEntity2d::kOnBoth && mode <= CZorvGeEntity2d::kBothUnbounded;
}

// The eccentric angle for atan(tan(theta) * k), chosen by the quadrant of theta.
double byQuadrant(double theta, double e)
{
    if (theta < 0.0)
        theta += kTwoPi;
    if (theta > kTwoPi)
        theta -= kTwoPi;
    double const c = std::cos(theta), s = std::sin(theta), t = std::tan(theta);
    // atan only returns values between -pi/2 and pi/2, so the sign pattern of cos, sin and tan
    // decides what must be added to reach the quadrant of theta. Example with k = 2 and theta =
    // 3*pi/4: tan is -1, e = atan(-2) = -1.107, and the second quadrant adds pi, giving 2.034.
    if (c > 0.0 && s > 0.0 && t > 0.0)
        return e;
    if (c < 0.0 && s > 0.0 && t < 0.0)
        return e + kPi;
    if (c < 0.0 && s < 0.0 && t > 0.0)
        return e + kPi;
    // In the fourth quadrant e is negative. Adding a full turn instead of pi keeps the result
    // between 3*pi/2 and 2*pi.
    if (c > 0.0 && s < 0.0 && t < 0.0)
        return e + kTwoPi;
    // Reached when none of the sign patterns match, as for an angle exactly on the positive x
    // axis. angleAtPoint returns angles close to an axis before it calls this.
    return e;
}

// The bulge of the circular arc p0 -> p1 -> p2, negative when the points turn clockwise.
double bulgeThrough(CZorvGePoint2d const& p0, CZorvGePoint2d const& p1, CZorvGePoint2d const& p2)
{
    CZorvGeCircArc2d arc;
    // When no circle can be set through the three points, bulge 0 makes the segment straight.
    if (!arc.set(p0, p1, p2))
        return 0.0;
    // Twice the signed area of the triangle, positive for a counter-clockwise turn. For (1,0),
    // (0,1), (-1,0) it is (-1)*0 - (-2)*1 = 2. The sign is put on here, so arc.bulge() is expected
    // to be a magnitude.
    double const area = (p1.x - p0.x) * (p2.y - p0.y) - (p2.x - p0.x) * (p1.y - p0.y);
    return area < 0.0 ? -arc.bulge() : arc.bulge();
}

// Rounding can push x / a slightly past 1 at the end of the major axis, where acos would return
// NaN.
double clampUnit(double v)
{
    return std::clamp(v, -1.0, 1.0);
}

} // namespace

CZorvGeEllipArc2d::CZorvGeEllipArc2d()
    : m_center(CZorvGePoint2d::kOrigin), m_minorAxis(CZorvGeVector2d::kYAxis), m_majorAxis(CZorvGeVector2d::kXAxis),
      m_endAng(kTwoPi)
{
    setKind(ZorvGe::kEllipArc2d);
    setGePolyline(100);
}

// Rebuilds with 100 steps even if the source was built with another count, whereas operator= takes
// over the source's polyline as it is.
CZorvGeEllipArc2d::CZorvGeEllipArc2d(CZorvGeEllipArc2d const& src)
    : CZorvGeEntity2d(src), m_center(src.m_center), m_minorAxis(src.m_minorAxis), m_majorAxis(src.m_majorAxis),
      m_minorRadius(src.m_minorRadius), m_majorRadius(src.m_majorRadius), m_startAng(src.m_startAng),
      m_endAng(src.m_endAng), m_clockwise(src.m_clockwise)
{
    setKind(ZorvGe::kEllipArc2d);
    setGePolyline(100);
}

// On a circle the polar and the eccentric angle are the same, so the arc's angles carry over
// directly. The clockwise flag stays false here, unlike in set() from an arc.
CZorvGeEllipArc2d::CZorvGeEllipArc2d(CZorvGeCircArc2d const& arc)
    : m_center(arc.center()), m_minorAxis(CZorvGeVector2d::kYAxis), m_majorAxis(CZorvGeVector2d::kXAxis),
      m_minorRadius(arc.radius()), m_majorRadius(arc.radius()), m_startAng(arc.startAng()), m_endAng(arc.endAng())
{
    setKind(ZorvGe::kEllipArc2d);
    setGePolyline(100);
}

CZorvGeEllipArc2d::CZorvGeEllipArc2d(CZorvGePoint2d const& center, CZorvGeVector2d const& majorAxis,
                                     CZorvGeVector2d const& minorAxis, double majorRadius, double minorRadius)
    : m_center(center), m_minorAxis(minorAxis.normal(0.001)), m_majorAxis(majorAxis.normal(0.001)),
      m_minorRadius(minorRadius), m_majorRadius(majorRadius), m_startAng(majorAxis.angle()),
      m_endAng(majorAxis.angle())
{
    setKind(ZorvGe::kEllipArc2d);
    // A radius of -3 along +x becomes 3 along -x, which is the same set of points. This has to
    // come before the rebuild, which reads both the radius and the direction. The angles were
    // taken from the axis as passed in, before it is turned round.
    if (m_majorRadius < 0.0) {
        m_majorRadius = -m_majorRadius;
        m_majorAxis.negate();
    }
    if (m_minorRadius < 0.0) {
        m_minorRadius = -m_minorRadius;
        m_minorAxis.negate();
    }
    setGePolyline(100);
}

CZorvGeEllipArc2d::CZorvGeEllipArc2d(CZorvGePoint2d const& center, CZorvGeVector2d const& majorAxis,
                                     CZorvGeVector2d const& minorAxis, double majorRadius, double minorRadius,
                                     double startAng, double endAng)
    : m_center(center), m_minorAxis(minorAxis.normal(0.001)), m_majorAxis(majorAxis.normal(0.001)),
      m_minorRadius(minorRadius), m_majorRadius(majorRadius), m_startAng(startAng), m_endAng(endAng)
{
    setKind(ZorvGe::kEllipArc2d);
    setGePolyline(100);
}

CZorvGeEllipArc2d::~CZorvGeEllipArc2d() = default;

CZorvGeEllipArc2d& CZorvGeEllipArc2d::operator=(CZorvGeEllipArc2d const& src)
{
    if (this == &src)
        return *this;
    m_center = src.m_center;
    m_minorAxis = src.m_minorAxis;
    m_majorAxis = src.m_majorAxis;
    m_minorRadius = src.m_minorRadius;
    m_majorRadius = src.m_majorRadius;
    m_startAng = src.m_startAng;
    m_endAng = src.m_endAng;
    m_clockwise = src.m_clockwise;
    // Copied together with the fields it was built from, so no rebuild is needed and the step
    // count of the source is kept.
    m_polyline = src.m_polyline;
    setKind(ZorvGe::kEllipArc2d);
    return *this;
}

CZorvGeEllipArc2d& CZorvGeEllipArc2d::operator=(CZorvGeCircArc2d& arc)
{
    arc.getEllipse(*this);
    return *this;
}

CZorvGeEllipArc2d& CZorvGeEllipArc2d::setCenter(CZorvGePoint2d const& center)
{
    m_center = center;
    setGePolyline(100);
    return *this;
}

CZorvGeEllipArc2d& CZorvGeEllipArc2d::setMinorRadius(double r)
{
    m_minorRadius = r;
    setGePolyline(100);
    return *this;
}

CZorvGeEllipArc2d& CZorvGeEllipArc2d::setMajorRadius(double r)
{
    m_majorRadius = r;
    setGePolyline(100);
    return *this;
}

// The length of the vectors does not influence the curve, because points are placed using only the
// angle of the major axis.
CZorvGeEllipArc2d& CZorvGeEllipArc2d::setAxes(CZorvGeVector2d const& majorAxis, CZorvGeVector2d const& minorAxis)
{
    m_majorAxis = majorAxis;
    m_minorAxis = minorAxis;
    setGePolyline(100);
    return *this;
}

CZorvGeEllipArc2d& CZorvGeEllipArc2d::setAngles(double startAng, double endAng)
{
    m_startAng = startAng;
    m_endAng = endAng;
    setGePolyline(100);
    return *this;
}

// The start and end angle keep their values, so an arc keeps its angular range on the new ellipse.
CZorvGeEllipArc2d& CZorvGeEllipArc2d::set(CZorvGePoint2d const& center, CZorvGeVector2d const& majorAxis,
                                          CZorvGeVector2d const& minorAxis, double majorRadius, double minorRadius)
{
    m_center = center;
    m_majorAxis = majorAxis;
    m_minorAxis = minorAxis;
    m_majorRadius = majorRadius;
    m_minorRadius = minorRadius;
    setGePolyline(100);
    return *this;
}

CZorvGeEllipArc2d& CZorvGeEllipArc2d::set(CZorvGePoint2d const& center, CZorvGeVector2d const& majorAxis,
                                          CZorvGeVector2d const& minorAxis, double majorRadius, double minorRadius,
                                          double startAng, double endAng)
{
    m_center = center;
    m_majorAxis = majorAxis;
    m_minorAxis = minorAxis;
    m_majorRadius = majorRadius;
    m_minorRadius = minorRadius;
    m_startAng = startAng;
    m_endAng = endAng;
    setGePolyline(100);
    return *this;
}

CZorvGeEllipArc2d& CZorvGeEllipArc2d::set(CZorvGeCircArc2d const& arc)
{
    m_center = arc.center();
    m_majorAxis = CZorvGeVector2d::kXAxis;
    m_minorAxis = CZorvGeVector2d::kYAxis;
    m_majorRadius = arc.radius();
    m_minorRadius = arc.radius();
    m_startAng = arc.startAng();
    m_endAng = arc.endAng();
    m_clockwise = true;
    setGePolyline(100);
    return *this;
}

CZorvGePoint2d CZorvGeEllipArc2d::pointAtAngle(double polarAngle, int toDrawingFrame, double) const
{
    // The eccentric angle E of the point on the ray at the polar angle: (a cos E, b sin E) is a
    // positive multiple of (cos theta, sin theta). Taken by atan2, so that an axis direction
    // given below zero (-pi/2, say) cannot fall into the opposite quadrant by rounding.
    double const a = m_majorRadius, b = m_minorRadius;
    // Dividing by the radii turns the direction of the ray into that of the eccentric angle and
    // keeps the quadrant as long as both radii are positive. With a = 2, b = 1 and a polar angle
    // of pi/4, E = atan2(0.707, 0.354) = 1.107 and the point is (0.894, 0.894), which lies on the
    // 45 degree ray.
    double const E = std::atan2(std::sin(polarAngle) / b, std::cos(polarAngle) / a);
    CZorvGePoint2d const local(a * std::cos(E), b * std::sin(E));
    return toDrawingFrame != 0 ? toDrawing(local) : local;
}

double CZorvGeEllipArc2d::angleAtPoint(CZorvGePoint2d p, int fromDrawing, double tol) const
{
    // Undoes toDrawing in reverse order: first the centre is moved to the origin, then the major
    // axis is turned onto +x. The point is passed by value, so the caller's copy does not change.
    if (fromDrawing != 0) {
        p -= m_center.asVector();
        p.rotateBy(-m_majorAxis.angle(), CZorvGePoint2d::kOrigin);
    }
    double const theta = p.asVector().angle();
    // On the axes the polar and eccentric angles are equal, while tan grows without bound near
    // pi/2 and 3*pi/2. Returning theta itself avoids that and the unclear signs near zero.
    for (double m : {0.0, kPi / 2.0, kPi, 3.0 * kPi / 2.0, kTwoPi}) {
        if (std::fabs(theta - m) < tol)
            return theta;
    }
    // Follows from tan(E) = (a / b) * tan(theta) for a point (a cos E, b sin E). byQuadrant then
    // restores the quadrant that atan loses.
    double const e = std::atan(std::tan(theta) * (m_majorRadius / m_minorRadius));
    return byQuadrant(theta, e);
}

CZorvGePoint2d CZorvGeEllipArc2d::toDrawing(CZorvGePoint2d const& local) const
{
    // Turned about the origin first and moved afterwards. In the other order the centre itself
    // would be swung round the origin.
    CZorvGePoint2d p = local;
    p.rotateBy(m_majorAxis.angle(), CZorvGePoint2d::kOrigin);
    return p + m_center.asVector();
}

CZorvGePoint2d CZorvGeEllipArc2d::pointAtEccentric(double t) const
{
    return toDrawing(CZorvGePoint2d(m_majorRadius * std::cos(t), m_minorRadius * std::sin(t)));
}

CZorvGePoint2d CZorvGeEllipArc2d::startPoint() const
{
    return pointAtAngle(m_startAng, 0, FLT_EPSILON);
}

CZorvGePoint2d CZorvGeEllipArc2d::endPoint() const
{
    return pointAtAngle(m_endAng, 0, FLT_EPSILON);
}

// Goes from the polar angle to the point on the ellipse and back to an angle, all in the local
// frame. With radii 2 and 1, a stored start of pi/4 gives 1.107.
double CZorvGeEllipArc2d::startEllAng() const
{
    return angleAtPoint(pointAtAngle(m_startAng, 0, FLT_EPSILON), 0, FLT_EPSILON);
}

double CZorvGeEllipArc2d::endEllAng() const
{
    return angleAtPoint(pointAtAngle(m_endAng, 0, FLT_EPSILON), 0, FLT_EPSILON);
}

void CZorvGeEllipArc2d::eccentricSpan(double& a0, double& a1, double coincideStart, double coincideEnd) const
{
    CZorvGePoint2d const s = startPoint();
    CZorvGePoint2d const q = endPoint();
    double const a = m_majorRadius;
    // Equal end points cannot tell a whole ellipse from an empty arc, so the caller's pair
    // decides. setGePolyline passes the stored angles, getGrVertexArray_Arc the values from
    // startEllAng and endEllAng. The limit of 1e-7 is an absolute distance in drawing units.
    if (s.distanceTo(q) < 1e-7) {
        a0 = coincideStart;
        a1 = coincideEnd;
    } else {
        // acos covers only 0 to pi, the upper half, so a point with y not above zero is reflected
        // to the lower half. With a = 2 the point (0, -1) gives 2*pi - pi/2 = 3*pi/2. A point at
        // (a, 0) gives 2*pi, not 0.
        a0 = s.y > 0.0 ? std::acos(clampUnit(s.x / a)) : kTwoPi - std::acos(clampUnit(s.x / a));
        a1 = q.y > 0.0 ? std::acos(clampUnit(q.x / a)) : kTwoPi - std::acos(clampUnit(q.x / a));
        if (a0 < 0.0)
            a0 += kTwoPi;
        if (a1 < 0.0)
            a1 += kTwoPi;
    }
    // Keeps the span running counter-clockwise. A quarter arc from (a, 0) to (0, b) arrives as a0
    // = 2*pi and a1 = pi/2; taking a turn off a0 makes it 0 to pi/2.
    if (a1 < a0)
        a0 -= kTwoPi;
    // Stored angles taken as they are may span more than a turn; one turn is the whole ellipse.
    if (a1 - a0 > kTwoPi)
        a1 = a0 + kTwoPi;
}

// The step count refers to a full turn, so a shorter arc gets proportionally fewer segments. With
// 100 steps a whole ellipse becomes 50 arcs. The old vertices are dropped first, and a count of
// zero or less means 100.
bool CZorvGeEllipArc2d::setGePolyline(int steps)
{
    m_polyline.setSize(0);
    if (steps <= 0)
        steps = 100;
    double a0 = 0.0, a1 = 0.0;
    eccentricSpan(a0, a1, m_startAng, m_endAng);
    // Computed from the stored end angle, so that the last vertex is exactly the end point and not
    // a rounded sample of the eccentric angle.
    CZorvGePoint2d const q = toDrawing(endPoint());
    double const step = kTwoPi / steps;

    // Each segment is the circular arc through the ellipse points at its start, its middle and
    // its end, two steps of eccentric angle long. The remainder of the span that does not make a
    // whole double step goes to the last arc, which ends at the end point; an arc shorter than a
    // double step is one arc from its start point to its end point.
    std::vector<double> starts;
    // Infinite or NaN angles, which unusable radii can cause, and a span of practically zero give
    // no arcs. The polyline then holds only the end point.
    if (std::isfinite(a0) && std::isfinite(a1) && a1 - a0 > 1e-12) {
        double t = a0;
        while (t < a1) {
            double const t2 = t + 2.0 * step;
            // Only starts whose full double step fits are kept. A quarter turn at 100 steps is 25
            // steps long: arcs start at 0, 2, up to 22, the one at 24 would reach 26 and is left
            // out, so the arc from 22 covers three steps.
            if (t2 > a1 + kSpanSlack)
                break;
            starts.push_back(t);
            t = t2;
        }
        // The whole span is shorter than a double step, so a single arc from a0 covers it.
        if (starts.empty())
            starts.push_back(a0);
    }
    for (std::size_t i = 0; i < starts.size(); ++i) {
        double const t0 = starts[i];
        bool const last = i + 1 == starts.size();
        double const t2 = last ? a1 : t0 + 2.0 * step;
        CZorvGePoint2d const p0 = pointAtEccentric(t0);
        // The middle is taken from the real limits of this arc, so the longer last arc is also
        // fitted through a point halfway along its own range.
        CZorvGePoint2d const p1 = pointAtEccentric((t0 + t2) / 2.0);
        CZorvGePoint2d const p2 = last ? q : pointAtEccentric(t2);
        m_polyline.appendVertex(p0, bulgeThrough(p0, p1, p2), -1.0, -1.0);
    }
    // A vertex carries the bulge of the segment that follows it, so the final one has 0. For a
    // whole ellipse this vertex repeats the first point.
    m_polyline.appendVertex(q, 0.0, -1.0, -1.0);
    return true;
}

// Rebuilding first picks up values written through the reference accessors. It also replaces a
// member polyline that was built with another step count.
bool CZorvGeEllipArc2d::getGePolyline(CZorvGePolyline2d& out)
{
    setGePolyline(100);
    out = m_polyline;
    return out.numVerts() >= 1;
}

bool CZorvGeEllipArc2d::isCircular(double tol) const
{
    return std::fabs(m_majorRadius - m_minorRadius) < tol;
}

bool CZorvGeEllipArc2d::isInside(CZorvGePoint2d const& p, double tol) const
{
    double const a = m_majorRadius, b = m_minorRadius;
    // Distance from the centre to each focus. A point is within the ellipse when its distances to
    // both foci add up to at most 2a: with a = 5 and b = 3 the foci lie at -4 and 4 and the limit
    // is 10. The major radius must not be smaller than the minor one, or the root has no real
    // value.
    double const f = std::sqrt(a * a - b * b);
    double const phi = m_majorAxis.angle();
    CZorvGeVector2d v = p - m_center;
    v.rotateBy(-phi);
    CZorvGePoint2d const local(v.x, v.y);
    if (local.distanceTo(CZorvGePoint2d(-f, 0.0)) + local.distanceTo(CZorvGePoint2d(f, 0.0)) > 2.0 * a + tol)
        return false;
    v.rotateBy(phi);
    double const alpha = v.angle();
    return m_startAng - tol < alpha && alpha < m_endAng + tol;
}

bool CZorvGeEllipArc2d::tangent(CZorvGePoint2d const& p, CZorvGeLine2d& out, double tol)
{
    if (!isOn(p, tol))
        return false;
    double const k1 = p.x / (m_majorRadius * m_majorRadius);
    double const k2 = p.y / (m_minorRadius * m_minorRadius);
    out.set(CZorvGePoint2d(1.0 / k1, 0.0), CZorvGePoint2d(0.0, 1.0 / k2));
    return true;
}

bool CZorvGeEllipArc2d::offset(CZorvGePoint2d& pick, double dist)
{
    pick.rotateBy(-m_majorAxis.angle(), m_center);
    double const a = m_majorRadius, b = m_minorRadius;
    double const dx = pick.x - m_center.x, dy = pick.y - m_center.y;
    // The minor radius of the ellipse with the same proportions that passes through the pick
    // point, so comparing it with b tells inside from outside. With a = 4, b = 2 and a pick offset
    // of (4, 2), r = sqrt(4 + 4) = 2.83, which is outside.
    double const r = std::sqrt(dy * dy + dx * dx * b * b / (a * a));
    // A distance of zero means "through the pick point", measured along the minor axis; in the
    // example above it becomes 0.83.
    if (dist == 0.0)
        dist = std::fabs(b - r);
    if (r - b > 0.0) {
        m_majorRadius = a + dist;
        m_minorRadius = b + dist;
    } else if (b > dist) {
        m_majorRadius = a - dist;
        m_minorRadius = b - dist;
    } else {
        // Shrinking by b or more would leave no minor radius. The radii are still untouched at
        // this point, but the pick point has already been turned.
        return false;
    }
    setGePolyline(100);
    return true;
}

void CZorvGeEllipArc2d::getGrVertexArray(std::vector<CPoint>& out, int n, double scale) const
{
    out.clear();
    if (n <= 0)
        return;
    // Writes n + 1 points, the last repeating the first so that the outline closes; n = 4 gives
    // five. The start and end angle play no part, and the casts cut fractions off towards zero.
    for (int i = 0; i <= n; ++i) {
        CZorvGePoint2d const p = pointAtEccentric(kTwoPi * i / n);
        out.emplace_back(static_cast<int>(p.x * scale), static_cast<int>(p.y * scale));
    }
}

void CZorvGeEllipArc2d::getGrVertexArray_Arc(std::vector<CPoint>& out, int n, double scale) const
{
    out.clear();
    if (n <= 0)
        return;
    double a0 = 0.0, a1 = 0.0;
    // With n or the angles unusable the output stays empty, since it was cleared before any check.
    eccentricSpan(a0, a1, startEllAng(), endEllAng());
    if (!std::isfinite(a0) || !std::isfinite(a1))
        return;
    double const step = kTwoPi / n;
    auto put = [&](double t) {
        CZorvGePoint2d const p = pointAtEccentric(t);
        out.emplace_back(static_cast<int>(p.x * scale), static_cast<int>(p.y * scale));
    };
    // Each angle is computed from i instead of being summed up, so rounding does not build up
    // along the arc. The end is added separately because the step rarely lands on it.
    for (int i = 0; a0 + i * step < a1; ++i)
        put(a0 + i * step);
    put(a1);
}

// The polyline is left out, so two ellipses that differ only in their step count are equal.
bool CZorvGeEllipArc2d::operator==(CZorvGeEllipArc2d const& other) const
{
    return m_center == other.m_center && m_minorAxis == other.m_minorAxis && m_majorAxis == other.m_majorAxis &&
           m_minorRadius == other.m_minorRadius && m_majorRadius == other.m_majorRadius &&
           m_startAng == other.m_startAng && m_endAng == other.m_endAng && m_clockwise == other.m_clockwise;
}

bool CZorvGeEllipArc2d::operator!=(CZorvGeEllipArc2d const& other) const
{
    return !(*this == other);
}

// The axis directions use a fixed tolerance of 0.001, while tol serves both lengths and angles.
// Angles are not reduced to one turn, so 0..pi and 2*pi..3*pi count as different.
bool CZorvGeEllipArc2d::isEqualTo(CZorvGeEllipArc2d const& other, double const& tol) const
{
    return std::fabs(m_center.x - other.m_center.x) <= tol && std::fabs(m_center.y - other.m_center.y) <= tol &&
           m_minorAxis.isEqualTo(other.m_minorAxis, 0.001) && m_majorAxis.isEqualTo(other.m_majorAxis, 0.001) &&
           std::fabs(m_minorRadius - other.m_minorRadius) <= tol &&
           std::fabs(m_majorRadius - other.m_majorRadius) <= tol && std::fabs(m_startAng - other.m_startAng) <= tol &&
           std::fabs(m_endAng - other.m_endAng) <= tol && m_clockwise == other.m_clockwise;
}

bool CZorvGeEllipArc2d::isEqualTo(CZorvGeEntity2d const& other, double const& tol) const
{
    // The kind test is what makes the static_cast below valid.
    if (!other.isKindOf(ZorvGe::kEllipArc2d))
        return false;
    return isEqualTo(static_cast<CZorvGeEllipArc2d const&>(other), tol);
}

// The count comes from the points found, not from the polyline's return value. Further points
// beyond two are dropped, and p1 or p2 keeps its old value when there is no point for it.
bool CZorvGeEllipArc2d::intersectWith(CZorvGeLine2d const& line, int& count, CZorvGePoint2d& p1,
                                      CZorvGePoint2d& p2, CZorvGeEntity2d::Intersect mode, double tol) const
{
    count = 0;
    if (!isAxisModeValid(mode))
        return false;
    std::vector<CZorvGePoint2d> found;
    int n = 0;
    m_polyline.intersectWith(line, n, found, mode, tol);
    count = static_cast<int>(std::min<std::size_t>(found.size(), 2));
    if (count >= 1)
        p1 = found[0];
    if (count >= 2)
        p2 = found[1];
    return count >= 1;
}

// An invalid mode returns before count and points are touched, unlike the line form, which sets
// count to 0 first. The same holds for the polyline and arc forms.
bool CZorvGeEllipArc2d::intersectWith(CZorvGeEllipArc2d const& other, int& count,
                                      std::vector<CZorvGePoint2d>& points, CZorvGeEntity2d::Intersect mode,
                                      double tol) const
{
    if (!isAxisModeValid(mode))
        return false;
    return m_polyline.intersectWith(other.m_polyline, count, points, mode, tol);
}

bool CZorvGeEllipArc2d::intersectWith(CZorvGePolyline2d const& pl, int& count, std::vector<CZorvGePoint2d>& points,
                                      CZorvGeEntity2d::Intersect mode, double tol) const
{
    if (!isAxisModeValid(mode))
        return false;
    return m_polyline.intersectWith(pl, count, points, mode, tol);
}

bool CZorvGeEllipArc2d::intersectWith(CZorvGeCircArc2d const& arc, int& count, std::vector<CZorvGePoint2d>& points,
                                      CZorvGeEntity2d::Intersect mode, double tol) const
{
    if (!isAxisModeValid(mode))
        return false;
    return m_polyline.intersectWith(arc, count, points, mode, tol);
}

CZorvGePoint2d CZorvGeEllipArc2d::closestPointTo(CZorvGeCircArc2d const&, CZorvGePoint2d&, double) const
{
    return CZorvGePoint2d();
}

int CZorvGeEllipArc2d::isOn(CZorvGePoint2d const& p, double const& tol) const
{
    return m_polyline.isOn(p, tol);
}

CZorvGeEntity2d& CZorvGeEllipArc2d::scaleBy(double sx, double sy, CZorvGePoint2d const& base)
{
    m_center.scaleBy(sx, sy, base);
    m_majorRadius *= sx;
    m_minorRadius *= sy;
    setGePolyline(100);
    return *this;
}

// Equal scaling in both directions changes neither the axis directions nor the polar angles, so
// only the centre and the radii are updated.
CZorvGeEntity2d& CZorvGeEllipArc2d::scaleBy(double factor, CZorvGePoint2d const& base)
{
    m_center.scaleBy(factor, base);
    m_majorRadius *= factor;
    m_minorRadius *= factor;
    setGePolyline(100);
    return *this;
}

CZorvGeEntity2d& CZorvGeEllipArc2d::mirror(CZorvGeLine2d const& axis)
{
    m_center.mirror(axis);
    CZorvGeVector2d const d = axis.endPoint() - axis.startPoint();
    m_minorAxis.mirror(d);
    m_majorAxis.mirror(d);
    double const delta = m_endAng - m_startAng;
    // Mirroring reverses the sense of rotation, but the arc must still run counter-clockwise, so
    // the angles are negated and swapped: 0..pi/2 becomes -pi/2..0 from the mirrored major axis. A
    // whole turn or an empty range is the same either way and keeps its values.
    if (!(std::fabs(delta) <= 0.001 || std::fabs(delta - kTwoPi) <= 0.001)) {
        double const oldStart = m_startAng;
        m_startAng = -m_endAng;
        m_endAng = -oldStart;
    }
    setGePolyline(100);
    return *this;
}

// The angles are measured from the major axis, which turns along, so they need no change.
CZorvGeEntity2d& CZorvGeEllipArc2d::rotateBy(double angle, CZorvGePoint2d const& centre)
{
    m_center.rotateBy(angle, centre);
    m_minorAxis.rotateBy(angle);
    m_majorAxis.rotateBy(angle);
    setGePolyline(100);
    return *this;
}

CZorvGeEntity2d& CZorvGeEllipArc2d::translateBy(CZorvGeVector2d const& v)
{
    m_center += v;
    setGePolyline(100);
    return *this;
}

CZorvGeEntity2d& CZorvGeEllipArc2d::transformBy(CZorvGeMatrix2d const& m)
{
    m_center.transformBy(m);
    m_minorAxis.transformBy(m);
    m_majorAxis.transformBy(m);
    setGePolyline(100);
    return *this;
}

// Works on a fresh copy, and as a side effect the member polyline is rebuilt with 100 steps.
bool CZorvGeEllipArc2d::isInsidePoint(CZorvGePoint2d& p)
{
    CZorvGePolyline2d pl;
    getGePolyline(pl);
    return pl.isInsidePoint(p);
}

double CZorvGeEllipArc2d::length()
{
    return m_polyline.length();
}

// The parameters are fractions of the total length from 0 to 1, so 0.25 to 0.75 gives half of it,
// in either order. A parameter outside that range gives 0, as do two that are closer than tol.
double CZorvGeEllipArc2d::length(double fromParam, double toParam, double tol)
{
    if (std::fabs(fromParam - toParam) < tol)
        return 0.0;
    if (fromParam < 0.0 || fromParam > 1.0 || toParam < 0.0 || toParam > 1.0)
        return 0.0;
    return std::fabs(length() * (toParam - fromParam));
}

// Parameters here and in the queries below are those of the polyline. After a field is written
// through a reference accessor, setGePolyline has to run before these answers match it.
double CZorvGeEllipArc2d::paramAtDist(double fromParam, double dist, bool forward, double tol)
{
    return m_polyline.paramAtDist(fromParam, dist, forward, tol);
}

double CZorvGeEllipArc2d::paramAtPoint(CZorvGePoint2d p, double tol)
{
    return m_polyline.paramAtPoint(p, tol);
}

double CZorvGeEllipArc2d::distAtParam(double t)
{
    return m_polyline.distAtParam(t);
}

double CZorvGeEllipArc2d::distAtPoint(CZorvGePoint2d p, double tol)
{
    return m_polyline.distAtPoint(p, tol);
}

CZorvGePoint2d CZorvGeEllipArc2d::pointAtDist(double d)
{
    return m_polyline.pointAtDist(d);
}

// Goes through the distance along the curve, with both steps taken from the same polyline so that
// they agree.
CZorvGePoint2d CZorvGeEllipArc2d::pointAtParam(double t)
{
    return pointAtDist(distAtParam(t));
}

CZorvGeVector2d CZorvGeEllipArc2d::normalAtParam(double t)
{
    return m_polyline.normalAtParam(t);
}

CZorvGeVector2d CZorvGeEllipArc2d::normalAtPoint(CZorvGePoint2d p, double tol)
{
    return m_polyline.normalAtPoint(p, tol);
}

CZorvGePoint2d CZorvGeEllipArc2d::closestPointTo(CZorvGePoint2d const& p, double tol) const
{
    return m_polyline.closestPointTo(p, tol);
}

CZorvGePoint2d CZorvGeEllipArc2d::closestPointTo(CZorvGeLine2d const& line, CZorvGePoint2d& pointOnLine,
                                                 double tol) const
{
    return m_polyline.closestPointTo(line, pointOnLine, tol);
}

double CZorvGeEllipArc2d::distanceTo(CZorvGeLine2d const& line, double tol) const
{
    return m_polyline.distanceTo(line, tol);
}

double CZorvGeEllipArc2d::distanceTo(CZorvGePoint2d const& p, double tol) const
{
    return m_polyline.distanceTo(p, tol);
}

double CZorvGeEllipArc2d::curvatureAtParam(double t)
{
    return m_polyline.curvatureAtParam(t);
}

double CZorvGeEllipArc2d::curvatureAtPoint(CZorvGePoint2d p, double tol)
{
    return m_polyline.curvatureAtPoint(p, tol);
}

bool CZorvGeEllipArc2d::perpVecFromPoint(CZorvGePoint2d& p, CZorvGeVector2d& v, double tol)
{
    return m_polyline.perpVecFromPoint(p, v, tol);
}

// The order of the fields must match read(), and the record size constant must change with them.
// The polyline is not written, because it can be derived from these fields.
void CZorvGeEllipArc2d::save(CFile* file) const
{
    m_center.save(file);
    m_minorAxis.save(file);
    m_majorAxis.save(file);
    ZorvGeRecord::write(file, m_majorRadius);
    ZorvGeRecord::write(file, m_minorRadius);
    ZorvGeRecord::write(file, m_startAng);
    ZorvGeRecord::write(file, m_endAng);
    ZorvGeRecord::write(file, static_cast<std::uint8_t>(m_clockwise ? 1 : 0));
}

void CZorvGeEllipArc2d::read(CFile* file)
{
    // Tested before the first byte is read, so a record that is too short is not started.
    if (!ZorvGeRecordLimit::fits(file, kZorvGeEllipArc2dRecordSize))
        return;
    ULONGLONG const begin = file->GetPosition();
    // Everything is read into locals first, so that a failed read cannot leave the ellipse half
    // changed.
    CZorvGePoint2d center;
    CZorvGeVector2d minorAxis, majorAxis;
    double majorRadius = 0.0, minorRadius = 0.0, startAng = 0.0, endAng = 0.0;
    std::uint8_t clockwise = 0;
    center.read(file);
    minorAxis.read(file);
    majorAxis.read(file);
    ZorvGeRecord::read(file, majorRadius);
    ZorvGeRecord::read(file, minorRadius);
    ZorvGeRecord::read(file, startAng);
    ZorvGeRecord::read(file, endAng);
    ZorvGeRecord::read(file, clockwise);
    // Comparing positions shows whether exactly one record was consumed. On a mismatch the fields
    // stay as they were, but the file position is not put back.
    if (file->GetPosition() - begin != kZorvGeEllipArc2dRecordSize)
        return;
    m_center = center;
    m_minorAxis = minorAxis;
    m_majorAxis = majorAxis;
    m_majorRadius = majorRadius;
    m_minorRadius = minorRadius;
    m_startAng = startAng;
    m_endAng = endAng;
    m_clockwise = clockwise != 0;
    setGePolyline(100);
}
