// Quenlo's first start, with no layout stored yet: the main window takes the screen's work area,
// the five panes docked at the right share its height in proportion to their first sizes (all
// alike), so that none of them is a strip, and the document's window lies in the client area as
// the desktop places a window that names no size.
#include "quenloapptest.h"

#include "app/mainframe.h"
#include "app/panes/dlgmsglog.h"
#include "app/panes/dlgproperty.h"

#include "mfcui/cmdichildwnd.h"
#include "mfcui/cmfcpropertygridctrl.h"

#include <QCoreApplication>
#include <QDockWidget>
#include <QGuiApplication>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>
#include <QTreeWidget>


using quenlotest::QuenloAppTest;

namespace {

class QuenloFirstStartTest : public QuenloAppTest {};

int ClientHeight(CWnd& wnd)
{
    RECT r{};
    wnd.GetClientRect(&r);
    return r.bottom - r.top;
}

TEST_F(QuenloFirstStartTest, PanesShareTheRightSideAndTheDocumentLiesInTheClientArea)
{
    ASSERT_TRUE(Start());
    CMainFrame* frame = Frame();
    ASSERT_NE(frame, nullptr);
    QMainWindow* window = frame->QtWindow();
    ASSERT_NE(window, nullptr);
    QCoreApplication::processEvents();
    ASSERT_TRUE(window->isVisible());

    // The screen's work area.
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_GE(window->width(), area.width() * 9 / 10);
    EXPECT_GE(window->height(), area.height() * 9 / 10);

    // Five panes at the right, one above the other, sharing the side's height in proportion to
    // their first sizes (their dialogs' templates): none is squeezed to a strip.
    int sum = 0, firstSum = 0;
    for (int i = 0; i < 5; ++i) {
        QDockWidget* dock = frame->GetPane(i)->QtDock();
        ASSERT_NE(dock, nullptr);
        EXPECT_EQ(window->dockWidgetArea(dock), Qt::RightDockWidgetArea);
        sum += dock->height();
        firstSum += frame->GetPane(i)->FirstDockedSize().cy;
    }
    ASSERT_GT(firstSum, 0);
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(frame->GetPane(i)->GetCaption());
        const int share = sum * frame->GetPane(i)->FirstDockedSize().cy / firstSum;
        EXPECT_NEAR(frame->GetPane(i)->QtDock()->height(), share, share / 8 + 4);
        EXPECT_GE(frame->GetPane(i)->QtDock()->height(), 120);
    }
    // The IFC Tree pane's property grid and the Memo's messages have their halves of the pane.
    CDlgProperty& properties = frame->GetPane(0)->GetPropertyDialog();
    EXPECT_GE(ClientHeight(properties.GetTab()), ClientHeight(properties) / 2 - 10);
    auto* memo = dynamic_cast<CDlgMsgLog*>(frame->GetPane(4)->GetCurrentDialog());
    ASSERT_NE(memo, nullptr);
    EXPECT_GE(ClientHeight(memo->GetTab()), ClientHeight(*memo) / 2 - 10);
    // The Messages tab shows a memo's rows, several at once, not one.
    CMFCPropertyGridCtrl* grid = memo->GetGrid();
    auto* message = new CMFCPropertyGridProperty("Memo");
    for (const char* name : {"날짜", "작성자", "내용"})
        message->AddSubItem(new CMFCPropertyGridProperty(name, COleVariant("x")));
    grid->AddProperty(message);
    grid->ExpandAll(TRUE);
    QCoreApplication::processEvents();
    QTreeWidget* rows = grid->QtTree();
    ASSERT_NE(rows, nullptr);
    const int rowHeight = rows->visualItemRect(rows->topLevelItem(0)).height();
    ASSERT_GT(rowHeight, 0);
    EXPECT_GE(rows->viewport()->height() / rowHeight, 3) << rows->viewport()->height() << " / " << rowHeight;
    grid->RemoveAll();

    // The new document's window: at the top left of the client area, as large as the client
    // area less the desktop's cascade steps (two thirds of it at least).
    CMDIChildWnd* child = frame->MDIGetActive();
    ASSERT_NE(child, nullptr);
    auto* sub = qobject_cast<QMdiSubWindow*>(child->QtWidget());
    ASSERT_NE(sub, nullptr);
    const QSize client = sub->mdiArea()->viewport()->size();
    EXPECT_EQ(sub->pos(), QPoint(0, 0));
    EXPECT_GE(sub->width(), client.width() * 2 / 3);
    EXPECT_GE(sub->height(), client.height() * 2 / 3);
    EXPECT_LE(sub->width(), client.width());
    EXPECT_LE(sub->height(), client.height());
}

} // namespace
