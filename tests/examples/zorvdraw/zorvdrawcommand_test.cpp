// ZorvDraw as the interactive layer's host: the command handler bound to the view and the command
// window, the status bar's toggles, a scripted point asked in the view (a picture of the main
// window with its command window and status bar saved to $ZORV_SCREENSHOT when set), and keys
// that reach the command line only while no input loop runs.
#include "zorvdrawhostfixture.h"
#include "zorvdrawapp.h"
#include "zorvdrawframes.h"
#include "zorvdrawresources.h"
#include "zorvdrawview.h"

#include "support/qttestapp.h"

#include "mfcui/afxres.h"
#include "mfcui/zorvmodal.h"
#include "registry/registry.h"
#include "win/zorvinputscript.h"
#include "zorvdb/dbcommand/zorvcommandhandler.h"
#include "zorvdb/dbobject/zorvdbdisplaytable.h"
#include "zorvdb/zorvdbdatabase.h"

#include <QDir>
#include <QImage>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace {

class ZorvDrawCommandTest : public ZorvDrawHostFixture {
protected:
    void SetUp() override { Start({"--sample"}); }
};

TEST_F(ZorvDrawCommandTest, HandlerIsBoundToTheViewAndTheCommandWindow)
{
    EXPECT_EQ(handler->GetDispWindow(), view);
    EXPECT_EQ(handler->database(), view->Database());
    ASSERT_NE(frame->CommandEdit(), nullptr);
    ASSERT_NE(frame->HistoryWindow(), nullptr);
    ASSERT_NE(handler->promptHandler(), nullptr);
    EXPECT_EQ(handler->promptHandler()->getPrompt(3), CStringW(L"Specify first point:"));
    // The alias file beside the program was read.
    EXPECT_EQ(handler->getCommandId(CStringW(L"L")), 1u);
    // A prompt shows in the command edit; the line goes to the history with the next one.
    handler->SetPrompt(3);
    EXPECT_EQ(EditText(), L"Specify first point:");
    handler->SetPrompt(5);
    EXPECT_EQ(HistoryText(), L"Specify first point:");
}

TEST_F(ZorvDrawCommandTest, StatusBarTogglesTheDrawingSettings)
{
    CZorvDbStatusbar& bar = frame->StatusBar();
    ASSERT_TRUE(bar.IsCreated());
    CZorvDbDatabase* db = view->Database();
    const struct {
        UINT id;
        std::uint8_t ZorvDbDrawingSettings_tag::*field;
    } rows[] = {{ID_ZORV_STATUS_GRID, &ZorvDbDrawingSettings_tag::gridShown},
                {ID_ZORV_STATUS_SNAP, &ZorvDbDrawingSettings_tag::gridSnap},
                {ID_ZORV_STATUS_ORTHO, &ZorvDbDrawingSettings_tag::orthogonal}};
    for (const auto& r : rows) {
        const std::uint8_t before = db->settings().*(r.field);
        bar.Click(r.id);
        EXPECT_NE(db->settings().*(r.field), before) << r.id;
        EXPECT_EQ(bar.GetCheck(r.id), db->settings().*(r.field) != 0) << r.id;
        bar.Click(r.id);
        EXPECT_EQ(db->settings().*(r.field), before) << r.id;
    }
    EXPECT_EQ(bar.Button(ID_ZORV_STATUS_GRID)->text(), QString("Grid"));
    EXPECT_EQ(bar.Button(ID_ZORV_STATUS_ORTHO)->text(), QString("Orth"));
    const auto rects = CZorvDbStatusbar::ButtonRects(CRect(0, 0, 600, 20));
    EXPECT_EQ(rects[0], CRect(250, 1, 450, 20));
    EXPECT_EQ(rects[1].left, 450);
    EXPECT_EQ(rects[2].left, 500);
    EXPECT_EQ(rects[3], CRect(550, 1, 600, 20));
}

// With no drawing open the Grid, Snap and Orth buttons stand released and a click on them
// changes nothing; a new drawing makes them work again, showing its settings.
TEST_F(ZorvDrawCommandTest, StatusBarTogglesStayReleasedWithNoDrawingOpen)
{
    CZorvDbStatusbar& bar = frame->StatusBar();
    bar.Click(ID_ZORV_STATUS_GRID);
    ASSERT_TRUE(bar.GetCheck(ID_ZORV_STATUS_GRID));
    {
        CZorvModalScript script;
        script.AnswerBox(IDNO); // the sample drawing is not saved, should it ask
        frame->SendMessage(WM_COMMAND, ID_FILE_CLOSE, 0);
    }
    ASSERT_EQ(CZorvDrawApp::ActiveView(), nullptr);
    for (UINT id : {ID_ZORV_STATUS_GRID, ID_ZORV_STATUS_SNAP, ID_ZORV_STATUS_ORTHO}) {
        SCOPED_TRACE(id);
        QPushButton* button = bar.Button(id);
        ASSERT_NE(button, nullptr);
        EXPECT_FALSE(bar.GetCheck(id));
        QTest::mouseClick(button, Qt::LeftButton);
        EXPECT_FALSE(bar.GetCheck(id));
    }
    frame->SendMessage(WM_COMMAND, ID_FILE_NEW, 0);
    CZorvDrawView* drawing = CZorvDrawApp::ActiveView();
    ASSERT_NE(drawing, nullptr);
    QPushButton* grid = bar.Button(ID_ZORV_STATUS_GRID);
    EXPECT_TRUE(grid->isEnabled());
    EXPECT_EQ(bar.GetCheck(ID_ZORV_STATUS_GRID), drawing->Database()->settings().gridShown != 0);
    const bool before = bar.GetCheck(ID_ZORV_STATUS_GRID);
    QTest::mouseClick(grid, Qt::LeftButton);
    EXPECT_NE(bar.GetCheck(ID_ZORV_STATUS_GRID), before);
    EXPECT_EQ(drawing->Database()->settings().gridShown != 0, !before);
}

TEST_F(ZorvDrawCommandTest, ScriptedPointInTheHostAndKeysDuringALoop)
{
    CZorvDbDisplayTableRecord* rec = view->Record();
    const CPoint a = rec->GetDecivePoint(CZorvGePoint2d(100, 100));
    CZorvInputScript script;
    script.MouseMove(view->m_hWnd, a.x, a.y);
    // Typed characters show in the command edit after the prompt.
    for (char c : std::string("120,80")) script.Key(view->m_hWnd, c == ',' ? 0xBC : c, static_cast<char32_t>(c));
    // A key handed to the view while the loop runs is not the command line's.
    bool forwarded = true;
    script.Do([&] { forwarded = view->ForwardCommandKey(VK_RETURN); });
    script.Do([&] {
        if (const char* folder = std::getenv("ZORV_SCREENSHOT"))
            CZorvDrawApp::SaveScreenshot(QDir(folder).filePath("zorvdraw-command-window.png").toStdString());
    });
    script.Key(view->m_hWnd, VK_RETURN);
    CZorvGePoint2d pt;
    ASSERT_EQ(handler->GetGePoint(3, pt), 1);
    EXPECT_FALSE(forwarded);
    EXPECT_EQ(pt.x, 120.0);
    EXPECT_EQ(pt.y, 80.0);
    EXPECT_EQ(EditText(), L"Specify first point:120,80");
    // Once the loop is over the view hands keys to the command line again: the line goes to the
    // history, and an alias sends its command to the view.
    EXPECT_TRUE(view->ForwardCommandKey(VK_ESCAPE));
    EXPECT_NE(HistoryText().find(L"Specify first point:120,80 Cancel"), std::wstring::npos);
    frame->CommandEdit()->SetWindowText(L"line");
    // The line command runs at once and asks its first point: Esc cancels it.
    CZorvInputScript cancel;
    cancel.Key(view->m_hWnd, VK_ESCAPE);
    EXPECT_TRUE(view->ForwardCommandKey(VK_RETURN));
    EXPECT_LE(cancel.Remaining(), 1u); // the key-up may be left
    EXPECT_EQ(handler->lastCommand(), 1u);
    EXPECT_NE(HistoryText().find(L"line"), std::wstring::npos);
}

} // namespace
