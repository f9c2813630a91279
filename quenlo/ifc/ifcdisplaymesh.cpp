#include "ifc/ifcdisplaymesh.h"

#include <BRepAdaptor_Curve.hxx>
#include <BRepAdaptor_Surface.hxx>
#include <BRepMesh_IncrementalMesh.hxx>
#include <BRepTools_WireExplorer.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <ElSLib.hxx>
#include <Poly_Triangulation.hxx>
#include <Standard_Failure.hxx>
#include <TopExp_Explorer.hxx>
#include <TopLoc_Location.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>
#include <TopoDS_Wire.hxx>
#include <gp_Pln.hxx>
#include <gp_Pnt2d.hxx>

#include <array>
#include <algorithm>
#include <cmath>
#include <numbers>
#include <unordered_set>

namespace {

// Corners of the polygon are taken as convex up to this fraction of the product of the two
// sides' lengths (collinear corners count as convex).
constexpr double kCollinear = 1e-9;
// Polygons with more corners than this go to the general mesher (clipping ears is quadratic).
constexpr std::size_t kMaxCorners = 2000;

using Triangle = std::array<int, 3>;

double Cross(const gp_Pnt2d& o, const gp_Pnt2d& a, const gp_Pnt2d& b)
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

// A simple polygon (counter-clockwise) cut into triangles by clipping ears: a corner that
// turns left and holds no other corner of what is left. False when at some point no ear is
// found (the polygon crosses itself).
bool ClipEars(const std::vector<gp_Pnt2d>& uv, double area, std::vector<Triangle>& triangles)
{
    std::vector<int> left(uv.size());
    for (std::size_t i = 0; i < uv.size(); ++i)
        left[i] = static_cast<int>(i);
    const auto inside = [&](int p, int a, int b, int c) {
        if (p == a || p == b || p == c || uv[p].IsEqual(uv[a], 0.0) || uv[p].IsEqual(uv[b], 0.0) ||
            uv[p].IsEqual(uv[c], 0.0))
            return false;
        return Cross(uv[a], uv[b], uv[p]) >= 0.0 && Cross(uv[b], uv[c], uv[p]) >= 0.0 &&
               Cross(uv[c], uv[a], uv[p]) >= 0.0;
    };
    std::size_t i = 0;
    std::size_t misses = 0;
    while (left.size() > 3) {
        const std::size_t m = left.size();
        const int a = left[(i + m - 1) % m];
        const int b = left[i % m];
        const int c = left[(i + 1) % m];
        bool ear = Cross(uv[a], uv[b], uv[c]) >= 0.0;
        for (std::size_t k = 0; ear && k < m; ++k)
            ear = !inside(left[k], a, b, c);
        if (ear) {
            triangles.push_back({a, b, c});
            left.erase(left.begin() + static_cast<std::ptrdiff_t>(i % m));
            misses = 0;
            if (i >= left.size())
                i = 0;
            continue;
        }
        if (++misses > m)
            return false;
        i = (i + 1) % m;
    }
    triangles.push_back({left[0], left[1], left[2]});
    // The triangles must cover the polygon once: their areas add up to the polygon's.
    double sum = 0.0;
    for (const Triangle& t : triangles)
        sum += std::fabs(Cross(uv[t[0]], uv[t[1]], uv[t[2]])) * 0.5;
    return std::fabs(sum - area) <= 1e-9 * area + 1e-12;
}

} // namespace

bool CIfcDisplayMesh::TriangulateFlatFace(const TopoDS_Face& face)
{
    const BRepAdaptor_Surface surface(face, Standard_False);
    if (surface.GetType() != GeomAbs_Plane)
        return false;
    TopoDS_Wire wire;
    int wires = 0;
    for (TopExp_Explorer it(face, TopAbs_WIRE); it.More(); it.Next()) {
        wire = TopoDS::Wire(it.Current());
        ++wires;
    }
    if (wires != 1)
        return false;
    int edges = 0;
    for (TopExp_Explorer it(wire, TopAbs_EDGE); it.More(); it.Next())
        ++edges;

    // The corners in order round the wire; every side must be straight.
    std::vector<gp_Pnt> points;
    points.reserve(static_cast<std::size_t>(edges));
    for (BRepTools_WireExplorer it(wire, face); it.More(); it.Next()) {
        if (BRep_Tool::Degenerated(it.Current()))
            return false;
        if (BRepAdaptor_Curve(it.Current()).GetType() != GeomAbs_Line)
            return false;
        points.push_back(BRep_Tool::Pnt(it.CurrentVertex()));
    }
    const std::size_t n = points.size();
    if (n < 3 || n > kMaxCorners || static_cast<int>(n) != edges)
        return false;

    // In the plane's own coordinates (its u and v axes), where a counter-clockwise triangle
    // faces the side of the surface's normal.
    const gp_Pln plane = surface.Plane();
    std::vector<gp_Pnt2d> uv(n);
    for (std::size_t i = 0; i < n; ++i) {
        double u = 0.0;
        double v = 0.0;
        ElSLib::Parameters(plane, points[i], u, v);
        uv[i].SetCoord(u, v);
    }
    double area = 0.0;
    double perimeter = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
        const gp_Pnt2d& a = uv[i];
        const gp_Pnt2d& b = uv[(i + 1) % n];
        area += a.X() * b.Y() - b.X() * a.Y();
        perimeter += a.Distance(b);
    }
    area *= 0.5;
    if (!(std::fabs(area) > 1e-12 * perimeter * perimeter))
        return false;
    // Counter-clockwise from here on; `order` maps back to the wire's corners.
    std::vector<int> order(n);
    for (std::size_t i = 0; i < n; ++i)
        order[i] = static_cast<int>(area > 0.0 ? i : n - 1 - i);
    if (area < 0.0) {
        std::reverse(uv.begin(), uv.end());
        area = -area;
    }
    std::vector<Triangle> triangles;
    triangles.reserve(n - 2);
    if (!Fan(uv, triangles)) {
        triangles.clear();
        if (!ClipEars(uv, area, triangles))
            return false;
    }

    Handle(Poly_Triangulation) mesh =
        new Poly_Triangulation(static_cast<int>(n), static_cast<int>(triangles.size()), Standard_False);
    for (std::size_t i = 0; i < n; ++i)
        mesh->SetNode(static_cast<int>(i + 1), points[i]);
    for (std::size_t t = 0; t < triangles.size(); ++t)
        mesh->SetTriangle(static_cast<int>(t + 1),
                          Poly_Triangle(order[static_cast<std::size_t>(triangles[t][0])] + 1,
                                        order[static_cast<std::size_t>(triangles[t][1])] + 1,
                                        order[static_cast<std::size_t>(triangles[t][2])] + 1));
    mesh->Deflection(0.0);
    BRep_Builder().UpdateFace(face, mesh);
    return true;
}

CIfcDisplayMesh::Counts CIfcDisplayMesh::Mesh(const std::vector<TopoDS_Shape>& bodies, double deflection, double angle)
{
    Counts counts;
    BRep_Builder make;
    TopoDS_Compound rest;
    make.MakeCompound(rest);
    std::unordered_set<const TopoDS_TShape*> seen;
    for (const TopoDS_Shape& body : bodies) {
        if (body.IsNull())
            continue;
        for (TopExp_Explorer it(body, TopAbs_FACE); it.More(); it.Next()) {
            if (!seen.insert(it.Current().TShape().get()).second)
                continue;
            // The face in its own frame: the triangulation belongs to the face, wherever
            // the bodies place it.
            const TopoDS_Face face = TopoDS::Face(it.Current().Located(TopLoc_Location()));
            TopLoc_Location location;
            if (!BRep_Tool::Triangulation(face, location).IsNull()) {
                ++counts.kept;
                continue;
            }
            bool flat = false;
            try {
                flat = TriangulateFlatFace(face);
            } catch (const Standard_Failure&) {
                flat = false;
            }
            if (flat) {
                ++counts.flat;
            } else {
                make.Add(rest, face);
                ++counts.meshed;
            }
        }
    }
    if (counts.meshed > 0)
        BRepMesh_IncrementalMesh mesher(rest, deflection, Standard_False, angle, Standard_True);
    return counts;
}
