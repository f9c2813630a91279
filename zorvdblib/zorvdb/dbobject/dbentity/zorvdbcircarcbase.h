#pragma once
// CZorvDbCircArcBase: what the arc and the circle entities share: the embedded circular arc of
// the kernel, the accessors Center, StartPoint and Radius, and every intersection.
#include "zorvdb/dbobject/dbentity/zorvdbcurve.h"
#include "zorvge/geentity2d/zorvgecircarc2d.h"

#include <map>

class ZORVDB_EXPORT CZorvDbCircArcBase : public CZorvDbCurve {
public:
    CZorvGePoint2d Center() const { return m_arc.center(); }
    // The point at the start angle (angle 0 for a circle).
    CZorvGePoint2d StartPoint() const { return m_arc.startPoint(); }
    double Radius() const { return m_arc.radius(); }
    const CZorvGeCircArc2d& geArc() const { return m_arc; }

    void save() override { saveCurveRecord(); }
    void read() override { readCurveRecord(); }

    // Each appends the points found (the list is not cleared) and sets count to their number.
    bool intersectWith(CZorvDbEntity& other, int& count, std::vector<CZorvGePoint2d>& points,
                       CZorvGeEntity2d::Intersect mode, double tol) const override;
    bool intersectWith(const CZorvGeEllipArc2d& arc, int& count, std::vector<CZorvGePoint2d>& points,
                       CZorvGeEntity2d::Intersect mode, double tol) const override;
    bool intersectWith(const CZorvGeCircArc2d& arc, int& count, std::vector<CZorvGePoint2d>& points,
                       CZorvGeEntity2d::Intersect mode, double tol) const override;
    bool intersectWith(const CZorvGeLine2d& line, int& count, std::vector<CZorvGePoint2d>& points,
                       CZorvGeEntity2d::Intersect mode, double tol) const override;
    bool intersectWith(const CZorvGePolyline2d& pl, int& count, std::vector<CZorvGePoint2d>& points,
                       CZorvGeEntity2d::Intersect mode, double tol) const override;

protected:
    explicit CZorvDbCircArcBase(CZorvDbDatabase* db) : CZorvDbCurve(db) {}
    CZorvDbCircArcBase(const CZorvDbCircArcBase& src) : CZorvDbCurve(nullptr), m_arc(src.m_arc) {}
    // Binds the curve base to the embedded arc and sets the class type.
    void bindArc(ZorvDb::ClassType type);
    // Ordered cuts of the boundaries (both bounded), keyed by this curve's parameter; the
    // first point of a parameter is kept.
    std::map<double, CZorvGePoint2d> cutsBy(std::vector<CZorvDbEntity*>& boundaries, double tol);
    // The angle, seen from the centre, of the point at parameter t.
    double angleAtParam(double t);

    CZorvGeCircArc2d m_arc;
};
