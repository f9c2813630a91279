/*
 * Implements a note with an arrow at m_defPoint, a line to m_leadEnd and text at that end. Setters
 * and transforms change the fields and call markRegenerate; GenerateSubEntities then rebuilds
 * arrow, line and text from them and finishes with the grips. Where the text goes depends on
 * m_kind and on the axis flags: in an axis mode the sign of m_direction picks the side, otherwise
 * the angle of the line does. Of the two flags at most one is set by the constructor and the
 * setters.
 */
#include "zorvdb/dbobject/dbentity/dimension/zorvdbleaderdimension.h"

#include "mfcwnd/dc.h"
#include "zorvdb/dbobject/dbentity/dimension/zorvdbdimensiontext.h"
#include "zorvdb/dbobject/dbentity/zorvdbcircle.h"
#include "zorvdb/dbobject/dbentity/zorvdbentityregistry.h"
#include "zorvdb/dbobject/dbentity/zorvdbline.h"
#include "zorvdb/dbobject/dbentity/zorvdbrect.h"
#include "zorvdb/dbobject/zorvdbdisplaytablerecord.h"
#include "zorvdb/zorvdbfiler.h"
#include "zorvdb/zorvdbfilerfile.h"
#include "zorvdb/zorvdbfilestructs.h"

#include <algorithm>
#include <cmath>

namespace {
CZorvDbEntity* CreateLeaderDimension(CZorvDbDatabase* db) { return new CZorvDbLeaderDimension(db); }
CZorvDbEntity* CopyLeaderDimension(const CZorvDbEntity& e) { return new CZorvDbLeaderDimension(static_cast<const CZorvDbLeaderDimension&>(e)); }
// The initialiser runs when the module is loaded, which puts the class into the registry before
// ordinary code asks for it.
const bool g_leaderDimensionRegistered = [] {
    ZorvDbEntityRegistry::Register(ZorvDb::kLeaderDimension, {&CreateLeaderDimension, &CopyLeaderDimension});
    return true;
}();
} // namespace

CZorvDbLeaderDimension::CZorvDbLeaderDimension(CZorvDbDatabase* db) : CZorvDbDimension(db) { setClassInfo(); }

CZorvDbLeaderDimension::CZorvDbLeaderDimension(int mode, const CZorvGePoint2d& defPoint, const CZorvGePoint2d& leadEnd,
                                               const CZorvGePoint2d& directionPoint, const wchar_t* text,
                                               unsigned char textKind)
    : CZorvDbDimension(nullptr), m_useX(mode == 1), m_useY(mode == 2), m_kind(textKind), m_defPoint(defPoint),
      m_leadEnd(leadEnd)
{
    setClassInfo();
    // The rule reads the axis flags and both points, so it can run only after the initialiser list
    // has set them.
    applyDirectionRule(directionPoint);
    setInitialText(text);
    markRegenerate();
}

CZorvDbLeaderDimension::CZorvDbLeaderDimension(const CZorvDbLeaderDimension& source) : CZorvDbDimension(nullptr)
{
    setClassInfo();
    copyTextData(source);
    // The assignment below leaves out m_kind and the text, so the copy takes these two separately.
    m_kind = source.m_kind;
    CZorvDbLeaderDimension::operator=(source);
    markRegenerate();
}

CZorvDbLeaderDimension::~CZorvDbLeaderDimension() = default;

void CZorvDbLeaderDimension::setClassInfo()
{
    setClassType(ZorvDb::kLeaderDimension);
    setDimType(kLeader);
}

// Assigns the axis flags, the direction and the points. The target keeps its own m_kind and its
// base class data.
CZorvDbLeaderDimension& CZorvDbLeaderDimension::operator=(const CZorvDbLeaderDimension& other)
{
    m_useX = other.m_useX;
    m_useY = other.m_useY;
    m_direction = other.m_direction;
    m_defPoint = other.m_defPoint;
    m_leadEnd = other.m_leadEnd;
    markRegenerate();
    return *this;
}

void CZorvDbLeaderDimension::assignKind(const CZorvDbDimension& other)
{
    // Unchecked cast: the caller must pass a leader dimension.
    CZorvDbLeaderDimension::operator=(static_cast<const CZorvDbLeaderDimension&>(other));
}

// Derives the text direction from point D, with the origin standing for "no point given". In an
// axis mode only the side counts: with m_useX, a leader end at (10, 0) and D = (7, 4), the result
// is (-1, 0). Without an axis it points from the leader end to D, or along the leader line when D
// is the origin.
void CZorvDbLeaderDimension::applyDirectionRule(const CZorvGePoint2d& D)
{
    const CZorvGePoint2d& E = m_leadEnd;
    if (D == CZorvGePoint2d::kOrigin) {
        if (m_useX) m_direction = CZorvGeVector2d(1, 0);
        else if (m_useY) m_direction = CZorvGeVector2d(0, 1);
        else m_direction = (E - m_defPoint).normal(0.001);
    } else if (m_useX) {
        // A D straight above or below the end has a difference of 0 and counts as the negative
        // side.
        m_direction = CZorvGeVector2d(D.x - E.x > 0 ? 1 : -1, 0);
    } else if (m_useY) {
        m_direction = CZorvGeVector2d(0, D.y - E.y > 0 ? 1 : -1);
    } else {
        m_direction = (D - E).normal(0.001);
    }
}

void CZorvDbLeaderDimension::setDefPoint(const CZorvGePoint2d& p)
{
    m_defPoint = p;
    markRegenerate();
}

void CZorvDbLeaderDimension::setLeadEndPoint(const CZorvGePoint2d& p, const CZorvGePoint2d& directionPoint)
{
    m_leadEnd = p;
    markRegenerate();
    // Must follow the store of m_leadEnd, since the rule measures from the new end.
    applyDirectionRule(directionPoint);
}

void CZorvDbLeaderDimension::setTxtDirection(CZorvGeVector2d direction)
{
    m_direction = direction;
    markRegenerate();
}

// Switching over from the y axis keeps the side: (0, -1) becomes (-1, 0). Switching on from free
// mode starts at (1, 0), and switching on twice keeps the direction. The old m_useX is needed for
// these choices, so it is overwritten last.
void CZorvDbLeaderDimension::useXAxis(bool on)
{
    if (!on && m_useX) m_direction = CZorvGeVector2d::kIdentity;
    if (on) {
        if (m_useY) {
            m_direction = CZorvGeVector2d(m_direction.y, 0);
            m_useY = false;
        } else if (!m_useX) {
            m_direction = CZorvGeVector2d(1, 0);
        }
    }
    m_useX = on;
    markRegenerate();
}

// Counterpart of useXAxis: (-1, 0) becomes (0, -1), and m_useX is cleared so that the two modes
// exclude each other.
void CZorvDbLeaderDimension::useYAxis(bool on)
{
    if (!on && m_useY) m_direction = CZorvGeVector2d::kIdentity;
    if (on) {
        if (m_useX) {
            m_direction = CZorvGeVector2d(0, m_direction.x);
            m_useX = false;
        } else if (!m_useY) {
            m_direction = CZorvGeVector2d(0, 1);
        }
    }
    m_useY = on;
    markRegenerate();
}

// Here and in the transforms below m_direction keeps its value, so in an axis mode the text stays
// on its axis however the points are turned.
CZorvDbLeaderDimension& CZorvDbLeaderDimension::transformBy(const CZorvGeMatrix2d& m)
{
    m_defPoint.transformBy(m);
    m_leadEnd.transformBy(m);
    markRegenerate();
    return *this;
}

CZorvDbLeaderDimension& CZorvDbLeaderDimension::translateBy(const CZorvGeVector2d& v)
{
    m_defPoint.translateBy(v);
    m_leadEnd.translateBy(v);
    markRegenerate();
    return *this;
}

CZorvDbLeaderDimension& CZorvDbLeaderDimension::rotateBy(double angle, const CZorvGePoint2d& base)
{
    m_defPoint.rotateBy(angle, base);
    m_leadEnd.rotateBy(angle, base);
    markRegenerate();
    return *this;
}

CZorvDbLeaderDimension& CZorvDbLeaderDimension::scaleBy(double s, const CZorvGePoint2d& base)
{
    m_defPoint.scaleBy(s, base);
    m_leadEnd.scaleBy(s, base);
    markRegenerate();
    return *this;
}

CZorvDbLeaderDimension& CZorvDbLeaderDimension::scaleBy(double sx, double sy, const CZorvGePoint2d& base)
{
    m_defPoint.scaleBy(sx, sy, base);
    m_leadEnd.scaleBy(sx, sy, base);
    markRegenerate();
    return *this;
}

CZorvDbLeaderDimension& CZorvDbLeaderDimension::mirror(const CZorvGeLine2d& axis)
{
    m_defPoint.mirror(axis);
    m_leadEnd.mirror(axis);
    markRegenerate();
    return *this;
}

int CZorvDbLeaderDimension::GenerateSubEntities()
{
    // Both points at the origin count as a leader not yet placed; the call ends before anything is
    // rebuilt.
    if (m_defPoint == CZorvGePoint2d::kOrigin && m_leadEnd == CZorvGePoint2d::kOrigin) return 0;
    ClearSubEntities();
    const ZorvDbDimensionStyle_tag& st = style();
    const double g = st.gap, h = st.textHeight;
    const CZorvGeVector2d v(m_defPoint.angleTo(m_leadEnd));
    // addArrowtoSub takes its point by non-const reference, so it gets a copy and m_defPoint
    // cannot change.
    CZorvGePoint2d tip = m_defPoint;
    addArrowtoSub(tip, v);
    appendSubPlain(new CZorvDbLine(m_defPoint, m_leadEnd));

    // Text point, alignment and rotation by text kind and axis mode.
    const CZorvGePoint2d& E = m_leadEnd;
    const CZorvGeVector2d perp = v.perpVector();
    const double a = v.angle();
    // Tells whether the line runs to the right. If not, the text is turned by a further 180
    // degrees so that it does not stand on its head: a line at 120 degrees gives text at 300.
    const bool right = a < M_PI / 2 || a > 3 * M_PI / 2;
    const bool xPositive = m_direction.x > 0, yPositive = m_direction.y > 0;
    CZorvGePoint2d T = E;
    unsigned short mode = 0;
    double rotation = 0.0;
    bool placed = true;
    switch (m_kind) {
    case 0:
        // Kind 0 sets the text one gap off the line, on the side that is up for the rotated text.
        // That is why the free case changes the sign of perp along with the half turn.
        if (m_useX) {
            T = E + CZorvGeVector2d(0, g);
            mode = xPositive ? 0 : 2;
        } else if (m_useY) {
            T = E + CZorvGeVector2d(g, 0);
            // At -90 degrees the text runs downwards, so for an upward direction it has to end at
            // the point (mode 2) instead of starting there (mode 0).
            mode = yPositive ? 2 : 0;
            rotation = -M_PI / 2;
        } else {
            T = right ? E + perp * g : E - perp * g;
            mode = right ? 0 : 2;
            rotation = right ? a : a + M_PI;
        }
        break;
    case 1:
        if (m_useX) {
            // Kind 1 is framed text centred on the leader end: it drops by half the text height,
            // and by a further 0.2 of the height away from the end when it ends at the point. With
            // h = 10 and the text to the left, T is E - (2, 5).
            T = xPositive ? E - CZorvGeVector2d(0, h / 2) : E - CZorvGeVector2d(0.2 * h, 0) - CZorvGeVector2d(0, h / 2);
            mode = xPositive ? 0 : 2;
        } else if (m_useY) {
            T = yPositive ? E + CZorvGeVector2d(0, 0.2 * h) - CZorvGeVector2d(h / 2, 0) : E - CZorvGeVector2d(h / 2, 0);
            mode = yPositive ? 2 : 0;
            rotation = -M_PI / 2;
        } else {
            T = right ? E - perp * (h / 2) : E + perp * (h / 2) + v * (0.2 * h);
            mode = right ? 0 : 2;
            rotation = right ? a : a + M_PI;
        }
        break;
    case 2:
        // The distance equals the radius of the circle drawn below, so the circle just touches the
        // end of the line: with h = 5 both are 6.
        T = E + v * (1.2 * h);
        mode = 1;
        break;
    case 3:
        if (m_useX) {
            mode = xPositive ? 0 : 2;
        } else if (m_useY) {
            mode = yPositive ? 0 : 2;
            rotation = -M_PI / 2;
        } else {
            mode = right ? 0 : 2;
            rotation = right ? a : a + M_PI;
        }
        break;
    default:
        // An unknown kind keeps the text position and rotation stored earlier.
        placed = false;
        break;
    }
    if (placed) {
        storeTextPosition(T);
        storeTextRotation(rotation);
    }
    T = textPosition();
    // The offset is added after the default position has been stored, so it affects only what is
    // drawn and does not add up over repeated rebuilds.
    if (!isUsingDefaultTextPosition()) T = T + textOffset();

    if (!isDefaultText()) {
        if (m_kind == 3) {
            // One text per line; splitting stops at an empty line.
            std::wstring rest(dimensionText());
            // Step from one line to the next, at right angles to the text: with h = 10, a gap of 2
            // and no rotation, each line lies 12 lower.
            const CZorvGeVector2d n = CZorvGeVector2d(textRotation()).perpVector() * (h + g);
            CZorvGePoint2d P = T;
            std::size_t i = rest.find(L'\n');
            while (i != std::wstring::npos && i > 0) {
                appendLine(rest.substr(0, i), P, mode);
                P = P - n;
                rest = rest.substr(i + 1);
                i = rest.find(L'\n');
            }
            // Takes whatever the loop left. For "A\nB" that is "B"; for "A\nB\n\nC" it is the rest
            // from the empty line on, in one piece.
            appendLine(rest, P, mode);
        } else {
            CZorvDbEntity* text = makeText(T, dimensionText(), textRotation());
            if (m_kind == 0 || m_kind == 1) {
                // Mode 0 needs no align point, because the text already starts at the T it was
                // made with.
                if (mode != 0) {
                    ZorvDbDimensionText::SetHorizontalMode(text, mode);
                    ZorvDbDimensionText::SetAlignPoint(text, T);
                }
                if (m_kind == 1) ZorvDbDimensionText::SetDrawBox(text, true);
            } else if (m_kind == 2) {
                ZorvDbDimensionText::SetHorizontalMode(text, 1);
                ZorvDbDimensionText::SetVerticalMode(text, 2);
                // The text is aligned on the same T that serves as the circle's centre, so both
                // move together when the text is offset.
                ZorvDbDimensionText::SetAlignPoint(text, T);
                appendSubPlain(new CZorvDbCircle(T, 1.2 * h));
            }
            appendSub(text, st.colorText);
        }
    }
    // Comes last because the first grip is the text position determined above.
    setGripPoints();
    return static_cast<int>(subEntities().size());
}

// The line is taken by value because the marker is cut out of it: "A1%b" is drawn as a boxed "A1".
// Only the first marker is removed.
void CZorvDbLeaderDimension::appendLine(std::wstring line, const CZorvGePoint2d& at, unsigned short mode)
{
    const std::size_t marker = line.find(L"%b");
    const bool boxed = marker != std::wstring::npos;
    if (boxed) line.erase(marker, 2);
    CZorvDbEntity* text = makeText(at, line.c_str(), textRotation());
    if (mode == 2) {
        ZorvDbDimensionText::SetHorizontalMode(text, 2);
        ZorvDbDimensionText::SetAlignPoint(text, at);
    }
    if (boxed) ZorvDbDimensionText::SetDrawBox(text, true);
    appendSub(text, style().colorText);
}

bool CZorvDbLeaderDimension::getTextRect(CZorvDbRect& rect)
{
    // Only kind 3 can hold several texts; the others have at most one and leave the work to the
    // base.
    if (m_kind != 3) return CZorvDbDimension::getTextRect(rect);
    const CZorvGePoint2d base = textPosition();
    bool any = false;
    CZorvGePoint2d lo, hi;
    for (CZorvDbEntity* e : subEntities()) {
        if (!ZorvDbDimensionText::Is(e)) continue;
        CZorvDbRect r(nullptr);
        if (!ZorvDbDimensionText::GetTextRect(e, r)) continue;
        r.rotateBy(-textRotation(), base);
        const CZorvGePoint2d lt = r.LeftTop(), rb = r.RightBottom();
        // The first text sets both corners, so the default values of lo and hi do not enter the
        // result.
        if (!any) {
            lo = lt;
            hi = rb;
            any = true;
        } else {
            lo.set(std::min(lo.x, lt.x), std::min(lo.y, lt.y));
            hi.set(std::max(hi.x, rb.x), std::max(hi.y, rb.y));
        }
    }
    // Without a text among the sub-entities the caller's rectangle stays unchanged.
    if (!any) return false;
    rect.setLeftTop(lo);
    rect.setRightBottom(hi);
    rect.rotateBy(textRotation(), base);
    return true;
}

// Draws a line from the leader end along the text, as long as the text itself. It applies to kind
// 0 alone, whose text stands a gap above that line.
void CZorvDbLeaderDimension::DrawTxtUnderLine(CDC* dc, CZorvDbEntity* text)
{
    if (!dc || m_kind != 0 || !ZorvDbDimensionText::Is(text)) return;
    const double S = _dDispScale;
    const double len = ZorvDbDimensionText::TextLength(text) * S;
    CZorvGeVector2d u(textRotation());
    // Text in mode 2 ends at the leader end, so the line has to run back against the reading
    // direction.
    if (ZorvDbDimensionText::HorizontalMode(text) == 2) u = -u;
    CPen* old = setPen(dc);
    const CZorvGePoint2d& E = m_leadEnd;
    dc->MoveTo(ZorvDbToLong(E.x * S), ZorvDbToLong(E.y * S));
    dc->LineTo(ZorvDbToLong(E.x * S + u.x * len), ZorvDbToLong(E.y * S + u.y * len));
    // The pen that setPen returned goes back once the line is drawn, so the device context does
    // not keep the leader's pen.
    RemovePen(dc, old);
}

void CZorvDbLeaderDimension::setGripPoints()
{
    gripPoints() = {getTxtPosition(), m_leadEnd, m_defPoint};
    *GetEntityRect() = static_cast<CRect>(GetOutRect());
}

// The order is the record format: base part, the two axis flags, kind, direction, defining point,
// leader end. read takes them in the same order, so a change here needs the same change there.
void CZorvDbLeaderDimension::save()
{
    CZorvDbDimension::save();
    CZorvDbFiler* f = filer();
    if (!f) return;
    f->writeU8(m_useX ? 1 : 0);
    f->writeU8(m_useY ? 1 : 0);
    f->writeU8(m_kind);
    CZorvDbFilerFile file(f);
    m_direction.save(&file);
    m_defPoint.save(&file);
    m_leadEnd.save(&file);
}

void CZorvDbLeaderDimension::read()
{
    CZorvDbDimension::read();
    CZorvDbFiler* f = filer();
    if (!f || f->failed()) return;
    // Values go into locals first and reach the members only after every check has passed, so a
    // short or faulty record leaves the leader's own fields as they were; the base part has been
    // read by then.
    std::uint8_t useX = 0, useY = 0, kind = 0;
    if (!f->readU8(useX) || !f->readU8(useY) || !f->readU8(kind)) return;
    CZorvGeVector2d direction;
    CZorvGePoint2d defPoint, leadEnd;
    {
        CZorvDbFilerFile file(f);
        direction.read(&file);
        defPoint.read(&file);
        leadEnd.read(&file);
    }
    if (f->failed() || !f->checkFinite({direction.x, direction.y, defPoint.x, defPoint.y, leadEnd.x, leadEnd.y}, L"a dimension record holds a value that is not a finite number"))
        return;
    m_useX = useX != 0;
    m_useY = useY != 0;
    // The kind is taken unchecked; a value above 3 falls into the default case of
    // GenerateSubEntities.
    m_kind = kind;
    m_direction = direction;
    m_defPoint = defPoint;
    m_leadEnd = leadEnd;
    markRegenerate();
}
