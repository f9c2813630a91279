/*
 * Places one line of text in a drawing, works out its length and box, draws it, stores it and
 * answers picks and intersections. The style record decides between two paths: a TrueType font
 * measured and drawn through a device context, or strokes exploded from stroke fonts and drawn as
 * lines. Both yield a length, from which setRect derives the unturned box in m_rect; grips,
 * extents and hit tests turn that box about the position. Setters drop the cached strokes and
 * length through invalidateOutlines, and the next query or draw makes them again. The factories at
 * the top register the text and its two attribute variants with the entity registry.
 */
#include "zorvdb/dbobject/dbentity/zorvdbtext.h"

#include "mfcwnd/dc.h"
#include "mfcwnd/gdiobject.h"
#include "zorvdb/dbobject/dbentity/zorvdbbox.h"
#include "zorvdb/dbobject/dbentity/zorvdbcurve.h"
#include "zorvdb/dbobject/dbentity/zorvdbentityregistry.h"
#include "zorvdb/dbobject/dbentity/zorvdbline.h"
#include "zorvdb/dbobject/zorvdbcolortable.h"
#include "zorvdb/dbobject/zorvdbdisplaytablerecord.h"
#include "zorvdb/dbobject/zorvdbtextstyletable.h"
#include "zorvdb/zorvdbdatabase.h"
#include "zorvdb/zorvdbfiler.h"
#include "zorvdb/zorvdbfilerfile.h"
#include "zorvdb/zorvdbproperty.h"
#include "zorvge/geentity2d/zorvgeline2d.h"
#include "zorvge/geentity2d/zorvgepolyline2d.h"
#include "zorvge/gemath/zorvge.h"
#include "zorvge/gemath/zorvgematrix2d.h"
#include "zorvge/gemath/zorvgevector2d.h"

#include <cmath>
#include <cwchar>

namespace {
using ZorvGe::kPi;

CZorvDbEntity* CreateText(CZorvDbDatabase* db) { return new CZorvDbText(db); }
CZorvDbEntity* CopyText(const CZorvDbEntity& e) { return new CZorvDbText(static_cast<const CZorvDbText&>(e)); }
CZorvDbEntity* CreateAttribDefinition(CZorvDbDatabase* db) { return new CZorvDbAttribDefinition(db); }
CZorvDbEntity* CopyAttribDefinition(const CZorvDbEntity& e)
{
    // The dynamic type decides the copy: an entity passed here that is not an attribute definition
    // is copied as a plain text. The static_cast below is unchecked, so the caller must pass a
    // text of some kind.
    if (const auto* a = dynamic_cast<const CZorvDbAttribDefinition*>(&e)) return new CZorvDbAttribDefinition(*a);
    return new CZorvDbText(static_cast<const CZorvDbText&>(e));
}
CZorvDbEntity* CreateAttribute(CZorvDbDatabase* db) { return new CZorvDbAttribute(db); }
CZorvDbEntity* CopyAttribute(const CZorvDbEntity& e)
{
    if (const auto* a = dynamic_cast<const CZorvDbAttribute*>(&e)) return new CZorvDbAttribute(*a);
    return new CZorvDbText(static_cast<const CZorvDbText&>(e));
}
// The registration is a side effect of initialising this constant, which happens during static
// initialisation. The value itself carries no information.
const bool g_textRegistered = [] {
    ZorvDbEntityRegistry::Register(ZorvDb::kText, {&CreateText, &CopyText});
    ZorvDbEntityRegistry::Register(ZorvDb::kAttribDefinition, {&CreateAttribDefinition, &CopyAttribDefinition});
    ZorvDbEntityRegistry::Register(ZorvDb::kAttribute, {&CreateAttribute, &CopyAttribute});
    return true;
}();

// Copies at most 255 UTF-16 units of `src` (a character outside the basic plane takes two).
void CopyUnits(wchar_t* dst, const wchar_t* src)
{
    // The destination must have room for kMaxUnits + 1 elements, and a null source gives an empty
    // string. Where wchar_t is 32 bits wide, a character above 0xFFFF that follows 254 units would
    // need 2, making 256, so the copy stops at 254.
    int units = 0, i = 0;
    for (; src && src[i]; ++i) {
        const int need = static_cast<std::uint32_t>(src[i]) > 0xFFFF ? 2 : 1;
        if (units + need > CZorvDbText::kMaxUnits) break;
        units += need;
        dst[i] = src[i];
    }
    dst[i] = 0;
}

// Divisor for the average character width in stretchedLogFont. The pointer must not be null, and
// an empty string gives 0.
int Utf16Units(const wchar_t* s)
{
    int n = 0;
    for (; *s; ++s) n += static_cast<std::uint32_t>(*s) > 0xFFFF ? 2 : 1;
    return n;
}
} // namespace

CZorvDbText::CZorvDbText(CZorvDbDatabase* db) : CZorvDbEntity(db), m_rect(nullptr) { setClassInfo(); }

CZorvDbText::CZorvDbText(const CZorvGePoint2d& position, const wchar_t* text, CZorvDbObjectId style, double height,
                         double rotation)
    : CZorvDbEntity(nullptr), m_rect(nullptr)
{
    setClassInfo();
    // The base was built with a null database, so the database is asked for afterwards. It may be
    // null, and the fallbacks below allow for that.
    CZorvDbDatabase* db = database();
    if (style.isNull() && db) style = db->currentTextStyleId();
    m_style = style;
    auto* rec = dynamic_cast<CZorvDbTextStyleTableRecord*>(m_style.getPObject());
    // An id that names no text style stays in m_style, while size and flags are taken from the
    // current style.
    if (!rec) rec = styleRecord();
    if (height == 0.0) {
        if (rec) height = rec->textSize() != 0.0 ? rec->textSize() : rec->priorSize();
        // Reached when there is no style record or when both of its sizes are 0. With text size 0
        // and prior size 3.5 the height is already 3.5 and this step is skipped; without a
        // database the last resort is 2.0.
        if (height == 0.0) height = db ? db->settings().textHeight : 2.0;
    }
    m_height = height;
    if (rec) {
        // This writes to the shared style record: the next text made with height 0 in a style
        // whose text size is 0 gets the height used here.
        rec->setPriorSize(height);
        m_mirrorX = rec->isMirrorX();
        m_mirrorY = rec->isMirrorY();
        m_isTTF = rec->isTTF();
    }
    m_rotation = rotation;
    m_position = position;
    CopyUnits(m_text, text);
}

// The cast picks the entity overload of the assignment, which copies the entity properties first
// and then the text fields. The copy starts without a font of its own, so no CFont is shared
// between two texts.
CZorvDbText::CZorvDbText(const CZorvDbText& other) : CZorvDbEntity(nullptr), m_rect(nullptr)
{
    setClassInfo();
    *this = static_cast<const CZorvDbEntity&>(other);
}

// The font is owned by the text. The strokes are not deleted here, because m_outlines merely
// points at what m_explode handed out.
CZorvDbText::~CZorvDbText() { delete m_font; }

void CZorvDbText::setClassInfo()
{
    setClassType(ZorvDb::kText);
    setObjectStatus(kEntity);
    setLineWeight(static_cast<ZorvDb::LineWeight>(18));
}

CZorvDbEntity& CZorvDbText::operator=(const CZorvDbEntity& other)
{
    // From an entity that is not a text, this is all that is taken over. The text overload called
    // below copies no entity properties itself, so both steps are needed.
    CopyEntProperties(other);
    if (const auto* text = dynamic_cast<const CZorvDbText*>(&other)) *this = *text;
    return *this;
}

CZorvDbText& CZorvDbText::operator=(const CZorvDbText& other)
{
    if (this == &other) return *this;
    m_style = other.m_style;
    m_hMode = other.m_hMode;
    m_vMode = other.m_vMode;
    std::wmemcpy(m_text, other.m_text, kMaxUnits + 1);
    m_position = other.m_position;
    m_alignPoint = other.m_alignPoint;
    m_height = other.m_height;
    m_widthFactor = other.m_widthFactor;
    m_oblique = other.m_oblique;
    m_rotation = other.m_rotation;
    // The strokes pointer of the other text must not be copied, since it leads into that text's
    // own exploder. This text makes its own strokes when they are next needed.
    invalidateOutlines();
    m_isTTF = other.m_isTTF;
    m_mirrorX = other.m_mirrorX;
    m_mirrorY = other.m_mirrorY;
    // Taking the box over lets the const queries, such as isOn and getPolyline, work on the copy
    // before anything is measured.
    m_rect.top = other.m_rect.top;
    m_rect.bottom = other.m_rect.bottom;
    m_rect.left = other.m_rect.left;
    m_rect.right = other.m_rect.right;
    m_drawBox = other.m_drawBox;
    // The grips are made when first asked for: a copy an insert makes of its block's text is
    // placed at once, and the strokes of the text as copied would be made for nothing.
    markGripsBehind();
    return *this;
}

void CZorvDbText::setTextString(const wchar_t* text)
{
    wchar_t buffer[kMaxUnits + 1] = {};
    CopyUnits(buffer, text);
    // The comparison comes after the cut, so a longer string that starts with the stored 255 units
    // changes nothing and the cached strokes survive. The buffer also allows the argument to point
    // into m_text itself.
    if (std::wcscmp(buffer, m_text) == 0) return;
    std::wmemcpy(m_text, buffer, kMaxUnits + 1);
    invalidateOutlines();
}

void CZorvDbText::setPosition(const CZorvGePoint2d& p)
{
    // Copied before the comparison, so that it is taken over even when the points compare equal
    // and the function returns early.
    m_position.extra = p.extra;
    if (m_position == p) return;
    m_position = p;
    invalidateOutlines();
}

CZorvGePoint2d CZorvDbText::alignPoint() const
{
    return m_alignPoint == CZorvGePoint2d() ? m_position : m_alignPoint;
}

void CZorvDbText::setAlignPoint(const CZorvGePoint2d& p)
{
    m_alignPoint.extra = p.extra;
    if (m_alignPoint == p) return;
    m_alignPoint = p;
    invalidateOutlines();
}

void CZorvDbText::setHeight(double v)
{
    // An unchanged value keeps the cached strokes and length, as in the setters that follow. After
    // a real change m_rect keeps its old edges until setRect next runs.
    if (m_height == v) return;
    m_height = v;
    invalidateOutlines();
}

void CZorvDbText::setWidthFactor(double v)
{
    if (m_widthFactor == v) return;
    m_widthFactor = v;
    invalidateOutlines();
}

void CZorvDbText::setOblique(double v)
{
    if (m_oblique == v) return;
    m_oblique = v;
    invalidateOutlines();
}

void CZorvDbText::setRotation(double v)
{
    if (m_rotation == v) return;
    m_rotation = v;
    invalidateOutlines();
}

void CZorvDbText::setTextStyle(const CZorvDbObjectId& style)
{
    if (m_style == style) return;
    // A text of the database is counted by the style it uses.
    auto* oldRec = dynamic_cast<CZorvDbTextStyleTableRecord*>(m_style.getPObject());
    // Both records are resolved while m_style still holds the old id. Here an id that names no
    // record is counted nowhere; the fallback to the current style applies only to the mirror
    // flags below.
    auto* newRec = dynamic_cast<CZorvDbTextStyleTableRecord*>(style.getPObject());
    if (IsDbEntity()) {
        if (oldRec) oldRec->removeRefEntity(objectId());
        if (newRec) newRec->addRefEntity(objectId());
    }
    m_style = style;
    invalidateOutlines();
    if (const CZorvDbTextStyleTableRecord* rec = styleRecord()) {
        m_mirrorX = rec->isMirrorX();
        m_mirrorY = rec->isMirrorY();
    }
}

void CZorvDbText::setHorizontalMode(unsigned short mode)
{
    if (m_hMode == mode) return;
    m_hMode = mode;
    // The modes shift the strokes themselves, because they choose the base mode passed to the
    // exploder, so a new mode needs a new explosion.
    invalidateOutlines();
}

void CZorvDbText::setVerticalMode(unsigned short mode)
{
    if (m_vMode == mode) return;
    m_vMode = mode;
    invalidateOutlines();
}

CZorvDbTextStyleTableRecord* CZorvDbText::styleRecord() const
{
    if (auto* rec = dynamic_cast<CZorvDbTextStyleTableRecord*>(m_style.getPObject())) return rec;
    CZorvDbDatabase* db = database();
    if (!db) return nullptr;
    return dynamic_cast<CZorvDbTextStyleTableRecord*>(db->currentTextStyleId().getPObject());
}

void CZorvDbText::onRecordReplaced(CZorvDbTableRecord* oldRec, CZorvDbTableRecord* newRec)
{
    CZorvDbEntity::onRecordReplaced(oldRec, newRec);
    // The id is compared with the record being replaced and then set from the new one. The cached
    // strokes came from the old record's fonts and have to go with it.
    if (m_style == oldRec) {
        m_style = newRec;
        invalidateOutlines();
    }
}

bool CZorvDbText::isTTF()
{
    const CZorvDbTextStyleTableRecord* rec = styleRecord();
    // Refreshes the stored flag from the style. setRect reads m_isTTF directly and relies on
    // getTextLength having called this just before.
    m_isTTF = rec && rec->isTTF();
    return m_isTTF;
}

CStringW CZorvDbText::getNormalFont() const
{
    CZorvDbTextStyleTableRecord* rec = styleRecord();
    return rec ? CStringW(rec->fileName()) : CStringW();
}

CStringW CZorvDbText::getBigFont() const
{
    CZorvDbTextStyleTableRecord* rec = styleRecord();
    return rec ? CStringW(rec->bigFileName()) : CStringW();
}

double CZorvDbText::getTextLength()
{
    // The style decides, as it does at every draw.
    if (isTTF()) {
        if (!m_lengthMeasured) measureTrueTypeLength();
        return m_measuredLength;
    }
    // Asking for the length of a stroke text can trigger the explosion, which also rebuilds the
    // grips.
    if (!m_outlinesMade) MakeTextPolyData();
    return m_outlines ? m_explode.getTextLength() : 0.0;
}

CZorvDbRect CZorvDbText::getTextRect()
{
    setRect();
    return m_rect;
}

int CZorvDbText::strokeBaseMode() const
{
    // Rows are the vertical mode, columns the horizontal mode. Vertical 2 with horizontal 1 gives
    // 4, as does vertical 0 with horizontal 4; vertical 0 with horizontal 3 gives 0, as does a
    // mode outside the table.
    static const int table[4][6] = {{0, 1, 2, 0, 4, 0}, {0, 1, 2, 0, 0, 0}, {3, 4, 5, 0, 0, 0}, {6, 7, 8, 0, 0, 0}};
    if (m_vMode > 3 || m_hMode > 5) return 0;
    return table[m_vMode][m_hMode];
}

std::vector<CZorvPolyData>* CZorvDbText::MakeTextPolyData()
{
    // Base point, font folder and font names must be set before Explode, which receives none of
    // them as arguments. The strings are named locals so that the pointers passed in stay valid
    // through the call.
    m_explode.SetBase(m_position.x, m_position.y, strokeBaseMode(), 0, 0);
    const CStringW folder = _GetVectorFontPath();
    m_explode.SetPath(folder.GetString());
    const CStringW normal = getNormalFont(), big = getBigFont();
    m_explode.SetFonts(normal.GetString(), big.GetString());
    m_outlines = m_explode.Explode(m_text, m_height, m_widthFactor, m_rotation, m_oblique);
    // Must be set before setGripPoints: that call asks for the text length, and with the flag
    // still false getTextLength would start another explosion, without end. It is set even when
    // the result is null, so a missing font is not tried again at every query.
    m_outlinesMade = true;
    setGripPoints();
    return m_outlines;
}

bool CZorvDbText::TakeStrokesOf(CZorvDbText& source)
{
    if (&source == this || std::wcscmp(m_text, source.m_text) != 0 || m_style != source.m_style ||
        m_widthFactor != source.m_widthFactor || m_oblique != source.m_oblique || m_hMode != source.m_hMode ||
        m_vMode != source.m_vMode || m_mirrorX != source.m_mirrorX || m_mirrorY != source.m_mirrorY || isTTF() ||
        source.isTTF())
        return false;
    // A source height of 0 gives an infinity or a NaN, both refused by the next line together with
    // zero and negative ratios.
    const double scale = m_height / source.m_height;
    if (!std::isfinite(scale) || !(scale > 0.0)) return false;
    if (!source.m_outlinesMade) source.MakeTextPolyData();
    if (!source.m_outlines) return false;
    // The source's strokes lie about its position, turned by its rotation and sized by its
    // height: moved to this text's position, turned by the difference and sized by the ratio.
    const double turn = m_rotation - source.m_rotation;
    // Example: the source stands at (10,10) with height 2 and rotation 0, this text at (0,0) with
    // height 4 and a quarter turn. The scale is 2, c is 0 and s is 2, so the stroke point (11,10),
    // with dx 1 and dy 0, lands at (0,2).
    const double c = std::cos(turn) * scale, s = std::sin(turn) * scale;
    // A copy, because the source keeps its strokes for its own drawing and for further copies.
    std::vector<CZorvPolyData> strokes = *source.m_outlines;
    for (CZorvPolyData& stroke : strokes)
        for (CZorvGePoint2d& p : stroke.m_points) {
            const double dx = p.x - source.m_position.x, dy = p.y - source.m_position.y;
            p.x = m_position.x + c * dx - s * dy;
            p.y = m_position.y + s * dx + c * dy;
        }
    // The length grows by the same ratio as the strokes, so getTextLength can answer without an
    // explosion. Unlike MakeTextPolyData, this path does not rebuild the grips.
    m_explode.SetStrokes(std::move(strokes), source.m_explode.getTextLength() * scale);
    m_outlines = m_explode.Strokes();
    m_outlinesMade = true;
    return true;
}

void CZorvDbText::setRect()
{
    // Comes first because it also refreshes m_isTTF, which mode 4 tests below.
    const double len = getTextLength();
    const double x = m_position.x, y = m_position.y;
    double left = x, lower = y;
    // The box is built as if the text were not turned. At position (100,50), with length 40 and
    // height 10, mode 1 spans x 80 to 120 and y 50 to 60; mode 4 with a stroke font spans y 45 to
    // 55 instead. The vertical mode plays no part.
    switch (m_hMode) {
    case 1: left = x - len / 2; break;
    case 2: left = x - len; break;
    case 4:
        left = x - len / 2;
        if (!m_isTTF) lower = y - m_height / 2;
        break;
    default: break;
    }
    // The "top" edge holds the lower y value and the "bottom" edge that value plus the height,
    // since y grows upwards in the drawing.
    m_rect.setLeftTop(CZorvGePoint2d(left, lower));
    m_rect.setRightBottom(CZorvGePoint2d(left + len, lower + m_height));
}

CZorvDbBox CZorvDbText::GetTextBox()
{
    setRect();
    CZorvDbBox box(m_rect.LeftTop(), m_rect.Width(), m_rect.Height(), 0.0);
    // The pivot is the text position, not a corner of the box: in a centred or right-aligned text
    // the two differ. The box's grips are set after the turn so that they match it.
    box.RotateBy(m_rotation, m_position);
    box.setGripPoints();
    return box;
}

void CZorvDbText::getPolyline(CZorvGePolyline2d& out) const
{
    m_rect.getPolyline(out);
    // This turns everything in the polyline, so the caller should pass an empty one. Being const,
    // the function uses m_rect as last computed and measures nothing.
    out.rotateBy(m_rotation, m_position);
}

CZorvDbRect CZorvDbText::GetOutRect() { return GetTextBox().GetOutRect(); }

void CZorvDbText::setGripPoints()
{
    gripsSettled();
    // For a stroke text without strokes this leads through MakeTextPolyData back into this
    // function. The inner call finds the strokes marked as made and finishes; the outer one then
    // stores the same grips again.
    setRect();
    const double l = m_rect.left, r = m_rect.right, t = m_rect.top, b = m_rect.bottom;
    std::vector<CZorvGePoint2d> grips = {CZorvGePoint2d(l, t), CZorvGePoint2d(r, t), CZorvGePoint2d(r, b),
                                         CZorvGePoint2d(l, b)};
    for (CZorvGePoint2d& g : grips) g.rotateBy(m_rotation, m_position);
    gripStore() = grips;
    // GetOutRect is virtual, so the attribute classes store their empty rectangle here although
    // their grips are the real corners.
    rectStore() = static_cast<CRect>(GetOutRect());
}

void CZorvDbText::CreateTrueTypeFont()
{
    // Pointers obtained earlier from trueTypeFont() end here, and the old font must no longer be
    // selected into a context.
    delete m_font;
    m_font = nullptr;
    const LOGFONTW lf = trueTypeLogFont();
    m_font = new CFont;
    m_font->CreateFontIndirect(&lf);
}

LOGFONTW CZorvDbText::trueTypeLogFont() const
{
    wchar_t face[kZorvDbNameUnits] = {};
    bool bold = false, italic = false;
    int charset = 0, pitch = 0;
    if (const CZorvDbTextStyleTableRecord* rec = styleRecord()) rec->font(face, bold, italic, charset, pitch);
    LOGFONTW lf{};
    lf.lfHeight = static_cast<LONG>(m_height * _dDispScale);
    // Zero lets GDI choose the width that suits the height; stretchedLogFont replaces it when
    // there is a width factor.
    lf.lfWidth = 0;
    // Our device contexts turn text by the escapement counter-clockwise as seen on the device,
    // the sense in which the drawing's rotation turns: a text at 90 degrees reads upwards.
    double degrees = std::fmod(m_rotation * 180.0 / kPi, 360.0);
    if (degrees < 0) degrees += 360.0;
    // The escapement is in tenths of a degree. A rotation of -90 degrees has become 270 and gives
    // 2700; 359.97 degrees rounds to 3600, which the remainder brings back to 0.
    lf.lfEscapement = static_cast<LONG>(std::llround(degrees * 10)) % 3600;
    lf.lfOrientation = 0;
    lf.lfWeight = bold ? 700 : 400;
    lf.lfItalic = italic ? 1 : 0;
    lf.lfCharSet = static_cast<BYTE>(charset);
    lf.lfPitchAndFamily = static_cast<BYTE>(pitch);
    // The structure was zeroed, so copying one character less than the array holds leaves the name
    // terminated.
    std::wcsncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
    return lf;
}

LOGFONTW CZorvDbText::stretchedLogFont(const LOGFONTW& natural, int naturalWidth) const
{
    LOGFONTW lf = natural;
    // The text must not be empty, or this divides by zero; both callers check that first. The
    // division drops the fraction: a width of 105 over 10 units gives 10, and a width factor of
    // 1.5 then asks for 15.
    const int average = naturalWidth / Utf16Units(m_text);
    lf.lfWidth = static_cast<LONG>(average * m_widthFactor);
    return lf;
}

void CZorvDbText::measureTrueTypeLength()
{
    m_measuredLength = 0.0;
    // Set before the early returns, so an empty text or a failed context counts as length 0 until
    // the text next changes, and is not measured again at every query.
    m_lengthMeasured = true;
    if (!m_text[0] || _dDispScale == 0.0) return;
    CDC dc;
    if (!dc.CreateCompatibleDC(nullptr)) return;
    LOGFONTW lf = trueTypeLogFont();
    CFont natural;
    natural.CreateFontIndirect(&lf);
    CFont* old = dc.SelectObject(&natural);
    int width = measureWidth(&dc);
    CFont stretched;
    if (m_widthFactor != 1.0) {
        lf = stretchedLogFont(lf, width);
        stretched.CreateFontIndirect(&lf);
        dc.SelectObject(&stretched);
        width = measureWidth(&dc);
    }
    // The context must let go of the local fonts before they are destroyed at the end of the
    // function, since GDI does not delete a selected font properly.
    dc.SelectObject(old);
    // Back from device units to drawing units: 300 units at a display scale of 2 are a length of
    // 150.
    m_measuredLength = width / _dDispScale;
}

void CZorvDbText::SetTextAlogn(CDC* dc)
{
    UINT flags = TA_BOTTOM;
    switch (m_vMode) {
    case 0:
    case 2:
        flags = m_hMode == 1 || m_hMode == 4 ? TA_CENTER | TA_BOTTOM : m_hMode == 2 ? TA_RIGHT | TA_BOTTOM : TA_BOTTOM;
        break;
    case 1:
        // Horizontal modes above 2 leave the alignment of the context as it is, here and for
        // vertical mode 3.
        if (m_hMode > 2) return;
        flags = m_hMode == 1 ? TA_CENTER | TA_BOTTOM : m_hMode == 2 ? TA_RIGHT | TA_BOTTOM : TA_BOTTOM;
        break;
    case 3:
        if (m_hMode > 2) return;
        flags = m_hMode == 1 ? TA_CENTER : m_hMode == 2 ? TA_RIGHT : TA_TOP | TA_LEFT;
        break;
    default: break;
    }
    dc->SetTextAlign(flags);
}

int CZorvDbText::measureWidth(CDC* dc)
{
    if (!m_text[0]) return 0;
    CRect r(static_cast<LONG>(m_position.x * _dDispScale), static_cast<LONG>(m_position.y * _dDispScale), 0, 0);
    r.right = r.left;
    r.bottom = r.top;
    // DT_CALCRECT sizes the rectangle without drawing, and DT_NOPREFIX counts an ampersand as an
    // ordinary character. The font to be measured must already be selected.
    dc->DrawText(CStringW(m_text), &r, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
    return std::abs(r.right - r.left);
}

void CZorvDbText::outputTrueType(CDC* dc, bool erase)
{
    // The caller must have created m_font and selected it into the context, and it must select its
    // old font back afterwards.
    int width = measureWidth(dc);
    // With a width factor the font is made again with the stretched average character width
    // (an empty text has no average to stretch).
    if (m_widthFactor != 1.0 && m_text[0]) {
        LOGFONTW natural{};
        m_font->GetLogFont(&natural);
        const LOGFONTW lf = stretchedLogFont(natural, width);
        auto* stretched = new CFont;
        stretched->CreateFontIndirect(&lf);
        // The new font is selected before the old one is deleted, so the context does not hold a
        // deleted font in between.
        dc->SelectObject(stretched);
        delete m_font;
        m_font = stretched;
        width = measureWidth(dc);
    }
    // Stored for getTextLength, so the box built after a draw uses the width just drawn instead of
    // measuring again.
    m_measuredLength = _dDispScale != 0.0 ? width / _dDispScale : 0.0;
    m_lengthMeasured = true;
    const int oldMode = dc->SetBkMode(TRANSPARENT);
    SetTextAlogn(dc);
    dc->TextOut(static_cast<int>(m_position.x * _dDispScale), static_cast<int>(m_position.y * _dDispScale),
                CStringW(m_text));
    dc->SetBkMode(oldMode);
    (void)erase;
}

void CZorvDbText::Draw(CDC* dc)
{
    if (!dc || !isVisiable()) return;
    CPen* oldPen = setPen(dc);
    // Asked afresh because the style record may have changed since the last draw without this text
    // being told.
    isTTF();
    if (m_isTTF) {
        CreateTrueTypeFont();
        CFont* oldFont = dc->SelectObject(m_font);
        COLORREF colour = Color() ? Color()->getColor() : RGB(0, 0, 0);
        // White text on a white background would be invisible and is drawn black. The background
        // flag is applied afterwards and therefore wins over this.
        if (colour == RGB(255, 255, 255) && dc->GetBkColor() == RGB(255, 255, 255)) colour = RGB(0, 0, 0);
        if (m_backgroundFlag) colour = dc->GetBkColor();
        const COLORREF oldColour = dc->SetTextColor(colour);
        outputTrueType(dc, false);
        dc->SetTextColor(oldColour);
        // The context never keeps a font the next draw deletes.
        dc->SelectObject(oldFont);
        // Runs after the output because the box depends on the length just measured. Stroke texts
        // get their grips when the strokes are made.
        setGripPoints();
    } else {
        if (!m_outlinesMade) MakeTextPolyData();
        if (m_outlines) {
            for (const CZorvPolyData& stroke : *m_outlines) {
                // front() on an empty stroke would be undefined. A stroke with one point only
                // moves the pen and draws no line.
                if (stroke.m_points.empty()) continue;
                const CZorvGePoint2d& first = stroke.m_points.front();
                dc->MoveTo(ZorvDbToLong(first.x * _dDispScale), ZorvDbToLong(first.y * _dDispScale));
                for (std::size_t i = 1; i < stroke.m_points.size(); ++i)
                    dc->LineTo(ZorvDbToLong(stroke.m_points[i].x * _dDispScale),
                               ZorvDbToLong(stroke.m_points[i].y * _dDispScale));
            }
        }
    }
    if (m_drawBox) {
        // For height 10 the margin g is 2: the frame starts 2 below the box, is 2 wider, all of it
        // on the right, and 3 higher, which leaves 1 above the text.
        const double g = m_height * 0.2;
        CZorvDbBox frame(m_rect.LeftTop() - CZorvGeVector2d(0, g), m_rect.Width() + g, m_rect.Height() + 1.5 * g, 0.0);
        frame.RotateBy(m_rotation, m_position);
        frame.CopyEntProperties(*this);
        frame.Draw(dc);
    }
    RemovePen(dc, oldPen);
}

void CZorvDbText::UnDrawTTF(CDC* dc)
{
    if (!dc || !isVisiable()) return;
    // The style is not asked whether it is a TrueType one; that is up to the caller. The erased
    // shape matches the drawn one only while text, style, position and display scale are
    // unchanged.
    CreateTrueTypeFont();
    CFont* oldFont = dc->SelectObject(m_font);
    const COLORREF oldColour = dc->SetTextColor(dc->GetBkColor());
    outputTrueType(dc, true);
    dc->SetTextColor(oldColour);
    dc->SelectObject(oldFont);
}

CZorvDbText& CZorvDbText::translateBy(const CZorvGeVector2d& v)
{
    m_position += v;
    // The strokes are kept in drawing coordinates, so even a plain move makes them out of date.
    invalidateOutlines();
    return *this;
}

CZorvDbText& CZorvDbText::rotateBy(double angle, const CZorvGePoint2d& base)
{
    m_position.rotateBy(angle, base);
    m_rotation += angle;
    invalidateOutlines();
    return *this;
}

CZorvDbText& CZorvDbText::scaleBy(double s, const CZorvGePoint2d& base)
{
    m_position.scaleBy(s, base);
    m_height *= s;
    invalidateOutlines();
    return *this;
}

CZorvDbText& CZorvDbText::mirror(const CZorvGeLine2d& line)
{
    m_position.mirror(line);
    CZorvGeVector2d v(m_rotation);
    v.mirror(line.direction());
    // A negative width factor makes the text run backwards, so the extra half turn brings the
    // reading direction back onto the mirrored one. In a horizontal axis 30 degrees becomes -30
    // and then 150; a second mirroring returns to 30 and restores the factor's sign.
    m_rotation = v.angle() + kPi;
    m_widthFactor *= -1;
    invalidateOutlines();
    return *this;
}

CZorvDbEntity& CZorvDbText::TransformBy(const CZorvGeMatrix2d& m)
{
    // Two probe points, one height along the text and one height across it, are taken before the
    // position moves. After the transformation their offsets show the new rotation and height: a
    // scale of 3 turns a height of 2 into 6.
    CZorvGePoint2d tip = m_position + CZorvGeVector2d(m_rotation) * m_height;
    CZorvGePoint2d up = m_position + CZorvGeVector2d(m_rotation + kPi / 2) * m_height;
    m_position.transformBy(m);
    tip.transformBy(m);
    up.transformBy(m);
    const CZorvGeVector2d along = tip - m_position, across = up - m_position;
    // A mirroring matrix: the text runs backwards (negated width factor) turned by a half turn
    // more, as the text's own mirror does.
    const bool mirrored = along.x * across.y - along.y * across.x < 0;
    // With a height of 0, or a matrix that collapses the text direction, there is no angle to read
    // and the old rotation stays.
    if (along.length() > 0) m_rotation = along.angle() + (mirrored ? kPi : 0.0);
    m_height = across.length();
    if (mirrored) m_widthFactor *= -1;
    invalidateOutlines();
    return *this;
}

void CZorvDbText::save()
{
    CZorvDbObject::save();
    CZorvDbEntity::save();
    CZorvDbFiler* f = database() ? database()->filer() : nullptr;
    if (!f) return;
    // The order and widths of these writes form the stored record and must match read() field by
    // field.
    f->writeText(m_text, kMaxUnits + 1);
    {
        CZorvDbFilerFile file(f);
        m_position.save(&file);
        m_alignPoint.save(&file);
    }
    f->writeF64(m_height);
    f->writeF64(m_widthFactor);
    f->writeF64(m_oblique);
    f->writeF64(m_rotation);
    f->writeU16(static_cast<std::uint16_t>(m_hMode));
    f->writeU16(static_cast<std::uint16_t>(m_vMode));
    f->writeU8(m_drawBox ? 1 : 0);
    f->writeU8(m_isTTF ? 1 : 0);
    // 0 stands for a style id that names no text style record. Otherwise the record's hard id is
    // set before it is read, so the stored number can be looked up in the style table on reading.
    std::uint64_t hard = 0;
    if (auto* rec = dynamic_cast<CZorvDbTextStyleTableRecord*>(m_style.getPObject())) {
        rec->setHardId();
        hard = rec->hardObjectId();
    }
    f->writeU64(hard);
}

void CZorvDbText::read()
{
    CZorvDbObject::read();
    CZorvDbEntity::read();
    CZorvDbDatabase* db = database();
    CZorvDbFiler* f = db ? db->filer() : nullptr;
    if (!f || f->failed()) return;
    // Everything is read into locals and assigned after the last check, so a short or invalid
    // record leaves the text's own fields as they were. The base class parts have been read by
    // then.
    wchar_t text[kMaxUnits + 1] = {};
    if (!f->readText(text, kMaxUnits + 1)) return;
    CZorvGePoint2d position, align;
    {
        CZorvDbFilerFile file(f);
        position.read(&file);
        align.read(&file);
    }
    double height = 0, wf = 0, oblique = 0, rotation = 0;
    std::uint16_t hMode = 0, vMode = 0;
    std::uint8_t box = 0, ttf = 0;
    std::uint64_t hard = 0;
    if (!f->readF64(height) || !f->readF64(wf) || !f->readF64(oblique) || !f->readF64(rotation) ||
        !f->readU16(hMode) || !f->readU16(vMode) || !f->readU8(box) || !f->readU8(ttf) || !f->readU64(hard))
        return;
    if (!f->checkFinite({position.x, position.y, align.x, align.y, height, wf, oblique, rotation},
                        L"a text record holds a value that is not a finite number"))
        return;
    CopyUnits(m_text, text);
    m_position = position;
    m_alignPoint = align;
    m_height = height;
    m_widthFactor = wf;
    m_oblique = oblique;
    m_rotation = rotation;
    // Modes are taken without a range check; strokeBaseMode maps values outside its table to 0.
    m_hMode = hMode;
    m_vMode = vMode;
    m_drawBox = box != 0;
    m_isTTF = ttf != 0;
    CZorvDbObjectId style;
    // If neither the stored id nor the standard style is found, the id stays as constructed and
    // styleRecord falls back to the current style. The style table therefore has to be filled
    // before texts are read.
    if (!db->textStyleTable()->getAt(hard, style)) db->textStyleTable()->getAt(L"standard", style);
    m_style = style;
    // The old strokes and length must be dropped first, because setGripPoints would otherwise
    // build the box from them.
    invalidateOutlines();
    setGripPoints();
}

void CZorvDbText::makeProperty()
{
    CZorvDbEntity::makeProperty();
    ZorvDbPropertyMap& lists = propertyLists();
    // The group is built once; later calls leave the existing rows and their formatted values
    // alone.
    if (lists.count(CStringW(L"Shape"))) return;
    std::vector<Property> rows;
    // Each row carries the address of its field as an integer, so the rows are usable only while
    // this object exists. The last argument is 0 for the string and 1 for the doubles.
    _makePropertyList(rows, CStringW(L"Text"), CStringW(m_text), reinterpret_cast<std::uintptr_t>(m_text), 0);
    const std::pair<const wchar_t*, double*> fields[] = {{L"Position x", &m_position.x},
                                                         {L"Position y", &m_position.y},
                                                         {L"Text Size", &m_height},
                                                         {L"Oblique Angle", &m_oblique},
                                                         {L"Rotation", &m_rotation}};
    for (const auto& [name, field] : fields) {
        CStringW value;
        value.Format(L"%f", *field);
        _makePropertyList(rows, CStringW(name), value, reinterpret_cast<std::uintptr_t>(field), 1);
    }
    lists.emplace(CStringW(L"Shape"), std::move(rows));
}

int CZorvDbText::isOn(const CZorvGePoint2d& p, const double&) const
{
    CZorvGePoint2d q = p;
    // The point is turned back instead of the box forward, so an upright rectangle test is enough.
    // With a quarter turn about (0,0) and a box of 40 by 10, the point (-5,20) becomes (20,5) and
    // is a hit. The tolerance is not used.
    q.rotateBy(-m_rotation, m_position);
    return IsInsideRect(CZorvGePoint2d(m_rect.left, m_rect.top), CZorvGePoint2d(m_rect.right, m_rect.bottom), q) ? 1 : 0;
}

bool CZorvDbText::checkInside(CZorvGePoint2d& c1, CZorvGePoint2d& c2)
{
    for (const CZorvGePoint2d& g : gripPoints())
        if (!IsInsideRect(c1, c2, g)) return false;
    return true;
}

bool CZorvDbText::checkInsideOrCross(CZorvGePoint2d& c1, CZorvGePoint2d& c2)
{
    // One corner inside the window is enough. A long text can run through the window with all its
    // corners outside, so the window's diagonal is then tested against the text box.
    for (const CZorvGePoint2d& g : gripPoints())
        if (IsInsideRect(c1, c2, g)) return true;
    CZorvDbBox box = GetTextBox();
    CZorvDbLine diagonal(c1, c2);
    int count = 0;
    std::vector<CZorvGePoint2d> points;
    return box.intersectWith(diagonal, count, points, CZorvGeEntity2d::kOnBoth, 0.001);
}

bool CZorvDbText::intersectWith(const CZorvGePolyline2d& pl, int& count, std::vector<CZorvGePoint2d>& points,
                                CZorvGeEntity2d::Intersect mode, double tol) const
{
    // Intersections are taken with the outline of the text box, not with the letters. This and the
    // three overloads below use the box as last computed.
    CZorvGePolyline2d outline;
    getPolyline(outline);
    return outline.intersectWith(pl, count, points, mode, tol);
}

bool CZorvDbText::intersectWith(const CZorvGeEllipArc2d& arc, int& count, std::vector<CZorvGePoint2d>& points,
                                CZorvGeEntity2d::Intersect mode, double tol) const
{
    CZorvGePolyline2d outline;
    getPolyline(outline);
    return outline.intersectWith(arc, count, points, mode, tol);
}

bool CZorvDbText::intersectWith(const CZorvGeCircArc2d& arc, int& count, std::vector<CZorvGePoint2d>& points,
                                CZorvGeEntity2d::Intersect mode, double tol) const
{
    CZorvGePolyline2d outline;
    getPolyline(outline);
    return outline.intersectWith(arc, count, points, mode, tol);
}

bool CZorvDbText::intersectWith(const CZorvGeLine2d& line, int& count, std::vector<CZorvGePoint2d>& points,
                                CZorvGeEntity2d::Intersect mode, double tol) const
{
    CZorvGePolyline2d outline;
    getPolyline(outline);
    return outline.intersectWith(line, count, points, mode, tol);
}

bool CZorvDbText::intersectWith(CZorvDbEntity& other, int& count, std::vector<CZorvGePoint2d>& points,
                                CZorvGeEntity2d::Intersect mode, double tol) const
{
    switch (other.classType()) {
    case ZorvDb::kArc:
    case ZorvDb::kCircle:
    case ZorvDb::kEllipse:
    case ZorvDb::kEllipseArc:
    case ZorvDb::kLine:
    case ZorvDb::kPolyline:
    case ZorvDb::kSpline:
    case ZorvDb::kSpiral:
        break;
    // Only curves can be intersected here; another text, for example, gives false before anything
    // is resolved.
    default:
        return false;
    }
    ZorvDbCurveArgument arg;
    if (!arg.resolve(other)) return false;
    if (arg.line) return intersectWith(*arg.line, count, points, mode, tol);
    if (arg.arc) return intersectWith(*arg.arc, count, points, mode, tol);
    if (arg.ellipse) return intersectWith(*arg.ellipse, count, points, mode, tol);
    // Dereferenced without a test: a successful resolve must have set one of the four pointers,
    // and the other three were ruled out above.
    return intersectWith(*arg.polyline, count, points, mode, tol);
}

CZorvDbAttribDefinition::CZorvDbAttribDefinition(CZorvDbDatabase* db) : CZorvDbText(db) {}
CZorvDbAttribDefinition::CZorvDbAttribDefinition(const CZorvDbAttribDefinition& other) : CZorvDbText(other) {}
CZorvDbAttribDefinition::~CZorvDbAttribDefinition() = default;
// The empty rectangle keeps the definition out of extents, while GetTextBox still gives its real
// frame.
CZorvDbRect CZorvDbAttribDefinition::GetOutRect() { return CZorvDbRect(nullptr); }

CZorvDbAttribute::CZorvDbAttribute(CZorvDbDatabase* db) : CZorvDbText(db) {}
CZorvDbAttribute::CZorvDbAttribute(const CZorvDbAttribute& other) : CZorvDbText(other) {}
CZorvDbAttribute::~CZorvDbAttribute() = default;
CZorvDbAttribute& CZorvDbAttribute::operator=(const CZorvDbAttribute& other)
{
    // Copies the text fields alone. The entity properties come across with the overload that takes
    // a CZorvDbEntity.
    CZorvDbText::operator=(static_cast<const CZorvDbText&>(other));
    return *this;
}
CZorvDbRect CZorvDbAttribute::GetOutRect() { return CZorvDbRect(nullptr); }
