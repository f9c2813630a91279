#pragma once
// Rules of the polyline's queries that the offset's clipping must follow to the letter, so that it
// keys and thins out its crossings as the polyline does. Not exported.
#include "zorvge/geentity2d/zorvgepolyline2d.h"
#include "zorvge/gemath/zorvgepoint2d.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

// The key of a polyline's keyed intersections: the parameter truncated to 8 decimals (clamped to
// the range a 32-bit count of 1e-8 steps holds).
inline double zorvGeParameterKey(double t)
{
    double scaled = std::trunc(t * 1e8);
    if (!(scaled > -2147483648.0))
        scaled = -2147483648.0;
    else if (!(scaled < 2147483647.0))
        scaled = 2147483647.0;
    return static_cast<std::int32_t>(scaled) / 1e8;
}

// The removal of neighbouring repeats from intersection points: a point within 0.001 of the point
// kept before it goes (a run of repeats keeps only its first point), from index first on (the
// points before first were checked already).
inline void zorvGeRemoveRepeats(std::vector<CZorvGePoint2d>& points, std::size_t first = 0)
{
    if (points.size() < 2)
        return;
    std::size_t kept = first > 0 ? first - 1 : 0;
    for (std::size_t i = kept + 1; i < points.size(); ++i) {
        if (!points[kept].isEqualTo(points[i], 0.001))
            points[++kept] = points[i];
    }
    points.resize(kept + 1);
}

// The kind of the segment from a to b with the bulge: the point segment that ends an open polyline
// (last), a segment too short to count (under 0.001; the closing segment of a closed polyline
// also at exactly 0.001), else a line or, with a bulge above 0.001, an arc.
// The same with the distance between the ends (not asked for the point segment) given.
template <typename Distance>
inline CZorvGePolyline2d::SegType zorvGeSegTypeBy(Distance distance, double bulge, bool closing, bool last)
{
    if (last)
        return CZorvGePolyline2d::kPointSeg;
    double const d = distance();
    if (closing ? d <= 0.001 : d < 0.001)
        return CZorvGePolyline2d::kCoincidentSeg;
    return std::fabs(bulge) <= 0.001 ? CZorvGePolyline2d::kLineSeg : CZorvGePolyline2d::kArcSeg;
}

inline CZorvGePolyline2d::SegType zorvGeSegTypeOf(CZorvGePoint2d const& a, CZorvGePoint2d const& b, double bulge,
                                                  bool closing, bool last)
{
    return zorvGeSegTypeBy([&] { return a.distanceTo(b); }, bulge, closing, last);
}
