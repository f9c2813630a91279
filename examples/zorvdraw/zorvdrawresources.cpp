/*
 * Builds the program's menus, Draw toolbar, shortcut keys and command strings in code and
 * registers them under their resource ids. The drawing commands come from one table, which feeds
 * the Draw menu, the toolbar and the strings, so an entry added there reaches all three. A
 * command's id is a base plus the library's own number, and the dimension kinds have a base of
 * their own. Registration must be done before a window loads these resources.
 */
#include "zorvdrawresources.h"

#include "mfcui/zorvresources.h"
#include "zorvdrawformat.h"
#include "zorvdrawtoolbarpictures.h"
#include "win/winkeys.h"

namespace {

using M = ZorvMenuItem;

// Without a document the menu leaves out the items that need one: close, save and print.
M FileMenu(bool withDocument)
{
    // "&" marks the access key of an item. The text after the tab only shows a shortcut; the key
    // itself works through the accelerator table registered below, so both must be changed
    // together.
    std::vector<M> items{M::Command("&New\tCtrl+N", ID_FILE_NEW), M::Command("&Open...\tCtrl+O", ID_FILE_OPEN)};
    if (withDocument) {
        items.push_back(M::Command("&Close", ID_FILE_CLOSE));
        items.push_back(M::Command("&Save\tCtrl+S", ID_FILE_SAVE));
        items.push_back(M::Command("Save &As...", ID_FILE_SAVE_AS));
        items.push_back(M::Separator());
        items.push_back(M::Command("&Print to PDF...\tCtrl+P", ID_FILE_PRINT_PDF));
    }
    items.push_back(M::Separator());
    // In MFC this id marks the place of the recent-file list, and the text is a placeholder.
    items.push_back(M::Command("Recent File", ID_FILE_MRU_FILE1));
    items.push_back(M::Separator());
    items.push_back(M::Command("E&xit", ID_APP_EXIT));
    return M::Popup("&File", std::move(items));
}

M EditMenu()
{
    return M::Popup("&Edit", {M::Command("&Undo\tCtrl+Z", ID_EDIT_UNDO), M::Command("&Redo\tCtrl+Y", ID_EDIT_REDO)});
}

M ViewMenu()
{
    return M::Popup("&View", {M::Command("Zoom &Extents\tHome", ID_VIEW_ZOOM_EXTENTS),
                                 M::Command("Zoom &Window", ID_VIEW_ZOOM_WINDOW),
                                 M::Command("Zoom &Previous", ID_VIEW_ZOOM_PREVIOUS), M::Separator(),
                                 M::Command("Zoom &In\tNum +", ID_VIEW_ZOOM_IN),
                                 M::Command("Zoom &Out\tNum -", ID_VIEW_ZOOM_OUT),
                                 M::Separator(), M::Command("&Grid", ID_VIEW_GRID)});
}

// The drawing commands of the library, by command id; the items of commands the library does
// not hold yet are greyed.
struct DrawEntry {
    const char* text;
    // The library's command number, not the menu id: 1 becomes 32901 once ID_DRAW_BASE is added.
    unsigned long id;
};
// The order here is the order of both the menu items and the toolbar buttons. Numbers must stay
// within ID_DRAW_FIRST to ID_DRAW_LAST; a number of 41 would give 32941, the id of the first
// dimension kind.
const DrawEntry kDrawCommands[] = {{"&Line", 1}, {"&Arc", 2}, {"&Circle", 3}, {"&Ellipse", 4},
    {"Elliptical A&rc", 5}, {"&Polyline", 6}, {"Polygo&n", 8}, {"&Spline", 11}, {"Rec&tangle", 17}, {"&Box", 18},
    {"&Text", 16}, {"&Dimension", 19}, {"&Hatch", 15},
    {"Spi&ral", 10}, {"C&ubic Spline", 12}, {"Cob&web", 13},
    {"Arc Pol&yline", 7}, {"St&ar", 9}, {"Edit Polyline", 36}};

// The kinds of the dimension command, by its option.
const char* const kDimensionKinds[] = {"&Leader", "&Aligned", "&Horizontal", "&Vertical", "&Radius", "&Diameter",
    "Angle by &Vertex", "Angle between &Two Lines", "Leader with &Boxed Text", "Leader with &Circled Text"};

// Options count from 1 and the names from 0, so option 1 takes the first name and id 32941, and
// option 10 the last name and id 32950. A new kind needs a name, a higher bound in both loops over
// the options and a higher ID_DRAW_DIM_LAST.
M DimensionMenu(const char* text)
{
    std::vector<M> items;
    for (unsigned long option = 1; option <= 10; ++option)
        items.push_back(M::Command(kDimensionKinds[option - 1], ID_DRAW_DIM_BASE + option));
    return M::Popup(text, std::move(items));
}

M DrawMenu()
{
    std::vector<M> items;
    for (const DrawEntry& e : kDrawCommands) {
        // In the menu, command 19 opens the submenu of its kinds instead of sending an id. Its
        // toolbar button still sends 32919.
        items.push_back(e.id == 19 ? DimensionMenu(e.text) : M::Command(e.text, ID_DRAW_BASE + e.id));
        // Line and arc may go on from the end of what was drawn last.
        if (e.id == 2) {
            // The continue commands are not in the table, so they get no toolbar button and have
            // their strings registered separately.
            items.push_back(M::Command("Line Continue", ID_DRAW_LINE_CONTINUE));
            items.push_back(M::Command("Arc Continue", ID_DRAW_ARC_CONTINUE));
        }
    }
    return M::Popup("&Draw", std::move(items));
}

M FormatMenu()
{
    // These ids are the ones ZorvDrawRunFormatCommand() answers to.
    return M::Popup("F&ormat", {M::Command("&Layer...", ID_FORMAT_LAYER), M::Command("&Color...", ID_FORMAT_COLOR),
                                   M::Command("Line&type...", ID_FORMAT_LINETYPE),
                                   M::Command("Line &Width...", ID_FORMAT_LINEWIDTH),
                                   M::Command("Text &Style...", ID_FORMAT_TEXTSTYLE)});
}

// The Modify menu: the library's editing commands, by command id like the Draw menu.
const DrawEntry kModifyCommands[] = {{"&Erase", 24}, {"&Array...", 25}, {"&Copy", 26}, {"Copy-R&otate", 27},
    {"&Mirror", 28}, {"&Rotate", 29}, {"&Scale", 30}, {"Mo&ve", 31}, {"E&xplode", 32}, {"&Extend", 33},
    {"&Trim", 34}};

M ModifyMenu()
{
    std::vector<M> items;
    // Shares the base of the Draw menu: 24 to 34 become 32924 to 32934, so these numbers must not
    // be used for other commands in kDrawCommands.
    for (const DrawEntry& e : kModifyCommands) items.push_back(M::Command(e.text, ID_DRAW_BASE + e.id));
    return M::Popup("&Modify", std::move(items));
}

} // namespace

void RegisterZorvDrawResources()
{
    zorvres::RegisterMenu(IDR_MAINFRAME, {FileMenu(false)});
    zorvres::RegisterMenu(IDR_ZORVDRAWTYPE, {FileMenu(true), EditMenu(), ViewMenu(), DrawMenu(), ModifyMenu(), FormatMenu()});
    ZorvToolBarResource draw;
    std::vector<unsigned long> commands;
    // Both lists are filled in one pass, so the pictures are asked for in the order of the
    // buttons.
    for (const DrawEntry& e : kDrawCommands) {
        draw.buttons.push_back(ID_DRAW_BASE + e.id);
        commands.push_back(e.id);
    }
    draw.bitmap = IDR_DRAW_TOOLBAR;
    zorvres::RegisterBitmap(IDR_DRAW_TOOLBAR, ZorvDrawToolBarStrip(commands));
    zorvres::RegisterToolBar(IDR_DRAW_TOOLBAR, draw);
    // The name is the menu text without its "&": "Elliptical A&rc" gives "Draw: Elliptical Arc", a
    // line break and "Elliptical Arc". By the MFC convention the first part is the status bar text
    // and the second the button's tip.
    for (const DrawEntry& e : kDrawCommands) {
        std::string name;
        for (const char* c = e.text; *c; ++c)
            if (*c != '&') name += *c;
        zorvres::RegisterString(ID_DRAW_BASE + e.id, "Draw: " + name + "\n" + name);
    }
    for (unsigned long option = 1; option <= 10; ++option) {
        std::string name;
        for (const char* c = kDimensionKinds[option - 1]; *c; ++c)
            if (*c != '&') name += *c;
        zorvres::RegisterString(ID_DRAW_DIM_BASE + option, "Dimension: " + name + "\n" + name + " Dimension");
    }
    // With FVIRTKEY the codes are virtual keys, so letters must be capitals. VK_ADD and
    // VK_SUBTRACT are the keys of the number pad, not those of the main row.
    zorvres::RegisterAccelerators(IDR_MAINFRAME,
        {{FVIRTKEY | FCONTROL, 'N', ID_FILE_NEW}, {FVIRTKEY | FCONTROL, 'O', ID_FILE_OPEN},
            {FVIRTKEY | FCONTROL, 'S', ID_FILE_SAVE}, {FVIRTKEY | FCONTROL, 'P', ID_FILE_PRINT_PDF},
            {FVIRTKEY | FCONTROL, 'Z', ID_EDIT_UNDO}, {FVIRTKEY | FCONTROL, 'Y', ID_EDIT_REDO},
            {FVIRTKEY, VK_HOME, ID_VIEW_ZOOM_EXTENTS}, {FVIRTKEY, VK_ADD, ID_VIEW_ZOOM_IN},
            {FVIRTKEY, VK_SUBTRACT, ID_VIEW_ZOOM_OUT}});
    zorvres::RegisterString(IDR_MAINFRAME, "ZorvDraw");
    // The document template string of MFC: seven fields parted by line breaks, in a fixed order.
    // The leading break leaves the first field, the window title, empty, and removing it would
    // shift all the others.
    zorvres::RegisterString(IDR_ZORVDRAWTYPE,
        "\nDrawing\nDrawing\nZorvDraw Drawing (*.qdx)\n.qdx\nZorvDraw.Drawing\nZorvDraw.Drawing");
    zorvres::RegisterString(AFX_IDS_APP_TITLE, "ZorvDraw");
    zorvres::RegisterString(ID_VIEW_ZOOM_EXTENTS, "Show the whole drawing\nZoom Extents");
    zorvres::RegisterString(ID_VIEW_ZOOM_WINDOW, "Drag a window to show\nZoom Window");
    zorvres::RegisterString(ID_VIEW_ZOOM_PREVIOUS, "Show the previous window\nZoom Previous");
    zorvres::RegisterString(ID_DRAW_LINE_CONTINUE, "Draw: a line from the end of the last one\nLine Continue");
    zorvres::RegisterString(ID_DRAW_ARC_CONTINUE, "Draw: an arc tangent to what was drawn last\nArc Continue");
    zorvres::RegisterString(ID_EDIT_UNDO, "Take back the last change\nUndo");
    zorvres::RegisterString(ID_EDIT_REDO, "Do again what was taken back\nRedo");
    zorvres::RegisterString(ID_FILE_PRINT_PDF, "Print the view to a PDF file\nPrint to PDF");
}
