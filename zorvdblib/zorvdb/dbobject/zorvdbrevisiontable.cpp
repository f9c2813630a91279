/*
 * Keeps revision records, each with a number, a short text and two long ones, and the table that
 * numbers them. The record layout repeats the start of the first long text inside a fixed block,
 * which saving fills in and reading passes over. Automatic names draw on the table's counter,
 * which advances on a successful add and is stored behind the records.
 */
#include "zorvdb/dbobject/zorvdbrevisiontable.h"

#include "mfc/utf16io.h"

#include "zorvdb/dbobject/zorvdbsymboltable.h"
#include "zorvdb/zorvdbdatabase.h"
#include "zorvdb/zorvdbfiler.h"

CZorvDbRevisionTableRecord::CZorvDbRevisionTableRecord(CZorvDbDatabase* db) : CZorvDbTableRecord(db)
{
    setClassType(ZorvDb::kRevisionTableRecord);
    setInVisable();
}

CZorvDbRevisionTableRecord::~CZorvDbRevisionTableRecord() = default;

CZorvDbRevisionTableRecord& CZorvDbRevisionTableRecord::operator=(const CZorvDbRevisionTableRecord& src)
{
    if (this == &src) return *this;
    copyNameFrom(src);
    m_value = src.m_value;
    setShortText(src.m_short);
    setText1(src.m_text1);
    setText2(src.m_text2);
    return *this;
}

// The counter is only looked at here and advances in the table's add, so name a record before
// adding it; two records named in a row without an add get the same name.
void CZorvDbRevisionTableRecord::SetAutoName(wchar_t* buffer)
{
    wchar_t name[kZorvDbNameUnits];
    const CZorvDbDatabase* db = database();
    ZorvDbAutoName(name, db ? db->revisionTable()->GetNextName() : 0);
    if (buffer) ZorvDbCopyText(buffer, name, kZorvDbNameUnits);
    setName(name);
}

void CZorvDbRevisionTableRecord::save()
{
    CZorvDbTableRecord::save();
    CZorvDbFiler* f = filer();
    if (!f) return;
    f->writeU32(m_value);
    // The 164-byte block: the short text, then the first 100 bytes of the first long text.
    f->writeText(m_short, kShortUnits);
    const std::vector<BYTE> first = utf16::EncodeFixed(m_text1, kLongUnits);
    // 100 bytes are 50 UTF-16 units. With the 64 bytes of the 32-unit short text they make up the
    // 164.
    f->writeBytes(first.data(), 100);
    f->writeText(m_text1, kLongUnits);
    f->writeText(m_text2, kLongUnits);
}

void CZorvDbRevisionTableRecord::read()
{
    CZorvDbTableRecord::read();
    CZorvDbFiler* f = filer();
    if (!f) return;
    std::uint32_t value = 0;
    wchar_t s[kShortUnits], t1[kLongUnits], t2[kLongUnits];
    // The 100 bytes skipped are the repeated start of the first long text, which is read in full
    // right after. Nothing is assigned until every field has arrived.
    if (!f->readU32(value) || !f->readText(s, kShortUnits) || !f->skip(100) || !f->readText(t1, kLongUnits) ||
        !f->readText(t2, kLongUnits))
        return;
    m_value = value;
    setShortText(s);
    setText1(t1);
    setText2(t2);
}

CZorvDbRevisionTable::CZorvDbRevisionTable(CZorvDbDatabase* db) : CZorvDbTable(db)
{
    setClassType(ZorvDb::kRevisionTable);
}

CZorvDbRevisionTable::~CZorvDbRevisionTable() = default;

// The counter follows successful adds, not the number of records present, so a removal never frees
// a number for reuse.
bool CZorvDbRevisionTable::add(CZorvDbObjectId& id, CZorvDbRevisionTableRecord* rec)
{
    if (!CZorvDbTable::add(id, rec)) return false;
    ++m_counter;
    return true;
}

bool CZorvDbRevisionTable::add(CZorvDbRevisionTableRecord* rec)
{
    CZorvDbObjectId id;
    return add(id, rec);
}

// rec is written only on success.
bool CZorvDbRevisionTable::getRecord(const wchar_t* name, CZorvDbRevisionTableRecord*& rec, bool) const
{
    CZorvDbTableRecord* r = nullptr;
    if (!CZorvDbTable::getRecord(name, r)) return false;
    rec = static_cast<CZorvDbRevisionTableRecord*>(r);
    return true;
}

void CZorvDbRevisionTable::save()
{
    CZorvDbFiler* f = filer();
    if (!f) return;
    if (!saveRecordList()) return;
    f->writeU32(m_counter);
    // The zero word goes after the counter, at the point where read calls readTrailer.
    f->writeU16(0);
}

void CZorvDbRevisionTable::read()
{
    readRecords();
    CZorvDbFiler* f = filer();
    std::uint32_t counter = 0;
    // If the counter cannot be read, the present value stays. Otherwise the file's value wins, and
    // numbering goes on from where the saved drawing stopped.
    if (f && f->readU32(counter)) m_counter = counter;
    readTrailer();
}
