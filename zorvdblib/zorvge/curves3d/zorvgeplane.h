#pragma once
// CZorvGePlane: the infinite plane a*x + b*y + c*z + d = 0.
#include "zorvdb/zorvexport.h"
#include "zorvge/gemath/zorvgevector3d.h"

class CFile;
class CZorvGePoint3d;
class CZorvGeLine3d;

class ZORVDB_EXPORT CZorvGePlane {
public:
    static const CZorvGePlane kXYPlane; // (0, 0, 1, 0)
    static const CZorvGePlane kYZPlane; // (1, 0, 0, 0)
    static const CZorvGePlane kZXPlane; // (0, 1, 0, 0)
    static const CZorvGePlane kSWPlane; // (-1, -1, 1, 0), not normalised
    static const CZorvGePlane kSEPlane; // (1, -1, 1, 0)
    static const CZorvGePlane kNWPlane; // (-1, 1, 1, 0)
    static const CZorvGePlane kNEPlane; // (1, 1, 1, 0)

    // (0, 0, 1, 0): the XY plane.
    constexpr CZorvGePlane() : a(0.0), b(0.0), c(1.0), d(0.0) {}
    constexpr CZorvGePlane(double aa, double bb, double cc, double dd) : a(aa), b(bb), c(cc), d(dd) {}
    // Through p with normal n (not normalised).
    CZorvGePlane(CZorvGePoint3d const& p, CZorvGeVector3d const& n);
    // Through p with normal u x v.
    CZorvGePlane(CZorvGePoint3d const& p, CZorvGeVector3d const& u, CZorvGeVector3d const& v);
    // Through p2 with normal (p1 - p2) x (p3 - p2).
    CZorvGePlane(CZorvGePoint3d const& p1, CZorvGePoint3d const& p2, CZorvGePoint3d const& p3);
    constexpr CZorvGePlane(CZorvGePlane const& src) = default;
    CZorvGePlane& operator=(CZorvGePlane const& src) = default;
    virtual ~CZorvGePlane();

    CZorvGePlane& set(double a, double b, double c, double d);
    CZorvGePlane& set(CZorvGePoint3d const& p, CZorvGeVector3d const& n);
    CZorvGePlane& set(CZorvGePoint3d const& p, CZorvGeVector3d const& u, CZorvGeVector3d const& v);
    CZorvGePlane& set(CZorvGePoint3d const& p1, CZorvGePoint3d const& p2, CZorvGePoint3d const& p3);

    // (a, b, c) normalised with tolerance 0.001.
    CZorvGeVector3d getNorm() const;
    double signedDistanceTo(CZorvGePoint3d const& p) const;

    // The crossing with the infinite line. A line parallel to the plane (|u . n| < tol) gives
    // its start when it lies in the plane (within tol) and otherwise false with out the origin.
    bool intersectWith(CZorvGeLine3d const& line, CZorvGePoint3d& out, double const& tol) const;
    // Fills out with two points of the common line of the two planes moved through the
    // origin and returns false.
    bool intersectWith(CZorvGePlane const& other, CZorvGeLine3d& out, double const& tol) const;

    // The record: a, b, c, d (f64), 32 bytes little-endian. A short read leaves the fields
    // it did not reach unchanged; the file remembers it (CFile::HadShortRead).
    virtual void save(CFile* file) const;
    virtual void read(CFile* file);

    double a;
    double b;
    double c;
    double d;
};

inline constexpr unsigned int kZorvGePlaneRecordSize = 32;
