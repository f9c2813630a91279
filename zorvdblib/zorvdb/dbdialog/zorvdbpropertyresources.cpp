/*
 * Builds the templates of the property dialogs in code, as lists of controls with their places in
 * dialog units, and hands them to the framework's dialog table. A builder function returns one
 * finished template by value and keeps no state. The register function at the end ties the
 * builders to their dialog ids, so it has to run before a dialog is made from one of those ids.
 * Control ids come from the header, apart from those of the layer dialog, and must agree with the
 * ids the dialog classes use.
 */
#include "zorvdb/dbdialog/zorvdbpropertyresources.h"

#include "mfcui/zorvdialogtemplate.h"
#include "mfcui/winstdctrls.h"
#include "win/commctrl.h"
#include "zorvdb/dbdialog/dlgcolor.h"
#include "zorvdb/dbdialog/dlgcolorsub.h"

namespace {

using I = ZorvDialogItem;
// Win32's IDC_STATIC (-1) as a 16-bit id. Many labels and group boxes share it, so an item that
// code has to find by id needs an id of its own.
constexpr UINT kStaticId = 0xFFFF;

// An owner-drawn button is painted by its parent on WM_DRAWITEM, so the templates carry no colour;
// the dialog code supplies it from the control id.
constexpr DWORD kSwatch = BS_OWNERDRAW | BS_FLAT;

// The standard colours stand in a row at a pitch of 16 units, 15 wide, which leaves a gap of one:
// position 2 starts at 17 + 16 * 2 = 49.
ZorvDialogTemplate ColorDialog()
{
    ZorvDialogTemplate d;
    d.caption = "Select Color";
    d.cx = 272;
    d.cy = 179;
    // Relies on the ids from FIRST to LAST being consecutive, 8003 to 8017, which makes 15
    // swatches. The place comes from rowPosition, so id order need not be the order on screen.
    for (UINT id = IDC_ZORV_STDCOLOR_FIRST; id <= IDC_ZORV_STDCOLOR_LAST; ++id) {
        const int p = CDlgColor::rowPosition(id);
        d.items.push_back(I::Control("", id, "BUTTON", kSwatch | WS_TABSTOP, 17 + 16 * p, 19, 15, 15, WS_EX_STATICEDGE));
    }
    d.items.push_back(I::GroupBox("Standard color", kStaticId, 8, 7, 256, 32));
    // Has an id of its own, unlike the group box above. At 257 by 109 units it is large enough for
    // the 253 by 99 page that ColorPage builds.
    d.items.push_back(I::GroupBox("All pallet", IDC_ZORV_COLOR_PALETTE, 8, 41, 257, 109));
    d.items.push_back(I::LText("Color", kStaticId, 9, 158, 24, 11));
    d.items.push_back(I::EditText(IDC_ZORV_COLOR_TEXT, 30, 157, 38, 13, ES_AUTOHSCROLL | WS_BORDER));
    d.items.push_back(I::Control("", IDC_ZORV_COLOR_SAMPLE, "BUTTON", kSwatch, 73, 156, 16, 16, WS_EX_STATICEDGE));
    // Starts both disabled and hidden, so code that wants to offer it has to enable it and show
    // it; doing one of the two is not enough.
    I def = I::PushButton("Default BkColor", IDC_ZORV_COLOR_DEFAULT, 106, 158, 59, 14, WS_DISABLED);
    def.hidden = true;
    d.items.push_back(def);
    d.items.push_back(I::DefPushButton("OK", IDOK, 184, 158, 38, 14));
    d.items.push_back(I::PushButton("Cancel", IDCANCEL, 226, 158, 39, 14));
    return d;
}

// A child page without caption or buttons, to be embedded in another window: 10 rows of 24
// swatches, 240 in all. The last column ends at 7 + 10 * 23 + 9 = 246, inside the width of 253.
ZorvDialogTemplate ColorPage()
{
    ZorvDialogTemplate d;
    d.cx = 253;
    d.cy = 99;
    d.style = WS_CHILD | WS_VISIBLE;
    // Tops of the rows, listed because the spacing is uneven: steps of 8 or 9 units, but 11
    // between 41 and 52, which splits the palette into two blocks of five rows.
    static constexpr int rowY[10] = {7, 16, 25, 33, 41, 52, 60, 69, 77, 85};
    // The id is taken from column and row through buttonId, the same mapping the page class
    // offers, so a swatch's place and its id cannot drift apart.
    for (int row = 0; row < 10; ++row)
        for (int column = 0; column < 24; ++column)
            d.items.push_back(I::Control("", CDlgColorSub::buttonId(column, row), "BUTTON", kSwatch,
                7 + 10 * column, rowY[row], 9, 7));
    return d;
}

// A single-selection list without column headers, over two sunken fields for the old and the new
// width. The fields have their own ids so that they can be filled at run time, while their labels
// share kStaticId.
ZorvDialogTemplate LineWidthDialog()
{
    ZorvDialogTemplate d;
    d.caption = "Line width";
    d.cx = 145;
    d.cy = 230;
    d.items = {
        I::Control("", IDC_ZORV_LINEWIDTH_LIST, "SysListView32",
            LVS_REPORT | LVS_SINGLESEL | LVS_NOCOLUMNHEADER | WS_BORDER | WS_TABSTOP, 7, 7, 131, 152),
        I::GroupBox("", kStaticId, 7, 160, 131, 42),
        // Wide enough for "Origin :" (up to the text beside it).
        I::LText("Origin :", kStaticId, 19, 171, 25, 10),
        I::LText("New :", kStaticId, 19, 185, 20, 10),
        I::Control("", IDC_ZORV_LINEWIDTH_ORIGIN, "STATIC", SS_LEFT | SS_CENTERIMAGE, 44, 171, 82, 10, WS_EX_STATICEDGE),
        I::Control("", IDC_ZORV_LINEWIDTH_NEW, "STATIC", SS_LEFT | SS_CENTERIMAGE, 44, 185, 82, 10, WS_EX_STATICEDGE),
        I::DefPushButton("OK", IDOK, 35, 208, 50, 14),
        I::PushButton("Cancel", IDCANCEL, 88, 209, 50, 14),
    };
    return d;
}

// One row can be selected here. LVS_SHOWSELALWAYS keeps it highlighted when the focus moves from
// the list to a button such as Load.
ZorvDialogTemplate LoadedLinetypeDialog()
{
    ZorvDialogTemplate d;
    d.caption = "Select linetype";
    d.cx = 316;
    d.cy = 211;
    d.items = {
        I::LText("Loaded linetype", kStaticId, 7, 7, 69, 11),
        I::Control("", IDC_ZORV_LINETYPE_LOADED, "SysListView32",
            LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | WS_BORDER | WS_TABSTOP, 7, 18, 280, 157),
        I::DefPushButton("Ok", IDOK, 84, 190, 40, 14),
        I::PushButton("Cancel", IDCANCEL, 144, 190, 40, 14),
        I::PushButton("Load", IDC_ZORV_LINETYPE_LOAD, 204, 190, 40, 14),
    };
    return d;
}

// Without LVS_SINGLESEL the list accepts several selected rows, unlike the list of loaded
// linetypes. The path field is read-only, so the user cannot type a path into it. Its id, 8020, is
// also that of the colour dialog's text field; this works because ids need to be unique only
// within one dialog.
ZorvDialogTemplate LoadLinetypeDialog()
{
    ZorvDialogTemplate d;
    d.caption = "Load linetype";
    d.cx = 316;
    d.cy = 233;
    d.items = {
        I::PushButton("File", IDC_ZORV_LINETYPE_FILE, 17, 9, 42, 13),
        I::EditText(IDC_ZORV_LINETYPE_PATH, 65, 9, 231, 13, ES_AUTOHSCROLL | ES_READONLY | WS_BORDER),
        I::Control("", IDC_ZORV_LINETYPE_FILELIST, "SysListView32",
            LVS_REPORT | LVS_SHOWSELALWAYS | WS_BORDER | WS_TABSTOP, 17, 37, 279, 166),
        I::DefPushButton("Ok", IDOK, 123, 213, 40, 14),
        I::PushButton("Cancel", IDCANCEL, 167, 213, 40, 14),
    };
    return d;
}

// CBS_DROPDOWN lets the user type a style as well as pick one. The combo's height of 30 covers its
// opened list, as in Win32 templates, which is why it may reach over the field below.
ZorvDialogTemplate TextPropertyDialog()
{
    ZorvDialogTemplate d;
    d.caption = "Text properties";
    d.cx = 118;
    d.cy = 129;
    d.items = {
        I::LText("Style:", kStaticId, 7, 9, 20, 8),
        I::ComboBox(IDC_ZORV_TEXTPROP_STYLE, 31, 7, 80, 30, CBS_DROPDOWN | CBS_SORT | WS_VSCROLL | WS_TABSTOP),
        I::LText("Value :", kStaticId, 7, 26, 23, 8),
        I::EditText(IDC_ZORV_TEXTPROP_VALUE, 31, 23, 80, 14, ES_AUTOHSCROLL | WS_BORDER),
        I::LText("Height :", kStaticId, 7, 42, 26, 8),
        I::EditText(IDC_ZORV_TEXTPROP_HEIGHT, 57, 39, 54, 14, ES_AUTOHSCROLL | WS_BORDER),
        I::LText("Rotation :", kStaticId, 7, 59, 33, 8),
        I::EditText(IDC_ZORV_TEXTPROP_ROTATION, 57, 56, 54, 14, ES_AUTOHSCROLL | WS_BORDER),
        I::LText("Oblique :", kStaticId, 7, 77, 30, 8),
        I::EditText(IDC_ZORV_TEXTPROP_OBLIQUE, 57, 73, 54, 14, ES_AUTOHSCROLL | WS_BORDER),
        I::LText("Width factor:", kStaticId, 7, 93, 44, 8),
        I::EditText(IDC_ZORV_TEXTPROP_WIDTH, 57, 90, 54, 14, ES_AUTOHSCROLL | WS_BORDER),
        I::DefPushButton("OK", IDOK, 7, 108, 50, 14),
        I::PushButton("Cancel", IDCANCEL, 61, 108, 50, 14),
    };
    return d;
}

// The ids of this dialog are plain numbers without macros in the header, so a change here has to
// be repeated by hand wherever the layer dialog uses them. Some, such as 8012, also lie in the
// colour swatch range, which is harmless in a separate dialog.
ZorvDialogTemplate LayerDialog()
{
    ZorvDialogTemplate d;
    d.caption = "Layer";
    d.cx = 408;
    d.cy = 193;
    // WS_GROUP on the first radio button starts the group in which the two exclude each other.
    // LVS_EDITLABELS allows renaming in place, and LVS_SHAREIMAGELISTS means the list does not
    // destroy its image lists, so whoever creates them must.
    d.items = {
        I::GroupBox("Display Option", 8014, 7, 7, 111, 24),
        I::AutoRadioButton("All layer", 8012, 12, 17, 41, 12, WS_GROUP | WS_TABSTOP),
        I::AutoRadioButton("Used layer", 8013, 61, 17, 49, 12),
        I::PushButton("Add", 8010, 363, 7, 37, 14),
        I::PushButton("Delete", 8011, 363, 21, 37, 14),
        I::Control("", 8004, "SysListView32",
            LVS_REPORT | LVS_SHOWSELALWAYS | LVS_EDITLABELS | LVS_NOLABELWRAP | LVS_SHAREIMAGELISTS | WS_TABSTOP,
            6, 37, 394, 129, WS_EX_CLIENTEDGE),
        I::PushButton("Ok", IDOK, 329, 170, 35, 15),
        I::PushButton("Cancel", IDCANCEL, 366, 170, 35, 15),
    };
    return d;
}

ZorvDialogTemplate TextStyleDialog()
{
    ZorvDialogTemplate d;
    d.caption = "Text Style";
    d.cx = 316;
    d.cy = 188;
    // Shared by the three combos. CBS_SORT orders added strings alphabetically, so an entry's
    // index is not the order in which it was added.
    constexpr DWORD kFontCombo = CBS_DROPDOWN | CBS_SORT | CBS_AUTOHSCROLL | WS_VSCROLL | WS_TABSTOP;
    // The labels and group boxes of the style and font parts have ids of their own, so code can
    // reach them; those of the effects and preview parts use kStaticId.
    d.items = {
        I::GroupBox("Style name", IDC_ZORV_TEXTSTYLE_GROUP_STYLE, 7, 7, 302, 29),
        I::ComboBox(IDC_ZORV_TEXTSTYLE_STYLENAME, 14, 19, 86, 120, kFontCombo),
        I::PushButton("New", IDC_ZORV_TEXTSTYLE_NEW, 103, 18, 27, 14),
        I::PushButton("Rename", IDC_ZORV_TEXTSTYLE_RENAME, 133, 18, 36, 14),
        I::PushButton("Delete", IDC_ZORV_TEXTSTYLE_DELETE, 172, 18, 27, 14),
        I::GroupBox("Font", IDC_ZORV_TEXTSTYLE_GROUP_FONT, 7, 42, 302, 53),
        I::LText("Font name :", IDC_ZORV_TEXTSTYLE_FONTNAME_LABEL, 14, 52, 60, 11),
        I::ComboBox(IDC_ZORV_TEXTSTYLE_FONTNAME, 14, 64, 87, 120, kFontCombo),
        I::LText("Font style :", IDC_ZORV_TEXTSTYLE_FONTSTYLE_LABEL, 112, 52, 60, 11),
        I::ComboBox(IDC_ZORV_TEXTSTYLE_FONTSTYLE, 112, 64, 87, 120, kFontCombo),
        I::LText("Height :", IDC_ZORV_TEXTSTYLE_HEIGHT_LABEL, 217, 52, 60, 11),
        I::EditText(IDC_ZORV_TEXTSTYLE_HEIGHT, 217, 64, 62, 12, ES_AUTOHSCROLL | WS_BORDER),
        I::AutoCheckBox("Use big font", IDC_ZORV_TEXTSTYLE_BIGFONT, 14, 81, 51, 11, WS_TABSTOP),
        I::GroupBox("Effects", kStaticId, 7, 100, 176, 63),
        I::AutoCheckBox("Upside down", IDC_ZORV_TEXTSTYLE_UPSIDEDOWN, 14, 109, 62, 19, WS_TABSTOP),
        I::AutoCheckBox("Backwards", IDC_ZORV_TEXTSTYLE_BACKWARDS, 14, 126, 60, 19, WS_TABSTOP),
        I::AutoCheckBox("vertical", IDC_ZORV_TEXTSTYLE_VERTICAL, 14, 143, 60, 19, WS_TABSTOP),
        I::LText("Width Factor : ", kStaticId, 82, 115, 47, 11),
        I::EditText(IDC_ZORV_TEXTSTYLE_WIDTH, 131, 114, 42, 12, ES_AUTOHSCROLL | WS_BORDER),
        I::LText("Oblique Angle : ", kStaticId, 79, 132, 50, 11),
        I::EditText(IDC_ZORV_TEXTSTYLE_OBLIQUE, 132, 130, 42, 12, ES_AUTOHSCROLL | WS_BORDER),
        I::GroupBox("Preview", kStaticId, 187, 100, 122, 63),
        I::Control("", IDC_ZORV_TEXTSTYLE_PREVIEW, "STATIC", SS_LEFT | WS_BORDER, 193, 113, 109, 29),
        I::EditText(IDC_ZORV_TEXTSTYLE_PREVIEW_TEXT, 194, 146, 71, 12, ES_AUTOHSCROLL | WS_BORDER),
        I::PushButton("Preview", IDC_ZORV_TEXTSTYLE_PREVIEW_BUTTON, 267, 146, 34, 13),
        I::DefPushButton("OK", IDOK, 205, 167, 50, 14),
        I::PushButton("Cancel", IDCANCEL, 259, 167, 50, 14),
    };
    return d;
}

// Asks for one name. The template puts no condition on the text, so accepting or refusing it is
// left to the code behind OK.
ZorvDialogTemplate TextStyleNameDialog()
{
    ZorvDialogTemplate d;
    d.caption = "New Text Style";
    d.cx = 241;
    d.cy = 41;
    d.items = {
        I::LText("Style Name :", kStaticId, 7, 7, 57, 9),
        I::EditText(IDC_ZORV_TEXTSTYLE_NEWNAME, 71, 7, 98, 14, ES_AUTOHSCROLL | WS_BORDER),
        I::DefPushButton("OK", IDOK, 184, 7, 50, 14),
        I::PushButton("Cancel", IDCANCEL, 184, 20, 50, 14),
    };
    return d;
}

} // namespace

// Cheap to call before any of these dialogs is opened: the first call builds and registers all
// nine templates, later calls return at the flag.
void ZorvDbRegisterPropertyDialogResources()
{
    static bool registered = false;
    if (registered) return;
    // Set before the registrations, so a call made while they run returns at once instead of
    // starting them again.
    registered = true;
    zorvres::RegisterDialog(IDD_ZORV_COLOR, ColorDialog());
    zorvres::RegisterDialog(IDD_ZORV_COLOR_SUB, ColorPage());
    zorvres::RegisterDialog(IDD_ZORV_LINEWIDTH, LineWidthDialog());
    // LOADED (818) goes with the list of loaded linetypes and LOAD (817) with the file dialog; the
    // names are easily swapped.
    zorvres::RegisterDialog(IDD_ZORV_LOADED_LINETYPE, LoadedLinetypeDialog());
    zorvres::RegisterDialog(IDD_ZORV_LOAD_LINETYPE, LoadLinetypeDialog());
    zorvres::RegisterDialog(IDD_ZORV_TEXTPROP, TextPropertyDialog());
    zorvres::RegisterDialog(IDD_ZORV_LAYER, LayerDialog());
    zorvres::RegisterDialog(IDD_ZORV_TEXTSTYLE, TextStyleDialog());
    zorvres::RegisterDialog(IDD_ZORV_TEXTSTYLE_NAME, TextStyleNameDialog());
}
