#pragma once
// The centre of a 3D view on its screen plane, as a memo's camera keeps it: the camera's centre
// (the point it looks at) in the coordinates of the view plane, along the camera's side and up
// directions. Moving it slides the camera within the view plane (eye and centre together), as
// panning does; the direction, the distance and the size stay.
#include <V3d_View.hxx>

namespace viewcentre {

// The camera centre of `view` on its view plane.
void Get(const Handle(V3d_View)& view, double& x, double& y);
// Slides the camera of `view` so that its centre lies at (x, y) on the view plane.
void Set(const Handle(V3d_View)& view, double x, double y);

} // namespace viewcentre
