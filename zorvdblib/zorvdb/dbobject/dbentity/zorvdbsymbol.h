#pragma once
// CZorvDbSymbol: the placement of a symbol definition of the symbol table (class type 28): a
// position with a direction, a midpoint and a mid direction, x and y scale, rotation and slant.
// It keeps and stores its placement, offers two grips and transforms its position; its list of
// symbol entities stays empty, so it draws nothing and is hit nowhere.
#include "zorvdb/dbobject/dbentity/zorvdbentity.h"
#include "zorvge/gemath/zorvgematrix2d.h"
#include "zorvge/gemath/zorvgevector2d.h"

class CZorvDbSymbolTableRecord;

class ZORVDB_EXPORT CZorvDbSymbol : public CZorvDbEntity {
public:
    static constexpr std::size_t kNameUnits = 81;

    explicit CZorvDbSymbol(CZorvDbDatabase* db = nullptr);
    // Current database; the source's placement (operator=).
    CZorvDbSymbol(const CZorvDbSymbol& src);
    ~CZorvDbSymbol() override;

    // The placement, the definition and its name (the source's own name when it has none).
    CZorvDbSymbol& operator=(const CZorvDbSymbol& src);
    CZorvDbEntity& operator=(const CZorvDbEntity& other) override;

    // These mark the symbol entities for rebuilding.
    void SetSymbolTableRecord(CZorvDbSymbolTableRecord* record);
    void SetPosition(const CZorvGePoint2d& p);
    void SetRotation(double rotation);
    // An sy of exactly 0 takes sx.
    void SetScale(double sx, double sy);
    // These store only. The second argument of SetSlant is not kept.
    void SetMidpoint(const CZorvGePoint2d& p) { m_midpoint = p; }
    void SetDirection(const CZorvGeVector2d& v) { m_direction = v; }
    void SetMidDirection(const CZorvGeVector2d& v) { m_midDirection = v; }
    void SetSlant(double slant, bool = false) { m_slant = slant; }

    CZorvDbSymbolTableRecord* SymbolTableRecord() const { return m_record; }
    const wchar_t* SymbolName() const { return m_name; }
    CZorvGePoint2d Position() const { return m_position; }
    CZorvGeVector2d Direction() const { return m_direction; }
    CZorvGePoint2d MidPoint() const { return m_midpoint; }
    CZorvGeVector2d MidDirection() const { return m_midDirection; }
    CZorvGeVector2d Scale() const { return m_scale; }
    double Rotation() const { return m_rotation; }
    double Slant() const { return m_slant; }
    bool IsFixWidthSlant() const { return m_fixedWidthSlant; }
    bool IsDirty() const { return m_dirty; }

    // Scaling, rotation, then translation to the position (the slant does not enter).
    void SetTransformMatrix();
    CZorvGeMatrix2d GetTransformMatrix();
    // When dirty, the list is emptied and dirty cleared; nothing is added.
    void SetSymbolEntities();
    std::vector<CZorvDbEntity*>* GetSymbolEntities();
    void ClearSymbolEntities();

    // The position only (rotation and scale follow their own operations); dirty set.
    CZorvDbSymbol& transformBy(const CZorvGeMatrix2d& m);
    CZorvDbSymbol& translateBy(const CZorvGeVector2d& v);
    CZorvDbSymbol& rotateBy(double angle, const CZorvGePoint2d& base);
    CZorvDbSymbol& scaleBy(double sx, double sy, const CZorvGePoint2d& base);
    CZorvDbSymbol& scaleBy(double s, const CZorvGePoint2d& base);
    CZorvDbSymbol& mirror(const CZorvGeLine2d&) { return *this; }
    CZorvDbEntity& TransformBy(const CZorvGeMatrix2d& m) override { return transformBy(m); }
    CZorvDbEntity& TranslateBy(const CZorvGeVector2d& v) override { return translateBy(v); }
    CZorvDbEntity& RotateBy(double angle, const CZorvGePoint2d& base) override { return rotateBy(angle, base); }
    CZorvDbEntity& ScaleBy(double sx, double sy, const CZorvGePoint2d& base) override { return scaleBy(sx, sy, base); }
    CZorvDbEntity& ScaleBy(double s, const CZorvGePoint2d& base) override { return scaleBy(s, base); }
    CZorvDbEntity& Mirror(const CZorvGeLine2d& axis) override { return mirror(axis); }

    // name (81 UTF-16 units), position, direction, midpoint, mid direction, scale, rotation,
    // slant, fixed-width slant.
    void save() override;
    // The definition is left unbound; dirty set.
    void read() override;
    // The point at the position, widened by the symbol entities' rectangles.
    CZorvDbRect GetOutRect() override;
    void UnDraw(CDC*) override {}
    void Draw(CDC*) override {}
    void HighlightDraw(CDC*) override {}
    // The position and the position plus the direction.
    void setGripPoints() override;
    int isOn(const CZorvGePoint2d& p, const double& tol) const override;
    bool checkInsideOrCross(CZorvGePoint2d& c1, CZorvGePoint2d& c2) override;
    bool checkInside(CZorvGePoint2d& c1, CZorvGePoint2d& c2) override;
    CZorvDbObjectId symbolDefinitionId() const override;
    void Explode() {}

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
    void setName(const wchar_t* name);

    bool m_dirty = true;
    CZorvGeMatrix2d m_transform;
    CZorvDbSymbolTableRecord* m_record = nullptr;
    CZorvGePoint2d m_position;
    CZorvGeVector2d m_direction;
    CZorvGePoint2d m_midpoint;
    CZorvGeVector2d m_midDirection;
    CZorvGeVector2d m_scale{1.0, 1.0};
    double m_rotation = 0.0;
    double m_slant = 0.0;
    bool m_fixedWidthSlant = false;
    wchar_t m_name[kNameUnits] = {};
    std::vector<CZorvDbEntity*> m_entities;
};
