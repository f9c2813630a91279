#include "zorvdb/dbobject/dbentity/zorvdbhatch.h"

#include "mfcwnd/dc.h"
#include "zorvdb/dbobject/dbentity/zorvdbcurve.h"
#include "zorvdb/dbobject/dbentity/zorvdbentityregistry.h"
#include "zorvdb/dbobject/dbentity/zorvdbline.h"
#include "zorvdb/dbobject/dbentity/zorvdbrect.h"
#include "zorvdb/dbobject/dbentity/zorvdbtransformscope.h"
#include "zorvdb/zorvdbdatabase.h"
#include "zorvdb/zorvdbfiler.h"
#include "zorvdb/zorvdbfilerfile.h"
#include "zorvdb/zorvdblog.h"
#include "zorvdb/zorvdbundoedit.h"
#include "zorvge/gemath/zorvgematrix2d.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <unordered_map>

namespace {
CZorvDbEntity* CreateHatch(CZorvDbDatabase* db) { return new CZorvDbHatch(db); }
CZorvDbEntity* CopyHatch(const CZorvDbEntity& e) { return new CZorvDbHatch(static_cast<const CZorvDbHatch&>(e)); }
const bool g_hatchRegistered = [] {
    ZorvDbEntityRegistry::Register(ZorvDb::kHatch, {&CreateHatch, &CopyHatch});
    return true;
}();

// The record's pattern-name field: 32 UTF-16 units with the terminator.
constexpr std::size_t kNameUnits = 32;

// A file that keeps nothing but a 64-bit FNV-1a hash of what is written to it: a boundary's
// curve record, written as the drawing file holds it, gives the key of its shape.
class HatchKeyFile : public CFile {
public:
    void Write(const void* buffer, UINT count) override
    {
        const auto* bytes = static_cast<const unsigned char*>(buffer);
        for (UINT i = 0; i < count; ++i) m_hash = (m_hash ^ bytes[i]) * 0x100000001b3ULL;
    }
    std::uint64_t value() const { return m_hash; }

private:
    std::uint64_t m_hash = 0xcbf29ce484222325ULL;
};
} // namespace

CZorvDbHatch::CZorvDbHatch(CZorvDbDatabase* db) : CZorvDbEntity(db) { setClassInfo(); }

CZorvDbHatch::CZorvDbHatch(const CStringW& pattern, double scale, double rotation) : CZorvDbEntity(nullptr)
{
    setClassInfo();
    Set(pattern, scale, rotation);
}

CZorvDbHatch::CZorvDbHatch(const CZorvDbHatch& other) : CZorvDbEntity(nullptr)
{
    setClassInfo();
    // A copy takes the source's properties as every other entity's copy does.
    CopyEntProperties(other);
    Copy(other);
}

CZorvDbHatch::~CZorvDbHatch()
{
    // A hatch deleted with its drawing's blocks leaves the drawing's boundary index too.
    if (ZorvDbBoundaryIndex* index = boundaryIndex())
        for (const CZorvDbEntity* e : m_boundaries) index->remove(e, this);
    for (CZorvDbEntity* e : m_owned)
        if (!e->IsDbEntity()) delete e;
}

void CZorvDbHatch::setClassInfo()
{
    setClassType(ZorvDb::kHatch);
    setObjectStatus(kEntity);
    m_dirty = true;
}

CZorvDbHatch& CZorvDbHatch::operator=(const CZorvDbHatch& other)
{
    if (&other == this) return *this;
    m_patternName = other.m_patternName;
    m_base = other.m_base;
    m_scale = other.m_scale;
    m_rotation = other.m_rotation;
    SetBoundaryValue(other);
    m_pattern = other.m_pattern;
    setGripPoints();
    m_dirty = true;
    return *this;
}

CZorvDbEntity& CZorvDbHatch::operator=(const CZorvDbEntity& other)
{
    if (&other == this) return *this;
    CopyEntProperties(other);
    if (const auto* hatch = dynamic_cast<const CZorvDbHatch*>(&other)) *this = *hatch;
    return *this;
}

void CZorvDbHatch::SetBoundaryValue(const CZorvDbHatch& other)
{
    // By position, over the boundaries both hatches have.
    const std::size_t n = std::min(m_boundaries.size(), other.m_boundaries.size());
    for (std::size_t i = 0; i < n; ++i)
        if (m_boundaries[i] != other.m_boundaries[i]) *m_boundaries[i] = *other.m_boundaries[i];
}

CZorvDbHatch& CZorvDbHatch::Copy(const CZorvDbHatch& other)
{
    *this = other;
    CopyBoundary(other);
    setGripPoints();
    m_dirty = true;
    return *this;
}

ZorvDbBoundaryIndex* CZorvDbHatch::boundaryIndex() const
{
    CZorvDbDatabase* db = database();
    return db && IsDbEntity() ? &db->boundaryIndex() : nullptr;
}

void CZorvDbHatch::listBoundary(CZorvDbEntity* e)
{
    m_boundaries.push_back(e);
    if (ZorvDbBoundaryIndex* index = boundaryIndex()) index->add(e, this);
}

void CZorvDbHatch::unlistBoundaries()
{
    if (ZorvDbBoundaryIndex* index = boundaryIndex())
        for (const CZorvDbEntity* e : m_boundaries) index->remove(e, this);
    m_boundaries.clear();
}

bool CZorvDbHatch::lists(const CZorvDbEntity* e) const
{
    return std::find(m_boundaries.begin(), m_boundaries.end(), e) != m_boundaries.end();
}

void CZorvDbHatch::CopyBoundary(const CZorvDbHatch& other)
{
    if (&other == this) return;
    unlistBoundaries();
    m_owned.clear();
    // A copy of a hatch left out is left out too, and keeps what it misses.
    m_missing = other.m_missing;
    for (CZorvDbEntity* b : other.m_boundaries) {
        CZorvDbEntity* copy = b ? b->CopyEntity() : nullptr;
        if (!copy) continue;
        copy->SetBoundary(1);
        // An unseen boundary stays unseen in the copy.
        if (b->isErased()) copy->setErased();
        listBoundary(copy);
        m_owned.insert(copy);
    }
}

void CZorvDbHatch::ShareBoundaries(const std::vector<CZorvDbEntity*>& others)
{
    if (others.size() != m_boundaries.size()) return;
    for (std::size_t i = 0; i < others.size(); ++i) {
        CZorvDbEntity* other = others[i];
        CZorvDbEntity* own = m_boundaries[i];
        if (!other || other == own) continue;
        m_boundaries[i] = other;
        other->SetBoundary(1);
        ZorvDbBoundaryIndex* index = boundaryIndex();
        if (index) index->add(other, this);
        if (lists(own)) continue;
        if (index) index->remove(own, this);
        if (m_owned.erase(own) && !own->IsDbEntity()) delete own;
    }
    m_dirty = true;
}

void CZorvDbHatch::Set(const CStringW& pattern, double scale, double rotation)
{
    SetPattern(pattern);
    SetScale(scale);
    SetRotation(rotation);
}

void CZorvDbHatch::SetPattern(const CStringW& name)
{
    // The record holds 31 characters; a longer name is cut there.
    m_patternName = std::wstring(name.GetString()).substr(0, kMaxPatternName);
    m_pattern.LoadPattern(m_patternName.c_str(), CStringW());
    m_dirty = true;
}

void CZorvDbHatch::SetScale(double scale)
{
    m_scale = scale;
    m_dirty = true;
}

void CZorvDbHatch::SetRotation(double rotation)
{
    m_rotation = rotation;
    m_dirty = true;
}

void CZorvDbHatch::SetBase(const CZorvGePoint2d& base)
{
    m_base = base;
    setGripPoints();
    m_dirty = true;
}

bool CZorvDbHatch::AddBoundary(CZorvDbEntity* e)
{
    if (!e || e == this || !e->IsClosedCurve()) return false;
    e->SetBoundary(1);
    listBoundary(e);
    if (!e->IsDbEntity()) m_owned.insert(e);
    m_dirty = true;
    return true;
}

void CZorvDbHatch::SetBoundaries(std::set<CZorvDbEntity*>& set)
{
    unlistBoundaries();
    m_owned.clear();
    m_missing.clear();
    for (CZorvDbEntity* e : set) AddBoundary(e);
}

bool CZorvDbHatch::RemoveBoundary(CZorvDbEntity* e)
{
    auto it = std::find(m_boundaries.begin(), m_boundaries.end(), e);
    if (it == m_boundaries.end()) return false;
    // The boundaries the hatch misses keep their places in the record around the one that goes.
    const std::size_t place = recordPlace(static_cast<std::size_t>(it - m_boundaries.begin()));
    for (MissingBoundary& m : m_missing)
        if (m.place > place) --m.place;
    m_boundaries.erase(it);
    // The caller takes back an entity the hatch no longer lists.
    if (!lists(e)) {
        m_owned.erase(e);
        if (ZorvDbBoundaryIndex* index = boundaryIndex()) index->remove(e, this);
    }
    m_dirty = true;
    return true;
}

std::size_t CZorvDbHatch::recordPlace(std::size_t i) const
{
    // The record lists the boundaries in their order with the missing ones at their places.
    std::size_t place = 0, next = 0;
    for (std::size_t k = 0;; ++k, ++place) {
        while (next < m_missing.size() && m_missing[next].place <= place) {
            ++next;
            ++place;
        }
        if (k == i) return place;
    }
}

bool CZorvDbHatch::ReplaceBoundary(CZorvDbEntity* from, CZorvDbEntity* to)
{
    if (!from || !to || from == to || !lists(from)) return false;
    std::replace(m_boundaries.begin(), m_boundaries.end(), from, to);
    to->SetBoundary(1);
    if (m_owned.erase(from)) m_owned.insert(to);
    if (ZorvDbBoundaryIndex* index = boundaryIndex()) {
        index->remove(from, this);
        index->add(to, this);
    }
    // The same curve: the lines stay as they are.
    return true;
}

bool CZorvDbHatch::ReleaseBoundary(CZorvDbEntity* e)
{
    bool released = false;
    while (RemoveBoundary(e)) released = true;
    return released;
}

bool CZorvDbHatch::IsBoundaryOf(CZorvDbCurve* curve) const
{
    const CZorvDbEntity* e = curve;
    return e && lists(e);
}

bool CZorvDbHatch::OnBoundaryChanged(CZorvDbCurve* curve)
{
    if (!IsBoundaryOf(curve)) return false;
    m_dirty = true;
    return MakeHatch();
}

void CZorvDbHatch::DeleteBoundary()
{
    // The list is emptied first: erasing a boundary reaches every hatch of the drawing that uses
    // it, this one among them, which would otherwise change the list being walked and keep an
    // erased copy of each boundary it was told to let go of.
    const std::vector<CZorvDbEntity*> boundaries = m_boundaries;
    std::set<CZorvDbEntity*> owned;
    owned.swap(m_owned);
    unlistBoundaries();
    m_missing.clear();
    std::set<CZorvDbEntity*> done;
    for (CZorvDbEntity* e : boundaries) {
        if (!done.insert(e).second) continue;
        // One the hatch owns has nobody else: it goes with the list. One of the drawing leaves
        // it (Erase) and is the caller's then, as after Erase().
        if (owned.count(e) && !e->IsDbEntity()) delete e;
        else e->Erase();
    }
    // Without boundaries the hatch has no lines: left as they were, it would show lines that
    // the drawing, saved and read again, no longer has.
    m_dirty = true;
}

void CZorvDbHatch::AddBoundaryToDb()
{
    CZorvDbDatabase* db = database();
    if (!db) return;
    for (CZorvDbEntity* e : m_boundaries) {
        // One the drawing holds already is the drawing's.
        if (e->IsDbEntity()) {
            m_owned.erase(e);
            continue;
        }
        CZorvDbObjectId id;
        db->addEntity(e, id);
        m_owned.erase(e);
    }
}

void CZorvDbHatch::LoadLoopEntity(ZorvDbIdSet* ids)
{
    LinkBoundaries(ids ? ZorvDbIndexByHardId(*ids) : ZorvDbEntitiesByHardId());
}

void CZorvDbHatch::LinkBoundaries(const ZorvDbEntitiesByHardId& byHardId)
{
    unlistBoundaries();
    m_owned.clear();
    m_missing.clear();
    // The first entity of the set with each hard id; only curves can bound a hatch.
    // An id that names no curve is not dropped (that would hatch what the other boundaries
    // leave, an island alone for a ring, and lose the boundary at the next save): it is kept
    // in its place and the hatch is left out.
    for (std::size_t place = 0; place < m_boundaryIds.size(); ++place) {
        const std::uint64_t hard = m_boundaryIds[place];
        auto it = byHardId.find(hard);
        if (it == byHardId.end() || it->second == this || !it->second->IsCurveEntity()) {
            MissingBoundary missing;
            missing.id = hard;
            missing.place = place;
            missing.why = it == byHardId.end() ? MissingBoundary::kNotInDrawing
                          : it->second == this  ? MissingBoundary::kTheHatchItself
                                                : MissingBoundary::kNotACurve;
            m_missing.push_back(missing);
            continue;
        }
        it->second->SetBoundary(1);
        listBoundary(it->second);
    }
    if (!m_missing.empty()) m_dirty = true;
}

std::wstring CZorvDbHatch::MissingBoundaries() const
{
    if (m_missing.empty()) return {};
    std::size_t absent = 0, notCurves = 0, itself = 0;
    for (const MissingBoundary& m : m_missing) {
        if (m.why == MissingBoundary::kNotInDrawing) ++absent;
        else if (m.why == MissingBoundary::kNotACurve) ++notCurves;
        else ++itself;
    }
    std::wstring why;
    const auto add = [&why](std::size_t n, const wchar_t* one, const wchar_t* many) {
        if (n == 0) return;
        if (!why.empty()) why += L", ";
        why += n == 1 ? std::wstring(one) : std::to_wstring(n) + many;
    };
    add(absent, L"a boundary the drawing does not hold", L" boundaries the drawing does not hold");
    add(notCurves, L"a boundary that is no curve", L" boundaries that are no curves");
    add(itself, L"itself as its boundary", L" times itself as its boundary");
    return L"its record names " + why;
}

std::uint64_t CZorvDbHatch::boundariesKey()
{
    HatchKeyFile key;
    const auto add = [&key](const auto& value) { key.Write(&value, sizeof value); };
    add(m_missing.size());
    for (CZorvDbEntity* e : m_boundaries) {
        if (!e) continue;
        add(static_cast<int>(e->classType()));
        if (const auto* curve = dynamic_cast<const CZorvDbCurve*>(e); curve && curve->geometry())
            curve->geometry()->save(&key);
        const CZorvDbRect box = e->GetOutRect();
        add(box.left);
        add(box.top);
        add(box.right);
        add(box.bottom);
    }
    return key.value();
}

void CZorvDbHatch::save()
{
    CZorvDbObject::save();
    CZorvDbEntity::save();
    CZorvDbFiler* f = filer();
    if (!f) return;
    f->writeText(m_patternName.c_str(), kNameUnits);
    {
        CZorvDbFilerFile file(f);
        m_base.save(&file);
    }
    f->writeF64(m_scale);
    f->writeF64(m_rotation);
    // The boundaries it misses go back in their places: saving loses none of them.
    std::vector<std::uint64_t> ids;
    ids.reserve(m_boundaries.size() + m_missing.size());
    std::size_t next = 0;
    for (std::size_t i = 0; i <= m_boundaries.size(); ++i) {
        while (next < m_missing.size() && m_missing[next].place <= ids.size()) ids.push_back(m_missing[next++].id);
        if (i < m_boundaries.size()) ids.push_back(m_boundaries[i]->hardObjectId());
    }
    // Those placed beyond a list that has grown shorter go last.
    while (next < m_missing.size()) ids.push_back(m_missing[next++].id);
    // The count field holds 65,535 boundaries; a hatch with more keeps them but stores that many.
    std::size_t n = ids.size();
    if (n > 0xFFFF) {
        ZorvDbLog(L"A hatch has more than 65,535 boundaries; the drawing keeps the first 65,535.");
        n = 0xFFFF;
    }
    f->writeU16(static_cast<std::uint16_t>(n));
    for (std::size_t i = 0; i < n; ++i) f->writeU64(ids[i]);
}

void CZorvDbHatch::read()
{
    CZorvDbObject::read();
    CZorvDbEntity::read();
    CZorvDbFiler* f = filer();
    if (!f || f->failed()) return;
    wchar_t name[kNameUnits] = {};
    std::uint16_t n = 0;
    double scale = 1.0, rotation = 0.0;
    if (!f->readText(name, kNameUnits)) return;
    CZorvGePoint2d base;
    {
        CZorvDbFilerFile file(f);
        base.read(&file);
    }
    if (f->failed() || !f->readF64(scale) || !f->readF64(rotation) ||
        !f->checkFinite({base.x, base.y, scale, rotation}, L"a hatch record holds a value that is not a finite number") ||
        !f->readU16(n) || !f->checkCount(n, 8, L"a hatch's boundary count is larger than the file"))
        return;
    m_boundaryIds.clear();
    m_missing.clear();
    for (std::uint16_t i = 0; i < n; ++i) {
        std::uint64_t id = 0;
        if (!f->readU64(id)) return;
        m_boundaryIds.push_back(id);
    }
    m_base = base;
    m_scale = scale;
    m_rotation = rotation;
    SetPattern(CStringW(name));
    setGripPoints();
}

CZorvDbRect CZorvDbHatch::GetOutRect()
{
    CZorvDbRect r(nullptr);
    bool first = true;
    for (CZorvDbEntity* e : m_boundaries) {
        const CZorvDbRect b = e->GetOutRect();
        if (first) {
            r.left = b.left;
            r.right = b.right;
            r.top = b.top;
            r.bottom = b.bottom;
            first = false;
            continue;
        }
        r.left = std::min(r.left, b.left);
        r.right = std::max(r.right, b.right);
        r.top = std::min(r.top, b.top);
        r.bottom = std::max(r.bottom, b.bottom);
    }
    return r;
}

void CZorvDbHatch::Draw(CDC* dc)
{
    if (!dc || !isVisiable()) return;
    MakeHatch();
    DrawHatchElement(dc);
}

void CZorvDbHatch::DrawHatchElement(CDC* dc)
{
    if (!dc) return;
    CPen* old = setPen(dc);
    for (const CZorvGeLine2d& l : m_lines) {
        dc->MoveTo(ZorvDbLogical(l.startPoint()));
        dc->LineTo(ZorvDbLogical(l.endPoint()));
    }
    RemovePen(dc, old);
}

void CZorvDbHatch::setGripPoints()
{
    gripPoints() = {m_base};
    *GetEntityRect() = static_cast<CRect>(GetOutRect());
}

int CZorvDbHatch::isOn(const CZorvGePoint2d& p, const double& tol) const
{
    for (const CZorvGeLine2d& l : m_lines)
        if (l.isOn(p, tol)) return 1;
    return 0;
}

bool CZorvDbHatch::checkInsideOrCross(CZorvGePoint2d& c1, CZorvGePoint2d& c2)
{
    for (const CZorvGeLine2d& l : m_lines)
        if (IsInsideRect(c1, c2, l.startPoint()) || IsInsideRect(c1, c2, l.endPoint())) return true;
    return false;
}

bool CZorvDbHatch::checkInside(CZorvGePoint2d& c1, CZorvGePoint2d& c2)
{
    for (const CZorvGeLine2d& l : m_lines)
        if (!IsInsideRect(c1, c2, l.startPoint()) || !IsInsideRect(c1, c2, l.endPoint())) return false;
    return true;
}

bool CZorvDbHatch::intersectWith(CZorvDbEntity&, int& count, std::vector<CZorvGePoint2d>&, CZorvGeEntity2d::Intersect,
                                 double) const
{
    count = 0;
    return false;
}

bool CZorvDbHatch::intersectWith(const CZorvGeEllipArc2d&, int& count, std::vector<CZorvGePoint2d>&,
                                 CZorvGeEntity2d::Intersect, double) const
{
    count = 0;
    return false;
}

bool CZorvDbHatch::intersectWith(const CZorvGeCircArc2d&, int& count, std::vector<CZorvGePoint2d>&,
                                 CZorvGeEntity2d::Intersect, double) const
{
    count = 0;
    return false;
}

bool CZorvDbHatch::intersectWith(const CZorvGeLine2d&, int& count, std::vector<CZorvGePoint2d>&, CZorvGeEntity2d::Intersect,
                                 double) const
{
    count = 0;
    return false;
}

void CZorvDbHatch::Explode()
{
    MakeHatch();
    CZorvDbDatabase* db = database();
    if (!db) return;
    bool first = true;
    for (const CZorvGeLine2d& l : m_lines) {
        auto* line = new CZorvDbLine(l.startPoint(), l.endPoint());
        ZorvDbAddEntityWithUndo(*db, line, !first);
        first = false;
    }
}

void CZorvDbHatch::forEachBoundary(void (*op)(CZorvDbEntity&, const void*), const void* arg, bool grips)
{
    // A boundary listed twice moves once; so does one that another hatch, or the boundary
    // itself, moves in the same transform (ZorvDbTransformScope).
    std::set<CZorvDbEntity*> done;
    for (CZorvDbEntity* e : m_boundaries) {
        if (!e || !done.insert(e).second || !ZorvDbTransformScope::ClaimBoundary(e)) continue;
        op(*e, arg);
        if (grips) e->setGripPoints();
    }
    m_dirty = true;
}

CZorvDbHatch& CZorvDbHatch::transformBy(const CZorvGeMatrix2d& m)
{
    forEachBoundary([](CZorvDbEntity& e, const void* a) { e.TransformBy(*static_cast<const CZorvGeMatrix2d*>(a)); }, &m, false);
    return *this;
}

CZorvDbHatch& CZorvDbHatch::translateBy(const CZorvGeVector2d& v)
{
    forEachBoundary([](CZorvDbEntity& e, const void* a) { e.TranslateBy(*static_cast<const CZorvGeVector2d*>(a)); }, &v, true);
    return *this;
}

CZorvDbHatch& CZorvDbHatch::rotateBy(double angle, const CZorvGePoint2d& base)
{
    const std::pair<double, const CZorvGePoint2d*> arg(angle, &base);
    forEachBoundary(
        [](CZorvDbEntity& e, const void* a) {
            const auto* p = static_cast<const std::pair<double, const CZorvGePoint2d*>*>(a);
            e.RotateBy(p->first, *p->second);
        },
        &arg, true);
    m_rotation += angle;
    return *this;
}

CZorvDbHatch& CZorvDbHatch::scaleBy(double s, const CZorvGePoint2d& base)
{
    const std::pair<double, const CZorvGePoint2d*> arg(s, &base);
    forEachBoundary(
        [](CZorvDbEntity& e, const void* a) {
            const auto* p = static_cast<const std::pair<double, const CZorvGePoint2d*>*>(a);
            e.ScaleBy(p->first, *p->second);
        },
        &arg, true);
    m_scale *= s;
    return *this;
}

CZorvDbHatch& CZorvDbHatch::scaleBy(double sx, double sy, const CZorvGePoint2d& base)
{
    struct Arg {
        double sx, sy;
        const CZorvGePoint2d* base;
    } arg {sx, sy, &base};
    forEachBoundary(
        [](CZorvDbEntity& e, const void* a) {
            const auto* p = static_cast<const Arg*>(a);
            e.ScaleBy(p->sx, p->sy, *p->base);
        },
        &arg, true);
    m_scale *= sx;
    return *this;
}

CZorvDbHatch& CZorvDbHatch::mirror(const CZorvGeLine2d& line)
{
    forEachBoundary([](CZorvDbEntity& e, const void* a) { e.Mirror(*static_cast<const CZorvGeLine2d*>(a)); }, &line, true);
    CZorvGeVector2d v(std::cos(m_rotation), std::sin(m_rotation));
    v.mirror(line.endPoint() - line.startPoint());
    double angle = std::atan2(v.y, v.x);
    if (angle < 0.0) angle += 2.0 * std::numbers::pi;
    m_rotation = angle + std::numbers::pi;
    return *this;
}
