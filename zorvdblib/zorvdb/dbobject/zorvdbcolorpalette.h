#pragma once
// The 257-entry colour palette: a colour index 0 to 256 selects an RGB value (0 means by block,
// 256 by layer; 10 to 249 are an HSV hue ramp).
#include "win/windef.h"
#include "zorvdb/zorvexport.h"

#include <array>

constexpr int kZorvDbPaletteSize = 257;
extern ZORVDB_EXPORT const std::array<COLORREF, kZorvDbPaletteSize> _dwColorIndex;

// The palette entry of an index; an index outside 0..256 gives the by-layer entry (256).
ZORVDB_EXPORT COLORREF _getColorValueByIndex(int index);
// The first index whose entry equals the value with its high byte cleared; 0 when none does.
ZORVDB_EXPORT int _getColorIndexByValue(COLORREF value);
// Whether an index names a palette entry.
inline bool ZorvDbIsColorIndex(int index) { return index >= 0 && index < kZorvDbPaletteSize; }
