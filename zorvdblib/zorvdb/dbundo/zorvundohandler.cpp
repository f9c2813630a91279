/*
 * Runs a drawing's undo and redo lists, each a deque with the record to play next at the front.
 * AddUndo copies a record into m_Current, classifies it and pushes it; Undo and Redo load the
 * front record into m_Current, let Restore apply it, and push m_Current onto the other list.
 * Restores therefore leave in m_Current what the opposite direction needs. Records own their
 * pszData block, which travels with them between the lists until Release deletes it. Count keeps
 * m_named in step with both lists, and ForgetObject depends on that.
 */
#include "zorvdb/dbundo/zorvundohandler.h"

#include "mfcwnd/wnd.h"
#include "zorvdb/dbobject/dbentity/zorvdbentity.h"
#include "zorvdb/dbobject/dbentity/zorvdbtransformscope.h"
#include "zorvdb/dbobject/zorvdbblocktablerecord.h"
#include "zorvdb/zorvdbdatabase.h"
#include "zorvge/gemath/zorvgevector2d.h"
#include "zorvge/geentity2d/zorvgeline2d.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <set>
#include <vector>

namespace {

struct ClassEntry {
    int storedType;
    std::uint64_t entityKinds;
    CZorvUndoHandler::RestoreFn restore;
};

// Built on first use, because other files register classes from static objects and the order in
// which those are constructed across files is not fixed.
std::map<int, ClassEntry>& UndoClasses()
{
    static std::map<int, ClassEntry> classes;
    return classes;
}

// The handlers alive now, for the object-destroyed hook.
std::vector<CZorvUndoHandler*>& LiveHandlers()
{
    static std::vector<CZorvUndoHandler*> live;
    return live;
}

void ForgetEverywhere(const CZorvDbObject* object)
{
    for (CZorvUndoHandler* h : LiveHandlers()) h->ForgetObject(object);
}

std::unique_ptr<IZorvDbUndoHandler> MakeHandler() { return std::make_unique<CZorvUndoHandler>(); }

struct UndoHandlerRegistration {
    UndoHandlerRegistration()
    {
        CZorvUndoHandler::RegisterFactory();
        ZorvDbSetForgetHook(&ForgetEverywhere);
    }
} g_undoHandlerRegistration;

// The marker names follow the direction of undo, not of recording: Undo meets a group's newest
// record first, and that is kGroupOpen, while kGroupClose is the group's oldest record.
bool IsMarker(int kind) { return kind == ZorvDbUndo::kGroupClose || kind == ZorvDbUndo::kGroupOpen; }

} // namespace

void CZorvUndoHandler::RegisterFactory() { ZorvDbHandlers::SetUndoHandlerFactory(&MakeHandler); }

// A storedType must also be registered as a classType of its own. Restore and AddRedo look the
// class up by the stored type, and without an entry AddRedo would not keep the undone record.
void CZorvUndoHandler::RegisterClass(int classType, int storedType, std::uint64_t entityKinds, RestoreFn restore)
{
    UndoClasses()[classType] = ClassEntry{storedType, entityKinds, restore};
}

bool CZorvUndoHandler::HasClass(int classType) { return UndoClasses().count(classType) != 0; }

CZorvUndoHandler::CZorvUndoHandler() { LiveHandlers().push_back(this); }

CZorvUndoHandler::~CZorvUndoHandler()
{
    // The handler leaves the live list before it frees entities, so that the destroyed hook cannot
    // reach it and erase redo records while the loop below walks them.
    auto& live = LiveHandlers();
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
    for (tagUndoEditEntity& r : m_UndoList) Release(r);
    std::set<const CZorvDbObject*> freed;
    for (tagUndoEditEntity& r : m_RedoList) {
        Release(r);
        // Several redo records may name one entity; the set of addresses already freed keeps it
        // from being deleted twice.
        const CZorvDbObject* named = r.idEntity.getPObject();
        if (named && !freed.count(named) && FreeDetached(r)) freed.insert(named);
    }
}

bool CZorvUndoHandler::FreeDetached(const tagUndoEditEntity& r)
{
    if (r.nEditKind != ZorvDbUndo::kRemovedEntity) return false;
    auto* e = dynamic_cast<CZorvDbEntity*>(r.idEntity.getPObject());
    auto* owner = dynamic_cast<CZorvDbBlockTableRecord*>(r.idOther.getPObject());
    // An entity that left its drawing (Erase, removeEntity) is its caller's, not the history's.
    if (!e || !owner || !e->IsDbEntity() || e->classType() == ZorvDb::kAttribDefinition) return false;
    // An entity still held by its owner block is not detached. That covers a boundary which
    // UndoEntity left in its block because a live hatch uses it.
    const ZorvDbIdSet& held = owner->entities();
    if (auto it = held.find(r.idEntity); it != held.end() && *it == r.idEntity) return false;
    if (CZorvDbDatabase* db = e->database(); db && e->IsDbEntity()) db->removeEntity(e);
    delete e;
    return true;
}

void CZorvUndoHandler::Release(tagUndoEditEntity& r)
{
    delete[] r.pszData;
    r.pszData = nullptr;
}

void CZorvUndoHandler::Count(const tagUndoEditEntity& r, int delta)
{
    // A record naming one object in both ids counts twice, when added and when removed alike.
    // Entries at zero are erased, so presence in m_named means that some record still names the
    // object.
    for (const CZorvDbObject* o : {static_cast<const CZorvDbObject*>(r.idEntity.getPObject()),
                                   static_cast<const CZorvDbObject*>(r.idOther.getPObject())}) {
        if (!o) continue;
        auto it = m_named.try_emplace(o, 0).first;
        it->second += delta;
        if (it->second <= 0) m_named.erase(it);
    }
}

void CZorvUndoHandler::Push(std::deque<tagUndoEditEntity>& list, const tagUndoEditEntity& r)
{
    list.push_front(r);
    Count(r, 1);
}

void CZorvUndoHandler::PopFront(std::deque<tagUndoEditEntity>& list)
{
    Count(list.front(), -1);
    list.pop_front();
}

void CZorvUndoHandler::PopBack(std::deque<tagUndoEditEntity>& list)
{
    // The ids are copied because the record must be out of the list before FreeDetached deletes
    // the entity, which can call back into ForgetObject. The entity is freed only if no other
    // record in either list names it.
    const tagUndoEditEntity dropped = list.back();
    Count(dropped, -1);
    const CZorvDbObject* named = dropped.idEntity.getPObject();
    const bool stillNamed = named && m_named.count(named) != 0;
    Release(list.back());
    list.pop_back();
    if (!stillNamed) FreeDetached(dropped);
}

void CZorvUndoHandler::ClearList(std::deque<tagUndoEditEntity>& list)
{
    while (!list.empty()) PopBack(list);
}

void CZorvUndoHandler::Clear()
{
    ClearList(m_UndoList);
    ClearList(m_RedoList);
    m_stepPending = false;
}

void CZorvUndoHandler::SetLimit(std::size_t records)
{
    // A limit of zero would make Trim drop each record as soon as it was added, so one is the
    // minimum.
    m_limit = std::max<std::size_t>(records, 1);
    Trim();
}

void CZorvUndoHandler::Trim()
{
    // Whole steps go from the old end: a group from its begin marker to its end marker, else a
    // record and the newer records that continue its step.
    while (m_UndoList.size() > m_limit) {
        if (m_UndoList.back().nEditKind == ZorvDbUndo::kGroupClose) {
            PopBack(m_UndoList);
            while (!m_UndoList.empty()) {
                const bool end = m_UndoList.back().nEditKind == ZorvDbUndo::kGroupOpen;
                PopBack(m_UndoList);
                if (end) break;
            }
            continue;
        }
        // With a limit of 3 and the records D(false) C(true) B(true) A(false), newest first with
        // their bContinue flags, A is dropped and then B and C, which continue it. D remains,
        // although three records would have fitted.
        PopBack(m_UndoList);
        while (!m_UndoList.empty() && m_UndoList.back().bContinue && !IsMarker(m_UndoList.back().nEditKind))
            PopBack(m_UndoList);
    }
}

int CZorvUndoHandler::AddUndo(tagUndoEditEntity* record)
{
    // Changes that a restore makes through the entities' own methods must not be recorded as new
    // steps.
    if (m_bUndoing) return 0;
    if (record) {
        // A new change makes the undone steps impossible to redo. The list is cleared before
        // m_Current is filled, since freeing detached entities can reset an m_Current that names
        // them.
        ClearList(m_RedoList);
        m_Current = *record;
    }
    const CZorvDbObject* object = m_Current.idEntity.getPObject();
    const int type = object ? object->classType() : ZorvDbUndo::kNoClass;
    if (!object || !Classify(type)) {
        if (record) {
            // Not kept: its block is released, and the step it began starts at its next record.
            if (!m_Current.bContinue) m_stepPending = true;
            delete[] m_Current.pszData;
            m_Current.pszData = nullptr;
        }
        return static_cast<int>(m_UndoList.size());
    }
    if (record) {
        // If a step's first record (bContinue false) was not kept, its next kept record arrives
        // with true and is changed to false here. Left at true, it would be undone together with
        // the older step before it.
        if (!m_Current.bContinue) m_stepPending = false;
        else if (m_stepPending) {
            m_Current.bContinue = false;
            m_stepPending = false;
        }
    }
    Push(m_UndoList, m_Current);
    if (record) Trim();
    return static_cast<int>(m_UndoList.size());
}

int CZorvUndoHandler::AddRedo()
{
    if (m_bRedoing) return 0;
    const int type = m_Current.nClassType;
    // The restore may have changed the record's kind, so a record of a nonzero class is classified
    // again before it is kept.
    const bool keep = type == 0 ? MakeUndoEntity() : Classify(type);
    if (keep) Push(m_RedoList, m_Current);
    return static_cast<int>(m_RedoList.size());
}

bool CZorvUndoHandler::MakeUndoEntity()
{
    m_Current.nClassType = 0;
    return true;
}

bool CZorvUndoHandler::Classify(int classType)
{
    if (classType == 0) return MakeUndoEntity();
    auto it = UndoClasses().find(classType);
    if (it == UndoClasses().end()) return false;
    // A record already at class 0 stays there, so an entity-level record keeps its class on its
    // way through Redo.
    if (m_Current.nClassType == 0) return true;
    m_Current.nClassType = it->second.storedType;
    const int kind = m_Current.nEditKind;
    // Example: kShapeKinds has bits 4 to 7 and 22 to 25, so kind 22 becomes class 0 and goes to
    // UndoEntity, while kind 8 keeps the stored type and goes to the class's restore. The range
    // test comes first because shifting by a negative count or by 64 is undefined.
    if (kind >= 0 && kind < 64 && (it->second.entityKinds >> kind) & 1) m_Current.nClassType = 0;
    return true;
}

bool CZorvUndoHandler::Restore(bool redo)
{
    const int kind = m_Current.nEditKind;
    if (kind == ZorvDbUndo::kNothing || IsMarker(kind) || m_Current.nClassType > 28) return true;
    if (m_Current.nClassType == 0) return UndoEntity(redo);
    auto it = UndoClasses().find(m_Current.nClassType);
    if (it != UndoClasses().end() && it->second.restore) it->second.restore(*this, redo);
    return true;
}

void CZorvUndoHandler::Invalidate()
{
    if (m_pWnd && m_pWnd->m_hWnd) m_pWnd->Invalidate(TRUE);
}

bool CZorvUndoHandler::Undo()
{
    if (m_UndoList.empty()) return false;
    // A step that moved a hatch and its boundary, or two hatches sharing one, moved the boundary
    // once; its undo moves it back once (a hatch moved with its island circle selected too sent
    // the circle back twice as far).
    ZorvDbTransformScope once;
    m_bUndoing = true;
    bool groupOpen = false;
    // A step recorded as A(false) B(true) C(true) lies here as C, B, A. C and B go on to the next
    // record, and A ends the loop. Inside a group the flags are ignored until the kGroupClose
    // marker.
    while (!m_UndoList.empty()) {
        m_Current = m_UndoList.front();
        if (m_Current.nEditKind == ZorvDbUndo::kGroupClose) groupOpen = false;
        else if (m_Current.nEditKind == ZorvDbUndo::kGroupOpen) groupOpen = true;
        Restore(false);
        // The string block is not released here: m_Current still points to it and hands it to the
        // redo list.
        PopFront(m_UndoList);
        AddRedo();
        if (!m_Current.bContinue && !groupOpen) break;
    }
    m_bUndoing = false;
    Invalidate();
    return true;
}

bool CZorvUndoHandler::Redo()
{
    if (m_RedoList.empty()) return false;
    ZorvDbTransformScope once;
    m_bRedoing = true;
    bool groupOpen = false;
    m_Current = m_RedoList.front();
    while (!m_RedoList.empty()) {
        if (m_Current.nEditKind == ZorvDbUndo::kGroupOpen) groupOpen = false;
        else if (m_Current.nEditKind == ZorvDbUndo::kGroupClose) groupOpen = true;
        Restore(true);
        PopFront(m_RedoList);
        AddUndo(nullptr);
        // Undo pushed C, B, A, so the redo list reads A, B, C. After A the loop looks ahead: B and
        // C have bContinue true and follow, and a record with false belongs to the next step and
        // stays.
        if (!m_RedoList.empty()) m_Current = m_RedoList.front();
        // The flag of the next record to redo tells whether it belongs to this step.
        if (m_RedoList.empty() || (!m_Current.bContinue && !groupOpen)) break;
    }
    m_bRedoing = false;
    Invalidate();
    return true;
}

// Discards records without restoring them or making them redoable, up to and including the newest
// kStopMarker, or the whole list if there is none. Answers how many went.
int CZorvUndoHandler::UndoPop()
{
    int count = 0;
    while (!m_UndoList.empty()) {
        m_Current = m_UndoList.front();
        Release(m_UndoList.front());
        PopFront(m_UndoList);
        ++count;
        if (m_Current.nEditKind == ZorvDbUndo::kStopMarker) break;
    }
    // m_Current is a copy of the last record popped, whose block was just deleted.
    m_Current.pszData = nullptr;
    return count;
}

void CZorvUndoHandler::Forget(std::deque<tagUndoEditEntity>& list, const CZorvDbObject* object, bool newestFirst)
{
    // In the undo list the newest record is at the front: when a step's first (oldest) record
    // goes, the next newer record of the step becomes its first. The redo list holds the next
    // record to redo at the front, so there the newer record is the one behind.
    for (std::size_t i = 0; i < list.size();) {
        tagUndoEditEntity& r = list[i];
        if (r.idEntity.getPObject() != object && r.idOther.getPObject() != object) {
            ++i;
            continue;
        }
        // In the undo list C(true) B(true) A(false), losing A sets B to false, so B and C remain a
        // step of their own. The index is not advanced after an erase, because the next record has
        // moved into that place.
        if (!r.bContinue) {
            tagUndoEditEntity* newer = nullptr;
            if (newestFirst && i > 0) newer = &list[i - 1];
            if (!newestFirst && i + 1 < list.size()) newer = &list[i + 1];
            if (newer && newer->bContinue && !IsMarker(newer->nEditKind)) newer->bContinue = false;
        }
        Count(r, -1);
        Release(r);
        list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

void CZorvUndoHandler::ForgetObject(const CZorvDbObject* object)
{
    // The hook calls every live handler, so the lookup spares a walk through both lists when no
    // record names the object.
    if (!object || m_named.find(object) == m_named.end()) return;
    Forget(m_UndoList, object, true);
    Forget(m_RedoList, object, false);
    // m_Current outlives the loops of Undo and Redo, so it too must stop naming the object.
    if (m_Current.idEntity.getPObject() == object || m_Current.idOther.getPObject() == object) {
        m_Current = tagUndoEditEntity();
    }
    m_named.erase(object);
}

CZorvDbEntity* CZorvUndoHandler::CurrentEntity() const
{
    return dynamic_cast<CZorvDbEntity*>(m_Current.idEntity.getPObject());
}

// Running it twice brings back the first state. With (0, 1) stored and an angle of 0 passed in,
// the answer is a quarter turn and (1, 0) is stored.
double CZorvUndoHandler::ExchangeAngle(double angle)
{
    const double other = CZorvGeVector2d(m_Current.xyValue).angle();
    CZorvGeVector2d u;
    u.setAngle(angle, 1.0);
    m_Current.xyValue = ZorvXY(u.x, u.y);
    return other;
}

// Transform records are not rewritten: the same values serve both directions, and `redo` selects
// the transform or its inverse.
void CZorvUndoHandler::TransformEntity(CZorvDbEntity* e, bool redo, bool oneFactor)
{
    if (!e) return;
    const ZorvXY v = m_Current.xyValue;
    // Within one step a boundary that its hatch moved back already is not moved again.
    ZorvDbTransformScope::SetTransform(m_Current.nEditKind, v.x, v.y, m_Current.ptBase.x, m_Current.ptBase.y, redo);
    if (!ZorvDbTransformScope::ClaimOwn(e)) return;
    switch (m_Current.nEditKind) {
    case ZorvDbUndo::kMove:
        e->TranslateBy(redo ? CZorvGeVector2d(v.x, v.y) : CZorvGeVector2d(-v.x, -v.y));
        break;
    case ZorvDbUndo::kMirror:
        // A mirror line without a direction mirrored nothing.
        if (v.x == 0.0 && v.y == 0.0) break;
        // A mirroring is its own inverse, so `redo` plays no part.
        e->Mirror(CZorvGeLine2d(m_Current.ptBase, CZorvGeVector2d(v.x, v.y)));
        break;
    case ZorvDbUndo::kRotate: {
        const double a = CZorvGeVector2d(v.x, v.y).angle();
        e->RotateBy(redo ? a : -a, m_Current.ptBase);
        break;
    }
    case ZorvDbUndo::kScale: {
        const double sx = v.x;
        const double sy = oneFactor ? v.x : v.y;
        // A zero factor cannot be taken back: the record changes nothing.
        if (sx == 0.0 || sy == 0.0 || !std::isfinite(sx) || !std::isfinite(sy)) break;
        // Undoing a factor of 4 scales by 0.25; with two factors, 2 and 4 are undone by 0.5 and
        // 0.25.
        if (oneFactor) e->ScaleBy(redo ? sx : 1.0 / sx, m_Current.ptBase);
        else e->ScaleBy(redo ? sx : 1.0 / sx, redo ? sy : 1.0 / sy, m_Current.ptBase);
        break;
    }
    default: break;
    }
}

// Apart from the transforms, the kinds here ignore `redo` and reverse themselves. Owner and erase
// records flip to the opposite kind, and property records swap their value with the entity's, so
// the record pushed onto the other list undoes what was just done.
bool CZorvUndoHandler::UndoEntity(bool redo)
{
    CZorvDbEntity* e = CurrentEntity();
    if (!e) return true;
    // An entity that left its drawing (a host's Erase() or removeEntity) is its caller's from
    // then on: undo and redo of its drawing no longer take it out of a block or put it back.
    const int kind = m_Current.nEditKind;
    if (!e->IsDbEntity() && (kind == ZorvDbUndo::kAddEntity || kind == ZorvDbUndo::kRemovedEntity)) return true;
    switch (m_Current.nEditKind) {
    case ZorvDbUndo::kAddEntity:
        // A boundary that a hatch (not erased) still uses stays in its block, erased: the drawing
        // keeps it with the hatch, as it keeps what the erase command erases.
        if (auto* owner = dynamic_cast<CZorvDbBlockTableRecord*>(m_Current.idOther.getPObject());
            owner && !(e->database() && e->database()->isBoundaryOfLiveHatch(e)))
            owner->removeEntity(m_Current.idEntity);
        e->setErased();
        m_Current.nEditKind = ZorvDbUndo::kRemovedEntity;
        break;
    case ZorvDbUndo::kRemovedEntity:
        if (auto* owner = dynamic_cast<CZorvDbBlockTableRecord*>(m_Current.idOther.getPObject()))
            owner->addEntity(m_Current.idEntity);
        e->resetObjectStatus(CZorvDbObject::kErased);
        m_Current.nEditKind = ZorvDbUndo::kAddEntity;
        break;
    case ZorvDbUndo::kAddedEntity:
        e->setErased();
        m_Current.nEditKind = ZorvDbUndo::kEraseEntity;
        break;
    case ZorvDbUndo::kEraseEntity:
        e->resetObjectStatus(CZorvDbObject::kErased);
        m_Current.nEditKind = ZorvDbUndo::kAddedEntity;
        break;
    case ZorvDbUndo::kMove:
    case ZorvDbUndo::kMirror:
    case ZorvDbUndo::kRotate:
    case ZorvDbUndo::kScale:
        TransformEntity(e, redo, false);
        // Done even when TransformEntity left the entity alone because its hatch had already moved
        // it in this step.
        e->invalidateCurveCache();
        e->setGripPoints();
        break;
    case ZorvDbUndo::kLayer: {
        const CZorvDbObjectId old = e->LayerId();
        e->setLayer(m_Current.idOther);
        m_Current.idOther = old;
        break;
    }
    case ZorvDbUndo::kLineType: {
        const CZorvDbObjectId old = e->LineTypeId();
        e->setLineType(m_Current.idOther, true);
        m_Current.idOther = old;
        break;
    }
    case ZorvDbUndo::kColor: {
        const CZorvDbObjectId old = e->ColorId();
        e->setColor(m_Current.idOther, true);
        m_Current.idOther = old;
        break;
    }
    case ZorvDbUndo::kLineWeight: {
        const ZorvDb::LineWeight old = e->LineWeight();
        e->setLineWeight(static_cast<ZorvDb::LineWeight>(m_Current.nLineWeight), true);
        m_Current.nLineWeight = static_cast<int>(old);
        break;
    }
    default: break;
    }
    return true;
}
