/*
 * Wraps a kernel spiral as a drawing entity. The values and the polyline built from them both live
 * in m_spiral; drawing, vertex search and grips read that polyline through approximation(), so a
 * changed value shows only after the polyline is rebuilt. Grips and the entity rectangle are
 * derived data that setGripPoints recomputes, so it has to run after the polyline is in place. A
 * static initialiser registers the create and copy functions under the spiral's class type.
 */
#include "zorvdb/dbobject/dbentity/zorvdbspiral.h"

#include "mfcwnd/dc.h"
#include "zorvdb/dbobject/dbentity/zorvdbentityregistry.h"
#include "zorvdb/dbobject/dbentity/zorvdbpolyline.h"
#include "zorvdb/dbobject/dbentity/zorvdbrect.h"
#include "zorvdb/zorvdbdatabase.h"
#include "zorvdb/zorvdbfiler.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace {
CZorvDbEntity* CreateSpiral(CZorvDbDatabase* db) { return new CZorvDbSpiral(db); }
// The cast is unchecked, so e must really be a CZorvDbSpiral.
CZorvDbEntity* CopySpiral(const CZorvDbEntity& e) { return new CZorvDbSpiral(static_cast<const CZorvDbSpiral&>(e)); }
const bool g_spiralRegistered = [] {
    ZorvDbEntityRegistry::Register(ZorvDb::kSpiral, {&CreateSpiral, &CopySpiral});
    return true;
}();
} // namespace

CZorvDbSpiral::CZorvDbSpiral(CZorvDbDatabase* db) : CZorvDbPolyCurve(db) { setClassInfo(); }

CZorvDbSpiral::CZorvDbSpiral(int divNum, const CZorvGePoint2d& centre, double maxRadius, double minRadius,
                             double startAngle, double offsetDist, double ratio)
    : CZorvDbPolyCurve(nullptr)
{
    setClassInfo();
    m_spiral.set(divNum, centre, maxRadius, minRadius, startAngle, offsetDist, ratio);
    setGripPoints();
}

CZorvDbSpiral::CZorvDbSpiral(const CZorvDbSpiral& src) : CZorvDbPolyCurve(nullptr), m_spiral(src.m_spiral)
{
    setClassInfo();
    CopyEntProperties(src);
    setGripPoints();
}

CZorvDbSpiral::~CZorvDbSpiral() = default;

void CZorvDbSpiral::setClassInfo()
{
    setClassType(ZorvDb::kSpiral);
    setObjectStatus(kEntity);
    setObjectStatus(kCompoundObject);
    // The base receives the address of this object's own member, so each constructor has to call
    // setClassInfo. Assignment writes into the same member and keeps the binding valid.
    bindGeometry(&m_spiral);
}

CZorvDbSpiral& CZorvDbSpiral::operator=(const CZorvDbSpiral& src)
{
    m_spiral = src.m_spiral;
    setGripPoints();
    return *this;
}

CZorvDbEntity& CZorvDbSpiral::operator=(const CZorvDbEntity& other)
{
    // Properties are taken from an entity of whatever type, geometry only from another spiral. The
    // inner assignment picks the CZorvDbSpiral overload, so it does not recurse.
    CopyEntProperties(other);
    if (const auto* s = dynamic_cast<const CZorvDbSpiral*>(&other)) *this = *s;
    return *this;
}

void CZorvDbSpiral::Set(int divNum, const CZorvGePoint2d& centre, double maxRadius, double minRadius,
                        double startAngle, double offsetDist, double ratio)
{
    m_spiral.set(divNum, centre, maxRadius, minRadius, startAngle, offsetDist, ratio);
}

bool CZorvDbSpiral::updatePoly()
{
    // The polyline written to out is dropped; the call is made for the rebuild inside m_spiral and
    // for its result.
    CZorvGePolyline2d out;
    return m_spiral.getGePolyline(out);
}

int CZorvDbSpiral::IsVertex(const CZorvGePoint2d& pt, double tol) const
{
    const CZorvGePolyline2d& pl = approximation();
    for (unsigned int i = 0; i < pl.numVerts(); ++i) {
        CZorvGePoint2d v;
        pl.getPointAt(i, v);
        // The comparison is inclusive, so a tol of 0 still finds an exactly equal vertex.
        if (v.distanceTo(pt) <= tol) return static_cast<int>(i);
    }
    return -1;
}

int CZorvDbSpiral::isOn(CZorvGePoint2d& pt) const { return m_spiral.isOn(pt, FLT_EPSILON); }

void CZorvDbSpiral::Reverse()
{
    m_spiral.reverse();
    setGripPoints();
}

void CZorvDbSpiral::ConvertToPolyline(CZorvDbPolyline& target)
{
    target.CopyEntProperties(*this);
    CZorvGePolyline2d rebuilt;
    // The target gets the shape the values describe, which can differ from the polyline last drawn
    // if a setter ran without updatePoly.
    m_spiral.getGePolyline(rebuilt);
    target.gePolyline() = rebuilt;
    target.setGripPoints();
}

void CZorvDbSpiral::read()
{
    CZorvDbPolyCurve::read();
    CZorvDbFiler* f = database() ? database()->filer() : nullptr;
    // These are copies, so resetting m_spiral inside the loop does not change what is tested.
    const double values[] = {m_spiral.maxRadius(), m_spiral.minRadius(), m_spiral.offsetDist(), m_spiral.startAng(),
                             m_spiral.center().x,  m_spiral.center().y};
    for (double v : values)
        if (f && !f->failed() && !std::isfinite(v)) {
            f->fail(L"a spiral record holds a value that is not a finite number");
            // Assigning a fresh spiral in place drops the bad values but keeps the address given
            // to bindGeometry.
            m_spiral = CZorvGeSpiral();
            gripPoints().clear();
        }
}

void CZorvDbSpiral::makeProperty()
{
    // "Div Num" shows the division count as a real and is identified by the count itself.
    makeShapeRows({{L"Max Radius", &m_spiral.maxRadiusRef()},
                   {L"Min Radius", &m_spiral.minRadiusRef()},
                   {L"Offset Dist", &m_spiral.offsetDistRef()},
                   {L"Start Angle", &m_spiral.startAngRef()},
                   {L"Div Num", m_spiral.divNum(), &m_spiral.divNumRef()},
                   {L"X Center", &m_spiral.centerRef().x},
                   {L"Y Center", &m_spiral.centerRef().y},
                   {L"Raito", &m_spiral.offsetRatioRef()}});
}

void CZorvDbSpiral::Draw(CDC* dc)
{
    const CZorvGePolyline2d& pl = approximation();
    // Leaving before setPen means each pen that is selected is also removed at the end.
    if (!dc || !isVisiable() || pl.numVerts() == 0) return;
    CPen* old = setPen(dc);
    std::vector<POINT> pts;
    pts.reserve(pl.numVerts());
    for (unsigned int i = 0; i < pl.numVerts(); ++i) {
        CZorvGePoint2d v;
        pl.getPointAt(i, v);
        pts.push_back(ZorvDbLogical(v));
    }
    dc->Polyline(pts.data(), static_cast<int>(pts.size()));
    RemovePen(dc, old);
}

// Gives four grips whatever the vertex count. With 41 vertices and a division count of 8 they are
// the centre and vertices 0, 8 and 40; with no vertices the centre appears four times.
void CZorvDbSpiral::setGripPoints()
{
    const CZorvGePolyline2d& pl = approximation();
    CZorvGePoint2d p = m_spiral.center();
    std::vector<CZorvGePoint2d>& grips = gripPoints();
    grips.clear();
    grips.push_back(p);
    const double div = m_spiral.divNum();
    const long long n = pl.numVerts();
    // The range test comes before the cast because converting a NaN or an oversized double to an
    // integer is undefined; such a count becomes -1 and is skipped below. The signed n makes n - 1
    // equal -1 for an empty polyline instead of wrapping.
    const long long at[3] = {0, div >= 0 && div < 4.0e9 ? static_cast<long long>(div) : -1, n - 1};
    for (long long i : at) {
        // A vertex that is not there repeats the point before it.
        if (i >= 0 && i < n) pl.getPointAt(static_cast<unsigned int>(i), p);
        grips.push_back(p);
    }
    *GetEntityRect() = static_cast<CRect>(GetOutRect());
}
