// The framework's message box as a user answers it: Esc, the close box and Enter, pressed into the
// real box opened by its real call.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include "dlgtestenv.h"
#include "mfcui/zorvmodal.h"
#include "win/zorvinput.h"
#include "win/zorvmodalscope.h"

#include <string>

namespace {

class MessageBoxKeysTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        DlgTestApp();
        m_handlers = CZorvModal::SetHandlers({});
        m_shown = CZorvModal::ShowDialogsOffscreen(true);
    }
    void TearDown() override
    {
        CZorvModal::ShowDialogsOffscreen(m_shown);
        CZorvModal::SetHandlers(std::move(m_handlers));
    }

    struct Outcome {
        int answer = 0;
        bool escClosed = false;   // Esc ended the box
        bool closeClosed = false; // the close box (a close request) ended it
    };

    // Opens a box of `type` through AfxMessageBox; once it runs, presses `key` where its focus
    // is. A box the key leaves open is asked to close, then answered with Enter.
    static Outcome Answer(UINT type, Qt::Key key)
    {
        Outcome outcome;
        QTimer::singleShot(0, [&] {
            QPointer<QMessageBox> box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_TRUE(box);
            QWidget* focus = box->focusWidget() ? box->focusWidget() : box.data();
            QTest::keyClick(focus, key);
            outcome.escClosed = !box || !box->isVisible();
            if (outcome.escClosed)
                return;
            box->close();
            outcome.closeClosed = !box || !box->isVisible();
            if (outcome.closeClosed)
                return;
            focus = box->focusWidget() ? box->focusWidget() : box.data();
            QTest::keyClick(focus, Qt::Key_Return);
            if (box && box->isVisible())
                box->done(-1); // so that a fault here cannot hang the run
        });
        outcome.answer = AfxMessageBox("Go on?", type);
        return outcome;
    }

private:
    ZorvModalHandlers m_handlers;
    bool m_shown = false;
};

// Esc answers Cancel where the box has it and OK in a box with only OK; a box with neither keeps
// waiting for one of its buttons (its close box does nothing either), as the system's box does.
TEST_F(MessageBoxKeysTest, EscAnswersCancelOrOkAndElseTheBoxWaitsForAButton)
{
    struct Case {
        const char* name;
        UINT type;
        int escAnswer; // 0: Esc and the close box leave it open; Enter then gives `enterAnswer`
        int enterAnswer;
    };
    const Case cases[] = {
        {"OK", MB_OK | MB_ICONINFORMATION, IDOK, IDOK},
        {"OK/Cancel", MB_OKCANCEL, IDCANCEL, IDOK},
        {"Yes/No/Cancel", MB_YESNOCANCEL | MB_ICONEXCLAMATION, IDCANCEL, IDYES},
        {"Retry/Cancel", MB_RETRYCANCEL, IDCANCEL, IDRETRY},
        {"Yes/No", MB_YESNO, 0, IDYES},
        {"Yes/No, No the default", MB_YESNO | MB_DEFBUTTON2, 0, IDNO},
        {"Abort/Retry/Ignore", MB_ABORTRETRYIGNORE, 0, IDABORT},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Outcome esc = Answer(c.type, Qt::Key_Escape);
        if (c.escAnswer) {
            EXPECT_TRUE(esc.escClosed);
            EXPECT_EQ(esc.answer, c.escAnswer);
        } else {
            EXPECT_FALSE(esc.escClosed) << "Esc answered the box";
            EXPECT_FALSE(esc.closeClosed) << "the close box answered the box";
            EXPECT_EQ(esc.answer, c.enterAnswer);
        }
        const Outcome enter = Answer(c.type, Qt::Key_Return);
        EXPECT_TRUE(enter.escClosed) << "Enter left the box open";
        EXPECT_EQ(enter.answer, c.enterAnswer);
    }
}

// A box that Esc may answer is answered the same way by its close box.
TEST_F(MessageBoxKeysTest, TheCloseBoxAnswersAsEscDoes)
{
    struct Case {
        UINT type;
        int answer;
    };
    const Case cases[] = {{MB_OK, IDOK}, {MB_OKCANCEL, IDCANCEL}, {MB_YESNOCANCEL, IDCANCEL}};
    for (const Case& c : cases) {
        // A key the box ignores, then the close request.
        const Outcome outcome = Answer(c.type, Qt::Key_F2);
        EXPECT_TRUE(outcome.closeClosed) << c.type;
        EXPECT_EQ(outcome.answer, c.answer) << c.type;
    }
}

// A box up when a window of the program is closed is answered as its close box would answer it
// (a box that must be answered with a button: No, else Abort); one asked while the close waits for
// the loops to end is not shown and answers so at once.
TEST_F(MessageBoxKeysTest, AWindowClosedWhileABoxIsUpAnswersItAsClosed)
{
    const struct {
        UINT type;
        int answer;
    } cases[] = {{MB_OK, IDOK}, {MB_OKCANCEL, IDCANCEL}, {MB_YESNOCANCEL | MB_DEFBUTTON1, IDCANCEL},
        {MB_RETRYCANCEL, IDCANCEL}, {MB_YESNO, IDNO}, {MB_ABORTRETRYIGNORE, IDABORT}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        EXPECT_EQ(ZorvClosedMessageBoxAnswer(c.type), c.answer);
        int closes = 0;
        QTimer::singleShot(0, [&] {
            ASSERT_TRUE(qobject_cast<QMessageBox*>(QApplication::activeModalWidget()));
            ZorvEndModalScopesThen([&] { ++closes; });
            // Asked while the close waits: answered without a box.
            EXPECT_EQ(AfxMessageBox("And this?", c.type), c.answer);
            EXPECT_FALSE(QApplication::activeModalWidget() && QApplication::activeModalWidget()->isVisible());
        });
        EXPECT_EQ(AfxMessageBox("Go on?", c.type), c.answer);
        EXPECT_EQ(closes, 0);
        // The program's loop carries the close out.
        MSG msg;
        while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessageW(&msg);
        EXPECT_EQ(closes, 1);
        EXPECT_FALSE(ZorvModalScopesEnding());
    }
}

} // namespace
