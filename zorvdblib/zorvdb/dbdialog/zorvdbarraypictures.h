#pragma once
// The pictures of the array dialog's pick buttons, drawn by the library on the button face:
// 809 a centre point (cross hairs through a small circle), 810 a value taken between two points
// (a line between two marked points), 811 both offsets taken from two points (a 2 x 2 array of
// boxes with the diagonal from one copy to the next).
#include "mfcwnd/gdiobject.h"
#include "win/windef.h"
#include "zorvdb/zorvexport.h"

#define IDB_ZORV_ARRAY_CENTRE 809
#define IDB_ZORV_ARRAY_PICK 810
#define IDB_ZORV_ARRAY_OFFSETS 811

// Draws picture `id` into a new bitmap held by `bitmap`; false for an unknown id.
ZORVDB_EXPORT bool ZorvDbLoadArrayPicture(UINT id, CBitmap& bitmap);
