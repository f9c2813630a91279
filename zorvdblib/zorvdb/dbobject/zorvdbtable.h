#pragma once
// CZorvDbTable: a symbol table. It owns its records and keys them by name in plain UTF-16
// code-unit order (case-sensitive: "A" before "a", "10" before "2"); every walk, and the order
// of the records in the drawing file, follows that order. Lookups by name retry the upper-case
// and then the lower-case spelling.
#include "mfc/utf16io.h"
#include "zorvdb/dbobject/zorvdbtablerecord.h"

#include <cstdint>
#include <map>
#include <new>
#include <string>

class CZorvDbTableIterator;

// Names in UTF-16 code-unit order.
struct ZorvDbNameLess {
    bool operator()(const std::wstring& a, const std::wstring& b) const { return utf16::Compare(a, b) < 0; }
};
using ZorvDbNameMap = std::map<std::wstring, CZorvDbObjectId, ZorvDbNameLess>;

class ZORVDB_EXPORT CZorvDbTable : public CZorvDbObject {
public:
    ~CZorvDbTable() override;

    void makeProperty() override {}

    bool has(const wchar_t* name) const;
    bool has(const CZorvDbObjectId& id) const;
    // By name: exact, then (when `id` is still null) upper case, then lower case.
    bool getAt(const wchar_t* name, CZorvDbObjectId& id, bool = false) const;
    // By the hard identifier stored in a drawing file; walks in name order.
    bool getAt(std::uint64_t hardId, CZorvDbObjectId& id, bool = false) const;
    // Exact name only; `rec` unchanged when absent.
    bool getRecord(const wchar_t* name, CZorvDbTableRecord*& rec, bool = false) const;
    // Enters a record under its name; a record of the same name is replaced (deleted), and what
    // referred to it is re-linked to the new record. Empty names are refused.
    bool add(CZorvDbTableRecord* rec);
    bool add(CZorvDbObjectId& id, CZorvDbTableRecord* rec);
    bool newIterator(CZorvDbTableIterator*& it, bool atStart = true) const;
    // Renames a record of this table. A new name taken by another record, or refused by the
    // record (the layer "0"), leaves the table unchanged.
    bool reName(CZorvDbTableRecord* rec, const wchar_t* newName);

    const ZorvDbNameMap& nameMap() const { return m_names; }
    // Grows whenever a record joins, leaves or is renamed: what was looked up in the table
    // before is still valid while it stays the same.
    std::uint64_t changeCount() const { return m_changes; }
    int numRecords() const { return static_cast<int>(m_names.size()); }

protected:
    explicit CZorvDbTable(CZorvDbDatabase* db);
    CZorvDbTable(const CZorvDbTable&) = delete;
    CZorvDbTable& operator=(const CZorvDbTable&) = delete;

    // A new iterator of the table's own iterator class on this table; false when it cannot be
    // made.
    template <typename Iterator>
    bool makeIterator(Iterator*& it, bool atStart) const
    {
        it = new (std::nothrow) Iterator(this);
        if (!it) return false;
        if (atStart) it->start(true);
        return true;
    }
    // Deletes the record of that name and erases the name; false when absent.
    bool deleteRecord(const wchar_t* name);
    // Takes the record out of the map without deleting it.
    CZorvDbTableRecord* detachRecord(const wchar_t* name);
    // Called before a record replaced by add() is deleted.
    virtual void onReplace(CZorvDbTableRecord* oldRec, CZorvDbTableRecord* newRec);

    // The shared framing: u16 count, the records that are not erased, u16 0.
    void saveRecords();
    // The u16 count and the records of the framing, without its trailing u16 (for tables that
    // write more between them); false when the filer failed.
    bool saveRecordList();
    // Reads a u16 count and that many records made by createRecord().
    void readRecords();
    // Trailing u16 of the framing.
    void readTrailer();
    virtual CZorvDbTableRecord* createRecord() { return nullptr; }
    // Lets go of whatever a record read but not kept (refused or cut short) joined while it was
    // being read, before it is deleted.
    virtual void forgetRecord(CZorvDbTableRecord*) {}
    // Smallest size of one record of this table in the file (for count checks).
    virtual std::uint64_t minRecordBytes() const { return 13 + 162; }

private:
    ZorvDbNameMap m_names;
    std::uint64_t m_changes = 0;
};

// Converts a name to upper or lower case (simple per-character mapping).
ZORVDB_EXPORT std::wstring ZorvDbUpper(const std::wstring& s);
ZORVDB_EXPORT std::wstring ZorvDbLower(const std::wstring& s);
// Case-insensitive comparison of two names.
ZORVDB_EXPORT bool ZorvDbEqualNoCase(const wchar_t* a, const wchar_t* b);
