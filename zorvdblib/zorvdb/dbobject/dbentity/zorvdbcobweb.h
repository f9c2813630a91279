#pragma once
// CZorvDbCobweb: a spider-web figure (class type 11): an inner and an outer circle about a
// centre and equally spaced wings from the centre to the outer circle, the first at the
// rotation angle. It also serves as a polar array, copying entities into its other wings.
#include "zorvdb/dbobject/dbentity/zorvdbentity.h"

#include <set>

class ZORVDB_EXPORT CZorvDbCobweb : public CZorvDbEntity {
public:
    // Wing counts outside 1..kMaxWings are refused (setters keep the old count, reading fails).
    static constexpr int kMaxWings = 4096;

    // Centre at the origin, radii 1 and 2, 4 wings, rotation 0; grips built.
    explicit CZorvDbCobweb(CZorvDbDatabase* db = nullptr);
    // A wing count out of range gives 4 wings.
    CZorvDbCobweb(const CZorvGePoint2d& centre, double innerRadius, double outerRadius, int wings, double rotation);
    // Current database; the source's properties and values; grips built.
    CZorvDbCobweb(const CZorvDbCobweb& src);
    ~CZorvDbCobweb() override;

    CZorvDbCobweb& operator=(const CZorvDbCobweb& src);
    CZorvDbEntity& operator=(const CZorvDbEntity& other) override;

    // Each stores its values and rebuilds the grips.
    void Set(const CZorvGePoint2d& centre, double inner, double outer, int wings, double rotation);
    void SetCenter(const CZorvGePoint2d& centre);
    void SetInnerRadius(double r);
    void SetOuterRadius(double r);
    void SetRotation(double rotation);
    // False, nothing changed, for a count outside 1..kMaxWings.
    bool SetWings(int wings);

    CZorvGePoint2d Center() const { return m_centre; }
    double InnerRadius() const { return m_inner; }
    double OuterRadius() const { return m_outer; }
    double Rotation() const { return m_rotation; }
    int Wings() const { return m_wings; }
    // 2 pi / wings.
    double GetDivAngle() const;

    CZorvDbCobweb& translateBy(const CZorvGeVector2d& v);
    CZorvDbCobweb& rotateBy(double angle, const CZorvGePoint2d& base);
    CZorvDbCobweb& scaleBy(double s, const CZorvGePoint2d& base);
    CZorvDbCobweb& mirror(const CZorvGeLine2d& line);
    // The entity transforms act through the members above (the matrix form moves the centre
    // and takes rotation and size from the first wing's transformed vector).
    CZorvDbEntity& TransformBy(const CZorvGeMatrix2d& m) override;
    CZorvDbEntity& TranslateBy(const CZorvGeVector2d& v) override { return translateBy(v); }
    CZorvDbEntity& RotateBy(double angle, const CZorvGePoint2d& base) override { return rotateBy(angle, base); }
    CZorvDbEntity& ScaleBy(double sx, double sy, const CZorvGePoint2d& base) override;
    CZorvDbEntity& ScaleBy(double s, const CZorvGePoint2d& base) override { return scaleBy(s, base); }
    CZorvDbEntity& Mirror(const CZorvGeLine2d& axis) override { return mirror(axis); }

    // The first wing whose line from the centre to its outer point holds pt within tol, else -1.
    int GetWingNum(const CZorvGePoint2d& pt, double tol) const;
    // Copies of the entities turned by n wing angles about the centre, added to the database
    // (each with an undo record, the first with the given flag) and drawn.
    void CopyRotate(std::set<CZorvDbEntity*>& ents, int n, bool flag);
    // Copies into every wing but wing 0, counter-clockwise or clockwise.
    void SetEntity(std::set<CZorvDbEntity*>& ents, bool counterClockwise);
    // Copies into every second wing.
    void SetEntity2(std::set<CZorvDbEntity*>& ents, bool counterClockwise);
    void SetEntity(std::set<CZorvDbEntity*>& ents, int n, bool flag) { CopyRotate(ents, n, flag); }
    // Two circles and a line per wing added to the database; the cobweb stays.
    void Explode();

    // wings (i32), centre x, centre y (no point word), inner radius, outer radius, rotation.
    void save() override;
    // A record with a wing count out of range or values that are not finite fails the file.
    void read() override;
    // "Shape": Wings, X Center, Y Center, InnerRadius, OuterRadius, Rotation.
    void makeProperty() override;
    // The box of the grip points.
    CZorvDbRect GetOutRect() override;
    // Two circles, the wings and an 8-pixel mark at the inner point of wing 0.
    void Draw(CDC* dc) override;
    // Centre; inner and outer point of each wing; a handle beyond wing 0.
    void setGripPoints() override;
    int isOn(const CZorvGePoint2d& p, const double& tol) const override;
    // Some grip inside the window (no edge test).
    bool checkInsideOrCross(CZorvGePoint2d& c1, CZorvGePoint2d& c2) override;
    // Every grip inside the window.
    bool checkInside(CZorvGePoint2d& c1, CZorvGePoint2d& c2) override;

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
    bool intersectWith(const CZorvGeLine2d&, int&, std::vector<CZorvGePoint2d>&, CZorvGeEntity2d::Intersect,
                       double) const override
    {
        return false;
    }

private:
    void setClassInfo();
    CZorvGePoint2d wingPoint(int k, double radius) const;

    int m_wings = 4;
    CZorvGePoint2d m_centre;
    double m_inner = 1.0;
    double m_outer = 2.0;
    double m_rotation = 0.0;
};
