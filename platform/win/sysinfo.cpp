/*
 * Answers the Windows calls for time, names and identifiers with POSIX and Linux ones. Both time
 * calls take NowMs, which prefers a clock set through SetSystemClock, and let Fill split it into
 * calendar fields. The name calls fetch narrow text from HostName or UserName, widen it for the W
 * forms, and leave the length and error rules to CopyName.
 */
#include "win/sysinfo.h"

#include "win/unicodeconv.h"
#include "win/winuser.h"

#include <chrono>
#include <climits>
#include <ctime>
#include <pwd.h>
#include <string>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

SystemClockFn g_clock = nullptr;

std::int64_t NowMs()
{
    if (g_clock) return g_clock();
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

void Fill(LPSYSTEMTIME out, std::int64_t ms, bool local)
{
    if (!out) return;
    std::int64_t secs = ms / 1000;
    std::int64_t rest = ms % 1000;
    // Division truncates toward zero, so times before 1970 need a borrow: -1 ms gives secs 0 and
    // rest -1, which become -1 and 999.
    if (rest < 0) {
        rest += 1000;
        --secs;
    }
    const std::time_t t = static_cast<std::time_t>(secs);
    std::tm tm{};
    // The conversion fails when the year does not fit tm_year; the result is then 1970-01-01, a
    // Thursday (4).
    if (!(local ? localtime_r(&t, &tm) : gmtime_r(&t, &tm))) {
        *out = SYSTEMTIME{1970, 1, 4, 1, 0, 0, 0, 0};
        return;
    }
    out->wYear = static_cast<WORD>(tm.tm_year + 1900);
    out->wMonth = static_cast<WORD>(tm.tm_mon + 1);
    out->wDayOfWeek = static_cast<WORD>(tm.tm_wday);
    out->wDay = static_cast<WORD>(tm.tm_mday);
    out->wHour = static_cast<WORD>(tm.tm_hour);
    out->wMinute = static_cast<WORD>(tm.tm_min);
    // A leap second can arrive as 60, while SYSTEMTIME stops at 59.
    out->wSecond = static_cast<WORD>(tm.tm_sec > 59 ? 59 : tm.tm_sec);
    out->wMilliseconds = static_cast<WORD>(rest);
}

std::string HostName()
{
    char buf[256] = {};
    if (gethostname(buf, sizeof buf - 1) != 0) return {};
    return buf;
}

std::string UserName()
{
    const long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    std::string scratch(size > 0 ? static_cast<std::size_t>(size) : 16384, '\0');
    passwd pw{};
    passwd* found = nullptr;
    // A user without an entry gives 0 with `found` null, so both are tested. The name points into
    // `scratch` and is copied into the result before that goes away.
    if (getpwuid_r(geteuid(), &pw, scratch.data(), scratch.size(), &found) == 0 && found && found->pw_name)
        return found->pw_name;
    if (const char* login = getlogin()) return login;
    return {};
}

// Copies `text` for the two name calls; `withTerminator` tells which length a success reports.
template <class CharT>
BOOL CopyName(const std::basic_string<CharT>& text, CharT* buffer, DWORD* size, bool withTerminator, DWORD tooSmall)
{
    if (!size) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    const DWORD needed = static_cast<DWORD>(text.size() + 1);
    if (!buffer || *size < needed) {
        *size = needed;
        SetLastError(tooSmall);
        return FALSE;
    }
    // copy() writes no terminator, so the next line adds it. For "bob" `needed` is 4: the user
    // calls report 4, the computer calls 3.
    text.copy(buffer, text.size());
    buffer[text.size()] = CharT();
    *size = withTerminator ? needed : needed - 1;
    return TRUE;
}

} // namespace

void SetSystemClock(SystemClockFn clock) { g_clock = clock; }

void GetSystemTime(LPSYSTEMTIME time) { Fill(time, NowMs(), false); }

void GetLocalTime(LPSYSTEMTIME time) { Fill(time, NowMs(), true); }

BOOL GetComputerNameA(LPSTR buffer, DWORD* size)
{
    return CopyName(HostName(), buffer, size, false, ERROR_BUFFER_OVERFLOW);
}

BOOL GetComputerNameW(LPWSTR buffer, DWORD* size)
{
    // Widened first, so that the sizes count wchar_t units and not bytes.
    return CopyName(unicode::Utf8ToWide(HostName()), buffer, size, false, ERROR_BUFFER_OVERFLOW);
}

BOOL GetUserNameA(LPSTR buffer, DWORD* size)
{
    return CopyName(UserName(), buffer, size, true, ERROR_INSUFFICIENT_BUFFER);
}

BOOL GetUserNameW(LPWSTR buffer, DWORD* size)
{
    return CopyName(unicode::Utf8ToWide(UserName()), buffer, size, true, ERROR_INSUFFICIENT_BUFFER);
}

DWORD GetCurrentProcessId() { return static_cast<DWORD>(getpid()); }

DWORD GetCurrentThreadId() { return static_cast<DWORD>(syscall(SYS_gettid)); }
