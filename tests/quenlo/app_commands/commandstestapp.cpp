/*
 * Runs one instance of the program for the whole test binary and gives each test a new document in
 * it. The first SetUp starts Qt, the registry folder and the application; later ones find them in
 * the shared ProgramState. Each TearDown drops the fixture's pointers and then closes the
 * documents, while the application itself stays up until the global environment's TearDown
 * dismantles it. When the start fails, Frame() gives nullptr and the tests are skipped.
 */
#include "commandstestapp.h"

#include "app/ifcbrowserapp.h"
#include "mfc/cmdtarget.h"
#include "mfcui/cmdichildwnd.h"
#include "mfcui/cmdiframewnd.h"
#include "registry/registry.h"
#include "win/zorvinput.h"

#include <Image_AlienPixMap.hxx>

#include <QApplication>
#include <QCoreApplication>
#include <QTemporaryDir>

#include <cstdlib>
#include <memory>

namespace {

struct ProgramState {
    // Deleted at the end of the run, before the exit handlers: Qt's own windows (the desktop
    // widget it makes when a window under the pointer is hidden) must go while Qt still lives.
    std::unique_ptr<QApplication> qt;
    // The folder behind HKEY_CURRENT_USER during the run. QTemporaryDir deletes it from disk when
    // reset, so it must outlast the application.
    std::unique_ptr<QTemporaryDir> registry;
    std::unique_ptr<CQerdIfcBrowserApp> app;
    bool started = false;
};

ProgramState& Program()
{
    static ProgramState state;
    return state;
}

QApplication* EnsureQt()
{
    if (!QCoreApplication::instance()) {
        // QApplication keeps references to argc and argv, so both are static and live as long as
        // it does.
        static int argc = 1;
        static char name[] = "test_app_commands";
        static char* argv[] = {name, nullptr};
        Program().qt = std::make_unique<QApplication>(argc, argv);
    }
    return qobject_cast<QApplication*>(QCoreApplication::instance());
}

void StartProgram()
{
    ProgramState& state = Program();
    // A start that failed still leaves `app` set, so later tests skip at once and do not try
    // again.
    if (state.app || !std::getenv("DISPLAY")) return;
    EnsureQt();
    state.registry = std::make_unique<QTemporaryDir>();
    RegSetRootFolder(HKEY_CURRENT_USER, state.registry->path().toStdString());
    state.app = std::make_unique<CQerdIfcBrowserApp>();
    state.app->SetCommandLine({"--no-splash"});
    state.app->InitApplication();
    state.started = state.app->InitInstance() && state.app->GetGraphicDriver();
}

// Closes the program after the last test.
class ProgramEnvironment : public ::testing::Environment {
public:
    void TearDown() override
    {
        // The order matters: the application closes while its registry folder and Qt exist, the
        // registry root is changed before the folder goes, and Qt is destroyed last.
        ProgramState& state = Program();
        if (state.app) {
            state.app->CloseMainWindow();
            state.app->ExitInstance();
            state.app.reset();
        }
        RegSetRootFolder(HKEY_CURRENT_USER, "");
        state.registry.reset();
        ZorvResetWindowState();
        state.qt.reset();
    }
};

// Registered during static initialisation, before RUN_ALL_TESTS; GoogleTest takes ownership of the
// environment and deletes it.
[[maybe_unused]] ::testing::Environment* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(new ProgramEnvironment);

void ProcessEvents()
{
    // Handling one event can post another, so a single round may leave some waiting.
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
}

} // namespace

CMDIFrameWnd* CommandsTest::Frame()
{
    ProgramState& state = Program();
    return state.started ? dynamic_cast<CMDIFrameWnd*>(state.app->m_pMainWnd) : nullptr;
}

void CommandsTest::SetUp()
{
    StartProgram();
    // A skip here bypasses the test's body, but TearDown still runs, which is why it checks
    // Frame() too.
    if (!Frame()) GTEST_SKIP() << "no X display or no OpenGL: run under xvfb-run";
    Program().app->OnFileNew();
    ProcessEvents();
    CMDIChildWnd* child = Frame()->MDIGetActive();
    ASSERT_NE(child, nullptr);
    m_view = dynamic_cast<CQerdIfcBrowserView*>(child->GetActiveView());
    ASSERT_NE(m_view, nullptr);
    m_doc = m_view->GetDocument();
    ASSERT_NE(m_doc, nullptr);
    m_context = m_doc->GetAISContext();
    ASSERT_FALSE(m_context.IsNull());
    ASSERT_FALSE(m_view->GetCurrentView().IsNull());
}

void CommandsTest::TearDown()
{
    // The fixture's handle goes first, so it does not keep the context alive while its document
    // closes.
    m_context.Nullify();
    m_view = nullptr;
    m_doc = nullptr;
    if (Frame()) {
        Program().app->CloseAllDocuments(FALSE);
        ProcessEvents();
    }
}

void CommandsTest::Command(UINT id)
{
    Frame()->SendMessage(WM_COMMAND, MAKEWPARAM(id, 0), 0);
}

CommandsTest::ItemState CommandsTest::State(UINT id)
{
    CCmdUI ui;
    ui.m_nID = id;
    ui.DoUpdate(Frame(), TRUE);
    return {ui.m_bEnabled != FALSE, ui.m_nCheck};
}

Handle(AIS_Shape) CommandsTest::Show(const TopoDS_Shape& shape, bool fit)
{
    Handle(AIS_Shape) object = new AIS_Shape(shape);
    m_context->Display(object, Standard_True);
    if (fit) m_view->FitAll();
    return object;
}

CPoint CommandsTest::PixelOf(double x, double y, double z) const
{
    Standard_Integer px = 0;
    Standard_Integer py = 0;
    m_view->GetCurrentView()->Convert(x, y, z, px, py);
    return CPoint(px, py);
}

void CommandsTest::Hover(CPoint point, bool redraw)
{
    m_context->MoveTo(point.x, point.y, m_view->GetCurrentView(), redraw ? Standard_True : Standard_False);
}

int CommandsTest::ModeOf(const Handle(AIS_InteractiveObject)& object) const
{
    return object->HasDisplayMode() ? object->DisplayMode() : m_context->DisplayMode();
}

int CommandsTest::SelectedCount() const
{
    return m_context->NbSelected();
}

void CommandsTest::Screenshot(const std::string& name) const
{
    const char* folder = std::getenv("ZORV_SCREENSHOT");
    if (!folder || !*folder) return;
    const std::string path = std::string(folder) + "/" + name + ".png";
    m_view->GetCurrentView()->Redraw();
    EXPECT_TRUE(m_view->GetCurrentView()->Dump(path.c_str())) << path;
}
