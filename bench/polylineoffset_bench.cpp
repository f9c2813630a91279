// Polyline offset: the closed bulge polylines of the shared offset shapes, offset inward and
// outward by the distance each is made for, at 1,000 and 10,000 vertices. One line per case:
// median and minimum time, the number of result polylines and their vertices; then the growth
// from 1,000 to 10,000 vertices beside that of n log n (13.3) and n^2 (100).
#include "offsetshapefile.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    int const runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    // Optionally one shape only, one size only and one side only (for profiling a case).
    std::string const onlyShape = argc > 2 ? argv[2] : "";
    int const onlySize = argc > 3 ? std::atoi(argv[3]) : 0;
    std::string const onlySide = argc > 4 ? argv[4] : "";
    std::printf("%-15s %6s %-8s %10s %10s %9s %9s\n", "shape", "n", "side", "median ms", "min ms", "polylines",
                "vertices");
    for (ZorvBenchOffsetShape const& s : zorvBenchOffsetShapes()) {
        if (!onlyShape.empty() && onlyShape != s.name)
            continue;
        double medians[2][2] = {};
        for (int size = 0; size < 2; ++size) {
            int const n = size == 0 ? 1000 : 10000;
            if (onlySize != 0 && onlySize != n)
                continue;
            std::string const path = std::string(ZORV_SHARED_DATA) + "/offset/" + s.name + "-" + std::to_string(n) + ".csv";
            CZorvGePolyline2d src;
            if (!zorvBenchReadShape(path, src)) {
                std::printf("%-15s %6d missing %s\n", s.name, n, path.c_str());
                continue;
            }
            for (int side = 0; side < 2; ++side) {
                if (!onlySide.empty() && onlySide != (side == 0 ? "inward" : "outward"))
                    continue;
                CZorvGePoint2d pick = side == 0 ? s.inside : s.outside;
                std::vector<double> ms;
                std::size_t polylines = 0, vertices = 0;
                // One offset first, not timed: the first in the process also starts the offset's
                // second thread and fills its working storage.
                for (int r = -1; r < runs; ++r) {
                    std::vector<void*> results;
                    auto const t0 = std::chrono::steady_clock::now();
                    src.offset(pick, s.dist, results, false);
                    auto const t1 = std::chrono::steady_clock::now();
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
                medians[size][side] = ms[ms.size() / 2];
                std::printf("%-15s %6d %-8s %10.2f %10.2f %9zu %9zu\n", s.name, n, side == 0 ? "inward" : "outward",
                            ms[ms.size() / 2], ms.front(), polylines, vertices);
            }
        }
        for (int side = 0; side < 2; ++side)
            if (medians[0][side] > 0.0 && medians[1][side] > 0.0)
                std::printf("%-15s growth 1,000 -> 10,000 %-8s x%.1f (n log n x13.3, n^2 x100)\n", s.name,
                            side == 0 ? "inward" : "outward", medians[1][side] / medians[0][side]);
    }
    return 0;
}
