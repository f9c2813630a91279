// Tab control selection and layout, tooltip tools and relayed mouse moves, the shell folder
// tree on a temporary folder, and image lists.
#include <gtest/gtest.h>

#include <QDir>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QToolTip>

#include <memory>
#include <string>
#include <vector>

#include "ctltestenv.h"
#include "gdi/wingdi.h"
#include "mfcui/cimagelist.h"
#include "mfcui/cmfcshelltreectrl.h"
#include "mfcui/ctabctrl.h"
#include "mfcui/ctooltipctrl.h"
#include "mfcui/zorvcommoncontrols.h"
#include "mfcui/zorvtabwidget.h"
#include "mfcwnd/dc.h"
#include "win/zorvinput.h"
#include "winhost/zorvhostwidget.h"

namespace {

// Drives the tab, tooltip, shell tree and image list classes and checks what they return, hold and
// tell their parent. Each test starts with a new 400 by 400 top-level window, which m_parent wraps
// and m_host shows. Where a test cares about notifications, it installs a handler whose return
// value is the parent's answer to the control. Input comes in as injected window messages, as Qt
// events on the widget, or as messages handed straight to the control. Set-up needs the
// application before any widget, and TearDown releases things in reverse.
class ControlsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        CtlTestApp();
        ZorvResetWindowState();
        InitCommonControls();
        m_top = CtlTestWindow(nullptr, WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 400, 400);
        m_parent.Attach(m_top);
        m_host = std::make_unique<CZorvHostWidget>(m_top);
        m_host->resize(400, 400);
        m_host->show();
    }
    void TearDown() override
    {
        // The handlers capture locals of the test body by reference, and those are gone by now, so
        // the handler is dropped before the host is taken down.
        CtlSetNotifyHandler(nullptr);
        m_host.reset();
        // m_parent was only attached to the window, so it lets go of the handle before the window
        // state is reset and before its own destructor runs.
        m_parent.Detach();
        ZorvResetWindowState();
    }

    HWND m_top = nullptr;
    CWnd m_parent;
    std::unique_ptr<CZorvHostWidget> m_host;
};

} // namespace

TEST_F(ControlsTest, TabClicksAskTheParentThenChangeAndTell)
{
    CTabCtrl tab;
    ASSERT_TRUE(tab.Create(WS_CHILD | WS_VISIBLE, RECT{0, 0, 300, 200}, &m_parent, 1004));
    EXPECT_EQ(tab.InsertItem(0, "Properties"), 0);
    EXPECT_EQ(tab.InsertItem(1, L"Messages"), 1);
    EXPECT_EQ(tab.GetItemCount(), 2);
    // The first tab inserted becomes the current one without a SetCurSel call.
    EXPECT_EQ(tab.GetCurSel(), 0);
    EXPECT_STREQ(tab.GetItemText(1).GetString(), "Messages");

    std::vector<std::string> heard;
    bool refuse = false;
    // Both entries record GetCurSel at the moment of the call: "changing from 0" shows the
    // selection has not moved while the parent is asked, "changed to 1" that it has moved before
    // the parent is told. A non-zero answer to TCN_SELCHANGING refuses the change; refuse is
    // captured by reference, so the test can flip it later.
    CtlSetNotifyHandler([&](NMHDR* h) -> LRESULT {
        if (h->code == TCN_SELCHANGING) {
            heard.push_back("changing from " + std::to_string(tab.GetCurSel()));
            return refuse ? 1 : 0;
        }
        if (h->code == TCN_SELCHANGE)
            heard.push_back("changed to " + std::to_string(tab.GetCurSel()));
        return 0;
    });
    RECT second{};
    ASSERT_TRUE(tab.GetItemRect(1, &second));
    // Press and release aim at the middle of the second tab and go through the message queue, so
    // CtlPump has to run before the results are checked.
    ZorvInjectMouse(tab.GetSafeHwnd(), WM_LBUTTONDOWN, (second.left + second.right) / 2, (second.top + second.bottom) / 2);
    ZorvInjectMouse(tab.GetSafeHwnd(), WM_LBUTTONUP, (second.left + second.right) / 2, (second.top + second.bottom) / 2);
    CtlPump();
    EXPECT_EQ(heard, (std::vector<std::string>{"changing from 0", "changed to 1"}));
    EXPECT_EQ(tab.GetCurSel(), 1);

    // Refused: the tab stays; SetCurSel notifies nobody.
    heard.clear();
    refuse = true;
    RECT first{};
    ASSERT_TRUE(tab.GetItemRect(0, &first));
    // This click goes to the Qt tab bar itself instead of the message queue, so both ways of input
    // are covered.
    CtlClick(ZorvTabWidgetOf(tab.GetSafeHwnd())->Bar(), QPoint(first.left + 5, first.top + 5));
    EXPECT_EQ(heard, (std::vector<std::string>{"changing from 1"}));
    EXPECT_EQ(tab.GetCurSel(), 1);
    heard.clear();
    // SetCurSel returns the index that was current before, here 1, not the new one.
    EXPECT_EQ(tab.SetCurSel(0), 1);
    EXPECT_TRUE(heard.empty());

    // The display area lies below the tab row, inside the border; AdjustRect undoes itself.
    RECT area{0, 0, 300, 200};
    // FALSE turns a window rectangle into its display area and TRUE goes the other way, so the
    // copy must come back as exactly 0, 0, 300, 200.
    tab.AdjustRect(FALSE, &area);
    EXPECT_GE(area.top, first.bottom);
    EXPECT_GT(area.left, 0);
    RECT back = area;
    tab.AdjustRect(TRUE, &back);
    EXPECT_EQ(back.left, 0);
    EXPECT_EQ(back.top, 0);
    EXPECT_EQ(back.right, 300);
    EXPECT_EQ(back.bottom, 200);

    // Pointer moves over the tabs arrive as queued mouse messages of the tab window.
    {
        QMouseEvent move(QEvent::MouseMove, QPointF(first.left + 5, first.top + 5), QPointF(first.left + 5, first.top + 5),
                         Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(ZorvTabWidgetOf(tab.GetSafeHwnd())->Bar(), &move);
        MSG msg{};
        // The filter lets only WM_MOUSEMOVE through, so other waiting messages cannot be picked up
        // by mistake. PM_REMOVE takes the message off the queue, which is why it is dispatched by
        // hand below.
        ASSERT_TRUE(PeekMessageW(&msg, nullptr, WM_MOUSEMOVE, WM_MOUSEMOVE, PM_REMOVE));
        EXPECT_EQ(msg.hwnd, tab.GetSafeHwnd());
        EXPECT_EQ(GET_X_LPARAM(msg.lParam), first.left + 5);
        DispatchMessageW(&msg);
    }

    EXPECT_TRUE(tab.DeleteItem(0));
    EXPECT_EQ(tab.GetItemCount(), 1);
    CTabCtrl none;
    // This control was never created, so it has no window to take a tab and answers -1.
    EXPECT_EQ(none.InsertItem(0, "x"), -1);
}

TEST_F(ControlsTest, TooltipShowsTheToolUnderRelayedMovesAndHides)
{
    CWnd target;
    ASSERT_TRUE(target.Create(nullptr, L"", WS_CHILD | WS_VISIBLE, RECT{10, 10, 110, 60}, &m_parent, 7));
    CToolTipCtrl tip;
    ASSERT_TRUE(tip.Create(&target, 0x80000080));
    ASSERT_TRUE(tip.AddTool(&target, "TEST ToolTip"));
    tip.SetDelayTime(TTDT_AUTOPOP, 5000);
    EXPECT_EQ(tip.GetDelayTime(TTDT_AUTOPOP), 5000);
    EXPECT_EQ(tip.GetToolCount(), 1);
    EXPECT_STREQ(tip.GetText(&target).GetString(), "TEST ToolTip");

    // The position is in client coordinates of target, which is 100 by 50, so 5, 5 lies on the
    // tool.
    MSG move{target.GetSafeHwnd(), WM_MOUSEMOVE, 0, MAKELPARAM(5, 5), 0, POINT{0, 0}};
    tip.RelayEvent(&move);
    HWND wnd = nullptr;
    CStringA text;
    ASSERT_TRUE(tip.GetCurrentTool(&wnd, nullptr, &text));
    EXPECT_EQ(wnd, target.GetSafeHwnd());
    EXPECT_STREQ(text.GetString(), "TEST ToolTip");

    // Another window relays through the control's handle only, as a tab control does.
    tip.UpdateTipText(L"새 텍스트", &target);
    ::SendMessageW(tip.GetSafeHwnd(), TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&move));
    ASSERT_TRUE(tip.GetCurrentTool(nullptr, nullptr, &text));
    EXPECT_STREQ(text.GetString(), "새 텍스트");

    // A button press on the tool ends the tip, so no tool is current afterwards.
    MSG press{target.GetSafeHwnd(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5), 0, POINT{0, 0}};
    tip.RelayEvent(&press);
    EXPECT_FALSE(tip.GetCurrentTool(nullptr, nullptr, nullptr));

    tip.Activate(FALSE);
    // The press already left no current tool; this checks that a move relayed while inactive does
    // not bring one back.
    tip.RelayEvent(&move);
    EXPECT_FALSE(tip.GetCurrentTool(nullptr, nullptr, nullptr));

    // A rectangle tool of a window is hit only inside its rectangle.
    tip.Activate(TRUE);
    RECT part{50, 0, 100, 50};
    ASSERT_TRUE(tip.AddTool(&target, "right half", &part, 2));
    // Removes the tool covering the whole window and leaves the one with id 2. Otherwise the move
    // at 10, 10 would still hit a tool. With only x from 50 to 100 covered, 10 misses and 60 hits.
    tip.DelTool(&target);
    MSG left{target.GetSafeHwnd(), WM_MOUSEMOVE, 0, MAKELPARAM(10, 10), 0, POINT{0, 0}};
    MSG right{target.GetSafeHwnd(), WM_MOUSEMOVE, 0, MAKELPARAM(60, 10), 0, POINT{0, 0}};
    tip.RelayEvent(&left);
    EXPECT_FALSE(tip.GetCurrentTool(nullptr, nullptr, nullptr));
    tip.RelayEvent(&right);
    UINT_PTR id = 0;
    ASSERT_TRUE(tip.GetCurrentTool(nullptr, &id, &text));
    EXPECT_EQ(id, 2u);
    EXPECT_STREQ(text.GetString(), "right half");
    tip.Pop();
    EXPECT_FALSE(tip.GetCurrentTool(nullptr, nullptr, nullptr));
}

TEST_F(ControlsTest, ShellTreeListsAFoldersSubFoldersAndReportsTheSelectedPath)
{
    QTemporaryDir temp;
    ASSERT_TRUE(temp.isValid());
    QDir root(temp.path());
    ASSERT_TRUE(root.mkpath("Beta/inner"));
    ASSERT_TRUE(root.mkpath("alpha"));
    ASSERT_TRUE(root.mkpath("라이브러리"));
    QFile file(root.filePath("not-a-folder.txt"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();

    CMFCShellTreeCtrl shell;
    ASSERT_TRUE(shell.Create(WS_CHILD | WS_VISIBLE | TVS_HASBUTTONS | TVS_HASLINES | TVS_SHOWSELALWAYS,
                             RECT{0, 0, 300, 300}, &m_parent, 1000));
    std::vector<std::string> selected;
    CtlSetNotifyHandler([&](NMHDR* h) -> LRESULT {
        if (h->code == TVN_SELCHANGED) {
            CStringA path;
            if (shell.GetItemPath(path, reinterpret_cast<NMTREEVIEW*>(h)->itemNew.hItem))
                selected.emplace_back(path.GetString());
        }
        return 0;
    });
    const std::string base = QDir::cleanPath(temp.path()).toStdString();
    ASSERT_TRUE(shell.SelectPath(base.c_str()));
    // Exactly one entry: the folders above the target are not reported as selected on the way
    // down.
    EXPECT_EQ(selected, (std::vector<std::string>{base}));
    HTREEITEM at = shell.GetSelectedItem();
    ASSERT_NE(at, nullptr);
    EXPECT_TRUE(shell.ItemHasChildren(at));
    ASSERT_TRUE(shell.Expand(at, TVE_EXPAND));
    std::vector<std::string> names;
    for (HTREEITEM c = shell.GetChildItem(at); c; c = shell.GetNextSiblingItem(c))
        names.emplace_back(shell.GetItemText(c).GetString());
    // The order ignores case, as plain byte order would put "Beta" before "alpha". The text file
    // is not listed.
    EXPECT_EQ(names, (std::vector<std::string>{"alpha", "Beta", "라이브러리"}));

    // A folder without sub-folders loses its button when opened.
    HTREEITEM alpha = shell.GetChildItem(at);
    EXPECT_FALSE(shell.Expand(alpha, TVE_EXPAND));
    EXPECT_FALSE(shell.ItemHasChildren(alpha));

    // Backslashes are accepted; a file or a missing folder is refused and changes nothing.
    std::string inner = base + "\\Beta\\inner";
    ASSERT_TRUE(shell.SelectPath(inner.c_str()));
    CStringW widePath;
    ASSERT_TRUE(shell.GetItemPath(widePath));
    // The path given with backslashes is reported with forward slashes.
    EXPECT_EQ(QString::fromWCharArray(widePath.GetString()).toStdString(), base + "/Beta/inner");
    EXPECT_FALSE(shell.SelectPath((base + "/not-a-folder.txt").c_str()));
    EXPECT_FALSE(shell.SelectPath((base + "/missing").c_str()));
    CStringA still;
    ASSERT_TRUE(shell.GetItemPath(still));
    EXPECT_EQ(std::string(still.GetString()), base + "/Beta/inner");
}

TEST_F(ControlsTest, ImageListCutsBitmapsAndDrawsWithTransparency)
{
    // A strip of two 4x4 images on white: a red square and a blue dot.
    CBitmap strip;
    ASSERT_TRUE(strip.CreateBitmap(8, 4, 1, 32, nullptr));
    HDC mem = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(mem, strip);
    // A bitmap created without bits has undefined contents, so the whole strip is painted first.
    PatBlt(mem, 0, 0, 8, 4, WHITENESS);
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    RECT square{0, 0, 4, 4};
    FillRect(mem, &square, red);
    // Column 5 of the strip is column 1 of the second image (5 - 4), so the dot is its pixel 1, 1.
    SetPixel(mem, 5, 1, RGB(0, 0, 255));
    // The strip has to leave the device context before that is deleted and the image list reads
    // the bitmap.
    SelectObject(mem, old);
    DeleteDC(mem);
    DeleteObject(red);

    CImageList list;
    ASSERT_TRUE(list.Create(4, 4, ILC_COLOR24 | ILC_MASK, 2, 1));
    // The strip is 8 wide and an image 4, so one call adds two images and returns the index of the
    // first. White becomes the transparent colour.
    EXPECT_EQ(list.Add(&strip, RGB(255, 255, 255)), 0);
    EXPECT_EQ(list.GetImageCount(), 2);
    EXPECT_EQ(qAlpha(list.ZorvImage(1).pixel(0, 0)), 0);
    EXPECT_EQ(QColor(list.ZorvImage(1).pixel(1, 1)), QColor(0, 0, 255));

    // Drawn on green, the white part of image 1 lets the green through.
    CBitmap canvas;
    ASSERT_TRUE(canvas.CreateBitmap(10, 10, 1, 32, nullptr));
    CDC dc;
    ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
    CBitmap* before = dc.SelectObject(&canvas);
    CBrush green;
    green.CreateSolidBrush(RGB(0, 255, 0));
    RECT all{0, 0, 10, 10};
    dc.FillRect(&all, &green);
    // Drawn at 2, 2, the blue pixel 1, 1 lands on 3, 3, while the transparent pixel 0, 0 leaves 2,
    // 2 green.
    ASSERT_TRUE(list.Draw(&dc, 1, POINT{2, 2}, ILD_TRANSPARENT));
    EXPECT_EQ(dc.GetPixel(3, 3), RGB(0, 0, 255));
    EXPECT_EQ(dc.GetPixel(2, 2), RGB(0, 255, 0));
    // Only indexes 0 and 1 exist, so drawing image 5 is refused.
    EXPECT_FALSE(list.Draw(&dc, 5, POINT{0, 0}, ILD_NORMAL));
    dc.SelectObject(before);

    EXPECT_TRUE(list.Remove(0));
    EXPECT_EQ(list.GetImageCount(), 1);
    EXPECT_FALSE(list.Create(4, 4, 0, 1, 1)); // once only
    CImageList bad;
    EXPECT_FALSE(bad.Create(0, 4, 0, 1, 1));
    // A failed Create leaves no list to add to, hence -1.
    EXPECT_EQ(bad.Add(&strip, CLR_NONE), -1);
    EXPECT_FALSE(bad.Create(123456u, 16, 1, RGB(255, 255, 255))); // no such resource
}
