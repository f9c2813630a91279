/*
 * Keeps an ordered vertex list with a closed flag and answers geometric questions by walking the
 * segments between the vertices. getLineSegAt turns an index into a segment, and the length,
 * parameter, crossing and nearest-point queries loop over those segments and let the line class do
 * the work on each one. Distances and parameters convert into each other through the total length,
 * which is summed afresh on each call rather than stored. Edits and transformations change the
 * vertex list in place, so later queries see them at once. Reading builds a separate list and
 * replaces the old one only after the whole record has arrived.
 */
#include "zorvge/curves3d/zorvgepolyline3d.h"

#include "zorvge/curves3d/zorvgeline3d.h"
#include "zorvge/curves3d/zorvgeplane.h"
#include "zorvge/geentity2d/zorvgerecordlimit.h"
#include "zorvge/gemath/zorvgerecord.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

CZorvGePolyline3d::CZorvGePolyline3d()
{
    setKind(ZorvGe::kPolyline3d);
}

CZorvGePolyline3d::CZorvGePolyline3d(CZorvGePolyline3d const& src)
    : CZorvGeEntity3d(src), m_vertices(src.m_vertices), m_closed(src.m_closed)
{
    setKind(ZorvGe::kPolyline3d);
}

CZorvGePolyline3d::CZorvGePolyline3d(std::vector<CZorvGePoint3d> const& points) : m_vertices(points)
{
    setKind(ZorvGe::kPolyline3d);
}

CZorvGePolyline3d::~CZorvGePolyline3d() = default;

CZorvGePolyline3d& CZorvGePolyline3d::operator=(CZorvGePolyline3d const& src)
{
    // Emptying the list first would lose the vertices of a polyline assigned to itself.
    if (this == &src)
        return *this;
    m_vertices.clear();
    m_vertices.reserve(src.m_vertices.size());
    m_vertices.insert(m_vertices.end(), src.m_vertices.begin(), src.m_vertices.end());
    m_closed = src.m_closed;
    return *this;
}

// Vertices are compared index by index, so the same shape listed in reverse or from another
// starting vertex is not equal.
bool CZorvGePolyline3d::operator==(CZorvGePolyline3d const& other) const
{
    if (m_closed != other.m_closed || m_vertices.size() != other.m_vertices.size())
        return false;
    for (std::size_t i = 0; i < m_vertices.size(); ++i) {
        if (m_vertices[i] != other.m_vertices[i])
            return false;
    }
    return true;
}

bool CZorvGePolyline3d::isEqualTo(CZorvGePolyline3d const& other, double const& tol) const
{
    if (m_closed != other.m_closed || m_vertices.size() != other.m_vertices.size())
        return false;
    for (std::size_t i = 0; i < m_vertices.size(); ++i) {
        // A pair exactly tol apart still counts as equal.
        if (m_vertices[i].distanceTo(other.m_vertices[i]) > tol)
            return false;
    }
    return true;
}

void CZorvGePolyline3d::setSize(unsigned int n)
{
    m_vertices.clear();
    // Only storage is reserved: numVerts is 0 afterwards and the vertices still have to be
    // appended.
    m_vertices.reserve(n);
}

bool CZorvGePolyline3d::getPointAt(unsigned int i, CZorvGePoint3d& p) const
{
    if (i >= numVerts())
        return false;
    p = m_vertices[i];
    return true;
}

bool CZorvGePolyline3d::appendVertex(CZorvGePoint3d const& p)
{
    m_vertices.push_back(p);
    return true;
}

bool CZorvGePolyline3d::addVertexAt(unsigned int i, CZorvGePoint3d const& p)
{
    if (i > numVerts())
        return false;
    m_vertices.insert(m_vertices.begin() + i, p);
    return true;
}

bool CZorvGePolyline3d::removeVertexAt(unsigned int first, unsigned int last)
{
    if (last == 0)
        last = first;
    if (last < first || first >= numVerts() || last >= numVerts())
        return false;
    // erase takes a half-open range, hence the + 1 to include last. With five vertices, first = 1
    // and last = 3 leave the old vertices 0 and 4.
    m_vertices.erase(m_vertices.begin() + first, m_vertices.begin() + last + 1);
    return true;
}

void CZorvGePolyline3d::reverse()
{
    std::reverse(m_vertices.begin(), m_vertices.end());
}

// Makes vertex k the first one. The last vertex can become the first by reversing the list, which
// works for open polylines too; other values of k need a closed shape, because an open one would
// have to be cut in the middle.
bool CZorvGePolyline3d::changeStart(int k)
{
    int const n = static_cast<int>(numVerts());
    if (k < 0 || k >= n)
        return false;
    if (k == n - 1) {
        reverse();
        return true;
    }
    if (!closed(0.001))
        return false;
    if (m_closed) {
        // With the flag set the closing segment is implied, so a cyclic shift keeps the shape: A B
        // C D with k = 2 becomes C D A B.
        std::rotate(m_vertices.begin(), m_vertices.begin() + k, m_vertices.end());
        return true;
    }
    // The last vertex repeats the first: start at k and end on k again.
    std::vector<CZorvGePoint3d> result;
    // The count stays the same. For A B C D A and k = 2, the first loop copies C D, then A is
    // added once for both of its copies, and the second loop adds B C, giving C D A B C.
    result.reserve(m_vertices.size());
    for (int i = k; i <= n - 2; ++i)
        result.push_back(m_vertices[i]);
    result.push_back(m_vertices[0]);
    for (int i = 1; i <= k; ++i)
        result.push_back(m_vertices[i]);
    m_vertices = std::move(result);
    return true;
}

void CZorvGePolyline3d::setClosed(bool closedFlag)
{
    // A single vertex with the flag set would count as one segment running from the vertex to
    // itself.
    if (numVerts() < 2)
        return;
    m_closed = closedFlag;
}

bool CZorvGePolyline3d::closed(double const& tol) const
{
    if (m_closed)
        return true;
    if (m_vertices.empty())
        return false;
    // A lone vertex is both front and back, so it counts as closed for any tol of 0 or more.
    return m_vertices.front().distanceTo(m_vertices.back()) <= tol;
}

unsigned int CZorvGePolyline3d::segmentCount() const
{
    unsigned int const n = numVerts();
    // n is unsigned, so without this test n - 1 would wrap round to 4294967295 for an empty open
    // polyline.
    if (n == 0)
        return 0;
    return m_closed ? n : n - 1;
}

bool CZorvGePolyline3d::getLineSegAt(unsigned int i, CZorvGeLine3d& line) const
{
    unsigned int const n = numVerts();
    if (n == 0)
        return false;
    if (i + 1 < n) {
        line.set(m_vertices[i], m_vertices[i + 1]);
        return true;
    }
    // The closing segment exists only with the flag set: for four vertices, index 3 runs from
    // vertex 3 to vertex 0. When the result is false, line keeps what it held.
    if (i == n - 1 && m_closed) {
        line.set(m_vertices[n - 1], m_vertices[0]);
        return true;
    }
    return false;
}

bool CZorvGePolyline3d::onSegAt(unsigned int i, CZorvGePoint3d const& p, double& local, double const& tol) const
{
    CZorvGeLine3d line;
    if (!getLineSegAt(i, line))
        return false;
    if (!line.isOn(p, tol))
        return false;
    // local is the fraction of the segment covered from its first vertex: a point 4 along a
    // segment of length 10 gives 0.4. It is written only on success.
    local = m_vertices[i].distanceTo(p) / line.length();
    return true;
}

int CZorvGePolyline3d::isOn(CZorvGePoint3d const& p, double const& tol) const
{
    // Segment 0 is a valid hit, so the index is tested against 0 and not used as a truth value.
    return isOnSegAt(p, tol) >= 0 ? 1 : 0;
}

int CZorvGePolyline3d::isOnSegAt(CZorvGePoint3d const& p, double const& tol) const
{
    double local = 0.0;
    // For an open polyline the last index has no segment and onSegAt simply refuses it. A point on
    // a shared vertex belongs to the earlier segment, since the first hit wins.
    for (unsigned int i = 0; i < numVerts(); ++i) {
        if (onSegAt(i, p, local, tol))
            return static_cast<int>(i);
    }
    return -1;
}

double CZorvGePolyline3d::length() const
{
    double total = 0.0;
    CZorvGeLine3d line;
    for (unsigned int i = 0; i < segmentCount(); ++i) {
        getLineSegAt(i, line);
        total += line.length();
    }
    return total;
}

// Parameters are fractions of the total length, so the span scales directly: 0.25 to 0.75 on a
// length of 8 gives 4. A reversed range, one shorter than tol or one reaching outside 0 to 1 gives
// 0.
double CZorvGePolyline3d::length(double from, double to, double tol) const
{
    if (std::fabs(from - to) < tol || to < from)
        return 0.0;
    if (from < 0.0 || from > 1.0 || to < 0.0 || to > 1.0)
        return 0.0;
    return std::fabs((to - from) * length());
}

// Turns dist into a fraction of the total length and stops at the end it is heading for. On a
// length of 10, going forward from 0.5 by 3 gives 0.8, while going by 8 would give 1.3 and is cut
// to 1.
double CZorvGePolyline3d::paramAtDist(double from, double dist, bool forward, double) const
{
    if (forward) {
        double p = from + dist / length();
        return p > 1.0 ? 1.0 : p;
    }
    double p = from - dist / length();
    return p < 0.0 ? 0.0 : p;
}

double CZorvGePolyline3d::paramAtPoint(CZorvGePoint3d p, double tol) const
{
    if (!isOn(p, tol))
        return -1.0;
    double d = 0.0;
    CZorvGeLine3d line;
    // d holds the length of the segments already passed. With lengths 3 and 5 and p lying 1 into
    // the second segment, the distance is 3 + 1 = 4 and the parameter 4 / 8 = 0.5.
    for (unsigned int i = 0; i < segmentCount(); ++i) {
        getLineSegAt(i, line);
        if (line.isOn(p, tol))
            return paramAtDist(0.0, d + line.distAtPoint(p, tol), true, 0.001);
        d += line.length();
    }
    return -1.0;
}

double CZorvGePolyline3d::distAtParam(double t) const
{
    return t * length();
}

double CZorvGePolyline3d::distAtPoint(CZorvGePoint3d p, double tol) const
{
    // For a point off the polyline the -1 from paramAtPoint is scaled as well, so the result is
    // minus the total length.
    return paramAtPoint(p, tol) * length();
}

CZorvGePoint3d CZorvGePolyline3d::pointAtDist(double d) const
{
    // paramAtDist caps the parameter at 1, so a distance beyond the total length gives the end
    // point instead of the origin.
    return pointAtParam(paramAtDist(0.0, d, true, 0.001), 0.001);
}

CZorvGePoint3d CZorvGePolyline3d::pointAtParam(double t, double tol) const
{
    unsigned int const n = numVerts();
    // The end is handled before the walk because the summed fractions may round to slightly less
    // than 1, and the loop would then run out and return the origin. tol is measured in the
    // parameter, not in distance.
    if (n > 0 && std::fabs(t - 1.0) <= tol)
        return m_closed ? m_vertices[0] : m_vertices[n - 1];
    double const L = length();
    double a = 0.0;
    CZorvGeLine3d line;
    for (unsigned int i = 0; i < segmentCount(); ++i) {
        getLineSegAt(i, line);
        double const s = line.length() / L;
        // a is the parameter at which segment i begins. With lengths 3 and 5 and t = 0.5, the
        // first share 0.375 is passed and the second segment is evaluated at (0.5 - 0.375) / 0.625
        // = 0.2.
        if (a + s < t) {
            a += s;
            continue;
        }
        return line.pointAtParam((t - a) / s);
    }
    return CZorvGePoint3d::kOrigin;
}

double CZorvGePolyline3d::paramAtSegParam(int seg, double u) const
{
    if (seg < 0 || seg >= static_cast<int>(numVerts()))
        return -1.0;
    CZorvGeLine3d line;
    if (!getLineSegAt(static_cast<unsigned int>(seg), line))
        return -1.0;
    // The conversion goes through the point itself, so where the polyline passes the same place
    // more than once the result belongs to the first segment found there.
    return paramAtPoint(line.pointAtParam(u), 0.001);
}

// Finds the point for t and then searches for the segment that holds it. seg is both loop counter
// and output, so it already names the segment when local is returned; on a shared vertex that is
// the earlier one.
double CZorvGePolyline3d::segParamAtParam(double t, int& seg, double tol) const
{
    int const n = static_cast<int>(numVerts());
    int const m = m_closed ? n : n - 1;
    CZorvGePoint3d const q = pointAtParam(t, 0.001);
    double local = 0.0;
    for (seg = 0; seg < m; ++seg) {
        if (onSegAt(static_cast<unsigned int>(seg), q, local, tol))
            return local;
    }
    // Failure is reported as the segment count together with -1. For an empty open polyline m is
    // -1, which the loop counter alone would not give.
    seg = m;
    return -1.0;
}

CZorvGeVector3d CZorvGePolyline3d::normalAtSegment(int i, CZorvGePlane& plane) const
{
    CZorvGeLine3d line;
    // Negative indices are stopped before the cast, which would turn -1 into 4294967295.
    if (i < 0 || !getLineSegAt(static_cast<unsigned int>(i), line))
        return CZorvGeVector3d::kIdentity;
    return line.normalAtPlane(plane);
}

CZorvGeVector3d CZorvGePolyline3d::normalAtPoint(CZorvGePoint3d p, CZorvGePlane& plane, double tol) const
{
    int const i = isOnSegAt(p, tol);
    if (i < 0)
        return CZorvGeVector3d::kIdentity;
    return normalAtSegment(i, plane);
}

CZorvGeVector3d CZorvGePolyline3d::normalAtParam(double t, CZorvGePlane& plane, double tol) const
{
    // tol only decides when t snaps to the end point; finding the segment under that point uses a
    // fixed 0.001.
    return normalAtPoint(pointAtParam(t, tol), plane, 0.001);
}

bool CZorvGePolyline3d::intersectWith(CZorvGePlane const& plane, int& count, std::vector<CZorvGePoint3d>& points,
                                      double tol) const
{
    count = 0;
    points.clear();
    CZorvGeLine3d line;
    for (unsigned int i = 0; i < segmentCount(); ++i) {
        getLineSegAt(i, line);
        CZorvGePoint3d p;
        // Segments are tested one by one, so a plane passing through a shared vertex can add that
        // point once for each of the two segments. count stays equal to the size of points.
        if (line.intersectWith(plane, p, CZorvGeEntity3d::kOnBoth, tol)) {
            points.push_back(p);
            ++count;
        }
    }
    return count != 0;
}

CZorvGePoint3d CZorvGePolyline3d::closestPointTo(CZorvGePoint3d const& p, double tol) const
{
    bool found = false;
    double best = 0.0;
    CZorvGePoint3d result;
    CZorvGeLine3d line;
    for (unsigned int i = 0; i < segmentCount(); ++i) {
        getLineSegAt(i, line);
        CZorvGePoint3d const c = line.closestPointTo(p, tol);
        double const d = c.distanceTo(p);
        // found lets the first segment set best without an artificial starting value. The strict
        // comparison keeps the earliest segment when two are equally near.
        if (!found || d < best) {
            found = true;
            best = d;
            result = c;
        }
    }
    if (found)
        return result;
    // Without segments the polyline is the point of its only vertex.
    return m_vertices.empty() ? CZorvGePoint3d::kOrigin : m_vertices.front();
}

CZorvGePoint3d CZorvGePolyline3d::closestPointTo(CZorvGeLine3d const& line, CZorvGePoint3d& onLine, double tol) const
{
    bool found = false;
    double best = 0.0;
    CZorvGePoint3d result;
    CZorvGeLine3d seg;
    for (unsigned int i = 0; i < segmentCount(); ++i) {
        getLineSegAt(i, seg);
        CZorvGePoint3d q;
        CZorvGePoint3d const x = seg.closestPointTo(line, q, tol);
        double const d = x.distanceTo(q);
        if (!found || d < best) {
            found = true;
            best = d;
            result = x;
            // onLine changes together with result, so the two points returned always come from the
            // same segment.
            onLine = q;
        }
    }
    if (found)
        return result;
    // Without segments the only vertex, or the origin for an empty list, stands in for the
    // polyline, and onLine still receives a matching partner.
    result = m_vertices.empty() ? CZorvGePoint3d::kOrigin : m_vertices.front();
    onLine = line.closestPointTo(result, tol);
    return result;
}

double CZorvGePolyline3d::distanceTo(CZorvGePoint3d const& p, double tol) const
{
    return closestPointTo(p, tol).distanceTo(p);
}

double CZorvGePolyline3d::distanceTo(CZorvGeLine3d const& line, double tol) const
{
    CZorvGePoint3d q;
    CZorvGePoint3d const x = closestPointTo(line, q, tol);
    return x.distanceTo(q);
}

// The nearest point only selects the segment; the line then works out the vector from p. The
// result is false when the foot of the perpendicular misses that segment, as it can when the
// nearest point is an end vertex.
bool CZorvGePolyline3d::perpVecFromPoint(CZorvGePoint3d& p, CZorvGeVector3d& v, double tol) const
{
    CZorvGePoint3d const x = closestPointTo(p, tol);
    int const i = isOnSegAt(x, tol);
    if (i < 0)
        return false;
    CZorvGeLine3d line;
    getLineSegAt(static_cast<unsigned int>(i), line);
    return line.perpVecFromPoint(p, v, tol);
}

bool CZorvGePolyline3d::appendPolyline(CZorvGePolyline3d* other, int& where)
{
    // A closed polyline has no free end to join at.
    if (other == nullptr || m_closed || other->m_closed)
        return false;
    if (m_vertices.empty() || other->m_vertices.empty())
        return false;
    // A copy, so that a polyline joined to itself reads what it held before.
    std::vector<CZorvGePoint3d> const v = other->m_vertices;
    int const m = static_cast<int>(v.size());
    CZorvGePoint3d const S = m_vertices.front();
    CZorvGePoint3d const E = m_vertices.back();
    // The matching vertex is kept once, so the copy starts at index 1: A B joined with B C D gives
    // A B C D. The tests run in a fixed order, and this polyline's end is tried before its start.
    if (E.isEqualTo(v.front(), 0.001)) {
        for (int i = 1; i < m; ++i)
            m_vertices.push_back(v[i]);
        where = m - 1;
        return true;
    }
    if (E.isEqualTo(v.back(), 0.001)) {
        // The other polyline arrives back to front, so it is walked backwards: A B joined with D C
        // B adds C, then D.
        for (int i = m - 2; i >= 0; --i)
            m_vertices.push_back(v[i]);
        where = m - 1;
        return true;
    }
    if (S.isEqualTo(v.front(), 0.001)) {
        // Inserting at the front reverses the order, which is what is needed here: A B joined with
        // A X Y becomes X A B, then Y X A B.
        for (int i = 1; i < m; ++i)
            m_vertices.insert(m_vertices.begin(), v[i]);
        where = 0;
        return true;
    }
    if (S.isEqualTo(v.back(), 0.001)) {
        // Walking backwards while inserting at the front restores the original order: A B joined
        // with X Y A becomes Y A B, then X Y A B.
        for (int i = m - 2; i >= 0; --i)
            m_vertices.insert(m_vertices.begin(), v[i]);
        where = 0;
        return true;
    }
    return false;
}

// Adds just the far end of the segment, next to whichever end of the polyline it touches. A
// segment that bridges both ends is added at the back; the ends then coincide, but the closed flag
// is not set.
bool CZorvGePolyline3d::appendPolyline(CZorvGeLine3d* line, int& where)
{
    if (line == nullptr || m_vertices.empty())
        return false;
    CZorvGePoint3d const S = m_vertices.front();
    CZorvGePoint3d const E = m_vertices.back();
    CZorvGePoint3d const ls = line->start();
    CZorvGePoint3d const le = line->end();
    if (E.isEqualTo(ls, 0.001)) {
        m_vertices.push_back(le);
        where = static_cast<int>(numVerts() - 1);
        return true;
    }
    if (E.isEqualTo(le, 0.001)) {
        m_vertices.push_back(ls);
        where = static_cast<int>(numVerts() - 1);
        return true;
    }
    if (S.isEqualTo(ls, 0.001)) {
        m_vertices.insert(m_vertices.begin(), le);
        where = 0;
        return true;
    }
    if (S.isEqualTo(le, 0.001)) {
        m_vertices.insert(m_vertices.begin(), ls);
        where = 0;
        return true;
    }
    return false;
}

CZorvGePolyline3d& CZorvGePolyline3d::translateBy(CZorvGeVector3d const& v)
{
    for (CZorvGePoint3d& p : m_vertices)
        p += v;
    return *this;
}

CZorvGePolyline3d& CZorvGePolyline3d::scaleBy(double s, CZorvGePoint3d const& base)
{
    for (CZorvGePoint3d& p : m_vertices)
        p.scaleBy(s, base);
    return *this;
}

// Unequal factors can stretch the segments by different amounts, so a vertex may have another
// parameter afterwards.
CZorvGePolyline3d& CZorvGePolyline3d::scaleBy(double sx, double sy, double sz, CZorvGePoint3d const& base)
{
    for (CZorvGePoint3d& p : m_vertices)
        p.scaleBy(sx, sy, sz, base);
    return *this;
}

CZorvGePolyline3d& CZorvGePolyline3d::rotateBy(double angle, CZorvGeVector3d const& axis)
{
    for (CZorvGePoint3d& p : m_vertices)
        p.rotateBy(angle, axis, CZorvGePoint3d::kOrigin);
    return *this;
}

CZorvGePolyline3d& CZorvGePolyline3d::mirror(CZorvGePlane const& plane)
{
    for (CZorvGePoint3d& p : m_vertices)
        p.mirror(plane);
    return *this;
}

void CZorvGePolyline3d::save(CFile* file) const
{
    ZorvGeRecord::write(file, static_cast<std::uint32_t>(m_vertices.size()));
    ZorvGeRecord::write(file, static_cast<std::uint8_t>(m_closed ? 1 : 0));
    for (CZorvGePoint3d const& p : m_vertices)
        p.save(file);
}

void CZorvGePolyline3d::read(CFile* file)
{
    // The count and the flag take 4 + 1 bytes, and nothing is read unless both are there.
    if (!ZorvGeRecordLimit::fits(file, 5))
        return;
    ULONGLONG const begin = file->GetPosition();
    std::uint32_t count = 0;
    std::uint8_t flag = 0;
    ZorvGeRecord::read(file, count);
    ZorvGeRecord::read(file, flag);
    // The count cannot claim more vertices than the rest of the file holds.
    if (!ZorvGeRecordLimit::fits(file, static_cast<ULONGLONG>(count) * kZorvGePoint3dRecordSize))
        return;
    std::vector<CZorvGePoint3d> vertices;
    vertices.reserve(count);
    for (std::uint32_t i = 0; i < count; ++i) {
        CZorvGePoint3d p;
        p.read(file);
        vertices.push_back(p);
    }
    // begin was taken before the count, so the distance covered must be the full record size, 53
    // bytes for two vertices. A read that ended early falls short of it, and the members are still
    // untouched at this point.
    if (file->GetPosition() - begin != zorvGePolyline3dRecordSize(count))
        return;
    m_vertices = std::move(vertices);
    m_closed = flag != 0;
}
