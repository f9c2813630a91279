#include "zorvdb/dbcommand/zorvcommandtable.h"

#include "zorvdb/dbtracker/zorvlinetracker.h"
// Block reference, hatch, text and dimension trackers.
#include "zorvdb/dbtracker/zorvdbblockinserttracker.h"
#include "zorvdb/dbtracker/zorvdimensiontracker.h"
#include "zorvdb/dbtracker/zorvhatchtracker.h"
#include "zorvdb/dbtracker/zorvtexttracker.h"

namespace {

// One row per tracker class, by the class type of the entity it tracks. Point (14), image (27),
// symbol (28) and the classes not listed have no tracker.
const ZorvTrackerRow kTrackers[] = {
    {ZorvDb::kLine, &CZorvLineTracker::Make},
    // Block reference, hatch, text and attribute definition, the dimensions.
    {ZorvDb::kBlockInsert, &CZorvDbBlockInsertTracker::Make},
    {ZorvDb::kHatch, &CZorvHatchTracker::Make},
    {ZorvDb::kText, &CZorvTextTracker::Make},
    {ZorvDb::kAttribDefinition, &CZorvTextTracker::Make},
    {ZorvDb::kDimension, &CZorvDimensionTracker::Make},
    {ZorvDb::k2LineAngularDimension, &CZorvDimensionTracker::Make},
    {ZorvDb::k3PointAngularDimension, &CZorvDimensionTracker::Make},
    {ZorvDb::kAlignedDimension, &CZorvDimensionTracker::Make},
    {ZorvDb::kDiametricDimension, &CZorvDimensionTracker::Make},
    {ZorvDb::kHorizontalDimension, &CZorvDimensionTracker::Make},
    {ZorvDb::kLeaderDimension, &CZorvDimensionTracker::Make},
    {ZorvDb::kRadialDimension, &CZorvDimensionTracker::Make},
    {ZorvDb::kVerticalDimension, &CZorvDimensionTracker::Make},
};

} // namespace

const ZorvTrackerRow* ZorvFindTracker(int classType)
{
    for (const ZorvTrackerRow& row : kTrackers)
        if (row.classType == classType && row.make) return &row;
    return nullptr;
}
