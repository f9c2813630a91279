// Docking panes in a main frame: docked at sides, tabbed, split, floating, auto-hidden, shown and
// hidden; a toolbar inside a pane sending its commands and update requests to the pane.
#include "panetestsupport.h"

#include "mfcui/cmdichildwnd.h"
#include "mfcui/zorvmodal.h"
#include "mfcui/zorvfirstpanelayout.h"
#include "mfcui/zorvresources.h"
#include "win/zorvinput.h"
#include "winhost/zorvembeddedwidget.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QDialog>
#include <QDockWidget>
#include <QLabel>
#include <QListWidget>
#include <QMainWindow>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabBar>
#include <QTest>
#include <QToolBar>
#include <QWindow>

#include <algorithm>
#include <cstdlib>

namespace {

class DockablePaneTest : public PaneFrameTest {
protected:
    CTestPane& Pane(int i) { return m_frame->m_panes[i]; }
    QMainWindow* Window() const { return m_frame->QtWindow(); }

    static bool Contains(const std::string& entry)
    {
        return std::find(PaneLog().begin(), PaneLog().end(), entry) != PaneLog().end();
    }
};

TEST_F(DockablePaneTest, FivePanesDockAtTheirSidesAndTwoShareTabs)
{
    struct Case {
        int pane;
        DWORD side;
        Qt::DockWidgetArea area;
        bool tabbed;
    };
    const Case cases[] = {
        {0, CBRS_ALIGN_LEFT, Qt::LeftDockWidgetArea, false},
        {1, CBRS_ALIGN_RIGHT, Qt::RightDockWidgetArea, true}, // its style's side
        {2, CBRS_ALIGN_RIGHT, Qt::RightDockWidgetArea, true},
        {3, CBRS_ALIGN_BOTTOM, Qt::BottomDockWidgetArea, false},
        {4, CBRS_ALIGN_LEFT, Qt::LeftDockWidgetArea, false},
    };
    for (const Case& c : cases) {
        CTestPane& pane = Pane(c.pane);
        SCOPED_TRACE(pane.GetCaption());
        ASSERT_NE(pane.QtDock(), nullptr);
        EXPECT_TRUE(pane.IsDocked());
        EXPECT_FALSE(pane.IsFloating());
        EXPECT_TRUE(pane.IsVisible());
        EXPECT_EQ(pane.GetCurrentAlignment(), c.side);
        EXPECT_EQ(Window()->dockWidgetArea(pane.QtDock()), c.area);
        EXPECT_EQ(pane.IsTabbed() != FALSE, c.tabbed);
        EXPECT_EQ(pane.QtDock()->windowTitle().toStdString(), pane.GetCaption());
    }
    auto tabs = Window()->tabifiedDockWidgets(Pane(1).QtDock());
    ASSERT_EQ(tabs.size(), 1);
    EXPECT_EQ(tabs.front(), Pane(2).QtDock());
    // The pane is a child window of the frame with its id and title, found among the frame's bars.
    EXPECT_EQ(::GetParent(Pane(1).m_hWnd), m_frame->m_hWnd);
    EXPECT_EQ(Pane(1).GetDlgCtrlID(), 2);
    EXPECT_EQ(m_frame->GetControlBar(7), &Pane(2));
    CStringW title;
    Pane(1).GetWindowText(title);
    EXPECT_EQ(title, CStringW(L"라이브러리"));
}

TEST_F(DockablePaneTest, ShownFramePresentsPanesAndTellsThemTheirSize)
{
    ShowFrame();
    for (int i = 0; i < 5; ++i) {
        CTestPane& pane = Pane(i);
        SCOPED_TRACE(pane.GetCaption());
        QWidget* host = pane.QtDock()->widget();
        ASSERT_NE(host, nullptr);
        RECT client;
        pane.GetClientRect(&client);
        if (i == 2) // behind its tab
            continue;
        EXPECT_TRUE(pane.QtDock()->isVisible());
        EXPECT_EQ(client.right, host->width());
        EXPECT_EQ(client.bottom, host->height());
        EXPECT_GT(pane.m_sizeCalls, 0);
        EXPECT_EQ(pane.m_lastSize.cx, host->width());
    }
    // Resizing the frame resizes the panes and their contents follow (the program's OnSize).
    int before = Pane(0).m_sizeCalls;
    Window()->resize(1000, 760);
    PumpQt(20);
    EXPECT_GT(Pane(0).m_sizeCalls, before);
    RECT gridRect;
    Pane(0).m_grid.GetClientRect(&gridRect);
    RECT paneRect;
    Pane(0).GetClientRect(&paneRect);
    EXPECT_EQ(gridRect.right, paneRect.right);
    EXPECT_EQ(gridRect.bottom, paneRect.bottom);
    ASSERT_NE(Pane(0).m_grid.QtWidget(), nullptr);
    EXPECT_TRUE(Pane(0).m_grid.QtWidget()->isVisible());
    EXPECT_EQ(Pane(0).m_grid.QtWidget()->size(), QSize(paneRect.right, paneRect.bottom));
}

TEST_F(DockablePaneTest, PaneToolBarSitsInsideThePaneAtItsFixedHeight)
{
    ShowFrame();
    Pane(2).ShowPane(TRUE, FALSE, TRUE); // brings its tab to the front
    PumpQt(20);
    EXPECT_TRUE(Pane(2).QtDock()->isVisible());
    EXPECT_TRUE(::IsWindowVisible(Pane(2).m_hWnd));
    CMFCToolBar& bar = Pane(2).m_toolBar;
    ASSERT_NE(bar.m_hWnd, nullptr);
    EXPECT_EQ(::GetParent(bar.m_hWnd), Pane(2).m_hWnd);
    EXPECT_TRUE(bar.IsInsidePane());
    EXPECT_TRUE(bar.IsLocked());
    EXPECT_EQ(ZorvEmbeddedWidgetOf(bar.m_hWnd), bar.QtToolBar());
    // Not one of the frame's own toolbars.
    EXPECT_NE(Window()->toolBarArea(bar.QtToolBar()), Qt::TopToolBarArea);
    CSize fixed = bar.CalcFixedLayout(FALSE, TRUE);
    EXPECT_GE(fixed.cy, 24);
    EXPECT_EQ(Pane(2).m_toolBarHeight, fixed.cy);
    RECT rc;
    bar.GetWindowRect(&rc);
    EXPECT_EQ(rc.bottom - rc.top, fixed.cy);
    CSize stretched = bar.CalcFixedLayout(TRUE, TRUE);
    RECT paneClient;
    Pane(2).GetClientRect(&paneClient);
    EXPECT_EQ(stretched.cx, paneClient.right);
}

TEST_F(DockablePaneTest, PaneToolBarCommandsAndUpdatesGoToThePane)
{
    CMFCToolBar& bar = Pane(2).m_toolBar;
    ASSERT_EQ(bar.GetCount(), 4);
    EXPECT_EQ(bar.GetOwner(), &Pane(2));
    EXPECT_FALSE(bar.GetRouteCommandsViaFrame());
    bar.GetButtonAction(3)->trigger(); // fit: the frame has a handler too, the pane's wins alone
    bar.GetButtonAction(0)->trigger();
    EXPECT_EQ(PaneLog(), (std::vector<std::string>{"pane:fit", "pane:mode1"}));
    EXPECT_FALSE(Contains("frame:fit"));
    EXPECT_EQ(Pane(2).m_mode, 1);

    m_frame->UpdateControlBarsUI();
    EXPECT_TRUE(bar.GetButtonAction(0)->isChecked());   // the pane's update handler
    EXPECT_TRUE(bar.GetButtonAction(0)->isEnabled());
    EXPECT_TRUE(bar.GetButtonAction(1)->isEnabled());   // the pane handles it
    EXPECT_FALSE(bar.GetButtonAction(2)->isEnabled());  // the pane's update disables it
    EXPECT_TRUE(bar.GetButtonAction(3)->isEnabled());

    bar.GetButtonAction(1)->trigger();
    m_frame->UpdateControlBarsUI();
    EXPECT_FALSE(bar.GetButtonAction(0)->isChecked());

    // Routed through the frame instead, the frame's handler answers.
    PaneLog().clear();
    bar.SetRouteCommandsViaFrame(TRUE);
    bar.GetButtonAction(3)->trigger();
    EXPECT_EQ(PaneLog(), (std::vector<std::string>{"frame:fit"}));
}

TEST_F(DockablePaneTest, ShowAndHideKeepThePaneAndItsContents)
{
    ShowFrame();
    CTestPane& pane = Pane(0);
    HWND grid = pane.m_grid.m_hWnd;
    pane.ShowPane(FALSE, FALSE, FALSE);
    PumpQt();
    EXPECT_FALSE(pane.IsVisible());
    EXPECT_FALSE(pane.QtDock()->isVisible());
    EXPECT_FALSE(::IsWindowVisible(pane.m_hWnd));
    EXPECT_TRUE(::IsWindow(grid));
    pane.ShowPane(TRUE, FALSE, TRUE);
    PumpQt();
    EXPECT_TRUE(pane.IsVisible());
    EXPECT_TRUE(pane.QtDock()->isVisible());
    EXPECT_TRUE(::IsWindowVisible(pane.m_hWnd));
    EXPECT_TRUE(pane.IsDocked());
    EXPECT_EQ(pane.GetCurrentAlignment(), DWORD(CBRS_ALIGN_LEFT));

    // The frame's bar commands reach panes as bars too.
    m_frame->ShowControlBar(&Pane(3), FALSE);
    EXPECT_FALSE(Pane(3).IsBarVisible());
    m_frame->ShowPane(&Pane(3), TRUE);
    EXPECT_TRUE(Pane(3).IsBarVisible());

    // Closing the dock hides the pane.
    Pane(3).QtDock()->close();
    PumpQt();
    EXPECT_FALSE(Pane(3).IsVisible());
}

TEST_F(DockablePaneTest, DialogInsideAPaneShowsItsControlsInTheDock)
{
    ShowFrame();
    CTestPane& pane = Pane(3);
    ASSERT_NE(pane.m_dialog.m_hWnd, nullptr);
    EXPECT_EQ(::GetParent(pane.m_dialog.m_hWnd), pane.m_hWnd);
    CWnd* edit = pane.m_dialog.GetDlgItem(1001);
    ASSERT_NE(edit, nullptr);
    QWidget* widget = ZorvEmbeddedWidgetOf(edit->m_hWnd);
    ASSERT_NE(widget, nullptr);
    EXPECT_TRUE(pane.QtDock()->isAncestorOf(widget));
    EXPECT_TRUE(widget->isVisible());
    RECT dialogRect;
    pane.m_dialog.GetClientRect(&dialogRect);
    RECT paneRect;
    pane.GetClientRect(&paneRect);
    EXPECT_EQ(dialogRect.right, paneRect.right); // the program's layout fills the pane
    pane.ShowPane(FALSE, FALSE, FALSE);
    PumpQt();
    EXPECT_FALSE(widget->isVisible());
    pane.ShowPane(TRUE, FALSE, FALSE);
    PumpQt();
    EXPECT_TRUE(widget->isVisible());
}

TEST_F(DockablePaneTest, AutoHideOnEverySideAndBack)
{
    ShowFrame();
    struct Case {
        DWORD side;
        Qt::ToolBarArea area;
    };
    const Case cases[] = {{CBRS_ALIGN_LEFT, Qt::LeftToolBarArea}, {CBRS_ALIGN_RIGHT, Qt::RightToolBarArea},
        {CBRS_ALIGN_TOP, Qt::TopToolBarArea}, {CBRS_ALIGN_BOTTOM, Qt::BottomToolBarArea}};
    CTestPane& pane = Pane(3);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.side);
        ASSERT_TRUE(pane.SetAutoHideMode(TRUE, c.side));
        PumpQt();
        EXPECT_TRUE(pane.IsAutoHideMode());
        EXPECT_TRUE(pane.IsVisible()); // reachable through its button
        EXPECT_FALSE(pane.IsDocked());
        EXPECT_EQ(pane.GetCurrentAlignment(), c.side);
        EXPECT_FALSE(pane.QtDock()->isVisible());
        EXPECT_FALSE(::IsWindowVisible(pane.m_hWnd));
        QAction* button = pane.AutoHideButton();
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->text().toStdString(), "XML Window");
        auto* bar = qobject_cast<QToolBar*>(button->parent());
        ASSERT_NE(bar, nullptr);
        EXPECT_EQ(Window()->toolBarArea(bar), c.area);

        button->trigger(); // slides the pane in
        PumpQt();
        EXPECT_TRUE(pane.IsSlidIn());
        EXPECT_TRUE(pane.QtDock()->isVisible());
        EXPECT_TRUE(::IsWindowVisible(pane.m_hWnd));
        button->trigger(); // and out
        PumpQt();
        EXPECT_FALSE(pane.QtDock()->isVisible());

        ASSERT_TRUE(pane.SetAutoHideMode(FALSE, 0));
        PumpQt();
        EXPECT_FALSE(pane.IsAutoHideMode());
        EXPECT_EQ(pane.AutoHideButton(), nullptr);
        EXPECT_TRUE(pane.IsDocked());
        EXPECT_EQ(pane.GetCurrentAlignment(), c.side);
        EXPECT_TRUE(pane.QtDock()->isVisible());
        EXPECT_TRUE(::IsWindowVisible(pane.m_hWnd));
        // What the pane holds came through.
        QWidget* edit = ZorvEmbeddedWidgetOf(pane.m_dialog.GetDlgItem(1001)->m_hWnd);
        ASSERT_NE(edit, nullptr);
        EXPECT_TRUE(edit->isVisible());
        // The empty auto-hide bar is gone.
        EXPECT_EQ(Window()->findChildren<QToolBar*>(QRegularExpression("^ZorvAutoHideBar")).count(), 0);
        pane.Dock(CBRS_ALIGN_BOTTOM);
    }
}

TEST_F(DockablePaneTest, AutoHideRefusedWhereTheFrameDoesNotAllowIt)
{
    m_frame->EnableAutoHidePanes(CBRS_ALIGN_LEFT);
    EXPECT_FALSE(Pane(1).SetAutoHideMode(TRUE, CBRS_ALIGN_RIGHT));
    EXPECT_FALSE(Pane(1).IsAutoHideMode());
    EXPECT_TRUE(Pane(1).IsDocked());
    EXPECT_TRUE(Pane(0).SetAutoHideMode(TRUE, 0)); // its own side, allowed
    EXPECT_EQ(Pane(0).GetCurrentAlignment(), DWORD(CBRS_ALIGN_LEFT));
    // Hidden while auto-hidden: the button goes too, and comes back.
    Pane(0).ShowPane(FALSE, FALSE, FALSE);
    EXPECT_FALSE(Pane(0).IsVisible());
    EXPECT_FALSE(Pane(0).AutoHideButton()->isVisible());
    Pane(0).ShowPane(TRUE, FALSE, FALSE);
    EXPECT_TRUE(Pane(0).AutoHideButton()->isVisible());
}

TEST_F(DockablePaneTest, FloatAndDockAgain)
{
    ShowFrame();
    CTestPane& pane = Pane(4);
    ASSERT_TRUE(pane.FloatPane(RECT{100, 100, 400, 350}));
    PumpQt();
    EXPECT_TRUE(pane.IsFloating());
    EXPECT_FALSE(pane.IsDocked());
    EXPECT_EQ(pane.GetCurrentAlignment(), 0u);
    EXPECT_TRUE(pane.IsVisible());
    EXPECT_TRUE(pane.QtDock()->isVisible());
    m_frame->DockPane(&pane, CBRS_ALIGN_RIGHT);
    PumpQt();
    EXPECT_FALSE(pane.IsFloating());
    EXPECT_EQ(pane.GetCurrentAlignment(), DWORD(CBRS_ALIGN_RIGHT));
}

// A floating pane dropped by the user into a side where no pane was yet (the main window places
// it as on a drop of its title there) shows its contents, not only its title; floated again by a
// double-click on its title, it comes up at a usable size, not as the strip it was docked as.
TEST_F(DockablePaneTest, PaneDroppedIntoAnEmptySideKeepsRoomAndFloatsBackUsable)
{
    ShowFrame();
    CTestPane& pane = Pane(4);
    QDockWidget* dock = pane.QtDock();
    ASSERT_TRUE(pane.FloatPane(RECT{500, 150, 800, 450}));
    PumpQt();
    ASSERT_TRUE(pane.IsFloating());
    const QSize floated = dock->size();
    ASSERT_EQ(floated, QSize(300, 300));

    // The top side holds no pane yet.
    dock->setFloating(false);
    Window()->addDockWidget(Qt::TopDockWidgetArea, dock);
    PumpQt(20);
    ASSERT_TRUE(pane.IsDocked());
    EXPECT_EQ(pane.GetCurrentAlignment(), DWORD(CBRS_ALIGN_TOP));
    EXPECT_TRUE(dock->isVisible());
    QWidget* host = dock->widget();
    // The height it had floating, at most a quarter of the main window's.
    EXPECT_GE(dock->height(), Window()->height() / 4 - 20) << "docked " << dock->width() << "x" << dock->height();
    EXPECT_LE(dock->height(), Window()->height() / 4 + 20) << "docked " << dock->width() << "x" << dock->height();
    RECT client;
    pane.GetClientRect(&client);
    EXPECT_EQ(client.bottom, host->height());
    EXPECT_EQ(pane.m_lastSize.cy, host->height());
    // The panes beside the view keep theirs.
    EXPECT_GE(Pane(0).QtDock()->widget()->height(), 80);

    // Floated again by a double-click on its title.
    QTest::mouseDClick(dock, Qt::LeftButton, Qt::NoModifier, QPoint(dock->width() / 2, 4));
    PumpQt(20);
    ASSERT_TRUE(pane.IsFloating());
    EXPECT_GE(dock->widget()->height(), 100) << "floated " << dock->width() << "x" << dock->height();
}

// A pane floated at a size that shows nothing but its title (a strip kept from a place it was
// docked in, or saved so) gets back the size it last floated at, where it was put.
TEST_F(DockablePaneTest, PaneFloatedAsAStripGetsItsLastFloatingSize)
{
    ShowFrame();
    CTestPane& pane = Pane(4);
    QDockWidget* dock = pane.QtDock();
    ASSERT_TRUE(pane.FloatPane(RECT{500, 150, 800, 450}));
    PumpQt();
    m_frame->DockPane(&pane, CBRS_ALIGN_RIGHT);
    PumpQt();
    ASSERT_FALSE(pane.IsFloating());
    ASSERT_TRUE(pane.FloatPane(RECT{0, 60, 900, 79}));
    PumpQt(20);
    ASSERT_TRUE(pane.IsFloating());
    EXPECT_EQ(dock->size(), QSize(300, 300));
    EXPECT_EQ(dock->x(), 0);
    EXPECT_NEAR(dock->y(), 60, 4); // the window's frame may shift it
    EXPECT_GE(dock->widget()->height(), 200);
}

// A pane floated in a window of its own by a layout restored before the frame's window shows
// belongs to the frame's window once it shows, and is raised above it.
TEST_F(DockablePaneTest, PaneFloatedBeforeTheFrameShowsComesUpAsTheFramesOwnWindow)
{
    CTestPane& pane = Pane(4);
    ASSERT_TRUE(pane.FloatPane(RECT{600, 150, 900, 850}));
    PumpQt(5);
    ShowFrame();
    ASSERT_TRUE(pane.IsFloating());
    EXPECT_TRUE(pane.QtDock()->isVisible());
    ASSERT_NE(pane.QtDock()->windowHandle(), nullptr);
    EXPECT_EQ(pane.QtDock()->windowHandle()->transientParent(), Window()->windowHandle());
}

// How the panes of one side share its length at first: all at their first lengths when they fit
// (then grown in proportion), else places of their own while the rest still holds half the next
// pane, the panes left over tabbed in the last place.
TEST(FirstPaneLayout, PanesKeepTheirFirstLengthsOrShareAPlaceAsTabs)
{
    struct Case {
        std::vector<int> firsts;
        int length;
        int own;
        std::vector<int> lengths;
    };
    const Case cases[] = {
        {{200, 200}, 604, 2, {300, 300}},                  // fit: grown in proportion
        {{100, 300}, 404, 2, {100, 300}},                  // fit exactly
        {{600, 340, 340, 340, 340}, 900, 1, {600, 296}},   // the first alone, the other four tabbed
        {{500, 500}, 800, 2, {500, 296}},                  // the last pane alone takes what is left
        {{500, 500, 500}, 700, 0, {700}},                  // not even the first leaves half a place
        {{500, 500, 500}, 1300, 3, {500, 500, 292}},      // the last one alone in what is left
        {{300}, 100, 1, {100}},                            // one pane takes the side, whatever its size
    };
    for (const Case& c : cases) {
        const ZorvPanePlaces places = ZorvPlaceFirstPanes(c.firsts, c.length, 4);
        EXPECT_EQ(places.own, c.own) << c.length;
        EXPECT_EQ(places.lengths, c.lengths) << c.length;
    }
    EXPECT_TRUE(ZorvPlaceFirstPanes({}, 500, 4).lengths.empty());
}

// The rows of a side: the panes that keep places of their own make the outer row when the frame
// has room for a second row beside it; the others follow there, tabbed as they must.
TEST(FirstPaneLayout, PanesLeftOverGoToARowBesideWhenTheFrameHasRoom)
{
    const std::vector<SIZE> five{{300, 600}, {300, 500}, {300, 500}, {300, 500}, {300, 500}};
    struct Expected {
        int panes;
        int own;
        std::vector<int> lengths;
    };
    struct Case {
        int across;
        std::vector<Expected> rows;
    };
    const Case cases[] = {
        {640, {{1, 1, {900}}, {4, 1, {500, 396}}}}, // two rows: the first pane alone, full length
        {500, {{5, 1, {600, 296}}}},                 // no room beside: one row, four tabs
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.across);
        const std::vector<ZorvPaneRow> rows = ZorvArrangeFirstPaneRows(five, true, 900, c.across, 4);
        ASSERT_EQ(rows.size(), c.rows.size());
        for (std::size_t i = 0; i < rows.size(); ++i) {
            EXPECT_EQ(rows[i].panes, c.rows[i].panes);
            EXPECT_EQ(rows[i].places.own, c.rows[i].own);
            EXPECT_EQ(rows[i].places.lengths, c.rows[i].lengths);
        }
    }
    // Panes that fit stay one row, grown in proportion; at the top or bottom the widths count.
    const std::vector<ZorvPaneRow> fit = ZorvArrangeFirstPaneRows({{200, 300}, {200, 300}}, true, 700, 640, 4);
    ASSERT_EQ(fit.size(), 1u);
    EXPECT_EQ(fit[0].places.lengths, (std::vector<int>{348, 348}));
    const std::vector<ZorvPaneRow> bottom = ZorvArrangeFirstPaneRows({{300, 200}, {300, 200}}, false, 700, 640, 4);
    ASSERT_EQ(bottom.size(), 1u);
    EXPECT_EQ(bottom[0].places.lengths, (std::vector<int>{348, 348}));
}

TEST_F(DockablePaneTest, TabAndSplitRequestsNeedADockedTarget)
{
    CTestPane& pane = Pane(3);
    EXPECT_EQ(pane.AttachToTabWnd(nullptr, DM_SHOW), nullptr);
    EXPECT_EQ(pane.AttachToTabWnd(&pane, DM_SHOW), nullptr);
    EXPECT_FALSE(pane.DockToWindow(&pane, CBRS_ALIGN_BOTTOM));
    ASSERT_TRUE(Pane(4).FloatPane(RECT{10, 10, 200, 200}));
    EXPECT_EQ(pane.AttachToTabWnd(&Pane(4), DM_SHOW), nullptr);
    CDockablePane* tabbed = nullptr;
    EXPECT_EQ(pane.AttachToTabWnd(&Pane(0), DM_SHOW, TRUE, &tabbed), &pane);
    EXPECT_EQ(tabbed, &Pane(0));
    EXPECT_TRUE(pane.IsTabbed());
    EXPECT_EQ(pane.GetCurrentAlignment(), DWORD(CBRS_ALIGN_LEFT));
}

TEST_F(DockablePaneTest, RestoredLayoutIsWhatThePanesReport)
{
    ShowFrame();
    // The layout of a later session: one pane hidden, one floating.
    Pane(3).ShowPane(FALSE, FALSE, FALSE);
    ASSERT_TRUE(Pane(4).FloatPane(RECT{10, 10, 200, 200}));
    PumpQt(5);
    QByteArray later = Window()->saveState();
    Pane(3).ShowPane(TRUE, FALSE, FALSE);
    m_frame->DockPane(&Pane(4), CBRS_ALIGN_RIGHT);
    PumpQt(5);
    ASSERT_TRUE(Window()->restoreState(later));
    PumpQt(5);
    EXPECT_FALSE(Pane(3).IsVisible());
    EXPECT_TRUE(Pane(4).IsFloating());
    EXPECT_FALSE(Pane(4).IsDocked());
    EXPECT_TRUE(Pane(4).IsVisible());
    // Damaged state changes nothing.
    EXPECT_FALSE(Window()->restoreState(QByteArray("damaged")));
    EXPECT_TRUE(Pane(4).IsFloating());
    EXPECT_TRUE(Pane(0).IsDocked());
}

TEST_F(DockablePaneTest, ActivatingATabbedPaneBringsItsTabToFront)
{
    ShowFrame();
    auto frontOf = [this]() -> QDockWidget* {
        for (QTabBar* bar : Window()->findChildren<QTabBar*>())
            if (bar->count() == 2)
                return reinterpret_cast<QDockWidget*>(bar->tabData(bar->currentIndex()).value<quintptr>());
        return nullptr;
    };
    EXPECT_EQ(frontOf(), Pane(1).QtDock());
    Pane(2).ShowPane(TRUE, FALSE, TRUE);
    PumpQt();
    EXPECT_EQ(frontOf(), Pane(2).QtDock());
    Pane(1).ShowPane(TRUE, FALSE, FALSE); // shown, not activated: the front tab stays
    EXPECT_EQ(frontOf(), Pane(2).QtDock());
    Pane(1).ShowPane(TRUE, FALSE, TRUE);
    EXPECT_EQ(frontOf(), Pane(1).QtDock());
}

TEST_F(DockablePaneTest, PaneIconAndCaption)
{
    auto icon = reinterpret_cast<HICON>(static_cast<std::uintptr_t>(0x168));
    Pane(0).SetIcon(icon, FALSE);
    EXPECT_EQ(Pane(0).GetIcon(FALSE), icon);
    EXPECT_EQ(Pane(0).GetIcon(TRUE), nullptr);
    EXPECT_EQ(Pane(1).GetIcon(FALSE), nullptr);
    Pane(1).SetCaption("Library");
    EXPECT_EQ(Pane(1).QtDock()->windowTitle().toStdString(), "Library");
    EXPECT_TRUE(Pane(1).HasGripper());
    EXPECT_EQ(Pane(1).GetTabbedStyle(), DWORD(AFX_CBRS_REGULAR_TABS));
    EXPECT_EQ(Pane(1).GetControlBarStyle(), DWORD(AFX_DEFAULT_DOCKING_PANE_STYLE));
    EXPECT_EQ(m_frame->GetWindowsDialogId(), 131u);
    EXPECT_TRUE(m_frame->IsPaneMenuEnabled());
}

TEST_F(DockablePaneTest, WindowsCommandListsTheDocumentWindows)
{
    CCmdUI ui;
    ui.m_nID = 131;
    ui.DoUpdate(m_frame, TRUE);
    EXPECT_TRUE(ui.m_bEnabled); // enabled also without windows (shown always)
    ShowFrame();
    const char* titles[] = {"House.ifc", "Bridge.ifc", "Barn.ifc"};
    CMDIChildWnd* children[3] = {};
    for (int i = 0; i < 3; ++i) {
        children[i] = new CMDIChildWnd;
        ASSERT_TRUE(children[i]->LoadFrame(IDR_PANEFRAME, WS_CHILD | WS_OVERLAPPEDWINDOW, m_frame));
        children[i]->SetTitle(titles[i]);
        children[i]->OnUpdateFrameTitle(FALSE);
        children[i]->ActivateFrame();
    }
    PumpQt(5);
    EXPECT_EQ(m_frame->MDIGetActive(), children[2]);
    auto list = [](QDialog& dialog) { return dialog.findChild<QListWidget*>("ZorvWindowsList"); };
    auto button = [](QDialog& dialog, const char* name) { return dialog.findChild<QPushButton*>(name); };
    auto clickRow = [&](QDialog& dialog, int row, Qt::KeyboardModifiers modifiers) {
        QListWidget* rows = list(dialog);
        QTest::mouseClick(rows->viewport(), Qt::LeftButton, modifiers, rows->visualItemRect(rows->item(row)).center());
    };
    auto sub = [](CMDIChildWnd* child) { return qobject_cast<QMdiSubWindow*>(child->QtWidget()); };
    {
        // The windows with the active one selected; a click on the first and Activate.
        CZorvModalScript script;
        script.UseDialog([&](QDialog& dialog) {
            QListWidget* rows = list(dialog);
            ASSERT_NE(rows, nullptr);
            ASSERT_EQ(rows->count(), 3);
            // "&Select window:" reads "Select window:" with its S underlined; Alt+S goes to the list.
            auto* label = dialog.findChild<QLabel*>("ZorvWindowsLabel");
            ASSERT_NE(label, nullptr);
            EXPECT_EQ(label->buddy(), rows);
            EXPECT_EQ(label->text().toStdString(), "&Select window:");
            EXPECT_EQ(rows->item(0)->text().toStdString(), "House.ifc");
            EXPECT_TRUE(rows->item(2)->isSelected());
            clickRow(dialog, 0, {});
            QTest::mouseClick(button(dialog, "ZorvWindowsActivate"), Qt::LeftButton);
            EXPECT_FALSE(dialog.isVisible());
        });
        EXPECT_TRUE(m_frame->RouteCommand(131));
        EXPECT_TRUE(script.Unanswered().empty());
    }
    EXPECT_EQ(m_frame->MDIGetActive(), children[0]);
    {
        // Two selected: tiled side by side and one above the other, cascaded, minimised; Activate
        // needs one window; OK closes without a change.
        CZorvModalScript script;
        script.UseDialog([&](QDialog& dialog) {
            clickRow(dialog, 1, Qt::ControlModifier);
            EXPECT_FALSE(button(dialog, "ZorvWindowsActivate")->isEnabled());
            QTest::mouseClick(button(dialog, "ZorvWindowsTileVert"), Qt::LeftButton);
            const QRect a = sub(children[0])->geometry();
            const QRect b = sub(children[1])->geometry();
            EXPECT_EQ(a.top(), b.top());
            EXPECT_EQ(a.right() + 1, b.left());
            QTest::mouseClick(button(dialog, "ZorvWindowsTileHorz"), Qt::LeftButton);
            EXPECT_EQ(sub(children[0])->geometry().left(), sub(children[1])->geometry().left());
            EXPECT_EQ(sub(children[0])->geometry().bottom() + 1, sub(children[1])->geometry().top());
            QTest::mouseClick(button(dialog, "ZorvWindowsCascade"), Qt::LeftButton);
            EXPECT_LT(sub(children[0])->geometry().top(), sub(children[1])->geometry().top());
            EXPECT_LT(sub(children[0])->geometry().left(), sub(children[1])->geometry().left());
            QTest::mouseClick(button(dialog, "ZorvWindowsMinimize"), Qt::LeftButton);
            EXPECT_TRUE(sub(children[0])->isMinimized());
            EXPECT_TRUE(sub(children[1])->isMinimized());
            EXPECT_FALSE(sub(children[2])->isMinimized());
            QTest::mouseClick(button(dialog, "ZorvWindowsOk"), Qt::LeftButton);
        });
        EXPECT_TRUE(m_frame->RouteCommand(131));
        EXPECT_TRUE(script.Unanswered().empty());
    }
    {
        // Close Window(s) closes the selected ones; the list keeps the others.
        CZorvModalScript script;
        script.UseDialog([&](QDialog& dialog) {
            clickRow(dialog, 2, {});
            QTest::mouseClick(button(dialog, "ZorvWindowsClose"), Qt::LeftButton);
            PumpQt(3);
            ASSERT_EQ(list(dialog)->count(), 2);
            EXPECT_EQ(list(dialog)->item(1)->text().toStdString(), "Bridge.ifc");
        });
        EXPECT_TRUE(m_frame->RouteCommand(131));
    }
    EXPECT_EQ(m_frame->Children().size(), 2u);
    for (int i = 0; i < 2; ++i)
        children[i]->DestroyWindow();
}

TEST_F(DockablePaneTest, ToolbarsCommandListsThePanesToShowOrHide)
{
    // The test frame enabled the pane menu with the toolbars entry 0xE800.
    CCmdUI ui;
    ui.m_nID = 0xE800;
    ui.DoUpdate(m_frame, TRUE);
    EXPECT_TRUE(ui.m_bEnabled);
    Pane(3).ShowPane(FALSE, FALSE, FALSE); // closed earlier: the list brings it back
    {
        CZorvModalScript script;
        script.ChooseCommand(0xFE03); // the fourth named bar: the XML Window pane
        EXPECT_TRUE(m_frame->RouteCommand(0xE800));
        EXPECT_EQ(script.PopupRequests(), 1);
    }
    EXPECT_TRUE(Pane(3).IsVisible());
    {
        CZorvModalScript script;
        script.ChooseCommand(0xFE00);
        m_frame->RouteCommand(0xE800);
    }
    EXPECT_FALSE(Pane(0).IsVisible());
    EXPECT_TRUE(Pane(1).IsVisible());
}

TEST(DockablePaneCreateTest, NeedsAFrame)
{
    EnsurePaneApp();
    CDockablePane pane;
    EXPECT_FALSE(pane.Create("Lonely", nullptr, RECT{0, 0, 200, 200}, TRUE, 5, WS_CHILD | CBRS_LEFT));
    EXPECT_FALSE(pane.IsVisible());
    EXPECT_EQ(pane.QtDock(), nullptr);
    pane.Dock(CBRS_ALIGN_LEFT); // nothing to dock: no effect
    EXPECT_FALSE(pane.IsDocked());
}

TEST_F(DockablePaneTest, Screenshot)
{
    // Run under Xvfb (or offscreen) with ZORV_SCREENSHOT=<folder> to look at the frame.
    const char* folder = std::getenv("ZORV_SCREENSHOT");
    if (!folder)
        GTEST_SKIP() << "ZORV_SCREENSHOT not set";
    CMFCPropertyGridCtrl& grid = Pane(0).m_grid;
    auto* group = new CMFCPropertyGridProperty("Attributes");
    auto* file = new CMFCPropertyGridProperty("House");
    file->AddSubItem(new CMFCPropertyGridProperty("Width(WIDTH)", COleVariant("1200"), "", 0));
    file->AddSubItem(new CMFCPropertyGridProperty("Height(HEIGHT)", COleVariant("2400"), "", 0));
    auto* name = new CMFCPropertyGridProperty("Name(NAME)", COleVariant("Door A"), "", 0);
    name->Enable(FALSE);
    file->AddSubItem(name);
    group->AddSubItem(file);
    grid.AddProperty(group);
    file->GetSubItem(0)->SetValue(COleVariant("1250")); // shown in bold: modified
    grid.SetCurSel(file->GetSubItem(1));
    Window()->setWindowTitle("PaneTest");
    ShowFrame();
    Pane(2).ShowPane(TRUE, FALSE, TRUE); // the tab with the toolbar in front
    PumpQt(20);
    QString path = QString::fromUtf8(folder) + "/panes.png";
    EXPECT_TRUE(Window()->grab().save(path));
}

} // namespace
