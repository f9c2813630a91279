// Toolbar buttons' rectangles and child windows laid over them: a control over some buttons shows
// at its place in the bar, takes the pointer there, and leaves the other buttons clickable.
#include "mfcuitestapp.h"

#include "mfcui/cbutton.h"
#include "mfcui/zorvresources.h"
#include "registry/registry.h"
#include "win/zorvinput.h"
#include "winhost/zorvembeddedwidget.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMainWindow>
#include <QTemporaryDir>
#include <QToolBar>

#include <memory>

namespace {

using ToolBarItemsTest = ZorvTestProgramTest;

// Reads the rectangles through the control and compares them with the geometry Qt gives the same
// action, so the Win32 and Qt views of the bar cannot drift apart.
TEST_F(ToolBarItemsTest, ItemRectanglesFollowTheButtonsOfTheBar)
{
    CToolBar& bar = Frame()->m_wndToolBar;
    ASSERT_GE(bar.GetCount(), 2);
    RECT first{}, second{};
    ASSERT_TRUE(bar.GetItemRect(0, &first));
    ASSERT_TRUE(bar.GetItemRect(1, &second));
    EXPECT_GT(first.right, first.left);
    EXPECT_GT(first.bottom, first.top);
    EXPECT_LE(first.right, second.left);
    EXPECT_EQ(first.top, second.top);
    const QRect qt = bar.QtToolBar()->actionGeometry(bar.GetButtonAction(1));
    EXPECT_EQ(second.left, qt.left());
    // RECT's right edge is exclusive while QRect::right() is left + width - 1, so the edge is
    // computed from the width.
    EXPECT_EQ(second.right, qt.left() + qt.width());

    // Preset to ones so that the zero checked below proves the failed call cleared the rectangle
    // instead of leaving it untouched.
    RECT none{1, 1, 1, 1};
    EXPECT_FALSE(bar.GetItemRect(bar.GetCount(), &none));
    EXPECT_EQ(none.right, 0);
    EXPECT_FALSE(bar.GetItemRect(-1, &none));

    EXPECT_EQ(bar.CommandToIndex(bar.GetItemID(1)), 1);
    EXPECT_EQ(bar.CommandToIndex(0xFFFF), -1);
}

TEST_F(ToolBarItemsTest, AChildWindowShowsOverItsButtonAndFollowsTheBar)
{
    CToolBar& bar = Frame()->m_wndToolBar;
    EXPECT_FALSE(bar.HasChildWindows());
    // Child windows are switched on before the button is created, since the bar is then passed as
    // its parent window.
    ASSERT_TRUE(bar.EnableChildWindows());
    EXPECT_TRUE(bar.HasChildWindows());
    RECT item{};
    // The item's rectangle goes unchanged into Create, so item and child positions must share the
    // bar's client coordinates.
    ASSERT_TRUE(bar.GetItemRect(1, &item));
    CButton button;
    ASSERT_TRUE(button.Create(L"X", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, item, &bar, 4321));
    QWidget* widget = ZorvEmbeddedWidgetOf(button.m_hWnd);
    ASSERT_NE(widget, nullptr);
    EXPECT_TRUE(bar.QtToolBar()->isAncestorOf(widget));
    EXPECT_FALSE(widget->isHidden());
    const QPoint at = widget->mapTo(bar.QtToolBar(), QPoint(0, 0));
    EXPECT_EQ(at.x(), item.left);
    EXPECT_EQ(at.y(), item.top);
    // The bar's window covers the bar.
    RECT client{};
    ::GetClientRect(bar.m_hWnd, &client);
    EXPECT_EQ(client.right, bar.QtToolBar()->width());
    EXPECT_EQ(client.bottom, bar.QtToolBar()->height());
    // The first button is not covered: the pointer reaches it.
    RECT first{};
    ASSERT_TRUE(bar.GetItemRect(0, &first));
    QWidget* under = bar.QtToolBar()->childAt(QPoint((first.left + first.right) / 2, (first.top + first.bottom) / 2));
    EXPECT_EQ(under, bar.QtToolBar()->widgetForAction(bar.GetButtonAction(0)));
    // childAt returns the deepest widget at a point, so a widget nested inside the button's widget
    // is accepted too. The two-pixel offset keeps the point off the edge.
    QWidget* overChild = bar.QtToolBar()->childAt(QPoint(item.left + 2, item.top + 2));
    EXPECT_TRUE(overChild == widget || widget->isAncestorOf(overChild));
    button.DestroyWindow();
}

} // namespace
