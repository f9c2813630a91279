#pragma once
// The tree-list control's own vocabulary beside the standard tree-view messages: its messages
// (TLM_*), extended styles (TVS_EX_*), the cell extension of TVITEMA and its hit-test flags.
#include "mfcwnd/ctreectrl.h"
#include "win/commctrl.h"

// The window class of the control.
#define TREELIST_CLASSW L"TreeList"

// TVITEMA mask bits: a cell (the column in cChildren), and the stored text's address.
#define TVIF_SUBITEM 0x8000
#define TVIF_TEXTPTR 0x80000000U

// Extended styles (TVM_SETEXTENDEDSTYLE / TVM_GETEXTENDEDSTYLE)
#define TVS_EX_MULTISELECT 0x00000002
#define TVS_EX_NOHSCROLL 0x00000020
#define TVS_EX_NONEVENHEIGHT 0x00004000
#define TVS_EX_GRIDLINES 0x00010000
#define TVS_EX_ALTERNATEROWS 0x00020000
#define TVS_EX_CELLSELECT 0x00040000
#define TVS_EX_FULLROWSELECT 0x00080000

// Hit-test flags of the columns from 1 (the column is in the top 8 bits)
#define TVHT_ONSUBITEM 0x00100000
#define TVHT_ONSUBICON 0x00200000
#define TVHT_ONSUBLABEL 0x00400000
#define TVHT_ONRIGHTCOLUMNS 0x00800000

// TVM_SELECTITEM codes beyond the standard ones, TVM_GETNEXTITEM codes of the control's own
#define TVGN_NEXTSELECTED 0x000B
#define TVGN_DROPHILITESUB 0x000C
#define TVGN_CARETSUB 0x000D
#define TVGN_FOCUS 0x000F
#define TVGN_FOCUSSUB 0x0010
#define TVGN_NEXTSELCHILD 0x0011

// Messages of the control's own
#define TLM_SETUSERDATASIZE (TV_FIRST + 58)
#define TLM_GETUSERDATASIZE (TV_FIRST + 59)
#define TLM_SETCOLUMNWIDTH (TV_FIRST + 60)
#define TLM_GETUSERDATA (TV_FIRST + 61)
#define TLM_GETCOLUMNWIDTH (TV_FIRST + 64)
#define TLM_GETCOLUMN (TV_FIRST + 66)
#define TLM_SETCOLUMN (TV_FIRST + 67)
#define TLM_GETITEMROW (TV_FIRST + 68)
#define TLM_GETROWITEM (TV_FIRST + 69)
#define TLM_GETITEMTEXTCOLOR (TV_FIRST + 70)
#define TLM_SETITEMTEXTCOLOR (TV_FIRST + 71)
#define TLM_GETITEMBKCOLOR (TV_FIRST + 72)
#define TLM_SETITEMBKCOLOR (TV_FIRST + 73)
#define TLM_SETDROPCELL (TV_FIRST + 74)
#define TLM_SELECTCELL (TV_FIRST + 75)
#define TLM_INSERTCOLUMN (TV_FIRST + 76)
#define TLM_DELETECOLUMN (TV_FIRST + 77)
#define TLM_GETCOLUMNCOUNT (TV_FIRST + 78)
#define TLM_GETHEADER (TV_FIRST + 79)

// TVM_EDITLABELA's wParam: the column in bits 0 to 28, the editor kind in bits 29 and 30, the
// fill bit in bit 31.
#define TVEDIT_EDIT 0x00000000U
#define TVEDIT_COMBO 0x20000000U
#define TVEDIT_DROPLIST 0x40000000U
#define TVEDIT_FULL 0x80000000U

// Commands from the in-place editor to the control (WM_COMMAND high word, editor id 3)
#define TLN_EDITCONFIRM 0x1578
#define TLN_EDITCANCEL 0x1579

// The label-tip timer
#define TREELIST_TIP_TIMER 0x3912
#define TREELIST_TIP_PERIOD 1500
