#pragma once
// CIfcDisplayMesh: the triangulation a model's bodies are drawn from.
//
// Most faces of a building model are flat polygons with straight sides (walls, slabs, the
// facets of boundary representations), some with holes (a wall's side cut by its windows, a
// hollow section's end). Such a face is triangulated here: a convex one without holes as a fan
// from its first corner, another without holes by clipping ears (polygontriangulator.h), one
// with holes by Delaunay's method or, past 2,000 corners, by clipping ears too. That is exact,
// and far cheaper than the general mesher, whose set-up per face and edge dominates when a
// model has tens of thousands of faces, and which crawls on outlines of many thousands of
// corners (a fluted column's). Every other face (curved, with
// curved sides, or a polygon that crosses itself) is triangulated by Open CASCADE's
// incremental mesher, in parallel, with the deflection and angle given. A face shared by
// several bodies (a mapped representation placed more than once) is triangulated once; a
// face that already has a triangulation keeps it.
#include <TopoDS_Face.hxx>
#include <TopoDS_Shape.hxx>

#include <functional>
#include <vector>

class CIfcDisplayMesh {
public:
    struct Counts {
        int flat = 0;    // flat polygons triangulated here
        int meshed = 0;  // faces given to the general mesher
        int kept = 0;    // faces that already had a triangulation
        double modelSize = 0.0; // the diagonal of the bodies' box
    };

    static Counts Mesh(const std::vector<TopoDS_Shape>& bodies, double deflection, double angle);
    // The same with a deflection for each body, `deflectionOf` the diagonals of its box and of
    // all the bodies' box (a face shared with a body before it is meshed as that one says);
    // `progress`, when set, is told the fraction done.
    static Counts Mesh(const std::vector<TopoDS_Shape>& bodies,
                       const std::function<double(double bodySize, double modelSize)>& deflectionOf, double angle,
                       const std::function<void(double)>& progress = {});

    // Triangulates one face when it is flat and bounded by simple polygons of straight edges
    // (an outline and its holes); false (face untouched) otherwise.
    static bool TriangulateFlatFace(const TopoDS_Face& face);
};
