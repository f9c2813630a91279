/*
 * Recognises solids that are rectangular boxes and measures them. Read narrows a shape to its
 * single solid, checks the number and kind of its faces and edges, takes the three edges leaving
 * one vertex as axes and then holds every vertex against them. The straight-edge check has to come
 * first, because the axes are taken from vertex to vertex. ExtentAlong projects a box read this
 * way on another set of axes.
 */
#include "ifc/ifcboxshape.h"

#include <BRepAdaptor_Curve.hxx>
#include <BRepAdaptor_Surface.hxx>
#include <BRep_Tool.hxx>
#include <Precision.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedDataMapOfShapeListOfShape.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Vertex.hxx>
#include <gp_Vec.hxx>

#include <algorithm>
#include <cmath>

namespace {

// Six planar faces of four straight edges each.
bool HasBoxTopology(const TopoDS_Shape& solid)
{
    TopTools_IndexedMapOfShape faces;
    TopExp::MapShapes(solid, TopAbs_FACE, faces);
    TopTools_IndexedMapOfShape edges;
    TopExp::MapShapes(solid, TopAbs_EDGE, edges);
    // The maps hold a shared edge once, so 12 also means that neighbouring faces share their
    // edges: six separate rectangles would give 24.
    if (faces.Extent() != 6 || edges.Extent() != 12)
        return false;
    for (int i = 1; i <= faces.Extent(); ++i) {
        if (!IfcBoxShape::FlatWithoutHoles(TopoDS::Face(faces(i))))
            return false;
    }
    for (int i = 1; i <= edges.Extent(); ++i) {
        const TopoDS_Edge& edge = TopoDS::Edge(edges(i));
        // A degenerated edge has no 3D curve whose type could be asked, so it is ruled out first.
        if (BRep_Tool::Degenerated(edge) || BRepAdaptor_Curve(edge).GetType() != GeomAbs_Line)
            return false;
    }
    return true;
}

} // namespace

bool IfcBoxShape::FlatWithoutHoles(const TopoDS_Face& face)
{
    if (BRepAdaptor_Surface(face, Standard_False).GetType() != GeomAbs_Plane)
        return false;
    int wires = 0;
    for (TopExp_Explorer w(face, TopAbs_WIRE); w.More(); w.Next())
        ++wires;
    return wires == 1;
}

TopoDS_Shape IfcBoxShape::OnlySolid(const TopoDS_Shape& shape)
{
    TopoDS_Shape solid;
    for (TopExp_Explorer e(shape, TopAbs_SOLID); e.More(); e.Next()) {
        // A second solid makes the answer null, even when it is the same solid listed twice.
        if (!solid.IsNull())
            return TopoDS_Shape();
        solid = e.Current();
    }
    // The third argument is the type to stay out of: these look for faces outside any solid and
    // edges outside any face.
    if (solid.IsNull() || TopExp_Explorer(shape, TopAbs_FACE, TopAbs_SOLID).More() ||
        TopExp_Explorer(shape, TopAbs_EDGE, TopAbs_FACE).More())
        return TopoDS_Shape();
    return solid;
}

bool IfcBoxShape::Read(const TopoDS_Shape& shape, Box& box)
{
    const TopoDS_Shape solid = OnlySolid(shape);
    if (solid.IsNull() || !HasBoxTopology(solid))
        return false;
    // The unique variant lists an edge once per vertex. Otherwise an edge would count for each of
    // its two faces, and a box corner would show six edges, not three.
    TopTools_IndexedDataMapOfShapeListOfShape edgesOf;
    TopExp::MapShapesAndUniqueAncestors(solid, TopAbs_VERTEX, TopAbs_EDGE, edgesOf);
    if (edgesOf.Extent() != 8)
        return false;
    const TopoDS_Vertex& first = TopoDS::Vertex(edgesOf.FindKey(1));
    const TopTools_ListOfShape& leaving = edgesOf.FindFromIndex(1);
    if (leaving.Extent() != 3)
        return false;
    // From here on `box` is being filled, so after a false its contents mean nothing.
    box.corner = BRep_Tool::Pnt(first);
    int n = 0;
    for (const TopoDS_Shape& edge : leaving) {
        TopoDS_Vertex a;
        TopoDS_Vertex b;
        TopExp::Vertices(TopoDS::Edge(edge), a, b);
        // An edge may run to or from the corner; the far end is the vertex that is not `first`.
        const gp_Vec along(box.corner, BRep_Tool::Pnt(a.IsSame(first) ? b : a));
        box.length[n] = along.Magnitude();
        // This must come before gp_Dir, which throws on a vector of no length.
        if (box.length[n] <= Precision::Confusion())
            return false;
        box.axis[n++] = gp_Dir(along);
    }
    for (int i = 0; i < 3; ++i) {
        if (std::fabs(box.axis[i].Dot(box.axis[(i + 1) % 3])) > kAngular)
            return false;
    }
    const double tolerance =
        Precision::Confusion() + 1e-9 * std::max({box.length[0], box.length[1], box.length[2]});
    // On each axis a vertex must lie at 0 or at the full length. For lengths 4000, 200 and 2500,
    // (4000, 0, 2500) passes and (3000, 0, 2500) does not.
    for (int i = 1; i <= edgesOf.Extent(); ++i) {
        const gp_Vec from(box.corner, BRep_Tool::Pnt(TopoDS::Vertex(edgesOf.FindKey(i))));
        for (int k = 0; k < 3; ++k) {
            const double t = from.Dot(gp_Vec(box.axis[k]));
            if (std::fabs(t) > tolerance && std::fabs(t - box.length[k]) > tolerance)
                return false;
        }
    }
    return true;
}

bool IfcBoxShape::ExtentAlong(const gp_Pnt& origin, const std::array<gp_Dir, 3>& axes, const Box& box, Extent& out)
{
    for (const gp_Dir& axis : box.axis) {
        if (std::none_of(axes.begin(), axes.end(), [&](const gp_Dir& along) { return Parallel(axis, along); }))
            return false;
    }
    // Low and high start the wrong way round, so the first corner sets both.
    out.low.fill(Precision::Infinite());
    out.high.fill(-Precision::Infinite());
    for (int corner = 0; corner < 8; ++corner) {
        gp_Pnt p = box.corner;
        for (int k = 0; k < 3; ++k) {
            // Each bit of `corner` adds one edge: 5 is binary 101 and adds edges 0 and 2.
            if (corner & (1 << k))
                p.Translate(gp_Vec(box.axis[k]) * box.length[k]);
        }
        const gp_Vec from(origin, p);
        for (int k = 0; k < 3; ++k) {
            const double t = from.Dot(gp_Vec(axes[k]));
            out.low[k] = std::min(out.low[k], t);
            out.high[k] = std::max(out.high[k], t);
        }
    }
    return true;
}
