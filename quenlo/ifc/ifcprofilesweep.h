#pragma once
// CIfcProfileSweep: the prisms of one flat profile along one direction, of any length.
//
// Steel and building exporters give every member of a section the one profile definition,
// each member extruded to a length of its own. Such prisms have their bottom face and its
// edges and corners in common, and their geometry (the profile's lines, the side planes, the
// upright lines through the corners) is the same: the sweep makes all of that once, with the
// triangulation of the profile's face, and a prism of a given length is then made of what is
// its own only (its top face, which is the bottom one's copy moved up and drawn with the
// bottom one's triangles, its side faces and its upright edges). Nothing that the prisms have
// in common is changed once the sweep is made: prisms of one sweep are made on several
// threads at once, and the ten-thousandth costs what the first did.
//
// Only faces bounded by straight edges on a plane are swept so (others: Make returns null),
// along a direction that leaves the face's plane.
#include <Geom2d_Line.hxx>
#include <Geom_Line.hxx>
#include <Geom_Plane.hxx>
#include <Poly_Triangulation.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Shape.hxx>
#include <TopoDS_Vertex.hxx>
#include <gp_Dir.hxx>

#include <memory>
#include <vector>

class CIfcProfileSweep {
public:
    // The sweep of `face` (a copy of it is made: the face itself is left as it is) along
    // `direction`; null when the face is not one of straight edges on a plane, or the
    // direction lies in its plane.
    static std::unique_ptr<CIfcProfileSweep> Make(const TopoDS_Shape& face, const gp_Dir& direction);

    // The prism of the face swept by `length` along the direction (a closed solid).
    TopoDS_Shape Prism(double length) const;

private:
    void MakeLid();

    // A corner of the face: its vertex and the upright line through it.
    struct Corner {
        TopoDS_Vertex vertex;
        double tolerance = 0.0;
        Handle(Geom_Line) upright;
    };
    // A side of the face as the face runs round it (its material on the left).
    struct Side {
        TopoDS_Edge edge;  // as the face runs it
        int from = 0;      // corners it runs between
        int to = 0;
        double first = 0.0; // the edge's parameters at its stored ends
        double last = 0.0;
        double tolerance = 0.0;
        Handle(Geom_Curve) curve;       // the edge's line
        Handle(Geom2d_Curve) onFace;    // and that on the face's plane
        Handle(Geom_Plane) plane;       // the side plane (the side and the direction in it)
        Handle(Geom2d_Line) onPlane;    // the side on its side plane
        gp_Dir outward;                 // the side plane's normal
        gp_Pnt start;                   // the corners it runs between
        gp_Pnt end;
        TopoDS_Edge lidEdge;            // its copy on the lid, oriented as `edge`
    };
    // One wire of the face: its orientation in the face and its sides in the order stored.
    struct Wire {
        TopAbs_Orientation orientation = TopAbs_FORWARD;
        std::vector<int> sides;
    };

    TopoDS_Face m_face;            // the copy, forward: the bottom of every prism
    bool m_upward = true;          // the direction leaves the face on its normal's side
    gp_Dir m_direction;
    Handle(Geom_Surface) m_surface;
    double m_faceTolerance = 0.0;
    TopoDS_Face m_lid;             // the copy of the bottom that each prism moves up
    std::vector<TopoDS_Vertex> m_lidCorners;
    std::vector<Corner> m_corners;
    std::vector<Side> m_sides;
    std::vector<Wire> m_wires;
};
