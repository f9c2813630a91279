#pragma once
// Shared shaded drawings: the elements that place one and the same shape in the same colour,
// material and transparency are drawn as placed instances of one drawing of that shape, made
// once (a restaurant's three hundred chairs take the triangles of one chair, in memory and in the
// graphics driver). Picking, highlighting and hiding stay each element's own.
#include "ifc/ifcelementshape.h"

#include <functional>
#include <vector>

namespace ifcsharedshading {

// An element's presentation not shown yet and the look it is to be shown with.
struct Candidate {
    Handle(CIfcElementShape) presentation;
    CIfcElementShape::Look look;
};

// Gives each group of two or more candidates that place one shape with one look a drawing of
// that shape to share; `prepare` sets the drawing's display attributes (how it is triangulated)
// as the elements' own. Returns how many presentations share a drawing.
int Share(const std::vector<Candidate>& candidates, const std::function<void(const Handle(AIS_Shape)&)>& prepare);

} // namespace ifcsharedshading
