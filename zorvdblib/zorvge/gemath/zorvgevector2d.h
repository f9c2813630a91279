#pragma once
// CZorvGeVector2d: a direction or displacement in the plane.
//
// Angles are radians counted counter-clockwise from +x; angle() reports them in [0, 2*pi).
// Vector equality (isEqualTo, == and !=) always uses the fixed tolerance 0.001.
// When a matrix is applied, a vector's homogeneous coordinate is 1, like a point's, so a
// translation moves vectors too.
#include "zorvdb/zorvexport.h"
#include "zorvge/gemath/zorvxy.h"

class CFile;
class CZorvGeMatrix2d;

class ZORVDB_EXPORT CZorvGeVector2d {
public:
    static const CZorvGeVector2d kIdentity; // (0, 0): the zero vector
    static const CZorvGeVector2d kXAxis;    // (1, 0)
    static const CZorvGeVector2d kYAxis;    // (0, 1)

    constexpr CZorvGeVector2d() : x(0.0), y(0.0) {}
    constexpr CZorvGeVector2d(double xx, double yy) : x(xx), y(yy) {}
    constexpr CZorvGeVector2d(CZorvGeVector2d const& src) = default;
    // The unit vector (cos angle, sin angle).
    explicit CZorvGeVector2d(double angle);
    constexpr CZorvGeVector2d(ZorvXY const& xy) : x(xy.x), y(xy.y) {}

    CZorvGeVector2d& operator=(CZorvGeVector2d const& src) = default;
    constexpr operator ZorvXY() const { return ZorvXY(x, y); }

    CZorvGeVector2d& set(double x, double y);
    CZorvGeVector2d& setAngle(double angle, double length);

    CZorvGeVector2d operator*(double s) const;
    CZorvGeVector2d operator/(double s) const;
    CZorvGeVector2d& operator*=(double s);
    CZorvGeVector2d& operator/=(double s);
    CZorvGeVector2d& setToProduct(CZorvGeVector2d const& b, double s);

    CZorvGeVector2d operator+(CZorvGeVector2d const& b) const;
    CZorvGeVector2d operator-(CZorvGeVector2d const& b) const;
    CZorvGeVector2d& operator+=(CZorvGeVector2d const& b);
    CZorvGeVector2d& operator-=(CZorvGeVector2d const& b);
    CZorvGeVector2d& setToSum(CZorvGeVector2d const& b, CZorvGeVector2d const& c);

    CZorvGeVector2d operator-() const;
    CZorvGeVector2d& negate();
    // (-y, x): turned by +pi/2.
    CZorvGeVector2d perpVector() const;

    // atan2(y, x) moved into [0, 2*pi); the zero vector gives 0.
    double angle() const;
    // Unsigned angle in [0, pi]; 0 when either vector has zero length.
    double angleTo(CZorvGeVector2d const& b) const;
    double length() const;
    double lengthSqrd() const;
    double dotProduct(CZorvGeVector2d const& b) const;

    // The unit vector; a copy of this vector unchanged when its length is <= tol.
    CZorvGeVector2d normal(double const& tol) const;
    CZorvGeVector2d& normalize(double const& tol);

    bool isUnitLength(double tol) const;
    bool isZeroLength(double tol) const;
    // Same direction and the same sense: |a^ - b^| <= tol (unit vectors taken with 0.001).
    bool isParallelTo(CZorvGeVector2d const& b, double tol) const;
    // Same direction, opposite sense: |a^ + b^| <= tol (unit vectors taken with 0.001).
    bool isCodirectionalTo(CZorvGeVector2d const& b, double tol) const;
    bool isPerpendicularTo(CZorvGeVector2d const& b, double tol) const;
    // |a - b| <= 0.001 whatever tol is given.
    bool isEqualTo(CZorvGeVector2d const& b, double const& tol) const;
    bool operator==(CZorvGeVector2d const& b) const;
    bool operator!=(CZorvGeVector2d const& b) const;
    // Compare lengths (strict).
    bool operator>(CZorvGeVector2d const& b) const;
    bool operator<(CZorvGeVector2d const& b) const;

    // 0 -> x, 1 -> y, 2 -> the homogeneous coordinate 1.0.
    double operator[](unsigned int i) const;
    double& operator[](unsigned int i);

    CZorvGeVector2d& transformBy(CZorvGeMatrix2d const& m);
    CZorvGeVector2d& setToProduct(CZorvGeMatrix2d const& m, CZorvGeVector2d const& b);
    // About the origin.
    CZorvGeVector2d& rotateBy(double angle);
    // Reflection across the line from the origin to the point (b.x, b.y).
    CZorvGeVector2d& mirror(CZorvGeVector2d const& b);

    // The translation by this vector.
    operator CZorvGeMatrix2d() const;

    // The vector record: x (f64), y (f64), 16 bytes little-endian. A short read leaves the
    // fields it did not reach unchanged; the file remembers it (CFile::HadShortRead).
    void save(CFile* file) const;
    void read(CFile* file);

    double x;
    double y;
};

inline constexpr unsigned int kZorvGeVector2dRecordSize = 16;
