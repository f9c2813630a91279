#include "ifc/ifcdisplaymesh.h"

#include "ifc/ifcparallelbodies.h"
#include "ifc/polygontriangulator.h"

#include <BRepAdaptor_Curve.hxx>
#include <Bnd_Box.hxx>
#include <BRepAdaptor_Surface.hxx>
#include <BRepMesh_IncrementalMesh.hxx>
#include <BRepMesh_Triangulator.hxx>
#include <BRepTools_WireExplorer.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <ElSLib.hxx>
#include <Geom_Line.hxx>
#include <Geom_TrimmedCurve.hxx>
#include <OSD_ThreadPool.hxx>
#include <NCollection_List.hxx>
#include <NCollection_Vector.hxx>
#include <Poly_Triangulation.hxx>
#include <TColStd_SequenceOfInteger.hxx>
#include <Standard_Failure.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopLoc_Location.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>
#include <TopoDS_Iterator.hxx>
#include <TopoDS_Wire.hxx>
#include <gp_Pln.hxx>
#include <gp_Trsf.hxx>
#include <gp_Pnt2d.hxx>

#include <array>
#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>
#include <functional>
#include <map>
#include <unordered_map>

namespace {

// Corners of the polygon are taken as convex up to this fraction of the product of the two
// sides' lengths (collinear corners count as convex).
constexpr double kCollinear = 1e-9;
// Outlines with holes of up to this many corners are triangulated by Delaunay's method (its
// triangles are the best shaped; on outlines of many corners it slows down badly), larger
// ones by clipping ears.
constexpr std::size_t kDelaunayCorners = 2000;

using Triangle = CPolygonTriangulator::Triangle;

double MeshCross(const gp_Pnt2d& o, const gp_Pnt2d& a, const gp_Pnt2d& b)
{
    return (a.X() - o.X()) * (b.Y() - o.Y()) - (a.Y() - o.Y()) * (b.X() - o.X());
}

// A convex polygon (turning one way only, once round) as a fan from its first corner. The
// polygon runs counter-clockwise.
bool Fan(const std::vector<gp_Pnt2d>& uv, std::vector<Triangle>& triangles)
{
    const std::size_t n = uv.size();
    double turning = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
        const gp_Pnt2d& prev = uv[(i + n - 1) % n];
        const gp_Pnt2d& here = uv[i];
        const gp_Pnt2d& next = uv[(i + 1) % n];
        const double ax = here.X() - prev.X(), ay = here.Y() - prev.Y();
        const double bx = next.X() - here.X(), by = next.Y() - here.Y();
        const double cross = ax * by - ay * bx;
        if (cross < -kCollinear * std::hypot(ax, ay) * std::hypot(bx, by))
            return false;
        turning += std::atan2(cross, ax * bx + ay * by);
    }
    if (std::fabs(turning - 2.0 * std::numbers::pi) > 1e-6)
        return false;
    for (int i = 1; i + 1 < static_cast<int>(n); ++i)
        triangles.push_back({0, i, i + 1});
    return true;
}

// Whether triangles cover `area` once: their areas add up to it (those of a polygon that
// crosses itself do not), within a billionth of `scale` (the area itself unless given).
bool CoverOnce(const std::vector<gp_Pnt2d>& uv, const std::vector<Triangle>& triangles, double area, double scale = -1.0)
{
    double sum = 0.0;
    for (const Triangle& t : triangles)
        sum += std::fabs(MeshCross(uv[t[0]], uv[t[1]], uv[t[2]])) * 0.5;
    return std::fabs(sum - area) <= 1e-9 * (scale < 0.0 ? area : scale) + 1e-12;
}

// Twice the signed area of a ring (positive counter-clockwise).
double RingArea(const std::vector<gp_Pnt2d>& uv, const std::vector<int>& ring)
{
    double area = 0.0;
    for (std::size_t i = 0; i < ring.size(); ++i) {
        const gp_Pnt2d& a = uv[ring[i]];
        const gp_Pnt2d& b = uv[ring[(i + 1) % ring.size()]];
        area += a.X() * b.Y() - b.X() * a.Y();
    }
    return area;
}

// An outline with holes (the outline the largest ring) by a constrained Delaunay triangulation,
// or by clipping ears when it has more than kDelaunayCorners corners, its triangles
// counter-clockwise. False unless they cover the outline less the holes exactly once: the same
// area and, by Delaunay's, as many triangles as corners and twice the holes, less two.
bool TriangulateWithHoles(const std::vector<gp_Pnt>& points, const std::vector<gp_Pnt2d>& uv,
                          const std::vector<std::vector<int>>& rings, const gp_Dir& normal,
                          std::vector<Triangle>& triangles)
{
    std::vector<double> areas;
    std::size_t outer = 0;
    for (std::size_t r = 0; r < rings.size(); ++r) {
        areas.push_back(std::fabs(RingArea(uv, rings[r])) * 0.5);
        if (areas[r] > areas[outer])
            outer = r;
    }
    double expected = areas[outer];
    for (std::size_t r = 0; r < rings.size(); ++r)
        expected -= r == outer ? 0.0 : areas[r];
    if (!(expected > 1e-9 * areas[outer]))
        return false;
    if (points.size() > kDelaunayCorners) {
        std::vector<std::vector<int>> ordered{rings[outer]};
        for (std::size_t r = 0; r < rings.size(); ++r)
            if (r != outer)
                ordered.push_back(rings[r]);
        return CPolygonTriangulator::Triangulate(uv, ordered, triangles) &&
               CoverOnce(uv, triangles, expected, areas[outer]);
    }
    NCollection_Vector<gp_XYZ> xyz;
    for (const gp_Pnt& p : points)
        xyz.Append(p.XYZ());
    // The triangulation keeps what lies left of each ring: the outline runs counter-clockwise
    // about the normal, the holes clockwise, whichever way the face's wires run.
    NCollection_List<TColStd_SequenceOfInteger> wires;
    for (std::size_t r = 0; r < rings.size(); ++r) {
        const bool reverse = (RingArea(uv, rings[r]) > 0.0) != (r == outer);
        TColStd_SequenceOfInteger wire;
        for (int corner : rings[r])
            wire.Append(corner);
        if (reverse)
            wire.Reverse();
        wires.Append(wire);
    }
    BRepMesh_Triangulator triangulator(xyz, wires, normal);
    NCollection_List<Poly_Triangle> made;
    if (!triangulator.Perform(made) || made.Extent() != static_cast<int>(points.size() + 2 * rings.size()) - 4)
        return false;
    double sum = 0.0;
    for (const Poly_Triangle& t : made) {
        Triangle corners{t.Value(1) - 1, t.Value(2) - 1, t.Value(3) - 1};
        const double cross = MeshCross(uv[corners[0]], uv[corners[1]], uv[corners[2]]);
        if (cross < 0.0)
            std::swap(corners[1], corners[2]);
        sum += std::fabs(cross) * 0.5;
        triangles.push_back(corners);
    }
    return std::fabs(sum - expected) <= 1e-9 * areas[outer] + 1e-12;
}

// Whether an edge is a straight side: a line, not degenerate.
bool StraightSide(const TopoDS_Edge& edge)
{
    if (BRep_Tool::Degenerated(edge))
        return false;
    double first = 0.0;
    double last = 0.0;
    Handle(Geom_Curve) curve = BRep_Tool::Curve(edge, first, last);
    if (curve.IsNull())
        return BRepAdaptor_Curve(edge).GetType() == GeomAbs_Line; // a curve on the surface only
    while (const auto trimmed = Handle(Geom_TrimmedCurve)::DownCast(curve))
        curve = trimmed->BasisCurve();
    return curve->IsKind(STANDARD_TYPE(Geom_Line));
}

// The corners of a wire whose edges are stored one after the other round it (as the bodies
// made here store them), appended as by WireCorners, and whether its sides are all straight;
// nothing (and nothing appended) when the edges are not stored so.
std::optional<bool> ChainedCorners(const TopoDS_Wire& wire, std::vector<gp_Pnt>& points, std::vector<int>& ring)
{
    std::vector<TopoDS_Edge> edges;
    for (TopoDS_Iterator it(wire); it.More(); it.Next()) {
        if (it.Value().ShapeType() != TopAbs_EDGE)
            return std::nullopt;
        edges.push_back(TopoDS::Edge(it.Value()));
    }
    const std::size_t n = edges.size();
    if (n < 3)
        return std::nullopt;
    std::vector<TopoDS_Vertex> starts(n);
    for (std::size_t i = 0; i < n; ++i) {
        const TopoDS_Vertex start = TopExp::FirstVertex(edges[i], Standard_True);
        const TopoDS_Vertex end = TopExp::LastVertex(edges[(i + n - 1) % n], Standard_True);
        if (start.IsNull() || end.IsNull() || !start.IsSame(end))
            return std::nullopt;
        starts[i] = start;
    }
    for (const TopoDS_Edge& edge : edges)
        if (!StraightSide(edge))
            return false;
    for (const TopoDS_Vertex& start : starts) {
        ring.push_back(static_cast<int>(points.size()));
        points.push_back(BRep_Tool::Pnt(start));
    }
    return true;
}

// The corners of a wire in order round it, appended to `points`, their indices to `ring`; false
// when a side is not straight (or degenerate).
bool WireCorners(const TopoDS_Wire& wire, const TopoDS_Face& face, std::vector<gp_Pnt>& points, std::vector<int>& ring)
{
    // Walking the wire through its vertices costs more than the rest of the face; a wire
    // stored in order needs no walk.
    if (const std::optional<bool> polygon = ChainedCorners(wire, points, ring))
        return *polygon;
    int edges = 0;
    for (TopExp_Explorer it(wire, TopAbs_EDGE); it.More(); it.Next())
        ++edges;
    for (BRepTools_WireExplorer it(wire, face); it.More(); it.Next()) {
        if (!StraightSide(it.Current()))
            return false;
        ring.push_back(static_cast<int>(points.size()));
        points.push_back(BRep_Tool::Pnt(it.CurrentVertex()));
    }
    return ring.size() >= 3 && static_cast<int>(ring.size()) == edges;
}

} // namespace

bool CIfcDisplayMesh::TriangulateFlatFace(const TopoDS_Face& face)
{
    const BRepAdaptor_Surface surface(face, Standard_False);
    if (surface.GetType() != GeomAbs_Plane)
        return false;
    // Every wire a polygon of straight sides: the outline and its holes.
    std::vector<gp_Pnt> points;
    std::vector<std::vector<int>> rings;
    for (TopExp_Explorer wires(face, TopAbs_WIRE); wires.More(); wires.Next()) {
        rings.emplace_back();
        if (!WireCorners(TopoDS::Wire(wires.Current()), face, points, rings.back()))
            return false;
    }
    if (rings.empty())
        return false;
    const std::size_t n = points.size();

    // In the plane's own coordinates (its u and v axes), where a counter-clockwise triangle
    // faces the side of the surface's normal: the outline made counter-clockwise.
    const gp_Pln plane = surface.Plane();
    std::vector<gp_Pnt2d> uv(n);
    for (std::size_t i = 0; i < n; ++i) {
        double u = 0.0;
        double v = 0.0;
        ElSLib::Parameters(plane, points[i], u, v);
        uv[i].SetCoord(u, v);
    }
    // The normal of the plane's u and v axes: triangles counter-clockwise in (u, v) face it.
    const gp_Dir normal = plane.XAxis().Direction().Crossed(plane.YAxis().Direction());
    std::vector<Triangle> triangles;
    if (rings.size() > 1) {
        if (!TriangulateWithHoles(points, uv, rings, normal, triangles))
            return false;
    } else {
        std::vector<int>& ring = rings.front();
        double perimeter = 0.0;
        for (std::size_t i = 0; i < ring.size(); ++i)
            perimeter += uv[ring[i]].Distance(uv[ring[(i + 1) % ring.size()]]);
        double twice = RingArea(uv, ring);
        if (twice < 0.0) {
            std::reverse(ring.begin(), ring.end());
            twice = -twice;
        }
        const double area = twice * 0.5;
        if (!(area > 1e-12 * perimeter * perimeter))
            return false;
        triangles.reserve(n);
        std::vector<gp_Pnt2d> ordered(n);
        for (std::size_t i = 0; i < n; ++i)
            ordered[i] = uv[ring[i]];
        if (Fan(ordered, triangles)) {
            for (Triangle& t : triangles)
                for (int& corner : t)
                    corner = ring[static_cast<std::size_t>(corner)];
        } else if (!CPolygonTriangulator::Triangulate(uv, rings, triangles) || !CoverOnce(uv, triangles, area)) {
            return false;
        }
    }

    // Every node carries the plane's normal: the display need not work it out.
    Handle(Poly_Triangulation) mesh =
        new Poly_Triangulation(static_cast<int>(n), static_cast<int>(triangles.size()), Standard_False, Standard_True);
    for (std::size_t i = 0; i < n; ++i) {
        mesh->SetNode(static_cast<int>(i + 1), points[i]);
        mesh->SetNormal(static_cast<int>(i + 1), normal);
    }
    for (std::size_t t = 0; t < triangles.size(); ++t)
        mesh->SetTriangle(static_cast<int>(t + 1),
                          Poly_Triangle(triangles[t][0] + 1, triangles[t][1] + 1, triangles[t][2] + 1));
    mesh->Deflection(0.0);
    BRep_Builder().UpdateFace(face, mesh);
    return true;
}

CIfcDisplayMesh::Counts CIfcDisplayMesh::Mesh(const std::vector<TopoDS_Shape>& bodies, double deflection, double angle)
{
    return Mesh(bodies, [deflection](double, double) { return deflection; }, angle);
}

namespace {

// How a face was dealt with.
enum class FaceKind : char { kKept, kFlat, kRest };

// One face of the bodies, in its own frame, and what became of it.
struct UniqueFace {
    TopoDS_Face face;
    std::size_t firstBody = 0; // the body that has it first
    FaceKind kind = FaceKind::kRest;
    Bnd_Box box; // in the face's frame: its triangulation's nodes, else its vertices
};

// Triangulates the face when it has no triangulation and is a flat polygon, and boxes it.
void TriangulateAndBox(UniqueFace& unique)
{
    TopLoc_Location location;
    if (!BRep_Tool::Triangulation(unique.face, location).IsNull()) {
        unique.kind = FaceKind::kKept;
    } else {
        bool flat = false;
        try {
            flat = CIfcDisplayMesh::TriangulateFlatFace(unique.face);
        } catch (const Standard_Failure&) {
            flat = false;
        }
        unique.kind = flat ? FaceKind::kFlat : FaceKind::kRest;
    }
    const Handle(Poly_Triangulation) mesh = BRep_Tool::Triangulation(unique.face, location);
    if (mesh.IsNull()) {
        for (TopExp_Explorer it(unique.face, TopAbs_VERTEX); it.More(); it.Next())
            unique.box.Add(BRep_Tool::Pnt(TopoDS::Vertex(it.Current())));
        return;
    }
    for (int i = 1; i <= mesh->NbNodes(); ++i)
        unique.box.Add(mesh->Node(i));
}

} // namespace

CIfcDisplayMesh::Counts CIfcDisplayMesh::Mesh(const std::vector<TopoDS_Shape>& bodies,
                                              const std::function<double(double, double)>& deflectionOf, double angle,
                                              const std::function<void(double)>& progress)
{
    // Every face once, and where each body places its faces.
    std::vector<UniqueFace> faces;
    std::vector<std::vector<std::pair<std::size_t, TopLoc_Location>>> placed(bodies.size());
    std::unordered_map<const TopoDS_TShape*, std::size_t> index;
    for (std::size_t b = 0; b < bodies.size(); ++b) {
        if (bodies[b].IsNull())
            continue;
        for (TopExp_Explorer it(bodies[b], TopAbs_FACE); it.More(); it.Next()) {
            const TopoDS_Shape& face = it.Current();
            const auto [found, added] = index.emplace(face.TShape().get(), faces.size());
            if (added) {
                // The face in its own frame: the triangulation belongs to the face, wherever
                // the bodies place it.
                UniqueFace unique;
                unique.face = TopoDS::Face(face.Located(TopLoc_Location()));
                unique.firstBody = b;
                faces.push_back(std::move(unique));
            }
            placed[b].emplace_back(found->second, face.Location());
        }
    }
    if (progress)
        progress(0.1);
    // Each face on its own: many at once.
    if (!faces.empty()) {
        OSD_ThreadPool::Launcher launcher(*OSD_ThreadPool::DefaultPool(),
                                          std::min(static_cast<int>(faces.size()), IfcPoolThreads()));
        launcher.Perform(0, static_cast<int>(faces.size()),
                         [&faces](int, int i) { TriangulateAndBox(faces[static_cast<std::size_t>(i)]); });
    }
    if (progress)
        progress(0.6);

    Counts counts;
    for (const UniqueFace& unique : faces) {
        if (unique.kind == FaceKind::kKept)
            ++counts.kept;
        else if (unique.kind == FaceKind::kFlat)
            ++counts.flat;
        else
            ++counts.meshed;
    }
    // The size of each body and of them all, from their faces' boxes.
    std::vector<double> sizes(bodies.size(), 0.0);
    Bnd_Box model;
    for (std::size_t b = 0; b < bodies.size(); ++b) {
        Bnd_Box own;
        for (const auto& [i, location] : placed[b]) {
            const Bnd_Box& box = faces[i].box;
            if (!box.IsVoid())
                own.Add(location.IsIdentity() ? box : box.Transformed(location.Transformation()));
        }
        if (!own.IsVoid()) {
            sizes[b] = std::sqrt(own.SquareExtent());
            model.Add(own);
        }
    }
    counts.modelSize = model.IsVoid() ? 0.0 : std::sqrt(model.SquareExtent());

    // The rest by deflection, each group meshed at once.
    std::map<double, TopoDS_Compound> groups;
    BRep_Builder make;
    for (const UniqueFace& unique : faces) {
        if (unique.kind != FaceKind::kRest)
            continue;
        const double deflection = deflectionOf(sizes[unique.firstBody], counts.modelSize);
        auto group = groups.find(deflection);
        if (group == groups.end()) {
            group = groups.emplace(deflection, TopoDS_Compound()).first;
            make.MakeCompound(group->second);
        }
        make.Add(group->second, unique.face);
    }
    std::size_t done = 0;
    for (const auto& [deflection, group] : groups) {
        if (progress)
            progress(0.6 + 0.4 * static_cast<double>(done++) / static_cast<double>(groups.size()));
        BRepMesh_IncrementalMesh mesher(group, deflection, Standard_False, angle, Standard_True);
    }
    return counts;
}
