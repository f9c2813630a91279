// Wire makers of the sketch curves and the IFC profiles, and the scene object base values.
#include "geomtesthelpers.h"
#include "ifc/circlearc.h"
#include "ifc/jexobject.h"
#include "ifc/parampoint.h"
#include "ifc/polyline3d.h"
#include "ifc/sketchwires.h"
#include "zorvge/geentity2d/zorvgepolyline2d.h"
#include "zorvge/gemath/zorvge.h"

#include <gtest/gtest.h>

#include <BRepGProp.hxx>
#include <BRep_Tool.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Wire.hxx>

#include <numbers>

using geomtest::Box;
using geomtest::Count;

namespace {

using geomtest::kPi;

// Builds wires from circle arcs and polylines and checks them by edge count, closure, length and
// bounding box. The arcs and the 2D polyline go through free makers, and arcs and 3D polylines
// also through their own MakeWire; input that spans no edge must return false and leave the wire
// null. The last two tests look at plain values instead: a copied point and a scene object that
// has not been built. Lengths come from the linear properties, which sum the lengths of the edges.
double Length(const TopoDS_Shape& shape)
{
    GProp_GProps props;
    BRepGProp::LinearProperties(shape, props);
    return props.Mass();
}

TEST(CircleArc, IfcConstructorKeepsItsOwnFields)
{
    const CCircleArc arc(CZorvGePoint2d(100.0, 50.0), 30.0, 0.0, kPi / 2);
    EXPECT_TRUE(arc.isKindOf(ZorvGe::kCircArc2d));
    EXPECT_EQ(arc.GetSketchKind(), CSktech2D::kCircleArc);
    EXPECT_EQ(arc.GetCenter().x, 100.0);
    EXPECT_EQ(arc.GetCenter().y, 50.0);
    EXPECT_EQ(arc.GetCenter().z, 0.0);
    EXPECT_EQ(arc.GetRadius(), 30.0);
    EXPECT_EQ(arc.GetStartAngle(), 0.0);
    EXPECT_EQ(arc.GetEndAngle(), kPi / 2);
    EXPECT_TRUE(arc.GetCenter().exprX.IsEmpty());
    // The kernel part stays the default arc.
    EXPECT_EQ(arc.radius(), 1.0);
}

// A sweep from 0 to 0 is read as a full turn, not as an empty arc: one edge that closes on itself,
// 2 * pi * 30 = 188.5 long.
TEST(CircleArc, EqualAnglesGiveTheWholeCircle)
{
    const CCircleArc circle(CZorvGePoint2d(100.0, 50.0), 30.0, 0.0, 0.0);
    TopoDS_Wire wire;
    ASSERT_TRUE(MakeCircleWire(circle, wire));
    EXPECT_EQ(Count(wire, TopAbs_EDGE), 1);
    EXPECT_TRUE(BRep_Tool::IsClosed(wire));
    EXPECT_NEAR(Length(wire), 2 * kPi * 30.0, 1e-9);
    const auto box = Box(wire);
    // The centre is (100, 50) and the radius 30, so the least x is 100 - 30 = 70 and the greatest
    // y is 50 + 30 = 80.
    EXPECT_NEAR(box[0], 70.0, 1e-9);
    EXPECT_NEAR(box[4], 80.0, 1e-9);
    EXPECT_NEAR(box[2], 0.0, 1e-9);
}

TEST(CircleArc, QuarterArcRunsCounterClockwiseFromX)
{
    const CCircleArc arc(CZorvGePoint2d(100.0, 50.0), 30.0, 0.0, kPi / 2);
    // The free maker and the arc's own MakeWire must give the same quarter.
    for (int way = 0; way < 2; ++way) {
        TopoDS_Wire wire;
        ASSERT_TRUE(way == 0 ? MakeCircleWire(arc, wire) : arc.MakeWire(wire));
        EXPECT_FALSE(BRep_Tool::IsClosed(wire));
        EXPECT_NEAR(Length(wire), kPi / 2 * 30.0, 1e-9);
        const auto box = Box(wire);
        // From (130, 50) up to (100, 80): the box spans x 100 to 130 and y 50 to 80. A clockwise
        // run from the same start would go below y = 50.
        EXPECT_NEAR(box[0], 100.0, 1e-9);
        EXPECT_NEAR(box[1], 50.0, 1e-9);
        EXPECT_NEAR(box[3], 130.0, 1e-9);
        EXPECT_NEAR(box[4], 80.0, 1e-9);
    }
}

TEST(CircleArc, SketchCircleLiesAtItsCentresHeight)
{
    CCircleArc circle;
    // GetCenter hands out a reference, so the point with its height is assigned in place. The
    // angles keep their defaults, which must also mean a whole circle.
    circle.GetCenter() = CParamPoint(100.0, 50.0, 7.0);
    circle.SetRadius(30.0);
    TopoDS_Wire wire;
    ASSERT_TRUE(circle.MakeWire(wire));
    EXPECT_TRUE(BRep_Tool::IsClosed(wire));
    EXPECT_NEAR(Box(wire)[2], 7.0, 1e-9);
}

TEST(CircleArc, RadiusThatIsNotPositiveMakesNoWire)
{
    // Zero and a negative radius are both refused, by both makers, and the wire passed in stays
    // null.
    for (double radius : {-5.0, 0.0}) {
        const CCircleArc arc(CZorvGePoint2d(0.0, 0.0), radius, 0.0, 0.0);
        TopoDS_Wire wire;
        EXPECT_FALSE(MakeCircleWire(arc, wire)) << radius;
        EXPECT_FALSE(arc.MakeWire(wire)) << radius;
        EXPECT_TRUE(wire.IsNull());
    }
}

TEST(PolylineWire2d, StraightEdgesVertexToVertexNotClosed)
{
    CZorvGePolyline2d polyline;
    for (const CZorvGePoint2d& p : {CZorvGePoint2d(0, 0), CZorvGePoint2d(100, 0), CZorvGePoint2d(100, 0),
                                    CZorvGePoint2d(100, 50)})
        polyline.appendVertex(p, 0.5, -1.0, -1.0);
    TopoDS_Wire wire;
    ASSERT_TRUE(MakePolylineWire2d(polyline, wire));
    // The repeated vertex adds nothing; bulges are not drawn.
    EXPECT_EQ(Count(wire, TopAbs_EDGE), 2);
    // 100 + 50 along the straight lines; arcs drawn with the bulge of 0.5 would be longer.
    EXPECT_NEAR(Length(wire), 150.0, 1e-9);
    EXPECT_FALSE(BRep_Tool::IsClosed(wire));
    TopoDS_Wire same;
    ASSERT_TRUE(MakePolyline2dWire(polyline, same));
    EXPECT_EQ(Count(same, TopAbs_EDGE), 2);

    // One vertex leaves no edge to make, so the maker fails instead of giving an empty wire.
    CZorvGePolyline2d single;
    single.appendVertex(CZorvGePoint2d(1, 1), 0.0, -1.0, -1.0);
    TopoDS_Wire none;
    EXPECT_FALSE(MakePolylineWire2d(single, none));
    EXPECT_TRUE(none.IsNull());
}

// Vertices added with appendVertex are joined as they come: three of them give two edges and no
// edge back to the start. Points put in through GetPoints, as in the table below, are closed
// instead.
TEST(Polyline3D, VerticesGiveAnOpenWire)
{
    CPolyline3D polyline;
    EXPECT_EQ(polyline.GetSketchKind(), CSktech2D::kPolyline);
    EXPECT_EQ(polyline.GetOwner(), nullptr);
    polyline.appendVertex(CZorvGePoint3d(0, 0, 5));
    polyline.appendVertex(CZorvGePoint3d(100, 0, 5));
    polyline.appendVertex(CZorvGePoint3d(100, 50, 5));
    TopoDS_Wire wire;
    ASSERT_TRUE(polyline.MakeWire(wire));
    EXPECT_EQ(Count(wire, TopAbs_EDGE), 2);
    EXPECT_FALSE(BRep_Tool::IsClosed(wire));
    EXPECT_NEAR(Box(wire)[2], 5.0, 1e-9);
}

// The edge count is compared in rows where a wire is made; in the others the wire must stay null.
struct PointWireCase {
    const char* what;
    std::vector<std::array<double, 3>> points;
    bool made;
    int edges;
};

// In the first row four points with one repeat leave three corners, and the edge back to the start
// makes three edges. In the second the last point already is the start, so the three edges come
// from the points themselves and no closing edge of zero length is added.
const PointWireCase kPointWires[] = {
    {"repeated point dropped, closed back", {{0, 0, 0}, {100, 0, 0}, {100, 0, 0}, {100, 50, 0}}, true, 3},
    {"last point equals the first", {{0, 0, 0}, {100, 0, 0}, {100, 50, 0}, {0, 0, 0}}, true, 3},
    {"one point", {{5, 5, 0}}, false, 0},
    {"all points equal", {{5, 5, 0}, {5, 5, 0}, {5, 5, 0}}, false, 0},
};

class Polyline3DPoints : public ::testing::TestWithParam<PointWireCase> {};

TEST_P(Polyline3DPoints, GiveAClosedWire)
{
    const PointWireCase& c = GetParam();
    CPolyline3D polyline(nullptr);
    for (const auto& p : c.points)
        polyline.GetPoints().push_back(std::make_unique<CParamPoint>(p[0], p[1], p[2]));
    // No row has five points, so this list never matches. The reset to zeros is checked in the
    // failing rows too, so it may not depend on a wire being made.
    polyline.GetBulges() = {0.5, 0.5, 0.5, 0.5, 0.5};
    TopoDS_Wire wire;
    EXPECT_EQ(polyline.MakeWire(wire), c.made) << c.what;
    // A bulge list that does not match the points becomes zeros.
    EXPECT_EQ(polyline.GetBulges(), std::vector<double>(c.points.size(), 0.0)) << c.what;
    if (c.made) {
        EXPECT_EQ(Count(wire, TopAbs_EDGE), c.edges) << c.what;
        EXPECT_TRUE(BRep_Tool::IsClosed(wire)) << c.what;
    } else {
        EXPECT_TRUE(wire.IsNull()) << c.what;
    }
}

INSTANTIATE_TEST_SUITE_P(Table, Polyline3DPoints, ::testing::ValuesIn(kPointWires));

TEST(ParamPoint, CopyCarriesExpressionsAndReference)
{
    CParamPoint p(1.0, 2.0, 3.0);
    p.exprX = "W/2";
    p.exprY = "H";
    p.exprZ = "0";
    p.reference = "Wall\\P1";
    const CParamPoint q = p;
    EXPECT_EQ(q.x, 1.0);
    EXPECT_EQ(q.z, 3.0);
    EXPECT_EQ(q.exprX, "W/2");
    EXPECT_EQ(q.exprY, "H");
    EXPECT_EQ(q.exprZ, "0");
    EXPECT_EQ(q.reference, "Wall\\P1");
    EXPECT_TRUE(q.IsReference());
}

TEST(JexObject, BaseBuildAndUpdateChangeNothing)
{
    CJexObject object;
    EXPECT_TRUE(object.GetShape().IsNull());
    EXPECT_TRUE(object.GetPresentation().IsNull());
    EXPECT_EQ(object.GetKind(), CJexObject::kUnset);
    // The context handle is null here and the second argument of Update is null, so the base
    // versions have to cope with both.
    object.Build(Handle(AIS_InteractiveContext)());
    object.Update("W", nullptr);
    EXPECT_TRUE(object.GetShape().IsNull());
    EXPECT_TRUE(object.GetPresentation().IsNull());
}

} // namespace
