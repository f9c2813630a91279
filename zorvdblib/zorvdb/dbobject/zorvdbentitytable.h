#pragma once
// The entity table: one record per entity kind ("LINE", "DIMENSION", ...) listing every entity
// of that kind in the database. It is rebuilt at run time and not stored by the database.
#include "zorvdb/dbobject/zorvdbentsetiterator.h"
#include "zorvdb/dbobject/zorvdbtableiterator.h"

#include <array>
#include <cstddef>
#include <cstdint>

class ZORVDB_EXPORT CZorvDbEntityTableRecord : public CZorvDbTableRecord {
public:
    explicit CZorvDbEntityTableRecord(CZorvDbDatabase* db = nullptr);
    ~CZorvDbEntityTableRecord() override;

    int addEntity(const CZorvDbObjectId& id);
    void addEntities(const CZorvDbObjectId* ids, std::size_t count, bool ascending = false)
    {
        m_entities.addAll(ids, count, ascending);
    }
    int removeEntity(const CZorvDbObjectId& id);
    int getNumEntity() const { return static_cast<int>(m_entities.size()); }
    const ZorvDbIdSet& entities() const { return m_entities; }
    bool newIterator(CZorvDbEntSetIterator*& it, bool atStart = true) const;

private:
    ZorvDbIdSet m_entities;
};

class ZORVDB_EXPORT CZorvDbEntityTable : public CZorvDbTable {
public:
    explicit CZorvDbEntityTable(CZorvDbDatabase* db = nullptr);
    ~CZorvDbEntityTable() override;
    // An iterator over this table typed with its record class (the caller deletes it).
    using CZorvDbTable::newIterator;
    bool newIterator(CZorvDbTableIteratorT<CZorvDbEntityTableRecord>*& it, bool atStart = true) const
    {
        return makeIterator(it, atStart);
    }

    // The kind name of `type` goes into `name` (81 units; unchanged for a kind without name);
    // true with the record when the table has it.
    bool has(ZorvDb::ClassType type, wchar_t* name, CZorvDbEntityTableRecord*& rec) const;
    using CZorvDbTable::has;
    bool addEntity(const CZorvDbObjectId& entityId);
    // The same as addEntity() of each of `count` identifiers in turn (neighbours of one kind
    // join their record's set together); `ascending` as CZorvDbIdSet::addAll takes it.
    void addEntities(const CZorvDbObjectId* ids, std::size_t count, bool ascending = false);
    bool removeEntity(const CZorvDbObjectId& entityId);
    // Refused while the record still lists entities.
    bool removeRecord(const wchar_t* name);
    using CZorvDbTable::getRecord;
    bool getRecord(const wchar_t* name, CZorvDbEntityTableRecord*& rec, bool = false) const;

    void save() override;
    void read() override;

    // The kind name of a class type, or null for kinds that are not listed (cobwebs).
    static const wchar_t* kindName(int type);

protected:
    CZorvDbTableRecord* createRecord() override { return new CZorvDbEntityTableRecord(database()); }

private:
    // The record of a kind, remembered while the table does not change (entities join and
    // leave by the hundred thousand when drawings are read and closed).
    CZorvDbEntityTableRecord* recordOf(int type) const;
    mutable std::uint64_t m_kindsAt = ~std::uint64_t(0);
    mutable std::array<CZorvDbEntityTableRecord*, 32> m_kinds {};
};

using CZorvDbEntityTableIterator = CZorvDbTableIteratorT<CZorvDbEntityTableRecord>;
