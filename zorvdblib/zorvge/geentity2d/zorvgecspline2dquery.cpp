// CZorvGeCSpline2d: queries on the samples, joining other curves, inserting a user point and
// the offset. The queries read the samples as the last genCurve left them; a spline with fewer
// than two samples answers -1.0 for lengths, distances and parameters, the origin for points,
// the zero vector for normals and 0 or false for tests.
#include "zorvge/geentity2d/zorvgecspline2d.h"

#include "zorvge/geentity2d/zorvgecircarc2d.h"
#include "zorvge/geentity2d/zorvgeline2d.h"
#include "zorvge/geentity2d/zorvgepolyline2d.h"
#include "zorvge/gemath/zorvgematrix2d.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// Largest gap at which two curve ends count as the same point when joining; closed() uses the same
// distance for the spline's own ends.
constexpr double kSplineJoinTol = 0.02;
// Most control points an arc becomes when joined (one per 15 degrees of a whole turn is 24).
constexpr double kMaxArcPieces = 1000.0;

// Pieces of a span for resampling: about one per d of its length, at least 1 and at most 6.
int resamplePieces(double spanLength, double d)
{
    // Written as a negated comparison so that a NaN, like a d of 0 or less, also gives a single
    // piece.
    if (!(d > 0.0))
        return 1;
    // A span of 10 with d = 4 gives 2 + 1 = 3 pieces; a span of 100 gives 26, which is cut to 6
    // below.
    double const pieces = std::trunc(spanLength / d) + 1.0;
    // A negative length, such as the -1.0 that stands for no result, can end up below 1 here.
    if (!(pieces >= 1.0))
        return 1;
    // The limit is applied before the cast, so a huge quotient from a tiny d still fits an int.
    return static_cast<int>(std::min(pieces, 6.0));
}

} // namespace

// Runs on the straight segments between samples, so the points found lie on those chords and not
// exactly on the cubic pieces. Without samples, count and points are left untouched.
bool CZorvGeCSpline2d::intersectWith(CZorvGeLine2d const& line, int& count, std::vector<CZorvGePoint2d>& points,
                                     CZorvGeEntity2d::Intersect mode, double tol) const
{
    CZorvGePolyline2d pl;
    if (!getGePolyline(pl))
        return false;
    return pl.intersectWith(line, count, points, mode, tol);
}

// Compares the control points pairwise in order. Options, closed flag and resolution do not count,
// and the same spline reversed is in general not equal. The kind test has to come before the cast.
bool CZorvGeCSpline2d::isEqualTo(CZorvGeEntity2d const& other, double const& tol) const
{
    if (!other.isKindOf(ZorvGe::kCSpline2d))
        return false;
    auto const& o = static_cast<CZorvGeCSpline2d const&>(other);
    if (o.m_ctrlPts.size() != m_ctrlPts.size())
        return false;
    for (std::size_t i = 0; i < m_ctrlPts.size(); ++i) {
        if (m_ctrlPts[i].distanceTo(o.m_ctrlPts[i]) > tol)
            return false;
    }
    return true;
}

int CZorvGeCSpline2d::isOn(CZorvGePoint2d const& p, double const& tol) const
{
    CZorvGePolyline2d pl;
    if (!getGePolyline(pl))
        return 0;
    return pl.isOn(p, tol);
}

CZorvGeEntity2d& CZorvGeCSpline2d::scaleBy(double sx, double sy, CZorvGePoint2d const& base)
{
    return stdScale(sx, sy, base);
}

CZorvGeEntity2d& CZorvGeCSpline2d::scaleBy(double factor, CZorvGePoint2d const& base)
{
    return stdScale(factor, base);
}

CZorvGeEntity2d& CZorvGeCSpline2d::mirror(CZorvGeLine2d const& axis)
{
    return stdMirror(axis);
}

CZorvGeEntity2d& CZorvGeCSpline2d::rotateBy(double angle, CZorvGePoint2d const& centre)
{
    return stdRotate(angle, centre);
}

// Refits from the moved control points instead of shifting the samples, so earlier edits that were
// not yet generated show up in the samples as well.
CZorvGeEntity2d& CZorvGeCSpline2d::translateBy(CZorvGeVector2d const& v)
{
    for (CZorvGePoint2d& p : m_ctrlPts)
        p += v;
    genCurve();
    return *this;
}

// The curve has to be fitted again because a transformation with unequal scales changes the chord
// ratios from which the tangents are made.
CZorvGeEntity2d& CZorvGeCSpline2d::transformBy(CZorvGeMatrix2d const& m)
{
    for (CZorvGePoint2d& p : m_ctrlPts)
        p.transformBy(m);
    genCurve();
    return *this;
}

// Adds up the chords between samples. It does not fit the curve first, so after an edit it still
// gives the old length until genCurve has run.
double CZorvGeCSpline2d::length()
{
    if (m_curvePts.size() < 2)
        return -1.0;
    double sum = 0.0;
    for (std::size_t i = 0; i + 1 < m_curvePts.size(); ++i)
        sum += m_curvePts[i].distanceTo(m_curvePts[i + 1]);
    return sum;
}

double CZorvGeCSpline2d::length(double fromParam, double toParam, double tol)
{
    return stdLengthBetween(fromParam, toParam, tol);
}

double CZorvGeCSpline2d::paramAtDist(double fromParam, double dist, bool forward, double)
{
    return stdParamAtDist(fromParam, dist, forward);
}

// Finds the first sample segment that holds p and turns the distance along the samples into a
// parameter. With samples at x = 0, 4 and 10, the point x = 7 lies on the second segment at
// distance 4 + 3 = 7. Where the curve crosses itself, the earlier pass wins. A point on no segment
// gives -1.0, which callers must tell apart from a parameter.
double CZorvGeCSpline2d::paramAtPoint(CZorvGePoint2d p, double tol)
{
    if (m_curvePts.size() < 2)
        return -1.0;
    double acc = 0.0;
    for (std::size_t k = 0; k + 1 < m_curvePts.size(); ++k) {
        CZorvGeLine2d const seg(m_curvePts[k], m_curvePts[k + 1]);
        if (seg.isOn(p, tol))
            return paramAtDist(0.0, acc + p.distanceTo(m_curvePts[k]), true, 0.001);
        acc += m_curvePts[k].distanceTo(m_curvePts[k + 1]);
    }
    return -1.0;
}

double CZorvGeCSpline2d::distAtParam(double t)
{
    return stdDistAtParam(t);
}

double CZorvGeCSpline2d::distAtPoint(CZorvGePoint2d p, double tol)
{
    return stdDistAtPoint(p, tol);
}

CZorvGePoint2d CZorvGeCSpline2d::pointAtDist(double d)
{
    return pointAtParam(paramAtDist(0.0, d, true, 0.001));
}

CZorvGePoint2d CZorvGeCSpline2d::pointAtParam(double t)
{
    if (m_curvePts.size() < 2)
        return CZorvGePoint2d::kOrigin;
    // The summed fractions can end just below 1 through rounding, and the loop would then miss the
    // end, so parameters near 1 take the last sample directly.
    if (std::fabs(t - 1.0) < 0.001)
        return m_curvePts.back();
    double const total = length();
    double acc = 0.0;
    for (std::size_t k = 0; k + 1 < m_curvePts.size(); ++k) {
        double const frac = m_curvePts[k].distanceTo(m_curvePts[k + 1]) / total;
        // The parameter is a fraction of the sampled length. Segments of 4 and 6 have the
        // fractions 0.4 and 0.6, so t = 0.7 falls in the second one, at (0.7 - 0.4) / 0.6 = 0.5 of
        // its length.
        if (acc + frac >= t) {
            // Two equal samples make a segment without length; returning its point avoids dividing
            // by zero below.
            if (frac == 0.0)
                return m_curvePts[k];
            CZorvGeLine2d seg(m_curvePts[k], m_curvePts[k + 1]);
            return seg.pointAtParam((t - acc) / frac);
        }
        acc += frac;
    }
    return CZorvGePoint2d::kOrigin;
}

CZorvGeVector2d CZorvGeCSpline2d::normalAtParam(double t)
{
    if (m_curvePts.size() < 2)
        return CZorvGeVector2d::kIdentity;
    // Moved slightly inside the curve so that the loop ends on a segment even when the fractions
    // add up to just under 1.
    if (t >= 1.0)
        t = 0.999;
    double const total = length();
    double acc = 0.0;
    for (std::size_t k = 0; k + 1 < m_curvePts.size(); ++k) {
        double const frac = m_curvePts[k].distanceTo(m_curvePts[k + 1]) / total;
        if (acc + frac >= t) {
            // The normal is constant along a segment, so its middle serves for the whole of it. At
            // a joint between two segments the earlier one is used.
            CZorvGeLine2d seg(m_curvePts[k], m_curvePts[k + 1]);
            return seg.normalAtParam(0.5);
        }
        acc += frac;
    }
    return CZorvGeVector2d::kIdentity;
}

CZorvGeVector2d CZorvGeCSpline2d::normalAtPoint(CZorvGePoint2d p, double tol)
{
    return stdNormalAtPoint(p, tol);
}

CZorvGePoint2d CZorvGeCSpline2d::closestPointTo(CZorvGePoint2d const& p, double tol) const
{
    CZorvGePolyline2d pl;
    if (!getGePolyline(pl))
        return CZorvGePoint2d::kOrigin;
    return pl.closestPointTo(p, tol);
}

CZorvGePoint2d CZorvGeCSpline2d::closestPointTo(CZorvGeLine2d const& line, CZorvGePoint2d& pointOnLine,
                                                double tol) const
{
    CZorvGePolyline2d pl;
    if (!getGePolyline(pl))
        return CZorvGePoint2d::kOrigin;
    return pl.closestPointTo(line, pointOnLine, tol);
}

// The -1.0 for a spline without samples is smaller than any real distance, so a caller looking for
// the nearest curve has to test for it first.
double CZorvGeCSpline2d::distanceTo(CZorvGeLine2d const& line, double tol) const
{
    CZorvGePolyline2d pl;
    if (!getGePolyline(pl))
        return -1.0;
    return pl.distanceTo(line, tol);
}

double CZorvGeCSpline2d::distanceTo(CZorvGePoint2d const& p, double tol) const
{
    CZorvGePolyline2d pl;
    if (!getGePolyline(pl))
        return -1.0;
    return pl.distanceTo(p, tol);
}

// Gives 0 at every parameter, the curvature of the straight segments on which the other queries
// work.
double CZorvGeCSpline2d::curvatureAtParam(double)
{
    return 0.0;
}

double CZorvGeCSpline2d::curvatureAtPoint(CZorvGePoint2d, double)
{
    return 0.0;
}

bool CZorvGeCSpline2d::perpVecFromPoint(CZorvGePoint2d& p, CZorvGeVector2d& v, double tol)
{
    CZorvGePolyline2d pl;
    if (!getGePolyline(pl))
        return false;
    return pl.perpVecFromPoint(p, v, tol);
}

// Tries this spline's end before its start, and the other's start before its end. The joint is
// kept once, with this spline's point and option. Only the control points change, so genCurve has
// to follow.
bool CZorvGeCSpline2d::appendCSpline(CZorvGeCSpline2d* other, int& where)
{
    if (other == nullptr || isClosed() || other->isClosed() || m_ctrlPts.empty() || other->m_ctrlPts.empty())
        return false;
    // Copies, so that a spline joined to itself reads what it held before.
    std::vector<CZorvGePoint2d> const pts = other->m_ctrlPts;
    std::vector<unsigned char> opts = other->m_ctrlOptions;
    opts.resize(pts.size(), 0);
    std::size_t const k = pts.size();
    CZorvGePoint2d const e = m_ctrlPts.back();
    CZorvGePoint2d const s = m_ctrlPts.front();
    if (e.isEqualTo(pts.front(), kSplineJoinTol)) {
        for (std::size_t i = 1; i < k; ++i)
            appendCtrlPt(pts[i], opts[i]);
    } else if (e.isEqualTo(pts.back(), kSplineJoinTol)) {
        // The other spline is walked backwards from its second last point; when it has a single
        // point, the loop adds nothing.
        for (std::size_t i = k - 1; i-- > 0;)
            appendCtrlPt(pts[i], opts[i]);
    } else if (s.isEqualTo(pts.front(), kSplineJoinTol)) {
        // Repeated insertion at index 0 reverses the order, so walking forwards from the joint
        // leaves the other spline's far end as the new first point.
        for (std::size_t i = 1; i < k; ++i)
            addCtrlPt(0, pts[i], opts[i]);
        where = 0;
        return true;
    } else if (s.isEqualTo(pts.back(), kSplineJoinTol)) {
        for (std::size_t i = k - 1; i-- > 0;)
            addCtrlPt(0, pts[i], opts[i]);
        where = 0;
        return true;
    } else {
        return false;
    }
    where = static_cast<int>(k) - 1;
    return true;
}

bool CZorvGeCSpline2d::appendCSpline(CZorvGeLine2d* line, int& where)
{
    if (line == nullptr || m_ctrlPts.empty())
        return false;
    CZorvGePoint2d const ls = line->startPoint();
    CZorvGePoint2d const le = line->endPoint();
    CZorvGePoint2d const e = m_ctrlPts.back();
    CZorvGePoint2d const s = m_ctrlPts.front();
    unsigned char const corner = kVertex | kReal;
    if (e.isEqualTo(ls, kSplineJoinTol) || e.isEqualTo(le, kSplineJoinTol)) {
        // Only the far end of the line is added, because the near one is already there as the
        // joint. The joint keeps its option, so the new span is fitted together with its neighbour
        // unless that point is a corner.
        appendCtrlPt(e.isEqualTo(ls, kSplineJoinTol) ? le : ls, corner);
        where = static_cast<int>(m_ctrlPts.size()) - 1;
        return true;
    }
    if (s.isEqualTo(ls, kSplineJoinTol) || s.isEqualTo(le, kSplineJoinTol)) {
        addCtrlPt(0, s.isEqualTo(ls, kSplineJoinTol) ? le : ls, corner);
        where = 0;
        return true;
    }
    return false;
}

bool CZorvGeCSpline2d::appendCSpline(CZorvGeCircArc2d* arc, int& where)
{
    if (arc == nullptr || m_ctrlPts.empty())
        return false;
    // One piece per 15 degrees of sweep: 100 degrees give 6 pieces, which means five points inside
    // the arc and its far end. The negated test below raises smaller, negative and NaN values to
    // 2.
    double pieces = std::trunc((arc->endAng() - arc->startAng()) / (std::numbers::pi / 12.0));
    if (!(pieces >= 2.0))
        pieces = 2.0;
    int const k = static_cast<int>(std::min(pieces, kMaxArcPieces));
    double const dt = 1.0 / k;
    CZorvGePoint2d const as = arc->startPoint();
    CZorvGePoint2d const ae = arc->endPoint();
    CZorvGePoint2d const e = m_ctrlPts.back();
    CZorvGePoint2d const s = m_ctrlPts.front();
    unsigned char const corner = kVertex | kReal;
    if (e.isEqualTo(as, kSplineJoinTol)) {
        // The inner points get option 0, so a later getOffsetPolyline is free to drop them and
        // space the span anew; the far end is a corner placed by the user and survives that step.
        for (int i = 1; i < k; ++i)
            appendCtrlPt(arc->pointAtParam(i * dt), 0);
        appendCtrlPt(ae, corner);
        where = static_cast<int>(m_ctrlPts.size()) - 1;
        return true;
    }
    if (e.isEqualTo(ae, kSplineJoinTol)) {
        // The spline meets the arc's end, so the arc is followed from parameter 1 back towards 0.
        for (int i = 1; i < k; ++i)
            appendCtrlPt(arc->pointAtParam(1.0 - i * dt), 0);
        appendCtrlPt(as, corner);
        where = static_cast<int>(m_ctrlPts.size()) - 1;
        return true;
    }
    if (s.isEqualTo(as, kSplineJoinTol)) {
        // Points go in at the front one by one, starting next to the joint, so the arc's far end
        // has to be inserted last to become the first point.
        for (int i = 1; i < k; ++i)
            addCtrlPt(0, arc->pointAtParam(i * dt), 0);
        addCtrlPt(0, ae, corner);
        where = 0;
        return true;
    }
    if (s.isEqualTo(ae, kSplineJoinTol)) {
        for (int i = 1; i < k; ++i)
            addCtrlPt(0, arc->pointAtParam(1.0 - i * dt), 0);
        addCtrlPt(0, as, corner);
        where = 0;
        return true;
    }
    return false;
}

void CZorvGeCSpline2d::addRealControlPoint(CZorvGePoint2d p)
{
    // Parameters are read from the samples, so they must match the present control points before p
    // is placed among them. The samples are not renewed after the insertion.
    genCurve();
    double const tp = paramAtPoint(p, 0.001);
    for (std::size_t i = 1; i < m_ctrlPts.size(); ++i) {
        if (tp < paramAtPoint(m_ctrlPts[i], 0.001)) {
            addCtrlPt(static_cast<unsigned int>(i), p, kReal);
            return;
        }
    }
}

// Changes the spline's own control points as well as out, which is why offset saves them before
// the call.
bool CZorvGeCSpline2d::getOffsetPolyline(CZorvGePolyline2d& out, double d)
{
    // The parameters below are those of the samples from before the control points change.
    if (!m_ctrlPts.empty()) {
        double t0 = paramAtPoint(m_ctrlPts[0], 0.001);
        std::size_t i = 1;
        while (i < m_ctrlPts.size()) {
            // Points with option 0 come from earlier resampling or joining and are dropped, so
            // that a span runs between marked points. The last point stays whatever its option.
            while (m_ctrlOptions[i] == 0 && i + 1 < m_ctrlPts.size())
                removeCtrlPtAt(static_cast<unsigned int>(i));
            double const t1 = paramAtPoint(m_ctrlPts[i], 0.001);
            // Parameters are proportional to length, so the distance at t1 - t0 is the length of
            // the span. A span of 10 with d = 4 gets two new points, a third and two thirds of the
            // way along.
            int const pieces = resamplePieces(distAtParam(t1 - t0), d);
            double const dt = (t1 - t0) / pieces;
            for (int k = 1; k < pieces; ++k) {
                addCtrlPt(static_cast<unsigned int>(i), pointAtParam(t0 + k * dt), 0);
                // Keeps i on the point that ends the span, behind those just inserted, so they are
                // not taken for old points and removed again.
                ++i;
            }
            t0 = t1;
            ++i;
        }
        if (isClosed()) {
            // The closing span runs from the last control point to parameter 1; its new points go
            // at the end of the list.
            int const pieces = resamplePieces(distAtParam(1.0 - t0), d);
            double const dt = (1.0 - t0) / pieces;
            for (int k = 1; k < pieces; ++k)
                appendCtrlPt(pointAtParam(t0 + k * dt), 0);
        }
    }

    // Points that lie on top of their predecessor go, with their option bytes.
    for (std::size_t i = 1; i < m_ctrlPts.size();) {
        // After a removal i stays, so the next point is measured against the one that was kept: of
        // x = 0, 0.3 and 0.6 only 0.3 goes. Marked points are dropped too if they lie this close.
        if (m_ctrlPts[i].distanceTo(m_ctrlPts[i - 1]) <= 0.5)
            removeCtrlPtAt(static_cast<unsigned int>(i));
        else
            ++i;
    }
    if (isClosed() && m_ctrlPts.size() >= 2 && m_ctrlPts.back().distanceTo(m_ctrlPts.front()) < 0.5)
        removeCtrlPtAt(static_cast<unsigned int>(m_ctrlPts.size() - 1));

    out.set(m_ctrlPts);
    if (isClosed())
        out.setClosed(true);
    return true;
}

bool CZorvGeCSpline2d::offset(CZorvGePoint2d& pick, double dist)
{
    std::vector<CZorvGePoint2d> const savedPts = m_ctrlPts;
    std::vector<unsigned char> const savedOpts = m_ctrlOptions;
    CZorvGePolyline2d tmp;
    getOffsetPolyline(tmp, dist);
    // The resampling has already changed the control points by now, so a failed offset has to put
    // back both lists together.
    if (!tmp.offset(pick, dist)) {
        m_ctrlPts = savedPts;
        m_ctrlOptions = savedOpts;
        return false;
    }
    std::vector<CZorvGePoint2d> pts;
    for (unsigned int i = 0; i < tmp.numVerts(); ++i) {
        CZorvGePoint2d p;
        tmp.getPointAt(i, p);
        if (pts.empty() || p.distanceTo(pts.back()) > 0.5)
            pts.push_back(p);
    }
    // On a closed spline the last point is followed by the first, so this pair must keep the same
    // spacing as the others.
    if (isClosed() && pts.size() >= 2 && pts.back().distanceTo(pts.front()) < 0.5)
        pts.pop_back();
    m_ctrlPts = pts;
    // The offset can have more or fewer vertices than the resampled list, so the options are cut
    // or filled with zeros to match.
    keepOptionsInStep();
    return true;
}
