/*
 * Keeps records in a map from name to object identifier, and owns the objects those identifiers
 * lead to. Records enter through add(), which replaces a record of the same name, and leave
 * through detachRecord() or deleteRecord(); reName() moves an entry to a new key. Each of these
 * steps raises m_changes, so a holder of an earlier lookup can tell that it may be stale. Saving
 * writes a count and the live records in map order, and reading builds records with createRecord()
 * and passes them through the same add().
 */
#include "zorvdb/dbobject/zorvdbtable.h"

#include "zorvdb/dbobject/zorvdbtableiterator.h"
#include "zorvdb/zorvdbdatabase.h"
#include "zorvdb/zorvdbfiler.h"

#include <cwctype>

std::wstring ZorvDbUpper(const std::wstring& s)
{
    std::wstring r = s;
    for (auto& c : r) c = static_cast<wchar_t>(std::towupper(static_cast<wint_t>(c)));
    return r;
}

std::wstring ZorvDbLower(const std::wstring& s)
{
    std::wstring r = s;
    for (auto& c : r) c = static_cast<wchar_t>(std::towlower(static_cast<wint_t>(c)));
    return r;
}

bool ZorvDbEqualNoCase(const wchar_t* a, const wchar_t* b)
{
    // Two null names are equal; a null name and a real one, even an empty one, are not.
    if (!a || !b) return a == b;
    // Character by character, as ZorvDbLower maps them (no copies: entities ask this per draw).
    for (; *a && *b; ++a, ++b)
        if (std::towlower(static_cast<wint_t>(*a)) != std::towlower(static_cast<wint_t>(*b))) return false;
    // The loop ends at the first terminator, so "ab" against "abc" compares 0 with 'c' here and
    // gives false.
    return *a == *b;
}

CZorvDbTable::CZorvDbTable(CZorvDbDatabase* db) : CZorvDbObject(db) {}

CZorvDbTable::~CZorvDbTable()
{
    // The map owns its records, so they go with the table; a record taken out by detachRecord() is
    // no longer reached here.
    for (auto& [name, id] : m_names) delete id.getPObject();
    m_names.clear();
}

bool CZorvDbTable::has(const wchar_t* name) const { return name && m_names.count(name) != 0; }

bool CZorvDbTable::has(const CZorvDbObjectId& id) const
{
    for (const auto& [name, rid] : m_names)
        if (rid == id) return true;
    return false;
}

bool CZorvDbTable::getAt(const wchar_t* name, CZorvDbObjectId& id, bool) const
{
    if (!name) return false;
    auto it = m_names.find(name);
    if (it != m_names.end()) {
        id = it->second;
        return true;
    }
    // The retries run only while the caller's id is null, so an id that comes in set limits the
    // search to the exact spelling. "Wall" is looked up as "Wall", "WALL" and "wall"; a record
    // stored as "Wall" is not found by asking for "WALL".
    if (id.isNull()) {
        it = m_names.find(ZorvDbUpper(name));
        if (it != m_names.end()) {
            id = it->second;
            return true;
        }
    }
    if (id.isNull()) {
        it = m_names.find(ZorvDbLower(name));
        if (it != m_names.end()) {
            id = it->second;
            return true;
        }
    }
    return false;
}

bool CZorvDbTable::getAt(std::uint64_t hardId, CZorvDbObjectId& id, bool) const
{
    for (const auto& [name, rid] : m_names) {
        if (!rid.isNull() && rid == hardId) {
            id = rid;
            return true;
        }
    }
    return false;
}

bool CZorvDbTable::getRecord(const wchar_t* name, CZorvDbTableRecord*& rec, bool) const
{
    if (!name) return false;
    auto it = m_names.find(name);
    if (it == m_names.end() || it->second.isNull()) return false;
    rec = static_cast<CZorvDbTableRecord*>(it->second.getPObject());
    return true;
}

void CZorvDbTable::onReplace(CZorvDbTableRecord* oldRec, CZorvDbTableRecord* newRec)
{
    if (CZorvDbDatabase* db = database()) db->relinkRecord(oldRec, newRec);
}

bool CZorvDbTable::add(CZorvDbObjectId& id, CZorvDbTableRecord* rec)
{
    if (!rec || rec->getName()[0] == 0) return false;
    const std::wstring name = rec->getName();
    auto it = m_names.find(name);
    if (it != m_names.end()) {
        auto* old = static_cast<CZorvDbTableRecord*>(it->second.getPObject());
        // Without this test, adding a record a second time would delete it as its own predecessor.
        if (old == rec) return false; // a record is added once
        m_names.erase(it);
        ++m_changes;
        if (old) {
            // Both records must still exist while references move from the old one to the new one,
            // so the deletion comes last.
            onReplace(old, rec);
            delete old;
        }
    }
    CZorvDbObjectId rid = rec->objectId();
    if (rid.isNull()) return false;
    // The identifier must name this record (a copied record would otherwise be filed under
    // its source).
    if (rid != rec) {
        rec->renewIdentity();
        rid = rec->objectId();
    }
    m_names.emplace(name, rid);
    ++m_changes;
    id = rid;
    return true;
}

bool CZorvDbTable::add(CZorvDbTableRecord* rec)
{
    CZorvDbObjectId id;
    return add(id, rec);
}

bool CZorvDbTable::newIterator(CZorvDbTableIterator*& it, bool atStart) const
{
    it = new CZorvDbTableIterator(this);
    if (atStart) it->start(true);
    return true;
}

bool CZorvDbTable::reName(CZorvDbTableRecord* rec, const wchar_t* newName)
{
    if (!rec || !newName || !*newName) return false;
    const std::wstring oldName = rec->getName();
    auto it = m_names.find(oldName);
    if (it == m_names.end() || it->second != rec) return false;
    // The name is cut to 80 characters first, so that the comparison and the duplicate test below
    // see the text that would really be stored. An 85-character name that matches a record in its
    // first 80 characters counts as taken.
    wchar_t cut[kZorvDbNameUnits];
    ZorvDbCopyText(cut, newName, kZorvDbNameUnits);
    if (oldName == cut) return true;
    if (m_names.count(cut)) return false; // taken by another record
    rec->setName(cut);
    // setName() is virtual and returns nothing, so a refusal shows only as an unchanged name; the
    // equal-name case has already returned above.
    if (oldName == rec->getName()) return false; // the record refused the name
    // A map key cannot be altered in place, so the entry is erased and entered again. This waits
    // until the record has taken the name, which keeps the table intact on the earlier returns.
    m_names.erase(it);
    m_names.emplace(rec->getName(), rec->objectId());
    ++m_changes;
    return true;
}

bool CZorvDbTable::deleteRecord(const wchar_t* name)
{
    CZorvDbTableRecord* rec = detachRecord(name);
    if (!rec) return false;
    delete rec;
    return true;
}

// Hands ownership to the caller, who must delete the record or file it elsewhere; the destructor
// of the table will not reach it any more.
CZorvDbTableRecord* CZorvDbTable::detachRecord(const wchar_t* name)
{
    if (!name) return nullptr;
    auto it = m_names.find(name);
    if (it == m_names.end()) return nullptr;
    auto* rec = static_cast<CZorvDbTableRecord*>(it->second.getPObject());
    m_names.erase(it);
    ++m_changes;
    return rec;
}

bool CZorvDbTable::saveRecordList()
{
    CZorvDbFiler* f = filer();
    if (!f) return false;
    std::size_t count = 0;
    // Null and erased identifiers are left out by the same test as in the writing loop, so the
    // count agrees with the records that follow it.
    for (const auto& [name, id] : m_names)
        if (!id.isNull() && !id.isErased()) ++count;
    // The count is stored in 16 bits, which ends at 65535; 65536 would wrap to 0, so the save
    // fails before anything is written.
    if (count > 0xFFFF) {
        f->fail(L"a table holds more records than the drawing file can count");
        return false;
    }
    f->writeU16(static_cast<std::uint16_t>(count));
    for (const auto& [name, id] : m_names) {
        if (f->failed()) return false;
        if (!id.isNull() && !id.isErased()) id.getPObject()->save();
    }
    return !f->failed();
}

void CZorvDbTable::saveRecords()
{
    if (saveRecordList()) filer()->writeU16(0);
}

void CZorvDbTable::readRecords()
{
    CZorvDbFiler* f = filer();
    if (!f) return;
    std::uint16_t count = 0;
    // The count is checked before any record is created. With the default minimum of 13 + 162 =
    // 175 bytes, a count of 10 stands for at least 1750 bytes of records.
    if (!f->readU16(count) || !f->checkCount(count, minRecordBytes(), L"a table count is larger than the file")) return;
    for (std::uint16_t i = 0; i < count; ++i) {
        CZorvDbTableRecord* rec = createRecord();
        if (!rec) return;
        rec->setDatabase(database());
        rec->read();
        if (f->failed()) {
            // The record cut short is dropped and reading stops, while the records added before it
            // stay in the table.
            forgetRecord(rec);
            delete rec;
            return;
        }
        rec->setOwnerId(objectId());
        // A refused record, such as one with an empty name, is dropped and the loop goes on with
        // the next. Of two records with the same name, the later one replaces the earlier.
        if (!add(rec)) {
            forgetRecord(rec);
            delete rec;
        }
    }
}

void CZorvDbTable::readTrailer()
{
    if (CZorvDbFiler* f = filer()) {
        // The value is not used; reading it moves the filer past the end of the framing.
        std::uint16_t trailer = 0;
        f->readU16(trailer);
    }
}
