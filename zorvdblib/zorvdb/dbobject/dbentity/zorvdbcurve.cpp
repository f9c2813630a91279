/*
 * Gives curve entities their shared behaviour by forwarding queries to the kernel curve that the
 * concrete class has bound, with neutral answers while none is bound. For intersections, the other
 * entity is first reduced to a line, arc, ellipse or polyline, and the matching virtual form of
 * the concrete class then does the work. Saving and reading run the object part, the entity part
 * and the kernel record in the same order. After reading, the record is checked for finite numbers
 * before grips are built from it.
 */
#include "zorvdb/dbobject/dbentity/zorvdbcurve.h"

#include "zorvdb/dbobject/dbentity/zorvdbcspline.h"
#include "zorvdb/dbobject/dbentity/zorvdbpolyline.h"
#include "zorvdb/dbobject/dbentity/zorvdbrect.h"
#include "zorvdb/dbobject/dbentity/zorvdbspline.h"
#include "zorvdb/dbobject/zorvdbblocktable.h"
#include "zorvdb/dbobject/zorvdbblocktablerecord.h"
#include "zorvdb/dbobject/zorvdbdisplaytablerecord.h"
#include "zorvdb/zorvdbdatabase.h"
#include "zorvdb/zorvdbfilerfile.h"
#include "zorvdb/zorvdbproperty.h"
#include "zorvge/geentity2d/zorvgecircarc2d.h"
#include "zorvge/geentity2d/zorvgecspline2d.h"
#include "zorvge/geentity2d/zorvgeelliparc2d.h"
#include "zorvge/geentity2d/zorvgeline2d.h"
#include "zorvge/geentity2d/zorvgepolyline2d.h"
#include "zorvge/geentity2d/zorvgerect2d.h"
#include "zorvge/geentity2d/zorvgespiral.h"
#include "zorvge/geentity2d/zorvgespline.h"

#include <cfloat>

LONG ZorvDbLogical(double world) { return ZorvDbToLong(world * _dDispScale); }
CPoint ZorvDbLogical(const CZorvGePoint2d& world) { return CPoint(ZorvDbLogical(world.x), ZorvDbLogical(world.y)); }

// The class type picks the kind and the dynamic_cast confirms it, so a mismatch between the two
// gives false instead of a bad pointer. The line, arc, ellipse and own-polyline pointers are
// borrowed from the other entity and last only as long as its geometry does. A converted polyline
// is owned by made and lives as long as this argument or a copy of it.
bool ZorvDbCurveArgument::resolve(CZorvDbEntity& other)
{
    CZorvGeEntity2d* g = other.curveGeometry();
    if (!g) return false;
    switch (other.classType()) {
    // Circles and arcs share one kernel class, as do full and partial ellipses below, so one field
    // serves both.
    case ZorvDb::kArc:
    case ZorvDb::kCircle:
        arc = dynamic_cast<const CZorvGeCircArc2d*>(g);
        return arc != nullptr;
    case ZorvDb::kEllipse:
    case ZorvDb::kEllipseArc:
        ellipse = dynamic_cast<const CZorvGeEllipArc2d*>(g);
        return ellipse != nullptr;
    case ZorvDb::kLine:
        line = dynamic_cast<const CZorvGeLine2d*>(g);
        return line != nullptr;
    case ZorvDb::kPolyline:
        polyline = dynamic_cast<const CZorvGePolyline2d*>(g);
        return polyline != nullptr;
    case ZorvDb::kSpline:
        if (auto* s = dynamic_cast<CZorvGeSpline*>(g)) made = std::make_shared<CZorvGePolyline2d>(s->polyline());
        break;
    case ZorvDb::kCSpline:
        if (auto* s = dynamic_cast<CZorvGeCSpline2d*>(g)) {
            made = std::make_shared<CZorvGePolyline2d>();
            s->getGePolyline(*made);
        }
        break;
    case ZorvDb::kSpiral:
        if (auto* s = dynamic_cast<CZorvGeSpiral*>(g)) made = std::make_shared<CZorvGePolyline2d>(s->polyline());
        break;
    case ZorvDb::kBox:
        if (auto* r = dynamic_cast<CZorvGeRect2d*>(g)) {
            made = std::make_shared<CZorvGePolyline2d>();
            r->getPolyline(*made);
        }
        break;
    default:
        break;
    }
    // Reached by the kinds that need a conversion and by unknown ones. If the cast failed or the
    // type is not listed, made is still null and the answer is false.
    polyline = made.get();
    return polyline != nullptr;
}

CZorvDbCurve::CZorvDbCurve(CZorvDbDatabase* db) : CZorvDbEntity(db) { setClassType(ZorvDb::kCurve); }

// m_geometry is deliberately not taken from src: it would point into the other entity. It stays
// null, and queries give their neutral answers, until the concrete class binds its own curve.
CZorvDbCurve::CZorvDbCurve(const CZorvDbCurve& src) : CZorvDbEntity(src), m_displayPointsValid(src.m_displayPointsValid)
{
}

CZorvDbCurve::~CZorvDbCurve() = default;

CZorvDbCurve& CZorvDbCurve::operator=(const CZorvDbCurve& src)
{
    // Both sides must have a bound curve; otherwise nothing is assigned. The pointer itself never
    // changes, only the curve it refers to.
    if (this != &src && m_geometry && src.m_geometry) *m_geometry = *src.m_geometry;
    return *this;
}

// Without a bound curve, this and the queries below return zero, a default point or vector, or
// false, so callers cannot tell that case from a genuine zero.
double CZorvDbCurve::length() { return m_geometry ? m_geometry->length() : 0.0; }
double CZorvDbCurve::length(double fromParam, double toParam, double tol)
{
    return m_geometry ? m_geometry->length(fromParam, toParam, tol) : 0.0;
}
double CZorvDbCurve::paramAtDist(double fromParam, double dist, bool forward, double tol)
{
    return m_geometry ? m_geometry->paramAtDist(fromParam, dist, forward, tol) : 0.0;
}
double CZorvDbCurve::paramAtPoint(CZorvGePoint2d pt, double tol) { return m_geometry ? m_geometry->paramAtPoint(pt, tol) : 0.0; }
CZorvGePoint2d CZorvDbCurve::pointAtParam(double t) { return m_geometry ? m_geometry->pointAtParam(t) : CZorvGePoint2d(); }
CZorvGeVector2d CZorvDbCurve::normalAtParam(double t) { return m_geometry ? m_geometry->normalAtParam(t) : CZorvGeVector2d(); }
CZorvGeVector2d CZorvDbCurve::normalAtPoint(CZorvGePoint2d pt, double tol)
{
    return m_geometry ? m_geometry->normalAtPoint(pt, tol) : CZorvGeVector2d();
}
CZorvGePoint2d CZorvDbCurve::closestPointTo(const CZorvGePoint2d& pt, double tol) const
{
    // With no curve the point itself comes back, which reads as a distance of zero.
    return m_geometry ? m_geometry->closestPointTo(pt, tol) : pt;
}
bool CZorvDbCurve::PerpVecFromPoint(CZorvGePoint2d& pt, CZorvGeVector2d& vec, double tol)
{
    return m_geometry && m_geometry->perpVecFromPoint(pt, vec, tol);
}

// The first grip seeds all four sides and the rest widen them; top holds the smallest y and bottom
// the largest. Grips (1,5) and (4,2) give left 1, right 4, top 2, bottom 5. Parts of a curve that
// reach beyond its grips are not covered, which is why the cubic spline measures its samples in an
// override.
CZorvDbRect CZorvDbCurve::GetOutRect()
{
    CZorvDbRect r(nullptr);
    const std::vector<CZorvGePoint2d>& grips = gripPoints();
    if (grips.empty()) return r;
    r.left = r.right = grips[0].x;
    r.top = r.bottom = grips[0].y;
    for (std::size_t i = 1; i < grips.size(); ++i) {
        const CZorvGePoint2d& p = grips[i];
        if (p.x <= r.left) r.left = p.x;
        if (p.x >= r.right) r.right = p.x;
        if (p.y <= r.top) r.top = p.y;
        if (p.y >= r.bottom) r.bottom = p.y;
    }
    return r;
}

void CZorvDbCurve::OnCurveChanged()
{
    // IsBoundary is virtual and may be overridden, so both it and the stored flag must be non-zero
    // before any hatch is told.
    if (IsBoundary() == 0 || boundaryFlag() == 0) return;
    CZorvDbDatabase* db = database();
    CZorvDbBlockTableRecord* space = db ? db->blockTable()->currentSpace() : nullptr;
    // The current space passes the change on, using the flag to tell which hatches are meant;
    // without a database or a space the call does nothing.
    if (space) space->OnCurveChanged(this, boundaryFlag());
}

int CZorvDbCurve::isOn(const CZorvGePoint2d& p, const double& tol) const { return m_geometry ? m_geometry->isOn(p, tol) : 0; }

// The answer follows the class type. Only the polyline and the two spline kinds look at their
// actual geometry, so their result can change when vertices are edited.
bool CZorvDbCurve::IsClosedCurve() const
{
    switch (classType()) {
    case ZorvDb::kCircle:
    case ZorvDb::kEllipse:
    case ZorvDb::kBox:
        return true;
    // The polyline and the splines answer with their own Closed(): closed, or ending where they
    // start.
    case ZorvDb::kPolyline:
        if (const auto* pl = dynamic_cast<const CZorvDbPolyline*>(this)) return pl->Closed();
        return false;
    case ZorvDb::kSpline:
        if (const auto* sp = dynamic_cast<const CZorvDbSpline*>(this)) return sp->Closed();
        return false;
    case ZorvDb::kCSpline:
        if (const auto* cs = dynamic_cast<const CZorvDbCSpline*>(this)) return cs->Closed();
        return false;
    // Lines, arcs, elliptical arcs and spirals end here and count as open whatever their end
    // points are.
    default:
        return false;
    }
}

// Count and points are left alone. Boxes, splines and spirals also reach a curve as polylines
// through intersectEntity, so a class that does not override this form finds no intersection with
// them either.
bool CZorvDbCurve::intersectWith(const CZorvGePolyline2d&, int&, std::vector<CZorvGePoint2d>&, CZorvGeEntity2d::Intersect,
                                 double) const
{
    return false;
}

// The three parts must stay in the order that readCurveRecord expects. The first two are called by
// qualified name, which bypasses the virtual save of the concrete class and so avoids calling back
// into this method.
void CZorvDbCurve::saveCurveRecord()
{
    CZorvDbObject::save();
    CZorvDbEntity::save();
    CZorvDbFiler* f = database() ? database()->filer() : nullptr;
    if (!f || !m_geometry) return;
    CZorvDbFilerFile file(f);
    m_geometry->save(&file);
}

void CZorvDbCurve::readCurveRecord()
{
    CZorvDbObject::read();
    CZorvDbEntity::read();
    CZorvDbFiler* f = database() ? database()->filer() : nullptr;
    // A failure in the two base parts stops here, since the kernel record could no longer be found
    // at the right position.
    if (!f || !m_geometry || f->failed()) return;
    // Remembered so that a kernel read that consumed nothing can be noticed: if the position is
    // 1000 both before and after, the record was refused and the reading fails.
    const std::uint64_t before = f->position();
    {
        CZorvDbFilerFile file(f);
        m_geometry->read(&file);
    }
    // The kernel leaves a record that does not fit unread: what follows would be misread.
    if (!f->failed() && f->position() == before) f->fail(L"a curve record does not fit in the drawing file");
    m_displayPointsValid = false;
    // Grips are built only from a record that passed the finite check, so no infinite or undefined
    // coordinate reaches the grips or the rectangle.
    if (!f->failed() && ZorvDbCheckFiniteCurve(*f, *m_geometry)) setGripPoints();
}

// The kernel type is found by trying one cast after another, and the first bad value ends the
// check through the short-circuiting && or an early return. The text passed along names the kind
// of record in the failure.
bool ZorvDbCheckFiniteCurve(CZorvDbFiler& f, const CZorvGeEntity2d& curve)
{
    const auto point = [&](const CZorvGePoint2d& p, const wchar_t* what) { return f.checkFinite({p.x, p.y}, what); };
    if (const auto* line = dynamic_cast<const CZorvGeLine2d*>(&curve)) {
        constexpr const wchar_t* kWhat = L"a line record holds a value that is not a finite number";
        return point(line->startPoint(), kWhat) && point(line->endPoint(), kWhat);
    }
    if (const auto* arc = dynamic_cast<const CZorvGeCircArc2d*>(&curve)) {
        constexpr const wchar_t* kWhat = L"an arc or circle record holds a value that is not a finite number";
        return f.checkFinite({arc->radius(), arc->startAng(), arc->endAng()}, kWhat) && point(arc->center(), kWhat);
    }
    if (const auto* rect = dynamic_cast<const CZorvGeRect2d*>(&curve)) {
        constexpr const wchar_t* kWhat = L"a box record holds a value that is not a finite number";
        return f.checkFinite({rect->width(), rect->height(), rect->rotation()}, kWhat) && point(rect->basePoint(), kWhat);
    }
    if (const auto* pline = dynamic_cast<const CZorvGePolyline2d*>(&curve)) {
        constexpr const wchar_t* kWhat = L"a polyline record holds a value that is not a finite number";
        // Each vertex is checked with its bulge and both widths, because any of these can spoil
        // the geometry even when the coordinates are good. A polyline without vertices passes.
        for (unsigned int i = 0; i < pline->numVerts(); ++i) {
            CZorvGePoint2d p;
            double bulge = 0.0, startWidth = 0.0, endWidth = 0.0;
            pline->getPointAt(i, p);
            pline->getBulgeAt(i, bulge);
            pline->getWidthsAt(i, startWidth, endWidth);
            if (!point(p, kWhat) || !f.checkFinite({bulge, startWidth, endWidth}, kWhat)) return false;
        }
        return true;
    }
    if (const auto* spline = dynamic_cast<const CZorvGeSpline*>(&curve)) {
        constexpr const wchar_t* kWhat = L"a spline record holds a value that is not a finite number";
        if (!f.checkFinite({spline->getFitParam()}, kWhat)) return false;
        for (unsigned int i = 0; i < spline->numCtrlVerts(); ++i) {
            CZorvGePoint2d p;
            spline->getCtrlPtAt(i, p);
            if (!point(p, kWhat)) return false;
        }
        // Finite control vertices can still produce a non-finite result, so the derived polyline
        // goes through the polyline branch as well; a failure there carries the polyline text.
        return ZorvDbCheckFiniteCurve(f, spline->polyline());
    }
    if (const auto* cspline = dynamic_cast<const CZorvGeCSpline2d*>(&curve)) {
        constexpr const wchar_t* kWhat = L"a cubic spline record holds a value that is not a finite number";
        // Only the vertices are checked: option values are bytes and cannot be infinite or
        // undefined.
        for (unsigned int i = 0; i < cspline->numCtrlVerts(); ++i) {
            CZorvGePoint2d p;
            cspline->getCtrlPtAt(i, p);
            if (!point(p, kWhat)) return false;
        }
        return true;
    }
    // Ellipses and spirals check their own records.
    return true;
}

// The virtual calls land in the concrete class's typed forms. At most one pointer is set, so the
// order of the tests does not matter, and a successful resolve guarantees the polyline when the
// other three are null. The local arg keeps a converted polyline alive until the call returns.
bool CZorvDbCurve::intersectEntity(CZorvDbEntity& other, int& count, std::vector<CZorvGePoint2d>& points,
                                   CZorvGeEntity2d::Intersect mode, double tol) const
{
    ZorvDbCurveArgument arg;
    if (!arg.resolve(other)) return false;
    if (arg.line) return intersectWith(*arg.line, count, points, mode, tol);
    if (arg.arc) return intersectWith(*arg.arc, count, points, mode, tol);
    if (arg.ellipse) return intersectWith(*arg.ellipse, count, points, mode, tol);
    return intersectWith(*arg.polyline, count, points, mode, tol);
}

// Corners (0,0) and (4,3) give c3 = (4,0) and c4 = (0,3), and the edges run round the window in
// that order; the corners may be given in either order. A curve wholly inside meets no edge and
// gives false, so callers test for points inside first.
bool CZorvDbCurve::crossesWindow(const CZorvGePoint2d& c1, const CZorvGePoint2d& c2) const
{
    const CZorvGePoint2d c3(c2.x, c1.y), c4(c1.x, c2.y);
    const CZorvGeLine2d edges[4] = {CZorvGeLine2d(c1, c3), CZorvGeLine2d(c3, c2), CZorvGeLine2d(c2, c4),
                                    CZorvGeLine2d(c4, c1)};
    for (const CZorvGeLine2d& edge : edges) {
        // Fresh for each edge; the points found are thrown away, as only the yes or no matters.
        int count = 0;
        std::vector<CZorvGePoint2d> points;
        if (intersectWith(edge, count, points, CZorvGeEntity2d::kOnBoth, FLT_EPSILON)) return true;
    }
    return false;
}

void CZorvDbCurve::makeShapeRows(std::initializer_list<ShapeRow> rows)
{
    CZorvDbEntity::makeProperty();
    ZorvDbPropertyMap& lists = propertyLists();
    // An existing "Shape" group is kept with the values it was built with, and no second set of
    // rows is added.
    if (lists.count(CStringW(L"Shape"))) return;
    std::vector<Property> list;
    for (const ShapeRow& row : rows) {
        CStringW value;
        value.Format(L"%f", row.value);
        // The field's address serves as the row's identity, so it is meaningful only while the
        // entity stays where it is. The value is text with six decimals: 2.5 is shown as 2.500000.
        _makePropertyList(list, CStringW(row.name), value, reinterpret_cast<std::uintptr_t>(row.id), 1);
    }
    lists.emplace(CStringW(L"Shape"), std::move(list));
}
