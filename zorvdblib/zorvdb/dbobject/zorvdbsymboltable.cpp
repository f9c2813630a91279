/*
 * Holds symbol definitions, each an outline of points around a base point, and the table that
 * names and tracks them. An added definition becomes the current one and advances the counter
 * behind the "*S<n>" names. Definitions keep a set of the symbol entities that use them, which
 * blocks their removal. Emptying the table only detaches its definitions, and the table's
 * destructor frees them later.
 */
#include "zorvdb/dbobject/zorvdbsymboltable.h"

#include "zorvdb/dbobject/dbentity/zorvdbentity.h"
#include "zorvdb/zorvdbdatabase.h"
#include "zorvdb/zorvdbfiler.h"

#include <cwchar>
#include <string>

// For 12 the result is "*S12". Even a 64-bit number has at most 20 digits, so the name fits the
// buffer. A null buffer is ignored.
void ZorvDbAutoName(wchar_t* buffer, unsigned long n)
{
    if (buffer) ZorvDbCopyText(buffer, (L"*S" + std::to_wstring(n)).c_str(), kZorvDbNameUnits);
}

CZorvDbSymbolTableRecord::CZorvDbSymbolTableRecord(CZorvDbDatabase* db) : CZorvDbTableRecord(db)
{
    setClassType(ZorvDb::kSymbolTableRecord);
    setInVisable();
}

CZorvDbSymbolTableRecord::~CZorvDbSymbolTableRecord() = default;

CZorvDbSymbolTableRecord& CZorvDbSymbolTableRecord::operator=(const CZorvDbSymbolTableRecord& src)
{
    // Without this test, assigning a record to itself would empty its entity set below.
    if (this == &src) return *this;
    copyNameFrom(src);
    m_points = src.m_points;
    m_base = src.m_base;
    m_entities.clear();
    return *this;
}

CZorvDbSymPoint CZorvDbSymbolTableRecord::GetPointAt(unsigned long i) const
{
    return i < m_points.size() ? m_points[i] : CZorvDbSymPoint();
}

CZorvDbSymPoint CZorvDbSymbolTableRecord::GetStartPoint() const { return m_points.empty() ? CZorvDbSymPoint() : m_points.front(); }
CZorvDbSymPoint CZorvDbSymbolTableRecord::GetEndPoint() const { return m_points.empty() ? CZorvDbSymPoint() : m_points.back(); }

// Takes the number the next add will use up, or 0 without a database. The counter does not move
// here, so add the record before naming another.
void CZorvDbSymbolTableRecord::SetAutoName(wchar_t* buffer)
{
    wchar_t name[kZorvDbNameUnits];
    const CZorvDbDatabase* db = database();
    ZorvDbAutoName(name, db ? db->symbolTable()->GetNextName() : 0);
    if (buffer) ZorvDbCopyText(buffer, name, kZorvDbNameUnits);
    setName(name);
}

int CZorvDbSymbolTableRecord::addRefEntity(const CZorvDbObjectId& id)
{
    m_entities.add(id);
    return getNumEntity();
}

int CZorvDbSymbolTableRecord::removeRefEntity(const CZorvDbObjectId& id)
{
    m_entities.erase(id);
    return getNumEntity();
}

void CZorvDbSymbolTableRecord::save()
{
    CZorvDbTableRecord::save();
    CZorvDbFiler* f = filer();
    if (!f) return;
    f->writeF64(m_base.x);
    f->writeF64(m_base.y);
    f->writeF64(m_base.z);
    // A point takes 8 + 8 + 4 + 1 = 21 bytes, so an outline of three adds 63 after this count.
    f->writeU32(static_cast<std::uint32_t>(m_points.size()));
    for (const CZorvDbSymPoint& p : m_points) {
        f->writeF64(p.x);
        f->writeF64(p.y);
        f->writeU32(p.extra);
        f->writeU8(p.GetPenMode() ? 1 : 0);
    }
}

void CZorvDbSymbolTableRecord::read()
{
    CZorvDbTableRecord::read();
    CZorvDbFiler* f = filer();
    if (!f) return;
    double x = 0, y = 0, z = 0;
    std::uint32_t n = 0;
    if (!f->readF64(x) || !f->readF64(y) || !f->readF64(z) || !f->readU32(n)) return;
    m_base.set(x, y, z);
    // Room is reserved only for points the file can still hold.
    if (!f->checkCount(n, kZorvDbSymPointRecordSize, L"a symbol's point count is larger than the file")) return;
    m_points.reserve(m_points.size() + n);
    for (std::uint32_t i = 0; i < n; ++i) {
        double px = 0, py = 0;
        std::uint32_t extra = 0;
        std::uint8_t pen = 0;
        if (!f->readF64(px) || !f->readF64(py) || !f->readU32(extra) || !f->readU8(pen)) return;
        CZorvGePoint2d p(px, py);
        p.extra = extra;
        // Points are appended to those already present, and a nonzero pen byte becomes 1.
        m_points.emplace_back(p, pen != 0 ? 1 : 0);
    }
}

CZorvDbSymbolTable::CZorvDbSymbolTable(CZorvDbDatabase* db) : CZorvDbTable(db) { setClassType(ZorvDb::kSymbolTable); }

CZorvDbSymbolTable::~CZorvDbSymbolTable()
{
    // Definitions set aside by initSymbolTable are no longer in the table, so they are freed here.
    for (CZorvDbTableRecord* rec : m_retired) delete rec;
}

// A refused record leaves both the counter and the current definition as they were.
bool CZorvDbSymbolTable::add(CZorvDbObjectId& id, CZorvDbSymbolTableRecord* rec)
{
    if (!CZorvDbTable::add(id, rec)) return false;
    ++m_counter;
    m_current = rec;
    return true;
}

bool CZorvDbSymbolTable::add(CZorvDbSymbolTableRecord* rec)
{
    CZorvDbObjectId id;
    return add(id, rec);
}

bool CZorvDbSymbolTable::getRecord(const wchar_t* name, CZorvDbSymbolTableRecord*& rec, bool) const
{
    CZorvDbTableRecord* r = nullptr;
    if (!CZorvDbTable::getRecord(name, r)) return false;
    rec = static_cast<CZorvDbSymbolTableRecord*>(r);
    return true;
}

// With the counter at 5 this looks for "*S4". The name goes into the buffer even when no such
// definition exists, and only the null identifier tells the caller so.
CZorvDbObjectId CZorvDbSymbolTable::GetLastName(wchar_t* buffer) const
{
    wchar_t name[kZorvDbNameUnits];
    ZorvDbAutoName(name, m_counter - 1);
    if (buffer) ZorvDbCopyText(buffer, name, kZorvDbNameUnits);
    CZorvDbObjectId id;
    if (!getAt(name, id)) return CZorvDbObjectId();
    return id;
}

void CZorvDbSymbolTable::initSymbolTable()
{
    // The names are copied first, because detaching records while walking the map would change it
    // under the loop.
    std::vector<std::wstring> names;
    for (const auto& [name, id] : nameMap()) names.push_back(name);
    for (const auto& name : names)
        if (CZorvDbTableRecord* rec = detachRecord(name.c_str())) m_retired.push_back(rec);
    m_current = nullptr;
}

// Unlike a linetype, the current definition may be removed; m_current is cleared first so that it
// does not outlive the record.
bool CZorvDbSymbolTable::removeRecord(const wchar_t* name)
{
    CZorvDbSymbolTableRecord* rec = nullptr;
    if (!getRecord(name, rec) || rec->getNumEntity() != 0) return false;
    if (rec == m_current) m_current = nullptr;
    return deleteRecord(name);
}

// The argument identifies the entity that places the symbol, not the definition. A definition this
// table does not hold is refused, so nothing is entered in one that belongs elsewhere.
bool CZorvDbSymbolTable::addRefEntity(const CZorvDbObjectId& symbolId)
{
    if (symbolId.isNull()) return false;
    auto* entity = static_cast<CZorvDbEntity*>(symbolId.getPObject());
    auto* def = static_cast<CZorvDbSymbolTableRecord*>(entity->symbolDefinitionId().getPObject());
    if (!def || !has(def->objectId())) return false;
    def->addRefEntity(symbolId);
    return true;
}

void CZorvDbSymbolTable::save()
{
    CZorvDbFiler* f = filer();
    if (!f) return;
    if (!saveRecordList()) return;
    f->writeU32(m_counter);
    f->writeU16(0);
}

void CZorvDbSymbolTable::read()
{
    CZorvDbFiler* f = filer();
    if (!f) return;
    std::uint16_t count = 0;
    if (!f->readU16(count) || !f->checkCount(count, minRecordBytes(), L"a table count is larger than the file")) return;
    for (std::uint16_t i = 0; i < count; ++i) {
        auto* rec = new CZorvDbSymbolTableRecord(database());
        rec->read();
        // The record's read returns nothing, so the filer's state tells whether it came through
        // whole. Records added before a failure stay in the table.
        if (f->failed()) {
            delete rec;
            return;
        }
        rec->setOwnerId(objectId());
        // This goes through the table's own add, so the last record loaded ends up current and the
        // counter rises with each one.
        if (!add(rec)) delete rec;
    }
    std::uint32_t counter = 0;
    // Undoes the counting done by the loop: with five records loaded and 9 stored, the counter
    // ends at 9, and new names do not collide with earlier ones.
    if (f->readU32(counter)) m_counter = counter;
    readTrailer();
}
