#pragma once
// CZorvGeCircArc2d: a circle or circular arc.
//
// The arc runs counter-clockwise from its start angle to its end angle around the centre; a
// clockwise arc is stored with its ends exchanged. Angles are stored as given; queries work on
// a normalised copy (a negative angle gets 2*pi added once, then the start is lowered by 2*pi
// when the end lies below it). The default arc is the unit circle from 0 to 2*pi; several
// operations also take an arc whose angles (nearly) coincide as a full circle.
//
// The arc's intersections, closest points, tangent, perpendicular and offset are in
// zorvgecircarc2dproximity.cpp.
#include "zorvdb/zorvexport.h"
#include "zorvge/geentity2d/zorvgeentity2d.h"

#include <vector>

class CPoint;
class CZorvGeEllipArc2d;
class CZorvGePolyline2d;

class ZORVDB_EXPORT CZorvGeCircArc2d : public CZorvGeEntity2d {
public:
    // The unit circle around the origin.
    CZorvGeCircArc2d();
    CZorvGeCircArc2d(CZorvGeCircArc2d const& src);
    // The full circle.
    CZorvGeCircArc2d(CZorvGePoint2d const& centre, double radius);
    // Angles measured from refVec; exchanged when clockwise is true.
    CZorvGeCircArc2d(CZorvGePoint2d const& centre, double radius, double startAng, double endAng,
                     CZorvGeVector2d const& refVec, bool clockwise);
    // The arc from p1 through p2 to p3.
    CZorvGeCircArc2d(CZorvGePoint2d const& p1, CZorvGePoint2d const& p2, CZorvGePoint2d const& p3);
    // The arc from p1 to p2 with bulge tan(sweep / 4), positive counter-clockwise from p1.
    CZorvGeCircArc2d(CZorvGePoint2d const& p1, CZorvGePoint2d const& p2, double bulge, bool throughMidPoint);
    ~CZorvGeCircArc2d() override;
    CZorvGeCircArc2d& operator=(CZorvGeCircArc2d const& src);

    // Centre and radius; the angles are kept.
    CZorvGeCircArc2d& set(CZorvGePoint2d const& centre, double radius);
    CZorvGeCircArc2d& set(CZorvGePoint2d const& centre, double radius, double startAng, double endAng,
                          CZorvGeVector2d const& refVec, bool clockwise);
    // The arc through three points. False when they are collinear or coincide: no circle
    // passes through them, the centre keeps its value and radius and angles are taken from it.
    bool set(CZorvGePoint2d const& p1, CZorvGePoint2d const& p2, CZorvGePoint2d const& p3);
    // The arc from p1 to p2 with the bulge; false (as above) for a bulge of 0.
    bool set(CZorvGePoint2d const& p1, CZorvGePoint2d const& p2, double bulge, bool throughMidPoint);

    CZorvGeCircArc2d& setCenter(CZorvGePoint2d const& centre);
    CZorvGeCircArc2d& setRadius(double radius);
    CZorvGeCircArc2d& setAngles(double startAng, double endAng);
    // Adds 2*pi once to a negative angle.
    CZorvGeCircArc2d& setStartAngle(double angle);
    CZorvGeCircArc2d& setEndAngle(double angle);

    CZorvGePoint2d center() const { return m_center; }
    double radius() const { return m_radius; }
    double startAng() const { return m_startAng; }
    double endAng() const { return m_endAng; }
    // The stored values themselves, for editors that change one in place.
    CZorvGePoint2d& centerRef() { return m_center; }
    double& radiusRef() { return m_radius; }
    double& startAngRef() { return m_startAng; }
    double& endAngRef() { return m_endAng; }
    CZorvGePoint2d startPoint() const;
    CZorvGePoint2d endPoint() const;
    // tan(sweep / 4); 0 for a sweep within 0.001 of 0.
    double bulge() const;

    // Centres by the point operator, radius and angles exactly.
    bool operator==(CZorvGeCircArc2d const& other) const;
    bool operator!=(CZorvGeCircArc2d const& other) const;
    bool isEqualTo(CZorvGeCircArc2d const& other, double const& tol) const;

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
    // The parameter of the point at angle `a` from the centre, taken to lie on the arc (an angle
    // within 0.001 of the start counts as the start).
    double paramAtAngle(double a);
    double distAtParam(double t) override;
    double distAtPoint(CZorvGePoint2d p, double tol) override;
    CZorvGePoint2d pointAtDist(double d) override;
    CZorvGePoint2d pointAtParam(double t) override;
    CZorvGeVector2d normalAtParam(double t) override;
    CZorvGeVector2d normalAtPoint(CZorvGePoint2d p, double tol) override;
    CZorvGePoint2d closestPointTo(CZorvGePoint2d const& p, double tol) const override;
    CZorvGePoint2d closestPointTo(CZorvGeLine2d const& line, CZorvGePoint2d& q, double tol) const override;
    double distanceTo(CZorvGeLine2d const& line, double tol) const override;
    double distanceTo(CZorvGePoint2d const& p, double tol) const override;
    // The radius (not its reciprocal).
    double curvatureAtParam(double t) override;
    double curvatureAtPoint(CZorvGePoint2d p, double tol) override;
    bool perpVecFromPoint(CZorvGePoint2d& p, CZorvGeVector2d& v, double tol) override;
    // The record: radius, start angle, end angle (f64), centre point record; 44 bytes.
    void save(CFile* file) const override;
    void read(CFile* file) override;

    // Intersections: the points in p1 (and p2), count 0, 1 or 2; true when count > 0.
    bool intersectWith(CZorvGeLine2d const& line, int& count, CZorvGePoint2d& p1, CZorvGePoint2d& p2,
                       CZorvGeEntity2d::Intersect mode, double tol) const;
    bool intersectWith(CZorvGeCircArc2d const& other, int& count, CZorvGePoint2d& p1, CZorvGePoint2d& p2,
                       CZorvGeEntity2d::Intersect mode, double tol) const;
    // Hands the work to the ellipse (its form for an arc).
    bool intersectWith(CZorvGeEllipArc2d const& ellipse, int& count, std::vector<CZorvGePoint2d>& points,
                       CZorvGeEntity2d::Intersect mode, double tol) const;
    // Hands the work to the polyline.
    bool intersectWith(CZorvGePolyline2d const& polyline, int& count, std::vector<CZorvGePoint2d>& points,
                       CZorvGeEntity2d::Intersect mode, double tol) const;

    CZorvGePoint2d closestPointTo(CZorvGeCircArc2d const& other, CZorvGePoint2d& q, double tol) const;
    double distanceTo(CZorvGeCircArc2d const& other, double tol) const;
    // out runs from p to the touching point; true when that point lies on the arc.
    bool tangent(CZorvGePoint2d const& p, CZorvGeLine2d& out, double tol) const;
    // Changes the radius by dist (towards the pick point's side); false when dist is not
    // below the radius.
    bool offset(CZorvGePoint2d& side, double dist);
    // Inside the circle and within the stored angular span.
    bool isInside(CZorvGePoint2d const& p, double tol) const;

    // One arc segment (or two half circles, closed, for a full circle).
    void asPolyline(CZorvGePolyline2d& pl, int reversed) const;
    // The elliptical arc with this arc's centre, the radius as both radii and the same angles.
    void getEllipse(CZorvGeEllipArc2d& e) const;
    // Display vertices relative to the centre, n steps to the full turn.
    void getGrVertexArray(std::vector<CPoint>& pts, int n, double scale) const;

private:
    bool setThreePoints(CZorvGePoint2d const& p1, CZorvGePoint2d const& p2, CZorvGePoint2d const& p3);
    // Start and end normalised, and end - start.
    void normalisedAngles(double& s, double& e) const;
    double sweep() const;
    bool isFullCircleBy(double tol) const;
    CZorvGePoint2d pointAtAngle(double a) const;

    double m_endAng;
    double m_startAng;
    double m_radius;
    CZorvGePoint2d m_center;
};

inline constexpr unsigned int kZorvGeCircArc2dRecordSize = 44;
