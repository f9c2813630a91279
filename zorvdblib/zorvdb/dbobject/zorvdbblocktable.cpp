/*
 * Keeps the block records of a drawing and the pointer to the current space. Creating, switching,
 * replacing and reading records all keep that pointer in step with the table, and removal refuses
 * the record it points to. A block's entities also sit in sets of the database, so they are
 * released from there before their record is deleted.
 */
#include "zorvdb/dbobject/zorvdbblocktable.h"

#include "zorvdb/dbobject/dbentity/zorvdbentity.h"
#include "zorvdb/dbobject/zorvdbdisplaytable.h"
#include "zorvdb/zorvdbdatabase.h"
#include "zorvdb/zorvdbfiler.h"

CZorvDbBlockTable::CZorvDbBlockTable(CZorvDbDatabase* db) : CZorvDbTable(db) { setClassType(ZorvDb::kBlockTable); }

CZorvDbBlockTable::~CZorvDbBlockTable() = default;

void CZorvDbBlockTable::initBlockTable(bool withPaperSpace)
{
    if (withPaperSpace) {
        auto* paper = new CZorvDbBlockTableRecord(database());
        paper->setName(L"PAPER_SPACE");
        paper->setOwnerId(objectId());
        paper->initDisplayRec();
        // The table owns a record only once add succeeds; a refused one is still the caller's to
        // delete.
        if (!add(paper)) delete paper;
    }
    auto* model = new CZorvDbBlockTableRecord(database());
    model->setName(L"MODEL_SPACE");
    model->setOwnerId(objectId());
    // Model space comes after paper space so that its display record is the one left current.
    model->initDisplayRec();
    if (!add(model)) {
        delete model;
        return;
    }
    m_current = model;
}

bool CZorvDbBlockTable::SetCurentSpace(const wchar_t* name)
{
    CZorvDbBlockTableRecord* rec = nullptr;
    if (!getRecord(name, rec)) return false;
    m_current = rec;
    rec->initDisplayRec();
    return true;
}

CZorvDbObjectId CZorvDbBlockTable::getObjectId(std::uint64_t hardId) const
{
    if (!m_current) return CZorvDbObjectId();
    for (const CZorvDbObjectId& id : m_current->entities())
        if (id == hardId) return id;
    return CZorvDbObjectId();
}

bool CZorvDbBlockTable::removeRecord(const wchar_t* name)
{
    CZorvDbBlockTableRecord* rec = nullptr;
    if (!getRecord(name, rec) || rec == m_current || !rec->references().empty()) return false;
    detachRecord(name);
    // This empties the record's sets too, so its destructor finds no entities to delete a second
    // time.
    rec->releaseEntities();
    delete rec;
    return true;
}

bool CZorvDbBlockTable::getRecord(const wchar_t* name, CZorvDbBlockTableRecord*& rec, bool) const
{
    CZorvDbTableRecord* r = nullptr;
    if (!CZorvDbTable::getRecord(name, r)) return false;
    // The cast holds because this table takes block records only; on failure `rec` is left
    // untouched.
    rec = static_cast<CZorvDbBlockTableRecord*>(r);
    return true;
}

void CZorvDbBlockTable::onReplace(CZorvDbTableRecord* oldRec, CZorvDbTableRecord* newRec)
{
    auto* old = static_cast<CZorvDbBlockTableRecord*>(oldRec);
    // The replaced block's entities leave every set of the database before they are deleted.
    old->releaseEntities();
    // Without this the current space would keep pointing to the replaced record.
    if (m_current == old) m_current = static_cast<CZorvDbBlockTableRecord*>(newRec);
    CZorvDbTable::onReplace(oldRec, newRec);
}

void CZorvDbBlockTable::save() { saveRecords(); }

void CZorvDbBlockTable::read()
{
    CZorvDbFiler* f = filer();
    if (!f) return;
    std::uint16_t count = 0;
    // The smallest record is taken as 183 bytes, so a count of 10 claims at least 1830.
    if (!f->readU16(count) || !f->checkCount(count, 13 + 162 + 8, L"a table count is larger than the file")) return;
    for (std::uint16_t i = 0; i < count; ++i) {
        auto* rec = new CZorvDbBlockTableRecord(database());
        // The record adds itself to this table before it reads its entities.
        rec->read();
        CZorvDbBlockTableRecord* held = nullptr;
        // Comparing pointers matters, as a name alone could find another record. The test comes
        // before the failure check, so a record that failed before joining is freed, and one that
        // failed later stays with the table.
        const bool owned = getRecord(rec->getName(), held) && held == rec;
        if (!owned) delete rec;
        if (f->failed()) return;
    }
    readTrailer();
}
