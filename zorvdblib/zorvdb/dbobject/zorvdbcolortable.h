#pragma once
// Colour records (one per colour index in use, named by the index in decimal) and the colour table.
#include "mfc/cstring.h"
#include "win/windef.h"
#include "zorvdb/dbobject/zorvdbentsetiterator.h"
#include "zorvdb/dbobject/zorvdbtableiterator.h"

constexpr int kZorvDbColorNameUnits = 10;

class ZORVDB_EXPORT CZorvDbColorTableRecord : public CZorvDbTableRecord {
public:
    explicit CZorvDbColorTableRecord(CZorvDbDatabase* db = nullptr);
    ~CZorvDbColorTableRecord() override;
    // Copies name, colour name, colour and modified flag (not the sets).
    CZorvDbColorTableRecord& operator=(const CZorvDbColorTableRecord& src);

    // The name read as a decimal integer (0 for a name that is no number).
    int colorIndex() const;
    BYTE red() const { return GetRValue(m_color); }
    BYTE green() const { return GetGValue(m_color); }
    BYTE blue() const { return GetBValue(m_color); }
    COLORREF getColor() const { return m_color; }
    void setColor(COLORREF value) { m_color = value; }
    bool isColorModified() const { return m_modified; }
    void setColorModified(bool modified) { m_modified = modified; }
    wchar_t* getColorName() { return m_colorName; }
    // At most 9 characters are kept.
    void setColorName(const wchar_t* name);
    void getNaturColorName(CStringW& out);

    int addRefEntity(const CZorvDbObjectId& id);
    int removeRefEntity(const CZorvDbObjectId& id);
    int getNumEntity() const { return static_cast<int>(m_entities.size()); }
    int addLayerId(const CZorvDbObjectId& id);
    int removeLayerId(const CZorvDbObjectId& id);
    int getNumLayer() const { return static_cast<int>(m_layers.size()); }
    ZorvDbIdSet* getEntitySetPtr() { return &m_entities; }
    ZorvDbIdSet* getLayerSet() { return &m_layers; }
    // `out` becomes the entity set, with the entities of the layers of this colour when asked.
    int getEntitySet(ZorvDbIdSet& out, bool withLayers) const;
    bool newIterator(CZorvDbEntSetIterator*& it, bool atStart = true) const;

    void save() override;
    void read() override;

private:
    wchar_t m_colorName[kZorvDbColorNameUnits] = {};
    COLORREF m_color = 0;
    bool m_modified = false;
    ZorvDbIdSet m_entities;
    ZorvDbIdSet m_layers;
};

class ZORVDB_EXPORT CZorvDbColorTable : public CZorvDbTable {
public:
    explicit CZorvDbColorTable(CZorvDbDatabase* db = nullptr);
    ~CZorvDbColorTable() override;
    // An iterator over this table typed with its record class (the caller deletes it).
    using CZorvDbTable::newIterator;
    bool newIterator(CZorvDbTableIteratorT<CZorvDbColorTableRecord>*& it, bool atStart = true) const
    {
        return makeIterator(it, atStart);
    }

    // The records "0" to "7" and "256" with their palette colours; "256" becomes current.
    void initColorTable();
    using CZorvDbTable::getRecord;
    bool getRecord(const wchar_t* name, CZorvDbColorTableRecord*& rec, bool = false) const;
    // The first record, in name order and not erased, whose colour is `value` (all 32 bits).
    bool getRecord(COLORREF value, CZorvDbColorTableRecord*& rec, bool = false) const;
    // The record of a colour index, created with the palette colour when missing; null for an
    // index outside the palette.
    CZorvDbColorTableRecord* recordOfIndex(int index);

    bool addRefEntity(const CZorvDbObjectId& entityId);
    bool removeEntity(const CZorvDbObjectId& entityId);

    CZorvDbColorTableRecord* currentRecord() const { return m_current; }
    void setCurrentRecord(CZorvDbColorTableRecord* rec) { m_current = rec; }

    void save() override;
    void read() override;

protected:
    CZorvDbTableRecord* createRecord() override { return new CZorvDbColorTableRecord(database()); }
    std::uint64_t minRecordBytes() const override { return 13 + 162 + 25; }

private:
    CZorvDbColorTableRecord* m_current = nullptr;
};

using CZorvDbColorTableIterator = CZorvDbTableIteratorT<CZorvDbColorTableRecord>;

// The colour of the colour record that the identifier names.
ZORVDB_EXPORT COLORREF getColor(const CZorvDbObjectId& id);
