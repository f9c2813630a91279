// Drafting as a user does it in ZorvDraw: a snap letter typed at a point prompt, trim with no
// boundary picked, and a spline that ends where it starts hatched by a click on it.
#include "zorvdrawuser.h"

#include "zorvdb/dbdialog/dlghatchpattern.h"
#include "zorvdb/dbobject/dbentity/zorvdbhatch.h"
#include "zorvdb/dbobject/dbentity/zorvdbline.h"
#include "zorvdb/dbobject/dbentity/zorvdbspline.h"

namespace {

using ZorvDrawDraftingTest = ZorvDrawUserTest;

// Clicks a button of a dialog with the mouse.
void ClickButton(CWnd* dialog, int id)
{
    ASSERT_NE(dialog, nullptr);
    QWidget* button = ZorvEmbeddedWidgetOf(::GetDlgItem(dialog->m_hWnd, id));
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(button->isVisible());
    QTest::mouseClick(button, Qt::LeftButton);
}

TEST_F(ZorvDrawDraftingTest, ASnapLetterAtAPointPromptIsTakenAndNotCalledInvalid)
{
    Type("c\n200,150\n30\n");
    // The line starts at the circle's centre: C, then a click on the circle.
    Type("l\n");
    Type("c");
    Click(230, 150);
    Type("300,150\n");
    Play();
    const auto lines = EntitiesOf(ZorvDb::kLine);
    ASSERT_EQ(lines.size(), 1u);
    const CZorvGePoint2d start = static_cast<CZorvDbLine*>(lines[0])->StartPoint();
    EXPECT_NEAR(start.x, 200.0, 1e-9);
    EXPECT_NEAR(start.y, 150.0, 1e-9);
    EXPECT_NE(HistoryText().find(L"Specify first point:c"), std::wstring::npos);
    EXPECT_EQ(HistoryText().find(L"Invalid value"), std::wstring::npos);
}

TEST_F(ZorvDrawDraftingTest, TrimWithNoBoundaryEndsQuietly)
{
    CZorvModalScript boxes;
    boxes.AnswerBox(IDOK);
    Type("l\n20,20\n80,20\n");
    Type("tr\n");
    Do([this] { EXPECT_EQ(Edit(), L"Select trim boundary:"); });
    Type("\n");
    // The next command is typed at once.
    Type("l\n");
    Do([this] { EXPECT_EQ(Edit(), L"Specify first point:"); });
    Type("\x1b");
    Play();
    EXPECT_TRUE(boxes.Boxes().empty());
    EXPECT_EQ(EntitiesOf(ZorvDb::kLine).size(), 1u);
}

TEST_F(ZorvDrawDraftingTest, ASplineEndingWhereItStartsIsHatchedByAClickOnIt)
{
    CZorvModalScript boxes;
    Type("spl\n100,100\n200,100\n200,180\n100,180\n100,100\n\n");
    Play();
    const auto splines = EntitiesOf(ZorvDb::kSpline);
    ASSERT_EQ(splines.size(), 1u);
    auto* spline = static_cast<CZorvDbSpline*>(splines[0]);
    ASSERT_FALSE(spline->IsClosed());
    ASSERT_TRUE(spline->IsClosedCurve());
    // A point on the curve between the first two control points.
    const CZorvGePoint2d on = spline->pointAtParam(0.1);
    Type("h\n");
    Do([] {
        CDlgHatchPattern* dlg = CDlgHatchPattern::OpenDialog();
        ASSERT_NE(dlg, nullptr);
        ClickButton(dlg, IDOK);
    });
    Click(on.x, on.y);
    Type("\n");
    Play();
    EXPECT_TRUE(boxes.Boxes().empty());
    const auto hatches = EntitiesOf(ZorvDb::kHatch);
    ASSERT_EQ(hatches.size(), 1u);
    auto* hatch = static_cast<CZorvDbHatch*>(hatches[0]);
    ASSERT_EQ(hatch->Boundaries().size(), 1u);
    EXPECT_EQ(spline->IsBoundary(), 1);
}

} // namespace
