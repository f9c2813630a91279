#pragma once
// tagUndoEditEntity: one edit recorded for undo, and the kinds of edit. A record holds no copy of
// the entity: it names the entity and keeps only what changed, so that applying it once restores
// the earlier state and applying it again the later one. The interactive layer's undo handler
// takes a copy of each record and replays it; producers fill only the fields their edit needs.
//
// Recording: default-construct, set nEditKind, idEntity and the kind's fields; the first record
// of one editing operation has bContinue false, every further one true; hand it to
// ZorvDbAddUndo. A pszData block passes to the handler with a record it keeps.
#include "zorvdb/zorvdbobjectid.h"
#include "zorvdb/zorvexport.h"
#include "zorvge/gemath/zorvgepoint2d.h"
#include "zorvge/gemath/zorvxy.h"

class CZorvDbDatabase;
class CZorvDbEntity;

namespace ZorvDbUndo {
enum EditKind : int {
    kNothing = 0,
    kGroupClose = 1,    // group begin marker, written first: undoing it closes the group
    kGroupOpen = 2,     // group end marker, written last: undoing it opens the group
    kStopMarker = 3,    // where UndoPop stops
    kAddEntity = 4,     // an entity added to its owner (idOther)
    kRemovedEntity = 5, // an entity taken out of its owner (idOther)
    kAddedEntity = 6,   // an entity created; its undo erases it
    kEraseEntity = 7,   // an entity erased
    kMove = 8,          // moved by xyValue
    kMirror = 9,        // mirrored about the line through ptBase with direction xyValue
    kRotate = 10,       // rotated about ptBase by the angle of xyValue
    kScale = 11,        // scaled about ptBase by xyValue (x, y); text and rect: sub-selector nIndex
    kText = 12,         // a string changed (the other string in pszData)
    kArcAngle = 13,     // an end angle moved (which-end, the other angle as a unit vector)
    kRadius = 14,       // a radius changed (the other radius)
    kBulge = 15,        // a polyline bulge changed (index, the other bulge in xyValue.x)
    kReclose = 16,      // a polyline closed; its undo opens it
    kReopen = 17,       // a polyline opened; its undo closes it
    kMovePoint = 18,    // an end or a vertex moved (which-end or index, displacement or the other point)
    kParam = 19,        // a class parameter changed (the other value in xyValue.x)
    kCount = 20,        // a count changed (the other count in nIndex)
    kLayer = 22,        // the layer changed (the other layer in idOther)
    kLineType = 23,     // the linetype changed (idOther)
    kColor = 24,        // the colour changed (idOther)
    kLineWeight = 25,   // the line weight changed (nLineWeight)
    kInsertVertex = 26, // a vertex inserted (index)
    kRemoveVertex = 27, // a vertex removed (index, its point)
    kReverse = 28,      // the direction reversed
    kToggleOption = 29, // a control vertex's option byte toggled
    kChangeStart = 34,  // the start vertex changed (the start index to undo)
    kLastKind = 34,
};
// nClassType of a record that has not been classified yet.
constexpr int kNoClass = 56;
} // namespace ZorvDbUndo

struct ZORVDB_EXPORT tagUndoEditEntity {
    // This record belongs to the same step as the next older record.
    bool bContinue = true;
    int nEditKind = ZorvDbUndo::kNothing;
    // Set by the handler: 0 for a record restored alike for every class, else the class whose
    // restore handles it. Producers leave it at kNoClass or name the entity's class.
    int nClassType = ZorvDbUndo::kNoClass;
    CZorvGePoint2d ptBase;
    ZorvXY xyValue;
    CZorvDbObjectId idEntity;
    CZorvDbObjectId idOther;
    CZorvDbObjectId idThird;
    int nLineWeight = 0;
    // Which end (0 start, 1 end), a vertex or grip index, a sub-selector of the kind, or a count.
    int nIndex = -1;
    int nIndex2 = -1;
    // A heap block (new[]) of a NUL-terminated string; owned by the handler's list entry.
    wchar_t* pszData = nullptr;
};

// Hands the record to the undo handler of the current database (_gpDatabase); the number of
// records the handler holds, 0 without a database.
ZORVDB_EXPORT int ZorvDbAddUndo(tagUndoEditEntity& record);
// Hands the record to the undo handler of `db`; the number of records the handler holds, 0
// without a database or handler.
ZORVDB_EXPORT int ZorvDbAddUndo(CZorvDbDatabase* db, tagUndoEditEntity& record);
// Adds `entity` to the current space of `db` and records it (kind kAddedEntity: undo erases it;
// kAddEntity: undo takes it out of its owner), bContinue as given, the record naming the entity's
// class; the boundaries a hatch brings into the drawing with it are recorded in the same step.
// Returns the entity's id. A block insert whose nested blocks would multiply the drawing
// far past what it holds (CZorvDbInsertCopies) is deleted instead, and the user is told why (once
// for a group of entities added one after another with bContinue); the id is then null. A group
// whose first entity was refused starts its undo step with the next one added.
ZORVDB_EXPORT CZorvDbObjectId ZorvDbAddEntityWithUndo(CZorvDbDatabase& db, CZorvDbEntity* entity, bool bContinue,
                                                      int editKind = ZorvDbUndo::kAddedEntity);
