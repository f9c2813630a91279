#pragma once
// CZorvDbPolyCurve: the base of the curve entities that a kernel curve realises as an
// approximating polyline (the rounded spline and the spiral). Their extent, crossing test,
// intersections and explosion all work on that polyline as it was last built.
#include "zorvdb/dbobject/dbentity/zorvdbcurve.h"

class ZORVDB_EXPORT CZorvDbPolyCurve : public CZorvDbCurve {
public:
    // The approximating polyline as it was last built.
    virtual const CZorvGePolyline2d& approximation() const = 0;

    void save() override { saveCurveRecord(); }
    void read() override { readCurveRecord(); }
    // The box of the polyline's vertices (bulges not taken into account); empty without any.
    CZorvDbRect GetOutRect() override;
    // A vertex inside the window, or an edge of the window meets the polyline.
    bool checkInsideOrCross(CZorvGePoint2d& c1, CZorvGePoint2d& c2) override;
    // Every grip inside the window (true for no grips).
    bool checkInside(CZorvGePoint2d& c1, CZorvGePoint2d& c2) override;

    // Each appends the points found and sets count to their number.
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

    // One line per straight segment and one arc per bulged segment of the polyline, with this
    // entity's properties, added to its database with one undo record each (the first opens the
    // group). The entity itself stays.
    void Explode();

protected:
    using CZorvDbCurve::CZorvDbCurve;
};

// Adds the lines and arcs of a polyline's segments to `source`'s database with its properties,
// each with an undo record of an added entity; the number added.
ZORVDB_EXPORT int ZorvDbExplodePolyline(const CZorvGePolyline2d& pl, CZorvDbEntity& source);
