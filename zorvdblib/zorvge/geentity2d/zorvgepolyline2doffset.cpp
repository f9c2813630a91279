// The polyline offset's entry points: the side, the pipeline (preparation, outline, clipping:
// zorvgepolyline2doffsetprepare.cpp, zorvgepolyline2doffsetoutline.cpp,
// zorvgepolyline2doffsetclip.cpp) and the merging of the pieces.
#include "zorvge/geentity2d/zorvgecircarc2d.h"
#include "zorvge/geentity2d/zorvgeline2d.h"
#include "zorvge/geentity2d/zorvgepolyline2d.h"

#include <cfloat>
#include <cmath>
#include <numbers>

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

bool endsMeet(CZorvGePolyline2d const& pl)
{
    CZorvGePoint2d a, b;
    return pl.numVerts() > 2 && pl.getPointAt(0, a) && pl.getPointAt(pl.numVerts() - 1, b) && a.isEqualTo(b, 0.001);
}

// Joins pieces that share an end point into the first of them; each finished polyline goes to
// out in order. A head whose ends already meet is a loop and takes nothing more, so that a
// piece touching it there does not turn it into a figure of eight.
void mergePieces(std::vector<void*>& pieces, std::vector<void*>& out)
{
    while (!pieces.empty()) {
        CZorvGePolyline2d* head = piece(pieces.front());
        pieces.erase(pieces.begin());
        bool joined = true;
        while (joined && !endsMeet(*head)) {
            joined = false;
            for (std::size_t i = 0; i < pieces.size(); ++i) {
                int where = 0;
                if (head->appendPolyline(piece(pieces[i]), where)) {
                    release(pieces[i]);
                    pieces.erase(pieces.begin() + static_cast<std::ptrdiff_t>(i));
                    joined = true;
                    break;
                }
            }
        }
        out.push_back(head);
    }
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
