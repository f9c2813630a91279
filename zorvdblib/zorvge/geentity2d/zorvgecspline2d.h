#pragma once
// CZorvGeCSpline2d: an interpolating cubic spline through its control points.
//
// Each span between two control points is a cubic Hermite piece; the start tangents come from a
// tridiagonal system (continuity of direction and curvature with parameter speed proportional to
// chord length), solved by exactly two Jacobi sweeps, so they are an approximation. An option
// byte per control point carries the vertex bit (1: a corner, the curve is fitted separately on
// each side) and the real bit (2: a point placed by the user). The pieces are sampled into the
// curve points through which the spline is drawn and measured; the curve queries read those
// samples as the last genCurve left them.
//
// Editing, fitting, sampling and the record are in zorvgecspline2d.cpp; the queries, joining and
// the offset in zorvgecspline2dquery.cpp.
#include "zorvdb/zorvexport.h"
#include "zorvge/geentity2d/zorvgeentity2d.h"

#include <vector>

class CZorvGePolyline2d;

class ZORVDB_EXPORT CZorvGeCSpline2d : public CZorvGeEntity2d {
public:
    enum Option : unsigned char {
        kVertex = 1, // a corner
        kReal = 2,   // placed by the user
    };
    // Most samples of a whole curve; a curve that would need more is not generated.
    static constexpr std::size_t kMaxCurveSamples = std::size_t(1) << 24;

    explicit CZorvGeCSpline2d(double resolution = 0.5);
    // Open, resolution 0.5, the points with zero options.
    CZorvGeCSpline2d(std::vector<CZorvGePoint2d> const& pts);
    // The control points, options, closed flag and resolution; the caches start empty.
    CZorvGeCSpline2d(CZorvGeCSpline2d const& other);
    ~CZorvGeCSpline2d() override;
    // The control points, options and closed flag; resolution and caches stay.
    CZorvGeCSpline2d& operator=(CZorvGeCSpline2d const& other);
    void setResolution(double resolution) { m_resolution = resolution; }
    double resolution() const { return m_resolution; }

    // Editing. The option bytes always follow the points: a list of options that is shorter
    // than the points is filled with zeros, a longer one is cut.
    void set(std::vector<CZorvGePoint2d> const& pts);
    void set(std::vector<CZorvGePoint2d> const& pts, std::vector<unsigned char> const& opts);
    bool appendCtrlPt(CZorvGePoint2d const& p, unsigned char opt);
    bool appendCtrlPt(std::vector<CZorvGePoint2d>* pts, std::vector<unsigned char>* opts);
    bool addCtrlPt(unsigned int i, CZorvGePoint2d const& p, unsigned char opt);
    bool removeCtrlPtAt(unsigned int i);
    bool setPointAt(unsigned int i, CZorvGePoint2d const& p, unsigned char opt);
    bool getCtrlPtAt(unsigned int i, CZorvGePoint2d& pt, unsigned char& opt) const;
    bool getCtrlPtAt(unsigned int i, CZorvGePoint2d& pt) const;
    // 0 for an index beyond the points.
    unsigned char getCtrlOption(unsigned int i) const;
    // Ignored for an index beyond the points.
    void setControlOption(unsigned int i, unsigned char opt);
    unsigned int numCtrlVerts() const { return static_cast<unsigned int>(m_ctrlPts.size()); }
    unsigned int numRealCtrlVerts() const;
    unsigned int numCtrlOptions() const { return static_cast<unsigned int>(m_ctrlOptions.size()); }
    // Some option has the vertex bit.
    bool hasCtrlOption() const;
    // Interior options without the vertex bit become 0.
    void clearRealControl();
    void reverse();
    bool isClosed() const { return m_closedFlag; }
    // The flag, or the first and last points less than 0.02 apart.
    bool closed() const;
    // Closing removes a last point that repeats the first (within 0.001), with its option.
    void setClosed(bool closeIt);
    // The control polygon.
    bool asPolyline(CZorvGePolyline2d& out) const;

    // Fitting and sampling.
    void generate();
    void generate(std::vector<CZorvGePoint2d>& pts);
    void genClosed();
    void SolveMatrix();
    void SolveMatrixEX();
    // Fits and samples the whole curve; false with fewer than 2 control points.
    bool genCurve();
    // genCurve, then pts points at the samples; their count, or -1.
    int getCurve(std::vector<CZorvGePoint2d>*& pts);
    std::vector<CZorvGePoint2d> const& curvePoints() const { return m_curvePts; }
    std::vector<CZorvGeVector2d> const& startTangents() const { return m_tangents; }
    std::vector<CZorvGeVector2d> const& endTangents() const { return m_endTangents; }
    // Straight segments through the samples; false with fewer than 2 samples.
    bool getGePolyline(CZorvGePolyline2d& out) const;
    // Appends the samples from .. to (inclusive) to out.
    bool getSubGePolyline(CZorvGePolyline2d& out, int from, int to) const;
    // Indices of control points among the samples.
    void getControlPtIndex(std::vector<unsigned long>& idx);
    void getRealControlPtIndex(std::vector<unsigned long>& idx);
    void getVertexControlPtIndex(std::vector<unsigned long>& idx);

    // Queries on the samples (see the .cpp for the values on a spline without samples).
    bool intersectWith(CZorvGeLine2d const& line, int& count, std::vector<CZorvGePoint2d>& points,
                       CZorvGeEntity2d::Intersect mode, double tol) const;
    // Joining at an end that lies within 0.02 of the other curve's end; where = the index of the
    // first joined point (0 when the points went before the spline, else the number of points
    // added for a spline, the new last index for a line or arc). False when no ends meet or
    // either spline is closed.
    bool appendCSpline(CZorvGeCSpline2d* other, int& where);
    bool appendCSpline(CZorvGeLine2d* line, int& where);
    bool appendCSpline(CZorvGeCircArc2d* arc, int& where);
    // Inserts p as a real control point before the first control point further along the curve.
    void addRealControlPoint(CZorvGePoint2d p);
    // Resamples the control points (at most six pieces per span, about d long; no new points for
    // a d of 0 or less) and sets out to the polyline through them.
    bool getOffsetPolyline(CZorvGePolyline2d& out, double d);
    // Resamples by dist, offsets the polyline through the control points towards the pick point
    // and takes its vertices (less those within 0.5 of their predecessor) as the new control
    // points; the option bytes follow the points. False, and the spline unchanged, when the
    // polyline has no offset. The owner generates the curve again before using it.
    bool offset(CZorvGePoint2d& pick, double dist);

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
    // The record: closed flag (u8), count (u32), the points' point records, then one option
    // byte per point: 5 + 21 * count bytes. Reading appends to the lists held and does not fit;
    // a record that does not fit changes nothing.
    void save(CFile* file) const override;
    void read(CFile* file) override;

private:
    void fitOpen(std::vector<CZorvGePoint2d> const& pts);
    void solve(bool cyclic);
    void keepOptionsInStep();
    // Samples the fitted pieces of pts into out (pieces after the first skip their start).
    bool samplePieces(std::vector<CZorvGePoint2d> const& pts, std::size_t pieces, std::vector<CZorvGePoint2d>& out);
    void searchIndices(std::vector<unsigned long>& idx, unsigned char bit, double tol, bool inclusive);

    int m_workCount = 0;
    std::vector<double> m_coefA;
    std::vector<double> m_coefB;
    std::vector<double> m_coefC;
    std::vector<double> m_chordRatio;
    std::vector<CZorvGeVector2d> m_chords;
    std::vector<CZorvGeVector2d> m_tangents;
    std::vector<CZorvGeVector2d> m_endTangents;
    std::vector<CZorvGePoint2d> m_curvePts;
    double m_resolution = 0.5;
    bool m_closedFlag = false;
    std::vector<CZorvGePoint2d> m_ctrlPts;
    std::vector<unsigned char> m_ctrlOptions;
};

// Size of the record of a cubic spline with n control points.
inline constexpr unsigned long long zorvGeCSpline2dRecordSize(unsigned long long n)
{
    return 5 + 21 * n;
}
