// Offset outline: every segment moved by the distance to one side and joined to the one before
// it by cutting both at their intersection, extending both to their meeting point, a straight
// connection or a joining arc about the source vertex.
#include "zorvge/geentity2d/zorvgecircarc2d.h"
#include "zorvge/geentity2d/zorvgeline2d.h"
#include "zorvge/geentity2d/zorvgepolyline2d.h"

#include <cfloat>
#include <optional>
#include <vector>

namespace {

constexpr double kSamePoint = 0.005;

// One offset segment: a line or an arc (stored counter-clockwise).
struct OffsetSeg {
    std::optional<CZorvGeLine2d> line;
    std::optional<CZorvGeCircArc2d> arc;
};

// Offsets the segment from a to b with bulge by the distance to the side of direction. An arc
// keeps its centre: its radius shrinks when the side is towards the centre (impossible when the
// distance is not below the radius) and grows otherwise.
bool offsetSegment(CZorvGePoint2d const& a, CZorvGePoint2d const& b, double bulge, double distance, int direction,
                   OffsetSeg& out)
{
    out.line.reset();
    out.arc.reset();
    if (bulge == 0.0) {
        CZorvGeVector2d u = (b - a).perpVector();
        u.normalize(0.001);
        CZorvGeLine2d L(a, b);
        L.translateBy(u * (distance * direction));
        out.line = L;
        return true;
    }
    CZorvGeCircArc2d A(a, b, bulge, true);
    bool const shrink = (bulge > 0.0) == (direction > 0);
    if (shrink) {
        if (!(distance < A.radius()))
            return false;
        A.setRadius(A.radius() - distance);
    } else {
        A.setRadius(A.radius() + distance);
    }
    out.arc = A;
    return true;
}

CZorvGePoint2d nearest(int m, CZorvGePoint2d const& q1, CZorvGePoint2d const& q2, CZorvGePoint2d const& x)
{
    return (m == 2 && q2.distanceTo(x) < q1.distanceTo(x)) ? q2 : q1;
}

// The join pass's output lists and the previous offset segment.
class OutlineBuilder {
public:
    OutlineBuilder(double distance) : m_distance(distance) {}

    std::vector<CZorvGePoint2d> vertices;
    std::vector<double> bulges;
    OffsetSeg prev;
    std::size_t prevStart = 0;

    void out(CZorvGePoint2d const& p, double b)
    {
        vertices.push_back(p);
        bulges.push_back(b);
    }

    // Travel start and end of an offset arc of a segment with this bulge sign.
    static CZorvGePoint2d travelStart(CZorvGeCircArc2d const& a, double sign)
    {
        return sign > 0.0 ? a.startPoint() : a.endPoint();
    }

    // The current arc made to start at q, and q output with its bulge.
    void startArcAt(CZorvGeCircArc2d& A, double bk, CZorvGePoint2d const& q)
    {
        double const angle = A.center().angleTo(q);
        if (bk > 0.0) {
            A.setStartAngle(angle);
            out(q, A.bulge());
        } else {
            A.setEndAngle(angle);
            out(q, -A.bulge());
        }
    }

    // The previous arc made to end at q; positive says which end is its travel end.
    void endPrevArcAt(CZorvGePoint2d const& q, bool positive)
    {
        CZorvGeCircArc2d& P = *prev.arc;
        double const angle = P.center().angleTo(q);
        if (positive) {
            P.setEndAngle(angle);
            bulges[prevStart] = P.bulge();
        } else {
            P.setStartAngle(angle);
            bulges[prevStart] = -P.bulge();
        }
    }

    // The joining arc about v from e to s; e is output with its bulge.
    void joinArc(CZorvGePoint2d const& v, CZorvGePoint2d const& e, CZorvGePoint2d const& s, CZorvGePoint2d const& m)
    {
        CZorvGePoint2d const triangle[3] = {e, s, m};
        bool const cw = !_isCounterClockwise(triangle, 3);
        CZorvGeCircArc2d const J(v, m_distance, v.angleTo(e), v.angleTo(s), CZorvGeVector2d::kXAxis, cw);
        out(e, cw ? -J.bulge() : J.bulge());
    }

    void join(CZorvGePoint2d const& V, OffsetSeg& cur, double bk)
    {
        if (prev.line && cur.line)
            lineAfterLine(*prev.line, *cur.line);
        else if (prev.line)
            arcAfterLine(V, *prev.line, *cur.arc, bk);
        else if (cur.line)
            lineAfterArc(V, *cur.line);
        else
            arcAfterArc(V, *cur.arc, bk);
    }

private:
    void lineAfterLine(CZorvGeLine2d const& P, CZorvGeLine2d const& L)
    {
        CZorvGePoint2d const E1 = P.endPoint();
        CZorvGePoint2d Q;
        if (P.isParallelTo(L, FLT_EPSILON)) {
            out(E1, 0.0);
        } else if (P.intersectWith(L, Q, CZorvGeEntity2d::kOnBoth, kSamePoint)) {
            out(Q, 0.0);
        } else if (P.intersectWith(L, Q, CZorvGeEntity2d::kBothUnbounded, kSamePoint)) {
            // on, after (nearer the end than the start) or before
            auto place = [&Q](CZorvGeLine2d const& l) {
                if (l.isOn(Q, FLT_EPSILON))
                    return 0;
                return Q.distanceTo(l.endPoint()) < Q.distanceTo(l.startPoint()) ? 1 : -1;
            };
            int const p = place(P), l = place(L);
            if (p == 1 && l == -1) {
                out(Q, 0.0);
            } else if (p == 0 && l == 0) {
            } else {
                out(E1, 0.0);
                out(L.startPoint(), 0.0);
            }
        }
    }

    void arcAfterLine(CZorvGePoint2d const& V, CZorvGeLine2d const& P, CZorvGeCircArc2d& A, double bk)
    {
        CZorvGePoint2d const E1 = P.endPoint();
        CZorvGePoint2d const S = travelStart(A, bk);
        double const signedBulge = bk > 0.0 ? A.bulge() : -A.bulge();
        int m = 0;
        CZorvGePoint2d q1, q2;
        if (E1.distanceTo(S) <= kSamePoint) {
            out(E1, signedBulge);
        } else if (A.intersectWith(P, m, q1, q2, CZorvGeEntity2d::kOnBoth, FLT_EPSILON)) {
            startArcAt(A, bk, nearest(m, q1, q2, E1));
        } else if (A.intersectWith(P, m, q1, q2, CZorvGeEntity2d::kBothUnbounded, FLT_EPSILON)) {
            CZorvGePoint2d const Q = nearest(m, q1, q2, E1);
            if ((P.isOn(Q, FLT_EPSILON) != 0) != (A.isOn(Q, FLT_EPSILON) != 0)) {
                out(E1, 0.0);
                out(S, signedBulge);
            } else {
                startArcAt(A, bk, Q);
            }
        } else {
            joinArc(V, E1, S, A.pointAtParam(bk > 0.0 ? 0.2 : 0.8));
            out(S, signedBulge);
        }
    }

    void lineAfterArc(CZorvGePoint2d const& V, CZorvGeLine2d const& L)
    {
        CZorvGeCircArc2d& P = *prev.arc;
        bool const positive = bulges[prevStart] >= 0.0;
        CZorvGePoint2d const E1 = positive ? P.endPoint() : P.startPoint();
        CZorvGePoint2d const Ls = L.startPoint();
        int m = 0;
        CZorvGePoint2d q1, q2;
        if (Ls.distanceTo(E1) <= kSamePoint) {
            out(E1, 0.0);
        } else if (P.intersectWith(L, m, q1, q2, CZorvGeEntity2d::kOnBoth, FLT_EPSILON)) {
            CZorvGePoint2d const Q = nearest(m, q1, q2, E1);
            out(Q, 0.0);
            endPrevArcAt(Q, positive);
        } else if (P.intersectWith(L, m, q1, q2, CZorvGeEntity2d::kBothUnbounded, FLT_EPSILON)) {
            CZorvGePoint2d const Q = nearest(m, q1, q2, Ls);
            if ((L.isOn(Q, FLT_EPSILON) != 0) != (P.isOn(Q, FLT_EPSILON) != 0)) {
                out(E1, 0.0);
                out(Ls, 0.0);
            } else {
                out(Q, 0.0);
                endPrevArcAt(Q, positive);
            }
        } else {
            CZorvGePoint2d const Q = bulges[prevStart] > 0.0 ? P.endPoint() : P.startPoint();
            joinArc(V, Q, Ls, L.endPoint());
            out(Ls, 0.0);
        }
    }

    void arcAfterArc(CZorvGePoint2d const& V, CZorvGeCircArc2d& A, double bk)
    {
        CZorvGeCircArc2d& P = *prev.arc;
        bool const positive = bulges[prevStart] > 0.0;
        CZorvGePoint2d const E1 = positive ? P.endPoint() : P.startPoint();
        CZorvGePoint2d const S = travelStart(A, bk);
        int m = 0;
        CZorvGePoint2d q1, q2;
        if (S.distanceTo(E1) <= kSamePoint) {
            out(S, bk > 0.0 ? A.bulge() : -A.bulge());
        } else if (P.intersectWith(A, m, q1, q2, CZorvGeEntity2d::kOnBoth, FLT_EPSILON)) {
            CZorvGePoint2d const Q = nearest(m, q1, q2, E1);
            endPrevArcAt(Q, positive);
            startArcAt(A, bk, Q);
        } else if (P.intersectWith(A, m, q1, q2, CZorvGeEntity2d::kBothUnbounded, FLT_EPSILON)) {
            CZorvGePoint2d const Q = nearest(m, q1, q2, E1);
            if ((P.isOn(Q, FLT_EPSILON) != 0) != (A.isOn(Q, FLT_EPSILON) != 0)) {
                joinArc(V, E1, S, A.pointAtParam(bk > 0.0 ? 0.2 : 0.8));
                out(S, bk);
            } else {
                endPrevArcAt(Q, positive);
                startArcAt(A, bk, Q);
            }
        } else {
            joinArc(V, E1, S, A.pointAtParam(bk > 0.0 ? 0.2 : 0.8));
            startArcAt(A, bk, S);
        }
    }

    double m_distance;
};

} // namespace

void CZorvGePolyline2d::getOffsetPoly(std::vector<CZorvGePoint2d>& vertices, std::vector<double>& bulges,
                                      double distance, int direction) const
{
    bulges.resize(vertices.size(), 0.0);
    std::vector<CZorvGePoint2d>& V = vertices;
    std::vector<double>& B = bulges;
    auto clearBoth = [&] {
        V.clear();
        B.clear();
    };
    if (V.size() < 2) {
        clearBoth();
        return;
    }
    if (isClosed()) {
        V.push_back(V[0]);
        B.push_back(0.0);
    }
    if (V[V.size() - 1].isEqualTo(V[V.size() - 2], kSamePoint)) {
        V.pop_back();
        B.pop_back();
    }
    if (V.size() < 2) {
        clearBoth();
        return;
    }
    bool const wraps = V.front().isEqualTo(V.back(), kSamePoint);
    std::size_t const segments = V.size() - 1;

    // First pass: the first segment that can be offset starts the outline.
    OutlineBuilder ob(distance);
    std::size_t first = segments;
    for (std::size_t i = 0; i < segments; ++i) {
        OffsetSeg seg;
        if (!offsetSegment(V[i], V[i + 1], B[i], distance, direction, seg))
            continue;
        if (seg.line) {
            ob.out(seg.line->startPoint(), 0.0);
            ob.out(seg.line->endPoint(), 0.0);
        } else if (B[i] > 0.0) {
            ob.out(seg.arc->startPoint(), B[i]);
            ob.out(seg.arc->endPoint(), 0.0);
        } else {
            ob.out(seg.arc->endPoint(), B[i]);
            ob.out(seg.arc->startPoint(), 0.0);
        }
        ob.prev = seg;
        ob.prevStart = 0;
        first = i;
        break;
    }
    if (first == segments) {
        clearBoth();
        return;
    }
    bool const single = first + 1 == segments && !wraps;
    if (!single) {
        ob.vertices.pop_back();
        ob.bulges.pop_back();

        // Join pass: every following segment once; a wrapping outline goes round to the first
        // offset segment again and closes on it.
        std::size_t const steps = wraps ? segments : segments - first - 1;
        for (std::size_t step = 1; step <= steps; ++step) {
            std::size_t const k = (first + step) % segments;
            OffsetSeg cur;
            if (!offsetSegment(V[k], V[k + 1], B[k], distance, direction, cur))
                continue;
            ob.join(V[k], cur, B[k]);
            ob.prev = cur;
            ob.prevStart = ob.vertices.size() - 1;
        }

        if (wraps) {
            // Closing fix-up: the outline begins where the wrap's join ended.
            if (ob.bulges[0] != 0.0 && ob.vertices.size() >= 2) {
                CZorvGeCircArc2d arc(ob.vertices[0], ob.vertices[1], ob.bulges[0], true);
                double const angle = arc.center().angleTo(ob.vertices.back());
                if (ob.bulges[0] > 0.0) {
                    arc.setStartAngle(angle);
                    ob.bulges[0] = arc.bulge();
                } else {
                    arc.setEndAngle(angle);
                    ob.bulges[0] = -arc.bulge();
                }
            }
            ob.vertices[0] = ob.vertices.back();
        } else if (ob.prev.line) {
            ob.out(ob.prev.line->endPoint(), 0.0);
        } else {
            ob.out(ob.bulges[ob.prevStart] > 0.0 ? ob.prev.arc->endPoint() : ob.prev.arc->startPoint(), 0.0);
        }
    }
    V = ob.vertices;
    B = ob.bulges;
}
