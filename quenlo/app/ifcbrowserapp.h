#pragma once
// CQerdIfcBrowserApp: Quenlo's application object. It fixes the IFC schema path, shows the
// splash, prepares the one Open CASCADE graphic driver of the process (every document's viewer
// uses it), sets up the profile, the document template and the main frame, and opens the file
// named on the command line.
#include "app/quenlostartoptions.h"
#include "mfcui/cwinapp.h"

#include <Graphic3d_GraphicDriver.hxx>
#include <Standard_Handle.hxx>

#include <map>
#include <memory>
#include <string>

class CCommandLineInfo;
class CDlgInit;

class CQerdIfcBrowserApp : public CWinAppEx {
public:
    CQerdIfcBrowserApp();
    ~CQerdIfcBrowserApp() override;
    CQerdIfcBrowserApp(const CQerdIfcBrowserApp&) = delete;
    CQerdIfcBrowserApp& operator=(const CQerdIfcBrowserApp&) = delete;

    BOOL InitApplication() override;
    BOOL InitInstance() override;
    int ExitInstance() override;
    void PreLoadState() override;

    // The graphic driver shared by every viewer of the program; null before InitInstance has
    // prepared it (or when no display could be opened).
    const Handle(Graphic3d_GraphicDriver)& GetGraphicDriver() const { return m_graphicDriver; }

    // The switches read at start-up (splash, exit after open, screenshot).
    const QuenloStartOptions& GetStartOptions() const { return m_options; }
    // The parameters every kind of the program's tooltips is given at start-up.
    static const CMFCToolTipInfo& ProgramTooltipParams();
    // The menu registered with the context-menu manager under `name` (0 when none).
    UINT GetContextMenu(const std::string& name) const;
    // The splash while start-up waits for it (nullptr before and after).
    CDlgInit* GetSplash() const { return m_pSplash.get(); }
    // The program (not a test) makes the 3D view's OpenGL driver on a thread of its own, started
    // once the main frame is shown (QerdStartStartupWork); the process waits for it before it
    // ends (QerdAwaitStartupWork).
    void SetStartupWorkAhead(bool ahead) { m_startupWorkAhead = ahead; }
    // Closes the documents and the main frame, as the end of the message loop does (tests).
    void CloseMainWindow();

    // The visual look in use (command id 210..218).
    UINT m_nAppLook = 0;
    // TRUE: the high-colour standard toolbar and pane icon.
    BOOL m_bHiColorIcons = TRUE;

protected:
    afx_msg void OnAppAbout();
    afx_msg void OnHelpUserManual();
    // Makes the process's display connection and OpenGL driver. False after telling the user
    // when Open CASCADE fails.
    bool InitGraphicDriver();
    // With QUENLO_EXIT_AFTER_OPEN: once the loop runs and no file is being read any more
    // (looked at again `delay` ms later; negative: a moment for a screenshot's frames), saves
    // the screenshot (when asked) and closes the main window.
    void ScheduleExitAfterOpen(int delay = -1);
    // Shows the main frame, with "Opening ..." in its status bar when the command line opens an
    // IFC file, starts the work ahead (SetStartupWorkAhead), and lets the frame be painted once
    // before the command line's document and its 3D view are made.
    void ShowMainWindowFirst(const CCommandLineInfo& info);

    Handle(Graphic3d_GraphicDriver) m_graphicDriver;
    bool m_exitWaitedForRead = false; // the exit waited for a file being read
    int m_exitPictureWaits = 0;       // times the exit waited for the active view's picture
    QuenloStartOptions m_options;
    std::map<std::string, UINT> m_contextMenus;
    std::unique_ptr<CDlgInit> m_pSplash;
    int m_nExitCode = 0;
    bool m_startupWorkAhead = false;
    DECLARE_MESSAGE_MAP()
};

// The running application when it is Quenlo's, else nullptr.
CQerdIfcBrowserApp* QuenloApp();
