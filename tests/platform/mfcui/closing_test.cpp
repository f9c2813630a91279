// Closing the program or a document window while something modal runs, and the end of the
// session: a close asked from inside a dialog's loop ends the dialog as Cancel and is carried out
// (with "Save changes?") once the program's loop runs again; a document window closed by a dialog
// of the main window (the windows dialog) goes at once; a frame behind a modal dialog takes no
// close and no menu command; the session's query asks and its end closes without asking again.
#include "mfcuitestapp.h"

#include "mfcui/cdialog.h"
#include "mfcui/zorvdialogtemplate.h"
#include "mfcui/zorvmodal.h"
#include "mfcui/zorvresources.h"
#include "registry/registry.h"
#include "win/zorvinputscript.h"
#include "win/zorvmodalscope.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QWindow>

#include <memory>

namespace {

class ClosingTest : public ZorvTestProgramTest {
protected:
    void SetUp() override
    {
        ZorvTestProgramTest::SetUp();
        if (HasFatalFailure()) return;
        Document()->SetModifiedFlag(TRUE);
    }
    CDocument* Document() const { return Frame() ? Frame()->GetActiveDocument() : nullptr; }
    std::size_t Documents() const { return m_app->DocTemplates().front()->Documents().size(); }
    // A small modal dialog over `parent`.
    static ZorvDialogTemplate Template()
    {
        ZorvDialogTemplate t;
        t.caption = "Over the drawing";
        t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
        t.cx = 160;
        t.cy = 60;
        t.items.push_back(ZorvDialogItem::DefPushButton("OK", IDOK, 50, 40, 50, 14));
        t.items.push_back(ZorvDialogItem::PushButton("Cancel", IDCANCEL, 103, 40, 50, 14));
        return t;
    }
};

TEST_F(ClosingTest, TheProgramClosedFromInsideADialogEndsItAndThenAsks)
{
    // File > Exit chosen while a dialog over the view runs (the frame asked to close).
    for (const int answer : {IDCANCEL, IDNO}) {
        SCOPED_TRACE(answer == IDCANCEL ? "Cancel" : "No");
        CZorvModalScript modal;
        modal.AnswerBox(answer);
        CDialog dlg(0, Frame()->GetActiveView());
        const ZorvDialogTemplate t = Template();
        ASSERT_TRUE(dlg.InitModalIndirect(t, Frame()->GetActiveView()));
        CZorvInputScript script;
        script.Do([this] { Frame()->SendMessage(WM_CLOSE); });
        EXPECT_EQ(dlg.DoModal(), IDCANCEL);
        EXPECT_EQ(script.Remaining(), 0u);
        // Nothing closed under the dialog's caller; nobody asked yet.
        ASSERT_NE(Frame(), nullptr);
        EXPECT_EQ(Documents(), 1u);
        EXPECT_TRUE(modal.Boxes().empty());
        EXPECT_TRUE(ZorvModalScopesEnding());
        // The program's loop carries the close out.
        m_app->PumpWaitingMessages();
        EXPECT_FALSE(ZorvModalScopesEnding());
        EXPECT_EQ(modal.Boxes().size(), 1u);
        if (answer == IDCANCEL) {
            EXPECT_NE(Frame(), nullptr);
            EXPECT_EQ(Documents(), 1u);
        } else {
            EXPECT_EQ(m_app->m_pMainWnd, nullptr);
            EXPECT_EQ(Documents(), 0u);
        }
    }
}

TEST_F(ClosingTest, ADocumentWindowClosedByADialogOfTheMainWindowGoesAtOnce)
{
    // The windows dialog closes the document windows chosen in it while it stays up.
    CZorvModalScript modal;
    modal.AnswerBox(IDNO);
    CDialog dlg(0, Frame());
    const ZorvDialogTemplate t = Template();
    ASSERT_TRUE(dlg.InitModalIndirect(t, Frame()));
    CZorvInputScript script;
    script.Do([this] {
        Frame()->MDIGetActive()->SendMessage(WM_CLOSE);
        EXPECT_EQ(Documents(), 0u);
    });
    script.Do([&] { dlg.EndDialog(IDOK); });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(modal.Boxes().size(), 1u);
    EXPECT_FALSE(ZorvModalScopesEnding());
}

TEST_F(ClosingTest, AFrameBehindAModalDialogTakesNoCloseAndNoMenuCommand)
{
    Frame()->QtWindow()->show();
    ::EnableWindow(Frame()->m_hWnd, FALSE);
    {
        CZorvModalScript modal;
        // Its close box (as the window manager sends it) and File > Close of its menu bar.
        Frame()->QtWindow()->windowHandle()->close();
        bool chosen = false;
        for (QAction* title : Frame()->QtWindow()->menuBar()->actions())
            if (title->menu())
                for (QAction* item : title->menu()->actions())
                    if (item->data().toUInt() == ID_FILE_CLOSE) {
                        item->trigger();
                        chosen = true;
                    }
        EXPECT_TRUE(chosen);
        m_app->PumpWaitingMessages();
        EXPECT_TRUE(modal.Boxes().empty());
    }
    ::EnableWindow(Frame()->m_hWnd, TRUE);
    EXPECT_NE(Frame(), nullptr);
    EXPECT_EQ(Documents(), 1u);
    Frame()->QtWindow()->hide();
}

TEST_F(ClosingTest, TheEndOfTheSessionAsksOnceAndClosesWithoutAskingAgain)
{
    // Cancel to the question: the session goes on, and so does the program.
    {
        CZorvModalScript modal;
        modal.AnswerBox(IDCANCEL);
        EXPECT_FALSE(m_app->QueryEndSession());
        EXPECT_FALSE(m_app->SessionEnding());
        EXPECT_EQ(modal.Boxes().size(), 1u);
    }
    ASSERT_NE(Frame(), nullptr);
    // No: the drawing is given up, and the session manager's order to quit ends the program
    // without a second question.
    CZorvModalScript modal;
    modal.AnswerBox(IDNO);
    EXPECT_TRUE(m_app->QueryEndSession());
    EXPECT_TRUE(Document()->IsModified());
    QEvent quit(QEvent::Quit);
    QCoreApplication::sendEvent(QCoreApplication::instance(), &quit);
    EXPECT_EQ(modal.Boxes().size(), 1u);
    EXPECT_EQ(m_app->m_pMainWnd, nullptr);
    EXPECT_EQ(Documents(), 0u);
}

TEST_F(ClosingTest, TheEndOfTheSessionWhileADialogRunsEndsTheDialogFirst)
{
    CZorvModalScript modal;
    modal.AnswerBox(IDYES);
    CDialog dlg(0, Frame()->GetActiveView());
    const ZorvDialogTemplate t = Template();
    ASSERT_TRUE(dlg.InitModalIndirect(t, Frame()->GetActiveView()));
    // The drawing has a name of its own, so that Yes saves it without a file dialog.
    const std::string path = m_dir.filePath("plan.tst").toStdString();
    Document()->SetPathName(path.c_str());
    CZorvInputScript script;
    script.Do([this] {
        EXPECT_TRUE(m_app->QueryEndSession());
        QEvent quit(QEvent::Quit);
        QCoreApplication::sendEvent(QCoreApplication::instance(), &quit);
        // The end waits for the dialog's caller.
        EXPECT_NE(m_app->m_pMainWnd, nullptr);
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    ASSERT_NE(m_app->m_pMainWnd, nullptr);
    m_app->PumpWaitingMessages();
    EXPECT_EQ(m_app->m_pMainWnd, nullptr);
    EXPECT_EQ(Documents(), 0u);
    EXPECT_EQ(modal.Boxes().size(), 1u);
}

} // namespace
