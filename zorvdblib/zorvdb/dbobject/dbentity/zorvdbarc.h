#pragma once
// CZorvDbArc: the circular arc of a drawing (class type 2), counter-clockwise from its start
// angle to its end angle. It keeps its display points (logical units, 100 steps to the full
// turn) for drawing and for its bounding rectangle.
#include "zorvdb/dbobject/dbentity/zorvdbcircarcbase.h"

class CZorvDbCircle;

// Steps to the full turn of the display points of arcs (initially 100).
extern ZORVDB_EXPORT unsigned short _wArcRes;

class ZORVDB_EXPORT CZorvDbArc : public CZorvDbCircArcBase {
public:
    // The unit circle's arc from 0 to 2 pi; no grips.
    explicit CZorvDbArc(CZorvDbDatabase* db = nullptr);
    // Current database, the source's properties and arc; grips built.
    CZorvDbArc(const CZorvDbArc& src);
    // The circle's properties and geometry, the end angle 1e-5 short of it; grips built.
    explicit CZorvDbArc(const CZorvDbCircle& circle);
    // From start to end with the bulge (a negative bulge: the other side, stored reversed).
    CZorvDbArc(const CZorvGePoint2d& start, const CZorvGePoint2d& end, double bulge);
    CZorvDbArc(const CZorvGePoint2d& centre, double radius, double startAngle, double endAngle);
    // Through three points in order.
    CZorvDbArc(const CZorvGePoint2d& p1, const CZorvGePoint2d& p2, const CZorvGePoint2d& p3);
    ~CZorvDbArc() override;

    CZorvDbArc& operator=(const CZorvDbArc& src);
    CZorvDbEntity& operator=(const CZorvDbEntity& other) override;

    // Each sets the geometry, rebuilds the grips and clears the display-points flag.
    void set(const CZorvGePoint2d& p1, const CZorvGePoint2d& p2, const CZorvGePoint2d& p3);
    void set(const CZorvGePoint2d& start, const CZorvGePoint2d& end, double bulge);
    void set(const CZorvGePoint2d& centre, double radius, double startAngle, double endAngle);
    void setCenter(const CZorvGePoint2d& centre);
    void setRadius(double radius);
    void setStartAngle(double angle);
    void setEndAngle(double angle);

    double StartAngle() const { return m_arc.startAng(); }
    double EndAngle() const { return m_arc.endAng(); }
    double Bulge() const { return m_arc.bulge(); }
    CZorvGePoint2d EndPoint() const { return m_arc.endPoint(); }

    // Rebuilds the display points and sets the display-points flag.
    void InitGrVertexArray();
    const std::vector<CPoint>& displayPoints() const { return m_display; }

    // "Shape": X Center, Y Center, Radius, Start Angle, End Angle (radians).
    void makeProperty() override;
    // The box of the display points, in world units (1/100 unit resolution).
    CZorvDbRect GetOutRect() override;
    // One Polyline through the display points.
    void Draw(CDC* dc) override;
    // Centre, start, middle of the arc, end.
    void setGripPoints() override;
    bool checkInsideOrCross(CZorvGePoint2d& c1, CZorvGePoint2d& c2) override;
    bool checkInside(CZorvGePoint2d& c1, CZorvGePoint2d& c2) override;

    CZorvDbEntity* Trim(CZorvGePoint2d& pick, std::vector<CZorvDbEntity*>& boundaries, double tol) override;
    bool Extend(CZorvGePoint2d& pick, std::vector<CZorvDbEntity*>& boundaries, double tol) override;
    bool getOffset(CZorvGePoint2d& side, CZorvDbEntity*& result, double dist) override;

private:
    void setClassInfo();
    void changed();
    // Records the old angle of one end (0 start, 1 end) and gives it the new one.
    void moveAngle(int which, double angle);

    std::vector<CPoint> m_display;
};

// The display points of a circular arc in logical units: the start, a point every 2 pi / steps
// radians while below the end, the end (centre + radius (cos, sin), times the display scale,
// truncated toward zero and clamped).
ZORVDB_EXPORT void ZorvDbArcDisplayPoints(const CZorvGeCircArc2d& arc, int steps, std::vector<CPoint>& out);
