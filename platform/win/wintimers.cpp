// Timers: WM_TIMER comes last in retrieval order, one per timer at a time, when it is due.
#include "win/zorvwindowstate.h"

#include <algorithm>

namespace {
constexpr UINT kMinimumElapse = 10; // USER_TIMER_MINIMUM
constexpr UINT kMaximumElapse = 0x7FFFFFFF;
} // namespace

// A timer is identified by window and id together: setting an existing pair again replaces its
// interval and procedure and restarts its wait. Intervals outside the limits are pulled in, so 0
// ms becomes 10 ms.
UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapseMs, TIMERPROC proc)
{
    auto& st = CZorvWindowState::Get();
    if (hwnd && !st.Find(hwnd)) {
        st.lastError = ERROR_INVALID_WINDOW_HANDLE;
        return 0;
    }
    elapseMs = std::clamp(elapseMs, kMinimumElapse, kMaximumElapse);
    if (!hwnd) {
        // Without a window, the given id counts just when it names an existing windowless timer;
        // otherwise a new id is made. Id 0 always gets a new one.
        bool exists = std::any_of(st.timers.begin(), st.timers.end(),
            [&](const CZorvTimer& t) { return !t.hwnd && t.id == id && id != 0; });
        if (!exists)
            id = 0x7FFF0000 + st.nextTimerId++;
    }
    for (CZorvTimer& t : st.timers) {
        if (t.hwnd == hwnd && t.id == id) {
            t.elapse = elapseMs;
            t.proc = proc;
            t.due = st.Now() + elapseMs;
            st.NoteQueueGrew(false);
            // Id 0 on a window is stored as 0 but answered as 1, since a result of 0 means
            // failure. KillTimer must still be given 0.
            return hwnd ? (id ? id : 1) : id;
        }
    }
    st.timers.push_back(CZorvTimer{hwnd, id, elapseMs, proc, st.Now() + elapseMs});
    // A loop that waits on Qt's events learns when the new timer is due.
    st.NoteQueueGrew(false);
    return hwnd ? (id ? id : 1) : id;
}

BOOL KillTimer(HWND hwnd, UINT_PTR id)
{
    auto& st = CZorvWindowState::Get();
    auto it = std::find_if(st.timers.begin(), st.timers.end(),
        [&](const CZorvTimer& t) { return t.hwnd == hwnd && t.id == id; });
    if (it == st.timers.end())
        return FALSE;
    st.timers.erase(it);
    // A WM_TIMER already posted for it is not removed; Win32 removes none either.
    return TRUE;
}

// Picks the due timer that has waited longest; on a tie the earlier entry wins. A filter of -1
// accepts windowless timers only, a null filter accepts all.
bool ZorvWinTakeDueTimer(MSG* msg, HWND filter, bool remove)
{
    auto& st = CZorvWindowState::Get();
    std::uint64_t now = st.Now();
    CZorvTimer* best = nullptr;
    for (CZorvTimer& t : st.timers) {
        if (t.due > now)
            continue;
        if (filter == reinterpret_cast<HWND>(-1) ? t.hwnd != nullptr : (filter && t.hwnd != filter))
            continue;
        if (!best || t.due < best->due)
            best = &t;
    }
    if (!best)
        return false;
    *msg = MSG{best->hwnd, WM_TIMER, best->id, reinterpret_cast<LPARAM>(best->proc), static_cast<DWORD>(now), st.cursorPos};
    // The next wait counts from now, so missed ticks merge: a 100 ms timer due at 1000 and taken
    // at 1350 is next due at 1450. Without removal it stays due and is found again.
    if (remove)
        best->due = now + best->elapse;
    return true;
}

// Milliseconds until the earliest timer: -1 without timers, 0 when one is already due.
int ZorvWinNextTimerDelay()
{
    auto& st = CZorvWindowState::Get();
    if (st.timers.empty())
        return -1;
    std::uint64_t now = st.Now();
    std::uint64_t next = UINT64_MAX;
    for (const CZorvTimer& t : st.timers)
        next = std::min(next, t.due);
    return next <= now ? 0 : static_cast<int>(std::min<std::uint64_t>(next - now, 0x7FFFFFFF));
}

// DestroyWindow calls this after WM_NCDESTROY, so timers set by the last handlers go too.
void ZorvWinClearTimers(HWND hwnd)
{
    auto& st = CZorvWindowState::Get();
    st.timers.erase(std::remove_if(st.timers.begin(), st.timers.end(), [&](const CZorvTimer& t) { return t.hwnd == hwnd; }),
        st.timers.end());
}
