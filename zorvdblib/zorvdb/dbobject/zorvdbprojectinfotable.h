#pragma once
// Project-information records (two numbers and a text) and their table, which also keeps two
// texts of its own; the host fills them and the library stores them.
#include "zorvdb/dbobject/zorvdbtableiterator.h"

class ZORVDB_EXPORT CZorvDbProjectInfoTableRecord : public CZorvDbTableRecord {
public:
    explicit CZorvDbProjectInfoTableRecord(CZorvDbDatabase* db = nullptr);
    ~CZorvDbProjectInfoTableRecord() override;
    CZorvDbProjectInfoTableRecord& operator=(const CZorvDbProjectInfoTableRecord& src);

    std::uint32_t value1() const { return m_value1; }
    void setValue1(std::uint32_t v) { m_value1 = v; }
    std::uint32_t value2() const { return m_value2; }
    void setValue2(std::uint32_t v) { m_value2 = v; }
    wchar_t* text() { return m_text; }
    void setText(const wchar_t* text) { ZorvDbCopyText(m_text, text, kZorvDbNameUnits); }
    // "*S<counter of the project-information table>" into `buffer` and as the name.
    void SetAutoName(wchar_t* buffer);

    void save() override;
    void read() override;

private:
    std::uint32_t m_value1 = 0;
    std::uint32_t m_value2 = 0;
    wchar_t m_text[kZorvDbNameUnits] = {};
};

class ZORVDB_EXPORT CZorvDbProjectInfoTable : public CZorvDbTable {
public:
    explicit CZorvDbProjectInfoTable(CZorvDbDatabase* db = nullptr);
    ~CZorvDbProjectInfoTable() override;
    // An iterator over this table typed with its record class (the caller deletes it).
    using CZorvDbTable::newIterator;
    bool newIterator(CZorvDbTableIteratorT<CZorvDbProjectInfoTableRecord>*& it, bool atStart = true) const
    {
        return makeIterator(it, atStart);
    }

    using CZorvDbTable::getRecord;
    bool getRecord(const wchar_t* name, CZorvDbProjectInfoTableRecord*& rec, bool = false) const;
    unsigned long GetNextName() const { return m_counter; }
    // Adds as every table does and counts the record, so that automatic names ("*S<n>")
    // never repeat and a second record does not replace the first.
    bool add(CZorvDbProjectInfoTableRecord* rec);
    bool add(CZorvDbObjectId& id, CZorvDbProjectInfoTableRecord* rec);
    void removeRecord(const wchar_t* name) { deleteRecord(name); }
    wchar_t* text1() { return m_text1; }
    wchar_t* text2() { return m_text2; }
    void setText1(const wchar_t* t) { ZorvDbCopyText(m_text1, t, kZorvDbNameUnits); }
    void setText2(const wchar_t* t) { ZorvDbCopyText(m_text2, t, kZorvDbNameUnits); }

    void save() override;
    void read() override;

protected:
    CZorvDbTableRecord* createRecord() override { return new CZorvDbProjectInfoTableRecord(database()); }
    std::uint64_t minRecordBytes() const override { return 13 + 162 + 170; }

private:
    wchar_t m_text1[kZorvDbNameUnits] = {};
    wchar_t m_text2[kZorvDbNameUnits] = {};
    std::uint32_t m_word = 0;
    std::uint32_t m_counter = 0;
};

using CZorvDbProjectInfoTableIterator = CZorvDbTableIteratorT<CZorvDbProjectInfoTableRecord>;
