#pragma once
// CZorvDbSpline: the rounded spline of a drawing (class type 8): control vertices whose inner
// corners are rounded by tangent arcs, held by the kernel as an approximating polyline with
// bulges. The entity draws the bulged segments as true arcs; it measures, hit-tests,
// intersects and explodes through the polyline as it was last built (updatePoly).
#include "zorvdb/dbobject/dbentity/zorvdbpolycurve.h"
#include "zorvge/geentity2d/zorvgespline.h"

class ZORVDB_EXPORT CZorvDbSpline : public CZorvDbPolyCurve {
public:
    // No control points; the fit parameter when it is below 1 (otherwise the kernel's 0.5).
    explicit CZorvDbSpline(double fitParam = 0.49, CZorvDbDatabase* db = nullptr);
    // Current database; the source's properties and geometry; grips built.
    CZorvDbSpline(const CZorvDbSpline& src);
    ~CZorvDbSpline() override;

    CZorvDbSpline& operator=(const CZorvDbSpline& src);
    CZorvDbEntity& operator=(const CZorvDbEntity& other) override;

    const CZorvGePolyline2d& approximation() const override { return m_spline.polyline(); }
    const CZorvGeSpline& geSpline() const { return m_spline; }

    // Vertex editing. SetCtrlVertexes rebuilds neither the polyline nor the grips; the others
    // rebuild the grips where they succeed.
    bool SetCtrlVertexes(const std::vector<CZorvGePoint2d>* pts);
    bool AppendCtrlVertex(const CZorvGePoint2d& p);
    bool AddCtrlVertexAt(unsigned long i, const CZorvGePoint2d& p);
    bool RemoveCtrlVertexAt(unsigned long i);
    bool GetCtrlVertexAt(unsigned long i, CZorvGePoint2d& pt) const;
    bool SetCtrlPointAt(unsigned long i, const CZorvGePoint2d& p);
    unsigned long NumCtrlVerts() const { return m_spline.numCtrlVerts(); }
    // Kept when below 1; always true. The polyline is not rebuilt.
    bool SetFitParam(double f) { return m_spline.setFitParam(f); }
    double GetFitParam() const { return m_spline.getFitParam(); }
    void SetClosed(bool closed);
    bool IsClosed() const { return approximation().isClosed(); }
    // The flag, or the polyline's ends less than 0.002 apart.
    bool Closed() const;
    // Rebuilds the polyline from the control points; true when it has a vertex. Grips stay.
    bool updatePoly();
    // Takes vertex i out of the approximating polyline as drawn (the control points stay; the
    // next updatePoly brings it back). False when there is no vertex i.
    bool RemovePolyVertexAt(int i) { return m_spline.removePolylineVertexAt(i); }
    // Reverses the control points and the polyline; grips rebuilt.
    void Reverse() override;
    int isOn(CZorvGePoint2d& pt) const;
    using CZorvDbCurve::isOn;
    double CurvatureAtPoint(CZorvGePoint2d pt, double tol) { return m_spline.curvatureAtPoint(pt, tol); }
    double CurvatureAtParam(double t) { return m_spline.curvatureAtParam(t); }

    // "Shape": Control Point Count, Control Point X, Control Point Y (of control point 0; empty
    // texts without control points), Fit Param.
    void makeProperty() override;
    // Straight segments as lines, bulged ones through the display points of an arc.
    void Draw(CDC* dc) override;
    // The control points.
    void setGripPoints() override;
    // A copy offset by dist towards the side (current properties); false, null, when the
    // polyline has no offset.
    bool getOffset(CZorvGePoint2d& side, CZorvDbEntity*& result, double dist) override;

private:
    void setClassInfo();

    CZorvGeSpline m_spline;
};
