// Offset preparation: near-duplicate vertices go, a leading arc that the offset would collapse
// becomes straight, and a segment that cuts back through the one before it splits that one.
#include "zorvge/geentity2d/zorvgecircarc2d.h"
#include "zorvge/geentity2d/zorvgeline2d.h"
#include "zorvge/geentity2d/zorvgepolyline2d.h"

#include <cfloat>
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
              CZorvGeCircArc2d& arc, double t)
{
    double const pb = bulges[i - 1];
    CZorvGePoint2d const C = arc.center();
    CZorvGePoint2d const P = arc.pointAtParam(pb < 0.0 ? t / 2.0 : (1.0 + t) / 2.0);
    double const angle = (P - C).angle();
    CZorvGeCircArc2d first = arc, second = arc;
    double newBulge;
    if (pb < 0.0) {
        first.setStartAngle(angle);
        bulges[i - 1] = -first.bulge();
        second.setEndAngle(angle);
        newBulge = -second.bulge();
    } else {
        first.setEndAngle(angle);
        bulges[i - 1] = first.bulge();
        second.setStartAngle(angle);
        newBulge = second.bulge();
    }
    vertices.insert(vertices.begin() + static_cast<std::ptrdiff_t>(i), P);
    bulges.insert(bulges.begin() + static_cast<std::ptrdiff_t>(i), newBulge);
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
