// Offset clipping: one side's raw outline becomes the finished pieces of that side, in four stages.
//
// 1. Split at crossings: the outline is cut where it crosses the other side's outline and where
//    it crosses itself, except at self-crossings within 0.05 of one of its vertices (where its
//    own segments join).
// 2. Contact with the source: a piece that touches or crosses the source polyline is dropped,
//    unless every vertex of it lies on the source (it lies along the source).
// 3. Pieces along the source are trimmed by circles of the distance about the points where they
//    touch the source, until they touch it no more.
// 4. Distance clipping: wherever a piece comes nearer to the source than the distance (less
//    0.002), it is cut where it enters and leaves the circle of the distance about the nearest
//    source point; the parts between go on as pieces of their own, until none comes that near.
//
// Where a stage would repeat without end, the choice is: a piece along the source that a pass
// leaves unchanged goes on to the distance clipping, which removes whatever of it is too near; a
// piece that a distance-clipping pass leaves unchanged is dropped (it still comes too near); so is
// a piece still being cut after kMaxPasses passes, a piece whose front part would end where the
// piece ends, and every piece still waiting when the two stages have spent their passes (a number
// in all, however many pieces the cuts give).
// A crossing of stage 1 at or before the outline's first vertex is passed over, and a cut at a
// point that lies on none of a piece's segments is not made.
//
// The polyline queries of the stages are asked of the outline's and the source's own segments,
// through box indexes (zorvgeoffsetsegments.h): a segment whose box is out of reach cannot add a
// point. The near places of the outline's segments are worked out once and serve every piece cut
// from it.
#include "zorvge/geentity2d/zorvgeoffsetpiece.h"
#include "zorvge/geentity2d/zorvgepolyline2d.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <memory>
#include <span>
namespace {

using PiecePtr = std::unique_ptr<ZorvGeOffsetPiece>;

constexpr double kTol = FLT_EPSILON;
// The parameter margin at a piece's ends, and the distance margin of the near places.
constexpr double kMargin = 0.002;
// The parameter gap that counts as a single crossing along the source.
constexpr double kAlongSingle = 0.001;
// The tolerance of the closest point on a source arc.
constexpr double kArcClosestTol = 0.001;
// A self-crossing this close to a vertex is where the outline's segments join.
constexpr double kJoinNearVertex = 0.05;
// Passes over one piece before it is given up (each pass cuts it; see above).
constexpr int kMaxPasses = 1000;
// Passes of stages 3 and 4 over all their pieces together: a base and a share per vertex of the
// outline and the source (see the distance clipping).
constexpr std::size_t kBasePasses = 100;
constexpr std::size_t kPassesPerVertex = 4;

// A place where a piece comes too near: the source segment, the point of the piece (a vertex or
// the partner on a piece segment) and the source point nearest to it.
struct NearPlace {
    std::size_t src;
    CZorvGePoint2d at;
    CZorvGePoint2d n;
};

// True when the two points are one to the last bit (so that everything worked out of them is).
bool samePoint(CZorvGePoint2d const& a, CZorvGePoint2d const& b)
{
    return std::bit_cast<std::uint64_t>(a.x) == std::bit_cast<std::uint64_t>(b.x) &&
           std::bit_cast<std::uint64_t>(a.y) == std::bit_cast<std::uint64_t>(b.y);
}

// A near place in the order the clipping enters them: source segment by source segment, and
// within one, piece vertex k, then piece segment k, for k = 0, 1, ... Of the places at one
// parameter along the piece only the first in this order counts; so of the places of one vertex,
// or of one segment at one of its points, only the one of the first source segment can.
struct Entry {
    std::size_t src, k;
    int kind; // 0 vertex, 1 segment
    CZorvGePoint2d at, n;
    bool operator<(Entry const& o) const
    {
        if (src != o.src)
            return src < o.src;
        if (k != o.k)
            return k < o.k;
        return kind < o.kind;
    }
};

// The centre and radius of a circle holding the segment: on its chord for a line or an arc of at
// most half a turn, its own circle for more.
void discOf(ZorvGeOffsetCurve const& c, double& x, double& y, double& r)
{
    if (c.isArc && std::fabs(c.bulge) > 1.0) {
        x = c.cx;
        y = c.cy;
        r = c.r;
        return;
    }
    x = (c.x0 + c.x1) / 2.0;
    y = (c.y0 + c.y1) / 2.0;
    r = zorvGeLength(c.x1 - c.x0, c.y1 - c.y0) / 2.0 * (1.0 + 1e-12);
}

// What the near-place search keeps of a segment to pass over quickly those that cannot come
// within reach: the circle holding it (discOf), its chord and how far at most the segment
// strays from it (its sagitta; -1 for an arc of more than half a turn), and the size of its
// numbers, for the room left for rounding.
struct Reach {
    double x, y, r;
    double x0, y0, x1, y1, chord, sagitta;
    // The chord's direction and the inverse of its square length (0 for a chord of no length).
    double dx, dy, inverse;
    double magnitude;

    explicit Reach(ZorvGeOffsetCurve const& c)
    {
        discOf(c, x, y, r);
        x0 = c.x0;
        y0 = c.y0;
        x1 = c.x1;
        y1 = c.y1;
        chord = zorvGeLength(x1 - x0, y1 - y0);
        dx = x1 - x0;
        dy = y1 - y0;
        double const dd = dx * dx + dy * dy;
        inverse = dd > 0.0 ? 1.0 / dd : 0.0;
        // The bulge is the sagitta over the half chord; an arc of at most half a turn lies over
        // its chord (every point's foot on the chord's line falls within the chord).
        sagitta = !c.isArc ? 0.0 : (std::fabs(c.bulge) <= 1.0 ? std::fabs(c.bulge) * chord / 2.0 : -1.0);
        magnitude = std::max({std::fabs(x0), std::fabs(y0), std::fabs(x1), std::fabs(y1), 1.0});
        if (c.isArc)
            magnitude = std::max({magnitude, std::fabs(c.cx) + c.r, std::fabs(c.cy) + c.r});
    }
};

// The square of the distance from (px, py) to the chord of r (to rounding: the bounds that use
// it leave room far beyond).
inline double chordDistance2(Reach const& r, double px, double py)
{
    double const t = std::clamp(((px - r.x0) * r.dx + (py - r.y0) * r.dy) * r.inverse, 0.0, 1.0);
    double const ex = px - (r.x0 + t * r.dx), ey = py - (r.y0 + t * r.dy);
    return ex * ex + ey * ey;
}

// The farthest any point of the segment lies from (px, py): an end, or the point of an arc
// straight across its circle from (px, py) where that lies within the sweep.
double farthestFrom(ZorvGeOffsetCurve const& c, double px, double py)
{
    double const ends = std::max(zorvGeLength(c.x0 - px, c.y0 - py), zorvGeLength(c.x1 - px, c.y1 - py));
    if (!c.isArc || !c.withinSweep(c.cx - px, c.cy - py))
        return ends;
    return std::max(ends, zorvGeLength(c.cx - px, c.cy - py) + c.r);
}

// How far the segment b keeps from the circle of the arc a (every point of a lies on it): all of
// b outside the circle, or all inside; no more than 0 when b reaches to it, or a is a line. The
// circle holding b tells which of the two to work out (either is a bound on its own).
double offCircle(ZorvGeOffsetCurve const& a, Reach const& rb, ZorvGeOffsetCurve const& b)
{
    if (!a.isArc)
        return 0.0;
    double const centres = zorvGeLength(rb.x - a.cx, rb.y - a.cy);
    if (centres - rb.r > a.r)
        return b.distanceTo(a.cx, a.cy) - a.r;
    if (centres + rb.r < a.r)
        return a.r - farthestFrom(b, a.cx, a.cy);
    return 0.0;
}

// A distance the two segments are known to lie farther apart than, by a margin far beyond
// rounding (that of the nearest points worked out for them, and the tolerance within which those
// take them to meet); no more than 0 when none is known. Two bounds: the distance between their
// chords less their sagittas (chords that cross come within half the shorter chord of one
// another's ends; farther, the chords' distance is that of an end to the other chord), and how far
// one keeps from the circle of the other where that is an arc. The first is the one needed
// between segments side by side along a line or a flat curve, the second between arcs about one
// centre, such as an arc and its offset's neighbours.
double apartBy(Reach const& a, ZorvGeOffsetCurve const& ca, Reach const& b, ZorvGeOffsetCurve const& cb,
               double enough)
{
    double const margin = 1e-8 * std::max(a.magnitude, b.magnitude);
    double bound = 0.0;
    if (a.sagitta >= 0.0 && b.sagitta >= 0.0) {
        double const d = std::sqrt(std::min({chordDistance2(b, a.x0, a.y0), chordDistance2(b, a.x1, a.y1),
                                             chordDistance2(a, b.x0, b.y0), chordDistance2(a, b.x1, b.y1)}));
        if (d > std::min(a.chord, b.chord) / 2.0 + margin) {
            bound = d - a.sagitta - b.sagitta - margin;
            // Every point of a chord has a point of its arc within the sagitta: the segments come
            // within the chords' distance plus the sagittas, and where that is within enough no
            // bound can be more than enough (the one found still tells they do not meet).
            if (bound > 0.0 && d + a.sagitta + b.sagitta + margin < enough)
                return bound;
        }
    }
    if (bound > enough || (!ca.isArc && !cb.isArc))
        return bound;
    return std::max({bound, offCircle(ca, b, cb) - margin, offCircle(cb, a, ca) - margin});
}

// True when every pair of points the nearest-point search weighs for the two segments, apart
// (their meeting points not looked for), ends on b at one of its ends exactly: b is an arc, and
// neither a's ends, nor the points of a facing b's centre, nor b's points facing a, fall within
// b's sweep (see zorvGeOffsetNearest, whose steps these follow).
bool nearestEndsOnEnds(ZorvGeOffsetCurve const& a, ZorvGeOffsetCurve const& b)
{
    if (!b.isArc)
        return false;
    // A point whose nearest point on b is one of b's ends.
    auto toAnEnd = [&](double px, double py) {
        double const vx = px - b.cx, vy = py - b.cy;
        return !(zorvGeLength(vx, vy) > 0.0 && b.withinSweep(vx, vy));
    };
    if (!toAnEnd(a.x0, a.y0) || !toAnEnd(a.x1, a.y1))
        return false;
    if (a.isArc) {
        double ux = b.cx - a.cx, uy = b.cy - a.cy;
        double const len = zorvGeLength(ux, uy);
        if (len > 0.0) {
            ux *= a.r / len;
            uy *= a.r / len;
            for (double sgn : {1.0, -1.0})
                if (a.withinSweep(sgn * ux, sgn * uy) && !toAnEnd(a.cx + sgn * ux, a.cy + sgn * uy))
                    return false;
        }
    }
    double ux = a.isArc ? a.cx - b.cx : a.y0 - a.y1;
    double uy = a.isArc ? a.cy - b.cy : a.x1 - a.x0;
    double const len = zorvGeLength(ux, uy);
    if (len > 0.0) {
        ux *= b.r / len;
        uy *= b.r / len;
        for (double sgn : {1.0, -1.0})
            if (b.withinSweep(sgn * ux, sgn * uy))
                return false;
    }
    return true;
}

// The near places of points and segments against the source.
class NearFinder {
public:
    NearFinder(ZorvGeOffsetSegments const& source, double distance, double room)
        : m_source(source), m_reach(distance - kMargin), m_room(room)
    {
        std::size_t const n = source.count();
        m_reaches.clear();
        m_slack.clear();
        m_boxes.resize(n);
        m_counts.resize(n);
        m_reaches.reserve(n);
        m_slack.reserve(n);
        for (std::size_t s = 0; s < n; ++s) {
            ZorvGeOffsetSegment const& seg = source.segment(s);
            m_counts[s] = counts(seg);
            m_boxes[s] = seg.box;
            m_reaches.emplace_back(seg.curve);
            m_slack.emplace_back(seg.slack);
        }
    }

    // The source segments a near place is looked for on: arcs, and lines not shorter than 0.002.
    bool counts(ZorvGeOffsetSegment const& s) const
    {
        return s.type == CZorvGePolyline2d::kArcSeg ||
               (s.type == CZorvGePolyline2d::kLineSeg && !(s.length() < kMargin));
    }

    static constexpr std::size_t kNone = static_cast<std::size_t>(-1);

    // The distance within which a query's source segments are looked for.
    double reach() const { return m_reach + m_room; }

    // Appends the counting source segments whose boxes lie within reach() of the box, ascending
    // (as the index hands them).
    void candidates(ZorvGeBox const& box, std::vector<std::size_t>& out) const
    {
        m_source.index().queryWithin(box, reach(), [&](int si) {
            if (m_counts[static_cast<std::size_t>(si)])
                out.push_back(static_cast<std::size_t>(si));
        });
    }

    // Appends the near places of the point: with all, one for every source segment within reach;
    // else only the first of them by source segment, the one that goes first among places of the
    // same point (see Entry).
    void ofVertex(CZorvGePoint2d const& p, std::vector<NearPlace>& out, bool all) const
    {
        if (!(m_reach >= 0.0))
            return;
        std::vector<std::size_t>& near = m_near;
        near.clear();
        candidates(zorvGeOffsetPointBox(p, 0.0), near);
        ofVertex(p, near, out, all);
    }

    // The same among the candidates (ascending) of a query over a box holding the point's.
    void ofVertex(CZorvGePoint2d const& p, std::span<std::size_t const> near, std::vector<NearPlace>& out,
                  bool all) const
    {
        if (!(m_reach >= 0.0))
            return;
        ZorvGeBox const own = zorvGeOffsetPointBox(p, 0.0);
        double const d2 = reach() * reach();
        for (std::size_t s : near) {
            if (!ZorvGeBoxIndex::within(m_boxes[s], own, d2))
                continue;
            ZorvGeOffsetSegment const& seg = m_source.segment(s);
            // Out of reach of the circle holding the segment with its slack, by a margin far
            // beyond the rounding of the distance below.
            Reach const& h = m_slack[s];
            double const dx = p.x - h.x, dy = p.y - h.y;
            double const limit =
                h.r + m_reach + m_room + 1e-8 * std::max({h.magnitude, std::fabs(p.x), std::fabs(p.y)});
            if (dx * dx + dy * dy > limit * limit)
                continue;
            if (seg.slack.distanceTo(p.x, p.y) > m_reach + m_room)
                continue;
            CZorvGePoint2d const n = seg.type == CZorvGePolyline2d::kArcSeg ? seg.arc().closestPointTo(p, kArcClosestTol)
                                                                             : seg.line().closestPointTo(p, kTol);
            if (p.distanceTo(n) <= m_reach) {
                out.push_back({s, p, n});
                if (!all)
                    return;
            }
        }
    }

    // Appends the near places of the segment: with all, one for every source segment within
    // reach; else, of those at one point of the segment, only the first by source segment.
    void ofSegment(ZorvGeOffsetSegment const& ps, std::vector<NearPlace>& out, bool all) const
    {
        if (!(m_reach >= 0.0) || !counts(ps))
            return;
        std::vector<std::size_t>& near = m_near;
        near.clear();
        candidates(ps.box, near);
        ofSegment(ps, near, out, all);
    }

    // The same among the candidates (ascending) of a query over a box holding the segment's. The
    // source segments of the first places of the segment's start and end vertex, when given
    // (kNone: none), pass over the source segments whose places could only fall on the
    // segment's ends and come after the vertices' places there (see Entry): a place of the
    // start vertex from source segment s goes before the segment's places at its start from s
    // on, one of the end vertex before those from beyond s.
    void ofSegment(ZorvGeOffsetSegment const& ps, std::span<std::size_t const> near, std::vector<NearPlace>& out,
                   bool all, std::size_t startFirst = kNone, std::size_t endFirst = kNone) const
    {
        if (!(m_reach >= 0.0) || !counts(ps))
            return;
        Reach const own(ps.curve);
        double const d2 = reach() * reach();
        std::size_t const first = out.size();
        for (std::size_t s : near) {
            if (!ZorvGeBoxIndex::within(m_boxes[s], ps.box, d2))
                continue;
            ZorvGeOffsetSegment const& seg = m_source.segment(s);
            Reach const& other = m_reaches[s];
            // Apart by more than the reach even between the circles holding them.
            double const gap = m_reach + m_room + own.r + other.r;
            if (!((own.x - other.x) * (own.x - other.x) + (own.y - other.y) * (own.y - other.y) <
                  gap * gap * (1.0 + 1e-12)))
                continue;
            double const apart = apartBy(own, ps.curve, other, seg.curve, m_reach);
            if (apart > m_reach)
                continue;
            if (apart > 0.0 && startFirst != kNone && endFirst != kNone && s >= startFirst && s > endFirst &&
                nearestEndsOnEnds(seg.curve, ps.curve))
                continue;
            // The nearest points of the two segments. The arc's own closest point to a line or an
            // arc projects onto its circle from the other's point nearest its centre, or faces the
            // other arc across the line of centres; where the other cuts its circle beside the arc
            // that point lies far from the arc's end that comes nearest, and the place is missed.
            CZorvGePoint2d n, q;
            if (!(zorvGeOffsetNearest(seg.curve, ps.curve, n, q, apart > 0.0) <= m_reach))
                continue;
            bool repeat = false;
            for (std::size_t i = first; i < out.size() && !all && !repeat; ++i)
                repeat = samePoint(out[i].at, q);
            if (!repeat)
                out.push_back({s, q, n});
        }
    }

private:
    ZorvGeOffsetSegments const& m_source;
    double m_reach;
    double m_room;
    // Of each source segment: whether it counts, and its reach data, of the segment and with
    // its slack; and the source segments left to a query after the quick tests. Kept from one
    // offset to the next on the same thread.
    struct Storage {
        std::vector<char> counts;
        std::vector<Reach> reaches, slack;
        std::vector<ZorvGeBox> boxes;
        std::vector<std::size_t> near;
    };
    static Storage& storage()
    {
        thread_local Storage kept;
        return kept;
    }
    Storage& m_kept = storage();
    std::vector<char>& m_counts = m_kept.counts;
    std::vector<Reach>& m_reaches = m_kept.reaches;
    std::vector<Reach>& m_slack = m_kept.slack;
    std::vector<ZorvGeBox>& m_boxes = m_kept.boxes;
    std::vector<std::size_t>& m_near = m_kept.near;
};

// The near places of the outline's own vertices and whole segments, worked out once; a piece's
// inner vertices and segments are the outline's. Of the places of one vertex, or of one segment
// at one point, only the first by source segment is kept (the only one that can count); the
// whole lists are worked out again only where a parameter is not a number (see nearPlaces).
class OutlineNearPlaces {
public:
    OutlineNearPlaces(ZorvGeOffsetSegments const& outline, NearFinder const& finder)
        : m_outline(outline), m_finder(finder)
    {
        m_done.assign(outline.count(), 0);
        m_vertex.resize(outline.count());
        m_segment.resize(outline.count());
        m_places.clear();
        m_busy.clear();
        m_runs.assign((outline.count() + kRun - 1) / kRun, RunNear{});
        m_runNear.clear();
    }

    // Works out the places of vertices and segments lo .. hi, a run of the outline at a time.
    void prepare(std::size_t lo, std::size_t hi)
    {
        hi = std::min(hi, m_outline.count() - 1);
        for (std::size_t r = lo / kRun; r * kRun <= hi; ++r) {
            std::size_t const begin = std::max(lo, r * kRun), end = std::min(hi + 1, (r + 1) * kRun);
            bool any = false;
            for (std::size_t a = begin; a < end && !any; ++a)
                any = !m_done[a];
            if (!any)
                continue;
            std::span<std::size_t const> const near = runNear(r);
            for (std::size_t a = begin; a < end; ++a) {
                if (m_done[a])
                    continue;
                m_done[a] = 1;
                m_vertex[a].first = static_cast<std::uint32_t>(m_places.size());
                if (m_probed == a)
                    m_places.insert(m_places.end(), m_probe.begin(), m_probe.end());
                else
                    m_finder.ofVertex(m_outline.vertex(a), near, m_places, false);
                m_segment[a].first = static_cast<std::uint32_t>(m_places.size());
                m_vertex[a].count = m_segment[a].first - m_vertex[a].first;
                std::size_t const startFirst = m_vertex[a].count > 0 ? m_places[m_vertex[a].first].src : NearFinder::kNone;
                // The segment's end vertex lies in its box, and so within the run's.
                std::size_t const endFirst = a + 1 < m_outline.count() ? firstSource(a + 1, near) : NearFinder::kNone;
                m_finder.ofSegment(m_outline.segment(a), near, m_places, false, startFirst, endFirst);
                m_segment[a].count = static_cast<std::uint32_t>(m_places.size()) - m_segment[a].first;
                if (m_vertex[a].count > 0 || m_segment[a].count > 0)
                    m_busy.push_back(a);
            }
        }
        m_sorted = false;
    }

    // Appends the places of a piece's end vertex (seg null) or end segment, which lies on the
    // outline's segment a: among the candidates of a's run where the run's box holds the query's
    // box, else by a query of its own.
    void ofEnd(std::size_t a, CZorvGePoint2d const& p, ZorvGeOffsetSegment const* seg, std::vector<NearPlace>& out,
               bool all)
    {
        ZorvGeBox const q = seg ? seg->box : zorvGeOffsetPointBox(p, 0.0);
        std::span<std::size_t const> const near = runNear(a / kRun);
        ZorvGeBox const& box = m_runs[a / kRun].box;
        if (q.minX >= box.minX && q.minY >= box.minY && q.maxX <= box.maxX && q.maxY <= box.maxY) {
            if (seg)
                m_finder.ofSegment(*seg, near, out, all);
            else
                m_finder.ofVertex(p, near, out, all);
        } else if (seg) {
            m_finder.ofSegment(*seg, out, all);
        } else {
            m_finder.ofVertex(p, out, all);
        }
    }

    // Appends the places of the outline's vertices vlo .. vhi and segments slo .. shi as the
    // entries of piece vertex and segment a - base; with all, every place, worked out again.
    void collect(std::size_t base, std::size_t vlo, std::size_t vhi, std::size_t slo, std::size_t shi,
                 std::vector<Entry>& out, bool all)
    {
        if (all) {
            thread_local std::vector<NearPlace> places;
            for (std::size_t a = std::min(vlo, slo); a <= std::max(vhi, shi); ++a) {
                places.clear();
                if (a >= vlo && a <= vhi)
                    m_finder.ofVertex(m_outline.vertex(a), places, true);
                for (NearPlace const& p : places)
                    out.push_back({p.src, a - base, 0, p.at, p.n});
                places.clear();
                if (a >= slo && a <= shi)
                    m_finder.ofSegment(m_outline.segment(a), places, true);
                for (NearPlace const& p : places)
                    out.push_back({p.src, a - base, 1, p.at, p.n});
            }
            return;
        }
        if (!m_sorted) {
            std::sort(m_busy.begin(), m_busy.end());
            m_busy.erase(std::unique(m_busy.begin(), m_busy.end()), m_busy.end());
            m_sorted = true;
        }
        std::size_t const lo = std::min(vlo, slo);
        for (auto it = std::lower_bound(m_busy.begin(), m_busy.end(), lo); it != m_busy.end(); ++it) {
            std::size_t const a = *it;
            if (a > vhi && a > shi)
                break;
            if (a >= vlo && a <= vhi)
                for (std::uint32_t i = 0; i < m_vertex[a].count; ++i) {
                    NearPlace const& p = m_places[m_vertex[a].first + i];
                    out.push_back({p.src, a - base, 0, p.at, p.n});
                }
            if (a >= slo && a <= shi)
                for (std::uint32_t i = 0; i < m_segment[a].count; ++i) {
                    NearPlace const& p = m_places[m_segment[a].first + i];
                    out.push_back({p.src, a - base, 1, p.at, p.n});
                }
        }
    }

private:
    // The places of one vertex or segment: a run of m_places.
    struct Run {
        std::uint32_t first, count;
    };

    // The outline's runs of kRun segments: the box holding each run's segments (and so its
    // vertices, and the points of pieces cut from them, up to rounding), and the candidates of a
    // query over it (a run of m_runNear), looked up once when first asked for.
    static constexpr std::size_t kRun = 8;
    struct RunNear {
        ZorvGeBox box{0, 0, 0, 0};
        std::uint32_t first = 0, count = 0;
        bool found = false;
    };
    std::span<std::size_t const> runNear(std::size_t r)
    {
        RunNear& run = m_runs[r];
        if (!run.found) {
            std::size_t const begin = r * kRun, end = std::min(m_outline.count(), begin + kRun);
            ZorvGeBox box = m_outline.segment(begin).box;
            for (std::size_t a = begin + 1; a < end; ++a) {
                ZorvGeBox const& b = m_outline.segment(a).box;
                box = {std::min(box.minX, b.minX), std::min(box.minY, b.minY), std::max(box.maxX, b.maxX),
                       std::max(box.maxY, b.maxY)};
            }
            run.box = box;
            run.first = static_cast<std::uint32_t>(m_runNear.size());
            m_finder.candidates(box, m_runNear);
            run.count = static_cast<std::uint32_t>(m_runNear.size()) - run.first;
            run.found = true;
        }
        return std::span<std::size_t const>(m_runNear.data() + run.first, run.count);
    }

    // The source segment of the first place of vertex a (kNone: none), worked out among the
    // candidates of a query over a box holding the vertex's where not known yet (and kept for
    // the vertex's turn).
    std::size_t firstSource(std::size_t a, std::span<std::size_t const> near)
    {
        if (m_done[a])
            return m_vertex[a].count > 0 ? m_places[m_vertex[a].first].src : NearFinder::kNone;
        m_probe.clear();
        m_probed = a;
        m_finder.ofVertex(m_outline.vertex(a), near, m_probe, false);
        return m_probe.empty() ? NearFinder::kNone : m_probe.front().src;
    }
    std::vector<NearPlace> m_probe;
    std::size_t m_probed = NearFinder::kNone;
    ZorvGeOffsetSegments const& m_outline;
    NearFinder const& m_finder;
    // Kept from one offset to the next on the same thread, as the clipping's other working storage.
    struct Storage {
        std::vector<char> done;
        std::vector<Run> vertex, segment;
        std::vector<NearPlace> places;
        std::vector<std::size_t> busy, runNear;
        std::vector<RunNear> runs;
    };
    static Storage& storage()
    {
        thread_local Storage kept;
        return kept;
    }
    Storage& m_kept = storage();
    std::vector<char>& m_done = m_kept.done;
    std::vector<Run>& m_vertex = m_kept.vertex;
    std::vector<Run>& m_segment = m_kept.segment;
    std::vector<NearPlace>& m_places = m_kept.places;
    std::vector<std::size_t>& m_busy = m_kept.busy;
    std::vector<RunNear>& m_runs = m_kept.runs;
    std::vector<std::size_t>& m_runNear = m_kept.runNear;
    bool m_sorted = true;
};

// The near places (short lists) of pieces' end vertices and end segments, by their points and
// bulge to the last bit: a piece cut in two keeps its ends in the two parts, and the places of
// the ends it keeps are those worked out before.
class EndNearPlaces {
public:
    EndNearPlaces() { storage().clear(); }

    // The places of the vertex at p, worked out by work(out) when not known yet.
    template <typename Work>
    std::vector<NearPlace> const* ofVertex(CZorvGePoint2d const& p, Work&& work)
    {
        return find({bitsOf(p.x), bitsOf(p.y), 0, 0, 0, 0}, work);
    }

    // The same for the segment from a to b with the bulge (the set of a piece's end segments).
    template <typename Work>
    std::vector<NearPlace> const* ofSegment(CZorvGePoint2d const& a, CZorvGePoint2d const& b, double bulge, Work&& work)
    {
        return find({bitsOf(a.x), bitsOf(a.y), bitsOf(b.x), bitsOf(b.y), bitsOf(bulge), 1}, work);
    }

private:
    using Key = std::array<std::uint64_t, 6>;
    static std::uint64_t bitsOf(double v) { return std::bit_cast<std::uint64_t>(v); }
    static std::map<Key, std::vector<NearPlace>>& storage()
    {
        thread_local std::map<Key, std::vector<NearPlace>> kept;
        return kept;
    }
    template <typename Work>
    std::vector<NearPlace> const* find(Key const& key, Work& work)
    {
        auto [it, added] = m_found.try_emplace(key);
        if (added)
            work(it->second);
        return &it->second;
    }
    std::map<Key, std::vector<NearPlace>>& m_found = storage();
};

// Where a circle meets a piece: the first point and the last along the piece, with their
// parameters and the piece's segments they lie on (-1: on none).
struct CircleCrossings {
    CZorvGePoint2d first, last;
    double t0 = 0.0, t1 = 0.0;
    int s0 = -1, s1 = -1;
};

bool crossCircle(ZorvGeOffsetPiece const& piece, CZorvGeCircArc2d const& circle, CircleCrossings& out)
{
    thread_local std::vector<CZorvGePoint2d> points;
    points.clear();
    zorvGeOffsetIntersect(piece, circle, kTol, points);
    if (points.empty())
        return false;
    bool firstSet = false;
    for (CZorvGePoint2d const& p : points) {
        int s = -1;
        double const t = zorvGeOffsetParamAt(piece, p, kTol, &s);
        // Ordered by parameter: the first of the lowest and the last of the highest.
        if (!firstSet || t < out.t0) {
            out.t0 = t;
            out.first = p;
            out.s0 = s;
        }
        if (!firstSet || t >= out.t1) {
            out.t1 = t;
            out.last = p;
            out.s1 = s;
        }
        firstSet = true;
    }
    return true;
}

CZorvGeCircArc2d fullCircle(CZorvGePoint2d const& centre, double radius)
{
    CZorvGeCircArc2d circle;
    circle.set(centre, radius);
    return circle;
}

// Signature of a piece between passes: a pass that cuts it changes its start or its count.
struct Signature {
    std::size_t count;
    double x, y, b;
    explicit Signature(ZorvGeOffsetPiece const& p)
        : count(p.count()), x(p.vertex(0).x), y(p.vertex(0).y), b(p.bulge(0))
    {
    }
    bool operator==(Signature const& o) const { return count == o.count && x == o.x && y == o.y && b == o.b; }
};

// A piece cut out at both ends at one self-crossing beside a vertex of the outline, every vertex
// of it within 0.05 of that crossing: one of the small loops where offset segments cross just
// beside a vertex (the outline runs on, turns back and crosses itself where it goes on again). It
// is no offset and goes: where it lies within the distance margin of the source nothing else
// removes it, and left in place it keeps the pieces on either side from being joined into one.
// Four vertices of the gentle flower of 10,000 vertices (flower-gentle-10000.csv, shared data),
// (112.026608604,9.10003945834) bulge -0.01, (112.083992294,9.17559356754) bulge 0.01,
// (112.140619365,9.25116514568) bulge -0.01, (112.196486308,9.32675253338), open, offset by 2.28
// towards (0,0): the outline runs to (110.289045,10.581606), back to (110.280340,10.569407) and
// on again, crossing itself at (110.288078,10.580293) beside its vertex (110.288151,10.580385),
// and no point of it comes nearer to the source than 2.278. Passing that crossing over leaves the
// loop in the offset, which then crosses itself; cutting there and keeping the loop gives three
// pieces, which join into two polylines (the whole flower: 133 inward, 29 outward); without the
// loop: two pieces meeting at the crossing, joined into one (the flower: one closed polyline each
// way).
bool smallJoinLoop(ZorvGeOffsetSegments const& outline, std::vector<CZorvGePoint2d> const& piece)
{
    if (piece.size() < 3)
        return false;
    CZorvGePoint2d const& x = piece.front();
    if (!(x.x == piece.back().x && x.y == piece.back().y) || !zorvGeOffsetNearVertex(outline, x, kJoinNearVertex))
        return false;
    for (CZorvGePoint2d const& p : piece)
        if (!(x.distanceTo(p) <= kJoinNearVertex))
            return false;
    return true;
}

// Upper bounds of the outline's vertices' parameters (zorvGeOffsetParamAt), for passing over the
// vertices that lie for certain before a crossing. A vertex's parameter is that of its point on
// the first segment holding it, among the segments whose boxes meet the point's box (the same
// search); on segment j it lies below (the length before j + j's length) over the whole length.
// The bound adds room far beyond the kernel's tolerances and rounding: 1% of the segment's length
// (an arc of at most 100 of bulge keeps its length that well in the kernel's reckoning) and 1e-6
// (a point on a line may lie FLT_EPSILON past its end). It is given only for outlines whose
// numbers stay below 1e6 and whose length is a number; else the bound is infinite.
class VertexParamBound {
public:
    VertexParamBound(ZorvGeOffsetSegments const& outline, double tol)
        : m_outline(outline), m_tol(tol), m_length(outline.length())
    {
        m_usable = std::isfinite(m_length) && m_length > 0.0;
        for (std::size_t k = 0; k < outline.count() && m_usable; ++k) {
            ZorvGeOffsetSegment const& seg = outline.segment(k);
            CZorvGePoint2d const& p = outline.vertex(k);
            m_usable = std::fabs(p.x) < 1e6 && std::fabs(p.y) < 1e6 &&
                       (!seg.curve.isArc || (std::fabs(seg.curve.bulge) <= 100.0 && seg.curve.r < 1e6 &&
                                             std::fabs(seg.curve.cx) < 1e6 && std::fabs(seg.curve.cy) < 1e6));
        }
        m_run = static_cast<std::size_t>(-1);
    }

    // Above the parameter of vertex k (-1 where no segment can hold it, as the parameter then; 1
    // for the last vertex, whose parameter is taken to be 1).
    double above(std::size_t k)
    {
        if (k + 1 == m_outline.count())
            return 1.0;
        if (!m_usable)
            return INFINITY;
        constexpr std::size_t kRun = 8;
        std::size_t const run = k / kRun;
        if (run != m_run) {
            // The segments near a run of vertices, found once.
            m_run = run;
            m_near.clear();
            std::size_t const end = std::min(m_outline.count(), (run + 1) * kRun);
            ZorvGeBox box = zorvGeOffsetPointBox(m_outline.vertex(run * kRun), m_tol);
            for (std::size_t i = run * kRun + 1; i < end; ++i) {
                ZorvGeBox const b = zorvGeOffsetPointBox(m_outline.vertex(i), m_tol);
                box = {std::min(box.minX, b.minX), std::min(box.minY, b.minY), std::max(box.maxX, b.maxX),
                       std::max(box.maxY, b.maxY)};
            }
            m_outline.index().query(box, [&](int j) { m_near.push_back(static_cast<std::size_t>(j)); });
        }
        ZorvGeBox const own = zorvGeOffsetPointBox(m_outline.vertex(k), m_tol);
        double reach = -1.0;
        for (std::size_t j : m_near) {
            ZorvGeOffsetSegment const& seg = m_outline.segment(j);
            if (!seg.measured() || !seg.box.overlaps(own))
                continue;
            double const len = seg.length();
            reach = std::max(reach, m_outline.lengthBefore(j) + len + 0.01 * len + 1e-6);
        }
        if (reach < 0.0)
            return -1.0;
        return std::min(1.0, reach / m_length);
    }

private:
    ZorvGeOffsetSegments const& m_outline;
    double m_tol;
    double m_length;
    bool m_usable = false;
    std::size_t m_run;
    std::vector<std::size_t> m_near;
};

class Clipper {
public:
    Clipper(ZorvGeOffsetSegments const& source, CZorvGePolyline2d const& sourcePolyline,
            ZorvGeOffsetSegments const& outline, double distance, double room)
        : m_source(source), m_sourcePolyline(sourcePolyline), m_outline(outline), m_distance(distance),
          m_finder(source, distance, room), m_outlineNear(outline, m_finder),
          m_budget(kBasePasses + kPassesPerVertex * (outline.count() + source.count()))
    {
    }

    void splitAtCrossings(ZorvGeOffsetSegments const& other);
    void contactWithSource();
    void alongTheSource();
    void distanceClipping(std::vector<void*>& results);

private:
    bool touchesSource(ZorvGeOffsetPiece const& piece, std::vector<CZorvGePoint2d>& points, bool firstOnly) const
    {
        points.clear();
        zorvGeOffsetIntersect(m_source, piece, kTol, points, firstOnly);
        return !points.empty();
    }
    // One pass of stage 3 over the piece; false when it dropped the piece.
    bool alongPass(ZorvGeOffsetPiece& piece, std::vector<CZorvGePoint2d> const& touching);
    // The near places of the piece, keyed by parameter.
    void nearPlaces(ZorvGeOffsetPiece const& piece, std::map<double, CZorvGePoint2d>& places);
    // The same from the short lists of places, or with all from the whole lists; false when a
    // parameter of the short lists is not a number.
    bool nearPlaces(ZorvGeOffsetPiece const& piece, std::map<double, CZorvGePoint2d>& places, bool all);
    // One pass of stage 4 over the piece; false when it dropped the piece.
    bool distancePass(ZorvGeOffsetPiece& piece, std::map<double, CZorvGePoint2d> const& places);

    ZorvGeOffsetSegments const& m_source;
    CZorvGePolyline2d const& m_sourcePolyline;
    ZorvGeOffsetSegments const& m_outline;
    double m_distance;
    NearFinder m_finder;
    OutlineNearPlaces m_outlineNear;
    EndNearPlaces m_ends;
    std::vector<PiecePtr> m_split, m_along, m_candidates;
    // The passes left to stages 3 and 4; every pass over a piece spends one.
    std::size_t m_budget;
};

void Clipper::splitAtCrossings(ZorvGeOffsetSegments const& other)
{
    ZorvGeOffsetSegments const& A = m_outline;
    std::size_t const n = A.count();
    std::vector<CZorvGePoint2d> const& v = A.vertices();
    std::vector<double> const& b = A.bulges();
    std::vector<CZorvGePoint2d> withOther;
    zorvGeOffsetIntersect(A, other, kTol, withOther);
    std::map<double, ZorvGeOffsetSelfCrossing> self;
    zorvGeOffsetSelfIntersect(A, kTol, kJoinNearVertex, self);
    std::map<double, CZorvGePoint2d> crossings;
    for (CZorvGePoint2d const& p : withOther)
        crossings.emplace(zorvGeOffsetParamAt(A, p, kTol), p);
    // Of the self-crossings within 0.05 of a vertex, only the joints of neighbouring segments and
    // the points on one of the two segments only by the arc's 0.001 of angle past its end are
    // passed over; every other self-crossing cuts the outline, on both segments that cross there.
    // Passing over every self-crossing within 0.05 of a vertex leaves in the pieces the small
    // loops where offset segments cross just beside a vertex: the stars of cases 9 and 11 of
    // tests/fixtures/offset/crossing-corner-legs.csv gave results crossing themselves at
    // (-0.094,0.103) and (0.113,0.014), and the flower of 1,000 vertices (flower-1000.csv in the
    // shared data) offset outward by 2.28 fell apart in 16 pieces where the distance clipping cut
    // such loops out, instead of one closed polyline.
    for (auto const& [key, c] : self) {
        if (zorvGeOffsetNearVertex(A, c.p, kJoinNearVertex) && !(c.onBoth && !c.joint))
            continue;
        crossings.emplace(key, c.p);
        crossings.emplace(zorvGeOffsetKeyOn(A, c.other, c.p, kTol), c.p);
    }
    // Nothing to cut at: the outline goes on as it is to the distance clipping.
    if (crossings.empty()) {
        m_candidates.push_back(std::make_unique<ZorvGeOffsetPiece>(A, 0, v, b));
        return;
    }
    auto paramOfVertex = [&](std::size_t k) { return k + 1 == n ? 1.0 : zorvGeOffsetParamAt(A, v[k], kTol); };
    double const startParam = paramOfVertex(0);
    VertexParamBound bound(A, kTol);
    std::vector<CZorvGePoint2d> cv;
    std::vector<double> cb;
    std::size_t base = 0;
    std::size_t u = 0;
    for (auto const& [t, X] : crossings) {
        if (!(t > startParam))
            continue;
        std::size_t w = u;
        // A vertex whose parameter lies for certain below the crossing's is passed without
        // working the parameter out.
        while (w < n && (t > bound.above(w) || t > paramOfVertex(w))) {
            cv.push_back(v[w]);
            cb.push_back(b[w]);
            ++w;
        }
        u = w;
        if (w == 0 || cv.empty())
            continue;
        std::size_t const seg = w - 1;
        ZorvGeOffsetSegment const& s = A.segment(seg);
        double r = 0.0;
        if (s.type == CZorvGePolyline2d::kArcSeg) {
            CZorvGeCircArc2d G(s.arc());
            // An earlier crossing on the same segment, or its start vertex, begins what is left.
            if (cb.back() != 0.0) {
                double const a = G.center().angleTo(cv.back());
                if (b[seg] > 0.0)
                    G.setStartAngle(a);
                else
                    G.setEndAngle(a);
            }
            cb.back() = zorvGeOffsetPartBulge(G, b[seg], X, true);
            r = zorvGeOffsetPartBulge(G, b[seg], X, false);
        }
        cv.push_back(X);
        cb.push_back(0.0);
        if (!smallJoinLoop(A, cv))
            m_split.push_back(std::make_unique<ZorvGeOffsetPiece>(A, base, std::move(cv), std::move(cb)));
        cv.assign(1, X);
        cb.assign(1, r);
        base = seg;
    }
    for (std::size_t k = u; k < n; ++k) {
        cv.push_back(v[k]);
        cb.push_back(b[k]);
    }
    m_split.push_back(std::make_unique<ZorvGeOffsetPiece>(A, base, std::move(cv), std::move(cb)));
}

void Clipper::contactWithSource()
{
    std::vector<CZorvGePoint2d> points;
    for (PiecePtr& piece : m_split) {
        if (piece->count() < 2)
            continue;
        if (!touchesSource(*piece, points, true)) {
            m_candidates.push_back(std::move(piece));
            continue;
        }
        bool along = true;
        for (std::size_t k = 0; k < piece->count() && along; ++k)
            along = zorvGeOffsetSegAt(m_source, piece->vertex(k), kTol) >= 0;
        if (along)
            m_along.push_back(std::move(piece));
    }
    m_split.clear();
}

bool Clipper::alongPass(ZorvGeOffsetPiece& piece, std::vector<CZorvGePoint2d> const& touching)
{
    double const d = m_distance;
    for (CZorvGePoint2d const& q : touching) {
        CZorvGeCircArc2d const W = fullCircle(q, d);
        CircleCrossings c;
        if (!crossCircle(piece, W, c))
            continue;
        int const sf = c.s0;
        int const sl = c.s1;
        if (sf < 0 || sl < 0)
            continue;
        CZorvGePoint2d const P0 = piece.vertex(0);
        CZorvGePoint2d const Pn = piece.vertex(piece.count() - 1);
        bool keepFront = true, keepBack = true;
        if (std::fabs(c.t0 - c.t1) < kAlongSingle) {
            if (c.t0 <= kMargin || 1.0 - c.t1 <= kMargin)
                return false;
            if (W.isInside(P0, kTol))
                keepFront = false;
            else
                keepBack = false;
        }
        if (c.t0 > kMargin && keepFront) {
            CZorvGePoint2d const N = m_sourcePolyline.closestPointTo(P0, kTol);
            if (!(N.distanceTo(P0) > d + kMargin || N.distanceTo(c.first) > d + kMargin))
                return false;
            m_along.push_back(piece.frontPart(c.first, static_cast<std::size_t>(sf)));
            if (!keepBack)
                return false;
        }
        if (keepBack && 1.0 - c.t1 > kMargin) {
            CZorvGePoint2d const N = m_sourcePolyline.closestPointTo(Pn, kTol);
            if (!(N.distanceTo(Pn) > d + kMargin || N.distanceTo(c.last) > d + kMargin))
                return false;
            piece.becomeBackPart(c.last, static_cast<std::size_t>(sl));
        }
    }
    return true;
}

void Clipper::alongTheSource()
{
    std::vector<CZorvGePoint2d> touching;
    // Pieces appended while the list is walked are taken in their turn.
    for (std::size_t i = 0; i < m_along.size(); ++i) {
        PiecePtr piece = std::move(m_along[i]);
        for (int pass = 0; pass < kMaxPasses && piece && piece->count() >= 2 && m_budget > 0; ++pass) {
            --m_budget;
            if (!touchesSource(*piece, touching, false)) {
                m_candidates.push_back(std::move(piece));
                break;
            }
            Signature const before(*piece);
            if (!alongPass(*piece, touching)) {
                piece.reset();
                break;
            }
            if (piece->count() >= 2 && Signature(*piece) == before) {
                m_candidates.push_back(std::move(piece));
                break;
            }
        }
    }
    m_along.clear();
}

void Clipper::nearPlaces(ZorvGeOffsetPiece const& piece, std::map<double, CZorvGePoint2d>& places)
{
    if (!nearPlaces(piece, places, false))
        nearPlaces(piece, places, true);
}

bool Clipper::nearPlaces(ZorvGeOffsetPiece const& piece, std::map<double, CZorvGePoint2d>& places, bool all)
{
    thread_local std::vector<Entry> entries;
    thread_local std::vector<NearPlace> fresh;
    entries.clear();
    std::size_t const n = piece.count();
    std::size_t const base = piece.base();
    // Inner vertices 1 .. n - 2 and inner segments 1 .. n - 3 are the outline's.
    if (n >= 3)
        m_outlineNear.collect(base, base + 1, base + n - 2, base + 1, n >= 4 ? base + n - 3 : base, entries, all);
    auto addFresh = [&](std::size_t k, int kind) {
        // The outline's segment the end lies on: the piece's last vertex ends its last segment.
        std::size_t const on = base + (k + 1 == n ? n - 2 : k);
        auto work = [&](std::vector<NearPlace>& out) {
            m_outlineNear.ofEnd(on, piece.vertex(k), kind == 0 ? nullptr : &piece.segment(k), out, all);
        };
        std::vector<NearPlace> const* found = nullptr;
        if (!all)
            found = kind == 0 ? m_ends.ofVertex(piece.vertex(k), work)
                              : m_ends.ofSegment(piece.vertex(k), piece.vertex(k + 1), piece.bulge(k), work);
        if (!found) {
            fresh.clear();
            work(fresh);
            found = &fresh;
        }
        for (NearPlace const& p : *found)
            entries.push_back({p.src, k, kind, p.at, p.n});
    };
    addFresh(0, 0);
    addFresh(0, 1);
    if (n >= 3)
        addFresh(n - 2, 1);
    addFresh(n - 1, 0);
    std::stable_sort(entries.begin(), entries.end());
    // The parameter of each entry's point. Points repeat (a vertex's place and a place of a
    // segment at its end): the walk along the piece is made once for each point, found by its
    // bits, and only the point's first entry can add a place (the later ones find its parameter
    // taken). The places left out of the short lists are such later ones. A parameter that is not
    // a number, though, orders with no key: where one comes up, every place of the whole lists is
    // handed on in turn.
    thread_local std::vector<std::size_t> order;
    thread_local std::vector<double> param;
    thread_local std::vector<char> first;
    std::size_t const count = entries.size();
    order.resize(count);
    param.resize(count);
    first.assign(count, 0);
    for (std::size_t i = 0; i < count; ++i)
        order[i] = i;
    auto bits = [&](std::size_t i) {
        return std::pair(std::bit_cast<std::uint64_t>(entries[i].at.x), std::bit_cast<std::uint64_t>(entries[i].at.y));
    };
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return bits(a) < bits(b); });
    for (std::size_t g = 0; g < count;) {
        double const t = zorvGeOffsetParamAt(piece, entries[order[g]].at, kTol);
        if (std::isnan(t) && !all)
            return false;
        std::size_t h = g, earliest = order[g];
        for (; h < count && bits(order[h]) == bits(order[g]); ++h) {
            param[order[h]] = t;
            earliest = std::min(earliest, order[h]);
        }
        first[earliest] = 1;
        g = h;
    }
    places.clear();
    for (std::size_t i = 0; i < count; ++i)
        if (all || first[i])
            places.emplace(param[i], entries[i].n);
    return true;
}

bool Clipper::distancePass(ZorvGeOffsetPiece& piece, std::map<double, CZorvGePoint2d> const& places)
{
    for (auto const& [t, N] : places) {
        CZorvGeCircArc2d const W = fullCircle(N, m_distance);
        CircleCrossings c;
        // A piece that never meets the circle lies wholly inside it, and is dropped, or wholly
        // outside: the piece was cut short of this near place by an earlier circle, and the place
        // is passed over. Dropping it whatever loses valid offset: the 20 beads of
        // beads-1000.csv (shared data) offset by 2 towards (5,0) give 20 islands, two of them
        // then left open, each short of a stretch 0.67 long.
        if (!crossCircle(piece, W, c)) {
            if (!W.isInside(piece.vertex(0), kTol))
                continue;
            return false;
        }
        CZorvGePoint2d const P0 = piece.vertex(0);
        CZorvGePoint2d const Pn = piece.vertex(piece.count() - 1);
        bool keepFront = true, keepBack = true;
        // A single crossing: the first and last crossings lie within 0.002 of each other by
        // parameter.
        if (std::fabs(c.t0 - c.t1) < kMargin) {
            if (c.t0 <= kMargin) {
                if (W.isInside(Pn, kTol))
                    return false;
            } else if (1.0 - c.t1 <= kMargin) {
                if (W.isInside(P0, kTol))
                    return false;
            } else if (W.isInside(P0, kTol)) {
                keepFront = false;
            } else {
                keepBack = false;
            }
        } else if (c.t0 <= kMargin && 1.0 - c.t1 <= kMargin) {
            return false;
        }
        if (c.t0 > kMargin && keepFront) {
            int const s = c.s0;
            // A front part ending where the piece ends is no cut: the piece ends on the circle,
            // and cutting it there would hand the same piece on again and again without end. The
            // piece is dropped, as one that a pass leaves unchanged.
            if (s >= 0 && c.first.distanceTo(Pn) <= kTol)
                return false;
            if (s >= 0) {
                PiecePtr front = piece.frontPart(c.first, static_cast<std::size_t>(s));
                if (front->length() > kMargin)
                    m_candidates.push_back(std::move(front));
                // Without a back part (its end lies inside the circle) nothing of it is left.
                if (1.0 - c.t1 <= kMargin || !keepBack)
                    return false;
            }
        }
        if (1.0 - c.t1 > kMargin && keepBack) {
            int const s = c.s1;
            if (s >= 0)
                piece.becomeBackPart(c.last, static_cast<std::size_t>(s));
        }
    }
    return true;
}

void Clipper::distanceClipping(std::vector<void*>& results)
{
    // The near places of every candidate's stretch of the outline, once.
    for (PiecePtr const& piece : m_candidates)
        if (piece->count() >= 3)
            m_outlineNear.prepare(piece->base() + 1, piece->base() + piece->count() - 2);
    std::map<double, CZorvGePoint2d> places;
    // Every pass cuts a piece, but where rounding shaves a cut down to nothing the front parts
    // could follow one another without end: stages 3 and 4 make at most m_budget passes in all
    // (every pass counted, the first over each piece too), and the pieces still waiting after
    // them are dropped. A closed polyline of six vertices out at 1e270 (the fuzz input
    // (-1.5,4.7e-62), (8589934615.99,4.7e-62) bulge -1, (-1.5,-1.5), (-1.06e270,4.7e-62), (0,0),
    // (-3.1e231,2.8e-135), offset by 1 towards (5,3)) cut a front part of two vertices off every
    // piece, each front part the next piece, over 140,000 of them; counting only the passes after
    // a piece's first let that go on. The shared offset shapes take at most 503 passes (the beads
    // of 10,000 vertices inward), a thirtieth of a pass per vertex of the two.
    // Pieces appended while the list is walked are taken in their turn.
    for (std::size_t i = 0; i < m_candidates.size(); ++i) {
        PiecePtr piece = std::move(m_candidates[i]);
        for (int pass = 0; piece && piece->count() >= 2 && m_budget > 0; ++pass) {
            --m_budget;
            nearPlaces(*piece, places);
            if (places.empty()) {
                // Arcs so large that their squares overflow (radii beyond 1e154) give points and
                // bulges that are not numbers: such a piece cannot be drawn and is dropped. A
                // closed polyline through (0,-1.5), (10,-1.5) and (-1e270,0) with bulge 20 there,
                // offset by 1, gave one.
                if (piece->finite())
                    results.push_back(piece->toPolyline());
                break;
            }
            Signature const before(*piece);
            if (pass == kMaxPasses || !distancePass(*piece, places) || Signature(*piece) == before)
                break;
        }
    }
    m_candidates.clear();
}

// The extent of the lists' coordinates and the distance, for the room left for rounding.
double extentOf(std::vector<CZorvGePoint2d> const& v, double e)
{
    for (CZorvGePoint2d const& p : v)
        e = std::max({e, std::fabs(p.x), std::fabs(p.y)});
    return e;
}

} // namespace

int CZorvGePolyline2d::clipOffsetPoly(std::vector<CZorvGePoint2d>& vertices, std::vector<double>& bulges,
                                      std::vector<CZorvGePoint2d>& otherVertices, std::vector<double>& otherBulges,
                                      double distance, std::vector<void*>& results) const
{
    // An empty outline is one empty piece, which has too few vertices to be kept.
    if (vertices.size() < 2 || !(distance > 0.0))
        return static_cast<int>(results.size());
    thread_local ZorvGeOffsetSegments source, outline, other;
    source.build(m_vertices, m_bulges, m_closed);
    outline.build(vertices, bulges, false);
    other.build(otherVertices, otherBulges, false);
    double const room = 1e-9 * extentOf(m_vertices, extentOf(vertices, std::max(distance, 1.0)));
    Clipper clipper(source, *this, outline, distance, room);
    clipper.splitAtCrossings(other);
    clipper.contactWithSource();
    clipper.alongTheSource();
    clipper.distanceClipping(results);
    return static_cast<int>(results.size());
}
