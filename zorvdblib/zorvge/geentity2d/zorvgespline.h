#pragma once
// CZorvGeSpline: a spline with rounded corners.
//
// A list of control points drawn as a polyline whose inner corners are rounded by circular arcs:
// each inner control point is replaced by two tangent points on its legs, at the fit parameter
// times the shorter leg from the corner, joined by the arc tangent to both legs. The rounded
// polyline answers every curve query; it is rebuilt by the transforms and getGePolyline only, so
// a caller that edits control points calls getGePolyline before querying.
#include "zorvdb/zorvexport.h"
#include "zorvge/geentity2d/zorvgeentity2d.h"
#include "zorvge/geentity2d/zorvgepolyline2d.h"

#include <vector>

class ZORVDB_EXPORT CZorvGeSpline : public CZorvGeEntity2d {
public:
    // No control points; fit parameter 0.5.
    CZorvGeSpline();
    CZorvGeSpline(CZorvGeSpline const& src);
    ~CZorvGeSpline() override;
    CZorvGeSpline& operator=(CZorvGeSpline const& src);

    // Empties the control points and reserves room for n.
    void setSize(unsigned int n);
    bool appendCtrlPt(CZorvGePoint2d const& p);
    // Inserts before index i (i equal to the count appends); false when i is beyond the count.
    bool AddCtrlPt(unsigned int i, CZorvGePoint2d const& p);
    bool removeCtrlPtAt(unsigned int i);
    bool setPointAt(unsigned int i, CZorvGePoint2d const& p);
    bool getCtrlPtAt(unsigned int i, CZorvGePoint2d& out) const;
    unsigned int numCtrlVerts() const { return static_cast<unsigned int>(m_ctrlPts.size()); }
    // Stores f only when it is below 1; true either way.
    bool setFitParam(double f);
    double getFitParam() const { return m_fitParam; }
    // The field itself (the property row is identified by it).
    double& fitParamRef() { return m_fitParam; }
    // The polyline as it was last built.
    const CZorvGePolyline2d& polyline() const { return m_polyline; }
    // Takes vertex i out of the polyline as it was last built (the control points stay; the
    // next rebuild brings it back). False when there is no vertex i.
    bool removePolylineVertexAt(int i) { return i >= 0 && m_polyline.removeVertexAt(i, 0); }
    // The closed flag of the polyline.
    void setClosed(bool closed) { m_polyline.setClosed(closed); }

    // Rebuilds the rounded polyline and copies it to out; true when it has a vertex.
    bool getGePolyline(CZorvGePolyline2d& out);
    // Reverses the polyline and the order of the control points.
    void reverse();
    // The control points become the polyline's vertex points.
    void setGePolylineToCtrlPoint();

    // Offsets the polyline as it was last built (its in-place polyline offset), then takes its
    // vertices as the control points. False, and the spline unchanged, when the polyline has
    // no offset.
    bool offset(CZorvGePoint2d& pick, double dist);

    bool operator==(CZorvGeSpline const& other) const;
    bool operator!=(CZorvGeSpline const& other) const;

    bool intersectWith(CZorvGeLine2d const& line, int& count, std::vector<CZorvGePoint2d>& points,
                       CZorvGeEntity2d::Intersect mode, double tol) const;

    // Virtual operations in the base's slot order.
    bool isEqualTo(CZorvGeEntity2d const& other, double const& tol) const override;
    int isOn(CZorvGePoint2d const& p, double const& tol) const override;
    CZorvGeEntity2d& scaleBy(double sx, double sy, CZorvGePoint2d const& base) override;
    CZorvGeEntity2d& scaleBy(double factor, CZorvGePoint2d const& base) override;
    CZorvGeEntity2d& mirror(CZorvGeLine2d const& axis) override;
    CZorvGeEntity2d& rotateBy(double angle, CZorvGePoint2d const& centre) override;
    CZorvGeEntity2d& translateBy(CZorvGeVector2d const& v) override;
    CZorvGeEntity2d& transformBy(CZorvGeMatrix2d const& m) override;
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
    // The record: fit parameter (f64), count (u32), the control points' point records, then the
    // polyline record: 12 + 20 * count + 5 + 44 * n bytes. Reading appends the control points to
    // those held and takes the polyline as stored; a record that does not fit changes nothing.
    void save(CFile* file) const override;
    void read(CFile* file) override;

private:
    bool setGePolyline();
    // One rounded corner of pts[1]: out = (pts[0], first tangent point, second tangent point,
    // pts[2]) and the bulge of the arc between the tangent points.
    bool GetPolyVertex(CZorvGePoint2d const pts[3], CZorvGePoint2d out[4], double& bulge) const;

    std::vector<CZorvGePoint2d> m_ctrlPts;
    CZorvGePolyline2d m_polyline;
    double m_fitParam = 0.5;
};

// Size of the record of a spline with c control points and n polyline vertices.
inline constexpr unsigned long long zorvGeSplineRecordSize(unsigned long long c, unsigned long long n)
{
    return 12 + 20 * c + 5 + 44 * n;
}
