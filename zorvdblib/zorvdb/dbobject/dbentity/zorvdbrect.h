#pragma once
// CZorvDbRect: the axis-parallel rectangle of the drawing, held as four edge values.
//
// It is both a drawing entity (class type 16, stored in the drawing file) and the value type of
// every bounding rectangle (GetOutRect answers one by value; such values are never added to a
// database). As a bounding rectangle, top holds the smallest y, bottom the largest y, left the
// smallest x and right the largest x (device-style names: top is numerically less than
// bottom). Made from two corners, the rectangle keeps them in the order received: top and left
// come from the first corner, bottom and right from the second.
#include "mfc/atltypes.h"
#include "zorvdb/dbobject/dbentity/zorvdbentity.h"
#include "zorvdb/zorvexport.h"
#include "zorvge/gemath/zorvgematrix2d.h"
#include "zorvge/gemath/zorvgepoint2d.h"

class CZorvGePolyline2d;

class ZORVDB_EXPORT CZorvDbRect : public CZorvDbEntity {
public:
    // An entity of `db` (null: the current database) with all four edges 0.
    explicit CZorvDbRect(CZorvDbDatabase* db = nullptr);
    // An entity of the current database: top = first.y, left = first.x, bottom = second.y,
    // right = second.x, without reordering; the grips are built.
    CZorvDbRect(CZorvGePoint2d const& first, CZorvGePoint2d const& second);
    // A new entity of the current database with the other's layer, linetype, colour, line
    // weight and edges; the grips are built.
    CZorvDbRect(const CZorvDbRect& other);
    ~CZorvDbRect() override;

    // The edges; the grips are rebuilt.
    CZorvDbRect& operator=(const CZorvDbRect& other);
    // The entity properties, then, from another rectangle, its edges.
    CZorvDbEntity& operator=(const CZorvDbEntity& other) override;

    CZorvGePoint2d LeftTop() const { return CZorvGePoint2d(left, top); }
    CZorvGePoint2d RightBottom() const { return CZorvGePoint2d(right, bottom); }
    CZorvGePoint2d LeftBottom() const { return CZorvGePoint2d(left, bottom); }
    CZorvGePoint2d RightTop() const { return CZorvGePoint2d(right, top); }
    double Width() const;
    double Height() const;
    void setLeftTop(const CZorvGePoint2d& p);
    void setRightBottom(const CZorvGePoint2d& p);

    // Logical units of the display: each edge times _dDispScale, truncated toward zero.
    operator CRect() const;
    // The same for the rectangle CZorvDbRect(first, second) would be, without making one.
    static CRect LogicalRect(CZorvGePoint2d const& first, CZorvGePoint2d const& second);
    RECT GetDevRect() const;

    // Exact comparison: no width or no height.
    bool isRectEmpty() const { return right == left || bottom == top; }
    bool isPtInRect(const CZorvGePoint2d& p) const;
    // Appends the outline (left, top), (right, top), (right, bottom), (left, bottom), closed.
    void getPolyline(CZorvGePolyline2d& out) const;

    // The rectangle's own transforms (each answers this rectangle; none rebuilds the grips).
    CZorvDbRect& translateBy(const CZorvGeVector2d& v);
    // The centre turns about `base`; the rectangle stays axis-parallel, its size unchanged.
    CZorvDbRect& rotateBy(double angle, const CZorvGePoint2d& base);
    CZorvDbRect& scaleBy(double s, const CZorvGePoint2d& base);
    CZorvDbRect& scaleBy(double sx, double sy, const CZorvGePoint2d& base);
    CZorvDbRect& mirror(const CZorvGeLine2d& axis);

    // The entity base's transforms reach the rectangle's own; a general matrix does nothing.
    CZorvDbEntity& TranslateBy(const CZorvGeVector2d& v) override { return translateBy(v); }
    CZorvDbEntity& RotateBy(double angle, const CZorvGePoint2d& base) override { return rotateBy(angle, base); }
    CZorvDbEntity& ScaleBy(double sx, double sy, const CZorvGePoint2d& base) override
    {
        return scaleBy(sx, sy, base);
    }
    CZorvDbEntity& ScaleBy(double s, const CZorvGePoint2d& base) override { return scaleBy(s, base); }
    CZorvDbEntity& Mirror(const CZorvGeLine2d& axis) override { return mirror(axis); }

    // Object header, entity part, then top, bottom, left and right as f64; reading rebuilds
    // the grips.
    void save() override;
    void read() override;
    // The entity's groups, then "Shape": Top, Bottom, Left, Right.
    void makeProperty() override;
    // The outline with the entity's pen; the inside is never filled. Nothing when not visible.
    void Draw(CDC* dc) override;
    // Nine grips: centre, the four edge middles (bottom, right, top, left), then the corners
    // (left, bottom), (right, bottom), (right, top), (left, top); the entity rectangle follows.
    void setGripPoints() override;
    // 1 when one of the four edges holds the point.
    int isOn(const CZorvGePoint2d& p, const double& tol) const override;
    bool checkInsideOrCross(CZorvGePoint2d& c1, CZorvGePoint2d& c2) override;
    bool checkInside(CZorvGePoint2d& c1, CZorvGePoint2d& c2) override;
    // Through the outline. With another entity: its line, circular or elliptical arc, polyline,
    // or the polyline of a rounded spline or spiral; other kinds give false.
    bool intersectWith(CZorvDbEntity& other, int& count, std::vector<CZorvGePoint2d>& points,
                       CZorvGeEntity2d::Intersect mode, double tol) const override;
    bool intersectWith(const CZorvGeEllipArc2d& arc, int& count, std::vector<CZorvGePoint2d>& points,
                       CZorvGeEntity2d::Intersect mode, double tol) const override;
    bool intersectWith(const CZorvGeCircArc2d& arc, int& count, std::vector<CZorvGePoint2d>& points,
                       CZorvGeEntity2d::Intersect mode, double tol) const override;
    bool intersectWith(const CZorvGeLine2d& line, int& count, std::vector<CZorvGePoint2d>& points,
                       CZorvGeEntity2d::Intersect mode, double tol) const override;

    double top = 0.0;
    double bottom = 0.0;
    double left = 0.0;
    double right = 0.0;

    // The last move, rotation, mirror or scaling a rectangle tracker applied (not saved; the
    // identity for a new rectangle or a copy; the assignment leaves it alone).
    const CZorvGeMatrix2d& matrix() const { return m_matrix; }
    void setMatrix(const CZorvGeMatrix2d& m) { m_matrix = m; }

private:
    CZorvGeMatrix2d m_matrix;

    void setClassInfo();
};
