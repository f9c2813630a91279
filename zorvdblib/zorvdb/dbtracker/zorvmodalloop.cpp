#include "zorvdb/dbtracker/zorvmodalloop.h"

#include "mfcui/cmdiframewnd.h"

namespace {

bool ModalLoopIsInput(UINT message)
{
    return (message >= WM_KEYFIRST && message <= WM_KEYLAST) || (message >= WM_MOUSEFIRST && message <= WM_MOUSELAST);
}

} // namespace

CZorvModalLoop::CZorvModalLoop(HWND window) : m_window(window), m_scope(window) {}

bool CZorvModalLoop::Next(MSG& msg)
{
    const auto ends = [this] { return ZorvModalScopesEnding() || (m_window && !::IsWindow(m_window)); };
    for (;;) {
        if (ends()) return false;
        if (!::GetMessageW(&msg, nullptr, 0, 0)) {
            ::PostQuitMessage(static_cast<int>(msg.wParam));
            return false;
        }
        // Ctrl+F4 closes the drawing's window also while the loop takes the keys (wherever the
        // focus is, as between commands): the close then ends this loop.
        if (m_window && ::TranslateMDISysAccel(m_window, &msg)) continue;
        break;
    }
    if (!ends()) return true;
    // The message that woke the loop is not the loop's any more; what is not input still goes
    // where it was sent.
    if (!ModalLoopIsInput(msg.message)) ::DispatchMessageW(&msg);
    return false;
}
