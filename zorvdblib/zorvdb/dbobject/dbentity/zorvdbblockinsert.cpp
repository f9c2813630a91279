#include "zorvdb/dbobject/dbentity/zorvdbblockinsert.h"

#include "mfcwnd/dc.h"
#include "zorvdb/dbobject/dbentity/zorvdbentityregistry.h"
#include "zorvdb/dbobject/dbentity/zorvdbhatch.h"
#include "zorvdb/dbobject/dbentity/zorvdbinsertcopies.h"
#include "zorvdb/dbobject/dbentity/zorvdbtext.h"
#include "zorvdb/dbobject/zorvdbblocktable.h"
#include "zorvdb/dbobject/zorvdbblocktablerecord.h"
#include "zorvdb/zorvdbdatabase.h"
#include "zorvdb/zorvdbfiler.h"
#include "zorvdb/dbobject/zorvdbtable.h"
#include "zorvdb/zorvdbfilerfile.h"
#include "zorvdb/zorvdblog.h"
#include "zorvdb/zorvdbundoedit.h"
#include "zorvge/geentity2d/zorvgeline2d.h"
#include "zorvge/gemath/zorvge.h"

#include <algorithm>
#include <cmath>
#include <cwchar>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace {
using ZorvGe::kPi;

CZorvDbEntity* CreateInsert(CZorvDbDatabase* db) { return new CZorvDbBlockInsert(db); }
CZorvDbEntity* CopyInsert(const CZorvDbEntity& e)
{
    return new CZorvDbBlockInsert(const_cast<CZorvDbBlockInsert&>(static_cast<const CZorvDbBlockInsert&>(e)));
}
const bool g_insertRegistered = [] {
    ZorvDbEntityRegistry::Register(ZorvDb::kBlockInsert, {&CreateInsert, &CopyInsert});
    return true;
}();

// The blocks being expanded by the rebuilds now running, outermost first.
thread_local std::vector<const CZorvDbBlockTableRecord*> g_expanding;

void CopyName(wchar_t* dst, const wchar_t* src)
{
    std::wmemset(dst, 0, CZorvDbBlockInsert::kNameUnits);
    if (src) std::wcsncpy(dst, src, CZorvDbBlockInsert::kNameUnits - 1);
}
} // namespace

CZorvDbBlockInsert::CZorvDbBlockInsert(CZorvDbDatabase* db) : CZorvDbEntity(db) { setClassInfo(); }

CZorvDbBlockInsert::CZorvDbBlockInsert(CZorvDbBlockInsert& other) : CZorvDbEntity(nullptr)
{
    setClassInfo();
    *this = static_cast<const CZorvDbEntity&>(other);
}

CZorvDbBlockInsert::~CZorvDbBlockInsert() { ClearInsertEntitySet(); }

void CZorvDbBlockInsert::setClassInfo()
{
    setClassType(ZorvDb::kBlockInsert);
    setObjectStatus(kEntity);
    setObjectStatus(kCompoundObject);
}

CZorvDbEntity& CZorvDbBlockInsert::operator=(const CZorvDbEntity& other)
{
    CopyEntProperties(other);
    if (const auto* insert = dynamic_cast<const CZorvDbBlockInsert*>(&other)) *this = *insert;
    return *this;
}

CZorvDbBlockInsert& CZorvDbBlockInsert::operator=(const CZorvDbBlockInsert& other)
{
    if (this == &other) return *this;
    m_transform = other.m_transform;
    m_block = other.m_block;
    CopyName(m_name, m_block ? m_block->getName() : other.m_name);
    m_position = other.m_position;
    m_rotation = other.m_rotation;
    m_scale = other.m_scale;
    m_slant = other.m_slant;
    m_dirty = true;
    ZorvDbNoteBlocksChanged();
    // A copy made while an insert rebuilds its copies is placed and rebuilt right after: built
    // here too, every level of nested blocks would be built twice (2^depth times in all).
    if (g_expanding.empty()) setGripPoints();
    return *this;
}

void CZorvDbBlockInsert::SetBlockTableRecord(CZorvDbBlockTableRecord* block)
{
    m_block = block;
    if (block) CopyName(m_name, block->getName());
    m_dirty = true;
    ZorvDbNoteBlocksChanged();
}

void CZorvDbBlockInsert::SetPosition(const CZorvGePoint2d& p)
{
    m_position = p;
    m_dirty = true;
}

void CZorvDbBlockInsert::SetRotation(double rotation)
{
    m_rotation = rotation;
    m_dirty = true;
}

void CZorvDbBlockInsert::SetSlant(double slant)
{
    m_slant = slant;
    m_dirty = true;
    ZorvDbNoteBlocksChanged();
}

void CZorvDbBlockInsert::SetScale(double sx, double sy)
{
    m_scale.set(sx, sy == 0.0 ? sx : sy);
    m_dirty = true;
    ZorvDbNoteBlocksChanged();
}

void CZorvDbBlockInsert::SetTransformMatrix()
{
    const CZorvGePoint2d origin;
    m_transform.setToIdentity();
    m_transform.setToScaling(m_scale.x, m_scale.y, origin);
    m_transform.setToSlant(m_slant, origin, CZorvGeVector2d(1.0, 0.0));
    m_transform.setToRotation(m_rotation, origin);
    m_transform.setToTranslation(m_position.asVector());
}

CZorvGeMatrix2d CZorvDbBlockInsert::GetTransformMatrix()
{
    SetTransformMatrix();
    return m_transform;
}

void CZorvDbBlockInsert::ClearInsertEntitySet()
{
    for (const CZorvDbObjectId& id : m_insertSet) delete id.getPObject();
    m_insertSet.clear();
}

void CZorvDbBlockInsert::placeCopy(CZorvDbEntity& copy, CZorvDbEntity& source)
{
    if (copy.classType() == ZorvDb::kText) {
        // A text keeps its shape: it lands where the block's geometry goes, turned with the
        // block's direction, scaled by scale x and mirrored with the block.
        auto& text = static_cast<CZorvDbText&>(copy);
        const double det = m_transform(0, 0) * m_transform(1, 1) - m_transform(0, 1) * m_transform(1, 0);
        CZorvGePoint2d p = text.position();
        CZorvGePoint2d tip = p + CZorvGeVector2d(text.rotation());
        p.transformBy(m_transform);
        tip.transformBy(m_transform);
        const CZorvGeVector2d along = tip - p;
        double rotation = text.rotation() + m_rotation;
        if (along.length() > 0) rotation = along.angle() + (det < 0 ? kPi : 0.0);
        if (det < 0) text.setWidthFactor(-text.widthFactor());
        text.setPosition(p);
        text.setRotation(rotation);
        text.setHeight(text.height() * std::fabs(m_scale.x));
        text.setAlignPoint(CZorvGePoint2d());
        // Not mirrored, the copy's strokes are the source's, moved, turned and scaled (an
        // oblique text mirrored is slanted the other way): made once for all the copies.
        if (det > 0) text.TakeStrokesOf(static_cast<CZorvDbText&>(source));
        return;
    }
    if (copy.classType() == ZorvDb::kBlockInsert) {
        auto& inner = static_cast<CZorvDbBlockInsert&>(copy);
        inner.m_rotation += m_rotation;
        inner.m_scale.set(inner.m_scale.x * m_scale.x, inner.m_scale.y * m_scale.y);
        inner.m_slant += m_slant;
        inner.transformBy(m_transform);
        return;
    }
    copy.TransformBy(m_transform);
}

void CZorvDbBlockInsert::SetInsertEntity()
{
    // Entities that joined or left the block, or were erased or brought back, since the copies
    // were made: the copies are made again, as after a change of the insert itself.
    if (m_block && m_block->contentRevision() != m_blockRevision) m_dirty = true;
    if (!m_dirty) return;
    ClearInsertEntitySet();
    SetTransformMatrix();
    if (!m_block) {
        m_block = blockOf(*this);
        if (!m_block) return;
    }
    // A block already being expanded further out (or too deep a nesting) gives no copies.
    if (g_expanding.size() >= kMaxNesting ||
        std::find(g_expanding.begin(), g_expanding.end(), m_block) != g_expanding.end()) {
        m_blockRevision = m_block->contentRevision();
        m_dirty = false;
        return;
    }
    // Built on its own, an insert whose nested blocks would multiply the drawing far past what
    // it holds gives no copies either (those inside it are counted with it). It stays to be
    // built, should the drawing change so that it may.
    std::wstring refusal;
    if (g_expanding.empty() && database() && !database()->insertCopies().Allows(*this, refusal)) {
        if (refusal != m_refusal) {
            m_refusal = refusal;
            ZorvDbLog((L"An insert of block \"" + std::wstring(m_name) + L"\" is not shown: " + refusal + L".").c_str());
        }
        return;
    }
    m_refusal.clear();
    g_expanding.push_back(m_block);
    // Each block entity's copy, and the hatches among the copies with their sources.
    std::unordered_map<const CZorvDbEntity*, CZorvDbEntity*> copyOf;
    std::vector<std::pair<const CZorvDbHatch*, CZorvDbHatch*>> hatches;
    for (const CZorvDbObjectId& id : m_block->entities()) {
        auto* entity = static_cast<CZorvDbEntity*>(id.getPObject());
        if (!entity || entity->isErased()) continue;
        // A text table is a template of the block, not something the insert shows.
        if (entity->classType() == ZorvDb::kTextTable) continue;
        CZorvDbEntity* copy = entity->CopyEntity();
        if (!copy) continue;
        copyOf.emplace(entity, copy);
        if (entity->classType() == ZorvDb::kHatch)
            hatches.emplace_back(static_cast<const CZorvDbHatch*>(entity), static_cast<CZorvDbHatch*>(copy));
        // The copies belong to the insert's drawing (which need not be the current one: a
        // drawing being read, another open drawing being drawn), where nested inserts find
        // their blocks.
        if (copy->database() != database()) copy->CZorvDbObject::setDatabase(database());
        placeCopy(*copy, *entity);
        copy->setGripPoints();
        // A part of the insert, not an entity of the drawing (see CZorvDbEntity::Erase).
        copy->setOwnerId(objectId());
        m_insertSet.insert(CZorvDbObjectId(copy));
    }
    // A hatch's copy is bounded by the copies of its boundaries that the insert shows (in place
    // of copies of its own): exploded, the insert then hands each curve to the drawing once.
    for (const auto& [source, copy] : hatches) {
        std::vector<CZorvDbEntity*> shown;
        for (const CZorvDbEntity* b : source->Boundaries()) {
            const auto it = copyOf.find(b);
            shown.push_back(it == copyOf.end() ? nullptr : it->second);
        }
        copy->ShareBoundaries(shown);
    }
    g_expanding.pop_back();
    m_blockRevision = m_block->contentRevision();
    m_dirty = false;
}

CZorvDbBlockTableRecord* CZorvDbBlockInsert::blockOf(const CZorvDbBlockInsert& insert)
{
    if (insert.m_block) return insert.m_block;
    CZorvDbDatabase* db = insert.database();
    CZorvDbBlockTableRecord* found = nullptr;
    if (!db || !insert.m_name[0] || !db->blockTable()->getRecord(insert.m_name, found)) return nullptr;
    return found;
}

ZorvDbIdSet* CZorvDbBlockInsert::GetInsertEntity()
{
    SetInsertEntity();
    return &m_insertSet;
}

void CZorvDbBlockInsert::Explode(bool clearSet)
{
    CZorvDbDatabase* db = database();
    if (!db) return;
    bool first = true;
    for (const CZorvDbObjectId& id : m_insertSet) {
        auto* copy = static_cast<CZorvDbEntity*>(id.getPObject());
        ZorvDbAddEntityWithUndo(*db, copy, !first, clearSet ? ZorvDbUndo::kAddedEntity : ZorvDbUndo::kAddEntity);
        first = false;
    }
    // The database owns the copies now: the insert must never destroy them.
    m_insertSet.clear();
    m_dirty = true;
}

CZorvDbBlockInsert& CZorvDbBlockInsert::transformBy(const CZorvGeMatrix2d& m)
{
    m_position.transformBy(m);
    m_dirty = true;
    return *this;
}

CZorvDbBlockInsert& CZorvDbBlockInsert::translateBy(const CZorvGeVector2d& v)
{
    m_position += v;
    m_dirty = true;
    return *this;
}

CZorvDbBlockInsert& CZorvDbBlockInsert::rotateBy(double angle, const CZorvGePoint2d& base)
{
    m_position.rotateBy(angle, base);
    m_rotation += angle;
    m_dirty = true;
    return *this;
}

CZorvDbBlockInsert& CZorvDbBlockInsert::scaleBy(double sx, double sy, const CZorvGePoint2d& base)
{
    m_position.scaleBy(sx, sy, base);
    m_scale.set(m_scale.x * sx, m_scale.y * sy);
    m_dirty = true;
    ZorvDbNoteBlocksChanged();
    return *this;
}

CZorvDbBlockInsert& CZorvDbBlockInsert::scaleBy(double s, const CZorvGePoint2d& base) { return scaleBy(s, s, base); }

CZorvDbBlockInsert& CZorvDbBlockInsert::mirror(const CZorvGeLine2d& line)
{
    SetMirrorLine(line);
    return *this;
}

void CZorvDbBlockInsert::SetMirrorLine(const CZorvGeLine2d& line)
{
    m_position.mirror(line);
    CZorvGeVector2d v(m_rotation);
    v.mirror(line.direction());
    m_rotation = v.angle() + kPi;
    m_scale.x = -m_scale.x;
    m_dirty = true;
}

void CZorvDbBlockInsert::onRecordReplaced(CZorvDbTableRecord* oldRec, CZorvDbTableRecord* newRec)
{
    CZorvDbEntity::onRecordReplaced(oldRec, newRec);
    if (m_block && m_block == oldRec) SetBlockTableRecord(dynamic_cast<CZorvDbBlockTableRecord*>(newRec));
}

void CZorvDbBlockInsert::save()
{
    CZorvDbObject::save();
    CZorvDbEntity::save();
    CZorvDbFiler* f = database() ? database()->filer() : nullptr;
    if (!f) return;
    f->writeText(m_name, kNameUnits);
    f->writeF64(m_rotation);
    f->writeF64(m_slant);
    {
        CZorvDbFilerFile file(f);
        m_position.save(&file);
    }
    f->writeF64(m_scale.x);
    f->writeF64(m_scale.y);
}

void CZorvDbBlockInsert::read()
{
    CZorvDbObject::read();
    CZorvDbEntity::read();
    CZorvDbFiler* f = database() ? database()->filer() : nullptr;
    if (!f || f->failed()) return;
    wchar_t name[kNameUnits] = {};
    double rotation = 0, slant = 0, sx = 1, sy = 1;
    if (!f->readText(name, kNameUnits) || !f->readF64(rotation) || !f->readF64(slant)) return;
    CZorvGePoint2d position;
    {
        CZorvDbFilerFile file(f);
        position.read(&file);
    }
    if (!f->readF64(sx) || !f->readF64(sy)) return;
    if (!f->checkFinite({rotation, slant, position.x, position.y, sx, sy},
                        L"a block insert record holds a value that is not a finite number"))
        return;
    ClearInsertEntitySet();
    CopyName(m_name, name);
    m_rotation = rotation;
    m_slant = slant;
    m_position = position;
    m_scale.set(sx, sy);
    m_block = nullptr;
    m_dirty = true;
    ZorvDbNoteBlocksChanged();
}

CZorvDbRect CZorvDbBlockInsert::GetOutRect()
{
    CZorvDbRect r(nullptr);
    r.left = r.right = m_position.x;
    r.top = r.bottom = m_position.y;
    for (const CZorvDbObjectId& id : m_insertSet) {
        const CZorvDbRect c = static_cast<CZorvDbEntity*>(id.getPObject())->GetOutRect();
        r.left = std::min({r.left, c.left, c.right});
        r.right = std::max({r.right, c.left, c.right});
        r.top = std::min({r.top, c.top, c.bottom});
        r.bottom = std::max({r.bottom, c.top, c.bottom});
    }
    return r;
}

void CZorvDbBlockInsert::setGripPoints()
{
    SetInsertEntity();
    gripPoints() = {m_position};
    *GetEntityRect() = static_cast<CRect>(GetOutRect());
}

void CZorvDbBlockInsert::Draw(CDC* dc)
{
    if (!dc || !isVisiable()) return;
    setGripPoints();
    for (const CZorvDbObjectId& id : m_insertSet) static_cast<CZorvDbEntity*>(id.getPObject())->Draw(dc);
}

void CZorvDbBlockInsert::UnDraw(CDC* dc)
{
    if (!dc || !isVisiable()) return;
    setGripPoints();
    for (const CZorvDbObjectId& id : m_insertSet) static_cast<CZorvDbEntity*>(id.getPObject())->UnDraw(dc);
}

void CZorvDbBlockInsert::HighlightDraw(CDC* dc)
{
    if (!dc || !isVisiable()) return;
    m_highlighted = 1;
    // Each copy draws itself highlighted (with the dotted pen of its colour).
    for (const CZorvDbObjectId& id : m_insertSet) static_cast<CZorvDbEntity*>(id.getPObject())->HighlightDraw(dc);
}

int CZorvDbBlockInsert::isOn(const CZorvGePoint2d& p, const double& tol) const
{
    for (const CZorvDbObjectId& id : m_insertSet)
        if (static_cast<CZorvDbEntity*>(id.getPObject())->isOn(p, tol)) return 1;
    return 0;
}

bool CZorvDbBlockInsert::checkInsideOrCross(CZorvGePoint2d& c1, CZorvGePoint2d& c2)
{
    for (const CZorvDbObjectId& id : m_insertSet)
        if (static_cast<CZorvDbEntity*>(id.getPObject())->checkInsideOrCross(c1, c2)) return true;
    return false;
}

bool CZorvDbBlockInsert::checkInside(CZorvGePoint2d& c1, CZorvGePoint2d& c2)
{
    for (const CZorvDbObjectId& id : m_insertSet)
        if (static_cast<CZorvDbEntity*>(id.getPObject())->checkInside(c1, c2)) return true;
    return false;
}
