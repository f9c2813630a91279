#include "zorvdb/dbobject/zorvdbblocktablerecord.h"

#include "zorvdb/dbobject/dbentity/zorvdbentity.h"
#include "zorvdb/dbobject/dbentity/zorvdbentityregistry.h"
#include "zorvdb/dbobject/dbentity/zorvdbentityroles.h"
#include "zorvdb/dbobject/dbentity/zorvdbinsertcopies.h"
#include "zorvdb/dbobject/zorvdbentitytable.h"
#include "zorvdb/dbobject/zorvdbblocktable.h"
#include "zorvdb/dbobject/zorvdbdisplaytable.h"
#include "zorvdb/zorvdbdatabase.h"
#include "zorvdb/zorvdbfiler.h"
#include "zorvdb/zorvdbrecordcopier.h"
#include "mfcui/cview.h"

#include <array>
#include <string>
#include <unordered_set>

namespace {
// Smallest entity record in a block: class type (4), object header (13), entity part (26).
constexpr std::uint64_t kMinEntityBytes = 4 + 13 + 26;

// Entities read and not yet added: the database takes them in runs, which it adds to each of
// its sets at once.
class PendingEntities {
public:
    explicit PendingEntities(CZorvDbDatabase& db) : m_db(db) {}
    // Every path of the reader hands them over; only an exception leaves some behind, which
    // then belong to nothing.
    ~PendingEntities()
    {
        for (std::size_t i = 0; i < m_count; ++i) delete m_entities[i];
    }
    PendingEntities(const PendingEntities&) = delete;
    PendingEntities& operator=(const PendingEntities&) = delete;
    void add(CZorvDbEntity* entity)
    {
        m_entities[m_count++] = entity;
        if (m_count == m_entities.size()) flush();
    }
    void flush()
    {
        const std::size_t count = m_count;
        m_count = 0;
        m_db.addEntities(m_entities.data(), count);
    }

private:
    CZorvDbDatabase& m_db;
    std::array<CZorvDbEntity*, 256> m_entities {};
    std::size_t m_count = 0;
};
} // namespace

CZorvDbBlockTableRecord::CZorvDbBlockTableRecord(CZorvDbDatabase* db) : CZorvDbTableRecord(db)
{
    setClassType(ZorvDb::kBlockTableRecord);
    setInVisable();
}

CZorvDbBlockTableRecord::~CZorvDbBlockTableRecord()
{
    for (const CZorvDbObjectId& id : m_entities) delete id.getPObject();
    for (const CZorvDbObjectId& id : m_attdefs) delete id.getPObject();
}

void CZorvDbBlockTableRecord::initDisplayRec()
{
    CZorvDbDatabase* db = database();
    if (!db) return;
    CZorvDbDisplayTable* table = db->displayTable();
    CZorvDbDisplayTableRecord* rec = nullptr;
    if (table->getRecord(getName(), rec)) {
        m_display = rec;
        table->setCurrentRecord(rec);
        return;
    }
    rec = new CZorvDbDisplayTableRecord(db);
    rec->setName(getName());
    rec->setOwnerId(table->objectId());
    if (!table->add(rec)) {
        delete rec;
        return;
    }
    m_display = rec;
    if (isSpace())
        table->setCurrentRecord(rec);
}

void CZorvDbBlockTableRecord::contentChanged()
{
    ++m_contentRevision;
    ZorvDbNoteBlocksChanged();
}

void CZorvDbBlockTableRecord::ownedObjectErasedChanged(CZorvDbObject* object)
{
    contentChanged();
    if (!object) return;
    const bool attdef = object->classType() == ZorvDb::kAttribDefinition;
    const ZorvDbIdSet& set = attdef ? m_attdefs : m_entities;
    const auto it = set.find(CZorvDbObjectId(object));
    if (it == set.end() || *it != object) return;
    std::size_t& erased = attdef ? m_erasedAttdefs : m_erasedEntities;
    if (object->isErased()) ++erased;
    else erasedLeft(erased);
}

void CZorvDbBlockTableRecord::erasedLeft(std::size_t& erased)
{
    if (erased > 0) --erased;
    else m_erasedKnown = false;
}

std::size_t CZorvDbBlockTableRecord::liveCount(const ZorvDbIdSet& set)
{
    std::size_t& erased = &set == &m_attdefs ? m_erasedAttdefs : m_erasedEntities;
    if (!m_erasedKnown) {
        // Counted anew (for both sets), once.
        for (ZorvDbIdSet* each : {&m_entities, &m_attdefs}) {
            std::size_t live = 0;
            each->forEachLive([&](CZorvDbObject*) {
                ++live;
                return true;
            });
            (each == &m_attdefs ? m_erasedAttdefs : m_erasedEntities) = each->size() - live;
        }
        m_erasedKnown = true;
    }
    return set.size() - erased;
}

bool CZorvDbBlockTableRecord::isSpace() const
{
    const std::wstring name = getName();
    return ZorvDbEqualNoCase(name.c_str(), L"MODEL_SPACE") || name.rfind(L"PAPER_SPACE", 0) == 0;
}

int CZorvDbBlockTableRecord::addEntity(const CZorvDbObjectId& id)
{
    if (id.isNull()) return getNumEntity();
    contentChanged();
    CZorvDbObject* object = id.getPObject();
    const bool attdef = object->classType() == ZorvDb::kAttribDefinition;
    if ((attdef ? m_attdefs : m_entities).add(id) && object->isErased()) ++(attdef ? m_erasedAttdefs : m_erasedEntities);
    object->setOwnerId(objectId());
    if (m_display) m_display->addEntity(id);
    return getNumEntity();
}

void CZorvDbBlockTableRecord::addEntities(const CZorvDbObjectId* ids, std::size_t count, bool ascending)
{
    contentChanged();
    std::size_t start = 0;
    while (start < count) {
        if (ids[start].isNull() || ids[start].getPObject()->classType() == ZorvDb::kAttribDefinition) {
            addEntity(ids[start++]);
            continue;
        }
        std::size_t end = start, erased = 0;
        for (; end < count && !ids[end].isNull(); ++end) {
            CZorvDbObject* object = ids[end].getPObject();
            if (object->classType() == ZorvDb::kAttribDefinition) break;
            object->setOwnerId(objectId());
            erased += object->isErased();
        }
        const std::size_t before = m_entities.size();
        m_entities.addAll(ids + start, end - start, ascending);
        // (Identifiers the set held already leave the count of the erased ones unknown.)
        if (m_entities.size() - before == end - start) m_erasedEntities += erased;
        else m_erasedKnown = false;
        if (m_display) m_display->getCurrentDisplayedIdSet()->addAll(ids + start, end - start, ascending);
        start = end;
    }
}

int CZorvDbBlockTableRecord::removeEntity(const CZorvDbObjectId& id)
{
    if (id.isNull()) return getNumEntity();
    // Only the record's own object leaves (a set finds elements by handle).
    ZorvDbIdSet& set = id.getPObject()->classType() == ZorvDb::kAttribDefinition ? m_attdefs : m_entities;
    auto it = set.find(id);
    if (it != set.end() && *it == id) {
        set.erase(it);
        if (id.getPObject()->isErased()) erasedLeft(&set == &m_attdefs ? m_erasedAttdefs : m_erasedEntities);
        contentChanged();
        if (m_display) m_display->removeEntity(id);
    }
    return getNumEntity();
}

bool CZorvDbBlockTableRecord::newIterator(CZorvDbEntSetIterator*& it, bool atStart) const
{
    if (m_entities.empty()) return false;
    return CZorvDbEntSetIterator::make(m_entities, it, atStart);
}

int CZorvDbBlockTableRecord::ClearEntity()
{
    if (m_entities.empty()) return -1;
    contentChanged();
    CZorvDbDatabase* db = database();
    const ZorvDbIdSet ids = m_entities;
    removeHatchesFirst(ids);
    for (const CZorvDbObjectId& id : ids) {
        auto* entity = static_cast<CZorvDbEntity*>(id.getPObject());
        // Every set of the database lets go of the entity before it is deleted.
        if (db && entity->IsDbEntity()) db->removeEntity(entity);
        if (!entity->isErased()) delete entity;
    }
    m_entities.clear();
    m_erasedEntities = 0;
    return 0;
}

void CZorvDbBlockTableRecord::releaseEntities()
{
    contentChanged();
    CZorvDbDatabase* db = database();
    ZorvDbIdSet ids = m_entities;
    ids.insert(m_attdefs.begin(), m_attdefs.end());
    removeHatchesFirst(ids);
    for (const CZorvDbObjectId& id : ids) {
        auto* entity = static_cast<CZorvDbEntity*>(id.getPObject());
        if (db && entity->IsDbEntity()) db->removeEntity(entity);
        if (m_display) m_display->removeEntity(id);
        delete entity;
    }
    m_entities.clear();
    m_attdefs.clear();
    m_erasedEntities = m_erasedAttdefs = 0;
    m_erasedKnown = true;
}

void CZorvDbBlockTableRecord::removeHatchesFirst(const ZorvDbIdSet& ids)
{
    CZorvDbDatabase* db = database();
    if (!db) return;
    for (const CZorvDbObjectId& id : ids) {
        auto* entity = static_cast<CZorvDbEntity*>(id.getPObject());
        if (entity->classType() == ZorvDb::kHatch && entity->IsDbEntity()) db->removeEntity(entity);
    }
}

int CZorvDbBlockTableRecord::addReference(const CZorvDbObjectId& insertId)
{
    m_references.insert(m_references.end(), insertId);
    return static_cast<int>(m_references.size());
}

int CZorvDbBlockTableRecord::removeReference(const CZorvDbObjectId& insertId)
{
    m_references.erase(insertId);
    return static_cast<int>(m_references.size());
}

int CZorvDbBlockTableRecord::ClearReferenceSet()
{
    m_references.clear();
    return 0;
}

void CZorvDbBlockTableRecord::GetTextTable(std::vector<CZorvDbEntity*>& tables) const
{
    for (const CZorvDbObjectId& id : m_entities)
        if (id.getPObject()->classType() == ZorvDb::kTextTable) tables.push_back(static_cast<CZorvDbEntity*>(id.getPObject()));
}

CZorvDbEntity* CZorvDbBlockTableRecord::GetTextTable(const CStringW& name) const
{
    for (const CZorvDbObjectId& id : m_entities) {
        if (id.getPObject()->classType() != ZorvDb::kTextTable) continue;
        auto* entity = static_cast<CZorvDbEntity*>(id.getPObject());
        const auto* table = dynamic_cast<const IZorvDbTextTable*>(entity);
        if (table && ZorvDbEqualNoCase(table->GetName().GetString(), name.GetString())) return entity;
    }
    return nullptr;
}

void CZorvDbBlockTableRecord::OnCurveChanged(CZorvDbCurve* curve, int mode)
{
    CZorvDbDatabase* db = database();
    if (mode != 1 || !db) return;
    CZorvDbEntityTableRecord* hatches = nullptr;
    if (!db->entityTable()->getRecord(L"HATCH", hatches) || !hatches) return;
    // A hatch that regenerates may change the sets: walk a copy.
    const ZorvDbIdSet ids = hatches->entities();
    for (const CZorvDbObjectId& id : ids) {
        CZorvDbObject* object = id.getPObject();
        if (!object || object->isErased()) continue;
        auto* owner = dynamic_cast<IZorvDbBoundaryOwner*>(static_cast<CZorvDbEntity*>(object));
        if (!owner || !owner->OnBoundaryChanged(curve)) continue;
        if (CView* view = m_display ? m_display->getView() : nullptr)
            if (view->GetSafeHwnd()) view->Invalidate(TRUE);
    }
}

bool CZorvDbBlockTableRecord::keepHatchBoundaries(std::vector<CZorvDbObject*>& kept) const
{
    CZorvDbDatabase* db = database();
    CZorvDbEntityTableRecord* hatches = nullptr;
    if (!db || !db->entityTable()->getRecord(L"HATCH", hatches) || !hatches) return false;
    // The file stores a hatch's boundaries by their ids: a boundary left out would leave the
    // hatch without lines when the drawing is read.
    std::unordered_set<const CZorvDbObject*> unseen;
    for (const CZorvDbObjectId& id : hatches->entities()) {
        CZorvDbObject* object = id.getPObject();
        if (!object || object->isErased() || object->ownerId() != objectId()) continue;
        const auto* owner = dynamic_cast<const IZorvDbBoundaryOwner*>(static_cast<CZorvDbEntity*>(object));
        if (!owner) continue;
        for (const CZorvDbEntity* b : owner->Boundaries())
            if (b && b->isErased()) unseen.insert(b);
    }
    if (unseen.empty()) return false;
    kept.clear();
    for (const CZorvDbObjectId& id : m_entities) {
        CZorvDbObject* object = id.getPObject();
        if (object && (!object->isErased() || unseen.count(object))) kept.push_back(object);
    }
    return true;
}

namespace {
// Writes each of `count` objects of a block record after its class type; answers false once
// the file has failed.
bool SaveBlockRecordObjects(CZorvDbFiler& f, CZorvDbObject* const* objects, std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i) {
        if (f.failed()) return false;
        f.writeI32(objects[i]->classType());
        objects[i]->save();
    }
    return !f.failed();
}
} // namespace

void CZorvDbBlockTableRecord::save()
{
    CZorvDbTableRecord::save();
    CZorvDbFiler* f = filer();
    if (!f) return;
    // The count of the entities that are not erased (and of the erased boundaries that hatches
    // still use) comes first.
    std::vector<CZorvDbObject*> kept;
    for (const ZorvDbIdSet* set : {&m_entities, &m_attdefs}) {
        if (set == &m_entities && keepHatchBoundaries(kept)) {
            f->writeU32(static_cast<std::uint32_t>(kept.size()));
            if (!SaveBlockRecordObjects(*f, kept.data(), kept.size())) return;
            continue;
        }
        // The count of the live ones comes first, kept as entities are erased and brought back
        // (erased entities kept for undo are left out): the records follow in one walk, and a
        // file that cannot seek, a pipe say, takes the drawing as well as any other.
        const std::size_t live = liveCount(*set);
        f->writeU32(static_cast<std::uint32_t>(live));
        std::size_t written = 0;
        set->forEachLive([&](CZorvDbObject* object) {
            if (f->failed()) return false;
            f->writeI32(object->classType());
            object->save();
            ++written;
            return true;
        });
        if (f->failed()) return;
        if (written != live) {
            // The count did not hold (the file is refused rather than written wrong); the next
            // save counts anew.
            m_erasedKnown = false;
            f->fail(L"the count of a block's entities did not hold while it was being written");
        }
    }
}

void CZorvDbBlockTableRecord::read()
{
    CZorvDbTableRecord::read();
    CZorvDbFiler* f = filer();
    CZorvDbDatabase* db = database();
    if (!f || !db || f->failed()) return;
    CZorvDbBlockTable* table = db->blockTable();
    setOwnerId(table->objectId());
    if (!table->add(this)) {
        f->fail(L"a block record has no name");
        return;
    }
    table->setCurrentSpace(this);
    initDisplayRec();
    if (m_display) {
        const auto& s = db->settings();
        m_display->SetCurDispWin(CZorvGePoint2d(s.viewMin.x, s.viewMin.y), CZorvGePoint2d(s.viewMax.x, s.viewMax.y));
    }

    std::uint32_t count = 0;
    if (!f->readU32(count) || !f->checkCount(count, kMinEntityBytes, L"a block's entity count is larger than the file"))
        return;
    std::uint32_t hatches = 0;
    // The entities read before a failure stay in the database (which deletes them).
    PendingEntities pending(*db);
    // Entities of one kind come in long runs: the class is looked up when the kind changes.
    std::int32_t clsType = -1;
    ZorvDbEntityClass cls = ZorvDbEntityRegistry::Find(clsType);
    for (std::uint32_t i = 0; i < count; ++i) {
        std::int32_t type = 0;
        if (!f->readI32(type)) break;
        if (type != clsType) {
            cls = ZorvDbEntityRegistry::Find(type);
            clsType = type;
        }
        // Nothing tells where an entity of an unknown kind ends: the rest cannot be read.
        // Made in the database being read (whose current properties the record then replaces).
        CZorvDbEntity* entity = cls.create && type != ZorvDb::kAttribDefinition ? cls.create(db) : nullptr;
        if (!entity) {
            f->fail(L"an entity of an unknown class type");
            break;
        }
        if (entity->database() != db) entity->setDatabase(db);
        entity->read();
        if (f->failed()) {
            delete entity;
            break;
        }
        if (type != ZorvDb::kHatch) {
            pending.add(entity);
            continue;
        }
        // A hatch brings its boundaries into the database as it joins: after what came before.
        pending.flush();
        CZorvDbObjectId id;
        db->addEntity(entity, id);
        ++hatches;
    }
    pending.flush();
    if (f->failed()) return;

    if (!f->readU32(count) ||
        !f->checkCount(count, kMinEntityBytes, L"a block's attribute definition count is larger than the file"))
        return;
    for (std::uint32_t i = 0; i < count; ++i) {
        std::int32_t ignored = 0;
        if (!f->readI32(ignored)) return;
        const ZorvDbEntityClass cls = ZorvDbEntityRegistry::Find(ZorvDb::kAttribDefinition);
        CZorvDbEntity* entity = cls.create ? cls.create(db) : nullptr;
        if (!entity) {
            f->fail(L"an attribute definition that this library cannot read");
            return;
        }
        if (entity->database() != db) entity->setDatabase(db);
        entity->read();
        if (f->failed()) {
            delete entity;
            return;
        }
        CZorvDbObjectId id;
        db->addEntity(entity, id);
    }

    // Hatches find their boundaries among the entities read (a drawing without hatches is not
    // walked again); one whose boundaries are not all there is left out, and the reading says so.
    if (hatches == 0) return;
    // The block's entities are indexed by hard id once for all its hatches.
    const ZorvDbEntitiesByHardId byHardId = ZorvDbIndexByHardId(m_entities);
    for (const CZorvDbObjectId& id : m_entities) {
        if (id.getPObject()->classType() != ZorvDb::kHatch) continue;
        auto* hatch = static_cast<CZorvDbEntity*>(id.getPObject());
        auto* owner = dynamic_cast<IZorvDbBoundaryOwner*>(hatch);
        if (owner) owner->LinkBoundaries(byHardId);
        else hatch->LoadLoopEntity(&m_entities);
        const std::wstring why = owner ? owner->MissingBoundaries() : std::wstring();
        if (why.empty()) continue;
        const std::wstring name = getName();
        const std::wstring where = name == L"MODEL_SPACE" ? L"model space"
                                   : name == L"PAPER_SPACE" ? L"paper space"
                                                            : L"block \"" + name + L"\"";
        db->noteReadDamage(L"A hatch in " + where + L" is not shown: " + why +
                           L" (the hatch keeps what its record names and saves it again)");
    }
}

CZorvDbBlockTableRecord& CZorvDbBlockTableRecord::operator=(const CZorvDbBlockTableRecord& src)
{
    if (&src == this) return *this;
    CZorvDbDatabase* db = database();
    if (!db) return *this;
    CZorvDbDisplayTable* displays = db->displayTable();
    CZorvDbDisplayTableRecord* shown = displays->getCurrentRecord();
    CZorvDbDisplayTableRecord* before = displays->getPreviousRecord();
    initDisplayRec();
    CZorvDbRecordCopier copier(*db);
    // A copy may bring in nested definitions, which never change `src`'s set; walk a copy anyway.
    const ZorvDbIdSet ids = src.m_entities;
    for (const CZorvDbObjectId& id : ids) {
        auto* entity = dynamic_cast<CZorvDbEntity*>(id.getPObject());
        if (!entity) continue;
        copier.RecordsOf(*entity);
        CZorvDbEntity* copy = entity->CopyEntity();
        if (!copy) continue;
        copier.Adopt(*copy);
        CZorvDbObjectId added;
        db->addEntityToBlock(this, copy, added);
    }
    displays->restoreCurrentRecords(shown, before);
    return *this;
}
