/*
 * Does arithmetic, tolerant comparison, transforms and record input and output for a point in
 * space, and converts between space and plane coordinates. Rotation and scaling share one pattern:
 * take the offset from a fixed point as a vector, change it, and add it back through setToSum.
 * Plane operations rely on CZorvGePlane for the normal and the signed distance, and convert2d
 * builds on orthoProject.
 */
#include "zorvge/gemath/zorvgepoint3d.h"

#include "zorvge/curves3d/zorvgeplane.h"
#include "zorvge/gemath/zorvgepoint2d.h"
#include "zorvge/gemath/zorvgerecord.h"
#include "zorvge/gemath/zorvgevector2d.h"
#include "zorvge/gemath/zorvgevector3d.h"

#include <cfloat>
#include <cmath>

constinit const CZorvGePoint3d CZorvGePoint3d::kOrigin(0.0, 0.0, 0.0);

CZorvGePoint3d::~CZorvGePoint3d() = default;

CZorvGePoint3d& CZorvGePoint3d::set(double xx, double yy, double zz)
{
    x = xx;
    y = yy;
    z = zz;
    return *this;
}

CZorvGePoint3d& CZorvGePoint3d::set(CZorvGePlane const& plane, CZorvGePoint2d const& q)
{
    const CZorvGeVector3d lifted(plane, CZorvGeVector2d(q.x, q.y));
    return set(lifted.x, lifted.y, lifted.z);
}

// Indexes 0 and 1 are tested and the rest fall through to z, so 2 needs no test of its own.
double CZorvGePoint3d::operator[](unsigned int i) const
{
    return i == 0 ? x : (i == 1 ? y : z);
}

double& CZorvGePoint3d::operator[](unsigned int i)
{
    return i == 0 ? x : (i == 1 ? y : z);
}

CZorvGePoint3d CZorvGePoint3d::operator*(double s) const
{
    return CZorvGePoint3d(x * s, y * s, z * s);
}

CZorvGePoint3d CZorvGePoint3d::operator/(double s) const
{
    return CZorvGePoint3d(x / s, y / s, z / s);
}

CZorvGePoint3d& CZorvGePoint3d::operator*=(double s)
{
    x *= s;
    y *= s;
    z *= s;
    return *this;
}

CZorvGePoint3d& CZorvGePoint3d::operator/=(double s)
{
    x /= s;
    y /= s;
    z /= s;
    return *this;
}

CZorvGePoint3d CZorvGePoint3d::operator+(CZorvGeVector3d const& v) const
{
    return CZorvGePoint3d(x + v.x, y + v.y, z + v.z);
}

CZorvGePoint3d CZorvGePoint3d::operator-(CZorvGeVector3d const& v) const
{
    return CZorvGePoint3d(x - v.x, y - v.y, z - v.z);
}

CZorvGePoint3d& CZorvGePoint3d::operator+=(CZorvGeVector3d const& v)
{
    x += v.x;
    y += v.y;
    z += v.z;
    return *this;
}

CZorvGePoint3d& CZorvGePoint3d::translateBy(CZorvGeVector3d const& v)
{
    return *this += v;
}

CZorvGePoint3d& CZorvGePoint3d::operator-=(CZorvGeVector3d const& v)
{
    x -= v.x;
    y -= v.y;
    z -= v.z;
    return *this;
}

// The three sums are computed as arguments before set stores anything, so q may be this point.
CZorvGePoint3d& CZorvGePoint3d::setToSum(CZorvGePoint3d const& q, CZorvGeVector3d const& v)
{
    return set(q.x + v.x, q.y + v.y, q.z + v.z);
}

CZorvGeVector3d CZorvGePoint3d::operator-(CZorvGePoint3d const& q) const
{
    return CZorvGeVector3d(x - q.x, y - q.y, z - q.z);
}

CZorvGeVector3d CZorvGePoint3d::asVector() const
{
    return CZorvGeVector3d(x, y, z);
}

double CZorvGePoint3d::distanceTo(CZorvGePoint3d const& q) const
{
    return (*this - q).length();
}

bool CZorvGePoint3d::isOn(CZorvGePoint3d const& q, double const& tol) const
{
    return distanceTo(q) <= tol;
}

bool CZorvGePoint3d::isEqualTo(CZorvGePoint3d const& q, double const& tol) const
{
    return distanceTo(q) <= tol;
}

// FLT_EPSILON is about 1.2e-7, tighter than the 1e-6 of CZorvGePoint2d: points 5e-7 apart are
// equal there but not here.
bool CZorvGePoint3d::operator==(CZorvGePoint3d const& q) const
{
    return distanceTo(q) < static_cast<double>(FLT_EPSILON);
}

bool CZorvGePoint3d::operator!=(CZorvGePoint3d const& q) const
{
    return distanceTo(q) > static_cast<double>(FLT_EPSILON);
}

CZorvGePoint3d& CZorvGePoint3d::rotateBy(double angle, CZorvGeVector3d const& axis, CZorvGePoint3d const& centre)
{
    // The offset is a separate vector, so the point changes only in the last step. A half turn
    // about z with centre (1, 0, 0) takes (2, 0, 0) through the offset (1, 0, 0), turned to (-1,
    // 0, 0), to the origin.
    CZorvGeVector3d v = *this - centre;
    v.rotateBy(angle, axis);
    return setToSum(centre, v);
}

// With base (1, 1, 1) and s = 2, the point (3, 1, 1) has offset (2, 0, 0), which doubles to (4, 0,
// 0) and gives (5, 1, 1). A factor of 0 collapses the point onto the base, and a negative one
// carries it to the other side.
CZorvGePoint3d& CZorvGePoint3d::scaleBy(double s, CZorvGePoint3d const& base)
{
    return setToSum(base, (*this - base) * s);
}

// The factors act along the coordinate axes, so unequal ones change the direction of the offset as
// well as its length.
CZorvGePoint3d& CZorvGePoint3d::scaleBy(double sx, double sy, double sz, CZorvGePoint3d const& base)
{
    const CZorvGeVector3d v = *this - base;
    return setToSum(base, CZorvGeVector3d(v.x * sx, v.y * sy, v.z * sz));
}

CZorvGePoint3d& CZorvGePoint3d::mirror(CZorvGePlane const& plane)
{
    CZorvGeVector3d v = asVector();
    v.mirror(plane);
    return set(v.x, v.y, v.z);
}

CZorvGePoint3d CZorvGePoint3d::orthoProject(CZorvGePlane const& plane) const
{
    // The distance is signed along the normal, so one subtraction serves both sides. For the plane
    // z = 5 with normal (0, 0, 1), the point (1, 2, 8) has e = 3 and (1, 2, 1) has e = -4; both
    // land on (1, 2, 5).
    const double e = plane.signedDistanceTo(*this);
    return *this - plane.getNorm() * e;
}

CZorvGePoint2d CZorvGePoint3d::convert2d(CZorvGePlane plane) const
{
    // Solves a*x + b*y + c*z + d = 0 at x = y = 0: c = 2 and d = -6 give (0, 0, 3). The plane must
    // cross the z axis, so c has to be nonzero.
    const CZorvGePoint3d o(0.0, 0.0, -plane.d / plane.c);
    // Projecting first puts q - o in the plane, since both ends then lie on it.
    const CZorvGePoint3d q = orthoProject(plane);
    const CZorvGeVector2d uv = (q - o).convert2d(plane);
    return CZorvGePoint2d(uv.x, uv.y);
}

void CZorvGePoint3d::save(CFile* file) const
{
    ZorvGeRecord::write(file, x);
    ZorvGeRecord::write(file, y);
    ZorvGeRecord::write(file, z);
}

// Must follow the field order of save. A file that ends after 8 bytes leaves a new x beside the
// old y and z.
void CZorvGePoint3d::read(CFile* file)
{
    ZorvGeRecord::read(file, x);
    ZorvGeRecord::read(file, y);
    ZorvGeRecord::read(file, z);
}
