// A frame's toolbars as the user customises them: buttons inserted, removed and reset, locked
// bars that refuse, the user's own toolbars with their ids and their limit, and the menu that a
// right click on the toolbars opens.
#include "panetestsupport.h"

#include "mfcui/winmenu.h"
#include "mfcui/zorvmodal.h"
#include "mfcui/zorvresources.h"
#include "win/zorvinput.h"
#include "winhost/zorvembeddedwidget.h"

#include <gtest/gtest.h>

#include <QMainWindow>
#include <QTest>
#include <QToolBar>
#include <QWindow>

#include <algorithm>
#include <memory>

namespace {

// Puts a frame's toolbars through customising calls, messages and one real right click, then
// compares the button ids, the Qt actions behind them and the lines that commands leave in
// PaneLog. FrameBar builds a bar on the frame that the base fixture supplies, locked or not as the
// test asks, and the fixture owns it until TearDown. The test of user toolbars works on the frame
// alone, and its steps depend on one another, because each creation or deletion changes which ids
// are free.
constexpr UINT kFirstUser = 0xE828;

class UserToolbarsTest : public PaneFrameTest {
protected:
    void TearDown() override
    {
        // The bar was created on m_frame, so it is destroyed before the base fixture starts taking
        // its own things down.
        m_bar.reset();
        PaneFrameTest::TearDown();
    }

    // A toolbar of the frame itself with the pane toolbar's buttons.
    CToolBar& FrameBar(BOOL locked)
    {
        // A second call would destroy the first bar, so a returned reference holds only until the
        // next call or TearDown.
        m_bar = std::make_unique<CToolBar>();
        // EXPECT rather than ASSERT, because a fatal assertion can only be used in a function that
        // returns void.
        EXPECT_TRUE(m_bar->CreateEx(m_frame, TBSTYLE_FLAT, WS_CHILD | WS_VISIBLE | CBRS_TOP, RECT{}, 0xE800));
        EXPECT_TRUE(m_bar->LoadToolBar(IDT_PANETOOLS, 0, 0, locked));
        m_bar->SetWindowText("Tools");
        return *m_bar;
    }

    std::unique_ptr<CToolBar> m_bar;
};

TEST_F(UserToolbarsTest, ButtonsAreInsertedRemovedAndReset)
{
    CToolBar& bar = FrameBar(FALSE);
    const std::vector<UINT> original = bar.GetButtons();
    ASSERT_FALSE(original.empty());
    EXPECT_TRUE(bar.IsCustomizable());
    bar.EnableCustomizeButton(TRUE, 126, "Customize...");
    QToolBar* qt = bar.QtToolBar();
    ASSERT_EQ(qt->actions().back(), bar.GetCustomizeAction());
    EXPECT_EQ(bar.GetCount(), static_cast<int>(original.size())); // the customise button is none of them

    struct Case {
        const char* name;
        UINT id;
        int index;
        std::size_t expectedAt;
    };
    // The cases build on one another. With n original buttons, the first goes to 0, -1 then
    // appends at n + 1, and 99 is cut back to the end at n + 2. Id 0 makes a separator, which
    // counts as a button.
    const Case inserts[] = {{"at the front", ID_TOOL_FIT, 0, 0}, {"at the end", ID_TOOL_MODE1, -1, original.size() + 1},
        {"past the end", 0, 99, original.size() + 2}};
    for (const Case& c : inserts) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(bar.InsertButton(c.id, c.index));
        EXPECT_EQ(bar.GetItemID(static_cast<int>(c.expectedAt)), c.id);
        // The customise button stays last, after every button.
        EXPECT_EQ(qt->actions().back(), bar.GetCustomizeAction());
        EXPECT_EQ(bar.GetButtonAction(static_cast<int>(c.expectedAt))->isSeparator(), c.id == 0);
    }
    EXPECT_EQ(bar.GetCount(), static_cast<int>(original.size()) + 3);
    EXPECT_FALSE(bar.RemoveButton(-1));
    EXPECT_FALSE(bar.RemoveButton(bar.GetCount()));
    // The button inserted at the front goes, so the first original one moves back to index 0.
    EXPECT_TRUE(bar.RemoveButton(0));
    EXPECT_EQ(bar.GetItemID(0), original[0]);
    // The commands of added buttons still reach the frame.
    EXPECT_TRUE(bar.InsertButton(ID_TOOL_FIT, 0));
    bar.GetButtonAction(0)->trigger();
    EXPECT_NE(std::find(PaneLog().begin(), PaneLog().end(), "frame:fit"), PaneLog().end());

    // The bar now holds three buttons more than it was loaded with: three inserted, one removed,
    // one inserted again.
    EXPECT_TRUE(bar.RestoreOriginalState());
    EXPECT_EQ(bar.GetButtons(), original);
    EXPECT_EQ(qt->actions().back(), bar.GetCustomizeAction());
    bar.SetButtons({ID_TOOL_MODE2, 0, ID_TOOL_FIT});
    EXPECT_EQ(bar.GetButtons(), (std::vector<UINT>{ID_TOOL_MODE2, 0, ID_TOOL_FIT}));
    EXPECT_EQ(qt->actions().size(), 4); // three and the customise button
}

TEST_F(UserToolbarsTest, LockedBarKeepsItsButtons)
{
    CToolBar& bar = FrameBar(TRUE);
    const std::vector<UINT> original = bar.GetButtons();
    EXPECT_FALSE(bar.IsCustomizable());
    EXPECT_FALSE(bar.InsertButton(ID_TOOL_FIT));
    EXPECT_FALSE(bar.RemoveButton(0));
    EXPECT_FALSE(bar.RestoreOriginalState());
    // No result is checked here, so the refusal shows only in the unchanged list below.
    bar.SetButtons({});
    EXPECT_EQ(bar.GetButtons(), original);
    // It has the customise button all the same.
    bar.EnableCustomizeButton(TRUE, 126, "Customize...");
    EXPECT_TRUE(bar.IsCustomizeEnabled());
    ASSERT_NE(bar.GetCustomizeAction(), nullptr);
    bar.GetCustomizeAction()->trigger();
    EXPECT_NE(std::find(PaneLog().begin(), PaneLog().end(), "frame:customize"), PaneLog().end());
    bar.EnableCustomizeButton(FALSE, 126, nullptr);
    EXPECT_EQ(bar.GetCustomizeAction(), nullptr);
}

TEST_F(UserToolbarsTest, UserToolbarsTakeTheFreeIdsUpToTheLimit)
{
    EXPECT_EQ(m_frame->CreateUserToolBar("Too early"), nullptr); // not allowed yet
    // Both ends of the range count, so these bounds give three ids.
    ASSERT_TRUE(m_frame->InitUserToolbars(nullptr, kFirstUser, kFirstUser + 2));
    EXPECT_FALSE(m_frame->InitUserToolbars(nullptr, kFirstUser, kFirstUser + 2)); // once only
    EXPECT_EQ(m_frame->GetUserToolbarCapacity(), 3);
    // All three ids are still free, so it is the empty name that is refused, not the limit.
    EXPECT_EQ(m_frame->CreateUserToolBar(""), nullptr);
    // The framework's announcement makes one too, and answers it.
    auto* first = reinterpret_cast<CToolBar*>(m_frame->SendMessage(AFX_WM_CREATETOOLBAR, 0, reinterpret_cast<LPARAM>("One")));
    ASSERT_NE(first, nullptr);
    CToolBar* second = m_frame->CreateUserToolBar("Two");
    CToolBar* third = m_frame->CreateUserToolBar("Three");
    ASSERT_NE(second, nullptr);
    ASSERT_NE(third, nullptr);
    EXPECT_EQ(first->GetBarId(), kFirstUser);
    EXPECT_EQ(second->GetBarId(), kFirstUser + 1);
    EXPECT_EQ(third->GetBarId(), kFirstUser + 2);
    EXPECT_EQ(m_frame->GetControlBar(kFirstUser + 1), second);
    EXPECT_EQ(second->QtToolBar()->windowTitle().toStdString(), "Two");
    EXPECT_TRUE(second->IsCustomizable());
    EXPECT_TRUE(m_frame->IsUserDefinedToolbar(second));
    // One, Two and Three hold the whole range; through the message the same refusal arrives as 0.
    EXPECT_EQ(m_frame->CreateUserToolBar("Four"), nullptr);
    EXPECT_EQ(m_frame->SendMessage(AFX_WM_CREATETOOLBAR, 0, reinterpret_cast<LPARAM>("Four")), 0);

    // A deleted one leaves its id to the next.
    EXPECT_TRUE(m_frame->DeleteToolBar(second));
    EXPECT_EQ(m_frame->GetControlBar(kFirstUser + 1), nullptr);
    // The index follows the id, not the order of the bars that remain: Three still exists, yet it
    // does not move down to index 1.
    EXPECT_EQ(m_frame->GetUserToolBarByIndex(1), nullptr);
    CToolBar* again = m_frame->CreateUserToolBar("Again");
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->GetBarId(), kFirstUser + 1);
    EXPECT_FALSE(m_frame->DeleteToolBar(nullptr));
    EXPECT_FALSE(m_frame->IsUserDefinedToolbar(&m_frame->m_panes[2].m_toolBar));
    EXPECT_EQ(m_frame->GetUserToolBarByIndex(3), nullptr);
    EXPECT_EQ(m_frame->GetUserToolBarByIndex(-1), nullptr);
}

TEST_F(UserToolbarsTest, RightClickOnAToolbarListsTheBarsAndCustomize)
{
    CToolBar& bar = FrameBar(FALSE);
    // The click needs the native window and the laid-out position of the button, so the frame is
    // shown first.
    ShowFrame();
    std::vector<std::string> items;
    ZorvModalHandlers handlers;
    // Stands in for the user: it notes the items by position and then chooses command 126, the
    // customise command. It writes to the local items, so it must not stay installed after the
    // test.
    handlers.popupMenu = [&](HMENU menu, POINT) -> UINT {
        for (int i = 0; i < GetMenuItemCount(menu); ++i)
            items.push_back(GetMenuStringUtf8(menu, static_cast<UINT>(i), MF_BYPOSITION));
        return 126;
    };
    ZorvModalHandlers previous = CZorvModal::SetHandlers(handlers);
    QToolBar* qt = bar.QtToolBar();
    // Through the window, as the window system delivers it: Qt makes the context menu event.
    QMainWindow* window = m_frame->QtWindow();
    // The button's rectangle is in toolbar coordinates, while the click on the window wants those
    // of the window.
    QTest::mouseClick(window->windowHandle(), Qt::RightButton, {},
        qt->mapTo(window, qt->actionGeometry(bar.GetButtonAction(0)).center()));
    PumpQt(3);
    // Put back before the first ASSERT, which would leave the test at once and skip this line.
    CZorvModal::SetHandlers(previous);
    ASSERT_FALSE(items.empty());
    EXPECT_NE(std::find(items.begin(), items.end(), "Tools"), items.end());
    EXPECT_EQ(items.back(), "Customize...");
    EXPECT_NE(std::find(items.begin(), items.end(), "Memo"), items.end());
    // The choice returned by the handler reaches the frame as a command, with the same log line as
    // the customise button.
    EXPECT_NE(std::find(PaneLog().begin(), PaneLog().end(), "frame:customize"), PaneLog().end());
}

} // namespace
