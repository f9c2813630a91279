// Openings through walls with slanted ends, cut without a boolean: the solid the boolean cut
// gives, and everything else left to the boolean.
#include "ifc/ifcprismopenings.h"
#include "openingcuttests.h"

#include <BRepPrimAPI_MakeCylinder.hxx>
#include <gp_Ax1.hxx>

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace {

using cuttest::BooleanCut;
using cuttest::ExpectSameSolid;
using cuttest::MakeBox;
using cuttest::Moved;
using cuttest::Span;

// A wall seen from above (x, y) raised `height` from z = 0: one side face per side of the outline,
// even where sides lie in line.
TopoDS_Shape MakeWall(const std::vector<std::pair<double, double>>& outline, double height)
{
    std::vector<gp_Pnt> corners;
    for (const auto& [x, y] : outline)
        corners.emplace_back(x, y, 0.0);
    return cuttest::Extruded(corners, gp_Vec(0.0, 0.0, height));
}

// Walls 300 thick (y), 3000 high. The outer face runs along y = 0, the inner along y = 300.
const std::vector<std::pair<double, double>> kMitred{{0, 0}, {5000, 0}, {4700, 300}, {300, 300}};
// The inner side is divided at x = 2000 and 3000 into three faces in one plane: 300 to 2000, 2000
// to 3000 and 3000 to 4700.
const std::vector<std::pair<double, double>> kInnerFacesInLine{{0, 0},       {5000, 0},   {4700, 300},
                                                               {3000, 300}, {2000, 300}, {300, 300}};
// Square at x = 0. The other end is square up to y = 150 and then slants back to x = 4850, where
// the inner face ends.
const std::vector<std::pair<double, double>> kBentEnd{{0, 0}, {5000, 0}, {5000, 150}, {4850, 300}, {0, 300}};
// Both ends lean the same way, so the outer face spans x 0 to 5000 and the inner one 300 to 5300.
// A straight opening can cross both faces between 300 and 5000.
const std::vector<std::pair<double, double>> kSlantedAlike{{0, 0}, {5000, 0}, {5300, 300}, {300, 300}};

// A span gives the smallest x, y and z of an opening, then the largest, in the coordinates of the
// wall as drawn.
struct PrismCase {
    std::string name;
    std::vector<std::pair<double, double>> wall;
    std::vector<Span> openings;
};

// In each row the openings cross the whole thickness, y 0 to 300, and keep to the length that the
// outer and inner sides have in common, 300 to 4700 for the mitred wall. A span from z = -10
// breaks through the bottom and makes a door; one up to 3100 breaks through the top at 3000.
const PrismCase kPrismCases[] = {
    {"a window", kMitred, {{1000, -50, 900, 1800, 350, 2100}}},
    {"a window exactly as thick as the wall", kMitred, {{1000, 0, 900, 1800, 300, 2100}}},
    {"a door through the bottom", kMitred, {{1000, -10, -10, 1900, 310, 2100}}},
    {"an opening through the top", kMitred, {{2000, -10, 2500, 2600, 310, 3100}}},
    {"doors windows and openings through the top",
     kMitred,
     {{400, -10, -10, 1200, 310, 2100},
      {1500, -10, 900, 2000, 310, 2100},
      {2200, -10, 2500, 2600, 310, 3100},
      {3000, -10, -10, 3900, 310, 2100},
      {4000, -10, 900, 4500, 310, 2100}}},
    {"a window from the inner corner of the mitre", kMitred, {{300, -10, 900, 1200, 310, 2100}}},
    {"a window to the inner corner of the mitre", kMitred, {{3800, -10, 900, 4700, 310, 2100}}},
    {"a window across inner faces in line", kInnerFacesInLine, {{1500, -10, 900, 2500, 310, 2100}}},
    {"a window as wide as an inner face", kInnerFacesInLine, {{2000, -10, 900, 3000, 310, 2100}}},
    {"a door as wide as an inner face", kInnerFacesInLine, {{2000, -10, -10, 3000, 310, 2100}}},
    {"a window to where inner faces meet", kInnerFacesInLine, {{1200, -10, 900, 2000, 310, 2100}}},
    {"a wall with a square end and a bent one",
     kBentEnd,
     {{500, -10, -10, 1500, 310, 2100}, {3000, -10, 900, 4850, 310, 2100}}},
    {"both ends slanted alike",
     kSlantedAlike,
     {{300, -10, 1000, 1000, 310, 2000}, {4000, -10, 1000, 5000, 310, 2000}}},
};

// GoogleTest finds this function through the type of its argument and prints the name; without it
// a failing case would be shown as raw bytes.
void PrintTo(const PrismCase& c, std::ostream* os)
{
    *os << c.name;
}

class PrismOpeningCuts : public ::testing::TestWithParam<PrismCase> {};

// The wall as drawn and turned and moved anywhere: the solid the boolean gives.
TEST_P(PrismOpeningCuts, GiveTheBooleanResult)
{
    const PrismCase& c = GetParam();
    for (const gp_Trsf& placement : cuttest::Placements()) {
        SCOPED_TRACE(placement.Form() == gp_Identity ? "as drawn" : "turned and moved");
        // Wall and openings get the same placement, so how they lie to one another stays as in the
        // table.
        const TopoDS_Shape wall = Moved(MakeWall(c.wall, 3000), placement);
        const std::vector<TopoDS_Shape> openings = cuttest::MakeBoxes(c.openings, placement);
        TopoDS_Shape cut;
        // Cut must accept the case itself; false would mean that it leaves the wall to the
        // boolean.
        ASSERT_TRUE(IfcPrismOpenings::Cut(wall, openings, cut));
        ExpectSameSolid(cut, BooleanCut(wall, openings));
    }
}

// The case names hold blanks, which GoogleTest does not allow in a test name, so a function
// supplies the names.
INSTANTIATE_TEST_SUITE_P(Walls, PrismOpeningCuts, ::testing::ValuesIn(kPrismCases), cuttest::CaseName<PrismCase>);

TEST(PrismOpenings, OtherWallsAndOpeningsAreLeftToTheBoolean)
{
    gp_Trsf tilted;
    // A turn of 0.1 radian, nearly 6 degrees, about the line through the window's middle along the
    // thickness. The window still goes straight through the wall, but its sides are no longer
    // level and upright.
    tilted.SetRotation(gp_Ax1(gp_Pnt(1400, 150, 1500), gp_Dir(0, 1, 0)), 0.1);
    const TopoDS_Shape mitred = MakeWall(kMitred, 3000);
    const TopoDS_Shape window = MakeBox({1000, -50, 900, 1800, 350, 2100});
    struct Case {
        const char* name;
        TopoDS_Shape wall;
        std::vector<Span> openings;
    };
    // Several rows lie close to one that is accepted. A window from the inner corner at x = 300 is
    // cut, but a door from that corner is not, nor an opening that starts 0.00002 further in and
    // leaves a sliver of inner face. The one from x = 100 runs into the slanted end at y = 100.
    // The touching pair shares the side x = 1500; the overlapping pair shares x 1500 to 1600 and z
    // 1500 to 2000.
    const Case cases[] = {
        {"no opening", mitred, {}},
        {"an opening into a slanted end", mitred, {{100, -10, 900, 1000, 310, 2100}}},
        {"an opening a hair inside the mitre's corner", mitred, {{300.00002, -10, 900, 1000, 310, 2100}}},
        {"a niche", mitred, {{1000, 100, 900, 1800, 350, 2100}}},
        {"a door from the inner corner of the mitre", mitred, {{300, -10, -10, 1200, 310, 2100}}},
        {"an opening from bottom to top", mitred, {{1000, -10, -10, 1800, 310, 3100}}},
        {"touching openings", mitred, {{1000, -1, 1000, 1500, 301, 2000}, {1500, -1, 1000, 2000, 301, 2000}}},
        {"overlapping openings", mitred, {{1000, -1, 1000, 1600, 301, 2000}, {1500, -1, 1500, 2000, 301, 2500}}},
        {"an opening at a square end", MakeWall(kBentEnd, 3000), {{0, -10, 900, 800, 310, 2100}}},
        {"two openings on an inner face as wide as one",
         MakeWall(kInnerFacesInLine, 3000),
         {{2000, -10, 500, 3000, 310, 1000}, {2000, -10, 1500, 3000, 310, 2100}}},
        {"an L-shaped wall",
         MakeWall({{0, 0}, {5000, 0}, {5000, 300}, {300, 300}, {300, 2000}, {0, 2000}}, 3000),
         {{1000, -10, 900, 1800, 310, 2100}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<TopoDS_Shape> openings = cuttest::MakeBoxes(c.openings);
        TopoDS_Shape cut;
        EXPECT_FALSE(IfcPrismOpenings::Cut(c.wall, openings, cut));
        // A declined cut leaves the result null, so no half-made wall can be taken for an answer.
        EXPECT_TRUE(cut.IsNull());
    }
    // Openings that a span cannot describe, handed over ready made. The cylinder runs from y = -10
    // to 310, so it does go right through the wall; its round side is what rules it out.
    const std::pair<const char*, std::vector<TopoDS_Shape>> shapes[] = {
        {"a tilted opening", {Moved(window, tilted)}},
        {"a round opening",
         {BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(2000, -10, 1500), gp_Dir(0, 1, 0)), 300, 320).Shape()}},
    };
    for (const auto& [name, openings] : shapes) {
        SCOPED_TRACE(name);
        TopoDS_Shape cut;
        EXPECT_FALSE(IfcPrismOpenings::Cut(mitred, openings, cut));
    }
    TopoDS_Shape cut;
    // Here it is the wall that does not fit: the window is a plain box, but a cylinder has no flat
    // side faces to cut it into.
    EXPECT_FALSE(IfcPrismOpenings::Cut(BRepPrimAPI_MakeCylinder(5000, 3000).Shape(), {window}, cut));
}

} // namespace
