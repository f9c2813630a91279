// The IFC Tree pane's dialog with an IFC model: the tree's levels, check boxes that erase and
// show a storey's elements, and an element's property sets in the grid (needs an X display).
#include "quenlo/ifc/ifcmodeltesthelpers.h"
#include "quenlo/ifc_view/viewscene.h"

#include "app/panes/dlgproperty.h"
#include "app/res/resource.h"
#include "ifc/ifcinteract.h"
#include "ifc/ifcobject.h"
#include "ifc/ifcproperty.h"
#include "panestestenv.h"
#include "shell/messagebox.h"
#include "win/zorvinput.h"
#include "winhost/zorvhostwidget.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// Fixture that opens an IFC building, displays it in a 3D scene and fills the pane's tree from it.
// Tree items carry pointers to the model's elements, which ties the three together: the tests walk
// the tree to reach an element, act through the dialog, and then look at the scene or the grid for
// the result.
class DlgPropertyIfcTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        PanesTestApp();
        ZorvResetWindowState();
        m_scene = viewtest::MakeScene(false);
        // TearDown still runs after a skip or a failed ASSERT in SetUp, so it can meet windows
        // that were never created and a null model.
        if (m_scene.context.IsNull()) GTEST_SKIP() << "no X display";
        ASSERT_TRUE(m_parent.Create(nullptr, L"pane", WS_VISIBLE, RECT{0, 0, 320, 640}, nullptr, 0));
        ASSERT_TRUE(m_dlg.Create(IDD_IFC_TREE, &m_parent));
        m_dlg.MoveWindow(0, 0, 320, 640, TRUE);
        modeltest::UseSchema();
        m_model = modeltest::OpenModel(modeltest::Fixture("model_building.ifc"));
        ASSERT_TRUE(m_model);
        // Build comes before Display because an element needs a presentation before the scene can
        // show it.
        m_model->Build(m_scene.context);
        m_model->Display(m_scene.context);
        // The remembered element is dropped before the items go, so that nothing from an earlier
        // tree survives the refill.
        m_dlg.ForgetSelection();
        m_dlg.GetTree().DeleteAllItems();
        m_model->FillTree(&m_dlg.GetTree());
    }
    void TearDown() override
    {
        m_dlg.DestroyWindow();
        m_parent.DestroyWindow();
        QCoreApplication::processEvents();
        ZorvResetWindowState();
        // The model is released after the dialog, whose tree items still point at its elements
        // until then.
        m_model.reset();
    }

    // Every item below `item` (depth first) with its depth from the top level (0).
    void Walk(HTREEITEM item, int depth, const std::function<void(HTREEITEM, int)>& visit)
    {
        // The start item itself is not visited, and its direct children get the depth passed in:
        // from TVI_ROOT with 0 a storey has depth 3, while from a storey with 0 its categories
        // have depth 0.
        for (HTREEITEM child : m_dlg.GetTree().GetChildren(item)) {
            visit(child, depth);
            Walk(child, depth + 1, visit);
        }
    }
    // Null for rows that carry no data, such as the spatial levels and the categories.
    CIfcObject* Element(HTREEITEM item) { return reinterpret_cast<CIfcObject*>(m_dlg.GetTree().GetItemData(item)); }
    // An element may have no presentation at all; it counts as not shown, and the context is not
    // asked about it.
    bool Shown(CIfcObject* e) { return !e->GetPresentation().IsNull() && m_scene.context->IsDisplayed(e->GetPresentation()); }

    viewtest::Scene m_scene;
    CWnd m_parent;
    CDlgProperty m_dlg;
    std::unique_ptr<CIfcInteract> m_model;
};

} // namespace

TEST_F(DlgPropertyIfcTest, TreeListsTheSpatialLevelsAndElements)
{
    // Project > site > building > storey > category > element; only elements carry data.
    // Elements contained elsewhere than in a storey hang under a category of the project.
    std::vector<int> elementDepths;
    int storeys = 0;
    Walk(TVI_ROOT, 0, [&](HTREEITEM item, int depth) {
        if (Element(item)) elementDepths.push_back(depth);
        if (depth == 3) ++storeys;
    });
    ASSERT_FALSE(elementDepths.empty());
    EXPECT_GE(storeys, 1);
    // Counting from project 0, site 1, building 2, storey 3 and category 4, an element in a storey
    // is at 5. A category directly under the project is at 1, which puts its elements at 2.
    for (int depth : elementDepths) EXPECT_TRUE(depth == 5 || depth == 2) << depth;
    // The loop above would also pass with every element at depth 2, so at least one has to sit
    // under a storey.
    EXPECT_NE(std::count(elementDepths.begin(), elementDepths.end(), 5), 0);
    EXPECT_EQ(m_dlg.GetTree().GetChildren(TVI_ROOT).size(), 1u);  // one project
}

TEST_F(DlgPropertyIfcTest, ClearingAStoreyErasesItsElementsAndTickingShowsThemAgain)
{
    HTREEITEM storey = nullptr;
    Walk(TVI_ROOT, 0, [&](HTREEITEM item, int depth) {
        // A parent is visited before its children and siblings in order, so this keeps the first
        // storey of the tree.
        if (depth == 3 && !storey) storey = item;
    });
    ASSERT_NE(storey, nullptr);
    std::vector<HTREEITEM> below;
    Walk(storey, 0, [&](HTREEITEM item, int) { below.push_back(item); });
    std::vector<CIfcObject*> elements;
    // Elements without a presentation are left out: Shown is false for them whatever the check box
    // says, so they would fail the checks after ticking.
    for (HTREEITEM item : below)
        if (CIfcObject* e = Element(item); e && !e->GetPresentation().IsNull()) elements.push_back(e);
    ASSERT_FALSE(elements.empty());
    for (CIfcObject* e : elements) EXPECT_TRUE(Shown(e));

    m_dlg.CheckSubtree(storey, FALSE);
    for (CIfcObject* e : elements) EXPECT_FALSE(Shown(e));
    // The call must reach the whole subtree, so the categories' boxes are checked along with those
    // of the elements.
    for (HTREEITEM item : below) EXPECT_FALSE(m_dlg.GetTree().GetCheck(item));

    m_dlg.CheckSubtree(storey, TRUE);
    for (CIfcObject* e : elements) EXPECT_TRUE(Shown(e));
    for (HTREEITEM item : below) EXPECT_TRUE(m_dlg.GetTree().GetCheck(item));
}

TEST_F(DlgPropertyIfcTest, SelectingAnElementShowsItsPropertySets)
{
    HTREEITEM withSets = nullptr;
    HTREEITEM category = nullptr;
    Walk(TVI_ROOT, 0, [&](HTREEITEM item, int depth) {
        // A category row has no element behind it; it is kept for the later step that selects such
        // a row.
        if (depth == 4 && !category) category = item;
        if (CIfcObject* e = Element(item); e && !withSets && e->GetPropertySets().GetCount() > 0) withSets = item;
    });
    ASSERT_NE(withSets, nullptr) << "the fixture has an element with property sets";
    CIfcObject* element = Element(withSets);

    ASSERT_TRUE(m_dlg.GetTree().SelectItem(withSets));
    // Selecting the row is enough: the dialog takes the element from the item data and fills the
    // grid without a further call.
    EXPECT_EQ(m_dlg.GetSelectedElement(), element);
    CMFCPropertyGridCtrl* grid = m_dlg.GetGrid();
    ASSERT_EQ(grid->GetPropertyCount(), 1);
    CMFCPropertyGridProperty* top = grid->GetProperty(0);
    EXPECT_STREQ(top->GetName(), "Properties");
    ASSERT_EQ(top->GetSubItemsCount(), static_cast<int>(element->GetPropertySets().GetCount()));
    int i = 0;
    // The groups are compared by position, so the grid has to list the sets in the order in which
    // the map yields them.
    for (const auto& set : element->GetPropertySets()) {
        CMFCPropertyGridProperty* group = top->GetSubItem(i++);
        EXPECT_STREQ(group->GetName(), set.key.GetString());
        // The map stores untyped pointers; each value is the array of one set's records, and each
        // record becomes one row with its kind as the description.
        const auto* records = static_cast<const CPtrArray*>(set.value);
        ASSERT_EQ(group->GetSubItemsCount(), static_cast<int>(records->GetSize()));
        for (int r = 0; r < group->GetSubItemsCount(); ++r) {
            const auto* record = static_cast<const CIfcProperty*>(records->GetAt(r));
            EXPECT_STREQ(group->GetSubItem(r)->GetName(), record->GetText(CIfcProperty::kName).GetString());
            EXPECT_STREQ(group->GetSubItem(r)->GetDescription(), record->GetText(CIfcProperty::kKind).GetString());
            EXPECT_FALSE(group->GetSubItem(r)->IsEnabled());
        }
    }

    // An item without an element empties the grid and keeps the element remembered.
    ASSERT_NE(category, nullptr);
    ASSERT_TRUE(m_dlg.GetTree().SelectItem(category));
    EXPECT_EQ(grid->GetPropertyCount(), 0);
    EXPECT_EQ(m_dlg.GetSelectedElement(), element);

    // A refilled tree: the element shown before is forgotten, not touched.
    m_dlg.ForgetSelection();
    m_dlg.GetTree().DeleteAllItems();
    // The dialog holds a plain pointer that cannot tell when a model is freed, so a caller has to
    // clear it with ForgetSelection before replacing the model or the tree.
    EXPECT_EQ(m_dlg.GetSelectedElement(), nullptr);
}
