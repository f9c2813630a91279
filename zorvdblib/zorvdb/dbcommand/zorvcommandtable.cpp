#include "zorvdb/dbcommand/zorvcommandtable.h"

#include <iterator>

namespace {

// One row per command, in id order. Ids 14, 20 to 23 and 35 are no commands.
const ZorvCommandRow kCommands[] = {
    {ZorvDb::kCmdLine, &CZorvCommandHandler::CommandLine},
    // Hatch, text and dimension.
    {ZorvDb::kCmdHatch, &CZorvCommandHandler::CommandHatch},
    {ZorvDb::kCmdText, &CZorvCommandHandler::CommandText},
    {ZorvDb::kCmdDim, &CZorvCommandHandler::CommandDim},
};

} // namespace

const ZorvCommandRow* ZorvFindCommand(unsigned long id)
{
    for (const ZorvCommandRow& row : kCommands)
        if (row.id == id && row.run) return &row;
    return nullptr;
}
