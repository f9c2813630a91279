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
