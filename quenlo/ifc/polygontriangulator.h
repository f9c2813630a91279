#pragma once
// CPolygonTriangulator: cuts a flat polygon (an outline and its holes) into triangles by clipping
// ears, in time close to n log n for outlines of any number of corners.
//
// A profile's outline may run to a hundred thousand corners (a fluted column's section, a
// scanned outline). Plain ear clipping looks at every corner for every ear (quadratic), and the
// general mesher's Delaunay triangulation crawls on outlines whose corners lie on one circle.
// Here the corners are also kept in the order of a Z curve through the polygon's box, so that
// looking for corners inside a candidate ear visits only those near it. Holes are first joined
// to the outline by a bridge from their leftmost corner to a corner of the outline it sees.
// When no ear is left, the outline is cleaned (repeated and collinear corners dropped), then
// small self-crossings are cut off, then it is split along a diagonal and each part is cut on
// its own; none of this recurses (a work list), and the work is bounded: an input on which the
// bound is reached gives no triangles (Triangulate returns false).
//
// The triangles run counter-clockwise. A polygon that crosses itself gives triangles that do
// not cover it once: callers compare their areas with the polygon's. Corners repeated or lying
// on a straight side may be left out of the triangles.
#include <gp_Pnt2d.hxx>

#include <array>
#include <vector>

class CPolygonTriangulator {
public:
    using Triangle = std::array<int, 3>;

    // Triangulates the polygon whose first ring (indices into `points`) is its outline and
    // whose other rings are its holes, in either sense each; the triangles (indices into
    // `points`) are appended. False when the work bound was reached (what was appended
    // then is to be dropped).
    static bool Triangulate(const std::vector<gp_Pnt2d>& points, const std::vector<std::vector<int>>& rings,
                            std::vector<Triangle>& triangles);
};
