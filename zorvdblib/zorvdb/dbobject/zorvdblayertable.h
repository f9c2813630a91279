#pragma once
// Layer records (colour, linetype, off and locked flags, line weight, the entities on the
// layer) and the layer table; helpers that label and draw line weights.
#include "mfc/atltypes.h"
#include "mfc/cstring.h"
#include "win/windef.h"
#include "zorvdb/dbobject/zorvdbentsetiterator.h"
#include "zorvdb/dbobject/zorvdbtableiterator.h"

class CZorvDbColorTableRecord;
class CZorvDbLTypeTableRecord;

class ZORVDB_EXPORT CZorvDbLayerTableRecord : public CZorvDbTableRecord {
public:
    explicit CZorvDbLayerTableRecord(CZorvDbDatabase* db = nullptr);
    ~CZorvDbLayerTableRecord() override;
    // Copies name, status, both identifiers and the line weight (not the entity set).
    CZorvDbLayerTableRecord& operator=(const CZorvDbLayerTableRecord& src);

    std::uint8_t status() const { return m_status; }
    void setStatus(std::uint8_t status) { m_status = status; }
    void resetStatus() { m_status = 0; }
    bool isOff() const { return m_status & 1; }
    void setIsOff(bool off);
    bool isLocked() const { return m_status & 2; }
    void setIsLocked(bool locked);

    CZorvDbObjectId getColorId() const { return m_colorId; }
    // Stores the identifier only.
    void setColorId(const CZorvDbObjectId& id) { m_colorId = id; }
    CZorvDbColorTableRecord* colorRecord() const;
    COLORREF getColorValue() const;
    CZorvDbObjectId getLinetypeId() const { return m_linetypeId; }
    CZorvDbObjectId getThreadId() const { return m_linetypeId; }
    CZorvDbLTypeTableRecord* linetypeRecord() const;
    // Leaves the old linetype's layer set, joins the new one's.
    void setLinetypeId(const CZorvDbObjectId& id);
    ZorvDb::LineWeight getLineWeight() const { return m_lineWeight; }
    void setLineWeight(ZorvDb::LineWeight weight) { m_lineWeight = weight; }

    int addRefEntity(const CZorvDbObjectId& id);
    int removeRefEntity(const CZorvDbObjectId& id);
    int getNumEntity() const { return static_cast<int>(m_entities.size()); }
    ZorvDbIdSet* getEntitySet() { return &m_entities; }
    bool newIterator(CZorvDbEntSetIterator*& it, bool atStart = true) const;

    // As the record base, except that the layer "0" keeps its name.
    void setName(const wchar_t* name) override;
    void save() override;
    void read() override;

private:
    std::uint8_t m_status = 0;
    CZorvDbObjectId m_colorId;
    CZorvDbObjectId m_linetypeId;
    ZorvDb::LineWeight m_lineWeight = ZorvDb::kLnWt000;
    ZorvDbIdSet m_entities;
};

class ZORVDB_EXPORT CZorvDbLayerTable : public CZorvDbTable {
public:
    explicit CZorvDbLayerTable(CZorvDbDatabase* db = nullptr);
    ~CZorvDbLayerTable() override;
    // An iterator over this table typed with its record class (the caller deletes it).
    using CZorvDbTable::newIterator;
    bool newIterator(CZorvDbTableIteratorT<CZorvDbLayerTableRecord>*& it, bool atStart = true) const
    {
        return makeIterator(it, atStart);
    }

    // "PipeLine", "WeldNum", "Dimension", "0"; "0" becomes current.
    void initLayerTable();
    using CZorvDbTable::getRecord;
    bool getRecord(const wchar_t* name, CZorvDbLayerTableRecord*& rec, bool = false) const;
    // "0" is refused with a message; layers with entities and the current layer without one.
    bool removeRecord(const wchar_t* name);
    bool addRefEntity(const CZorvDbObjectId& entityId);
    bool removeEntity(const CZorvDbObjectId& entityId);

    CZorvDbLayerTableRecord* currentRecord() const { return m_current; }
    void setCurrentRecord(CZorvDbLayerTableRecord* rec) { m_current = rec; }

    void save() override;
    void read() override;

protected:
    CZorvDbTableRecord* createRecord() override { return new CZorvDbLayerTableRecord(database()); }
    // A layer read but not kept leaves the layer sets of its colour and linetype.
    void forgetRecord(CZorvDbTableRecord* rec) override;
    std::uint64_t minRecordBytes() const override { return 13 + 162 + 22; }

private:
    CZorvDbLayerTableRecord* m_current = nullptr;
};

using CZorvDbLayerTableIterator = CZorvDbTableIteratorT<CZorvDbLayerTableRecord>;

// "-3" Default, "-2" ByBlock, "-1" ByLayer (any case); otherwise w / 100 formatted "%.2f mm".
ZORVDB_EXPORT CStringW _getStrWeight(CStringW weight);
// The rectangle with top and bottom moved in by the bar inset of a line weight.
ZORVDB_EXPORT CRect _getBoundary(CRect rect, int weight);
