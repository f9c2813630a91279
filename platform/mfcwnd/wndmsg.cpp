// The message-map side of CWnd: commands, notifications and ON_WM_ entries.
#include "mfcwnd/wnd.h"

#include "win/unicodeconv.h"

#include <cstdio>
#include <string>

namespace {
ZorvWndMessageBoxHook g_messageBoxHook = nullptr;
} // namespace

// The previous hook is returned so that a caller can put it back later; passing nullptr brings
// back the stderr output and stock answers of MessageBox.
ZorvWndMessageBoxHook ZorvSetWndMessageBoxHook(ZorvWndMessageBoxHook hook)
{
    ZorvWndMessageBoxHook old = g_messageBoxHook;
    g_messageBoxHook = hook;
    return old;
}

int CWnd::MessageBox(const char* text, const char* caption, UINT type) const
{
    if (g_messageBoxHook)
        return g_messageBoxHook(m_hWnd, text ? text : "", caption ? caption : "", type);
    std::fprintf(stderr, "[message box] %s\n", text ? text : "");
    // Only the low four bits choose the button set, so icon flags do not alter the answer: a type
    // of 0x24 masks to 4 and returns 6.
    switch (type & 0x0F) {
    case 2: return 3;          // abort, retry, ignore: abort
    case 3: case 4: return 6;  // yes/no (cancel): yes
    case 5: return 4;          // retry, cancel: retry
    default: return 1;         // ok
    }
}

int CWnd::MessageBox(LPCWSTR text, LPCWSTR caption, UINT type) const
{
    // The UTF-8 copies live only for this call, so a hook that wants to keep the text must copy
    // it.
    std::string t = text ? unicode::WideToUtf8(text) : std::string();
    std::string c = caption ? unicode::WideToUtf8(caption) : std::string();
    return MessageBox(t.c_str(), caption ? c.c_str() : nullptr, type);
}

BOOL CWnd::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // With wParam 0x03000065 the id is 0x65 and the code 0x300; that code is kept when lParam
    // holds a control, and replaced by CN_COMMAND when lParam is 0.
    UINT id = LOWORD(wParam);
    int code = HIWORD(wParam);
    // A control's notification goes to the control's own map first (ON_CONTROL_REFLECT).
    if (lParam != 0) {
        CWnd* control = CWnd::FromHandlePermanent(reinterpret_cast<HWND>(lParam));
        if (control && control != this
            && control->OnCmdMsg(id, static_cast<int>(ZORV_REFLECT_CODE(HIWORD(wParam))), nullptr, nullptr))
            return TRUE;
    }
    if (lParam == 0)
        code = CN_COMMAND; // menus (code 0) and accelerators (code 1) run the command
    return OnCmdMsg(id, code, nullptr, nullptr);
}

BOOL CWnd::OnNotify(WPARAM, LPARAM lParam, LRESULT* result)
{
    auto* header = reinterpret_cast<NMHDR*>(lParam);
    if (!header)
        return FALSE;
    AFX_NOTIFY notify{result, header};
    // The map key holds the low 16 bits of the code under WM_NOTIFY, so NM_CLICK (-2) becomes
    // 0x004EFFFE.
    return OnCmdMsg(static_cast<UINT>(header->idFrom), MAKELONG(header->code, WM_NOTIFY), &notify, nullptr);
}

BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    // Stays 0 when a notification handler sets no answer.
    LRESULT answer = 0;
    if (message == WM_COMMAND) {
        if (!OnCommand(wParam, lParam))
            return FALSE;
        if (result)
            *result = 1;
        return TRUE;
    }
    if (message == WM_NOTIFY) {
        if (!OnNotify(wParam, lParam, &answer))
            return FALSE;
        if (result)
            *result = answer;
        return TRUE;
    }
    // Where this function returns FALSE, *result keeps the caller's value.
    const AFX_MSGMAP_ENTRY* entry = FindMessageEntry(message);
    if (!entry)
        return FALSE;
    AFX_MSGCALL call;
    call.message = message;
    call.wParam = wParam;
    call.lParam = lParam;
    if (!CallEntry(entry, call))
        return FALSE;
    if (result)
        *result = call.result;
    return TRUE;
}
