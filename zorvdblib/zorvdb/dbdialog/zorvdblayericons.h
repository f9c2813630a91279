#pragma once
// The layer state pictures, drawn by the library: the strip of 14-pixel images the layer dialog
// lists (0 a lit bulb, 1 a dark bulb, 2 a snowflake, 3 a sun, 4 a closed padlock, 5 an open
// padlock, on white), and the 18 x 18 icons of the layer combo (on grey): 826 lit bulb, 827
// closed padlock, 828 dark bulb, 829 open padlock; and the layer-property toolbar's strip.
#include <QImage>

#include "win/windef.h"
#include "zorvdb/zorvexport.h"

ZORVDB_EXPORT QImage ZorvDbLayerIconStrip();
ZORVDB_EXPORT QImage ZorvDbLayerComboIcon(UINT id);
// Bitmap 830, the images of the layer-property toolbar: 25 images of 18 x 18 side by side, the
// first three stacked sheets (the layer button), the rest blank but for a red, a green and a
// blue circle under the colour combo and a letter L under the linetype combo.
ZORVDB_EXPORT QImage ZorvDbLayerPropToolBarStrip();
