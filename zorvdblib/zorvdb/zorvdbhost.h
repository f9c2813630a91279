#pragma once
// What the library asks of its host, behind functions the host (or a test) can replace:
// message boxes, the computer and user names and the local date that a saved drawing records.
#include "zorvdb/zorvexport.h"

#include <string>

using ZorvDbMessageSink = void (*)(const wchar_t* text);
using ZorvDbTextSource = std::wstring (*)();

struct ZORVDB_EXPORT ZorvDbHost {
    // Shows a message to the user (default: written to the standard error stream).
    static ZorvDbMessageSink SetMessageSink(ZorvDbMessageSink sink);
    static void MessageBox(const wchar_t* text);
    // The computer's name, the logged-on user's name and today's local date "%Y-%m-%d".
    static ZorvDbTextSource SetComputerNameSource(ZorvDbTextSource source);
    static ZorvDbTextSource SetUserNameSource(ZorvDbTextSource source);
    static ZorvDbTextSource SetLocalDateSource(ZorvDbTextSource source);
    static std::wstring ComputerName();
    static std::wstring UserName();
    static std::wstring LocalDate();
};
