#pragma once
// Quenlo's resource ids: menus, accelerators, toolbars, strings, dialogs and their controls,
// icons and bitmaps. The framework's standard ids (ID_FILE_NEW, ID_APP_ABOUT, ID_VIEW_TOOLBAR,
// the indicators ...) come from afxres.h. Several resource kinds share a number (menu 315 and
// dialog 315, toolbar 327 and dialog 327): each kind has a name of its own.
#include "mfcui/afxres.h"

// ---- Menus, toolbars, accelerators, icons, document template ------------------------------
#define IDR_MAINFRAME 128       // menu (no document), accelerators, toolbar (4-bit), icon, title
#define IDR_MAINFRAME_256 129   // standard toolbar, high colour (16x16)
#define IDR_QuenloTYPE 130      // document template: menu, icon, document string
#define IDR_POPUP_EDIT 119      // "Edit" context menu: Cut, Copy, Paste
#define IDR_POPUP_VIEW 315      // 3D view popup: "Background" / "Object(s)"
#define IDR_SAMPLE 323          // "Sample" menu (never loaded)
#define IDR_VIEW_TOOLBAR 327    // "뷰" toolbar (locked)
#define IDR_PANE_TOOLBAR 318    // pane toolbar, 24x24

// ---- Icons and bitmaps ----------------------------------------------------------------------
#define IDI_IFCTREE_PANE 167     // IFC Tree pane's small icon
#define IDI_IFCTREE_PANE_HC 168  // the same, high colour
#define IDB_SPLASH 326           // splash picture

// ---- Strings --------------------------------------------------------------------------------
#define IDP_OLE_INIT_FAILED 101
#define IDS_EDIT_MENU 306
#define IDS_TOOLBAR_STANDARD 124
#define IDS_TOOLBAR_VIEW 9
#define IDS_TOOLBAR_CUSTOMIZE 125
#define IDS_WINDOWS_MANAGER 132
#define IDS_IFCTREE_PANE 158
#define IDS_LIBRARY_PANE 1
#define IDS_PARAMRELATION_PANE 8
#define IDS_XMLWINDOW_PANE 4
#define IDS_MEMO_PANE 11

// ---- Docking panes (window ids) -------------------------------------------------------------
#define ID_VIEW_IFCTREE_PANE 150
#define ID_VIEW_LIBRARY_PANE 2
#define ID_VIEW_PARAMRELATION_PANE 7
#define ID_VIEW_XMLWINDOW_PANE 6
#define ID_VIEW_MEMO_PANE 12

// ---- Frame commands -------------------------------------------------------------------------
#define ID_VIEW_CUSTOMIZE 126
#define ID_WINDOW_MANAGER 131
#define ID_VIEW_APPLOOK_WIN_2000 210
#define ID_VIEW_APPLOOK_OFF_XP 211
#define ID_VIEW_APPLOOK_WIN_XP 212
#define ID_VIEW_APPLOOK_OFF_2003 213
#define ID_VIEW_APPLOOK_VS_2005 214
#define ID_VIEW_APPLOOK_OFF_2007_BLUE 215
#define ID_VIEW_APPLOOK_OFF_2007_BLACK 216
#define ID_VIEW_APPLOOK_OFF_2007_SILVER 217
#define ID_VIEW_APPLOOK_OFF_2007_AQUA 218
#define ID_FIRST_USER_TOOLBAR 0xE828
#define ID_LAST_USER_TOOLBAR 0xE831


// ---- File menu --------------------------------------------------------------------------------
#define ID_FILE_OPEN_PART 32837   // "부분 열기..."

// ---- View: display mode -----------------------------------------------------------------------
#define ID_MODE_WIREFRAME 32825
#define ID_MODE_SHADING 32826
#define ID_MODE_TEXTURE 32838

// ---- View: viewports (projections) ------------------------------------------------------------
#define ID_VIEWPORT_SW_ISO 32900   // 남서 투영도
#define ID_VIEWPORT_SE_ISO 32901   // 남동 투영도
#define ID_VIEWPORT_NE_ISO 32902   // 북동 투영도
#define ID_VIEWPORT_NW_ISO 32903   // 북서 투영도
#define ID_VIEWPORT_LEFT 32794
#define ID_VIEWPORT_RIGHT 32795
#define ID_VIEWPORT_TOP 32839
#define ID_VIEWPORT_BOTTOM 32796
#define ID_VIEWPORT_FRONT 32797
#define ID_VIEWPORT_BACK 32798     // also the "Default" material item of popup 315

// ---- View: camera and mouse modes -------------------------------------------------------------
#define ID_VIEW_PERSPECTIVE 32918
#define ID_VIEW_FITALL 32779
#define ID_VIEW_ZOOM_WINDOW 32780
#define ID_VIEW_ZOOM_IN 32868
#define ID_VIEW_ZOOM_OUT 32871
#define ID_VIEW_ROTATE 32781
#define ID_VIEW_PAN 32783

// ---- Options ----------------------------------------------------------------------------------
#define ID_LANGUAGE_KOREAN 32829
#define ID_LANGUAGE_ENGLISH 32830
#define ID_OPTION_UCS_ICON 32841
#define ID_OPTION_EXPAND_ATTRIBUTES 32908
#define ID_OPTION_LANGUAGE_DIALOG 32827 // the option dialog (no menu item offers it)

// ---- Templates --------------------------------------------------------------------------------
#define ID_TEMPLATE_STRUCTURE1 32878
#define ID_TEMPLATE_STRUCTURE2 32879
#define ID_TEMPLATE_ELEVATION1 32881
#define ID_TEMPLATE_ELEVATION2 32882
#define ID_TEMPLATE_ELEVATION3 32883
#define ID_TEMPLATE_PLAN1 32884
#define ID_TEMPLATE_PLAN2 32885
#define ID_TEMPLATE_ROOF1 32886
#define ID_TEMPLATE_ROOF2 32887
#define ID_UNIT_TEMPLATE_ZUD 32876
#define ID_UNIT_TEMPLATE_IRODANG 32877
#define ID_TEMPLATE_MANAGER 32833

// ---- Help -------------------------------------------------------------------------------------
#define ID_HELP_USER_MANUAL 32842

// ---- Utilities --------------------------------------------------------------------------------
#define ID_UTIL_INSERT_DIMENSION 32906
#define ID_UTIL_SELECTED_WIREFRAME 32913
#define ID_UTIL_ERASE_SELECTED 32912
#define ID_UTIL_REDRAW 32916

// ---- Memos ------------------------------------------------------------------------------------
#define ID_MEMO_ADD 32921
#define ID_MEMO_DELETE 32923

// ---- 3D view popup (menu 315) -----------------------------------------------------------------
#define ID_BACKGROUND_CHANGE 32824
#define ID_OBJECT_ERASE 32823
#define ID_OBJECT_SHADING 32799
#define ID_OBJECT_WIREFRAME 32800
#define ID_OBJECT_COLOR 32801
#define ID_OBJECT_MATERIAL 32802
#define ID_OBJECT_MATERIAL_ALUMINIUM 32803
#define ID_OBJECT_MATERIAL_BRASS 32804
#define ID_OBJECT_MATERIAL_BRONZE 32805
#define ID_OBJECT_MATERIAL_CHROME 32806
#define ID_OBJECT_MATERIAL_COPPER 32807
#define ID_OBJECT_MATERIAL_GOLD 32808
#define ID_OBJECT_MATERIAL_JADE 32809
#define ID_OBJECT_MATERIAL_METALIZED 32810
#define ID_OBJECT_MATERIAL_NEON_GNC 32811
#define ID_OBJECT_MATERIAL_NEON_PHC 32812
#define ID_OBJECT_MATERIAL_OBSIDIAN 32813
#define ID_OBJECT_MATERIAL_PEWTER 32814
#define ID_OBJECT_MATERIAL_PLASTER 32815
#define ID_OBJECT_MATERIAL_PLASTIC 32816
#define ID_OBJECT_MATERIAL_SATIN 32817
#define ID_OBJECT_MATERIAL_SHINY_PLASTIC 32818
#define ID_OBJECT_MATERIAL_SILVER 32819
#define ID_OBJECT_MATERIAL_STEEL 32820
#define ID_OBJECT_MATERIAL_STONE 32821
#define ID_OBJECT_TRANSPARENCY 32822

// ---- "Sample" menu (menu 323) -----------------------------------------------------------------
#define ID_SAMPLE_TEXTURE 32831
#define ID_SAMPLE_BLEND 32834

// ---- Pane toolbar (toolbar 318) ---------------------------------------------------------------
#define ID_PANE_PAN 32787
#define ID_PANE_ZOOM_IN 32788
#define ID_PANE_FIT 32789
#define ID_PANE_ZOOM_OUT 32790

// ---- Dialogs ----------------------------------------------------------------------------------
#define IDD_ABOUTBOX 100
#define IDD_QUENLO_FORM 102
#define IDD_XML_WINDOW 309
#define IDD_LIBRARY 310
#define IDD_IFC_TREE 312
#define IDD_PARAM_RELATION 315
#define IDD_OPTION 316
#define IDD_TEMPLATE_MANAGER 317
#define IDD_ERROR 319
#define IDD_INIT 325
#define IDD_MEMO 327
#define IDD_MEMO_ADD 329

// ---- Controls ---------------------------------------------------------------------------------
#define IDC_XML_VIEW 10              // dialog 309: made in code
#define IDC_SPLITTER 999             // dialogs 312 and 327: made in code
#define IDC_LIBRARY_TREE 1000        // dialog 310
#define IDC_IFC_TREE 1003            // dialog 312
#define IDC_IFC_TAB 1004             // dialog 312
#define IDC_MEMO_TREE 1003           // dialog 327
#define IDC_MEMO_TAB 1004            // dialog 327
#define IDC_PARAM_RELATION 1012      // dialog 315
#define IDC_RADIO_KOREAN 1013        // dialog 316
#define IDC_RADIO_ENGLISH 1012       // dialog 316
#define IDC_TEMPLATE_TREE 1011       // dialog 317
#define IDC_PART_LIST 1012           // dialog 317
#define IDC_APPLY_PART 1013          // dialog 317
#define IDC_DELETE_PART 8011         // dialog 317
#define IDC_ERROR_EDIT 1009          // dialog 319
#define IDC_SPLASH_PICTURE 1020      // dialog 325
#define IDC_MEMO_TITLE 1011          // dialog 329 "제목"
#define IDC_MEMO_DATE 1012           // dialog 329 "날짜"
#define IDC_MEMO_AUTHOR 1009         // dialog 329 "게시자"
#define IDC_MEMO_TEXT 1010           // dialog 329 "메모"
