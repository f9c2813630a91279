// Wires joined edge after edge: closed when they come back to their start, sharing a corner they
// pass again, as Open CASCADE's wire maker joins them, at any number of edges.
#include "geomtesthelpers.h"
#include "ifc/circlearc.h"
#include "ifc/ifccompositecurve.h"
#include "ifc/polyline3d.h"
#include "ifc/sketchwires.h"
#include "ifc/wirechain.h"
#include "zorvge/geentity2d/zorvgepolyline2d.h"

#include <gtest/gtest.h>

#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <BRepGProp.hxx>
#include <BRep_Tool.hxx>
#include <GProp_GProps.hxx>
#include <TopExp.hxx>
#include <TopTools_IndexedDataMapOfShapeListOfShape.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Iterator.hxx>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <numbers>
#include <vector>

using geomtest::Area;
using geomtest::Count;

namespace {

using geomtest::kPi;

// Checks the chain that joins points and edges into one wire, first directly against
// BRepBuilderAPI_MakeWire, then through the composite curve and the polyline maker built on sketch
// curves. The helpers here measure topology: distinct vertices, edges meeting at a vertex and
// total length. Together they tell a corner that is really shared from two vertices lying at the
// same place. Faces made on the wires then confirm that the result is valid and encloses the
// expected area.
int WireChainVertexCount(const TopoDS_Shape& shape)
{
    // The map holds a vertex once however many edges use it, while an explorer would visit it once
    // for each edge.
    TopTools_IndexedMapOfShape map;
    TopExp::MapShapes(shape, TopAbs_VERTEX, map);
    return map.Extent();
}

double WireChainLength(const TopoDS_Shape& shape)
{
    GProp_GProps props;
    BRepGProp::LinearProperties(shape, props);
    return props.Mass();
}

// Each vertex with the number of edges that meet at it.
std::vector<int> WireChainEdgesAtVertices(const TopoDS_Shape& wire)
{
    TopTools_IndexedDataMapOfShapeListOfShape map;
    TopExp::MapShapesAndAncestors(wire, TopAbs_VERTEX, TopAbs_EDGE, map);
    std::vector<int> counts;
    // The map's indices run from 1 to Extent().
    for (int i = 1; i <= map.Extent(); ++i)
        counts.push_back(map(i).Extent());
    return counts;
}

// A star-shaped outline of n corners, counter-clockwise, closed by its first point again.
std::vector<gp_Pnt> WireChainStar(int n)
{
    std::vector<gp_Pnt> points;
    for (int i = 0; i <= n; ++i) {
        // The remainder brings the last point back to angle 0, so it equals the first to the bit.
        // The radius goes by i itself, so n must be even: for n = 4 the radii are 140, 100, 140,
        // 100, 140, while an odd n would end on 100 and leave the outline open.
        const double a = 2 * kPi * (i % n) / n;
        const double r = i % 2 ? 100.0 : 140.0;
        points.emplace_back(r * std::cos(a), r * std::sin(a), 0.0);
    }
    return points;
}

} // namespace

TEST(WireChain, AClosedOutlineSharesEveryCornerAsTheWireMakerDoes)
{
    for (const int n : {4, 30, 1000}) {
        SCOPED_TRACE(n);
        const std::vector<gp_Pnt> star = WireChainStar(n);
        CWireChain chain;
        BRepBuilderAPI_MakeWire maker;
        for (std::size_t i = 0; i < star.size(); ++i) {
            chain.LineTo(star[i]);
            // Each edge is made with vertices of its own, and the wire maker joins them where they
            // coincide; this is the sharing the chain has to match.
            if (i > 0)
                maker.Add(BRepBuilderAPI_MakeEdge(star[i - 1], star[i]).Edge());
        }
        ASSERT_TRUE(chain.IsDone());
        const TopoDS_Wire wire = chain.Wire();
        const TopoDS_Wire made = maker.Wire();
        EXPECT_EQ(Count(wire, TopAbs_EDGE), n);
        EXPECT_EQ(WireChainVertexCount(wire), n);
        EXPECT_EQ(WireChainVertexCount(wire), WireChainVertexCount(made));
        EXPECT_TRUE(BRep_Tool::IsClosed(wire));
        EXPECT_TRUE(wire.Closed());
        EXPECT_EQ(made.Closed(), wire.Closed());
        EXPECT_NEAR(WireChainLength(wire), WireChainLength(made), 1e-9 * WireChainLength(made));
        // On a simple closed outline two edges meet at every corner; an end left unshared would
        // show up as a 1.
        for (const int edges : WireChainEdgesAtVertices(wire))
            EXPECT_EQ(edges, 2);
        BRepBuilderAPI_MakeFace face(wire, Standard_False);
        ASSERT_TRUE(face.IsDone());
        EXPECT_TRUE(BRepCheck_Analyzer(face.Face()).IsValid());
        // The sign of the area can follow the face's orientation, so the sizes are compared.
        EXPECT_NEAR(std::fabs(Area(face.Face())), std::fabs(Area(BRepBuilderAPI_MakeFace(made, Standard_False).Face())),
                    1e-6);
    }
}

TEST(WireChain, PointsOnTheEndAddNothingAndACornerPassedAgainIsShared)
{
    CWireChain chain;
    EXPECT_FALSE(chain.IsDone());
    // The first point sets the start and makes no edge.
    chain.LineTo(gp_Pnt(0, 0, 0));
    chain.LineTo(gp_Pnt(0, 0, 1e-8)); // within the precision of the end
    EXPECT_EQ(chain.EdgeCount(), 0);
    chain.LineTo(gp_Pnt(100, 0, 0));
    chain.LineTo(gp_Pnt(100, 100, 0));
    chain.LineTo(gp_Pnt(0, 0, 1e-8)); // the start again
    chain.LineTo(gp_Pnt(-100, 0, 0));
    chain.LineTo(gp_Pnt(-100, -100, 0));
    chain.LineTo(gp_Pnt(0, 0, 0));
    ASSERT_TRUE(chain.IsDone());
    // The eight points give six edges: the first is the start, the second falls on it, and each of
    // the other six adds one.
    EXPECT_EQ(chain.EdgeCount(), 6);
    const TopoDS_Wire wire = chain.Wire();
    // Two triangles meeting at the origin: five corners, the origin shared by four edges.
    EXPECT_EQ(WireChainVertexCount(wire), 5);
    std::vector<int> edges = WireChainEdgesAtVertices(wire);
    // The order of the counts follows the walk through the wire, so they are sorted. They add up
    // to 12, two ends for each of the six edges.
    std::sort(edges.begin(), edges.end());
    EXPECT_EQ(edges, (std::vector<int>{2, 2, 2, 2, 4}));
    EXPECT_TRUE(wire.Closed());
}

TEST(WireChain, AnArcRunsOnFromTheEndEitherWay)
{
    // (0,0) to (100,0), then the half circle around (100,50) met at its end (100,0) when run
    // against its sense, back to (0,100) and closed.
    const CCircleArc arc(CZorvGePoint2d(100.0, 50.0), 50.0, -kPi / 2, kPi / 2);
    TopoDS_Wire arcWire;
    ASSERT_TRUE(MakeCircleWire(arc, arcWire));
    // The arc's wire holds a single edge, so the iterator's first value is the arc.
    const TopoDS_Edge edge = TopoDS::Edge(TopoDS_Iterator(arcWire).Value());
    for (const bool reversed : {false, true}) {
        SCOPED_TRACE(reversed);
        CWireChain chain;
        chain.LineTo(gp_Pnt(0, 0, 0));
        // The line must end where the arc is entered: at (100, 0) to follow its sense, at (100,
        // 100) to run it backwards. The chain's end is then the arc's other end.
        chain.LineTo(gp_Pnt(100, reversed ? 100 : 0, 0));
        chain.Add(edge, reversed);
        EXPECT_NEAR(chain.EndPoint().Distance(gp_Pnt(100, reversed ? 0 : 100, 0)), 0.0, 1e-9);
        chain.LineTo(gp_Pnt(0, 0, 0));
        ASSERT_TRUE(chain.IsDone());
        const TopoDS_Wire wire = chain.Wire();
        EXPECT_TRUE(wire.Closed());
        EXPECT_EQ(WireChainVertexCount(wire), 3);
        BRepBuilderAPI_MakeFace face(wire, Standard_False);
        ASSERT_TRUE(face.IsDone());
        EXPECT_TRUE(BRepCheck_Analyzer(face.Face()).IsValid());
        // The triangle (0,0), (100,0), (100,100) gives 5000, and the half disc of radius 50
        // outside its right side adds about 3927.
        EXPECT_NEAR(std::fabs(Area(face.Face())), 100.0 * 100.0 / 2 + kPi * 50 * 50 / 2, 1e-6);
    }
}

TEST(WireChain, APointThatIsNoNumberMakesNoWire)
{
    CWireChain chain;
    chain.LineTo(gp_Pnt(0, 0, 0));
    chain.LineTo(gp_Pnt(100, 0, 0));
    // The bad point must spoil the chain for good: the edge made before it and the finite point
    // after it do not bring IsDone back.
    chain.LineTo(gp_Pnt(std::numeric_limits<double>::infinity(), 0, 0));
    chain.LineTo(gp_Pnt(0, 100, 0));
    EXPECT_FALSE(chain.IsDone());
}

TEST(WireChain, ASegmentAgainstItsParentRunsFromItsLastPoint)
{
    // A composite curve of a polyline (0,0)-(100,0) and one run against its sense through
    // (0,50), (50,80), (100,0): the second is followed from (100,0) back to (0,50).
    CIfcCompositeCurve curves;
    auto first = std::make_unique<CPolyline3D>();
    first->appendVertex(CZorvGePoint3d(0, 0, 0));
    first->appendVertex(CZorvGePoint3d(100, 0, 0));
    curves.Append(std::move(first));
    auto second = std::make_unique<CPolyline3D>();
    for (const CZorvGePoint3d& p : {CZorvGePoint3d(0, 50, 0), CZorvGePoint3d(50, 80, 0), CZorvGePoint3d(100, 0, 0)})
        second->appendVertex(p);
    curves.Append(std::move(second), true);
    TopoDS_Wire open;
    ASSERT_TRUE(curves.MakeWire(open));
    // One edge from the first polyline and two from the second; closing adds the fourth, from
    // (0,50) to (0,0). The same curves object makes both wires, so making the open one must leave
    // it unchanged.
    EXPECT_EQ(Count(open, TopAbs_EDGE), 3);
    EXPECT_FALSE(open.Closed());
    TopoDS_Wire closed;
    ASSERT_TRUE(curves.MakeClosedWire(closed));
    EXPECT_EQ(Count(closed, TopAbs_EDGE), 4);
    EXPECT_TRUE(closed.Closed());
    const double length = 100.0 + std::hypot(50.0, 80.0) + std::hypot(50.0, 30.0) + 50.0;
    EXPECT_NEAR(WireChainLength(closed), length, 1e-9);
    std::vector<gp_Pnt2d> outline;
    curves.Outline(outline);
    // The outline is (0,0), (100,0), (50,80), (0,50): the joint at (100,0) appears once and the
    // start is not repeated at the end. The tolerance of 0.0 below asks for exact coordinates.
    ASSERT_EQ(outline.size(), 4u);
    EXPECT_TRUE(outline[1].IsEqual(gp_Pnt2d(100, 0), 0.0));
    EXPECT_TRUE(outline[3].IsEqual(gp_Pnt2d(0, 50), 0.0));
}

TEST(WireChain, AProfileOfTensOfThousandsOfPointsIsOneClosedWire)
{
    // Built edge after edge in time linear in their number (bench/run_ifc_open_bench.sh times it).
    const int n = 20000;
    CZorvGePolyline2d polyline;
    for (const gp_Pnt& p : WireChainStar(n))
        polyline.appendVertex(CZorvGePoint2d(p.X(), p.Y()), 0.0, -1.0, -1.0);
    TopoDS_Wire wire;
    ASSERT_TRUE(MakePolylineWire2d(polyline, wire));
    // The outline has 20001 points, the last equal to the first. It closes by sharing that vertex,
    // so edges and vertices are both 20000.
    EXPECT_EQ(Count(wire, TopAbs_EDGE), n);
    EXPECT_EQ(WireChainVertexCount(wire), n);
    EXPECT_TRUE(BRep_Tool::IsClosed(wire));
}
