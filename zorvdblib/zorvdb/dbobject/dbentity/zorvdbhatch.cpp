#include "zorvdb/dbobject/dbentity/zorvdbhatch.h"

#include "mfcwnd/dc.h"
#include "zorvdb/dbobject/dbentity/zorvdbcurve.h"
#include "zorvdb/dbobject/dbentity/zorvdbentityregistry.h"
#include "zorvdb/dbobject/dbentity/zorvdbline.h"
#include "zorvdb/dbobject/dbentity/zorvdbrect.h"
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

void CZorvDbHatch::CopyBoundary(const CZorvDbHatch& other)
{
    if (&other == this) return;
    m_boundaries.clear();
    m_owned.clear();
    for (CZorvDbEntity* b : other.m_boundaries) {
        CZorvDbEntity* copy = b ? b->CopyEntity() : nullptr;
        if (!copy) continue;
        copy->SetBoundary(1);
        // An unseen boundary stays unseen in the copy.
        if (b->isErased()) copy->setErased();
        m_boundaries.push_back(copy);
        m_owned.insert(copy);
    }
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
    m_boundaries.push_back(e);
    if (!e->IsDbEntity()) m_owned.insert(e);
    m_dirty = true;
    return true;
}

void CZorvDbHatch::SetBoundaries(std::set<CZorvDbEntity*>& set)
{
    m_boundaries.clear();
    m_owned.clear();
    for (CZorvDbEntity* e : set) AddBoundary(e);
}

bool CZorvDbHatch::RemoveBoundary(CZorvDbEntity* e)
{
    auto it = std::find(m_boundaries.begin(), m_boundaries.end(), e);
    if (it == m_boundaries.end()) return false;
    m_boundaries.erase(it);
    // The caller takes back an entity the hatch no longer lists.
    if (std::find(m_boundaries.begin(), m_boundaries.end(), e) == m_boundaries.end()) m_owned.erase(e);
    m_dirty = true;
    return true;
}

bool CZorvDbHatch::IsBoundaryOf(CZorvDbCurve* curve) const
{
    const CZorvDbEntity* e = curve;
    return e && std::find(m_boundaries.begin(), m_boundaries.end(), e) != m_boundaries.end();
}

bool CZorvDbHatch::OnBoundaryChanged(CZorvDbCurve* curve)
{
    if (!IsBoundaryOf(curve)) return false;
    m_dirty = true;
    return MakeHatch();
}

void CZorvDbHatch::DeleteBoundary()
{
    std::set<CZorvDbEntity*> done;
    for (CZorvDbEntity* e : m_boundaries) {
        if (!done.insert(e).second) continue;
        // One the hatch owns has nobody else: it goes with the list.
        if (m_owned.count(e) && !e->IsDbEntity()) delete e;
        else e->Erase();
    }
    m_boundaries.clear();
    m_owned.clear();
}

void CZorvDbHatch::AddBoundaryToDb()
{
    CZorvDbDatabase* db = database();
    if (!db) return;
    for (CZorvDbEntity* e : m_boundaries) {
        if (e->IsDbEntity()) continue;
        CZorvDbObjectId id;
        db->addEntity(e, id);
        m_owned.erase(e);
    }
}

void CZorvDbHatch::LoadLoopEntity(ZorvDbIdSet* ids)
{
    m_boundaries.clear();
    m_owned.clear();
    if (!ids) return;
    // The first entity of the set with each hard id; only curves can bound a hatch.
    std::unordered_map<std::uint64_t, CZorvDbEntity*> byHardId;
    for (const CZorvDbObjectId& id : *ids) {
        auto* e = dynamic_cast<CZorvDbEntity*>(id.getPObject());
        if (e) byHardId.emplace(e->hardObjectId(), e);
    }
    for (std::uint64_t hard : m_boundaryIds) {
        auto it = byHardId.find(hard);
        if (it == byHardId.end() || it->second == this || !it->second->IsCurveEntity()) continue;
        it->second->SetBoundary(1);
        m_boundaries.push_back(it->second);
    }
}

std::vector<CZorvDbEntity*> CZorvDbHatch::cuttingBoundaries() const
{
    std::vector<CZorvDbEntity*> out;
    for (CZorvDbEntity* e : m_boundaries)
        if (e && e->IsClosedCurve()) out.push_back(e);
    return out;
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
    // The count field holds 65,535 boundaries; a hatch with more keeps them but stores that many.
    std::size_t n = m_boundaries.size();
    if (n > 0xFFFF) {
        ZorvDbLog(L"A hatch has more than 65,535 boundaries; the drawing keeps the first 65,535.");
        n = 0xFFFF;
    }
    f->writeU16(static_cast<std::uint16_t>(n));
    for (std::size_t i = 0; i < n; ++i) f->writeU64(m_boundaries[i]->hardObjectId());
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
    if (m_dirty) MakeHatch();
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
    if (m_dirty) MakeHatch();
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
    // A boundary listed twice moves once.
    std::set<CZorvDbEntity*> done;
    for (CZorvDbEntity* e : m_boundaries) {
        if (!e || !done.insert(e).second) continue;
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
