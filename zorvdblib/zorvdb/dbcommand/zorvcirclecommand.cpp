// The circle command (id 3).
#include "zorvdb/dbcommand/zorvcommandhandler.h"

#include "mfcwnd/wnd.h"
#include "zorvdb/dbobject/dbentity/zorvdbcircle.h"
#include "zorvdb/dbtracker/zorvcircletracker.h"
#include "zorvdb/zorvdbdatabase.h"

#include <cmath>
#include <cwchar>
#include <memory>

// The centre, then the radius pulled from it or typed. A typed radius may be text that starts
// with a number ("12mm" gives 12); a radius that is not positive, a typed point, Esc or a lost
// capture cancel the command. Our choice: a radius picked on the centre itself (a circle of no
// size) is reported as not fitting and the radius is asked again.
CZorvDbEntity* CZorvCommandHandler::CommandCircle(unsigned long&)
{
    if (!m_database) return nullptr;
    CZorvGePoint2d centre;
    if (GetGePoint(ZorvDb::kPromptCenter, centre) != 1) return nullptr;

    auto circle = std::make_unique<CZorvDbCircle>(centre, 1.0);
    circle->setDatabase(m_database);
    int r = 0;
    for (;;) {
        CZorvCircleTracker tracker(m_dispWindow, circle.get(), ZorvDb::kTransNone, true);
        tracker.SetKeyWords(L"");
        tracker.SetStartPoint(centre, true);
        SetPrompt(ZorvDb::kPromptRadius);
        r = tracker.Track(m_dispWindow, CPoint(0, 0));
        if (r == 1) {
            // A pick on the centre itself leaves the circle as it was made: no radius was given.
            if (!(centre.distanceTo(m_database->lastPoint()) > 0.0) || !(circle->Radius() > 0.0)) {
                RejectTypedValue(ZorvDb::kPromptRadius);
                continue;
            }
            break;
        }
        double radius = 0.0;
        if (r == Return_Struct::kText) {
            const CStringW text = tracker.typedText();
            if (!text.IsEmpty()) radius = std::wcstod(text.GetString(), nullptr);
        } else if (r == Return_Struct::kReal) {
            radius = tracker.resBuffer().value.real;
        }
        if (radius > 0.0 && std::isfinite(radius)) {
            circle->setRadius(radius);
            if (m_dispWindow && m_dispWindow->m_hWnd) m_dispWindow->Invalidate(TRUE);
        } else {
            r = 0;
        }
        break;
    }
    if (r == 0) return nullptr;
    m_lastCreated = circle.get();
    setMsg();
    return circle.release();
}
