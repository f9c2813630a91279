#pragma once
// CZorvDbBlockTable: the block records (the spaces and the block definitions) and the current
// space into which new entities go. It is written last in the drawing file.
#include "zorvdb/dbobject/zorvdbblocktablerecord.h"
#include "zorvdb/dbobject/zorvdbtableiterator.h"

class ZORVDB_EXPORT CZorvDbBlockTable : public CZorvDbTable {
public:
    explicit CZorvDbBlockTable(CZorvDbDatabase* db = nullptr);
    ~CZorvDbBlockTable() override;
    // An iterator over this table typed with its record class (the caller deletes it).
    using CZorvDbTable::newIterator;
    bool newIterator(CZorvDbTableIteratorT<CZorvDbBlockTableRecord>*& it, bool atStart = true) const
    {
        return makeIterator(it, atStart);
    }

    // "PAPER_SPACE" (when asked) and "MODEL_SPACE", which becomes the current space.
    void initBlockTable(bool withPaperSpace);
    // The block record of exactly that name becomes the current space.
    bool SetCurentSpace(const wchar_t* name);
    CZorvDbBlockTableRecord* currentSpace() const { return m_current; }
    void setCurrentSpace(CZorvDbBlockTableRecord* rec) { m_current = rec; }
    // The entity of the current space with that hard identifier (null when none).
    CZorvDbObjectId getObjectId(std::uint64_t hardId) const;
    // Deletes a block record and its entities; the current space and blocks that inserts
    // use are refused.
    bool removeRecord(const wchar_t* name);
    using CZorvDbTable::getRecord;
    bool getRecord(const wchar_t* name, CZorvDbBlockTableRecord*& rec, bool = false) const;

    void save() override;
    void read() override;

protected:
    void onReplace(CZorvDbTableRecord* oldRec, CZorvDbTableRecord* newRec) override;

private:
    CZorvDbBlockTableRecord* m_current = nullptr;
};

using CZorvDbBlockTableIterator = CZorvDbTableIteratorT<CZorvDbBlockTableRecord>;
