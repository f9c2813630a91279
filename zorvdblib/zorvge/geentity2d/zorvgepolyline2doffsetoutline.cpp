// Offset outline: every segment moved by the distance to one side and joined to the one before
// it by cutting both at their intersection, extending both to their meeting point, a straight
// connection or a joining arc about the source vertex.
#include "zorvge/geentity2d/zorvgecircarc2d.h"
#include "zorvge/geentity2d/zorvgeline2d.h"
#include "zorvge/geentity2d/zorvgeoffsetcurve.h"
#include "zorvge/geentity2d/zorvgepolyline2d.h"

#include <algorithm>
#include <numbers>
#include <cfloat>
#include <cmath>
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
    // The centre and angles worked out directly from the chord: the three-point construction
    // loses digits on flat arcs, and the offset must keep the distance to the last digits.
    ZorvGeOffsetCurve const exact = ZorvGeOffsetCurve::segment(a, b, bulge);
    if (exact.isArc) {
        A.setCenter(CZorvGePoint2d(exact.cx, exact.cy));
        A.setRadius(exact.r);
        auto wrap = [](double x) {
            double const twoPi = 2.0 * std::numbers::pi;
            x = std::fmod(x, twoPi);
            return x < 0.0 ? x + twoPi : x;
        };
        if (exact.sweep > 0.0)
            A.setAngles(wrap(exact.a0), wrap(exact.a0 + exact.sweep));
        else
            A.setAngles(wrap(exact.a0 + exact.sweep), wrap(exact.a0));
    }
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

// The bulge of an arc from its angles. The arc's own bulge counts a sweep below a thousandth of a
// radian as none; an offset must keep even such short arcs round.
double sweepBulge(CZorvGeCircArc2d const& a)
{
    double s = a.endAng() - a.startAng();
    if (s < 0.0)
        s += 2.0 * std::numbers::pi;
    return std::tan(s / 4.0);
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
            out(q, sweepBulge(A));
        } else {
            A.setEndAngle(angle);
            out(q, -sweepBulge(A));
        }
    }

    // The previous arc made to end at q; positive says which end is its travel end.
    void endPrevArcAt(CZorvGePoint2d const& q, bool positive)
    {
        CZorvGeCircArc2d& P = *prev.arc;
        double const angle = P.center().angleTo(q);
        if (positive) {
            P.setEndAngle(angle);
            bulges[prevStart] = sweepBulge(P);
        } else {
            P.setStartAngle(angle);
            bulges[prevStart] = -sweepBulge(P);
        }
    }

    // The joining arc about v from e to s; e is output with its bulge.
    void joinArc(CZorvGePoint2d const& v, CZorvGePoint2d const& e, CZorvGePoint2d const& s, CZorvGePoint2d const& m)
    {
        CZorvGePoint2d const triangle[3] = {e, s, m};
        bool const cw = !_isCounterClockwise(triangle, 3);
        CZorvGeCircArc2d const J(v, m_distance, v.angleTo(e), v.angleTo(s), CZorvGeVector2d::kXAxis, cw);
        double b = cw ? -sweepBulge(J) : sweepBulge(J);
        // A joining arc turns round the vertex by less than a half turn; when the two ends
        // (nearly) coincide the orientation test cannot tell, and the long way round would
        // loop about the vertex: take the short arc between the same ends instead.
        if (std::fabs(b) > 1.0)
            b = -1.0 / b;
        out(e, b);
    }

    // The travel end of the previous offset segment and the travel start of the current one.
    CZorvGePoint2d prevEnd() const
    {
        if (prev.line)
            return prev.line->endPoint();
        return prevPositive ? prev.arc->endPoint() : prev.arc->startPoint();
    }
    static CZorvGePoint2d curStart(OffsetSeg const& cur, double bk)
    {
        return cur.line ? cur.line->startPoint() : travelStart(*cur.arc, bk);
    }
    static double curBulge(OffsetSeg const& cur, double bk)
    {
        if (cur.line)
            return 0.0;
        // An untrimmed concentric offset keeps the sweep, and so the bulge, of its source.
        return bk;
    }

    // Joins the current offset segment to the previous one. chain holds the source vertices
    // from the end of the previous source segment to the start of the current one: one vertex
    // when they are neighbours, more when arcs too small to offset lie between them.
    void join(std::vector<CZorvGePoint2d> const& chain, OffsetSeg& cur, double bk, ZorvGeOffsetCurve const& prevSrc,
              ZorvGeOffsetCurve const& curSrc, std::vector<ZorvGeOffsetCurve> const& skipped)
    {
        CZorvGePoint2d const E1 = prevEnd();
        CZorvGePoint2d const S = curStart(cur, bk);
        if (E1.distanceTo(S) <= m_same) {
            out(E1, curBulge(cur, bk));
            return;
        }
        if (chain.size() == 1) {
            neighbourJoin(chain.front(), cur, bk, E1, S, prevSrc, curSrc);
            return;
        }
        // Across arcs too small to offset: the joins for neighbours, unless what they make
        // comes nearer to the arcs left out than the distance; then round each vertex of the
        // chain to the point where the circles of the distance about it and the next meet.
        std::size_t const mark = vertices.size();
        double const savedBulge = bulges[prevStart];
        OffsetSeg const savedPrev = prev;
        OffsetSeg const savedCur = cur;
        if (prev.line && cur.line)
            lineAfterLine(*prev.line, *cur.line);
        else if (prev.line)
            arcAfterLine(chain.back(), *prev.line, *cur.arc, bk);
        else if (cur.line)
            lineAfterArc(chain.back(), *cur.line);
        else
            arcAfterArc(chain.back(), *cur.arc, bk);
        if (!dipsInto(skipped, cur, bk))
            return;
        vertices.resize(mark);
        bulges.resize(mark);
        bulges[prevStart] = savedBulge;
        prev = savedPrev;
        cur = savedCur;
        CZorvGePoint2d from = E1;
        for (std::size_t i = 0; i + 1 < chain.size(); ++i) {
            CZorvGePoint2d const M = circlesMeet(chain[i], chain[i + 1]);
            out(from, roundBulge(chain[i], from, M));
            from = M;
        }
        out(from, roundBulge(chain.back(), from, S));
        out(S, curBulge(cur, bk));
    }

    bool prevPositive = true;
    double m_same = 1e-9;
    int m_direction = 1;

private:
    // The bulge of the joining arc about v from a to b (both at the distance from v) when it
    // turns round the outside of the corner; 0 (a straight connection, which clipping removes)
    // when the turn goes the other way.
    double roundBulge(CZorvGePoint2d const& v, CZorvGePoint2d const& a, CZorvGePoint2d const& b) const
    {
        double const ax = a.x - v.x, ay = a.y - v.y, bx = b.x - v.x, by = b.y - v.y;
        double const cr = ax * by - ay * bx, dt = ax * bx + ay * by;
        double sweep = std::atan2(cr, dt);
        // The outside of the corner lies to the right when offsetting to the left, so the
        // joining arc turns clockwise there, and counter-clockwise for the other side.
        if (std::fabs(cr) <= 1e-12 * (ax * ax + ay * ay) && dt < 0.0)
            sweep = -m_direction * std::numbers::pi;
        if (sweep * m_direction >= 0.0)
            return 0.0;
        return std::tan(sweep / 4.0);
    }

    // Where the circles of the distance about a and b meet on the offset side of a to b.
    CZorvGePoint2d circlesMeet(CZorvGePoint2d const& a, CZorvGePoint2d const& b) const
    {
        double const dx = b.x - a.x, dy = b.y - a.y;
        double const len = std::hypot(dx, dy);
        if (!(len > 0.0))
            return a;
        double const half = len / 2.0;
        double const h = std::sqrt(std::max(0.0, m_distance * m_distance - half * half));
        double const nx = -dy / len * m_direction, ny = dx / len * m_direction;
        return CZorvGePoint2d(a.x + dx / 2.0 + nx * h, a.y + dy / 2.0 + ny * h);
    }

    // True when the outline from the previous segment's start on, or the current segment,
    // comes nearer than the distance to the source arcs that were left out.
    bool dipsInto(std::vector<ZorvGeOffsetCurve> const& skipped, OffsetSeg const& cur, double bk) const
    {
        double const limit = m_distance - m_same;
        auto tooNear = [&](CZorvGePoint2d const& p) {
            for (ZorvGeOffsetCurve const& s : skipped)
                if (s.distanceTo(p.x, p.y) < limit)
                    return true;
            return false;
        };
        std::vector<CZorvGePoint2d> pts(vertices.begin() + static_cast<std::ptrdiff_t>(prevStart), vertices.end());
        std::vector<double> bs(bulges.begin() + static_cast<std::ptrdiff_t>(prevStart), bulges.end());
        OffsetSeg c = cur;
        if (c.line) {
            pts.push_back(c.line->endPoint());
        } else {
            pts.push_back(bk > 0.0 ? c.arc->endPoint() : c.arc->startPoint());
        }
        for (std::size_t i = 0; i + 1 < pts.size(); ++i) {
            ZorvGeOffsetCurve const seg = ZorvGeOffsetCurve::segment(pts[i], pts[i + 1], i < bs.size() ? bs[i] : 0.0);
            for (int k = 0; k <= 32; ++k) {
                double x, y;
                seg.pointAt(k / 32.0, x, y);
                if (tooNear(CZorvGePoint2d(x, y)))
                    return true;
            }
        }
        return false;
    }

    // The join of the offsets of two neighbouring source segments meeting at V.
    void neighbourJoin(CZorvGePoint2d const& V, OffsetSeg& cur, double bk, CZorvGePoint2d const& E1,
                       CZorvGePoint2d const& S, ZorvGeOffsetCurve const& prevSrc, ZorvGeOffsetCurve const& curSrc)
    {
        // Where the offsets cross near the corner, both are cut there, when the parts cut away
        // lie within the distance of the other source segment (this also holds on the outside
        // of a corner where the next segment curves back faster than the corner opens).
        CZorvGePoint2d Q;
        double const rb = roundBulge(V, E1, S);
        if (crossingNear(cur, bk, E1, S, prevSrc, curSrc, rb == 0.0, Q)) {
            if (prev.arc)
                endPrevArcAt(Q, prevPositive);
            if (cur.arc)
                startArcAt(*cur.arc, bk, Q);
            else
                out(Q, 0.0);
            return;
        }
        if (rb != 0.0) {
            // The outside of the corner: straight offsets are extended to their meeting point;
            // anything else is rounded about the vertex.
            CZorvGePoint2d corner;
            if (prev.line && cur.line && !prev.line->isParallelTo(*cur.line, FLT_EPSILON) &&
                prev.line->intersectWith(*cur.line, corner, CZorvGeEntity2d::kBothUnbounded, kSamePoint) &&
                corner.distanceTo(prev.line->endPoint()) < corner.distanceTo(prev.line->startPoint()) &&
                corner.distanceTo(cur.line->startPoint()) <= corner.distanceTo(cur.line->endPoint()) &&
                corner.distanceTo(V) <= m_distance * std::numbers::sqrt2 * (1.0 + 1e-9)) {
                out(corner, 0.0);
                return;
            }
            out(E1, rb);
            out(S, curBulge(cur, bk));
            return;
        }
        // The inside of the corner without a crossing: a straight connection, which the clipping
        // removes.
        out(E1, 0.0);
        out(S, curBulge(cur, bk));
    }

    // The offset segment as a plain curve; an arc counter-clockwise from its start angle.
    static ZorvGeOffsetCurve plain(OffsetSeg const& s)
    {
        if (s.line)
            return ZorvGeOffsetCurve::line(s.line->startPoint().x, s.line->startPoint().y, s.line->endPoint().x,
                                           s.line->endPoint().y);
        CZorvGeCircArc2d const& a = *s.arc;
        ZorvGeOffsetCurve c = ZorvGeOffsetCurve::circle(a.center().x, a.center().y, a.radius());
        double sweep = a.endAng() - a.startAng();
        if (sweep < 0.0)
            sweep += 2.0 * std::numbers::pi;
        c.a0 = a.startAng();
        c.sweep = sweep;
        c.x0 = a.center().x + a.radius() * std::cos(c.a0);
        c.y0 = a.center().y + a.radius() * std::sin(c.a0);
        c.x1 = a.center().x + a.radius() * std::cos(c.a0 + sweep);
        c.y1 = a.center().y + a.radius() * std::sin(c.a0 + sweep);
        return c;
    }

    static double paramOn(OffsetSeg const& s, CZorvGePoint2d const& p)
    {
        OffsetSeg c = s;
        return c.line ? c.line->paramAtPoint(p, 1e-6) : c.arc->paramAtPoint(p, 1e-6);
    }
    static CZorvGePoint2d pointOn(OffsetSeg const& s, double t)
    {
        OffsetSeg c = s;
        return c.line ? c.line->pointAtParam(t) : c.arc->pointAtParam(t);
    }

    bool crossingNear(OffsetSeg const& cur, double, CZorvGePoint2d const& E1, CZorvGePoint2d const& S,
                      ZorvGeOffsetCurve const& prevSrc, ZorvGeOffsetCurve const& curSrc, bool inside,
                      CZorvGePoint2d& Q) const
    {
        std::vector<CZorvGePoint2d> pts;
        if (prev.line && cur.line) {
            CZorvGePoint2d q1;
            if (prev.line->intersectWith(*cur.line, q1, CZorvGeEntity2d::kOnBoth, kSamePoint))
                pts.push_back(q1);
        } else {
            // Worked out in plain doubles: where two offsets meet almost tangentially the
            // crossing must still lie on both to the last digits, or the join would dip inside
            // the distance.
            std::vector<std::pair<double, double>> hits;
            ZorvGeOffsetCurve const a = plain(prev), b = plain(cur);
            zorvGeOffsetIntersect(a, b, m_same, hits);
            for (auto const& h : hits) {
                double x, y;
                a.pointAt(h.first, x, y);
                pts.emplace_back(x, y);
            }
        }
        std::sort(pts.begin(), pts.end(),
                  [&](CZorvGePoint2d const& a, CZorvGePoint2d const& b) { return a.distanceTo(E1) < b.distanceTo(E1); });
        // A part cut away must lie within the distance of the other source segment, else it
        // would be part of the offset. On the inside of a corner where the two offsets meet
        // almost tangentially, it lies within by less than the rounding of the coordinates:
        // there it must only not lie beyond.
        double const limit = inside ? m_distance + m_same : m_distance - m_same;
        for (CZorvGePoint2d const& q : pts) {
            double const tq = paramOn(prev, q), te = paramOn(prev, E1);
            double const sq = paramOn(cur, q), ss = paramOn(cur, S);
            if (tq < 0.0 || te < 0.0 || sq < 0.0 || ss < 0.0)
                continue;
            CZorvGePoint2d const a = pointOn(prev, (tq + te) / 2.0);
            CZorvGePoint2d const b = pointOn(cur, (sq + ss) / 2.0);
            bool const aGone = a.distanceTo(q) <= m_same || curSrc.distanceTo(a.x, a.y) < limit;
            bool const bGone = b.distanceTo(q) <= m_same || prevSrc.distanceTo(b.x, b.y) < limit;
            if (aGone && bGone) {
                Q = q;
                return true;
            }
        }
        return false;
    }

public:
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
        double const signedBulge = bk > 0.0 ? sweepBulge(A) : -sweepBulge(A);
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
            out(S, bk > 0.0 ? sweepBulge(A) : -sweepBulge(A));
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

    // Points closer than this are the same point: the joins of tangent segments.
    double extent = 1.0;
    for (CZorvGePoint2d const& p : V)
        extent = std::max({extent, std::fabs(p.x), std::fabs(p.y)});
    auto sourceCurve = [&](std::size_t k) { return ZorvGeOffsetCurve::segment(V[k], V[k + 1], B[k]); };

    // First pass: the first segment that can be offset starts the outline.
    OutlineBuilder ob(distance);
    ob.m_same = 1e-9 * std::max(extent, distance);
    ob.m_direction = direction > 0 ? 1 : -1;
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
        ob.prevPositive = B[i] > 0.0;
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
        // offset segment again and closes on it. Segments that cannot be offset are passed
        // over; the join across them knows the vertices and arcs it skips.
        std::size_t const steps = wraps ? segments : segments - first - 1;
        ZorvGeOffsetCurve prevSrc = sourceCurve(first);
        std::vector<CZorvGePoint2d> chain{V[first + 1]};
        std::vector<ZorvGeOffsetCurve> skipped;
        for (std::size_t step = 1; step <= steps; ++step) {
            std::size_t const k = (first + step) % segments;
            OffsetSeg cur;
            if (!offsetSegment(V[k], V[k + 1], B[k], distance, direction, cur)) {
                chain.push_back(V[k + 1]);
                skipped.push_back(sourceCurve(k));
                continue;
            }
            ZorvGeOffsetCurve const curSrc = sourceCurve(k);
            ob.join(chain, cur, B[k], prevSrc, curSrc, skipped);
            ob.prev = cur;
            ob.prevStart = ob.vertices.size() - 1;
            ob.prevPositive = B[k] > 0.0;
            prevSrc = curSrc;
            chain.assign(1, V[k + 1]);
            skipped.clear();
        }

        if (wraps) {
            // Closing fix-up: the outline begins where the wrap's join ended.
            if (ob.bulges[0] != 0.0 && ob.vertices.size() >= 2) {
                CZorvGeCircArc2d arc(ob.vertices[0], ob.vertices[1], ob.bulges[0], true);
                double const angle = arc.center().angleTo(ob.vertices.back());
                if (ob.bulges[0] > 0.0) {
                    arc.setStartAngle(angle);
                    ob.bulges[0] = sweepBulge(arc);
                } else {
                    arc.setEndAngle(angle);
                    ob.bulges[0] = -sweepBulge(arc);
                }
            }
            ob.vertices[0] = ob.vertices.back();
        } else if (ob.prev.line) {
            ob.out(ob.prev.line->endPoint(), 0.0);
        } else {
            ob.out(ob.prevEnd(), 0.0);
        }
    }
    V = ob.vertices;
    B = ob.bulges;
}
