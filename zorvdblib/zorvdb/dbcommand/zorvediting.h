#pragma once
// Helpers shared by the editing commands and the entity context menu.
#include "zorvdb/zorvexport.h"
#include "zorvge/gemath/zorvgepoint2d.h"

#include <set>
#include <vector>

class CZorvCommandHandler;
class CZorvDbDatabase;
class CZorvDbEntity;

namespace ZorvEditing {
// The selection of a transform command: the grip selection (which stays), or a new one. False
// when nothing was selected.
bool SelectForTransform(CZorvCommandHandler& h, std::set<CZorvDbEntity*>& set);
// Rotates (kind 10, `value` in radians) or scales (kind 11) every entity about `base`, recorded
// as one undo step.
ZORVDB_EXPORT void ApplyTyped(CZorvDbDatabase* db, const std::vector<CZorvDbEntity*>& entities, int kind, double value,
                              const CZorvGePoint2d& base);
// Whether a scale factor can be applied and undone.
ZORVDB_EXPORT bool UsableFactor(double f);
// Erases an entity with its undo record (bContinue as given).
ZORVDB_EXPORT void EraseWithRecord(CZorvDbEntity* e, bool bContinue);
// Breaks an entity into simpler ones (polyline, spline, spiral, cobweb, block insert; with
// `hatch` also a hatch) and erases it, one undo step; false when its class cannot explode.
ZORVDB_EXPORT bool ExplodeEntity(CZorvDbEntity* e, bool hatch);
} // namespace ZorvEditing
