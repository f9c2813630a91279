// A small floor plan drawn in ZorvDraw through its menus: walls with the line command,
// dimensions of four kinds from the Draw menu's Dimension submenu (one with a typed text, one a
// leader to the column), the floor and the column hatched through the pattern dialog, and a room
// label with the text command; then undo and redo of the last steps. Pictures of the pattern dialog with its
// icons and of the finished plan are saved to $ZORV_SCREENSHOT when set.
#include "zorvdrawhostfixture.h"
#include "zorvdrawapp.h"
#include "zorvdrawframes.h"
#include "zorvdrawresources.h"
#include "zorvdrawview.h"

#include "mfcui/zorvresources.h"
#include "win/zorvinputscript.h"
#include "zorvdb/dbcommand/zorvcommandhandler.h"
#include "zorvdb/dbdialog/dlghatchpattern.h"
#include "zorvdb/dbdialog/zorvdbhatchresources.h"
#include "zorvdb/dbobject/dbentity/dimension/zorvdbdimension.h"
#include "zorvdb/dbobject/dbentity/zorvdbcircle.h"
#include "zorvdb/dbobject/dbentity/zorvdbhatch.h"
#include "zorvdb/dbobject/dbentity/zorvdbline.h"
#include "zorvdb/dbobject/dbentity/zorvdbpolyline.h"
#include "zorvdb/dbobject/dbentity/zorvdbtext.h"
#include "zorvdb/dbobject/zorvdbdisplaytable.h"
#include "zorvdb/dbundo/zorvundohandler.h"
#include "zorvdb/zorvdbdatabase.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

class ZorvDrawPlanTest : public ZorvDrawHostFixture {
protected:
    void SetUp() override
    {
        Start({});
        rec = view->Record();
        ASSERT_NE(rec, nullptr);
        undo = view->UndoHandler();
        ASSERT_NE(undo, nullptr);
        // Dimensions sized for a plan some 300 units across.
        ZorvDbDimensionStyle_tag& style = view->Database()->dimensionStyle();
        style.textHeight = 8.0;
        style.arrowSize = 5.0;
        style.extension = 3.0;
        style.gap = 2.0;
        // World (0, 0) to (400, 300) fills the view.
        rec->ZoomWindow(view->DisplayDC(), CRect(0, 0, 40000, 30000));
        view->Redraw();
    }
    CPoint Dev(double x, double y) const { return rec->GetDecivePoint(CZorvGePoint2d(x, y)); }
    void Click(CZorvInputScript& s, double x, double y)
    {
        const CPoint p = Dev(x, y);
        s.MouseMove(view->m_hWnd, p.x, p.y).ButtonDown(view->m_hWnd, p.x, p.y).ButtonUp(view->m_hWnd, p.x, p.y);
    }
    void Type(CZorvInputScript& s, const std::wstring& text)
    {
        for (wchar_t c : text) s.Key(view->m_hWnd, c >= L'a' && c <= L'z' ? c - 32 : c, static_cast<char32_t>(c));
    }
    void Enter(CZorvInputScript& s) { s.Key(view->m_hWnd, VK_RETURN); }
    // Picks a Draw menu item as the frame hands it to the view; answers the entity it made.
    CZorvDbEntity* Pick(UINT menuId)
    {
        const std::size_t before = undo->UndoList().size();
        handler->setLastCreatedEntity(nullptr);
        view->SendMessage(WM_COMMAND, menuId, 0);
        if (undo->UndoList().size() != before + 1) return nullptr;
        return dynamic_cast<CZorvDbEntity*>(undo->UndoList().front().idEntity.getPObject());
    }
    static void Shot(const char* name)
    {
        if (const char* folder = std::getenv("ZORV_SCREENSHOT"))
            CZorvDrawApp::SaveScreenshot(QDir(folder).filePath(name).toStdString());
    }
    template <typename T>
    T* Place(T* e)
    {
        CZorvDbObjectId id;
        view->Database()->addEntity(e, id);
        return e;
    }

    CZorvDbDisplayTableRecord* rec = nullptr;
    CZorvUndoHandler* undo = nullptr;
};

TEST_F(ZorvDrawPlanTest, DrawMenuHoldsADimensionSubmenuWithEveryKind)
{
    const std::vector<ZorvMenuItem>* menu = zorvres::FindMenu(IDR_ZORVDRAWTYPE);
    ASSERT_NE(menu, nullptr);
    const ZorvMenuItem* draw = nullptr;
    for (const ZorvMenuItem& m : *menu)
        if (m.text == "&Draw") draw = &m;
    ASSERT_NE(draw, nullptr);
    const ZorvMenuItem* dims = nullptr;
    for (const ZorvMenuItem& m : draw->items)
        if (m.IsPopup() && m.text == "&Dimension") dims = &m;
    ASSERT_NE(dims, nullptr);
    ASSERT_EQ(dims->items.size(), 10u);
    for (UINT i = 0; i < 10; ++i) EXPECT_EQ(dims->items[i].id, ID_DRAW_DIM_BASE + i + 1) << i;
    // Every kind reaches the command with its own option; an Esc at its first prompt makes nothing.
    for (unsigned long kind = 1; kind <= 10; ++kind) {
        CZorvInputScript script;
        script.Key(view->m_hWnd, VK_ESCAPE);
        EXPECT_EQ(Pick(ID_DRAW_DIM_BASE + kind), nullptr) << kind;
        EXPECT_EQ(view->DimensionKind(), kind);
        EXPECT_EQ(handler->lastCommand(), static_cast<unsigned long>(ZorvDb::kCmdDim));
    }
}

TEST_F(ZorvDrawPlanTest, DimensionedLabelledHatchedPlan)
{
    CZorvDbDatabase* db = view->Database();
    // The walls, each drawn with the line command.
    const double corners[5][2] = {{20, 30}, {320, 30}, {320, 230}, {20, 230}, {20, 30}};
    for (int i = 0; i < 4; ++i) {
        CZorvInputScript script;
        Click(script, corners[i][0], corners[i][1]);
        Click(script, corners[i + 1][0], corners[i + 1][1]);
        ASSERT_NE(dynamic_cast<CZorvDbLine*>(Pick(ID_DRAW_BASE + ZorvDb::kCmdLine)), nullptr) << i;
    }
    // The floor outline and a round column: closed curves of the drawing to hatch.
    auto* floor = new CZorvDbPolyline;
    for (const auto& p : {CZorvGePoint2d(40, 50), CZorvGePoint2d(300, 50), CZorvGePoint2d(300, 210),
             CZorvGePoint2d(40, 210)})
        floor->AddVertexAt(floor->NumVerts(), p, 0.0, -1.0, -1.0);
    floor->SetClosed(true);
    Place(floor);
    auto* column = Place(new CZorvDbCircle(CZorvGePoint2d(240, 150), 25));

    // Dimensions from the submenu.
    auto dimension = [&](unsigned long kind) {
        return dynamic_cast<CZorvDbDimension*>(Pick(ID_DRAW_DIM_BASE + kind));
    };
    {
        // Horizontal along the bottom wall, its measured text kept with Enter.
        CZorvInputScript script;
        Click(script, 20, 30);
        Click(script, 320, 30);
        Click(script, 170, 12);
        Enter(script);
        CZorvDbDimension* d = dimension(3);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->dimType(), CZorvDbDimension::kHorizontal);
        EXPECT_STREQ(d->dimensionText(), L"");
    }
    {
        // Vertical along the left wall with a typed text.
        CZorvInputScript script;
        Click(script, 20, 30);
        Click(script, 20, 230);
        Click(script, 6, 130);
        Type(script, L"4000");
        Enter(script);
        CZorvDbDimension* d = dimension(4);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->dimType(), CZorvDbDimension::kVertical);
        EXPECT_STREQ(d->dimensionText(), L"4000");
    }
    {
        // The column's radius.
        CZorvInputScript script;
        Click(script, 240, 175);
        Click(script, 290, 195);
        Enter(script);
        CZorvDbDimension* d = dimension(5);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->dimType(), CZorvDbDimension::kRadial);
    }
    {
        // A leader with boxed text to the column.
        CZorvInputScript script;
        Click(script, 222, 168);
        Click(script, 180, 255);
        Click(script, 150, 255);
        Type(script, L"COLUMN");
        Enter(script);
        CZorvDbDimension* d = dimension(9);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->dimType(), CZorvDbDimension::kLeader);
        EXPECT_STREQ(d->dimensionText(), L"COLUMN");
    }
    // The hatch: DIAG45 picked in the icon list, scale and angle typed; the floor and the column
    // picked, so the column stays an island.
    int icons = 0;
    bool dialogShot = false;
    {
        CZorvInputScript script;
        script.Do([&] {
            CDlgHatchPattern* dlg = CDlgHatchPattern::OpenDialog();
            ASSERT_NE(dlg, nullptr);
            icons = dlg->m_images ? dlg->m_images->GetImageCount() : 0;
            int diag = -1;
            for (int i = 0; i < dlg->m_combo.GetCount(); ++i) {
                CStringW name;
                dlg->m_combo.GetLBText(i, name);
                if (name == L"DIAG45") diag = i;
            }
            ASSERT_GE(diag, 0);
            NMITEMACTIVATE n{};
            n.hdr.hwndFrom = dlg->m_list.m_hWnd;
            n.hdr.idFrom = IDC_ZORV_HATCH_LIST;
            n.hdr.code = NM_CLICK;
            n.iItem = diag;
            dlg->m_list.SetItemState(diag, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
            dlg->SendMessage(WM_NOTIFY, IDC_ZORV_HATCH_LIST, reinterpret_cast<LPARAM>(&n));
            ::SetWindowTextW(::GetDlgItem(dlg->m_hWnd, IDC_ZORV_HATCH_SCALE), L"6");
            ::SetWindowTextW(::GetDlgItem(dlg->m_hWnd, IDC_ZORV_HATCH_ANGLE), L"0");
            if (const char* folder = std::getenv("ZORV_SCREENSHOT")) {
                QApplication::processEvents();
                if (QWidget* host = dlg->HostWidget())
                    dialogShot = host->grab().save(QDir(folder).filePath("zorvdraw-plan-hatch-dialog.png"));
            }
            ::SendMessageW(::GetDlgItem(dlg->m_hWnd, IDOK), BM_CLICK, 0, 0);
        });
        Click(script, 40, 130);  // the floor's left edge
        Click(script, 265, 150); // the column's right side
        Enter(script);
        auto* hatch = dynamic_cast<CZorvDbHatch*>(Pick(ID_DRAW_BASE + ZorvDb::kCmdHatch));
        ASSERT_NE(hatch, nullptr);
        EXPECT_EQ(hatch->Pattern(), CStringW(L"DIAG45"));
        EXPECT_DOUBLE_EQ(hatch->Scale(), 6.0);
        EXPECT_EQ(hatch->Boundaries().size(), 2u);
        EXPECT_EQ(floor->boundaryFlag(), 1);
        EXPECT_EQ(column->boundaryFlag(), 1);
    }
    EXPECT_EQ(icons, 24);
    if (std::getenv("ZORV_SCREENSHOT")) {
        EXPECT_TRUE(dialogShot);
    }

    // The room's label.
    CZorvDbText* label = nullptr;
    {
        CZorvInputScript script;
        Click(script, 70, 120);
        Type(script, L"14");
        Enter(script);
        Enter(script);
        Type(script, L"LIVING");
        Enter(script);
        label = dynamic_cast<CZorvDbText*>(Pick(ID_DRAW_BASE + ZorvDb::kCmdText));
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(std::wstring(label->textString()), L"LIVING");
        EXPECT_DOUBLE_EQ(label->height(), 14.0);
    }
    view->Redraw();
    Shot("zorvdraw-plan.png");

    // Undo takes the label and then the hatch away, one step each (the hatch lets its boundaries
    // go); redo brings both back in order.
    auto* hatch = dynamic_cast<CZorvDbHatch*>(undo->UndoList()[1].idEntity.getPObject());
    ASSERT_NE(hatch, nullptr);
    ASSERT_TRUE(view->UndoStep());
    EXPECT_TRUE(label->isErased());
    EXPECT_FALSE(hatch->isErased());
    ASSERT_TRUE(view->UndoStep());
    EXPECT_TRUE(hatch->isErased());
    EXPECT_EQ(floor->boundaryFlag(), 0);
    EXPECT_EQ(column->boundaryFlag(), 0);
    view->Redraw();
    Shot("zorvdraw-plan-undone.png");
    ASSERT_TRUE(view->RedoStep());
    EXPECT_FALSE(hatch->isErased());
    EXPECT_EQ(floor->boundaryFlag(), 1);
    EXPECT_TRUE(label->isErased());
    ASSERT_TRUE(view->RedoStep());
    EXPECT_FALSE(label->isErased());
    (void)db;
}

} // namespace
