// Quenlo's string table: titles, the document template string, bar and pane names, messages,
// and each command's "prompt\ntooltip" (the prompt shows in the status bar, the tooltip over
// the toolbar button).
#include "app/res/quenloresources.h"
#include "app/res/resource.h"

#include "mfcui/zorvresources.h"

#include <utility>

namespace {

// One finished row of the string table, registered as it stands by the first loop of
// RegisterQuenloStrings.
struct StringEntry {
    // For a command this is the id its menu entry or accelerator sends, which is how the text
    // finds its command.
    UINT id;
    // Points at a string literal, which lives as long as the program. A \n inside it separates
    // parts and is not a line break to be shown.
    const char* text;
};

// Rows come in two shapes. Titles, bar and pane names are plain text, while a command holds two
// parts: for ID_MODE_SHADING the sentence before \n is the prompt and the word after it the
// tooltip. The IDR_QuenloTYPE row is MFC's document template string, read by position in seven
// parts. Its leading \n makes the first part, the window title, empty; without it "Quenlo" would
// become the title and each later part, such as the filter ".ifc;.xml", would move up one place.
// Menu captions are written separately in quenlomenus.cpp, so renaming a command means editing
// both.
const StringEntry kStrings[] = {
    // Titles and the document template.
    {IDR_MAINFRAME, "Quenlo"},
    {AFX_IDS_APP_TITLE, "Quenlo"},
    {IDR_QuenloTYPE, "\nQuenlo\nQuenlo\nQuenlo Files (*.ifc;*.xml)\n.ifc;.xml\nQuenlo.Document\nQuenlo.Document"},
    {IDP_OLE_INIT_FAILED, "OLE initialization failed.  Make sure that the OLE libraries are the correct version."},
    // Bars, panes and the framework's dialogs.
    {IDS_EDIT_MENU, "Edit"},
    {IDS_TOOLBAR_STANDARD, "Standard"},
    {IDS_TOOLBAR_VIEW, "뷰"},
    {IDS_TOOLBAR_CUSTOMIZE, "Customize..."},
    {IDS_WINDOWS_MANAGER, "&Windows..."},
    {IDS_IFCTREE_PANE, "IFC Tree"},
    {IDS_LIBRARY_PANE, "라이브러리"},
    {IDS_PARAMRELATION_PANE, "Parameter Relations"},
    {IDS_XMLWINDOW_PANE, "XML Window"},
    {IDS_MEMO_PANE, "Memo"},

    // Standard commands.
    {ID_FILE_NEW, "Create a new document\nNew"},
    {ID_FILE_OPEN, "Open an existing document\nOpen"},
    {ID_FILE_CLOSE, "Close the active document\nClose"},
    {ID_FILE_SAVE, "Save the active document\nSave"},
    {ID_FILE_SAVE_AS, "Save the active document with a new name\nSave As"},
    {ID_FILE_PRINT, "Print the active document\nPrint"},
    {ID_APP_ABOUT, "Display program information, version number and copyright\nAbout"},
    {ID_APP_EXIT, "Quit the application; prompts to save documents\nExit"},
    {ID_EDIT_CUT, "Cut the selection and put it on the Clipboard\nCut"},
    {ID_EDIT_COPY, "Copy the selection and put it on the Clipboard\nCopy"},
    {ID_EDIT_PASTE, "Insert Clipboard contents\nPaste"},
    {ID_EDIT_UNDO, "Undo the last action\nUndo"},
    {ID_NEXT_PANE, "Switch to the next window pane\nNext Pane"},
    {ID_PREV_PANE, "Switch back to the previous window pane\nPrevious Pane"},
    {ID_VIEW_TOOLBAR, "Show or hide the toolbars and docking windows\nToggle ToolBar"},
    {ID_VIEW_STATUS_BAR, "Show or hide the status bar\nToggle Status Bar"},
    {ID_VIEW_CUSTOMIZE, "Customize the toolbars\nCustomize"},
    {ID_WINDOW_MANAGER, "Manage the open windows\nWindows"},

    // Looks.
    {ID_VIEW_APPLOOK_WIN_2000, "Activate the Windows 2000 look\nWindows 2000"},
    {ID_VIEW_APPLOOK_OFF_XP, "Activate the Office XP look\nOffice XP"},
    {ID_VIEW_APPLOOK_WIN_XP, "Activate the Windows XP look\nWindows XP"},
    {ID_VIEW_APPLOOK_OFF_2003, "Activate the Office 2003 look\nOffice 2003"},
    {ID_VIEW_APPLOOK_VS_2005, "Activate the Visual Studio.NET 2005 look\nVisual Studio.NET 2005"},
    {ID_VIEW_APPLOOK_OFF_2007_BLUE, "Activate the Office 2007 blue look\nOffice 2007 Blue Style"},
    {ID_VIEW_APPLOOK_OFF_2007_BLACK, "Activate the Office 2007 black look\nOffice 2007 Black Style"},
    {ID_VIEW_APPLOOK_OFF_2007_SILVER, "Activate the Office 2007 silver look\nOffice 2007 Silver Style"},
    {ID_VIEW_APPLOOK_OFF_2007_AQUA, "Activate the Office 2007 aqua look\nOffice 2007 Aqua Style"},

    // File.
    {ID_FILE_OPEN_PART, "부재 파일을 엽니다.\n부분 열기"},

    // Display modes.
    {ID_MODE_WIREFRAME, "와이어프레임으로 표시합니다.\n와이어프레임"},
    {ID_MODE_SHADING, "쉐이딩으로 표시합니다.\n쉐이딩"},
    {ID_MODE_TEXTURE, "텍스쳐를 입혀 표시합니다.\n텍스쳐"},

    // Viewports.
    {ID_VIEWPORT_SW_ISO, "남서쪽에서 본 투영도입니다.\n남서 투영도"},
    {ID_VIEWPORT_SE_ISO, "남동쪽에서 본 투영도입니다.\n남동 투영도"},
    {ID_VIEWPORT_NE_ISO, "북동쪽에서 본 투영도입니다.\n북동 투영도"},
    {ID_VIEWPORT_NW_ISO, "북서쪽에서 본 투영도입니다.\n북서 투영도"},
    {ID_VIEWPORT_LEFT, "좌측면도를 봅니다.\n좌측면도"},
    {ID_VIEWPORT_RIGHT, "우측면도를 봅니다.\n우측면도"},
    {ID_VIEWPORT_TOP, "평면도를 봅니다.\n평면도"},
    {ID_VIEWPORT_BOTTOM, "저면도를 봅니다.\n저면도"},
    {ID_VIEWPORT_FRONT, "정면도를 봅니다.\n정면도"},
    {ID_VIEWPORT_BACK, "배면도를 봅니다.\n배면도"},

    // Camera and mouse modes.
    {ID_VIEW_PERSPECTIVE, "원근 투영과 평행 투영을 바꿉니다.\nPerspective"},
    {ID_VIEW_FITALL, "전체보기합니다.\n전체보기"},
    {ID_VIEW_ZOOM_WINDOW, "선택한 영역을 확대합니다.\n선택영역 확대"},
    {ID_VIEW_ZOOM_IN, "뷰를 확대합니다.\n확대"},
    {ID_VIEW_ZOOM_OUT, "뷰를 축소합니다.\n축소"},
    {ID_VIEW_ROTATE, "뷰를 회전합니다.\n회전"},
    {ID_VIEW_PAN, "뷰를 이동합니다.\n이동"},

    // Options.
    {ID_LANGUAGE_KOREAN, "속성 이름을 한국어로 표시합니다.\n한국어"},
    {ID_LANGUAGE_ENGLISH, "속성 이름을 영어로 표시합니다.\n영어"},
    {ID_OPTION_UCS_ICON, "좌표축 아이콘을 보이거나 숨깁니다.\nUCS 아이콘"},
    {ID_OPTION_EXPAND_ATTRIBUTES, "속성값을 확장하여 봅니다.\n속성값 확장 보기"},

    // Templates.
    {ID_TEMPLATE_STRUCTURE1, "구조 템플릿 1을 엽니다.\n구조부1"},
    {ID_TEMPLATE_STRUCTURE2, "구조 템플릿 2를 엽니다.\n구조부2"},
    {ID_TEMPLATE_ELEVATION1, "입면 템플릿 1을 엽니다.\n입면부1"},
    {ID_TEMPLATE_ELEVATION2, "입면 템플릿 2를 엽니다.\n입면부2"},
    {ID_TEMPLATE_ELEVATION3, "입면 템플릿 3을 엽니다.\n입면부3"},
    {ID_TEMPLATE_PLAN1, "평면 템플릿 1을 엽니다.\n평면부1"},
    {ID_TEMPLATE_PLAN2, "평면 템플릿 2를 엽니다.\n평면부2"},
    {ID_TEMPLATE_ROOF1, "지붕 템플릿 1을 엽니다.\n지붕부1"},
    {ID_TEMPLATE_ROOF2, "지붕 템플릿 2를 엽니다.\n지붕부2"},
    {ID_UNIT_TEMPLATE_ZUD, "단위 템플릿 zud를 엽니다.\nzud"},
    {ID_UNIT_TEMPLATE_IRODANG, "단위 템플릿 이로당을 엽니다.\n이로당"},
    {ID_TEMPLATE_MANAGER, "템플릿과 부재를 관리합니다.\n탬플릿 매니져"},

    // Help.
    {ID_HELP_USER_MANUAL, "사용자 가이드를 엽니다.\n사용자 매뉴얼"},

    // Utilities.
    {ID_UTIL_INSERT_DIMENSION, "치수선을 삽입합니다.\n치수선 삽입"},
    {ID_UTIL_SELECTED_WIREFRAME, "선택한 객체를 와이어프레임으로 표시합니다.\n선택 객체 와이어 프레임"},
    {ID_UTIL_ERASE_SELECTED, "선택한 객체를 지웁니다.\n선택 객체 지우기"},
    {ID_UTIL_REDRAW, "모델을 새로 그립니다.\n새로 그리기"},

    // Memos.
    {ID_MEMO_ADD, "메모를 추가합니다.\n메모 추가"},
    {ID_MEMO_DELETE, "메모를 삭제합니다.\n메모 삭제"},

    // The 3D view's popup.
    {ID_BACKGROUND_CHANGE, "Change the background colour\nBackground"},
    {ID_OBJECT_ERASE, "Erase the selected objects\nErase"},
    {ID_OBJECT_SHADING, "Show the selected objects shaded\nShading"},
    {ID_OBJECT_WIREFRAME, "Show the selected objects as wireframe\nWireframe"},
    {ID_OBJECT_COLOR, "Change the colour of the selected objects\nColor"},
    {ID_OBJECT_MATERIAL, "Change the material of the selected objects\nMaterial"},
    {ID_OBJECT_TRANSPARENCY, "Change the transparency of the selected objects\nTransparency"},

    // The pane toolbar.
    {ID_PANE_PAN, "그림을 이동합니다.\n이동"},
    {ID_PANE_ZOOM_IN, "그림을 확대합니다.\n확대"},
    {ID_PANE_ZOOM_OUT, "그림을 축소합니다.\n축소"},
    {ID_PANE_FIT, "그림 전체를 봅니다.\n전체보기"},
};

// Kept apart from StringEntry because a row here is only an ingredient: RegisterQuenloStrings
// builds the prompt and the tooltip from the one name, so the wording of the sentence is held in a
// single place.
struct MaterialName {
    // Has to be the id that the "Material" submenu in quenlomenus.cpp uses for the same material,
    // or the prompt will not belong to the entry.
    UINT id;
    // Used twice, inside the prompt and as the whole tooltip, so it must read well in mid-sentence
    // and contain no \n, which would split the text at the wrong place.
    const char* name;
};

// Nineteen rows, in the order of the submenu. The order has no effect on the result, since each
// row is registered under its own id, but it makes the two lists easy to compare when a material
// is added.
const MaterialName kMaterials[] = {
    {ID_OBJECT_MATERIAL_ALUMINIUM, "Aluminium"}, {ID_OBJECT_MATERIAL_BRASS, "Brass"},
    {ID_OBJECT_MATERIAL_BRONZE, "Bronze"}, {ID_OBJECT_MATERIAL_CHROME, "Chrome"},
    {ID_OBJECT_MATERIAL_COPPER, "Copper"}, {ID_OBJECT_MATERIAL_GOLD, "Gold"}, {ID_OBJECT_MATERIAL_JADE, "Jade"},
    {ID_OBJECT_MATERIAL_METALIZED, "Metalized"}, {ID_OBJECT_MATERIAL_NEON_GNC, "Neon GNC"},
    {ID_OBJECT_MATERIAL_NEON_PHC, "Neon PHC"}, {ID_OBJECT_MATERIAL_OBSIDIAN, "Obsidian"},
    {ID_OBJECT_MATERIAL_PEWTER, "Pewter"}, {ID_OBJECT_MATERIAL_PLASTER, "Plaster"},
    {ID_OBJECT_MATERIAL_PLASTIC, "Plastic"}, {ID_OBJECT_MATERIAL_SATIN, "Satin"},
    {ID_OBJECT_MATERIAL_SHINY_PLASTIC, "Shiny plastic"}, {ID_OBJECT_MATERIAL_SILVER, "Silver"},
    {ID_OBJECT_MATERIAL_STEEL, "Steel"}, {ID_OBJECT_MATERIAL_STONE, "Stone"},
};

} // namespace

// Registers both tables through the same call, so a material's text ends up in the same form as
// any other command's. None of the material ids appears in kStrings, so the second loop does not
// register an id that the first has already handled.
void RegisterQuenloStrings()
{
    // The text goes in unchanged, with its \n still inside; nothing is split into prompt and
    // tooltip at this point.
    for (const StringEntry& e : kStrings)
        zorvres::RegisterString(e.id, e.text);
    // For "Jade" this gives "Give the selected objects the Jade material\nJade". The first piece
    // has to be a std::string, because + between a literal and a const char* does not compile. The
    // joined string is a temporary that ends with this statement, so no pointer into it may be
    // kept, unlike the literals of the loop above.
    for (const MaterialName& m : kMaterials)
        zorvres::RegisterString(m.id, std::string("Give the selected objects the ") + m.name + " material\n" + m.name);
}
