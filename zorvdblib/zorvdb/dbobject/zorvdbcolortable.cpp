/*
 * Keeps colour records named by palette index, each with a colour value and the sets of entities
 * and layers registered with it. The table starts with nine records, and recordOfIndex adds others
 * on demand with colours from the palette. The table's addRefEntity and removeEntity reach the
 * record through the entity's present colour, so an entity has to be taken out before its colour
 * changes and added afterwards. A record saves its colour name, value and flag after the base
 * part, but not its two sets.
 */
#include "zorvdb/dbobject/zorvdbcolortable.h"

#include "zorvdb/dbobject/dbentity/zorvdbentity.h"
#include "zorvdb/dbobject/zorvdbcolorpalette.h"
#include "zorvdb/dbobject/zorvdblayertable.h"
#include "zorvdb/zorvdbfiler.h"
#include "zorvdb/zorvdbhelpers.h"

#include <string>

COLORREF getColor(const CZorvDbObjectId& id)
{
    // The cast is unchecked, so the identifier must name a colour record. One without an object
    // gives 0, which is also the value of black.
    auto* rec = static_cast<CZorvDbColorTableRecord*>(id.getPObject());
    return rec ? rec->getColor() : 0;
}

CZorvDbColorTableRecord::CZorvDbColorTableRecord(CZorvDbDatabase* db) : CZorvDbTableRecord(db)
{
    setClassType(ZorvDb::kColorTableRecord);
}

CZorvDbColorTableRecord::~CZorvDbColorTableRecord() = default;

CZorvDbColorTableRecord& CZorvDbColorTableRecord::operator=(const CZorvDbColorTableRecord& src)
{
    if (this == &src) return *this;
    copyNameFrom(src);
    ZorvDbCopyText(m_colorName, src.m_colorName, kZorvDbColorNameUnits);
    m_color = src.m_color;
    m_modified = src.m_modified;
    return *this;
}

int CZorvDbColorTableRecord::colorIndex() const { return ZorvDbWtoi(getName()); }

void CZorvDbColorTableRecord::setColorName(const wchar_t* name) { ZorvDbCopyText(m_colorName, name, kZorvDbColorNameUnits); }

void CZorvDbColorTableRecord::getNaturColorName(CStringW& out)
{
    out = getName();
    const int r = red(), g = green(), b = blue();
    const wchar_t* natural = nullptr;
    if (r == 0 && g == 0 && b == 0) natural = L"black";
    else if (r == 0 && g == 0 && b == 255) natural = L"blue";
    else if (r == 0 && g == 255 && b == 0) natural = L"green";
    else if (r == 0 && g == 255 && b == 255) natural = L"cyan";
    else if (r == 255 && g == 0 && b == 0) natural = L"red";
    else if (r == 255 && g == 0 && b == 255) natural = L"magenta";
    else if (r == 255 && g == 255 && b == 0) natural = L"yellow";
    else if (r == 255 && g == 255 && b == 255) {
        // Three palette entries are white, so only the index can tell them apart; record "7" ends
        // up as white.
        const int index = colorIndex();
        natural = index == 0 ? L"ByBlock" : index == 256 ? L"ByLayer" : L"white";
    }
    // A colour other than these eight keeps the record's name: RGB(128, 128, 128) in record "8"
    // gives "8". The result also replaces the stored colour name, cut to 9 characters.
    if (natural) out = natural;
    setColorName(static_cast<const wchar_t*>(out));
}

int CZorvDbColorTableRecord::addRefEntity(const CZorvDbObjectId& id)
{
    m_entities.add(id);
    return getNumEntity();
}

int CZorvDbColorTableRecord::removeRefEntity(const CZorvDbObjectId& id)
{
    m_entities.erase(id);
    return getNumEntity();
}

int CZorvDbColorTableRecord::addLayerId(const CZorvDbObjectId& id)
{
    m_layers.insert(m_layers.end(), id);
    return getNumLayer();
}

int CZorvDbColorTableRecord::removeLayerId(const CZorvDbObjectId& id)
{
    m_layers.erase(id);
    return getNumLayer();
}

int CZorvDbColorTableRecord::getEntitySet(ZorvDbIdSet& out, bool withLayers) const
{
    out = m_entities;
    if (withLayers) {
        // A layer identifier without an object is skipped. The merging is done in the caller's
        // copy, so the record's own set stays unchanged.
        for (const auto& layerId : m_layers) {
            auto* layer = static_cast<CZorvDbLayerTableRecord*>(layerId.getPObject());
            if (layer) out.insert(layer->getEntitySet()->begin(), layer->getEntitySet()->end());
        }
    }
    return static_cast<int>(out.size());
}

bool CZorvDbColorTableRecord::newIterator(CZorvDbEntSetIterator*& it, bool atStart) const
{
    return CZorvDbEntSetIterator::make(m_entities, it, atStart);
}

void CZorvDbColorTableRecord::save()
{
    CZorvDbTableRecord::save();
    CZorvDbFiler* f = filer();
    if (!f) return;
    f->writeText(m_colorName, kZorvDbColorNameUnits);
    f->writeU32(m_color);
    f->writeU8(m_modified ? 1 : 0);
}

void CZorvDbColorTableRecord::read()
{
    CZorvDbTableRecord::read();
    CZorvDbFiler* f = filer();
    if (!f) return;
    // The fields are read in the order save() writes them, into locals first: a failed read leaves
    // colour name, value and flag as they were, although the base part has already been read.
    wchar_t name[kZorvDbColorNameUnits];
    std::uint32_t color = 0;
    std::uint8_t modified = 0;
    if (!f->readText(name, kZorvDbColorNameUnits) || !f->readU32(color) || !f->readU8(modified)) return;
    ZorvDbCopyText(m_colorName, name, kZorvDbColorNameUnits);
    m_color = color;
    m_modified = modified != 0;
}

CZorvDbColorTable::CZorvDbColorTable(CZorvDbDatabase* db) : CZorvDbTable(db) { setClassType(ZorvDb::kColorTable); }

CZorvDbColorTable::~CZorvDbColorTable() = default;

void CZorvDbColorTable::initColorTable()
{
    const int indices[9] = {0, 1, 2, 3, 4, 5, 6, 7, 256};
    for (int index : indices) {
        auto* rec = new CZorvDbColorTableRecord(database());
        rec->setName(std::to_wstring(index).c_str());
        rec->setOwnerId(objectId());
        rec->setColor(_getColorValueByIndex(index));
        // A record the table refuses still belongs to this function, so it is deleted here; the
        // current record changes only when "256" is accepted.
        if (!add(rec)) delete rec;
        else if (index == 256) m_current = rec;
    }
}

bool CZorvDbColorTable::getRecord(const wchar_t* name, CZorvDbColorTableRecord*& rec, bool) const
{
    CZorvDbTableRecord* r = nullptr;
    if (!CZorvDbTable::getRecord(name, r)) return false;
    rec = static_cast<CZorvDbColorTableRecord*>(r);
    return true;
}

bool CZorvDbColorTable::getRecord(COLORREF value, CZorvDbColorTableRecord*& rec, bool) const
{
    // Several records can share a colour: after initColorTable, white finds "0", which comes
    // before "256" and "7" in name order. Without a match `rec` keeps the caller's value.
    for (const auto& [name, id] : nameMap()) {
        auto* r = static_cast<CZorvDbColorTableRecord*>(id.getPObject());
        if (r && !r->isErased() && r->getColor() == value) {
            rec = r;
            return true;
        }
    }
    return false;
}

CZorvDbColorTableRecord* CZorvDbColorTable::recordOfIndex(int index)
{
    if (!ZorvDbIsColorIndex(index)) return nullptr;
    const std::wstring name = std::to_wstring(index);
    CZorvDbColorTableRecord* rec = nullptr;
    // An existing record is returned with whatever colour it has now; only a new one gets the
    // palette value. Index 30 creates record "30" with RGB(255, 127, 0), while 300 has already
    // answered null.
    if (getRecord(name.c_str(), rec)) return rec;
    rec = new CZorvDbColorTableRecord(database());
    rec->setColor(_getColorValueByIndex(index));
    rec->setOwnerId(objectId());
    rec->setName(name.c_str());
    if (!add(rec)) {
        delete rec;
        return nullptr;
    }
    return rec;
}

bool CZorvDbColorTable::addRefEntity(const CZorvDbObjectId& entityId)
{
    // An identifier without an entity, or an entity without a colour record, changes nothing and
    // still answers true.
    auto* entity = static_cast<CZorvDbEntity*>(entityId.getPObject());
    if (entity && entity->Color()) entity->Color()->addRefEntity(entityId);
    return true;
}

bool CZorvDbColorTable::removeEntity(const CZorvDbObjectId& entityId)
{
    auto* entity = static_cast<CZorvDbEntity*>(entityId.getPObject());
    if (entity && entity->Color()) entity->Color()->removeRefEntity(entityId);
    return true;
}

void CZorvDbColorTable::save() { saveRecords(); }

void CZorvDbColorTable::read()
{
    readRecords();
    readTrailer();
}
