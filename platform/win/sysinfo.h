#pragma once
// System time, computer and user names, process and thread identifiers.
#include "win/windef.h"

#include <cstdint>

struct SYSTEMTIME {
    WORD wYear;
    WORD wMonth; // 1-12
    WORD wDayOfWeek; // 0 = Sunday
    WORD wDay;
    WORD wHour;
    WORD wMinute;
    WORD wSecond;
    WORD wMilliseconds;
};
using LPSYSTEMTIME = SYSTEMTIME*;

#ifndef ERROR_INSUFFICIENT_BUFFER
#define ERROR_INSUFFICIENT_BUFFER 122L
#endif
#ifndef ERROR_BUFFER_OVERFLOW
#define ERROR_BUFFER_OVERFLOW 111L
#endif
#ifndef MAX_COMPUTERNAME_LENGTH
#define MAX_COMPUTERNAME_LENGTH 31
#endif

// The current time in UTC (GetSystemTime) and local time (GetLocalTime), to the millisecond.
void GetSystemTime(LPSYSTEMTIME time);
void GetLocalTime(LPSYSTEMTIME time);

// The clock behind both, in milliseconds since 1970-01-01 UTC. Tests set a fixed clock;
// nullptr restores the system clock.
using SystemClockFn = std::int64_t (*)();
void SetSystemClock(SystemClockFn clock);

// The host name. `size` holds the buffer's size in units; on success it becomes the length
// without the terminator. Too small: FALSE, ERROR_BUFFER_OVERFLOW and `size` = the units needed
// with the terminator.
BOOL GetComputerNameW(LPWSTR buffer, DWORD* size);
BOOL GetComputerNameA(LPSTR buffer, DWORD* size);
// The name of the user running the process. On success `size` becomes the length WITH the
// terminator. Too small: FALSE, ERROR_INSUFFICIENT_BUFFER and `size` = the units needed.
BOOL GetUserNameW(LPWSTR buffer, DWORD* size);
BOOL GetUserNameA(LPSTR buffer, DWORD* size);

DWORD GetCurrentProcessId();
DWORD GetCurrentThreadId();
