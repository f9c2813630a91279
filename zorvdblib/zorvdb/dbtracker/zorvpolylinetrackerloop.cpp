// The loop of CZorvPolylineTracker: the entity loop, with the rubber line shown whenever the
// tracked entity is not a line, typed points and numbers placed through the rubber band, and a
// right click that commits and finishes.
#include "zorvdb/dbtracker/zorvpolylinetracker.h"

#include "zorvdb/dbobject/dbentity/zorvdbline.h"

bool CZorvPolylineTracker::RubberAtStart(int) const
{
    // A line under construction is its own rubber band; everything else shows the rubber line.
    return dynamic_cast<CZorvDbLine*>(m_entity) == nullptr;
}

int CZorvPolylineTracker::TrackHandle(CWnd* wnd, CPoint point, int grip)
{
    if (!wnd) return 0;
    LoopStyle style;
    style.cursorAtCurrent = true;
    style.startUnsnapped = true;
    style.typedPointsArePicks = true;
    style.typedNumbersArePicks = true;
    style.rightButton = LoopStyle::RightButton::kCommitsInPlace;
    return EntityTrackHandle(wnd, point, grip, style);
}
