/*
 * Builds a wire edge by edge and shares vertices that coincide. Vertices are known by their index
 * into three parallel lists (shape, point, tolerance), and a hash grid of small cells finds those
 * near a point. LineTo and Add both resolve their end through VertexAt and finish in AddEdge,
 * which moves the wire's end on; the first point or edge fixes the start. A point that is not
 * finite sets a failure flag that is never cleared, so IsDone stays false from then on.
 */
#include "ifc/wirechain.h"

#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <Geom_Line.hxx>
#include <Precision.hxx>
#include <TopExp.hxx>
#include <TopoDS.hxx>
#include <gp_Dir.hxx>
#include <gp_Vec.hxx>

#include <algorithm>
#include <cmath>

namespace {

// The side of a cell of the grid: far above the tolerance of the vertices made here, far below
// any side of a profile.
constexpr double kWireChainCell = 1e-5;
// Cells beyond this index (points about 4e13 from the origin) are taken as this one.
constexpr double kWireChainMaxIndex = 4e18;

// Must be asked before a point reaches the grid: NaN passes through the clamp in WireChainIndex,
// and converting it to an integer is undefined.
bool WireChainFinite(const gp_Pnt& p)
{
    return std::isfinite(p.X()) && std::isfinite(p.Y()) && std::isfinite(p.Z());
}

// Rounding down keeps all cells equally wide: -0.5e-5 falls in cell -1, where truncation would put
// it in cell 0. The limit stays well inside 64 bits, so a neighbour's index one step further
// cannot overflow.
std::int64_t WireChainIndex(double coordinate)
{
    return static_cast<std::int64_t>(
        std::clamp(std::floor(coordinate / kWireChainCell), -kWireChainMaxIndex, kWireChainMaxIndex));
}

} // namespace

// The products wrap as unsigned numbers, and the shift folds high bits into the low ones. Cells
// with equal hashes are still told apart by operator==.
std::size_t CWireChain::CellHash::operator()(const Cell& c) const
{
    const std::uint64_t h = static_cast<std::uint64_t>(c.x) * 0x9E3779B97F4A7C15ULL ^
                            static_cast<std::uint64_t>(c.y) * 0xC2B2AE3D27D4EB4FULL ^
                            static_cast<std::uint64_t>(c.z) * 0x165667B19E3779F9ULL;
    return static_cast<std::size_t>(h ^ (h >> 29));
}

CWireChain::CWireChain() { BRep_Builder().MakeWire(m_wire); }

CWireChain::Cell CWireChain::CellOf(const gp_Pnt& p) const
{
    return {WireChainIndex(p.X()), WireChainIndex(p.Y()), WireChainIndex(p.Z())};
}

int CWireChain::Find(const gp_Pnt& p, double tolerance) const
{
    int found = -1;
    const auto consider = [&](int i) {
        const double distance = p.Distance(m_points[static_cast<std::size_t>(i)]);
        // The lowest index wins whatever the order of visits, so the grid search and the full scan
        // agree, and looking at a vertex twice does no harm.
        if ((distance < tolerance || distance < m_tolerances[static_cast<std::size_t>(i)]) && (found < 0 || i < found))
            found = i;
    };
    if (tolerance >= kWireChainCell) {
        // Reaching beyond the neighbouring cells: every vertex is looked at.
        for (int i = 0; i < static_cast<int>(m_points.size()); ++i)
            consider(i);
        return found;
    }
    // Two points less than one cell side apart differ by at most one cell on each axis, so these
    // 27 cells are enough: 1.9e-5 lies in cell 1 and 2.05e-5 in cell 2.
    const Cell centre = CellOf(p);
    for (std::int64_t dx = -1; dx <= 1; ++dx)
        for (std::int64_t dy = -1; dy <= 1; ++dy)
            for (std::int64_t dz = -1; dz <= 1; ++dz) {
                const auto cell = m_grid.find({centre.x + dx, centre.y + dy, centre.z + dz});
                if (cell != m_grid.end())
                    for (const int i : cell->second)
                        consider(i);
            }
    // Vertices with a tolerance of a cell side or more may cover p from farther away than the
    // cells searched above.
    for (const int i : m_wide)
        consider(i);
    return found;
}

// All three lists grow together here, which keeps one index valid for each of them.
void CWireChain::Enter(const TopoDS_Vertex& vertex)
{
    const int index = static_cast<int>(m_vertices.size());
    m_vertices.push_back(vertex);
    m_points.push_back(BRep_Tool::Pnt(vertex));
    m_tolerances.push_back(BRep_Tool::Tolerance(vertex));
    if (m_tolerances.back() >= kWireChainCell)
        m_wide.push_back(index);
    else
        m_grid[CellOf(m_points.back())].push_back(index);
}

int CWireChain::VertexAt(const gp_Pnt& p, double tolerance)
{
    // Example: a vertex 3e-8 from p, asked for with tolerance 1e-7, is reused and widened to
    // 1.3e-7.
    const int found = Find(p, tolerance);
    if (found < 0) {
        TopoDS_Vertex made;
        BRep_Builder().MakeVertex(made, p, tolerance);
        Enter(made);
        return static_cast<int>(m_vertices.size()) - 1;
    }
    // The vertex found covers the point with its own tolerance too.
    Widen(found, p.Distance(m_points[static_cast<std::size_t>(found)]) + tolerance);
    return found;
}

void CWireChain::Widen(int vertex, double tolerance)
{
    const std::size_t i = static_cast<std::size_t>(vertex);
    if (tolerance <= m_tolerances[i])
        return;
    // The vertex shape is shared with the edges already in the wire, so they see the new tolerance
    // as well. Its point does not move, so its grid cell stays right.
    BRep_Builder().UpdateVertex(m_vertices[i], tolerance);
    // Tolerances only grow, so a vertex crosses this limit once and is listed once. It also keeps
    // its grid entry.
    if (m_tolerances[i] < kWireChainCell && tolerance >= kWireChainCell)
        m_wide.push_back(vertex);
    m_tolerances[i] = tolerance;
}

void CWireChain::MoveTo(const gp_Pnt& p)
{
    if (m_end >= 0)
        return;
    if (!WireChainFinite(p)) {
        m_failed = true;
        return;
    }
    m_start = m_end = VertexAt(p, Precision::Confusion());
}

void CWireChain::LineTo(const gp_Pnt& p)
{
    if (m_end < 0) {
        MoveTo(p);
        return;
    }
    if (!WireChainFinite(p)) {
        m_failed = true;
        return;
    }
    const double confusion = Precision::Confusion();
    // A copy, not a reference: VertexAt may add to m_points and move its storage.
    const gp_Pnt from = m_points[static_cast<std::size_t>(m_end)];
    if (from.Distance(p) <= confusion)
        return;
    const int end = VertexAt(p, confusion);
    // The edge runs to the vertex's own point, which may differ slightly from p when an existing
    // vertex is reused.
    const gp_Pnt to = m_points[static_cast<std::size_t>(end)];
    const double length = from.Distance(to);
    // A wide tolerance can resolve p to the end vertex itself. Stopping here also keeps gp_Dir
    // from a zero vector, on which it throws.
    if (end == m_end || length <= confusion)
        return;
    BRep_Builder builder;
    TopoDS_Edge edge;
    builder.MakeEdge(edge, new Geom_Line(from, gp_Dir(gp_Vec(from, to))), confusion);
    builder.Add(edge, Vertex(m_end).Oriented(TopAbs_FORWARD));
    builder.Add(edge, Vertex(end).Oriented(TopAbs_REVERSED));
    // The direction has unit length, so parameters are distances: from (0,0,0) to (3,4,0) the
    // range is 0 to 5.
    builder.Range(edge, 0.0, length);
    AddEdge(edge, end);
}

void CWireChain::Add(const TopoDS_Edge& edge, bool reversed)
{
    // Made forward so that first and last follow the curve's parameter; the direction of travel
    // comes from `reversed` alone.
    const TopoDS_Edge forward = TopoDS::Edge(edge.Oriented(TopAbs_FORWARD));
    TopoDS_Vertex first;
    TopoDS_Vertex last;
    TopExp::Vertices(forward, first, last);
    if (first.IsNull() || last.IsNull() || !WireChainFinite(BRep_Tool::Pnt(first)) ||
        !WireChainFinite(BRep_Tool::Pnt(last))) {
        m_failed = true;
        return;
    }
    const TopoDS_Vertex& from = reversed ? last : first;
    const TopoDS_Vertex& to = reversed ? first : last;
    const gp_Pnt fromPoint = BRep_Tool::Pnt(from);
    int start = m_end;
    if (start < 0) {
        start = VertexAt(fromPoint, BRep_Tool::Tolerance(from));
        m_start = start;
    } else {
        // The edge starts where the wire ends, within the distance between them.
        Widen(start, m_points[static_cast<std::size_t>(start)].Distance(fromPoint) + BRep_Tool::Tolerance(from));
    }
    // An edge closed on itself, such as a full circle, gets the same wire vertex at both ends.
    const int end = from.IsSame(to) ? start : VertexAt(BRep_Tool::Pnt(to), BRep_Tool::Tolerance(to));

    // The edge with the wire's vertices in place of its own, their places on it kept.
    BRep_Builder builder;
    // The copy keeps the curve but has no vertices, so the caller's edge is left unchanged.
    TopoDS_Edge joined = TopoDS::Edge(forward.EmptyCopied());
    // The forward vertex belongs at the curve's first parameter, which is where a reversed edge
    // ends.
    const TopoDS_Vertex atFirst = TopoDS::Vertex(Vertex(reversed ? end : start).Oriented(TopAbs_FORWARD));
    const TopoDS_Vertex atLast = TopoDS::Vertex(Vertex(reversed ? start : end).Oriented(TopAbs_REVERSED));
    builder.Add(joined, atFirst);
    builder.Add(joined, atLast);
    // Carries each vertex's parameter on the curve over to its replacement.
    builder.Transfert(forward, joined, first, atFirst);
    builder.Transfert(forward, joined, last, atLast);
    AddEdge(reversed ? TopoDS::Edge(joined.Reversed()) : joined, end);
}

void CWireChain::AddEdge(const TopoDS_Edge& edge, int end)
{
    BRep_Builder().Add(m_wire, edge);
    m_end = end;
    ++m_edges;
}

TopoDS_Wire CWireChain::Wire() const
{
    TopoDS_Wire wire = m_wire;
    // After MoveTo alone, start and end are the same vertex, so at least one edge is required as
    // well.
    wire.Closed(m_edges > 0 && m_start == m_end);
    return wire;
}

// The origin stands in while the wire has no start.
gp_Pnt CWireChain::EndPoint() const { return m_end < 0 ? gp_Pnt() : m_points[static_cast<std::size_t>(m_end)]; }
