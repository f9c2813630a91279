#pragma once
// The header control ("SysHeader32"): a row of column titles above a list, painted through GDI.
// It keeps its items (text, width, format, image, data), answers HDM_GETITEMCOUNT,
// HDM_INSERTITEMA, HDM_DELETEITEM, HDM_GETITEMA, HDM_SETITEMA, HDM_GETITEMRECT, HDM_HITTEST,
// HDM_SETIMAGELIST, WM_SETFONT / WM_GETFONT, and tells its parent (WM_NOTIFY with NMHEADERA) of
// clicks (HDN_ITEMCLICKA, HDN_ITEMDBLCLICKA), of a divider dragged (HDN_BEGINTRACKA, HDN_TRACKA
// while the mouse moves, HDN_ENDTRACKA at the release) and of a divider double-clicked
// (HDN_DIVIDERDBLCLICKA). Items are laid out left to right in index order; widths are never
// negative. No Qt widget stands in for it: it needs no application object.
#include "win/commctrl.h"

// Registers the window class (once; later calls do nothing).
void ZorvRegisterHeaderControl();
