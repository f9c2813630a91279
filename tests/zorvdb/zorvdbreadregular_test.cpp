// The library reads only regular files, and never waits: a drawing, a block file, a font, the
// pattern file or an alias file that is a pipe (FIFO), a device or a folder is refused at once
// with its reason. A font file that is there but cannot be read (empty, one byte, a pipe) is
// named once; its texts are not drawn.
#include "entityfixture.h"

#include "support/pipewatchdog.h"

#include "zorvdb/dbcommand/zorvtablefile.h"
#include "zorvdb/dbobject/dbentity/zorvdbhatch.h"
#include "zorvdb/dbobject/dbentity/zorvdbtext.h"
#include "zorvdb/dbobject/dbentity/zorvexplodtext.h"
#include "zorvdb/dbobject/zorvdbtextstyletable.h"

#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>

using namespace entitytest;

namespace {

using ReadRegularClock = std::chrono::steady_clock;
// Far more than any of these reads takes, far less than a test run may wait.
constexpr std::chrono::milliseconds kReadRegularNeverWaits(5000);

std::string ReadRegularNarrow(const std::wstring& w) { return CStringA(w.c_str()).GetString(); }

std::size_t ReadRegularCount(const std::vector<std::wstring>& messages, const std::wstring& part)
{
    return static_cast<std::size_t>(std::count_if(messages.begin(), messages.end(), [&](const std::wstring& m) {
        return m.find(part) != std::wstring::npos;
    }));
}

} // namespace

class ReadRegularTest : public EntityTest {
protected:
    void SetUp() override
    {
        EntityTest::SetUp();
        CZorvExplodText::ForgetShownMessages();
        m_pipe = path("pipe.qdx");
        ASSERT_EQ(::mkfifo(m_pipe.c_str(), 0644), 0);
        std::filesystem::create_directories(path("folder.qdx"));
        std::filesystem::create_symlink(m_pipe, path("link-to-pipe.qdx"));
        ASSERT_TRUE(db->SaveAs(CStringW(path("plain.qdx").c_str())));
    }
    void TearDown() override
    {
        ZorvDbSetVectorFontPath(L"");
        CHatchPattern::SetDefaultFile(CStringW());
        CZorvExplodText::ForgetShownMessages();
        EntityTest::TearDown();
    }
    // Runs `read` under the watchdog; the time it took.
    std::chrono::milliseconds Timed(const std::vector<std::string>& pipes, const std::function<void()>& read)
    {
        zorvtest::PipeWatchdog watchdog(pipes, kReadRegularNeverWaits);
        const auto t0 = ReadRegularClock::now();
        read();
        const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(ReadRegularClock::now() - t0);
        EXPECT_FALSE(watchdog.Fired()) << "the read waited on a pipe";
        return took;
    }
    std::string m_pipe;
};

TEST_F(ReadRegularTest, APipeADeviceOrAFolderOpenedAsADrawingIsRefusedAtOnceWithItsReason)
{
    struct Case {
        const char* name;
        std::string file;
        const wchar_t* reason;
    } cases[] = {
        {"a pipe", m_pipe, L"it is a pipe (FIFO), not a file"},
        {"a link to a pipe", path("link-to-pipe.qdx"), L"it is a pipe (FIFO), not a file"},
        {"a folder", path("folder.qdx"), L"it is a folder, not a file"},
        {"/dev/null", "/dev/null", L"it is a device, not a file"},
        {"a missing file", path("missing.qdx"), L"the file could not be opened: No such file or directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // As a drawing opened, and as a block read from a file.
        CZorvDbDatabase target;
        bool read = true;
        Timed({m_pipe}, [&] { read = target.ReadFrom(CStringW(c.file.c_str())); });
        EXPECT_FALSE(read);
        EXPECT_EQ(target.LastFileError(), c.reason) << ReadRegularNarrow(target.LastFileError());
        EXPECT_EQ(target.LastFileFailure(), std::string(c.name) == "a missing file"
                                                ? CZorvDbDatabase::FileFailure::kOther
                                                : CZorvDbDatabase::FileFailure::kNotAFile);
        _gpDatabase = db.get();
        CZorvDbBlockTableRecord* block = nullptr;
        Timed({m_pipe}, [&] { block = db->ReadAsBlock(CStringW(c.file.c_str())); });
        EXPECT_EQ(block, nullptr);
        EXPECT_EQ(db->LastFileError(), c.reason);
    }
    // A regular file reads as before; an empty one ends before its first record.
    CZorvDbDatabase plain;
    EXPECT_TRUE(plain.ReadFrom(CStringW(path("plain.qdx").c_str()))) << ReadRegularNarrow(plain.LastFileError());
    std::ofstream(path("empty.qdx")).close();
    CZorvDbDatabase empty;
    EXPECT_FALSE(empty.ReadFrom(CStringW(path("empty.qdx").c_str())));
    EXPECT_EQ(empty.LastFileError(), L"the file ends before its last record");
}

TEST_F(ReadRegularTest, PipesInTheFontFolderOrAsThePatternOrAliasFileAreNeverWaitedOn)
{
    // The default style's fonts, as pipes under their own name and under another letter case.
    std::filesystem::create_directories(path("font"));
    const std::string normal = path("font/KOSDICES.shx"), big = path("font/kosdichs.shx");
    ASSERT_EQ(::mkfifo(normal.c_str(), 0644), 0);
    ASSERT_EQ(::mkfifo(big.c_str(), 0644), 0);
    ZorvDbSetVectorFontPath(CStringW(path("font").c_str()).GetString());
    const std::vector<std::string> pipes = {m_pipe, normal, big};
    std::unique_ptr<CZorvDbDatabase> fresh;
    // A new drawing asks its default style's fonts whether they write vertically.
    Timed(pipes, [&] { fresh = std::make_unique<CZorvDbDatabase>(); });
    ASSERT_TRUE(fresh);
    CZorvDbTextStyleTableRecord* standard = nullptr;
    ASSERT_TRUE(fresh->textStyleTable()->getRecord(L"STANDARD", standard));
    EXPECT_FALSE(standard->isVerticalFont());
    _gpDatabase = db.get();

    // A text in those fonts: nothing drawn, each font named once.
    auto* text = add(new CZorvDbText(CZorvGePoint2d(0, 0), L"Zorv", CZorvDbObjectId(), 2.0, 0.0));
    Timed(pipes, [&] {
        record(*text);
        text->setTextString(L"again");
        record(*text);
    });
    EXPECT_EQ(ReadRegularCount(messages(), L"cannot be read: it is a pipe (FIFO), not a file"), 2u)
        << (messages().empty() ? std::string() : ReadRegularNarrow(messages().front()));
    EXPECT_EQ(ReadRegularCount(messages(), CStringW(normal.c_str()).GetString()), 1u);

    // The pattern file and an alias file.
    CHatchPattern::SetDefaultFile(CStringW(m_pipe.c_str()));
    messages().clear();
    Timed(pipes, [&] { CZorvDbHatch hatch(CStringW(L"LINE"), 1.0, 0.0); });
    EXPECT_EQ(ReadRegularCount(messages(), L"Pattern not found."), 1u);
    std::vector<CStringW> lines;
    ZorvDbTableFile::Status status = ZorvDbTableFile::Status::Ok;
    Timed(pipes, [&] { status = ZorvDbTableFile::Read(CStringW(m_pipe.c_str()), lines); });
    EXPECT_EQ(status, ZorvDbTableFile::Status::Missing);
}

TEST_F(ReadRegularTest, AFontThatCannotBeReadIsNamedOnceAndItsTextsAreNotDrawn)
{
    std::filesystem::create_directories(path("font"));
    ZorvDbSetVectorFontPath(CStringW(path("font").c_str()).GetString());
    struct Case {
        const char* name;
        std::string bytes;
        const wchar_t* reason;
    } cases[] = {{"an empty file", "", L"it is empty"},
                 {"one byte", "x", L"it holds no stroke font"},
                 {"a text", "not a font at all, only words", L"it holds no stroke font"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CZorvExplodText::ForgetShownMessages();
        messages().clear();
        std::ofstream(path("font/KOSDICES.shx"), std::ios::binary) << c.bytes;
        auto* text = add(new CZorvDbText(CZorvGePoint2d(0, 0), L"Zorv", CZorvDbObjectId(), 2.0, 0.0));
        for (int i = 0; i < 3; ++i) {
            text->setTextString(i % 2 ? L"again" : L"Zorv");
            const std::vector<CZorvGdiRecord> drawn = record(*text);
            EXPECT_TRUE(std::none_of(drawn.begin(), drawn.end(), [](const CZorvGdiRecord& r) {
                return r.call == "LineTo" || r.call == "Polyline";
            }));
        }
        ASSERT_EQ(messages().size(), 1u) << "named once";
        EXPECT_NE(messages()[0].find(L"KOSDICES.shx\" cannot be read: "), std::wstring::npos) << ReadRegularNarrow(messages()[0]);
        EXPECT_NE(messages()[0].find(c.reason), std::wstring::npos) << ReadRegularNarrow(messages()[0]);
        EXPECT_NE(messages()[0].find(L"Texts that use it are not drawn"), std::wstring::npos);
    }
    // A font that is not there at all is absent, as a style may name one the host lacks: said by
    // nothing.
    std::filesystem::remove(path("font/KOSDICES.shx"));
    CZorvExplodText::ForgetShownMessages();
    messages().clear();
    auto* text = add(new CZorvDbText(CZorvGePoint2d(0, 0), L"Zorv", CZorvDbObjectId(), 2.0, 0.0));
    record(*text);
    EXPECT_TRUE(messages().empty());
}
