// The polyline offset's entry points: the side and the pipeline (preparation, outline, clipping:
// zorvgepolyline2doffsetprepare.cpp, zorvgepolyline2doffsetoutline.cpp,
// zorvgepolyline2doffsetclip.cpp; the pieces are merged by zorvgeoffsetmerge.cpp).
#include "zorvge/geentity2d/zorvgecircarc2d.h"
#include "zorvge/geentity2d/zorvgeline2d.h"
#include "zorvge/geoffset/zorvgeoffsetclip.h"
#include "zorvge/geoffset/zorvgeoffsetconvex.h"
#include "zorvge/geoffset/zorvgeoffsetcurve.h"
#include "zorvge/geoffset/zorvgeoffsetmerge.h"
#include "zorvge/geoffset/zorvgeoffsetprepare.h"
#include "zorvge/geentity2d/zorvgepolyline2d.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cfloat>
#include <cmath>
#include <numbers>
#include <span>
#include <type_traits>
#include <vector>

bool _isCounterClockwise(CZorvGePoint2d const* points, int count)
{
    if (points == nullptr || count <= 0)
        return false;
    double sum = 0.0;
    for (int i = 0; i < count; ++i) {
        CZorvGePoint2d const& a = points[i];
        CZorvGePoint2d const& b = points[(i + 1) % count];
        sum += a.x * b.y - a.y * b.x;
    }
    return sum / 2.0 > 0.0;
}

namespace {

// The polyline's segments in order, the closing one last for a closed polyline.
std::vector<ZorvGeOffsetCurve> sourceCurves(std::span<CZorvGePoint2d const> v, std::span<double const> b,
                                            bool closed)
{
    std::vector<ZorvGeOffsetCurve> segs;
    std::size_t const n = v.size();
    segs.reserve(n);
    for (std::size_t i = 0; i + 1 < n; ++i)
        segs.push_back(ZorvGeOffsetCurve::segment(v[i], v[i + 1], b[i]));
    if (closed && n >= 2)
        segs.push_back(ZorvGeOffsetCurve::segment(v[n - 1], v[0], b[n - 1]));
    return segs;
}

// The number of segments from which the search below passes over far segments.
constexpr std::size_t kPruneFrom = 256;

// The first of the polyline's segments nearest to the point (the segment count when there are
// none); the closing segment of a closed polyline comes last.
std::size_t nearestSegment(std::span<CZorvGePoint2d const> v, std::span<double const> b, bool closed,
                           CZorvGePoint2d const& p)
{
    std::size_t const n = v.size();
    std::size_t const count = closed && n >= 2 ? n : (n > 0 ? n - 1 : 0);
    std::size_t best = count;
    double bestDist = 0.0;
    for (std::size_t i = 0; i < count; ++i) {
        CZorvGePoint2d const& a = v[i];
        CZorvGePoint2d const& e = v[(i + 1) % n];
        // A segment that lies for certain farther than the nearest so far cannot be the first
        // nearest: a line, or an arc of at most half a turn, lies within its sagitta
        // (|bulge| chord / 2) of the box of its ends, and the distance worked out to it strays
        // from the true one by rounding far below 1e-9 of its numbers (the coordinates and the
        // radius, however flat the arc). (Only for long polylines: a short one has few to pass.)
        double const f = std::fabs(b[i]);
        if (count >= kPruneFrom && best != count && f <= 1.0) {
            double const chord = zorvGeLength(e.x - a.x, e.y - a.y);
            double const grow = f * chord / 2.0;
            double const radius = f > 0.0 ? chord * (1.0 + f * f) / (4.0 * f) : 0.0;
            double const ox = std::max({0.0, std::min(a.x, e.x) - grow - p.x, p.x - std::max(a.x, e.x) - grow});
            double const oy = std::max({0.0, std::min(a.y, e.y) - grow - p.y, p.y - std::max(a.y, e.y) - grow});
            double const room = 1e-9 * (std::max({std::fabs(a.x), std::fabs(a.y), std::fabs(e.x), std::fabs(e.y),
                                                  std::fabs(p.x), std::fabs(p.y)}) + radius + chord);
            if (zorvGeLength(ox, oy) - room > bestDist)
                continue;
        }
        double const d = ZorvGeOffsetCurve::segment(a, e, b[i]).distanceTo(p.x, p.y);
        if (best == count || d < bestDist) {
            best = i;
            bestDist = d;
        }
    }
    return best;
}

// Twice the signed area of the closed polyline: the polygon of its vertices, and for each arc the
// part between its chord and the arc (a counter-clockwise arc adds it).
double twiceArea(std::vector<ZorvGeOffsetCurve> const& segs)
{
    double sum = 0.0;
    for (ZorvGeOffsetCurve const& c : segs) {
        sum += c.x0 * c.y1 - c.x1 * c.y0;
        if (c.isArc) {
            double const sweep = 4.0 * std::atan(std::fabs(c.bulge));
            double const part = c.r * c.r * (sweep - std::sin(sweep));
            sum += c.ccw() ? part : -part;
        }
    }
    return sum;
}

// The side of a side point whose foot on the nearest straight segment (a to b) lies at or beyond
// the segment's end, where the triangle of the point, the foot and the end no longer tells it: for
// a closed polyline, inside or outside (inside lies to the left of a loop that runs round the
// point counter-clockwise; outside lies to the right of a counter-clockwise polyline); otherwise,
// and for a closed polyline whose area is none, which side of the segment's direction the point
// lies on as seen from the nearest point of the segment, its end.
bool leftBeyondEnd(std::vector<ZorvGeOffsetCurve> const& segs, bool closed, CZorvGePoint2d const& side,
                   CZorvGePoint2d const& a, CZorvGePoint2d const& b)
{
    if (closed) {
        int const w = zorvGeOffsetWinding(segs.data(), static_cast<int>(segs.size()), side.x, side.y);
        if (w != 0)
            return w > 0;
        double const area = twiceArea(segs);
        if (area != 0.0)
            return area < 0.0;
    }
    return (b.x - a.x) * (side.y - b.y) - (b.y - a.y) * (side.x - b.x) > 0.0;
}

// True when the two lists hold the same points and bulges, to the last bit.
bool sameLists(std::vector<CZorvGePoint2d> const& a, std::vector<double> const& ab, std::vector<CZorvGePoint2d> const& b,
               std::vector<double> const& bb)
{
    if (a.size() != b.size() || ab.size() != bb.size())
        return false;
    auto bits = [](double v) { return std::bit_cast<std::uint64_t>(v); };
    for (std::size_t k = 0; k < a.size(); ++k)
        if (bits(a[k].x) != bits(b[k].x) || bits(a[k].y) != bits(b[k].y))
            return false;
    for (std::size_t k = 0; k < ab.size(); ++k)
        if (bits(ab[k]) != bits(bb[k]))
            return false;
    return true;
}

bool finitePoint(CZorvGePoint2d const& p)
{
    return std::isfinite(p.x) && std::isfinite(p.y);
}

} // namespace

int CZorvGePolyline2d::getoffsetDirection(CZorvGePoint2d& side, double) const
{
    std::size_t const s = nearestSegment(m_vertices, m_bulges, m_closed, side);
    if (s >= numVerts())
        return -1;
    bool ccw = false;
    switch (segType(static_cast<unsigned int>(s))) {
    case kLineSeg: {
        CZorvGePoint2d const a = m_vertices[s];
        CZorvGePoint2d const b = m_vertices[(s + 1) % m_vertices.size()];
        double const dx = b.x - a.x, dy = b.y - a.y;
        double const dd = dx * dx + dy * dy;
        if (!(dd > 0.0))
            break;
        double const t = ((side.x - a.x) * dx + (side.y - a.y) * dy) / dd;
        if (t < 1.0) {
            // The foot of the perpendicular lies before the end: the side point, the foot and
            // the end turn counter-clockwise when the point lies to the left.
            CZorvGePoint2d const triangle[3] = {side, CZorvGePoint2d(a.x + t * dx, a.y + t * dy), b};
            ccw = _isCounterClockwise(triangle, 3);
        } else {
            // At or past the end the triangle no longer tells the side: for (0,0)-(10,0) it turns
            // clockwise at (12,1), to the left beyond the end, and has no area at (10,1), right
            // above it; both would offset to the right. A rectangle (0,0), (4,0), (4,2), (0,2)
            // offset by 0.5 towards (5,3), diagonally beyond a corner, shrank instead of growing.
            ccw = leftBeyondEnd(sourceCurves(m_vertices, m_bulges, m_closed), m_closed, side, a, b);
        }
        break;
    }
    case kArcSeg: {
        CZorvGeCircArc2d G;
        getArcSegAt(static_cast<unsigned int>(s), G);
        CZorvGeLine2d const toSide(G.center(), side);
        int n = 0;
        CZorvGePoint2d p1, p2;
        G.intersectWith(toSide, n, p1, p2, CZorvGeEntity2d::kBothUnbounded, FLT_EPSILON);
        if (n == 0)
            break; // the side point is the centre: no side
        CZorvGePoint2d P = p1;
        if (n == 2 && side.distanceTo(p2) <= side.distanceTo(p1))
            P = p2;
        G.setAngles(0.0, 2.0 * std::numbers::pi);
        CZorvGePoint2d const Q = G.pointAtParam(G.paramAtPoint(P, FLT_EPSILON) + 0.05);
        CZorvGePoint2d const triangle[3] = {side, P, Q};
        ccw = _isCounterClockwise(triangle, 3);
        if (getBulgeAt(static_cast<unsigned int>(s)) < 0.0)
            ccw = !ccw;
        break;
    }
    default:
        break;
    }
    return ccw ? 1 : -1;
}

namespace {

// The pipeline: the polyline's (given by its vertices, bulges and closed flag as they stand)
// offset pieces appended to the list; false where bad input gives no offset or nothing results.
bool offsetPieces(CZorvGePolyline2d const& pl, std::span<CZorvGePoint2d const> vertices, std::span<double const> bulges,
                  bool closed, CZorvGePoint2d& side, double dist, ZorvGeOffsetPieceList& pieces, bool bothSides)
{
    if (vertices.size() < 2)
        return false;
    // Bad input gives no offset rather than a result made of not-a-numbers.
    if (!std::isfinite(dist) || !(dist > 0.0) || !finitePoint(side))
        return false;
    for (std::size_t i = 0; i < vertices.size(); ++i)
        if (!finitePoint(vertices[i]) || !std::isfinite(bulges[i]))
            return false;

    // Working copies with room for the vertex the outline repeats at the end of a closed
    // polyline, and one more.
    std::size_t const room = vertices.size() + 2;
    auto copyOf = [room](auto const& from) {
        std::vector<std::remove_cvref_t<decltype(from[0])>> to;
        to.reserve(room);
        to.assign(from.begin(), from.end());
        return to;
    };
    std::vector<CZorvGePoint2d> a = copyOf(vertices);
    std::vector<double> ab = copyOf(bulges);
    // The near-duplicate vertices go once, for both sides.
    pl.dropNearDuplicateVertices(a, ab);
    std::vector<CZorvGePoint2d> b = copyOf(a);
    std::vector<double> bb = copyOf(ab);
    int const direction = pl.getoffsetDirection(side, dist);
    // The segments of the lists as they stand before the preparation (b's), as the preparation
    // works them out: the outlines of lists left as they were take them instead of working them
    // out again.
    std::vector<ZorvGeOffsetCurve> curves;
    zorvGeOffsetCheckLocal(pl, a, ab, dist, direction, true, &curves);
    // The other side's preparation makes the same tests on the same lists, and differs only where
    // one side's first arc would be made straight (the direction decides it): where this side's
    // left its lists as they were and the other's first arc stays, it leaves them as they are.
    bool const aAsBefore = sameLists(a, ab, b, bb);
    bool bAsBefore = true;
    if (!aAsBefore || (b.size() + (closed ? 1 : 0) >= 2 && bb[0] != 0.0 &&
                       zorvGeOffsetArcCollapses(b[0], b[1 % b.size()], bb[0], dist, -direction))) {
        pl.checkLocalSelfIntersect(b, bb, dist, -direction, true);
        bAsBefore = false;
    }
    zorvGeOffsetOutline(pl, a, ab, dist, direction, aAsBefore ? curves.data() : nullptr, aAsBefore ? curves.size() : 0);
    zorvGeOffsetOutline(pl, b, bb, dist, -direction, bAsBefore ? curves.data() : nullptr, bAsBefore ? curves.size() : 0);
    // A convex polygon whose outlines are known to come through the clipping whole (as the
    // clipping would hand them on: each side's outline as one piece) skips it.
    if (zorvGeOffsetConvexSurvivesWhole(vertices, bulges, closed, a, ab, b, bb, dist)) {
        for (int s = 0; s < (bothSides ? 2 : 1); ++s) {
            std::vector<CZorvGePoint2d> const& v = s == 0 ? a : b;
            std::vector<double> const& vb = s == 0 ? ab : bb;
            pieces.add(v.data(), vb.data(), v.size());
        }
        return true;
    }
    std::size_t const before = pieces.size();
    // The pieces hold about the outlines' vertices, and two more for each cut.
    std::size_t const expected = a.size() + (bothSides ? b.size() : 0) + 64;
    pieces.vertices.reserve(pieces.vertices.size() + expected);
    pieces.bulges.reserve(pieces.bulges.size() + expected);
    pieces.starts.reserve(pieces.starts.size() + 64);
    zorvGeOffsetClip(pl, vertices, bulges, closed, a, ab, b, bb, dist, pieces);
    if (bothSides)
        zorvGeOffsetClip(pl, vertices, bulges, closed, b, bb, a, ab, dist, pieces);
    return pieces.size() != before;
}

} // namespace

bool CZorvGePolyline2d::getOffset(CZorvGePoint2d& side, double dist, std::vector<void*>& pieces, bool bothSides) const
{
    pieces.clear();
    ZorvGeOffsetPieceList list;
    bool const made = offsetPieces(*this, m_vertices, m_bulges, m_closed, side, dist, list, bothSides);
    list.toPolylines(pieces);
    return made;
}

int CZorvGePolyline2d::offset(CZorvGePoint2d& side, double dist, std::vector<void*>& results, bool bothSides) const
{
    ZorvGeOffsetPieceList pieces;
    if (!offsetPieces(*this, m_vertices, m_bulges, m_closed, side, dist, pieces, bothSides))
        return 0;
    zorvGeOffsetMerge(pieces, results);
    return static_cast<int>(results.size());
}

int CZorvGePolyline2d::getOffsetPolylines(CZorvGePoint2d& side, double dist, std::vector<void*>& results,
                                          bool bothSides) const
{
    return offset(side, dist, results, bothSides);
}

bool CZorvGePolyline2d::offset(CZorvGePoint2d& side, double dist)
{
    bool const wasClosed = m_closed;
    ZorvGeOffsetPieceList pieces;
    if (!offsetPieces(*this, m_vertices, m_bulges, m_closed, side, dist, pieces, false))
        return false;
    std::vector<void*> merged;
    zorvGeOffsetMerge(pieces, merged);
    if (merged.empty())
        return false;
    std::size_t best = 0;
    for (std::size_t i = 1; i < merged.size(); ++i)
        if (static_cast<CZorvGePolyline2d*>(merged[i])->numVerts() > static_cast<CZorvGePolyline2d*>(merged[best])->numVerts())
            best = i;
    auto* chosen = static_cast<CZorvGePolyline2d*>(merged[best]);
    for (std::size_t i = 0; i < merged.size(); ++i)
        if (i != best)
            delete static_cast<CZorvGePolyline2d*>(merged[i]);
    setSize(chosen->numVerts());
    *this = *chosen;
    delete chosen;
    m_closed = wasClosed;
    return true;
}
