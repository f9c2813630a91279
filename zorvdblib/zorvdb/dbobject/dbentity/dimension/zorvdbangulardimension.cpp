/*
 * Draws what angle dimensions have in common once a derived class has found the vertex, the arm
 * directions and the radius. buildAngle appends the arc, hands its ends to the derived
 * addExtensionLines, then adds arrows and text and finishes with setGripPoints. It does not clear
 * earlier sub-entities, so that is left to its caller.
 */
#include "zorvdb/dbobject/dbentity/dimension/zorvdbangulardimension.h"

#include "zorvdb/dbobject/dbentity/dimension/zorvdbdimensiontext.h"
#include "zorvdb/dbobject/dbentity/zorvdbarc.h"
#include "zorvdb/dbobject/dbentity/zorvdbline.h"
#include "zorvdb/zorvdbfilestructs.h"
#include "zorvdb/zorvdbhelpers.h"
#include "zorvge/geentity2d/zorvgepolyline2d.h"

#include <cmath>

CZorvDbAngularDimension::~CZorvDbAngularDimension() = default;

bool CZorvDbAngularDimension::formatMeasurement(double& value, CStringW& text)
{
    if (!formatWith(value, text, true)) return false;
    // The text control code for the degree sign. This is plain appending, not formatting, so both
    // percent signs stay: 90 becomes "90%%d".
    text += L"%%d";
    return true;
}

bool CZorvDbAngularDimension::angleBetween(const CZorvGeVector2d& u, const CZorvGeVector2d& w, double& degrees)
{
    const double angle = std::fabs(u.angleTo(w));
    // Only an exact 0 is refused; the sign of the turn is dropped, so the order of the arms does
    // not matter.
    if (angle == 0.0) {
        degrees = 0.0;
        return false;
    }
    degrees = _radianToDegree(angle);
    return true;
}

int CZorvDbAngularDimension::buildAngle(const CZorvGePoint2d& center, CZorvGeVector2d u1, CZorvGeVector2d u2,
                                        double radius)
{
    const ZorvDbDimensionStyle_tag& st = style();
    const double A = st.arrowSize, X = st.extension, H = st.textHeight;
    u1.normalize(0.001);
    u2.normalize(0.001);
    CZorvGeVector2d m = u1 + u2;
    m.normalize(0.001);

    // The arc spans the angle of less than half a turn between the arms.
    const CZorvGePoint2d P1 = center + u1 * radius;
    const CZorvGePoint2d P2 = center + u2 * radius;
    const CZorvGePoint2d triangle[3] = {P1, center + m * radius, P2};
    // The arc runs counter-clockwise from its first angle to its second. Arms at 0 and 90 degrees
    // pass the test and are used in order; swapped arms fail it and are exchanged, which gives the
    // same quarter arc.
    CZorvDbArc* arc = _isCounterClockwise(triangle, 3) ? new CZorvDbArc(center, radius, u1.angle(), u2.angle())
                                                        : new CZorvDbArc(center, radius, u2.angle(), u1.angle());
    appendSub(arc, st.colorDimLine);

    const CZorvGePoint2d X1 = center + u1 * (radius + X);
    const CZorvGePoint2d X2 = center + u2 * (radius + X);
    addExtensionLines(center, P1, P2, X1, X2);

    // Arrows along the arc, tips on its ends.
    const bool arrows = 2 * A < X1.distanceTo(X2);
    if (arrows) {
        const double L = arc->length();
        // A zero-length arc gives its arrows no direction rather than a division by zero.
        const double t = L > 0.0 ? A / L : 0.0;
        CZorvGePoint2d s = arc->pointAtParam(0.0);
        CZorvGePoint2d e = arc->pointAtParam(1.0);
        const CZorvGePoint2d toS = arc->pointAtParam(t);
        // Each arrow is aimed at the arc point one arrow length inward: for A = 3 on an arc of
        // 15.7 these lie at about 0.19 and 0.81.
        const CZorvGePoint2d toE = arc->pointAtParam(L > 0.0 ? (L - A) / L : 1.0);
        addArrowtoSub(s, toS - s);
        addArrowtoSub(e, toE - e);
    }

    // The text over the bisector: outside the arc above, inside below.
    const double b = m.angle();
    // Both cases put the text above the arc line: with radius 10 and gap 1 it is 11 from the
    // centre when the bisector points up and 9 when it points down.
    CZorvGePoint2d T = center + m * (b <= M_PI ? radius + st.gap : radius - st.gap);
    storeTextPosition(T);
    if (!isUsingDefaultTextPosition()) T = T + textOffset();
    CStringW str;
    if (generationText(str)) {
        CZorvDbEntity* text = makeText(T, str.GetString(), textRotation());
        double rho = (X2 - X1).angle();
        // Keeps the text from standing upside down: 135 degrees becomes 315, and 200 becomes 20.
        if (rho >= M_PI / 2 && rho < M_PI) rho += M_PI;
        else if (rho >= M_PI && rho < 3 * M_PI / 2) rho -= M_PI;
        if (rho > 2 * M_PI) rho -= 2 * M_PI;
        ZorvDbDimensionText::SetRotation(text, rho);
        ZorvDbDimensionText::SetAlignPoint(text, T);
        ZorvDbDimensionText::SetHorizontalMode(text, 1);
        if (!arrows) {
            // Without arrows the text goes two text heights further along the bisector, measured
            // from the stored position without the user offset.
            const CZorvGePoint2d out = textPosition() + m * (H * 2.0);
            storeTextPosition(out);
            ZorvDbDimensionText::SetPosition(text, out);
            appendSub(new CZorvDbLine(T, out), st.colorDimLine);
        }
        appendSub(text, st.colorText);
    }
    setGripPoints();
    return static_cast<int>(subEntities().size());
}
