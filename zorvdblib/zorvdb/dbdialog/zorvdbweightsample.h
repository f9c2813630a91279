#pragma once
// The drawn sample of a line weight: the bar of the weight's width in the rectangle, filled black,
// or a one-pixel black line across its middle for the thin weights (whose bar is the whole
// rectangle).
#include "mfc/atltypes.h"
#include "mfc/cstring.h"
#include "gdi/gdidefs.h"
#include "win/windef.h"
#include "zorvdb/zorvexport.h"

ZORVDB_EXPORT void ZorvDbDrawWeightSample(HDC dc, const CRect& rect, int weight);

// A list row's or combo entry's text as a wide string.
class CListCtrl;
ZORVDB_EXPORT CStringW ZorvDbListText(const CListCtrl& list, int row, int column);
