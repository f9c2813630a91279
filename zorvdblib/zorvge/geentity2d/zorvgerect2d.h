#pragma once
// CZorvGeRect2d: a rectangle that may be rotated.
//
// A base corner, a width along the rotated x direction, a height along the rotated y direction
// and a rotation (radians, counter-clockwise), with the opposite (diagonal) corner kept alongside:
// corner = base + R(rotation) * (width, height). Width and height may be negative; the corner then
// lies on the other side. The corners K0..K3 run from the base through the stored diagonal corner
// (counter-clockwise for a positive width and height). Apart from its own construction, corners
// and transforms, the rectangle answers curve questions through its outline: the closed polyline
// K0, K1, K2, K3, whose parameter starts at the base corner.
#include "zorvdb/zorvexport.h"
#include "zorvge/geentity2d/zorvgeentity2d.h"

#include <vector>

class CZorvGeEllipArc2d;
class CZorvGePolyline2d;

class ZORVDB_EXPORT CZorvGeRect2d : public CZorvGeEntity2d {
public:
    // Base and corner at the origin; width, height and rotation 0.
    CZorvGeRect2d();
    CZorvGeRect2d(CZorvGeRect2d const& src);
    CZorvGeRect2d(CZorvGePoint2d const& base, CZorvGeVector2d const& size, double rotation);
    CZorvGeRect2d(CZorvGePoint2d const& base, double width, double height, double rotation);
    ~CZorvGeRect2d() override;
    CZorvGeRect2d& operator=(CZorvGeRect2d const& src);

    CZorvGeRect2d& set(CZorvGePoint2d const& base, CZorvGeVector2d const& size, double rotation);
    CZorvGeRect2d& set(CZorvGePoint2d const& base, double width, double height, double rotation);
    // Store the value and rebuild the corner from base, width, height and rotation.
    CZorvGeRect2d& setWidth(double width);
    CZorvGeRect2d& setHeight(double height);
    // Turns the corner about the base by the change of rotation.
    CZorvGeRect2d& setRotation(double rotation);
    // Moves the rectangle so that its base is p.
    CZorvGeRect2d& setBasePoint(CZorvGePoint2d& p);

    CZorvGePoint2d basePoint() const { return m_base; }
    void getDiagonPoint(CZorvGePoint2d& corner) const { corner = m_corner; }
    double width() const { return m_width; }
    double height() const { return m_height; }
    double rotation() const { return m_rotation; }
    // The fields themselves (property rows are identified by them).
    CZorvGePoint2d& basePointRef() { return m_base; }
    double& widthRef() { return m_width; }
    double& heightRef() { return m_height; }
    double& rotationRef() { return m_rotation; }
    double diagonal() const;
    CZorvGePoint2d centerPoint() const;
    // Clears pts and appends the corners K0..K3; returns 4.
    int getVertex(std::vector<CZorvGePoint2d>& pts) const;
    // The outline: the four corners, bulge 0, widths -1, closed.
    void getPolyline(CZorvGePolyline2d& pl) const;

    // Bases by the point operator; width, height and rotation exactly.
    bool operator==(CZorvGeRect2d const& other) const;
    bool operator!=(CZorvGeRect2d const& other) const;
    // Bases, width and height within tol (<=), rotation strictly within tol.
    bool isEqualTo(CZorvGeRect2d const& other, double const& tol) const;

    // Virtual operations in the base's slot order.
    bool isEqualTo(CZorvGeEntity2d const& other, double const& tol) const override;
    // 1 when p lies on one of the four edges (segment test, strictly below tol).
    int isOn(CZorvGePoint2d const& p, double const& tol) const override;
    CZorvGeEntity2d& scaleBy(double sx, double sy, CZorvGePoint2d const& base) override;
    CZorvGeEntity2d& scaleBy(double factor, CZorvGePoint2d const& base) override;
    // A mirrored rectangle keeps its width and stores its height negated, so that the corner
    // rebuilt from width, height and rotation stays the mirrored corner.
    CZorvGeEntity2d& mirror(CZorvGeLine2d const& axis) override;
    CZorvGeEntity2d& rotateBy(double angle, CZorvGePoint2d const& centre) override;
    CZorvGeEntity2d& translateBy(CZorvGeVector2d const& v) override;
    CZorvGeEntity2d& transformBy(CZorvGeMatrix2d const& m) override;
    bool isInsidePoint(CZorvGePoint2d& p) override;
    double length() override;
    double length(double fromParam, double toParam, double tol) override;
    double paramAtDist(double fromParam, double dist, bool forward, double tol) override;
    double paramAtPoint(CZorvGePoint2d p, double tol) override;
    double distAtParam(double t) override;
    double distAtPoint(CZorvGePoint2d p, double tol) override;
    CZorvGePoint2d pointAtDist(double d) override;
    CZorvGePoint2d pointAtParam(double t) override;
    CZorvGeVector2d normalAtParam(double t) override;
    CZorvGeVector2d normalAtPoint(CZorvGePoint2d p, double tol) override;
    // The nearest edge point; the first of equally near edges wins. A point farther than 1/tol
    // from every edge gives the origin.
    CZorvGePoint2d closestPointTo(CZorvGePoint2d const& p, double tol) const override;
    CZorvGePoint2d closestPointTo(CZorvGeLine2d const& line, CZorvGePoint2d& pointOnLine, double tol) const override;
    double distanceTo(CZorvGeLine2d const& line, double tol) const override;
    double distanceTo(CZorvGePoint2d const& p, double tol) const override;
    double curvatureAtParam(double t) override;
    double curvatureAtPoint(CZorvGePoint2d p, double tol) override;
    bool perpVecFromPoint(CZorvGePoint2d& p, CZorvGeVector2d& v, double tol) override;
    // The record: base point record, width, height, rotation (f64); 44 bytes. The corner is
    // rebuilt on reading. A record that does not fit leaves the rectangle unchanged.
    void save(CFile* file) const override;
    void read(CFile* file) override;

    // Intersections of the outline (as "this") with the argument.
    bool intersectWith(CZorvGeLine2d const& line, int& count, std::vector<CZorvGePoint2d>& points,
                       CZorvGeEntity2d::Intersect mode, double tol) const;
    bool intersectWith(CZorvGeCircArc2d const& arc, int& count, std::vector<CZorvGePoint2d>& points,
                       CZorvGeEntity2d::Intersect mode, double tol) const;
    bool intersectWith(CZorvGeEllipArc2d const& ellipse, int& count, std::vector<CZorvGePoint2d>& points,
                       CZorvGeEntity2d::Intersect mode, double tol) const;
    bool intersectWith(CZorvGePolyline2d const& polyline, int& count, std::vector<CZorvGePoint2d>& points,
                       CZorvGeEntity2d::Intersect mode, double tol) const;

    // Offsets the outline towards the side point (its in-place polyline offset): the base and
    // corner become the offset outline's vertices 0 and 2, width and height the (non-negative)
    // lengths of its first and last edge; the rotation stays. False, and the rectangle
    // unchanged, when the outline has no offset.
    bool offset(CZorvGePoint2d& side, double dist);

private:
    CZorvGePolyline2d outline() const;
    // The corner from base, width, height and rotation, as a read rebuilds it: every change
    // ends with it, so that the rectangle drawn is the one its saved record gives back (a
    // corner mirrored on its own lay a rounding away, one logical unit on the screen).
    void rebuildCorner();

    CZorvGePoint2d m_base;
    double m_width = 0.0;
    double m_height = 0.0;
    double m_rotation = 0.0;
    CZorvGePoint2d m_corner;
};

inline constexpr unsigned int kZorvGeRect2dRecordSize = 44;
