#include "app/projectioncommands.h"

#include "app/res/resource.h"

#include <iterator>

namespace {

const ProjectionCommand kCommands[] = {
    {ID_VIEWPORT_SW_ISO, V3d_XnegYnegZpos}, // 남서 투영도 (south-west)
    {ID_VIEWPORT_SE_ISO, V3d_XposYnegZpos}, // 남동 투영도 (south-east)
    {ID_VIEWPORT_NE_ISO, V3d_XposYposZpos}, // 북동 투영도 (north-east)
    {ID_VIEWPORT_NW_ISO, V3d_XnegYposZpos}, // 북서 투영도 (north-west)
    {ID_VIEWPORT_LEFT, V3d_Ypos}, // 좌측면도 (left)
    {ID_VIEWPORT_RIGHT, V3d_Yneg}, // 우측면도 (right)
    {ID_VIEWPORT_TOP, V3d_Zpos}, // 평면도 (top)
    {ID_VIEWPORT_BOTTOM, V3d_Zneg}, // 저면도 (bottom)
    {ID_VIEWPORT_FRONT, V3d_Xpos}, // 정면도 (front)
    {ID_VIEWPORT_BACK, V3d_Xneg}, // 배면도 (back)
};

} // namespace

const ProjectionCommand* ProjectionCommands(int* count)
{
    if (count)
        *count = static_cast<int>(std::size(kCommands));
    return kCommands;
}

std::optional<V3d_TypeOfOrientation> ProjectionOfCommand(UINT id)
{
    for (const ProjectionCommand& command : kCommands)
        if (command.id == id)
            return command.orientation;
    return std::nullopt;
}
