#pragma once
// CZorvDbEllipseBase: what the ellipse (class type 4) and the elliptical arc (class type 5)
// share: the embedded elliptical arc of the kernel, its display points in logical units, the
// accessors, the record, the bounding rectangle, drawing, the first five grips, the window
// edge test, the intersections and the offset. The two classes differ in their display points,
// their last grips, their window tests and in how they trim.
#include "zorvdb/dbobject/dbentity/zorvdbcurve.h"
#include "zorvge/geentity2d/zorvgeelliparc2d.h"

#include <map>

class ZORVDB_EXPORT CZorvDbEllipseBase : public CZorvDbCurve {
public:
    CZorvGePoint2d Center() const { return m_ell.center(); }
    double MajorRadius() const { return m_ell.majorRadius(); }
    double MinorRadius() const { return m_ell.minorRadius(); }
    // Minor radius / major radius.
    double RadiusRatio() const { return m_ell.minorRadius() / m_ell.majorRadius(); }
    // The major-axis direction times the major radius.
    CZorvGeVector2d VecMajorAxis() const { return m_ell.majorAxis() * m_ell.majorRadius(); }
    const CZorvGeEllipArc2d& geEllipse() const { return m_ell; }

    // Centre; grips rebuilt, display points stale.
    void SetCenter(const CZorvGePoint2d& centre);
    // Minor radius = major radius x ratio; grips rebuilt, display points stale.
    void SetRadiusRatio(double ratio);
    // That radius only: grips and the display-points flag stay as they were.
    void SetMajorRadius(double r) { m_ell.setMajorRadius(r); }
    void SetMinorRadius(double r) { m_ell.setMinorRadius(r); }
    double CurvatureAtParam(double t) { return m_ell.curvatureAtParam(t); }
    double CurvatureAtPoint(CZorvGePoint2d p, double tol) { return m_ell.curvatureAtPoint(p, tol); }

    // Rebuilds the display points and sets the display-points flag.
    virtual void InitGrVertexArray() = 0;
    const std::vector<CPoint>& displayPoints() const { return m_display; }
    // The outline as a chain of circular arcs through three display points at a time.
    virtual void DrawA(CDC* dc) = 0;

    // The shared curve record; a record whose numbers are not all finite fails the file.
    void save() override { saveCurveRecord(); }
    void read() override;
    // "Shape": X Center, Y Center, Major Radius, Minor Radius, Start Angle, End Angle.
    void makeProperty() override;
    // The box of the display points, in world units.
    CZorvDbRect GetOutRect() override;
    // One Polyline through the display points.
    void Draw(CDC* dc) override;

    bool intersectWith(CZorvDbEntity& other, int& count, std::vector<CZorvGePoint2d>& points,
                       CZorvGeEntity2d::Intersect mode, double tol) const override;
    bool intersectWith(const CZorvGeEllipArc2d& arc, int& count, std::vector<CZorvGePoint2d>& points,
                       CZorvGeEntity2d::Intersect mode, double tol) const override;
    bool intersectWith(const CZorvGeCircArc2d& arc, int& count, std::vector<CZorvGePoint2d>& points,
                       CZorvGeEntity2d::Intersect mode, double tol) const override;
    bool intersectWith(const CZorvGePolyline2d& pl, int& count, std::vector<CZorvGePoint2d>& points,
                       CZorvGeEntity2d::Intersect mode, double tol) const override;
    using CZorvDbCurve::intersectWith;

protected:
    explicit CZorvDbEllipseBase(CZorvDbDatabase* db) : CZorvDbCurve(db) {}
    CZorvDbEllipseBase(const CZorvDbEllipseBase& src) : CZorvDbCurve(nullptr), m_ell(src.m_ell) {}
    void bindEllipse(ZorvDb::ClassType type);
    // Grips rebuilt, display points stale.
    void changed();
    // Centre, both ends of the major axis and of the minor axis (minor end first on the +90
    // degree side).
    void setAxisGrips();
    // The display point of eccentric angle t of this ellipse.
    CPoint displayPointAt(double t) const;
    // Each line intersection appends up to two points; `count` is the number the kernel found.
    bool lineIntersections(const CZorvGeLine2d& line, int& count, std::vector<CZorvGePoint2d>& points,
                           CZorvGeEntity2d::Intersect mode, double tol) const;
    // Ordered cuts of the boundaries (both bounded), keyed by this curve's parameter.
    std::map<double, CZorvGePoint2d> cutsBy(std::vector<CZorvDbEntity*>& boundaries, double tol);
    // The polar angle, in the ellipse's own frame, of the point at parameter t.
    double ownAngleAtParam(double t);
    // The parameter of the point of this curve closest to the pick.
    double pickParam(const CZorvGePoint2d& pick, double tol);
    // The axis, unit, with the kernel's tolerance; the axes and radii set around it.
    void setAxes(const CZorvGeVector2d& majorAxis, double minorRadius);
    // Draws arcs through consecutive display points; `closeToFirst` takes the first point as
    // the third point of the last arc, otherwise the last piece is a straight line.
    void drawArcChain(CDC* dc, bool closeToFirst);
    // A new entity of the same class whose geometry is this one's (no properties copied).
    virtual CZorvDbEllipseBase* makeEmpty() const = 0;

public:
    bool getOffset(CZorvGePoint2d& side, CZorvDbEntity*& result, double dist) override;

protected:
    CZorvGeEllipArc2d m_ell;
    std::vector<CPoint> m_display;
};
