/*
 * Stores small host-filled records of two numbers and a text, in a table that adds two texts and a
 * running counter. The counter supplies the number for automatic names and moves only when a
 * record is added, so a record is named first and added afterwards. The table's stream holds its
 * two texts, the records, the counter and a closing zero word, and reading takes them in that
 * order.
 */
#include "zorvdb/dbobject/zorvdbprojectinfotable.h"

#include "zorvdb/dbobject/zorvdbsymboltable.h"
#include "zorvdb/zorvdbdatabase.h"
#include "zorvdb/zorvdbfiler.h"

CZorvDbProjectInfoTableRecord::CZorvDbProjectInfoTableRecord(CZorvDbDatabase* db) : CZorvDbTableRecord(db)
{
    setClassType(ZorvDb::kProjectInfoTableRecord);
    setInVisable();
}

CZorvDbProjectInfoTableRecord::~CZorvDbProjectInfoTableRecord() = default;

CZorvDbProjectInfoTableRecord& CZorvDbProjectInfoTableRecord::operator=(const CZorvDbProjectInfoTableRecord& src)
{
    if (this == &src) return *this;
    copyNameFrom(src);
    m_value1 = src.m_value1;
    m_value2 = src.m_value2;
    ZorvDbCopyText(m_text, src.m_text, kZorvDbNameUnits);
    return *this;
}

// Reads the counter without advancing it: at 3 the name is "*S3", and a second call before the
// record is added gives "*S3" again. Without a database the number is 0.
void CZorvDbProjectInfoTableRecord::SetAutoName(wchar_t* buffer)
{
    wchar_t name[kZorvDbNameUnits];
    const CZorvDbDatabase* db = database();
    ZorvDbAutoName(name, db ? db->projectInfoTable()->GetNextName() : 0);
    if (buffer) ZorvDbCopyText(buffer, name, kZorvDbNameUnits);
    setName(name);
}

void CZorvDbProjectInfoTableRecord::save()
{
    CZorvDbTableRecord::save();
    CZorvDbFiler* f = filer();
    if (!f) return;
    f->writeU32(m_value1);
    f->writeU32(m_value2);
    f->writeText(m_text, kZorvDbNameUnits);
}

void CZorvDbProjectInfoTableRecord::read()
{
    CZorvDbTableRecord::read();
    CZorvDbFiler* f = filer();
    if (!f) return;
    std::uint32_t v1 = 0, v2 = 0;
    wchar_t text[kZorvDbNameUnits];
    // The members are set only once all three fields have been read, so a short file cannot leave
    // them half updated.
    if (!f->readU32(v1) || !f->readU32(v2) || !f->readText(text, kZorvDbNameUnits)) return;
    m_value1 = v1;
    m_value2 = v2;
    setText(text);
}

CZorvDbProjectInfoTable::CZorvDbProjectInfoTable(CZorvDbDatabase* db) : CZorvDbTable(db)
{
    setClassType(ZorvDb::kProjectInfoTable);
}

CZorvDbProjectInfoTable::~CZorvDbProjectInfoTable() = default;

// Only a successful add counts, so a refused record uses up no number. Removing a record does not
// lower the counter.
bool CZorvDbProjectInfoTable::add(CZorvDbObjectId& id, CZorvDbProjectInfoTableRecord* rec)
{
    if (!CZorvDbTable::add(id, rec)) return false;
    ++m_counter;
    return true;
}

bool CZorvDbProjectInfoTable::add(CZorvDbProjectInfoTableRecord* rec)
{
    CZorvDbObjectId id;
    return add(id, rec);
}

// On a miss rec keeps its old value, so callers must test the result. The downcast relies on the
// table holding only this record type.
bool CZorvDbProjectInfoTable::getRecord(const wchar_t* name, CZorvDbProjectInfoTableRecord*& rec, bool) const
{
    CZorvDbTableRecord* r = nullptr;
    if (!CZorvDbTable::getRecord(name, r)) return false;
    rec = static_cast<CZorvDbProjectInfoTableRecord*>(r);
    return true;
}

void CZorvDbProjectInfoTable::save()
{
    CZorvDbFiler* f = filer();
    if (!f) return;
    f->writeText(m_text1, kZorvDbNameUnits);
    f->writeText(m_text2, kZorvDbNameUnits);
    // If the record list fails, the counter is not written after it.
    if (!saveRecordList()) return;
    f->writeU32(m_counter);
    f->writeU16(0);
}

void CZorvDbProjectInfoTable::read()
{
    CZorvDbFiler* f = filer();
    if (!f) return;
    wchar_t t1[kZorvDbNameUnits], t2[kZorvDbNameUnits];
    if (!f->readText(t1, kZorvDbNameUnits) || !f->readText(t2, kZorvDbNameUnits)) return;
    setText1(t1);
    setText2(t2);
    readRecords();
    std::uint32_t counter = 0;
    // The stored counter replaces the present one and may exceed the number of records: after
    // seven adds and three removals it is 7, and the next name is "*S7".
    if (f->readU32(counter)) m_counter = counter;
    readTrailer();
}
