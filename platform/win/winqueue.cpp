// The thread's message queue: sending, posting, retrieval in Win32's order, translation, dispatch.
#include "win/zorvmodalscope.h"
#include "win/zorvwindowstate.h"

#include <chrono>
#include <thread>

namespace {

// A filter of -1 accepts only messages without a window, null accepts them all, and another handle
// must match exactly, so children are not included. A range of 0 to 0 lets every message through;
// a max of 0 with a nonzero min means no upper limit.
bool MatchesFilter(HWND msgHwnd, UINT message, HWND filter, UINT min, UINT max)
{
    if (filter == reinterpret_cast<HWND>(-1)) {
        if (msgHwnd)
            return false;
    } else if (filter && msgHwnd != filter) {
        return false;
    }
    if (min == 0 && max == 0)
        return true;
    if (max == 0)
        max = 0xFFFFFFFFu;
    return message >= min && message <= max;
}

// Callers pass the event's own snapshot, not the live table, so the flags describe the moment of
// the input.
WPARAM MouseKeyFlags(const std::array<BYTE, 256>& keys)
{
    WPARAM mk = 0;
    if (keys[VK_LBUTTON] & 0x80) mk |= MK_LBUTTON;
    if (keys[VK_RBUTTON] & 0x80) mk |= MK_RBUTTON;
    if (keys[VK_MBUTTON] & 0x80) mk |= MK_MBUTTON;
    if (keys[VK_XBUTTON1] & 0x80) mk |= MK_XBUTTON1;
    if (keys[VK_XBUTTON2] & 0x80) mk |= MK_XBUTTON2;
    if (keys[VK_SHIFT] & 0x80) mk |= MK_SHIFT;
    if (keys[VK_CONTROL] & 0x80) mk |= MK_CONTROL;
    return mk;
}

bool IsMouseMessage(UINT m)
{
    return m >= WM_MOUSEFIRST && m <= WM_MOUSELAST;
}

// Turns a raw input event into the message it becomes now (capture and focus as they are now).
// Returns false when the event has no live target any more.
bool InputToMessage(CZorvWindowState& st, const CZorvInputEvent& ev, MSG* msg)
{
    HWND target = nullptr;
    *msg = MSG{};
    msg->time = ev.time;
    msg->pt = ev.screen;
    if (ev.message == WM_MOUSEWHEEL || ev.message == WM_MOUSEHWHEEL) {
        // The wheel turns what is under the pointer: the focus window when it lies in the window
        // the wheel was turned over (the window or one of its children), else that window.
        const bool focusInside = st.Find(st.focus) && st.Find(ev.window) &&
                                 (st.focus == ev.window || IsChild(ev.window, st.focus));
        if (focusInside || (!st.Find(ev.window) && st.Find(st.focus)))
            target = st.focus;
        else
            target = st.Find(ev.window) ? ev.window : WindowFromPoint(ev.screen);
        if (!target)
            return false;
        msg->hwnd = target;
        msg->message = ev.message;
        // The delta stays in the high half and the button flags fill the low one. Wheel positions
        // are in screen coordinates, unlike those of the other mouse messages below.
        msg->wParam = MAKEWPARAM(MouseKeyFlags(ev.keys), HIWORD(ev.wParam));
        msg->lParam = MAKELPARAM(ev.screen.x, ev.screen.y);
        return true;
    }
    if (IsMouseMessage(ev.message)) {
        if (st.Find(st.capture))
            target = st.capture;
        else if (ev.window)
            target = ev.window; // dropped below when it no longer exists
        else
            target = WindowFromPoint(ev.screen);
        CZorvWindow* w = st.Find(target);
        if (!w)
            return false;
        UINT m = ev.message;
        // Windows without CS_DBLCLKS get a plain press instead: WM_LBUTTONDBLCLK (0x0203) less 2
        // is WM_LBUTTONDOWN (0x0201), and the right and middle buttons have the same spacing.
        if ((m == WM_LBUTTONDBLCLK || m == WM_RBUTTONDBLCLK || m == WM_MBUTTONDBLCLK) && !(w->cls->style & CS_DBLCLKS))
            m = m - 2; // the matching button-down message
        // Positions are relative to the final target, which may be the capture window rather than
        // the one the event was injected for. They can be negative there; GET_X_LPARAM and
        // GET_Y_LPARAM restore the sign.
        POINT o = st.ClientOriginOnScreen(*w);
        msg->hwnd = target;
        msg->message = m;
        msg->wParam = MouseKeyFlags(ev.keys);
        msg->lParam = MAKELPARAM(ev.screen.x - o.x, ev.screen.y - o.y);
        return true;
    }
    // Keyboard and input-method events go to the focus window.
    target = st.Find(st.focus) ? st.focus : ev.window;
    // Without a live focus window, the event falls back to the window it was injected for.
    if (!st.Find(target))
        return false;
    msg->hwnd = target;
    msg->message = ev.message;
    msg->wParam = ev.wParam;
    msg->lParam = ev.lParam;
    return true;
}

// Takes the oldest match and leaves the messages it passes over in their order.
bool TakePosted(CZorvWindowState& st, MSG* msg, HWND filter, UINT min, UINT max, bool remove)
{
    for (auto it = st.posted.begin(); it != st.posted.end(); ++it) {
        if (MatchesFilter(it->hwnd, it->message, filter, min, max)) {
            *msg = *it;
            if (remove)
                st.posted.erase(it);
            return true;
        }
    }
    return false;
}

// Converts the waiting events afresh, oldest first, and takes the first that passes the filter.
// Events without a live target are erased even on a peek. On removal, the event's key snapshot and
// position become the current state that GetKeyState and GetCursorPos report.
bool TakeInput(CZorvWindowState& st, MSG* msg, HWND filter, UINT min, UINT max, bool remove)
{
    for (auto it = st.input.begin(); it != st.input.end();) {
        MSG m;
        if (!InputToMessage(st, *it, &m)) {
            it = st.input.erase(it); // its window is gone
            continue;
        }
        if (!MatchesFilter(m.hwnd, m.message, filter, min, max)) {
            ++it;
            continue;
        }
        *msg = m;
        if (remove) {
            // The event leaves the queue before the WM_SETCURSOR handler runs, because that
            // handler may use the queue itself and make the iterator invalid.
            CZorvInputEvent ev = std::move(*it);
            st.input.erase(it);
            st.keys = ev.keys;
            if (m.message >= WM_KEYFIRST && m.message <= WM_KEYLAST) {
                // Kept for TranslateMessage, which pairs this message with the text that came with
                // the key.
                st.lastKeyMsg = m;
                st.lastKeyText = ev.text;
            }
            if (m.message == WM_IME_COMPOSITION) {
                if (CZorvWindow* w = st.Find(m.hwnd))
                    w->imeResult = ev.imeText;
            }
            st.cursorPos = ev.screen;
            if (IsMouseMessage(m.message) && m.message != WM_MOUSEWHEEL && m.message != WM_MOUSEHWHEEL
                && !st.Find(st.capture)) {
                // The window under the pointer may choose the cursor first.
                SendMessageW(m.hwnd, WM_SETCURSOR, reinterpret_cast<WPARAM>(m.hwnd), MAKELPARAM(HTCLIENT, m.message));
                if (!st.Find(m.hwnd))
                    return false;
            }
        }
        return true;
    }
    return false;
}

// Makes up a WM_PAINT for the first window in creation order that is visible, has an invalid area
// and still awaits its paint. The update region stays as it is until Validate clears it.
bool TakePaint(CZorvWindowState& st, MSG* msg, HWND filter, UINT min, UINT max, bool remove)
{
    for (HWND h : st.creationOrder) {
        CZorvWindow* w = st.Find(h);
        if (!w || !w->paintPending || !w->hasUpdate || !IsWindowVisible(h))
            continue;
        if (!MatchesFilter(h, WM_PAINT, filter, min, max))
            continue;
        *msg = MSG{h, WM_PAINT, 0, 0, static_cast<DWORD>(st.Now()), st.cursorPos};
        if (remove)
            w->paintPending = false;
        return true;
    }
    return false;
}

// Tries the sources in a fixed order: posted messages, input, quit, paint, timers. Painting waits
// until no posted message or input passes the filter, so several invalidations can end in one
// WM_PAINT. Time and position are recorded for GetMessageTime and GetMessagePos only when the
// message is removed.
bool PeekCore(MSG* msg, HWND filter, UINT min, UINT max, bool remove)
{
    auto& st = CZorvWindowState::Get();
    bool got = TakePosted(st, msg, filter, min, max, remove) || TakeInput(st, msg, filter, min, max, remove);
    // Quit is a flag and not a queue entry, so posted messages and input that pass the filter
    // still come first, even those added after PostQuitMessage. The window filter does not hold it
    // back, but the message range does.
    if (!got && st.quit && MatchesFilter(nullptr, WM_QUIT, nullptr, min, max)) {
        *msg = MSG{nullptr, WM_QUIT, static_cast<WPARAM>(st.quitCode), 0, static_cast<DWORD>(st.Now()), st.cursorPos};
        if (remove)
            st.quit = false;
        got = true;
    }
    if (!got)
        got = TakePaint(st, msg, filter, min, max, remove) || ZorvWinTakeDueTimer(msg, filter, remove);
    if (got && remove) {
        st.lastTime = msg->time;
        st.lastPos = msg->pt;
    }
    return got;
}

// Gives the character for a key on a US layout, or 0 if it has none. Letters and digits rely on
// their virtual key codes being equal to the ASCII codes.
char32_t CharForKey(int vk, const std::array<BYTE, 256>& keys)
{
    bool shift = keys[VK_SHIFT] & 0x80;
    bool ctrl = keys[VK_CONTROL] & 0x80;
    bool alt = keys[VK_MENU] & 0x80;
    bool caps = keys[VK_CAPITAL] & 0x01;
    if (vk >= 'A' && vk <= 'Z') {
        // Ctrl alone turns a letter into a control code: Ctrl+A is 1 and Ctrl+Z is 26. Ctrl
        // together with Alt gives the ordinary character.
        if (ctrl && !alt)
            return static_cast<char32_t>(vk - 'A' + 1);
        // Shift and Caps Lock cancel each other out, so the letter is upper case when exactly one
        // of them is on.
        return static_cast<char32_t>((shift != caps) ? vk : vk - 'A' + 'a');
    }
    if (ctrl && !alt) {
        switch (vk) {
        case VK_CANCEL: return 3;
        case VK_BACK: return 0x7F;
        case VK_RETURN: return 10;
        case VK_ESCAPE: return 27;
        case VK_SPACE: return U' ';
        case VK_OEM_4: return 27;
        case VK_OEM_5: return 28;
        case VK_OEM_6: return 29;
        default: return 0;
        }
    }
    // The string is indexed by the digit: Shift+2 picks index 2, which is '@'. Caps Lock has no
    // effect here.
    if (vk >= '0' && vk <= '9')
        return shift ? static_cast<char32_t>(U")!@#$%^&*("[vk - '0']) : static_cast<char32_t>(vk);
    if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD9)
        return static_cast<char32_t>('0' + vk - VK_NUMPAD0);
    struct Pair {
        int vk;
        char32_t plain;
        char32_t shifted;
    };
    static const Pair table[] = {{VK_SPACE, U' ', U' '}, {VK_RETURN, 13, 13}, {VK_BACK, 8, 8}, {VK_TAB, 9, 9},
        {VK_ESCAPE, 27, 27}, {VK_OEM_COMMA, U',', U'<'}, {VK_OEM_PERIOD, U'.', U'>'}, {VK_OEM_MINUS, U'-', U'_'},
        {VK_OEM_PLUS, U'=', U'+'}, {VK_OEM_1, U';', U':'}, {VK_OEM_2, U'/', U'?'}, {VK_OEM_3, U'`', U'~'},
        {VK_OEM_4, U'[', U'{'}, {VK_OEM_5, U'\\', U'|'}, {VK_OEM_6, U']', U'}'}, {VK_OEM_7, U'\'', U'"'},
        {VK_MULTIPLY, U'*', U'*'}, {VK_ADD, U'+', U'+'}, {VK_SUBTRACT, U'-', U'-'}, {VK_DECIMAL, U'.', U'.'},
        {VK_DIVIDE, U'/', U'/'}};
    for (const Pair& p : table)
        if (p.vk == vk)
            return shift ? p.shifted : p.plain;
    return 0;
}

} // namespace

// waitingDepth is above zero while GetMessageW sits in a waiter. The listeners are told only when
// no such loop is waiting; the argument plays no part.
void CZorvWindowState::NoteQueueGrew(bool)
{
    if (waitingDepth == 0)
        Notify([](CZorvWindowListener* l) { l->OnQueueActivated(); });
}

// Looks without removing, so a pending quit or paint also makes the queue count as not empty.
bool CZorvWindowState::IsQueueEmpty()
{
    MSG m;
    return !PeekCore(&m, nullptr, 0, 0, false);
}

bool ZorvQueueHasMessages()
{
    return !CZorvWindowState::Get().IsQueueEmpty();
}

bool ZorvQueueLoopWaiting()
{
    return CZorvWindowState::Get().waitingDepth > 0;
}

// Returns the previous waiter so that the caller can put it back later. Just the pointer is
// stored, so the waiter must outlive its use here.
CZorvQueueWaiter* ZorvSetQueueWaiter(CZorvQueueWaiter* waiter)
{
    auto& st = CZorvWindowState::Get();
    CZorvQueueWaiter* old = st.waiter;
    st.waiter = waiter;
    return old;
}

CZorvQueueWaiter* ZorvGetQueueWaiter()
{
    return CZorvWindowState::Get().waiter;
}

LRESULT SendMessageW(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto& st = CZorvWindowState::Get();
    CZorvWindow* w = st.Find(hwnd);
    if (!w) {
        st.lastError = ERROR_INVALID_WINDOW_HANDLE;
        return 0;
    }
    // The procedure is read before the call and w is not touched afterwards, because the handler
    // may destroy the window.
    WNDPROC proc = w->proc;
    return proc ? proc(hwnd, message, wParam, lParam) : DefWindowProcW(hwnd, message, wParam, lParam);
}

// Accepts a null window, which queues a message for the thread itself. Time and cursor position
// are those of the posting, not of the retrieval.
BOOL PostMessageW(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto& st = CZorvWindowState::Get();
    if (hwnd && !st.Find(hwnd)) {
        st.lastError = ERROR_INVALID_WINDOW_HANDLE;
        return FALSE;
    }
    bool wasEmpty = st.posted.empty();
    st.posted.push_back(MSG{hwnd, message, wParam, lParam, static_cast<DWORD>(st.Now()), st.cursorPos});
    st.NoteQueueGrew(wasEmpty);
    return TRUE;
}

// Called twice before the quit is retrieved, this still yields one WM_QUIT, with the later code.
void PostQuitMessage(int exitCode)
{
    auto& st = CZorvWindowState::Get();
    st.quit = true;
    st.quitCode = exitCode;
    st.NoteQueueGrew(true);
}

BOOL PeekMessageW(LPMSG msg, HWND hwnd, UINT filterMin, UINT filterMax, UINT removeFlags)
{
    if (!msg)
        return FALSE;
    MSG m;
    if (!PeekCore(&m, hwnd, filterMin, filterMax, (removeFlags & PM_REMOVE) != 0))
        return FALSE;
    *msg = m;
    return TRUE;
}

// Has three results: FALSE for WM_QUIT, TRUE for another message, and -1 for a null msg or an
// unknown window. When nothing can arrive any more it throws CZorvInputExhausted instead of
// blocking for good.
BOOL GetMessageW(LPMSG msg, HWND hwnd, UINT filterMin, UINT filterMax)
{
    auto& st = CZorvWindowState::Get();
    if (!msg || (hwnd && hwnd != reinterpret_cast<HWND>(-1) && !st.Find(hwnd))) {
        st.lastError = ERROR_INVALID_WINDOW_HANDLE;
        return -1;
    }
    for (;;) {
        MSG m;
        if (PeekCore(&m, hwnd, filterMin, filterMax, true)) {
            *msg = m;
            return m.message == WM_QUIT ? FALSE : TRUE;
        }
        int timeout = ZorvWinNextTimerDelay();
        bool more = false;
        // The waiter returns true to have the queue checked again. The depth is lowered on an
        // exception too; otherwise NoteQueueGrew would stay silent from then on.
        if (st.waiter) {
            ++st.waitingDepth;
            try {
                more = st.waiter->Wait(timeout);
            } catch (...) {
                --st.waitingDepth;
                throw;
            }
            --st.waitingDepth;
        }
        if (more)
            continue;
        if (timeout >= 0 && timeout < 60000 && !st.waiter) {
            // Only timers are pending: sleep until the next one is due.
            std::uint64_t before = st.Now();
            std::this_thread::sleep_for(std::chrono::milliseconds(timeout));
            // If the clock has not moved, another round would find the same state, so the loop
            // ends with the exception rather than spinning.
            if (st.Now() > before)
                continue;
        }
        throw CZorvInputExhausted("GetMessageW: the queue is empty and no more input can arrive");
    }
}

// Posts WM_CHAR or WM_SYSCHAR for a key press; a key release returns TRUE but posts nothing.
// Posted messages are retrieved before input, so the character arrives ahead of the next raw key.
BOOL TranslateMessage(const MSG* msg)
{
    if (!msg)
        return FALSE;
    UINT m = msg->message;
    if (m != WM_KEYDOWN && m != WM_KEYUP && m != WM_SYSKEYDOWN && m != WM_SYSKEYUP)
        return FALSE;
    if (m == WM_KEYUP || m == WM_SYSKEYUP)
        return TRUE;
    auto& st = CZorvWindowState::Get();
    const MSG& last = st.lastKeyMsg;
    char32_t c = 0;
    // The injected text belongs to one particular message, so it is used only when all these
    // fields match. Another key message goes through CharForKey.
    bool sameAsRetrieved = last.hwnd == msg->hwnd && last.message == m && last.wParam == msg->wParam
        && last.lParam == msg->lParam && last.time == msg->time;
    if (sameAsRetrieved && st.lastKeyText)
        c = st.lastKeyText;
    else
        c = CharForKey(static_cast<int>(msg->wParam & 0xFF), st.keys);
    if (c)
        PostMessageW(msg->hwnd, m == WM_SYSKEYDOWN ? WM_SYSCHAR : WM_CHAR, static_cast<WPARAM>(c), msg->lParam);
    return TRUE;
}

// Messages without a window reach no window procedure: the end of modal scopes and timers with a
// callback are handled here, and the rest are dropped with a result of 0.
LRESULT DispatchMessageW(const MSG* msg)
{
    if (!msg || !msg->hwnd) {
        if (msg && msg->message == ZORV_WM_MODALSCOPESENDED)
            ZorvRunAfterModalScopes();
        if (msg && msg->message == WM_TIMER && msg->lParam)
            reinterpret_cast<TIMERPROC>(msg->lParam)(nullptr, WM_TIMER, msg->wParam, GetTickCount());
        return 0;
    }
    // The window may have been destroyed between retrieval and dispatch.
    if (!IsWindow(msg->hwnd))
        return 0;
    // A timer with a callback in lParam calls it in place of the window procedure.
    if (msg->message == WM_TIMER && msg->lParam) {
        reinterpret_cast<TIMERPROC>(msg->lParam)(msg->hwnd, WM_TIMER, msg->wParam, GetTickCount());
        return 0;
    }
    return SendMessageW(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}

LONG GetMessageTime()
{
    return static_cast<LONG>(CZorvWindowState::Get().lastTime);
}

DWORD GetMessagePos()
{
    POINT p = CZorvWindowState::Get().lastPos;
    // x goes in the low half and y in the high half, so (-1, 5) becomes 0x0005FFFF.
    return static_cast<DWORD>(MAKELONG(p.x, p.y));
}

// Removes posted messages alone; TakeInput drops waiting input once its target is gone.
void ZorvWinDropMessages(HWND hwnd)
{
    auto& st = CZorvWindowState::Get();
    for (auto it = st.posted.begin(); it != st.posted.end();)
        it = it->hwnd == hwnd ? st.posted.erase(it) : std::next(it);
}
