#include "zorvdb/zorvdbhandlers.h"

#include "zorvdb/zorvdbdatabase.h"
#include "zorvdb/zorvdbundoedit.h"
#include "zorvdb/dbobject/dbentity/zorvdbblockinsert.h"
#include "zorvdb/dbobject/dbentity/zorvdbentity.h"
#include "zorvdb/dbobject/dbentity/zorvdbentityroles.h"
#include "zorvdb/dbobject/dbentity/zorvdbinsertcopies.h"
#include "zorvdb/zorvdbhost.h"

#include <algorithm>
#include <vector>

namespace {

class CNullCommandHandler : public IZorvDbCommandHandler {
public:
    void SetDatabase(CZorvDbDatabase* db) override { m_db = db; }
    bool RemoveTrackerOf(CZorvDbEntity*) override { return false; }
    void TrackerDraw(CDC*) override {}

private:
    CZorvDbDatabase* m_db = nullptr;
};

class CNullUndoHandler : public IZorvDbUndoHandler {};

std::unique_ptr<IZorvDbCommandHandler> MakeNullCommandHandler(CZorvDbDatabase* db)
{
    auto handler = std::make_unique<CNullCommandHandler>();
    handler->SetDatabase(db);
    return handler;
}

std::unique_ptr<IZorvDbUndoHandler> MakeNullUndoHandler() { return std::make_unique<CNullUndoHandler>(); }

ZorvDbCommandHandlerFactory g_command = &MakeNullCommandHandler;
ZorvDbUndoHandlerFactory g_undo = &MakeNullUndoHandler;
ZorvDbForgetHook g_forget = nullptr;

} // namespace

ZorvDbCommandHandlerFactory ZorvDbHandlers::SetCommandHandlerFactory(ZorvDbCommandHandlerFactory factory)
{
    ZorvDbCommandHandlerFactory previous = g_command;
    g_command = factory ? factory : &MakeNullCommandHandler;
    return previous;
}

ZorvDbUndoHandlerFactory ZorvDbHandlers::SetUndoHandlerFactory(ZorvDbUndoHandlerFactory factory)
{
    ZorvDbUndoHandlerFactory previous = g_undo;
    g_undo = factory ? factory : &MakeNullUndoHandler;
    return previous;
}

std::unique_ptr<IZorvDbCommandHandler> ZorvDbHandlers::MakeCommandHandler(CZorvDbDatabase* db) { return g_command(db); }
std::unique_ptr<IZorvDbUndoHandler> ZorvDbHandlers::MakeUndoHandler() { return g_undo(); }

int ZorvDbAddUndo(tagUndoEditEntity& record)
{
    IZorvDbUndoHandler* handler = _gpDatabase ? _gpDatabase->undoHandler() : nullptr;
    return handler ? handler->AddUndo(&record) : 0;
}

int ZorvDbAddUndo(CZorvDbDatabase* db, tagUndoEditEntity& record)
{
    IZorvDbUndoHandler* handler = db ? db->undoHandler() : nullptr;
    return handler ? handler->AddUndo(&record) : 0;
}

CZorvDbObjectId ZorvDbAddEntityWithUndo(CZorvDbDatabase& db, CZorvDbEntity* entity, bool bContinue, int editKind)
{
    CZorvDbObjectId id;
    if (!entity) return id;
    CZorvDbDatabase::AddGroup& group = db.addGroup();
    if (!bContinue) group = CZorvDbDatabase::AddGroup();
    // An insert whose nested blocks would multiply the drawing far past what it holds is not
    // added (a copy an exploded insert hands over is not new to the drawing: it is let through).
    auto* insert = dynamic_cast<CZorvDbBlockInsert*>(entity);
    std::wstring why;
    if (insert && !dynamic_cast<CZorvDbBlockInsert*>(entity->ownerId().getPObject()) &&
        !db.insertCopies().Allows(*insert, why)) {
        if (!group.told)
            ZorvDbHost::MessageBox((L"Block \"" + std::wstring(insert->BlockName()) + L"\" was not inserted: " + why + L".").c_str());
        group.told = true;
        if (!bContinue) group.startRefused = true;
        delete entity;
        return id;
    }
    // A hatch brings the boundaries the drawing does not hold yet with it (AddBoundaryToDb):
    // those it shows are recorded in the same step, so that undo takes them away with the hatch
    // (a hatch made with a new outline, undone, left its outline behind). One that joins erased
    // (the unseen copy of an erased boundary) stays unseen: a redo would bring it to light.
    std::vector<CZorvDbEntity*> joining;
    if (const auto* owner = dynamic_cast<const IZorvDbBoundaryOwner*>(entity))
        for (CZorvDbEntity* b : owner->Boundaries())
            if (b && !b->IsDbEntity() && !b->isErased() &&
                std::find(joining.begin(), joining.end(), b) == joining.end())
                joining.push_back(b);
    db.addEntity(entity, id);
    const auto record = [&db, editKind](CZorvDbEntity* e, bool chained) {
        tagUndoEditEntity r;
        r.bContinue = chained;
        r.nEditKind = editKind;
        r.nClassType = e->classType();
        r.idEntity = e->objectId();
        r.idOther = e->ownerId();
        ZorvDbAddUndo(&db, r);
    };
    // (A step whose first entity was refused starts with the next one.)
    record(entity, bContinue && !group.startRefused);
    group.startRefused = false;
    for (CZorvDbEntity* b : joining)
        if (b->IsDbEntity()) record(b, true);
    return id;
}

void ZorvDbSetForgetHook(ZorvDbForgetHook hook) { g_forget = hook; }

void ZorvDbForgetObject(const CZorvDbObject* object)
{
    if (g_forget) g_forget(object);
}
