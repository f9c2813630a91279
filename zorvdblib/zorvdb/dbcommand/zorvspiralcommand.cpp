// The spiral command (id 10): divisions per turn, centre, inner and outer radius on a rubber
// circle, gap, ratio and start angle.
#include "zorvdb/dbcommand/zorvcommandhandler.h"

#include "zorvdb/dbcommand/zorvrubbercircle.h"
#include "zorvdb/dbobject/dbentity/zorvdbcircle.h"
#include "zorvdb/dbobject/dbentity/zorvdbspiral.h"
#include "zorvdb/zorvdbhost.h"

#include <cwchar>
#include <memory>

// Choices of our own: a division count below 1 is refused with a message, and so is a spiral
// that would never end (its gap too small for the radii and divisions, or a ratio that stops it
// before it reaches the inner radius): the spiral would have no polyline. A lost capture
// cancels like Esc.
CZorvDbEntity* CZorvCommandHandler::CommandSpiral(unsigned long&)
{
    if (!m_database) return nullptr;
    double ratio = 1.0;
    CStringW text;
    if (GetString(ZorvDb::kPromptCurveDivisions, text) == 0) return nullptr;
    text.Trim(L" \t");
    const int divisions = text.IsEmpty() ? 5 : static_cast<int>(std::wcstol(text.GetString(), nullptr, 10));
    if (divisions < 1) {
        ZorvDbHost::MessageBox(L"The number of divisions must be at least 1");
        return nullptr;
    }
    CZorvGePoint2d o;
    if (GetGePoint(ZorvDb::kPromptCenter, o) != 1) return nullptr;

    double r1 = 1.0, r2 = 1.0;
    {
        CZorvDbCircle circle(o, 1.0);
        circle.setDatabase(m_database);
        CZorvRubberCircle rubber(*this, &circle);
        if (rubber.Pull(ZorvDb::kPromptCurveInner) == -1) return nullptr;
        r1 = circle.Radius() < 0.0 ? 0.0 : circle.Radius();
        if (rubber.Pull(ZorvDb::kPromptCurveOuter) == -1) return nullptr;
        r2 = circle.Radius();
    }
    if (r2 <= r1) return nullptr;

    CZorvGePoint2d base(o.x + r1, o.y);
    const double gap = GetDistance(ZorvDb::kPromptCurveGap, &base);
    if (gap >= r2 - r1) {
        ZorvDbHost::MessageBox(L"GapDiatance is too long");
        return nullptr;
    }
    if (!(gap > 0.0)) {
        ZorvDbHost::MessageBox(L"GapDiatance is too Small");
        return nullptr;
    }
    if (GetReal(ZorvDb::kPromptCurveRatio, 0, ratio) != 1) return nullptr;
    if (!(ratio > 0.0)) ratio = 1.0;
    const double start = GetAngle(ZorvDb::kPromptRotationAngle, &o);
    auto spiral = std::make_unique<CZorvDbSpiral>(divisions, o, r2, r1, start, gap, ratio);
    if (spiral->approximation().numVerts() < 2) {
        ZorvDbHost::MessageBox(L"The spiral would never end: the gap or the ratio does not fit its radii");
        return nullptr;
    }
    return spiral.release();
}
