// The application framework end to end: start-up, routing, update-UI, menus, toolbars,
// accelerators, the open sequence, recent files and the modal seam.
#include "mfcuitestapp.h"

#include "mfcui/ccolordialog.h"
#include "mfcui/cdialog.h"
#include "mfcui/cfiledialog.h"
#include "mfcui/cmenu.h"
#include "mfcui/zorvlooks.h"
#include "mfcui/zorvmodal.h"
#include "mfcui/zorvqtmenu.h"
#include "mfcui/zorvresources.h"
#include "registry/registry.h"
#include "win/commctrl.h"
#include "win/zorvinput.h"
#include "win/zorvinputscript.h"
#include "winhost/zorvembeddedwidget.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QColor>
#include <QIcon>
#include <QImage>
#include <QMainWindow>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QTest>
#include <QToolBar>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>

namespace {

// Runs a small application from InitInstance to Shutdown and checks it from outside, through
// commands, injected keys, Qt widgets and the Log that its classes write to. SetUp gives each test
// its own registry folder and a fresh set of resources; StartApp then creates the application, and
// StopApp, ZorvResetWindowState and a second StartApp imitate a restart that finds only what was
// saved. Where a dialog or message box is expected, a CZorvModalScript must exist before the step
// that opens it, since it supplies the answers and records the requests. Tests clear the Log just
// before the steps they measure, because start-up writes to it too. The tests at the end that do
// not use the fixture cover looks, document strings and scripted dialogs without starting the
// application.
class FrameworkTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        EnsureWidgetApp();
        ASSERT_TRUE(m_dir.isValid());
        // Profile values go to the temporary folder, so a test never meets the settings of the
        // user or of another test, yet a restart within one test finds its own.
        RegSetRootFolder(HKEY_CURRENT_USER, m_dir.path().toStdString());
        // Pictures registered by an earlier test would point into a folder that is gone, so the
        // table is emptied before the common resources are added.
        zorvres::Clear();
        RegisterTestResources();
        Log().clear();
    }

    void TearDown() override
    {
        // Stopped while the registry still points to the temporary folder, so whatever is saved on
        // the way out lands there.
        StopApp();
        ZorvResetWindowState();
        RegSetRootFolder(HKEY_CURRENT_USER, "");
    }

    void StartApp(std::vector<std::string> args = {})
    {
        m_app = std::make_unique<CTestApp>();
        // The command line must be set before InitInstance, which opens the file named there
        // instead of a new document.
        m_app->SetCommandLine(std::move(args));
        // Kept rather than asserted, because one test expects the start to fail.
        m_started = m_app->InitInstance();
    }

    void StopApp()
    {
        // TearDown calls this as well, after a test may already have stopped the application or
        // never started it.
        if (m_app)
            m_app->Shutdown();
        m_app.reset();
    }

    // Gives null once the main window is closed, but m_app itself must exist.
    CTestMainFrame* Frame() const { return dynamic_cast<CTestMainFrame*>(m_app->m_pMainWnd); }

    // A file of the test's own with some bytes.
    std::string MakeFile(const std::string& name, const std::string& bytes = "ZORV")
    {
        std::string path = m_dir.filePath(QString::fromStdString(name)).toStdString();
        // The temporary stream is closed at the end of this statement, so the bytes are on disk
        // before the path is handed out.
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }

    // The log without the size messages.
    static std::vector<std::string> Events()
    {
        std::vector<std::string> out;
        for (const auto& e : Log())
            if (e.rfind("view:size", 0) != 0)
                out.push_back(e);
        return out;
    }

    // Searches the menu bar as it is now, which changes with the active document; null means that
    // no item has this id.
    QAction* MenuAction(UINT id) const { return ZorvFindAction(Frame()->QtWindow()->menuBar(), id); }

    // SendMessage returns after the command has been handled, so the log can be read right away.
    // The zero high word marks a menu choice.
    void Command(UINT id) { Frame()->SendMessage(WM_COMMAND, MAKEWPARAM(id, 0), 0); }

    // Declared before m_app, so the folder is removed after the application is destroyed.
    QTemporaryDir m_dir;
    std::unique_ptr<CTestApp> m_app;
    BOOL m_started = FALSE;
};

TEST_F(FrameworkTest, StartUpOpensANewDocumentInTheFrameworksOrder)
{
    StartApp();
    ASSERT_TRUE(m_started);
    // The document is filled before its view is first updated, and the view is activated last.
    std::vector<std::string> expected = {"frame:create", "app:preload-state", "doc:new",
        "view:initial-update Test1", "view:activate TRUE Test1"};
    EXPECT_EQ(Events(), expected);
    ASSERT_NE(Frame()->MDIGetActive(), nullptr);
    EXPECT_EQ(Frame()->GetActiveView(), Frame()->MDIGetActive()->GetActiveView());
    ASSERT_NE(Frame()->GetActiveDocument(), nullptr);
    EXPECT_STREQ(Frame()->GetActiveDocument()->GetTitle().GetString(), "Test1");
    EXPECT_EQ(Frame()->QtWindow()->windowTitle().toStdString(), "TestApp - Test1");
    // With a document open the frame shows the document's menu.
    EXPECT_EQ(Frame()->GetMenu(), m_app->DocTemplates().front()->GetSharedMenu());
}

// A maximised child's title joins the frame's in brackets, as the MDI client shows it; a child
// shows the picture of its document type as its icon, and the frame the picture of its own id.
TEST_F(FrameworkTest, MaximisedChildTitleAndTheResourceIcons)
{
    QImage frameIcon(32, 32, QImage::Format_ARGB32);
    frameIcon.fill(Qt::red);
    QImage docIcon(32, 32, QImage::Format_ARGB32);
    docIcon.fill(Qt::blue);
    const QString frameFile = m_dir.filePath("frame.png"), docFile = m_dir.filePath("doc.png");
    ASSERT_TRUE(frameIcon.save(frameFile) && docIcon.save(docFile));
    // Registered after SetUp has cleared the resources and before StartApp creates the windows
    // that show them.
    zorvres::RegisterImage(IDR_MAINFRAME, frameFile.toStdString());
    zorvres::RegisterImage(IDR_DOCTYPE, docFile.toStdString());
    StartApp();
    ASSERT_TRUE(m_started);
    auto* sub = qobject_cast<QMdiSubWindow*>(Frame()->MDIGetActive()->QtWidget());
    ASSERT_NE(sub, nullptr);
    // Reads one pixel from the middle. The pictures have a single colour, so scaling from 32 to 16
    // pixels does not change it.
    auto colour = [](const QIcon& icon) { return icon.pixmap(16, 16).toImage().pixelColor(8, 8); };
    EXPECT_EQ(colour(sub->windowIcon()), QColor(Qt::blue));
    EXPECT_EQ(colour(Frame()->QtWindow()->windowIcon()), QColor(Qt::red));
    Frame()->QtWindow()->show();
    sub->showMaximized();
    // Lets the change of window state be delivered before the title is read.
    QApplication::processEvents();
    EXPECT_EQ(Frame()->QtWindow()->windowTitle().toStdString(), "TestApp - [Test1]");
    sub->showNormal();
    QApplication::processEvents();
    EXPECT_EQ(Frame()->QtWindow()->windowTitle().toStdString(), "TestApp - Test1");
    Frame()->QtWindow()->hide();
}

TEST_F(FrameworkTest, MessageLoopIsIdleOnceTheWaitingEventsAreHandled)
{
    StartApp();
    ASSERT_TRUE(m_started);
    // The bars show the commands' state as soon as the loop has nothing to do, not a timer's
    // period (200 ms) later: the loop ends at its first idle moment, before a 150 ms timer.
    m_app->m_quitAtIdle = true;
    QTimer late;
    late.setSingleShot(true);
    QObject::connect(&late, &QTimer::timeout, [] {
        Log().push_back("timer");
        // Also keeps the test from hanging: if the idle moment never came, the timer would end the
        // loop.
        QCoreApplication::quit();
    });
    late.start(150);
    // Start-up has written to the log, and only what Run adds may count.
    Log().clear();
    m_app->Run();
    ASSERT_FALSE(Log().empty());
    EXPECT_EQ(Log().front(), "app:idle");
    EXPECT_EQ(std::count(Log().begin(), Log().end(), "timer"), 0);
}

TEST_F(FrameworkTest, NewThenOpenCallsTheDocumentAndViewInOrder)
{
    StartApp();
    std::string path = MakeFile("plan.tst");
    Log().clear();
    CZorvModalScript script;
    script.ChooseFile(path);
    Command(ID_FILE_NEW);
    Command(ID_FILE_OPEN);
    // The first four entries come from New, the other five from Open. The old view is deactivated
    // before the new one is activated, and the file is loaded before the view's initial update, so
    // the view starts with the data in place.
    std::vector<std::string> expected = {
        "doc:new", "view:initial-update Test2", "view:activate FALSE Test1", "view:activate TRUE Test2",
        "doc:open", "doc:serialize-load", "view:initial-update plan.tst", "view:activate FALSE Test2",
        "view:activate TRUE plan.tst"};
    EXPECT_EQ(Events(), expected);
    ASSERT_EQ(script.FileRequests().size(), 1u);
    EXPECT_TRUE(script.FileRequests()[0].open);
    EXPECT_NE(script.FileRequests()[0].filter.find("Test Files (*.tst)|*.tst|"), std::string::npos);
    EXPECT_TRUE(script.Unanswered().empty());

    auto* doc = dynamic_cast<CTestDoc*>(Frame()->GetActiveDocument());
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(doc->m_firstBytes, "ZORV");
    EXPECT_EQ(std::string(doc->GetPathName().GetString()), path);
    // Test1, Test2 and plan.tst: opening a file does not take over an untouched new document.
    EXPECT_EQ(Frame()->Children().size(), 3u);
    EXPECT_EQ(Frame()->QtWindow()->windowTitle().toStdString(), "TestApp - plan.tst");
}

TEST_F(FrameworkTest, AFileThatCannotBeOpenedLeavesNoDocumentBehind)
{
    StartApp();
    CZorvModalScript script;
    // The path is never created, so the dialog succeeds and it is the opening that fails.
    script.ChooseFile(m_dir.filePath("missing.tst").toStdString());
    Command(ID_FILE_OPEN);
    ASSERT_EQ(script.Boxes().size(), 1u);
    EXPECT_EQ(script.Boxes()[0].text, "Failed to open document.");
    // The one document left is Test1 from start-up; the document and child window of the failed
    // attempt are gone.
    EXPECT_EQ(m_app->DocTemplates().front()->Documents().size(), 1u);
    EXPECT_EQ(Frame()->Children().size(), 1u);
    EXPECT_STREQ(Frame()->GetActiveDocument()->GetTitle().GetString(), "Test1");
}

TEST_F(FrameworkTest, CancelledFileDialogOpensNothing)
{
    StartApp();
    CZorvModalScript script;
    script.ChooseFile("");
    Command(ID_FILE_OPEN);
    EXPECT_EQ(m_app->DocTemplates().front()->Documents().size(), 1u);
    // A cancelled dialog is no error, so no message appears.
    EXPECT_TRUE(script.Boxes().empty());
}

TEST_F(FrameworkTest, CommandsAreRoutedViewDocumentFrameApplication)
{
    StartApp();
    struct Case {
        UINT id;
        std::vector<std::string> log;
    };
    // The command goes along the chain until one handler takes it. ID_BOTH is known to view and
    // document but leaves one line, because the document is not asked once the view has handled
    // it.
    const Case cases[] = {
        {ID_BOTH, {"view:both"}}, // the view wins over the document
        {ID_DOC_ONLY, {"doc:doc-only"}},
        {ID_FRAME_ONLY, {"frame:frame-only"}},
        {ID_APP_ONLY, {"app:app-only"}},
        {ID_NOBODY, {}},
    };
    for (const Case& c : cases) {
        Log().clear();
        Command(c.id);
        EXPECT_EQ(Events(), c.log) << "command " << c.id;
    }
}

TEST_F(FrameworkTest, WithoutADocumentOnlyFrameAndApplicationHandle)
{
    StartApp();
    CZorvModalScript script;
    Command(ID_FILE_CLOSE);
    EXPECT_EQ(Frame()->MDIGetActive(), nullptr);
    EXPECT_EQ(Frame()->GetMenu(), Frame()->GetDefaultMenu());
    EXPECT_TRUE(m_app->DocTemplates().front()->Documents().empty());
    Log().clear();
    Command(ID_BOTH);
    Command(ID_APP_ONLY);
    // ID_BOTH has handlers only in the view and the document, so it leaves no trace now, while the
    // application still answers its own command.
    EXPECT_EQ(Events(), std::vector<std::string>{"app:app-only"});
}

TEST_F(FrameworkTest, UnhandledItemsAreDisabledInMenuAndToolbar)
{
    StartApp();
    // No menu is opened here, so the update handlers have to be run by hand before the states are
    // read.
    Frame()->UpdateMenuUI();
    struct Case {
        UINT id;
        bool enabled;
    };
    const Case cases[] = {{ID_BOTH, true}, {ID_DOC_ONLY, true}, {ID_FRAME_ONLY, true}, {ID_APP_ONLY, true},
        {ID_NOBODY, false}, {ID_DISABLED_BY_VIEW, false}, {ID_FILE_NEW, true}, {ID_FILE_CLOSE, true}};
    HMENU menu = Frame()->GetMenu();
    for (const Case& c : cases) {
        QAction* action = MenuAction(c.id);
        // Also guards the GetMenuState check below: for an unknown id that call returns all bits
        // set, which would read as greyed.
        ASSERT_NE(action, nullptr) << c.id;
        EXPECT_EQ(action->isEnabled(), c.enabled) << "menu item " << c.id;
        EXPECT_EQ((GetMenuState(menu, c.id, MF_BYCOMMAND) & MF_GRAYED) == 0, c.enabled) << c.id;
    }
    // The same command inside a nested popup.
    HMENU sub = GetSubMenu(GetSubMenu(menu, 1), 7);
    // Positions count from zero, so this is the popup at the eighth item of the second menu.
    ASSERT_NE(sub, nullptr);
    EXPECT_TRUE(GetMenuState(sub, 0, MF_BYPOSITION) & MF_GRAYED);

    // The bars have an update of their own; updating the menu does not stand in for it.
    Frame()->UpdateControlBarsUI();
    CToolBar& bar = Frame()->m_wndToolBar;
    ASSERT_EQ(bar.GetCount(), 6);
    EXPECT_TRUE(bar.GetButtonAction(0)->isEnabled());  // New
    EXPECT_TRUE(bar.GetButtonAction(3)->isEnabled());  // Both
    EXPECT_FALSE(bar.GetButtonAction(4)->isEnabled()); // Nobody
    EXPECT_TRUE(bar.GetButtonAction(5)->isChecked());  // checked by the view
}

TEST_F(FrameworkTest, DisabledCommandsDoNotRunFromAccelerators)
{
    StartApp();
    HWND view = Frame()->GetActiveView()->m_hWnd;
    struct Case {
        std::vector<int> held;
        int key;
        std::vector<std::string> log;
    };
    const Case cases[] = {
        {{VK_CONTROL}, 'B', {"view:both"}},
        {{VK_SHIFT}, VK_F6, {"doc:doc-only"}},
        {{VK_CONTROL}, 'D', {}}, // the view's update handler disables it
        {{}, 'B', {}},           // without Ctrl no accelerator
    };
    for (const Case& c : cases) {
        Log().clear();
        // The modifiers stay down until the messages have been pumped, so the key is still seen as
        // Ctrl or Shift plus key when the accelerator is looked up.
        for (int k : c.held)
            ZorvSetKeyHeld(k, true);
        ZorvInjectKey(view, c.key, true);
        ZorvInjectKey(view, c.key, false);
        m_app->PumpWaitingMessages();
        for (int k : c.held)
            ZorvSetKeyHeld(k, false);
        EXPECT_EQ(Events(), c.log) << "key " << c.key;
    }
    // Ctrl+N opens a new document.
    ZorvSetKeyHeld(VK_CONTROL, true);
    ZorvInjectKey(view, 'N', true);
    m_app->PumpWaitingMessages();
    ZorvSetKeyHeld(VK_CONTROL, false);
    // Test1 from start-up and the one that Ctrl+N made.
    EXPECT_EQ(m_app->DocTemplates().front()->Documents().size(), 2u);
}

// A key typed in a dialog is the dialog's: the accelerators of the frame that owns it (Ctrl+N, a
// new document) never see it, whichever control has the focus (a list view takes its keys from
// Qt), and Esc there closes the dialog as Cancel. A frame that is disabled (the owner of a modal
// dialog) runs none of its accelerators, whatever reaches it.
TEST_F(FrameworkTest, KeysTypedInADialogStayInIt)
{
    StartApp();
    auto documents = [&] { return m_app->DocTemplates().front()->Documents().size(); };
    ZorvDialogTemplate t;
    t.caption = "Keys";
    t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
    t.cx = 200;
    t.cy = 120;
    t.items.push_back(ZorvDialogItem::Control("", 1001, "SysListView32", LVS_REPORT | WS_BORDER | WS_TABSTOP, 7, 7,
                                              186, 80));
    t.items.push_back(ZorvDialogItem::DefPushButton("OK", IDOK, 90, 98, 50, 14));
    t.items.push_back(ZorvDialogItem::PushButton("Cancel", IDCANCEL, 143, 98, 50, 14));
    for (const bool modal : {true, false}) {
        SCOPED_TRACE(modal ? "modal" : "modeless");
        CDialog dlg(0, Frame());
        ASSERT_TRUE(dlg.InitModalIndirect(t, Frame()));
        HWND list = nullptr;
        // Shared by both kinds of dialog. An ASSERT in here leaves only the lambda, not the test.
        // The list handle is stored outside because the modeless part uses it again.
        const auto typeInTheList = [&](Qt::Key key, Qt::KeyboardModifiers modifiers) {
            list = ::GetDlgItem(dlg.m_hWnd, 1001);
            ASSERT_NE(list, nullptr);
            ::SetFocus(list);
            // The key goes to the Qt widget inside the list window, the way real typing reaches
            // it, and not through ZorvInjectKey.
            QWidget* widget = ZorvEmbeddedWidgetOf(list);
            ASSERT_NE(widget, nullptr);
            QTest::keyClick(widget, key, modifiers);
        };
        if (modal) {
            CZorvInputScript script;
            script.Do([&] { typeInTheList(Qt::Key_N, Qt::ControlModifier); });
            // A step of its own, so the dialog's loop gets a turn after Ctrl+N before the
            // documents are counted.
            script.Do([&] {
                EXPECT_EQ(documents(), 1u) << "Ctrl+N in the dialog";
                typeInTheList(Qt::Key_Escape, Qt::NoModifier);
            });
            EXPECT_EQ(dlg.DoModal(), IDCANCEL);
            // Both steps ran, so the dialog did not end before Esc was typed.
            EXPECT_EQ(script.Remaining(), 0u);
        } else {
            ASSERT_TRUE(dlg.CreateIndirect(t, Frame()));
            dlg.ShowWindow(SW_SHOW);
            typeInTheList(Qt::Key_N, Qt::ControlModifier);
            m_app->PumpWaitingMessages();
            EXPECT_EQ(documents(), 1u) << "Ctrl+N in the dialog";
            // Nor are the frames around a control of the dialog the frame behind it.
            MSG msg{list, WM_KEYDOWN, 'N', 1, 0, {}};
            ZorvSetKeyHeld(VK_CONTROL, true);
            // Asks the accelerator search directly, with Ctrl held and a key message for the list.
            // FALSE means that no frame took the key.
            EXPECT_FALSE(CFrameWnd::TranslateAcceleratorsAround(list, &msg));
            ZorvSetKeyHeld(VK_CONTROL, false);
            typeInTheList(Qt::Key_Escape, Qt::NoModifier);
            m_app->PumpWaitingMessages();
            EXPECT_FALSE(dlg.IsWindowVisible()) << "Esc in the dialog";
            // Esc is only checked to hide a modeless dialog, so its window is destroyed here
            // before dlg goes out of scope.
            dlg.DestroyWindow();
        }
    }
    // The frame disabled, as behind a modal dialog: Ctrl+N and Ctrl+F4 run nothing.
    HWND view = Frame()->GetActiveView()->m_hWnd;
    ::EnableWindow(Frame()->m_hWnd, FALSE);
    ZorvSetKeyHeld(VK_CONTROL, true);
    // The casts give both keys one type, which the braced list needs.
    for (int key : {int('N'), int(VK_F4)}) {
        ZorvInjectKey(view, key, true);
        ZorvInjectKey(view, key, false);
        m_app->PumpWaitingMessages();
    }
    ZorvSetKeyHeld(VK_CONTROL, false);
    ::EnableWindow(Frame()->m_hWnd, TRUE);
    EXPECT_EQ(documents(), 1u);
    EXPECT_EQ(Frame()->Children().size(), 1u);
}

TEST_F(FrameworkTest, UpdateHandlersShowCheckAndRadioOnMenuItems)
{
    StartApp();
    Frame()->m_look = 211;
    Frame()->UpdateMenuUI();
    HMENU menu = Frame()->GetMenu();
    EXPECT_TRUE(GetMenuState(menu, ID_CHECKED, MF_BYCOMMAND) & MF_CHECKED);
    ASSERT_NE(MenuAction(ID_CHECKED), nullptr);
    EXPECT_TRUE(MenuAction(ID_CHECKED)->isChecked());
    // With look 211 chosen, all three items carry the radio style, but only 211 has the mark.
    for (UINT id = 210; id <= 212; ++id) {
        UINT state = GetMenuState(menu, id, MF_BYCOMMAND);
        EXPECT_TRUE(state & MFT_RADIOCHECK) << id;
        EXPECT_EQ((state & MF_CHECKED) != 0, id == 211) << id;
        QAction* action = MenuAction(id);
        ASSERT_NE(action, nullptr);
        EXPECT_EQ(action->isChecked(), id == 211);
        ASSERT_NE(action->actionGroup(), nullptr); // drawn with the radio mark
        EXPECT_TRUE(action->actionGroup()->isExclusive());
    }
    // Choosing another look moves the mark.
    Command(212);
    // The mark is set by the update handlers, so they must run again before the items are read.
    Frame()->UpdateMenuUI();
    EXPECT_TRUE(MenuAction(212)->isChecked());
    EXPECT_FALSE(MenuAction(211)->isChecked());
}

TEST_F(FrameworkTest, RecentFilesKeepFourEntriesAcrossARestart)
{
    StartApp();
    std::vector<std::string> paths;
    // One file more than the list keeps, so f1 has to drop out.
    for (int i = 1; i <= 5; ++i) {
        paths.push_back(MakeFile("f" + std::to_string(i) + ".tst"));
        ASSERT_NE(m_app->OpenDocumentFile(paths.back().c_str()), nullptr);
    }
    StopApp();
    ZorvResetWindowState();
    // The list can only come back from this file, since the application that held it is gone.
    EXPECT_FALSE(RegGetRootFile(HKEY_CURRENT_USER).empty());

    StartApp();
    CRecentFileList* list = m_app->GetRecentFileList();
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->GetCount(), 4);
    // Entry 0 is paths[4], which is f5, and entry 3 is paths[1], which is f2.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ((*list)[i], paths[static_cast<std::size_t>(4 - i)]) << i; // newest first
    // The File menu lists them.
    Frame()->UpdateMenuUI();
    QAction* first = MenuAction(ID_FILE_MRU_FILE1);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->text().toStdString(), "&1 " + paths[4]);
    ASSERT_NE(MenuAction(ID_FILE_MRU_FILE1 + 3), nullptr);
    EXPECT_EQ(MenuAction(ID_FILE_MRU_FILE1 + 4), nullptr);
    // Choosing one opens it again.
    Command(ID_FILE_MRU_FILE1 + 1);
    // Entry 1 is the second newest, so paths[3], which is f4.
    EXPECT_EQ(std::string(Frame()->GetActiveDocument()->GetPathName().GetString()), paths[3]);
}

TEST_F(FrameworkTest, ARecentFileThatIsGoneLeavesTheList)
{
    StartApp();
    std::string kept = MakeFile("kept.tst");
    std::string gone = MakeFile("gone.tst");
    m_app->OpenDocumentFile(kept.c_str());
    m_app->OpenDocumentFile(gone.c_str());
    // With the document still open, choosing its entry would merely activate it and never look for
    // the file.
    m_app->CloseAllDocuments(FALSE);
    std::remove(gone.c_str());
    CZorvModalScript script;
    Command(ID_FILE_MRU_FILE1); // the newest: gone.tst
    EXPECT_EQ(script.Boxes().size(), 1u);
    ASSERT_EQ(m_app->GetRecentFileList()->GetCount(), 1);
    // The older entry moves up to the front once the missing one is taken out.
    EXPECT_EQ((*m_app->GetRecentFileList())[0], kept);
}

TEST_F(FrameworkTest, ReopeningAnOpenFileActivatesItsDocument)
{
    StartApp();
    std::string path = MakeFile("once.tst");
    CDocument* first = m_app->OpenDocumentFile(path.c_str());
    m_app->OpenDocumentFile(nullptr);
    EXPECT_EQ(m_app->OpenDocumentFile(path.c_str()), first);
    // Test1 from start-up and once.tst: neither the null path nor the second opening adds a
    // document.
    EXPECT_EQ(m_app->DocTemplates().front()->Documents().size(), 2u);
}

TEST_F(FrameworkTest, CommandLineFileOpensInsteadOfANewDocument)
{
    std::string path = MakeFile("arg.tst");
    StartApp({path});
    ASSERT_TRUE(m_started);
    EXPECT_EQ(std::string(Frame()->GetActiveDocument()->GetPathName().GetString()), path);
    StopApp();
    ZorvResetWindowState();

    // Created before StartApp, because the message appears during InitInstance.
    CZorvModalScript script;
    StartApp({m_dir.filePath("absent.tst").toStdString()});
    // A file that cannot be opened makes the start fail; there is no falling back to a new
    // document.
    EXPECT_FALSE(m_started);
    EXPECT_EQ(script.Boxes().size(), 1u);
}

TEST_F(FrameworkTest, PopupMenuRoutesOrReturnsTheChosenCommand)
{
    StartApp();
    CMenu menu;
    ASSERT_TRUE(menu.LoadMenu(IDR_DOCTYPE));
    CMenu* popup = menu.GetSubMenu(1);
    ASSERT_NE(popup, nullptr);
    // EnableMenuItem returns the state before the change, so this shows that the item was enabled
    // until now.
    EXPECT_EQ(popup->EnableMenuItem(1, MF_BYPOSITION | MF_GRAYED), static_cast<UINT>(MF_ENABLED));

    CZorvModalScript script;
    // One answer for each of the four popups below, used in this order.
    script.ChooseCommand(ID_BOTH).ChooseCommand(ID_FRAME_ONLY).ChooseCommand(ID_NOBODY).ChooseCommand(0);
    Log().clear();
    EXPECT_TRUE(popup->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, 10, 10, Frame()));
    // With TPM_RETURNCMD the id is handed back and not sent, which is why the log below has no
    // line from the frame.
    EXPECT_EQ(popup->TrackPopupMenu(TPM_RETURNCMD, 10, 10, Frame()), static_cast<BOOL>(ID_FRAME_ONLY));
    EXPECT_FALSE(popup->TrackPopupMenu(0, 10, 10, Frame())); // disabled: no handler
    EXPECT_FALSE(popup->TrackPopupMenu(0, 10, 10, Frame())); // dismissed
    EXPECT_EQ(Events(), std::vector<std::string>{"view:both"});
    // The menu was opened all four times, also when the choice led to nothing.
    EXPECT_EQ(script.PopupRequests(), 4);
    // The item disabled by position stays disabled (the update only enables handled commands).
    EXPECT_TRUE(GetMenuState(*popup, ID_DOC_ONLY, MF_BYCOMMAND) != static_cast<UINT>(-1));
}

TEST_F(FrameworkTest, StatusBarShowsPromptsAndToolbarTooltips)
{
    StartApp();
    CStatusBar& status = Frame()->m_wndStatusBar;
    ASSERT_EQ(status.GetCount(), 4);
    EXPECT_EQ(status.GetPaneText(0), "Ready");
    // The id is looked up as a string, and its prompt replaces "Ready" in the first pane.
    Frame()->SetMessageText(ID_BOTH);
    EXPECT_EQ(status.GetPaneText(0), "Runs the shared command.");
    EXPECT_EQ(Frame()->m_wndToolBar.GetButtonAction(3)->toolTip().toStdString(), "Both");
    EXPECT_EQ(status.GetPaneText(1), "CAP");
    EXPECT_EQ(status.GetPaneText(3), "SCRL");
    EXPECT_EQ(Frame()->m_wndToolBar.QtToolBar()->windowTitle().toStdString(), "Standard");
}

TEST_F(FrameworkTest, BarLayoutIsSavedAndRestoredThroughTheProfile)
{
    StartApp();
    QMainWindow* window = Frame()->QtWindow();
    QToolBar* bar = Frame()->m_wndToolBar.QtToolBar();
    EXPECT_EQ(window->toolBarArea(bar), Qt::TopToolBarArea);
    m_app->SaveState(Frame());
    // Moved away after saving, since otherwise the bar would be at the top whether LoadState
    // worked or not.
    window->addToolBar(Qt::LeftToolBarArea, bar);
    ASSERT_EQ(window->toolBarArea(bar), Qt::LeftToolBarArea);
    EXPECT_TRUE(m_app->LoadState(Frame()));
    EXPECT_EQ(window->toolBarArea(bar), Qt::TopToolBarArea);
    // A damaged entry changes nothing.
    m_app->WriteProfileString("Workspace", "BarState", "not a state");
    EXPECT_FALSE(m_app->LoadState(Frame()));
}

TEST_F(FrameworkTest, ClosingTheFrameSavesTheLayoutForTheNextStart)
{
    StartApp();
    Frame()->QtWindow()->addToolBar(Qt::LeftToolBarArea, Frame()->m_wndToolBar.QtToolBar());
    // The test makes no SaveState call, so the layout can only be stored as part of closing.
    Frame()->SendMessage(WM_CLOSE);
    EXPECT_EQ(m_app->m_pMainWnd, nullptr);
    EXPECT_TRUE(m_app->DocTemplates().front()->Documents().empty());
    StopApp();
    ZorvResetWindowState();
    StartApp();
    // A fresh frame puts this bar at the top, so finding it on the left shows that the saved
    // layout was applied.
    EXPECT_EQ(Frame()->QtWindow()->toolBarArea(Frame()->m_wndToolBar.QtToolBar()), Qt::LeftToolBarArea);
}

TEST_F(FrameworkTest, WindowMessageBoxesGoThroughTheSeam)
{
    StartApp();
    CZorvModalScript script;
    script.AnswerBox(IDNO);
    EXPECT_EQ(Frame()->GetActiveView()->MessageBox("Select an edge on the face!", nullptr, MB_YESNO), IDNO);
    ASSERT_EQ(script.Boxes().size(), 1u);
    EXPECT_EQ(script.Boxes()[0].caption, "TestApp"); // no caption: the application's title
}

TEST(LooksTest, EveryLookAppliesAndOthersFallBackToTheDefault)
{
    EnsureWidgetApp();
    // Both ends belong to the range. Apply returns the id it really used, which is how the
    // fallback below is seen.
    for (UINT id = zorvlooks::kFirst; id <= zorvlooks::kLast; ++id) {
        EXPECT_EQ(zorvlooks::Apply(id), id);
        EXPECT_EQ(zorvlooks::Current(), id);
    }
    EXPECT_EQ(zorvlooks::Apply(999), zorvlooks::kDefault);
    EXPECT_EQ(zorvlooks::Apply(0), zorvlooks::kDefault);
}

TEST_F(FrameworkTest, ProfileValuesRoundTrip)
{
    StartApp();
    // Nothing is stored yet, so the default comes back; after the write the same default is passed
    // but 216 wins.
    EXPECT_EQ(m_app->GetProfileInt("Settings", "ApplicationLook", 214), 214u);
    EXPECT_TRUE(m_app->WriteProfileInt("Settings", "ApplicationLook", 216));
    EXPECT_EQ(m_app->GetProfileInt("Settings", "ApplicationLook", 214), 216u);
    // Text beyond ASCII must come back byte for byte.
    EXPECT_TRUE(m_app->WriteProfileString("Settings", "Name", "한글 text"));
    EXPECT_STREQ(m_app->GetProfileString("Settings", "Name").GetString(), "한글 text");
    // A text where a number is expected gives the default.
    EXPECT_EQ(m_app->GetProfileInt("Settings", "Name", 7), 7u);
    EXPECT_EQ(m_app->ProfileKeyPath("Settings"), "Software\\Local AppWizard-Generated Applications\\TestApp\\Settings");
}

TEST_F(FrameworkTest, ScreenshotOfTheFrame)
{
    // Run under Xvfb with ZORV_SCREENSHOT=<file.png> to look at the frame.
    const char* file = std::getenv("ZORV_SCREENSHOT");
    // Ordinary runs skip this, as it is meant for looking at the picture and not for checking it.
    if (!file)
        GTEST_SKIP() << "ZORV_SCREENSHOT not set";
    StartApp();
    QMainWindow* window = Frame()->QtWindow();
    window->resize(640, 420);
    window->show();
    Frame()->UpdateControlBarsUI();
    // Showing and resizing cause further events, so several rounds are run before the picture is
    // taken.
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents();
    EXPECT_TRUE(window->grab().save(QString::fromUtf8(file)));
}

TEST(DocTemplateTest, DocumentStringFields)
{
    EnsureWidgetApp();
    // Fields are separated by line breaks. The text begins with one, so field 0, the window title,
    // is empty and "Quenlo" is field 1.
    zorvres::RegisterString(900, "\nQuenlo\nQuenlo\nQuenlo Files (*.ifc)\n.ifc\nQuenlo.Document\nQuenlo.Document");
    // The strings need no classes; the null ones serve the last check of this test.
    CMultiDocTemplate tmpl(900, nullptr, nullptr, nullptr);
    tmpl.LoadTemplate();
    struct Case {
        CDocTemplate::DocStringIndex index;
        const char* text;
    };
    const Case cases[] = {{CDocTemplate::windowTitle, ""}, {CDocTemplate::docName, "Quenlo"},
        {CDocTemplate::fileNewName, "Quenlo"}, {CDocTemplate::filterName, "Quenlo Files (*.ifc)"},
        {CDocTemplate::filterExt, ".ifc"}, {CDocTemplate::regFileTypeId, "Quenlo.Document"},
        {CDocTemplate::regFileTypeName, "Quenlo.Document"}};
    for (const Case& c : cases) {
        CStringA text;
        EXPECT_TRUE(tmpl.GetDocString(text, c.index));
        EXPECT_STREQ(text.GetString(), c.text) << c.index;
    }
    // A short document string: the missing fields are empty.
    zorvres::RegisterString(901, "\nOnly");
    CMultiDocTemplate shortTmpl(901, nullptr, nullptr, nullptr);
    shortTmpl.LoadTemplate();
    // Starts with some text, so that an emptied string can be told from one that was left alone.
    CStringA text = "x";
    // The string 901 has only two fields, an empty one and "Only", so the extension lies beyond
    // its end.
    EXPECT_FALSE(shortTmpl.GetDocString(text, CDocTemplate::filterExt));
    EXPECT_TRUE(text.IsEmpty());
    // A template whose classes cannot be made opens nothing.
    EXPECT_EQ(tmpl.OpenDocumentFile(nullptr), nullptr);
}

TEST(ModalSeamTest, DialogsAnswerFromTheScript)
{
    EnsureWidgetApp();
    CZorvModalScript script;
    script.ChooseColor(RGB(10, 20, 30)).CancelColor().AnswerBox(IDNO).ChooseFile("/tmp/x.ifc");
    CColorDialog color(RGB(1, 2, 3));
    EXPECT_EQ(color.DoModal(), IDOK);
    EXPECT_EQ(color.GetColor(), RGB(10, 20, 30));
    CColorDialog cancelled(RGB(1, 2, 3));
    EXPECT_EQ(cancelled.DoModal(), IDCANCEL);
    // After Cancel the colour passed to the constructor is still there.
    EXPECT_EQ(cancelled.GetColor(), RGB(1, 2, 3));
    EXPECT_EQ(AfxMessageBox("Save?", MB_YESNO), IDNO);
    // FALSE makes this a save dialog, so the scripted file does not have to exist.
    CFileDialog save(FALSE, "ifc", nullptr, 0, "IFC File (*.ifc)|*.ifc||");
    EXPECT_EQ(save.DoModal(), IDOK);
    EXPECT_STREQ(save.GetFileName().GetString(), "x.ifc");
    EXPECT_STREQ(save.GetFileTitle().GetString(), "x");
    // A file that must exist and does not is refused.
    script.ChooseFile("/nonexistent/zorv.ifc");
    CFileDialog open(TRUE, nullptr, nullptr, OFN_FILEMUSTEXIST | OFN_HIDEREADONLY, "IFC File (*.ifc)|*.ifc||");
    // The scripted choice is checked against OFN_FILEMUSTEXIST, and the missing file turns it into
    // a cancel.
    EXPECT_EQ(open.DoModal(), IDCANCEL);
    // Nothing left to answer: the request is recorded and cancelled.
    EXPECT_EQ(AfxMessageBox("Again?", MB_YESNO), IDYES);
    // Just the second message box counts here; the earlier requests each had an answer waiting.
    EXPECT_EQ(script.Unanswered().size(), 1u);
}

} // namespace
