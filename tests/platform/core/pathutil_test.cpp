/*
 * Checks the helpers that turn Windows-style paths into real ones on a case-sensitive file system,
 * and the calls that report the running program's own path. The pure text helpers run from tables
 * without a disk. The resolving tests use a fixture that builds a mixed-case tree, then ask for
 * its entries in the wrong case and compare with the spelling on disk. The module test takes the
 * executable's path as its reference and checks the narrow and wide calls against it, including
 * buffers that are too small.
 */
#include "win/pathutil.h"
#include "support/testtempdir.h"
#include "win/winmodule.h"
#include "win/winuser.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// A temporary folder tree with mixed-case names, removed at the end.
class PathTree : public ::testing::Test {
protected:
    void SetUp() override
    {
        root = zorvtest::TempDir() / ("zorv_pathutil_" + std::to_string(::getpid()));
        // Clears what an interrupted run with the same process id may have left.
        fs::remove_all(root);
        fs::create_directories(root / "Template" / "Sub Dir");
        fs::create_directories(root / "font");
        // "Folder" is a literal of its own because F is a hex digit and would otherwise be read as
        // part of the \x80 escape.
        fs::create_directories(root / "\xED\x95\x9C\xEA\xB8\x80" "Folder");
        Touch(root / "Template" / "Sub Dir" / "Door.XML");
        Touch(root / "font" / "KOSDICES.shx");
        Touch(root / "\xED\x95\x9C\xEA\xB8\x80" "Folder" / "\xC3\x89t\xC3\xA9.txt");
        // These two names differ only in case, so the tree needs a case-sensitive file system.
        // "Both_A.txt" wins a lookup because B (42) sorts before b (62).
        Touch(root / "both_a.txt");
        Touch(root / "Both_A.txt");
    }
    void TearDown() override { fs::remove_all(root); }
    static void Touch(const fs::path& p) { std::ofstream(p) << "x"; }
    std::string R() const { return root.string(); }

    fs::path root;
};

} // namespace

TEST(PathUtil, ToSlashesAndParts)
{
    // Besides turning backslashes round, a run of separators shrinks to one: "a\\b//c" gives
    // "a/b/c".
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {{"a\\b\\c", "a/b/c"}, {"a\\\\b//c", "a/b/c"}, {"\\Log", "/Log"}, {"", ""}, {"x", "x"}};
    for (const auto& c : cases) EXPECT_EQ(pathutil::ToSlashes(c.in), c.out) << c.in;
    EXPECT_EQ(pathutil::FolderOf("a/b\\c.txt"), "a/b");
    EXPECT_EQ(pathutil::FolderOf("c.txt"), "");
    // The root keeps its slash; an empty result would mean that the path has no folder, as for
    // "c.txt".
    EXPECT_EQ(pathutil::FolderOf("/c"), "/");
    EXPECT_EQ(pathutil::FileNameOf("a\\b\\c.txt"), "c.txt");
    EXPECT_EQ(pathutil::Join("a", "b"), "a/b");
    EXPECT_EQ(pathutil::Join("a/", "b"), "a/b");
    EXPECT_EQ(pathutil::Join("", "b"), "b");
}

TEST_F(PathTree, ResolvesWindowsPathsWithoutRegardToCase)
{
    // When a part is missing, the result still holds the parts matched so far and the rest as it
    // was given, and exists is false. Thus "Template\Missing\Door.XML" comes back with slashes
    // under the base.
    struct Case {
        const char* in;
        std::string expected;
        bool exists;
    } cases[] = {
        {"Template\\Sub Dir\\Door.XML", R() + "/Template/Sub Dir/Door.XML", true},
        {"template\\SUB DIR\\door.xml", R() + "/Template/Sub Dir/Door.XML", true},
        {"FONT\\kosdices.SHX", R() + "/font/KOSDICES.shx", true},
        {"\xED\x95\x9C\xEA\xB8\x80" "FOLDER/\xC3\x89T\xC3\x89.TXT",
         R() + "/\xED\x95\x9C\xEA\xB8\x80" "Folder/\xC3\x89t\xC3\xA9.txt", true},
        {"Template\\Missing\\Door.XML", R() + "/Template/Missing/Door.XML", false},
        {"template\\sub dir\\", R() + "/Template/Sub Dir/", true},
        {"BOTH_A.TXT", R() + "/Both_A.txt", true}, // several matches: the first in byte order
        {".\\Template\\..\\font\\KOSDICES.shx", R() + "/./Template/../font/KOSDICES.shx", true},
    };
    for (const auto& c : cases) {
        std::string resolved;
        EXPECT_EQ(pathutil::ResolveExisting(c.in, resolved, R()), c.exists) << c.in;
        EXPECT_EQ(resolved, c.expected) << c.in;
    }
    // An absolute path ignores the base; a relative one without a base uses the current folder.
    EXPECT_EQ(pathutil::Resolve(R() + "\\TEMPLATE\\sub dir", "/elsewhere"), R() + "/Template/Sub Dir");
    // The current folder belongs to the whole process. It is put back before the test ends, so
    // that later tests are not affected and TearDown does not delete the folder the process stands
    // in. A failing EXPECT does not leave the function, so the restoring line is still reached.
    const auto cwd = fs::current_path();
    fs::current_path(root);
    // Without a base the result stays relative: "font", not a full path.
    EXPECT_EQ(pathutil::Resolve("FONT"), "font");
    fs::current_path(cwd);
    EXPECT_EQ(pathutil::Resolve(""), "");
}

TEST_F(PathTree, ShellCharactersAreJustNames)
{
    // Nothing is expanded or executed.
    const std::string tricky = "$(touch " + R() + "/pwned)`id`;*";
    EXPECT_EQ(pathutil::Resolve(tricky, R()), R() + "/" + pathutil::ToSlashes(tricky));
    // This file would exist if a shell had run the touch command inside the name.
    EXPECT_FALSE(fs::exists(root / "pwned"));
}

TEST(ModulePath, ExecutableAndModuleFileName)
{
    const std::string& exe = pathutil::ExecutablePath();
    ASSERT_FALSE(exe.empty());
    EXPECT_TRUE(fs::exists(exe));
    // Tied to the name of the test program, as are the module handle checks below; renaming the
    // program means changing them too.
    EXPECT_EQ(pathutil::FileNameOf(exe), "test_platform_core");
    EXPECT_EQ(pathutil::ExecutableDir(), fs::path(exe).parent_path().string());
    // A leading separator does not make the name absolute here; it is still placed under the
    // program's folder.
    EXPECT_EQ(pathutil::BesideExecutable("\\Log"), pathutil::ExecutableDir() + "/Log");

    char narrow[1024];
    const DWORD n = GetModuleFileNameA(nullptr, narrow, sizeof narrow);
    EXPECT_EQ(n, exe.size());
    EXPECT_EQ(std::string(narrow), exe);
    wchar_t wide[1024];
    // Comparing a count of wide characters with a count of bytes holds only while the program's
    // path is ASCII.
    EXPECT_EQ(GetModuleFileNameW(nullptr, wide, 1024), exe.size());
    EXPECT_EQ(wide[exe.size()], L'\0');

    // Too small: cut, terminated, the size returned and the error set.
    wchar_t small[5] = {L'x', L'x', L'x', L'x', L'x'};
    // Five units hold four characters and the terminator. The array starts full of x, so the zero
    // in small[4] must have been written by the call.
    EXPECT_EQ(GetModuleFileNameW(nullptr, small, 5), 5u);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
    EXPECT_EQ(small[4], L'\0');
    EXPECT_EQ(std::wstring(small), std::wstring(exe.begin(), exe.begin() + 4));
    EXPECT_EQ(GetModuleFileNameA(nullptr, narrow, 0), 0u);

    // No name and the program's own name give the same handle, whatever the case and with ".exe"
    // added.
    EXPECT_EQ(GetModuleHandleW(nullptr), GetModuleHandleA("TEST_PLATFORM_CORE.exe"));
    EXPECT_NE(GetModuleHandleW(L"test_platform_core"), nullptr);
    EXPECT_EQ(GetModuleHandleW(L"other.dll"), nullptr);
    // The address of a local buffer is not a module handle, so the call reports nothing written.
    EXPECT_EQ(GetModuleFileNameA(reinterpret_cast<HMODULE>(narrow), narrow, sizeof narrow), 0u);
}
