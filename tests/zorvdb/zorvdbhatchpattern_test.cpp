// The hatch pattern file: header names, definition fields, the definitions handed out rotated
// and scaled, and the third-party pattern files read as they are.
#include "testentity.h"

#include "zorvdb/dbobject/dbentity/zorvdbhatchpattern.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <sstream>

namespace {
// ZORV_FIXTURES has to expand to a string literal, because it is joined to the rest of the path by
// literal concatenation at compile time.
const CStringW kSyntaxFile(ZORV_FIXTURES "/hatch/syntax.hpt");

// Reads in binary mode, so line endings reach the parser exactly as they stand on disk. A file
// that cannot be opened gives an empty string rather than an error, so callers notice it only by
// the names they then fail to find.
std::string ReadText(const std::filesystem::path& p)
{
    std::ifstream in(p, std::ios::binary);
    std::ostringstream all;
    all << in.rdbuf();
    return all.str();
}
} // namespace

using HatchPatternTest = ZorvDbTest;

// The name must match the header's text exactly apart from case: a trailing blank or a leading
// comma belongs to the name, so "Spaced " is found and "Spaced" is not.
TEST_F(HatchPatternTest, HeaderNamesMatchWithoutCaseUntrimmedAndFirstWins)
{
    struct Case {
        const wchar_t* name;
        bool found;
        double firstAngleDegrees;
    } cases[] = {
        {L"Stripes", true, 0},   {L"STRIPES", true, 0},      {L"stripes", true, 0}, // the first of two wins
        {L"Spaced ", true, 0},   {L"Spaced", false, 0},      {L",comma right after the star", true, 0},
        {L"Indented", true, 45}, {L"Missing", false, 0},
    };
    for (const Case& c : cases) {
        // A miss is compared with the whole message list, so a message left by an earlier case
        // would make this one fail.
        messages().clear();
        CHatchPattern p(c.name, kSyntaxFile);
        EXPECT_EQ(p.count() > 0, c.found) << CStringA(c.name).GetString();
        // The table is in degrees while loaded definitions hold radians: 45 becomes about 0.785.
        if (c.found) EXPECT_NEAR(p.definitions()[0][0], c.firstAngleDegrees * std::numbers::pi / 180.0, 1e-12);
        else EXPECT_EQ(messages(), std::vector<std::wstring> {L"Pattern not found."});
    }
    // A comment and an empty line inside a block neither end it nor count.
    CHatchPattern indented(L"Indented", kSyntaxFile);
    ASSERT_EQ(indented.count(), 2);
    EXPECT_NEAR(indented.definitions()[1][0], 0.75 * std::numbers::pi, 1e-12);
}

TEST_F(HatchPatternTest, DefinitionFields)
{
    // ParseDefinition leaves the angle in degrees; the conversion to radians shows only in loaded
    // definitions. In "-12.5e1x" the number stops before the x and gives -125, and "abc" holds no
    // number and gives 0 but still takes its place.
    struct Case {
        const char* line;
        std::vector<double> numbers;
    } cases[] = {
        {"45,0,0,0,0.125", {45, 0, 0, 0, 0.125}},
        {"0,0,0,0,1,,0.5,-0.25", {0, 0, 0, 0, 1, 0.5, -0.25}}, // the empty field is skipped
        {"0,0,0,0,1,0.5, ", {0, 0, 0, 0, 1, 0.5, 0}},            // a final blank field is a dot
        {"0,0,0,0,1,", {0, 0, 0, 0, 1}},                         // a final comma alone adds nothing
        {"  -12.5e1x, +3,abc, .5", {-125, 3, 0, 0.5}},           // the number ends where it can
        {"", {}},
        {",,,", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(CHatchPattern::ParseDefinition(c.line), c.numbers) << c.line;
    CHatchPattern fields(L"Fields", kSyntaxFile);
    ASSERT_EQ(fields.count(), 2);
    // Five leading numbers (angle, origin, offset) and two dashes.
    EXPECT_EQ(fields.definitions()[0].size(), 7u);
}

TEST_F(HatchPatternTest, DefinitionsAreHandedOutRotatedAndScaled)
{
    CHatchPattern p(L"Rotated", kSyntaxFile);
    // Worked back from the results below, an origin of (1, 0) scaled by 2 and turned a quarter
    // goes to (0, 2), and an offset of (0, 1) goes to (-2, 0).
    ASSERT_TRUE(p.GetPatternDefInfo(2.0, std::numbers::pi / 2, 0));
    PatDefinition_tag d;
    // False here does not mean failure: d is filled all the same, and the answer only says that no
    // definition follows.
    EXPECT_FALSE(p.GetNextPatternInfo(d)) << "the only definition is the last";
    EXPECT_NEAR(d.angle, std::numbers::pi / 2, 1e-12);
    EXPECT_NEAR(d.origin.x, 0, 1e-12);
    EXPECT_NEAR(d.origin.y, 2, 1e-12);
    EXPECT_NEAR(d.offset.x, -2, 1e-12);
    EXPECT_NEAR(d.offset.y, 0, 1e-12);
    EXPECT_EQ(d.dashCount, 2);
    ASSERT_NE(d.dashes, nullptr);
    EXPECT_EQ(*d.dashes, (std::vector<double> {2, -2}));
    // The length adds the dashes without their signs, 2 + 2; a signed sum would be 0.
    EXPECT_DOUBLE_EQ(d.patternLength, 4);

    CHatchPattern plain(L"Indented", kSyntaxFile);
    ASSERT_TRUE(plain.GetPatternDefInfo(1.0, 0.0, 0));
    // The same d is used again, so the dash count of 2 from the pattern before must be overwritten
    // with 0.
    plain.GetNextPatternInfo(d);
    EXPECT_NEAR(d.angle, std::numbers::pi / 4, 1e-12);
    EXPECT_NEAR(d.offset.length(), 0.125, 1e-12);
    EXPECT_EQ(d.dashCount, 0);
    // With two definitions the valid start indexes are 0 and 1.
    EXPECT_FALSE(plain.GetPatternDefInfo(1.0, 0.0, 2)) << "index beyond the count";
}

TEST_F(HatchPatternTest, CursorAnswersTrueTrueFalseAndAShortDefinitionStops)
{
    CHatchPattern three(L"Three", kSyntaxFile);
    ASSERT_TRUE(three.GetPatternDefInfo(1, 0, 0));
    std::vector<bool> answers;
    std::vector<double> angles;
    for (int i = 0; i < 3; ++i) {
        PatDefinition_tag d;
        // A mark no definition here uses: left unfilled, it would come out as -57 degrees.
        d.angle = -1;
        answers.push_back(three.GetNextPatternInfo(d));
        // Rounding to whole degrees lets the angles be compared exactly.
        angles.push_back(std::round(d.angle * 180 / std::numbers::pi));
    }
    EXPECT_EQ(answers, (std::vector<bool> {true, true, false}));
    EXPECT_EQ(angles, (std::vector<double> {0, 90, 45}));

    CHatchPattern shortDef(L"Short", kSyntaxFile);
    ASSERT_TRUE(shortDef.GetPatternDefInfo(1, 0, 0));
    PatDefinition_tag d;
    EXPECT_TRUE(shortDef.GetNextPatternInfo(d));
    d.angle = 7;
    // False also stands for a refused definition, so the answer alone does not tell a refusal from
    // the last definition; the untouched angle does.
    EXPECT_FALSE(shortDef.GetNextPatternInfo(d));
    EXPECT_EQ(d.angle, 7) << "a refused definition is not filled";
    EXPECT_EQ(shortDef.cursor(), 1) << "and the cursor stays";
}

TEST_F(HatchPatternTest, AnUnknownNameOrFileKeepsTheDefinitions)
{
    CHatchPattern p(L"Three", kSyntaxFile);
    ASSERT_EQ(p.count(), 3);
    EXPECT_FALSE(p.LoadPattern(L"Nothing", kSyntaxFile));
    EXPECT_FALSE(p.LoadPattern(L"Three", CStringW(path("absent.hpt").c_str())));
    EXPECT_EQ(p.count(), 3);
    EXPECT_EQ(messages().size(), 2u);
    CHatchPattern copy(p);
    EXPECT_EQ(copy.definitions(), p.definitions());
    EXPECT_EQ(copy.count(), 3);
}

TEST_F(HatchPatternTest, TheDefaultFileIsBesideTheProgramUnlessTheHostNamesOne)
{
    const std::wstring beside = CHatchPattern::DefaultFile().GetString();
    // "/ZorvLib.hpt" is 12 characters, and the size must exceed 12 so that a folder stands before
    // it.
    EXPECT_TRUE(beside.size() > 12 && beside.substr(beside.size() - 12) == L"/ZorvLib.hpt") << CStringA(beside.c_str()).GetString();
    CHatchPattern::SetDefaultFile(kSyntaxFile);
    CHatchPattern p(L"Three", CStringW());
    EXPECT_EQ(p.count(), 3);
    // The default is static and outlives this test, so the empty name must put it back or later
    // tests would read the syntax file.
    CHatchPattern::SetDefaultFile(CStringW());
    EXPECT_EQ(std::wstring(CHatchPattern::DefaultFile().GetString()), beside);
}

TEST_F(HatchPatternTest, OurPatternFileHoldsTheCommonPatterns)
{
    const std::string text = ReadText(std::filesystem::path(ZORV_FIXTURES).parent_path().parent_path() / "data" / "ZorvLib.hpt");
    const std::vector<std::wstring> names = CHatchPattern::PatternNames(text);
    EXPECT_GE(names.size(), 20u);
    for (const wchar_t* expected : {L"SOLID", L"DIAG45", L"CROSS45", L"BRICK", L"DOTS", L"DASH", L"INSULATION", L"EARTH"})
        EXPECT_NE(std::find(names.begin(), names.end(), expected), names.end()) << CStringA(expected).GetString();
    for (const std::wstring& name : names) {
        std::vector<std::vector<double>> defs;
        ASSERT_TRUE(CHatchPattern::FindPattern(text, name, defs));
        ASSERT_FALSE(defs.empty()) << CStringA(name.c_str()).GetString();
        for (const auto& d : defs) {
            ASSERT_GE(d.size(), 5u) << CStringA(name.c_str()).GetString();
            // The fifth number is the offset across the lines, of either sign; at 0 the lines of a
            // family would fall on one another.
            const double across = std::fabs(d[4]);
            EXPECT_GT(across, 0.0) << "every family has a spacing: " << CStringA(name.c_str()).GetString();
        }
    }
}

TEST_F(HatchPatternTest, ReadsEveryThirdPartyPatternFile)
{
    const std::filesystem::path root = std::filesystem::path(ZORV_SHARED_DATA) / "pat";
    if (!std::filesystem::exists(root)) GTEST_SKIP() << "no shared pattern files";
    int files = 0, patterns = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        // The comparison minds case, so a file ending in ".PAT" is passed over.
        if (entry.path().extension() != ".pat") continue;
        ++files;
        const std::string text = ReadText(entry.path());
        const std::vector<std::wstring> names = CHatchPattern::PatternNames(text);
        ASSERT_FALSE(names.empty()) << entry.path();
        for (const std::wstring& name : names) {
            std::vector<std::vector<double>> defs;
            ASSERT_TRUE(CHatchPattern::FindPattern(text, name, defs)) << entry.path();
            EXPECT_FALSE(defs.empty()) << entry.path();
            for (const auto& d : defs) EXPECT_GE(d.size(), 5u) << entry.path() << " " << CStringA(name.c_str()).GetString();
            ++patterns;
        }
    }
    EXPECT_GE(files, 240);
    EXPECT_GE(patterns, files);
    // Spot checks against the files' own lines.
    const std::string fc = ReadText(root / "freecad" / "FCPAT.pat");
    std::vector<std::vector<double>> square;
    ASSERT_TRUE(CHatchPattern::FindPattern(fc, L"square", square));
    ASSERT_EQ(square.size(), 2u);
    EXPECT_EQ(square[0][1], 1.0);
    EXPECT_EQ(square[1][3], 1.0);
    const std::string brick = ReadText(root / "qcad" / "metric" / "brick.pat");
    std::vector<std::vector<double>> b;
    ASSERT_TRUE(CHatchPattern::FindPattern(brick, L"BRICK", b));
    ASSERT_EQ(b.size(), 3u);
    EXPECT_NEAR(b[1][0], std::numbers::pi / 2, 1e-15);
    // The angle is left out because its conversion to radians is checked with a tolerance above;
    // the other numbers are kept as parsed and compare exactly.
    EXPECT_EQ(std::vector<double>(b[1].begin() + 1, b[1].end()), (std::vector<double> {0, 0, 0, 12.7, 6.35, -6.35}));
}
