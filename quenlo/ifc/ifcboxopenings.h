#pragma once
// Openings through a box-shaped wall, cut without a boolean operation.
//
// Most walls are boxes (a rectangle extruded), and most of their openings are boxes that go
// right through them. Seen along the direction they pierce the wall, the wall is a rectangle
// and every opening a rectangle: the wall with its openings cut is the rectangle with the
// openings taken away, extruded through the wall's thickness. An opening inside the rectangle
// becomes a hole; one that crosses one side of it (a door through the bottom of a wall) a notch
// in that side. This gives the solid the general boolean cut gives, at a small part of its
// cost.
//
// Anything else is left to the boolean cut: a body that is not one box, an opening that is not
// a box aligned with the wall, one that does not go right through the wall or only reaches it,
// one that crosses more than one side (or a corner), openings that touch or overlap each other.
#include <TopoDS_Shape.hxx>

#include <vector>

namespace IfcBoxOpenings {

// The body with every opening cut into `out` (a compound of one solid); false (out untouched)
// when the wall and its openings are not of the kind described above.
bool Cut(const TopoDS_Shape& body, const std::vector<TopoDS_Shape>& openings, TopoDS_Shape& out);

} // namespace IfcBoxOpenings
