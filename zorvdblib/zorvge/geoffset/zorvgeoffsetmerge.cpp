// The offset's pieces joined where they share an end point (within 0.001, as polylines are
// appended to each other), through a grid of their end points so that the work grows with the
// number of pieces, not its square.
#include "zorvge/geoffset/zorvgeoffsetmerge.h"

#include "zorvge/geoffset/zorvgeoffsetcurve.h"
#include "zorvge/geoffset/zorvgeoffsetplain.h"
#include "zorvge/geentity2d/zorvgepolyline2d.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Ends closer than this are one point when pieces are joined (a.isEqualTo(b, kJoinTol) compares
// the length of a - b, zorvGeOffsetGap(a, b), with it).
constexpr double kJoinTol = 0.001;

// The end points of the pieces in a grid of cells of the joining tolerance: a point's partners
// lie in its own cell or a neighbouring one. The cells are found by their keys in an open hash
// table, each with the list of its items (the latest first), in storage the caller keeps.
class EndGrid {
public:
    struct Slot {
        unsigned long long key;
        std::size_t head; // kNone: the slot is free
    };
    struct Item {
        std::size_t item, next;
    };
    struct Storage {
        std::vector<Slot> slots;
        std::vector<Item> items;
    };

    // A grid for at most count points: its table keeps at least half of its slots free.
    EndGrid(Storage& kept, std::size_t count)
    {
        std::size_t capacity = 16;
        while (capacity < 2 * count)
            capacity *= 2;
        kept.slots.assign(capacity, Slot{0, kNone});
        kept.items.clear();
        m_kept = &kept;
        m_mask = capacity - 1;
    }

    void add(CZorvGePoint2d const& p, std::size_t item)
    {
        Storage& kept = *m_kept;
        std::size_t const s = slotOf(key(cell(p.x), cell(p.y)), true);
        kept.items.push_back({item, kept.slots[s].head});
        kept.slots[s].head = kept.items.size() - 1;
    }

    // Calls visit(item) for the items in p's cell and the cells about it (on the plain path, for
    // every item, in the order they were added).
    template <typename Visit>
    void near(CZorvGePoint2d const& p, Visit&& visit) const
    {
        if (zorvGeOffsetPlain()) {
            for (Item const& e : m_kept->items)
                visit(e.item);
            return;
        }
        long long const cx = cell(p.x), cy = cell(p.y);
        for (long long dx = -1; dx <= 1; ++dx)
            for (long long dy = -1; dy <= 1; ++dy) {
                std::size_t const s = slotOf(key(cx + dx, cy + dy), false);
                if (s == kNone)
                    continue;
                for (std::size_t e = m_kept->slots[s].head; e != kNone; e = m_kept->items[e].next)
                    visit(m_kept->items[e].item);
            }
    }

private:
    static constexpr std::size_t kNone = static_cast<std::size_t>(-1);

    // The slot of the key; with add, a free one is taken for a key not yet there (kNone when
    // not there and not adding).
    std::size_t slotOf(unsigned long long k, bool add) const
    {
        std::vector<Slot>& slots = m_kept->slots;
        // Every bit of the key mixed into the slot (neighbouring cells' keys differ in a few
        // bits only, and would fall into runs of slots).
        unsigned long long h = k ^ (k >> 33);
        h *= 0xFF51AFD7ED558CCDull;
        h ^= h >> 33;
        h *= 0xC4CEB9FE1A85EC53ull;
        h ^= h >> 33;
        std::size_t s = static_cast<std::size_t>(h) & m_mask;
        while (slots[s].head != kNone) {
            if (slots[s].key == k)
                return s;
            s = (s + 1) & m_mask;
        }
        if (!add)
            return kNone;
        slots[s].key = k;
        return s;
    }

    // Far-out coordinates share the outermost cells (their partners are still found, only
    // compared with more candidates), so that a cell and its neighbours' numbers never overflow.
    static long long cell(double v)
    {
        constexpr double kLimit = 4e18;
        double const c = std::floor(v / kJoinTol);
        if (std::isnan(c))
            return 0;
        return static_cast<long long>(std::clamp(c, -kLimit, kLimit));
    }
    static unsigned long long key(long long x, long long y)
    {
        return static_cast<unsigned long long>(x) * 0x9E3779B97F4A7C15ull ^ static_cast<unsigned long long>(y);
    }

    Storage* m_kept;
    std::size_t m_mask = 0;
};

double negatedBulge(double b)
{
    return b == 0.0 ? 0.0 : -b;
}

// The direction, as an angle, in which the segment from a to b with the bulge leaves a: its
// chord's turned by half its sweep (a counter-clockwise arc runs to the right of its chord).
double mergeLeaving(CZorvGePoint2d const& a, CZorvGePoint2d const& b, double bulge)
{
    return std::atan2(b.y - a.y, b.x - a.x) - 2.0 * std::atan(bulge);
}

// Segments shorter than this are cut points that fell next to a vertex: they carry no shape,
// and would hide that their neighbours meet.
constexpr double kTinySegment = 1e-6;

// Drops, in place, the vertices that lie within kTinySegment of the one kept before; the first
// and the last vertex stay where they are, and the arcs next to a dropped vertex keep their
// circles.
void dropTinySegments(std::vector<CZorvGePoint2d>& v, std::vector<double>& b)
{
    if (v.size() < 3)
        return;
    std::size_t w = 0; // the last vertex kept
    for (std::size_t i = 1; i < v.size(); ++i) {
        bool const last = i + 1 == v.size();
        if (zorvGeOffsetGap(v[i], v[w]) > kTinySegment || (w == 0 && last)) {
            ++w;
            v[w] = v[i];
            b[w] = b[i];
        } else if (last) {
            // The end stays: the vertex before it goes, with the tiny segment; the segment before
            // it now ends at the end.
            b[w - 1] = ZorvGeOffsetCurve::segment(v[w - 1], v[w], b[w - 1])
                           .bulgeBetween(v[w - 1].x, v[w - 1].y, v[i].x, v[i].y);
            v[w] = v[i];
            b[w] = b[i];
        } else {
            // The next segment starts at the kept vertex.
            b[w] = ZorvGeOffsetCurve::segment(v[i], v[i + 1], b[i]).bulgeBetween(v[w].x, v[w].y, v[i + 1].x, v[i + 1].y);
        }
    }
    v.resize(w + 1);
    b.resize(w + 1);
}

// A merged polyline that comes back to a point it passed before (where three or four kept ends
// met at one crossing) is cut there into simple pieces: each return closes a loop of its own,
// and what is left goes on from the point as before. The pieces come out in the order they close,
// the rest last.
struct Path {
    std::vector<CZorvGePoint2d> v;
    std::vector<double> b;
    void clear()
    {
        v.clear();
        b.clear();
    }
};

// One polyline being grown at both ends: the vertices from the head's start on, and those put
// before it, nearest first, each with the bulge of the segment towards the head.
struct Chain {
    std::vector<CZorvGePoint2d> back, front;
    std::vector<double> backBulges, frontBulges;

    CZorvGePoint2d const& start() const { return front.empty() ? back.front() : front.back(); }
    CZorvGePoint2d const& end() const { return back.back(); }
    std::size_t size() const { return back.size() + front.size(); }
    bool isLoop() const { return size() > 2 && zorvGeOffsetGap(start(), end()) <= kJoinTol; }
    void clear()
    {
        back.clear();
        front.clear();
        backBulges.clear();
        frontBulges.clear();
    }

    // Joins the start (or end, pieceEnd) of piece k after our end (or before our start, atStart).
    // The joint keeps our point.
    template <typename Pieces>
    void joinAt(Pieces const& pieces, std::size_t k, bool atStart, bool pieceEnd)
    {
        std::size_t const m = pieces.count(k);
        if constexpr (Pieces::kInPlace) {
            // The piece's start after our end, its lists copied whole.
            if (!atStart && !pieceEnd && m >= 2) {
                CZorvGePoint2d const* const v = pieces.points(k);
                double const* const b = pieces.bulges(k);
                backBulges.back() = b[0];
                back.insert(back.end(), v + 1, v + m);
                backBulges.insert(backBulges.end(), b + 1, b + m);
                backBulges.back() = 0.0;
                return;
            }
        }
        if (!atStart && !pieceEnd) {
            backBulges.back() = pieces.bulge(k, 0);
            for (std::size_t i = 1; i < m; ++i) {
                back.push_back(pieces.point(k, i));
                backBulges.push_back(i + 1 < m ? pieces.bulge(k, i) : 0.0);
            }
        } else if (!atStart) {
            for (std::size_t i = m - 1; i-- > 0;) {
                backBulges.back() = negatedBulge(pieces.bulge(k, i));
                back.push_back(pieces.point(k, i));
                backBulges.push_back(0.0);
            }
        } else if (!pieceEnd) {
            for (std::size_t i = 1; i < m; ++i) {
                front.push_back(pieces.point(k, i));
                frontBulges.push_back(negatedBulge(pieces.bulge(k, i - 1)));
            }
        } else {
            for (std::size_t i = m - 1; i-- > 0;) {
                front.push_back(pieces.point(k, i));
                frontBulges.push_back(pieces.bulge(k, i));
            }
        }
    }

};

// Working storage of one merge.
struct MergeScratch {
    Chain chain;
    Path path, stack, loop;
    std::vector<std::pair<double, std::size_t>> order;
    std::vector<CZorvGePoint2d> at;
    std::vector<char> has, seen;
    std::vector<std::size_t> partner, nearEnds;
    std::vector<std::pair<double, std::size_t>> round;
    std::vector<char> used;
    // The grids of the pieces' ends and of a merged path's points.
    EndGrid::Storage ends, points;
};

// True when the walk of splitAtReturns would cut the path anywhere but at a last vertex that
// closes it on its first: when two vertices lie within the joining tolerance of each other that
// are not neighbours (a vertex is only ever found again two or more places on), other than the
// last and any other where the last closes the path (the walk then finds the first vertex, the
// earliest, there; and it cuts nowhere before). Found by sorting the vertices along x. Cut
// points falling next to vertices leave such neighbours in most paths, which the walk passes by.
bool comesBack(Path const& path, MergeScratch& scratch)
{
    std::size_t const n = path.v.size();
    if (n < 3)
        return false;
    if (zorvGeOffsetPlain())
        return true;
    bool const closes = zorvGeOffsetGap(path.v.back(), path.v.front()) <= kJoinTol;
    // Each vertex's x beside its index, so that the sort compares the numbers it moves.
    std::vector<std::pair<double, std::size_t>>& order = scratch.order;
    order.resize(n);
    for (std::size_t i = 0; i < n; ++i)
        order[i] = {path.v[i].x, i};
    std::sort(order.begin(), order.end(), [](auto const& a, auto const& b) { return a.first < b.first; });
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t j = i + 1; j < n && order[j].first - order[i].first <= kJoinTol; ++j) {
            std::size_t const a = std::min(order[i].second, order[j].second);
            std::size_t const b = std::max(order[i].second, order[j].second);
            if (b == a + 1 || (b == n - 1 && closes) || !(zorvGeOffsetGap(path.v[a], path.v[b]) <= kJoinTol))
                continue;
            return true;
        }
    return false;
}

// A piece whose points all lie within the joining tolerance of its first one is a speck left
// where cuts fell together: it carries no shape.
bool isSpeck(std::vector<CZorvGePoint2d> const& v)
{
    for (CZorvGePoint2d const& p : v)
        if (!(zorvGeOffsetGap(p, v.front()) <= kJoinTol))
            return false;
    return true;
}

// A simple part of a merged path goes out as a new polyline, cleaned; a speck not at all.
void emitPart(Path& part, std::vector<void*>& out)
{
    if (part.v.size() < 2 || isSpeck(part.v))
        return;
    dropTinySegments(part.v, part.b);
    auto* pl = new CZorvGePolyline2d();
    pl->set(part.v, part.b);
    out.push_back(pl);
}

// The path cut where it comes back to a point it passed; each part goes out.
void splitAtReturns(Path& path, std::vector<void*>& out, MergeScratch& scratch)
{
    if (!comesBack(path, scratch)) {
        // A path whose ends meet closes on its first vertex.
        if (path.v.size() > 2 && zorvGeOffsetGap(path.v.back(), path.v.front()) <= kJoinTol) {
            path.v.back() = path.v.front();
            path.b.back() = 0.0;
        }
        emitPart(path, out);
        return;
    }
    Path& stack = scratch.stack;
    Path& loop = scratch.loop;
    stack.clear();
    EndGrid seen(scratch.points, path.v.size());
    auto findEarlier = [&](CZorvGePoint2d const& p) {
        std::size_t found = stack.v.size();
        seen.near(p, [&](std::size_t k) {
            if (k + 1 < stack.v.size() && k < found && zorvGeOffsetGap(stack.v[k], p) <= kJoinTol)
                found = k;
        });
        return found;
    };
    for (std::size_t i = 0; i < path.v.size(); ++i) {
        CZorvGePoint2d const& p = path.v[i];
        std::size_t const k = i > 0 ? findEarlier(p) : stack.v.size();
        if (k < stack.v.size()) {
            loop.v.assign(stack.v.begin() + static_cast<std::ptrdiff_t>(k), stack.v.end());
            loop.b.assign(stack.b.begin() + static_cast<std::ptrdiff_t>(k), stack.b.end());
            loop.v.push_back(stack.v[k]);
            loop.b.push_back(0.0);
            emitPart(loop, out);
            stack.v.resize(k + 1);
            stack.b.resize(k + 1);
            stack.b.back() = path.b[i];
            continue;
        }
        seen.add(p, stack.v.size());
        stack.v.push_back(p);
        stack.b.push_back(path.b[i]);
    }
    emitPart(stack, out);
}

// The pieces as the merge reads them: owned polylines, which a piece that joined nothing goes out
// as, or the lists of one offset, whose pieces go out as new polylines. A piece that joined
// nothing goes out cleaned; a speck not at all.
class PolylinePieces {
public:
    static constexpr bool kInPlace = false;
    explicit PolylinePieces(std::vector<void*>& pieces) : m_pieces(pieces) {}
    std::size_t size() const { return m_pieces.size(); }
    std::size_t count(std::size_t k) const { return piece(k).numVerts(); }
    CZorvGePoint2d point(std::size_t k, std::size_t i) const
    {
        CZorvGePoint2d p;
        piece(k).getPointAt(static_cast<unsigned int>(i), p);
        return p;
    }
    double bulge(std::size_t k, std::size_t i) const { return piece(k).getBulgeAt(static_cast<unsigned int>(i)); }
    bool closed(std::size_t k) const { return piece(k).isClosed(); }
    void release(std::size_t k) { delete &piece(k); }
    void emit(std::size_t k, std::vector<void*>& out, MergeScratch& scratch)
    {
        CZorvGePolyline2d* pl = &piece(k);
        unsigned int const n = pl->numVerts();
        Path& part = scratch.path;
        part.v.resize(n);
        part.b.resize(n);
        for (unsigned int i = 0; i < n; ++i) {
            pl->getPointAt(i, part.v[i]);
            part.b[i] = pl->getBulgeAt(i);
        }
        if (n > 0 && !pl->isClosed() && isSpeck(part.v)) {
            delete pl;
            return;
        }
        dropTinySegments(part.v, part.b);
        if (part.v.size() != n) {
            bool const closed = pl->isClosed();
            pl->set(part.v, part.b);
            pl->setClosed(closed);
        }
        out.push_back(pl);
    }
    void done() { m_pieces.clear(); }

private:
    CZorvGePolyline2d& piece(std::size_t k) const { return *static_cast<CZorvGePolyline2d*>(m_pieces[k]); }
    std::vector<void*>& m_pieces;
};

// The pieces of a list are open and are read in place; a piece given out is made a polyline of
// its cleaned lists, as the polyline of its lists would have been cleaned.
class ListPieces {
public:
    // The vertices and bulges of a piece lie side by side (points(k), bulges(k)).
    static constexpr bool kInPlace = true;
    explicit ListPieces(ZorvGeOffsetPieceList const& pieces) : m_pieces(pieces) {}
    CZorvGePoint2d const* points(std::size_t k) const { return m_pieces.vertices.data() + m_pieces.begin(k); }
    double const* bulges(std::size_t k) const { return m_pieces.bulges.data() + m_pieces.begin(k); }
    std::size_t size() const { return m_pieces.size(); }
    std::size_t count(std::size_t k) const { return m_pieces.end(k) - m_pieces.begin(k); }
    CZorvGePoint2d const& point(std::size_t k, std::size_t i) const { return m_pieces.vertices[m_pieces.begin(k) + i]; }
    double bulge(std::size_t k, std::size_t i) const { return m_pieces.bulges[m_pieces.begin(k) + i]; }
    bool closed(std::size_t) const { return false; }
    void release(std::size_t) {}
    void emit(std::size_t k, std::vector<void*>& out, MergeScratch& scratch)
    {
        std::size_t const first = m_pieces.begin(k), last = m_pieces.end(k);
        Path& part = scratch.path;
        part.v.assign(m_pieces.vertices.begin() + static_cast<std::ptrdiff_t>(first),
                      m_pieces.vertices.begin() + static_cast<std::ptrdiff_t>(last));
        part.b.assign(m_pieces.bulges.begin() + static_cast<std::ptrdiff_t>(first),
                      m_pieces.bulges.begin() + static_cast<std::ptrdiff_t>(last));
        if (!part.v.empty() && isSpeck(part.v))
            return;
        dropTinySegments(part.v, part.b);
        auto* pl = new CZorvGePolyline2d();
        pl->set(part.v, part.b);
        // A polyline the cleaning shortened is given its closed flag again, as PolylinePieces
        // gives it: setClosed works out the closing arc's bulge at the last vertex (where the
        // last segment is an arc) whatever the flag, and the result keeps it.
        if (part.v.size() != last - first)
            pl->setClosed(false);
        out.push_back(pl);
    }
    void done() {}

private:
    ZorvGeOffsetPieceList const& m_pieces;
};

template <typename Pieces>
void mergePieces(Pieces& pieces, std::vector<void*>& out)
{
    std::size_t const n = pieces.size();
    MergeScratch scratch;
    // The pieces' ends: end 2i is piece i's start, end 2i + 1 its end.
    constexpr std::size_t kNoEnd = static_cast<std::size_t>(-1);
    std::vector<CZorvGePoint2d>& at = scratch.at;
    std::vector<char>& has = scratch.has;
    at.assign(2 * n, CZorvGePoint2d());
    has.assign(2 * n, 0);
    EndGrid grid(scratch.ends, 2 * n);
    for (std::size_t i = 0; i < n; ++i) {
        std::size_t const m = pieces.count(i);
        if (m == 0)
            continue;
        at[2 * i] = pieces.point(i, 0);
        at[2 * i + 1] = pieces.point(i, m - 1);
        has[2 * i] = has[2 * i + 1] = 1;
        grid.add(at[2 * i], 2 * i);
        grid.add(at[2 * i + 1], 2 * i + 1);
    }
    // Each end's partner: the one end it may be joined to. Two ends at one point (within the
    // joining tolerance) are partners. Where more ends meet (the pieces kept on either side of
    // a crossing), the ends are paired with their neighbours going round the point, so that the
    // polylines turn there and only touch each other: joining the earliest piece with an end at
    // the point, whatever its side, runs some straight through the crossing, and the offsets
    // cross each other. The five results of the star of case 9 of
    // tests/fixtures/offset/crossing-corner-legs.csv (offset by 2.408 towards (29.1,-7.0))
    // crossed at (-0.0904,0.0742) and (0.0248,0.1280), where the legs of its extended corners
    // cross near its middle. (Pairing starts with the end of the earliest piece and its next
    // neighbour counter-clockwise; an end left over takes no partner.)
    std::vector<std::size_t>& partner = scratch.partner;
    partner.assign(2 * n, kNoEnd);
    std::vector<std::size_t>& near = scratch.nearEnds;
    std::vector<std::pair<double, std::size_t>>& round = scratch.round;
    std::vector<char>& seen = scratch.seen;
    seen.assign(2 * n, 0);
    for (std::size_t e = 0; e < 2 * n; ++e) {
        if (!has[e] || seen[e])
            continue;
        // The ends within the tolerance of this one, and of those, and so on.
        near.assign(1, e);
        seen[e] = 1;
        for (std::size_t k = 0; k < near.size(); ++k) {
            CZorvGePoint2d const p = at[near[k]];
            grid.near(p, [&](std::size_t f) {
                if (!seen[f] && zorvGeOffsetGap(p, at[f]) <= kJoinTol) {
                    seen[f] = 1;
                    near.push_back(f);
                }
            });
        }
        if (near.size() == 2) {
            partner[near[0]] = near[1];
            partner[near[1]] = near[0];
            continue;
        }
        if (near.size() < 3)
            continue;
        round.clear();
        for (std::size_t f : near) {
            std::size_t const k = f / 2;
            std::size_t const m = pieces.count(k);
            double angle = 0.0;
            if (m >= 2) {
                if (f % 2 == 0)
                    angle = mergeLeaving(at[f], pieces.point(k, 1), pieces.bulge(k, 0));
                else
                    angle = mergeLeaving(at[f], pieces.point(k, m - 2), negatedBulge(pieces.bulge(k, m - 2)));
            }
            round.emplace_back(angle, f);
        }
        std::sort(round.begin(), round.end());
        std::size_t const k0 =
            std::min_element(round.begin(), round.end(), [](auto const& a, auto const& b) { return a.second < b.second; }) -
            round.begin();
        for (std::size_t k = 0; k + 1 < round.size(); k += 2) {
            std::size_t const a = round[(k0 + k) % round.size()].second, b = round[(k0 + k + 1) % round.size()].second;
            if (zorvGeOffsetGap(at[a], at[b]) <= kJoinTol) {
                partner[a] = b;
                partner[b] = a;
            }
        }
    }
    std::vector<char>& used = scratch.used;
    used.assign(n, 0);
    Chain& chain = scratch.chain;
    for (std::size_t h = 0; h < n; ++h) {
        if (used[h])
            continue;
        used[h] = 1;
        std::size_t const headCount = pieces.count(h);
        if (headCount == 0 || pieces.closed(h)) {
            pieces.emit(h, out, scratch);
            continue;
        }
        // The chain takes the head's vertices when a first piece joins it; until then it is the
        // head, with the head's ends and size.
        chain.clear();
        bool grown = false;
        auto isLoop = [&] {
            return grown ? chain.isLoop() : headCount > 2 && zorvGeOffsetGap(at[2 * h], at[2 * h + 1]) <= kJoinTol;
        };
        // The ends of the pieces at the chain's start and end.
        std::size_t first = 2 * h, last = 2 * h + 1;
        // A chain whose ends meet is a loop and takes no more pieces (no figure of eight), unless
        // its ends are not partners.
        while (!(isLoop() && (partner[first] == last || partner[first] == kNoEnd))) {
            // The earliest piece whose end is the partner of one of the chain's, joined in the
            // order the polyline's own appendPolyline tries: its start after our end, its end
            // after our end, its start before our start, its end before our start.
            std::size_t best = kNoEnd;
            bool atStart = false;
            for (bool startSide : {false, true}) {
                std::size_t const f = partner[startSide ? first : last];
                if (f == kNoEnd || used[f / 2] || pieces.closed(f / 2))
                    continue;
                if (best == kNoEnd || f / 2 < best / 2 ||
                    (f / 2 == best / 2 && std::pair(startSide, f % 2) < std::pair(atStart, best % 2))) {
                    best = f;
                    atStart = startSide;
                }
            }
            if (best == kNoEnd)
                break;
            if (!grown) {
                if constexpr (Pieces::kInPlace) {
                    chain.back.assign(pieces.points(h), pieces.points(h) + headCount);
                    chain.backBulges.assign(pieces.bulges(h), pieces.bulges(h) + headCount);
                } else {
                    for (std::size_t k = 0; k < headCount; ++k) {
                        chain.back.push_back(pieces.point(h, k));
                        chain.backBulges.push_back(pieces.bulge(h, k));
                    }
                }
            }
            std::size_t const i = best / 2;
            chain.joinAt(pieces, i, atStart, best % 2 == 1);
            (atStart ? first : last) = best ^ 1;
            used[i] = 1;
            pieces.release(i);
            grown = true;
        }
        if (grown) {
            Path& path = scratch.path;
            path.v.assign(chain.front.rbegin(), chain.front.rend());
            path.b.assign(chain.frontBulges.rbegin(), chain.frontBulges.rend());
            path.v.insert(path.v.end(), chain.back.begin(), chain.back.end());
            path.b.insert(path.b.end(), chain.backBulges.begin(), chain.backBulges.end());
            splitAtReturns(path, out, scratch);
            pieces.release(h);
        } else {
            pieces.emit(h, out, scratch);
        }
    }
    pieces.done();
}

} // namespace

// A head takes the earliest remaining piece that meets one of its ends, again and again, until
// none does; a head whose ends already meet is a loop and takes nothing more, so that a piece
// touching it there does not turn it into a figure of eight.
void zorvGeOffsetMerge(std::vector<void*>& pieces, std::vector<void*>& out)
{
    PolylinePieces p(pieces);
    mergePieces(p, out);
}

void zorvGeOffsetMerge(ZorvGeOffsetPieceList const& pieces, std::vector<void*>& out)
{
    ListPieces p(pieces);
    mergePieces(p, out);
}

void ZorvGeOffsetPieceList::toPolylines(std::vector<void*>& out) const
{
    std::vector<CZorvGePoint2d> v;
    std::vector<double> b;
    for (std::size_t i = 0; i < size(); ++i) {
        v.assign(vertices.begin() + static_cast<std::ptrdiff_t>(begin(i)), vertices.begin() + static_cast<std::ptrdiff_t>(end(i)));
        b.assign(bulges.begin() + static_cast<std::ptrdiff_t>(begin(i)), bulges.begin() + static_cast<std::ptrdiff_t>(end(i)));
        auto* pl = new CZorvGePolyline2d();
        pl->set(v, b);
        out.push_back(pl);
    }
}
