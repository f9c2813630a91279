// Closing IFC documents and Quenlo itself in every way a user does, driven by Qt events on the
// real windows: the X of a document's title bar, File > Close and Ctrl+F4, the program ended by
// its window's X and by File > Exit. Nothing may crash or touch freed memory. (Quenlo's documents
// never hold unsaved changes, so no question is asked on the way.)
#include "quenloapptest.h"

#include "app/ifcbrowserdoc.h"
#include "app/mainframe.h"

#include "support/qtuserinput.h"

#include "mfcui/afxres.h"
#include "mfcui/cmdichildwnd.h"
#include "mfcui/zorvmodal.h"

#include <QMdiSubWindow>

#include <filesystem>

using quenlotest::QuenloAppTest;

namespace {

using Way = zorvtest::CloseWay;

class QuenloCloseTest : public QuenloAppTest {
protected:
    void SetUp() override
    {
        QuenloAppTest::SetUp();
        m_path = std::string(ZORV_SHARED_DATA) + "/ifc/BathroomWindow.ifc";
        if (!std::filesystem::exists(m_path))
            GTEST_SKIP() << "shared sample missing: " << m_path;
    }

    QMainWindow* Window() const { return Frame()->QtWindow(); }
    int OpenDocuments() const { return static_cast<int>(Frame()->Children().size()); }
    QMdiSubWindow* ActiveSubWindow() const
    {
        CMDIChildWnd* child = Frame()->MDIGetActive();
        return child ? qobject_cast<QMdiSubWindow*>(child->QtWidget()) : nullptr;
    }

    // What the program's loop does between two events: our messages, then Qt's waiting events
    // (windows that went inside an event of their own are deleted here).
    void Settle()
    {
        App()->PumpWaitingMessages();
        zorvtest::ProcessWaitingEvents();
    }

    // File > Open through the menu, the file chosen in the dialog.
    void OpenModel()
    {
        const int before = OpenDocuments();
        CZorvModalScript script;
        script.ChooseFile(m_path);
        EXPECT_TRUE(zorvtest::ChooseMenuCommand(Window(), ID_FILE_OPEN));
        Settle();
        EXPECT_TRUE(script.Unanswered().empty());
        ASSERT_EQ(OpenDocuments(), before + 1);
        auto* doc = dynamic_cast<CQerdIfcBrowserDoc*>(Frame()->GetActiveDocument());
        ASSERT_NE(doc, nullptr);
        EXPECT_EQ(std::filesystem::path(doc->GetPath().GetString()), std::filesystem::path(m_path));
    }

    void CloseActive(Way way)
    {
        SCOPED_TRACE(zorvtest::CloseWayName(way));
        const int before = OpenDocuments();
        ASSERT_NE(ActiveSubWindow(), nullptr);
        CZorvModalScript script;
        EXPECT_TRUE(zorvtest::CloseDocumentWindow(Window(), ActiveSubWindow(), way));
        Settle();
        EXPECT_TRUE(script.Boxes().empty());
        EXPECT_EQ(OpenDocuments(), before - 1);
    }

    enum class Exit { WindowX, FileExit };
    void ExitProgram(Exit how)
    {
        CZorvModalScript script;
        if (how == Exit::WindowX)
            Window()->close();
        else
            EXPECT_TRUE(zorvtest::ChooseMenuCommand(Window(), ID_APP_EXIT));
        Settle();
        EXPECT_TRUE(script.Boxes().empty());
        EXPECT_EQ(App()->m_pMainWnd, nullptr);
        EXPECT_EQ(Stop(), 0);
    }

    std::string m_path;
};

TEST_F(QuenloCloseTest, ClosingAModelByTheTitleBarsX)
{
    ASSERT_TRUE(Start());
    OpenModel();
    CloseActive(Way::ChildX);
}

TEST_F(QuenloCloseTest, ClosingAModelByFileCloseAndByCtrlF4)
{
    ASSERT_TRUE(Start());
    for (Way way : {Way::FileClose, Way::CtrlF4}) {
        OpenModel();
        CloseActive(way);
    }
}

TEST_F(QuenloCloseTest, ExitByTheWindowsXAndByFileExitWithAModelOpen)
{
    for (Exit how : {Exit::WindowX, Exit::FileExit}) {
        ASSERT_TRUE(Start());
        OpenModel();
        ExitProgram(how);
    }
}

// All of the above, over and over: each round opens the model and closes it, the three ways
// taking turns; every fifth round ends the program with a model open (by its X and by File > Exit
// in turn) and starts it again.
TEST_F(QuenloCloseTest, TwentyRounds)
{
    constexpr Way kWays[] = {Way::ChildX, Way::FileClose, Way::CtrlF4};
    ASSERT_TRUE(Start());
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE(round);
        OpenModel();
        CloseActive(kWays[round % 3]);
        if (round % 5 == 4) {
            OpenModel();
            ExitProgram(round % 10 == 4 ? Exit::WindowX : Exit::FileExit);
            ASSERT_TRUE(Start());
        }
    }
}

} // namespace
