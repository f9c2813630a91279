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
// point. The near places (zorvgeoffsetnear.h) of the outline's vertices and segments are worked
// out once and serve every piece cut from it, those of pieces' ends once for each end (a short
// piece's last vertex's only once a walk comes to them); of the places at one point only the
// first by source segment, the only one that can count, is kept, and each point's parameter is
// walked once. Where a piece needs the whole lists (a parameter
// that is not a number), those of the outline's vertices and segments and of the ends are kept
// in the same way: a closed polyline of 126 vertices out at 1e155, offset by 2e155 (case
// extreme-198 of bench/offsetcases.h), needed them on every pass, and working them out anew each
// time took 13 billion instructions instead of 0.13 billion. Source segments are passed over
// where bounds with room far beyond rounding show them out of reach, or their places could only
// come after an earlier one at the same point. Splitting at crossings passes the vertices whose
// parameters lie for certain below a crossing's without working them out. None of this changes a
// result.
//
// The clipping runs on its caller's thread; every list it works in belongs to the one call.
#include "zorvge/geoffset/zorvgeoffsetclip.h"
#include "zorvge/geoffset/zorvgeoffsetnear.h"
#include "zorvge/geoffset/zorvgeoffsetpiece.h"
#include "zorvge/geoffset/zorvgeoffsetplain.h"
#include "zorvge/geentity2d/zorvgepolyline2d.h"

#include <algorithm>
#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>

namespace {

using PiecePtr = ZorvGeOffsetPiecePtr;
// A piece's near places by parameter, ascending, one for each parameter.
using Places = std::vector<std::pair<double, CZorvGePoint2d>>;

constexpr double kClipTol = FLT_EPSILON;
// The parameter margin at a piece's ends, and the distance margin of the near places.
constexpr double kMargin = 0.002;
// The tolerance of the closest point on a source arc.
constexpr double kClipArcClosestTol = 0.001;
// The parameter gap that counts as a single crossing along the source.
constexpr double kAlongSingle = 0.001;
// A self-crossing this close to a vertex is where the outline's segments join.
constexpr double kJoinNearVertex = 0.05;
// Passes over one piece before it is given up (each pass cuts it; see above).
constexpr int kMaxPasses = 1000;
// How long at most a loop's remnant is (see Clipper::isRemnant).
constexpr double kRemnantLength = 0.05;
// Passes of stages 3 and 4 over all their pieces together: a base and a share per vertex of the
// outline and the source (see the distance clipping).
constexpr std::size_t kBasePasses = 100;
constexpr std::size_t kPassesPerVertex = 4;

// Where a circle meets a piece: the first point and the last along the piece, with their
// parameters and the piece's segments they lie on (-1: on none).
struct CircleCrossings {
    CZorvGePoint2d first, last;
    double t0 = 0.0, t1 = 0.0;
    int s0 = -1, s1 = -1;
};

// The segments of the piece that zorvGeOffsetParamAt's search walks for p, a point the on-test of
// the piece's segment h passed, up to h, where the search ends: as the piece's segmentsNear gives
// them, segment 0 where its box meets p's box, the inner ones (the outline's) whose boxes meet it,
// and h where its box meets it. The inner ones before h are picked from the list of segments near
// the run of the outline's segment h is or is part of (ZorvGeOffsetRunNear), where that segment's
// box holds p's box: every box that meets p's box then meets the run's, and is in the list. False
// where they are not known so (the search then looks them up itself).
bool pieceNearUpTo(ZorvGeOffsetPiece const& piece, ZorvGeOffsetRunNear const& runNear, CZorvGePoint2d const& p,
                   double tol, std::size_t h, std::vector<std::size_t>& out)
{
    std::size_t const n = piece.count();
    if (h == kZorvGeOffsetNoHolder || h + 2 > n)
        return false;
    ZorvGeBox const q = zorvGeOffsetPointBox(p, tol);
    out.clear();
    if (piece.segment(0).box.overlaps(q))
        out.push_back(0);
    if (h == 0)
        return !out.empty();
    if (h >= 2) {
        // Inner segments 1 .. h - 1 come before h (the piece has four vertices or more).
        ZorvGeOffsetSegments const& outline = piece.outline();
        std::size_t const base = piece.base();
        std::size_t const g = base + h;
        std::size_t const run = g / ZorvGeOffsetRunNear::kRun;
        if (g >= outline.count() || run >= runNear.covered.size() || !runNear.covered[run] ||
            !outline.segment(g).measured())
            return false;
        ZorvGeBox const* const boxes = outline.boxes();
        ZorvGeBox const& gb = boxes[g];
        if (!(gb.minX <= q.minX && gb.minY <= q.minY && q.maxX <= gb.maxX && q.maxY <= gb.maxY))
            return false;
        for (std::size_t i = runNear.first[run]; i < runNear.first[run + 1]; ++i) {
            std::size_t const j = runNear.items[i];
            if (j > base && j < g && boxes[j].overlaps(q))
                out.push_back(j - base);
        }
    }
    bool const meets = piece.segment(h).box.overlaps(q);
    // The last segment ends the list where its box misses p's; an inner one would not.
    if (meets)
        out.push_back(h);
    return meets || h + 2 == n;
}

bool crossCircle(ZorvGeOffsetPiece const& piece, CZorvGeCircArc2d const& circle, CircleCrossings& out,
                 std::vector<CZorvGePoint2d>& points, ZorvGeOffsetScratch& scratch, ZorvGeOffsetRunNear const& runNear)
{
    points.clear();
    // Each point with the piece's segment it was found on, which holds it: the search for the
    // first segment holding it ends there.
    // Where that segment is an arc, the point's angle from its centre as the arc's on-test took
    // it serves the point's parameter on the arc too.
    std::vector<std::size_t>& holders = scratch.holders;
    std::vector<double>& angles = scratch.angles;
    bool const plain = zorvGeOffsetPlain();
    zorvGeOffsetIntersect(piece, circle, kClipTol, points, scratch, plain ? nullptr : &holders, plain ? nullptr : &angles);
    if (points.empty())
        return false;
    bool firstSet = false;
    for (std::size_t i = 0; i < points.size(); ++i) {
        CZorvGePoint2d const& p = points[i];
        int s = -1;
        double const t = plain ? zorvGeOffsetParamAt(piece, p, kClipTol, scratch, &s)
                         : pieceNearUpTo(piece, runNear, p, kClipTol, holders[i], scratch.near)
                             ? zorvGeOffsetParamAmong(piece, p, kClipTol, scratch.near, &s, holders[i], angles[i])
                             : zorvGeOffsetParamAt(piece, p, kClipTol, scratch, &s, holders[i], angles[i]);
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

// std::stable_sort, but short lists (those of a piece's near places, as a rule) by insertion,
// without the buffer stable_sort takes from the heap each time.
template <typename T, typename Less>
void stableSort(std::vector<T>& list, Less less)
{
    constexpr std::size_t kShort = 16;
    if (list.size() > kShort) {
        std::stable_sort(list.begin(), list.end(), less);
        return;
    }
    for (std::size_t i = 1; i < list.size(); ++i) {
        if (!less(list[i], list[i - 1]))
            continue;
        T moved = std::move(list[i]);
        std::size_t j = i;
        for (; j > 0 && less(moved, list[j - 1]); --j)
            list[j] = std::move(list[j - 1]);
        list[j] = std::move(moved);
    }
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
// The segments near a run of vertices are picked from those the search for self-crossings looked
// up near the run of segments that start at them (ZorvGeOffsetRunNear), where it did, instead of
// being looked up again: the box of segment k holds the box of vertex k (its start, grown by more
// than the tolerance), so every segment near a vertex of the run is among them.
class VertexParamBound {
public:
    VertexParamBound(ZorvGeOffsetSegments const& outline, double tol, ZorvGeOffsetRunNear const* runNear)
        : m_outline(outline), m_tol(tol), m_length(outline.length()), m_runNear(runNear)
    {
        m_usable = std::isfinite(m_length) && m_length > 0.0 && !zorvGeOffsetPlain();
        for (std::size_t k = 0; k < outline.count() && m_usable; ++k) {
            ZorvGeOffsetSegment const& seg = outline.segment(k);
            CZorvGePoint2d const& p = outline.vertex(k);
            m_usable = std::fabs(p.x) < 1e6 && std::fabs(p.y) < 1e6 &&
                       (!seg.curve.isArc || (std::fabs(seg.curve.bulge) <= 100.0 && seg.curve.r < 1e6 &&
                                             std::fabs(seg.curve.cx) < 1e6 && std::fabs(seg.curve.cy) < 1e6));
        }
        m_run = static_cast<std::size_t>(-1);
    }

    // The vertices are taken in runs of kRun (as the search for self-crossings takes segments).
    static constexpr std::size_t kRun = ZorvGeOffsetRunNear::kRun;

    // Above the parameter of vertex k (-1 where no segment can hold it, as the parameter then; 1
    // for the last vertex, whose parameter is taken to be 1).
    double above(std::size_t k)
    {
        if (k + 1 == m_outline.count())
            return 1.0;
        if (!m_usable)
            return INFINITY;
        prepareRun(k / kRun);
        ZorvGeBox const own = zorvGeOffsetPointBox(m_outline.vertex(k), m_tol);
        ZorvGeBox const* const boxes = m_outline.boxes();
        double reach = -1.0;
        for (std::size_t j : m_near) {
            if (!boxes[j].overlaps(own))
                continue;
            ZorvGeOffsetSegment const& seg = m_outline.segment(j);
            if (!seg.measured())
                continue;
            double const len = seg.length();
            reach = std::max(reach, m_outline.lengthBefore(j) + len + 0.01 * len + 1e-6);
        }
        if (reach < 0.0)
            return -1.0;
        return std::min(1.0, reach / m_length);
    }

    // zorvGeOffsetParamAt(outline, vertex k), k not the last vertex: on an outline the bounds
    // serve, the segments whose boxes meet the vertex's box are those of the run's list that do
    // (the list holds every one, see prepareRun), in the same order; on another they are looked
    // up as there.
    double param(std::size_t k)
    {
        CZorvGePoint2d const& p = m_outline.vertex(k);
        ZorvGeBox const own = zorvGeOffsetPointBox(p, m_tol);
        m_own.clear();
        if (m_usable) {
            prepareRun(k / kRun);
            ZorvGeBox const* const boxes = m_outline.boxes();
            for (std::size_t j : m_near)
                if (boxes[j].overlaps(own))
                    m_own.push_back(j);
        } else {
            m_outline.segmentsNear(own, m_own);
        }
        return zorvGeOffsetParamAmong(m_outline, p, m_tol, m_own);
    }

    // At or above above(k) for every vertex k of the run that starts at vertex first (a multiple
    // of kRun), the last vertex of the outline not among them: the same bound over every segment
    // near the run, a set that holds each vertex's own.
    double aboveRun(std::size_t first)
    {
        if (!m_usable)
            return INFINITY;
        prepareRun(first / kRun);
        return m_runAbove;
    }

private:
    // The segments near a run of vertices, found once, and the bound over all of them.
    void prepareRun(std::size_t run)
    {
        if (run == m_run)
            return;
        m_run = run;
        m_near.clear();
        std::size_t const end = std::min(m_outline.count(), (run + 1) * kRun);
        ZorvGeBox box = zorvGeOffsetPointBox(m_outline.vertex(run * kRun), m_tol);
        for (std::size_t i = run * kRun + 1; i < end; ++i) {
            ZorvGeBox const b = zorvGeOffsetPointBox(m_outline.vertex(i), m_tol);
            box = {std::min(box.minX, b.minX), std::min(box.minY, b.minY), std::max(box.maxX, b.maxX),
                   std::max(box.maxY, b.maxY)};
        }
        if (m_runNear && run < m_runNear->covered.size() && m_runNear->covered[run]) {
            // The same segments as the search below finds, from those the search for
            // self-crossings found near the run's segments.
            ZorvGeBox const* const boxes = m_outline.boxes();
            for (std::size_t k = m_runNear->first[run]; k < m_runNear->first[run + 1]; ++k) {
                std::size_t const j = m_runNear->items[k];
                if (boxes[j].overlaps(box))
                    m_near.push_back(j);
            }
        } else {
            m_outline.index().query(box, [&](int j) { m_near.push_back(static_cast<std::size_t>(j)); });
        }
        double reach = -1.0;
        for (std::size_t j : m_near) {
            ZorvGeOffsetSegment const& seg = m_outline.segment(j);
            if (!seg.measured())
                continue;
            double const len = seg.length();
            reach = std::max(reach, m_outline.lengthBefore(j) + len + 0.01 * len + 1e-6);
        }
        m_runAbove = reach < 0.0 ? -1.0 : std::min(1.0, reach / m_length);
    }

    ZorvGeOffsetSegments const& m_outline;
    double m_tol;
    double m_length;
    bool m_usable = false;
    std::size_t m_run;
    std::vector<std::size_t> m_near, m_own;
    double m_runAbove = INFINITY;
    ZorvGeOffsetRunNear const* m_runNear;
};

class Clipper {
public:
    // The finder's source segments measured.
    Clipper(ZorvGeOffsetSegments const& source, CZorvGePolyline2d const& sourcePolyline,
            ZorvGeOffsetSegments const& outline, double distance, ZorvGeOffsetNearFinder const& finder)
        : m_source(source), m_sourcePolyline(sourcePolyline), m_outline(outline), m_distance(distance),
          m_finder(finder), m_outlineNear(outline, m_finder), m_ends(outline.count()), m_pointParams(outline, kClipTol, &m_runNear),
          m_budget(kBasePasses + kPassesPerVertex * (outline.count() + source.count())),
          m_wildArcs(hasWildArc(source))
    {
    }

    // Stage 1, with the outline's crossings with the other side's outline and with itself found
    // before (zorvGeOffsetIntersect; zorvGeOffsetSelfIntersect with the margin at vertices), or
    // found here.
    void splitAtCrossings(std::vector<CZorvGePoint2d> const& withOther,
                          std::map<double, ZorvGeOffsetSelfCrossing> const& self, ZorvGeOffsetRunNear const& runNear);
    void splitAtCrossings(ZorvGeOffsetPath const& other)
    {
        std::vector<CZorvGePoint2d> withOther;
        zorvGeOffsetIntersect(m_outline, other, kClipTol, withOther, m_scratch);
        std::map<double, ZorvGeOffsetSelfCrossing> self;
        // The segments the search looks up near each run serve the searches for the parameters
        // of the vertices and of points on pieces too.
        zorvGeOffsetSelfIntersect(m_outline, kClipTol, kJoinNearVertex, self, m_scratch, &m_runNear);
        splitAtCrossings(withOther, self, m_runNear);
    }
    void contactWithSource();
    void alongTheSource();
    // The near places of the candidates' stretches of the outline.
    void nearPlacesOfCandidates();
    // Stage 4 piece by piece in the order the pieces come.
    void distanceClipping(ZorvGeOffsetPieceList& results);

private:
    bool touchesSource(ZorvGeOffsetPiece const& piece, std::vector<CZorvGePoint2d>& points, bool firstOnly) const
    {
        points.clear();
        zorvGeOffsetIntersect(m_source, piece, kClipTol, points, m_scratch, firstOnly && !zorvGeOffsetPlain());
        return !points.empty();
    }
    // True for a loop's remnant: a piece no longer than kRemnantLength the middle of every
    // segment of which lies nearer to the source than the distance, by more than the room left
    // for rounding. Where the outline turns back on itself in a small loop (a short side of a
    // convex polygon vanishing at the distance), the circles of the loop's near places cut it
    // away but for its stretch beside the crossing it starts from, which comes nearer than the
    // distance only by less than the margin: kept, it hung from the crossing, and the merge
    // joined it to one of the pieces there. (The inner outline of a convex 24-gon whose side of
    // 0.0008 vanishes at 0.0714, (0.97709,0.12255), (0.96165,0.15793), (0.96130,0.15864),
    // (0.91108,0.23737), ..., came with a stub 0.00024 long beside it, every point of it up to
    // 3.7e-5 nearer than the distance, or at a tenth of the size as two open pieces.) A piece
    // of the offset proper lies at the distance from its own source segment.
    bool isRemnant(ZorvGeOffsetPiece const& piece);
    // One pass of stage 3 over the piece; false when it dropped the piece.
    bool alongPass(ZorvGeOffsetPiece& piece, std::vector<CZorvGePoint2d> const& touching);
    // The near places of the piece, keyed by parameter (those of its ends kept in m_ends).
    void nearPlaces(ZorvGeOffsetPiece const& piece, Places& places);
    // The same from the short lists of places, or with all from the whole lists; false when a
    // parameter of the short lists is not a number.
    bool nearPlaces(ZorvGeOffsetPiece const& piece, Places& places, bool all);
    // The same on the plain path: every source segment asked for every vertex and segment.
    void plainNearPlaces(ZorvGeOffsetPiece const& piece, Places& places);
    // True when the point lies on a segment of the outline within the segment's own ends (not
    // only within the slack past an arc's end): the segment's on-test holds it, and its direction
    // lies within the segment's own ends (which tells nothing of a point off the segment's line
    // or circle: an arc whose box met the point's took any point within its sweep).
    bool onOutline(CZorvGePoint2d const& p) const
    {
        double const tight = 1e-9 * std::max({1.0, std::fabs(p.x), std::fabs(p.y)});
        std::vector<std::size_t>& near = m_scratch.near;
        near.clear();
        m_outline.segmentsNear(zorvGeOffsetPointBox(p, kClipTol), near);
        for (std::size_t k : near) {
            ZorvGeOffsetSegment const& seg = m_outline.segment(k);
            if (seg.measured() && seg.holds(p, kClipTol) && seg.curve.onWithin(p.x, p.y, tight))
                return true;
        }
        return false;
    }
    // One pass of stage 4 over the piece, which appends the front parts it cuts off to fronts;
    // false when it dropped the piece. The last vertex's place, where still to be worked out (see
    // LastVertex), goes in among the places when the walk comes to its parameter.
    bool distancePass(ZorvGeOffsetPiece& piece, Places& places, std::vector<PiecePtr>& fronts);
    // Works out the places of the last vertex of m_last and puts its place in among the places
    // before place i, where it goes (see LastVertex).
    void placeLastVertex(Places& places, std::size_t i);

    // The last vertex of the piece nearPlaces last worked on, where its places were not known:
    // they are worked out only when the walk of distancePass comes to their parameter (a walk
    // that drops the piece before never needs them). They all lie at the vertex, so at one
    // parameter known before they are, t, that of the vertex's point (where it is not a number,
    // every list is asked for at once, as below). Of the entries at one parameter the first
    // entered counts, and entries are entered by source segment, then piece vertex, the last
    // vertex after every other: the vertex's place, of source segment s, replaces the place kept
    // at t exactly when s < src (the source segment of the one kept there; kNone: none), and
    // else counts for nothing. So the walk meets the same places in the same order as with the
    // vertex's places worked out first.
    struct LastVertex {
        bool pending = false;
        double t = 0.0;
        CZorvGePoint2d at;
        std::size_t on = 0;
        std::size_t src = ZorvGeOffsetNearFinder::kNone;
    };

    // A source arc of a bulge beyond 1e6, whose circle's numbers lose their meaning (an arc of
    // bulge -3.1e231 from (10, 0) to (3.2e-322, 0), whose kernel arc has no radius): its near
    // places are worked out on the plain path's way, which asks the kernel's arc of each segment.
    static bool hasWildArc(ZorvGeOffsetSegments const& source)
    {
        for (std::size_t s = 0; s < source.count(); ++s)
            if (source.segment(s).type == CZorvGePolyline2d::kArcSeg && !(std::fabs(source.segment(s).bulge) <= 1e6))
                return true;
        return false;
    }

    ZorvGeOffsetSegments const& m_source;
    CZorvGePolyline2d const& m_sourcePolyline;
    ZorvGeOffsetSegments const& m_outline;
    double m_distance;
    ZorvGeOffsetNearFinder const& m_finder;
    ZorvGeOffsetOutlineNear m_outlineNear;
    // Sized for about one end a vertex of the outline (the shared shapes make fewer).
    ZorvGeOffsetEndNear m_ends;
    // The same for the whole lists (made when first asked for: most offsets never ask).
    std::optional<ZorvGeOffsetEndNear> m_endsAll;
    ZorvGeOffsetPointParams m_pointParams;
    // Declared before the lists of pieces: it outlives them.
    ZorvGeOffsetPiecePool m_pool;
    std::vector<PiecePtr> m_split, m_along, m_candidates;
    // The passes left to stages 3 and 4; every pass over a piece spends one.
    std::size_t m_budget;
    bool m_wildArcs;
    // Working lists, kept from one piece and pass to the next.
    mutable ZorvGeOffsetScratch m_scratch;
    // The segments near each run of the outline's, as the search for self-crossings found them.
    ZorvGeOffsetRunNear m_runNear;
    std::vector<CZorvGePoint2d> m_points;
    std::vector<ZorvGeOffsetNearEntry> m_entries;
    std::vector<std::size_t> m_order;
    std::vector<double> m_param;
    std::vector<char> m_first;
    std::vector<std::pair<double, std::size_t>> m_byParam;
    LastVertex m_lastVertex;
};

void Clipper::splitAtCrossings(std::vector<CZorvGePoint2d> const& withOther,
                               std::map<double, ZorvGeOffsetSelfCrossing> const& self,
                               ZorvGeOffsetRunNear const& runNear)
{
    ZorvGeOffsetSegments const& A = m_outline;
    std::size_t const n = A.count();
    std::vector<CZorvGePoint2d> const& v = A.vertices();
    std::vector<double> const& b = A.bulges();
    std::map<double, CZorvGePoint2d> crossings;
    // A crossing with the other side that lies on no segment of this outline but within an arc's
    // 0.001 of angle past its end, where the kernel's arc still counts a point as on it, is no
    // crossing of the outline, and cutting there turns the piece back on itself. The spiral of 15
    // arcs of bulge -0.1672 from (2,0) through (2.5276,2.2572), (0.5383,4.7471), (-3.5628,5.0328),
    // ... (step 0.2 of a turn, 0.5 farther out each turn), offset by 3.03 towards (32.7,21.2),
    // crossed the other side's outline 0.024 before the start of its arc about (26.60,16.14) of
    // radius 27, was cut there, and the result ran back 0.024 and crossed itself.
    for (CZorvGePoint2d const& p : withOther)
        if (onOutline(p))
            crossings.emplace(zorvGeOffsetParamAt(A, p, kClipTol, m_scratch), p);
    // A self-crossing on one of the two segments only by an arc's 0.001 of angle past its end is
    // no crossing, wherever it lies, and is passed over (cutting at such a point more than 0.05
    // from a vertex, the star of case 9 of tests/fixtures/offset/crossing-corner-legs.csv gave
    // results crossing each other at (-0.0936,0.1029)). Of the others within 0.05 of a vertex,
    // only the joints of neighbouring segments are passed over; every other self-crossing cuts the
    // outline, on both segments that cross there.
    // Passing over every self-crossing within 0.05 of a vertex leaves in the pieces the small
    // loops where offset segments cross just beside a vertex: the stars of cases 9 and 11 of
    // tests/fixtures/offset/crossing-corner-legs.csv gave results crossing themselves at
    // (-0.094,0.103) and (0.113,0.014), and the flower of 1,000 vertices (flower-1000.csv in the
    // shared data) offset outward by 2.28 gave one open polyline 64 long where the distance
    // clipping cut such loops out, instead of one closed polyline 1,011 long.
    for (auto const& [key, c] : self) {
        if (!c.onBoth || (c.joint && zorvGeOffsetNearVertex(A, c.p, kJoinNearVertex)))
            continue;
        crossings.emplace(key, c.p);
        crossings.emplace(zorvGeOffsetKeyOn(A, c.other, c.p, kClipTol), c.p);
    }
    // Nothing to cut at: the outline goes on as it is to the distance clipping.
    if (crossings.empty()) {
        m_candidates.push_back(m_pool.make(A, 0, v.data(), b.data(), v.size()));
        return;
    }
    // The walk below stops at the first vertex past a crossing and starts there for the next one:
    // the last parameter worked out is kept for it.
    VertexParamBound bound(A, kClipTol, &runNear);
    std::size_t lastAsked = n;
    double lastParam = 0.0;
    auto paramOfVertex = [&](std::size_t k) {
        if (k != lastAsked) {
            lastAsked = k;
            lastParam = k + 1 == n ? 1.0 : bound.param(k);
        }
        return lastParam;
    };
    double const startParam = paramOfVertex(0);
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
        while (w < n) {
            // A whole run of vertices whose parameters all lie for certain below the crossing's.
            if (w % VertexParamBound::kRun == 0 && w + VertexParamBound::kRun < n && t > bound.aboveRun(w)) {
                w += VertexParamBound::kRun;
                continue;
            }
            if (!(t > bound.above(w) || t > paramOfVertex(w)))
                break;
            ++w;
        }
        cv.insert(cv.end(), v.begin() + static_cast<std::ptrdiff_t>(u), v.begin() + static_cast<std::ptrdiff_t>(w));
        cb.insert(cb.end(), b.begin() + static_cast<std::ptrdiff_t>(u), b.begin() + static_cast<std::ptrdiff_t>(w));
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
                double const a = zorvGeOffsetAngleTo(G.center(), cv.back());
                if (b[seg] > 0.0)
                    G.setStartAngle(a);
                else
                    G.setEndAngle(a);
            }
            // The parts up to X and from X on, at X's one angle.
            double const ax = zorvGeOffsetAngleTo(G.center(), X);
            cb.back() = zorvGeOffsetPartBulgeAt(G, b[seg], ax, true);
            r = zorvGeOffsetPartBulgeAt(G, b[seg], ax, false);
        }
        cv.push_back(X);
        cb.push_back(0.0);
        if (!smallJoinLoop(A, cv))
            m_split.push_back(m_pool.make(A, base, cv.data(), cb.data(), cv.size()));
        cv.assign(1, X);
        cb.assign(1, r);
        base = seg;
    }
    for (std::size_t k = u; k < n; ++k) {
        cv.push_back(v[k]);
        cb.push_back(b[k]);
    }
    m_split.push_back(m_pool.make(A, base, cv.data(), cb.data(), cv.size()));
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
            along = zorvGeOffsetSegAt(m_source, piece->vertex(k), kClipTol, m_scratch) >= 0;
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
        if (!crossCircle(piece, W, c, m_points, m_scratch, m_runNear))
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
            if (zorvGeOffsetInsideWholeCircle(W, P0, kClipTol))
                keepFront = false;
            else
                keepBack = false;
        }
        if (c.t0 > kMargin && keepFront) {
            CZorvGePoint2d const N = m_sourcePolyline.closestPointTo(P0, kClipTol);
            if (!(N.distanceTo(P0) > d + kMargin || N.distanceTo(c.first) > d + kMargin))
                return false;
            m_along.push_back(piece.frontPart(c.first, static_cast<std::size_t>(sf), m_pool));
            if (!keepBack)
                return false;
        }
        if (keepBack && 1.0 - c.t1 > kMargin) {
            CZorvGePoint2d const N = m_sourcePolyline.closestPointTo(Pn, kClipTol);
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

void Clipper::nearPlaces(ZorvGeOffsetPiece const& piece, Places& places)
{
    if (zorvGeOffsetPlain() || m_wildArcs) {
        plainNearPlaces(piece, places);
        return;
    }
    if (!nearPlaces(piece, places, false))
        nearPlaces(piece, places, true);
}

bool Clipper::nearPlaces(ZorvGeOffsetPiece const& piece, Places& places, bool all)
{
    std::vector<ZorvGeOffsetNearEntry>& entries = m_entries;
    entries.clear();
    std::size_t const n = piece.count();
    std::size_t const base = piece.base();
    // Inner vertices 1 .. n - 2 and inner segments 1 .. n - 3 are the outline's.
    if (n >= 3)
        m_outlineNear.collect(base, base + 1, base + n - 2, base + 1, n >= 4 ? base + n - 3 : base, entries, all);
    auto addFresh = [&](std::size_t k, int kind) {
        // The outline's segment the end lies on: the piece's last vertex ends its last segment.
        std::size_t const on = base + (k + 1 == n ? n - 2 : k);
        auto work = [&](std::vector<ZorvGeOffsetNearPlace>& out) {
            m_outlineNear.ofEnd(on, piece.vertex(k), kind == 0 ? nullptr : &piece.segment(k), out, all);
        };
        // The short lists, or the whole ones, of the ends met before are those worked out then.
        if (all && !m_endsAll)
            m_endsAll.emplace();
        ZorvGeOffsetEndNear& kept = all ? *m_endsAll : m_ends;
        ZorvGeOffsetEndNear::Places const found =
            kind == 0 ? kept.ofVertex(piece.vertex(k), work)
                      : kept.ofSegment(piece.vertex(k), piece.vertex(k + 1), piece.bulge(k), work);
        for (ZorvGeOffsetNearPlace const& p : found)
            entries.push_back({p.src, k, kind, p.at, p.n});
    };
    addFresh(0, 0);
    addFresh(0, 1);
    if (n >= 3)
        addFresh(n - 2, 1);
    // The last vertex's places, not known yet, are left for the walk to work out when it comes to
    // them (see LastVertex); their parameter is that of the vertex. Where that is not a number
    // every list is asked for, as below. Only on pieces of up to three vertices, where the
    // vertex's parameter is found on the piece's own first or last segment: on longer ones the
    // search of the outline's segments near it cost more than the places left unworked saved.
    LastVertex& last = m_lastVertex;
    last.pending = false;
    if (!all && n <= 3 && !m_ends.knowsVertex(piece.vertex(n - 1))) {
        last.t = m_pointParams.paramOn(piece, piece.vertex(n - 1));
        last.pending = !std::isnan(last.t);
        last.at = piece.vertex(n - 1);
        last.on = base + n - 2;
        last.src = ZorvGeOffsetNearFinder::kNone;
    }
    if (!last.pending)
        addFresh(n - 1, 0);
    stableSort(entries, std::less<>());
    // The parameter of each entry's point. Points repeat (a vertex's place and a place of a
    // segment at its end): the walk along the piece is made once for each point, found by its
    // bits, and only the point's first entry can add a place (the later ones find its parameter
    // taken). The places left out of the short lists are such later ones. A parameter that is not
    // a number, though, orders with no key: where one comes up, every place of the whole lists is
    // handed on in turn.
    std::vector<std::size_t>& order = m_order;
    std::vector<double>& param = m_param;
    std::vector<char>& first = m_first;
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
        CZorvGePoint2d const& at = entries[order[g]].at;
        // (The outline's segment the point was found on, or the one its end of the piece lies on.)
        std::size_t const on = base + std::min(entries[order[g]].k, n - 2);
        double const t =
            last.pending && zorvGeOffsetSamePoint(at, last.at) ? last.t : m_pointParams.paramOn(piece, at, on);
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
    // Ordered by parameter, the first entered of each parameter kept. (A parameter that is not a
    // number orders as the map orders it.)
    places.clear();
    if (all) {
        std::map<double, CZorvGePoint2d> ordered;
        for (std::size_t i = 0; i < count; ++i)
            ordered.emplace(param[i], entries[i].n);
        places.assign(ordered.begin(), ordered.end());
        return true;
    }
    std::vector<std::pair<double, std::size_t>>& byParam = m_byParam;
    byParam.clear();
    for (std::size_t i = 0; i < count; ++i)
        if (first[i])
            byParam.emplace_back(param[i], i);
    stableSort(byParam, [](auto const& a, auto const& b) { return a.first < b.first; });
    byParam.erase(std::unique(byParam.begin(), byParam.end(), [](auto const& a, auto const& b) { return a.first == b.first; }),
                  byParam.end());
    for (auto const& [t, i] : byParam) {
        places.emplace_back(t, entries[i].n);
        if (last.pending && t == last.t)
            last.src = entries[i].src;
    }
    // With no other place the piece's fate hangs on the last vertex's.
    if (last.pending && places.empty())
        placeLastVertex(places, 0);
    return true;
}

void Clipper::placeLastVertex(Places& places, std::size_t i)
{
    LastVertex& last = m_lastVertex;
    last.pending = false;
    auto work = [&](std::vector<ZorvGeOffsetNearPlace>& out) {
        m_outlineNear.ofEnd(last.on, last.at, nullptr, out, false);
    };
    // A short list: at most the place of the first source segment.
    ZorvGeOffsetEndNear::Places const found = m_ends.ofVertex(last.at, work);
    if (found.empty())
        return;
    // Places before i lie below its parameter, those from i on at or above it.
    if (i < places.size() && places[i].first == last.t) {
        if (found.front().src < last.src)
            places[i].second = found.front().n;
        return;
    }
    places.insert(places.begin() + static_cast<std::ptrdiff_t>(i), {last.t, found.front().n});
}

bool Clipper::distancePass(ZorvGeOffsetPiece& piece, Places& places, std::vector<PiecePtr>& fronts)
{
    for (std::size_t i = 0;; ++i) {
        // The last vertex's place, worked out where it comes first: before the first place at
        // or above its parameter, or after the last.
        if (m_lastVertex.pending && (i == places.size() || !(places[i].first < m_lastVertex.t)))
            placeLastVertex(places, i);
        if (i == places.size())
            break;
        CZorvGePoint2d const N = places[i].second;
        CZorvGeCircArc2d const W = fullCircle(N, m_distance);
        CircleCrossings c;
        // A piece that never meets the circle lies wholly inside it, and is dropped, or wholly
        // outside: the piece was cut short of this near place by an earlier circle, and the place
        // is passed over. Dropping it whatever loses valid offset: the 20 beads of
        // beads-1000.csv (shared data) offset by 2 towards (5,0) give 20 islands, two of them
        // then left open, each short of a stretch 0.67 long.
        if (!crossCircle(piece, W, c, m_points, m_scratch, m_runNear)) {
            if (!zorvGeOffsetInsideWholeCircle(W, piece.vertex(0), kClipTol))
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
                if (zorvGeOffsetInsideWholeCircle(W, Pn, kClipTol))
                    return false;
            } else if (1.0 - c.t1 <= kMargin) {
                if (zorvGeOffsetInsideWholeCircle(W, P0, kClipTol))
                    return false;
            } else if (zorvGeOffsetInsideWholeCircle(W, P0, kClipTol)) {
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
            if (s >= 0 && c.first.distanceTo(Pn) <= kClipTol)
                return false;
            if (s >= 0) {
                PiecePtr front = piece.frontPart(c.first, static_cast<std::size_t>(s), m_pool);
                if (front->length() > kMargin)
                    fronts.push_back(std::move(front));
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

bool Clipper::isRemnant(ZorvGeOffsetPiece const& piece)
{
    // (The length last: a piece of the offset proper is told by its first segment's middle, and
    // its chords, no longer than its segments, tell a long piece on the way.)
    double chords = 0.0;
    // Nearer by more than the room the near places' searches leave for rounding.
    double const nearer = m_distance - 2.0 * m_finder.closeSlack();
    std::vector<std::size_t>& near = m_scratch.near;
    bool any = false;
    for (std::size_t k = 0; k + 1 < piece.count(); ++k) {
        ZorvGeOffsetSegment const& seg = piece.segment(k);
        if (!seg.measured())
            continue;
        chords += zorvGeLength(seg.end.x - seg.start.x, seg.end.y - seg.start.y);
        if (!(chords <= kRemnantLength))
            return false;
        double x = 0.0, y = 0.0;
        seg.curve.pointAt(0.5, x, y);
        near.clear();
        // (A source segment nearer than the distance has its box within the distance.)
        if (m_source.boxesTame()) {
            m_source.segmentsNear(zorvGeOffsetPointBox(CZorvGePoint2d(x, y), m_distance), near);
        } else {
            for (std::size_t j = 0; j < m_source.count(); ++j)
                near.push_back(j);
        }
        bool nearerThanDistance = false;
        for (std::size_t j : near)
            if (m_source.segment(j).curve.distanceTo(x, y) < nearer) {
                nearerThanDistance = true;
                break;
            }
        if (!nearerThanDistance)
            return false;
        any = true;
    }
    return any && piece.length() <= kRemnantLength;
}

void Clipper::plainNearPlaces(ZorvGeOffsetPiece const& piece, Places& places)
{
    // Source segment by source segment, then vertex k and segment k of the piece for k = 0, 1,
    // ...: the first place entered at a parameter stays.
    std::map<double, CZorvGePoint2d> ordered;
    double const reach = m_distance - kMargin;
    auto counts = [](ZorvGeOffsetSegment const& s) {
        return s.type == CZorvGePolyline2d::kArcSeg || (s.type == CZorvGePolyline2d::kLineSeg && !(s.line().length() < kMargin));
    };
    std::size_t const n = piece.count();
    for (std::size_t s = 0; s < m_source.count(); ++s) {
        ZorvGeOffsetSegment const& src = m_source.segment(s);
        if (!counts(src))
            continue;
        for (std::size_t k = 0; k < n; ++k) {
            CZorvGePoint2d const& p = piece.vertex(k);
            CZorvGePoint2d const N = src.type == CZorvGePolyline2d::kArcSeg ? src.arc().closestPointTo(p, kClipArcClosestTol)
                                                                            : src.line().closestPointTo(p, kClipTol);
            if (p.distanceTo(N) <= reach) {
                ordered.emplace(zorvGeOffsetParamAt(piece, p, kClipTol, m_scratch), N);
            }
            if (k + 1 == n || !counts(piece.segment(k)))
                continue;
            CZorvGePoint2d M, Q;
            if (zorvGeOffsetNearest(src.curve, piece.segment(k).curve, M, Q) <= reach) {
                ordered.emplace(zorvGeOffsetParamAt(piece, Q, kClipTol, m_scratch), M);
            }
        }
    }
    places.assign(ordered.begin(), ordered.end());
    m_lastVertex.pending = false;
}

void Clipper::nearPlacesOfCandidates()
{
    // The near places of every candidate's stretch of the outline, once.
    std::vector<std::pair<std::size_t, std::size_t>> ranges;
    for (PiecePtr const& piece : m_candidates)
        if (piece->count() >= 3)
            ranges.emplace_back(piece->base() + 1, piece->base() + piece->count() - 2);
    m_outlineNear.prepareNeeded(ranges);
}

void Clipper::distanceClipping(ZorvGeOffsetPieceList& results)
{
    Places places;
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
    std::vector<PiecePtr> fronts;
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
                if (piece->finite() && !isRemnant(*piece))
                    piece->appendTo(results);
                break;
            }
            Signature const before(*piece);
            fronts.clear();
            bool const cut = pass != kMaxPasses && distancePass(*piece, places, fronts);
            for (PiecePtr& front : fronts)
                m_candidates.push_back(std::move(front));
            if (!cut || Signature(*piece) == before)
                break;
        }
    }
    m_candidates.clear();
}

// The extent of the lists' coordinates and the distance, for the room left for rounding.
double extentOf(std::span<CZorvGePoint2d const> v, double e)
{
    for (CZorvGePoint2d const& p : v)
        e = std::max({e, std::fabs(p.x), std::fabs(p.y)});
    return e;
}

} // namespace

void zorvGeOffsetClip(CZorvGePolyline2d const& sourcePolyline, std::span<CZorvGePoint2d const> sourceVertices,
                      std::span<double const> sourceBulges, bool sourceClosed, std::vector<CZorvGePoint2d>& vertices,
                      std::vector<double>& bulges, std::vector<CZorvGePoint2d>& otherVertices,
                      std::vector<double>& otherBulges, double distance, ZorvGeOffsetPieceList& pieces)
{
    // An empty outline is one empty piece, which has too few vertices to be kept.
    if (vertices.size() < 2 || !(distance > 0.0))
        return;
    ZorvGeOffsetSegments source, outline;
    // Of the other side's outline only the segments near this one's are asked for.
    ZorvGeOffsetLazySegments other;
    double const room = 1e-9 * extentOf(sourceVertices, extentOf(vertices, std::max(distance, 1.0)));
    // The source's parameters are never asked for: its segments are made without lengths.
    source.build(sourceVertices, sourceBulges, sourceClosed, false);
    ZorvGeOffsetNearFinder finder(source, distance, kMargin, room);
    finder.measureSource();
    outline.build(vertices, bulges, false);
    other.build(otherVertices, otherBulges, false);
    Clipper clipper(source, sourcePolyline, outline, distance, finder);
    clipper.splitAtCrossings(other);
    clipper.contactWithSource();
    clipper.alongTheSource();
    clipper.nearPlacesOfCandidates();
    clipper.distanceClipping(pieces);
}

int CZorvGePolyline2d::clipOffsetPoly(std::vector<CZorvGePoint2d>& vertices, std::vector<double>& bulges,
                                      std::vector<CZorvGePoint2d>& otherVertices, std::vector<double>& otherBulges,
                                      double distance, std::vector<void*>& results) const
{
    ZorvGeOffsetPieceList pieces;
    zorvGeOffsetClip(*this, m_vertices, m_bulges, m_closed, vertices, bulges, otherVertices, otherBulges, distance,
                     pieces);
    pieces.toPolylines(results);
    return static_cast<int>(results.size());
}
