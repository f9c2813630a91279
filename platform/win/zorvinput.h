#pragma once
// How input reaches our queue, and how a waiting GetMessageW gets more of it.
//
// A host (the Qt host widget) or a test script injects raw input events. They wait in the
// queue's input list and become mouse or keyboard messages when retrieved: a mouse event goes to
// the capture window if there is one (with coordinates relative to its client area), otherwise
// to the window it was injected for; a key event goes to the focus window, otherwise to the
// window it was injected for. Each event carries the key state of its moment, which GetKeyState
// answers once the message has been retrieved.
//
// When GetMessageW finds nothing to return it asks the installed waiter for more. A waiter that
// can bring no more input (an exhausted test script, or none installed) makes GetMessageW throw
// CZorvInputExhausted instead of blocking for ever.
#include "win/winuser.h"

#include <functional>
#include <stdexcept>
#include <string>

class CZorvInputExhausted : public std::runtime_error {
public:
    explicit CZorvInputExhausted(const std::string& what) : std::runtime_error(what) {}
};

class CZorvQueueWaiter {
public:
    virtual ~CZorvQueueWaiter() = default;
    // Waits until input may have arrived or `timeoutMs` passed (-1: no time limit).
    // Returns false when no more input can arrive.
    virtual bool Wait(int timeoutMs) = 0;
};

// The milliseconds until the next of our timers is due (0: one is due now; -1: there is none).
int ZorvWinNextTimerDelay();

// Installs the waiter (nullptr: none); returns the previous one. The waiter is not owned.
CZorvQueueWaiter* ZorvSetQueueWaiter(CZorvQueueWaiter* waiter);
CZorvQueueWaiter* ZorvGetQueueWaiter();

// Mouse events. `window` is the window under the pointer; x and y are relative to its client area.
// `message` is one of WM_MOUSEMOVE, WM_LBUTTONDOWN ... WM_MBUTTONDBLCLK. A double click becomes a
// button-down message when the window's class lacks CS_DBLCLKS.
void ZorvInjectMouse(HWND window, UINT message, int x, int y);
// A wheel turn of `delta` (multiples of WHEEL_DELTA) at a client point of `window`.
void ZorvInjectMouseWheel(HWND window, int x, int y, int delta);
// A key going down or up. `text` is the character the keyboard layout gives for it (0: none
// known; TranslateMessage then derives it from the key code and the modifier state).
void ZorvInjectKey(HWND window, int virtualKey, bool down, char32_t text = 0);
// A committed input-method string: WM_IME_COMPOSITION with GCS_RESULTSTR to the focus window
// (else `window`); ImmGetCompositionStringW answers the text while the message is handled.
void ZorvInjectImeResult(HWND window, const std::wstring& text);
// Sets the held state of a key or mouse button without a message (a key held since before).
void ZorvSetKeyHeld(int virtualKey, bool down);

// Places a top-level window on the screen (its client origin in screen coordinates).
void ZorvSetWindowScreenOrigin(HWND window, POINT origin);
// Lets whoever presents a window on the screen (a host widget) answer where its client area is,
// each time it is asked (screen coordinates): ClientToScreen and ScreenToClient of the window and
// of its children then follow the real place, wherever a layout put it. An empty function
// takes it back.
void ZorvSetWindowScreenOriginSource(HWND window, std::function<POINT()> origin);
// Where the client area of `window` lies in the client area of its ancestor `ancestor`, from the
// windows' own places alone (whoever presents them); false when `ancestor` is not an ancestor.
bool ZorvClientOffsetIn(HWND window, HWND ancestor, POINT& offset);

// The pointer is now over `window` (nullptr: over none of our windows). A window that asked to
// hear when the pointer leaves it (TrackMouseEvent) is posted WM_MOUSELEAVE when `window` is
// another one. Mouse input injected for a window notes it over that window when its point lies
// within the window (input for a window holding the mouse may come from elsewhere).
void ZorvNoteMouseOver(HWND window);
// The pointer left the windows that a host presents (`presented` and its children) for a place
// that is not ours: a window among them that tracks the pointer hears that it left.
void ZorvNoteMouseLeftHost(HWND presented);

// Records where the pointer is (screen coordinates) without a message: input that reached a Qt
// widget standing in for one of our windows, so that GetCursorPos answers the point of a click
// while the control notifies its parent.
void ZorvNoteCursorPos(POINT screen);

// Cursors: the resource id of a cursor handle (IDC_* number, or the id given to ZorvCreateCursor),
// 0 for none. ZorvCreateCursor makes a host-defined cursor with an id of the caller's choice.
int ZorvCursorId(HCURSOR cursor);
HCURSOR ZorvCreateCursor(int id);

// The clock of GetTickCount, message times and timers (milliseconds). nullptr restores the
// steady clock. Tests use it to drive timers.
using ZorvTickSource = DWORD (*)();
void ZorvSetTickSource(ZorvTickSource source);

// True when a message is waiting (posted, input, paint or due timer) for any window.
bool ZorvQueueHasMessages();
// True while a loop of ours waits in GetMessageW for the waiter (it takes what arrives).
bool ZorvQueueLoopWaiting();

// Destroys every window of the thread and clears the queue, timers, capture, focus, cursor and
// key state. For tests that must start from nothing.
void ZorvResetWindowState();
