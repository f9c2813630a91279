// ZorvDraw with the polyline commands: a wall with a tangent arc, a star and a hexagon drawn only
// through commands with clicks and typed keys, an edit of the hexagon that the host must not add
// again, and undo of each (a picture of the main window saved to $ZORV_SCREENSHOT when set).
#include "zorvdrawhostfixture.h"
#include "zorvdrawapp.h"
#include "zorvdrawview.h"

#include "win/zorvinputscript.h"
#include "zorvdb/dbcommand/zorvcommandhandler.h"
#include "zorvdb/dbobject/dbentity/zorvdbpolyline.h"
#include "zorvdb/dbobject/zorvdbblocktable.h"
#include "zorvdb/dbobject/zorvdbblocktablerecord.h"
#include "zorvdb/dbobject/zorvdbdisplaytable.h"
#include "zorvdb/dbundo/zorvundohandler.h"
#include "zorvdb/zorvdbdatabase.h"

#include <QDir>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

class ZorvDrawPolylineTest : public ZorvDrawHostFixture {
protected:
    void SetUp() override { Start({}); }
    // The world point at the fraction (fx, fy) of the view's client area (fy from the bottom).
    CZorvGePoint2d At(double fx, double fy)
    {
        RECT client{};
        ::GetClientRect(view->m_hWnd, &client);
        return view->Record()->GetLogicalPoint(
            CPoint(static_cast<int>(client.right * fx), static_cast<int>(client.bottom * (1.0 - fy))));
    }
    void Keys(CZorvInputScript& s, const std::string& text)
    {
        for (char c : text) {
            int vk = c;
            if (c == ',') vk = 0xBC;
            else if (c == '.') vk = 0xBE;
            else if (c == '-') vk = 0xBD;
            else if (c >= 'a' && c <= 'z') vk = c - 32;
            s.Key(view->m_hWnd, vk, static_cast<char32_t>(c));
        }
    }
    void Point(CZorvInputScript& s, const CZorvGePoint2d& p)
    {
        Keys(s, std::to_string(p.x) + "," + std::to_string(p.y));
        s.Key(view->m_hWnd, VK_RETURN);
    }
    void Line(CZorvInputScript& s, const std::string& text)
    {
        Keys(s, text);
        s.Key(view->m_hWnd, VK_RETURN);
    }
    std::size_t Live()
    {
        std::size_t n = 0;
        for (const CZorvDbObjectId& id : view->Database()->blockTable()->currentSpace()->entities())
            if (auto* e = dynamic_cast<CZorvDbEntity*>(id.getPObject()); e && !e->isErased()) ++n;
        return n;
    }
    static void Shot(const char* name)
    {
        if (const char* folder = std::getenv("ZORV_SCREENSHOT"))
            CZorvDrawApp::SaveScreenshot(QDir(folder).filePath(name).toStdString());
    }
};

TEST_F(ZorvDrawPolylineTest, WallStarAndHexagonThroughCommands)
{
    // The Draw menu and toolbar items of these commands are enabled: the library holds them.
    for (unsigned long id : {6ul, 7ul, 8ul, 9ul, 36ul}) EXPECT_TRUE(CZorvCommandHandler::HasCommand(id)) << id;
    CZorvUndoHandler* undo = view->UndoHandler();
    ASSERT_NE(undo, nullptr);
    // The wall: two straight runs joined by a tangent arc.
    {
        CZorvInputScript s;
        Point(s, At(0.08, 0.15));
        Point(s, At(0.45, 0.15));
        Keys(s, "a");
        Point(s, At(0.6, 0.4));
        Keys(s, "l");
        Point(s, At(0.6, 0.85));
        s.Key(view->m_hWnd, VK_RETURN);
        view->RunLibraryCommand(ZorvDb::kCmdPolyline);
    }
    auto* wall = dynamic_cast<CZorvDbPolyline*>(handler->lastCreatedEntity());
    ASSERT_NE(wall, nullptr);
    EXPECT_TRUE(wall->IsDbEntity());
    ASSERT_EQ(wall->NumVerts(), 4u);
    EXPECT_GT(wall->GetBulgeAt(1), 0.0);
    // A star of five points.
    const std::size_t beforeStar = Live();
    {
        CZorvInputScript s;
        s.Key(view->m_hWnd, VK_RETURN);
        const CZorvGePoint2d c = At(0.25, 0.6);
        Point(s, c);
        const double r = At(0.1, 0).distanceTo(At(0, 0));
        Line(s, std::to_string(r * 0.4));
        Line(s, std::to_string(r));
        view->RunLibraryCommand(ZorvDb::kCmdPolyStar);
    }
    ASSERT_EQ(Live(), beforeStar + 1);
    // A hexagon around a centre with a vertex at the cursor.
    CZorvDbPolyline* hexagon = nullptr;
    {
        CZorvInputScript s;
        Line(s, "6");
        Point(s, At(0.85, 0.3));
        Keys(s, "i");
        Line(s, std::to_string(At(0.08, 0).distanceTo(At(0, 0))));
        view->RunLibraryCommand(ZorvDb::kCmdPolygon);
        hexagon = dynamic_cast<CZorvDbPolyline*>(handler->lastCreatedEntity());
    }
    ASSERT_NE(hexagon, nullptr);
    EXPECT_EQ(hexagon->NumVerts(), 6u);
    EXPECT_TRUE(hexagon->IsClosed());
    view->Redraw();
    Shot("zorvdraw-polyline-plan.png");
    // Opening the hexagon edits an entity of the drawing: nothing more is added.
    const std::size_t entities = Live();
    const std::size_t records = undo->UndoList().size();
    {
        CZorvInputScript s;
        CZorvGePoint2d v0;
        hexagon->GetPointAt(0, v0);
        CZorvGePoint2d v1;
        hexagon->GetPointAt(1, v1);
        const CPoint pick = view->Record()->GetDecivePoint(CZorvGePoint2d((v0.x + v1.x) / 2, (v0.y + v1.y) / 2));
        s.MouseMove(view->m_hWnd, pick.x, pick.y).ButtonDown(view->m_hWnd, pick.x, pick.y).ButtonUp(view->m_hWnd, pick.x, pick.y);
        Keys(s, "o");
        view->RunLibraryCommand(ZorvDb::kCmdPolylineEdit);
    }
    EXPECT_FALSE(hexagon->IsClosed());
    EXPECT_EQ(Live(), entities);
    // One step (with the closing arc it kept, its records are more than one).
    EXPECT_GT(undo->UndoList().size(), records);
    // Undo: the hexagon closes again, then goes; then the star, then the wall.
    ASSERT_TRUE(view->UndoStep());
    EXPECT_TRUE(hexagon->IsClosed());
    EXPECT_EQ(undo->UndoList().size(), records);
    ASSERT_TRUE(view->UndoStep());
    EXPECT_TRUE(hexagon->isErased());
    ASSERT_TRUE(view->UndoStep());
    EXPECT_EQ(Live(), 1u);
    ASSERT_TRUE(view->UndoStep());
    EXPECT_TRUE(wall->isErased());
    EXPECT_FALSE(view->UndoStep());
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(view->RedoStep());
    EXPECT_EQ(Live(), 3u);
    EXPECT_FALSE(hexagon->IsClosed());
}

} // namespace
