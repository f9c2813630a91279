// The rectangle command (id 17).
#include "zorvdb/dbcommand/zorvcommandhandler.h"

#include "zorvdb/dbobject/dbentity/zorvdbrect.h"
#include "zorvdb/dbtracker/zorvrecttracker.h"
#include "zorvdb/zorvdbdatabase.h"
#include "zorvge/gemath/zorvgevector2d.h"

#include <memory>

// The first corner, then the opposite corner pulled (the rectangle keeps left and top the
// smaller values) or typed (kept as typed: a corner left of or below the first gives a right
// smaller than the left or a bottom smaller than the top). Choices of our own: a lost capture
// cancels like Esc; a number or text where the corner is asked, and a corner that gives no
// width or no height, are reported and asked again.
CZorvDbEntity* CZorvCommandHandler::CommandRect(unsigned long&)
{
    if (!m_database) return nullptr;
    CZorvGePoint2d first;
    if (GetGePoint(ZorvDb::kPromptFirstCorner, first) != 1) return nullptr;

    auto rect = std::make_unique<CZorvDbRect>(first, first + CZorvGeVector2d(1.0, 1.0));
    rect->setDatabase(m_database);
    for (;;) {
        CZorvRectTracker tracker(m_dispWindow, rect.get(), ZorvDb::kTransNone, true);
        tracker.SetKeyWords(L"");
        tracker.SetStartPoint(first, true);
        SetPrompt(ZorvDb::kPromptOtherCorner);
        const int r = tracker.Track(m_dispWindow, CPoint(0, 0));
        if (r == 0 || r == -1) return nullptr;
        if (r == Return_Struct::kPoint) {
            const auto& xy = tracker.resBuffer().value.point;
            rect->setRightBottom(CZorvGePoint2d(xy.x, xy.y));
        }
        if (r == Return_Struct::kReal || r == Return_Struct::kText || r == Return_Struct::kKeyword || rect->isRectEmpty()) {
            rect->setLeftTop(first);
            rect->setRightBottom(first + CZorvGeVector2d(1.0, 1.0));
            RejectTypedValue(ZorvDb::kPromptOtherCorner);
            continue;
        }
        break;
    }
    rect->setGripPoints();
    m_lastCreated = rect.get();
    setMsg();
    return rect.release();
}
