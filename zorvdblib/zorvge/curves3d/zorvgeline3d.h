#pragma once
// CZorvGeLine3d: the bounded segment from start to end in space. Its direction is end - start
// (not normalised) and its parameter runs from 0 at start to 1 at end.
#include "zorvdb/zorvexport.h"
#include "zorvge/curves3d/zorvgeentity3d.h"
#include "zorvge/gemath/zorvgepoint3d.h"
#include "zorvge/gemath/zorvgevector3d.h"

class CZorvGePlane;

class ZORVDB_EXPORT CZorvGeLine3d : public CZorvGeEntity3d {
public:
    static const CZorvGeLine3d kXAxis; // (0, 0, 0) to (1, 0, 0)
    static const CZorvGeLine3d kYAxis; // (0, 0, 0) to (0, 1, 0)
    static const CZorvGeLine3d kZAxis; // (0, 0, 0) to (0, 0, 1)

    CZorvGeLine3d();
    CZorvGeLine3d(CZorvGeLine3d const& src);
    CZorvGeLine3d(CZorvGePoint3d const& p, CZorvGeVector3d const& v);
    CZorvGeLine3d(CZorvGePoint3d const& p, CZorvGePoint3d const& q);
    ~CZorvGeLine3d() override;
    CZorvGeLine3d& operator=(CZorvGeLine3d const& src);

    CZorvGeLine3d& set(CZorvGePoint3d const& p, CZorvGeVector3d const& v);
    CZorvGeLine3d& set(CZorvGePoint3d const& p, CZorvGePoint3d const& q);
    CZorvGeLine3d& setStart(CZorvGePoint3d const& p);
    CZorvGeLine3d& setEnd(CZorvGePoint3d const& p);
    CZorvGePoint3d start() const { return m_start; }
    CZorvGePoint3d end() const { return m_end; }
    void getPoints(CZorvGePoint3d& s, CZorvGePoint3d& e) const;

    CZorvGePoint3d midPoint() const;
    CZorvGeVector3d direction() const;
    double length() const;

    // Starts and ends compared with the 3D point operators; a reversed line is not equal.
    bool operator==(CZorvGeLine3d const& other) const;
    bool operator!=(CZorvGeLine3d const& other) const;
    bool isEqualTo(CZorvGeLine3d const& other, double const& tol) const;

    CZorvGeLine3d& translateBy(CZorvGeVector3d const& v);
    CZorvGeLine3d& scaleBy(double s, CZorvGePoint3d const& base);
    CZorvGeLine3d& scaleBy(double sx, double sy, double sz, CZorvGePoint3d const& base);
    CZorvGeLine3d& mirror(CZorvGePlane const& plane);
    // About the axis through the origin.
    CZorvGeLine3d& rotateBy(double angle, CZorvGeVector3d const& axis);

    // distanceTo(p, 0.001) < tol (strict).
    bool isOn(CZorvGePoint3d const& p, double tol) const;
    double distanceTo(CZorvGePoint3d const& p, double tol) const;
    double distanceTo(CZorvGeLine3d const& line, double tol) const;
    CZorvGePoint3d closestPointTo(CZorvGePoint3d const& p, double tol) const;
    // The nearest point of this segment to the other; its partner goes to pointOnLine.
    CZorvGePoint3d closestPointTo(CZorvGeLine3d const& line, CZorvGePoint3d& pointOnLine, double tol) const;
    // v = foot - p when the foot of the perpendicular lies on the segment (within tol).
    bool perpVecFromPoint(CZorvGePoint3d& p, CZorvGeVector3d& v, double tol);
    void getPerpLine(CZorvGePoint3d const& p, CZorvGeLine3d& out) const;
    void getPerpPlane(CZorvGePoint3d const& p, CZorvGePlane& out) const;
    CZorvGeVector3d normalAtPlane(CZorvGePlane& pl);

    bool isParallelTo(CZorvGeLine3d const& line, double tol) const;
    bool isColinearTo(CZorvGeLine3d const& line, double tol) const;
    bool isPerpendicularTo(CZorvGeLine3d const& line, double tol) const;

    // The crossing with the plane; bounded by this segment (within 0.001) except in mode
    // kThisUnbounded. A line parallel to the plane gives its start when it lies in the plane
    // (within tol) and otherwise false with out the origin.
    bool intersectWith(CZorvGePlane const& plane, CZorvGePoint3d& out, CZorvGeEntity3d::Intersect mode,
                       double tol) const;

    double length(double from, double to, double tol) const;
    double distAtParam(double t) const;
    // -1 going backwards past the start; forwards past 1 + tol gives 0.
    double paramAtDist(double from, double dist, bool forward, double tol) const;
    double paramAtPoint(CZorvGePoint3d p, double tol) const;
    double distAtPoint(CZorvGePoint3d p, double tol) const;
    CZorvGePoint3d pointAtParam(double t) const;
    CZorvGePoint3d pointAtDist(double d) const;

    // The record: start then end, each a 3D point record (48 bytes).
    void save(CFile* file) const override;
    void read(CFile* file) override;

protected:
    bool closestPoint(CZorvGePoint3d const& p, CZorvGePoint3d& out, double tol) const;

private:
    CZorvGePoint3d m_start;
    CZorvGePoint3d m_end;
};

inline constexpr unsigned int kZorvGeLine3dRecordSize = 48;
