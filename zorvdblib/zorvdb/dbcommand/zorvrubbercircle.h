#pragma once
// The radius prompts of the spiral and cobweb commands: a rubber circle about the centre whose
// radius follows the cursor, made by the circle tracker of the tracker table.
#include "zorvdb/dbcommand/zorvcommandhandler.h"

#include <memory>

class CZorvDbCircle;

class CZorvRubberCircle {
public:
    // The tracker on `circle` (its centre the start point); without a circle tracker in the
    // table the radius is asked as a distance from the centre.
    CZorvRubberCircle(CZorvCommandHandler& handler, CZorvDbCircle* circle);
    ~CZorvRubberCircle();
    CZorvRubberCircle(const CZorvRubberCircle&) = delete;
    CZorvRubberCircle& operator=(const CZorvRubberCircle&) = delete;

    // The tracker follows another circle of the same centre.
    void SetCircle(CZorvDbCircle* circle);
    // Shows the prompt and runs the loop: a pick sets the radius; a typed number (or text
    // starting with one) greater than 0 sets it too. Answers the loop's result: 0 when
    // cancelled, -1 when the capture was lost.
    int Pull(int prompt);

private:
    CZorvCommandHandler& m_handler;
    CZorvDbCircle* m_circle;
    std::unique_ptr<CZorvDbEntityTracker> m_tracker;
};
