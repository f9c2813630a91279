/*
 * Describes the hatch pattern dialog as a template built in code and registers it under its id on
 * the first call; later calls do nothing.
 */
#include "zorvdb/dbdialog/zorvdbhatchresources.h"

#include "mfcui/zorvdialogtemplate.h"
#include "mfcui/winstdctrls.h"
#include "win/commctrl.h"

namespace {

using I = ZorvDialogItem;
// Shared by the fixed labels. A text that must be reached at run time needs its own id, as the
// distance value has.
constexpr UINT kStatic = 0xFFFF;

ZorvDialogTemplate HatchDialog()
{
    ZorvDialogTemplate d;
    d.caption = "HATCH";
    d.cx = 278;
    d.cy = 177;
    // Sizes are in dialog units, and the order of the items is also the tab order. The combo box's
    // height of 120 includes its dropped list.
    d.items = {
        I::Control("", IDC_ZORV_HATCH_LIST, "SysListView32",
            LVS_ICON | LVS_SINGLESEL | LVS_SHOWSELALWAYS | WS_BORDER | WS_TABSTOP, 7, 7, 145, 163),
        I::LText("Pattern Name:", kStatic, 159, 9, 48, 8),
        I::ComboBox(IDC_ZORV_HATCH_PATTERN, 208, 6, 63, 120, CBS_DROPDOWN | WS_VSCROLL | WS_TABSTOP),
        I::LText("Defaule  Distance:", kStatic, 159, 25, 60, 8),
        I::LText("Defaule  Distance", IDC_ZORV_HATCH_DISTANCE, 220, 25, 51, 8),
        I::LText("Hatch Scale:", kStatic, 159, 42, 52, 8),
        I::EditText(IDC_ZORV_HATCH_SCALE, 212, 39, 59, 14, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP),
        I::LText("Rotate Angle:", kStatic, 159, 58, 52, 8),
        I::EditText(IDC_ZORV_HATCH_ANGLE, 212, 56, 59, 14, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP),
        I::Control("", IDC_ZORV_HATCH_PREVIEW, "STATIC", SS_BLACKFRAME, 158, 80, 113, 73),
        I::DefPushButton("OK", IDOK, 165, 156, 50, 14),
        I::PushButton("Cancel", IDCANCEL, 221, 156, 50, 14),
    };
    return d;
}

} // namespace

void ZorvDbRegisterHatchDialogResources()
{
    static bool registered = false;
    if (registered) return;
    registered = true;
    zorvres::RegisterDialog(IDD_ZORV_HATCH, HatchDialog());
}
