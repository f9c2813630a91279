// Offset clipping: one side's outline is cut into the pieces of the offset in stages.
//
// 1. Split at crossings: the outline is cut wherever it crosses the other side's outline or
//    itself. Of its self-crossings only the joints of neighbouring segments (and of the two ends
//    of an outline that goes round) are passed over. Passing over every self-crossing within 0.05
//    of a vertex leaves pieces that cross themselves: the closed star (7.2,0), (2.8,2.8) with
//    bulge -0.25, (0,7.2), (-2.8,2.8), (-7.2,0), (-2.8,-2.8), (0,-7.2) with bulge 0.03, (2.8,-2.8)
//    with bulge -0.06, offset by 3.56 towards (25,27), crossed itself at (-0.02,-0.54).
// 2. Contact with the source, 3. pieces along the source: a piece that touches or crosses the
//    source polyline, or lies along it, is not dropped whole: like every other piece it loses the
//    stretches nearer to the source than the distance (all of what lies along the source among
//    them), and what lies at the distance on the picked side stays. Dropping such pieces whole
//    throws valid offset away: for (0,0), (10,0), (10,10), (5,10), (5,-5), offset by 1 to the
//    left, the outline crosses itself at (6,1); the open pieces from (0,1) and to (6,-5) both
//    cross the source, and dropping them would leave only the loop, while their stretches from
//    (0,1) to (4,1) and from (6,-1) to (6,-5) lie wholly at the distance.
// 4. Distance clipping: every piece is cut exactly where it enters and leaves the region nearer
//    to the source than the distance (ZorvGeOffsetRegion: the parallels of each source segment
//    and the circle about each source vertex on the outside of its turn, each cut once), not at
//    circles about its nearest points with a margin of 0.002, which leaves stretches up to 0.002
//    inside the distance; between two cuts a piece's distance to the source stays on one side of
//    the distance, so the middle of a stretch decides whether the stretch stays. The extended
//    corners of the outline count as covered: a part of the outline inside another corner's
//    extension goes. A stretch cut off at the region on either side and not longer than 0.002 is
//    dropped.
//
// Segments are found through box indexes, once for each run of a few outline segments, so the
// work grows with n log n for outlines that do not crowd into one place.
#include "zorvge/geentity2d/zorvgeboxindex.h"
#include "zorvge/geentity2d/zorvgeoffsetcurve.h"
#include "zorvge/geentity2d/zorvgeoffsetregion.h"
#include "zorvge/geentity2d/zorvgepolyline2d.h"

#include <algorithm>
#include <cmath>

namespace {

// A stretch cut off at a boundary on either side and not longer than this is dropped.
constexpr double kShortFragment = 0.002;

// A place on the outline: a segment, the key along it and the point.
struct Cut {
    std::size_t seg;
    double key;
    double x, y;
    bool split; // a crossing that divides the outline into pieces
};

struct Curves {
    std::vector<ZorvGeOffsetCurve> segs;
    std::vector<ZorvGeBox> boxes;

    void add(CZorvGePoint2d const& a, CZorvGePoint2d const& b, double bulge)
    {
        segs.push_back(ZorvGeOffsetCurve::segment(a, b, bulge));
        boxes.push_back(segs.back().box());
    }
};

void outlineCurves(std::vector<CZorvGePoint2d> const& v, std::vector<double> const& b, Curves& c)
{
    c.segs.clear();
    c.boxes.clear();
    for (std::size_t i = 0; i + 1 < v.size(); ++i)
        c.add(v[i], v[i + 1], i < b.size() ? b[i] : 0.0);
}

ZorvGeBox unite(ZorvGeBox a, ZorvGeBox const& b)
{
    return {std::min(a.minX, b.minX), std::min(a.minY, b.minY), std::max(a.maxX, b.maxX), std::max(a.maxY, b.maxY)};
}

double extentOf(std::vector<ZorvGeBox> const& boxes)
{
    double e = 1.0;
    for (ZorvGeBox const& b : boxes)
        e = std::max({e, std::fabs(b.minX), std::fabs(b.minY), std::fabs(b.maxX), std::fabs(b.maxY)});
    return e;
}

// A cut at the end of a segment is the start of the next.
void pushCut(std::vector<Cut>& cuts, std::size_t n, std::size_t seg, double key, double x, double y, bool split)
{
    if (key >= 1.0 && seg + 1 < n)
        cuts.push_back({seg + 1, 0.0, x, y, split});
    else
        cuts.push_back({seg, key, x, y, split});
}

bool before(Cut const& a, Cut const& b)
{
    return a.seg != b.seg ? a.seg < b.seg : a.key < b.key;
}

// The outline's cuts, in order along it, made into stops: the start and end of the outline, and
// every cut once (cuts within tol of each other are one).
class Stops {
public:
    Stops(Curves const& outline, double tol) : m_outline(outline), m_tol(tol) {}

    void order(std::vector<Cut> const& cuts, std::vector<Cut>& stops) const
    {
        std::size_t const n = m_outline.segs.size();
        ZorvGeOffsetCurve const& first = m_outline.segs.front();
        ZorvGeOffsetCurve const& last = m_outline.segs.back();
        stops.clear();
        stops.push_back({0, 0.0, first.x0, first.y0, true});
        for (Cut const& c : cuts) {
            Cut& prev = stops.back();
            if ((c.seg == prev.seg || c.seg == prev.seg + 1) && zorvGeLength(c.x - prev.x, c.y - prev.y) <= m_tol) {
                prev.split = prev.split || c.split;
                continue;
            }
            stops.push_back(c);
        }
        Cut const end{n - 1, 1.0, last.x1, last.y1, true};
        if (stops.size() > 1 && stops.back().seg == end.seg &&
            zorvGeLength(end.x - stops.back().x, end.y - stops.back().y) <= m_tol)
            stops.back() = end;
        else
            stops.push_back(end);
    }

private:
    Curves const& m_outline;
    double m_tol;
};

// Builds the pieces of the outline between stops.
class PieceWriter {
public:
    PieceWriter(Curves const& outline, std::vector<CZorvGePoint2d> const& vertices, std::vector<double> const& bulges,
                double tol, std::vector<CZorvGePoint2d>& points, std::vector<double>& pieceBulges)
        : m_outline(outline), m_vertices(vertices), m_bulges(bulges), m_tol(tol), m_points(points),
          m_pieceBulges(pieceBulges)
    {
    }

    // A point in the middle of the stretch from a to b: of the segment between them, or of the
    // longer (by its chord) of their two end parts. Returns the segment it lies on.
    std::size_t middleOf(Cut const& a, Cut const& b, double& x, double& y) const
    {
        std::vector<ZorvGeOffsetCurve> const& segs = m_outline.segs;
        if (a.seg == b.seg) {
            segs[a.seg].middle(a.x, a.y, b.x, b.y, x, y);
            return a.seg;
        }
        if (b.seg > a.seg + 1) {
            ZorvGeOffsetCurve const& s = segs[a.seg + 1];
            s.middle(s.x0, s.y0, s.x1, s.y1, x, y);
            return a.seg + 1;
        }
        ZorvGeOffsetCurve const& sa = segs[a.seg];
        ZorvGeOffsetCurve const& sb = segs[b.seg];
        if (zorvGeLength(sa.x1 - a.x, sa.y1 - a.y) < zorvGeLength(b.x - sb.x0, b.y - sb.y0)) {
            sb.middle(sb.x0, sb.y0, b.x, b.y, x, y);
            return b.seg;
        }
        sa.middle(a.x, a.y, sa.x1, sa.y1, x, y);
        return a.seg;
    }

    // Appends the piece from a to b to results, unless it is no longer than the tolerance, or
    // (trimmed) no longer than a short fragment.
    void write(Cut const& a, Cut const& b, bool trimmed, std::vector<void*>& results)
    {
        if (!longerThan(a, b, trimmed ? std::max(kShortFragment, m_tol) : m_tol))
            return;
        m_points.clear();
        m_pieceBulges.clear();
        CZorvGePoint2d p(a.x, a.y);
        std::size_t s = a.seg;
        bool atStart = a.key == 0.0;
        while (s < b.seg) {
            ZorvGeOffsetCurve const& seg = m_outline.segs[s];
            m_points.push_back(p);
            m_pieceBulges.push_back(atStart ? bulgeAt(s) : seg.bulgeBetween(p.x, p.y, seg.x1, seg.y1));
            p = m_vertices[s + 1];
            ++s;
            atStart = true;
        }
        CZorvGePoint2d const end(b.x, b.y);
        if (!atStart || b.key > 0.0) {
            ZorvGeOffsetCurve const& seg = m_outline.segs[s];
            m_points.push_back(p);
            m_pieceBulges.push_back((atStart && b.key >= 1.0) ? bulgeAt(s) : seg.bulgeBetween(p.x, p.y, end.x, end.y));
            p = end;
        }
        m_points.push_back(p);
        m_pieceBulges.push_back(0.0);
        if (m_points.size() < 2 || !allFinite())
            return;
        auto* pl = new CZorvGePolyline2d();
        pl->set(m_points, m_pieceBulges);
        results.push_back(pl);
    }

private:
    // Arcs so large that their squares overflow (radii beyond 1e154) give points and bulges that
    // are not numbers: such a piece cannot be drawn and is dropped. A closed polyline through
    // (0,-1.5), (10,-1.5) and (-1e270,0) with bulge 20 there, offset by 1, gave one.
    bool allFinite() const
    {
        for (CZorvGePoint2d const& p : m_points)
            if (!std::isfinite(p.x) || !std::isfinite(p.y))
                return false;
        for (double b : m_pieceBulges)
            if (!std::isfinite(b))
                return false;
        return true;
    }

    double bulgeAt(std::size_t s) const { return s < m_bulges.size() ? m_bulges[s] : 0.0; }

    static double partLength(ZorvGeOffsetCurve const& c, double ax, double ay, double bx, double by)
    {
        if (!c.isArc)
            return zorvGeLength(bx - ax, by - ay);
        return c.r * 4.0 * std::fabs(std::atan(c.bulgeBetween(ax, ay, bx, by)));
    }

    // True when the stretch from a to b is longer than limit; the lengths of whole segments are
    // added only until it is.
    bool longerThan(Cut const& a, Cut const& b, double limit) const
    {
        std::vector<ZorvGeOffsetCurve> const& segs = m_outline.segs;
        if (a.seg == b.seg)
            return partLength(segs[a.seg], a.x, a.y, b.x, b.y) > limit;
        double len = partLength(segs[a.seg], a.x, a.y, segs[a.seg].x1, segs[a.seg].y1);
        for (std::size_t s = a.seg + 1; s < b.seg && !(len > limit); ++s)
            len += segs[s].length();
        if (!(len > limit))
            len += partLength(segs[b.seg], segs[b.seg].x0, segs[b.seg].y0, b.x, b.y);
        return len > limit;
    }

    Curves const& m_outline;
    std::vector<CZorvGePoint2d> const& m_vertices;
    std::vector<double> const& m_bulges;
    double m_tol;
    std::vector<CZorvGePoint2d>& m_points;
    std::vector<double>& m_pieceBulges;
};

// Where a segment crosses the next one other than at their joint: their lines or circles meet
// at the joint and at most at one more point, the joint mirrored in the line through the two
// centres (two arcs) or the other end of the line's chord through the circle.
void neighbourCrossing(ZorvGeOffsetCurve const& a, ZorvGeOffsetCurve const& b, double tol,
                       std::vector<ZorvGeOffsetHit>& hits)
{
    if (!a.isArc && !b.isArc)
        return;
    double const px = a.x1, py = a.y1;
    double x = 0.0, y = 0.0;
    if (a.isArc && b.isArc) {
        double const ux = b.cx - a.cx, uy = b.cy - a.cy;
        double const uu = ux * ux + uy * uy;
        if (!(uu > 0.0))
            return;
        double const t = ((px - a.cx) * ux + (py - a.cy) * uy) / uu;
        x = 2.0 * (a.cx + t * ux) - px;
        y = 2.0 * (a.cy + t * uy) - py;
    } else {
        ZorvGeOffsetCurve const& l = a.isArc ? b : a;
        ZorvGeOffsetCurve const& c = a.isArc ? a : b;
        double const dx = l.x1 - l.x0, dy = l.y1 - l.y0;
        double const dd = dx * dx + dy * dy;
        if (!(dd > 0.0))
            return;
        double const t = -2.0 * ((px - c.cx) * dx + (py - c.cy) * dy) / dd;
        x = px + t * dx;
        y = py + t * dy;
    }
    if (zorvGeLength(x - px, y - py) <= tol || zorvGeLength(x - b.x0, y - b.y0) <= tol)
        return;
    if (a.onWithin(x, y, tol) && b.onWithin(x, y, tol))
        hits.push_back({a.keyOf(x, y), b.keyOf(x, y), x, y});
}

// The union of the boxes of the run of kRun segments from i on, for one search for the whole run.
constexpr std::size_t kRun = 8;

ZorvGeBox runBox(std::vector<ZorvGeBox> const& boxes, std::size_t i)
{
    ZorvGeBox box = boxes[i];
    for (std::size_t k = i + 1; k < std::min(boxes.size(), i + kRun); ++k)
        box = unite(box, boxes[k]);
    return box;
}

// Stage 1: crossings with the other side's outline and self-crossings, as splitting cuts. The
// segments near a run of outline segments are found once for the run.
void splitCuts(Curves const& outline, Curves const& other, double tol, std::vector<Cut>& cuts,
               std::vector<ZorvGeOffsetHit>& hits, std::vector<int>& candidates, ZorvGeBoxIndex& otherIndex,
               ZorvGeBoxIndex& outlineIndex)
{
    std::size_t const n = outline.segs.size();
    if (!other.segs.empty()) {
        otherIndex.build(other.boxes);
        for (std::size_t i = 0; i < n; ++i) {
            if (i % kRun == 0) {
                candidates.clear();
                otherIndex.query(runBox(outline.boxes, i).inflated(tol), [&](int j) { candidates.push_back(j); });
            }
            ZorvGeBox const box = outline.boxes[i].inflated(tol);
            hits.clear();
            for (int j : candidates)
                if (other.boxes[static_cast<std::size_t>(j)].overlaps(box))
                    zorvGeOffsetIntersect(outline.segs[i], other.segs[static_cast<std::size_t>(j)], tol, hits);
            for (ZorvGeOffsetHit const& h : hits)
                pushCut(cuts, n, i, h.ua, h.x, h.y, true);
        }
    }
    ZorvGeOffsetCurve const& s0 = outline.segs.front();
    ZorvGeOffsetCurve const& sn = outline.segs.back();
    bool const wraps = n > 1 && zorvGeLength(s0.x0 - sn.x1, s0.y0 - sn.y1) <= tol;
    auto near = [&](ZorvGeOffsetHit const& h, double x, double y) { return zorvGeLength(h.x - x, h.y - y) <= tol; };
    outlineIndex.build(outline.boxes);
    for (std::size_t i = 0; i < n; ++i) {
        if (i % kRun == 0) {
            candidates.clear();
            outlineIndex.query(runBox(outline.boxes, i).inflated(tol), [&](int j) { candidates.push_back(j); });
        }
        ZorvGeBox const box = outline.boxes[i].inflated(tol);
        ZorvGeOffsetCurve const& a = outline.segs[i];
        for (int jj : candidates) {
            std::size_t const j = static_cast<std::size_t>(jj);
            if (j <= i || !outline.boxes[j].overlaps(box))
                continue;
            ZorvGeOffsetCurve const& b = outline.segs[j];
            hits.clear();
            if (j == i + 1)
                neighbourCrossing(a, b, tol, hits);
            else
                zorvGeOffsetIntersect(a, b, tol, hits);
            for (ZorvGeOffsetHit const& h : hits) {
                if (wraps && i == 0 && j == n - 1 && near(h, a.x0, a.y0) && near(h, b.x1, b.y1))
                    continue;
                pushCut(cuts, n, i, h.ua, h.x, h.y, true);
                pushCut(cuts, n, j, h.ub, h.x, h.y, true);
            }
        }
    }
}

// Working storage kept from one clipping to the next on the same thread. Its lists grow with
// the outline; giving their memory back and taking it again on every call costs more than the
// clipping itself on large outlines (every fresh page is a fault). Storage grown beyond a large
// outline's needs is given back after the call.
struct ClipScratch {
    Curves outline, source, other;
    std::vector<Cut> cuts, stops;
    std::vector<ZorvGeOffsetHit> hits;
    std::vector<int> near, candidates;
    std::vector<std::size_t> nearFirst;
    std::vector<CZorvGePoint2d> points;
    std::vector<double> pieceBulges;
    ZorvGeBoxIndex otherIndex, outlineIndex;
    ZorvGeOffsetRegion region;

    void release()
    {
        constexpr std::size_t kKeep = 1u << 18;
        if (outline.segs.capacity() > kKeep || source.segs.capacity() > kKeep || other.segs.capacity() > kKeep ||
            cuts.capacity() > kKeep)
            *this = ClipScratch();
    }
};

thread_local ClipScratch t_scratch;

} // namespace

int CZorvGePolyline2d::clipOffsetPoly(std::vector<CZorvGePoint2d>& vertices, std::vector<double>& bulges,
                                      std::vector<CZorvGePoint2d>& otherVertices, std::vector<double>& otherBulges,
                                      double distance, std::vector<void*>& results) const
{
    ClipScratch& w = t_scratch;
    Curves& outline = w.outline;
    outlineCurves(vertices, bulges, outline);
    std::size_t const n = outline.segs.size();
    if (n == 0 || !(distance > 0.0))
        return static_cast<int>(results.size());

    Curves& source = w.source;
    source.segs.clear();
    source.boxes.clear();
    std::size_t const sv = numVerts();
    for (std::size_t i = 0; i + 1 < sv; ++i)
        source.add(m_vertices[i], m_vertices[i + 1], m_bulges[i]);
    if (m_closed && sv >= 2)
        source.add(m_vertices[sv - 1], m_vertices[0], m_bulges[sv - 1]);
    if (sv == 1)
        source.add(m_vertices[0], m_vertices[0], 0.0);
    outlineCurves(otherVertices, otherBulges, w.other);

    double const scale = std::max({extentOf(outline.boxes), extentOf(source.boxes), distance});
    double const tol = 1e-9 * scale;

    // Stage 1: split at crossings.
    std::vector<Cut>& cuts = w.cuts;
    cuts.clear();
    splitCuts(outline, w.other, tol, cuts, w.hits, w.candidates, w.otherIndex, w.outlineIndex);

    // Stages 2 to 4: the cuts where the outline enters or leaves the region nearer the source
    // than the distance.
    ZorvGeOffsetRegion& region = w.region;
    region.reset(source.segs, source.boxes, m_closed && sv >= 2, distance, tol);
    ZorvGeOffsetCurve const& s0 = outline.segs.front();
    ZorvGeOffsetCurve const& sn = outline.segs.back();
    region.addCorners(outline.segs, n > 1 && zorvGeLength(s0.x0 - sn.x1, s0.y0 - sn.y1) <= tol);
    // The source segments near each outline segment: near[nearFirst[i]] up to near[nearFirst[i + 1]].
    std::vector<int>& near = w.near;
    std::vector<std::size_t>& nearFirst = w.nearFirst;
    near.clear();
    nearFirst.clear();
    // The crossings come out segment by segment, so only each segment's few need sorting; the
    // splitting cuts are sorted apart and merged in.
    std::sort(cuts.begin(), cuts.end(), before);
    std::size_t const splits = cuts.size();
    // The source segments near a run of outline segments are found once for the run.
    std::vector<int>& candidates = w.candidates;
    for (std::size_t i = 0; i < n; ++i) {
        if (i % kRun == 0) {
            candidates.clear();
            region.candidates(runBox(outline.boxes, i), candidates);
        }
        w.hits.clear();
        nearFirst.push_back(near.size());
        region.crossings(outline.segs[i], outline.boxes[i], candidates.data(), candidates.size(), w.hits, near);
        std::sort(w.hits.begin(), w.hits.end(),
                  [](ZorvGeOffsetHit const& a, ZorvGeOffsetHit const& b) { return a.ua < b.ua; });
        for (ZorvGeOffsetHit const& h : w.hits)
            pushCut(cuts, n, i, h.ua, h.x, h.y, false);
    }
    nearFirst.push_back(near.size());
    std::inplace_merge(cuts.begin(), cuts.begin() + static_cast<std::ptrdiff_t>(splits), cuts.end(), before);
    std::vector<Cut>& stops = w.stops;
    Stops(outline, tol).order(cuts, stops);

    // Runs of stretches that stay, bounded by crossings and by stretches that go.
    PieceWriter writer(outline, vertices, bulges, tol, w.points, w.pieceBulges);
    bool open = false;
    bool openTrimmed = false;
    Cut runStart{};
    for (std::size_t k = 0; k + 1 < stops.size(); ++k) {
        Cut const& a = stops[k];
        Cut const& b = stops[k + 1];
        if (a.split && open) {
            writer.write(runStart, a, openTrimmed, results);
            open = false;
        }
        double x = 0.0, y = 0.0;
        std::size_t const s = writer.middleOf(a, b, x, y);
        bool const keep = !region.covered(x, y, s, near.data() + nearFirst[s], nearFirst[s + 1] - nearFirst[s]);
        if (keep && !open) {
            open = true;
            runStart = a;
            openTrimmed = !a.split;
        } else if (!keep && open) {
            writer.write(runStart, a, true, results);
            open = false;
        }
    }
    if (open)
        writer.write(runStart, stops.back(), openTrimmed, results);
    w.release();
    return static_cast<int>(results.size());
}
