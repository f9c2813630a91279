// ZorvDraw drawing a small plan through its commands only: a rectangle room, a circle column, a
// turned box for a table and an arc for a door swing, all typed in the command window; each
// creation is one Undo step. A picture of the main window is saved to $ZORV_SCREENSHOT when set.
#include "zorvdrawhostfixture.h"
#include "zorvdrawapp.h"
#include "zorvdrawframes.h"
#include "zorvdrawview.h"

#include "win/zorvinputscript.h"
#include "zorvdb/dbcommand/zorvcommandhandler.h"
#include "zorvdb/dbobject/dbentity/zorvdbarc.h"
#include "zorvdb/dbobject/dbentity/zorvdbbox.h"
#include "zorvdb/dbobject/dbentity/zorvdbcircle.h"
#include "zorvdb/dbobject/dbentity/zorvdbrect.h"
#include "zorvdb/dbundo/zorvundohandler.h"

#include <QDir>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

namespace {

class ZorvDrawShapesTest : public ZorvDrawHostFixture {
protected:
    void SetUp() override { Start({}); }
    // Types the text into the view and ends it with Enter.
    void Line(CZorvInputScript& s, const std::string& text)
    {
        HWND w = view->m_hWnd;
        for (char c : text) {
            int vk = c;
            if (c == ',') vk = 0xBC;
            else if (c == '.') vk = 0xBE;
            else if (c == '-') vk = 0xBD;
            else if (c >= 'a' && c <= 'z') vk = c - 32;
            s.Key(w, vk, static_cast<char32_t>(c));
        }
        s.Key(w, VK_RETURN);
    }
    void Keyword(CZorvInputScript& s, char c) { s.Key(view->m_hWnd, c - 32, static_cast<char32_t>(c)); }
};

TEST_F(ZorvDrawShapesTest, APlanDrawnThroughCommands)
{
    CZorvUndoHandler* undo = view->UndoHandler();
    ASSERT_NE(undo, nullptr);
    for (unsigned long id : {ZorvDb::kCmdArc, ZorvDb::kCmdCircle, ZorvDb::kCmdRect, ZorvDb::kCmdBox})
        EXPECT_TRUE(CZorvCommandHandler::HasCommand(id)) << id;
    {
        SCOPED_TRACE("room");
        CZorvInputScript s;
        Line(s, "0,0");
        Line(s, "600,400");
        view->RunLibraryCommand(ZorvDb::kCmdRect);
        auto* room = dynamic_cast<CZorvDbRect*>(handler->lastCreatedEntity());
        ASSERT_NE(room, nullptr);
        EXPECT_DOUBLE_EQ(room->right, 600.0);
        EXPECT_DOUBLE_EQ(room->bottom, 400.0);
    }
    CZorvDbCircle* column = nullptr;
    {
        SCOPED_TRACE("column");
        CZorvInputScript s;
        Line(s, "150,200");
        Line(s, "25");
        view->RunLibraryCommand(ZorvDb::kCmdCircle);
        column = dynamic_cast<CZorvDbCircle*>(handler->lastCreatedEntity());
        ASSERT_NE(column, nullptr);
        EXPECT_DOUBLE_EQ(column->Radius(), 25.0);
    }
    {
        SCOPED_TRACE("table");
        CZorvInputScript s;
        Line(s, "330,220");
        Line(s, "450,280");
        Line(s, "30");
        view->RunLibraryCommand(ZorvDb::kCmdBox);
        auto* table = dynamic_cast<CZorvDbBox*>(handler->lastCreatedEntity());
        ASSERT_NE(table, nullptr);
        EXPECT_DOUBLE_EQ(table->Width(), 120.0);
        EXPECT_NEAR(table->Rotation(), 3.141592653589793 / 6, 1e-12);
    }
    {
        SCOPED_TRACE("door swing");
        CZorvInputScript s;
        Keyword(s, 'c');
        Line(s, "600,100");
        Keyword(s, 'r');
        Line(s, "90");
        Line(s, "90");
        Line(s, "180");
        view->RunLibraryCommand(ZorvDb::kCmdArc);
        auto* swing = dynamic_cast<CZorvDbArc*>(handler->lastCreatedEntity());
        ASSERT_NE(swing, nullptr);
        EXPECT_DOUBLE_EQ(swing->Radius(), 90.0);
        EXPECT_NEAR(swing->EndPoint().x, 510.0, 1e-9);
    }
    EXPECT_EQ(undo->UndoList().size(), 4u);
    view->ZoomExtents();
    view->Redraw();
    if (const char* folder = std::getenv("ZORV_SCREENSHOT"))
        CZorvDrawApp::SaveScreenshot(QDir(folder).filePath("zorvdraw-plan-shapes.png").toStdString());
    // Undo takes back the creations one by one.
    ASSERT_TRUE(view->UndoStep());
    ASSERT_TRUE(view->UndoStep());
    ASSERT_TRUE(view->UndoStep());
    EXPECT_TRUE(column->isErased());
}

} // namespace
