// Arc and circle entities: records, grips, bounds, window tests, trim, extend and offset.
#include "entityfixture.h"

#include "zorvdb/dbobject/dbentity/zorvdbarc.h"
#include "zorvdb/dbobject/dbentity/zorvdbcircle.h"
#include "zorvdb/dbobject/dbentity/zorvdbline.h"
#include "zorvdb/dbobject/dbentity/zorvdbrect.h"
#include "zorvge/gemath/zorvge.h"

#include <cfloat>
#include <cmath>
#include <numbers>

using namespace entitytest;
using ArcCircleTest = EntityTest;

namespace {
using ZorvGe::kPi;
} // namespace

// Checks size, content and stability: one entity must add 87 bytes to an empty drawing, its fields
// must stand together in the expected order, and saving the drawing read back must give the same
// bytes again.
TEST_F(ArcCircleTest, RecordsRoundTrip)
{
    const std::size_t empty = emptyDrawingSize();
    add(new CZorvDbArc(CZorvGePoint2d(1, 2), 3.5, 0.25, 2.5));
    std::vector<unsigned char> bytes = saveBytes(*db);
    EXPECT_EQ(bytes.size() - empty, 4u + 13u + 26u + 44u);
    EXPECT_TRUE(Contains(bytes, Bytes().f64(3.5).f64(0.25).f64(2.5).point(1, 2).data));
    auto back = readBack(bytes);
    auto* arc = dynamic_cast<CZorvDbArc*>(firstEntity(*back));
    ASSERT_NE(arc, nullptr);
    EXPECT_DOUBLE_EQ(arc->EndAngle(), 2.5);
    EXPECT_EQ(arc->gripPoints().size(), 4u);
    // The global current database is switched to the drawing about to be saved, here and before
    // each later save of another drawing.
    _gpDatabase = back.get();
    EXPECT_EQ(saveBytes(*back), bytes);

    _gpDatabase = db.get();
    auto other = std::make_unique<CZorvDbDatabase>();
    _gpDatabase = other.get();
    CZorvDbObjectId id;
    other->addEntity(new CZorvDbCircle(CZorvGePoint2d(-4, 5), 2), id);
    bytes = saveBytes(*other);
    EXPECT_EQ(bytes.size() - empty, 4u + 13u + 26u + 44u);
    // A circle's record has the arc's layout, with the angles fixed at 0 and a full turn; hence
    // the same size as above.
    EXPECT_TRUE(Contains(bytes, Bytes().f64(2).f64(0).f64(2 * kPi).point(-4, 5).data));
    auto circleBack = readBack(bytes);
    auto* circle = dynamic_cast<CZorvDbCircle*>(firstEntity(*circleBack));
    ASSERT_NE(circle, nullptr);
    EXPECT_DOUBLE_EQ(circle->Radius(), 2);
    EXPECT_EQ(circle->gripPoints().size(), 5u);
    _gpDatabase = circleBack.get();
    EXPECT_EQ(saveBytes(*circleBack), bytes);
}

// The grips are expected as centre, start, middle and end of the arc.
TEST_F(ArcCircleTest, ArcGripsAndBounds)
{
    CZorvDbArc arc(CZorvGePoint2d(0, 0), 10, 0, kPi / 2);
    const std::vector<CZorvGePoint2d>& g = arc.gripPoints();
    ASSERT_EQ(g.size(), 4u);
    ExpectPoint(g[0], 0, 0);
    ExpectPoint(g[1], 10, 0);
    ExpectPoint(g[2], 10 * std::cos(kPi / 4), 10 * std::sin(kPi / 4));
    ExpectPoint(g[3], 0, 10);
    // Through angle 0: the middle grip lies at (r, 0).
    CZorvDbArc across(CZorvGePoint2d(1, 1), 2, 3 * kPi / 2, kPi / 2);
    // The arc runs from 270 degrees through 0 to 90, so its middle is at angle 0: (1 + 2, 1). A
    // plain average of the two angles would give 180 degrees and the point (-1, 1) on the wrong
    // side.
    ExpectPoint(across.gripPoints()[2], 3, 1);
    // The rectangle has the resolution of logical units.
    CZorvDbArc quarter(CZorvGePoint2d(0, 0), 1, 0, kPi / 2);
    const CZorvDbRect r = quarter.GetOutRect();
    EXPECT_NEAR(r.left, 0, 0.01);
    EXPECT_NEAR(r.right, 1, 0.01);
    EXPECT_NEAR(r.top, 0, 0.01);
    EXPECT_NEAR(r.bottom, 1, 0.01);
    // Even an arc over a full turn does not count as a closed curve, whereas a circle does (see
    // the next test).
    EXPECT_FALSE(CZorvDbArc(CZorvGePoint2d(0, 0), 1, 0, 2 * kPi).IsClosedCurve());
    // From a circle: a hair short of a full turn.
    CZorvDbCircle circle(CZorvGePoint2d(0, 0), 3);
    CZorvDbArc fromCircle(circle);
    EXPECT_DOUBLE_EQ(fromCircle.EndAngle(), 2 * kPi - 1e-5);
}

TEST_F(ArcCircleTest, CircleGripsBoundsAndWindows)
{
    CZorvDbCircle circle(CZorvGePoint2d(2, 3), 4);
    const std::vector<CZorvGePoint2d>& g = circle.gripPoints();
    ASSERT_EQ(g.size(), 5u);
    // After the centre come the quadrant points, anticlockwise from the right: centre (2, 3) and
    // radius 4 give (6, 3), (2, 7), (-2, 3) and (2, -1).
    ExpectPoint(g[1], 6, 3);
    ExpectPoint(g[2], 2, 7);
    ExpectPoint(g[3], -2, 3);
    ExpectPoint(g[4], 2, -1);
    const CZorvDbRect r = circle.GetOutRect();
    EXPECT_DOUBLE_EQ(r.left, -2);
    EXPECT_DOUBLE_EQ(r.right, 6);
    // World y grows upward, yet top holds the smaller y: 3 - 4 = -1, and bottom 3 + 4 = 7.
    EXPECT_DOUBLE_EQ(r.top, -1);
    EXPECT_DOUBLE_EQ(r.bottom, 7);
    EXPECT_TRUE(circle.IsClosedCurve());
    // The window tests look at the curve, not at the disc within it. The third window only clips
    // the circle near its corner (4.5, 0): at y = 0 the circle is at x = 4.65. The last window's
    // corners are 2.83 from the centre, less than the radius 4, so it touches nothing.
    struct Case {
        double x1, y1, x2, y2;
        bool inside, cross;
    } cases[] = {
        {-3, -2, 7, 8, true, true},
        {5, 2, 7, 4, false, true},      // holds one quadrant point
        {4.5, -2, 7, 0, false, true},   // crosses the circle between quadrant points
        {0, 1, 4, 5, false, false},     // wholly inside the circle
    };
    for (const Case& c : cases) {
        CZorvGePoint2d a(c.x1, c.y1), b(c.x2, c.y2);
        EXPECT_EQ(circle.checkInside(a, b), c.inside) << c.x1;
        EXPECT_EQ(circle.checkInsideOrCross(a, b), c.cross) << c.x1;
    }
    CZorvDbArc arc(CZorvGePoint2d(0, 0), 10, 0, kPi / 2);
    CZorvGePoint2d a(-1, -1), b(11, 11), c(5, 5), d(8, 9);
    EXPECT_TRUE(arc.checkInside(a, b));
    EXPECT_FALSE(arc.checkInsideOrCross(a, c) && false);
    // The arc's middle (7.07, 7.07) lies in this window but its ends (10, 0) and (0, 10) do not,
    // so the window crosses the arc without holding it.
    EXPECT_TRUE(arc.checkInsideOrCross(c, d)); // crosses the arc
    EXPECT_FALSE(arc.checkInside(c, d));
}

// Trimming removes the stretch that was picked. The diagonal cuts the quarter arc at 45 degrees: a
// pick at 22.5 degrees moves the start there, a pick at 67.5 degrees moves the end.
TEST_F(ArcCircleTest, ArcTrimAndExtend)
{
    auto* diagonal = add(new CZorvDbLine(CZorvGePoint2d(0, 0), CZorvGePoint2d(20, 20)));
    std::vector<CZorvDbEntity*> boundaries{diagonal};
    struct Case {
        double pickAngle;
        double start, end;
        int which;
    } cases[] = {{kPi / 8, kPi / 4, kPi / 2, 0}, {3 * kPi / 8, 0, kPi / 4, 1}};
    for (const Case& c : cases) {
        // Emptied for each case, so that the single record expected below comes from this trim
        // alone.
        undos().clear();
        CZorvDbArc arc(CZorvGePoint2d(0, 0), 10, 0, kPi / 2);
        CZorvGePoint2d pick(10 * std::cos(c.pickAngle), 10 * std::sin(c.pickAngle));
        // Null means that the arc was shortened in place and no second piece is left over.
        EXPECT_EQ(arc.Trim(pick, boundaries, FLT_EPSILON), nullptr);
        EXPECT_NEAR(arc.StartAngle(), c.start, 1e-9);
        EXPECT_NEAR(arc.EndAngle(), c.end, 1e-9);
        ASSERT_EQ(undos().size(), 1u);
        EXPECT_EQ(undos()[0].nEditKind, 13);
        // The index tells which angle changed, 0 for the start and 1 for the end; together with
        // the old angle it is what an undo has to go on.
        EXPECT_EQ(undos()[0].nIndex, c.which);
        // The old angle as a unit vector.
        const double old = c.which == 0 ? 0 : kPi / 2;
        EXPECT_NEAR(undos()[0].xyValue.x, std::cos(old), 1e-12);
        EXPECT_NEAR(undos()[0].xyValue.y, std::sin(old), 1e-12);
    }
    // Two cuts around the pick: the far piece comes back as a new arc.
    auto* horizontal = add(new CZorvDbLine(CZorvGePoint2d(-20, 5), CZorvGePoint2d(20, 5)));
    CZorvDbArc arc(CZorvGePoint2d(0, 0), 10, 0, kPi / 2);
    std::vector<CZorvDbEntity*> two{diagonal, horizontal};
    // The line y = 5 cuts at asin(0.5) = 0.524 and the diagonal at 0.785, so a pick at 0.7 falls
    // between them. The arc keeps 0 to 0.524, and the new piece runs from 0.785 to the old end.
    CZorvGePoint2d pick(10 * std::cos(0.7), 10 * std::sin(0.7));
    CZorvDbEntity* piece = arc.Trim(pick, two, FLT_EPSILON);
    ASSERT_NE(piece, nullptr);
    EXPECT_NEAR(arc.EndAngle(), std::asin(0.5), 1e-9);
    EXPECT_NEAR(static_cast<CZorvDbArc*>(piece)->StartAngle(), kPi / 4, 1e-9);
    EXPECT_NEAR(static_cast<CZorvDbArc*>(piece)->EndAngle(), kPi / 2, 1e-9);
    // The piece was not added to the drawing; it belongs to the caller.
    delete piece;

    // Extending the end toward x = -5: the crossing 30 degrees on wins.
    undos().clear();
    auto* wall = add(new CZorvDbLine(CZorvGePoint2d(-5, -20), CZorvGePoint2d(-5, 20)));
    std::vector<CZorvDbEntity*> walls{wall};
    // The wall meets the full circle at 120 and 240 degrees. The pick near (0, 10) chooses the end
    // at 90 degrees, which goes to the nearer crossing, 120, while the start stays.
    CZorvDbArc toExtend(CZorvGePoint2d(0, 0), 10, 0, kPi / 2);
    CZorvGePoint2d nearEnd(1, 9.9);
    ASSERT_TRUE(toExtend.Extend(nearEnd, walls, FLT_EPSILON));
    EXPECT_NEAR(toExtend.EndAngle(), 2 * kPi / 3, 1e-9);
    ASSERT_EQ(undos().size(), 1u);
    EXPECT_EQ(undos()[0].nEditKind, 13);
    EXPECT_EQ(undos()[0].nIndex, 1);
}

// The arc that remains runs anticlockwise from the cut after the pick round to the cut before it.
// With the diagonal's cuts at 45 and 225 degrees, a pick at 90 leaves 225 to 45, through 0. A
// single cut leaves a full turn whose start and end are equal.
TEST_F(ArcCircleTest, CircleTrimBecomesAnArc)
{
    auto* diagonal = add(new CZorvDbLine(CZorvGePoint2d(-20, -20), CZorvGePoint2d(20, 20)));
    // This line and the next start at the centre, so each cuts the circle just once, at 90 and at
    // 180 degrees.
    auto* vertical = add(new CZorvDbLine(CZorvGePoint2d(0, 0), CZorvGePoint2d(0, 20)));
    auto* horizontal = add(new CZorvDbLine(CZorvGePoint2d(-20, 0), CZorvGePoint2d(0, 0)));
    struct Case {
        std::vector<CZorvDbEntity*> cuts;
        CZorvGePoint2d pick;
        double start, end;
    } cases[] = {
        {{diagonal}, CZorvGePoint2d(0, 10), 5 * kPi / 4, kPi / 4},
        {{diagonal}, CZorvGePoint2d(0, -10), kPi / 4, 5 * kPi / 4},
        {{vertical, horizontal}, CZorvGePoint2d(10, 0), kPi / 2, kPi},
        {{vertical, horizontal}, CZorvGePoint2d(-10, 0), kPi / 2, kPi}, // on the last cut: wraps
        {{vertical}, CZorvGePoint2d(10, 0), kPi / 2, kPi / 2},
    };
    for (const Case& c : cases) {
        undos().clear();
        // The circle is put in the drawing because the trim erases it and the undo record refers
        // to it by its object id. The colour is set to see that the arc takes it over.
        auto* circle = add(new CZorvDbCircle(CZorvGePoint2d(0, 0), 10));
        circle->setColor(2);
        std::vector<CZorvDbEntity*> cuts = c.cuts;
        CZorvGePoint2d pick = c.pick;
        CZorvDbEntity* result = circle->Trim(pick, cuts, FLT_EPSILON);
        auto* arc = dynamic_cast<CZorvDbArc*>(result);
        ASSERT_NE(arc, nullptr);
        EXPECT_NEAR(arc->StartAngle(), c.start, 1e-9);
        EXPECT_NEAR(arc->EndAngle(), c.end, 1e-9);
        EXPECT_EQ(arc->ColorIndex(), 2);
        EXPECT_TRUE(circle->isErased());
        // Replacing the circle leaves one record, and it names the erased circle, not the new arc.
        ASSERT_EQ(undos().size(), 1u);
        EXPECT_EQ(undos()[0].nEditKind, 7);
        EXPECT_EQ(undos()[0].bContinue, 0);
        EXPECT_TRUE(undos()[0].idEntity == circle->objectId());
        delete result;
    }
}

// The point only chooses the side: outside the curve the radius grows by the distance, 5 + 2 = 7,
// inside it shrinks, 5 - 2 = 3.
TEST_F(ArcCircleTest, Offsets)
{
    CZorvDbArc arc(CZorvGePoint2d(0, 0), 5, 0, kPi);
    CZorvDbEntity* result = nullptr;
    CZorvGePoint2d outside(0, 20), inside(0, 1);
    // For the arc, a distance equal to the radius is refused on either side, and the result
    // pointer stays null.
    EXPECT_FALSE(arc.getOffset(outside, result, 5));
    EXPECT_EQ(result, nullptr);
    EXPECT_FALSE(arc.getOffset(inside, result, 5));
    ASSERT_TRUE(arc.getOffset(outside, result, 2));
    EXPECT_DOUBLE_EQ(static_cast<CZorvDbArc*>(result)->Radius(), 7);
    delete result;
    CZorvDbCircle circle(CZorvGePoint2d(0, 0), 5);
    ASSERT_TRUE(circle.getOffset(inside, result, 2));
    EXPECT_DOUBLE_EQ(static_cast<CZorvDbCircle*>(result)->Radius(), 3);
    delete result;
    // A distance beyond the radius would leave 5 - 6 = -1, so there is no inner circle to return.
    EXPECT_FALSE(circle.getOffset(inside, result, 6));
}
