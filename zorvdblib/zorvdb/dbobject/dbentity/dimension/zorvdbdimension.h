#pragma once
// CZorvDbDimension: the base of the eight dimension kinds (class types 18 to 25; 17 is the
// base's own). A dimension does not draw its defining points itself: each kind builds a list of
// ordinary entities it owns (lines, arcs, polylines, points, block inserts, texts), its
// sub-entities, from those points whenever it has been marked for regeneration, and drawing,
// highlighting, hit tests, the bounding rectangle and intersections all work on that list.
//
// The base holds the text data every kind shares (override text, text position, offset and
// rotation, the moved-text flag), reaches the database's one dimension style, places the arrows,
// turns a measured value into text, sends the transforms to the kind and writes the 564-byte
// base part of every dimension record.
#include "mfc/cstring.h"
#include "zorvdb/dbobject/dbentity/zorvdbentity.h"
#include "zorvge/gemath/zorvgevector2d.h"

#include <array>
#include <cmath>
#include <vector>

class CZorvDbBox;
struct ZorvDbDimensionStyle_tag;

class ZORVDB_EXPORT CZorvDbDimension : public CZorvDbEntity {
public:
    enum DimType : std::int32_t {
        kNoDimension = 0,
        kLeader = 1,
        kAligned = 2,
        kHorizontal = 3,
        kVertical = 4,
        kRadial = 5,
        kDiametric = 6,
        k3PointAngular = 7,
        k2LineAngular = 8,
    };
    // UTF-16 units of the override text, terminator included.
    static constexpr std::size_t kTextUnits = 256;
    // Bytes of the base part of the record.
    static constexpr std::size_t kBasePartSize = 564;

    ~CZorvDbDimension() override;

    // Deletes every sub-entity and empties the list.
    void ClearSubEntities();
    DimType dimType() const { return m_dimType; }
    const std::vector<CZorvDbEntity*>& subEntities() const { return m_subEntities; }
    bool isRegenerateMarked() const { return m_regenerate; }
    int textMoved() const { return m_textMoved; }

    // Text data. The setters that change the look mark the dimension.
    const wchar_t* dimensionText() const { return m_text.data(); }
    // Fewer than 128 characters: copied, marked, true; a longer text: false, nothing changes.
    bool setDimensionText(CStringW text);
    bool isDefaultText() const { return m_text[0] == 0; }
    double textRotation() const { return m_textRotation; }
    bool setTextRotation(double rotation);
    CZorvGePoint2d textPosition() const { return m_textPosition; }
    // Stores the point and marks; the moved-text flag stays as it is.
    bool setTextPosition(const CZorvGePoint2d& p);
    // Stores the point, sets the moved-text flag and marks; answers the previous position.
    CZorvGePoint2d MoveTxtPosition(CZorvGePoint2d& p);
    CZorvGeVector2d textOffset() const { return m_textOffset; }
    bool isUsingDefaultTextPosition() const;
    // The offset written as it stands, without marking (a grip drag on a work copy that is
    // marked already), and the mark on its own (an undo that changed defining data).
    void setTextOffsetVector(const CZorvGeVector2d& offset) { m_textOffset = offset; }
    void markForRegeneration() { m_regenerate = true; }
    // The offset becomes the zero vector; marks.
    bool setToDefaultPosition();
    // The alignment point of the first text sub-entity; the origin when there is none.
    CZorvGePoint2d getTxtPosition() const;
    // The frame of the first text sub-entity; false (box unchanged) without one.
    bool GetTextBox(CZorvDbBox& box);
    // The rectangle of the first text sub-entity; false without one.
    virtual bool getTextRect(CZorvDbRect& rect);

    // The database's dimension style. The setters change it for every dimension of the
    // database and mark this one.
    CZorvDbObjectId dimensionTxtStyle() const;
    bool setDimensionTxtStyle(CZorvDbObjectId& style);
    CZorvDbObjectId dimensionBlkId() const;
    bool setDimensionBlk(CZorvDbObjectId& block);
    // A block of fewer than 32 characters becomes the arrow; a longer name is refused with a
    // message.
    void setArrow(CZorvDbObjectId& block);
    void setArrow(const wchar_t* name);
    // True with a database; the name is not handed back.
    bool getArrowName(wchar_t* name) const;
    // 1 arrow, 2 tick, 3 dot, 9 a block of the drawing (its identifier in `block`), 0 none.
    int getArrorId(CZorvDbObjectId& block) const;
    // Adds the arrow whose tip lies on `point` and whose body runs along `direction`;
    // answers the number of sub-entities.
    int addArrowtoSub(CZorvGePoint2d& point, CZorvGeVector2d direction);

    // The kind's measured value; false in the base and the leader.
    virtual bool measurement(double& value);
    // The measured value as text (the kind's decimals, zero suppression, prefix or suffix);
    // `value` comes back increased by the rounding term.
    virtual bool formatMeasurement(double& value, CStringW& text);
    // Rebuilds the sub-entities from the defining points; answers their number.
    virtual int GenerateSubEntities() { return 0; }

    // Object part, entity part, then the base part (kinds write their own fields after it).
    void save() override;
    // Reads the same; marks nothing.
    void read() override;
    // The union of the sub-entities' rectangles (the leader adds its text rectangle).
    CZorvDbRect GetOutRect() override;
    void OnCurveChanged() override {}
    void Draw(CDC* dc) override;
    void HighlightDraw(CDC* dc) override;
    void setGripPoints() override {}
    int isOn(const CZorvGePoint2d& p, const double& tol) const override;
    bool checkInsideOrCross(CZorvGePoint2d& c1, CZorvGePoint2d& c2) override;
    bool checkInside(CZorvGePoint2d& c1, CZorvGePoint2d& c2) override;
    void OnRectChanged() override {}
    int IsBoundary() const override { return 0; }

    // The entity's transforms reach the kind's own (which move the defining points only).
    CZorvDbEntity& TransformBy(const CZorvGeMatrix2d& m) override;
    CZorvDbEntity& TranslateBy(const CZorvGeVector2d& v) override;
    CZorvDbEntity& RotateBy(double angle, const CZorvGePoint2d& base) override;
    CZorvDbEntity& ScaleBy(double sx, double sy, const CZorvGePoint2d& base) override;
    CZorvDbEntity& ScaleBy(double s, const CZorvGePoint2d& base) override;
    CZorvDbEntity& Mirror(const CZorvGeLine2d& axis) override;
    // By dimension type to the kind's transform; translateBy then regenerates at once.
    CZorvDbDimension& transformBy(const CZorvGeMatrix2d& m);
    CZorvDbDimension& translateBy(const CZorvGeVector2d& v);
    CZorvDbDimension& rotateBy(double angle, const CZorvGePoint2d& base);
    CZorvDbDimension& scaleBy(double s, const CZorvGePoint2d& base);
    CZorvDbDimension& scaleBy(double sx, double sy, const CZorvGePoint2d& base);
    CZorvDbDimension& mirror(const CZorvGeLine2d& axis);

    // Text data (not the type, which names the kind), then the kind's own fields when `other`
    // is of the same class; marks.
    CZorvDbDimension& operator=(const CZorvDbDimension& other);
    // The entity properties, then the assignment above.
    CZorvDbEntity& operator=(const CZorvDbEntity& other) override;

    // Over the sub-entities; `points` is emptied first.
    bool intersectWith(CZorvDbEntity& other, int& count, std::vector<CZorvGePoint2d>& points,
                       CZorvGeEntity2d::Intersect mode, double tol) const override;
    bool intersectWith(const CZorvGeEllipArc2d& arc, int& count, std::vector<CZorvGePoint2d>& points,
                       CZorvGeEntity2d::Intersect mode, double tol) const override;
    bool intersectWith(const CZorvGeCircArc2d& arc, int& count, std::vector<CZorvGePoint2d>& points,
                       CZorvGeEntity2d::Intersect mode, double tol) const override;
    bool intersectWith(const CZorvGeLine2d& line, int& count, std::vector<CZorvGePoint2d>& points,
                       CZorvGeEntity2d::Intersect mode, double tol) const override;

protected:
    explicit CZorvDbDimension(CZorvDbDatabase* db);
    // Type bits, status bits and line weight of every dimension.
    void setClassInfo();
    void setDimType(DimType type) { m_dimType = type; }
    void markRegenerate() { m_regenerate = true; }
    // What a kind's copy constructor takes from its source: entity properties, dimension type,
    // text rotation, position, offset and override text (not the moved-text flag).
    void copyTextData(const CZorvDbDimension& src);
    // The constructors' text: copied up to the buffer's size (cut before a terminator, never
    // inside a surrogate pair); null leaves the text empty.
    void setInitialText(const wchar_t* text);
    void setTextOffset(const CZorvGeVector2d& offset) { m_textOffset = offset; }
    // What a generation writes back (without marking). A position or rotation worked out from
    // points that give none (lines too short or too near parallel to meet within range) is not
    // a number: it is not kept, so that what is saved can be read again.
    void storeTextPosition(const CZorvGePoint2d& p)
    {
        if (std::isfinite(p.x) && std::isfinite(p.y)) m_textPosition = p;
    }
    void storeTextRotation(double rotation)
    {
        if (std::isfinite(rotation)) m_textRotation = rotation;
    }
    void setTextMovedFlag(int moved) { m_textMoved = moved; }

    // The database's dimension style (the default style when the dimension has none).
    const ZorvDbDimensionStyle_tag& style() const;
    // Takes the dimension's entity properties, the style colour (an index) and joins the list.
    void appendSub(CZorvDbEntity* sub, int colorIndex);
    // Takes the dimension's entity properties only and joins the list.
    void appendSubPlain(CZorvDbEntity* sub);
    // A text sub-entity at `at` (not yet in the list) in the dimension text style and height.
    CZorvDbEntity* makeText(const CZorvGePoint2d& at, const wchar_t* text, double rotation);
    // The text a generation shows: the override text, else the measured text; false for none.
    bool generationText(CStringW& text);
    // The common rule of the measured text (linear or angular settings of the style).
    bool formatWith(double& value, CStringW& text, bool angular);
    // Kind hooks of the assignment and of the leader's drawing.
    virtual void assignKind(const CZorvDbDimension&) {}
    virtual void afterTextDrawn(CDC*, CZorvDbEntity*) {}

private:
    bool m_regenerate = false;
    std::vector<CZorvDbEntity*> m_subEntities;
    DimType m_dimType = kNoDimension;
    int m_textMoved = 0;
    double m_textRotation = 0.0;
    CZorvGeVector2d m_textOffset;
    CZorvGePoint2d m_textPosition;
    std::array<wchar_t, kTextUnits> m_text {};
};
