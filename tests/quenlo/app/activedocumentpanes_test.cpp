// With two models open, the IFC Tree pane and its properties follow the active document:
// activating a document window (F6 steps through them) shows that model's tree (and no other's
// element in the grid), and closing one window leaves the other's tree. Driven by Qt events on
// the real windows.
#include "quenloapptest.h"

#include "app/ifcbrowserdoc.h"
#include "app/mainframe.h"
#include "app/panes/dlgproperty.h"
#include "ifc/ifcobject.h"

#include "support/qtuserinput.h"

#include "mfcui/cmdichildwnd.h"
#include "mfcui/zorvmodal.h"
#include "mfcui/zorvtreeview.h"
#include "winhost/zorvhostwidget.h"
#include "app/res/resource.h"
#include "win/zorvinputscript.h"

#include <QDeadlineTimer>
#include <QDockWidget>
#include <QMdiSubWindow>
#include <QTreeWidget>

#include <set>
#include <string>

using quenlotest::QuenloAppTest;

namespace {

std::string PanesIfcFixture(const char* name) { return std::string(ZORV_FIXTURES) + "/ifc/" + name; }

class ActiveDocumentPanesTest : public QuenloAppTest {
protected:
    QMainWindow* Window() const { return Frame()->QtWindow(); }
    CDlgProperty& Pane() const { return Frame()->GetPane(0)->GetPropertyDialog(); }
    CTreeCtrl& Tree() const { return Pane().GetTree(); }

    void Settle()
    {
        App()->PumpWaitingMessages();
        zorvtest::ProcessWaitingEvents();
    }

    // File > Open through the menu, the file chosen in the dialog; waits until it is shown.
    CQerdIfcBrowserDoc* Open(const std::string& path)
    {
        CZorvModalScript script;
        script.ChooseFile(path);
        EXPECT_TRUE(zorvtest::ChooseMenuCommand(Window(), ID_FILE_OPEN));
        Settle();
        auto* doc = dynamic_cast<CQerdIfcBrowserDoc*>(Frame()->GetActiveDocument());
        for (const QDeadlineTimer deadline(60000); doc && doc->IsReadingModel() && !deadline.hasExpired();)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        Settle();
        return doc;
    }

    QMdiSubWindow* SubWindowOf(CQerdIfcBrowserDoc* doc) const
    {
        for (CMDIChildWnd* child : Frame()->Children())
            if (child->GetActiveDocument() == doc) return qobject_cast<QMdiSubWindow*>(child->QtWidget());
        return nullptr;
    }

    // F6 (the next document window) pressed in the active document's window until `doc`'s is
    // active.
    void Activate(CQerdIfcBrowserDoc* doc)
    {
        for (std::size_t i = 0; i < Frame()->Children().size() && Frame()->GetActiveDocument() != doc; ++i) {
            QMdiSubWindow* sub = SubWindowOf(static_cast<CQerdIfcBrowserDoc*>(Frame()->GetActiveDocument()));
            ASSERT_NE(sub, nullptr);
            CZorvHostWidget* host = nullptr;
            for (QWidget* w : sub->findChildren<QWidget*>())
                if (!host) host = dynamic_cast<CZorvHostWidget*>(w);
            ASSERT_NE(host, nullptr);
            QTest::keyClick(host, Qt::Key_F6);
            Settle();
        }
        ASSERT_EQ(Frame()->GetActiveDocument(), doc);
    }

    // The elements the tree's items carry (every item below the roots).
    std::set<const CIfcObject*> TreeElements() const
    {
        std::set<const CIfcObject*> elements;
        std::vector<HTREEITEM> pending = Tree().GetChildren(TVI_ROOT);
        while (!pending.empty()) {
            const HTREEITEM item = pending.back();
            pending.pop_back();
            if (auto* element = reinterpret_cast<const CIfcObject*>(Tree().GetItemData(item))) elements.insert(element);
            for (HTREEITEM child : Tree().GetChildren(item)) pending.push_back(child);
        }
        return elements;
    }

    static std::set<const CIfcObject*> ElementsOf(CQerdIfcBrowserDoc* doc)
    {
        std::set<const CIfcObject*> elements;
        for (const auto& element : doc->GetIfcModel().GetElements()) elements.insert(element.get());
        return elements;
    }

    // The first item of the tree carrying an element.
    HTREEITEM FirstElementItem() const
    {
        std::vector<HTREEITEM> pending = Tree().GetChildren(TVI_ROOT);
        while (!pending.empty()) {
            const HTREEITEM item = pending.front();
            pending.erase(pending.begin());
            if (Tree().GetItemData(item)) return item;
            for (HTREEITEM child : Tree().GetChildren(item)) pending.push_back(child);
        }
        return nullptr;
    }
};

TEST_F(ActiveDocumentPanesTest, TheTreeAndItsPropertiesFollowTheActiveDocument)
{
    ASSERT_TRUE(Start());
    CQerdIfcBrowserDoc* walls = Open(PanesIfcFixture("four_products.ifc"));
    ASSERT_NE(walls, nullptr);
    ASSERT_FALSE(ElementsOf(walls).empty());
    EXPECT_EQ(TreeElements(), ElementsOf(walls));

    // An element of the first model selected: the grid shows its properties.
    HTREEITEM item = FirstElementItem();
    ASSERT_NE(item, nullptr);
    Tree().SelectItem(item);
    Settle();
    ASSERT_NE(Pane().GetSelectedElement(), nullptr);

    CQerdIfcBrowserDoc* building = Open(PanesIfcFixture("model_building.ifc"));
    ASSERT_NE(building, nullptr);
    ASSERT_NE(building, walls);
    ASSERT_FALSE(ElementsOf(building).empty());
    EXPECT_EQ(TreeElements(), ElementsOf(building));
    EXPECT_EQ(Pane().GetSelectedElement(), nullptr);
    EXPECT_EQ(Pane().GetGrid()->GetPropertyCount(), 0);

    // Back to the first window: its own tree, and nothing of the other's in the grid.
    Activate(walls);
    EXPECT_EQ(TreeElements(), ElementsOf(walls));
    EXPECT_EQ(Pane().GetGrid()->GetPropertyCount(), 0);
    item = FirstElementItem();
    ASSERT_NE(item, nullptr);
    Tree().SelectItem(item);
    Settle();
    EXPECT_TRUE(ElementsOf(walls).count(Pane().GetSelectedElement()));
    EXPECT_GT(Pane().GetGrid()->GetPropertyCount(), 0);

    // An element erased through its check box stays unchecked when its model is shown again.
    Tree().SetCheck(item, FALSE);
    Pane().CheckSubtree(item, FALSE);
    Activate(building);
    EXPECT_EQ(TreeElements(), ElementsOf(building));
    Activate(walls);
    item = FirstElementItem();
    ASSERT_NE(item, nullptr);
    EXPECT_FALSE(Tree().GetCheck(item));
    EXPECT_TRUE(Tree().GetCheck(Tree().GetNextSiblingItem(item)) || !Tree().GetNextSiblingItem(item));

    // Closing the active window leaves the other's tree.
    Activate(building);
    QMdiSubWindow* sub = SubWindowOf(building);
    ASSERT_NE(sub, nullptr);
    zorvtest::ClickTitleBarClose(sub);
    Settle();
    ASSERT_EQ(Frame()->GetActiveDocument(), walls);
    EXPECT_EQ(TreeElements(), ElementsOf(walls));
}

// A memo added through the menu is in the Memo pane's tree as soon as the command is done, and
// each document's memos stay its own.
TEST_F(ActiveDocumentPanesTest, AnAddedMemoShowsInTheMemoPaneAtOnce)
{
    ASSERT_TRUE(Start());
    CQerdIfcBrowserDoc* walls = Open(PanesIfcFixture("four_products.ifc"));
    ASSERT_NE(walls, nullptr);
    Frame()->GetPane(4)->ShowPane(TRUE, FALSE, TRUE); // the user brings the Memo tab in front
    Settle();
    auto* memos = Frame()->GetPane(4)->QtDock()->findChild<CZorvTreeViewWidget*>();
    ASSERT_NE(memos, nullptr);
    ASSERT_TRUE(memos->isVisible());
    auto addMemo = [this](const wchar_t* title) {
        CZorvInputScript script;
        script.Do([title] {
            const HWND dlg = GetParent(GetFocus());
            SetWindowTextW(GetDlgItem(dlg, IDC_MEMO_TITLE), title);
            SetWindowTextW(GetDlgItem(dlg, IDC_MEMO_AUTHOR), L"최");
            SetWindowTextW(GetDlgItem(dlg, IDC_MEMO_TEXT), L"기둥 확인");
        });
        script.Key(nullptr, VK_RETURN);
        EXPECT_TRUE(zorvtest::ChooseMenuCommand(Window(), ID_MEMO_ADD));
    };
    // The rows the tree paints next (it makes the rows of new items as it paints).
    const auto rows = [memos] {
        memos->grab();
        return memos->topLevelItemCount();
    };
    addMemo(L"첫 메모");
    // Nothing more processed: the tree shows it.
    ASSERT_EQ(rows(), 1);
    EXPECT_EQ(memos->topLevelItem(0)->text(0), QString::fromUtf8("첫 메모"));
    EXPECT_TRUE(memos->viewport()->rect().contains(memos->visualItemRect(memos->topLevelItem(0)).center()));
    addMemo(L"둘째 메모");
    EXPECT_EQ(rows(), 2);

    // Another model has none; back to the first, its two again.
    CQerdIfcBrowserDoc* building = Open(PanesIfcFixture("model_building.ifc"));
    ASSERT_NE(building, nullptr);
    EXPECT_EQ(rows(), 0);
    Activate(walls);
    EXPECT_EQ(rows(), 2);
}

} // namespace
