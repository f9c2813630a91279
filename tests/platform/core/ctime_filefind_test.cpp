/*
 * Checks calendar time values and wildcard file searches, the latter against real files on disk.
 * The time test builds one fixed moment, reads its fields and formatted text, then adds a span and
 * subtracts to get the same span back. The search tests share a fixture that writes a small tree
 * before a test and deletes it afterwards. Its helper runs a whole search and returns the names as
 * they came, so the expected lists pin the order as well as the matches.
 */
#include "mfc/cfilefind.h"
#include "support/testtempdir.h"
#include "mfc/ctime.h"
#include "platform/core/cstring_print.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>
#include <unistd.h>

namespace fs = std::filesystem;

TEST(CTime, FieldsAndFormat)
{
    const CTime t(2010, 12, 7, 7, 54, 30);
    EXPECT_EQ(t.GetYear(), 2010);
    EXPECT_EQ(t.GetMonth(), 12);
    EXPECT_EQ(t.GetDay(), 7);
    EXPECT_EQ(t.GetHour(), 7);
    EXPECT_EQ(t.GetMinute(), 54);
    EXPECT_EQ(t.GetSecond(), 30);
    // Days count from Sunday as 1, so a Tuesday is 3.
    EXPECT_EQ(t.GetDayOfWeek(), 3); // a Tuesday
    EXPECT_EQ(t.Format("%Y-%m-%d"), "2010-12-07");
    EXPECT_EQ(t.Format(L"%H:%M:%S"), L"07:54:30");
    EXPECT_EQ(t.Format(""), "");
    // Formatting in GMT keeps the expected hour independent of the machine's time zone.
    EXPECT_EQ(CTime(0).FormatGmt("%Y-%m-%d %H"), "1970-01-01 00");

    const CTime later = t + CTimeSpan(1, 2, 3, 4);
    const CTimeSpan d = later - t;
    EXPECT_EQ(d.GetDays(), 1);
    EXPECT_EQ(d.GetHours(), 2);
    EXPECT_EQ(d.GetMinutes(), 3);
    EXPECT_EQ(d.GetSeconds(), 4);
    // 86400 + 2 * 3600 + 3 * 60 + 4 = 93784.
    EXPECT_EQ(d.GetTotalSeconds(), 93784);
    EXPECT_LT(t, later);
    const CTime now = CTime::GetCurrentTime();
    EXPECT_GE(now.GetYear(), 2024);
}

namespace {

class FindTree : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id keeps test processes that run at the same time out of each other's
        // folders.
        root = zorvtest::TempDir() / ("zorv_find_" + std::to_string(::getpid()));
        // Files left by an earlier run with the same id would otherwise show up in the expected
        // lists.
        fs::remove_all(root);
        fs::create_directories(root / "Sample" / "sub");
        // Each file holds five bytes, the length DetailsOfAMatch expects. "b.IFC" is written
        // before "a.ifc", so creation order differs from the sorted order the searches must
        // return.
        for (const char* n : {"b.IFC", "a.ifc", "c.xml", "noext", "\xED\x95\x9C.ifc"})
            std::ofstream(root / "Sample" / n) << "12345";
    }
    void TearDown() override { fs::remove_all(root); }

    std::vector<std::string> Find(const std::string& pattern, std::vector<bool>* dirs = nullptr)
    {
        std::vector<std::string> names;
        CFileFind finder;
        for (BOOL more = finder.FindFile(pattern.c_str()); more;) {
            // FindFile only readies the first match. FindNextFile makes it current and tells
            // whether another follows, so the last match is still recorded after more has turned
            // false.
            more = finder.FindNextFile();
            names.emplace_back(CStringA(finder.GetFileName()).GetString());
            if (dirs) dirs->push_back(finder.IsDots() ? false : finder.IsDirectory());
        }
        return names;
    }

    fs::path root;
};

} // namespace

TEST_F(FindTree, WildcardsWithoutRegardToCase)
{
    const std::string base = root.string();
    EXPECT_EQ(Find(base + "\\SAMPLE\\*.ifc"), (std::vector<std::string>{"a.ifc", "b.IFC", "\xED\x95\x9C.ifc"}));
    // "?" is one character (a Korean syllable is one), so ".." matches "?.*" too.
    EXPECT_EQ(Find(base + "/Sample/?.*"),
              (std::vector<std::string>{"..", "a.ifc", "b.IFC", "c.xml", "\xED\x95\x9C.ifc"}));
    // "*.*" needs no dot in the name: "noext" and "sub" match too. The Korean name comes last
    // because its first byte, ED, is above ASCII.
    EXPECT_EQ(Find(base + "/Sample/*.*"),
              (std::vector<std::string>{".", "..", "a.ifc", "b.IFC", "c.xml", "noext", "sub", "\xED\x95\x9C.ifc"}));
    EXPECT_EQ(Find(base + "/Sample/C.XML"), (std::vector<std::string>{"c.xml"}));
    EXPECT_TRUE(Find(base + "/Sample/*.dwg").empty());
    EXPECT_TRUE(Find(base + "/Missing/*.*").empty());
    // A pattern that ends in a separator has no name part and so finds nothing, not the folder
    // itself.
    EXPECT_TRUE(Find(base + "/Sample/").empty());
}

TEST_F(FindTree, DetailsOfAMatch)
{
    CFileFind finder;
    ASSERT_TRUE(finder.FindFile((root.string() + "/sample/*").c_str()));
    int files = 0, folders = 0, dots = 0;
    for (BOOL more = TRUE; more;) {
        more = finder.FindNextFile();
        if (finder.IsDots()) {
            // Counted apart, so that the folder count stays at 1 for "sub".
            ++dots;
            continue;
        }
        if (finder.IsDirectory()) {
            ++folders;
            EXPECT_EQ(finder.GetFileName(), L"sub");
            EXPECT_TRUE(finder.MatchesMask(CFileFind::kDirectory));
        } else {
            ++files;
            EXPECT_EQ(finder.GetLength(), 5u);
            // The pattern said "sample", but the path carries the spelling found on disk.
            EXPECT_EQ(finder.GetFilePath(), CStringW((root.string() + "/Sample/").c_str()) + finder.GetFileName());
            CTime written;
            EXPECT_TRUE(finder.GetLastWriteTime(written));
            EXPECT_GT(written.GetTime(), 0);
        }
    }
    EXPECT_EQ(files, 5);
    EXPECT_EQ(folders, 1);
    EXPECT_EQ(dots, 2);
    EXPECT_FALSE(finder.FindNextFile());
    finder.Close();
    EXPECT_TRUE(finder.GetFileName().IsEmpty());
}

TEST(CFileFind, MatchWildcardTable)
{
    // The row with C3 89 and C3 A9 compares É with é, so case is ignored beyond ASCII as well.
    struct Case {
        const char* pattern;
        const char* name;
        bool match;
    } cases[] = {
        {"*.ifc", "A.IFC", true}, {"*.ifc", "a.ifcx", false}, {"a*b*c", "aXXbYYc", true}, {"a*b*c", "aXXbYY", false},
        {"?", "", false},        {"*", "", true},            {"\xC3\x89*", "\xC3\xA9t\xC3\xA9", true},
        {"*.*", "noext", true},  {"a?c", "abc", true},       {"a?c", "ac", false},
    };
    for (const auto& c : cases) EXPECT_EQ(CFileFind::MatchWildcard(c.pattern, c.name), c.match) << c.pattern << " " << c.name;
}
