// Window classes and windows: registration, creation and destruction, window data, geometry.
#include "win/zorvmodalscope.h"
#include "win/zorvwindowstate.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <vector>

namespace {

// Replaces the clock when set. Unlike the window state it is one variable for the whole process,
// so it changes the time for every thread.
ZorvTickSource g_tickSource = nullptr;

// Turns a class name or atom into the key of the class map. "MyEdit" becomes "myedit", and atom
// 0xC001 becomes "#49153". Only A to Z are folded; other letters compare exactly. A null name
// gives an empty key, which registration refuses.
std::wstring ClassKey(LPCWSTR name)
{
    if (!name)
        return {};
    // Has to come before the string is built, since an atom is a small number and not a readable
    // address.
    if (IS_INTRESOURCE(name))
        return L"#" + std::to_wstring(static_cast<unsigned>(reinterpret_cast<ULONG_PTR>(name)));
    std::wstring key(name);
    // Class names compare without regard to case.
    for (wchar_t& c : key)
        if (c >= L'A' && c <= L'Z')
            c = static_cast<wchar_t>(c - L'A' + L'a');
    return key;
}

void Fail(DWORD error)
{
    CZorvWindowState::Get().lastError = error;
}

// Shared end of both registration calls. One class object is entered under two keys, its name and
// its atom, so FindClass serves either form. Windows hold the same object through a shared
// pointer, so later changes to the class are visible to them.
ATOM RegisterClassCommon(UINT style, WNDPROC proc, int clsExtra, int wndExtra, HINSTANCE instance, HICON icon,
    HCURSOR cursor, HBRUSH background, LPCWSTR name)
{
    auto& st = CZorvWindowState::Get();
    if (!name || !proc || clsExtra < 0 || wndExtra < 0 || clsExtra > 40000 || wndExtra > 40000) {
        Fail(ERROR_INVALID_PARAMETER);
        return 0;
    }
    std::wstring key = ClassKey(name);
    if (key.empty() || st.classes.count(key)) {
        Fail(ERROR_CLASS_ALREADY_EXISTS);
        return 0;
    }
    auto cls = std::make_shared<CZorvWindowClass>();
    // The spelling is kept as given, because GetClassNameW reports it; the lower-case form serves
    // only as key.
    cls->name = IS_INTRESOURCE(name) ? key : std::wstring(name);
    cls->atom = st.nextAtom++;
    cls->style = style;
    cls->proc = proc;
    cls->wndExtra = wndExtra;
    cls->instance = instance;
    cls->icon = icon;
    cls->cursor = cursor;
    cls->background = background;
    // Zero-filled, so class data reads as 0 until it is set.
    cls->classExtra.assign(static_cast<std::size_t>(clsExtra), 0);
    st.classes[key] = cls;
    // The atom names the class too.
    st.classes[ClassKey(MAKEINTATOM(cls->atom))] = cls;
    return cls->atom;
}

void NotifyMoved(HWND hwnd)
{
    CZorvWindowState::Get().Notify([&](CZorvWindowListener* l) { l->OnWindowMoved(hwnd); });
}

} // namespace

// State is per thread and built on first use. A handle made on one thread is therefore not found
// on another.
CZorvWindowState& CZorvWindowState::Get()
{
    thread_local CZorvWindowState state;
    return state;
}

// The pointer is valid until the window leaves the map. Sending a message can run a handler that
// destroys the window, so callers look it up again after a send before they touch it.
CZorvWindow* CZorvWindowState::Find(HWND hwnd)
{
    auto it = windows.find(reinterpret_cast<std::uintptr_t>(hwnd));
    return it == windows.end() ? nullptr : it->second.get();
}

// The counter only moves forward, so a stale handle does not come to mean a newer window.
HWND CZorvWindowState::NewHandle()
{
    nextHandle += 0x10;
    return reinterpret_cast<HWND>(nextHandle);
}

std::shared_ptr<CZorvWindowClass> CZorvWindowState::FindClass(LPCWSTR name)
{
    auto it = classes.find(ClassKey(name));
    return it == classes.end() ? nullptr : it->second;
}

// Adds up origins from the window to its top-level ancestor. A child at (10,20) in a panel at
// (5,5) in a window at (100,100) lies at (115,125). Where a window on the way has a screenOrigin
// function, its answer replaces the rest of the climb.
POINT CZorvWindowState::ClientOriginOnScreen(const CZorvWindow& window)
{
    // The window's own source already gives a screen position, so no parent is added to it.
    if (window.screenOrigin)
        return window.screenOrigin();
    POINT pt = window.origin;
    const CZorvWindow* w = &window;
    // A child lies in its parent's client area; an owned pop-up lies on the screen itself.
    while (w->parent && (w->style & WS_CHILD)) {
        const CZorvWindow* p = Find(w->parent);
        // With the parent gone, the sum so far is the best answer.
        if (!p)
            break;
        // This answer already covers everything above p, so adding further ancestors would count
        // them twice.
        if (p->screenOrigin) {
            const POINT o = p->screenOrigin();
            pt.x += o.x;
            pt.y += o.y;
            return pt;
        }
        pt.x += p->origin.x;
        pt.y += p->origin.y;
        w = p;
    }
    return pt;
}

// Milliseconds for timers and message times. The starting point is arbitrary; only differences
// mean something.
std::uint64_t CZorvWindowState::Now()
{
    if (g_tickSource)
        return g_tickSource();
    using namespace std::chrono;
    // The steady clock does not jump when the system time is changed, so timers neither stall nor
    // fire in a burst.
    return static_cast<std::uint64_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

void ZorvSetTickSource(ZorvTickSource source)
{
    g_tickSource = source;
}

DWORD GetTickCount()
{
    // Keeps the low 32 bits, while the timers compare the full 64-bit value and are not affected
    // by the wrap.
    return static_cast<DWORD>(CZorvWindowState::Get().Now());
}

DWORD GetLastError()
{
    return CZorvWindowState::Get().lastError;
}

void SetLastError(DWORD error)
{
    CZorvWindowState::Get().lastError = error;
}

// Null and repeated listeners are ignored, so a listener is called once per event. The list holds
// plain pointers and owns nothing: a listener must be removed before it is destroyed.
void ZorvAddWindowListener(CZorvWindowListener* listener)
{
    auto& l = CZorvWindowState::Get().listeners;
    if (listener && std::find(l.begin(), l.end(), listener) == l.end())
        l.push_back(listener);
}

void ZorvRemoveWindowListener(CZorvWindowListener* listener)
{
    auto& l = CZorvWindowState::Get().listeners;
    l.erase(std::remove(l.begin(), l.end(), listener), l.end());
}

// DefWindowProcW calls this function for WM_ERASEBKGND; null turns background erasing off.
void ZorvSetEraseBackground(ZorvEraseBackgroundFn fn)
{
    CZorvWindowState::Get().eraser = fn;
}

ATOM RegisterClassW(const WNDCLASSW* wc)
{
    if (!wc)
        return 0;
    return RegisterClassCommon(wc->style, wc->lpfnWndProc, wc->cbClsExtra, wc->cbWndExtra, wc->hInstance, wc->hIcon,
        wc->hCursor, wc->hbrBackground, wc->lpszClassName);
}

ATOM RegisterClassExW(const WNDCLASSEXW* wc)
{
    // The size check catches a structure that was not initialised or was laid out differently
    // before its other fields are read.
    if (!wc || wc->cbSize != sizeof(WNDCLASSEXW)) {
        Fail(ERROR_INVALID_PARAMETER);
        return 0;
    }
    return RegisterClassCommon(wc->style, wc->lpfnWndProc, wc->cbClsExtra, wc->cbWndExtra, wc->hInstance, wc->hIcon,
        wc->hCursor, wc->hbrBackground, wc->lpszClassName);
}

// Refused while a window of the class exists. The class may be given by name or by atom.
BOOL UnregisterClassW(LPCWSTR className, HINSTANCE)
{
    auto& st = CZorvWindowState::Get();
    auto cls = st.FindClass(className);
    if (!cls) {
        Fail(ERROR_CANNOT_FIND_WND_CLASS);
        return FALSE;
    }
    for (auto& [h, w] : st.windows)
        if (w->cls == cls)
            return FALSE; // still in use
    // Compares the objects rather than the keys, so that both the name and the atom entry go.
    // erase returns the next valid iterator.
    for (auto it = st.classes.begin(); it != st.classes.end();)
        it = it->second == cls ? st.classes.erase(it) : std::next(it);
    return TRUE;
}

// The name written back is the caller's own pointer, not a copy, so it lives as long as the
// caller's string. The menu name is null.
BOOL GetClassInfoW(HINSTANCE, LPCWSTR className, WNDCLASSW* wc)
{
    auto cls = CZorvWindowState::Get().FindClass(className);
    if (!cls || !wc) {
        Fail(ERROR_CANNOT_FIND_WND_CLASS);
        return FALSE;
    }
    *wc = WNDCLASSW{cls->style, cls->proc, static_cast<int>(cls->classExtra.size()), cls->wndExtra, cls->instance,
        cls->icon, cls->cursor, cls->background, nullptr, className};
    return TRUE;
}

// Reads from the class, so the windows of one class share the answer. Since 0 is also a valid
// value, failure shows in the last error.
ULONG_PTR GetClassLongPtrW(HWND hwnd, int index)
{
    CZorvWindow* w = CZorvWindowState::Get().Find(hwnd);
    if (!w) {
        Fail(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    auto& c = *w->cls;
    switch (index) {
    case GCLP_HCURSOR: return reinterpret_cast<ULONG_PTR>(c.cursor);
    case GCLP_HBRBACKGROUND: return reinterpret_cast<ULONG_PTR>(c.background);
    case GCLP_WNDPROC: return reinterpret_cast<ULONG_PTR>(c.proc);
    case GCL_STYLE: return c.style;
    default:
        // The whole value must fit: with 16 extra bytes and 8-byte values, offsets 0 to 8 are
        // accepted and 9 is not.
        if (index >= 0 && static_cast<std::size_t>(index) + sizeof(ULONG_PTR) <= c.classExtra.size()) {
            ULONG_PTR v;
            // Copied bytewise, as the offset need not be aligned for a ULONG_PTR.
            std::memcpy(&v, c.classExtra.data() + index, sizeof v);
            return v;
        }
        Fail(ERROR_INVALID_INDEX);
        return 0;
    }
}

// Changes reach every window of the class, not just the one given, and the former value is
// answered.
ULONG_PTR SetClassLongPtrW(HWND hwnd, int index, LONG_PTR value)
{
    CZorvWindow* w = CZorvWindowState::Get().Find(hwnd);
    if (!w) {
        Fail(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    // The getter also reports a bad index, so the failing branch below has nothing to add.
    ULONG_PTR old = GetClassLongPtrW(hwnd, index);
    auto& c = *w->cls;
    switch (index) {
    case GCLP_HCURSOR: c.cursor = reinterpret_cast<HCURSOR>(value); break;
    case GCLP_HBRBACKGROUND: c.background = reinterpret_cast<HBRUSH>(value); break;
    // Affects windows created later; existing ones keep the procedure copied at their creation.
    // Cursor and background, in contrast, are read from the class at the time of use.
    case GCLP_WNDPROC: c.proc = reinterpret_cast<WNDPROC>(value); break;
    case GCL_STYLE: c.style = static_cast<UINT>(value); break;
    default:
        if (index >= 0 && static_cast<std::size_t>(index) + sizeof(ULONG_PTR) <= c.classExtra.size())
            std::memcpy(c.classExtra.data() + index, &value, sizeof value);
        else
            return 0;
    }
    return old;
}

// Enters the window into the state first and then sends WM_NCCREATE, WM_CREATE, WM_SIZE and
// WM_MOVE, in that order, and shows it last. A handler may destroy the window during any of these,
// so its existence is checked after each one. Null is the answer if it did not survive.
HWND CreateWindowExW(DWORD exStyle, LPCWSTR className, LPCWSTR windowName, DWORD style, int x, int y, int width,
    int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID param)
{
    auto& st = CZorvWindowState::Get();
    auto cls = st.FindClass(className);
    if (!cls) {
        Fail(ERROR_CANNOT_FIND_WND_CLASS);
        return nullptr;
    }
    if (parent && !st.Find(parent)) {
        Fail(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    // A child has no place of its own: its position and stacking come from the parent.
    if ((style & WS_CHILD) && !parent) {
        Fail(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    if (x == CW_USEDEFAULT)
        x = y = 0;
    if (width == CW_USEDEFAULT)
        width = height = 0;
    auto w = std::make_unique<CZorvWindow>();
    HWND hwnd = st.NewHandle();
    w->handle = hwnd;
    w->cls = cls;
    // A copy, so that SetWindowLongPtrW can replace the procedure of this one window without
    // touching the class.
    w->proc = cls->proc;
    // Held back so that ShowWindow at the end sees a change and sends WM_SHOWWINDOW; with the bit
    // already set it would do nothing.
    w->style = style & ~WS_VISIBLE;
    w->exStyle = exStyle;
    w->parent = parent;
    w->origin = POINT{x, y};
    // Negative sizes become 0, which the rectangle and hit tests rely on.
    w->size = SIZE{std::max(0, width), std::max(0, height)};
    // For a child the menu argument carries the control id that GetDlgItem searches for; other
    // windows get id 0.
    w->id = (style & WS_CHILD) ? reinterpret_cast<LONG_PTR>(menu) : 0;
    w->instance = instance;
    w->extra.assign(static_cast<std::size_t>(cls->wndExtra), 0);
    if (parent && !(style & WS_CHILD)) {
        // An owned pop-up is placed in screen coordinates.
    }
    // Registered before the first message, because the window procedure receives the handle and
    // its calls must find the window.
    st.windows[reinterpret_cast<std::uintptr_t>(hwnd)] = std::move(w);
    st.creationOrder.push_back(hwnd);
    if (parent && (style & WS_CHILD))
        st.Find(parent)->children.push_back(hwnd);

    // Filled by position, hence height before width and y before x. The style still contains
    // WS_VISIBLE here, although the window does not have it yet.
    CREATESTRUCTW cs{param, instance, menu, parent, height, width, y, x, static_cast<LONG>(style), windowName,
        className, exStyle};
    // Zero from WM_NCCREATE refuses the window. A procedure that does not pass this message to
    // DefWindowProcW has to return nonzero itself, and the window then does not take its title
    // from windowName.
    if (!SendMessageW(hwnd, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&cs))) {
        DestroyWindow(hwnd);
        return nullptr;
    }
    if (!IsWindow(hwnd))
        return nullptr;
    // WM_CREATE refuses with -1, so a plain 0 means success, unlike WM_NCCREATE.
    if (SendMessageW(hwnd, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
        DestroyWindow(hwnd);
        return nullptr;
    }
    if (!IsWindow(hwnd))
        return nullptr;
    // Looked up again, and the size read fresh, as the WM_CREATE handler may have resized the
    // window.
    CZorvWindow* cw = st.Find(hwnd);
    SendMessageW(hwnd, WM_SIZE, SIZE_RESTORED, MAKELPARAM(cw->size.cx, cw->size.cy));
    if (!IsWindow(hwnd))
        return nullptr;
    cw = st.Find(hwnd);
    SendMessageW(hwnd, WM_MOVE, 0, MAKELPARAM(cw->origin.x, cw->origin.y));
    if (IsWindow(hwnd) && (style & WS_VISIBLE))
        ShowWindow(hwnd, SW_SHOW);
    return IsWindow(hwnd) ? hwnd : nullptr;
}

// Takes a window down in a fixed order: WM_DESTROY, then the children, then WM_NCDESTROY,
// listeners, queue, timers and links, and the map entry last. The handle therefore works in all of
// the handlers, and Find stops finding it once the call is over.
BOOL DestroyWindow(HWND hwnd)
{
    auto& st = CZorvWindowState::Get();
    CZorvWindow* w = st.Find(hwnd);
    // The flag turns away a nested call, for example from a WM_DESTROY handler, which would
    // otherwise run the sequence twice.
    if (!w || w->destroying) {
        Fail(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    w->destroying = true;
    // Asked while the window still exists; the answer is needed after it is gone.
    const bool loopOnWindow = ZorvModalScopeOpenIn(hwnd);
    // Capture held by a descendant is given up too, since the descendants are destroyed along with
    // this window.
    if (st.capture == hwnd || IsChild(hwnd, st.capture))
        ReleaseCapture();
    if (st.focus == hwnd || IsChild(hwnd, st.focus))
        st.focus = nullptr;
    if (st.active == hwnd)
        st.active = nullptr;
    if (IsWindowVisible(hwnd))
        SendMessageW(hwnd, WM_SHOWWINDOW, FALSE, 0);
    SendMessageW(hwnd, WM_DESTROY, 0, 0);
    // Children after their parent.
    w = st.Find(hwnd);
    // A copy, because destroying a child removes it from the parent's own list during the loop.
    std::vector<HWND> children = w ? w->children : std::vector<HWND>{};
    for (HWND child : children)
        if (st.Find(child))
            DestroyWindow(child);
    // Last message to the window; per-window data held by the procedure can be released here.
    SendMessageW(hwnd, WM_NCDESTROY, 0, 0);
    st.Notify([&](CZorvWindowListener* l) { l->OnWindowDestroyed(hwnd); });
    // After the last handler has run, so that messages and timers it created for the window are
    // removed as well.
    ZorvWinDropMessages(hwnd);
    ZorvWinClearTimers(hwnd);
    w = st.Find(hwnd);
    if (w && w->parent) {
        if (CZorvWindow* p = st.Find(w->parent))
            p->children.erase(std::remove(p->children.begin(), p->children.end(), hwnd), p->children.end());
    }
    // Checked a second time, because handlers may have set capture or focus to the window while it
    // was being destroyed.
    if (st.capture == hwnd)
        st.capture = nullptr;
    if (st.focus == hwnd)
        st.focus = nullptr;
    st.creationOrder.erase(std::remove(st.creationOrder.begin(), st.creationOrder.end(), hwnd), st.creationOrder.end());
    st.windows.erase(reinterpret_cast<std::uintptr_t>(hwnd));
    // A modal loop on the window waits for a message: it wakes, and ends.
    if (loopOnWindow)
        PostMessageW(nullptr, WM_NULL, 0, 0);
    return TRUE;
}

BOOL IsWindow(HWND hwnd)
{
    return hwnd && CZorvWindowState::Get().Find(hwnd) ? TRUE : FALSE;
}

// True for descendants at any depth, but not for the window itself. The climb ends at the first
// window without WS_CHILD, so an owned pop-up is not a child of its owner.
BOOL IsChild(HWND parent, HWND hwnd)
{
    auto& st = CZorvWindowState::Get();
    CZorvWindow* w = st.Find(hwnd);
    while (w && w->parent && (w->style & WS_CHILD)) {
        if (w->parent == parent)
            return TRUE;
        w = st.Find(w->parent);
    }
    return FALSE;
}

HWND GetParent(HWND hwnd)
{
    CZorvWindow* w = CZorvWindowState::Get().Find(hwnd);
    return w ? w->parent : nullptr;
}

// Answers the former parent. Null can mean failure or that there was no parent. The origin is left
// alone, so a child keeps the same offset within its new parent.
HWND SetParent(HWND hwnd, HWND newParent)
{
    auto& st = CZorvWindowState::Get();
    CZorvWindow* w = st.Find(hwnd);
    // A window may not go under itself or one of its descendants: the parent chain would form a
    // loop and the climbs along it would not end.
    if (!w || (newParent && !st.Find(newParent)) || hwnd == newParent || IsChild(hwnd, newParent))
        return nullptr;
    HWND old = w->parent;
    if (CZorvWindow* p = st.Find(old))
        p->children.erase(std::remove(p->children.begin(), p->children.end(), hwnd), p->children.end());
    w->parent = newParent;
    // Goes to the end of the list, which puts the window on top of its new siblings. Owned pop-ups
    // are not listed as children.
    if (newParent && (w->style & WS_CHILD))
        st.Find(newParent)->children.push_back(hwnd);
    // Its place on the screen follows the new parent.
    NotifyMoved(hwnd);
    return old;
}

// Searches direct children only. If an id occurs twice, the one earlier in the list wins.
HWND GetDlgItem(HWND parent, int id)
{
    auto& st = CZorvWindowState::Get();
    CZorvWindow* p = st.Find(parent);
    if (!p)
        return nullptr;
    for (HWND c : p->children)
        if (CZorvWindow* w = st.Find(c); w && w->id == id)
            return c;
    return nullptr;
}

int GetDlgCtrlID(HWND hwnd)
{
    CZorvWindow* w = CZorvWindowState::Get().Find(hwnd);
    return w ? static_cast<int>(w->id) : 0;
}

// Lets a replacement procedure pass a message on to the one that SetWindowLongPtrW answered when
// it was installed.
LRESULT CallWindowProcW(WNDPROC proc, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    return proc ? proc(hwnd, message, wParam, lParam) : 0;
}

// Default handling for what a window procedure leaves alone. The window text lives here: creation,
// WM_SETTEXT and WM_GETTEXT all work on w->text, so a procedure that handles these messages itself
// can keep its text elsewhere.
LRESULT DefWindowProcW(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto& st = CZorvWindowState::Get();
    CZorvWindow* w = st.Find(hwnd);
    if (!w)
        return 0;
    switch (message) {
    case WM_NCCREATE: {
        auto* cs = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        // The title is copied, so the caller's string need not outlive creation.
        if (cs && cs->lpszName && !IS_INTRESOURCE(cs->lpszName))
            w->text = cs->lpszName;
        return TRUE;
    }
    case WM_SETTEXT:
        w->text = lParam ? reinterpret_cast<LPCWSTR>(lParam) : L"";
        return TRUE;
    case WM_GETTEXTLENGTH:
        return static_cast<LRESULT>(w->text.size());
    case WM_GETTEXT: {
        auto* buf = reinterpret_cast<LPWSTR>(lParam);
        if (!buf || wParam == 0)
            return 0;
        // wParam counts the terminator. For "Hello" with wParam 4, three characters are copied and
        // the result is 3. The zero check above keeps wParam - 1 from wrapping.
        std::size_t n = std::min<std::size_t>(w->text.size(), wParam - 1);
        std::copy_n(w->text.data(), n, buf);
        buf[n] = 0;
        return static_cast<LRESULT>(n);
    }
    case WM_PAINT: {
        // Nothing to draw: the update region is validated.
        w->hasUpdate = false;
        // Cleared together with the update flag, or the window would still count as needing paint
        // and erasing.
        w->erase = false;
        return 0;
    }
    case WM_ERASEBKGND:
        // Needs both an installed eraser and a class background; otherwise 0 says that nothing was
        // erased.
        if (st.eraser && w->cls->background)
            return st.eraser(hwnd, reinterpret_cast<HDC>(wParam), w->cls->background);
        return 0;
    case WM_SETCURSOR: {
        // The parent is asked first and can settle the cursor for its children by returning
        // nonzero; the question thereby climbs to the top-level window.
        if (w->parent && (w->style & WS_CHILD) && SendMessageW(w->parent, WM_SETCURSOR, wParam, lParam))
            return TRUE;
        if (LOWORD(lParam) == HTCLIENT) {
            // The parent's handler may have destroyed this window.
            w = st.Find(hwnd);
            if (w && w->cls->cursor) {
                SetCursor(w->cls->cursor);
                return TRUE;
            }
        }
        return FALSE;
    }
    case WM_IME_COMPOSITION:
        // The finished composition is posted as one WM_IME_CHAR per wchar_t unit, and each of
        // these becomes a WM_CHAR below. A window that knows nothing of input methods thus
        // receives ordinary characters.
        if (lParam & GCS_RESULTSTR) {
            std::wstring text = w->imeResult;
            for (wchar_t c : text)
                PostMessageW(hwnd, WM_IME_CHAR, static_cast<WPARAM>(c), 1);
        }
        return 0;
    case WM_IME_CHAR:
        // Posted rather than sent, so the character takes its turn in the queue.
        PostMessageW(hwnd, WM_CHAR, wParam, lParam);
        return 0;
    case WM_CLOSE:
        // Closing destroys by default; a window that wants to ask first handles WM_CLOSE itself.
        DestroyWindow(hwnd);
        return 0;
    case WM_MOUSEWHEEL:
    case WM_MOUSEHWHEEL:
        // Unhandled wheel turns go to the parent.
        if (w->parent && (w->style & WS_CHILD))
            return SendMessageW(w->parent, message, wParam, lParam);
        return 0;
    default:
        return 0;
    }
}

// Negative indexes read a field of the window, others a pointer-sized value from its extra bytes.
// A result of 0 may be the stored value, so failure is told by the last error.
LONG_PTR GetWindowLongPtrW(HWND hwnd, int index)
{
    CZorvWindow* w = CZorvWindowState::Get().Find(hwnd);
    if (!w) {
        Fail(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    switch (index) {
    case GWLP_WNDPROC: return reinterpret_cast<LONG_PTR>(w->proc);
    case GWLP_HINSTANCE: return reinterpret_cast<LONG_PTR>(w->instance);
    case GWLP_HWNDPARENT: return reinterpret_cast<LONG_PTR>(w->parent);
    case GWLP_ID: return w->id;
    case GWL_STYLE: return static_cast<LONG_PTR>(w->style);
    case GWL_EXSTYLE: return static_cast<LONG_PTR>(w->exStyle);
    case GWLP_USERDATA: return w->userData;
    default:
        if (index >= 0 && static_cast<std::size_t>(index) + sizeof(LONG_PTR) <= w->extra.size()) {
            LONG_PTR v;
            std::memcpy(&v, w->extra.data() + index, sizeof v);
            return v;
        }
        Fail(ERROR_INVALID_INDEX);
        return 0;
    }
}

// Answers the former value. A new value is only stored: no message is sent and no listener is
// told.
LONG_PTR SetWindowLongPtrW(HWND hwnd, int index, LONG_PTR value)
{
    CZorvWindow* w = CZorvWindowState::Get().Find(hwnd);
    if (!w) {
        Fail(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    LONG_PTR old = 0;
    switch (index) {
    case GWLP_WNDPROC:
        old = reinterpret_cast<LONG_PTR>(w->proc);
        // A null procedure is ignored, since messages to the window would have nowhere to go; the
        // current one is still answered.
        if (value)
            w->proc = reinterpret_cast<WNDPROC>(value);
        return old;
    case GWLP_HINSTANCE:
        old = reinterpret_cast<LONG_PTR>(w->instance);
        w->instance = reinterpret_cast<HINSTANCE>(value);
        return old;
    case GWLP_ID: old = w->id; w->id = value; return old;
    case GWL_STYLE: {
        old = static_cast<LONG_PTR>(w->style);
        // Writes the bits and nothing else. Setting WS_VISIBLE here skips the messages and repaint
        // of ShowWindow, and changing WS_CHILD does not update the parent's list of children.
        w->style = static_cast<DWORD>(value);
        return old;
    }
    case GWL_EXSTYLE: old = static_cast<LONG_PTR>(w->exStyle); w->exStyle = static_cast<DWORD>(value); return old;
    case GWLP_USERDATA: old = w->userData; w->userData = value; return old;
    default:
        if (index >= 0 && static_cast<std::size_t>(index) + sizeof(LONG_PTR) <= w->extra.size()) {
            std::memcpy(&old, w->extra.data() + index, sizeof old);
            std::memcpy(w->extra.data() + index, &value, sizeof value);
            return old;
        }
        Fail(ERROR_INVALID_INDEX);
        return 0;
    }
}

// Extra bytes are read as a LONG, which is why offsets are checked against its size and not
// against that of a pointer: the last LONG of the area could not be read otherwise.
LONG GetWindowLongW(HWND hwnd, int index)
{
    CZorvWindow* w = CZorvWindowState::Get().Find(hwnd);
    if (w && index >= 0) {
        if (static_cast<std::size_t>(index) + sizeof(LONG) > w->extra.size()) {
            Fail(ERROR_INVALID_INDEX);
            return 0;
        }
        LONG v;
        std::memcpy(&v, w->extra.data() + index, sizeof v);
        return v;
    }
    // Fields are read at full width and then cut to a LONG, so a pointer does not survive where
    // pointers are wider. An unknown window also comes this way and gets its error set.
    return static_cast<LONG>(GetWindowLongPtrW(hwnd, index));
}

LONG SetWindowLongW(HWND hwnd, int index, LONG value)
{
    CZorvWindow* w = CZorvWindowState::Get().Find(hwnd);
    if (w && index >= 0) {
        if (static_cast<std::size_t>(index) + sizeof(LONG) > w->extra.size()) {
            Fail(ERROR_INVALID_INDEX);
            return 0;
        }
        // Exactly one LONG is exchanged, leaving the neighbouring extra bytes untouched.
        LONG old;
        std::memcpy(&old, w->extra.data() + index, sizeof old);
        std::memcpy(w->extra.data() + index, &value, sizeof value);
        return old;
    }
    return static_cast<LONG>(SetWindowLongPtrW(hwnd, index, value));
}

// Text goes by message, so a control can react to it or store it in its own way. Null is sent as
// an empty string.
BOOL SetWindowTextW(HWND hwnd, LPCWSTR text)
{
    if (!IsWindow(hwnd))
        return FALSE;
    return SendMessageW(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text ? text : L"")) ? TRUE : FALSE;
}

int GetWindowTextW(HWND hwnd, LPWSTR buffer, int maxCount)
{
    if (!buffer || maxCount <= 0)
        return 0;
    // Ends the string at once, so the caller has valid text even if the window is missing or its
    // procedure ignores WM_GETTEXT.
    buffer[0] = 0;
    if (!IsWindow(hwnd))
        return 0;
    return static_cast<int>(SendMessageW(hwnd, WM_GETTEXT, static_cast<WPARAM>(maxCount), reinterpret_cast<LPARAM>(buffer)));
}

int GetWindowTextLengthW(HWND hwnd)
{
    return IsWindow(hwnd) ? static_cast<int>(SendMessageW(hwnd, WM_GETTEXTLENGTH, 0, 0)) : 0;
}

// In client coordinates, so the corner is (0,0) and the far corner equals the size.
BOOL GetClientRect(HWND hwnd, LPRECT rect)
{
    CZorvWindow* w = CZorvWindowState::Get().Find(hwnd);
    if (!w || !rect) {
        Fail(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    *rect = RECT{0, 0, w->size.cx, w->size.cy};
    return TRUE;
}

// Windows have no frame here: the rectangle has the size of the client area, placed at the client
// origin on the screen.
BOOL GetWindowRect(HWND hwnd, LPRECT rect)
{
    auto& st = CZorvWindowState::Get();
    CZorvWindow* w = st.Find(hwnd);
    if (!w || !rect)
        return FALSE;
    POINT o = st.ClientOriginOnScreen(*w);
    *rect = RECT{o.x, o.y, o.x + w->size.cx, o.y + w->size.cy};
    return TRUE;
}

// Stores the new geometry first, then sends WM_SIZE and WM_MOVE for what really changed, and
// informs the listeners last. Handlers thus see the new values, and a call that changes nothing
// sends neither message.
BOOL SetWindowPos(HWND hwnd, HWND, int x, int y, int cx, int cy, UINT flags)
{
    auto& st = CZorvWindowState::Get();
    CZorvWindow* w = st.Find(hwnd);
    if (!w)
        return FALSE;
    bool moved = false;
    bool sized = false;
    if (!(flags & SWP_NOMOVE) && (w->origin.x != x || w->origin.y != y)) {
        w->origin = POINT{x, y};
        moved = true;
    }
    if (!(flags & SWP_NOSIZE)) {
        // Clamped before the comparison, so asking for a negative size on an empty window is no
        // change.
        cx = std::max(0, cx);
        cy = std::max(0, cy);
        if (w->size.cx != cx || w->size.cy != cy) {
            w->size = SIZE{cx, cy};
            sized = true;
        }
    }
    if (sized) {
        if (!(flags & SWP_NOREDRAW))
            InvalidateRect(hwnd, nullptr, TRUE);
        SendMessageW(hwnd, WM_SIZE, SIZE_RESTORED, MAKELPARAM(cx, cy));
    }
    // The WM_SIZE handler may have destroyed the window, hence the check here and before the
    // listeners are told.
    if (moved && IsWindow(hwnd))
        SendMessageW(hwnd, WM_MOVE, 0, MAKELPARAM(x, y));
    if ((moved || sized) && IsWindow(hwnd))
        NotifyMoved(hwnd);
    if (flags & SWP_SHOWWINDOW)
        ShowWindow(hwnd, SW_SHOW);
    if (flags & SWP_HIDEWINDOW)
        ShowWindow(hwnd, SW_HIDE);
    // FALSE if a handler destroyed the window on the way.
    return IsWindow(hwnd);
}

BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint)
{
    return SetWindowPos(hwnd, nullptr, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0 : SWP_NOREDRAW));
}

// Acts only on a change of visibility. WM_SHOWWINDOW goes out before the style bit changes, so its
// handler still sees the old state; listeners are told after the change.
BOOL ShowWindow(HWND hwnd, int command)
{
    auto& st = CZorvWindowState::Get();
    CZorvWindow* w = st.Find(hwnd);
    if (!w)
        return FALSE;
    bool wasVisible = (w->style & WS_VISIBLE) != 0;
    bool show = command != SW_HIDE;
    if (show != wasVisible) {
        SendMessageW(hwnd, WM_SHOWWINDOW, show ? TRUE : FALSE, 0);
        // The WM_SHOWWINDOW handler may have destroyed the window.
        w = st.Find(hwnd);
        if (!w)
            return wasVisible;
        if (show)
            w->style |= WS_VISIBLE;
        else
            w->style &= ~WS_VISIBLE;
        if (show)
            InvalidateRect(hwnd, nullptr, TRUE);
        st.Notify([&](CZorvWindowListener* l) { l->OnWindowShown(hwnd, show); });
    }
    return wasVisible ? TRUE : FALSE;
}

// A window counts as visible if its own bit and those of its ancestors up to the top-level window
// are set. An owner's visibility has no influence.
BOOL IsWindowVisible(HWND hwnd)
{
    auto& st = CZorvWindowState::Get();
    CZorvWindow* w = st.Find(hwnd);
    if (!w)
        return FALSE;
    while (w) {
        if (!(w->style & WS_VISIBLE))
            return FALSE;
        if (!(w->style & WS_CHILD))
            return TRUE;
        w = st.Find(w->parent);
    }
    return TRUE;
}

BOOL EnableWindow(HWND hwnd, BOOL enable)
{
    CZorvWindow* w = CZorvWindowState::Get().Find(hwnd);
    if (!w)
        return FALSE;
    bool wasDisabled = (w->style & WS_DISABLED) != 0;
    // Both sides mean "disabled", so equality is no change, and WM_ENABLE is not sent.
    if (wasDisabled == !enable)
        return wasDisabled;
    if (enable)
        w->style &= ~WS_DISABLED;
    else
        w->style |= WS_DISABLED;
    // Runs after the bit is set, so handlers called by the loss of focus already find the window
    // disabled.
    if (!enable && (GetFocus() == hwnd))
        SetFocus(nullptr);
    SendMessageW(hwnd, WM_ENABLE, enable ? TRUE : FALSE, 0);
    return wasDisabled;
}

BOOL IsWindowEnabled(HWND hwnd)
{
    CZorvWindow* w = CZorvWindowState::Get().Find(hwnd);
    return w && !(w->style & WS_DISABLED);
}

// Uses the same origin as ScreenToClient, so the two undo each other as long as the window does
// not move.
BOOL ClientToScreen(HWND hwnd, LPPOINT point)
{
    auto& st = CZorvWindowState::Get();
    CZorvWindow* w = st.Find(hwnd);
    if (!w || !point)
        return FALSE;
    POINT o = st.ClientOriginOnScreen(*w);
    point->x += o.x;
    point->y += o.y;
    return TRUE;
}

BOOL ScreenToClient(HWND hwnd, LPPOINT point)
{
    auto& st = CZorvWindowState::Get();
    CZorvWindow* w = st.Find(hwnd);
    if (!w || !point)
        return FALSE;
    POINT o = st.ClientOriginOnScreen(*w);
    point->x -= o.x;
    point->y -= o.y;
    return TRUE;
}

namespace {
// Finds the deepest visible child under a screen point, starting from a window already known to
// contain it. If no child takes the point, the answer is the window itself.
HWND ChildFromPoint(CZorvWindowState& st, HWND hwnd, POINT screen)
{
    CZorvWindow* w = st.Find(hwnd);
    if (!w)
        return nullptr;
    // Later children lie on top. A child that answers the hit test as transparent (a group box)
    // lets the point through to the siblings under it.
    const std::vector<HWND> children(w->children.rbegin(), w->children.rend());
    for (HWND child : children) {
        CZorvWindow* c = st.Find(child);
        if (!c || !(c->style & WS_VISIBLE))
            continue;
        POINT o = st.ClientOriginOnScreen(*c);
        // The right and bottom edges are outside: a child at x 100 with width 50 covers 100 to
        // 149, so adjoining children do not both claim a point. The hit test is sent only after
        // the rectangle matches.
        if (screen.x >= o.x && screen.y >= o.y && screen.x < o.x + c->size.cx && screen.y < o.y + c->size.cy
            && SendMessageW(child, WM_NCHITTEST, 0, MAKELPARAM(screen.x, screen.y)) != HTTRANSPARENT)
            return ChildFromPoint(st, child, screen);
    }
    return hwnd;
}
} // namespace

int GetClassNameW(HWND hwnd, LPWSTR name, int count)
{
    CZorvWindow* w = CZorvWindowState::Get().Find(hwnd);
    if (!w || !w->cls || !name || count <= 0)
        return 0;
    const std::wstring& text = w->cls->name;
    // One place is kept for the terminator: "Button" with count 4 gives "But" and the result 3.
    const int n = std::min<int>(static_cast<int>(text.size()), count - 1);
    std::copy_n(text.begin(), n, name);
    name[n] = L'\0';
    return n;
}

// Walks the creation order backwards, so of two overlapping top-level windows the newer one wins.
// Children are skipped here and reached through ChildFromPoint.
HWND WindowFromPoint(POINT screen)
{
    auto& st = CZorvWindowState::Get();
    for (auto it = st.creationOrder.rbegin(); it != st.creationOrder.rend(); ++it) {
        CZorvWindow* w = st.Find(*it);
        if (!w || (w->style & WS_CHILD) || !(w->style & WS_VISIBLE))
            continue;
        if (screen.x >= w->origin.x && screen.y >= w->origin.y && screen.x < w->origin.x + w->size.cx
            && screen.y < w->origin.y + w->size.cy)
            return ChildFromPoint(st, *it, screen);
    }
    return nullptr;
}

// Links run along the parent's list of children. There is no order among top-level windows, so
// such a window is its own first and last and has no neighbours.
HWND GetWindow(HWND hwnd, UINT command)
{
    auto& st = CZorvWindowState::Get();
    CZorvWindow* w = st.Find(hwnd);
    if (!w)
        return nullptr;
    if (command == GW_CHILD)
        return w->children.empty() ? nullptr : w->children.front();
    // A child has a parent but no owner, although both are kept in the same field.
    if (command == GW_OWNER)
        return (w->style & WS_CHILD) ? nullptr : w->parent;
    CZorvWindow* p = (w->style & WS_CHILD) ? st.Find(w->parent) : nullptr;
    if (!p)
        return command == GW_HWNDFIRST || command == GW_HWNDLAST ? hwnd : nullptr;
    const auto& sib = p->children;
    auto it = std::find(sib.begin(), sib.end(), hwnd);
    switch (command) {
    case GW_HWNDFIRST: return sib.front();
    case GW_HWNDLAST: return sib.back();
    case GW_HWNDNEXT: return (it == sib.end() || std::next(it) == sib.end()) ? nullptr : *std::next(it);
    case GW_HWNDPREV: return (it == sib.begin() || it == sib.end()) ? nullptr : *std::prev(it);
    default: return nullptr;
    }
}

// Records where a top-level window lies without sending WM_MOVE or telling listeners. Children are
// left out, because their origin is relative to the parent.
void ZorvSetWindowScreenOrigin(HWND hwnd, POINT origin)
{
    CZorvWindow* w = CZorvWindowState::Get().Find(hwnd);
    if (w && !(w->style & WS_CHILD))
        w->origin = origin;
}

// The function is called whenever a screen position is needed, so it must stay callable for the
// window's lifetime. An empty function returns to the stored origins.
void ZorvSetWindowScreenOriginSource(HWND hwnd, std::function<POINT()> origin)
{
    if (CZorvWindow* w = CZorvWindowState::Get().Find(hwnd))
        w->screenOrigin = std::move(origin);
}

// Offset of a window's client area within an ancestor's. A child at (10,20) in a panel at (5,5) in
// the ancestor gives (15,25), and the ancestor itself gives (0,0). On false the offset is left
// unchanged.
bool ZorvClientOffsetIn(HWND hwnd, HWND ancestor, POINT& offset)
{
    auto& st = CZorvWindowState::Get();
    POINT pt{0, 0};
    for (CZorvWindow* w = st.Find(hwnd); w; w = st.Find(w->parent)) {
        if (w->handle == ancestor) {
            offset = pt;
            return true;
        }
        // A top-level window's origin is in screen coordinates and cannot be added to offsets
        // within a parent.
        if (!(w->style & WS_CHILD))
            return false;
        pt.x += w->origin.x;
        pt.y += w->origin.y;
    }
    return false;
}

void ZorvWinDestroyAll()
{
    auto& st = CZorvWindowState::Get();
    // Top-level windows first; their children go with them.
    while (!st.creationOrder.empty()) {
        HWND h = st.creationOrder.front();
        CZorvWindow* w = st.Find(h);
        // Climbs through owners as well as parents. Owned pop-ups do not fall with their owner; a
        // later round of the loop takes them.
        while (w && w->parent && st.Find(w->parent)) {
            h = w->parent;
            w = st.Find(h);
        }
        // DestroyWindow refuses a window that is already being destroyed. Its entries are then
        // removed by hand, or the loop would meet the same window again.
        if (!DestroyWindow(h)) {
            st.creationOrder.erase(st.creationOrder.begin());
            st.windows.erase(reinterpret_cast<std::uintptr_t>(h));
        }
    }
    st.windows.clear();
}

// Puts the calling thread's window state back to empty. The function does not itself touch the
// listeners, the eraser or the tick source, so those stay installed.
void ZorvResetWindowState()
{
    auto& st = CZorvWindowState::Get();
    // Comes first, since destroying windows still runs their procedures, which may post messages
    // or set timers. The clearing below removes what they leave behind.
    ZorvWinDestroyAll();
    st.classes.clear();
    ZorvWinClearInput();
    st.posted.clear();
    st.timers.clear();
    st.quit = false;
    st.capture = st.focus = st.active = st.mouseLeaveWindow = nullptr;
    st.cursor = nullptr;
    st.cursorPos = POINT{0, 0};
    st.clipActive = false;
    st.asyncKeys.fill(0);
    st.keys.fill(0);
    st.lastKeyMsg = MSG{};
    st.lastKeyText = 0;
    st.lastError = 0;
    st.waitingDepth = 0;
    ZorvResetModalScopes();
}
