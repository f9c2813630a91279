#include "zorvdb/dbcommand/zorvcommandtable.h"

namespace {

// One row per tracker class, by the class type of the entity it tracks. Point (14), image (27),
// symbol (28) and the classes not listed have no tracker.
const ZorvTrackerRow kTrackers[] = {
    {-1, nullptr}, // placeholder: keeps the table non-empty until the first tracker joins
};

} // namespace

const ZorvTrackerRow* ZorvFindTracker(int classType)
{
    for (const ZorvTrackerRow& row : kTrackers)
        if (row.classType == classType && row.make) return &row;
    return nullptr;
}
