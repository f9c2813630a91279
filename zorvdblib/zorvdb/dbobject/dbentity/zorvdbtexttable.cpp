/*
 * Keeps one prototype text per column and turns rows of cells into ordinary texts of the drawing.
 * WriteRow and WriteColumn copy prototypes with rowCopy, set the cell's string and pass the copy
 * to addText; both write at m_rowCount, which they advance and which SetRow and ClearTable set.
 * GetRow works the other way: it selects texts through the display record of the current space,
 * and SaveTable writes its results line by line. A table needs its database before it can add,
 * find, save or read texts.
 */
#include "zorvdb/dbobject/dbentity/zorvdbtexttable.h"

#include "mfc/cstdiofile.h"
#include "zorvdb/dbobject/dbentity/zorvdbentityregistry.h"
#include "zorvdb/dbobject/dbentity/zorvdbtext.h"
#include "zorvdb/dbobject/zorvdbblocktable.h"
#include "zorvdb/dbobject/zorvdbblocktablerecord.h"
#include "zorvdb/dbobject/zorvdbdisplaytablerecord.h"
#include "zorvdb/zorvdbdatabase.h"
#include "zorvdb/zorvdbfiler.h"
#include "zorvdb/zorvdbfilerfile.h"
#include "zorvge/gemath/zorvgematrix2d.h"
#include "zorvge/gemath/zorvgevector2d.h"

#include <algorithm>
#include <cmath>
#include <cwchar>

namespace {
CZorvDbEntity* CreateTable(CZorvDbDatabase*) { return new CZorvDbTextTable(); }
CZorvDbEntity* CopyTable(const CZorvDbEntity& e) { return new CZorvDbTextTable(static_cast<const CZorvDbTextTable&>(e)); }
const bool g_tableRegistered = [] {
    ZorvDbEntityRegistry::Register(ZorvDb::kTextTable, {&CreateTable, &CopyTable});
    return true;
}();

// The smallest text record: object header, entity part without extended data, own fields.
constexpr std::uint64_t kMinTextRecord = 13 + 26 + 598;
} // namespace

CZorvDbTextTable::CZorvDbTextTable() : CZorvDbEntity(nullptr)
{
    setClassInfo();
    SetName(CStringW(L"UnNamed"));
}

CZorvDbTextTable::CZorvDbTextTable(const CStringW& name) : CZorvDbEntity(nullptr)
{
    setClassInfo();
    SetName(name);
}

// The assignment carries over the table's own fields but no entity properties, so
// CopyEntProperties has to bring those.
CZorvDbTextTable::CZorvDbTextTable(const CZorvDbTextTable& other) : CZorvDbEntity(nullptr)
{
    setClassInfo();
    CopyEntProperties(other);
    *this = other;
}

CZorvDbTextTable::~CZorvDbTextTable() { clearColumns(); }

void CZorvDbTextTable::setClassInfo()
{
    setClassType(ZorvDb::kTextTable);
    setObjectStatus(kEntity);
    setObjectStatus(kInvisible);
}

void CZorvDbTextTable::clearColumns()
{
    for (CZorvDbText* t : m_columns) delete t;
    m_columns.clear();
}

CZorvDbTextTable& CZorvDbTextTable::operator=(const CZorvDbTextTable& other)
{
    // Without this test a self-assignment would delete the prototypes and then copy from the
    // emptied list.
    if (this == &other) return *this;
    clearColumns();
    for (const CZorvDbText* t : other.m_columns) {
        auto* copy = dynamic_cast<CZorvDbText*>(t->CopyEntity());
        if (!copy) continue;
        copy->setOwnerId(objectId());
        m_columns.push_back(copy);
    }
    std::wmemcpy(m_name, other.m_name, kNameUnits);
    m_tableCorner1 = other.m_tableCorner1;
    m_tableCorner2 = other.m_tableCorner2;
    m_drawCorner1 = other.m_drawCorner1;
    m_drawCorner2 = other.m_drawCorner2;
    m_rowCount = other.m_rowCount;
    m_maxRows = other.m_maxRows;
    m_rowHeight = other.m_rowHeight;
    m_flag1 = other.m_flag1;
    m_flag2 = other.m_flag2;
    return *this;
}

void CZorvDbTextTable::SetName(const CStringW& name)
{
    // wcsncpy writes no terminator when the name fills its 32 units, so the zeroed 33rd unit ends
    // the string. A name of 40 units keeps its first 32.
    std::wmemset(m_name, 0, kNameUnits);
    std::wcsncpy(m_name, name.GetString(), kNameUnits - 1);
}

CStringW CZorvDbTextTable::GetName() const { return CStringW(m_name); }

std::vector<CZorvDbEntity*> CZorvDbTextTable::Texts() const
{
    return std::vector<CZorvDbEntity*>(m_columns.begin(), m_columns.end());
}

void CZorvDbTextTable::AddColumn(CZorvDbText* prototype)
{
    if (!prototype) return;
    prototype->setOwnerId(objectId());
    m_columns.push_back(prototype);
}

void CZorvDbTextTable::SetTableRect(const CZorvGePoint2d& p1, const CZorvGePoint2d& p2)
{
    m_tableCorner1 = p1;
    m_tableCorner2 = p2;
    if (p2.x < p1.x) std::swap(m_tableCorner1.x, m_tableCorner2.x);
}

void CZorvDbTextTable::GetTableRect(CZorvGePoint2d& p1, CZorvGePoint2d& p2) const
{
    p1 = m_tableCorner1;
    p2 = m_tableCorner2;
}

void CZorvDbTextTable::SetDrawRect(const CZorvGePoint2d& p1, const CZorvGePoint2d& p2)
{
    m_drawCorner1.set(std::min(p1.x, p2.x), std::min(p1.y, p2.y));
    m_drawCorner2.set(std::max(p1.x, p2.x), std::max(p1.y, p2.y));
}

void CZorvDbTextTable::GetDrawRect(CZorvGePoint2d& p1, CZorvGePoint2d& p2) const
{
    p1 = m_drawCorner1;
    p2 = m_drawCorner2;
}

void CZorvDbTextTable::SetPosition(const CZorvGePoint2d& p)
{
    const CZorvGeVector2d d = p - m_tableCorner1;
    for (CZorvDbText* t : m_columns) {
        // Read before setPosition and written after it, so the alignment point moves by exactly d
        // whatever setPosition does to it.
        const CZorvGePoint2d align = t->alignPoint();
        t->setPosition(t->position() + d);
        t->setAlignPoint(align + d);
    }
    m_tableCorner1 = p;
    m_tableCorner2 += d;
    m_drawCorner1 += d;
    m_drawCorner2 += d;
}

CZorvDbTextTable& CZorvDbTextTable::transformBy(const CZorvGeMatrix2d& m)
{
    m_tableCorner1.transformBy(m);
    return *this;
}

CZorvDbTextTable& CZorvDbTextTable::translateBy(const CZorvGeVector2d& v)
{
    m_tableCorner1 += v;
    return *this;
}

CZorvDbTextTable& CZorvDbTextTable::rotateBy(double angle, const CZorvGePoint2d& base)
{
    m_tableCorner1.rotateBy(angle, base);
    return *this;
}

CZorvDbTextTable& CZorvDbTextTable::scaleBy(double sx, double sy, const CZorvGePoint2d& base)
{
    m_tableCorner1.scaleBy(sx, sy, base);
    return *this;
}

CZorvDbTextTable& CZorvDbTextTable::scaleBy(double s, const CZorvGePoint2d& base)
{
    m_tableCorner1.scaleBy(s, base);
    return *this;
}

// The caller owns the new text until it hands it to addText. Position and alignment point both
// move by the row height times rows: with a height of 5, 3 rows give 15 along y, and a negative
// height goes down.
CZorvDbText* CZorvDbTextTable::rowCopy(const CZorvDbText& source, int rows) const
{
    auto* t = new CZorvDbText(source);
    const CZorvGeVector2d step(0.0, m_rowHeight * rows);
    const CZorvGePoint2d align = source.alignPoint();
    t->setPosition(source.position() + step);
    t->setAlignPoint(align + step);
    return t;
}

// Takes the text over from the caller: it goes to the database, or is deleted when the table has
// none.
void CZorvDbTextTable::addText(CZorvDbText* text)
{
    CZorvDbDatabase* db = database();
    if (!db) {
        delete text;
        return;
    }
    CZorvDbObjectId id;
    db->addEntity(text, id);
}

int CZorvDbTextTable::WriteRow(const CStringW& row, bool clear)
{
    if (clear) ClearTable();
    // Row numbers run from 0 up to and including m_maxRows, as in SaveTable, so a maximum of 1
    // lets two rows in.
    if (m_rowCount > m_maxRows || m_columns.empty()) return 0;
    // Kept fixed for the whole call: a wrapped cell advances m_rowCount, but the cells of the
    // later columns still start on the row's first line.
    const int r = m_rowCount;
    int start = 0;
    for (const CZorvDbText* prototype : m_columns) {
        CStringW token = row.Tokenize(L"\t", start);
        // start turns negative once the row has no more tokens; the columns left over then get no
        // text at all.
        if (start < 0) break;
        CZorvDbText* text = rowCopy(*prototype, r);
        const int length = static_cast<int>(prototype->position().extra);
        if (length <= 0 || token.GetLength() <= length) {
            const int box = token.Find(L"%b");
            if (box >= 0) {
                token.Delete(box, 2);
                text->setDrawBox(true);
            }
            text->setTextString(token.GetString());
            addText(text);
            continue;
        }
        // A long cell goes on over the next rows, every unit kept.
        while (token.GetLength() > length) {
            // With a length of 4, "ABCDEFGHIJ" is written as "ABCD" and "EFGH" here and "IJ" after
            // the loop. The loop stops when the rest fits, so that last piece is never empty.
            text->setTextString(token.Left(length).GetString());
            addText(text);
            ++m_rowCount;
            token = token.Mid(length);
            const CZorvDbText* last = text;
            text = rowCopy(*last, 1);
        }
        text->setTextString(token.GetString());
        addText(text);
    }
    return ++m_rowCount;
}

// The answer can be passed back as the next column: with three columns, 0 gives 1, 1 gives 2, and
// 2 gives 0 and moves on to the next row. A column outside the list writes nothing but still ends
// the row.
int CZorvDbTextTable::WriteColumn(const CStringW& text, int column, bool clear)
{
    if (clear) ClearTable();
    const int columns = static_cast<int>(m_columns.size());
    if (column < 0 || column >= columns) {
        ++m_rowCount;
        return 0;
    }
    CZorvDbText* t = rowCopy(*m_columns[static_cast<std::size_t>(column)], m_rowCount);
    t->setTextString(text.GetString());
    addText(t);
    if (column + 1 < columns) return column + 1;
    ++m_rowCount;
    return 0;
}

int CZorvDbTextTable::SetRow(int row, const CStringW& text)
{
    // The write position stays after this row, so a later WriteRow goes on from here and not from
    // where the table stood before.
    m_rowCount = row;
    return WriteRow(text, false);
}

// Any text that the window crosses counts, whether this table wrote it or not, and the cells come
// in the order in which the id set yields them.
CStringW CZorvDbTextTable::GetRow(int row)
{
    CStringW result;
    CZorvDbDatabase* db = database();
    if (m_columns.empty() || !db) return result;
    CZorvDbBlockTableRecord* space = db->blockTable()->currentSpace();
    CZorvDbDisplayTableRecord* display = space ? space->getDispRecord() : nullptr;
    if (!display) return result;
    // Row height 5 and prototypes at y = 0 give row 2 a window from y = 10 to 14.95. It runs from
    // the first to the last column's start, and fabs keeps it above the baseline when the row
    // height is negative.
    const CZorvGeVector2d step(0.0, m_rowHeight * row);
    CZorvGePoint2d a = m_columns.front()->position() + step;
    // The window spans the row's band from its baseline up to just below the next baseline,
    // so that the texts of the neighbouring rows, which touch its edges, stay out.
    CZorvGePoint2d b = m_columns.back()->position() + step + CZorvGeVector2d(0.0, std::fabs(m_rowHeight) * 0.99);
    ZorvDbIdSet found;
    if (!display->selectEntityByCross(a, b, found, false)) return result;
    for (const CZorvDbObjectId& id : found) {
        CZorvDbObject* object = id.getPObject();
        if (!object || object->classType() != ZorvDb::kText) continue;
        result += static_cast<CZorvDbText*>(object)->textString();
        result += L"\t";
    }
    return result;
}

void CZorvDbTextTable::ClearTable() { m_rowCount = 0; }

bool CZorvDbTextTable::SaveTable(const CStringW& path)
{
    CStdioFile file(path.GetString(), CFile::modeCreate | CFile::modeWrite | CFile::typeText);
    if (!file.IsOpen()) return false;
    for (int r = 0; r <= m_maxRows; ++r) {
        const CStringW row = GetRow(r);
        if (row.IsEmpty()) continue;
        file.WriteString((row + L"\n").GetString());
    }
    file.Close();
    return true;
}

void CZorvDbTextTable::save()
{
    CZorvDbObject::save();
    CZorvDbEntity::save();
    CZorvDbFiler* f = database() ? database()->filer() : nullptr;
    if (!f) return;
    f->writeU16(static_cast<std::uint16_t>(std::min<std::size_t>(m_columns.size(), 0xFFFF)));
    // The loop has the same limit as the count above; otherwise read would take surplus records
    // for the corners.
    for (std::size_t i = 0; i < m_columns.size() && i < 0xFFFF; ++i) {
        CZorvDbText* t = m_columns[i];
        // A prototype writes through the drawing's file as the table does.
        t->setDatabase(database());
        t->save();
    }
    {
        CZorvDbFilerFile file(f);
        m_tableCorner1.save(&file);
        m_tableCorner2.save(&file);
        m_drawCorner1.save(&file);
        m_drawCorner2.save(&file);
    }
    f->writeText(m_name, kNameUnits);
    f->writeF64(m_rowHeight);
    f->writeI32(m_rowCount);
    f->writeI32(m_maxRows);
    f->writeU8(m_flag1);
    f->writeU8(m_flag2);
}

void CZorvDbTextTable::read()
{
    CZorvDbObject::read();
    CZorvDbEntity::read();
    CZorvDbDatabase* db = database();
    CZorvDbFiler* f = db ? db->filer() : nullptr;
    if (!f || f->failed()) return;
    std::uint16_t n = 0;
    // Runs before clearColumns, so a refused count leaves the present prototypes alone. A text
    // record takes at least 13 + 26 + 598 = 637 bytes, so 100 columns cannot fit in fewer than
    // 63,700.
    if (!f->readU16(n) || !f->checkCount(n, kMinTextRecord, L"a text table's column count is larger than the file"))
        return;
    clearColumns();
    for (std::uint16_t i = 0; i < n; ++i) {
        auto* t = new CZorvDbText(nullptr);
        t->setDatabase(db);
        t->read();
        if (f->failed()) {
            // The half-read text is not in m_columns yet, so clearColumns would not free it.
            delete t;
            return;
        }
        t->setOwnerId(objectId());
        m_columns.push_back(t);
    }
    {
        CZorvDbFilerFile file(f);
        m_tableCorner1.read(&file);
        m_tableCorner2.read(&file);
        m_drawCorner1.read(&file);
        m_drawCorner2.read(&file);
    }
    // Name, height, counts and flags are held in locals until the whole record is read and
    // checked, so a failed read leaves those members as they were.
    wchar_t name[kNameUnits] = {};
    double rowHeight = 0;
    std::int32_t rowCount = 0, maxRows = 0;
    std::uint8_t f1 = 0, f2 = 0;
    if (!f->readText(name, kNameUnits) || !f->readF64(rowHeight) || !f->readI32(rowCount) || !f->readI32(maxRows) ||
        !f->readU8(f1) || !f->readU8(f2))
        return;
    if (!f->checkFinite({m_tableCorner1.x, m_tableCorner1.y, m_tableCorner2.x, m_tableCorner2.y, m_drawCorner1.x,
                         m_drawCorner1.y, m_drawCorner2.x, m_drawCorner2.y, rowHeight},
                        L"a text table record holds a value that is not a finite number"))
        return;
    std::wmemcpy(m_name, name, kNameUnits);
    m_rowHeight = rowHeight;
    m_rowCount = rowCount;
    m_maxRows = maxRows;
    m_flag1 = f1;
    m_flag2 = f2;
}
