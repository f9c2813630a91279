// Half-space clippings worked out without a boolean: the same solid as the boolean, and what
// only the boolean can make left to it.
#include "ifc/ifchalfspaceclip.h"

#include "shapemeasures.h"

#include <BRepAlgoAPI_Common.hxx>
#include <BRepAlgoAPI_Cut.hxx>
#include <BRepBndLib.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakePolygon.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepBuilderAPI_Transform.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakePrism.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <Bnd_Box.hxx>
#include <GC_MakeArcOfCircle.hxx>
#include <gp_Ax3.hxx>
#include <gp_Pln.hxx>
#include <gp_Trsf.hxx>
#include <gp_Vec.hxx>

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace {

using shapetest::Box;
using shapetest::Volume;

// Compares two shortcuts for half-space clipping with the Open CASCADE booleans they stand in for.
// Each table case asks ExtrusionStretch or BoundedPrism for an answer, builds the clipped solid
// from it, and sets it against the body cut by a very large box that plays the half-space. Volume,
// bounds and validity must agree. Where a shortcut declines, the tests check the refusal.
// Throughout, `below` names the side that is taken away, measured against the plane's normal and
// not against world Z.
TopoDS_Wire ClipPolygon(const std::vector<gp_Pnt>& points)
{
    BRepBuilderAPI_MakePolygon polygon;
    for (const gp_Pnt& p : points)
        polygon.Add(p);
    polygon.Close();
    return polygon.Wire();
}

// A 1000 x 600 rectangle in the XY plane swept along `vector`.
TopoDS_Shape Extrusion(const gp_Vec& vector)
{
    const TopoDS_Wire outline = ClipPolygon({{0, 0, 0}, {1000, 0, 0}, {1000, 600, 0}, {0, 600, 0}});
    // The vector may slant: the volume is then the profile's area times the vector's z part.
    return BRepPrimAPI_MakePrism(BRepBuilderAPI_MakeFace(outline).Face(), vector).Shape();
}

// The half-space below `plane` (or above it) as a large box with one face on the plane.
TopoDS_Shape HalfSpaceBox(const gp_Pln& plane, bool below)
{
    // Must reach well past the bodies tested, which measure a few thousand, so that only the face
    // on the plane cuts them.
    const double reach = 1e5;
    const gp_Pnt low(-reach, -reach, below ? -reach : 0.0);
    const gp_Pnt high(reach, reach, below ? 0.0 : reach);
    gp_Trsf placed;
    // Takes coordinates in the plane's frame to world coordinates, so the box face at z = 0 lands
    // on the plane. Swapping the arguments would give the inverse.
    placed.SetTransformation(plane.Position(), gp_Ax3());
    return BRepBuilderAPI_Transform(BRepPrimAPI_MakeBox(low, high).Shape(), placed, Standard_True).Shape();
}

TopoDS_Shape Boolean(const TopoDS_Shape& body, const TopoDS_Shape& tool)
{
    BRepAlgoAPI_Cut cut(body, tool);
    // Not a fatal assertion, since those cannot be used in a function that returns a value.
    EXPECT_TRUE(cut.IsDone());
    return cut.Shape();
}

gp_Pln Plane(const gp_Pnt& at, const gp_Dir& normal)
{
    // The normal becomes the frame's Z axis. The X axis is left to Open CASCADE, which is harmless
    // because the box reaches far in both directions.
    return gp_Pln(gp_Ax3(at, normal));
}

void ExpectSameClippedSolid(const TopoDS_Shape& made, const TopoDS_Shape& boolean)
{
    const double volume = Volume(boolean);
    // Relative to the volume, with a floor for small ones: a solid of 1.08e9 may differ by about
    // 1.
    EXPECT_NEAR(Volume(made), volume, 1e-9 * std::max(1.0, volume));
    const std::array<double, 6> a = Box(made);
    // Equal volumes could still lie in different places; the bounds catch that.
    const std::array<double, 6> b = Box(boolean);
    for (int i = 0; i < 6; ++i)
        EXPECT_NEAR(a[i], b[i], 1e-6) << "bound " << i;
    EXPECT_TRUE(BRepCheck_Analyzer(made).IsValid());
}

// ---- an extrusion shortened by a plane parallel to its profile ----

struct StretchCase {
    const char* what;
    gp_Vec vector;
    gp_Pnt at;
    gp_Dir normal;
    // True takes away the side opposite the normal. With the normal (0, 0, -1) that is the part
    // above the plane.
    bool below;
    IfcHalfSpaceClip::Kept kept;
};

class ExtrusionStretches : public ::testing::TestWithParam<StretchCase> {};

TEST_P(ExtrusionStretches, KeepWhatTheBooleanKeeps)
{
    const StretchCase& c = GetParam();
    SCOPED_TRACE(c.what);
    const gp_Pln plane = Plane(c.at, c.normal);
    // Equal starting values make ASSERT_LT below fail if the call reports a stretch without
    // setting them.
    double from = -1.0;
    double to = -1.0;
    const IfcHalfSpaceClip::Kept kept = IfcHalfSpaceClip::ExtrusionStretch(c.vector, plane, c.below, from, to);
    ASSERT_EQ(kept, c.kept);
    const TopoDS_Shape boolean = Boolean(Extrusion(c.vector), HalfSpaceBox(plane, c.below));
    switch (kept) {
    case IfcHalfSpaceClip::Kept::kWhole:
        EXPECT_NEAR(Volume(boolean), Volume(Extrusion(c.vector)), 1e-3);
        break;
    case IfcHalfSpaceClip::Kept::kNothing:
        EXPECT_NEAR(Volume(boolean), 0.0, 1e-3);
        break;
    case IfcHalfSpaceClip::Kept::kStretch: {
        ASSERT_LT(from, to);
        gp_Trsf start;
        // `from` and `to` are fractions of the vector. With the plane at 1200 of 3000 and the part
        // under it gone, they are 0.4 and 1: an extrusion of 1800 started at z = 1200. Shifting
        // along the vector itself also moves a slanted profile sideways correctly.
        start.SetTranslation(c.vector * from);
        const TopoDS_Shape made = Extrusion(c.vector * (to - from)).Moved(TopLoc_Location(start));
        ExpectSameClippedSolid(made, boolean);
        break;
    }
    // No stretch describes the result here, so there is nothing to compare.
    case IfcHalfSpaceClip::Kept::kNotParallel:
        break;
    }
}

using Kept = IfcHalfSpaceClip::Kept;
// A plane that just touches the top leaves the body whole, and a lean of 0.001 already counts as
// not parallel.
const StretchCase kStretches[] = {
    {"plane across the middle, the part under it goes", {0, 0, 3000}, {0, 0, 1200}, {0, 0, 1}, true, Kept::kStretch},
    {"plane across the middle, the part over it goes", {0, 0, 3000}, {0, 0, 1200}, {0, 0, 1}, false, Kept::kStretch},
    {"normal pointing down", {0, 0, 3000}, {0, 0, 1200}, {0, 0, -1}, true, Kept::kStretch},
    {"extruded downwards", {0, 0, -3000}, {0, 0, -1000}, {0, 0, 1}, false, Kept::kStretch},
    {"extruded at a slant", {500, 0, 3000}, {0, 0, 2000}, {0, 0, 1}, false, Kept::kStretch},
    {"plane over the top", {0, 0, 3000}, {0, 0, 3500}, {0, 0, 1}, false, Kept::kWhole},
    {"plane on the top", {0, 0, 3000}, {0, 0, 3000}, {0, 0, 1}, false, Kept::kWhole},
    {"plane under the bottom, everything over it goes", {0, 0, 3000}, {0, 0, -10}, {0, 0, 1}, false, Kept::kNothing},
    {"plane across the profile", {0, 0, 3000}, {500, 0, 0}, {1, 0, 0}, false, Kept::kNotParallel},
    {"plane leaning a little", {0, 0, 3000}, {0, 0, 1200}, {0.001, 0, 1}, false, Kept::kNotParallel},
};

INSTANTIATE_TEST_SUITE_P(Table, ExtrusionStretches, ::testing::ValuesIn(kStretches));

// ---- a polygonally bounded half-space as one prism ----

struct BoundedCase {
    const char* what;
    gp_Pnt at;
    gp_Dir normal;
    bool below;
    gp_Ax3 boundary; // where the boundary polygon lies
    // False where BoundedPrism must refuse; the comparison is then skipped.
    bool made;
};

class BoundedPrisms : public ::testing::TestWithParam<BoundedCase> {};

TEST_P(BoundedPrisms, TakeAwayWhatTheBooleanTakesAway)
{
    const BoundedCase& c = GetParam();
    SCOPED_TRACE(c.what);
    // A block 2000 x 1000 x 1000 and a boundary triangle and notch over part of it.
    const TopoDS_Shape block = BRepPrimAPI_MakeBox(gp_Pnt(0, 0, 0), gp_Pnt(2000, 1000, 1000)).Shape();
    // Overhangs the block at x = -100, y = -100 and y = 1200, and has an inward corner at (700,
    // 400), so the prism is not convex.
    const TopoDS_Wire wire = ClipPolygon({{-100, -100, 0}, {1500, -100, 0}, {1500, 400, 0}, {700, 400, 0}, {300, 1200, 0}});
    gp_Trsf boundary;
    boundary.SetTransformation(c.boundary, gp_Ax3());
    const gp_Pln plane = Plane(c.at, c.normal);
    Bnd_Box around;
    BRepBndLib::Add(block, around);

    TopoDS_Shape prism;
    ASSERT_EQ(IfcHalfSpaceClip::BoundedPrism(plane, c.below, boundary, wire, around, prism), c.made);
    if (!c.made)
        return;
    // The boolean way: the half-space in common with the boundary swept far both ways.
    gp_Trsf down;
    // The sweep runs 1e4 both ways along the boundary's own axis. For the boundary placed at z =
    // 5000 it covers -5000 to 15000, still past the block.
    down.SetTranslation(gp_Vec(0, 0, -1e4));
    const TopoDS_Shape face = BRepBuilderAPI_MakeFace(wire).Face().Moved(TopLoc_Location(down));
    const TopoDS_Shape sweep =
        BRepBuilderAPI_Transform(BRepPrimAPI_MakePrism(face, gp_Vec(0, 0, 2e4)).Shape(), boundary, Standard_True)
            .Shape();
    const TopoDS_Shape bounded = BRepAlgoAPI_Common(HalfSpaceBox(plane, c.below), sweep).Shape();
    // The prism need not equal the bounded half-space outside the block, so the two are compared
    // by what they leave of it.
    ExpectSameClippedSolid(Boolean(block, prism), Boolean(block, bounded));
}

// The two sloped cases describe the same half-space, with normal and side both flipped. In the
// last case the plane holds the sweep direction, so a prism along it cannot end on the plane.
const BoundedCase kBounded[] = {
    {"level plane, the part over it goes", {0, 0, 600}, {0, 0, 1}, false, gp_Ax3(), true},
    {"level plane, the part under it goes", {0, 0, 600}, {0, 0, 1}, true, gp_Ax3(), true},
    {"sloped plane", {0, 0, 300}, {-0.3, 0.2, 1}, false, gp_Ax3(), true},
    {"sloped plane with its normal down", {0, 0, 300}, {0.3, -0.2, -1}, true, gp_Ax3(), true},
    {"boundary placed above the block", {0, 0, 500}, {0.1, 0, 1}, false,
     gp_Ax3(gp_Pnt(100, 50, 5000), gp_Dir(0, 0, 1), gp_Dir(1, 0, 0)), true},
    {"boundary on its head", {0, 0, 500}, {0.1, 0, 1}, false,
     gp_Ax3(gp_Pnt(0, 1000, 0), gp_Dir(0, 0, -1), gp_Dir(1, 0, 0)), true},
    {"plane holding the boundary's axis", {1000, 0, 0}, {1, 0, 0}, false, gp_Ax3(), false},
};

INSTANTIATE_TEST_SUITE_P(Table, BoundedPrisms, ::testing::ValuesIn(kBounded));

TEST(BoundedPrism, BoundaryWithAnArcIsLeftToTheBoolean)
{
    BRepBuilderAPI_MakeWire wire;
    wire.Add(BRepBuilderAPI_MakeEdge(gp_Pnt(0, 0, 0), gp_Pnt(1000, 0, 0)).Edge());
    // Half a circle from (1000, 0) over (500, 500) back to the origin, closing the wire with a
    // side that is not straight.
    wire.Add(BRepBuilderAPI_MakeEdge(
                 GC_MakeArcOfCircle(gp_Pnt(1000, 0, 0), gp_Pnt(500, 500, 0), gp_Pnt(0, 0, 0)).Value())
                 .Edge());
    Bnd_Box around;
    around.Update(0, 0, 0, 1000, 1000, 1000);
    TopoDS_Shape out;
    EXPECT_FALSE(IfcHalfSpaceClip::BoundedPrism(Plane({0, 0, 500}, {0, 0, 1}), false, gp_Trsf(), wire.Wire(), around, out));
    // A refusal must leave the output shape untouched.
    EXPECT_TRUE(out.IsNull());
}

} // namespace
