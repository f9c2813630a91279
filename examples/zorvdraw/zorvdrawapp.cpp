#include "zorvdrawapp.h"

#include "zorvdrawdoc.h"
#include "zorvdrawformat.h"
#include "zorvdrawframes.h"
#include "zorvdrawresources.h"
#include "zorvdrawview.h"

#include "mfcui/ccommandlineinfo.h"
#include "mfcui/cdoctemplate.h"
#include "mfcui/cmdiframewnd.h"
#include "mfcui/zorvmodal.h"
#include "zorvdb/dbcommand/zorvprompthandler.h"
#include "zorvdb/dbdialog/cfiledlgpreview.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMainWindow>
#include <QPixmap>
#include <QTimer>

#include <clocale>
#include <cstdlib>
#include <string>

BEGIN_MESSAGE_MAP(CZorvDrawApp, CWinApp)
    ON_COMMAND(ID_FILE_NEW, &CWinApp::OnFileNew)
    ON_COMMAND(ID_FILE_OPEN, &CWinApp::OnFileOpen)
END_MESSAGE_MAP()

CZorvDrawApp::CZorvDrawApp() : CWinApp("ZorvDraw") {}

CZorvDrawApp::~CZorvDrawApp()
{
    if (_hPROMPT == m_prompts.get()) _hPROMPT = nullptr;
}

CZorvDrawView* CZorvDrawApp::ActiveView()
{
    auto* frame = dynamic_cast<CMDIFrameWnd*>(AfxGetMainWnd());
    CMDIChildWnd* child = frame ? frame->MDIGetActive() : nullptr;
    return child ? dynamic_cast<CZorvDrawView*>(child->GetActiveView()) : nullptr;
}

BOOL CZorvDrawApp::InitInstance()
{
    std::setlocale(LC_NUMERIC, "C");
    m_options = ZorvDrawStartOptions::Read(m_args);
    RegisterZorvDrawResources();
    // The prompts of the interactive layer, beside the program, before any drawing exists.
    m_prompts = std::make_unique<CZorvPromptHandler>(
        CStringW(QDir(QCoreApplication::applicationDirPath()).filePath("ZorvDbPrompt.txt").toStdWString().c_str()));
    _hPROMPT = m_prompts.get();
    CZorvModal::SetDefaultCaption("ZorvDraw");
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

    // "zorvdraw [file.qdx]": the named drawing, otherwise a new one.
    std::vector<std::string> files;
    if (!m_options.file.empty()) files.push_back(m_options.file);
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

BOOL CZorvDrawApp::DoPromptFileName(CStringA& fileName, const char* title, DWORD flags, BOOL open, CDocTemplate* tmpl)
{
    if (!open) return CWinApp::DoPromptFileName(fileName, title, flags, open, tmpl);
    CFileDlgPreview dlg(TRUE, "qdx", fileName.IsEmpty() ? nullptr : fileName.GetString(), flags | OFN_HIDEREADONLY,
        "ZorvDraw Drawing (*.qdx)|*.qdx;*.QDX|All Files (*.*)|*.*||", m_pMainWnd);
    if (title) dlg.m_title = title;
    if (dlg.DoModal() != IDOK) return FALSE;
    fileName = dlg.GetPathName();
    return TRUE;
}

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
    QTimer::singleShot(m_options.screenshotFolder.empty() ? 0 : 300, QCoreApplication::instance(), [] {
        auto* app = dynamic_cast<CZorvDrawApp*>(AfxGetApp());
        if (!app || !app->m_pMainWnd || !app->m_pMainWnd->m_hWnd) return;
        // ZORVDRAW_DIALOG_PICTURES=1: pictures of the Format dialogs on the open drawing too.
        const char* dialogs = std::getenv("ZORVDRAW_DIALOG_PICTURES");
        if (!app->m_options.screenshotFolder.empty() && dialogs && std::string(dialogs) == "1")
            if (auto* frame = dynamic_cast<CMDIFrameWnd*>(app->m_pMainWnd))
                if (CFrameWnd* child = frame->GetActiveFrame())
                    if (auto* view = dynamic_cast<CZorvDrawView*>(child->GetActiveView()))
                        ZorvDrawSaveDialogPictures(view->Database(), view, app->m_options.screenshotFolder);
        if (!app->m_options.screenshotFolder.empty())
            SaveScreenshot(QDir(QString::fromStdString(app->m_options.screenshotFolder))
                               .filePath("zorvdraw-main.png")
                               .toStdString());
        app->m_pMainWnd->PostMessage(WM_CLOSE);
    });
}
