/*
 * Builds a queue of closures that feeds a waiting message loop. The builder methods run nothing
 * themselves: through Do they append steps that hold copies of their arguments, and return the
 * script so calls can be chained. Wait later takes the steps from the front, one per call, so
 * input arrives in the order it was scripted.
 */
#include "win/zorvinputscript.h"
#include <iterator>

CZorvInputScript::CZorvInputScript()
{
    m_previous = ZorvSetQueueWaiter(this);
}

CZorvInputScript::~CZorvInputScript()
{
    // A waiter installed after this one stays in place.
    if (ZorvGetQueueWaiter() == this)
        ZorvSetQueueWaiter(m_previous);
}

CZorvInputScript& CZorvInputScript::MouseMove(HWND window, int x, int y)
{
    return Do([=] { ZorvInjectMouse(window, WM_MOUSEMOVE, x, y); });
}

CZorvInputScript& CZorvInputScript::ButtonDown(HWND window, int x, int y, UINT message)
{
    return Do([=] { ZorvInjectMouse(window, message, x, y); });
}

CZorvInputScript& CZorvInputScript::ButtonUp(HWND window, int x, int y, UINT message)
{
    return Do([=] { ZorvInjectMouse(window, message, x, y); });
}

CZorvInputScript& CZorvInputScript::Wheel(HWND window, int x, int y, int delta)
{
    return Do([=] { ZorvInjectMouseWheel(window, x, y, delta); });
}

CZorvInputScript& CZorvInputScript::Key(HWND window, int virtualKey, char32_t text)
{
    KeyDown(window, virtualKey, text);
    return KeyUp(window, virtualKey);
}

CZorvInputScript& CZorvInputScript::KeyDown(HWND window, int virtualKey, char32_t text)
{
    return Do([=] { ZorvInjectKey(window, virtualKey, true, text); });
}

CZorvInputScript& CZorvInputScript::KeyUp(HWND window, int virtualKey)
{
    return Do([=] { ZorvInjectKey(window, virtualKey, false); });
}

// Modifiers are released in reverse order: {VK_CONTROL, VK_SHIFT} queues six steps, Ctrl down,
// Shift down, key down, key up, Shift up, Ctrl up.
CZorvInputScript& CZorvInputScript::KeyWith(HWND window, std::initializer_list<int> modifiers, int virtualKey)
{
    for (int m : modifiers)
        KeyDown(window, m);
    Key(window, virtualKey);
    for (auto it = std::rbegin(modifiers); it != std::rend(modifiers); ++it)
        KeyUp(window, *it);
    return *this;
}

CZorvInputScript& CZorvInputScript::Hold(int virtualKey, bool down)
{
    return Do([=] { ZorvSetKeyHeld(virtualKey, down); });
}

CZorvInputScript& CZorvInputScript::Ime(HWND window, const std::wstring& text)
{
    return Do([=] { ZorvInjectImeResult(window, text); });
}

CZorvInputScript& CZorvInputScript::Do(std::function<void()> action)
{
    m_steps.push_back(std::move(action));
    return *this;
}

// The timeout is ignored, as a step is ready at once or not at all.
bool CZorvInputScript::Wait(int)
{
    if (m_steps.empty()) {
        ++m_exhausted;
        return false;
    }
    // Taken off the queue before it runs, because a step may re-enter Wait through a nested
    // message loop, which must get the following step.
    auto step = std::move(m_steps.front());
    m_steps.pop_front();
    step();
    return true;
}
