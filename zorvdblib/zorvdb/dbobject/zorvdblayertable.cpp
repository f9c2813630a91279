/*
 * Holds the layers of a drawing, each with its colour, linetype, status bits, line weight and the
 * set of entities on it. The table passes entity additions and removals on to the layer the entity
 * itself names. Colour and linetype records keep sets of the layers that use them: setLinetypeId()
 * updates the linetype's set itself, while setColorId() only stores, so reading and removing a
 * layer update the colour's set in a separate step. A layer is read back in the same field order
 * as it is saved. Two helpers at the end turn line weights into labels and bar rectangles.
 */
#include "zorvdb/dbobject/zorvdblayertable.h"

#include "zorvdb/dbobject/dbentity/zorvdbentity.h"
#include "zorvdb/dbobject/zorvdbcolortable.h"
#include "zorvdb/dbobject/zorvdblinetypetable.h"
#include "zorvdb/zorvdbdatabase.h"
#include "zorvdb/zorvdbfiler.h"
#include "zorvdb/zorvdbhelpers.h"
#include "zorvdb/zorvdbhost.h"

CZorvDbLayerTableRecord::CZorvDbLayerTableRecord(CZorvDbDatabase* db) : CZorvDbTableRecord(db)
{
    setClassType(ZorvDb::kLayerTableRecord);
}

CZorvDbLayerTableRecord::~CZorvDbLayerTableRecord() = default;

CZorvDbLayerTableRecord& CZorvDbLayerTableRecord::operator=(const CZorvDbLayerTableRecord& src)
{
    if (this == &src) return *this;
    copyNameFrom(src);
    m_status = src.m_status;
    m_colorId = src.m_colorId;
    m_linetypeId = src.m_linetypeId;
    m_lineWeight = src.m_lineWeight;
    return *this;
}

// Value 1 in the status marks the layer as off and value 2 as locked. Each setter leaves the other
// bits alone: a status of 3 becomes 2 when the layer is switched on.
void CZorvDbLayerTableRecord::setIsOff(bool off) { m_status = off ? (m_status | 1) : (m_status & ~1); }
void CZorvDbLayerTableRecord::setIsLocked(bool locked) { m_status = locked ? (m_status | 2) : (m_status & ~2); }

CZorvDbColorTableRecord* CZorvDbLayerTableRecord::colorRecord() const
{
    return static_cast<CZorvDbColorTableRecord*>(m_colorId.getPObject());
}

CZorvDbLTypeTableRecord* CZorvDbLayerTableRecord::linetypeRecord() const
{
    return static_cast<CZorvDbLTypeTableRecord*>(m_linetypeId.getPObject());
}

COLORREF CZorvDbLayerTableRecord::getColorValue() const
{
    const CZorvDbColorTableRecord* c = colorRecord();
    // A layer without a colour record answers white.
    return c ? RGB(c->red(), c->green(), c->blue()) : RGB(255, 255, 255);
}

void CZorvDbLayerTableRecord::setLinetypeId(const CZorvDbObjectId& id)
{
    // The old linetype has to be left before m_linetypeId is overwritten, because linetypeRecord()
    // resolves through that member; the second call then finds the new one.
    if (CZorvDbLTypeTableRecord* old = linetypeRecord()) old->removeLayerId(objectId());
    m_linetypeId = id;
    if (CZorvDbLTypeTableRecord* lt = linetypeRecord()) lt->addLayerId(objectId());
}

int CZorvDbLayerTableRecord::addRefEntity(const CZorvDbObjectId& id)
{
    m_entities.add(id);
    return getNumEntity();
}

int CZorvDbLayerTableRecord::removeRefEntity(const CZorvDbObjectId& id)
{
    m_entities.erase(id);
    return getNumEntity();
}

bool CZorvDbLayerTableRecord::newIterator(CZorvDbEntSetIterator*& it, bool atStart) const
{
    // The iterator points at m_entities itself, so it must not outlive this record.
    return CZorvDbEntSetIterator::make(m_entities, it, atStart);
}

void CZorvDbLayerTableRecord::setName(const wchar_t* name)
{
    // The test looks at the present name, not the new one: a record can be given the name "0", as
    // initLayerTable() does, but a later renaming is ignored without a message.
    if (std::wstring(getName()) == L"0") return;
    CZorvDbTableRecord::setName(name);
}

void CZorvDbLayerTableRecord::save()
{
    CZorvDbTableRecord::save();
    CZorvDbFiler* f = filer();
    if (!f) return;
    // These fields take 1 + 1 + 8 + 8 + 4 = 22 bytes, the last term in minRecordBytes(). A change
    // here has to be made in read() and in that sum too.
    f->writeU8(m_status);
    // read() takes this byte into `unused`; without it the fields after it would shift.
    f->writeU8(0);
    f->writeU64(m_colorId.isNull() ? 0 : m_colorId.getPObject()->hardObjectId());
    f->writeU64(m_linetypeId.isNull() ? 0 : m_linetypeId.getPObject()->hardObjectId());
    f->writeI32(m_lineWeight);
}

void CZorvDbLayerTableRecord::read()
{
    CZorvDbTableRecord::read();
    CZorvDbFiler* f = filer();
    CZorvDbDatabase* db = database();
    if (!f || !db) return;
    std::uint8_t status = 0, unused = 0;
    std::uint64_t colorHandle = 0, linetypeHandle = 0;
    std::int32_t weight = 0;
    // All fields go into locals first, so a read that fails midway leaves this class's members as
    // they were, though the base part has been read by then.
    if (!f->readU8(status) || !f->readU8(unused) || !f->readU64(colorHandle) || !f->readU64(linetypeHandle) ||
        !f->readI32(weight))
        return;
    m_status = status;
    // A reference that matches no record falls back to the colour "7" and the linetype
    // "CONTINUOUS", so that every layer can be drawn.
    CZorvDbObjectId colorId;
    if (!db->colorTable()->getAt(colorHandle, colorId)) {
        colorId.setNull();
        db->colorTable()->getAt(L"7", colorId);
    }
    m_colorId = colorId;
    // Storing m_colorId does not touch the colour's layer set, so the layer joins it here;
    // removeRecord() and forgetRecord() take it out again.
    if (CZorvDbColorTableRecord* c = colorRecord()) c->addLayerId(objectId());
    CZorvDbObjectId linetypeId;
    if (!db->linetypeTable()->getAt(linetypeHandle, linetypeId)) {
        linetypeId.setNull();
        db->linetypeTable()->getAt(L"CONTINUOUS", linetypeId);
    }
    setLinetypeId(linetypeId);
    m_lineWeight = static_cast<ZorvDb::LineWeight>(weight);
}

CZorvDbLayerTable::CZorvDbLayerTable(CZorvDbDatabase* db) : CZorvDbTable(db) { setClassType(ZorvDb::kLayerTable); }

CZorvDbLayerTable::~CZorvDbLayerTable() = default;

void CZorvDbLayerTable::initLayerTable()
{
    CZorvDbDatabase* db = database();
    const struct {
        const wchar_t* name;
        const wchar_t* color;
    } defaults[] = {{L"PipeLine", L"1"}, {L"WeldNum", L"7"}, {L"Dimension", L"3"}, {L"0", L"7"}};
    for (const auto& d : defaults) {
        auto* rec = new CZorvDbLayerTableRecord(database());
        rec->setName(d.name);
        rec->setOwnerId(objectId());
        rec->resetStatus();
        rec->setLineWeight(ZorvDb::kLnWt000);
        if (db) {
            CZorvDbObjectId colorId, linetypeId;
            // The colour and linetype tables should hold these names before this runs: a lookup
            // that fails leaves that reference of the layer unset.
            if (db->colorTable()->getAt(d.color, colorId)) rec->setColorId(colorId);
            if (db->linetypeTable()->getAt(L"CONTINUOUS", linetypeId)) rec->setLinetypeId(linetypeId);
        }
        if (!add(rec)) delete rec;
    }
    CZorvDbLayerTableRecord* zero = nullptr;
    // The current layer changes only if "0" is found.
    if (getRecord(L"0", zero)) m_current = zero;
}

bool CZorvDbLayerTable::getRecord(const wchar_t* name, CZorvDbLayerTableRecord*& rec, bool) const
{
    CZorvDbTableRecord* r = nullptr;
    if (!CZorvDbTable::getRecord(name, r)) return false;
    // The cast relies on this table holding layer records only, which is what createRecord()
    // makes. On failure `rec` is left untouched, so callers set it to null beforehand.
    rec = static_cast<CZorvDbLayerTableRecord*>(r);
    return true;
}

bool CZorvDbLayerTable::removeRecord(const wchar_t* name)
{
    if (name && std::wstring(name) == L"0") {
        ZorvDbHost::MessageBox(L"Cannot remove base layer.");
        return false;
    }
    CZorvDbLayerTableRecord* rec = nullptr;
    // The current layer is kept because m_current is a plain pointer and would be left pointing at
    // a deleted record.
    if (!getRecord(name, rec) || rec->getNumEntity() != 0 || rec == m_current) return false;
    // Nothing may keep the deleted layer: it leaves the layer sets of its colour and linetype.
    if (CZorvDbColorTableRecord* c = rec->colorRecord()) c->removeLayerId(rec->objectId());
    // Both references are given up before deleteRecord(), while the record and its identifier can
    // still be used.
    rec->setLinetypeId(CZorvDbObjectId());
    return deleteRecord(name);
}

void CZorvDbLayerTable::forgetRecord(CZorvDbTableRecord* rec)
{
    auto* layer = static_cast<CZorvDbLayerTableRecord*>(rec);
    // The colour's set is left before the colour identifier is cleared, since colorRecord() finds
    // the colour through it.
    if (CZorvDbColorTableRecord* c = layer->colorRecord()) c->removeLayerId(layer->objectId());
    layer->setColorId(CZorvDbObjectId());
    layer->setLinetypeId(CZorvDbObjectId());
}

bool CZorvDbLayerTable::addRefEntity(const CZorvDbObjectId& entityId)
{
    auto* entity = static_cast<CZorvDbEntity*>(entityId.getPObject());
    // The layer is found through the entity, so the entity must already carry its new layer when
    // it is added.
    if (auto* layer = entity ? entity->LayerRecord() : nullptr) layer->addRefEntity(entityId);
    return true;
}

bool CZorvDbLayerTable::removeEntity(const CZorvDbObjectId& entityId)
{
    auto* entity = static_cast<CZorvDbEntity*>(entityId.getPObject());
    // Likewise the entity must still carry its old layer here. To move one between layers, remove
    // it, change its layer, then add it. The answer is true even when no entity or layer was
    // found.
    if (auto* layer = entity ? entity->LayerRecord() : nullptr) layer->removeRefEntity(entityId);
    return true;
}

void CZorvDbLayerTable::save() { saveRecords(); }

void CZorvDbLayerTable::read()
{
    readRecords();
    readTrailer();
}

CStringW _getStrWeight(CStringW weight)
{
    if (weight.CompareNoCase(L"-3") == 0) return CStringW(L"Default");
    if (weight.CompareNoCase(L"-2") == 0) return CStringW(L"ByBlock");
    if (weight.CompareNoCase(L"-1") == 0) return CStringW(L"ByLayer");
    CStringW out;
    // Dividing by 100.0 keeps the fraction: "25" becomes "0.25 mm".
    out.Format(L"%.2f mm", ZorvDbWtoi(weight) / 100.0);
    return out;
}

CRect _getBoundary(CRect rect, int weight)
{
    double d = 0.0;
    // The inset shrinks as the weight grows, so heavier lines get a taller bar. Weights not listed
    // return the rectangle unchanged.
    switch (weight) {
    case 30: case 35: d = 5.0; break;
    case 40: d = 4.1; break;
    case 50: case 53: d = 3.6; break;
    case 60: d = 3.1; break;
    case 70: d = 2.7; break;
    case 80: case 90: d = 2.1; break;
    case 100: case 106: d = 1.7; break;
    case 120: d = 1.1; break;
    case 140: case 158: case 200: case 211: d = 0.5; break;
    default: return rect;
    }
    // The casts cut off the fraction: for weight 40, a top of 10 becomes 14 (from 14.1) and a
    // bottom of 30 becomes 25 (from 25.9).
    rect.top = static_cast<LONG>(rect.top + d);
    rect.bottom = static_cast<LONG>(rect.bottom - d);
    return rect;
}
