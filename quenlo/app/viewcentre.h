#pragma once
// The centre of a 3D view on its screen plane, as a memo's camera keeps it: an offset, along the
// camera's side and up directions, of the middle of the view from the point the camera looks at
// ("At"). Our camera always looks at its own centre, which At records, so a view of this program
// has no such offset; a memo written with one slides the camera within the view plane (eye and
// centre together, as panning does) by that much from its At point.
#include <V3d_View.hxx>

namespace viewcentre {

// The offset of the middle of `view` from the point it looks at (none: the camera looks at it).
void Get(const Handle(V3d_View)& view, double& x, double& y);
// Slides the camera of `view` by (x, y) along its side and up directions.
void Offset(const Handle(V3d_View)& view, double x, double y);

} // namespace viewcentre
