#pragma once
// Templates and control ids of the property dialogs (colours 812/813, layers 815, line width 816,
// linetypes 817/818, text styles 824/825, text properties 832), registered with the framework's
// resource tables the first time one of these dialogs needs them.
#include "win/windef.h"

#define IDD_ZORV_COLOR 812
#define IDD_ZORV_COLOR_SUB 813
#define IDD_ZORV_LAYER 815
#define IDD_ZORV_LINEWIDTH 816
#define IDD_ZORV_LOAD_LINETYPE 817
#define IDD_ZORV_LOADED_LINETYPE 818
#define IDD_ZORV_TEXTSTYLE 824
#define IDD_ZORV_TEXTSTYLE_NAME 825
#define IDD_ZORV_TEXTPROP 832

// Colour dialog.
#define IDC_ZORV_STDCOLOR_FIRST 8003
#define IDC_ZORV_STDCOLOR_LAST 8017
#define IDC_ZORV_COLOR_TEXT 8020
#define IDC_ZORV_COLOR_SAMPLE 8397
#define IDC_ZORV_COLOR_PALETTE 8412
#define IDC_ZORV_COLOR_DEFAULT 8437
// Message of the palette page to its dialog: WPARAM the colour index picked.
#define ZORV_WM_SELECTED_COLOR (WM_USER + 101)

// Line width dialog.
#define IDC_ZORV_LINEWIDTH_LIST 8021
#define IDC_ZORV_LINEWIDTH_ORIGIN 8022
#define IDC_ZORV_LINEWIDTH_NEW 8023

// Linetype dialogs.
#define IDC_ZORV_LINETYPE_PATH 8020
#define IDC_ZORV_LINETYPE_FILE 8024
#define IDC_ZORV_LINETYPE_LOAD 8025
#define IDC_ZORV_LINETYPE_FILELIST 8026
#define IDC_ZORV_LINETYPE_LOADED 8027

// Text property dialog.
#define IDC_ZORV_TEXTPROP_STYLE 8442
#define IDC_ZORV_TEXTPROP_VALUE 8115
#define IDC_ZORV_TEXTPROP_HEIGHT 8433
#define IDC_ZORV_TEXTPROP_ROTATION 8434
#define IDC_ZORV_TEXTPROP_OBLIQUE 8435
#define IDC_ZORV_TEXTPROP_WIDTH 8436

void ZorvDbRegisterPropertyDialogResources();
