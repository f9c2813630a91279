// The circle, arc, box and rectangle trackers: which tracker the table makes, the grips of each
// entity in order, what dragging each grip does, the undo record it leaves and its undo.
#include "../shapefixture.h"

#include "zorvdb/dbtracker/zorvarctracker.h"
#include "zorvdb/dbtracker/zorvboxtracker.h"
#include "zorvdb/dbtracker/zorvcircletracker.h"
#include "zorvdb/dbtracker/zorvrecttracker.h"
#include "zorvge/gemath/zorvge.h"

#include <cmath>

namespace {

using ZorvGe::kPi;

using ShapeTrackerTest = ZorvShapeTest;

// The grip order matters as much as the positions: the drag tests below name grips by their index
// in these lists, and undo records store such numbers too. The box counts from its base corner
// counter-clockwise, corners and edge middles in turn, while the rectangle has its centre first,
// then four edge middles, then four corners.
TEST_F(ShapeTrackerTest, TheTableMakesEachTrackerWithTheEntitysGrips)
{
    CZorvDbCircle* circle = add(new CZorvDbCircle(CZorvGePoint2d(20, 15), 5));
    CZorvDbArc* arc = add(new CZorvDbArc(CZorvGePoint2d(20, 15), 8, 0.0, kPi / 2));
    CZorvDbBox* box = add(new CZorvDbBox(CZorvGePoint2d(10, 10), CZorvGeVector2d(10, 4)));
    CZorvDbRect* rect = add(new CZorvDbRect(CZorvGePoint2d(10, 10), CZorvGePoint2d(20, 16)));
    // The arc's middle grip lies at 45 degrees, half way between 0 and 90, so its offset from the
    // centre is 8 * 0.7071 = 5.657 on both axes.
    const double h = std::sqrt(0.5) * 8;
    struct Row {
        CZorvDbEntity* e;
        int type;
        std::vector<CZorvGePoint2d> grips;
    } rows[] = {
        {circle, CZorvDbEntityTracker::kCircle, {{20, 15}, {25, 15}, {20, 20}, {15, 15}, {20, 10}}},
        {arc, CZorvDbEntityTracker::kArc, {{20, 15}, {28, 15}, {20 + h, 15 + h}, {20, 23}}},
        {box, CZorvDbEntityTracker::kBox, {{10, 10}, {15, 10}, {20, 10}, {20, 12}, {20, 14}, {15, 14}, {10, 14}, {10, 12}}},
        {rect, CZorvDbEntityTracker::kRect,
         {{15, 13}, {15, 16}, {20, 13}, {15, 10}, {10, 13}, {10, 16}, {20, 16}, {20, 10}, {10, 10}}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.type);
        // The caller owns the tracker that CreateTracker returns. The unique_ptr frees it at the
        // end of the pass, before the next entity gets its own.
        std::unique_ptr<CZorvDbEntityTracker> t(handler->CreateTracker(view, r.e, ZorvDb::kTransNone, false));
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->TrackType(), r.type);
        const auto g = grips(r.e);
        // This has to be an ASSERT, because the loop below indexes r.grips by the size of g and
        // would run past its end if the entity had more grips than the row.
        ASSERT_EQ(g.size(), r.grips.size());
        for (std::size_t i = 0; i < g.size(); ++i) ExpectNear(g[i], r.grips[i], 1e-9);
    }
}

TEST_F(ShapeTrackerTest, CircleGrips)
{
    {
        SCOPED_TRACE("a quadrant grip sets the radius");
        CZorvDbCircle* c = add(new CZorvDbCircle(CZorvGePoint2d(20, 15), 5));
        // The press is on the upper quadrant grip at (20, 20) and the release three units higher,
        // so the radius goes from 5 to about 8.
        dragGrip(c, 20, 20, 20, 23);
        // The expected radius is measured to At(20, 23), not to (20, 23) itself: the mouse arrives
        // as whole device points, which map back to drawing points only approximately.
        EXPECT_NEAR(c->Radius(), CZorvGePoint2d(20, 15).distanceTo(At(20, 23)), 1e-9);
        ExpectNear(c->Center(), CZorvGePoint2d(20, 15));
        ASSERT_EQ(undo->UndoList().size(), 1u);
        const tagUndoEditEntity& rec = undo->UndoList().front();
        EXPECT_EQ(rec.nEditKind, ZorvDbUndo::kRadius);
        // A radius record carries the old radius in x and leaves y at 0, and Undo puts that value
        // back.
        EXPECT_DOUBLE_EQ(rec.xyValue.x, 5.0);
        EXPECT_DOUBLE_EQ(rec.xyValue.y, 0.0);
        ASSERT_TRUE(undo->Undo());
        EXPECT_DOUBLE_EQ(c->Radius(), 5.0);
        // The next block adds a circle with the same centre and radius, so this one is erased
        // before its grips can share those places.
        c->setErased();
    }
    {
        SCOPED_TRACE("the centre grip moves the circle under the cursor");
        CZorvDbCircle* c = add(new CZorvDbCircle(CZorvGePoint2d(20, 15), 5));
        dragGrip(c, 20, 15, 25, 18);
        ExpectNear(c->Center(), At(25, 18), 1e-9);
        EXPECT_DOUBLE_EQ(c->Radius(), 5.0);
        // New records go to the front of the list, so front() is the drag just made.
        const tagUndoEditEntity& rec = undo->UndoList().front();
        EXPECT_EQ(rec.nEditKind, ZorvDbUndo::kMove);
        // A move record holds the distance moved, about (5, 3), not the old centre as one might
        // expect from the radius record above.
        EXPECT_NEAR(rec.xyValue.x, At(25, 18).x - 20, 1e-9);
        EXPECT_NEAR(rec.xyValue.y, At(25, 18).y - 15, 1e-9);
        ASSERT_TRUE(undo->Undo());
        ExpectNear(c->Center(), CZorvGePoint2d(20, 15), 1e-9);
    }
}

TEST_F(ShapeTrackerTest, ArcGrips)
{
    const double h = std::sqrt(0.5);
    struct Row {
        int grip;
        double fx, fy, tx, ty;
        // The index tells the two ends of the arc apart: 0 for the start angle and 1 for the end
        // angle. Changes that belong to neither end carry -1.
        int kind, index;
        // The old state expected in the record. An angle is kept as its unit vector, so the old
        // start angle 0 is (1, 0) and the old end angle of 90 degrees is (0, 1). The radius row
        // expects the old radius 8 in x.
        double vx, vy;
    } rows[] = {
        {1, 28, 15, 20 + 8 * h, 15 - 8 * h, ZorvDbUndo::kArcAngle, 0, 1, 0},
        {2, 20 + 8 * h, 15 + 8 * h, 20 + 10 * h, 15 + 10 * h, ZorvDbUndo::kRadius, -1, 8, 0},
        {3, 20, 23, 12, 15, ZorvDbUndo::kArcAngle, 1, 0, 1},
        {0, 20, 15, 24, 12, ZorvDbUndo::kMove, -1, 0, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.grip);
        CZorvDbArc* arc = add(new CZorvDbArc(CZorvGePoint2d(20, 15), 8, 0.0, kPi / 2));
        // Counted anew in each pass, so the check for one new record does not depend on what the
        // earlier passes left in the list.
        const std::size_t before = undo->UndoList().size();
        dragGrip(arc, r.fx, r.fy, r.tx, r.ty);
        ASSERT_EQ(undo->UndoList().size(), before + 1);
        const tagUndoEditEntity& rec = undo->UndoList().front();
        EXPECT_EQ(rec.nEditKind, r.kind);
        EXPECT_EQ(rec.nIndex, r.index);
        const CZorvGePoint2d q = At(r.tx, r.ty);
        const CZorvGePoint2d c(20, 15);
        // Each grip changes one property. An angle grip takes just the direction from the centre
        // to the cursor, and the middle grip takes just the distance: dragged to 10 units out at
        // 45 degrees, it makes the radius about 10.
        switch (r.grip) {
        case 0: ExpectNear(arc->Center(), q, 1e-9); break;
        // The angles are compared as plain numbers, so StartAngle and angleTo must use the same
        // range. A drag to 45 degrees below the x axis would fail if one gave -pi/4 and the other
        // 7 * pi/4.
        case 1: EXPECT_NEAR(arc->StartAngle(), c.angleTo(q), 1e-9); break;
        case 2: EXPECT_NEAR(arc->Radius(), c.distanceTo(q), 1e-9); break;
        case 3: EXPECT_NEAR(arc->EndAngle(), c.angleTo(q), 1e-9); break;
        }
        // A move record holds an offset that depends on the device rounding, so the move row is
        // left out of this comparison.
        if (r.grip != 0) {
            EXPECT_NEAR(rec.xyValue.x, r.vx, 1e-12);
            EXPECT_NEAR(rec.xyValue.y, r.vy, 1e-12);
        }
        ASSERT_TRUE(undo->Undo());
        // After the undo the whole arc is checked, not just the dragged property, so a grip that
        // also disturbed another value is caught.
        ExpectNear(arc->Center(), c, 1e-9);
        EXPECT_NEAR(arc->Radius(), 8.0, 1e-9);
        EXPECT_NEAR(arc->StartAngle(), 0.0, 1e-9);
        EXPECT_NEAR(arc->EndAngle(), kPi / 2, 1e-9);
        arc->setErased();
    }
}

// SetTangentArc is called directly here, without mouse input: it fills the given arc so that it
// leaves the previous entity at the given point, in that entity's direction, and ends at the
// cursor. The centre therefore lies on the normal at the point, equally far from the point and the
// cursor.
TEST_F(ShapeTrackerTest, ArcTangentShapes)
{
    const CZorvGePoint2d a(10, 0);
    CZorvDbLine line(CZorvGePoint2d(0, 0), a);
    CZorvDbArc arc;
    // The normals are long lines of the kernel: their crossing is good to a few millionths.
    const double tol = 1e-5;
    {
        SCOPED_TRACE("off the end of a line, cursor on its extension: the flattest arc");
        // The direction and the chord are both +x, so no finite circle fits. The result must still
        // be a usable arc through both points, with a very large radius.
        CZorvArcTracker::SetTangentArc(arc, &line, a, CZorvGePoint2d(20, 0));
        EXPECT_GT(arc.Radius(), 100.0);
        const CZorvGePoint2d s = arc.StartPoint(), e = arc.EndPoint();
        // Either end of the arc may be the joint, so the nearer one is taken.
        EXPECT_NEAR(std::min(s.distanceTo(a), e.distanceTo(a)), 0.0, 1e-6);
        EXPECT_NEAR(std::min(s.distanceTo({20, 0}), e.distanceTo({20, 0})), 0.0, 1e-6);
    }
    {
        SCOPED_TRACE("off the end of a line, the cursor below it: clockwise, stored reversed");
        // The normal at (10, 0) is the line x = 10, and its point equally far from (10, 0) and
        // (20, -10) is (10, -10), with radius 10. Leaving the top of that circle towards +x runs
        // clockwise. Arcs run counter-clockwise from start to end, so the cursor becomes the start
        // and the joint the end.
        CZorvArcTracker::SetTangentArc(arc, &line, a, CZorvGePoint2d(20, -10));
        ExpectNear(arc.Center(), CZorvGePoint2d(10, -10), tol);
        ExpectNear(arc.StartPoint(), CZorvGePoint2d(20, -10), tol);
        ExpectNear(arc.EndPoint(), a, tol);
    }
    {
        SCOPED_TRACE("off the end of an arc: it goes on in the arc's direction");
        // This quarter circle runs from (0, -10) to (10, 0) and arrives there heading straight up,
        // which is the direction the new arc has to take over.
        CZorvDbArc prev(CZorvGePoint2d(0, 0), 10, -kPi / 2, 0.0);
        const CZorvGePoint2d end = prev.EndPoint();
        CZorvArcTracker::SetTangentArc(arc, &prev, end, CZorvGePoint2d(0, 10));
        // The same circle continued counter-clockwise.
        ExpectNear(arc.Center(), CZorvGePoint2d(0, 0), tol);
        EXPECT_NEAR(arc.Radius(), 10.0, tol);
        ExpectNear(arc.StartPoint(), end, tol);
    }
    {
        SCOPED_TRACE("a circle gives no direction: the arc leaves towards +x");
        CZorvDbCircle circle(CZorvGePoint2d(10, 5), 5);
        // With +x as the direction, the centre lies above (10, 0) at equal distance from (20, 10),
        // which gives (10, 10) and radius 10. The arc runs counter-clockwise, so the joint stays
        // its start point.
        CZorvArcTracker::SetTangentArc(arc, &circle, CZorvGePoint2d(10, 0), CZorvGePoint2d(20, 10));
        ExpectNear(arc.Center(), CZorvGePoint2d(10, 10), tol);
        ExpectNear(arc.StartPoint(), CZorvGePoint2d(10, 0), tol);
    }
}

TEST_F(ShapeTrackerTest, BoxEdgeAndCornerGrips)
{
    {
        SCOPED_TRACE("grip 3 widens with one size record");
        CZorvDbBox* box = add(new CZorvDbBox(CZorvGePoint2d(10, 10), CZorvGeVector2d(10, 10)));
        dragGrip(box, 20, 15, 25, 15);
        // The edge moves by the distance between press and release, both taken through At, and is
        // not set to the cursor position itself. Here the width goes from 10 to about 15.
        EXPECT_NEAR(box->Width(), 10 + At(25, 15).x - At(20, 15).x, 1e-9);
        EXPECT_DOUBLE_EQ(box->Height(), 10.0);
        ASSERT_EQ(undo->UndoList().size(), 1u);
        EXPECT_EQ(undo->UndoList().front().nEditKind, ZorvDbUndo::kMovePoint);
        // The size record holds the old width and height together, although this grip changes the
        // width alone.
        EXPECT_DOUBLE_EQ(undo->UndoList().front().xyValue.x, 10.0);
        EXPECT_DOUBLE_EQ(undo->UndoList().front().xyValue.y, 10.0);
        ASSERT_TRUE(undo->Undo());
        EXPECT_DOUBLE_EQ(box->Width(), 10.0);
        box->setErased();
    }
    {
        SCOPED_TRACE("grip 1 moves the bottom edge with two records undone together");
        CZorvDbBox* box = add(new CZorvDbBox(CZorvGePoint2d(10, 10), CZorvGeVector2d(10, 10)));
        const std::size_t before = undo->UndoList().size();
        dragGrip(box, 15, 10, 15, 6);
        // About -4: the base drops from y = 10 to 6 and the height grows from 10 to 14, so the top
        // edge stays at 20. Changing one without the other would shift the top edge.
        const double dy = At(15, 6).y - At(15, 10).y;
        ExpectNear(box->BasePoint(), CZorvGePoint2d(10, 10 + dy), 1e-9);
        EXPECT_NEAR(box->Height(), 10 - dy, 1e-9);
        ASSERT_EQ(undo->UndoList().size(), before + 2);
        // The newer record, at index 0, is flagged to continue into the older one, which ends the
        // step. A single Undo thus restores both the base point and the height.
        EXPECT_TRUE(undo->UndoList()[0].bContinue);
        EXPECT_FALSE(undo->UndoList()[1].bContinue);
        ASSERT_TRUE(undo->Undo());
        ExpectNear(box->BasePoint(), CZorvGePoint2d(10, 10), 1e-9);
        EXPECT_NEAR(box->Height(), 10.0, 1e-9);
        box->setErased();
    }
    {
        SCOPED_TRACE("grip 4 scales about the base corner");
        CZorvDbBox* box = add(new CZorvDbBox(CZorvGePoint2d(5, 5), CZorvGeVector2d(8, 6)));
        dragGrip(box, 13, 11, 21, 17);
        // The 8 by 6 box has a diagonal of 10, so the factor is the cursor's distance from the
        // base divided by 10. At (21, 17) the offset is (16, 12), the distance 20 and the factor
        // about 2.
        const double f = CZorvGePoint2d(5, 5).distanceTo(At(21, 17)) / 10.0;
        EXPECT_NEAR(box->Width(), 8 * f, 1e-9);
        EXPECT_NEAR(box->Height(), 6 * f, 1e-9);
        EXPECT_EQ(undo->UndoList().front().nEditKind, ZorvDbUndo::kScale);
        ASSERT_TRUE(undo->Undo());
        EXPECT_NEAR(box->Width(), 8.0, 1e-9);
        box->setErased();
    }
}

TEST_F(ShapeTrackerTest, BoxTurnOfARotatedBoxIsUndoneToItsOldAngle)
{
    // The box starts at 30 degrees and not at 0, so an undo that merely reset the rotation to zero
    // would fail the check at the end.
    const double r30 = kPi / 6;
    CZorvDbBox* box = add(new CZorvDbBox(CZorvGePoint2d(10, 10), 10, 5, r30));
    // The far end of the base edge, 10 units from the base point along the rotated direction:
    // about (18.66, 15).
    const CZorvGePoint2d k1(10 + 10 * std::cos(r30), 10 + 10 * std::sin(r30));
    // The target (15, 18.66) is also 10 units from the base but at 60 degrees, so the drag turns
    // the box by about 30 degrees more.
    dragGrip(box, k1.x, k1.y, 15, 10 + 10 * std::sin(kPi / 3));
    EXPECT_NEAR(box->Rotation(), CZorvGePoint2d(10, 10).angleTo(At(15, 10 + 10 * std::sin(kPi / 3))), 1e-9);
    EXPECT_EQ(undo->UndoList().front().nEditKind, ZorvDbUndo::kRotate);
    ASSERT_TRUE(undo->Undo());
    EXPECT_NEAR(box->Rotation(), r30, 1e-9);
    ExpectNear(box->BasePoint(), CZorvGePoint2d(10, 10), 1e-9);
}

TEST_F(ShapeTrackerTest, RectangleEdgeAndCornerGrips)
{
    {
        SCOPED_TRACE("grip 2 moves the right edge and records the old one");
        CZorvDbRect* r = add(new CZorvDbRect(CZorvGePoint2d(10, 10), CZorvGePoint2d(20, 20)));
        dragGrip(r, 20, 15, 25, 15);
        const double x = At(25, 15).x;
        // Unlike the box, the rectangle puts the dragged edge exactly at the cursor's x, hence the
        // exact comparison.
        EXPECT_DOUBLE_EQ(r->right, x);
        EXPECT_DOUBLE_EQ(r->left, 10.0);
        // The matrix holds the change of this drag. For an edge moved from 20 to 25 the x scale is
        // 15 / 10 = 1.5 and the x offset -5, so that 1.5 * 10 - 5 gives 10 again for the left
        // edge, and y is not scaled.
        const CZorvGeMatrix2d& m = r->matrix();
        EXPECT_NEAR(m(0, 0), (x - 10) / 10, 1e-12);
        EXPECT_NEAR(m(1, 1), 1.0, 1e-12);
        // About (left, bottom): x = 10 stays.
        EXPECT_NEAR(m(0, 0) * 10 + m(0, 2), 10.0, 1e-9);
        const tagUndoEditEntity& rec = undo->UndoList().front();
        EXPECT_EQ(rec.nEditKind, ZorvDbUndo::kScale);
        // For a rectangle grip the scale record names the grip in nIndex and keeps the old edge
        // position in x, here 20, rather than a factor.
        EXPECT_EQ(rec.nIndex, 2);
        EXPECT_DOUBLE_EQ(rec.xyValue.x, 20.0);
        EXPECT_DOUBLE_EQ(rec.xyValue.y, 0.0);
        ASSERT_TRUE(undo->Undo());
        EXPECT_DOUBLE_EQ(r->right, 20.0);
        r->setErased();
    }
    {
        SCOPED_TRACE("grip 6 scales about the opposite corner");
        CZorvDbRect* r = add(new CZorvDbRect(CZorvGePoint2d(5, 5), CZorvGePoint2d(15, 15)));
        dragGrip(r, 15, 15, 25, 25);
        // The factor is the ratio of the cursor's distance from the fixed corner to that of the
        // old corner: 28.28 / 14.14 = 2, which takes right and bottom from 15 to about 25.
        const double f = CZorvGePoint2d(5, 5).distanceTo(At(25, 25)) / CZorvGePoint2d(5, 5).distanceTo({15, 15});
        EXPECT_NEAR(r->right, 5 + 10 * f, 1e-9);
        // The bottom member holds the larger y of the rectangle and top the smaller one. Grip 6 is
        // therefore the (right, bottom) corner at (15, 15), and left and top must not change.
        EXPECT_NEAR(r->bottom, 5 + 10 * f, 1e-9);
        EXPECT_DOUBLE_EQ(r->left, 5.0);
        EXPECT_DOUBLE_EQ(r->top, 5.0);
        // A check on the expected value itself: device rounding may shift it slightly, but it has
        // to stay close to 2.
        EXPECT_NEAR(f, 2.0, 0.02);
        EXPECT_EQ(undo->UndoList().front().nIndex, 6);
        ASSERT_TRUE(undo->Undo());
        EXPECT_NEAR(r->right, 15.0, 1e-9);
        EXPECT_NEAR(r->bottom, 15.0, 1e-9);
        r->setErased();
    }
    {
        SCOPED_TRACE("a corner dragged onto the opposite corner changes nothing");
        CZorvDbRect* r = add(new CZorvDbRect(CZorvGePoint2d(5, 5), CZorvGePoint2d(15, 15)));
        const std::size_t before = undo->UndoList().size();
        handler->DoDragEntity(r, CPoint());
        CZorvInputScript script;
        const CPoint base = Dev(5, 5);
        CPoint lp = base;
        dc->DPtoLP(&lp);
        // Exactly onto the fixed corner's device point, which maps to (5, 5) only approximately:
        // whatever is left is the factor; a factor of 0 is refused.
        Move(script, 10, 10);
        script.MouseMove(hwnd(), base.x, base.y).ButtonUp(hwnd(), base.x, base.y);
        handler->TrackTracker(view, Dev(15, 15));
        handler->ClearTracker(false);
        // The outcome depends on how the device point maps back. If it lands exactly on the fixed
        // corner, the distance and so the factor are 0, and neither a record nor a change may
        // follow. Otherwise a tiny factor is left, and the check after this block just demands
        // that the rectangle did not collapse to zero width.
        if (lp == CPoint(500, 500)) {
            EXPECT_EQ(undo->UndoList().size(), before);
            EXPECT_DOUBLE_EQ(r->right, 15.0);
        }
        EXPECT_GT(r->Width(), 0.0);
    }
}

TEST_F(ShapeTrackerTest, RectangleTransforms)
{
    {
        SCOPED_TRACE("a quarter turn about a point outside moves it without turning it");
        CZorvDbRect* r = add(new CZorvDbRect(CZorvGePoint2d(10, 10), CZorvGePoint2d(14, 12)));
        CZorvRectTracker t(view, r, ZorvDb::kTransRotate, false);
        t.SetStartPoint(CZorvGePoint2d(5, 5), false);
        CZorvInputScript script;
        Move(script, 5, 15);
        Click(script, 5, 25);
        EXPECT_EQ(t.Track(view, CPoint(0, 0), -1), 1);
        const CZorvGePoint2d p = At(5, 25);
        // The x difference is rounded to whole hundredths before the angle is taken, so a click
        // that lies almost straight above the base gives exactly a quarter turn.
        const double a = std::atan2((p.y - 5) * 100, std::round((p.x - 5) * 100));
        EXPECT_NEAR(a, kPi / 2, 0.01);
        // Turning the shape itself would make it 2 by 4. It stays 4 by 2, because its sides remain
        // parallel to the axes and just its place changes.
        EXPECT_NEAR(r->Width(), 4.0, 1e-9);
        EXPECT_NEAR(r->Height(), 2.0, 1e-9);
        // The centre (12, 11) turned about (5, 5).
        const double cx = 5 + 7 * std::cos(a) - 6 * std::sin(a), cy = 5 + 7 * std::sin(a) + 6 * std::cos(a);
        // The centre lies (7, 6) from the base point. A quarter turn makes that (-6, 7), so the
        // centre ends near (-1, 12).
        EXPECT_NEAR((r->left + r->right) / 2, cx, 1e-6);
        EXPECT_NEAR((r->top + r->bottom) / 2, cy, 1e-6);
        EXPECT_EQ(undo->UndoList().front().nEditKind, ZorvDbUndo::kRotate);
        ASSERT_TRUE(undo->Undo());
        EXPECT_NEAR(r->left, 10.0, 1e-9);
        EXPECT_NEAR(r->bottom, 12.0, 1e-9);
        r->setErased();
    }
    {
        SCOPED_TRACE("the rectangle tracker does not scale, and records nothing for it");
        CZorvDbRect* r = add(new CZorvDbRect(CZorvGePoint2d(10, 10), CZorvGePoint2d(14, 12)));
        const std::size_t before = undo->UndoList().size();
        CZorvRectTracker t(view, r, ZorvDb::kTransScale, false);
        t.SetStartPoint(CZorvGePoint2d(5, 5), false);
        CZorvInputScript script;
        Click(script, 25, 25);
        // The result 1 says that the input was completed, not that the entity changed: here the
        // rectangle and the undo list stay as they were.
        EXPECT_EQ(t.Track(view, CPoint(0, 0), -1), 1);
        EXPECT_EQ(undo->UndoList().size(), before);
        EXPECT_DOUBLE_EQ(r->right, 14.0);
    }
}

TEST_F(ShapeTrackerTest, CircleMovedWithTheMoveTransform)
{
    CZorvDbCircle* c = add(new CZorvDbCircle(CZorvGePoint2d(20, 15), 5));
    CZorvCircleTracker t(view, c, ZorvDb::kTransMove, false);
    t.SetStartPoint(CZorvGePoint2d(10, 10), false);
    CZorvInputScript script;
    Move(script, 12, 11);
    Click(script, 15, 12);
    EXPECT_EQ(t.Track(view, CPoint(0, 0), -1), 1);
    const CZorvGePoint2d q = At(15, 12);
    // The centre moves by the distance from the start point to the click, about (5, 2), and ends
    // near (25, 17). The start point was given exactly, so just the click goes through At.
    ExpectNear(c->Center(), CZorvGePoint2d(20 + q.x - 10, 15 + q.y - 10), 1e-9);
    EXPECT_EQ(undo->UndoList().front().nEditKind, ZorvDbUndo::kMove);
    ASSERT_TRUE(undo->Undo());
    ExpectNear(c->Center(), CZorvGePoint2d(20, 15), 1e-9);
}

} // namespace
