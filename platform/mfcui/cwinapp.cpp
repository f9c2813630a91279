/*
 * Runs the application: start-up, event loop, documents, command line and profile settings.
 * AfxWinMain drives the one program object through InitApplication, InitInstance, Run and
 * ExitInstance, while objects made for libraries are only listed by name and have no loop. During
 * Run, messages pass through PreTranslateMessage and a timer triggers OnIdle. Document work goes
 * through the list of templates, which the object owns. Settings are stored under a registry path
 * built from the registry key, profile name and section, so the key has to be set before settings
 * are read or written.
 */
#include "mfcui/cwinapp.h"

#include "mfcui/afxres.h"
#include "mfcui/cdialog.h"
#include "mfcui/cdoctemplate.h"
#include "mfcui/cdocument.h"
#include "mfcui/cframewnd.h"
#include "mfcui/cview.h"
#include "mfcui/zorvmodal.h"
#include "mfcui/zorvsessionend.h"
#include "registry/registry.h"
#include "win/unicodeconv.h"
#include "winhost/zorvqtpump.h"

#include <QApplication>
#include <QTimer>

#include <dlfcn.h>

#include <cstring>
#include <vector>

namespace {
// Set by the program's constructor and cleared by its destructor; library modules leave it alone.
CWinApp* g_app = nullptr;

// The module objects of the loaded libraries, in the order they were made.
std::vector<CWinApp*>& LibraryModules()
{
    // Made on first use, so a module constructed during static initialisation finds the list
    // ready.
    static std::vector<CWinApp*> modules;
    return modules;
}

// The file name, without folder and extension, of the shared object that holds `address`.
std::string ModuleFileTitle(const void* address)
{
    Dl_info info{};
    if (!dladdr(address, &info) || !info.dli_fname)
        return std::string();
    std::string name = info.dli_fname;
    if (const std::size_t slash = name.find_last_of('/'); slash != std::string::npos)
        name.erase(0, slash + 1);
    // Cuts at the first dot, so "/opt/app/libplot.so.2" gives "libplot". A name that starts with a
    // dot is kept whole.
    if (const std::size_t dot = name.find('.'); dot != std::string::npos && dot > 0)
        name.erase(dot);
    return name;
}
} // namespace

CWinApp* AfxGetApp() { return g_app; }

CWinApp* ZorvGetLibraryModule(const char* moduleName)
{
    if (!moduleName)
        return nullptr;
    // If two modules share a name, the one made first is returned.
    for (CWinApp* module : LibraryModules())
        if (module->m_pszAppName == moduleName)
            return module;
    return nullptr;
}

CWnd* AfxGetMainWnd() { return g_app ? g_app->m_pMainWnd : nullptr; }

BEGIN_MESSAGE_MAP(CWinApp, CCmdTarget)
    ON_COMMAND(ID_APP_EXIT, &CWinApp::OnAppExit)
    ON_COMMAND_EX_RANGE(ID_FILE_MRU_FILE1, ID_FILE_MRU_FILE16, &CWinApp::OnOpenRecentFile)
END_MESSAGE_MAP()

CWinApp::CWinApp(const char* appName)
{
    if (appName) {
        m_pszAppName = appName;
    } else if (QCoreApplication::instance()) {
        m_pszAppName = QCoreApplication::applicationName().toStdString();
    }
    // The name is the default caption of message boxes and a part of the registry path, so it must
    // not stay empty.
    if (m_pszAppName.empty())
        m_pszAppName = "Application";
    m_pszProfileName = m_pszAppName;
    g_app = this;
    CZorvModal::SetDefaultCaption(m_pszAppName);
    // Boxes of windows go through the framework's modal seam.
    ZorvSetWndMessageBoxHook([](HWND, const char* text, const char* caption, UINT type) {
        return CZorvModal::MessageBox(text, caption, type);
    });
    m_sessionEnd = std::make_unique<CZorvSessionEnd>(this);
}

CWinApp::CWinApp(ZorvLibraryModuleTag, const char* moduleName) : m_libraryModule(true)
{
    // The object lives in the library's own data, so its address names the library's file.
    m_pszAppName = moduleName ? moduleName : ModuleFileTitle(this);
    if (m_pszAppName.empty())
        m_pszAppName = "Module";
    m_pszProfileName = m_pszAppName;
    LibraryModules().push_back(this);
}

CWinApp::~CWinApp()
{
    // AddDocTemplate handed the templates over to this object, so callers must not delete them.
    for (CDocTemplate* t : m_templates)
        delete t;
    if (g_app == this)
        g_app = nullptr;
    std::vector<CWinApp*>& modules = LibraryModules();
    // Does nothing for the program's object, which was never in the list.
    std::erase(modules, this);
}

int CWinApp::ExitInstance()
{
    // The recent file list is written only here, so an override that does not call this one has to
    // save it itself.
    SaveStdProfileSettings();
    return 0;
}

int CWinApp::Run()
{
    // The loop belongs to the program's application object.
    if (m_libraryModule)
        return 0;
    auto* qapp = QCoreApplication::instance();
    if (!qapp)
        return -1;
    // Without a main window nothing could ever end the loop.
    if (!m_pMainWnd || !m_pMainWnd->m_hWnd)
        return 0;
    CZorvQtPump& pump = CZorvQtPump::Install();
    // The callback holds this object's pointer, so it is taken out again once the loop ends.
    pump.SetPreTranslate([this](MSG& msg) { return PreTranslateMessage(&msg) != FALSE; });
    QTimer idle;
    LONG count = 0;
    const auto onIdle = [this, &count] {
        // The counter grows while OnIdle returns TRUE (0, 1, 2) and starts at 0 again after a
        // FALSE.
        if (!OnIdle(count++))
            count = 0;
    };
    QObject::connect(&idle, &QTimer::timeout, onIdle);
    idle.start(200);
    // The first idle moment comes once the events already waiting (the main window's first
    // paint) are handled, not a timer's period later: the bars show the commands' state at once.
    QTimer::singleShot(0, &idle, onIdle);
    int code = QCoreApplication::exec();
    pump.SetPreTranslate(nullptr);
    return code;
}

BOOL CWinApp::OnIdle(LONG)
{
    // Refreshes the command states of the bars; a main window that is not a CFrameWnd has nothing
    // to do here.
    if (auto* frame = dynamic_cast<CFrameWnd*>(m_pMainWnd))
        frame->UpdateControlBarsUI();
    return FALSE;
}

BOOL CWinApp::PreTranslateMessage(MSG* msg)
{
    bool mainSeen = false;
    // The window the message is for gets the first chance, then each window above it, until one
    // returns TRUE and so consumes the message.
    for (HWND h = msg->hwnd; h; h = ::GetParent(h)) {
        CWnd* wnd = CWnd::FromHandlePermanent(h);
        if (wnd && wnd->PreTranslateMessage(msg))
            return TRUE;
        if (wnd && wnd == m_pMainWnd)
            mainSeen = true;
        // A dialog takes what is typed in it (its dialog manager, then its controls): nothing
        // goes past its edge to the window that owns it.
        if (!(GetWindowLongPtrW(h, GWL_STYLE) & WS_CHILD) && ZorvIsDialogWindow(h))
            return FALSE;
    }
    // A message without a window never entered the loop above, so the main window is asked here.
    if (!mainSeen && m_pMainWnd && m_pMainWnd->m_hWnd && msg->hwnd == nullptr)
        return m_pMainWnd->PreTranslateMessage(msg);
    return FALSE;
}

// Handles what is waiting and returns without blocking. The count includes messages consumed by
// PreTranslateMessage, and a WM_QUIT, which ends the loop.
int CWinApp::PumpWaitingMessages()
{
    int handled = 0;
    MSG msg;
    while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        ++handled;
        if (msg.message == WM_QUIT)
            break;
        if (PreTranslateMessage(&msg))
            continue;
        ::TranslateMessage(&msg);
        ::DispatchMessageW(&msg);
    }
    return handled;
}

// Takes ownership of the template. The order of adding matters: the first template opens new
// documents and any file not yet open.
void CWinApp::AddDocTemplate(CDocTemplate* tmpl)
{
    if (!tmpl)
        return;
    tmpl->LoadTemplate();
    m_templates.push_back(tmpl);
}

CDocument* CWinApp::OpenDocumentFile(const char* path)
{
    if (m_templates.empty() || !path)
        return nullptr;
    // A document already open with that path is activated instead of being opened twice.
    for (CDocTemplate* t : m_templates)
        for (CDocument* d : t->Documents())
            if (d->GetPathName() == path) {
                if (!d->Views().empty())
                    if (CFrameWnd* frame = d->Views().front()->GetParentFrame())
                        frame->ActivateFrame();
                return d;
            }
    return m_templates.front()->OpenDocumentFile(path);
}

BOOL CWinApp::SaveAllModified()
{
    // Stops at the first refusal; templates asked before it may have saved their documents
    // already.
    for (CDocTemplate* t : m_templates)
        if (!t->SaveAllModified())
            return FALSE;
    return TRUE;
}

void CWinApp::CloseAllDocuments(BOOL endSession)
{
    for (CDocTemplate* t : m_templates)
        t->CloseAllDocuments(endSession);
}

void CWinApp::OnFileNew()
{
    if (m_templates.empty())
        return;
    // With one template the new document opens at once.
    m_templates.front()->OpenDocumentFile(nullptr);
}

void CWinApp::OnFileOpen()
{
    CStringA name;
    if (!DoPromptFileName(name, "Open", 0, TRUE, nullptr))
        return;
    OpenDocumentFile(name.GetString());
}

void CWinApp::OnAppExit()
{
    // Asks the main window to close instead of ending the loop here, so its own close handling
    // still runs.
    if (m_pMainWnd && m_pMainWnd->m_hWnd)
        m_pMainWnd->SendMessage(WM_CLOSE);
}

BOOL CWinApp::QueryEndSession()
{
    // Without a main window there is nobody to object, and the session may end.
    m_sessionEnding = !m_pMainWnd || !m_pMainWnd->m_hWnd || m_pMainWnd->SendMessage(WM_QUERYENDSESSION) != 0;
    return m_sessionEnding ? TRUE : FALSE;
}

void CWinApp::EndSession()
{
    if (m_pMainWnd && m_pMainWnd->m_hWnd)
        m_pMainWnd->SendMessage(WM_ENDSESSION, TRUE);
}

BOOL CWinApp::OnOpenRecentFile(UINT id)
{
    if (!m_pRecentFileList)
        return FALSE;
    // Menu ids map to list positions by their distance from the first: ID_FILE_MRU_FILE1 + 2 is
    // index 2, the third entry.
    int index = static_cast<int>(id) - ID_FILE_MRU_FILE1;
    if (index < 0 || index >= m_pRecentFileList->GetCount())
        return FALSE;
    // Works on its own copy of the path, because opening a document may change the list.
    std::string path = (*m_pRecentFileList)[index];
    // An entry that cannot be opened is dropped. The command still counts as handled.
    if (!OpenDocumentFile(path.c_str()))
        m_pRecentFileList->Remove(index);
    return TRUE;
}

// Builds the dialog's filter from the templates, or from `tmpl` alone if one is given. The name
// passed in is the initial choice and is overwritten only when the user picks a file.
BOOL CWinApp::DoPromptFileName(CStringA& fileName, const char* title, DWORD flags, BOOL open, CDocTemplate* tmpl)
{
    ZorvFileDialogRequest request;
    request.open = open != FALSE;
    request.title = title ? title : "";
    request.flags = flags;
    request.initialName = fileName.GetString();
    std::string filter;
    for (CDocTemplate* t : m_templates) {
        if (tmpl && t != tmpl)
            continue;
        CStringA name, ext;
        t->GetDocString(name, CDocTemplate::filterName);
        t->GetDocString(ext, CDocTemplate::filterExt);
        // A template lacking a filter name or an extension adds no entry.
        if (name.IsEmpty() || ext.IsEmpty())
            continue;
        filter += std::string(name.GetString()) + "|" + CDocTemplate::FilterPattern(ext.GetString()) + "|";
        // The first template that adds an entry supplies the default extension.
        if (request.defaultExt.empty())
            request.defaultExt = CDocTemplate::FirstExtension(ext.GetString());
    }
    filter += "All Files (*.*)|*.*||";
    request.filter = filter;
    std::string path;
    if (!CZorvModal::FileDialog(request, path) || path.empty())
        return FALSE;
    fileName = path.c_str();
    return TRUE;
}

void CWinApp::ParseCommandLine(CCommandLineInfo& info)
{
    ParseCommandLine(m_args, info);
}

void CWinApp::ParseCommandLine(const std::vector<std::string>& args, CCommandLineInfo& info)
{
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // A lone "-" or "/" is not a flag. "/n" is passed on as the flag "n", while "/home/a.txt"
        // has a second slash and stays a file name.
        BOOL flag = !a.empty() && (a[0] == '-' || a[0] == '/') && a.size() > 1;
        // An absolute path starts with "/" too: it is a flag only when it names no file.
        if (flag && a[0] == '/' && a.find('/', 1) != std::string::npos)
            flag = FALSE;
        info.ParseParam(flag ? a.c_str() + 1 : a.c_str(), flag, i + 1 == args.size());
    }
}

BOOL CWinApp::ProcessShellCommand(CCommandLineInfo& info)
{
    switch (info.m_nShellCommand) {
    case CCommandLineInfo::FileNew:
        // Command handlers come first, so a handler for ID_FILE_NEW in a derived class replaces
        // the default OnFileNew.
        if (!OnCmdMsg(ID_FILE_NEW, CN_COMMAND, nullptr, nullptr))
            OnFileNew();
        // Success means that a main window exists by now, not that a document was opened.
        return m_pMainWnd != nullptr;
    case CCommandLineInfo::FileOpen:
        return OpenDocumentFile(info.m_strFileName.GetString()) != nullptr;
    case CCommandLineInfo::FileNothing:
        return TRUE;
    default:
        return FALSE;
    }
}

void CWinApp::SetRegistryKey(const char* key)
{
    m_pszRegistryKey = key ? key : "";
    // Setting the key also resets the profile name, so a custom profile name must be assigned
    // afterwards.
    m_pszProfileName = m_pszAppName;
}

void CWinApp::SetRegistryKey(const wchar_t* key)
{
    // The temporary UTF-8 string lives until the call has returned.
    SetRegistryKey(key ? unicode::WideToUtf8(key).c_str() : nullptr);
}

void CWinApp::SetRegistryKey(UINT stringId)
{
    SetRegistryKey(AfxLoadString(stringId).c_str());
}

// With key "Vendor", profile name "Editor" and section "Settings" the path is
// Software\Vendor\Editor\Settings. An empty key or section is left out together with its
// backslash.
std::string CWinApp::ProfileKeyPath(const char* section) const
{
    std::string path = "Software\\";
    if (!m_pszRegistryKey.empty())
        path += m_pszRegistryKey + "\\";
    path += m_pszProfileName;
    if (section && *section)
        path += std::string("\\") + section;
    return path;
}

UINT CWinApp::GetProfileInt(const char* section, const char* entry, int defaultValue)
{
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, ProfileKeyPath(section).c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
        return static_cast<UINT>(defaultValue);
    DWORD value = 0, type = 0, size = sizeof value;
    LONG rc = RegQueryValueExA(key, entry, nullptr, &type, reinterpret_cast<LPBYTE>(&value), &size);
    RegCloseKey(key);
    // A value of another type or size counts as missing. A negative default comes back as its
    // unsigned pattern, -1 as 4294967295.
    if (rc != ERROR_SUCCESS || type != REG_DWORD || size != sizeof value)
        return static_cast<UINT>(defaultValue);
    return value;
}

BOOL CWinApp::WriteProfileInt(const char* section, const char* entry, int value)
{
    HKEY key = nullptr;
    // Creates the key if it does not exist yet, so the first write of a section needs no
    // preparation.
    if (RegCreateKeyExA(HKEY_CURRENT_USER, ProfileKeyPath(section).c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &key,
            nullptr) != ERROR_SUCCESS)
        return FALSE;
    DWORD v = static_cast<DWORD>(value);
    LONG rc = RegSetValueExA(key, entry, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&v), sizeof v);
    RegCloseKey(key);
    return rc == ERROR_SUCCESS;
}

CStringA CWinApp::GetProfileString(const char* section, const char* entry, const char* defaultValue)
{
    CStringA fallback = defaultValue ? defaultValue : "";
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, ProfileKeyPath(section).c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
        return fallback;
    DWORD type = 0, size = 0;
    // The first query fetches only type and size; the second, below, reads the data into a buffer
    // made to fit.
    LONG rc = RegQueryValueExA(key, entry, nullptr, &type, nullptr, &size);
    if (rc != ERROR_SUCCESS || (type != REG_SZ && type != REG_EXPAND_SZ)) {
        RegCloseKey(key);
        return fallback;
    }
    // One byte more than the stored size, because a registry string may lack its terminating zero.
    std::vector<char> buffer(size + 1, '\0');
    rc = RegQueryValueExA(key, entry, nullptr, &type, reinterpret_cast<LPBYTE>(buffer.data()), &size);
    RegCloseKey(key);
    if (rc != ERROR_SUCCESS)
        return fallback;
    buffer.back() = '\0';
    return CStringA(buffer.data());
}

BOOL CWinApp::WriteProfileString(const char* section, const char* entry, const char* value)
{
    HKEY key = nullptr;
    if (RegCreateKeyExA(HKEY_CURRENT_USER, ProfileKeyPath(section).c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &key,
            nullptr) != ERROR_SUCCESS)
        return FALSE;
    LONG rc;
    // A null value deletes the entry, while an empty string is stored as a value.
    if (!value) {
        rc = RegDeleteValueA(key, entry);
    } else {
        // The size counts the terminating zero: "abc" is stored as 4 bytes.
        rc = RegSetValueExA(key, entry, 0, REG_SZ, reinterpret_cast<const BYTE*>(value),
            static_cast<DWORD>(std::strlen(value) + 1));
    }
    RegCloseKey(key);
    return rc == ERROR_SUCCESS;
}

void CWinApp::LoadStdProfileSettings(UINT maxMRU)
{
    // With 0 no list is made, and the other recent file methods then do nothing.
    if (maxMRU == 0)
        return;
    m_pRecentFileList = std::make_unique<CRecentFileList>(0, "Recent File List", "File%d", static_cast<int>(maxMRU));
    m_pRecentFileList->ReadList(this);
}

void CWinApp::SaveStdProfileSettings()
{
    if (m_pRecentFileList)
        m_pRecentFileList->WriteList(this);
}

void CWinApp::AddToRecentFileList(const char* path)
{
    if (m_pRecentFileList)
        m_pRecentFileList->Add(path);
}

void CWinApp::UpdateRecentFileMenu(HMENU menu) const
{
    if (m_pRecentFileList)
        m_pRecentFileList->UpdateMenu(menu);
}

CWinAppEx::CWinAppEx(BOOL, const char* appName) : CWinApp(appName) {}

BOOL CWinAppEx::InitTooltipManager()
{
    // Repeated calls keep the manager already made.
    if (!m_tooltipManager)
        m_tooltipManager = std::make_unique<CTooltipManager>();
    return TRUE;
}

BOOL CWinAppEx::LoadState(CFrameWnd* frame)
{
    // Uses the same section path as SaveState, so a frame finds the bar state saved earlier.
    return frame ? frame->LoadBarState(GetRegSectionPath()) : FALSE;
}

BOOL CWinAppEx::SaveState(CFrameWnd* frame)
{
    if (!frame)
        return FALSE;
    frame->SaveBarState(GetRegSectionPath());
    return TRUE;
}

int AfxWinMain(int argc, char** argv)
{
    CWinApp* app = AfxGetApp();
    // The application object must be constructed before this call, usually as a global.
    if (!app)
        return -1;
    std::vector<std::string> args;
    // Starts at 1 to leave out the program's own name.
    for (int i = 1; i < argc; ++i)
        args.emplace_back(argv[i]);
    // Must precede InitInstance, which may parse these arguments.
    app->SetCommandLine(std::move(args));
    int code = 0;
    if (!app->InitApplication() || !app->InitInstance()) {
        // InitInstance may have made a window before it failed. It is destroyed here, and Run is
        // skipped.
        if (app->m_pMainWnd && app->m_pMainWnd->m_hWnd)
            app->m_pMainWnd->DestroyWindow();
        return app->ExitInstance();
    }
    code = app->Run();
    int exitCode = app->ExitInstance();
    // A nonzero code from ExitInstance wins over that of the loop: 0 and 3 give 3.
    return exitCode != 0 ? exitCode : code;
}
