// The panes and the 3D view through the input a user gives them (Qt's mouse, key and wheel
// events on the program's own widgets): the XML Window's rows, docked and floating; the frame's
// shortcuts with the keyboard focus in a pane; the wheel over the 3D view with the focus elsewhere;
// the keypad's keys in the IFC Tree; a property name cut short, shown whole under the pointer.
#include "app/ifcbrowserdoc.h"
#include "app/ifcbrowserview.h"
#include "app/mainframe.h"
#include "app/panes/dlgproperty.h"
#include "app/panes/dlgxmltreeview.h"
#include "app/panes/propertygridxml.h"
#include "app/res/resource.h"
#include "mfcui/cmdichildwnd.h"
#include "mfcui/zorvcelltip.h"
#include "mfcui/zorvtreeview.h"
#include "quenloapptest.h"
#include "shell/modulefolder.h"
#include "winhost/zorvembeddedwidget.h"
#include "winhost/zorvpopuphost.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDockWidget>
#include <QElapsedTimer>
#include <QLabel>
#include <QMainWindow>
#include <QMdiArea>
#include <QMenuBar>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QTest>
#include <QWheelEvent>

#include <functional>
#include <string>

namespace {

void PumpEvents()
{
    for (int i = 0; i < 5; ++i) {
        QCoreApplication::processEvents();
        if (AfxGetApp())
            AfxGetApp()->PumpWaitingMessages();
    }
}

// Pumps for `ms` milliseconds: what the X server sends back after a pointer move (the enter and
// leave of the windows under it) arrives a little later.
void PumpFor(int ms)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        if (AfxGetApp())
            AfxGetApp()->PumpWaitingMessages();
    }
}

class PaneInputTest : public quenlotest::QuenloAppTest {
protected:
    // Starts the program with the sample house template in the XML Window.
    CDlgXMLTreeview* StartWithXml()
    {
        if (!Start())
            return nullptr;
        if (QMainWindow* window = Frame()->QtWindow())
            window->resize(1400, 900);
        Frame()->SendMessage(WM_COMMAND, MAKEWPARAM(ID_UNIT_TEMPLATE_ZUD, 0), 0);
        PumpEvents();
        return dynamic_cast<CDlgXMLTreeview*>(Frame()->GetPane(3)->GetCurrentDialog());
    }

    // Where `item`'s label lies in the widget that presents the pane.
    static QPoint RowPoint(CQuenloPane* pane, CTreeListCtrl& tree, HTREEITEM item)
    {
        RECT r{};
        EXPECT_TRUE(tree.GetItemRect(item, &r, TRUE));
        POINT p{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
        ::ClientToScreen(tree.GetSafeHwnd(), &p);
        ::ScreenToClient(pane->GetSafeHwnd(), &p);
        return QPoint(p.x, p.y);
    }

    static bool Expanded(CTreeListCtrl& tree, HTREEITEM item)
    {
        return (tree.GetItemState(item, TVIS_EXPANDED) & TVIS_EXPANDED) != 0;
    }

    size_t DocumentWindows() { return Frame()->Children().size(); }
};

} // namespace

TEST_F(PaneInputTest, XmlWindowRowsAnswerMouseAndKeysDockedAndFloating)
{
    if (!quenlotest::HasDisplay()) GTEST_SKIP() << "no X display";
    CDlgXMLTreeview* xml = StartWithXml();
    ASSERT_NE(xml, nullptr);
    CQuenloPane* pane = Frame()->GetPane(3);
    for (const bool floating : {false, true}) {
        SCOPED_TRACE(floating ? "floating" : "docked");
        if (floating) {
            pane->FloatPane(RECT{200, 200, 700, 700});
            PumpEvents();
            ASSERT_TRUE(pane->IsFloating());
        }
        QWidget* host = pane->QtDock() ? pane->QtDock()->widget() : nullptr;
        ASSERT_NE(host, nullptr);
        CTreeListCtrl& tree = xml->GetTree();
        HTREEITEM first = tree.GetRootItem();
        HTREEITEM second = tree.GetNextSiblingItem(first);
        ASSERT_TRUE(first && second);
        tree.Expand(first, TVE_COLLAPSE);
        tree.Expand(second, TVE_COLLAPSE);
        PumpEvents();

        // A click selects the row; Ctrl+Space unfolds it, Down goes to its first child, Up comes
        // back and Ctrl+Space folds it again (the arrows across move between the row's cells).
        QTest::mouseClick(host, Qt::LeftButton, Qt::NoModifier, RowPoint(pane, tree, first));
        PumpEvents();
        EXPECT_EQ(tree.GetSelectedItem(), first);
        QTest::keyClick(host, Qt::Key_Space, Qt::ControlModifier);
        PumpEvents();
        EXPECT_TRUE(Expanded(tree, first));
        QTest::keyClick(host, Qt::Key_Down);
        PumpEvents();
        EXPECT_EQ(tree.GetSelectedItem(), tree.GetChildItem(first));
        QTest::keyClick(host, Qt::Key_Up);
        QTest::keyClick(host, Qt::Key_Space, Qt::ControlModifier);
        PumpEvents();
        EXPECT_EQ(tree.GetSelectedItem(), first);
        EXPECT_FALSE(Expanded(tree, first));

        // A double click on another row selects and unfolds it.
        QTest::mouseDClick(host, Qt::LeftButton, Qt::NoModifier, RowPoint(pane, tree, second));
        PumpEvents();
        EXPECT_EQ(tree.GetSelectedItem(), second);
        EXPECT_TRUE(Expanded(tree, second));
    }
}

TEST_F(PaneInputTest, FrameShortcutsWorkWithTheFocusInAPane)
{
    if (!quenlotest::HasDisplay()) GTEST_SKIP() << "no X display";
    ASSERT_TRUE(Start());
    if (QMainWindow* window = Frame()->QtWindow())
        window->resize(1400, 900);
    PumpEvents();
    struct Case {
        const char* pane;
        int index;
    };
    for (const Case& c : {Case{"IFC Tree", 0}, Case{"라이브러리", 1}}) {
        SCOPED_TRACE(c.pane);
        QDockWidget* dock = Frame()->GetPane(c.index)->QtDock();
        ASSERT_NE(dock, nullptr);
        auto* tree = dock->findChild<CZorvTreeViewWidget*>();
        ASSERT_NE(tree, nullptr);
        tree->setFocus();
        ::SetFocus(ZorvWindowOfWidgetOrAncestor(tree));
        PumpEvents();
        const size_t before = DocumentWindows();
        // Ctrl+N: a new document window.
        QTest::keyClick(tree, Qt::Key_N, Qt::ControlModifier);
        PumpEvents();
        EXPECT_EQ(DocumentWindows(), before + 1);
        // A key that is no shortcut still reaches the tree.
        QTest::keyClick(tree, Qt::Key_Down);
        PumpEvents();
        EXPECT_EQ(DocumentWindows(), before + 1);
    }
}

TEST_F(PaneInputTest, WheelOverTheViewZoomsItWhateverHasTheFocus)
{
    if (!quenlotest::HasDisplay()) GTEST_SKIP() << "no X display";
    ASSERT_TRUE(Start());
    if (QMainWindow* window = Frame()->QtWindow())
        window->resize(1400, 900);
    PumpEvents();
    CMDIChildWnd* child = Frame()->MDIGetActive();
    auto* view = child ? dynamic_cast<CQerdIfcBrowserView*>(child->GetActiveView()) : nullptr;
    ASSERT_NE(view, nullptr);
    QWidget* graphic = view->GetGraphicWidget();
    ASSERT_NE(graphic, nullptr);

    // The keyboard focus in the IFC Tree pane's tree, the pointer over the view.
    auto* tree = Frame()->GetPane(0)->QtDock()->findChild<CZorvTreeViewWidget*>();
    ASSERT_NE(tree, nullptr);
    tree->setFocus();
    ::SetFocus(ZorvWindowOfWidgetOrAncestor(tree));
    PumpEvents();
    ASSERT_FALSE(::GetFocus() == view->GetSafeHwnd() || ::IsChild(view->GetSafeHwnd(), ::GetFocus()));

    const double before = view->GetCurrentView()->Scale();
    const QPoint at(graphic->width() / 2, graphic->height() / 2);
    QWheelEvent wheel(at, graphic->mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(graphic, &wheel);
    PumpEvents();
    EXPECT_NE(view->GetCurrentView()->Scale(), before);
}

// The IFC Tree as a desktop's tree: the keypad's * unfolds the selected item's whole subtree,
// its - folds the item and its + unfolds it again (one level: what lay unfolded below stays so).
TEST_F(PaneInputTest, KeypadStarUnfoldsTheSelectedSubtreeAndPlusMinusOneLevel)
{
    if (!quenlotest::HasDisplay()) GTEST_SKIP() << "no X display";
    ASSERT_TRUE(Start({GetModuleFolder() + "/Sample/quenlo_sample.ifc"}));
    auto* doc = dynamic_cast<CQerdIfcBrowserDoc*>(Frame()->GetActiveDocument());
    ASSERT_NE(doc, nullptr);
    for (const QDeadlineTimer deadline(30000); doc->IsReadingModel() && !deadline.hasExpired();)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    PumpEvents();
    CTreeCtrl& tree = Frame()->GetPane(0)->GetPropertyDialog().GetTree();
    auto* widget = Frame()->GetPane(0)->QtDock()->findChild<CZorvTreeViewWidget*>();
    ASSERT_NE(widget, nullptr);
    const HTREEITEM project = tree.GetRootItem();
    ASSERT_NE(project, nullptr);
    ASSERT_TRUE(tree.ItemHasChildren(project));
    auto expanded = [&tree](HTREEITEM item) { return (tree.GetItemState(item, TVIS_EXPANDED) & TVIS_EXPANDED) != 0; };
    // Every item with children below (and at) `item`, and whether all are unfolded.
    std::function<bool(HTREEITEM, int&)> allUnfolded = [&](HTREEITEM item, int& parents) {
        bool all = true;
        if (tree.ItemHasChildren(item)) {
            ++parents;
            all = expanded(item);
        }
        for (HTREEITEM child = tree.GetChildItem(item); child; child = tree.GetNextSiblingItem(child))
            all = allUnfolded(child, parents) && all;
        return all;
    };
    int parents = 0;
    ASSERT_FALSE(allUnfolded(project, parents));
    EXPECT_GE(parents, 4); // project, site, building, storey and its categories

    // A click on the project's row selects it; the keys go to the tree.
    QTreeWidgetItem* row = widget->topLevelItem(0);
    ASSERT_NE(row, nullptr);
    // On the item's text (a click beside the text selects nothing).
    RECT label{};
    ASSERT_TRUE(tree.GetItemRect(project, &label, TRUE));
    const QPoint onText = widget->viewport()->mapFrom(widget, QPoint(label.left + 4, (label.top + label.bottom) / 2));
    QTest::mouseClick(widget->viewport(), Qt::LeftButton, Qt::NoModifier, onText);
    PumpEvents();
    ASSERT_EQ(tree.GetSelectedItem(), project);
    QTest::keyClick(widget, Qt::Key_Asterisk, Qt::KeypadModifier);
    PumpEvents();
    parents = 0;
    EXPECT_TRUE(allUnfolded(project, parents));
    QTest::keyClick(widget, Qt::Key_Minus, Qt::KeypadModifier);
    PumpEvents();
    EXPECT_FALSE(expanded(project));
    QTest::keyClick(widget, Qt::Key_Plus, Qt::KeypadModifier);
    PumpEvents();
    parents = 0;
    EXPECT_TRUE(allUnfolded(project, parents));
    EXPECT_EQ(tree.GetSelectedItem(), project);
}

// The IFC Tree pane's property grid: a parameter's name cut short by its column shows whole in a
// tip over it while the pointer rests on it; a name that fits shows none; the tip goes with the
// pointer.
TEST_F(PaneInputTest, ACutPropertyNameShowsWholeUnderThePointer)
{
    if (!quenlotest::HasDisplay()) GTEST_SKIP() << "no X display";
    ASSERT_TRUE(Start());
    if (QMainWindow* window = Frame()->QtWindow())
        window->resize(1400, 900);
    Frame()->SendMessage(WM_COMMAND, MAKEWPARAM(ID_UNIT_TEMPLATE_ZUD, 0), 0);
    PumpEvents();
    CPropertyGridCtrlXML* grid = Frame()->GetPane(0)->GetPropertyDialog().GetGrid();
    ASSERT_NE(grid, nullptr);
    ASSERT_GT(grid->GetPropertyCount(), 0);
    grid->ExpandAll(TRUE);
    QTreeWidget* view = grid->QtTree();
    ASSERT_NE(view, nullptr);
    ASSERT_NE(grid->GetCellTip(), nullptr);

    // Where a name lies in the viewport: the middle of the name column's cell on the row.
    auto nameAt = [view](QTreeWidgetItem* item) {
        const QRect row = view->visualItemRect(item);
        return QPoint(view->columnViewportPosition(0) + view->columnWidth(0) - 4, row.center().y());
    };
    // The first parameter row whose name the column cuts (or, with `cut` false, shows whole),
    // scrolled into view as the user scrolls to it: the pane may show only a few rows.
    auto findRow = [&](bool cut) -> QTreeWidgetItem* {
        for (QTreeWidgetItemIterator it(view); *it; ++it) {
            QTreeWidgetItem* item = *it;
            if (item->childCount() > 0 || item->text(0).isEmpty())
                continue;
            view->scrollToItem(item);
            if (!view->visualItemRect(item).isValid() || !view->viewport()->rect().contains(nameAt(item)))
                continue;
            if (CZorvCellTip::IsCut(view, view->indexAt(nameAt(item))) == cut) return item;
        }
        return nullptr;
    };
    // A narrow name column cuts the long names.
    grid->SetLeftColumnWidth(70);
    PumpEvents();
    QTreeWidgetItem* cut = findRow(true);
    ASSERT_NE(cut, nullptr);
    QTest::mouseMove(view->viewport(), nameAt(cut));
    PumpFor(300);
    // Still up once the X server has put the tip under the pointer: the pointer stays in the view.
    EXPECT_TRUE(grid->GetCellTip()->IsShown());
    EXPECT_EQ(grid->GetCellTip()->Text(), cut->text(0));
    // A move within the name, over the tip, keeps it.
    QTest::mouseMove(view->viewport(), nameAt(cut) - QPoint(6, 0));
    PumpFor(300);
    EXPECT_TRUE(grid->GetCellTip()->IsShown());
    // The tip lies over the name's cell, as wide as the whole name needs.
    QLabel* tip = grid->GetCellTip()->TipWindow();
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(tip->geometry().top(), view->viewport()->mapToGlobal(view->visualItemRect(cut).topLeft()).y());
    EXPECT_GT(tip->width(), view->columnWidth(0) - view->indentation());

    // The pointer leaves the grid: the tip goes.
    QWidget* area = Frame()->MdiArea()->viewport();
    QTest::mouseMove(area, area->rect().center());
    PumpFor(300);
    EXPECT_FALSE(grid->GetCellTip()->IsShown());

    // A wide column shows the names whole: no tip.
    grid->SetLeftColumnWidth(view->viewport()->width() - 20);
    PumpEvents();
    QTreeWidgetItem* whole = findRow(false);
    ASSERT_NE(whole, nullptr);
    QTest::mouseMove(view->viewport(), nameAt(whole));
    PumpFor(300);
    EXPECT_FALSE(grid->GetCellTip()->IsShown());
}

// The XML Window: a name cut short by its column shows whole in the label tip, a window of its own
// on the screen over the label; a row whose name fits shows none.
TEST_F(PaneInputTest, XmlWindowShowsACutNameWholeOnTheScreen)
{
    if (!quenlotest::HasDisplay()) GTEST_SKIP() << "no X display";
    CDlgXMLTreeview* xml = StartWithXml();
    ASSERT_NE(xml, nullptr);
    CQuenloPane* pane = Frame()->GetPane(3);
    QWidget* host = pane->QtDock() ? pane->QtDock()->widget() : nullptr;
    ASSERT_NE(host, nullptr);
    CTreeListCtrl& tree = xml->GetTree();
    HTREEITEM insert = tree.GetRootItem();
    ASSERT_NE(insert, nullptr);
    tree.Expand(insert, TVE_EXPAND);
    PumpEvents();
    HTREEITEM longName = nullptr, shortName = nullptr;
    for (HTREEITEM item = tree.GetChildItem(insert); item; item = tree.GetNextSiblingItem(item)) {
        if (tree.GetItemText(item) == "result_object_name") longName = item;
        if (tree.GetItemText(item) == "TYPE") shortName = item;
    }
    ASSERT_TRUE(longName && shortName);
    auto labelStart = [&](HTREEITEM item) {
        RECT r{};
        EXPECT_TRUE(tree.GetItemRect(item, &r, TRUE));
        POINT p{r.left + 3, (r.top + r.bottom) / 2};
        ::ClientToScreen(tree.GetSafeHwnd(), &p);
        ::ScreenToClient(pane->GetSafeHwnd(), &p);
        return QPoint(p.x, p.y);
    };
    const auto tip = reinterpret_cast<HWND>(tree.SendMessage(TVM_GETTOOLTIPS));
    ASSERT_NE(tip, nullptr);
    CZorvPopupHost* shown = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* popup = dynamic_cast<CZorvPopupHost*>(w); popup && popup->Window() == tip) shown = popup;
    ASSERT_NE(shown, nullptr);

    QTest::mouseMove(host, labelStart(longName));
    PumpFor(300);
    ASSERT_TRUE(IsWindowVisible(tip));
    wchar_t text[64] = {};
    GetWindowTextW(tip, text, 64);
    EXPECT_STREQ(text, L"result_object_name");
    EXPECT_TRUE(shown->isVisible());
    EXPECT_TRUE(shown->geometry().contains(host->mapToGlobal(labelStart(longName))));

    // The pointer moves on over the tip to a name that fits: the move reaches the list through the
    // tip, and the tip goes.
    QTest::mouseMove(host, labelStart(shortName));
    PumpFor(300);
    EXPECT_FALSE(IsWindowVisible(tip));
    EXPECT_FALSE(shown->isVisible());

    // Back on the long name, then off to a part of the frame that none of our windows lies in
    // (the menu bar): the list's tip timer finds the pointer gone and takes the tip away.
    QTest::mouseMove(host, labelStart(longName));
    PumpFor(300);
    ASSERT_TRUE(IsWindowVisible(tip));
    ASSERT_NE(Frame()->QtWindow(), nullptr);
    QWidget* menu = Frame()->QtWindow()->menuBar();
    ASSERT_NE(menu, nullptr);
    QTest::mouseMove(menu, QPoint(menu->width() - 10, menu->height() / 2));
    QElapsedTimer clock;
    clock.start();
    while (IsWindowVisible(tip) && clock.elapsed() < 5000)
        PumpFor(50);
    EXPECT_FALSE(IsWindowVisible(tip));
    EXPECT_FALSE(shown->isVisible());
}

