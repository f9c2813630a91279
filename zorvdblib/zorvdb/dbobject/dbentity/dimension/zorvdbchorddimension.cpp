/*
 * Holds the state and closing steps for dimensions described by a centre, a chord point and a
 * leader length. Transforms move the two points and mark the object. finishText is the last step
 * of a generation: it places the text, then refreshes the grips, which read m_leaderEnd, so that
 * point has to be set before. The record carries the two points and the length, but not the leader
 * end.
 */
#include "zorvdb/dbobject/dbentity/dimension/zorvdbchorddimension.h"

#include "zorvdb/dbobject/dbentity/dimension/zorvdbdimensiontext.h"
#include "zorvdb/dbobject/dbentity/zorvdbrect.h"
#include "zorvdb/zorvdbfiler.h"
#include "zorvdb/zorvdbfilerfile.h"
#include "zorvdb/zorvdbfilestructs.h"

#include <cmath>

bool CZorvDbChordDimension::RightHalf(double a)
{
    constexpr double kQuarter = 1.5707963267948966;
    constexpr double kThreeQuarters = 4.71238898038469;
    return a <= kQuarter || a >= kThreeQuarters;
}

double CZorvDbChordDimension::HalfTurned(double a)
{
    a += M_PI;
    // One subtraction is enough for input up to a full turn: 4 becomes 7.14 and then about 0.86.
    // An input of pi stays at 2*pi.
    return a > 2 * M_PI ? a - 2 * M_PI : a;
}

CZorvDbChordDimension::CZorvDbChordDimension(CZorvDbDatabase* db) : CZorvDbDimension(db) {}

// Class type and dimension type are not set here, unlike in the aligned dimension.
CZorvDbChordDimension::CZorvDbChordDimension(const CZorvGePoint2d& center, const CZorvGePoint2d& chord,
                                             double leaderLength, const wchar_t* text)
    : CZorvDbDimension(nullptr), m_center(center), m_chord(chord), m_leaderLength(leaderLength)
{
    setInitialText(text);
    markRegenerate();
}

CZorvDbChordDimension::CZorvDbChordDimension(const CZorvDbChordDimension& source) : CZorvDbDimension(nullptr)
{
    // The base is constructed anew, so the text data needs its own copy; the assignment covers
    // only the chord fields.
    copyTextData(source);
    CZorvDbChordDimension::operator=(source);
    markRegenerate();
}

CZorvDbChordDimension::~CZorvDbChordDimension() = default;

// Plain member copies, harmless on self-assignment. It neither marks the object nor drops
// sub-entities.
CZorvDbChordDimension& CZorvDbChordDimension::operator=(const CZorvDbChordDimension& other)
{
    m_center = other.m_center;
    m_chord = other.m_chord;
    m_leaderLength = other.m_leaderLength;
    m_leaderEnd = other.m_leaderEnd;
    return *this;
}

void CZorvDbChordDimension::assignKind(const CZorvDbDimension& other)
{
    // Unchecked cast: the other dimension must be of a chord kind.
    CZorvDbChordDimension::operator=(static_cast<const CZorvDbChordDimension&>(other));
}

bool CZorvDbChordDimension::hasPoints() const
{
    // A centre at the origin is fine as long as the chord point lies elsewhere; only both together
    // count as unset.
    return !(m_center == CZorvGePoint2d::kOrigin && m_chord == CZorvGePoint2d::kOrigin);
}

CZorvDbChordDimension& CZorvDbChordDimension::transformBy(const CZorvGeMatrix2d& m)
{
    m_center.transformBy(m);
    m_chord.transformBy(m);
    markRegenerate();
    return *this;
}

CZorvDbChordDimension& CZorvDbChordDimension::translateBy(const CZorvGeVector2d& v)
{
    m_center.translateBy(v);
    m_chord.translateBy(v);
    markRegenerate();
    return *this;
}

CZorvDbChordDimension& CZorvDbChordDimension::rotateBy(double angle, const CZorvGePoint2d& base)
{
    m_center.rotateBy(angle, base);
    m_chord.rotateBy(angle, base);
    markRegenerate();
    return *this;
}

// The leader length is not scaled here or in the overload below: with a factor of 2 the distance
// from centre to chord point doubles, but a leader of 5 stays 5.
CZorvDbChordDimension& CZorvDbChordDimension::scaleBy(double s, const CZorvGePoint2d& base)
{
    m_center.scaleBy(s, base);
    m_chord.scaleBy(s, base);
    markRegenerate();
    return *this;
}

CZorvDbChordDimension& CZorvDbChordDimension::scaleBy(double sx, double sy, const CZorvGePoint2d& base)
{
    m_center.scaleBy(sx, sy, base);
    m_chord.scaleBy(sx, sy, base);
    markRegenerate();
    return *this;
}

CZorvDbChordDimension& CZorvDbChordDimension::mirror(const CZorvGeLine2d& axis)
{
    m_center.mirror(axis);
    m_chord.mirror(axis);
    markRegenerate();
    return *this;
}

int CZorvDbChordDimension::finishText(CZorvGePoint2d at, double rotation, unsigned short mode)
{
    // Stored before the user offset is added, so the offset cannot build up. For (10,0) and an
    // offset of (2,1) the stored position is (10,0) and the text is made at (12,1).
    storeTextPosition(at);
    storeTextRotation(rotation);
    if (!isUsingDefaultTextPosition()) at = at + textOffset();
    CStringW str;
    if (generationText(str)) {
        CZorvDbEntity* text = makeText(at, str.GetString(), rotation);
        // Mode 0 leaves the text where makeText put it; other modes also need an align point.
        if (mode != 0) {
            ZorvDbDimensionText::SetHorizontalMode(text, mode);
            ZorvDbDimensionText::SetAlignPoint(text, at);
        }
        appendSub(text, style().colorText);
    }
    // Runs even when there is no text to show, so grips and the entity rectangle still follow the
    // geometry.
    setGripPoints();
    return static_cast<int>(subEntities().size());
}

void CZorvDbChordDimension::setGripPoints()
{
    // The centre gets no grip.
    gripPoints() = {getTxtPosition(), m_chord, m_leaderEnd};
    *GetEntityRect() = static_cast<CRect>(GetOutRect());
}

void CZorvDbChordDimension::save()
{
    CZorvDbDimension::save();
    CZorvDbFiler* f = filer();
    if (!f) return;
    {
        CZorvDbFilerFile file(f);
        m_center.save(&file);
        m_chord.save(&file);
    }
    // Written straight to the filer after the point wrapper has gone out of scope; read() takes
    // the fields in this same order.
    f->writeF64(m_leaderLength);
}

void CZorvDbChordDimension::read()
{
    CZorvDbDimension::read();
    CZorvDbFiler* f = filer();
    if (!f || f->failed()) return;
    CZorvGePoint2d center, chord;
    {
        CZorvDbFilerFile file(f);
        center.read(&file);
        chord.read(&file);
    }
    double length = 0.0;
    // The length is read only if both points came through. The members are set after the last
    // check, so a bad record changes none of them.
    if (f->failed() || !f->readF64(length) ||
        !f->checkFinite({center.x, center.y, chord.x, chord.y, length}, L"a dimension record holds a value that is not a finite number"))
        return;
    m_center = center;
    m_chord = chord;
    m_leaderLength = length;
    markRegenerate();
}
