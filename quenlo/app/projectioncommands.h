#pragma once
// The ten standard projections of the view's "뷰포트" menu and toolbar: each command turns the
// camera to look along one of Open CASCADE's fixed orientations.
#include "win/windef.h"

#include <V3d_TypeOfOrientation.hxx>

#include <optional>

struct ProjectionCommand {
    UINT id;
    V3d_TypeOfOrientation orientation;
};

// The ten commands and their orientations, in menu order (south-west ... back).
const ProjectionCommand* ProjectionCommands(int* count);
// The orientation of a projection command; nothing for any other id.
std::optional<V3d_TypeOfOrientation> ProjectionOfCommand(UINT id);
