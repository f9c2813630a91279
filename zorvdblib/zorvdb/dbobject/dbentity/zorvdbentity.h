#pragma once
// CZorvDbEntity: the base of every drawing entity. It holds what all entities share (layer,
// linetype and colour records, line weight, extended data, grip points, drawing flags), the
// entity part of every entity record in the drawing file, copies by class type, the dispatch of
// the geometric transforms and the hit tests the concrete entities reuse.
//
// Copies: the copy constructor copies the object part as a database object's copy does (same
// handle, identifier naming the source); CopyEntity then gives the copy an identity of its own
// (new handle, identifier naming itself, no owner, not in a database), so that a copy added to
// a database is never taken for its source.
#include "mfc/atltypes.h"
#include "mfc/cstring.h"
#include "zorvdb/dbobject/zorvdbtablerecord.h"
#include "zorvdb/zorvdbreturnstruct.h"
#include "zorvge/geentity2d/zorvgeentity2d.h"
#include "zorvge/gemath/zorvgepoint2d.h"

#include <vector>

class CDC;
class CPen;
class CZorvGeMatrix2d;
class CZorvGeVector2d;
class CZorvGeLine2d;
class CZorvGeEllipArc2d;
class CZorvGeCircArc2d;
class CZorvDbRect;
class CZorvDbColorTableRecord;
class CZorvDbLayerTableRecord;
class CZorvDbLTypeTableRecord;

class ZORVDB_EXPORT CZorvDbEntity : public CZorvDbObject {
public:
    explicit CZorvDbEntity(CZorvDbDatabase* db = nullptr);
    CZorvDbEntity(const CZorvDbEntity& other);
    ~CZorvDbEntity() override;

    // The entity part of the record (after the object header): layer and linetype by hard
    // identifier, colour index, line weight, extended data. Concrete classes write the object
    // header first (CZorvDbObject::save), then call this, then write their own fields.
    void save() override;
    void read() override;
    // Visible, on a layer, and that layer is not off.
    bool isVisiable() override;
    // An entity without a database takes the new database's current properties.
    void setDatabase(CZorvDbDatabase* db) override;
    // The "General" group: Layer, Color, LineType, LineWeight.
    void makeProperty() override;
    // The bounding rectangle: the base answers the empty rectangle (all four edges 0) of a
    // rectangle made without a database; each class with an extent answers its own.
    virtual CZorvDbRect GetOutRect();

    virtual void OnCurveChanged() {}
    // Draws in the device context's background colour (erases), when visible.
    virtual void UnDraw(CDC* dc);
    virtual void Draw(CDC*) {}
    // Draws with a dotted one-pixel pen in the colour of the entity's colour record and marks
    // the entity highlighted (ReDraw keeps it so until SetEntProperty).
    virtual void HighlightDraw(CDC* dc);
    virtual void setGripPoints() {}
    virtual int isOn(const CZorvGePoint2d& p, const double& tol) const = 0;
    virtual bool checkInsideOrCross(CZorvGePoint2d& c1, CZorvGePoint2d& c2) = 0;
    virtual bool checkInside(CZorvGePoint2d& c1, CZorvGePoint2d& c2) = 0;
    virtual bool IsCurveEntity() const { return false; }
    virtual bool IsClosedCurve() const { return false; }
    virtual void OnRectChanged() {}
    virtual int IsBoundary() const { return 0; }
    virtual void SetBoundary(int flag) { m_boundary = flag; }
    void ClearBoundary() { m_boundary = 0; }
    int boundaryFlag() const { return m_boundary; }

    // Transforms: a curve applies them to its geometry (curveGeometry) and marks its cached
    // vertices for rebuilding; other classes override them with their own.
    virtual CZorvDbEntity& TransformBy(const CZorvGeMatrix2d& m);
    virtual CZorvDbEntity& TranslateBy(const CZorvGeVector2d& v);
    virtual CZorvDbEntity& RotateBy(double angle, const CZorvGePoint2d& base);
    virtual CZorvDbEntity& ScaleBy(double sx, double sy, const CZorvGePoint2d& base);
    virtual CZorvDbEntity& ScaleBy(double s, const CZorvGePoint2d& base);
    virtual CZorvDbEntity& Mirror(const CZorvGeLine2d& axis);
    // Copies linetype, colour and line weight, then the layer.
    virtual CZorvDbEntity& operator=(const CZorvDbEntity& other);

    virtual bool intersectWith(CZorvDbEntity& other, int& count, std::vector<CZorvGePoint2d>& points,
                               CZorvGeEntity2d::Intersect mode, double tol) const = 0;
    virtual bool intersectWith(const CZorvGeEllipArc2d& arc, int& count, std::vector<CZorvGePoint2d>& points,
                               CZorvGeEntity2d::Intersect mode, double tol) const = 0;
    virtual bool intersectWith(const CZorvGeCircArc2d& arc, int& count, std::vector<CZorvGePoint2d>& points,
                               CZorvGeEntity2d::Intersect mode, double tol) const = 0;
    virtual bool intersectWith(const CZorvGeLine2d& line, int& count, std::vector<CZorvGePoint2d>& points,
                               CZorvGeEntity2d::Intersect mode, double tol) const = 0;
    virtual CZorvDbEntity* Trim(CZorvGePoint2d&, std::vector<CZorvDbEntity*>&, double) { return nullptr; }
    virtual bool Extend(CZorvGePoint2d&, std::vector<CZorvDbEntity*>&, double) { return false; }
    virtual bool getOffset(CZorvGePoint2d&, CZorvDbEntity*&, double) { return false; }

    // Hooks of the concrete classes the database needs without knowing them.
    // The geometry object of a curve entity (null for other kinds).
    virtual CZorvGeEntity2d* curveGeometry() { return nullptr; }
    // A curve marks its cached vertices for rebuilding.
    virtual void invalidateCurveCache() {}
    // A text's style record; a symbol's definition (null identifiers for other kinds).
    virtual CZorvDbObjectId textStyleId() const { return CZorvDbObjectId(); }
    virtual CZorvDbObjectId symbolDefinitionId() const { return CZorvDbObjectId(); }
    // A hatch finds its boundary entities again after its block record has been read.
    virtual void LoadLoopEntity(ZorvDbIdSet*) {}
    // A hatch adds its boundary entities to the database after it was added.
    virtual void AddBoundaryToDb() {}
    // A record this entity may refer to is being replaced by another of the same name.
    // The base re-points its layer, linetype and colour; classes that refer to text styles,
    // symbols or blocks re-point those.
    virtual void onRecordReplaced(CZorvDbTableRecord* oldRec, CZorvDbTableRecord* newRec);

    // A new entity of the same class with an identity of its own; null for class types without
    // a registered class.
    CZorvDbEntity* CopyEntity(bool = false) const;

    // Properties.
    CZorvDbObjectId LayerId() const { return m_layer; }
    CZorvDbObjectId LineTypeId() const { return m_linetype; }
    CZorvDbObjectId ColorId() const { return m_color; }
    ZorvDb::LineWeight LineWeight() const { return m_lineWeight; }
    CZorvDbColorTableRecord* Color() const;
    CZorvDbLayerTableRecord* LayerRecord() const;
    CZorvDbLTypeTableRecord* LineTypeRecord() const;
    CStringW Layer() const;
    // The linetype's name, or for "ByLayer" (any case) the layer's linetype's name.
    CStringW LineType() const;
    // The colour's index, or for 256 the layer colour's index.
    int ColorIndex() const;
    bool setLayer(const CZorvDbObjectId& id)
    {
        m_layer = id;
        return true;
    }
    bool setLineType(const CZorvDbObjectId& id, bool = false)
    {
        m_linetype = id;
        return true;
    }
    bool setColor(const CZorvDbObjectId& id, bool = false)
    {
        m_color = id;
        return true;
    }
    bool setColor(CZorvDbColorTableRecord* rec, bool = false);
    bool setLineWeight(ZorvDb::LineWeight weight, bool = false)
    {
        m_lineWeight = weight;
        return true;
    }
    // By name: false (nothing changes) when the layer table has no such layer.
    bool setLayer(const CStringW& name);
    // By name: true also when no such linetype exists (the entity keeps its linetype).
    bool setLineType(const CStringW& name, bool = false);
    // By index: the record named by the index, created with the palette colour when missing.
    // An index outside the palette is taken as 256 (by layer).
    bool setColor(int index, bool = false);
    // The database's current line weight, colour, linetype and layer; clears the flags.
    void SetEntProperty();
    // Re-attaches to the records of its own database with the same names.
    void SetEntPropertyToThis();
    void CopyEntProperties(const CZorvDbEntity& other);

    // Extended data: a list owned by the entity.
    Return_Struct* xData() const { return m_xdata; }
    // The entity takes the list; a list held before is freed.
    void SetXData(Return_Struct* list);
    void ClearXData();

    // Grips (world coordinates). Grips an edit has left behind (see markGripsBehind) are
    // brought up to date before any of these answers.
    bool getGripPointVec(std::vector<CZorvGePoint2d>*& out);
    CZorvGePoint2d getGripPoint(int i) const;
    int GetGripNumber(CZorvGePoint2d pt, double& size, CZorvGePoint2d& grip) const;
    std::vector<CZorvGePoint2d>& gripPoints()
    {
        settleGrips();
        return m_grips;
    }

    bool IsDbEntity() const { return m_inDatabase; }
    void SetDbEntity(bool inDatabase);
    // Drops the grip tracker that edits the entity, marks it erased and takes it out of its
    // database: the caller owns it then (IsDbEntity is false). The hatches of the drawing that
    // use it as a boundary keep an erased copy of it, which the drawing owns and writes with
    // them, so that they keep their lines in the file too. A part of a dimension or block
    // insert is not erased on its own (the library's log says so; the drawing keeps it).
    void Erase();
    bool OnErased();

    void ReDraw(CDC* dc);
    // Builds the entity's pen (colour, linetype, width) and selects it into `dc`; answers the
    // pen selected before, which RemovePen takes back. With a missing layer, colour or linetype
    // record nothing is selected and the current pen is answered.
    CPen* setPen(CDC* dc);
    void RemovePen(CDC* dc, CPen* old);
    // Draw and HighlightDraw on the device context of the current display record.
    void Draw();
    void HighlightDraw();
    CRect* GetEntityRect()
    {
        settleGrips();
        return &m_rect;
    }
    int highlighted() const { return m_highlighted; }

    // Even-odd test with a ray toward +x.
    static bool IsInsidePolygon(const CZorvGePoint2d* poly, const CZorvGePoint2d& pt, int n);
    static bool IsInsideRect(CZorvGePoint2d c1, CZorvGePoint2d c2, const CZorvGePoint2d& pt);
    bool IntersectWith(const CZorvGeLine2d& line, double tol) const;
    bool IsCrossWidth(const CZorvGeLine2d& line, double tol) const;

    // Bytes of the entity part for `xdata` (for record size checks and tests).
    static std::size_t EntityPartSize(const Return_Struct* xdata);

protected:
    // An edit that leaves the grips and the cached rectangle to be brought up to date when they
    // are next asked for (setGripPoints then runs first): a polyline built vertex by vertex
    // makes them once, not once per vertex. setGripPoints of such an entity calls
    // gripsSettled() and works on gripStore().
    // An edit that the grips must not follow (they stay as they were until setGripPoints runs)
    // first settles the ones left behind.
    void markGripsBehind() { m_gripsBehind = true; }
    void settleGrips() const
    {
        if (m_gripsBehind) const_cast<CZorvDbEntity*>(this)->settleGripsNow();
    }
    void gripsSettled() { m_gripsBehind = false; }
    std::vector<CZorvGePoint2d>& gripStore() { return m_grips; }
    CRect& rectStore() { return m_rect; }

    // The fields in this order for size: a drawing holds entities by the million, and each one
    // read or made is written to memory line by line. The three drawing flags share one byte as
    // one-bit bools, so any non-zero value stored in one (a derived class's TRUE or a mask) reads
    // as set; with the two bools after them they fill the object part's last word, so
    // that with the fields of 8 and 4 bytes after it the entity part takes no padding (160
    // bytes on 64-bit systems, with the object part; it took 176).
    // Drawing flags: draw in the background colour (UnDraw), select no pen of its own
    // (HighlightDraw around Draw), drawn highlighted (cleared by SetEntProperty).
    bool m_backgroundFlag : 1 = false;
    bool m_useCurrentPen : 1 = false;
    bool m_highlighted : 1 = false;

private:
    // (Whole bytes: set for every entity a drawing reads or adds.)
    bool m_inDatabase = false;
    bool m_gripsBehind = false;

protected:
    CPen* m_pen = nullptr;

private:
    void settleGripsNow();
    const CZorvDbEntity& settled() const
    {
        settleGrips();
        return *this;
    }
    // The database's current line weight, colour, linetype and layer (a null database: none).
    void takeCurrentProperties();

    int m_boundary = 0;
    ZorvDb::LineWeight m_lineWeight = ZorvDb::kLnWtDefault;
    CRect m_rect;
    CZorvDbObjectId m_layer;
    CZorvDbObjectId m_linetype;
    CZorvDbObjectId m_color;
    Return_Struct* m_xdata = nullptr;
    std::vector<CZorvGePoint2d> m_grips;
};
