// Offset outline: every segment moved by the distance to one side (a line sideways, an arc about
// its own centre) and joined to the one before it by the rule for the pair:
//
// - line after line: cut at their crossing; where the lines meet beyond the first one's end and
//   before the second one's start (the outside of a corner) both are extended to that point,
//   however sharp the corner; otherwise a straight connection;
// - arc after line, line after arc, arc after arc: cut at the crossing nearest the previous
//   segment's end; else, where their lines or circles meet, a point on exactly one of them gives
//   a joining arc about the source vertex (two arcs) or a straight connection (a line and an arc),
//   and a point on neither the extension of both to it; where they do not meet at all, a joining
//   arc of the distance about the source vertex.
//
// A closed polyline, or one whose ends meet, gives an outline that wraps round and ends where it
// begins. Arcs too small to offset towards their centre are left out, and their neighbours are
// joined across them. Straight connections and whatever else comes nearer to the source than the
// distance are removed by the clipping.
//
// Where following those rules to the letter gives a wrong outline (a piece lost, a stretch
// inside the distance, arcs crossing each other), the join does otherwise; the comment at each
// such place names the input that shows it (offsets to the side of the given point). They are:
// the way a joining arc turns, the bulge after a joining arc, extending arcs, lines running back
// onto each other and joins across arcs left out.
#include "zorvge/geentity2d/zorvgeline2d.h"
#include "zorvge/geoffset/zorvgeoffsetcurve.h"
#include "zorvge/geoffset/zorvgeoffsetprepare.h"
#include "zorvge/geentity2d/zorvgepolyline2d.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <vector>

namespace {

// The tolerance of the lines' crossing, and of ends that count as one point.
constexpr double kLineCrossTol = 0.005;
constexpr double kSamePoint = 0.005;
constexpr double kOnTol = FLT_EPSILON;

using Seg = ZorvGeOffsetCurve;

CZorvGePoint2d startOf(Seg const& s)
{
    return CZorvGePoint2d(s.x0, s.y0);
}

CZorvGePoint2d endOf(Seg const& s)
{
    return CZorvGePoint2d(s.x1, s.y1);
}

// Offsets the segment src (ZorvGeOffsetCurve::segment of a segment of the polyline) by the
// distance to the side of direction. An arc keeps its centre and its sweep: its radius shrinks
// when the side is towards the centre (impossible when the distance is not below the radius) and
// grows otherwise.
bool offsetSegment(Seg const& src, double distance, int direction, Seg& out)
{
    if (!src.isArc) {
        CZorvGePoint2d const a(src.x0, src.y0), b(src.x1, src.y1);
        CZorvGeVector2d u = (b - a).perpVector();
        u.normalize(0.001);
        double const k = distance * direction;
        out = ZorvGeOffsetCurve::line(a.x + u.x * k, a.y + u.y * k, b.x + u.x * k, b.y + u.y * k);
        return true;
    }
    // (An arc's bulge is the segment's.)
    double const bulge = src.bulge;
    bool const shrink = (bulge > 0.0) == (direction > 0);
    if (shrink && !(distance < src.r))
        return false;
    out = src.concentric(shrink ? src.r - distance : src.r + distance);
    return true;
}

bool isOn(Seg const& s, CZorvGePoint2d const& q)
{
    return s.distanceTo(q.x, q.y) < kOnTol;
}

// The join pass's output lists and the previous offset segment.
class OutlineBuilder {
public:
    OutlineBuilder(double distance, int direction, std::vector<CZorvGePoint2d>& outVertices,
                   std::vector<double>& outBulges)
        : vertices(outVertices), bulges(outBulges), m_distance(distance), m_direction(direction > 0 ? 1 : -1)
    {
    }

    std::vector<CZorvGePoint2d>& vertices;
    std::vector<double>& bulges;
    Seg prev;
    std::size_t prevStart = 0;
    // Points this close are one point where the join across left-out arcs is checked.
    double same = 1e-9;

    void out(CZorvGePoint2d const& p, double b)
    {
        vertices.push_back(p);
        bulges.push_back(b);
    }

    // Joins the current offset segment to the previous one. chain holds the source vertices
    // from the end of the previous source segment to the start of the current one: one vertex
    // when they are neighbours, more when arcs too small to offset lie between them.
    //
    // Across arcs left out, the join for neighbours is kept unless it comes nearer to those arcs
    // than the distance; then each vertex of the run is rounded by the distance, from where the
    // circles about it and the next vertex meet. Joining the neighbours alone fails for (8,9),
    // (2,4) with bulge -0.6, (4,1) with bulge 0.3, (4,5), by 3 towards (3,5): the lines' join
    // dipped within the arcs' reach and the clipping left no offset at all.
    void join(std::vector<CZorvGePoint2d> const& chain, Seg& cur, std::vector<Seg> const& skipped)
    {
        if (chain.size() == 1) {
            joinPair(chain.front(), cur);
            return;
        }
        std::size_t const mark = vertices.size();
        double const savedBulge = bulges[prevStart];
        Seg const savedPrev = prev;
        Seg const savedCur = cur;
        joinPair(chain.back(), cur);
        if (!dipsInto(skipped, cur))
            return;
        vertices.resize(mark);
        bulges.resize(mark);
        bulges[prevStart] = savedBulge;
        prev = savedPrev;
        cur = savedCur;
        CZorvGePoint2d from = endOf(prev);
        for (std::size_t i = 0; i + 1 < chain.size(); ++i) {
            CZorvGePoint2d const M = circlesMeet(chain[i], chain[i + 1]);
            out(from, roundBulge(chain[i], from, M));
            from = M;
        }
        CZorvGePoint2d const S = startOf(cur);
        out(from, roundBulge(chain.back(), from, S));
        out(S, cur.bulge);
    }

private:
    // The join of two offset segments; v is the source vertex where the current one starts.
    void joinPair(CZorvGePoint2d const& v, Seg& cur)
    {
        if (!prev.isArc && !cur.isArc)
            lineAfterLine(v, cur);
        else
            withArc(v, cur);
    }

    // The current segment made to start at q, and q output with its bulge.
    void startAt(Seg& cur, CZorvGePoint2d const& q)
    {
        if (cur.isArc)
            cur.bulge = cur.bulgeBetween(q.x, q.y, cur.x1, cur.y1);
        cur.x0 = q.x;
        cur.y0 = q.y;
        out(q, cur.bulge);
    }

    // The previous segment made to end at q; for an arc the bulge at its start vertex follows.
    void endPrevAt(CZorvGePoint2d const& q)
    {
        if (prev.isArc) {
            prev.bulge = prev.bulgeBetween(prev.x0, prev.y0, q.x, q.y);
            bulges[prevStart] = prev.bulge;
        }
        prev.x1 = q.x;
        prev.y1 = q.y;
    }

    bool sameDirection(Seg const& p, Seg const& l) const
    {
        double const lp = zorvGeLength(p.x1 - p.x0, p.y1 - p.y0), ll = zorvGeLength(l.x1 - l.x0, l.y1 - l.y0);
        if (!(lp > 0.0) || !(ll > 0.0))
            return false;
        return zorvGeLength((p.x1 - p.x0) / lp - (l.x1 - l.x0) / ll, (p.y1 - p.y0) / lp - (l.y1 - l.y0) / ll) <= kOnTol;
    }

    // Where the point lies on a segment: on it, after it (nearer its end than its start) or before.
    static int place(Seg const& l, CZorvGePoint2d const& q)
    {
        if (isOn(l, q))
            return 0;
        return zorvGeOffsetGap(q, endOf(l)) < zorvGeOffsetGap(q, startOf(l)) ? 1 : -1;
    }

    void lineAfterLine(CZorvGePoint2d const& v, Seg& L)
    {
        CZorvGePoint2d const E1 = endOf(prev);
        if (sameDirection(prev, L)) {
            out(E1, 0.0);
            return;
        }
        m_hits.clear();
        zorvGeOffsetIntersect(prev, L, kLineCrossTol, m_hits);
        if (!m_hits.empty()) {
            startAt(L, CZorvGePoint2d(m_hits.front().x, m_hits.front().y));
            return;
        }
        double qx[2], qy[2];
        if (zorvGeOffsetMeet(prev, L, kLineCrossTol, qx, qy) == 0) {
            // Lines running back onto each other never meet: a half circle about the vertex joins
            // them. Outputting nothing, as for other lines that do not meet, fails for (0,0),
            // (10,0), (2,0), by 1 to the left: the outline ran from (0,1) straight to (2,-1)
            // across the source and no offset was left.
            cornerJoin(v, L);
            return;
        }
        CZorvGePoint2d const Q(qx[0], qy[0]);
        int const p = place(prev, Q), l = place(L, Q);
        if (p == 1 && l == -1) {
            // The outside of a corner: both lines extended to their meeting point.
            startAt(L, Q);
        } else if (p != 0 || l != 0) {
            out(E1, 0.0);
            out(startOf(L), 0.0);
        }
    }

    // Arc after line, line after arc and arc after arc. Their lines or circles are met once; the
    // crossing (a meeting point on both) and the meeting points beyond come from the same points.
    // (Its on-tests and bulges inline: it runs for nearly every vertex of a curved polyline.)
    [[gnu::flatten]] void withArc(CZorvGePoint2d const& v, Seg& cur)
    {
        CZorvGePoint2d const E1 = endOf(prev), S = startOf(cur);
        // Ends within 0.005 count as one point.
        if (zorvGeOffsetGap(E1, S) <= kSamePoint) {
            out(prev.isArc && cur.isArc ? S : E1, cur.bulge);
            return;
        }
        double qx[2], qy[2];
        int const m = zorvGeOffsetMeet(prev, cur, kOnTol, qx, qy);
        if (m == 0) {
            // No meeting point: a joining arc about the vertex. The current segment starts with
            // its own bulge: signing it by the joining arc's turn flips the arc to the other side
            // of its chord. (19,5), (9,3), (1,7) with bulge -0.6 to (13,1), by 3 towards (15,6):
            // a stray flipped piece stood off the distance.
            joinArc(v, cur);
            out(S, cur.bulge);
            return;
        }
        bool onPrev[2] = {false, false}, onCur[2] = {false, false};
        // Whether a point lies on the current segment is asked only where it lies on the
        // previous one, or where the join below needs it.
        bool curKnown[2] = {false, false};
        int crossing = -1;
        for (int i = 0; i < m; ++i) {
            onPrev[i] = prev.onWithin(qx[i], qy[i], kOnTol);
            if (onPrev[i]) {
                onCur[i] = cur.onWithin(qx[i], qy[i], kOnTol);
                curKnown[i] = true;
            }
            // The crossing nearest the previous segment's end: the first, or the second when it
            // is strictly nearer.
            if (onPrev[i] && onCur[i] &&
                (crossing < 0 || zorvGeOffsetGap(E1, CZorvGePoint2d(qx[i], qy[i])) <
                                     zorvGeOffsetGap(E1, CZorvGePoint2d(qx[crossing], qy[crossing]))))
                crossing = i;
        }
        if (crossing >= 0) {
            CZorvGePoint2d const Q(qx[crossing], qy[crossing]);
            if (prev.isArc)
                endPrevAt(Q);
            startAt(cur, Q);
            return;
        }
        // After an arc, a line is extended to the meeting point nearest its own start.
        CZorvGePoint2d const near = prev.isArc && !cur.isArc ? S : E1;
        int k = 0;
        if (m == 2 && zorvGeOffsetGap(near, CZorvGePoint2d(qx[1], qy[1])) < zorvGeOffsetGap(near, CZorvGePoint2d(qx[0], qy[0])))
            k = 1;
        CZorvGePoint2d const Q(qx[k], qy[k]);
        if (!curKnown[k])
            onCur[k] = cur.onWithin(qx[k], qy[k], kOnTol);
        if (onPrev[k] != onCur[k]) {
            // On exactly one: two arcs are joined by an arc about the vertex, a line and an arc by
            // a straight connection.
            if (prev.isArc && cur.isArc)
                joinArc(v, cur);
            else
                out(E1, 0.0);
            out(S, cur.bulge);
            return;
        }
        // On neither: extended to meet, as on the outside of a corner, when the point lies beyond
        // the previous segment's end and before the current one's start; otherwise a joining arc
        // (outside) or a straight connection (inside). Extending whatever the meeting point fails
        // for (3,18) with bulge 0.1, (10,14) with bulge -0.1, (0,17), by 3 towards (12,5): the
        // circles meet far off the inside of the corner, and the extended arcs crossed each other.
        if (!onPrev[k] && !onCur[k] && zorvGeOffsetGap(Q, E1) < zorvGeOffsetGap(Q, startOf(prev)) &&
            zorvGeOffsetGap(Q, S) <= zorvGeOffsetGap(Q, endOf(cur))) {
            if (prev.isArc)
                endPrevAt(Q);
            startAt(cur, Q);
            return;
        }
        cornerJoin(v, cur);
    }

    // The joining arc of the distance about v from the previous segment's end to the current
    // one's start, the short way round (a half circle round the outside when they lie opposite);
    // the end is output with its bulge. The turn of the triangle of its end, the next start and
    // a point a fifth along the next segment can point the long way, across the source: (9,18),
    // (11,11) with bulge 0.9 to (17,9), by 3 towards (14,11) left a piece within 0.73 of the
    // source.
    void joinArc(CZorvGePoint2d const& v, Seg const& cur)
    {
        CZorvGePoint2d const E1 = endOf(prev), S = startOf(cur);
        double const ax = E1.x - v.x, ay = E1.y - v.y, bx = S.x - v.x, by = S.y - v.y;
        double const cr = ax * by - ay * bx, dt = ax * bx + ay * by;
        // Half a turn (running back onto itself) goes round the outside: clockwise when
        // offsetting to the left.
        bool const back = std::fabs(cr) <= 1e-12 * (ax * ax + ay * ay) && dt < 0.0;
        bool const ccw = back ? m_direction < 0 : cr > 0.0;
        out(E1, zorvGeArcBulge(v.x, v.y, m_distance, E1.x, E1.y, S.x, S.y, ccw));
    }

    // The join where the lines or circles meet only the wrong way round, or not at all for two
    // lines running back onto each other: a joining arc on the outside of the corner (also where
    // the segments run back onto each other), a straight connection on the inside, which the
    // clipping removes.
    void cornerJoin(CZorvGePoint2d const& v, Seg const& cur)
    {
        CZorvGePoint2d const E1 = endOf(prev), S = startOf(cur);
        double const ax = E1.x - v.x, ay = E1.y - v.y, bx = S.x - v.x, by = S.y - v.y;
        double const cr = ax * by - ay * bx, dt = ax * bx + ay * by;
        bool const back = std::fabs(cr) <= 1e-12 * (ax * ax + ay * ay) && dt < 0.0;
        if (back || cr * m_direction < 0.0)
            joinArc(v, cur);
        else
            out(E1, 0.0);
        out(S, cur.bulge);
    }

    // The bulge of the arc about v from a to b (both at the distance from v) when it turns round
    // the outside of the corner; 0 (a straight connection, which clipping removes) when the turn
    // goes the other way.
    double roundBulge(CZorvGePoint2d const& v, CZorvGePoint2d const& a, CZorvGePoint2d const& b) const
    {
        double const ax = a.x - v.x, ay = a.y - v.y, bx = b.x - v.x, by = b.y - v.y;
        double const cr = ax * by - ay * bx, dt = ax * bx + ay * by;
        // The outside of the corner lies to the right when offsetting to the left, so the
        // joining arc turns clockwise there, and counter-clockwise for the other side.
        if (std::fabs(cr) <= 1e-12 * (ax * ax + ay * ay) && dt < 0.0)
            return -m_direction;
        if (cr * m_direction >= 0.0)
            return 0.0;
        return zorvGeArcBulge(v.x, v.y, zorvGeLength(ax, ay), a.x, a.y, b.x, b.y, m_direction < 0);
    }

    // Where the circles of the distance about a and b meet on the offset side of a to b.
    CZorvGePoint2d circlesMeet(CZorvGePoint2d const& a, CZorvGePoint2d const& b) const
    {
        double const dx = b.x - a.x, dy = b.y - a.y;
        double const len = zorvGeLength(dx, dy);
        if (!(len > 0.0))
            return a;
        double const half = len / 2.0;
        double const h = std::sqrt(std::max(0.0, m_distance * m_distance - half * half));
        double const nx = -dy / len * m_direction, ny = dx / len * m_direction;
        return CZorvGePoint2d(a.x + dx / 2.0 + nx * h, a.y + dy / 2.0 + ny * h);
    }

    // True when the outline from the previous segment's start on, or the current segment,
    // comes nearer than the distance to the source arcs that were left out: one of its segments
    // has an end within that reach, or crosses into it over one of its bounds (the arcs about
    // the left-out arc's centre and the circles about its ends).
    bool dipsInto(std::vector<Seg> const& skipped, Seg const& cur)
    {
        double const limit = m_distance - same;
        std::size_t const n = vertices.size();
        for (std::size_t i = prevStart; i < n; ++i) {
            CZorvGePoint2d const& a = vertices[i];
            CZorvGePoint2d const b = i + 1 < n ? vertices[i + 1] : endOf(cur);
            Seg const o = ZorvGeOffsetCurve::segment(a, b, bulges[i]);
            for (Seg const& s : skipped)
                if (reaches(o, s, limit))
                    return true;
        }
        return false;
    }

    bool reaches(Seg const& o, Seg const& s, double limit)
    {
        if (s.distanceTo(o.x0, o.y0) < limit || s.distanceTo(o.x1, o.y1) < limit)
            return true;
        // Crossing one of the arcs about the left-out arc's centre, within its sweep.
        for (double r : {s.r + limit, s.r - limit}) {
            if (!(r > 0.0))
                continue;
            Seg const c = s.concentric(r);
            m_hits.clear();
            zorvGeOffsetIntersect(o, c, same, m_hits, true);
            if (!m_hits.empty())
                return true;
        }
        // Crossing the whole circle about one of its ends.
        for (CZorvGePoint2d const& p : {startOf(s), endOf(s)}) {
            Seg circle;
            circle.isArc = true;
            circle.cx = p.x;
            circle.cy = p.y;
            circle.r = limit;
            double qx[2], qy[2];
            int const m = zorvGeOffsetMeet(o, circle, same, qx, qy, true);
            for (int i = 0; i < m; ++i)
                if (o.onWithin(qx[i], qy[i], same))
                    return true;
        }
        return false;
    }

    double m_distance;
    int m_direction;
    std::vector<ZorvGeOffsetHit> m_hits;
};

} // namespace

void CZorvGePolyline2d::getOffsetPoly(std::vector<CZorvGePoint2d>& vertices, std::vector<double>& bulges,
                                      double distance, int direction) const
{
    zorvGeOffsetOutline(*this, vertices, bulges, distance, direction, nullptr, 0);
}

void zorvGeOffsetOutline(CZorvGePolyline2d const& pl, std::vector<CZorvGePoint2d>& vertices, std::vector<double>& bulges,
                         double distance, int direction, ZorvGeOffsetCurve const* curves, std::size_t count)
{
    bulges.resize(vertices.size(), 0.0);
    std::vector<CZorvGePoint2d>& V = vertices;
    std::vector<double>& B = bulges;
    auto clearBoth = [&] {
        V.clear();
        B.clear();
    };
    if (V.size() < 2) {
        clearBoth();
        return;
    }
    if (pl.isClosed()) {
        V.push_back(V[0]);
        B.push_back(0.0);
    }
    if (V[V.size() - 1].isEqualTo(V[V.size() - 2], kSamePoint)) {
        V.pop_back();
        B.pop_back();
    }
    if (V.size() < 2) {
        clearBoth();
        return;
    }
    bool const wraps = V.front().isEqualTo(V.back(), kSamePoint);
    std::size_t const segments = V.size() - 1;
    // Segment k of the lists as they now stand (the last vertex dropped where it met the one
    // before it leaves the others as they were).
    if (count < segments)
        curves = nullptr;
    Seg worked;
    auto source = [&](std::size_t k) -> Seg const& {
        if (curves)
            return curves[k];
        worked = ZorvGeOffsetCurve::segment(V[k], V[k + 1], B[k]);
        return worked;
    };

    double extent = 1.0;
    for (CZorvGePoint2d const& p : V)
        extent = std::max({extent, std::fabs(p.x), std::fabs(p.y)});

    // First pass: the first segment that can be offset starts the outline.
    std::vector<CZorvGePoint2d> outVertices;
    std::vector<double> outBulges;
    outVertices.reserve(V.size() + V.size() / 2);
    outBulges.reserve(V.size() + V.size() / 2);
    OutlineBuilder ob(distance, direction, outVertices, outBulges);
    ob.same = 1e-9 * std::max(extent, distance);
    std::size_t first = segments;
    for (std::size_t i = 0; i < segments; ++i) {
        Seg seg;
        if (!offsetSegment(source(i), distance, direction, seg))
            continue;
        ob.out(startOf(seg), seg.bulge);
        ob.out(endOf(seg), 0.0);
        ob.prev = seg;
        ob.prevStart = 0;
        first = i;
        break;
    }
    if (first == segments) {
        clearBoth();
        return;
    }
    bool const single = first + 1 == segments && !wraps;
    if (!single) {
        ob.vertices.pop_back();
        ob.bulges.pop_back();

        // Join pass: every following segment once; a wrapping outline goes round to the first
        // offset segment again and closes on it. Segments that cannot be offset are passed
        // over; the join across them knows the vertices and arcs it skips.
        std::size_t const steps = wraps ? segments : segments - first - 1;
        std::vector<CZorvGePoint2d> chain{V[first + 1]};
        std::vector<Seg> skipped;
        Seg cur;
        for (std::size_t step = 1; step <= steps; ++step) {
            std::size_t const k = (first + step) % segments;
            Seg const& src = source(k);
            if (!offsetSegment(src, distance, direction, cur)) {
                chain.push_back(V[k + 1]);
                skipped.push_back(src);
                continue;
            }
            ob.join(chain, cur, skipped);
            ob.prev = cur;
            ob.prevStart = ob.vertices.size() - 1;
            // The chain starts again with this segment's end (resized only after arcs left out).
            if (chain.size() != 1)
                chain.resize(1);
            chain.front() = V[k + 1];
            skipped.clear();
        }

        if (wraps) {
            // Closing fix-up: the outline begins where the wrap's join ended, on the first
            // offset segment as the wrap trimmed it.
            CZorvGePoint2d const last = ob.vertices.back();
            if (ob.bulges[0] != 0.0 && ob.vertices.size() >= 2 && cur.isArc)
                ob.bulges[0] = cur.bulgeBetween(last.x, last.y, ob.vertices[1].x, ob.vertices[1].y);
            ob.vertices[0] = last;
        } else {
            ob.out(endOf(ob.prev), 0.0);
        }
    }
    V.swap(ob.vertices);
    B.swap(ob.bulges);
}
