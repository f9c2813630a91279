/*
 * Turns a line such as ON_WM_SIZE() in a message map into a table entry whose body unpacks wParam
 * and lParam and calls the matching member function. The bodies work on two names, self for the
 * window object and call for the message; CWnd::OnWndMsg fills such a call record and hands its
 * result back to the sender. Handlers with an answer store it in call.result, the others leave
 * that field alone. Every body ends in return TRUE, so a message that reaches its entry counts as
 * handled, whatever the handler did.
 */
#pragma once
// The ON_WM_ entries of message maps: each calls the class's handler of the usual name and
// signature (CWnd declares defaults that pass the message on).
#include "mfc/cmdtarget.h"
#include "mfcwnd/dc.h"
#include "mfcwnd/wnd.h"

#ifndef WM_GETDLGCODE
#define WM_GETDLGCODE 0x0087
#endif

// The expansion ends in a comma, so entries follow one another in a map without separators. A
// comma in the body must stand inside parentheses, or the preprocessor takes it as a further macro
// argument.
#define ZORV_ON_WM(message, body) {(UINT)(message), 0, 0, 0, AFX_MSG_THUNK(body)},
// Both halves are read as signed 16-bit values, since coordinates can be negative: lParam
// 0xFFFB000A gives x 10 and y -5.
#define ZORV_WM_POINT CPoint(GET_X_LPARAM(call.lParam), GET_Y_LPARAM(call.lParam))

// The handler's value goes back as the answer to WM_CREATE, where -1 makes the window creation
// fail.
#define ON_WM_CREATE() \
    ZORV_ON_WM(WM_CREATE, call.result = self->OnCreate(reinterpret_cast<LPCREATESTRUCT>(call.lParam)); return TRUE;)
#define ON_WM_DESTROY() ZORV_ON_WM(WM_DESTROY, self->OnDestroy(); return TRUE;)
#define ON_WM_CLOSE() ZORV_ON_WM(WM_CLOSE, self->OnClose(); return TRUE;)
// An answer of 0 refuses the end of the session.
#define ON_WM_QUERYENDSESSION() ZORV_ON_WM(WM_QUERYENDSESSION, call.result = self->OnQueryEndSession(); return TRUE;)
#define ON_WM_ENDSESSION() ZORV_ON_WM(WM_ENDSESSION, self->OnEndSession(static_cast<BOOL>(call.wParam)); return TRUE;)
#define ON_WM_SIZE() \
    ZORV_ON_WM(WM_SIZE, self->OnSize(static_cast<UINT>(call.wParam), (int)(short)LOWORD(call.lParam), \
                                      (int)(short)HIWORD(call.lParam)); return TRUE;)
// The casts through short keep the sign: a window left of the screen origin has an x such as
// 0xFFF6, which must arrive as -10 and not 65526.
#define ON_WM_MOVE() \
    ZORV_ON_WM(WM_MOVE, self->OnMove((int)(short)LOWORD(call.lParam), (int)(short)HIWORD(call.lParam)); return TRUE;)
#define ON_WM_PAINT() ZORV_ON_WM(WM_PAINT, self->OnPaint(); return TRUE;)
// A nonzero answer says that the background has been erased.
#define ON_WM_ERASEBKGND() \
    ZORV_ON_WM(WM_ERASEBKGND, call.result = self->OnEraseBkgnd(CDC::FromHandle(reinterpret_cast<HDC>(call.wParam))); return TRUE;)
#define ON_WM_SHOWWINDOW() \
    ZORV_ON_WM(WM_SHOWWINDOW, self->OnShowWindow(static_cast<BOOL>(call.wParam), static_cast<UINT>(call.lParam)); return TRUE;)
// wParam is the window that loses the focus here, and the one that gains it in ON_WM_KILLFOCUS; it
// can be null.
#define ON_WM_SETFOCUS() \
    ZORV_ON_WM(WM_SETFOCUS, self->OnSetFocus(CWnd::FromHandle(reinterpret_cast<HWND>(call.wParam))); return TRUE;)
#define ON_WM_KILLFOCUS() \
    ZORV_ON_WM(WM_KILLFOCUS, self->OnKillFocus(CWnd::FromHandle(reinterpret_cast<HWND>(call.wParam))); return TRUE;)
#define ON_WM_TIMER() ZORV_ON_WM(WM_TIMER, self->OnTimer(static_cast<UINT_PTR>(call.wParam)); return TRUE;)
// The handler argument is a bare member name, placed after self->, and wParam carries the MK_ key
// and button flags.
#define ZORV_ON_WM_MOUSE(message, handler) \
    ZORV_ON_WM(message, self->handler(static_cast<UINT>(call.wParam), ZORV_WM_POINT); return TRUE;)
#define ON_WM_MOUSEMOVE() ZORV_ON_WM_MOUSE(WM_MOUSEMOVE, OnMouseMove)
#define ON_WM_LBUTTONDOWN() ZORV_ON_WM_MOUSE(WM_LBUTTONDOWN, OnLButtonDown)
#define ON_WM_LBUTTONUP() ZORV_ON_WM_MOUSE(WM_LBUTTONUP, OnLButtonUp)
#define ON_WM_LBUTTONDBLCLK() ZORV_ON_WM_MOUSE(WM_LBUTTONDBLCLK, OnLButtonDblClk)
#define ON_WM_RBUTTONDOWN() ZORV_ON_WM_MOUSE(WM_RBUTTONDOWN, OnRButtonDown)
#define ON_WM_RBUTTONUP() ZORV_ON_WM_MOUSE(WM_RBUTTONUP, OnRButtonUp)
#define ON_WM_RBUTTONDBLCLK() ZORV_ON_WM_MOUSE(WM_RBUTTONDBLCLK, OnRButtonDblClk)
#define ON_WM_MBUTTONDOWN() ZORV_ON_WM_MOUSE(WM_MBUTTONDOWN, OnMButtonDown)
#define ON_WM_MBUTTONUP() ZORV_ON_WM_MOUSE(WM_MBUTTONUP, OnMButtonUp)
// The delta is the signed high word of wParam: 0xFF880008 gives -120 with key state 8. Unlike the
// button messages, the point is in screen coordinates.
#define ON_WM_MOUSEWHEEL()                                                                          \
    ZORV_ON_WM(WM_MOUSEWHEEL, call.result = self->OnMouseWheel(GET_KEYSTATE_WPARAM(call.wParam),    \
                                  GET_WHEEL_DELTA_WPARAM(call.wParam), ZORV_WM_POINT); return TRUE;)
// The low word of lParam is the repeat count and the high word the flags, so 0x001E0001 gives
// count 1 and flags 0x1E. Bit 30 of lParam, the previous key state, is therefore bit 14 of the
// flags.
#define ZORV_ON_WM_KEY(message, handler)                                                            \
    ZORV_ON_WM(message, self->handler(static_cast<UINT>(call.wParam), LOWORD(call.lParam),          \
                                      HIWORD(call.lParam)); return TRUE;)
#define ON_WM_KEYDOWN() ZORV_ON_WM_KEY(WM_KEYDOWN, OnKeyDown)
#define ON_WM_KEYUP() ZORV_ON_WM_KEY(WM_KEYUP, OnKeyUp)
#define ON_WM_CHAR() ZORV_ON_WM_KEY(WM_CHAR, OnChar)
// The point is in screen coordinates, and is (-1, -1) when the menu was asked for from the
// keyboard.
#define ON_WM_CONTEXTMENU()                                                                         \
    ZORV_ON_WM(WM_CONTEXTMENU, self->OnContextMenu(CWnd::FromHandle(reinterpret_cast<HWND>(call.wParam)), \
                                   ZORV_WM_POINT); return TRUE;)
// The low word is the hit-test code and the high word the mouse message that led to the request.
#define ON_WM_SETCURSOR()                                                                           \
    ZORV_ON_WM(WM_SETCURSOR, call.result = self->OnSetCursor(CWnd::FromHandle(reinterpret_cast<HWND>(call.wParam)), \
                                 LOWORD(call.lParam), HIWORD(call.lParam)); return TRUE;)
#define ON_WM_HSCROLL() \
    ZORV_ON_WM(WM_HSCROLL, self->OnHScroll(LOWORD(call.wParam), HIWORD(call.wParam), nullptr); return TRUE;)
#define ON_WM_VSCROLL() \
    ZORV_ON_WM(WM_VSCROLL, self->OnVScroll(LOWORD(call.wParam), HIWORD(call.wParam), nullptr); return TRUE;)
#define ON_WM_CAPTURECHANGED() \
    ZORV_ON_WM(WM_CAPTURECHANGED, self->OnCaptureChanged(CWnd::FromHandle(reinterpret_cast<HWND>(call.lParam))); return TRUE;)
#define ON_WM_GETDLGCODE() ZORV_ON_WM(WM_GETDLGCODE, call.result = self->OnGetDlgCode(); return TRUE;)
#define ON_WM_SYSCOLORCHANGE() ZORV_ON_WM(WM_SYSCOLORCHANGE, self->OnSysColorChange(); return TRUE;)
#define ON_WM_NCHITTEST() \
    ZORV_ON_WM(WM_NCHITTEST, call.result = self->OnNcHitTest(ZORV_WM_POINT); return TRUE;)
#define ON_WM_ENABLE() ZORV_ON_WM(WM_ENABLE, self->OnEnable(static_cast<BOOL>(call.wParam)); return TRUE;)
// The low word of wParam is the activation state; a nonzero high word means that the window is
// minimized.
#define ON_WM_ACTIVATE()                                                                            \
    ZORV_ON_WM(WM_ACTIVATE, self->OnActivate(LOWORD(call.wParam), CWnd::FromHandle(reinterpret_cast<HWND>(call.lParam)), \
                                HIWORD(call.wParam) != 0); return TRUE;)

// WM_CTLCOLORMSGBOX to WM_CTLCOLORSTATIC, each with its CTLCOLOR_ kind (0 to 6).
#ifndef CTLCOLOR_MSGBOX
#define CTLCOLOR_MSGBOX 0
// These values must equal the distance of each message from WM_CTLCOLORMSGBOX, because
// ZORV_ON_CTLCOLOR computes the kind by subtraction: 0x0138 - 0x0132 = 6 for WM_CTLCOLORSTATIC.
#define CTLCOLOR_EDIT 1
#define CTLCOLOR_LISTBOX 2
#define CTLCOLOR_BTN 3
#define CTLCOLOR_DLG 4
#define CTLCOLOR_SCROLLBAR 5
#define CTLCOLOR_STATIC 6
#endif
#define ZORV_ON_CTLCOLOR(message)                                                                   \
    ZORV_ON_WM(message, call.result = reinterpret_cast<LRESULT>(self->OnCtlColor(                   \
                            CDC::FromHandle(reinterpret_cast<HDC>(call.wParam)),                    \
                            CWnd::FromHandle(reinterpret_cast<HWND>(call.lParam)),                  \
                            static_cast<UINT>((message) - WM_CTLCOLORMSGBOX))); return TRUE;)
// One map line expands to seven entries that share the handler OnCtlColor, which tells them apart
// by its last argument.
#define ON_WM_CTLCOLOR()                                                                            \
    ZORV_ON_CTLCOLOR(WM_CTLCOLORMSGBOX) ZORV_ON_CTLCOLOR(WM_CTLCOLOREDIT)                           \
    ZORV_ON_CTLCOLOR(WM_CTLCOLORLISTBOX) ZORV_ON_CTLCOLOR(WM_CTLCOLORBTN)                           \
    ZORV_ON_CTLCOLOR(WM_CTLCOLORDLG) ZORV_ON_CTLCOLOR(WM_CTLCOLORSCROLLBAR)                         \
    ZORV_ON_CTLCOLOR(WM_CTLCOLORSTATIC)
