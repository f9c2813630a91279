#pragma once
// A solid bounded by flat faces without holes and by straight edges, read for the fast opening
// cuts: each face's outward normal and corners, and the solid's corners.
#include <TopoDS_Face.hxx>
#include <TopoDS_Shape.hxx>
#include <gp_Dir.hxx>
#include <gp_Pnt.hxx>

#include <vector>

namespace IfcFlatSolid {

struct Solid {
    std::vector<TopoDS_Face> faces;
    // Each face's normal pointing away from the solid, and a point on the face.
    std::vector<gp_Dir> outward;
    std::vector<gp_Pnt> on;
    std::vector<gp_Pnt> corners;
    int edges = 0;
};

// The solid read; false when a face is not flat, has a hole, or an edge is not straight.
bool Read(const TopoDS_Shape& solid, Solid& out);

// The body's one solid read (a body holding anything else is not read).
bool ReadBody(const TopoDS_Shape& body, Solid& out);

// Whether faces `a` and `b` are parallel and face away from each other (a wall's two sides).
bool Opposite(const Solid& solid, int a, int b);

// Distances below this are taken as none: the confusion distance, grown with the solid's size.
double Tolerance(const Solid& solid);

// A face's corners in order round it.
std::vector<gp_Pnt> Corners(const TopoDS_Face& face);

} // namespace IfcFlatSolid
