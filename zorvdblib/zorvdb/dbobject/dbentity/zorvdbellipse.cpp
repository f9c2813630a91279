/*
 * Implements the closed ellipse entity on top of the shared ellipse base, whose m_ell holds the
 * geometry. The setters write m_ell and then call changed(), which rebuilds the grips and the
 * bounding rectangle and marks the display points stale. Window selection reads the grips by
 * position, so it depends on that rebuild, while DrawA samples the outline afresh. Trimming turns
 * boundary crossings into curve parameters, then into angles, and hands back an elliptical arc in
 * place of this ellipse.
 */
#include "zorvdb/dbobject/dbentity/zorvdbellipse.h"

#include "mfcwnd/dc.h"
#include "zorvdb/dbobject/dbentity/zorvdbarc.h"
#include "zorvdb/dbobject/dbentity/zorvdbcircle.h"
#include "zorvdb/dbobject/dbentity/zorvdbellipsearc.h"
#include "zorvdb/dbobject/dbentity/zorvdbentityregistry.h"
#include "zorvdb/dbobject/dbentity/zorvdbrect.h"
#include "zorvdb/zorvdbundoedit.h"
#include "zorvge/geentity2d/zorvgeline2d.h"
#include "zorvge/gemath/zorvge.h"
#include "zorvge/gemath/zorvgevector2d.h"

#include <numbers>

namespace {
CZorvDbEntity* CreateEllipse(CZorvDbDatabase* db) { return new CZorvDbEllipse(db); }
CZorvDbEntity* CopyEllipse(const CZorvDbEntity& e) { return new CZorvDbEllipse(static_cast<const CZorvDbEllipse&>(e)); }
const bool g_ellipseRegistered = [] {
    ZorvDbEntityRegistry::Register(ZorvDb::kEllipse, {&CreateEllipse, &CopyEllipse});
    return true;
}();
using ZorvGe::kTwoPi;
} // namespace

CZorvDbEllipse::CZorvDbEllipse(CZorvDbDatabase* db) : CZorvDbEllipseBase(db) { setClassInfo(); }

CZorvDbEllipse::CZorvDbEllipse(const CZorvDbEllipse& src) : CZorvDbEllipseBase(src)
{
    // The base copy is followed by a rebind so that the bound geometry is this object's own m_ell,
    // not the source's.
    setClassInfo();
    CopyEntProperties(src);
    setGripPoints();
}

CZorvDbEllipse::CZorvDbEllipse(const CZorvDbCircle& circle) : CZorvDbEllipseBase(nullptr)
{
    setClassInfo();
    CopyEntProperties(circle);
    const CZorvGeCircArc2d& arc = circle.geArc();
    m_ell.set(arc.center(), CZorvGeVector2d::kXAxis, CZorvGeVector2d::kYAxis, arc.radius(), arc.radius(),
              arc.startAng(), arc.endAng());
    setGripPoints();
}

CZorvDbEllipse::CZorvDbEllipse(const CZorvGePoint2d& centre, const CZorvGeVector2d& majorAxis, double ratio)
    : CZorvDbEllipseBase(nullptr)
{
    setClassInfo();
    set(centre, majorAxis, ratio);
}

CZorvDbEllipse::~CZorvDbEllipse() = default;

CZorvDbEllipse& CZorvDbEllipse::operator=(const CZorvDbEllipse& src)
{
    m_ell = src.m_ell;
    changed();
    return *this;
}

CZorvDbEntity& CZorvDbEllipse::operator=(const CZorvDbEntity& other)
{
    CopyEntProperties(other);
    if (const auto* e = dynamic_cast<const CZorvDbEllipse*>(&other)) *this = *e;
    return *this;
}

bool CZorvDbEllipse::set(const CZorvGePoint2d& c, const CZorvGeVector2d& v, double ratio)
{
    m_ell.setCenter(c);
    setAxes(v, v.length() * ratio);
    changed();
    return true;
}

void CZorvDbEllipse::get(CZorvGePoint2d& c, CZorvGeVector2d& v, double& ratio) const
{
    c = Center();
    v = VecMajorAxis();
    ratio = RadiusRatio();
}

void CZorvDbEllipse::SetVecMajorAxis(CZorvGeVector2d& v)
{
    // The radius is taken from the length of v, so this must run before v is normalised: (3, 4)
    // gives a major radius of 5 and is then left as (0.6, 0.8).
    setAxes(v, m_ell.minorRadius());
    v.normalize(0.001);
    changed();
}

void CZorvDbEllipse::InitGrVertexArray()
{
    m_display.clear();
    const int n = _wArcRes;
    // Equal steps of the eccentric angle: a resolution of 4 samples 0, pi/2, pi and 3 pi/2, and
    // with the closing point the list holds 5. A resolution of 0 or less leaves it empty.
    for (int i = 0; n > 0 && i < n; ++i) m_display.push_back(displayPointAt(i * kTwoPi / n));
    // The outline closes on its first point (2 pi would round to a neighbour of it).
    if (!m_display.empty()) m_display.push_back(m_display.front());
    m_displayPointsValid = true;
}

void CZorvDbEllipse::DrawA(CDC* dc)
{
    if (!dc || !isVisiable()) return;
    InitGrVertexArray();
    drawArcChain(dc, true);
}

void CZorvDbEllipse::setGripPoints()
{
    setAxisGrips();
    *GetEntityRect() = static_cast<CRect>(GetOutRect());
}

bool CZorvDbEllipse::checkInsideOrCross(CZorvGePoint2d& c1, CZorvGePoint2d& c2)
{
    const std::vector<CZorvGePoint2d>& g = gripPoints();
    // Index 0 is the centre, which is not on the outline, so the test starts at 1.
    for (std::size_t i = 1; i < 5 && i < g.size(); ++i)
        if (IsInsideRect(c1, c2, g[i])) return true;
    return crossesWindow(c1, c2);
}

bool CZorvDbEllipse::checkInside(CZorvGePoint2d& c1, CZorvGePoint2d& c2)
{
    const std::vector<CZorvGePoint2d>& g = gripPoints();
    if (g.size() < 5) return false;
    for (std::size_t i = 1; i < 5; ++i)
        if (!IsInsideRect(c1, c2, g[i])) return false;
    // Axis ends alone are not enough: with both radii 10 and the axes at 45 degrees they reach
    // only about 7.07 in x, while the outline reaches 10 and can pass a window edge at 8.
    return !crossesWindow(c1, c2);
}

bool CZorvDbEllipse::intersectWith(const CZorvGeLine2d& line, int& count, std::vector<CZorvGePoint2d>& points,
                                   CZorvGeEntity2d::Intersect mode, double tol) const
{
    if (!lineIntersections(line, count, points, mode, tol)) return false;
    count = static_cast<int>(points.size());
    return true;
}

CZorvDbEntity* CZorvDbEllipse::Trim(CZorvGePoint2d& pick, std::vector<CZorvDbEntity*>& boundaries, double tol)
{
    std::map<double, CZorvGePoint2d> cuts = cutsBy(boundaries, tol);
    if (cuts.size() < 2) return nullptr;
    const double t = pickParam(pick, tol);
    // By default the removed piece runs from the last cut through the start to the first. With
    // cuts at 0.2 and 0.6, a pick at 0.8 keeps 0.2 to 0.6; a pick at 0.4 sets a = 0.2 and b = 0.6
    // and keeps 0.6 through the start to 0.2.
    double a = cuts.rbegin()->first, b = cuts.begin()->first;
    auto above = cuts.lower_bound(t);
    if (above != cuts.end() && above != cuts.begin()) {
        a = std::prev(above)->first;
        auto after = cuts.upper_bound(t);
        // A pick on the last cut: the piece runs from the cut below it through the start.
        b = after != cuts.end() ? after->first : cuts.begin()->first;
    }
    tagUndoEditEntity record;
    record.bContinue = false;
    record.nEditKind = ZorvDbUndo::kEraseEntity;
    record.nClassType = classType();
    record.idEntity = objectId();
    ZorvDbAddUndo(record);
    auto* arc = new CZorvDbEllipseArc(*this);
    arc->SetEndAngle(ownAngleAtParam(a));
    arc->SetStartAngle(ownAngleAtParam(b));
    setObjectStatus(kErased);
    return arc;
}
