// ZorvDraw draws one ellipse, elliptical arc, spline, cubic spline, spiral and cobweb with the
// library's commands, each from scripted clicks and keys on the view (a picture of the main
// window is saved to $ZORV_SCREENSHOT when set).
#include "zorvdrawhostfixture.h"

#include "zorvdrawapp.h"
#include "zorvdrawview.h"

#include "win/zorvinputscript.h"
#include "zorvdb/dbobject/dbentity/zorvdbentity.h"
#include "zorvdb/dbundo/zorvundohandler.h"
#include "zorvdb/zorvdbdatabase.h"

#include <QDir>

#include <cstdlib>
#include <functional>

namespace {

// Runs six drawing commands one after another in a single view, feeding each from a queue of mouse
// and key events laid down beforehand. A table row pairs the command's id with the function that
// queues its input and the class type the new entity must have. The loop fills the script, runs
// the command, then reads the result from the front of the undo list. The rows share the view and
// its undo list, so the drawings pile up in table order and the last row is the one undone at the
// end.
class ZorvDrawCurvesTest : public ZorvDrawHostFixture {
protected:
    void SetUp() override { Start({}); }
};

TEST_F(ZorvDrawCurvesTest, OneOfEachCurveDrawnByItsCommand)
{
    CZorvUndoHandler* undo = view->UndoHandler();
    ASSERT_NE(undo, nullptr);
    HWND w = view->m_hWnd;
    RECT client{};
    ::GetClientRect(w, &client);
    const int cx = client.right / 2, cy = client.bottom / 2;
    // Cell centres lie up to 240 pixels across and 90 down from the middle, so these bounds keep
    // every centre inside the client area.
    ASSERT_GT(cx, 250);
    ASSERT_GT(cy, 100);
    auto click = [&](CZorvInputScript& s, int x, int y) { s.MouseMove(w, x, y).ButtonDown(w, x, y).ButtonUp(w, x, y); };
    auto enter = [&](CZorvInputScript& s) { s.Key(w, VK_RETURN); };
    struct Row {
        const char* name;
        ZorvDb::CommandID id;
        int x, y; // the cell's centre, from the view's centre
        // Takes the script and the cell's centre in client coordinates: with cx 400 and cy 300 the
        // ellipse row gets 160, 210.
        std::function<void(CZorvInputScript&, int, int)> steps;
        int classType;
    };
    const Row rows[] = {
        {"ellipse", ZorvDb::kCmdEllipse, -240, -90,
         [&](CZorvInputScript& s, int x, int y) {
             click(s, x, y);
             click(s, x, y - 30);
             // A move without a press gives no point; the third point comes from the click after
             // it.
             s.MouseMove(w, x + 40, y - 20);
             click(s, x + 70, y - 15);
         },
         ZorvDb::kEllipse},
        {"elliptical arc", ZorvDb::kCmdEllipseArc, 0, -90,
         [&](CZorvInputScript& s, int x, int y) {
             click(s, x, y);
             click(s, x, y - 30);
             click(s, x + 70, y);
             click(s, x + 50, y - 50);
             s.MouseMove(w, x - 20, y - 40);
             click(s, x - 10, y + 50);
         },
         ZorvDb::kEllipseArc},
        {"spline", ZorvDb::kCmdSpline, 240, -90,
         [&](CZorvInputScript& s, int x, int y) {
             click(s, x - 80, y + 40);
             click(s, x - 40, y - 50);
             click(s, x + 10, y + 40);
             click(s, x + 50, y - 40);
             click(s, x + 80, y + 30);
             // The point list has no fixed length, so Enter ends it.
             enter(s);
         },
         ZorvDb::kSpline},
        {"cubic spline", ZorvDb::kCmdCSpline, -240, 90,
         [&](CZorvInputScript& s, int x, int y) {
             click(s, x - 80, y + 30);
             click(s, x - 40, y - 50);
             // Ctrl is down for the third click only; it must be let go before the fourth.
             s.Hold(VK_CONTROL, true);
             click(s, x + 10, y + 40);
             s.Hold(VK_CONTROL, false);
             click(s, x + 50, y - 40);
             click(s, x + 80, y + 20);
             enter(s);
         },
         ZorvDb::kCSpline},
        {"spiral", ZorvDb::kCmdSpiral, 0, 90,
         [&](CZorvInputScript& s, int x, int y) {
             s.Key(w, '8', U'8');
             enter(s);
             click(s, x, y);
             click(s, x + 8, y);
             click(s, x + 70, y);
             // This is 20 pixels from the centre, 12 beyond the second click.
             click(s, x + 8 + 12, y);
             enter(s);
             enter(s);
         },
         ZorvDb::kSpiral},
        {"cobweb", ZorvDb::kCmdCobweb, 240, 90,
         [&](CZorvInputScript& s, int x, int y) {
             s.Key(w, '8', U'8');
             enter(s);
             click(s, x, y);
             click(s, x + 20, y);
             click(s, x + 70, y);
             click(s, x + 40, y - 20);
         },
         ZorvDb::kCobweb},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        CZorvInputScript script;
        // The input must be queued first, because the command has already finished when
        // RunLibraryCommand returns.
        r.steps(script, cx + r.x, cy + r.y);
        const std::size_t before = undo->UndoList().size();
        view->RunLibraryCommand(r.id);
        // Exactly one new record is required, which also makes it valid to read front() next.
        ASSERT_EQ(undo->UndoList().size(), before + 1);
        auto* e = dynamic_cast<CZorvDbEntity*>(undo->UndoList().front().idEntity.getPObject());
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->classType(), r.classType);
        EXPECT_FALSE(handler->IsInputActive());
    }
    view->Redraw();
    if (const char* folder = std::getenv("ZORV_SCREENSHOT"))
        CZorvDrawApp::SaveScreenshot(QDir(folder).filePath("zorvdraw-curves.png").toStdString());
    // Undo takes the cobweb away again.
    ASSERT_TRUE(view->UndoStep());
    // The undone record moves to the back of the redo list, where its entity can still be reached
    // but is marked erased.
    EXPECT_TRUE(dynamic_cast<CZorvDbEntity*>(undo->RedoList().back().idEntity.getPObject())->isErased());
}

} // namespace
