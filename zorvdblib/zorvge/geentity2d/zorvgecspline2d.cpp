/*
 * Turns a list of control points into a smooth or cornered curve held as sample points. Edits
 * change two parallel lists, points and option bytes, and leave the samples alone, so genCurve has
 * to run before the samples reflect an edit. genCurve fits the whole list at once or, with
 * corners, one run after another: the fit fills chords, length ratios and matrix rows, the solver
 * replaces the right-hand sides by tangents, and samplePieces turns the result into samples. The
 * fits share their working arrays, so a run must be sampled before the next one is fitted.
 */
#include "zorvge/geentity2d/zorvgecspline2d.h"

#include "zorvge/geentity2d/csplinecurve.h"
#include "zorvge/geentity2d/zorvgepolyline2d.h"
#include "zorvge/geentity2d/zorvgerecordlimit.h"
#include "zorvge/gemath/zorvgerecord.h"

#include <algorithm>
#include <cmath>

CZorvGeCSpline2d::CZorvGeCSpline2d(double resolution)
    : m_resolution(resolution)
{
    setKind(ZorvGe::kCSpline2d);
}

CZorvGeCSpline2d::CZorvGeCSpline2d(std::vector<CZorvGePoint2d> const& pts)
{
    setKind(ZorvGe::kCSpline2d);
    set(pts);
}

CZorvGeCSpline2d::CZorvGeCSpline2d(CZorvGeCSpline2d const& other)
    : CZorvGeEntity2d(other), m_resolution(other.m_resolution), m_closedFlag(other.m_closedFlag)
{
    setKind(ZorvGe::kCSpline2d);
    set(other.m_ctrlPts, other.m_ctrlOptions);
}

CZorvGeCSpline2d::~CZorvGeCSpline2d() = default;

CZorvGeCSpline2d& CZorvGeCSpline2d::operator=(CZorvGeCSpline2d const& other)
{
    if (this == &other)
        return *this;
    m_closedFlag = other.m_closedFlag;
    set(other.m_ctrlPts, other.m_ctrlOptions);
    setKind(ZorvGe::kCSpline2d);
    return *this;
}

// Other methods check an index against the points only and then use it on the options, so both
// lists must have the same size whenever an edit ends.
void CZorvGeCSpline2d::keepOptionsInStep()
{
    m_ctrlOptions.resize(m_ctrlPts.size(), 0);
}

void CZorvGeCSpline2d::set(std::vector<CZorvGePoint2d> const& pts)
{
    m_ctrlPts = pts;
    m_ctrlOptions.assign(pts.size(), 0);
}

void CZorvGeCSpline2d::set(std::vector<CZorvGePoint2d> const& pts, std::vector<unsigned char> const& opts)
{
    m_ctrlPts = pts;
    m_ctrlOptions = opts;
    keepOptionsInStep();
}

bool CZorvGeCSpline2d::appendCtrlPt(CZorvGePoint2d const& p, unsigned char opt)
{
    m_ctrlPts.push_back(p);
    m_ctrlOptions.push_back(opt);
    return true;
}

bool CZorvGeCSpline2d::appendCtrlPt(std::vector<CZorvGePoint2d>* pts, std::vector<unsigned char>* opts)
{
    std::size_t const before = m_ctrlPts.size();
    if (pts != nullptr)
        m_ctrlPts.insert(m_ctrlPts.end(), pts->begin(), pts->end());
    // Padding to the old point count first makes the first new option land on the first new point.
    // With 3 points held, 2 added and one option given, the fifth option is filled with 0 below.
    m_ctrlOptions.resize(before, 0);
    if (opts != nullptr)
        m_ctrlOptions.insert(m_ctrlOptions.end(), opts->begin(), opts->end());
    keepOptionsInStep();
    return true;
}

bool CZorvGeCSpline2d::addCtrlPt(unsigned int i, CZorvGePoint2d const& p, unsigned char opt)
{
    if (i > m_ctrlPts.size())
        return false;
    m_ctrlPts.insert(m_ctrlPts.begin() + i, p);
    m_ctrlOptions.insert(m_ctrlOptions.begin() + i, opt);
    return true;
}

bool CZorvGeCSpline2d::removeCtrlPtAt(unsigned int i)
{
    if (i >= m_ctrlPts.size())
        return false;
    m_ctrlPts.erase(m_ctrlPts.begin() + i);
    m_ctrlOptions.erase(m_ctrlOptions.begin() + i);
    return true;
}

bool CZorvGeCSpline2d::setPointAt(unsigned int i, CZorvGePoint2d const& p, unsigned char opt)
{
    if (i >= m_ctrlPts.size())
        return false;
    m_ctrlPts[i] = p;
    m_ctrlOptions[i] = opt;
    return true;
}

bool CZorvGeCSpline2d::getCtrlPtAt(unsigned int i, CZorvGePoint2d& pt, unsigned char& opt) const
{
    if (i >= m_ctrlPts.size())
        return false;
    pt = m_ctrlPts[i];
    opt = m_ctrlOptions[i];
    return true;
}

bool CZorvGeCSpline2d::getCtrlPtAt(unsigned int i, CZorvGePoint2d& pt) const
{
    if (i >= m_ctrlPts.size())
        return false;
    pt = m_ctrlPts[i];
    return true;
}

unsigned char CZorvGeCSpline2d::getCtrlOption(unsigned int i) const
{
    return i < m_ctrlOptions.size() ? m_ctrlOptions[i] : 0;
}

void CZorvGeCSpline2d::setControlOption(unsigned int i, unsigned char opt)
{
    if (i < m_ctrlOptions.size())
        m_ctrlOptions[i] = opt;
}

unsigned int CZorvGeCSpline2d::numRealCtrlVerts() const
{
    return static_cast<unsigned int>(
        std::count_if(m_ctrlOptions.begin(), m_ctrlOptions.end(), [](unsigned char o) { return (o & kReal) != 0; }));
}

bool CZorvGeCSpline2d::hasCtrlOption() const
{
    return std::any_of(m_ctrlOptions.begin(), m_ctrlOptions.end(), [](unsigned char o) { return (o & kVertex) != 0; });
}

void CZorvGeCSpline2d::clearRealControl()
{
    // The end options are left alone. The bound is written as i + 1 because size() - 1 would wrap
    // round on an empty list.
    for (std::size_t i = 1; i + 1 < m_ctrlOptions.size(); ++i) {
        if (m_ctrlOptions[i] != 0 && (m_ctrlOptions[i] & kVertex) == 0)
            m_ctrlOptions[i] = 0;
    }
}

void CZorvGeCSpline2d::reverse()
{
    // Both lists turn together so that an option stays with its point; the samples keep their old
    // direction until genCurve runs.
    std::reverse(m_ctrlPts.begin(), m_ctrlPts.end());
    std::reverse(m_ctrlOptions.begin(), m_ctrlOptions.end());
}

bool CZorvGeCSpline2d::closed() const
{
    if (m_closedFlag)
        return true;
    return m_ctrlPts.size() >= 2 && m_ctrlPts.front().distanceTo(m_ctrlPts.back()) < 0.02;
}

void CZorvGeCSpline2d::setClosed(bool closeIt)
{
    // The repeated point has to go because genClosed adds its own chord from the last point to the
    // first, and a near-zero chord would upset the length ratios. Ends 0.01 apart already count as
    // closed in closed(), yet both points stay here. Opening the spline again does not bring a
    // removed point back.
    if (closeIt && m_ctrlPts.size() >= 2 && m_ctrlPts.front().distanceTo(m_ctrlPts.back()) <= 0.001)
        removeCtrlPtAt(static_cast<unsigned int>(m_ctrlPts.size() - 1));
    m_closedFlag = closeIt;
}

bool CZorvGeCSpline2d::asPolyline(CZorvGePolyline2d& out) const
{
    out.set(m_ctrlPts);
    return true;
}

// Fits a run with two free ends, one unknown tangent and one matrix row per point. It needs at
// least two points, which both generate overloads check, because n - 2 serves as an index.
void CZorvGeCSpline2d::fitOpen(std::vector<CZorvGePoint2d> const& pts)
{
    std::size_t const n = pts.size();
    m_workCount = static_cast<int>(n);
    m_chords.assign(n - 1, CZorvGeVector2d());
    m_chordRatio.assign(n - 1, 1.0);
    m_coefA.assign(n, 0.0);
    m_coefB.assign(n, 0.0);
    m_coefC.assign(n, 0.0);
    m_tangents.assign(n, CZorvGeVector2d());
    m_endTangents.assign(n - 1, CZorvGeVector2d());
    for (std::size_t i = 0; i + 1 < n; ++i)
        m_chords[i] = pts[i + 1] - pts[i];
    // Tangents are measured in the scale of their own piece, and this ratio converts from one
    // piece to the next: chords of length 2 and 4 give 0.5.
    for (std::size_t i = 0; i + 2 < n; ++i)
        m_chordRatio[i] = m_chords[i].length() / m_chords[i + 1].length();
    m_chordRatio[n - 2] = 1.0;

    // First row: zero second derivative at the start.
    m_coefB[0] = 2.0;
    m_coefC[0] = m_chordRatio[0];
    m_tangents[0] = m_chords[0] * 3.0;
    // An interior row equates the second derivatives of the two pieces that meet at point i, with
    // r bringing them to one parameter speed. For equal chords r is 1 and the row becomes 1, 4, 1
    // with three times the sum of both chords on the right.
    for (std::size_t i = 1; i + 1 < n; ++i) {
        double const r = m_chordRatio[i - 1];
        m_coefA[i] = 1.0;
        m_coefB[i] = 2.0 * r * (1.0 + r);
        m_coefC[i] = r * r * m_chordRatio[i];
        m_tangents[i] = (m_chords[i - 1] + m_chords[i] * (r * r)) * 3.0;
    }
    // Last row: zero second derivative at the end.
    m_coefA[n - 1] = 1.0;
    m_coefB[n - 1] = 2.0 * m_chordRatio[n - 2];
    m_tangents[n - 1] = m_chords[n - 2] * 3.0;

    SolveMatrix();
    // The tangent at point i + 1 is scaled to the chord that leaves it, so it is brought back to
    // the length of chord i to end piece i.
    for (std::size_t i = 0; i + 1 < n; ++i)
        m_endTangents[i] = m_tangents[i + 1] * m_chordRatio[i];
}

void CZorvGeCSpline2d::generate()
{
    if (m_closedFlag) {
        genClosed();
        return;
    }
    if (m_ctrlPts.size() < 2)
        return;
    fitOpen(m_ctrlPts);
}

// Ignores the closed flag, since genCurve uses it for runs between corners, which have two ends
// even on a closed spline.
void CZorvGeCSpline2d::generate(std::vector<CZorvGePoint2d>& pts)
{
    if (pts.size() < 2)
        return;
    fitOpen(pts);
}

// Works like fitOpen with the indices taken modulo n: there are n pieces, the last one leading
// back to point 0, and no special end rows.
void CZorvGeCSpline2d::genClosed()
{
    std::size_t const n = m_ctrlPts.size();
    if (n < 2)
        return;
    m_workCount = static_cast<int>(n);
    m_chords.assign(n, CZorvGeVector2d());
    m_chordRatio.assign(n, 1.0);
    m_coefA.assign(n, 0.0);
    m_coefB.assign(n, 0.0);
    m_coefC.assign(n, 0.0);
    m_tangents.assign(n, CZorvGeVector2d());
    m_endTangents.assign(n, CZorvGeVector2d());
    for (std::size_t i = 0; i < n; ++i)
        m_chords[i] = m_ctrlPts[(i + 1) % n] - m_ctrlPts[i];
    for (std::size_t i = 0; i < n; ++i)
        m_chordRatio[i] = m_chords[i].length() / m_chords[(i + 1) % n].length();
    for (std::size_t i = 0; i < n; ++i) {
        std::size_t const prev = (i + n - 1) % n;
        double const r = m_chordRatio[prev];
        m_coefA[i] = 1.0;
        m_coefB[i] = 2.0 * r * (1.0 + r);
        m_coefC[i] = r * r * m_chordRatio[i];
        m_tangents[i] = (m_chords[prev] + m_chords[i] * (r * r)) * 3.0;
    }
    SolveMatrixEX();
    for (std::size_t i = 0; i < n; ++i)
        m_endTangents[i] = m_tangents[(i + 1) % n] * m_chordRatio[i];
}

// m_tangents holds the right-hand sides on entry and the solution on return, hence the copy in
// rhs. For three points one unit apart on a line the right-hand sides are 3, 6, 3 and the diagonal
// 2, 4, 2: the start values are 1.5, and the sweeps give 0.75 and then 1.125, where the exact
// answer is 1. Another number of sweeps would change the shape of the curves.
void CZorvGeCSpline2d::solve(bool cyclic)
{
    std::size_t const n = m_tangents.size();
    if (n == 0)
        return;
    std::vector<CZorvGeVector2d> const rhs = m_tangents;
    std::vector<CZorvGeVector2d> x(n);
    for (std::size_t i = 0; i < n; ++i)
        x[i] = rhs[i] / m_coefB[i];
    // Exactly two Jacobi sweeps: every new value comes from the previous sweep's values.
    for (int sweep = 0; sweep < 2; ++sweep) {
        std::vector<CZorvGeVector2d> next(n);
        for (std::size_t i = 0; i < n; ++i) {
            CZorvGeVector2d v = rhs[i];
            if (i > 0)
                v -= x[i - 1] * m_coefA[i];
            else if (cyclic)
                v -= x[n - 1] * m_coefA[i];
            if (i + 1 < n)
                v -= x[i + 1] * m_coefC[i];
            else if (cyclic)
                v -= x[0] * m_coefC[i];
            next[i] = v / m_coefB[i];
        }
        x = next;
    }
    m_tangents = x;
}

void CZorvGeCSpline2d::SolveMatrix()
{
    solve(false);
}

void CZorvGeCSpline2d::SolveMatrixEX()
{
    solve(true);
}

// Relies on the last fit having been made for these same pts. On false, out may already hold
// earlier pieces, so genCurve discards its samples.
bool CZorvGeCSpline2d::samplePieces(std::vector<CZorvGePoint2d> const& pts, std::size_t pieces,
                                    std::vector<CZorvGePoint2d>& out)
{
    CSplineCurve sampler(m_resolution);
    for (std::size_t i = 0; i < pieces; ++i) {
        CZorvGeVector2d const& c = m_chords[i];
        CZorvGeVector2d const& t0 = m_tangents[i];
        CZorvGeVector2d const& t1 = m_endTangents[i];
        sampler.setSegment(c.x, c.y, t0.x, t0.y, t1.x, t1.y, 0);
        // Tested before sampling, so that a piece that would pass the limit adds no points at all.
        if (out.size() + static_cast<std::size_t>(std::max(sampler.count(), 1)) + 1 > kMaxCurveSamples)
            return false;
        sampler.sample(pts[i], &out, i > 0);
    }
    return true;
}

bool CZorvGeCSpline2d::genCurve()
{
    std::size_t const n = m_ctrlPts.size();
    if (n < 2)
        return false;
    m_curvePts.clear();
    if (!hasCtrlOption()) {
        generate();
        if (!samplePieces(m_ctrlPts, m_closedFlag ? n : n - 1, m_curvePts)) {
            m_curvePts.clear();
            return false;
        }
        return true;
    }

    // Runs from corner to corner, each fitted on its own.
    std::vector<std::vector<CZorvGePoint2d>> runs;
    // A corner ends one run and begins the next: five open points with a corner at index 2 give
    // the runs 0-1-2 and 2-3-4. The option of point 0 is not consulted, as a run starts there
    // anyway.
    std::vector<CZorvGePoint2d> run{m_ctrlPts[0]};
    for (std::size_t i = 1; i < n; ++i) {
        run.push_back(m_ctrlPts[i]);
        if ((m_ctrlOptions[i] & kVertex) != 0) {
            runs.push_back(run);
            run.assign(1, m_ctrlPts[i]);
        }
    }
    // The closing span belongs to the last run, which ends at point 0, so a closed spline with
    // corners is not smoothed across its first point.
    if (m_closedFlag)
        run.push_back(m_ctrlPts[0]);
    if (run.size() > 1)
        runs.push_back(run);

    for (std::vector<CZorvGePoint2d>& r : runs) {
        std::vector<CZorvGePoint2d> piece;
        // Two neighbouring corners are joined by a straight piece, for which the two ends are
        // enough.
        if (r.size() < 3) {
            piece = r;
        } else {
            generate(r);
            if (!samplePieces(r, r.size() - 1, piece)) {
                m_curvePts.clear();
                return false;
            }
        }
        // A later run starts on the corner where the one before it ended, so that sample is
        // skipped.
        auto from = m_curvePts.empty() ? piece.begin() : piece.begin() + 1;
        if (m_curvePts.size() + piece.size() > kMaxCurveSamples) {
            m_curvePts.clear();
            return false;
        }
        m_curvePts.insert(m_curvePts.end(), from, piece.end());
    }
    return true;
}

// The vector stays owned by the spline and its contents change with the next genCurve. On -1 the
// caller's pointer is left as it was.
int CZorvGeCSpline2d::getCurve(std::vector<CZorvGePoint2d>*& pts)
{
    if (!genCurve())
        return -1;
    pts = &m_curvePts;
    return static_cast<int>(m_curvePts.size());
}

bool CZorvGeCSpline2d::getGePolyline(CZorvGePolyline2d& out) const
{
    if (m_curvePts.size() < 2)
        return false;
    out.set(m_curvePts);
    return true;
}

bool CZorvGeCSpline2d::getSubGePolyline(CZorvGePolyline2d& out, int from, int to) const
{
    if (m_curvePts.size() < 2)
        return false;
    // The limits are clamped to the samples: with 10 of them, -3 to 50 takes 0 to 9. A range that
    // is empty appends nothing and still gives true.
    int const last = std::min(to, static_cast<int>(m_curvePts.size()) - 1);
    for (int i = std::max(from, 0); i <= last; ++i)
        out.appendVertex(m_curvePts[static_cast<std::size_t>(i)], 0.0, -1.0, -1.0);
    return true;
}

// Walks the control points and samples side by side, which relies on both being in curve order. j
// does not move back, so the indices never decrease, and it stays put on a hit, so two close
// control points can share a sample. A bit of 0 selects all control points.
void CZorvGeCSpline2d::searchIndices(std::vector<unsigned long>& idx, unsigned char bit, double tol, bool inclusive)
{
    std::size_t j = 0;
    for (std::size_t c = 0; c < m_ctrlPts.size(); ++c) {
        if (bit != 0 && (m_ctrlOptions[c] & bit) == 0)
            continue;
        while (j < m_curvePts.size()) {
            double const d = m_curvePts[j].distanceTo(m_ctrlPts[c]);
            if (inclusive ? d <= tol : d < tol)
                break;
            ++j;
        }
        // With the samples used up, the remaining control points get no index, so idx can be
        // shorter than the number of points sought.
        if (j >= m_curvePts.size())
            return;
        idx.push_back(static_cast<unsigned long>(j));
    }
}

void CZorvGeCSpline2d::getControlPtIndex(std::vector<unsigned long>& idx)
{
    genCurve();
    idx.clear();
    searchIndices(idx, 0, 0.001, false);
}

void CZorvGeCSpline2d::getRealControlPtIndex(std::vector<unsigned long>& idx)
{
    genCurve();
    idx.clear();
    searchIndices(idx, kReal, m_resolution / 2.0, true);
}

// The two ends are listed whatever their options, so that neighbouring indices enclose the
// stretches between corners.
void CZorvGeCSpline2d::getVertexControlPtIndex(std::vector<unsigned long>& idx)
{
    genCurve();
    idx.clear();
    idx.push_back(0);
    std::size_t j = 0;
    for (std::size_t c = 1; c + 1 < m_ctrlPts.size(); ++c) {
        if ((m_ctrlOptions[c] & kVertex) == 0)
            continue;
        while (j < m_curvePts.size() && m_curvePts[j].distanceTo(m_ctrlPts[c]) > m_resolution / 2.0)
            ++j;
        if (j >= m_curvePts.size())
            break;
        idx.push_back(static_cast<unsigned long>(j));
    }
    if (!m_curvePts.empty())
        idx.push_back(static_cast<unsigned long>(m_curvePts.size() - 1));
}

void CZorvGeCSpline2d::save(CFile* file) const
{
    ZorvGeRecord::write(file, static_cast<std::uint8_t>(m_closedFlag ? 1 : 0));
    ZorvGeRecord::write(file, static_cast<std::uint32_t>(m_ctrlPts.size()));
    for (CZorvGePoint2d const& p : m_ctrlPts)
        p.save(file);
    for (std::size_t i = 0; i < m_ctrlPts.size(); ++i)
        ZorvGeRecord::write(file, static_cast<std::uint8_t>(getCtrlOption(static_cast<unsigned int>(i))));
}

void CZorvGeCSpline2d::read(CFile* file)
{
    if (!ZorvGeRecordLimit::fits(file, zorvGeCSpline2dRecordSize(0)))
        return;
    ULONGLONG const begin = file->GetPosition();
    std::uint8_t flag = 0;
    std::uint32_t count = 0;
    ZorvGeRecord::read(file, flag);
    ZorvGeRecord::read(file, count);
    // The count cannot claim more points than the rest of the file holds.
    if (!ZorvGeRecordLimit::fits(file, zorvGeCSpline2dRecordSize(count) - 5))
        return;
    std::vector<CZorvGePoint2d> points(count);
    std::vector<unsigned char> options(count, 0);
    for (CZorvGePoint2d& p : points)
        p.read(file);
    for (unsigned char& o : options)
        ZorvGeRecord::read(file, o);
    // A short read shows up as a position that does not match: 3 points take 5 + 63 = 68 bytes.
    // The members are touched only after this test, which is why the record goes into local lists
    // first.
    if (file->GetPosition() - begin != zorvGeCSpline2dRecordSize(count))
        return;
    m_closedFlag = flag != 0;
    m_ctrlPts.insert(m_ctrlPts.end(), points.begin(), points.end());
    m_ctrlOptions.insert(m_ctrlOptions.end(), options.begin(), options.end());
}
