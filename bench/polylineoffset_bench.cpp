// Polyline offset: the closed bulge polylines of the shared offset shapes, offset inward and
// outward by the distance each is made for, at 1,000 and 10,000 vertices, and closed regular 8-
// and 64-gons of radius 10 offset inward by 0.5. One line per case: median and minimum time, the
// number of result polylines and their vertices; then the growth from 1,000 to 10,000 vertices
// beside that of n log n (13.3) and n^2 (100).
//
// Run under callgrind (run_offset_bench.sh does, one case at a time), only the timed offsets are
// counted: the instructions of one offset are the total over the number of runs.
#include "offsetcases.h"

#include <valgrind/callgrind.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <numbers>
#include <string>
#include <vector>

namespace {

struct Case {
    std::string shape;
    int n;
    bool inward;
    CZorvGePolyline2d src;
    CZorvGePoint2d side;
    double dist;
};

// A closed regular polygon of n vertices about the origin.
CZorvGePolyline2d regularPolygon(int n, double radius)
{
    std::vector<CZorvGePoint2d> pts;
    for (int k = 0; k < n; ++k) {
        double const a = 2.0 * std::numbers::pi * k / n;
        pts.emplace_back(radius * std::cos(a), radius * std::sin(a));
    }
    return zorvBenchPolyline(pts, std::vector<double>(pts.size(), 0.0), true);
}

// Times the case's offset, runs times after one untimed offset; prints its line and gives the
// median.
double timeCase(Case& c, int runs)
{
    std::vector<double> ms;
    std::size_t polylines = 0, vertices = 0;
    for (int r = -1; r < runs; ++r) {
        std::vector<void*> results;
        if (r == 0)
            CALLGRIND_TOGGLE_COLLECT;
        auto const t0 = std::chrono::steady_clock::now();
        c.src.offset(c.side, c.dist, results, false);
        auto const t1 = std::chrono::steady_clock::now();
        if (r == runs - 1)
            CALLGRIND_TOGGLE_COLLECT;
        if (r >= 0)
            ms.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
        polylines = results.size();
        vertices = 0;
        for (void* p : results) {
            vertices += static_cast<CZorvGePolyline2d*>(p)->numVerts();
            delete static_cast<CZorvGePolyline2d*>(p);
        }
    }
    std::sort(ms.begin(), ms.end());
    std::printf("%-15s %6d %-8s %10.3f %10.3f %9zu %9zu\n", c.shape.c_str(), c.n, c.inward ? "inward" : "outward",
                ms[ms.size() / 2], ms.front(), polylines, vertices);
    return ms[ms.size() / 2];
}

} // namespace

// Usage: bench_polylineoffset [runs per case, default 5] [shape] [vertices] [inward|outward]
// (shapes: flower, flower-gentle, beads at 1,000 and 10,000 vertices; polygon at 8 and 64)
int main(int argc, char** argv)
{
    int const runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    // Optionally one shape only, one size only and one side only (for profiling a case).
    std::string const onlyShape = argc > 2 ? argv[2] : "";
    int const onlySize = argc > 3 ? std::atoi(argv[3]) : 0;
    std::string const onlySide = argc > 4 ? argv[4] : "";
    auto wanted = [&](std::string const& shape, int n, bool inward) {
        return (onlyShape.empty() || onlyShape == shape) && (onlySize == 0 || onlySize == n) &&
               (onlySide.empty() || onlySide == (inward ? "inward" : "outward"));
    };
    std::printf("%-15s %6s %-8s %10s %10s %9s %9s\n", "shape", "n", "side", "median ms", "min ms", "polylines",
                "vertices");
    for (ZorvBenchOffsetShape const& s : zorvBenchOffsetShapes()) {
        double medians[2][2] = {};
        for (int size = 0; size < 2; ++size) {
            int const n = size == 0 ? 1000 : 10000;
            if (!wanted(s.name, n, true) && !wanted(s.name, n, false))
                continue;
            std::string const path = std::string(ZORV_SHARED_DATA) + "/offset/" + s.name + "-" + std::to_string(n) + ".csv";
            CZorvGePolyline2d src;
            if (!zorvBenchReadShape(path, src)) {
                std::printf("%-15s %6d missing %s\n", s.name, n, path.c_str());
                continue;
            }
            for (int side = 0; side < 2; ++side) {
                if (!wanted(s.name, n, side == 0))
                    continue;
                Case c{s.name, n, side == 0, src, side == 0 ? s.inside : s.outside, s.dist};
                medians[size][side] = timeCase(c, runs);
            }
        }
        for (int side = 0; side < 2; ++side)
            if (medians[0][side] > 0.0 && medians[1][side] > 0.0)
                std::printf("%-15s growth 1,000 -> 10,000 %-8s x%.1f (n log n x13.3, n^2 x100)\n", s.name,
                            side == 0 ? "inward" : "outward", medians[1][side] / medians[0][side]);
    }
    for (int n : {8, 64}) {
        if (!wanted("polygon", n, true))
            continue;
        Case c{"polygon", n, true, regularPolygon(n, 10.0), CZorvGePoint2d(0, 0), 0.5};
        timeCase(c, runs);
    }
    return 0;
}
