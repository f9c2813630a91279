#pragma once
// ZorvDraw's resource ids and the registration of its menus, accelerators and strings.
#include "mfcui/afxres.h"

#define IDR_MAINFRAME 128
#define IDR_ZORVDRAWTYPE 129

#define ID_VIEW_ZOOM_EXTENTS 32801
#define ID_VIEW_ZOOM_WINDOW 32802
#define ID_VIEW_ZOOM_PREVIOUS 32803
#define ID_VIEW_ZOOM_IN 32804
#define ID_VIEW_ZOOM_OUT 32805
#define ID_VIEW_GRID 32806
#define ID_FILE_PRINT_PDF 32807
#define IDR_DRAW_TOOLBAR 130
#define ID_VIEW_COMMAND_WINDOW 32808
// The Draw menu: ID_DRAW_BASE + the library's command id (line 1 ... box 18).
#define ID_DRAW_BASE 32900
#define ID_DRAW_FIRST (ID_DRAW_BASE + 1)
#define ID_DRAW_LAST (ID_DRAW_BASE + 36)
#define ID_COMMAND_PANE 32960
// The continue commands of the Draw menu (also the ids of their aliases in the alias file).
#define ID_DRAW_LINE_CONTINUE 32980
#define ID_DRAW_ARC_CONTINUE 32981
// The Dimension submenu of the Draw menu: ID_DRAW_DIM_BASE + the dimension command's option
// (1 leader ... 10 leader with circled text).
#define ID_DRAW_DIM_BASE 32940
#define ID_DRAW_DIM_FIRST (ID_DRAW_DIM_BASE + 1)
#define ID_DRAW_DIM_LAST (ID_DRAW_DIM_BASE + 10)

void RegisterZorvDrawResources();
