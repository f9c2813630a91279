#pragma once
// CZorvDbLoopTracker: the common ground of the ellipse, spline, cubic spline, spiral and cobweb
// trackers. They run the entity loop of CZorvDbEntityTracker in the curve trackers' style; they
// differ in where a grip drag starts, when the rubber line shows and what typed points and the
// right button mean.
#include "zorvdb/dbtracker/zorvdbentitytracker.h"

class ZORVDB_EXPORT CZorvDbLoopTracker : public CZorvDbEntityTracker {
public:
    using CZorvDbEntityTracker::CZorvDbEntityTracker;

protected:
    // The loop starts with the cursor at the current point. With picks, typed points are picks
    // (shaped and committed, result 1), a bare Enter ends with 3008, and the right button
    // commits at its position and ends with 3008; without, the right button cancels.
    static LoopStyle CurveStyle(bool typedPointsArePicks);
    // A grip drag measured from the entity's grip 0 (its centre); the pressed point when the
    // entity has no grips.
    CPoint FirstGripStart(CPoint pressed) const;
};
