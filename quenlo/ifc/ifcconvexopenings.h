#pragma once
// Windows through a convex wall, made without a boolean operation.
//
// A gable wall is a convex solid between its two parallel sides: its top follows the roof and
// its ends may be mitred, so it is no prism, but a window right through it, clear of every other
// face, only ever makes a hole in each side. The wall with its windows cut is then made straight
// from its faces: the two sides with their holes, every other face as it was, and the windows'
// sides, with shared vertices and edges. This gives the solid the general boolean cut gives, at
// a small part of its cost.
//
// Anything else is left to the other cuts or the boolean: a body that is not one convex solid
// of flat faces, an opening that is not a box right through it between two parallel faces, one
// that comes within a hair of any other face, openings turned to each other or touching.
#include <TopoDS_Shape.hxx>

#include <vector>

namespace IfcConvexOpenings {

// The body with every opening cut into `out` (a compound of one solid); false (out untouched)
// when the wall and its openings are not of the kind described above.
bool Cut(const TopoDS_Shape& body, const std::vector<TopoDS_Shape>& openings, TopoDS_Shape& out);

} // namespace IfcConvexOpenings
