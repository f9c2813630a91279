// A hatch whose boundary the user erases or explodes, in ZorvDraw by keyboard and mouse: the
// hatch keeps its lines through undo and redo, and the drawing saved and opened again shows what
// the view showed.
#include "zorvdrawuser.h"

#include "zorvdb/dbdialog/dlghatchpattern.h"
#include "zorvdb/dbobject/dbentity/zorvdbhatch.h"
#include "support/hatchlines.h"
#include "support/qtuserinput.h"
#include "zorvdrawdoc.h"

#include <QAbstractItemView>
#include <QFile>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// The hatch lines, each as its two ends rounded to a thousandth, sorted.
std::vector<std::string> LinesOf(CZorvDbHatch& hatch)
{
    return zorvtest::hatchLineTexts(hatch, 3, true);
}

class ZorvDrawHatchBoundaryTest : public ZorvDrawUserTest {
protected:
    // A closed polyline hatched with DIAG45 (picked in the pattern list), then the polyline
    // erased or exploded by `command`, which leaves `pieces` lines where it was; undo, redo, save
    // and open follow.
    void HatchThenEditItsBoundary(const char* command, std::size_t pieces)
    {
        Type("pl\n100,100\n200,100\n200,180\n100,180\no");
        Type("h\n");
        Do([] {
            CDlgHatchPattern* dlg = CDlgHatchPattern::OpenDialog();
            ASSERT_NE(dlg, nullptr);
            int diag = -1;
            for (int i = 0; i < dlg->m_list.GetItemCount(); ++i)
                if (CStringA(dlg->m_list.GetItemText(i, 0)) == "DIAG45") diag = i;
            ASSERT_GE(diag, 0);
            dlg->m_list.EnsureVisible(diag, FALSE);
            RECT r{};
            ASSERT_TRUE(dlg->m_list.GetItemRect(diag, &r, LVIR_BOUNDS));
            auto* list = qobject_cast<QAbstractItemView*>(ZorvEmbeddedWidgetOf(dlg->m_list.m_hWnd));
            ASSERT_NE(list, nullptr);
            QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                              QPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2));
            QWidget* ok = ZorvEmbeddedWidgetOf(::GetDlgItem(dlg->m_hWnd, IDOK));
            ASSERT_NE(ok, nullptr);
            QTest::mouseClick(ok, Qt::LeftButton);
        });
        Click(100, 140);
        Type("\n");
        Play();
        const auto hatches = EntitiesOf(ZorvDb::kHatch);
        ASSERT_EQ(hatches.size(), 1u);
        auto* hatch = static_cast<CZorvDbHatch*>(hatches[0]);
        ASSERT_EQ(hatch->Pattern(), CStringW(L"DIAG45"));
        ASSERT_EQ(hatch->Boundaries().size(), 1u);
        CZorvDbEntity* boundary = hatch->Boundaries()[0];
        const std::vector<std::string> lines = LinesOf(*hatch);
        ASSERT_GT(lines.size(), 50u);

        // The polyline picked on its bottom side (it is listed before the hatch, so the click
        // takes it).
        Type(command);
        Click(150, 100);
        Type("\n");
        Play();
        ASSERT_TRUE(boundary->isErased());
        EXPECT_EQ(EntitiesOf(ZorvDb::kHatch).size(), 1u);
        EXPECT_EQ(EntitiesOf(ZorvDb::kPolyline).size(), 0u);
        EXPECT_EQ(EntitiesOf(ZorvDb::kLine).size(), pieces);
        // Whenever it is made anew, the hatch still has its lines.
        hatch->SetScale(hatch->Scale());
        EXPECT_EQ(LinesOf(*hatch), lines);

        // Undo brings the polyline back (and takes the pieces away); redo does the edit again.
        ViewKey(Qt::Key_Z, Qt::ControlModifier);
        Play();
        EXPECT_FALSE(boundary->isErased());
        EXPECT_EQ(EntitiesOf(ZorvDb::kPolyline).size(), 1u);
        EXPECT_EQ(EntitiesOf(ZorvDb::kLine).size(), 0u);
        EXPECT_EQ(LinesOf(*hatch), lines);
        ViewKey(Qt::Key_Y, Qt::ControlModifier);
        Play();
        EXPECT_TRUE(boundary->isErased());
        EXPECT_EQ(EntitiesOf(ZorvDb::kLine).size(), pieces);
        view->Redraw();
        QApplication::processEvents();
        const QImage shown = Grab();

        // Saved with Ctrl+S, closed with File > Close and opened again with File > Open.
        const QString saved = m_dir.filePath("boundary.qdx");
        CZorvModalScript files;
        files.ChooseFile(saved.toStdString());
        files.ChooseFile(saved.toStdString());
        ViewKey(Qt::Key_S, Qt::ControlModifier);
        Do([&] { ASSERT_TRUE(QFile::exists(saved)); });
        Do([this] { ASSERT_TRUE(zorvtest::ChooseMenuCommand(frame->QtWindow(), ID_FILE_CLOSE)); });
        Do([this] {
            EXPECT_EQ(CZorvDrawApp::ActiveView(), nullptr);
            view = nullptr;
            handler = nullptr;
            ASSERT_TRUE(zorvtest::ChooseMenuCommand(frame->QtWindow(), ID_FILE_OPEN));
        });
        Play();
        EXPECT_TRUE(files.Unanswered().empty());
        CZorvDrawView* reopened = CZorvDrawApp::ActiveView();
        ASSERT_NE(reopened, nullptr);
        std::vector<CZorvDbHatch*> back;
        std::size_t polylines = 0, lineCount = 0;
        for (CZorvDbEntity* e : Entities(reopened->Database())) {
            if (e->classType() == ZorvDb::kHatch) back.push_back(static_cast<CZorvDbHatch*>(e));
            if (e->classType() == ZorvDb::kPolyline) ++polylines;
            if (e->classType() == ZorvDb::kLine) ++lineCount;
        }
        ASSERT_EQ(back.size(), 1u);
        ASSERT_EQ(back[0]->Boundaries().size(), 1u);
        EXPECT_TRUE(back[0]->Boundaries()[0]->isErased());
        EXPECT_EQ(polylines, 0u);
        EXPECT_EQ(lineCount, pieces);
        EXPECT_EQ(LinesOf(*back[0]), lines);
        // The drawing opened again, showing the same part of it, looks the same.
        view = reopened;
        handler = reopened->Handler();
        // Its window made as large as the first one was.
        QWidget* shows = ViewWidget();
        ASSERT_NE(shows, nullptr);
        QWidget* sub = shows;
        while (sub && !qobject_cast<QMdiSubWindow*>(sub)) sub = sub->parentWidget();
        ASSERT_NE(sub, nullptr);
        sub->resize(sub->size() + shown.size() - shows->size());
        QApplication::processEvents();
        ZoomTo(0, 0, 400, 300);
        QApplication::processEvents();
        const QImage again = Grab();
        ASSERT_EQ(again.size(), shown.size());
        EXPECT_TRUE(again == shown);
    }
};

TEST_F(ZorvDrawHatchBoundaryTest, AHatchOutlivesItsErasedBoundary) { HatchThenEditItsBoundary("e\n", 0); }

TEST_F(ZorvDrawHatchBoundaryTest, AHatchOutlivesItsExplodedBoundary) { HatchThenEditItsBoundary("x\n", 4); }

} // namespace
