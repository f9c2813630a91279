#pragma once
// CZorvGeEllipArc2d: an ellipse or elliptical arc.
//
// The analytic description (centre, axis directions, major and minor radius, start and end
// angle) is kept together with an approximating polyline of circular-arc segments through points
// of the ellipse, rebuilt whenever the shape changes; nearly every curve query is answered by
// that polyline. The local frame has its origin at the centre and its x axis along the major
// axis; the minor direction is always the major direction turned by +90 degrees (the stored minor
// axis vector is carried along but places no point). Start and end angle are polar angles in the
// local frame; the arc runs counter-clockwise from the start point to the end point, and when the
// two points coincide the stored angles are taken as eccentric angles, so 0..2*pi is the whole
// ellipse. The clockwise flag is only stored.
#include "zorvdb/zorvexport.h"
#include "zorvge/geentity2d/zorvgeentity2d.h"
#include "zorvge/geentity2d/zorvgepolyline2d.h"

#include <vector>

class CPoint;

class ZORVDB_EXPORT CZorvGeEllipArc2d : public CZorvGeEntity2d {
public:
    // The unit circle about the origin, 0..2*pi.
    CZorvGeEllipArc2d();
    // Copies every field; the polyline is rebuilt.
    CZorvGeEllipArc2d(CZorvGeEllipArc2d const& src);
    CZorvGeEllipArc2d(CZorvGeCircArc2d const& arc);
    // Axes normalised; a negative radius is stored positive with its axis turned round; both
    // angles are the direction of the given major axis.
    CZorvGeEllipArc2d(CZorvGePoint2d const& center, CZorvGeVector2d const& majorAxis,
                      CZorvGeVector2d const& minorAxis, double majorRadius, double minorRadius);
    // Axes normalised; radii and angles stored as given.
    CZorvGeEllipArc2d(CZorvGePoint2d const& center, CZorvGeVector2d const& majorAxis,
                      CZorvGeVector2d const& minorAxis, double majorRadius, double minorRadius, double startAng,
                      double endAng);
    ~CZorvGeEllipArc2d() override;
    // Copies every field and the polyline.
    CZorvGeEllipArc2d& operator=(CZorvGeEllipArc2d const& src);
    // The arc's ellipse; the clockwise flag stays.
    CZorvGeEllipArc2d& operator=(CZorvGeCircArc2d& arc);

    CZorvGeEllipArc2d& setCenter(CZorvGePoint2d const& center);
    CZorvGeEllipArc2d& setMinorRadius(double r);
    CZorvGeEllipArc2d& setMajorRadius(double r);
    // Stored as given (not normalised).
    CZorvGeEllipArc2d& setAxes(CZorvGeVector2d const& majorAxis, CZorvGeVector2d const& minorAxis);
    CZorvGeEllipArc2d& setAngles(double startAng, double endAng);
    CZorvGeEllipArc2d& set(CZorvGePoint2d const& center, CZorvGeVector2d const& majorAxis,
                           CZorvGeVector2d const& minorAxis, double majorRadius, double minorRadius);
    CZorvGeEllipArc2d& set(CZorvGePoint2d const& center, CZorvGeVector2d const& majorAxis,
                           CZorvGeVector2d const& minorAxis, double majorRadius, double minorRadius,
                           double startAng, double endAng);
    // The arc's ellipse; the clockwise flag becomes true.
    CZorvGeEllipArc2d& set(CZorvGeCircArc2d const& arc);

    CZorvGeVector2d minorAxis() const { return m_minorAxis; }
    CZorvGeVector2d majorAxis() const { return m_majorAxis; }
    double minorRadius() const { return m_minorRadius; }
    double majorRadius() const { return m_majorRadius; }
    double startAng() const { return m_startAng; }
    double endAng() const { return m_endAng; }
    CZorvGePoint2d center() const { return m_center; }
    bool isClockWise() const { return m_clockwise; }
    // The fields themselves, for the property rows that name them (the polyline is not rebuilt).
    CZorvGePoint2d& centerRef() { return m_center; }
    double& majorRadiusRef() { return m_majorRadius; }
    double& minorRadiusRef() { return m_minorRadius; }
    double& startAngRef() { return m_startAng; }
    double& endAngRef() { return m_endAng; }
    // In the local frame (centre at the origin, major axis along +x).
    CZorvGePoint2d startPoint() const;
    CZorvGePoint2d endPoint() const;
    // Eccentric angles of the start and end point.
    double startEllAng() const;
    double endEllAng() const;

    // Rebuilds the polyline with the given number of steps to the full turn; true.
    bool setGePolyline(int steps);
    // Rebuilds the polyline and copies it to out; true when it has a vertex.
    bool getGePolyline(CZorvGePolyline2d& out);
    bool isCircular(double tol) const;
    bool isInside(CZorvGePoint2d const& p, double tol) const;
    bool tangent(CZorvGePoint2d const& p, CZorvGeLine2d& out, double tol);
    // Changes both radii by dist towards the pick point's side (the pick point is turned into
    // the local orientation in place); false when an inward offset is not below the minor radius.
    bool offset(CZorvGePoint2d& pick, double dist);
    // Integer display vertices scaled by scale: the whole ellipse, or the arc only.
    void getGrVertexArray(std::vector<CPoint>& out, int n, double scale) const;
    void getGrVertexArray_Arc(std::vector<CPoint>& out, int n, double scale) const;

    bool operator==(CZorvGeEllipArc2d const& other) const;
    bool operator!=(CZorvGeEllipArc2d const& other) const;
    bool isEqualTo(CZorvGeEllipArc2d const& other, double const& tol) const;

    // Intersections of the polyline (as "this") with the argument. The line form gives at most
    // two points.
    bool intersectWith(CZorvGeLine2d const& line, int& count, CZorvGePoint2d& p1, CZorvGePoint2d& p2,
                       CZorvGeEntity2d::Intersect mode, double tol) const;
    bool intersectWith(CZorvGeEllipArc2d const& other, int& count, std::vector<CZorvGePoint2d>& points,
                       CZorvGeEntity2d::Intersect mode, double tol) const;
    bool intersectWith(CZorvGePolyline2d const& pl, int& count, std::vector<CZorvGePoint2d>& points,
                       CZorvGeEntity2d::Intersect mode, double tol) const;
    bool intersectWith(CZorvGeCircArc2d const& arc, int& count, std::vector<CZorvGePoint2d>& points,
                       CZorvGeEntity2d::Intersect mode, double tol) const;
    // Always the origin; the output point is untouched.
    CZorvGePoint2d closestPointTo(CZorvGeCircArc2d const& arc, CZorvGePoint2d& pointOnArc, double tol) const;

    // Virtual operations in the base's slot order.
    bool isEqualTo(CZorvGeEntity2d const& other, double const& tol) const override;
    int isOn(CZorvGePoint2d const& p, double const& tol) const override;
    CZorvGeEntity2d& scaleBy(double sx, double sy, CZorvGePoint2d const& base) override;
    CZorvGeEntity2d& scaleBy(double factor, CZorvGePoint2d const& base) override;
    CZorvGeEntity2d& mirror(CZorvGeLine2d const& axis) override;
    CZorvGeEntity2d& rotateBy(double angle, CZorvGePoint2d const& centre) override;
    CZorvGeEntity2d& translateBy(CZorvGeVector2d const& v) override;
    CZorvGeEntity2d& transformBy(CZorvGeMatrix2d const& m) override;
    bool isInsidePoint(CZorvGePoint2d& p) override;
    double length() override;
    double length(double fromParam, double toParam, double tol) override;
    double paramAtDist(double fromParam, double dist, bool forward, double tol) override;
    double paramAtPoint(CZorvGePoint2d p, double tol) override;
    double distAtParam(double t) override;
    double distAtPoint(CZorvGePoint2d p, double tol) override;
    CZorvGePoint2d pointAtDist(double d) override;
    CZorvGePoint2d pointAtParam(double t) override;
    CZorvGeVector2d normalAtParam(double t) override;
    CZorvGeVector2d normalAtPoint(CZorvGePoint2d p, double tol) override;
    CZorvGePoint2d closestPointTo(CZorvGePoint2d const& p, double tol) const override;
    CZorvGePoint2d closestPointTo(CZorvGeLine2d const& line, CZorvGePoint2d& pointOnLine, double tol) const override;
    double distanceTo(CZorvGeLine2d const& line, double tol) const override;
    double distanceTo(CZorvGePoint2d const& p, double tol) const override;
    double curvatureAtParam(double t) override;
    double curvatureAtPoint(CZorvGePoint2d p, double tol) override;
    bool perpVecFromPoint(CZorvGePoint2d& p, CZorvGeVector2d& v, double tol) override;
    // The record: centre point record, minor axis, major axis (vectors), major radius, minor
    // radius, start angle, end angle (f64), clockwise (u8); 85 bytes. The polyline is rebuilt
    // on reading. A record that does not fit leaves the ellipse unchanged.
    void save(CFile* file) const override;
    void read(CFile* file) override;

private:
    CZorvGePoint2d pointAtAngle(double polarAngle, int toDrawing, double tol) const;
    double angleAtPoint(CZorvGePoint2d p, int fromDrawing, double tol) const;
    // The drawing point at eccentric angle t.
    CZorvGePoint2d pointAtEccentric(double t) const;
    CZorvGePoint2d toDrawing(CZorvGePoint2d const& local) const;
    // Eccentric angles a0 < a1 of the end points; coinciding points take the given pair.
    void eccentricSpan(double& a0, double& a1, double coincideStart, double coincideEnd) const;

    CZorvGePoint2d m_center;
    CZorvGeVector2d m_minorAxis;
    CZorvGeVector2d m_majorAxis;
    double m_minorRadius = 1.0;
    double m_majorRadius = 1.0;
    double m_startAng = 0.0;
    double m_endAng = 0.0;
    bool m_clockwise = false;
    CZorvGePolyline2d m_polyline;
};

inline constexpr unsigned int kZorvGeEllipArc2dRecordSize = 85;
