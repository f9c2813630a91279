/*
 * Ties CWnd objects to window handles and carries messages from the window procedure to virtual
 * handlers. ZorvCWndProc looks the handle up in the thread's permanent map and calls Dispatch,
 * which records the message for Default and runs WindowProc; what the message maps leave unhandled
 * goes to the previous procedure or to DefWindowProcW. During creation the handle is not known
 * yet, so CreateEx leaves the object in t_creating for the first message to pick up. Handles
 * without an attached object get temporary wrappers, which receive no messages. The maps and
 * pending state are per thread, so a window must be used on the thread that attached it.
 */
#include "mfcwnd/wnd.h"

#include "mfcwnd/dc.h"

#include <map>
#include <memory>
#include <set>
#include <vector>

namespace {

std::map<HWND, CWnd*>& Permanent()
{
    thread_local std::map<HWND, CWnd*> map;
    return map;
}

// Temporary wrappers let go of their handles before they are destroyed with the thread.
struct TemporaryWndMap : std::map<HWND, std::unique_ptr<CWnd>> {
    ~TemporaryWndMap()
    {
        // With the handle cleared, the CWnd destructor skips DestroyWindow; otherwise the end of
        // the thread would destroy windows these wrappers merely refer to.
        for (auto& [h, w] : *this)
            w->m_hWnd = nullptr;
    }
};

TemporaryWndMap& Temporary()
{
    thread_local TemporaryWndMap map;
    return map;
}

// The contexts handed out by GetDC and not yet given back; ReleaseDC deletes nothing that is not
// in this set.
std::set<CDC*>& LentDcs()
{
    thread_local std::set<CDC*> set;
    return set;
}

thread_local CWnd* t_creating = nullptr;

} // namespace

LRESULT ZorvCWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    CWnd* wnd = CWnd::FromHandlePermanent(hwnd);
    // The first message for a new window arrives while CreateWindowExW is still running.
    // t_creating is cleared before anything is dispatched, so that windows created by the handlers
    // are not bound to this same object.
    if (!wnd && t_creating) {
        wnd = t_creating;
        t_creating = nullptr;
        wnd->Attach(hwnd);
    }
    if (!wnd)
        return DefWindowProcW(hwnd, message, wParam, lParam);
    return wnd->Dispatch(message, wParam, lParam);
}

namespace {
struct CurrentMessage {
    UINT message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
};
thread_local CurrentMessage t_current;
} // namespace

LRESULT CWnd::Dispatch(UINT message, WPARAM wParam, LPARAM lParam)
{
    // Handlers may send further messages, which come back through here. Saving and restoring on
    // the stack lets Default() see the outer message again once the inner one is done.
    CurrentMessage saved = t_current;
    t_current = CurrentMessage{message, wParam, lParam};
    LRESULT result = WindowProc(message, wParam, lParam);
    t_current = saved;
    if (message == WM_NCDESTROY) {
        // WM_NCDESTROY is the window's last message. The object is detached first, and
        // PostNcDestroy comes last because no member may be touched after it; the result is
        // already in a local.
        Detach();
        m_pfnSuper = nullptr;
        PostNcDestroy(); // may delete this
    }
    return result;
}

CWnd::~CWnd()
{
    // By now the derived parts are gone, so this calls CWnd's own DestroyWindow, and messages sent
    // during it reach CWnd's handlers, not those of a derived class.
    if (m_hWnd && ::IsWindow(m_hWnd))
        DestroyWindow();
    if (m_hWnd)
        Detach();
}

CWnd* CWnd::FromHandlePermanent(HWND hwnd)
{
    auto it = Permanent().find(hwnd);
    return it == Permanent().end() ? nullptr : it->second;
}

CWnd* CWnd::FromHandle(HWND hwnd)
{
    if (!hwnd || !::IsWindow(hwnd))
        return nullptr;
    if (CWnd* w = FromHandlePermanent(hwnd))
        return w;
    auto& temp = Temporary();
    auto it = temp.find(hwnd);
    if (it != temp.end())
        return it->second.get();
    // From 64 entries on, a miss first drops the wrappers of dead windows. Their handles are
    // cleared before the erase so that the destructor has nothing to destroy.
    if (temp.size() >= 64) {
        for (auto i = temp.begin(); i != temp.end();) {
            if (!::IsWindow(i->first)) {
                i->second->m_hWnd = nullptr;
                i = temp.erase(i);
            } else {
                ++i;
            }
        }
    }
    auto w = std::make_unique<CWnd>();
    // The field is set directly, not through Attach, which would enter the wrapper in the
    // permanent map and make it receive messages.
    w->m_hWnd = hwnd;
    CWnd* raw = w.get();
    temp[hwnd] = std::move(w);
    return raw;
}

BOOL CWnd::Attach(HWND hwnd)
{
    // One permanent object per window: a handle that is already attached to another CWnd is
    // refused.
    if (!hwnd || m_hWnd || FromHandlePermanent(hwnd))
        return FALSE;
    m_hWnd = hwnd;
    Permanent()[hwnd] = this;
    auto& temp = Temporary();
    auto it = temp.find(hwnd);
    if (it != temp.end()) {
        // The permanent object replaces a temporary wrapper of the same window. Pointers to that
        // wrapper obtained earlier from FromHandle end here.
        it->second->m_hWnd = nullptr;
        temp.erase(it);
    }
    return TRUE;
}

HWND CWnd::Detach()
{
    HWND h = m_hWnd;
    if (h) {
        auto it = Permanent().find(h);
        if (it != Permanent().end() && it->second == this)
            Permanent().erase(it);
    }
    m_hWnd = nullptr;
    return h;
}

BOOL CWnd::SubclassWindow(HWND hwnd)
{
    // Attached before the procedure is switched, so that the first message to reach ZorvCWndProc
    // already finds this object.
    if (!::IsWindow(hwnd) || !Attach(hwnd))
        return FALSE;
    auto old = reinterpret_cast<WNDPROC>(::SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(ZorvCWndProc)));
    // If the window already used ZorvCWndProc, storing it as the previous procedure would make
    // WindowProc call itself without end; null leads to DefWindowProcW instead.
    m_pfnSuper = old == ZorvCWndProc ? nullptr : old;
    return TRUE;
}

HWND CWnd::UnsubclassWindow()
{
    // Has to precede Detach, which clears m_hWnd.
    if (m_pfnSuper)
        ::SetWindowLongPtrW(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_pfnSuper));
    m_pfnSuper = nullptr;
    return Detach();
}

LPCWSTR CWnd::DefaultClassName()
{
    static const wchar_t name[] = L"ZorvWnd";
    WNDCLASSW wc{};
    // The class is registered on first use; later calls find it and just return the name.
    if (!::GetClassInfoW(nullptr, name, &wc)) {
        wc.style = CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;
        wc.lpfnWndProc = ZorvCWndProc;
        wc.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
        // A system colour stands in for a brush as its index plus one, so that colour 0 differs
        // from a null brush.
        wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<std::uintptr_t>(COLOR_WINDOW + 1));
        wc.lpszClassName = name;
        ::RegisterClassW(&wc);
    }
    return name;
}

BOOL CWnd::Create(LPCWSTR className, LPCWSTR windowName, DWORD style, const RECT& rect, CWnd* parent, UINT id,
    LPVOID param)
{
    return CreateEx(0, className, windowName, style, rect, parent, id, param);
}

BOOL CWnd::CreateEx(DWORD exStyle, LPCWSTR className, LPCWSTR windowName, DWORD style, const RECT& rect,
    CWnd* parent, UINT id, LPVOID param)
{
    if (m_hWnd)
        return FALSE;
    if (!className)
        className = DefaultClassName();
    CWnd* outer = t_creating;
    t_creating = this;
    HWND hwnd = ::CreateWindowExW(exStyle, className, windowName, style, rect.left, rect.top, rect.right - rect.left,
        rect.bottom - rect.top, parent ? parent->m_hWnd : nullptr,
        reinterpret_cast<HMENU>(static_cast<std::uintptr_t>(id)), nullptr, param);
    // Still set when no message reached ZorvCWndProc, either because the class has its own
    // procedure or because creation failed early. It is withdrawn so that an unrelated window
    // cannot claim this object.
    if (t_creating == this)
        t_creating = outer;
    if (!hwnd)
        return FALSE;
    // A class with a procedure of its own is subclassed once it exists.
    if (!m_hWnd)
        SubclassWindow(hwnd);
    return m_hWnd != nullptr;
}

BOOL CWnd::DestroyWindow()
{
    HWND h = m_hWnd;
    if (!h)
        return FALSE;
    // A window that routes its messages through this object may delete it on WM_NCDESTROY
    // (views and frames do): then nothing of it may be touched afterwards.
    const bool routed = FromHandlePermanent(h) == this;
    BOOL ok = ::DestroyWindow(h);
    if (!routed && m_hWnd == h && !::IsWindow(h))
        Detach(); // a window that did not route through us
    return ok;
}

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam) const
{
    return ::SendMessageW(m_hWnd, message, wParam, lParam);
}

BOOL CWnd::PostMessage(UINT message, WPARAM wParam, LPARAM lParam) const
{
    return ::PostMessageW(m_hWnd, message, wParam, lParam);
}

// The message maps get the first chance, then the subclassed window's former procedure, then
// DefWindowProcW. An override that does not call this one cuts off all three.
LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    LRESULT handled = 0;
    if (OnWndMsg(message, wParam, lParam, &handled))
        return handled;
    if (m_pfnSuper)
        return ::CallWindowProcW(m_pfnSuper, m_hWnd, message, wParam, lParam);
    return ::DefWindowProcW(m_hWnd, message, wParam, lParam);
}

// Passes on the message as Dispatch recorded it, so changes a handler makes to its own parameters
// have no effect here. Meant to be called from within a handler.
LRESULT CWnd::Default()
{
    const CurrentMessage& m = t_current;
    if (m_pfnSuper)
        return ::CallWindowProcW(m_pfnSuper, m_hWnd, m.message, m.wParam, m.lParam);
    return ::DefWindowProcW(m_hWnd, m.message, m.wParam, m.lParam);
}

// A RECT is laid out as two POINTs, left/top and right/bottom, so each corner is converted in
// place.
void CWnd::ClientToScreen(LPRECT rect) const
{
    ::ClientToScreen(m_hWnd, reinterpret_cast<LPPOINT>(&rect->left));
    ::ClientToScreen(m_hWnd, reinterpret_cast<LPPOINT>(&rect->right));
}

void CWnd::ScreenToClient(LPRECT rect) const
{
    ::ScreenToClient(m_hWnd, reinterpret_cast<LPPOINT>(&rect->left));
    ::ScreenToClient(m_hWnd, reinterpret_cast<LPPOINT>(&rect->right));
}

void CWnd::MoveWindow(int x, int y, int width, int height, BOOL repaint)
{
    ::MoveWindow(m_hWnd, x, y, width, height, repaint);
}

void CWnd::MoveWindow(LPCRECT rect, BOOL repaint)
{
    MoveWindow(rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top, repaint);
}

BOOL CWnd::SetWindowPos(const CWnd* insertAfter, int x, int y, int cx, int cy, UINT flags)
{
    return ::SetWindowPos(m_hWnd, insertAfter ? insertAfter->m_hWnd : nullptr, x, y, cx, cy, flags);
}

BOOL CWnd::ModifyStyle(DWORD remove, DWORD add, UINT flags)
{
    DWORD style = GetStyle();
    // Removal comes before addition, so a bit named in both ends up set: style 6, remove 2, add 1
    // gives 5.
    DWORD changed = (style & ~remove) | add;
    if (changed == style)
        return FALSE;
    ::SetWindowLongPtrW(m_hWnd, GWL_STYLE, static_cast<LONG_PTR>(changed));
    // Without flags only the style bits change. A caller that needs the frame recalculated passes
    // SWP_FRAMECHANGED; size, position and order stay as they are.
    if (flags)
        ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0, flags | SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    return TRUE;
}

void CWnd::GetWindowText(CStringW& text) const
{
    int length = ::GetWindowTextLengthW(m_hWnd);
    // One extra element for the terminator. The buffer starts zeroed, so a window without text
    // yields an empty string.
    std::vector<wchar_t> buffer(static_cast<std::size_t>(length) + 1, 0);
    ::GetWindowTextW(m_hWnd, buffer.data(), length + 1);
    text = buffer.data();
}

BOOL CWnd::RedrawWindow(LPCRECT rect, CRgn*, UINT flags)
{
    return ::RedrawWindow(m_hWnd, rect, nullptr, flags);
}

CDC* CWnd::GetDC()
{
    auto* dc = new CClientDC(this);
    if (!dc->m_hDC) {
        delete dc;
        return nullptr;
    }
    LentDcs().insert(dc);
    return dc;
}

int CWnd::ReleaseDC(CDC* dc)
{
    auto& lent = LentDcs();
    auto it = lent.find(dc);
    // An unknown or already released pointer is only compared, never dereferenced, and answers 0.
    // The set is per thread, so a context goes back on the thread that borrowed it.
    if (it == lent.end())
        return 0;
    lent.erase(it);
    delete dc;
    return 1;
}

// Returns the window that had the capture before, or nullptr if there was none; SetFocus does the
// same for the focus.
CWnd* CWnd::SetCapture()
{
    return FromHandle(::SetCapture(m_hWnd));
}

CWnd* CWnd::SetFocus()
{
    return FromHandle(::SetFocus(m_hWnd));
}

BOOL CWnd::SetScrollInfo(int bar, LPSCROLLINFO info, BOOL redraw)
{
    if (!info)
        return FALSE;
    ::SetScrollInfo(m_hWnd, bar, info, redraw);
    return TRUE;
}

BOOL CWnd::GetScrollInfo(int bar, LPSCROLLINFO info, UINT mask) const
{
    if (!info)
        return FALSE;
    // Overwrites whatever mask the caller had put in the structure.
    info->fMask = mask;
    return ::GetScrollInfo(m_hWnd, bar, info);
}
