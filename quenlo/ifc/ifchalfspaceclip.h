#pragma once
// Half-space clippings worked out without a boolean operation.
//
// A wall cut at a level (a plane parallel to its profile) keeps a stretch of its length: the
// same profile extruded over the part of the extrusion on the kept side. A polygonally bounded
// half-space is a prism: its boundary polygon laid on the half-space's plane along the
// boundary's axis and swept from there along that axis to beyond the shape it clips.
//
// Anything else is left to the boolean operations: a plane across the profile, a bounded
// half-space whose plane (nearly) holds the boundary's axis, a boundary that is not a polygon.
#include <TopoDS_Shape.hxx>

class Bnd_Box;
class TopoDS_Wire;
class gp_Pln;
class gp_Trsf;
class gp_Vec;

namespace IfcHalfSpaceClip {

// What is left of an extrusion when a half-space is taken away.
enum class Kept {
    kWhole,      // the half-space does not reach into it
    kStretch,    // the stretch [from, to] of its length
    kNothing,    // the half-space holds all of it
    kNotParallel // the plane is not parallel to the profile: only a boolean can tell
};

// The profile lies in the XY plane and is extruded along `vector`; the half-space is the side
// of `plane` its normal points away from (`below`) or the side it points to, in the same
// coordinates. `from` and `to` are fractions of `vector` (0 to 1), set for kStretch only.
Kept ExtrusionStretch(const gp_Vec& vector, const gp_Pln& plane, bool below, double& from, double& to);

// The polygonally bounded half-space of `plane` (below it or above it) whose boundary `wire`
// lies in the XY plane of the system `boundary` places, as a prism that reaches past the box
// `around`, all in the coordinates `boundary` and `plane` are given in. False (out untouched)
// when the boundary has edges that are not straight or the plane is too steep to its axis.
bool BoundedPrism(const gp_Pln& plane, bool below, const gp_Trsf& boundary, const TopoDS_Wire& wire,
                  const Bnd_Box& around, TopoDS_Shape& out);

} // namespace IfcHalfSpaceClip
