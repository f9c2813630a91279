#pragma once
// CZorvDbTableIterator: walks a table's records in name order, forward or backward.
// The per-table iterators add typed getRecord and seek. An iterator must not outlive a change
// of its table at its position.
#include "zorvdb/dbobject/zorvdbtable.h"

class ZORVDB_EXPORT CZorvDbTableIterator {
public:
    explicit CZorvDbTableIterator(const CZorvDbTable* table);
    virtual ~CZorvDbTableIterator() = default;

    // With true, goes to the first record; with false, stays.
    void start(bool toFirst = true);
    // Past the last record.
    bool done() const;
    // Forward to the next record, or back to the previous one; stepping back from past the end
    // reaches the last record, stepping back from the first goes past the end.
    void step(bool forward = true);
    bool getRecordId(CZorvDbObjectId& id) const;
    bool getRecord(CZorvDbTableRecord*& rec, bool includeErased = false) const;
    bool seek(const CZorvDbObjectId& id);
    bool seek(const CZorvDbTableRecord* rec);

protected:
    const CZorvDbTable* m_table;
    ZorvDbNameMap::const_iterator m_pos;
};

// A table iterator typed with its record class.
template <typename Record>
class CZorvDbTableIteratorT : public CZorvDbTableIterator {
public:
    using CZorvDbTableIterator::CZorvDbTableIterator;
    using CZorvDbTableIterator::getRecord;
    using CZorvDbTableIterator::seek;
    bool getRecord(Record*& rec) const
    {
        CZorvDbTableRecord* r = nullptr;
        const bool ok = CZorvDbTableIterator::getRecord(r, false);
        rec = static_cast<Record*>(r);
        return ok;
    }
    bool seek(Record* rec) { return CZorvDbTableIterator::seek(static_cast<const CZorvDbTableRecord*>(rec)); }
};
