#pragma once
// CZorvGeVector3d: a direction or displacement in space.
//
// Vector equality (isEqualTo, == and !=) always uses the fixed tolerance 0.001. Operations
// that relate a vector to a plane use the plane's unit normal (CZorvGePlane::getNorm).
#include "zorvdb/zorvexport.h"

class CFile;
class CZorvGeVector2d;
class CZorvGePlane;

class ZORVDB_EXPORT CZorvGeVector3d {
public:
    static const CZorvGeVector3d kIdentity; // (0, 0, 0): the zero vector
    static const CZorvGeVector3d kXAxis;
    static const CZorvGeVector3d kYAxis;
    static const CZorvGeVector3d kZAxis;

    constexpr CZorvGeVector3d() : x(0.0), y(0.0), z(0.0) {}
    constexpr CZorvGeVector3d(double xx, double yy, double zz) : x(xx), y(yy), z(zz) {}
    constexpr CZorvGeVector3d(CZorvGeVector3d const& src) = default;
    // Lifts the 2D vector onto the plane (as CZorvGePoint3d::set(plane, q)).
    CZorvGeVector3d(CZorvGePlane const& plane, CZorvGeVector2d const& v);
    CZorvGeVector3d& operator=(CZorvGeVector3d const& src) = default;
    virtual ~CZorvGeVector3d();

    CZorvGeVector3d& set(double x, double y, double z);
    CZorvGeVector3d& set(CZorvGePlane const& plane, CZorvGeVector2d const& v);

    // 0, 1, 2 -> x, y, z; other indexes are outside the contract.
    double operator[](unsigned int i) const;
    double& operator[](unsigned int i);

    CZorvGeVector3d operator+(CZorvGeVector3d const& b) const;
    CZorvGeVector3d operator-(CZorvGeVector3d const& b) const;
    CZorvGeVector3d& operator+=(CZorvGeVector3d const& b);
    CZorvGeVector3d& operator-=(CZorvGeVector3d const& b);
    CZorvGeVector3d& setToSum(CZorvGeVector3d const& b, CZorvGeVector3d const& c);
    CZorvGeVector3d operator-() const;
    CZorvGeVector3d& negate();

    CZorvGeVector3d operator*(double s) const;
    CZorvGeVector3d operator/(double s) const;
    CZorvGeVector3d& operator*=(double s);
    CZorvGeVector3d& operator/=(double s);
    CZorvGeVector3d& setToProduct(CZorvGeVector3d const& b, double s);

    double length() const;
    double lengthSqrd() const;
    double dotProduct(CZorvGeVector3d const& b) const;
    CZorvGeVector3d crossProduct(CZorvGeVector3d const& b) const;

    // The unit vector; unchanged when the length is <= tol.
    CZorvGeVector3d normal(double const& tol) const;
    CZorvGeVector3d& normalize(double const& tol);

    bool isUnitLength(double tol) const;
    bool isZeroLength(double tol) const;
    // Same direction and sense: |a^ - b^| <= tol (unit vectors taken with 0.001).
    bool isParallelTo(CZorvGeVector3d const& b, double tol) const;
    // Same direction, opposite sense: |a^ + b^| <= tol (unit vectors taken with 0.001).
    bool isCodirectionalTo(CZorvGeVector3d const& b, double tol) const;
    bool isPerpendicularTo(CZorvGeVector3d const& b, double tol) const;
    // |a - b| <= 0.001 whatever tol is given.
    bool isEqualTo(CZorvGeVector3d const& b, double const& tol) const;
    bool operator==(CZorvGeVector3d const& b) const;
    bool operator!=(CZorvGeVector3d const& b) const;

    // Unsigned angle in [0, pi]; 0 when either vector has zero length.
    double angleTo(CZorvGeVector3d const& b) const;
    // a - (a . n) n; n is used as passed.
    CZorvGeVector3d orthoProject(CZorvGeVector3d const& n) const;
    // Rodrigues' rotation about axis (used as passed; a unit vector is expected).
    CZorvGeVector3d& rotateBy(double angle, CZorvGeVector3d const& axis);
    // Reflects a vector whose component along the plane's normal is positive; others come
    // out unchanged.
    CZorvGeVector3d& mirror(CZorvGePlane const& plane);
    CZorvGeVector2d convert2d(CZorvGePlane const& plane) const;
    // 0, then 1 when y > x, then 2 when z > y.
    unsigned int largestElement() const;

    // The record: x, y, z (f64), 24 bytes little-endian. A short read leaves the fields it
    // did not reach unchanged; the file remembers it (CFile::HadShortRead).
    void save(CFile* file) const;
    void read(CFile* file);

    double x;
    double y;
    double z;
};

inline constexpr unsigned int kZorvGeVector3dRecordSize = 24;
