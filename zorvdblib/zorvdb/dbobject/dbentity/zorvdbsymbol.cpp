/*
 * Keeps the placement of a symbol definition and stores it in the drawing file. Operations that
 * alter position, rotation, scale or definition set m_dirty; SetSymbolEntities then empties the
 * owned entity list and clears the flag, and setGripPoints triggers this before it computes grips
 * and rectangle. Extents and hit tests loop over that list, to which no code here adds. The file
 * holds the definition's name and not its pointer, so a symbol that was read needs
 * SetSymbolTableRecord to be bound again.
 */
#include "zorvdb/dbobject/dbentity/zorvdbsymbol.h"

#include "zorvdb/dbobject/dbentity/zorvdbentityregistry.h"
#include "zorvdb/dbobject/dbentity/zorvdbrect.h"
#include "zorvdb/dbobject/zorvdbsymboltable.h"
#include "zorvdb/zorvdbdatabase.h"
#include "zorvdb/zorvdbfiler.h"
#include "zorvdb/zorvdbfilerfile.h"

#include <cwchar>

namespace {
CZorvDbEntity* CreateSymbol(CZorvDbDatabase* db) { return new CZorvDbSymbol(db); }
// The cast is unchecked: e has to be a CZorvDbSymbol.
CZorvDbEntity* CopySymbol(const CZorvDbEntity& e) { return new CZorvDbSymbol(static_cast<const CZorvDbSymbol&>(e)); }
const bool g_symbolRegistered = [] {
    ZorvDbEntityRegistry::Register(ZorvDb::kSymbol, {&CreateSymbol, &CopySymbol});
    return true;
}();
} // namespace

CZorvDbSymbol::CZorvDbSymbol(CZorvDbDatabase* db) : CZorvDbEntity(db) { setClassInfo(); }

CZorvDbSymbol::CZorvDbSymbol(const CZorvDbSymbol& src) : CZorvDbEntity(nullptr)
{
    setClassInfo();
    *this = src;
}

CZorvDbSymbol::~CZorvDbSymbol() { ClearSymbolEntities(); }

void CZorvDbSymbol::setClassInfo()
{
    setClassType(ZorvDb::kSymbol);
    setObjectStatus(kEntity);
    setObjectStatus(kCompoundObject);
}

// Keeps at most 80 units and cuts a longer name, so the last of the 81 stays 0 as terminator. Null
// gives an empty name. Since the buffer is cleared before copying, name must not point into
// m_name.
void CZorvDbSymbol::setName(const wchar_t* name)
{
    std::wmemset(m_name, 0, kNameUnits);
    if (name) std::wcsncpy(m_name, name, kNameUnits - 1);
}

CZorvDbSymbol& CZorvDbSymbol::operator=(const CZorvDbSymbol& src)
{
    // Needed for more than speed: without a record, setName would clear m_name and then copy from
    // that same cleared buffer.
    if (this == &src) return *this;
    m_transform = src.m_transform;
    m_record = src.m_record;
    // A bound definition supplies its current name. An unbound source, such as one just read,
    // passes on its stored name.
    setName(src.m_record ? src.m_record->getName() : src.m_name);
    m_position = src.m_position;
    m_midpoint = src.m_midpoint;
    m_rotation = src.m_rotation;
    m_slant = src.m_slant;
    m_direction = src.m_direction;
    m_midDirection = src.m_midDirection;
    m_scale = src.m_scale;
    m_fixedWidthSlant = src.m_fixedWidthSlant;
    // The source's entities are not copied, because each symbol deletes its own and shared
    // pointers would be deleted twice. Setting the flag makes setGripPoints empty this symbol's
    // old list.
    m_dirty = true;
    setGripPoints();
    return *this;
}

CZorvDbEntity& CZorvDbSymbol::operator=(const CZorvDbEntity& other)
{
    CopyEntProperties(other);
    if (const auto* s = dynamic_cast<const CZorvDbSymbol*>(&other)) *this = *s;
    return *this;
}

void CZorvDbSymbol::SetSymbolTableRecord(CZorvDbSymbolTableRecord* record)
{
    m_record = record;
    // Null unbinds the definition but keeps the last name.
    if (record) setName(record->getName());
    m_dirty = true;
}

// Grips and rectangle stay at the old place until setGripPoints runs, unlike with translateBy,
// which refreshes them itself.
void CZorvDbSymbol::SetPosition(const CZorvGePoint2d& p)
{
    m_position = p;
    m_dirty = true;
}

void CZorvDbSymbol::SetRotation(double rotation)
{
    m_rotation = rotation;
    m_dirty = true;
}

void CZorvDbSymbol::SetScale(double sx, double sy)
{
    m_scale.set(sx, sy == 0.0 ? sx : sy);
    m_dirty = true;
}

void CZorvDbSymbol::SetTransformMatrix()
{
    const CZorvGePoint2d origin;
    m_transform.setToIdentity();
    m_transform.setToScaling(m_scale.x, m_scale.y, origin);
    m_transform.setToRotation(m_rotation, origin);
    m_transform.setToTranslation(m_position - origin);
}

CZorvGeMatrix2d CZorvDbSymbol::GetTransformMatrix()
{
    // Rebuilt on each call, because the setters do not touch m_transform.
    SetTransformMatrix();
    return m_transform;
}

void CZorvDbSymbol::SetSymbolEntities()
{
    if (!m_dirty) return;
    ClearSymbolEntities();
    m_dirty = false;
}

// The symbol keeps ownership of the list and its entities. Pointers taken from it die when the
// list is next emptied, for example by translateBy.
std::vector<CZorvDbEntity*>* CZorvDbSymbol::GetSymbolEntities()
{
    SetSymbolEntities();
    return &m_entities;
}

void CZorvDbSymbol::ClearSymbolEntities()
{
    for (CZorvDbEntity* e : m_entities) delete e;
    m_entities.clear();
}

CZorvDbSymbol& CZorvDbSymbol::transformBy(const CZorvGeMatrix2d& m)
{
    m_position.transformBy(m);
    // Must be set before setGripPoints, which uses up the flag: after this method returns, m_dirty
    // is false again.
    m_dirty = true;
    setGripPoints();
    return *this;
}

CZorvDbSymbol& CZorvDbSymbol::translateBy(const CZorvGeVector2d& v)
{
    m_position += v;
    m_dirty = true;
    setGripPoints();
    return *this;
}

CZorvDbSymbol& CZorvDbSymbol::rotateBy(double angle, const CZorvGePoint2d& base)
{
    m_position.rotateBy(angle, base);
    // Angles add up without being reduced to one turn; 0.3 followed by 0.4 gives 0.7.
    m_rotation += angle;
    m_dirty = true;
    setGripPoints();
    return *this;
}

CZorvDbSymbol& CZorvDbSymbol::scaleBy(double sx, double sy, const CZorvGePoint2d& base)
{
    m_position.scaleBy(sx, sy, base);
    // Factors multiply: a scale of (1, 1) scaled by (2, 3) and then by (2, 1) ends as (4, 3).
    m_scale.set(m_scale.x * sx, m_scale.y * sy);
    m_dirty = true;
    setGripPoints();
    return *this;
}

CZorvDbSymbol& CZorvDbSymbol::scaleBy(double s, const CZorvGePoint2d& base) { return scaleBy(s, s, base); }

void CZorvDbSymbol::save()
{
    // The two base parts come first, then the symbol's own fields. read() takes everything back in
    // exactly this order, so a change here needs the same change there.
    CZorvDbObject::save();
    CZorvDbEntity::save();
    CZorvDbFiler* f = database() ? database()->filer() : nullptr;
    if (!f) return;
    // The whole buffer is written whatever the name's length, which gives this field a fixed size.
    f->writeText(m_name, kNameUnits);
    CZorvDbFilerFile file(f);
    m_position.save(&file);
    m_direction.save(&file);
    m_midpoint.save(&file);
    m_midDirection.save(&file);
    m_scale.save(&file);
    f->writeF64(m_rotation);
    f->writeF64(m_slant);
    f->writeU8(m_fixedWidthSlant ? 1 : 0);
}

void CZorvDbSymbol::read()
{
    CZorvDbObject::read();
    CZorvDbEntity::read();
    CZorvDbFiler* f = database() ? database()->filer() : nullptr;
    if (!f || f->failed()) return;
    // The symbol's own fields go into locals and reach the members only after each read succeeded
    // and the numbers proved finite. A record that fails on the way leaves the old placement in
    // place.
    wchar_t name[kNameUnits] = {};
    if (!f->readText(name, kNameUnits)) return;
    CZorvGePoint2d position, midpoint;
    CZorvGeVector2d direction, midDirection, scale;
    {
        CZorvDbFilerFile file(f);
        position.read(&file);
        direction.read(&file);
        midpoint.read(&file);
        midDirection.read(&file);
        scale.read(&file);
    }
    double rotation = 0.0, slant = 0.0;
    std::uint8_t fixed = 0;
    if (f->failed() || !f->readF64(rotation) || !f->readF64(slant) || !f->readU8(fixed)) return;
    if (!f->checkFinite({position.x, position.y, direction.x, direction.y, midpoint.x, midpoint.y, midDirection.x,
                         midDirection.y, scale.x, scale.y, rotation, slant},
                        L"a symbol record holds a value that is not a finite number"))
        return;
    setName(name);
    // A pointer kept from before could belong to another definition than the name just read.
    m_record = nullptr;
    m_position = position;
    m_direction = direction;
    m_midpoint = midpoint;
    m_midDirection = midDirection;
    m_scale = scale;
    m_rotation = rotation;
    m_slant = slant;
    m_fixedWidthSlant = fixed != 0;
    // Has to come before the flag is set, since setGripPoints would clear it again.
    setGripPoints();
    // The symbol entities are rebuilt once the definition is bound again.
    m_dirty = true;
}

CZorvDbRect CZorvDbSymbol::GetOutRect()
{
    CZorvDbRect r(nullptr);
    // Starting from the position keeps that point inside the result. With the position at (5, 5)
    // and an entity spanning x 2 to 4 and y 1 to 9, the result spans x 2 to 5 and y 1 to 9; top
    // holds the smaller y.
    r.left = r.right = m_position.x;
    r.top = r.bottom = m_position.y;
    for (CZorvDbEntity* e : m_entities) {
        const CZorvDbRect o = e->GetOutRect();
        if (o.left < r.left) r.left = o.left;
        if (o.right > r.right) r.right = o.right;
        if (o.top < r.top) r.top = o.top;
        if (o.bottom > r.bottom) r.bottom = o.bottom;
    }
    return r;
}

void CZorvDbSymbol::setGripPoints()
{
    // Comes first so that GetOutRect below does not measure entities that are due to be discarded.
    SetSymbolEntities();
    // A position of (1, 2) with direction (3, 0) gives grips at (1, 2) and (4, 2).
    gripPoints() = {m_position, m_position + m_direction};
    *GetEntityRect() = static_cast<CRect>(GetOutRect());
}

int CZorvDbSymbol::isOn(const CZorvGePoint2d& p, const double& tol) const
{
    // The result is a yes or no as 1 or 0, not an index; an empty list gives 0.
    for (CZorvDbEntity* e : m_entities)
        if (e->isOn(p, tol)) return 1;
    return 0;
}

bool CZorvDbSymbol::checkInsideOrCross(CZorvGePoint2d& c1, CZorvGePoint2d& c2)
{
    for (CZorvDbEntity* e : m_entities)
        if (e->checkInsideOrCross(c1, c2)) return true;
    return false;
}

bool CZorvDbSymbol::checkInside(CZorvGePoint2d& c1, CZorvGePoint2d& c2)
{
    // One entity inside is enough, even if others lie outside.
    for (CZorvDbEntity* e : m_entities)
        if (e->checkInside(c1, c2)) return true;
    return false;
}

CZorvDbObjectId CZorvDbSymbol::symbolDefinitionId() const
{
    // Without a bound definition the result is a default-constructed id, so a symbol just read
    // reports that until it is bound.
    return m_record ? m_record->objectId() : CZorvDbObjectId();
}
