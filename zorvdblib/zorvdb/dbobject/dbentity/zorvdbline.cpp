/*
 * A straight line segment as a drawing entity, holding its geometry in one kernel line that the
 * base class is bound to. Moves of an end go through moveEnd, which records the undo step and then
 * calls a setter that refreshes the grips. Trim and Extend both gather crossings with the
 * boundaries in a sorted map, place the pick on the line by its parameter, and let moveEnd do the
 * change.
 */
#include "zorvdb/dbobject/dbentity/zorvdbline.h"

#include "mfcwnd/dc.h"
#include "zorvdb/dbobject/dbentity/zorvdbentityregistry.h"
#include "zorvdb/dbobject/dbentity/zorvdbrect.h"
#include "zorvdb/zorvdbundoedit.h"
#include "zorvdb/dbobject/dbentity/zorvdbcurvefind.h"
#include "zorvge/geentity2d/zorvgecircarc2d.h"
#include "zorvge/geentity2d/zorvgeelliparc2d.h"
#include "zorvge/geentity2d/zorvgepolyline2d.h"

#include <cfloat>
#include <map>

namespace {
CZorvDbEntity* CreateLine(CZorvDbDatabase* db) { return new CZorvDbLine(db); }
CZorvDbEntity* CopyLine(const CZorvDbEntity& e) { return new CZorvDbLine(static_cast<const CZorvDbLine&>(e)); }
// Initialising this constant runs the registration as a side effect, so the registry gets both
// factories without an explicit call.
const bool g_lineRegistered = [] {
    ZorvDbEntityRegistry::Register(ZorvDb::kLine, {&CreateLine, &CopyLine});
    return true;
}();

// Appends what a kernel form found (kernel forms may clear their list) and sets count.
} // namespace

CZorvDbLine::CZorvDbLine(CZorvDbDatabase* db) : CZorvDbCurve(db) { setClassInfo(); }

CZorvDbLine::CZorvDbLine(const CZorvGePoint2d& start, const CZorvGePoint2d& end) : CZorvDbCurve(nullptr), m_line(start, end)
{
    setClassInfo();
    setGripPoints();
}

// The base is built with no database instead of being copied, so the source's properties have to
// be brought over by CopyEntProperties.
CZorvDbLine::CZorvDbLine(const CZorvDbLine& src) : CZorvDbCurve(nullptr), m_line(src.m_line)
{
    setClassInfo();
    CopyEntProperties(src);
    setGripPoints();
}

CZorvDbLine::~CZorvDbLine() = default;

void CZorvDbLine::setClassInfo()
{
    setClassType(ZorvDb::kLine);
    setObjectStatus(kEntity);
    // The base gets the address of this object's own m_line, so every constructor must come
    // through here. Assignment replaces the value inside m_line and leaves the binding good.
    bindGeometry(&m_line);
}

// Takes over geometry only; the overload for a general entity copies the properties as well.
CZorvDbLine& CZorvDbLine::operator=(const CZorvDbLine& src)
{
    m_line = src.m_line;
    setGripPoints();
    return *this;
}

CZorvDbEntity& CZorvDbLine::operator=(const CZorvDbEntity& other)
{
    CopyEntProperties(other);
    // An entity of another kind gives its properties but leaves the geometry alone. The cast picks
    // the line overload, so this does not call itself.
    if (const auto* line = dynamic_cast<const CZorvDbLine*>(&other)) *this = *line;
    return *this;
}

void CZorvDbLine::set(const CZorvGePoint2d& start, const CZorvGePoint2d& end) { m_line.set(start, end); }

void CZorvDbLine::setStartPoint(const CZorvGePoint2d& p)
{
    m_line.set(p, m_line.endPoint());
    setGripPoints();
}

void CZorvDbLine::setEndPoint(const CZorvGePoint2d& p)
{
    m_line.set(m_line.startPoint(), p);
    setGripPoints();
}

void CZorvDbLine::makeProperty()
{
    // The rows hold pointers to the line's own coordinates, not copies of them.
    makeShapeRows({{L"X Start", &m_line.startRef().x},
                   {L"Y Start", &m_line.startRef().y},
                   {L"X End", &m_line.endRef().x},
                   {L"Y End", &m_line.endRef().y}});
}

void CZorvDbLine::Draw(CDC* dc)
{
    if (!dc || !isVisiable()) return;
    CPen* old = setPen(dc);
    dc->MoveTo(ZorvDbLogical(m_line.startPoint()));
    dc->LineTo(ZorvDbLogical(m_line.endPoint()));
    RemovePen(dc, old);
}

void CZorvDbLine::setGripPoints()
{
    // The midpoint comes first, so grip indices differ from moveEnd's, where 0 is the start.
    gripPoints() = {m_line.midPoint(), m_line.startPoint(), m_line.endPoint()};
    *GetEntityRect() = static_cast<CRect>(GetOutRect());
}

bool CZorvDbLine::checkInside(CZorvGePoint2d& c1, CZorvGePoint2d& c2)
{
    // A rectangle is convex, so both ends inside means the whole segment is inside.
    return IsInsideRect(c1, c2, m_line.startPoint()) && IsInsideRect(c1, c2, m_line.endPoint());
}

bool CZorvDbLine::checkInsideOrCross(CZorvGePoint2d& c1, CZorvGePoint2d& c2)
{
    if (IsInsideRect(c1, c2, m_line.midPoint()) || IsInsideRect(c1, c2, m_line.startPoint())) return true;
    return crossesWindow(c1, c2);
}

bool CZorvDbLine::intersectWith(CZorvDbEntity& other, int& count, std::vector<CZorvGePoint2d>& points,
                                CZorvGeEntity2d::Intersect mode, double tol) const
{
    return intersectEntity(other, count, points, mode, tol);
}

bool CZorvDbLine::intersectWith(const CZorvGeEllipArc2d& arc, int& count, std::vector<CZorvGePoint2d>& points,
                                CZorvGeEntity2d::Intersect mode, double tol) const
{
    return ZorvAppendFound(count, points, [&](int& n, std::vector<CZorvGePoint2d>& found) {
        m_line.intersectWith(arc, n, found, mode, tol);
    });
}

bool CZorvDbLine::intersectWith(const CZorvGeCircArc2d& arc, int& count, std::vector<CZorvGePoint2d>& points,
                                CZorvGeEntity2d::Intersect mode, double tol) const
{
    return ZorvAppendFound(count, points, [&](int& n, std::vector<CZorvGePoint2d>& found) {
        m_line.intersectWith(arc, n, found, mode, tol);
    });
}

bool CZorvDbLine::intersectWith(const CZorvGeLine2d& line, int& count, std::vector<CZorvGePoint2d>& points,
                                CZorvGeEntity2d::Intersect mode, double tol) const
{
    CZorvGePoint2d p;
    if (m_line.intersectWith(line, p, mode, tol)) {
        // Two lines give at most one point here: it is appended to the list, while count is set to
        // 1, not added to.
        points.push_back(p);
        count = 1;
        return true;
    }
    count = 0;
    return false;
}

bool CZorvDbLine::intersectWith(const CZorvGePolyline2d& pl, int& count, std::vector<CZorvGePoint2d>& points,
                                CZorvGeEntity2d::Intersect mode, double tol) const
{
    return ZorvAppendFound(count, points, [&](int& n, std::vector<CZorvGePoint2d>& found) {
        m_line.intersectWith(pl, n, found, mode, tol);
    });
}

void CZorvDbLine::moveEnd(int which, const CZorvGePoint2d& p)
{
    tagUndoEditEntity record;
    record.bContinue = false;
    record.nEditKind = ZorvDbUndo::kMovePoint;
    record.idEntity = objectId();
    record.nIndex = which;
    // Must be taken before the end moves: the record keeps the displacement, so a start going from
    // (2,3) to (5,7) stores (3,4).
    const CZorvGeVector2d v = p - (which == 0 ? m_line.startPoint() : m_line.endPoint());
    record.xyValue = ZorvXY(v.x, v.y);
    ZorvDbAddUndo(record);
    if (which == 0) setStartPoint(p);
    else setEndPoint(p);
}

CZorvDbEntity* CZorvDbLine::Trim(CZorvGePoint2d& pick, std::vector<CZorvDbEntity*>& boundaries, double tol)
{
    // Sorted by parameter along the line; two boundaries cutting at the same parameter leave one
    // entry.
    std::map<double, CZorvGePoint2d> cuts;
    for (CZorvDbEntity* b : boundaries) {
        if (!b || b == this) continue;
        int count = 0;
        std::vector<CZorvGePoint2d> points;
        intersectWith(*b, count, points, CZorvGeEntity2d::kOnBoth, tol);
        for (const CZorvGePoint2d& p : points) cuts.emplace(paramAtPoint(p, tol), p);
    }
    // Null is also what a trim at either end returns, so it does not tell the caller whether the
    // line changed.
    if (cuts.empty()) return nullptr;
    const double tPick = paramAtPoint(closestPointTo(pick, FLT_EPSILON), tol);
    // The pick lies before the first cut: with cuts at 0.3 and 0.7, a pick at 0.1 moves the start
    // to 0.3.
    if (cuts.begin()->first >= tPick) {
        moveEnd(0, cuts.begin()->second);
        return nullptr;
    }
    // Past the last cut, a pick at 0.9 moves the end back to 0.7.
    if (cuts.rbegin()->first <= tPick) {
        moveEnd(1, cuts.rbegin()->second);
        return nullptr;
    }
    // The two tests above guarantee a cut on each side, so both iterators are valid. A pick
    // exactly on a middle cut skips it: cuts 0.2, 0.5, 0.8 picked at 0.5 give 0.2 and 0.8.
    auto high = cuts.upper_bound(tPick);
    auto low = std::prev(cuts.lower_bound(tPick));
    // Copied before the end moves, because the copy needs the original end and the high parameter
    // is measured on the uncut length. The caller receives this second piece.
    auto* copy = new CZorvDbLine(*this);
    moveEnd(1, low->second);
    copy->setStartPoint(copy->pointAtParam(high->first));
    return copy;
}

bool CZorvDbLine::Extend(CZorvGePoint2d& pick, std::vector<CZorvDbEntity*>& boundaries, double tol)
{
    std::map<double, CZorvGePoint2d> targets;
    for (CZorvDbEntity* b : boundaries) {
        if (!b || b == this) continue;
        int count = 0;
        std::vector<CZorvGePoint2d> points;
        intersectWith(*b, count, points, CZorvGeEntity2d::kThisUnbounded, tol);
        // Points already on the segment are dropped, as they would not lengthen it; the rest are
        // sorted by distance from the pick.
        for (const CZorvGePoint2d& p : points)
            if (isOn(p, tol) == 0) targets.emplace(pick.distanceTo(p), p);
    }
    if (targets.empty()) return false;
    const double tPick = paramAtPoint(closestPointTo(pick, FLT_EPSILON), tol);
    // A pick at 0.3 moves the start, one at 0.5 or beyond the end.
    moveEnd(tPick < 0.5 ? 0 : 1, targets.begin()->second);
    return true;
}

bool CZorvDbLine::getOffset(CZorvGePoint2d& side, CZorvDbEntity*& result, double dist)
{
    // The result belongs to no database and is handed to the caller; the assignment gives it this
    // line's geometry, not its properties.
    auto* line = new CZorvDbLine(static_cast<CZorvDbDatabase*>(nullptr));
    *line = *this;
    line->m_line.offset(side, dist);
    result = line;
    return true;
}
