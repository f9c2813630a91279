#include "quenloapptest.h"

#include "winhost/zorvqtpump.h"

#include "support/qttestapp.h"

#include "app/mainframe.h"
#include "registry/registry.h"
#include "win/zorvinput.h"

#include <QApplication>
#include <QEventLoop>
#include <QTimer>

#include <cstdlib>

namespace quenlotest {

bool HasDisplay()
{
    const char* display = std::getenv("DISPLAY");
    return display && *display;
}

QApplication* EnsureQtApp()
{
    if (!QCoreApplication::instance()) {
        // The 3D view draws into a native X window: with a display the program's windows are on
        // it (whatever platform the test run chose for the others), without one they are offscreen.
        // The application goes at the end of the run, before the exit handlers (windows whose
        // deletion was deferred are still there then, and their OpenGL surfaces need Qt alive).
        setenv("QT_QPA_PLATFORM", HasDisplay() ? "xcb" : "offscreen", 1);
        return ZorvTestQtApp(false);
    }
    return qobject_cast<QApplication*>(QCoreApplication::instance());
}

void QuenloAppTest::SetUp()
{
    EnsureQtApp();
    ASSERT_TRUE(m_dir.isValid());
    RegSetRootFolder(HKEY_CURRENT_USER, m_dir.path().toStdString());
}

void QuenloAppTest::TearDown()
{
    Destroy();
    ZorvResetWindowState();
    RegSetRootFolder(HKEY_CURRENT_USER, "");
    // The programs this test ran left no quit of Qt's standing: a loop started now runs until it
    // is ended (a dialog's loop in a later test would otherwise end as soon as it starts).
    QEventLoop loop;
    QTimer::singleShot(0, &loop, [&loop] { loop.exit(1); });
    EXPECT_EQ(loop.exec(), 1) << "a quit of Qt's is left standing";
}

bool QuenloAppTest::Start(std::vector<std::string> args)
{
    Destroy();
    m_app = std::make_unique<CQerdIfcBrowserApp>();
    m_running = true;
    args.push_back("--no-splash");
    m_app->SetCommandLine(std::move(args));
    if (!m_app->InitApplication())
        return false;
    if (!m_app->InitInstance())
        return false;
    // Messages reach the windows as the program's loop hands them on: pre-translated first (the
    // frames' accelerators, a dialog's manager).
    CQerdIfcBrowserApp* app = m_app.get();
    CZorvQtPump::Install().SetPreTranslate([app](MSG& msg) { return app->PreTranslateMessage(&msg) != FALSE; });
    return true;
}

int QuenloAppTest::Stop()
{
    if (!m_app || !m_running)
        return 0;
    m_running = false;
    CZorvQtPump::Install().SetPreTranslate(nullptr);
    m_app->CloseMainWindow();
    // The main window's end posts the quit that the program's loop takes as it ends. No such loop
    // runs here: the quit is taken all the same, or the next program started in this process would
    // take it in its first loop of Qt's (Qt then ends every loop started later at once).
    MSG quit;
    ::PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE);
    return m_app->ExitInstance();
}

int QuenloAppTest::Destroy()
{
    int code = Stop();
    m_app.reset();
    return code;
}

CMainFrame* QuenloAppTest::Frame() const
{
    return m_app ? dynamic_cast<CMainFrame*>(m_app->m_pMainWnd) : nullptr;
}

std::string QuenloAppTest::TempPath(const std::string& name) const
{
    return m_dir.filePath(QString::fromStdString(name)).toStdString();
}

} // namespace quenlotest
