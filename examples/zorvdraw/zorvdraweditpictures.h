#pragma once
// Pictures of the editing layer for scripted runs: the context menu of a selected polyline
// ("zorvdraw-entity-menu.png") and a polar array made through the array dialog on the open
// drawing ("zorvdraw-polar-array.png", the dialog as "zorvdraw-dialog-array.png").
#include <string>

class CZorvDrawView;

// The number of pictures saved into `folder`.
int ZorvDrawSaveEditPictures(CZorvDrawView* view, const std::string& folder);
