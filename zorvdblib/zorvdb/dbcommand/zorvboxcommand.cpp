// The box command (id 18).
#include "zorvdb/dbcommand/zorvcommandhandler.h"

#include "zorvdb/dbobject/dbentity/zorvdbbox.h"
#include "zorvdb/dbtracker/zorvboxtracker.h"
#include "zorvdb/zorvdbdatabase.h"
#include "zorvdb/zorvdbhelpers.h"
#include "zorvge/gemath/zorvgevector2d.h"

#include <cmath>
#include <memory>

// The base point, the diagonal corner pulled or typed, then the turn about the base point pulled
// or typed in degrees; a bare Enter at the turn keeps the box unturned. Choices of our own: a
// lost capture cancels like Esc; a number or text where the corner is asked, text that is not a
// number where the turn is asked, and a corner on the base point (a box of no size) are
// reported and asked again.
CZorvDbEntity* CZorvCommandHandler::CommandBox(unsigned long&)
{
    if (!m_database) return nullptr;
    CZorvGePoint2d base;
    if (GetGePoint(ZorvDb::kPromptFirstCorner, base) != 1) return nullptr;

    auto box = std::make_unique<CZorvDbBox>(base, CZorvGeVector2d(1.0, 1.0));
    box->setDatabase(m_database);
    CZorvBoxTracker tracker(m_dispWindow, box.get(), ZorvDb::kTransNone, true);
    int r = 0;
    for (;;) {
        tracker.SetKeyWords(L"");
        tracker.SetStartPoint(base, true);
        SetPrompt(ZorvDb::kPromptOtherCorner);
        r = tracker.Track(m_dispWindow, CPoint(0, 0));
        if (r == 0 || r == -1) return nullptr;
        if (r == Return_Struct::kReal || r == Return_Struct::kText || box->Width() == 0.0 || box->Height() == 0.0) {
            RejectTypedValue(ZorvDb::kPromptOtherCorner);
            continue;
        }
        break;
    }

    tracker.SetCreateMode(false);
    tracker.SetEntity(box.get());
    tracker.SetTransOpt(ZorvDb::kTransRotate);
    const CZorvDbBox kept(*box);
    tracker.SetRotationPhase(true);
    for (;;) {
        tracker.SetStartPoint(base, false);
        SetPrompt(ZorvDb::kPromptRotationAngle);
        r = tracker.Track(m_dispWindow, CPoint(0, 0));
        if (r == Return_Struct::kText) {
            RejectTypedValue(ZorvDb::kPromptRotationAngle);
            continue;
        }
        break;
    }
    if (r == Return_Struct::kReal) {
        const double degrees = tracker.resBuffer().value.real;
        if (box->curveGeometry() && std::isfinite(degrees)) {
            box->curveGeometry()->rotateBy(_degreeToRadian(degrees), box->BasePoint());
            box->invalidateCurveCache();
            box->setGripPoints();
        }
    }
    if (r == Return_Struct::kNone) *box = kept;
    if (r == 0 || r == -1) return nullptr;
    m_lastCreated = box.get();
    setMsg();
    return box.release();
}
