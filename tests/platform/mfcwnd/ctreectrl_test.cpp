#include "mfcwnd/ctreectrl.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> Texts(const CTreeCtrl& tree, HTREEITEM parent)
{
    std::vector<std::string> out;
    for (HTREEITEM child = tree.GetChildItem(parent); child != nullptr; child = tree.GetNextSiblingItem(child))
        out.emplace_back(tree.GetItemText(child).GetString());
    return out;
}

} // namespace

TEST(CTreeCtrl, InsertsAtRootAndUnderParentsInOrder)
{
    CTreeCtrl tree;
    const HTREEITEM a = tree.InsertItem("A");
    const HTREEITEM b = tree.InsertItem("B", TVI_ROOT, TVI_LAST);
    const HTREEITEM first = tree.InsertItem("first", TVI_ROOT, TVI_FIRST);
    const HTREEITEM afterA = tree.InsertItem("afterA", TVI_ROOT, a);
    const HTREEITEM a1 = tree.InsertItem("a1", a);
    const HTREEITEM a2 = tree.InsertItem("a2", a);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(Texts(tree, TVI_ROOT), (std::vector<std::string>{"first", "A", "afterA", "B"}));
    EXPECT_EQ(Texts(tree, a), (std::vector<std::string>{"a1", "a2"}));
    EXPECT_EQ(tree.GetRootItem(), first);
    EXPECT_EQ(tree.GetParentItem(a2), a);
    EXPECT_EQ(tree.GetParentItem(a), nullptr);
    EXPECT_EQ(tree.GetPrevSiblingItem(a2), a1);
    EXPECT_EQ(tree.GetNextItem(a, TVGN_NEXT), afterA);
    EXPECT_EQ(tree.GetNextItem(a, TVGN_CHILD), a1);
    EXPECT_EQ(tree.GetCount(), 6u);
    EXPECT_EQ(tree.GetChildren(a).size(), 2u);
}

TEST(CTreeCtrl, SortedInsertionComparesWithoutCase)
{
    CTreeCtrl tree;
    tree.InsertItem("beta", TVI_ROOT, TVI_SORT);
    tree.InsertItem("Alpha", TVI_ROOT, TVI_SORT);
    tree.InsertItem("gamma", TVI_ROOT, TVI_SORT);
    EXPECT_EQ(Texts(tree, TVI_ROOT), (std::vector<std::string>{"Alpha", "beta", "gamma"}));
}

TEST(CTreeCtrl, DataCheckAndChildrenFlagAreKeptPerItem)
{
    CTreeCtrl tree;
    int object = 0;
    const HTREEITEM p = tree.InsertItem(TVIF_TEXT | TVIF_PARAM | TVIF_CHILDREN, "parent", 0, 0, 0, 0, 0, TVI_ROOT,
                                        TVI_LAST, 1);
    const HTREEITEM c = tree.InsertItem(TVIF_TEXT | TVIF_PARAM, "child", 0, 0, 0, 0,
                                        reinterpret_cast<LPARAM>(&object), p, TVI_LAST, 0);
    EXPECT_TRUE(tree.GetHasChildrenFlag(p));
    EXPECT_FALSE(tree.GetHasChildrenFlag(c));
    EXPECT_FALSE(tree.ItemHasChildren(c));
    EXPECT_EQ(tree.GetItemData(p), 0u);
    EXPECT_EQ(reinterpret_cast<int*>(tree.GetItemData(c)), &object);
    EXPECT_FALSE(tree.GetCheck(p));
    EXPECT_TRUE(tree.SetCheck(p));
    EXPECT_TRUE(tree.GetCheck(p));
    EXPECT_FALSE(tree.GetCheck(c));
    tree.SetCheck(p, FALSE);
    EXPECT_FALSE(tree.GetCheck(p));
    // A checked state image given at insertion.
    const HTREEITEM s = tree.InsertItem(TVIF_TEXT | TVIF_STATE, "s", 0, 0, 2u << 12, 0xF000u, 0, TVI_ROOT, TVI_LAST);
    EXPECT_TRUE(tree.GetCheck(s));
}

TEST(CTreeCtrl, DeletedItemsAreGoneAndTheirHandlesFailQuietly)
{
    CTreeCtrl tree;
    const HTREEITEM a = tree.InsertItem("A");
    const HTREEITEM a1 = tree.InsertItem("a1", a);
    const HTREEITEM b = tree.InsertItem("B");
    tree.SelectItem(a1);
    EXPECT_TRUE(tree.DeleteItem(a));
    EXPECT_EQ(tree.GetCount(), 1u);
    EXPECT_FALSE(tree.IsItem(a1));
    EXPECT_EQ(tree.GetSelectedItem(), nullptr);
    EXPECT_FALSE(tree.SetCheck(a1));
    EXPECT_EQ(tree.GetItemText(a1), CStringA());
    EXPECT_EQ(tree.InsertItem("x", a1), nullptr); // parent gone
    EXPECT_EQ(tree.InsertItem("x", TVI_ROOT, a), nullptr); // sibling gone
    EXPECT_EQ(tree.GetRootItem(), b);
    EXPECT_TRUE(tree.DeleteAllItems());
    EXPECT_EQ(tree.GetCount(), 0u);
    EXPECT_EQ(tree.GetRootItem(), nullptr);
    // Handles are not reused after a delete.
    EXPECT_NE(tree.InsertItem("C"), b);
}

TEST(CTreeCtrl, ListenerHearsEveryChange)
{
    CTreeCtrl tree;
    std::vector<CTreeCtrl::Change> heard;
    tree.SetListener([&](CTreeCtrl::Change change, HTREEITEM) { heard.push_back(change); });
    const HTREEITEM a = tree.InsertItem("A");
    tree.SetCheck(a);
    tree.SetItemText(a, "B");
    tree.DeleteAllItems();
    using C = CTreeCtrl::Change;
    EXPECT_EQ(heard, (std::vector<C>{C::Inserted, C::CheckChanged, C::TextChanged, C::AllDeleted}));
}
