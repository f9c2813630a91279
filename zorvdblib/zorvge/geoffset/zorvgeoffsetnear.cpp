// The offset clipping's near places (zorvgeoffsetnear.h): the finder with the bounds by which it
// passes over source segments out of reach, and the kept lists of the outline's places.
#include "zorvge/geoffset/zorvgeoffsetnear.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <optional>
#include <type_traits>

namespace {

// The tolerances of the closest point on a source line and on a source arc.
constexpr double kTol = FLT_EPSILON;
constexpr double kNearArcClosestTol = 0.001;

// The square of the distance from (px, py) to the chord of r (to rounding: the bounds that use
// it leave room far beyond).
inline double chordDistance2(ZorvGeOffsetReach const& r, double px, double py)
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
double offCircle(ZorvGeOffsetCurve const& a, ZorvGeOffsetReach const& rb, ZorvGeOffsetCurve const& b)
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

// True when the circles of the arcs a and b lie one inside the other with more than by between
// them, so that every point of one arc lies farther than by from every point of the other: for
// points p and q of the circles, |p - q| >= |ra - rb| - |ca - cb| (the triangle inequality through
// the centres). This is how an arc's offset lies from its own source arc and from the source's
// other arcs about that centre, whichever way the preparation turned or cut it. Squares, no root:
// both sides are worked out to a few units in the last place of the numbers' size, which the
// caller's margin (1e-8 of that size, in by) leaves far behind, as it does the rounding of the
// arcs' ends about their circles.
inline bool nestedApart(ZorvGeOffsetCurve const& a, ZorvGeOffsetCurve const& b, double by)
{
    double const g = std::fabs(a.r - b.r) - by;
    double const dx = a.cx - b.cx, dy = a.cy - b.cy;
    return g > 0.0 && dx * dx + dy * dy < g * g;
}

// A distance the two segments are known to lie farther apart than, by a margin far beyond
// rounding (that of the nearest points worked out for them, and the tolerance within which those
// take them to meet); no more than 0 when none is known. Three bounds: the distance between their
// chords less their sagittas (chords that cross come within half the shorter chord of one
// another's ends; farther, the chords' distance is that of an end to the other chord); between
// two arcs, whether their circles lie one inside the other farther apart than enough and slack
// (nestedApart; the bound is then that, with the margin); and how far one keeps from the circle
// of the other where that is an arc. The first is the one needed between segments side by side
// along a line or a flat curve, and the cheapest: the others are tried only where it does not
// tell. The second is the one between an arc's offset and the source's arcs about its centre, the
// third between arcs about one centre and their offset's neighbours. (NestedTried: the caller has
// tried the second already.)
template <bool NestedTried>
double apartBy(ZorvGeOffsetReach const& a, ZorvGeOffsetCurve const& ca, ZorvGeOffsetReach const& b,
               ZorvGeOffsetCurve const& cb, double enough, double slack, bool& within)
{
    within = false;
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
            if (bound > 0.0 && d + a.sagitta + b.sagitta + margin < enough) {
                within = true;
                return bound;
            }
        }
    }
    if (bound > enough || (!ca.isArc && !cb.isArc))
        return bound;
    if (!NestedTried && ca.isArc && cb.isArc && nestedApart(ca, cb, enough + slack + margin))
        return enough + slack + margin;
    // The other's circle first: it is the one that tells most often (the source's circles
    // against the outline's segments).
    double const other = offCircle(cb, a, ca) - margin;
    if (other > enough)
        return other;
    return std::max({bound, offCircle(ca, b, cb) - margin, other});
}

// The largest value over the segment c of the linear function g . (p - o) (g = (gx, gy)): at an
// end, or at the arc's point facing along g where that lies within its sweep.
double largestAlong(ZorvGeOffsetCurve const& c, double gx, double gy, double ox, double oy)
{
    double best = std::max(gx * (c.x0 - ox) + gy * (c.y0 - oy), gx * (c.x1 - ox) + gy * (c.y1 - oy));
    if (c.isArc && c.withinSweep(gx, gy))
        best = std::max(best, gx * (c.cx - ox) + gy * (c.cy - oy) + c.r * zorvGeLength(gx, gy));
    return best;
}

// True when the kernel's closest point of an arc to (px, py) is for certain one of the arc's ends:
// the point lies behind the line through the centre and one end of the arc with its slack (the arc
// turned back and on by the angle within which the kernel takes a point of its circle as on it),
// farther from that line than margin (1e-8 of the numbers' size) and the rounding of the
// distance from it. The kernel takes the direction of the point from its centre by atan2 and
// compares its angle with those of the ends, less and plus the slack; a point beyond that, by
// more than the rounding of those angles and of the kernel's centre (a few units in the last
// place of the numbers' size), is not taken as lying on the arc, and its closest point is the
// nearer end. slack is the arc with its slack; of at most half a turn with it (so that the points
// outside it are those behind either line).
bool kernelTakesAnEnd(ZorvGeOffsetCurve const& slack, double px, double py, double margin)
{
    if (!(std::fabs(slack.bulge) <= 1.0))
        return false;
    double const vx = px - slack.cx, vy = py - slack.cy;
    double const ax = slack.x0 - slack.cx, ay = slack.y0 - slack.cy, bx = slack.x1 - slack.cx, by = slack.y1 - slack.cy;
    double const s = slack.ccwArc ? 1.0 : -1.0;
    // Each cross product is the radius times the point's distance from the line (to rounding).
    double const limit = -slack.r * (margin + 1e-9 * (std::fabs(vx) + std::fabs(vy)));
    return s * (ax * vy - ay * vx) < limit || s * (vx * by - vy * bx) < limit;
}

// True when the kernel's closest point of the arc c (slack: with its slack) to (px, py) is for
// certain one of its ends (kernelTakesAnEnd), and both lie farther from the point than reach by
// more than margin, far beyond the rounding of the kernel's ends and distances.
bool kernelTakesFarEnd(ZorvGeOffsetCurve const& slack, ZorvGeOffsetCurve const& c, double px, double py, double margin,
                       double reach)
{
    if (!slack.isArc || !kernelTakesAnEnd(slack, px, py, margin))
        return false;
    return std::min(zorvGeLength(px - c.x0, py - c.y0), zorvGeLength(px - c.x1, py - c.y1)) - margin > reach;
}

// True when every point of the segment b lies, by a margin far beyond rounding, where its nearest
// point on the segment a is one of a's ends: beyond the line square to a line segment through one
// of its ends, or behind the line through an arc's centre and one of its ends, on the side away
// from the arc (an arc of at most half a turn lies wholly on one side of each; for a point there
// the nearest point of the circle lies outside the sweep, and the nearer end is the nearest point
// of the arc). Each test is the largest value over b of a linear function (largestAlong), worked
// out to within a few units in the last place of the numbers' size times the gradient's, below
// the margin of 1e-8 of that. Only a side b's start lies on is looked at: b cannot lie wholly on
// one its start does not.
bool nearestOnEnds(ZorvGeOffsetCurve const& a, ZorvGeOffsetCurve const& b, double magnitude)
{
    auto beyond = [&](double gx, double gy, double ox, double oy) {
        return largestAlong(b, gx, gy, ox, oy) < -1e-8 * (std::fabs(gx) + std::fabs(gy)) * magnitude;
    };
    if (!a.isArc) {
        double const dx = a.x1 - a.x0, dy = a.y1 - a.y0;
        if (dx * (b.x0 - a.x0) + dy * (b.y0 - a.y0) < 0.0)
            return beyond(dx, dy, a.x0, a.y0);
        return beyond(-dx, -dy, a.x1, a.y1);
    }
    if (std::fabs(a.bulge) > 1.0)
        return false;
    // Behind the start: s * cross(start - centre, p - centre) < 0; behind the end:
    // s * cross(p - centre, end - centre) < 0.
    double const s = a.ccwArc ? 1.0 : -1.0;
    double const ax = a.x0 - a.cx, ay = a.y0 - a.cy, bx = a.x1 - a.cx, by = a.y1 - a.cy;
    double const vx = b.x0 - a.cx, vy = b.y0 - a.cy;
    return (s * (ax * vy - ay * vx) < 0.0 && beyond(-s * ay, s * ax, a.cx, a.cy)) ||
           (s * (vx * by - vy * bx) < 0.0 && beyond(s * by, -s * bx, a.cx, a.cy));
}

// A distance the two segments lie farther apart than, by a margin far beyond rounding, where the
// nearest points of one of them to every point of the other are its ends: then the segments lie
// as far apart as the nearer of those ends lies from the other (each distance worked out in
// closed form, to rounding); 0 where neither is known. This is the bound between an outline's
// segment and the source segments beside the one it is the offset of, which lie at the distance
// itself, 0.002 beyond the reach, meeting it only at an end.
// (Out of line, and the distances asked through one call: more calls of the segment's distance
// in this file made the compiler stop inlining it in the offset's other searches.)
[[gnu::noinline]] double endsApartBy(ZorvGeOffsetCurve const& a, ZorvGeOffsetCurve const& b, double magnitude)
{
    ZorvGeOffsetCurve const* to = nullptr;
    ZorvGeOffsetCurve const* from = nullptr;
    if (nearestOnEnds(a, b, magnitude)) {
        to = &b;
        from = &a;
    } else if (nearestOnEnds(b, a, magnitude)) {
        to = &a;
        from = &b;
    } else {
        return 0.0;
    }
    double nearest = INFINITY;
    for (int end = 0; end < 2; ++end)
        nearest = std::min(nearest, to->distanceTo(end ? from->x1 : from->x0, end ? from->y1 : from->y0));
    return nearest - 1e-8 * magnitude;
}

// An arc's ends about its centre and its turn, worked out once for the several directions asked
// of it: within() is ZorvGeOffsetCurve::withinSweep, the same steps on the same numbers.
struct SweepOf {
    double ax, ay, bx, by, s;
    bool half;
    explicit SweepOf(ZorvGeOffsetCurve const& c)
        : ax(c.x0 - c.cx), ay(c.y0 - c.cy), bx(c.x1 - c.cx), by(c.y1 - c.cy), s(c.ccwArc ? 1.0 : -1.0),
          half(std::fabs(c.bulge) <= 1.0)
    {
    }
    bool within(double vx, double vy) const
    {
        if (half)
            return s * (ax * vy - ay * vx) >= 0.0 && s * (vx * by - vy * bx) >= 0.0;
        return !(s * (bx * vy - by * vx) > 0.0 && s * (vx * ay - vy * ax) > 0.0);
    }
};

// What nearestEndsOnEnds asks of the segment b alone, worked out once for all the source segments
// weighed against it: an arc's sweep; a line's direction and its square length, and whether the
// points the search takes to a line before its start and beyond its end are its ends to the last
// bit (so, with the square length a number above 0, whether a line can answer at all).
struct EndsOf {
    ZorvGeOffsetCurve const& b;
    SweepOf sweep;
    double dx, dy, dd;
    bool lineEnds;
    explicit EndsOf(ZorvGeOffsetCurve const& c)
        : b(c), sweep(c), dx(c.x1 - c.x0), dy(c.y1 - c.y0), dd(dx * dx + dy * dy), lineEnds(false)
    {
        if (!c.isArc && dd > 0.0)
            lineEnds = zorvGeOffsetSamePoint({c.x0 + 0.0 * dx, c.y0 + 0.0 * dy}, {c.x0, c.y0}) &&
                       zorvGeOffsetSamePoint({c.x0 + 1.0 * dx, c.y0 + 1.0 * dy}, {c.x1, c.y1});
    }
};

// True when each of the arc a's two points facing along (ux, uy) and against it that falls within
// a's sweep passes `holds` (the steps both of nearestEndsOnEnds' cases take for an arc a).
template <class Holds>
[[gnu::always_inline]] inline bool facingPointsHold(ZorvGeOffsetCurve const& a, double ux, double uy,
                                                   Holds const& holds)
{
    double const len = zorvGeLength(ux, uy);
    if (len > 0.0) {
        ux *= a.r / len;
        uy *= a.r / len;
        SweepOf const sweep(a);
        for (double sgn : {1.0, -1.0})
            if (sweep.within(sgn * ux, sgn * uy) && !holds(a.cx + sgn * ux, a.cy + sgn * uy))
                return false;
    }
    return true;
}

// True when every pair of points the nearest-point search weighs for the two segments, apart
// (their meeting points not looked for), ends on b at one of its ends exactly (see
// zorvGeOffsetNearest, whose steps these follow). b an arc: neither a's ends, nor the points of a
// facing b's centre, nor b's points facing a, fall within b's sweep. b a line: the points of a
// the search takes to b (its ends, and an arc's points facing along b's normal within its sweep)
// lie strictly before b's start or beyond its end along it, so that the search takes them to b's
// start or end (worked out as it does, and the same to the last bit as the ends: EndsOf).
bool nearestEndsOnEnds(ZorvGeOffsetCurve const& a, EndsOf const& e)
{
    ZorvGeOffsetCurve const& b = e.b;
    if (!b.isArc) {
        if (!e.lineEnds)
            return false;
        auto toAnEnd = [&](double px, double py) {
            double const t = ((px - b.x0) * e.dx + (py - b.y0) * e.dy) / e.dd;
            return t < 0.0 || t > 1.0;
        };
        if (!toAnEnd(a.x0, a.y0) || !toAnEnd(a.x1, a.y1))
            return false;
        return !a.isArc || facingPointsHold(a, b.y0 - b.y1, b.x1 - b.x0, toAnEnd);
    }
    // A point whose nearest point on b is one of b's ends. (The direction has a length exactly
    // where the sum of the squares is more than 0: the length is its root where that keeps its
    // digits, else hypot, which is more than 0 there too.)
    auto toAnEnd = [&](double px, double py) {
        double const vx = px - b.cx, vy = py - b.cy;
        return !(vx * vx + vy * vy > 0.0 && e.sweep.within(vx, vy));
    };
    if (!toAnEnd(a.x0, a.y0) || !toAnEnd(a.x1, a.y1))
        return false;
    if (a.isArc && !facingPointsHold(a, b.cx - a.cx, b.cy - a.cy, toAnEnd))
        return false;
    double ux = a.isArc ? a.cx - b.cx : a.y0 - a.y1;
    double uy = a.isArc ? a.cy - b.cy : a.x1 - a.x0;
    double const len = zorvGeLength(ux, uy);
    if (len > 0.0) {
        ux *= b.r / len;
        uy *= b.r / len;
        for (double sgn : {1.0, -1.0})
            if (e.sweep.within(sgn * ux, sgn * uy))
                return false;
    }
    return true;
}

} // namespace

ZorvGeOffsetReach::ZorvGeOffsetReach(ZorvGeOffsetCurve const& c)
{
    x0 = c.x0;
    y0 = c.y0;
    x1 = c.x1;
    y1 = c.y1;
    dx = x1 - x0;
    dy = y1 - y0;
    chord = zorvGeLength(dx, dy);
    // A circle holding the segment: on its chord for a line or an arc of at most half a turn, its
    // own circle for more.
    if (c.isArc && std::fabs(c.bulge) > 1.0) {
        x = c.cx;
        y = c.cy;
        r = c.r;
    } else {
        x = (x0 + x1) / 2.0;
        y = (y0 + y1) / 2.0;
        r = chord / 2.0 * (1.0 + 1e-12);
    }
    double const dd = dx * dx + dy * dy;
    inverse = dd > 0.0 ? 1.0 / dd : 0.0;
    // The bulge is the sagitta over the half chord; an arc of at most half a turn lies over
    // its chord (every point's foot on the chord's line falls within the chord).
    sagitta = !c.isArc ? 0.0 : (std::fabs(c.bulge) <= 1.0 ? std::fabs(c.bulge) * chord / 2.0 : -1.0);
    magnitude = std::max({std::fabs(x0), std::fabs(y0), std::fabs(x1), std::fabs(y1), 1.0});
    if (c.isArc)
        magnitude = std::max({magnitude, std::fabs(c.cx) + c.r, std::fabs(c.cy) + c.r});
}

ZorvGeOffsetNearFinder::ZorvGeOffsetNearFinder(ZorvGeOffsetSegments const& source, double distance, double margin,
                                               double room)
    : m_source(source), m_reach(distance - margin), m_margin(margin), m_room(room)
{
}

void ZorvGeOffsetNearFinder::measureSource()
{
    ZorvGeOffsetSegments const& source = m_source;
    std::size_t const n = source.count();
    // Filled in one pass, each list grown as it goes (not made first and then written over).
    m_reaches.clear();
    m_slack.clear();
    m_boxes.clear();
    m_counts.clear();
    m_curves.clear();
    m_slackCurves.clear();
    m_reaches.reserve(n);
    m_slack.reserve(n);
    m_boxes.reserve(n);
    m_counts.reserve(n);
    m_curves.reserve(n);
    m_slackCurves.reserve(n);
    for (std::size_t s = 0; s < n; ++s) {
        ZorvGeOffsetSegment const& seg = source.segment(s);
        m_counts.push_back(counts(seg));
        m_boxes.push_back(seg.box);
        m_reaches.emplace_back(seg.curve);
        m_slack.emplace_back(seg.slack);
        m_curves.push_back(seg.curve);
        m_slackCurves.push_back(seg.slack);
    }
    // (And far from the ends of the range, where squares and products of the numbers run out.)
    double const limit = 1e3 * (m_room / 1e-9);
    m_sourceTame = m_room > 1e-100 && limit < 1e100;
    for (std::size_t s = 0; s < n && m_sourceTame; ++s)
        m_sourceTame = m_reaches[s].magnitude <= limit && m_slack[s].magnitude <= limit;
}

void ZorvGeOffsetNearFinder::candidates(ZorvGeBox const& box, std::vector<std::size_t>& out) const
{
    m_source.index().queryWithin(box, reach(), [&](int si) {
        if (m_counts[static_cast<std::size_t>(si)])
            out.push_back(static_cast<std::size_t>(si));
    });
}

void ZorvGeOffsetNearFinder::ofVertex(CZorvGePoint2d const& p, std::vector<ZorvGeOffsetNearPlace>& out, bool all) const
{
    if (!(m_reach >= 0.0))
        return;
    m_near.clear();
    candidates(zorvGeOffsetPointBox(p, 0.0), m_near);
    ofVertex(p, m_near, out, all);
}

[[gnu::always_inline]] inline bool ZorvGeOffsetNearFinder::placeOfVertex(CZorvGePoint2d const& p, ZorvGeBox const& own,
                                                                         double pm, double d2, std::size_t s,
                                                                         std::vector<ZorvGeOffsetNearPlace>& out) const
{
    if (!ZorvGeBoxIndex::within(m_boxes[s], own, d2))
        return false;
    // Out of reach, by a margin far beyond the rounding of the distance below: inside or
    // outside an arc's circle by more (the kernel's closest point, a point of the circle, the
    // point projected onto it or an end, lies at least as far from the point); out of reach
    // of the circle holding the segment with its slack, or of its chord by more than its
    // sagitta.
    ZorvGeOffsetReach const& h = m_slack[s];
    double const room = m_reach + m_room + 1e-8 * std::max(h.magnitude, pm);
    ZorvGeOffsetCurve const& c = m_curves[s];
    if (c.isArc) {
        double const inner = c.r - room, outer = c.r + room, ux = p.x - c.cx, uy = p.y - c.cy;
        double const u2 = ux * ux + uy * uy;
        if ((inner > 0.0 && u2 < inner * inner) || u2 > outer * outer)
            return false;
    }
    double const dx = p.x - h.x, dy = p.y - h.y;
    double const limit = h.r + room;
    if (dx * dx + dy * dy > limit * limit)
        return false;
    if (h.sagitta >= 0.0 && chordDistance2(h, p.x, p.y) > (room + h.sagitta) * (room + h.sagitta))
        return false;
    if (m_slackCurves[s].distanceTo(p.x, p.y) > m_reach + m_room)
        return false;
    if (kernelTakesFarEnd(m_slackCurves[s], m_curves[s], p.x, p.y, room - m_reach - m_room, m_reach))
        return false;
    ZorvGeOffsetSegment const& seg = m_source.segment(s);
    CZorvGePoint2d const n = seg.type == CZorvGePolyline2d::kArcSeg
                                 ? zorvGeOffsetArcClosestPoint(seg.arc(), p, kNearArcClosestTol)
                                 : seg.line().closestPointTo(p, kTol);
    if (!(p.distanceTo(n) <= m_reach))
        return false;
    out.push_back({s, p, n});
    return true;
}

void ZorvGeOffsetNearFinder::ofVertex(CZorvGePoint2d const& p, std::span<std::size_t const> near,
                                      std::vector<ZorvGeOffsetNearPlace>& out, bool all) const
{
    if (!(m_reach >= 0.0))
        return;
    ZorvGeBox const own = zorvGeOffsetPointBox(p, 0.0);
    double const d2 = reach() * reach();
    double const pm = std::max(std::fabs(p.x), std::fabs(p.y));
    for (std::size_t s : near)
        if (placeOfVertex(p, own, pm, d2, s, out) && !all)
            return;
}

void ZorvGeOffsetNearFinder::ofSegment(ZorvGeOffsetSegment const& ps, std::vector<ZorvGeOffsetNearPlace>& out,
                                       bool all) const
{
    if (!(m_reach >= 0.0) || !counts(ps))
        return;
    m_near.clear();
    candidates(ps.box, m_near);
    ofSegment(ps, m_near, out, all);
}

void ZorvGeOffsetNearFinder::ofSegment(ZorvGeOffsetSegment const& ps, std::span<std::size_t const> near,
                                       std::vector<ZorvGeOffsetNearPlace>& out, bool all, std::size_t startFirst,
                                       std::size_t endFirst, std::vector<std::size_t>* close,
                                       CZorvGePoint2d const* endVertex, std::vector<ZorvGeOffsetNearPlace>* endOut) const
{
    if (!(m_reach >= 0.0) || !counts(ps)) {
        if (endVertex)
            ofVertex(*endVertex, near, *endOut, false);
        return;
    }
    ZorvGeOffsetReach const own(ps.curve);
    double const d2 = reach() * reach();
    // The end vertex's search, candidate by candidate along the segment's: where its first
    // place is found (from source segment s) the segment's search is at s, and the places the
    // segment passes over as coming after the vertices' are those from beyond it, as where the
    // vertex is searched first (before s none is known, and none passed over). A candidate
    // whose box is out of reach of the segment's is out of reach of every box it holds (see
    // ZorvGeBoxIndex::within), the vertex's among them where the segment's box holds the vertex
    // (numbers, not NaN); where it does not, the vertex is searched first.
    if (endVertex && !(ps.box.minX <= endVertex->x && endVertex->x <= ps.box.maxX && ps.box.minY <= endVertex->y &&
                       endVertex->y <= ps.box.maxY)) {
        std::size_t const before = endOut->size();
        ofVertex(*endVertex, near, *endOut, false);
        endFirst = endOut->size() > before ? (*endOut)[before].src : kNone;
        endVertex = nullptr;
    }
    bool endPending = endVertex != nullptr;
    ZorvGeBox const endBox = endVertex ? zorvGeOffsetPointBox(*endVertex, 0.0) : ZorvGeBox{0, 0, 0, 0};
    double const endPm = endVertex ? std::max(std::fabs(endVertex->x), std::fabs(endVertex->y)) : 0.0;
    if (endVertex)
        endFirst = kNone;
    std::size_t const first = out.size();
    // The segment's ends, and whether a place of it lies at one of them (to the last bit).
    CZorvGePoint2d const start(ps.curve.x0, ps.curve.y0), end(ps.curve.x1, ps.curve.y1);
    bool atStart = false, atEnd = false;
    // (Worked out where first asked for.)
    std::optional<EndsOf> ends;
    // Where the segment is an arc straying from its chord by the margin or more, the chords cannot
    // show it apart from the source's arcs it lies the distance itself from (its own and those
    // about the same centre): whether the circles lie one inside the other is tried first. (Two
    // loops, so that the other segments' loop pays nothing for it.)
    auto weigh = [&](auto nestedFirst) __attribute__((always_inline)) {
        for (std::size_t s : near) {
            if (!ZorvGeBoxIndex::within(m_boxes[s], ps.box, d2))
                continue;
            if (endPending && placeOfVertex(*endVertex, endBox, endPm, d2, s, *endOut)) {
                endPending = false;
                endFirst = s;
            }
            ZorvGeOffsetCurve const& curve = m_curves[s];
            ZorvGeOffsetReach const& other = m_reaches[s];
            // (Both tests only pass segments over: the one that passes over most goes first.)
            if constexpr (decltype(nestedFirst)::value) {
                double const margin = 1e-8 * std::max(own.magnitude, other.magnitude);
                if (curve.isArc && nestedApart(ps.curve, curve, m_reach + closeSlack() + margin))
                    continue;
            }
            // Apart by more than the reach even between the circles holding them.
            double const gap = m_reach + m_room + own.r + other.r;
            if (!((own.x - other.x) * (own.x - other.x) + (own.y - other.y) * (own.y - other.y) <
                  gap * gap * (1.0 + 1e-12)))
                continue;
            bool within = false;
            double const apart =
                apartBy<decltype(nestedFirst)::value>(own, ps.curve, other, curve, m_reach, closeSlack(), within);
            if (apart > m_reach) {
                if (close && !(apart > m_reach + closeSlack()))
                    close->push_back(s);
                continue;
            }
            if (close)
                close->push_back(s);
            // Where every pair of points the nearest-point search weighs ends on one of the segment's
            // ends (its own numbers), the place falls on the end the source segment comes nearer to.
            // It is passed over where it could only come after the vertices' places, or where that
            // end is known by a margin far beyond rounding and a place lies there already (the new
            // one would come after it).
            bool const afterVertices = startFirst != kNone && endFirst != kNone && s >= startFirst && s > endFirst;
            bool const atAnEnd = !all && (atStart || atEnd);
            if (apart > 0.0 && (afterVertices || atAnEnd) && nearestEndsOnEnds(curve, ends ? *ends : ends.emplace(ps.curve))) {
                if (afterVertices)
                    continue;
                double const toStart = curve.distanceTo(start.x, start.y), toEnd = curve.distanceTo(end.x, end.y);
                double const margin = 1e-8 * std::max(own.magnitude, other.magnitude);
                if ((atStart && toStart + margin < toEnd) || (atEnd && toEnd + margin < toStart))
                    continue;
            }
            // Where the chords do not show the segments coming within reach, the bound by the ends
            // (endsApartBy) may show them apart by more: the search, which weighs points of both within
            // rounding of them, could only find them farther apart, and no place.
            if (!within) {
                double const ends = endsApartBy(curve, ps.curve, std::max(own.magnitude, other.magnitude));
                if (ends > m_reach) {
                    if (close && ends > m_reach + closeSlack())
                        close->pop_back();
                    continue;
                }
            }
            // The nearest points of the two segments. The arc's own closest point to a line or an
            // arc projects onto its circle from the other's point nearest its centre, or faces the
            // other arc across the line of centres; where the other cuts its circle beside the arc
            // that point lies far from the arc's end that comes nearest, and the place is missed.
            CZorvGePoint2d n, q;
            double const nearest = zorvGeOffsetNearest(curve, ps.curve, n, q, apart > 0.0);
            if (!(nearest <= m_reach)) {
                // Known to lie farther away than the slack: off the close list.
                if (close && nearest > m_reach + closeSlack())
                    close->pop_back();
                continue;
            }
            bool repeat = false;
            for (std::size_t i = first; i < out.size() && !all && !repeat; ++i)
                repeat = zorvGeOffsetSamePoint(out[i].at, q);
            if (!repeat) {
                out.push_back({s, q, n});
                atStart = atStart || zorvGeOffsetSamePoint(q, start);
                atEnd = atEnd || zorvGeOffsetSamePoint(q, end);
            }
        }
    };
    if (ps.curve.isArc && (own.sagitta < 0.0 || own.sagitta >= m_margin))
        weigh(std::true_type{});
    else
        weigh(std::false_type{});
}

ZorvGeOffsetOutlineNear::ZorvGeOffsetOutlineNear(ZorvGeOffsetSegments const& outline,
                                                 ZorvGeOffsetNearFinder const& finder)
    : m_outline(outline), m_finder(finder)
{
    m_vertex.resize(outline.count());
    m_segment.resize(outline.count());
    m_closeRun.resize(outline.count());
    m_closeKnown.assign(outline.count(), 0);
    m_runs.assign((outline.count() + kRun - 1) / kRun, RunNear{});
}

void ZorvGeOffsetOutlineNear::prepareRun(std::size_t r)
{
    std::size_t const begin = r * kRun, end = std::min(m_outline.count(), begin + kRun);
    std::span<std::size_t const> const near = runNear(r);
    for (std::size_t a = begin; a < end; ++a) {
        m_vertex[a].first = static_cast<std::uint32_t>(m_places.size());
        if (m_probed == a)
            m_places.insert(m_places.end(), m_probe.begin(), m_probe.end());
        else
            m_finder.ofVertex(m_outline.vertex(a), near, m_places, false);
        m_segment[a].first = static_cast<std::uint32_t>(m_places.size());
        m_vertex[a].count = m_segment[a].first - m_vertex[a].first;
        std::size_t const startFirst =
            m_vertex[a].count > 0 ? m_places[m_vertex[a].first].src : ZorvGeOffsetNearFinder::kNone;
        // The segment's end vertex lies in its box, and so within the run's: where its places are
        // not known yet, they are worked out along the segment's (kept for the vertex's turn).
        std::size_t endFirst = ZorvGeOffsetNearFinder::kNone;
        CZorvGePoint2d const* endVertex = nullptr;
        if (a + 1 < m_outline.count()) {
            if (m_runs[(a + 1) / kRun].prepared) {
                endFirst = firstSource(a + 1);
            } else {
                m_probe.clear();
                m_probed = a + 1;
                endVertex = &m_outline.vertex(a + 1);
            }
        }
        m_closeRun[a].first = static_cast<std::uint32_t>(m_close.size());
        m_finder.ofSegment(m_outline.segment(a), near, m_places, false, startFirst, endFirst, &m_close, endVertex,
                           &m_probe);
        m_closeRun[a].count = static_cast<std::uint32_t>(m_close.size()) - m_closeRun[a].first;
        // A segment that is not searched has no close list.
        m_closeKnown[a] = m_finder.counts(m_outline.segment(a));
        m_segment[a].count = static_cast<std::uint32_t>(m_places.size()) - m_segment[a].first;
        if (m_vertex[a].count > 0 || m_segment[a].count > 0)
            m_busy.push_back(a);
    }
    m_runs[r].prepared = true;
    m_sorted = false;
}

void ZorvGeOffsetOutlineNear::prepareNeeded(std::vector<std::pair<std::size_t, std::size_t>> const& ranges)
{
    if (m_outline.count() == 0)
        return;
    std::vector<char> needed(m_runs.size(), 0);
    for (auto const& [lo, hi] : ranges) {
        std::size_t const last = std::min(hi, m_outline.count() - 1);
        for (std::size_t r = lo / kRun; r * kRun <= last; ++r)
            needed[r] = 1;
    }
    for (std::size_t r = m_runs.size(); r-- > 0;)
        if (needed[r] && !m_runs[r].prepared)
            prepareRun(r);
}

void ZorvGeOffsetOutlineNear::sortBusy()
{
    if (!m_sorted) {
        std::sort(m_busy.begin(), m_busy.end());
        m_busy.erase(std::unique(m_busy.begin(), m_busy.end()), m_busy.end());
        m_sorted = true;
    }
}

void ZorvGeOffsetOutlineNear::ofEnd(std::size_t a, CZorvGePoint2d const& p, ZorvGeOffsetSegment const* seg,
                                    std::vector<ZorvGeOffsetNearPlace>& out, bool all)
{
    // An end segment within half the slack of the outline's segment it is cut from: among that
    // segment's close list. (Not an end vertex: the kernel's closest point on an arc takes the
    // arc 0.001 of angle past its ends.)
    if (seg && !all && m_runs[a / kRun].prepared && m_closeKnown[a] &&
        m_finder.closeListsServe(m_outline.segment(a).curve) &&
        zorvGeOffsetDeviation(seg->curve, m_outline.segment(a).curve) <= m_finder.closeSlack() / 2.0) {
        m_finder.ofSegment(*seg, std::span<std::size_t const>(m_close.data() + m_closeRun[a].first, m_closeRun[a].count),
                           out, false);
        return;
    }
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

void ZorvGeOffsetOutlineNear::collect(std::size_t base, std::size_t vlo, std::size_t vhi, std::size_t slo,
                                      std::size_t shi, std::vector<ZorvGeOffsetNearEntry>& out, bool all)
{
    if (all) {
        // The whole lists of a vertex or segment are the outline's own: worked out once, when
        // first asked for, and kept for every later pass and piece.
        auto whole = [&](std::vector<Run>& runs, std::size_t a, bool segment) {
            if (runs.empty())
                runs.assign(m_outline.count(), Run{kUnknown, 0});
            Run& run = runs[a];
            if (run.first == kUnknown) {
                run.first = static_cast<std::uint32_t>(m_again.size());
                if (segment)
                    m_finder.ofSegment(m_outline.segment(a), m_again, true);
                else
                    m_finder.ofVertex(m_outline.vertex(a), m_again, true);
                run.count = static_cast<std::uint32_t>(m_again.size()) - run.first;
            }
            return run;
        };
        for (std::size_t a = std::min(vlo, slo); a <= std::max(vhi, shi); ++a) {
            if (a >= vlo && a <= vhi) {
                Run const run = whole(m_allVertex, a, false);
                for (std::uint32_t i = 0; i < run.count; ++i) {
                    ZorvGeOffsetNearPlace const& p = m_again[run.first + i];
                    out.push_back({p.src, a - base, 0, p.at, p.n});
                }
            }
            if (a >= slo && a <= shi) {
                Run const run = whole(m_allSegment, a, true);
                for (std::uint32_t i = 0; i < run.count; ++i) {
                    ZorvGeOffsetNearPlace const& p = m_again[run.first + i];
                    out.push_back({p.src, a - base, 1, p.at, p.n});
                }
            }
        }
        return;
    }
    sortBusy();
    std::size_t const lo = std::min(vlo, slo);
    for (auto it = std::lower_bound(m_busy.begin(), m_busy.end(), lo); it != m_busy.end(); ++it) {
        std::size_t const a = *it;
        if (a > vhi && a > shi)
            break;
        if (a >= vlo && a <= vhi)
            for (std::uint32_t i = 0; i < m_vertex[a].count; ++i) {
                ZorvGeOffsetNearPlace const& p = m_places[m_vertex[a].first + i];
                out.push_back({p.src, a - base, 0, p.at, p.n});
            }
        if (a >= slo && a <= shi)
            for (std::uint32_t i = 0; i < m_segment[a].count; ++i) {
                ZorvGeOffsetNearPlace const& p = m_places[m_segment[a].first + i];
                out.push_back({p.src, a - base, 1, p.at, p.n});
            }
    }
}

std::span<std::size_t const> ZorvGeOffsetOutlineNear::runNear(std::size_t r)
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

std::size_t ZorvGeOffsetOutlineNear::firstSource(std::size_t a) const
{
    return m_vertex[a].count > 0 ? m_places[m_vertex[a].first].src : ZorvGeOffsetNearFinder::kNone;
}

std::size_t ZorvGeOffsetEndNear::hashOf(Key const& key)
{
    std::uint64_t h = 0;
    for (std::uint64_t v : key)
        h = (h ^ v) * 0x9E3779B97F4A7C15ull + (h >> 29);
    return static_cast<std::size_t>(h ^ (h >> 32));
}

std::size_t ZorvGeOffsetEndNear::slotOf(Key const& key) const
{
    std::size_t const mask = m_kept.slots.size() - 1;
    std::size_t slot = hashOf(key) & mask;
    while (m_kept.slots[slot] != 0 && m_kept.entries[m_kept.slots[slot] - 1].key != key)
        slot = (slot + 1) & mask;
    return slot;
}

void ZorvGeOffsetEndNear::grow()
{
    std::size_t const size = std::max(2 * m_kept.slots.size(), std::bit_ceil(2 * m_expected + 1));
    if (m_kept.entries.capacity() < m_expected) {
        m_kept.entries.reserve(m_expected);
        m_kept.places.reserve(m_expected);
    }
    m_kept.slots.assign(size, 0);
    for (std::size_t i = 0; i < m_kept.entries.size(); ++i)
        m_kept.slots[slotOf(m_kept.entries[i].key)] = static_cast<std::uint32_t>(i + 1);
}
