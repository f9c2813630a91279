#pragma once
// CZorvDbLine: the straight segment of a drawing (class type 6). Its trim is the model the
// other curves follow: cut at the intersections with the boundaries, order the cuts along the
// segment, remove the piece under the pick, and hand back a new line when that piece lies
// between two cuts.
#include "zorvdb/dbobject/dbentity/zorvdbcurve.h"
#include "zorvge/geentity2d/zorvgeline2d.h"

class ZORVDB_EXPORT CZorvDbLine : public CZorvDbCurve {
public:
    // Both ends at the origin; no grips.
    explicit CZorvDbLine(CZorvDbDatabase* db = nullptr);
    // From start to end, current database; grips built.
    CZorvDbLine(const CZorvGePoint2d& start, const CZorvGePoint2d& end);
    // Current database, the source's properties and segment; grips built.
    CZorvDbLine(const CZorvDbLine& src);
    ~CZorvDbLine() override;

    // The segment; grips rebuilt.
    CZorvDbLine& operator=(const CZorvDbLine& src);
    // Properties, then (from another line) the segment.
    CZorvDbEntity& operator=(const CZorvDbEntity& other) override;

    // Both ends; the grips and the cached rectangle are left as they were (rubber bands).
    void set(const CZorvGePoint2d& start, const CZorvGePoint2d& end);
    void setStartPoint(const CZorvGePoint2d& p);
    void setEndPoint(const CZorvGePoint2d& p);
    CZorvGePoint2d StartPoint() const { return m_line.startPoint(); }
    CZorvGePoint2d EndPoint() const { return m_line.endPoint(); }
    const CZorvGeLine2d& geLine() const { return m_line; }

    void save() override { saveCurveRecord(); }
    void read() override { readCurveRecord(); }
    // "Shape": X Start, Y Start, X End, Y End.
    void makeProperty() override;
    void Draw(CDC* dc) override;
    // Midpoint, start, end.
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

    CZorvDbEntity* Trim(CZorvGePoint2d& pick, std::vector<CZorvDbEntity*>& boundaries, double tol) override;
    bool Extend(CZorvGePoint2d& pick, std::vector<CZorvDbEntity*>& boundaries, double tol) override;
    bool getOffset(CZorvGePoint2d& side, CZorvDbEntity*& result, double dist) override;

private:
    void setClassInfo();
    // Records the move of one end (0 start, 1 end) to p, then moves it.
    void moveEnd(int which, const CZorvGePoint2d& p);

    CZorvGeLine2d m_line;
};
