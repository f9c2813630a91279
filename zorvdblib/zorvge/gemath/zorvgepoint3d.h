#pragma once
// CZorvGePoint3d: a position in space.
//
// Equality (== and !=) uses the fixed tolerance FLT_EPSILON with strict comparisons on both
// sides, so two points exactly FLT_EPSILON apart are neither equal nor unequal. There is no
// homogeneous coordinate. Operations that relate a point to a plane use the plane's unit
// normal (CZorvGePlane::getNorm).
#include "zorvdb/zorvexport.h"

class CFile;
class CZorvGePoint2d;
class CZorvGeVector3d;
class CZorvGePlane;

class ZORVDB_EXPORT CZorvGePoint3d {
public:
    static const CZorvGePoint3d kOrigin;

    constexpr CZorvGePoint3d() : x(0.0), y(0.0), z(0.0) {}
    constexpr CZorvGePoint3d(double xx, double yy, double zz) : x(xx), y(yy), z(zz) {}
    constexpr CZorvGePoint3d(CZorvGePoint3d const& src) = default;
    CZorvGePoint3d& operator=(CZorvGePoint3d const& src) = default;
    virtual ~CZorvGePoint3d();

    CZorvGePoint3d& set(double x, double y, double z);
    // Lifts the 2D point onto the plane: (u, w, r * s / c) with r = |(u, w)|, c the cosine of
    // the plane's tilt against z and s its sine.
    CZorvGePoint3d& set(CZorvGePlane const& plane, CZorvGePoint2d const& q);

    // 0, 1, 2 -> x, y, z; other indexes are outside the contract.
    double operator[](unsigned int i) const;
    double& operator[](unsigned int i);

    CZorvGePoint3d operator*(double s) const;
    CZorvGePoint3d operator/(double s) const;
    CZorvGePoint3d& operator*=(double s);
    CZorvGePoint3d& operator/=(double s);

    CZorvGePoint3d operator+(CZorvGeVector3d const& v) const;
    CZorvGePoint3d operator-(CZorvGeVector3d const& v) const;
    CZorvGePoint3d& operator+=(CZorvGeVector3d const& v);
    CZorvGePoint3d& translateBy(CZorvGeVector3d const& v);
    CZorvGePoint3d& operator-=(CZorvGeVector3d const& v);
    CZorvGePoint3d& setToSum(CZorvGePoint3d const& q, CZorvGeVector3d const& v);

    CZorvGeVector3d operator-(CZorvGePoint3d const& q) const;
    CZorvGeVector3d asVector() const;

    double distanceTo(CZorvGePoint3d const& q) const;
    bool isOn(CZorvGePoint3d const& q, double const& tol) const;
    bool isEqualTo(CZorvGePoint3d const& q, double const& tol) const;
    bool operator==(CZorvGePoint3d const& q) const;
    bool operator!=(CZorvGePoint3d const& q) const;

    // centre + (p - centre) turned by angle about axis (a unit vector is expected).
    CZorvGePoint3d& rotateBy(double angle, CZorvGeVector3d const& axis, CZorvGePoint3d const& centre);
    CZorvGePoint3d& scaleBy(double s, CZorvGePoint3d const& base);
    CZorvGePoint3d& scaleBy(double sx, double sy, double sz, CZorvGePoint3d const& base);
    // The point as a vector mirrored by CZorvGeVector3d::mirror; the plane's d plays no part.
    CZorvGePoint3d& mirror(CZorvGePlane const& plane);
    // Foot of the perpendicular from this point on the plane.
    CZorvGePoint3d orthoProject(CZorvGePlane const& plane) const;
    // 2D coordinates of this point in the plane, measured from the plane's crossing with z.
    CZorvGePoint2d convert2d(CZorvGePlane plane) const;

    // The record: x, y, z (f64), 24 bytes little-endian. A short read leaves the fields it
    // did not reach unchanged; the file remembers it (CFile::HadShortRead).
    virtual void save(CFile* file) const;
    virtual void read(CFile* file);

    double x;
    double y;
    double z;
};

inline constexpr unsigned int kZorvGePoint3dRecordSize = 24;
