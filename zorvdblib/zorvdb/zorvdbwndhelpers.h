#pragma once
// The library's free helpers that work on a window or a device context.
#include "mfc/atltypes.h"
#include "mfc/cstring.h"
#include "zorvdb/zorvexport.h"

class CDC;
class CWnd;

// Lets the user choose a folder; 1 with `folder` set to the chosen path, otherwise 0 with
// `folder` unchanged (also for a null parent).
ZORVDB_EXPORT int _FindFolderDlg(CWnd* parent, CStringW& folder, const wchar_t* title, CStringW initialFolder);

// Looks for a pixel of the device context's background colour in the square from
// centre - radius (included) to centre + radius (excluded) on both axes, column by column from
// the left and top to bottom within a column; the first one is `found`.
ZORVDB_EXPORT bool _getPixelInofo(CDC* dc, int radius, CPoint centre, CPoint& found);
