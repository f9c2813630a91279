/*
 * Holds the program's resources in one process-wide set of maps, keyed by id. The Register
 * functions fill them, and the Find functions return a pointer into a map or a copy of a text,
 * with null or nullopt for an unknown id. Strings have a second source, the framework's own table,
 * which is asked after the program's. The Afx functions build on FindString and split a command's
 * string at its first newline.
 */
#include "mfcui/zorvresources.h"

#include "mfcui/afxres.h"

#include <map>

namespace {

// One map per kind, so a menu, a toolbar and a string can share the same id.
struct Tables {
    std::map<UINT, std::vector<ZorvMenuItem>> menus;
    std::map<UINT, std::vector<ACCEL>> accelerators;
    std::map<UINT, ZorvToolBarResource> toolbars;
    std::map<UINT, std::string> strings;
    std::map<UINT, std::string> images;
    std::map<UINT, QImage> bitmaps;
};

Tables& Res()
{
    // Created at the first call, so registration from another source file's static initializer
    // works in whatever order those run.
    static Tables tables;
    return tables;
}

const std::map<UINT, std::string>& FrameworkStrings()
{
    // Kept outside Tables, so Clear leaves these texts in place.
    static const std::map<UINT, std::string> strings = {
        {ID_INDICATOR_CAPS, "CAP"},
        {ID_INDICATOR_NUM, "NUM"},
        {ID_INDICATOR_SCRL, "SCRL"},
        {ID_INDICATOR_EXT, "EXT"},
        {AFX_IDS_IDLEMESSAGE, "Ready"},
        {AFX_IDS_UNTITLED, "Untitled"},
        {AFX_IDP_FAILED_TO_OPEN_DOC, "Failed to open document."},
        {AFX_IDP_FAILED_TO_SAVE_DOC, "Failed to save document."},
        {AFX_IDP_ASK_TO_SAVE, "Save changes to %1?"},
        {ID_FILE_NEW, "Create a new document\nNew"},
        {ID_FILE_OPEN, "Open an existing document\nOpen"},
        {ID_FILE_CLOSE, "Close the active document\nClose"},
        {ID_FILE_SAVE, "Save the active document\nSave"},
        {ID_FILE_SAVE_AS, "Save the active document with a new name\nSave As"},
        {ID_APP_ABOUT, "Display program information, version number and copyright\nAbout"},
        {ID_APP_EXIT, "Quit the application; prompts to save documents\nExit"},
        {ID_FILE_MRU_FILE1, "Open this document"},
        {ID_VIEW_TOOLBAR, "Show or hide the toolbar\nToggle ToolBar"},
        {ID_VIEW_STATUS_BAR, "Show or hide the status bar\nToggle Status Bar"},
    };
    return strings;
}

} // namespace

namespace zorvres {

// Registering an id again replaces its contents. A pointer from FindMenu then shows the new items,
// but pointers to the old items are no longer valid.
void RegisterMenu(UINT id, std::vector<ZorvMenuItem> menu) { Res().menus[id] = std::move(menu); }
void RegisterAccelerators(UINT id, std::vector<ACCEL> table) { Res().accelerators[id] = std::move(table); }
void RegisterToolBar(UINT id, ZorvToolBarResource toolbar) { Res().toolbars[id] = std::move(toolbar); }
void RegisterString(UINT id, std::string text) { Res().strings[id] = std::move(text); }
void RegisterImage(UINT id, std::string path) { Res().images[id] = std::move(path); }
void RegisterBitmap(UINT id, const QImage& bitmap) { Res().bitmaps[id] = bitmap; }

const std::vector<ZorvMenuItem>* FindMenu(UINT id)
{
    auto it = Res().menus.find(id);
    // Points at the map's own entry, which std::map does not move when others are added; it is
    // valid until Clear.
    return it == Res().menus.end() ? nullptr : &it->second;
}

const std::vector<ACCEL>* FindAccelerators(UINT id)
{
    auto it = Res().accelerators.find(id);
    return it == Res().accelerators.end() ? nullptr : &it->second;
}

const ZorvToolBarResource* FindToolBar(UINT id)
{
    auto it = Res().toolbars.find(id);
    return it == Res().toolbars.end() ? nullptr : &it->second;
}

std::optional<std::string> FindString(UINT id)
{
    auto it = Res().strings.find(id);
    // Presence decides, not content: an empty text registered by the program still hides the
    // framework's.
    if (it != Res().strings.end())
        return it->second;
    auto fw = FrameworkStrings().find(id);
    if (fw != FrameworkStrings().end())
        return fw->second;
    return std::nullopt;
}

std::optional<std::string> FindImage(UINT id)
{
    auto it = Res().images.find(id);
    if (it == Res().images.end())
        return std::nullopt;
    return it->second;
}

const QImage* FindBitmap(UINT id)
{
    auto it = Res().bitmaps.find(id);
    return it == Res().bitmaps.end() ? nullptr : &it->second;
}

void Clear() { Res() = Tables{}; }

} // namespace zorvres

std::string AfxLoadString(UINT id)
{
    // An unknown id gives the same result as an empty string; FindString tells them apart.
    return zorvres::FindString(id).value_or(std::string());
}

std::string AfxCommandPrompt(UINT id)
{
    std::string s = AfxLoadString(id);
    auto nl = s.find('\n');
    // "Create a new document\nNew" gives "Create a new document"; a string without a newline is
    // all prompt.
    return nl == std::string::npos ? s : s.substr(0, nl);
}

std::string AfxCommandTip(UINT id)
{
    std::string s = AfxLoadString(id);
    auto nl = s.find('\n');
    // The same string gives "New" here. "Open this document" has no newline and so gives an empty
    // tooltip.
    return nl == std::string::npos ? std::string() : s.substr(nl + 1);
}
