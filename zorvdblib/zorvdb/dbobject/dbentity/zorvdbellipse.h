#pragma once
// CZorvDbEllipse: the full ellipse of a drawing (class type 4). It always covers the whole turn;
// trimming turns it into an elliptical arc.
#include "zorvdb/dbobject/dbentity/zorvdbellipsebase.h"

class CZorvDbCircle;

class ZORVDB_EXPORT CZorvDbEllipse : public CZorvDbEllipseBase {
public:
    // The unit circle as an ellipse; no grips.
    explicit CZorvDbEllipse(CZorvDbDatabase* db = nullptr);
    // Current database; the source's properties and geometry; grips built.
    CZorvDbEllipse(const CZorvDbEllipse& src);
    // The circle's properties; its arc as an ellipse (both radii its radius, major axis along x).
    explicit CZorvDbEllipse(const CZorvDbCircle& circle);
    // set(centre, majorAxis, ratio).
    CZorvDbEllipse(const CZorvGePoint2d& centre, const CZorvGeVector2d& majorAxis, double ratio);
    ~CZorvDbEllipse() override;

    CZorvDbEllipse& operator=(const CZorvDbEllipse& src);
    CZorvDbEntity& operator=(const CZorvDbEntity& other) override;

    // Centre c, major axis along v with radius |v|, minor radius |v| x ratio; the angles stay.
    bool set(const CZorvGePoint2d& c, const CZorvGeVector2d& v, double ratio);
    void get(CZorvGePoint2d& c, CZorvGeVector2d& v, double& ratio) const;
    // Major radius |v|, axes along v; the minor radius stays. The caller's vector is left as the
    // unit vector (normalised in place).
    void SetVecMajorAxis(CZorvGeVector2d& v);
    // The minor-axis direction times the minor radius.
    CZorvGeVector2d VecMinorAxis() const { return m_ell.minorAxis() * m_ell.minorRadius(); }
    // The kernel's start point: in the ellipse's own frame, the centre not added.
    CZorvGePoint2d StartPoint() const { return m_ell.startPoint(); }

    // The whole ellipse: _wArcRes + 1 points, the last equal to the first.
    void InitGrVertexArray() override;
    void DrawA(CDC* dc) override;
    // Centre and the four axis ends.
    void setGripPoints() override;
    // An axis end inside, or an edge of the window meets the outline.
    bool checkInsideOrCross(CZorvGePoint2d& c1, CZorvGePoint2d& c2) override;
    // Every axis end inside and no edge meets the outline.
    bool checkInside(CZorvGePoint2d& c1, CZorvGePoint2d& c2) override;
    // Appends the points; count becomes the size of the whole list.
    bool intersectWith(const CZorvGeLine2d& line, int& count, std::vector<CZorvGePoint2d>& points,
                       CZorvGeEntity2d::Intersect mode, double tol) const override;
    using CZorvDbEllipseBase::intersectWith;

    // The elliptical arc left when the picked piece between two cuts goes; this ellipse is
    // marked erased. Null (nothing changes) with fewer than two cuts.
    CZorvDbEntity* Trim(CZorvGePoint2d& pick, std::vector<CZorvDbEntity*>& boundaries, double tol) override;

protected:
    CZorvDbEllipseBase* makeEmpty() const override { return new CZorvDbEllipse(static_cast<CZorvDbDatabase*>(nullptr)); }

private:
    void setClassInfo() { bindEllipse(ZorvDb::kEllipse); }
};
