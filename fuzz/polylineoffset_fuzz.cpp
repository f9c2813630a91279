// The polyline offset on any polyline record and distance, and on the generated inputs of the
// offset tests drawn from the bytes (tests/support/offsetgenerator.h): it must end and never
// crash, every result must be a polyline with at least two finite vertices, and the shortcuts must
// give the plain path's results (zorvgeoffsetplain.h) to the last bit.
#include "mfc/afxfile.h"
#include "support/offsetgenerator.h"
#include "zorvge/geentity2d/zorvgepolyline2d.h"
#include "zorvge/geoffset/zorvgeoffsetplain.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Every polyline of the list as exact numbers (the list emptied); aborts on a result of fewer
// than two vertices or with a vertex that is not a number.
std::string offsetFuzzText(std::vector<void*>& list)
{
    std::string out;
    char number[40];
    for (void* p : list) {
        auto* r = static_cast<CZorvGePolyline2d*>(p);
        if (r->numVerts() < 2)
            std::abort();
        out += r->isClosed() ? "closed" : "open";
        for (unsigned int i = 0; i < r->numVerts(); ++i) {
            CZorvGePoint2d q;
            r->getPointAt(i, q);
            if (!std::isfinite(q.x) || !std::isfinite(q.y))
                std::abort();
            std::snprintf(number, sizeof number, " %a,%a,%a", q.x, q.y, r->getBulgeAt(i));
            out += number;
        }
        out += '\n';
        delete r;
    }
    list.clear();
    return out;
}

// The pieces, the merged polylines and the in-place offset, as text.
std::string offsetFuzzResults(CZorvGePolyline2d const& pl, CZorvGePoint2d side, double dist, bool both)
{
    std::vector<void*> list;
    pl.getOffset(side, dist, list, both);
    std::string text = "pieces\n" + offsetFuzzText(list);
    pl.offset(side, dist, list, both);
    text += "merged\n" + offsetFuzzText(list);
    CZorvGePolyline2d inPlace = pl;
    if (inPlace.offset(side, dist))
        list.push_back(new CZorvGePolyline2d(inPlace));
    return text + "in place\n" + offsetFuzzText(list);
}

void offsetFuzzCompare(CZorvGePolyline2d const& pl, CZorvGePoint2d side, double dist, bool both)
{
    std::string const quick = offsetFuzzResults(pl, side, dist, both);
    std::string plain;
    {
        ZorvGeOffsetPlainPath const path;
        plain = offsetFuzzResults(pl, side, dist, both);
    }
    if (quick != plain) {
        std::fprintf(stderr, "the shortcuts and the plain path differ:\n%s\nplain:\n%s\n", quick.c_str(), plain.c_str());
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // A first byte 'G': a generated input drawn from the bytes after it.
    if (size >= 1 && data[0] == 'G') {
        ZorvOffsetDraw draw(data + 1, size - 1);
        ZorvOffsetInput const in = zorvOffsetDrawInput(draw);
        if (in.pts.size() > 120)
            return 0; // the plain path's cost grows with the square of the count
        offsetFuzzCompare(in.polyline(), in.side, in.dist, in.both);
        return 0;
    }
    // Else the first 24 bytes: distance and side point; the rest: the polyline's record.
    if (size < 24)
        return 0;
    double dist, sx, sy;
    std::memcpy(&dist, data, 8);
    std::memcpy(&sx, data + 8, 8);
    std::memcpy(&sy, data + 16, 8);
    CMemFile in(std::vector<BYTE>(data + 24, data + size));
    CZorvGePolyline2d pl;
    pl.read(&in);
    if (pl.numVerts() > 120)
        return 0; // keeps each run short; the cost grows with the count, not the kind of input
    offsetFuzzCompare(pl, CZorvGePoint2d(sx, sy), dist, (size & 1) != 0);
    return 0;
}
