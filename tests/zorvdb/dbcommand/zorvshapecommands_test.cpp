// The circle, arc, box and rectangle commands driven through the queue: the entity each
// sequence of clicks and typing makes, and the sequences that make none.
#include "../shapefixture.h"
#include "zorvge/gemath/zorvge.h"

#include <cmath>

namespace {

using ZorvGe::kPi;
// Angles are typed in degrees but stored in radians, so expected values pass through here: Deg(90)
// gives kPi / 2.
double Deg(double d) { return d * kPi / 180.0; }

using ShapeCommandTest = ZorvShapeTest;

// ---- circle -------------------------------------------------------------------------------

TEST_F(ShapeCommandTest, CirclePickedRadius)
{
    // The whole script is filled before run() starts the command, so the steps must stand in the
    // order in which the command asks for them.
    CZorvInputScript script;
    Click(script, 10, 10);
    Move(script, 12, 11);
    Click(script, 15, 10);
    unsigned long option = 0;
    auto e = run(ZorvDb::kCmdCircle, option);
    auto* c = dynamic_cast<CZorvDbCircle*>(e.get());
    ASSERT_NE(c, nullptr);
    ExpectNear(c->Center(), At(10, 10));
    // A clicked point is compared through At() and a typed one with its plain coordinates. The
    // radius follows the last click, not the move to (12, 11) before it.
    EXPECT_NEAR(c->Radius(), At(10, 10).distanceTo(At(15, 10)), 1e-9);
    EXPECT_EQ(handler->lastCreatedEntity(), e.get());
    EXPECT_EQ(::GetCapture(), nullptr);
    EXPECT_FALSE(handler->IsInputActive());
}

// Each row types the same centre and then one radius text. Trailing letters are dropped ("12mm"
// gives 12), while zero, a negative number, a point and plain letters give no circle.
TEST_F(ShapeCommandTest, CircleTypedRadius)
{
    struct Row {
        const wchar_t* typed;
        double radius; // 0: no circle
    } rows[] = {{L"25", 25}, {L"12mm", 12}, {L"0.5", 0.5}, {L"0", 0}, {L"-3", 0}, {L"10,10", 0}, {L"abc", 0}};
    for (const Row& r : rows) {
        SCOPED_TRACE(std::wstring(r.typed));
        CZorvInputScript script;
        Type(script, L"10,10");
        Enter(script);
        Type(script, r.typed);
        Enter(script);
        unsigned long option = 0;
        auto e = run(ZorvDb::kCmdCircle, option);
        // The 0 is a marker from the table, so the exact comparison holds. The row ends here
        // because there is no entity to cast.
        if (r.radius == 0) {
            EXPECT_EQ(e, nullptr);
            continue;
        }
        auto* c = dynamic_cast<CZorvDbCircle*>(e.get());
        ASSERT_NE(c, nullptr);
        EXPECT_DOUBLE_EQ(c->Radius(), r.radius);
        ExpectNear(c->Center(), CZorvGePoint2d(10, 10));
    }
}

TEST_F(ShapeCommandTest, CircleCancelledAndZeroRadiusAskedAgain)
{
    {
        // Esc at the centre prompt, before anything has been fixed.
        CZorvInputScript script;
        Esc(script);
        unsigned long option = 0;
        EXPECT_EQ(run(ZorvDb::kCmdCircle, option), nullptr);
    }
    {
        // Esc once the centre is fixed: the half-made circle must not come back from the command.
        CZorvInputScript script;
        Click(script, 10, 10);
        Esc(script);
        unsigned long option = 0;
        EXPECT_EQ(run(ZorvDb::kCmdCircle, option), nullptr);
    }
    {
        // A pick on the centre makes no circle: reported, and the radius is asked again.
        CZorvInputScript script;
        Click(script, 10, 10);
        Click(script, 10, 10);
        // The second click gave a radius of 0, so this 4 answers the repeated radius prompt. The
        // centre does not have to be given again.
        Type(script, L"4");
        Enter(script);
        unsigned long option = 0;
        auto e = run(ZorvDb::kCmdCircle, option);
        ASSERT_NE(e, nullptr);
        EXPECT_DOUBLE_EQ(static_cast<CZorvDbCircle*>(e.get())->Radius(), 4.0);
        EXPECT_NE(History().find(Prompt(ZorvDb::kPromptInvalidValue)), std::wstring::npos);
    }
    {
        // A lost capture is no radius.
        CZorvInputScript script;
        Click(script, 10, 10);
        // The capture is dropped in the middle of the pull, between two input events. The move
        // that follows must not carry the pull on or count as a radius.
        script.Do([] { ::ReleaseCapture(); });
        Move(script, 14, 14);
        unsigned long option = 0;
        EXPECT_EQ(run(ZorvDb::kCmdCircle, option), nullptr);
    }
}

// ---- arc ----------------------------------------------------------------------------------

TEST_F(ShapeCommandTest, ArcThreePointsThenRepeatsTheWay)
{
    // -1 stands for "not read", so a step that never ran fails the comparisons after the loop.
    int firstPrompt[2] = {-1, -1};
    for (int pass = 0; pass < 2; ++pass) {
        CZorvInputScript script;
        // Runs while the command waits for its first point, which is the moment its opening prompt
        // can be read. The pass number is captured by value, the array by reference.
        script.Do([&, pass] { firstPrompt[pass] = handler->currentPrompt(); });
        Click(script, 10, 10);
        Move(script, 15, 15);
        Click(script, 20, 18);
        Move(script, 25, 14);
        Click(script, 30, 10);
        unsigned long option = pass == 0 ? 0 : 100;
        auto e = run(ZorvDb::kCmdArc, option);
        auto* arc = dynamic_cast<CZorvDbArc*>(e.get());
        ASSERT_NE(arc, nullptr);
        EXPECT_EQ(option, 100u);
        // Through the three points, from the first to the third, counter-clockwise.
        const CZorvGePoint2d p1 = At(10, 10), p2 = At(20, 18), p3 = At(30, 10);
        EXPECT_NEAR(arc->Center().distanceTo(p2), arc->Radius(), 1e-6);
        // The clicks go over the top from left to right, which is clockwise. The arc is held
        // counter-clockwise, so its start is the third point and its end the first.
        ExpectNear(arc->StartPoint(), p3, 1e-6);
        ExpectNear(arc->EndPoint(), p1, 1e-6);
        EXPECT_EQ(handler->lastCreatedEntity(), e.get());
    }
    // With option 0 the command offers the choice between start and centre. With 100 the way is
    // already settled and it asks for the first point directly.
    EXPECT_EQ(firstPrompt[0], ZorvDb::kPromptArcStartOrCenter);
    EXPECT_EQ(firstPrompt[1], ZorvDb::kPromptLineFirst);
}

TEST_F(ShapeCommandTest, ArcCentreRadiusStartAngleTypedEnd)
{
    CZorvInputScript script;
    // The letters c and r are sent without Enter and must act at once. Otherwise the text typed
    // next would be joined to them, as in "c10,10".
    Type(script, L"c");
    Type(script, L"10,10");
    Enter(script);
    Type(script, L"r");
    Type(script, L"10");
    Enter(script);
    Type(script, L"30");
    Enter(script);
    Type(script, L"90");
    Enter(script);
    unsigned long option = 0;
    auto e = run(ZorvDb::kCmdArc, option);
    auto* arc = dynamic_cast<CZorvDbArc*>(e.get());
    ASSERT_NE(arc, nullptr);
    // Option is read and written: it came in as 0, and the keys c and r settled on 300, the way by
    // centre and radius.
    EXPECT_EQ(option, 300u);
    ExpectNear(arc->Center(), CZorvGePoint2d(10, 10));
    EXPECT_DOUBLE_EQ(arc->Radius(), 10.0);
    EXPECT_NEAR(arc->StartAngle(), Deg(30), 1e-12);
    EXPECT_NEAR(arc->EndAngle(), Deg(90), 1e-12);
    // The last point moves to the end of the arc: centre (10, 10) plus radius 10 at 90 degrees
    // gives (10, 20).
    ExpectNear(db->lastPoint(), arc->EndPoint(), 1e-12);
    ExpectNear(db->lastPoint(), CZorvGePoint2d(10, 20), 1e-9);
}

TEST_F(ShapeCommandTest, ArcCentreAndStartPointPickedEnd)
{
    CZorvInputScript script;
    Type(script, L"c");
    Click(script, 20, 15);
    // Without the r key the second click is the start point. It fixes both the radius and the
    // start angle, and option ends as 200.
    Click(script, 30, 15);
    Move(script, 20, 22);
    Click(script, 20, 25);
    unsigned long option = 0;
    auto e = run(ZorvDb::kCmdArc, option);
    auto* arc = dynamic_cast<CZorvDbArc*>(e.get());
    ASSERT_NE(arc, nullptr);
    EXPECT_EQ(option, 200u);
    ExpectNear(arc->Center(), At(20, 15));
    EXPECT_NEAR(arc->Radius(), At(20, 15).distanceTo(At(30, 15)), 1e-9);
    // Centre and start point were clicked at the same height, so the start angle is 0. The end
    // click straight above the centre gives about kPi / 2.
    EXPECT_NEAR(arc->StartAngle(), 0.0, 1e-9);
    EXPECT_NEAR(arc->EndAngle(), kPi / 2, 0.02);
}

TEST_F(ShapeCommandTest, ArcWaysThatMakeNoArc)
{
    // Option here is the way the command is started with. The text names the point at which the
    // row stops, and serves as the trace when a row fails.
    struct Row {
        unsigned long option;
        const char* what;
    } rows[] = {{200, "Esc at the start point"}, {300, "Esc at the radius"}, {100, "Esc at the second point"},
                {0, "bare Enter while the arc is pulled"}, {7, "no such way"}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        CZorvInputScript script;
        // Option 0 needs two points before an arc can be pulled. Rows 200, 300 and 100 share one
        // script, since each takes a first point and gets Esc at its second prompt. Row 7 gets no
        // input.
        if (r.option == 0) {
            Click(script, 10, 10);
            Click(script, 20, 15);
            Move(script, 25, 12);
            Enter(script);
        } else if (r.option != 7) {
            Click(script, 10, 10);
            Esc(script);
        }
        unsigned long option = r.option;
        EXPECT_EQ(run(ZorvDb::kCmdArc, option), nullptr);
        // The first click of the row with 0 already settles the three-point way, so 100 is left
        // behind although no arc was made. The other rows keep the value they came with, even the
        // unknown 7.
        EXPECT_EQ(option, r.option == 0 ? 100u : r.option);
        EXPECT_EQ(::GetCapture(), nullptr);
    }
}

TEST_F(ShapeCommandTest, ArcCentreRadiusAcceptsStartAngleZero)
{
    // Starting with option 300 skips the keys c and r, so the first text is already the centre.
    CZorvInputScript script;
    Type(script, L"5,5");
    Enter(script);
    Type(script, L"3");
    Enter(script);
    // Zero is a valid angle here, unlike a zero radius, and must not be taken for a missing
    // answer.
    Type(script, L"0");
    Enter(script);
    Type(script, L"45");
    Enter(script);
    unsigned long option = 300;
    auto e = run(ZorvDb::kCmdArc, option);
    auto* arc = dynamic_cast<CZorvDbArc*>(e.get());
    ASSERT_NE(arc, nullptr);
    EXPECT_NEAR(arc->StartAngle(), 0.0, 1e-12);
    EXPECT_NEAR(arc->EndAngle(), Deg(45), 1e-12);
}

TEST_F(ShapeCommandTest, ArcContinuesTangentToTheLastLine)
{
    // The line stays owned by the test and the handler is handed a bare pointer, so the line has
    // to outlive the run below.
    auto line = std::make_unique<CZorvDbLine>(CZorvGePoint2d(0, 0), CZorvGePoint2d(10, 0));
    handler->setLastCreatedEntity(line.get());
    // The arc starts at the last point, which is set to the line's end so that the two join.
    db->setLastPoint(CZorvGePoint2d(10, 0));
    CZorvInputScript script;
    Move(script, 15, 5);
    // One click is enough: the start and the direction are already given, and the cursor settles
    // the rest.
    Click(script, 20, 10);
    unsigned long option = 400;
    auto e = run(ZorvDb::kCmdArc, option);
    auto* arc = dynamic_cast<CZorvDbArc*>(e.get());
    ASSERT_NE(arc, nullptr);
    EXPECT_EQ(option, 400u);
    const CZorvGePoint2d b = At(20, 10);
    // The centre lies on the normal through (10, 0), as far from (10, 0) as from the cursor.
    EXPECT_NEAR(arc->Center().x, 10.0, 1e-9);
    EXPECT_NEAR(arc->Center().distanceTo(CZorvGePoint2d(10, 0)), arc->Center().distanceTo(b), 1e-9);
    // For a cursor at exactly (20, 10) and a centre (10, r), 10² + (10 - r)² = r² gives r = 10.
    // The wide tolerance allows for a click that lands slightly off those coordinates.
    EXPECT_NEAR(arc->Center().y, 10.0, 0.2);
    // Leaving (10, 0) towards +x, counter-clockwise up to the cursor.
    ExpectNear(arc->StartPoint(), CZorvGePoint2d(10, 0), 1e-9);
    ExpectNear(arc->EndPoint(), b, 1e-9);
    EXPECT_EQ(handler->lastCreatedEntity(), e.get());
}

TEST_F(ShapeCommandTest, ArcContinueWithoutLastEntityAsks)
{
    // With no last entity there is no direction to go on from. The command must fall back to the
    // ordinary opening prompt, and option drops from 400 to 0.
    handler->setLastCreatedEntity(nullptr);
    int firstPrompt = -1;
    CZorvInputScript script;
    script.Do([&] { firstPrompt = handler->currentPrompt(); });
    Esc(script);
    unsigned long option = 400;
    EXPECT_EQ(run(ZorvDb::kCmdArc, option), nullptr);
    EXPECT_EQ(option, 0u);
    EXPECT_EQ(firstPrompt, ZorvDb::kPromptArcStartOrCenter);
}

// ---- box ----------------------------------------------------------------------------------

TEST_F(ShapeCommandTest, BoxPickedCornerThenEnterKeepsItUnturned)
{
    CZorvInputScript script;
    Type(script, L"0,0");
    Enter(script);
    Move(script, 20, 10);
    Type(script, L"30,20");
    Enter(script);
    // This move pulls the box round before the bare Enter. Enter must discard that turn, not
    // accept it, so the rotation is expected to be exactly 0.
    Move(script, 5, 20);
    Enter(script);
    unsigned long option = 0;
    auto e = run(ZorvDb::kCmdBox, option);
    auto* box = dynamic_cast<CZorvDbBox*>(e.get());
    ASSERT_NE(box, nullptr);
    EXPECT_DOUBLE_EQ(box->Width(), 30.0);
    EXPECT_DOUBLE_EQ(box->Height(), 20.0);
    EXPECT_DOUBLE_EQ(box->Rotation(), 0.0);
    EXPECT_EQ(handler->lastCreatedEntity(), e.get());
    // The rotation phase of a box not yet in the drawing records nothing.
    EXPECT_TRUE(undo->UndoList().empty());
}

TEST_F(ShapeCommandTest, BoxSequences)
{
    struct Row {
        const char* what;
        double w, h, rotationDeg;
    };
    {
        SCOPED_TRACE("typed turn of 90 degrees about the base point");
        CZorvInputScript script;
        Type(script, L"0,0");
        Enter(script);
        Type(script, L"30,20");
        Enter(script);
        // The third answer is the turn, typed in degrees and held in radians.
        Type(script, L"90");
        Enter(script);
        unsigned long option = 0;
        auto e = run(ZorvDb::kCmdBox, option);
        auto* box = dynamic_cast<CZorvDbBox*>(e.get());
        ASSERT_NE(box, nullptr);
        ExpectNear(box->BasePoint(), CZorvGePoint2d(0, 0));
        EXPECT_NEAR(box->Rotation(), kPi / 2, 1e-12);
        CZorvGePoint2d d;
        box->GetDiagonPoint(d);
        // A quarter turn about (0, 0) takes (x, y) to (-y, x), so the opposite corner (30, 20)
        // comes to (-20, 30).
        ExpectNear(d, CZorvGePoint2d(-20, 30), 1e-9);
    }
    {
        SCOPED_TRACE("a corner below and left of the base gives a negative size");
        CZorvInputScript script;
        Click(script, 20, 20);
        Move(script, 15, 17);
        Click(script, 10, 15);
        Enter(script);
        unsigned long option = 0;
        auto e = run(ZorvDb::kCmdBox, option);
        auto* box = dynamic_cast<CZorvDbBox*>(e.get());
        ASSERT_NE(box, nullptr);
        // Sizes are corner minus base and keep their sign: about 10 - 20 = -10 wide and 15 - 20 =
        // -5 high. The base point is not moved to make them positive.
        EXPECT_NEAR(box->Width(), At(10, 15).x - At(20, 20).x, 1e-9);
        EXPECT_NEAR(box->Height(), At(10, 15).y - At(20, 20).y, 1e-9);
        EXPECT_LT(box->Width(), 0.0);
        EXPECT_LT(box->Height(), 0.0);
    }
    {
        SCOPED_TRACE("a number at the corner prompt is asked again; a pulled turn");
        CZorvInputScript script;
        Type(script, L"10,10");
        Enter(script);
        // A lone 7 is not a point. The base (10, 10) survives the refusal, so the corner (40, 25)
        // then gives 30 by 15.
        Type(script, L"7");
        Enter(script);
        Type(script, L"40,25");
        Enter(script);
        Move(script, 20, 20);
        Click(script, 10, 20);
        unsigned long option = 0;
        auto e = run(ZorvDb::kCmdBox, option);
        auto* box = dynamic_cast<CZorvDbBox*>(e.get());
        ASSERT_NE(box, nullptr);
        EXPECT_DOUBLE_EQ(box->Width(), 30.0);
        EXPECT_DOUBLE_EQ(box->Height(), 15.0);
        // The turn is the direction from the typed base to the click, which lies almost straight
        // above it, so about kPi / 2.
        EXPECT_NEAR(box->Rotation(), CZorvGePoint2d(10, 10).angleTo(At(10, 20)), 1e-9);
        EXPECT_NE(History().find(Prompt(ZorvDb::kPromptInvalidValue)), std::wstring::npos);
    }
    for (int at = 0; at < 2; ++at) {
        SCOPED_TRACE(at == 0 ? "Esc at the base point" : "Esc at the corner");
        CZorvInputScript script;
        if (at == 1) Click(script, 5, 5);
        Esc(script);
        unsigned long option = 0;
        EXPECT_EQ(run(ZorvDb::kCmdBox, option), nullptr);
    }
}

// ---- rectangle ----------------------------------------------------------------------------

TEST_F(ShapeCommandTest, RectanglePulledIsNormalisedTypedIsNot)
{
    {
        CZorvInputScript script;
        Type(script, L"20,10");
        Enter(script);
        Move(script, 10, 12);
        Click(script, 5, 15);
        unsigned long option = 0;
        auto e = run(ZorvDb::kCmdRect, option);
        auto* r = dynamic_cast<CZorvDbRect*>(e.get());
        ASSERT_NE(r, nullptr);
        const CZorvGePoint2d p = At(5, 15);
        // The pull went left and up from (20, 10), so the x values change places: the click
        // becomes left and the typed corner right. Top holds the smaller y and bottom the larger.
        EXPECT_DOUBLE_EQ(r->left, p.x);
        EXPECT_DOUBLE_EQ(r->right, 20.0);
        EXPECT_DOUBLE_EQ(r->top, 10.0);
        EXPECT_DOUBLE_EQ(r->bottom, p.y);
        EXPECT_EQ(handler->lastCreatedEntity(), e.get());
    }
    struct Row {
        const wchar_t* typed;
        // The row "2,3" lies left of and below the first corner (5, 5). Right stays 2 and bottom
        // 3, less than left and top.
        double right, bottom;
    } rows[] = {{L"30,20", 30, 20}, {L"2,3", 2, 3}};
    for (const Row& row : rows) {
        SCOPED_TRACE(std::wstring(row.typed));
        CZorvInputScript script;
        Type(script, L"5,5");
        Enter(script);
        Type(script, row.typed);
        Enter(script);
        unsigned long option = 0;
        auto e = run(ZorvDb::kCmdRect, option);
        auto* r = dynamic_cast<CZorvDbRect*>(e.get());
        ASSERT_NE(r, nullptr);
        EXPECT_DOUBLE_EQ(r->left, 5.0);
        EXPECT_DOUBLE_EQ(r->top, 5.0);
        EXPECT_DOUBLE_EQ(r->right, row.right);
        EXPECT_DOUBLE_EQ(r->bottom, row.bottom);
        const auto g = grips(r);
        ASSERT_EQ(g.size(), 9u);
        // Grip 6 sits on the second corner as it was typed, so the grips of an unsorted rectangle
        // follow the stored values.
        ExpectNear(g[6], CZorvGePoint2d(row.right, row.bottom));
    }
}

// Two refusals in one run: "5" is no point, and "5,20" shares x = 5 with the first corner, which
// would leave no width. The third answer is accepted.
TEST_F(ShapeCommandTest, RectangleRefusesNumbersAndFlatCorners)
{
    CZorvInputScript script;
    Type(script, L"5,5");
    Enter(script);
    Type(script, L"5");
    Enter(script);
    Type(script, L"5,20");
    Enter(script);
    Type(script, L"30,20");
    Enter(script);
    unsigned long option = 0;
    auto e = run(ZorvDb::kCmdRect, option);
    auto* r = dynamic_cast<CZorvDbRect*>(e.get());
    ASSERT_NE(r, nullptr);
    EXPECT_DOUBLE_EQ(r->right, 30.0);
    EXPECT_DOUBLE_EQ(r->bottom, 20.0);
    const std::wstring h = History();
    const std::wstring bad = Prompt(ZorvDb::kPromptInvalidValue);
    const auto first = h.find(bad);
    ASSERT_NE(first, std::wstring::npos);
    // Searching on from just past the first hit proves a second message, one for each refused
    // answer.
    EXPECT_NE(h.find(bad, first + 1), std::wstring::npos);

    // A separate script for a cancel at the second corner. Option is passed on as the run before
    // left it.
    CZorvInputScript cancel;
    Click(cancel, 5, 5);
    Esc(cancel);
    EXPECT_EQ(run(ZorvDb::kCmdRect, option), nullptr);
}

} // namespace
