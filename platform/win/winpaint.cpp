// Update regions and the requests that lead to WM_PAINT.
#include "win/zorvwindowstate.h"

#include <algorithm>

namespace {

bool IsEmpty(const RECT& r)
{
    return r.right <= r.left || r.bottom <= r.top;
}

// Clips the rectangle, or the whole client area for null, and merges it into the update region. If
// nothing is left after clipping, no state changes and the listeners are not told.
void Invalidate(CZorvWindowState& st, CZorvWindow& w, const RECT* rect, bool erase)
{
    RECT client{0, 0, w.size.cx, w.size.cy};
    RECT r = rect ? *rect : client;
    r.left = std::max(r.left, client.left);
    r.top = std::max(r.top, client.top);
    r.right = std::min(r.right, client.right);
    r.bottom = std::min(r.bottom, client.bottom);
    if (IsEmpty(r))
        return;
    if (w.hasUpdate) {
        // The region grows to the bounding box: (0,0,10,10) joined with (50,50,60,60) becomes
        // (0,0,60,60).
        w.update.left = std::min(w.update.left, r.left);
        w.update.top = std::min(w.update.top, r.top);
        w.update.right = std::max(w.update.right, r.right);
        w.update.bottom = std::max(w.update.bottom, r.bottom);
    } else {
        w.update = r;
        w.hasUpdate = true;
    }
    // One request to erase holds until the region is validated, even if later calls do not ask for
    // it.
    w.erase = w.erase || erase;
    // paintPending asks for a WM_PAINT, while hasUpdate says that an area is still invalid.
    // TakePaint clears just the first, so a handler that does not validate is not sent WM_PAINT
    // over and over.
    w.paintPending = true;
    HWND h = w.handle;
    st.Notify([&](CZorvWindowListener* l) { l->OnWindowNeedsRepaint(h); });
    st.NoteQueueGrew(false);
}

// Null validates everything. With an update region of (0,0,60,60), validating (0,0,50,60) changes
// nothing.
void Validate(CZorvWindow& w, const RECT* rect)
{
    if (!w.hasUpdate)
        return;
    if (rect) {
        const RECT& u = w.update;
        // The update region is kept as a rectangle: it goes only when the rectangle covers it.
        if (!(rect->left <= u.left && rect->top <= u.top && rect->right >= u.right && rect->bottom >= u.bottom))
            return;
    }
    w.hasUpdate = false;
    w.erase = false;
    w.update = RECT{0, 0, 0, 0};
}

} // namespace

BOOL InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase)
{
    auto& st = CZorvWindowState::Get();
    CZorvWindow* w = st.Find(hwnd);
    if (!w)
        return FALSE;
    Invalidate(st, *w, rect, erase != FALSE);
    return TRUE;
}

BOOL ValidateRect(HWND hwnd, const RECT* rect)
{
    CZorvWindow* w = CZorvWindowState::Get().Find(hwnd);
    if (!w)
        return FALSE;
    Validate(*w, rect);
    return TRUE;
}

BOOL GetUpdateRect(HWND hwnd, LPRECT rect, BOOL)
{
    CZorvWindow* w = CZorvWindowState::Get().Find(hwnd);
    if (!w)
        return FALSE;
    if (rect)
        *rect = w->hasUpdate ? w->update : RECT{0, 0, 0, 0};
    return w->hasUpdate ? TRUE : FALSE;
}

BOOL UpdateWindow(HWND hwnd)
{
    auto& st = CZorvWindowState::Get();
    CZorvWindow* w = st.Find(hwnd);
    if (!w)
        return FALSE;
    if (w->hasUpdate && IsWindowVisible(hwnd)) {
        // Cleared before the direct call, so that an invalidation made while painting can ask for
        // another paint.
        w->paintPending = false;
        SendMessageW(hwnd, WM_PAINT, 0, 0);
    }
    return TRUE;
}

BOOL RedrawWindow(HWND hwnd, const RECT* rect, void*, UINT flags)
{
    auto& st = CZorvWindowState::Get();
    CZorvWindow* w = st.Find(hwnd);
    if (!w)
        return FALSE;
    if (flags & RDW_INVALIDATE)
        Invalidate(st, *w, rect, (flags & RDW_ERASE) && !(flags & RDW_NOERASE));
    if (flags & RDW_VALIDATE)
        Validate(*w, rect);
    // A copy, because the paint handlers called below may create or destroy children.
    std::vector<HWND> children = w->children;
    // Children are marked with RDW_UPDATENOW removed, so the whole tree is invalidated before the
    // step below paints it, parent first.
    if (flags & RDW_ALLCHILDREN) {
        for (HWND c : children)
            RedrawWindow(c, nullptr, nullptr, flags & ~RDW_UPDATENOW);
    }
    if (flags & RDW_UPDATENOW) {
        UpdateWindow(hwnd);
        if (!(flags & RDW_NOCHILDREN))
            for (HWND c : children)
                if (IsWindow(c))
                    RedrawWindow(c, nullptr, nullptr, RDW_UPDATENOW);
    }
    return TRUE;
}

// Tells the listeners to repaint without marking an area invalid, so no WM_PAINT results from it.
void ZorvNotifyWindowSurfaceChanged(HWND hwnd)
{
    auto& st = CZorvWindowState::Get();
    if (st.Find(hwnd))
        st.Notify([&](CZorvWindowListener* l) { l->OnWindowNeedsRepaint(hwnd); });
}

bool ZorvWindowNeedsErase(HWND hwnd)
{
    CZorvWindow* w = CZorvWindowState::Get().Find(hwnd);
    return w && w->hasUpdate && w->erase;
}
