// Windows through convex walls (gables, mitred or not) cut without a boolean: the solid the
// boolean cut gives, and everything else left to the boolean.
#include "ifc/ifcconvexopenings.h"
#include "openingcuttests.h"

#include <BRepAlgoAPI_Common.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <gp_Ax1.hxx>

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace {

using cuttest::Extruded;
using cuttest::MakeBox;
using cuttest::Moved;
using cuttest::Span;

// A gable wall 6000 long (x), 300 thick (y): 3000 high at its ends, 5000 under the ridge.
TopoDS_Shape Gable()
{
    // The outline lies in the plane y = 0 and is swept 300 along y. Each roof slope rises 2000
    // over a run of 3000, which the window heights below are chosen against.
    return Extruded({{0, 0, 0}, {6000, 0, 0}, {6000, 0, 3000}, {3000, 0, 5000}, {0, 0, 3000}}, gp_Vec(0, 300, 0));
}

// The same wall mitred at both ends, as at the corners of a house: its inner side (y = 300) runs
// from x = 300 to 5700.
TopoDS_Shape MitredGable()
{
    // The plan reaches from z = -1 to 5999, past the gable's foot at 0 and its ridge at 5000, so
    // the common part is trimmed at its ends and nowhere else.
    const TopoDS_Shape plan =
        Extruded({{0, 0, -1}, {6000, 0, -1}, {5700, 300, -1}, {300, 300, -1}}, gp_Vec(0, 0, 6000));
    return BRepAlgoAPI_Common(Gable(), plan).Shape();
}

TopoDS_Shape Turned(const Span& span, double angle)
{
    gp_Trsf turn;
    // The axis runs along y through the middle of the span in x and z. The box turns in the wall's
    // plane and keeps its y range, so it still passes through both faces.
    turn.SetRotation(gp_Ax1(gp_Pnt((span.x0 + span.x1) / 2, 0, (span.z0 + span.z1) / 2), gp_Dir(0, 1, 0)), angle);
    return Moved(MakeBox(span), turn);
}

struct ConvexCase {
    std::string name;
    TopoDS_Shape wall;
    std::vector<TopoDS_Shape> openings;
};

// gtest finds this by argument-dependent lookup and prints the name when a case fails; otherwise
// it would dump the bytes of the struct.
void PrintTo(const ConvexCase& c, std::ostream* os)
{
    *os << c.name;
}

class ConvexOpeningCuts : public ::testing::TestWithParam<ConvexCase> {};

// The wall as drawn and turned and moved anywhere: the solid the boolean gives.
TEST_P(ConvexOpeningCuts, GiveTheBooleanResult)
{
    const ConvexCase& c = GetParam();
    for (const gp_Trsf& placement : cuttest::Placements()) {
        SCOPED_TRACE(placement.Form() == gp_Identity ? "as drawn" : "turned and moved");
        const TopoDS_Shape wall = Moved(c.wall, placement);
        std::vector<TopoDS_Shape> openings;
        // Moved by the same placement as the wall, so each window keeps its place in it.
        for (const TopoDS_Shape& opening : c.openings)
            openings.push_back(Moved(opening, placement));
        TopoDS_Shape cut;
        // Stops the test on a refusal, before a missing solid is compared.
        ASSERT_TRUE(IfcConvexOpenings::Cut(wall, openings, cut));
        cuttest::ExpectSameSolid(cut, cuttest::BooleanCut(wall, openings));
    }
}

// These windows keep clear of the wall's outline. The one from x = 2700 to 3300 ends at z = 4200,
// while the roof over its corners is at 3000 + 2700 * 2 / 3 = 4800. The mitred wall's outer
// windows span x = 1000 to 5000, within its inner side of 300 to 5700.
const ConvexCase kConvexCases[] = {
    {"a window in a gable wall", Gable(), {MakeBox({1000, -10, 800, 2000, 310, 2000})}},
    {"a window exactly as thick as the wall", Gable(), {MakeBox({1000, 0, 800, 2000, 300, 2000})}},
    {"windows in a mitred gable wall",
     MitredGable(),
     {MakeBox({1000, -10, 800, 2000, 310, 2000}), MakeBox({2700, -10, 3300, 3300, 310, 4200}),
      MakeBox({4000, -10, 800, 5000, 310, 2000})}},
    {"a window turned in the wall's plane", MitredGable(), {Turned({2000, -10, 1000, 3000, 310, 2000}, 0.3)}},
};

INSTANTIATE_TEST_SUITE_P(Walls, ConvexOpeningCuts, ::testing::ValuesIn(kConvexCases), cuttest::CaseName<ConvexCase>);

// A refusal must be complete: false as the answer and a null result, which leaves the caller free
// to run the boolean.
TEST(ConvexOpenings, OtherWallsAndOpeningsAreLeftToTheBoolean)
{
    const TopoDS_Shape window = MakeBox({1000, -10, 800, 2000, 310, 2000});
    // The pair's first member names the row in the trace. The window under the slope reaches z =
    // 4800 and so meets the roof with its upper corners; the one at the mitre starts at x = 100,
    // where the inner face begins only at 300.
    const std::pair<const char*, ConvexCase> cases[] = {
        {"no opening", {"", Gable(), {}}},
        {"a window touching a roof slope", {"", Gable(), {MakeBox({2700, -10, 3300, 3300, 310, 4800})}}},
        {"a door through the bottom", {"", Gable(), {MakeBox({1000, -10, -10, 2000, 310, 2100})}}},
        {"a window into a mitred end", {"", MitredGable(), {MakeBox({100, -10, 800, 1000, 310, 2000})}}},
        {"a niche", {"", Gable(), {MakeBox({1000, 100, 800, 2000, 310, 2000})}}},
        {"touching windows", {"", Gable(), {window, MakeBox({2000, -10, 800, 3000, 310, 2000})}}},
        {"windows turned to each other",
         {"", Gable(), {window, Turned({3500, -10, 1000, 4500, 310, 2000}, 0.3)}}},
        {"a window turned out of the wall's plane",
         {"", Gable(), {Moved(window, [] {
                             // The axis is vertical through the window's centre (1500, 150, 1400),
                             // so the window's sides pass slantwise through the wall, shifting
                             // about 30 over its thickness of 300.
                             gp_Trsf tilt;
                             tilt.SetRotation(gp_Ax1(gp_Pnt(1500, 150, 1400), gp_Dir(0, 0, 1)), 0.1);
                             return tilt;
                         }())}}},
        {"a round window",
         {"", Gable(), {BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(2000, -10, 1500), gp_Dir(0, 1, 0)), 300, 320).Shape()}}},
        {"an L-shaped wall",
         {"",
          Extruded({{0, 0, 0}, {5000, 0, 0}, {5000, 300, 0}, {300, 300, 0}, {300, 2000, 0}, {0, 2000, 0}},
                   gp_Vec(0, 0, 3000)),
          {window}}},
    };
    for (const auto& [name, c] : cases) {
        SCOPED_TRACE(name);
        TopoDS_Shape cut;
        EXPECT_FALSE(IfcConvexOpenings::Cut(c.wall, c.openings, cut));
        EXPECT_TRUE(cut.IsNull());
    }
}

} // namespace
