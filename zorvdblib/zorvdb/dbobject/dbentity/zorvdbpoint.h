#pragma once
// CZorvDbPoint: a single point of a drawing (class type 14), drawn as a marker of one of
// fifteen display modes, sized in world units or by the drawing's point size in pixels.
#include "zorvdb/dbobject/dbentity/zorvdbentity.h"

class ZORVDB_EXPORT CZorvDbPoint : public CZorvDbEntity {
public:
    explicit CZorvDbPoint(CZorvDbDatabase* db = nullptr);
    explicit CZorvDbPoint(const CZorvGePoint2d& position);
    // Current database; the source's properties and fields; no grips.
    CZorvDbPoint(const CZorvDbPoint& src);
    ~CZorvDbPoint() override;

    // Position, size, fill, display mode and flag; grips untouched.
    CZorvDbPoint& operator=(const CZorvDbPoint& src);
    CZorvDbEntity& operator=(const CZorvDbEntity& other) override;

    void Set(double x, double y) { m_position.set(x, y); }
    void SetPosition(const CZorvGePoint2d& p) { m_position = p; }
    CZorvGePoint2d Position() const { return m_position; }
    void SetSize(double size) { m_size = size; }
    double Size() const { return m_size; }
    void SetFillMode(bool fill) { m_fill = fill; }
    bool FillMode() const { return m_fill; }
    // Modes above 14 store 0.
    void SetPdMode(int mode) { m_mode = mode > 14 ? 0 : mode; }
    int PdMode() const { return m_mode; }
    // Stores the byte and answers the previous one.
    unsigned char SetFlag(const unsigned char& flag);
    unsigned char GetFlag() const { return m_flag; }

    // Object part, entity part, size, fill, flag, position (the display mode is not stored).
    void save() override;
    void read() override;
    // The degenerate rectangle at the position.
    CZorvDbRect GetOutRect() override;
    void Draw(CDC* dc) override;
    void setGripPoints() override;
    int isOn(const CZorvGePoint2d& p, const double& tol) const override;
    bool checkInsideOrCross(CZorvGePoint2d& c1, CZorvGePoint2d& c2) override;
    bool checkInside(CZorvGePoint2d& c1, CZorvGePoint2d& c2) override;
    // A point meets nothing.
    bool intersectWith(CZorvDbEntity&, int&, std::vector<CZorvGePoint2d>&, CZorvGeEntity2d::Intersect, double) const override
    {
        return false;
    }
    bool intersectWith(const CZorvGeEllipArc2d&, int&, std::vector<CZorvGePoint2d>&, CZorvGeEntity2d::Intersect,
                       double) const override
    {
        return false;
    }
    bool intersectWith(const CZorvGeCircArc2d&, int&, std::vector<CZorvGePoint2d>&, CZorvGeEntity2d::Intersect,
                       double) const override
    {
        return false;
    }
    bool intersectWith(const CZorvGeLine2d&, int&, std::vector<CZorvGePoint2d>&, CZorvGeEntity2d::Intersect, double) const override
    {
        return false;
    }

    // The transforms move the position; size and mode stay.
    CZorvDbEntity& TransformBy(const CZorvGeMatrix2d& m) override;
    CZorvDbEntity& TranslateBy(const CZorvGeVector2d& v) override;
    CZorvDbEntity& RotateBy(double angle, const CZorvGePoint2d& base) override;
    CZorvDbEntity& ScaleBy(double sx, double sy, const CZorvGePoint2d& base) override;
    CZorvDbEntity& ScaleBy(double s, const CZorvGePoint2d& base) override;
    CZorvDbEntity& Mirror(const CZorvGeLine2d& axis) override;

private:
    void setClassInfo();

    CZorvGePoint2d m_position;
    double m_size = 0.0;
    bool m_fill = false;
    int m_mode = 0;
    unsigned char m_flag = 0;
};
