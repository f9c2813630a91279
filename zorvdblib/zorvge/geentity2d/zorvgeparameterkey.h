#pragma once
// The key of a polyline's keyed intersections: the parameter truncated to 8 decimals (clamped to
// the range a 32-bit count of 1e-8 steps holds). Shared by the polyline's queries and the offset's
// clipping, which must key its crossings as the polyline does. Not exported.
#include <cmath>
#include <cstdint>

inline double zorvGeParameterKey(double t)
{
    double scaled = std::trunc(t * 1e8);
    if (!(scaled > -2147483648.0))
        scaled = -2147483648.0;
    else if (!(scaled < 2147483647.0))
        scaled = 2147483647.0;
    return static_cast<std::int32_t>(scaled) / 1e8;
}
