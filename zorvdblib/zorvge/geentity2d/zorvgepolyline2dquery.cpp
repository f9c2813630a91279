// CZorvGePolyline2d: parameters, normals, curvature, intersections, points on the polyline,
// distances, the inside test and the extents. Every query walks the segments in index order
// and hands each straight or arc segment to a temporary line or arc; coincident and point
// segments have no length and are skipped.
#include "zorvge/geentity2d/zorvgepolyline2d.h"

#include "zorvdb/dbobject/dbentity/zorvdbrect.h"
#include "zorvge/geentity2d/zorvgecircarc2d.h"
#include "zorvge/geentity2d/zorvgeline2d.h"
#include "zorvge/geentity2d/zorvgepolyline2drules.h"

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>

namespace {

// Answer of the distance queries for a polyline without vertices. Infinity compares greater than
// every finite distance, so a caller looking for the nearest entity does not pick an empty
// polyline over a real one.
constexpr double kNoDistance = std::numeric_limits<double>::infinity();

// Hands segment i of the polyline, as a line or an arc, to `use`; segments without length are
// skipped.
template <class Use>
void withSegment(CZorvGePolyline2d const& pl, unsigned int i, Use&& use)
{
    // `use` is compiled for both segment types, so callers pass a generic lambda. The segment is a
    // local of its case and is gone once `use` returns, so the callable must not keep a reference
    // to it.
    switch (pl.segType(i)) {
    case CZorvGePolyline2d::kLineSeg: {
        CZorvGeLine2d seg;
        pl.getLineSegAt(i, seg);
        use(seg);
        break;
    }
    case CZorvGePolyline2d::kArcSeg: {
        CZorvGeCircArc2d seg;
        pl.getArcSegAt(i, seg);
        use(seg);
        break;
    }
    default:
        break;
    }
}

} // namespace

// Tells the segments that carry length from those that do not. Walks that add up distances rely on
// it to leave their running distance unchanged at coincident and point segments.
bool CZorvGePolyline2d::isMeasured(unsigned int i) const
{
    SegType const type = segType(i);
    return type == kLineSeg || type == kArcSeg;
}

// Measures one segment through a temporary line or arc. The zero for other kinds lets a caller sum
// over all vertices without testing the kind first.
double CZorvGePolyline2d::segmentLength(unsigned int i) const
{
    switch (segType(i)) {
    case kLineSeg: {
        CZorvGeLine2d line;
        getLineSegAt(i, line);
        return line.length();
    }
    case kArcSeg: {
        CZorvGeCircArc2d arc;
        getArcSegAt(i, arc);
        return arc.length();
    }
    default:
        return 0.0;
    }
}

// Sums the segments anew on each call, as no total is kept here. segmentAtParam divides by this
// sum, so both must count the same segments.
double CZorvGePolyline2d::length()
{
    double total = 0.0;
    for (unsigned int i = 0; i < numVerts(); ++i)
        total += segmentLength(i);
    return total;
}

double CZorvGePolyline2d::length(double fromParam, double toParam, double tol)
{
    return stdLengthBetween(fromParam, toParam, tol);
}

double CZorvGePolyline2d::paramAtDist(double fromParam, double dist, bool forward, double)
{
    return stdParamAtDist(fromParam, dist, forward);
}

double CZorvGePolyline2d::distAtParam(double t)
{
    return stdDistAtParam(t);
}

double CZorvGePolyline2d::distAtPoint(CZorvGePoint2d p, double tol)
{
    return stdDistAtPoint(p, tol);
}

CZorvGePoint2d CZorvGePolyline2d::pointAtDist(double d)
{
    return stdPointAtDist(d);
}

CZorvGeVector2d CZorvGePolyline2d::normalAtPoint(CZorvGePoint2d p, double tol)
{
    return stdNormalAtPoint(p, tol);
}

// Finds the segment that holds parameter t, where each measured segment takes a share of the range
// 0 to 1 equal to its part of the total length. With lengths 2, 3 and 5, t = 0.4 passes the first
// segment (share 0.2) and stops in the second with u = (0.4 - 0.2) / 0.3, about 0.667. A negative
// t gives the first measured segment with a negative u. The result is false when no segment is
// measured or when t lies beyond the end and above 1.
bool CZorvGePolyline2d::segmentAtParam(double t, unsigned int& index, double& u, bool laterAtVertex)
{
    unsigned int const n = numVerts();
    double const L = length();
    double a = 0.0;
    bool found = false;
    for (unsigned int i = 0; i < n; ++i) {
        SegType const type = segType(i);
        if (type != kLineSeg && type != kArcSeg)
            continue;
        // The division is reached just for a measured segment, whose own length is part of L, so a
        // polyline made up of coincident and point segments does not get here.
        double const s = segmentLength(i) / L;
        // The outputs are set before the test so that, when the loop runs out, they still describe
        // the last measured segment. After a false result they may hold such leftovers and must
        // not be used.
        index = i;
        u = (t - a) / s;
        found = true;
        // Decides who owns a vertex. With lengths 2, 3 and 5 and t = 0.2, the strict test stays in
        // the first segment at u = 1, while laterAtVertex moves on to the second at u = 0.
        if (laterAtVertex ? a + s <= t : a + s < t) {
            a += s;
            continue;
        }
        return true;
    }
    // Past the last segment's end: the end itself (also when the segments' shares add up to a
    // little less than one) still belongs to the last segment, whichever segment a vertex takes.
    return found && t <= 1.0;
}

// Finds the segment by its share of the length and asks the line or arc for the point at the local
// parameter. A parameter that no segment answers for gives the origin, which a caller cannot tell
// from a real point there.
CZorvGePoint2d CZorvGePolyline2d::pointAtParam(double t)
{
    unsigned int const n = numVerts();
    // Parameters within 0.001 of 1, on either side, snap to the end of the last segment, so
    // rounding in the shares cannot shift the end point. A last segment of the coincident kind
    // falls through to the general search below.
    if (std::fabs(t - 1.0) < 0.001 && n > 0) {
        // The end point exactly.
        switch (segType(n - 1)) {
        case kLineSeg: {
            CZorvGeLine2d line;
            getLineSegAt(n - 1, line);
            return line.endPoint();
        }
        case kArcSeg: {
            CZorvGeCircArc2d arc;
            getArcSegAt(n - 1, arc);
            // With a negative bulge the arc object runs against the polyline, so the polyline's
            // end is the arc's start point.
            return m_bulges[n - 1] > 0.0 ? arc.endPoint() : arc.startPoint();
        }
        case kPointSeg:
            return m_vertices[n - 1];
        default:
            break;
        }
    }
    unsigned int i = 0;
    double u = 0.0;
    if (!segmentAtParam(t, i, u, false))
        return CZorvGePoint2d::kOrigin;
    if (segType(i) == kLineSeg) {
        CZorvGeLine2d line;
        getLineSegAt(i, line);
        return line.pointAtParam(u);
    }
    CZorvGeCircArc2d arc;
    getArcSegAt(i, arc);
    // The local parameter is mirrored for an arc that runs against the polyline: u = 0.25 along
    // the polyline is 0.75 along the arc.
    return m_bulges[i] > 0.0 ? arc.pointAtParam(u) : arc.pointAtParam(1.0 - u);
}

// Unlike pointAtParam, it accepts parameters above 1 by pulling them back inside the range. The
// zero vector is the answer when no segment is measured, so callers must allow for a normal
// without length.
CZorvGeVector2d CZorvGePolyline2d::normalAtParam(double t)
{
    // At the very end the normal comes from the segment at 0.999, just before the last point.
    if (t >= 1.0)
        t = 0.999;
    unsigned int i = 0;
    double u = 0.0;
    if (!segmentAtParam(t, i, u, false))
        return CZorvGeVector2d::kIdentity;
    if (segType(i) == kLineSeg) {
        CZorvGeLine2d line;
        getLineSegAt(i, line);
        // A straight segment has the same normal along its whole length, so the middle serves for
        // any u.
        return line.normalAtParam(0.5);
    }
    CZorvGeCircArc2d arc;
    getArcSegAt(i, arc);
    if (m_bulges[i] > 0.0)
        return arc.normalAtParam(u);
    // For an arc that runs against the polyline both the position and the direction have to be
    // turned: the parameter is mirrored and the normal is rotated by half a turn.
    return arc.normalAtParam(1.0 - u).rotateBy(std::numbers::pi);
}

// Gives the radius of the arc at t, as it stands. Zero means a straight segment or a parameter
// that no segment holds. At a vertex the later segment answers, unlike in pointAtParam and
// normalAtParam.
double CZorvGePolyline2d::curvatureAtParam(double t)
{
    unsigned int i = 0;
    double u = 0.0;
    // The order of the tests matters: i is meaningful just after segmentAtParam has succeeded.
    if (!segmentAtParam(t, i, u, true) || segType(i) == kLineSeg)
        return 0.0;
    CZorvGeCircArc2d arc;
    getArcSegAt(i, arc);
    return arc.radius();
}

// The point counterpart of curvatureAtParam, with the radius for an arc and zero for a line. The
// first segment in index order that holds p decides, so where a line meets a following arc the
// shared vertex gives zero.
double CZorvGePolyline2d::curvatureAtPoint(CZorvGePoint2d p, double tol)
{
    if (!isOn(p, tol))
        return 0.0;
    for (unsigned int i = 0; i < numVerts(); ++i) {
        switch (segType(i)) {
        case kLineSeg: {
            CZorvGeLine2d line;
            getLineSegAt(i, line);
            if (line.isOn(p, tol))
                return 0.0;
            break;
        }
        case kArcSeg: {
            CZorvGeCircArc2d arc;
            getArcSegAt(i, arc);
            if (arc.isOn(p, tol))
                return arc.radius();
            break;
        }
        default:
            break;
        }
    }
    return 0.0;
}

// Adds up the lengths of the segments before the one that holds p, adds the distance within that
// segment, and has paramAtDist turn the sum into a parameter. With lengths 2, 3 and 5, a point one
// unit into the second segment gives the distance 3. Where the polyline touches itself the first
// segment that holds p wins. A point off the polyline gives -1.
double CZorvGePolyline2d::paramAtPoint(CZorvGePoint2d p, double tol)
{
    if (!isOn(p, tol))
        return -1.0;
    double d = 0.0;
    for (unsigned int i = 0; i < numVerts(); ++i) {
        switch (segType(i)) {
        case kLineSeg: {
            CZorvGeLine2d line;
            getLineSegAt(i, line);
            if (line.isOn(p, tol))
                return paramAtDist(0.0, d + line.distAtPoint(p, tol), true, FLT_EPSILON);
            d += line.length();
            break;
        }
        case kArcSeg: {
            CZorvGeCircArc2d arc;
            getArcSegAt(i, arc);
            if (arc.isOn(p, tol)) {
                double u = arc.paramAtPoint(p, tol);
                // The arc measures from its own start, so for a negative bulge the fraction is
                // turned round before it is added in the polyline's direction.
                if (m_bulges[i] < 0.0)
                    u = 1.0 - u;
                return paramAtDist(0.0, d + arc.length() * u, true, FLT_EPSILON);
            }
            d += arc.length();
            break;
        }
        default:
            break;
        }
    }
    return -1.0;
}

// Works through the point: it takes the point at t and then looks for the first segment that holds
// it within 0.01. At a shared vertex the earlier segment is therefore reported. On failure seg is
// one past the last index searched and the result is -1.
double CZorvGePolyline2d::segParamAtParam(double t, int& seg)
{
    int const n = static_cast<int>(numVerts());
    // An open polyline has one segment fewer than vertices; its last vertex merely ends it and is
    // left out of the search.
    int const m = m_closed ? n : n - 1;
    CZorvGePoint2d const q = pointAtParam(t);
    double local = 0.0;
    for (seg = 0; seg < m; ++seg) {
        if (onSegAt(static_cast<unsigned int>(seg), q, local, 0.01))
            return local;
    }
    seg = m;
    return -1.0;
}

double CZorvGePolyline2d::paramAtSegParam(int seg, double u)
{
    // The range is checked while the index is still signed, since a negative one would turn into a
    // huge number in the cast below.
    if (seg < 0 || seg >= static_cast<int>(numVerts()))
        return -1.0;
    unsigned int const i = static_cast<unsigned int>(seg);
    CZorvGePoint2d q;
    switch (segType(i)) {
    case kLineSeg: {
        CZorvGeLine2d line;
        getLineSegAt(i, line);
        q = line.pointAtParam(u);
        break;
    }
    case kArcSeg: {
        CZorvGeCircArc2d arc;
        getArcSegAt(i, arc);
        q = arc.pointAtParam(u);
        break;
    }
    default:
        return -1.0;
    }
    // The way back goes through the point too, so the search starts again at segment 0 and an
    // earlier segment that also holds the point takes precedence over seg.
    return paramAtPoint(q, FLT_EPSILON);
}

// Turns the index from isOnSegAt into 0 or 1. The comparison with zero is needed because index 0,
// the first segment, is a hit and -1 is the miss.
int CZorvGePolyline2d::isOn(CZorvGePoint2d const& p, double const& tol) const
{
    return isOnSegAt(p, tol) >= 0 ? 1 : 0;
}

int CZorvGePolyline2d::isOnSegAt(CZorvGePoint2d const& p, double const& tol) const
{
    double local = 0.0;
    for (unsigned int i = 0; i < numVerts(); ++i) {
        if (onSegAt(i, p, local, tol))
            return static_cast<int>(i);
    }
    return -1;
}

// Gives the index of the first vertex at most tol away from p, or -1. Since 0 is a valid index,
// the result must not be used as a truth value.
int CZorvGePolyline2d::isVertex(CZorvGePoint2d const& p, double tol) const
{
    for (unsigned int i = 0; i < numVerts(); ++i) {
        if (m_vertices[i].distanceTo(p) <= tol)
            return static_cast<int>(i);
    }
    return -1;
}

// The kind is tested before the cast, because the static_cast itself checks nothing.
bool CZorvGePolyline2d::isEqualTo(CZorvGeEntity2d const& other, double const& tol) const
{
    if (!other.isKindOf(ZorvGe::kPolyline2d))
        return false;
    return isEqualTo(static_cast<CZorvGePolyline2d const&>(other), tol);
}

// Compares vertex by vertex in stored order, so the same outline started at another vertex is not
// equal. A difference of exactly tol still passes. The bulge and width lists are read with the
// vertex index and must be as long as the vertex list in both polylines.
bool CZorvGePolyline2d::isEqualTo(CZorvGePolyline2d const& other, double const& tol) const
{
    if (m_closed != other.m_closed || numVerts() != other.numVerts())
        return false;
    for (std::size_t i = 0; i < m_vertices.size(); ++i) {
        if (std::fabs(m_vertices[i].x - other.m_vertices[i].x) > tol ||
            std::fabs(m_vertices[i].y - other.m_vertices[i].y) > tol ||
            std::fabs(m_bulges[i] - other.m_bulges[i]) > tol ||
            std::fabs(m_endWidths[i] - other.m_endWidths[i]) > tol ||
            std::fabs(m_startWidths[i] - other.m_startWidths[i]) > tol)
            return false;
    }
    return true;
}

// Appends the crossings of one segment to out and leaves earlier entries alone. The segment is the
// calling side in each test, so mode keeps the polyline as its first party.
void CZorvGePolyline2d::segmentIntersections(unsigned int i, CZorvGeLine2d const& line,
                                             CZorvGeEntity2d::Intersect mode, double tol,
                                             std::vector<CZorvGePoint2d>& out) const
{
    switch (segType(i)) {
    case kLineSeg: {
        CZorvGeLine2d seg;
        getLineSegAt(i, seg);
        CZorvGePoint2d p;
        if (seg.intersectWith(line, p, mode, tol))
            out.push_back(p);
        break;
    }
    case kArcSeg: {
        CZorvGeCircArc2d seg;
        getArcSegAt(i, seg);
        int count = 0;
        CZorvGePoint2d q1, q2;
        if (seg.intersectWith(line, count, q1, q2, mode, tol)) {
            out.push_back(q1);
            if (count > 1)
                out.push_back(q2);
        }
        break;
    }
    default:
        break;
    }
}

void CZorvGePolyline2d::segmentIntersections(unsigned int i, CZorvGeCircArc2d const& arc,
                                             CZorvGeEntity2d::Intersect mode, double tol,
                                             std::vector<CZorvGePoint2d>& out) const
{
    switch (segType(i)) {
    case kLineSeg: {
        CZorvGeLine2d seg;
        getLineSegAt(i, seg);
        int count = 0;
        // The segment gets a list of its own, so the points already gathered from other segments
        // are not exposed to whatever the call does with its list.
        std::vector<CZorvGePoint2d> found;
        seg.intersectWith(arc, count, found, mode, tol);
        out.insert(out.end(), found.begin(), found.end());
        break;
    }
    case kArcSeg: {
        CZorvGeCircArc2d seg;
        getArcSegAt(i, seg);
        int count = 0;
        CZorvGePoint2d q1, q2;
        seg.intersectWith(arc, count, q1, q2, mode, tol);
        // Here the count decides how many of the two points are valid, and the return value is not
        // consulted.
        if (count > 0)
            out.push_back(q1);
        if (count > 1)
            out.push_back(q2);
        break;
    }
    default:
        break;
    }
}

void CZorvGePolyline2d::segmentIntersections(unsigned int i, CZorvGeEllipArc2d const& ellipse,
                                             CZorvGeEntity2d::Intersect mode, double tol,
                                             std::vector<CZorvGePoint2d>& out) const
{
    int count = 0;
    std::vector<CZorvGePoint2d> found;
    withSegment(*this, i, [&](auto const& seg) { seg.intersectWith(ellipse, count, found, mode, tol); });
    out.insert(out.end(), found.begin(), found.end());
}

void CZorvGePolyline2d::segmentIntersections(unsigned int i, CZorvGePolyline2d const& other,
                                             CZorvGeEntity2d::Intersect mode, double tol,
                                             std::vector<CZorvGePoint2d>& out) const
{
    // The other polyline answers for this segment, so the roles of the modes swap.
    CZorvGeEntity2d::Intersect const mirrored = swappedMode(mode);
    int count = 0;
    std::vector<CZorvGePoint2d> found;
    // The segment is a line or an arc, so this picks the matching overload of the other polyline,
    // which walks its own segments. That overload thins out its whole list, which is why it is
    // given found and not out.
    withSegment(*this, i, [&](auto const& seg) { other.intersectWith(seg, count, found, mirrored, tol); });
    out.insert(out.end(), found.begin(), found.end());
}

// Distance from the start of segment i to p, measured in the direction of the polyline. An arc
// with a negative bulge measures from the opposite end: for an arc of length 5 that reports 2, the
// polyline distance is 3.
double CZorvGePolyline2d::segmentDistAtPoint(unsigned int i, CZorvGePoint2d const& p, double tol) const
{
    switch (segType(i)) {
    case kLineSeg: {
        CZorvGeLine2d seg;
        getLineSegAt(i, seg);
        return seg.distAtPoint(p, tol);
    }
    case kArcSeg: {
        CZorvGeCircArc2d seg;
        getArcSegAt(i, seg);
        if (m_bulges[i] > 0.0)
            return seg.distAtPoint(p, tol);
        return seg.length() - seg.distAtPoint(p, tol);
    }
    default:
        return 0.0;
    }
}

// Changes the list it is given, despite being const, and returns the new size. Just neighbouring
// repeats go, so the same point met again after a different one stays.
int CZorvGePolyline2d::CheckSameIntPoints(std::vector<CZorvGePoint2d>& points) const
{
    zorvGeRemoveRepeats(points);
    return static_cast<int>(points.size());
}

// Collects the crossings of all segments in index order and then thins them out. The list is not
// cleared first: points the caller left in it take part in the thinning, the count and the result.
// The other overloads that fill a vector work the same way.
bool CZorvGePolyline2d::intersectWith(CZorvGeLine2d const& line, int& count, std::vector<CZorvGePoint2d>& points,
                                      CZorvGeEntity2d::Intersect mode, double tol) const
{
    for (unsigned int i = 0; i < numVerts(); ++i)
        segmentIntersections(i, line, mode, tol, points);
    count = CheckSameIntPoints(points);
    return !points.empty();
}

bool CZorvGePolyline2d::intersectWith(CZorvGeCircArc2d const& arc, int& count, std::vector<CZorvGePoint2d>& points,
                                      CZorvGeEntity2d::Intersect mode, double tol) const
{
    for (unsigned int i = 0; i < numVerts(); ++i)
        segmentIntersections(i, arc, mode, tol, points);
    count = CheckSameIntPoints(points);
    return !points.empty();
}

bool CZorvGePolyline2d::intersectWith(CZorvGeEllipArc2d const& ellipse, int& count,
                                      std::vector<CZorvGePoint2d>& points, CZorvGeEntity2d::Intersect mode,
                                      double tol) const
{
    for (unsigned int i = 0; i < numVerts(); ++i)
        segmentIntersections(i, ellipse, mode, tol, points);
    count = CheckSameIntPoints(points);
    return !points.empty();
}

bool CZorvGePolyline2d::intersectWith(CZorvGePolyline2d const& other, int& count,
                                      std::vector<CZorvGePoint2d>& points, CZorvGeEntity2d::Intersect mode,
                                      double tol) const
{
    for (unsigned int i = 0; i < numVerts(); ++i)
        segmentIntersections(i, other, mode, tol, points);
    count = CheckSameIntPoints(points);
    return !points.empty();
}

// Stores each crossing under its parameter along the polyline, so the map runs from start to end
// whatever order the segments report in. The distance is the length of the segments before plus
// the distance within this one. The map is not cleared, and both count and result cover entries
// that were there before.
template <typename Argument>
bool CZorvGePolyline2d::keyedIntersections(Argument const& arg, int& count, std::map<double, CZorvGePoint2d>& points,
                                           CZorvGeEntity2d::Intersect mode, double tol) const
{
    // paramAtDist is not a const method, so the cast is needed to call it from this const query.
    auto* self = const_cast<CZorvGePolyline2d*>(this);
    double a = 0.0;
    for (unsigned int i = 0; i < numVerts(); ++i) {
        if (!isMeasured(i))
            continue;
        std::vector<CZorvGePoint2d> found;
        segmentIntersections(i, arg, mode, tol, found);
        for (CZorvGePoint2d const& p : found) {
            double const d = a + segmentDistAtPoint(i, p, tol);
            double const t = self->paramAtDist(0.0, d, true, FLT_EPSILON);
            // Keys are cut to 8 decimals, so 0.123456789 is stored as 0.12345678. emplace keeps
            // the entry already there, so a crossing at a shared vertex, found by both neighbours,
            // stays single when both yield the same key.
            points.emplace(zorvGeParameterKey(t), p);
        }
        a += segmentLength(i);
    }
    count = static_cast<int>(points.size());
    return !points.empty();
}

bool CZorvGePolyline2d::intersectWith(CZorvGeLine2d const& line, int& count, std::map<double, CZorvGePoint2d>& points,
                                      CZorvGeEntity2d::Intersect mode, double tol) const
{
    return keyedIntersections(line, count, points, mode, tol);
}

bool CZorvGePolyline2d::intersectWith(CZorvGeCircArc2d const& arc, int& count,
                                      std::map<double, CZorvGePoint2d>& points, CZorvGeEntity2d::Intersect mode,
                                      double tol) const
{
    return keyedIntersections(arc, count, points, mode, tol);
}

bool CZorvGePolyline2d::intersectWith(CZorvGeEllipArc2d const& ellipse, int& count,
                                      std::map<double, CZorvGePoint2d>& points, CZorvGeEntity2d::Intersect mode,
                                      double tol) const
{
    return keyedIntersections(ellipse, count, points, mode, tol);
}

bool CZorvGePolyline2d::intersectWith(CZorvGePolyline2d const& other, int& count,
                                      std::map<double, CZorvGePoint2d>& points, CZorvGeEntity2d::Intersect mode,
                                      double tol) const
{
    return keyedIntersections(other, count, points, mode, tol);
}

CZorvGePoint2d CZorvGePolyline2d::closestPointTo(CZorvGePoint2d const& p, int& seg, double tol) const
{
    // The search starts at the first measured segment; a polyline without one is the point of
    // its first vertex.
    bool found = false;
    double best = 0.0;
    CZorvGePoint2d result;
    for (unsigned int i = 0; i < numVerts(); ++i) {
        CZorvGePoint2d c;
        switch (segType(i)) {
        case kLineSeg: {
            CZorvGeLine2d line;
            getLineSegAt(i, line);
            c = line.closestPointTo(p, tol);
            break;
        }
        case kArcSeg: {
            CZorvGeCircArc2d arc;
            getArcSegAt(i, arc);
            c = arc.closestPointTo(p, tol);
            break;
        }
        default:
            // The continue goes on with the next vertex of the loop, so c is not compared while it
            // holds no answer.
            continue;
        }
        double const d = c.distanceTo(p);
        // The strict comparison lets the earlier segment keep a tie, which fixes the index
        // reported when p is closest to a shared vertex.
        if (!found || d < best) {
            found = true;
            best = d;
            result = c;
            seg = static_cast<int>(i);
        }
    }
    if (found)
        return result;
    if (m_vertices.empty()) {
        // With no vertices at all, seg = -1 marks the returned origin as no real answer.
        seg = -1;
        return CZorvGePoint2d::kOrigin;
    }
    seg = 0;
    return m_vertices.front();
}

CZorvGePoint2d CZorvGePolyline2d::closestPointTo(CZorvGePoint2d const& p, double tol) const
{
    int seg = -1;
    return closestPointTo(p, seg, tol);
}

namespace {

// The least distance from the polyline's line and arc segments to `target`; false when the
// polyline has no such segment.
template <class Target>
bool NearestSegmentDistance(CZorvGePolyline2d const& pl, Target const& target, double tol, double& best)
{
    // A separate flag marks the first hit, so the start value of best does not matter and best
    // stays untouched when the result is false.
    bool found = false;
    for (unsigned int i = 0; i < pl.numVerts(); ++i) {
        double d;
        switch (pl.segType(i)) {
        case CZorvGePolyline2d::kLineSeg: {
            CZorvGeLine2d seg;
            pl.getLineSegAt(i, seg);
            d = seg.distanceTo(target, tol);
            break;
        }
        case CZorvGePolyline2d::kArcSeg: {
            CZorvGeCircArc2d seg;
            pl.getArcSegAt(i, seg);
            d = seg.distanceTo(target, tol);
            break;
        }
        default:
            // Skips the comparison below, which would otherwise read d before it has a value.
            continue;
        }
        if (!found || d < best) {
            found = true;
            best = d;
        }
    }
    return found;
}

} // namespace

double CZorvGePolyline2d::distanceTo(CZorvGePoint2d const& p, double tol) const
{
    double best = 0.0;
    if (NearestSegmentDistance(*this, p, tol, best))
        return best;
    return m_vertices.empty() ? kNoDistance : m_vertices.front().distanceTo(p);
}

double CZorvGePolyline2d::distanceTo(CZorvGeLine2d const& line, double tol) const
{
    double best = 0.0;
    if (NearestSegmentDistance(*this, line, tol, best))
        return best;
    // Without a measured segment the line measures to the first vertex, so the distance still
    // respects the line's own extent and tol.
    return m_vertices.empty() ? kNoDistance : line.distanceTo(m_vertices.front(), tol);
}

namespace {

// The point of the polyline nearest to another curve, over its line and arc segments; `onCurve`
// is the matching point of the curve. Without a measured segment: the first vertex (or the
// origin) and the curve's point nearest to it.
template <class Curve>
CZorvGePoint2d ClosestPointToCurve(CZorvGePolyline2d const& pl, Curve const& curve, CZorvGePoint2d& onCurve,
    double tol)
{
    bool found = false;
    double best = 0.0;
    CZorvGePoint2d result;
    for (unsigned int i = 0; i < pl.numVerts(); ++i) {
        CZorvGePoint2d x, q;
        switch (pl.segType(i)) {
        case CZorvGePolyline2d::kLineSeg: {
            CZorvGeLine2d seg;
            pl.getLineSegAt(i, seg);
            x = seg.closestPointTo(curve, q, tol);
            break;
        }
        case CZorvGePolyline2d::kArcSeg: {
            CZorvGeCircArc2d seg;
            pl.getArcSegAt(i, seg);
            x = seg.closestPointTo(curve, q, tol);
            break;
        }
        default:
            continue;
        }
        double const d = x.distanceTo(q);
        // The two points are replaced together, so result and onCurve belong to the same segment.
        if (!found || d < best) {
            found = true;
            best = d;
            result = x;
            onCurve = q;
        }
    }
    if (found)
        return result;
    result = CZorvGePoint2d::kOrigin;
    pl.getPointAt(0, result);
    onCurve = curve.closestPointTo(result, tol);
    return result;
}

} // namespace

CZorvGePoint2d CZorvGePolyline2d::closestPointTo(CZorvGeLine2d const& line, CZorvGePoint2d& onLine, double tol) const
{
    return ClosestPointToCurve(*this, line, onLine, tol);
}

CZorvGePoint2d CZorvGePolyline2d::closestPointTo(CZorvGeCircArc2d const& arc, CZorvGePoint2d& onArc, double tol) const
{
    return ClosestPointToCurve(*this, arc, onArc, tol);
}

// Asks each segment for its vector to p and keeps the shortest one, but a vector whose foot lies
// on the polyline beats any whose foot does not. With lengths 1 (foot off), 4 (foot on) and 3
// (foot on), the 4 replaces the 1 and the 3 replaces the 4. When no segment answers, v is left as
// it was.
bool CZorvGePolyline2d::perpVecFromPoint(CZorvGePoint2d& p, CZorvGeVector2d& v, double tol)
{
    bool haveOn = false;
    bool haveOff = false;
    CZorvGeVector2d kept;
    for (unsigned int i = 0; i < numVerts(); ++i) {
        CZorvGeVector2d w;
        bool answered = false;
        switch (segType(i)) {
        case kLineSeg: {
            CZorvGeLine2d seg;
            getLineSegAt(i, seg);
            answered = seg.perpVecFromPoint(p, w, tol);
            break;
        }
        case kArcSeg: {
            CZorvGeCircArc2d seg;
            getArcSegAt(i, seg);
            answered = seg.perpVecFromPoint(p, w, tol);
            break;
        }
        default:
            continue;
        }
        if (!answered)
            continue;
        // The vector points from the foot to p, so p - w is the foot. It is tested against the
        // whole polyline, not just the segment that gave it.
        bool const footOnPolyline = isOn(p - w, FLT_EPSILON) != 0;
        if (footOnPolyline) {
            if (!haveOn || w.length() < kept.length()) {
                kept = w;
                haveOn = true;
            }
        } else if (!haveOn) {
            if (!haveOff || w.length() < kept.length()) {
                kept = w;
                haveOff = true;
            }
        }
    }
    if (!haveOn && !haveOff)
        return false;
    v = kept;
    return true;
}

// Even-odd test: a line from outside the vertices' box to p crosses the outline an odd number of
// times when p is inside. An open or empty polyline has no inside.
bool CZorvGePolyline2d::isInsidePoint(CZorvGePoint2d& p)
{
    if (!closed() || m_vertices.empty())
        return false;
    CZorvGePoint2d min, max;
    getMinMaxpoint(min, max);
    // Starts left of and below the lowest corner; for a corner at (0, 0) that is (-0.5, -1). The
    // uneven offsets keep the line off the diagonal through that corner.
    CZorvGeLine2d ray(CZorvGePoint2d(min.x - 0.5, min.y - 1.0), p);
    int count = 0;
    std::vector<CZorvGePoint2d> crossings;
    // The thinning inside this call compares neighbours in the list. On a closed outline the first
    // and last segments can report the same vertex with other crossings between, so the loop below
    // compares each point with all those kept. A list A, B, A is cut to two points, an even count.
    intersectWith(ray, count, crossings, kOnBoth, 0.001);
    // A crossing within 0.001 of an earlier one is the same crossing.
    std::vector<CZorvGePoint2d> distinct;
    for (CZorvGePoint2d const& c : crossings) {
        bool repeated = false;
        for (CZorvGePoint2d const& d : distinct) {
            if (d.isEqualTo(c, 0.001)) {
                repeated = true;
                break;
            }
        }
        if (!repeated)
            distinct.push_back(c);
    }
    return distinct.size() % 2 == 1;
}

// Takes the smallest and largest coordinates of the vertices; the bulges of arcs do not enter into
// it. Both corners start at a real vertex, so an outline far from the origin is not stretched to
// include it.
void CZorvGePolyline2d::getMinMaxpoint(CZorvGePoint2d& min, CZorvGePoint2d& max) const
{
    if (m_vertices.empty()) {
        min = CZorvGePoint2d::kOrigin;
        max = CZorvGePoint2d::kOrigin;
        return;
    }
    min = m_vertices.front();
    max = m_vertices.front();
    for (CZorvGePoint2d const& v : m_vertices) {
        if (v.x <= min.x)
            min.x = v.x;
        if (v.y <= min.y)
            min.y = v.y;
        if (v.x >= max.x)
            max.x = v.x;
        if (v.y >= max.y)
            max.y = v.y;
    }
}

CZorvDbRect CZorvGePolyline2d::getOutRect() const
{
    CZorvGePoint2d min, max;
    getMinMaxpoint(min, max);
    return CZorvDbRect(CZorvGePoint2d(min.x, min.y), CZorvGePoint2d(max.x, max.y));
}
