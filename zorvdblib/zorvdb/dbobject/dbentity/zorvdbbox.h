#pragma once
// CZorvDbBox: the rotated rectangle of a drawing (class type 26), a curve whose shape is the
// kernel's rectangle: a base corner, a signed width and height and a rotation. Other curves
// meet it through its outline polyline.
#include "zorvdb/dbobject/dbentity/zorvdbcurve.h"
#include "zorvge/geentity2d/zorvgerect2d.h"

class CZorvDbPolyline;

class ZORVDB_EXPORT CZorvDbBox : public CZorvDbCurve {
public:
    // The kernel's default rectangle (everything at the origin, 0); no grips.
    explicit CZorvDbBox(CZorvDbDatabase* db = nullptr);
    // Current database; width = diagonal.x, height = diagonal.y, rotation 0; grips built.
    CZorvDbBox(const CZorvGePoint2d& base, const CZorvGeVector2d& diagonal);
    CZorvDbBox(const CZorvGePoint2d& base, double width, double height, double rotation);
    // Current database, the other's properties and rectangle; grips built.
    CZorvDbBox(const CZorvDbBox& other);
    ~CZorvDbBox() override;

    CZorvDbBox& operator=(const CZorvDbBox& other);
    CZorvDbEntity& operator=(const CZorvDbEntity& other) override;

    // Setters; each rebuilds the grips.
    void Set(const CZorvGePoint2d& base, const CZorvGeVector2d& diagonal, double rotation);
    void Set(const CZorvGePoint2d& base, double width, double height, double rotation);
    void SetBasePoint(const CZorvGePoint2d& p);
    // Width and height become the coordinate differences; the rotation becomes 0.
    void SetDiagonalPoint(const CZorvGePoint2d& p);
    void SetWidth(double width);
    void SetHeight(double height);
    void SetRotation(double rotation);

    double Width() const { return m_rect.width(); }
    double Height() const { return m_rect.height(); }
    double Rotation() const { return m_rect.rotation(); }
    double Diagonal() const { return m_rect.diagonal(); }
    CZorvGePoint2d BasePoint() const { return m_rect.basePoint(); }
    void GetDiagonPoint(CZorvGePoint2d& p) const { m_rect.getDiagonPoint(p); }
    // The outline: the polyline emptied, the four corners, closed.
    void GetPolyline(CZorvGePolyline2d& pl) const { m_rect.getPolyline(pl); }
    // The target takes this box's properties and outline; not added, grips not rebuilt.
    void ConvertToPolyline(CZorvDbPolyline& target) const;
    const CZorvGeRect2d& geRect() const { return m_rect; }

    void save() override { saveCurveRecord(); }
    void read() override { readCurveRecord(); }
    // "Shape": X Base, Y Base, Width, Height, Rotation.
    void makeProperty() override;
    // The four edges, nothing filled.
    void Draw(CDC* dc) override;
    // Corner 1, middle 1-2, corner 2, middle 2-3, corner 3, middle 3-4, corner 4, middle 4-1.
    void setGripPoints() override;
    bool checkInsideOrCross(CZorvGePoint2d& c1, CZorvGePoint2d& c2) override;
    bool checkInside(CZorvGePoint2d& c1, CZorvGePoint2d& c2) override;

    // Each appends the points found (the list is not cleared) and sets count to their number.
    bool intersectWith(CZorvDbEntity& other, int& count, std::vector<CZorvGePoint2d>& points,
                       CZorvGeEntity2d::Intersect mode, double tol) const override;
    bool intersectWith(const CZorvGeEllipArc2d& arc, int& count, std::vector<CZorvGePoint2d>& points,
                       CZorvGeEntity2d::Intersect mode, double tol) const override;
    bool intersectWith(const CZorvGeCircArc2d& arc, int& count, std::vector<CZorvGePoint2d>& points,
                       CZorvGeEntity2d::Intersect mode, double tol) const override;
    bool intersectWith(const CZorvGeLine2d& line, int& count, std::vector<CZorvGePoint2d>& points,
                       CZorvGeEntity2d::Intersect mode, double tol) const override;
    bool intersectWith(const CZorvGePolyline2d& pl, int& count, std::vector<CZorvGePoint2d>& points,
                       CZorvGeEntity2d::Intersect mode, double tol) const override;

    // A new box of the current database (its current properties) offset towards the side.
    bool getOffset(CZorvGePoint2d& side, CZorvDbEntity*& result, double dist) override;

private:
    void setClassInfo();

    CZorvGeRect2d m_rect;
};
