// Offset preparation: near-duplicate vertices go, a leading arc that the offset would collapse
// becomes straight, and a segment that cuts back through the one before it splits that one.
#include "zorvge/geentity2d/zorvgecircarc2d.h"
#include "zorvge/geentity2d/zorvgeline2d.h"
#include "zorvge/geentity2d/zorvgeoffsetcurve.h"
#include "zorvge/geentity2d/zorvgepolyline2d.h"

#include <cfloat>
#include <cmath>
#include <optional>

namespace {

constexpr double kNearVertex = 0.05;
constexpr double kEndParam = 0.001;

// The previous segment's geometry while walking.
struct Previous {
    std::optional<CZorvGeLine2d> line;
    std::optional<CZorvGeCircArc2d> arc;
    bool empty() const { return !line && !arc; }
    void clear()
    {
        line.reset();
        arc.reset();
    }
    void set(CZorvGeLine2d const& l)
    {
        clear();
        line = l;
    }
    void set(CZorvGeCircArc2d const& a)
    {
        clear();
        arc = a;
    }
};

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
void splitArc(std::vector<CZorvGePoint2d>& vertices, std::vector<double>& bulges, std::size_t i,
              CZorvGeCircArc2d const&, double t)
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

// The bulge of the arc from a through m to b: the sweep is twice the turn at m; 0 when the
// three are collinear with m between or when a and b coincide.
double threePointBulge(CZorvGePoint2d const& a, CZorvGePoint2d const& m, CZorvGePoint2d const& b)
{
    double const ux = m.x - a.x, uy = m.y - a.y, vx = b.x - m.x, vy = b.y - m.y;
    if (!(std::hypot(b.x - a.x, b.y - a.y) > 0.0))
        return 0.0;
    if (!(std::hypot(ux, uy) > 0.0) || !(std::hypot(vx, vy) > 0.0))
        return 0.0;
    double const turn = std::atan2(ux * vy - uy * vx, ux * vx + uy * vy);
    return std::tan(turn / 2.0);
}

} // namespace

void CZorvGePolyline2d::checkLocalSelfIntersect(std::vector<CZorvGePoint2d>& vertices, std::vector<double>& bulges,
                                                double distance, int direction) const
{
    bulges.resize(vertices.size(), 0.0);
    if (vertices.empty())
        return;

    // Phase 1: a run of vertices within 0.05 of the run's first one shrinks to its last vertex.
    CZorvGePoint2d R = vertices[0];
    std::size_t k = 1;
    while (k < vertices.size()) {
        if (R.isEqualTo(vertices[k], kNearVertex)) {
            // An arc before it (the closing segment when the first vertex goes) now runs on to
            // the later vertex: it becomes the arc through its start, the vertex that goes and
            // the later vertex, so that arcs sampled finely along one circle keep their shape. A
            // straight segment before it stays straight.
            std::size_t const before = k >= 2 ? k - 2 : (isClosed() ? bulges.size() - 1 : bulges.size());
            // A corner where a straight segment meets a short arc stays: the arc's end goes
            // instead, and the arc runs on along the next arc.
            if (before < bulges.size() && before != k - 1 && bulges[before] == 0.0 && bulges[k - 1] != 0.0 &&
                k + 1 < vertices.size() && bulges[k] != 0.0) {
                // A zero-length arc has no shape of its own: the next arc keeps its bulge.
                bulges[k - 1] = vertices[k - 1].distanceTo(vertices[k]) > 0.0
                                    ? threePointBulge(vertices[k - 1], vertices[k], vertices[k + 1])
                                    : bulges[k];
                vertices.erase(vertices.begin() + static_cast<std::ptrdiff_t>(k));
                bulges.erase(bulges.begin() + static_cast<std::ptrdiff_t>(k));
                continue;
            }
            if (before < bulges.size() && before != k - 1 && bulges[before] != 0.0)
                bulges[before] = threePointBulge(vertices[before], vertices[k - 1], vertices[k]);
            vertices.erase(vertices.begin() + static_cast<std::ptrdiff_t>(k - 1));
            bulges.erase(bulges.begin() + static_cast<std::ptrdiff_t>(k - 1));
        } else {
            R = vertices[k];
            ++k;
        }
    }
    if (vertices.size() < 2)
        return;

    // Phase 2: local self-intersections at shared vertices.
    std::size_t n = vertices.size() + (isClosed() ? 1 : 0);
    Previous previous;
    for (std::size_t i = 0; i + 1 < n; ++i) {
        std::size_t const j = (i + 1) % vertices.size();
        CZorvGePoint2d const vi = vertices[i];
        CZorvGePoint2d const vj = vertices[j];
        double const b = bulges[i];
        bool split = false;

        if (previous.empty()) {
            if (b == 0.0) {
                previous.set(CZorvGeLine2d(vi, vj));
            } else {
                CZorvGeCircArc2d const arc(vi, vj, b, true);
                bool const towardsCentre = (b > 0.0 && direction > 0) || (b < 0.0 && direction < 0);
                if (!(arc.radius() > distance) && towardsCentre) {
                    bulges[i] = 0.0;
                    previous.set(CZorvGeLine2d(vi, vj));
                } else {
                    previous.set(arc);
                }
            }
            continue;
        }

        if (b == 0.0) {
            CZorvGeLine2d const L(vi, vj);
            if (previous.arc) {
                int count = 0;
                std::vector<CZorvGePoint2d> points;
                if (L.intersectWith(*previous.arc, count, points, CZorvGeEntity2d::kOnBoth, FLT_EPSILON) &&
                    !points.empty()) {
                    double const t = crossingParam(*previous.arc, count, points[0],
                                                   points.size() > 1 ? points[1] : points[0]);
                    if (strictlyInside(t)) {
                        splitArc(vertices, bulges, i, *previous.arc, t);
                        split = true;
                    }
                }
            }
            if (split) {
                ++n;
                ++i;
                previous.clear();
            } else {
                previous.set(L);
            }
            continue;
        }

        CZorvGeCircArc2d const A(vi, vj, b, true);
        int count = 0;
        CZorvGePoint2d p1, p2;
        if (previous.arc) {
            if (A.intersectWith(*previous.arc, count, p1, p2, CZorvGeEntity2d::kOnBoth, FLT_EPSILON)) {
                double const t = crossingParam(*previous.arc, count, p1, p2);
                if (strictlyInside(t)) {
                    splitArc(vertices, bulges, i, *previous.arc, t);
                    split = true;
                }
            }
        } else if (previous.line) {
            if (A.intersectWith(*previous.line, count, p1, p2, CZorvGeEntity2d::kOnBoth, FLT_EPSILON)) {
                double const t = crossingParam(*previous.line, count, p1, p2);
                if (strictlyInside(t)) {
                    CZorvGePoint2d const P = previous.line->pointAtParam((t + 1.0) / 2.0);
                    vertices.insert(vertices.begin() + static_cast<std::ptrdiff_t>(i), P);
                    bulges.insert(bulges.begin() + static_cast<std::ptrdiff_t>(i), 0.0);
                    split = true;
                }
            }
        }
        if (split) {
            ++n;
            ++i;
            previous.clear();
        } else {
            previous.set(A);
        }
    }
}
