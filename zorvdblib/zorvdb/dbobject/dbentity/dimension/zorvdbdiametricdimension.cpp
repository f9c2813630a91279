/*
 * Builds the sub-entities and measured text of a diametric dimension and registers the kind's
 * create and copy functions during static initialisation. A generation takes the centre and chord
 * point, works out the opposite point, appends one line and two arrows and leaves the text to
 * finishText. Measured text goes through formatWith, which calls back into measurement. Both
 * measurement and generation stop early when hasPoints is false.
 */
#include "zorvdb/dbobject/dbentity/dimension/zorvdbdiametricdimension.h"

#include "zorvdb/dbobject/dbentity/zorvdbentityregistry.h"
#include "zorvdb/dbobject/dbentity/zorvdbline.h"
#include "zorvdb/zorvdbfilestructs.h"

#include <cmath>

namespace {
CZorvDbEntity* CreateDiametricDimension(CZorvDbDatabase* db) { return new CZorvDbDiametricDimension(db); }
// The cast is unchecked, so this function may only be given an entity of this kind.
CZorvDbEntity* CopyDiametricDimension(const CZorvDbEntity& e) { return new CZorvDbDiametricDimension(static_cast<const CZorvDbDiametricDimension&>(e)); }
const bool g_diametricDimensionRegistered = [] {
    ZorvDbEntityRegistry::Register(ZorvDb::kDiametricDimension, {&CreateDiametricDimension, &CopyDiametricDimension});
    return true;
}();
} // namespace

CZorvDbDiametricDimension::CZorvDbDiametricDimension(CZorvDbDatabase* db) : CZorvDbChordDimension(db)
{
    setClassType(ZorvDb::kDiametricDimension);
    setDimType(kDiametric);
}

CZorvDbDiametricDimension::CZorvDbDiametricDimension(const CZorvGePoint2d& center, const CZorvGePoint2d& chord,
                                               double leaderLength, const wchar_t* text)
    : CZorvDbChordDimension(center, chord, leaderLength, text)
{
    setClassType(ZorvDb::kDiametricDimension);
    setDimType(kDiametric);
}

CZorvDbDiametricDimension::CZorvDbDiametricDimension(const CZorvDbDiametricDimension& source) : CZorvDbChordDimension(source)
{
    setClassType(ZorvDb::kDiametricDimension);
    setDimType(kDiametric);
}

CZorvDbDiametricDimension::~CZorvDbDiametricDimension() = default;

bool CZorvDbDiametricDimension::measurement(double& value)
{
    if (!hasPoints()) {
        value = 0.0;
        return false;
    }
    value = 2 * m_center.distanceTo(m_chord);
    return true;
}

bool CZorvDbDiametricDimension::formatMeasurement(double& value, CStringW& text)
{
    if (!formatWith(value, text, false)) return false;
    // The prefix goes in after formatWith, which replaces the whole text.
    text.Insert(0, L"%%c");
    return true;
}

int CZorvDbDiametricDimension::GenerateSubEntities()
{
    if (!hasPoints()) return 0;
    ClearSubEntities();
    const ZorvDbDimensionStyle_tag& st = style();
    const double r = m_center.distanceTo(m_chord);
    const CZorvGeVector2d v = m_chord - m_center;
    const CZorvGePoint2d Q = m_center - v;
    const CZorvGeVector2d d = v.normal(0.001);
    m_leaderEnd = Q;
    // (A radius too large to measure gives no length: the stored one stays, so the file reads back.)
    if (m_leaderLength == 0.0 && std::isfinite(2 * r)) m_leaderLength = 2 * r;
    // With a radius of 5, a stored leader of 3 counts as inside. An unset leader becomes 10, so it
    // takes the other branch and ends 5 beyond the chord point.
    const bool inside = r > m_leaderLength;
    CZorvGePoint2d P;
    if (inside) {
        appendSub(new CZorvDbLine(m_chord, Q), st.colorDimLine);
    } else {
        P = m_center + d * m_leaderLength;
        m_leaderEnd = P;
        appendSub(new CZorvDbLine(Q - d * (st.arrowSize + st.extension), P), st.colorDimLine);
    }
    // Outside both arrows point at the circle from without, inside both point outwards.
    CZorvGePoint2d chord = m_chord, far = Q;
    // addArrowtoSub takes its point by non-const reference, so it gets local copies and not the
    // stored chord point.
    addArrowtoSub(chord, inside ? -d : d);
    addArrowtoSub(far, inside ? d : -d);

    const CZorvGeVector2d p = d.perpVector();
    const double a = d.angle();
    const bool right = RightHalf(a);
    // Turning the text half round also reverses its own up direction, so the gap is subtracted
    // there to keep the text on the same side of the line as it reads.
    if (inside) return finishText(right ? m_center + p * st.gap : m_center - p * st.gap, right ? a : HalfTurned(a), 1);
    if (right) return finishText(P + p * st.gap, a, 2);
    return finishText(P - p * st.gap, HalfTurned(a), 0);
}
