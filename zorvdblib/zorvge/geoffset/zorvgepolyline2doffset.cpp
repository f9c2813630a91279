// The polyline offset's entry points: the side and the pipeline (preparation, outline, clipping:
// zorvgepolyline2doffsetprepare.cpp, zorvgepolyline2doffsetoutline.cpp,
// zorvgepolyline2doffsetclip.cpp; the pieces are merged by zorvgeoffsetmerge.cpp).
#include "zorvge/geentity2d/zorvgecircarc2d.h"
#include "zorvge/geentity2d/zorvgeline2d.h"
#include "zorvge/geoffset/zorvgeboxindex.h"
#include "zorvge/geoffset/zorvgeoffsetclip.h"
#include "zorvge/geoffset/zorvgeoffsetconvex.h"
#include "zorvge/geoffset/zorvgeoffsetcurve.h"
#include "zorvge/geoffset/zorvgeoffsetmerge.h"
#include "zorvge/geoffset/zorvgeoffsetplain.h"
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

thread_local bool zorvGeOffsetPlainFlag [[gnu::tls_model("initial-exec")]] = false;

ZorvGeOffsetPlainPath::ZorvGeOffsetPlainPath() : m_was(zorvGeOffsetPlainFlag)
{
    zorvGeOffsetPlainFlag = true;
}

ZorvGeOffsetPlainPath::~ZorvGeOffsetPlainPath()
{
    zorvGeOffsetPlainFlag = m_was;
}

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

// The largest bulge the polyline takes for a straight segment (zorvGeSegTypeBy), and a bulge as
// the polyline takes it.
constexpr double kStraightBulge = 0.001;
double segmentBulge(double bulge)
{
    return std::fabs(bulge) <= kStraightBulge ? 0.0 : bulge;
}

// The polyline's segments in order, the closing one last for a closed polyline.
std::vector<ZorvGeOffsetCurve> sourceCurves(std::span<CZorvGePoint2d const> v, std::span<double const> b,
                                            bool closed)
{
    std::vector<ZorvGeOffsetCurve> segs;
    std::size_t const n = v.size();
    segs.reserve(n);
    for (std::size_t i = 0; i + 1 < n; ++i)
        segs.push_back(ZorvGeOffsetCurve::segment(v[i], v[i + 1], segmentBulge(b[i])));
    if (closed && n >= 2)
        segs.push_back(ZorvGeOffsetCurve::segment(v[n - 1], v[0], segmentBulge(b[n - 1])));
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
    double const sideSize = std::max(std::fabs(p.x), std::fabs(p.y));
    for (std::size_t i = 0; i < count; ++i) {
        CZorvGePoint2d const& a = v[i];
        CZorvGePoint2d const& e = v[(i + 1) % n];
        // A segment that lies for certain farther than the nearest so far cannot be the first
        // nearest: a line, or an arc of at most half a turn, lies within its sagitta
        // (|bulge| chord / 2) of the box of its ends, and the distance worked out to it strays
        // from the true one by rounding far below 1e-9 of its numbers (the coordinates and the
        // radius, however flat the arc). (Only for long polylines: a short one has few to pass.)
        double const f = std::fabs(segmentBulge(b[i]));
        if (count >= kPruneFrom && best != count && f <= 1.0 && !zorvGeOffsetPlain()) {
            double const chord = zorvGeLength(e.x - a.x, e.y - a.y);
            double const radius = f > 0.0 ? chord * (1.0 + f * f) / (4.0 * f) : 0.0;
            // First, with fewer steps: every point of such a segment lies within its chord of
            // its start (an arc of at most half a turn reaches no farther from its start than
            // its end), so the segment lies at least the start's distance less the chord from
            // the point. The room is that of the test below, or more: each coordinate of the
            // segment's ends is at most the point's largest plus the start's distance plus the
            // chord.
            double const fromStart = zorvGeLength(a.x - p.x, a.y - p.y);
            if (fromStart - chord - 1e-9 * (sideSize + fromStart + 2.0 * chord + radius) > bestDist)
                continue;
            double const grow = f * chord / 2.0;
            double const ox = std::max({0.0, std::min(a.x, e.x) - grow - p.x, p.x - std::max(a.x, e.x) - grow});
            double const oy = std::max({0.0, std::min(a.y, e.y) - grow - p.y, p.y - std::max(a.y, e.y) - grow});
            double const room = 1e-9 * (std::max({std::fabs(a.x), std::fabs(a.y), std::fabs(e.x), std::fabs(e.y),
                                                  std::fabs(p.x), std::fabs(p.y)}) + radius + chord);
            if (zorvGeLength(ox, oy) - room > bestDist)
                continue;
        }
        double const d = ZorvGeOffsetCurve::segment(a, e, segmentBulge(b[i])).distanceTo(p.x, p.y);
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

// Where an arc of the polyline is too small to be offset towards its centre on the side of
// direction (it collapses), the outline joins across it, or, for the first segment, takes its
// chord, and the joins of what is left may run round to the other side of the polyline: the half
// disc from (-3381.411706057208,-8465.5792448441043) with the bulge -1 to
// (-3987.7338117960403,-9128.0537964224295), closed by a straight segment, offset inward by
// 4360.2, far more than it is wide, gave an open polyline outside it, 4360.2 from it, across the
// outward offset. There, a piece most of whose segments' middles lie on the other side of the
// polyline is dropped: the other side of the segment its nearest point of the polyline lies
// inside; where that is a vertex, of a closed polyline, outside it for the side of its inside,
// inside for the other (the pieces from index from on, those of the side).
void dropWrongSided(std::span<CZorvGePoint2d const> v, std::span<double const> b, bool closed, double dist,
                    int direction, std::size_t from, ZorvGeOffsetPieceList& pieces)
{
    std::size_t const n = v.size();
    std::size_t const count = closed ? n : n - 1;
    // (An arc turned away from the side, or whose radius from its bulge is above twice the
    // distance, with the kernel's radius from its three points within rounding far below that, is
    // not made as a kernel arc to be asked: not where the bulge is so large that the kernel's arc
    // may have no radius at all, which counts as collapsing.
    // The kernel's centre is where the bisectors of the chords from the ends to the arc's middle
    // meet; they make the angle 2 atan(f) for the bulge f, of sine s = 2f / (1 + f^2), and the
    // rounding of their points (a few units in the last place of the coordinates, far * 2.2e-16)
    // moves the centre by no more than about ten times that over s, which is below a quarter of
    // the radius chord (1 + f^2) / 4f wherever far < chord / (40 * 2.2e-16), about 1.1e14
    // chords; 1e12 leaves room. Their sine squared (at least 4e-12 for f up to 1e6) stays far
    // above the 2.2e-16 below which the kernel finds no centre, and their points lie at least
    // chord / (2 sqrt(1 + f^2)) from each other's line, far beyond the 1e-6 within which it takes
    // them for one line, for a chord above 1e-4 (1 + f). Each bisector is a point and that point
    // moved by a unit vector, which the rounding of coordinates beyond 1e8 turns by more than
    // 1.5e-8 (beyond 4.5e15 it leaves no line at all, and the kernel's arc no radius: the arc
    // from (1.1e-309, 0) to (-3.0e82, 4.1e-311) of bulge 0.3); below 1e8, a hundredth of the
    // sine at the least.)
    auto collapsesAt = [&](std::size_t i) {
        double const bulge = segmentBulge(b[i]);
        if (!((bulge > 0.0 && direction > 0) || (bulge < 0.0 && direction < 0)))
            return false;
        CZorvGePoint2d const& a = v[i];
        CZorvGePoint2d const& e = v[(i + 1) % n];
        double const f = std::fabs(bulge), chord = zorvGeLength(e.x - a.x, e.y - a.y);
        double const far = std::max({std::fabs(a.x), std::fabs(a.y), std::fabs(e.x), std::fabs(e.y)});
        double const radius = chord * (1.0 + f * f) / (4.0 * f);
        if (!zorvGeOffsetPlain() && f > 0.001 && f <= 1e6 && radius > 2.0 * dist && radius < 1e300 &&
            chord > 1e-4 * (1.0 + f) && far < 1e12 * chord && far < 1e8)
            return false;
        return zorvGeOffsetArcCollapses(a, e, bulge, dist, direction);
    };
    bool collapses = false;
    for (std::size_t i = 0; i < count && !collapses; ++i)
        collapses = collapsesAt(i);
    if (!collapses || pieces.size() <= from)
        return;
    std::vector<ZorvGeOffsetCurve> const segs = sourceCurves(v, b, closed);
    // The first nearest segment to a point, from the segments whose boxes lie within reach of it
    // (the room a bound on the rounding of every segment's box and distance): one whose box lies
    // farther lies farther, so where the nearest of those lies well within the reach it is the
    // first nearest of all; else, and on the plain path, all are asked.
    double const reach = 2.0 * dist;
    double scale = reach;
    bool finite = std::isfinite(reach);
    std::vector<ZorvGeBox> boxes;
    boxes.reserve(segs.size());
    for (ZorvGeOffsetCurve const& c : segs) {
        double const size = std::fabs(c.x0) + std::fabs(c.y0) + std::fabs(c.x1) + std::fabs(c.y1) +
                            (c.isArc ? c.r + std::fabs(c.cx) + std::fabs(c.cy) : 0.0);
        scale = std::max(scale, size);
        finite = finite && std::isfinite(size);
        boxes.push_back(c.box().inflated(1e-9 * size));
    }
    bool const indexed = finite && !zorvGeOffsetPlain();
    ZorvGeBoxIndex index;
    if (indexed)
        index.build(boxes);
    auto nearest = [&](CZorvGePoint2d const& p) {
        if (indexed) {
            std::size_t best = count;
            double bestDist = 0.0;
            index.queryWithin(ZorvGeBox{p.x, p.y, p.x, p.y}, reach, [&](int i) {
                double const d = segs[static_cast<std::size_t>(i)].distanceTo(p.x, p.y);
                if (best == count || d < bestDist) {
                    best = static_cast<std::size_t>(i);
                    bestDist = d;
                }
            });
            double const room = 1e-9 * (scale + std::max(std::fabs(p.x), std::fabs(p.y)));
            if (best != count && bestDist + room < reach)
                return best;
        }
        return nearestSegment(v, b, closed, p);
    };
    // The side of the inside of a closed polyline: the left of a counter-clockwise one.
    double const area = closed ? twiceArea(segs) : 0.0;
    auto outsideTheLoop = [&](CZorvGePoint2d const& p) {
        if (!(area != 0.0))
            return false;
        bool const inside = zorvGeOffsetWinding(segs.data(), static_cast<int>(segs.size()), p.x, p.y) != 0;
        return inside != ((area > 0.0) == (direction > 0));
    };
    // True when the middle of the piece's segment at i lies on the other side.
    auto wrongSidedAt = [&](std::size_t i) {
        double px = 0.0, py = 0.0;
        ZorvGeOffsetCurve::segment(pieces.vertices[i], pieces.vertices[i + 1], pieces.bulges[i]).pointAt(0.5, px, py);
        CZorvGePoint2d const p(px, py);
        std::size_t const s = nearest(p);
        if (s >= count)
            return false;
        ZorvGeOffsetCurve const c = ZorvGeOffsetCurve::segment(v[s], v[(s + 1) % n], segmentBulge(b[s]));
        // The tangent of travel at the nearest point, where that lies inside the segment.
        double tx = 0.0, ty = 0.0, nx = 0.0, ny = 0.0;
        if (c.isArc) {
            double const ux = p.x - c.cx, uy = p.y - c.cy, len = zorvGeLength(ux, uy);
            if (!(len > 0.0) || !c.withinSweep(ux, uy))
                return outsideTheLoop(p);
            nx = c.cx + ux * c.r / len;
            ny = c.cy + uy * c.r / len;
            tx = c.ccw() ? -uy : uy;
            ty = c.ccw() ? ux : -ux;
        } else {
            tx = c.x1 - c.x0;
            ty = c.y1 - c.y0;
            double const dd = tx * tx + ty * ty;
            double const t = dd > 0.0 ? ((p.x - c.x0) * tx + (p.y - c.y0) * ty) / dd : 0.0;
            if (!(t > 0.0 && t < 1.0))
                return outsideTheLoop(p);
            nx = c.x0 + t * tx;
            ny = c.y0 + t * ty;
        }
        double const cross = tx * (p.y - ny) - ty * (p.x - nx);
        return direction > 0 ? cross < 0.0 : cross > 0.0;
    };
    // A piece goes where more than half of its segments lie on the other side. (Judged by its
    // first segment alone, a piece on the right side went: a polyline of the offset benchmark's
    // shapes, not crossing itself, scaled to about 3e-4 across and offset by 3.6e-5, lost a
    // stretch of its outline. Kept unless every segment lies on the other side, pieces partly on
    // it stayed and crossed other results of generated polylines that cross themselves.)
    auto wrongSided = [&](std::size_t k) {
        std::size_t const first = pieces.begin(k), end = pieces.end(k);
        if (end - first < 2)
            return false;
        // Counted until one side holds the majority: the rest cannot change the answer.
        std::size_t const segments = end - first - 1;
        std::size_t wrong = 0, right = 0;
        for (std::size_t i = first; i + 1 < end; ++i) {
            if (wrongSidedAt(i))
                ++wrong;
            else
                ++right;
            if (2 * wrong > segments)
                return true;
            if (2 * right >= segments)
                return false;
        }
        return false;
    };
    ZorvGeOffsetPieceList kept;
    for (std::size_t k = 0; k < pieces.size(); ++k)
        if (k < from || !wrongSided(k))
            kept.add(pieces.vertices.data() + pieces.begin(k), pieces.bulges.data() + pieces.begin(k),
                     pieces.end(k) - pieces.begin(k));
    if (kept.size() != pieces.size())
        pieces = std::move(kept);
}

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
    // A bulge the polyline takes for a straight segment (its segType: up to 0.001) is a straight
    // segment here too, as the clipping, which measures against the polyline, sees it. Taken for
    // an arc, its circle is out of reach of the numbers: a bulge of 4.6e-12 from (2.6015,2.8730)
    // to (3.5238,1.4514) (radius 8e10), followed by a bulge of 0.001 back to (0.1566,2.6359), was
    // split by the preparation at (3.5946,1.4493), off the segment, into a part of bulge 8.8 (most
    // of a circle) and one of 0.0019; and the outline's arcs of such radii give their points to
    // within a thousandth.
    for (double& bulge : ab)
        bulge = segmentBulge(bulge);
    // The near-duplicate vertices go once, for both sides (on the plain path, each side's
    // preparation drops them).
    bool const plain = zorvGeOffsetPlain();
    if (!plain)
        pl.dropNearDuplicateVertices(a, ab);
    std::vector<CZorvGePoint2d> b = copyOf(a);
    std::vector<double> bb = copyOf(ab);
    int const direction = pl.getoffsetDirection(side, dist);
    // The segments of the lists as they stand before the preparation (b's), as the preparation
    // works them out: the outlines of lists left as they were take them instead of working them
    // out again.
    std::vector<ZorvGeOffsetCurve> curves;
    zorvGeOffsetCheckLocal(pl, a, ab, dist, direction, !plain, plain ? nullptr : &curves);
    // The other side's preparation makes the same tests on the same lists, and differs only where
    // one side's first arc would be made straight (the direction decides it): where this side's
    // left its lists as they were and the other's first arc stays, it leaves them as they are.
    bool const aAsBefore = !plain && sameLists(a, ab, b, bb);
    bool bAsBefore = !plain;
    if (!aAsBefore || (b.size() + (closed ? 1 : 0) >= 2 && bb[0] != 0.0 &&
                       zorvGeOffsetArcCollapses(b[0], b[1 % b.size()], bb[0], dist, -direction))) {
        pl.checkLocalSelfIntersect(b, bb, dist, -direction, !plain);
        bAsBefore = false;
    }
    zorvGeOffsetOutline(pl, a, ab, dist, direction, aAsBefore ? curves.data() : nullptr, aAsBefore ? curves.size() : 0);
    zorvGeOffsetOutline(pl, b, bb, dist, -direction, bAsBefore ? curves.data() : nullptr, bAsBefore ? curves.size() : 0);
    // A convex polygon whose outlines are known to come through the clipping whole (as the
    // clipping would hand them on: each side's outline as one piece) skips it.
    if (!plain && zorvGeOffsetConvexSurvivesWhole(vertices, bulges, closed, a, ab, b, bb, dist)) {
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
    dropWrongSided(vertices, bulges, closed, dist, direction, before, pieces);
    if (bothSides) {
        std::size_t const other = pieces.size();
        zorvGeOffsetClip(pl, vertices, bulges, closed, b, bb, a, ab, dist, pieces);
        dropWrongSided(vertices, bulges, closed, dist, -direction, other, pieces);
    }
    return pieces.size() != before;
}

// A polyline farther from the origin than this many times its extent and the distance is moved.
constexpr double kNormalFar = 64.0;

// The pipeline on the polyline scaled by the power of two that brings the distance to at least 2
// and below 4, and moved near the origin where it lies far from it; its results scaled and moved
// back (the merge, whose tolerances are the pipeline's, at its scale). The tolerances of the steps
// are lengths in drawing units (0.005 for ends that are one point and the lines' crossings, 0.002
// for the distance clipping's margin, 0.05 for near-duplicate vertices and self-crossings beside a
// vertex, 0.001 for segments that count and ends that join, FLT_EPSILON for what lies on a line
// or arc); against a small distance they give plainly wrong results, and against a large one a
// shape gave other results than the same shape and distance drawn smaller. A 10 x 10 square
// offset outward by 0.003 gave nothing (each corner's ends, 0.0042 apart, were taken for one
// point, so that every offset segment ran past a corner of the square, and the clipping dropped
// them all); a regular 48-gon 0.02 across offset both ways by 0.0022 kept a fraction of its
// vertices (the others lay within 0.05 of the one before). Scaled, the tolerances are those of a
// distance between 2 and 4, the scale of the shapes they were made for. Scaling by a power of two
// is exact, and so is every step's arithmetic but where a tolerance decides; a polyline whose
// distance lies there and that is not far goes through as it stands. The kernel's lines and
// circles lose their points where the coordinates are large beside their size: a polyline farther
// from the origin than kNormalFar times its extent and the distance is first moved by the centre
// of its box (a square of side 10 at (1e7,1e7) offset outward by 0.008 gave nothing).
// Where a piece of the pipeline's goes: the pieces themselves (getOffset), or merged (offset).
enum class OffsetFinish { pieces, merged };

bool offsetNormalised(CZorvGePolyline2d const& pl, std::span<CZorvGePoint2d const> vertices,
                      std::span<double const> bulges, bool closed, CZorvGePoint2d const& side, double dist,
                      bool bothSides, OffsetFinish finish, std::vector<void*>& out)
{
    // The pipeline's pieces as polylines appended to out: as they are, or merged (the merge's
    // tolerances are the pipeline's, at its scale).
    ZorvGeOffsetPieceList pieces;
    auto run = [&](CZorvGePolyline2d const& source, std::span<CZorvGePoint2d const> sourceVertices,
                   CZorvGePoint2d working, double distance) {
        bool const made = offsetPieces(source, sourceVertices, bulges, closed, working, distance, pieces, bothSides);
        if (finish == OffsetFinish::pieces)
            pieces.toPolylines(out);
        else if (made)
            zorvGeOffsetMerge(pieces, out);
        return made;
    };
    double x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY, far = 0.0;
    for (CZorvGePoint2d const& p : vertices) {
        x0 = std::min(x0, p.x);
        y0 = std::min(y0, p.y);
        x1 = std::max(x1, p.x);
        y1 = std::max(y1, p.y);
        far = std::max({far, std::fabs(p.x), std::fabs(p.y)});
    }
    double const extent = std::max(x1 - x0, y1 - y0);
    bool const usable = vertices.size() >= 2 && std::isfinite(extent) && extent > 0.0 && std::isfinite(dist) &&
                        dist > 0.0 && finitePoint(side);
    if (!usable)
        return run(pl, vertices, side, dist);
    int exponent = 0;
    std::frexp(dist, &exponent);
    double const scale = std::ldexp(1.0, 2 - exponent);
    bool const moved = far > kNormalFar * std::max(extent, dist);
    CZorvGePoint2d const centre = moved ? CZorvGePoint2d((x0 + x1) / 2.0, (y0 + y1) / 2.0) : CZorvGePoint2d(0.0, 0.0);
    if (!moved && scale == 1.0)
        return run(pl, vertices, side, dist);
    auto to = [&](CZorvGePoint2d const& p) { return CZorvGePoint2d((p.x - centre.x) * scale, (p.y - centre.y) * scale); };
    CZorvGePolyline2d normal(pl);
    std::vector<CZorvGePoint2d> normalVertices(vertices.size());
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        normalVertices[i] = to(vertices[i]);
        normal.setPointAt(static_cast<unsigned int>(i), normalVertices[i]);
    }
    std::size_t const first = out.size();
    bool const made = run(normal, normalVertices, to(side), dist * scale);
    for (std::size_t k = first; k < out.size(); ++k) {
        auto* r = static_cast<CZorvGePolyline2d*>(out[k]);
        for (unsigned int i = 0; i < r->numVerts(); ++i) {
            CZorvGePoint2d p;
            r->getPointAt(i, p);
            r->setPointAt(i, CZorvGePoint2d(p.x / scale + centre.x, p.y / scale + centre.y));
        }
    }
    return made;
}

} // namespace

bool CZorvGePolyline2d::getOffset(CZorvGePoint2d& side, double dist, std::vector<void*>& pieces, bool bothSides) const
{
    pieces.clear();
    return offsetNormalised(*this, m_vertices, m_bulges, m_closed, side, dist, bothSides, OffsetFinish::pieces, pieces);
}

int CZorvGePolyline2d::offset(CZorvGePoint2d& side, double dist, std::vector<void*>& results, bool bothSides) const
{
    if (!offsetNormalised(*this, m_vertices, m_bulges, m_closed, side, dist, bothSides, OffsetFinish::merged, results))
        return 0;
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
    std::vector<void*> merged;
    if (!offsetNormalised(*this, m_vertices, m_bulges, m_closed, side, dist, false, OffsetFinish::merged, merged) ||
        merged.empty())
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
