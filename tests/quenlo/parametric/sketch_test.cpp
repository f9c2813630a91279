// Sketches, their coordinate systems and wires, and reference planes.
#include "ifc/circlearc.h"
#include "parametric/line3d.h"
#include "shell/parametertable.h"
#include "parametric/refplane.h"
#include "parametric/sketch.h"
#include "membertesthelpers.h"

#include <BRep_Tool.hxx>
#include <TopoDS_Wire.hxx>

#include <gtest/gtest.h>

using membertest::Inner;
using membertest::Pt;

namespace {

// Builds a line in the sketch plane (z 0) through the same Read that a template uses. It is
// allocated with new because the tests hand it to AddCurve and do not delete it themselves.
CLine3D* Line(double x0, double y0, double x1, double y1)
{
    auto* line = new CLine3D();
    line->Read(Inner("<start_point>" + Pt(x0, y0, 0) + "</start_point><end_point>" + Pt(x1, y1, 0) + "</end_point>"));
    return line;
}

}  // namespace

TEST(Sketch, ReadsNameAndReferencePlane)
{
    CSketch sketch(nullptr);
    // The tag names here are in mixed case, unlike the lower-case ones in other tests, and are
    // still matched. The stray x element must not disturb the two names.
    sketch.Read(Inner("<Result_Object_Name>S1</Result_Object_Name><reference_edit>RP</reference_edit><x>1</x>"));
    EXPECT_EQ(sketch.GetName(), "S1");
    EXPECT_EQ(sketch.GetReferencePlaneName(), "RP");
}

// Two in-plane directions and the normal expected from them, as x, y, z triples.
struct NormalCase {
    double d1[3];
    double d2[3];
    double n[3];
};

class SketchNormal : public testing::TestWithParam<NormalCase> {};

TEST_P(SketchNormal, IsTheCrossProductOfTheDirections)
{
    const NormalCase& c = GetParam();
    CSketch sketch(nullptr);
    CSketch::ReadCoordSys(&sketch, Inner("<first_direction>" + Pt(c.d1[0], c.d1[1], c.d1[2]) + "</first_direction><second_direction>" +
                                         Pt(c.d2[0], c.d2[1], c.d2[2]) + "</second_direction>"));
    // The normal is the plain cross product, so its length carries the lengths of the inputs:
    // (2,0,0) and (0,3,0) give (0,0,6). Parallel directions give the zero vector, so a caller that
    // needs a unit normal has to handle both cases.
    const CZorvGeVector3d n = sketch.Normal();
    EXPECT_DOUBLE_EQ(n.x, c.n[0]);
    EXPECT_DOUBLE_EQ(n.y, c.n[1]);
    EXPECT_DOUBLE_EQ(n.z, c.n[2]);
}

INSTANTIATE_TEST_SUITE_P(Directions, SketchNormal,
                         testing::Values(NormalCase{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
                                         NormalCase{{0, 1, 0}, {0, 0, 1}, {1, 0, 0}},
                                         NormalCase{{2, 0, 0}, {0, 3, 0}, {0, 0, 6}},  // not normalised
                                         NormalCase{{1, 0, 0}, {1, 0, 0}, {0, 0, 0}}));

TEST(Sketch, SecondCoordinateSystemOverwritesOnlyWhatItGives)
{
    CSketch sketch(nullptr);
    CSketch::ReadCoordSys(&sketch, Inner("<origin>" + Pt(1, 2, 3) + "</origin><first_direction>" + Pt(1, 0, 0) +
                                         "</first_direction><second_direction>" + Pt(0, 1, 0) + "</second_direction>"));
    // The second read names only the second direction; the origin and the first direction must
    // survive from the first read.
    CSketch::ReadCoordSys(&sketch, Inner("<second_direction>" + Pt(0, 0, 1) + "</second_direction>"));
    EXPECT_DOUBLE_EQ(sketch.GetOrigin().z, 3.0);
    EXPECT_DOUBLE_EQ(sketch.GetFirstDirection().x, 1.0);
    EXPECT_DOUBLE_EQ(sketch.GetSecondDirection().z, 1.0);
    // The y of 1 from the first read is gone: a direction that is given replaces the old one
    // whole.
    EXPECT_DOUBLE_EQ(sketch.GetSecondDirection().y, 0.0);
    CSketch::ReadCoordSys(nullptr, Inner("<origin>" + Pt(1, 2, 3) + "</origin>"));  // no sketch: nothing
}

TEST(Sketch, OriginFollowsItsExpressions)
{
    CParameterTable table;
    table.ReadAttributes(Inner("<ATTRIBUTE name=\"G\"><H>1200</H></ATTRIBUTE>")->item(0));
    CSketch sketch(nullptr);
    // Only z carries an expression. The number in the file is 0, so the 1200 checked below can
    // come only from the table.
    CSketch::ReadCoordSys(&sketch, Inner("<origin><x>0</x><y>0</y><z e=\"H\">0</z></origin>"));
    sketch.Update("H", &table);
    EXPECT_DOUBLE_EQ(sketch.GetOrigin().z, 1200.0);
}

TEST(BuildSketchWire, CircleOnlyGivesAClosedWireOfOneEdge)
{
    CSketch sketch(nullptr);
    // A new circle counts as a full one without any angles being set, so the radius is all it
    // needs to give an edge.
    auto* circle = new CCircleArc(&sketch);
    circle->SetRadius(10.0);
    ASSERT_TRUE(sketch.AddCurve(circle));
    TopoDS_Wire wire;
    ASSERT_TRUE(BuildSketchWire(&sketch, wire));
    EXPECT_EQ(membertest::Count(wire, TopAbs_EDGE), 1);
    EXPECT_TRUE(BRep_Tool::IsClosed(wire));
}

TEST(BuildSketchWire, FourJoinedLinesGiveAWireOfFourEdges)
{
    // Each line starts where the one before it ends, and the last returns to (0, 0), which is what
    // makes the wire both connected and closed.
    CSketch sketch(nullptr);
    sketch.AddCurve(Line(0, 0, 10, 0));
    sketch.AddCurve(Line(10, 0, 10, 10));
    sketch.AddCurve(Line(10, 10, 0, 10));
    sketch.AddCurve(Line(0, 10, 0, 0));
    TopoDS_Wire wire;
    ASSERT_TRUE(BuildSketchWire(&sketch, wire));
    EXPECT_EQ(membertest::Count(wire, TopAbs_EDGE), 4);
    EXPECT_TRUE(BRep_Tool::IsClosed(wire));
}

// The three failures are an empty sketch, a null sketch, and curves whose ends do not meet.
TEST(BuildSketchWire, NoCurvesOrDisjointCurvesGiveNoWire)
{
    TopoDS_Wire wire;
    CSketch empty(nullptr);
    EXPECT_FALSE(BuildSketchWire(&empty, wire));
    EXPECT_FALSE(BuildSketchWire(nullptr, wire));

    CSketch apart(nullptr);
    apart.AddCurve(Line(0, 0, 10, 0));
    apart.AddCurve(Line(50, 50, 60, 50));
    EXPECT_FALSE(BuildSketchWire(&apart, wire));
    // The output wire is left null after a failure, so no partly joined wire reaches the caller.
    EXPECT_TRUE(wire.IsNull());
}

TEST(BuildSketchWire, CurvesWithoutAnEdgeAreLeftOut)
{
    // A curve that cannot give an edge is skipped and does not fail the whole sketch: the line
    // without points drops out and the circle alone makes the wire.
    CSketch sketch(nullptr);
    auto* line = new CLine3D();  // no points
    sketch.AddCurve(line);
    auto* circle = new CCircleArc(&sketch);
    circle->SetRadius(5.0);
    sketch.AddCurve(circle);
    TopoDS_Wire wire;
    ASSERT_TRUE(BuildSketchWire(&sketch, wire));
    EXPECT_EQ(membertest::Count(wire, TopAbs_EDGE), 1);
}

// A plane name as written in the XML, and the type number it must map to.
struct PlaneCase {
    const char* text;
    int type;
};

class ReferencePlaneRead : public testing::TestWithParam<PlaneCase> {};

TEST_P(ReferencePlaneRead, PlaneNamesAreMatchedWithCase)
{
    CReferencePlane plane;
    // The children of picking_point are named a, b and c and have comments between them, so the
    // coordinates have to be taken by element order and not by tag name.
    plane.Read(Inner(std::string("<result_object_name>RP</result_object_name><PLANE>") + GetParam().text +
                     "</PLANE><picking_point><!--p--><a>1</a><b>2</b><!--q--><c>3</c></picking_point>"));
    EXPECT_EQ(plane.GetName(), "RP");
    // The text is kept as written even when it matches no known plane; only the type becomes
    // kUnset, as for "planexy".
    EXPECT_EQ(plane.GetPlane(), GetParam().text);
    EXPECT_EQ(plane.GetPlaneType(), GetParam().type);
    EXPECT_DOUBLE_EQ(plane.GetPickingPoint().x, 1.0);
    EXPECT_DOUBLE_EQ(plane.GetPickingPoint().y, 2.0);
    EXPECT_DOUBLE_EQ(plane.GetPickingPoint().z, 3.0);
}

INSTANTIATE_TEST_SUITE_P(Planes, ReferencePlaneRead,
                         testing::Values(PlaneCase{"PlaneXY", 0}, PlaneCase{"PlaneYZ", 1}, PlaneCase{"PlaneZX", 2},
                                         PlaneCase{"planexy", CReferencePlane::kUnset},
                                         PlaneCase{"Other", CReferencePlane::kUnset}));
