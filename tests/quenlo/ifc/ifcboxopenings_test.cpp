// Box openings through box walls cut without a boolean: the same solid as the boolean cut, and
// everything else left to the boolean.
#include "ifc/ifcboxopenings.h"

#include "shapemeasures.h"

#include <BRepAlgoAPI_Cut.hxx>
#include <BRepBuilderAPI_Transform.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRepPrimAPI_MakeWedge.hxx>
#include <TopTools_ListOfShape.hxx>
#include <gp_Ax1.hxx>
#include <gp_Trsf.hxx>

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

namespace {

using shapetest::Count;
using shapetest::Volume;

// x from, y from, z from, x to, y to, z to.
struct Span {
    double x0, y0, z0, x1, y1, z1;
};

TopoDS_Shape MakeBox(const Span& s)
{
    return BRepPrimAPI_MakeBox(gp_Pnt(s.x0, s.y0, s.z0), gp_Pnt(s.x1, s.y1, s.z1)).Shape();
}

TopoDS_Shape Moved(const TopoDS_Shape& shape, const gp_Trsf& trsf)
{
    return BRepBuilderAPI_Transform(shape, trsf, Standard_True).Shape();
}

TopoDS_Shape BooleanCut(const TopoDS_Shape& body, const std::vector<TopoDS_Shape>& openings)
{
    TopTools_ListOfShape arguments;
    arguments.Append(body);
    TopTools_ListOfShape tools;
    for (const TopoDS_Shape& opening : openings)
        tools.Append(opening);
    BRepAlgoAPI_Cut cutter;
    cutter.SetArguments(arguments);
    cutter.SetTools(tools);
    cutter.Build();
    EXPECT_TRUE(cutter.IsDone());
    return cutter.Shape();
}

// A wall 4000 long (x), 200 thick (y), 3000 high (z).
const Span kWall{0, 0, 0, 4000, 200, 3000};

struct CutCase {
    std::string name;
    std::vector<Span> openings;
};

const CutCase kCutCases[] = {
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

class BoxOpeningCuts : public ::testing::TestWithParam<CutCase> {};

// The wall axis-aligned and turned and moved anywhere: the solid the boolean gives.
TEST_P(BoxOpeningCuts, GiveTheBooleanResult)
{
    const CutCase& c = GetParam();
    gp_Trsf turned;
    turned.SetRotation(gp_Ax1(gp_Pnt(0, 0, 0), gp_Dir(1, 2, 3)), 0.7);
    gp_Trsf moved;
    moved.SetTranslation(gp_Vec(12345.0, -678.0, 90.0));
    gp_Trsf placements[] = {gp_Trsf(), moved * turned};
    for (const gp_Trsf& placement : placements) {
        SCOPED_TRACE(placement.Form() == gp_Identity ? "as is" : "turned and moved");
        const TopoDS_Shape wall = Moved(MakeBox(kWall), placement);
        std::vector<TopoDS_Shape> openings;
        for (const Span& s : c.openings)
            openings.push_back(Moved(MakeBox(s), placement));
        TopoDS_Shape cut;
        ASSERT_TRUE(IfcBoxOpenings::Cut(wall, openings, cut));
        const TopoDS_Shape expected = BooleanCut(wall, openings);
        EXPECT_TRUE(BRepCheck_Analyzer(cut).IsValid());
        EXPECT_EQ(Count(cut, TopAbs_SOLID), 1);
        EXPECT_NEAR(Volume(cut), Volume(expected), Volume(expected) * 1e-9);
        EXPECT_EQ(Count(cut, TopAbs_FACE), Count(expected, TopAbs_FACE));
        EXPECT_NEAR(shapetest::Area(cut), shapetest::Area(expected), shapetest::Area(expected) * 1e-9);
    }
}

INSTANTIATE_TEST_SUITE_P(Walls, BoxOpeningCuts, ::testing::ValuesIn(kCutCases),
                         [](const ::testing::TestParamInfo<CutCase>& info) {
                             std::string name;
                             for (char ch : info.param.name)
                                 name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
                             return name;
                         });

TEST(BoxOpenings, OtherWallsAndOpeningsAreLeftToTheBoolean)
{
    gp_Trsf tilted;
    tilted.SetRotation(gp_Ax1(gp_Pnt(1400, 100, 1500), gp_Dir(0, 1, 0)), 0.1);
    const TopoDS_Shape window = MakeBox({1000, -50, 900, 1800, 250, 2100});
    struct Case {
        const char* name;
        TopoDS_Shape wall;
        std::vector<TopoDS_Shape> openings;
    };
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
        TopoDS_Shape cut;
        EXPECT_FALSE(IfcBoxOpenings::Cut(c.wall, c.openings, cut));
        EXPECT_TRUE(cut.IsNull());
    }
}

} // namespace
