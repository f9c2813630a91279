#pragma once
// Openings through a wall whose ends are cut at an angle, made without a boolean operation.
//
// Walls that meet at a corner are often mitred: seen from above, the wall is not a rectangle
// but a convex polygon with two parallel long sides (a trapezoid, mostly) extruded upwards.
// Box openings go right through it between the long sides. Where every opening lies within the
// span of both long sides, the openings only ever cut the two long faces, the top and the
// bottom: the wall with its openings cut is made straight from its faces (the long faces with
// their holes and notches, the top and bottom split by the notches, the unchanged ends, and the
// openings' sides), with shared vertices and edges. This gives the solid the general boolean cut
// gives, at a small part of its cost.
//
// An opening may start or end right at a long side's end when the wall's end is slanted there
// (the inner corner of a mitre). Anything else is left to the boolean cut: a body that is not
// such a prism, an opening that is not a box aligned with the wall and right through it, one
// that reaches into the wall's ends, crosses both top and bottom, or touches another.
#include <TopoDS_Shape.hxx>

#include <vector>

namespace IfcPrismOpenings {

// The body with every opening cut into `out` (a compound of one solid); false (out untouched)
// when the wall and its openings are not of the kind described above.
bool Cut(const TopoDS_Shape& body, const std::vector<TopoDS_Shape>& openings, TopoDS_Shape& out);

} // namespace IfcPrismOpenings
