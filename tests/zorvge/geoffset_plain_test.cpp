// The polyline offset's shortcuts against its plain path (zorvgeoffsetplain.h): every generated
// input (tests/support/offsetgenerator.h, weighted to the tolerances and to the edges of each
// shortcut) offset with the shortcuts and on the plain path gives the same polylines to the last
// bit. The plain path asks every segment of every polyline, so the inputs of more than 64
// vertices are left to the fuzz target (fuzz/run_offset_fuzz.sh), but for the side's search on
// long polylines, the one shortcut that only they take. A seed that once gave two answers is kept
// as a row.
#include "geoffset_helpers.h"
#include "mfc/afxfile.h"
#include "support/offsetgenerator.h"
#include "zorvge/geoffset/zorvgeoffsetplain.h"

#include <gtest/gtest.h>

#include <cstring>
#include <sstream>
#include <string>

namespace {

// The offset's polylines (the list form, or the pieces, both sides where asked), their closed flags, vertices
// and bulges as exact numbers.
std::string plainTestResults(ZorvOffsetInput const& in, bool pieces)
{
    CZorvGePolyline2d const pl = in.polyline();
    std::vector<void*> list;
    CZorvGePoint2d side = in.side;
    if (pieces)
        pl.getOffset(side, in.dist, list, in.both);
    else
        pl.offset(side, in.dist, list, in.both);
    std::ostringstream out;
    out << std::hexfloat;
    for (auto const& r : zorvtest::owned(list)) {
        out << (r->isClosed() ? "closed" : "open") << ' ' << r->numVerts() << ':';
        for (unsigned int i = 0; i < r->numVerts(); ++i) {
            CZorvGePoint2d p;
            r->getPointAt(i, p);
            out << ' ' << p.x << ',' << p.y << ',' << r->getBulgeAt(i);
        }
        out << '\n';
    }
    return out.str();
}

// "" when the shortcuts and the plain path agree on the input, else what differs.
// (pieces: the pipeline's pieces as they come, before they are merged.)
std::string plainTestDiffer(ZorvOffsetInput const& in, std::uint64_t seed, bool pieces = false)
{
    std::string const quick = plainTestResults(in, pieces);
    std::string plain;
    {
        ZorvGeOffsetPlainPath const path;
        plain = plainTestResults(in, pieces);
    }
    if (quick == plain)
        return "";
    std::size_t at = 0;
    while (at < quick.size() && at < plain.size() && quick[at] == plain[at])
        ++at;
    std::size_t const from = at > 200 ? at - 200 : 0;
    return "seed " + std::to_string(seed) + " (" + in.kind + ", " + std::to_string(in.pts.size()) +
           " vertices, distance " + std::to_string(in.dist) + "): shortcuts ..." + quick.substr(from, 400) +
           "\nplain ..." + plain.substr(from, 400);
}

// The input the fuzz target draws from the bytes after its 'G', the bytes given in hex.
ZorvOffsetInput plainTestDrawn(std::string const& hex)
{
    std::vector<std::uint8_t> bytes;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
        bytes.push_back(static_cast<std::uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    ZorvOffsetDraw draw(bytes.data(), bytes.size());
    return zorvOffsetDrawInput(draw);
}

// The input of the fuzz target's record form (distance and side point first, both sides for an
// odd count of bytes, then the polyline's record), the bytes given in hex.
ZorvOffsetInput plainTestRecord(std::string const& hex)
{
    std::vector<BYTE> bytes;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
        bytes.push_back(static_cast<BYTE>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    ZorvOffsetInput in;
    in.kind = "fuzz";
    double sx = 0.0, sy = 0.0;
    std::memcpy(&in.dist, bytes.data(), 8);
    std::memcpy(&sx, bytes.data() + 8, 8);
    std::memcpy(&sy, bytes.data() + 16, 8);
    in.side = CZorvGePoint2d(sx, sy);
    in.both = (bytes.size() & 1) != 0;
    CMemFile file(std::vector<BYTE>(bytes.begin() + 24, bytes.end()));
    CZorvGePolyline2d pl;
    pl.read(&file);
    in.pts = zorvtest::verticesOf(pl);
    for (unsigned int i = 0; i < pl.numVerts(); ++i)
        in.bulges.push_back(pl.getBulgeAt(i));
    in.closed = pl.isClosed();
    return in;
}

constexpr std::size_t kPlainTestMostVertices = 64;

} // namespace

// Seeds that once gave two answers, each with the fault it showed: a flat arc far out turned the
// long way round (175), an arc's end taken for a crossing 0.00089 from another's (2303, 2893), a
// line met with a circle 2.5 from its centre (1938), a crossing beside a vertex kept or not by
// the last bits of the kernel's joint (2542, 7016), neighbours across a segment too short to count
// taken to meet at a vertex one of them does not reach (7138), a point's direction within an arc's
// sweep taken for a point on it (554), lengths of arcs from their bulges (232), the quick test
// whether an arc cuts back through the one before it (19, 40, 71).
TEST(PolylineOffsetPlain, SeedsOnceDiffering)
{
    for (std::uint64_t seed : {19, 40, 71, 175, 232, 554, 1938, 2303, 2542, 2893, 7016, 7138}) {
        ZorvOffsetInput const in = zorvOffsetGenerated(seed);
        EXPECT_EQ(plainTestDiffer(in, seed), "");
    }
}

// Inputs of the fuzz target that once gave two answers: an arc of bulge -3.1e231, whose radius
// from the bulge overflows where the kernel's arc has none (which counts as collapsing), was taken
// for one too large to collapse.
TEST(PolylineOffsetPlain, FuzzInputsOnceDiffering)
{
    ZorvOffsetInput in;
    in.kind = "fuzz";
    in.pts = {{0.0, 0.0},
              {10.0, 0.0},
              {9.730415951366742e-72, 9.730415951366742e-72},
              {2.7516420536595187e-135, 3.16e-322}};
    in.bulges = {0.0, 9.730415944884324e-72, -3.105036184601418e+231, 0.0};
    in.closed = true;
    in.side = CZorvGePoint2d(5.0, 3.0);
    in.dist = 1.0;
    in.both = true;
    EXPECT_EQ(plainTestDiffer(in, 0), "");
}

// An input the fuzz target drew from its bytes (after 'G'): a scattered polyline of 13 vertices
// offset by 0.001, whose pieces hold two arcs of one radius with centres 1.5e-11 apart; the
// kernel finds the points where their circles cross, the quick test of the self-crossings' search
// took them for arcs of one circle that give none.
TEST(PolylineOffsetPlain, FuzzInputNearlyConcentricArcs)
{
    std::string const hex =
        "c7cbc5fa32f586f3c7a6f19fb686b89de23764f2fab0f363d4db6dbf6204ba57558b0ae9201b3aeca561c0cba5b7f813"
        "8fc22cabb42fc90627c2ee4d07be4f9f53a289e59551a82b250c7158e2600d6aed7d58a51b4131b02a67c1b9c2bec0cd"
        "e33e3288f569cbf0a1c3dedaaeed6a4b6c69b6769762e5252f35249190704eaa2204f7b866d53845c1b730077dba3e62"
        "3ecc9299eeee9bc03d4629d64c1ad59375c144bc83cb197e86b89de23764f2fab0f363d4db6dbf6204ba57558b0ae920"
        "1b3aeca561c0cba5b7f8138fc22cabb42fc90627c2ee4d07be4f3288f569cbf0a1c3dedaaeed6a4b6c69b6769762e525"
        "2f35249190704eaa2204f7b866d53845c1b730077dba3e623ecc9299eeee9bc03d4629d64cb7f492ad0e466c118d9be4"
        "9910b43f7b88a8ce003f";
    EXPECT_EQ(plainTestDiffer(plainTestDrawn(hex), 0), "");
}

// An input the fuzz target drew (after 'G') whose outline holds two lines 1,065 and 61 long, the
// sine between them 1.4e-15, one ending on the other: the kernel's meeting of such lines is
// rounding, and gave a point at the end where the quick test took them for lying along each
// other (the pieces differed in the fuzz target's build; here the last bits may fall either way).
TEST(PolylineOffsetPlain, FuzzInputNearlyParallelLines)
{
    std::string const hex =
        "7a43b7125f7687b1aefda96169fefca892a778658788bdf77cd7fc58b2ea4b4f0a296d22ff9e16692c9e1f5a931e2c9c"
        "2f0000000008400400000000f03f000000000000144000e2000000000008400400000000000001010000000000000000"
        "0000000000000000000000000000000000000001000000000000000000000000f0bf0000000000000000000000f0bf00"
        "0000000000f0bf000000000000244000000000000000000000000000f757d20000000000000000000000000000000000"
        "0000000000000000f0bfbf00f000000000000000000000000000000000000000000000000000000000000000000000f0"
        "bf000000000000f0bf0000000000002440000000000000244000000000600000000000000000000000000004f7b866d5"
        "3245c1b731b519e771afa621c9db3c737c66d7f757d20322";
    EXPECT_EQ(plainTestDiffer(plainTestDrawn(hex), 0, true), "");
}

// An input of the fuzz target's record form with coordinates near 1.8e182 and a half circle of
// radius 3.5 (as offset) among them: the kernel's arc through its three points, which lie on a
// line to the last bit, kept the centre it had and became a circle of radius 1.4e99 about the
// origin; the search of every segment found a point 2.9e99 away on it, the box index not.
TEST(PolylineOffsetPlain, FuzzRecordArcLostInRounding)
{
    std::string const hex =
        "000061700008cc65000000000000f04000000000000008400400000001000000592aa7490110574048a35baf2c725540"
        "d8ce82d003105740c3f49d416f725540000000008dc67ed2f3266c1f126983cb197e86b89de23764fafaffb0f363d4db"
        "6dbf6204ba57558b0ae9201b3aeca561c0cba5b7f8138fc22cabb42fc90627c2ee4d07be4f9f5151b8fdea63d106594e"
        "168227d94a0d4535b1aa4bec477ce9db1c60271227650124287781180b2ce81a7f470000000000000000000000000000"
        "00000000f0bf000000000000f0bf";
    EXPECT_EQ(plainTestDiffer(plainTestRecord(hex), 0, true), "");
}

// Inputs of the fuzz target's record form out at sizes where rounding outgrows the quick tests'
// room: an arc of radius 2.2e112 from (0, 5.1e110) to (0, 0) (as offset) beside a line x = -2
// along its chord, which the kernel met at both ends and the quick test, 1e98 off by rounding,
// nowhere; an arc from (1.1e-309, 0) to (-3.0e82, 4.1e-311) of bulge 0.3, whose kernel arc, its
// bisectors no lines at that size, has no radius and so collapses, where the bound on its
// rounding took it for one that cannot.
TEST(PolylineOffsetPlain, FuzzRecordsBeyondTheQuickTestsRoom)
{
    std::string const arcAlongLine =
        "000000000000f03f00000000000014400000000000000840040000000100000000000000000000000012000000000000"
        "00000000000000e03f00000000000000000000000000000000000000000000000000f0bf000000000000f0bf00000000"
        "0000244000000000000000d3dc930273d0a34098df2d32cc19804097b6474c79cba340e0563f54560080400000001980"
        "40000000000001000000000000000000000000333333333333d3bf000000000000f0bf000000000000f0bf2800000000"
        "0000000000000000002440000000000000244000000000000000384fa440e6d83540d3f0b8ecd28c12408d5c578b8cd8"
        "2840a014c3225d160ac01b797971b28edabf010000000000000000000000000000f0bf000000000000f0bf";
    std::string const flatArcFarOut =
        "000000000000f03f0000000000001440000000000000084006000000010000000000200000000000000000000000bf00"
        "f8333333333333d33f000000000000f0bf3f00000000333333333333d33f0000d1000000f1bf00000000000000000000"
        "00000000000000000000000000003ff80000000000000000000000000000000000f0bf000000000000f0bf0200f0bf00"
        "00000000003440000000000000f8bf000000000000000000000000000000000000f0bf000000000000f0bf0000000000"
        "0000000000f83f00000000333333333333d33f0000d1000000f1bf000000000000f0bf00000000000024400000000000"
        "00f83f07000000333333333333d33f000000000000f0bf23000000000000f0bf00000000000000003440000000000000"
        "f8bf02003f00000000333333333333d33f0000d1000000f1bf000000000000f0bf0000000000002440000000000000f8"
        "3f07000000333333333333d33f000000000000f0bf23000000000000f0bf0000000000000000000000000000003ff800"
        "00000000000000000000000000000000f0bf000000000000f0bf";
    EXPECT_EQ(plainTestDiffer(plainTestRecord(arcAlongLine), 0, true), "");
    EXPECT_EQ(plainTestDiffer(plainTestRecord(flatArcFarOut), 0, true), "");
}

// An input of the fuzz target in the polyline's record form (distance and side point first, both
// sides for an odd count of bytes): (0, 0), (10, 0), (3.2e-322, 0), (2.8e-135, 3.2e-322), closed,
// the last three segments arcs of bulge -3.1e231, offset both ways by 1 towards (5, 3). The boxes
// of the arcs, found from their bulges, missed pairs the kernel's arcs meet, and the near places'
// bounds missed places.
TEST(PolylineOffsetPlain, FuzzRecordsOnceDiffering)
{
    std::string const hex =
        "000000000000f03f00000000000014400000000000000840040000000100000000000000000000000000000000000000"
        "000000000000000000000000000000f0bf000000000000f0bf00000000000024400000000000000000000b0000000000"
        "00000000f0bf000000000000f0bf00000000000024400000000000000000000000000000000000000000000000000000"
        "f0bf000000000000f0bf00000000000024bc0000000000002440000000000000000000000000000000000000f0bf0000"
        "00000000f0bf000000000000000000000000000000000000000000000000000000f0bf000000000000f0bf0000000000"
        "0024bc0000000000002440000000000000000000000000000000000000f0bf000000000000f0bf000000000000000000"
        "80000000002440000000000000000000000000000000000000f0bf000000000000f0bf";
    EXPECT_EQ(plainTestDiffer(plainTestRecord(hex), 0), "");
}

TEST(PolylineOffsetPlain, ShortcutsGiveThePlainPathsDoubles)
{
    constexpr std::uint64_t kSeeds = 20000;
    int failures = 0, compared = 0;
    for (std::uint64_t seed = 1; seed <= kSeeds; ++seed) {
        ZorvOffsetInput const in = zorvOffsetGenerated(seed);
        if (in.pts.size() > kPlainTestMostVertices)
            continue;
        ++compared;
        std::string const fault = plainTestDiffer(in, seed);
        if (!fault.empty() && ++failures <= 10)
            ADD_FAILURE() << fault;
    }
    EXPECT_EQ(failures, 0) << "of " << compared << " inputs";
    EXPECT_GT(compared, 15000);
}

// The side of the offset on long polylines, where the search for the nearest segment passes far
// segments over: the side the plain path finds, for side points about every vertex, near and far.
TEST(PolylineOffsetPlain, LongPolylinesTakeThePlainPathsSide)
{
    int failures = 0, asked = 0, longOnes = 0;
    for (std::uint64_t seed = 1; longOnes < 150; ++seed) {
        ZorvOffsetInput const in = zorvOffsetGenerated(seed);
        if (in.pts.size() < 256)
            continue;
        ++longOnes;
        CZorvGePolyline2d const pl = in.polyline();
        ZorvOffsetDraw draw(seed);
        double const across = std::max(in.extent(), 1e-9);
        for (std::size_t k = 0; k < in.pts.size(); k += 3) {
            double const reach = across * (draw.chance(0.5) ? 0.01 : 0.5);
            CZorvGePoint2d side(in.pts[k].x + (draw.unit() - 0.5) * reach, in.pts[k].y + (draw.unit() - 0.5) * reach);
            int const quick = pl.getoffsetDirection(side, in.dist);
            int plain = 0;
            {
                ZorvGeOffsetPlainPath const path;
                plain = pl.getoffsetDirection(side, in.dist);
            }
            ++asked;
            if (quick != plain && ++failures <= 10)
                ADD_FAILURE() << "seed " << seed << " side (" << side.x << ", " << side.y << ")";
        }
    }
    EXPECT_EQ(failures, 0) << "of " << asked << " sides";
}
