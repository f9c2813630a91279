// Box openings through box walls cut without a boolean: the same solid as the boolean cut, and
// everything else left to the boolean.
#include "ifc/ifcboxopenings.h"

#include "openingcuttests.h"

#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRepPrimAPI_MakeWedge.hxx>
#include <gp_Ax1.hxx>
#include <gp_Trsf.hxx>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using cuttest::BooleanCut;
using cuttest::MakeBox;
using cuttest::Moved;
using cuttest::Span;

// A wall 4000 long (x), 200 thick (y), 3000 high (z).
const Span kWall{0, 0, 0, 4000, 200, 3000};

// One row of the test table: its openings are cut out of kWall together in a single call, so they
// must neither overlap nor touch one another. CaseName makes the test's name from the row, and
// gtest wants those names distinct.
struct BoxCase {
    std::string name;
    std::vector<Span> openings;
};

// A span lists the low corner, then the high one, in the wall's own coordinates: x0, y0, z0, x1,
// y1, z1. The first window runs from y = -50 to 250 and so stands 50 proud of both faces of the
// 200 thick wall; the second ends flush with them. The notches cross one side at a time, and gaps
// of wall remain between them and the holes.
const BoxCase kBoxCases[] = {
    {"a window in the middle", {{1000, -50, 900, 1800, 250, 2100}}},
    {"a window exactly as thick as the wall", {{1000, 0, 900, 1800, 200, 2100}}},
    {"a door through the bottom", {{500, -10, -10, 1400, 210, 2100}}},
    {"a door from the floor up", {{500, -10, 0, 1400, 210, 2100}}},
    {"notches in every side and holes",
     {{200, -1, -5, 600, 201, 1000},
      {1000, -1, 2500, 1500, 201, 3100},
      {-100, -1, 1200, 300, 201, 1800},
      {3800, -1, 400, 4100, 201, 900},
      {3700, -1, 2000, 4050, 201, 2200},
      {1800, -1, 1000, 2400, 201, 2000},
      {2600, -1, 1000, 3200, 201, 2000}}},
    {"two doors through the bottom", {{500, -10, -10, 1400, 210, 2100}, {2500, -10, -10, 3400, 210, 2100}}},
};

class BoxOpeningCuts : public ::testing::TestWithParam<BoxCase> {};

// The wall axis-aligned and turned and moved anywhere: the solid the boolean gives.
TEST_P(BoxOpeningCuts, GiveTheBooleanResult)
{
    const BoxCase& c = GetParam();
    // Wall and openings get the same placement, so their relation stays that of the table while
    // their faces leave the world axes.
    for (const gp_Trsf& placement : cuttest::Placements()) {
        SCOPED_TRACE(placement.Form() == gp_Identity ? "as is" : "turned and moved");
        const TopoDS_Shape wall = Moved(MakeBox(kWall), placement);
        const std::vector<TopoDS_Shape> openings = cuttest::MakeBoxes(c.openings, placement);
        TopoDS_Shape cut;
        // A refusal ends the test here, since there would be no solid to compare.
        ASSERT_TRUE(IfcBoxOpenings::Cut(wall, openings, cut));
        // The boolean runs on the same placed shapes, so the table needs no expected volumes or
        // face counts.
        cuttest::ExpectSameSolid(cut, BooleanCut(wall, openings));
    }
}

INSTANTIATE_TEST_SUITE_P(Walls, BoxOpeningCuts, ::testing::ValuesIn(kBoxCases), cuttest::CaseName<BoxCase>);

// Cut must answer false and leave the result null, so that a caller can tell a refusal from a cut
// and turn to the boolean.
TEST(BoxOpenings, OtherWallsAndOpeningsAreLeftToTheBoolean)
{
    gp_Trsf tilted;
    // The axis runs across the wall through the window's centre (1400, 100, 1500). The opening
    // therefore still passes right through the wall, but its sides lie 0.1 radians off the wall's
    // edges.
    tilted.SetRotation(gp_Ax1(gp_Pnt(1400, 100, 1500), gp_Dir(0, 1, 0)), 0.1);
    const TopoDS_Shape window = MakeBox({1000, -50, 900, 1800, 250, 2100});
    struct Case {
        const char* name;
        TopoDS_Shape wall;
        std::vector<TopoDS_Shape> openings;
    };
    // The near misses test the tolerance: 199.9999 stops 0.0001 short of the far face at 200, and
    // 3999.99999 lies 0.00001 inside the side at 4000. The overlapping pair shares x 1400 to 1500
    // and z 1500 to 2000; the touching pair shares the plane x = 1500.
    const Case cases[] = {
        {"no opening", MakeBox(kWall), {}},
        {"a niche", MakeBox(kWall), {MakeBox({1000, 100, 900, 1800, 250, 2100})}},
        {"an opening a hair short of the far face", MakeBox(kWall), {MakeBox({1000, -50, 900, 1800, 199.9999, 2100})}},
        {"an opening across a corner", MakeBox(kWall), {MakeBox({-100, -1, -100, 500, 201, 800})}},
        {"an opening from side to side", MakeBox(kWall), {MakeBox({-100, -1, 1000, 4100, 201, 1200})}},
        {"an opening beside the wall", MakeBox(kWall), {MakeBox({4500, -1, 1000, 4800, 201, 1200})}},
        {"an opening touching a side from within", MakeBox(kWall), {MakeBox({1000, -1, 1000, 3999.99999, 201, 1200})}},
        {"overlapping openings",
         MakeBox(kWall),
         {MakeBox({1000, -1, 1000, 1500, 201, 2000}), MakeBox({1400, -1, 1500, 2000, 201, 2500})}},
        {"touching openings",
         MakeBox(kWall),
         {MakeBox({1000, -1, 1000, 1500, 201, 2000}), MakeBox({1500, -1, 1000, 2000, 201, 2000})}},
        {"a tilted opening", MakeBox(kWall), {Moved(window, tilted)}},
        {"a round opening", MakeBox(kWall),
         {BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(2000, -10, 1500), gp_Dir(0, 1, 0)), 300, 220).Shape()}},
        {"a wedge wall", BRepPrimAPI_MakeWedge(4000, 200, 3000, 3000).Shape(), {window}},
        {"a round wall", BRepPrimAPI_MakeCylinder(5000, 3000).Shape(), {window}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Declared anew for each case, so a shape from an earlier row cannot hide in the null
        // check.
        TopoDS_Shape cut;
        EXPECT_FALSE(IfcBoxOpenings::Cut(c.wall, c.openings, cut));
        EXPECT_TRUE(cut.IsNull());
    }
}

} // namespace
