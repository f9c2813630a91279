/*
 * The circle entity: construction, editing, drawing, window selection, trimming and offsetting,
 * all on the arc held by the base class. Grips and the cached entity rectangle are derived from
 * that arc, so the setters and the assignment end by rebuilding them. Registration at program
 * start lets the entity registry create and copy circles by class type.
 */
#include "zorvdb/dbobject/dbentity/zorvdbcircle.h"

#include "mfcwnd/dc.h"
#include "zorvdb/dbobject/dbentity/zorvdbarc.h"
#include "zorvdb/dbobject/dbentity/zorvdbentityregistry.h"
#include "zorvdb/dbobject/dbentity/zorvdbrect.h"
#include "zorvdb/zorvdbundoedit.h"

#include <iterator>

namespace {
CZorvDbEntity* CreateCircle(CZorvDbDatabase* db) { return new CZorvDbCircle(db); }
CZorvDbEntity* CopyCircle(const CZorvDbEntity& e) { return new CZorvDbCircle(static_cast<const CZorvDbCircle&>(e)); }
const bool g_circleRegistered = [] {
    ZorvDbEntityRegistry::Register(ZorvDb::kCircle, {&CreateCircle, &CopyCircle});
    return true;
}();
} // namespace

CZorvDbCircle::CZorvDbCircle(CZorvDbDatabase* db) : CZorvDbCircArcBase(db) { setClassInfo(); }

CZorvDbCircle::CZorvDbCircle(const CZorvDbCircle& src) : CZorvDbCircArcBase(src)
{
    setClassInfo();
    CopyEntProperties(src);
    setGripPoints();
}

CZorvDbCircle::CZorvDbCircle(const CZorvGePoint2d& centre, double radius) : CZorvDbCircArcBase(nullptr)
{
    setClassInfo();
    m_arc.set(centre, radius);
    setGripPoints();
}

CZorvDbCircle::~CZorvDbCircle() = default;

void CZorvDbCircle::setClassInfo() { bindArc(ZorvDb::kCircle); }

CZorvDbCircle& CZorvDbCircle::operator=(const CZorvDbCircle& src)
{
    // Only the geometry is taken over here; the assignment from a general entity copies the
    // properties first and then comes here.
    m_arc = src.m_arc;
    setGripPoints();
    return *this;
}

CZorvDbEntity& CZorvDbCircle::operator=(const CZorvDbEntity& other)
{
    CopyEntProperties(other);
    // The dereferenced pointer has the static type CZorvDbCircle, which selects the overload above
    // and avoids endless recursion. Another kind of entity passes on its properties only.
    if (const auto* circle = dynamic_cast<const CZorvDbCircle*>(&other)) *this = *circle;
    return *this;
}

void CZorvDbCircle::setCenter(const CZorvGePoint2d& centre)
{
    m_arc.setCenter(centre);
    setGripPoints();
}

void CZorvDbCircle::setRadius(double radius)
{
    m_arc.setRadius(radius);
    setGripPoints();
}

void CZorvDbCircle::makeProperty()
{
    makeShapeRows({{L"X Center", &m_arc.centerRef().x}, {L"Y Center", &m_arc.centerRef().y}, {L"Radius", &m_arc.radiusRef()}});
}

void CZorvDbCircle::Draw(CDC* dc)
{
    if (!dc || !isVisiable()) return;
    CPen* old = setPen(dc);
    const CZorvGePoint2d c = m_arc.center();
    // AngleArc draws a line from the current position to the start of the arc, so the pen must
    // already stand at angle 0.
    dc->MoveTo(ZorvDbLogical(m_arc.startPoint()));
    dc->AngleArc(ZorvDbLogical(c.x), ZorvDbLogical(c.y), ZorvDbLogical(m_arc.radius()), 0.0f, 360.0f);
    RemovePen(dc, old);
}

void CZorvDbCircle::setGripPoints()
{
    const CZorvGePoint2d c = m_arc.center();
    const double r = m_arc.radius();
    gripPoints() = {c, CZorvGePoint2d(c.x + r, c.y), CZorvGePoint2d(c.x, c.y + r), CZorvGePoint2d(c.x - r, c.y),
                    CZorvGePoint2d(c.x, c.y - r)};
    *GetEntityRect() = static_cast<CRect>(GetOutRect());
}

bool CZorvDbCircle::checkInsideOrCross(CZorvGePoint2d& c1, CZorvGePoint2d& c2)
{
    const std::vector<CZorvGePoint2d>& g = gripPoints();
    // Starts at 1 because grip 0 is the centre, which is not on the curve; a window around the
    // centre alone must not select the circle.
    for (std::size_t i = 1; i < 5 && i < g.size(); ++i)
        if (IsInsideRect(c1, c2, g[i])) return true;
    return crossesWindow(c1, c2);
}

bool CZorvDbCircle::checkInside(CZorvGePoint2d& c1, CZorvGePoint2d& c2)
{
    const std::vector<CZorvGePoint2d>& g = gripPoints();
    if (g.size() < 5) return false;
    // The quadrant points are the circle's extremes in x and y, so an upright window holding all
    // four holds the whole circle.
    for (std::size_t i = 1; i < 5; ++i)
        if (!IsInsideRect(c1, c2, g[i])) return false;
    return true;
}

CZorvDbEntity* CZorvDbCircle::Trim(CZorvGePoint2d& pick, std::vector<CZorvDbEntity*>& boundaries, double tol)
{
    std::map<double, CZorvGePoint2d> cuts = cutsBy(boundaries, tol);
    if (cuts.empty()) return nullptr;
    const double tPick = paramAtPoint(closestPointTo(pick, 0.001), tol);
    double low = 0.0, high = 0.0;
    // A pick at or after the last cut (or before the first) removes the piece through angle 0.
    if (tPick <= cuts.begin()->first || tPick >= cuts.rbegin()->first) {
        low = cuts.rbegin()->first;
        high = cuts.begin()->first;
    } else {
        // With cuts at 1, 2 and 4, a pick at 1.5 gives high 2 and low 1, so the arc left runs from
        // 2 through angle 0 to 1. A pick at 0.5 takes the branch above: low 4, high 1, and the arc
        // from 1 to 4 stays.
        high = cuts.upper_bound(tPick)->first;
        low = std::prev(cuts.lower_bound(tPick))->first;
    }
    tagUndoEditEntity record;
    record.bContinue = false;
    record.nEditKind = ZorvDbUndo::kEraseEntity;
    record.idEntity = objectId();
    ZorvDbAddUndo(record);
    auto* arc = new CZorvDbArc(*this);
    arc->setEndAngle(angleAtParam(low));
    arc->setStartAngle(angleAtParam(high));
    setObjectStatus(kErased);
    return arc;
}

bool CZorvDbCircle::getOffset(CZorvGePoint2d& side, CZorvDbEntity*& result, double dist)
{
    auto* circle = new CZorvDbCircle(static_cast<CZorvDbDatabase*>(nullptr));
    *circle = *this;
    // On failure the new circle is freed here and result is null; on success the caller receives
    // the pointer.
    if (!circle->m_arc.offset(side, dist)) {
        delete circle;
        result = nullptr;
        return false;
    }
    result = circle;
    return true;
}
