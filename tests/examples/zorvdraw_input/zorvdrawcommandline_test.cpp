// The command window of ZorvDraw as a user meets it: commands typed into its edit (Enter, Esc,
// Space), the edit empty again once a command is done, the words of the prompts, the history
// scrolled to its newest line, the wheel over it, the library's messages in boxes, the status
// bar's buttons and the View menu's shortcut labels.
#include "zorvdrawuser.h"

#include "zorvdrawmessages.h"
#include "zorvdrawresources.h"

#include "mfcui/afxres.h"
#include "mfcui/cedit.h"
#include "zorvdb/dbdialog/zorvdbstatusbar.h"
#include "zorvdb/dbobject/dbentity/zorvdbarc.h"
#include "zorvdb/dbobject/dbentity/zorvdbcircle.h"
#include "zorvdb/dbobject/dbentity/zorvdbline.h"
#include "zorvdb/dbobject/dbentity/zorvdbtext.h"
#include "zorvdb/zorvdbhost.h"

#include <QAbstractScrollArea>
#include <QAction>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollBar>
#include <QStatusBar>
#include <QWheelEvent>

#include <cmath>

namespace {

using ZorvDrawCommandLineTest = ZorvDrawUserTest;

bool NearPoint(const CZorvGePoint2d& p, double x, double y) { return std::fabs(p.x - x) < 1e-6 && std::fabs(p.y - y) < 1e-6; }

TEST_F(ZorvDrawCommandLineTest, EnterEscAndSpaceTypedInTheEditRunTheCommandLine)
{
    Type("l\n");
    Do([this] { EXPECT_EQ(Edit(), L"Specify first point:"); });
    Type("10,20\n30,40\n");
    Do([this] {
        const auto lines = EntitiesOf(ZorvDb::kLine);
        ASSERT_EQ(lines.size(), 1u);
        auto* line = static_cast<CZorvDbLine*>(lines[0]);
        EXPECT_TRUE(NearPoint(line->StartPoint(), 10, 20));
        EXPECT_TRUE(NearPoint(line->EndPoint(), 30, 40));
        // The command is done: the edit is empty, the history shows the typed name.
        EXPECT_EQ(Edit(), L"");
        EXPECT_NE(HistoryText().find(L"l"), std::wstring::npos);
    });
    // Space with nothing typed repeats the last command; Esc cancels it.
    Type(" ");
    Do([this] { EXPECT_EQ(Edit(), L"Specify first point:"); });
    Type("\x1b");
    Do([this] { EXPECT_EQ(Edit(), L""); });
    // Esc between commands: the history says so.
    Type("\x1b");
    Do([this] { EXPECT_NE(HistoryText().find(L"Cancel"), std::wstring::npos); });
    // Space after a typed name runs it.
    Type("c ");
    Do([this] { EXPECT_EQ(Edit(), L"Specify center point:"); });
    Type("\x1b");
    Play();
    EXPECT_EQ(EntitiesOf(ZorvDb::kLine).size(), 1u);
    EXPECT_EQ(HistoryText().find(L"Unknown command"), std::wstring::npos);
}

TEST_F(ZorvDrawCommandLineTest, AFinishedCommandLeavesTheEditEmptyForTheNextName)
{
    // Commands ended by a click, by Enter and by Esc; each time the next name is typed at once.
    Type("l\n");
    Click(50, 50);
    Click(150, 80);
    Type("c\n");
    Do([this] { EXPECT_EQ(Edit(), L"Specify center point:"); });
    Click(100, 100);
    Click(120, 100);
    Type("pl\n");
    Click(200, 50);
    Click(300, 50);
    Type("\n");
    Type("m\n");
    Do([this] { EXPECT_EQ(Edit(), L"Select objects:"); });
    Type("\x1b");
    Type("pg\n");
    Do([this] { EXPECT_EQ(Edit(), L"Enter number of sides:"); });
    Type("\x1b");
    Play();
    EXPECT_EQ(Edit(), L"");
    EXPECT_EQ(HistoryText().find(L"Unknown command"), std::wstring::npos);
    EXPECT_EQ(EntitiesOf(ZorvDb::kLine).size(), 1u);
    EXPECT_EQ(EntitiesOf(ZorvDb::kCircle).size(), 1u);
    EXPECT_EQ(EntitiesOf(ZorvDb::kPolyline).size(), 1u);
    // The finished line's last prompt went to the history.
    EXPECT_NE(HistoryText().find(L"Specify next point:"), std::wstring::npos);
}

TEST_F(ZorvDrawCommandLineTest, EachPromptAsksWhatItsCommandWants)
{
    // A line to select and a polyline of three vertices to edit.
    Type("l\n20,20\n80,20\n");
    Type("pl\n100,100\n200,100\n200,200\n\n");
    struct Ask {
        const char* typed;      // the command and what comes before the prompt
        const wchar_t* prompt;  // what the edit then shows
        std::function<void()> pick = nullptr;
    };
    const std::vector<Ask> asks = {
        {"pg\n\n", L"Specify center of polygon or [Edge]:"},
        {"pl\n10,10\n", L"Specify next point or [Arc/three-Point arc/Undo/clOse]:"},
        {"pl\n10,10\np", L"Specify second point of arc or [Line/Undo/clOse]:"},
        {"tr\n", L"Select trim boundary:"},
        {"ex\n", L"Select extend boundary:"},
        {"a\nc0,0\n", L"Specify start point or [Radius]:"},
    };
    for (const Ask& a : asks) {
        Type(a.typed);
        Do([this, prompt = std::wstring(a.prompt)] { EXPECT_EQ(Edit(), prompt); });
        Type("\x1b\x1b");
    }
    // Move and mirror after selecting the line; the polyline edit after picking each entity.
    Type("m\n");
    Click(50, 20);
    Type("\n");
    Do([this] { EXPECT_EQ(Edit(), L"Specify base point:"); });
    Type("\x1b");
    Type("mi\n");
    Click(50, 20);
    Type("\n");
    Do([this] { EXPECT_EQ(Edit(), L"Delete source objects? [Yes/No]:"); });
    Type("\x1b\x1b");
    Type("pe\n");
    Click(50, 20);
    Do([this] { EXPECT_EQ(Edit(), L"Convert to polyline? [Yes/No]:"); });
    Type("n");
    Type("pe\n");
    Click(150, 100);
    Do([this] { EXPECT_EQ(Edit(), L"Enter an option [Open/Close/Break/Join/Fit]:"); });
    Type("b");
    Do([this] { EXPECT_EQ(Edit(), L"Specify break point:"); });
    Type("\x1b");
    Type("pe\n");
    Click(150, 100);
    Type("f5\n");
    Do([this] { EXPECT_EQ(Edit(), L"Select corner to fillet or [All]:"); });
    Type("\x1b");
    Type("t\nc");
    Do([this] { EXPECT_EQ(Edit(), L"Specify center point of text:"); });
    Type("\x1b");
    Play();
}

TEST_F(ZorvDrawCommandLineTest, TheArcKeepsItsWayAndLineAndArcContinue)
{
    // A three-point arc: the next arc asks for its first point straight away.
    Type("a\n");
    Click(100, 100);
    Click(120, 120);
    Click(140, 100);
    Type("a\n");
    Do([this] { EXPECT_EQ(Edit(), L"Specify first point:"); });
    Type("\x1b");
    // A line, then a line and an arc going on from its end.
    Type("l\n0,0\n100,0\n");
    Type("lc\n");
    Do([this] { EXPECT_EQ(Edit(), L"Specify next point:"); });
    Type("100,50\n");
    Type("ac\n");
    Click(150, 100);
    Play();
    const auto lines = EntitiesOf(ZorvDb::kLine);
    ASSERT_EQ(lines.size(), 2u);
    bool continued = false;
    for (CZorvDbEntity* e : lines) {
        auto* l = static_cast<CZorvDbLine*>(e);
        if (NearPoint(l->StartPoint(), 100, 0) && NearPoint(l->EndPoint(), 100, 50)) continued = true;
    }
    EXPECT_TRUE(continued);
    const auto arcs = EntitiesOf(ZorvDb::kArc);
    ASSERT_EQ(arcs.size(), 2u);
    // The continued arc starts where the second line ended.
    bool fromLineEnd = false;
    for (CZorvDbEntity* e : arcs) {
        auto* arc = static_cast<CZorvDbArc*>(e);
        const CZorvGePoint2d s = arc->StartPoint();
        const CZorvGePoint2d t = arc->EndPoint();
        if (NearPoint(s, 100, 50) || NearPoint(t, 100, 50)) fromLineEnd = true;
    }
    EXPECT_TRUE(fromLineEnd);
    EXPECT_EQ(view->CommandOption(ZorvDb::kCmdArc), 100u);
}

TEST_F(ZorvDrawCommandLineTest, ASpaceAtTheTextPromptBelongsToTheText)
{
    Type("t\n");
    Click(50, 50);
    Type("8\n0\nLIVING ROOM\n");
    Type("l\n");
    Do([this] { EXPECT_EQ(Edit(), L"Specify first point:"); });
    Type("\x1b");
    Play();
    const auto texts = EntitiesOf(ZorvDb::kText);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(std::wstring(static_cast<CZorvDbText*>(texts[0])->textString()), L"LIVING ROOM");
    EXPECT_EQ(HistoryText().find(L"Unknown command"), std::wstring::npos);
}

TEST_F(ZorvDrawCommandLineTest, TheHistoryShowsItsNewestLineAndKeepsTheWheel)
{
    for (int i = 0; i < 200; ++i) Type("zz\n");
    Play();
    auto* history = dynamic_cast<CEdit*>(frame->HistoryWindow());
    ASSERT_NE(history, nullptr);
    auto* area = qobject_cast<QAbstractScrollArea*>(HistoryWidget());
    ASSERT_NE(area, nullptr);
    QScrollBar* bar = area->verticalScrollBar();
    EXPECT_GT(bar->maximum(), 100);
    EXPECT_EQ(bar->value(), bar->maximum());
    EXPECT_EQ(history->GetFirstVisibleLine(), bar->maximum());
    // The wheel over the history scrolls it, and at its end it zooms nothing.
    const CRect window = view->Record()->logicalWindow();
    const QPoint inside = area->viewport()->rect().center();
    for (int delta : {-120, 120}) {
        QWheelEvent wheel(inside, area->viewport()->mapToGlobal(inside), QPoint(), QPoint(0, delta), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(area->viewport(), &wheel);
        QApplication::processEvents();
    }
    EXPECT_LT(bar->value(), bar->maximum());
    EXPECT_EQ(view->Record()->logicalWindow(), window);
    // Its scroll bar follows a drag of its handle.
    const int before = bar->value();
    QTest::mousePress(bar, Qt::LeftButton, Qt::NoModifier, QPoint(bar->width() / 2, 20));
    QTest::mouseRelease(bar, Qt::LeftButton, Qt::NoModifier, QPoint(bar->width() / 2, 20));
    QApplication::processEvents();
    EXPECT_NE(bar->value(), before);
}

TEST_F(ZorvDrawCommandLineTest, LibraryMessagesShowInABoxAndInTheHistory)
{
    CZorvModalScript boxes;
    boxes.AnswerBox(IDOK);
    // A spiral whose gap is longer than the ring is refused with a message.
    Type("spi\n\n100,100\n10\n20\n50\n");
    Play();
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text, "GapDiatance is too long");
    EXPECT_NE(HistoryText().find(L"GapDiatance is too long"), std::wstring::npos);
    EXPECT_TRUE(boxes.Unanswered().empty());
}

TEST(ZorvDrawMessagesTest, UnattendedRunsAnswerBoxesOnStandardError)
{
    ZorvTestQtApp(false);
    {
        CZorvDrawMessages messages(true);
        testing::internal::CaptureStderr();
        ZorvDbHost::MessageBox(L"Cannot delete base layer");
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_NE(err.find("Cannot delete base layer"), std::string::npos);
    }
    // Afterwards the library's messages go where they went before.
    testing::internal::CaptureStderr();
    ZorvDbHost::MessageBox(L"after");
    EXPECT_NE(testing::internal::GetCapturedStderr().find("after"), std::string::npos);
}

TEST_F(ZorvDrawCommandLineTest, TheStatusBarPlacesItsButtonsAtTheEndOfTheMessagePane)
{
    CZorvDbStatusbar& bar = frame->StatusBar();
    for (int width : {1200, 900}) {
        SCOPED_TRACE(width);
        frame->QtWindow()->resize(width, 700);
        QApplication::processEvents();
        CRect pane;
        bar.GetItemRect(0, &pane);
        const std::array<CRect, 4> rects = CZorvDbStatusbar::ButtonRects(pane);
        const UINT ids[4] = {ID_ZORV_STATUS_MESSAGE, ID_ZORV_STATUS_GRID, ID_ZORV_STATUS_SNAP, ID_ZORV_STATUS_ORTHO};
        for (std::size_t i = 0; i < 4; ++i) {
            QPushButton* b = bar.Button(ids[i]);
            ASSERT_NE(b, nullptr);
            EXPECT_EQ(b->geometry(), QRect(rects[i].left, 1, rects[i].Width(), 19)) << i;
            EXPECT_TRUE(b->isVisible());
        }
        EXPECT_EQ(rects[3].right, pane.right);
    }
    // The flat message button is seen: its frame differs from the bar around it.
    auto* status = qobject_cast<QStatusBar*>(bar.QtWidget());
    ASSERT_NE(status, nullptr);
    const QImage shot = status->grab().toImage();
    const QRect message = bar.Button(ID_ZORV_STATUS_MESSAGE)->geometry();
    const QRgb outside = shot.pixel(message.left() - 2, message.center().y());
    int differing = 0;
    for (int x = message.left(); x <= message.right(); ++x)
        if (shot.pixel(x, message.top()) != outside) ++differing;
    EXPECT_GT(differing, message.width() / 2);
    // The indicators are disabled: they show no text.
    EXPECT_EQ(bar.GetPaneStyle(1), static_cast<UINT>(SBPS_NOBORDERS | SBPS_DISABLED));
}

TEST_F(ZorvDrawCommandLineTest, PlusAndMinusAreTypedAndTheMenuSaysWhichKeysZoom)
{
    const CRect window = view->Record()->logicalWindow();
    Type("+-");
    Do([this, window] {
        EXPECT_EQ(Edit(), L"+-");
        EXPECT_EQ(view->Record()->logicalWindow(), window);
    });
    Type("\x1b");
    Play();
    int zoomItems = 0;
    for (QAction* a : frame->QtWindow()->findChildren<QAction*>()) {
        const QString text = a->text();
        if (!text.startsWith("Zoom &In") && !text.startsWith("Zoom &Out")) continue;
        ++zoomItems;
        EXPECT_FALSE(text.endsWith("\t+") || text.endsWith("\t-")) << text.toStdString();
        EXPECT_TRUE(text.contains("Num")) << text.toStdString();
    }
    EXPECT_GE(zoomItems, 2);
}

TEST_F(ZorvDrawCommandLineTest, CtrlZAndCtrlYInTheEditUndoAndRedoTheDrawing)
{
    // A Ctrl seen held by a key that ended elsewhere (its release went to another window) makes
    // no shortcut of a letter typed here: "n" is typed, no new drawing is made.
    Do([] { ZorvSetKeyHeld(VK_CONTROL, true); });
    Type("n");
    Do([this] {
        EXPECT_EQ(Edit(), L"n");
        EXPECT_EQ(CZorvDrawApp::ActiveView(), view);
    });
    Key(Qt::Key_Backspace);
    Type("l\n10,20\n30,40\n");
    Do([this] { ASSERT_EQ(EntitiesOf(ZorvDb::kLine).size(), 1u); });
    // With a name half typed: the keys are the frame's, as over the drawing; the text stays.
    Type("ci");
    Key(Qt::Key_Z, Qt::ControlModifier);
    Do([this] {
        EXPECT_TRUE(EntitiesOf(ZorvDb::kLine).empty());
        EXPECT_EQ(Edit(), L"ci");
    });
    Key(Qt::Key_Y, Qt::ControlModifier);
    Do([this] {
        EXPECT_EQ(EntitiesOf(ZorvDb::kLine).size(), 1u);
        EXPECT_EQ(Edit(), L"ci");
    });
    // The keys the edit needs for its text stay its own: select all, cut, paste, Backspace,
    // letters; the name so mended runs.
    Key(Qt::Key_A, Qt::ControlModifier);
    Key(Qt::Key_X, Qt::ControlModifier);
    Do([this] { EXPECT_EQ(Edit(), L""); });
    Key(Qt::Key_V, Qt::ControlModifier);
    Key(Qt::Key_V, Qt::ControlModifier);
    Do([this] { EXPECT_EQ(Edit(), L"cici"); });
    Key(Qt::Key_Backspace);
    Key(Qt::Key_Backspace);
    Key(Qt::Key_Backspace);
    Type("\n");
    Do([this] { EXPECT_EQ(Edit(), L"Specify center point:"); });
    Type("\x1b");
    // Ctrl+Z typed twice takes the line back once; the second finds nothing more to undo.
    Key(Qt::Key_Z, Qt::ControlModifier);
    Key(Qt::Key_Z, Qt::ControlModifier);
    Play();
    EXPECT_TRUE(EntitiesOf(ZorvDb::kLine).empty());
    EXPECT_EQ(Edit(), L"");
}

TEST_F(ZorvDrawCommandLineTest, WithoutADrawingTheCommandEditTakesNothing)
{
    EXPECT_TRUE(EditWidget()->isEnabled());
    // Ctrl+F4 over the drawing closes it, the last one.
    Do([this] {
        QWidget* drawing = ViewWidget();
        view = nullptr;
        handler = nullptr;
        QTest::keyClick(drawing, Qt::Key_F4, Qt::ControlModifier);
    });
    Play();
    ASSERT_EQ(CZorvDrawApp::ActiveView(), nullptr);
    QWidget* edit = EditWidget();
    EXPECT_FALSE(edit->isEnabled());
    // A click does not bring the focus to it, and what is typed there goes nowhere.
    QTest::mouseClick(edit, Qt::LeftButton);
    EXPECT_FALSE(edit->hasFocus());
    QTest::keyClicks(edit, "line");
    QTest::keyClick(edit, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(Edit(), L"");

    // A new drawing: the edit takes commands again.
    frame->SendMessage(WM_COMMAND, ID_FILE_NEW, 0);
    view = CZorvDrawApp::ActiveView();
    ASSERT_NE(view, nullptr);
    handler = view->Handler();
    EXPECT_TRUE(edit->isEnabled());
    Type("l\n");
    Do([this] { EXPECT_EQ(Edit(), L"Specify first point:"); });
    Type("\x1b");
    Play();
}

} // namespace
