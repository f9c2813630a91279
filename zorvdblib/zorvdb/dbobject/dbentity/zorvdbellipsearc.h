#pragma once
// CZorvDbEllipseArc: the elliptical arc of a drawing (class type 5), counter-clockwise from its
// start angle to its end angle (polar angles in the ellipse's own frame).
#include "zorvdb/dbobject/dbentity/zorvdbellipsebase.h"

class CZorvDbEllipse;

class ZORVDB_EXPORT CZorvDbEllipseArc : public CZorvDbEllipseBase {
public:
    // The unit circle, 0 to 2 pi; no grips.
    explicit CZorvDbEllipseArc(CZorvDbDatabase* db = nullptr);
    // Current database; the source's properties and geometry; grips built.
    CZorvDbEllipseArc(const CZorvDbEllipseArc& src);
    // The ellipse's properties and geometry, angles 0 and 2 pi; grips built.
    explicit CZorvDbEllipseArc(const CZorvDbEllipse& ellipse);
    // set(centre, majorAxis, ratio, start, end).
    CZorvDbEllipseArc(const CZorvGePoint2d& centre, const CZorvGeVector2d& majorAxis, double ratio, double start,
                      double end);
    ~CZorvDbEllipseArc() override;

    CZorvDbEllipseArc& operator=(const CZorvDbEllipseArc& src);
    CZorvDbEntity& operator=(const CZorvDbEntity& other) override;

    bool set(const CZorvGePoint2d& c, const CZorvGeVector2d& v, double ratio, double start, double end);
    void get(CZorvGePoint2d& c, CZorvGeVector2d& v, double& ratio, double& start, double& end) const;
    // Major radius |v|, axes along v; the minor radius stays; v is left unchanged.
    void SetVecMajorAxis(const CZorvGeVector2d& v);
    void SetStartAngle(double a);
    void SetEndAngle(double a);
    double StartAngle() const { return m_ell.startAng(); }
    double EndAngle() const { return m_ell.endAng(); }
    // The major-axis direction times the minor radius (only its length is meant).
    CZorvGeVector2d VecMinorAxis() const { return m_ell.majorAxis() * m_ell.minorRadius(); }
    // The kernel's start and end points plus the centre: not turned by the major axis' angle.
    CZorvGePoint2d StartPoint() const;
    CZorvGePoint2d EndPoint() const;

    // From the start to the end at steps of 2 pi / _wArcRes, then the end point.
    void InitGrVertexArray() override;
    void DrawA(CDC* dc) override;
    // Centre, the four axis ends, start and end of the arc.
    void setGripPoints() override;
    // The start or the end point inside, or an edge of the window meets the arc.
    bool checkInsideOrCross(CZorvGePoint2d& c1, CZorvGePoint2d& c2) override;
    // Start and end inside and no edge meets the arc.
    bool checkInside(CZorvGePoint2d& c1, CZorvGePoint2d& c2) override;
    // Appends the points; count is the number found.
    bool intersectWith(const CZorvGeLine2d& line, int& count, std::vector<CZorvGePoint2d>& points,
                       CZorvGeEntity2d::Intersect mode, double tol) const override;
    using CZorvDbEllipseBase::intersectWith;

    // Shortens the arc at the picked end, or splits it and answers the far piece.
    CZorvDbEntity* Trim(CZorvGePoint2d& pick, std::vector<CZorvDbEntity*>& boundaries, double tol) override;
    // Moves the nearer end to the boundary crossing closest by angle.
    bool Extend(CZorvGePoint2d& pick, std::vector<CZorvDbEntity*>& boundaries, double tol) override;

protected:
    CZorvDbEllipseBase* makeEmpty() const override
    {
        return new CZorvDbEllipseArc(static_cast<CZorvDbDatabase*>(nullptr));
    }

private:
    void setClassInfo() { bindEllipse(ZorvDb::kEllipseArc); }
    // Records the old angle of one end (0 start, 1 end) and gives it the new one.
    void moveAngle(int which, double angle);
    // The drawing point of a point of the ellipse's own frame.
    CZorvGePoint2d toDrawing(const CZorvGePoint2d& local) const;
};
