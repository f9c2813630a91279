/*
 * Sends each request to the host through a function pointer that starts at a built-in default. A
 * setter stores the replacement, or the default again when given null, and returns the pointer
 * that was there, so a caller can put it back afterwards. Because the setters never leave a
 * pointer null, the requests can call straight through. The pointers are plain globals without a
 * lock, so they should be set before other threads make requests.
 */
#include "zorvdb/zorvdbhost.h"

#include "mfcui/cframewnd.h"
#include "mfcui/cwinapp.h"
#include "zorvdb/zorvdbfiler.h"

#include <QApplication>
#include <QFileDialog>
#include <QString>

#include <cstdio>
#include <ctime>
#include <pwd.h>
#include <unistd.h>

namespace {

std::wstring FromUtf8(const char* s)
{
    // The names are short; decode UTF-8 by hand to stay independent of the locale.
    std::wstring out;
    const auto* p = reinterpret_cast<const unsigned char*>(s ? s : "");
    while (*p) {
        std::uint32_t c = *p++;
        // The lead byte tells how many continuation bytes follow, and the mask then keeps its
        // payload bits: five, four or three of them. For C3 A9, extra is 1, C3 gives 3, and 3 * 64
        // + 0x29 is 0xE9.
        int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
        if (extra) c &= (0x3F >> extra);
        // Stops at the first byte that is no continuation byte. The terminator is one of those, so
        // a sequence cut short at the end does not read past the string.
        for (; extra > 0 && (*p & 0xC0) == 0x80; --extra) c = (c << 6) | (*p++ & 0x3F);
        out += static_cast<wchar_t>(c);
    }
    return out;
}

void DefaultSink(const wchar_t* text) { std::fprintf(stderr, "%ls\n", text ? text : L""); }

std::wstring DefaultComputerName()
{
    char name[256] = {};
    // The buffer starts zeroed and its last byte is held back, so a name that fills it is still
    // terminated.
    if (gethostname(name, sizeof(name) - 1) != 0) return L"";
    return FromUtf8(name);
}

std::wstring DefaultUserName()
{
    // The name of the effective user. The record lies in storage the C library reuses, so its text
    // is copied out at once.
    if (const passwd* pw = getpwuid(geteuid())) return FromUtf8(pw->pw_name);
    return L"";
}

std::wstring DefaultLocalDate()
{
    const std::time_t now = std::time(nullptr);
    std::tm tm {};
    localtime_r(&now, &tm);
    char text[32] = {};
    std::strftime(text, sizeof(text), "%Y-%m-%d", &tm);
    return FromUtf8(text);
}

bool DefaultFolderBrowser(void*, const std::wstring& title, const std::wstring& initialFolder, std::wstring& chosen)
{
    // A widget dialog needs a QApplication; with no application object, or only a core one, the
    // cast gives null and the request counts as cancelled.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return false;
    const QString folder = QFileDialog::getExistingDirectory(nullptr, QString::fromStdWString(title),
        QString::fromStdWString(initialFolder), QFileDialog::ShowDirsOnly);
    // An empty result means the user cancelled; chosen keeps the value the caller gave it.
    if (folder.isEmpty()) return false;
    chosen = folder.toStdWString();
    return true;
}

ZorvDbMessageSink g_messageSink = &DefaultSink;
ZorvDbFolderBrowser g_folderBrowser = &DefaultFolderBrowser;
ZorvDbTextSource g_computer = &DefaultComputerName;
ZorvDbTextSource g_user = &DefaultUserName;
ZorvDbTextSource g_date = &DefaultLocalDate;

// T is deduced from all three arguments, so a default whose signature differs from its slot does
// not compile.
template <typename T>
T Swap(T& slot, T value, T fallback)
{
    T previous = slot;
    slot = value ? value : fallback;
    return previous;
}

} // namespace

ZorvDbMessageSink ZorvDbHost::SetMessageSink(ZorvDbMessageSink sink) { return Swap(g_messageSink, sink, &DefaultSink); }
void ZorvDbHost::MessageBox(const wchar_t* text) { g_messageSink(text); }
ZorvDbTextSource ZorvDbHost::SetComputerNameSource(ZorvDbTextSource s) { return Swap(g_computer, s, &DefaultComputerName); }
ZorvDbTextSource ZorvDbHost::SetUserNameSource(ZorvDbTextSource s) { return Swap(g_user, s, &DefaultUserName); }
ZorvDbTextSource ZorvDbHost::SetLocalDateSource(ZorvDbTextSource s) { return Swap(g_date, s, &DefaultLocalDate); }
std::wstring ZorvDbHost::ComputerName() { return g_computer(); }
std::wstring ZorvDbHost::UserName() { return g_user(); }
std::wstring ZorvDbHost::LocalDate() { return g_date(); }
ZorvDbFolderBrowser ZorvDbHost::SetFolderBrowser(ZorvDbFolderBrowser b) { return Swap(g_folderBrowser, b, &DefaultFolderBrowser); }
bool ZorvDbHost::BrowseForFolder(void* owner, const std::wstring& title, const std::wstring& initialFolder,
    std::wstring& chosen)
{
    return g_folderBrowser(owner, title, initialFolder, chosen);
}

namespace {

// Any missing link gives null: no main window, a main window that is not a CFrameWnd, or no active
// frame.
CView* FrameworkActiveView()
{
    auto* main = dynamic_cast<CFrameWnd*>(AfxGetMainWnd());
    CFrameWnd* frame = main ? main->GetActiveFrame() : nullptr;
    return frame ? frame->GetActiveView() : nullptr;
}

ZorvDbActiveViewSource g_activeView = &FrameworkActiveView;

} // namespace

ZorvDbActiveViewSource ZorvDbHost::SetActiveViewSource(ZorvDbActiveViewSource source)
{
    ZorvDbActiveViewSource old = g_activeView;
    g_activeView = source ? source : &FrameworkActiveView;
    return old;
}

CView* ZorvDbHost::ActiveView() { return g_activeView ? g_activeView() : nullptr; }
