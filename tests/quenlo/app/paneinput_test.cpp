// The panes and the 3D view through the input a user gives them (Qt's mouse, key and wheel
// events on the program's own widgets): the XML Window's rows, docked and floating; the frame's
// shortcuts with the keyboard focus in a pane; the wheel over the 3D view with the focus elsewhere.
#include "app/ifcbrowserview.h"
#include "app/mainframe.h"
#include "app/panes/dlgxmltreeview.h"
#include "app/res/resource.h"
#include "mfcui/cmdichildwnd.h"
#include "mfcui/zorvtreeview.h"
#include "quenloapptest.h"
#include "winhost/zorvembeddedwidget.h"

#include <QCoreApplication>
#include <QDockWidget>
#include <QMainWindow>
#include <QTest>
#include <QWheelEvent>

#include <string>

namespace {

void Pump()
{
    for (int i = 0; i < 5; ++i) {
        QCoreApplication::processEvents();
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
        Pump();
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
            Pump();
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
        Pump();

        // A click selects the row; Ctrl+Space unfolds it, Down goes to its first child, Up comes
        // back and Ctrl+Space folds it again (the arrows across move between the row's cells).
        QTest::mouseClick(host, Qt::LeftButton, Qt::NoModifier, RowPoint(pane, tree, first));
        Pump();
        EXPECT_EQ(tree.GetSelectedItem(), first);
        QTest::keyClick(host, Qt::Key_Space, Qt::ControlModifier);
        Pump();
        EXPECT_TRUE(Expanded(tree, first));
        QTest::keyClick(host, Qt::Key_Down);
        Pump();
        EXPECT_EQ(tree.GetSelectedItem(), tree.GetChildItem(first));
        QTest::keyClick(host, Qt::Key_Up);
        QTest::keyClick(host, Qt::Key_Space, Qt::ControlModifier);
        Pump();
        EXPECT_EQ(tree.GetSelectedItem(), first);
        EXPECT_FALSE(Expanded(tree, first));

        // A double click on another row selects and unfolds it.
        QTest::mouseDClick(host, Qt::LeftButton, Qt::NoModifier, RowPoint(pane, tree, second));
        Pump();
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
    Pump();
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
        Pump();
        const size_t before = DocumentWindows();
        // Ctrl+N: a new document window.
        QTest::keyClick(tree, Qt::Key_N, Qt::ControlModifier);
        Pump();
        EXPECT_EQ(DocumentWindows(), before + 1);
        // A key that is no shortcut still reaches the tree.
        QTest::keyClick(tree, Qt::Key_Down);
        Pump();
        EXPECT_EQ(DocumentWindows(), before + 1);
    }
}

TEST_F(PaneInputTest, WheelOverTheViewZoomsItWhateverHasTheFocus)
{
    if (!quenlotest::HasDisplay()) GTEST_SKIP() << "no X display";
    ASSERT_TRUE(Start());
    if (QMainWindow* window = Frame()->QtWindow())
        window->resize(1400, 900);
    Pump();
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
    Pump();
    ASSERT_FALSE(::GetFocus() == view->GetSafeHwnd() || ::IsChild(view->GetSafeHwnd(), ::GetFocus()));

    const double before = view->GetCurrentView()->Scale();
    const QPoint at(graphic->width() / 2, graphic->height() / 2);
    QWheelEvent wheel(at, graphic->mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(graphic, &wheel);
    Pump();
    EXPECT_NE(view->GetCurrentView()->Scale(), before);
}
