// Scroll-bar information of windows, kept with Win32's clamping of page and position.
#include "win/zorvwindowstate.h"

#include <algorithm>

namespace {

// SB_CTL shares slot 0 with SB_HORZ. SB_BOTH has no slot of its own and gives null here, as does
// an unknown window; callers turn null into their failure value.
CZorvScrollBar* Bar(HWND hwnd, int bar)
{
    CZorvWindow* w = CZorvWindowState::Get().Find(hwnd);
    if (!w)
        return nullptr;
    if (bar == SB_HORZ || bar == SB_CTL)
        return &w->scroll[0];
    if (bar == SB_VERT)
        return &w->scroll[1];
    return nullptr;
}

// The page shrinks to fit the range, then the position is held so that the last page ends at nMax.
// With range 0 to 99 and page 10 the highest position is 99 - 9 = 90.
void Clamp(SCROLLINFO& si)
{
    // 64-bit arithmetic, because nMax - nMin + 1 overflows an int for a range such as INT_MIN to
    // INT_MAX.
    long long range = static_cast<long long>(si.nMax) - si.nMin + 1;
    if (range <= 0)
        si.nPage = 0;
    else if (si.nPage > range)
        si.nPage = static_cast<UINT>(range);
    long long maxPos = static_cast<long long>(si.nMax) - std::max<long long>(static_cast<long long>(si.nPage) - 1, 0);
    // With nMax below nMin the limit would fall under nMin, and std::clamp requires its low bound
    // not to exceed its high one.
    maxPos = std::max<long long>(maxPos, si.nMin);
    si.nPos = static_cast<int>(std::clamp<long long>(si.nPos, si.nMin, maxPos));
}

void Changed(HWND hwnd, int bar)
{
    CZorvWindowState::Get().Notify([&](CZorvWindowListener* l) { l->OnScrollChanged(hwnd, bar); });
}

} // namespace

// Fields not named in fMask keep their stored values. Clamping runs after the whole mask is
// applied, so the order in which range, page and position are given does not matter. The result is
// the position after clamping.
int SetScrollInfo(HWND hwnd, int bar, const SCROLLINFO* info, BOOL)
{
    CZorvScrollBar* b = Bar(hwnd, bar);
    if (!b || !info)
        return 0;
    SCROLLINFO& si = b->info;
    if (info->fMask & SIF_RANGE) {
        si.nMin = info->nMin;
        si.nMax = info->nMax;
    }
    if (info->fMask & SIF_PAGE)
        si.nPage = info->nPage;
    if (info->fMask & SIF_POS)
        si.nPos = info->nPos;
    Clamp(si);
    b->shown = (info->fMask & SIF_DISABLENOSCROLL) || si.nMax > si.nMin;
    Changed(hwnd, bar);
    return si.nPos;
}

BOOL GetScrollInfo(HWND hwnd, int bar, LPSCROLLINFO info)
{
    CZorvScrollBar* b = Bar(hwnd, bar);
    if (!b || !info)
        return FALSE;
    const SCROLLINFO& si = b->info;
    if (info->fMask & SIF_RANGE) {
        info->nMin = si.nMin;
        info->nMax = si.nMax;
    }
    if (info->fMask & SIF_PAGE)
        info->nPage = si.nPage;
    if (info->fMask & SIF_POS)
        info->nPos = si.nPos;
    if (info->fMask & SIF_TRACKPOS)
        info->nTrackPos = si.nTrackPos;
    // SIF_ALL leaves out SIF_DISABLENOSCROLL, so a mask with that bit alone asks for nothing and
    // fails.
    return (info->fMask & SIF_ALL) ? TRUE : FALSE;
}

// The change goes through SetScrollInfo, which clamps it and tells the listeners; the answer is
// the former position, read beforehand.
int SetScrollPos(HWND hwnd, int bar, int pos, BOOL redraw)
{
    CZorvScrollBar* b = Bar(hwnd, bar);
    if (!b)
        return 0;
    int old = b->info.nPos;
    SCROLLINFO si{sizeof si, SIF_POS, 0, 0, 0, pos, 0};
    SetScrollInfo(hwnd, bar, &si, redraw);
    return old;
}

int GetScrollPos(HWND hwnd, int bar)
{
    CZorvScrollBar* b = Bar(hwnd, bar);
    return b ? b->info.nPos : 0;
}

BOOL SetScrollRange(HWND hwnd, int bar, int minPos, int maxPos, BOOL redraw)
{
    if (!Bar(hwnd, bar))
        return FALSE;
    SCROLLINFO si{sizeof si, SIF_RANGE, minPos, maxPos, 0, 0, 0};
    SetScrollInfo(hwnd, bar, &si, redraw);
    return TRUE;
}

BOOL GetScrollRange(HWND hwnd, int bar, int* minPos, int* maxPos)
{
    CZorvScrollBar* b = Bar(hwnd, bar);
    if (!b || !minPos || !maxPos)
        return FALSE;
    *minPos = b->info.nMin;
    *maxPos = b->info.nMax;
    return TRUE;
}

BOOL ShowScrollBar(HWND hwnd, int bar, BOOL show)
{
    // SB_BOTH is split before the lookup, because Bar knows no slot for it.
    if (bar == SB_BOTH)
        return ShowScrollBar(hwnd, SB_HORZ, show) && ShowScrollBar(hwnd, SB_VERT, show);
    CZorvScrollBar* b = Bar(hwnd, bar);
    if (!b)
        return FALSE;
    b->shown = show != FALSE;
    Changed(hwnd, bar);
    return TRUE;
}
