#pragma once
// zorvGeOffsetMerge: the polyline offset's pieces joined where they share an end point. Not
// exported.
#include <vector>

// Joins pieces (owned CZorvGePolyline2d pointers) that share an end point into the first of them
// and appends each finished polyline to out, in order; pieces is left empty. A polyline that comes
// back to a point it passed is cut there into simple pieces, and specks are dropped.
void zorvGeOffsetMerge(std::vector<void*>& pieces, std::vector<void*>& out);
