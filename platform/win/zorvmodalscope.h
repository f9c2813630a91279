#pragma once
// Modal stretches of work on this thread, and closing a window while one is open.
//
// A modal scope is open while code works on a window and may run a message loop meanwhile: a
// command of the drawing library waiting for a point, a dialog or a message box shown over a view,
// a popup menu. A window closed from inside such a loop (its close box, a menu command, the end of
// the session) must not be destroyed at once: once the loop returns, the code that opened the
// scope goes on using what the window shows. Whoever closes asks instead (ZorvEndModalScopesThen):
// every open scope ends as its Esc or Cancel ends it, a scope opened meanwhile ends at once, and
// the closing is carried out from the program's own loop once no scope is open any more.
#include "win/winuser.h"

#include <functional>

// The thread message that carries out what waited for the scopes (DispatchMessageW runs it).
inline constexpr UINT ZORV_WM_MODALSCOPESENDED = 0x037F;

class CZorvModalScope {
public:
    // `window`: the window the scope's code works on (a command's view, a dialog's parent);
    // closing it, or a window it lies in, waits for the scope. nullptr: the program as a whole
    // (closing a top-level window waits, closing a window inside one does not).
    // `end`: ends the scope's loop as its Cancel would (a box answered, a menu closed); a loop that
    // asks ZorvModalScopesEnding() after each message needs none.
    explicit CZorvModalScope(HWND window = nullptr, std::function<void()> end = nullptr);
    ~CZorvModalScope();
    CZorvModalScope(const CZorvModalScope&) = delete;
    CZorvModalScope& operator=(const CZorvModalScope&) = delete;

private:
    friend void ZorvEndModalScopesThen(std::function<void()> then);
    friend bool ZorvModalScopeOpenIn(HWND window);
    HWND m_window;
    std::function<void()> m_end;
    bool m_ended = false;
};

// Whether closing `window` has to wait: a scope is open whose window is `window` or lies in it
// (a scope of the program as a whole counts for top-level windows).
bool ZorvModalScopeOpenIn(HWND window);
// Whether the open scopes were asked to end: a loop ends at its next message as cancelled, and a
// scope opened now ends at once (a dialog is not shown, a box answers as its close box would).
bool ZorvModalScopesEnding();
// Ends every open scope as cancelled (innermost first) and runs `then` from the program's loop
// once none is open (posted as ZORV_WM_MODALSCOPESENDED); the request stands until then.
void ZorvEndModalScopesThen(std::function<void()> then);
// Runs what waited for the scopes when none is open any more (the thread message's dispatch).
void ZorvRunAfterModalScopes();
// Forgets every scope and what waited for them (the window layer's reset).
void ZorvResetModalScopes();
