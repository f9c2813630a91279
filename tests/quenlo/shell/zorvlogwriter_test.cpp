/*
 * Tests the log writer against real files. The fixture gives each test a folder of its own, which
 * holds both the redirected registry and the Log folder. A test stores its settings first, because
 * a writer takes them up when it is constructed, and then prepares log files of known size. One
 * Write is then enough to show whether the file is appended to or rotated.
 */
#include "shell/zorvlogwriter.h"
#include "support/testtempdir.h"

#include "registry/registry.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <regex>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

namespace {

class LogWriterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::random_device rd;
        // The random number keeps test runs that share a temporary folder apart.
        m_dir = zorvtest::TempDir() / ("zorv-log-test-" + std::to_string(rd()));
        fs::create_directories(m_dir / "registry");
        // Settings are read from HKEY_LOCAL_MACHINE, so moving its root here makes each test start
        // with none stored.
        RegSetRootFolder(HKEY_LOCAL_MACHINE, (m_dir / "registry").string());
    }
    void TearDown() override
    {
        // The redirection is undone before the folder behind it goes. Deletion takes an error code
        // so that a failure does not throw out of the teardown.
        RegSetRootFolder(HKEY_LOCAL_MACHINE, "");
        std::error_code ec;
        fs::remove_all(m_dir, ec);
    }
    // A failed ASSERT leaves only this helper, and the calling test runs on with the failure
    // recorded. A negative value is stored as its four raw bytes, so -1 goes in as 0xFFFFFFFF.
    void SetSetting(const char* name, LONG value)
    {
        HKEY key = nullptr;
        ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\Tolvik\\Quenlo\\Log", 0, nullptr, 0, KEY_ALL_ACCESS,
                                  nullptr, &key, nullptr),
                  ERROR_SUCCESS);
        ASSERT_EQ(RegSetValueExA(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), 4), ERROR_SUCCESS);
        RegCloseKey(key);
    }
    fs::path Log(const char* suffix = "") const { return m_dir / "Log" / (std::string("Quenlo.log") + suffix); }
    static std::string Read(const fs::path& p)
    {
        // Binary mode keeps the "\r\n" line ends that the tests look for.
        std::ifstream in(p, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    // Replaces the whole file. The temporary stream closes at the end of the statement, so the
    // size is on disk before the next Write. The Log folder must exist already, which is why the
    // tests make the writer first.
    static void Fill(const fs::path& p, std::size_t bytes, char c = 'x')
    {
        std::ofstream(p, std::ios::binary) << std::string(bytes, c);
    }
    fs::path m_dir;
};

}  // namespace

TEST_F(LogWriterTest, DefaultsWithoutSettings)
{
    ZorvLogWriter writer(m_dir.string());
    EXPECT_EQ(writer.GetLogLevel(), 1);
    EXPECT_EQ(writer.GetFileCount(), 3);
    // 1048576 bytes are 1024 KiB, the unit in which MaxLogFileSize is stored.
    EXPECT_EQ(writer.GetSizeLimit(), 1048576);
    EXPECT_EQ(writer.GetLogFilePath(), Log().string());
    EXPECT_TRUE(fs::is_directory(m_dir / "Log"));
    EXPECT_FALSE(writer.IsCollecting());
}

TEST_F(LogWriterTest, LevelValuesTakenOrIgnored)
{
    struct Case {
        LONG stored;
        int level;
    };
    // Only -1, 1 and 2 are taken; another value, 0 included, falls back to the default of 1. Each
    // round overwrites the stored value and needs a new writer to read it.
    for (const Case c : {Case{-1, -1}, Case{1, 1}, Case{2, 2}, Case{0, 1}, Case{3, 1}, Case{-2, 1}}) {
        SetSetting("LogLevel", c.stored);
        ZorvLogWriter writer(m_dir.string());
        EXPECT_EQ(writer.GetLogLevel(), c.level) << c.stored;
    }
}

TEST_F(LogWriterTest, LineFormatAndCollecting)
{
    ZorvLogWriter writer(m_dir.string());
    writer.Write("before %s", "collecting");
    writer.StartCollecting();
    writer.Write("abc %d", 5);
    writer.Write("[%s = %.f] this valid data range is %.f~%.f", "W", 12.0, 0.0, 10.0);
    // Collected messages are the bare formatted text, without the prefix and line end that the
    // file gets. "%.f" prints no decimals, so 12.0 becomes "12".
    EXPECT_EQ(writer.GetMessages(), (std::vector<std::string>{"abc 5", "[W = 12] this valid data range is 0~10"}));

    const std::string text = Read(Log());
    const std::regex line(R"(\[\d+!\d+\] \d{4}-\d{2}-\d{2} \d{2}:\d{2}:\d{2} abc 5\r\n)");
    EXPECT_TRUE(std::regex_search(text, line)) << text;
    EXPECT_NE(text.find("before collecting\r\n"), std::string::npos);

    writer.StartCollecting();  // empties what was collected
    EXPECT_TRUE(writer.GetMessages().empty());
    writer.Write("%s", std::string(5000, 'y').c_str());  // no length limit
    ASSERT_EQ(writer.GetMessages().size(), 1u);
    EXPECT_EQ(writer.GetMessages()[0].size(), 5000u);
}

TEST_F(LogWriterTest, LevelMinusOneWritesNothing)
{
    SetSetting("LogLevel", -1);
    ZorvLogWriter writer(m_dir.string());
    EXPECT_TRUE(fs::is_directory(m_dir / "Log"));  // still created
    writer.StartCollecting();
    writer.Write("nothing %d", 1);
    EXPECT_FALSE(fs::exists(Log()));
    EXPECT_TRUE(writer.GetMessages().empty());
}

TEST_F(LogWriterTest, FileAtTheLimitIsAppendedOneByteOverIsRotated)
{
    SetSetting("MaxLogFileSize", 4);
    ZorvLogWriter writer(m_dir.string());
    ASSERT_EQ(writer.GetSizeLimit(), 4096);

    // The size is checked before the line is written: 4096 is not over the limit of 4 * 1024, so
    // the line is appended and the file ends up larger than the limit.
    Fill(Log(), 4096);
    writer.Write("at the limit");
    EXPECT_FALSE(fs::exists(Log(".1")));
    EXPECT_GT(fs::file_size(Log()), 4096u);

    fs::remove(Log());
    Fill(Log(), 4097, 'a');
    writer.Write("one over");
    ASSERT_TRUE(fs::exists(Log(".1")));
    // The old file is moved whole, and the new line starts a fresh one.
    EXPECT_EQ(Read(Log(".1")), std::string(4097, 'a'));
    EXPECT_NE(Read(Log()).find("one over\r\n"), std::string::npos);
    EXPECT_LT(fs::file_size(Log()), 200u);
}

TEST_F(LogWriterTest, RotationShiftsNumberedFilesAndDropsTheOldest)
{
    SetSetting("MaxLogFileSize", 1);
    ZorvLogWriter writer(m_dir.string());  // three files: current, .1, .2
    // 2000 bytes exceed the limit of 1024 and force a rotation. The different letters show
    // afterwards which file went where.
    Fill(Log(), 2000, 'c');
    Fill(Log(".1"), 10, 'b');
    Fill(Log(".2"), 10, 'a');
    writer.Write("new");
    EXPECT_EQ(Read(Log(".2")), std::string(10, 'b'));  // .1 moved up, old .2 deleted
    EXPECT_EQ(Read(Log(".1")), std::string(2000, 'c'));
    EXPECT_FALSE(fs::exists(Log(".3")));
    EXPECT_NE(Read(Log()).find("new\r\n"), std::string::npos);
}

TEST_F(LogWriterTest, CountOfTwoKeepsOneNumberedFile)
{
    SetSetting("MaxLogFileSize", 1);
    SetSetting("MaxLogFileNumber", 2);
    ZorvLogWriter writer(m_dir.string());
    // With a count of two, the current file takes the place of the old .1, and no .2 is made.
    Fill(Log(), 2000, 'c');
    Fill(Log(".1"), 10, 'b');
    writer.Write("new");
    EXPECT_EQ(Read(Log(".1")), std::string(2000, 'c'));
    EXPECT_FALSE(fs::exists(Log(".2")));
}

// Mended: with a count of 1 the current file used to stay in place (and grow without bound)
// once a file numbered 1 existed; it now replaces that file.
TEST_F(LogWriterTest, CountOfOneStillRotates)
{
    SetSetting("MaxLogFileSize", 1);
    SetSetting("MaxLogFileNumber", 1);
    ZorvLogWriter writer(m_dir.string());
    Fill(Log(), 2000, 'c');
    Fill(Log(".1"), 10, 'b');
    writer.Write("new");
    EXPECT_EQ(Read(Log(".1")), std::string(2000, 'c'));
    EXPECT_LT(fs::file_size(Log()), 200u);
}

// Mended: the limit is computed in 64 bits, so large settings do not wrap to negative limits.
TEST_F(LogWriterTest, LargeSizeLimitDoesNotOverflow)
{
    SetSetting("MaxLogFileSize", 4194304);  // 4 GiB in KiB
    ZorvLogWriter writer(m_dir.string());
    // 4194304 * 1024 is 4294967296, one more than an unsigned 32-bit number can hold.
    EXPECT_EQ(writer.GetSizeLimit(), 4294967296LL);
    writer.Write("small");
    EXPECT_FALSE(fs::exists(Log(".1")));
}

TEST_F(LogWriterTest, UnwritableFolderLosesLinesQuietly)
{
    // A plain file stands where the writer needs a folder, so creating the Log folder fails for
    // any user, whatever their rights.
    fs::path file = m_dir / "plainfile";
    std::ofstream(file) << "x";
    ZorvLogWriter writer(file.string());  // "<file>/Log" cannot be made
    writer.StartCollecting();
    writer.Write("lost %d", 1);
    // Collecting does not depend on the file, so the message is kept although its line is lost.
    EXPECT_EQ(writer.GetMessages(), std::vector<std::string>{"lost 1"});
}

TEST(LogWriterInstance, LogsBesideTheExecutable)
{
    // Runs without the fixture, so neither the registry nor the folder is redirected for the
    // shared instance.
    ZorvLogWriter* a = ZorvLogWriter::GetInstance();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a, ZorvLogWriter::GetInstance());
    EXPECT_EQ(fs::path(a->GetLogFilePath()).parent_path().filename(), "Log");
}
