#include "zorvdb/dbcommand/zorvcommandtable.h"

#include "zorvdb/dbtracker/zorvlinetracker.h"
#include "zorvdb/dbtracker/zorvpolylinetracker.h"

namespace {

// One row per tracker class, by the class type of the entity it tracks. Point (14), image (27),
// symbol (28) and the classes not listed have no tracker.
const ZorvTrackerRow kTrackers[] = {
    {ZorvDb::kLine, &CZorvLineTracker::Make},
    {ZorvDb::kPolyline, &CZorvPolylineTracker::Make},
};

} // namespace

const ZorvTrackerRow* ZorvFindTracker(int classType)
{
    for (const ZorvTrackerRow& row : kTrackers)
        if (row.classType == classType && row.make) return &row;
    return nullptr;
}
