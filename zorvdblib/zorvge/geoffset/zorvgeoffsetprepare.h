#pragma once
// The polyline offset's preparation, shared with the pipeline. Not exported.
#include "zorvge/gemath/zorvgepoint2d.h"

// True when the preparation makes the arc from a to b with the bulge straight where it meets no
// segment before it (the first segment, and the one after each split): its radius is not above
// the distance and the offset goes towards its centre.
bool zorvGeOffsetArcCollapses(CZorvGePoint2d const& a, CZorvGePoint2d const& b, double bulge, double distance,
                              int direction);
