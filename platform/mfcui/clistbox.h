/*
 * Wraps the list box window in a class whose inline methods each pack their arguments into one LB_
 * message and cast the answer back. The rows, selection and item data they report belong to the
 * window, and the object keeps no copy. The char and CString overloads convert the text and call
 * the wide ones.
 */
#pragma once
// CListBox: single, multiple (LBS_MULTIPLESEL) and extended (LBS_EXTENDEDSEL) selection lists,
// sorted (LBS_SORT) or in insertion order, with item data. With LBS_NOTIFY a user's selection
// change sends LBN_SELCHANGE and a double click LBN_DBLCLK; a program's LB_SETCURSEL sends
// nothing.
#include "mfc/cstring.h"
#include "mfcui/winstdctrls.h"
#include "mfcui/zorvcontrolwnd.h"
#include "mfcwnd/wnd.h"

class CListBox : public CWnd, public CZorvOwnerDrawn {
public:
    CListBox() = default;
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);

    int GetCount() const { return static_cast<int>(SendMessage(LB_GETCOUNT)); }
    int GetCurSel() const { return static_cast<int>(SendMessage(LB_GETCURSEL)); }
    // An index of -1 survives the trip through WPARAM, as the handler casts it back to int; it
    // clears the selection.
    int SetCurSel(int index) { return static_cast<int>(SendMessage(LB_SETCURSEL, static_cast<WPARAM>(index))); }
    int GetSel(int index) const { return static_cast<int>(SendMessage(LB_GETSEL, static_cast<WPARAM>(index))); }
    // LB_SETSEL wants the state in wParam and the row in lParam, so the arguments swap places. Row
    // -1 sets every row.
    int SetSel(int index, BOOL select = TRUE) { return static_cast<int>(SendMessage(LB_SETSEL, select, index)); }
    int GetSelCount() const { return static_cast<int>(SendMessage(LB_GETSELCOUNT)); }
    // `items` needs room for `max` ints. The answer is the number written, or LB_ERR for a
    // single-selection list.
    int GetSelItems(int max, int* items) const
    {
        return static_cast<int>(SendMessage(LB_GETSELITEMS, static_cast<WPARAM>(max), reinterpret_cast<LPARAM>(items)));
    }
    int AddString(LPCWSTR text) { return static_cast<int>(SendMessage(LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text))); }
    int AddString(const char* text);
    int InsertString(int index, LPCWSTR text)
    {
        return static_cast<int>(SendMessage(LB_INSERTSTRING, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text)));
    }
    int InsertString(int index, const char* text);
    // Answers the number of rows left, or LB_ERR for a bad index.
    int DeleteString(UINT index) { return static_cast<int>(SendMessage(LB_DELETESTRING, index)); }
    void ResetContent() { SendMessage(LB_RESETCONTENT); }
    // The buffer must hold GetTextLen(index) + 1 characters, since no size goes with the message.
    int GetText(int index, LPWSTR buffer) const
    {
        return static_cast<int>(SendMessage(LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(buffer)));
    }
    void GetText(int index, CStringW& text) const;
    void GetText(int index, CStringA& text) const;
    int GetTextLen(int index) const { return static_cast<int>(SendMessage(LB_GETTEXTLEN, static_cast<WPARAM>(index))); }
    // A bad index gives LB_ERR, which after the cast cannot be told from stored data of -1.
    DWORD_PTR GetItemData(int index) const { return static_cast<DWORD_PTR>(SendMessage(LB_GETITEMDATA, static_cast<WPARAM>(index))); }
    int SetItemData(int index, DWORD_PTR data)
    {
        return static_cast<int>(SendMessage(LB_SETITEMDATA, static_cast<WPARAM>(index), static_cast<LPARAM>(data)));
    }
    // The search begins after `startAfter` and wraps around; -1 starts at the first row.
    int FindString(int startAfter, LPCWSTR prefix) const
    {
        return static_cast<int>(SendMessage(LB_FINDSTRING, static_cast<WPARAM>(startAfter), reinterpret_cast<LPARAM>(prefix)));
    }
    int FindStringExact(int startAfter, LPCWSTR text) const
    {
        return static_cast<int>(SendMessage(LB_FINDSTRINGEXACT, static_cast<WPARAM>(startAfter), reinterpret_cast<LPARAM>(text)));
    }
    int FindStringExact(int startAfter, const char* text) const;
    int GetTopIndex() const { return static_cast<int>(SendMessage(LB_GETTOPINDEX)); }
    int SetTopIndex(int index) { return static_cast<int>(SendMessage(LB_SETTOPINDEX, static_cast<WPARAM>(index))); }
};

void ZorvRegisterListBoxClass();
