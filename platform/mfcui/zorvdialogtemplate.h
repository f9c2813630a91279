#pragma once
// Dialog templates as C++ tables: the dialog's caption, rectangle and styles, its font, and its
// controls (window class, id, text, rectangle, styles, initial list items), all rectangles in
// dialog units. The program registers its templates by id at start-up (its res/ folder does
// so); CDialog creates dialogs from them. Texts are UTF-8.
//
// Dialog units: the dialog font's base units (average character width and height in pixels)
// convert them: x pixels = x * width / 4, y pixels = y * height / 8, rounded as MulDiv rounds.
// The base units are measured from the dialog's own font once, when the dialog is created, and
// every control gets that font (WM_SETFONT), so texts keep the proportions the templates were
// laid out for.
#include "gdi/gdidefs.h"
#include "mfcui/winstdctrls.h"

#include <string>
#include <vector>

struct ZorvDialogItem {
    std::string className; // "BUTTON", "EDIT", "STATIC", "COMBOBOX", "LISTBOX", or any registered class
    UINT id = 0;
    std::string text;      // a picture static may name its image: "#326"
    int x = 0;
    int y = 0;
    int cx = 0;
    int cy = 0;
    DWORD style = 0;       // WS_CHILD is always added; WS_VISIBLE unless `hidden`
    DWORD exStyle = 0;
    bool hidden = false;
    std::vector<std::string> initStrings; // items of a combo or list box, added in order

    // The statements of a resource script, with their default styles. `style` is added to them.
    static ZorvDialogItem Control(std::string text, UINT id, std::string className, DWORD style, int x, int y, int cx,
        int cy, DWORD exStyle = 0);
    static ZorvDialogItem PushButton(std::string text, UINT id, int x, int y, int cx, int cy, DWORD style = 0);
    static ZorvDialogItem DefPushButton(std::string text, UINT id, int x, int y, int cx, int cy, DWORD style = 0);
    static ZorvDialogItem EditText(UINT id, int x, int y, int cx, int cy, DWORD style = 0, DWORD exStyle = 0);
    static ZorvDialogItem LText(std::string text, UINT id, int x, int y, int cx, int cy, DWORD style = 0);
    static ZorvDialogItem CText(std::string text, UINT id, int x, int y, int cx, int cy, DWORD style = 0);
    static ZorvDialogItem RText(std::string text, UINT id, int x, int y, int cx, int cy, DWORD style = 0);
    static ZorvDialogItem GroupBox(std::string text, UINT id, int x, int y, int cx, int cy, DWORD style = 0);
    static ZorvDialogItem AutoCheckBox(std::string text, UINT id, int x, int y, int cx, int cy, DWORD style = 0);
    static ZorvDialogItem AutoRadioButton(std::string text, UINT id, int x, int y, int cx, int cy, DWORD style = 0);
    static ZorvDialogItem ComboBox(UINT id, int x, int y, int cx, int cy, DWORD style = 0);
    static ZorvDialogItem ListBox(UINT id, int x, int y, int cx, int cy, DWORD style = 0);
};

struct ZorvDialogTemplate {
    std::string caption;
    int x = 0;
    int y = 0;
    int cx = 0;
    int cy = 0;
    DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
    DWORD exStyle = 0;
    std::string fontName = "MS Shell Dlg";
    int fontSize = 8;
    std::vector<ZorvDialogItem> items;
};

// The font of a dialog's controls: the template's face at its point size (96 pixels per inch);
// the shell dialog faces resolve to a family with the system font's metrics. The caller deletes
// it. nullptr without fonts (no GUI application).
HFONT ZorvCreateDialogFont(const std::string& fontName, int pointSize);
// A font's dialog base units in pixels, as the dialog manager takes them: the average width of
// the 52 letters A-Z a-z (rounded) and the character cell's height. {0, 0} for no font.
SIZE ZorvFontBaseUnits(HFONT font);
// The base units of a dialog font (ZorvFontBaseUnits of ZorvCreateDialogFont); without fonts,
// those of the shell dialog font at 96 dpi (6 x 13 at 8 points, in proportion at other sizes).
SIZE ZorvDialogBaseUnits(const std::string& fontName, int pointSize);
// Converts a rectangle in dialog units to pixels with the given base units.
RECT ZorvMapDialogRect(const RECT& dialogUnits, SIZE baseUnits);
// Win32's MulDiv: a * b / c rounded half away from zero; -1 when c is 0 or the result overflows.
int ZorvMulDiv(int a, int b, int c);

namespace zorvres {

void RegisterDialog(UINT id, ZorvDialogTemplate dialog);
const ZorvDialogTemplate* FindDialog(UINT id);
// The ids of the registered dialog templates, in increasing order.
std::vector<UINT> RegisteredDialogs();
// Forgets the registered dialog templates (tests).
void ClearDialogs();

} // namespace zorvres
