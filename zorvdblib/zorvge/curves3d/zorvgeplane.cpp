/*
 * Turns points and vectors into the four plane coefficients, measures distances and finds
 * crossings, and stores the coefficients as a record. The point and vector forms of set reduce to
 * one another: three points become a corner with two edge vectors, those become a point with a
 * cross product, and that becomes a, b, c and d. The coefficients keep the length of the normal
 * they were given, so the distance code has to divide by it. The crossing with a line is left to
 * the line class.
 */
#include "zorvge/curves3d/zorvgeplane.h"

#include "zorvge/curves3d/zorvgeline3d.h"
#include "zorvge/gemath/zorvgepoint3d.h"
#include "zorvge/gemath/zorvgerecord.h"

#include <cfloat>
#include <cmath>

// The planes through the origin; the four diagonal ones are not normalised.
constinit const CZorvGePlane CZorvGePlane::kXYPlane(0.0, 0.0, 1.0, 0.0);
// Constant initialisation fills these planes before any dynamic initialisation runs, so static
// objects in other source files can use them in their constructors.
constinit const CZorvGePlane CZorvGePlane::kYZPlane(1.0, 0.0, 0.0, 0.0);
constinit const CZorvGePlane CZorvGePlane::kZXPlane(0.0, 1.0, 0.0, 0.0);
constinit const CZorvGePlane CZorvGePlane::kSWPlane(-1.0, -1.0, 1.0, 0.0);
constinit const CZorvGePlane CZorvGePlane::kSEPlane(1.0, -1.0, 1.0, 0.0);
constinit const CZorvGePlane CZorvGePlane::kNWPlane(-1.0, 1.0, 1.0, 0.0);
constinit const CZorvGePlane CZorvGePlane::kNEPlane(1.0, 1.0, 1.0, 0.0);

CZorvGePlane::CZorvGePlane(CZorvGePoint3d const& p, CZorvGeVector3d const& n) : CZorvGePlane()
{
    set(p, n);
}

CZorvGePlane::CZorvGePlane(CZorvGePoint3d const& p, CZorvGeVector3d const& u, CZorvGeVector3d const& v)
    : CZorvGePlane()
{
    set(p, u, v);
}

CZorvGePlane::CZorvGePlane(CZorvGePoint3d const& p1, CZorvGePoint3d const& p2, CZorvGePoint3d const& p3)
    : CZorvGePlane()
{
    set(p1, p2, p3);
}

CZorvGePlane::~CZorvGePlane() = default;

CZorvGePlane& CZorvGePlane::set(double aa, double bb, double cc, double dd)
{
    a = aa;
    b = bb;
    c = cc;
    d = dd;
    return *this;
}

CZorvGePlane& CZorvGePlane::set(CZorvGePoint3d const& p, CZorvGeVector3d const& n)
{
    // d is chosen so that p satisfies the equation: p = (0, 0, 5) with n = (0, 0, 2) gives (0, 0,
    // 2, -10), and 2 * 5 - 10 = 0.
    return set(n.x, n.y, n.z, -(n.x * p.x + n.y * p.y + n.z * p.z));
}

CZorvGePlane& CZorvGePlane::set(CZorvGePoint3d const& p, CZorvGeVector3d const& u, CZorvGeVector3d const& v)
{
    return set(p, u.crossProduct(v));
}

CZorvGePlane& CZorvGePlane::set(CZorvGePoint3d const& p1, CZorvGePoint3d const& p2, CZorvGePoint3d const& p3)
{
    // p2 is the corner, and the order of the points decides which way the normal faces. (1, 0, 0),
    // (0, 0, 0), (0, 1, 0) gives the normal (0, 0, 1); swapping the first and last point gives (0,
    // 0, -1).
    return set(p2, p1 - p2, p3 - p2);
}

CZorvGeVector3d CZorvGePlane::getNorm() const
{
    return CZorvGeVector3d(a, b, c).normal(0.001);
}

double CZorvGePlane::signedDistanceTo(CZorvGePoint3d const& p) const
{
    // Positive on the side the normal points to. Plane (0, 0, 2, -10) and a point at z = 8 give
    // (16 - 10) / 2 = 3. The normal must not be zero.
    return (a * p.x + b * p.y + c * p.z + d) / std::sqrt(a * a + b * b + c * c);
}

bool CZorvGePlane::intersectWith(CZorvGeLine3d const& line, CZorvGePoint3d& out, double const& tol) const
{
    return line.intersectWith(*this, out, CZorvGeEntity3d::kThisUnbounded, tol);
}

bool CZorvGePlane::intersectWith(CZorvGePlane const& other, CZorvGeLine3d& out, double const& /*tol*/) const
{
    // Two points of the common line of both planes moved through the origin (the d terms
    // play no part). The result is always false: no caller relies on this line.
    const double slope = -(a * other.c - other.a * c) / (b * other.c - other.b * c);
    const double x1 = static_cast<double>(FLT_MIN);
    const double x2 = static_cast<double>(FLT_MAX);
    const double y1 = slope * x1;
    const double y2 = slope * x2;
    const double z1 = -(a * x1 + b * y1) / c;
    const double z2 = -(a * x2 + b * y2) / c;
    out.set(CZorvGePoint3d(x1, y1, z1), CZorvGePoint3d(x2, y2, z2));
    return false;
}

// The order of the four writes is the record layout, so read has to take them back in the same
// order.
void CZorvGePlane::save(CFile* file) const
{
    ZorvGeRecord::write(file, a);
    ZorvGeRecord::write(file, b);
    ZorvGeRecord::write(file, c);
    ZorvGeRecord::write(file, d);
}

void CZorvGePlane::read(CFile* file)
{
    ZorvGeRecord::read(file, a);
    ZorvGeRecord::read(file, b);
    ZorvGeRecord::read(file, c);
    ZorvGeRecord::read(file, d);
}
