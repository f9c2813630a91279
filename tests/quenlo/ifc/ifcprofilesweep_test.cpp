// The prisms of a profile sweep are those Open CASCADE's prism gives, share what they have in
// common without changing it, and come with their display triangulation.
#include "shapemeasures.h"

#include "ifc/ifcdisplaymesh.h"
#include "ifc/ifcprofilesweep.h"

#include <BRepAlgoAPI_Cut.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakePolygon.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakePrism.hxx>
#include <BRep_TEdge.hxx>
#include <BRep_TVertex.hxx>
#include <BRep_Tool.hxx>
#include <GC_MakeCircle.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <Poly_Triangulation.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Wire.hxx>

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <string>
#include <thread>
#include <vector>

namespace {

using shapetest::Area;
using shapetest::Count;
using shapetest::Volume;

// Joins the points in order and closes back to the first, which is therefore not repeated in the
// list.
TopoDS_Wire SweepPolygon(std::initializer_list<gp_Pnt> points)
{
    BRepBuilderAPI_MakePolygon polygon;
    for (const gp_Pnt& p : points)
        polygon.Add(p);
    polygon.Close();
    return polygon.Wire();
}

// A hollow rectangle 200 by 100 with walls 8 thick, in the XY plane.
TopoDS_Face HollowRectangle()
{
    BRepBuilderAPI_MakeFace face(
        SweepPolygon({gp_Pnt(-100, -50, 0), gp_Pnt(100, -50, 0), gp_Pnt(100, 50, 0), gp_Pnt(-100, 50, 0)}), Standard_False);
    // The hole runs clockwise, against the outer wire, because Open CASCADE tells the material
    // side of a wire by its direction. Run the same way as the outline, it would not bound a hole.
    face.Add(SweepPolygon({gp_Pnt(-92, -42, 0), gp_Pnt(-92, 42, 0), gp_Pnt(92, 42, 0), gp_Pnt(92, -42, 0)}));
    return face.Face();
}

// An L-shaped outline (one corner turning inwards), off the origin and tilted out of the XY plane.
TopoDS_Face TiltedL()
{
    // All six points satisfy z = (x - 1000) / 10, so the face is plane: x = 1300 gives 30 and x =
    // 1100 gives 10. The corner that turns inwards is (1100,100).
    return BRepBuilderAPI_MakeFace(SweepPolygon({gp_Pnt(1000, 0, 0), gp_Pnt(1300, 0, 30), gp_Pnt(1300, 100, 30),
                                            gp_Pnt(1100, 100, 10), gp_Pnt(1100, 400, 10), gp_Pnt(1000, 400, 0)}),
                                   Standard_False)
        .Face();
}

struct SweepCase {
    const char* name;
    TopoDS_Shape face;
    // A gp_Dir has length 1 whatever numbers it is made from, so the length of a prism is measured
    // along the slant. With (0.3,0.2,1) a length of 1000 rises about 941.
    gp_Dir direction;
};

// The directions lie on both sides of the hollow face, and one case reverses it, so the sweep must
// orient its faces to suit each combination if the solid is to have a positive volume.
std::vector<SweepCase> Cases()
{
    const TopoDS_Face hollow = HollowRectangle();
    return {
        {"HollowAlongItsNormal", hollow, gp_Dir(0, 0, 1)},
        {"HollowAgainstItsNormal", hollow, gp_Dir(0, 0, -1)},
        {"HollowReversedAlongZ", hollow.Reversed(), gp_Dir(0, 0, 1)},
        {"HollowSlanted", hollow, gp_Dir(0.3, 0.2, 1)},
        {"HollowSlantedDownwards", hollow, gp_Dir(0.1, -0.5, -1)},
        {"TiltedLAlongZ", TiltedL(), gp_Dir(0, 0, 1)},
        {"TiltedLSlanted", TiltedL(), gp_Dir(-0.4, 0.1, 0.8)},
    };
}

// The faces' triangles add up to their area.
double TriangleArea(const TopoDS_Shape& shape)
{
    // Adds half the cross product of two sides of each triangle. On a flat face, overlapping
    // triangles make the sum too large and gaps make it too small.
    double sum = 0.0;
    for (TopExp_Explorer faces(shape, TopAbs_FACE); faces.More(); faces.Next()) {
        // Filled by Triangulation but not applied to the nodes: moving or turning a face does not
        // change its area.
        TopLoc_Location location;
        const Handle(Poly_Triangulation) mesh = BRep_Tool::Triangulation(TopoDS::Face(faces.Current()), location);
        // No area is negative, so a face without triangles makes the comparison with the real area
        // fail.
        if (mesh.IsNull())
            return -1.0;
        for (int t = 1; t <= mesh->NbTriangles(); ++t) {
            int a = 0, b = 0, c = 0;
            mesh->Triangle(t).Get(a, b, c);
            const gp_Vec ab(mesh->Node(a), mesh->Node(b));
            const gp_Vec ac(mesh->Node(a), mesh->Node(c));
            sum += ab.Crossed(ac).Magnitude() / 2.0;
        }
    }
    return sum;
}

// How many curves the edges, and points the vertices, of a shape carry.
int Representations(const TopoDS_Shape& shape)
{
    // An edge shared by several wires is visited once for each, so the result is not a number of
    // distinct curves. It serves to compare shapes of like structure, or one shape before and
    // after: a curve or point added to a shared edge or vertex raises it.
    int n = 0;
    for (TopExp_Explorer edges(shape, TopAbs_EDGE); edges.More(); edges.Next())
        n += Handle(BRep_TEdge)::DownCast(edges.Current().TShape())->Curves().Extent();
    for (TopExp_Explorer vertices(shape, TopAbs_VERTEX); vertices.More(); vertices.Next())
        n += Handle(BRep_TVertex)::DownCast(vertices.Current().TShape())->Points().Extent();
    return n;
}

} // namespace

class ProfileSweeps : public ::testing::TestWithParam<SweepCase> {};

// One sweep makes the prisms of all three lengths, so a result that depended on an earlier length
// would show. Each is held against Open CASCADE's own prism in its measures, its structure and the
// way it is cut.
TEST_P(ProfileSweeps, GiveTheSolidsOfOpenCascadesPrism)
{
    const SweepCase& c = GetParam();
    const std::unique_ptr<CIfcProfileSweep> sweep = CIfcProfileSweep::Make(c.face, c.direction);
    ASSERT_NE(sweep, nullptr);
    for (const double length : {1.0, 1234.5, 9000.0}) {
        SCOPED_TRACE("length " + std::to_string(length));
        const TopoDS_Shape made = sweep->Prism(length);
        // Standard_True asks for a copy of the face, so the reference prism does not share the
        // face being swept.
        const TopoDS_Shape prism = BRepPrimAPI_MakePrism(c.face, gp_Vec(c.direction) * length, Standard_True).Shape();
        EXPECT_TRUE(BRepCheck_Analyzer(made).IsValid());
        const double volume = Volume(prism);
        // Checked first, since the volume tolerances below are fractions of it and would be
        // useless at zero or less.
        ASSERT_GT(volume, 0.0);
        EXPECT_NEAR(Volume(made), volume, 1e-9 * volume);
        EXPECT_NEAR(Area(made), Area(prism), 1e-9 * Area(prism));
        // Equal measures could hide a face split in two; equal numbers of each kind show that the
        // structure agrees as well.
        for (const TopAbs_ShapeEnum kind : {TopAbs_SHELL, TopAbs_FACE, TopAbs_WIRE, TopAbs_EDGE, TopAbs_VERTEX})
            EXPECT_EQ(Count(made, kind), Count(prism, kind)) << kind;
        // Drawn as it is: every face triangulated, the triangles covering the faces once.
        EXPECT_NEAR(TriangleArea(made), Area(made), 1e-9 * Area(made));
        // A boolean takes it as it takes the prism.
        const TopoDS_Shape box = BRepPrimAPI_MakeBox(gp_Pnt(900, -200, -10), gp_Pnt(1150, 20, 0.7 * length)).Shape();
        // Stands around the Z axis, where the hollow rectangle starts, and reaches to both sides
        // of z = 0, so prisms that go downwards are cut too. The box before it covers the corner
        // of the tilted L near x = 1000.
        const TopoDS_Shape centre = BRepPrimAPI_MakeBox(gp_Pnt(-20, -200, -0.3 * length), gp_Pnt(20, 200, 0.6 * length)).Shape();
        // Both tools are tried on each prism. One that misses it must leave it whole, which the
        // same comparisons cover.
        for (const TopoDS_Shape& tool : {box, centre}) {
            BRepAlgoAPI_Cut ours(made, tool);
            BRepAlgoAPI_Cut theirs(prism, tool);
            ASSERT_TRUE(ours.IsDone() && theirs.IsDone());
            EXPECT_TRUE(BRepCheck_Analyzer(ours.Shape()).IsValid());
            // The allowance comes from the uncut volume, so it does not shrink to nothing when the
            // cut leaves little.
            EXPECT_NEAR(Volume(ours.Shape()), Volume(theirs.Shape()), 1e-9 * volume);
            EXPECT_EQ(Count(ours.Shape(), TopAbs_FACE), Count(theirs.Shape(), TopAbs_FACE));
        }
    }
}

// The function gives the cases their own names, made of letters alone to suit GoogleTest's rule
// for test names; without it they would be numbered.
INSTANTIATE_TEST_SUITE_P(Faces, ProfileSweeps, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<SweepCase>& info) { return info.param.name; });

TEST(ProfileSweep, PrismsLeaveWhatTheyShareAsItWas)
{
    // Prisms of many lengths, made on several threads at once: the bottom face they share
    // keeps the curves and points it had after the first, and the face swept is left alone.
    const TopoDS_Face face = HollowRectangle();
    // Taken before the sweep exists, to show that Make adds nothing to the caller's face.
    const int before = Representations(face);
    const std::unique_ptr<CIfcProfileSweep> sweep = CIfcProfileSweep::Make(face, gp_Dir(0, 0, 1));
    ASSERT_NE(sweep, nullptr);
    EXPECT_EQ(Representations(face), before);
    const TopoDS_Shape first = sweep->Prism(1000.0);
    // The first prism sets the number that the later ones must match.
    const int shared = Representations(first);
    // Sized before the threads start. Each thread fills an inner vector of its own, so they need
    // no lock, and the outer vector does not grow while they hold a reference to it.
    std::vector<std::vector<TopoDS_Shape>> made(4);
    std::vector<std::thread> threads;
    for (std::size_t t = 0; t < made.size(); ++t)
        threads.emplace_back([&sweep, &made, t] {
            // As t stays below 7, the lengths 1000 + 7i + t differ for all 200 prisms, so the
            // threads do not repeat one another's work.
            for (int i = 0; i < 50; ++i)
                made[t].push_back(sweep->Prism(1000.0 + 7.0 * i + t));
        });
    // Joined before the checks, which read what the threads wrote.
    for (std::thread& thread : threads)
        thread.join();
    // Counted again now that the others are made: had one of them added a curve to the shared
    // bottom face, this earlier prism would show it too.
    EXPECT_EQ(Representations(first), shared);
    for (const auto& prisms : made)
        for (const TopoDS_Shape& prism : prisms)
            EXPECT_EQ(Representations(prism), shared);
    // The last prism of the last thread: i = 49 and t = 3 give a length of 1346, and the hollow
    // area is 20000 - 15456 = 4544, so the volume is 6116224.
    EXPECT_NEAR(Volume(made[3].back()), (200.0 * 100.0 - 184.0 * 84.0) * (1000.0 + 7.0 * 49 + 3), 1e-3);
}

TEST(ProfileSweep, IsNotMadeOfCurvedSidesOrAlongTheFace)
{
    const TopoDS_Face square = BRepBuilderAPI_MakeFace(
        SweepPolygon({gp_Pnt(0, 0, 0), gp_Pnt(100, 0, 0), gp_Pnt(100, 100, 0), gp_Pnt(0, 100, 0)}), Standard_False);
    // Shows that the square itself can be swept, so the refusal that follows is due to the
    // direction alone.
    EXPECT_NE(CIfcProfileSweep::Make(square, gp_Dir(0, 0, 1)), nullptr);
    // The direction (1,1,0) lies in the plane of the square, and sweeping along it would enclose
    // no volume.
    EXPECT_EQ(CIfcProfileSweep::Make(square, gp_Dir(1, 1, 0)), nullptr);
    // The default gp_Ax2 puts the circle in the XY plane, so the direction Z used below is the
    // disc's normal and the curved edge is what remains as a reason to refuse.
    const TopoDS_Edge circle = BRepBuilderAPI_MakeEdge(GC_MakeCircle(gp_Ax2(), 50.0).Value());
    const TopoDS_Face disc = BRepBuilderAPI_MakeFace(BRepBuilderAPI_MakeWire(circle).Wire());
    EXPECT_EQ(CIfcProfileSweep::Make(disc, gp_Dir(0, 0, 1)), nullptr);
}
