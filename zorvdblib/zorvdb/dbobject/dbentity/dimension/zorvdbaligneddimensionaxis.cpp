// The generation and the record that the horizontal and vertical dimensions share.
#include "zorvdb/dbobject/dbentity/dimension/zorvdbaligneddimension.h"

#include "zorvdb/dbobject/dbentity/dimension/zorvdbdimensiontext.h"
#include "zorvdb/dbobject/dbentity/zorvdbline.h"
#include "zorvdb/zorvdbfilestructs.h"

#include <cmath>

namespace {
constexpr double kAxisTurnFrom = 1.6507963267948966;
constexpr double kAxisTurnTo = 4.79238898038469;
} // namespace

// Unlike the aligned generation, this one uses neither the oblique nor a moved text position, and
// it leaves m_extEnd unset.
int CZorvDbAlignedDimension::generateAlongAxis(bool vertical)
{
    if (m_first == CZorvGePoint2d::kOrigin && m_second == CZorvGePoint2d::kOrigin) return 0;
    ClearSubEntities();
    const ZorvDbDimensionStyle_tag& st = style();
    const double A = st.arrowSize, X = st.extension, G = st.gap, H = st.textHeight;

    // The dimension line along the axis through the dimension-line point.
    CZorvGePoint2d S = m_first, E = m_second;
    // Only one coordinate of the dimension-line point counts; the other is reset to a third of the
    // span. Horizontal example: (0,0), (9,5) and a picked (7,8) give a line from (0,8) to (9,8)
    // and a stored point of (3,8).
    if (vertical) {
        S.x = E.x = m_dimLine.x;
        m_dimLine.y = S.y + (E.y - S.y) / 3;
    } else {
        S.y = E.y = m_dimLine.y;
        m_dimLine.x = S.x + (E.x - S.x) / 3;
    }
    appendSub(new CZorvDbLine(S, E), st.colorDimLine);

    // Both extension lines end at the same level, X beyond the dimension line.
    CZorvGeVector2d u = S - m_first;
    const double L = u.length() + X;
    u.normalize(0.001);
    const CZorvGePoint2d P = m_first + u * L;
    appendSub(new CZorvDbLine(m_first, P), st.colorExtLine);
    // The lengths may differ here. In the same example with X = 2, P is (0,10) and P2 is (9,10),
    // so the second extension line is 5 long and the first 10.
    const CZorvGePoint2d P2 = vertical ? CZorvGePoint2d(P.x, m_second.y) : CZorvGePoint2d(m_second.x, P.y);
    appendSub(new CZorvDbLine(m_second, P2), st.colorExtLine);

    const CZorvGeVector2d d(S.angleTo(E));
    // Compares with the span along the axis, 9 in the example, not the true distance of about
    // 10.3.
    const bool arrowsFit = 2 * A < S.distanceTo(E);
    if (arrowsFit) {
        CZorvGePoint2d s = S, e = E;
        addArrowtoSub(s, d);
        addArrowtoSub(e, -d);
    }

    // The text side: above a horizontal, left of a vertical dimension line.
    const CZorvGeVector2d e = E - S;
    CZorvGeVector2d n;
    double rho = 0.0;
    if (vertical) {
        n = e.perpVector();
        n.normalize(0.001);
        const double a = e.angle();
        if (a >= kAxisTurnFrom && a <= kAxisTurnTo) n = -n;
        rho = a;
        if (rho >= kAxisTurnFrom && rho < kAxisTurnTo) rho += M_PI;
        if (rho > 2 * M_PI) rho -= 2 * M_PI;
    } else {
        // u points from the first point to the dimension line; when that is downward it is
        // flipped, so the text stands above either way.
        n = u;
        const double a = n.angle();
        if (a >= M_PI && a <= 2 * M_PI) n = -n;
    }
    CZorvGePoint2d M = S + e * 0.5 + n * G;
    storeTextPosition(M);
    if (!isUsingDefaultTextPosition()) M = M + textOffset();

    CStringW str;
    if (generationText(str)) {
        CZorvDbEntity* text = makeText(M, str.GetString(), rho);
        ZorvDbDimensionText::SetAlignPoint(text, M);
        ZorvDbDimensionText::SetHorizontalMode(text, 1);
        // Only missing room for the arrows pushes the text out; its width is not tested.
        if (!arrowsFit) {
            const CZorvGePoint2d out = textPosition() + n * (2 * H);
            storeTextPosition(out);
            ZorvDbDimensionText::SetPosition(text, out);
            appendSub(new CZorvDbLine(M, out), st.colorDimLine);
        }
        appendSub(text, st.colorText);
    }
    setGripPoints();
    return static_cast<int>(subEntities().size());
}

void CZorvDbAlignedDimension::saveAxisRecord()
{
    CZorvDbDimension::save();
    // The qualified name matters: a plain save() would dispatch to the derived override instead of
    // writing the aligned record.
    CZorvDbAlignedDimension::save();
}

void CZorvDbAlignedDimension::readAxisRecord()
{
    // The base part is read twice, as it was written; skipping one pass would shift every later
    // field.
    CZorvDbDimension::read();
    CZorvDbAlignedDimension::read();
}
