#pragma once
// Helpers of the spatial structure readers (the relations below an object in general: see
// ifcspatialindex.h).
#include "ifcengine/ifcengine.h"

#include <vector>

// The containment relations of a spatial structure and, after them, those of the structures
// it aggregates (spaces below a storey, and so on down), each in file order.
std::vector<SdaiInstance> ContainmentsBelow(SdaiInstance structure);
