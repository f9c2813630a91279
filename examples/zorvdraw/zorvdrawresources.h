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

void RegisterZorvDrawResources();
