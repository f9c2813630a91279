/*
 * Exercises the Win32 registry calls on top of text files, with one file for the current user and
 * one for the local machine. The fixture points both roots at fresh temporary folders, so a test
 * starts without keys and leaves the real settings alone. Values are either written through the
 * API and read back, or placed in the machine file by hand and then read through keys opened
 * afterwards. The root folders are shared by the whole process, so tests in one process must run
 * one after another.
 */
#include "registry/registry.h"
#include "support/testtempdir.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

namespace fs = std::filesystem;

namespace {

// Holds the two root folders of one test. They are set in SetUp before any key is opened and
// changed again in TearDown before the folders are deleted.
class RegistryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::random_device rd;
        // The random number keeps test processes running side by side out of each other's folders.
        m_dir = zorvtest::TempDir() / ("zorv-registry-test-" + std::to_string(rd()));
        // The folders have to exist first, because the stream in WriteMachineFile creates a file
        // but no directory.
        fs::create_directories(m_dir / "user");
        fs::create_directories(m_dir / "machine");
        RegSetRootFolder(HKEY_CURRENT_USER, (m_dir / "user").string());
        RegSetRootFolder(HKEY_LOCAL_MACHINE, (m_dir / "machine").string());
    }
    void TearDown() override
    {
        RegSetRootFolder(HKEY_CURRENT_USER, "");
        RegSetRootFolder(HKEY_LOCAL_MACHINE, "");
        std::error_code ec;
        // One test takes away the write permission of the machine folder, and without it the file
        // inside could not be deleted. The error_code forms keep a failed cleanup from throwing
        // out of TearDown.
        fs::permissions(m_dir / "machine", fs::perms::owner_all, ec);
        fs::remove_all(m_dir, ec);
    }
    // Replaces the whole machine file. The unnamed stream closes at the end of the statement, so
    // the text is on disk before the next registry call. A line in it joins key path and value
    // name with backslashes under the section of the top key.
    void WriteMachineFile(const std::string& text)
    {
        std::ofstream(m_dir / "machine" / "local-machine.ini") << text;
    }
    fs::path m_dir;
};

// Gives 0 when the call leaves the value untouched, so a caller who must tell a missing value from
// a stored zero passes rc. The type is received but not compared.
DWORD QueryDword(HKEY key, const char* name, LONG* rc = nullptr)
{
    DWORD value = 0;
    DWORD size = sizeof(value);
    DWORD type = 0;
    LONG r = RegQueryValueExA(key, name, nullptr, &type, reinterpret_cast<BYTE*>(&value), &size);
    if (rc)
        *rc = r;
    return value;
}

}  // namespace

TEST_F(RegistryTest, RootFilesFollowTheFolders)
{
    EXPECT_EQ(RegGetRootFile(HKEY_CURRENT_USER), (m_dir / "user" / "current-user.ini").string());
    EXPECT_EQ(RegGetRootFile(HKEY_LOCAL_MACHINE), (m_dir / "machine" / "local-machine.ini").string());
    // No folder was set for this root, so it has no file.
    EXPECT_EQ(RegGetRootFile(HKEY_CLASSES_ROOT), "");
}

TEST_F(RegistryTest, CreateSetQueryRoundTrip)
{
    HKEY key = nullptr;
    DWORD disposition = 0;
    // One call creates all the missing levels of the path, and the disposition tells that the key
    // was not there before.
    ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\Tolvik\\Quenlo\\Settings", 0, nullptr,
                              REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, &key, &disposition),
              ERROR_SUCCESS);
    EXPECT_EQ(disposition, static_cast<DWORD>(REG_CREATED_NEW_KEY));
    DWORD look = 214;
    EXPECT_EQ(RegSetValueExA(key, "ApplicationLook", 0, REG_DWORD, reinterpret_cast<BYTE*>(&look), 4), ERROR_SUCCESS);
    const char text[] = "기둥 text";
    // The size counts the terminating zero, as REG_SZ expects. In UTF-8 the text takes 6 + 1 + 4
    // bytes and one for the zero, 12 in all.
    EXPECT_EQ(RegSetValueExA(key, "Name", 0, REG_SZ, reinterpret_cast<const BYTE*>(text), sizeof(text)), ERROR_SUCCESS);
    // The leading zero byte would cut the value short if it were handled as text anywhere on its
    // way to the file and back.
    const BYTE blob[] = {0, 1, 0xFE};
    EXPECT_EQ(RegSetValueExA(key, "Blob", 0, REG_BINARY, blob, 3), ERROR_SUCCESS);
    EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);

    // Opened again with other case in the path and the value name.
    ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "SOFTWARE\\tolvik\\Quenlo\\settings", 0, KEY_READ, &key), ERROR_SUCCESS);
    LONG rc = 0;
    EXPECT_EQ(QueryDword(key, "applicationlook", &rc), 214u);
    EXPECT_EQ(rc, ERROR_SUCCESS);

    DWORD type = 0;
    DWORD size = 0;
    // A null buffer asks only for the type and the size needed.
    ASSERT_EQ(RegQueryValueExA(key, "Name", nullptr, &type, nullptr, &size), ERROR_SUCCESS);
    EXPECT_EQ(type, static_cast<DWORD>(REG_SZ));
    EXPECT_EQ(size, sizeof(text));
    char small[4];
    DWORD smallSize = sizeof(small);
    // Four bytes are too few: the call fails, but smallSize then holds the full size, so a caller
    // can allocate and try again.
    EXPECT_EQ(RegQueryValueExA(key, "Name", nullptr, nullptr, reinterpret_cast<BYTE*>(small), &smallSize), ERROR_MORE_DATA);
    EXPECT_EQ(smallSize, sizeof(text));
    char buffer[64];
    // The size goes in as the capacity and comes out as the length, so it has to be set again
    // before every query.
    size = sizeof(buffer);
    ASSERT_EQ(RegQueryValueExA(key, "Name", nullptr, nullptr, reinterpret_cast<BYTE*>(buffer), &size), ERROR_SUCCESS);
    EXPECT_STREQ(buffer, text);

    BYTE got[8] = {};
    size = sizeof(got);
    ASSERT_EQ(RegQueryValueExA(key, "Blob", nullptr, &type, got, &size), ERROR_SUCCESS);
    EXPECT_EQ(type, static_cast<DWORD>(REG_BINARY));
    ASSERT_EQ(size, 3u);
    EXPECT_EQ(std::memcmp(got, blob, 3), 0);

    wchar_t wide[32];
    // Also for the wide call the size is in bytes, not characters. The text was stored through the
    // narrow function and has to arrive converted.
    size = sizeof(wide);
    HKEY wkey = nullptr;
    ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, L"Software\\Tolvik\\Quenlo\\Settings", 0, KEY_READ, &wkey), ERROR_SUCCESS);
    ASSERT_EQ(RegQueryValueExW(wkey, L"Name", nullptr, &type, reinterpret_cast<BYTE*>(wide), &size), ERROR_SUCCESS);
    EXPECT_EQ(std::wstring(wide), L"기둥 text");
    RegCloseKey(wkey);

    EXPECT_EQ(RegDeleteValueA(key, "Blob"), ERROR_SUCCESS);
    size = sizeof(got);
    EXPECT_EQ(RegQueryValueExA(key, "Blob", nullptr, nullptr, got, &size), ERROR_FILE_NOT_FOUND);
    RegCloseKey(key);
}

TEST_F(RegistryTest, MissingKeysAndValues)
{
    HKEY key = nullptr;
    EXPECT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\Nobody", 0, KEY_READ, &key), ERROR_FILE_NOT_FOUND);
    // A failed open leaves no handle behind.
    EXPECT_EQ(key, nullptr);
    // A root without a file is a bad handle, which is a different answer from a key that does not
    // exist.
    EXPECT_EQ(RegOpenKeyExA(HKEY_CLASSES_ROOT, "x", 0, KEY_READ, &key), ERROR_INVALID_HANDLE);
    EXPECT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "x", 0, KEY_READ, nullptr), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(RegCloseKey(nullptr), ERROR_INVALID_HANDLE);

    WriteMachineFile("[SOFTWARE]\nTolvik\\Quenlo\\Log\\LogLevel=2\n");
    // The file has no entry for the key itself; the key exists because a value lies beneath it.
    ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\Tolvik\\Quenlo\\Log", 0, KEY_READ, &key), ERROR_SUCCESS);
    LONG rc = 0;
    QueryDword(key, "MaxLogFileSize", &rc);
    EXPECT_EQ(rc, ERROR_FILE_NOT_FOUND);
    RegCloseKey(key);
}

TEST_F(RegistryTest, HandWrittenValuesAreTyped)
{
    // The form of the text decides the type: a plain number and the dword: prefix both read as
    // numbers, and anything else as a string.
    WriteMachineFile("[SOFTWARE]\n"
                     "Tolvik\\Quenlo\\Log\\LogLevel=-1\n"
                     "Tolvik\\Quenlo\\Log\\MaxLogFileSize=dword:00000004\n"
                     "Tolvik\\Quenlo\\Log\\Note=hello\n");
    HKEY key = nullptr;
    // This key holds no value of its own, only a subkey, and still opens. Log is then opened
    // relative to it.
    ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\Tolvik\\Quenlo", 0, KEY_READ, &key), ERROR_SUCCESS);
    HKEY log = nullptr;
    ASSERT_EQ(RegOpenKeyExA(key, "Log", 0, KEY_READ, &log), ERROR_SUCCESS);
    // The DWORD holds 0xFFFFFFFF, which is -1 when taken as a signed number.
    EXPECT_EQ(static_cast<int32_t>(QueryDword(log, "LogLevel")), -1);
    EXPECT_EQ(QueryDword(log, "MaxLogFileSize"), 4u);
    DWORD type = 0;
    DWORD size = 0;
    ASSERT_EQ(RegQueryValueExA(log, "Note", nullptr, &type, nullptr, &size), ERROR_SUCCESS);
    EXPECT_EQ(type, static_cast<DWORD>(REG_SZ));
    // Five letters and the terminating zero.
    EXPECT_EQ(size, 6u);
    RegCloseKey(log);
    RegCloseKey(key);
}

TEST_F(RegistryTest, ReadOnlyRootRefusesWriteAccess)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "file permissions do not bind the superuser";
    WriteMachineFile("[SOFTWARE]\nTolvik\\Quenlo\\Log\\LogLevel=2\n");
    fs::permissions(m_dir / "machine" / "local-machine.ini", fs::perms::owner_read);
    // The file is written and locked before the folder, since afterwards nothing can be created
    // there. The execute bit stays so that the file can still be reached for reading.
    fs::permissions(m_dir / "machine", fs::perms::owner_read | fs::perms::owner_exec);
    HKEY key = nullptr;
    // Write access is refused when the key is opened, not only at the first write. The same key
    // opens for reading just below.
    EXPECT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\Tolvik\\Quenlo\\Log", 0, KEY_READ | KEY_WRITE, &key),
              ERROR_ACCESS_DENIED);
    ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\Tolvik\\Quenlo\\Log", 0, KEY_READ, &key), ERROR_SUCCESS);
    EXPECT_EQ(QueryDword(key, "LogLevel"), 2u);
    DWORD v = 1;
    // A handle opened with KEY_READ alone cannot set a value.
    EXPECT_EQ(RegSetValueExA(key, "LogLevel", 0, REG_DWORD, reinterpret_cast<BYTE*>(&v), 4), ERROR_ACCESS_DENIED);
    RegCloseKey(key);
}

TEST_F(RegistryTest, BadArgumentsAreRefused)
{
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, "K", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr), ERROR_SUCCESS);
    BYTE two[2] = {1, 2};
    // A REG_DWORD has to be exactly four bytes long; two are refused rather than padded.
    EXPECT_EQ(RegSetValueExA(key, "D", 0, REG_DWORD, two, 2), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(RegSetValueExA(key, "D", 0, REG_DWORD, nullptr, 4), ERROR_INVALID_PARAMETER);
    DWORD d = 0;
    // A buffer without a size is refused, as the call could not know how much fits.
    EXPECT_EQ(RegQueryValueExA(key, "D", nullptr, nullptr, reinterpret_cast<BYTE*>(&d), nullptr), ERROR_INVALID_PARAMETER);
    RegCloseKey(key);
}

TEST_F(RegistryTest, CorruptFileReadsAsEmpty)
{
    // The length is given because the text starts with a zero byte, at which a plain C string
    // would end. The 38 bytes include a section header without its closing bracket, so no SOFTWARE
    // key comes out of it.
    WriteMachineFile(std::string("\x00\xff[[[\n=\n[SOFTWARE\nTolvik\\x=hex(zz):qq\n", 38));
    HKEY key = nullptr;
    EXPECT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\Tolvik\\Quenlo\\Log", 0, KEY_READ, &key), ERROR_FILE_NOT_FOUND);
    // The file changes between two opens in the same process, and the second open has to see the
    // new contents.
    WriteMachineFile("[SOFTWARE]\nTolvik\\Bad\\V=hex(zz):qq\nTolvik\\Bad\\W=dword:xyz\n");
    ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\Tolvik\\Bad", 0, KEY_READ, &key), ERROR_SUCCESS);
    DWORD type = 0;
    DWORD size = 0;
    // Values that do not decode as their prefix says are texts.
    EXPECT_EQ(RegQueryValueExA(key, "V", nullptr, &type, nullptr, &size), ERROR_SUCCESS);
    EXPECT_EQ(type, static_cast<DWORD>(REG_SZ));
    EXPECT_EQ(RegQueryValueExA(key, "W", nullptr, &type, nullptr, &size), ERROR_SUCCESS);
    EXPECT_EQ(type, static_cast<DWORD>(REG_SZ));
    RegCloseKey(key);
}
