/*
 * Builds a compound of one solid from planar faces given by their corners. AddFace turns corners
 * into indices of one shared vertex table and sets which way each loop runs, so Volume can be
 * worked out from the loops alone. Build splits the sides at vertices lying on them, checks that
 * the faces match side by side, and only then makes edges. All faces must be added first, because
 * a side is split against the whole table. A loop that collapses sets m_broken, which nothing
 * clears.
 */
#include "ifc/ifcpolyhedron.h"

#include <BRep_Builder.hxx>
#include <Geom_Line.hxx>
#include <Geom_Plane.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Shell.hxx>
#include <TopoDS_Solid.hxx>
#include <TopoDS_Vertex.hxx>
#include <TopoDS_Wire.hxx>
#include <gp_Ax3.hxx>
#include <gp_Vec.hxx>

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

namespace {

// Twice the loop's area as a vector along its normal (Newell's formula), about `origin`.
gp_Vec AreaVector(const std::vector<gp_Pnt>& points, const std::vector<int>& loop, const gp_Pnt& origin)
{
    // Each side adds the cross product of its two ends seen from `origin`, and the modulo closes
    // the loop. For a unit square about its first corner the four products are 0, 1, 1 and 0:
    // length 2, twice its area.
    gp_Vec sum(0.0, 0.0, 0.0);
    for (std::size_t i = 0; i < loop.size(); ++i) {
        const gp_Vec a(origin, points[loop[i]]);
        const gp_Vec b(origin, points[loop[(i + 1) % loop.size()]]);
        sum += a.Crossed(b);
    }
    return sum;
}

} // namespace

CIfcPolyhedron::CIfcPolyhedron(double tolerance) : m_tolerance(tolerance) {}

int CIfcPolyhedron::Vertex(const gp_Pnt& point)
{
    // The first stored vertex within the tolerance wins and keeps its own position; the new point
    // is dropped. With tolerance 0.01, a point 0.008 from vertex 3 gives 3.
    const double squared = m_tolerance * m_tolerance;
    for (std::size_t i = 0; i < m_points.size(); ++i) {
        if (m_points[i].SquareDistance(point) <= squared)
            return static_cast<int>(i);
    }
    m_points.push_back(point);
    return static_cast<int>(m_points.size()) - 1;
}

std::vector<int> CIfcPolyhedron::Loop(const std::vector<gp_Pnt>& points, const gp_Dir& turn, bool counterClockwise)
{
    std::vector<int> loop;
    for (const gp_Pnt& point : points) {
        const int v = Vertex(point);
        if (loop.empty() || loop.back() != v)
            loop.push_back(v);
    }
    // The corners may repeat the first one at the end: a, b, c, a becomes a, b, c.
    while (loop.size() > 1 && loop.front() == loop.back())
        loop.pop_back();
    // Merging can leave fewer than three corners. The short loop is still returned, but m_broken
    // makes Build refuse before any loop is used.
    if (loop.size() < 3) {
        m_broken = true;
        return loop;
    }
    // A positive product means counter-clockwise seen from the tip of `turn`. Callers may
    // therefore list corners either way round.
    const bool turnsWithNormal = AreaVector(m_points, loop, m_points[loop.front()]).Dot(gp_Vec(turn)) > 0.0;
    if (turnsWithNormal != counterClockwise)
        std::reverse(loop.begin(), loop.end());
    return loop;
}

void CIfcPolyhedron::AddFace(const gp_Dir& outward, const std::vector<gp_Pnt>& outline,
                             const std::vector<std::vector<gp_Pnt>>& holes)
{
    // The outline must be the first loop: Build takes the origin of the face's plane from it.
    Face face{outward, {}};
    face.loops.push_back(Loop(outline, outward, true));
    for (const std::vector<gp_Pnt>& hole : holes)
        face.loops.push_back(Loop(hole, outward, false));
    m_faces.push_back(std::move(face));
}

double CIfcPolyhedron::Volume() const
{
    if (m_points.empty())
        return 0.0;
    // The divergence theorem over the faces, about one corner to keep the sums small.
    const gp_Pnt origin = m_points.front();
    // Each loop adds six times the volume of the cone from `origin`: twice the area, times the
    // distance. Holes turn the other way and so subtract. In a unit cube the three faces through
    // the origin add 0 and the others 2 each, and 6 / 6 = 1.
    double sum = 0.0;
    for (const Face& face : m_faces) {
        for (const std::vector<int>& loop : face.loops) {
            if (loop.size() < 3)
                continue;
            sum += gp_Vec(origin, m_points[loop.front()]).Dot(AreaVector(m_points, loop, origin));
        }
    }
    return sum / 6.0;
}

std::vector<int> CIfcPolyhedron::Split(const std::vector<int>& loop) const
{
    std::vector<int> out;
    for (std::size_t i = 0; i < loop.size(); ++i) {
        const int from = loop[i];
        const int to = loop[(i + 1) % loop.size()];
        out.push_back(from);
        const gp_Vec side(m_points[from], m_points[to]);
        // Never zero: neighbours in a loop are different vertices, and Vertex merges points that
        // coincide.
        const double length = side.Magnitude();
        std::vector<std::pair<double, int>> inside;
        for (std::size_t v = 0; v < m_points.size(); ++v) {
            if (static_cast<int>(v) == from || static_cast<int>(v) == to)
                continue;
            const gp_Vec offset(m_points[from], m_points[v]);
            // Distance from `from` along the side. The cross product below gives the distance off
            // its line.
            const double along = offset.Dot(side) / length;
            if (along <= m_tolerance || along >= length - m_tolerance)
                continue;
            if (offset.Crossed(side).Magnitude() / length <= m_tolerance)
                inside.emplace_back(along, static_cast<int>(v));
        }
        // In order of distance: on a side of length 10, vertices at 7 and 3 are put in as 3, then
        // 7.
        std::sort(inside.begin(), inside.end());
        for (const auto& [along, v] : inside)
            out.push_back(v);
    }
    return out;
}

bool CIfcPolyhedron::BuildEnclosing(double volume, TopoDS_Shape& out)
{
    // Faces turned inside out give a negative sum and fail here too. For a volume of 2 the
    // difference may be at most 2e-9.
    if (volume <= 0.0 || std::fabs(Volume() - volume) > 1e-9 * volume)
        return false;
    return Build(out);
}

bool CIfcPolyhedron::Build(TopoDS_Shape& out)
{
    if (m_broken || m_faces.size() < 4)
        return false;
    for (Face& face : m_faces) {
        for (std::vector<int>& loop : face.loops)
            loop = Split(loop);
    }
    // Every side once each way round.
    struct Side {
        int forward = 0;
        int backward = 0;
        TopoDS_Edge edge;
    };
    // Keyed by the lower index first, so both faces find the same entry. One face running 2 to 5
    // counts forward, its neighbour running 5 to 2 backward.
    std::map<std::pair<int, int>, Side> sides;
    for (const Face& face : m_faces) {
        for (const std::vector<int>& loop : face.loops) {
            for (std::size_t i = 0; i < loop.size(); ++i) {
                const int a = loop[i];
                const int b = loop[(i + 1) % loop.size()];
                Side& side = sides[{std::min(a, b), std::max(a, b)}];
                ++(a < b ? side.forward : side.backward);
            }
        }
    }
    // An open side (1 and 0) or one shared by four faces (2 and 2) ends here, before any shape is
    // made.
    for (const auto& [ends, side] : sides) {
        if (side.forward != 1 || side.backward != 1)
            return false;
    }

    BRep_Builder builder;
    std::vector<TopoDS_Vertex> vertices(m_points.size());
    for (std::size_t i = 0; i < m_points.size(); ++i)
        builder.MakeVertex(vertices[i], m_points[i], m_tolerance);
    for (auto& [ends, side] : sides) {
        const gp_Pnt& a = m_points[ends.first];
        const gp_Pnt& b = m_points[ends.second];
        const double length = a.Distance(b);
        // The edge runs from the lower index to the higher. The line's parameter is the distance
        // from `a`, hence the range 0 to length.
        builder.MakeEdge(side.edge, new Geom_Line(a, gp_Dir(gp_Vec(a, b))), m_tolerance);
        builder.Add(side.edge, vertices[ends.first].Oriented(TopAbs_FORWARD));
        builder.Add(side.edge, vertices[ends.second].Oriented(TopAbs_REVERSED));
        builder.Range(side.edge, 0.0, length);
    }
    TopoDS_Shell shell;
    builder.MakeShell(shell);
    for (const Face& face : m_faces) {
        TopoDS_Face made;
        // The plane's normal is the outward direction, so the face needs no reversing in the
        // shell.
        builder.MakeFace(made, new Geom_Plane(gp_Ax3(m_points[face.loops.front().front()], face.outward)),
                         m_tolerance);
        for (const std::vector<int>& loop : face.loops) {
            TopoDS_Wire wire;
            builder.MakeWire(wire);
            for (std::size_t i = 0; i < loop.size(); ++i) {
                const int a = loop[i];
                const int b = loop[(i + 1) % loop.size()];
                const TopoDS_Edge& edge = sides[{std::min(a, b), std::max(a, b)}].edge;
                // A loop that runs the side from high to low takes the same edge reversed, which
                // keeps it shared.
                builder.Add(wire, a < b ? edge : TopoDS::Edge(edge.Reversed()));
            }
            // The builder does not work out closedness by itself; the flag is set by hand, for the
            // shell too.
            wire.Closed(Standard_True);
            builder.Add(made, wire);
        }
        builder.Add(shell, made);
    }
    shell.Closed(Standard_True);
    TopoDS_Solid solid;
    builder.MakeSolid(solid);
    builder.Add(solid, shell);
    TopoDS_Compound compound;
    builder.MakeCompound(compound);
    builder.Add(compound, solid);
    out = compound;
    return true;
}
