#pragma once
// Revision records (a number and three texts) and the revision table.
#include "zorvdb/dbobject/zorvdbtableiterator.h"

class ZORVDB_EXPORT CZorvDbRevisionTableRecord : public CZorvDbTableRecord {
public:
    static constexpr int kShortUnits = 32;
    static constexpr int kLongUnits = 256;

    explicit CZorvDbRevisionTableRecord(CZorvDbDatabase* db = nullptr);
    ~CZorvDbRevisionTableRecord() override;
    CZorvDbRevisionTableRecord& operator=(const CZorvDbRevisionTableRecord& src);

    std::uint32_t value() const { return m_value; }
    void setValue(std::uint32_t v) { m_value = v; }
    wchar_t* shortText() { return m_short; }
    wchar_t* text1() { return m_text1; }
    wchar_t* text2() { return m_text2; }
    void setShortText(const wchar_t* t) { ZorvDbCopyText(m_short, t, kShortUnits); }
    void setText1(const wchar_t* t) { ZorvDbCopyText(m_text1, t, kLongUnits); }
    void setText2(const wchar_t* t) { ZorvDbCopyText(m_text2, t, kLongUnits); }
    void SetAutoName(wchar_t* buffer);

    void save() override;
    void read() override;

private:
    std::uint32_t m_value = 0;
    wchar_t m_short[kShortUnits] = {};
    wchar_t m_text1[kLongUnits] = {};
    wchar_t m_text2[kLongUnits] = {};
};

class ZORVDB_EXPORT CZorvDbRevisionTable : public CZorvDbTable {
public:
    explicit CZorvDbRevisionTable(CZorvDbDatabase* db = nullptr);
    ~CZorvDbRevisionTable() override;
    // An iterator over this table typed with its record class (the caller deletes it).
    using CZorvDbTable::newIterator;
    bool newIterator(CZorvDbTableIteratorT<CZorvDbRevisionTableRecord>*& it, bool atStart = true) const
    {
        return makeIterator(it, atStart);
    }

    using CZorvDbTable::getRecord;
    bool getRecord(const wchar_t* name, CZorvDbRevisionTableRecord*& rec, bool = false) const;
    unsigned long GetNextName() const { return m_counter; }
    // Adds as every table does and counts the record, so that automatic names ("*S<n>")
    // never repeat and a second record does not replace the first.
    bool add(CZorvDbRevisionTableRecord* rec);
    bool add(CZorvDbObjectId& id, CZorvDbRevisionTableRecord* rec);
    void removeRecord(const wchar_t* name) { deleteRecord(name); }

    void save() override;
    void read() override;

protected:
    CZorvDbTableRecord* createRecord() override { return new CZorvDbRevisionTableRecord(database()); }
    std::uint64_t minRecordBytes() const override { return 13 + 162 + 4 + 164 + 1024; }

private:
    std::uint32_t m_counter = 0;
};

using CZorvDbRevisionTableIterator = CZorvDbTableIteratorT<CZorvDbRevisionTableRecord>;
