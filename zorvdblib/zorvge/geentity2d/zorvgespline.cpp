/*
 * Keeps a list of control points and a polyline derived from it in which the inner corners become
 * arcs. The editing calls change the points alone; setGePolyline then walks them, has
 * GetPolyVertex round one corner at a time and refills m_polyline. Curve queries pass their
 * arguments straight to m_polyline, so they answer from its last rebuild, reversal, offset or
 * read. translateBy and transformBy change the points and rebuild at once. save and read carry
 * both the points and the polyline, in the same order.
 */
#include "zorvge/geentity2d/zorvgespline.h"

#include "zorvge/geentity2d/zorvgeline2d.h"
#include "zorvge/geentity2d/zorvgerecordlimit.h"
#include "zorvge/gemath/zorvge.h"
#include "zorvge/gemath/zorvgematrix2d.h"
#include "zorvge/gemath/zorvgerecord.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <numbers>

namespace {

using ZorvGe::kTwoPi;

// Shoelace sum of the triangle: positive when p1, p2, p3 run counter-clockwise. (0,0), (1,0),
// (1,1) gives 1, halved to 0.5, so true; collinear points give 0 and count as not
// counter-clockwise.
bool turnsCounterClockwise(CZorvGePoint2d const& p1, CZorvGePoint2d const& p2, CZorvGePoint2d const& p3)
{
    double area = (p1.x * p2.y - p2.x * p1.y) + (p2.x * p3.y - p3.x * p2.y) + (p3.x * p1.y - p1.x * p3.y);
    return area / 2.0 > 0.0;
}

// The point of the leg at distance d from its start (the corner); a leg without length keeps
// every point at the corner.
CZorvGePoint2d pointAlong(CZorvGeLine2d& leg, double d)
{
    if (leg.length() == 0.0)
        return leg.startPoint();
    return leg.pointAtParam(leg.paramAtDist(0.0, d, true, FLT_EPSILON));
}

} // namespace

CZorvGeSpline::CZorvGeSpline()
{
    setKind(ZorvGe::kSpline);
}

CZorvGeSpline::CZorvGeSpline(CZorvGeSpline const& src)
    : CZorvGeEntity2d(src), m_ctrlPts(src.m_ctrlPts), m_polyline(src.m_polyline), m_fitParam(src.m_fitParam)
{
    setKind(ZorvGe::kSpline);
}

CZorvGeSpline::~CZorvGeSpline() = default;

// Copies the built polyline along with the points, so the target answers queries without a
// rebuild.
CZorvGeSpline& CZorvGeSpline::operator=(CZorvGeSpline const& src)
{
    if (this == &src)
        return *this;
    m_ctrlPts = src.m_ctrlPts;
    m_polyline = src.m_polyline;
    m_fitParam = src.m_fitParam;
    setKind(ZorvGe::kSpline);
    return *this;
}

void CZorvGeSpline::setSize(unsigned int n)
{
    m_ctrlPts.clear();
    m_ctrlPts.reserve(n);
}

bool CZorvGeSpline::appendCtrlPt(CZorvGePoint2d const& p)
{
    m_ctrlPts.push_back(p);
    return true;
}

bool CZorvGeSpline::AddCtrlPt(unsigned int i, CZorvGePoint2d const& p)
{
    // An index equal to the size is allowed here, since inserting at end() is valid; the erase,
    // set and get calls below need an existing element and so reject it.
    if (i > m_ctrlPts.size())
        return false;
    m_ctrlPts.insert(m_ctrlPts.begin() + i, p);
    return true;
}

bool CZorvGeSpline::removeCtrlPtAt(unsigned int i)
{
    if (i >= m_ctrlPts.size())
        return false;
    m_ctrlPts.erase(m_ctrlPts.begin() + i);
    return true;
}

bool CZorvGeSpline::setPointAt(unsigned int i, CZorvGePoint2d const& p)
{
    if (i >= m_ctrlPts.size())
        return false;
    m_ctrlPts[i] = p;
    return true;
}

bool CZorvGeSpline::getCtrlPtAt(unsigned int i, CZorvGePoint2d& out) const
{
    if (i >= m_ctrlPts.size())
        return false;
    out = m_ctrlPts[i];
    return true;
}

bool CZorvGeSpline::setFitParam(double f)
{
    // At 1 or more the tangent points would reach or pass the far end of the shorter leg. A NaN
    // fails the comparison and is not stored either. The polyline keeps its old rounding until it
    // is rebuilt.
    if (f < 1.0)
        m_fitParam = f;
    return true;
}

bool CZorvGeSpline::GetPolyVertex(CZorvGePoint2d const pts[3], CZorvGePoint2d out[4], double& bulge) const
{
    CZorvGeLine2d l1(pts[1], pts[0]);
    CZorvGeLine2d l2(pts[1], pts[2]);
    double const len1 = l1.length();
    double const len2 = l2.length();
    CZorvGePoint2d t1, t2;
    // Both tangent points must lie equally far from the corner, or no circle touches both legs
    // there. The shorter leg sets that distance: with legs of 10 and 4 and a fit parameter of 0.5,
    // each point lies 2 from the corner.
    if (len2 > len1) {
        t1 = l1.pointAtParam(m_fitParam);
        t2 = pointAlong(l2, m_fitParam * len1);
    } else {
        t1 = pointAlong(l1, m_fitParam * len2);
        t2 = l2.pointAtParam(m_fitParam);
    }

    // The arc's centre is where the perpendiculars to the legs through the tangent points meet.
    // They are built one unit long and crossed as infinite lines, so the crossing keeps full
    // precision. Collinear legs, or a leg without length, have no arc.
    bulge = 0.0;
    CZorvGeVector2d const d1 = pts[0] - pts[1];
    CZorvGeVector2d const d2 = pts[2] - pts[1];
    double const cross = d1.x * d2.y - d1.y * d2.x;
    // The cross product equals len1 * len2 * sin(angle), so dividing out the lengths makes this a
    // limit on the sine that does not depend on the size of the drawing.
    bool const turns = len1 > 0.0 && len2 > 0.0 && std::fabs(cross) > 1e-12 * len1 * len2;
    CZorvGeLine2d const perp1(t1, (d1 / len1).perpVector());
    CZorvGeLine2d const perp2(t2, (d2 / len2).perpVector());
    CZorvGePoint2d centre;
    // turns is tested first: for a leg without length it is false, and whatever perp1 and perp2
    // then hold is not used.
    if (turns && perp1.intersectWith(perp2, centre, CZorvGeEntity2d::kBothUnbounded, FLT_EPSILON)) {
        double const a1 = centre.angleTo(t1);
        double const a2 = centre.angleTo(t2);
        if (turnsCounterClockwise(pts[0], pts[1], pts[2])) {
            // The angles are measured from the centre, and their difference can come out negative
            // when the arc passes the direction where angles wrap; adding a full turn brings it
            // back to the swept angle.
            double sweep = a2 - a1;
            if (sweep < 0.0)
                sweep += kTwoPi;
            bulge = std::fabs(sweep) <= 0.001 ? 0.0 : std::tan(sweep / 4.0);
        } else {
            double sweep = a1 - a2;
            if (sweep < 0.0)
                sweep += kTwoPi;
            // The bulge is the tangent of a quarter of the swept angle, negative for a clockwise
            // arc. For (10,0), (0,0), (0,10) and a fit parameter of 0.5 the tangent points are
            // (5,0) and (0,5), the centre is (5,5), the sweep is a quarter turn and the bulge is
            // -tan(pi/8), about -0.414.
            bulge = std::fabs(sweep) <= 0.001 ? 0.0 : -std::tan(sweep / 4.0);
        }
    }
    out[0] = pts[0];
    out[1] = t1;
    out[2] = t2;
    out[3] = pts[2];
    return true;
}

bool CZorvGeSpline::setGePolyline()
{
    std::size_t const n = m_ctrlPts.size();
    m_polyline.setSize(static_cast<unsigned int>(n));
    // Fewer than three points have no inner corner, so they become plain vertices; this also keeps
    // m_ctrlPts[0] and m_ctrlPts[n - 1] below from being read on an empty list.
    if (n < 3) {
        for (CZorvGePoint2d const& p : m_ctrlPts)
            m_polyline.appendVertex(p, 0.0, -1.0, -1.0);
        return true;
    }
    // Start of the first leg of the next corner. After a corner it moves to that corner's second
    // tangent point, so the next arc has only the unused rest of the leg and cannot overlap the
    // last one. With (0,0), (10,0), (10,10), (20,10) and 0.5, the first corner gives (5,0) and
    // (10,5); the second has legs of 5 and 10 and gives (10,7.5) and (12.5,10).
    CZorvGePoint2d cur = m_ctrlPts[0];
    for (std::size_t i = 0; i + 2 < n; ++i) {
        CZorvGePoint2d const pts[3] = {cur, m_ctrlPts[i + 1], m_ctrlPts[i + 2]};
        CZorvGePoint2d out[4];
        double bulge = 0.0;
        GetPolyVertex(pts, out, bulge);
        if (i == 0)
            m_polyline.appendVertex(out[0], 0.0, -1.0, -1.0);
        // The bulge goes with the first tangent point because the arc runs from it to the next
        // vertex; the second tangent point starts a straight piece and gets 0.
        m_polyline.appendVertex(out[1], bulge, -1.0, -1.0);
        m_polyline.appendVertex(out[2], 0.0, -1.0, -1.0);
        cur = out[2];
    }
    m_polyline.appendVertex(m_ctrlPts[n - 1], 0.0, -1.0, -1.0);
    return true;
}

bool CZorvGeSpline::getGePolyline(CZorvGePolyline2d& out)
{
    setGePolyline();
    out = m_polyline;
    return out.numVerts() >= 1;
}

// Both lists are turned round without a rebuild. Since setGePolyline shortens legs from the start
// of the list, a later rebuild from the reversed points can place the tangent points differently.
void CZorvGeSpline::reverse()
{
    m_polyline.reverse();
    std::reverse(m_ctrlPts.begin(), m_ctrlPts.end());
}

// Copies vertex positions but not bulges. The tangent points become control points themselves, so
// a rounded three-point spline ends up with four.
void CZorvGeSpline::setGePolylineToCtrlPoint()
{
    m_ctrlPts.clear();
    for (unsigned int i = 0; i < m_polyline.numVerts(); ++i) {
        CZorvGePoint2d p;
        m_polyline.getPointAt(i, p);
        m_ctrlPts.push_back(p);
    }
}

bool CZorvGeSpline::offset(CZorvGePoint2d& pick, double dist)
{
    if (!m_polyline.offset(pick, dist))
        return false;
    setGePolylineToCtrlPoint();
    return true;
}

// Compares the fit parameter exactly and leaves the polylines out, so two splines with equal
// points can be equal while one still awaits its rebuild.
bool CZorvGeSpline::operator==(CZorvGeSpline const& other) const
{
    if (m_fitParam != other.m_fitParam || m_ctrlPts.size() != other.m_ctrlPts.size())
        return false;
    for (std::size_t i = 0; i < m_ctrlPts.size(); ++i) {
        if (m_ctrlPts[i] != other.m_ctrlPts[i])
            return false;
    }
    return true;
}

bool CZorvGeSpline::operator!=(CZorvGeSpline const& other) const
{
    return !(*this == other);
}

bool CZorvGeSpline::intersectWith(CZorvGeLine2d const& line, int& count, std::vector<CZorvGePoint2d>& points,
                                  CZorvGeEntity2d::Intersect mode, double tol) const
{
    return m_polyline.intersectWith(line, count, points, mode, tol);
}

bool CZorvGeSpline::isEqualTo(CZorvGeEntity2d const& other, double const& tol) const
{
    // The kind test comes first because the static_cast below is valid only for a spline.
    if (!other.isKindOf(ZorvGe::kSpline))
        return false;
    auto const& o = static_cast<CZorvGeSpline const&>(other);
    if (std::fabs(m_fitParam - o.m_fitParam) > tol || o.m_ctrlPts.size() < m_ctrlPts.size())
        return false;
    for (std::size_t i = 0; i < m_ctrlPts.size(); ++i) {
        if (std::fabs(m_ctrlPts[i].x - o.m_ctrlPts[i].x) > tol || std::fabs(m_ctrlPts[i].y - o.m_ctrlPts[i].y) > tol)
            return false;
    }
    return true;
}

int CZorvGeSpline::isOn(CZorvGePoint2d const& p, double const& tol) const
{
    return m_polyline.isOn(p, tol);
}

CZorvGeEntity2d& CZorvGeSpline::scaleBy(double sx, double sy, CZorvGePoint2d const& base)
{
    return stdScale(sx, sy, base);
}

CZorvGeEntity2d& CZorvGeSpline::scaleBy(double factor, CZorvGePoint2d const& base)
{
    return stdScale(factor, base);
}

CZorvGeEntity2d& CZorvGeSpline::mirror(CZorvGeLine2d const& axis)
{
    return stdMirror(axis);
}

CZorvGeEntity2d& CZorvGeSpline::rotateBy(double angle, CZorvGePoint2d const& centre)
{
    return stdRotate(angle, centre);
}

// Rebuilds from the moved points instead of moving the polyline, so earlier point edits that were
// not yet built show up as well.
CZorvGeEntity2d& CZorvGeSpline::translateBy(CZorvGeVector2d const& v)
{
    for (CZorvGePoint2d& p : m_ctrlPts)
        p += v;
    setGePolyline();
    return *this;
}

// Unequal scaling would turn a circular arc into an elliptical one, which a bulge cannot express.
// Rebuilding from the transformed points gives circular arcs tangent to the new legs.
CZorvGeEntity2d& CZorvGeSpline::transformBy(CZorvGeMatrix2d const& m)
{
    for (CZorvGePoint2d& p : m_ctrlPts)
        p.transformBy(m);
    setGePolyline();
    return *this;
}

double CZorvGeSpline::length()
{
    return m_polyline.length();
}

double CZorvGeSpline::length(double fromParam, double toParam, double tol)
{
    return m_polyline.length(fromParam, toParam, tol);
}

// Parameters refer to the rounded polyline, not to control point indices, so one obtained before a
// rebuild may name another place afterwards.
double CZorvGeSpline::paramAtDist(double fromParam, double dist, bool forward, double tol)
{
    return m_polyline.paramAtDist(fromParam, dist, forward, tol);
}

double CZorvGeSpline::paramAtPoint(CZorvGePoint2d p, double tol)
{
    return m_polyline.paramAtPoint(p, tol);
}

double CZorvGeSpline::distAtParam(double t)
{
    return m_polyline.distAtParam(t);
}

double CZorvGeSpline::distAtPoint(CZorvGePoint2d p, double tol)
{
    return m_polyline.distAtPoint(p, tol);
}

CZorvGePoint2d CZorvGeSpline::pointAtDist(double d)
{
    return m_polyline.pointAtDist(d);
}

CZorvGePoint2d CZorvGeSpline::pointAtParam(double t)
{
    return m_polyline.pointAtParam(t);
}

CZorvGeVector2d CZorvGeSpline::normalAtParam(double t)
{
    return m_polyline.normalAtParam(t);
}

CZorvGeVector2d CZorvGeSpline::normalAtPoint(CZorvGePoint2d p, double tol)
{
    return m_polyline.normalAtPoint(p, tol);
}

CZorvGePoint2d CZorvGeSpline::closestPointTo(CZorvGePoint2d const& p, double tol) const
{
    return m_polyline.closestPointTo(p, tol);
}

CZorvGePoint2d CZorvGeSpline::closestPointTo(CZorvGeLine2d const& line, CZorvGePoint2d& pointOnLine, double tol) const
{
    return m_polyline.closestPointTo(line, pointOnLine, tol);
}

double CZorvGeSpline::distanceTo(CZorvGeLine2d const& line, double tol) const
{
    return m_polyline.distanceTo(line, tol);
}

double CZorvGeSpline::distanceTo(CZorvGePoint2d const& p, double tol) const
{
    return m_polyline.distanceTo(p, tol);
}

double CZorvGeSpline::curvatureAtParam(double t)
{
    return m_polyline.curvatureAtParam(t);
}

double CZorvGeSpline::curvatureAtPoint(CZorvGePoint2d p, double tol)
{
    return m_polyline.curvatureAtPoint(p, tol);
}

bool CZorvGeSpline::perpVecFromPoint(CZorvGePoint2d& p, CZorvGeVector2d& v, double tol)
{
    return m_polyline.perpVecFromPoint(p, v, tol);
}

void CZorvGeSpline::save(CFile* file) const
{
    // read takes the fields in this order and checks the total length, so a change here needs the
    // same change there and in zorvGeSplineRecordSize.
    ZorvGeRecord::write(file, m_fitParam);
    ZorvGeRecord::write(file, static_cast<std::uint32_t>(m_ctrlPts.size()));
    for (CZorvGePoint2d const& p : m_ctrlPts)
        p.save(file);
    m_polyline.save(file);
}

void CZorvGeSpline::read(CFile* file)
{
    if (!ZorvGeRecordLimit::fits(file, zorvGeSplineRecordSize(0, 0)))
        return;
    ULONGLONG const begin = file->GetPosition();
    // Remembers a short read that happened before this record, so that only a new one rejects it.
    bool const wasShort = file->HadShortRead();
    double fitParam = 0.0;
    std::uint32_t count = 0;
    ZorvGeRecord::read(file, fitParam);
    ZorvGeRecord::read(file, count);
    // The count cannot claim more points than the rest of the file holds, with the polyline's
    // header after them.
    if (!ZorvGeRecordLimit::fits(file, zorvGeSplineRecordSize(count, 0) - 12))
        return;
    std::vector<CZorvGePoint2d> points;
    points.reserve(count);
    for (std::uint32_t i = 0; i < count; ++i) {
        CZorvGePoint2d p;
        p.read(file);
        points.push_back(p);
    }
    CZorvGePolyline2d polyline;
    polyline.read(file);
    // Everything so far went into locals, so returning here leaves the spline as it was. The bytes
    // consumed must match the counts exactly: 3 points and 4 vertices make 12 + 60 + 5 + 176 =
    // 253.
    if ((file->HadShortRead() && !wasShort) ||
        file->GetPosition() - begin != zorvGeSplineRecordSize(count, polyline.numVerts()))
        return;
    m_fitParam = fitParam;
    m_ctrlPts.insert(m_ctrlPts.end(), points.begin(), points.end());
    m_polyline = polyline;
}
