/*
 * Implements dash-pattern records and the table that holds them. A record keeps its dashes, their
 * count and a pattern length; a count or length of zero is worked out from the dashes when asked
 * for. It also holds two identifier sets, for the entities and the layers that use it, and the
 * table consults both before it lets a record go. Saving writes the base part first and then the
 * pattern fields, and reading must follow the same order, while the loop over the records is left
 * to the base table.
 */
#include "zorvdb/dbobject/zorvdblinetypetable.h"

#include "zorvdb/dbobject/dbentity/zorvdbentity.h"
#include "zorvdb/zorvdbdatabase.h"
#include "zorvdb/zorvdbfiler.h"

#include <cmath>

CZorvDbLTypeTableRecord::CZorvDbLTypeTableRecord(CZorvDbDatabase* db) : CZorvDbTableRecord(db)
{
    setClassType(ZorvDb::kLTypeTableRecord);
}

CZorvDbLTypeTableRecord::~CZorvDbLTypeTableRecord() = default;

// The entity and layer sets stay as they are, because they tell who uses the target, not who uses
// src.
CZorvDbLTypeTableRecord& CZorvDbLTypeTableRecord::operator=(const CZorvDbLTypeTableRecord& src)
{
    if (this == &src) return *this;
    copyNameFrom(src);
    m_dashes = src.m_dashes;
    for (int i = 0; i < 32; ++i) m_penStyle[i] = src.m_penStyle[i];
    ZorvDbCopyText(m_description, src.m_description, kZorvDbNameUnits);
    m_patternLength = src.m_patternLength;
    m_numDashes = src.m_numDashes;
    return *this;
}

void CZorvDbLTypeTableRecord::setDescription(const wchar_t* text) { ZorvDbCopyText(m_description, text, kZorvDbNameUnits); }

int CZorvDbLTypeTableRecord::getNumDashes()
{
    if (m_numDashes == 0) m_numDashes = static_cast<std::int32_t>(m_dashes.size());
    return m_numDashes;
}

void CZorvDbLTypeTableRecord::setNumDashes(int n)
{
    if (n < 0) n = 0;
    m_numDashes = n;
    m_dashes.resize(static_cast<std::size_t>(n), 0.0);
}

// An index outside the vector is ignored, so setNumDashes has to make room first. A pattern length
// already kept is not refreshed here; setPatternLength(0.0) makes the next getPatternLength sum
// the dashes again.
void CZorvDbLTypeTableRecord::setDashAt(int i, double length)
{
    if (i >= 0 && static_cast<std::size_t>(i) < m_dashes.size()) m_dashes[static_cast<std::size_t>(i)] = length;
}

// Gaps are stored as negative numbers, so the absolute values are summed: 1.0 and -0.5 give 1.5.
double CZorvDbLTypeTableRecord::getPatternLength()
{
    if (m_patternLength == 0.0) {
        double sum = 0.0;
        const std::size_t n = std::min(static_cast<std::size_t>(m_numDashes < 0 ? 0 : m_numDashes), m_dashes.size());
        for (std::size_t i = 0; i < n; ++i) sum += std::fabs(m_dashes[i]);
        m_patternLength = sum;
    }
    return m_patternLength;
}

// Scales by the drawing's linetype scale, or by 1.0 without a database, and then by factor. With
// scale 1.0 and factor 10, the dashes 1.0 and -0.5 become 10 and 5. The sign is dropped, so dash
// and gap are told apart by position alone. A null style is not filled, yet the result is still
// true.
bool CZorvDbLTypeTableRecord::getPenStyle(DWORD*& style, double factor)
{
    if (m_numDashes < 2) {
        style = nullptr;
        return false;
    }
    if (m_penStyle[0] == 0 && style) {
        double scale = 1.0;
        if (CZorvDbDatabase* db = database()) scale = db->settings().linetypeScale;
        const std::size_t n = std::min(static_cast<std::size_t>(m_numDashes), m_dashes.size());
        for (std::size_t i = 0; i < n; ++i) {
            const double v = std::fabs(m_dashes[i]) * scale * factor;
            // The cast drops the fraction, so 0.5 becomes 0. Lengths beyond 32 bits are capped
            // first, since converting an out-of-range double to an integer is undefined.
            style[i] = v >= 4294967295.0 ? 0xFFFFFFFFu : static_cast<DWORD>(v);
        }
    }
    return true;
}

int CZorvDbLTypeTableRecord::addRefEntity(const CZorvDbObjectId& id)
{
    m_entities.add(id);
    return getNumEntity();
}
int CZorvDbLTypeTableRecord::removeRefEntity(const CZorvDbObjectId& id)
{
    m_entities.erase(id);
    return getNumEntity();
}
int CZorvDbLTypeTableRecord::addLayerId(const CZorvDbObjectId& id)
{
    m_layers.insert(m_layers.end(), id);
    return getNumLayer();
}
int CZorvDbLTypeTableRecord::removeLayerId(const CZorvDbObjectId& id)
{
    m_layers.erase(id);
    return getNumLayer();
}

// Walks the entity set only; the layers are reached through getLayerSet.
bool CZorvDbLTypeTableRecord::newIterator(CZorvDbEntSetIterator*& it, bool atStart) const
{
    return CZorvDbEntSetIterator::make(m_entities, it, atStart);
}

void CZorvDbLTypeTableRecord::save()
{
    CZorvDbTableRecord::save();
    CZorvDbFiler* f = filer();
    if (!f) return;
    // The count written must equal the number of values that follow, or read would take later
    // fields for dashes.
    const std::size_t n = std::min(static_cast<std::size_t>(getNumDashes()), m_dashes.size());
    f->writeI32(static_cast<std::int32_t>(n));
    for (std::size_t i = 0; i < n; ++i) f->writeF64(m_dashes[i]);
    // Written as stored, without computing it: a 0 stays 0 in the file and is summed on demand
    // after loading.
    f->writeF64(m_patternLength);
    f->writeText(m_description, kZorvDbNameUnits);
}

void CZorvDbLTypeTableRecord::read()
{
    CZorvDbTableRecord::read();
    CZorvDbFiler* f = filer();
    if (!f) return;
    std::int32_t n = 0;
    if (!f->readI32(n)) return;
    // Tested before the cast below, which would turn -1 into 18446744073709551615.
    if (n < 0) {
        f->fail(L"a linetype has a negative dash count");
        return;
    }
    // A dash takes 8 bytes, so a count of 1000 needs 8000 bytes; checking first keeps a damaged
    // count from driving the loop.
    if (!f->checkCount(static_cast<std::uint64_t>(n), 8, L"a linetype's dash count is larger than the file")) return;
    for (std::int32_t i = 0; i < n; ++i) {
        double d = 0.0;
        if (!f->readF64(d)) return;
        m_dashes.push_back(d);
    }
    m_numDashes = static_cast<std::int32_t>(m_dashes.size());
    // Length and description pass through locals, so a failed read leaves these two members
    // unchanged.
    double length = 0.0;
    wchar_t description[kZorvDbNameUnits];
    if (!f->readF64(length) || !f->readText(description, kZorvDbNameUnits)) return;
    m_patternLength = length;
    setDescription(description);
}

CZorvDbLTypeTable::CZorvDbLTypeTable(CZorvDbDatabase* db) : CZorvDbTable(db) { setClassType(ZorvDb::kLTypeTable); }

CZorvDbLTypeTable::~CZorvDbLTypeTable() = default;

void CZorvDbLTypeTable::initLinetypeTable()
{
    struct Default {
        const wchar_t* name;
        const wchar_t* description;
        std::vector<double> dashes;
        double length;
    };
    const Default defaults[] = {
        {L"CONTINUOUS", L"______________________________", {0.0}, 0.0},
        {L"ByLayer", L"", {0.0}, 0.0},
        {L"ByBlock", L"", {0.0}, 0.0},
        {L"Hidden", L"- - - - - - - -", {1.0, -0.5}, 1.5},
    };
    for (const Default& d : defaults) {
        auto* rec = new CZorvDbLTypeTableRecord(database());
        rec->setName(d.name);
        rec->setOwnerId(objectId());
        rec->setDescription(d.description);
        // Must come before the setDashAt calls, which skip indices the vector does not have yet.
        rec->setNumDashes(static_cast<int>(d.dashes.size()));
        for (std::size_t i = 0; i < d.dashes.size(); ++i) rec->setDashAt(static_cast<int>(i), d.dashes[i]);
        rec->setPatternLength(d.length);
        // A record the table refuses still belongs to this loop.
        if (!add(rec)) delete rec;
    }
    // Looked up by name instead of being remembered from the loop, where a refused record has
    // already been deleted.
    CZorvDbLTypeTableRecord* byLayer = nullptr;
    if (getRecord(L"ByLayer", byLayer)) m_current = byLayer;
}

bool CZorvDbLTypeTable::getRecord(const wchar_t* name, CZorvDbLTypeTableRecord*& rec, bool) const
{
    CZorvDbTableRecord* r = nullptr;
    if (!CZorvDbTable::getRecord(name, r)) return false;
    rec = static_cast<CZorvDbLTypeTableRecord*>(r);
    return true;
}

bool CZorvDbLTypeTable::removeRecord(const wchar_t* name)
{
    CZorvDbLTypeTableRecord* rec = nullptr;
    // The null test comes first because building a std::wstring from a null pointer is undefined.
    if (!name || std::wstring(name) == L"CONTINUOUS" || !getRecord(name, rec)) return false;
    // Refusing the current record keeps m_current from pointing at one the table has dropped.
    if (rec->getNumEntity() != 0 || rec->getNumLayer() != 0 || rec == m_current) return false;
    return deleteRecord(name);
}

// The linetype is found through the entity. An identifier without an entity, or an entity without
// a linetype record, changes nothing and still gives true.
bool CZorvDbLTypeTable::addRefEntity(const CZorvDbObjectId& entityId)
{
    auto* entity = static_cast<CZorvDbEntity*>(entityId.getPObject());
    if (auto* lt = entity ? entity->LineTypeRecord() : nullptr) lt->addRefEntity(entityId);
    return true;
}

bool CZorvDbLTypeTable::removeEntity(const CZorvDbObjectId& entityId)
{
    auto* entity = static_cast<CZorvDbEntity*>(entityId.getPObject());
    if (auto* lt = entity ? entity->LineTypeRecord() : nullptr) lt->removeRefEntity(entityId);
    return true;
}

void CZorvDbLTypeTable::save() { saveRecords(); }

void CZorvDbLTypeTable::read()
{
    readRecords();
    readTrailer();
}
