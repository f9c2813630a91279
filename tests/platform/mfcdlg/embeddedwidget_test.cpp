// Qt widgets standing in for child windows: placement, visibility, destruction, adoption by hosts.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLabel>
#include <QPointer>

#include "dlgtestenv.h"
#include "gdi/zorvwindowdc.h"
#include "win/zorvinput.h"
#include "winhost/zorvembeddedwidget.h"
#include "winhost/zorvhostwidget.h"

#include <memory>

namespace {

// Each test starts with three nested visible windows and no host. The offsets add up: m_child at
// (5, 7) in m_panel at (20, 30) lies at (25, 37) in m_top, the position expected whenever a host
// for m_top holds the child's widget directly.
class EmbeddedWidgetTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        DlgTestApp();
        // Resetting here as well as in TearDown keeps windows and focus left by other tests out of
        // this one.
        ZorvResetWindowState();
        m_top = DlgTestPlainWindow(nullptr, WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 400, 300);
        m_panel = DlgTestPlainWindow(m_top, WS_CHILD | WS_VISIBLE, 20, 30, 300, 200, 10);
        m_child = DlgTestPlainWindow(m_panel, WS_CHILD | WS_VISIBLE, 5, 7, 80, 24, 11);
    }
    void TearDown() override { ZorvResetWindowState(); }

    HWND m_top = nullptr;
    HWND m_panel = nullptr;
    HWND m_child = nullptr;
};

TEST_F(EmbeddedWidgetTest, WaitsWithoutHostAndIsAdoptedWhenOneAppears)
{
    // A QPointer turns null when its widget is deleted, so later checks can tell a surviving
    // widget from a destroyed one.
    QPointer<QWidget> w = ZorvEmbedWidget(m_child, new QLabel("x"));
    ASSERT_TRUE(w);
    EXPECT_EQ(ZorvEmbeddedWidgetOf(m_child), w.data());
    EXPECT_EQ(ZorvWindowOfEmbeddedWidget(w), m_child);
    EXPECT_EQ(w->parentWidget(), nullptr);
    EXPECT_FALSE(w->isVisible());
    EXPECT_FALSE(w->isWindow() && w->isVisible()); // never a stray top-level window

    {
        // Constructing the host is enough for adoption: no event loop runs before the checks.
        CZorvHostWidget host(m_top);
        EXPECT_EQ(w->parentWidget(), &host);
        EXPECT_EQ(w->geometry(), QRect(25, 37, 80, 24));
        // The host is never shown, so isVisible() would be false here whatever the widget's state;
        // isHidden() reports only whether the widget itself is hidden.
        EXPECT_FALSE(w->isHidden());
    }
    // The host went away: the widget survives and waits again.
    ASSERT_TRUE(w);
    EXPECT_EQ(w->parentWidget(), nullptr);
    EXPECT_TRUE(w->isHidden());

    CZorvHostWidget again(m_top);
    EXPECT_EQ(w->parentWidget(), &again);
    EXPECT_EQ(w->geometry(), QRect(25, 37, 80, 24));
}

TEST_F(EmbeddedWidgetTest, FollowsMovesOfTheWindowAndItsAncestors)
{
    CZorvHostWidget host(m_top);
    QWidget* w = ZorvEmbedWidget(m_child, new QLabel("x"));
    EXPECT_EQ(w->parentWidget(), &host);
    EXPECT_EQ(w->geometry(), QRect(25, 37, 80, 24));

    MoveWindow(m_child, 10, 12, 90, 30, TRUE);
    // The panel's offset is added to the child's new position: 20 + 10 and 30 + 12 give (30, 42).
    EXPECT_EQ(w->geometry(), QRect(30, 42, 90, 30));

    MoveWindow(m_panel, 50, 60, 300, 200, TRUE);
    // Only the ancestor moved, yet the widget shifts to 50 + 10, 60 + 12, keeping its 90 by 30
    // size.
    EXPECT_EQ(w->geometry(), QRect(60, 72, 90, 30));

    // Moving the presented window itself changes nothing inside it.
    MoveWindow(m_top, 100, 100, 400, 300, TRUE);
    EXPECT_EQ(w->geometry(), QRect(60, 72, 90, 30));
}

TEST_F(EmbeddedWidgetTest, ShownAndHiddenWithTheWindowAndItsAncestors)
{
    CZorvHostWidget host(m_top);
    QWidget* w = ZorvEmbedWidget(m_child, new QLabel("x"));
    EXPECT_FALSE(w->isHidden());

    ShowWindow(m_child, SW_HIDE);
    EXPECT_TRUE(w->isHidden());
    ShowWindow(m_child, SW_SHOW);
    EXPECT_FALSE(w->isHidden());

    // The child is not hidden itself here; its widget must follow the ancestor's state, and return
    // when the panel does.
    ShowWindow(m_panel, SW_HIDE);
    EXPECT_TRUE(w->isHidden());
    ShowWindow(m_panel, SW_SHOW);
    EXPECT_FALSE(w->isHidden());

    // A window created hidden gets a hidden widget.
    HWND hidden = DlgTestPlainWindow(m_panel, WS_CHILD, 0, 0, 10, 10, 12);
    QWidget* h = ZorvEmbedWidget(hidden, new QLabel("h"));
    EXPECT_EQ(h->parentWidget(), &host);
    EXPECT_TRUE(h->isHidden());
}

TEST_F(EmbeddedWidgetTest, DeletedWithTheWindowOrItsAncestor)
{
    CZorvHostWidget host(m_top);
    QPointer<QWidget> w = ZorvEmbedWidget(m_child, new QLabel("x"));
    DestroyWindow(m_child);
    // Outside a notify scope the widget is gone by the time DestroyWindow returns, and the old
    // handle no longer finds one.
    EXPECT_TRUE(w.isNull());
    EXPECT_EQ(ZorvEmbeddedWidgetOf(m_child), nullptr);

    HWND other = DlgTestPlainWindow(m_panel, WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, 13);
    QPointer<QWidget> o = ZorvEmbedWidget(other, new QLabel("o"));
    // Destroying the panel takes its child windows along, so the widget of a window never
    // destroyed by name goes too.
    DestroyWindow(m_panel);
    EXPECT_TRUE(o.isNull());
}

TEST_F(EmbeddedWidgetTest, DeletionIsDeferredWhileANotificationRuns)
{
    CZorvHostWidget host(m_top);
    QPointer<QWidget> w = ZorvEmbedWidget(m_child, new QLabel("x"));
    {
        // While this scope lives, a widget may still be running code further up the stack, so
        // destroying its window only hides it and cuts the link between them.
        CZorvEmbeddedNotifyScope scope;
        DestroyWindow(m_child);
        EXPECT_FALSE(w.isNull());
        EXPECT_TRUE(w->isHidden());
        EXPECT_EQ(ZorvWindowOfEmbeddedWidget(w), nullptr);
    }
    // Deferred deletions are posted events tied to an event loop, and none runs here, so they are
    // delivered explicitly.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(w.isNull());
}

TEST_F(EmbeddedWidgetTest, NestedWidgetLivesInsideItsAncestorsWidget)
{
    CZorvHostWidget host(m_top);
    QWidget* outer = ZorvEmbedWidget(m_panel, new QWidget);
    QWidget* inner = ZorvEmbedWidget(m_child, new QLabel("x"));
    EXPECT_EQ(outer->parentWidget(), &host);
    EXPECT_EQ(outer->geometry(), QRect(20, 30, 300, 200));
    EXPECT_EQ(inner->parentWidget(), outer);
    // Relative to the outer widget, which already stands at the panel's position, so the panel's
    // (20, 30) is not added again.
    EXPECT_EQ(inner->geometry(), QRect(5, 7, 80, 24));
    EXPECT_EQ(ZorvWindowOfWidgetOrAncestor(inner), m_child);
}

TEST_F(EmbeddedWidgetTest, ReplacingAndBadWindows)
{
    QPointer<QWidget> first = ZorvEmbedWidget(m_child, new QLabel("1"));
    QWidget* second = ZorvEmbedWidget(m_child, new QLabel("2"));
    EXPECT_TRUE(first.isNull());
    EXPECT_EQ(ZorvEmbeddedWidgetOf(m_child), second);

    QPointer<QWidget> stray = new QLabel("s");
    // No window has this handle. The embed call returns null but still takes ownership, deleting
    // the widget it was given.
    EXPECT_EQ(ZorvEmbedWidget(reinterpret_cast<HWND>(0x5), stray), nullptr);
    EXPECT_TRUE(stray.isNull());
    EXPECT_EQ(ZorvEmbeddedWidgetOf(nullptr), nullptr);
    EXPECT_EQ(ZorvWindowOfEmbeddedWidget(nullptr), nullptr);

    // A widget deleted by someone else is forgotten.
    delete second;
    EXPECT_EQ(ZorvEmbeddedWidgetOf(m_child), nullptr);
}

TEST_F(EmbeddedWidgetTest, ReparentedWindowMovesToTheNewContainer)
{
    CZorvHostWidget host(m_top);
    QWidget* outer = ZorvEmbedWidget(m_panel, new QWidget);
    QWidget* w = ZorvEmbedWidget(m_child, new QLabel("x"));
    EXPECT_EQ(w->parentWidget(), outer);
    SetParent(m_child, m_top);
    EXPECT_EQ(w->parentWidget(), &host);
    // The window keeps its (5, 7), now measured from m_top instead of the panel, so the panel's
    // offset drops out.
    EXPECT_EQ(w->geometry(), QRect(5, 7, 80, 24));
}

TEST_F(EmbeddedWidgetTest, HostDoesNotPaintEmbeddedWindows)
{
    HWND painted = DlgTestPlainWindow(m_panel, WS_CHILD | WS_VISIBLE, 100, 100, 40, 40, 14);
    // Both window images are red, so green at the child's place can only come from its widget.
    ZorvWindowSurface(m_child)->fill(Qt::red);
    ZorvWindowSurface(painted)->fill(Qt::red);
    CZorvHostWidget host(m_top);
    QWidget* w = ZorvEmbedWidget(m_child, new QWidget);
    w->setAutoFillBackground(true);
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, Qt::green);
    w->setPalette(pal);
    // Rendering through grab() needs no visible host. The sampled points lie 5 pixels or less
    // inside each window: the painted one starts at (20 + 100, 30 + 100), the embedded one at (25,
    // 37).
    QImage img = host.grab().toImage();
    // The ordinary child's image is painted; the embedded one shows its widget instead.
    EXPECT_EQ(img.pixelColor(125, 135), QColor(Qt::red));
    EXPECT_EQ(img.pixelColor(30, 40), QColor(Qt::green));
}

TEST_F(EmbeddedWidgetTest, HostWidgetEmbeddedForAChildWindowPresentsItsSubtree)
{
    // A pane's window presented by a host of its own, itself embedded in the frame's host.
    CZorvHostWidget outer(m_top);
    auto* inner = new CZorvHostWidget(m_panel);
    ASSERT_EQ(ZorvEmbedWidget(m_panel, inner), inner);
    EXPECT_EQ(inner->parentWidget(), &outer);
    EXPECT_EQ(inner->geometry(), QRect(20, 30, 300, 200));
    QWidget* w = ZorvEmbedWidget(m_child, new QLabel("x"));
    EXPECT_EQ(w->parentWidget(), inner);
    EXPECT_EQ(w->geometry(), QRect(5, 7, 80, 24));
    // The inner host follows its window; its widget follows inside it.
    MoveWindow(m_panel, 40, 50, 200, 100, TRUE);
    EXPECT_EQ(inner->geometry(), QRect(40, 50, 200, 100));
    EXPECT_EQ(w->geometry(), QRect(5, 7, 80, 24));
}

TEST_F(EmbeddedWidgetTest, HostPresentingTheWindowItselfHoldsItsWidget)
{
    // A child frame's subwindow presents the view window itself; the view's widget fills that host.
    CZorvHostWidget outer(m_top);
    // Both hosts could hold the panel's widget: the outer one would place it at (20, 30). The host
    // presenting the panel itself takes precedence, and there the widget starts at (0, 0).
    CZorvHostWidget own(m_panel);
    QWidget* w = ZorvEmbedWidget(m_panel, new QLabel("x"));
    EXPECT_EQ(w->parentWidget(), &own);
    EXPECT_EQ(w->geometry(), QRect(0, 0, 300, 200));
    MoveWindow(m_panel, 40, 50, 200, 100, TRUE);
    EXPECT_EQ(w->parentWidget(), &own);
    // Only the new size reaches the widget; the panel's new position does not matter inside its
    // own host.
    EXPECT_EQ(w->geometry(), QRect(0, 0, 200, 100));
}

TEST_F(EmbeddedWidgetTest, WindowPresentedOnlyByItsOwnHostIsAdoptedWhenTheHostAppears)
{
    QPointer<QWidget> w = ZorvEmbedWidget(m_panel, new QLabel("x"));
    ASSERT_TRUE(w);
    EXPECT_EQ(w->parentWidget(), nullptr);
    {
        // No host presents m_top in this test, so the panel's own host alone must trigger the
        // adoption, and its end must release the widget undeleted.
        CZorvHostWidget own(m_panel);
        EXPECT_EQ(w->parentWidget(), &own);
        EXPECT_EQ(w->geometry(), QRect(0, 0, 300, 200));
    }
    ASSERT_TRUE(w);
    EXPECT_EQ(w->parentWidget(), nullptr);
}

TEST_F(EmbeddedWidgetTest, QtFocusMakesTheWindowOurFocus)
{
    CZorvHostWidget host(m_top);
    // Qt gives keyboard focus only to widgets in a shown, active window, hence the show and
    // activation here.
    host.show();
    QWidget* w = ZorvEmbedWidget(m_child, new QLabel("x"));
    w->setFocusPolicy(Qt::StrongFocus);
    host.activateWindow();
    w->setFocus();
    QCoreApplication::processEvents();
    if (QApplication::focusWidget() != w)
        GTEST_SKIP() << "the platform gives no keyboard focus";
    EXPECT_EQ(GetFocus(), m_child);
}

TEST_F(EmbeddedWidgetTest, QtFocusDoesNotEnterAWindowUnderADisabledTopLevel)
{
    // A modal dialog disables its owner: Qt focus arriving in the owner's widgets leaves ours alone.
    HWND other = DlgTestPlainWindow(nullptr, WS_OVERLAPPEDWINDOW | WS_VISIBLE, 500, 0, 100, 100);
    // Focus starts on another top-level window, so a wrong change to m_child would show in the
    // final check.
    SetFocus(other);
    CZorvHostWidget host(m_top);
    host.show();
    QWidget* w = ZorvEmbedWidget(m_child, new QLabel("x"));
    w->setFocusPolicy(Qt::StrongFocus);
    // Disabled before the Qt focus is set, so that the focus arrives while the top-level window is
    // already disabled.
    EnableWindow(m_top, FALSE);
    host.activateWindow();
    w->setFocus();
    QCoreApplication::processEvents();
    if (QApplication::focusWidget() != w)
        GTEST_SKIP() << "the platform gives no keyboard focus";
    EXPECT_EQ(GetFocus(), other);
    EnableWindow(m_top, TRUE);
}

} // namespace
