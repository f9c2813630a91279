// Closing Quenlo whatever it is doing: each state a user can leave the program in (a model
// shown, a large model still being read, a template being built, each modal dialog open, the
// dimension tool waiting for an edge, the view's context menu) is met by each way of closing (the
// window manager's close of the main window, as Alt+F4 and its X send it; the X of the document
// window's title bar; Ctrl+F4; File > Close; File > Exit; the end of the session), all as Qt input
// on the real windows. A way that a modal window blocks changes nothing; any other closes what it
// closes. Whatever happened, the program is then ended (its dialogs answered, File > Exit) and
// must end cleanly: no crash, no window, document or read left over, exit code 0, and (in the
// CTest entries that run this table, with the leak checker on) no memory left behind.
#include "quenloapptest.h"

#include "largemodel.h"
#include "refusedvalue.h"
#include "windowmanagerclose.h"

#include "app/ifcbrowserdoc.h"
#include "app/ifcbrowserview.h"
#include "app/mainframe.h"
#include "app/res/resource.h"

#include "support/dialogwatch.h"
#include "support/qtuserinput.h"
#include "support/stepplayer.h"

#include "mfcui/afxres.h"
#include "mfcui/cmdichildwnd.h"
#include "mfcui/cmfctoolbarscustomizedialog.h"
#include "mfcui/zorvmodal.h"
#include "win/zorvwindowstate.h"
#include "winhost/zorvembeddedwidget.h"

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QMdiSubWindow>
#include <QMenu>
#include <QTimer>

#include <dlfcn.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using quenlotest::QuenloAppTest;

namespace {

enum class CloseRoute { MainWindowX, ChildX, CtrlF4, FileClose, FileExit, SessionEnd };

const char* CloseRouteName(CloseRoute route)
{
    switch (route) {
    case CloseRoute::MainWindowX: return "the window manager's close of the main window (Alt+F4, its X)";
    case CloseRoute::ChildX: return "the X of the document window's title bar";
    case CloseRoute::CtrlF4: return "Ctrl+F4";
    case CloseRoute::FileClose: return "File > Close";
    case CloseRoute::FileExit: return "File > Exit";
    case CloseRoute::SessionEnd: return "the end of the session";
    }
    return "";
}

// The routes that close the document window first, those that end the program last: a route that
// ends it is followed by a new start.
constexpr CloseRoute kCloseRoutes[] = {CloseRoute::ChildX,      CloseRoute::CtrlF4,   CloseRoute::FileClose,
                                       CloseRoute::MainWindowX, CloseRoute::FileExit, CloseRoute::SessionEnd};

// The software OpenGL driver stays loaded to the end of the process, so that the leak checker
// still sees the memory its globals point to (unloaded, that memory would look lost).
void KeepOpenGlDriverLoaded()
{
    static const bool kept = [] {
        return dlopen("/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so", RTLD_NOW | RTLD_NODELETE) != nullptr;
    }();
    (void)kept;
}

class QuenloCloseInAnyStateTest;

// The document a state is reached from: a new one (File > New), or a file opened (File > Open).
enum class StartDocument { New, SmallModel, LargeModel, FaultyTemplate };

// A state of the program: how a user gets there, and how the test sees that it is there.
struct ProgramState {
    const char* name;
    StartDocument document;
    std::function<void(QuenloCloseInAnyStateTest&)> enter;
    std::function<bool(QuenloCloseInAnyStateTest&)> reached;
    // The route is set going as the state's last command is chosen: it arrives while the program
    // is busy with the command, and is taken once the command is done.
    bool routeFirst = false;
};

class QuenloCloseInAnyStateTest : public QuenloAppTest, public ::testing::WithParamInterface<ProgramState> {
public:
    void SetUp() override
    {
        QuenloAppTest::SetUp();
        if (!quenlotest::HasDisplay() || !quenlotest::OnX11())
            GTEST_SKIP() << "no X display";
        KeepOpenGlDriverLoaded();
        m_large = TempPath("slow.ifc");
        ASSERT_TRUE(quenlotest::WriteSlowModel(m_large, 3000));
        m_small = std::string(ZORV_SHARED_DATA) + "/ifc/BathroomWindow.ifc";
        if (!std::filesystem::exists(m_small))
            m_small = std::string(ZORV_FIXTURES) + "/ifc/four_products.ifc";
    }
    void TearDown() override
    {
        m_player.reset();
        m_watch.reset();
        QuenloAppTest::TearDown();
    }

    // ---- Starting, and what the program has open --------------------------------------------
    void StartProgram()
    {
        ASSERT_TRUE(Start());
        QMainWindow* window = Frame()->QtWindow();
        ASSERT_NE(window, nullptr);
        window->resize(1200, 800);
        window->show();
        m_watch = std::make_unique<zorvtest::DialogWatch>();
        m_player = std::make_unique<zorvtest::StepPlayer>([this] { GiveUp(); });
    }
    bool Running() const { return App() && App()->m_pMainWnd && App()->m_pMainWnd->m_hWnd; }
    QMainWindow* Window() const { return Running() ? Frame()->QtWindow() : nullptr; }
    CQerdIfcBrowserDoc* ActiveDocument() const
    {
        return Running() ? dynamic_cast<CQerdIfcBrowserDoc*>(Frame()->GetActiveDocument()) : nullptr;
    }
    CQerdIfcBrowserView* ActiveView() const
    {
        return Running() ? dynamic_cast<CQerdIfcBrowserView*>(Frame()->GetActiveView()) : nullptr;
    }
    QMdiSubWindow* ActiveSubWindow() const
    {
        CMDIChildWnd* child = Running() ? Frame()->MDIGetActive() : nullptr;
        return child ? qobject_cast<QMdiSubWindow*>(child->QtWidget()) : nullptr;
    }
    std::size_t Documents() const { return Running() ? Frame()->Children().size() : 0; }
    // Something modal in front: a dialog made from a template, a modal Qt window, a popup menu.
    bool ModalInFront() const
    {
        return (m_watch && m_watch->Top()) || QApplication::activeModalWidget() || QApplication::activePopupWidget();
    }

    // ---- Steps ------------------------------------------------------------------------------------
    void Do(std::function<void()> step) { m_player->Do(std::move(step)); }
    void WaitFor(std::function<bool()> ready, std::string what, int timeoutMs = 30000)
    {
        m_player->WaitFor(std::move(ready), std::move(what), timeoutMs);
    }
    void Play() { m_player->Play(60000); }
    // From Qt's loop, as a user's input arrives: the step returns at once, and a dialog the
    // command opens runs its own loop while the next steps play.
    void Later(std::function<void()> action)
    {
        Do([this, action = std::move(action)] { QTimer::singleShot(0, QApplication::instance(), action); });
    }
    // A command chosen from the menu bar. A route given to take first (SetRouteFirst) is set
    // going just before: it arrives while the command runs and is taken once it is done.
    void Menu(UINT id)
    {
        Later([this, id] {
            std::function<void()> first = std::move(m_routeFirst);
            m_routeFirst = nullptr;
            m_menuDone = 0;
            if (QMainWindow* window = Window()) {
                EXPECT_TRUE(zorvtest::ChooseMenuCommand(window, id, first)) << id;
            }
            m_menuDone = id;
        });
    }
    void ViewCommand(UINT id)
    {
        Later([this, id] {
            if (CQerdIfcBrowserView* view = ActiveView())
                view->SendMessage(WM_COMMAND, MAKEWPARAM(id, 0), 0);
        });
    }
    void FrameCommand(UINT id)
    {
        Later([this, id] {
            if (Running())
                Frame()->SendMessage(WM_COMMAND, MAKEWPARAM(id, 0), 0);
        });
    }
    // File > Open with `path` chosen in the file dialog.
    void OpenFile(const std::string& path)
    {
        Do([this, path] {
            ZorvModalHandlers handlers = CZorvModal::SetHandlers({});
            m_handlers = handlers;
            m_fileChosen = false;
            handlers.fileDialog = [this, path](const ZorvFileDialogRequest&, std::string& chosen) {
                chosen = path;
                m_fileChosen = true;
                return true;
            };
            CZorvModal::SetHandlers(handlers);
        });
        Menu(ID_FILE_OPEN);
        WaitFor([this] { return m_fileChosen; }, "the file dialog of File > Open");
        Do([this] { CZorvModal::SetHandlers(m_handlers); });
    }
    // A value typed into the grid that the template refuses (refusedvalue.h): the Error box opens.
    void RefuseValue() { quenlotest::RefuseAValue(*m_player, [this] { return Frame(); }); }
    // A click of `button` in the middle of the active view's window, far from the model.
    void ClickView(Qt::MouseButton button)
    {
        Later([this, button] {
            CQerdIfcBrowserView* view = ActiveView();
            QWidget* widget = view ? view->GetGraphicWidget() : nullptr;
            ASSERT_NE(widget, nullptr);
            const QPoint at(widget->width() - 8, 8);
            QTest::mouseMove(widget, at);
            QTest::mouseClick(widget, button, Qt::NoModifier, at);
        });
    }
    // The widget a key typed now reaches: the focus of the window in front (a modal one first).
    static QWidget* KeyTarget(QWidget* window)
    {
        QWidget* focus = window ? window->focusWidget() : nullptr;
        return focus && focus->isVisible() && focus->isEnabled() ? focus : window;
    }

    // Whether a user's click or key can reach `target` now: not while a modal window other than
    // the one holding it is in front (the desktop blocks the input, which Qt's test events would
    // deliver all the same). A popup menu takes the click itself and closes.
    static bool ReachableByUser(QWidget* target)
    {
        if (!target)
            return false;
        if (QWidget* popup = QApplication::activePopupWidget(); popup && popup != target->window()) {
            popup->close();
            return false;
        }
        QWidget* modal = QApplication::activeModalWidget();
        return !modal || modal == target->window();
    }

    // Ends what is left waiting for the user.
    void GiveUp() { zorvtest::EndWhatWaits(m_watch.get()); }

    // ---- The routes ---------------------------------------------------------------------------
    // What the user does for `route`, at once.
    std::function<void()> RouteAction(CloseRoute route)
    {
        switch (route) {
        case CloseRoute::MainWindowX:
            return [this] {
                m_wmClosesBefore = quenlotest::WindowManagerClosesSeen();
                ASSERT_TRUE(quenlotest::SendWindowManagerClose(Window()));
            };
        case CloseRoute::ChildX:
            return [this] {
                if (QMdiSubWindow* sub = ActiveSubWindow(); ReachableByUser(sub))
                    zorvtest::ClickTitleBarClose(sub);
            };
        case CloseRoute::CtrlF4:
            // Where the focus is: in the popup or the dialog in front, else in the document window.
            return [this] {
                QWidget* target = QApplication::activePopupWidget();
                if (!target)
                    target = KeyTarget(QApplication::activeModalWidget());
                if (!target && m_watch && m_watch->Top())
                    target = KeyTarget(m_watch->Top()->HostWidget());
                if (!target && ActiveSubWindow())
                    target = ActiveSubWindow()->widget();
                if (!target)
                    target = KeyTarget(Window());
                if (target)
                    QTest::keyClick(target, Qt::Key_F4, Qt::ControlModifier);
            };
        case CloseRoute::FileClose:
        case CloseRoute::FileExit:
            // Behind a modal window the menu bar does not open: the command is not chosen.
            return [this, route] {
                if (QMainWindow* window = Window(); ReachableByUser(window))
                    zorvtest::ChooseMenuCommand(window, route == CloseRoute::FileClose ? ID_FILE_CLOSE : ID_APP_EXIT);
            };
        case CloseRoute::SessionEnd:
            // What the session manager does (Qt's session management on X11): it asks whether the
            // program may end (Quenlo has nothing to save), then tells it to quit.
            return [this] {
                EXPECT_TRUE(App()->QueryEndSession());
                QEvent quit(QEvent::Quit);
                QCoreApplication::sendEvent(QCoreApplication::instance(), &quit);
            };
        }
        return [] {};
    }
    // The next menu command sets `route` going first.
    void SetRouteFirst(CloseRoute route)
    {
        m_routeFirst = [this, route] {
            QTimer::singleShot(0, QApplication::instance(), [this, route] { RouteAction(route)(); });
        };
    }
    // Waits for what the route set going to be done.
    void AwaitRoute(CloseRoute route)
    {
        if (route == CloseRoute::MainWindowX)
            WaitFor([this] { return quenlotest::WindowManagerClosesSeen() > m_wmClosesBefore; },
                    "the window manager's message");
        for (int i = 0; i < 5; ++i)
            Do([] {});
    }
    void TakeRoute(CloseRoute route)
    {
        Later(RouteAction(route));
        AwaitRoute(route);
    }

    // After the route: what is left waiting is answered, and the program ends through File >
    // Exit when it still runs.
    void EndProgram()
    {
        Do([this] { GiveUp(); });
        WaitFor([this] { return !ModalInFront(); }, "the dialogs to close");
        Menu(ID_APP_EXIT);
        WaitFor([this] { return !Running(); }, "the program to end");
        Play();
    }

    // The program has ended cleanly: nothing of it is left.
    void ExpectEndedCleanly()
    {
        EXPECT_FALSE(Running());
        EXPECT_EQ(CQerdIfcBrowserDoc::ReadsUnderWay(), 0);
        EXPECT_EQ(Stop(), 0);
        zorvtest::ProcessWaitingEvents();
        EXPECT_EQ(CZorvWindowState::Get().windows.size(), 0u) << "windows left behind";
        m_player.reset();
        m_watch.reset();
    }

    std::string m_large;
    std::string m_small;
    std::unique_ptr<zorvtest::DialogWatch> m_watch;
    std::unique_ptr<zorvtest::StepPlayer> m_player;
    ZorvModalHandlers m_handlers;
    bool m_fileChosen = false;
    std::function<void()> m_routeFirst;
    // The command the last menu step chose, once its handler has returned (0 before).
    UINT m_menuDone = 0;
    int m_wmClosesBefore = 0;
};

// How the test waits for a dialog made from a template with `caption`.
std::function<bool(QuenloCloseInAnyStateTest&)> TemplateDialog(const wchar_t* caption)
{
    return [caption](QuenloCloseInAnyStateTest& t) {
        return t.m_watch && t.m_watch->Top() && zorvtest::CaptionOf(t.m_watch->Top()->m_hWnd) == caption;
    };
}

std::function<bool(QuenloCloseInAnyStateTest&)> QtModalOfKind(const char* kind)
{
    return [kind](QuenloCloseInAnyStateTest&) {
        QWidget* modal = QApplication::activeModalWidget();
        return modal && modal->inherits(kind);
    };
}

using CloseStateTest = QuenloCloseInAnyStateTest;

const ProgramState kStates[] = {
    {"a model shown", StartDocument::SmallModel, [](CloseStateTest&) {},
     [](CloseStateTest& t) { return t.ActiveDocument() && t.ActiveDocument()->IsBuilt(); }},
    {"a large model being read", StartDocument::LargeModel, [](CloseStateTest&) {},
     [](CloseStateTest& t) { return t.ActiveDocument() && t.ActiveDocument()->IsModelReadUnderWay(); }},
    {"a template being built", StartDocument::New, [](CloseStateTest& t) { t.Menu(ID_UNIT_TEMPLATE_ZUD); },
     [](CloseStateTest& t) { return t.m_menuDone == ID_UNIT_TEMPLATE_ZUD; }, true},
    {"the Error box of a template opened with faulty parameters", StartDocument::FaultyTemplate, [](CloseStateTest&) {},
     TemplateDialog(L"Error")},
    {"the Error box of a refused value", StartDocument::New, [](CloseStateTest& t) { t.RefuseValue(); },
     TemplateDialog(L"Error")},
    {"the about box", StartDocument::SmallModel, [](CloseStateTest& t) { t.Menu(ID_APP_ABOUT); },
     TemplateDialog(L"About Quenlo")},
    {"the option dialog", StartDocument::SmallModel, [](CloseStateTest& t) { t.ViewCommand(ID_OPTION_LANGUAGE_DIALOG); },
     TemplateDialog(L"Option")},
    {"the template manager", StartDocument::SmallModel, [](CloseStateTest& t) { t.ViewCommand(ID_TEMPLATE_MANAGER); },
     TemplateDialog(L"Template Manager")},
    {"a new memo", StartDocument::SmallModel, [](CloseStateTest& t) { t.Menu(ID_MEMO_ADD); }, TemplateDialog(L"Memo 추가")},
    {"the windows list", StartDocument::SmallModel, [](CloseStateTest& t) { t.Menu(ID_WINDOW_MANAGER); },
     [](CloseStateTest&) {
         QWidget* modal = QApplication::activeModalWidget();
         return modal && modal->objectName() == "ZorvWindowsDialog";
     }},
    {"toolbar customisation", StartDocument::SmallModel, [](CloseStateTest& t) { t.FrameCommand(ID_VIEW_CUSTOMIZE); },
     [](CloseStateTest&) { return CMFCToolBarsCustomizeDialog::GetOpen() != nullptr; }},
    {"the file dialog of File > Open", StartDocument::SmallModel, [](CloseStateTest& t) { t.Menu(ID_FILE_OPEN); },
     [](CloseStateTest&) {
         QWidget* modal = QApplication::activeModalWidget();
         return modal && (qobject_cast<QFileDialog*>(modal) || modal->findChild<QFileDialog*>());
     }},
    {"the colour dialog of the view's background", StartDocument::SmallModel,
     [](CloseStateTest& t) { t.ViewCommand(ID_BACKGROUND_CHANGE); }, QtModalOfKind("QColorDialog")},
    {"the dimension tool waiting for an edge", StartDocument::SmallModel,
     [](CloseStateTest& t) { t.Menu(ID_UTIL_INSERT_DIMENSION); },
     [](CloseStateTest& t) {
         return t.ActiveDocument() && t.ActiveDocument()->GetUtilityMode() == CQerdIfcBrowserDoc::kUtilityDimension;
     }},
    {"the dimension tool's message box", StartDocument::SmallModel,
     [](CloseStateTest& t) {
         t.Menu(ID_UTIL_INSERT_DIMENSION);
         t.ClickView(Qt::LeftButton);
     },
     QtModalOfKind("QMessageBox")},
    {"the view's context menu", StartDocument::SmallModel, [](CloseStateTest& t) { t.ClickView(Qt::RightButton); },
     [](CloseStateTest&) { return qobject_cast<QMenu*>(QApplication::activePopupWidget()) != nullptr; }},
};

TEST_P(QuenloCloseInAnyStateTest, EveryWayOfClosingEndsCleanly)
{
    const ProgramState& state = GetParam();
    std::string model;
    switch (state.document) {
    case StartDocument::New: break;
    case StartDocument::SmallModel: model = m_small; break;
    case StartDocument::LargeModel: model = m_large; break;
    case StartDocument::FaultyTemplate:
        model = std::string(ZORV_FIXTURES) + "/templates/faulty_parameter.xml";
        break;
    }
    for (CloseRoute route : kCloseRoutes) {
        SCOPED_TRACE(std::string(state.name) + ", closed by " + CloseRouteName(route));
        if (!Running())
            StartProgram();
        // Every step is given before they are played: the state's dialog runs a loop of its own,
        // from which the steps after it play until it is closed.
        if (model.empty())
            FrameCommand(ID_FILE_NEW);
        else
            OpenFile(model);
        if (state.routeFirst)
            SetRouteFirst(route);
        state.enter(*this);
        WaitFor([&] { return state.reached(*this); }, state.name);
        if (state.routeFirst)
            AwaitRoute(route);
        else
            TakeRoute(route);
        // When the program goes on, what the state left open is closed, and so are the documents.
        Do([this] { GiveUp(); });
        WaitFor([this] { return !ModalInFront(); }, "the dialogs to close");
        for (int i = 0; i < 3; ++i)
            Later([this] {
                if (Running() && Frame()->MDIGetActive())
                    Frame()->MDIGetActive()->SendMessage(WM_CLOSE);
            });
        Play();
        if (!Running())
            ExpectEndedCleanly();
        else
            EXPECT_EQ(Documents(), 0u);
    }
    if (Running()) {
        EndProgram();
        ExpectEndedCleanly();
    }
}

std::string StateTestName(const ::testing::TestParamInfo<ProgramState>& info)
{
    std::string name;
    bool upper = true;
    for (const char* c = info.param.name; *c; ++c) {
        const unsigned char ch = static_cast<unsigned char>(*c);
        if (std::isalnum(ch)) {
            name += upper ? static_cast<char>(std::toupper(ch)) : static_cast<char>(ch);
            upper = false;
        } else {
            upper = true;
        }
    }
    return name;
}

INSTANTIATE_TEST_SUITE_P(States, QuenloCloseInAnyStateTest, ::testing::ValuesIn(kStates), StateTestName);

} // namespace
