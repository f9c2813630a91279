// The restores of the ellipse, elliptical arc, spline, cubic spline, spiral and cobweb: each
// record applied by undo and again by redo takes the entity back and forth.
#include "../dbcommand/curvecommandfixture.h"

#include "zorvdb/dbobject/dbentity/zorvdbcobweb.h"
#include "zorvdb/dbobject/dbentity/zorvdbcspline.h"
#include "zorvdb/dbobject/dbentity/zorvdbellipse.h"
#include "zorvdb/dbobject/dbentity/zorvdbellipsearc.h"
#include "zorvdb/dbobject/dbentity/zorvdbspiral.h"
#include "zorvdb/dbobject/dbentity/zorvdbspline.h"
#include "zorvge/gemath/zorvge.h"
#include "zorvge/gemath/zorvgevector2d.h"

#include <cmath>
#include <functional>
#include <numbers>

namespace {

using ZorvGe::kPi;
using P = CZorvGePoint2d;

// Pairs hand-filled undo records with a live entity. The entity is built in its edited state and
// the record carries the value from before the edit, so no command runs here. A cycle ends with
// redo, which brings the edited state back, so several cycles can follow one another on one
// entity.
class ZorvUndoCurvesTest : public ZorvCurveCommandTest {
protected:
    // Records `r` for `e` as one step, then checks the state after undo and after redo.
    void Cycle(CZorvDbEntity* e, tagUndoEditEntity r, const std::function<void()>& afterUndo,
               const std::function<void()>& afterRedo)
    {
        // Starts a step of its own, so that one Undo takes back this record and no older one.
        r.bContinue = false;
        r.idEntity = e->objectId();
        // A failed ASSERT leaves Cycle but not the test that called it: the cycles after it still
        // run, perhaps from another state.
        ASSERT_GT(undo->AddUndo(&r), 0);
        ASSERT_TRUE(undo->Undo());
        afterUndo();
        ASSERT_TRUE(undo->Redo());
        afterRedo();
    }
    // What the fields mean depends on the kind: kRadius puts old radii in xy, kMovePoint puts the
    // old vertex position in base. The entity id is left for Cycle to fill in.
    static tagUndoEditEntity Record(int kind, int index = -1, ZorvXY xy = ZorvXY(), P base = P())
    {
        tagUndoEditEntity r;
        r.nEditKind = kind;
        r.nIndex = index;
        r.xyValue = xy;
        r.ptBase = base;
        return r;
    }
};

TEST_F(ZorvUndoCurvesTest, EllipseRadiiAndArcAngles)
{
    // Major radius 10 along x and ratio 0.4, so the minor radius is 4.
    auto* e = Add(new CZorvDbEllipse(P(5, 5), CZorvGeVector2d(10, 0), 0.4));
    // The drag made the radii (10, 4) from (8, 3).
    Cycle(e, Record(ZorvDbUndo::kRadius, -1, ZorvXY(8, 3)),
          [&] {
              EXPECT_DOUBLE_EQ(e->MajorRadius(), 8.0);
              EXPECT_DOUBLE_EQ(e->MinorRadius(), 3.0);
              // Grip 1 lies at centre plus major radius, 5 + 8 = 13. The test rebuilds no grips
              // itself, so undo has to.
              EXPECT_NEAR(e->gripPoints()[1].x, 13.0, 1e-9);
          },
          [&] {
              EXPECT_DOUBLE_EQ(e->MajorRadius(), 10.0);
              EXPECT_DOUBLE_EQ(e->MinorRadius(), 4.0);
          });
    auto* a = Add(new CZorvDbEllipseArc(P(5, 5), CZorvGeVector2d(10, 0), 0.4, kPi / 2, kPi));
    for (int which : {0, 1}) {
        // Read before the cycle, as the value redo must give back: pi/2 for the start, pi for the
        // end.
        const double now = which == 0 ? a->StartAngle() : a->EndAngle();
        // An arc angle is recorded as a direction, not a number: (1, 0) is angle 0. The index
        // picks the end, 0 for the start and 1 for the end angle.
        Cycle(a, Record(ZorvDbUndo::kArcAngle, which, ZorvXY(1, 0)),
              [&] { EXPECT_NEAR(which == 0 ? a->StartAngle() : a->EndAngle(), 0.0, 1e-9); },
              [&] { EXPECT_NEAR(which == 0 ? a->StartAngle() : a->EndAngle(), now, 1e-9); });
    }
}

TEST_F(ZorvUndoCurvesTest, SplineFitVertexInsertAndReverse)
{
    auto* s = Add(new CZorvDbSpline(0.3));
    const std::vector<P> pts{P(0, 0), P(5, 8), P(10, 0)};
    s->SetCtrlVertexes(&pts);
    // The checks read vertex positions through the grips, so the curve and its grips are brought
    // up to date once by hand after the vertices are set.
    s->updatePoly();
    s->setGripPoints();
    // For a spline the kBulge kind carries the fit parameter, in x.
    Cycle(s, Record(ZorvDbUndo::kBulge, -1, ZorvXY(0.49, 0)), [&] { EXPECT_DOUBLE_EQ(s->GetFitParam(), 0.49); },
          [&] { EXPECT_DOUBLE_EQ(s->GetFitParam(), 0.3); });
    Cycle(s, Record(ZorvDbUndo::kMovePoint, 1, ZorvXY(), P(4, 4)),
          [&] { ExpectNear(s->gripPoints()[1], P(4, 4)); }, [&] { ExpectNear(s->gripPoints()[1], P(5, 8)); });
    // The record gives an index and no position. Undo removes vertex 1 and must keep its point, or
    // redo could not put (5, 8) back.
    Cycle(s, Record(ZorvDbUndo::kInsertVertex, 1), [&] { EXPECT_EQ(s->NumCtrlVerts(), 2u); },
          [&] {
              EXPECT_EQ(s->NumCtrlVerts(), 3u);
              ExpectNear(s->gripPoints()[1], P(5, 8));
          });
    Cycle(s, Record(ZorvDbUndo::kReverse), [&] { ExpectNear(s->gripPoints()[0], P(10, 0)); },
          [&] { ExpectNear(s->gripPoints()[0], P(0, 0)); });
}

TEST_F(ZorvUndoCurvesTest, CubicSplineKeepsOptionBytes)
{
    auto* s = Add(new CZorvDbCSpline(std::vector<P>{P(0, 0), P(5, 8), P(10, 0)}));
    // A value other than 0, so that a lost option byte shows.
    s->SetControlOption(1, 1);
    s->setGripPoints();
    // A move taken back keeps the vertex's option byte.
    Cycle(s, Record(ZorvDbUndo::kMovePoint, 1, ZorvXY(), P(4, 4)),
          [&] {
              ExpectNear(s->gripPoints()[1], P(4, 4));
              EXPECT_EQ(s->GetCtrlOption(1), 1);
          },
          [&] {
              ExpectNear(s->gripPoints()[1], P(5, 8));
              EXPECT_EQ(s->GetCtrlOption(1), 1);
          });
    // An insert taken back and done again brings the vertex back with its option byte.
    Cycle(s, Record(ZorvDbUndo::kInsertVertex, 1), [&] { EXPECT_EQ(s->NumCtrlVerts(), 2u); },
          [&] {
              // Checked first: with two vertices left, index 1 would name the former third vertex
              // and the option check would speak of the wrong one.
              ASSERT_EQ(s->NumCtrlVerts(), 3u);
              EXPECT_EQ(s->GetCtrlOption(1), 1);
          });
    // The toggle is its own inverse.
    Cycle(s, Record(ZorvDbUndo::kToggleOption, 2), [&] { EXPECT_EQ(s->GetCtrlOption(2), 1); },
          [&] { EXPECT_EQ(s->GetCtrlOption(2), 0); });
    // A removal recorded without an option byte inserts option 0.
    Cycle(s, Record(ZorvDbUndo::kRemoveVertex, 3, ZorvXY(), P(12, 3)),
          [&] {
              // Leaves the lambda before index 3 is read from a spline that has no fourth vertex.
              ASSERT_EQ(s->NumCtrlVerts(), 4u);
              EXPECT_EQ(s->GetCtrlOption(3), 0);
          },
          [&] { EXPECT_EQ(s->NumCtrlVerts(), 3u); });
}

TEST_F(ZorvUndoCurvesTest, SpiralRadiiAndGap)
{
    auto* s = Add(new CZorvDbSpiral(8, P(20, 15), 12.0, 3.0, 0.0, 2.0, 1.0));
    // A minimum radius dragged from 0 to 3 comes back to 0.
    Cycle(s, Record(ZorvDbUndo::kRadius, 1, ZorvXY(0, 0)), [&] { EXPECT_DOUBLE_EQ(s->MinRadius(), 0.0); },
          [&] { EXPECT_DOUBLE_EQ(s->MinRadius(), 3.0); });
    // Without an index, y holds the old maximum radius and a 0 means that nothing is recorded. A
    // minimum that really was 0 therefore needs index 1, as above.
    Cycle(s, Record(ZorvDbUndo::kRadius, -1, ZorvXY(0, 10)), [&] { EXPECT_DOUBLE_EQ(s->MaxRadius(), 10.0); },
          [&] { EXPECT_DOUBLE_EQ(s->MaxRadius(), 12.0); });
    // kParam carries the offset distance in x. The approximation must still have at least one
    // segment after the change.
    Cycle(s, Record(ZorvDbUndo::kParam, -1, ZorvXY(1.5, 0)),
          [&] {
              EXPECT_DOUBLE_EQ(s->OffsetDist(), 1.5);
              EXPECT_GE(s->approximation().numVerts(), 2u);
          },
          [&] { EXPECT_DOUBLE_EQ(s->OffsetDist(), 2.0); });
    // A record that names no radius changes nothing.
    Cycle(s, Record(ZorvDbUndo::kRadius, -1, ZorvXY(0, 0)),
          [&] {
              // These are the radii that the cycles above left behind after their redo.
              EXPECT_DOUBLE_EQ(s->MinRadius(), 3.0);
              EXPECT_DOUBLE_EQ(s->MaxRadius(), 12.0);
          },
          [] {});
}

TEST_F(ZorvUndoCurvesTest, CobwebRadiiWingsAndTransforms)
{
    // Inner radius 3, outer radius 8, 4 wings, rotation 0.5; the redo checks come back to these.
    auto* c = Add(new CZorvDbCobweb(P(20, 15), 3.0, 8.0, 4, 0.5));
    Cycle(c, Record(ZorvDbUndo::kRadius, 1, ZorvXY(0, 0)), [&] { EXPECT_DOUBLE_EQ(c->InnerRadius(), 0.0); },
          [&] { EXPECT_DOUBLE_EQ(c->InnerRadius(), 3.0); });
    // Index 2 names the outer radius, in y; index 1 above names the inner one, in x.
    Cycle(c, Record(ZorvDbUndo::kRadius, 2, ZorvXY(0, 6)), [&] { EXPECT_DOUBLE_EQ(c->OuterRadius(), 6.0); },
          [&] { EXPECT_DOUBLE_EQ(c->OuterRadius(), 8.0); });
    // The index field holds the wing count itself, not a position.
    Cycle(c, Record(ZorvDbUndo::kCount, 6), [&] { EXPECT_EQ(c->Wings(), 6); }, [&] { EXPECT_EQ(c->Wings(), 4); });
    // A move records its displacement, so undo subtracts it: (20 - 2, 15 - 3) = (18, 12).
    Cycle(c, Record(ZorvDbUndo::kMove, 0, ZorvXY(2, 3)), [&] { ExpectNear(c->Center(), P(18, 12)); },
          [&] { ExpectNear(c->Center(), P(20, 15)); });
    CZorvGeVector2d u;
    u.setAngle(0.7, 1.0);
    // Undo turns by -0.7, from 0.5 to -0.2. The remainder drops whole turns, so -0.2 and 2 pi -
    // 0.2 both pass.
    Cycle(c, Record(ZorvDbUndo::kRotate, 9, ZorvXY(u.x, u.y), P(20, 15)),
          [&] { EXPECT_NEAR(std::remainder(c->Rotation() - (0.5 - 0.7), 2 * kPi), 0.0, 1e-9); },
          [&] { EXPECT_NEAR(std::remainder(c->Rotation() - 0.5, 2 * kPi), 0.0, 1e-9); });
    // The record holds the factor that was applied, so undo divides: 8 / 2 = 4.
    Cycle(c, Record(ZorvDbUndo::kScale, -1, ZorvXY(2, 2), P(20, 15)),
          [&] { EXPECT_DOUBLE_EQ(c->OuterRadius(), 4.0); }, [&] { EXPECT_DOUBLE_EQ(c->OuterRadius(), 8.0); });
    // A mirror line without a direction leaves it as it is.
    Cycle(c, Record(ZorvDbUndo::kMirror, -1, ZorvXY(0, 0), P(0, 0)), [&] { ExpectNear(c->Center(), P(20, 15)); },
          [&] { ExpectNear(c->Center(), P(20, 15)); });
}

} // namespace
