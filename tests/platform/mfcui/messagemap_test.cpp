// Message maps on their own: tables searched derived class first, window messages through the
// ON_WM_ entries, notifications, update-UI routing and the menu handles.
#include "mfcuitestapp.h"

#include "mfcui/cmenu.h"
#include "mfcui/winmenu.h"
#include "mfcwnd/wndmsgmap.h"
#include "win/zorvinput.h"

#include <gtest/gtest.h>

namespace {

// Each handler appends its name to calls, so a test can tell which map entry was chosen and not
// just that one was.
class CBaseTarget : public CCmdTarget {
public:
    std::vector<std::string> calls;

protected:
    afx_msg void OnOne() { calls.push_back("base:one"); }
    afx_msg void OnTwo() { calls.push_back("base:two"); }
    // Disabling is a visible answer: id 2 also has a command handler, which alone would leave the
    // item enabled.
    afx_msg void OnUpdateTwo(CCmdUI* ui) { ui->Enable(FALSE); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CBaseTarget, CCmdTarget)
    ON_COMMAND(1, &CBaseTarget::OnOne)
    ON_COMMAND(2, &CBaseTarget::OnTwo)
    ON_UPDATE_COMMAND_UI(2, &CBaseTarget::OnUpdateTwo)
END_MESSAGE_MAP()

class CDerivedTarget : public CBaseTarget {
protected:
    afx_msg void OnOneAgain() { calls.push_back("derived:one"); }
    afx_msg void OnRange(UINT id) { calls.push_back("derived:range " + std::to_string(id)); }
    // The return value of an ON_COMMAND_EX handler decides whether the command counts as handled.
    // Returning FALSE makes id 20 appear in calls while RouteCommand still reports FALSE.
    afx_msg BOOL OnMaybe(UINT id) { calls.push_back("derived:maybe " + std::to_string(id)); return FALSE; }
    afx_msg void OnUpdatePassOn(CCmdUI* ui) { ui->ContinueRouting(); }
    DECLARE_MESSAGE_MAP()
};

// The search runs top down here and then moves to CBaseTarget. Id 1 stops at OnOneAgain, while id
// 2 has no command entry in this table and so reaches the base's OnTwo. The range includes both
// ends: 12 is handled and 13 is not.
BEGIN_MESSAGE_MAP(CDerivedTarget, CBaseTarget)
    ON_COMMAND(1, &CDerivedTarget::OnOneAgain)
    ON_COMMAND(1, &CDerivedTarget::OnTwo) // a second entry for the same id is never reached
    ON_COMMAND_RANGE(10, 12, &CDerivedTarget::OnRange)
    ON_COMMAND_EX(20, &CDerivedTarget::OnMaybe)
    ON_UPDATE_COMMAND_UI(2, &CDerivedTarget::OnUpdatePassOn)
END_MESSAGE_MAP()

TEST(MessageMapTest, DerivedEntriesComeFirstAndTheFirstEntryWins)
{
    CDerivedTarget t;
    struct Case {
        UINT id;
        BOOL handled;
        std::vector<std::string> calls;
    };
    const Case cases[] = {
        {1, TRUE, {"derived:one"}},
        {2, TRUE, {"base:two"}},
        {10, TRUE, {"derived:range 10"}},
        {12, TRUE, {"derived:range 12"}},
        {13, FALSE, {}},
        {20, FALSE, {"derived:maybe 20"}}, // an _EX handler may decline
    };
    for (const Case& c : cases) {
        // One target serves all the cases, so calls left over from the previous id would break the
        // comparison.
        t.calls.clear();
        EXPECT_EQ(t.RouteCommand(c.id), c.handled) << c.id;
        EXPECT_EQ(t.calls, c.calls) << c.id;
    }
}

TEST(MessageMapTest, UpdateUiContinuesRoutingOnlyWhenAsked)
{
    CDerivedTarget t;
    CCmdUI ui;
    ui.m_nID = 2;
    // The derived handler passes the request on to the next target (not to the base class's
    // entry); with no further target, the command's handler keeps the item enabled.
    EXPECT_FALSE(ui.DoUpdate(&t, TRUE));
    EXPECT_TRUE(ui.m_bEnabled);
    CBaseTarget base;
    CCmdUI baseUi;
    baseUi.m_nID = 2;
    EXPECT_TRUE(baseUi.DoUpdate(&base, TRUE));
    // The update handler has the last word: OnTwo exists for id 2, yet Enable(FALSE) stands and
    // DoUpdate reports the request as handled.
    EXPECT_FALSE(baseUi.m_bEnabled);
    // Id 99 has neither an update entry nor a command entry, so passing TRUE disables the item.
    CCmdUI unhandled;
    unhandled.m_nID = 99;
    unhandled.DoUpdate(&t, TRUE);
    EXPECT_FALSE(unhandled.m_bEnabled);
    // Id 11 has no update entry but lies in the 10 to 12 command range, and that is enough to keep
    // the item enabled.
    CCmdUI handledCommand;
    handledCommand.m_nID = 11;
    handledCommand.DoUpdate(&t, TRUE);
    EXPECT_TRUE(handledCommand.m_bEnabled);
    // With FALSE the missing handler is ignored and the item keeps its initial enabled state.
    CCmdUI leftAlone;
    leftAlone.m_nID = 99;
    leftAlone.DoUpdate(&t, FALSE);
    EXPECT_TRUE(leftAlone.m_bEnabled);
}

class CMapWnd : public CWnd {
public:
    std::vector<std::string> calls;
    LRESULT notifyResult = 0;

protected:
    afx_msg int OnCreate(LPCREATESTRUCT cs)
    {
        // Logged before the base call, so anything the base handler sets off would be listed after
        // it.
        calls.push_back("create");
        return CWnd::OnCreate(cs);
    }
    afx_msg void OnSize(UINT, int cx, int cy) { calls.push_back("size " + std::to_string(cx) + "x" + std::to_string(cy)); }
    afx_msg void OnLButtonDown(UINT, CPoint p)
    {
        calls.push_back("down " + std::to_string(p.x) + "," + std::to_string(p.y));
    }
    // The value stored through result becomes the return value of SendMessage for WM_NOTIFY.
    afx_msg void OnClick(NMHDR* header, LRESULT* result)
    {
        calls.push_back("notify " + std::to_string(header->idFrom));
        *result = 42;
    }
    afx_msg void OnButton() { calls.push_back("button"); }
    afx_msg UINT OnGetDlgCode() { return 0x0004; }
    afx_msg void OnEnable(BOOL on) { calls.push_back(on ? "enable" : "disable"); }
    // Doubling w shows that the parameter arrives and the result returns: 21 in, 42 out.
    afx_msg LRESULT OnUser(WPARAM w, LPARAM) { return static_cast<LRESULT>(w * 2); }
    DECLARE_MESSAGE_MAP()
};

// A notification entry matches on code and control id together. The code is cast to UINT because
// NMHDR holds it unsigned.
BEGIN_MESSAGE_MAP(CMapWnd, CWnd)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_LBUTTONDOWN()
    ON_NOTIFY((UINT)-2, 7, &CMapWnd::OnClick)
    ON_BN_CLICKED(8, &CMapWnd::OnButton)
    ON_WM_GETDLGCODE()
    ON_WM_ENABLE()
    ON_MESSAGE(WM_USER + 5, &CMapWnd::OnUser)
END_MESSAGE_MAP()

TEST(MessageMapTest, WindowMessagesNotificationsAndControlCommands)
{
    EnsureWidgetApp();
    CMapWnd wnd;
    ASSERT_TRUE(wnd.Create(nullptr, L"map", WS_OVERLAPPED, RECT{0, 0, 120, 80}, nullptr, 0));
    // Creation delivers both messages before Create returns, so no event loop is needed. The size
    // check must be fatal because the next lines index the vector, and it allows further messages
    // after the first two.
    ASSERT_GE(wnd.calls.size(), 2u);
    EXPECT_EQ(wnd.calls[0], "create");
    EXPECT_EQ(wnd.calls[1], "size 120x80");
    wnd.calls.clear();
    wnd.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 6));
    NMHDR header{nullptr, 7, static_cast<UINT>(-2)};
    EXPECT_EQ(wnd.SendMessage(WM_NOTIFY, 7, reinterpret_cast<LPARAM>(&header)), 42);
    // Same code but id 9, which no entry names, so the result stays 0 and nothing is logged.
    NMHDR other{nullptr, 9, static_cast<UINT>(-2)};
    EXPECT_EQ(wnd.SendMessage(WM_NOTIFY, 9, reinterpret_cast<LPARAM>(&other)), 0);
    // The low word is the control id and the high word 0 is BN_CLICKED. A nonzero lParam marks the
    // message as coming from a control; the window's own handle serves, since OnButton never looks
    // at it.
    wnd.SendMessage(WM_COMMAND, MAKEWPARAM(8, 0), reinterpret_cast<LPARAM>(wnd.m_hWnd));
    EXPECT_EQ(wnd.SendMessage(WM_USER + 5, 21, 0), 42);
    EXPECT_EQ(wnd.SendMessage(WM_GETDLGCODE, 0, 0), 4);
    wnd.SendMessage(WM_ENABLE, FALSE, 0);
    // The unmatched notification, the user message and the dialog code query leave no trace here,
    // since only four of the handlers called log anything.
    EXPECT_EQ(wnd.calls, (std::vector<std::string>{"down 5,6", "notify 7", "button", "disable"}));
    wnd.DestroyWindow();
    ZorvResetWindowState();
}

TEST(MenuHandleTest, InvalidHandlesAndPositionsFailCleanly)
{
    HMENU menu = CreateMenu();
    HMENU popup = CreatePopupMenu();
    EXPECT_TRUE(AppendMenuA(popup, MF_STRING, 100, "&Open"));
    EXPECT_TRUE(AppendMenuA(popup, MF_SEPARATOR, 0, nullptr));
    // With MF_POPUP the id parameter carries the submenu's handle, hence the cast.
    EXPECT_TRUE(AppendMenuA(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(popup), "&File"));
    EXPECT_EQ(GetMenuItemCount(menu), 1);
    EXPECT_EQ(GetMenuItemID(menu, 0), static_cast<UINT>(-1)); // a popup
    EXPECT_EQ(GetMenuItemID(popup, 1), 0u);                   // a separator
    EXPECT_EQ(GetMenuItemID(popup, 5), static_cast<UINT>(-1));
    EXPECT_EQ(GetSubMenu(menu, -1), nullptr);
    // An unknown id yields -1, whereas a successful call returns the previous state, as the next
    // line shows with MF_ENABLED.
    EXPECT_EQ(EnableMenuItem(menu, 999, MF_BYCOMMAND | MF_GRAYED), static_cast<UINT>(-1));
    // Lookup by command descends into submenus: item 100 belongs to popup but is found through
    // menu. The check by position on popup confirms that the item itself was grayed.
    EXPECT_EQ(EnableMenuItem(menu, 100, MF_BYCOMMAND | MF_GRAYED), static_cast<UINT>(MF_ENABLED));
    EXPECT_TRUE(GetMenuState(popup, 0, MF_BYPOSITION) & MF_GRAYED);
    EXPECT_EQ(GetMenuStringUtf8(menu, 0, MF_BYPOSITION), "&File");
    // A popup handle that is not a menu is refused.
    EXPECT_FALSE(AppendMenuA(menu, MF_POPUP, 12345, "bad"));
    EXPECT_TRUE(DestroyMenu(menu)); // the popup goes with it
    EXPECT_FALSE(IsMenu(popup));
    // The handle is dead after the first call, so destroying it again fails and the item count
    // becomes -1.
    EXPECT_FALSE(DestroyMenu(menu));
    EXPECT_EQ(GetMenuItemCount(menu), -1);
    EXPECT_EQ(ZorvLoadMenu(4242), nullptr);
    CMenu none;
    EXPECT_FALSE(none.LoadMenu(4242));
}

} // namespace
