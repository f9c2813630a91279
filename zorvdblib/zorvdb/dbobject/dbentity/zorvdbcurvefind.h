#pragma once
// Shared by the curve entities' intersection answers: runs one kernel search that fills a list
// of points, appends what it found to `points` and sets `count` to how many; true when any.
#include "zorvge/gemath/zorvgepoint2d.h"

#include <vector>

template <typename Find>
bool ZorvAppendFound(int& count, std::vector<CZorvGePoint2d>& points, Find find)
{
    std::vector<CZorvGePoint2d> found;
    int n = 0;
    find(n, found);
    count = static_cast<int>(found.size());
    points.insert(points.end(), found.begin(), found.end());
    return count > 0;
}
