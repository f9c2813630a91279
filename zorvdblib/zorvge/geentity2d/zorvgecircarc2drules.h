#pragma once
// Steps of the circular arc's queries that the offset's clipping works out itself, inline, so that
// both give the same numbers. Not exported.
#include "zorvge/gemath/zorvge.h"

#include <cmath>

// How far the angle a lies on from the arc's start angle, counter-clockwise, in [0, 2π]: an angle
// within 0.001 of the start (taken in [0, 2π)) is the start itself.
inline double zorvGeArcTurnFromStart(double startAng, double a)
{
    using ZorvGe::kTwoPi;
    double s = startAng < 0.0 ? startAng + kTwoPi : startAng;
    if (std::fabs(s - a) <= 0.001)
        a = s;
    else if (a < s)
        s -= kTwoPi;
    double delta = a - s;
    if (delta < 0.0)
        delta += kTwoPi;
    return delta;
}
