/*
 * Copies, assigns and compares 2D curves by their stored kind, and supplies default bodies that
 * derived curves can use for their virtual operations. The kind steers the switches here, so it
 * has to agree with the object's real class: copy() and the arc assignment cast on it without a
 * check. The std functions work on normalised arc length and reach the curve through its own
 * virtual length, parameter, nearest-point and transform operations. A curve that uses one of them
 * must therefore implement the operations it calls independently, or the two would call each other
 * without end.
 */
#include "zorvge/geentity2d/zorvgeentity2d.h"

#include "zorvge/geentity2d/zorvgecircarc2d.h"
#include "zorvge/geentity2d/zorvgecspline2d.h"
#include "zorvge/geentity2d/zorvgeelliparc2d.h"
#include "zorvge/geentity2d/zorvgeline2d.h"
#include "zorvge/geentity2d/zorvgepolyline2d.h"
#include "zorvge/geentity2d/zorvgerect2d.h"
#include "zorvge/geentity2d/zorvgespiral.h"
#include "zorvge/geentity2d/zorvgespline.h"
#include "zorvge/gemath/zorvgematrix2d.h"

#include <cfloat>
#include <cmath>

CZorvGeEntity2d::Intersect CZorvGeEntity2d::swappedMode(Intersect mode)
{
    switch (mode) {
    case kThisUnbounded:
        return kArgUnbounded;
    case kArgUnbounded:
        return kThisUnbounded;
    default:
        return mode;
    }
}

CZorvGeEntity2d::~CZorvGeEntity2d() = default;

bool CZorvGeEntity2d::isInsidePoint(CZorvGePoint2d&)
{
    return false;
}

// The static_casts trust m_kind, which starts as kLine2d in the base, so each derived constructor
// has to set its own kind before the object can be copied. A new curve class needs a case here and
// another in operator=; without one, copy() returns null and assignment transfers only the kind.
CZorvGeEntity2d* CZorvGeEntity2d::copy() const
{
    switch (m_kind) {
    case ZorvGe::kCircArc2d:
        return new CZorvGeCircArc2d(static_cast<CZorvGeCircArc2d const&>(*this));
    case ZorvGe::kLine2d:
        return new CZorvGeLine2d(static_cast<CZorvGeLine2d const&>(*this));
    case ZorvGe::kPolyline2d:
        return new CZorvGePolyline2d(static_cast<CZorvGePolyline2d const&>(*this));
    case ZorvGe::kEllipArc2d:
        return new CZorvGeEllipArc2d(static_cast<CZorvGeEllipArc2d const&>(*this));
    case ZorvGe::kSpline:
        return new CZorvGeSpline(static_cast<CZorvGeSpline const&>(*this));
    case ZorvGe::kCSpline2d:
        return new CZorvGeCSpline2d(static_cast<CZorvGeCSpline2d const&>(*this));
    case ZorvGe::kRect2d:
        return new CZorvGeRect2d(static_cast<CZorvGeRect2d const&>(*this));
    case ZorvGe::kSpiral:
        return new CZorvGeSpiral(static_cast<CZorvGeSpiral const&>(*this));
    default:
        return nullptr;
    }
}

namespace {

// The assignment of class T when this object is one; false otherwise.
template <typename T>
bool assignAs(CZorvGeEntity2d& target, CZorvGeEntity2d const& src)
{
    // Both sides are tested, since src's kind alone does not prove its class. The pointers have
    // the derived type, so the assignment below picks T's own operator= and not the base one that
    // led here.
    T* self = dynamic_cast<T*>(&target);
    T const* from = dynamic_cast<T const*>(&src);
    if (self == nullptr || from == nullptr)
        return false;
    *self = *from;
    return true;
}

} // namespace

CZorvGeEntity2d& CZorvGeEntity2d::operator=(CZorvGeEntity2d const& src)
{
    // The assignment of the class src's kind names, then src's kind. Only an object of that
    // class can take its fields; for any other object the assignment would write one class's
    // fields over another's, so nothing happens then.
    if (this == &src)
        return *this;
    // Stays false when a cast in assignAs fails, and the old kind is then kept. Taking the new
    // kind without the fields would make a later copy() cast this object to a class it is not.
    bool assigned = false;
    switch (src.m_kind) {
    case ZorvGe::kCircArc2d:
        assigned = assignAs<CZorvGeCircArc2d>(*this, src);
        break;
    case ZorvGe::kEllipArc2d:
        assigned = assignAs<CZorvGeEllipArc2d>(*this, src);
        break;
    case ZorvGe::kLine2d:
        assigned = assignAs<CZorvGeLine2d>(*this, src);
        break;
    case ZorvGe::kPolyline2d:
        assigned = assignAs<CZorvGePolyline2d>(*this, src);
        break;
    case ZorvGe::kSpline:
        assigned = assignAs<CZorvGeSpline>(*this, src);
        break;
    case ZorvGe::kCSpline2d:
        assigned = assignAs<CZorvGeCSpline2d>(*this, src);
        break;
    case ZorvGe::kRect2d:
        assigned = assignAs<CZorvGeRect2d>(*this, src);
        break;
    case ZorvGe::kSpiral:
        assigned = assignAs<CZorvGeSpiral>(*this, src);
        break;
    default:
        // A kind that names no class: only the kind is copied.
        assigned = true;
        break;
    }
    if (assigned)
        m_kind = src.m_kind;
    return *this;
}

// Here the kind of this object selects the case, not that of the argument as in the other
// assignment. The result keeps its kind; the polyline case relies on the polyline's own assignment
// from an arc.
CZorvGeEntity2d& CZorvGeEntity2d::operator=(CZorvGeCircArc2d& arc)
{
    switch (m_kind) {
    case ZorvGe::kCircArc2d:
        static_cast<CZorvGeCircArc2d&>(*this) = arc;
        break;
    case ZorvGe::kPolyline2d:
        static_cast<CZorvGePolyline2d&>(*this) = arc;
        break;
    default:
        break;
    }
    return *this;
}

bool CZorvGeEntity2d::operator==(CZorvGeEntity2d const& other) const
{
    if (m_kind != other.m_kind)
        return false;
    return isEqualTo(other, 0.001);
}

bool CZorvGeEntity2d::operator!=(CZorvGeEntity2d const& other) const
{
    if (m_kind != other.m_kind)
        return true;
    return !isEqualTo(other, 0.001);
}

// Parameters are fractions of the length, so 0.25 on a curve of length 8 lies at distance 2.
double CZorvGeEntity2d::stdDistAtParam(double t)
{
    return t * length();
}

// Turns the distance into a fraction of the length and stops at the end being approached. With
// length 8, fromParam 0.25 and dist 4, forward gives 0.75, while backward gives -0.25, which
// becomes 0. The curve must have a length other than zero, because it is the divisor.
double CZorvGeEntity2d::stdParamAtDist(double fromParam, double dist, bool forward)
{
    if (forward) {
        double p = fromParam + dist / length();
        return p > 1.0 ? 1.0 : p;
    }
    double p = fromParam - dist / length();
    return p < 0.0 ? 0.0 : p;
}

CZorvGePoint2d CZorvGeEntity2d::stdPointAtDist(double d)
{
    return pointAtParam(paramAtDist(0.0, d, true, FLT_EPSILON));
}

double CZorvGeEntity2d::stdDistAtPoint(CZorvGePoint2d const& p, double tol)
{
    return paramAtPoint(p, tol) * length();
}

// The range must run forward and lie within 0 to 1; a reversed, outside or near-empty range yields
// 0. With length 8, 0.25 to 0.75 gives 4, but 0.75 to 0.25 gives 0.
double CZorvGeEntity2d::stdLengthBetween(double fromParam, double toParam, double tol)
{
    if (std::fabs(toParam - fromParam) < tol)
        return 0.0;
    if (toParam < fromParam)
        return 0.0;
    if (fromParam < 0.0 || fromParam > 1.0 || toParam < 0.0 || toParam > 1.0)
        return 0.0;
    return std::fabs((toParam - fromParam) * length());
}

CZorvGeVector2d CZorvGeEntity2d::stdNormalAtPoint(CZorvGePoint2d const& p, double tol)
{
    return normalAtParam(paramAtPoint(p, tol));
}

// Relies on closestPointTo, so a curve that uses this for distanceTo must not find its nearest
// point through distanceTo.
double CZorvGeEntity2d::stdDistanceToPoint(CZorvGePoint2d const& p, double tol) const
{
    return closestPointTo(p, tol).distanceTo(p);
}

double CZorvGeEntity2d::stdDistanceToLine(CZorvGeLine2d const& line, double tol) const
{
    CZorvGePoint2d q = CZorvGePoint2d::kOrigin;
    CZorvGePoint2d c = closestPointTo(line, q, tol);
    return c.distanceTo(q);
}

// The scale, rotate and mirror bodies differ only in the matrix they build; transformBy does the
// work and returns the curve.
CZorvGeEntity2d& CZorvGeEntity2d::stdScale(double sx, double sy, CZorvGePoint2d const& base)
{
    return transformBy(CZorvGeMatrix2d::scaling(sx, sy, base));
}

CZorvGeEntity2d& CZorvGeEntity2d::stdScale(double factor, CZorvGePoint2d const& base)
{
    return transformBy(CZorvGeMatrix2d::scaling(factor, base));
}

CZorvGeEntity2d& CZorvGeEntity2d::stdRotate(double angle, CZorvGePoint2d const& centre)
{
    return transformBy(CZorvGeMatrix2d::rotation(angle, centre));
}

CZorvGeEntity2d& CZorvGeEntity2d::stdMirror(CZorvGeLine2d const& axis)
{
    return transformBy(CZorvGeMatrix2d::mirroring(axis));
}
