#pragma once
// CWireChain: a wire made of edges added one after another, each starting where the one before
// ends, in time that grows with the number of edges alone.
//
// Profiles of tens of thousands of points are joined so. An edge's start is the wire's end
// vertex; its end is a vertex of the wire already at that place (within the vertices'
// tolerance, the first one made when several are) or a new one, so that a wire that comes back
// to its start is closed and one that passes a corner again shares that corner, as Open
// CASCADE's wire maker joins them. That maker looks through every vertex of the wire for each
// edge; here the vertices are found through a grid of their places.
#include <TopoDS_Edge.hxx>
#include <TopoDS_Vertex.hxx>
#include <TopoDS_Wire.hxx>
#include <gp_Pnt.hxx>

#include <cstdint>
#include <unordered_map>
#include <vector>

class CWireChain {
public:
    CWireChain();

    // Starts the wire at `p` when it has no start yet; nothing otherwise (its end stays).
    void MoveTo(const gp_Pnt& p);
    // A straight edge from the wire's end to `p`; nothing when `p` lies within the precision
    // of the end (or the wire has no start yet: then `p` is its start).
    void LineTo(const gp_Pnt& p);
    // An edge made elsewhere (an arc), run from its last vertex to its first when `reversed`:
    // its start becomes the wire's end (when the wire has one), its end a vertex of the wire at
    // that place, or its own.
    void Add(const TopoDS_Edge& edge, bool reversed);

    int EdgeCount() const { return m_edges; }
    // False when no edge was added, or a point was not finite.
    bool IsDone() const { return m_edges > 0 && !m_failed; }
    // The wire; closed when its end vertex is its start vertex.
    TopoDS_Wire Wire() const;
    // Where the wire ends (its start point while it has no edge).
    gp_Pnt EndPoint() const;

private:
    struct Cell {
        std::int64_t x = 0;
        std::int64_t y = 0;
        std::int64_t z = 0;
        bool operator==(const Cell&) const = default;
    };
    struct CellHash {
        std::size_t operator()(const Cell& c) const;
    };

    // The vertex of the wire within tolerance of `p` (the first made; its tolerance widened to
    // cover `p`), or a new one.
    int VertexAt(const gp_Pnt& p, double tolerance);
    void Widen(int vertex, double tolerance);
    const TopoDS_Vertex& Vertex(int i) const { return m_vertices[static_cast<std::size_t>(i)]; }
    // The first vertex made that lies within its own tolerance or `tolerance` of `p`; -1 when none.
    int Find(const gp_Pnt& p, double tolerance) const;
    void Enter(const TopoDS_Vertex& vertex);
    Cell CellOf(const gp_Pnt& p) const;
    void AddEdge(const TopoDS_Edge& edge, int end);

    TopoDS_Wire m_wire;
    int m_start = -1;  // vertices, by their index
    int m_end = -1;
    int m_edges = 0;
    bool m_failed = false;
    std::vector<TopoDS_Vertex> m_vertices;
    std::vector<gp_Pnt> m_points;
    std::vector<double> m_tolerances;
    // Vertices by the cell of the grid their point lies in; those whose tolerance reaches
    // beyond a cell's neighbours are looked at one by one.
    std::unordered_map<Cell, std::vector<int>, CellHash> m_grid;
    std::vector<int> m_wide;
};
