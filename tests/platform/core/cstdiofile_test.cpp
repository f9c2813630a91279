/*
 * Checks line reading and writing of CStdioFile on small files with exact bytes. The two helpers
 * do the shared work: one puts the bytes on disk, the other reads them back line by line as narrow
 * or wide strings. The string overload of ReadString drops line ends, while the buffer overload
 * keeps them.
 */
#include "mfc/cstdiofile.h"
#include "support/testtempdir.h"
#include "platform/core/cstring_print.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Writes the bytes in binary mode so line ends reach the disk as given. The stream is a temporary,
// closed at the end of its statement, so the file is complete when the path is returned. The
// process id keeps test processes running side by side apart; the caller removes the file.
fs::path TempFile(const std::string& name, const std::string& bytes)
{
    const fs::path p = zorvtest::TempDir() / ("zorv_stdio_" + std::to_string(::getpid()) + "_" + name);
    std::ofstream(p, std::ios::binary) << bytes;
    return p;
}

// Reads until ReadString returns false. A blank line must therefore return true with an empty
// text, or the lines after it would be lost.
template <class StringT>
std::vector<StringT> ReadAll(const fs::path& p)
{
    CStdioFile f;
    EXPECT_TRUE(f.Open(p.c_str(), CFile::modeRead | CFile::typeText));
    std::vector<StringT> lines;
    StringT line;
    while (f.ReadString(line)) lines.push_back(line);
    return lines;
}

} // namespace

TEST(CStdioFile, ReadStringStripsLineEnds)
{
    // A line ends at LF, and a CR right before it goes too; a CR elsewhere stays in the text. A
    // final LF opens no further line, a last line without one still counts, and a leading byte
    // order mark is dropped.
    struct Case {
        const char* name;
        std::string bytes;
        std::vector<CStringA> lines;
    } cases[] = {
        {"crlf", "1\tl line ; comment\r\n;skip\r\n\r\nlast", {"1\tl line ; comment", ";skip", "", "last"}},
        {"lf", "a\nb\n", {"a", "b"}},
        {"empty", "", {}},
        {"lone_cr", "a\rb\r\n", {"a\rb"}},
        {"bom", "\xEF\xBB\xBFhead\nx", {"head", "x"}},
        {"only_newline", "\n", {""}},
    };
    for (const auto& c : cases) {
        const fs::path p = TempFile(c.name, c.bytes);
        EXPECT_EQ(ReadAll<CStringA>(p), c.lines) << c.name;
        fs::remove(p);
    }
}

TEST(CStdioFile, WideLinesFromUtf8AndKoreanCodePage)
{
    // One UTF-8 line, one line in the Korean code page ("한글").
    const fs::path p = TempFile("ko", "\xED\x95\x9C\xEA\xB8\x80 utf8\r\n\xC7\xD1\xB1\xDB cp949\r\n");
    // The encoding is decided line by line: C7 D1 B1 DB is not valid UTF-8, so the second line is
    // read by the Korean code page.
    const auto wide = ReadAll<CStringW>(p);
    ASSERT_EQ(wide.size(), 2u);
    EXPECT_EQ(wide[0], L"\uD55C\uAE00 utf8");
    EXPECT_EQ(wide[1], L"\uD55C\uAE00 cp949");
    const auto narrow = ReadAll<CStringA>(p);
    ASSERT_EQ(narrow.size(), 2u);
    // Narrow lines come out as UTF-8, so these bytes differ from those in the file.
    EXPECT_EQ(narrow[1], "\xED\x95\x9C\xEA\xB8\x80 cp949");
    fs::remove(p);
}

TEST(CStdioFile, ReadIntoBuffer)
{
    const fs::path p = TempFile("buf", "abcdef\r\nxy\n");
    CStdioFile f(p.c_str(), CFile::modeRead);
    ASSERT_TRUE(f.IsOpen());
    // Room for three characters and the terminator, so "abcdef" takes two reads.
    char buf[4];
    EXPECT_STREQ(f.ReadString(buf, 4), "abc");
    EXPECT_STREQ(f.ReadString(buf, 4), "def");
    EXPECT_STREQ(f.ReadString(buf, 4), "\n"); // the line end of "abcdef" that did not fit before
    EXPECT_STREQ(f.ReadString(buf, 4), "xy\n");
    EXPECT_EQ(f.ReadString(buf, 4), nullptr);
    fs::remove(p);
}

TEST(CStdioFile, WriteStringWithoutCreatingOrTruncating)
{
    const fs::path p = TempFile("w", "0123456789");
    {
        // Opened for writing without modeCreate: the file must exist, writing starts at its beginning.
        CStdioFile f;
        // Five bytes are written (three for U+D55C, the tab, the z) over the first five of ten, so
        // "56789" must remain.
        ASSERT_TRUE(f.Open(p.c_str(), CFile::modeWrite | CFile::typeText));
        f.WriteString(L"\uD55C\t");
        f.WriteString("z");
        f.Close();
        EXPECT_FALSE(f.HasError());
    }
    std::ifstream in(p, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(bytes, "\xED\x95\x9C\tz56789");
    fs::remove(p);

    CStdioFile missing;
    // Without modeCreate a missing file is an error, and the attempt must not leave an empty one.
    EXPECT_FALSE(missing.Open((p.string() + ".none").c_str(), CFile::modeWrite | CFile::typeText));
    EXPECT_FALSE(fs::exists(p.string() + ".none"));
}
