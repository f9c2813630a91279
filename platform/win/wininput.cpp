// Input state: injection of raw input, capture, focus, cursors, cursor position and key state.
#include "win/zorvwindowstate.h"

#include <algorithm>
#include <deque>

struct HICON__ {
    int id;
};

namespace {

std::deque<HICON__>& CursorStore()
{
    // A deque does not move its elements when it grows at the back, and nothing here erases from
    // it, so a handle once given out stays valid.
    static std::deque<HICON__> store;
    return store;
}

// The first request for an id stores an entry and later ones find it, so equal ids give equal
// pointers and SetCursor can compare handles directly.
HCURSOR CursorForId(int id)
{
    for (HICON__& c : CursorStore())
        if (c.id == id)
            return &c;
    CursorStore().push_back(HICON__{id});
    return &CursorStore().back();
}

// Stamps the event with the time and a snapshot of asyncKeys, then queues it. The snapshot becomes
// the message's key state at retrieval, so callers must update asyncKeys first.
void Push(CZorvInputEvent ev)
{
    auto& st = CZorvWindowState::Get();
    ev.time = static_cast<DWORD>(st.Now());
    ev.keys = st.asyncKeys;
    // A move that finds the previous move still waiting replaces it, as Win32 combines them.
    if (ev.message == WM_MOUSEMOVE && !st.input.empty() && st.input.back().message == WM_MOUSEMOVE
        && st.input.back().window == ev.window) {
        // The newest time, keys and position win, and the listeners are not told, since the queue
        // has not grown.
        st.input.back() = std::move(ev);
        return;
    }
    bool wasEmpty = st.input.empty();
    st.input.push_back(std::move(ev));
    st.NoteQueueGrew(wasEmpty);
}

// Sets or clears the held bit (0x80) and keeps the toggle bit (0x01). Auto-repeat does not toggle:
// from 0x00 a press gives 0x81, a repeat leaves 0x81 and the release gives 0x01. Codes outside 0
// to 255 are ignored.
void SetHeld(std::array<BYTE, 256>& keys, int vk, bool down)
{
    if (vk < 0 || vk > 255)
        return;
    if (down && !(keys[vk] & 0x80))
        keys[vk] ^= 0x01; // each press flips the toggle state
    keys[vk] = static_cast<BYTE>(down ? (keys[vk] | 0x80) : (keys[vk] & ~0x80));
    // The side-specific keys also hold the generic one.
    if (vk == VK_LSHIFT || vk == VK_RSHIFT)
        SetHeld(keys, VK_SHIFT, down || (keys[vk == VK_LSHIFT ? VK_RSHIFT : VK_LSHIFT] & 0x80));
    // Releasing one Ctrl while the other is held passes true for the generic key, so VK_CONTROL
    // goes up only with the second one.
    if (vk == VK_LCONTROL || vk == VK_RCONTROL)
        SetHeld(keys, VK_CONTROL, down || (keys[vk == VK_LCONTROL ? VK_RCONTROL : VK_LCONTROL] & 0x80));
    if (vk == VK_LMENU || vk == VK_RMENU)
        SetHeld(keys, VK_MENU, down || (keys[vk == VK_LMENU ? VK_RMENU : VK_LMENU] & 0x80));
}

POINT ToScreen(HWND window, int x, int y)
{
    POINT p{x, y};
    // If the conversion fails, the point is used as it stands, as screen coordinates.
    if (!ClientToScreen(window, &p))
        p = POINT{x, y};
    return p;
}

} // namespace

void ZorvWinResetCursors()
{
    CZorvWindowState::Get().cursor = nullptr;
}

// Records the button state, settles leave tracking and queues the event in screen coordinates.
// Client coordinates are worked out at retrieval, because the capture may by then send the message
// to another window.
void ZorvInjectMouse(HWND window, UINT message, int x, int y)
{
    if (message < WM_MOUSEFIRST || message > WM_MBUTTONDBLCLK)
        return;
    auto& st = CZorvWindowState::Get();
    POINT screen = ToScreen(window, x, y);
    // This must come before Push takes its snapshot: a button-down then carries its own button
    // flag and a button-up no longer does.
    switch (message) {
    case WM_LBUTTONDOWN: case WM_LBUTTONDBLCLK: SetHeld(st.asyncKeys, VK_LBUTTON, true); break;
    case WM_LBUTTONUP: SetHeld(st.asyncKeys, VK_LBUTTON, false); break;
    case WM_RBUTTONDOWN: case WM_RBUTTONDBLCLK: SetHeld(st.asyncKeys, VK_RBUTTON, true); break;
    case WM_RBUTTONUP: SetHeld(st.asyncKeys, VK_RBUTTON, false); break;
    case WM_MBUTTONDOWN: case WM_MBUTTONDBLCLK: SetHeld(st.asyncKeys, VK_MBUTTON, true); break;
    case WM_MBUTTONUP: SetHeld(st.asyncKeys, VK_MBUTTON, false); break;
    default: break;
    }
    // Input for a window that holds the mouse may come from anywhere on the screen: the pointer
    // is over the window only when the point lies within it.
    RECT area{};
    const bool within = GetWindowRect(window, &area) && screen.x >= area.left && screen.x < area.right
        && screen.y >= area.top && screen.y < area.bottom;
    ZorvNoteMouseOver(within ? window : nullptr);
    CZorvInputEvent ev;
    ev.message = message;
    ev.window = window;
    ev.screen = screen;
    Push(std::move(ev));
}

// Ends leave tracking once the pointer is over something other than the tracked window. A request
// works once: it is cleared before WM_MOUSELEAVE is posted, and the window must call
// TrackMouseEvent again to hear of another leave.
void ZorvNoteMouseOver(HWND window)
{
    auto& st = CZorvWindowState::Get();
    const HWND tracked = st.mouseLeaveWindow;
    if (!tracked || tracked == window)
        return;
    st.mouseLeaveWindow = nullptr;
    if (st.Find(tracked))
        PostMessageW(tracked, WM_MOUSELEAVE, 0, 0);
}

void ZorvNoteMouseLeftHost(HWND presented)
{
    const HWND tracked = CZorvWindowState::Get().mouseLeaveWindow;
    if (tracked && (tracked == presented || IsChild(presented, tracked)))
        ZorvNoteMouseOver(nullptr);
}

// There is one leave request for the whole state. TME_CANCEL returns TRUE even when another window
// holds the request, which then stays in place.
BOOL TrackMouseEvent(LPTRACKMOUSEEVENT track)
{
    auto& st = CZorvWindowState::Get();
    if (!track || !(track->dwFlags & TME_LEAVE) || !st.Find(track->hwndTrack))
        return FALSE;
    if (track->dwFlags & TME_CANCEL) {
        if (st.mouseLeaveWindow == track->hwndTrack)
            st.mouseLeaveWindow = nullptr;
        return TRUE;
    }
    // A window asked for already hears of the leave, as Win32 tells the earlier one.
    if (st.mouseLeaveWindow && st.mouseLeaveWindow != track->hwndTrack)
        ZorvNoteMouseOver(track->hwndTrack);
    st.mouseLeaveWindow = track->hwndTrack;
    return TRUE;
}

void ZorvInjectMouseWheel(HWND window, int x, int y, int delta)
{
    CZorvInputEvent ev;
    ev.message = WM_MOUSEWHEEL;
    ev.window = window;
    ev.screen = ToScreen(window, x, y);
    // The signed delta goes in the high half: 120 gives 0x00780000 and -120 gives 0xFF880000.
    // InputToMessage adds the button flags in the low half.
    ev.wParam = MAKEWPARAM(0, static_cast<short>(delta));
    Push(std::move(ev));
}

void ZorvInjectKey(HWND window, int virtualKey, bool down, char32_t text)
{
    if (virtualKey <= 0 || virtualKey > 255)
        return;
    auto& st = CZorvWindowState::Get();
    // Read before SetHeld overwrites it, because bit 30 of lParam reports whether the key was
    // already down.
    bool wasDown = st.asyncKeys[virtualKey] & 0x80;
    SetHeld(st.asyncKeys, virtualKey, down);
    bool alt = st.asyncKeys[VK_MENU] & 0x80;
    CZorvInputEvent ev;
    ev.window = window;
    ev.screen = st.cursorPos;
    bool sys = alt || virtualKey == VK_F10 || virtualKey == VK_MENU;
    ev.message = down ? (sys ? WM_SYSKEYDOWN : WM_KEYDOWN) : (sys ? WM_SYSKEYUP : WM_KEYUP);
    ev.wParam = static_cast<WPARAM>(virtualKey);
    // Bit 29 marks Alt, bit 30 the previous state and bit 31 a release. Without Alt, a first press
    // gives 0x00000001, a repeat 0x40000001 and a release 0xC0000001.
    DWORD flags = 1; // repeat count
    if (alt)
        flags |= 1u << 29;
    if (wasDown)
        flags |= 1u << 30;
    if (!down)
        flags |= 1u << 31 | 1u << 30;
    ev.lParam = static_cast<LPARAM>(flags);
    ev.text = down ? text : 0;
    Push(std::move(ev));
}

// The whole string rides in imeText and is copied to the target window when the event is
// retrieved, where ImmGetCompositionStringW reads it. wParam holds just the last unit, or 0 for
// empty text.
void ZorvInjectImeResult(HWND window, const std::wstring& text)
{
    CZorvInputEvent ev;
    ev.message = WM_IME_COMPOSITION;
    ev.window = window;
    ev.screen = CZorvWindowState::Get().cursorPos;
    ev.wParam = text.empty() ? 0 : static_cast<WPARAM>(text.back());
    ev.lParam = GCS_RESULTSTR;
    ev.imeText = text;
    Push(std::move(ev));
}

// Changes both key tables at once and queues no message, so GetKeyState and GetAsyncKeyState agree
// straight away.
void ZorvSetKeyHeld(int virtualKey, bool down)
{
    auto& st = CZorvWindowState::Get();
    SetHeld(st.asyncKeys, virtualKey, down);
    SetHeld(st.keys, virtualKey, down);
}

HWND SetCapture(HWND hwnd)
{
    auto& st = CZorvWindowState::Get();
    HWND prev = st.Find(st.capture) ? st.capture : nullptr;
    if (!st.Find(hwnd))
        return prev;
    if (prev == hwnd)
        return prev;
    // Stored before WM_CAPTURECHANGED is sent, so the old window's handler already sees the new
    // holder.
    st.capture = hwnd;
    if (prev)
        SendMessageW(prev, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(hwnd));
    st.Notify([&](CZorvWindowListener* l) { l->OnCaptureChanged(hwnd); });
    return prev;
}

HWND GetCapture()
{
    auto& st = CZorvWindowState::Get();
    return st.Find(st.capture) ? st.capture : nullptr;
}

BOOL ReleaseCapture()
{
    auto& st = CZorvWindowState::Get();
    HWND old = st.capture;
    if (!old)
        return TRUE;
    // Cleared before the message goes out, so a handler that calls ReleaseCapture again returns at
    // once instead of recursing.
    st.capture = nullptr;
    if (st.Find(old))
        SendMessageW(old, WM_CAPTURECHANGED, 0, 0);
    st.Notify([&](CZorvWindowListener* l) { l->OnCaptureChanged(nullptr); });
    return TRUE;
}

HWND SetFocus(HWND hwnd)
{
    auto& st = CZorvWindowState::Get();
    HWND prev = st.Find(st.focus) ? st.focus : nullptr;
    if (hwnd && !st.Find(hwnd))
        return nullptr;
    if (prev == hwnd)
        return prev;
    st.focus = hwnd;
    if (prev)
        SendMessageW(prev, WM_KILLFOCUS, reinterpret_cast<WPARAM>(hwnd), 0);
    // The WM_KILLFOCUS handler may have destroyed the new window or moved the focus elsewhere, so
    // both are checked again.
    if (hwnd && st.Find(hwnd) && st.focus == hwnd)
        SendMessageW(hwnd, WM_SETFOCUS, reinterpret_cast<WPARAM>(prev), 0);
    return prev;
}

HWND GetFocus()
{
    auto& st = CZorvWindowState::Get();
    return st.Find(st.focus) ? st.focus : nullptr;
}

HWND GetActiveWindow()
{
    auto& st = CZorvWindowState::Get();
    return st.Find(st.active) ? st.active : nullptr;
}

// Just records the window: no message is sent and the focus does not move.
HWND SetActiveWindow(HWND hwnd)
{
    auto& st = CZorvWindowState::Get();
    HWND prev = GetActiveWindow();
    if (hwnd && !st.Find(hwnd))
        return nullptr;
    st.active = hwnd;
    return prev;
}

HCURSOR SetCursor(HCURSOR cursor)
{
    auto& st = CZorvWindowState::Get();
    HCURSOR prev = st.cursor;
    st.cursor = cursor;
    if (prev != cursor)
        st.Notify([&](CZorvWindowListener* l) { l->OnCursorChanged(cursor); });
    return prev;
}

HCURSOR GetCursor()
{
    return CZorvWindowState::Get().cursor;
}

HCURSOR LoadCursorW(HINSTANCE instance, LPCWSTR name)
{
    if (instance || !IS_INTRESOURCE(name))
        return nullptr; // no cursor resources of our own
    int id = static_cast<int>(reinterpret_cast<ULONG_PTR>(name));
    if (id < 32512 || id > 32651)
        return nullptr;
    return CursorForId(id);
}

int ZorvCursorId(HCURSOR cursor)
{
    return cursor ? cursor->id : 0;
}

HCURSOR ZorvCreateCursor(int id)
{
    return CursorForId(id);
}

BOOL GetCursorPos(LPPOINT point)
{
    if (!point)
        return FALSE;
    *point = CZorvWindowState::Get().cursorPos;
    return TRUE;
}

BOOL SetCursorPos(int x, int y)
{
    auto& st = CZorvWindowState::Get();
    if (st.clipActive) {
        // The right and bottom edges are exclusive: with left 10 and right 20, x = 25 becomes 19.
        // The inner max keeps the upper bound from falling below the lower one for an empty
        // rectangle, which std::clamp does not allow.
        x = std::clamp<int>(x, st.clip.left, std::max(st.clip.left, st.clip.right - 1));
        y = std::clamp<int>(y, st.clip.top, std::max(st.clip.top, st.clip.bottom - 1));
    }
    st.cursorPos = POINT{x, y};
    st.Notify([&](CZorvWindowListener* l) { l->OnCursorMoved(POINT{x, y}); });
    // The move reaches the capture window (or the window under the pointer) as a mouse message.
    CZorvInputEvent ev;
    ev.message = WM_MOUSEMOVE;
    ev.window = st.Find(st.capture) ? st.capture : WindowFromPoint(POINT{x, y});
    ev.screen = POINT{x, y};
    if (ev.window)
        Push(std::move(ev));
    return TRUE;
}

// Unlike SetCursorPos, this neither tells the listeners nor queues a move.
void ZorvNoteCursorPos(POINT screen)
{
    CZorvWindowState::Get().cursorPos = screen;
}

// Does not move the cursor itself; SetCursorPos applies the limit on its next call.
BOOL ClipCursor(const RECT* rect)
{
    auto& st = CZorvWindowState::Get();
    st.clipActive = rect != nullptr;
    if (rect)
        st.clip = *rect;
    return TRUE;
}

BOOL GetClipCursor(LPRECT rect)
{
    if (!rect)
        return FALSE;
    auto& st = CZorvWindowState::Get();
    *rect = st.clipActive ? st.clip : RECT{-32768, -32768, 32767, 32767};
    return TRUE;
}

// Reads the table that TakeInput replaces with the snapshot of each event it removes, so the
// answer fits the message being handled. A held key gives -128, or -127 when it is also toggled.
SHORT GetKeyState(int virtualKey)
{
    if (virtualKey < 0 || virtualKey > 255)
        return 0;
    BYTE k = CZorvWindowState::Get().keys[virtualKey];
    SHORT down = (k & 0x80) ? static_cast<SHORT>(-128) : 0;
    return static_cast<SHORT>(down | (k & 0x01));
}

// Reads the table changed at injection, so it can run ahead of GetKeyState while events wait in
// the queue.
SHORT GetAsyncKeyState(int virtualKey)
{
    if (virtualKey < 0 || virtualKey > 255)
        return 0;
    return (CZorvWindowState::Get().asyncKeys[virtualKey] & 0x80) ? static_cast<SHORT>(0x8000) : 0;
}

void ZorvWinClearInput()
{
    CZorvWindowState::Get().input.clear();
}

// The context is the window handle itself under another type, so there is nothing to allocate or
// free.
HIMC ImmGetContext(HWND hwnd)
{
    return IsWindow(hwnd) ? reinterpret_cast<HIMC>(hwnd) : nullptr;
}

BOOL ImmReleaseContext(HWND hwnd, HIMC context)
{
    return IsWindow(hwnd) && context == reinterpret_cast<HIMC>(hwnd);
}

// Without a buffer, or with a size of 0, returns the bytes needed. Otherwise copies as many whole
// units as fit and returns the bytes written; no terminator is added.
LONG ImmGetCompositionStringW(HIMC context, DWORD index, LPVOID buffer, DWORD bufferBytes)
{
    CZorvWindow* w = CZorvWindowState::Get().Find(reinterpret_cast<HWND>(context));
    if (!w || index != GCS_RESULTSTR)
        return 0;
    std::size_t bytes = w->imeResult.size() * sizeof(wchar_t);
    if (bufferBytes == 0 || !buffer)
        return static_cast<LONG>(bytes);
    std::size_t units = std::min<std::size_t>(w->imeResult.size(), bufferBytes / sizeof(wchar_t));
    std::copy_n(w->imeResult.data(), units, static_cast<wchar_t*>(buffer));
    return static_cast<LONG>(units * sizeof(wchar_t));
}
