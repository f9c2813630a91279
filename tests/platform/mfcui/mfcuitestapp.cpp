/*
 * Builds a small multiple-document application whose document, view, frame and application objects
 * write what happens to them into one shared log. RegisterTestResources supplies the menus,
 * shortcuts, toolbar and strings that the application looks up by id, so it belongs before
 * InitInstance. InitInstance registers the document template, loads the main frame and then lets
 * the shell command open the first document. Commands are spread over the view, document, frame
 * and application maps so that routing between them can be observed. Shutdown takes the
 * application down in the opposite direction, documents before frame.
 */
#include "mfcuitestapp.h"

#include "mfcui/zorvresources.h"

#include "support/qttestapp.h"

#include <cstdlib>

// The log is created on first use and lives until the process ends. Nothing here empties it, so a
// test that needs a fresh one clears it through the returned reference.
std::vector<std::string>& Log()
{
    static std::vector<std::string> log;
    return log;
}

QApplication* EnsureWidgetApp()
{
    return ZorvTestQtApp();
}

void RegisterTestResources()
{
    using M = ZorvMenuItem;
    // The text after the tab is only the shortcut's label; the key itself works through the
    // accelerator table registered below.
    zorvres::RegisterMenu(IDR_MAINFRAME,
        {M::Popup("&File", {M::Command("&New\tCtrl+N", ID_FILE_NEW), M::Command("&Open...\tCtrl+O", ID_FILE_OPEN),
                               M::Separator(), M::Command("Recent File", ID_FILE_MRU_FILE1), M::Separator(),
                               M::Command("E&xit", ID_APP_EXIT)}),
            M::Popup("&View", {M::Command("&Status Bar", ID_VIEW_STATUS_BAR),
                                  M::Popup("&Look", {M::Command("Look A", 210), M::Command("Look B", 211),
                                                        M::Command("Look C", 212)})})});
    // This menu covers the routing cases: no map in this file has an entry for ID_NOBODY,
    // ID_CHECKED has only an update handler in the view, and ID_DISABLED_BY_VIEW is handled by the
    // document but updated by the view. ID_NOBODY is repeated inside a nested popup so that
    // updating can be checked there too.
    zorvres::RegisterMenu(IDR_DOCTYPE,
        {M::Popup("&File", {M::Command("&New\tCtrl+N", ID_FILE_NEW), M::Command("&Open...\tCtrl+O", ID_FILE_OPEN),
                               M::Command("&Close", ID_FILE_CLOSE), M::Separator(),
                               M::Command("Recent File", ID_FILE_MRU_FILE1), M::Separator(),
                               M::Command("E&xit", ID_APP_EXIT)}),
            M::Popup("&Test", {M::Command("Both", ID_BOTH), M::Command("Doc only", ID_DOC_ONLY),
                                  M::Command("Frame only", ID_FRAME_ONLY), M::Command("App only", ID_APP_ONLY),
                                  M::Command("Nobody", ID_NOBODY), M::Command("Checked", ID_CHECKED),
                                  M::Command("Disabled by view", ID_DISABLED_BY_VIEW),
                                  M::Popup("Sub", {M::Command("Nobody again", ID_NOBODY)})}),
            M::Popup("&View", {M::Popup("&Look", {M::Command("Look A", 210), M::Command("Look B", 211),
                                                     M::Command("Look C", 212)})})});
    // FVIRTKEY makes the character a virtual key code, and for letters those equal the capitals,
    // so lowercase would name a different key.
    zorvres::RegisterAccelerators(IDR_MAINFRAME, {{FVIRTKEY | FCONTROL, 'N', ID_FILE_NEW},
                                                     {FVIRTKEY | FCONTROL, 'O', ID_FILE_OPEN}});
    zorvres::RegisterAccelerators(IDR_DOCTYPE, {{FVIRTKEY | FCONTROL, 'N', ID_FILE_NEW},
                                                   {FVIRTKEY | FCONTROL, 'B', ID_BOTH},
                                                   {FVIRTKEY | FSHIFT, VK_F6, ID_DOC_ONLY},
                                                   {FVIRTKEY | FCONTROL, 'D', ID_DISABLED_BY_VIEW}});
    zorvres::RegisterToolBar(IDT_STANDARD, {16, 16, {ID_FILE_NEW, ID_FILE_OPEN, 0, ID_BOTH, ID_NOBODY, ID_CHECKED}, {}});
    zorvres::RegisterString(IDR_MAINFRAME, "TestApp");
    // The fields are separated by newlines and known by position: the filter text is fourth and
    // the extension .tst fifth. Dropping a newline would shift every later field.
    zorvres::RegisterString(IDR_DOCTYPE, "\nTest\nTest\nTest Files (*.tst)\n.tst\nTest.Document\nTest.Document");
    // The part before the newline is the status bar prompt and the part after it is the tooltip.
    zorvres::RegisterString(ID_BOTH, "Runs the shared command.\nBoth");
    zorvres::RegisterString(ID_NOBODY, "Nobody handles this.\nNobody");
}

// --- document -------------------------------------------------------------------------------
IMPLEMENT_DYNCREATE(CTestDoc, CDocument)
BEGIN_MESSAGE_MAP(CTestDoc, CDocument)
    ON_COMMAND(ID_BOTH, &CTestDoc::OnBoth)
    ON_COMMAND(ID_DOC_ONLY, &CTestDoc::OnDocOnly)
    ON_COMMAND(ID_DISABLED_BY_VIEW, &CTestDoc::OnDisabledByView)
END_MESSAGE_MAP()

BOOL CTestDoc::OnNewDocument()
{
    // Logged before the base call, so the attempt is recorded even if the base class then fails.
    Log().push_back("doc:new");
    return CDocument::OnNewDocument();
}

BOOL CTestDoc::OnOpenDocument(const char* path)
{
    // Comes ahead of the base call, which is what leads to Serialize, so doc:open precedes
    // doc:serialize-load.
    Log().push_back("doc:open");
    return CDocument::OnOpenDocument(path);
}

void CTestDoc::Serialize(CArchive& ar)
{
    if (ar.IsLoading()) {
        char buffer[4] = {};
        // Reads at most four bytes. Using the returned count keeps zero bytes and gives a shorter
        // string for a shorter file, down to an empty one. Saving writes nothing and logs nothing.
        UINT n = ar.Read(buffer, sizeof buffer);
        m_firstBytes.assign(buffer, n);
        Log().push_back("doc:serialize-load");
    }
}

// --- view -----------------------------------------------------------------------------------
IMPLEMENT_DYNCREATE(CTestView, CView)
BEGIN_MESSAGE_MAP(CTestView, CView)
    ON_COMMAND(ID_BOTH, &CTestView::OnBoth)
    ON_UPDATE_COMMAND_UI(ID_CHECKED, &CTestView::OnUpdateChecked)
    ON_UPDATE_COMMAND_UI(ID_DISABLED_BY_VIEW, &CTestView::OnUpdateDisabledByView)
    ON_WM_SIZE()
END_MESSAGE_MAP()

std::string CTestView::Name() const
{
    // The question mark stands in while no document is attached, so logging never dereferences a
    // null document.
    return GetDocument() ? GetDocument()->GetTitle().GetString() : "?";
}

void CTestView::OnInitialUpdate()
{
    Log().push_back("view:initial-update " + Name());
    CView::OnInitialUpdate();
}

void CTestView::OnActivateView(BOOL activate, CView* activateView, CView* deactivateView)
{
    // Gaining and losing activation both pass through here; a switch between two views is told
    // apart by TRUE or FALSE and the title.
    Log().push_back(std::string("view:activate ") + (activate ? "TRUE " : "FALSE ") + Name());
    CView::OnActivateView(activate, activateView, deactivateView);
}

void CTestView::OnSize(UINT type, int cx, int cy)
{
    Log().push_back("view:size " + std::to_string(cx) + "x" + std::to_string(cy));
    CView::OnSize(type, cx, cy);
}

// The template creates child frames from their runtime class, which needs DYNCREATE. The main
// frame is made with new, so DYNAMIC is enough there.
IMPLEMENT_DYNCREATE(CTestChildFrame, CMDIChildWndEx)

// --- main frame -----------------------------------------------------------------------------
IMPLEMENT_DYNAMIC(CTestMainFrame, CMDIFrameWndEx)
BEGIN_MESSAGE_MAP(CTestMainFrame, CMDIFrameWndEx)
    ON_WM_CREATE()
    ON_COMMAND(ID_FRAME_ONLY, &CTestMainFrame::OnFrameOnly)
    ON_COMMAND_RANGE(ID_LOOK_FIRST, ID_LOOK_LAST, &CTestMainFrame::OnLook)
    ON_UPDATE_COMMAND_UI_RANGE(ID_LOOK_FIRST, ID_LOOK_LAST, &CTestMainFrame::OnUpdateLook)
END_MESSAGE_MAP()

int CTestMainFrame::OnCreate(LPCREATESTRUCT cs)
{
    // The base class goes first because the bars need a working frame as parent. Returning -1
    // makes window creation fail, and with it LoadFrame.
    if (CMDIFrameWndEx::OnCreate(cs) == -1)
        return -1;
    if (!m_wndToolBar.CreateEx(this) || !m_wndToolBar.LoadToolBar(IDT_STANDARD))
        return -1;
    m_wndToolBar.SetWindowText("Standard");
    static const UINT indicators[] = {ID_SEPARATOR, ID_INDICATOR_CAPS, ID_INDICATOR_NUM, ID_INDICATOR_SCRL};
    // The count must match the array. The leading separator is the pane for message text, followed
    // by the three key indicators.
    if (!m_wndStatusBar.Create(this) || !m_wndStatusBar.SetIndicators(indicators, 4))
        return -1;
    DockPane(&m_wndToolBar);
    // Reached only after both bars exist, so this entry stands for a complete frame.
    Log().push_back("frame:create");
    return 0;
}

// --- application ----------------------------------------------------------------------------
BEGIN_MESSAGE_MAP(CTestApp, CWinAppEx)
    ON_COMMAND(ID_FILE_NEW, &CWinApp::OnFileNew)
    ON_COMMAND(ID_FILE_OPEN, &CWinApp::OnFileOpen)
    ON_COMMAND(ID_APP_ONLY, &CTestApp::OnAppOnly)
END_MESSAGE_MAP()

BOOL CTestApp::InitInstance()
{
    // Must precede LoadStdProfileSettings, which reads the recent file list from under this key.
    // The 4 is the length of that list.
    SetRegistryKey("Local AppWizard-Generated Applications");
    LoadStdProfileSettings(4);
    // The application takes ownership of the template. It has to be in place before
    // ProcessShellCommand, which needs it to create or open a document.
    AddDocTemplate(new CMultiDocTemplate(IDR_DOCTYPE, RUNTIME_CLASS(CTestDoc), RUNTIME_CLASS(CTestChildFrame),
        RUNTIME_CLASS(CTestView)));
    auto* frame = new CTestMainFrame;
    if (!frame->LoadFrame(IDR_MAINFRAME)) {
        if (!frame->m_hWnd)
            delete frame;
        return FALSE;
    }
    // Set before the shell command runs, because new child frames find their parent through the
    // main window.
    m_pMainWnd = frame;
    CCommandLineInfo info;
    ParseCommandLine(info);
    if (!ProcessShellCommand(info))
        return FALSE;
    frame->ShowWindow(m_nCmdShow);
    frame->UpdateWindow();
    return TRUE;
}

BOOL CTestApp::OnIdle(LONG count)
{
    Log().push_back("app:idle");
    // quit only asks the event loop to end, so the base class still gets its idle pass in this
    // round.
    if (m_quitAtIdle)
        QCoreApplication::quit();
    return CWinAppEx::OnIdle(count);
}

void CTestApp::Shutdown()
{
    // Documents close while the frame still exists, since their views and child frames live inside
    // it.
    CloseAllDocuments(TRUE);
    // Both checks let this run when no main window was ever set or its handle is already gone.
    if (m_pMainWnd && m_pMainWnd->m_hWnd)
        m_pMainWnd->DestroyWindow();
    m_pMainWnd = nullptr;
    ExitInstance();
}
