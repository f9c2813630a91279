// Display triangulation of bodies: flat polygons triangulated directly, the rest by the mesher.
#include "ifc/ifcdisplaymesh.h"

#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeVertex.hxx>
#include <BRepBuilderAPI_MakePolygon.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepGProp.hxx>
#include <BRepGProp_Face.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <GProp_GProps.hxx>
#include <Poly_Triangulation.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <gp_Circ.hxx>
#include <gp_Pln.hxx>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

namespace {

// Tests how planar faces are cut into triangles for display, and which faces go to the general
// mesher instead. Tables of corners become Open CASCADE faces, the triangulator stores its
// triangles on the face, and Measure reads them back so that area, facing and count can be
// compared with the face's own geometry. A face must therefore be triangulated before it is
// measured. The outlines run forward and reversed, on a newly built face each time, because stored
// triangles stay with the data that copies of a face share.
struct PolygonCase {
    std::string name;
    std::vector<gp_Pnt> corners;
    // The answer expected from TriangulateFlatFace. False ends the pass after that check, as there
    // are no triangles to measure.
    bool triangulated;
};

TopoDS_Face PolygonFace(const std::vector<gp_Pnt>& corners)
{
    BRepBuilderAPI_MakePolygon polygon;
    for (const gp_Pnt& p : corners)
        polygon.Add(p);
    // Close adds the side from the last corner back to the first, so the tables must not repeat
    // the first corner.
    polygon.Close();
    // Standard_True accepts only a planar wire: corners that do not lie in one plane give no face.
    return BRepBuilderAPI_MakeFace(polygon.Wire(), Standard_True).Face();
}

double FaceArea(const TopoDS_Face& face)
{
    GProp_GProps props;
    // Integrates over the surface inside the wires, not over stored triangles, so it is an
    // independent reference for the triangulation.
    BRepGProp::SurfaceProperties(face, props);
    return props.Mass();
}

// The sum of the triangles' areas, and whether every triangle faces the side of the face's
// outward normal (its surface normal, turned for a reversed face).
void Measure(const TopoDS_Face& face, double& area, bool& allFacing)
{
    TopLoc_Location location;
    // The nodes come without `location` applied. For a face that was only shifted this changes
    // neither areas nor directions; a rotated face would need it for the facing check.
    const Handle(Poly_Triangulation) mesh = BRep_Tool::Triangulation(face, location);
    // A fatal assertion needs a void function, hence the results by reference. When it fires, both
    // keep the values the caller gave them.
    ASSERT_FALSE(mesh.IsNull());
    BRepGProp_Face normals(face);
    double u0 = 0.0, u1 = 0.0, v0 = 0.0, v1 = 0.0;
    normals.Bounds(u0, u1, v0, v1);
    gp_Pnt point;
    gp_Vec normal;
    // The middle of the parameter range may lie in a hole or outside an L shape, which does no
    // harm on a plane: its normal is the same everywhere. BRepGProp_Face already turns the normal
    // for a reversed face.
    normals.Normal((u0 + u1) / 2.0, (v0 + v1) / 2.0, point, normal);
    area = 0.0;
    allFacing = true;
    // Triangles and nodes are numbered from 1 in Poly_Triangulation.
    for (int t = 1; t <= mesh->NbTriangles(); ++t) {
        int a = 0, b = 0, c = 0;
        mesh->Triangle(t).Get(a, b, c);
        // Stored triangles follow the surface, not the face, so a reversed face needs two corners
        // swapped. For (0,0), (2,0), (2,2) the cross product is +4 in z, and -4 after the swap,
        // which agrees with the turned normal.
        if (face.Orientation() == TopAbs_REVERSED)
            std::swap(b, c);
        const gp_Vec cross =
            gp_Vec(mesh->Node(a), mesh->Node(b)).Crossed(gp_Vec(mesh->Node(a), mesh->Node(c)));
        area += cross.Magnitude() / 2.0;
        // A triangle with no area has no usable direction, so it is left out of the facing check.
        if (cross.Magnitude() > 1e-12 && cross.Dot(normal) <= 0.0)
            allFacing = false;
    }
}

// The face's triangulation covers it once (its area), facing its normal, in `triangles`.
void ExpectCovered(const TopoDS_Face& face, int triangles)
{
    // Starting values that fail the checks below if Measure stops early.
    double area = 0.0;
    bool facing = false;
    Measure(face, area, facing);
    // Each triangle adds a positive area, so an overlap raises the sum and a gap lowers it.
    EXPECT_NEAR(area, FaceArea(face), 1e-9);
    EXPECT_TRUE(facing);
    TopLoc_Location location;
    EXPECT_EQ(BRep_Tool::Triangulation(face, location)->NbTriangles(), triangles);
}

// The corners of an entry lie in one plane. Corners in the middle of a straight side count too:
// CollinearCorner has 5 corners and must give 3 triangles, not the 2 of a plain rectangle.
const std::vector<PolygonCase> kPolygons = {
    {"Square", {{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}}, true},
    {"TiltedTriangle", {{0, 0, 0}, {3, 0, 1}, {0, 2, 2}}, true},
    {"Clockwise", {{0, 0, 0}, {0, 2, 0}, {3, 2, 0}, {3, 0, 0}}, true},
    {"CollinearCorner", {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {2, 1, 0}, {0, 1, 0}}, true},
    {"LShape", {{0, 0, 0}, {4, 0, 0}, {4, 1, 0}, {1, 1, 0}, {1, 3, 0}, {0, 3, 0}}, true},
    {"Comb", {{0, 0, 0}, {5, 0, 0}, {5, 3, 0}, {4, 3, 0}, {4, 1, 0}, {3, 1, 0}, {3, 3, 0}, {2, 3, 0}, {2, 1, 0},
              {1, 1, 0}, {1, 3, 0}, {0, 3, 0}},
     true},
    {"WallSideInYZ", {{0, 0, 0}, {0, 5, 0}, {0, 5, 3}, {0, 3, 3}, {0, 3, 1}, {0, 2, 1}, {0, 2, 3}, {0, 0, 3}}, true},
    // A bow tie crosses itself: left to the general mesher.
    {"BowTie", {{0, 0, 0}, {2, 2, 0}, {2, 0, 0}, {0, 2, 0}}, false},
};

class FlatPolygon : public ::testing::TestWithParam<PolygonCase> {};

TEST_P(FlatPolygon, TrianglesCoverTheFaceFacingItsNormal)
{
    const PolygonCase& c = GetParam();
    for (const bool reversed : {false, true}) {
        TopoDS_Face face = PolygonFace(c.corners);
        if (reversed)
            face.Reverse();
        // Checked in both orientations, so the bow tie has to be refused reversed as well.
        ASSERT_EQ(CIfcDisplayMesh::TriangulateFlatFace(face), c.triangulated);
        if (!c.triangulated)
            continue;
        SCOPED_TRACE(reversed ? "reversed" : "forward");
        // A simple polygon of n corners is cut into n - 2 triangles: the L shape with 6 gives 4,
        // the comb with 12 gives 10.
        ExpectCovered(face, static_cast<int>(c.corners.size()) - 2);
    }
}

// The case name becomes part of the test name, so names must be unique and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Cases, FlatPolygon, ::testing::ValuesIn(kPolygons),
                         [](const auto& info) { return info.param.name; });

struct HolesCase {
    std::string name;
    std::vector<gp_Pnt> outline;
    // Listed in the same turning direction as the outline; FaceWithHoles reverses them.
    std::vector<std::vector<gp_Pnt>> holes;
};

TopoDS_Face FaceWithHoles(const HolesCase& c)
{
    BRepBuilderAPI_MakePolygon outer;
    for (const gp_Pnt& p : c.outline)
        outer.Add(p);
    outer.Close();
    BRepBuilderAPI_MakeFace face(outer.Wire(), Standard_True);
    for (const auto& hole : c.holes) {
        // A hole runs against its outline.
        BRepBuilderAPI_MakePolygon inner;
        for (auto it = hole.rbegin(); it != hole.rend(); ++it)
            inner.Add(*it);
        inner.Close();
        // Open CASCADE does not check the added wire, so the tables must keep holes inside the
        // outline and clear of each other.
        face.Add(inner.Wire());
    }
    return face.Face();
}

// The square with the square hole must stay first: CurvedFacesAndRoundHolesGoToTheMesher takes
// kHoles.front() and expects its area of 15.
const std::vector<HolesCase> kHoles = {
    {"SquareHole", {{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0}}, {{{1, 1, 0}, {2, 1, 0}, {2, 2, 0}, {1, 2, 0}}}},
    {"TwoWindows",
     {{0, 0, 0}, {6, 0, 0}, {6, 3, 0}, {0, 3, 0}},
     {{{1, 1, 0}, {2, 1, 0}, {2, 2, 0}, {1, 2, 0}}, {{4, 1, 0}, {5, 1, 0}, {5, 2, 0}, {4, 2, 0}}}},
    // A wall side with a door notch and a window, upright in the YZ plane.
    {"NotchedWallSide",
     {{0, 0, 0}, {0, 1, 0}, {0, 1, 2}, {0, 2, 2}, {0, 2, 0}, {0, 6, 0}, {0, 6, 3}, {0, 0, 3}},
     {{{0, 3, 1}, {0, 5, 1}, {0, 5, 2}, {0, 3, 2}}}},
    {"TiltedWithTriangleHole", {{0, 0, 0}, {4, 0, 4}, {4, 4, 4}, {0, 4, 0}}, {{{1, 1, 1}, {3, 1, 3}, {2, 3, 2}}}},
};

class FlatPolygonWithHoles : public ::testing::TestWithParam<HolesCase> {};

TEST_P(FlatPolygonWithHoles, TrianglesCoverTheFaceLessItsHoles)
{
    const HolesCase& c = GetParam();
    std::size_t corners = c.outline.size();
    for (const auto& hole : c.holes)
        corners += hole.size();
    for (const bool reversed : {false, true}) {
        TopoDS_Face face = FaceWithHoles(c);
        if (reversed)
            face.Reverse();
        ASSERT_TRUE(CIfcDisplayMesh::TriangulateFlatFace(face));
        SCOPED_TRACE(reversed ? "reversed" : "forward");
        // Each hole adds its corners and two more triangles, as if a cut joined it to the outline
        // and its two ends counted twice. TwoWindows has 12 corners and 2 holes: 12 + 4 - 2 = 14.
        ExpectCovered(face, static_cast<int>(corners + 2 * c.holes.size()) - 2);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, FlatPolygonWithHoles, ::testing::ValuesIn(kHoles),
                         [](const auto& info) { return info.param.name; });

// An L-shaped face whose outline keeps its sides in the order given (their corners shared).
TopoDS_Face LFaceWithSidesInOrder(const std::vector<int>& order)
{
    const std::vector<gp_Pnt> corners = {{0, 0, 0}, {4, 0, 0}, {4, 1, 0}, {1, 1, 0}, {1, 3, 0}, {0, 3, 0}};
    std::vector<TopoDS_Vertex> vertices;
    for (const gp_Pnt& p : corners)
        vertices.push_back(BRepBuilderAPI_MakeVertex(p).Vertex());
    BRep_Builder builder;
    TopoDS_Wire wire;
    builder.MakeWire(wire);
    // Side i runs from corner i to the next, side 5 back to corner 0. BRep_Builder stores the
    // edges as they come, without sorting or connecting them, which is what this test needs.
    for (const int i : order)
        builder.Add(wire, BRepBuilderAPI_MakeEdge(vertices[i], vertices[(i + 1) % corners.size()]).Edge());
    // The plain builder does not work out closedness, so the flag is set by hand.
    wire.Closed(Standard_True);
    return BRepBuilderAPI_MakeFace(gp_Pln(gp::Origin(), gp::DZ()), wire, Standard_True).Face();
}

TEST(DisplayMesh, OutlinesAreFollowedWhateverOrderTheirSidesAreStoredIn)
{
    // Sides stored round the outline, and the same sides stored out of order (then the outline
    // is walked through its corners): the same triangles either way.
    for (const std::vector<int>& order : {std::vector<int>{0, 1, 2, 3, 4, 5}, std::vector<int>{2, 0, 5, 3, 1, 4}}) {
        for (const bool reversed : {false, true}) {
            TopoDS_Face face = LFaceWithSidesInOrder(order);
            if (reversed)
                face.Reverse();
            SCOPED_TRACE(::testing::Message() << "sides from " << order.front() << (reversed ? ", reversed" : ""));
            ASSERT_TRUE(CIfcDisplayMesh::TriangulateFlatFace(face));
            ExpectCovered(face, 4);
            // 4 x 1 plus 1 x 2. ExpectCovered compares only with FaceArea, so this checks the
            // hand-built face itself.
            EXPECT_NEAR(FaceArea(face), 6.0, 1e-9);
        }
    }
    // An outline stored in order with one round side (a door with an arched head) is no polygon.
    const TopoDS_Vertex a = BRepBuilderAPI_MakeVertex(gp_Pnt(0, 0, 0)).Vertex();
    const TopoDS_Vertex b = BRepBuilderAPI_MakeVertex(gp_Pnt(2, 0, 0)).Vertex();
    const TopoDS_Vertex c = BRepBuilderAPI_MakeVertex(gp_Pnt(2, 2, 0)).Vertex();
    const TopoDS_Vertex d = BRepBuilderAPI_MakeVertex(gp_Pnt(0, 2, 0)).Vertex();
    BRep_Builder builder;
    TopoDS_Wire arched;
    builder.MakeWire(arched);
    builder.Add(arched, BRepBuilderAPI_MakeEdge(a, b).Edge());
    builder.Add(arched, BRepBuilderAPI_MakeEdge(b, c).Edge());
    // Half a circle counterclockwise from (2, 2) to (0, 2), so the head rises to y = 3.
    builder.Add(arched, BRepBuilderAPI_MakeEdge(gp_Circ(gp_Ax2(gp_Pnt(1, 2, 0), gp::DZ()), 1.0), c, d).Edge());
    builder.Add(arched, BRepBuilderAPI_MakeEdge(d, a).Edge());
    arched.Closed(Standard_True);
    EXPECT_FALSE(CIfcDisplayMesh::TriangulateFlatFace(
        BRepBuilderAPI_MakeFace(gp_Pln(gp::Origin(), gp::DZ()), arched, Standard_True).Face()));
}

TEST(DisplayMesh, CurvedFacesAndRoundHolesGoToTheMesher)
{
    const TopoDS_Shape cylinder = BRepPrimAPI_MakeCylinder(1.0, 2.0).Shape();
    BRepBuilderAPI_MakeFace plate(FaceWithHoles({"", {{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0}}, {}}));
    // A full circle, reversed so that it bounds a hole in the plate.
    plate.Add(TopoDS::Wire(BRepBuilderAPI_MakeWire(BRepBuilderAPI_MakeEdge(
                                                       gp_Circ(gp_Ax2(gp_Pnt(2, 2, 0), gp::DZ()), 1.0))
                                                       .Edge())
                               .Wire()
                               .Reversed()));
    const TopoDS_Face roundHole = plate.Face();
    const TopoDS_Face squareHole = FaceWithHoles(kHoles.front());
    const CIfcDisplayMesh::Counts counts = CIfcDisplayMesh::Mesh({cylinder, roundHole, squareHole}, 0.01, 0.5);
    // Asked after Mesh has run: the face is refused although it already has triangles from the
    // mesher.
    EXPECT_FALSE(CIfcDisplayMesh::TriangulateFlatFace(roundHole));
    EXPECT_EQ(counts.flat, 1);   // the face with the square hole
    EXPECT_EQ(counts.meshed, 4); // the side and the two caps (curved edges), and the round hole
    for (TopExp_Explorer it(cylinder, TopAbs_FACE); it.More(); it.Next()) {
        TopLoc_Location location;
        EXPECT_FALSE(BRep_Tool::Triangulation(TopoDS::Face(it.Current()), location).IsNull());
    }
    double area = 0.0;
    bool facing = false;
    Measure(squareHole, area, facing);
    // 16 less the 1 x 1 hole, exact because the sides are straight.
    EXPECT_NEAR(area, 15.0, 1e-9);
    Measure(roundHole, area, facing);
    // Looser, because the triangles follow the round hole with chords and so cover slightly more
    // than the true area.
    EXPECT_NEAR(area, 16.0 - std::numbers::pi, 0.05);
}

TEST(DisplayMesh, SharedFacesAreTriangulatedOnceAndKept)
{
    const TopoDS_Shape box = BRepPrimAPI_MakeBox(1.0, 2.0, 3.0).Shape();
    gp_Trsf move;
    move.SetTranslation(gp_Vec(10.0, 0.0, 0.0));
    // Moved changes only the location; the copy shares its faces with the box.
    const TopoDS_Shape copy = box.Moved(TopLoc_Location(move));
    const CIfcDisplayMesh::Counts first = CIfcDisplayMesh::Mesh({box, copy}, 0.01, 0.5);
    // Six, not twelve: the copy's faces are the box's own and are not cut again.
    EXPECT_EQ(first.flat, 6);
    EXPECT_EQ(first.meshed, 0);
    const CIfcDisplayMesh::Counts again = CIfcDisplayMesh::Mesh({copy}, 0.01, 0.5);
    // The triangles were stored through the shared faces, so a later call with the copy alone
    // finds all six.
    EXPECT_EQ(again.kept, 6);
    EXPECT_EQ(again.flat, 0);
    // Each face's triangles cover it and face outwards.
    double total = 0.0;
    for (TopExp_Explorer it(copy, TopAbs_FACE); it.More(); it.Next()) {
        double area = 0.0;
        bool facing = false;
        Measure(TopoDS::Face(it.Current()), area, facing);
        EXPECT_TRUE(facing);
        total += area;
    }
    EXPECT_NEAR(total, 2.0 * (1.0 * 2.0 + 2.0 * 3.0 + 1.0 * 3.0), 1e-9);
}

} // namespace

namespace {

// A fluted section of `n` corners (a circle of radius `r` with 24 flutes) at height z.
std::vector<gp_Pnt> FlutedCorners(int n, double r, double z = 0.0)
{
    std::vector<gp_Pnt> corners;
    for (int i = 0; i < n; ++i) {
        const double a = 2.0 * std::numbers::pi * i / n;
        // The radius dips by up to 4% where cos(24a) is positive and stays at r elsewhere. With r
        // = 3 it is 2.88 at a = 0 and 3 at a = pi/24.
        const double radius = r * (1.0 - 0.04 * std::pow(std::max(0.0, std::cos(24.0 * a)), 2));
        corners.emplace_back(radius * std::cos(a), radius * std::sin(a), z);
    }
    return corners;
}

} // namespace

TEST(DisplayMesh, OutlinesOfThousandsOfCornersAreTriangulatedHere)
{
    // Outlines far past what Delaunay's method or plain ear clipping copes with quickly, one
    // with a hole: each is cut here, every corner used, covering the face once.
    const std::vector<gp_Pnt> outline = FlutedCorners(2500, 3.0);
    // The hole reaches 1.5 at most and the outline never comes closer than 2.88, so they cannot
    // touch.
    const HolesCase holed{"", FlutedCorners(1800, 3.0), {FlutedCorners(400, 1.5)}};
    for (const bool reversed : {false, true}) {
        SCOPED_TRACE(reversed ? "reversed" : "forward");
        TopoDS_Face face = PolygonFace(outline);
        TopoDS_Face withHole = FaceWithHoles(holed);
        if (reversed) {
            face.Reverse();
            withHole.Reverse();
        }
        ASSERT_TRUE(CIfcDisplayMesh::TriangulateFlatFace(face));
        ExpectCovered(face, static_cast<int>(outline.size()) - 2);
        ASSERT_TRUE(CIfcDisplayMesh::TriangulateFlatFace(withHole));
        // 2200 corners and one hole: 2200 + 2 - 2 triangles.
        ExpectCovered(withHole, 1800 + 400);
    }
}
