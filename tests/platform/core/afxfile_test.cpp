/*
 * Checks raw file access, the in-memory file, the regular-file reader and the atomic writer,
 * mostly on real files under zorvtest::TempDir(). Tests that touch the disk make their own names
 * there and remove them as their last step, so a failed ASSERT leaves files behind. Reading is
 * checked through return counts and flags that stay set after the call, refusals through the exact
 * reason text. The last test follows an atomic save from OpenFor through Write to Commit and looks
 * at what the folder holds afterwards.
 */
#include "mfc/afxfile.h"
#include "mfc/zorvatomicfile.h"
#include "mfc/zorvregularfile.h"
#include "support/pipewatchdog.h"
#include "support/testtempdir.h"
#include "win/unicodeconv.h"
#include "platform/core/cstring_print.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>

TEST(CFile, WritesAndReadsRawValues)
{
    const auto path = zorvtest::TempDir() / "zorv_cfile_test.bin";
    {
        // The inner scope ends the writer's life before the same path is opened for reading.
        CFile f;
        ASSERT_TRUE(f.Open(path.c_str(), CFile::modeCreate | CFile::modeWrite));
        const double d = 1.5;
        const std::uint32_t u = 0x01020304;
        f.Write(&d, sizeof d);
        f.Write(&u, sizeof u);
        f.Close();
        // Asked after Close, so the error state has to outlive the open file.
        EXPECT_FALSE(f.HasError());
    }
    CFile f(path.c_str(), CFile::modeRead);
    ASSERT_TRUE(f.IsOpen());
    // 8 bytes of double plus 4 of uint32_t, with no header or padding between them.
    EXPECT_EQ(f.GetLength(), 12u);
    double d = 0;
    std::uint32_t u = 0;
    EXPECT_EQ(f.Read(&d, sizeof d), sizeof d);
    EXPECT_EQ(f.Read(&u, sizeof u), sizeof u);
    EXPECT_EQ(d, 1.5);
    EXPECT_EQ(u, 0x01020304u);
    EXPECT_FALSE(f.HadShortRead());
    // All 12 bytes are used up, so this read gets 0, and the short-read flag turns on here; the
    // two full reads before left it off.
    EXPECT_EQ(f.Read(&u, sizeof u), 0u);
    EXPECT_TRUE(f.HadShortRead());
    f.Close();
    std::filesystem::remove(path);
}

TEST(CFile, OpeningAMissingFileFails)
{
    CFile f;
    EXPECT_FALSE(f.Open("/nonexistent-folder/x.bin", CFile::modeRead));
    EXPECT_TRUE(f.HasError());
    char c;
    // Reading from a file that did not open gives 0 bytes, so a caller that skipped the check sees
    // an empty file.
    EXPECT_EQ(f.Read(&c, 1), 0u);
}

TEST(CMemFile, ShortReadAndWriteLimit)
{
    CMemFile m;
    const std::uint16_t w = 0xBEEF;
    m.Write(&w, 2);
    EXPECT_EQ(m.Data().size(), 2u);
    // The low byte comes first: 0xBEEF is stored as EF BE, the memory order of a little-endian
    // host.
    EXPECT_EQ(m.Data()[0], 0xEF);
    m.SeekToBegin();
    std::uint32_t v = 7;
    // Four bytes are asked for and two are there: the count tells how many arrived, and the flag
    // tells that it was fewer than asked.
    EXPECT_EQ(m.Read(&v, 4), 2u);
    EXPECT_TRUE(m.HadShortRead());

    CMemFile full;
    // The write of 4 bytes against a limit of 3 is refused whole; the 3 bytes that would fit are
    // not stored either.
    full.SetWriteLimit(3);
    full.Write(&v, 4);
    EXPECT_TRUE(full.HasError());
    EXPECT_TRUE(full.Data().empty());
}

TEST(CFile, PathAccessors)
{
    // ED 95 9C is the UTF-8 form of U+D55C, so the wide accessors below must give one character
    // for these three bytes.
    const auto path = zorvtest::TempDir() / "zorv_cfile_\xED\x95\x9C.name.bin";
    CFile f;
    ASSERT_TRUE(f.Open(CStringW(path.c_str()), CFile::modeCreate | CFile::modeWrite));
    EXPECT_EQ(f.GetFilePathA(), path.string());
    EXPECT_EQ(f.GetFilePathUtf8(), path.c_str());
    EXPECT_EQ(f.GetFilePath(), CStringW(path.c_str()));
    EXPECT_EQ(f.GetFileName(), L"zorv_cfile_\uD55C.name.bin");
    // The title loses the last extension alone: ".bin" goes, ".name" stays.
    EXPECT_EQ(f.GetFileTitle(), L"zorv_cfile_\uD55C.name");
    f.Close();
    std::filesystem::remove(path);
    CFile none;
    EXPECT_TRUE(none.GetFilePath().IsEmpty());
    EXPECT_TRUE(none.GetFileName().IsEmpty());
}

TEST(CFile, ReadingOpensOnlyRegularFilesAndNeverWaits)
{
    const auto dir = zorvtest::TempDir() / "regular";
    std::filesystem::create_directories(dir / "folder");
    const std::string pipe = (dir / "pipe").string();
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0644), 0);
    std::filesystem::create_symlink(pipe, dir / "link");
    std::ofstream(dir / "plain.txt") << "plain";
    // Armed before the first open, because opening a FIFO for reading normally blocks until a
    // writer comes. Fired() is asked after the loop to tell a hang from a plain refusal.
    zorvtest::PipeWatchdog watchdog({pipe}, std::chrono::milliseconds(5000));
    // The reason depends on what the path leads to: the symbolic link is followed and gets the
    // pipe's text, while a missing path gets the system's own message.
    struct Case {
        const char* name;
        std::string path;
        const char* reason;
    } cases[] = {{"a pipe", pipe, "it is a pipe (FIFO), not a file"},
                 {"a link to a pipe", (dir / "link").string(), "it is a pipe (FIFO), not a file"},
                 {"a folder", (dir / "folder").string(), "it is a folder, not a file"},
                 {"a device", "/dev/null", "it is a device, not a file"},
                 {"nothing", (dir / "missing").string(), "No such file or directory"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CFile f;
        EXPECT_FALSE(f.Open(c.path.c_str(), CFile::modeRead | CFile::typeBinary));
        EXPECT_EQ(f.OpenFailureReason(), c.reason);
        // The free function must refuse the same paths with the same words as CFile.
        std::string bytes, why;
        EXPECT_FALSE(ZorvReadRegularFile(c.path.c_str(), bytes, 1000, &why));
        EXPECT_EQ(why, c.reason);
    }
    EXPECT_FALSE(watchdog.Fired()) << "an open waited on the pipe";
    CFile plain;
    ASSERT_TRUE(plain.Open((dir / "plain.txt").c_str(), CFile::modeRead));
    EXPECT_TRUE(plain.OpenFailureReason().empty());
    std::string bytes, why;
    EXPECT_TRUE(ZorvReadRegularFile((dir / "plain.txt").c_str(), bytes, 1000, &why));
    EXPECT_EQ(bytes, "plain");
    // "plain" has 5 bytes: a limit of 1000 takes it, a limit of 4 refuses it instead of returning
    // the first 4.
    EXPECT_FALSE(ZorvReadRegularFile((dir / "plain.txt").c_str(), bytes, 4, &why));
    EXPECT_EQ(why, "the file is larger than 4 bytes");
    // Writing is as it was: a pipe is not refused here (saves go through CZorvAtomicFile).
    std::filesystem::remove_all(dir);
}

TEST(CZorvAtomicFile, TheTemporaryNameStaysWithinTheFileNameLimit)
{
    const auto dir = zorvtest::TempDir() / "long";
    std::filesystem::create_directories(dir);
    std::string korean;
    for (int i = 0; i < 83; ++i) korean += "\xEA\xB0\x80"; // three bytes each
    // Names of 247, 248, 255, 255, 253 (83 * 3 + 4) and 4 bytes. All are valid as final names, but
    // a temporary name made by adding to the longest ones would pass 255.
    for (const std::string& name : {std::string(247, 'a'), std::string(248, 'b'), std::string(251, 'c') + ".qdx",
                                    std::string(255, 'd'), korean + ".qdx", std::string(4, 'e')}) {
        SCOPED_TRACE(name.size());
        const std::string target = (dir / name).string();
        CZorvAtomicFile f;
        ASSERT_TRUE(f.OpenFor(target)) << f.FailureReason();
        // The limit holds for one path component, so the folder part is taken off before
        // measuring.
        const std::string temp = std::filesystem::path(f.TemporaryPath()).filename().string();
        EXPECT_LE(temp.size(), 255u);
        EXPECT_EQ(temp.front(), '.');
        // Never cut inside a character: the name is still UTF-8.
        EXPECT_TRUE(unicode::IsValidUtf8(temp));
        f.Write("x", 1);
        ASSERT_TRUE(f.Commit());
        EXPECT_TRUE(std::filesystem::is_regular_file(target));
        // One entry means the temporary file is gone after Commit. The count holds for later names
        // because the target is removed at the end of each round.
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), std::filesystem::directory_iterator()), 1);
        std::filesystem::remove(target);
    }
    std::filesystem::remove_all(dir);
}
