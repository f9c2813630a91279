/*
 * Implements the angular dimension given by a vertex, two points on its sides and an arc point.
 * The vertex is an input here, so nothing is derived when a point changes; setters and transforms
 * just store and mark the dimension for regeneration. Measuring and generating both work from the
 * vectors that lead from the centre to the start and end points, and the base class builds the arc
 * from them. Saving and reading share one order of points after the base data.
 */
#include "zorvdb/dbobject/dbentity/dimension/zorvdb3pointangulardimension.h"

#include "zorvdb/dbobject/dbentity/zorvdbentityregistry.h"
#include "zorvdb/dbobject/dbentity/zorvdbline.h"
#include "zorvdb/dbobject/dbentity/zorvdbrect.h"
#include "zorvdb/zorvdbfiler.h"
#include "zorvdb/zorvdbfilerfile.h"
#include "zorvdb/zorvdbfilestructs.h"

namespace {
CZorvDbEntity* Create3PointAngularDimension(CZorvDbDatabase* db) { return new CZorvDb3PointAngularDimension(db); }
// Valid only for an entity of this class: the cast to it is not checked.
CZorvDbEntity* Copy3PointAngularDimension(const CZorvDbEntity& e)
{
    return new CZorvDb3PointAngularDimension(static_cast<const CZorvDb3PointAngularDimension&>(e));
}
// Registers the create and copy functions under the class type during static initialization,
// before any code asks the registry for them from main.
const bool g_3PointAngularDimensionRegistered = [] {
    ZorvDbEntityRegistry::Register(ZorvDb::k3PointAngularDimension, {&Create3PointAngularDimension, &Copy3PointAngularDimension});
    return true;
}();
} // namespace

CZorvDb3PointAngularDimension::CZorvDb3PointAngularDimension(CZorvDbDatabase* db) : CZorvDbAngularDimension(db)
{
    setClassInfo();
}

// Takes the centre first, whereas the members are listed with start and end before it; the
// arguments are four points of one type, so a mix-up would still compile.
CZorvDb3PointAngularDimension::CZorvDb3PointAngularDimension(const CZorvGePoint2d& center, const CZorvGePoint2d& start,
                                                             const CZorvGePoint2d& end, const CZorvGePoint2d& arcPoint,
                                                             const wchar_t* text)
    : CZorvDbAngularDimension(nullptr), m_start(start), m_end(end), m_center(center), m_arc(arcPoint)
{
    setClassInfo();
    setInitialText(text);
    markRegenerate();
}

// Text data and points are copied by two separate calls, because the base part starts out fresh. A
// new field of this class has to be added to operator= to reach copies.
CZorvDb3PointAngularDimension::CZorvDb3PointAngularDimension(const CZorvDb3PointAngularDimension& source)
    : CZorvDbAngularDimension(nullptr)
{
    setClassInfo();
    copyTextData(source);
    CZorvDb3PointAngularDimension::operator=(source);
    markRegenerate();
}

CZorvDb3PointAngularDimension::~CZorvDb3PointAngularDimension() = default;

void CZorvDb3PointAngularDimension::setClassInfo()
{
    setClassType(ZorvDb::k3PointAngularDimension);
    setDimType(k3PointAngular);
}

// Copies the four points and nothing else: neither the text data nor the regeneration mark.
CZorvDb3PointAngularDimension& CZorvDb3PointAngularDimension::operator=(const CZorvDb3PointAngularDimension& other)
{
    m_start = other.m_start;
    m_end = other.m_end;
    m_center = other.m_center;
    m_arc = other.m_arc;
    return *this;
}

void CZorvDb3PointAngularDimension::assignKind(const CZorvDbDimension& other)
{
    CZorvDb3PointAngularDimension::operator=(static_cast<const CZorvDb3PointAngularDimension&>(other));
}

// The transforms below all pass through here, so a point added to the class has to join this list
// or it would stay behind when the dimension moves.
template <typename Op>
CZorvDb3PointAngularDimension& CZorvDb3PointAngularDimension::eachPoint(Op op)
{
    for (CZorvGePoint2d* p : {&m_start, &m_end, &m_center, &m_arc}) op(*p);
    markRegenerate();
    return *this;
}

// This setter and the three after it mark the dimension themselves, so a caller need not do so.
void CZorvDb3PointAngularDimension::setStartPoint(const CZorvGePoint2d& p)
{
    m_start = p;
    markRegenerate();
}

void CZorvDb3PointAngularDimension::setEndPoint(const CZorvGePoint2d& p)
{
    m_end = p;
    markRegenerate();
}

void CZorvDb3PointAngularDimension::setCenterPoint(const CZorvGePoint2d& p)
{
    m_center = p;
    markRegenerate();
}

void CZorvDb3PointAngularDimension::setArcPoint(const CZorvGePoint2d& p)
{
    m_arc = p;
    markRegenerate();
}

CZorvDb3PointAngularDimension& CZorvDb3PointAngularDimension::transformBy(const CZorvGeMatrix2d& m)
{
    return eachPoint([&](CZorvGePoint2d& p) { p.transformBy(m); });
}

CZorvDb3PointAngularDimension& CZorvDb3PointAngularDimension::translateBy(const CZorvGeVector2d& v)
{
    return eachPoint([&](CZorvGePoint2d& p) { p.translateBy(v); });
}

CZorvDb3PointAngularDimension& CZorvDb3PointAngularDimension::rotateBy(double angle, const CZorvGePoint2d& base)
{
    return eachPoint([&](CZorvGePoint2d& p) { p.rotateBy(angle, base); });
}

CZorvDb3PointAngularDimension& CZorvDb3PointAngularDimension::scaleBy(double s, const CZorvGePoint2d& base)
{
    return eachPoint([&](CZorvGePoint2d& p) { p.scaleBy(s, base); });
}

CZorvDb3PointAngularDimension& CZorvDb3PointAngularDimension::scaleBy(double sx, double sy, const CZorvGePoint2d& base)
{
    return eachPoint([&](CZorvGePoint2d& p) { p.scaleBy(sx, sy, base); });
}

CZorvDb3PointAngularDimension& CZorvDb3PointAngularDimension::mirror(const CZorvGeLine2d& axis)
{
    return eachPoint([&](CZorvGePoint2d& p) { p.mirror(axis); });
}


// With the centre at (0,0), start (1,0) and end (0,1) give vectors at a right angle. The lengths
// of the sides have no part in the angle's size.
bool CZorvDb3PointAngularDimension::measurement(double& value)
{
    // Start and end both at the origin is the state of a new dimension without points; it yields 0
    // and false.
    if (m_start == CZorvGePoint2d::kOrigin && m_end == CZorvGePoint2d::kOrigin) {
        value = 0.0;
        return false;
    }
    return angleBetween(m_start - m_center, m_end - m_center, value);
}

int CZorvDb3PointAngularDimension::GenerateSubEntities()
{
    if (m_start == CZorvGePoint2d::kOrigin && m_end == CZorvGePoint2d::kOrigin) return 0;
    // An arc point at the origin counts as not set, wherever the centre is, and nothing is built.
    // measurement does not look at the arc point, so it can still give an angle then.
    if (m_arc == CZorvGePoint2d::kOrigin) return 0;
    // Comes after the checks, so a refused generation keeps the earlier sub-entities.
    ClearSubEntities();
    // The arc point sets just the radius: with the centre at (1,1) and the arc point at (4,5) it
    // is 5.
    return buildAngle(m_center, m_start - m_center, m_end - m_center, m_center.distanceTo(m_arc));
}

// Draws both sides in full, from the centre to x1 and x2, without testing whether they are needed;
// the arc's ends p1 and p2 are therefore left unnamed.
void CZorvDb3PointAngularDimension::addExtensionLines(const CZorvGePoint2d& center, const CZorvGePoint2d&,
                                                      const CZorvGePoint2d&, const CZorvGePoint2d& x1,
                                                      const CZorvGePoint2d& x2)
{
    appendSub(new CZorvDbLine(center, x1), style().colorExtLine);
    appendSub(new CZorvDbLine(center, x2), style().colorExtLine);
}

void CZorvDb3PointAngularDimension::setGripPoints()
{
    // The position in this list is the grip's index, so code that moves a grip by index depends on
    // the order: text, arc, start, end, centre.
    gripPoints() = {getTxtPosition(), m_arc, m_start, m_end, m_center};
    *GetEntityRect() = static_cast<CRect>(GetOutRect());
}

void CZorvDb3PointAngularDimension::save()
{
    CZorvDbDimension::save();
    CZorvDbFiler* f = filer();
    if (!f) return;
    CZorvDbFilerFile file(f);
    // The centre is written first, unlike the member order used in operator= and eachPoint; read()
    // follows the order given here.
    m_center.save(&file);
    m_start.save(&file);
    m_end.save(&file);
    m_arc.save(&file);
}

void CZorvDb3PointAngularDimension::read()
{
    CZorvDbDimension::read();
    CZorvDbFiler* f = filer();
    if (!f || f->failed()) return;
    // Locals hold the values until all have been read and found finite, so a bad record does not
    // leave the dimension with a mix of old and new points.
    CZorvGePoint2d center, start, end, arc;
    {
        CZorvDbFilerFile file(f);
        center.read(&file);
        start.read(&file);
        end.read(&file);
        arc.read(&file);
    }
    if (f->failed() ||
        !f->checkFinite({center.x, center.y, start.x, start.y, end.x, end.y, arc.x, arc.y}, L"a dimension record holds a value that is not a finite number"))
        return;
    m_center = center;
    m_start = start;
    m_end = end;
    m_arc = arc;
    // Marked after a complete read, since the sub-entities have to be rebuilt from the new points.
    markRegenerate();
}
