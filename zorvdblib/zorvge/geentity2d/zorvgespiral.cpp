/*
 * Describes a spiral by its centre, radius band, gap between turns, start angle and divisions per
 * turn, and generates a polyline of straight segments from that. Curve queries are answered by the
 * stored polyline. The single-value setters change only the description, so the polyline stays as
 * it was until setGePolyline or getGePolyline runs, while set, translateBy and transformBy
 * regenerate it themselves. Saving writes the polyline along with the description, and reading
 * takes it back as stored.
 */
#include "zorvge/geentity2d/zorvgespiral.h"

#include "zorvge/geentity2d/zorvgeline2d.h"
#include "zorvge/geentity2d/zorvgerecordlimit.h"
#include "zorvge/gemath/zorvge.h"
#include "zorvge/gemath/zorvgematrix2d.h"
#include "zorvge/gemath/zorvgerecord.h"

#include <cmath>
#include <numbers>

namespace {
using ZorvGe::kTwoPi;
// Four doubles (32 bytes), the division count (4) and the centre point record (20); the polyline
// record follows and varies in size.
constexpr unsigned int kFixedRecordSize = 56;
} // namespace

CZorvGeSpiral::CZorvGeSpiral()
    : m_center(CZorvGePoint2d::kOrigin)
{
    setKind(ZorvGe::kSpiral);
}

// The polyline is copied as it stands, not regenerated, so a reversed vertex order carries over.
CZorvGeSpiral::CZorvGeSpiral(CZorvGeSpiral const& src)
    : CZorvGeEntity2d(src), m_maxRadius(src.m_maxRadius), m_minRadius(src.m_minRadius),
      m_offsetDist(src.m_offsetDist), m_startAng(src.m_startAng), m_divNum(src.m_divNum), m_center(src.m_center),
      m_polyline(src.m_polyline), m_offsetRatio(src.m_offsetRatio)
{
    setKind(ZorvGe::kSpiral);
}

CZorvGeSpiral::~CZorvGeSpiral() = default;

CZorvGeSpiral& CZorvGeSpiral::operator=(CZorvGeSpiral const& src)
{
    if (this == &src)
        return *this;
    m_maxRadius = src.m_maxRadius;
    m_minRadius = src.m_minRadius;
    m_offsetDist = src.m_offsetDist;
    m_startAng = src.m_startAng;
    m_divNum = src.m_divNum;
    m_center = src.m_center;
    m_polyline = src.m_polyline;
    m_offsetRatio = src.m_offsetRatio;
    setKind(ZorvGe::kSpiral);
    return *this;
}

// Stores the values without the range checks of the single setters. If they describe no spiral,
// the polyline is left empty and the caller has to look at the polyline to notice.
CZorvGeSpiral& CZorvGeSpiral::set(int divNum, CZorvGePoint2d const& center, double maxRadius, double minRadius,
                                  double startAng, double offsetDist, double offsetRatio)
{
    m_divNum = divNum;
    m_center = center;
    m_maxRadius = maxRadius;
    m_minRadius = minRadius;
    m_startAng = startAng;
    m_offsetDist = offsetDist;
    m_offsetRatio = offsetRatio;
    setGePolyline();
    return *this;
}

CZorvGeSpiral& CZorvGeSpiral::setCenter(CZorvGePoint2d const& center)
{
    m_center = center;
    return *this;
}

// A value not above the minimum radius is silently ignored. To move the band from 1..5 to 10..20,
// set the maximum first: a minimum of 10 would be refused while the maximum is still 5.
CZorvGeSpiral& CZorvGeSpiral::setMaxRadius(double r)
{
    if (m_minRadius < r)
        m_maxRadius = r;
    return *this;
}

// The counterpart of setMaxRadius: when the band moves inwards, set the minimum first.
CZorvGeSpiral& CZorvGeSpiral::setMinRadius(double r)
{
    if (r < m_maxRadius)
        m_minRadius = r;
    return *this;
}

// The gap must be smaller than the band, so set the radii beforehand. With radii 4 and 10, a gap
// of 5 is stored and 6 is ignored. Zero or less passes here but makes setGePolyline refuse.
CZorvGeSpiral& CZorvGeSpiral::setOffsetDist(double d)
{
    if (d < m_maxRadius - m_minRadius)
        m_offsetDist = d;
    return *this;
}

// This is the direction of the outer end as seen from the centre: setGePolyline turns the finished
// curve until its last point lies there.
CZorvGeSpiral& CZorvGeSpiral::setStartAngle(double a)
{
    m_startAng = a;
    return *this;
}

CZorvGeSpiral& CZorvGeSpiral::setDivNum(int n)
{
    m_divNum = n;
    return *this;
}

// Steps outwards from the centre at equal angles, with the radius growing by one gap per turn, and
// keeps the points inside the band. With 4 divisions, gap 4, ratio 1 and radii 2 to 8.5, the radii
// run 0, 1, 2 and so on; those from 2 to 8 give seven vertices, and 9 ends the loop.
bool CZorvGeSpiral::setGePolyline()
{
    m_polyline.setSize(0);
    // Without a positive gap the radius never grows, and without divisions there is no step:
    // such a description has no polyline.
    if (m_divNum <= 0 || !(m_offsetDist > 0.0) || !std::isfinite(m_offsetDist) || !std::isfinite(m_maxRadius) ||
        !std::isfinite(m_minRadius) || !std::isfinite(m_offsetRatio))
        return false;

    double ang = 0.0;
    double const step = kTwoPi / m_divNum;
    double prevR = 0.0;
    double gap = m_offsetDist;
    double lastGap = gap;
    double inc = 0.0;
    long long i = 0;
    unsigned long long generated = 0;
    CZorvGePoint2d p = CZorvGePoint2d::kOrigin;
    for (;;) {
        double const r = gap * ang / kTwoPi;
        // With a ratio below 1 the shrinking gap can outweigh the growing angle. For gap 4, ratio
        // 0.5 and 4 divisions, the radii after the first turn run 3.5, 3.75, 3.75, 3.5, and the
        // fall ends the curve before it turns inwards.
        if (r < prevR)
            break;
        prevR = r;
        if (m_maxRadius < r)
            break;
        // Counts every step, including those below the minimum radius, so a tiny gap under a large
        // minimum is bounded too. Past the limit nothing partial is kept.
        if (++generated > kMaxPoints) {
            m_polyline.setSize(0);
            return false;
        }
        // Steps below the minimum add no vertex but still advance the angle and the gap, so the
        // curve may begin partway through a turn.
        if (r >= m_minRadius) {
            p = m_center + CZorvGeVector2d(r * std::cos(ang), r * std::sin(ang));
            m_polyline.appendVertex(p, 0.0, -1.0, -1.0);
        }
        ang += step;
        ++i;
        if (m_offsetRatio != 1.0) {
            if (i % m_divNum == 0) {
                // Spreads the change of gap evenly over the next turn. With gap 4, ratio 1.5 and 4
                // divisions, the first turn keeps 4; then inc is (6 - 4) / 4 = 0.5 and the gap
                // goes 4.5, 5, 5.5, 6. The next turn heads for 9 in steps of 0.75.
                inc = (gap * m_offsetRatio - lastGap) / m_divNum;
                lastGap = gap * m_offsetRatio;
            }
            gap += inc;
        }
    }
    // Here p is the last, outermost vertex. Without a vertex it would still be the origin and its
    // angle would mean nothing, hence the test.
    if (m_polyline.numVerts() > 0)
        m_polyline.rotateBy(m_startAng - m_center.angleTo(p), m_center);
    // Success does not promise vertices: a minimum radius above the maximum arrives here with an
    // empty polyline.
    return true;
}

// Regenerates first, which undoes an earlier reverse, and judges by the vertex count because
// setGePolyline can succeed with none.
bool CZorvGeSpiral::getGePolyline(CZorvGePolyline2d& out)
{
    setGePolyline();
    out = m_polyline;
    return out.numVerts() >= 1;
}

// Only the stored vertices change order. The description has no direction, so the next
// regeneration runs from the inside outwards again.
void CZorvGeSpiral::reverse()
{
    m_polyline.reverse();
}

// Compares the description exactly and leaves the polyline out, so a reversed spiral equals its
// unreversed copy.
bool CZorvGeSpiral::operator==(CZorvGeSpiral const& other) const
{
    return m_maxRadius == other.m_maxRadius && m_minRadius == other.m_minRadius &&
           m_offsetDist == other.m_offsetDist && m_startAng == other.m_startAng && m_divNum == other.m_divNum &&
           m_center == other.m_center && m_offsetRatio == other.m_offsetRatio;
}

bool CZorvGeSpiral::operator!=(CZorvGeSpiral const& other) const
{
    return !(*this == other);
}

bool CZorvGeSpiral::intersectWith(CZorvGeLine2d const& line, int& count, std::vector<CZorvGePoint2d>& points,
                                  CZorvGeEntity2d::Intersect mode, double tol) const
{
    return m_polyline.intersectWith(line, count, points, mode, tol);
}

// Lengths and the start angle share one tolerance, but the division count must match exactly.
// Start angles are not reduced by full turns.
bool CZorvGeSpiral::isEqualTo(CZorvGeEntity2d const& other, double const& tol) const
{
    if (!other.isKindOf(ZorvGe::kSpiral))
        return false;
    auto const& o = static_cast<CZorvGeSpiral const&>(other);
    return std::fabs(m_maxRadius - o.m_maxRadius) <= tol && std::fabs(m_minRadius - o.m_minRadius) <= tol &&
           std::fabs(m_offsetDist - o.m_offsetDist) <= tol && std::fabs(m_startAng - o.m_startAng) <= tol &&
           m_divNum == o.m_divNum && m_center.isEqualTo(o.m_center, tol);
}

int CZorvGeSpiral::isOn(CZorvGePoint2d const& p, double const& tol) const
{
    return m_polyline.isOn(p, tol);
}

CZorvGeEntity2d& CZorvGeSpiral::scaleBy(double sx, double sy, CZorvGePoint2d const& base)
{
    return stdScale(sx, sy, base);
}

CZorvGeEntity2d& CZorvGeSpiral::scaleBy(double factor, CZorvGePoint2d const& base)
{
    return stdScale(factor, base);
}

CZorvGeEntity2d& CZorvGeSpiral::mirror(CZorvGeLine2d const& axis)
{
    return stdMirror(axis);
}

CZorvGeEntity2d& CZorvGeSpiral::rotateBy(double angle, CZorvGePoint2d const& centre)
{
    return stdRotate(angle, centre);
}

CZorvGeEntity2d& CZorvGeSpiral::translateBy(CZorvGeVector2d const& v)
{
    m_center += v;
    setGePolyline();
    return *this;
}

// Turns each length into a point to the right of the centre and the start angle into a point one
// unit away, transforms them and measures again. Doubling with a quarter turn takes a maximum
// radius of 5 to 10 and a start angle of 0 to a quarter turn. With uneven scaling, the lengths
// follow the x direction.
CZorvGeEntity2d& CZorvGeSpiral::transformBy(CZorvGeMatrix2d const& m)
{
    CZorvGePoint2d outer = m_center + CZorvGeVector2d(m_maxRadius, 0.0);
    CZorvGePoint2d inner = m_center + CZorvGeVector2d(m_minRadius, 0.0);
    CZorvGePoint2d gap = m_center + CZorvGeVector2d(m_offsetDist, 0.0);
    CZorvGePoint2d dir = m_center + CZorvGeVector2d(std::cos(m_startAng), std::sin(m_startAng));
    // The helper points above must be built from the old centre, and the measurements below need
    // the new one.
    m_center.transformBy(m);
    outer.transformBy(m);
    inner.transformBy(m);
    gap.transformBy(m);
    dir.transformBy(m);
    m_maxRadius = m_center.distanceTo(outer);
    m_minRadius = m_center.distanceTo(inner);
    m_offsetDist = m_center.distanceTo(gap);
    m_startAng = m_center.angleTo(dir);
    setGePolyline();
    return *this;
}

// Measures the stored straight segments, so the result depends on the division count.
double CZorvGeSpiral::length()
{
    return m_polyline.length();
}

double CZorvGeSpiral::length(double fromParam, double toParam, double tol)
{
    return m_polyline.length(fromParam, toParam, tol);
}

double CZorvGeSpiral::paramAtDist(double fromParam, double dist, bool forward, double tol)
{
    return m_polyline.paramAtDist(fromParam, dist, forward, tol);
}

double CZorvGeSpiral::paramAtPoint(CZorvGePoint2d p, double tol)
{
    return m_polyline.paramAtPoint(p, tol);
}

double CZorvGeSpiral::distAtParam(double t)
{
    return m_polyline.distAtParam(t);
}

double CZorvGeSpiral::distAtPoint(CZorvGePoint2d p, double tol)
{
    return m_polyline.distAtPoint(p, tol);
}

CZorvGePoint2d CZorvGeSpiral::pointAtDist(double d)
{
    return m_polyline.pointAtDist(d);
}

CZorvGePoint2d CZorvGeSpiral::pointAtParam(double t)
{
    return m_polyline.pointAtParam(t);
}

CZorvGeVector2d CZorvGeSpiral::normalAtParam(double t)
{
    return m_polyline.normalAtParam(t);
}

CZorvGeVector2d CZorvGeSpiral::normalAtPoint(CZorvGePoint2d p, double tol)
{
    return m_polyline.normalAtPoint(p, tol);
}

CZorvGePoint2d CZorvGeSpiral::closestPointTo(CZorvGePoint2d const& p, double tol) const
{
    return m_polyline.closestPointTo(p, tol);
}

CZorvGePoint2d CZorvGeSpiral::closestPointTo(CZorvGeLine2d const& line, CZorvGePoint2d& pointOnLine, double tol) const
{
    return m_polyline.closestPointTo(line, pointOnLine, tol);
}

double CZorvGeSpiral::distanceTo(CZorvGeLine2d const& line, double tol) const
{
    return m_polyline.distanceTo(line, tol);
}

double CZorvGeSpiral::distanceTo(CZorvGePoint2d const& p, double tol) const
{
    return m_polyline.distanceTo(p, tol);
}

// Generated vertices have bulge 0, so the segments are straight and the curvature is 0, not that
// of the smooth spiral.
double CZorvGeSpiral::curvatureAtParam(double)
{
    return 0.0;
}

double CZorvGeSpiral::curvatureAtPoint(CZorvGePoint2d, double)
{
    return 0.0;
}

bool CZorvGeSpiral::perpVecFromPoint(CZorvGePoint2d& p, CZorvGeVector2d& v, double tol)
{
    return m_polyline.perpVecFromPoint(p, v, tol);
}

// The order must match read. The cast fixes the division count at four bytes in the record.
void CZorvGeSpiral::save(CFile* file) const
{
    ZorvGeRecord::write(file, m_maxRadius);
    ZorvGeRecord::write(file, m_minRadius);
    ZorvGeRecord::write(file, m_offsetDist);
    ZorvGeRecord::write(file, m_startAng);
    ZorvGeRecord::write(file, static_cast<std::int32_t>(m_divNum));
    m_center.save(file);
    m_polyline.save(file);
}

void CZorvGeSpiral::read(CFile* file)
{
    // Asks for the smallest possible record, one with an empty polyline, as the vertex count is
    // not yet known.
    if (!ZorvGeRecordLimit::fits(file, zorvGeSpiralRecordSize(0)))
        return;
    ULONGLONG const begin = file->GetPosition();
    // Remembered so that a short read from before this record is not mistaken for a failure of
    // this one.
    bool const wasShort = file->HadShortRead();
    double maxRadius = 0.0, minRadius = 0.0, offsetDist = 0.0, startAng = 0.0;
    std::int32_t divNum = 0;
    CZorvGePoint2d center;
    ZorvGeRecord::read(file, maxRadius);
    ZorvGeRecord::read(file, minRadius);
    ZorvGeRecord::read(file, offsetDist);
    ZorvGeRecord::read(file, startAng);
    ZorvGeRecord::read(file, divNum);
    center.read(file);
    if (file->GetPosition() - begin != kFixedRecordSize)
        return;
    CZorvGePolyline2d polyline;
    polyline.read(file);
    // The polyline refuses a record that does not fit, and says so through the file.
    if ((file->HadShortRead() && !wasShort) ||
        file->GetPosition() - begin != kFixedRecordSize + zorvGePolyline2dRecordSize(polyline.numVerts()))
        return;
    // Reached only when both parts were read in full, so the spiral changes completely or not at
    // all. The polyline is not regenerated, which preserves a saved reversed order.
    m_maxRadius = maxRadius;
    m_minRadius = minRadius;
    m_offsetDist = offsetDist;
    m_startAng = startAng;
    m_divNum = divNum;
    m_center = center;
    m_polyline = polyline;
}
