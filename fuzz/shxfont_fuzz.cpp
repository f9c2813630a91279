// The SHX stroke-font reader and the text explosion on any font bytes: it must end and never
// crash, whatever the counts, offsets, subshapes and arcs of the file say; every stroke it
// gives must have finite vertices and bulges, and one text's vertices stay within its bound.
//
// Input: byte 0 chooses how the font is taken (bit 0: normal font, bit 1: big font, bit 2:
// vertical, bit 3: arcs kept as bulges, bits 4-7: the base mode); byte 1 is the length n of the
// text (at most 40) that follows; the rest is the font file.
#include "zorvdb/dbobject/dbentity/zorvexplodtext.h"
#include "zorvdb/dbobject/dbentity/zorvshxfont.h"
#include "zorvdb/zorvdbhost.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {
void Quiet(const wchar_t*) {}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool quiet = (ZorvDbHost::SetMessageSink(&Quiet), true);
    (void)quiet;
    if (size < 2) return 0;
    const unsigned mode = data[0];
    const std::size_t n = std::min<std::size_t>(data[1] % 41, size - 2);
    const std::string text(reinterpret_cast<const char*>(data + 2), n);
    const std::vector<unsigned char> bytes(data + 2 + n, data + size);

    CZorvShxFont normal, big;
    if (mode & 1) normal.LoadBytes(bytes, false);
    if (mode & 2) big.LoadBytes(bytes, true);
    // Every code the text can name, looked up directly.
    CZorvShxFont::Shape shape;
    for (unsigned char c : text) {
        normal.Find(c, shape);
        big.Find(c * 256u + c, shape);
    }

    CZorvExplodText x((mode & 8) ? 0 : 1);
    x.SetVertical((mode & 4) ? 1 : 0);
    x.SetBase(1.0, 2.0, static_cast<int>((mode >> 4) % 9), mode & 1, mode & 2);
    const double wf = (mode & 8) ? 1.0 : 0.75;
    const std::vector<CZorvPolyData>* out = x.ExplodeBytes(text, &normal, &big, 2.5, wf, 0.3, 0.2);
    std::size_t vertices = 0;
    for (const CZorvPolyData& stroke : *out) {
        if (stroke.m_points.size() != stroke.m_bulges.size()) std::abort();
        vertices += stroke.m_points.size();
        for (const CZorvGePoint2d& p : stroke.m_points)
            if (!std::isfinite(p.x) || !std::isfinite(p.y)) std::abort();
        for (double b : stroke.m_bulges)
            if (!std::isfinite(b)) std::abort();
    }
    // One text's strokes are bounded: the text's vertex budget, the boxes of characters that
    // ran over it (and the vertex that closes a stroke they cut), and the last closing vertex.
    if (vertices > CZorvExplodText::kMaxTextVertices + 6 * text.size() + 2) std::abort();
    return 0;
}
