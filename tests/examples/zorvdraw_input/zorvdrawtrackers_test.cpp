// What the user sees and gets while picking and dragging in ZorvDraw: the spline's pieces while
// picking, a TrueType text dragged by its grip, grips after Esc between commands, the grip snap
// (F4) and the hatch boundary picked by hand.
#include "zorvdrawuser.h"

#include "zorvdb/dbdialog/dlghatchpattern.h"
#include "zorvdb/dbobject/dbentity/zorvdbhatch.h"
#include "zorvdb/dbobject/dbentity/zorvdbline.h"
#include "zorvdb/dbobject/dbentity/zorvdbtext.h"
#include "zorvdb/dbobject/zorvdbtextstyletable.h"

#include <cmath>

namespace {

using ZorvDrawTrackersTest = ZorvDrawUserTest;

// Whether any pixel within `radius` of `p` differs from the picture's background.
bool DrawnNear(const QImage& image, QPoint p, int radius = 1)
{
    const QRgb background = image.pixel(0, 0);
    for (int y = p.y() - radius; y <= p.y() + radius; ++y)
        for (int x = p.x() - radius; x <= p.x() + radius; ++x)
            if (image.valid(x, y) && image.pixel(x, y) != background) return true;
    return false;
}

TEST_F(ZorvDrawTrackersTest, SplinePiecesShowNoSpikeAndNoGapWhilePicking)
{
    QImage picking;
    Type("spl\n");
    Click(50, 50);
    Click(150, 50);
    Click(150, 150);
    Click(50, 150);
    MoveTo(20, 280);
    Do([&] { picking = Grab(); });
    Type("\n");
    Play();
    ASSERT_FALSE(picking.isNull());
    // The first corner's piece ends where its arc ends; the next piece goes on from there.
    EXPECT_TRUE(DrawnNear(picking, At(150, 110)));
    EXPECT_TRUE(DrawnNear(picking, At(100, 50)));
    // No piece runs on to the point picked after it (the corner at (150, 150) is rounded).
    EXPECT_FALSE(DrawnNear(picking, At(150, 145), 2));
    EXPECT_EQ(EntitiesOf(ZorvDb::kSpline).size(), 1u);
}

TEST_F(ZorvDrawTrackersTest, ATrueTypeTextDraggedLeavesNoTrail)
{
    auto* style = dynamic_cast<CZorvDbTextStyleTableRecord*>(view->Database()->currentTextStyleId().getPObject());
    ASSERT_NE(style, nullptr);
    style->setFont(L"DejaVu Sans", true, false, 0, 0);
    Type("t\n");
    Click(100, 100);
    Type("12\n0\nWALL\n");
    // Selected by a click, then dragged by its lower left grip.
    Click(110, 104);
    Press(100, 100);
    DragTo(120, 160);
    DragTo(200, 220);
    DragTo(250, 250);
    QImage dragging;
    Do([&] { dragging = Grab(); });
    Release(250, 250);
    Play();
    ASSERT_FALSE(dragging.isNull());
    // Where the text was on the way there is nothing left.
    EXPECT_FALSE(DrawnNear(dragging, At(135, 166), 3));
    EXPECT_FALSE(DrawnNear(dragging, At(215, 226), 3));
    const auto texts = EntitiesOf(ZorvDb::kText);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_NEAR(static_cast<CZorvDbText*>(texts[0])->position().x, 250, 1.0);
}

TEST_F(ZorvDrawTrackersTest, EnterAfterArrowKeysTakesTheTextWhereTheMouseWentButNotTheLine)
{
    // A grip dragged, nudged with the arrow keys, the mouse moved on and Enter pressed: a text
    // goes to the current point; a line is left as it was (the mouse move took back what the
    // keys did).
    Type("t\n");
    Click(100, 100);
    Type("8\n0\nWALL\n");
    Type("l\n100,200\n200,200\n");
    struct Case {
        const char* what;
        double selectX, selectY; // a click that selects the entity
        double gripX, gripY;     // its grip pressed
        bool moves;
    } cases[] = {{"text", 106, 103, 100, 100, true}, {"line", 150, 200, 100, 200, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Click(c.selectX, c.selectY);
        Press(c.gripX, c.gripY);
        Key(Qt::Key_Right);
        Key(Qt::Key_Up);
        // The cursor moves that the keys made reach the loop before the hand moves the mouse.
        Do([] {});
        DragTo(c.gripX + 40, c.gripY + 30);
        Key(Qt::Key_Return);
        Release(c.gripX + 40, c.gripY + 30);
        Type("\x1b");
        Play();
    }
    const auto texts = EntitiesOf(ZorvDb::kText);
    ASSERT_EQ(texts.size(), 1u);
    const CZorvGePoint2d p = static_cast<CZorvDbText*>(texts[0])->position();
    EXPECT_NEAR(p.x, 140, 1.0);
    EXPECT_NEAR(p.y, 130, 1.0);
    const auto lines = EntitiesOf(ZorvDb::kLine);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(static_cast<CZorvDbLine*>(lines[0])->StartPoint(), CZorvGePoint2d(100, 200));
    EXPECT_EQ(static_cast<CZorvDbLine*>(lines[0])->EndPoint(), CZorvGePoint2d(200, 200));
}

TEST_F(ZorvDrawTrackersTest, EscBetweenCommandsTakesTheGripsOffTheScreen)
{
    Type("l\n100,100\n200,100\n");
    Click(150, 100);
    QImage selected;
    QImage afterEsc;
    Do([&] { selected = Grab(); });
    Type("\x1b");
    Do([&] { afterEsc = Grab(); });
    Play();
    // A grip box (8 pixels wide) is drawn around the line's start point, its left side left of
    // the line's end; after Esc only the line is there.
    const QPoint start = At(100, 100);
    EXPECT_TRUE(DrawnNear(selected, start + QPoint(-4, 3), 1));
    EXPECT_FALSE(DrawnNear(afterEsc, start + QPoint(-4, 3), 1));
    EXPECT_TRUE(DrawnNear(afterEsc, At(150, 100)));
}

TEST_F(ZorvDrawTrackersTest, F4SnapsTheLineEndToTheCornerUnderTheCursor)
{
    Type("pl\n0,0\n40,0\n40,20\n0,20\no");
    ZoomTo(-10, -10, 60, 40);
    Type("l\n10,10\n");
    Key(Qt::Key_F4);
    Click(39.8, 19.77);
    Play();
    const auto lines = EntitiesOf(ZorvDb::kLine);
    ASSERT_EQ(lines.size(), 1u);
    const CZorvGePoint2d end = static_cast<CZorvDbLine*>(lines[0])->EndPoint();
    EXPECT_NEAR(end.x, 40.0, 1e-9);
    EXPECT_NEAR(end.y, 20.0, 1e-9);
}

TEST_F(ZorvDrawTrackersTest, AHatchBoundaryPickedByHand)
{
    // A box hatched by a click on its side; a rectangle, which cannot bound a hatch, is refused
    // with a message.
    CZorvModalScript boxes;
    boxes.AnswerBox(IDOK);
    Type("b\n100,100\n200,180\n0\n");
    Type("rec\n220,100\n300,180\n");
    for (const auto& pick : {std::pair{100.0, 140.0}, std::pair{260.0, 180.0}}) {
        Type("h\n");
        Do([] {
            CDlgHatchPattern* dlg = CDlgHatchPattern::OpenDialog();
            ASSERT_NE(dlg, nullptr);
            QTest::mouseClick(ZorvEmbeddedWidgetOf(::GetDlgItem(dlg->m_hWnd, IDOK)), Qt::LeftButton);
        });
        Click(pick.first, pick.second);
        Type("\n");
    }
    Play();
    const auto hatches = EntitiesOf(ZorvDb::kHatch);
    ASSERT_EQ(hatches.size(), 1u);
    EXPECT_EQ(static_cast<CZorvDbHatch*>(hatches[0])->Boundaries().size(), 1u);
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_NE(boxes.Boxes()[0].text.find("No closed boundary"), std::string::npos);
}

} // namespace
