#pragma once
// The offset clipping's near places: where a piece of an outline comes nearer to the source than
// the distance less the clipping's margin, the point of the piece and the source point nearest to
// it, for each source segment that near. Not exported.
//
// ZorvGeOffsetNearFinder finds the places of a point or a segment; ZorvGeOffsetOutlineNear keeps
// those of an outline's own vertices and segments (a piece's inner ones are the outline's), and
// ZorvGeOffsetEndNear those of pieces' ends, which pieces cut in two keep. Of the places at one
// point only the first by source segment counts (see ZorvGeOffsetNearEntry): the short lists keep
// only those, and pass over the source segments whose places could only come after an earlier
// one at the same point. Each search asks the same questions of the same segments as a search of
// every source segment would, but only of those that can answer: a source segment is passed over
// where its box lies out of reach (the box index), or where bounds with room far beyond rounding
// show it farther from the point or segment than the reach (see the source).
#include "zorvge/geoffset/zorvgeoffsetsegments.h"

#include <array>
#include <bit>
#include <cstdint>
#include <span>
#include <vector>

// A place where a piece comes too near: the source segment, the point of the piece (a vertex or
// the partner on a piece segment) and the source point nearest to it.
struct ZorvGeOffsetNearPlace {
    std::size_t src;
    CZorvGePoint2d at;
    CZorvGePoint2d n;
};

// True when the two points are one to the last bit (so that everything worked out of them is).
inline bool zorvGeOffsetSamePoint(CZorvGePoint2d const& a, CZorvGePoint2d const& b)
{
    return std::bit_cast<std::uint64_t>(a.x) == std::bit_cast<std::uint64_t>(b.x) &&
           std::bit_cast<std::uint64_t>(a.y) == std::bit_cast<std::uint64_t>(b.y);
}

// A near place in the order the clipping enters them: source segment by source segment, and
// within one, piece vertex k, then piece segment k, for k = 0, 1, ... Of the places at one
// parameter along the piece only the first in this order counts; so of the places of one vertex,
// or of one segment at one of its points, only the one of the first source segment can.
struct ZorvGeOffsetNearEntry {
    std::size_t src, k;
    int kind; // 0 vertex, 1 segment
    CZorvGePoint2d at, n;
    bool operator<(ZorvGeOffsetNearEntry const& o) const
    {
        if (src != o.src)
            return src < o.src;
        if (k != o.k)
            return k < o.k;
        return kind < o.kind;
    }
};

// What the near-place search keeps of a segment to pass over quickly those that cannot come
// within reach: the circle holding it, its chord and how far at most the segment strays from it
// (its sagitta; -1 for an arc of more than half a turn), and the size of its numbers, for the
// room left for rounding.
struct ZorvGeOffsetReach {
    double x, y, r;
    double x0, y0, x1, y1, chord, sagitta;
    // The chord's direction and the inverse of its square length (0 for a chord of no length).
    double dx, dy, inverse;
    double magnitude;

    explicit ZorvGeOffsetReach(ZorvGeOffsetCurve const& c);
};

// The near places of points and segments against the source: within the distance less the
// margin (the reach); the source segments looked at are its arcs and its lines not shorter than
// the margin.
class ZorvGeOffsetNearFinder {
public:
    static constexpr std::size_t kNone = static_cast<std::size_t>(-1);

    // The source's segments, and room for the rounding of the source's and outline's numbers.
    // The segments may be built after, but before measureSource().
    ZorvGeOffsetNearFinder(ZorvGeOffsetSegments const& source, double distance, double margin, double room);
    // Takes what the searches keep of each source segment, once the source's segments are built,
    // before any search.
    void measureSource();

    // True for the segments a near place is looked for on (see above). A line's length is its
    // chord's, worked out here: the source's table is made without lengths (length() is not a
    // number there, and a line shorter than the margin would count).
    bool counts(ZorvGeOffsetSegment const& s) const
    {
        return s.type == CZorvGePolyline2d::kArcSeg ||
               (s.type == CZorvGePolyline2d::kLineSeg &&
                !(zorvGeLength(s.curve.x1 - s.curve.x0, s.curve.y1 - s.curve.y0) < m_margin));
    }

    // The distance within which a query's source segments are looked for.
    double reach() const { return m_reach + m_room; }
    // How much farther than the reach a source segment of a segment's close list may lie (see
    // ofSegment): half the room left for rounding.
    double closeSlack() const { return m_room / 2.0; }
    // True when the source's numbers, and the segment's, stay within a thousand times the extent
    // the room is measured from, so that their rounding stays far within the slack, and below
    // 1e100: only then do close lists serve.
    bool closeListsServe(ZorvGeOffsetCurve const& c) const
    {
        return m_sourceTame && zorvGeOffsetMagnitude(c) <= 1e3 * (m_room / 1e-9);
    }

    // Appends the counting source segments whose boxes lie within reach() of the box, ascending
    // (as the index hands them).
    void candidates(ZorvGeBox const& box, std::vector<std::size_t>& out) const;

    // Appends the near places of the point: with all, one for every source segment within reach;
    // else only the first of them by source segment, the one that goes first among places of the
    // same point.
    void ofVertex(CZorvGePoint2d const& p, std::vector<ZorvGeOffsetNearPlace>& out, bool all) const;
    // The same among the candidates (ascending) of a query over a box holding the point's.
    void ofVertex(CZorvGePoint2d const& p, std::span<std::size_t const> near, std::vector<ZorvGeOffsetNearPlace>& out,
                  bool all) const;

    // Appends the near places of the segment: with all, one for every source segment within
    // reach; else, of those at one point of the segment, only the first by source segment.
    void ofSegment(ZorvGeOffsetSegment const& ps, std::vector<ZorvGeOffsetNearPlace>& out, bool all) const;
    // The same among the candidates (ascending) of a query over a box holding the segment's. The
    // source segments of the first places of the segment's start and end vertex, when given
    // (kNone: none), pass over the source segments whose places could only fall on the
    // segment's ends and come after the vertices' places there: a place of the start vertex from
    // source segment s goes before the segment's places at its start from s on, one of the end
    // vertex before those from beyond s.
    // close, when given, receives (ascending) the candidates that may come within the reach plus
    // closeSlack() of the segment: every other one is known to lie farther away, and so farther
    // than the reach from any point or segment within half that slack of this one.
    // endVertex, when given, is the segment's end vertex (its end to the last bit), whose short
    // list is appended to endOut as ofVertex among the same candidates would (endFirst is then
    // that list's source segment): worked out along the segment's search, since the vertex's
    // box lies within the segment's and so a candidate whose box is out of reach of the
    // segment's is out of reach of the vertex's too.
    void ofSegment(ZorvGeOffsetSegment const& ps, std::span<std::size_t const> near,
                   std::vector<ZorvGeOffsetNearPlace>& out, bool all, std::size_t startFirst = kNone,
                   std::size_t endFirst = kNone, std::vector<std::size_t>* close = nullptr,
                   CZorvGePoint2d const* endVertex = nullptr, std::vector<ZorvGeOffsetNearPlace>* endOut = nullptr) const;

private:
    // Appends the place of the point p (own its box, pm the larger of its coordinates' sizes, d2
    // the square of reach()) on source segment s, where it comes within reach; true when it
    // does.
    bool placeOfVertex(CZorvGePoint2d const& p, ZorvGeBox const& own, double pm, double d2, std::size_t s,
                       std::vector<ZorvGeOffsetNearPlace>& out) const;

    ZorvGeOffsetSegments const& m_source;
    double m_reach;
    double m_margin;
    double m_room;
    // Of each source segment: whether it counts, its box, its reach data and plain numbers, of
    // the segment and with its slack (side by side, so that a search need not reach into the
    // segments).
    std::vector<char> m_counts;
    std::vector<ZorvGeOffsetReach> m_reaches, m_slack;
    std::vector<ZorvGeOffsetCurve> m_curves, m_slackCurves;
    std::vector<ZorvGeBox> m_boxes;
    // The candidates of a search of its own.
    mutable std::vector<std::size_t> m_near;
    bool m_sourceTame = false;

};

// The near places of an outline's own vertices and whole segments, worked out once; a piece's
// inner vertices and segments are the outline's. Of the places of one vertex, or of one segment
// at one point, only the first by source segment is kept (the only one that can count); the whole
// lists are worked out by the finder where first asked for, and kept too.
class ZorvGeOffsetOutlineNear {
public:
    ZorvGeOffsetOutlineNear(ZorvGeOffsetSegments const& outline, ZorvGeOffsetNearFinder const& finder);

    // Works out the places of the runs of the outline that hold the ranges (lo, hi) of vertices
    // and segments, those not worked out yet.
    void prepareNeeded(std::vector<std::pair<std::size_t, std::size_t>> const& ranges);

    // Appends the places of a piece's end vertex (seg null) or end segment, which lies on the
    // outline's segment a: an end segment within half the slack of a among a's close list; else
    // among the candidates of a's run where the run's box holds the query's box, else by a query
    // of its own.
    void ofEnd(std::size_t a, CZorvGePoint2d const& p, ZorvGeOffsetSegment const* seg,
               std::vector<ZorvGeOffsetNearPlace>& out, bool all);

    // Appends the places of the outline's vertices vlo .. vhi and segments slo .. shi as the
    // entries of piece vertex and segment a - base; with all, every place (the whole lists).
    void collect(std::size_t base, std::size_t vlo, std::size_t vhi, std::size_t slo, std::size_t shi,
                 std::vector<ZorvGeOffsetNearEntry>& out, bool all);

private:
    // The places of one vertex or segment: a run of m_places.
    struct Run {
        std::uint32_t first, count;
    };
    // The outline's runs of kRun segments: the box holding each run's segments (and so its
    // vertices, and the points of pieces cut from them, up to rounding), and the candidates of a
    // query over it (a run of m_runNear), looked up once when first asked for. Once a run is
    // prepared, each of its segments has its close list (see ZorvGeOffsetNearFinder::ofSegment):
    // a piece's end that lies within half the slack of the outline's segment it is cut from is
    // searched among that list alone.
    static constexpr std::size_t kRun = 5;
    struct RunNear {
        ZorvGeBox box{0, 0, 0, 0};
        std::uint32_t first = 0, count = 0;
        bool found = false;
        bool prepared = false;
    };
    std::span<std::size_t const> runNear(std::size_t r);
    void sortBusy();
    // Works out the places of run r's vertices and segments.
    void prepareRun(std::size_t r);
    // The source segment of the first place of vertex a (kNone: none), of a prepared run.
    std::size_t firstSource(std::size_t a) const;

    ZorvGeOffsetSegments const& m_outline;
    ZorvGeOffsetNearFinder const& m_finder;
    std::vector<Run> m_vertex, m_segment, m_closeRun;
    std::vector<std::size_t> m_close;
    std::vector<char> m_closeKnown;
    std::vector<RunNear> m_runs;
    // The places, the vertices and segments that have some, the candidates of runs, and the
    // places of the vertex after the last segment worked out (that segment's end, kept for the
    // vertex's turn).
    std::vector<ZorvGeOffsetNearPlace> m_places, m_probe;
    std::vector<std::size_t> m_busy, m_runNear;
    std::size_t m_probed = ZorvGeOffsetNearFinder::kNone;
    bool m_sorted = true;
    // The whole lists of the outline's vertices and segments (every place, not only the first at
    // each point), each worked out when first asked for: runs of m_again.
    static constexpr std::uint32_t kUnknown = static_cast<std::uint32_t>(-1);
    std::vector<Run> m_allVertex, m_allSegment;
    std::vector<ZorvGeOffsetNearPlace> m_again;
};

// The near places (short lists) of pieces' end vertices and end segments, by their points and
// bulge to the last bit: a piece cut in two keeps its ends in the two parts, and the places of
// the ends it keeps are those worked out before. The lists are kept in one store, found through
// an open hash table.
class ZorvGeOffsetEndNear {
public:
    using Places = std::span<ZorvGeOffsetNearPlace const>;

    // Once past a few ends, room for about expected before the table grows again (each growth
    // places every entry again).
    explicit ZorvGeOffsetEndNear(std::size_t expected = 0)
        : m_expected(std::min(expected, std::size_t{1} << 12))
    {
        m_kept.slots.assign(64, 0);
    }

    // The places of the vertex at p, worked out by work(out) (appending to out) when not known
    // yet. The span lasts until the next call.
    template <typename Work>
    Places ofVertex(CZorvGePoint2d const& p, Work&& work)
    {
        return find({bitsOf(p.x), bitsOf(p.y), 0, 0, 0, 0}, work);
    }

    // True when the places of the vertex at p are known.
    bool knowsVertex(CZorvGePoint2d const& p) const
    {
        Key const key{bitsOf(p.x), bitsOf(p.y), 0, 0, 0, 0};
        return m_kept.slots[slotOf(key)] != 0;
    }

    // The same for the segment from a to b with the bulge (the set of a piece's end segments).
    template <typename Work>
    Places ofSegment(CZorvGePoint2d const& a, CZorvGePoint2d const& b, double bulge, Work&& work)
    {
        return find({bitsOf(a.x), bitsOf(a.y), bitsOf(b.x), bitsOf(b.y), bitsOf(bulge), 1}, work);
    }

private:
    using Key = std::array<std::uint64_t, 6>;
    struct Entry {
        Key key;
        std::uint32_t first, count;
    };
    struct Storage {
        std::vector<Entry> entries;
        // Indexes into entries plus one (0: a free slot); a power of two long, under half full.
        std::vector<std::uint32_t> slots;
        std::vector<ZorvGeOffsetNearPlace> places;
    };
    static std::uint64_t bitsOf(double v) { return std::bit_cast<std::uint64_t>(v); }
    static std::size_t hashOf(Key const& key);
    // The slot holding the key, or the free one where it goes.
    std::size_t slotOf(Key const& key) const;
    void grow();
    template <typename Work>
    Places find(Key const& key, Work& work)
    {
        std::size_t slot = slotOf(key);
        if (m_kept.slots[slot] == 0) {
            auto const first = static_cast<std::uint32_t>(m_kept.places.size());
            work(m_kept.places);
            m_kept.entries.push_back({key, first, static_cast<std::uint32_t>(m_kept.places.size()) - first});
            m_kept.slots[slot] = static_cast<std::uint32_t>(m_kept.entries.size());
            if (2 * m_kept.entries.size() >= m_kept.slots.size())
                grow();
            Entry const& e = m_kept.entries.back();
            return Places(m_kept.places.data() + e.first, e.count);
        }
        Entry const& e = m_kept.entries[m_kept.slots[slot] - 1];
        return Places(m_kept.places.data() + e.first, e.count);
    }
    Storage m_kept;
    std::size_t m_expected;
};
