// The line command (id 1).
#include "zorvdb/dbcommand/zorvcommandhandler.h"

#include "zorvdb/dbobject/dbentity/zorvdbline.h"
#include "zorvdb/dbtracker/zorvlinetracker.h"
#include "zorvdb/zorvdbdatabase.h"
#include "zorvge/gemath/zorvgevector2d.h"

#include <cmath>
#include <memory>

// Choices of our own for the second point: a lost capture cancels like Esc; a typed positive
// number is the length of the line toward the cursor (to the right when the cursor is on the
// first point); other typed text, or a number that is not positive, is reported and the point is
// asked again.
CZorvDbEntity* CZorvCommandHandler::CommandLine(unsigned long& option)
{
    if (!m_database) return nullptr;
    CZorvGePoint2d p1;
    if (option != 0) p1 = m_database->lastPoint();
    else if (GetGePoint(ZorvDb::kPromptLineFirst, p1) != 1) return nullptr;
    m_database->setLastPoint(p1);

    auto line = std::make_unique<CZorvDbLine>(p1, p1 + CZorvGeVector2d(1.0, 1.0));
    line->setDatabase(m_database);
    int r = 0;
    for (;;) {
        CZorvLineTracker tracker(m_dispWindow, line.get(), ZorvDb::kTransNone, true);
        tracker.SetKeyWords(L"");
        tracker.SetStartPoint(p1, true);
        SetPrompt(ZorvDb::kPromptLineSecond);
        r = tracker.Track(m_dispWindow, CPoint(0, 0));
        if (r == Return_Struct::kPoint) {
            const auto& xy = tracker.resBuffer().value.point;
            line->setEndPoint(CZorvGePoint2d(xy.x, xy.y));
            tracker.DrawOrgEntity();
        } else if (r == Return_Struct::kReal && tracker.resBuffer().value.real > 0.0) {
            CZorvGeVector2d dir = tracker.GetPos() - p1;
            const double len = dir.length();
            dir = len > 0.0 ? dir * (1.0 / len) : CZorvGeVector2d(1.0, 0.0);
            dir = dir * tracker.resBuffer().value.real;
            line->setEndPoint(p1 + dir);
            m_database->setLastPoint(p1 + dir);
            tracker.DrawOrgEntity();
            r = 1;
        } else if (r == Return_Struct::kReal || r == Return_Struct::kText) {
            RejectTypedValue(ZorvDb::kPromptLineSecond);
            continue;
        }
        break;
    }
    if (r != 1 && r != Return_Struct::kPoint) return nullptr;
    line->setGripPoints();
    m_lastCreated = line.get();
    return line.release();
}
