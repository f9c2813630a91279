#pragma once
// What the library asks of its host, behind functions the host (or a test) can replace:
// message boxes, the computer and user names and the local date that a saved drawing records,
// the folder browser, and the host's active view (whose picture a saved drawing's thumbnail is).
#include "win/windef.h"
#include "zorvdb/zorvexport.h"

#include <string>

class CView;

using ZorvDbMessageSink = void (*)(const wchar_t* text);
using ZorvDbTextSource = std::wstring (*)();
// Lets the user choose a folder in a modal browser owned by `owner`, titled `title`, with
// `initialFolder` preselected when not empty; true with `chosen` set, false when cancelled.
using ZorvDbFolderBrowser = bool (*)(void* owner, const std::wstring& title, const std::wstring& initialFolder,
    std::wstring& chosen);
using ZorvDbActiveViewSource = CView* (*)();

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
    // The folder browser (default: the toolkit's folder dialog when an application object exists,
    // otherwise nothing is chosen).
    static ZorvDbFolderBrowser SetFolderBrowser(ZorvDbFolderBrowser browser);
    static bool BrowseForFolder(void* owner, const std::wstring& title, const std::wstring& initialFolder,
        std::wstring& chosen);
    // The host's active view: by default the active view of the active frame of the
    // application's main window; null when there is none (no application, no window, no view).
    static ZorvDbActiveViewSource SetActiveViewSource(ZorvDbActiveViewSource source);
    static CView* ActiveView();
};
