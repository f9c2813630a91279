#pragma once
// CZorvGeLine2d: the bounded straight segment from start to end.
//
// The point at parameter t is start + t * (end - start); values outside 0..1 lie on the
// extension. The segment may have zero length; queries that divide by the length then follow
// IEEE arithmetic. Besides being a curve of its own the line carries the kernel's line-line
// intersection and the closest-point searches between a segment and a segment or an arc.
#include "zorvdb/zorvexport.h"
#include "zorvge/geentity2d/zorvgeentity2d.h"

#include <vector>

class CZorvGeEllipArc2d;
class CZorvGePolyline2d;

class ZORVDB_EXPORT CZorvGeLine2d : public CZorvGeEntity2d {
public:
    static const CZorvGeLine2d kXAxis; // (0, 0) to (1, 0)
    static const CZorvGeLine2d kYAxis; // (0, 0) to (0, 1)

    // Both ends at the origin.
    CZorvGeLine2d();
    CZorvGeLine2d(CZorvGeLine2d const& src);
    CZorvGeLine2d(CZorvGePoint2d const& start, CZorvGePoint2d const& end);
    // end = start + v.
    CZorvGeLine2d(CZorvGePoint2d const& start, CZorvGeVector2d const& v);
    ~CZorvGeLine2d() override;
    CZorvGeLine2d& operator=(CZorvGeLine2d const& src);

    CZorvGeLine2d& set(CZorvGePoint2d const& start, CZorvGePoint2d const& end);
    CZorvGeLine2d& set(CZorvGePoint2d const& start, CZorvGeVector2d const& v);

    CZorvGePoint2d startPoint() const { return m_start; }
    CZorvGePoint2d endPoint() const { return m_end; }
    void getPoints(CZorvGePoint2d& start, CZorvGePoint2d& end) const;
    CZorvGePoint2d midPoint() const;
    // The stored end points themselves, for editors that change a coordinate in place.
    CZorvGePoint2d& startRef() { return m_start; }
    CZorvGePoint2d& endRef() { return m_end; }
    // The unit vector (end - start) / length.
    CZorvGeVector2d direction() const;

    // Both ends compared with the point operators; a reversed segment is not equal.
    bool operator==(CZorvGeLine2d const& other) const;
    bool operator!=(CZorvGeLine2d const& other) const;
    // Each coordinate of both ends within tol (<=); no reversal.
    bool isEqualTo(CZorvGeLine2d const& other, double const& tol) const;
    // The unit directions differ by at most tol: the same direction and sense.
    bool isParallelTo(CZorvGeLine2d const& other, double tol) const;
    // The sum of the unit directions is at most tol: the lines run in opposite senses.
    bool isColinearTo(CZorvGeLine2d const& other, double tol) const;
    bool isPerpendicularTo(CZorvGeLine2d const& other, double tol) const;

    // Virtual operations in the base's slot order.
    bool isEqualTo(CZorvGeEntity2d const& other, double const& tol) const override;
    // 1 when the distance from the segment is strictly below tol.
    int isOn(CZorvGePoint2d const& p, double const& tol) const override;
    CZorvGeEntity2d& scaleBy(double sx, double sy, CZorvGePoint2d const& base) override;
    CZorvGeEntity2d& scaleBy(double factor, CZorvGePoint2d const& base) override;
    CZorvGeEntity2d& mirror(CZorvGeLine2d const& axis) override;
    CZorvGeEntity2d& rotateBy(double angle, CZorvGePoint2d const& centre) override;
    CZorvGeEntity2d& translateBy(CZorvGeVector2d const& v) override;
    CZorvGeEntity2d& transformBy(CZorvGeMatrix2d const& m) override;
    double length() override;
    double length(double fromParam, double toParam, double tol) override;
    double paramAtDist(double fromParam, double dist, bool forward, double tol) override;
    // -1.0 for a point off the segment.
    double paramAtPoint(CZorvGePoint2d p, double tol) override;
    double distAtParam(double t) override;
    // |p - start|, whether p lies on the line or not.
    double distAtPoint(CZorvGePoint2d p, double tol) override;
    // Never beyond the end; a negative distance lies before the start.
    CZorvGePoint2d pointAtDist(double d) override;
    // Not clamped.
    CZorvGePoint2d pointAtParam(double t) override;
    // The direction turned clockwise by a right angle, whatever the argument.
    CZorvGeVector2d normalAtParam(double t) override;
    CZorvGeVector2d normalAtPoint(CZorvGePoint2d p, double tol) override;
    CZorvGePoint2d closestPointTo(CZorvGePoint2d const& p, double tol) const override;
    CZorvGePoint2d closestPointTo(CZorvGeLine2d const& other, CZorvGePoint2d& q, double tol) const override;
    double distanceTo(CZorvGeLine2d const& other, double tol) const override;
    double distanceTo(CZorvGePoint2d const& p, double tol) const override;
    double curvatureAtParam(double t) override;
    double curvatureAtPoint(CZorvGePoint2d p, double tol) override;
    // v = p - the foot of the perpendicular on the infinite line.
    bool perpVecFromPoint(CZorvGePoint2d& p, CZorvGeVector2d& v, double tol) override;
    // The record: start and end point records, 40 bytes.
    void save(CFile* file) const override;
    void read(CFile* file) override;

    // The nearest point of this segment to the arc; its partner on the arc goes to q.
    CZorvGePoint2d closestPointTo(CZorvGeCircArc2d const& arc, CZorvGePoint2d& q, double tol) const;

    // The perpendicular through p, from the right side of this line to its left,
    // 2e9 * |end - start| long and centred on p.
    void getPerpLine(CZorvGePoint2d const& p, CZorvGeLine2d& out) const;

    // Line-line intersection. The out-point receives the crossing of the two infinite lines as
    // soon as they meet, even when the bound check of the mode then answers false.
    bool intersectWith(CZorvGeLine2d const& other, CZorvGePoint2d& out, CZorvGeEntity2d::Intersect mode,
                       double tol) const;
    // The same; on success count = 1 and the point is appended (the list is not cleared).
    bool intersectWith(CZorvGeLine2d const& other, int& count, std::vector<CZorvGePoint2d>& points,
                       CZorvGeEntity2d::Intersect mode, double tol) const;
    // Clears the list and hands the work to the arc.
    bool intersectWith(CZorvGeCircArc2d const& arc, int& count, std::vector<CZorvGePoint2d>& points,
                       CZorvGeEntity2d::Intersect mode, double tol) const;
    // Clears the list and hands the work to the ellipse (its form for a line, at most two points).
    bool intersectWith(CZorvGeEllipArc2d const& ellipse, int& count, std::vector<CZorvGePoint2d>& points,
                       CZorvGeEntity2d::Intersect mode, double tol) const;
    // Clears the list and hands the work to the polyline.
    bool intersectWith(CZorvGePolyline2d const& polyline, int& count, std::vector<CZorvGePoint2d>& points,
                       CZorvGeEntity2d::Intersect mode, double tol) const;

    // The common part of two collinear segments of opposite sense, as a new line the caller
    // owns; false (result untouched) when there is none.
    bool overlap(CZorvGeLine2d const& other, CZorvGeLine2d*& result, double tol) const;
    // Moves the segment parallel to itself by dist towards the pick point (away from it for a
    // negative dist); dist 0 means the pick point's distance. Always true.
    bool offset(CZorvGePoint2d& side, double dist);

protected:
    // The foot of the perpendicular from p when it lies on the segment; otherwise false and
    // the foot untouched.
    bool closestPoint(CZorvGePoint2d const& p, CZorvGePoint2d& foot) const;

private:
    double segmentLength() const;

    CZorvGePoint2d m_start;
    CZorvGePoint2d m_end;
};

inline constexpr unsigned int kZorvGeLine2dRecordSize = 40;
