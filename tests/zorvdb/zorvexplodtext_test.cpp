// The SHX stroke-font explosion: font files of the three kinds, the shape commands, escapes,
// the nine alignments, slant, stretch and rotation, font paths and messages, and fonts with
// bad data, and fonts that would draw without bound.
#include "shxfontbuilder.h"
#include "testentity.h"

#include "zorvdb/dbobject/dbentity/zorvexplodtext.h"
#include "zorvdb/dbobject/dbentity/zorvshxfont.h"
#include "zorvge/gemath/zorvge.h"

#include <algorithm>
#include <chrono>
#include <iterator>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <sstream>

using namespace shxtest;

namespace {
using ZorvGe::kPi;

// A 10 by 10 square drawn from the pen, then the pen moves on by 10: one stroke.
Glyph Square(unsigned code)
{
    return {code, {1, 8, 10, 0, 8, 0, 10, 8, 0xF6, 0, 8, 0, 0xF6, 2, 8, 10, 0}};
}

struct Box {
    double minX = 1e300, minY = 1e300, maxX = -1e300, maxY = -1e300;
};

Box Extent(const std::vector<CZorvPolyData>& strokes)
{
    Box b;
    for (const auto& s : strokes)
        for (const auto& p : s.m_points) {
            b.minX = std::min(b.minX, p.x);
            b.maxX = std::max(b.maxX, p.x);
            b.minY = std::min(b.minY, p.y);
            b.maxY = std::max(b.maxY, p.y);
        }
    return b;
}

// Shape definitions of a readable ".shp" source: code -> bytes (without the terminator).
std::map<unsigned, std::vector<int>> ReadShp(const std::string& path)
{
    std::map<unsigned, std::vector<int>> out;
    std::ifstream in(path);
    std::string line;
    unsigned code = 0;
    bool inShape = false;
    while (std::getline(in, line)) {
        if (line.rfind(";;", 0) == 0 || line.empty()) continue;
        if (line[0] == '*') {
            code = static_cast<unsigned>(std::stoul(line.substr(1, line.find(',') - 1), nullptr, 16));
            out[code];
            inShape = true;
            continue;
        }
        if (!inShape) continue;
        std::stringstream ss(line);
        std::string tok;
        while (std::getline(ss, tok, ',')) {
            const auto first = tok.find_first_not_of(" \t\r");
            if (first == std::string::npos) continue;
            out[code].push_back(std::stoi(tok.substr(first)));
        }
    }
    return out;
}

// Strokes a glyph draws (pen-down commands followed by a drawing move) and its x advance.
void CountGlyph(const std::vector<int>& bytes, int& strokes, int& advance)
{
    bool down = true, drawn = false;
    auto move = [&](int dx) {
        advance += dx;
        if (down && !drawn) {
            drawn = true;
            ++strokes;
        }
    };
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        switch (bytes[i]) {
        case 0: drawn = false; break;
        case 1: down = true; drawn = false; break;
        case 2: down = false; drawn = false; break;
        case 8: move(bytes[i + 1]); i += 2; break;
        case 9:
            for (i += 1; !(bytes[i] == 0 && bytes[i + 1] == 0); i += 2) move(bytes[i]);
            ++i;
            break;
        default: ADD_FAILURE() << "command " << bytes[i] << " not expected in the Hershey fonts";
        }
    }
}

class ExplodTextTest : public ZorvDbTest {
protected:
    void SetUp() override
    {
        ZorvDbTest::SetUp();
        CZorvExplodText::ForgetShownMessages();
    }
    std::string font(const std::string& name, const std::vector<unsigned char>& bytes)
    {
        const std::string p = path(name);
        EXPECT_TRUE(Write(p, bytes));
        return p;
    }
    // Explodes `text` with a normal font made of `glyphs` (cell height 10).
    std::vector<CZorvPolyData> explode(CZorvExplodText& x, const std::vector<Glyph>& glyphs, const std::string& text,
                                       double height = 10, double wf = 1, double rot = 0, double obl = 0)
    {
        CZorvShxFont normal;
        EXPECT_TRUE(normal.LoadBytes(ShapeFile(10, glyphs), false));
        return *x.ExplodeBytes(text, &normal, nullptr, height, wf, rot, obl);
    }
    // Explodes `text` (height 10, from the origin) with the font file at `fontPath`, the
    // messages shown before forgotten.
    const std::vector<CZorvPolyData>* explodeFile(CZorvExplodText& x, const std::string& fontPath,
                                                  const std::string& text)
    {
        CZorvExplodText::ForgetShownMessages();
        messages().clear();
        x.SetBase(0, 0, 0, 0, 0);
        x.SetFontPaths(CStringW(fontPath.c_str()), CStringW(L""));
        const std::wstring wide(text.begin(), text.end());
        return x.Explode(wide.c_str(), 10, 1, 0, 0);
    }
};

const std::string kHershey = std::string(ZORV_SHARED_DATA) + "/shx/hershey/";
} // namespace

TEST_F(ExplodTextTest, HersheyFontsDrawZorv123WithTheStrokesOfTheirGlyphs)
{
    if (!std::filesystem::exists(kHershey + "hershey_rowmans.shp"))
        GTEST_SKIP() << "shared font sources missing: " << kHershey;
    const auto shp = ReadShp(kHershey + "hershey_rowmans.shp");
    ASSERT_FALSE(shp.empty());
    const std::string text = "Zorv 123";
    int strokes = 0, advance = 0;
    for (char c : text) {
        ASSERT_TRUE(shp.count(static_cast<unsigned char>(c))) << c;
        CountGlyph(shp.at(static_cast<unsigned char>(c)), strokes, advance);
    }
    ASSERT_GT(strokes, 8);
    const double height = 4.2; // cell height 21: one shape unit is 0.2
    for (const char* file : {"hershey_rowmans.shx", "hershey_rowmans_uni.shx"}) {
        SCOPED_TRACE(file);
        CZorvExplodText x;
        x.SetPath(CStringW(kHershey.c_str()).GetString());
        ASSERT_EQ(x.SetFonts(CStringW(file).GetString(), L""), 1);
        x.SetBase(0, 0, 0, 0, 0);
        const auto* out = x.Explode(CStringW(text.c_str()).GetString(), height, 1, 0, 0);
        ASSERT_NE(out, nullptr);
        EXPECT_EQ(static_cast<int>(out->size()), strokes);
        EXPECT_EQ(x.strokeCount(), strokes);
        EXPECT_NEAR(x.getTextLength(), advance * 0.2, 1e-9);
        for (const auto& s : *out) EXPECT_GE(s.m_points.size(), 2u);
    }
    EXPECT_TRUE(messages().empty());
}

TEST_F(ExplodTextTest, NineAlignmentsPlaceTheTextBoxOnTheBasePoint)
{
    struct Case {
        int mode;
        double minX, minY;
    } cases[] = {{0, 100, 50}, {1, 90, 50}, {2, 80, 50}, {3, 100, 45}, {4, 90, 45},
                 {5, 80, 45},  {6, 100, 40}, {7, 90, 40}, {8, 80, 40}};
    for (const Case& c : cases) {
        CZorvExplodText x;
        x.SetBase(100, 50, c.mode, 0, 0);
        const Box b = Extent(explode(x, {Square('A')}, "AA"));
        EXPECT_NEAR(b.minX, c.minX, 1e-9) << "mode " << c.mode;
        EXPECT_NEAR(b.minY, c.minY, 1e-9) << "mode " << c.mode;
        EXPECT_NEAR(b.maxX - b.minX, 20, 1e-9);
        EXPECT_NEAR(b.maxY - b.minY, 10, 1e-9);
        EXPECT_NEAR(x.getTextLength(), 20, 1e-9);
    }
}

TEST_F(ExplodTextTest, MirrorOptionsSlantStretchAndRotation)
{
    CZorvExplodText x;
    x.SetBase(0, 0, 0, 0, 0);
    // Slant: the top edge moves right by tan(oblique) times its height.
    Box b = Extent(explode(x, {Square('A')}, "A", 10, 1, 0, kPi / 4));
    EXPECT_NEAR(b.maxX, 20, 1e-9);
    EXPECT_NEAR(x.getTextLength(), 10, 1e-9);
    // Stretch: x doubles, y stays.
    b = Extent(explode(x, {Square('A')}, "A", 10, 2, 0, 0));
    EXPECT_NEAR(b.maxX, 20, 1e-9);
    EXPECT_NEAR(b.maxY, 10, 1e-9);
    // Rotation by 90 degrees about the base point: the square lies left of it, above it.
    b = Extent(explode(x, {Square('A')}, "A", 10, 1, kPi / 2, 0));
    EXPECT_NEAR(b.minX, -10, 1e-9);
    EXPECT_NEAR(b.maxX, 0, 1e-9);
    EXPECT_NEAR(b.maxY, 10, 1e-9);
    // Height scales the font: 20 high is twice the cell.
    b = Extent(explode(x, {Square('A')}, "A", 20));
    EXPECT_NEAR(b.maxY, 20, 1e-9);
    // Backwards and upside down mirror about the base point's vertical and horizontal.
    x.SetBase(5, 5, 0, 1, 1);
    b = Extent(explode(x, {Square('A')}, "A"));
    EXPECT_NEAR(b.minX, -5, 1e-9);
    EXPECT_NEAR(b.maxX, 5, 1e-9) << "x = 2*5 - x";
    EXPECT_NEAR(b.minY, -5, 1e-9);
}

TEST_F(ExplodTextTest, ShapeCommands)
{
    struct Case {
        const char* what;
        std::vector<unsigned char> bytes;
        std::size_t strokes;
        double endX, endY; // where the pen ends, seen as the text length and the last vertex
        int vertical = 0;
    } cases[] = {
        {"vector directions 0, 4, 8 and 12", {1, 0x20, 0x24, 0x28, 0x2C, 2}, 1, 0, 0},
        {"vector with half steps", {1, 0x21, 2}, 1, 2, 1},
        {"pen up moves draw nothing", {2, 0x40, 1, 0x10, 2}, 1, 5, 0},
        {"scale down then up", {3, 2, 1, 0x40, 4, 2, 0x10, 2}, 1, 3, 0},
        {"save and restore the point", {5, 1, 0x30, 6, 0x14, 2}, 2, 0, 1},
        {"restore after a move up", {5, 1, 0x34, 6, 0x10, 2}, 2, 1, 0},
        {"many moves", {1, 9, 1, 0, 0, 1, 0xFF, 0, 0, 0, 2}, 1, 0, 1},
        {"fractional arc skipped", {1, 11, 1, 2, 3, 4, 5, 0x10, 2}, 1, 1, 0},
        {"vertical-only move skipped", {1, 14, 8, 5, 5, 0x10, 2}, 1, 1, 0},
        {"vertical-only vector skipped", {1, 14, 0x40, 0x10, 2}, 1, 1, 0},
        {"vertical text saves and restores the point", {14, 5, 1, 0x34, 14, 6, 0x10, 2}, 1, 1, 0, 1},
        {"bulge arc with bulge 0 is straight", {1, 12, 4, 0, 0, 2}, 1, 4, 0},
        {"bulge arcs end at (0, 0)", {1, 13, 4, 0, 127, 4, 0, 0x81, 0, 0, 2}, 1, 8, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CZorvExplodText x;
        x.SetBase(0, 0, 0, 0, 0);
        x.SetVertical(c.vertical);
        const auto out = explode(x, {{'A', c.bytes}}, "A");
        EXPECT_EQ(out.size(), c.strokes);
        EXPECT_NEAR(x.getTextLength(), c.endX, 1e-9);
        ASSERT_FALSE(out.empty());
        EXPECT_NEAR(out.back().m_points.back().y, c.endY, 1e-9);
    }
    EXPECT_TRUE(messages().empty());
}

TEST_F(ExplodTextTest, OctantArcsAreChordsOnTheirCircle)
{
    struct Case {
        const char* what;
        unsigned char octants;
        double endX, endY;
    } cases[] = {
        {"full circle from 0", 0x00, 0, 0},
        {"quarter counter-clockwise from 0", 0x02, -5, 5},
        {"quarter clockwise from 0", 0x82, -5, -5},
        {"half from 90 degrees", 0x24, 0, -10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CZorvExplodText x;
        x.SetBase(0, 0, 0, 0, 0);
        const auto out = explode(x, {{'A', {1, 10, 5, c.octants, 2}}}, "A");
        ASSERT_EQ(out.size(), 1u);
        const auto& pts = out[0].m_points;
        EXPECT_GT(pts.size(), 4u) << "arcs become chords";
        EXPECT_NEAR(pts.back().x, c.endX, 1e-9);
        EXPECT_NEAR(pts.back().y, c.endY, 1e-9);
        for (double b : out[0].m_bulges) EXPECT_EQ(b, 0.0);
        // Every vertex lies on the circle through the start about the centre.
        const double a = (c.octants & 0x70) / 16 * kPi / 4;
        const double cx = -5 * std::cos(a), cy = -5 * std::sin(a);
        for (const auto& p : pts) EXPECT_NEAR(std::hypot(p.x - cx, p.y - cy), 5, 1e-9);
    }
    // Without segmenting and undistorted, an arc stays one vertex with its bulge.
    CZorvExplodText keep(0);
    keep.SetBase(0, 0, 0, 0, 0);
    const auto out = explode(keep, {{'A', {1, 12, 10, 0, 127, 2}}}, "A");
    ASSERT_EQ(out.size(), 1u);
    ASSERT_EQ(out[0].m_points.size(), 2u);
    EXPECT_DOUBLE_EQ(out[0].m_bulges[0], 1.0);
}

TEST_F(ExplodTextTest, EscapesAndMissingCharacters)
{
    const std::vector<Glyph> glyphs = {{0x7F, {1, 0x10, 2}}, {0x80, {1, 0x20, 2}}, {0x81, {1, 0x30, 2}},
                                       {'A', {1, 0x40, 2}}};
    struct Case {
        const char* text;
        double length;
    } cases[] = {{"%%d", 1}, {"%%P", 2}, {"%%c", 3}, {"%%065", 4}, {"%%65A", 8}, {"B", 0}, {"", 0}, {"%%", 0}};
    for (const Case& c : cases) {
        CZorvExplodText x;
        x.SetBase(0, 0, 0, 0, 0);
        explode(x, glyphs, c.text);
        EXPECT_NEAR(x.getTextLength(), c.length, 1e-9) << c.text;
    }
    // A unifont takes the degree, plus-minus and diameter signs by their Unicode codes.
    CZorvShxFont uni;
    ASSERT_TRUE(uni.LoadBytes(Unifont(10, {{0xB0, {1, 0x10, 2}}, {0xB1, {1, 0x20, 2}}, {0x2205, {1, 0x30, 2}}}), false));
    EXPECT_EQ(uni.kind(), CZorvShxFont::kUnifont);
    CZorvExplodText x;
    x.SetBase(0, 0, 0, 0, 0);
    x.ExplodeBytes("%%d%%p%%c", &uni, nullptr, 10, 1, 0, 0);
    EXPECT_NEAR(x.getTextLength(), 6, 1e-9);
}

TEST_F(ExplodTextTest, BigFontsTakeDoubleByteCharacters)
{
    // "한" is C7 D1 in code page 949.
    CZorvShxFont big;
    ASSERT_TRUE(big.LoadBytes(BigFont(20, {{0x81, 0xFE}}, {{0xC7D1, {1, 0x80, 0x84, 2, 8, 2, 0xF8}}}), true));
    EXPECT_EQ(big.cellHeight(), 20);
    CZorvShxFont normal;
    ASSERT_TRUE(normal.LoadBytes(ShapeFile(10, {Square('A')}), false));
    CZorvExplodText x;
    x.SetBase(0, 0, 0, 0, 0);
    const auto* out = x.ExplodeBytes("A\xC7\xD1" "A", &normal, &big, 10, 1, 0, 0);
    ASSERT_EQ(out->size(), 3u);
    // The big font's cell is 20: its 8-unit stroke is 4 long at height 10, then the pen
    // moves on by 5 (10 units, 8 back down).
    EXPECT_NEAR((*out)[1].m_points[1].x - (*out)[1].m_points[0].x, 4, 1e-9);
    EXPECT_NEAR(x.getTextLength(), 10 + 5 + 10, 1e-9);

    // Our shipped big font draws a Korean line through the text interface.
    const std::string folder = std::string(ZORV_SOURCE_DIR) + "/data/font";
    CZorvExplodText k;
    k.SetPath(CStringW(folder.c_str()).GetString());
    ASSERT_EQ(k.SetFonts(L"KOSDICES", L"KOSDICHS"), 1);
    k.SetBase(0, 0, 0, 0, 0);
    const auto* korean = k.Explode(L"한글", 8, 1, 0, 0);
    ASSERT_NE(korean, nullptr);
    EXPECT_GE(korean->size(), 8u);
    EXPECT_NEAR(k.getTextLength(), 18, 1e-9) << "two syllables of 18 units in a cell of 16, at height 8";
    Box b = Extent(*korean);
    EXPECT_GT(b.maxY, 7);
    EXPECT_LE(b.maxY, 8.5);
    EXPECT_GE(b.minY, 0);
    k.Explode(L"한글 Zorv", 8, 1, 0, 0);
    EXPECT_GT(k.getTextLength(), 18 + 8) << "then the Latin letters of the normal font";
    EXPECT_TRUE(messages().empty());
}

TEST_F(ExplodTextTest, FontPathsAndMessagesShownOncePerCause)
{
    font("MyFont.shx", ShapeFile(10, {Square('A')}));
    font("other.fnt", ShapeFile(10, {Square('A')}));
    CZorvExplodText x;
    EXPECT_EQ(x.SetNormalFont(L"myfont"), 0);
    EXPECT_EQ(x.SetNormalFont(L"myfont"), 0);
    ASSERT_EQ(messages().size(), 1u) << "once, not once per call";
    EXPECT_EQ(messages()[0], L"Path name is not defined.");
    EXPECT_TRUE(x.NormalFontPath().empty());

    x.SetPath(CStringW(m_dir.string().c_str()).GetString());
    x.SetPath(L""); // keeps the folder
    EXPECT_EQ(x.SetNormalFont(L"myfont"), 1) << "letter case does not matter";
    EXPECT_EQ(CStringA(x.NormalFontPath().c_str()), CStringA((m_dir / "myfont.shx").string().c_str()));
    EXPECT_EQ(x.SetNormalFont(L"other.fnt"), 1) << "a name with an extension keeps it";
    EXPECT_EQ(x.SetNormalFont(L"missing"), 0);
    const std::wstring full = CStringW((m_dir / "MyFont.shx").string().c_str()).GetString();
    EXPECT_EQ(x.SetNormalFont(full.c_str()), 1) << "a path is used as it is";
    EXPECT_EQ(x.NormalFontPath(), full);
    // A style without a big font leaves no big font behind.
    EXPECT_EQ(x.SetFonts(L"MyFont", L"MyFont"), 1);
    EXPECT_FALSE(x.BigFontPath().empty());
    x.SetFonts(L"MyFont", L"");
    EXPECT_TRUE(x.BigFontPath().empty());

    CZorvExplodText none;
    messages().clear();
    for (int i = 0; i < 3; ++i) EXPECT_EQ(none.Explode(L"A", 1, 1, 0, 0), nullptr);
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_EQ(messages()[0], L"File name is not defined.");

    // An unknown command after code 14 is reported once for all the glyphs that hold it.
    messages().clear();
    CZorvExplodText v;
    v.SetBase(0, 0, 0, 0, 0);
    explode(v, {{'A', {14, 10, 0x10}}}, "AAAA");
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_EQ(messages()[0], L"UnKnown Code exist in Code 14");
}

TEST_F(ExplodTextTest, FontsWithBadDataGiveDefinedResults)
{
    const std::vector<unsigned char> good = ShapeFile(10, {Square('A')});
    CZorvShxFont f;
    // Cut anywhere, the font is either missing or its glyph is missing or whole.
    for (std::size_t n = 0; n < good.size(); ++n) {
        std::vector<unsigned char> cut(good.begin(), good.begin() + static_cast<long>(n));
        f.LoadBytes(cut, false);
        CZorvExplodText x;
        x.SetBase(0, 0, 0, 0, 0);
        const auto* out = x.ExplodeBytes("AA", &f, nullptr, 10, 1, 0, 0);
        EXPECT_TRUE(out->empty() || out->size() == 2u) << n;
    }
    // A shape count far beyond the file, a cell height of 0.
    std::vector<unsigned char> bad = good;
    bad[28] = 0xFF;
    bad[29] = 0x7F;
    EXPECT_FALSE(f.LoadBytes(bad, false));
    EXPECT_FALSE(f.LoadBytes(ShapeFile(0, {Square('A')}), false));
    // A big font whose entries point past the end.
    std::vector<unsigned char> big = BigFont(10, {{0x81, 0xFE}}, {{0x8181, {1, 0x10, 2}}});
    big[big.size() - 20] = 0xFF;
    if (f.LoadBytes(big, true)) {
        CZorvExplodText x;
        x.ExplodeBytes("\x81\x81", nullptr, &f, 10, 1, 0, 0);
    }
    // A glyph that calls itself as a subshape, arcs of radius 0, a scale divided by 0.
    CZorvExplodText x;
    x.SetBase(0, 0, 0, 0, 0);
    auto out = explode(x, {{'A', {1, 0x10, 7, 'A', 2}}}, "A");
    EXPECT_FALSE(out.empty());
    EXPECT_LT(x.getTextLength(), 20);
    out = explode(x, {{'A', {1, 10, 0, 0x00, 3, 0, 0x10, 12, 0, 0, 50, 2}}}, "A");
    EXPECT_NEAR(x.getTextLength(), 1, 1e-9);
    // Subshapes in a unifont take a 16-bit code.
    CZorvShxFont uni;
    ASSERT_TRUE(uni.LoadBytes(Unifont(10, {{'B', {1, 0x20, 2}}, {'A', {7, 0, 'B', 0x10}}}), false));
    CZorvExplodText u;
    u.SetBase(0, 0, 0, 0, 0);
    u.ExplodeBytes("A", &uni, nullptr, 10, 1, 0, 0);
    EXPECT_NEAR(u.getTextLength(), 3, 1e-9);
}

namespace {
bool AllFinite(const std::vector<CZorvPolyData>& strokes)
{
    for (const auto& s : strokes) {
        if (s.m_points.size() != s.m_bulges.size()) return false;
        for (const auto& p : s.m_points)
            if (!std::isfinite(p.x) || !std::isfinite(p.y)) return false;
        for (double b : s.m_bulges)
            if (!std::isfinite(b)) return false;
    }
    return true;
}

std::size_t Vertices(const std::vector<CZorvPolyData>& strokes)
{
    std::size_t n = 0;
    for (const auto& s : strokes) n += s.m_points.size();
    return n;
}

// Messages that name a font whose characters are shown as boxes (too complex, or in a ring).
int TooComplexMessages(const std::vector<std::wstring>& messages, const wchar_t* cause = L"they are shown as boxes")
{
    return static_cast<int>(std::count_if(messages.begin(), messages.end(), [&](const std::wstring& m) {
        return m.find(cause) != std::wstring::npos;
    }));
}
} // namespace

TEST_F(ExplodTextTest, TheShapeScaleIsBoundedAndRestoredAfterASubshape)
{
    // A subshape that doubles the scale leaves the outer shape's scale as it was.
    CZorvExplodText x;
    x.SetBase(0, 0, 0, 0, 0);
    explode(x, {{'B', {4, 2, 2, 8, 1, 0}}, {'A', {7, 'B', 8, 10, 0}}}, "A");
    EXPECT_NEAR(x.getTextLength(), 2 + 10, 1e-9);

    // Scale bytes of 255 over and over, as codes 4 and 14 4: the scale stops at its bound and
    // every point stays finite; subshapes nest them without end.
    std::vector<unsigned char> grow;
    for (int i = 0; i < 200; ++i) grow.insert(grow.end(), {4, 255, 14, 4, 255});
    grow.insert(grow.end(), {1, 8, 100, 100, 7, 'C', 2});
    std::vector<unsigned char> nested{7, 'C', 7, 'C', 1, 8, 127, 127};
    nested.insert(nested.begin(), grow.begin(), grow.end() - 7);
    for (int vertical : {0, 1}) {
        SCOPED_TRACE(vertical);
        CZorvExplodText v;
        v.SetVertical(vertical);
        v.SetBase(0, 0, 0, 0, 0);
        const auto out = explode(v, {{'A', grow}, {'C', nested}}, "AAAA", 1e6);
        EXPECT_TRUE(AllFinite(out));
        EXPECT_TRUE(std::isfinite(v.getTextLength()));
    }
}

TEST_F(ExplodTextTest, CharactersPastTheirBoundAreBoxesAndTheFontIsReportedOnce)
{
    // Each of these characters calls the next ten times over seven levels ('A' to 'H'): 10^7
    // shapes, unless the work of a character is bounded. They are drawn as boxes, the font named
    // once.
    std::vector<Glyph> glyphs = {Square('S')};
    for (unsigned code = 'A'; code < 'H'; ++code) {
        std::vector<unsigned char> fan;
        for (int i = 0; i < 10; ++i) fan.insert(fan.end(), {7, static_cast<unsigned char>(code + 1)});
        glyphs.push_back({code, fan});
    }
    glyphs.push_back({'H', {1, 8, 1, 0, 2}});
    // A character with more vertices than one character may have (a long run of moves).
    std::vector<unsigned char> many{1, 9};
    for (int i = 0; i < 25000; ++i) many.insert(many.end(), {1, 1});
    many.insert(many.end(), {0, 0, 2});
    glyphs.push_back({'M', many});
    const std::string path = font("heavy.shx", ShapeFile(10, glyphs));

    struct Case {
        const char* what;
        std::string text;
        int boxes;
    } cases[] = {{"nested subshapes", std::string(15, 'A'), 15},
                 {"too many vertices", "SMS", 1},
                 {"between good characters", "SAS", 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CZorvExplodText x;
        const auto* out = explodeFile(x, path, c.text);
        ASSERT_NE(out, nullptr);
        EXPECT_TRUE(AllFinite(*out));
        EXPECT_EQ(x.boxedCharacters(), c.boxes);
        EXPECT_LE(Vertices(*out), CZorvExplodText::kMaxTextVertices);
        EXPECT_EQ(TooComplexMessages(messages()), 1);
        ASSERT_FALSE(messages().empty());
        EXPECT_NE(messages().back().find(L"heavy.shx"), std::wstring::npos);
        // A box is one closed stroke of the cell's height; the pen moves on past it.
        const Box extent = Extent(*out);
        EXPECT_NEAR(extent.maxY - extent.minY, 10, 1e-9);
        EXPECT_GT(x.getTextLength(), 0);
    }
    // The good squares around a box keep their strokes: two squares and the box.
    CZorvExplodText x;
    x.SetBase(0, 0, 0, 0, 0);
    x.SetFontPaths(CStringW(path.c_str()), CStringW(L""));
    const auto* out = x.Explode(L"SAS", 10, 1, 0, 0);
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(out->size(), 3u);
    EXPECT_NEAR(x.getTextLength(), 10 + 8 + 10, 1e-9);
    // Shown once per font: the second text says nothing more.
    EXPECT_EQ(TooComplexMessages(messages()), 1);
}

// Subshapes that call each other in a ring have no end: each such character is a box, and the
// font is named once with that cause (stopped at the nesting bound, each level drew a stroke of
// the character and nothing was said).
TEST_F(ExplodTextTest, SubshapesInARingAreBoxesAndTheFontIsNamedOnce)
{
    const std::string path =
        font("ring.shx", ShapeFile(10, {Square('S'),
                                        {'A', {1, 0x10, 7, 'A', 2}},           // itself
                                        {'B', {1, 0x10, 7, 'C', 2}},           // B, C, D, B...
                                        {'C', {1, 0x14, 7, 'D', 2}},
                                        {'D', {1, 0x18, 7, 'B', 2}},
                                        {'E', {7, 'S', 7, 'S'}},               // the same subshape twice
                                        {'F', {7, 'E', 1, 0x10, 2}}}));        // no ring: E's squares
    struct Case {
        const char* what;
        const char* text;
        int boxes;
        int strokes;
    } cases[] = {{"a shape calling itself", "SAS", 1, 3},
                 {"three shapes in a ring", "BCD", 3, 3},
                 {"a subshape twice is no ring", "SES", 0, 4},
                 {"nested without a ring", "F", 0, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CZorvExplodText x;
        const auto* out = explodeFile(x, path, c.text);
        ASSERT_NE(out, nullptr);
        EXPECT_EQ(x.boxedCharacters(), c.boxes);
        EXPECT_EQ(static_cast<int>(out->size()), c.strokes);
        EXPECT_EQ(TooComplexMessages(messages(), L"call each other in a ring"), c.boxes > 0 ? 1 : 0);
        EXPECT_EQ(TooComplexMessages(messages()), c.boxes > 0 ? 1 : 0);
        if (c.boxes > 0) {
            EXPECT_NE(messages().back().find(L"ring.shx"), std::wstring::npos);
        }
    }
}

TEST_F(ExplodTextTest, NoTextHeightOrAngleGivesAPointThatIsNotFinite)
{
    struct Case {
        const char* what;
        double height, rotation;
    } cases[] = {{"huge height", 1e300, 0.0},
                 {"infinite height", std::numeric_limits<double>::infinity(), 0.0},
                 {"height not a number", std::nan(""), 0.0},
                 {"rotation not a number", 10.0, std::nan("")}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CZorvExplodText x;
        x.SetBase(0, 0, 0, 0, 0);
        const auto out = explode(x, {Square('A')}, "AA", c.height, 1, c.rotation);
        EXPECT_TRUE(AllFinite(out));
        EXPECT_TRUE(std::isfinite(x.getTextLength()));
    }
}

TEST_F(ExplodTextTest, FontsFoundByFuzzingGiveFiniteBoundedStrokes)
{
    // Inputs of the font fuzz target (fuzz/shxfont_fuzz.cpp): a mode byte, the text's length, the
    // text, the font. "boxed-*" ones hold characters that must end as boxes, with the reason.
    const std::filesystem::path folder = std::filesystem::path(ZORV_FIXTURES) / "shx";
    int seen = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().extension() != ".fuzz") continue;
        ++seen;
        const std::string name = entry.path().filename().string();
        SCOPED_TRACE(name);
        std::ifstream in(entry.path(), std::ios::binary);
        const std::vector<unsigned char> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        ASSERT_GE(data.size(), 2u);
        const unsigned mode = data[0];
        const std::size_t n = std::min<std::size_t>(data[1] % 41, data.size() - 2);
        const std::string text(data.begin() + 2, data.begin() + 2 + static_cast<long>(n));
        const std::vector<unsigned char> bytes(data.begin() + 2 + static_cast<long>(n), data.end());
        CZorvShxFont normal, big;
        if (mode & 1) normal.LoadBytes(bytes, false);
        if (mode & 2) big.LoadBytes(bytes, true);

        CZorvExplodText::ForgetShownMessages();
        messages().clear();
        CZorvExplodText x((mode & 8) ? 0 : 1);
        x.SetVertical((mode & 4) ? 1 : 0);
        x.SetBase(1.0, 2.0, static_cast<int>((mode >> 4) % 9), mode & 1, mode & 2);
        const auto start = std::chrono::steady_clock::now();
        const auto* out = x.ExplodeBytes(text, &normal, &big, 2.5, (mode & 8) ? 1.0 : 0.75, 0.3, 0.2);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        ASSERT_NE(out, nullptr);
        EXPECT_TRUE(AllFinite(*out));
        EXPECT_LE(Vertices(*out), CZorvExplodText::kMaxTextVertices + 6 * text.size() + 2);
        EXPECT_TRUE(std::isfinite(x.getTextLength()));
        EXPECT_LT(seconds, 60.0); // no hang (a guard only: the sanitizers and a busy machine slow it)
        if (name.rfind("boxed-", 0) == 0) {
            EXPECT_GT(x.boxedCharacters(), 0);
        }
        // Whenever a character was boxed the user hears why, once.
        EXPECT_EQ(TooComplexMessages(messages()), x.boxedCharacters() > 0 ? 1 : 0);
    }
    EXPECT_GE(seen, 3);
}
