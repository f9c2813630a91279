#pragma once
// CComboBox: drop-down lists (CBS_DROPDOWNLIST), editable drop-downs (CBS_DROPDOWN), sorted
// lists, and owner-drawn fixed combos (CBS_OWNERDRAWFIXED, with or without CBS_HASSTRINGS).
// Item heights are asked once, before the first drawing (MeasureItem with itemID -1 for the
// selection field, then 0 for the list's items; CB_SETITEMHEIGHT overrides). Each visible item
// is drawn by DrawItem through a device context on the item's image; the selection field is
// drawn with itemID -1 when nothing is selected. User choices send CBN_DROPDOWN, CBN_SELENDOK,
// CBN_CLOSEUP and CBN_SELCHANGE (or CBN_SELENDCANCEL and CBN_CLOSEUP); keys that move the
// selection send CBN_SELCHANGE; a program's CB_SETCURSEL sends nothing. The height given to the
// window (in a template or by MoveWindow) is the dropped list's; the window keeps the height of
// its selection field.
#include "mfc/cstring.h"
#include "mfcui/winstdctrls.h"
#include "mfcui/zorvcontrolwnd.h"
#include "mfcwnd/wnd.h"

class CComboBox : public CWnd, public CZorvOwnerDrawn {
public:
    CComboBox() = default;
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);

    int GetCount() const { return static_cast<int>(SendMessage(CB_GETCOUNT)); }
    int GetCurSel() const { return static_cast<int>(SendMessage(CB_GETCURSEL)); }
    int SetCurSel(int index) { return static_cast<int>(SendMessage(CB_SETCURSEL, static_cast<WPARAM>(index))); }
    int AddString(LPCWSTR text) { return static_cast<int>(SendMessage(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text))); }
    int AddString(const char* text);
    int InsertString(int index, LPCWSTR text)
    {
        return static_cast<int>(SendMessage(CB_INSERTSTRING, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text)));
    }
    int InsertString(int index, const char* text);
    int DeleteString(UINT index) { return static_cast<int>(SendMessage(CB_DELETESTRING, index)); }
    void ResetContent() { SendMessage(CB_RESETCONTENT); }
    int GetLBText(int index, LPWSTR buffer) const
    {
        return static_cast<int>(SendMessage(CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(buffer)));
    }
    void GetLBText(int index, CStringW& text) const;
    void GetLBText(int index, CStringA& text) const;
    int GetLBTextLen(int index) const { return static_cast<int>(SendMessage(CB_GETLBTEXTLEN, static_cast<WPARAM>(index))); }
    DWORD_PTR GetItemData(int index) const { return static_cast<DWORD_PTR>(SendMessage(CB_GETITEMDATA, static_cast<WPARAM>(index))); }
    int SetItemData(int index, DWORD_PTR data)
    {
        return static_cast<int>(SendMessage(CB_SETITEMDATA, static_cast<WPARAM>(index), static_cast<LPARAM>(data)));
    }
    void* GetItemDataPtr(int index) const { return reinterpret_cast<void*>(GetItemData(index)); }
    int SetItemDataPtr(int index, void* data) { return SetItemData(index, reinterpret_cast<DWORD_PTR>(data)); }
    // Case-insensitive search after item `startAfter` (-1: from the top), wrapping round.
    int FindString(int startAfter, LPCWSTR prefix) const
    {
        return static_cast<int>(SendMessage(CB_FINDSTRING, static_cast<WPARAM>(startAfter), reinterpret_cast<LPARAM>(prefix)));
    }
    int FindString(int startAfter, const char* prefix) const;
    int FindStringExact(int startAfter, LPCWSTR text) const
    {
        return static_cast<int>(SendMessage(CB_FINDSTRINGEXACT, static_cast<WPARAM>(startAfter), reinterpret_cast<LPARAM>(text)));
    }
    int FindStringExact(int startAfter, const char* text) const;
    int SelectString(int startAfter, LPCWSTR prefix)
    {
        return static_cast<int>(SendMessage(CB_SELECTSTRING, static_cast<WPARAM>(startAfter), reinterpret_cast<LPARAM>(prefix)));
    }
    int SelectString(int startAfter, const char* prefix);
    int SetItemHeight(int index, UINT height) { return static_cast<int>(SendMessage(CB_SETITEMHEIGHT, static_cast<WPARAM>(index), height)); }
    int GetItemHeight(int index) const { return static_cast<int>(SendMessage(CB_GETITEMHEIGHT, static_cast<WPARAM>(index))); }
    void ShowDropDown(BOOL show = TRUE) { SendMessage(CB_SHOWDROPDOWN, show); }
    BOOL GetDroppedState() const { return static_cast<BOOL>(SendMessage(CB_GETDROPPEDSTATE)); }
    BOOL LimitText(int chars) { return static_cast<BOOL>(SendMessage(CB_LIMITTEXT, static_cast<WPARAM>(chars))); }

    // The left button went down on item `item` of the dropped list of an owner-drawn combo, at
    // `point` (list client coordinates; `itemRect` is the item's rectangle there). Returning TRUE
    // takes the click: the list stays open, the item is redrawn and no choice is made; FALSE
    // lets the list handle it as usual.
    virtual BOOL OnDroppedListButtonDown(int item, CPoint point, const CRect& itemRect);
};

void ZorvRegisterComboBoxClass();
