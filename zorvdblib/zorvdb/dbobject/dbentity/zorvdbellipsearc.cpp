/*
 * Implements the elliptical arc entity, a stretch of the base's m_ell between two stored angles.
 * Three measures of position meet here: polar angles in storage, eccentric angles for sampling
 * display points, and curve parameters for trimming and extending. Trim and Extend find crossings,
 * convert them to polar angles and change this arc through moveAngle, which records the old angle
 * for undo before calling the setter. The setters end in changed(), so the grips follow the
 * geometry.
 */
#include "zorvdb/dbobject/dbentity/zorvdbellipsearc.h"

#include "mfcwnd/dc.h"
#include "zorvdb/dbobject/dbentity/zorvdbarc.h"
#include "zorvdb/dbobject/dbentity/zorvdbellipse.h"
#include "zorvdb/dbobject/dbentity/zorvdbentityregistry.h"
#include "zorvdb/dbobject/dbentity/zorvdbrect.h"
#include "zorvdb/zorvdbundoedit.h"
#include "zorvge/geentity2d/zorvgeline2d.h"
#include "zorvge/gemath/zorvge.h"
#include "zorvge/gemath/zorvgevector2d.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {
CZorvDbEntity* CreateEllipseArc(CZorvDbDatabase* db) { return new CZorvDbEllipseArc(db); }
CZorvDbEntity* CopyEllipseArc(const CZorvDbEntity& e)
{
    return new CZorvDbEllipseArc(static_cast<const CZorvDbEllipseArc&>(e));
}
const bool g_ellipseArcRegistered = [] {
    ZorvDbEntityRegistry::Register(ZorvDb::kEllipseArc, {&CreateEllipseArc, &CopyEllipseArc});
    return true;
}();
using ZorvGe::kTwoPi;
} // namespace

CZorvDbEllipseArc::CZorvDbEllipseArc(CZorvDbDatabase* db) : CZorvDbEllipseBase(db) { setClassInfo(); }

CZorvDbEllipseArc::CZorvDbEllipseArc(const CZorvDbEllipseArc& src) : CZorvDbEllipseBase(src)
{
    setClassInfo();
    CopyEntProperties(src);
    setGripPoints();
}

CZorvDbEllipseArc::CZorvDbEllipseArc(const CZorvDbEllipse& ellipse) : CZorvDbEllipseBase(nullptr)
{
    setClassInfo();
    CopyEntProperties(ellipse);
    m_ell = ellipse.geEllipse();
    // Overrides whatever angles the ellipse stored, so the new arc begins as a whole turn, which
    // CZorvDbEllipse::Trim then narrows.
    m_ell.setAngles(0.0, kTwoPi);
    setGripPoints();
}

CZorvDbEllipseArc::CZorvDbEllipseArc(const CZorvGePoint2d& centre, const CZorvGeVector2d& majorAxis, double ratio,
                                     double start, double end)
    : CZorvDbEllipseBase(nullptr)
{
    setClassInfo();
    set(centre, majorAxis, ratio, start, end);
}

CZorvDbEllipseArc::~CZorvDbEllipseArc() = default;

CZorvDbEllipseArc& CZorvDbEllipseArc::operator=(const CZorvDbEllipseArc& src)
{
    m_ell = src.m_ell;
    changed();
    return *this;
}

CZorvDbEntity& CZorvDbEllipseArc::operator=(const CZorvDbEntity& other)
{
    CopyEntProperties(other);
    if (const auto* e = dynamic_cast<const CZorvDbEllipseArc*>(&other)) *this = *e;
    return *this;
}

bool CZorvDbEllipseArc::set(const CZorvGePoint2d& c, const CZorvGeVector2d& v, double ratio, double start, double end)
{
    m_ell.setCenter(c);
    setAxes(v, v.length() * ratio);
    m_ell.setAngles(start, end);
    changed();
    return true;
}

void CZorvDbEllipseArc::get(CZorvGePoint2d& c, CZorvGeVector2d& v, double& ratio, double& start, double& end) const
{
    c = Center();
    v = VecMajorAxis();
    ratio = RadiusRatio();
    start = StartAngle();
    end = EndAngle();
}

void CZorvDbEllipseArc::SetVecMajorAxis(const CZorvGeVector2d& v)
{
    setAxes(v, m_ell.minorRadius());
    changed();
}

void CZorvDbEllipseArc::SetStartAngle(double a)
{
    m_ell.setAngles(a, m_ell.endAng());
    changed();
}

void CZorvDbEllipseArc::SetEndAngle(double a)
{
    m_ell.setAngles(m_ell.startAng(), a);
    changed();
}

CZorvGePoint2d CZorvDbEllipseArc::StartPoint() const { return m_ell.startPoint() + (m_ell.center() - CZorvGePoint2d()); }
CZorvGePoint2d CZorvDbEllipseArc::EndPoint() const { return m_ell.endPoint() + (m_ell.center() - CZorvGePoint2d()); }

CZorvGePoint2d CZorvDbEllipseArc::toDrawing(const CZorvGePoint2d& local) const
{
    // Local x runs along the major axis and local y along its perpendicular. With centre (10, 10)
    // and the major axis along +y, local (5, 0) becomes (10, 15).
    const CZorvGeVector2d u = m_ell.majorAxis().normal(0.001), w = u.perpVector();
    return m_ell.center() + u * local.x + w * local.y;
}

void CZorvDbEllipseArc::InitGrVertexArray()
{
    m_display.clear();
    const double a = VecMajorAxis().length();
    const CZorvGePoint2d ps = m_ell.startPoint(), pe = m_ell.endPoint();
    double ts = m_ell.startAng(), te = m_ell.endAng();
    // displayPointAt needs eccentric angles, while the stored ones are polar: with radii 10 and 5,
    // polar 45 degrees is eccentric 63.4. When both ends coincide, as on a whole turn, converting
    // would give equal angles and lose the outline, so the stored angles are kept.
    if (ps.distanceTo(pe) >= 1e-7) {
        // The points' eccentric angles (acos clamped: rounding may leave |x| a little above a).
        auto param = [a](const CZorvGePoint2d& p) {
            const double c = std::acos(std::clamp(p.x / a, -1.0, 1.0));
            double t = p.y > 0 ? c : kTwoPi - c;
            if (t < 0) t += kTwoPi;
            return t;
        };
        ts = param(ps);
        te = param(pe);
    }
    // Keeps the run counter-clockwise. A start at local (10, 0) with major radius 10 has y not
    // above 0 and converts to 2 pi; with an end at pi/2 it drops to 0, giving the quarter from 0
    // to pi/2.
    if (te < ts) ts -= kTwoPi;
    const int n = _wArcRes;
    if (n > 0 && std::isfinite(ts) && std::isfinite(te)) {
        const double step = kTwoPi / n;
        // Stored angles many turns apart give no more than 64 turns of points.
        const long limit = 64L * n;
        double t = ts;
        for (long i = 0; t < te && i < limit; ++i, t = ts + step * static_cast<double>(i)) m_display.push_back(displayPointAt(t));
    }
    // The end is added separately because the steps need not land on it: 10 degree steps over 0 to
    // 95 give 0 to 90, then 95.
    m_display.push_back(displayPointAt(te));
    m_displayPointsValid = true;
}

void CZorvDbEllipseArc::DrawA(CDC* dc)
{
    if (!dc || !isVisiable()) return;
    if (!m_displayPointsValid) InitGrVertexArray();
    drawArcChain(dc, false);
}

void CZorvDbEllipseArc::setGripPoints()
{
    // setAxisGrips replaces the whole list, so the arc's ends must be added after it; they land at
    // index 5 and 6, where the window tests read them.
    setAxisGrips();
    gripPoints().push_back(toDrawing(m_ell.startPoint()));
    gripPoints().push_back(toDrawing(m_ell.endPoint()));
    *GetEntityRect() = static_cast<CRect>(GetOutRect());
}

bool CZorvDbEllipseArc::checkInsideOrCross(CZorvGePoint2d& c1, CZorvGePoint2d& c2)
{
    const std::vector<CZorvGePoint2d>& g = gripPoints();
    // The axis ends at 1 to 4 are skipped, as they may lie on a part of the ellipse the arc does
    // not cover.
    for (std::size_t i = 5; i < 7 && i < g.size(); ++i)
        if (IsInsideRect(c1, c2, g[i])) return true;
    return crossesWindow(c1, c2);
}

bool CZorvDbEllipseArc::checkInside(CZorvGePoint2d& c1, CZorvGePoint2d& c2)
{
    const std::vector<CZorvGePoint2d>& g = gripPoints();
    if (g.size() < 7) return false;
    for (std::size_t i = 5; i < 7; ++i)
        if (!IsInsideRect(c1, c2, g[i])) return false;
    return !crossesWindow(c1, c2);
}

bool CZorvDbEllipseArc::intersectWith(const CZorvGeLine2d& line, int& count, std::vector<CZorvGePoint2d>& points,
                                      CZorvGeEntity2d::Intersect mode, double tol) const
{
    return lineIntersections(line, count, points, mode, tol);
}

void CZorvDbEllipseArc::moveAngle(int which, double angle)
{
    tagUndoEditEntity record;
    record.bContinue = false;
    record.nEditKind = ZorvDbUndo::kArcAngle;
    record.nClassType = classType();
    record.idEntity = objectId();
    record.nIndex = which;
    CZorvGeVector2d u;
    // The old angle is recorded as a unit vector, pi/2 as (0, 1), and must be read before the
    // setter below replaces it.
    u.setAngle(which == 0 ? m_ell.startAng() : m_ell.endAng(), 1.0);
    record.xyValue = ZorvXY(u.x, u.y);
    ZorvDbAddUndo(record);
    if (which == 0) SetStartAngle(angle);
    else SetEndAngle(angle);
}

CZorvDbEntity* CZorvDbEllipseArc::Trim(CZorvGePoint2d& pick, std::vector<CZorvDbEntity*>& boundaries, double tol)
{
    std::map<double, CZorvGePoint2d> cuts = cutsBy(boundaries, tol);
    if (cuts.empty()) return nullptr;
    const double t = pickParam(pick, tol);
    // With cuts at 0.3 and 0.7, a pick at 0.1 moves the start to 0.3 and a pick at 0.9 moves the
    // end to 0.7. Both answer null although the arc has changed, so null does not mean that
    // nothing was trimmed.
    if (cuts.begin()->first >= t) {
        moveAngle(0, ownAngleAtParam(cuts.begin()->first));
        return nullptr;
    }
    if (cuts.rbegin()->first <= t) {
        moveAngle(1, ownAngleAtParam(cuts.rbegin()->first));
        return nullptr;
    }
    // One cut now lies below t and one above, so neither lookup can run off the map. A pick at 0.5
    // leaves this arc ending at 0.3 and the copy starting at 0.7.
    const double a = std::prev(cuts.lower_bound(t))->first;
    const double b = cuts.upper_bound(t)->first;
    // The copy and both angles are taken before moveAngle, because it shortens this arc and the
    // parameters would then be measured on a different curve.
    auto* copy = new CZorvDbEllipseArc(*this);
    const double endAngle = ownAngleAtParam(a);
    const double startAngle = copy->ownAngleAtParam(b);
    moveAngle(1, endAngle);
    copy->SetStartAngle(startAngle);
    return copy;
}

bool CZorvDbEllipseArc::Extend(CZorvGePoint2d& pick, std::vector<CZorvDbEntity*>& boundaries, double tol)
{
    // A whole ellipse on the same axes can meet boundaries beyond the arc's present ends, which
    // the arc itself cannot.
    CZorvDbEllipse full(Center(), VecMajorAxis(), RadiusRatio());
    std::map<double, CZorvGePoint2d> targets;
    for (CZorvDbEntity* b : boundaries) {
        if (!b || b == this) continue;
        int count = 0;
        std::vector<CZorvGePoint2d> points;
        full.intersectWith(*b, count, points, CZorvGeEntity2d::kOnBoth, tol);
        for (const CZorvGePoint2d& p : points)
            if (isOn(p, tol) == 0) targets.emplace(full.paramAtPoint(p, tol), p);
    }
    if (targets.empty()) return false;
    const double phi = VecMajorAxis().angle();
    const double t = pickParam(pick, tol);
    const CZorvGePoint2d c = Center();
    const double aFirst = c.angleTo(full.pointAtParam(targets.begin()->first)) - phi;
    const double aLast = c.angleTo(full.pointAtParam(targets.rbegin()->first)) - phi;
    // Only the crossings with the lowest and highest parameter compete, compared as directions
    // from the moving end. With the end at 90 degrees and crossings at 120 and 300, the end moves
    // to 120; a tie goes to the first.
    const CZorvGeVector2d vFirst(aFirst), vLast(aLast);
    const int which = t < 0.5 ? 0 : 1;
    const CZorvGeVector2d v(which == 0 ? m_ell.startAng() : m_ell.endAng());
    moveAngle(which, v.angleTo(vLast) < v.angleTo(vFirst) ? aLast : aFirst);
    return true;
}
