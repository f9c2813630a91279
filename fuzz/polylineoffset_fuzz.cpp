// The polyline offset on any polyline record and distance: it must end and never crash, and
// every result must be a polyline with at least two finite vertices.
#include "mfc/afxfile.h"
#include "zorvge/geentity2d/zorvgepolyline2d.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The first 24 bytes: distance and side point; the rest: the polyline's record.
    if (size < 24)
        return 0;
    double dist, sx, sy;
    std::memcpy(&dist, data, 8);
    std::memcpy(&sx, data + 8, 8);
    std::memcpy(&sy, data + 16, 8);
    CMemFile in(std::vector<BYTE>(data + 24, data + size));
    CZorvGePolyline2d pl;
    pl.read(&in);
    if (pl.numVerts() > 400)
        return 0; // keeps each run short; the cost grows with the count, not the kind of input
    CZorvGePoint2d side(sx, sy);
    std::vector<void*> results;
    pl.offset(side, dist, results, (size & 1) != 0);
    for (void* p : results) {
        auto* r = static_cast<CZorvGePolyline2d*>(p);
        if (r->numVerts() < 2)
            std::abort();
        for (unsigned int i = 0; i < r->numVerts(); ++i) {
            CZorvGePoint2d q;
            r->getPointAt(i, q);
            if (!std::isfinite(q.x) || !std::isfinite(q.y))
                std::abort();
        }
        delete r;
    }
    CZorvGePolyline2d inPlace = pl;
    inPlace.offset(side, dist);
    return 0;
}
