#pragma once
// Helpers of the polyline offset tests: owned results, shapes read from the shared data, and
// the checks of a result against its source (self-intersections, distance, joins).
#include "offsetcases.h"
#include "mfc/afxfile.h"
#include "zorvge/geentity2d/zorvgecircarc2d.h"
#include "zorvge/geentity2d/zorvgeline2d.h"
#include "zorvge/geentity2d/zorvgepolyline2d.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <limits>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace zorvtest {

// A bulge the polyline takes for a straight segment (its segType, and how it is drawn).
inline bool straightBulge(double bulge)
{
    return std::fabs(bulge) <= 0.001;
}

// Takes over the untyped result list of the offset.
inline std::vector<std::unique_ptr<CZorvGePolyline2d>> owned(std::vector<void*>& results)
{
    std::vector<std::unique_ptr<CZorvGePolyline2d>> out;
    for (void* p : results)
        out.emplace_back(static_cast<CZorvGePolyline2d*>(p));
    results.clear();
    return out;
}

// The polyline of the points and bulges; closed sets the flag alone (setClosed would reshape a
// closing arc), through the record.
inline CZorvGePolyline2d makePolyline(std::vector<CZorvGePoint2d> const& pts, std::vector<double> const& bulges,
                                      bool closed = false)
{
    return zorvBenchPolyline(pts, bulges, closed);
}

// The vertices of the polyline, in order.
inline std::vector<CZorvGePoint2d> verticesOf(CZorvGePolyline2d const& pl)
{
    std::vector<CZorvGePoint2d> out;
    for (unsigned int i = 0; i < pl.numVerts(); ++i) {
        CZorvGePoint2d p;
        pl.getPointAt(i, p);
        out.push_back(p);
    }
    return out;
}

// The points as "(x,y) (x,y) ...", for failure messages.
inline std::string describe(std::vector<CZorvGePoint2d> const& pts)
{
    std::string out;
    for (CZorvGePoint2d const& p : pts)
        out += "(" + std::to_string(p.x) + "," + std::to_string(p.y) + ") ";
    return out;
}

// How far the polyline's last vertex lies from its first (0 for a piece that closes on itself).
inline double endGap(CZorvGePolyline2d const& pl)
{
    CZorvGePoint2d first, last;
    pl.getPointAt(0, first);
    pl.getPointAt(pl.numVerts() - 1, last);
    return first.distanceTo(last);
}

// A closed polyline from a file of "x,y,bulge" lines (comment and header lines skipped); false
// when the file cannot be read.
inline bool readShape(std::string const& path, CZorvGePolyline2d& out)
{
    return zorvBenchReadShape(path, out);
}

struct Segment {
    bool arc = false;
    CZorvGePoint2d a, b;
    double bulge = 0.0;
    CZorvGeLine2d line;
    CZorvGeCircArc2d circ;
    double minX = 0, minY = 0, maxX = 0, maxY = 0;
};

// The segments of the polyline, those shorter than skipBelow left out (their neighbours then
// count as neighbours).
inline std::vector<Segment> segmentsOf(CZorvGePolyline2d const& pl, double skipBelow = 1e-12)
{
    std::vector<Segment> out;
    unsigned int const n = pl.numVerts();
    unsigned int const count = pl.isClosed() ? n : (n > 0 ? n - 1 : 0);
    for (unsigned int i = 0; i < count; ++i) {
        Segment s;
        CZorvGePoint2d a, b;
        pl.getPointAt(i, a);
        pl.getPointAt((i + 1) % n, b);
        double const bulge = pl.getBulgeAt(i);
        // A short chord with a bulge of more than a half turn is most of a circle.
        if (a.distanceTo(b) < skipBelow && std::fabs(bulge) <= 1.0)
            continue;
        s.a = a;
        s.b = b;
        s.bulge = bulge;
        s.arc = !straightBulge(bulge);
        if (s.arc) {
            s.circ = CZorvGeCircArc2d(a, b, bulge, true);
            double const r = s.circ.radius();
            s.minX = s.circ.center().x - r;
            s.maxX = s.circ.center().x + r;
            s.minY = s.circ.center().y - r;
            s.maxY = s.circ.center().y + r;
        } else {
            s.line = CZorvGeLine2d(a, b);
            s.minX = std::min(a.x, b.x);
            s.maxX = std::max(a.x, b.x);
            s.minY = std::min(a.y, b.y);
            s.maxY = std::max(a.y, b.y);
        }
        out.push_back(s);
    }
    return out;
}

// Distance from p to the segment, worked out from its ends and bulge in full precision.
inline double segmentDistance(CZorvGePoint2d const& a, CZorvGePoint2d const& b, double bulge, CZorvGePoint2d const& p)
{
    double const dx = b.x - a.x, dy = b.y - a.y;
    double const chord = std::hypot(dx, dy);
    if (straightBulge(bulge) || !(chord > 0.0)) {
        double const dd = dx * dx + dy * dy;
        double t = dd > 0.0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / dd : 0.0;
        t = std::clamp(t, 0.0, 1.0);
        return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
    }
    double const theta = 4.0 * std::atan(bulge);
    double const r = chord / (2.0 * std::fabs(std::sin(theta / 2.0)));
    double const off = (chord / 2.0) / std::tan(theta / 2.0);
    double const cx = (a.x + b.x) / 2.0 - dy / chord * off, cy = (a.y + b.y) / 2.0 + dx / chord * off;
    double const twoPi = 8.0 * std::atan(1.0);
    double const a0 = std::atan2(a.y - cy, a.x - cx), ap = std::atan2(p.y - cy, p.x - cx);
    double delta = std::fmod(theta > 0.0 ? ap - a0 : a0 - ap, twoPi);
    if (delta < 0.0)
        delta += twoPi;
    if (delta <= std::fabs(theta))
        return std::fabs(std::hypot(p.x - cx, p.y - cy) - r);
    return std::min(p.distanceTo(a), p.distanceTo(b));
}

// Distance from p to the polyline (its closing segment too when it is closed).
inline double distanceToPolyline(CZorvGePolyline2d const& pl, CZorvGePoint2d const& p)
{
    unsigned int const n = pl.numVerts();
    double best = std::numeric_limits<double>::infinity();
    unsigned int const count = pl.isClosed() ? n : (n > 0 ? n - 1 : 0);
    for (unsigned int i = 0; i < count; ++i) {
        CZorvGePoint2d a, b;
        pl.getPointAt(i, a);
        pl.getPointAt((i + 1) % n, b);
        best = std::min(best, segmentDistance(a, b, pl.getBulgeAt(i), p));
    }
    if (n == 1) {
        CZorvGePoint2d a;
        pl.getPointAt(0, a);
        best = p.distanceTo(a);
    }
    return best;
}

// True when p lies on the segment within tol (a length).
inline bool onSegment(Segment const& s, CZorvGePoint2d const& p, double tol)
{
    return segmentDistance(s.a, s.b, s.bulge, p) <= tol;
}

inline std::vector<CZorvGePoint2d> meet(Segment const& a, Segment const& b)
{
    std::vector<CZorvGePoint2d> pts;
    int count = 0;
    CZorvGePoint2d p1, p2;
    if (!a.arc && !b.arc) {
        if (a.line.intersectWith(b.line, p1, CZorvGeEntity2d::kOnBoth, 1e-9))
            pts.push_back(p1);
    } else if (a.arc && b.arc) {
        if (a.circ.intersectWith(b.circ, count, p1, p2, CZorvGeEntity2d::kOnBoth, 1e-9)) {
            pts.push_back(p1);
            if (count == 2)
                pts.push_back(p2);
        }
    } else {
        CZorvGeCircArc2d const& c = a.arc ? a.circ : b.circ;
        CZorvGeLine2d const& l = a.arc ? b.line : a.line;
        if (c.intersectWith(l, count, p1, p2, CZorvGeEntity2d::kOnBoth, 1e-9)) {
            pts.push_back(p1);
            if (count == 2)
                pts.push_back(p2);
        }
    }
    return pts;
}

// A point where the polyline crosses or touches itself, other than where neighbouring segments
// (and the two ends of a polyline whose ends meet) join; false when there is none. Segments
// shorter than tol count as points where their neighbours join.
inline bool selfIntersection(CZorvGePolyline2d const& pl, CZorvGePoint2d& where, double tol = 1e-6)
{
    std::vector<Segment> const segs = segmentsOf(pl, tol);
    std::size_t const n = segs.size();
    CZorvGePoint2d first, last;
    pl.getPointAt(0, first);
    pl.getPointAt(pl.numVerts() - 1, last);
    bool const loop = pl.isClosed() || first.distanceTo(last) <= tol;
    auto endOf = [&](Segment const& s, bool start) {
        if (!s.arc)
            return start ? s.line.startPoint() : s.line.endPoint();
        return start ? s.circ.startPoint() : s.circ.endPoint();
    };
    for (std::size_t i = 0; i < n; ++i) {
        for (std::size_t j = i + 1; j < n; ++j) {
            Segment const& a = segs[i];
            Segment const& b = segs[j];
            if (a.maxX < b.minX - tol || b.maxX < a.minX - tol || a.maxY < b.minY - tol || b.maxY < a.minY - tol)
                continue;
            bool const neighbours = j == i + 1 || (loop && i == 0 && j == n - 1);
            for (CZorvGePoint2d const& p : meet(a, b)) {
                // The kernel's intersections accept points near the ends of nearly touching
                // arcs; only a point on both counts.
                if (!onSegment(a, p, tol) || !onSegment(b, p, tol))
                    continue;
                if (neighbours) {
                    // Where they join is allowed; so is a point within tol of a common end.
                    bool shared = false;
                    for (bool sa : {true, false})
                        for (bool sb : {true, false})
                            if (endOf(a, sa).distanceTo(endOf(b, sb)) <= tol && p.distanceTo(endOf(a, sa)) <= tol)
                                shared = true;
                    if (shared)
                        continue;
                }
                where = p;
                return true;
            }
        }
    }
    return false;
}

// The centre and radius of the arc from a to b with this bulge, in full precision.
inline void arcCircle(CZorvGePoint2d const& a, CZorvGePoint2d const& b, double bulge, double& cx, double& cy, double& r)
{
    double const dx = b.x - a.x, dy = b.y - a.y;
    double const chord = std::hypot(dx, dy);
    r = chord * (1.0 + bulge * bulge) / (4.0 * std::fabs(bulge));
    double const off = (1.0 - bulge) * (1.0 + bulge) / (4.0 * bulge);
    cx = (a.x + b.x) / 2.0 - dy * off;
    cy = (a.y + b.y) / 2.0 + dx * off;
}

// The point halfway along the segment from a to b with this bulge.
inline CZorvGePoint2d middleOf(CZorvGePoint2d const& a, CZorvGePoint2d const& b, double bulge)
{
    CZorvGePoint2d mid((a.x + b.x) / 2.0, (a.y + b.y) / 2.0);
    double const len = a.distanceTo(b);
    if (straightBulge(bulge) || !(len > 0.0))
        return mid;
    // The arc's middle lies the sagitta to the right of the chord for a positive bulge.
    double const s = bulge * len / 2.0;
    return CZorvGePoint2d(mid.x + (b.y - a.y) / len * s, mid.y - (b.x - a.x) / len * s);
}

// The source's segments with their circles worked out once, for the checks below.
struct SourceCircles {
    std::vector<Segment> segs;
    std::vector<double> cx, cy, r;

    explicit SourceCircles(CZorvGePolyline2d const& src) : segs(segmentsOf(src))
    {
        for (Segment const& s : segs) {
            double x = 0.0, y = 0.0, radius = 0.0;
            if (s.arc)
                arcCircle(s.a, s.b, s.bulge, x, y, radius);
            cx.push_back(x);
            cy.push_back(y);
            r.push_back(radius);
        }
    }
};

// True when the segment from a to b lies on the offset of a source segment by d, within the
// tolerance by which offset pieces are joined (0.001): its ends and middle lie at the distance d
// from the source segment's line, or from its circle. A chord stands for an arc too small to
// offset towards its centre (the offset makes such an arc straight where it starts its walk).
inline bool onOffsetOf(SourceCircles const& src, CZorvGePoint2d const& a, CZorvGePoint2d const& b, double bulge,
                       double d, double tol = 1e-3)
{
    CZorvGePoint2d const pts[3] = {a, middleOf(a, b, bulge), b};
    for (std::size_t k = 0; k < src.segs.size(); ++k) {
        Segment const& s = src.segs[k];
        bool const chordOnly = s.arc && src.r[k] <= d;
        auto fromLine = [&](CZorvGePoint2d const& p) {
            CZorvGeVector2d const w = s.b - s.a;
            double const off = std::fabs(w.x * (p.y - s.a.y) - w.y * (p.x - s.a.x)) / w.length();
            return std::fabs(off - d) <= tol;
        };
        auto fromCircle = [&](CZorvGePoint2d const& p) {
            return std::fabs(std::fabs(std::hypot(p.x - src.cx[k], p.y - src.cy[k]) - src.r[k]) - d) <= tol;
        };
        if ((!s.arc || chordOnly) && fromLine(pts[0]) && fromLine(pts[1]) && fromLine(pts[2]))
            return true;
        if (s.arc && fromCircle(pts[0]) && fromCircle(pts[1]) && fromCircle(pts[2]))
            return true;
    }
    return false;
}

// The margin by which the clipping lets a piece come nearer to the source than the distance: 0.002
// at the scale the offset works at, where the distance lies between 2 and 4 (a power of two brings
// it there), so at most a thousandth of the distance.
inline double offsetMargin(double d)
{
    int exponent = 0;
    std::frexp(d, &exponent);
    return std::ldexp(0.002, exponent - 2);
}

// The tolerances of the result checks: points within join are one point; no point comes nearer
// to the source than the distance less margin; a vertex is at the distance within far, or else a
// join of two segments each within onOffset of the offset of a source segment.
struct OffsetTolerances {
    double join = 1e-3;
    double margin = -1.0; // below 0: offsetMargin(d)
    double far = 1e-6;
    double onOffset = 1e-3;
};

// Checks one offset result against its source; returns a description of the first fault, or "".
// No result crosses itself; no vertex and no segment's middle comes nearer than the distance less
// the clipping's margin; a vertex farther than the distance (other than a piece's end) is a join,
// where two segments each lying on the offset of a source segment meet (the point of an extended
// corner).
inline std::string checkOffsetResult(CZorvGePolyline2d const& src, SourceCircles const& circles,
                                     CZorvGePolyline2d const& res, double d, OffsetTolerances const& t = {})
{
    // Points within the offset's joining tolerance (0.001) are one point.
    double const margin = t.margin < 0.0 ? offsetMargin(d) : t.margin;
    CZorvGePoint2d where;
    if (selfIntersection(res, where, t.join))
        return "self-intersection at " + std::to_string(where.x) + "," + std::to_string(where.y);
    unsigned int const n = res.numVerts();
    for (unsigned int i = 0; i < n; ++i) {
        CZorvGePoint2d p;
        res.getPointAt(i, p);
        double const dist = distanceToPolyline(src, p);
        if (dist < d - margin)
            return "vertex " + std::to_string(i) + " nearer than the distance: " + std::to_string(dist);
        if (dist > d + t.far && i > 0 && i + 1 < n) {
            CZorvGePoint2d prev, next;
            res.getPointAt(i - 1, prev);
            res.getPointAt(i + 1, next);
            if (!onOffsetOf(circles, prev, p, res.getBulgeAt(i - 1), d, t.onOffset) ||
                !onOffsetOf(circles, p, next, res.getBulgeAt(i), d, t.onOffset))
                return "vertex " + std::to_string(i) + " off the distance and not where two offsets meet: " +
                       std::to_string(dist);
        }
        if (i + 1 < n) {
            CZorvGePoint2d q;
            res.getPointAt(i + 1, q);
            double const md = distanceToPolyline(src, middleOf(p, q, res.getBulgeAt(i)));
            if (md < d - margin)
                return "segment " + std::to_string(i) + " nearer than the distance: " + std::to_string(md);
        }
    }
    return "";
}

// The directions in which the polyline leaves the point p at its vertex i (towards the vertices
// before and after it), as angles; false when i is an end of an open polyline.
inline bool passageAt(CZorvGePolyline2d const& pl, unsigned int i, double& in, double& out)
{
    unsigned int const n = pl.numVerts();
    if (i == 0 || i + 1 >= n)
        return false;
    CZorvGePoint2d p, a, b;
    pl.getPointAt(i, p);
    pl.getPointAt(i - 1, a);
    pl.getPointAt(i + 1, b);
    // Along the chords' directions, turned by half the arcs' sweeps towards the arcs' tangents
    // (a counter-clockwise arc runs to the right of its chord).
    double const ba = 2.0 * std::atan(pl.getBulgeAt(i - 1)), bb = 2.0 * std::atan(pl.getBulgeAt(i));
    in = std::atan2(a.y - p.y, a.x - p.x) + ba;
    out = std::atan2(b.y - p.y, b.x - p.x) - bb;
    return true;
}

// True when the two passages through one point cross: the directions of one lie on both sides of
// the other's.
inline bool passagesCross(double in1, double out1, double in2, double out2)
{
    double const twoPi = 8.0 * std::atan(1.0);
    auto norm = [&](double a) {
        a = std::fmod(a - in1, twoPi);
        return a < 0.0 ? a + twoPi : a;
    };
    double const o1 = norm(out1), i2 = norm(in2), o2 = norm(out2);
    // Directions along one another (the polylines run together there) only touch.
    constexpr double kAlong = 1e-6;
    for (double a : {i2, o2})
        if (a < kAlong || twoPi - a < kAlong || std::fabs(a - o1) < kAlong)
            return false;
    bool const inSide = i2 < o1, outSide = o2 < o1;
    return inSide != outSide;
}

// The index of the polyline's vertex within tol of p, or -1.
inline int vertexNear(CZorvGePolyline2d const& pl, CZorvGePoint2d const& p, double tol)
{
    for (unsigned int i = 0; i < pl.numVerts(); ++i) {
        CZorvGePoint2d q;
        pl.getPointAt(i, q);
        if (q.distanceTo(p) <= tol)
            return static_cast<int>(i);
    }
    return -1;
}

// A point where the two polylines cross each other: where their segments meet away from their
// vertices, or where both pass through one point and go on to opposite sides of each other.
// Polylines that touch (an end of one lying on the other, or both turning away from a point
// they share) do not cross. Points within tol are one point.
inline bool crossEachOther(CZorvGePolyline2d const& a, CZorvGePolyline2d const& b, CZorvGePoint2d& where,
                           double tol = 1e-3)
{
    std::vector<Segment> const sa = segmentsOf(a, tol), sb = segmentsOf(b, tol);
    auto atAnEnd = [&](CZorvGePolyline2d const& pl, CZorvGePoint2d const& p) {
        CZorvGePoint2d first, last;
        pl.getPointAt(0, first);
        pl.getPointAt(pl.numVerts() - 1, last);
        return p.distanceTo(first) <= tol || p.distanceTo(last) <= tol;
    };
    for (Segment const& x : sa)
        for (Segment const& y : sb) {
            if (x.maxX < y.minX - tol || y.maxX < x.minX - tol || x.maxY < y.minY - tol || y.maxY < x.minY - tol)
                continue;
            for (CZorvGePoint2d const& p : meet(x, y)) {
                if (!onSegment(x, p, tol) || !onSegment(y, p, tol))
                    continue;
                // A closed polyline's first vertex is a vertex it passes through.
                bool const loopA = endGap(a) <= tol, loopB = endGap(b) <= tol;
                if ((atAnEnd(a, p) && !loopA) || (atAnEnd(b, p) && !loopB))
                    continue;
                int const va = vertexNear(a, p, tol), vb = vertexNear(b, p, tol);
                if (va >= 0 || vb >= 0) {
                    double ia = 0, oa = 0, ib = 0, ob = 0;
                    auto passage = [&](CZorvGePolyline2d const& pl, int v, Segment const& s, bool loop, double& in,
                                       double& out) {
                        if (v < 0) {
                            // Through the segment's inside: along it both ways.
                            double const d = std::atan2(s.b.y - s.a.y, s.b.x - s.a.x);
                            in = d + 4.0 * std::atan(1.0);
                            out = d;
                            return true;
                        }
                        unsigned int const n = pl.numVerts();
                        if (loop && (v == 0 || static_cast<unsigned int>(v) + 1 == n)) {
                            CZorvGePoint2d p0, p1, pm;
                            pl.getPointAt(0, p0);
                            pl.getPointAt(1, p1);
                            pl.getPointAt(n - 2, pm);
                            in = std::atan2(pm.y - p0.y, pm.x - p0.x) + 2.0 * std::atan(pl.getBulgeAt(n - 2));
                            out = std::atan2(p1.y - p0.y, p1.x - p0.x) - 2.0 * std::atan(pl.getBulgeAt(0));
                            return true;
                        }
                        return passageAt(pl, static_cast<unsigned int>(v), in, out);
                    };
                    if (!passage(a, va, x, loopA, ia, oa) || !passage(b, vb, y, loopB, ib, ob) ||
                        !passagesCross(ia, oa, ib, ob))
                        continue;
                }
                where = p;
                return true;
            }
        }
    return false;
}

// The first two results that cross each other, described; "" when none do.
inline std::string checkResultsApart(std::vector<std::unique_ptr<CZorvGePolyline2d>> const& res, double tol = 1e-3)
{
    for (std::size_t i = 0; i < res.size(); ++i)
        for (std::size_t j = i + 1; j < res.size(); ++j) {
            CZorvGePoint2d where;
            if (crossEachOther(*res[i], *res[j], where, tol))
                return "results " + std::to_string(i) + " and " + std::to_string(j) + " cross at " +
                       std::to_string(where.x) + "," + std::to_string(where.y);
        }
    return "";
}

// checkOffsetResult over every result, with the index of the first faulty one, then
// checkResultsApart.
inline std::string checkOffsetResults(CZorvGePolyline2d const& src,
                                      std::vector<std::unique_ptr<CZorvGePolyline2d>> const& res, double d,
                                      OffsetTolerances const& t = {})
{
    SourceCircles const circles(src);
    for (std::size_t k = 0; k < res.size(); ++k) {
        std::string const fault = checkOffsetResult(src, circles, *res[k], d, t);
        if (!fault.empty())
            return "result " + std::to_string(k) + ": " + fault;
    }
    return checkResultsApart(res, t.join);
}

// The first vertex or segment middle of the results nearer to the source than the distance less
// the clipping's margin, described; "" when there is none.
inline std::string checkOffsetMargin(CZorvGePolyline2d const& src,
                                     std::vector<std::unique_ptr<CZorvGePolyline2d>> const& res, double d)
{
    double const margin = offsetMargin(d);
    for (std::size_t k = 0; k < res.size(); ++k) {
        CZorvGePolyline2d const& r = *res[k];
        for (unsigned int i = 0; i < r.numVerts(); ++i) {
            CZorvGePoint2d p;
            r.getPointAt(i, p);
            double const dist = distanceToPolyline(src, p);
            if (dist < d - margin)
                return "result " + std::to_string(k) + ": vertex " + std::to_string(i) + " at " + std::to_string(dist);
            if (i + 1 < r.numVerts()) {
                CZorvGePoint2d q;
                r.getPointAt(i + 1, q);
                double const md = distanceToPolyline(src, middleOf(p, q, r.getBulgeAt(i)));
                if (md < d - margin)
                    return "result " + std::to_string(k) + ": segment " + std::to_string(i) + " at " + std::to_string(md);
            }
        }
    }
    return "";
}

} // namespace zorvtest
