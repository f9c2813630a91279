/*
 * Checks the system clock calls, the computer and user names, letter classification and the binary
 * archive. The clock test installs a fixed time source, reads it once and removes it again. The
 * name tests first read with ample room, then use that length to judge the answer for a buffer
 * that is too small. The archive test writes values into a memory file, rewinds it and loads them
 * in the same order.
 */
#include "mfc/carchive.h"
#include "win/sysinfo.h"
#include "win/unicodeconv.h"
#include "win/winuser.h"

#include <gtest/gtest.h>

#include <cwchar>
#include <unistd.h>

namespace {
// The clock hands out milliseconds since 1970, so the last three digits, 250, end up in
// wMilliseconds.
std::int64_t FixedClock()
{
    return 1291708470250; // 2010-12-07 07:54:30.250 UTC
}
} // namespace

TEST(SystemTime, UtcWithMillisecondsFromAnInjectedClock)
{
    SetSystemClock(&FixedClock);
    SYSTEMTIME st{};
    GetSystemTime(&st);
    // A null clock brings back the real one. The setting is global, so leaving it out would freeze
    // the time for later tests; the year check below proves the switch.
    SetSystemClock(nullptr);
    EXPECT_EQ(st.wYear, 2010);
    EXPECT_EQ(st.wMonth, 12);
    EXPECT_EQ(st.wDay, 7);
    // SYSTEMTIME counts from Sunday as 0, so Tuesday is 2.
    EXPECT_EQ(st.wDayOfWeek, 2);
    EXPECT_EQ(st.wHour, 7);
    EXPECT_EQ(st.wMinute, 54);
    EXPECT_EQ(st.wSecond, 30);
    EXPECT_EQ(st.wMilliseconds, 250);
    GetSystemTime(&st);
    EXPECT_GE(st.wYear, 2024);
    GetLocalTime(nullptr); // harmless
}

TEST(SystemNames, ComputerAndUserNameBufferRules)
{
    wchar_t name[64];
    DWORD size = 64;
    ASSERT_TRUE(GetComputerNameW(name, &size));
    EXPECT_EQ(size, std::wcslen(name)); // without the terminator
    DWORD small = 1;
    // An empty name would fit into one unit, so the failure can be tested only with a longer one.
    if (size > 0) {
        EXPECT_FALSE(GetComputerNameW(name, &small));
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_BUFFER_OVERFLOW));
        // On failure the size becomes the room needed, terminator included, although success
        // reports the length without it.
        EXPECT_EQ(small, size + 1);
    }

    wchar_t user[256];
    DWORD usize = 256;
    ASSERT_TRUE(GetUserNameW(user, &usize));
    EXPECT_EQ(usize, std::wcslen(user) + 1); // with the terminator
    DWORD tiny = 0;
    EXPECT_FALSE(GetUserNameW(user, &tiny));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
    EXPECT_EQ(tiny, usize);
    EXPECT_FALSE(GetUserNameA(nullptr, nullptr));

    EXPECT_EQ(GetCurrentProcessId(), static_cast<DWORD>(getpid()));
    EXPECT_NE(GetCurrentThreadId(), 0u);
}

TEST(Unicode, LettersWhateverTheLocale)
{
    // 0x110000 lies one past the last Unicode code point and must simply be no letter.
    struct Case {
        char32_t cp;
        bool letter;
    } cases[] = {{U'a', true}, {U'Z', true}, {U'5', false}, {U'-', false}, {U'.', false},
                 {0xD55C, true}, {0x00E9, true}, {0x3000, false}, {0x110000, false}};
    for (const auto& c : cases) EXPECT_EQ(unicode::IsAlpha(c.cp), c.letter) << static_cast<unsigned>(c.cp);
}

TEST(CArchive, CarriesTheFile)
{
    CMemFile mem;
    {
        CArchive ar(&mem, CArchive::store);
        EXPECT_TRUE(ar.IsStoring());
        EXPECT_EQ(ar.GetFile(), &mem);
        ar << static_cast<DWORD>(0x01020304) << 2.5 << static_cast<BYTE>(7);
        ar.Write("xy", 2);
        // Close detaches the file, but the memory file lives on and keeps its bytes.
        ar.Close();
        EXPECT_EQ(ar.GetFile(), nullptr);
    }
    // 4 bytes of DWORD, 8 of double, 1 of BYTE and 2 of raw text make 15, without padding or type
    // marks.
    EXPECT_EQ(mem.Data().size(), 15u);
    // The lowest byte of 0x01020304 comes first.
    EXPECT_EQ(mem.Data()[0], 0x04);
    // Storing left the position at the end, where loading would find nothing.
    mem.SeekToBegin();
    CArchive in(&mem, CArchive::load);
    EXPECT_TRUE(in.IsLoading());
    DWORD d = 0;
    double x = 0;
    BYTE b = 0;
    in >> d >> x >> b;
    EXPECT_EQ(d, 0x01020304u);
    EXPECT_EQ(x, 2.5);
    EXPECT_EQ(b, 7);
    char two[2];
    EXPECT_EQ(in.Read(two, 2), 2u);
    DWORD untouched = 99;
    in >> untouched; // at the end: the value stays, the file notes the short read
    EXPECT_EQ(untouched, 99u);
    EXPECT_TRUE(mem.HadShortRead());
}
