#pragma once
// The interactive layer's command and undo handlers, as the database sees them. The database
// owns one of each; the interactive layer registers the factories that make its own handlers,
// and until it does the database makes handlers that hold no trackers and no undo records.
#include "zorvdb/zorvdbdefs.h"
#include "zorvdb/zorvexport.h"

#include <memory>

class CDC;
class CZorvDbObject;
struct tagUndoEditEntity;

class ZORVDB_EXPORT IZorvDbCommandHandler {
public:
    virtual ~IZorvDbCommandHandler() = default;
    // The host hands the handler its database (the database constructs it with none).
    virtual void SetDatabase(CZorvDbDatabase* db) = 0;
    // Removes the first grip tracker that edits `entity` (and the entity from the selection);
    // false when no tracker does.
    virtual bool RemoveTrackerOf(CZorvDbEntity* entity) = 0;
    // Draws the grip boxes of every grip tracker.
    virtual void TrackerDraw(CDC* dc) = 0;
};

class ZORVDB_EXPORT IZorvDbUndoHandler {
public:
    virtual ~IZorvDbUndoHandler() = default;
    // Takes a copy of the record of an edit; answers the number of records held. The built-in
    // handler keeps none.
    virtual int AddUndo(tagUndoEditEntity* record)
    {
        (void)record;
        return 0;
    }
    // An object is being destroyed: a handler that keeps records drops those naming it.
    virtual void ForgetObject(const CZorvDbObject* object) { (void)object; }
};

// Called by every database object's destructor; the interactive layer installs the hook that
// hands the object to its live undo handlers.
using ZorvDbForgetHook = void (*)(const CZorvDbObject* object);
ZORVDB_EXPORT void ZorvDbSetForgetHook(ZorvDbForgetHook hook);
ZORVDB_EXPORT void ZorvDbForgetObject(const CZorvDbObject* object);

using ZorvDbCommandHandlerFactory = std::unique_ptr<IZorvDbCommandHandler> (*)(CZorvDbDatabase* db);
using ZorvDbUndoHandlerFactory = std::unique_ptr<IZorvDbUndoHandler> (*)();

struct ZORVDB_EXPORT ZorvDbHandlers {
    // Replace the factories (null restores the built-in handlers); answer the previous ones.
    static ZorvDbCommandHandlerFactory SetCommandHandlerFactory(ZorvDbCommandHandlerFactory factory);
    static ZorvDbUndoHandlerFactory SetUndoHandlerFactory(ZorvDbUndoHandlerFactory factory);
    static std::unique_ptr<IZorvDbCommandHandler> MakeCommandHandler(CZorvDbDatabase* db);
    static std::unique_ptr<IZorvDbUndoHandler> MakeUndoHandler();
};
