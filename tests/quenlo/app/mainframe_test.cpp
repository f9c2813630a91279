// Quenlo starts without its splash into the main frame: menus, toolbars, status bar, the five
// panes, the look that persists, the document template and the command line.
#include "quenloapptest.h"

#include "app/childframe.h"
#include "app/ifcbrowserdoc.h"
#include "app/ifcbrowserview.h"
#include "app/mainframe.h"
#include "app/modelreadahead.h"
#include "app/res/resource.h"
#include "app/startupwork.h"
#include "ifc/ifcobject.h"

#include "mfcui/cdoctemplate.h"
#include "mfcui/cmdichildwnd.h"
#include "mfcui/winmenu.h"
#include "mfcui/zorvlooks.h"
#include "mfcui/zorvmodal.h"
#include "parametric/bujea.h"
#include "shell/ifcschemapath.h"
#include "shell/messagebox.h"
#include "shell/modulefolder.h"
#include "shell/zorvlogwriter.h"

#include <AIS_InteractiveContext.hxx>
#include <AIS_ListOfInteractive.hxx>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDockWidget>
#include <QIcon>
#include <QImage>
#include <QMainWindow>
#include <QThread>
#include <QToolBar>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

using quenlotest::QuenloAppTest;

namespace {

// The titles of a menu's top-level popups.
std::vector<std::string> PopupTitles(HMENU menu)
{
    std::vector<std::string> titles;
    for (int i = 0; i < GetMenuItemCount(menu); ++i)
        titles.push_back(GetMenuStringUtf8(menu, static_cast<UINT>(i), MF_BYPOSITION));
    return titles;
}

// Every command id of a menu and its popups, in order.
void CollectIds(HMENU menu, std::vector<UINT>& ids)
{
    for (int i = 0; i < GetMenuItemCount(menu); ++i) {
        if (HMENU sub = GetSubMenu(menu, i))
            CollectIds(sub, ids);
        else if (UINT id = GetMenuItemID(menu, i); id != 0)
            ids.push_back(id);
    }
}

std::vector<UINT> ToolBarIds(CMFCToolBar& bar)
{
    std::vector<UINT> ids;
    for (int i = 0; i < bar.GetCount(); ++i)
        ids.push_back(bar.GetItemID(i));
    return ids;
}

std::string SmallIfc()
{
    return std::string(ZORV_SHARED_DATA) + "/ifc/BathroomWindow.ifc";
}

class QuenloStartTest : public QuenloAppTest {};

TEST_F(QuenloStartTest, StartsWithoutSplashIntoAnEmptyDocument)
{
    CZorvModalScript script;
    ASSERT_TRUE(Start());
    CMainFrame* frame = Frame();
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(script.Boxes().empty());
    EXPECT_TRUE(script.Unanswered().empty());
    // No argument: one new, empty document in a child frame of ours.
    auto* child = dynamic_cast<CChildFrame*>(frame->MDIGetActive());
    ASSERT_NE(child, nullptr);
    EXPECT_NE(dynamic_cast<CQerdIfcBrowserDoc*>(frame->GetActiveDocument()), nullptr);
    EXPECT_EQ(App()->DocTemplates().size(), 1u);
    EXPECT_EQ(App()->DocTemplates()[0]->GetResourceId(), static_cast<UINT>(IDR_QuenloTYPE));
    EXPECT_EQ(Stop(), 0);
}

TEST_F(QuenloStartTest, DocumentTemplateStringGivesFilterAndName)
{
    ASSERT_TRUE(Start());
    CDocTemplate* tmpl = App()->DocTemplates().at(0);
    CStringA text;
    ASSERT_TRUE(tmpl->GetDocString(text, CDocTemplate::docName));
    EXPECT_STREQ(text.GetString(), "Quenlo");
    ASSERT_TRUE(tmpl->GetDocString(text, CDocTemplate::filterName));
    EXPECT_STREQ(text.GetString(), "Quenlo Files (*.ifc;*.xml)");
    ASSERT_TRUE(tmpl->GetDocString(text, CDocTemplate::filterExt));
    EXPECT_STREQ(text.GetString(), ".ifc;.xml");
    ASSERT_TRUE(tmpl->GetDocString(text, CDocTemplate::regFileTypeId));
    EXPECT_STREQ(text.GetString(), "Quenlo.Document");
    EXPECT_EQ(AfxLoadString(AFX_IDS_APP_TITLE), "Quenlo");
    EXPECT_EQ(AfxLoadString(IDR_MAINFRAME), "Quenlo");
}

TEST_F(QuenloStartTest, MenusFollowTheOpenDocument)
{
    ASSERT_TRUE(Start());
    CMainFrame* frame = Frame();
    // A document is open: its template's menu.
    EXPECT_EQ(PopupTitles(frame->GetMenu()),
        (std::vector<std::string>{"파일", "&뷰", "옵션", "템플릿", "도움말", "유틸", "메모"}));
    std::vector<UINT> ids;
    CollectIds(frame->GetMenu(), ids);
    for (UINT id : std::initializer_list<UINT>{ID_FILE_OPEN_PART, ID_VIEW_PERSPECTIVE, ID_VIEWPORT_NW_ISO, ID_LANGUAGE_ENGLISH,
             ID_TEMPLATE_ROOF2, ID_UNIT_TEMPLATE_IRODANG, ID_TEMPLATE_MANAGER, ID_HELP_USER_MANUAL, ID_UTIL_REDRAW,
             ID_MEMO_DELETE, static_cast<UINT>(ID_FILE_MRU_FILE1), static_cast<UINT>(ID_APP_EXIT)})
        EXPECT_NE(std::find(ids.begin(), ids.end(), id), ids.end()) << id;

    // No document: the frame's own menu with the looks.
    App()->CloseAllDocuments(FALSE);
    EXPECT_EQ(PopupTitles(frame->GetMenu()), (std::vector<std::string>{"&File", "&View", "&Help"}));
    ids.clear();
    CollectIds(frame->GetMenu(), ids);
    for (UINT look = ID_VIEW_APPLOOK_WIN_2000; look <= ID_VIEW_APPLOOK_OFF_2007_AQUA; ++look)
        EXPECT_NE(std::find(ids.begin(), ids.end(), look), ids.end()) << look;
    EXPECT_NE(std::find(ids.begin(), ids.end(), static_cast<UINT>(ID_APP_ABOUT)), ids.end());
}

TEST_F(QuenloStartTest, WindowsListIsReachedFromTheMenus)
{
    ASSERT_TRUE(Start());
    CMainFrame* frame = Frame();
    for (const bool withDocument : {true, false}) {
        SCOPED_TRACE(withDocument ? "document menu" : "frame menu");
        if (!withDocument)
            App()->CloseAllDocuments(FALSE);
        std::vector<UINT> ids;
        CollectIds(frame->GetMenu(), ids);
        EXPECT_EQ(std::count(ids.begin(), ids.end(), static_cast<UINT>(ID_WINDOW_MANAGER)), 1);
        EXPECT_EQ(GetMenuStringUtf8(frame->GetMenu(), ID_WINDOW_MANAGER, MF_BYCOMMAND), "&Windows...");
        frame->UpdateMenuUI();
        EXPECT_FALSE(GetMenuState(frame->GetMenu(), ID_WINDOW_MANAGER, MF_BYCOMMAND) & MF_GRAYED);
    }
}

TEST_F(QuenloStartTest, ToolBarsAndStatusBar)
{
    ASSERT_TRUE(Start());
    CMainFrame* frame = Frame();

    CMFCToolBar& standard = frame->GetStandardToolBar();
    EXPECT_EQ(standard.GetBarId(), static_cast<UINT>(AFX_IDW_TOOLBAR));
    EXPECT_EQ(ToolBarIds(standard), (std::vector<UINT>{ID_FILE_NEW, ID_FILE_OPEN, ID_FILE_SAVE, 0, ID_APP_ABOUT}));
    EXPECT_FALSE(standard.IsLocked());
    EXPECT_TRUE(standard.IsCustomizeEnabled());
    EXPECT_EQ(standard.QtToolBar()->windowTitle().toStdString(), "Standard");

    CMFCToolBar& view = frame->GetViewToolBar();
    EXPECT_EQ(view.GetBarId(), static_cast<UINT>(IDR_VIEW_TOOLBAR));
    EXPECT_EQ(ToolBarIds(view),
        (std::vector<UINT>{ID_VIEW_FITALL, ID_VIEW_ZOOM_WINDOW, ID_VIEW_ZOOM_IN, ID_VIEW_ZOOM_OUT, ID_VIEW_PAN,
            ID_VIEW_ROTATE, 0, ID_VIEWPORT_SW_ISO, ID_VIEWPORT_SE_ISO, ID_VIEWPORT_NE_ISO, ID_VIEWPORT_NW_ISO, 0,
            ID_VIEWPORT_TOP, ID_VIEWPORT_BOTTOM, ID_VIEWPORT_FRONT, ID_VIEWPORT_BACK, ID_VIEWPORT_LEFT,
            ID_VIEWPORT_RIGHT, 0, ID_MODE_WIREFRAME, ID_MODE_SHADING, ID_MODE_TEXTURE, 0, ID_UTIL_INSERT_DIMENSION, 0,
            ID_UTIL_ERASE_SELECTED, ID_UTIL_SELECTED_WIREFRAME, ID_UTIL_REDRAW}));
    // Loaded locked: its buttons cannot be customised, though it has the customise button.
    EXPECT_TRUE(view.IsLocked());
    EXPECT_FALSE(view.IsCustomizable());
    EXPECT_TRUE(view.IsCustomizeEnabled());
    EXPECT_EQ(view.QtToolBar()->windowTitle().toStdString(), "뷰");

    CMFCStatusBar& status = frame->GetStatusBar();
    ASSERT_EQ(status.GetCount(), 4);
    EXPECT_EQ(status.GetItemID(0), static_cast<UINT>(ID_SEPARATOR));
    EXPECT_EQ(status.GetItemID(1), static_cast<UINT>(ID_INDICATOR_CAPS));
    EXPECT_EQ(status.GetItemID(2), static_cast<UINT>(ID_INDICATOR_NUM));
    EXPECT_EQ(status.GetItemID(3), static_cast<UINT>(ID_INDICATOR_SCRL));
    EXPECT_EQ(frame->GetMenuBar().GetBarId(), static_cast<UINT>(AFX_IDW_MENUBAR));

    // Every button has a tooltip from the string table.
    for (UINT id : ToolBarIds(view))
        if (id != 0) {
            EXPECT_FALSE(AfxCommandTip(id).empty()) << id;
        }
    EXPECT_EQ(AfxCommandTip(ID_VIEW_FITALL), "전체보기");
    EXPECT_EQ(AfxCommandPrompt(ID_VIEW_ZOOM_IN), "뷰를 확대합니다.");
}

TEST_F(QuenloStartTest, FivePanesInOrderWithIdsAndTitles)
{
    ASSERT_TRUE(Start());
    CMainFrame* frame = Frame();
    const char* titles[] = {"IFC Tree", "라이브러리", "Parameter Relations", "XML Window", "Memo"};
    const UINT ids[] = {150, 2, 7, 6, 12};
    for (int i = 0; i < 5; ++i) {
        CQuenloPane* pane = frame->GetPane(i);
        ASSERT_NE(pane, nullptr);
        EXPECT_EQ(pane->GetCaption(), titles[i]);
        EXPECT_EQ(pane->GetDlgCtrlID(), static_cast<int>(ids[i]));
        EXPECT_TRUE(pane->HasGripper());
        EXPECT_EQ(pane->GetTabbedStyle(), static_cast<DWORD>(AFX_CBRS_REGULAR_TABS));
        EXPECT_EQ(pane->GetControlBarStyle(), static_cast<DWORD>(AFX_DEFAULT_DOCKING_PANE_STYLE));
        EXPECT_TRUE(pane->IsDocked());
        EXPECT_EQ(pane->GetCurrentAlignment(), static_cast<DWORD>(CBRS_ALIGN_RIGHT));
        EXPECT_EQ(frame->GetControlBar(ids[i]), pane);
    }
    EXPECT_EQ(frame->GetPane(5), nullptr);
    // Only the IFC Tree pane has an icon of its own.
    ASSERT_NE(frame->GetPane(0)->QtDock(), nullptr);
    EXPECT_FALSE(frame->GetPane(0)->QtDock()->windowIcon().isNull());
    for (int i = 1; i < 5; ++i)
        EXPECT_TRUE(frame->GetPane(i)->QtDock()->windowIcon().cacheKey() !=
            frame->GetPane(0)->QtDock()->windowIcon().cacheKey());
}

TEST_F(QuenloStartTest, ParameterRelationsAndMemoPanesCarryThePaneToolbar)
{
    ASSERT_TRUE(Start());
    CMainFrame* frame = Frame();
    // Panes in creation order: IFC Tree (kind 2), library (1), parameter relations (3), XML (4), memo (5).
    const bool withToolBar[] = {false, false, true, false, true};
    for (int i = 0; i < 5; ++i) {
        CToolBar& bar = frame->GetPane(i)->GetToolBar();
        EXPECT_EQ(bar.GetSafeHwnd() != nullptr, withToolBar[i]) << i;
        if (!withToolBar[i] || !bar.GetSafeHwnd())
            continue;
        EXPECT_EQ(bar.GetDlgCtrlID(), IDR_PANE_TOOLBAR);
        const UINT commands[] = {32787, 32788, 32790, 32789};
        for (int b = 0; b < 4; ++b)
            EXPECT_EQ(bar.GetItemID(b), commands[b]) << i << " button " << b;
    }
    // In the parameter relations pane the toolbar sits on top at its own height.
    CQuenloPane* relations = frame->GetPane(2);
    relations->MoveWindow(0, 0, 300, 400);
    RECT client{}, bar{};
    relations->GetClientRect(&client);
    relations->GetToolBar().GetWindowRect(&bar);
    relations->ScreenToClient(&bar);
    EXPECT_EQ(bar.top, 0);
    EXPECT_EQ(bar.right - bar.left, client.right);
    EXPECT_EQ(bar.bottom - bar.top, relations->GetToolBar().CalcFixedLayout(FALSE, TRUE).cy);
}

TEST_F(QuenloStartTest, LookPersistsAcrossRestart)
{
    ASSERT_TRUE(Start());
    // Nothing stored: Visual Studio.NET 2005.
    EXPECT_EQ(App()->m_nAppLook, static_cast<UINT>(ID_VIEW_APPLOOK_VS_2005));
    App()->CloseAllDocuments(FALSE);
    Frame()->SendMessage(WM_COMMAND, MAKEWPARAM(ID_VIEW_APPLOOK_OFF_2003, 0), 0);
    EXPECT_EQ(App()->m_nAppLook, static_cast<UINT>(ID_VIEW_APPLOOK_OFF_2003));
    EXPECT_EQ(zorvlooks::Current(), static_cast<UINT>(ID_VIEW_APPLOOK_OFF_2003));
    // The radio mark is on the look in use only.
    Frame()->UpdateMenuUI();
    HMENU menu = Frame()->GetMenu();
    for (UINT look = ID_VIEW_APPLOOK_WIN_2000; look <= ID_VIEW_APPLOOK_OFF_2007_AQUA; ++look) {
        bool checked = (GetMenuState(menu, look, MF_BYCOMMAND) & MF_CHECKED) != 0;
        EXPECT_EQ(checked, look == ID_VIEW_APPLOOK_OFF_2003) << look;
    }
    EXPECT_EQ(Destroy(), 0);

    ASSERT_TRUE(Start());
    EXPECT_EQ(App()->m_nAppLook, static_cast<UINT>(ID_VIEW_APPLOOK_OFF_2003));
    EXPECT_EQ(zorvlooks::Current(), static_cast<UINT>(ID_VIEW_APPLOOK_OFF_2003));
}

TEST_F(QuenloStartTest, CommandLineFileOpensThatFile)
{
    if (!std::filesystem::exists(SmallIfc()))
        GTEST_SKIP() << "shared sample missing: " << SmallIfc();
    ASSERT_TRUE(Start({SmallIfc()}));
    auto* doc = dynamic_cast<CQerdIfcBrowserDoc*>(Frame()->GetActiveDocument());
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(std::filesystem::path(doc->GetPath().GetString()).filename(), "BathroomWindow.ifc");
    EXPECT_EQ(Frame()->Children().size(), 1u);
}

namespace {

// Runs the program's events until the document has shown its model (the read runs on a thread
// of its own; the window follows it on a timer). The deadline only stops a hang: a sanitized
// build on a busy machine can take well over half a minute for the sample.
void RunUntilModelShown(CQerdIfcBrowserDoc* doc)
{
    const QDeadlineTimer deadline(180000);
    while (doc->IsReadingModel() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

} // namespace

TEST_F(QuenloStartTest, WindowIsShownAtOnceAndTellsHowFarTheFileIsRead)
{
    const std::string file = std::string(ZORV_SHARED_DATA) + "/ifc/duplex.ifc";
    if (!std::filesystem::exists(file))
        GTEST_SKIP() << "shared sample missing: " << file;
    // The file is not read ahead here: a read started with the program can be over before
    // start-up is, and then there is no per cent to see.
    ZorvLogWriter::GetInstance()->StartCollecting();
    ASSERT_TRUE(Start({file}));
    // Start-up is over while the file is still being read: the window is there, its status
    // bar names the file, the stage and its per cent, and the view is empty so far.
    auto* doc = dynamic_cast<CQerdIfcBrowserDoc*>(Frame()->GetActiveDocument());
    ASSERT_NE(doc, nullptr);
    EXPECT_TRUE(Frame()->IsWindowVisible());
    EXPECT_TRUE(doc->IsReadingModel());
    EXPECT_FALSE(doc->IsBuilt());
    EXPECT_TRUE(doc->GetIfcModel().GetElements().empty());
    // The status bar follows the read (a few times a second) while the program's events run.
    std::string reading = Frame()->GetStatusBar().GetPaneText(0);
    for (const QDeadlineTimer deadline(5000); reading.find('%') == std::string::npos && doc->IsReadingModel() &&
                                              !deadline.hasExpired();) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        reading = Frame()->GetStatusBar().GetPaneText(0);
    }
    EXPECT_EQ(reading.rfind("Opening " + file + "... ", 0), 0u) << reading;
    EXPECT_NE(reading.find('%'), std::string::npos) << reading;

    RunUntilModelShown(doc);
    ASSERT_FALSE(doc->IsReadingModel());
    EXPECT_TRUE(doc->IsBuilt());
    EXPECT_FALSE(doc->GetIfcModel().GetElements().empty());
    // Then the status bar tells what was loaded (naming the log's file), as the log does, once.
    const std::string summary = doc->GetIfcModel().GetLoadReport().Summary("duplex.ifc");
    EXPECT_EQ(Frame()->GetStatusBar().GetPaneText(0),
              doc->GetIfcModel().GetLoadReport().Summary("duplex.ifc", ZorvLogWriter::GetInstance()->GetLogFilePath()));
    const std::vector<std::string> logged = ZorvLogWriter::GetInstance()->GetMessages();
    EXPECT_EQ(std::count(logged.begin(), logged.end(), summary), 1) << summary;
}

// The active document's 3D view.
CQerdIfcBrowserView* ActiveView(CMainFrame* frame)
{
    CMDIChildWnd* child = frame ? frame->MDIGetActive() : nullptr;
    return child ? dynamic_cast<CQerdIfcBrowserView*>(child->GetActiveView()) : nullptr;
}

// The active document and its 3D view, whose graphic widget is made.
void ActiveDocumentAndView(CMainFrame* frame, CQerdIfcBrowserDoc*& doc, CQerdIfcBrowserView*& view)
{
    doc = dynamic_cast<CQerdIfcBrowserDoc*>(frame->GetActiveDocument());
    view = ActiveView(frame);
    ASSERT_NE(doc, nullptr);
    ASSERT_NE(view, nullptr);
    ASSERT_NE(view->GetGraphicWidget(), nullptr);
}

TEST_F(QuenloStartTest, ViewDrawsItsFirstPictureWhenTheModelIsShownAndOnePerFit)
{
    const std::string file = std::string(ZORV_SHARED_DATA) + "/ifc/duplex.ifc";
    if (!std::filesystem::exists(file))
        GTEST_SKIP() << "shared sample missing: " << file;
    if (!quenlotest::HasDisplay())
        GTEST_SKIP() << "no X display";
    // Not read ahead: the read starts with the document and is under way when start-up ends.
    ASSERT_TRUE(Start({file}));
    CQerdIfcBrowserDoc* doc = nullptr;
    CQerdIfcBrowserView* view = nullptr;
    ASSERT_NO_FATAL_FAILURE(ActiveDocumentAndView(Frame(), doc, view));
    ASSERT_TRUE(doc->IsReadingModel());
    // While the read works, the view draws its picture when asked (the window system asks when
    // it is uncovered: it never shows what lay over it); once the file is read, neither a paint
    // of the view's window nor a resize of the main window draws a picture before the model's.
    EXPECT_TRUE(doc->IsWaitingForModel());
    if (doc->IsModelReadUnderWay()) {
        const int before = view->GetPicturesDrawn();
        view->DrawPicture();
        if (doc->IsModelReadUnderWay()) {
            EXPECT_EQ(view->GetPicturesDrawn(), before + 1);
        }
    }
    while (doc->IsModelReadUnderWay())
        QThread::msleep(5);
    const int readOver = view->GetPicturesDrawn();
    view->GetGraphicWidget()->repaint();
    // Open CASCADE draws on its own too when a view is told of its new size: the view's
    // picture stays out of date through a resize of the view itself.
    ASSERT_FALSE(doc->IsBuilt());
    view->GetCurrentView()->Invalidate();
    QWidget* graphic = view->GetGraphicWidget();
    graphic->resize(graphic->width() - 20, graphic->height() - 10);
    EXPECT_EQ(view->GetPicturesDrawn(), readOver);
    EXPECT_TRUE(view->GetCurrentView()->IsInvalidated());
    QMainWindow* window = Frame()->QtWindow();
    ASSERT_NE(window, nullptr);
    window->resize(window->width() - 40, window->height() - 30);
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    if (!doc->IsBuilt()) {
        EXPECT_EQ(view->GetPicturesDrawn(), readOver);
    }

    // Once read, the model is drawn, fitted into the view.
    RunUntilModelShown(doc);
    ASSERT_TRUE(doc->IsBuilt());
    EXPECT_FALSE(doc->IsWaitingForModel());
    EXPECT_GE(view->GetPicturesDrawn(), 1);
    // From then on the window's paints draw the view, once the events waiting are handled.
    int drawn = view->GetPicturesDrawn();
    view->GetGraphicWidget()->repaint();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    EXPECT_EQ(view->GetPicturesDrawn(), drawn + 1);
    // View > Fit All draws one picture, and the view goes on drawing at once at every camera
    // change as before.
    drawn = view->GetPicturesDrawn();
    Frame()->SendMessage(WM_COMMAND, ID_VIEW_FITALL);
    EXPECT_EQ(view->GetPicturesDrawn(), drawn + 1);
    EXPECT_TRUE(view->GetCurrentView()->SetImmediateUpdate(Standard_True));
}

TEST_F(QuenloStartTest, ViewOfAnEmptyDocumentIsDrawnAtOnce)
{
    if (!quenlotest::HasDisplay())
        GTEST_SKIP() << "no X display";
    ASSERT_TRUE(Start());
    CQerdIfcBrowserDoc* doc = nullptr;
    CQerdIfcBrowserView* view = nullptr;
    ASSERT_NO_FATAL_FAILURE(ActiveDocumentAndView(Frame(), doc, view));
    EXPECT_FALSE(doc->IsWaitingForModel());
    // Its view was drawn when the program started, as soon as it was shown.
    EXPECT_GE(view->GetPicturesDrawn(), 1);
}

// Notes, when the main window is first shown, how many documents exist and what its status
// bar says.
class FirstShowWatcher : public QObject {
public:
    explicit FirstShowWatcher(CQerdIfcBrowserApp*& app) : m_app(app) { QCoreApplication::instance()->installEventFilter(this); }
    ~FirstShowWatcher() override { QCoreApplication::instance()->removeEventFilter(this); }
    bool seen = false;
    std::size_t documents = 0;
    std::string status;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* frame = m_app ? dynamic_cast<CMainFrame*>(m_app->m_pMainWnd) : nullptr;
        if (!seen && event->type() == QEvent::Show && frame && watched == frame->QtWindow()) {
            seen = true;
            for (CDocTemplate* docTemplate : m_app->DocTemplates())
                documents += docTemplate->Documents().size();
            status = frame->GetStatusBar().GetPaneText(0);
        }
        return false;
    }

private:
    CQerdIfcBrowserApp*& m_app;
};

TEST_F(QuenloStartTest, WindowComesBeforeTheDocumentAndItsViewWorksAfterwards)
{
    if (!std::filesystem::exists(SmallIfc()))
        GTEST_SKIP() << "shared sample missing: " << SmallIfc();
    CQerdIfcBrowserApp* app = nullptr;
    FirstShowWatcher watcher(app);
    Destroy();
    m_app = std::make_unique<CQerdIfcBrowserApp>();
    app = m_app.get();
    m_running = true;
    m_app->SetCommandLine({SmallIfc(), "--no-splash"});
    ASSERT_TRUE(m_app->InitApplication());
    ASSERT_TRUE(m_app->InitInstance());
    // The frame was shown, telling which file it opens, before any document (and its 3D view)
    // was made.
    ASSERT_TRUE(watcher.seen);
    EXPECT_EQ(watcher.documents, 0u);
    EXPECT_EQ(watcher.status.rfind("Opening " + SmallIfc() + "... ", 0), 0u) << watcher.status;

    // The view made after the frame shows the model, and a click on it selects.
    auto* doc = dynamic_cast<CQerdIfcBrowserDoc*>(Frame()->GetActiveDocument());
    ASSERT_NE(doc, nullptr);
    RunUntilModelShown(doc);
    ASSERT_TRUE(doc->IsBuilt());
    CMDIChildWnd* child = Frame()->MDIGetActive();
    auto* view = child ? dynamic_cast<CQerdIfcBrowserView*>(child->GetActiveView()) : nullptr;
    ASSERT_NE(view, nullptr);
    ASSERT_FALSE(view->GetCurrentView().IsNull());
    Handle(AIS_InteractiveContext) context = doc->GetAISContext();
    AIS_ListOfInteractive shown;
    context->DisplayedObjects(shown);
    EXPECT_FALSE(shown.IsEmpty());
    CRect client;
    view->GetClientRect(&client);
    // A rubber band drawn with the mouse over the whole view selects the model's parts.
    const CPoint from(2, 2);
    const CPoint to(client.Width() - 2, client.Height() - 2);
    view->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(from.x, from.y));
    view->SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(to.x, to.y));
    view->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(to.x, to.y));
    EXPECT_GT(context->NbSelected(), 0);
}

TEST_F(QuenloStartTest, FileOpenedFromTheMenuIsReadWhileTheWindowGoesOn)
{
    if (!std::filesystem::exists(SmallIfc()))
        GTEST_SKIP() << "shared sample missing: " << SmallIfc();
    ASSERT_TRUE(Start());
    // What File > Open does with the file chosen in its dialog.
    auto* doc = dynamic_cast<CQerdIfcBrowserDoc*>(App()->OpenDocumentFile(SmallIfc().c_str()));
    ASSERT_NE(doc, nullptr);
    EXPECT_TRUE(doc->IsReadingModel());
    const std::string reading = Frame()->GetStatusBar().GetPaneText(0);
    EXPECT_EQ(reading.rfind("Opening " + SmallIfc() + "... ", 0), 0u) << reading;
    RunUntilModelShown(doc);
    ASSERT_FALSE(doc->IsReadingModel());
    EXPECT_FALSE(doc->GetIfcModel().GetElements().empty());
    EXPECT_EQ(Frame()->GetStatusBar().GetPaneText(0), doc->GetIfcModel().GetLoadReport().Summary("BathroomWindow.ifc"));
}

// A file cut short: the status bar says how many products are shown and left out and that the
// file is damaged, as the log does.
TEST_F(QuenloStartTest, DamagedFileIsToldOnTheStatusBar)
{
    const std::string whole = std::string(ZORV_SHARED_DATA) + "/ifc/AC11-FZK-Haus-IFC.ifc";
    if (!std::filesystem::exists(whole))
        GTEST_SKIP() << "shared sample missing: " << whole;
    ASSERT_TRUE(Start());
    const std::string cut = TempPath("cut30.ifc");
    {
        std::ifstream in(whole, std::ios::binary);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::ofstream(cut, std::ios::binary) << text.substr(0, text.size() * 3 / 10);
    }
    ZorvLogWriter::GetInstance()->StartCollecting();
    auto* doc = dynamic_cast<CQerdIfcBrowserDoc*>(App()->OpenDocumentFile(cut.c_str()));
    ASSERT_NE(doc, nullptr);
    RunUntilModelShown(doc);
    ASSERT_FALSE(doc->IsReadingModel());
    const CIfcLoadReport& report = doc->GetIfcModel().GetLoadReport();
    EXPECT_GT(report.shown, 0);
    // The status bar names where the log is: the program's folder, "Log/Quenlo.log".
    const std::string log = ZorvLogWriter::GetInstance()->GetLogFilePath();
    EXPECT_EQ(std::filesystem::path(log).lexically_normal(),
              (std::filesystem::path(GetModuleFolder()) / "Log" / "Quenlo.log").lexically_normal());
    const std::string text = Frame()->GetStatusBar().GetPaneText(0);
    EXPECT_EQ(text, report.Summary("cut30.ifc", log));
    EXPECT_EQ(text.rfind("cut30.ifc: " + std::to_string(report.shown) + " products shown", 0), 0u) << text;
    EXPECT_NE(text.find("; the file is damaged: it ends early (see the log in " + log + ")"), std::string::npos) << text;
    const std::vector<std::string> logged = ZorvLogWriter::GetInstance()->GetMessages();
    EXPECT_EQ(std::count(logged.begin(), logged.end(), report.Summary("cut30.ifc")), 1) << text;
}

// One-line edits of a file of four columns, each losing one column: the status bar counts the
// loss and names it, and so does the log, with the column's number and name (no box is raised).
TEST_F(QuenloStartTest, DamageThatLosesAProductIsToldOnTheStatusBarAndInTheLog)
{
    struct Case {
        const char* file;
        const char* status;
        const char* logged;
    } cases[] = {
        {"four_products.ifc", ": 4 products shown", nullptr},
        {"four_products_missing_representation.ifc", ": 3 products shown, 1 left out (see the log)",
         ": 1 product(s) left out: representation list refers to a missing instance (#44 Column 4)"},
        {"four_products_wrong_types.ifc", ": 3 products shown, 1 left out (see the log)",
         ": 1 product(s) left out: placement is a text, not a placement (#44 Column 4)"},
        {"four_products_nul_byte.ifc",
         ": 3 products shown; the file is damaged: 1 record(s) do not parse (the first on line 41) (see the log)",
         ": 1 record(s) do not parse and were skipped (the first on line 41)"},
    };
    CZorvModalScript script;
    ASSERT_TRUE(Start());
    ZorvLogWriter::GetInstance()->StartCollecting();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const std::size_t loggedBefore = ZorvLogWriter::GetInstance()->GetMessages().size();
        const std::string path = std::string(ZORV_FIXTURES) + "/ifc/" + c.file;
        auto* doc = dynamic_cast<CQerdIfcBrowserDoc*>(App()->OpenDocumentFile(path.c_str()));
        ASSERT_NE(doc, nullptr);
        RunUntilModelShown(doc);
        ASSERT_FALSE(doc->IsReadingModel());
        // The status bar names the log's file; the log itself says "(see the log)".
        const std::string text = c.file + std::string(c.status);
        std::string shown = text;
        const std::string plain = " (see the log)";
        if (shown.size() >= plain.size() && shown.compare(shown.size() - plain.size(), plain.size(), plain) == 0)
            shown.replace(shown.size() - plain.size(), plain.size(),
                          " (see the log in " + ZorvLogWriter::GetInstance()->GetLogFilePath() + ")");
        EXPECT_EQ(Frame()->GetStatusBar().GetPaneText(0), shown);
        if (!c.logged)
            continue;
        const std::vector<std::string> all = ZorvLogWriter::GetInstance()->GetMessages();
        const std::vector<std::string> logged(all.begin() + static_cast<std::ptrdiff_t>(loggedBefore), all.end());
        EXPECT_EQ(std::count(logged.begin(), logged.end(), text), 1) << testing::PrintToString(logged);
        EXPECT_EQ(std::count(logged.begin(), logged.end(), c.file + std::string(c.logged)), 1)
            << testing::PrintToString(logged);
    }
    EXPECT_TRUE(script.Boxes().empty());
}

// Files opened as a user opens them (File > Open hands the chosen path to the application): one
// that is no IFC file at all is named so in a box and on the status bar and stays out of the
// recent files; its window stays, empty, as for a file the reader cannot open. IFC files (even
// one written by hand, a comment before its first statement) are read and go into the list.
TEST_F(QuenloStartTest, AFileThatIsNoIfcFileIsNamedSoAndLeftOutOfTheRecentFiles)
{
    std::ifstream fixture(std::string(ZORV_FIXTURES) + "/ifc/four_products.ifc", std::ios::binary);
    const std::string ifc((std::istreambuf_iterator<char>(fixture)), std::istreambuf_iterator<char>());
    ASSERT_EQ(ifc.rfind("ISO-10303-21;", 0), 0u);
    const struct {
        const char* file;
        std::string text;
        bool notIfc;
    } cases[] = {
        {"note.txt", "hello\nthis is just a note\n", true},
        // Once read as an IFC file cut short: "damaged: it ends early".
        {"readme.ifc", "All files are ISO-10303-21 text with FILE_SCHEMA(('IFC2X3')), taken unmodified.\n", true},
        {"picture.ifc", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\0\x10", 20), true},
        {"empty.ifc", "", true},
        {"columns.ifc", ifc, false},
        {"by hand.ifc", "/* written by hand */\n" + ifc.substr(0, 12) + " " + ifc.substr(12), false},
    };
    ASSERT_TRUE(Start());
    CZorvModalScript script;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string path = TempPath(c.file);
        std::ofstream(path, std::ios::binary) << c.text;
        const std::size_t boxes = script.Boxes().size();
        if (c.notIfc)
            script.AnswerBox(IDOK);
        auto* doc = dynamic_cast<CQerdIfcBrowserDoc*>(App()->OpenDocumentFile(path.c_str()));
        ASSERT_NE(doc, nullptr);
        RunUntilModelShown(doc);
        EXPECT_TRUE(doc->IsBuilt());
        EXPECT_EQ(doc->IsNotIfcFile(), c.notIfc);
        EXPECT_EQ(Frame()->GetActiveDocument(), doc) << "the document's window is open";
        const CRecentFileList* recent = App()->GetRecentFileList();
        ASSERT_NE(recent, nullptr);
        bool listed = false;
        for (int i = 0; i < recent->GetCount(); ++i)
            listed = listed || (*recent)[i] == path;
        EXPECT_EQ(listed, !c.notIfc) << "in the recent files";
        if (c.notIfc) {
            ASSERT_EQ(script.Boxes().size(), boxes + 1);
            EXPECT_EQ(script.Boxes().back().text, CQerdIfcBrowserDoc::NotIfcMessage(path.c_str()));
            EXPECT_EQ(Frame()->GetStatusBar().GetPaneText(0), std::string(c.file) + " is not an IFC file");
            EXPECT_TRUE(doc->GetIfcModel().GetElements().empty());
        } else {
            EXPECT_EQ(script.Boxes().size(), boxes) << script.Boxes().back().text;
            EXPECT_EQ(doc->GetIfcModel().GetLoadReport().shown, 4);
        }
    }
    EXPECT_TRUE(script.Unanswered().empty());
}

TEST_F(QuenloStartTest, ClosingWhileTheFileIsReadStopsTheRead)
{
    const std::string file = std::string(ZORV_SHARED_DATA) + "/ifc/Office_A_20110811.ifc";
    if (!std::filesystem::exists(file))
        GTEST_SKIP() << "shared sample missing: " << file;
    ASSERT_TRUE(Start({file}));
    auto* doc = dynamic_cast<CQerdIfcBrowserDoc*>(Frame()->GetActiveDocument());
    ASSERT_NE(doc, nullptr);
    EXPECT_TRUE(doc->IsReadingModel());
    EXPECT_EQ(CQerdIfcBrowserDoc::ReadsUnderWay(), 1);
    // The program closes at once; nothing of the read is shown or left running.
    CZorvModalScript script;
    EXPECT_EQ(Stop(), 0);
    EXPECT_TRUE(script.Boxes().empty());
    EXPECT_EQ(CQerdIfcBrowserDoc::ReadsUnderWay(), 0);
}

TEST_F(QuenloStartTest, CommandLineFileThatCannotBeOpenedEndsStartUp)
{
    CZorvModalScript script;
    script.AnswerBox(IDOK);
    EXPECT_FALSE(Start({TempPath("no such file.ifc")}));
}

TEST_F(QuenloStartTest, SchemaPathIsBesideTheRealExecutable)
{
    ASSERT_TRUE(Start());
    ASSERT_NE(IfcSchemaPath, nullptr);
    // The test program is not called "Quenlo": the folder is still the executable's own.
    EXPECT_EQ(std::string(IfcSchemaPath), GetModuleFolder() + "/IFC2X3_TC1.exp");
    EXPECT_TRUE(std::filesystem::exists(IfcSchemaPath));
    // A folder longer than any fixed buffer keeps every character.
    const std::string deep = "/opt/" + std::string(300, 'q') + "/" + std::string(700, 'z');
    InitIfcSchemaPath(deep);
    EXPECT_EQ(std::string(IfcSchemaPath), deep + "/IFC2X3_TC1.exp");
    InitIfcSchemaPath(GetModuleFolder());
}

TEST_F(QuenloStartTest, ConnectionPointsResolveThroughTheActiveDocument)
{
    ASSERT_TRUE(Start());
    CBuJea member;
    CParamPoint point(5.0, 6.0, 7.0);
    point.reference = "GIDUNG\\TOP";
    member.SetInsertPoint(point);
    // The active document has no template: the named point is the origin.
    CParamPoint resolved = member.GetInsertPoint();
    EXPECT_EQ(resolved.x, 0.0);
    EXPECT_EQ(resolved.y, 0.0);
    EXPECT_EQ(resolved.z, 0.0);
    // No document: the point stays as read.
    App()->CloseAllDocuments(FALSE);
    resolved = member.GetInsertPoint();
    EXPECT_EQ(resolved.x, 5.0);
    EXPECT_EQ(resolved.z, 7.0);
}

TEST_F(QuenloStartTest, EditMenuRegisteredBeforeStateIsLoaded)
{
    ASSERT_TRUE(Start());
    EXPECT_EQ(App()->GetContextMenu("Edit"), static_cast<UINT>(IDR_POPUP_EDIT));
    EXPECT_EQ(App()->GetContextMenu("Nothing"), 0u);
}

TEST_F(QuenloStartTest, EveryMessageBoxGoesThroughTheModalSeam)
{
    ASSERT_TRUE(Start());
    CZorvModalScript script;
    script.AnswerBox(IDOK).AnswerBox(IDOK);
    ShowMessageBox("from the building model");
    AfxMessageBox("from the framework");
    ASSERT_EQ(script.Boxes().size(), 2u);
    EXPECT_EQ(script.Boxes()[0].text, "from the building model");
    EXPECT_EQ(script.Boxes()[0].caption, "Quenlo");
    EXPECT_EQ(script.Boxes()[1].text, "from the framework");
}

TEST_F(QuenloStartTest, GraphicDriverIsSharedWithDocuments)
{
    if (!quenlotest::HasDisplay())
        GTEST_SKIP() << "no X display";
    ASSERT_TRUE(Start());
    ASSERT_FALSE(App()->GetGraphicDriver().IsNull());
    auto* doc = dynamic_cast<CQerdIfcBrowserDoc*>(Frame()->GetActiveDocument());
    ASSERT_NE(doc, nullptr);
    ASSERT_FALSE(doc->GetViewer().IsNull());
    EXPECT_EQ(doc->GetViewer()->Driver(), App()->GetGraphicDriver());
}

TEST_F(QuenloStartTest, DriverMadeAheadIsTheOneTheProgramUses)
{
    if (!quenlotest::HasDisplay())
        GTEST_SKIP() << "no X display";
    // As the program's entry point does: fonts and driver are made while the program starts,
    // and the application takes the driver once, after its main window.
    QerdStartStartupWork();
    QerdAwaitFontScan();
    ASSERT_TRUE(QerdGraphicDriverStarted());
    ASSERT_TRUE(Start());
    EXPECT_FALSE(QerdGraphicDriverStarted());
    EXPECT_TRUE(QerdTakeGraphicDriver().IsNull());
    ASSERT_FALSE(App()->GetGraphicDriver().IsNull());
    auto* doc = dynamic_cast<CQerdIfcBrowserDoc*>(Frame()->GetActiveDocument());
    ASSERT_NE(doc, nullptr);
    ASSERT_FALSE(doc->GetViewer().IsNull());
    EXPECT_EQ(doc->GetViewer()->Driver(), App()->GetGraphicDriver());
    // Started once per process: nothing more runs ahead.
    QerdStartStartupWork();
    EXPECT_FALSE(QerdGraphicDriverStarted());
    QerdAwaitStartupWork();
}

TEST_F(QuenloStartTest, FileNamedOnTheCommandLineIsReadWhileTheProgramStarts)
{
    if (!std::filesystem::exists(SmallIfc()))
        GTEST_SKIP() << "shared sample missing: " << SmallIfc();
    // As the program's entry point does, before anything else.
    QerdStartModelReadAhead({SmallIfc(), "--no-splash"});
    ZorvLogWriter::GetInstance()->StartCollecting();
    ASSERT_TRUE(Start({SmallIfc()}));
    EXPECT_TRUE(QerdModelReadAheadTaken());
    auto* doc = dynamic_cast<CQerdIfcBrowserDoc*>(Frame()->GetActiveDocument());
    ASSERT_NE(doc, nullptr);
    doc->WaitForModel();
    const std::vector<std::string> logged = ZorvLogWriter::GetInstance()->GetMessages();
    const CIfcInteract& shown = doc->GetIfcModel();

    // The model the document shows is the file's, as if the document had read it itself.
    CIfcInteract opened;
    ASSERT_TRUE(opened.Open(SmallIfc().c_str()));
    ASSERT_FALSE(opened.GetElements().empty());
    ASSERT_EQ(shown.GetElements().size(), opened.GetElements().size());
    for (std::size_t i = 0; i < opened.GetElements().size(); ++i) {
        EXPECT_EQ(shown.GetElements()[i]->GetLabel(), opened.GetElements()[i]->GetLabel());
        EXPECT_EQ(shown.GetElements()[i]->GetBody().IsNull(), opened.GetElements()[i]->GetBody().IsNull());
    }
    EXPECT_EQ(shown.GetLoadReport().Summary("f"), opened.GetLoadReport().Summary("f"));
    EXPECT_EQ(shown.GetLoadReport().leftOut, opened.GetLoadReport().leftOut);
    EXPECT_EQ(shown.GetBuildLog().GetCounts(), opened.GetBuildLog().GetCounts());
    EXPECT_GT(shown.GetMeshCounts().flat + shown.GetMeshCounts().meshed + shown.GetMeshCounts().kept, 0);
    // Told once, on the program's own thread, as without reading ahead.
    const std::string summary = shown.GetLoadReport().Summary("BathroomWindow.ifc");
    EXPECT_EQ(std::count(logged.begin(), logged.end(), summary), 1) << summary;
    // Handed over once.
    EXPECT_EQ(QerdTakeModelReadAhead(SmallIfc().c_str()), nullptr);
}

TEST_F(QuenloStartTest, ModelReadAheadOfAnotherFileIsNotUsed)
{
    const std::string other = std::string(ZORV_SHARED_DATA) + "/ifc/acad2010_walls.ifc";
    if (!std::filesystem::exists(SmallIfc()) || !std::filesystem::exists(other))
        GTEST_SKIP() << "shared samples missing";
    QerdStartModelReadAhead({other});
    ASSERT_TRUE(Start({SmallIfc()}));
    EXPECT_FALSE(QerdModelReadAheadTaken());
    auto* doc = dynamic_cast<CQerdIfcBrowserDoc*>(Frame()->GetActiveDocument());
    ASSERT_NE(doc, nullptr);
    doc->WaitForModel();
    EXPECT_EQ(doc->GetIfcModel().GetPath(), CStringA(SmallIfc().c_str()));
    EXPECT_FALSE(doc->GetIfcModel().GetElements().empty());
    // What nobody took is not kept once start-up is over.
    EXPECT_FALSE(QerdModelReadAheadRunning(other.c_str()));
    EXPECT_EQ(QerdTakeModelReadAhead(other.c_str()), nullptr);
}

TEST_F(QuenloStartTest, FileThatCannotBeReadAheadIsReportedOnce)
{
    const std::string corrupt = TempPath("not a model.ifc");
    std::ofstream(corrupt, std::ios::binary) << "this is not a STEP file \x01\x02\xff";
    QerdStartModelReadAhead({corrupt});
    CZorvModalScript script;
    script.AnswerBox(IDOK);
    ASSERT_TRUE(Start({corrupt}));
    // No IFC file at all: the document reads nothing (what was read ahead is dropped) and says
    // what the file is, once.
    EXPECT_FALSE(QerdModelReadAheadTaken());
    EXPECT_FALSE(QerdModelReadAheadRunning(corrupt.c_str()));
    auto* doc = dynamic_cast<CQerdIfcBrowserDoc*>(Frame()->GetActiveDocument());
    ASSERT_NE(doc, nullptr);
    doc->WaitForModel();
    ASSERT_EQ(script.Boxes().size(), 1u);
    EXPECT_EQ(script.Boxes()[0].text, CQerdIfcBrowserDoc::NotIfcMessage(corrupt.c_str()));
    EXPECT_TRUE(doc->GetIfcModel().GetProjects().empty());
    EXPECT_TRUE(doc->IsBuilt());
    EXPECT_FALSE(doc->IsReadingModel());
}

TEST_F(QuenloStartTest, OnlyAnIfcFileOnTheCommandLineIsReadAhead)
{
    const std::string tmpl = TempPath("house.xml");
    for (const std::vector<std::string>& args : {std::vector<std::string>{tmpl, "--no-splash"},
                                                 std::vector<std::string>{"--no-splash"}, std::vector<std::string>{}}) {
        QerdStartModelReadAhead(args);
        EXPECT_FALSE(QerdModelReadAheadRunning(tmpl.c_str()));
        EXPECT_EQ(QerdTakeModelReadAhead(tmpl.c_str()), nullptr);
    }
    QerdDropModelReadAhead();
}

TEST_F(QuenloStartTest, NoDisplayIsAFatalGraphicError)
{
    std::string saved = std::getenv("DISPLAY") ? std::getenv("DISPLAY") : "";
    setenv("DISPLAY", ":9999", 1);
    CZorvModalScript script;
    script.AnswerBox(IDOK);
    bool started = Start();
    if (saved.empty())
        unsetenv("DISPLAY");
    else
        setenv("DISPLAY", saved.c_str(), 1);
    EXPECT_FALSE(started);
    ASSERT_EQ(script.Boxes().size(), 1u);
    EXPECT_EQ(script.Boxes()[0].text, "Fatal error during graphic initialization");
    EXPECT_EQ(script.Boxes()[0].type & 0xF0, static_cast<UINT>(MB_ICONSTOP));
    EXPECT_EQ(Frame(), nullptr);
    EXPECT_EQ(Stop(), 1);
}

TEST(QuenloMainFrame, MenuButtonToolTip)
{
    struct Case {
        std::string text;
        UINT id;
        std::optional<std::string> tip;
    } cases[] = {
        {"&File", 57600, "File"},
        {"Save &As && Close", 57604, "Save As  Close"},
        {"&", 57600, std::nullopt},
        {"", 57600, std::nullopt},
        {"&File", 0, std::nullopt},
        {"&File", static_cast<UINT>(-1), std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CMainFrame::MenuButtonToolTip(c.text, c.id), c.tip) << c.text << " " << c.id;
}

TEST(QuenloMainFrame, UserImagesUpToTheSizeLimit)
{
    quenlotest::EnsureQtApp();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string small = dir.filePath("UserImages.bmp").toStdString();
    QImage image(64, 16, QImage::Format_RGB888);
    image.fill(Qt::red);
    ASSERT_TRUE(image.save(QString::fromStdString(small), "BMP"));
    EXPECT_EQ(CMainFrame::LoadUserImages(small).size(), QSize(64, 16));

    // A file over 819200 bytes is not taken.
    const std::string large = dir.filePath("Large.bmp").toStdString();
    QImage big(640, 440, QImage::Format_RGB888);
    big.fill(Qt::blue);
    ASSERT_TRUE(big.save(QString::fromStdString(large), "BMP"));
    ASSERT_GT(std::filesystem::file_size(large), CMainFrame::kMaxUserImagesBytes);
    EXPECT_TRUE(CMainFrame::LoadUserImages(large).isNull());

    // Missing or not an image: nothing.
    EXPECT_TRUE(CMainFrame::LoadUserImages(dir.filePath("none.bmp").toStdString()).isNull());
    const std::string junk = dir.filePath("junk.bmp").toStdString();
    std::ofstream(junk) << "not an image";
    EXPECT_TRUE(CMainFrame::LoadUserImages(junk).isNull());
}

} // namespace
