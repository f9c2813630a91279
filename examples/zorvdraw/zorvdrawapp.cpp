/*
 * Starts the program and runs its unattended picture mode. InitInstance reads the start options,
 * sets up messages, resources and prompts, then makes the document template and main frame, and
 * last lets the framework's command-line handling open the named drawing or a new one. With
 * exitAfterOpen set, a single-shot timer later takes the requested pictures and posts WM_CLOSE to
 * the main window. The order in InitInstance matters, since documents made by the last step rely
 * on what the earlier steps set up.
 */
#include "zorvdrawapp.h"

#include "zorvdrawdoc.h"
#include "zorvdraweditpictures.h"
#include "zorvdrawformat.h"
#include "zorvdrawframes.h"
#include "zorvdrawmessages.h"
#include "zorvdrawresources.h"
#include "zorvdrawview.h"

#include "mfcui/ccommandlineinfo.h"
#include "mfcui/cdoctemplate.h"
#include "mfcui/cmdiframewnd.h"
#include "mfcui/zorvmodal.h"
#include "zorvdb/dbcommand/zorvprompthandler.h"
#include "zorvdb/dbdialog/cfiledlgpreview.h"
#include "zorvdb/zorvdbdatabase.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMainWindow>
#include <QPixmap>
#include <QTemporaryDir>
#include <QTimer>

#include <clocale>
#include <cstdlib>
#include <string>

namespace {

// The filter is pairs of label and pattern split by bars, with a double bar at the end. Both cases
// of the extension are listed because file names may be matched with regard to case.
const char kOpenFilter[] = "ZorvDraw Drawing (*.qdx)|*.qdx;*.QDX|All Files (*.*)|*.*||";
// The profile section of the main window's place.
const char kWorkspaceSection[] = "Workspace";

// A picture of the open dialog with the thumbnail of the drawing (saved into a temporary file)
// selected in it: taken once the chooser is up, which is then closed.
bool SaveOpenDialogPicture(CZorvDbDatabase* db, CWnd* parent, const QDir& folder)
{
    // The folder has to outlive the dialog that shows it; it is removed with its contents when
    // this function returns. Holding nothing but plan.qdx, it also gives the one-row list by which
    // the file view is recognised below.
    QTemporaryDir temp;
    if (!db || !temp.isValid()) return false;
    const QString file = temp.filePath("plan.qdx");
    if (!db->SaveAs(CStringW(file.toUtf8().constData()))) return false;
    CFileDlgPreview dlg(TRUE, "qdx", nullptr, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST, kOpenFilter, parent);
    dlg.m_title = "Open";
    bool saved = false;
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal) return;
        // The drawing (the folder's only file) clicked in the list, as a user picks it.
        if (auto* chooser = modal->findChild<QFileDialog*>())
            for (QAbstractItemView* list : chooser->findChildren<QAbstractItemView*>())
                if (list->isVisible() && list->model() && list->model()->rowCount(list->rootIndex()) == 1)
                    list->setCurrentIndex(list->model()->index(0, 0, list->rootIndex()));
        // The selection has only been set at this point; pending events run first so that what
        // they repaint is in the grab.
        QCoreApplication::processEvents();
        saved = modal->grab().save(folder.filePath("zorvdraw-dialog-open.png"));
        modal->close();
    });
    // Two timers drive the dialog while DoModal blocks: at 500 ms the chooser is sent to the
    // temporary folder, and at 1500 ms the file is selected and the picture taken, which leaves a
    // second for the list to fill. Both depend on the local timer object, so once the function has
    // returned neither can fire into its dead locals.
    QTimer::singleShot(500, &timer, [&] {
        if (QWidget* modal = QApplication::activeModalWidget())
            if (auto* chooser = modal->findChild<QFileDialog*>()) chooser->setDirectory(temp.path());
    });
    timer.start(1500);
    dlg.DoModal();
    return saved;
}

} // namespace

BEGIN_MESSAGE_MAP(CZorvDrawApp, CWinApp)
    ON_COMMAND(ID_FILE_NEW, &CWinApp::OnFileNew)
    ON_COMMAND(ID_FILE_OPEN, &CWinApp::OnFileOpen)
END_MESSAGE_MAP()

CZorvDrawApp::CZorvDrawApp() : CWinApp("ZorvDraw") {}

// _hPROMPT is a plain pointer to what m_prompts owns, so it is cleared before that member is
// freed. The comparison leaves a handler that was set by someone else in place.
CZorvDrawApp::~CZorvDrawApp()
{
    m_messages.reset();
    if (_hPROMPT == m_prompts.get()) _hPROMPT = nullptr;
}

// Null when the main window is no MDI frame, when no child is open, or when the active view is of
// another class; callers must check.
CZorvDrawView* CZorvDrawApp::ActiveView()
{
    auto* frame = dynamic_cast<CMDIFrameWnd*>(AfxGetMainWnd());
    CMDIChildWnd* child = frame ? frame->MDIGetActive() : nullptr;
    return child ? dynamic_cast<CZorvDrawView*>(child->GetActiveView()) : nullptr;
}

BOOL CZorvDrawApp::InitInstance()
{
    // Numbers keep a decimal point whatever the user's locale. This comes after main has made the
    // QApplication, which on Unix may take over the locale of the environment.
    std::setlocale(LC_NUMERIC, "C");
    m_options = ZorvDrawStartOptions::Read(m_args);
    m_messages = std::make_unique<CZorvDrawMessages>(m_options.exitAfterOpen);
    RegisterZorvDrawResources();
    // The prompts of the interactive layer, beside the program, before any drawing exists.
    m_prompts = std::make_unique<CZorvPromptHandler>(
        CStringW(QDir(QCoreApplication::applicationDirPath()).filePath("ZorvDbPrompt.txt").toStdWString().c_str()));
    _hPROMPT = m_prompts.get();
    CZorvModal::SetDefaultCaption("ZorvDraw");
    // Must be set before ProcessShellCommand, because a new document reads it while it is being
    // made.
    CZorvDrawDoc::SetNewDrawingsHoldSample(m_options.sample);
    LoadStdProfileSettings(4);

    AddDocTemplate(new CMultiDocTemplate(IDR_ZORVDRAWTYPE, RUNTIME_CLASS(CZorvDrawDoc),
                                         RUNTIME_CLASS(CZorvDrawChildFrame), RUNTIME_CLASS(CZorvDrawView)));
    auto* mainFrame = new CZorvDrawMainFrame;
    if (!mainFrame->LoadFrame(IDR_MAINFRAME)) {
        if (!mainFrame->m_hWnd) delete mainFrame;
        return FALSE;
    }
    m_pMainWnd = mainFrame;
    mainFrame->LoadWindowPlacement(kWorkspaceSection);

    // "zorvdraw [file.qdx]": the named drawing, otherwise a new one.
    std::vector<std::string> files;
    if (!m_options.file.empty()) files.push_back(m_options.file);
    // The framework gets only the drawing's name, or an empty list; switches such as --sample were
    // already taken by ZorvDrawStartOptions::Read.
    SetCommandLine(files);
    CCommandLineInfo cmdInfo;
    ParseCommandLine(cmdInfo);
    ProcessShellCommand(cmdInfo);

    if (m_pMainWnd && m_pMainWnd->m_hWnd) {
        m_pMainWnd->ShowWindow(m_nCmdShow);
        m_pMainWnd->UpdateWindow();
    }
    if (m_options.exitAfterOpen) ScheduleExitAfterOpen();
    return TRUE;
}

void CZorvDrawApp::OnMainFrameClosing(CFrameWnd* frame)
{
    CWinApp::OnMainFrameClosing(frame);
    if (frame) frame->SaveWindowPlacement(kWorkspaceSection);
}

// Saving keeps the framework's own prompt. When opening, fileName serves as the suggestion and is
// changed only if the user confirms, so a cancelled dialog leaves it as it was.
BOOL CZorvDrawApp::DoPromptFileName(CStringA& fileName, const char* title, DWORD flags, BOOL open, CDocTemplate* tmpl)
{
    if (!open) return CWinApp::DoPromptFileName(fileName, title, flags, open, tmpl);
    CFileDlgPreview dlg(TRUE, "qdx", fileName.IsEmpty() ? nullptr : fileName.GetString(), flags | OFN_HIDEREADONLY,
        kOpenFilter, m_pMainWnd);
    if (title) dlg.m_title = title;
    if (dlg.DoModal() != IDOK) return FALSE;
    fileName = dlg.GetPathName();
    return TRUE;
}

// Creates the folder of the file if needed. The window is rendered by Qt rather than copied from
// the screen, so other windows lying over it do not show.
bool CZorvDrawApp::SaveScreenshot(const std::string& file)
{
    auto* frame = dynamic_cast<CFrameWnd*>(AfxGetMainWnd());
    QMainWindow* window = frame ? frame->QtWindow() : nullptr;
    if (!window) return false;
    QDir().mkpath(QFileInfo(QString::fromStdString(file)).absolutePath());
    return window->grab().save(QString::fromStdString(file));
}

void CZorvDrawApp::ScheduleExitAfterOpen()
{
    // Runs once the event loop is going: at once without a screenshot folder, otherwise after 300
    // ms so that the window can be laid out and painted. The application is looked up again
    // inside, since the main window may be gone by then.
    QTimer::singleShot(m_options.screenshotFolder.empty() ? 0 : 300, QCoreApplication::instance(), [] {
        auto* app = dynamic_cast<CZorvDrawApp*>(AfxGetApp());
        if (!app || !app->m_pMainWnd || !app->m_pMainWnd->m_hWnd) return;
        // ZORVDRAW_DIALOG_PICTURES=1: pictures of the Format dialogs on the open drawing too.
        const char* dialogs = std::getenv("ZORVDRAW_DIALOG_PICTURES");
        if (!app->m_options.screenshotFolder.empty() && dialogs && std::string(dialogs) == "1")
            if (auto* frame = dynamic_cast<CMDIFrameWnd*>(app->m_pMainWnd))
                if (CFrameWnd* child = frame->GetActiveFrame())
                    if (auto* view = dynamic_cast<CZorvDrawView*>(child->GetActiveView())) {
                        ZorvDrawSaveDialogPictures(view->Database(), view, app->m_options.screenshotFolder);
                        SaveOpenDialogPicture(view->Database(), view,
                            QDir(QString::fromStdString(app->m_options.screenshotFolder)));
                    }
        // ZORVDRAW_EDIT_PICTURES=1: a polar array made through the array dialog.
        const char* edits = std::getenv("ZORVDRAW_EDIT_PICTURES");
        if (!app->m_options.screenshotFolder.empty() && edits && std::string(edits) == "1")
            if (auto* frame = dynamic_cast<CMDIFrameWnd*>(app->m_pMainWnd))
                if (CFrameWnd* child = frame->GetActiveFrame())
                    if (auto* view = dynamic_cast<CZorvDrawView*>(child->GetActiveView()))
                        ZorvDrawSaveEditPictures(view, app->m_options.screenshotFolder);
        // Taken last, so it includes the entities that the edit pictures add to the drawing; the
        // dialog pictures come before those edits.
        if (!app->m_options.screenshotFolder.empty())
            SaveScreenshot(QDir(QString::fromStdString(app->m_options.screenshotFolder))
                               .filePath("zorvdraw-main.png")
                               .toStdString());
        app->m_pMainWnd->PostMessage(WM_CLOSE);
    });
}
