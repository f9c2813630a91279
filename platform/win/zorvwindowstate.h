#pragma once
// The window layer's per-thread state: window and class tables, the queue, capture, focus,
// cursor, key state and timers. Internal to platform/win.
#include "win/zorvinput.h"
#include "win/zorvwindowlistener.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

struct CZorvWindowClass {
    std::wstring name;
    ATOM atom = 0;
    UINT style = 0;
    WNDPROC proc = nullptr;
    int wndExtra = 0;
    HINSTANCE instance = nullptr;
    HICON icon = nullptr;
    HCURSOR cursor = nullptr;
    HBRUSH background = nullptr;
    std::vector<BYTE> classExtra;
};

struct CZorvScrollBar {
    SCROLLINFO info{sizeof(SCROLLINFO), 0, 0, 0, 0, 0, 0};
    bool shown = false;
};

struct CZorvWindow {
    HWND handle = nullptr;
    std::shared_ptr<CZorvWindowClass> cls;
    WNDPROC proc = nullptr;
    DWORD style = 0;
    DWORD exStyle = 0;
    HWND parent = nullptr;
    std::vector<HWND> children;
    // Position of the client area: screen coordinates for a top-level window, the parent's
    // client coordinates for a child. There is no non-client frame.
    POINT origin{0, 0};
    // When set, answers the client origin in screen coordinates instead (the host's place).
    std::function<POINT()> screenOrigin;
    SIZE size{0, 0};
    std::wstring text;
    LONG_PTR id = 0;
    LONG_PTR userData = 0;
    HINSTANCE instance = nullptr;
    std::vector<BYTE> extra;
    // Update region, kept as its bounding rectangle.
    bool hasUpdate = false;
    RECT update{0, 0, 0, 0};
    bool erase = false;
    // A WM_PAINT may be retrieved for the window (cleared when one is retrieved, set by the next
    // invalidation), so a loop that retrieves WM_PAINT without dispatching it does not spin.
    bool paintPending = false;
    std::array<CZorvScrollBar, 2> scroll;
    std::wstring imeResult;
    bool destroying = false;
};

struct CZorvInputEvent {
    UINT message = 0;            // WM_MOUSEMOVE.., WM_MOUSEWHEEL, WM_KEYDOWN.., WM_IME_COMPOSITION
    HWND window = nullptr;       // the window it was injected for
    POINT screen{0, 0};          // pointer position in screen coordinates
    WPARAM wParam = 0;           // key code, or wheel delta in the high word
    LPARAM lParam = 0;           // key flags
    char32_t text = 0;           // the layout's character for a key
    std::wstring imeText;        // committed input-method text
    DWORD time = 0;
    std::array<BYTE, 256> keys{}; // key state at this event
};

struct CZorvTimer {
    HWND hwnd = nullptr;
    UINT_PTR id = 0;
    UINT elapse = 0;
    TIMERPROC proc = nullptr;
    std::uint64_t due = 0;
};

class CZorvWindowState {
public:
    static CZorvWindowState& Get();

    CZorvWindow* Find(HWND hwnd);
    HWND NewHandle();
    std::shared_ptr<CZorvWindowClass> FindClass(LPCWSTR name);
    POINT ClientOriginOnScreen(const CZorvWindow& window);
    std::uint64_t Now();
    // Notifies every listener; the list may change while it runs.
    template <typename F>
    void Notify(F&& f)
    {
        auto copy = listeners;
        for (CZorvWindowListener* l : copy) {
            // A listener removed by an earlier one (a host widget deleted with its window) is
            // not called any more.
            if (std::find(listeners.begin(), listeners.end(), l) != listeners.end())
                f(l);
        }
    }
    void NoteQueueGrew(bool wasEmpty);
    bool IsQueueEmpty();

    std::map<std::uintptr_t, std::unique_ptr<CZorvWindow>> windows;
    std::vector<HWND> creationOrder;
    std::map<std::wstring, std::shared_ptr<CZorvWindowClass>> classes;
    std::uintptr_t nextHandle = 0x10000;
    ATOM nextAtom = 0xC000;

    std::deque<MSG> posted;
    std::deque<CZorvInputEvent> input;
    std::vector<CZorvTimer> timers;
    UINT_PTR nextTimerId = 1;
    bool quit = false;
    int quitCode = 0;
    int waitingDepth = 0;

    HWND capture = nullptr;
    // The window that asked to hear when the pointer leaves it (TrackMouseEvent).
    HWND mouseLeaveWindow = nullptr;
    HWND focus = nullptr;
    HWND active = nullptr;
    HCURSOR cursor = nullptr;
    POINT cursorPos{0, 0};
    bool clipActive = false;
    RECT clip{0, 0, 0, 0};
    std::array<BYTE, 256> asyncKeys{};
    std::array<BYTE, 256> keys{};
    // The last retrieved keyboard message and the layout's character for it.
    MSG lastKeyMsg{};
    char32_t lastKeyText = 0;
    DWORD lastTime = 0;
    POINT lastPos{0, 0};
    DWORD lastError = 0;

    std::vector<CZorvWindowListener*> listeners;
    CZorvQueueWaiter* waiter = nullptr;
    ZorvEraseBackgroundFn eraser = nullptr;
};

// Shared helpers of the window layer's files.
void ZorvWinDestroyAll();
void ZorvWinClearInput();
void ZorvWinClearTimers(HWND hwnd);
void ZorvWinDropMessages(HWND hwnd);
bool ZorvWinTakeDueTimer(MSG* msg, HWND filter, bool remove);
int ZorvWinNextTimerDelay();
void ZorvWinResetCursors();
