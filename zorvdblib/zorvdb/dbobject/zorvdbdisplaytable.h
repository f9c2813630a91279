#pragma once
// CZorvDbDisplayTable: the display records, one per space or block, and the one the views show.
// It is rebuilt at run time and not stored.
#include "zorvdb/dbobject/zorvdbdisplaytablerecord.h"
#include "zorvdb/dbobject/zorvdbtableiterator.h"

class ZORVDB_EXPORT CZorvDbDisplayTable : public CZorvDbTable {
public:
    explicit CZorvDbDisplayTable(CZorvDbDatabase* db = nullptr);
    ~CZorvDbDisplayTable() override;
    // An iterator over this table typed with its record class (the caller deletes it).
    using CZorvDbTable::newIterator;
    bool newIterator(CZorvDbTableIteratorT<CZorvDbDisplayTableRecord>*& it, bool atStart = true) const
    {
        return makeIterator(it, atStart);
    }

    void save() override {}
    void read() override {}

    CZorvDbDisplayTableRecord* getCurrentRecord() const { return m_current; }
    CZorvDbDisplayTableRecord* getPreviousRecord() const { return m_previous; }
    // Puts back a current and previous record noted before (block copies leave the view alone).
    void restoreCurrentRecords(CZorvDbDisplayTableRecord* current, CZorvDbDisplayTableRecord* previous)
    {
        m_current = current;
        m_previous = previous;
    }
    // The current record becomes the previous one and `rec` the current one.
    void setCurrentRecord(CZorvDbDisplayTableRecord* rec);
    void setCurrentRecord(const wchar_t* name);
    // A "MODEL_SPACE" record with the drawing limits, made current (nothing in the library calls it).
    void initDisplayTable();
    bool addEntity(const CZorvDbObjectId& entityId);
    using CZorvDbTable::getRecord;
    bool getRecord(const wchar_t* name, CZorvDbDisplayTableRecord*& rec, bool = false) const;

protected:
    void onReplace(CZorvDbTableRecord* oldRec, CZorvDbTableRecord* newRec) override;

private:
    CZorvDbDisplayTableRecord* m_current = nullptr;
    CZorvDbDisplayTableRecord* m_previous = nullptr;
};

using CZorvDbDisplayTableIterator = CZorvDbTableIteratorT<CZorvDbDisplayTableRecord>;
