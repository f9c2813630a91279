/*
 * Keeps a circular arc as geometry in m_arc and derives all else from it: display points, grip
 * points and the entity's rectangle. The setters change m_arc and then call changed(), which
 * renews the derived data; code that writes m_arc directly must see to that itself. Trim and
 * Extend work on curve parameters, turn the chosen one into an angle and pass through moveAngle,
 * which records undo first. Display and window tests treat angles as radians running
 * counterclockwise from start to end.
 */
#include "zorvdb/dbobject/dbentity/zorvdbarc.h"

#include "mfcwnd/dc.h"
#include "zorvdb/dbobject/dbentity/zorvdbcircle.h"
#include "zorvdb/dbobject/dbentity/zorvdbentityregistry.h"
#include "zorvdb/dbobject/dbentity/zorvdbrect.h"
#include "zorvdb/dbobject/zorvdbdisplaytablerecord.h"
#include "zorvdb/zorvdbundoedit.h"
#include "zorvge/gemath/zorvge.h"
#include "zorvge/gemath/zorvgevector2d.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <numbers>

// Steps per full turn for displayed arcs: 100 puts a point at every 3.6 degrees. With 0, an arc is
// shown by its start and end points alone.
unsigned short _wArcRes = 100;

namespace {
CZorvDbEntity* CreateArc(CZorvDbDatabase* db) { return new CZorvDbArc(db); }
CZorvDbEntity* CopyArc(const CZorvDbEntity& e) { return new CZorvDbArc(static_cast<const CZorvDbArc&>(e)); }
const bool g_arcRegistered = [] {
    ZorvDbEntityRegistry::Register(ZorvDb::kArc, {&CreateArc, &CopyArc});
    return true;
}();
using ZorvGe::kTwoPi;
} // namespace

void ZorvDbArcDisplayPoints(const CZorvGeCircArc2d& arc, int steps, std::vector<CPoint>& out)
{
    out.clear();
    double s = arc.startAng(), e = arc.endAng();
    if (s < 0.0) s += kTwoPi;
    if (e < 0.0) e += kTwoPi;
    // The end must lie beyond the start for the loop to run, so an arc through angle zero has its
    // start moved back a turn: 350 to 10 degrees becomes -10 to 10. Equal angles become a full
    // turn.
    if (!(e > s)) s -= kTwoPi;
    const CZorvGePoint2d c = arc.center();
    const double r = arc.radius();
    auto add = [&](double a) {
        out.emplace_back(ZorvDbLogical(c.x + r * std::cos(a)), ZorvDbLogical(c.y + r * std::sin(a)));
    };
    if (steps > 0 && std::isfinite(s) && std::isfinite(e)) {
        const double step = kTwoPi / steps;
        // Stored angles of several turns give no more than 64 turns of points.
        const long limit = 64L * steps;
        double a = s;
        // Each angle is computed from the start, so rounding errors do not add up. From -10 to 10
        // degrees at 3.6 per step this gives six points, the last at 8.
        for (long i = 0; a < e && i < limit; ++i, a = s + step * static_cast<double>(i)) add(a);
    } else {
        add(s);
    }
    // The exact end is added separately, because the steps rarely meet it.
    add(e);
}

CZorvDbArc::CZorvDbArc(CZorvDbDatabase* db) : CZorvDbCircArcBase(db) { setClassInfo(); }

CZorvDbArc::CZorvDbArc(const CZorvDbArc& src) : CZorvDbCircArcBase(src)
{
    setClassInfo();
    CopyEntProperties(src);
    setGripPoints();
}

CZorvDbArc::CZorvDbArc(const CZorvDbCircle& circle) : CZorvDbCircArcBase(nullptr)
{
    setClassInfo();
    CopyEntProperties(circle);
    m_arc = circle.geArc();
    // The end is drawn back by 1e-5 radians so that it does not coincide with the start, which
    // would leave the arc's sweep ambiguous.
    m_arc.setEndAngle(m_arc.endAng() - 1e-5);
    setGripPoints();
}

CZorvDbArc::CZorvDbArc(const CZorvGePoint2d& start, const CZorvGePoint2d& end, double bulge) : CZorvDbCircArcBase(nullptr)
{
    setClassInfo();
    m_arc.set(start, end, bulge, true);
    setGripPoints();
}

CZorvDbArc::CZorvDbArc(const CZorvGePoint2d& centre, double radius, double startAngle, double endAngle)
    : CZorvDbCircArcBase(nullptr)
{
    setClassInfo();
    m_arc.set(centre, radius, startAngle, endAngle, CZorvGeVector2d::kXAxis, false);
    setGripPoints();
}

CZorvDbArc::CZorvDbArc(const CZorvGePoint2d& p1, const CZorvGePoint2d& p2, const CZorvGePoint2d& p3)
    : CZorvDbCircArcBase(nullptr)
{
    setClassInfo();
    m_arc.set(p1, p2, p3);
    setGripPoints();
}

CZorvDbArc::~CZorvDbArc() = default;

void CZorvDbArc::setClassInfo()
{
    bindArc(ZorvDb::kArc);
    m_displayPointsValid = false;
}

void CZorvDbArc::changed()
{
    setGripPoints();
    // Cleared last on purpose: setGripPoints builds the display points through GetOutRect and
    // thereby sets this flag.
    m_displayPointsValid = false;
}

CZorvDbArc& CZorvDbArc::operator=(const CZorvDbArc& src)
{
    m_arc = src.m_arc;
    changed();
    return *this;
}

CZorvDbEntity& CZorvDbArc::operator=(const CZorvDbEntity& other)
{
    CopyEntProperties(other);
    // Any entity can give its general properties, but only another arc gives geometry as well.
    if (const auto* arc = dynamic_cast<const CZorvDbArc*>(&other)) *this = *arc;
    return *this;
}

void CZorvDbArc::set(const CZorvGePoint2d& p1, const CZorvGePoint2d& p2, const CZorvGePoint2d& p3)
{
    m_arc.set(p1, p2, p3);
    changed();
}

void CZorvDbArc::set(const CZorvGePoint2d& start, const CZorvGePoint2d& end, double bulge)
{
    m_arc.set(start, end, bulge, true);
    changed();
}

void CZorvDbArc::set(const CZorvGePoint2d& centre, double radius, double startAngle, double endAngle)
{
    m_arc.set(centre, radius, startAngle, endAngle, CZorvGeVector2d::kXAxis, false);
    changed();
}

void CZorvDbArc::setCenter(const CZorvGePoint2d& centre)
{
    m_arc.setCenter(centre);
    changed();
}

void CZorvDbArc::setRadius(double radius)
{
    m_arc.setRadius(radius);
    changed();
}

void CZorvDbArc::setStartAngle(double angle)
{
    m_arc.setStartAngle(angle);
    changed();
}

void CZorvDbArc::setEndAngle(double angle)
{
    m_arc.setEndAngle(angle);
    changed();
}

void CZorvDbArc::InitGrVertexArray()
{
    ZorvDbArcDisplayPoints(m_arc, _wArcRes, m_display);
    m_displayPointsValid = true;
}

void CZorvDbArc::makeProperty()
{
    makeShapeRows({{L"X Center", &m_arc.centerRef().x},
                   {L"Y Center", &m_arc.centerRef().y},
                   {L"Radius", &m_arc.radiusRef()},
                   {L"Start Angle", &m_arc.startAngRef()},
                   {L"End Angle", &m_arc.endAngRef()}});
}

CZorvDbRect CZorvDbArc::GetOutRect()
{
    // The box is that of the drawn polyline in whole display units, scaled back to drawing units.
    // It can fall short of the true arc by the height of one chord: at 100 steps and radius 1000,
    // about 0.5.
    InitGrVertexArray();
    if (m_display.empty()) return CZorvDbRect(nullptr);
    LONG minX = m_display[0].x, maxX = minX, minY = m_display[0].y, maxY = minY;
    for (const CPoint& p : m_display) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    return CZorvDbRect(CZorvGePoint2d(minX / _dDispScale, minY / _dDispScale),
                       CZorvGePoint2d(maxX / _dDispScale, maxY / _dDispScale));
}

void CZorvDbArc::Draw(CDC* dc)
{
    if (!dc || !isVisiable()) return;
    InitGrVertexArray();
    CPen* old = setPen(dc);
    std::vector<POINT> pts(m_display.begin(), m_display.end());
    dc->Polyline(pts.data(), static_cast<int>(pts.size()));
    RemovePen(dc, old);
}

void CZorvDbArc::setGripPoints()
{
    double a1 = m_arc.startAng(), a2 = m_arc.endAng();
    if (a1 < 0) a1 += kTwoPi;
    if (a2 < 0) a2 += kTwoPi;
    double sweep = a2 - a1;
    // The middle must lie on the arc and not opposite it: from 350 to 10 degrees the difference
    // -340 becomes 20, and the middle falls at 360.
    if (sweep < 0) sweep += kTwoPi;
    const double mid = a1 + sweep / 2;
    const CZorvGePoint2d c = m_arc.center();
    const double r = m_arc.radius();
    // The order centre, start, middle, end is relied on by the window tests, which take grips 1 to
    // 3 as points of the curve and leave out the centre.
    gripPoints() = {c, m_arc.startPoint(), CZorvGePoint2d(c.x + r * std::cos(mid), c.y + r * std::sin(mid)),
                    m_arc.endPoint()};
    *GetEntityRect() = static_cast<CRect>(GetOutRect());
}

bool CZorvDbArc::checkInsideOrCross(CZorvGePoint2d& c1, CZorvGePoint2d& c2)
{
    const std::vector<CZorvGePoint2d>& g = gripPoints();
    for (std::size_t i = 1; i < 4 && i < g.size(); ++i)
        if (IsInsideRect(c1, c2, g[i])) return true;
    return crossesWindow(c1, c2);
}

bool CZorvDbArc::checkInside(CZorvGePoint2d& c1, CZorvGePoint2d& c2)
{
    const std::vector<CZorvGePoint2d>& g = gripPoints();
    for (std::size_t i = 1; i < 4 && i < g.size(); ++i)
        if (!IsInsideRect(c1, c2, g[i])) return false;
    // Three points inside are not enough, since the arc can bulge out of the window between them.
    return !crossesWindow(c1, c2);
}

void CZorvDbArc::moveAngle(int which, double angle)
{
    tagUndoEditEntity record;
    record.bContinue = false;
    record.nEditKind = ZorvDbUndo::kArcAngle;
    record.idEntity = objectId();
    record.nIndex = which;
    CZorvGeVector2d u;
    // The old angle is kept as a unit vector, 90 degrees as (0,1), and has to be read before the
    // setters below replace it.
    u.setAngle(which == 0 ? m_arc.startAng() : m_arc.endAng(), 1.0);
    record.xyValue = ZorvXY(u.x, u.y);
    ZorvDbAddUndo(record);
    if (which == 0) setStartAngle(angle);
    else setEndAngle(angle);
}

CZorvDbEntity* CZorvDbArc::Trim(CZorvGePoint2d& pick, std::vector<CZorvDbEntity*>& boundaries, double tol)
{
    std::map<double, CZorvGePoint2d> cuts = cutsBy(boundaries, tol);
    if (cuts.empty()) return nullptr;
    const double tPick = paramAtPoint(closestPointTo(pick, 0.001), tol);
    // With cuts at 0.3 and 0.7, a pick at 0.1 moves the start to 0.3 and a pick at 0.9 moves the
    // end to 0.7. Both return null, as does an arc without cuts, so null does not mean that
    // nothing changed.
    if (cuts.begin()->first >= tPick) {
        moveAngle(0, angleAtParam(cuts.begin()->first));
        return nullptr;
    }
    if (cuts.rbegin()->first <= tPick) {
        moveAngle(1, angleAtParam(cuts.rbegin()->first));
        return nullptr;
    }
    // The pick now lies strictly between the first and the last cut, so both neighbours exist. A
    // pick exactly on a middle cut removes the stretch on both its sides.
    const double high = cuts.upper_bound(tPick)->first;
    const double low = std::prev(cuts.lower_bound(tPick))->first;
    // The copy is taken while the arc still has its full span, because the parameter of the upper
    // cut refers to that span. For a pick at 0.5 this arc keeps 0 to 0.3 and the copy, which the
    // caller receives, 0.7 to 1.
    auto* copy = new CZorvDbArc(*this);
    moveAngle(1, angleAtParam(low));
    copy->setStartAngle(copy->angleAtParam(high));
    return copy;
}

bool CZorvDbArc::Extend(CZorvGePoint2d& pick, std::vector<CZorvDbEntity*>& boundaries, double tol)
{
    // The boundaries are cut with the full circle, as the places an arc can grow to lie outside
    // its present span.
    CZorvDbCircle circle(m_arc.center(), m_arc.radius());
    std::map<double, CZorvGePoint2d> targets;
    for (CZorvDbEntity* b : boundaries) {
        if (!b || b == this) continue;
        int count = 0;
        std::vector<CZorvGePoint2d> points;
        circle.intersectWith(*b, count, points, CZorvGeEntity2d::kOnBoth, tol);
        for (const CZorvGePoint2d& p : points)
            if (isOn(p, tol) == 0) targets.emplace(circle.paramAtPoint(p, tol), p);
    }
    if (targets.empty()) return false;
    const double tPick = paramAtPoint(closestPointTo(pick, 0.001), tol);
    const CZorvGePoint2d c = m_arc.center();
    const double aFirst = c.angleTo(circle.pointAtParam(targets.begin()->first));
    const double aLast = c.angleTo(circle.pointAtParam(targets.rbegin()->first));
    const CZorvGeVector2d vFirst(aFirst), vLast(aLast);
    // The pick's half of the arc decides which end moves.
    const int which = tPick < 0.5 ? 0 : 1;
    const CZorvGeVector2d u(which == 0 ? m_arc.startAng() : m_arc.endAng());
    // For an arc from 0 to 90 degrees picked near its end, with targets at 120 and 300, the end
    // goes to 120, only 30 degrees away.
    moveAngle(which, u.angleTo(vLast) < u.angleTo(vFirst) ? aLast : aFirst);
    return true;
}

bool CZorvDbArc::getOffset(CZorvGePoint2d& side, CZorvDbEntity*& result, double dist)
{
    auto* arc = new CZorvDbArc(static_cast<CZorvDbDatabase*>(nullptr));
    *arc = *this;
    // On success the new arc passes to the caller; when the geometry cannot be offset it is
    // deleted here and the result is null.
    if (!arc->m_arc.offset(side, dist)) {
        delete arc;
        result = nullptr;
        return false;
    }
    result = arc;
    return true;
}
