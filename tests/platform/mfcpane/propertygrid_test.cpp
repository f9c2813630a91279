// The property grid: groups and nesting, relabelling, modified rows in bold, descriptions,
// disabled rows, and in-place editing with the row's veto.
#include "panetestsupport.h"

#include "mfcui/cmfcpropertygridctrl.h"
#include "mfcwnd/gdiobject.h"
#include "win/zorvinput.h"
#include "winhost/zorvhostwidget.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTreeWidget>

#include <memory>
#include <stdexcept>

namespace {

// The grid's owner: records the changes it hears of.
class COwnerWnd : public CWnd {
public:
    // The property is kept as a bare pointer, good for comparing but not for use once the grid has
    // deleted the row.
    struct Change {
        WPARAM id;
        CMFCPropertyGridProperty* prop;
    };
    std::vector<Change> m_changes;

protected:
    // wParam carries the id of the grid that reports, and lParam the changed property.
    LRESULT OnPropertyChanged(WPARAM wParam, LPARAM lParam)
    {
        m_changes.push_back({wParam, reinterpret_cast<CMFCPropertyGridProperty*>(lParam)});
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(COwnerWnd, CWnd)
    ON_MESSAGE(AFX_WM_PROPERTY_CHANGED, &COwnerWnd::OnPropertyChanged)
END_MESSAGE_MAP()

// A row that refuses some texts, as a program's parameter row does: the editor gets the current
// text back and stays open. An unchanged text is refused too.
class CCheckedRow : public CMFCPropertyGridProperty {
public:
    using CMFCPropertyGridProperty::CMFCPropertyGridProperty;
    // Counted before any check, so refused attempts are included.
    int m_calls = 0;

    // Returning FALSE keeps the editor open, TRUE lets the grid close it. With the value "1200",
    // the text "1200" is refused as it stands, "999" is replaced by "1200" and refused, and "1500"
    // goes to the base class, which stores it.
    BOOL OnUpdateValue() override
    {
        ++m_calls;
        CStringA text;
        // The text is read from the in-place window, not from the property, which still holds the
        // old value at this point.
        m_pWndInPlace->GetWindowText(text);
        CStringA current = FormatProperty();
        if (text == current)
            return FALSE;
        if (text == "999") {
            m_pWndInPlace->SetWindowText(current.GetString());
            return FALSE;
        }
        return CMFCPropertyGridProperty::OnUpdateValue();
    }
};

// Puts a grid with id 2 into a shown owner window, so that tests can drive it both through its own
// methods and through the Qt widgets behind it. Rows are created with new and handed to the grid,
// which deletes them when they are removed, so m_width, m_height and m_name dangle after that.
class PropertyGridTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        EnsurePaneApp();
        ASSERT_TRUE(m_owner.CreateEx(0, nullptr, L"owner", WS_OVERLAPPEDWINDOW, RECT{0, 0, 400, 500}, nullptr, 0));
        m_owner.ShowWindow(SW_SHOW);
        // The owner is hosted and shown before the grid is made, because a Qt child widget counts
        // as visible only when its ancestors are shown; the last assertion here depends on it.
        m_host = std::make_unique<CZorvHostWidget>(m_owner.m_hWnd);
        m_host->resize(400, 500);
        m_host->show();
        ASSERT_TRUE(m_grid.Create(WS_CHILD | WS_VISIBLE, RECT{0, 0, 400, 500}, &m_owner, 2));
        m_grid.MarkModifiedProperties(TRUE);
        PumpQt();
        ASSERT_TRUE(m_grid.QtWidget()->isVisible());
    }

    // Goes from the inside out: the grid, its owner, then the host widget that shows the owner.
    // The window state is reset last, when none of these windows is left.
    void TearDown() override
    {
        m_grid.DestroyWindow();
        m_owner.DestroyWindow();
        m_host.reset();
        PumpQt(3);
        ZorvResetWindowState();
    }

    // Gives null when no row is being edited, and also when the open editor is a combo box.
    QLineEdit* LineEditor() const { return qobject_cast<QLineEdit*>(m_grid.GetInPlaceWidget()); }

    // The event is delivered directly and handled before this returns, so the widget needs no
    // keyboard focus.
    static void Press(QWidget* widget, int key)
    {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QCoreApplication::sendEvent(widget, &press);
    }

    // Types `text` into the open editor and presses Enter.
    void Commit(const char* text)
    {
        QLineEdit* editor = LineEditor();
        // A failure here leaves only this helper; the calling test goes on.
        ASSERT_NE(editor, nullptr);
        editor->setText(QString::fromUtf8(text));
        Press(editor, Qt::Key_Return);
        // Gives Qt the chance to finish what closing the editor left pending.
        PumpQt(2);
    }

    // A group "Attributes" holding a group "House" with three rows.
    CMFCPropertyGridProperty* Fill()
    {
        // A property made from a name alone, or a name and a number, is a group; the rows below
        // also get a value and a description. The numbers 7 and 101 to 103 are the data that
        // FindItemByData looks for.
        auto* top = new CMFCPropertyGridProperty("Attributes");
        auto* house = new CMFCPropertyGridProperty("House", 7);
        m_width = new CCheckedRow("Width(WIDTH)", COleVariant("1200"), "Width of the house", 101);
        m_height = new CMFCPropertyGridProperty("Height(HEIGHT)", COleVariant("2400"), "IfcPropertySingleValue", 102);
        m_name = new CMFCPropertyGridProperty("Name(NAME)", COleVariant("Door"), "", 103);
        // The one disabled row, used to check that neither a call, a click nor F2 opens it.
        m_name->Enable(FALSE);
        // The order of adding fixes the indexes that tests rely on: width 0, height 1, name 2.
        house->AddSubItem(m_width);
        house->AddSubItem(m_height);
        house->AddSubItem(m_name);
        top->AddSubItem(house);
        // AddProperty returns the index among the top-level properties, so Fill expects a grid
        // that is still empty.
        EXPECT_EQ(m_grid.AddProperty(top), 0);
        return top;
    }

    COwnerWnd m_owner;
    std::unique_ptr<CZorvHostWidget> m_host;
    CMFCPropertyGridCtrl m_grid;
    CCheckedRow* m_width = nullptr;
    CMFCPropertyGridProperty* m_height = nullptr;
    CMFCPropertyGridProperty* m_name = nullptr;
};

// Checks that the property tree and the Qt tree agree in shape and text, and that expansion
// carries over in both directions.
TEST_F(PropertyGridTest, GroupsNestAndCollapse)
{
    CMFCPropertyGridProperty* top = Fill();
    QTreeWidget* tree = m_grid.QtTree();
    ASSERT_NE(tree, nullptr);
    ASSERT_EQ(tree->topLevelItemCount(), 1);
    QTreeWidgetItem* topItem = tree->topLevelItem(0);
    EXPECT_EQ(topItem->text(0).toStdString(), "Attributes");
    ASSERT_EQ(topItem->childCount(), 1);
    QTreeWidgetItem* houseItem = topItem->child(0);
    ASSERT_EQ(houseItem->childCount(), 3);
    EXPECT_EQ(houseItem->child(1)->text(0).toStdString(), "Height(HEIGHT)");
    EXPECT_EQ(houseItem->child(1)->text(1).toStdString(), "2400");
    EXPECT_TRUE(top->IsGroup());
    EXPECT_FALSE(m_width->IsGroup());
    EXPECT_EQ(m_width->GetParent(), top->GetSubItem(0));
    // A group has no value, so its name takes the whole row.
    EXPECT_TRUE(houseItem->isFirstColumnSpanned());

    // Collapsing a group (before or after it is shown) folds its rows away.
    top->GetSubItem(0)->Expand(FALSE);
    // This direction goes from the property to the tree item; the next step opens the item and
    // checks that the property follows.
    EXPECT_FALSE(houseItem->isExpanded());
    EXPECT_FALSE(top->GetSubItem(0)->IsExpanded());
    tree->expandItem(houseItem); // the user opens it again
    EXPECT_TRUE(top->GetSubItem(0)->IsExpanded());
    auto* later = new CMFCPropertyGridProperty("Later");
    later->AddSubItem(new CMFCPropertyGridProperty("x", COleVariant("1"), ""));
    // Collapsed before the grid knows it, so the property has to keep the state until its tree
    // item is made.
    later->Expand(FALSE);
    m_grid.AddProperty(later);
    EXPECT_FALSE(m_grid.QtItemOf(later)->isExpanded());
    // Only top-level properties count: "Attributes" and "Later", not the rows inside them.
    EXPECT_EQ(m_grid.GetPropertyCount(), 2);
}

// A property has at most one place. Each refused call reports failure, FALSE from AddSubItem and
// -1 from AddProperty, and the tree stays as it was, which the later count of four children
// confirms.
TEST_F(PropertyGridTest, SubItemsJoinOnceAndNotIntoThemselves)
{
    CMFCPropertyGridProperty* top = Fill();
    // Accepting this would make the group its own parent.
    EXPECT_FALSE(top->AddSubItem(top));
    EXPECT_FALSE(top->AddSubItem(nullptr));
    EXPECT_FALSE(top->GetSubItem(0)->AddSubItem(m_width)); // already has a parent
    EXPECT_FALSE(top->GetSubItem(0)->AddSubItem(top));      // its own ancestor
    EXPECT_EQ(m_grid.AddProperty(m_width), -1);
    // It is already a top-level property of this grid.
    EXPECT_EQ(m_grid.AddProperty(top), -1);
    EXPECT_EQ(m_grid.AddProperty(nullptr), -1);
    // A row added to a group already in the grid appears under it.
    auto* extra = new CMFCPropertyGridProperty("Depth", COleVariant("300"), "");
    EXPECT_TRUE(top->GetSubItem(0)->AddSubItem(extra));
    // The three rows from Fill and the new one.
    EXPECT_EQ(m_grid.QtItemOf(top->GetSubItem(0))->childCount(), 4);
    EXPECT_EQ(extra->GetGrid(), &m_grid);
}

// Renaming has to keep the same tree item at the same index, not remove and insert it again; value
// and data stay too.
TEST_F(PropertyGridTest, SetNameRelabelsInPlace)
{
    Fill();
    QTreeWidgetItem* item = m_grid.QtItemOf(m_height);
    QTreeWidgetItem* parent = item->parent();
    int index = parent->indexOfChild(item);
    m_height->SetName("높이(HEIGHT)", TRUE);
    EXPECT_EQ(m_grid.QtItemOf(m_height), item);
    EXPECT_EQ(parent->indexOfChild(item), index);
    EXPECT_EQ(item->text(0).toStdString(), "높이(HEIGHT)");
    EXPECT_STREQ(m_height->GetName(), "높이(HEIGHT)");
    EXPECT_EQ(m_height->GetData(), 102u);
    EXPECT_EQ(item->text(1).toStdString(), "2400");
}

TEST_F(PropertyGridTest, DescriptionAreaShowsTheSelectedRow)
{
    Fill();
    // The label is found by its Qt object name, since the test gets no pointer to it from the
    // grid.
    auto* label = m_grid.QtWidget()->findChild<QLabel*>("ZorvPropertyDescription");
    ASSERT_NE(label, nullptr);
    EXPECT_TRUE(m_grid.IsDescriptionArea());
    m_grid.SetCurSel(m_height);
    EXPECT_EQ(m_grid.GetCurSel(), m_height);
    EXPECT_TRUE(m_height->IsSelected());
    // The text is the row's name, a line break and its description.
    EXPECT_EQ(m_grid.GetDescriptionText(), "Height(HEIGHT)\nIfcPropertySingleValue");
    EXPECT_TRUE(label->text().contains("IfcPropertySingleValue"));
    EXPECT_EQ(m_grid.QtTree()->currentItem(), m_grid.QtItemOf(m_height));
    // Selecting by the tree (a click) is the same.
    m_grid.QtTree()->setCurrentItem(m_grid.QtItemOf(m_width));
    // Selection runs both ways: SetCurSel moves the tree's current item, and a new current item in
    // the tree changes GetCurSel.
    EXPECT_EQ(m_grid.GetCurSel(), m_width);
    EXPECT_EQ(m_grid.GetDescriptionText(), "Width(WIDTH)\nWidth of the house");
    m_grid.EnableDescriptionArea(FALSE);
    // isVisibleTo tells whether the label itself was hidden, whatever the state of the windows
    // around it.
    EXPECT_FALSE(label->isVisibleTo(m_grid.QtWidget()));
    m_grid.EnableHeaderCtrl(FALSE, "Property", "Value");
    EXPECT_TRUE(m_grid.QtTree()->isHeaderHidden());
    // The column titles are set even though the header is hidden.
    EXPECT_EQ(m_grid.QtTree()->headerItem()->text(1).toStdString(), "Value");
    m_grid.SetLeftColumnWidth(150);
    EXPECT_EQ(m_grid.GetLeftColumnWidth(), 150);
}

// The rows come first: the description takes its three lines in a tall grid, at most a third
// of a short one, and none where a line of it would not fit.
TEST_F(PropertyGridTest, DescriptionAreaGivesWayToTheRowsOfAShortGrid)
{
    Fill();
    auto* label = m_grid.QtWidget()->findChild<QLabel*>("ZorvPropertyDescription");
    ASSERT_NE(label, nullptr);
    // One grid height with the description expected at it; labelHeight is 0 where the label is
    // hidden, so the rows are then due the full height.
    struct Case {
        int height;
        bool shown;
        int labelHeight;
    };
    // At 500 a third would be 166, more than the three lines need, so the label keeps 56. At 120 a
    // third is 40, and at 45 it is 15, too little for one line, so the label goes. The second 500
    // shows that it comes back after being hidden.
    for (const Case& c : {Case{500, true, 56}, Case{120, true, 40}, Case{45, false, 0}, Case{500, true, 56}}) {
        SCOPED_TRACE(c.height);
        m_grid.MoveWindow(0, 0, 400, c.height, TRUE);
        // The label's new height is read only after Qt has handled the pending layout events.
        PumpQt(2);
        EXPECT_EQ(label->isVisibleTo(m_grid.QtWidget()), c.shown);
        if (c.shown) {
            EXPECT_EQ(label->height(), c.labelHeight);
        }
        // The rows have the rest.
        EXPECT_GE(m_grid.QtTree()->height(), c.height - c.labelHeight - 2);
    }
}

// A name cut short by its column is told apart from one shown whole; the grid's tip shows it.
TEST_F(PropertyGridTest, ANameCutByItsColumnIsToldApart)
{
    Fill();
    // The row must be unfolded to have a place on screen against which its text can be measured.
    m_grid.ExpandAll(TRUE);
    QTreeWidget* tree = m_grid.QtTree();
    // Attributes > House > Height(HEIGHT), the second row of the house.
    const QAbstractItemModel* model = tree->model();
    // Read from the inside out: row 0 is "Attributes", its row 0 is "House", and row 1 of that is
    // the height, column 0 being the name.
    const QModelIndex name = model->index(1, 0, model->index(0, 0, model->index(0, 0)));
    ASSERT_EQ(name.data().toString().toStdString(), "Height(HEIGHT)");
    m_grid.SetLeftColumnWidth(300);
    PumpQt(2);
    EXPECT_FALSE(CZorvCellTip::IsCut(tree, name));
    m_grid.SetLeftColumnWidth(40);
    PumpQt(2);
    EXPECT_TRUE(CZorvCellTip::IsCut(tree, name));
    ASSERT_NE(m_grid.GetCellTip(), nullptr);
    // A cut name alone does not bring up the tip; nothing has hovered over the row here.
    EXPECT_FALSE(m_grid.GetCellTip()->IsShown());
}

// Follows one edit through two refusals to an accepted text, checking that only the last changes
// the value, closes the editor and tells the owner.
TEST_F(PropertyGridTest, RefusedEditKeepsTheEditorOpenWithTheResetText)
{
    Fill();
    ASSERT_TRUE(m_grid.EditItem(m_width));
    EXPECT_TRUE(m_width->IsInPlaceEditing());
    QLineEdit* editor = LineEditor();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->text().toStdString(), "1200");

    Commit("999");
    EXPECT_EQ(m_width->m_calls, 1);
    EXPECT_EQ(m_grid.GetEditedProperty(), m_width);
    // The same widget, not a new editor opened in its place.
    ASSERT_EQ(LineEditor(), editor);
    EXPECT_EQ(editor->text().toStdString(), "1200"); // the text the row put back
    EXPECT_STREQ(m_width->GetValue().strVal.c_str(), "1200");
    // The owner hears of stored values only, so a refusal leaves its list empty.
    EXPECT_TRUE(m_owner.m_changes.empty());
    EXPECT_FALSE(m_width->IsModified());

    Commit("1200"); // unchanged: this row refuses that too
    EXPECT_EQ(m_grid.GetEditedProperty(), m_width);

    // Neither equal to the current "1200" nor "999", so the row passes it to the base class.
    Commit("1500");
    EXPECT_EQ(m_grid.GetEditedProperty(), nullptr);
    EXPECT_FALSE(m_width->IsInPlaceEditing());
    EXPECT_EQ(m_width->GetValue().strVal, "1500");
    EXPECT_EQ(m_grid.QtItemOf(m_width)->text(1).toStdString(), "1500");
    ASSERT_EQ(m_owner.m_changes.size(), 1u);
    // The id given to the grid's Create in SetUp.
    EXPECT_EQ(m_owner.m_changes[0].id, 2u);
    EXPECT_EQ(m_owner.m_changes[0].prop, m_width);
    EXPECT_EQ(m_grid.GetInPlaceWidget(), nullptr);
    // The grid lets go of the editor at once, but the widget itself may go only when Qt next
    // handles events, so the tree is searched after pumping.
    PumpQt(3);
    EXPECT_EQ(m_grid.QtTree()->findChild<QLineEdit*>(), nullptr);
}

TEST_F(PropertyGridTest, ModifiedRowsAreBold)
{
    Fill();
    QTreeWidgetItem* item = m_grid.QtItemOf(m_height);
    // Column 1 is the value; the name in column 0 stays plain throughout.
    EXPECT_FALSE(item->font(1).bold());
    ASSERT_TRUE(m_grid.EditItem(m_height));
    Commit("2500");
    EXPECT_TRUE(m_height->IsModified());
    EXPECT_TRUE(item->font(1).bold());
    EXPECT_FALSE(item->font(0).bold());
    // Switching the marking redraws rows that are already modified, without touching their
    // modified state.
    m_grid.MarkModifiedProperties(FALSE);
    EXPECT_FALSE(item->font(1).bold());
    m_grid.MarkModifiedProperties(TRUE);
    EXPECT_TRUE(item->font(1).bold());
    // The value becomes the original one: no longer modified.
    m_height->SetOriginalValue(m_height->GetValue());
    EXPECT_FALSE(m_height->IsModified());
    EXPECT_FALSE(item->font(1).bold());
    // The original value is now "2500", so "1" counts as modified.
    m_height->SetValue(COleVariant("1"));
    EXPECT_TRUE(item->font(1).bold());
    // Goes back to "2500", not to the "2400" the row was made with, because SetOriginalValue moved
    // the original.
    m_height->ResetOriginalValue();
    EXPECT_EQ(m_height->GetValue().strVal, "2500");
    EXPECT_FALSE(item->font(1).bold());
}

TEST_F(PropertyGridTest, DisabledRowsCannotBeEdited)
{
    Fill();
    EXPECT_FALSE(m_name->IsEnabled());
    // EditItem reports the refusal by its result and leaves no row in editing.
    EXPECT_FALSE(m_grid.EditItem(m_name));
    EXPECT_EQ(m_grid.GetEditedProperty(), nullptr);
    // A click on its value opens nothing either; on an enabled row it opens the editor.
    Q_EMIT m_grid.QtTree()->itemClicked(m_grid.QtItemOf(m_name), 1);
    EXPECT_EQ(m_grid.GetEditedProperty(), nullptr);
    // Emitting the tree's signal stands for a click on the value column.
    Q_EMIT m_grid.QtTree()->itemClicked(m_grid.QtItemOf(m_height), 1);
    EXPECT_EQ(m_grid.GetEditedProperty(), m_height);
    // Disabling a row being edited closes its editor without taking the text.
    LineEditor()->setText("77");
    m_height->Enable(FALSE);
    EXPECT_EQ(m_grid.GetEditedProperty(), nullptr);
    // The typed "77" was dropped: disabling cancels the edit and does not commit it.
    EXPECT_EQ(m_height->GetValue().strVal, "2400");
    // Groups have no value to edit.
    EXPECT_FALSE(m_grid.EditItem(m_grid.GetProperty(0)));
    // Nothing in this test stored a value, so the owner heard nothing.
    EXPECT_TRUE(m_owner.m_changes.empty());
}

// Covers the ways an edit ends other than by Enter: Escape drops the text, while opening another
// row commits it first and stays put when the row refuses.
TEST_F(PropertyGridTest, EscapeDropsTheEditAndMovingOnCommitsIt)
{
    Fill();
    ASSERT_TRUE(m_grid.EditItem(m_height));
    LineEditor()->setText("1");
    Press(LineEditor(), Qt::Key_Escape);
    EXPECT_EQ(m_grid.GetEditedProperty(), nullptr);
    EXPECT_EQ(m_height->GetValue().strVal, "2400");
    EXPECT_TRUE(m_owner.m_changes.empty());

    // Editing another row first ends this edit through the row's veto.
    ASSERT_TRUE(m_grid.EditItem(m_width));
    LineEditor()->setText("999");
    EXPECT_FALSE(m_grid.EditItem(m_height)); // refused: the width row stays in editing
    EXPECT_EQ(m_grid.GetEditedProperty(), m_width);
    EXPECT_EQ(m_grid.GetCurSel(), m_width);
    m_grid.QtTree()->setCurrentItem(m_grid.QtItemOf(m_height)); // a click elsewhere, refused too
    // The tree's move was undone, so the selection and the open editor stay on the same row.
    EXPECT_EQ(m_grid.GetCurSel(), m_width);
    LineEditor()->setText("1300");
    // "1300" passes the check, so the width is stored and closed before the height opens.
    EXPECT_TRUE(m_grid.EditItem(m_height));
    EXPECT_EQ(m_width->GetValue().strVal, "1300");
    EXPECT_EQ(m_grid.GetEditedProperty(), m_height);
    // An unchanged commit of a plain row closes the editor without a notification.
    EXPECT_TRUE(m_grid.EndEditItem(TRUE));
    // The single change is the width's "1300"; the escaped edit and the unchanged commit added
    // none.
    ASSERT_EQ(m_owner.m_changes.size(), 1u);
    EXPECT_EQ(m_owner.m_changes[0].prop, m_width);
}

// The kind of the first value decides which texts a row takes: 2.5 makes a double, read back
// through dblVal, and 3L a long, read back through lVal.
TEST_F(PropertyGridTest, TypedValuesRefuseTextsOfAnotherKind)
{
    auto* real = new CMFCPropertyGridProperty("Scale", COleVariant(2.5), "");
    auto* count = new CMFCPropertyGridProperty("Count", COleVariant(3L), "");
    m_grid.AddProperty(real);
    m_grid.AddProperty(count);
    // A double is shown with six decimals.
    EXPECT_EQ(m_grid.QtItemOf(real)->text(1).toStdString(), "2.500000");
    ASSERT_TRUE(m_grid.EditItem(real));
    Commit("abc");
    EXPECT_EQ(m_grid.GetEditedProperty(), real);
    Commit("0.75");
    EXPECT_EQ(m_grid.GetEditedProperty(), nullptr);
    EXPECT_DOUBLE_EQ(real->GetValue().dblVal, 0.75);
    ASSERT_TRUE(m_grid.EditItem(count));
    // A number, but not a whole one, so the long row refuses it and its editor stays open.
    Commit("4.5");
    EXPECT_EQ(m_grid.GetEditedProperty(), count);
    // Spaces around the number are accepted.
    Commit(" 12 ");
    EXPECT_EQ(count->GetValue().lVal, 12);
    // One change for 0.75 and one for 12; the two refused texts sent none.
    EXPECT_EQ(m_owner.m_changes.size(), 2u);
}

TEST_F(PropertyGridTest, OptionsAreOfferedInAList)
{
    auto* look = new CMFCPropertyGridProperty("Look", COleVariant("Shaded"), "");
    EXPECT_TRUE(look->AddOption("Wireframe"));
    EXPECT_TRUE(look->AddOption("Shaded"));
    EXPECT_FALSE(look->AddOption("Shaded")); // once
    EXPECT_TRUE(look->AddOption("Texture"));
    // Without free editing the row can only take one of its options, so its editor is a combo box
    // that cannot be typed into.
    look->AllowEdit(FALSE);
    EXPECT_EQ(look->GetOptionCount(), 3);
    EXPECT_STREQ(look->GetOption(2), "Texture");
    // An index past the last option gives null.
    EXPECT_EQ(look->GetOption(3), nullptr);
    m_grid.AddProperty(look);
    ASSERT_TRUE(m_grid.EditItem(look));
    auto* combo = qobject_cast<QComboBox*>(m_grid.GetInPlaceWidget());
    ASSERT_NE(combo, nullptr);
    EXPECT_FALSE(combo->isEditable());
    EXPECT_EQ(combo->currentText().toStdString(), "Shaded");
    // Setting the index from code does not emit activated, which Qt keeps for user choices, so the
    // test emits it next.
    combo->setCurrentIndex(2);
    Q_EMIT combo->activated(2); // the user's choice
    EXPECT_EQ(look->GetValue().strVal, "Texture");
    // The choice is stored and reported at once, without Enter. Ending the edit afterwards finds
    // nothing new, so the count stays at one.
    ASSERT_EQ(m_owner.m_changes.size(), 1u);
    EXPECT_TRUE(m_grid.EndEditItem(TRUE));
    EXPECT_EQ(m_owner.m_changes.size(), 1u);
}

TEST_F(PropertyGridTest, FindRemoveAndDelete)
{
    CMFCPropertyGridProperty* top = Fill();
    EXPECT_EQ(m_grid.FindItemByData(102), m_height);
    // With FALSE only the top level is searched, and 102 lies two levels down.
    EXPECT_EQ(m_grid.FindItemByData(102, FALSE), nullptr);
    EXPECT_EQ(m_grid.FindItemByData(7), top->GetSubItem(0));
    EXPECT_EQ(m_grid.FindItemByData(4242), nullptr);

    m_grid.SetCurSel(m_height);
    // DeleteProperty sets the pointer it is given to null, so a copy is passed. m_height still
    // holds the old address afterwards and must not be used.
    CMFCPropertyGridProperty* gone = m_height;
    EXPECT_TRUE(m_grid.DeleteProperty(gone));
    EXPECT_EQ(gone, nullptr);
    EXPECT_EQ(m_grid.GetCurSel(), nullptr);
    EXPECT_EQ(top->GetSubItem(0)->GetSubItemsCount(), 2);
    EXPECT_EQ(m_grid.QtItemOf(top->GetSubItem(0))->childCount(), 2);
    EXPECT_EQ(m_grid.FindItemByData(102), nullptr);

    // Taking a row out without deleting it leaves it to the caller.
    CMFCPropertyGridProperty* kept = m_name;
    // This also nulls the passed pointer, but the row lives on. m_name keeps its address, and
    // since neither parent nor grid holds the row now, the test has to delete it.
    EXPECT_TRUE(top->GetSubItem(0)->RemoveSubItem(kept, FALSE));
    EXPECT_EQ(kept, nullptr);
    EXPECT_EQ(m_name->GetParent(), nullptr);
    EXPECT_EQ(m_name->GetGrid(), nullptr);
    delete m_name;

    // Everything goes, also while a row is being edited.
    ASSERT_TRUE(m_grid.EditItem(m_width));
    // The width row would refuse its unchanged text, yet the grid still empties: removal does not
    // wait for the row's consent.
    m_grid.RemoveAll();
    EXPECT_EQ(m_grid.GetPropertyCount(), 0);
    EXPECT_EQ(m_grid.GetEditedProperty(), nullptr);
    EXPECT_EQ(m_grid.QtTree()->topLevelItemCount(), 0);
    EXPECT_EQ(m_grid.GetDescriptionText(), "");
}

TEST_F(PropertyGridTest, PropertiesAddedBeforeTheWindowAppearWithIt)
{
    // A second grid, local to the test, so its properties go when the test body ends and before
    // TearDown.
    CMFCPropertyGridCtrl early;
    auto* group = new CMFCPropertyGridProperty("Memo");
    group->AddSubItem(new CMFCPropertyGridProperty("날짜", COleVariant("2024-01-02"), ""));
    EXPECT_EQ(early.AddProperty(group), 0);
    EXPECT_FALSE(early.EditItem(group->GetSubItem(0))); // no window yet
    ASSERT_TRUE(early.Create(WS_CHILD | WS_VISIBLE, RECT{0, 0, 100, 100}, &m_owner, 3));
    // Create built tree items for the properties added earlier.
    ASSERT_EQ(early.QtTree()->topLevelItemCount(), 1);
    EXPECT_EQ(early.QtTree()->topLevelItem(0)->child(0)->text(1).toStdString(), "2024-01-02");
    // The window goes first: the properties stay until the grid object goes.
    early.DestroyWindow();
    PumpQt(2);
    // Destroying the window takes the tree but not the properties, so the count holds while QtTree
    // gives null.
    EXPECT_EQ(early.GetPropertyCount(), 1);
    EXPECT_EQ(early.QtTree(), nullptr);
    // Renaming must also work when there is no tree item left to relabel.
    group->GetSubItem(0)->SetName("Date");
    EXPECT_STREQ(group->GetSubItem(0)->GetName(), "Date");
}

TEST_F(PropertyGridTest, EnterFromTheKeyboardReachesTheEditorOnly)
{
    Fill();
    ASSERT_TRUE(m_grid.EditItem(m_height));
    QLineEdit* editor = LineEditor();
    ASSERT_NE(editor, nullptr);
    // Typing goes into the editor and becomes the in-place window's text.
    editor->selectAll();
    // The first key replaces the selected "2400" and the second is appended, giving "31".
    for (char c : std::string("31")) {
        // The key code comes from the digit, '3' giving Qt::Key_0 + 3, while the event's text is
        // what the line edit inserts.
        QKeyEvent key(QEvent::KeyPress, Qt::Key_0 + (c - '0'), Qt::NoModifier, QString(QChar(c)));
        QCoreApplication::sendEvent(editor, &key);
    }
    EXPECT_EQ(editor->text().toStdString(), "31");
    // Key_Enter is the keypad's key; Commit sends Key_Return, so both are covered.
    Press(editor, Qt::Key_Enter);
    EXPECT_EQ(m_height->GetValue().strVal, "31");
    EXPECT_EQ(m_grid.GetEditedProperty(), nullptr);
    // F2 on the selected row opens its editor again; not on a disabled row.
    Press(m_grid.QtTree(), Qt::Key_F2);
    EXPECT_EQ(m_grid.GetEditedProperty(), m_height);
    // Closes the height's editor before the selection moves on, so that the next F2 is judged on
    // the disabled row alone.
    Press(LineEditor(), Qt::Key_Escape);
    m_grid.SetCurSel(m_name);
    Press(m_grid.QtTree(), Qt::Key_F2);
    EXPECT_EQ(m_grid.GetEditedProperty(), nullptr);
}

} // namespace

namespace {

// Rows whose handler does more than judge the text: clears the whole grid, or fails.
class CClearingRow : public CMFCPropertyGridProperty {
public:
    using CMFCPropertyGridProperty::CMFCPropertyGridProperty;
    BOOL OnUpdateValue() override
    {
        // The grid is fetched into a local first, because the row is gone once RemoveAll returns.
        CMFCPropertyGridCtrl* grid = GetGrid();
        grid->RemoveAll(); // deletes this row too: nothing of it may be touched after
        return TRUE;
    }
};

// Throws while m_fail is set and behaves as a plain row once the test clears it, so the same edit
// can be tried twice.
class CFailingRow : public CMFCPropertyGridProperty {
public:
    using CMFCPropertyGridProperty::CMFCPropertyGridProperty;
    bool m_fail = true;
    BOOL OnUpdateValue() override
    {
        if (m_fail)
            throw std::runtime_error("handler failed");
        return CMFCPropertyGridProperty::OnUpdateValue();
    }
};

// The commit has to survive the edited row being deleted inside its own handler; the grid may not
// use the row afterwards.
TEST_F(PropertyGridTest, HandlerThatClearsTheGridLeavesItUsable)
{
    auto* row = new CClearingRow("Clear", COleVariant("a"), "");
    m_grid.AddProperty(row);
    ASSERT_TRUE(m_grid.EditItem(row));
    Commit("b");
    EXPECT_EQ(m_grid.GetPropertyCount(), 0);
    EXPECT_EQ(m_grid.GetEditedProperty(), nullptr);
    EXPECT_EQ(m_grid.GetInPlaceWidget(), nullptr);
    // The fresh rows must start at index 0 again, and one of them must open for editing, which
    // shows no trace of the old edit is left.
    Fill();
    EXPECT_TRUE(m_grid.EditItem(m_height));
}

TEST_F(PropertyGridTest, HandlerThatFailsLeavesTheEditOpen)
{
    auto* row = new CFailingRow("Fails", COleVariant("a"), "");
    m_grid.AddProperty(row);
    ASSERT_TRUE(m_grid.EditItem(row));
    LineEditor()->setText("b");
    // EndEditItem is called directly and not through a key press, since Qt does not support
    // exceptions passing through its event handling.
    EXPECT_THROW(m_grid.EndEditItem(TRUE), std::runtime_error);
    EXPECT_EQ(m_grid.GetEditedProperty(), row);
    row->m_fail = false;
    // The typed "b" is still in the editor, so the second attempt stores it without typing again.
    EXPECT_TRUE(m_grid.EndEditItem(TRUE)); // not stuck in the failed attempt
    EXPECT_EQ(row->GetValue().strVal, "b");
}

TEST_F(PropertyGridTest, ColumnsAndFontFollowTheWindow)
{
    Fill();
    m_grid.SetWindowPos(nullptr, 0, 0, 300, 200, SWP_NOZORDER | SWP_NOACTIVATE);
    PumpQt();
    // Half of the width 300.
    EXPECT_EQ(m_grid.GetLeftColumnWidth(), 150); // half, while no width was set
    m_grid.SetLeftColumnWidth(90);
    m_grid.SetWindowPos(nullptr, 0, 0, 360, 200, SWP_NOZORDER | SWP_NOACTIVATE);
    // Half of 360 would be 180, but a width once set explicitly no longer follows the window.
    EXPECT_EQ(m_grid.GetLeftColumnWidth(), 90);

    LOGFONTW lf{};
    // A negative height asks for the character height in pixels, hence the pixel size 13 expected
    // from Qt.
    lf.lfHeight = -13;
    lf.lfWeight = FW_NORMAL;
    CFont font;
    ASSERT_TRUE(font.CreateFontIndirect(&lf));
    m_grid.SetFont(&font);
    EXPECT_EQ(m_grid.GetFont(), &font);
    EXPECT_EQ(m_grid.QtTree()->font().pixelSize(), 13);
    // Bold marks stay bold in the new font.
    m_height->SetValue(COleVariant("1"));
    EXPECT_TRUE(m_grid.QtItemOf(m_height)->font(1).bold());
    // The bold font is derived from the new one, so the size must follow as well as the weight.
    EXPECT_EQ(m_grid.QtItemOf(m_height)->font(1).pixelSize(), 13);
}

} // namespace

namespace {

TEST_F(PropertyGridTest, FocusLeavingTheEditorCommitsIt)
{
    Fill();
    // The host widget is its parent and deletes it when TearDown resets the host.
    auto* elsewhere = new QLineEdit(m_host.get()); // another control of the same window
    elsewhere->show();
    m_host->activateWindow();
    // Qt reports a focus widget only within the active window.
    QApplication::setActiveWindow(m_host.get());
    PumpQt(3);
    ASSERT_TRUE(m_grid.EditItem(m_height));
    QLineEdit* editor = LineEditor();
    editor->setFocus(Qt::OtherFocusReason);
    PumpQt(3);
    // Where the platform gives no focus, the test could not see it leave, so it is skipped;
    // TearDown still runs.
    if (QApplication::focusWidget() != editor)
        GTEST_SKIP() << "no keyboard focus on this platform";
    editor->setText("2600");
    // No Enter is sent, so the commit can come only from the editor losing focus.
    elsewhere->setFocus(Qt::MouseFocusReason);
    PumpQt(3);
    EXPECT_EQ(m_grid.GetEditedProperty(), nullptr);
    EXPECT_EQ(m_height->GetValue().strVal, "2600");

    // A refused text keeps the edit open when focus leaves.
    ASSERT_TRUE(m_grid.EditItem(m_width));
    LineEditor()->setFocus(Qt::OtherFocusReason);
    PumpQt(3);
    LineEditor()->setText("999");
    elsewhere->setFocus(Qt::MouseFocusReason);
    PumpQt(3);
    EXPECT_EQ(m_grid.GetEditedProperty(), m_width);
    // The row put its current text back, just as when Enter is refused.
    EXPECT_EQ(LineEditor()->text().toStdString(), "1200");
}

} // namespace

namespace {

// A grid created with an empty rectangle must still have a widget, which becomes visible and takes
// the full geometry on the first move.
TEST_F(PropertyGridTest, GridMadeEmptyTakesItsPlaceWhenMoved)
{
    CMFCPropertyGridCtrl grid;
    ASSERT_TRUE(grid.Create(WS_CHILD | WS_VISIBLE, RECT{0, 0, 0, 0}, &m_owner, 4));
    PumpQt();
    ASSERT_NE(grid.QtWidget(), nullptr);
    grid.MoveWindow(3, 30, 200, 150);
    PumpQt();
    EXPECT_EQ(grid.QtWidget()->geometry(), QRect(3, 30, 200, 150));
    EXPECT_TRUE(grid.QtWidget()->isVisible());
    // No column width was set, so it is half of the new width 200.
    EXPECT_EQ(grid.GetLeftColumnWidth(), 100);
}

} // namespace
