#pragma once
// Helpers of the polyline offset tests: owned results, shapes read from the shared data, and
// the checks of a result against its source (self-intersections, distance).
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
    CZorvGePolyline2d pl;
    pl.set(pts, bulges);
    if (closed) {
        CMemFile out;
        pl.save(&out);
        std::vector<BYTE> bytes = out.Data();
        bytes[4] = 1;
        CMemFile in(bytes);
        pl.read(&in);
    }
    return pl;
}

// A closed polyline from a file of "x,y,bulge" lines (comment and header lines skipped); false
// when the file cannot be read.
inline bool readShape(std::string const& path, CZorvGePolyline2d& out)
{
    std::ifstream in(path);
    if (!in)
        return false;
    std::vector<CZorvGePoint2d> pts;
    std::vector<double> bulges;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#' || line[0] == 'x')
            continue;
        std::replace(line.begin(), line.end(), ',', ' ');
        std::istringstream fields(line);
        double x, y, b;
        if (fields >> x >> y >> b) {
            pts.emplace_back(x, y);
            bulges.push_back(b);
        }
    }
    out = makePolyline(pts, bulges, true);
    return !pts.empty();
}

struct Segment {
    bool arc = false;
    CZorvGePoint2d a, b;
    double bulge = 0.0;
    CZorvGeLine2d line;
    CZorvGeCircArc2d circ;
    double minX = 0, minY = 0, maxX = 0, maxY = 0;
};

inline std::vector<Segment> segmentsOf(CZorvGePolyline2d const& pl)
{
    std::vector<Segment> out;
    unsigned int const n = pl.numVerts();
    unsigned int const count = pl.isClosed() ? n : (n > 0 ? n - 1 : 0);
    for (unsigned int i = 0; i < count; ++i) {
        Segment s;
        CZorvGePoint2d a, b;
        pl.getPointAt(i, a);
        pl.getPointAt((i + 1) % n, b);
        if (a.distanceTo(b) < 1e-12)
            continue;
        double const bulge = pl.getBulgeAt(i);
        s.a = a;
        s.b = b;
        s.bulge = bulge;
        s.arc = bulge != 0.0;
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
    if (bulge == 0.0 || !(chord > 0.0)) {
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
// (and the two ends of a polyline whose ends meet) join; false when there is none.
inline bool selfIntersection(CZorvGePolyline2d const& pl, CZorvGePoint2d& where, double tol = 1e-6)
{
    std::vector<Segment> const segs = segmentsOf(pl);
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

} // namespace zorvtest
