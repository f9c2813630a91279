// The trackers of texts, dimensions, block references and hatches: which grip moves what, the
// record of each committed drag, and undo and redo of it.
#include "../dbcommand/commandfixture.h"
#include "../entityfixture.h"

#include "zorvdb/dbobject/dbentity/dimension/zorvdbaligneddimension.h"
#include "zorvdb/dbobject/dbentity/dimension/zorvdbhorizontaldimension.h"
#include "zorvdb/dbobject/dbentity/dimension/zorvdbradialdimension.h"
#include "zorvdb/dbobject/dbentity/dimension/zorvdb2lineangulardimension.h"
#include "zorvdb/dbobject/dbentity/zorvdbblockinsert.h"
#include "zorvdb/dbobject/dbentity/zorvdbcircle.h"
#include "zorvdb/dbobject/dbentity/zorvdbhatch.h"
#include "zorvdb/dbobject/dbentity/zorvdbsymbol.h"
#include "zorvdb/dbobject/dbentity/zorvdbtext.h"
#include "zorvdb/dbobject/zorvdbtextstyletable.h"
#include "zorvdb/dbtracker/zorvdbblockinserttracker.h"
#include "zorvdb/dbobject/dbentity/dimension/zorvdimensiontracker.h"
#include "zorvdb/dbtracker/zorvmultientitytracker.h"
#include "zorvdb/dbtracker/zorvtexttracker.h"
#include "zorvdb/dbundo/zorvundohandler.h"
#include "gdi/zorvrecordingdc.h"
#include "zorvdb/dbobject/dbentity/zorvdbline.h"

#include <cmath>

namespace {

// Plays scripted mouse and keyboard input into trackers and compares the entity, the return code
// and the undo records with what the input should give. Most tests add an entity, let Drag pull
// one of its grips through the handler, and then step the undo handler back and forward. Expected
// positions come from At and not from the raw coordinates, because the trackers see whole device
// pixels. The trackers, the undo handler and the drawing context are shared through the base
// fixture, so each step starts by clearing or undoing what the step before it left.
class ZorvOwnTrackerTest : public ZorvCommandTest {
protected:
    void SetUp() override
    {
        // The base set-up has to run first, since the undo handler fetched below comes out of the
        // database it creates.
        ZorvCommandTest::SetUp();
        ZorvDbEntityRegistry::Register(ZorvDb::kLine, entitytest::RealClass(ZorvDb::kLine));
        ZorvDbEntityRegistry::Register(ZorvDb::kCircle, entitytest::RealClass(ZorvDb::kCircle));
        // Borrowed from the database and never deleted here. A fatal failure on the next line
        // keeps the test body from running with a null handler.
        undo = dynamic_cast<CZorvUndoHandler*>(db->undoHandler());
        ASSERT_NE(undo, nullptr);
        // Texts measure with the stroke fonts the default text style names.
        ZorvDbSetVectorFontPath(CStringW(ZORV_SOURCE_DIR "/data/font").GetString());
    }
    void TearDown() override
    {
        // The font path is set through a free function and would outlive this fixture, so it is
        // cleared again for the tests that follow.
        ZorvDbSetVectorFontPath(L"");
        ZorvCommandTest::TearDown();
    }
    CZorvGePoint2d At(double x, double y)
    {
        // World to device and back: Dev rounds to a pixel, DPtoLP returns logical units, and 100
        // of those make one world unit. The result is the world point the tracker really gets for
        // a mouse event at (x, y), which may differ slightly from (x, y).
        CPoint p = Dev(x, y);
        dc->DPtoLP(&p);
        return CZorvGePoint2d(p.x / 100.0, p.y / 100.0);
    }
    template <typename T>
    T* add(T* e)
    {
        // The id is not needed because the tests keep the pointer. The grips are computed after
        // the entity has joined the database; a test that changes the entity afterwards has to
        // call setGripPoints again.
        CZorvDbObjectId id;
        db->addEntity(e, id);
        e->setGripPoints();
        return e;
    }
    // Drags the grip at `from` to (tx, ty) and answers the number of records it added.
    std::size_t Drag(CZorvDbEntity* e, const CZorvGePoint2d& from, double tx, double ty)
    {
        // A tracker left by an earlier drag would make the count below 2 instead of 1.
        handler->ClearTracker(false);
        handler->DoDragEntity(e, CPoint());
        // This has to be an EXPECT: the ASSERT macros return without a value and do not compile in
        // a function that returns one.
        EXPECT_EQ(handler->TrackerCount(), 1u);
        CZorvInputScript script;
        // The drag passes through the midpoint first, so a tracker that added up each move's
        // distance from the start would overshoot the target.
        Move(script, (from.x + tx) / 2, (from.y + ty) / 2);
        Move(script, tx, ty);
        const CPoint up = Dev(tx, ty);
        script.ButtonUp(hwnd(), up.x, up.y);
        // Taken just before the loop runs, so the result is the growth caused by this drag alone,
        // whatever older records the list holds.
        const std::size_t before = undo->UndoList().size();
        // The button goes down on the grip's own pixel; the script then supplies the moves and the
        // release.
        handler->TrackTracker(view, Dev(from.x, from.y));
        handler->ClearTracker(false);
        return undo->UndoList().size() - before;
    }
    static void ExpectNear(const CZorvGePoint2d& p, const CZorvGePoint2d& q, double tol = 1e-9)
    {
        EXPECT_NEAR(p.x, q.x, tol);
        EXPECT_NEAR(p.y, q.y, tol);
    }
    // Set in SetUp for each test; the database keeps ownership.
    CZorvUndoHandler* undo = nullptr;
};

TEST_F(ZorvOwnTrackerTest, FactoryGivesEachClassItsTracker)
{
    // The four entities live on the stack and join no database, so the choice of tracker can
    // depend only on the entity and the options passed.
    CZorvDbText text(CZorvGePoint2d(1, 1), L"a", CZorvDbObjectId(), 2.0, 0.0);
    CZorvDbHorizontalDimension dim(CZorvGePoint2d(0, 0), CZorvGePoint2d(5, 0), CZorvGePoint2d(2, 3), nullptr);
    CZorvDbBlockInsert insert;
    CZorvDbHatch hatch(L"LINE", 1.0, 0.0);
    struct Row {
        CZorvDbEntity* e;
        int type;
    } rows[] = {{&text, 12}, {&dim, 17}, {&insert, 14}, {&hatch, 18}};
    for (const Row& r : rows) {
        // The caller owns what CreateTracker returns. Each tracker is destroyed at the end of its
        // pass, while its entity still exists.
        std::unique_ptr<CZorvDbEntityTracker> t(handler->CreateTracker(view, r.e, ZorvDb::kTransNone, false));
        ASSERT_NE(t, nullptr) << r.type;
        EXPECT_EQ(t->TrackType(), r.type);
    }
}

TEST_F(ZorvOwnTrackerTest, TextGripsMoveStretchAndGrowAndUndoPutsThemBack)
{
    auto* text = new CZorvDbText(CZorvGePoint2d(10, 10), L"Text", db->currentTextStyleId(), 2.0, 0.0);
    text->setDatabase(db.get());
    add(text);
    // Guards the ratios below: a text that could not be measured would have both grips in nearly
    // the same place, and the width test would divide by almost zero.
    ASSERT_GT(text->getGripPoint(0).distanceTo(text->getGripPoint(1)), 1.0);
    const CZorvGePoint2d pos = text->position();
    // Grip 1 twice as far from grip 0 doubles the width factor.
    {
        // Copies, not references, so they keep the grip positions from before the drag when the
        // expected factor is worked out.
        const CZorvGePoint2d g0 = text->getGripPoint(0), g1 = text->getGripPoint(1);
        const double wf = text->widthFactor();
        // With grips 4 units apart the target lies 8 units from grip 0, on the same line, so the
        // factor should double.
        const CZorvGePoint2d target = g0 + (g1 - g0) * 2.0;
        ASSERT_EQ(Drag(text, g1, target.x, target.y), 1u);
        // The exact check uses the pixel the cursor reached; the check against 2.0 is loose
        // because that pixel may lie a little off the target.
        const CZorvGePoint2d reached = At(target.x, target.y);
        EXPECT_NEAR(text->widthFactor(), wf * g0.distanceTo(reached) / g0.distanceTo(g1), 1e-9);
        EXPECT_NEAR(text->widthFactor(), 2.0 * wf, 0.1);
        // A reference into the undo list, so it is read before Undo changes the list.
        const tagUndoEditEntity& rec = undo->UndoList().back();
        EXPECT_EQ(rec.nEditKind, ZorvDbUndo::kScale);
        EXPECT_EQ(rec.nIndex, 1);
        ASSERT_TRUE(undo->Undo());
        EXPECT_NEAR(text->widthFactor(), wf, 1e-12);
        ASSERT_TRUE(undo->Redo());
        EXPECT_NEAR(text->widthFactor(), wf * g0.distanceTo(reached) / g0.distanceTo(g1), 1e-9);
        // Leaves the text with its first width, so the next block starts from a known shape.
        ASSERT_TRUE(undo->Undo());
    }
    // Grip 3 sets the height to the distance from the position.
    {
        const double h = text->height();
        // The position is (10, 10) and the cursor goes to (10, 16), so the height grows from 2 to
        // about 6. The grip is read afresh, since the drag and undo above changed the width in
        // between.
        ASSERT_EQ(Drag(text, text->getGripPoint(3), 10, 16), 1u);
        EXPECT_NEAR(text->height(), pos.distanceTo(At(10, 16)), 1e-9);
        ASSERT_TRUE(undo->Undo());
        EXPECT_NEAR(text->height(), h, 1e-12);
    }
    // Grip 0 puts the position on the cursor, and undo puts it back exactly.
    {
        ASSERT_EQ(Drag(text, text->getGripPoint(0), 20, 20), 1u);
        // The position must land on the cursor itself, not be shifted by the distance dragged.
        ExpectNear(text->position(), At(20, 20));
        EXPECT_EQ(undo->UndoList().back().nEditKind, ZorvDbUndo::kMove);
        ASSERT_TRUE(undo->Undo());
        ExpectNear(text->position(), pos, 1e-9);
    }
}

TEST_F(ZorvOwnTrackerTest, DimensionGripsAndTheirUndo)
{
    auto* dim = add(new CZorvDbHorizontalDimension(CZorvGePoint2d(5, 5), CZorvGePoint2d(25, 5), CZorvGePoint2d(15, 12),
                                                   nullptr));
    dim->setDatabase(db.get());
    // add computed the grips before the dimension had its sub-entities, so both are built here in
    // this order: first the parts, then the grips.
    dim->GenerateSubEntities();
    dim->setGripPoints();
    ASSERT_EQ(dim->gripPoints().size(), 4u);
    // Grip 2 moves the first extension-line point; undo returns it exactly.
    ASSERT_EQ(Drag(dim, dim->getGripPoint(2), 8, 3), 1u);
    ExpectNear(dim->startPoint(), At(8, 3));
    const tagUndoEditEntity& rec = undo->UndoList().back();
    EXPECT_EQ(rec.nEditKind, ZorvDbUndo::kMovePoint);
    // The record names the grip that was dragged, which is how undo knows which of the dimension's
    // points to put back.
    EXPECT_EQ(rec.nIndex, 2);
    ASSERT_TRUE(undo->Undo());
    ExpectNear(dim->startPoint(), CZorvGePoint2d(5, 5), 1e-9);
    // Undo restores the defining point but leaves the drawn parts to be rebuilt, which is why
    // GenerateSubEntities is called again before the next grip is used.
    EXPECT_TRUE(dim->isRegenerateMarked());
    ASSERT_TRUE(undo->Redo());
    ExpectNear(dim->startPoint(), At(8, 3), 1e-9);
    ASSERT_TRUE(undo->Undo());
    // Grip 0 moves the text by its offset.
    dim->GenerateSubEntities();
    dim->setGripPoints();
    // Kept by value, because the drag changes the offset inside the dimension.
    const CZorvGeVector2d offset0 = dim->textOffset();
    ASSERT_EQ(Drag(dim, dim->getGripPoint(0), 15, 20), 1u);
    EXPECT_NE(dim->textOffset(), offset0);
    ASSERT_TRUE(undo->Undo());
    EXPECT_NEAR(dim->textOffset().x, offset0.x, 1e-9);
    EXPECT_NEAR(dim->textOffset().y, offset0.y, 1e-9);
}

TEST_F(ZorvOwnTrackerTest, RadiusLeaderGripMeasuresFromTheRightPointAndUndoBringsTheTypedTextBack)
{
    auto* dim = add(new CZorvDbRadialDimension(CZorvGePoint2d(20, 15), CZorvGePoint2d(25, 15), 8.0, L"R typed"));
    dim->setDatabase(db.get());
    dim->GenerateSubEntities();
    dim->setGripPoints();
    ASSERT_GE(dim->gripPoints().size(), 3u);
    // The first row depends on the style's arrow size, so it is read from the database and not
    // written as a number.
    const double arrow = db->dimensionStyle().arrowSize;
    struct Row {
        double x;
        bool fromCentre;
    } rows[] = {{25 + arrow / 2, false}, {34, true}};
    // The circle has its centre at (20, 15) and a radius of 5. Half an arrow beyond the chord
    // point, the length is measured from the chord point and comes to about half an arrow; at x =
    // 34 it is measured from the centre and comes to about 14.
    for (const Row& r : rows) {
        SCOPED_TRACE(r.x);
        // Two records are expected, one for the length and one for the text that the drag
        // replaces.
        ASSERT_EQ(Drag(dim, dim->getGripPoint(2), r.x, 15), 2u);
        const CZorvGePoint2d p = At(r.x, 15);
        EXPECT_NEAR(dim->leaderLength(), r.fromCentre ? dim->center().distanceTo(p) : dim->chordPoint().distanceTo(p), 1e-9);
        EXPECT_NE(std::wstring(dim->dimensionText()), L"R typed");
        // One step holds both records: undo brings the length and the typed text back.
        ASSERT_TRUE(undo->Undo());
        EXPECT_NEAR(dim->leaderLength(), 8.0, 1e-12);
        EXPECT_EQ(std::wstring(dim->dimensionText()), L"R typed");
        // Undo changed the length, so parts and grips are rebuilt before the next row picks up
        // grip 2.
        dim->GenerateSubEntities();
        dim->setGripPoints();
    }
    // Grip 1 slides the chord point around the circle; undo puts it back on its place.
    const CZorvGePoint2d chord = dim->chordPoint();
    // The cursor ends 10 units from the centre, yet the chord point has to stay 5 away, so only
    // its direction may follow the cursor.
    ASSERT_EQ(Drag(dim, dim->getGripPoint(1), 20, 25), 1u);
    EXPECT_NEAR(dim->center().distanceTo(dim->chordPoint()), 5.0, 1e-9);
    ASSERT_TRUE(undo->Undo());
    ExpectNear(dim->chordPoint(), chord, 1e-9);
}

TEST_F(ZorvOwnTrackerTest, BlockReferenceGripMovesItAndRecordsOneMove)
{
    auto* insert = add(new CZorvDbBlockInsert());
    insert->SetPosition(CZorvGePoint2d(10, 10));
    // The grip computed in add belongs to the position before SetPosition and would send the drag
    // to the wrong place.
    insert->setGripPoints();
    ASSERT_EQ(insert->gripPoints().size(), 1u);
    const CZorvGePoint2d from = insert->getGripPoint(0);
    ASSERT_EQ(Drag(insert, from, 20, 15), 1u);
    // The reference moves by the distance between two mouse positions, so both ends are rounded to
    // pixels before subtracting. Using the exact (10, 10) as the start could be off by part of a
    // pixel.
    const CZorvGeVector2d d = At(20, 15) - At(from.x, from.y);
    ExpectNear(insert->Position(), CZorvGePoint2d(10, 10) + d);
    const tagUndoEditEntity& rec = undo->UndoList().back();
    EXPECT_EQ(rec.nEditKind, ZorvDbUndo::kMove);
    // The grip follows the reference.
    ExpectNear(insert->getGripPoint(0), insert->Position());
    ASSERT_TRUE(undo->Undo());
    ExpectNear(insert->Position(), CZorvGePoint2d(10, 10), 1e-9);
}

TEST_F(ZorvOwnTrackerTest, MovingAHatchMovesItsBoundaryAndUndoOfCreationReleasesIt)
{
    auto* circle = add(new CZorvDbCircle(CZorvGePoint2d(20, 15), 5.0));
    auto* hatch = new CZorvDbHatch(L"LINE", 1.0, 0.0);
    // The boundaries are handed over before the hatch joins the database and before MakeHatch,
    // which needs them to fill and to place the base point.
    std::set<CZorvDbEntity*> set{circle};
    hatch->SetBoundaries(set);
    add(hatch);
    // Generation puts the base point, the grip, in the middle of the boundaries.
    ASSERT_TRUE(hatch->MakeHatch());
    hatch->setGripPoints();
    ASSERT_EQ(hatch->gripPoints().size(), 1u);
    ExpectNear(hatch->getGripPoint(0), CZorvGePoint2d(20, 15), 1e-9);
    const CZorvGePoint2d from = hatch->getGripPoint(0);
    ASSERT_EQ(Drag(hatch, from, from.x + 5, from.y + 3), 1u);
    const CZorvGeVector2d d = At(from.x + 5, from.y + 3) - At(from.x, from.y);
    ASSERT_EQ(hatch->Boundaries().size(), 1u);
    // Read from the hatch after the drag, so the test looks at the boundary the hatch now holds.
    // The same pointer is used through the undo and redo below, so the circle has to stay alive
    // throughout.
    auto* moved = dynamic_cast<CZorvDbCircle*>(hatch->Boundaries()[0]);
    ASSERT_NE(moved, nullptr);
    ExpectNear(moved->Center(), CZorvGePoint2d(20, 15) + d, 1e-9);
    ASSERT_TRUE(undo->Undo());
    ExpectNear(moved->Center(), CZorvGePoint2d(20, 15), 1e-9);

    // A created hatch undone is erased and its boundary stops being one; redo restores both.
    tagUndoEditEntity created;
    // The record is built by hand because add left none for the hatch. It carries only the kind
    // and the id, from which undo must find the hatch and its boundaries.
    created.nEditKind = ZorvDbUndo::kAddedEntity;
    created.idEntity = hatch->objectId();
    ZorvDbAddUndo(created);
    ASSERT_TRUE(undo->Undo());
    // Undoing a creation marks the hatch as erased but does not free it, so the pointer stays
    // usable and redo can bring back the same object.
    EXPECT_TRUE(hatch->isErased());
    EXPECT_EQ(moved->boundaryFlag(), 0);
    ASSERT_TRUE(undo->Redo());
    EXPECT_FALSE(hatch->isErased());
    EXPECT_EQ(moved->boundaryFlag(), 1);
}

// A point typed while a text (or a circle) is moved (3005) ends the loop with the work copy left
// on the screen as it stands, where a line's loop draws its work copy once more (which takes it
// off): the records of the loop's drawing from the moment the point is typed.
TEST_F(ZorvOwnTrackerTest, ATypedPointLeavesTheTextsWorkCopyAsItStands)
{
    auto* text = new CZorvDbText(CZorvGePoint2d(10, 10), L"Text", db->currentTextStyleId(), 2.0, 0.0);
    text->setDatabase(db.get());
    add(text);
    auto* line = add(new CZorvDbLine(CZorvGePoint2d(5, 5), CZorvGePoint2d(15, 5)));
    auto* circle = add(new CZorvDbCircle(CZorvGePoint2d(30, 30), 4.0));
    // The loops draw on a recording context with the view's mapping.
    HDC hdc = ZorvCreateRecordingDC(400, 300);
    CDC recording;
    recording.Attach(hdc);
    // The mode comes first because Windows ignores extents in the fixed mapping modes, and the
    // window extent goes before the viewport extent, as the isotropic mode requires.
    recording.SetMapMode(dc->GetMapMode());
    recording.SetWindowOrg(dc->GetWindowOrg());
    recording.SetWindowExt(dc->GetWindowExt());
    recording.SetViewportOrg(dc->GetViewportOrg());
    recording.SetViewportExt(dc->GetViewportExt());
    db->setViewDC(&recording);
    // Two records match when the call, the points and the text agree; other drawing state is left
    // out of the comparison. The size check comes before the loop so that it cannot read past the
    // shorter list.
    const auto same = [](const CZorvGdiRecord& a, const CZorvGdiRecord& b) {
        if (a.call != b.call || a.points.size() != b.points.size() || a.text != b.text) return false;
        for (std::size_t i = 0; i < a.points.size(); ++i)
            if (a.points[i].x != b.points[i].x || a.points[i].y != b.points[i].y) return false;
        return true;
    };
    struct Row {
        const char* name;
        CZorvDbEntity* entity;
        CZorvGePoint2d start;
        int drawsAfterTyping;
    } rows[] = {{"text", text, text->position(), 0},
        {"circle", circle, CZorvGePoint2d(30, 30), 0},
        {"line", line, CZorvGePoint2d(5, 5), 1}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        // One list serves the three rows, so it is cleared to keep an earlier row's drawing out of
        // the count.
        std::vector<CZorvGdiRecord>& records = *ZorvRecordsOf(hdc);
        records.clear();
        std::size_t typedAt = 0;
        {
            // The tracker is destroyed at the end of this block, before the records are counted,
            // so anything it draws on its way out is included.
            std::unique_ptr<CZorvDbEntityTracker> t(handler->CreateTracker(view, r.entity, ZorvDb::kTransMove, false));
            ASSERT_NE(t, nullptr);
            t->SetStartPoint(r.start, false);
            CZorvInputScript script;
            Move(script, 20, 15);
            // Runs inside the input script, after the mouse move and before the first typed
            // character, and so marks where the drawing caused by typing begins.
            script.Do([&] { typedAt = records.size(); });
            Type(script, L"5,5");
            Enter(script);
            ASSERT_EQ(t->Track(view, Dev(r.start.x, r.start.y), -1), Return_Struct::kPoint);
        }
        // The work copy as the mouse left it: the entity moved from the start to the cursor.
        std::unique_ptr<CZorvDbEntity> work(r.entity->CopyEntity());
        // The copy is taken after the loop, which counts on a typed point leaving the entity
        // itself where it was. The shift runs from the exact start to the cursor's pixel, the same
        // two points the tracker had.
        work->TranslateBy(At(20, 15) - r.start);
        HDC alone = ZorvCreateRecordingDC(400, 300);
        CDC aloneDc;
        aloneDc.Attach(alone);
        work->Draw(&aloneDc);
        // Copied out before the context is deleted, because the comparison below still needs the
        // records.
        const std::vector<CZorvGdiRecord> image = *ZorvRecordsOf(alone);
        ::DeleteDC(aloneDc.Detach());
        ASSERT_FALSE(image.empty());
        ASSERT_LE(typedAt, records.size());
        int draws = 0;
        // The first record of the image stands for a whole drawing of it, so each match counts as
        // one draw.
        for (std::size_t i = typedAt; i < records.size(); ++i) draws += same(records[i], image.front());
        EXPECT_EQ(draws, r.drawsAfterTyping);
    }
    // The database must let go of the recording context before that local object goes away.
    db->setViewDC(dc.get());
    ::DeleteDC(recording.Detach());
}

// The selection transforms move and turn a symbol's placement and record it, so undo has to take
// the symbol back and redo forward again.
TEST_F(ZorvOwnTrackerTest, SymbolMovedOrTurnedBySelectionTransformsComesBackWithUndo)
{
    struct Row {
        const char* name;
        ZorvDb::TransFormOption option;
        double px, py;
        int kind;
    } rows[] = {
        {"move", ZorvDb::kTransMove, 18, 14, ZorvDbUndo::kMove},
        {"rotate", ZorvDb::kTransRotate, 10, 20, ZorvDbUndo::kRotate},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        auto* symbol = add(new CZorvDbSymbol());
        symbol->SetPosition(CZorvGePoint2d(14, 12));
        const CZorvGePoint2d before = symbol->Position();
        std::vector<CZorvDbObjectId> ids{symbol->objectId()};
        {
            // The tracker works through a pointer to ids, so the list has to outlive it. The block
            // ends the tracker before the results are checked.
            CZorvMultiEntityTracker t(view, &ids, r.option);
            t.SetStartPoint(At(10, 10), false);
            CZorvInputScript script;
            // Set slightly off the straight path, so the result shows that only the final position
            // counts.
            Move(script, (10 + r.px) / 2 + 0.3, (10 + r.py) / 2 + 0.7);
            Move(script, r.px, r.py);
            const CPoint p = Dev(r.px, r.py);
            script.ButtonDown(hwnd(), p.x, p.y).ButtonUp(hwnd(), p.x, p.y);
            ASSERT_EQ(t.Track(view, Dev(10, 10)), 1);
        }
        const CZorvGePoint2d after = symbol->Position();
        // Without a clear change of place, the undo check below would pass even if undo did
        // nothing.
        ASSERT_GT(after.distanceTo(before), 1.0);
        ASSERT_FALSE(undo->UndoList().empty());
        EXPECT_EQ(undo->UndoList().front().nEditKind, r.kind);
        ASSERT_TRUE(undo->Undo());
        ExpectNear(symbol->Position(), before, 1e-9);
        ASSERT_TRUE(undo->Redo());
        ExpectNear(symbol->Position(), after, 1e-9);
    }
}

} // namespace
