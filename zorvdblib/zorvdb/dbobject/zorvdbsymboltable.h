#pragma once
// Symbol definitions (an outline of points with pen marks around a base point) and the symbol
// table, which names new definitions "*S<n>" with a counter it keeps in the drawing file.
#include "zorvdb/dbobject/zorvdbsympoint.h"
#include "zorvdb/dbobject/zorvdbtableiterator.h"
#include "zorvge/gemath/zorvgepoint3d.h"

#include <vector>

class ZORVDB_EXPORT CZorvDbSymbolTableRecord : public CZorvDbTableRecord {
public:
    explicit CZorvDbSymbolTableRecord(CZorvDbDatabase* db = nullptr);
    ~CZorvDbSymbolTableRecord() override;
    // Copies the name, the points and the base point; the target's entity set is emptied.
    CZorvDbSymbolTableRecord& operator=(const CZorvDbSymbolTableRecord& src);

    void SetBase(const CZorvGePoint3d& base) { m_base = base; }
    void SetBase(const CZorvGePoint2d& base) { m_base.set(base.x, base.y, 0.0); }
    void SetBase(double x, double y, double z) { m_base.set(x, y, z); }
    CZorvGePoint2d GetBase2() const { return CZorvGePoint2d(m_base.x, m_base.y); }
    CZorvGePoint3d GetBase3() const { return m_base; }

    unsigned long NumPoints() const { return static_cast<unsigned long>(m_points.size()); }
    // Outside the outline (or on an empty one): a default point.
    CZorvDbSymPoint GetPointAt(unsigned long i) const;
    CZorvDbSymPoint GetStartPoint() const;
    CZorvDbSymPoint GetEndPoint() const;
    void AppendPoint(const CZorvDbSymPoint& p) { m_points.push_back(p); }
    std::vector<CZorvDbSymPoint>& points() { return m_points; }
    // Writes "*S<counter>" of the symbol table into `buffer` (81 units) and takes that name.
    void SetAutoName(wchar_t* buffer);

    int addRefEntity(const CZorvDbObjectId& id);
    int removeRefEntity(const CZorvDbObjectId& id);
    int getNumEntity() const { return static_cast<int>(m_entities.size()); }
    ZorvDbIdSet* getEntitySet() { return &m_entities; }

    void save() override;
    void read() override;

private:
    std::vector<CZorvDbSymPoint> m_points;
    ZorvDbIdSet m_entities;
    CZorvGePoint3d m_base;
};

class ZORVDB_EXPORT CZorvDbSymbolTable : public CZorvDbTable {
public:
    explicit CZorvDbSymbolTable(CZorvDbDatabase* db = nullptr);
    ~CZorvDbSymbolTable() override;
    // An iterator over this table typed with its record class (the caller deletes it).
    using CZorvDbTable::newIterator;
    bool newIterator(CZorvDbTableIteratorT<CZorvDbSymbolTableRecord>*& it, bool atStart = true) const
    {
        return makeIterator(it, atStart);
    }

    // Counts the add and makes the record current, then adds as every table does.
    bool add(CZorvDbSymbolTableRecord* rec);
    bool add(CZorvDbObjectId& id, CZorvDbSymbolTableRecord* rec);
    using CZorvDbTable::getRecord;
    bool getRecord(const wchar_t* name, CZorvDbSymbolTableRecord*& rec, bool = false) const;
    unsigned long GetNextName() const { return m_counter; }
    void setNextName(std::uint32_t counter) { m_counter = counter; }
    // "*S<counter - 1>" into `buffer` and the identifier of that definition (null when absent).
    CZorvDbObjectId GetLastName(wchar_t* buffer) const;
    // Empties the table and forgets the current definition; the counter keeps its value. The
    // definitions stay allocated (symbol entities may still point at them) until the table ends.
    void initSymbolTable();
    // Definitions that symbol entities use are refused.
    bool removeRecord(const wchar_t* name);
    // Enters a symbol entity in its definition's entity set (found through the entity).
    bool addRefEntity(const CZorvDbObjectId& symbolId);
    CZorvDbSymbolTableRecord* currentRecord() const { return m_current; }

    void save() override;
    void read() override;

protected:
    CZorvDbTableRecord* createRecord() override { return new CZorvDbSymbolTableRecord(database()); }
    std::uint64_t minRecordBytes() const override { return 13 + 162 + 24 + 4; }

private:
    CZorvDbSymbolTableRecord* m_current = nullptr;
    std::uint32_t m_counter = 0;
    std::vector<CZorvDbTableRecord*> m_retired;
};

using CZorvDbSymbolTableIterator = CZorvDbTableIteratorT<CZorvDbSymbolTableRecord>;

// "*S<n>" into an 81-unit buffer.
ZORVDB_EXPORT void ZorvDbAutoName(wchar_t* buffer, unsigned long n);
