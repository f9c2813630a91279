// The ellipse and elliptical arc commands with scripted input, and the grips of their trackers.
#include "curvecommandfixture.h"

#include "zorvdb/dbobject/dbentity/zorvdbellipse.h"
#include "zorvdb/dbobject/dbentity/zorvdbellipsearc.h"
#include "zorvdb/dbtracker/zorvellipsetracker.h"
#include "zorvge/gemath/zorvge.h"
#include "zorvge/gemath/zorvgevector2d.h"

#include <cmath>
#include <functional>
#include <numbers>

namespace {

using ZorvGe::kPi;

using ZorvEllipseCommandTest = ZorvCurveCommandTest;

// The same angle (radians), whatever turn it is given in.
void ExpectAngle(double a, double b, double tol = 1e-9)
{
    // Cosine and sine are both compared because neither settles an angle alone: 30 and -30 degrees
    // share a cosine, 30 and 150 a sine. Whole turns drop out, so -90 and 270 degrees count as
    // equal.
    EXPECT_NEAR(std::cos(a), std::cos(b), tol);
    EXPECT_NEAR(std::sin(a), std::sin(b), tol);
}

// Centre and distance are the same typed text in each row, and only the axis step differs. The
// typed distance 5 must come back as the minor radius whatever the axis input was.
TEST_F(ZorvEllipseCommandTest, CentreDistanceThenTheAxis)
{
    struct Row {
        const char* name;
        std::function<void(CZorvInputScript&)> axis;
        CZorvGeVector2d major; // the expected major-axis vector (pick: from the click)
        bool pick;
    };
    // A typed point is a position, not an offset: 13,14 less the centre 10,10 gives the axis
    // (3,4). A typed radius gives an axis along +x, so 20 becomes (20,0), and refused entries
    // leave the circle's (5,0).
    const Row rows[] = {
        {"pick", [&](CZorvInputScript& s) { Move(s, 15, 12); Click(s, 20, 10); }, {}, true},
        {"typed radius", [&](CZorvInputScript& s) { Type(s, L"20"); Enter(s); }, CZorvGeVector2d(20, 0), false},
        {"typed point", [&](CZorvInputScript& s) { Type(s, L"13,14"); Enter(s); }, CZorvGeVector2d(3, 4), false},
        // A radius that is not positive is no radius: the shape stays the circle it began as.
        {"typed negative", [&](CZorvInputScript& s) { Type(s, L"-5"); Enter(s); }, CZorvGeVector2d(5, 0), false},
        {"typed text", [&](CZorvInputScript& s) { Type(s, L"abc"); Enter(s); }, CZorvGeVector2d(5, 0), false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        CZorvInputScript script;
        Type(script, L"10,10");
        Enter(script);
        Type(script, L"5");
        Enter(script);
        r.axis(script);
        auto e = Run<CZorvDbEllipse>(ZorvDb::kCmdEllipse);
        ASSERT_NE(e, nullptr);
        ExpectNear(e->Center(), CZorvGePoint2d(10, 10));
        EXPECT_NEAR(e->MinorRadius(), 5.0, 1e-9);
        const CZorvGeVector2d expected = r.pick ? At(20, 10) - CZorvGePoint2d(10, 10) : r.major;
        EXPECT_NEAR(e->VecMajorAxis().x, expected.x, 1e-6);
        EXPECT_NEAR(e->VecMajorAxis().y, expected.y, 1e-6);
        EXPECT_EQ(handler->lastCreatedEntity(), e.get());
        EXPECT_EQ(::GetCapture(), nullptr);
        // The handler holds a plain pointer to the ellipse, while e deletes it at the end of this
        // pass. Clearing it here keeps the next run from starting with a dangling pointer.
        handler->setLastCreatedEntity(nullptr);
    }
}

TEST_F(ZorvEllipseCommandTest, CancelledOrWithoutADistanceGivesNothing)
{
    // The rows stop the command at successive steps: at the centre, at the distance, by a negative
    // distance, and twice while the axis is being chosen. A negative number is refused differently
    // by step: here -3 as the distance ends the command, while -5 as the axis radius in the test
    // above still yields a circle.
    const std::function<void(CZorvInputScript&)> rows[] = {
        [&](CZorvInputScript& s) { Esc(s); },
        [&](CZorvInputScript& s) { Type(s, L"10,10"); Enter(s); Esc(s); },
        [&](CZorvInputScript& s) { Type(s, L"10,10"); Enter(s); Type(s, L"-3"); Enter(s); },
        [&](CZorvInputScript& s) { Type(s, L"10,10"); Enter(s); Type(s, L"5"); Enter(s); Move(s, 14, 12); Esc(s); },
        [&](CZorvInputScript& s) {
            Type(s, L"10,10");
            Enter(s);
            Type(s, L"5");
            Enter(s);
            // Queued behind the distance, this takes the mouse capture away during the axis step.
            // The command must then give up as it does on Esc, and the move that follows must not
            // bring it back.
            s.Do([] { ::ReleaseCapture(); });
            Move(s, 14, 12);
        },
    };
    // Both commands ask for centre, distance and axis first, and no row gets past the axis, so the
    // same input serves the ellipse and the arc.
    for (ZorvDb::CommandID id : {ZorvDb::kCmdEllipse, ZorvDb::kCmdEllipseArc})
        for (std::size_t i = 0; i < std::size(rows); ++i) {
            SCOPED_TRACE(i);
            CZorvInputScript script;
            rows[i](script);
            EXPECT_EQ(Run<CZorvDbEntity>(id), nullptr);
            EXPECT_EQ(::GetCapture(), nullptr);
        }
}

TEST_F(ZorvEllipseCommandTest, EllipticalArcStartAndEndAngles)
{
    // A plain number is read as degrees, so 120 gives 2π/3, and 15deg gives π/12. The results go
    // through ExpectAngle, where 2π and 0 are the same.
    struct Row {
        const wchar_t* end;
        double expected; // radians
    } rows[] = {{L"120", 2 * kPi / 3}, {L"-90", -kPi / 2}, {L"-90deg", 2 * kPi}, {L"15deg", kPi / 12}};
    for (const Row& r : rows) {
        SCOPED_TRACE(std::wstring(r.end));
        CZorvInputScript script;
        Type(script, L"10,10");
        Enter(script);
        Type(script, L"5");
        Enter(script);
        Click(script, 20, 10);
        Type(script, L"30");
        Enter(script);
        // The cursor is left at (8,14), about 116.6 degrees from the centre, before the end angle
        // is typed. An arc that took its end from the cursor instead of the text would miss the
        // 120 degrees expected.
        Move(script, 8, 14);
        Type(script, r.end);
        Enter(script);
        auto arc = Run<CZorvDbEllipseArc>(ZorvDb::kCmdEllipseArc);
        ASSERT_NE(arc, nullptr);
        // The axis of the pick lies along +x.
        EXPECT_NEAR(arc->VecMajorAxis().angle(), 0.0, 1e-9);
        EXPECT_NEAR(arc->MinorRadius(), 5.0, 1e-9);
        ExpectAngle(arc->StartAngle(), kPi / 6);
        ExpectAngle(arc->EndAngle(), r.expected);
    }
    {
        // A pick sets the end angle toward the click.
        CZorvInputScript script;
        Type(script, L"10,10");
        Enter(script);
        Type(script, L"5");
        Enter(script);
        Type(script, L"0,10");
        Enter(script);
        Type(script, L"0");
        Enter(script);
        Move(script, 10, 14);
        Click(script, 10, 20);
        auto arc = Run<CZorvDbEllipseArc>(ZorvDb::kCmdEllipseArc);
        ASSERT_NE(arc, nullptr);
        // Typed axis (0,10) - (10,10) points along -x; the click straight up is 90 degrees
        // from +x, so -90 degrees from the axis.
        const double toClick = CZorvGePoint2d(10, 10).angleTo(At(10, 20));
        ExpectAngle(arc->EndAngle(), toClick - kPi, 1e-9);
        // Typed angles are measured from +x but stored relative to the major axis. With the axis
        // at 180 degrees, the typed 0 is stored as 0 - π. In the rows above the axis lies along
        // +x, so the two measures agree there.
        ExpectAngle(arc->StartAngle(), -kPi);
    }
}

// Holds the ellipse that the grip and transform tests start from. The constructor's last argument
// is the ratio of minor to major radius, so 0.5 of 8 gives the minor radius 4.
class ZorvEllipseGripTest : public ZorvCurveCommandTest {
protected:
    // An ellipse about (20, 15): major axis (8, 0), minor radius 4.
    CZorvDbEllipse* AddEllipse() { return Add(new CZorvDbEllipse(CZorvGePoint2d(20, 15), CZorvGeVector2d(8, 0), 0.5)); }
};

// Each row drags one grip of a fresh ellipse, inspects the undo record, then goes back with Undo
// and forward with Redo. The same check runs after the drag and after Redo, so Redo must reproduce
// the edit exactly.
TEST_F(ZorvEllipseGripTest, EachGripItsEditItsRecordAndItsUndo)
{
    struct Row {
        int grip;
        double tx, ty;
        int kind;
        std::function<void(CZorvDbEllipse*, ZorvEllipseGripTest&)> check;
    };
    // Grip 0 moves the centre, 1 turns the axis and keeps both radii, 2 and 4 set the minor
    // radius, and 3 sets the major one. Grip 3 is dragged to the -x side, yet only its distance
    // from the centre counts: the radius becomes about 10 and the axis still points along +x.
    const Row rows[] = {
        {0, 25, 18, ZorvDbUndo::kMove,
         [](CZorvDbEllipse* e, ZorvEllipseGripTest& t) { ExpectNear(e->Center(), t.At(25, 18)); }},
        {1, 20, 23, ZorvDbUndo::kRotate,
         [](CZorvDbEllipse* e, ZorvEllipseGripTest& t) {
             EXPECT_NEAR(e->VecMajorAxis().angle(), (t.At(20, 23) - CZorvGePoint2d(20, 15)).angle(), 1e-9);
             EXPECT_NEAR(e->MajorRadius(), 8.0, 1e-9);
             EXPECT_NEAR(e->MinorRadius(), 4.0, 1e-9);
         }},
        {2, 20, 21, ZorvDbUndo::kRadius,
         [](CZorvDbEllipse* e, ZorvEllipseGripTest& t) {
             EXPECT_NEAR(e->MinorRadius(), CZorvGePoint2d(20, 15).distanceTo(t.At(20, 21)), 1e-9);
             EXPECT_NEAR(e->MajorRadius(), 8.0, 1e-9);
         }},
        {3, 10, 15, ZorvDbUndo::kRadius,
         [](CZorvDbEllipse* e, ZorvEllipseGripTest& t) {
             EXPECT_NEAR(e->MajorRadius(), CZorvGePoint2d(20, 15).distanceTo(t.At(10, 15)), 1e-9);
             EXPECT_NEAR(e->VecMajorAxis().angle(), 0.0, 1e-9);
         }},
        {4, 20, 9, ZorvDbUndo::kRadius,
         [](CZorvDbEllipse* e, ZorvEllipseGripTest& t) {
             EXPECT_NEAR(e->MinorRadius(), CZorvGePoint2d(20, 15).distanceTo(t.At(20, 9)), 1e-9);
         }},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.grip);
        CZorvDbEllipse* e = AddEllipse();
        ASSERT_EQ(e->gripPoints().size(), 5u);
        const CZorvGePoint2d from = e->gripPoints()[static_cast<std::size_t>(r.grip)];
        // Counted before the drag, so that one drag is shown to add exactly one record, however
        // many mouse moves it took.
        const std::size_t records = undo->UndoList().size();
        DragGrip(e, from.x, from.y, r.tx, r.ty);
        ASSERT_EQ(undo->UndoList().size(), records + 1);
        // The newest record is at the front. This is a reference into the list, so it is read in
        // full before Undo, which may change that list.
        const tagUndoEditEntity& rec = undo->UndoList().front();
        EXPECT_EQ(rec.nEditKind, r.kind);
        EXPECT_FALSE(rec.bContinue);
        if (r.grip == 1) ExpectNear(rec.ptBase, CZorvGePoint2d(20, 15));
        if (r.kind == ZorvDbUndo::kRadius) {
            // A radius record keeps both old radii, major in x and minor in y, whichever of the
            // two was dragged.
            EXPECT_DOUBLE_EQ(rec.xyValue.x, 8.0);
            EXPECT_DOUBLE_EQ(rec.xyValue.y, 4.0);
        }
        r.check(e, *this);
        ASSERT_TRUE(undo->Undo());
        ExpectNear(e->Center(), CZorvGePoint2d(20, 15), 1e-9);
        EXPECT_NEAR(e->VecMajorAxis().x, 8.0, 1e-9);
        EXPECT_NEAR(e->VecMajorAxis().y, 0.0, 1e-9);
        EXPECT_NEAR(e->MinorRadius(), 4.0, 1e-9);
        ASSERT_TRUE(undo->Redo());
        r.check(e, *this);
        e->setErased();
    }
}

// An arc has the ellipse's five grips and two more: 5 for the start and 6 for the end.
TEST_F(ZorvEllipseGripTest, ArcEndsRecordTheirOldAngle)
{
    for (int grip : {5, 6}) {
        SCOPED_TRACE(grip);
        auto* arc = Add(new CZorvDbEllipseArc(CZorvGePoint2d(20, 15), CZorvGeVector2d(8, 0), 0.5, kPi / 4, 3 * kPi / 4));
        ASSERT_EQ(arc->gripPoints().size(), 7u);
        const CZorvGePoint2d from = arc->gripPoints()[static_cast<std::size_t>(grip)];
        cview->moves = 0;
        DragGrip(arc, from.x, from.y, 25, 10);
        EXPECT_GT(cview->moves, 0);
        // The arc's angle is the direction from the centre to the cursor, not the ellipse's
        // parameter. Towards (25,10) that is about -45 degrees, where the parameter for radii 8
        // and 4 would be about -63.4.
        const double toCursor = CZorvGePoint2d(20, 15).angleTo(At(25, 10));
        ExpectAngle(grip == 5 ? arc->StartAngle() : arc->EndAngle(), toCursor);
        ASSERT_FALSE(undo->UndoList().empty());
        const tagUndoEditEntity& rec = undo->UndoList().front();
        EXPECT_EQ(rec.nEditKind, ZorvDbUndo::kArcAngle);
        EXPECT_EQ(rec.nIndex, grip == 5 ? 0 : 1);
        // The old angle is stored as a vector in xyValue, so it is read back through the vector's
        // direction. nIndex tells which end it belongs to.
        EXPECT_NEAR(CZorvGeVector2d(rec.xyValue).angle(), grip == 5 ? kPi / 4 : 3 * kPi / 4, 1e-9);
        ASSERT_TRUE(undo->Undo());
        ExpectAngle(arc->StartAngle(), kPi / 4);
        ExpectAngle(arc->EndAngle(), 3 * kPi / 4);
        arc->setErased();
    }
}

TEST_F(ZorvEllipseGripTest, TransformsOfBothTrackersAndTheirUndo)
{
    struct Row {
        ZorvDb::TransFormOption option;
        int kind;
    } rows[] = {{ZorvDb::kTransMove, ZorvDbUndo::kMove},
                {ZorvDb::kTransRotate, ZorvDbUndo::kRotate},
                {ZorvDb::kTransMirror, ZorvDbUndo::kMirror},
                {ZorvDb::kTransScale, ZorvDbUndo::kScale}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.kind);
        for (bool isArc : {false, true}) {
            CZorvDbEllipseBase* e =
                isArc ? static_cast<CZorvDbEllipseBase*>(
                            Add(new CZorvDbEllipseArc(CZorvGePoint2d(20, 15), CZorvGeVector2d(8, 0), 0.5, 0, kPi)))
                      : static_cast<CZorvDbEllipseBase*>(AddEllipse());
            std::unique_ptr<CZorvDbEntityTracker> t(isArc ? static_cast<CZorvDbEntityTracker*>(
                                                                new CZorvEllipseArcTracker(view, e, r.option, false))
                                                          : new CZorvEllipseTracker(view, e, r.option, false));
            // The transform starts at the same place in both calls: in drawing units here and in
            // device units in Track.
            t->SetStartPoint(At(10, 10), true);
            CZorvInputScript script;
            Move(script, 20, 12);
            Click(script, 30, 25);
            EXPECT_EQ(t->Track(view, Dev(10, 10), -1), 1);
            EXPECT_EQ(undo->UndoList().front().nEditKind, r.kind);
            // One check serves all four transforms because the start point lies away from the
            // centre, so turning and scaling shift it too. The mirror line from (10,10) to (30,25)
            // passes 2 units from the centre, which puts its image 4 units away.
            EXPECT_GT(e->Center().distanceTo(CZorvGePoint2d(20, 15)), 1.0);
            ASSERT_TRUE(undo->Undo());
            ExpectNear(e->Center(), CZorvGePoint2d(20, 15), 1e-9);
            EXPECT_NEAR(e->MajorRadius(), 8.0, 1e-9);
            // The tracker was built on e, so it goes before the entity is erased.
            t.reset();
            e->setErased();
        }
    }
}

} // namespace
