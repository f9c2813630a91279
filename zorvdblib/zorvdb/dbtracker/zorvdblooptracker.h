#pragma once
// CZorvDbLoopTracker: an entity tracker whose loop its subclass tunes. The ellipse, spline,
// cubic spline, spiral and cobweb trackers share this one loop; they differ in where a grip
// drag starts, when the rubber line shows and what typed points and the right button mean.
#include "zorvdb/dbtracker/zorvdbentitytracker.h"

class ZORVDB_EXPORT CZorvDbLoopTracker : public CZorvDbEntityTracker {
public:
    using CZorvDbEntityTracker::CZorvDbEntityTracker;

protected:
    struct LoopStyle {
        // A grip drag starts at the entity's grip 0 (its centre) instead of the pressed point;
        // the current point is the pressed point.
        bool startAtFirstGrip = false;
        // Typed points are picks (shaped and committed, result 1), a bare Enter ends with
        // 3008, and the right button commits at its position and ends with 3008.
        bool typedPointsArePicks = false;
    };
    // Runs the loop: 1 committed, 0 cancelled, -1 capture lost, 3004 to 3008 as the input loops.
    int RunLoop(CWnd* wnd, CPoint point, int grip, const LoopStyle& style);
    // Whether the rubber line from the start to the cursor shows from the start of a loop
    // (the line tracker's rule: transforms and grip drags).
    virtual bool RubberAtStart(int grip) const;
    // Takes the cursor (a logical point) as the current point: rubber line, work copy reshaped.
    void FollowCursor(CPoint cursor, int grip);

    // The Ctrl key was down as the finishing mouse message arrived (cleared at every message).
    bool m_bCtrlDown = false;
};
