#pragma once
// tagUndoEditEntity: one edit that an entity records for undo, and the kinds of edit the
// entities write. The interactive layer's undo handler takes a copy of each record and replays
// it; entities fill only the fields their edit needs.
#include "zorvdb/zorvdbobjectid.h"
#include "zorvdb/zorvexport.h"
#include "zorvge/gemath/zorvgepoint2d.h"
#include "zorvge/gemath/zorvxy.h"

namespace ZorvDbUndo {
enum EditKind : int {
    kGroupClose = 1,    // written first: undoing it closes a group
    kGroupOpen = 2,     // written last: undoing it opens a group
    kAddEntity = 4,     // an entity added (explode, polar copy)
    kAddedEntity = 6,   // an entity added; its undo erases it
    kEraseEntity = 7,   // an entity erased
    kArcAngle = 13,     // an end angle of an arc moved (which-end, old angle as a unit vector)
    kBulge = 15,        // a polyline bulge changed (index, old bulge in vector.x)
    kReclose = 16,      // a polyline closed; its undo opens it
    kReopen = 17,       // a polyline opened; its undo closes it
    kMovePoint = 18,    // an end or a vertex moved (which-end or index, displacement or old point)
    kInsertVertex = 26, // a polyline vertex inserted (index)
    kRemoveVertex = 27, // a polyline vertex removed (index, its point)
};
} // namespace ZorvDbUndo

struct ZORVDB_EXPORT tagUndoEditEntity {
    // 0 on the first record of one editing operation, 1 on the others: undoing goes on
    // backwards until it has undone a record whose flag is 0.
    int chain = 1;
    int kind = 0;
    int classType = 0;
    CZorvGePoint2d point;
    ZorvXY vector;
    CZorvDbObjectId id;
    CZorvDbObjectId ownerId;
    CZorvDbObjectId thirdId;
    // Which end (0 start, 1 end) or a vertex index.
    int index = 0;
};

// Hands the record to the undo handler of the current database (_gpDatabase); the number of
// records the handler holds, 0 without a database.
ZORVDB_EXPORT int ZorvDbAddUndo(tagUndoEditEntity& record);
