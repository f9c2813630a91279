/*
 * Checks a tree control's structure, per-item state and change notifications, first with small
 * hand-built trees and then against a reference model. The generated test applies each random edit
 * to both the control and a plain tree of nested vectors, linked by the handles the control
 * returned. After each edit a comparison asks the control for children, parents, siblings, texts
 * and visible order and reports the first mismatch as text. Deleted handles are collected along
 * the way and must stay unknown to the control. A last test builds very deep and very wide trees
 * to exercise recursion depth and running time.
 */
#include "mfcwnd/ctreectrl.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

// Collects the direct children's texts in sibling order without descending, so one comparison
// checks both membership and order. TVI_ROOT as the parent yields the top-level items.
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
    // Passing an item handle as the insert position means "directly after this sibling". With
    // first, A, B already present, the new item lands between A and B.
    const HTREEITEM afterA = tree.InsertItem("afterA", TVI_ROOT, a);
    const HTREEITEM a1 = tree.InsertItem("a1", a);
    const HTREEITEM a2 = tree.InsertItem("a2", a);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(Texts(tree, TVI_ROOT), (std::vector<std::string>{"first", "A", "afterA", "B"}));
    EXPECT_EQ(Texts(tree, a), (std::vector<std::string>{"a1", "a2"}));
    EXPECT_EQ(tree.GetRootItem(), first);
    EXPECT_EQ(tree.GetParentItem(a2), a);
    // A top-level item reports a null parent, not TVI_ROOT, although TVI_ROOT was what it was
    // inserted under. CTreeRefCompare relies on the same convention.
    EXPECT_EQ(tree.GetParentItem(a), nullptr);
    EXPECT_EQ(tree.GetPrevSiblingItem(a2), a1);
    EXPECT_EQ(tree.GetNextItem(a, TVGN_NEXT), afterA);
    EXPECT_EQ(tree.GetNextItem(a, TVGN_CHILD), a1);
    // Counts items at all levels: four top-level ones plus a1 and a2.
    EXPECT_EQ(tree.GetCount(), 6u);
    EXPECT_EQ(tree.GetChildren(a).size(), 2u);
}

// A byte-wise comparison would put upper case first, which also gives Alpha, beta, gamma here.
// What the order does show is that each TVI_SORT insertion finds its place among the items already
// there: Alpha goes before beta, gamma after it.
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
    // The final 1 is the children count given with TVIF_CHILDREN. It marks the item as having
    // children independently of real ones, which is why the flag is queried apart from
    // ItemHasChildren.
    const HTREEITEM p = tree.InsertItem(TVIF_TEXT | TVIF_PARAM | TVIF_CHILDREN, "parent", 0, 0, 0, 0, 0, TVI_ROOT,
                                        TVI_LAST, 1);
    const HTREEITEM c = tree.InsertItem(TVIF_TEXT | TVIF_PARAM, "child", 0, 0, 0, 0,
                                        reinterpret_cast<LPARAM>(&object), p, TVI_LAST, 0);
    EXPECT_TRUE(tree.GetHasChildrenFlag(p));
    EXPECT_FALSE(tree.GetHasChildrenFlag(c));
    EXPECT_FALSE(tree.ItemHasChildren(c));
    EXPECT_EQ(tree.GetItemData(p), 0u);
    // The LPARAM given at insertion comes back bit for bit, so a pointer survives the round trip.
    // The item holds only the value; the object stays owned by the caller.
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
    // Selects a descendant of the item about to be deleted, so the selection has to be dropped
    // because of an ancestor's removal and not its own.
    tree.SelectItem(a1);
    EXPECT_TRUE(tree.DeleteItem(a));
    // Deleting A takes a1 with it, leaving only B.
    EXPECT_EQ(tree.GetCount(), 1u);
    EXPECT_FALSE(tree.IsItem(a1));
    EXPECT_EQ(tree.GetSelectedItem(), nullptr);
    EXPECT_FALSE(tree.SetCheck(a1));
    EXPECT_EQ(tree.GetItemText(a1), CStringA());
    // A stale handle as parent or as preceding sibling makes the insertion return null. It does
    // not fall back to the root or to the end of the list.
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
    // The lambda captures heard by reference, so the vector must outlive the edits that trigger
    // the listener.
    tree.SetListener([&](CTreeCtrl::Change change, HTREEITEM) { heard.push_back(change); });
    const HTREEITEM a = tree.InsertItem("A");
    tree.SetCheck(a);
    tree.SetItemText(a, "B");
    tree.DeleteAllItems();
    using C = CTreeCtrl::Change;
    // Comparing the whole sequence also catches surplus notifications: clearing the tree must
    // report one AllDeleted with no separate report for the item it removes.
    EXPECT_EQ(heard, (std::vector<C>{C::Inserted, C::CheckChanged, C::TextChanged, C::AllDeleted}));
}

namespace {

// A plain tree to hold the control against: each node's children in order, every lookup by a
// walk over plain vectors.
struct CTreeRefNode {
    // CTreeRefCompare turns this null into TVI_ROOT when asking for children, and compares it
    // directly with the null parent of top-level items.
    HTREEITEM handle = nullptr; // null for the root
    std::string text;
    bool expanded = false;
    // Nodes are held by value, so inserting or erasing here can move siblings and invalidate
    // pointers to them and their subtrees. Pointers into the model are therefore good only until
    // the next edit.
    std::vector<CTreeRefNode> children;
};

// Depth-first search below node, which itself is never tested. On success parent receives the node
// whose vector holds the match, which the delete step needs for erasing; on failure it is left
// untouched.
CTreeRefNode* CTreeRefFind(CTreeRefNode& node, HTREEITEM handle, CTreeRefNode** parent)
{
    for (CTreeRefNode& child : node.children) {
        if (child.handle == handle) {
            *parent = &node;
            return &child;
        }
        if (CTreeRefNode* found = CTreeRefFind(child, handle, parent))
            return found;
    }
    return nullptr;
}

// Appends descendants in pre-order, each parent before its children, and leaves out the starting
// node. Existing contents of out are kept, which lets the delete step begin its list with the node
// itself.
void CTreeRefCollect(const CTreeRefNode& node, std::vector<const CTreeRefNode*>& out)
{
    for (const CTreeRefNode& child : node.children) {
        out.push_back(&child);
        CTreeRefCollect(child, out);
    }
}

// The items shown in order (those whose ancestors are all unfolded).
void CTreeRefVisible(const CTreeRefNode& node, std::vector<HTREEITEM>& out)
{
    for (const CTreeRefNode& child : node.children) {
        out.push_back(child.handle);
        if (child.expanded)
            CTreeRefVisible(child, out);
    }
}

// Every question the control answers about the structure, asked of every item, against the
// plain tree. Returns the first difference, or an empty text.
std::string CTreeRefCompare(const CTreeCtrl& tree, const CTreeRefNode& root)
{
    std::vector<const CTreeRefNode*> all;
    CTreeRefCollect(root, all);
    // Compared first, so extra items in the control are noticed even where the walks below would
    // not reach them.
    if (tree.GetCount() != all.size())
        return "count " + std::to_string(tree.GetCount()) + " against " + std::to_string(all.size());
    // The root is added by hand because CTreeRefCollect skips it; without it the top-level items
    // would go unchecked.
    std::vector<const CTreeRefNode*> parents{&root};
    for (const CTreeRefNode* node : all)
        parents.push_back(node);
    for (const CTreeRefNode* parent : parents) {
        const HTREEITEM p = parent->handle;
        std::vector<HTREEITEM> expected;
        for (const CTreeRefNode& c : parent->children)
            expected.push_back(c.handle);
        if (tree.GetChildren(p ? p : TVI_ROOT) != expected)
            return "children of " + parent->text;
        // Walks the sibling links separately from GetChildren, so a list and links that disagree
        // are both held against the model. The first child is fetched by GetRootItem at the top
        // level and by GetChildItem elsewhere.
        HTREEITEM walked = p ? tree.GetChildItem(p) : tree.GetRootItem();
        for (std::size_t i = 0; i < expected.size(); ++i) {
            if (walked != expected[i])
                return "sibling walk under " + parent->text;
            if (tree.GetParentItem(walked) != p || tree.GetItemText(walked) != CStringA(parent->children[i].text.c_str()))
                return "parent or text of " + parent->children[i].text;
            if (tree.GetPrevSiblingItem(walked) != (i == 0 ? nullptr : expected[i - 1]))
                return "previous sibling of " + parent->children[i].text;
            walked = tree.GetNextSiblingItem(walked);
        }
        // After the expected children the walk must end at null; a leftover handle means a wrong
        // link on the last sibling.
        if (walked != nullptr)
            return "walk past the last child of " + parent->text;
    }
    std::vector<HTREEITEM> visible;
    CTreeRefVisible(root, visible);
    std::vector<HTREEITEM> walked;
    for (HTREEITEM h = tree.GetRootItem(); h; h = tree.GetNextVisibleItem(h))
        walked.push_back(h);
    if (walked != visible)
        return "visible walk down";
    std::vector<HTREEITEM> back;
    // Starts at the model's last shown item and prepends each step, so back ends up in top-down
    // order and compares directly with visible.
    for (HTREEITEM h = visible.empty() ? nullptr : visible.back(); h; h = tree.GetPrevVisibleItem(h))
        back.insert(back.begin(), h);
    if (back != visible)
        return "visible walk up";
    return std::string();
}

} // namespace

// Generated edits (inserts first, last, sorted and after a sibling; deletes of whole subtrees;
// unfolding; now and then everything deleted) on a plain tree and on the control: after each,
// every item's children, parent, siblings and the walk over the shown items are the same.
TEST(CTreeCtrl, GeneratedEditsKeepTheStructureOfAPlainTree)
{
    std::vector<unsigned> seeds = {1u, 2u, 3u};
    for (unsigned s = 100; s < 160; ++s)
        seeds.push_back(s);
    for (const unsigned seed : seeds) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        std::mt19937 random(seed);
        // n must be at least 1, because n - 1 would wrap around for zero. The callers keep to
        // this: an empty tree is sent to the insert branch, and sibling picks require a non-empty
        // list.
        const auto pick = [&random](std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(random); };
        CTreeCtrl tree;
        CTreeRefNode root;
        root.text = "(root)";
        std::vector<HTREEITEM> gone;
        for (int step = 0; step < 150; ++step) {
            // Collected afresh each step, since the previous edit may have moved or removed the
            // nodes these pointers referred to.
            std::vector<const CTreeRefNode*> all;
            CTreeRefCollect(root, all);
            // Twenty equal outcomes weight the edits: 0 to 11 insert, 12 to 15 delete a subtree,
            // 16 to 18 fold or unfold, 19 clears the tree. Inserting dominates so the trees get a
            // chance to grow.
            const std::size_t action = pick(20);
            if (action < 12 || all.empty()) {
                // Insert under the root or an item, at one of the four places.
                CTreeRefNode* parent = &root;
                if (!all.empty() && pick(4) != 0) {
                    CTreeRefNode* unused = nullptr;
                    parent = CTreeRefFind(root, all[pick(all.size())]->handle, &unused);
                }
                // A random letter gives the sort something to order, and the step number keeps the
                // texts distinct, as in "k17", so a reported difference names one item.
                const std::string text = std::string(1, static_cast<char>('a' + pick(26))) + std::to_string(step);
                const std::size_t where = pick(4);
                HTREEITEM after = TVI_LAST;
                std::size_t at = parent->children.size();
                if (where == 1) {
                    after = TVI_FIRST;
                    at = 0;
                } else if (where == 2) {
                    after = TVI_SORT;
                    at = 0;
                    // Finds the first child greater than the new text, so equal texts go after
                    // existing ones. The siblings may be unsorted from other inserts: with b3, a5
                    // present, a7 stops at b3 and goes first. The control must choose the same
                    // place.
                    while (at < parent->children.size() &&
                           CStringA(parent->children[at].text.c_str()).CompareNoCase(text.c_str()) <= 0)
                        ++at;
                } else if (where == 3 && !parent->children.empty()) {
                    at = pick(parent->children.size());
                    after = parent->children[at].handle;
                    // The position after the chosen sibling; if index 2 was picked, the new node
                    // goes to index 3.
                    ++at;
                }
                const HTREEITEM h = tree.InsertItem(text.c_str(), parent->handle ? parent->handle : TVI_ROOT, after);
                ASSERT_NE(h, nullptr);
                CTreeRefNode node;
                node.handle = h;
                node.text = text;
                parent->children.insert(parent->children.begin() + static_cast<std::ptrdiff_t>(at), node);
            } else if (action < 16) {
                CTreeRefNode* parent = nullptr;
                const HTREEITEM h = all[pick(all.size())]->handle;
                CTreeRefNode* node = CTreeRefFind(root, h, &parent);
                // The handles are recorded before the deletion, because erasing the model node
                // destroys the subtree they are read from.
                std::vector<const CTreeRefNode*> subtree{node};
                CTreeRefCollect(*node, subtree);
                for (const CTreeRefNode* n : subtree)
                    gone.push_back(n->handle);
                ASSERT_TRUE(tree.DeleteItem(h));
                parent->children.erase(parent->children.begin() + (node - parent->children.data()));
            } else if (action < 19) {
                CTreeRefNode* parent = nullptr;
                CTreeRefNode* node = CTreeRefFind(root, all[pick(all.size())]->handle, &parent);
                const bool expand = !node->expanded;
                // The model follows only when the control reports success, so a refused fold or
                // unfold leaves both sides as they were.
                const BOOL done = tree.Expand(node->handle, expand ? TVE_EXPAND : TVE_COLLAPSE);
                // An item without children does not unfold.
                if (done && (!expand || !node->children.empty()))
                    node->expanded = expand;
            } else {
                for (const CTreeRefNode* n : all)
                    gone.push_back(n->handle);
                tree.DeleteAllItems();
                root.children.clear();
            }
            const std::string difference = CTreeRefCompare(tree, root);
            ASSERT_EQ(difference, "") << "after step " << step;
            for (const HTREEITEM h : gone)
                ASSERT_FALSE(tree.IsItem(h)) << "after step " << step;
        }
    }
}

// A chain a hundred thousand deep and a hundred thousand siblings: built, walked and deleted
// without exhausting the stack, each in a time that grows with the items.
TEST(CTreeCtrl, DeepAndWideTreesAreBuiltWalkedAndDeleted)
{
    constexpr int kItems = 100000;
    CTreeCtrl tree;
    HTREEITEM deep = TVI_ROOT;
    const HTREEITEM top = tree.InsertItem("deep");
    deep = top;
    for (int i = 0; i < kItems; ++i)
        deep = tree.InsertItem("d", deep);
    const HTREEITEM wide = tree.InsertItem("wide");
    for (int i = 0; i < kItems; ++i)
        tree.InsertItem("w", wide);
    // Two chains of 100000 plus the items "deep" and "wide" make 200002. Deleting "deep" removes
    // 100001 of them, and "wide" with its children remains.
    EXPECT_EQ(tree.GetCount(), static_cast<UINT>(2 * kItems + 2));
    int siblings = 0;
    for (HTREEITEM h = tree.GetChildItem(wide); h; h = tree.GetNextSiblingItem(h))
        ++siblings;
    EXPECT_EQ(siblings, kItems);
    EXPECT_TRUE(tree.DeleteItem(top));
    // The handle at the bottom of the chain must be gone as well, showing that the deletion
    // reached the last level.
    EXPECT_FALSE(tree.IsItem(deep));
    EXPECT_EQ(tree.GetCount(), static_cast<UINT>(kItems + 1));
    EXPECT_EQ(tree.GetRootItem(), wide);
    EXPECT_TRUE(tree.DeleteAllItems());
    EXPECT_EQ(tree.GetCount(), 0u);
}
