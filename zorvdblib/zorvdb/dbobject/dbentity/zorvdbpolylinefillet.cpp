// Fillets of the polyline entity: the fillet arc between two lines, a line and an arc, or two
// arcs that meet at a corner, and the rounding of one corner or of every corner.
#include "zorvdb/dbobject/dbentity/zorvdbpolyline.h"

#include "zorvdb/zorvdbundoedit.h"
#include "zorvge/geentity2d/zorvgecircarc2d.h"
#include "zorvge/geentity2d/zorvgeline2d.h"

#include <cfloat>
#include <cmath>
#include <numbers>
#include <optional>

namespace {

// Ends within this absolute distance, in drawing units, count as one shared corner.
constexpr double kShared = 1e-6;

bool Same(const CZorvGePoint2d& a, const CZorvGePoint2d& b) { return a.distanceTo(b) <= kShared; }

CZorvGeVector2d Unit(const CZorvGeVector2d& v) { return v.normal(0.0); }

double AngleOf(const CZorvGeVector2d& v) { return v.angle(); }

// The fillet arc of radius r about o from a to b, counter-clockwise when (a, v, b) turn
// counter-clockwise, else from b to a with dir -1.
void MakeFillet(const CZorvGePoint2d& o, double r, const CZorvGePoint2d& a, const CZorvGePoint2d& v,
                const CZorvGePoint2d& b, CZorvGeCircArc2d& fillet, int& dir)
{
    // The arc is passed with the same direction flag either way, so the turn is expressed by
    // swapping its ends. With a (1,0), v (0,0), b (0,1) and centre (1,1) the points turn
    // clockwise: the arc runs from b at 180 degrees to a at 270, the quarter facing the corner,
    // and dir is -1.
    const CZorvGePoint2d pts[3] = {a, v, b};
    if (_isCounterClockwise(pts, 3)) {
        fillet.set(o, r, AngleOf(a - o), AngleOf(b - o), CZorvGeVector2d::kXAxis, false);
        dir = 1;
    } else {
        fillet.set(o, r, AngleOf(b - o), AngleOf(a - o), CZorvGeVector2d::kXAxis, false);
        dir = -1;
    }
}

// Of the intersections of two curves (both bounded), the one nearest to v.
template <typename A, typename B>
std::optional<CZorvGePoint2d> NearestCrossing(const A& a, const B& b, const CZorvGePoint2d& v)
{
    // p2 is looked at only when two crossings are reported, and a tie in distance goes to p1.
    int count = 0;
    CZorvGePoint2d p1, p2;
    if (!a.intersectWith(b, count, p1, p2, CZorvGeEntity2d::kOnBoth, FLT_EPSILON) || count < 1) return std::nullopt;
    if (count >= 2 && p2.distanceTo(v) < p1.distanceTo(v)) return p2;
    return p1;
}

} // namespace

bool CZorvDbPolyline::IsFilletable(const CZorvGeLine2d& l1, const CZorvGeLine2d& l2, double r, CZorvGeCircArc2d& fillet,
                                   int& dir)
{
    dir = 1;
    // Written as !(r > 0) so that a NaN radius is refused together with zero and negative ones.
    // Lines within the 0.01 tolerance of parallel have no usable corner.
    if (!(r > 0) || l1.isParallelTo(l2, 0.01) || l1.isColinearTo(l2, 0.01)) return false;
    CZorvGePoint2d c1 = l1.endPoint(), c2 = l2.startPoint();
    if (Same(l1.endPoint(), l2.endPoint())) c2 = l2.endPoint();
    else if (Same(l1.endPoint(), l2.startPoint())) c2 = l2.startPoint();
    else if (Same(l1.startPoint(), l2.endPoint())) {
        c1 = l1.startPoint();
        c2 = l2.endPoint();
    }
    // o1 and o2 are the ends away from the corner, so u1 and u2 point from the corner into each
    // line whichever way the line was drawn.
    const CZorvGePoint2d o1 = Same(c1, l1.startPoint()) ? l1.endPoint() : l1.startPoint();
    const CZorvGePoint2d o2 = Same(c2, l2.startPoint()) ? l2.endPoint() : l2.startPoint();
    const CZorvGeVector2d u1 = Unit(o1 - c1), u2 = Unit(o2 - c2);
    const double phi = u1.angleTo(u2);
    // d is the distance from the corner to each tangent point. For r = 2 a right angle gives 2 *
    // tan(45°) = 2, and a sharper 60 degree corner gives 2 * tan(60°), about 3.46. Both lines must
    // be longer than d; a line of exactly that length is refused, since nothing of it would
    // remain.
    const double d = r * std::tan((std::numbers::pi - phi) / 2);
    if (!std::isfinite(d) || c1.distanceTo(o1) <= d || c2.distanceTo(o2) <= d) return false;
    const CZorvGePoint2d t1 = c1 + u1 * d, t2 = c2 + u2 * d;
    // The centre lies where the perpendiculars raised at the two tangent points meet. They are
    // intersected as unbounded lines because their own length has no meaning here. For a corner at
    // (0,0), lines along both positive axes and r = 2, the tangent points (2,0) and (0,2) give the
    // centre (2,2).
    CZorvGeLine2d p1, p2;
    CZorvGeLine2d(c1, o1).getPerpLine(t1, p1);
    CZorvGeLine2d(c2, o2).getPerpLine(t2, p2);
    CZorvGePoint2d o;
    if (!p1.intersectWith(p2, o, CZorvGeEntity2d::kBothUnbounded, FLT_EPSILON)) return false;
    MakeFillet(o, r, t1, c1, t2, fillet, dir);
    return true;
}

bool CZorvDbPolyline::IsFilletable(const CZorvGeLine2d& l, const CZorvGeCircArc2d& a, double r, CZorvGeCircArc2d& fillet,
                                   int& dir)
{
    dir = 1;
    if (!(r > 0)) return false;
    const CZorvGeVector2d v = l.endPoint() - l.startPoint();
    CZorvGePoint2d corner;
    bool atEnd = false;
    if (Same(l.endPoint(), a.startPoint()) || Same(l.endPoint(), a.endPoint())) {
        corner = l.endPoint();
        atEnd = true;
    } else if (Same(l.startPoint(), a.endPoint()) || Same(l.startPoint(), a.startPoint())) {
        corner = l.startPoint();
    } else {
        // Without a shared end there is no corner to round.
        return false;
    }
    // Points from the corner into the line, so theta compares the line's course with the direction
    // to the arc's centre.
    const CZorvGeVector2d along = atEnd ? -v : v;
    const double theta = along.angleTo(a.center() - corner);
    CZorvGeVector2d n = v.perpVector().normal(0.001) * r;
    // Below 90 degrees the line heads into the arc's circle, so the fillet sits inside and its
    // centre is r nearer the arc's centre; otherwise it sits outside, r farther away. With an arc
    // of radius 10 and r = 2 the centre lies on radius 8 or 12. An inside fillet as large as the
    // arc leaves no positive radius and is refused.
    const double s = theta < std::numbers::pi / 2 ? -r : r;
    if (!(a.radius() + s > 0)) return false;
    CZorvGeCircArc2d grown(a);
    grown.setRadius(a.radius() + s);
    const double vv = v.x * v.x + v.y * v.y;
    std::optional<CZorvGePoint2d> o;
    // The centre is r away from both curves, so it is sought where the resized arc crosses the
    // line shifted by n. The first pass shifts to one side, the second to the other. n keeps the
    // sign of the pass that succeeded, which the tangent point below depends on.
    for (int attempt = 0; attempt < 2 && !o; ++attempt) {
        if (attempt == 1) n = -n;
        const CZorvGeLine2d moved(l.startPoint() + n, l.endPoint() + n);
        std::optional<CZorvGePoint2d> p = NearestCrossing(grown, moved, corner);
        if (!p || !(vv > 0)) continue;
        const CZorvGeVector2d w = *p - moved.startPoint();
        // Position of the centre along the line, 0 at its start and 1 at its end: above x = 3 on a
        // line from (0,0) to (10,0) it is 0.3. The test of vv above keeps a line without length
        // from dividing by zero.
        const double t = (w.x * v.x + w.y * v.y) / vv;
        if (t > 0.01 && t < 9.99) o = p;
    }
    if (!o) return false;
    // Taking the shift back drops the centre onto the original line. For the arc, the sign of s
    // moves the point towards the arc's centre from outside and away from it from inside, so 12 -
    // 2 and 8 + 2 both land on radius 10.
    const CZorvGePoint2d t1 = *o - n;
    const CZorvGePoint2d t2 = *o + Unit(a.center() - *o) * s;
    MakeFillet(*o, std::fabs(s), t1, corner, t2, fillet, dir);
    return true;
}

bool CZorvDbPolyline::IsFilletable(const CZorvGeCircArc2d& a1, const CZorvGeCircArc2d& a2, double r,
                                   CZorvGeCircArc2d& fillet, int& dir, bool& headToHead)
{
    dir = 1;
    headToHead = false;
    const CZorvGePoint2d k1 = a1.center(), k2 = a2.center();
    const double r1 = a1.radius(), r2 = a2.radius();
    // Concentric arcs are refused, and each arc's radius must exceed half the fillet's: r = 4 is
    // refused for an arc of radius 2.
    if (!(r > 0) || Same(k1, k2) || r1 <= r / 2 || r2 <= r / 2) return false;
    // The enumerators index the rows of startsOnA1 below, so their order and the table must change
    // together. kNone has no row and returns before the table is read.
    enum { kEndEnd, kStartStart, kStartEnd, kEndStart, kNone } shared = kNone;
    CZorvGePoint2d p;
    if (Same(a1.endPoint(), a2.endPoint())) shared = kEndEnd, p = a1.endPoint();
    else if (Same(a1.startPoint(), a2.startPoint())) shared = kStartStart, p = a1.startPoint();
    else if (Same(a1.startPoint(), a2.endPoint())) shared = kStartEnd, p = a1.startPoint();
    else if (Same(a1.endPoint(), a2.startPoint())) shared = kEndStart, p = a1.endPoint();
    if (shared == kNone) return false;
    const CZorvGeVector2d rad1 = p - k1, rad2 = p - k2;
    double pairs[2][2];
    // Arcs joined at like ends need a centre outside one and inside the other; arcs joined start
    // to end need it outside both or inside both. With radii 10 and 6 and r = 2 the pairs tried
    // are (12, 4) then (8, 8) in the first case, and (12, 8) then (8, 4) in the second.
    if (shared == kEndEnd || shared == kStartStart) {
        headToHead = true;
        if (rad1.isCodirectionalTo(rad2, 0.01)) return false;
        pairs[0][0] = r1 + r, pairs[0][1] = r2 - r, pairs[1][0] = r1 - r, pairs[1][1] = r2 + r;
    } else {
        if (rad1.isParallelTo(rad2, 0.01)) return false;
        pairs[0][0] = r1 + r, pairs[0][1] = r2 + r, pairs[1][0] = r1 - r, pairs[1][1] = r2 - r;
    }
    // Which arc the fillet starts on, for the first and the second pair (true: a1).
    const bool startsOnA1[4][2] = {{false, true}, {true, false}, {true, false}, {false, true}};
    // The first pair whose resized arcs cross wins. A pair with a radius that is not positive is
    // passed over, which leaves the other one its chance.
    for (int i = 0; i < 2; ++i) {
        if (!(pairs[i][0] > 0) || !(pairs[i][1] > 0)) continue;
        CZorvGeCircArc2d c1(a1), c2(a2);
        c1.setRadius(pairs[i][0]);
        c2.setRadius(pairs[i][1]);
        std::optional<CZorvGePoint2d> o = NearestCrossing(c1, c2, p);
        if (!o) continue;
        // Seen from outside the arc, the tangent point is r from the fillet's centre towards k;
        // from inside, it is the arc's own radius from k, out through the fillet's centre.
        auto tangent = [&](const CZorvGePoint2d& k, double grown, double radius) {
            return grown > radius ? *o + Unit(k - *o) * r : k + Unit(*o - k) * radius;
        };
        const CZorvGePoint2d t1 = tangent(k1, pairs[i][0], r1), t2 = tangent(k2, pairs[i][1], r2);
        const bool onA1 = startsOnA1[shared][i];
        const CZorvGePoint2d from = onA1 ? t1 : t2, to = onA1 ? t2 : t1;
        fillet.set(*o, r, AngleOf(from - *o), AngleOf(to - *o), CZorvGeVector2d::kXAxis, false);
        // Here dir tells which pair succeeded, whereas the overloads with a line set it from the
        // turn at the corner.
        dir = i == 0 ? 1 : -1;
        return true;
    }
    return false;
}

namespace {
// The new bulge of arc segment a-b (bulge) whose end (moveEnd) or start moves to q.
double Reangled(const CZorvGePoint2d& a, const CZorvGePoint2d& b, double bulge, const CZorvGePoint2d& q, bool moveEnd)
{
    // The centre and radius stay and only the sweep changes. A bulge is the tangent of a quarter
    // of the sweep, so a half circle of bulge 1 cut back to a quarter circle gets about 0.414.
    CZorvGeCircArc2d arc(a, b, bulge, true);
    const double angle = arc.center().angleTo(q);
    // A positive bulge runs counter-clockwise from a to b, so the arc's end angle belongs to b.
    // With a negative bulge the arc is held from b to a: moving the segment's end then means
    // setting the start angle, and the sign is put back on return.
    if (moveEnd == (bulge > 0)) arc.setEndAngle(angle);
    else arc.setStartAngle(angle);
    return bulge < 0 ? -arc.bulge() : arc.bulge();
}
} // namespace

void CZorvDbPolyline::Fillet(int seg, double t, double radius)
{
    const int n = static_cast<int>(NumVerts());
    if (n < 2 || seg < 0 || seg >= n) return;
    const bool closed = IsClosed();
    int earlier = 0, later = 0, corner = 0;
    // t picks the corner at the start of seg up to 0.5 and the one at its end beyond. In a closed
    // polyline of four vertices both segment 0 with t = 0.2 and segment 3 with t = 0.8 give corner
    // 0, between segments 3 and 0. The free ends of an open polyline have no corner and return.
    if (t <= 0.5) {
        if (seg == 0) {
            if (!closed) return;
            earlier = n - 1, later = 0, corner = 0;
        } else {
            earlier = seg - 1, later = seg, corner = seg;
        }
    } else {
        if (seg == n - 1) {
            if (!closed) return;
            earlier = seg, later = 0, corner = 0;
        } else if (seg == n - 2 && !closed) {
            return;
        } else {
            earlier = seg, later = seg + 1, corner = seg + 1;
        }
    }
    const auto isCurve = [&](int i) {
        const CZorvGePolyline2d::SegType type = m_pline.segType(static_cast<unsigned int>(i));
        return type == CZorvGePolyline2d::kLineSeg || type == CZorvGePolyline2d::kArcSeg;
    };
    if (!isCurve(earlier) || !isCurve(later)) return;
    const bool arc1 = m_pline.segType(static_cast<unsigned int>(earlier)) == CZorvGePolyline2d::kArcSeg;
    const bool arc2 = m_pline.segType(static_cast<unsigned int>(later)) == CZorvGePolyline2d::kArcSeg;
    CZorvGeLine2d l1, l2;
    CZorvGeCircArc2d a1, a2, fillet;
    if (arc1) m_pline.getArcSegAt(static_cast<unsigned int>(earlier), a1);
    else m_pline.getLineSegAt(static_cast<unsigned int>(earlier), l1);
    if (arc2) m_pline.getArcSegAt(static_cast<unsigned int>(later), a2);
    else m_pline.getLineSegAt(static_cast<unsigned int>(later), l2);
    int dir = 1;
    bool headToHead = false;
    bool ok = false;
    // The mixed overload takes the line first, so when the earlier segment is the arc the fillet
    // is computed in reverse order. That is why its ends are matched to the segments by distance
    // afterwards.
    if (!arc1 && !arc2) ok = IsFilletable(l1, l2, radius, fillet, dir);
    else if (!arc1) ok = IsFilletable(l1, a2, radius, fillet, dir);
    else if (!arc2) ok = IsFilletable(l2, a1, radius, fillet, dir);
    else ok = IsFilletable(a1, a2, radius, fillet, dir, headToHead);
    if (!ok) return;

    // The fillet's end on the earlier segment is T1, the other T2.
    const CZorvGePoint2d fs = fillet.startPoint(), fe = fillet.endPoint();
    const CZorvGeEntity2d& first = arc1 ? static_cast<const CZorvGeEntity2d&>(a1) : l1;
    const bool startOnEarlier = first.distanceTo(fs, FLT_EPSILON) <= first.distanceTo(fe, FLT_EPSILON);
    const CZorvGePoint2d t1 = startOnEarlier ? fs : fe, t2 = startOnEarlier ? fe : fs;
    // The fillet arc is stored counter-clockwise. Travelled from its end to its start it bends the
    // other way, so a quarter circle gets -0.414 in place of 0.414.
    const double filletBulge = startOnEarlier ? fillet.bulge() : -fillet.bulge();

    // Points and bulges are read before the first edit, because the insertion below shifts the
    // indexes and the undo records need the old values.
    CZorvGePoint2d e0, e1, l0, lEnd;
    m_pline.getPointAt(static_cast<unsigned int>(earlier), e0);
    m_pline.getPointAt(static_cast<unsigned int>(corner), e1);
    m_pline.getPointAt(static_cast<unsigned int>((later + 1) % n), lEnd);
    l0 = e1;
    const double b1 = m_pline.getBulgeAt(static_cast<unsigned int>(earlier));
    const double b2 = m_pline.getBulgeAt(static_cast<unsigned int>(later));
    const double nb1 = arc1 ? Reangled(e0, e1, b1, t1, true) : b1;
    const double nb2 = arc2 ? Reangled(l0, lEnd, b2, t2, false) : b2;

    bool firstRecord = true;
    // T1 becomes a new vertex and the old corner vertex moves to T2. Of four vertices, corner 2
    // puts T1 at 2 and T2 at 3; corner 0 has T1 appended at 4 while T2 stays at 0.
    const int inserted = earlier + 1;
    const int newCorner = corner == 0 ? 0 : corner + 1;
    // Each old value is recorded beside its change. The earlier segment's bulge comes before the
    // insertion, whereas the records for newCorner use indexes that count T1, so undoing has to
    // run in reverse order.
    if (arc1) {
        record(ZorvDbUndo::kBulge, earlier, CZorvGePoint2d(), b1, firstRecord);
        m_pline.setBulgeAt(static_cast<unsigned int>(earlier), nb1);
    }
    m_pline.addVertexAt(static_cast<unsigned int>(inserted), t1, 0.0, -1.0, -1.0);
    record(ZorvDbUndo::kInsertVertex, inserted, t1, 0.0, firstRecord);
    record(ZorvDbUndo::kBulge, inserted, CZorvGePoint2d(), 0.0, firstRecord);
    m_pline.setBulgeAt(static_cast<unsigned int>(inserted), filletBulge);
    record(ZorvDbUndo::kMovePoint, newCorner, e1, 0.0, firstRecord);
    m_pline.setPointAt(static_cast<unsigned int>(newCorner), t2);
    if (arc2) {
        record(ZorvDbUndo::kBulge, newCorner, CZorvGePoint2d(), b2, firstRecord);
        m_pline.setBulgeAt(static_cast<unsigned int>(newCorner), nb2);
    }
    setGripPoints();
}

void CZorvDbPolyline::Fillet(double radius)
{
    // The closing mark is added first and the opening one last, so a reader going from the newest
    // record to the oldest meets the opening mark before the edits.
    tagUndoEditEntity group;
    group.bContinue = false;
    group.nEditKind = ZorvDbUndo::kGroupClose;
    group.idEntity = objectId();
    ZorvDbAddUndo(group);
    const int n = static_cast<int>(NumVerts());
    // Working downwards keeps the remaining indexes valid, since rounding corner i inserts a
    // vertex at i. Each corner also meets sides already shortened by its neighbour: on a square of
    // side 10, r = 4 leaves 6 and the next corner fits, but r = 5 leaves 5 and that corner is
    // refused and stays sharp.
    for (int i = IsClosed() ? n - 1 : n - 2; i >= 1; --i) {
        const CZorvGePolyline2d::SegType type = m_pline.segType(static_cast<unsigned int>(i));
        if (type == CZorvGePolyline2d::kLineSeg || type == CZorvGePolyline2d::kArcSeg) Fillet(i, 0.1, radius);
    }
    // Corner 0 comes last because its new vertex is appended at the end; an open polyline has no
    // corner there.
    if (IsClosed()) Fillet(0, 0.1, radius);
    group.nEditKind = ZorvDbUndo::kGroupOpen;
    ZorvDbAddUndo(group);
}
