#pragma once
// A hatch's lines as text, each as its two ends rounded to the given decimals, for tests that
// compare what a hatch draws before and after an edit.
#include "zorvdb/dbobject/dbentity/zorvdbhatch.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace zorvtest {

// The lines the hatch makes now, in the hatch's order or sorted.
inline std::vector<std::string> hatchLineTexts(CZorvDbHatch& hatch, int decimals, bool sorted)
{
    hatch.MakeHatch();
    std::vector<std::string> out;
    for (const CZorvGeLine2d& l : hatch.Lines()) {
        char text[160];
        std::snprintf(text, sizeof text, "%.*f %.*f %.*f %.*f", decimals, l.startPoint().x, decimals, l.startPoint().y,
                      decimals, l.endPoint().x, decimals, l.endPoint().y);
        out.push_back(text);
    }
    if (sorted)
        std::sort(out.begin(), out.end());
    return out;
}

} // namespace zorvtest
