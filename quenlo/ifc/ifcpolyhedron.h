#pragma once
// A solid bounded by planar polygons, built straight from their corners.
//
// Each face is given as the corners of its outline and of its holes, with the side that faces
// away from the solid. Corners that lie within the tolerance of each other are one vertex; a
// vertex that lies on another face's side splits that side, so that faces which meet along part
// of a side share an edge. The faces close a solid when every side is shared by exactly two
// faces that run it opposite ways; otherwise nothing is built.
//
// This is how the fast opening cuts make their walls: every vertex and edge is made once and
// shared by the faces that meet there, with no sewing and no boolean.
#include <TopoDS_Shape.hxx>
#include <gp_Dir.hxx>
#include <gp_Pnt.hxx>

#include <vector>

class CIfcPolyhedron {
public:
    explicit CIfcPolyhedron(double tolerance);

    // A planar face: its outline, then its holes, each turning either way.
    void AddFace(const gp_Dir& outward, const std::vector<gp_Pnt>& outline,
                 const std::vector<std::vector<gp_Pnt>>& holes = {});

    // The volume the faces enclose, worked out from their corners (before any edge is made).
    double Volume() const;

    // The solid (a compound of one solid); false (out untouched) when the faces do not close
    // one, or a face has fewer than three corners.
    bool Build(TopoDS_Shape& out);

    // The solid as Build makes it, only when the faces enclose `volume` (to rounding): a check
    // that they are the faces meant, in and out the right way round.
    bool BuildEnclosing(double volume, TopoDS_Shape& out);

private:
    struct Face {
        gp_Dir outward;
        // The outline first, turning counter-clockwise seen from outside; holes clockwise.
        std::vector<std::vector<int>> loops;
    };

    int Vertex(const gp_Pnt& point);
    std::vector<int> Loop(const std::vector<gp_Pnt>& points, const gp_Dir& turn, bool counterClockwise);
    // Every vertex that lies inside one of the loop's sides, put in that side in order.
    std::vector<int> Split(const std::vector<int>& loop) const;

    double m_tolerance;
    std::vector<gp_Pnt> m_points;
    std::vector<Face> m_faces;
    bool m_broken = false;
};
