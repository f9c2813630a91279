#pragma once
// Checks that a profile's outline and voids enclose an area to extrude.
//
// A profile whose outline encloses no area (two points, points on one line, a rectangle of
// width 0), crosses itself (a bow-tie), or has a point that is no finite number would give a
// flat or broken body; a void larger than its outline, outside it or
// crossing it would give one turned inside out. Such profiles are left out with the reason
// given here instead.
//
// Crossings are looked for among the sides that overlap in x, sorted by their left ends; the
// search gives up (finding none) after some hundred times as many pairs of sides as there are
// sides, so that an outline of any size is checked in about linear time.
#include <gp_Pnt2d.hxx>

#include <vector>

// Why the outline (a closed polygon, without a repeat of its first point) encloses no area to
// extrude; null when it does.
const char* ProfileOutlineFault(const std::vector<gp_Pnt2d>& outline);

// Why a void of a profile whose outline is sound is none; null when it is.
const char* ProfileVoidFault(const std::vector<gp_Pnt2d>& outline, const std::vector<gp_Pnt2d>& hole);

// Twice the signed area of a closed polygon (positive counter-clockwise), measured from its
// first corner.
double ProfileTwiceArea(const std::vector<gp_Pnt2d>& ring);
