/*
 * Holds one kernel cubic spline, m_cs, as a drawing entity and keeps the grips and the entity
 * rectangle in step with it. The edits here change the kernel curve first and then call
 * setGripPoints, which copies the control vertices into the grips and takes the rectangle from the
 * samples. Drawing sets the sampling step from the current view, so boxes and intersections worked
 * out later depend on the last drawing. Lines are intersected by the kernel spline itself, while
 * arcs and polylines meet a polyline taken from the samples.
 */
#include "zorvdb/dbobject/dbentity/zorvdbcspline.h"

#include "mfcwnd/dc.h"
#include "zorvdb/dbobject/dbentity/zorvdbentityregistry.h"
#include "zorvdb/dbobject/dbentity/zorvdbpolyline.h"
#include "zorvdb/dbobject/dbentity/zorvdbrect.h"
#include "zorvdb/dbobject/zorvdbdisplaytable.h"
#include "zorvdb/dbobject/zorvdbdisplaytablerecord.h"
#include "zorvdb/zorvdbdatabase.h"
#include "zorvdb/dbobject/dbentity/zorvdbcurvefind.h"
#include "zorvge/geentity2d/zorvgepolyline2d.h"

#include <cfloat>
#include <cmath>

namespace {
CZorvDbEntity* CreateCSpline(CZorvDbDatabase* db) { return new CZorvDbCSpline(db); }
// The cast is unchecked, so the entity passed in must really be a cubic spline; registering the
// function under kCSpline is what ties it to that type.
CZorvDbEntity* CopyCSpline(const CZorvDbEntity& e) { return new CZorvDbCSpline(static_cast<const CZorvDbCSpline&>(e)); }
// The constant exists only for its initialiser, which enters both functions in the registry during
// static initialisation.
const bool g_cSplineRegistered = [] {
    ZorvDbEntityRegistry::Register(ZorvDb::kCSpline, {&CreateCSpline, &CopyCSpline});
    return true;
}();
} // namespace

CZorvDbCSpline::CZorvDbCSpline(CZorvDbDatabase* db) : CZorvDbCurve(db) { setClassInfo(); }

// The base is built from a null database rather than from src, and setClassInfo binds the geometry
// to this object's own m_cs. The vertices must be in place before setGripPoints reads them.
CZorvDbCSpline::CZorvDbCSpline(const CZorvDbCSpline& src) : CZorvDbCurve(nullptr)
{
    setClassInfo();
    CopyEntProperties(src);
    m_cs = src.m_cs;
    setGripPoints();
}

CZorvDbCSpline::CZorvDbCSpline(const std::vector<CZorvGePoint2d>& points) : CZorvDbCurve(nullptr)
{
    setClassInfo();
    m_cs.set(points);
}

// Only the grip positions are handed over, so bulges and widths of the polyline have no part in
// the spline. If no grip vector comes back, the spline stays without vertices.
CZorvDbCSpline::CZorvDbCSpline(CZorvDbPolyline& polyline) : CZorvDbCurve(nullptr)
{
    setClassInfo();
    std::vector<CZorvGePoint2d>* grips = nullptr;
    polyline.getGripPointVec(grips);
    if (grips) m_cs.set(*grips);
}

CZorvDbCSpline::~CZorvDbCSpline() = default;

// Called from each constructor's body, when m_cs already exists. The base keeps the bare address
// of m_cs, which stays valid because the member lives as long as the entity.
void CZorvDbCSpline::setClassInfo()
{
    setClassType(ZorvDb::kCSpline);
    setObjectStatus(kEntity);
    setObjectStatus(kCompoundObject);
    bindGeometry(&m_cs);
}

CZorvDbCSpline& CZorvDbCSpline::operator=(const CZorvDbCSpline& src)
{
    m_cs = src.m_cs;
    // Samples are remade before the grips because setGripPoints measures the entity rectangle on
    // them.
    m_cs.genCurve();
    setGripPoints();
    return *this;
}

CZorvDbEntity& CZorvDbCSpline::operator=(const CZorvDbEntity& other)
{
    CopyEntProperties(other);
    // Any entity can give its properties, but only another cubic spline gives its curve. The inner
    // assignment picks the overload above, since *s has the concrete type.
    if (const auto* s = dynamic_cast<const CZorvDbCSpline*>(&other)) *this = *s;
    return *this;
}

// A null points pointer returns false before anything is touched; null options select the kernel's
// form that takes points alone.
bool CZorvDbCSpline::SetCtrlVertexes(const std::vector<CZorvGePoint2d>* points, const std::vector<unsigned char>* options)
{
    if (!points) return false;
    if (options) m_cs.set(*points, *options);
    else m_cs.set(*points);
    setGripPoints();
    return true;
}

bool CZorvDbCSpline::AppendCtrlVertex(const CZorvGePoint2d& p, unsigned char option)
{
    const bool done = m_cs.appendCtrlPt(p, option);
    setGripPoints();
    return done;
}

// An index equal to the vertex count passes, which inserts at the end. With 3 vertices, 0 to 3
// reach the kernel here, while removing and replacing accept only 0 to 2. The grips are rebuilt
// even after a refusal.
bool CZorvDbCSpline::AddCtrlVertexAt(unsigned long i, const CZorvGePoint2d& p, unsigned char option)
{
    const bool done = i <= m_cs.numCtrlVerts() && m_cs.addCtrlPt(static_cast<unsigned int>(i), p, option);
    setGripPoints();
    return done;
}

bool CZorvDbCSpline::RemoveCtrlVertexAt(unsigned long i)
{
    const bool done = i < m_cs.numCtrlVerts() && m_cs.removeCtrlPtAt(static_cast<unsigned int>(i));
    setGripPoints();
    return done;
}

bool CZorvDbCSpline::SetCtrlPointAt(unsigned long i, const CZorvGePoint2d& p, unsigned char option)
{
    const bool done = i < m_cs.numCtrlVerts() && m_cs.setPointAt(static_cast<unsigned int>(i), p, option);
    setGripPoints();
    return done;
}

void CZorvDbCSpline::SetClosed(bool closed)
{
    m_cs.setClosed(closed);
    setGripPoints();
}

void CZorvDbCSpline::Reverse()
{
    m_cs.reverse();
    setGripPoints();
}

bool CZorvDbCSpline::GetCtrlVertexAt(unsigned long i, CZorvGePoint2d& p, unsigned char& option) const
{
    return i < m_cs.numCtrlVerts() && m_cs.getCtrlPtAt(static_cast<unsigned int>(i), p, option);
}

bool CZorvDbCSpline::GetCtrlVertexAt(unsigned long i, CZorvGePoint2d& p) const
{
    return i < m_cs.numCtrlVerts() && m_cs.getCtrlPtAt(static_cast<unsigned int>(i), p);
}

// Existing samples are used as they are, at whatever step they were made; only an empty set is
// generated here.
CZorvDbRect CZorvDbCSpline::GetOutRect()
{
    if (m_cs.curvePoints().empty()) m_cs.genCurve();
    CZorvGePolyline2d pl;
    if (m_cs.getGePolyline(pl)) return pl.getOutRect();
    return CZorvDbRect(CZorvGePoint2d(0, 0), CZorvGePoint2d(0, 0));
}

void CZorvDbCSpline::Draw(CDC* dc)
{
    if (!dc || !isVisiable()) return;
    CZorvDbDatabase* db = database();
    const CZorvDbDisplayTableRecord* rec = db ? db->displayTable()->getCurrentRecord() : nullptr;
    // Zero stands for no database or no current display record, and the test below then skips the
    // new step. For illustration, a scaleX of 50 with a _dDispScale of 100 would give a step of 4
    // * 50 / 100 = 2 world units.
    const double s = rec ? rec->scaleX() : 0.0;
    // A view without a mapping has no pixel size: the step of the last drawing stays.
    if (s > 0.0 && std::isfinite(s)) m_cs.setResolution(4.0 * s / _dDispScale);
    std::vector<CZorvGePoint2d>* samples = nullptr;
    if (m_cs.getCurve(samples) <= 0 || !samples || samples->empty()) return;
    std::vector<POINT> pts;
    pts.reserve(samples->size());
    for (const CZorvGePoint2d& p : *samples) pts.push_back(ZorvDbLogical(p));
    // The pen is selected only after the last early return, so each setPen is matched by the
    // RemovePen that gets the old pen back.
    CPen* old = setPen(dc);
    dc->Polyline(pts.data(), static_cast<int>(pts.size()));
    RemovePen(dc, old);
}

// Grip i is control vertex i. The rectangle comes from the sampled curve and not from the grips,
// because the curve can swing outside its vertices.
void CZorvDbCSpline::setGripPoints()
{
    std::vector<CZorvGePoint2d>& grips = gripPoints();
    grips.clear();
    for (unsigned int i = 0; i < m_cs.numCtrlVerts(); ++i) {
        CZorvGePoint2d p;
        m_cs.getCtrlPtAt(i, p);
        grips.push_back(p);
    }
    *GetEntityRect() = static_cast<CRect>(GetOutRect());
}

bool CZorvDbCSpline::checkInsideOrCross(CZorvGePoint2d& c1, CZorvGePoint2d& c2)
{
    for (const CZorvGePoint2d& g : gripPoints())
        if (IsInsideRect(c1, c2, g)) return true;
    // Reached only when no vertex lies inside, for instance when the curve passes through a small
    // window between two vertices.
    return crossesWindow(c1, c2);
}

bool CZorvDbCSpline::checkInside(CZorvGePoint2d& c1, CZorvGePoint2d& c2)
{
    for (const CZorvGePoint2d& g : gripPoints())
        if (!IsInsideRect(c1, c2, g)) return false;
    return true;
}

// The base works out which geometry the other entity offers and calls back into one of the typed
// forms below; another cubic spline arrives there as a polyline.
bool CZorvDbCSpline::intersectWith(CZorvDbEntity& other, int& count, std::vector<CZorvGePoint2d>& points,
                                   CZorvGeEntity2d::Intersect mode, double tol) const
{
    return intersectEntity(other, count, points, mode, tol);
}

bool CZorvDbCSpline::intersectWith(const CZorvGeLine2d& line, int& count, std::vector<CZorvGePoint2d>& points,
                                   CZorvGeEntity2d::Intersect mode, double tol) const
{
    return ZorvAppendFound(count, points, [&](int& c, std::vector<CZorvGePoint2d>& f) { m_cs.intersectWith(line, c, f, mode, tol); });
}

// The arc is met by the chords between samples, so the accuracy follows the sampling step. Without
// a polyline the answer is false, with count and points untouched.
bool CZorvDbCSpline::intersectWith(const CZorvGeEllipArc2d& arc, int& count, std::vector<CZorvGePoint2d>& points,
                                   CZorvGeEntity2d::Intersect mode, double tol) const
{
    CZorvGePolyline2d pl;
    if (!m_cs.getGePolyline(pl)) return false;
    return ZorvAppendFound(count, points, [&](int& c, std::vector<CZorvGePoint2d>& f) { pl.intersectWith(arc, c, f, mode, tol); });
}

bool CZorvDbCSpline::intersectWith(const CZorvGeCircArc2d& arc, int& count, std::vector<CZorvGePoint2d>& points,
                                   CZorvGeEntity2d::Intersect mode, double tol) const
{
    CZorvGePolyline2d pl;
    if (!m_cs.getGePolyline(pl)) return false;
    return ZorvAppendFound(count, points, [&](int& c, std::vector<CZorvGePoint2d>& f) { pl.intersectWith(arc, c, f, mode, tol); });
}

bool CZorvDbCSpline::intersectWith(const CZorvGePolyline2d& other, int& count, std::vector<CZorvGePoint2d>& points,
                                   CZorvGeEntity2d::Intersect mode, double tol) const
{
    CZorvGePolyline2d pl;
    if (!m_cs.getGePolyline(pl)) return false;
    return ZorvAppendFound(count, points, [&](int& c, std::vector<CZorvGePoint2d>& f) { pl.intersectWith(other, c, f, mode, tol); });
}

// Turns the other spline into a polyline and passes it to the form above, which does the same for
// this one, so two chains of chords are compared.
bool CZorvDbCSpline::intersectWith(const CZorvGeCSpline2d& other, int& count, std::vector<CZorvGePoint2d>& points,
                                   CZorvGeEntity2d::Intersect mode, double tol) const
{
    CZorvGePolyline2d theirs;
    if (!other.getGePolyline(theirs)) return false;
    return intersectWith(theirs, count, points, mode, tol);
}

// The copy starts with no source entity and the assignment brings over the curve alone, so this
// entity's properties are not carried along. On success the caller owns the new entity.
bool CZorvDbCSpline::getOffset(CZorvGePoint2d& side, CZorvDbEntity*& result, double dist)
{
    auto* copy = new CZorvDbCSpline(static_cast<CZorvDbDatabase*>(nullptr));
    *copy = *this;
    // The kernel works on a local point, which leaves the caller's side unchanged.
    CZorvGePoint2d pick = side;
    if (!copy->m_cs.genCurve() || !copy->m_cs.offset(pick, dist)) {
        delete copy;
        result = nullptr;
        return false;
    }
    // The assignment built grips for the curve before the offset, so they are rebuilt for the
    // moved vertices.
    copy->setGripPoints();
    result = copy;
    return true;
}
