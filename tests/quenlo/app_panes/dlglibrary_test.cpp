// The Library pane: the folder tree opens at the executable's folder and remembers the folder
// selected last.
#include "app/panes/dlglibrary.h"
#include "app/res/resource.h"
#include "panestestenv.h"
#include "shell/modulefolder.h"
#include "win/zorvinput.h"
#include "winhost/zorvhostwidget.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

namespace {

// Fixture that builds a real library pane for each test: a visible 240 by 400 parent window, the
// widget that hosts it, then the dialog as its child. The tests drive the folder tree directly and
// compare the pane's remembered folder with it.
class DlgLibraryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        PanesTestApp();
        ZorvResetWindowState();
        ASSERT_TRUE(m_parent.Create(nullptr, L"pane", WS_VISIBLE, RECT{0, 0, 240, 400}, nullptr, 0));
        m_host = std::make_unique<CZorvHostWidget>(m_parent.m_hWnd);
        m_host->show();
        ASSERT_TRUE(m_dlg.Create(IDD_LIBRARY, &m_parent));
        m_dlg.ShowWindow(SW_SHOW);
        m_dlg.MoveWindow(0, 0, 240, 400, TRUE);
        QCoreApplication::processEvents();
    }
    void TearDown() override
    {
        // The dialog goes before its parent, and the host widget last, because it was built on the
        // parent's handle.
        m_dlg.DestroyWindow();
        m_parent.DestroyWindow();
        m_host.reset();
        QCoreApplication::processEvents();
        ZorvResetWindowState();
    }

    CWnd m_parent;
    std::unique_ptr<CZorvHostWidget> m_host;
    CDlgLibrary m_dlg;
};

// Two spellings of one folder, as through a symbolic link or "..", compare equal after this. The
// weak form also accepts a path whose last parts don't exist, where the strict one would throw.
std::string Canonical(const std::string& path) { return std::filesystem::weakly_canonical(path).string(); }

} // namespace

TEST_F(DlgLibraryTest, OpensAtTheExecutablesFolderAndFillsThePaneInsetThreePixels)
{
    const std::string exe = GetModuleFolder();
    ASSERT_FALSE(exe.empty());
    EXPECT_EQ(Canonical(m_dlg.GetSelectedFolder().Str()), Canonical(exe));
    CStringA shown;
    ASSERT_TRUE(m_dlg.GetTree().GetItemPath(shown));
    EXPECT_EQ(Canonical(shown.Str()), Canonical(exe));

    RECT r{};
    m_dlg.GetTree().GetWindowRect(&r);
    // GetWindowRect gives screen coordinates, so they are turned into the dialog's own before
    // comparing: 240 - 3 = 237 and 400 - 3 = 397.
    m_dlg.ScreenToClient(&r);
    EXPECT_EQ(r.left, 3);
    EXPECT_EQ(r.top, 3);
    EXPECT_EQ(r.right, 237);
    EXPECT_EQ(r.bottom, 397);
}

TEST_F(DlgLibraryTest, RemembersTheFolderSelectedLast)
{
    QTemporaryDir dir;
    // Two nested levels with spaces and a last name of 137 characters, so a short path buffer or
    // splitting at blanks would show up as a different folder.
    const std::string deep = dir.filePath("a folder/with a long name " + QString(120, 'x')).toStdString();
    std::filesystem::create_directories(deep);
    ASSERT_TRUE(m_dlg.GetTree().SelectPath(deep.c_str()));
    EXPECT_EQ(Canonical(m_dlg.GetSelectedFolder().Str()), Canonical(deep));
    ASSERT_TRUE(m_dlg.GetTree().SelectPath(dir.path().toStdString().c_str()));
    EXPECT_EQ(Canonical(m_dlg.GetSelectedFolder().Str()), Canonical(dir.path().toStdString()));
    // A path that is no folder changes nothing.
    EXPECT_FALSE(m_dlg.GetTree().SelectPath(dir.filePath("absent").toStdString().c_str()));
    EXPECT_EQ(Canonical(m_dlg.GetSelectedFolder().Str()), Canonical(dir.path().toStdString()));
}

TEST_F(DlgLibraryTest, EscapeAndEnterDoNotCloseThePane)
{
    for (WPARAM key : {WPARAM(VK_ESCAPE), WPARAM(VK_RETURN)}) {
        MSG msg{};
        msg.hwnd = m_dlg.GetTree().m_hWnd;
        msg.message = WM_KEYDOWN;
        msg.wParam = key;
        // TRUE means the pane consumed the key. Left to the default dialog handling, Escape would
        // act as Cancel and Enter as OK, and either one closes a dialog.
        EXPECT_TRUE(m_dlg.PreTranslateMessage(&msg));
    }
    EXPECT_TRUE(m_dlg.IsWindowVisible());
}
