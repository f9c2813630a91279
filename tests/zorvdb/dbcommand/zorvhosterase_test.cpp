// What a host does to remove entities, through the library's public calls and commands: erase
// (the entity's own Erase and the erase command), explode (a hatch's boundary, a block insert),
// taking an entity out of the drawing, and undo and redo of each, on a drawing with hatches, a
// dimension and a block insert (whose block holds a hatch of its own). After every step, what the
// drawing shows (each entity as it draws: its lines, arcs and texts) is what saving and reading it
// back gives.
#include "commandfixture.h"
#include "../entityfixture.h"

#include "zorvdb/dbobject/dbentity/dimension/zorvdbhorizontaldimension.h"
#include "zorvdb/dbobject/dbentity/zorvdbblockinsert.h"
#include "zorvdb/dbobject/dbentity/zorvdbcircle.h"
#include "zorvdb/dbobject/dbentity/zorvdbhatch.h"
#include "zorvdb/dbobject/dbentity/zorvdbline.h"
#include "zorvdb/dbobject/dbentity/zorvdbpolyline.h"
#include "zorvdb/dbobject/zorvdbblocktable.h"
#include "zorvdb/dbobject/zorvdbblocktablerecord.h"
#include "zorvdb/dbundo/zorvundohandler.h"
#include "zorvdb/zorvdbhelpers.h"
#include "zorvdb/zorvdblog.h"
#include "zorvdb/zorvdbundoedit.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// (A namespace of its own: its helpers' names stay apart from those of the other tests.)
namespace hosterase {

const ZorvDbEntityClass kArcClass = ZorvDbEntityRegistry::Find(ZorvDb::kArc);
const ZorvDbEntityClass kPolylineClass = ZorvDbEntityRegistry::Find(ZorvDb::kPolyline);

std::vector<std::wstring>& Logged()
{
    static std::vector<std::wstring> lines;
    return lines;
}

// The drawing calls `e` makes, each labelled with `label`; an insert's copies each labelled
// with the insert's kind and their own.
void Record(CZorvDbEntity& e, const std::string& label, std::vector<std::string>& out)
{
    if (auto* insert = dynamic_cast<CZorvDbBlockInsert*>(&e)) {
        for (const CZorvDbObjectId& id : *insert->GetInsertEntity()) {
            auto* copy = static_cast<CZorvDbEntity*>(id.getPObject());
            if (copy->isVisiable()) Record(*copy, label + ">" + std::to_string(copy->classType()), out);
        }
        return;
    }
    HDC hdc = ZorvCreateRecordingDC(1000, 1000);
    CDC dc;
    dc.Attach(hdc);
    e.Draw(&dc);
    for (const CZorvGdiRecord& r : *ZorvRecordsOf(hdc)) {
        std::string line = label + " " + r.call;
        for (const POINT& p : r.points) line += " " + std::to_string(p.x) + "," + std::to_string(p.y);
        char colour[16];
        std::snprintf(colour, sizeof colour, " #%06lx", static_cast<unsigned long>(r.penColor));
        out.push_back(line + colour);
    }
    ::DeleteDC(dc.Detach());
}

// What a drawing shows: every entity of its current space that is not erased, as the drawing
// calls it makes (kind, call, points, pen colour), sorted.
std::vector<std::string> Shown(CZorvDbDatabase& db)
{
    std::vector<std::string> out;
    for (const CZorvDbObjectId& id : db.blockTable()->currentSpace()->entities()) {
        auto* e = static_cast<CZorvDbEntity*>(id.getPObject());
        if (e->isVisiable()) Record(*e, std::to_string(e->classType()), out);
    }
    std::sort(out.begin(), out.end());
    return out;
}

// The same without the kinds: only what is drawn.
std::vector<std::string> Drawn(const std::vector<std::string>& shown)
{
    std::vector<std::string> out;
    for (const std::string& s : shown) out.push_back(s.substr(s.find(' ') + 1));
    std::sort(out.begin(), out.end());
    return out;
}

// The hatch lines the drawing shows (its own hatches' and those of its inserts).
std::size_t HatchLines(const std::vector<std::string>& shown)
{
    return static_cast<std::size_t>(std::count_if(shown.begin(), shown.end(), [](const std::string& s) {
        return s.rfind("13 ", 0) == 0 || s.find(">13 ") != std::string::npos;
    }));
}

// The table's rows act on the fixture from outside it: what they use is public.
class ZorvHostEraseTest : public ZorvCommandTest {
public:
    void SetUp() override
    {
        ZorvCommandTest::SetUp();
        ZorvDbEntityRegistry::Register(ZorvDb::kLine, entitytest::RealClass(ZorvDb::kLine));
        ZorvDbEntityRegistry::Register(ZorvDb::kCircle, entitytest::RealClass(ZorvDb::kCircle));
        ZorvDbEntityRegistry::Register(ZorvDb::kArc, kArcClass);
        ZorvDbEntityRegistry::Register(ZorvDb::kPolyline, kPolylineClass);
        CHatchPattern::SetDefaultFile(CStringW(ZORV_SOURCE_DIR "/data/ZorvLib.hpt"));
        undo = dynamic_cast<CZorvUndoHandler*>(db->undoHandler());
        ASSERT_NE(undo, nullptr);
        Logged().clear();
        oldLog = ZorvDbSetLogSink([](const wchar_t* text) { Logged().push_back(text ? text : L""); });
        Build();
    }
    void TearDown() override
    {
        hostOwned.clear();
        ZorvDbSetLogSink(oldLog);
        CHatchPattern::SetDefaultFile(CStringW());
        ZorvCommandTest::TearDown();
    }

    CZorvDbPolyline* Square(double x, double y, double size)
    {
        auto* pl = new CZorvDbPolyline;
        pl->AppendVertex(CZorvGePoint2d(x, y));
        pl->AppendVertex(CZorvGePoint2d(x + size, y));
        pl->AppendVertex(CZorvGePoint2d(x + size, y + size));
        pl->AppendVertex(CZorvGePoint2d(x, y + size));
        pl->SetClosed(true);
        return pl;
    }
    CZorvDbHatch* HatchOf(CZorvDbEntity* boundary)
    {
        auto* h = new CZorvDbHatch(CStringW(L"DIAG45"), 1.0, 0.0);
        h->setDatabase(db.get());
        EXPECT_TRUE(h->AddBoundary(boundary));
        return h;
    }

    // The drawing: a square hatched with DIAG45 (drawn with an undo record, as the commands
    // add), a hatched circle, a dimension, and an insert of a block that holds a hatched square
    // and a line.
    void Build()
    {
        CZorvDbObjectId id;
        square = Square(2, 2, 8);
        ZorvDbAddEntityWithUndo(*db, square, false, ZorvDbUndo::kAddEntity);
        squareHatch = HatchOf(square);
        db->addEntity(squareHatch, id);
        circle = new CZorvDbCircle(CZorvGePoint2d(20, 6), 3);
        db->addEntity(circle, id);
        db->addEntity(HatchOf(circle), id);
        dimension = new CZorvDbHorizontalDimension(CZorvGePoint2d(2, 14), CZorvGePoint2d(10, 14), CZorvGePoint2d(6, 17),
                                                   nullptr);
        db->addEntity(dimension, id);

        block = new CZorvDbBlockTableRecord(db.get());
        block->setName(L"frame");
        block->setOwnerId(db->blockTable()->objectId());
        ASSERT_TRUE(db->blockTable()->add(block));
        block->initDisplayRec();
        blockSquare = Square(0, 0, 4);
        db->addEntityToBlock(block, blockSquare, id);
        db->addEntityToBlock(block, HatchOf(blockSquare), id);
        blockLine = new CZorvDbLine(CZorvGePoint2d(0, 5), CZorvGePoint2d(4, 5));
        db->addEntityToBlock(block, blockLine, id);
        insert = new CZorvDbBlockInsert(db.get());
        db->addEntity(insert, id);
        insert->SetBlockTableRecord(block);
        insert->SetPosition(CZorvGePoint2d(26, 12));
        insert->setGripPoints();
        square->setGripPoints();
        circle->setGripPoints();
    }

    void Run(ZorvDb::CommandID id)
    {
        unsigned long option = 0;
        handler->DoCommand(id, option);
    }
    CZorvDbDatabase& drawing() { return *db; }
    CZorvCommandHandler& commands() { return *handler; }

    // What the drawing read back from its saved bytes shows.
    std::vector<std::string> SavedAndRead()
    {
        CMemFile out;
        EXPECT_TRUE(db->Save(out));
        auto back = std::make_unique<CZorvDbDatabase>();
        CMemFile in(out.Data());
        EXPECT_TRUE(back->Read(in)) << CStringA(CStringW(back->LastFileError().c_str())).GetString();
        _gpDatabase = back.get();
        std::vector<std::string> shown = Shown(*back);
        _gpDatabase = db.get();
        return shown;
    }

    void ExpectShownIsSaved(const std::string& step)
    {
        const std::vector<std::string> shown = Shown(*db);
        const std::vector<std::string> read = SavedAndRead();
        EXPECT_EQ(shown.size(), read.size()) << step;
        EXPECT_TRUE(shown == read) << step << ": the drawing shows " << HatchLines(shown) << " hatch lines, read back "
                                   << HatchLines(read);
    }

    CZorvUndoHandler* undo = nullptr;
    ZorvDbLogSink oldLog = nullptr;
    std::vector<std::unique_ptr<CZorvDbEntity>> hostOwned;
    CZorvDbPolyline* square = nullptr;
    CZorvDbHatch* squareHatch = nullptr;
    CZorvDbCircle* circle = nullptr;
    CZorvDbHorizontalDimension* dimension = nullptr;
    CZorvDbBlockTableRecord* block = nullptr;
    CZorvDbPolyline* blockSquare = nullptr;
    CZorvDbLine* blockLine = nullptr;
    CZorvDbBlockInsert* insert = nullptr;
};

// One host action per row, each on a drawing of its own: after it, after undo and after redo,
// the drawing shows what saving and reading it gives; `check` looks at what the action left.
TEST_F(ZorvHostEraseTest, WhatTheDrawingShowsAfterEachRemovalIsWhatItSaves)
{
    struct Row {
        const char* name;
        std::function<void(ZorvHostEraseTest&)> action;
        std::function<void(ZorvHostEraseTest&, const std::vector<std::string>& before)> check;
        // The action is one undo step: undo brings back the drawing as it was.
        bool undoRestores = false;
    };
    const auto keepsHatch = [](ZorvHostEraseTest& t, const std::vector<std::string>& before) {
        EXPECT_EQ(HatchLines(Shown(t.drawing())), HatchLines(before)) << "the hatch keeps its lines";
        EXPECT_TRUE(t.square->isErased());
    };
    const std::vector<Row> rows = {
        {"Erase() of a hatch's boundary", [](ZorvHostEraseTest& t) { t.square->Erase(); },
         [&](ZorvHostEraseTest& t, const std::vector<std::string>& before) {
             keepsHatch(t, before);
             EXPECT_FALSE(t.square->IsDbEntity()) << "the caller owns what it erased";
             // The hatch's boundary is now a copy of it that the drawing keeps, erased.
             ASSERT_EQ(t.squareHatch->Boundaries().size(), 1u);
             CZorvDbEntity* kept = t.squareHatch->Boundaries()[0];
             EXPECT_NE(kept, t.square);
             EXPECT_TRUE(kept->isErased());
             EXPECT_TRUE(kept->IsDbEntity());
             EXPECT_TRUE(Logged().empty()) << "nothing is lost";
         }},
        {"erase command on a hatch's boundary",
         [](ZorvHostEraseTest& t) {
             t.commands().DoDragEntity(t.square, CPoint(0, 0));
             t.Run(ZorvDb::kCmdErase);
         },
         keepsHatch, true},
        {"explode command on a hatch's boundary",
         [](ZorvHostEraseTest& t) {
             t.commands().DoDragEntity(t.square, CPoint(0, 0));
             t.Run(ZorvDb::kCmdExplode);
         },
         keepsHatch, true},
        {"undo of the boundary's drawing, the hatch staying", [](ZorvHostEraseTest& t) { t.undo->Undo(); }, keepsHatch},
        {"explode command on the block insert",
         [](ZorvHostEraseTest& t) {
             t.commands().DoDragEntity(t.insert, CPoint(0, 0));
             t.Run(ZorvDb::kCmdExplode);
         },
         [](ZorvHostEraseTest& t, const std::vector<std::string>& before) {
             EXPECT_TRUE(t.insert->isErased());
             EXPECT_TRUE(Drawn(Shown(t.drawing())) == Drawn(before))
                 << "the pieces are what the insert showed, once each";
         },
         true},
        {"erase command on the block insert",
         [](ZorvHostEraseTest& t) {
             t.commands().DoDragEntity(t.insert, CPoint(0, 0));
             t.Run(ZorvDb::kCmdErase);
         },
         [](ZorvHostEraseTest& t, const std::vector<std::string>&) { EXPECT_TRUE(t.insert->isErased()); }, true},
        {"erase command on the dimension",
         [](ZorvHostEraseTest& t) {
             t.commands().DoDragEntity(t.dimension, CPoint(0, 0));
             t.Run(ZorvDb::kCmdErase);
         },
         [](ZorvHostEraseTest& t, const std::vector<std::string>&) { EXPECT_TRUE(t.dimension->isErased()); }, true},
        {"erase command on the hatch",
         [](ZorvHostEraseTest& t) {
             t.commands().DoDragEntity(t.squareHatch, CPoint(0, 0));
             t.Run(ZorvDb::kCmdErase);
         },
         [](ZorvHostEraseTest& t, const std::vector<std::string>&) {
             EXPECT_TRUE(t.squareHatch->isErased());
             EXPECT_FALSE(t.square->isErased()) << "its boundary stays";
         },
         true},
        {"Explode() of the block insert, then its Erase(), as a host does",
         [](ZorvHostEraseTest& t) {
             t.insert->Explode(false);
             t.insert->Erase();
         },
         [](ZorvHostEraseTest& t, const std::vector<std::string>& before) {
             EXPECT_TRUE(Drawn(Shown(t.drawing())) == Drawn(before))
                 << "the pieces are what the insert showed, once each";
         }},
        {"Explode() of a hatch's boundary, then its Erase(), as a host does",
         [](ZorvHostEraseTest& t) {
             t.square->Explode();
             t.square->Erase();
         },
         keepsHatch},
        {"Erase() of the block insert", [](ZorvHostEraseTest& t) { t.insert->Erase(); }, nullptr},
        {"Erase() of the dimension", [](ZorvHostEraseTest& t) { t.dimension->Erase(); }, nullptr},
        {"Erase() of the hatch", [](ZorvHostEraseTest& t) { t.squareHatch->Erase(); },
         [](ZorvHostEraseTest& t, const std::vector<std::string>&) { EXPECT_FALSE(t.square->isErased()); }},
        {"Erase() of a line of the block", [](ZorvHostEraseTest& t) { t.blockLine->Erase(); },
         [](ZorvHostEraseTest& t, const std::vector<std::string>& before) {
             EXPECT_LT(Shown(t.drawing()).size(), before.size()) << "the insert no longer shows the line";
         }},
        {"Erase() of the block's hatch boundary", [](ZorvHostEraseTest& t) { t.blockSquare->Erase(); },
         [](ZorvHostEraseTest& t, const std::vector<std::string>& before) {
             EXPECT_EQ(HatchLines(Shown(t.drawing())), HatchLines(before)) << "the insert's hatch keeps its lines";
             EXPECT_FALSE(t.blockSquare->IsDbEntity());
         }},
        {"DeleteBoundary() of a hatch", [](ZorvHostEraseTest& t) { t.squareHatch->DeleteBoundary(); },
         [](ZorvHostEraseTest& t, const std::vector<std::string>& before) {
             EXPECT_TRUE(t.squareHatch->Boundaries().empty());
             // The square leaves the drawing (the caller's now): no erased copy is kept for a
             // hatch told to let go of it, and the hatch has no lines left.
             EXPECT_TRUE(t.square->isErased());
             EXPECT_FALSE(t.square->IsDbEntity());
             EXPECT_LT(HatchLines(Shown(t.drawing())), HatchLines(before));
         }},
        {"Erase() of a part of the dimension",
         [](ZorvHostEraseTest& t) { t.dimension->subEntities().front()->Erase(); },
         [](ZorvHostEraseTest& t, const std::vector<std::string>& before) {
             EXPECT_TRUE(Shown(t.drawing()) == before) << "refused";
             EXPECT_FALSE(t.dimension->subEntities().front()->isErased());
             ASSERT_EQ(Logged().size(), 1u);
         }},
        {"Erase() of a copy the insert shows",
         [](ZorvHostEraseTest& t) {
             static_cast<CZorvDbEntity*>(t.insert->GetInsertEntity()->begin()->getPObject())->Erase();
         },
         [](ZorvHostEraseTest& t, const std::vector<std::string>& before) {
             EXPECT_TRUE(Shown(t.drawing()) == before) << "refused";
             ASSERT_EQ(Logged().size(), 1u);
         }},
        {"the boundary taken out of the drawing", [](ZorvHostEraseTest& t) { t.drawing().removeEntity(t.square); },
         [](ZorvHostEraseTest& t, const std::vector<std::string>&) {
             EXPECT_TRUE(t.squareHatch->Boundaries().empty()) << "the hatch lets go of it";
             EXPECT_FALSE(t.square->IsDbEntity());
             ASSERT_EQ(Logged().size(), 1u);
             // The host owns it now.
             delete t.square;
             t.square = nullptr;
         }},
        {"Explode() of the hatch", [](ZorvHostEraseTest& t) { t.squareHatch->Explode(); },
         [](ZorvHostEraseTest& t, const std::vector<std::string>& before) {
             EXPECT_EQ(HatchLines(Shown(t.drawing())), HatchLines(before)) << "the hatch stays";
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // A drawing of its own, drawn once (hatches made, the insert's copies built).
        TearDown();
        SetUp();
        const std::vector<std::string> before = Shown(*db);
        ASSERT_GT(HatchLines(before), 20u);
        ExpectShownIsSaved("as built");
        row.action(*this);
        // What the drawing let go of belongs to the host, which frees it at the end.
        const std::vector<CZorvDbEntity*> mine = {square,      squareHatch, circle, dimension,
                                                  blockSquare, blockLine,   insert};
        for (CZorvDbEntity* e : mine)
            if (e && e->isErased() && !e->IsDbEntity()) hostOwned.emplace_back(e);
        if (row.check) row.check(*this, before);
        ExpectShownIsSaved("after the action");
        undo->Undo();
        if (row.undoRestores) { EXPECT_TRUE(Shown(*db) == before) << "undo"; }
        ExpectShownIsSaved("after undo");
        undo->Redo();
        ExpectShownIsSaved("after redo");
    }
}

// The probe of a host: a closed square polyline hatched with DIAG45 and drawn once, then the
// polyline erased through its own Erase(), the drawing saved to memory and read back.
TEST_F(ZorvHostEraseTest, AHatchWhoseBoundaryIsErasedByItsOwnEraseIsReadBackWithItsLines)
{
    const std::size_t lines = HatchLines(Shown(*db));
    ASSERT_GT(lines, 20u);
    square->Erase();
    hostOwned.emplace_back(square); // the caller's now
    const std::vector<std::string> read = SavedAndRead();
    EXPECT_EQ(HatchLines(Shown(*db)), lines) << "shown";
    EXPECT_EQ(HatchLines(read), lines) << "read";
}

// A host written to the entity's contract: what it erased is its own, so it deletes it at once.
// The drawing holds nothing of it afterwards (drawing, saving, reading, undo and closing would
// otherwise reach freed memory), and each hatch keeps its lines, in the file too.
TEST_F(ZorvHostEraseTest, AHostDeletesWhatItErasedAndTheHatchesKeepTheirLines)
{
    const std::size_t lines = HatchLines(Shown(*db));
    ASSERT_GT(lines, 20u);
    const auto eraseAndDelete = [&](auto*& erased) {
        erased->Erase();
        EXPECT_FALSE(erased->IsDbEntity());
        delete erased;
        erased = nullptr;
        EXPECT_EQ(HatchLines(Shown(*db)), lines) << "shown";
        EXPECT_EQ(HatchLines(SavedAndRead()), lines) << "read";
    };
    eraseAndDelete(square);
    eraseAndDelete(circle);
    eraseAndDelete(blockSquare);
    ExpectShownIsSaved("after the three");
    EXPECT_TRUE(Logged().empty());
    // The history still works: the erase command on the hatch, undone and done again.
    commands().DoDragEntity(squareHatch, CPoint(0, 0));
    Run(ZorvDb::kCmdErase);
    EXPECT_TRUE(squareHatch->isErased());
    ExpectShownIsSaved("the hatch erased");
    undo->Undo();
    EXPECT_EQ(HatchLines(Shown(*db)), lines);
    ExpectShownIsSaved("undo");
    undo->Redo();
    ExpectShownIsSaved("redo");
    undo->Undo();
    ExpectShownIsSaved("undo again");
}

// DeleteBoundary on a hatch that the erase command erased (kept in the drawing for undo): its
// boundary leaves the drawing, and undo brings back a hatch without it, as saving shows.
TEST_F(ZorvHostEraseTest, DeleteBoundaryOfAnErasedHatch)
{
    commands().DoDragEntity(squareHatch, CPoint(0, 0));
    Run(ZorvDb::kCmdErase);
    ASSERT_TRUE(squareHatch->isErased());
    ASSERT_TRUE(squareHatch->IsDbEntity());
    squareHatch->DeleteBoundary();
    EXPECT_TRUE(squareHatch->Boundaries().empty());
    EXPECT_FALSE(square->IsDbEntity());
    ExpectShownIsSaved("after DeleteBoundary");
    delete square;
    square = nullptr;
    undo->Undo();
    EXPECT_FALSE(squareHatch->isErased());
    ExpectShownIsSaved("the hatch brought back");
}

// A block of many hatched squares replaced by a block of the same name (as a file holding two
// blocks of one name is read): the hatches go with their boundaries, which is no loss to report.
TEST_F(ZorvHostEraseTest, ABlockOfHatchesReplacedAsAWholeLosesNothingToReport)
{
    const std::size_t indexed = db->boundaryIndex().size();
    auto* tiles = new CZorvDbBlockTableRecord(db.get());
    tiles->setName(L"tiles");
    tiles->setOwnerId(db->blockTable()->objectId());
    ASSERT_TRUE(db->blockTable()->add(tiles));
    tiles->initDisplayRec();
    for (int i = 0; i < 50; ++i) {
        CZorvDbObjectId id;
        CZorvDbPolyline* tile = Square(i * 2.0, 0, 1);
        db->addEntityToBlock(tiles, tile, id);
        db->addEntityToBlock(tiles, HatchOf(tile), id);
    }
    EXPECT_EQ(db->boundaryIndex().size(), indexed + 50);
    auto* fresh = new CZorvDbBlockTableRecord(db.get());
    fresh->setName(L"tiles");
    fresh->setOwnerId(db->blockTable()->objectId());
    ASSERT_TRUE(db->blockTable()->add(fresh));
    EXPECT_TRUE(Logged().empty()) << CStringA(CStringW(Logged().front().c_str())).GetString();
    EXPECT_EQ(db->boundaryIndex().size(), indexed);
    ExpectShownIsSaved("after the replace");
}

} // namespace hosterase
