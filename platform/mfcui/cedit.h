#pragma once
// CEdit: single-line (QLineEdit) and multi-line (QPlainTextEdit, CRLF line ends in the window
// text) edits with the Win32 styles ES_NUMBER, ES_READONLY, ES_PASSWORD, ES_UPPERCASE,
// ES_LOWERCASE, ES_WANTRETURN and alignment. The window text is the edit's text. A multi-line
// edit scrolls with WM_VSCROLL and answers EM_GETFIRSTVISIBLELINE. EN_CHANGE
// follows every change (user or program; not WM_SETTEXT of a multi-line edit), EN_SETFOCUS and
// EN_KILLFOCUS follow our focus, EN_MAXTEXT a refused insertion beyond the limit.
#include "mfcui/winstdctrls.h"
#include "mfc/cstring.h"
#include "mfcwnd/wnd.h"

class CEdit : public CWnd {
public:
    CEdit() = default;
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
    // Keys typed into the edit on the screen come as keyboard messages through the queue
    // (WM_KEYDOWN, WM_CHAR, WM_KEYUP to the focus window, as on a desktop), so that a subclass's
    // key handlers and the modal loops reading the queue see them. Without it the widget takes
    // them at once. Keys with Ctrl or Alt go to the accelerators of the frames around the edit
    // first (its text being read by the program, Ctrl+Z is the frame's undo); the rest of them,
    // cut, copy, paste and select all among them, and Tab stay the widget's.
    void RouteKeysThroughQueue();
    int GetFirstVisibleLine() const { return static_cast<int>(SendMessage(EM_GETFIRSTVISIBLELINE)); }

    // Selection: character positions; end -1 means the end of the text, start -1 no selection.
    void SetSel(int start, int end, BOOL noScroll = FALSE);
    void SetSel(DWORD selection, BOOL noScroll = FALSE) { SetSel(LOWORD(selection), HIWORD(selection), noScroll); }
    void GetSel(int& start, int& end) const;
    DWORD GetSel() const { return static_cast<DWORD>(SendMessage(EM_GETSEL)); }
    void ReplaceSel(LPCWSTR text, BOOL canUndo = FALSE);
    void ReplaceSel(const char* text, BOOL canUndo = FALSE);
    void LimitText(int chars = 0) { SendMessage(EM_LIMITTEXT, static_cast<WPARAM>(chars)); }
    void SetLimitText(UINT chars) { SendMessage(EM_LIMITTEXT, chars); }
    UINT GetLimitText() const { return static_cast<UINT>(SendMessage(EM_GETLIMITTEXT)); }
    BOOL SetReadOnly(BOOL readOnly = TRUE) { return static_cast<BOOL>(SendMessage(EM_SETREADONLY, readOnly)); }
    BOOL GetModify() const { return static_cast<BOOL>(SendMessage(EM_GETMODIFY)); }
    void SetModify(BOOL modified = TRUE) { SendMessage(EM_SETMODIFY, modified); }
    int GetLineCount() const { return static_cast<int>(SendMessage(EM_GETLINECOUNT)); }
    // Copies line `index` (no terminator) and answers its length.
    int GetLine(int index, LPWSTR buffer, int maxLength) const;
    BOOL CanUndo() const { return static_cast<BOOL>(SendMessage(EM_CANUNDO)); }
    BOOL Undo() { return static_cast<BOOL>(SendMessage(EM_UNDO)); }
    void Clear() { ReplaceSel(L""); }
    // The text (UTF-8 or wide) and setting it.
    void GetWindowText(CStringW& text) const { CWnd::GetWindowText(text); }
    void GetWindowText(CStringA& text) const;
    void SetWindowText(LPCWSTR text) { CWnd::SetWindowText(text); }
    void SetWindowText(const char* text);
};

void ZorvRegisterEditClass();
