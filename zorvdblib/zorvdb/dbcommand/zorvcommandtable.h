#pragma once
// The two tables through which commands and trackers join the command handler. Each command
// adds one row to the command table (zorvcommandtable.cpp) and each tracker class one row to
// the tracker table (zorvtrackertable.cpp).
#include "zorvdb/dbcommand/zorvcommandhandler.h"

struct ZorvCommandRow {
    unsigned long id;
    // Runs the command; the option word by reference. Null when cancelled or for commands that
    // return no entity.
    CZorvDbEntity* (CZorvCommandHandler::*run)(unsigned long& option);
};

struct ZorvTrackerRow {
    int classType;
    CZorvDbEntityTracker* (*make)(CWnd* wnd, CZorvDbEntity* entity, ZorvDb::TransFormOption option, bool create);
};

// The row for a command id / class type, null when there is none.
const ZorvCommandRow* ZorvFindCommand(unsigned long id);
const ZorvTrackerRow* ZorvFindTracker(int classType);
