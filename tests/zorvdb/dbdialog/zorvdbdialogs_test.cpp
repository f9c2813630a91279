// The command window's layout and key routing, and the value popup's place and result.
#include "support/qttestapp.h"

#include "mfcui/cview.h"
#include "win/zorvinputscript.h"
#include "zorvdb/dbdialog/dlgcommand.h"
#include "zorvdb/dbdialog/dlggetvalue.h"
#include "zorvdb/dbdialog/zorvdbdialogresources.h"
#include "zorvdb/zorvdbhost.h"

#include <QWidget>

#include <gtest/gtest.h>

#include <vector>

namespace {

// Stands in for the drawing view: it notes each WM_KEYDOWN and swallows it, so the tests can tell
// which keys the command window passed on and in what order.
class CKeyView : public CView {
public:
    void OnDraw(CDC*) override {}
    std::vector<WPARAM> keys;
    std::wstring editTextAtKey;
    CEdit* edit = nullptr;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_KEYDOWN) {
            keys.push_back(wParam);
            return 0;
        }
        return CView::WindowProc(message, wParam, lParam);
    }
};

// The view source is a function without arguments, so the fixture hands its view over through this
// global.
CKeyView* g_keyView = nullptr;
CView* ActiveKeyView() { return g_keyView; }

class ZorvDbDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ZorvTestQtApp(true);
        ZorvResetWindowState();
        parent = new CKeyView;
        ASSERT_TRUE(parent->Create(nullptr, L"host", WS_VISIBLE, CRect(0, 0, 400, 300), nullptr, 0));
        g_keyView = parent;
        m_oldSource = ZorvDbHost::SetActiveViewSource(&ActiveKeyView);
    }
    void TearDown() override
    {
        // The old source returns before the window is destroyed, so the library is not left asking
        // for a view that has gone.
        ZorvDbHost::SetActiveViewSource(m_oldSource);
        g_keyView = nullptr;
        if (parent) parent->DestroyWindow();
        ZorvResetWindowState();
    }
    CKeyView* parent = nullptr;
    ZorvDbActiveViewSource m_oldSource = nullptr;
};

// GetWindowRect gives screen coordinates; both corners are converted to the parent's client area
// so they can be compared with layout positions.
CRect ChildRect(CWnd& child, CWnd& parent)
{
    CRect r;
    child.GetWindowRect(&r);
    POINT tl{r.left, r.top};
    POINT br{r.right, r.bottom};
    ::ScreenToClient(parent.m_hWnd, &tl);
    ::ScreenToClient(parent.m_hWnd, &br);
    return CRect(tl.x, tl.y, br.x, br.y);
}

TEST_F(ZorvDbDialogTest, CommandWindowLaysOutHistoryAboveTheEdit)
{
    CDlgCommand dlg(parent);
    ASSERT_TRUE(dlg.Create(parent));
    dlg.MoveWindow(0, 0, 300, 100, TRUE);
    CRect client;
    dlg.GetClientRect(&client);
    // The expected positions below assume a client area 100 high, so a frame that took up some of
    // it would make them meaningless.
    ASSERT_EQ(client.Height(), 100);
    const CRect history = ChildRect(dlg.m_history, dlg);
    const CRect edit = ChildRect(dlg.m_command, dlg);
    EXPECT_EQ(history.top, 3);
    // From top to bottom: a margin of 3, the history from 3 to 68, a gap of 2, the edit from 70 to
    // 94, and 6 left underneath. Both are 6 narrower than the client area.
    EXPECT_EQ(history.bottom, 68);
    EXPECT_EQ(edit.top, 70);
    EXPECT_EQ(edit.bottom, 94);
    EXPECT_EQ(history.Width(), client.Width() - 6);
    EXPECT_EQ(edit.Width(), client.Width() - 6);
    dlg.DestroyWindow();
}

TEST_F(ZorvDbDialogTest, CommandKeysGoToTheActiveViewFirst)
{
    CDlgCommand dlg(parent);
    ASSERT_TRUE(dlg.Create(parent));
    for (WPARAM key : {WPARAM(VK_RETURN), WPARAM(VK_ESCAPE), WPARAM(VK_SPACE), WPARAM('A')})
        dlg.m_command.SendMessage(WM_KEYDOWN, key, 0);
    // The letter A is missing from the list: of the four keys sent, the view receives Enter, Esc
    // and Space, while ordinary typing stays with the edit.
    EXPECT_EQ(parent->keys, (std::vector<WPARAM>{VK_RETURN, VK_ESCAPE, VK_SPACE}));
    // Under a pump that pre-translates, Enter, Esc and Space typed in the edit go to its routing
    // untranslated (the view gets them once more), and the pane never closes.
    parent->keys.clear();
    MSG enter{dlg.m_command.m_hWnd, WM_KEYDOWN, VK_RETURN, 0, 0, {0, 0}};
    MSG esc{dlg.m_command.m_hWnd, WM_KEYDOWN, VK_ESCAPE, 0, 0, {0, 0}};
    MSG space{dlg.m_command.m_hWnd, WM_KEYDOWN, VK_SPACE, 0, 0, {0, 0}};
    // TRUE means the message has been dealt with, so the pump must not translate or dispatch it
    // again.
    EXPECT_TRUE(dlg.PreTranslateMessage(&enter));
    EXPECT_TRUE(dlg.PreTranslateMessage(&esc));
    EXPECT_TRUE(dlg.PreTranslateMessage(&space));
    EXPECT_EQ(parent->keys, (std::vector<WPARAM>{VK_RETURN, VK_ESCAPE, VK_SPACE}));
    // A character handed over by the host lands at the end of the line.
    dlg.m_command.SetWindowText(L"Specify point:");
    // The caret is put at the start on purpose: inserting at the caret would give "5Specify
    // point:", so the expected text proves the character is appended.
    dlg.m_command.SetSel(0, 0);
    dlg.m_command.onMyChar('5', 1, 0);
    CStringW text;
    dlg.m_command.GetWindowText(text);
    EXPECT_EQ(text, CStringW(L"Specify point:5"));
    dlg.DestroyWindow();
}

// The popup is modal, so its place is read and its text changed by a script running inside
// DoModal; the results are checked after it has returned.
TEST_F(ZorvDbDialogTest, ValuePopupShowsAtItsPlaceAndReturnsTheValue)
{
    CDlgGetValue dlg(parent);
    dlg.m_label = L"Number of Divide:";
    dlg.m_value = L"4";
    dlg.m_position = CPoint(500, 300);
    CRect placed;
    CZorvInputScript script;
    script.Do([&] {
        // The popup's top-left corner (its window, not its client area) on the screen.
        if (QWidget* host = dlg.HostWidget()) placed = CRect(host->x(), host->y(), host->x(), host->y());
        HWND edit = ::GetDlgItem(dlg.m_hWnd, IDC_ZORV_VALUE_EDIT);
        ::SetWindowTextW(edit, L"7");
        ::SetFocus(edit);
    });
    // Queued after the actions, so the edit already holds 7 when Enter closes the popup with IDOK.
    script.Key(parent->m_hWnd, VK_RETURN);
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(placed.left, 500);
    EXPECT_EQ(placed.top, 300);
    // The member that supplied the starting value 4 also carries the result back.
    EXPECT_EQ(dlg.m_value, CStringW(L"7"));
}

} // namespace
