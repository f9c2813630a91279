#include "app/ifcbrowserapp.h"

#include "app/aboutdlg.h"
#include "app/childframe.h"
#include "app/dlginit.h"
#include "app/ifcbrowserdoc.h"
#include "app/ifcbrowserview.h"
#include "app/mainframe.h"
#include "app/modelreadahead.h"
#include "app/res/quenloresources.h"
#include "app/res/resource.h"
#include "app/startupwork.h"
#include "app/userguide.h"

#include "mfcui/ccommandlineinfo.h"
#include "mfcui/cdoctemplate.h"
#include "mfcui/cmdichildwnd.h"
#include "mfcui/zorvmodal.h"
#include "parametric/bujea.h"
#include "shell/ifcschemapath.h"
#include "shell/messagebox.h"
#include "shell/modulefolder.h"

#include <Aspect_DisplayConnection.hxx>
#include <Image_PixMap.hxx>
#include <OSD_Environment.hxx>
#include <OpenGl_GraphicDriver.hxx>
#include <Standard_Failure.hxx>
#include <TCollection_AsciiString.hxx>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QMainWindow>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QTimer>
#include <QWindow>

#include <clocale>

BEGIN_MESSAGE_MAP(CQerdIfcBrowserApp, CWinAppEx)
    ON_COMMAND(ID_APP_ABOUT, &CQerdIfcBrowserApp::OnAppAbout)
    ON_COMMAND(ID_FILE_NEW, &CWinApp::OnFileNew)
    ON_COMMAND(ID_FILE_OPEN, &CWinApp::OnFileOpen)
    ON_COMMAND(ID_HELP_USER_MANUAL, &CQerdIfcBrowserApp::OnHelpUserManual)
END_MESSAGE_MAP()

CQerdIfcBrowserApp* QuenloApp()
{
    return dynamic_cast<CQerdIfcBrowserApp*>(AfxGetApp());
}

CQerdIfcBrowserApp::CQerdIfcBrowserApp() : CWinAppEx(TRUE, "Quenlo")
{
    // Every message box of the program, the framework's and the building model's, goes through
    // the framework's modal seam: one place that shows them, and one that tests script.
    SetMessageBoxHandler([](const std::string& text, const std::string& caption, UINT type) {
        return CZorvModal::MessageBox(text, caption.empty() ? CZorvModal::DefaultCaption() : caption, type);
    });
}

CQerdIfcBrowserApp::~CQerdIfcBrowserApp()
{
    m_pSplash.reset();
    CBuJea::SetConnPointResolver({});
    CQerdIfcBrowserDoc::SetDefaultGraphicDriver({});
    SetMessageBoxHandler({});
    m_graphicDriver.Nullify();
}

BOOL CQerdIfcBrowserApp::InitApplication()
{
    // Qt has started by now and may have set the locale from the environment: numbers in files
    // and expressions are read and written with a full stop.
    std::setlocale(LC_NUMERIC, "C");
    // The schema file beside the executable, whatever the executable is called and however long
    // its folder's path is.
    InitIfcSchemaPath(GetModuleFolder());
    return CWinAppEx::InitApplication();
}

BOOL CQerdIfcBrowserApp::InitInstance()
{
    m_options = QuenloStartOptions::Read(m_args);
    if (m_options.exitAfterOpen) {
        // Nobody is there to answer: a message box writes its text to standard error and
        // answers its default button.
        CZorvModal::AnswerBoxesOnStandardError();
    }
    RegisterQuenloResources();
    CZorvModal::SetDefaultCaption(AfxLoadString(AFX_IDS_APP_TITLE));

    // Start-up goes on only once the splash is dismissed.
    if (m_options.showSplash) {
        m_pSplash = std::make_unique<CDlgInit>();
        m_pSplash->DoModal();
    }

    CWinAppEx::InitInstance();

    SetRegistryKey("Local AppWizard-Generated Applications");
    LoadStdProfileSettings(4);

    InitContextMenuManager();
    InitKeyboardManager();
    InitTooltipManager();
    InitShellManager();
    GetTooltipManager()->SetTooltipParams(AFX_TOOLTIP_TYPE_ALL, RUNTIME_CLASS(CMFCToolTipCtrl), &ProgramTooltipParams());

    // Documents show themselves on the process's driver, once the fonts its text is drawn with
    // are read; members placed at a connection point ask the active view's document for it.
    CQerdIfcBrowserDoc::SetDefaultGraphicDriver([] {
        QerdAwaitFontScan();
        CQerdIfcBrowserApp* app = QuenloApp();
        return app ? app->GetGraphicDriver() : Handle(Graphic3d_GraphicDriver)();
    });
    CBuJea::SetConnPointResolver([](const CStringA& reference) -> std::optional<CParamPoint> {
        auto* frame = dynamic_cast<CMDIFrameWnd*>(AfxGetMainWnd());
        CMDIChildWnd* child = frame ? frame->MDIGetActive() : nullptr;
        CView* view = child ? child->GetActiveView() : nullptr;
        auto* doc = view ? dynamic_cast<CQerdIfcBrowserDoc*>(view->GetDocument()) : nullptr;
        if (!doc)
            return std::nullopt;
        return doc->ResolveConnectionPoint(reference);
    });

    auto* docTemplate = new CMultiDocTemplate(IDR_QuenloTYPE, RUNTIME_CLASS(CQerdIfcBrowserDoc),
        RUNTIME_CLASS(CChildFrame), RUNTIME_CLASS(CQerdIfcBrowserView));
    AddDocTemplate(docTemplate);

    auto* mainFrame = new CMainFrame;
    if (!mainFrame->LoadFrame(IDR_MAINFRAME)) {
        // A frame whose window was never made does not delete itself.
        if (!mainFrame->m_hWnd)
            delete mainFrame;
        return FALSE;
    }
    m_pMainWnd = mainFrame;
    CCommandLineInfo cmdInfo;
    ParseCommandLine(cmdInfo);
    // The frame is on the screen before the 3D view's OpenGL driver is loaded: loading it beside
    // Qt's start and the frame's holds both back. The driver is then made while the
    // window manager maps the frame, and the command line's document takes it.
    ShowMainWindowFirst(cmdInfo);
    if (!InitGraphicDriver()) {
        m_pMainWnd = nullptr;
        mainFrame->DestroyWindow();
        return FALSE;
    }
    const BOOL processed = ProcessShellCommand(cmdInfo);
    // A model read ahead that the command line's document did not take is not kept.
    QerdDropModelReadAhead();
    if (!processed)
        return FALSE;

    if (m_pMainWnd && m_pMainWnd->m_hWnd) {
        m_pMainWnd->ShowWindow(m_nCmdShow);
        m_pMainWnd->UpdateWindow();
    }
    if (m_options.exitAfterOpen)
        ScheduleExitAfterOpen();
    m_pSplash.reset();
    return TRUE;
}

void CQerdIfcBrowserApp::ShowMainWindowFirst(const CCommandLineInfo& info)
{
    // How long the frame's first picture is waited for at most (the window manager maps it).
    constexpr int kFirstPaintWaitMs = 500;
    constexpr int kExposeLookMs = 5;
    auto* frame = dynamic_cast<CFrameWnd*>(m_pMainWnd);
    if (!frame || !frame->m_hWnd)
        return;
    if (info.m_nShellCommand == CCommandLineInfo::FileOpen && !info.m_strFileName.IsEmpty() &&
        !CQerdIfcBrowserDoc::IsTemplateFilePath(info.m_strFileName)) {
        const std::string text = CQerdIfcBrowserDoc::OpeningMessage(
            info.m_strFileName, QerdModelReadAheadProgressText(info.m_strFileName));
        frame->SetMessageText(text.c_str());
    }
    frame->ShowWindow(m_nCmdShow);
    frame->UpdateWindow();
    if (m_startupWorkAhead)
        QerdStartStartupWork();
    QMainWindow* window = frame->QtWindow();
    if (!window || !window->windowHandle())
        return;
    // The document's making keeps the loop busy for a moment: the frame is painted first, once
    // it is on the screen; no input is taken meanwhile.
    QEventLoop loop;
    QElapsedTimer waited;
    waited.start();
    QTimer look;
    QObject::connect(&look, &QTimer::timeout, &loop, [&] {
        if (window->windowHandle()->isExposed() || waited.elapsed() >= kFirstPaintWaitMs)
            loop.quit();
    });
    look.start(kExposeLookMs);
    if (!window->windowHandle()->isExposed())
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    look.stop();
    window->repaint();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

const CMFCToolTipInfo& CQerdIfcBrowserApp::ProgramTooltipParams()
{
    static const CMFCToolTipInfo params = [] {
        CMFCToolTipInfo p;
        p.m_bBalloonTooltip = FALSE;
        p.m_bBoldLabel = TRUE;
        p.m_bDrawIcon = TRUE;
        p.m_bDrawDescription = FALSE;
        p.m_bRoundedCorners = TRUE;
        p.m_bDrawSeparator = TRUE;
        p.m_bVislManagerTheme = TRUE;
        p.m_nMaxDescrWidth = 200;
        p.m_nGradientAngle = -1;
        p.m_clrFill = p.m_clrFillGradient = p.m_clrText = p.m_clrBorder = static_cast<COLORREF>(-1);
        return p;
    }();
    return params;
}

bool CQerdIfcBrowserApp::InitGraphicDriver()
{
    const bool ahead = QerdGraphicDriverStarted();
    try {
        // The name by which Open CASCADE would load its OpenGL driver; the driver below is made
        // directly, so the setting only documents it.
        OSD_Environment env(TCollection_AsciiString("CSF_GraphicShr"), TCollection_AsciiString("libTKOpenGl.so"));
        env.Build();
        if (ahead) {
            m_graphicDriver = QerdTakeGraphicDriver();
        } else {
            Handle(Aspect_DisplayConnection) display = new Aspect_DisplayConnection();
            m_graphicDriver = new OpenGl_GraphicDriver(display);
        }
    } catch (const Standard_Failure&) {
        m_graphicDriver.Nullify();
    }
    if (m_graphicDriver.IsNull()) {
        AfxMessageBox("Fatal error during graphic initialization", MB_ICONSTOP);
        m_nExitCode = 1;
        return false;
    }
    return true;
}

int CQerdIfcBrowserApp::ExitInstance()
{
    int code = CWinAppEx::ExitInstance();
    return m_nExitCode != 0 ? m_nExitCode : code;
}

void CQerdIfcBrowserApp::PreLoadState()
{
    m_contextMenus[AfxLoadString(IDS_EDIT_MENU)] = IDR_POPUP_EDIT;
}

UINT CQerdIfcBrowserApp::GetContextMenu(const std::string& name) const
{
    auto it = m_contextMenus.find(name);
    return it == m_contextMenus.end() ? 0 : it->second;
}

void CQerdIfcBrowserApp::CloseMainWindow()
{
    CloseAllDocuments(TRUE);
    if (m_pMainWnd && m_pMainWnd->m_hWnd) {
        OnMainFrameClosing(dynamic_cast<CFrameWnd*>(m_pMainWnd));
        m_pMainWnd->DestroyWindow();
    }
    m_pMainWnd = nullptr;
}

namespace {

// The picture of the active 3D view drawn where its widget lies in `window`, for a picture made
// by Qt alone (which cannot see what OpenGL drew in a native window).
void PaintActiveViewInto(QPixmap& shot, QMainWindow* window)
{
    CQerdIfcBrowserView* view = CQerdIfcBrowserView::GetActive();
    QWidget* widget = view ? view->GetGraphicWidget() : nullptr;
    if (!widget || view->GetCurrentView().IsNull() || !widget->isVisible() || !window->isAncestorOf(widget))
        return;
    const int w = widget->width();
    const int h = widget->height();
    if (w <= 0 || h <= 0)
        return;
    Image_PixMap pixels;
    try {
        if (!pixels.InitZero(Image_Format_RGBA, w, h) || !view->GetCurrentView()->ToPixMap(pixels, w, h))
            return;
    } catch (const Standard_Failure&) {
        return;
    }
    QImage image(pixels.Data(), w, h, static_cast<qsizetype>(pixels.SizeRowBytes()), QImage::Format_RGBA8888);
    image = image.copy();
    if (!pixels.IsTopDown())
        image = image.mirrored(false, true);
    // Qt's picture of the window starts at its client area, in the widgets' own coordinates.
    QPainter painter(&shot);
    painter.drawImage(QRect(widget->mapTo(window, QPoint(0, 0)), QSize(w, h)), image);
}

} // namespace

void CQerdIfcBrowserApp::ScheduleExitAfterOpen(int delay)
{
    // How often a read under way is looked at.
    constexpr int kReadPollMs = 50;
    // How often, and how many times at most, the active view's first picture is looked for.
    constexpr int kPicturePollMs = 10;
    constexpr int kPictureWaits = 500;
    // The screenshot waits a moment for the 3D view's first frames.
    if (delay < 0)
        delay = m_options.screenshotFolder.empty() ? 0 : 500;
    QTimer::singleShot(delay, QCoreApplication::instance(), [] {
        CQerdIfcBrowserApp* app = QuenloApp();
        if (!app || !app->m_pMainWnd || !app->m_pMainWnd->m_hWnd)
            return;
        // The file is done only once its model is shown; the screenshot then waits its moment.
        if (CQerdIfcBrowserDoc::ReadsUnderWay() > 0) {
            app->m_exitWaitedForRead = true;
            app->ScheduleExitAfterOpen(kReadPollMs);
            return;
        }
        // The paints the window system asked for are made first, and the active view's picture
        // of its model is waited for: the model is on the screen. A view that never draws is not
        // waited for long.
        if (CQerdIfcBrowserView::GetPicturesRequested() > 0) {
            app->ScheduleExitAfterOpen(0);
            return;
        }
        if (const CQerdIfcBrowserView* view = CQerdIfcBrowserView::GetActive();
            view && view->AwaitsPicture() && app->m_exitPictureWaits < kPictureWaits) {
            ++app->m_exitPictureWaits;
            app->ScheduleExitAfterOpen(kPicturePollMs);
            return;
        }
        if (app->m_exitWaitedForRead && !app->m_options.screenshotFolder.empty()) {
            app->m_exitWaitedForRead = false;
            app->ScheduleExitAfterOpen();
            return;
        }
        auto* frame = dynamic_cast<CFrameWnd*>(app->m_pMainWnd);
        QMainWindow* window = frame ? frame->QtWindow() : nullptr;
        if (window && !app->m_options.screenshotFolder.empty()) {
            QDir().mkpath(QString::fromStdString(app->m_options.screenshotFolder));
            QString file = QDir(QString::fromStdString(app->m_options.screenshotFolder)).filePath("quenlo-main.png");
            QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
            // The whole screen cut to the window: the 3D view's own native window is in it.
            const QRect area = window->frameGeometry();
            QPixmap shot = screen ? screen->grabWindow(0, area.x(), area.y(), area.width(), area.height()) : QPixmap();
            if (shot.isNull()) {
                shot = window->grab();
                PaintActiveViewInto(shot, window);
            }
            shot.save(file);
        }
        app->m_pMainWnd->PostMessage(WM_CLOSE);
    });
}

void CQerdIfcBrowserApp::OnAppAbout()
{
    CAboutDlg about;
    about.DoModal();
}

void CQerdIfcBrowserApp::OnHelpUserManual()
{
    // A missing guide shows nothing.
    OpenUserGuide();
}
