/*
 * Sorts entities into one record per kind, finding the record by the entity's class type. The type
 * is turned into a kind name, the name is looked up in the base table, and the record found is
 * remembered per type so that bulk work skips the lookup. A record is made when the first entity
 * of its kind arrives and stays when its last one leaves, until it is removed by name. Kinds
 * without a name are refused.
 */
#include "zorvdb/dbobject/zorvdbentitytable.h"

#include "zorvdb/dbobject/dbentity/zorvdbentity.h"
#include "zorvdb/zorvdbfiler.h"

CZorvDbEntityTableRecord::CZorvDbEntityTableRecord(CZorvDbDatabase* db) : CZorvDbTableRecord(db)
{
    setClassType(ZorvDb::kEntityTableRecord);
}

CZorvDbEntityTableRecord::~CZorvDbEntityTableRecord() = default;

int CZorvDbEntityTableRecord::addEntity(const CZorvDbObjectId& id)
{
    m_entities.add(id);
    return getNumEntity();
}

int CZorvDbEntityTableRecord::removeEntity(const CZorvDbObjectId& id)
{
    m_entities.erase(id);
    return getNumEntity();
}

bool CZorvDbEntityTableRecord::newIterator(CZorvDbEntSetIterator*& it, bool atStart) const
{
    return CZorvDbEntSetIterator::make(m_entities, it, atStart);
}

CZorvDbEntityTable::CZorvDbEntityTable(CZorvDbDatabase* db) : CZorvDbTable(db) { setClassType(ZorvDb::kEntityTable); }

CZorvDbEntityTable::~CZorvDbEntityTable() = default;

// Types 17 to 25 share one name, so all dimensions end up in a single record. A type that yields
// null here, such as 11, can never be listed, because adding an entity depends on the name.
const wchar_t* CZorvDbEntityTable::kindName(int type)
{
    switch (type) {
    case 2: return L"ARC";
    case 3: return L"CIRCLE";
    case 4: return L"ELLIPSE";
    case 5: return L"ELLIPSEARC";
    case 6: return L"LINE";
    case 7: return L"POLYLINE";
    case 8: return L"SPLINE";
    case 9: return L"CSPLINE";
    case 10: return L"SPIRAL";
    case 12: return L"INSERT";
    case 13: return L"HATCH";
    case 14: return L"POINT";
    case 15: return L"TEXT";
    case 16: return L"RECT";
    case 17: case 18: case 19: case 20: case 21: case 22: case 23: case 24: case 25: return L"DIMENSION";
    case 26: return L"BOX";
    case 27: return L"IMAGE";
    case 28: return L"SYMBOL";
    case 29: return L"ATTDEF";
    case 30: return L"ATTRIB";
    case 31: return L"TEXTTABLE";
    default: return nullptr;
    }
}

bool CZorvDbEntityTable::has(ZorvDb::ClassType type, wchar_t* name, CZorvDbEntityTableRecord*& rec) const
{
    const wchar_t* kind = kindName(type);
    if (!kind) return false;
    // The name is written before the lookup, so the caller has it even when the answer is false.
    // addEntity relies on this to name a new record.
    if (name) ZorvDbCopyText(name, kind, kZorvDbNameUnits);
    return getRecord(kind, rec);
}

// The cast holds as long as the table contains only records of this class, as createRecord makes
// them. On failure `rec` keeps its old value.
bool CZorvDbEntityTable::getRecord(const wchar_t* name, CZorvDbEntityTableRecord*& rec, bool) const
{
    CZorvDbTableRecord* r = nullptr;
    if (!CZorvDbTable::getRecord(name, r)) return false;
    rec = static_cast<CZorvDbEntityTableRecord*>(r);
    return true;
}

CZorvDbEntityTableRecord* CZorvDbEntityTable::recordOf(int type) const
{
    CZorvDbEntityTableRecord* rec = nullptr;
    // Types outside the array's 32 slots are looked up each time instead of being remembered.
    if (type < 0 || static_cast<std::size_t>(type) >= m_kinds.size()) {
        has(static_cast<ZorvDb::ClassType>(type), nullptr, rec);
        return rec;
    }
    // A changed table may have dropped or replaced records, so all remembered pointers are
    // forgotten before one of them is used.
    if (m_kindsAt != changeCount()) {
        m_kinds.fill(nullptr);
        m_kindsAt = changeCount();
    }
    // Only hits are remembered. A kind without a record is looked up again on the next call, so a
    // record made in between is found.
    if (!m_kinds[type] && has(static_cast<ZorvDb::ClassType>(type), nullptr, rec)) m_kinds[type] = rec;
    return m_kinds[type];
}

bool CZorvDbEntityTable::addEntity(const CZorvDbObjectId& entityId)
{
    // The null test must precede the access to the object's class type.
    if (entityId.isNull()) return false;
    const ZorvDb::ClassType type = entityId.getPObject()->classType();
    if (CZorvDbEntityTableRecord* known = recordOf(type)) {
        known->addEntity(entityId);
        return true;
    }
    // Zeroed so that an empty name after the lookup means a kind that is not listed.
    wchar_t name[kZorvDbNameUnits] = {};
    CZorvDbEntityTableRecord* rec = nullptr;
    if (has(type, name, rec)) {
        rec->addEntity(entityId);
        return true;
    }
    if (!name[0]) return false;
    rec = new CZorvDbEntityTableRecord(database());
    rec->setOwnerId(objectId());
    rec->setName(name);
    // The entity joins before the table takes the record, so a refused record is deleted together
    // with its entry and nothing is left half added.
    rec->addEntity(entityId);
    if (!add(rec)) {
        delete rec;
        return false;
    }
    return true;
}

// Cuts the list into runs of neighbours with the same class type and hands each run to its record
// in one go. With both records present, LINE, LINE, CIRCLE, LINE makes three runs. Runs are cut by
// type and not by name, so neighbouring dimensions of types 17 and 18 go separately into the same
// record.
void CZorvDbEntityTable::addEntities(const CZorvDbObjectId* ids, std::size_t count, bool ascending)
{
    std::size_t start = 0;
    while (start < count) {
        // A null identifier has no object to ask, so it gets a stand-by type that is not used. It
        // then goes to addEntity, which refuses it, and the loop moves on.
        const ZorvDb::ClassType type = ids[start].isNull() ? ZorvDb::kEntity : ids[start].getPObject()->classType();
        CZorvDbEntityTableRecord* known = ids[start].isNull() ? nullptr : recordOf(type);
        if (!known) {
            // A kind without its record yet: addEntity makes it.
            addEntity(ids[start++]);
            continue;
        }
        std::size_t end = start + 1;
        while (end < count && !ids[end].isNull() && ids[end].getPObject()->classType() == type) ++end;
        // When a kind is new, addEntity has already taken its first entity and made the record, so
        // the rest of that run arrives here together.
        known->addEntities(ids + start, end - start, ascending);
        start = end;
    }
}

// Returns true once the kind has a record, whether or not that record listed the entity. An
// emptied record remains in the table.
bool CZorvDbEntityTable::removeEntity(const CZorvDbObjectId& entityId)
{
    if (entityId.isNull()) return false;
    CZorvDbEntityTableRecord* rec = recordOf(entityId.getPObject()->classType());
    if (!rec) return false;
    rec->removeEntity(entityId);
    return true;
}

bool CZorvDbEntityTable::removeRecord(const wchar_t* name)
{
    CZorvDbEntityTableRecord* rec = nullptr;
    // Deleting a record that still lists entities would lose track of them, so it has to be
    // emptied first.
    if (!getRecord(name, rec) || rec->getNumEntity() != 0) return false;
    return deleteRecord(name);
}

void CZorvDbEntityTable::save() { saveRecords(); }

void CZorvDbEntityTable::read()
{
    // The trailer is read after the records, and the order of the two calls matters because both
    // advance through the same stored data.
    readRecords();
    readTrailer();
}
