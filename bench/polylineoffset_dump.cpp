// Polyline offset results to the last bit: offsets the cases of offsetcases.h (the shared offset
// shapes both ways, the cases of the offset fixtures and a few thousand generated polylines) and
// writes every result polyline's vertices and bulges as hex floats. Two builds that give the
// same output give the same offsets; run by bench/run_offset_dump.sh, which compares the output
// with a reference one.
// Usage: bench_polylineoffset_dump [generated cases, default 4000] > out.txt
#include "offsetcases.h"

#include <cstdio>
#include <cstdlib>

namespace {

// Offsets the polyline and writes the case's name, the count and every result.
void dump(ZorvBenchOffsetCase const& c)
{
    std::vector<void*> results;
    CZorvGePoint2d side = c.side;
    int const count = c.src.offset(side, c.dist, results, c.both);
    std::printf("case %s dist %a side %a %a both %d -> %d\n", c.name.c_str(), c.dist, c.side.x, c.side.y,
                c.both ? 1 : 0, count);
    for (void* p : results) {
        auto* pl = static_cast<CZorvGePolyline2d*>(p);
        std::printf(" polyline %u closed %d\n", pl->numVerts(), pl->isClosed() ? 1 : 0);
        for (unsigned int i = 0; i < pl->numVerts(); ++i) {
            CZorvGePoint2d q;
            pl->getPointAt(i, q);
            std::printf("  %a %a %a\n", q.x, q.y, pl->getBulgeAt(i));
        }
        delete pl;
    }
}

} // namespace

int main(int argc, char** argv)
{
    int const generated = argc > 1 ? std::max(0, std::atoi(argv[1])) : 4000;
    zorvBenchOffsetCases(ZORV_SHARED_DATA, std::string(ZORV_SOURCE_DIR) + "/tests/fixtures/offset", generated, dump,
                         [](std::string const& name) { std::printf("missing %s\n", name.c_str()); });
    return 0;
}
