#pragma once
// Resources as C++ tables: the program registers its menus, accelerator tables, toolbars and
// strings by id (its res/ folder does so at start-up), and the framework loads them by id.
// Texts are UTF-8. A menu item's text may carry "&" (mnemonic) and "\t" (shortcut shown on the
// right); a command's string is "prompt\ntooltip".
#include "win/windef.h"

#include <QImage>

#include <optional>
#include <string>
#include <vector>

// One menu item: a command (id != 0), a separator (text empty, id 0, no popup) or a popup
// (items not empty).
struct ZorvMenuItem {
    std::string text;
    UINT id = 0;
    std::vector<ZorvMenuItem> items;
    UINT flags = 0; // MF_GRAYED, MF_CHECKED ... as initial state

    static ZorvMenuItem Command(std::string text, UINT id, UINT flags = 0) { return {std::move(text), id, {}, flags}; }
    static ZorvMenuItem Separator() { return {}; }
    static ZorvMenuItem Popup(std::string text, std::vector<ZorvMenuItem> items)
    {
        return {std::move(text), 0, std::move(items), 0};
    }
    bool IsSeparator() const { return text.empty() && id == 0 && items.empty(); }
    bool IsPopup() const { return !items.empty(); }
};

// Accelerator flags (fVirt) and entry.
#define FVIRTKEY 0x01
#define FNOINVERT 0x02
#define FSHIFT 0x04
#define FCONTROL 0x08
#define FALT 0x10
struct ACCEL {
    BYTE fVirt;
    WORD key;
    WORD cmd;
};

// A toolbar: button ids (ID_SEPARATOR = 0 for a separator) and the image of each button: a file
// under the program's data folder, else the button's square of a bitmap strip registered in
// memory (RegisterBitmap, the images side by side, one per non-separator button in order), else
// the framework draws a plain button with the tooltip's first letters.
struct ZorvToolBarResource {
    int width = 16;
    int height = 16;
    std::vector<UINT> buttons;
    std::vector<std::string> images; // one per non-separator button, in order (may be shorter)
    UINT bitmap = 0;                 // id of the strip (0: none)
};

namespace zorvres {

void RegisterMenu(UINT id, std::vector<ZorvMenuItem> menu);
void RegisterAccelerators(UINT id, std::vector<ACCEL> table);
void RegisterToolBar(UINT id, ZorvToolBarResource toolbar);
void RegisterString(UINT id, std::string text);
// An image file (icon or bitmap) by id, a path relative to the data folder.
void RegisterImage(UINT id, std::string path);
// A bitmap made by the program (pictures it draws itself), by id.
void RegisterBitmap(UINT id, const QImage& bitmap);

const std::vector<ZorvMenuItem>* FindMenu(UINT id);
const std::vector<ACCEL>* FindAccelerators(UINT id);
const ZorvToolBarResource* FindToolBar(UINT id);
// The string of an id; the framework's own strings (indicators, idle message, the standard
// messages) are there unless the program replaces them.
std::optional<std::string> FindString(UINT id);
std::optional<std::string> FindImage(UINT id);
const QImage* FindBitmap(UINT id);

// Forgets everything the program registered (tests).
void Clear();

} // namespace zorvres

// The string `id` or empty.
std::string AfxLoadString(UINT id);
// The prompt (before "\n") and the tooltip (after it) of a command's string.
std::string AfxCommandPrompt(UINT id);
std::string AfxCommandTip(UINT id);
