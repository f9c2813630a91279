// Offset preparation: near-duplicate vertices go, a leading arc that the offset would collapse
// becomes straight, and a segment that cuts back through the one before it splits that one.
#include "zorvge/geentity2d/zorvgecircarc2d.h"
#include "zorvge/geentity2d/zorvgeelliparc2d.h"
#include "zorvge/geentity2d/zorvgeline2d.h"
#include "zorvge/geoffset/zorvgeoffsetcurve.h"
#include "zorvge/geoffset/zorvgeoffsetplain.h"
#include "zorvge/geoffset/zorvgeoffsetprepare.h"
#include "zorvge/geoffset/zorvgeoffsetsegments.h"
#include "zorvge/geentity2d/zorvgepolyline2d.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <numbers>
#include <vector>

namespace {

constexpr double kNearVertex = 0.05;
// How far a vertex near its neighbour may move the polyline and still go (see phase 1).
constexpr double kNearVertexMove = 0.001;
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

// True when p, a point the kernel found on the current segment, lies on it within its own ends:
// the kernel's arc takes points of its circle within 0.001 of angle past its ends as on it, which
// on a flat arc lie far from it. The arc from (3.7497067294073902,0.68671321184842105) with the
// bulge -0.0010009213201500114 to (5.6113220844018636,10.13486433449587) (radius 2405) took the
// second meeting of its circle with that of the arc before it, from (3.4654477193105389,
// 0.33205730512071979) with the bulge 0.84175180522574167, for a crossing, though it lay 0.37
// before its start: the arc before it was split there, and with such splits (the shortcut asked
// the kernel as little as a slip let it), the gentle flower of the shared data fell apart inward
// and outward into 12 pieces.
bool onCurrent(ZorvGeOffsetCurve const& current, CZorvGePoint2d const& p)
{
    return current.onWithin(p.x, p.y, 1e-9 * std::max({1.0, std::fabs(p.x), std::fabs(p.y)}));
}

// How far the polyline moves where a vertex goes: the greatest distance of the vertex and of the
// middles of the two segments that meet there (prev to v with bulge bp, v to next with bulge bv)
// from the segment that takes their place (prev to next with bulge bp).
double shapeChange(CZorvGePoint2d const& prev, double bp, CZorvGePoint2d const& v, double bv, CZorvGePoint2d const& next)
{
    ZorvGeOffsetCurve const merged = ZorvGeOffsetCurve::segment(prev, next, bp);
    double x = 0.0, y = 0.0;
    double d = merged.distanceTo(v.x, v.y);
    ZorvGeOffsetCurve::segment(prev, v, bp).pointAt(0.5, x, y);
    d = std::max(d, merged.distanceTo(x, y));
    ZorvGeOffsetCurve::segment(v, next, bv).pointAt(0.5, x, y);
    d = std::max(d, merged.distanceTo(x, y));
    return std::isfinite(d) ? d : kNearVertexMove + 1.0;
}

// Phase 1: a run of vertices within 0.05 of the run's first one shrinks to its last vertex, each
// removed vertex taking its bulge with it.
//
// Except where the vertex that would go is where the polyline turns (it lies, or the segments
// meeting there lie, more than 0.001 off the segment that would replace them): that vertex stays,
// and the run starts again from the next one. Removing it moves the corner by up to 0.05, the
// outline is offset from the moved corner, and the clipping, which measures against the polyline
// itself, cuts a hole where the outline passes the real corner nearer than the distance less
// 0.002. The closed strip of beads-10000.csv (shared data: its ends are straight segments of
// length 3 at x = 0 and x = 200, every other segment 0.043 long) offset by 2 outward lost the
// offset of each end but for 0.7 (the corner (0,-1.5) went, the end segment then leaning by
// 0.036): two pieces instead of one; inward, the end islands fell apart (24 pieces instead of 20).
// With the corners kept: one piece and 20. The first vertex of an open polyline has no segment
// before it and goes as in the plain rule (the offset ends there by less than 0.05 shorter).
void dropNearDuplicates(std::vector<CZorvGePoint2d>& vertices, std::vector<double>& bulges, bool closed)
{
    std::size_t const n = vertices.size();
    std::size_t last = 0; // the last vertex kept
    CZorvGePoint2d R = vertices[0];
    // The vertices of the run gone so far, and the middles of the segments they joined: each must
    // stay within 0.001 of the segment that takes their place too. (Tested against the last
    // step's segments alone, a run moved the polyline step by step: a convex polygon of 26
    // vertices drawn on an ellipse, (0.9960,-0.0803), (0.9881,-0.1377), (0.9877,-0.1428), ...,
    // offset outward by 0.725, had a corner of its offset 0.015 farther out than the distance.)
    std::vector<CZorvGePoint2d> gone;
    for (std::size_t k = 1; k < n; ++k) {
        // R.isEqualTo(vertices[k], kNearVertex): the length of R - vertices[k] within it.
        if (zorvGeOffsetGap(R, vertices[k]) <= kNearVertex) {
            bool turns = false;
            std::size_t const before = last > 0 ? last - 1 : n - 1;
            if (last > 0 || (closed && n > 2)) {
                CZorvGePoint2d const& prev = vertices[before];
                turns = shapeChange(prev, bulges[before], vertices[last], bulges[last], vertices[k]) > kNearVertexMove;
                ZorvGeOffsetCurve const merged = ZorvGeOffsetCurve::segment(prev, vertices[k], bulges[before]);
                for (std::size_t g = 0; g < gone.size() && !turns; ++g)
                    turns = !(merged.distanceTo(gone[g].x, gone[g].y) <= kNearVertexMove);
            }
            if (!turns) {
                if (last > 0 || (closed && n > 2)) {
                    double x = 0.0, y = 0.0;
                    gone.push_back(vertices[last]);
                    ZorvGeOffsetCurve::segment(vertices[before], vertices[last], bulges[before]).pointAt(0.5, x, y);
                    gone.emplace_back(x, y);
                    ZorvGeOffsetCurve::segment(vertices[last], vertices[k], bulges[last]).pointAt(0.5, x, y);
                    gone.emplace_back(x, y);
                }
                // The vertex before goes with its bulge; this one takes its place.
                vertices[last] = vertices[k];
                bulges[last] = bulges[k];
                continue;
            }
        }
        gone.clear();
        R = vertices[k];
        ++last;
        vertices[last] = vertices[k];
        bulges[last] = bulges[k];
    }
    vertices.resize(last + 1);
    bulges.resize(last + 1);
}

// The fraction of the arc's sweep, in its direction of travel, at which the direction (vx, vy)
// from its centre lies; below 0 or above 1 outside the sweep.
double sweepFraction(ZorvGeOffsetCurve const& arc, double vx, double vy)
{
    double const ax = arc.x0 - arc.cx, ay = arc.y0 - arc.cy;
    double const s = arc.ccw() ? 1.0 : -1.0;
    double a = std::atan2(s * (ax * vy - ay * vx), ax * vx + ay * vy);
    double const sweep = 4.0 * std::atan(std::fabs(arc.bulge));
    // Past the end rather than just before the start where it lies nearer the end.
    if (a < 0.0 && (a + 2.0 * std::numbers::pi) - sweep < -a)
        a += 2.0 * std::numbers::pi;
    return a / sweep;
}

// False when an arc from the shared vertex v cannot cut back through the arc before it strictly
// inside: the circles meet at v and at most at one more point, v mirrored in the line through the
// centres, and that point lies outside the previous arc's inner part or off the current arc,
// with room to spare for the kernel's tolerances. Asking the kernel only where this is true gives
// its answer: the intersection it is asked for finds no other points.
bool arcMayCutBack(ZorvGeOffsetCurve const& prev, ZorvGeOffsetCurve const& cur, CZorvGePoint2d const& v)
{
    if (!prev.isArc || !cur.isArc)
        return true;
    double const ux = cur.cx - prev.cx, uy = cur.cy - prev.cy;
    double const uu = ux * ux + uy * uy;
    if (!(uu > 0.0))
        return false; // one circle: no single points
    double const t = ((v.x - prev.cx) * ux + (v.y - prev.cy) * uy) / uu;
    double const x = 2.0 * (prev.cx + t * ux) - v.x, y = 2.0 * (prev.cy + t * uy) - v.y;
    // Outside the sweep of an arc of at most half a turn (before its start or past its end, as
    // the cross products with the radii to its ends tell), the point's fraction lies outside the
    // range below: skipping the angles gives the same answer.
    if (std::fabs(prev.bulge) <= 1.0) {
        double const s = prev.ccw() ? 1.0 : -1.0;
        double const ax = prev.x0 - prev.cx, ay = prev.y0 - prev.cy, bx = prev.x1 - prev.cx, by = prev.y1 - prev.cy;
        double const vx = x - prev.cx, vy = y - prev.cy;
        if (s * (ax * vy - ay * vx) < 0.0 || s * (vx * by - vy * bx) < 0.0)
            return false;
    }
    // Off the current arc of at most half a turn by more than its 0.002 of angle past its ends
    // (outside its sweep, as the cross products tell, and farther than 0.0021 of angle from
    // either end, as the cosines tell): the fraction below lies outside its range too.
    if (std::fabs(cur.bulge) <= 1.0) {
        double const s = cur.ccw() ? 1.0 : -1.0;
        double const ax = cur.x0 - cur.cx, ay = cur.y0 - cur.cy, bx = cur.x1 - cur.cx, by = cur.y1 - cur.cy;
        double const vx = x - cur.cx, vy = y - cur.cy;
        if (s * (ax * vy - ay * vx) < 0.0 || s * (vx * by - vy * bx) < 0.0) {
            static double const cosSlack = std::cos(0.0021);
            double const lv = zorvGeLength(vx, vy);
            if (ax * vx + ay * vy < cosSlack * zorvGeLength(ax, ay) * lv &&
                bx * vx + by * vy < cosSlack * zorvGeLength(bx, by) * lv)
                return false;
        }
    }
    double const f = sweepFraction(prev, x - prev.cx, y - prev.cy);
    if (!(f > 0.9 * kEndParam && f < 1.0 - 0.9 * kEndParam))
        return false;
    // On the current arc, within the kernel's 0.001 of angle past its ends.
    double const g = sweepFraction(cur, x - cur.cx, y - cur.cy);
    double const slack = 0.002 / (4.0 * std::atan(std::fabs(cur.bulge)));
    return g > -slack && g < 1.0 + slack;
}

// Splits the previous arc, from vertex i - 1 to vertex i, halfway (in the arc's parameter)
// between the crossing at t and the shared vertex i.
void splitArc(std::vector<CZorvGePoint2d>& vertices, std::vector<double>& bulges, std::size_t i,
              CZorvGeCircArc2d& previous, double t)
{
    CZorvGePoint2d const C = previous.center();
    double const b = bulges[i - 1];
    // The arc runs counter-clockwise: from vertex i - 1 for a bulge not below 0, from vertex i
    // for a negative one.
    CZorvGePoint2d const P = previous.pointAtParam(b < 0.0 ? t / 2.0 : (1.0 + t) / 2.0);
    double const a = (P - C).angle();
    CZorvGeCircArc2d first(previous), second(previous);
    double newBulge = 0.0;
    if (b < 0.0) {
        first.setStartAngle(a);
        bulges[i - 1] = -first.bulge();
        second.setEndAngle(a);
        newBulge = -second.bulge();
    } else {
        first.setEndAngle(a);
        bulges[i - 1] = first.bulge();
        second.setStartAngle(a);
        newBulge = second.bulge();
    }
    vertices.insert(vertices.begin() + static_cast<std::ptrdiff_t>(i), P);
    bulges.insert(bulges.begin() + static_cast<std::ptrdiff_t>(i), newBulge);
}

// Splits the previous line halfway between the crossing at t and the shared vertex i.
void splitLine(std::vector<CZorvGePoint2d>& vertices, std::vector<double>& bulges, std::size_t i,
               CZorvGeLine2d& previous, double t)
{
    CZorvGePoint2d const P = previous.pointAtParam((t + 1.0) / 2.0);
    vertices.insert(vertices.begin() + static_cast<std::ptrdiff_t>(i), P);
    bulges.insert(bulges.begin() + static_cast<std::ptrdiff_t>(i), 0.0);
}

} // namespace

bool zorvGeOffsetArcCollapses(CZorvGePoint2d const& a, CZorvGePoint2d const& b, double bulge, double distance,
                              int direction)
{
    CZorvGeCircArc2d const arc(a, b, bulge, true);
    bool const towardsCentre = (bulge > 0.0 && direction > 0) || (bulge < 0.0 && direction < 0);
    return !(arc.radius() > distance) && towardsCentre;
}

void CZorvGePolyline2d::dropNearDuplicateVertices(std::vector<CZorvGePoint2d>& vertices,
                                                  std::vector<double>& bulges) const
{
    bulges.resize(vertices.size(), 0.0);
    if (!vertices.empty())
        dropNearDuplicates(vertices, bulges, isClosed());
}

void CZorvGePolyline2d::checkLocalSelfIntersect(std::vector<CZorvGePoint2d>& vertices, std::vector<double>& bulges,
                                                double distance, int direction, bool duplicatesDropped) const
{
    zorvGeOffsetCheckLocal(*this, vertices, bulges, distance, direction, duplicatesDropped, nullptr);
}

void zorvGeOffsetCheckLocal(CZorvGePolyline2d const& pl, std::vector<CZorvGePoint2d>& vertices,
                            std::vector<double>& bulges, double distance, int direction, bool duplicatesDropped,
                            std::vector<ZorvGeOffsetCurve>* curves)
{
    if (curves)
        curves->clear();
    bulges.resize(vertices.size(), 0.0);
    if (vertices.empty())
        return;
    if (!duplicatesDropped)
        pl.dropNearDuplicateVertices(vertices, bulges);
    bool const closed = pl.isClosed();
    if (curves)
        curves->reserve(vertices.size());

    // Phase 2: local self-intersections at shared vertices. The previous segment is kept in plain
    // numbers; its kernel line or arc is built when a test needs it.
    std::size_t n = vertices.size() + (closed ? 1 : 0);
    bool hasPrevious = false;
    ZorvGeOffsetCurve previous;
    for (std::size_t i = 0; i + 1 < n; ++i) {
        std::size_t const j = (i + 1) % vertices.size();
        // (In place: the lists change only where a split ends the step.)
        CZorvGePoint2d const& vi = vertices[i];
        CZorvGePoint2d const& vj = vertices[j];
        double const b = bulges[i];
        ZorvGeOffsetCurve const current =
            b == 0.0 ? ZorvGeOffsetCurve::line(vi.x, vi.y, vj.x, vj.y) : ZorvGeOffsetCurve::segment(vi, vj, b);
        // (ZorvGeOffsetCurve::segment gives the same line for a bulge of 0.)
        if (curves)
            curves->push_back(current);

        if (!hasPrevious) {
            hasPrevious = true;
            previous = current;
            if (b != 0.0 && zorvGeOffsetArcCollapses(vi, vj, b, distance, direction)) {
                bulges[i] = 0.0;
                previous = ZorvGeOffsetCurve::line(vi.x, vi.y, vj.x, vj.y);
            }
            continue;
        }
        CZorvGePoint2d const& vp = vertices[i - 1];
        double const pb = bulges[i - 1];
        bool const prevArc = pb != 0.0;
        bool split = false;
        int count = 0;
        std::vector<CZorvGePoint2d> points;
        // The crossing's parameter on the previous segment, from the points the kernel found
        // that lie on the current segment within its own ends (see onCurrent).
        auto crossing = [&](CZorvGeEntity2d& prevGeo) {
            std::erase_if(points, [&](CZorvGePoint2d const& p) { return !onCurrent(current, p); });
            return points.empty() ? -1.0
                                  : crossingParam(prevGeo, static_cast<int>(points.size()), points[0],
                                                  points.size() > 1 ? points[1] : points[0]);
        };
        if (b == 0.0) {
            // A straight segment after a straight segment is not tested.
            if (prevArc) {
                CZorvGeCircArc2d prevGeo;
                zorvGeOffsetArcOfBulge(prevGeo, vp, vi, pb);
                CZorvGeLine2d const L(vi, vj);
                L.intersectWith(prevGeo, count, points, CZorvGeEntity2d::kOnBoth, FLT_EPSILON);
                double const t = crossing(prevGeo);
                if (strictlyInside(t)) {
                    splitArc(vertices, bulges, i, prevGeo, t);
                    split = true;
                }
            }
        } else if (prevArc) {
            if (zorvGeOffsetPlain() || arcMayCutBack(previous, current, vi)) {
                CZorvGeCircArc2d prevGeo, A;
                zorvGeOffsetArcOfBulge(prevGeo, vp, vi, pb);
                zorvGeOffsetArcOfBulge(A, vi, vj, b);
                CZorvGeEllipArc2d const E(prevGeo);
                A.intersectWith(E, count, points, CZorvGeEntity2d::kOnBoth, FLT_EPSILON);
                double const t = crossing(prevGeo);
                if (strictlyInside(t)) {
                    splitArc(vertices, bulges, i, prevGeo, t);
                    split = true;
                }
            }
        } else {
            CZorvGeLine2d prevGeo(vp, vi);
            CZorvGeCircArc2d A;
            zorvGeOffsetArcOfBulge(A, vi, vj, b);
            CZorvGePoint2d p1, p2;
            if (A.intersectWith(prevGeo, count, p1, p2, CZorvGeEntity2d::kOnBoth, FLT_EPSILON)) {
                points.push_back(p1);
                if (count > 1)
                    points.push_back(p2);
            }
            double const t = crossing(prevGeo);
            if (strictlyInside(t)) {
                splitLine(vertices, bulges, i, prevGeo, t);
                split = true;
            }
        }
        if (split) {
            ++n;
            ++i;
            hasPrevious = false;
            // The lists no longer stand as they did.
            if (curves) {
                curves->clear();
                curves = nullptr;
            }
        } else {
            previous = current;
        }
    }
}
