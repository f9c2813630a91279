#pragma once
// The visual looks the program offers (command ids 210 to 218), as Qt styles and palettes.
// Each id gets a look of its own; an id outside the range gets the default look (214).
#include "win/windef.h"

namespace zorvlooks {

constexpr UINT kFirst = 210;
constexpr UINT kLast = 218;
constexpr UINT kDefault = 214;

// Applies the look to the whole Qt application; returns the id applied.
UINT Apply(UINT id);
// The look applied last (kDefault before any).
UINT Current();

} // namespace zorvlooks
