#pragma once
// Linetype records (a dash pattern: positive dashes, negative gaps, 0 dots or solid) and the
// linetype table.
#include "win/windef.h"
#include "zorvdb/dbobject/zorvdbentsetiterator.h"
#include "zorvdb/dbobject/zorvdbtableiterator.h"

#include <vector>

class ZORVDB_EXPORT CZorvDbLTypeTableRecord : public CZorvDbTableRecord {
public:
    explicit CZorvDbLTypeTableRecord(CZorvDbDatabase* db = nullptr);
    ~CZorvDbLTypeTableRecord() override;
    // Copies name, dashes, pen-style array, description, pattern length and dash count.
    CZorvDbLTypeTableRecord& operator=(const CZorvDbLTypeTableRecord& src);

    void getDescription(wchar_t*& out) { out = m_description; }
    wchar_t* description() { return m_description; }
    void setDescription(const wchar_t* text);
    // The stored length; when it is 0 it is computed from the dashes first and kept.
    double getPatternLength();
    void setPatternLength(double length) { m_patternLength = length; }
    int getNumDashes();
    // Stores n and resizes the dashes to n (new ones 0.0); a negative n counts as 0.
    void setNumDashes(int n);
    // Range-checked (std::out_of_range beyond the dashes).
    double getDashAt(int i) const { return m_dashes.at(static_cast<std::size_t>(i)); }
    void setDashAt(int i, double length);
    const std::vector<double>& dashes() const { return m_dashes; }
    // Fills `style` (allocated by the caller with one word per dash) with the dash lengths in
    // pen units; false and style null when the pattern has fewer than two dashes.
    bool getPenStyle(DWORD*& style, double factor);

    int addRefEntity(const CZorvDbObjectId& id);
    int removeRefEntity(const CZorvDbObjectId& id);
    int getNumEntity() const { return static_cast<int>(m_entities.size()); }
    int addLayerId(const CZorvDbObjectId& id);
    int removeLayerId(const CZorvDbObjectId& id);
    int getNumLayer() const { return static_cast<int>(m_layers.size()); }
    ZorvDbIdSet* getEntitySet() { return &m_entities; }
    ZorvDbIdSet* getLayerSet() { return &m_layers; }
    bool newIterator(CZorvDbEntSetIterator*& it, bool atStart = true) const;

    void save() override;
    void read() override;

private:
    std::vector<double> m_dashes;
    DWORD m_penStyle[32] = {};
    wchar_t m_description[kZorvDbNameUnits] = {};
    double m_patternLength = 0.0;
    std::int32_t m_numDashes = 0;
    ZorvDbIdSet m_entities;
    ZorvDbIdSet m_layers;
};

class ZORVDB_EXPORT CZorvDbLTypeTable : public CZorvDbTable {
public:
    explicit CZorvDbLTypeTable(CZorvDbDatabase* db = nullptr);
    ~CZorvDbLTypeTable() override;
    // An iterator over this table typed with its record class (the caller deletes it).
    using CZorvDbTable::newIterator;
    bool newIterator(CZorvDbTableIteratorT<CZorvDbLTypeTableRecord>*& it, bool atStart = true) const
    {
        return makeIterator(it, atStart);
    }

    // "CONTINUOUS", "ByLayer", "ByBlock", "Hidden"; "ByLayer" becomes current.
    void initLinetypeTable();
    using CZorvDbTable::getRecord;
    bool getRecord(const wchar_t* name, CZorvDbLTypeTableRecord*& rec, bool = false) const;
    // "CONTINUOUS", linetypes in use and the current linetype are refused.
    bool removeRecord(const wchar_t* name);
    bool addRefEntity(const CZorvDbObjectId& entityId);
    bool removeEntity(const CZorvDbObjectId& entityId);

    CZorvDbLTypeTableRecord* currentRecord() const { return m_current; }
    void setCurrentRecord(CZorvDbLTypeTableRecord* rec) { m_current = rec; }

    void save() override;
    void read() override;

protected:
    CZorvDbTableRecord* createRecord() override { return new CZorvDbLTypeTableRecord(database()); }
    std::uint64_t minRecordBytes() const override { return 13 + 162 + 4 + 8 + 162; }

private:
    CZorvDbLTypeTableRecord* m_current = nullptr;
};

using CZorvDbLTypeTableIterator = CZorvDbTableIteratorT<CZorvDbLTypeTableRecord>;
