#include "zorvge/geoffset/zorvgeoffsetpiece.h"

#include "zorvge/geoffset/zorvgeoffsetplain.h"
#include "zorvge/gemath/zorvge.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <new>

namespace {

// The sweep counter-clockwise from the start angle s to the end angle e, as the kernel arc's
// normalised angles give it.
double sweepBetween(double s, double e)
{
    using ZorvGe::kTwoPi;
    s = s < 0.0 ? s + kTwoPi : s;
    e = e < 0.0 ? e + kTwoPi : e;
    return e < s ? e - s + kTwoPi : e - s;
}

} // namespace

double zorvGeOffsetPartBulge(CZorvGeCircArc2d const& arc, double bulge, CZorvGePoint2d const& x, bool upTo)
{
    return zorvGeOffsetPartBulgeAt(arc, bulge, zorvGeOffsetAngleTo(arc.center(), x), upTo);
}

double zorvGeOffsetPartBulgeAt(CZorvGeCircArc2d const& arc, double bulge, double a, bool upTo)
{
    using ZorvGe::kTwoPi;
    // The part is the kernel arc with one angle set to a (as its setEndAngle or setStartAngle
    // sets it), its bulge as the arc's bulge() works it out; in plain numbers, without a copy of
    // the arc. The arc object runs counter-clockwise: a segment with a positive bulge travels
    // from its start angle, one with a negative bulge from its end angle.
    bool const fromStart = (bulge > 0.0) == upTo;
    if (zorvGeOffsetPlain()) {
        CZorvGeCircArc2d part(arc);
        if (fromStart)
            part.setEndAngle(a);
        else
            part.setStartAngle(a);
        if (sweepBetween(part.startAng(), part.endAng()) > sweepBetween(arc.startAng(), arc.endAng()) + 0.01)
            return 0.0;
        return bulge > 0.0 ? part.bulge() : -part.bulge();
    }
    double const at = a < 0.0 ? a + kTwoPi : a;
    double const start = fromStart ? arc.startAng() : at;
    double const end = fromStart ? at : arc.endAng();
    // A point the arc counts as on it though it lies just past the end the part runs to (within
    // the arc's 0.001 of angle) makes the part turn the long way round, a circle but for a sliver:
    // the part is none. A cut 0.00017 past the end of a joining arc drew most of a circle of
    // radius 2.9 into the offset of the generated star of the offset property test (kind 1,
    // seed 254: ten points, closed, by 2.96 towards (30.4,49.8)).
    if (sweepBetween(start, end) > sweepBetween(arc.startAng(), arc.endAng()) + 0.01)
        return 0.0;
    // CZorvGeCircArc2d::bulge().
    double sweep = end - start;
    if (sweep < 0.0)
        sweep += kTwoPi;
    double const partBulge = std::fabs(sweep) <= 0.001 ? 0.0 : std::tan(sweep / 4.0);
    return bulge > 0.0 ? partBulge : -partBulge;
}

ZorvGeOffsetPiece::ZorvGeOffsetPiece(ZorvGeOffsetSegments const& outline, std::size_t base,
                                     std::vector<CZorvGePoint2d> vertices, std::vector<double> bulges, bool segmentsNow)
    : m_outline(&outline), m_base(base), m_vertices(std::move(vertices)), m_bulges(std::move(bulges))
{
    m_bulges.resize(m_vertices.size(), 0.0);
    if (segmentsNow)
        refresh();
}

void ZorvGeOffsetPiece::refresh()
{
    m_before.clear();
    std::size_t const n = count();
    if (n == 0)
        return;
    if (n >= 2)
        m_first.set(vertex(0), vertex(1), bulge(0), false, false);
    if (n >= 3)
        m_last.set(vertex(n - 2), vertex(n - 1), bulge(n - 2), false, false);
    m_point.set(vertex(n - 1), vertex(n - 1), bulge(n - 1), false, true);
}

bool ZorvGeOffsetPiece::boxesTame() const
{
    std::size_t const n = count();
    return (n < 4 || m_outline->boxesTame()) && (n < 2 || zorvGeOffsetTameSegment(m_first)) &&
           (n < 3 || zorvGeOffsetTameSegment(m_last)) && (n < 1 || zorvGeOffsetTameSegment(m_point));
}

void ZorvGeOffsetPiece::segmentsNear(ZorvGeBox const& box, std::vector<std::size_t>& out) const
{
    std::size_t const n = count();
    if (n < 2)
        return;
    if (zorvGeOffsetPlain()) {
        for (std::size_t k = 0; k + 1 < n; ++k)
            out.push_back(k);
        return;
    }
    if (m_first.box.overlaps(box))
        out.push_back(0);
    if (n >= 4) {
        // The inner segments 1 .. n - 3 are the outline's.
        std::size_t const lo = m_base + 1, hi = m_base + n - 3;
        m_outline->index().query(box, [&](int a) {
            std::size_t const i = static_cast<std::size_t>(a);
            if (i >= lo && i <= hi)
                out.push_back(i - m_base);
        });
    }
    if (n >= 3 && m_last.box.overlaps(box))
        out.push_back(n - 2);
}

double ZorvGeOffsetPiece::lengthBefore(std::size_t k) const
{
    std::size_t const n = count();
    if (k == 0 || n < 2)
        return 0.0;
    // Summed in order from the piece's start, as the polyline's walk sums them (the outline's sums
    // from its own start differ in the last bits, and with them the parameters of points); only as
    // far as asked, since a piece cut at its front is summed again from its new start.
    std::size_t const upTo = std::min(k, n - 1);
    if (m_before.empty())
        m_before.push_back(0.0);
    while (m_before.size() <= upTo) {
        ZorvGeOffsetSegment const& seg = segment(m_before.size() - 1);
        m_before.push_back(seg.measured() ? m_before.back() + seg.length() : m_before.back());
    }
    return m_before[upTo];
}

void ZorvGeOffsetPiece::assign(ZorvGeOffsetSegments const& outline, std::size_t base, CZorvGePoint2d const* vertices,
                               double const* bulges, std::size_t n, bool segmentsNow)
{
    m_outline = &outline;
    m_base = base;
    m_head = 0;
    m_vertices.assign(vertices, vertices + n);
    m_bulges.assign(bulges, bulges + n);
    m_before.clear();
    if (segmentsNow)
        refresh();
}

ZorvGeOffsetPiecePtr ZorvGeOffsetPiece::frontPart(CZorvGePoint2d const& x, std::size_t s,
                                                  ZorvGeOffsetPiecePool& pool) const
{
    ZorvGeOffsetSegment const& seg = segment(s);
    double const last = seg.type == CZorvGePolyline2d::kArcSeg ? zorvGeOffsetPartBulge(seg.arc(), seg.bulge, x, true)
                                                              : m_bulges[m_head + s];
    // Its segments are worked out once it ends at x.
    ZorvGeOffsetPiecePtr front =
        pool.make(*m_outline, m_base, m_vertices.data() + m_head, m_bulges.data() + m_head, s + 1, false);
    front->m_bulges.back() = last;
    front->m_vertices.push_back(x);
    front->m_bulges.push_back(0.0);
    front->refresh();
    return front;
}

ZorvGeOffsetPiecePool::~ZorvGeOffsetPiecePool()
{
    // Every piece made is back in the pool by now.
    for (std::size_t i = 0; i < m_made; ++i)
        reinterpret_cast<ZorvGeOffsetPiece*>(m_blocks[i / kBlock]->bytes + (i % kBlock) * sizeof(ZorvGeOffsetPiece))
            ->~ZorvGeOffsetPiece();
}

ZorvGeOffsetPiecePtr ZorvGeOffsetPiecePool::make(ZorvGeOffsetSegments const& outline, std::size_t base,
                                                 CZorvGePoint2d const* vertices, double const* bulges, std::size_t n,
                                                 bool segmentsNow)
{
    ZorvGeOffsetPiece* piece = nullptr;
    if (m_free.empty()) {
        // A new piece in the next place of the blocks (a new block where the last is full), its
        // lists with room for one more vertex (a front part's last).
        if (m_made == m_blocks.size() * kBlock)
            m_blocks.push_back(std::make_unique_for_overwrite<Block>());
        void* const at = m_blocks[m_made / kBlock]->bytes + (m_made % kBlock) * sizeof(ZorvGeOffsetPiece);
        std::vector<CZorvGePoint2d> v;
        std::vector<double> b;
        v.reserve(n + 1);
        b.reserve(n + 1);
        v.assign(vertices, vertices + n);
        b.assign(bulges, bulges + n);
        piece = new (at) ZorvGeOffsetPiece(outline, base, std::move(v), std::move(b), segmentsNow);
        ++m_made;
    } else {
        piece = m_free.back();
        m_free.pop_back();
        piece->assign(outline, base, vertices, bulges, n, segmentsNow);
    }
    return ZorvGeOffsetPiecePtr(piece, ZorvGeOffsetPieceRelease{this});
}

void ZorvGeOffsetPieceRelease::operator()(ZorvGeOffsetPiece* piece) const
{
    pool->m_free.push_back(piece);
}

void ZorvGeOffsetPiece::becomeBackPart(CZorvGePoint2d const& x, std::size_t s)
{
    ZorvGeOffsetSegment const& seg = segment(s);
    double b = bulge(s);
    if (seg.type == CZorvGePolyline2d::kArcSeg)
        b = zorvGeOffsetPartBulge(seg.arc(), seg.bulge, x, false);
    m_head += s;
    m_base += s;
    m_vertices[m_head] = x;
    m_bulges[m_head] = b;
    m_before.clear();
    // Only the first vertex and bulge changed: with two vertices or more left, the last segment
    // (where there are three or more) and the point segment are made of the vertices and bulges
    // they were made of.
    if (count() >= 2)
        m_first.set(vertex(0), vertex(1), bulge(0), false, false);
    else
        refresh();
}

void ZorvGeOffsetPiece::appendTo(ZorvGeOffsetPieceList& list) const
{
    list.add(m_vertices.data() + m_head, m_bulges.data() + m_head, count());
}

bool ZorvGeOffsetPiece::finite() const
{
    for (std::size_t k = 0; k < count(); ++k)
        if (!std::isfinite(vertex(k).x) || !std::isfinite(vertex(k).y) || !std::isfinite(bulge(k)))
            return false;
    return true;
}

ZorvGeOffsetPointParams::ZorvGeOffsetPointParams(ZorvGeOffsetSegments const& outline, double tol,
                                                 ZorvGeOffsetRunNear const* runNear)
    : m_outline(outline), m_tol(tol), m_runNear(runNear), m_slots(64, 0)
{
}

ZorvGeOffsetPointParams::Point const& ZorvGeOffsetPointParams::find(CZorvGePoint2d const& p, std::size_t near)
{
    std::uint64_t const x = std::bit_cast<std::uint64_t>(p.x), y = std::bit_cast<std::uint64_t>(p.y);
    std::size_t const mask = m_slots.size() - 1;
    std::uint64_t h = (x * 0x9E3779B97F4A7C15ull) ^ (y + (x >> 29)) * 0xC2B2AE3D27D4EB4Full;
    std::size_t slot = static_cast<std::size_t>(h ^ (h >> 31)) & mask;
    while (m_slots[slot] != 0) {
        Point const& q = m_points[m_slots[slot] - 1];
        if (q.x == x && q.y == y)
            return q;
        slot = (slot + 1) & mask;
    }
    // The outline's segments that hold the point, ascending, as a search of the outline's
    // segments near it finds them. Where the box of the segment near holds the point's box, and
    // the segments near that segment's run are known, every segment whose box meets the point's
    // box is among those (its box meets the run's), in the same order.
    auto const first = static_cast<std::uint32_t>(m_holders.size());
    ZorvGeBox const q = zorvGeOffsetPointBox(p, m_tol);
    auto visit = [&](std::size_t k) {
        if (m_outline.segment(k).holds(p, m_tol))
            m_holders.push_back({k, 0.0, false});
    };
    std::size_t const run = near / ZorvGeOffsetRunNear::kRun;
    ZorvGeBox const* const boxes = m_outline.boxes();
    if (m_runNear && near < m_outline.count() && run < m_runNear->covered.size() && m_runNear->covered[run] &&
        m_outline.segment(near).measured() && boxes[near].minX <= q.minX && boxes[near].minY <= q.minY &&
        q.maxX <= boxes[near].maxX && q.maxY <= boxes[near].maxY) {
        for (std::size_t i = m_runNear->first[run]; i < m_runNear->first[run + 1]; ++i) {
            std::size_t const k = m_runNear->items[i];
            if (boxes[k].overlaps(q))
                visit(k);
        }
    } else {
        m_outline.index().query(q, [&](int k) { visit(static_cast<std::size_t>(k)); });
    }
    m_points.push_back({x, y, first, static_cast<std::uint32_t>(m_holders.size()) - first});
    m_slots[slot] = static_cast<std::uint32_t>(m_points.size());
    if (2 * m_points.size() >= m_slots.size()) {
        grow();
    }
    return m_points.back();
}

void ZorvGeOffsetPointParams::grow()
{
    m_slots.assign(2 * m_slots.size(), 0);
    std::size_t const mask = m_slots.size() - 1;
    for (std::size_t i = 0; i < m_points.size(); ++i) {
        Point const& q = m_points[i];
        std::uint64_t h = (q.x * 0x9E3779B97F4A7C15ull) ^ (q.y + (q.x >> 29)) * 0xC2B2AE3D27D4EB4Full;
        std::size_t slot = static_cast<std::size_t>(h ^ (h >> 31)) & mask;
        while (m_slots[slot] != 0)
            slot = (slot + 1) & mask;
        m_slots[slot] = static_cast<std::uint32_t>(i + 1);
    }
}

double ZorvGeOffsetPointParams::paramOn(ZorvGeOffsetPiece const& piece, CZorvGePoint2d const& p, std::size_t near)
{
    std::size_t const n = piece.count();
    if (n < 2)
        return -1.0;
    // The piece's segments in the order of its search: the first, the inner ones (the outline's),
    // the last.
    ZorvGeBox const box = zorvGeOffsetPointBox(p, m_tol);
    std::size_t k = n;
    double local = 0.0;
    ZorvGeOffsetSegment const& first = piece.segment(0);
    if (first.box.overlaps(box) && zorvGeOffsetHoldsAlong(first, p, m_tol, local))
        k = 0;
    if (k == n && n >= 4) {
        Point const at = find(p, near);
        std::size_t const lo = piece.base() + 1, hi = piece.base() + n - 3;
        for (std::uint32_t i = 0; i < at.count; ++i) {
            Holder& h = m_holders[at.first + i];
            if (h.seg >= lo && h.seg <= hi) {
                if (!h.known) {
                    h.local = zorvGeOffsetLocalOn(m_outline.segment(h.seg), p, m_tol);
                    h.known = true;
                }
                k = h.seg - piece.base();
                local = h.local;
                break;
            }
        }
    }
    if (k == n && n >= 3) {
        ZorvGeOffsetSegment const& last = piece.segment(n - 2);
        if (last.box.overlaps(box) && zorvGeOffsetHoldsAlong(last, p, m_tol, local))
            k = n - 2;
    }
    if (k == n)
        return -1.0;
    double const t = (piece.lengthBefore(k) + local) / piece.length();
    return t > 1.0 ? 1.0 : t;
}
