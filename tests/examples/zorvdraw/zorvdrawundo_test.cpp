// ZorvDraw's Undo and Redo: three lines drawn with the line command, two of them selected with a
// window and moved, the move undone and redone (pictures of the main window saved to
// $ZORV_SCREENSHOT at each stage when set).
#include "zorvdrawhostfixture.h"
#include "zorvdrawapp.h"
#include "zorvdrawdoc.h"
#include "zorvdrawframes.h"
#include "zorvdrawresources.h"
#include "zorvdrawview.h"

#include "support/qttestapp.h"

#include "mfcui/afxres.h"
#include "registry/registry.h"
#include "win/zorvinputscript.h"
#include "zorvdb/dbcommand/zorvcommandhandler.h"
#include "zorvdb/dbobject/dbentity/zorvdbline.h"
#include "zorvdb/dbobject/zorvdbblocktable.h"
#include "zorvdb/dbobject/zorvdbblocktablerecord.h"
#include "zorvdb/dbobject/zorvdbdisplaytable.h"
#include "zorvdb/dbtracker/zorvmultientitytracker.h"
#include "zorvdb/dbundo/zorvundohandler.h"
#include "zorvdb/zorvdbdatabase.h"

#include <QDir>
#include <QImage>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <set>
#include <vector>

namespace {

class ZorvDrawUndoTest : public ZorvDrawHostFixture {
protected:
    void SetUp() override { Start({}); }
};


void Shot(const char* name)
{
    if (const char* folder = std::getenv("ZORV_SCREENSHOT"))
        CZorvDrawApp::SaveScreenshot(QDir(folder).filePath(name).toStdString());
}

TEST_F(ZorvDrawUndoTest, DrawThreeLinesMoveTwoUndoRedo)
{
    CZorvDbDatabase* db = view->Database();
    CZorvDbDisplayTableRecord* rec = view->Record();
    ASSERT_NE(rec, nullptr);
    CZorvUndoHandler* undo = view->UndoHandler();
    ASSERT_NE(undo, nullptr);
    HWND w = view->m_hWnd;
    RECT client{};
    ::GetClientRect(w, &client);
    const int cx = client.right / 2, cy = client.bottom / 2;
    auto click = [&](CZorvInputScript& s, int x, int y) { s.MouseMove(w, x, y).ButtonDown(w, x, y).ButtonUp(w, x, y); };
    // Three horizontal lines, each drawn with click, click.
    std::vector<CZorvDbLine*> lines;
    for (int i = 0; i < 3; ++i) {
        CZorvInputScript script;
        const int y = cy - 60 + 60 * i;
        click(script, cx - 150, y);
        script.MouseMove(w, cx - 120, y + 5);
        click(script, cx - 30, y);
        const std::size_t before = undo->UndoList().size();
        view->RunLibraryCommand(ZorvDb::kCmdLine);
        ASSERT_EQ(undo->UndoList().size(), before + 1);
        lines.push_back(dynamic_cast<CZorvDbLine*>(handler->lastCreatedEntity()));
        ASSERT_NE(lines.back(), nullptr);
    }
    view->Redraw();
    Shot("zorvdraw-undo-1-three-lines.png");
    // A window around the first two lines only.
    std::set<CZorvDbEntity*> picked;
    {
        CZorvInputScript script;
        click(script, cx - 170, cy - 80);
        click(script, cx - 10, cy + 20);
        script.Key(w, VK_RETURN);
        EXPECT_EQ(handler->GetEntities(0, &picked), 1);
    }
    EXPECT_EQ(picked, (std::set<CZorvDbEntity*>{lines[0], lines[1]}));
    Shot("zorvdraw-undo-2-selected.png");
    // Move them 200 pixels to the right.
    std::vector<CZorvDbObjectId> ids{lines[0]->objectId(), lines[1]->objectId()};
    const CZorvGePoint2d s0 = lines[0]->StartPoint(), s1 = lines[1]->StartPoint(), s2 = lines[2]->StartPoint();
    {
        CZorvMultiEntityTracker t(view, &ids, ZorvDb::kTransMove);
        t.SetStartPoint(rec->GetLogicalPoint(CPoint(cx - 90, cy)), false);
        CZorvInputScript script;
        script.MouseMove(w, cx, cy + 10);
        click(script, cx + 110, cy);
        EXPECT_EQ(t.Track(view, CPoint(cx - 90, cy)), 1);
    }
    view->Redraw();
    const CZorvGePoint2d m0 = lines[0]->StartPoint();
    EXPECT_GT(m0.x, s0.x);
    EXPECT_NEAR(lines[2]->StartPoint().x, s2.x, 1e-9);
    Shot("zorvdraw-undo-3-moved.png");
    // Undo takes back the move of both, in one step; Redo moves them again.
    ASSERT_TRUE(view->UndoStep());
    EXPECT_NEAR(lines[0]->StartPoint().x, s0.x, 1e-9);
    EXPECT_NEAR(lines[1]->StartPoint().x, s1.x, 1e-9);
    Shot("zorvdraw-undo-4-undone.png");
    ASSERT_TRUE(view->RedoStep());
    EXPECT_NEAR(lines[0]->StartPoint().x, m0.x, 1e-9);
    Shot("zorvdraw-undo-5-redone.png");
    // Four more undos: the move and the three lines, then nothing.
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(view->UndoStep());
    EXPECT_FALSE(view->UndoStep());
    for (CZorvDbLine* l : lines) EXPECT_TRUE(l->isErased());
    view->Redraw();
    Shot("zorvdraw-undo-6-all-undone.png");
    (void)db;
}

TEST_F(ZorvDrawUndoTest, AStepTakenBackOrDoneAgainAfterASaveIsAChangeToSave)
{
    // Saved, then undone: the drawing on the screen is no longer the file's, and closing asks.
    // Each route (the Edit menu's command, which Ctrl+Z and Ctrl+Y send, and the view's own call).
    auto* doc = dynamic_cast<CZorvDrawDoc*>(view->GetDocument());
    ASSERT_NE(doc, nullptr);
    HWND w = view->m_hWnd;
    RECT client{};
    ::GetClientRect(w, &client);
    const int cx = client.right / 2, cy = client.bottom / 2;
    {
        CZorvInputScript script;
        script.MouseMove(w, cx - 100, cy).ButtonDown(w, cx - 100, cy).ButtonUp(w, cx - 100, cy);
        script.MouseMove(w, cx + 100, cy).ButtonDown(w, cx + 100, cy).ButtonUp(w, cx + 100, cy);
        view->RunLibraryCommand(ZorvDb::kCmdLine);
    }
    ASSERT_TRUE(doc->IsModified());
    const std::string path = m_dir.filePath("undo.qdx").toStdString();
    struct Route {
        const char* what;
        std::function<void()> undo, redo;
    } routes[] = {
        {"menu command", [&] { frame->SendMessage(WM_COMMAND, ID_EDIT_UNDO, 0); },
         [&] { frame->SendMessage(WM_COMMAND, ID_EDIT_REDO, 0); }},
        {"the view's call", [&] { EXPECT_TRUE(view->UndoStep()); }, [&] { EXPECT_TRUE(view->RedoStep()); }},
    };
    for (const Route& r : routes) {
        SCOPED_TRACE(r.what);
        ASSERT_TRUE(doc->DoSave(path.c_str()));
        ASSERT_FALSE(doc->IsModified());
        r.undo();
        EXPECT_TRUE(doc->IsModified());
        ASSERT_TRUE(doc->DoSave(path.c_str()));
        r.redo();
        EXPECT_TRUE(doc->IsModified());
    }
    // Nothing to take back changes nothing.
    ASSERT_TRUE(doc->DoSave(path.c_str()));
    EXPECT_FALSE(view->RedoStep());
    EXPECT_FALSE(doc->IsModified());
}

} // namespace
