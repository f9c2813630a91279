#pragma once
// CZorvGeEntity2d: the abstract base of every 2D curve of the kernel.
//
// A curve is told apart from the others by its kind (ZorvGe::EntityId), by which it is also
// copied and assigned across the base. The virtual operations below are in their fixed slot
// order; classes outside the library derive from the curves and call through this table, so
// the order must not change.
//
// Conventions that every curve follows: parameters are normalised arc length (0 at the start,
// 1 at the end); angles are radians, counter-clockwise positive; every transform returns the
// curve itself; save/read write and read the curve's raw record, which never holds the kind.
//
// A derived class must define its own copy assignment without calling this base's
// operator=, which dispatches on the kind to the derived assignment.
#include "zorvdb/zorvexport.h"
#include "zorvge/gemath/zorvge.h"
#include "zorvge/gemath/zorvgepoint2d.h"
#include "zorvge/gemath/zorvgevector2d.h"

class CFile;
class CZorvGeMatrix2d;
class CZorvGeLine2d;
class CZorvGeCircArc2d;

class ZORVDB_EXPORT CZorvGeEntity2d {
public:
    // Bounding mode of the curves' intersections. Any other value yields no intersection.
    enum Intersect {
        kOnBoth = 0,        // the point lies on this curve and on the argument
        kThisUnbounded = 1, // it lies on the argument (this curve extended)
        kArgUnbounded = 2,  // it lies on this curve (the argument extended)
        kBothUnbounded = 3, // always (both extended)
    };

    // Modes 1 and 2 exchanged, 0 and 3 unchanged: the mode to pass when the argument becomes
    // the object of the intersection.
    static Intersect swappedMode(Intersect mode);

    virtual ~CZorvGeEntity2d();

    virtual bool isEqualTo(CZorvGeEntity2d const& other, double const& tol) const = 0;
    // 1 when the point lies on the curve, else 0.
    virtual int isOn(CZorvGePoint2d const& p, double const& tol) const = 0;
    virtual CZorvGeEntity2d& scaleBy(double sx, double sy, CZorvGePoint2d const& base) = 0;
    virtual CZorvGeEntity2d& scaleBy(double factor, CZorvGePoint2d const& base) = 0;
    virtual CZorvGeEntity2d& mirror(CZorvGeLine2d const& axis) = 0;
    virtual CZorvGeEntity2d& rotateBy(double angle, CZorvGePoint2d const& centre) = 0;
    virtual CZorvGeEntity2d& translateBy(CZorvGeVector2d const& v) = 0;
    virtual CZorvGeEntity2d& transformBy(CZorvGeMatrix2d const& m) = 0;
    // False unless a closed curve says otherwise.
    virtual bool isInsidePoint(CZorvGePoint2d& p);
    virtual double length() = 0;
    virtual double length(double fromParam, double toParam, double tol) = 0;
    virtual double paramAtDist(double fromParam, double dist, bool forward, double tol) = 0;
    virtual double paramAtPoint(CZorvGePoint2d p, double tol) = 0;
    virtual double distAtParam(double t) = 0;
    virtual double distAtPoint(CZorvGePoint2d p, double tol) = 0;
    virtual CZorvGePoint2d pointAtDist(double d) = 0;
    virtual CZorvGePoint2d pointAtParam(double t) = 0;
    virtual CZorvGeVector2d normalAtParam(double t) = 0;
    virtual CZorvGeVector2d normalAtPoint(CZorvGePoint2d p, double tol) = 0;
    virtual CZorvGePoint2d closestPointTo(CZorvGePoint2d const& p, double tol) const = 0;
    // The point of this curve nearest the line; its partner on the line goes to pointOnLine.
    virtual CZorvGePoint2d closestPointTo(CZorvGeLine2d const& line, CZorvGePoint2d& pointOnLine,
                                          double tol) const = 0;
    virtual double distanceTo(CZorvGeLine2d const& line, double tol) const = 0;
    virtual double distanceTo(CZorvGePoint2d const& p, double tol) const = 0;
    virtual double curvatureAtParam(double t) = 0;
    virtual double curvatureAtPoint(CZorvGePoint2d p, double tol) = 0;
    virtual bool perpVecFromPoint(CZorvGePoint2d& p, CZorvGeVector2d& v, double tol) = 0;
    // The raw record; a short read leaves the curve as it was and the file remembers it
    // (CFile::HadShortRead).
    virtual void save(CFile* file) const = 0;
    virtual void read(CFile* file) = 0;

    ZorvGe::EntityId type() const { return m_kind; }
    // Exact comparison of the kind; there is no hierarchy of kinds.
    bool isKindOf(ZorvGe::EntityId kind) const { return m_kind == kind; }

    // A new heap object of the class the kind names, made by that class's copy constructor;
    // null for a kind without a class. The caller owns it.
    CZorvGeEntity2d* copy() const;

    // The assignment of the class src's kind names, on this object, which then takes src's kind.
    // An object that is not of that class is left unchanged: one class's fields cannot be
    // written over another's. For a kind that names no class only the kind is copied.
    CZorvGeEntity2d& operator=(CZorvGeEntity2d const& src);
    // By this object's kind: an arc takes the arc, a polyline becomes its polyline form,
    // any other curve is left alone.
    CZorvGeEntity2d& operator=(CZorvGeCircArc2d& arc);

    // Different kinds are never equal; otherwise isEqualTo with 0.001.
    bool operator==(CZorvGeEntity2d const& other) const;
    bool operator!=(CZorvGeEntity2d const& other) const;

protected:
    CZorvGeEntity2d() = default;
    CZorvGeEntity2d(CZorvGeEntity2d const& src) = default;

    void setKind(ZorvGe::EntityId kind) { m_kind = kind; }

    // Bodies that several curves share for one slot, written against the virtual operations.
    double stdDistAtParam(double t);
    double stdParamAtDist(double fromParam, double dist, bool forward);
    CZorvGePoint2d stdPointAtDist(double d);
    double stdDistAtPoint(CZorvGePoint2d const& p, double tol);
    double stdLengthBetween(double fromParam, double toParam, double tol);
    CZorvGeVector2d stdNormalAtPoint(CZorvGePoint2d const& p, double tol);
    double stdDistanceToPoint(CZorvGePoint2d const& p, double tol) const;
    double stdDistanceToLine(CZorvGeLine2d const& line, double tol) const;
    CZorvGeEntity2d& stdScale(double sx, double sy, CZorvGePoint2d const& base);
    CZorvGeEntity2d& stdScale(double factor, CZorvGePoint2d const& base);
    CZorvGeEntity2d& stdRotate(double angle, CZorvGePoint2d const& centre);
    CZorvGeEntity2d& stdMirror(CZorvGeLine2d const& axis);

    ZorvGe::EntityId m_kind = ZorvGe::kLine2d;
};
