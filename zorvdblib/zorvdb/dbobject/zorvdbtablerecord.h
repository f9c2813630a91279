#pragma once
// CZorvDbTableRecord: a named record of a symbol table. The name holds at most 80 characters;
// in the drawing file it is the whole 81-unit UTF-16 buffer (162 bytes) after the object header.
#include "zorvdb/dbobject/zorvdbidset.h"
#include "zorvdb/zorvdbobject.h"

using ZorvDbIdSet = CZorvDbIdSet;

class ZORVDB_EXPORT CZorvDbTableRecord : public CZorvDbObject {
public:
    ~CZorvDbTableRecord() override;

    // Object header, then the name buffer.
    void save() override;
    void read() override;
    void makeProperty() override {}

    // The name buffer itself.
    wchar_t* getName() { return m_name; }
    const wchar_t* getName() const { return m_name; }
    // Copies the name and its terminator (room for 81 units).
    void getName(wchar_t* buffer) const;
    // Stores a copy of `name`, cut to 80 characters; the caller's text is left as it is.
    // The record is not re-keyed in its table (see CZorvDbTable::reName).
    virtual void setName(const wchar_t* name);

protected:
    explicit CZorvDbTableRecord(CZorvDbDatabase* db);
    CZorvDbTableRecord(const CZorvDbTableRecord& src);
    // Copies the name only (the records' own assignments copy their fields).
    void copyNameFrom(const CZorvDbTableRecord& src);

private:
    wchar_t m_name[kZorvDbNameUnits] = {};
};

// Copies at most `units - 1` characters of `src` into `dst` and terminates it.
ZORVDB_EXPORT void ZorvDbCopyText(wchar_t* dst, const wchar_t* src, int units);
