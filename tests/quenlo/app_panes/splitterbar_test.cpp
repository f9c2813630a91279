// The splitter bar between two windows: binding, relayout, and where a drag may drop it.
#include "app/panes/splitterbar.h"

#include "mfc/atltypes.h"
#include "win/zorvinput.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

class CRecordingParent : public CWnd {
public:
    int moved = 0;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_SPLITTER_MOVED) ++moved;
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

// A rectangle as "(left, top, right, bottom)", so that failures show it.
std::string RectText(const RECT& r)
{
    return "(" + std::to_string(r.left) + ", " + std::to_string(r.top) + ", " + std::to_string(r.right) + ", " +
           std::to_string(r.bottom) + ")";
}

std::string BarRectIn(const CWnd& wnd, const CWnd& parent)
{
    RECT r{};
    wnd.GetWindowRect(&r);
    parent.ScreenToClient(&r);
    return RectText(r);
}

RECT RawRectIn(const CWnd& wnd, const CWnd& parent)
{
    RECT r{};
    wnd.GetWindowRect(&r);
    parent.ScreenToClient(&r);
    return r;
}

// A parent 300 x 200 whose client area lies at (100, 50) on the screen, with two windows and a bar.
class SplitterTest : public ::testing::Test {
protected:
    void SetUp() override { ZorvResetWindowState(); }
    void TearDown() override
    {
        bar.DestroyWindow();
        first.DestroyWindow();
        second.DestroyWindow();
        parent.DestroyWindow();
        ZorvResetWindowState();
    }

    void Make(bool horizontal, const RECT& a, const RECT& b)
    {
        ASSERT_TRUE(parent.Create(nullptr, L"dialog", WS_VISIBLE, CRect(100, 50, 400, 250), nullptr, 0));
        ASSERT_TRUE(first.Create(nullptr, L"", WS_CHILD | WS_VISIBLE, a, &parent, 1003));
        ASSERT_TRUE(second.Create(nullptr, L"", WS_CHILD | WS_VISIBLE, b, &parent, 1004));
        bar.m_bHorizontal = horizontal;
        ASSERT_TRUE(bar.Create(nullptr, L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), &parent, 999));
    }

    // A press on the bar, a move and a release at `to` (the parent's client coordinates).
    void Drag(POINT to)
    {
        const RECT s = RawRectIn(bar, parent);
        const LPARAM inside = MAKELPARAM(1, 1);
        bar.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, inside);
        const LPARAM target = MAKELPARAM(to.x - s.left, to.y - s.top);
        bar.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, target);
        bar.SendMessage(WM_LBUTTONUP, 0, target);
    }

    CRecordingParent parent;
    CWnd first;
    CWnd second;
    CSplitterBar bar;
};

} // namespace

TEST_F(SplitterTest, CreationTakesTheParentsExtentAndBindingTheWindows)
{
    Make(true, CRect(5, 10, 295, 90), CRect(5, 95, 295, 190));
    EXPECT_EQ(bar.GetMinimum(), 0);
    EXPECT_EQ(bar.GetMaximum(), 200);

    bar.BindWithControl(&first, &second);
    const int t = CSplitterBar::FrameMetric() / 2;
    const int b = CSplitterBar::BorderMetric();
    EXPECT_EQ(BarRectIn(bar, parent), RectText(CRect(5, 90 - t, 295, 90 + t)));
    EXPECT_EQ(BarRectIn(first, parent), RectText(CRect(5, 10, 295, 90 - t + b)));
    EXPECT_EQ(BarRectIn(second, parent), RectText(CRect(5, 90 + t - b, 295, 190)));
    EXPECT_EQ(bar.GetMinimum(), 10);
    EXPECT_EQ(bar.GetMaximum(), 190);
}

TEST_F(SplitterTest, HorizontalDropIsClampedToTheBoundWindows)
{
    struct Case {
        int dropY;     // release point, parent's client coordinates
        int expected;  // the bar's top afterwards
    };
    const Case cases[] = {
        {50, 50}, {10, 10}, {9, 10}, {0, 10}, {-40, 10}, {150, 150}, {190, 190}, {191, 190}, {250, 190},
    };
    Make(true, CRect(5, 10, 295, 90), CRect(5, 95, 295, 190));
    bar.BindWithControl(&first, &second);
    const int thickness = CSplitterBar::FrameMetric() / 2 * 2;
    const int b = CSplitterBar::BorderMetric();
    int drags = 0;
    for (const Case& c : cases) {
        Drag(POINT{40, c.dropY});
        ++drags;
        const CRect s(RawRectIn(bar, parent));
        EXPECT_EQ(s.top, c.expected) << "drop at " << c.dropY;
        EXPECT_EQ(s.Height(), thickness);
        EXPECT_EQ(s.left, 5);
        EXPECT_EQ(s.right, 295);
        // Both windows reach one border width under the bar; their far edges stay. A bar
        // dropped at the maximum lies partly outside the second window, which is left with no
        // height (these drops come last in the table).
        const int secondTop = c.expected + thickness - b;
        EXPECT_EQ(BarRectIn(first, parent), RectText(CRect(5, 10, 295, c.expected + b))) << "drop at " << c.dropY;
        EXPECT_EQ(BarRectIn(second, parent), RectText(CRect(5, secondTop, 295, std::max(190, secondTop))))
            << "drop at " << c.dropY;
        // The tracking rectangle followed the pointer without clamping.
        EXPECT_EQ(bar.GetLastTrackingRect().top, c.dropY);
        EXPECT_FALSE(bar.IsDragging());
        EXPECT_EQ(::GetCapture(), nullptr);
        EXPECT_EQ(parent.moved, drags);
        // The limits stay those of the binding.
        EXPECT_EQ(bar.GetMinimum(), 10);
        EXPECT_EQ(bar.GetMaximum(), 190);
    }
}

TEST_F(SplitterTest, VerticalDropIsClampedToTheBoundWindows)
{
    struct Case {
        int dropX;
        int expected;
    };
    const Case cases[] = {{100, 100}, {-5, 20}, {20, 20}, {280, 280}, {400, 280}};
    Make(false, CRect(20, 5, 140, 195), CRect(146, 5, 280, 195));
    bar.BindWithControl(&first, &second);
    EXPECT_EQ(bar.GetMinimum(), 20);
    EXPECT_EQ(bar.GetMaximum(), 280);
    const int thickness = CSplitterBar::FrameMetric() / 2 * 2;
    const int b = CSplitterBar::BorderMetric();
    for (const Case& c : cases) {
        Drag(POINT{c.dropX, 60});
        EXPECT_EQ(RawRectIn(bar, parent).left, c.expected) << "drop at " << c.dropX;
        EXPECT_EQ(BarRectIn(first, parent), RectText(CRect(20, 5, c.expected + b, 195)));
        const int secondLeft = c.expected + thickness - b;
        EXPECT_EQ(BarRectIn(second, parent), RectText(CRect(secondLeft, 5, std::max(280, secondLeft), 195)));
    }
}

TEST_F(SplitterTest, OnlyAPressOnTheBarStartsADrag)
{
    Make(true, CRect(5, 10, 295, 90), CRect(5, 95, 295, 190));
    bar.BindWithControl(&first, &second);
    const std::string before = BarRectIn(bar, parent);

    // A release without a press, and moves without the button, change nothing.
    bar.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(1, 40));
    bar.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(1, 40));
    EXPECT_EQ(BarRectIn(bar, parent), before);
    EXPECT_EQ(parent.moved, 0);

    // A press outside the bar (as a captured bar could see it) does not start a drag.
    bar.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(1, 30));
    EXPECT_FALSE(bar.IsDragging());
    bar.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(1, 30));
    EXPECT_EQ(BarRectIn(bar, parent), before);

    // A press on it does, and takes the mouse.
    bar.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(1, 1));
    EXPECT_TRUE(bar.IsDragging());
    EXPECT_EQ(::GetCapture(), bar.m_hWnd);
    EXPECT_EQ(bar.SendMessage(WM_NCHITTEST, 0, 0), HTCLIENT);
    bar.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(1, 1));
    EXPECT_EQ(parent.moved, 1);
}
