// Closing drawings and ZorvDraw itself in every way a user does, driven by Qt events on the real
// windows: the X of a drawing's title bar, File > Close and Ctrl+F4, with and without changes
// (Yes, No and Cancel to "Save changes?"), the layer list opened with no drawing left, and the
// program ended by its window's X and by File > Exit. Nothing may crash or touch freed memory,
// and a drawing saved on the way out keeps its change.
#include "zorvdrawhostfixture.h"
#include "zorvdrawdoc.h"

#include "support/qtuserinput.h"

#include "mfcui/afxres.h"
#include "mfcui/cdoctemplate.h"
#include "mfcui/zorvmodal.h"
#include "winhost/zorvembeddedwidget.h"
#include "zorvdb/dbobject/dbentity/zorvdbline.h"
#include "zorvdb/dbobject/zorvdbblocktable.h"
#include "zorvdb/dbobject/zorvdbblocktablerecord.h"
#include "zorvdb/zorvdbdatabase.h"
#include "zorvdb/zorvdbundoedit.h"
#include "zorvge/gemath/zorvgepoint2d.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QMdiSubWindow>

namespace {

using Way = zorvtest::CloseWay;
// The answer to "Save changes?"; 0 for a drawing without changes (no question).
struct CloseCase {
    const char* name;
    Way way;
    int answer;
};

constexpr CloseCase kCloseCases[] = {
    {"X, no changes", Way::ChildX, 0},
    {"X, Yes", Way::ChildX, IDYES},
    {"X, No", Way::ChildX, IDNO},
    {"X, Cancel", Way::ChildX, IDCANCEL},
    {"File > Close, no changes", Way::FileClose, 0},
    {"File > Close, Yes", Way::FileClose, IDYES},
    {"File > Close, No", Way::FileClose, IDNO},
    {"File > Close, Cancel", Way::FileClose, IDCANCEL},
    {"Ctrl+F4, no changes", Way::CtrlF4, 0},
    {"Ctrl+F4, Yes", Way::CtrlF4, IDYES},
    {"Ctrl+F4, No", Way::CtrlF4, IDNO},
    {"Ctrl+F4, Cancel", Way::CtrlF4, IDCANCEL},
};

class ZorvDrawCloseTest : public ZorvDrawHostFixture {
protected:
    // ZorvDraw started with the sample drawing, which is also saved as the drawing the tests
    // open (once).
    void Begin()
    {
        Start({});
        if (!m_path.empty()) return;
        m_path = m_dir.filePath("plan.qdx").toStdString();
        auto* doc = dynamic_cast<CZorvDrawDoc*>(view->GetDocument());
        ASSERT_NE(doc, nullptr);
        ASSERT_TRUE(doc->OnSaveDocument(m_path.c_str()));
    }

    QMainWindow* Window() const { return frame->QtWindow(); }
    int OpenDrawings() const { return static_cast<int>(frame->Children().size()); }
    QMdiSubWindow* ActiveSubWindow() const
    {
        CMDIChildWnd* child = frame->MDIGetActive();
        return child ? qobject_cast<QMdiSubWindow*>(child->QtWidget()) : nullptr;
    }
    CZorvDrawDoc* ActiveDrawing() const
    {
        CMDIChildWnd* child = frame->MDIGetActive();
        return child ? dynamic_cast<CZorvDrawDoc*>(child->GetActiveDocument()) : nullptr;
    }
    // The entities the drawing file holds, read as the program reads it.
    size_t EntitiesInFile() const
    {
        CZorvDbDatabase file(true);
        CZorvDbDatabase* const current = _gpDatabase;
        _gpDatabase = &file;
        const bool read = file.ReadFrom(CStringW(m_path.c_str()));
        _gpDatabase = current;
        EXPECT_TRUE(read);
        return read ? file.blockTable()->currentSpace()->entities().size() : 0;
    }

    // What the program's loop does between two events: our messages, then Qt's waiting events
    // (windows that went inside an event of their own are deleted here).
    void Settle()
    {
        m_app->PumpWaitingMessages();
        zorvtest::ProcessWaitingEvents();
    }

    // File > Open through the menu, the file chosen in the dialog.
    CZorvDrawDoc* OpenDrawing()
    {
        CZorvModalScript script;
        script.ChooseFile(m_path);
        EXPECT_TRUE(zorvtest::ChooseMenuCommand(Window(), ID_FILE_OPEN));
        Settle();
        EXPECT_TRUE(script.Unanswered().empty());
        CZorvDrawDoc* doc = ActiveDrawing();
        EXPECT_NE(doc, nullptr);
        if (doc) {
            EXPECT_EQ(std::string(doc->GetPathName().GetString()), m_path);
        }
        return doc;
    }

    // A line added as the line command adds it.
    static void Change(CZorvDrawDoc* doc)
    {
        ZorvDbAddEntityWithUndo(*doc->Database(), new CZorvDbLine(CZorvGePoint2d(0, 0), CZorvGePoint2d(100, 50)), false);
        doc->SetModifiedFlag(TRUE);
    }

    void CloseActive(Way way)
    {
        EXPECT_TRUE(zorvtest::CloseDocumentWindow(Window(), ActiveSubWindow(), way));
        Settle();
        // The screen shows the window again where the question's box covered it: every bar and
        // combo paints itself.
        Window()->grab();
    }

    // Opens the drawing, changes it when the case answers a question, closes it the case's way
    // and checks what is left: the drawing closed (or kept after Cancel) and, after Yes, saved.
    void RunCloseCase(const CloseCase& c)
    {
        SCOPED_TRACE(c.name);
        CZorvDrawDoc* doc = OpenDrawing();
        ASSERT_NE(doc, nullptr);
        const int before = OpenDrawings();
        const size_t entities = EntitiesInFile();
        if (c.answer) Change(doc);
        {
            CZorvModalScript script;
            if (c.answer) script.AnswerBox(c.answer);
            CloseActive(c.way);
            EXPECT_TRUE(script.Unanswered().empty());
            EXPECT_EQ(script.Boxes().size(), c.answer ? 1u : 0u);
        }
        if (c.answer == IDCANCEL) {
            ASSERT_EQ(OpenDrawings(), before);
            EXPECT_EQ(ActiveDrawing(), doc);
            EXPECT_TRUE(doc->IsModified());
            // Closed without saving, so that the file stays as it was.
            CZorvModalScript script;
            script.AnswerBox(IDNO);
            CloseActive(Way::FileClose);
        }
        EXPECT_EQ(OpenDrawings(), before - 1);
        // The file holds the change only when the user said Yes.
        EXPECT_EQ(EntitiesInFile(), entities + (c.answer == IDYES ? 1 : 0));
    }

    // Every drawing closed, the layer combo is clicked and its list painted as a user opening it
    // would see it: there is nothing to list, and nothing is read from the drawings that went.
    void OpenLayerListWithNoDrawing()
    {
        while (OpenDrawings() > 0) {
            CZorvModalScript script;
            script.AnswerBox(IDNO);
            CloseActive(Way::FileClose);
        }
        CLayerCB& layers = frame->LayerBar().m_cboLayer;
        auto* combo = qobject_cast<QComboBox*>(ZorvEmbeddedWidgetOf(layers.m_hWnd));
        ASSERT_NE(combo, nullptr);
        QTest::mouseClick(combo, Qt::LeftButton);
        combo->view()->grab();
        Settle();
        EXPECT_EQ(layers.m_pDatabase, nullptr);
        EXPECT_EQ(layers.GetCount(), 0);
        EXPECT_FALSE(layers.IsWindowEnabled());
        EXPECT_FALSE(combo->view()->isVisible());
        combo->hidePopup();
    }

    enum class Exit { WindowX, FileExit };
    // Ends the program with a changed drawing open; `answer` to "Save changes?". After Cancel it
    // runs on, and ends after No.
    void ExitProgram(Exit how, int answer)
    {
        SCOPED_TRACE(how == Exit::WindowX ? "exit by the window's X" : "File > Exit");
        CZorvDrawDoc* doc = OpenDrawing();
        ASSERT_NE(doc, nullptr);
        Change(doc);
        const auto end = [&](int reply) {
            CZorvModalScript script;
            script.AnswerBox(reply);
            if (how == Exit::WindowX)
                Window()->close();
            else
                EXPECT_TRUE(zorvtest::ChooseMenuCommand(Window(), ID_APP_EXIT));
            Settle();
            EXPECT_TRUE(script.Unanswered().empty());
        };
        end(answer);
        if (answer == IDCANCEL) {
            ASSERT_EQ(AfxGetMainWnd(), frame);
            EXPECT_TRUE(doc->IsModified());
            end(IDNO);
        }
        EXPECT_EQ(m_app->m_pMainWnd, nullptr);
        frame = nullptr;
        view = nullptr;
    }

    // The program started again after it ended.
    void Restart()
    {
        TearDown();
        Begin();
    }

    std::string m_path;
};

TEST_F(ZorvDrawCloseTest, ClosingByTheTitleBarsXInEveryAnswer)
{
    Begin();
    for (const CloseCase& c : kCloseCases)
        if (c.way == Way::ChildX) RunCloseCase(c);
}

TEST_F(ZorvDrawCloseTest, ClosingByFileCloseInEveryAnswer)
{
    Begin();
    for (const CloseCase& c : kCloseCases)
        if (c.way == Way::FileClose) RunCloseCase(c);
}

TEST_F(ZorvDrawCloseTest, ClosingByCtrlF4InEveryAnswer)
{
    Begin();
    for (const CloseCase& c : kCloseCases)
        if (c.way == Way::CtrlF4) RunCloseCase(c);
}

TEST_F(ZorvDrawCloseTest, TheLayerListWithNoDrawingLeftIsEmptyAndShut)
{
    Begin();
    ASSERT_NE(OpenDrawing(), nullptr);
    OpenLayerListWithNoDrawing();
    // The next drawing lists its layers again.
    CZorvDrawDoc* doc = OpenDrawing();
    ASSERT_NE(doc, nullptr);
    CLayerCB& layers = frame->LayerBar().m_cboLayer;
    EXPECT_EQ(layers.m_pDatabase, doc->Database());
    EXPECT_GT(layers.GetCount(), 0);
    EXPECT_TRUE(layers.IsWindowEnabled());
}

TEST_F(ZorvDrawCloseTest, TheLayerBarFollowsTheActiveDrawing)
{
    Begin();
    CDocument* untitled = view->GetDocument();
    CZorvDrawDoc* plan = OpenDrawing();
    ASSERT_NE(plan, nullptr);
    ASSERT_NE(untitled, plan);
    EXPECT_EQ(frame->LayerBar().m_cboLayer.m_pDatabase, plan->Database());
    // The drawing shown goes: the toolbar shows the one that becomes active.
    CloseActive(Way::FileClose);
    ASSERT_EQ(OpenDrawings(), 1);
    EXPECT_EQ(frame->LayerBar().m_cboLayer.m_pDatabase, ActiveDrawing()->Database());
}

TEST_F(ZorvDrawCloseTest, ExitByTheWindowsXAndByFileExit)
{
    for (Exit how : {Exit::WindowX, Exit::FileExit})
        for (int answer : {IDYES, IDNO, IDCANCEL}) {
            Begin();
            ExitProgram(how, answer);
            TearDown();
        }
}

// All of the above, over and over: each round closes a drawing in each of the three ways, the
// answers taking turns so that every way meets every answer, and opens the layer list with no
// drawing left; every fifth round ends the program (by its X or File > Exit, the answers taking
// turns too) and starts it again.
TEST_F(ZorvDrawCloseTest, TwentyRounds)
{
    constexpr int kAnswers[] = {0, IDYES, IDNO, IDCANCEL};
    Begin();
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE(round);
        for (const Way way : {Way::ChildX, Way::FileClose, Way::CtrlF4}) {
            const int answer = kAnswers[(round + static_cast<int>(way)) % 4];
            for (const CloseCase& c : kCloseCases)
                if (c.way == way && c.answer == answer) RunCloseCase(c);
        }
        OpenLayerListWithNoDrawing();
        if (round % 5 == 4) {
            ExitProgram(round % 10 == 4 ? Exit::WindowX : Exit::FileExit, kAnswers[1 + round / 5 % 3]);
            Restart();
        }
    }
}

} // namespace
