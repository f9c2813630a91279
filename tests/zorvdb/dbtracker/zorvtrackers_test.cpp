// The trackers with scripted input: the line command and the line's grips, the selection modes,
// the transforms of a selection with their one undo step, and the display tracker.
#include "../shapefixture.h"

#include "zorvdb/dbobject/dbentity/zorvdbline.h"
#include "zorvdb/dbobject/dbentity/zorvdbtext.h"
#include "zorvdb/dbtracker/zorvdbdisplaytracker.h"
#include "zorvdb/dbtracker/zorvdbselectiontracker.h"
#include "zorvdb/dbtracker/zorvlinetracker.h"
#include "zorvdb/dbtracker/zorvmultientitytracker.h"
#include "zorvdb/dbundo/zorvundohandler.h"
#include "zorvge/gemath/zorvge.h"

#include <cmath>
#include <set>

namespace {

using ZorvGe::kPi;

// Adds to the shape fixture what the line tests share: a short way to put a line into the drawing
// and a count of the entities in the current space.
class ZorvTrackerTest : public ZorvShapeTest {
protected:
    CZorvDbLine* addLine(double x1, double y1, double x2, double y2)
    {
        return add(new CZorvDbLine(CZorvGePoint2d(x1, y1), CZorvGePoint2d(x2, y2)));
    }
    std::size_t entityCount() { return db->blockTable()->currentSpace()->entities().size(); }
};

TEST_F(ZorvTrackerTest, LineCommandClickClickAddsOneLine)
{
    // The input is queued first, because DoCommand runs its own input loop and does not return
    // until the command has ended or was cancelled.
    CZorvInputScript script;
    Click(script, 5, 5);
    Move(script, 10, 8);
    Click(script, 20, 15);
    unsigned long option = 0;
    CZorvDbEntity* e = handler->DoCommand(ZorvDb::kCmdLine, option);
    ASSERT_NE(e, nullptr);
    auto* line = dynamic_cast<CZorvDbLine*>(e);
    ASSERT_NE(line, nullptr);
    ExpectNear(line->StartPoint(), At(5, 5));
    ExpectNear(line->EndPoint(), At(20, 15));
    EXPECT_EQ(handler->lastCreatedEntity(), e);
    // The command hands back a line that is not in the drawing yet. The caller has to add it or,
    // as the typed cases below do, delete it.
    const std::size_t before = entityCount();
    CZorvDbObjectId id;
    db->addEntity(line, id);
    EXPECT_EQ(entityCount(), before + 1);
    // Creation records nothing; the loops are over.
    EXPECT_TRUE(undo->UndoList().empty());
    // A finished command must leave neither the mouse capture nor an active input loop behind, or
    // the next command would start in the wrong state.
    EXPECT_EQ(::GetCapture(), nullptr);
    EXPECT_FALSE(handler->IsInputActive());
}

TEST_F(ZorvTrackerTest, LineCommandTypedEndsAndCancels)
{
    struct Row {
        const wchar_t* typed;
        // The three forms of typed point, after a first point at (2, 2). A plain pair is absolute;
        // "50<0" is a distance and an angle from the first point, which gives (52, 2); "@3,4" is
        // an offset from it, which gives (5, 6).
        double x, y;
    } rows[] = {{L"30,40", 30, 40}, {L"50<0", 52, 2}, {L"@3,4", 5, 6}};
    for (const Row& r : rows) {
        CZorvInputScript script;
        Type(script, L"2,2");
        Enter(script);
        Type(script, r.typed);
        Enter(script);
        unsigned long option = 0;
        // The entity is never added to the drawing, so the unique_ptr deletes it.
        std::unique_ptr<CZorvDbEntity> e(handler->DoCommand(ZorvDb::kCmdLine, option));
        ASSERT_NE(e, nullptr) << std::wstring(r.typed);
        auto* line = static_cast<CZorvDbLine*>(e.get());
        ExpectNear(line->StartPoint(), CZorvGePoint2d(2, 2));
        // Typed numbers do not pass through device points, so the plain values can be expected
        // here, without At and with a tight tolerance.
        ExpectNear(line->EndPoint(), CZorvGePoint2d(r.x, r.y), 1e-9);
    }
    {
        // A typed length runs toward the cursor.
        CZorvInputScript script;
        Type(script, L"2,2");
        Enter(script);
        // The cursor is placed straight above the first point before the length is typed, so the
        // line of length 5 should end near (2, 7).
        Move(script, 2, 20);
        Type(script, L"5");
        Enter(script);
        unsigned long option = 0;
        std::unique_ptr<CZorvDbEntity> e(handler->DoCommand(ZorvDb::kCmdLine, option));
        ASSERT_NE(e, nullptr);
        auto* line = static_cast<CZorvDbLine*>(e.get());
        EXPECT_NEAR(line->StartPoint().distanceTo(line->EndPoint()), 5.0, 1e-9);
        // The direction comes from a cursor on whole device points and may be off the vertical by
        // a little, so just the length is checked closely.
        EXPECT_GT(line->EndPoint().y, 6.9);
    }
    // The first pass cancels with Esc, the second with the right mouse button, both after the
    // first point is already set. In either case no entity may come back.
    for (int cancel = 0; cancel < 2; ++cancel) {
        CZorvInputScript script;
        Click(script, 5, 5);
        if (cancel == 0) Esc(script);
        else script.ButtonDown(hwnd(), 50, 50, WM_RBUTTONDOWN);
        unsigned long option = 0;
        EXPECT_EQ(handler->DoCommand(ZorvDb::kCmdLine, option), nullptr);
    }
    {
        // A lost capture cancels as well.
        CZorvInputScript script;
        Click(script, 5, 5);
        // The release runs as a step of the script, so it happens inside the command's loop,
        // between the click and the move.
        script.Do([] { ::ReleaseCapture(); });
        Move(script, 9, 9);
        unsigned long option = 0;
        EXPECT_EQ(handler->DoCommand(ZorvDb::kCmdLine, option), nullptr);
    }
}

TEST_F(ZorvTrackerTest, DraggingEachGripOfALine)
{
    struct Row {
        int grip;
        CZorvGePoint2d from;
        double tx, ty;
        int kind;
        int index;
    } rows[] = {
        {1, CZorvGePoint2d(10, 10), 14, 20, ZorvDbUndo::kMovePoint, 0},
        {2, CZorvGePoint2d(30, 10), 25, 3, ZorvDbUndo::kMovePoint, 1},
        {0, CZorvGePoint2d(20, 10), 22, 16, ZorvDbUndo::kMove, -1},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.grip);
        CZorvDbLine* line = addLine(10, 10, 30, 10);
        const CZorvGePoint2d s0 = line->StartPoint(), e0 = line->EndPoint();
        // This puts the grip tracker on the line but does not start the drag. TrackTracker starts
        // it with the point of the press, which is why the script holds no button down.
        handler->DoDragEntity(line, CPoint());
        ASSERT_EQ(handler->TrackerCount(), 1u);
        const CPoint down = Dev(r.from.x, r.from.y);
        CZorvInputScript script;
        // Moving in two steps means the line is tracked at an intermediate place first. The check
        // for one new record shows that only the finished drag is written to the undo list.
        Move(script, (r.from.x + r.tx) / 2, (r.from.y + r.ty) / 2);
        Move(script, r.tx, r.ty);
        const CPoint up = Dev(r.tx, r.ty);
        script.ButtonUp(hwnd(), up.x, up.y);
        const std::size_t records = undo->UndoList().size();
        handler->TrackTracker(view, down);
        // One grip drag is one record and one undo step, whichever grip was used.
        ASSERT_EQ(undo->UndoList().size(), records + 1);
        const tagUndoEditEntity& rec = undo->UndoList().front();
        EXPECT_EQ(rec.nEditKind, r.kind);
        EXPECT_FALSE(rec.bContinue);
        if (r.grip == 1) {
            ExpectNear(line->StartPoint(), At(r.tx, r.ty));
            ExpectNear(line->EndPoint(), e0);
            EXPECT_EQ(rec.nIndex, 0);
        } else if (r.grip == 2) {
            ExpectNear(line->EndPoint(), At(r.tx, r.ty));
            ExpectNear(line->StartPoint(), s0);
            EXPECT_EQ(rec.nIndex, 1);
        } else {
            // The middle grip shifts both ends by the same vector. The press goes through At just
            // like the release, since its rounding is part of the distance moved.
            const CZorvGeVector2d d = At(r.tx, r.ty) - At(r.from.x, r.from.y);
            ExpectNear(line->StartPoint(), s0 + d);
            ExpectNear(line->EndPoint(), e0 + d);
        }
        // Undo puts the line back exactly where it was.
        ASSERT_TRUE(undo->Undo());
        ExpectNear(line->StartPoint(), s0, 1e-12);
        ExpectNear(line->EndPoint(), e0, 1e-12);
        // The tracker is cleared before its line is erased, and the next pass expects to count
        // just one tracker.
        handler->ClearTracker(false);
        line->setErased();
    }
}

// The drag has already moved the cursor when Esc arrives, so the test shows that the tracked
// position does not reach the line itself.
TEST_F(ZorvTrackerTest, GripDragCancelledRecordsNothing)
{
    CZorvDbLine* line = addLine(10, 10, 30, 10);
    handler->DoDragEntity(line, CPoint());
    CZorvInputScript script;
    Move(script, 12, 15);
    Esc(script);
    handler->TrackTracker(view, Dev(10, 10));
    EXPECT_TRUE(undo->UndoList().empty());
    // The start point is the end that was being dragged, so it is the one that would show a
    // leftover change.
    ExpectNear(line->StartPoint(), CZorvGePoint2d(10, 10));
    handler->ClearTracker(false);
}

// Four lines placed around the window (2, 2)-(18, 12), so that one set of entities tells the
// selection modes apart: a window must leave out c, a crossing must take it in, and d is reached
// by neither.
class ZorvSelectionTest : public ZorvTrackerTest {
protected:
    void SetUp() override
    {
        // The base fixture has to be set up first, as addLine puts its lines into the drawing that
        // the base class prepares.
        ZorvTrackerTest::SetUp();
        a = addLine(5, 5, 10, 5);    // inside (2,2)-(18,12)
        b = addLine(12, 8, 16, 10);  // inside
        c = addLine(15, 10, 25, 10); // crosses its right edge
        d = addLine(30, 20, 35, 25); // outside
    }
    // Fills a script from the given steps, ends the selection with Enter and returns what was
    // picked. The steps run at once and merely queue input; GetEntities then plays it. The result
    // is a set, so the order in which the entities were picked does not matter.
    std::set<CZorvDbEntity*> Select(const std::function<void(CZorvInputScript&)>& steps)
    {
        CZorvInputScript script;
        steps(script);
        Enter(script);
        std::set<CZorvDbEntity*> out;
        handler->GetEntities(0, &out);
        return out;
    }
    CZorvDbLine *a = nullptr, *b = nullptr, *c = nullptr, *d = nullptr;
};

TEST_F(ZorvSelectionTest, WindowAndCrossingOnATableOfEntities)
{
    using S = std::set<CZorvDbEntity*>;
    struct Row {
        const char* name;
        std::function<void(CZorvInputScript&)> steps;
        S expected;
    };
    // The two clicks choose the mode by their direction, unless a letter was typed first. The rows
    // for W and C therefore click against the direction of their mode, so a tracker that ignored
    // the letter would give the wrong set. The picks hit the middles of a, at (7.5, 5), and of d,
    // at (32.5, 22.5).
    const Row rows[] = {
        {"window left to right", [&](CZorvInputScript& s) { Click(s, 2, 2); Click(s, 18, 12); }, S{a, b}},
        {"crossing right to left", [&](CZorvInputScript& s) { Click(s, 18, 12); Click(s, 2, 2); }, S{a, b, c}},
        {"typed W", [&](CZorvInputScript& s) { Type(s, L"w"); Click(s, 18, 12); Click(s, 2, 2); }, S{a, b}},
        {"typed C", [&](CZorvInputScript& s) { Type(s, L"C"); Click(s, 2, 2); Click(s, 18, 12); }, S{a, b, c}},
        {"pick", [&](CZorvInputScript& s) { Click(s, 7.5, 5); }, S{a}},
        {"two picks", [&](CZorvInputScript& s) { Click(s, 7.5, 5); Click(s, 32.5, 22.5); }, S{a, d}},
        // Each run starts with a pick again, not with the corner of the window before.
        {"window then pick", [&](CZorvInputScript& s) { Click(s, 2, 2); Click(s, 18, 12); Click(s, 32.5, 22.5); },
         S{a, b, d}},
        {"Esc clears", [&](CZorvInputScript& s) { Click(s, 2, 2); Esc(s); }, S{}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(Select(r.steps), r.expected);
        // Checked after every row, as a capture left behind by one run would disturb the input of
        // the next.
        EXPECT_EQ(::GetCapture(), nullptr);
    }
}

TEST_F(ZorvSelectionTest, FenceAndPolygon)
{
    using S = std::set<CZorvDbEntity*>;
    // A fence from (8,2) to (8,12) crosses only a; one from (20,2) to (20,30) crosses c.
    EXPECT_EQ(Select([&](CZorvInputScript& s) { Type(s, L"F"); Click(s, 8, 2); Click(s, 8, 12); }), (S{a}));
    // The fence leans slightly and crosses y = 10 at about x = 20.3, well within c, which spans 15
    // to 25. Line b ends at x = 16 and d starts at x = 30, so neither is touched. The letter is in
    // lower case here and in upper case above, and both have to work.
    EXPECT_EQ(Select([&](CZorvInputScript& s) { Type(s, L"f"); Click(s, 20, 2); Click(s, 21, 28); }), (S{c}));
    // A triangle holding all grips of a and b, not all of c.
    EXPECT_EQ(Select([&](CZorvInputScript& s) {
                  // The long side of the triangle is the line x + y = 26. The far end of c at (25,
                  // 10) adds up to 35 and lies outside, so c is left out although its other end,
                  // at 15 + 10 = 25, is inside.
                  Type(s, L"P");
                  Click(s, 2, 2);
                  Click(s, 24, 2);
                  Click(s, 2, 24);
                  // After the corners, C closes the polygon and selects. Typed as the first input,
                  // the same letter starts a crossing selection instead.
                  Type(s, L"C");
              }),
              (S{a, b}));
    // Enter instead of C ends the run with nothing selected.
    EXPECT_EQ(Select([&](CZorvInputScript& s) {
                  // The polygon is still open when the Enter that Select appends arrives, so the
                  // three corners count for nothing.
                  Type(s, L"P");
                  Click(s, 2, 2);
                  Click(s, 24, 2);
                  Click(s, 2, 24);
              }),
              (S{}));
}

TEST_F(ZorvSelectionTest, GridRoundingIsOffWhileSelecting)
{
    db->settings().gridSnap = 1;
    db->settings().orthogonal = 1;
    {
        // The constructor switches both settings off and the destructor puts the old values back,
        // so the inner block is needed: the checks after it run when the tracker is gone.
        CZorvDbSelectionTracker t(view, db.get(), L' ');
        EXPECT_EQ(db->settings().gridSnap, 0);
        EXPECT_EQ(db->settings().orthogonal, 0);
    }
    EXPECT_EQ(db->settings().gridSnap, 1);
    EXPECT_EQ(db->settings().orthogonal, 1);
}

class ZorvTransformTest : public ZorvTrackerTest {
protected:
    // Runs the multi-entity tracker on the lines from S to a click at P.
    int Run(std::vector<CZorvDbObjectId> ids, ZorvDb::TransFormOption option, double sx, double sy, double px,
            double py, bool copy = false)
    {
        // The tracker gets the address of ids, which is a parameter passed by value and so stays
        // alive until Run returns.
        CZorvMultiEntityTracker t(view, &ids, option);
        t.SetKeepOrigin(copy);
        t.SetStartPoint(At(sx, sy), false);
        CZorvInputScript script;
        // This move lies off the straight way from S to P, so its transform differs from the final
        // one. Were an intermediate step left in the entities, their end position would be wrong.
        Move(script, (sx + px) / 2 + 0.3, (sy + py) / 2 + 0.7);
        Move(script, px, py);
        const CPoint p = Dev(px, py);
        // The press is the second point of the transform. The release is queued with it so that
        // the button does not stay down.
        script.ButtonDown(hwnd(), p.x, p.y).ButtonUp(hwnd(), p.x, p.y);
        return t.Track(view, Dev(sx, sy));
    }
};

TEST_F(ZorvTransformTest, MoveRotateMirrorScaleOfASelectionAndOneUndoStep)
{
    struct Row {
        const char* name;
        ZorvDb::TransFormOption option;
        double px, py;
        int kind;
    } rows[] = {
        {"move", ZorvDb::kTransMove, 15, 18, ZorvDbUndo::kMove},
        {"rotate", ZorvDb::kTransRotate, 10, 20, ZorvDbUndo::kRotate},
        {"mirror", ZorvDb::kTransMirror, 10, 20, ZorvDbUndo::kMirror},
        {"scale", ZorvDb::kTransScale, 30, 10, ZorvDbUndo::kScale},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        CZorvDbLine* l1 = addLine(12, 10, 14, 12);
        CZorvDbLine* l2 = addLine(11, 13, 16, 11);
        // The expected results start from the same rounded points that the tracker gets from the
        // mouse. With the plain numbers they would miss the tolerance of 1e-9.
        const CZorvGePoint2d s = At(10, 10);
        const CZorvGePoint2d p = At(r.px, r.py);
        const CZorvGeVector2d d = p - s;
        // Works out the result from the geometry alone, independently of the tracker. For the
        // point (12, 10) and the table's clicks, the move gives about (17, 18), the quarter turn
        // (10, 12), the mirror in the vertical line x = 10 gives (8, 10), and the scale (10.4,
        // 10).
        auto expected = [&](const CZorvGePoint2d& q) {
            CZorvGePoint2d out = q;
            switch (r.option) {
            case ZorvDb::kTransMove: out = q + d; break;
            case ZorvDb::kTransRotate: out.rotateBy(d.angle(), s); break;
            case ZorvDb::kTransMirror: out.mirror(CZorvGeLine2d(s, p)); break;
            // A distance of 100 units from the base stands for a factor of 1. The click at (30,
            // 10) is 20 units away, so this selection shrinks to 0.2 of its size.
            default: out.scaleBy(s.distanceTo(p) / 100.0, s); break;
            }
            return out;
        };
        // Taken before Run, which changes the lines. One end of each line is followed, so a
        // transform that reached just one entity of the selection would show.
        const CZorvGePoint2d e1 = expected(l1->StartPoint()), e2 = expected(l2->EndPoint());
        const CZorvGePoint2d o1 = l1->StartPoint(), o2 = l2->EndPoint();
        // The Redo at the end of a pass puts that pass's records back into the undo list, so each
        // pass counts from its own start.
        const std::size_t records = undo->UndoList().size();
        EXPECT_EQ(Run({l1->objectId(), l2->objectId()}, r.option, 10, 10, r.px, r.py), 1);
        ExpectNear(l1->StartPoint(), e1, 1e-9);
        ExpectNear(l2->EndPoint(), e2, 1e-9);
        // Each line leaves its own record. The older one, at index 1, ends the step, and the newer
        // one at index 0 continues into it, so they are undone together.
        ASSERT_EQ(undo->UndoList().size(), records + 2);
        EXPECT_EQ(undo->UndoList()[1].nEditKind, r.kind);
        EXPECT_FALSE(undo->UndoList()[1].bContinue);
        EXPECT_TRUE(undo->UndoList()[0].bContinue);
        // One undo takes both back.
        ASSERT_TRUE(undo->Undo());
        EXPECT_EQ(undo->UndoList().size(), records);
        ExpectNear(l1->StartPoint(), o1, 1e-9);
        ExpectNear(l2->EndPoint(), o2, 1e-9);
        // Redo has to bring back the transformed position from the same records that Undo has just
        // taken off the list.
        ASSERT_TRUE(undo->Redo());
        ExpectNear(l1->StartPoint(), e1, 1e-9);
        l1->setErased();
        l2->setErased();
    }
}

TEST_F(ZorvTransformTest, CopyModeAddsCopiesAsOneStepAndScaleOnBaseChangesNothing)
{
    CZorvDbLine* l1 = addLine(12, 10, 14, 12);
    CZorvDbLine* l2 = addLine(11, 13, 16, 11);
    const std::size_t before = entityCount();
    // With the origin kept, the transform goes to new entities: the count grows by two and l1
    // stays at its place.
    EXPECT_EQ(Run({l1->objectId(), l2->objectId()}, ZorvDb::kTransCopyMove, 10, 10, 20, 10, true), 1);
    EXPECT_EQ(entityCount(), before + 2);
    ExpectNear(l1->StartPoint(), CZorvGePoint2d(12, 10));
    ASSERT_EQ(undo->UndoList().size(), 2u);
    // For copies the records say that an entity was added, not that one was moved.
    EXPECT_EQ(undo->UndoList()[1].nEditKind, ZorvDbUndo::kAddedEntity);
    ASSERT_TRUE(undo->Undo());
    // Undoing an added entity marks it as erased but does not delete it, so the records in the
    // redo list can still reach it through its id.
    for (const tagUndoEditEntity& r : undo->RedoList())
        EXPECT_TRUE(static_cast<CZorvDbEntity*>(r.idEntity.getPObject())->isErased());
    // A scale clicked on its base point changes nothing and records nothing.
    const CZorvGePoint2d o = l1->EndPoint();
    // The click falls on the base point, so the distance and with it the factor is 0, which would
    // shrink the line to a point. The tracker refuses that factor but still returns 1, because the
    // input was completed.
    EXPECT_EQ(Run({l1->objectId()}, ZorvDb::kTransScale, 10, 10, 10, 10), 1);
    ExpectNear(l1->EndPoint(), o);
    // The list is empty because the copies were undone above and the refused scale added nothing.
    EXPECT_TRUE(undo->UndoList().empty());
    // Esc leaves everything as it was.
    {
        std::vector<CZorvDbObjectId> ids{l1->objectId()};
        CZorvMultiEntityTracker t(view, &ids, ZorvDb::kTransMove);
        t.SetStartPoint(At(10, 10), false);
        CZorvInputScript script;
        Move(script, 20, 20);
        Esc(script);
        // A cancelled run returns 0, where the refused scale above returned 1, so a caller can
        // tell the two apart.
        EXPECT_EQ(t.Track(view, Dev(10, 10)), 0);
    }
    ExpectNear(l1->EndPoint(), o);
}

TEST_F(ZorvTransformTest, LineTrackerTransformsRecordByOption)
{
    CZorvDbLine* line = addLine(10, 10, 20, 10);
    CZorvLineTracker t(view, line, ZorvDb::kTransScale, false);
    t.SetStartPoint(At(10, 10), true);
    CZorvInputScript script;
    Move(script, 15, 10);
    Click(script, 30, 10);
    EXPECT_EQ(t.Track(view, Dev(10, 10), -1), 1);
    // The same rule as for a selection: 20 units from the base give a factor of 0.2, so the end
    // point goes from x = 20 to about 10 + 10 * 0.2 = 12.
    const double f = At(10, 10).distanceTo(At(30, 10)) / 100.0;
    EXPECT_NEAR(line->EndPoint().x, At(10, 10).x + (20 - At(10, 10).x) * f, 1e-9);
    ASSERT_EQ(undo->UndoList().size(), 1u);
    EXPECT_EQ(undo->UndoList().front().nEditKind, ZorvDbUndo::kScale);
    // The record of this transform keeps the factor itself, and from it Undo has to get back to x
    // = 20.
    EXPECT_NEAR(undo->UndoList().front().xyValue.x, f, 1e-12);
    ASSERT_TRUE(undo->Undo());
    EXPECT_NEAR(line->EndPoint().x, 20.0, 1e-9);
}

TEST_F(ZorvTrackerTest, DisplayTrackerZoomWindowPanAndRealTimePan)
{
    // Kept as the measure for the Esc case, which must leave the window exactly as it was.
    const CRect w0 = rec()->worldWindow();
    {
        // Zoom window: the rectangle from the first point to the click, either way round.
        CZorvDbDisplayTrecker t(view, db.get(), L'W');
        CZorvInputScript script;
        // The first point is the one passed to Track, (20, 15), and the click at (4, 2) lies below
        // and to the left of it, so the rectangle is drawn backwards.
        Move(script, 12, 10);
        Click(script, 4, 2);
        EXPECT_TRUE(t.Track(view, Dev(20, 15)));
        // The lower left and upper right corners of the 400 by 300 view, turned back into drawing
        // coordinates.
        const CZorvGePoint2d lo = rec()->GetLogicalPoint(CPoint(0, 300));
        const CZorvGePoint2d hi = rec()->GetLogicalPoint(CPoint(400, 0));
        // The view has to hold the whole rectangle from (4, 2) to (20, 15), with half a unit of
        // slack for rounding. It may show more, since the rectangle need not have the proportions
        // of the view.
        EXPECT_LE(lo.x, 4.5);
        EXPECT_LE(lo.y, 2.5);
        EXPECT_GE(hi.x, 19.5);
        EXPECT_GE(hi.y, 14.5);
        // The full view is 40 units wide, so a smaller width proves that the zoom took place.
        EXPECT_LT(hi.x - lo.x, 40.0);
    }
    // Back to the full view. The next case compares with w0, and the points of its script are
    // meant for this scale.
    rec()->ZoomWindow(dc.get(), CRect(0, 0, 4000, 3000));
    {
        // Esc leaves the view.
        CZorvDbDisplayTrecker t(view, db.get(), L'W');
        CZorvInputScript script;
        Move(script, 12, 10);
        Esc(script);
        EXPECT_FALSE(t.Track(view, Dev(20, 15)));
        EXPECT_EQ(rec()->worldWindow(), w0);
    }
    {
        // Pan: the point under the first click ends under the second.
        CZorvDbDisplayTrecker t(view, db.get(), L'P');
        // Both device points are fixed before the pan and stay the same places on the screen,
        // while the drawing moves beneath them.
        const CPoint from = Dev(10, 10), to = Dev(20, 15);
        const CZorvGePoint2d world = rec()->GetLogicalPoint(from);
        CZorvInputScript script;
        Move(script, 20, 15);
        script.ButtonDown(hwnd(), to.x, to.y);
        EXPECT_TRUE(t.Track(view, from));
        const CZorvGePoint2d now = rec()->GetLogicalPoint(to);
        // The view moves by whole device points, so the match is checked to 0.2 units and not
        // exactly.
        EXPECT_NEAR(now.x, world.x, 0.2);
        EXPECT_NEAR(now.y, world.y, 0.2);
    }
    rec()->ZoomWindow(dc.get(), CRect(0, 0, 4000, 3000));
    {
        // Real-time pan follows the mouse until the middle button is released.
        CZorvDbDisplayTrecker t(view, db.get(), L'R');
        const CZorvGePoint2d before = rec()->GetLogicalPoint(CPoint(200, 150));
        CZorvInputScript script;
        script.MouseMove(hwnd(), 230, 150);
        script.ButtonUp(hwnd(), 230, 150, WM_MBUTTONUP);
        // The real-time pan returns false although the view has moved, unlike the two-point pan
        // above, so its effect has to be read from the view.
        EXPECT_FALSE(t.Track(view, CPoint(200, 150)));
        const CZorvGePoint2d after = rec()->GetLogicalPoint(CPoint(200, 150));
        // Dragging 30 device points to the right pulls the drawing along, so a fixed place on the
        // screen then shows a smaller x. At 40 units to 400 points that is about 3 units, of which
        // the check demands at least 1.
        EXPECT_LT(after.x, before.x - 1.0);
        EXPECT_NEAR(after.y, before.y, 0.2);
    }
    // One check for the four runs above, which end by a click, by Esc and by a button release:
    // none of them may keep the mouse capture.
    EXPECT_EQ(::GetCapture(), nullptr);
}

} // namespace
