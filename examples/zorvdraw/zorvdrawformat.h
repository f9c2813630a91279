#pragma once
// The Format menu: the library's layer, colour, linetype and line-weight dialogs on the drawing,
// and the property picks of the library's combos (message 81) applied to the drawing's current
// properties.
#include "win/windef.h"

#include <string>

class CWnd;
class CZorvDbDatabase;

#define ID_FORMAT_LAYER 32970
#define ID_FORMAT_COLOR 32971
#define ID_FORMAT_LINETYPE 32972
#define ID_FORMAT_LINEWIDTH 32973
#define ID_FORMAT_TEXTSTYLE 32974

// Opens the dialog of a Format command; true when the drawing changed.
bool ZorvDrawRunFormatCommand(UINT id, CZorvDbDatabase* db, CWnd* parent);
// Applies a pick of a property combo (WPARAM 0 colour, 1 layer, 2 linetype, 3 line weight) to
// the drawing's current properties; true when one changed.
bool ZorvDrawApplyPropertyPick(CZorvDbDatabase* db, WPARAM what, LPARAM value);
// Saves a picture of each Format dialog, opened on the drawing, into `folder`
// ("zorvdraw-dialog-<name>.png"); answers how many were saved.
int ZorvDrawSaveDialogPictures(CZorvDbDatabase* db, CWnd* parent, const std::string& folder);
