/*
 * Wraps a kernel spline as a drawing entity. Vertex edits go to the control points in m_spline,
 * and grips mirror those points, while drawing and the closed test work on the approximating
 * polyline with its bulges. updatePoly regenerates that polyline from the control points, and
 * setGripPoints refreshes grips and the entity rectangle; neither calls the other. A static
 * initialiser registers the create and copy functions under the spline's class type.
 */
#include "zorvdb/dbobject/dbentity/zorvdbspline.h"

#include "mfcwnd/dc.h"
#include "zorvdb/dbobject/dbentity/zorvdbarc.h"
#include "zorvdb/dbobject/dbentity/zorvdbentityregistry.h"
#include "zorvdb/dbobject/dbentity/zorvdbrect.h"
#include "zorvdb/zorvdbproperty.h"

#include <cfloat>
#include <cmath>

namespace {
CZorvDbEntity* CreateSpline(CZorvDbDatabase* db) { return new CZorvDbSpline(0.49, db); }
CZorvDbEntity* CopySpline(const CZorvDbEntity& e) { return new CZorvDbSpline(static_cast<const CZorvDbSpline&>(e)); }
const bool g_splineRegistered = [] {
    ZorvDbEntityRegistry::Register(ZorvDb::kSpline, {&CreateSpline, &CopySpline});
    return true;
}();
} // namespace

CZorvDbSpline::CZorvDbSpline(double fitParam, CZorvDbDatabase* db) : CZorvDbPolyCurve(db)
{
    setClassInfo();
    m_spline.setFitParam(fitParam);
}

CZorvDbSpline::CZorvDbSpline(const CZorvDbSpline& src) : CZorvDbPolyCurve(nullptr), m_spline(src.m_spline)
{
    // Runs for the copy too, because the base must be bound to this object's m_spline and not to
    // the source's.
    setClassInfo();
    CopyEntProperties(src);
    setGripPoints();
}

CZorvDbSpline::~CZorvDbSpline() = default;

void CZorvDbSpline::setClassInfo()
{
    setClassType(ZorvDb::kSpline);
    setObjectStatus(kEntity);
    setObjectStatus(kCompoundObject);
    bindGeometry(&m_spline);
}

CZorvDbSpline& CZorvDbSpline::operator=(const CZorvDbSpline& src)
{
    m_spline = src.m_spline;
    setGripPoints();
    return *this;
}

CZorvDbEntity& CZorvDbSpline::operator=(const CZorvDbEntity& other)
{
    CopyEntProperties(other);
    if (const auto* s = dynamic_cast<const CZorvDbSpline*>(&other)) *this = *s;
    return *this;
}

bool CZorvDbSpline::SetCtrlVertexes(const std::vector<CZorvGePoint2d>* pts)
{
    // Null is refused and changes nothing, while an empty vector is accepted. To bring the rest in
    // step afterwards, call updatePoly first and then setGripPoints, since the rectangle is
    // measured on the polyline.
    if (!pts) return false;
    m_spline.setSize(static_cast<unsigned int>(pts->size()));
    for (const CZorvGePoint2d& p : *pts) m_spline.appendCtrlPt(p);
    return true;
}

bool CZorvDbSpline::AppendCtrlVertex(const CZorvGePoint2d& p)
{
    m_spline.appendCtrlPt(p);
    setGripPoints();
    return true;
}

bool CZorvDbSpline::AddCtrlVertexAt(unsigned long i, const CZorvGePoint2d& p)
{
    // An index equal to the count is allowed here, because it inserts behind the last point. With
    // 3 control points this test passes 3, whereas removing or setting index 3 is refused.
    if (i > m_spline.numCtrlVerts() || !m_spline.AddCtrlPt(static_cast<unsigned int>(i), p)) return false;
    setGripPoints();
    return true;
}

bool CZorvDbSpline::RemoveCtrlVertexAt(unsigned long i)
{
    if (i >= m_spline.numCtrlVerts() || !m_spline.removeCtrlPtAt(static_cast<unsigned int>(i))) return false;
    setGripPoints();
    return true;
}

bool CZorvDbSpline::GetCtrlVertexAt(unsigned long i, CZorvGePoint2d& pt) const
{
    // For an index out of range the kernel is not asked, and pt keeps its value.
    return i < m_spline.numCtrlVerts() && m_spline.getCtrlPtAt(static_cast<unsigned int>(i), pt);
}

bool CZorvDbSpline::SetCtrlPointAt(unsigned long i, const CZorvGePoint2d& p)
{
    if (i >= m_spline.numCtrlVerts() || !m_spline.setPointAt(static_cast<unsigned int>(i), p)) return false;
    setGripPoints();
    return true;
}

void CZorvDbSpline::SetClosed(bool closed)
{
    m_spline.setClosed(closed);
}

bool CZorvDbSpline::Closed() const
{
    const CZorvGePolyline2d& pl = approximation();
    if (pl.isClosed()) return true;
    // A lone vertex would be its own first and last point at distance 0 and count as closed; the
    // test also keeps numVerts() - 1 from wrapping on an empty polyline.
    if (pl.numVerts() < 2) return false;
    CZorvGePoint2d first, last;
    pl.getPointAt(0, first);
    pl.getPointAt(pl.numVerts() - 1, last);
    return first.distanceTo(last) < 0.002;
}

bool CZorvDbSpline::updatePoly()
{
    CZorvGePolyline2d out;
    return m_spline.getGePolyline(out);
}

void CZorvDbSpline::Reverse()
{
    m_spline.reverse();
    setGripPoints();
}

int CZorvDbSpline::isOn(CZorvGePoint2d& pt) const { return m_spline.isOn(pt, FLT_EPSILON); }

void CZorvDbSpline::makeProperty()
{
    CZorvDbEntity::makeProperty();
    ZorvDbPropertyMap& lists = propertyLists();
    // An existing Shape list is kept as it is, so its texts are not refreshed by a second call.
    if (lists.count(CStringW(L"Shape"))) return;
    std::vector<Property> rows;
    CStringW count, x, y, fit;
    count.Format(L"%d", static_cast<int>(m_spline.numCtrlVerts()));
    CZorvGePoint2d first;
    // With no control point the call fails and both coordinate texts stay empty.
    if (m_spline.getCtrlPtAt(0, first)) {
        x.Format(L"%f", first.x);
        y.Format(L"%f", first.y);
    }
    fit.Format(L"%f", m_spline.getFitParam());
    const auto list = reinterpret_cast<std::uintptr_t>(&m_spline);
    _makePropertyList(rows, CStringW(L"Control Point Count"), count, 0, 2);
    _makePropertyList(rows, CStringW(L"Control Point X"), x, list, 3);
    _makePropertyList(rows, CStringW(L"Control Point Y"), y, list, 3);
    _makePropertyList(rows, CStringW(L"Fit Param"), fit, reinterpret_cast<std::uintptr_t>(&m_spline.fitParamRef()), 1);
    lists.emplace(CStringW(L"Shape"), std::move(rows));
}

void CZorvDbSpline::Draw(CDC* dc)
{
    const CZorvGePolyline2d& pl = approximation();
    const unsigned int n = pl.numVerts();
    if (!dc || !isVisiable() || n == 0) return;
    CPen* old = setPen(dc);
    auto vertex = [&](unsigned int i) {
        CZorvGePoint2d p;
        pl.getPointAt(i, p);
        return p;
    };
    auto segment = [&](unsigned int from, unsigned int to) {
        // The bulge belongs to the vertex where the segment starts, so the closing segment uses
        // that of the last vertex.
        const double bulge = pl.getBulgeAt(from);
        if (std::fabs(bulge) <= 0.001) {
            dc->LineTo(ZorvDbLogical(vertex(to)));
            return;
        }
        CZorvDbArc arc(vertex(from), vertex(to), bulge);
        arc.InitGrVertexArray();
        const std::vector<CPoint>& pts = arc.displayPoints();
        if (!pts.empty()) dc->MoveTo(pts[0]);
        for (std::size_t k = 1; k < pts.size(); ++k) dc->LineTo(pts[k]);
        // LineTo starts from the current position. After a negative bulge that position is put on
        // the segment's end vertex, so a straight segment that follows begins there.
        if (bulge < 0) dc->MoveTo(ZorvDbLogical(vertex(to)));
    };
    dc->MoveTo(ZorvDbLogical(vertex(0)));
    for (unsigned int i = 1; i < n; ++i) segment(i - 1, i);
    // A closed polyline does not repeat its first vertex: with 4 vertices the loop draws 0-1, 1-2
    // and 2-3, and this adds 3-0.
    if (pl.isClosed()) segment(n - 1, 0);
    RemovePen(dc, old);
}

// Grip i is control vertex i, so the order of the two lists must stay the same; without control
// points there are no grips.
void CZorvDbSpline::setGripPoints()
{
    std::vector<CZorvGePoint2d>& grips = gripPoints();
    grips.clear();
    for (unsigned int i = 0; i < m_spline.numCtrlVerts(); ++i) {
        CZorvGePoint2d p;
        m_spline.getCtrlPtAt(i, p);
        grips.push_back(p);
    }
    *GetEntityRect() = static_cast<CRect>(GetOutRect());
}

bool CZorvDbSpline::getOffset(CZorvGePoint2d& side, CZorvDbEntity*& result, double dist)
{
    // The 0.49 is only a start value, replaced when the assignment below copies the whole kernel
    // spline. On success the caller owns the copy; on failure it is deleted here and result is
    // null.
    auto* copy = new CZorvDbSpline(0.49, nullptr);
    *copy = *this;
    // The kernel gets a local copy of the point, so the caller's side is not altered.
    CZorvGePoint2d pick = side;
    if (!copy->m_spline.offset(pick, dist)) {
        delete copy;
        result = nullptr;
        return false;
    }
    // The assignment built grips for the spline before the offset, so they are built again.
    copy->setGripPoints();
    result = copy;
    return true;
}
