// The readers of the sketch curves (circles, arcs, lines, polylines, splines) and their wires.
#include "ifc/circlearc.h"
#include "parametric/circlearcread.h"
#include "parametric/line3d.h"
#include "shell/parametertable.h"
#include "ifc/polyline3d.h"
#include "parametric/polyline3dread.h"
#include "parametric/spline3d.h"
#include "membertesthelpers.h"

#include <BRepAdaptor_CompCurve.hxx>
#include <BRep_Tool.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Wire.hxx>

#include <gtest/gtest.h>

#include <cmath>

using membertest::Inner;
using membertest::kPi;
using membertest::Pt;

namespace {

// Gives the point at a fraction of the wire's parameter range: 0 is the start, 1 the end, and on a
// single circular arc 0.5 is the middle of its sweep.
gp_Pnt PointAt(const TopoDS_Wire& wire, double fraction)
{
    BRepAdaptor_CompCurve curve(wire, Standard_True);
    return curve.Value(curve.FirstParameter() + fraction * (curve.LastParameter() - curve.FirstParameter()));
}

// Fills the caller's table from one ATTRIBUTE element and returns its address. The table stays
// owned by the caller and has to outlive any use of that pointer.
CParameterTable* TableOf(CParameterTable& table, const std::string& attribute)
{
    table.ReadAttributes(Inner(attribute)->item(0));
    return &table;
}

}  // namespace

TEST(CircleArcRead, CircleFromCentreAndRadiusIsOneClosedEdge)
{
    CCircleArc circle;
    ReadCircleCenterPoint(circle, Inner("<result_object_name>C</result_object_name><center_point>" + Pt(100, 50, 0) +
                                        "</center_point><radius>30</radius>"));
    EXPECT_EQ(circle.GetName(), "C");
    EXPECT_FALSE(circle.IsArc());
    EXPECT_DOUBLE_EQ(circle.GetRadius(), 30.0);
    TopoDS_Wire wire;
    ASSERT_TRUE(circle.MakeWire(wire));
    EXPECT_EQ(membertest::Count(wire, TopAbs_EDGE), 1);
    EXPECT_TRUE(BRep_Tool::IsClosed(wire));
    // A full circle starts at angle 0, so the first point is the centre plus the radius along X:
    // 100 + 30 = 130.
    const gp_Pnt p = PointAt(wire, 0.0);
    EXPECT_NEAR(p.X(), 130.0, 1e-9);
    EXPECT_NEAR(p.Y(), 50.0, 1e-9);
    EXPECT_NEAR(p.Z(), 0.0, 1e-9);
}

// A radius expression is kept for a circle but dropped when an arc is read, so the same update
// changes one and leaves the other at the number from its file.
TEST(CircleArcRead, RadiusExpressionOfACircleFollowsTheTableButNotThatOfAnArc)
{
    CParameterTable table;
    TableOf(table, "<ATTRIBUTE name=\"G\"><R>75</R></ATTRIBUTE>");
    CCircleArc circle;
    ReadCircleCenterPoint(circle, Inner("<center_point>" + Pt(0, 0, 0) + "</center_point><radius e=\"R\">30</radius>"));
    EXPECT_EQ(circle.GetRadiusExpression(), "R");
    EXPECT_DOUBLE_EQ(circle.GetRadius(), 30.0);  // the file's number stands until the update
    UpdateCircleArc(circle, "R", &table);
    EXPECT_DOUBLE_EQ(circle.GetRadius(), 75.0);

    CCircleArc arc;
    ReadArcAngles(arc, Inner("<center_point>" + Pt(0, 0, 0) +
                             "</center_point><radius e=\"R\">30</radius><start_angle>0</start_angle><end_angle>90</end_angle>"));
    // The table does hold R = 75, so the arc keeps 30 because it has no expression, not because
    // the lookup fails.
    UpdateCircleArc(arc, "R", &table);
    EXPECT_TRUE(arc.GetRadiusExpression().IsEmpty());
    EXPECT_DOUBLE_EQ(arc.GetRadius(), 30.0);
}

// The direction text (null for no element), the expected start and end angles in radians, and the
// expected middle of the arc.
struct ArcEndsCase {
    const char* direction;
    double start, end;
    double midX, midY;  // a point halfway along the arc
};

class ArcCenterEnds : public testing::TestWithParam<ArcEndsCase> {};

// The ends are fixed at (10, 0) and (0, 10), so the direction alone decides between the quarter
// and the three-quarter arc. "CCW" matches in either case; other text, such as "left", counts as
// clockwise.
TEST_P(ArcCenterEnds, TurnsByItsDirection)
{
    const ArcEndsCase& c = GetParam();
    CCircleArc arc;
    std::string dir = c.direction ? std::string("<own_rotation_direction>") + c.direction + "</own_rotation_direction>" : "";
    ReadArcCenterEnds(arc, Inner("<center_point>" + Pt(0, 0, 0) + "</center_point><start_point>" + Pt(10, 0, 0) +
                                 "</start_point><end_point>" + Pt(0, 10, 0) + "</end_point>" + dir));
    EXPECT_TRUE(arc.IsArc());
    EXPECT_DOUBLE_EQ(arc.GetRadius(), 10.0);
    // A clockwise arc is stored with its angles swapped, since the curve itself runs
    // counter-clockwise. From 90 degrees round to 0 is a sweep of 270, so its middle lies at 225
    // degrees, which is (-7.07, -7.07).
    EXPECT_NEAR(arc.GetStartAngle(), c.start, 1e-12);
    EXPECT_NEAR(arc.GetEndAngle(), c.end, 1e-12);
    TopoDS_Wire wire;
    ASSERT_TRUE(arc.MakeWire(wire));
    const gp_Pnt mid = PointAt(wire, 0.5);
    EXPECT_NEAR(mid.X(), c.midX, 1e-6);
    EXPECT_NEAR(mid.Y(), c.midY, 1e-6);
}

INSTANTIATE_TEST_SUITE_P(Directions, ArcCenterEnds,
                         testing::Values(ArcEndsCase{"CCW", 0.0, kPi / 2, 7.0710678, 7.0710678},
                                         ArcEndsCase{"ccw", 0.0, kPi / 2, 7.0710678, 7.0710678},
                                         ArcEndsCase{"CW", kPi / 2, 0.0, -7.0710678, -7.0710678},
                                         ArcEndsCase{"left", kPi / 2, 0.0, -7.0710678, -7.0710678},
                                         // Without a direction element the arc turns counter-clockwise.
                                         ArcEndsCase{nullptr, 0.0, kPi / 2, 7.0710678, 7.0710678}));

// The end point lies 25 from the centre and the start point 10. The radius comes from the start,
// so the end point serves only to give the direction of the end angle.
TEST(CircleArcRead, ArcFromCentreAndEndsTakesTheStartPointsDistance)
{
    CCircleArc arc;
    ReadArcCenterEnds(arc, Inner("<center_point>" + Pt(0, 0, 0) + "</center_point><start_point>" + Pt(10, 0, 0) +
                                 "</start_point><end_point>" + Pt(0, 25, 0) + "</end_point>"));
    EXPECT_DOUBLE_EQ(arc.GetRadius(), 10.0);
}

TEST(CircleArcRead, ArcFromAnglesInDegrees)
{
    CCircleArc arc;
    ReadArcAngles(arc, Inner("<center_point>" + Pt(5, 5, 0) +
                             "</center_point><radius>20</radius><start_angle>0</start_angle><end_angle>90</end_angle>"));
    // The XML gives degrees and the arc stores radians: 90 becomes pi / 2.
    EXPECT_NEAR(arc.GetEndAngle(), kPi / 2, 1e-15);
    TopoDS_Wire wire;
    ASSERT_TRUE(arc.MakeWire(wire));
    // With centre (5, 5) and radius 20, angle 0 lands on (25, 5) and 90 degrees on (5, 25).
    const gp_Pnt first = PointAt(wire, 0.0);
    const gp_Pnt last = PointAt(wire, 1.0);
    EXPECT_NEAR(first.X(), 25.0, 1e-9);
    EXPECT_NEAR(first.Y(), 5.0, 1e-9);
    EXPECT_NEAR(last.X(), 5.0, 1e-9);
    EXPECT_NEAR(last.Y(), 25.0, 1e-9);
}

TEST(CircleArcRead, CircleThroughThreePoints)
{
    CCircleArc circle;
    // The points (0, 0), (10, 0) and (5, 5) are each 5 away from (5, 0). The first has z 7, yet
    // the centre is expected at z 0, so that height must not leak into the result.
    ReadCircle3Points(circle, Inner("<first_point>" + Pt(0, 0, 7) + "</first_point><second_point>" + Pt(10, 0, 0) +
                                    "</second_point><third_point>" + Pt(5, 5, 0) + "</third_point>"));
    EXPECT_FALSE(circle.IsArc());
    EXPECT_NEAR(circle.GetCenter().x, 5.0, 1e-12);
    EXPECT_NEAR(circle.GetCenter().y, 0.0, 1e-12);
    EXPECT_DOUBLE_EQ(circle.GetCenter().z, 0.0);
    EXPECT_NEAR(circle.GetRadius(), 5.0, 1e-12);
    // A circle through three points is stored as a full turn, with the end angle at 2 pi.
    EXPECT_DOUBLE_EQ(circle.GetEndAngle(), 2 * kPi);
}

TEST(CircleArcRead, ArcThroughThreePointsInEitherOrderIsTheUpperHalf)
{
    // Swapping the outer points must not flip the arc to the lower half. The middle point (0, 10)
    // decides which side is used, and both orders are stored as 0 to pi.
    for (const bool reversed : {false, true}) {
        const std::string a = Pt(10, 0, 0), c = Pt(-10, 0, 0);
        CCircleArc arc;
        ReadArc3Points(arc, Inner("<first_point>" + (reversed ? c : a) + "</first_point><second_point>" + Pt(0, 10, 0) +
                                  "</second_point><third_point>" + (reversed ? a : c) + "</third_point>"));
        EXPECT_TRUE(arc.IsArc());
        EXPECT_NEAR(arc.GetRadius(), 10.0, 1e-12);
        EXPECT_NEAR(arc.GetStartAngle(), 0.0, 1e-12) << reversed;
        EXPECT_NEAR(arc.GetEndAngle(), kPi, 1e-12) << reversed;
        TopoDS_Wire wire;
        ASSERT_TRUE(arc.MakeWire(wire));
        // Halfway along, the arc has to pass through the given middle point at y 10.
        EXPECT_NEAR(PointAt(wire, 0.5).Y(), 10.0, 1e-9);
    }
}

TEST(CircleArcRead, CircleWithoutRadiusGivesNoWire)
{
    CCircleArc circle;
    ReadCircleCenterPoint(circle, Inner("<center_point>" + Pt(0, 0, 0) + "</center_point>"));
    TopoDS_Wire wire;
    EXPECT_FALSE(circle.MakeWire(wire));
    // The same circle is read again, this time with a negative radius, which is refused just like
    // a missing one.
    ReadCircleCenterPoint(circle, Inner("<radius>-5</radius>"));
    EXPECT_FALSE(circle.MakeWire(wire));
}

TEST(Line3D, ReadsItsPointsAndMakesOneEdge)
{
    CLine3D line;
    EXPECT_EQ(line.GetSketchKind(), 7);
    // The comment comes first, START_POINT is in capitals and the coordinates are named a, b and
    // c; none of this may affect the reading.
    line.Read(Inner("<!--x--><result_object_name>L</result_object_name><START_POINT>" + Pt(0, 0, 0) +
                    "</START_POINT><end_point><a e=\"W\">1</a><b>0</b><c>0</c></end_point>"));
    EXPECT_EQ(line.GetName(), "L");
    TopoDS_Wire wire;
    ASSERT_TRUE(line.MakeWire(wire));
    EXPECT_EQ(membertest::Count(wire, TopAbs_EDGE), 1);

    CParameterTable table;
    TableOf(table, "<ATTRIBUTE name=\"G\"><W>40</W></ATTRIBUTE>");
    // Only the end point's x has an expression, so W moves that one coordinate from 1 to 40.
    line.Update("W", &table);
    EXPECT_DOUBLE_EQ(line.GetEndPoint()->x, 40.0);
}

// A line needs two points that differ. MakeWire reports failure by returning false, both for a
// missing end and for two ends at (1, 1, 1).
TEST(Line3D, WithoutAPointOrWithCoincidentPointsGivesNoEdge)
{
    CLine3D open;
    open.Read(Inner("<start_point>" + Pt(0, 0, 0) + "</start_point>"));
    TopoDS_Wire wire;
    EXPECT_FALSE(open.MakeWire(wire));
    // The end point is null here, and the null table must not matter either.
    open.Update("W", nullptr);  // a missing point is not touched

    CLine3D degenerate;
    degenerate.Read(Inner("<start_point>" + Pt(1, 1, 1) + "</start_point><end_point>" + Pt(1, 1, 1) + "</end_point>"));
    EXPECT_FALSE(degenerate.MakeWire(wire));
}

// A bulge describes the segment that leaves its point, so the 0.5 between the first and second
// points is stored at index 0. Points with no bulge after them get 0, which keeps both lists the
// same length.
TEST(Polyline3DRead, EachBulgeBelongsToThePointBeforeIt)
{
    CPolyline3D polyline(nullptr);
    ReadPolyline3D(polyline, Inner("<result_object_name>PL</result_object_name><point>" + Pt(0, 0, 0) +
                                   "</point><Bulge>0.5</Bulge><point>" + Pt(1, 0, 0) + "</point><POINT>" + Pt(1, 1, 0) +
                                   "</POINT>"));
    EXPECT_EQ(polyline.GetName(), "PL");
    ASSERT_EQ(polyline.GetPoints().size(), 3u);
    EXPECT_EQ(polyline.GetBulges(), (std::vector<double>{0.5, 0.0, 0.0}));

    // Reading again replaces the points.
    ReadPolyline3D(polyline, Inner("<point>" + Pt(0, 0, 0) + "</point>"));
    EXPECT_EQ(polyline.GetPoints().size(), 1u);
    // The old 0.5 must go together with the old points, or the bulges would no longer line up with
    // them.
    EXPECT_EQ(polyline.GetBulges(), (std::vector<double>{0.0}));
}

TEST(Polyline3DRead, RepeatedPointAddsNothingAndTheWireCloses)
{
    CPolyline3D polyline(nullptr);
    ReadPolyline3D(polyline, Inner("<point>" + Pt(0, 0, 0) + "</point><point>" + Pt(100, 0, 0) + "</point><point>" +
                                   Pt(100, 0, 0) + "</point><point>" + Pt(100, 50, 0) + "</point>"));
    TopoDS_Wire wire;
    ASSERT_TRUE(polyline.MakeWire(wire));
    // The repeated (100, 0) would make an edge of no length and is skipped. That leaves two drawn
    // edges, and the third is the closing one from (100, 50) back to (0, 0).
    EXPECT_EQ(membertest::Count(wire, TopAbs_EDGE), 3);
}

TEST(Polyline3DRead, PointsFollowTheirExpressions)
{
    CParameterTable table;
    TableOf(table, "<ATTRIBUTE name=\"G\"><L>250</L></ATTRIBUTE>");
    CPolyline3D polyline(nullptr);
    // Only the second point's first coordinate has an expression; its number of 100 stands until
    // the update puts 250 there.
    ReadPolyline3D(polyline, Inner("<point>" + Pt(0, 0, 0) + "</point><point><a e=\"L\">100</a><b>0</b><c>0</c></point>"));
    UpdatePolyline3D(polyline, "L", &table);
    EXPECT_DOUBLE_EQ(polyline.GetPoints()[1]->x, 250.0);
}

TEST(Spline3D, OpenSplineRunsFromTheFirstToTheLastNode)
{
    CSpline3D spline;
    EXPECT_EQ(spline.GetSketchKind(), 8);
    spline.Read(Inner("<result_object_name>SP</result_object_name><node_points>" + Pt(0, 0, 0) +
                      "</node_points><node_points>" + Pt(50, 40, 0) + "</node_points><node_points>" + Pt(100, 0, 0) +
                      "</node_points><closed>0</closed>"));
    EXPECT_EQ(spline.GetName(), "SP");
    TopoDS_Wire wire;
    ASSERT_TRUE(spline.MakeWire(wire));
    // One curve runs through the three nodes, so the wire has one edge and not one for each pair
    // of nodes.
    EXPECT_EQ(membertest::Count(wire, TopAbs_EDGE), 1);
    EXPECT_NEAR(PointAt(wire, 0.0).Distance(gp_Pnt(0, 0, 0)), 0.0, 1e-6);
    EXPECT_NEAR(PointAt(wire, 1.0).Distance(gp_Pnt(100, 0, 0)), 0.0, 1e-6);
    EXPECT_FALSE(BRep_Tool::IsClosed(wire));
}

// The XML for the closed flag, which may be empty, and the value the spline must hold after
// reading it.
struct ClosedCase {
    const char* element;
    int closed;
};

class Spline3DClosed : public testing::TestWithParam<ClosedCase> {};

// The number is stored as read, so 2 stays 2, and a non-zero value closes the curve. An empty
// element, one with a nested element, or none at all leaves the flag at 0.
TEST_P(Spline3DClosed, ReadsTheClosedFlagOnlyFromASingleText)
{
    CSpline3D spline;
    spline.Read(Inner("<node_points>" + Pt(0, 0, 0) + "</node_points><node_points>" + Pt(50, 40, 0) +
                      "</node_points><node_points>" + Pt(100, 0, 0) + "</node_points>" + GetParam().element));
    EXPECT_EQ(spline.GetClosed(), GetParam().closed) << GetParam().element;
    TopoDS_Wire wire;
    ASSERT_TRUE(spline.MakeWire(wire));
    // A closed spline comes back to its first node. An open one ends at (100, 0, 0), 100 away from
    // its start, far above the limit of 1.
    const double gap = PointAt(wire, 0.0).Distance(PointAt(wire, 1.0));
    if (GetParam().closed != 0)
        EXPECT_NEAR(gap, 0.0, 1e-6);
    else
        EXPECT_GT(gap, 1.0);
}

INSTANTIATE_TEST_SUITE_P(Flags, Spline3DClosed,
                         testing::Values(ClosedCase{"<closed>1</closed>", 1}, ClosedCase{"<closed>2</closed>", 2},
                                         ClosedCase{"<closed>0</closed>", 0}, ClosedCase{"<closed/>", 0},
                                         ClosedCase{"<closed><v>1</v></closed>", 0}, ClosedCase{"", 0}));

// Fewer than two nodes give no curve, and setting the closed flag does not change that.
TEST(Spline3D, TooFewNodesGiveNoWire)
{
    TopoDS_Wire wire;
    CSpline3D none;
    none.Read(Inner("<closed>1</closed>"));
    EXPECT_FALSE(none.MakeWire(wire));
    CSpline3D one;
    one.Read(Inner("<node_points>" + Pt(1, 2, 3) + "</node_points><closed>1</closed>"));
    EXPECT_FALSE(one.MakeWire(wire));
}

TEST(Spline3D, AParameterEditMovesOnlyItsNode)
{
    CParameterTable table;
    TableOf(table, "<ATTRIBUTE name=\"G\"><Y>80</Y></ATTRIBUTE>");
    CSpline3D spline;
    spline.Read(Inner("<node_points>" + Pt(0, 0, 0) + "</node_points><node_points><a>50</a><b e=\"Y\">40</b><c>0</c>"
                      "</node_points><node_points>" + Pt(100, 0, 0) + "</node_points>"));
    // Only the middle node's y is tied to Y. It goes from 40 to 80, while the last node, which has
    // no expression, keeps its x of 100.
    spline.Update("Y", &table);
    EXPECT_DOUBLE_EQ(spline.GetNodes()[1]->y, 80.0);
    EXPECT_DOUBLE_EQ(spline.GetNodes()[2]->x, 100.0);
}
