/*
 * Does arithmetic, transforms, tolerant comparison and record input and output for a point in the
 * plane. In-place arithmetic and transforms return the point itself, so calls can be chained.
 * Rotation and scaling build a matrix and hand it to transformBy, while mirror is composed of
 * shifts and rotations about kOrigin. The difference of two points is a vector, whose length and
 * angle serve the comparisons and angleTo.
 */
#include "zorvge/gemath/zorvgepoint2d.h"

#include "zorvge/geentity2d/zorvgeline2d.h"
#include "zorvge/gemath/zorvgehomogeneous2d.h"
#include "zorvge/gemath/zorvgematrix2d.h"
#include "zorvge/gemath/zorvgerecord.h"
#include "zorvge/gemath/zorvgevector2d.h"

#include <cfloat>
#include <climits>
#include <cmath>

namespace {

// trunc(v + 0.5) as a 32-bit coordinate; values beyond the range saturate and NaN gives 0.
LONG roundToCoordinate(double v)
{
    // Halves move toward plus infinity: 2.5 becomes trunc(3.0) = 3 and -2.5 becomes trunc(-2.0) =
    // -2.
    const double t = std::trunc(v + 0.5);
    // NaN would fail both range tests below and reach the cast, so it is caught first.
    if (std::isnan(t))
        return 0;
    // The range is tested before the cast because converting an out-of-range double to an integer
    // is undefined; 3e9 stops here as INT_MAX.
    if (t >= static_cast<double>(INT_MAX))
        return INT_MAX;
    if (t <= static_cast<double>(INT_MIN))
        return INT_MIN;
    return static_cast<LONG>(t);
}

} // namespace

// constinit forces constant initialization, so other static initializers can use the origin
// whatever order they run in.
constinit const CZorvGePoint2d CZorvGePoint2d::kOrigin(0.0, 0.0);

CZorvGePoint2d::CZorvGePoint2d(CPoint const& pt)
    : x(static_cast<double>(pt.x)), y(static_cast<double>(pt.y)), extra(0)
{
}

CZorvGePoint2d& CZorvGePoint2d::operator=(ZorvXY const& xy)
{
    x = xy.x;
    y = xy.y;
    extra = 0;
    return *this;
}

CPoint CZorvGePoint2d::asCPoint() const
{
    return CPoint(roundToCoordinate(x), roundToCoordinate(y));
}

// Keeps `extra`, unlike assignment from a ZorvXY.
CZorvGePoint2d& CZorvGePoint2d::set(double xx, double yy)
{
    x = xx;
    y = yy;
    return *this;
}

// The result is a fresh point with `extra` 0, whereas *= and /= keep the word.
CZorvGePoint2d CZorvGePoint2d::operator*(double s) const
{
    return CZorvGePoint2d(x * s, y * s);
}

CZorvGePoint2d CZorvGePoint2d::operator/(double s) const
{
    return CZorvGePoint2d(x / s, y / s);
}

CZorvGePoint2d& CZorvGePoint2d::operator*=(double s)
{
    x *= s;
    y *= s;
    return *this;
}

CZorvGePoint2d& CZorvGePoint2d::operator/=(double s)
{
    x /= s;
    y /= s;
    return *this;
}

// Starts from a copy, so the result carries this point's `extra`, unlike the results of * and /.
CZorvGePoint2d CZorvGePoint2d::operator+(CZorvGeVector2d const& v) const
{
    CZorvGePoint2d p(*this);
    p += v;
    return p;
}

CZorvGePoint2d CZorvGePoint2d::operator-(CZorvGeVector2d const& v) const
{
    CZorvGePoint2d p(*this);
    p -= v;
    return p;
}

CZorvGePoint2d& CZorvGePoint2d::operator+=(CZorvGeVector2d const& v)
{
    x += v.x;
    y += v.y;
    return *this;
}

CZorvGePoint2d& CZorvGePoint2d::translateBy(CZorvGeVector2d const& v)
{
    return *this += v;
}

CZorvGePoint2d& CZorvGePoint2d::operator-=(CZorvGeVector2d const& v)
{
    x -= v.x;
    y -= v.y;
    return *this;
}

CZorvGePoint2d& CZorvGePoint2d::setToSum(CZorvGePoint2d const& q, CZorvGeVector2d const& v)
{
    x = q.x + v.x;
    y = q.y + v.y;
    return *this;
}

CZorvGeVector2d CZorvGePoint2d::operator-(CZorvGePoint2d const& q) const
{
    return CZorvGeVector2d(x - q.x, y - q.y);
}

CZorvGeVector2d CZorvGePoint2d::asVector() const
{
    return CZorvGeVector2d(x, y);
}

double CZorvGePoint2d::operator[](unsigned int i) const
{
    return zorvge_detail::HomogeneousAt(x, y, i);
}

double& CZorvGePoint2d::operator[](unsigned int i)
{
    return zorvge_detail::HomogeneousRef(x, y, i);
}

CZorvGePoint2d& CZorvGePoint2d::transformBy(CZorvGeMatrix2d const& m)
{
    zorvge_detail::TransformXY(m, x, y);
    return *this;
}

// Only the coordinates of q are taken; its `extra` is not. q may be this point, since the
// transform starts after both are stored.
CZorvGePoint2d& CZorvGePoint2d::setToProduct(CZorvGeMatrix2d const& m, CZorvGePoint2d const& q)
{
    x = q.x;
    y = q.y;
    return transformBy(m);
}

CZorvGePoint2d& CZorvGePoint2d::rotateBy(double angle, CZorvGePoint2d const& centre)
{
    // The comparison is tolerant, so a point 5e-7 away from the centre also stays where it is.
    if (*this == centre)
        return *this;
    return transformBy(CZorvGeMatrix2d::rotation(angle, centre));
}

CZorvGePoint2d& CZorvGePoint2d::scaleBy(double s, CZorvGePoint2d const& base)
{
    return transformBy(CZorvGeMatrix2d::scaling(s, base));
}

CZorvGePoint2d& CZorvGePoint2d::scaleBy(double sx, double sy, CZorvGePoint2d const& base)
{
    return transformBy(CZorvGeMatrix2d::scaling(sx, sy, base));
}

// Shifts the axis start to the origin, turns the axis onto +x, flips y and undoes both steps in
// reverse order. For the axis (1, 0) to (1, 1) and the point (3, 2), q goes through (2, 2), (2,
// -2), (2, 2) and (-2, 2) to (-1, 2). If the two ends coincide, alpha is 0 and the reflection is
// across the horizontal through them.
CZorvGePoint2d& CZorvGePoint2d::mirror(CZorvGeLine2d const& axis)
{
    const CZorvGePoint2d s = axis.startPoint();
    const CZorvGePoint2d e = axis.endPoint();
    const double alpha = s.angleTo(e);
    const CZorvGeVector2d o = s.asVector();
    // Work on a copy so that the point keeps its `extra`.
    CZorvGePoint2d q(*this);
    q -= o;
    q.rotateBy(-alpha, kOrigin);
    q.y = -q.y;
    q.rotateBy(alpha, kOrigin);
    q += o;
    *this = q;
    return *this;
}

CZorvGePoint2d& CZorvGePoint2d::slantBy(CZorvGeLine2d line, double angle, bool stretch)
{
    // v: from the foot of the perpendicular on the line to this point.
    CZorvGeVector2d v(0.0, 0.0);
    line.perpVecFromPoint(*this, v, static_cast<double>(FLT_EPSILON));
    v.rotateBy(angle);
    if (stretch) {
        // The length is taken before normalize discards it. A perpendicular of length 2 with angle
        // pi/3 gives d = 2 / 0.5 = 4, whose component along the unturned perpendicular is again 2.
        const double d = v.length() / std::cos(angle);
        v.normalize(0.001);
        v *= d;
    }
    return *this += v;
}

double CZorvGePoint2d::distanceTo(CZorvGePoint2d const& q) const
{
    const double dx = x - q.x;
    const double dy = y - q.y;
    return std::sqrt(dx * dx + dy * dy);
}

double CZorvGePoint2d::angleTo(CZorvGePoint2d const& q) const
{
    return (q - *this).angle();
}

bool CZorvGePoint2d::isOn(CZorvGePoint2d const& q, double const& tol) const
{
    return distanceTo(q) <= tol;
}

bool CZorvGePoint2d::isEqualTo(CZorvGePoint2d const& q, double const& tol) const
{
    return (*this - q).length() <= tol;
}

// Tolerant equality is not transitive: with x at 0, 8e-7 and 1.6e-6, neighbours are equal but the
// outer two are not. It therefore cannot back a hash or a sorted key.
bool CZorvGePoint2d::operator==(CZorvGePoint2d const& q) const
{
    return (*this - q).length() < 1e-6;
}

// Not the negation of ==: a NaN coordinate makes both operators false.
bool CZorvGePoint2d::operator!=(CZorvGePoint2d const& q) const
{
    return (*this - q).length() > 1e-6;
}

// Writes field by field, so no padding or virtual table pointer enters the record. The order must
// match read.
void CZorvGePoint2d::save(CFile* file) const
{
    ZorvGeRecord::write(file, x);
    ZorvGeRecord::write(file, y);
    ZorvGeRecord::write(file, extra);
}

void CZorvGePoint2d::read(CFile* file)
{
    ZorvGeRecord::read(file, x);
    ZorvGeRecord::read(file, y);
    ZorvGeRecord::read(file, extra);
}
