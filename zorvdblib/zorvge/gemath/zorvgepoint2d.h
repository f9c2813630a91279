#pragma once
// CZorvGePoint2d: a position in the plane.
//
// Besides x and y a point carries a 32-bit word `extra` that no operation of the kernel
// interprets: constructors set it to 0, copies carry it, and the point record stores it.
// Equality (== and !=) uses a fixed tolerance of 1e-6 with strict comparisons on both sides,
// so two points exactly 1e-6 apart are neither equal nor unequal.
#include "mfc/atltypes.h"
#include "zorvdb/zorvexport.h"
#include "zorvge/gemath/zorvxy.h"

#include <cstdint>

class CFile;
class CZorvGeVector2d;
class CZorvGeMatrix2d;
class CZorvGeLine2d;

class ZORVDB_EXPORT CZorvGePoint2d {
public:
    static const CZorvGePoint2d kOrigin;

    constexpr CZorvGePoint2d() : x(0.0), y(0.0), extra(0) {}
    constexpr CZorvGePoint2d(double xx, double yy) : x(xx), y(yy), extra(0) {}
    CZorvGePoint2d(CPoint const& pt);
    constexpr CZorvGePoint2d(ZorvXY const& xy) : x(xy.x), y(xy.y), extra(0) {}
    constexpr CZorvGePoint2d(CZorvGePoint2d const& src) = default;

    CZorvGePoint2d& operator=(CZorvGePoint2d const& src) = default;
    // Takes x and y from the pair and resets `extra` to 0.
    CZorvGePoint2d& operator=(ZorvXY const& xy);

    // CPoint(trunc(x + 0.5), trunc(y + 0.5)), truncation toward zero: -1.7 gives -1.
    CPoint asCPoint() const;

    CZorvGePoint2d& set(double x, double y);

    CZorvGePoint2d operator*(double s) const;
    CZorvGePoint2d operator/(double s) const;
    CZorvGePoint2d& operator*=(double s);
    CZorvGePoint2d& operator/=(double s);

    CZorvGePoint2d operator+(CZorvGeVector2d const& v) const;
    CZorvGePoint2d operator-(CZorvGeVector2d const& v) const;
    CZorvGePoint2d& operator+=(CZorvGeVector2d const& v);
    CZorvGePoint2d& translateBy(CZorvGeVector2d const& v);
    CZorvGePoint2d& operator-=(CZorvGeVector2d const& v);
    // x = q.x + v.x, y = q.y + v.y; this point's `extra` is kept.
    CZorvGePoint2d& setToSum(CZorvGePoint2d const& q, CZorvGeVector2d const& v);

    CZorvGeVector2d operator-(CZorvGePoint2d const& q) const;
    CZorvGeVector2d asVector() const;

    // 0 -> x, 1 -> y, 2 -> the homogeneous coordinate 1.0. Other indexes are outside the contract.
    double operator[](unsigned int i) const;
    double& operator[](unsigned int i);

    // Applies rows 0 and 1 of m to (x, y, 1).
    CZorvGePoint2d& transformBy(CZorvGeMatrix2d const& m);
    CZorvGePoint2d& setToProduct(CZorvGeMatrix2d const& m, CZorvGePoint2d const& q);
    // Leaves the point untouched when it coincides with the centre (==).
    CZorvGePoint2d& rotateBy(double angle, CZorvGePoint2d const& centre);
    CZorvGePoint2d& scaleBy(double s, CZorvGePoint2d const& base);
    CZorvGePoint2d& scaleBy(double sx, double sy, CZorvGePoint2d const& base);
    // Reflection across the infinite line through the axis segment.
    CZorvGePoint2d& mirror(CZorvGeLine2d const& axis);
    // Moves the point by its perpendicular from the line turned by angle; with stretch the
    // move is lengthened by 1 / cos(angle).
    CZorvGePoint2d& slantBy(CZorvGeLine2d line, double angle, bool stretch);

    double distanceTo(CZorvGePoint2d const& q) const;
    // Angle of the vector q - p in [0, 2*pi).
    double angleTo(CZorvGePoint2d const& q) const;
    bool isOn(CZorvGePoint2d const& q, double const& tol) const;
    bool isEqualTo(CZorvGePoint2d const& q, double const& tol) const;
    bool operator==(CZorvGePoint2d const& q) const;
    bool operator!=(CZorvGePoint2d const& q) const;

    // The point record: x (f64), y (f64), extra (32 bits), 20 bytes little-endian.
    // A short read leaves the fields it did not reach unchanged; the file remembers it
    // (CFile::HadShortRead).
    virtual void save(CFile* file) const;
    virtual void read(CFile* file);

    double x;
    double y;
    std::uint32_t extra;
};

// The point record's size in bytes.
inline constexpr unsigned int kZorvGePoint2dRecordSize = 20;
