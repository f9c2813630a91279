/*
 * Holds what the whole ellipse and the elliptical arc share: the geometry in m_ell, its outline,
 * grips, intersections and offsetting. The derived class fills m_display in InitGrVertexArray, and
 * the bounding rectangle and both drawing routines work from those points. Code that alters m_ell
 * must call changed() afterwards, which reaches the derived setGripPoints. For trimming, cutsBy
 * and pickParam turn crossings and the pick into parameters on this curve, and ownAngleAtParam
 * turns a parameter back into a stored angle.
 */
#include "zorvdb/dbobject/dbentity/zorvdbellipsebase.h"

#include "mfcwnd/dc.h"
#include "zorvdb/dbobject/dbentity/zorvdbrect.h"
#include "zorvdb/zorvdbdatabase.h"
#include "zorvdb/zorvdbfiler.h"
#include "zorvge/geentity2d/zorvgecircarc2d.h"
#include "zorvge/geentity2d/zorvgeline2d.h"
#include "zorvge/gemath/zorvgevector2d.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

bool Finite(const CZorvGeEllipArc2d& e)
{
    const double values[] = {e.center().x,     e.center().y,     e.minorAxis().x, e.minorAxis().y,
                             e.majorAxis().x,  e.majorAxis().y,  e.majorRadius(), e.minorRadius(),
                             e.startAng(),     e.endAng()};
    return std::all_of(std::begin(values), std::end(values), [](double v) { return std::isfinite(v); });
}
} // namespace

void CZorvDbEllipseBase::bindEllipse(ZorvDb::ClassType type)
{
    setClassType(type);
    setObjectStatus(kEntity);
    bindGeometry(&m_ell);
    m_displayPointsValid = false;
}

void CZorvDbEllipseBase::changed()
{
    // The derived setGripPoints asks for GetOutRect, which samples the outline and sets the valid
    // flag, so the flag has to be cleared after it.
    setGripPoints();
    m_displayPointsValid = false;
}

void CZorvDbEllipseBase::SetCenter(const CZorvGePoint2d& centre)
{
    m_ell.setCenter(centre);
    changed();
}

void CZorvDbEllipseBase::SetRadiusRatio(double ratio)
{
    m_ell.setMinorRadius(m_ell.majorRadius() * ratio);
    changed();
}

void CZorvDbEllipseBase::setAxes(const CZorvGeVector2d& majorAxis, double minorRadius)
{
    // Direction and length are split: (0, 5) gives the unit axis (0, 1) and radius 5. Centre and
    // angles are carried over, and the caller must still call changed().
    const CZorvGeVector2d u = majorAxis.normal(0.001);
    m_ell.set(m_ell.center(), u, u.perpVector(), majorAxis.length(), minorRadius, m_ell.startAng(), m_ell.endAng());
}

void CZorvDbEllipseBase::read()
{
    readCurveRecord();
    CZorvDbFiler* f = database() ? database()->filer() : nullptr;
    // An earlier failure is left as it stands. A NaN or infinity fails the filer, and the default
    // ellipse with no grips replaces the values so that they do not spread into later geometry.
    if (f && !f->failed() && !Finite(m_ell)) {
        f->fail(L"an ellipse record holds a value that is not a finite number");
        m_ell = CZorvGeEllipArc2d();
        gripPoints().clear();
    }
}

void CZorvDbEllipseBase::makeProperty()
{
    // The rows point straight into m_ell, so a write through one of them does not itself call
    // changed().
    makeShapeRows({{L"X Center", &m_ell.centerRef().x},
                   {L"Y Center", &m_ell.centerRef().y},
                   {L"Major Radius", &m_ell.majorRadiusRef()},
                   {L"Minor Radius", &m_ell.minorRadiusRef()},
                   {L"Start Angle", &m_ell.startAngRef()},
                   {L"End Angle", &m_ell.endAngRef()}});
}

CPoint CZorvDbEllipseBase::displayPointAt(double t) const
{
    const CZorvGeVector2d u = m_ell.majorAxis(), w = u.perpVector();
    const double a = m_ell.majorRadius(), b = m_ell.minorRadius();
    // t is the eccentric angle, not the polar one: 0 gives the major axis end and pi/2 the minor.
    // The major axis must be a unit vector here, as setAxes makes it, or the radius would be
    // scaled twice.
    const double lx = a * std::cos(t), ly = b * std::sin(t);
    const CZorvGePoint2d c = m_ell.center();
    return ZorvDbLogical(CZorvGePoint2d(c.x + lx * u.x + ly * w.x, c.y + lx * u.y + ly * w.y));
}

CZorvDbRect CZorvDbEllipseBase::GetOutRect()
{
    InitGrVertexArray();
    if (m_display.empty()) return CZorvDbRect(nullptr);
    LONG minX = m_display[0].x, maxX = minX, minY = m_display[0].y, maxY = minY;
    for (const CPoint& p : m_display) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    // The box encloses the sampled points rather than the exact curve, and dividing by the display
    // scale returns it to drawing units: 300 at a scale of 100 is 3.
    return CZorvDbRect(CZorvGePoint2d(minX / _dDispScale, minY / _dDispScale),
                       CZorvGePoint2d(maxX / _dDispScale, maxY / _dDispScale));
}

void CZorvDbEllipseBase::Draw(CDC* dc)
{
    if (!dc || !isVisiable()) return;
    InitGrVertexArray();
    if (m_display.empty()) return;
    CPen* old = setPen(dc);
    std::vector<POINT> pts(m_display.begin(), m_display.end());
    dc->Polyline(pts.data(), static_cast<int>(pts.size()));
    RemovePen(dc, old);
}

void CZorvDbEllipseBase::drawArcChain(CDC* dc, bool closeToFirst)
{
    const std::size_t n = m_display.size();
    if (n == 0) return;
    CPen* old = setPen(dc);
    dc->MoveTo(m_display[0]);
    auto at = [&](std::size_t i) { return CZorvGePoint2d(m_display[i].x, m_display[i].y); };
    for (std::size_t i = 1; i < n; ++i) {
        if (!closeToFirst && i == n - 1) {
            dc->LineTo(m_display[n - 1]);
            break;
        }
        // Each arc passes through the previous, current and next point, so neighbouring arcs
        // overlap by one step. An open chain has no next point at its end and finishes with a
        // line. A closed chain takes the first point again; where the last point already equals
        // it, the repeated point leads to the straight piece below.
        const CZorvGePoint2d third = i == n - 1 ? at(0) : at(i + 1);
        CZorvGeCircArc2d arc;
        // Three points in a row (or repeated) have no circle: a straight piece instead.
        if (!arc.set(at(i - 1), at(i), third)) {
            dc->LineTo(m_display[i]);
            continue;
        }
        const double toDeg = 180.0 / std::numbers::pi;
        const CZorvGePoint2d c = arc.center();
        dc->AngleArc(ZorvDbToLong(c.x), ZorvDbToLong(c.y), ZorvDbToLong(arc.radius()),
                     static_cast<float>(arc.startAng() * toDeg),
                     static_cast<float>((arc.endAng() - arc.startAng()) * toDeg));
    }
    RemovePen(dc, old);
}

void CZorvDbEllipseBase::setAxisGrips()
{
    const CZorvGePoint2d c = m_ell.center();
    const CZorvGeVector2d u = m_ell.majorAxis(), w = u.perpVector();
    const double a = m_ell.majorRadius(), b = m_ell.minorRadius();
    // The order is relied on elsewhere: centre at 0, then the major and minor ends, then their
    // opposites, at 1 to 4.
    gripPoints() = {c, c + u * a, c + w * b, c - u * a, c - w * b};
}

bool CZorvDbEllipseBase::lineIntersections(const CZorvGeLine2d& line, int& count, std::vector<CZorvGePoint2d>& points,
                                           CZorvGeEntity2d::Intersect mode, double tol) const
{
    CZorvGePoint2d p1, p2;
    int n = 0;
    // On failure the caller's count and list stay untouched, since the kernel writes to locals
    // first.
    if (!m_ell.intersectWith(line, n, p1, p2, mode, tol)) return false;
    count = n;
    if (n >= 1) points.push_back(p1);
    if (n >= 2) points.push_back(p2);
    return true;
}

bool CZorvDbEllipseBase::intersectWith(CZorvDbEntity& other, int& count, std::vector<CZorvGePoint2d>& points,
                                       CZorvGeEntity2d::Intersect mode, double tol) const
{
    return intersectEntity(other, count, points, mode, tol);
}

bool CZorvDbEllipseBase::intersectWith(const CZorvGeEllipArc2d& arc, int& count, std::vector<CZorvGePoint2d>& points,
                                       CZorvGeEntity2d::Intersect mode, double tol) const
{
    return m_ell.intersectWith(arc, count, points, mode, tol);
}

bool CZorvDbEllipseBase::intersectWith(const CZorvGeCircArc2d& arc, int& count, std::vector<CZorvGePoint2d>& points,
                                       CZorvGeEntity2d::Intersect mode, double tol) const
{
    return m_ell.intersectWith(arc, count, points, mode, tol);
}

bool CZorvDbEllipseBase::intersectWith(const CZorvGePolyline2d& pl, int& count, std::vector<CZorvGePoint2d>& points,
                                       CZorvGeEntity2d::Intersect mode, double tol) const
{
    return m_ell.intersectWith(pl, count, points, mode, tol);
}

std::map<double, CZorvGePoint2d> CZorvDbEllipseBase::cutsBy(std::vector<CZorvDbEntity*>& boundaries, double tol)
{
    std::map<double, CZorvGePoint2d> cuts;
    for (CZorvDbEntity* b : boundaries) {
        if (!b || b == this) continue;
        int count = 0;
        std::vector<CZorvGePoint2d> points;
        intersectWith(*b, count, points, CZorvGeEntity2d::kOnBoth, tol);
        if (count == 0) continue;
        // The map sorts the cuts along this curve, which the trimming code needs to find
        // neighbours of the pick. Two boundaries meeting at the same parameter leave one cut, the
        // first found.
        for (const CZorvGePoint2d& p : points) cuts.emplace(paramAtPoint(p, tol), p);
    }
    return cuts;
}

double CZorvDbEllipseBase::ownAngleAtParam(double t)
{
    // Stored angles are measured from the major axis: with the axis at 30 degrees, a point seen
    // from the centre at 75 gives 45. The difference is not wrapped here.
    return m_ell.center().angleTo(pointAtParam(t)) - VecMajorAxis().angle();
}

double CZorvDbEllipseBase::pickParam(const CZorvGePoint2d& pick, double tol)
{
    // The pick need not lie on the curve, so it is moved to the closest point before its parameter
    // is asked for.
    return paramAtPoint(closestPointTo(pick, 1.1920928955078125e-07), tol);
}

bool CZorvDbEllipseBase::getOffset(CZorvGePoint2d& side, CZorvDbEntity*& result, double dist)
{
    // makeEmpty gives an entity of the derived type, and only the geometry is copied into it. On
    // success the caller receives this new object through result; on failure it is deleted and
    // result is null.
    CZorvDbEllipseBase* copy = makeEmpty();
    copy->m_ell = m_ell;
    copy->changed();
    CZorvGePoint2d pick = side;
    if (!copy->m_ell.offset(pick, dist)) {
        delete copy;
        result = nullptr;
        return false;
    }
    // The offset altered the copy's m_ell, so the grips and rectangle built before it no longer
    // match.
    copy->changed();
    m_displayPointsValid = false;
    result = copy;
    return true;
}
