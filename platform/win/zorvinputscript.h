#pragma once
// A scripted input source for tests: each time GetMessageW finds the queue empty, the script
// feeds its next step (one input event or action). When the steps run out, waiting fails at once
// (GetMessageW throws CZorvInputExhausted) instead of blocking.
#include "win/zorvinput.h"

#include <cstddef>
#include <deque>
#include <functional>
#include <initializer_list>
#include <string>

class CZorvInputScript : public CZorvQueueWaiter {
public:
    // Installs itself as the queue's waiter; the destructor puts the previous one back.
    CZorvInputScript();
    ~CZorvInputScript() override;
    CZorvInputScript(const CZorvInputScript&) = delete;
    CZorvInputScript& operator=(const CZorvInputScript&) = delete;

    // Mouse steps at client coordinates of `window` (the window under the pointer).
    CZorvInputScript& MouseMove(HWND window, int x, int y);
    CZorvInputScript& ButtonDown(HWND window, int x, int y, UINT message = WM_LBUTTONDOWN);
    CZorvInputScript& ButtonUp(HWND window, int x, int y, UINT message = WM_LBUTTONUP);
    CZorvInputScript& Wheel(HWND window, int x, int y, int delta);
    // A key pressed and released (two steps). `text` as in ZorvInjectKey.
    CZorvInputScript& Key(HWND window, int virtualKey, char32_t text = 0);
    CZorvInputScript& KeyDown(HWND window, int virtualKey, char32_t text = 0);
    CZorvInputScript& KeyUp(HWND window, int virtualKey);
    // A key pressed with modifier keys held (their own key messages included), e.g. Ctrl+Break.
    CZorvInputScript& KeyWith(HWND window, std::initializer_list<int> modifiers, int virtualKey);
    // Holds or releases a key without a message (it shows in the next events' key state).
    CZorvInputScript& Hold(int virtualKey, bool down);
    CZorvInputScript& Ime(HWND window, const std::wstring& text);
    // Any action, run when its turn comes (steal the capture, post a message, ...).
    CZorvInputScript& Do(std::function<void()> action);

    std::size_t Remaining() const { return m_steps.size(); }
    // How many times a wait found the script empty.
    int ExhaustedCount() const { return m_exhausted; }

    bool Wait(int timeoutMs) override;

private:
    std::deque<std::function<void()>> m_steps;
    CZorvQueueWaiter* m_previous = nullptr;
    int m_exhausted = 0;
};
