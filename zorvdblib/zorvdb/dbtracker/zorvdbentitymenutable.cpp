#include "zorvdb/dbtracker/zorvdbentitymenurun.h"

#include "zorvdb/dbtracker/zorvdbentitymenu.h"

namespace {

using namespace ZorvEntityMenu;
namespace C = ZorvEntityMenuCommands;

// One row per command of menu 808. The items of the "General" popup have no command here.
const ZorvEntityMenuRow kMenuCommands[] = {
    {kUnSelect, &C::UnSelect},
    {kCopy, &C::Copy},
    {kMove, &C::Move},
    {kRotate, &C::Rotate},
    {kScale, &C::Scale},
    {kMirrorLine, &C::MirrorLine},
    {kMirrorX, &C::MirrorAxis},
    {kMirrorY, &C::MirrorAxis},
    {kErase, &C::Erase},
    {kExplode, &C::Explode},
    {kDivide, &C::Divide},
    // Vertex and curve edits.
    {kChangeStart, &C::ChangeStart},
    {kReverse, &C::Reverse},
    {kBreak, &C::Break},
    {kJoin, &C::Join},
    {kInsertVertex, &C::InsertVertex},
    {kDeleteVertex, &C::DeleteVertex},
    {kLineArc, &C::LineArc},
    {kChangeParam, &C::ChangeParam},
    // Property dialogs.
    {kTextProperties, &C::TextProperties},
    {kHatchProperties, &C::HatchProperties},
};

} // namespace

const ZorvEntityMenuRow* ZorvFindEntityMenuCommand(unsigned int id)
{
    for (const ZorvEntityMenuRow& row : kMenuCommands)
        if (row.id == id) return &row;
    return nullptr;
}
