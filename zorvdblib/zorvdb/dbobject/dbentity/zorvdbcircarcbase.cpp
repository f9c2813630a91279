/*
 * Intersections and trim cuts for entities whose shape is one circular arc of the kernel. Derived
 * constructors call bindArc so that the curve base works on m_arc; each intersection overload then
 * asks the kernel and appends what it finds to the caller's list. For trimming, cutsBy gathers the
 * crossings with the boundaries in parameter order, and angleAtParam turns a chosen parameter into
 * an angle.
 */
#include "zorvdb/dbobject/dbentity/zorvdbcircarcbase.h"

#include "zorvge/geentity2d/zorvgeelliparc2d.h"
#include "zorvge/geentity2d/zorvgeline2d.h"
#include "zorvge/geentity2d/zorvgepolyline2d.h"

void CZorvDbCircArcBase::bindArc(ZorvDb::ClassType type)
{
    setClassType(type);
    setObjectStatus(kEntity);
    // The base is handed the address of this object's own m_arc, so a copied object has to bind
    // again.
    bindGeometry(&m_arc);
}

bool CZorvDbCircArcBase::intersectWith(CZorvDbEntity& other, int& count, std::vector<CZorvGePoint2d>& points,
                                       CZorvGeEntity2d::Intersect mode, double tol) const
{
    return intersectEntity(other, count, points, mode, tol);
}

bool CZorvDbCircArcBase::intersectWith(const CZorvGeLine2d& line, int& count, std::vector<CZorvGePoint2d>& points,
                                       CZorvGeEntity2d::Intersect mode, double tol) const
{
    CZorvGePoint2d p1, p2;
    int n = 0;
    // A false result returns before count or points are touched.
    if (!m_arc.intersectWith(line, n, p1, p2, mode, tol)) return false;
    count = n;
    if (n >= 1) points.push_back(p1);
    if (n == 2) points.push_back(p2);
    return true;
}

bool CZorvDbCircArcBase::intersectWith(const CZorvGeCircArc2d& arc, int& count, std::vector<CZorvGePoint2d>& points,
                                       CZorvGeEntity2d::Intersect mode, double tol) const
{
    CZorvGePoint2d p1, p2;
    int n = 0;
    if (!m_arc.intersectWith(arc, n, p1, p2, mode, tol)) return false;
    count = n;
    if (n >= 1) points.push_back(p1);
    if (n == 2) points.push_back(p2);
    return true;
}

bool CZorvDbCircArcBase::intersectWith(const CZorvGeEllipArc2d& arc, int& count, std::vector<CZorvGePoint2d>& points,
                                       CZorvGeEntity2d::Intersect mode, double tol) const
{
    std::vector<CZorvGePoint2d> found;
    int n = 0;
    // The kernel's result and n go unused: the size of found gives both count and the return
    // value. The separate list keeps points already in the caller's list out of the count.
    m_arc.intersectWith(arc, n, found, mode, tol);
    count = static_cast<int>(found.size());
    points.insert(points.end(), found.begin(), found.end());
    return count > 0;
}

bool CZorvDbCircArcBase::intersectWith(const CZorvGePolyline2d& pl, int& count, std::vector<CZorvGePoint2d>& points,
                                       CZorvGeEntity2d::Intersect mode, double tol) const
{
    std::vector<CZorvGePoint2d> found;
    int n = 0;
    m_arc.intersectWith(pl, n, found, mode, tol);
    count = static_cast<int>(found.size());
    points.insert(points.end(), found.begin(), found.end());
    return count > 0;
}

std::map<double, CZorvGePoint2d> CZorvDbCircArcBase::cutsBy(std::vector<CZorvDbEntity*>& boundaries, double tol)
{
    std::map<double, CZorvGePoint2d> cuts;
    for (CZorvDbEntity* b : boundaries) {
        // An entity in its own boundary list must not cut itself.
        if (!b || b == this) continue;
        int count = 0;
        std::vector<CZorvGePoint2d> points;
        intersectWith(*b, count, points, CZorvGeEntity2d::kOnBoth, tol);
        for (const CZorvGePoint2d& p : points) cuts.emplace(paramAtPoint(p, tol), p);
    }
    return cuts;
}

double CZorvDbCircArcBase::angleAtParam(double t) { return m_arc.center().angleTo(pointAtParam(t)); }
