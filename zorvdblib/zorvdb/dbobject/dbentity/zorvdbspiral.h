#pragma once
// CZorvDbSpiral: the spiral of a drawing (class type 10), an outward spiral about a centre
// realised by the kernel as a polyline of straight segments, through which it draws, measures,
// hit-tests and intersects. The growth ratio of the gap is not stored in the drawing file: a
// spiral read back has ratio 1 and keeps its stored polyline until it is rebuilt.
#include "zorvdb/dbobject/dbentity/zorvdbpolycurve.h"
#include "zorvge/geentity2d/zorvgespiral.h"

class CZorvDbPolyline;

class ZORVDB_EXPORT CZorvDbSpiral : public CZorvDbPolyCurve {
public:
    // Everything 0, ratio 1, no polyline, no grips.
    explicit CZorvDbSpiral(CZorvDbDatabase* db = nullptr);
    // The kernel's set with these values (the polyline built), grips built.
    CZorvDbSpiral(int divNum, const CZorvGePoint2d& centre, double maxRadius, double minRadius, double startAngle,
                  double offsetDist, double ratio);
    // Current database; the source's properties and geometry; grips built.
    CZorvDbSpiral(const CZorvDbSpiral& src);
    ~CZorvDbSpiral() override;

    CZorvDbSpiral& operator=(const CZorvDbSpiral& src);
    CZorvDbEntity& operator=(const CZorvDbEntity& other) override;

    const CZorvGePolyline2d& approximation() const override { return m_spiral.polyline(); }
    const CZorvGeSpiral& geSpiral() const { return m_spiral; }

    // The single setters change the values only (updatePoly rebuilds the polyline).
    void SetCenter(const CZorvGePoint2d& c) { m_spiral.setCenter(c); }
    void SetMaxRadius(double r) { m_spiral.setMaxRadius(r); }
    void SetMinRadius(double r) { m_spiral.setMinRadius(r); }
    void SetStartAngle(double a) { m_spiral.setStartAngle(a); }
    void SetDivNum(int n) { m_spiral.setDivNum(n); }
    // Kept only when below max radius - min radius.
    void SetOffsetDist(double d) { m_spiral.setOffsetDist(d); }
    // All values; the polyline is rebuilt (the grips are not).
    void Set(int divNum, const CZorvGePoint2d& centre, double maxRadius, double minRadius, double startAngle,
             double offsetDist, double ratio);

    CZorvGePoint2d Center() const { return m_spiral.center(); }
    double MaxRadius() const { return m_spiral.maxRadius(); }
    double MinRadius() const { return m_spiral.minRadius(); }
    double OffsetDist() const { return m_spiral.offsetDist(); }
    double StartAng() const { return m_spiral.startAng(); }
    double DivNum() const { return m_spiral.divNum(); }
    double Ratio() const { return m_spiral.offsetRatio(); }

    // Rebuilds the polyline from the values; true when it has a vertex. A description without
    // a positive gap and division count gives none.
    bool updatePoly();
    // The first vertex within tol of pt, else -1.
    int IsVertex(const CZorvGePoint2d& pt, double tol) const;
    int isOn(CZorvGePoint2d& pt) const;
    using CZorvDbCurve::isOn;
    double CurvatureAtPoint(CZorvGePoint2d pt, double tol) { return m_spiral.curvatureAtPoint(pt, tol); }
    double CurvatureAtParam(double t) { return m_spiral.curvatureAtParam(t); }
    // Reverses the polyline; grips rebuilt.
    void Reverse() override;
    // The target takes this spiral's properties and its polyline rebuilt from the values.
    void ConvertToPolyline(CZorvDbPolyline& target);

    // The shared curve record; a record whose values are not all finite fails the file.
    void read() override;
    // "Shape": Max Radius, Min Radius, Offset Dist, Start Angle, Div Num, X Center, Y Center,
    // Raito.
    void makeProperty() override;
    // The vertices as one Polyline.
    void Draw(CDC* dc) override;
    // Centre, vertex 0, the vertex at the division count, the last vertex.
    void setGripPoints() override;

private:
    void setClassInfo();

    CZorvGeSpiral m_spiral;
};
