// CZorvGePolyline2d: data, editing, segments, closing, joining, transforms, equality and the record.
#include "zorvge/geentity2d/zorvgepolyline2d.h"

#include "zorvge/geentity2d/zorvgecircarc2d.h"
#include "zorvge/geentity2d/zorvgeconstruction.h"
#include "zorvge/geentity2d/zorvgeline2d.h"
#include "zorvge/geentity2d/zorvgepolyline2drules.h"
#include "zorvge/geentity2d/zorvgerecordlimit.h"
#include "zorvge/gemath/zorvge.h"
#include "zorvge/gemath/zorvgematrix2d.h"
#include "zorvge/gemath/zorvgerecord.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <type_traits>

namespace {

using ZorvGe::kTwoPi;
// Bounds the vertex count a record claims: read() multiplies it by this size and compares the
// product with what the file still holds, before any storage is reserved for the vertices.
constexpr unsigned int kVertexRecordSize = 44;
// A closing chord at most this long is taken as none (setClosed leaves its bulge).
constexpr double kNoClosingChord = 1e-9;

// Turns a bulge round for travel in the opposite direction. Zero is handled apart because plain
// negation would give -0.0, which compares equal to 0.0 but has other bits when written to a
// record.
double negated(double b)
{
    return b == 0.0 ? 0.0 : -b;
}

} // namespace

CZorvGePolyline2d::CZorvGePolyline2d()
{
    setKind(ZorvGe::kPolyline2d);
}

CZorvGePolyline2d::CZorvGePolyline2d(CZorvGePolyline2d const& src) : CZorvGeEntity2d(src)
{
    setKind(ZorvGe::kPolyline2d);
    *this = src;
}

CZorvGePolyline2d::CZorvGePolyline2d(std::vector<CZorvGePoint2d> const& points)
{
    setKind(ZorvGe::kPolyline2d);
    set(points);
}

CZorvGePolyline2d::~CZorvGePolyline2d() = default;

// Copies the closed flag and the four parallel arrays. The test for self-assignment is needed
// because setSize() empties this object's arrays before the source's are read.
CZorvGePolyline2d& CZorvGePolyline2d::operator=(CZorvGePolyline2d const& src)
{
    if (this == &src)
        return *this;
    changed();
    m_closed = src.m_closed;
    setSize(src.numVerts());
    m_vertices = src.m_vertices;
    m_bulges = src.m_bulges;
    m_endWidths = src.m_endWidths;
    m_startWidths = src.m_startWidths;
    return *this;
}

CZorvGePolyline2d& CZorvGePolyline2d::operator=(CZorvGeCircArc2d& arc)
{
    arc.asPolyline(*this, 0);
    return *this;
}

// Empties the four arrays and reserves room for n entries; it does not create n vertices. Callers
// must fill all four arrays to the same length afterwards, since the other methods use one index
// for all of them.
void CZorvGePolyline2d::setSize(unsigned int n)
{
    changed();
    m_vertices.clear();
    m_bulges.clear();
    m_endWidths.clear();
    m_startWidths.clear();
    m_vertices.reserve(n);
    m_bulges.reserve(n);
    m_endWidths.reserve(n);
    m_startWidths.reserve(n);
}

// Gives each vertex a bulge of 0.0 (a straight segment) and widths of -1.0, which hasWidth() does
// not count as a width. The closed flag stays as it was.
void CZorvGePolyline2d::set(std::vector<CZorvGePoint2d> const& points)
{
    setSize(static_cast<unsigned int>(points.size()));
    m_vertices.assign(points.begin(), points.end());
    m_bulges.assign(points.size(), 0.0);
    m_endWidths.assign(points.size(), -1.0);
    m_startWidths.assign(points.size(), -1.0);
}

void CZorvGePolyline2d::set(std::vector<CZorvGePoint2d> const& points, std::vector<double> const& bulges)
{
    set(points);
    // The shorter length decides: surplus bulges are ignored, and vertices without a given bulge
    // keep the 0.0 from set(points). With 4 points and 2 bulges, the last two stay 0.0.
    std::copy_n(bulges.begin(), std::min(bulges.size(), points.size()), m_bulges.begin());
}

// On an index out of range the caller's point is left untouched.
bool CZorvGePolyline2d::getPointAt(unsigned int i, CZorvGePoint2d& p) const
{
    if (i >= numVerts())
        return false;
    p = m_vertices[i];
    return true;
}

bool CZorvGePolyline2d::setPointAt(unsigned int i, CZorvGePoint2d const& p)
{
    if (i >= numVerts())
        return false;
    changed();
    m_vertices[i] = p;
    return true;
}

// Pushes one entry to each array, which keeps them the same length. The bulge belongs to the
// segment that starts at the new vertex, so it shapes nothing until another vertex follows or the
// polyline is closed.
bool CZorvGePolyline2d::appendVertex(CZorvGePoint2d const& point, double bulge, double startWidth, double endWidth)
{
    changed();
    m_vertices.push_back(point);
    m_bulges.push_back(bulge);
    m_endWidths.push_back(endWidth);
    m_startWidths.push_back(startWidth);
    return true;
}

// Does not check the index: i may be at most the number of vertices, where it appends. The vertex
// before keeps its bulge, which now shapes the segment leading to the new vertex.
void CZorvGePolyline2d::insertVertex(unsigned int i, CZorvGePoint2d const& point, double bulge, double startWidth,
                                     double endWidth)
{
    changed();
    m_vertices.insert(m_vertices.begin() + i, point);
    m_bulges.insert(m_bulges.begin() + i, bulge);
    m_endWidths.insert(m_endWidths.begin() + i, endWidth);
    m_startWidths.insert(m_startWidths.begin() + i, startWidth);
}

// The checked form of insertVertex(). Note the order of the widths: here the end width comes
// before the start width, the other way round from insertVertex() and appendVertex().
bool CZorvGePolyline2d::addVertexAt(unsigned int i, CZorvGePoint2d const& point, double bulge, double endWidth,
                                    double startWidth)
{
    if (i > numVerts())
        return false;
    insertVertex(i, point, bulge, startWidth, endWidth);
    return true;
}

// Removes the vertices first to last, both included. A last of 0 stands for "only first": (3, 0)
// removes vertex 3, while (2, 4) removes three vertices.
bool CZorvGePolyline2d::removeVertexAt(int first, int last)
{
    if (last == 0)
        last = first;
    else if (last < first)
        return false;
    unsigned int const n = numVerts();
    // The casts turn a negative index into a very large one, so this one comparison rejects
    // negative indices as well as those past the end.
    if (static_cast<unsigned int>(first) >= n || static_cast<unsigned int>(last) >= n)
        return false;
    changed();
    auto erase = [&](auto& array) { array.erase(array.begin() + first, array.begin() + last + 1); };
    erase(m_vertices);
    erase(m_bulges);
    erase(m_endWidths);
    erase(m_startWidths);
    return true;
}

// This form has no return value to report a bad index with, so it relies on the checked at(); the
// overload below returns false instead.
double CZorvGePolyline2d::getBulgeAt(unsigned int i) const
{
    return m_bulges.at(i);
}

bool CZorvGePolyline2d::getBulgeAt(unsigned int i, double& bulge) const
{
    if (i >= numVerts())
        return false;
    bulge = m_bulges[i];
    return true;
}

bool CZorvGePolyline2d::setBulgeAt(unsigned int i, double bulge)
{
    if (i >= numVerts())
        return false;
    changed();
    m_bulges[i] = bulge;
    return true;
}

bool CZorvGePolyline2d::getWidthsAt(unsigned int i, double& startWidth, double& endWidth) const
{
    if (i >= numVerts())
        return false;
    startWidth = m_startWidths[i];
    endWidth = m_endWidths[i];
    return true;
}

bool CZorvGePolyline2d::setWidthsAt(unsigned int i, double startWidth, double endWidth)
{
    if (i >= numVerts())
        return false;
    changed();
    m_startWidths[i] = startWidth;
    m_endWidths[i] = endWidth;
    return true;
}

// Bulges of 0.001 or less in either direction count as straight here, so a polyline whose largest
// bulge is 0.0005 has none.
bool CZorvGePolyline2d::hasBulges() const
{
    return std::any_of(m_bulges.begin(), m_bulges.end(), [](double b) { return std::fabs(b) > 0.001; });
}

bool CZorvGePolyline2d::hasWidth() const
{
    // One width above 0.001 at either end of a segment is enough. The -1.0 given to vertices
    // without a width never passes the test.
    for (std::size_t i = 0; i < m_bulges.size(); ++i) {
        if (m_endWidths[i] > 0.001 || m_startWidths[i] > 0.001)
            return true;
    }
    return false;
}

// Bulge i belongs to the segment from vertex i to i + 1, so the bulges cannot simply be reversed
// along with the vertices: they shift by one place and change sign. Bulges b0, b1, b2, b3 become
// -b2, -b1, -b0, -b3; the closing segment's bulge stays last.
void CZorvGePolyline2d::reverse()
{
    std::size_t const n = m_vertices.size();
    // Without this return, n - 1 below would wrap round for an empty polyline.
    if (n == 0)
        return;
    changed();
    std::reverse(m_vertices.begin(), m_vertices.end());
    ValueArray bulges(n);
    for (std::size_t i = 0; i + 1 < n; ++i)
        bulges[i] = negated(m_bulges[n - 2 - i]);
    bulges[n - 1] = negated(m_bulges[n - 1]);
    m_bulges = std::move(bulges);
}

// Makes vertex k the first one. The last vertex is reached by reversing, for open and closed
// polylines alike; other vertices need a closed polyline, so an open one of several vertices
// refuses even k = 0.
bool CZorvGePolyline2d::changeStart(int k)
{
    int const n = static_cast<int>(numVerts());
    if (k < 0 || k >= n)
        return false;
    if (k == n - 1) {
        reverse();
        return true;
    }
    if (!closed())
        return false;
    changed();
    // With the flag set no vertex is repeated, so rotating is enough: for k = 1, A B C D becomes B
    // C D A, and each bulge moves with the vertex its segment starts from.
    if (m_closed) {
        std::rotate(m_vertices.begin(), m_vertices.begin() + k, m_vertices.end());
        std::rotate(m_bulges.begin(), m_bulges.begin() + k, m_bulges.end());
        return true;
    }
    // The last vertex repeats the first: start at k and end on k again.
    auto restart = [&](auto const& old) {
        // The old last entry is dropped for old[0], which it repeats, and entry k is written
        // twice, so the length stays n. For A B C D A and k = 2 the loops give C D, then A, then B
        // C. The bulges follow the same pattern, which leaves a copy of bulge k on the last
        // vertex.
        std::remove_cvref_t<decltype(old)> result;
        result.reserve(old.size());
        for (int i = k; i <= n - 2; ++i)
            result.push_back(old[i]);
        result.push_back(old[0]);
        for (int i = 1; i <= k; ++i)
            result.push_back(old[i]);
        return result;
    };
    m_vertices = restart(m_vertices);
    m_bulges = restart(m_bulges);
    return true;
}

// Closed means either the flag is set or the ends lie within 0.002 of each other. A single vertex
// is both first and last and so counts as closed. Code that needs to know whether a closing
// segment exists tests m_closed instead.
bool CZorvGePolyline2d::closed() const
{
    if (m_closed)
        return true;
    CZorvGePoint2d first, last;
    if (!m_vertices.empty()) {
        first = m_vertices.front();
        last = m_vertices.back();
    }
    return first.distanceTo(last) < 0.002;
}

// Sets the flag, then shapes the closing segment as an arc that leaves the last vertex in the
// direction in which the last open segment arrives there. Fewer than two vertices are left alone,
// which also keeps the index n - 2 valid.
void CZorvGePolyline2d::setClosed(bool closedFlag)
{
    unsigned int const n = numVerts();
    if (n < 2)
        return;
    changed();
    m_closed = closedFlag;

    // The closing arc is recomputed only when the last open segment is an arc.
    if (m_bulges.empty() || std::fabs(m_bulges[n - 2]) <= 1e-5)
        return;
    CZorvGeCircArc2d last;
    if (!getArcSegAt(n - 2, last))
        return;

    CZorvGePoint2d const C0 = last.center();
    CZorvGePoint2d const P = m_vertices[n - 1];
    CZorvGePoint2d const Q = m_vertices[0];
    // A closing segment of no length has no arc to shape: its bulge stays. (Where the last vertex
    // lies on the first, the chord's bisector is no line and the bulge came out as no number: the
    // open polyline (20.272,18.184) bulge -0.363, (21.152,15.997) bulge 0.192, (23.201,17.427)
    // bulge 1.399, (20.272,18.184), closed and opened again, was saved with a bulge that no
    // drawing file may hold, and the drawing could not be read back.)
    if (P.distanceTo(Q) <= kNoClosingChord)
        return;
    // T lies ahead of P on the tangent. If the arc ends at P it is travelled counter-clockwise,
    // else clockwise. With the centre at (0, 0) and P at (1, 0), theta is pi: the first case gives
    // pi / 2 (upwards), the second 3 pi / 2 (downwards). The radius only sets how far away T lies;
    // its direction alone is used.
    double const r = P.distanceTo(C0);
    double const theta = P.angleTo(C0);
    // The direction of travel at P.
    double const turn = last.endPoint().distanceTo(P) <= 0.001 ? theta - std::numbers::pi / 2.0
                                                                 : theta + std::numbers::pi / 2.0;
    CZorvGePoint2d const T(P.x + r * std::cos(turn), P.y + r * std::sin(turn));

    // The closing arc's centre lies on the radius line through P and on the bisector of PQ.
    CZorvGeLine2d radial(C0, P);
    // A centre on the bisector is equally far from P and Q, and one on the radius line makes the
    // new arc tangent to the last one at P; the crossing of the two lines meets both conditions.
    CZorvGeLine2d const bisector = ZorvGeConstruction::perpendicularBisector(P, Q);
    CZorvGePoint2d M;
    CZorvGeCircArc2d closing;
    if (radial.intersectWith(bisector, M, kBothUnbounded, FLT_EPSILON)) {
        double const a1 = P.angleTo(T);
        double const a2 = P.angleTo(Q);
        // The angle from the direction of travel to the chord, brought to 0 or more. Below pi the
        // chord lies to the left and the arc runs counter-clockwise from P to Q; otherwise the
        // angles are set from Q to P. For an arc about (0, 0) from Q (0, -1) to P (1, 0), T is (1,
        // 1) and d is 3 pi / 4, so the closing arc takes the remaining three quarters of the
        // circle.
        double d = a2 - a1;
        if (d < 0.0)
            d += kTwoPi;
        closing.setCenter(M);
        closing.setRadius(M.distanceTo(P));
        if (d < std::numbers::pi)
            closing.setAngles(M.angleTo(P), M.angleTo(Q));
        else
            closing.setAngles(M.angleTo(Q), M.angleTo(P));
    } else {
        // The lines do not meet when the chord runs along the tangent at P. No finite circle fits
        // then, so a nearly flat arc with a bulge of 0.001 takes its place.
        closing.set(P, Q, 0.001, true);
    }
    // An arc that starts at P is travelled in its own direction; one set up from Q to P is
    // travelled backwards, so its bulge changes sign.
    double const bulge = closing.startPoint().distanceTo(P) <= 0.01 ? closing.bulge() : -closing.bulge();
    // A result that is no finite number is dropped and the earlier bulge stays.
    if (std::isfinite(bulge))
        m_bulges[n - 1] = bulge;
}

// Classifies the segment that starts at vertex i; the one from the last vertex leads back to
// vertex 0. The two flags tell the rule whether this is the closing segment of a closed polyline
// or the last vertex of an open one. The empty case must return first, as n - 1 would wrap round.
CZorvGePolyline2d::SegType CZorvGePolyline2d::segType(unsigned int i) const
{
    unsigned int const n = numVerts();
    if (n == 0)
        return kEmptySeg;
    double const bulge = m_bulges.at(i);
    bool const lastVertex = i == n - 1;
    return zorvGeSegTypeOf(m_vertices[i], m_vertices[lastVertex ? 0 : i + 1], bulge, m_closed && lastVertex,
                           !m_closed && lastVertex);
}

bool CZorvGePolyline2d::getLineSegAt(unsigned int i, CZorvGeLine2d& line) const
{
    unsigned int const n = numVerts();
    if (i >= n || segType(i) != kLineSeg)
        return false;
    line.set(m_vertices[i], m_vertices[i + 1 < n ? i + 1 : 0]);
    return true;
}

// Succeeds only where segType() calls the segment an arc, so a true return from here and from
// getLineSegAt() exclude each other. The end vertex wraps to 0 for the closing segment.
bool CZorvGePolyline2d::getArcSegAt(unsigned int i, CZorvGeCircArc2d& arc) const
{
    unsigned int const n = numVerts();
    if (i >= n || segType(i) != kArcSeg)
        return false;
    arc.set(m_vertices[i], m_vertices[i + 1 < n ? i + 1 : 0], m_bulges[i], true);
    return true;
}

// Tells whether p lies on segment i and where. local is written only on success; segments that are
// neither line nor arc give false.
bool CZorvGePolyline2d::onSegAt(unsigned int i, CZorvGePoint2d const& p, double& local, double const& tol) const
{
    if (i >= numVerts())
        return false;
    switch (segType(i)) {
    case kLineSeg: {
        CZorvGeLine2d line;
        getLineSegAt(i, line);
        if (!line.isOn(p, tol))
            return false;
        // The share of the length covered from the segment's start: a point 2.5 along a line of
        // length 10 gives 0.25.
        local = m_vertices[i].distanceTo(p) / line.length();
        return true;
    }
    case kArcSeg: {
        CZorvGeCircArc2d arc;
        getArcSegAt(i, arc);
        if (!arc.isOn(p, tol))
            return false;
        local = arc.paramAtPoint(p, tol);
        return true;
    }
    default:
        return false;
    }
}

// Joins the other polyline at the first pair of ends found within 0.001 of each other, tried in
// the order end to start, end to end, start to start, start to end. This polyline keeps its
// direction and its own vertex at the joint; the other's matching vertex is dropped, and the other
// is turned round where like ends meet.
bool CZorvGePolyline2d::appendPolyline(CZorvGePolyline2d* other, int& where)
{
    if (other == nullptr || m_closed || other->m_closed)
        return false;
    unsigned int const n = numVerts();
    unsigned int const m = other->numVerts();
    if (n == 0 || m == 0)
        return false;
    CZorvGePoint2d const S = m_vertices.front();
    CZorvGePoint2d const E = m_vertices.back();
    // Copies, so that a polyline joined to itself reads what it held before.
    PointArray const v = other->m_vertices;
    ValueArray const b = other->m_bulges;
    ValueArray const sw = other->m_startWidths;
    ValueArray const ew = other->m_endWidths;
    CZorvGePoint2d const s = v.front();
    CZorvGePoint2d const e = v.back();

    if (E.isEqualTo(s, 0.001)) {
        changed();
        // The last vertex of an open polyline starts no segment, so its bulge is free to take over
        // the first segment of the other.
        m_bulges[n - 1] = b[0];
        for (unsigned int i = 1; i < m; ++i)
            appendVertex(v[i], b[i], sw[i], ew[i]);
        where = static_cast<int>(m - 1);
        return true;
    }
    if (E.isEqualTo(e, 0.001)) {
        changed();
        // The other is walked backwards, so its last segment comes first. b[m - 2] exists: with a
        // single vertex, s and e are the same point and the test above would already have matched.
        m_bulges[n - 1] = negated(b[m - 2]);
        double bulge = 0.0;
        for (int i = static_cast<int>(m) - 2; i >= 0; --i) {
            // Going backwards, the segment from v[i] leads to v[i - 1], whose bulge is stored at i
            // - 1. With three vertices the joint takes -b[1] and v[1] takes -b[0]. Start and end
            // widths change places for the same reason.
            if (i >= 1)
                bulge = negated(b[i - 1]);
            appendVertex(v[i], bulge, ew[i], sw[i]);
        }
        where = static_cast<int>(m - 1);
        return true;
    }
    // Each vertex goes in at the front, so increasing i leaves them in the order v[m - 1] to v[1],
    // followed by S. Each now starts the segment towards its former predecessor, hence the negated
    // b[i - 1] and the swapped widths.
    if (S.isEqualTo(s, 0.001)) {
        for (unsigned int i = 1; i < m; ++i)
            insertVertex(0, v[i], negated(b[i - 1]), ew[i], sw[i]);
        where = 0;
        return true;
    }
    // Inserting at the front from m - 2 down to 0 leaves v[0] to v[m - 2] before S in their old
    // order, so bulges and widths are taken over unchanged.
    if (S.isEqualTo(e, 0.001)) {
        for (int i = static_cast<int>(m) - 2; i >= 0; --i)
            insertVertex(0, v[i], b[i], sw[i], ew[i]);
        where = 0;
        return true;
    }
    return false;
}

// Whichever end of the line touches this polyline within 0.001, the line's other end becomes the
// new vertex, and where receives its index. The end of the polyline is tried before its start.
bool CZorvGePolyline2d::appendPolyline(CZorvGeLine2d* line, int& where)
{
    if (line == nullptr || m_vertices.empty())
        return false;
    CZorvGePoint2d const S = m_vertices.front();
    CZorvGePoint2d const E = m_vertices.back();
    CZorvGePoint2d const ls = line->startPoint();
    CZorvGePoint2d const le = line->endPoint();
    if (E.isEqualTo(ls, 0.001)) {
        appendVertex(le, 0.0, -1.0, -1.0);
        where = static_cast<int>(numVerts() - 1);
        return true;
    }
    if (E.isEqualTo(le, 0.001)) {
        appendVertex(ls, 0.0, -1.0, -1.0);
        where = static_cast<int>(numVerts() - 1);
        return true;
    }
    if (S.isEqualTo(ls, 0.001)) {
        insertVertex(0, le, 0.0, -1.0, -1.0);
        where = 0;
        return true;
    }
    if (S.isEqualTo(le, 0.001)) {
        insertVertex(0, ls, 0.0, -1.0, -1.0);
        where = 0;
        return true;
    }
    return false;
}

// Works like the line form, but the arc's bulge must go to the vertex its segment starts from: the
// old last vertex when appending, the new vertex when inserting at the front.
bool CZorvGePolyline2d::appendPolyline(CZorvGeCircArc2d* arc, int& where)
{
    if (arc == nullptr || m_vertices.empty())
        return false;
    unsigned int const n = numVerts();
    CZorvGePoint2d const S = m_vertices.front();
    CZorvGePoint2d const E = m_vertices.back();
    CZorvGePoint2d const as = arc->startPoint();
    CZorvGePoint2d const ae = arc->endPoint();
    double const b = arc->bulge();
    if (E.isEqualTo(as, 0.001)) {
        changed();
        m_bulges[n - 1] = b;
        appendVertex(ae, 0.0, -1.0, -1.0);
        where = static_cast<int>(numVerts() - 1);
        return true;
    }
    if (E.isEqualTo(ae, 0.001)) {
        changed();
        // The arc is entered at its end point and travelled to its start, against its own
        // direction, so the sign of the bulge changes.
        m_bulges[n - 1] = negated(b);
        appendVertex(as, 0.0, -1.0, -1.0);
        where = static_cast<int>(numVerts() - 1);
        return true;
    }
    if (S.isEqualTo(as, 0.001)) {
        // The new first vertex is the arc's end, and the segment runs from there to the arc's
        // start at S, again backwards. In the next case it runs forwards and keeps its sign.
        insertVertex(0, ae, negated(b), -1.0, -1.0);
        where = 0;
        return true;
    }
    if (S.isEqualTo(ae, 0.001)) {
        insertVertex(0, as, b, -1.0, -1.0);
        where = 0;
        return true;
    }
    return false;
}

CZorvGeEntity2d& CZorvGePolyline2d::translateBy(CZorvGeVector2d const& v)
{
    changed();
    for (CZorvGePoint2d& p : m_vertices)
        p += v;
    return *this;
}

// Moves the vertices only. A bulge depends on an arc's shape and not on its size or position, so
// it holds under moving, turning and even scaling; a reflection also needs the sign change that
// mirror() makes.
CZorvGeEntity2d& CZorvGePolyline2d::transformBy(CZorvGeMatrix2d const& m)
{
    changed();
    for (CZorvGePoint2d& p : m_vertices)
        p.transformBy(m);
    return *this;
}

// A reflection turns counter-clockwise arcs into clockwise ones, so the bulges change sign here
// before transformBy() moves the vertices.
CZorvGeEntity2d& CZorvGePolyline2d::mirror(CZorvGeLine2d const& axis)
{
    changed();
    for (double& b : m_bulges)
        b = negated(b);
    return transformBy(CZorvGeMatrix2d::mirroring(axis));
}

CZorvGeEntity2d& CZorvGePolyline2d::scaleBy(double sx, double sy, CZorvGePoint2d const& base)
{
    return stdScale(sx, sy, base);
}

CZorvGeEntity2d& CZorvGePolyline2d::scaleBy(double factor, CZorvGePoint2d const& base)
{
    return stdScale(factor, base);
}

CZorvGeEntity2d& CZorvGePolyline2d::rotateBy(double angle, CZorvGePoint2d const& centre)
{
    return stdRotate(angle, centre);
}

// Bulges and widths are compared exactly, without a tolerance. It is the closed flag that counts,
// not closed(): a polyline closed by repeating its first vertex differs from one closed by the
// flag.
bool CZorvGePolyline2d::operator==(CZorvGePolyline2d const& other) const
{
    if (m_closed != other.m_closed || numVerts() != other.numVerts())
        return false;
    for (std::size_t i = 0; i < m_vertices.size(); ++i) {
        if (m_vertices[i] != other.m_vertices[i])
            return false;
        if (m_bulges[i] != other.m_bulges[i] || m_startWidths[i] != other.m_startWidths[i] ||
            m_endWidths[i] != other.m_endWidths[i])
            return false;
    }
    return true;
}

bool CZorvGePolyline2d::operator!=(CZorvGePolyline2d const& other) const
{
    return !(*this == other);
}

// Takes the sign of the area of the polygon through the vertices; arcs count as their chords, and
// an open polyline is closed by a straight line. The square (0,0), (1,0), (1,1), (0,1) sums to 2,
// an area of 1, and gives true. An area of zero gives false.
bool CZorvGePolyline2d::isCCW() const
{
    std::size_t const n = m_vertices.size();
    double area = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
        CZorvGePoint2d const& a = m_vertices[i];
        CZorvGePoint2d const& b = m_vertices[(i + 1) % n];
        area += a.x * b.y - b.x * a.y;
    }
    return area / 2.0 > 0.0;
}

// The order is count, closed flag, then for each vertex the point, bulge, start width and end
// width. read() takes the fields in the same order, so both must change together.
void CZorvGePolyline2d::save(CFile* file) const
{
    ZorvGeRecord::write(file, static_cast<std::uint32_t>(m_vertices.size()));
    ZorvGeRecord::write(file, static_cast<std::uint8_t>(m_closed ? 1 : 0));
    for (std::size_t i = 0; i < m_vertices.size(); ++i) {
        m_vertices[i].save(file);
        ZorvGeRecord::write(file, m_bulges[i]);
        ZorvGeRecord::write(file, m_startWidths[i]);
        ZorvGeRecord::write(file, m_endWidths[i]);
    }
}

// Reads into a local polyline and takes it over only when the whole record has been read, so each
// early return leaves this object as it was.
void CZorvGePolyline2d::read(CFile* file)
{
    // The header is 5 bytes: a 4-byte count and a 1-byte flag.
    if (!ZorvGeRecordLimit::fits(file, 5))
        return;
    ULONGLONG const begin = file->GetPosition();
    std::uint32_t count = 0;
    std::uint8_t flag = 0;
    ZorvGeRecord::read(file, count);
    ZorvGeRecord::read(file, flag);
    // The count cannot claim more vertices than the rest of the file holds.
    if (!ZorvGeRecordLimit::fits(file, static_cast<ULONGLONG>(count) * kVertexRecordSize))
        return;

    CZorvGePolyline2d result;
    result.m_closed = flag != 0;
    result.setSize(count);
    for (std::uint32_t i = 0; i < count; ++i) {
        CZorvGePoint2d p;
        double bulge = 0.0;
        double startWidth = -1.0;
        double endWidth = -1.0;
        p.read(file);
        ZorvGeRecord::read(file, bulge);
        ZorvGeRecord::read(file, startWidth);
        ZorvGeRecord::read(file, endWidth);
        result.appendVertex(p, bulge, startWidth, endWidth);
    }
    // The bytes consumed must match the size of a record with this many vertices; otherwise the
    // result is discarded.
    if (file->GetPosition() - begin != zorvGePolyline2dRecordSize(count))
        return;
    changed();
    m_closed = result.m_closed;
    m_vertices = std::move(result.m_vertices);
    m_bulges = std::move(result.m_bulges);
    m_endWidths = std::move(result.m_endWidths);
    m_startWidths = std::move(result.m_startWidths);
}
