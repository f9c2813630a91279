#pragma once
// CIfcDisplayMesh: the triangulation a model's bodies are drawn from.
//
// Most faces of a building model are flat polygons with straight sides (walls, slabs, the
// facets of boundary representations). One without holes is triangulated here: a convex one
// as a fan from its first corner, another by clipping ears. That is exact, and far cheaper
// than the general mesher, whose set-up per face and edge dominates when a model has tens of
// thousands of faces. Every other face (curved, with holes, with curved sides, or a polygon
// that crosses itself) is triangulated by Open CASCADE's
// incremental mesher, in parallel, with the deflection and angle given. A face shared by
// several bodies (a mapped representation placed more than once) is triangulated once; a
// face that already has a triangulation keeps it.
#include <TopoDS_Face.hxx>
#include <TopoDS_Shape.hxx>

#include <vector>

class CIfcDisplayMesh {
public:
    struct Counts {
        int flat = 0;    // flat polygons triangulated here
        int meshed = 0;  // faces given to the general mesher
        int kept = 0;    // faces that already had a triangulation
    };

    static Counts Mesh(const std::vector<TopoDS_Shape>& bodies, double deflection, double angle);

    // Triangulates one face when it is flat and bounded by one simple polygon of straight
    // edges; false (face untouched) otherwise.
    static bool TriangulateFlatFace(const TopoDS_Face& face);
};
