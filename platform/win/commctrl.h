/*
 * Supplies the numbers and plain structures through which a program and Win32-style common
 * controls talk to each other; it contains no functions. A notification begins with an NMHDR,
 * directly or inside NMCUSTOMDRAW, so a receiver reads the code first and then casts to the
 * structure that code calls for. Item structures start with a mask that says which other fields
 * count, both when setting and when asking. Many constants reuse the same small numbers, so each
 * has a meaning only with its own control, field or message.
 */
#pragma once
// The common controls' vocabulary: window class names, styles, messages' flags, notification
// codes and the structures that travel with WM_NOTIFY (Win32 values). Tree, list, tab and
// tooltip controls, and the custom-draw protocol they share.
#include "win/windef.h"

// Declared but not defined, which is enough for pointers to windows and device contexts in the
// structures below.
struct HWND__;
struct HDC__;
struct _TREEITEM;
using HTREEITEM = _TREEITEM*;
struct _IMAGELIST;
using HIMAGELIST = _IMAGELIST*;

#ifndef ZORV_HAVE_NMHDR
#define ZORV_HAVE_NMHDR
// The header of every WM_NOTIFY notification.
struct NMHDR {
    // Untyped, so using it as a window handle takes a cast.
    void* hwndFrom; // the control's HWND
    UINT_PTR idFrom;
    // Settles which larger structure, if any, this header is the start of.
    UINT code;
};
using LPNMHDR = NMHDR*;
#endif

// Window classes
#define WC_TREEVIEWW L"SysTreeView32"
#define WC_LISTVIEWW L"SysListView32"
#define WC_TABCONTROLW L"SysTabControl32"
#define TOOLTIPS_CLASSW L"tooltips_class32"

// InitCommonControlsEx
struct INITCOMMONCONTROLSEX {
    // In Win32 the caller sets this to the structure's size before the call.
    DWORD dwSize;
    DWORD dwICC;
};
#define ICC_LISTVIEW_CLASSES 0x00000001
#define ICC_TREEVIEW_CLASSES 0x00000002
#define ICC_BAR_CLASSES 0x00000004
#define ICC_TAB_CLASSES 0x00000008
// Covers the four class bits above but not ICC_STANDARD_CLASSES, which lies outside 0xFF.
#define ICC_WIN95_CLASSES 0x000000FF
#define ICC_STANDARD_CLASSES 0x00004000

// Generic notifications (codes are negative numbers carried in a UINT)
#define NM_FIRST (0U - 0U)
// The subtraction wraps as unsigned: this is 0xFFFFFFFF and NM_CLICK is 0xFFFFFFFE. Compare codes
// as UINT, since widening one to a 64-bit signed type gives a large positive number.
#define NM_OUTOFMEMORY (NM_FIRST - 1)
#define NM_CLICK (NM_FIRST - 2)
#define NM_DBLCLK (NM_FIRST - 3)
#define NM_RETURN (NM_FIRST - 4)
#define NM_RCLICK (NM_FIRST - 5)
#define NM_RDBLCLK (NM_FIRST - 6)
#define NM_SETFOCUS (NM_FIRST - 7)
#define NM_KILLFOCUS (NM_FIRST - 8)
#define NM_CUSTOMDRAW (NM_FIRST - 12)

// Both markers have a nonzero top byte, so they cannot equal a colour of the form 0x00bbggrr.
#define CLR_NONE 0xFFFFFFFFU
#define CLR_DEFAULT 0xFF000000U

// ---- Custom draw ----------------------------------------------------------------------------
#define CDRF_DODEFAULT 0x00000000
// The CDRF_ values are what the handler returns, and they can be combined. Later stages are sent
// if asked for: CDRF_NOTIFYITEMDRAW at CDDS_PREPAINT brings the item stages, for example.
#define CDRF_NEWFONT 0x00000002
#define CDRF_SKIPDEFAULT 0x00000004
#define CDRF_DOERASE 0x00000008
#define CDRF_SKIPPOSTPAINT 0x00000100
#define CDRF_NOTIFYPOSTPAINT 0x00000010
#define CDRF_NOTIFYITEMDRAW 0x00000020
// Shares its value with CDRF_NOTIFYITEMDRAW; the stage being answered tells them apart, whole
// control or single item.
#define CDRF_NOTIFYSUBITEMDRAW 0x00000020
#define CDRF_NOTIFYPOSTERASE 0x00000040

#define CDDS_PREPAINT 0x00000001
#define CDDS_POSTPAINT 0x00000002
// The low values are numbers, not bits: 3 is also 1 | 2, so compare the stage as a whole instead
// of testing single bits.
#define CDDS_PREERASE 0x00000003
#define CDDS_POSTERASE 0x00000004
#define CDDS_ITEM 0x00010000
// Comes to 0x00010001. A list cell before painting adds CDDS_SUBITEM and arrives as 0x00030001.
#define CDDS_ITEMPREPAINT (CDDS_ITEM | CDDS_PREPAINT)
#define CDDS_ITEMPOSTPAINT (CDDS_ITEM | CDDS_POSTPAINT)
#define CDDS_SUBITEM 0x00020000

// The CDIS_ bits are combined in NMCUSTOMDRAW::uItemState.
#define CDIS_SELECTED 0x0001
#define CDIS_GRAYED 0x0002
#define CDIS_DISABLED 0x0004
#define CDIS_CHECKED 0x0008
#define CDIS_FOCUS 0x0010
#define CDIS_DEFAULT 0x0020
#define CDIS_HOT 0x0040

// Common start of the tree's and the list's custom-draw structures. Look at `dwDrawStage` before
// the item fields, which describe an item in the item stages.
struct NMCUSTOMDRAW {
    NMHDR hdr;
    DWORD dwDrawStage;
    HDC__* hdc;
    RECT rc;
    DWORD_PTR dwItemSpec; // list: the row; tree: the HTREEITEM
    UINT uItemState;
    // The application's own value attached to the item.
    LPARAM lItemlParam;
};
using LPNMCUSTOMDRAW = NMCUSTOMDRAW*;

// ---- Tree view --------------------------------------------------------------------------------
#define TVS_HASBUTTONS 0x0001
// In Win32, lines and buttons at the top level also need TVS_LINESATROOT.
#define TVS_HASLINES 0x0002
#define TVS_LINESATROOT 0x0004
#define TVS_EDITLABELS 0x0008
#define TVS_DISABLEDRAGDROP 0x0010
#define TVS_SHOWSELALWAYS 0x0020
#define TVS_NOTOOLTIPS 0x0080
#define TVS_CHECKBOXES 0x0100
#define TVS_TRACKSELECT 0x0200
#define TVS_SINGLEEXPAND 0x0400
#define TVS_FULLROWSELECT 0x1000
#define TVS_NOSCROLL 0x2000
#define TVS_NONEVENHEIGHT 0x4000

// Item states
#define TVIS_SELECTED 0x0002
#define TVIS_CUT 0x0004
#define TVIS_DROPHILITED 0x0008
#define TVIS_BOLD 0x0010
#define TVIS_EXPANDED 0x0020
#define TVIS_EXPANDEDONCE 0x0040
#define TVIS_EXPANDPARTIAL 0x0080
// The overlay index sits in bits 8 to 11 and the state image index in bits 12 to 15, so these two
// are fields to mask out, not flags.
#define TVIS_OVERLAYMASK 0x0F00
#define TVIS_STATEIMAGEMASK 0xF000
#define TVIS_USERMASK 0xF000
// Shifts an index into the state image field: 2 becomes 0x2000. The field has four bits, so
// indexes run to 15, and 0 stands for no state image.
#define INDEXTOSTATEIMAGEMASK(i) ((UINT)(i) << 12)

// TVM_EXPAND actions
#define TVE_COLLAPSE 0x0001
#define TVE_EXPAND 0x0002
// Equals TVE_COLLAPSE | TVE_EXPAND, so a single-bit test for either also matches a toggle.
#define TVE_TOGGLE 0x0003
// A modifier used together with TVE_EXPAND, as TVE_COLLAPSERESET is with TVE_COLLAPSE; the latter
// also removes the child items.
#define TVE_EXPANDPARTIAL 0x4000
#define TVE_COLLAPSERESET 0x8000

// What caused a selection change (NMTREEVIEW::action)
#define TVC_UNKNOWN 0x0000
#define TVC_BYMOUSE 0x0001
#define TVC_BYKEYBOARD 0x0002

// Image lists of a tree
#define TVSIL_NORMAL 0
#define TVSIL_STATE 2

// Hit-test flags
#define TVHT_NOWHERE 0x0001
#define TVHT_ONITEMICON 0x0002
#define TVHT_ONITEMLABEL 0x0004
#define TVHT_ONITEMINDENT 0x0008
#define TVHT_ONITEMBUTTON 0x0010
#define TVHT_ONITEMRIGHT 0x0020
#define TVHT_ONITEMSTATEICON 0x0040
// Leaves out the indent, the button and the space to the right, so a click on the expand button
// does not count as on the item.
#define TVHT_ONITEM (TVHT_ONITEMICON | TVHT_ONITEMLABEL | TVHT_ONITEMSTATEICON)
#define TVHT_ABOVE 0x0100
#define TVHT_BELOW 0x0200
#define TVHT_TORIGHT 0x0400
#define TVHT_TOLEFT 0x0800

// Notifications
#define TVN_FIRST (0U - 400U)
// Comes to -401 as a signed number. The -ING notifications are sent before the change, and in
// Win32 a nonzero answer to this one or TVN_ITEMEXPANDING prevents it.
#define TVN_SELCHANGING (TVN_FIRST - 1)
#define TVN_SELCHANGED (TVN_FIRST - 2)
#define TVN_GETDISPINFO (TVN_FIRST - 3)
#define TVN_SETDISPINFO (TVN_FIRST - 4)
#define TVN_ITEMEXPANDING (TVN_FIRST - 5)
#define TVN_ITEMEXPANDED (TVN_FIRST - 6)
#define TVN_BEGINDRAG (TVN_FIRST - 7)
#define TVN_BEGINRDRAG (TVN_FIRST - 8)
#define TVN_DELETEITEM (TVN_FIRST - 9)
#define TVN_BEGINLABELEDIT (TVN_FIRST - 10)
#define TVN_ENDLABELEDIT (TVN_FIRST - 11)
#define TVN_KEYDOWN (TVN_FIRST - 12)

// `mask` names the fields in use; the others are to be taken as unset.
struct TVITEM {
    UINT mask;
    HTREEITEM hItem;
    UINT state;
    // Says which bits of `state` are meant, so one state can be changed without disturbing the
    // rest.
    UINT stateMask;
    char* pszText;
    // The size of the `pszText` buffer when text is being fetched; it has no role when text is
    // being set.
    int cchTextMax;
    int iImage;
    int iSelectedImage;
    int cChildren;
    LPARAM lParam;
};
using LPTVITEM = TVITEM*;

// For a selection change `itemOld` loses the selection and `itemNew` gains it. An expansion or a
// drag concerns `itemNew`.
struct NMTREEVIEW {
    NMHDR hdr;
    UINT action; // TVC_ for selection changes, TVE_ for expansion
    TVITEM itemOld;
    TVITEM itemNew;
    // Used by the drag notifications: the mouse position in client coordinates.
    POINT ptDrag;
};
using LPNMTREEVIEW = NMTREEVIEW*;

// Label editing: item.pszText is the new text (UTF-8), null when the edit was cancelled.
struct NMTVDISPINFO {
    NMHDR hdr;
    TVITEM item;
};
using LPNMTVDISPINFO = NMTVDISPINFO*;

// `nmcd` must stay first, because the notification arrives as a pointer to its header. The handler
// writes the two colours before returning.
struct NMTVCUSTOMDRAW {
    NMCUSTOMDRAW nmcd;
    COLORREF clrText;
    COLORREF clrTextBk;
    // Depth of the item, 0 at the root.
    int iLevel;
};
using LPNMTVCUSTOMDRAW = NMTVCUSTOMDRAW*;

struct NMTVKEYDOWN {
    NMHDR hdr;
    // A virtual-key code, not a character.
    WORD wVKey;
    UINT flags;
};
using LPNMTVKEYDOWN = NMTVKEYDOWN*;

// The caller fills `pt` in client coordinates; the hit test fills `flags` with TVHT_ bits and
// `hItem` with the item found, null for none.
struct TVHITTESTINFO {
    POINT pt;
    UINT flags;
    HTREEITEM hItem;
};
using LPTVHITTESTINFO = TVHITTESTINFO*;

// ---- List view --------------------------------------------------------------------------------
#define LVS_ICON 0x0000
#define LVS_REPORT 0x0001
#define LVS_SMALLICON 0x0002
#define LVS_LIST 0x0003
// The view type is a two-bit number: LVS_LIST (3) contains the bits of LVS_REPORT and
// LVS_SMALLICON. Mask the style with this and compare the result.
#define LVS_TYPEMASK 0x0003
#define LVS_SINGLESEL 0x0004
#define LVS_SHOWSELALWAYS 0x0008
#define LVS_SORTASCENDING 0x0010
#define LVS_SORTDESCENDING 0x0020
#define LVS_SHAREIMAGELISTS 0x0040
#define LVS_NOLABELWRAP 0x0080
#define LVS_AUTOARRANGE 0x0100
#define LVS_EDITLABELS 0x0200
#define LVS_OWNERDATA 0x1000
#define LVS_NOSCROLL 0x2000
#define LVS_NOCOLUMNHEADER 0x4000
#define LVS_NOSORTHEADER 0x8000

// These share numbers with the LVS_ styles, so they must not be mixed into the window style; Win32
// sets them by a message of their own.
#define LVS_EX_GRIDLINES 0x00000001
#define LVS_EX_SUBITEMIMAGES 0x00000002
#define LVS_EX_CHECKBOXES 0x00000004
#define LVS_EX_TRACKSELECT 0x00000008
#define LVS_EX_HEADERDRAGDROP 0x00000010
#define LVS_EX_FULLROWSELECT 0x00000020
#define LVS_EX_ONECLICKACTIVATE 0x00000040
#define LVS_EX_DOUBLEBUFFER 0x00010000

#define LVSIL_NORMAL 0
#define LVSIL_SMALL 1
#define LVSIL_STATE 2

#define LVIF_TEXT 0x0001
#define LVIF_IMAGE 0x0002
#define LVIF_PARAM 0x0004
#define LVIF_STATE 0x0008
#define LVIF_INDENT 0x0010

#define LVIS_FOCUSED 0x0001
#define LVIS_SELECTED 0x0002
#define LVIS_CUT 0x0004
#define LVIS_DROPHILITED 0x0008
// Same bit layout as the tree's item states, so INDEXTOSTATEIMAGEMASK serves lists as well.
#define LVIS_OVERLAYMASK 0x0F00
#define LVIS_STATEIMAGEMASK 0xF000

// Zero puts no condition on the state, so a search with it alone steps through all items.
#define LVNI_ALL 0x0000
#define LVNI_FOCUSED 0x0001
#define LVNI_SELECTED 0x0002
#define LVNI_ABOVE 0x0100
#define LVNI_BELOW 0x0200

#define LVIR_BOUNDS 0
#define LVIR_ICON 1
#define LVIR_LABEL 2
#define LVIR_SELECTBOUNDS 3

#define LVCF_FMT 0x0001
#define LVCF_WIDTH 0x0002
#define LVCF_TEXT 0x0004
#define LVCF_SUBITEM 0x0008
#define LVCFMT_LEFT 0x0000
#define LVCFMT_RIGHT 0x0001
#define LVCFMT_CENTER 0x0002

#define LVHT_NOWHERE 0x0001
#define LVHT_ONITEMICON 0x0002
#define LVHT_ONITEMLABEL 0x0004
#define LVHT_ONITEMSTATEICON 0x0008
#define LVHT_ONITEM (LVHT_ONITEMICON | LVHT_ONITEMLABEL | LVHT_ONITEMSTATEICON)
// Shares 0x0008 with LVHT_ONITEMSTATEICON, so a point above the list also passes a test against
// LVHT_ONITEM. The item index has to be looked at too.
#define LVHT_ABOVE 0x0008
#define LVHT_BELOW 0x0010
#define LVHT_TORIGHT 0x0020
#define LVHT_TOLEFT 0x0040

// Negative numbers given in place of a width in pixels; the second also makes room for the header
// text.
#define LVSCW_AUTOSIZE (-1)
#define LVSCW_AUTOSIZE_USEHEADER (-2)

#define LVN_FIRST (0U - 100U)
// The offset is 0, so this code is LVN_FIRST itself, -100 when signed.
#define LVN_ITEMCHANGING (LVN_FIRST - 0)
#define LVN_ITEMCHANGED (LVN_FIRST - 1)
#define LVN_INSERTITEM (LVN_FIRST - 2)
#define LVN_DELETEITEM (LVN_FIRST - 3)
#define LVN_DELETEALLITEMS (LVN_FIRST - 4)
#define LVN_BEGINLABELEDIT (LVN_FIRST - 5)
#define LVN_ENDLABELEDIT (LVN_FIRST - 6)
// The offsets are Win32's own and have gaps, so they must not be renumbered into a run.
#define LVN_COLUMNCLICK (LVN_FIRST - 8)
#define LVN_KEYDOWN (LVN_FIRST - 55)
#define LVN_ITEMACTIVATE (LVN_FIRST - 14)

// Used like TVITEM, but an item is named by row and column numbers instead of a handle, so `iItem`
// goes stale when rows are inserted, removed or sorted.
struct LVITEM {
    UINT mask;
    int iItem;
    int iSubItem;
    UINT state;
    UINT stateMask;
    char* pszText;
    int cchTextMax;
    int iImage;
    LPARAM lParam;
    int iIndent;
};
using LPLVITEM = LVITEM*;

struct LVCOLUMN {
    UINT mask;
    int fmt;
    int cx;
    char* pszText;
    int cchTextMax;
    int iSubItem;
};
using LPLVCOLUMN = LVCOLUMN*;

// To see that a row has just become selected, check that LVIS_SELECTED is in `uNewState` and not
// in `uOldState`; `uChanged` holds LVIF_ bits and includes LVIF_STATE for such a change.
struct NMLISTVIEW {
    NMHDR hdr;
    // In Win32, -1 here means that the change applies to every item.
    int iItem;
    int iSubItem;
    UINT uNewState;
    UINT uOldState;
    UINT uChanged;
    POINT ptAction;
    LPARAM lParam;
};
using LPNMLISTVIEW = NMLISTVIEW*;

// NM_CLICK, NM_DBLCLK, NM_RCLICK of a list: the row and column hit (-1 for none).
struct NMITEMACTIVATE {
    NMHDR hdr;
    int iItem;
    int iSubItem;
    UINT uNewState;
    UINT uOldState;
    UINT uChanged;
    POINT ptAction;
    LPARAM lParam;
    // Modifier keys held down during the click.
    UINT uKeyFlags;
};
using LPNMITEMACTIVATE = NMITEMACTIVATE*;

// Label editing: item.pszText is the new text (UTF-8), null when the edit was cancelled.
struct NMLVDISPINFO {
    NMHDR hdr;
    LVITEM item;
};
using LPNMLVDISPINFO = NMLVDISPINFO*;

struct NMLVKEYDOWN {
    NMHDR hdr;
    WORD wVKey;
    UINT flags;
};
using LPNMLVKEYDOWN = NMLVKEYDOWN*;

// Built like NMTVCUSTOMDRAW, with the header reached through `nmcd`.
struct NMLVCUSTOMDRAW {
    NMCUSTOMDRAW nmcd;
    COLORREF clrText;
    COLORREF clrTextBk;
    // The column being drawn, meaningful in stages that carry CDDS_SUBITEM.
    int iSubItem;
};
using LPNMLVCUSTOMDRAW = NMLVCUSTOMDRAW*;

// `pt` goes in and the rest comes out; `iItem` is -1 when no row was hit.
struct LVHITTESTINFO {
    POINT pt;
    UINT flags;
    int iItem;
    int iSubItem;
};
using LPLVHITTESTINFO = LVHITTESTINFO*;

// ---- Tab control ------------------------------------------------------------------------------
#define TCS_BOTTOM 0x0002
#define TCS_MULTILINE 0x0200
#define TCS_TOOLTIPS 0x4000
#define TCS_FIXEDWIDTH 0x0400

#define TCIF_TEXT 0x0001
#define TCIF_IMAGE 0x0002
// The value is 0x0008 where the list's LVIF_PARAM is 0x0004, so the mask bits of one control do
// not fit another.
#define TCIF_PARAM 0x0008

#define TCN_FIRST (0U - 550U)
#define TCN_KEYDOWN (TCN_FIRST - 0)
// Sent after the change with no tab index in the header, so the receiver asks the control for the
// current tab. TCN_SELCHANGING comes before it and can refuse the change.
#define TCN_SELCHANGE (TCN_FIRST - 1)
#define TCN_SELCHANGING (TCN_FIRST - 2)

struct TCITEM {
    UINT mask;
    DWORD dwState;
    DWORD dwStateMask;
    char* pszText;
    int cchTextMax;
    int iImage;
    LPARAM lParam;
};
using LPTCITEM = TCITEM*;

#define TCHT_NOWHERE 0x0001
#define TCHT_ONITEMICON 0x0002
#define TCHT_ONITEMLABEL 0x0004
#define TCHT_ONITEM (TCHT_ONITEMICON | TCHT_ONITEMLABEL)

// Has no index field: the tab found is the result of the hit-test message itself.
struct TCHITTESTINFO {
    POINT pt;
    UINT flags;
};
using LPTCHITTESTINFO = TCHITTESTINFO*;

// ---- Tooltip control --------------------------------------------------------------------------
#define TTS_ALWAYSTIP 0x01
#define TTS_NOPREFIX 0x02
#define TTS_BALLOON 0x40

// Changes how TOOLINFOW::uId is read, so it has to be set the same way in each message that names
// the tool.
#define TTF_IDISHWND 0x0001
#define TTF_CENTERTIP 0x0002
// Lets the tooltip watch the tool's mouse messages itself; without it the owner passes them on
// with TTM_RELAYEVENT.
#define TTF_SUBCLASS 0x0010

// Selects which delay a TTM_SETDELAYTIME call sets; this one derives all three from a single time.
#define TTDT_AUTOMATIC 0
#define TTDT_RESHOW 1
#define TTDT_AUTOPOP 2
#define TTDT_INITIAL 3

// 0x0400 is WM_USER, the start of the range private to each window class, so these numbers mean
// something else when sent to another kind of window.
#define TTM_ACTIVATE (0x0400 + 1)
#define TTM_SETDELAYTIME (0x0400 + 3)
#define TTM_RELAYEVENT (0x0400 + 7)
#define TTM_GETTOOLCOUNT (0x0400 + 13)
#define TTM_ADDTOOLW (0x0400 + 50)
#define TTM_DELTOOLW (0x0400 + 51)
#define TTM_UPDATETIPTEXTW (0x0400 + 57)
#define TTM_POP (0x0400 + 28)
#define TTM_GETDELAYTIME (0x0400 + 21)

struct TOOLINFOW {
    // Set to the structure's size before the structure is passed to the control.
    UINT cbSize;
    UINT uFlags;
    HWND__* hwnd; // the window holding the tool
    // Together with `hwnd` this identifies the tool, so later updates and removal need the same
    // pair.
    UINT_PTR uId; // the tool's id, or its HWND with TTF_IDISHWND
    RECT rect;    // the tool's area in the window's client coordinates (not with TTF_IDISHWND)
    void* hinst;
    // Wide text, unlike the char texts of the tree, list and tab structures.
    wchar_t* lpszText;
    LPARAM lParam;
};
using LPTOOLINFOW = TOOLINFOW*;
#define TTM_GETCURRENTTOOLW (0x0400 + 59)

#define TTN_FIRST (0U - 520U)
#define TTN_SHOW (TTN_FIRST - 1)
#define TTN_POP (TTN_FIRST - 2)

// ---- Tree-view messages (ANSI forms) ------------------------------------------------------------
#define TV_FIRST 0x1100
// Offsets count from TV_FIRST: this is 0x1100 and TVM_HITTEST is 0x1111. The trailing A marks
// messages whose structures carry char text.
#define TVM_INSERTITEMA (TV_FIRST + 0)
#define TVM_DELETEITEM (TV_FIRST + 1)
#define TVM_EXPAND (TV_FIRST + 2)
#define TVM_GETITEMRECT (TV_FIRST + 4)
#define TVM_GETCOUNT (TV_FIRST + 5)
#define TVM_GETINDENT (TV_FIRST + 6)
#define TVM_SETINDENT (TV_FIRST + 7)
#define TVM_GETIMAGELIST (TV_FIRST + 8)
#define TVM_SETIMAGELIST (TV_FIRST + 9)
#define TVM_GETNEXTITEM (TV_FIRST + 10)
#define TVM_SELECTITEM (TV_FIRST + 11)
#define TVM_GETITEMA (TV_FIRST + 12)
#define TVM_SETITEMA (TV_FIRST + 13)
#define TVM_EDITLABELA (TV_FIRST + 14)
#define TVM_GETEDITCONTROL (TV_FIRST + 15)
#define TVM_GETVISIBLECOUNT (TV_FIRST + 16)
#define TVM_HITTEST (TV_FIRST + 17)
#define TVM_CREATEDRAGIMAGE (TV_FIRST + 18)
#define TVM_SORTCHILDREN (TV_FIRST + 19)
#define TVM_ENSUREVISIBLE (TV_FIRST + 20)
#define TVM_SORTCHILDRENCB (TV_FIRST + 21)
#define TVM_SETTOOLTIPS (TV_FIRST + 24)
#define TVM_GETTOOLTIPS (TV_FIRST + 25)
#define TVM_SETINSERTMARK (TV_FIRST + 26)
#define TVM_SETITEMHEIGHT (TV_FIRST + 27)
#define TVM_GETITEMHEIGHT (TV_FIRST + 28)
#define TVM_SETBKCOLOR (TV_FIRST + 29)
#define TVM_SETTEXTCOLOR (TV_FIRST + 30)
#define TVM_GETBKCOLOR (TV_FIRST + 31)
#define TVM_GETTEXTCOLOR (TV_FIRST + 32)
#define TVM_SETINSERTMARKCOLOR (TV_FIRST + 37)
#define TVM_GETINSERTMARKCOLOR (TV_FIRST + 38)
#define TVM_GETITEMSTATE (TV_FIRST + 39)
#define TVM_SETLINECOLOR (TV_FIRST + 40)
#define TVM_GETLINECOLOR (TV_FIRST + 41)
#define TVM_SETEXTENDEDSTYLE (TV_FIRST + 44)
#define TVM_GETEXTENDEDSTYLE (TV_FIRST + 45)

#define TVIS_FOCUSED 0x0001
#define TVGN_DROPHILITE 0x0008
#define TVGN_LASTVISIBLE 0x000A
#define TVN_SINGLEEXPAND (TVN_FIRST - 15)
// An address of all one bits that is never a real string. It tells the control to ask for the text
// through TVN_GETDISPINFO, so it must be checked for before `pszText` is read.
#define LPSTR_TEXTCALLBACKA ((char*)(std::intptr_t)-1)
// The same idea for numeric fields: -1 in `cChildren` or, with I_IMAGECALLBACK, in an image index
// means ask when needed.
#define I_CHILDRENCALLBACK (-1)
#define I_IMAGECALLBACK (-1)

// The ANSI structures are the ones above (texts are the program's multibyte text).
using TVITEMA = TVITEM;
using NMTREEVIEWA = NMTREEVIEW;
using NMTVDISPINFOA = NMTVDISPINFO;
struct TVINSERTSTRUCTA {
    HTREEITEM hParent;
    // Either a sibling to follow or one of Win32's special position values.
    HTREEITEM hInsertAfter;
    TVITEMA item;
};
using PFNTVCOMPARE = int (*)(LPARAM lParam1, LPARAM lParam2, LPARAM lParamSort);
// The function gets the `lParam` of two items and this `lParam` as its third argument. It returns
// a negative number when the first item belongs before the second, positive when after and zero
// when equal.
struct TVSORTCB {
    HTREEITEM hParent;
    PFNTVCOMPARE lpfnCompare;
    LPARAM lParam;
};

// ---- Header control ---------------------------------------------------------------------------
#define WC_HEADERW L"SysHeader32"
#define HDS_HORZ 0x0000
#define HDS_BUTTONS 0x0002

#define HDI_WIDTH 0x0001
// Width and height share a bit because both travel in HDITEMA::cxy.
#define HDI_HEIGHT HDI_WIDTH
#define HDI_TEXT 0x0002
#define HDI_FORMAT 0x0004
#define HDI_LPARAM 0x0008
#define HDI_IMAGE 0x0020

#define HDF_LEFT 0x0000
#define HDF_RIGHT 0x0001
#define HDF_CENTER 0x0002
// Alignment is a two-bit number with left as 0, so mask before comparing; HDF_IMAGE and HDF_STRING
// are separate flags added to it.
#define HDF_JUSTIFYMASK 0x0003
#define HDF_IMAGE 0x0800
#define HDF_STRING 0x4000

#define HDM_FIRST 0x1200
#define HDM_GETITEMCOUNT (HDM_FIRST + 0)
#define HDM_INSERTITEMA (HDM_FIRST + 1)
#define HDM_DELETEITEM (HDM_FIRST + 2)
#define HDM_GETITEMA (HDM_FIRST + 3)
#define HDM_SETITEMA (HDM_FIRST + 4)
#define HDM_HITTEST (HDM_FIRST + 6)
#define HDM_GETITEMRECT (HDM_FIRST + 7)
#define HDM_SETIMAGELIST (HDM_FIRST + 8)

#define HDN_FIRST (0U - 300U)
// Comes to -300 when signed, between the list's codes from -100 and the tree's from -400.
#define HDN_ITEMCHANGINGA (HDN_FIRST - 0)
#define HDN_ITEMCHANGEDA (HDN_FIRST - 1)
#define HDN_ITEMCLICKA (HDN_FIRST - 2)
#define HDN_ITEMDBLCLICKA (HDN_FIRST - 3)
#define HDN_DIVIDERDBLCLICKA (HDN_FIRST - 5)
#define HDN_BEGINTRACKA (HDN_FIRST - 6)
#define HDN_ENDTRACKA (HDN_FIRST - 7)
#define HDN_TRACKA (HDN_FIRST - 8)

#define HHT_NOWHERE 0x0001
#define HHT_ONHEADER 0x0002
#define HHT_ONDIVIDER 0x0004

// Follows the same mask rule, with HDI_ bits choosing the fields.
struct HDITEMA {
    UINT mask;
    int cxy;
    char* pszText;
    void* hbm;
    int cchTextMax;
    int fmt;
    LPARAM lParam;
    int iImage;
    int iOrder;
};
using LPHDITEMA = HDITEMA*;

// In Win32 `pitem` can be null for notifications that carry no item data, so check it before use.
struct NMHEADERA {
    NMHDR hdr;
    int iItem;
    int iButton;
    HDITEMA* pitem;
};
using LPNMHEADERA = NMHEADERA*;

// Filled like the other hit tests: the point goes in, the HHT_ flags and the item index come out.
struct HDHITTESTINFO {
    POINT pt;
    UINT flags;
    int iItem;
};

// List-view column fields the tree-list's columns take
#define LVCF_IMAGE 0x0010
// Takes the alignment out of `fmt`, where left is 0 and cannot be tested as a bit.
#define LVCFMT_JUSTIFYMASK 0x0003

// The list-view column structure in its full form (the tree-list's columns read the image too).
struct LVCOLUMNA {
    // A type separate from LVCOLUMN although the first six fields agree, so pointers to the two do
    // not convert without a cast.
    UINT mask;
    int fmt;
    int cx;
    char* pszText;
    int cchTextMax;
    int iSubItem;
    // Counts when LVCF_IMAGE is in `mask`.
    int iImage;
    int iOrder;
};
using LPLVCOLUMNA = LVCOLUMNA*;
