// The editing commands with scripted input: the transforms of a selection, erase, explode, trim
// and extend, each compared before and after and undone.
#include "commandfixture.h"
#include "../entityfixture.h"

#include "zorvdb/dbobject/dbentity/dimension/zorvdbhorizontaldimension.h"
#include "zorvdb/dbobject/dbentity/zorvdbarc.h"
#include "zorvdb/dbobject/dbentity/zorvdbblockinsert.h"
#include "zorvdb/dbobject/dbentity/zorvdbbox.h"
#include "zorvdb/dbobject/dbentity/zorvdbcircle.h"
#include "zorvdb/dbobject/dbentity/zorvdbline.h"
#include "zorvdb/dbobject/dbentity/zorvdbpolyline.h"
#include "zorvdb/dbobject/zorvdbblocktable.h"
#include "zorvdb/dbobject/zorvdbblocktablerecord.h"
#include "zorvdb/dbundo/zorvundohandler.h"
#include "zorvdb/zorvdbhost.h"

#include <cmath>
#include <string>
#include <vector>

namespace {

// Both classes are read during static initialization, before a SetUp runs, so that SetUp can
// register them again after the base set-up.
const ZorvDbEntityClass kArcClass = ZorvDbEntityRegistry::Find(ZorvDb::kArc);
const ZorvDbEntityClass kPolylineClass = ZorvDbEntityRegistry::Find(ZorvDb::kPolyline);

// The message sink is a plain function pointer, so its lambda cannot capture the fixture and needs
// a list reachable without it. The list outlives a test, which is why SetUp empties it.
std::vector<std::wstring>& Messages()
{
    static std::vector<std::wstring> m;
    return m;
}

// Gives the editing tests a common course: put entities into the drawing, select them or script
// their picks, run a command, then read the drawing and step back through the undo handler.
class ZorvEditingTest : public ZorvCommandTest {
protected:
    void SetUp() override
    {
        ZorvCommandTest::SetUp();
        ZorvDbEntityRegistry::Register(ZorvDb::kLine, entitytest::RealClass(ZorvDb::kLine));
        ZorvDbEntityRegistry::Register(ZorvDb::kCircle, entitytest::RealClass(ZorvDb::kCircle));
        ZorvDbEntityRegistry::Register(ZorvDb::kArc, kArcClass);
        ZorvDbEntityRegistry::Register(ZorvDb::kPolyline, kPolylineClass);
        undo = dynamic_cast<CZorvUndoHandler*>(db->undoHandler());
        ASSERT_NE(undo, nullptr);
        Messages().clear();
        // The earlier sink is kept for TearDown to put back; without that, messages of later tests
        // would still land in this list. A null text is recorded as an empty one.
        oldSink = ZorvDbHost::SetMessageSink([](const wchar_t* text) { Messages().push_back(text ? text : L""); });
    }
    void TearDown() override
    {
        ZorvDbHost::SetMessageSink(oldSink);
        ZorvCommandTest::TearDown();
    }
    // Takes the point through whole pixels as a click does, so expected values carry the same
    // rounding as the command's input.
    CZorvGePoint2d At(double x, double y)
    {
        CPoint p = Dev(x, y);
        dc->DPtoLP(&p);
        return CZorvGePoint2d(p.x / 100.0, p.y / 100.0);
    }
    CZorvDbLine* addLine(double x1, double y1, double x2, double y2)
    {
        auto* l = new CZorvDbLine(CZorvGePoint2d(x1, y1), CZorvGePoint2d(x2, y2));
        CZorvDbObjectId id;
        db->addEntity(l, id);
        l->setGripPoints();
        return l;
    }
    // Erased entities remain in the space's list and are left out here. The list is in the order
    // of adding, so the tests take back() for the newest entity.
    std::vector<CZorvDbEntity*> live()
    {
        std::vector<CZorvDbEntity*> out;
        for (const CZorvDbObjectId& id : db->blockTable()->currentSpace()->entities())
            if (auto* e = dynamic_cast<CZorvDbEntity*>(id.getPObject()); e && !e->isErased()) out.push_back(e);
        return out;
    }
    // Puts the entities into the grip selection, one tracker for each, so that a command finds
    // them chosen and does not ask for a selection.
    void Select(std::initializer_list<CZorvDbEntity*> entities)
    {
        for (CZorvDbEntity* e : entities) handler->DoDragEntity(e, CPoint(0, 0));
    }
    // The command's return value is dropped, because these commands change the drawing and their
    // effect is read from there.
    void Run(ZorvDb::CommandID id)
    {
        unsigned long option = 0;
        handler->DoCommand(id, option);
    }
    static void ExpectNear(const CZorvGePoint2d& p, const CZorvGePoint2d& q, double tol = 1e-6)
    {
        EXPECT_NEAR(p.x, q.x, tol);
        EXPECT_NEAR(p.y, q.y, tol);
    }

    CZorvUndoHandler* undo = nullptr;
    ZorvDbMessageSink oldSink = nullptr;
};

TEST_F(ZorvEditingTest, MoveByATypedPointKeepsTheGrips)
{
    CZorvDbLine* a = addLine(2, 2, 4, 2);
    CZorvDbLine* b = addLine(2, 4, 4, 6);
    Select({a, b});
    CZorvInputScript s;
    Click(s, 5, 5);
    // The typed point is absolute, so the shift is (10, 0) less the base click, about (5, -5), and
    // a start of (2, 2) goes to about (7, -3).
    Type(s, L"10,0");
    Enter(s);
    Run(ZorvDb::kCmdMove);
    const CZorvGeVector2d d = CZorvGePoint2d(10, 0) - At(5, 5);
    ExpectNear(a->StartPoint(), CZorvGePoint2d(2, 2) + d);
    ExpectNear(b->EndPoint(), CZorvGePoint2d(4, 6) + d);
    // The selection outlives the move, with one tracker per line, and the single Undo below takes
    // both lines back.
    EXPECT_EQ(handler->TrackerCount(), 2u);
    ASSERT_TRUE(undo->Undo());
    ExpectNear(a->StartPoint(), CZorvGePoint2d(2, 2));
    ExpectNear(b->EndPoint(), CZorvGePoint2d(4, 6));
}

TEST_F(ZorvEditingTest, RotateAndScaleByTypedValuesAreOneUndoStep)
{
    CZorvDbLine* a = addLine(12, 10, 14, 10);
    CZorvDbLine* b = addLine(10, 12, 10, 16);
    Select({a, b});
    {
        CZorvInputScript s;
        Click(s, 10, 10);
        Move(s, 11, 11);
        // The angle is typed in degrees. A quarter turn about (10, 10) takes the end (14, 10) to
        // about (10, 14).
        Type(s, L"90");
        Enter(s);
        Run(ZorvDb::kCmdRotate);
    }
    const CZorvGePoint2d base = At(10, 10);
    CZorvGePoint2d e = CZorvGePoint2d(14, 10);
    e.rotateBy(3.141592653589793 / 2, base);
    ExpectNear(a->EndPoint(), e);
    ASSERT_TRUE(undo->Undo());
    ExpectNear(a->EndPoint(), CZorvGePoint2d(14, 10));
    ExpectNear(b->EndPoint(), CZorvGePoint2d(10, 16));
    // A factor of 0, or a text that is no number, is refused: nothing changes, nothing recorded.
    for (const wchar_t* typed : {L"0", L"abc"}) {
        // The number of records is taken before the command, so a refused value that still
        // recorded an empty step would show.
        const std::size_t records = undo->UndoList().size();
        CZorvInputScript s;
        Click(s, 10, 10);
        Type(s, typed);
        Enter(s);
        Run(ZorvDb::kCmdScale);
        ExpectNear(a->EndPoint(), CZorvGePoint2d(14, 10));
        EXPECT_EQ(undo->UndoList().size(), records);
    }
    {
        CZorvInputScript s;
        Click(s, 10, 10);
        Type(s, L"2");
        Enter(s);
        Run(ZorvDb::kCmdScale);
    }
    // The distance from the base doubles: with the base near (10, 10) the end (14, 10) goes to
    // about (18, 10).
    ExpectNear(a->EndPoint(), base + (CZorvGePoint2d(14, 10) - base) * 2.0);
    ASSERT_TRUE(undo->Undo());
    ExpectNear(a->EndPoint(), CZorvGePoint2d(14, 10));
}

TEST_F(ZorvEditingTest, CopyPlacesOneStepPerClickUntilTheRightButton)
{
    CZorvDbLine* a = addLine(2, 2, 4, 2);
    Select({a});
    CZorvInputScript s;
    Click(s, 2, 2);
    // Three placements follow the base click, so three copies join the original and four lines are
    // live.
    for (double x : {10.0, 20.0, 30.0}) {
        Move(s, x - 1, 5);
        Click(s, x, 5);
    }
    const CPoint p = Dev(5, 5);
    // The right button is the one way out in this script: without it the loop would go on waiting
    // for a further placement.
    s.ButtonDown(hwnd(), p.x, p.y, WM_RBUTTONDOWN);
    Run(ZorvDb::kCmdCopy);
    EXPECT_EQ(live().size(), 4u);
    ExpectNear(a->StartPoint(), CZorvGePoint2d(2, 2));
    // Each placement is a step of its own.
    ASSERT_TRUE(undo->Undo());
    EXPECT_EQ(live().size(), 3u);
    ASSERT_TRUE(undo->Undo());
    EXPECT_EQ(live().size(), 2u);
}

TEST_F(ZorvEditingTest, MirrorKeepsOrReplacesBySelectionAnswer)
{
    struct Row {
        const wchar_t* answer; // empty: Enter, "\x1b": Esc
        // True when the original itself is mirrored, which takes a "y"; the other answers leave it
        // and add a mirrored copy.
        bool inPlace;
    } rows[] = {{L"", false}, {L"\x1b", false}, {L"n", false}, {L"y", true}};
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << "answer " << (r.inPlace ? "yes" : "keep"));
        // The selection is cleared before the lines of the row before are erased, so that no
        // tracker is left on an erased line.
        handler->ClearTracker(false);
        for (CZorvDbEntity* e : live()) e->setErased();
        CZorvDbLine* a = addLine(12, 12, 14, 16);
        Select({a});
        CZorvInputScript s;
        // The answer to the question comes ahead of the axis clicks, since the selection is
        // already made. A letter answers by itself, without Enter.
        if (r.answer[0] == 0) Enter(s);
        else if (r.answer[0] == 0x1b) Esc(s);
        else Type(s, r.answer);
        Click(s, 10, 10);
        Move(s, 15, 10.5);
        Click(s, 20, 10);
        Run(ZorvDb::kCmdMirror);
        const std::vector<CZorvDbEntity*> now = live();
        ASSERT_EQ(now.size(), r.inPlace ? 1u : 2u);
        // The axis is nearly the level line y = 10, so the end (14, 16) lands near (14, 4).
        CZorvGePoint2d m(14, 16);
        m.mirror(CZorvGeLine2d(At(10, 10), At(20, 10)));
        const auto* mirrored = static_cast<CZorvDbLine*>(r.inPlace ? a : now.back());
        ExpectNear(mirrored->EndPoint(), m);
        if (!r.inPlace) ExpectNear(a->EndPoint(), CZorvGePoint2d(14, 16));
    }
}

TEST_F(ZorvEditingTest, CopyRotateTurnsThePlacedCopies)
{
    CZorvDbLine* a = addLine(2, 2, 4, 2);
    Select({a});
    {
        // A right click at the placement ends with nothing added.
        CZorvInputScript s;
        Click(s, 2, 2);
        const CPoint p = Dev(5, 5);
        s.MouseMove(hwnd(), p.x, p.y).ButtonDown(hwnd(), p.x, p.y, WM_RBUTTONDOWN);
        Run(ZorvDb::kCmdCopyRotate);
        EXPECT_EQ(live().size(), 1u);
    }
    CZorvInputScript s;
    // Base point, placement, then the angle: the copy is shifted from the first click to the
    // second and turned by the typed value.
    Click(s, 2, 2);
    Move(s, 15, 11);
    Click(s, 20, 10);
    Move(s, 21, 10);
    Type(s, L"90");
    Enter(s);
    Run(ZorvDb::kCmdCopyRotate);
    const std::vector<CZorvDbEntity*> now = live();
    ASSERT_EQ(now.size(), 2u);
    ExpectNear(a->StartPoint(), CZorvGePoint2d(2, 2));
    const auto* copy = static_cast<CZorvDbLine*>(now.back());
    // The copy was placed with its start on the second click, then turned a quarter about it.
    const CZorvGePoint2d pivot = db->lastPoint();
    // The base click is rounded to a pixel, about a tenth of a unit at this zoom, so the copy's
    // start can miss the pivot by that much.
    ExpectNear(copy->StartPoint(), pivot, 0.15);
    EXPECT_NEAR(copy->EndPoint().x, copy->StartPoint().x, 1e-6);
    // Length and direction do not depend on the clicks, so they are checked closely: the level
    // line of length 2 now points straight up.
    EXPECT_NEAR(copy->EndPoint().y - copy->StartPoint().y, 2.0, 1e-6);
}

TEST_F(ZorvEditingTest, EraseOfTheGripSelectionAndOneUndo)
{
    CZorvDbLine* a = addLine(2, 2, 4, 2);
    CZorvDbLine* b = addLine(2, 4, 4, 4);
    CZorvDbLine* c = addLine(2, 6, 4, 6);
    Select({a, b, c});
    // The grip selection is there already, so no input is scripted. The command also has to drop
    // the trackers, or they would point at erased lines.
    Run(ZorvDb::kCmdErase);
    EXPECT_TRUE(live().empty());
    EXPECT_EQ(handler->TrackerCount(), 0u);
    ASSERT_TRUE(undo->Undo());
    EXPECT_EQ(live().size(), 3u);
    // A selection loop cancelled erases nothing.
    CZorvInputScript s;
    // Undo brought the lines back but not their selection, so this run asks for one and gets Esc.
    Esc(s);
    Run(ZorvDb::kCmdErase);
    EXPECT_EQ(live().size(), 3u);
}

TEST_F(ZorvEditingTest, ExplodeOfAPolylineAndOfWhatCannotExplode)
{
    auto* pl = new CZorvDbPolyline();
    pl->AddVertexAt(0, CZorvGePoint2d(2, 2));
    pl->AddVertexAt(1, CZorvGePoint2d(12, 2));
    // The bulge is the tangent of a quarter of the arc's angle, so 1 makes the segment from this
    // vertex to the next a half circle. The polyline is open, which leaves three segments: two
    // lines and an arc.
    pl->AddVertexAt(2, CZorvGePoint2d(12, 12), 1.0);
    pl->AddVertexAt(3, CZorvGePoint2d(2, 12));
    CZorvDbObjectId id;
    db->addEntity(pl, id);
    pl->setGripPoints();
    {
        // Picked with the selection loop.
        CZorvInputScript s;
        // The pick lies in the middle of the first segment, and Enter ends the selection.
        Click(s, 7, 2);
        Enter(s);
        Run(ZorvDb::kCmdExplode);
    }
    std::vector<CZorvDbEntity*> now = live();
    ASSERT_EQ(now.size(), 3u);
    EXPECT_EQ(now[0]->classType(), ZorvDb::kLine);
    EXPECT_EQ(now[1]->classType(), ZorvDb::kLine);
    EXPECT_EQ(now[2]->classType(), ZorvDb::kArc);
    EXPECT_TRUE(pl->isErased());
    ASSERT_TRUE(undo->Undo());
    now = live();
    ASSERT_EQ(now.size(), 1u);
    // Undo has to bring back the same object, not an equal copy, as the test compares pointers.
    EXPECT_EQ(now[0], pl);
    // A line cannot explode: it stays, nothing is recorded and the user is told.
    CZorvDbLine* line = addLine(2, 2, 4, 2);
    const std::size_t records = undo->UndoList().size();
    Select({line});
    Run(ZorvDb::kCmdExplode);
    EXPECT_FALSE(line->isErased());
    EXPECT_EQ(undo->UndoList().size(), records);
    // The polyline explosion above showed no message, so the count of one belongs to the line.
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_EQ(Messages()[0], L"Selected entities cannot be exploded.");
}

TEST_F(ZorvEditingTest, ExplodeOfABlockInsertHandsItsPiecesToTheDrawingAsOneStep)
{
    // A block of two lines, inserted at (10, 5) turned a quarter.
    auto* block = new CZorvDbBlockTableRecord(db.get());
    block->setName(L"pair");
    block->setOwnerId(db->blockTable()->objectId());
    // The block is named, given its owner and entered in the table before its lines are added
    // through the database.
    ASSERT_TRUE(db->blockTable()->add(block));
    block->initDisplayRec();
    CZorvDbObjectId id;
    db->addEntityToBlock(block, new CZorvDbLine(CZorvGePoint2d(0, 0), CZorvGePoint2d(4, 0)), id);
    db->addEntityToBlock(block, new CZorvDbLine(CZorvGePoint2d(0, 0), CZorvGePoint2d(0, 2)), id);
    auto* insert = new CZorvDbBlockInsert(db.get());
    db->addEntity(insert, id);
    // The grips are set last, once block, position and rotation are known, and the insert is
    // selected after that.
    insert->SetBlockTableRecord(block);
    insert->SetPosition(CZorvGePoint2d(10, 5));
    insert->SetRotation(std::acos(-1.0) / 2);
    insert->setGripPoints();
    Select({insert});
    Run(ZorvDb::kCmdExplode);
    EXPECT_EQ(handler->TrackerCount(), 0u);
    EXPECT_TRUE(insert->isErased());
    std::vector<CZorvDbEntity*> now = live();
    ASSERT_EQ(now.size(), 2u);
    auto* first = dynamic_cast<CZorvDbLine*>(now[0]);
    auto* second = dynamic_cast<CZorvDbLine*>(now[1]);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    // The pieces are where the insert showed them.
    ExpectNear(first->StartPoint(), CZorvGePoint2d(10, 5));
    // The end (4, 0) turned a quarter becomes (0, 4) and, moved by (10, 5), lands on (10, 9). In
    // the same way (0, 2) becomes (-2, 0) and lands on (8, 5).
    ExpectNear(first->EndPoint(), CZorvGePoint2d(10, 9));
    ExpectNear(second->EndPoint(), CZorvGePoint2d(8, 5));
    EXPECT_TRUE(Messages().empty());
    ASSERT_TRUE(undo->Undo());
    now = live();
    ASSERT_EQ(now.size(), 1u);
    EXPECT_EQ(now[0], insert);
    // An empty list shows that erasing the insert and adding both lines was a single step.
    EXPECT_TRUE(undo->UndoList().empty());
}

TEST_F(ZorvEditingTest, ExplodeOfADimensionLeavesItAndTellsTheUser)
{
    auto* dim = new CZorvDbHorizontalDimension(CZorvGePoint2d(5, 5), CZorvGePoint2d(25, 5), CZorvGePoint2d(15, 12), nullptr);
    CZorvDbObjectId id;
    db->addEntity(dim, id);
    dim->setDatabase(db.get());
    // The dimension's own parts are generated before its grips are set and it is selected.
    dim->GenerateSubEntities();
    dim->setGripPoints();
    // With the explodable polyline beside it, only the polyline explodes.
    auto* pl = new CZorvDbPolyline();
    pl->AddVertexAt(0, CZorvGePoint2d(2, 20));
    pl->AddVertexAt(1, CZorvGePoint2d(12, 20));
    db->addEntity(pl, id);
    pl->setGripPoints();
    Select({dim});
    Run(ZorvDb::kCmdExplode);
    EXPECT_FALSE(dim->isErased());
    // A refused explosion must not leave an empty step for the user to undo.
    EXPECT_TRUE(undo->UndoList().empty());
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_EQ(Messages()[0], L"Selected entities cannot be exploded.");
    Select({dim, pl});
    Run(ZorvDb::kCmdExplode);
    EXPECT_FALSE(dim->isErased());
    EXPECT_TRUE(pl->isErased());
    // The count stays at one: a selection in which something did explode brings no message for the
    // part that did not.
    EXPECT_EQ(Messages().size(), 1u);
    ASSERT_TRUE(undo->Undo());
    EXPECT_FALSE(pl->isErased());
    EXPECT_TRUE(undo->UndoList().empty());
}

TEST_F(ZorvEditingTest, TrimBetweenTwoBoundariesAndOneUndo)
{
    CZorvDbLine* b1 = addLine(10, 2, 10, 20);
    CZorvDbLine* b2 = addLine(20, 2, 20, 20);
    CZorvDbLine* l = addLine(2, 10, 30, 10);
    CZorvInputScript s;
    // The first Enter ends the choice of boundaries and the second ends the trimming, so the same
    // kind of click means a cutting edge before the one and a part to remove after it.
    Click(s, 10, 15);
    Click(s, 20, 15);
    Click(s, 10, 15); // the same boundary again is held once
    Enter(s);
    Click(s, 15, 10);
    Enter(s);
    Run(ZorvDb::kCmdTrim);
    std::vector<CZorvDbEntity*> now = live();
    // Two boundaries, the shortened line and one new piece. A second entry of the repeated
    // boundary must not add further pieces.
    ASSERT_EQ(now.size(), 4u);
    const auto* piece = static_cast<CZorvDbLine*>(now.back());
    // The middle went: the line ends on one boundary and the new piece starts on the other.
    const double xs[] = {l->StartPoint().x, l->EndPoint().x, piece->StartPoint().x, piece->EndPoint().x};
    int onBoundary = 0;
    // The four ends should be 2, 10, 20 and 30. Counting those at 10 or 20 leaves open which half
    // stays with the original line.
    for (double x : xs)
        if (std::fabs(x - 10) < 1e-6 || std::fabs(x - 20) < 1e-6) ++onBoundary;
    EXPECT_EQ(onBoundary, 2);
    // One Undo both removes the new piece and gives the line its full length back.
    ASSERT_TRUE(undo->Undo());
    EXPECT_EQ(live().size(), 3u);
    ExpectNear(l->StartPoint(), CZorvGePoint2d(2, 10));
    ExpectNear(l->EndPoint(), CZorvGePoint2d(30, 10));
    (void)b1;
    (void)b2;
}

TEST_F(ZorvEditingTest, TrimAndExtendOfArcsByALine)
{
    const double pi = std::acos(-1.0);
    // The upper half circle about (15, 10) of radius 5, cut by the vertical line x = 15: the
    // picked right quarter goes.
    addLine(15, 2, 15, 22);
    auto* half = new CZorvDbArc(CZorvGePoint2d(15, 10), 5.0, 0.0, pi);
    CZorvDbObjectId id;
    db->addEntity(half, id);
    half->setGripPoints();
    {
        CZorvInputScript s;
        Click(s, 15, 20);
        Enter(s);
        // The pick is at 36 degrees, about (19.05, 12.94), between the arc's start at 0 and the
        // cut at 90 degrees, so that quarter is removed.
        Click(s, 15 + 5 * std::cos(pi / 5), 10 + 5 * std::sin(pi / 5));
        Enter(s);
        Run(ZorvDb::kCmdTrim);
    }
    EXPECT_NEAR(half->StartAngle(), pi / 2, 1e-6);
    EXPECT_NEAR(half->EndAngle(), pi, 1e-6);
    // The cut reaches an end of the arc, so the arc is shortened in place and no second piece
    // appears.
    EXPECT_EQ(live().size(), 2u);
    ASSERT_TRUE(undo->Undo());
    EXPECT_NEAR(half->StartAngle(), 0.0, 1e-9);
    // This arc lies on the same circle as the next one, so it is erased to keep the next pick from
    // hitting it.
    half->setObjectStatus(CZorvDbObject::kErased);

    // An eighth of the circle about (15, 10) reaches the line y = 14 when extended at its end.
    addLine(0, 14, 30, 14);
    auto* eighth = new CZorvDbArc(CZorvGePoint2d(15, 10), 5.0, 0.0, pi / 8);
    db->addEntity(eighth, id);
    eighth->setGripPoints();
    {
        CZorvInputScript s;
        Click(s, 3, 14);
        Enter(s);
        // The pick at 20 degrees is close to the end at 22.5 and far from the start at 0, which
        // chooses the end to extend.
        Click(s, 15 + 5 * std::cos(pi / 9), 10 + 5 * std::sin(pi / 9));
        Enter(s);
        Run(ZorvDb::kCmdExtend);
    }
    EXPECT_NEAR(eighth->StartAngle(), 0.0, 1e-9);
    // The line is 4 above the centre and the radius is 5, so the arc meets it where the sine is
    // 4/5, at about 53.13 degrees.
    EXPECT_NEAR(eighth->EndAngle(), std::asin(4.0 / 5.0), 1e-6);
    ASSERT_TRUE(undo->Undo());
    EXPECT_NEAR(eighth->EndAngle(), pi / 8, 1e-9);
}

TEST_F(ZorvEditingTest, ABoundaryTrimmedInTheSameCommandStillCutsWhereItWas)
{
    // The vertical boundary is trimmed back below y = 14 first; the line at y = 17, which it no
    // longer reaches, is still cut where the boundary was when it was chosen.
    CZorvDbLine* v = addLine(10, 2, 10, 20);
    addLine(2, 14, 30, 14);
    CZorvDbLine* l = addLine(2, 17, 30, 17);
    CZorvInputScript s;
    // Both entities picked here are boundaries, and the vertical one is picked again below as the
    // first line to trim. The pick at y = 19 removes its part above 14, and the pick at x = 4
    // removes the other line's part left of 10.
    Click(s, 10, 6);
    Click(s, 25, 14);
    Enter(s);
    Click(s, 10, 19);
    Click(s, 4, 17);
    Enter(s);
    Run(ZorvDb::kCmdTrim);
    ExpectNear(v->StartPoint(), CZorvGePoint2d(10, 2));
    ExpectNear(v->EndPoint(), CZorvGePoint2d(10, 14));
    ExpectNear(l->StartPoint(), CZorvGePoint2d(10, 17));
    ExpectNear(l->EndPoint(), CZorvGePoint2d(30, 17));
    // Each pick is its own undo step.
    ASSERT_TRUE(undo->Undo());
    ExpectNear(l->StartPoint(), CZorvGePoint2d(2, 17));
    ExpectNear(v->EndPoint(), CZorvGePoint2d(10, 14));
    ASSERT_TRUE(undo->Undo());
    ExpectNear(v->EndPoint(), CZorvGePoint2d(10, 20));
}

TEST_F(ZorvEditingTest, TrimRefusesABox)
{
    addLine(10, 2, 10, 20);
    auto* box = new CZorvDbBox(CZorvGePoint2d(5, 5), 10.0, 4.0, 0.0);
    CZorvDbObjectId id;
    db->addEntity(box, id);
    box->setGripPoints();
    {
        CZorvInputScript s;
        // The line at x = 10 runs through the box, so the refusal comes from the kind of entity
        // and not from a lack of crossings.
        Click(s, 10, 15);
        Enter(s);
        Click(s, 5, 7);  // the box's left side
        Enter(s);
        Run(ZorvDb::kCmdTrim);
    }
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_EQ(Messages()[0], L"Selected entity cannot be trimed.");
    // The refused pick records nothing, even though the command itself ran to its end.
    EXPECT_TRUE(undo->UndoList().empty());
}

TEST_F(ZorvEditingTest, TrimOfTheLastPickedEntityTakesTheOriginAsItsSide)
{
    // The vertical line, picked last as a boundary, is the last entity: the key L chooses it
    // without a click, so the side point is (0, 0) and its lower part, toward the origin, goes.
    addLine(2, 14, 30, 14);
    CZorvDbLine* v = addLine(10, 2, 10, 20);
    CZorvInputScript s;
    Click(s, 25, 14);
    // The order of these two clicks matters: with the horizontal line picked last, L would choose
    // that one for trimming.
    Click(s, 10, 6);
    Enter(s);
    s.Key(hwnd(), 'L', U'l');
    Enter(s);
    Run(ZorvDb::kCmdTrim);
    EXPECT_EQ(db->lastEntity(), v);
    // The line ran from y = 2 to 20 and is cut at 14; the origin lies below the cut, so the part
    // from 2 to 14 goes and 14 to 20 stays.
    ExpectNear(v->StartPoint(), CZorvGePoint2d(10, 14));
    ExpectNear(v->EndPoint(), CZorvGePoint2d(10, 20));
    ASSERT_TRUE(undo->Undo());
    ExpectNear(v->StartPoint(), CZorvGePoint2d(10, 2));
}

TEST_F(ZorvEditingTest, ExtendToABoundaryAndRefusals)
{
    addLine(20, 2, 20, 20);
    CZorvDbLine* l = addLine(2, 10, 12, 10);
    auto* circle = new CZorvDbCircle(CZorvGePoint2d(30, 20), 3.0);
    CZorvDbObjectId cid;
    db->addEntity(circle, cid);
    CZorvInputScript s;
    Click(s, 20, 15);
    Enter(s);
    // A refused pick does not end the loop, so the line clicked next is still extended.
    Click(s, 33, 20); // a circle cannot be extended
    // The click at x = 11 is nearer the end at 12 than the one at 2, so the right end is the one
    // carried on to x = 20.
    Click(s, 11, 10);
    Enter(s);
    Run(ZorvDb::kCmdExtend);
    ExpectNear(l->EndPoint(), CZorvGePoint2d(20, 10));
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_EQ(Messages()[0], L"Selected entity cannot be Extended.");
    // The refused circle left no step behind, so a single Undo reaches the line.
    ASSERT_TRUE(undo->Undo());
    ExpectNear(l->EndPoint(), CZorvGePoint2d(12, 10));
    // No boundary: both commands answer 0 and say nothing.
    Messages().clear();
    unsigned long option = 0;
    {
        CZorvInputScript none;
        Enter(none);
        // The command method is called directly because its result is what is checked. Enter at
        // the first prompt ends the choice with no boundary, and no entity to trim is asked for.
        EXPECT_EQ(handler->CommandTrim(option), 0);
    }
    {
        CZorvInputScript none;
        Enter(none);
        EXPECT_EQ(handler->CommandExtend(option), 0);
    }
    EXPECT_TRUE(Messages().empty());
}

} // namespace
