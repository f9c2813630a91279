#pragma once
// CZorvDbCurve: the base of the drawing entities whose shape is one curve of the geometry
// kernel (line, arc, circle, box, polyline and the curves still to come). It holds a reference
// to the concrete class's embedded kernel curve and hands the curve queries to it, gives the
// curves their bounding rectangle from the grip points, their closed test, their role as hatch
// boundaries and the drawing-file record that line, arc, circle and box share: object part,
// entity part, then the kernel curve's own record.
#include "zorvdb/dbobject/dbentity/zorvdbentity.h"
#include "zorvdb/zorvexport.h"

#include <initializer_list>
#include <memory>
#include <utility>

class CZorvGePolyline2d;
class CZorvGeLine2d;
class CZorvGeCircArc2d;
class CZorvGeEllipArc2d;

// The kernel geometry that another entity offers to an intersection: its line, circular arc,
// elliptical arc or a polyline (its own, or one made for the occasion from a box, a rounded
// spline, a cubic spline or a spiral). Nothing for kinds that do not intersect.
struct ZORVDB_EXPORT ZorvDbCurveArgument {
    const CZorvGeLine2d* line = nullptr;
    const CZorvGeCircArc2d* arc = nullptr;
    const CZorvGeEllipArc2d* ellipse = nullptr;
    const CZorvGePolyline2d* polyline = nullptr;
    std::shared_ptr<CZorvGePolyline2d> made;

    // False when `other` offers no geometry.
    bool resolve(CZorvDbEntity& other);
};

class ZORVDB_EXPORT CZorvDbCurve : public CZorvDbEntity {
public:
    // Class type 1; the concrete class binds its kernel curve.
    explicit CZorvDbCurve(CZorvDbDatabase* db = nullptr);
    // The entity base and the display-points flag; the concrete class binds its own curve.
    CZorvDbCurve(const CZorvDbCurve& src);
    ~CZorvDbCurve() override;
    // The source's kernel curve assigned to this one (same kind expected); properties, grips
    // and the display-points flag are left alone.
    CZorvDbCurve& operator=(const CZorvDbCurve& src);

    double length();
    double length(double fromParam, double toParam, double tol);
    double paramAtDist(double fromParam, double dist, bool forward, double tol);
    double paramAtPoint(CZorvGePoint2d pt, double tol);
    CZorvGePoint2d pointAtParam(double t);
    CZorvGeVector2d normalAtParam(double t);
    CZorvGeVector2d normalAtPoint(CZorvGePoint2d pt, double tol);
    CZorvGePoint2d closestPointTo(const CZorvGePoint2d& pt, double tol) const;
    bool PerpVecFromPoint(CZorvGePoint2d& pt, CZorvGeVector2d& vec, double tol);

    // The box of the grip points (the empty rectangle without grips).
    CZorvDbRect GetOutRect() override;
    // Tells the hatches bounded by this curve that it changed.
    void OnCurveChanged() override;
    void Draw(CDC*) override {}
    // The kernel curve's own test.
    int isOn(const CZorvGePoint2d& p, const double& tol) const override;
    bool IsCurveEntity() const override { return true; }
    // Circle and box are closed; polylines answer by their geometry; other curves are open.
    bool IsClosedCurve() const override;
    int IsBoundary() const override { return boundaryFlag(); }
    // Does nothing here; a polyline reverses its direction.
    virtual void Reverse() {}
    // The intersections with a polyline; the base finds none.
    virtual bool intersectWith(const CZorvGePolyline2d& pl, int& count, std::vector<CZorvGePoint2d>& points,
                               CZorvGeEntity2d::Intersect mode, double tol) const;
    using CZorvDbEntity::intersectWith;

    // (Whoever changes the geometry through this finds the grips made for it as it was.)
    CZorvGeEntity2d* curveGeometry() override
    {
        settleGrips();
        return m_geometry;
    }
    const CZorvGeEntity2d* geometry() const { return m_geometry; }
    void invalidateCurveCache() override { m_displayPointsValid = false; }
    bool displayPointsValid() const { return m_displayPointsValid; }

protected:
    void bindGeometry(CZorvGeEntity2d* geometry) { m_geometry = geometry; }
    // The record shared by line, arc, circle and box; reading rebuilds the grips.
    void saveCurveRecord();
    void readCurveRecord();
    // By the other entity's class type, its geometry to this class's kernel-typed forms;
    // false, nothing added, for kinds that offer none.
    bool intersectEntity(CZorvDbEntity& other, int& count, std::vector<CZorvGePoint2d>& points,
                         CZorvGeEntity2d::Intersect mode, double tol) const;
    // Crossing test of the four edges of the window (c1, (c2.x, c1.y), c2, (c1.x, c2.y)).
    bool crossesWindow(const CZorvGePoint2d& c1, const CZorvGePoint2d& c2) const;
    // One row of "Shape": its label, the value shown and the field it stands for.
    struct ShapeRow {
        ShapeRow(const wchar_t* label, double* field) : name(label), value(*field), id(field) {}
        // A value shown as a real for a field of another type.
        ShapeRow(const wchar_t* label, double shown, const void* field) : name(label), value(shown), id(field) {}
        const wchar_t* name;
        double value;
        const void* id;
    };
    // The base's groups, then "Shape" with one "%f" row (kind 1) per field, identified by the
    // field's address.
    void makeShapeRows(std::initializer_list<ShapeRow> rows);

    bool m_displayPointsValid = false;

private:
    CZorvGeEntity2d* m_geometry = nullptr;
};

class CZorvDbFiler;
// Reading a drawing: true when every coordinate and measure of the curve record just read is a
// finite number; otherwise the reading fails with the reason (a vertex at infinity is damage).
bool ZorvDbCheckFiniteCurve(CZorvDbFiler& f, const CZorvGeEntity2d& curve);

// World to logical units: times _dDispScale, truncated toward zero, clamped to the int range.
ZORVDB_EXPORT LONG ZorvDbLogical(double world);
ZORVDB_EXPORT CPoint ZorvDbLogical(const CZorvGePoint2d& world);
