/*
 * Turns two measured points, a dimension-line point and an oblique angle into the lines, arrows
 * and text of a distance dimension. Setters, transforms and reading change that small state and
 * mark the object; GenerateSubEntities then rebuilds the drawing from it. Generation also writes
 * back: it moves the dimension-line point along its line and sets the first extension-line end,
 * and setGripPoints reads both, so it has to run last. Saving and reading go through the base part
 * first and share one fixed field order.
 */
#include "zorvdb/dbobject/dbentity/dimension/zorvdbaligneddimension.h"

#include "zorvdb/dbobject/dbentity/dimension/zorvdbdimensiontext.h"
#include "zorvdb/dbobject/dbentity/zorvdbbox.h"
#include "zorvdb/dbobject/dbentity/zorvdbentityregistry.h"
#include "zorvdb/dbobject/dbentity/zorvdbline.h"
#include "zorvdb/dbobject/dbentity/zorvdbrect.h"
#include "zorvdb/zorvdbfiler.h"
#include "zorvdb/zorvdbfilerfile.h"
#include "zorvdb/zorvdbfilestructs.h"

#include <cmath>

namespace {
CZorvDbEntity* CreateAligned(CZorvDbDatabase* db) { return new CZorvDbAlignedDimension(db); }
// The cast is unchecked, so the registry entry may be used with CZorvDbAlignedDimension objects
// alone.
CZorvDbEntity* CopyAligned(const CZorvDbEntity& e)
{
    return new CZorvDbAlignedDimension(static_cast<const CZorvDbAlignedDimension&>(e));
}
// Class type 17 (the dimension base) is copied and read as an aligned dimension.
const bool g_alignedRegistered = [] {
    // The lambda runs while static objects are initialised, so both class types are known to the
    // registry without an explicit call.
    ZorvDbEntityRegistry::Register(ZorvDb::kAlignedDimension, {&CreateAligned, &CopyAligned});
    ZorvDbEntityRegistry::Register(ZorvDb::kDimension, {&CreateAligned, &CopyAligned});
    return true;
}();

// The text reads upward or from left to right: angles from a little past a quarter turn up to a
// little past three quarters turn are turned half round.
constexpr double kTurnFrom = 1.6507963267948966;
// Both limits lie 0.08 rad (about 4.6 degrees) past the exact quarter turns. A line at 92 degrees
// therefore keeps its direction, while one at 270 degrees is turned and reads at 90.
constexpr double kTurnTo = 4.79238898038469;
} // namespace

CZorvDbAlignedDimension::CZorvDbAlignedDimension(CZorvDbDatabase* db) : CZorvDbDimension(db)
{
    setAlignedClassInfo(ZorvDb::kAlignedDimension, kAligned);
}

CZorvDbAlignedDimension::CZorvDbAlignedDimension(const CZorvGePoint2d& first, const CZorvGePoint2d& second,
                                                 const CZorvGePoint2d& dimLinePoint, const wchar_t* text,
                                                 double oblique)
    : CZorvDbDimension(nullptr), m_first(first), m_second(second), m_dimLine(dimLinePoint), m_oblique(oblique)
{
    setAlignedClassInfo(ZorvDb::kAlignedDimension, kAligned);
    setInitialText(text);
    markRegenerate();
}

// The base is built fresh rather than copied, so the text data has to come over through
// copyTextData; the assignment at the end brings only the geometry.
CZorvDbAlignedDimension::CZorvDbAlignedDimension(const CZorvDbAlignedDimension& source) : CZorvDbDimension(nullptr)
{
    setAlignedClassInfo(ZorvDb::kAlignedDimension, kAligned);
    copyTextData(source);
    markRegenerate();
    CZorvDbAlignedDimension::operator=(source);
}

CZorvDbAlignedDimension::~CZorvDbAlignedDimension() = default;

void CZorvDbAlignedDimension::setAlignedClassInfo(ZorvDb::ClassType type, DimType dimType)
{
    setClassType(type);
    setDimType(dimType);
}

CZorvDbAlignedDimension& CZorvDbAlignedDimension::operator=(const CZorvDbAlignedDimension& other)
{
    // Without this test a self-assignment would drop the object's own sub-entities below. The text
    // data is not touched here, and the assignment does not mark for regeneration itself.
    if (this == &other) return *this;
    m_first = other.m_first;
    m_second = other.m_second;
    m_dimLine = other.m_dimLine;
    m_oblique = other.m_oblique;
    m_extEnd = other.m_extEnd;
    ClearSubEntities();
    return *this;
}

void CZorvDbAlignedDimension::assignKind(const CZorvDbDimension& other)
{
    // The caller must pass an aligned dimension or a class derived from it; the cast does not
    // check.
    CZorvDbAlignedDimension::operator=(static_cast<const CZorvDbAlignedDimension&>(other));
}

void CZorvDbAlignedDimension::setStartPoint(const CZorvGePoint2d& p)
{
    m_first = p;
    markRegenerate();
}

void CZorvDbAlignedDimension::setEndPoint(const CZorvGePoint2d& p)
{
    m_second = p;
    markRegenerate();
}

void CZorvDbAlignedDimension::setDimLinePoint(const CZorvGePoint2d& p)
{
    m_dimLine = p;
    markRegenerate();
}

void CZorvDbAlignedDimension::setOblique(double oblique)
{
    m_oblique = oblique;
    markRegenerate();
}

// Here and in the transforms below m_extEnd is left alone, because GenerateSubEntities recomputes
// it from the moved points. The oblique is an angle and also keeps its value.
CZorvDbAlignedDimension& CZorvDbAlignedDimension::transformBy(const CZorvGeMatrix2d& m)
{
    m_first.transformBy(m);
    m_second.transformBy(m);
    m_dimLine.transformBy(m);
    markRegenerate();
    return *this;
}

CZorvDbAlignedDimension& CZorvDbAlignedDimension::translateBy(const CZorvGeVector2d& v)
{
    m_first.translateBy(v);
    m_second.translateBy(v);
    m_dimLine.translateBy(v);
    markRegenerate();
    return *this;
}

CZorvDbAlignedDimension& CZorvDbAlignedDimension::rotateBy(double angle, const CZorvGePoint2d& base)
{
    m_first.rotateBy(angle, base);
    m_second.rotateBy(angle, base);
    m_dimLine.rotateBy(angle, base);
    markRegenerate();
    return *this;
}

CZorvDbAlignedDimension& CZorvDbAlignedDimension::scaleBy(double s, const CZorvGePoint2d& base)
{
    m_first.scaleBy(s, base);
    m_second.scaleBy(s, base);
    m_dimLine.scaleBy(s, base);
    markRegenerate();
    return *this;
}

CZorvDbAlignedDimension& CZorvDbAlignedDimension::scaleBy(double sx, double sy, const CZorvGePoint2d& base)
{
    m_first.scaleBy(sx, sy, base);
    m_second.scaleBy(sx, sy, base);
    m_dimLine.scaleBy(sx, sy, base);
    markRegenerate();
    return *this;
}

CZorvDbAlignedDimension& CZorvDbAlignedDimension::mirror(const CZorvGeLine2d& axis)
{
    m_first.mirror(axis);
    m_second.mirror(axis);
    m_dimLine.mirror(axis);
    markRegenerate();
    return *this;
}

bool CZorvDbAlignedDimension::measurement(double& value)
{
    // Two points at the origin count as not yet set. Equal points elsewhere are a valid
    // measurement of 0, and (0,0) with (3,4) gives 5.
    if (m_first == CZorvGePoint2d::kOrigin && m_second == CZorvGePoint2d::kOrigin) {
        value = 0.0;
        return false;
    }
    value = m_first.distanceTo(m_second);
    return true;
}

bool CZorvDbAlignedDimension::formatMeasurement(double& value, CStringW& text) { return formatWith(value, text, false); }

int CZorvDbAlignedDimension::GenerateSubEntities()
{
    // Returns before ClearSubEntities, so a dimension without points keeps whatever sub-entities
    // it has.
    if (m_first == CZorvGePoint2d::kOrigin && m_second == CZorvGePoint2d::kOrigin) return 0;
    ClearSubEntities();
    const ZorvDbDimensionStyle_tag& st = style();
    const double A = st.arrowSize, X = st.extension, G = st.gap, H = st.textHeight;

    // The dimension line, moved onto the dimension-line point and slid by the oblique.
    auto* line = new CZorvDbLine(m_first, m_second);
    CZorvGeVector2d v;
    CZorvGePoint2d through = m_dimLine;
    // With no perpendicular vector to move by, the line stays on the two measured points.
    if (!line->PerpVecFromPoint(through, v, 0.001)) v = CZorvGeVector2d::kIdentity;
    line->TranslateBy(v);
    // w is perpendicular to v and so parallel to the dimension line: the slide moves the line
    // along itself and only makes the extension lines lean. At a distance of 10 and an oblique of
    // pi/4 the slide is 10, and each extension line measures about 14.14 up to the dimension line.
    if (std::fabs(m_oblique) > 0.001) {
        CZorvGeVector2d w = v.perpVector();
        w.normalize(0.001);
        line->TranslateBy(w * (v.length() * std::tan(m_oblique)));
    }
    appendSub(line, st.colorDimLine);
    // The stored point is replaced by one about a third along the line. For (0,0), (10,0) and a
    // picked (7,4) it becomes (3.3,4). It is still on the same line, so generating again gives the
    // same drawing. The line is read after appendSub, so that call must keep the object alive.
    m_dimLine = line->pointAtParam(0.33);
    const CZorvGePoint2d S = line->StartPoint();
    const CZorvGePoint2d E = line->EndPoint();

    // Extension lines of one direction and length.
    CZorvGeVector2d u = S - m_first;
    // The dimension line is a shifted copy of the measured line, so one direction and one length
    // serve both extension lines. An offset of 10 with X = 2 gives 12.
    const double L = u.length() + X;
    u.normalize(0.001);
    m_extEnd = m_first + u * L;
    appendSub(new CZorvDbLine(m_first, m_extEnd), st.colorExtLine);
    appendSub(new CZorvDbLine(m_second, m_second + u * L), st.colorExtLine);

    // Arrows at the ends of the dimension line when they fit.
    const CZorvGeVector2d d(m_first.angleTo(m_second));
    const double D = m_first.distanceTo(m_second);
    // The test is strict: with A = 3 a distance of 6 gets no arrows. The directions passed below
    // run from each tip inward along the line.
    const bool arrowsFit = 2 * A < D;
    if (arrowsFit) {
        CZorvGePoint2d s = S, e = E;
        addArrowtoSub(s, d);
        addArrowtoSub(e, -d);
    }

    // The text anchor over the middle, on the reading side.
    const CZorvGeVector2d e = E - S;
    CZorvGeVector2d n = e.perpVector();
    n.normalize(0.001);
    const double a = e.angle();
    // Swapping the two points turns e by half a turn; the flip cancels this, so the text stays on
    // the same side whichever point comes first.
    if (a >= kTurnFrom && a <= kTurnTo) n = -n;
    CZorvGePoint2d M = S + e * 0.5 + n * G;
    const bool moved = textMoved() != 0;
    // Each run stores a fresh M for unmoved text, before the user offset is added. This keeps
    // offsets and the push outward further down from adding up over repeated generations. Moved
    // text keeps its stored position.
    if (!moved) storeTextPosition(M);
    if (!isUsingDefaultTextPosition()) M = M + textOffset();

    CStringW str;
    if (generationText(str)) {
        CZorvDbEntity* text = makeText(moved ? textPosition() : M, str.GetString(), textRotation());
        bool textFits = true;
        CZorvDbBox frame(nullptr);
        // The frame has to fit between the arrowheads: A = 3 and D = 20 leave 14, so a width of 15
        // does not fit. If no box can be had, the text counts as fitting.
        if (arrowsFit && ZorvDbDimensionText::GetTextBox(text, frame) && frame.Width() > D - 2 * A) textFits = false;
        // Moved text is tied to M by an arrow and a leader line and is set level.
        if (moved) {
            const CZorvGePoint2d at = textPosition();
            CZorvGePoint2d from = M;
            addArrowtoSub(from, at - M);
            appendSubPlain(new CZorvDbLine(M, at));
            storeTextRotation(0.0);
            ZorvDbDimensionText::SetRotation(text, 0.0);
            ZorvDbDimensionText::SetAlignPoint(text, at);
            const double toText = (at - M).angle();
            // The mode depends on the side of M on which the text lies: an offset of (-5,1) has an
            // angle of about 2.94, between pi/2 and 3*pi/2, and gets 2; text to the right gets 0.
            ZorvDbDimensionText::SetHorizontalMode(text, toText >= M_PI / 2 && toText <= 3 * M_PI / 2 ? 2 : 0);
        } else {
            double rho = a;
            // A direction of 3 becomes about 6.14; one of 4.7 becomes 7.84 and is brought back to
            // about 1.56.
            if (rho >= kTurnFrom && rho < kTurnTo) rho += M_PI;
            if (rho > 2 * M_PI) rho -= 2 * M_PI;
            ZorvDbDimensionText::SetRotation(text, rho);
            ZorvDbDimensionText::SetAlignPoint(text, M);
            ZorvDbDimensionText::SetHorizontalMode(text, 1);
            if (!arrowsFit || !textFits) {
                // Starts from the stored position, without the user offset, and goes out by two
                // text heights: 5 for H = 2.5. A line from M keeps the link visible.
                const CZorvGePoint2d out = textPosition() + n * (2 * H);
                storeTextPosition(out);
                ZorvDbDimensionText::SetPosition(text, out);
                appendSub(new CZorvDbLine(M, out), st.colorDimLine);
            }
        }
        appendSub(text, st.colorText);
    }
    setGripPoints();
    return static_cast<int>(subEntities().size());
}

void CZorvDbAlignedDimension::setGripPoints()
{
    gripPoints() = {getTxtPosition(), m_dimLine, m_first, m_second};
    // Only the aligned kind has this grip, since generateAlongAxis does not set m_extEnd.
    if (dimType() == kAligned) gripPoints().push_back(m_extEnd);
    *GetEntityRect() = static_cast<CRect>(GetOutRect());
}

// The order here must match readAlignedFields. Without a filer nothing is written.
void CZorvDbAlignedDimension::saveAlignedFields()
{
    CZorvDbFiler* f = filer();
    if (!f) return;
    f->writeF64(m_oblique);
    CZorvDbFilerFile file(f);
    m_first.save(&file);
    m_second.save(&file);
    m_dimLine.save(&file);
}

bool CZorvDbAlignedDimension::readAlignedFields()
{
    CZorvDbFiler* f = filer();
    if (!f || f->failed()) return false;
    double oblique = 0.0;
    if (!f->readF64(oblique)) return false;
    // Values go into locals first, so a short or non-finite record leaves the object's fields as
    // they were and does not mark it.
    CZorvGePoint2d first, second, dimLine;
    {
        CZorvDbFilerFile file(f);
        first.read(&file);
        second.read(&file);
        dimLine.read(&file);
    }
    if (f->failed() ||
        !f->checkFinite({oblique, first.x, first.y, second.x, second.y, dimLine.x, dimLine.y}, L"a dimension record holds a value that is not a finite number"))
        return false;
    m_oblique = oblique;
    m_first = first;
    m_second = second;
    m_dimLine = dimLine;
    markRegenerate();
    return true;
}

void CZorvDbAlignedDimension::save()
{
    CZorvDbDimension::save();
    saveAlignedFields();
}

void CZorvDbAlignedDimension::read()
{
    CZorvDbDimension::read();
    // The result is dropped; a filer that already failed in the base part makes this call return
    // at once.
    readAlignedFields();
}
