#include "ifc/ifcprofilesweep.h"

#include "ifc/ifcdisplaymesh.h"

#include <BRepBuilderAPI_Copy.hxx>
#include <BRepLib.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <ElSLib.hxx>
#include <Geom_TrimmedCurve.hxx>
#include <Precision.hxx>
#include <TopExp.hxx>
#include <TopLoc_Location.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Iterator.hxx>
#include <TopoDS_Shell.hxx>
#include <TopoDS_Solid.hxx>
#include <TopoDS_Wire.hxx>
#include <gp_Pln.hxx>
#include <gp_Trsf.hxx>

#include <cmath>
#include <unordered_map>

namespace {

// The line an edge lies on (null when it is no straight edge placed where its face is).
Handle(Geom_Line) LineOf(const TopoDS_Edge& edge, double& first, double& last)
{
    if (BRep_Tool::Degenerated(edge))
        return Handle(Geom_Line)();
    TopLoc_Location location;
    Handle(Geom_Curve) curve = BRep_Tool::Curve(edge, location, first, last);
    if (curve.IsNull() || !location.IsIdentity())
        return Handle(Geom_Line)();
    while (const auto trimmed = Handle(Geom_TrimmedCurve)::DownCast(curve))
        curve = trimmed->BasisCurve();
    return Handle(Geom_Line)::DownCast(curve);
}

// A line of 3D space lying in `plane`, given by a point and a unit direction, on that plane.
Handle(Geom2d_Line) OnPlane(const gp_Pln& plane, const gp_Pnt& point, const gp_Dir& direction)
{
    double u = 0.0;
    double v = 0.0;
    ElSLib::Parameters(plane, point, u, v);
    const gp_Dir x = plane.XAxis().Direction();
    const gp_Dir y = plane.YAxis().Direction();
    return new Geom2d_Line(gp_Pnt2d(u, v), gp_Dir2d(direction.Dot(x), direction.Dot(y)));
}

} // namespace

std::unique_ptr<CIfcProfileSweep> CIfcProfileSweep::Make(const TopoDS_Shape& face, const gp_Dir& direction)
{
    if (face.IsNull() || face.ShapeType() != TopAbs_FACE || !face.Location().IsIdentity())
        return nullptr;
    auto sweep = std::unique_ptr<CIfcProfileSweep>(new CIfcProfileSweep());
    // A copy of its own: what the prisms share is added to it here, and never afterwards.
    sweep->m_face = TopoDS::Face(BRepBuilderAPI_Copy(face.Oriented(TopAbs_FORWARD), Standard_True).Shape());
    const TopoDS_Face& base = sweep->m_face;
    TopLoc_Location location;
    sweep->m_surface = BRep_Tool::Surface(base, location);
    const auto plane = Handle(Geom_Plane)::DownCast(sweep->m_surface);
    if (plane.IsNull() || !location.IsIdentity())
        return nullptr;
    const gp_Dir normal = plane->Pln().Axis().Direction();
    const double rise = normal.Dot(direction);
    if (std::fabs(rise) < 1e-9)
        return nullptr;
    sweep->m_upward = rise > 0.0;
    sweep->m_direction = direction;
    sweep->m_faceTolerance = BRep_Tool::Tolerance(base);

    std::unordered_map<const TopoDS_TShape*, int> corners;
    const auto corner = [&](const TopoDS_Vertex& vertex) {
        const auto [found, added] = corners.emplace(vertex.TShape().get(), static_cast<int>(sweep->m_corners.size()));
        if (added) {
            Corner made;
            made.vertex = TopoDS::Vertex(vertex.Oriented(TopAbs_FORWARD));
            made.tolerance = BRep_Tool::Tolerance(made.vertex);
            made.upright = new Geom_Line(BRep_Tool::Pnt(made.vertex), direction);
            sweep->m_corners.push_back(made);
        }
        return found->second;
    };
    BRep_Builder builder;
    for (TopoDS_Iterator wires(base); wires.More(); wires.Next()) {
        if (wires.Value().ShapeType() != TopAbs_WIRE)
            return nullptr;
        Wire wire;
        wire.orientation = wires.Value().Orientation();
        for (TopoDS_Iterator edges(wires.Value().Oriented(TopAbs_FORWARD)); edges.More(); edges.Next()) {
            if (edges.Value().ShapeType() != TopAbs_EDGE)
                return nullptr;
            Side side;
            side.edge = TopoDS::Edge(edges.Value());
            if (wire.orientation == TopAbs_REVERSED)
                side.edge.Reverse();
            const TopAbs_Orientation runs = side.edge.Orientation();
            if (runs != TopAbs_FORWARD && runs != TopAbs_REVERSED)
                return nullptr;
            const Handle(Geom_Line) line = LineOf(side.edge, side.first, side.last);
            const TopoDS_Vertex from = TopExp::FirstVertex(side.edge, Standard_True);
            const TopoDS_Vertex to = TopExp::LastVertex(side.edge, Standard_True);
            if (line.IsNull() || from.IsNull() || to.IsNull() || from.IsSame(to))
                return nullptr;
            side.curve = line;
            side.from = corner(from);
            side.to = corner(to);
            side.tolerance = BRep_Tool::Tolerance(side.edge);
            // The side plane: along the side as the face runs it, and along the direction; its
            // normal points out of the prism when the direction leaves the face's front.
            const gp_Pnt start = BRep_Tool::Pnt(from);
            side.start = start;
            side.end = BRep_Tool::Pnt(to);
            const gp_Vec along(start, side.end);
            if (along.Magnitude() <= Precision::Confusion())
                return nullptr;
            const gp_Dir x(along);
            const gp_Vec cross = gp_Vec(x).Crossed(gp_Vec(direction));
            if (cross.Magnitude() < 1e-9)
                return nullptr;
            side.outward = gp_Dir(cross);
            side.plane = new Geom_Plane(gp_Ax3(start, side.outward, x));
            // The side on its plane, in the edge's own parameters.
            gp_Dir lineDirection = line->Position().Direction();
            side.onPlane = OnPlane(side.plane->Pln(), line->Position().Location(), lineDirection);
            BRepLib::BuildPCurveForEdgeOnPlane(side.edge, base);
            side.onFace = BRep_Tool::CurveOnSurface(side.edge, base, side.first, side.last);
            if (side.onFace.IsNull())
                return nullptr;
            builder.UpdateEdge(side.edge, side.onPlane, side.plane, TopLoc_Location(), side.tolerance);
            wire.sides.push_back(static_cast<int>(sweep->m_sides.size()));
            sweep->m_sides.push_back(side);
        }
        sweep->m_wires.push_back(wire);
    }
    if (sweep->m_sides.size() < 3)
        return nullptr;
    // Every corner ends one side and starts one, each upright line lying on both side planes.
    std::vector<int> ending(sweep->m_corners.size(), -1);
    std::vector<int> starting(sweep->m_corners.size(), -1);
    for (std::size_t s = 0; s < sweep->m_sides.size(); ++s) {
        const Side& side = sweep->m_sides[s];
        if (ending[side.to] >= 0 || starting[side.from] >= 0)
            return nullptr;
        ending[side.to] = static_cast<int>(s);
        starting[side.from] = static_cast<int>(s);
    }
    for (std::size_t c = 0; c < sweep->m_corners.size(); ++c) {
        if (ending[c] < 0 || starting[c] < 0)
            return nullptr;
    }
    sweep->MakeLid();
    return sweep;
}

TopoDS_Shape CIfcProfileSweep::Prism(double length) const
{
    BRep_Builder builder;
    const gp_Vec vector = gp_Vec(m_direction) * length;
    gp_Trsf up;
    up.SetTranslation(vector);
    const TopLoc_Location top(up);

    // The upright edges, from each bottom corner to the lid's.
    std::vector<TopoDS_Edge> uprights(m_corners.size());
    const double height = vector.Magnitude();
    for (std::size_t c = 0; c < m_corners.size(); ++c) {
        const Corner& corner = m_corners[c];
        TopoDS_Edge& edge = uprights[c];
        builder.MakeEdge(edge, corner.upright, corner.tolerance);
        builder.Add(edge, corner.vertex.Oriented(TopAbs_FORWARD));
        builder.Add(edge, m_lidCorners[c].Moved(top).Oriented(TopAbs_REVERSED));
        builder.Range(edge, 0.0, height);
    }

    // The sides: along the bottom edge, up at its end, back along the lid, down at its start.
    TopoDS_Shell shell;
    builder.MakeShell(shell);
    const TopAbs_Orientation outside = m_upward ? TopAbs_FORWARD : TopAbs_REVERSED;
    for (std::size_t s = 0; s < m_sides.size(); ++s) {
        const Side& side = m_sides[s];
        TopoDS_Wire wire;
        builder.MakeWire(wire);
        builder.Add(wire, side.edge);
        builder.Add(wire, uprights[static_cast<std::size_t>(side.to)].Oriented(TopAbs_FORWARD));
        builder.Add(wire, side.lidEdge.Moved(top).Reversed());
        builder.Add(wire, uprights[static_cast<std::size_t>(side.from)].Oriented(TopAbs_REVERSED));
        wire.Closed(Standard_True);
        TopoDS_Face face;
        builder.MakeFace(face, side.plane, side.tolerance);
        builder.Add(face, wire);
        // A rectangle or parallelogram: two triangles, facing the side plane's normal.
        const gp_Pnt& a = side.start;
        const gp_Pnt& b = side.end;
        Handle(Poly_Triangulation) mesh = new Poly_Triangulation(4, 2, Standard_False, Standard_True);
        mesh->SetNode(1, a);
        mesh->SetNode(2, b);
        mesh->SetNode(3, b.Translated(vector));
        mesh->SetNode(4, a.Translated(vector));
        for (int n = 1; n <= 4; ++n)
            mesh->SetNormal(n, side.outward);
        mesh->SetTriangle(1, Poly_Triangle(1, 2, 3));
        mesh->SetTriangle(2, Poly_Triangle(1, 3, 4));
        mesh->Deflection(0.0);
        builder.UpdateFace(face, mesh);
        builder.Add(shell, face.Oriented(outside));
    }
    builder.Add(shell, m_face.Oriented(m_upward ? TopAbs_REVERSED : TopAbs_FORWARD));
    builder.Add(shell, m_lid.Moved(top).Oriented(outside));
    shell.Closed(Standard_True);
    TopoDS_Solid solid;
    builder.MakeSolid(solid);
    builder.Add(solid, shell);
    return solid;
}

void CIfcProfileSweep::MakeLid()
{
    // The lid: a copy of the bottom made where the bottom is, which each prism moves up by its
    // length. Its edges carry no curves on the side planes (those would be one for every
    // length); the bottom's and the lid's triangles are the same.
    BRep_Builder builder;
    m_lidCorners.resize(m_corners.size());
    for (std::size_t c = 0; c < m_corners.size(); ++c)
        builder.MakeVertex(m_lidCorners[c], BRep_Tool::Pnt(m_corners[c].vertex), m_corners[c].tolerance);
    builder.MakeFace(m_lid, m_surface, m_faceTolerance);
    for (Side& side : m_sides) {
        TopoDS_Edge& edge = side.lidEdge;
        builder.MakeEdge(edge, side.curve, side.tolerance);
        // Its vertices as the bottom edge stores them (the side runs it forward or reversed).
        const bool forward = side.edge.Orientation() == TopAbs_FORWARD;
        builder.Add(edge, m_lidCorners[static_cast<std::size_t>(forward ? side.from : side.to)].Oriented(TopAbs_FORWARD));
        builder.Add(edge, m_lidCorners[static_cast<std::size_t>(forward ? side.to : side.from)].Oriented(TopAbs_REVERSED));
        builder.UpdateEdge(edge, side.onFace, m_lid, side.tolerance);
        builder.Range(edge, side.first, side.last);
        edge.Orientation(side.edge.Orientation());
    }
    for (const Wire& wire : m_wires) {
        TopoDS_Wire made;
        builder.MakeWire(made);
        for (const int s : wire.sides) {
            // Stored in the wire as the bottom's edge is.
            TopoDS_Shape edge = m_sides[static_cast<std::size_t>(s)].lidEdge;
            if (wire.orientation == TopAbs_REVERSED)
                edge.Reverse();
            builder.Add(made, edge);
        }
        made.Closed(Standard_True);
        builder.Add(m_lid, made.Oriented(wire.orientation));
    }
    if (CIfcDisplayMesh::TriangulateFlatFace(m_face)) {
        TopLoc_Location location;
        builder.UpdateFace(m_lid, BRep_Tool::Triangulation(m_face, location));
    }
}
