// Quenlo's first start, with no layout stored yet: the main window takes the screen's work area;
// the five panes docked at the right show their content (the IFC Tree pane with a place of its
// own, the others as tabs beside each other where the screen is too low for all of them), and the
// document's window lies in the client area as the desktop places a window that names no size.
#include "quenloapptest.h"

#include "app/mainframe.h"
#include "app/panes/dlgmsglog.h"
#include "app/panes/dlgproperty.h"

#include "mfcui/cmdichildwnd.h"
#include "mfcui/cmfcpropertygridctrl.h"
#include "mfcui/zorvtreeview.h"
#include "support/qtuserinput.h"

#include <QCoreApplication>
#include <QDockWidget>
#include <QGuiApplication>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>
#include <QStyle>
#include <QTabBar>
#include <QTreeWidget>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <algorithm>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>


using quenlotest::QuenloAppTest;

namespace {

class QuenloFirstStartTest : public QuenloAppTest {
protected:
    QDockWidget* FloatTheTreeAndRestart();
};

int ClientHeight(CWnd& wnd)
{
    RECT r{};
    wnd.GetClientRect(&r);
    return r.bottom - r.top;
}

// How many rows of `view` show at once (it holds at least one row).
int RowsShown(QTreeView* view, const QModelIndex& row)
{
    const int height = view->visualRect(row).height();
    return height > 0 ? view->viewport()->height() / height : 0;
}

// A property grid with a group of rows, for measuring; emptied again by the caller.
QTreeWidget* FillGrid(CMFCPropertyGridCtrl* grid)
{
    auto* group = new CMFCPropertyGridProperty("Pset");
    for (int i = 0; i < 20; ++i)
        group->AddSubItem(new CMFCPropertyGridProperty(("Row " + std::to_string(i)).c_str(), COleVariant("x")));
    grid->AddProperty(group);
    grid->ExpandAll(TRUE);
    QCoreApplication::processEvents();
    return grid->QtTree();
}

TEST_F(QuenloFirstStartTest, PanesShowTheirContentAndTheDocumentLiesInTheClientArea)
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

    // The five panes at the right, none squeezed to a strip: the IFC Tree pane has a place of
    // its own, the others share the rest (beside it or below it), as tabs where the screen is
    // too low for all of them; together they leave the documents most of the window.
    QDockWidget* ifcTree = frame->GetPane(0)->QtDock();
    ASSERT_NE(ifcTree, nullptr);
    EXPECT_EQ(window->dockWidgetArea(ifcTree), Qt::RightDockWidgetArea);
    EXPECT_TRUE(ifcTree->isVisible());
    EXPECT_FALSE(frame->GetPane(0)->IsTabbed());
    int left = window->width();
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(frame->GetPane(i)->GetCaption());
        QDockWidget* dock = frame->GetPane(i)->QtDock();
        EXPECT_EQ(window->dockWidgetArea(dock), Qt::RightDockWidgetArea);
        EXPECT_TRUE(frame->GetPane(i)->IsVisible());
        frame->GetPane(i)->ShowPane(TRUE, FALSE, TRUE);
        QCoreApplication::processEvents();
        EXPECT_GE(dock->height(), 250);
        EXPECT_GE(dock->width(), 200);
        left = std::min(left, dock->mapTo(window, QPoint(0, 0)).x());
    }
    EXPECT_GE(left, window->width() / 2);

    // The panes sharing a place show their tabs' titles whole ("Parameter Relations", "XML
    // Window", "Memo"), none cut short.
    int tabs = 0;
    for (QTabBar* bar : window->findChildren<QTabBar*>()) {
        if (!bar->isVisible())
            continue;
        for (int i = 0; i < bar->count(); ++i, ++tabs) {
            SCOPED_TRACE(bar->tabText(i).toStdString());
            // The title and the tab's own padding (and its icon, when it has one).
            const int needed = bar->fontMetrics().horizontalAdvance(bar->tabText(i)) +
                               bar->style()->pixelMetric(QStyle::PM_TabBarTabHSpace, nullptr, bar) +
                               (bar->tabIcon(i).isNull() ? 0 : bar->iconSize().width() + 4);
            EXPECT_GE(bar->tabRect(i).width(), needed) << "the title is cut";
            EXPECT_LE(bar->tabRect(i).right(), bar->width());
        }
    }
    EXPECT_GE(tabs, 3);

    // At 1600 by 1000, the model tree shows ten rows and more, the properties eight.
    CDlgProperty& properties = frame->GetPane(0)->GetPropertyDialog();
    CTreeCtrl& tree = properties.GetTree();
    const HTREEITEM probe = tree.InsertItem("IfcWallStandardCase");
    QCoreApplication::processEvents();
    auto* treeView = frame->GetPane(0)->QtDock()->findChild<CZorvTreeViewWidget*>();
    ASSERT_NE(treeView, nullptr);
    ASSERT_GT(treeView->topLevelItemCount(), 0);
    EXPECT_GE(RowsShown(treeView, treeView->indexFromItem(treeView->topLevelItem(0))), 10);
    tree.DeleteItem(probe);
    QTreeWidget* rows = FillGrid(properties.GetGrid());
    ASSERT_NE(rows, nullptr);
    EXPECT_GE(RowsShown(rows, rows->indexFromItem(rows->topLevelItem(0))), 8);
    properties.ClearGrid();

    // The Memo pane, its tab in front, lists several memos and shows several rows of messages.
    frame->GetPane(4)->ShowPane(TRUE, FALSE, TRUE);
    QCoreApplication::processEvents();
    auto* memo = dynamic_cast<CDlgMsgLog*>(frame->GetPane(4)->GetCurrentDialog());
    ASSERT_NE(memo, nullptr);
    EXPECT_GE(ClientHeight(memo->GetTab()), ClientHeight(*memo) / 2 - 10);
    CMFCPropertyGridCtrl* grid = memo->GetGrid();
    rows = FillGrid(grid);
    ASSERT_NE(rows, nullptr);
    EXPECT_GE(RowsShown(rows, rows->indexFromItem(rows->topLevelItem(0))), 4);
    grid->RemoveAll();
    frame->GetPane(0)->ShowPane(TRUE, FALSE, TRUE);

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

namespace {

// Where the X server stacks `window`'s top-level X window among the screen's (higher is nearer
// the top), or -1.
int StackingIndex(Display* display, WId window)
{
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count)) return -1;
    int index = -1;
    // The window itself or the frame a window manager put around it (an ancestor below the root).
    for (Window w = static_cast<Window>(window); index < 0 && w && w != root;) {
        for (unsigned i = 0; i < count; ++i)
            if (children[i] == w) index = static_cast<int>(i);
        Window up = 0, wRoot = 0;
        Window* below = nullptr;
        unsigned n = 0;
        if (!XQueryTree(display, w, &wRoot, &up, &below, &n)) break;
        if (below) XFree(below);
        w = up;
    }
    if (children) XFree(children);
    return index;
}

Display* X11Display()
{
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->display() : nullptr;
}

// The windows a root property lists (a window manager's: the clients it manages, the active one).
std::vector<Window> RootWindowList(Display* display, const char* property)
{
    std::vector<Window> windows;
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display, DefaultRootWindow(display), XInternAtom(display, property, False), 0, 4096,
            False, XA_WINDOW, &type, &format, &count, &after, &data) == Success && data) {
        if (format == 32)
            for (unsigned long i = 0; i < count; ++i) windows.push_back(reinterpret_cast<const long*>(data)[i]);
        XFree(data);
    }
    return windows;
}

bool WindowManagerRuns(Display* display)
{
    return !RootWindowList(display, "_NET_SUPPORTING_WM_CHECK").empty();
}

std::set<WId> ManagedClients(Display* display)
{
    std::set<WId> clients;
    for (Window w : RootWindowList(display, "_NET_CLIENT_LIST")) clients.insert(static_cast<WId>(w));
    return clients;
}

WId ActiveWindow(Display* display)
{
    const std::vector<Window> active = RootWindowList(display, "_NET_ACTIVE_WINDOW");
    return active.empty() ? 0 : static_cast<WId>(active.front());
}

// Asks the window manager to activate `window` as for the user's own action (a click on it).
void Activate(Display* display, WId window)
{
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = static_cast<Window>(window);
    event.xclient.message_type = XInternAtom(display, "_NET_ACTIVE_WINDOW", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = 2; // from the user
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, DefaultRootWindow(display), False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
    XFlush(display);
}

} // namespace

// The IFC Tree pane floated by a double click on its title and moved over the view, then the
// program ended by File > Exit and started again; returns the restored pane's dock.
QDockWidget* QuenloFirstStartTest::FloatTheTreeAndRestart()
{
    EXPECT_TRUE(Start());
    QDockWidget* dock = Frame()->GetPane(0)->QtDock();
    if (!dock) return nullptr;
    QCoreApplication::processEvents();
    QTest::mouseDClick(dock, Qt::LeftButton, Qt::NoModifier, QPoint(dock->width() / 2, 6));
    zorvtest::ProcessWaitingEvents();
    EXPECT_TRUE(Frame()->GetPane(0)->IsFloating());
    dock->setGeometry(600, 150, 300, 700);
    zorvtest::ProcessWaitingEvents();
    EXPECT_TRUE(zorvtest::ChooseMenuCommand(Frame()->QtWindow(), ID_APP_EXIT));
    zorvtest::ProcessWaitingEvents();
    EXPECT_EQ(Stop(), 0);

    if (!Start()) return nullptr;
    for (int i = 0; i < 10; ++i) zorvtest::ProcessWaitingEvents();
    CQuenloPane* pane = Frame()->GetPane(0);
    EXPECT_TRUE(pane->IsFloating());
    return pane->QtDock();
}

// The restored pane comes back floating where it was, shown, and above the main window.
TEST_F(QuenloFirstStartTest, FloatedPaneComesBackInSightAboveTheMainWindow)
{
    if (!quenlotest::HasDisplay() || QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "no X display";
    QDockWidget* dock = FloatTheTreeAndRestart();
    ASSERT_NE(dock, nullptr);
    EXPECT_TRUE(dock->isVisible());
    EXPECT_NEAR(dock->geometry().left(), 600, 40);
    EXPECT_NEAR(dock->geometry().top(), 150, 40);
    Display* display = X11Display();
    ASSERT_NE(display, nullptr);
    XSync(display, False);
    XWindowAttributes attributes{};
    ASSERT_TRUE(XGetWindowAttributes(display, static_cast<Window>(dock->winId()), &attributes));
    EXPECT_EQ(attributes.map_state, IsViewable);
    const int paneAt = StackingIndex(display, dock->winId());
    const int frameAt = StackingIndex(display, Frame()->QtWindow()->winId());
    ASSERT_GE(paneAt, 0);
    ASSERT_GE(frameAt, 0);
    EXPECT_GT(paneAt, frameAt);
    // It belongs to the main window, which a window manager keeps it above.
    ASSERT_NE(dock->windowHandle(), nullptr);
    EXPECT_EQ(dock->windowHandle()->transientParent(), Frame()->QtWindow()->windowHandle());
}

// The same under a window manager (the desktop entry of the test run starts one on its display;
// skipped where none runs): the main window activated by the window manager, as a click on it
// does, raises the pane with it, time after time. (A pane mapped before the window manager
// managed the main window was taken for nobody's and went beneath the main window.)
TEST_F(QuenloFirstStartTest, FloatedPaneStaysAboveTheActivatedMainWindowUnderAWindowManager)
{
    if (!quenlotest::HasDisplay() || QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "no X display";
    Display* display = X11Display();
    ASSERT_NE(display, nullptr);
    // The desktop entry starts the window manager along with the program: it is waited for.
    const bool expected = std::getenv("ZORV_TEST_WINDOW_MANAGER") != nullptr;
    if (!QTest::qWaitFor([&] { return WindowManagerRuns(display); }, expected ? 10000 : 0))
        GTEST_SKIP() << "no window manager on this display";
    QDockWidget* dock = FloatTheTreeAndRestart();
    ASSERT_NE(dock, nullptr);
    QMainWindow* window = Frame()->QtWindow();
    const WId frameId = window->winId();
    // Both windows managed, and the pane shown again once the main window was on the screen.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return window->windowHandle()->isExposed() && ManagedClients(display).count(dock->winId()) &&
                   ManagedClients(display).count(frameId) && !dock->findChild<QObject*>("ZorvDockShownAgainOnExpose");
        },
        10000));
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        // The pane first, then the main window: each activation waited for until the window
        // manager reports it, by which time it has restacked the windows.
        for (const WId active : {dock->winId(), frameId}) {
            Activate(display, active);
            ASSERT_TRUE(QTest::qWaitFor([&] { return ActiveWindow(display) == active; }, 5000));
        }
        XSync(display, False);
        QCoreApplication::processEvents();
        EXPECT_TRUE(dock->isVisible());
        EXPECT_GT(StackingIndex(display, dock->winId()), StackingIndex(display, frameId));
    }
}
