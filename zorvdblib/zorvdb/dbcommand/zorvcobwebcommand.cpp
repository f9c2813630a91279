// The cobweb command (id 13): wings, centre, inner and outer radius on a rubber circle, and
// rotation.
#include "zorvdb/dbcommand/zorvcommandhandler.h"

#include "zorvdb/dbcommand/zorvrubbercircle.h"
#include "zorvdb/dbobject/dbentity/zorvdbcircle.h"
#include "zorvdb/dbobject/dbentity/zorvdbcobweb.h"
#include "zorvdb/zorvdbhost.h"

#include <cwchar>
#include <memory>
#include <string>

// Choices of our own: a wing count outside what a cobweb holds (1 to CZorvDbCobweb::kMaxWings)
// is refused with a message; a lost capture cancels like Esc.
CZorvDbEntity* CZorvCommandHandler::CommandCobweb(unsigned long&)
{
    if (!m_database) return nullptr;
    CStringW text;
    if (GetString(ZorvDb::kPromptCurveWings, text) == 0) return nullptr;
    text.Trim(L" \t");
    const long typed = text.IsEmpty() ? 10 : std::wcstol(text.GetString(), nullptr, 10);
    if (typed < 1 || typed > CZorvDbCobweb::kMaxWings) {
        const std::wstring message =
            L"The number of wings must be from 1 to " + std::to_wstring(CZorvDbCobweb::kMaxWings);
        ZorvDbHost::MessageBox(message.c_str());
        return nullptr;
    }
    const int wings = static_cast<int>(typed);
    CZorvGePoint2d o;
    if (GetGePoint(ZorvDb::kPromptCenter, o) != 1) return nullptr;

    CZorvDbCircle inner(o, 1.0);
    CZorvDbCircle outer(o, 1.0);
    inner.setDatabase(m_database);
    outer.setDatabase(m_database);
    double r1 = 0.0, r2 = 0.0;
    {
        CZorvRubberCircle rubber(*this, &inner);
        if (rubber.Pull(ZorvDb::kPromptCurveInner) == -1) return nullptr;
        r1 = inner.Radius() < 0.0 ? 0.0 : inner.Radius();
        outer.setRadius(r1);
        rubber.SetCircle(&outer);
        if (rubber.Pull(ZorvDb::kPromptCurveOuter) == -1) return nullptr;
        r2 = outer.Radius();
    }
    if (r2 <= r1) return nullptr;
    const double rotation = GetAngle(ZorvDb::kPromptRotationAngle, &o);
    return new CZorvDbCobweb(o, r1, r2, wings, rotation);
}
