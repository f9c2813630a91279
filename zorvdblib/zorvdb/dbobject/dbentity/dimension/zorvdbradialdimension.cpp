/*
 * Measures the distance from centre to chord point and draws it as one leader line with an arrow
 * and a text that starts with "R". Generation works on the points and leader length held in the
 * chord base, stores the leader end it finds there too, and closes with finishText. The class
 * enters its create and copy functions in the entity registry during static initialisation.
 */
#include "zorvdb/dbobject/dbentity/dimension/zorvdbradialdimension.h"

#include "zorvdb/dbobject/dbentity/zorvdbentityregistry.h"
#include "zorvdb/dbobject/dbentity/zorvdbline.h"
#include "zorvdb/zorvdbfilestructs.h"

#include <cmath>

namespace {
CZorvDbEntity* CreateRadialDimension(CZorvDbDatabase* db) { return new CZorvDbRadialDimension(db); }
CZorvDbEntity* CopyRadialDimension(const CZorvDbEntity& e) { return new CZorvDbRadialDimension(static_cast<const CZorvDbRadialDimension&>(e)); }
const bool g_radialDimensionRegistered = [] {
    ZorvDbEntityRegistry::Register(ZorvDb::kRadialDimension, {&CreateRadialDimension, &CopyRadialDimension});
    return true;
}();
} // namespace

CZorvDbRadialDimension::CZorvDbRadialDimension(CZorvDbDatabase* db) : CZorvDbChordDimension(db)
{
    setClassType(ZorvDb::kRadialDimension);
    setDimType(kRadial);
}

CZorvDbRadialDimension::CZorvDbRadialDimension(const CZorvGePoint2d& center, const CZorvGePoint2d& chord,
                                               double leaderLength, const wchar_t* text)
    : CZorvDbChordDimension(center, chord, leaderLength, text)
{
    setClassType(ZorvDb::kRadialDimension);
    setDimType(kRadial);
}

CZorvDbRadialDimension::CZorvDbRadialDimension(const CZorvDbRadialDimension& source) : CZorvDbChordDimension(source)
{
    setClassType(ZorvDb::kRadialDimension);
    setDimType(kRadial);
}

CZorvDbRadialDimension::~CZorvDbRadialDimension() = default;

bool CZorvDbRadialDimension::measurement(double& value)
{
    if (!hasPoints()) {
        value = 0.0;
        return false;
    }
    value = m_center.distanceTo(m_chord);
    return true;
}

bool CZorvDbRadialDimension::formatMeasurement(double& value, CStringW& text)
{
    if (!formatWith(value, text, false)) return false;
    text.Insert(0, L"R");
    return true;
}

int CZorvDbRadialDimension::GenerateSubEntities()
{
    // This test comes before the clearing, so without points the sub-entities of an earlier call
    // stay.
    if (!hasPoints()) return 0;
    ClearSubEntities();
    const ZorvDbDimensionStyle_tag& st = style();
    const double r = m_center.distanceTo(m_chord);
    CZorvGeVector2d d = (m_chord - m_center).normal(0.001);
    // (A radius too large to measure gives no length: the stored one stays, so the file reads back.)
    if (m_leaderLength == 0.0 && std::isfinite(r)) m_leaderLength = r;
    // A leader longer than the radius is measured from the centre, any other from the chord point
    // inward. With centre (0,0) and chord (5,0), length 8 ends at (8,0) and length 2 at (3,0); a
    // length of 0 has become 5 above and ends at the centre.
    const bool outside = r < m_leaderLength;
    CZorvDbLine* line = nullptr;
    if (outside) {
        m_leaderEnd = m_center + d * m_leaderLength;
        line = new CZorvDbLine(m_center, m_leaderEnd);
    } else {
        d = -d;
        m_leaderEnd = m_chord + d * m_leaderLength;
        line = new CZorvDbLine(m_chord, m_leaderEnd);
    }
    appendSub(line, st.colorDimLine);
    if (m_chord.distanceTo(m_leaderEnd) > st.arrowSize) {
        CZorvGePoint2d tip = m_chord;
        addArrowtoSub(tip, d);
    }

    const CZorvGeVector2d v = m_chord - m_center;
    const CZorvGeVector2d p = v.perpVector().normal(0.001);
    const double a = v.angle();
    // In the left half the text is turned by half a turn to stay readable. Its own perpendicular
    // then points the other way, hence the minus, and its start and end change places, hence the
    // swapped 0 and 2.
    if (RightHalf(a)) return finishText(m_leaderEnd + p * st.gap, a, outside ? 2 : 0);
    return finishText(m_leaderEnd - p * st.gap, HalfTurned(a), outside ? 0 : 2);
}
