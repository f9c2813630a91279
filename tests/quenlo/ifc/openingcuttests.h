#pragma once
// Helpers of the tests of the fast opening cuts: box openings, the boolean cut they are held to,
// the placements a wall is tried in and the checks that two solids are the same.
#include "quenlo/ifc/shapemeasures.h"

#include <BRepAlgoAPI_Cut.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakePolygon.hxx>
#include <BRepBuilderAPI_Transform.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakePrism.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Face.hxx>
#include <TopTools_ListOfShape.hxx>
#include <gp_Ax1.hxx>
#include <gp_Trsf.hxx>

#include <gtest/gtest.h>

#include <array>
#include <cctype>
#include <string>
#include <vector>

namespace cuttest {

// x from, y from, z from, x to, y to, z to.
struct Span {
    double x0, y0, z0, x1, y1, z1;
};

inline TopoDS_Shape MakeBox(const Span& s)
{
    return BRepPrimAPI_MakeBox(gp_Pnt(s.x0, s.y0, s.z0), gp_Pnt(s.x1, s.y1, s.z1)).Shape();
}

inline TopoDS_Shape Moved(const TopoDS_Shape& shape, const gp_Trsf& trsf)
{
    return BRepBuilderAPI_Transform(shape, trsf, Standard_True).Shape();
}

// A flat outline swept along `along`: one side face per side of the outline, even where sides
// lie in line.
inline TopoDS_Shape Extruded(const std::vector<gp_Pnt>& outline, const gp_Vec& along)
{
    BRepBuilderAPI_MakePolygon polygon;
    for (const gp_Pnt& corner : outline)
        polygon.Add(corner);
    polygon.Close();
    const TopoDS_Face face = BRepBuilderAPI_MakeFace(polygon.Wire(), Standard_True).Face();
    return BRepPrimAPI_MakePrism(face, along).Shape();
}

// Boxes placed alike.
inline std::vector<TopoDS_Shape> MakeBoxes(const std::vector<Span>& spans, const gp_Trsf& placement = gp_Trsf())
{
    std::vector<TopoDS_Shape> boxes;
    for (const Span& s : spans)
        boxes.push_back(Moved(MakeBox(s), placement));
    return boxes;
}

// As drawn, and turned and moved far from the origin.
inline std::array<gp_Trsf, 2> Placements()
{
    gp_Trsf turned;
    turned.SetRotation(gp_Ax1(gp_Pnt(0, 0, 0), gp_Dir(1, 2, 3)), 0.7);
    gp_Trsf moved;
    moved.SetTranslation(gp_Vec(12345.0, -678.0, 90.0));
    return {gp_Trsf(), moved * turned};
}

inline TopoDS_Shape BooleanCut(const TopoDS_Shape& body, const std::vector<TopoDS_Shape>& openings)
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

// One valid solid, the same as the boolean's face for face and edge for edge, its volume and
// area the same to `relative` of them (more than rounding on bodies whose corners lie off their
// faces by up to the modelling tolerance, as clipped ones do).
inline void ExpectSameSolid(const TopoDS_Shape& cut, const TopoDS_Shape& expected, double relative = 1e-9)
{
    using shapetest::Count;
    EXPECT_TRUE(BRepCheck_Analyzer(cut).IsValid());
    EXPECT_EQ(Count(cut, TopAbs_SOLID), 1);
    EXPECT_NEAR(shapetest::Volume(cut), shapetest::Volume(expected), shapetest::Volume(expected) * relative);
    EXPECT_NEAR(shapetest::Area(cut), shapetest::Area(expected), shapetest::Area(expected) * relative);
    EXPECT_EQ(Count(cut, TopAbs_FACE), Count(expected, TopAbs_FACE));
    EXPECT_EQ(Count(cut, TopAbs_EDGE), Count(expected, TopAbs_EDGE));
}

// A test case's name as a test name: letters and digits, the rest underscores.
template <typename Case>
std::string CaseName(const ::testing::TestParamInfo<Case>& info)
{
    std::string name;
    for (char ch : info.param.name)
        name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
    return name;
}

} // namespace cuttest
