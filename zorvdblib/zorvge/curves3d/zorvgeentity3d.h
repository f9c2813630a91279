#pragma once
// CZorvGeEntity3d: the base of the 3D curves. Its virtual table holds only the destructor,
// save and read; every other operation of a 3D curve is a plain member.
#include "zorvdb/zorvexport.h"
#include "zorvge/gemath/zorvge.h"

class CFile;

class ZORVDB_EXPORT CZorvGeEntity3d {
public:
    // Bounding mode of CZorvGeLine3d::intersectWith; the values are those of the 2D curves.
    enum Intersect {
        kOnBoth = 0,        // the point lies on this curve and on the argument
        kThisUnbounded = 1, // this curve extended
        kArgUnbounded = 2,  // the argument extended
        kBothUnbounded = 3, // both extended
    };

    virtual ~CZorvGeEntity3d();

    ZorvGe::Entity3DId type() const { return m_kind; }
    bool isKindOf(ZorvGe::Entity3DId kind) const { return m_kind == kind; }

    // A new heap copy of the class the kind names (line or polyline); null for any other
    // kind. The caller owns it.
    CZorvGeEntity3d* copy() const;

    // Assignment of the class src's kind names, on this object (which must be of that
    // class); then the kind is copied.
    CZorvGeEntity3d& operator=(CZorvGeEntity3d const& src);

    // Compare the kinds only.
    bool operator==(CZorvGeEntity3d const& other) const { return m_kind == other.m_kind; }
    bool operator!=(CZorvGeEntity3d const& other) const { return m_kind != other.m_kind; }

    virtual void save(CFile* file) const = 0;
    virtual void read(CFile* file) = 0;

protected:
    CZorvGeEntity3d() = default;
    CZorvGeEntity3d(CZorvGeEntity3d const& src) = default;
    void setKind(ZorvGe::Entity3DId kind) { m_kind = kind; }

    ZorvGe::Entity3DId m_kind = ZorvGe::kLine3d;
};
