#pragma once
// The polyline offset's clipping, as the pipeline runs it (CZorvGePolyline2d::clipOffsetPoly is
// the same with polylines for pieces). Not exported.
#include "zorvge/geoffset/zorvgeoffsetmerge.h"

#include <span>
#include <vector>

class CZorvGePolyline2d;

// Clips one side's outline (vertices, bulges) against the other side's and about the source
// polyline (its vertices, bulges and closed flag given as they stand) and appends the finished
// pieces to the list.
void zorvGeOffsetClip(CZorvGePolyline2d const& source, std::span<CZorvGePoint2d const> sourceVertices,
                      std::span<double const> sourceBulges, bool sourceClosed, std::vector<CZorvGePoint2d>& vertices,
                      std::vector<double>& bulges, std::vector<CZorvGePoint2d>& otherVertices,
                      std::vector<double>& otherBulges, double distance, ZorvGeOffsetPieceList& pieces);
