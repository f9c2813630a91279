/*
 * Does arithmetic, angle and length measurement, tolerant comparison, matrix transforms and record
 * input and output for a vector in the plane. Rotation and mirroring build a matrix and pass it to
 * transformBy, which changes x and y in place. The direction tests compare vectors that normal has
 * scaled to unit length, and the equality operators go through isEqualTo. A vector can also become
 * a translation matrix itself.
 */
#include "zorvge/gemath/zorvgevector2d.h"

#include "zorvge/gemath/zorvgehomogeneous2d.h"
#include "zorvge/gemath/zorvgematrix2d.h"
#include "zorvge/gemath/zorvgepoint2d.h"
#include "zorvge/gemath/zorvgerecord.h"

#include <cmath>
#include <numbers>

namespace {

// Serves both as the distance for vector equality and as the length up to which the direction
// tests leave a vector unscaled.
constexpr double kVectorTolerance = 0.001;

} // namespace

// The three constants are constant-initialized, so static initializers elsewhere can read them in
// whatever order they run.
constinit const CZorvGeVector2d CZorvGeVector2d::kIdentity(0.0, 0.0);
constinit const CZorvGeVector2d CZorvGeVector2d::kXAxis(1.0, 0.0);
constinit const CZorvGeVector2d CZorvGeVector2d::kYAxis(0.0, 1.0);

CZorvGeVector2d::CZorvGeVector2d(double angle) : x(std::cos(angle)), y(std::sin(angle)) {}

CZorvGeVector2d& CZorvGeVector2d::set(double xx, double yy)
{
    x = xx;
    y = yy;
    return *this;
}

// A negative length gives the vector pointing opposite to angle.
CZorvGeVector2d& CZorvGeVector2d::setAngle(double angle, double length)
{
    x = std::cos(angle) * length;
    y = std::sin(angle) * length;
    return *this;
}

CZorvGeVector2d CZorvGeVector2d::operator*(double s) const
{
    return CZorvGeVector2d(x * s, y * s);
}

CZorvGeVector2d CZorvGeVector2d::operator/(double s) const
{
    return CZorvGeVector2d(x / s, y / s);
}

CZorvGeVector2d& CZorvGeVector2d::operator*=(double s)
{
    x *= s;
    y *= s;
    return *this;
}

CZorvGeVector2d& CZorvGeVector2d::operator/=(double s)
{
    x /= s;
    y /= s;
    return *this;
}

// b may be this vector, because each coordinate depends only on its own counterpart.
CZorvGeVector2d& CZorvGeVector2d::setToProduct(CZorvGeVector2d const& b, double s)
{
    x = b.x * s;
    y = b.y * s;
    return *this;
}

CZorvGeVector2d CZorvGeVector2d::operator+(CZorvGeVector2d const& b) const
{
    return CZorvGeVector2d(x + b.x, y + b.y);
}

CZorvGeVector2d CZorvGeVector2d::operator-(CZorvGeVector2d const& b) const
{
    return CZorvGeVector2d(x - b.x, y - b.y);
}

CZorvGeVector2d& CZorvGeVector2d::operator+=(CZorvGeVector2d const& b)
{
    x += b.x;
    y += b.y;
    return *this;
}

CZorvGeVector2d& CZorvGeVector2d::operator-=(CZorvGeVector2d const& b)
{
    x -= b.x;
    y -= b.y;
    return *this;
}

CZorvGeVector2d& CZorvGeVector2d::setToSum(CZorvGeVector2d const& b, CZorvGeVector2d const& c)
{
    x = b.x + c.x;
    y = b.y + c.y;
    return *this;
}

CZorvGeVector2d CZorvGeVector2d::operator-() const
{
    return CZorvGeVector2d(-x, -y);
}

CZorvGeVector2d& CZorvGeVector2d::negate()
{
    x = -x;
    y = -y;
    return *this;
}

// (1, 0) gives (0, 1); applying it twice gives the negated vector.
CZorvGeVector2d CZorvGeVector2d::perpVector() const
{
    return CZorvGeVector2d(-y, x);
}

double CZorvGeVector2d::angle() const
{
    constexpr double twoPi = 2.0 * std::numbers::pi;
    // atan2 reports the lower half plane as negative angles, so (0, -1) gives -pi/2 and the added
    // turn makes it 3*pi/2.
    double a = std::atan2(y, x);
    if (a < 0.0)
        a += twoPi;
    // A tiny negative angle rounds up to 2*pi itself, which lies outside [0, 2*pi); it is
    // the direction of angle 0. A negative zero becomes 0 as well.
    if (a >= twoPi || a == 0.0)
        a = 0.0;
    return a;
}

// Takes the arc cosine of the normalized dot product, so the result does not tell on which side b
// lies. For (1, 0) and (0, 2), p is 2, the cosine is 0 and the angle pi/2.
double CZorvGeVector2d::angleTo(CZorvGeVector2d const& b) const
{
    const double p = length() * b.length();
    // A zero product would make the division below 0 / 0 and the result NaN.
    if (p == 0.0)
        return 0.0;
    const double c = dotProduct(b) / p;
    // Rounding may push the cosine slightly past +-1 for (anti)parallel vectors.
    if (c >= 1.0)
        return 0.0;
    // acos returns NaN for arguments outside [-1, 1], hence the explicit limits on both sides.
    if (c <= -1.0)
        return std::numbers::pi;
    return std::acos(c);
}

double CZorvGeVector2d::length() const
{
    return std::sqrt(x * x + y * y);
}

double CZorvGeVector2d::lengthSqrd() const
{
    return x * x + y * y;
}

double CZorvGeVector2d::dotProduct(CZorvGeVector2d const& b) const
{
    return x * b.x + y * b.y;
}

CZorvGeVector2d CZorvGeVector2d::normal(double const& tol) const
{
    const double len = length();
    // With a tolerance of 0 or more this also keeps the zero vector away from the division. (3, 4)
    // has length 5 and becomes (0.6, 0.8).
    if (len <= tol)
        return *this;
    return CZorvGeVector2d(x / len, y / len);
}

CZorvGeVector2d& CZorvGeVector2d::normalize(double const& tol)
{
    *this = normal(tol);
    return *this;
}

bool CZorvGeVector2d::isUnitLength(double tol) const
{
    return std::fabs(length() - 1.0) <= tol;
}

bool CZorvGeVector2d::isZeroLength(double tol) const
{
    return length() <= tol;
}

// The difference of unit vectors is 0 for the same sense and 2 for opposite senses: (2, 0) and (5,
// 0) pass, while (2, 0) and (-5, 0) fail for a tol below 2.
bool CZorvGeVector2d::isParallelTo(CZorvGeVector2d const& b, double tol) const
{
    return (normal(kVectorTolerance) - b.normal(kVectorTolerance)).length() <= tol;
}

// Adding instead of subtracting makes opposite vectors cancel: (2, 0) and (-5, 0) sum to zero and
// pass, while (2, 0) and (5, 0) give length 2.
bool CZorvGeVector2d::isCodirectionalTo(CZorvGeVector2d const& b, double tol) const
{
    return (normal(kVectorTolerance) + b.normal(kVectorTolerance)).length() <= tol;
}

// tol bounds the raw dot product, not the angle, so its effect grows with the lengths: (100, 0)
// and (0.001, 100) give 0.1. A zero vector passes with any finite b when tol is 0 or more.
bool CZorvGeVector2d::isPerpendicularTo(CZorvGeVector2d const& b, double tol) const
{
    return std::fabs(dotProduct(b)) <= tol;
}

bool CZorvGeVector2d::isEqualTo(CZorvGeVector2d const& b, double const& /*tol*/) const
{
    return (*this - b).length() <= kVectorTolerance;
}

bool CZorvGeVector2d::operator==(CZorvGeVector2d const& b) const
{
    return isEqualTo(b, kVectorTolerance);
}

// The exact negation of ==, unlike the operators of CZorvGePoint2d, so a NaN coordinate makes
// vectors unequal.
bool CZorvGeVector2d::operator!=(CZorvGeVector2d const& b) const
{
    return !isEqualTo(b, kVectorTolerance);
}

// Ordering looks at length alone: (1, 0) and (0, 1) are unequal, yet neither is greater or less.
bool CZorvGeVector2d::operator>(CZorvGeVector2d const& b) const
{
    return length() > b.length();
}

bool CZorvGeVector2d::operator<(CZorvGeVector2d const& b) const
{
    return length() < b.length();
}

double CZorvGeVector2d::operator[](unsigned int i) const
{
    return zorvge_detail::HomogeneousAt(x, y, i);
}

double& CZorvGeVector2d::operator[](unsigned int i)
{
    return zorvge_detail::HomogeneousRef(x, y, i);
}

CZorvGeVector2d& CZorvGeVector2d::transformBy(CZorvGeMatrix2d const& m)
{
    zorvge_detail::TransformXY(m, x, y);
    return *this;
}

// Both coordinates of b are stored before the transform starts, so b may be this vector.
CZorvGeVector2d& CZorvGeVector2d::setToProduct(CZorvGeMatrix2d const& m, CZorvGeVector2d const& b)
{
    x = b.x;
    y = b.y;
    return transformBy(m);
}

CZorvGeVector2d& CZorvGeVector2d::rotateBy(double angle)
{
    return transformBy(CZorvGeMatrix2d::rotation(angle, CZorvGePoint2d::kOrigin));
}

CZorvGeVector2d& CZorvGeVector2d::mirror(CZorvGeVector2d const& b)
{
    return transformBy(CZorvGeMatrix2d::mirroring(CZorvGePoint2d::kOrigin, CZorvGePoint2d(b.x, b.y)));
}

CZorvGeVector2d::operator CZorvGeMatrix2d() const
{
    CZorvGeMatrix2d m(true);
    // Column 2 is multiplied by the homogeneous coordinate 1, so entries placed there are added to
    // x and y when the matrix is applied.
    m(0, 2) = x;
    m(1, 2) = y;
    return m;
}

void CZorvGeVector2d::save(CFile* file) const
{
    ZorvGeRecord::write(file, x);
    ZorvGeRecord::write(file, y);
}

// Each field is read on its own in the order save wrote it, so a file ending after x leaves y as
// it was.
void CZorvGeVector2d::read(CFile* file)
{
    ZorvGeRecord::read(file, x);
    ZorvGeRecord::read(file, y);
}
