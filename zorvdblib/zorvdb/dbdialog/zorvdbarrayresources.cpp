/*
 * Builds the templates of the array dialog and its two pages in code and registers each under its
 * id. The outer dialog holds a tab control, the entity button, a preview frame and the OK and
 * Cancel buttons; the rectangular and polar pages are separate captionless child dialogs.
 * Registration has to come before a dialog is created from one of these ids. Positions and sizes
 * are in dialog units.
 */
#include "zorvdb/dbdialog/zorvdbarrayresources.h"

#include "mfcui/winstdctrls.h"
#include "mfcui/zorvdialogtemplate.h"
#include "win/commctrl.h"

namespace {
// Shared by labels and group boxes that are not addressed one by one. The three polar labels that
// have an id of their own can be looked up separately.
constexpr UINT kNoId = 0xFFFF;
} // namespace

void ZorvDbRegisterArrayResources()
{
    // Later calls return at once, so callers may call this as often as they like.
    static bool registered = false;
    if (registered) return;
    registered = true;
    using I = ZorvDialogItem;

    ZorvDialogTemplate array;
    array.caption = "Array";
    array.cx = 262;
    array.cy = 134;
    array.style = WS_POPUP | WS_CAPTION | WS_SYSMENU;
    // The tab control reaches from 7 to 190 across, and the buttons and the preview start at 195.
    // Widening it means moving that column too.
    array.items = {
        I::Control("", IDC_ZORV_ARRAY_TAB, "SysTabControl32", WS_TABSTOP, 7, 7, 183, 120),
        I::PushButton("Select Entity", IDC_ZORV_ARRAY_SELENT, 196, 17, 59, 12),
        I::LText("", IDC_ZORV_ARRAY_COUNT, 195, 32, 60, 18),
        I::Control("", IDC_ZORV_ARRAY_PREVIEW, "STATIC", SS_BLACKFRAME | SS_NOTIFY, 195, 53, 60, 47),
        I::DefPushButton("OK", IDOK, 196, 102, 59, 12),
        I::PushButton("Cancel", IDCANCEL, 196, 115, 59, 12),
    };
    zorvres::RegisterDialog(IDD_ZORV_ARRAY, array);

    // The pages: children placed inside the tab control's page area.
    ZorvDialogTemplate rec;
    rec.cx = 170;
    rec.cy = 96;
    rec.style = WS_CHILD;
    // The BS_BITMAP buttons have no caption and need a picture set at run time. The button for
    // both offsets spans the two offset rows: it starts at 34 and is 28 high, ending at 62 like
    // the column offset field (50 + 12).
    rec.items = {
        I::LText("Row", kNoId, 6, 6, 30, 8),
        I::EditText(IDC_ZORV_ARRAY_ROWS, 36, 4, 40, 12, ES_AUTOHSCROLL),
        I::LText("Column", kNoId, 86, 6, 30, 8),
        I::EditText(IDC_ZORV_ARRAY_COLUMNS, 120, 4, 40, 12, ES_AUTOHSCROLL),
        I::GroupBox("Interval and Direction", kNoId, 4, 22, 162, 70),
        I::LText("Row Offset:", kNoId, 10, 36, 56, 8),
        I::EditText(IDC_ZORV_ARRAY_ROWOFFSET, 68, 34, 50, 12, ES_AUTOHSCROLL),
        I::PushButton("", IDC_ZORV_ARRAY_PICK_ROW, 122, 34, 16, 12, BS_BITMAP),
        I::LText("Column Offset:", kNoId, 10, 52, 56, 8),
        I::EditText(IDC_ZORV_ARRAY_COLOFFSET, 68, 50, 50, 12, ES_AUTOHSCROLL),
        I::PushButton("", IDC_ZORV_ARRAY_PICK_COL, 122, 50, 16, 12, BS_BITMAP),
        I::PushButton("", IDC_ZORV_ARRAY_PICK_BOTH, 142, 34, 18, 28, BS_BITMAP),
        I::LText("Angle of Array:", kNoId, 10, 72, 56, 8),
        I::EditText(IDC_ZORV_ARRAY_ANGLE, 68, 70, 50, 12, ES_AUTOHSCROLL),
        I::PushButton("", IDC_ZORV_ARRAY_PICK_ANGLE, 122, 70, 16, 12, BS_BITMAP),
    };
    zorvres::RegisterDialog(IDD_ZORV_ARRAY_REC, rec);

    ZorvDialogTemplate polar;
    // Both pages are 170 x 96, which leaves room for the tabs and the border inside the 183 x 120
    // tab control.
    polar.cx = 170;
    polar.cy = 96;
    polar.style = WS_CHILD;
    polar.items = {
        I::LText("Center Point:", kNoId, 6, 6, 46, 8),
        I::LText("X:", kNoId, 54, 6, 8, 8),
        I::EditText(IDC_ZORV_ARRAY_CENTREX, 62, 4, 36, 12, ES_AUTOHSCROLL),
        I::LText("Y:", kNoId, 102, 6, 8, 8),
        I::EditText(IDC_ZORV_ARRAY_CENTREY, 110, 4, 36, 12, ES_AUTOHSCROLL),
        I::PushButton("", IDC_ZORV_ARRAY_PICK_CENTRE, 150, 4, 16, 12, BS_BITMAP),
        I::LText("Mathod:", kNoId, 6, 22, 30, 8),
        I::Control("", IDC_ZORV_ARRAY_METHOD, "COMBOBOX", CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, 38, 20, 128, 60),
        I::GroupBox("Interval and Direction", kNoId, 4, 34, 162, 50),
        I::LText("Total number of items:", IDC_ZORV_ARRAY_ITEMS_LABEL, 8, 46, 86, 8),
        I::EditText(IDC_ZORV_ARRAY_ITEMS, 96, 44, 36, 12, ES_AUTOHSCROLL),
        I::LText("Angle to fill:", IDC_ZORV_ARRAY_FILL_LABEL, 8, 58, 86, 8),
        I::EditText(IDC_ZORV_ARRAY_FILL, 96, 56, 36, 12, ES_AUTOHSCROLL),
        I::PushButton("", IDC_ZORV_ARRAY_PICK_FILL, 136, 56, 16, 12, BS_BITMAP),
        I::LText("Angle between items:", IDC_ZORV_ARRAY_BETWEEN_LABEL, 8, 70, 86, 8),
        I::EditText(IDC_ZORV_ARRAY_BETWEEN, 96, 68, 36, 12, ES_AUTOHSCROLL),
        I::PushButton("", IDC_ZORV_ARRAY_PICK_BETWEEN, 136, 68, 16, 12, BS_BITMAP),
        I::AutoCheckBox("Copy With Rotation", IDC_ZORV_ARRAY_ROTATE, 6, 86, 100, 10),
    };
    // Index 7 is the method combo, counted from 0 in the list above, so an item inserted before it
    // shifts this number. The combo has no sort style, so the texts keep this order as indexes 0
    // to 2. Each text names two of the three quantities: item count, angle to fill and angle
    // between items.
    polar.items[7].initStrings = {"Total number of item and angle to fill",
                                  "Total number of item and Angle between items",
                                  "Angle to fill and Angle between items"};
    zorvres::RegisterDialog(IDD_ZORV_ARRAY_POLAR, polar);
}
