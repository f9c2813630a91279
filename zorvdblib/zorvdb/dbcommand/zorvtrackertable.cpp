/*
 * Links the class type of an entity to the function that makes its tracker, so a command can get a
 * tracker without naming its class. The rows are constant and hold only a type and a Make
 * function; a tracker comes into being when the caller runs row->make. Several types may share one
 * Make function, as the text and attribute definition rows do, and the dimension rows.
 */
#include "zorvdb/dbcommand/zorvcommandtable.h"

#include "zorvdb/dbtracker/zorvlinetracker.h"
#include "zorvdb/dbtracker/zorvarctracker.h"
#include "zorvdb/dbtracker/zorvboxtracker.h"
#include "zorvdb/dbtracker/zorvcircletracker.h"
#include "zorvdb/dbtracker/zorvrecttracker.h"
#include "zorvdb/dbtracker/zorvcobwebtracker.h"
#include "zorvdb/dbtracker/zorvcsplinetracker.h"
#include "zorvdb/dbtracker/zorvellipsetracker.h"
#include "zorvdb/dbtracker/zorvspiraltracker.h"
#include "zorvdb/dbtracker/zorvsplinetracker.h"
#include "zorvdb/dbtracker/zorvpolylinetracker.h"
// Block reference, hatch, text and dimension trackers.
#include "zorvdb/dbtracker/zorvdbblockinserttracker.h"
#include "zorvdb/dbobject/dbentity/dimension/zorvdimensiontracker.h"
#include "zorvdb/dbtracker/zorvhatchtracker.h"
#include "zorvdb/dbtracker/zorvtexttracker.h"

namespace {

// One row per tracker class, by the class type of the entity it tracks. Point (14), image (27),
// symbol (28) and the classes not listed have no tracker.
const ZorvTrackerRow kTrackers[] = {
    {ZorvDb::kLine, &CZorvLineTracker::Make},
    {ZorvDb::kArc, &CZorvArcTracker::Make},
    {ZorvDb::kCircle, &CZorvCircleTracker::Make},
    {ZorvDb::kRect, &CZorvRectTracker::Make},
    {ZorvDb::kBox, &CZorvBoxTracker::Make},
    {ZorvDb::kEllipse, &CZorvEllipseTracker::Make},
    {ZorvDb::kEllipseArc, &CZorvEllipseArcTracker::Make},
    {ZorvDb::kSpline, &CZorvSplineTracker::Make},
    {ZorvDb::kCSpline, &CZorvCSplineTracker::Make},
    {ZorvDb::kSpiral, &CZorvSpiralTracker::Make},
    {ZorvDb::kCobweb, &CZorvDbCobwebTracker::Make},
    {ZorvDb::kPolyline, &CZorvPolylineTracker::Make},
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

// Answers a pointer into the constant table, which stays valid while the program runs and must not
// be deleted. Null means that the type has no tracker, so callers have to test for it;
// CZorvRubberCircle then asks for a distance instead.
const ZorvTrackerRow* ZorvFindTracker(int classType)
{
    // Rows are tried in table order and the first match wins, so a second row for the same type
    // would not be reached. For kCircle the search passes the line and arc rows and stops at the
    // third. A row without a Make function is passed over, so a caller can run make on the answer
    // without testing it.
    for (const ZorvTrackerRow& row : kTrackers)
        if (row.classType == classType && row.make) return &row;
    return nullptr;
}
