// A floor plan drawn in ZorvDraw by keyboard and mouse alone: walls typed as polylines in the
// command edit, a door leaf and its swing going on from it, a column circle snapped to the centre
// of an elliptical column base, the room hatched by picking its walls, a dimension, a room label
// with a blank in it, a move and a mirror (the drag's preview looked at), undo and redo, then
// saved, opened again and compared.
#include "zorvdrawuser.h"

#include "zorvdb/dbdialog/dlghatchpattern.h"
#include "zorvdb/dbobject/dbentity/zorvdbarc.h"
#include "zorvdb/dbobject/dbentity/zorvdbcircle.h"
#include "zorvdb/dbobject/dbentity/zorvdbhatch.h"
#include "zorvdb/dbobject/dbentity/zorvdbline.h"
#include "zorvdb/dbobject/dbentity/zorvdbrect.h"
#include "zorvdb/dbobject/dbentity/zorvdbtext.h"
#include "zorvdrawdoc.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>

namespace {

using ZorvDrawFloorPlanTest = ZorvDrawUserTest;

bool Near(const CZorvGePoint2d& p, double x, double y, double tol = 1e-6)
{
    return std::fabs(p.x - x) < tol && std::fabs(p.y - y) < tol;
}

// What a drawing holds, entity by entity: class and extents.
std::multiset<std::string> Contents(const std::vector<CZorvDbEntity*>& entities)
{
    std::multiset<std::string> out;
    for (CZorvDbEntity* e : entities) {
        const CZorvDbRect r = e->GetOutRect();
        char line[160];
        std::snprintf(line, sizeof line, "%d %.2f %.2f %.2f %.2f", e->classType(), r.left, r.top, r.right, r.bottom);
        out.insert(line);
    }
    return out;
}

// How many pixels of a picture are not its background (the corner's colour).
int Drawn(const QImage& image)
{
    const QRgb background = image.pixel(0, 0);
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != background) ++n;
    return n;
}

TEST_F(ZorvDrawFloorPlanTest, APlanTypedAndClickedSavedAndOpenedAgain)
{
    // The outer walls closed with O, an inner wall finished with Enter.
    Type("pl\n20,40\n320,40\n320,240\n20,240\no");
    Type("pl\n170,40\n170,240\n\n");
    // A door: its leaf, then the swing going on from the leaf's end.
    Type("l\n320,150\n290,150\n");
    Type("ac\n");
    Click(320, 180);
    // The column: an elliptical base, and a circle snapped to its centre (C, then a click on it).
    Type("el\n80,190\n10\n");
    Click(100, 190);
    Type("c\nc");
    Click(100, 190);
    Type("5\n");
    // The left room hatched: the pattern dialog's OK, the room's wall picked, Enter.
    Type("h\n");
    Do([] {
        CDlgHatchPattern* dlg = CDlgHatchPattern::OpenDialog();
        ASSERT_NE(dlg, nullptr);
        QWidget* ok = ZorvEmbeddedWidgetOf(::GetDlgItem(dlg->m_hWnd, IDOK));
        ASSERT_NE(ok, nullptr);
        QTest::mouseClick(ok, Qt::LeftButton);
    });
    Click(20, 100);
    Type("\n");
    // The bottom wall's dimension and the room's name.
    Type("d\n20,40\n320,40\n170,25\n\n");
    Type("t\n");
    Click(40, 220);
    Type("8\n0\nLIVING ROOM\n");
    Play();

    const auto polylines = EntitiesOf(ZorvDb::kPolyline);
    EXPECT_EQ(polylines.size(), 2u);
    ASSERT_EQ(EntitiesOf(ZorvDb::kLine).size(), 1u);
    const auto arcs = EntitiesOf(ZorvDb::kArc);
    ASSERT_EQ(arcs.size(), 1u);
    {
        auto* swing = static_cast<CZorvDbArc*>(arcs[0]);
        EXPECT_TRUE(Near(swing->StartPoint(), 290, 150) || Near(swing->EndPoint(), 290, 150));
    }
    const auto circles = EntitiesOf(ZorvDb::kCircle);
    ASSERT_EQ(circles.size(), 1u);
    EXPECT_TRUE(Near(static_cast<CZorvDbCircle*>(circles[0])->Center(), 80, 190));
    EXPECT_NEAR(static_cast<CZorvDbCircle*>(circles[0])->Radius(), 5.0, 1e-9);
    const auto hatches = EntitiesOf(ZorvDb::kHatch);
    ASSERT_EQ(hatches.size(), 1u);
    EXPECT_EQ(static_cast<CZorvDbHatch*>(hatches[0])->Boundaries().size(), 1u);
    EXPECT_EQ(EntitiesOf(ZorvDb::kDimension).size() + EntitiesOf(ZorvDb::kAlignedDimension).size(), 1u);
    const auto texts = EntitiesOf(ZorvDb::kText);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(std::wstring(static_cast<CZorvDbText*>(texts[0])->textString()), L"LIVING ROOM");
    EXPECT_EQ(Edit(), L"");
    EXPECT_EQ(HistoryText().find(L"Unknown command"), std::wstring::npos);

    // The column moved 40 to the right and the label mirrored in place, each drag looked at
    // half way.
    const QImage before = Grab();
    int movePreview = 0;
    int mirrorPreview = 0;
    Type("m\n");
    Click(85, 190);
    Type("\n");
    Click(80, 190);
    MoveTo(100, 190);
    Do([&] { movePreview = Drawn(Grab()); });
    Click(120, 190);
    Type("mi\n");
    Click(60, 222);
    Type("\ny");
    Click(40, 200);
    MoveTo(40, 260);
    Do([&] { mirrorPreview = Drawn(Grab()); });
    Click(40, 280);
    Play();
    const int drawnBefore = Drawn(before);
    EXPECT_GT(movePreview, drawnBefore / 2);
    EXPECT_GT(mirrorPreview, drawnBefore / 2);
    const auto moved = EntitiesOf(ZorvDb::kCircle);
    ASSERT_EQ(moved.size(), 1u);
    EXPECT_TRUE(Near(static_cast<CZorvDbCircle*>(moved[0])->Center(), 120, 190, 1.0));  // clicks are whole pixels
    ASSERT_EQ(EntitiesOf(ZorvDb::kText).size(), 1u);

    // Undo takes the mirror and the move back; redo gives the move again.
    const std::multiset<std::string> afterEdits = Contents(Entities());
    ViewKey(Qt::Key_Z, Qt::ControlModifier);
    ViewKey(Qt::Key_Z, Qt::ControlModifier);
    Do([this] { EXPECT_TRUE(Near(static_cast<CZorvDbCircle*>(EntitiesOf(ZorvDb::kCircle)[0])->Center(), 80, 190)); });
    ViewKey(Qt::Key_Y, Qt::ControlModifier);
    Do([this] { EXPECT_TRUE(Near(static_cast<CZorvDbCircle*>(EntitiesOf(ZorvDb::kCircle)[0])->Center(), 120, 190, 1.0)); });
    ViewKey(Qt::Key_Y, Qt::ControlModifier);
    Play();
    EXPECT_EQ(Contents(Entities()), afterEdits);

    // Saved with Ctrl+S, a copy opened with Ctrl+O: both hold the same plan.
    const QString saved = m_dir.filePath("plan.qdx");
    const QString copy = m_dir.filePath("plan-copy.qdx");
    CZorvModalScript files;
    files.ChooseFile(saved.toStdString());
    files.ChooseFile(copy.toStdString());
    ViewKey(Qt::Key_S, Qt::ControlModifier);
    Do([&] {
        ASSERT_TRUE(QFile::exists(saved));
        ASSERT_TRUE(QFile::copy(saved, copy));
    });
    ViewKey(Qt::Key_O, Qt::ControlModifier);
    Play();
    EXPECT_TRUE(files.Unanswered().empty());
    CZorvDrawView* reopened = CZorvDrawApp::ActiveView();
    ASSERT_NE(reopened, nullptr);
    ASSERT_NE(reopened, view);
    EXPECT_EQ(Contents(Entities(reopened->Database())), afterEdits);
}

} // namespace
