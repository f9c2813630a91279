// The polyline offset's entry points: the side, the pipeline (preparation, outline, clipping:
// zorvgepolyline2doffsetprepare.cpp, zorvgepolyline2doffsetoutline.cpp,
// zorvgepolyline2doffsetclip.cpp) and the merging of the pieces.
#include "zorvge/geentity2d/zorvgecircarc2d.h"
#include "zorvge/geentity2d/zorvgeline2d.h"
#include "zorvge/geentity2d/zorvgepolyline2d.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <numbers>
#include <unordered_map>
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

CZorvGePolyline2d* piece(void* p)
{
    return static_cast<CZorvGePolyline2d*>(p);
}

void release(void* p)
{
    delete piece(p);
}

// Ends closer than this are one point when pieces are joined.
constexpr double kJoinTol = 0.001;

// The end points of the pieces in a grid of cells of the joining tolerance: a point's partners
// lie in its own cell or a neighbouring one.
class EndGrid {
public:
    void add(CZorvGePoint2d const& p, std::size_t item) { m_cells[key(cell(p.x), cell(p.y))].push_back(item); }

    template <typename Visit>
    void near(CZorvGePoint2d const& p, Visit&& visit) const
    {
        long long const cx = cell(p.x), cy = cell(p.y);
        for (long long dx = -1; dx <= 1; ++dx)
            for (long long dy = -1; dy <= 1; ++dy) {
                auto const it = m_cells.find(key(cx + dx, cy + dy));
                if (it != m_cells.end())
                    for (std::size_t item : it->second)
                        visit(item);
            }
    }

private:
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
    std::unordered_map<unsigned long long, std::vector<std::size_t>> m_cells;
};

double negatedBulge(double b)
{
    return b == 0.0 ? 0.0 : -b;
}

// Segments shorter than this are cut points that fell next to a vertex: they carry no shape,
// and would hide that their neighbours meet.
constexpr double kTinySegment = 1e-6;

// Drops the vertices that lie within kTinySegment of the one before; the first and the last
// vertex stay where they are.
void dropTinySegments(std::vector<CZorvGePoint2d>& v, std::vector<double>& b)
{
    if (v.size() < 3)
        return;
    std::vector<CZorvGePoint2d> pts{v.front()};
    std::vector<double> bulges{b.front()};
    for (std::size_t i = 1; i < v.size(); ++i) {
        bool const last = i + 1 == v.size();
        if (v[i].distanceTo(pts.back()) > kTinySegment || (pts.size() == 1 && last)) {
            pts.push_back(v[i]);
            bulges.push_back(b[i]);
        } else if (last) {
            // The end stays: the vertex before it goes, with the tiny segment.
            pts.back() = v[i];
            bulges.back() = b[i];
        } else {
            // The next segment starts at the kept vertex.
            bulges.back() = b[i];
        }
    }
    v.swap(pts);
    b.swap(bulges);
}

// The piece with its tiny segments dropped.
void cleanPiece(CZorvGePolyline2d& pl)
{
    unsigned int const n = pl.numVerts();
    std::vector<CZorvGePoint2d> v(n);
    std::vector<double> b(n);
    for (unsigned int i = 0; i < n; ++i) {
        pl.getPointAt(i, v[i]);
        b[i] = pl.getBulgeAt(i);
    }
    std::size_t const before = v.size();
    dropTinySegments(v, b);
    if (v.size() == before)
        return;
    bool const closed = pl.isClosed();
    pl.set(v, b);
    pl.setClosed(closed);
}

// A merged polyline that comes back to a point it passed before (where three or four kept ends
// met at one crossing) is cut there into simple pieces: each return closes a loop of its own,
// and what is left goes on from the point as before. The pieces come out in the order they close,
// the rest last.
struct Path {
    std::vector<CZorvGePoint2d> v;
    std::vector<double> b;
};

std::vector<Path> splitAtReturns(Path const& path)
{
    std::vector<Path> loops;
    Path stack;
    EndGrid seen;
    auto findEarlier = [&](CZorvGePoint2d const& p) {
        std::size_t found = stack.v.size();
        seen.near(p, [&](std::size_t k) {
            if (k + 1 < stack.v.size() && k < found && stack.v[k].isEqualTo(p, kJoinTol))
                found = k;
        });
        return found;
    };
    for (std::size_t i = 0; i < path.v.size(); ++i) {
        CZorvGePoint2d const& p = path.v[i];
        std::size_t const k = i > 0 ? findEarlier(p) : stack.v.size();
        if (k < stack.v.size()) {
            Path loop;
            loop.v.assign(stack.v.begin() + static_cast<std::ptrdiff_t>(k), stack.v.end());
            loop.b.assign(stack.b.begin() + static_cast<std::ptrdiff_t>(k), stack.b.end());
            loop.v.push_back(stack.v[k]);
            loop.b.push_back(0.0);
            loops.push_back(std::move(loop));
            stack.v.resize(k + 1);
            stack.b.resize(k + 1);
            stack.b.back() = path.b[i];
            continue;
        }
        seen.add(p, stack.v.size());
        stack.v.push_back(p);
        stack.b.push_back(path.b[i]);
    }
    if (stack.v.size() >= 2)
        loops.push_back(std::move(stack));
    return loops;
}

// A piece whose points all lie within the joining tolerance of its first one is a speck left
// where cuts fell together: it carries no shape.
bool isSpeck(std::vector<CZorvGePoint2d> const& v)
{
    for (CZorvGePoint2d const& p : v)
        if (!p.isEqualTo(v.front(), kJoinTol))
            return false;
    return true;
}

// A piece goes out cleaned, a speck not at all.
void emitPiece(CZorvGePolyline2d* pl, std::vector<void*>& out)
{
    std::vector<CZorvGePoint2d> v(pl->numVerts());
    for (unsigned int i = 0; i < pl->numVerts(); ++i)
        pl->getPointAt(i, v[i]);
    if (!v.empty() && !pl->isClosed() && isSpeck(v)) {
        delete pl;
        return;
    }
    cleanPiece(*pl);
    out.push_back(pl);
}

// One polyline being grown at both ends: the vertices from the head's start on, and those put
// before it, nearest first, each with the bulge of the segment towards the head.
struct Chain {
    std::vector<CZorvGePoint2d> back, front;
    std::vector<double> backBulges, frontBulges;

    CZorvGePoint2d const& start() const { return front.empty() ? back.front() : front.back(); }
    CZorvGePoint2d const& end() const { return back.back(); }
    std::size_t size() const { return back.size() + front.size(); }
    bool isLoop() const { return size() > 2 && start().isEqualTo(end(), kJoinTol); }

    // Joins the piece at a matching end, in the order the polyline's own appendPolyline tries
    // them: its start after our end, its end after our end, its start before our start, its end
    // before our start. The joint keeps our point.
    bool join(CZorvGePolyline2d const& pl)
    {
        unsigned int const m = pl.numVerts();
        if (m == 0)
            return false;
        CZorvGePoint2d s, e, p;
        pl.getPointAt(0, s);
        pl.getPointAt(m - 1, e);
        if (end().isEqualTo(s, kJoinTol)) {
            backBulges.back() = pl.getBulgeAt(0);
            for (unsigned int i = 1; i < m; ++i) {
                pl.getPointAt(i, p);
                back.push_back(p);
                backBulges.push_back(i + 1 < m ? pl.getBulgeAt(i) : 0.0);
            }
            return true;
        }
        if (end().isEqualTo(e, kJoinTol)) {
            for (unsigned int i = m - 1; i-- > 0;) {
                backBulges.back() = negatedBulge(pl.getBulgeAt(i));
                pl.getPointAt(i, p);
                back.push_back(p);
                backBulges.push_back(0.0);
            }
            return true;
        }
        if (start().isEqualTo(s, kJoinTol)) {
            for (unsigned int i = 1; i < m; ++i) {
                pl.getPointAt(i, p);
                front.push_back(p);
                frontBulges.push_back(negatedBulge(pl.getBulgeAt(i - 1)));
            }
            return true;
        }
        if (start().isEqualTo(e, kJoinTol)) {
            for (unsigned int i = m - 1; i-- > 0;) {
                pl.getPointAt(i, p);
                front.push_back(p);
                frontBulges.push_back(pl.getBulgeAt(i));
            }
            return true;
        }
        return false;
    }

    // The grown polyline, cut where it comes back to a point it passed.
    void polylines(std::vector<void*>& out) const
    {
        Path path;
        path.v.assign(front.rbegin(), front.rend());
        path.b.assign(frontBulges.rbegin(), frontBulges.rend());
        path.v.insert(path.v.end(), back.begin(), back.end());
        path.b.insert(path.b.end(), backBulges.begin(), backBulges.end());
        for (Path& part : splitAtReturns(path)) {
            if (isSpeck(part.v))
                continue;
            dropTinySegments(part.v, part.b);
            auto* pl = new CZorvGePolyline2d();
            pl->set(part.v, part.b);
            out.push_back(pl);
        }
    }
};

// Joins pieces that share an end point into the first of them; each finished polyline goes to
// out in order. A head takes the earliest remaining piece that meets one of its ends, again and
// again, until none does; a head whose ends already meet is a loop and takes nothing more, so
// that a piece touching it there does not turn it into a figure of eight. The ends are found
// through a grid, so the work grows with the number of pieces, not its square.
void mergePieces(std::vector<void*>& pieces, std::vector<void*>& out)
{
    std::size_t const n = pieces.size();
    EndGrid grid;
    for (std::size_t i = 0; i < n; ++i) {
        CZorvGePolyline2d const& pl = *piece(pieces[i]);
        if (pl.numVerts() == 0)
            continue;
        CZorvGePoint2d s, e;
        pl.getPointAt(0, s);
        pl.getPointAt(pl.numVerts() - 1, e);
        grid.add(s, i);
        grid.add(e, i);
    }
    std::vector<bool> used(n, false);
    auto ends = [&](std::size_t i, CZorvGePoint2d& s, CZorvGePoint2d& e) {
        CZorvGePolyline2d const& pl = *piece(pieces[i]);
        pl.getPointAt(0, s);
        pl.getPointAt(pl.numVerts() - 1, e);
    };
    for (std::size_t h = 0; h < n; ++h) {
        if (used[h])
            continue;
        used[h] = true;
        CZorvGePolyline2d* head = piece(pieces[h]);
        if (head->numVerts() == 0 || head->isClosed()) {
            emitPiece(head, out);
            continue;
        }
        Chain chain;
        for (unsigned int i = 0; i < head->numVerts(); ++i) {
            CZorvGePoint2d p;
            head->getPointAt(i, p);
            chain.back.push_back(p);
            chain.backBulges.push_back(head->getBulgeAt(i));
        }
        bool grown = false;
        while (!chain.isLoop()) {
            std::size_t best = n;
            auto consider = [&](CZorvGePoint2d const& at) {
                grid.near(at, [&](std::size_t i) {
                    if (used[i] || i >= best || piece(pieces[i])->isClosed())
                        return;
                    CZorvGePoint2d s, e;
                    ends(i, s, e);
                    if (at.isEqualTo(s, kJoinTol) || at.isEqualTo(e, kJoinTol))
                        best = i;
                });
            };
            consider(chain.end());
            consider(chain.start());
            if (best == n || !chain.join(*piece(pieces[best])))
                break;
            used[best] = true;
            release(pieces[best]);
            grown = true;
        }
        if (grown) {
            chain.polylines(out);
            release(head);
        } else {
            emitPiece(head, out);
        }
    }
    pieces.clear();
}

bool finitePoint(CZorvGePoint2d const& p)
{
    return std::isfinite(p.x) && std::isfinite(p.y);
}

} // namespace

int CZorvGePolyline2d::getoffsetDirection(CZorvGePoint2d& side, double) const
{
    int s = 0;
    closestPointTo(side, s, FLT_EPSILON);
    if (s < 0 || static_cast<unsigned int>(s) >= numVerts())
        return -1;
    bool ccw = false;
    switch (segType(static_cast<unsigned int>(s))) {
    case kLineSeg: {
        CZorvGeLine2d L;
        getLineSegAt(static_cast<unsigned int>(s), L);
        CZorvGeLine2d perp;
        L.getPerpLine(side, perp);
        CZorvGePoint2d F;
        perp.intersectWith(L, F, CZorvGeEntity2d::kBothUnbounded, FLT_EPSILON);
        CZorvGePoint2d const triangle[3] = {side, F, L.endPoint()};
        ccw = _isCounterClockwise(triangle, 3);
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

bool CZorvGePolyline2d::getOffset(CZorvGePoint2d& side, double dist, std::vector<void*>& pieces, bool bothSides) const
{
    pieces.clear();
    if (numVerts() < 2)
        return false;
    // Bad input gives no offset rather than a result made of not-a-numbers.
    if (!std::isfinite(dist) || !(dist > 0.0) || !finitePoint(side))
        return false;
    for (unsigned int i = 0; i < numVerts(); ++i)
        if (!finitePoint(m_vertices[i]) || !std::isfinite(m_bulges[i]))
            return false;

    std::vector<CZorvGePoint2d> a = m_vertices, b = m_vertices;
    std::vector<double> ab = m_bulges, bb = m_bulges;
    int const direction = getoffsetDirection(side, dist);
    checkLocalSelfIntersect(a, ab, dist, direction);
    checkLocalSelfIntersect(b, bb, dist, -direction);
    getOffsetPoly(a, ab, dist, direction);
    getOffsetPoly(b, bb, dist, -direction);
    pieces.clear();
    clipOffsetPoly(a, ab, b, bb, dist, pieces);
    if (bothSides)
        clipOffsetPoly(b, bb, a, ab, dist, pieces);
    return !pieces.empty();
}

int CZorvGePolyline2d::offset(CZorvGePoint2d& side, double dist, std::vector<void*>& results, bool bothSides) const
{
    std::vector<void*> pieces;
    if (!getOffset(side, dist, pieces, bothSides))
        return 0;
    mergePieces(pieces, results);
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
    std::vector<void*> pieces;
    if (!getOffset(side, dist, pieces, false))
        return false;
    std::vector<void*> merged;
    mergePieces(pieces, merged);
    if (merged.empty())
        return false;
    std::size_t best = 0;
    for (std::size_t i = 1; i < merged.size(); ++i)
        if (piece(merged[i])->numVerts() > piece(merged[best])->numVerts())
            best = i;
    CZorvGePolyline2d* chosen = piece(merged[best]);
    for (std::size_t i = 0; i < merged.size(); ++i)
        if (i != best)
            release(merged[i]);
    setSize(chosen->numVerts());
    *this = *chosen;
    delete chosen;
    m_closed = wasClosed;
    return true;
}
