// Quenlo's menus and accelerator table.
#include "app/res/quenloresources.h"
#include "app/res/resource.h"

#include "mfcui/zorvresources.h"
#include "win/winkeys.h"

namespace {

using M = ZorvMenuItem;

// The nine visual looks, as the View menu of the frame without a document lists them.
M LookMenu()
{
    // Returned as one popup, which MainFrameMenu places as the third entry of its View menu;
    // DocumentMenu does not use it. The & stands before the letter that picks an entry from the
    // keyboard. The nine letters (2, X, W, 3, 5, B, l, S, A) all differ, so one key press reaches
    // one look; a new look needs a letter that is still free.
    return M::Popup("&Application Look",
        {M::Command("Windows &2000", ID_VIEW_APPLOOK_WIN_2000), M::Command("Office &XP", ID_VIEW_APPLOOK_OFF_XP),
            M::Command("&Windows XP", ID_VIEW_APPLOOK_WIN_XP), M::Command("Office 200&3", ID_VIEW_APPLOOK_OFF_2003),
            M::Command("Visual Studio.NET 200&5", ID_VIEW_APPLOOK_VS_2005),
            M::Command("Office 2007 &Blue Style", ID_VIEW_APPLOOK_OFF_2007_BLUE),
            M::Command("Office 2007 B&lack Style", ID_VIEW_APPLOOK_OFF_2007_BLACK),
            M::Command("Office 2007 &Silver Style", ID_VIEW_APPLOOK_OFF_2007_SILVER),
            M::Command("Office 2007 &Aqua Style", ID_VIEW_APPLOOK_OFF_2007_AQUA)});
}

// Builds the whole tree afresh and returns it by value. It shares command ids with DocumentMenu,
// for example ID_FILE_OPEN and ID_APP_ABOUT, so a handler bound to an id serves both bars whatever
// the language of the caption.
std::vector<M> MainFrameMenu()
{
    // The part of a caption after \t is display text and binds no key. Ctrl+N works through the
    // 'N' row of MainFrameAccelerators, so a changed shortcut has to be edited in both places.
    // ID_FILE_MRU_FILE1 is the first of MFC's recent-file ids, and its entry sits between two
    // separators of its own.
    return {M::Popup("&File",
                {M::Command("&New\tCtrl+N", ID_FILE_NEW), M::Command("&Open...\tCtrl+O", ID_FILE_OPEN),
                    M::Command("&Close", ID_FILE_CLOSE), M::Separator(), M::Command("Recent File", ID_FILE_MRU_FILE1),
                    M::Separator(), M::Command("E&xit", ID_APP_EXIT)}),
        M::Popup("&View",
            {M::Command("&Toolbars and Docking Windows", ID_VIEW_TOOLBAR),
                M::Command("&Status Bar", ID_VIEW_STATUS_BAR), LookMenu()}),
        M::Popup("&Help", {M::Command("&About Quenlo...", ID_APP_ABOUT)})};
}

// The bar used while a document is open. The toolbar and status bar toggles sit under the options
// popup here, not under the view popup as in MainFrameMenu, and there is no submenu of looks.
std::vector<M> DocumentMenu()
{
    // The viewport submenu follows the order of kCommands in projectioncommands.cpp, but the
    // separator after the four corner views shifts the positions: ID_VIEWPORT_LEFT has index 4 in
    // that table and position 5 here. Match these entries by id, not by position. A new projection
    // needs an entry here, a row in that table and a string in quenlostrings.cpp.
    return {M::Popup("파일",
                {M::Command("&새로 만들기\tCtrl+N", ID_FILE_NEW), M::Command("&열기...\tCtrl+O", ID_FILE_OPEN),
                    M::Command("부분 열기...", ID_FILE_OPEN_PART), M::Command("닫기", ID_FILE_CLOSE),
                    M::Command("&저장\tCtrl+S", ID_FILE_SAVE), M::Command("다른 이름으로 저장...", ID_FILE_SAVE_AS),
                    M::Separator(), M::Command("최근에 사용한 파일", ID_FILE_MRU_FILE1), M::Separator(),
                    M::Command("끝내기", ID_APP_EXIT)}),
        M::Popup("&뷰",
            {M::Popup("모드",
                 {M::Command("와이어프레임", ID_MODE_WIREFRAME), M::Command("쉐이딩", ID_MODE_SHADING),
                     M::Command("텍스쳐", ID_MODE_TEXTURE)}),
                M::Popup("뷰포트",
                    {M::Command("남서 투영도", ID_VIEWPORT_SW_ISO), M::Command("남동 투영도", ID_VIEWPORT_SE_ISO),
                        M::Command("북동 투영도", ID_VIEWPORT_NE_ISO), M::Command("북서 투영도", ID_VIEWPORT_NW_ISO),
                        M::Separator(), M::Command("좌측면도", ID_VIEWPORT_LEFT),
                        M::Command("우측면도", ID_VIEWPORT_RIGHT), M::Command("평면도", ID_VIEWPORT_TOP),
                        M::Command("저면도", ID_VIEWPORT_BOTTOM), M::Command("정면도", ID_VIEWPORT_FRONT),
                        M::Command("배면도", ID_VIEWPORT_BACK)}),
                M::Command("Pespective", ID_VIEW_PERSPECTIVE), M::Separator(),
                M::Command("전체 보기", ID_VIEW_FITALL), M::Command("선택영역 확대", ID_VIEW_ZOOM_WINDOW),
                M::Command("확대", ID_VIEW_ZOOM_IN), M::Command("축소", ID_VIEW_ZOOM_OUT),
                M::Command("회전", ID_VIEW_ROTATE), M::Command("이동", ID_VIEW_PAN)}),
        M::Popup("옵션",
            {M::Popup("언어", {M::Command("한국어", ID_LANGUAGE_KOREAN), M::Command("영어", ID_LANGUAGE_ENGLISH)}),
                M::Command("도구 모음 및 도킹 창", ID_VIEW_TOOLBAR), M::Command("상태바", ID_VIEW_STATUS_BAR),
                M::Command("UCS 아이콘", ID_OPTION_UCS_ICON),
                M::Command("속성값 확장 보기", ID_OPTION_EXPAND_ATTRIBUTES)}),
        M::Popup("템플릿",
            {M::Popup("조합 템플릿",
                 {M::Popup("구조템플릿",
                      {M::Command("구조부1", ID_TEMPLATE_STRUCTURE1), M::Command("구조부2", ID_TEMPLATE_STRUCTURE2)}),
                     M::Popup("입면템플릿",
                         {M::Command("입면부1", ID_TEMPLATE_ELEVATION1), M::Command("입면부2", ID_TEMPLATE_ELEVATION2),
                             M::Command("입면부3", ID_TEMPLATE_ELEVATION3)}),
                     M::Popup("평면템플릿",
                         {M::Command("평면부1", ID_TEMPLATE_PLAN1), M::Command("평면부2", ID_TEMPLATE_PLAN2)}),
                     M::Popup("지붕템플릿",
                         {M::Command("지붕부1", ID_TEMPLATE_ROOF1), M::Command("지붕부2", ID_TEMPLATE_ROOF2)})}),
                M::Popup("단위 템플릿",
                    {M::Command("zud", ID_UNIT_TEMPLATE_ZUD), M::Command("이로당", ID_UNIT_TEMPLATE_IRODANG)}),
                M::Command("탬플릿 매니져", ID_TEMPLATE_MANAGER)}),
        M::Popup("도움말", {M::Command("사용자 매뉴얼", ID_HELP_USER_MANUAL), M::Command("정보 보기", ID_APP_ABOUT)}),
        M::Popup("유틸",
            {M::Command("치수선 삽입", ID_UTIL_INSERT_DIMENSION),
                M::Command("선택 객체 와이어 프레임", ID_UTIL_SELECTED_WIREFRAME),
                M::Command("선택 객체 지우기", ID_UTIL_ERASE_SELECTED), M::Command("새로 그리기", ID_UTIL_REDRAW)}),
        M::Popup("메모", {M::Command("추가", ID_MEMO_ADD), M::Command("삭제", ID_MEMO_DELETE)})};
}

// The 3D view's popup: submenu 0 when nothing is selected, submenu 1 for the selection. The
// "Material" submenu is item 5 of submenu 1.
std::vector<M> ViewPopupMenu()
{
    // Positions count from 0 and matter here: Erase 0, Shading 1, Wireframe 2, Color 3, the
    // "Material..." command 4, the "Material" submenu 5, Transparency 6. An entry added before the
    // submenu moves it off 5 and breaks code that finds it by position; one added at the end does
    // not. The nineteen named materials, Aluminium to Stone, also have rows in kMaterials in
    // quenlostrings.cpp, so a new material belongs in both lists.
    return {M::Popup("Background", {M::Command("ChangeBackground", ID_BACKGROUND_CHANGE)}),
        M::Popup("Object(s)",
            {M::Command("Erase", ID_OBJECT_ERASE), M::Command("Shading", ID_OBJECT_SHADING),
                M::Command("Wireframe", ID_OBJECT_WIREFRAME), M::Command("Color...", ID_OBJECT_COLOR),
                M::Command("Material...", ID_OBJECT_MATERIAL),
                M::Popup("Material",
                    {M::Command("Aluminium", ID_OBJECT_MATERIAL_ALUMINIUM), M::Command("Brass", ID_OBJECT_MATERIAL_BRASS),
                        M::Command("Bronze", ID_OBJECT_MATERIAL_BRONZE), M::Command("Chrome", ID_OBJECT_MATERIAL_CHROME),
                        M::Command("Copper", ID_OBJECT_MATERIAL_COPPER), M::Command("Gold", ID_OBJECT_MATERIAL_GOLD),
                        M::Command("Jade", ID_OBJECT_MATERIAL_JADE),
                        M::Command("Metalized", ID_OBJECT_MATERIAL_METALIZED),
                        M::Command("Neon GNC", ID_OBJECT_MATERIAL_NEON_GNC),
                        M::Command("Neon PHC", ID_OBJECT_MATERIAL_NEON_PHC),
                        M::Command("Obsidian", ID_OBJECT_MATERIAL_OBSIDIAN),
                        M::Command("Pewter", ID_OBJECT_MATERIAL_PEWTER), M::Command("Plaster", ID_OBJECT_MATERIAL_PLASTER),
                        M::Command("Plastic", ID_OBJECT_MATERIAL_PLASTIC), M::Command("Satin", ID_OBJECT_MATERIAL_SATIN),
                        M::Command("Shiny plastic", ID_OBJECT_MATERIAL_SHINY_PLASTIC),
                        M::Command("Silver", ID_OBJECT_MATERIAL_SILVER), M::Command("Steel", ID_OBJECT_MATERIAL_STEEL),
                        M::Command("Stone", ID_OBJECT_MATERIAL_STONE), M::Separator(),
                        M::Command("Default", ID_VIEWPORT_BACK)}),
                M::Command("Transparency...", ID_OBJECT_TRANSPARENCY)})};
}

// The keys that work without opening a menu. Some commands have two: undo, cut, copy and paste
// keep the older Alt+Backspace, Shift+Delete, Ctrl+Insert and Shift+Insert beside the Ctrl+letter
// forms.
std::vector<ACCEL> MainFrameAccelerators()
{
    // Each row gives flags, key and command. FVIRTKEY makes the key a virtual-key code; for
    // letters that code equals the capital ASCII letter, so 'N' has to be written in upper case.
    // Modifiers must match exactly, which is why F6 alone goes to the next pane and Shift+F6, a
    // row of its own, to the previous one.
    return {
        {FVIRTKEY | FCONTROL, 'N', ID_FILE_NEW},
        {FVIRTKEY | FCONTROL, 'O', ID_FILE_OPEN},
        {FVIRTKEY | FCONTROL, 'S', ID_FILE_SAVE},
        {FVIRTKEY | FCONTROL, 'Z', ID_EDIT_UNDO},
        {FVIRTKEY | FALT, VK_BACK, ID_EDIT_UNDO},
        {FVIRTKEY | FCONTROL, 'X', ID_EDIT_CUT},
        {FVIRTKEY | FSHIFT, VK_DELETE, ID_EDIT_CUT},
        {FVIRTKEY | FCONTROL, 'C', ID_EDIT_COPY},
        {FVIRTKEY | FCONTROL, VK_INSERT, ID_EDIT_COPY},
        {FVIRTKEY | FCONTROL, 'V', ID_EDIT_PASTE},
        {FVIRTKEY | FSHIFT, VK_INSERT, ID_EDIT_PASTE},
        {FVIRTKEY, VK_F6, ID_NEXT_PANE},
        {FVIRTKEY | FSHIFT, VK_F6, ID_PREV_PANE},
    };
}

} // namespace

// Registers five menus and one accelerator table. A menu and an accelerator table may share an id,
// as IDR_MAINFRAME does, because they are different kinds of resource.
void RegisterQuenloMenus()
{
    zorvres::RegisterMenu(IDR_MAINFRAME, MainFrameMenu());
    zorvres::RegisterMenu(IDR_QuenloTYPE, DocumentMenu());
    zorvres::RegisterMenu(IDR_POPUP_VIEW, ViewPopupMenu());
    // A popup menu is kept inside an outer popup, here "Edit", because a menu's top level is a
    // bar; the commands to show are in submenu 0.
    zorvres::RegisterMenu(IDR_POPUP_EDIT,
        {M::Popup("Edit",
            {M::Command("Cu&t\tCtrl+X", ID_EDIT_CUT), M::Command("&Copy\tCtrl+C", ID_EDIT_COPY),
                M::Command("&Paste\tCtrl+V", ID_EDIT_PASTE)})});
    zorvres::RegisterMenu(IDR_SAMPLE,
        {M::Popup("Sample", {M::Command("Taxture", ID_SAMPLE_TEXTURE), M::Command("Blend", ID_SAMPLE_BLEND)})});
    // The document template has no table of its own: the frame's serves while a document is open.
    zorvres::RegisterAccelerators(IDR_MAINFRAME, MainFrameAccelerators());
}
