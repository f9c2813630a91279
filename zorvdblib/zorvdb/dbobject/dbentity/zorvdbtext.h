#pragma once
// CZorvDbText: the single-line text of a drawing (class type 15): one string placed at a
// point with a height, width factor, obliquing angle, rotation, horizontal and vertical
// alignment modes and a text style. At every draw the style decides how it is drawn: with a
// TrueType font through the device context, or as strokes exploded from the style's SHX
// stroke fonts (cached until the text changes). The text box, from which grips, extents, hit
// tests and intersections come, is rebuilt from the measured length.
//
// The attribute definition and the attribute are texts with no fields of their own.
#include "zorvdb/dbobject/dbentity/zorvdbentity.h"
#include "zorvdb/dbobject/dbentity/zorvdbentityroles.h"
#include "zorvdb/dbobject/dbentity/zorvdbrect.h"
#include "zorvdb/dbobject/dbentity/zorvexplodtext.h"

#include "gdi/gdidefs.h"

class CFont;
class CZorvDbBox;
class CZorvGePolyline2d;
class CZorvDbTextStyleTableRecord;

class ZORVDB_EXPORT CZorvDbText : public CZorvDbEntity, public IZorvDbStyledText {
public:
    // The most UTF-16 units a text holds (its terminator aside).
    static constexpr int kMaxUnits = 255;

    explicit CZorvDbText(CZorvDbDatabase* db = nullptr);
    // A text of the current database in `style` (null id: the current style). A height of 0
    // takes the style's text size, else its prior size, else the drawing's default text height;
    // the height becomes the style's prior size.
    CZorvDbText(const CZorvGePoint2d& position, const wchar_t* text, CZorvDbObjectId style, double height,
                double rotation);
    CZorvDbText(const CZorvDbText& other);
    ~CZorvDbText() override;

    // Entity properties, then (from another text) the text's fields.
    CZorvDbEntity& operator=(const CZorvDbEntity& other) override;
    // Style, modes, string, points, sizes, angles, flags and text box; grips rebuilt.
    CZorvDbText& operator=(const CZorvDbText& other);

    const wchar_t* textString() const { return m_text; }
    // Longer strings are cut at 255 UTF-16 units (never inside a surrogate pair).
    void setTextString(const wchar_t* text);
    CZorvGePoint2d position() const { return m_position; }
    void setPosition(const CZorvGePoint2d& p);
    // The align point, or the position while the align point is the origin.
    CZorvGePoint2d alignPoint() const;
    void setAlignPoint(const CZorvGePoint2d& p);
    double height() const { return m_height; }
    void setHeight(double v);
    double widthFactor() const { return m_widthFactor; }
    void setWidthFactor(double v);
    double oblique() const { return m_oblique; }
    void setOblique(double v);
    double rotation() const { return m_rotation; }
    void setRotation(double v);
    CZorvDbObjectId textStyle() const override { return m_style; }
    void setTextStyle(const CZorvDbObjectId& style) override;
    unsigned short horizontalMode() const { return static_cast<unsigned short>(m_hMode); }
    void setHorizontalMode(unsigned short mode);
    unsigned short verticalMode() const { return static_cast<unsigned short>(m_vMode); }
    void setVerticalMode(unsigned short mode);
    bool isMirroredX() const { return m_mirrorX; }
    bool isMirroredY() const { return m_mirrorY; }
    bool getDrawBox() const { return m_drawBox; }
    void setDrawBox(bool on) { m_drawBox = on; }
    // The style's TrueType flag (stored in the text as well).
    bool isTTF();
    // The style's SHX file names (empty without a style).
    CStringW getNormalFont() const;
    CStringW getBigFont() const;
    // TrueType: the length measured by the last draw, or, when the text has not been drawn since
    // it last changed, measured now in a memory context; stroke font: the exploded length.
    double getTextLength();
    CZorvDbRect textRect() const { return m_rect; }
    CZorvDbRect getTextRect();
    // The frame of the text: a box on the text box, turned by the rotation.
    CZorvDbBox GetTextBox();
    // Appends the text box outline, turned by the rotation about the position.
    void getPolyline(CZorvGePolyline2d& out) const;
    // Explodes the text with its style's stroke fonts; the strokes (null without a font).
    std::vector<CZorvPolyData>* MakeTextPolyData();
    // The strokes as they are, made first when the text changed since (null without a font).
    std::vector<CZorvPolyData>* textStrokes()
    {
        if (!m_outlinesMade) MakeTextPolyData();
        return m_outlines;
    }
    // For a copy of `source` that was only moved, turned and scaled alike in x and y (as a block
    // insert places its block's texts): takes the source's strokes (made first when need be),
    // moved, turned and scaled as the copy was, instead of exploding the text anew. False, the
    // strokes left to be made when first needed, when the two texts differ otherwise (text,
    // style, width factor, obliquing, modes), the style is a TrueType one or the source has no
    // strokes.
    bool TakeStrokesOf(CZorvDbText& source);
    void setRect();
    // TrueType helpers: the font of the style for this text, the alignment flags of the
    // modes, and erasing a drawn text with the background colour.
    void CreateTrueTypeFont();
    void SetTextAlogn(CDC* dc);
    void UnDrawTTF(CDC* dc);
    CFont* trueTypeFont() const { return m_font; }
    // The base mode of the stroke explosion for the text's modes.
    int strokeBaseMode() const;

    // The style record, or the database's current style when the id names none.
    CZorvDbTextStyleTableRecord* styleRecord() const;
    CZorvDbObjectId textStyleId() const override { return m_style; }
    void onRecordReplaced(CZorvDbTableRecord* oldRec, CZorvDbTableRecord* newRec) override;

    CZorvDbText& translateBy(const CZorvGeVector2d& v);
    CZorvDbText& rotateBy(double angle, const CZorvGePoint2d& base);
    CZorvDbText& scaleBy(double s, const CZorvGePoint2d& base);
    CZorvDbText& mirror(const CZorvGeLine2d& line);
    // A matrix moves the position, turns the rotation and scales the height with it; a
    // mirroring matrix negates the width factor.
    CZorvDbEntity& TransformBy(const CZorvGeMatrix2d& m) override;
    CZorvDbEntity& TranslateBy(const CZorvGeVector2d& v) override { return translateBy(v); }
    CZorvDbEntity& RotateBy(double angle, const CZorvGePoint2d& base) override { return rotateBy(angle, base); }
    CZorvDbEntity& ScaleBy(double sx, double, const CZorvGePoint2d& base) override { return scaleBy(sx, base); }
    CZorvDbEntity& ScaleBy(double s, const CZorvGePoint2d& base) override { return scaleBy(s, base); }
    CZorvDbEntity& Mirror(const CZorvGeLine2d& axis) override { return mirror(axis); }

    void save() override;
    void read() override;
    // The entity's groups, then "Shape": Text, Position x, Position y, Text Size, Oblique
    // Angle, Rotation.
    void makeProperty() override;
    CZorvDbRect GetOutRect() override;
    void Draw(CDC* dc) override;
    // The four corners of the text box, turned by the rotation.
    void setGripPoints() override;
    int isOn(const CZorvGePoint2d& p, const double& tol) const override;
    bool checkInsideOrCross(CZorvGePoint2d& c1, CZorvGePoint2d& c2) override;
    bool checkInside(CZorvGePoint2d& c1, CZorvGePoint2d& c2) override;

    bool intersectWith(CZorvDbEntity& other, int& count, std::vector<CZorvGePoint2d>& points,
                       CZorvGeEntity2d::Intersect mode, double tol) const override;
    bool intersectWith(const CZorvGeEllipArc2d& arc, int& count, std::vector<CZorvGePoint2d>& points,
                       CZorvGeEntity2d::Intersect mode, double tol) const override;
    bool intersectWith(const CZorvGeCircArc2d& arc, int& count, std::vector<CZorvGePoint2d>& points,
                       CZorvGeEntity2d::Intersect mode, double tol) const override;
    bool intersectWith(const CZorvGeLine2d& line, int& count, std::vector<CZorvGePoint2d>& points,
                       CZorvGeEntity2d::Intersect mode, double tol) const override;
    bool intersectWith(const CZorvGePolyline2d& pl, int& count, std::vector<CZorvGePoint2d>& points,
                       CZorvGeEntity2d::Intersect mode, double tol) const;

private:
    void setClassInfo();
    // The text changed: its strokes and its TrueType length are made again when next asked for.
    void invalidateOutlines()
    {
        m_outlines = nullptr;
        m_outlinesMade = false;
        m_lengthMeasured = false;
    }
    // The TrueType font's description for this text (style, height, rotation).
    LOGFONTW trueTypeLogFont() const;
    // The font's description stretched for the width factor, from the natural width measured.
    LOGFONTW stretchedLogFont(const LOGFONTW& natural, int naturalWidth) const;
    // Measures the TrueType length in a memory context, as a draw would.
    void measureTrueTypeLength();
    // Measures the text in the selected font (logical units of the context); 0 for no text.
    int measureWidth(CDC* dc);
    // Draws the text with the selected font in the current text colour; sets the measured length.
    void outputTrueType(CDC* dc, bool erase);

    CFont* m_font = nullptr;
    std::uint32_t m_hMode = 0;
    std::uint32_t m_vMode = 0;
    wchar_t m_text[kMaxUnits + 1] = {};
    CZorvGePoint2d m_position;
    CZorvGePoint2d m_alignPoint;
    double m_height = 0.0;
    double m_widthFactor = 1.0;
    double m_oblique = 0.0;
    double m_rotation = 0.0;
    CZorvDbObjectId m_style;
    bool m_drawBox = false;
    bool m_isTTF = false;
    double m_measuredLength = 0.0;
    // The TrueType length was measured (drawn or measured) since the text last changed.
    bool m_lengthMeasured = false;
    bool m_mirrorX = false;
    bool m_mirrorY = false;
    CZorvDbRect m_rect;
    CZorvExplodText m_explode{1};
    std::vector<CZorvPolyData>* m_outlines = nullptr;
    // The explosion ran since the last change (its outlines may be null: no font).
    bool m_outlinesMade = false;
};

class ZORVDB_EXPORT CZorvDbAttribDefinition : public CZorvDbText {
public:
    explicit CZorvDbAttribDefinition(CZorvDbDatabase* db = nullptr);
    CZorvDbAttribDefinition(const CZorvDbAttribDefinition& other);
    ~CZorvDbAttribDefinition() override;
    using CZorvDbText::operator=;
    // The empty rectangle.
    CZorvDbRect GetOutRect() override;
};

class ZORVDB_EXPORT CZorvDbAttribute : public CZorvDbText {
public:
    explicit CZorvDbAttribute(CZorvDbDatabase* db = nullptr);
    CZorvDbAttribute(const CZorvDbAttribute& other);
    ~CZorvDbAttribute() override;
    using CZorvDbText::operator=;
    CZorvDbAttribute& operator=(const CZorvDbAttribute& other);
    // The empty rectangle.
    CZorvDbRect GetOutRect() override;
};
