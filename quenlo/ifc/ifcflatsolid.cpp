/*
 * Turns a solid made of planes and straight edges into plain vectors, and answers simple geometric
 * questions from them. ReadBody takes a body's single solid and hands it to Read. The three face
 * vectors grow together, so one index means the same face in each. Read appends without clearing,
 * so it needs a fresh Solid, and the result counts only when it returns true.
 */
#include "ifc/ifcflatsolid.h"

#include "ifc/ifcboxshape.h"

#include <BRepAdaptor_Curve.hxx>
#include <BRepAdaptor_Surface.hxx>
#include <BRepTools_WireExplorer.hxx>
#include <BRep_Tool.hxx>
#include <Precision.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Vertex.hxx>
#include <TopoDS_Wire.hxx>
#include <gp_Pln.hxx>

#include <algorithm>

bool IfcFlatSolid::Read(const TopoDS_Shape& solid, Solid& out)
{
    for (TopExp_Explorer e(solid, TopAbs_FACE); e.More(); e.Next()) {
        const TopoDS_Face& face = TopoDS::Face(e.Current());
        if (!IfcBoxShape::FlatWithoutHoles(face))
            return false;
        const BRepAdaptor_Surface surface(face, Standard_False);
        const gp_Pln plane = surface.Plane();
        const gp_Ax3& position = plane.Position();
        // The surface's own normal is X cross Y, which points against Direction when the plane's
        // system is left-handed. A reversed face then flips it once more.
        gp_Dir normal = position.Direct() ? position.Direction() : position.Direction().Reversed();
        if (face.Orientation() == TopAbs_REVERSED)
            normal.Reverse();
        out.faces.push_back(face);
        out.outward.push_back(normal);
        out.on.push_back(position.Location());
    }
    // The map holds an edge shared by two faces once, so a box gives 12 edges and not 24.
    TopTools_IndexedMapOfShape edges;
    TopExp::MapShapes(solid, TopAbs_EDGE, edges);
    for (int i = 1; i <= edges.Extent(); ++i) {
        const TopoDS_Edge& edge = TopoDS::Edge(edges(i));
        if (BRep_Tool::Degenerated(edge) || BRepAdaptor_Curve(edge).GetType() != GeomAbs_Line)
            return false;
    }
    out.edges = edges.Extent();
    TopTools_IndexedMapOfShape vertices;
    TopExp::MapShapes(solid, TopAbs_VERTEX, vertices);
    for (int i = 1; i <= vertices.Extent(); ++i)
        out.corners.push_back(BRep_Tool::Pnt(TopoDS::Vertex(vertices(i))));
    return true;
}

bool IfcFlatSolid::ReadBody(const TopoDS_Shape& body, Solid& out)
{
    const TopoDS_Shape solid = IfcBoxShape::OnlySolid(body);
    return !solid.IsNull() && Read(solid, out);
}

bool IfcFlatSolid::Opposite(const Solid& solid, int a, int b)
{
    return solid.outward[a].Dot(solid.outward[b]) < 0.0 && IfcBoxShape::Parallel(solid.outward[a], solid.outward[b]);
}

double IfcFlatSolid::Tolerance(const Solid& solid)
{
    // Corners 10000 apart give 1e-7 + 1e-5; without corners the loop never calls front() and the
    // confusion distance alone is returned.
    double size = 0.0;
    for (const gp_Pnt& corner : solid.corners)
        size = std::max(size, corner.Distance(solid.corners.front()));
    return Precision::Confusion() + 1e-9 * size;
}

std::vector<gp_Pnt> IfcFlatSolid::Corners(const TopoDS_Face& face)
{
    std::vector<gp_Pnt> corners;
    for (TopExp_Explorer w(face, TopAbs_WIRE); w.More(); w.Next()) {
        for (BRepTools_WireExplorer e(TopoDS::Wire(w.Current()), face); e.More(); e.Next())
            corners.push_back(BRep_Tool::Pnt(e.CurrentVertex()));
    }
    return corners;
}
