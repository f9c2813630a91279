#pragma once
// The polyline offset's shortcut for a convex polygon: where both sides' outlines are known to
// survive the clipping whole, the clipping is not run. Not exported.
#include "zorvge/gemath/zorvgepoint2d.h"

#include <span>

// True when the clipping would hand on each of the two outlines whole, as one piece: the source
// is a closed polygon of straight segments, convex, and each outline is a convex polygon of
// straight segments, its first vertex repeated as its last, whose segment k lies on the line of
// the source's segment k moved by the distance, one outline to one side and the other to the
// other side, with room far beyond rounding everywhere:
// - no point of either outline comes nearer to the source than the distance less 0.0002, so
//   neither touches the source nor has a place nearer than the distance less the clipping's
//   margin of 0.002;
// - the outlines lie twice the distance apart, so they do not cross each other;
// - an outline's segments that do not join keep 0.001 apart, and those that join meet only at
//   their shared vertex, so an outline does not cross itself.
// False where any of this is not shown; the clipping then runs as always.
bool zorvGeOffsetConvexSurvivesWhole(std::span<CZorvGePoint2d const> source, std::span<double const> sourceBulges,
                                     bool closed, std::span<CZorvGePoint2d const> outline,
                                     std::span<double const> outlineBulges, std::span<CZorvGePoint2d const> other,
                                     std::span<double const> otherBulges, double distance);
