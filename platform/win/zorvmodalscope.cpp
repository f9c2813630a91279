#include "win/zorvmodalscope.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace {

struct ModalScopeState {
    std::vector<CZorvModalScope*> open; // outermost first
    bool ending = false;
    std::vector<std::function<void()>> waiting;
};

ModalScopeState& ModalScopes()
{
    thread_local ModalScopeState state;
    return state;
}

bool ModalScopeIsTopLevel(HWND window)
{
    return window && !(GetWindowLongPtrW(window, GWL_STYLE) & WS_CHILD);
}

} // namespace

CZorvModalScope::CZorvModalScope(HWND window, std::function<void()> end) : m_window(window), m_end(std::move(end))
{
    ModalScopes().open.push_back(this);
}

CZorvModalScope::~CZorvModalScope()
{
    ModalScopeState& s = ModalScopes();
    std::erase(s.open, this);
    // The last one closed: what waited for the scopes runs from the program's loop.
    if (s.open.empty() && !s.waiting.empty())
        PostMessageW(nullptr, ZORV_WM_MODALSCOPESENDED, 0, 0);
}

bool ZorvModalScopeOpenIn(HWND window)
{
    for (const CZorvModalScope* scope : ModalScopes().open) {
        if (!scope->m_window) {
            if (!window || ModalScopeIsTopLevel(window))
                return true;
        } else if (!window || scope->m_window == window || IsChild(window, scope->m_window)) {
            return true;
        }
    }
    return false;
}

bool ZorvModalScopesEnding()
{
    return ModalScopes().ending;
}

void ZorvEndModalScopesThen(std::function<void()> then)
{
    ModalScopeState& s = ModalScopes();
    s.ending = true;
    if (then)
        s.waiting.push_back(std::move(then));
    // Innermost first; an end may close scopes (a dialog's loop returning): the list is walked anew.
    for (bool ended = true; ended;) {
        ended = false;
        for (auto it = s.open.rbegin(); it != s.open.rend(); ++it) {
            CZorvModalScope* scope = *it;
            if (scope->m_ended)
                continue;
            scope->m_ended = true;
            if (scope->m_end) {
                scope->m_end();
                ended = true;
                break;
            }
        }
    }
    // A loop waiting for a message wakes and sees the request.
    if (!s.open.empty())
        PostMessageW(nullptr, WM_NULL, 0, 0);
    else
        PostMessageW(nullptr, ZORV_WM_MODALSCOPESENDED, 0, 0);
}

void ZorvRunAfterModalScopes()
{
    ModalScopeState& s = ModalScopes();
    // Taken by a loop that still runs: the last scope to close posts it again.
    if (!s.open.empty())
        return;
    s.ending = false;
    std::vector<std::function<void()>> waiting = std::exchange(s.waiting, {});
    for (auto& action : waiting)
        action();
}

void ZorvResetModalScopes()
{
    ModalScopeState& s = ModalScopes();
    s.open.clear();
    s.ending = false;
    s.waiting.clear();
}
