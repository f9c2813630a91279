/*
 * Keeps track of which display record is shown and which was shown before it. Making a record
 * current moves the old one to the previous place, and new entities go to the current record
 * alone. Both are plain pointers to records held by the base table, so they must follow whenever
 * that table swaps a record.
 */
#include "zorvdb/dbobject/zorvdbdisplaytable.h"

#include "zorvdb/zorvdbdatabase.h"

CZorvDbDisplayTable::CZorvDbDisplayTable(CZorvDbDatabase* db) : CZorvDbTable(db) { setClassType(ZorvDb::kDisplayTable); }

CZorvDbDisplayTable::~CZorvDbDisplayTable() = default;

// Setting the record that is already current makes it the previous one as well.
void CZorvDbDisplayTable::setCurrentRecord(CZorvDbDisplayTableRecord* rec)
{
    m_previous = m_current;
    m_current = rec;
}

// An unknown name changes neither pointer.
void CZorvDbDisplayTable::setCurrentRecord(const wchar_t* name)
{
    CZorvDbDisplayTableRecord* rec = nullptr;
    if (getRecord(name, rec)) setCurrentRecord(rec);
}

void CZorvDbDisplayTable::initDisplayTable()
{
    auto* rec = new CZorvDbDisplayTableRecord(database());
    rec->setName(L"MODEL_SPACE");
    rec->setOwnerId(objectId());
    if (CZorvDbDatabase* db = database()) {
        const auto& s = db->settings();
        rec->setLimits(CZorvGePoint2d(s.limitsMin.x, s.limitsMin.y), CZorvGePoint2d(s.limitsMax.x, s.limitsMax.y));
    }
    // A refused record still belongs to this function and is deleted before any pointer refers to
    // it.
    if (!add(rec)) {
        delete rec;
        return;
    }
    m_current = rec;
    m_previous = nullptr;
}

bool CZorvDbDisplayTable::addEntity(const CZorvDbObjectId& entityId)
{
    if (m_current) m_current->addEntity(entityId);
    return true;
}

bool CZorvDbDisplayTable::getRecord(const wchar_t* name, CZorvDbDisplayTableRecord*& rec, bool) const
{
    CZorvDbTableRecord* r = nullptr;
    if (!CZorvDbTable::getRecord(name, r)) return false;
    rec = static_cast<CZorvDbDisplayTableRecord*>(r);
    return true;
}

// Either pointer may refer to the replaced record, so both are checked.
void CZorvDbDisplayTable::onReplace(CZorvDbTableRecord* oldRec, CZorvDbTableRecord* newRec)
{
    auto* n = static_cast<CZorvDbDisplayTableRecord*>(newRec);
    if (m_current == oldRec) m_current = n;
    if (m_previous == oldRec) m_previous = n;
    CZorvDbTable::onReplace(oldRec, newRec);
}
