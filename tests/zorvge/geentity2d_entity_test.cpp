// The curve base: kinds, copies, assignment across the base, equality and the shared bodies.
#include "geentity2d_test_helpers.h"

#include "zorvge/geentity2d/zorvgecircarc2d.h"
#include "zorvge/geentity2d/zorvgeline2d.h"
#include "zorvge/geentity2d/zorvgecspline2d.h"
#include "zorvge/geentity2d/zorvgeelliparc2d.h"
#include "zorvge/geentity2d/zorvgepolyline2d.h"
#include "zorvge/geentity2d/zorvgerect2d.h"
#include "zorvge/geentity2d/zorvgespiral.h"
#include "zorvge/geentity2d/zorvgespline.h"

#include <functional>
#include <memory>
#include <typeinfo>
#include <numbers>

namespace {

// A line that claims the kind 7, which names no class.
class KindSevenLine : public CZorvGeLine2d {
public:
    // Only the stored kind changes; the dynamic class is still a line, so kind and class can
    // disagree in the tests that use this.
    KindSevenLine() { setKind(static_cast<ZorvGe::EntityId>(7)); }
};

// The segments are 4 and 6 long with bulge 0, so the middle vertex lies at 0.4 of the length and
// not at the halfway parameter.
CZorvGePolyline2d tenLong()
{
    CZorvGePolyline2d pl;
    pl.appendVertex(CZorvGePoint2d(0, 0), 0, -1, -1);
    pl.appendVertex(CZorvGePoint2d(4, 0), 0, -1, -1);
    pl.appendVertex(CZorvGePoint2d(10, 0), 0, -1, -1);
    return pl;
}

} // namespace

TEST(GeEntity2dKind, KindsAreExactWithoutHierarchy)
{
    CZorvGeLine2d line;
    EXPECT_TRUE(line.isKindOf(ZorvGe::kLine2d));
    for (auto kind : {ZorvGe::kCircArc2d, ZorvGe::kEllipArc2d, ZorvGe::kPolyline2d, ZorvGe::kSpline,
                      ZorvGe::kCSpline2d, ZorvGe::kRect2d, ZorvGe::kSpiral})
        EXPECT_FALSE(line.isKindOf(kind)) << kind;
    // Literal numbers pin the values of the enumerators, so renumbering them fails here even if
    // type() and the enumeration still agree.
    EXPECT_EQ(CZorvGeCircArc2d().type(), 1);
    EXPECT_EQ(CZorvGePolyline2d().type(), 4);
}

TEST(GeEntity2dKind, CopyMakesTheClassOfTheKind)
{
    CZorvGeLine2d line(CZorvGePoint2d(1, 2), CZorvGePoint2d(3, 4));
    CZorvGeCircArc2d arc(CZorvGePoint2d(1, 1), 2.0, 0.5, 1.5, CZorvGeVector2d::kXAxis, false);
    CZorvGePolyline2d pl = tenLong();
    // With a bulge on the first segment the copy has to carry more than vertex positions.
    pl.setBulgeAt(0, 0.5);

    for (CZorvGeEntity2d* original : std::initializer_list<CZorvGeEntity2d*>{&line, &arc, &pl}) {
        // The caller owns what copy() returns, hence the unique_ptr at once.
        std::unique_ptr<CZorvGeEntity2d> copy(original->copy());
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->type(), original->type());
        EXPECT_TRUE(*copy == *original);
    }
    // The temporary owner lives until the end of the full expression, so the cast pointer may be
    // compared with null here but must not be kept.
    EXPECT_NE(dynamic_cast<CZorvGeCircArc2d*>(std::unique_ptr<CZorvGeEntity2d>(arc.copy()).get()), nullptr);

    KindSevenLine seven;
    // copy() goes by the stored kind, not the dynamic class: kind 7 yields null although the
    // object is a line.
    EXPECT_EQ(seven.copy(), nullptr);
}

TEST(GeEntity2dKind, CopyAndAssignEveryKind)
{
    CZorvGeEllipArc2d ellipse(CZorvGePoint2d(1, 2), CZorvGeVector2d(1, 0), CZorvGeVector2d(0, 1), 3.0, 2.0, 0.5, 2.0);
    CZorvGeSpline spline;
    spline.appendCtrlPt(CZorvGePoint2d(0, 0));
    spline.appendCtrlPt(CZorvGePoint2d(4, 0));
    spline.appendCtrlPt(CZorvGePoint2d(4, 4));
    CZorvGeCSpline2d cspline;
    cspline.set({{0, 0}, {5, 5}, {10, 0}}, {1, 2, 3});
    CZorvGeRect2d rect(CZorvGePoint2d(1, 1), 4.0, 2.0, 0.3);
    CZorvGeSpiral spiral;
    spiral.set(4, CZorvGePoint2d(0, 0), 10, 0, 0, 4, 1);

    struct Case {
        CZorvGeEntity2d* curve;
        ZorvGe::EntityId kind;
        // Returns a new default object of the case's class; the caller must take ownership.
        std::function<CZorvGeEntity2d*()> blank;
    };
    Case const cases[] = {
        {&ellipse, ZorvGe::kEllipArc2d, [] { return new CZorvGeEllipArc2d(); }},
        {&spline, ZorvGe::kSpline, [] { return new CZorvGeSpline(); }},
        {&cspline, ZorvGe::kCSpline2d, [] { return new CZorvGeCSpline2d(); }},
        {&rect, ZorvGe::kRect2d, [] { return new CZorvGeRect2d(); }},
        {&spiral, ZorvGe::kSpiral, [] { return new CZorvGeSpiral(); }},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.kind);
        EXPECT_EQ(c.curve->type(), c.kind);
        std::unique_ptr<CZorvGeEntity2d> copy(c.curve->copy());
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->type(), c.kind);
        // type() reports the stored kind and typeid the dynamic class. Both are checked, since
        // KindSevenLine shows that they can differ.
        EXPECT_EQ(typeid(*copy), typeid(*c.curve));
        EXPECT_TRUE(*copy == *c.curve);

        // Through the base onto an object of the same class.
        std::unique_ptr<CZorvGeEntity2d> target(c.blank());
        *target = static_cast<CZorvGeEntity2d const&>(*c.curve);
        EXPECT_TRUE(*target == *c.curve);
        EXPECT_EQ(target->type(), c.kind);

        // Onto an object of another class nothing is written.
        CZorvGeLine2d line(CZorvGePoint2d(0, 0), CZorvGePoint2d(1, 1));
        // The cast picks the base's assignment operator, which the line's own operator would
        // otherwise hide.
        static_cast<CZorvGeEntity2d&>(line) = *c.curve;
        EXPECT_EQ(line.type(), ZorvGe::kLine2d);
        // Tolerance 0 demands that the end point is exactly as it was before the assignment.
        EXPECT_POINT_NEAR(line.endPoint(), 1, 1, 0);
        std::unique_ptr<CZorvGeEntity2d> other(c.blank());
        // The same rule in the other direction: a line assigned to an ellipse, spline, rectangle
        // or spiral leaves the target's kind as it was.
        static_cast<CZorvGeEntity2d&>(*other) = line;
        EXPECT_EQ(other->type(), c.kind);
    }
}

TEST(GeEntity2dAssign, AnObjectOfTheClassTakesTheKindOfItsSource)
{
    // A line that claims kind 7 is still a line: a line's assignment gives it the line's kind.
    KindSevenLine seven;
    CZorvGeLine2d line(CZorvGePoint2d(2, 3), CZorvGePoint2d(4, 5));
    // What counts is the kind of the source and the class of the target. The target's own kind 7
    // does not stop the copy and is overwritten.
    static_cast<CZorvGeEntity2d&>(seven) = static_cast<CZorvGeEntity2d const&>(line);
    EXPECT_EQ(seven.type(), ZorvGe::kLine2d);
    EXPECT_POINT_NEAR(seven.endPoint(), 4, 5, 0);
    // A kind that names no class copies only the kind.
    CZorvGeLine2d plain(CZorvGePoint2d(0, 0), CZorvGePoint2d(1, 0));
    // The temporary source lives until the end of this statement, long enough for the assignment.
    // Its kind 7 arrives while the end point (1, 0) stays.
    static_cast<CZorvGeEntity2d&>(plain) = static_cast<CZorvGeEntity2d const&>(KindSevenLine());
    EXPECT_EQ(static_cast<int>(plain.type()), 7);
    EXPECT_POINT_NEAR(plain.endPoint(), 1, 0, 0);
}

TEST(GeEntity2dKind, EqualityBetweenKindsIsFalseWithoutComparingShapes)
{
    CZorvGeLine2d line(CZorvGePoint2d(1, 0), CZorvGePoint2d(-1, 0));
    // Shares both ends with the line above; bulge 1 over a chord of 2 makes it a half circle of
    // radius 1. Only the kind has to settle the comparison.
    CZorvGeCircArc2d arc(CZorvGePoint2d(1, 0), CZorvGePoint2d(-1, 0), 1.0, true);
    CZorvGeEntity2d const& a = line;
    CZorvGeEntity2d const& b = arc;
    EXPECT_FALSE(a == b);
    EXPECT_TRUE(a != b);

    // The start is 0.0005 away from that of the first line, under the 0.001 that the operator
    // allows.
    CZorvGeLine2d near(CZorvGePoint2d(1.0005, 0), CZorvGePoint2d(-1, 0));
    EXPECT_TRUE(static_cast<CZorvGeEntity2d const&>(near) == a); // isEqualTo with 0.001
}

TEST(GeEntity2dAssign, AssignmentThroughTheBaseFollowsTheKind)
{
    CZorvGeLine2d a(CZorvGePoint2d(0, 0), CZorvGePoint2d(1, 1));
    CZorvGeLine2d b(CZorvGePoint2d(5, 5), CZorvGePoint2d(6, 7));
    static_cast<CZorvGeEntity2d&>(a) = static_cast<CZorvGeEntity2d const&>(b);
    EXPECT_TRUE(a == b);
    EXPECT_EQ(a.type(), ZorvGe::kLine2d);
}

TEST(GeEntity2dAssign, AssignmentAcrossClassesLeavesTheObjectAlone)
{
    // Writing a polyline's fields over a line would corrupt memory; nothing happens instead.
    CZorvGeLine2d line(CZorvGePoint2d(0, 0), CZorvGePoint2d(1, 1));
    CZorvGePolyline2d pl = tenLong();
    static_cast<CZorvGeEntity2d&>(line) = static_cast<CZorvGeEntity2d const&>(pl);
    EXPECT_EQ(line.type(), ZorvGe::kLine2d);
    EXPECT_POINT_NEAR(line.endPoint(), 1, 1, 0);
}

TEST(GeEntity2dAssign, ArcAssignmentByKind)
{
    CZorvGeCircArc2d arc(CZorvGePoint2d(0, 0), CZorvGePoint2d(2, 0), 1.0, true);

    CZorvGePolyline2d pl;
    // An arc is the one source here that a polyline accepts from another class: it becomes two
    // vertices, with the arc's bulge of 1 on the first.
    static_cast<CZorvGeEntity2d&>(pl) = arc;
    // Stops the test before getBulgeAt(0) if the conversion made no vertices.
    ASSERT_EQ(pl.numVerts(), 2u);
    EXPECT_NEAR(pl.getBulgeAt(0), 1.0, 1e-12);

    CZorvGeCircArc2d other;
    static_cast<CZorvGeEntity2d&>(other) = arc;
    EXPECT_TRUE(other == arc);

    CZorvGeLine2d line(CZorvGePoint2d(3, 3), CZorvGePoint2d(4, 4));
    // A line has no such conversion, so it keeps its start at (3, 3).
    static_cast<CZorvGeEntity2d&>(line) = arc;
    EXPECT_POINT_NEAR(line.startPoint(), 3, 3, 0);
}

// The distance is divided by the length and added to or taken from the parameter, then held within
// 0 to 1. On length 10, 0.5 + 0.7 = 1.2 gives 1, 0.5 - 0.7 = -0.2 gives 0, and 0.2 + 0.3 gives
// 0.5.
TEST(GeEntity2dStandardBodies, ParamAtDistOnACurveOfLengthTen)
{
    CZorvGeLine2d line(CZorvGePoint2d(0, 0), CZorvGePoint2d(10, 0));
    CZorvGePolyline2d pl = tenLong();
    for (CZorvGeEntity2d* curve : std::initializer_list<CZorvGeEntity2d*>{&line, &pl}) {
        EXPECT_DOUBLE_EQ(curve->paramAtDist(0.5, 7, true, 0), 1.0);
        EXPECT_DOUBLE_EQ(curve->paramAtDist(0.5, 7, false, 0), 0.0);
        EXPECT_NEAR(curve->paramAtDist(0.2, 3, true, 0), 0.5, 1e-15);
    }
}

TEST(GeEntity2dStandardBodies, LengthBetweenParameters)
{
    // Parameters are fractions of the whole length, so 0.2 to 0.7 covers 5 of 10. A reversed pair,
    // a gap within the tolerance (1e-4 against 1e-3) or an end outside 0 to 1 gives 0, with no
    // clamping.
    CZorvGePolyline2d pl = tenLong();
    struct Case {
        double from, to, tol, expected;
    } const cases[] = {
        {0.2, 0.7, 1e-9, 5.0}, {0.7, 0.2, 1e-9, 0.0}, {0.5, 0.5 + 1e-4, 1e-3, 0.0},
        {-0.1, 0.5, 1e-9, 0.0}, {0.5, 1.2, 1e-9, 0.0},
    };
    for (Case const& c : cases)
        EXPECT_NEAR(pl.length(c.from, c.to, c.tol), c.expected, 1e-12) << c.from << " .. " << c.to;
}

TEST(GeEntity2dStandardBodies, DistanceToPointIsThatOfTheClosestPoint)
{
    // A quarter from (3, 1) to (1, 3). The point (5, 5) faces the middle of the sweep, (-3, 0)
    // lies outside it and is nearest to the end (1, 3) at distance 5, and (1.5, 1.2) is within the
    // circle.
    CZorvGeCircArc2d arc(CZorvGePoint2d(1, 1), 2.0, 0.0, std::numbers::pi / 2, CZorvGeVector2d::kXAxis, false);
    for (CZorvGePoint2d p : {CZorvGePoint2d(5, 5), CZorvGePoint2d(-3, 0), CZorvGePoint2d(1.5, 1.2)})
        EXPECT_DOUBLE_EQ(arc.distanceTo(p, 1e-9), arc.closestPointTo(p, 1e-9).distanceTo(p));
}

TEST(GeEntity2dStandardBodies, LineIsNeverInside)
{
    CZorvGeLine2d line(CZorvGePoint2d(0, 0), CZorvGePoint2d(10, 0));
    // One point on the segment, one off it and one at its start.
    for (CZorvGePoint2d p : {CZorvGePoint2d(5, 0), CZorvGePoint2d(5, 1), CZorvGePoint2d(0, 0)})
        EXPECT_FALSE(line.isInsidePoint(p));
}
