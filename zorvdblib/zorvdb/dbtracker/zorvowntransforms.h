#pragma once
// The move, rotate, mirror and scale of the trackers whose entities transform themselves (block
// references, hatches, texts, dimensions): each goes through the entity's own transform, from
// the start point S to the current point P (logical units, world x 100).
#include "mfc/atltypes.h"

class CZorvDbEntity;

namespace ZorvOwnTransforms {
// Moves by P - S.
void Move(CZorvDbEntity* work, CPoint s, CPoint p);
// Turns about S by the angle from S to P.
void Rotate(CZorvDbEntity* work, CPoint s, CPoint p);
// Mirrors in the line through S and P (nothing when the two are one point).
void Mirror(CZorvDbEntity* work, CPoint s, CPoint p);
// Scales about S by distance(S, P) / the scale reference (nothing for a zero factor).
void Scale(CZorvDbEntity* work, CPoint s, CPoint p, double scaleReference);
} // namespace ZorvOwnTransforms
