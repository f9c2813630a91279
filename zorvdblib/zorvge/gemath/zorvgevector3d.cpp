/*
 * Does the arithmetic, direction tests and plane operations of a vector of three doubles. The
 * compound operators and the setTo methods write through set(), while the plain operators return
 * new vectors. isParallelTo, isCodirectionalTo and angleTo first scale both vectors with normal(),
 * which hands back a vector no longer than its tolerance as it is. mirror and convert2d both start
 * from orthoProject() along the plane's unit normal.
 */
#include "zorvge/gemath/zorvgevector3d.h"

#include "zorvge/curves3d/zorvgeplane.h"
#include "zorvge/gemath/zorvgerecord.h"
#include "zorvge/gemath/zorvgevector2d.h"

#include <cmath>
#include <numbers>

namespace {

constexpr double kVector3dTolerance = 0.001;

// The square root of a quantity that is never negative in exact arithmetic; rounding below
// zero gives 0 instead of NaN. NaN and infinities pass through.
double sqrtOfNonNegative(double v)
{
    return std::sqrt(v < 0.0 ? 0.0 : v);
}

} // namespace

// constinit rejects an initialiser that would have to run at startup, so static objects elsewhere
// can use these constants whatever the order of initialisation.
constinit const CZorvGeVector3d CZorvGeVector3d::kIdentity(0.0, 0.0, 0.0);
constinit const CZorvGeVector3d CZorvGeVector3d::kXAxis(1.0, 0.0, 0.0);
constinit const CZorvGeVector3d CZorvGeVector3d::kYAxis(0.0, 1.0, 0.0);
constinit const CZorvGeVector3d CZorvGeVector3d::kZAxis(0.0, 0.0, 1.0);

CZorvGeVector3d::CZorvGeVector3d(CZorvGePlane const& plane, CZorvGeVector2d const& v) : x(0.0), y(0.0), z(0.0)
{
    set(plane, v);
}

CZorvGeVector3d::~CZorvGeVector3d() = default;

CZorvGeVector3d& CZorvGeVector3d::set(double xx, double yy, double zz)
{
    x = xx;
    y = yy;
    z = zz;
    return *this;
}

CZorvGeVector3d& CZorvGeVector3d::set(CZorvGePlane const& plane, CZorvGeVector2d const& v)
{
    // z is the rise over the distance |v| on a slope of the plane's tilt.
    const double c = plane.getNorm().dotProduct(CZorvGeVector3d(0.0, 0.0, 1.0));
    const double s = sqrtOfNonNegative(1.0 - c * c);
    const double r = std::sqrt(v.x * v.x + v.y * v.y);
    // For v = (3, 4) on a plane tilted by 45 degrees, r is 5 and s / c is 1, giving (3, 4, 5).
    return set(v.x, v.y, r * s / c);
}

double CZorvGeVector3d::operator[](unsigned int i) const
{
    return i == 0 ? x : (i == 1 ? y : z);
}

double& CZorvGeVector3d::operator[](unsigned int i)
{
    return i == 0 ? x : (i == 1 ? y : z);
}

CZorvGeVector3d CZorvGeVector3d::operator+(CZorvGeVector3d const& b) const
{
    return CZorvGeVector3d(x + b.x, y + b.y, z + b.z);
}

CZorvGeVector3d CZorvGeVector3d::operator-(CZorvGeVector3d const& b) const
{
    return CZorvGeVector3d(x - b.x, y - b.y, z - b.z);
}

CZorvGeVector3d& CZorvGeVector3d::operator+=(CZorvGeVector3d const& b)
{
    // The three sums are worked out before set() writes a member, so b may be this vector itself.
    return set(x + b.x, y + b.y, z + b.z);
}

CZorvGeVector3d& CZorvGeVector3d::operator-=(CZorvGeVector3d const& b)
{
    return set(x - b.x, y - b.y, z - b.z);
}

CZorvGeVector3d& CZorvGeVector3d::setToSum(CZorvGeVector3d const& b, CZorvGeVector3d const& c)
{
    return set(b.x + c.x, b.y + c.y, b.z + c.z);
}

CZorvGeVector3d CZorvGeVector3d::operator-() const
{
    return CZorvGeVector3d(-x, -y, -z);
}

CZorvGeVector3d& CZorvGeVector3d::negate()
{
    return set(-x, -y, -z);
}

CZorvGeVector3d CZorvGeVector3d::operator*(double s) const
{
    return CZorvGeVector3d(x * s, y * s, z * s);
}

CZorvGeVector3d CZorvGeVector3d::operator/(double s) const
{
    return CZorvGeVector3d(x / s, y / s, z / s);
}

CZorvGeVector3d& CZorvGeVector3d::operator*=(double s)
{
    return set(x * s, y * s, z * s);
}

CZorvGeVector3d& CZorvGeVector3d::operator/=(double s)
{
    return set(x / s, y / s, z / s);
}

CZorvGeVector3d& CZorvGeVector3d::setToProduct(CZorvGeVector3d const& b, double s)
{
    return set(b.x * s, b.y * s, b.z * s);
}

double CZorvGeVector3d::length() const
{
    return std::sqrt(x * x + y * y + z * z);
}

double CZorvGeVector3d::lengthSqrd() const
{
    return x * x + y * y + z * z;
}

double CZorvGeVector3d::dotProduct(CZorvGeVector3d const& b) const
{
    return x * b.x + y * b.y + z * b.z;
}

CZorvGeVector3d CZorvGeVector3d::crossProduct(CZorvGeVector3d const& b) const
{
    return CZorvGeVector3d(y * b.z - z * b.y, z * b.x - x * b.z, x * b.y - y * b.x);
}

CZorvGeVector3d CZorvGeVector3d::normal(double const& tol) const
{
    // With tol at 0 or above, a zero vector takes the early return and is never divided by its
    // length.
    const double len = length();
    if (len <= tol)
        return *this;
    return CZorvGeVector3d(x / len, y / len, z / len);
}

CZorvGeVector3d& CZorvGeVector3d::normalize(double const& tol)
{
    *this = normal(tol);
    return *this;
}

bool CZorvGeVector3d::isUnitLength(double tol) const
{
    return std::fabs(length() - 1.0) <= tol;
}

bool CZorvGeVector3d::isZeroLength(double tol) const
{
    return length() <= tol;
}

bool CZorvGeVector3d::isParallelTo(CZorvGeVector3d const& b, double tol) const
{
    // For unit vectors the difference has length 2 sin(angle / 2), so a small tol is nearly an
    // angle in radians. (2, 0, 0) against (5, 0, 0) gives 0, against (-5, 0, 0) gives 2.
    return (normal(kVector3dTolerance) - b.normal(kVector3dTolerance)).length() <= tol;
}

bool CZorvGeVector3d::isCodirectionalTo(CZorvGeVector3d const& b, double tol) const
{
    return (normal(kVector3dTolerance) + b.normal(kVector3dTolerance)).length() <= tol;
}

bool CZorvGeVector3d::isPerpendicularTo(CZorvGeVector3d const& b, double tol) const
{
    // The product is not divided by the lengths, so tol scales with them: (100, 0, 0) and (0.001,
    // 1, 0) give 0.1.
    return std::fabs(dotProduct(b)) <= tol;
}

bool CZorvGeVector3d::isEqualTo(CZorvGeVector3d const& b, double const& /*tol*/) const
{
    // Equality within a distance is not transitive: along x, 0 equals 0.0008 and 0.0008 equals
    // 0.0016, but 0 does not equal 0.0016.
    return (*this - b).length() <= kVector3dTolerance;
}

bool CZorvGeVector3d::operator==(CZorvGeVector3d const& b) const
{
    return isEqualTo(b, kVector3dTolerance);
}

bool CZorvGeVector3d::operator!=(CZorvGeVector3d const& b) const
{
    return (*this - b).length() > kVector3dTolerance;
}

double CZorvGeVector3d::angleTo(CZorvGeVector3d const& b) const
{
    const CZorvGeVector3d ua = normal(kVector3dTolerance);
    const CZorvGeVector3d ub = b.normal(kVector3dTolerance);
    // Without this test a zero vector would give a cosine of 0 and so an angle of pi / 2.
    if (length() * b.length() == 0.0)
        return 0.0;
    const double c = ua.dotProduct(ub);
    // Rounding may push the cosine slightly past +-1 for (anti)parallel vectors.
    if (c >= 1.0)
        return 0.0;
    if (c <= -1.0)
        return std::numbers::pi;
    return std::acos(c);
}

CZorvGeVector3d CZorvGeVector3d::orthoProject(CZorvGeVector3d const& n) const
{
    // The result is perpendicular to n only when n has unit length: (0, 0, 1) with n = (0, 0, 2)
    // gives (0, 0, -3).
    return *this - n * dotProduct(n);
}

CZorvGeVector3d& CZorvGeVector3d::rotateBy(double angle, CZorvGeVector3d const& axis)
{
    // The angle is in radians and follows the right-hand rule: (1, 0, 0) turned by pi / 2 about
    // (0, 0, 1) becomes (0, 1, 0).
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    *this = *this * c + axis * (axis.dotProduct(*this) * (1.0 - c)) + axis.crossProduct(*this) * s;
    return *this;
}

CZorvGeVector3d& CZorvGeVector3d::mirror(CZorvGePlane const& plane)
{
    const CZorvGeVector3d n = plane.getNorm();
    const CZorvGeVector3d p = orthoProject(n);
    // l is a length and so has no sign: with the normal (0, 0, 1), (1, 0, 2) and (1, 0, -2) both
    // give (1, 0, -2).
    const double l = (*this - p).length();
    *this = p - n * l;
    return *this;
}

CZorvGeVector2d CZorvGeVector3d::convert2d(CZorvGePlane const& plane) const
{
    const CZorvGeVector3d n = plane.getNorm();
    const CZorvGeVector3d p = orthoProject(n);
    const double c = n.dotProduct(CZorvGeVector3d(0.0, 0.0, -1.0));
    const double s = sqrtOfNonNegative(1.0 - c * c);
    // On a tilted plane, s is the z component of the steepest unit vector within it, so w is the
    // coordinate along that vector and u the remainder by Pythagoras. With the normal (0, 1, 0),
    // (3, 7, 4) gives (3, 4).
    const double w = p.z / s;
    const double u = sqrtOfNonNegative(p.x * p.x + p.y * p.y + p.z * p.z - w * w);
    return CZorvGeVector2d(u, w);
}

unsigned int CZorvGeVector3d::largestElement() const
{
    unsigned int i = 0;
    if (y > x)
        i = 1;
    if (z > y)
        i = 2;
    return i;
}

void CZorvGeVector3d::save(CFile* file) const
{
    // read() takes the values back by position, so both must keep this order.
    ZorvGeRecord::write(file, x);
    ZorvGeRecord::write(file, y);
    ZorvGeRecord::write(file, z);
}

void CZorvGeVector3d::read(CFile* file)
{
    ZorvGeRecord::read(file, x);
    ZorvGeRecord::read(file, y);
    ZorvGeRecord::read(file, z);
}
