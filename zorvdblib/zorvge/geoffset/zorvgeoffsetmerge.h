#pragma once
// zorvGeOffsetMerge: the polyline offset's pieces joined where they share an end point. Not
// exported.
#include "zorvge/gemath/zorvgepoint2d.h"

#include <cstddef>
#include <vector>

// The open pieces of one offset, as the clipping hands them to the merge: their vertices and
// bulges side by side in two lists, piece i's from starts[i] up to the next piece's start (the
// last one's up to the lists' end). No polyline is made for a piece until the merge gives it out.
struct ZorvGeOffsetPieceList {
    std::vector<CZorvGePoint2d> vertices;
    std::vector<double> bulges;
    std::vector<std::size_t> starts;

    std::size_t size() const { return starts.size(); }
    std::size_t begin(std::size_t i) const { return starts[i]; }
    std::size_t end(std::size_t i) const { return i + 1 < starts.size() ? starts[i + 1] : vertices.size(); }
    // Appends a piece of the n vertices and bulges.
    void add(CZorvGePoint2d const* v, double const* b, std::size_t n)
    {
        starts.push_back(vertices.size());
        vertices.insert(vertices.end(), v, v + n);
        bulges.insert(bulges.end(), b, b + n);
    }
    // Appends each piece to out as a new open polyline (owned by out's holder).
    void toPolylines(std::vector<void*>& out) const;
};

// Joins pieces (owned CZorvGePolyline2d pointers) that share an end point into the first of them
// and appends each finished polyline to out, in order; pieces is left empty. A polyline that comes
// back to a point it passed is cut there into simple pieces, and specks are dropped.
void zorvGeOffsetMerge(std::vector<void*>& pieces, std::vector<void*>& out);
// The same for the pieces of the list (the list is left as it was): what the pieces made into
// polylines in order give.
void zorvGeOffsetMerge(ZorvGeOffsetPieceList const& pieces, std::vector<void*>& out);
