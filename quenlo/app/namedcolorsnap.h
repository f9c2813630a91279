#pragma once
// Colours between the colour dialog and the 3D scene. The dialog speaks 0..255 components as the
// screen shows them (sRGB); the scene keeps Open CASCADE colours. A colour the user picks for
// objects is replaced by the named Open CASCADE colour nearest to it, so objects only ever carry
// named colours.
#include "win/windef.h"

#include <Quantity_Color.hxx>
#include <Quantity_NameOfColor.hxx>

// The Open CASCADE colour of the dialog's components, each divided by 255.
Quantity_Color ColorFromColorRef(COLORREF rgb);
// The dialog's components of an Open CASCADE colour: each component times 255, truncated.
COLORREF ColorRefFromColor(const Quantity_Color& color);
// The named colour nearest to the dialog's components.
Quantity_NameOfColor NearestNamedColor(COLORREF rgb);
