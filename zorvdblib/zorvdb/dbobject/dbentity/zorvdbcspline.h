#pragma once
// CZorvDbCSpline: the cubic spline of a drawing (class type 9), a curve through its control
// vertices, each with an option byte, open or closed. The kernel samples it at a step (the
// resolution) that every drawing sets from the view, about four device pixels; measuring,
// hit-testing and intersecting use the samples as the last drawing (or assignment) left them.
#include "zorvdb/dbobject/dbentity/zorvdbcurve.h"
#include "zorvge/geentity2d/zorvgecspline2d.h"

class CZorvDbPolyline;

class ZORVDB_EXPORT CZorvDbCSpline : public CZorvDbCurve {
public:
    // No vertices, resolution 0.5, open.
    explicit CZorvDbCSpline(CZorvDbDatabase* db = nullptr);
    // Current database; the source's properties, vertices, options and closed flag; grips built.
    CZorvDbCSpline(const CZorvDbCSpline& src);
    // Current database; the points with zero options; no grips yet.
    explicit CZorvDbCSpline(const std::vector<CZorvGePoint2d>& points);
    // Current database; the polyline's grip points with zero options, open; no grips yet.
    explicit CZorvDbCSpline(CZorvDbPolyline& polyline);
    ~CZorvDbCSpline() override;

    // Vertices, options and closed flag (this resolution kept); samples regenerated; grips.
    CZorvDbCSpline& operator=(const CZorvDbCSpline& src);
    CZorvDbEntity& operator=(const CZorvDbEntity& other) override;

    const CZorvGeCSpline2d& geCSpline() const { return m_cs; }

    // Vertex editing; each but SetControlOption rebuilds the grips.
    bool SetCtrlVertexes(const std::vector<CZorvGePoint2d>* points, const std::vector<unsigned char>* options);
    // The kernel's answer (an insert out of range is false).
    bool AppendCtrlVertex(const CZorvGePoint2d& p, unsigned char option);
    bool AddCtrlVertexAt(unsigned long i, const CZorvGePoint2d& p, unsigned char option);
    bool RemoveCtrlVertexAt(unsigned long i);
    bool SetCtrlPointAt(unsigned long i, const CZorvGePoint2d& p, unsigned char option);
    void SetControlOption(unsigned int i, unsigned char option) { m_cs.setControlOption(i, option); }
    // Closing drops a last vertex within 0.001 of the first, with its option.
    void SetClosed(bool closed);
    void Reverse() override;

    bool GetCtrlVertexAt(unsigned long i, CZorvGePoint2d& p, unsigned char& option) const;
    bool GetCtrlVertexAt(unsigned long i, CZorvGePoint2d& p) const;
    unsigned char GetCtrlOption(unsigned int i) const { return m_cs.getCtrlOption(i); }
    unsigned long NumCtrlVerts() const { return m_cs.numCtrlVerts(); }
    bool IsClosed() const { return m_cs.isClosed(); }
    // The flag, or the first and last vertex less than 0.02 apart.
    bool Closed() const { return m_cs.closed(); }
    double CurvatureAtParam(double t) { return m_cs.curvatureAtParam(t); }
    int isOn(CZorvGePoint2d& p) const { return m_cs.isOn(p, 0.001); }
    using CZorvDbCurve::isOn;

    void save() override { saveCurveRecord(); }
    void read() override { readCurveRecord(); }
    // The sampled curve's box (sampled first when there are no samples); both corners at the
    // origin with fewer than two samples.
    CZorvDbRect GetOutRect() override;
    // Samples at four device pixels of the current view and draws them as one Polyline.
    void Draw(CDC* dc) override;
    // The control vertices.
    void setGripPoints() override;
    // A vertex inside, or an edge of the window meets the sampled curve.
    bool checkInsideOrCross(CZorvGePoint2d& c1, CZorvGePoint2d& c2) override;
    // Every vertex inside (the curve between them is not looked at).
    bool checkInside(CZorvGePoint2d& c1, CZorvGePoint2d& c2) override;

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
    bool intersectWith(const CZorvGeCSpline2d& other, int& count, std::vector<CZorvGePoint2d>& points,
                       CZorvGeEntity2d::Intersect mode, double tol) const;

    // A copy offset by dist towards the side (current properties); false, null, when it cannot
    // be sampled or has no offset.
    bool getOffset(CZorvGePoint2d& side, CZorvDbEntity*& result, double dist) override;

private:
    void setClassInfo();

    CZorvGeCSpline2d m_cs{0.5};
};
