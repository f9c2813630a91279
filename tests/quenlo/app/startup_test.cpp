// Start-up switches, the splash, the About box and the user guide.
#include "quenloapptest.h"

#include "app/aboutdlg.h"
#include "app/dlginit.h"
#include "app/mainframe.h"
#include "app/quenlostartoptions.h"
#include "app/res/quenloresources.h"
#include "app/res/resource.h"
#include "app/userguide.h"

#include "mfcui/zorvdialogtemplate.h"
#include "mfcui/zorvresources.h"
#include "shell/modulefolder.h"
#include "win/winuser.h"
#include "win/winkeys.h"
#include "win/zorvinputscript.h"

#include <QCoreApplication>
#include <QDir>
#include <QImage>

#include <filesystem>
#include <fstream>
#include <map>

using quenlotest::QuenloAppTest;

namespace {

// An environment given as a table (for QuenloStartOptions::Read).
std::map<std::string, std::string>& FakeEnv()
{
    // One table for the whole process, because FakeGetenv is a plain function with no state of its
    // own to read from.
    static std::map<std::string, std::string> env;
    return env;
}

// Answers as getenv does: null for a name that is absent, a pointer to "" for one set to nothing,
// so the table below can tell the two apart. The pointer looks into the map and holds only until
// that entry changes.
const char* FakeGetenv(const char* name)
{
    auto it = FakeEnv().find(name);
    return it == FakeEnv().end() ? nullptr : it->second.c_str();
}

// The cases fix the rules: the switch needs both dashes and may follow a file name; "1" and "yes"
// turn a variable on, while "0", "off" and an empty value count as not set.
TEST(QuenloStartOptions, SplashExitAndScreenshotSwitches)
{
    struct Case {
        std::vector<std::string> args;
        std::map<std::string, std::string> env;
        bool splash;
        bool exitAfterOpen;
        std::string screenshot;
    } cases[] = {
        {{}, {}, true, false, ""},
        {{"model.ifc"}, {}, true, false, ""},
        {{"--no-splash"}, {}, false, false, ""},
        {{"model.ifc", "--no-splash"}, {}, false, false, ""},
        {{"-no-splash"}, {}, true, false, ""},
        {{}, {{"QUENLO_NO_SPLASH", "1"}}, false, false, ""},
        {{}, {{"QUENLO_NO_SPLASH", "0"}}, true, false, ""},
        {{}, {{"QUENLO_NO_SPLASH", ""}}, true, false, ""},
        {{}, {{"QUENLO_NO_SPLASH", "yes"}}, false, false, ""},
        {{}, {{"QUENLO_EXIT_AFTER_OPEN", "1"}}, true, true, ""},
        {{}, {{"QUENLO_EXIT_AFTER_OPEN", "off"}}, true, false, ""},
        {{}, {{"ZORV_SCREENSHOT", "/tmp/shots"}}, true, false, "/tmp/shots"},
    };
    for (const Case& c : cases) {
        // Replaces the whole table, so no variable of one case reaches the next.
        FakeEnv() = c.env;
        QuenloStartOptions options = QuenloStartOptions::Read(c.args, FakeGetenv);
        std::string label = c.args.empty() ? "(no args)" : c.args.back();
        EXPECT_EQ(options.showSplash, c.splash) << label;
        EXPECT_EQ(options.exitAfterOpen, c.exitAfterOpen) << label;
        EXPECT_EQ(options.screenshotFolder, c.screenshot) << label;
    }
    FakeEnv().clear();
}

class QuenloSplashTest : public QuenloAppTest {};

TEST_F(QuenloSplashTest, SplashTemplateIsABorderlessPicture)
{
    // No program is started here, so the test registers the resources itself before it looks one
    // up.
    RegisterQuenloResources();
    const ZorvDialogTemplate* splash = zorvres::FindDialog(IDD_INIT);
    ASSERT_NE(splash, nullptr);
    EXPECT_EQ(splash->cx, 374);
    EXPECT_EQ(splash->cy, 238);
    // WS_CAPTION is WS_BORDER together with WS_DLGFRAME, so this rules out a plain dialog frame as
    // well.
    EXPECT_EQ(splash->style & (WS_CAPTION | WS_BORDER | WS_THICKFRAME), 0u);
    EXPECT_NE(splash->style & DS_CENTER, 0u);
    ASSERT_EQ(splash->items.size(), 1u);
    EXPECT_EQ(splash->items[0].id, static_cast<UINT>(IDC_SPLASH_PICTURE));
    EXPECT_EQ(splash->items[0].text, "#326");
    // Without SS_NOTIFY a static control does not report clicks to its dialog, and a click on the
    // picture has to end the splash.
    EXPECT_NE(splash->items[0].style & SS_NOTIFY, 0u);
    // The picture is there to show.
    auto image = zorvres::FindImage(IDB_SPLASH);
    ASSERT_TRUE(image.has_value());
    EXPECT_FALSE(QImage(QDir(QCoreApplication::applicationDirPath()).filePath(QString::fromStdString(*image))).isNull());
}

TEST_F(QuenloSplashTest, ClickOnThePictureEndsTheSplash)
{
    RegisterQuenloResources();
    CDlgInit splash;
    CZorvInputScript script;
    bool clicked = false;
    // Queued before DoModal, which does not return until the dialog ends: the step runs inside its
    // loop, and only there does the dialog have a window.
    script.Do([&] {
        HWND dialog = splash.m_hWnd;
        HWND picture = dialog ? ::GetDlgItem(dialog, IDC_SPLASH_PICTURE) : nullptr;
        ASSERT_NE(picture, nullptr);
        ZorvInjectMouse(picture, WM_LBUTTONDOWN, 20, 20);
        ZorvInjectMouse(picture, WM_LBUTTONUP, 20, 20);
        clicked = true;
    });
    EXPECT_EQ(splash.DoModal(), IDOK);
    // Shows that the IDOK came after the click was sent; a failed ASSERT in the step leaves only
    // the lambda and keeps this false.
    EXPECT_TRUE(clicked);
}

TEST_F(QuenloSplashTest, EscapeEndsTheSplashToo)
{
    RegisterQuenloResources();
    CDlgInit splash;
    CZorvInputScript script;
    script.Do([&] {
        ASSERT_NE(splash.m_hWnd, nullptr);
        ZorvInjectKey(splash.m_hWnd, VK_ESCAPE, true);
        ZorvInjectKey(splash.m_hWnd, VK_ESCAPE, false);
    });
    EXPECT_EQ(splash.DoModal(), IDCANCEL);
}

TEST_F(QuenloSplashTest, StartUpWaitsForTheSplash)
{
    // Without the switch the splash comes first: nothing else exists while it shows.
    unsetenv("QUENLO_NO_SPLASH");
    // Built by hand because Start always adds --no-splash. m_running must be set as Start does, or
    // Stop in TearDown returns at once and neither closes the main window nor runs ExitInstance.
    m_app = std::make_unique<CQerdIfcBrowserApp>();
    m_running = true;
    m_app->SetCommandLine({});
    ASSERT_TRUE(m_app->InitApplication());
    bool sawSplash = false;
    CZorvInputScript script;
    // InitInstance shows the splash modally, so this step runs while InitInstance is still on the
    // stack, before the main window and the graphic driver are made.
    script.Do([&] {
        sawSplash = true;
        EXPECT_EQ(m_app->m_pMainWnd, nullptr);
        EXPECT_TRUE(m_app->GetGraphicDriver().IsNull());
        ASSERT_NE(m_app->GetSplash(), nullptr);
        HWND dialog = m_app->GetSplash()->m_hWnd;
        ASSERT_NE(dialog, nullptr);
        HWND picture = ::GetDlgItem(dialog, IDC_SPLASH_PICTURE);
        ASSERT_NE(picture, nullptr);
        ZorvInjectMouse(picture, WM_LBUTTONDOWN, 5, 5);
    });
    ASSERT_TRUE(m_app->InitInstance());
    EXPECT_TRUE(sawSplash);
    EXPECT_EQ(m_app->GetSplash(), nullptr);
    EXPECT_NE(Frame(), nullptr);
}

TEST_F(QuenloSplashTest, AboutBoxShowsNameAndVersion)
{
    RegisterQuenloResources();
    const ZorvDialogTemplate* about = zorvres::FindDialog(IDD_ABOUTBOX);
    ASSERT_NE(about, nullptr);
    EXPECT_EQ(about->caption, "About Quenlo");
    EXPECT_EQ(about->style & WS_THICKFRAME, 0u);
    std::vector<std::string> texts;
    for (const ZorvDialogItem& item : about->items)
        texts.push_back(item.text);
    EXPECT_NE(std::find(texts.begin(), texts.end(), "Quenlo"), texts.end());
    EXPECT_NE(std::find(texts.begin(), texts.end(), "ver. 2013-05-09"), texts.end());

    // The About command shows it modally; OK ends it.
    ASSERT_TRUE(Start());
    // The command makes the dialog itself and the test holds no pointer to it, so the step finds
    // it as the parent of the control with the focus.
    CZorvInputScript script;
    bool shown = false;
    script.Do([&] {
        // The dialog puts the focus on its OK button.
        HWND focus = ::GetFocus();
        ASSERT_NE(focus, nullptr);
        HWND dialog = ::GetParent(focus);
        ASSERT_NE(dialog, nullptr);
        shown = ::GetDlgItem(dialog, IDOK) == focus;
        ZorvInjectKey(dialog, VK_RETURN, true);
        ZorvInjectKey(dialog, VK_RETURN, false);
    });
    // SendMessage returns only after the modal box has ended, so `shown` is settled by the next
    // line.
    Frame()->SendMessage(WM_COMMAND, MAKEWPARAM(ID_APP_ABOUT, 0), 0);
    EXPECT_TRUE(shown);
}

// Puts a recorder in place of the opener, so that no viewer starts on the desktop and a test can
// read which paths were handed over. Its true stands for a desktop that took the file.
class UserGuideTest : public QuenloAppTest {
protected:
    void SetUp() override
    {
        QuenloAppTest::SetUp();
        m_previous = SetUserGuideOpener([this](const std::string& path) {
            m_opened.push_back(path);
            return true;
        });
    }
    void TearDown() override
    {
        // The recorder captures this fixture, so it must be gone before the fixture is; the opener
        // that SetUp got back takes its place again.
        SetUserGuideOpener(m_previous);
        QuenloAppTest::TearDown();
    }
    ZorvFileOpener m_previous;
    std::vector<std::string> m_opened;
};

TEST_F(UserGuideTest, PathIsBesideTheExecutableAtAnyLength)
{
    EXPECT_EQ(std::filesystem::path(UserGuidePath()).parent_path(), std::filesystem::path(GetModuleFolder()));
    // A folder longer than any fixed buffer keeps every character.
    std::string deep = "/tmp/" + std::string(300, 'a') + "/" + std::string(200, 'b');
    // The folder is 5 + 300 + 1 + 200 = 506 characters long and is never created: the path is only
    // put together, not looked up on disk.
    EXPECT_EQ(UserGuidePath(deep), deep + "/Quenlo_사용자가이드.pdf");
}

TEST_F(UserGuideTest, MissingGuideShowsNothing)
{
    std::string folder = TempPath("empty");
    std::filesystem::create_directories(folder);
    EXPECT_FALSE(OpenUserGuide(folder));
    EXPECT_TRUE(m_opened.empty());
}

TEST_F(UserGuideTest, PresentGuideIsHandedToTheDesktop)
{
    std::string folder = TempPath("with guide");
    std::filesystem::create_directories(folder);
    // The header alone will do, since the recorder never reads the file. The space in the folder's
    // name must come through unquoted and unescaped.
    std::ofstream(UserGuidePath(folder)) << "%PDF-1.4\n";
    EXPECT_TRUE(OpenUserGuide(folder));
    ASSERT_EQ(m_opened.size(), 1u);
    EXPECT_EQ(m_opened[0], UserGuidePath(folder));
}

TEST_F(UserGuideTest, HelpCommandLooksBesideTheProgram)
{
    ASSERT_TRUE(Start());
    // The guide may or may not lie beside the tests, so the expected count follows what is on
    // disk: one path handed over, or none.
    const bool present = std::filesystem::exists(UserGuidePath());
    Frame()->SendMessage(WM_COMMAND, MAKEWPARAM(ID_HELP_USER_MANUAL, 0), 0);
    EXPECT_EQ(m_opened.size(), present ? 1u : 0u);
}

} // namespace
