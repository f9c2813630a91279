/*
 * Implements the angular dimension between two lines: four line points, an arc point and a centre
 * derived from the lines. Changing a line point recomputes the centre, while moves and other
 * transforms carry it along with the points. Generation orders the line points, takes the radius
 * from centre and arc point and leaves the arc to the base class's buildAngle; addExtensionLines
 * supplies the part that differs between kinds. Saving and reading use one fixed order of points
 * after the base data.
 */
#include "zorvdb/dbobject/dbentity/dimension/zorvdb2lineangulardimension.h"

#include "zorvdb/dbobject/dbentity/zorvdbentityregistry.h"
#include "zorvdb/dbobject/dbentity/zorvdbline.h"
#include "zorvdb/dbobject/dbentity/zorvdbrect.h"
#include "zorvdb/zorvdbfiler.h"
#include "zorvdb/zorvdbfilerfile.h"
#include "zorvdb/zorvdbfilestructs.h"
#include "zorvge/geentity2d/zorvgeline2d.h"

#include <cfloat>
#include <utility>

namespace {
CZorvDbEntity* Create2LineAngularDimension(CZorvDbDatabase* db) { return new CZorvDb2LineAngularDimension(db); }
// The cast is unchecked, so the entity passed must really be of this class; registration under its
// class type is what pairs them.
CZorvDbEntity* Copy2LineAngularDimension(const CZorvDbEntity& e)
{
    return new CZorvDb2LineAngularDimension(static_cast<const CZorvDb2LineAngularDimension&>(e));
}
// The initializer runs during static initialization and registers the two factories; the bool
// exists just to give it a place to run.
const bool g_2LineAngularDimensionRegistered = [] {
    ZorvDbEntityRegistry::Register(ZorvDb::k2LineAngularDimension, {&Create2LineAngularDimension, &Copy2LineAngularDimension});
    return true;
}();
} // namespace

CZorvDb2LineAngularDimension::CZorvDb2LineAngularDimension(CZorvDbDatabase* db) : CZorvDbAngularDimension(db)
{
    setClassInfo();
}

CZorvDb2LineAngularDimension::CZorvDb2LineAngularDimension(const CZorvGePoint2d& line1Start,
                                                           const CZorvGePoint2d& line1End,
                                                           const CZorvGePoint2d& line2Start,
                                                           const CZorvGePoint2d& line2End,
                                                           const CZorvGePoint2d& arcPoint, const wchar_t* text)
    : CZorvDbAngularDimension(nullptr), m_l1s(line1Start), m_l1e(line1End), m_l2s(line2Start), m_l2e(line2End),
      m_arc(arcPoint)
{
    setClassInfo();
    // Needs the four line points, which the initializer list has already set. With parallel lines
    // the centre keeps its default value.
    setCenterPoint();
    setInitialText(text);
    markRegenerate();
}

// The base is built anew instead of copied from the source, so the text data and the points have
// to be brought over separately.
CZorvDb2LineAngularDimension::CZorvDb2LineAngularDimension(const CZorvDb2LineAngularDimension& source)
    : CZorvDbAngularDimension(nullptr)
{
    setClassInfo();
    copyTextData(source);
    CZorvDb2LineAngularDimension::operator=(source);
    markRegenerate();
}

CZorvDb2LineAngularDimension::~CZorvDb2LineAngularDimension() = default;

void CZorvDb2LineAngularDimension::setClassInfo()
{
    setClassType(ZorvDb::k2LineAngularDimension);
    setDimType(k2LineAngular);
}

// Copies the centre instead of computing it, so a centre kept from before the lines became
// parallel is copied too.
CZorvDb2LineAngularDimension& CZorvDb2LineAngularDimension::operator=(const CZorvDb2LineAngularDimension& other)
{
    m_l1s = other.m_l1s;
    m_l1e = other.m_l1e;
    m_l2s = other.m_l2s;
    m_l2e = other.m_l2e;
    m_arc = other.m_arc;
    m_center = other.m_center;
    return *this;
}

// The caller must pass a dimension of this same kind, as the cast does not check.
void CZorvDb2LineAngularDimension::assignKind(const CZorvDbDimension& other)
{
    CZorvDb2LineAngularDimension::operator=(static_cast<const CZorvDb2LineAngularDimension&>(other));
}

void CZorvDb2LineAngularDimension::setLine1Start(const CZorvGePoint2d& p)
{
    m_l1s = p;
    setCenterPoint();
}

void CZorvDb2LineAngularDimension::setLine1End(const CZorvGePoint2d& p)
{
    m_l1e = p;
    setCenterPoint();
}

void CZorvDb2LineAngularDimension::setLine2Start(const CZorvGePoint2d& p)
{
    m_l2s = p;
    setCenterPoint();
}

void CZorvDb2LineAngularDimension::setLine2End(const CZorvGePoint2d& p)
{
    m_l2e = p;
    setCenterPoint();
}

// Both lines count as endless: (0,0)-(2,0) and (5,1)-(5,3) meet at (5,0), outside both segments.
void CZorvDb2LineAngularDimension::setCenterPoint()
{
    // Coinciding points give a line no direction, so there is nothing to intersect.
    if (m_l1s == m_l1e || m_l2s == m_l2e) return;
    const CZorvGeLine2d line1(m_l1s, m_l1e), line2(m_l2s, m_l2e);
    CZorvGePoint2d p;
    if (line1.intersectWith(line2, p, CZorvGeEntity2d::kBothUnbounded, FLT_EPSILON)) m_center = p;
}

// Applies one operation to all six points and marks the dimension. The centre moves along instead
// of being recomputed, so it stays in step even when the lines have no intersection.
template <typename Op>
CZorvDb2LineAngularDimension& CZorvDb2LineAngularDimension::eachPoint(Op op)
{
    for (CZorvGePoint2d* p : {&m_l1s, &m_l1e, &m_l2s, &m_l2e, &m_arc, &m_center}) op(*p);
    markRegenerate();
    return *this;
}

CZorvDb2LineAngularDimension& CZorvDb2LineAngularDimension::transformBy(const CZorvGeMatrix2d& m)
{
    return eachPoint([&](CZorvGePoint2d& p) { p.transformBy(m); });
}

CZorvDb2LineAngularDimension& CZorvDb2LineAngularDimension::translateBy(const CZorvGeVector2d& v)
{
    return eachPoint([&](CZorvGePoint2d& p) { p.translateBy(v); });
}

CZorvDb2LineAngularDimension& CZorvDb2LineAngularDimension::rotateBy(double angle, const CZorvGePoint2d& base)
{
    return eachPoint([&](CZorvGePoint2d& p) { p.rotateBy(angle, base); });
}

CZorvDb2LineAngularDimension& CZorvDb2LineAngularDimension::scaleBy(double s, const CZorvGePoint2d& base)
{
    return eachPoint([&](CZorvGePoint2d& p) { p.scaleBy(s, base); });
}

CZorvDb2LineAngularDimension& CZorvDb2LineAngularDimension::scaleBy(double sx, double sy, const CZorvGePoint2d& base)
{
    return eachPoint([&](CZorvGePoint2d& p) { p.scaleBy(sx, sy, base); });
}

CZorvDb2LineAngularDimension& CZorvDb2LineAngularDimension::mirror(const CZorvGeLine2d& axis)
{
    return eachPoint([&](CZorvGePoint2d& p) { p.mirror(axis); });
}

// Default points all lie at the origin, so a line with both ends there counts as not set yet.
bool CZorvDb2LineAngularDimension::lineAtOrigin() const
{
    const CZorvGePoint2d& o = CZorvGePoint2d::kOrigin;
    return (m_l1s == o && m_l1e == o) || (m_l2s == o && m_l2e == o);
}

// The vectors run from start to end. GenerateSubEntities may have swapped a line's ends, which
// turns its vector round here.
bool CZorvDb2LineAngularDimension::measurement(double& value)
{
    if (lineAtOrigin()) {
        value = 0.0;
        return false;
    }
    return angleBetween(m_l1e - m_l1s, m_l2e - m_l2s, value);
}

int CZorvDb2LineAngularDimension::GenerateSubEntities()
{
    // Returns before the clearing, so sub-entities that already exist stay.
    if (lineAtOrigin()) return 0;
    ClearSubEntities();
    const double R = m_center.distanceTo(m_arc);
    // The end must be the point farther from the centre, so that the vector leads away from it.
    // With the centre at (0,0), start (5,0) and end (2,0) are swapped and the vector becomes
    // (3,0).
    if (m_l1e.distanceTo(m_center) < m_l1s.distanceTo(m_center)) std::swap(m_l1s, m_l1e);
    if (m_l2e.distanceTo(m_center) < m_l2s.distanceTo(m_center)) std::swap(m_l2s, m_l2e);
    return buildAngle(m_center, m_l1e - m_l1s, m_l2e - m_l2s, R);
}

void CZorvDb2LineAngularDimension::addExtensionLines(const CZorvGePoint2d&, const CZorvGePoint2d& p1,
                                                     const CZorvGePoint2d& p2, const CZorvGePoint2d& x1,
                                                     const CZorvGePoint2d& x2)
{
    const auto extend = [&](const CZorvGePoint2d& s, const CZorvGePoint2d& e, const CZorvGePoint2d& p,
                            const CZorvGePoint2d& x) {
        // No extension is added when the arc's end p lies on the line, within 0.01.
        if (CZorvGeLine2d(s, e).isOn(p, 0.01)) return;
        // Starts at the nearer end: for (1,0)-(4,0) and p at (6,0) the distances are 5 and 2, so
        // it leaves from (4,0). A tie takes the start.
        const CZorvGePoint2d& from = e.distanceTo(p) < s.distanceTo(p) ? e : s;
        appendSub(new CZorvDbLine(from, x), style().colorExtLine);
    };
    extend(m_l1s, m_l1e, p1, x1);
    extend(m_l2s, m_l2e, p2, x2);
}

void CZorvDb2LineAngularDimension::setGripPoints()
{
    gripPoints() = {getTxtPosition(), m_arc};
    *GetEntityRect() = static_cast<CRect>(GetOutRect());
}

void CZorvDb2LineAngularDimension::save()
{
    CZorvDbDimension::save();
    CZorvDbFiler* f = filer();
    if (!f) return;
    CZorvDbFilerFile file(f);
    // read() expects exactly this order, so the two must change together, and a change makes
    // existing records unreadable.
    for (const CZorvGePoint2d* p : {&m_l1s, &m_l1e, &m_l2s, &m_l2e, &m_arc, &m_center}) p->save(&file);
}

void CZorvDb2LineAngularDimension::read()
{
    CZorvDbDimension::read();
    CZorvDbFiler* f = filer();
    if (!f || f->failed()) return;
    // Read into temporaries first: a failed read or a value that is not finite returns early and
    // leaves the dimension's points as they were.
    CZorvGePoint2d points[6];
    {
        CZorvDbFilerFile file(f);
        for (CZorvGePoint2d& p : points) p.read(&file);
    }
    if (f->failed()) return;
    for (const CZorvGePoint2d& p : points)
        if (!f->checkFinite({p.x, p.y}, L"a dimension record holds a value that is not a finite number")) return;
    m_l1s = points[0];
    m_l1e = points[1];
    m_l2s = points[2];
    m_l2e = points[3];
    m_arc = points[4];
    // The stored centre is taken as it is, not recomputed from the lines.
    m_center = points[5];
    markRegenerate();
}
