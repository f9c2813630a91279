/*
 * Lets the user drag a bar between two sibling windows and resizes both to meet it.
 * BindWithControl stores the pair, lays the bar over their common edge and sets the limits m_nMin
 * and m_nMax in the parent's client coordinates. During a drag the bar stays put and an inverted
 * ghost follows the mouse: m_rcSplitter holds the bar's starting place on the screen,
 * m_rcLastTracker the ghost to erase next. Releasing the button moves the bar, refits the two
 * windows and then tells the parent.
 */
#include "app/panes/splitterbar.h"

#include "gdi/gdidefs.h"
#include "mfcwnd/dc.h"
#include "mfcwnd/wndmsgmap.h"

#include <algorithm>

namespace {

// Gives the window's rectangle in the parent's client coordinates, the ones MoveWindow expects for
// a child; with no parent it stays in screen coordinates.
RECT WindowRectIn(const CWnd* wnd, const CWnd* parent)
{
    RECT r{};
    wnd->GetWindowRect(&r);
    if (parent) parent->ScreenToClient(&r);
    return r;
}

// Inverts the frame of `rect` `size` thick (a whole rectangle when the size covers it), after
// inverting the frame of `last` to erase it.
void DrawDragRect(CDC& dc, const RECT& rect, SIZE size, const RECT* last, SIZE lastSize)
{
    // Inverting the same pixels twice restores them, so a frame is erased by drawing it again with
    // the same rectangle and thickness.
    auto invertFrame = [&dc](const RECT& r, SIZE s) {
        const LONG w = r.right - r.left;
        const LONG h = r.bottom - r.top;
        if (w <= 0 || h <= 0) return;
        // DrawDraggingBar passes the rectangle's own size as thickness, so this branch fills the
        // ghost: for a bar 4 high, 4 * 2 >= 4.
        if (s.cx * 2 >= w || s.cy * 2 >= h) {
            dc.InvertRect(&r);
            return;
        }
        const RECT top{r.left, r.top, r.right, r.top + s.cy};
        const RECT bottom{r.left, r.bottom - s.cy, r.right, r.bottom};
        // The side strips leave out the corners, which the top and bottom strips cover; a corner
        // inverted twice would vanish.
        const RECT left{r.left, r.top + s.cy, r.left + s.cx, r.bottom - s.cy};
        const RECT right{r.right - s.cx, r.top + s.cy, r.right, r.bottom - s.cy};
        for (const RECT& part : {top, bottom, left, right}) dc.InvertRect(&part);
    };
    if (last) invertFrame(*last, lastSize);
    invertFrame(rect, size);
}

SIZE SizeOf(const RECT& r)
{
    return SIZE{r.right - r.left, r.bottom - r.top};
}

} // namespace

BEGIN_MESSAGE_MAP(CSplitterBar, CWnd)
    ON_WM_CREATE()
    ON_WM_PAINT()
    ON_WM_NCHITTEST()
    ON_WM_SETCURSOR()
    ON_WM_LBUTTONDOWN()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONUP()
END_MESSAGE_MAP()

int CSplitterBar::OnCreate(LPCREATESTRUCT cs)
{
    if (CWnd::OnCreate(cs) == -1) return -1;
    GetWindowRect(&m_rcSplitter);
    ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);  // top of the z order
    RECT client{};
    if (CWnd* parent = GetParent()) parent->GetClientRect(&client);
    // Until two windows are bound, the bar may travel over the parent's whole client area. A
    // horizontal bar moves up and down, so its limits are y values.
    m_nMin = m_bHorizontal ? client.top : client.left;
    m_nMax = m_bHorizontal ? client.bottom : client.right;
    return 0;
}

void CSplitterBar::BindWithControl(CWnd* first, CWnd* second)
{
    // The pair is stored even when the bar cannot be placed yet; with a null in it, RecalcLayout
    // does nothing.
    m_pFirst = first;
    m_pSecond = second;
    if (!m_hWnd || !first || !second) return;
    CWnd* parent = GetParent();
    const RECT r = WindowRectIn(first, parent);
    // The bar is centred on the first window's far edge. With a frame metric of 4, t is 2, and an
    // edge at 143 gives a bar from 141 to 145.
    const int t = FrameMetric() / 2;
    if (m_bHorizontal)
        MoveWindow(r.left, r.bottom - t, r.right - r.left, 2 * t, TRUE);
    else
        MoveWindow(r.right - t, r.top, 2 * t, r.bottom - r.top, TRUE);
    RecalcLayout();
    // Measured again because RecalcLayout has just moved the facing edges. The limits run from the
    // near edge of the first window to the far edge of the second.
    const RECT a = WindowRectIn(first, parent);
    const RECT b = WindowRectIn(second, parent);
    m_nMin = m_bHorizontal ? a.top : a.left;
    m_nMax = m_bHorizontal ? b.bottom : b.right;
}

void CSplitterBar::RecalcLayout()
{
    if (!m_hWnd || !m_pFirst || !m_pSecond || !m_pFirst->m_hWnd || !m_pSecond->m_hWnd) return;
    CWnd* parent = GetParent();
    const RECT s = WindowRectIn(this, parent);
    RECT a = WindowRectIn(m_pFirst, parent);
    RECT b = WindowRectIn(m_pSecond, parent);
    if (m_bHorizontal) {
        // Only the facing edges change, and each window reaches under the bar by one border. For a
        // bar from 141 to 145 and a border of 1, the first ends at 142 and the second starts at
        // 144.
        a.bottom = s.top + BorderMetric();
        b.top = s.bottom - BorderMetric();
    } else {
        a.right = s.left + BorderMetric();
        b.left = s.right - BorderMetric();
    }
    m_pFirst->MoveWindow(&a, TRUE);
    m_pSecond->MoveWindow(&b, TRUE);
}

void CSplitterBar::OnPaint()
{
    if (!::GetUpdateRect(m_hWnd, nullptr, FALSE)) return;
    CPaintDC dc(this);
    RECT r{};
    GetClientRect(&r);
    const COLORREF light = ::GetSysColor(COLOR_BTNHIGHLIGHT);
    const COLORREF dark = ::GetSysColor(COLOR_BTNSHADOW);
    const int w = r.right - r.left;
    const int h = r.bottom - r.top;
    // The light lines stop one pixel short, leaving the top right and bottom left corners to the
    // dark ones, which gives a raised look.
    dc.FillSolidRect(r.left, r.top, w - 1, 1, light);
    dc.FillSolidRect(r.left, r.top, 1, h - 1, light);
    dc.FillSolidRect(r.right - 1, r.top, 1, h, dark);
    dc.FillSolidRect(r.left, r.bottom - 1, w, 1, dark);
}

LRESULT CSplitterBar::OnNcHitTest(CPoint)
{
    // The whole bar counts as client area, so presses and moves arrive as the client mouse
    // messages handled below.
    return HTCLIENT;
}

BOOL CSplitterBar::OnSetCursor(CWnd* wnd, UINT hitTest, UINT message)
{
    POINT p{};
    ::GetCursorPos(&p);
    RECT r{};
    GetWindowRect(&r);
    if (p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom) {
        ::SetCursor(::LoadCursorW(nullptr, m_bHorizontal ? IDC_SIZENS : IDC_SIZEWE));
        // TRUE ends the cursor handling; passing the message on could put the default cursor back.
        return TRUE;
    }
    return CWnd::OnSetCursor(wnd, hitTest, message);
}

void CSplitterBar::OnLButtonDown(UINT flags, CPoint point)
{
    POINT screen = point;
    ClientToScreen(&screen);
    RECT r{};
    GetWindowRect(&r);
    if (screen.x >= r.left && screen.x < r.right && screen.y >= r.top && screen.y < r.bottom) {
        // Capture keeps the mouse messages coming once the pointer has left the thin bar.
        SetCapture();
        m_bDragging = TRUE;
        // Taken afresh for each drag, since the ghost and the final position are both worked out
        // from it.
        GetWindowRect(&m_rcSplitter);
        DrawDraggingBar(point, kDragBegin);
        return;
    }
    CWnd::OnLButtonDown(flags, point);
}

void CSplitterBar::OnMouseMove(UINT flags, CPoint point)
{
    if ((flags & MK_LBUTTON) && m_bDragging) {
        DrawDraggingBar(point, kDragMove);
        return;
    }
    CWnd::OnMouseMove(flags, point);
}

void CSplitterBar::OnLButtonUp(UINT flags, CPoint point)
{
    if (m_bDragging) {
        DrawDraggingBar(point, kDragEnd);
        POINT p = point;
        ClientToScreen(&p);
        CWnd* parent = GetParent();
        // The limits are kept in client coordinates but the mouse point is on the screen, so they
        // are converted first; the unused coordinate is 0.
        POINT lo = m_bHorizontal ? POINT{0, m_nMin} : POINT{m_nMin, 0};
        POINT hi = m_bHorizontal ? POINT{0, m_nMax} : POINT{m_nMax, 0};
        if (parent) {
            parent->ClientToScreen(&lo);
            parent->ClientToScreen(&hi);
        }
        RECT r = m_rcSplitter;
        if (m_bHorizontal) {
            // std::clamp needs its lower bound not above the upper one, and std::max ensures that
            // even when the limits are crossed. With limits 100 and 400, a release at 450 gives
            // 400.
            const LONG y = std::clamp(p.y, lo.y, std::max(lo.y, hi.y));
            // The far edge moves first because it needs the old top: a bar from 241 to 245
            // released at 300 becomes 300 to 304.
            r.bottom += y - r.top;
            r.top = y;
        } else {
            const LONG x = std::clamp(p.x, lo.x, std::max(lo.x, hi.x));
            r.right += x - r.left;
            r.left = x;
        }
        if (parent) parent->ScreenToClient(&r);
        MoveWindow(&r, TRUE);
        UpdateWindow();
        ::ReleaseCapture();
        m_bDragging = FALSE;
        // RecalcLayout reads the bar's window rectangle, so it must follow the move. The parent is
        // told last, when all three windows are in place.
        RecalcLayout();
        if (parent) parent->SendMessage(WM_SPLITTER_MOVED, 0, 0);
    }
    CWnd::OnLButtonUp(flags, point);
}

void CSplitterBar::DrawDraggingBar(CPoint point, DragMode mode)
{
    POINT p = point;
    ClientToScreen(&p);
    // The ghost is worked out from the bar's starting rectangle each time, so errors do not add
    // up. It follows the mouse freely; the limits apply at release.
    m_rcTracker = m_rcSplitter;
    if (m_bHorizontal) {
        m_rcTracker.bottom += p.y - m_rcTracker.top;
        m_rcTracker.top = p.y;
    } else {
        m_rcTracker.right += p.x - m_rcTracker.left;
        m_rcTracker.left = p.x;
    }
    CWnd* parent = GetParent();
    if (parent) {
        parent->ScreenToClient(&m_rcTracker);
        CClientDC dc(parent);
        // The first ghost of a drag has no predecessor; passing the rectangle left from the
        // previous drag would invert a stale area.
        DrawDragRect(dc, m_rcTracker, SizeOf(m_rcTracker), mode == kDragBegin ? nullptr : &m_rcLastTracker,
                     SizeOf(m_rcLastTracker));
    }
    m_rcLastTracker = m_rcTracker;
}
