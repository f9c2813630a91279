// Offset preparation: near-duplicate vertices go, a leading arc that the offset would collapse
// becomes straight, and a segment that cuts back through the one before it splits that one.
#include "zorvge/geentity2d/zorvgecircarc2d.h"
#include "zorvge/geentity2d/zorvgeline2d.h"
#include "zorvge/geentity2d/zorvgeoffsetcurve.h"
#include "zorvge/geentity2d/zorvgepolyline2d.h"

#include <cfloat>
#include <cmath>
#include <numbers>
#include <vector>

namespace {

constexpr double kNearVertex = 0.05;
constexpr double kEndParam = 0.001;

// The crossing's parameter on the previous segment, the second point when the first is the
// shared vertex (at either end).
double crossingParam(CZorvGeEntity2d& previous, int count, CZorvGePoint2d const& p1, CZorvGePoint2d const& p2)
{
    double t = previous.paramAtPoint(p1, FLT_EPSILON);
    if (count == 2 && (t < kEndParam || 1.0 - t < kEndParam))
        t = previous.paramAtPoint(p2, FLT_EPSILON);
    return t;
}

bool strictlyInside(double t)
{
    return kEndParam < t && 1.0 - t > kEndParam;
}

// Splits the previous segment, the arc from vertex i - 1 to vertex i, halfway (in the arc's
// parameter) between the crossing at t and the shared vertex i; the two halves' bulges describe
// them in the direction of travel.
void splitArc(std::vector<CZorvGePoint2d>& vertices, std::vector<double>& bulges, std::size_t i, double t)
{
    // The arc's parameter runs counter-clockwise: from vertex i - 1 for a positive bulge, from
    // vertex i for a negative one. f is the new vertex's share of the sweep in the direction of
    // travel; the point and both bulges come from the segment's own chord and bulge, so that
    // the halves reproduce the arc to the last digits.
    double const pb = bulges[i - 1];
    double const f = pb < 0.0 ? 1.0 - t / 2.0 : (1.0 + t) / 2.0;
    ZorvGeOffsetCurve const seg = ZorvGeOffsetCurve::segment(vertices[i - 1], vertices[i], pb);
    double x = 0.0, y = 0.0;
    seg.pointAt(f, x, y);
    double const sweep = 4.0 * std::atan(pb);
    bulges[i - 1] = std::tan(sweep * f / 4.0);
    double const newBulge = std::tan(sweep * (1.0 - f) / 4.0);
    vertices.insert(vertices.begin() + static_cast<std::ptrdiff_t>(i), CZorvGePoint2d(x, y));
    bulges.insert(bulges.begin() + static_cast<std::ptrdiff_t>(i), newBulge);
}

// The bulge of the arc from a through m to b: the sweep is twice the turn at m, so the bulge is
// the tangent of half the turn; 0 when the three are collinear with m between or when a and b
// coincide.
double threePointBulge(CZorvGePoint2d const& a, CZorvGePoint2d const& m, CZorvGePoint2d const& b)
{
    double const ux = m.x - a.x, uy = m.y - a.y, vx = b.x - m.x, vy = b.y - m.y;
    if (!(std::hypot(b.x - a.x, b.y - a.y) > 0.0))
        return 0.0;
    double const lu = std::hypot(ux, uy), lv = std::hypot(vx, vy);
    if (!(lu > 0.0) || !(lv > 0.0))
        return 0.0;
    double const cr = ux * vy - uy * vx, dt = ux * vx + uy * vy;
    double const den = lu * lv + dt;
    if (!(den > 0.0)) {
        // Turning right back: half a turn either way.
        double const halfTurn = std::tan(std::numbers::pi / 2.0);
        return std::signbit(cr) ? -halfTurn : halfTurn;
    }
    return cr / den;
}

// Phase 1 over the lists in one pass: a run of vertices within 0.05 of the run's first one
// shrinks to its last vertex.
void dropNearDuplicates(std::vector<CZorvGePoint2d>& vertices, std::vector<double>& bulges, bool closed)
{
    std::size_t const n = vertices.size();
    // Kept from one call to the next on the same thread: the lists are swapped with the caller's,
    // so their storage goes round rather than back to the system.
    thread_local std::vector<CZorvGePoint2d> outV;
    thread_local std::vector<double> outB;
    outV.clear();
    outB.clear();
    outV.push_back(vertices[0]);
    outB.push_back(bulges[0]);
    CZorvGePoint2d R = vertices[0];
    std::size_t i = 1;
    while (i < n) {
        std::size_t const k = outV.size();
        if (!R.isEqualTo(vertices[i], kNearVertex)) {
            R = vertices[i];
            outV.push_back(vertices[i]);
            outB.push_back(bulges[i]);
            ++i;
            continue;
        }
        // The segment before the vertex that goes: the one before it in the list, or for the
        // first vertex of a closed polyline the closing segment (the list's last, not yet walked).
        double* before = nullptr;
        CZorvGePoint2d beforeVertex;
        if (k >= 2) {
            before = &outB[k - 2];
            beforeVertex = outV[k - 2];
        } else if (closed) {
            before = &bulges[n - 1];
            beforeVertex = vertices[n - 1];
        }
        // A corner where a straight segment meets a short arc stays: the arc's end goes
        // instead, and the arc runs on along the next arc.
        if (before && *before == 0.0 && outB[k - 1] != 0.0 && i + 1 < n && bulges[i] != 0.0) {
            // A zero-length arc has no shape of its own: the next arc keeps its bulge.
            outB[k - 1] = outV[k - 1].distanceTo(vertices[i]) > 0.0
                              ? threePointBulge(outV[k - 1], vertices[i], vertices[i + 1])
                              : bulges[i];
            ++i;
            continue;
        }
        // An arc before it now runs on to the later vertex: it becomes the arc through its start,
        // the vertex that goes and the later vertex, so that arcs sampled finely along one circle
        // keep their shape. A straight segment before it stays straight.
        // When the later vertex is the very point that goes, the arc keeps its bulge.
        if (before && *before != 0.0 && outV[k - 1].distanceTo(vertices[i]) > 0.0)
            *before = threePointBulge(beforeVertex, outV[k - 1], vertices[i]);
        outV.back() = vertices[i];
        outB.back() = bulges[i];
        ++i;
    }
    vertices.swap(outV);
    bulges.swap(outB);
}

// True when the segment from the shared vertex v may cut back through the previous one strictly
// inside it: the second point where their lines or circles meet lies within the previous segment,
// away from v, and on the current one. A quick test on plain numbers; the split itself is worked
// out on the segments' own geometry.
bool mayCutBack(ZorvGeOffsetCurve const& prev, ZorvGeOffsetCurve const& cur, CZorvGePoint2d const& v)
{
    if (!prev.isArc && !cur.isArc)
        return false;
    double x = 0.0, y = 0.0;
    if (prev.isArc && cur.isArc) {
        // v mirrored in the line through the two centres.
        double const ux = cur.cx - prev.cx, uy = cur.cy - prev.cy;
        double const uu = ux * ux + uy * uy;
        if (!(uu > 0.0))
            return false;
        double const t = ((v.x - prev.cx) * ux + (v.y - prev.cy) * uy) / uu;
        double const fx = prev.cx + t * ux, fy = prev.cy + t * uy;
        x = 2.0 * fx - v.x;
        y = 2.0 * fy - v.y;
    } else {
        ZorvGeOffsetCurve const& l = prev.isArc ? cur : prev;
        ZorvGeOffsetCurve const& c = prev.isArc ? prev : cur;
        double const dx = l.x1 - l.x0, dy = l.y1 - l.y0;
        double const dd = dx * dx + dy * dy;
        if (!(dd > 0.0))
            return false;
        double const t = -2.0 * ((v.x - c.cx) * dx + (v.y - c.cy) * dy) / dd;
        x = v.x + t * dx;
        y = v.y + t * dy;
    }
    double const chord = std::hypot(prev.x1 - prev.x0, prev.y1 - prev.y0);
    if (!(std::hypot(x - v.x, y - v.y) > 0.0005 * chord))
        return false; // at the shared vertex, or too near it to count
    bool const inPrev = prev.isArc ? prev.withinSweep(x - prev.cx, y - prev.cy) : prev.onWithin(x, y, 0.0);
    return inPrev && cur.onWithin(x, y, 1e-6 * std::max(1.0, chord));
}

// Splits the segment before vertex i where the segment from vertex i cuts back through it
// strictly inside (away from its ends by more than a thousandth of its parameter); false when it
// does not.
bool splitPrevious(std::vector<CZorvGePoint2d>& vertices, std::vector<double>& bulges, std::size_t i)
{
    std::size_t const j = (i + 1) % vertices.size();
    CZorvGePoint2d const vp = vertices[i - 1], vi = vertices[i], vj = vertices[j];
    double const pb = bulges[i - 1], b = bulges[i];
    int count = 0;
    CZorvGePoint2d p1, p2;
    if (b == 0.0) {
        if (pb == 0.0)
            return false;
        CZorvGeCircArc2d prevArc(vp, vi, pb, true);
        CZorvGeLine2d const L(vi, vj);
        std::vector<CZorvGePoint2d> points;
        if (!L.intersectWith(prevArc, count, points, CZorvGeEntity2d::kOnBoth, FLT_EPSILON) || points.empty())
            return false;
        double const t = crossingParam(prevArc, count, points[0], points.size() > 1 ? points[1] : points[0]);
        if (!strictlyInside(t))
            return false;
        splitArc(vertices, bulges, i, t);
        return true;
    }
    CZorvGeCircArc2d const A(vi, vj, b, true);
    if (pb != 0.0) {
        CZorvGeCircArc2d prevArc(vp, vi, pb, true);
        if (!A.intersectWith(prevArc, count, p1, p2, CZorvGeEntity2d::kOnBoth, FLT_EPSILON))
            return false;
        double const t = crossingParam(prevArc, count, p1, p2);
        if (!strictlyInside(t))
            return false;
        splitArc(vertices, bulges, i, t);
        return true;
    }
    CZorvGeLine2d prevLine(vp, vi);
    if (!A.intersectWith(prevLine, count, p1, p2, CZorvGeEntity2d::kOnBoth, FLT_EPSILON))
        return false;
    double const t = crossingParam(prevLine, count, p1, p2);
    if (!strictlyInside(t))
        return false;
    CZorvGePoint2d const P = prevLine.pointAtParam((t + 1.0) / 2.0);
    vertices.insert(vertices.begin() + static_cast<std::ptrdiff_t>(i), P);
    bulges.insert(bulges.begin() + static_cast<std::ptrdiff_t>(i), 0.0);
    return true;
}

} // namespace

void CZorvGePolyline2d::checkLocalSelfIntersect(std::vector<CZorvGePoint2d>& vertices, std::vector<double>& bulges,
                                                double distance, int direction) const
{
    bulges.resize(vertices.size(), 0.0);
    if (vertices.empty())
        return;
    dropNearDuplicates(vertices, bulges, isClosed());
    if (vertices.size() < 2)
        return;

    // Phase 2: local self-intersections at shared vertices.
    std::size_t n = vertices.size() + (isClosed() ? 1 : 0);
    bool hasPrevious = false;
    ZorvGeOffsetCurve previous;
    for (std::size_t i = 0; i + 1 < n; ++i) {
        std::size_t const j = (i + 1) % vertices.size();
        CZorvGePoint2d const vi = vertices[i];
        CZorvGePoint2d const vj = vertices[j];
        double const b = bulges[i];
        ZorvGeOffsetCurve const current = ZorvGeOffsetCurve::segment(vi, vj, b);

        if (!hasPrevious) {
            hasPrevious = true;
            previous = current;
            if (b != 0.0) {
                CZorvGeCircArc2d const arc(vi, vj, b, true);
                bool const towardsCentre = (b > 0.0 && direction > 0) || (b < 0.0 && direction < 0);
                if (!(arc.radius() > distance) && towardsCentre) {
                    bulges[i] = 0.0;
                    previous = ZorvGeOffsetCurve::line(vi.x, vi.y, vj.x, vj.y);
                }
            }
            continue;
        }
        if (mayCutBack(previous, current, vi) && splitPrevious(vertices, bulges, i)) {
            ++n;
            ++i;
            hasPrevious = false;
        } else {
            previous = current;
        }
    }
}
