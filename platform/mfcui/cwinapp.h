#pragma once
// CWinApp: the one application object. AfxWinMain runs it on Qt's event loop: InitApplication,
// InitInstance (the program's start-up), Run (the loop: our queue is drained from Qt's loop
// through the frames' accelerators and pre-translation; idle update of the bars), ExitInstance.
// The profile lives in the registry layer under "Software\<registry key>\<application name>".
// Texts are UTF-8.
#include "mfc/cmdtarget.h"
#include "mfc/cstring.h"
#include "mfcui/ccommandlineinfo.h"
#include "mfcui/cmfctooltipctrl.h"
#include "mfcui/crecentfilelist.h"
#include "mfcwnd/wnd.h"

#include <memory>
#include <string>
#include <vector>

class CDocTemplate;
class CDocument;
class CFrameWnd;
class CZorvSessionEnd;

// Marks the application object of a shared library (its module object): see CWinApp below.
struct ZorvLibraryModuleTag {
    explicit ZorvLibraryModuleTag() = default;
};

class CWinApp : public CCmdTarget {
public:
    // The application's name (nullptr: the program's file name without folder and extension).
    explicit CWinApp(const char* appName = nullptr);
    // A shared library's module object. It never becomes the program's application object
    // (AfxGetApp keeps answering the host's), installs nothing in the framework and runs no
    // message loop; it is found by its name with ZorvGetLibraryModule. Name nullptr: the
    // library's file name without folder and extension ("libZorvDbLib").
    CWinApp(ZorvLibraryModuleTag, const char* moduleName);
    ~CWinApp() override;

    bool IsLibraryModule() const { return m_libraryModule; }

    virtual BOOL InitApplication() { return TRUE; }
    virtual BOOL InitInstance() { return TRUE; }
    virtual int ExitInstance();
    virtual int Run();
    // Idle work after messages: update-UI of the main frame's bars. TRUE: more idle work wanted.
    virtual BOOL OnIdle(LONG count);
    // Looks at a message before it is dispatched: the windows from its target up to the main
    // frame (accelerators) get it first. TRUE: handled.
    virtual BOOL PreTranslateMessage(MSG* msg);
    // Retrieves and handles every message waiting in our queue (what the Qt loop does when
    // something arrives). Returns the number handled.
    int PumpWaitingMessages();

    // Documents
    void AddDocTemplate(CDocTemplate* tmpl);
    const std::vector<CDocTemplate*>& DocTemplates() const { return m_templates; }
    virtual CDocument* OpenDocumentFile(const char* path);
    BOOL SaveAllModified();
    void CloseAllDocuments(BOOL endSession);
    afx_msg void OnFileNew();
    afx_msg void OnFileOpen();
    afx_msg void OnAppExit();
    afx_msg BOOL OnOpenRecentFile(UINT id);
    // The end of the session (zorvsessionend.h): the main window is asked whether the program may
    // end (WM_QUERYENDSESSION; FALSE when the user cancelled), then ended without asking again
    // (WM_ENDSESSION). TRUE / nothing without a main window.
    BOOL QueryEndSession();
    void EndSession();
    // Whether the user let the session end (QueryEndSession answered TRUE last).
    bool SessionEnding() const { return m_sessionEnding; }
    // Asks for a file name with the templates' filters; FALSE when cancelled.
    virtual BOOL DoPromptFileName(CStringA& fileName, const char* title, DWORD flags, BOOL open, CDocTemplate* tmpl);

    // Command line
    void ParseCommandLine(CCommandLineInfo& info);
    // Reads `args` (the program's arguments without its name) into `info` as the application
    // reads its own.
    static void ParseCommandLine(const std::vector<std::string>& args, CCommandLineInfo& info);
    BOOL ProcessShellCommand(CCommandLineInfo& info);
    void SetCommandLine(std::vector<std::string> args) { m_args = std::move(args); }

    // Profile
    void SetRegistryKey(const char* key);
    void SetRegistryKey(const wchar_t* key);
    void SetRegistryKey(UINT stringId);
    void LoadStdProfileSettings(UINT maxMRU = 4);
    void SaveStdProfileSettings();
    UINT GetProfileInt(const char* section, const char* entry, int defaultValue);
    BOOL WriteProfileInt(const char* section, const char* entry, int value);
    CStringA GetProfileString(const char* section, const char* entry, const char* defaultValue = nullptr);
    BOOL WriteProfileString(const char* section, const char* entry, const char* value);
    // The registry key path of a section ("Software\key\app\section").
    std::string ProfileKeyPath(const char* section) const;

    // Recent files
    virtual void AddToRecentFileList(const char* path);
    CRecentFileList* GetRecentFileList() const { return m_pRecentFileList.get(); }
    void UpdateRecentFileMenu(HMENU menu) const;

    // The frame is about to close (the main frame calls this before it goes).
    virtual void OnMainFrameClosing(CFrameWnd*) {}

    std::string m_pszAppName;
    std::string m_pszRegistryKey;
    std::string m_pszProfileName;
    CWnd* m_pMainWnd = nullptr;
    int m_nCmdShow = SW_SHOWNORMAL;

protected:
    std::vector<CDocTemplate*> m_templates; // owned
    std::unique_ptr<CRecentFileList> m_pRecentFileList;
    std::vector<std::string> m_args;
    DECLARE_MESSAGE_MAP()

private:
    bool m_libraryModule = false;
    std::unique_ptr<CZorvSessionEnd> m_sessionEnd;
    bool m_sessionEnding = false;
};

// The feature pack's application: its saved window state (bar layout) in the profile section
// "Workspace", loaded after PreLoadState when the main frame is made and saved when it closes.
class CWinAppEx : public CWinApp {
public:
    explicit CWinAppEx(BOOL resourceSmartUpdate = FALSE, const char* appName = nullptr);
    virtual void PreLoadState() {}
    virtual BOOL LoadState(CFrameWnd* frame);
    virtual BOOL SaveState(CFrameWnd* frame);
    BOOL InitContextMenuManager() { return TRUE; }
    BOOL InitKeyboardManager() { return TRUE; }
    // Makes the application's tooltip manager (once); GetTooltipManager answers it from then on.
    BOOL InitTooltipManager();
    CTooltipManager* GetTooltipManager() const { return m_tooltipManager.get(); }
    BOOL InitShellManager() { return TRUE; }
    void EnableTaskbarInteraction(BOOL = TRUE) {}
    void OnMainFrameClosing(CFrameWnd* frame) override { SaveState(frame); }
    const char* GetRegSectionPath() const { return "Workspace"; }

private:
    std::unique_ptr<CTooltipManager> m_tooltipManager;
};

// The program's application object (never a library's module object); nullptr when none.
CWinApp* AfxGetApp();
// The module object of the loaded shared library of that name; nullptr when none.
CWinApp* ZorvGetLibraryModule(const char* moduleName);
CWnd* AfxGetMainWnd();
// Runs the application object: Qt's widget application must exist. Returns the exit code.
int AfxWinMain(int argc, char** argv);
