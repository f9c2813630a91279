/*
 * Maps a numeric command id to the CZorvCommandHandler method that runs it. A caller asks
 * ZorvFindCommand for the row, then calls its member pointer on a handler, passing the option word
 * by reference. The rows are constant data with static lifetime, so the returned pointer stays
 * valid and is not the caller's to free. Nothing is registered at run time: this lookup finds a
 * command only through its row here.
 */
#include "zorvdb/dbcommand/zorvcommandtable.h"

#include <iterator>

namespace {

// One row per command, in id order. Ids 14, 20 to 23 and 35 are no commands.
const ZorvCommandRow kCommands[] = {
    {ZorvDb::kCmdLine, &CZorvCommandHandler::CommandLine},
    {ZorvDb::kCmdArc, &CZorvCommandHandler::CommandArc},
    {ZorvDb::kCmdCircle, &CZorvCommandHandler::CommandCircle},
    {ZorvDb::kCmdRect, &CZorvCommandHandler::CommandRect},
    {ZorvDb::kCmdBox, &CZorvCommandHandler::CommandBox},
    {ZorvDb::kCmdEllipse, &CZorvCommandHandler::CommandEllipse},
    {ZorvDb::kCmdEllipseArc, &CZorvCommandHandler::CommandEllipseArc},
    {ZorvDb::kCmdSpiral, &CZorvCommandHandler::CommandSpiral},
    {ZorvDb::kCmdSpline, &CZorvCommandHandler::CommandSpline},
    {ZorvDb::kCmdCSpline, &CZorvCommandHandler::CommandCSpline},
    {ZorvDb::kCmdCobweb, &CZorvCommandHandler::CommandCobweb},
    {ZorvDb::kCmdPolyline, &CZorvCommandHandler::CommandPolyline},
    {ZorvDb::kCmdArcPolyline, &CZorvCommandHandler::CommandArcPolyline},
    {ZorvDb::kCmdPolygon, &CZorvCommandHandler::CommandPolygon},
    {ZorvDb::kCmdPolyStar, &CZorvCommandHandler::CommandPolyStar},
    {ZorvDb::kCmdPolylineEdit, &CZorvCommandHandler::CommandPolylineedit},
    // Editing commands.
    {ZorvDb::kCmdErase, &CZorvCommandHandler::RunErase},
    {ZorvDb::kCmdArray, &CZorvCommandHandler::RunArray},
    {ZorvDb::kCmdCopy, &CZorvCommandHandler::RunCopy},
    {ZorvDb::kCmdCopyRotate, &CZorvCommandHandler::RunCopyRotate},
    {ZorvDb::kCmdMirror, &CZorvCommandHandler::CommandMirror},
    {ZorvDb::kCmdRotate, &CZorvCommandHandler::CommandRotate},
    {ZorvDb::kCmdScale, &CZorvCommandHandler::CommandScale},
    {ZorvDb::kCmdMove, &CZorvCommandHandler::CommandMove},
    {ZorvDb::kCmdExplode, &CZorvCommandHandler::RunExplode},
    {ZorvDb::kCmdExtend, &CZorvCommandHandler::RunExtend},
    {ZorvDb::kCmdTrim, &CZorvCommandHandler::RunTrim},
    // Hatch, text and dimension.
    {ZorvDb::kCmdHatch, &CZorvCommandHandler::CommandHatch},
    {ZorvDb::kCmdText, &CZorvCommandHandler::CommandText},
    {ZorvDb::kCmdDim, &CZorvCommandHandler::CommandDim},
};

} // namespace

const ZorvCommandRow* ZorvFindCommand(unsigned long id)
{
    // Ids are compared by value, so a row's position carries no meaning and gaps in the ids do no
    // harm. Of two rows with the same id, the first with a handler wins.
    for (const ZorvCommandRow& row : kCommands)
        if (row.id == id && row.run) return &row;
    // An id without a row, such as 14, ends here, so callers must test for null.
    return nullptr;
}
