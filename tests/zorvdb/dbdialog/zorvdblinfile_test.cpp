// The linetype file reader: headers, pattern lines, the lines it skips or swallows, and dashes.
#include "zorvdb/dbdialog/zorvdblinfile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <set>
#include <sstream>

namespace {

// Runs the reader on an in-memory stream, so a case can spell out its exact lines and line ends
// without a file on disk.
std::vector<ZorvDbLinDefinition> ReadLinText(const std::string& text)
{
    std::istringstream in(text);
    return ZorvDbReadLinFile(in);
}

TEST(LinFile, HeaderAndPatternLine)
{
    const auto defs = ReadLinText("*RAIL,Rail - - -\nA,1.0,-0.5,0,-0.5\n");
    ASSERT_EQ(defs.size(), 1u);
    EXPECT_EQ(defs[0].name, CStringW(L"RAIL"));
    EXPECT_EQ(defs[0].description, CStringW(L"Rail - - -"));
    ASSERT_TRUE(defs[0].hasPattern);
    // The pattern line has five comma-separated fields but gives four dashes: the leading A is no
    // dash. Dashes are positive, gaps negative and a dot is 0.
    EXPECT_EQ(ZorvDbLinDashes(defs[0].pattern), (std::vector<double>{1.0, -0.5, 0.0, -0.5}));
}

TEST(LinFile, MalformedFileKeepsWhatTheRulesGive)
{
    // Binary mode hands carriage returns to the reader unchanged; text mode on Windows would drop
    // them before the reader could show that it copes with them.
    std::ifstream in(ZORV_FIXTURES "/lin/malformed.lin", std::ios::binary);
    ASSERT_TRUE(in);
    const auto defs = ZorvDbReadLinFile(in);
    std::vector<std::wstring> names;
    for (const auto& d : defs) names.push_back(d.name.GetString());
    // LOST is swallowed as FIRST's pattern line; the header without comma has no name.
    EXPECT_EQ(names, (std::vector<std::wstring>{L"RAIL", L"FIRST", L"", L"CRLF", L"END"}));
    // FIRST stays without a pattern although a line was consumed for it, so a swallowed header
    // does not count as a pattern.
    EXPECT_FALSE(defs[1].hasPattern);
    EXPECT_EQ(defs[2].description, CStringW(L"NOCOMMA no name here"));
    EXPECT_FALSE(defs[2].hasPattern);
    EXPECT_EQ(defs[3].description, CStringW(L"windows line"));
    EXPECT_EQ(ZorvDbLinDashes(defs[3].pattern), (std::vector<double>{2.0, -1.0, 0.0}));
    EXPECT_FALSE(defs[4].hasPattern);
}

TEST(LinFile, DashesOfOddPatterns)
{
    struct Case {
        const wchar_t* pattern;
        std::vector<double> dashes;
    };
    // A field that gives no finite number becomes 0 and still keeps its place: "1,,2" gives three
    // values, and the empty field after the comma in ".5," gives a closing 0.
    for (const Case& c : {Case{L"", {0.0}}, {L"abc", {0.0}}, {L".5,", {0.5, 0.0}}, {L"  -0.25", {-0.25}},
             {L"1e999,-1e999,nan,inf", {0.0, 0.0, 0.0, 0.0}}, {L"1,,2", {1.0, 0.0, 2.0}}})
        EXPECT_EQ(ZorvDbLinDashes(c.pattern), c.dashes) << CStringA(c.pattern).GetString();
}

TEST(LinFile, HugeDashListAndLongNamesAreReadWhole)
{
    std::string pattern = "A";
    // The index starts at 0, so the values run 1, -0.5, 1, -0.5 and so on; the leading A adds
    // nothing to the expected 100000.
    for (int i = 0; i < 100000; ++i) pattern += i % 2 ? ",-0.5" : ",1";
    const std::string name(10000, 'N');
    const auto defs = ReadLinText("*" + name + ",long\n" + pattern + "\n");
    ASSERT_EQ(defs.size(), 1u);
    EXPECT_EQ(defs[0].name.GetLength(), 10000);
    EXPECT_EQ(ZorvDbLinDashes(defs[0].pattern).size(), 100000u);
}

TEST(LinFile, ShippedFileHasTheCommonLinetypes)
{
    std::ifstream in(ZORV_SOURCE_DIR "/data/ZorvLib.lin", std::ios::binary);
    ASSERT_TRUE(in);
    const auto defs = ZorvDbReadLinFile(in);
    EXPECT_GE(defs.size(), 12u);
    std::set<std::wstring> names;
    for (const auto& d : defs) {
        names.insert(d.name.GetString());
        ASSERT_TRUE(d.hasPattern) << CStringA(d.name).GetString();
        const auto dashes = ZorvDbLinDashes(d.pattern);
        EXPECT_GE(dashes.size(), 2u);
        double length = 0;
        // Gaps are negative, so the length needs absolute values: 1, -0.5, 0, -0.5 adds up to 0 as
        // it stands, but its repeat is 2 long.
        for (double v : dashes) length += std::fabs(v);
        EXPECT_GT(length, 0.0);
        EXPECT_LT(dashes.back(), 0.0) << "a pattern ends with a gap";
    }
    for (const wchar_t* n : {L"DASHED", L"HIDDEN", L"CENTER", L"PHANTOM", L"DOT", L"DASHDOT", L"BORDER", L"DIVIDE"})
        EXPECT_TRUE(names.count(n)) << CStringA(n).GetString();
}

} // namespace
