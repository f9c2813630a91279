#pragma once
// CZorvDbCircle: the full circle of a drawing (class type 3), a circular arc whose angles stay
// 0 and 2 pi. It draws with the device context's angle arc; trimming turns it into an arc.
#include "zorvdb/dbobject/dbentity/zorvdbcircarcbase.h"

class ZORVDB_EXPORT CZorvDbCircle : public CZorvDbCircArcBase {
public:
    // The unit circle; no grips.
    explicit CZorvDbCircle(CZorvDbDatabase* db = nullptr);
    // Current database, the source's properties and circle; grips built.
    CZorvDbCircle(const CZorvDbCircle& src);
    CZorvDbCircle(const CZorvGePoint2d& centre, double radius);
    ~CZorvDbCircle() override;

    CZorvDbCircle& operator=(const CZorvDbCircle& src);
    CZorvDbEntity& operator=(const CZorvDbEntity& other) override;

    void setCenter(const CZorvGePoint2d& centre);
    void setRadius(double radius);

    // "Shape": X Center, Y Center, Radius.
    void makeProperty() override;
    // MoveTo the point at angle 0, then AngleArc over the full turn.
    void Draw(CDC* dc) override;
    // Centre, then the quadrant points at 0, 90, 180 and 270 degrees.
    void setGripPoints() override;
    bool checkInsideOrCross(CZorvGePoint2d& c1, CZorvGePoint2d& c2) override;
    bool checkInside(CZorvGePoint2d& c1, CZorvGePoint2d& c2) override;

    // The circle becomes a new arc without the picked piece; the circle is marked erased.
    CZorvDbEntity* Trim(CZorvGePoint2d& pick, std::vector<CZorvDbEntity*>& boundaries, double tol) override;
    bool getOffset(CZorvGePoint2d& side, CZorvDbEntity*& result, double dist) override;

private:
    void setClassInfo();
};
