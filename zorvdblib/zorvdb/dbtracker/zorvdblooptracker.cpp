/*
 * Builds the loop settings that the curve trackers hand to the entity loop, and turns an entity's
 * first grip from world into logical units so that a drag can start there.
 */
#include "zorvdb/dbtracker/zorvdblooptracker.h"

#include "zorvdb/dbobject/dbentity/zorvdbentity.h"
#include "zorvdb/dbobject/zorvdbdisplaytablerecord.h"
#include "zorvdb/zorvdbhelpers.h"

CZorvDbEntityTracker::LoopStyle CZorvDbLoopTracker::CurveStyle(bool typedPointsArePicks)
{
    LoopStyle style = TypedPointKeepsWorkStyle();
    style.cursorAtCurrent = true;
    if (typedPointsArePicks) {
        style.typedPointsArePicks = true;
        style.pickAlwaysMovesCurrent = true;
        style.rightButton = LoopStyle::RightButton::kCommitsAtCursor;
    }
    return style;
}

CPoint CZorvDbLoopTracker::FirstGripStart(CPoint pressed) const
{
    std::vector<CZorvGePoint2d>* grips = nullptr;
    // The pointer starts null and is checked after the call, so element 0 is read only from a
    // vector that exists and has entries.
    if (!m_entity || !m_entity->getGripPointVec(grips) || !grips || grips->empty()) return pressed;
    const CZorvGePoint2d& p = (*grips)[0];
    return CPoint(ZorvDbToLong(p.x * _dDispScale), ZorvDbToLong(p.y * _dDispScale));
}
