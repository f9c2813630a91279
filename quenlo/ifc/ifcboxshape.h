#pragma once
// Boxes read back from Open CASCADE solids: the shape of most walls and of most openings.
//
// A solid is a box when it has six planar faces of four straight edges each, and its eight
// corners are one corner plus none, some or all of three perpendicular edges leaving it. The
// fast opening cuts read walls and openings this way before they decide whether a boolean is
// needed.
#include <TopoDS_Face.hxx>
#include <TopoDS_Shape.hxx>
#include <gp_Dir.hxx>
#include <gp_Pnt.hxx>

#include <array>
#include <cmath>

namespace IfcBoxShape {

// Directions closer than this (one minus the cosine) are taken as parallel; cosines below it
// as perpendicular.
inline constexpr double kAngular = 1e-9;

// A rectangular box: a corner, its three edges' directions from there and their lengths.
struct Box {
    gp_Pnt corner;
    std::array<gp_Dir, 3> axis;
    std::array<double, 3> length{};
};

// How far a box reaches along three directions from an origin: [low, high] along each.
struct Extent {
    std::array<double, 3> low{};
    std::array<double, 3> high{};
};

// The one solid of a shape that holds nothing else (no loose face or edge); null otherwise.
TopoDS_Shape OnlySolid(const TopoDS_Shape& shape);

// Whether a face is planar and bounded by one wire (it has no hole).
bool FlatWithoutHoles(const TopoDS_Face& face);

// The box the shape is, when it is one solid box.
bool Read(const TopoDS_Shape& shape, Box& box);

// The box's extent along `axes` from `origin`; false when its edges are not along those axes.
bool ExtentAlong(const gp_Pnt& origin, const std::array<gp_Dir, 3>& axes, const Box& box, Extent& out);

// Whether two directions are parallel (either way round).
inline bool Parallel(const gp_Dir& a, const gp_Dir& b)
{
    return 1.0 - std::abs(a.Dot(b)) <= kAngular;
}

} // namespace IfcBoxShape
