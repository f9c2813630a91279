// The tree-list control through its messages: items, rows, expansion, selection, columns, cells.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "app/panes/treelist/treelistwnd.h"
#include "treelisttestenv.h"
#include "win/zorvinput.h"

namespace {

constexpr DWORD kItemStyle = TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_EDITLABELS;

// Brings a handle into the numeric form in which messages return items and the recorded notes keep
// them.
unsigned U(HTREEITEM h)
{
    return CTreeListWnd::H(h);
}

TEST(TreeListItems, InsertsCountsAndWalksTheTree)
{
    TreeListTestEnv env(kItemStyle, 300, 200);
    HTREEITEM a = env.Insert("a");
    HTREEITEM b = env.Insert("b");
    HTREEITEM a1 = env.Insert("a1", a);
    // Inserted after a1 but placed before it by TVI_FIRST, so the expanded order is a, a0, a1, b
    // in rows 0 to 3.
    HTREEITEM a0 = env.Insert("a0", a, TVI_FIRST);
    ASSERT_TRUE(a && b && a1 && a0);
    EXPECT_EQ(env.Send(TVM_GETCOUNT), 4);
    EXPECT_EQ(env.Ctrl().GetRootItem(), a);
    EXPECT_EQ(env.Ctrl().GetNextSiblingItem(a), b);
    EXPECT_EQ(env.Ctrl().GetChildItem(a), a0);
    EXPECT_EQ(env.Ctrl().GetNextSiblingItem(a0), a1);
    EXPECT_EQ(env.Ctrl().GetParentItem(a1), a);
    // Collapsed: two rows; expanded: four, in display order.
    EXPECT_EQ(env.Send(TLM_GETITEMROW, 0, reinterpret_cast<LPARAM>(a1)), -1);
    EXPECT_EQ(env.Send(TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(a)), 1);
    EXPECT_EQ(env.Send(TLM_GETROWITEM, 0, 1), static_cast<LRESULT>(U(a0)));
    EXPECT_EQ(env.Send(TLM_GETROWITEM, 0, 3), static_cast<LRESULT>(U(b)));
    EXPECT_EQ(env.Text(a1), "a1");
    // The parent shows a button once it has a child.
    EXPECT_TRUE(env.Ctrl().ItemHasChildren(a));
    EXPECT_FALSE(env.Ctrl().ItemHasChildren(b));
}

// The siblings under `parent`, walked forward from the first and backward from the last.
std::vector<HTREEITEM> Forward(CTreeListCtrl& tree, HTREEITEM parent)
{
    std::vector<HTREEITEM> order;
    // GetChildItem also takes TVI_ROOT as parent, so the same walk serves the root items and a
    // folder's children.
    for (HTREEITEM h = tree.GetChildItem(parent); h; h = tree.GetNextSiblingItem(h))
        order.push_back(h);
    return order;
}

std::vector<HTREEITEM> Backward(CTreeListCtrl& tree, const std::vector<HTREEITEM>& forward)
{
    std::vector<HTREEITEM> order;
    // The size limit lets the walk take at most one item more than the forward list. If the back
    // links formed a loop, the test would end with a mismatch instead of hanging.
    for (HTREEITEM h = forward.empty() ? nullptr : forward.back(); h && order.size() <= forward.size();
         h = tree.GetPrevSiblingItem(h))
        order.push_back(h);
    return order;
}

TEST(TreeListItems, SiblingsWalkBackAfterInsertsAtTheFrontMiddleAndEnd)
{
    TreeListTestEnv env(kItemStyle, 300, 200);
    HTREEITEM folder = env.Insert("folder");
    // The root pass runs first, so its list already holds the folder: folder, b, d before the
    // steps and a, folder, b, c, d, e after them.
    for (HTREEITEM parent : {TVI_ROOT, folder}) {
        SCOPED_TRACE(parent == TVI_ROOT ? "root" : "child");
        HTREEITEM b = env.Insert("b", parent);
        env.Insert("d", parent);
        struct Step {
            const char* name;
            const char* text;
            HTREEITEM after;
        };
        // The starting order is read from the control; from here on the test keeps its own copy in
        // step with each insertion.
        std::vector<HTREEITEM> expected = Forward(env.Ctrl(), parent);
        // The table is built anew for each parent because the middle step needs the handle of this
        // parent's "b".
        const Step steps[] = {{"front", "a", TVI_FIRST}, {"middle", "c", b}, {"end", "e", TVI_LAST}};
        for (const Step& step : steps) {
            SCOPED_TRACE(step.name);
            HTREEITEM added = env.Insert(step.text, parent, step.after);
            ASSERT_NE(added, nullptr);
            // A handle as insertion point names the sibling to go behind, hence one past the found
            // position. TVI_FIRST and TVI_LAST are markers that no list contains, so they are
            // mapped to the two ends without a search.
            const auto at = step.after == TVI_FIRST ? expected.begin()
                            : step.after == TVI_LAST ? expected.end()
                                                     : std::find(expected.begin(), expected.end(), step.after) + 1;
            expected.insert(at, added);
            const std::vector<HTREEITEM> forward = Forward(env.Ctrl(), parent);
            EXPECT_EQ(forward, expected);
            // The backward walk has to be the exact reverse, which catches an insertion that links
            // the next pointers but misses a previous one.
            EXPECT_EQ(Backward(env.Ctrl(), forward), std::vector<HTREEITEM>(expected.rbegin(), expected.rend()));
            EXPECT_EQ(env.Ctrl().GetPrevSiblingItem(expected.front()), nullptr);
        }
        // Shown rows follow the same order (the back links place a row after its previous
        // sibling's subtree).
        if (parent != TVI_ROOT) {
            // Only the folder pass checks rows. The folder is then the second root item, in row 1,
            // so its five children are expected in rows 2 to 6.
            env.Send(TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(folder));
            const LRESULT folderRow = env.Send(TLM_GETITEMROW, 0, reinterpret_cast<LPARAM>(folder));
            ASSERT_GE(folderRow, 0);
            for (std::size_t i = 0; i < expected.size(); ++i)
                EXPECT_EQ(env.Send(TLM_GETROWITEM, 0, folderRow + 1 + static_cast<LPARAM>(i)),
                          static_cast<LRESULT>(U(expected[i])));
        }
    }
}

TEST(TreeListItems, SortedInsertionPutsEqualTextsBehind)
{
    TreeListTestEnv env(kItemStyle, 300, 200);
    HTREEITEM upper = env.Insert("A");
    HTREEITEM b = env.Insert("b");
    // "a" compares equal to "A" without regard to case and goes behind it, before "b".
    HTREEITEM lower = env.Insert("a", TVI_ROOT, TVI_SORT);
    HTREEITEM c = env.Insert("c", TVI_ROOT, TVI_SORT);
    // "0" sorts before the letters and so becomes the new first root item, giving 0, A, a, b, c.
    HTREEITEM first = env.Insert("0", TVI_ROOT, TVI_SORT);
    std::vector<HTREEITEM> order;
    for (HTREEITEM h = env.Ctrl().GetRootItem(); h; h = env.Ctrl().GetNextSiblingItem(h))
        order.push_back(h);
    EXPECT_EQ(order, (std::vector<HTREEITEM>{first, upper, lower, b, c}));
}

TEST(TreeListItems, HandlesAreNotReusedUntilTheCounterWraps)
{
    TreeListTestEnv env(kItemStyle, 300, 200);
    HTREEITEM one = env.Insert("1");
    env.Insert("2");
    // Handles are small numbers counted up from 1, not addresses.
    EXPECT_EQ(U(one), 1u);
    EXPECT_EQ(env.Send(TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(one)), 1);
    // Handle 1 is free again at this point, but the counter goes on to 3, so an old copy of handle
    // 1 cannot name the new item.
    EXPECT_EQ(U(env.Insert("3")), 3u);
    // 64 handles fit the first table; the 65th insertion grows it and carries on.
    for (int i = 0; i < 70; ++i)
        ASSERT_NE(env.Insert("x"), nullptr);
    // Items "2" and "3" are left from before the loop, and 70 more make 72. Growing the table must
    // keep the earlier ones.
    EXPECT_EQ(env.Send(TVM_GETCOUNT), 72);
}

TEST(TreeListItems, StaleAndNullHandlesAreRefused)
{
    TreeListTestEnv env(kItemStyle, 300, 200);
    HTREEITEM a = env.Insert("a");
    env.Send(TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(a));
    // Four kinds of bad handle: one already deleted, null, a small number not yet given out, and
    // one far beyond the size of the table.
    const HTREEITEM bad[] = {a, nullptr, reinterpret_cast<HTREEITEM>(999), reinterpret_cast<HTREEITEM>(0x7FFFFFFF)};
    for (HTREEITEM h : bad) {
        SCOPED_TRACE(U(h));
        TVITEMA tv{};
        tv.mask = TVIF_TEXT | TVIF_PARAM;
        tv.hItem = h;
        EXPECT_EQ(env.Send(TVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&tv)), 0);
        // The refusal value depends on the message: setting an item and asking for its row give
        // -1, the other messages here give 0.
        EXPECT_EQ(env.Send(TVM_SETITEMA, 0, reinterpret_cast<LPARAM>(&tv)), -1);
        EXPECT_EQ(env.Send(TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(h)), 0);
        EXPECT_EQ(env.Send(TVM_EDITLABELA, 0, reinterpret_cast<LPARAM>(h)), 0);
        EXPECT_EQ(env.Send(TVM_ENSUREVISIBLE, 0, reinterpret_cast<LPARAM>(h)), 0);
        EXPECT_EQ(env.Send(TLM_GETITEMROW, 0, reinterpret_cast<LPARAM>(h)), -1);
        // A null rectangle is passed along with the bad handle first, then a real one, and both
        // calls have to fail.
        EXPECT_FALSE(env.Ctrl().GetItemRect(h, nullptr, FALSE));
        RECT r{};
        EXPECT_FALSE(env.Ctrl().GetItemRect(h, &r, FALSE));
        EXPECT_EQ(env.Send(TVM_GETNEXTITEM, TVGN_CHILD, reinterpret_cast<LPARAM>(h)), 0);
    }
    // Null structures too.
    EXPECT_EQ(env.Send(TVM_INSERTITEMA, 0, 0), 0);
    EXPECT_EQ(env.Send(TVM_GETITEMA, 0, 0), 0);
    EXPECT_EQ(env.Send(TVM_HITTEST, 0, 0), 0);
    EXPECT_EQ(env.Send(TLM_INSERTCOLUMN, 0, 0), -1);
    // A stale parent refuses the insertion.
    EXPECT_EQ(env.Insert("child", a), nullptr);
}

TEST(TreeListItems, DeletionNotifiesChildrenFirst)
{
    TreeListTestEnv env(kItemStyle, 300, 200);
    HTREEITEM a = env.Insert("a");
    HTREEITEM a1 = env.Insert("a1", a);
    HTREEITEM a2 = env.Insert("a2", a);
    env.notes.clear();
    // Deleting a parent takes its subtree along. The notes come in sibling order and the parent
    // last, a1, a2, a, so the owner can release data of the children while the parent's is still
    // there.
    EXPECT_EQ(env.Send(TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(a)), 1);
    ASSERT_EQ(env.notes.size(), 3u);
    EXPECT_EQ(env.notes[0].item, U(a1));
    EXPECT_EQ(env.notes[1].item, U(a2));
    EXPECT_EQ(env.notes[2].item, U(a));
    for (const auto& n : env.notes)
        EXPECT_EQ(n.code, TVN_DELETEITEM);
    EXPECT_EQ(env.Send(TVM_GETCOUNT), 0);
}

TEST(TreeListItems, ExpansionNotifiesAndMayBeRefused)
{
    TreeListTestEnv env(kItemStyle, 300, 200);
    HTREEITEM a = env.Insert("a");
    env.Insert("a1", a);
    env.notes.clear();
    // The item is collapsed, so the toggle expands it.
    EXPECT_EQ(env.Send(TVM_EXPAND, TVE_TOGGLE, reinterpret_cast<LPARAM>(a)), 1);
    EXPECT_EQ(env.Codes(), (std::vector<UINT>{TVN_ITEMEXPANDING, TVN_ITEMEXPANDED}));
    // The notification reports the direction the toggle came to, not TVE_TOGGLE itself.
    EXPECT_EQ(env.notes[0].action, static_cast<UINT>(TVE_EXPAND));
    EXPECT_TRUE(env.Send(TVM_GETITEMSTATE, reinterpret_cast<WPARAM>(a)) & TVIS_EXPANDED);
    // A nonzero answer to TVN_ITEMEXPANDING forbids the change. The message then returns 0 and the
    // item stays expanded.
    env.answer = [](const TreeListNote& n, NMHDR*) { return n.code == TVN_ITEMEXPANDING ? 1 : 0; };
    EXPECT_EQ(env.Send(TVM_EXPAND, TVE_COLLAPSE, reinterpret_cast<LPARAM>(a)), 0);
    EXPECT_TRUE(env.Send(TVM_GETITEMSTATE, reinterpret_cast<WPARAM>(a)) & TVIS_EXPANDED);
    // The refusal has to be lifted first, or the collapse below would be stopped as well.
    env.answer = nullptr;
    // Collapse and reset deletes the children, each with its notification.
    env.notes.clear();
    EXPECT_EQ(env.Send(TVM_EXPAND, TVE_COLLAPSE | TVE_COLLAPSERESET, reinterpret_cast<LPARAM>(a)), 1);
    // The child is deleted only after TVN_ITEMEXPANDED, when the collapse is already complete. The
    // parent itself remains, hence the count of 1.
    EXPECT_EQ(env.Codes(), (std::vector<UINT>{TVN_ITEMEXPANDING, TVN_ITEMEXPANDED, TVN_DELETEITEM}));
    EXPECT_EQ(env.Send(TVM_GETCOUNT), 1);
}

TEST(TreeListItems, SelectionNotifiesAndARefusalKeepsTheCaret)
{
    TreeListTestEnv env(kItemStyle, 300, 200);
    HTREEITEM a = env.Insert("a");
    HTREEITEM b = env.Insert("b");
    env.notes.clear();
    EXPECT_EQ(env.Send(TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(a)), 1);
    EXPECT_EQ(env.Codes(), (std::vector<UINT>{TVN_SELCHANGING, TVN_SELCHANGED}));
    EXPECT_EQ(env.notes[0].item, U(a));
    // There was no caret before, so the old item is 0.
    EXPECT_EQ(env.notes[0].oldItem, 0u);
    // The parent now refuses at the "changing" stage, before the caret moves. Both the caret and
    // the selected state have to stay on a, and b must not be left half selected.
    env.answer = [](const TreeListNote& n, NMHDR*) { return n.code == TVN_SELCHANGING ? 1 : 0; };
    EXPECT_EQ(env.Send(TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(b)), 0);
    EXPECT_EQ(env.Ctrl().GetSelectedItem(), a);
    EXPECT_TRUE(env.Send(TVM_GETITEMSTATE, reinterpret_cast<WPARAM>(a)) & TVIS_SELECTED);
    EXPECT_FALSE(env.Send(TVM_GETITEMSTATE, reinterpret_cast<WPARAM>(b)) & TVIS_SELECTED);
}

TEST(TreeListItems, AParentDeletingTheItemInsideANotificationEndsTheOperation)
{
    TreeListTestEnv env(kItemStyle, 300, 200);
    HTREEITEM a = env.Insert("a");
    HTREEITEM tree = reinterpret_cast<HTREEITEM>(env.Tree());
    (void)tree;
    HWND hwnd = env.Tree();
    // The item disappears while TVM_SELECTITEM is still working on it, so the control cannot go on
    // using it once the notification returns. The deletion sends its own TVN_DELETEITEM through
    // this same function; the code check lets that pass, so the recursion ends there.
    env.answer = [hwnd](const TreeListNote& n, NMHDR*) {
        if (n.code == TVN_SELCHANGING)
            SendMessageW(hwnd, TVM_DELETEITEM, 0, static_cast<LPARAM>(n.item)); // re-entry
        // Zero permits the selection. The 0 expected from TVM_SELECTITEM therefore comes from the
        // missing item and not from a refusal by the parent.
        return LRESULT{0};
    };
    EXPECT_EQ(env.Send(TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(a)), 0);
    EXPECT_EQ(env.Send(TVM_GETCOUNT), 0);
    EXPECT_EQ(env.Ctrl().GetSelectedItem(), nullptr);
}

TEST(TreeListItems, ControlClickAddsToAMultipleSelection)
{
    TreeListTestEnv env(kItemStyle, 300, 200);
    // The first value is the mask of bits to change and the second their new state, so other
    // extended styles stay as they are.
    env.Send(TVM_SETEXTENDEDSTYLE, TVS_EX_MULTISELECT, TVS_EX_MULTISELECT);
    HTREEITEM a = env.Insert("aaaa");
    HTREEITEM b = env.Insert("bbbb");
    RECT ra{}, rb{};
    // TRUE asks for the label's rectangle only; the clicks below land a few pixels inside it.
    ASSERT_TRUE(env.Ctrl().GetItemRect(a, &ra, TRUE));
    ASSERT_TRUE(env.Ctrl().GetItemRect(b, &rb, TRUE));
    env.Send(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(ra.left + 2, ra.top + 4));
    env.Send(WM_LBUTTONUP, 0, MAKELPARAM(ra.left + 2, ra.top + 4));
    // Control is reported twice, in the key state and as MK_CONTROL in the mouse messages, so that
    // both agree as in a real click.
    ZorvSetKeyHeld(VK_CONTROL, true);
    env.Send(WM_LBUTTONDOWN, MK_LBUTTON | MK_CONTROL, MAKELPARAM(rb.left + 2, rb.top + 4));
    env.Send(WM_LBUTTONUP, MK_CONTROL, MAKELPARAM(rb.left + 2, rb.top + 4));
    EXPECT_TRUE(env.Send(TVM_GETITEMSTATE, reinterpret_cast<WPARAM>(a)) & TVIS_SELECTED);
    EXPECT_TRUE(env.Send(TVM_GETITEMSTATE, reinterpret_cast<WPARAM>(b)) & TVIS_SELECTED);
    // Starting from TVI_ROOT finds the first selected item; starting from an item finds the next
    // selected one behind it.
    EXPECT_EQ(env.Send(TVM_GETNEXTITEM, TVGN_NEXTSELECTED, reinterpret_cast<LPARAM>(TVI_ROOT)), static_cast<LRESULT>(U(a)));
    EXPECT_EQ(env.Send(TVM_GETNEXTITEM, TVGN_NEXTSELECTED, reinterpret_cast<LPARAM>(a)), static_cast<LRESULT>(U(b)));
    // Control-clicking a selected item takes it out of the selection.
    env.Send(WM_LBUTTONDOWN, MK_LBUTTON | MK_CONTROL, MAKELPARAM(ra.left + 2, ra.top + 4));
    ZorvSetKeyHeld(VK_CONTROL, false);
    // No button-up was sent, so the item has to leave the selection on the press itself.
    EXPECT_FALSE(env.Send(TVM_GETITEMSTATE, reinterpret_cast<WPARAM>(a)) & TVIS_SELECTED);
    EXPECT_TRUE(env.Send(TVM_GETITEMSTATE, reinterpret_cast<WPARAM>(b)) & TVIS_SELECTED);
}

TEST(TreeListItems, LimitsOfIndentAndItemHeight)
{
    TreeListTestEnv env(kItemStyle, 300, 200);
    // A setter with its value, then the getter and what it should report after the limits are
    // applied.
    struct Case {
        UINT message;
        int value;
        UINT get;
        int expected;
    };
    // The indent is held within 5 to 64 and the height within 1 to 256. An odd height is rounded
    // down to even, 17 to 16, but the minimum still wins: 0 gives 1, although 1 is odd.
    const Case cases[] = {
        {TVM_SETINDENT, 3, TVM_GETINDENT, 5},
        {TVM_SETINDENT, 100, TVM_GETINDENT, 64},
        {TVM_SETINDENT, 20, TVM_GETINDENT, 20},
        {TVM_SETITEMHEIGHT, 17, TVM_GETITEMHEIGHT, 16},
        {TVM_SETITEMHEIGHT, 0, TVM_GETITEMHEIGHT, 1},
        {TVM_SETITEMHEIGHT, 1000, TVM_GETITEMHEIGHT, 256},
    };
    for (const Case& c : cases) {
        env.Send(c.message, static_cast<WPARAM>(c.value));
        EXPECT_EQ(env.Send(c.get), c.expected) << c.value;
    }
    // This style switches the rounding off, so 17 is kept as it is.
    env.Send(TVM_SETEXTENDEDSTYLE, TVS_EX_NONEVENHEIGHT, TVS_EX_NONEVENHEIGHT);
    env.Send(TVM_SETITEMHEIGHT, 17);
    EXPECT_EQ(env.Send(TVM_GETITEMHEIGHT), 17);
}

TEST(TreeListItems, UserDataSizeIsFixedOnceItemsExist)
{
    TreeListTestEnv env(kItemStyle, 300, 200);
    // 0x1000001 is one byte more than 16 MiB and is refused.
    EXPECT_EQ(env.Send(TLM_SETUSERDATASIZE, 0, 0x1000001), -1);
    EXPECT_EQ(env.Send(TLM_SETUSERDATASIZE, 0, 8), 8);
    HTREEITEM a = env.Insert("a");
    // The item already has a block of 8 bytes, so a new size is turned down with 0 and the old one
    // stays in force.
    EXPECT_EQ(env.Send(TLM_SETUSERDATASIZE, 0, 16), 0);
    EXPECT_EQ(env.Send(TLM_GETUSERDATASIZE), 8);
    // The message returns the address of the item's own block, which the caller may read directly.
    auto* data = reinterpret_cast<BYTE*>(env.Send(TLM_GETUSERDATA, 0, reinterpret_cast<LPARAM>(a)));
    ASSERT_NE(data, nullptr);
    // Index 7 is the last of the 8 bytes; a new item's block starts out zeroed.
    EXPECT_EQ(data[7], 0);
}

TEST(TreeListColumns, ColumnsAndCellTexts)
{
    TreeListTestEnv env(kItemStyle, 300, 200);
    // Without a width the columns are auto-width, so the 300 pixels of the control give each of
    // the three 100. InsertColumn returns the index it used.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(env.Ctrl().InsertColumn(i, i == 0 ? "Contents" : i == 1 ? "Value" : "Attribute"), i);
    EXPECT_EQ(env.Send(TLM_GETCOLUMNCOUNT), 3);
    EXPECT_NE(env.Send(TLM_GETHEADER), 0);
    // Auto-width columns share the width, the last taking the remainder.
    EXPECT_EQ(env.Send(TLM_GETCOLUMNWIDTH, 0), 100);
    EXPECT_EQ(env.Send(TLM_GETCOLUMNWIDTH, 1), 100);
    EXPECT_EQ(env.Send(TLM_GETCOLUMNWIDTH, 2), 100);
    HTREEITEM a = env.Insert("ATTRIBUTE");
    EXPECT_EQ(env.Ctrl().SetItemText(a, 1, "12.5"), 0);
    EXPECT_EQ(env.Ctrl().SetItemText(a, 2, "W"), 0);
    // The columns are 0 to 2, so 3 is one past the end.
    EXPECT_EQ(env.Ctrl().SetItemText(a, 3, "no such column"), -1);
    EXPECT_EQ(env.Text(a, 1), "12.5");
    EXPECT_EQ(env.Text(a, 2), "W");
    EXPECT_EQ(std::string(env.Ctrl().GetItemText(a, 1)), "12.5");
    // A null text empties the cell.
    EXPECT_EQ(env.Ctrl().SetItemText(a, 2, nullptr), 0);
    EXPECT_EQ(env.Text(a, 2), "");
    // A short buffer takes what fits and a terminating zero.
    env.Ctrl().SetItemText(a, 1, "0123456789");
    // Filled with x so that a missing terminator would show up in the comparison.
    char small[4] = {'x', 'x', 'x', 'x'};
    TVITEMA tv{};
    tv.mask = TVIF_TEXT | TVIF_SUBITEM;
    tv.hItem = a;
    // With TVIF_SUBITEM set, cChildren carries the column number and not a count of children.
    tv.cChildren = 1;
    tv.pszText = small;
    // The size includes the terminator: of "0123456789" three characters fit, "012", and the
    // fourth byte is the zero.
    tv.cchTextMax = 4;
    EXPECT_EQ(env.Send(TVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&tv)), 1);
    EXPECT_STREQ(small, "012");
}

TEST(TreeListColumns, TheThirtyThirdColumnIsRefused)
{
    TreeListTestEnv env(kItemStyle, 300, 200);
    // Indexes 0 to 31 are accepted, which makes 32 columns the limit.
    for (int i = 0; i < 32; ++i)
        ASSERT_EQ(env.Ctrl().InsertColumn(i, "c"), i);
    EXPECT_EQ(env.Ctrl().InsertColumn(32, "c"), -1);
    // Deleting the last columns down to none removes the header.
    for (int i = 31; i >= 0; --i)
        EXPECT_EQ(env.Ctrl().DeleteColumn(i), TRUE);
    EXPECT_EQ(env.Send(TLM_GETHEADER), 0);
    EXPECT_EQ(env.Ctrl().DeleteColumn(0), FALSE);
}

TEST(TreeListGeometry, ItemRectanglesFollowRowsHeaderAndColumns)
{
    // Room for five rows of 16 pixels below a header of 17.
    TreeListTestEnv env(kItemStyle, 300, 16 * 5 + 17);
    env.Ctrl().InsertColumn(0, "a", LVCFMT_LEFT, 120);
    env.Ctrl().InsertColumn(1, "b", LVCFMT_LEFT, 80);
    std::vector<HTREEITEM> items;
    for (int i = 0; i < 10; ++i)
        items.push_back(env.Insert("row"));
    RECT r{};
    ASSERT_TRUE(env.Ctrl().GetItemRect(items[0], &r, FALSE));
    EXPECT_EQ(r.top, 17);
    EXPECT_EQ(r.bottom, 33);
    EXPECT_EQ(r.left, 0);
    // The row spans the whole width of the control, although the two columns end at 120 + 80 =
    // 200.
    EXPECT_EQ(r.right, 300);
    ASSERT_TRUE(env.Ctrl().GetItemRect(items[2], &r, TRUE));
    EXPECT_EQ(r.top, 17 + 32);
    EXPECT_EQ(r.left, 19); // one indent step for the lines at the root
    // One column: 0x80 in the low byte, the column in the top byte.
    std::memcpy(&r, &items[1], sizeof(HTREEITEM));
    EXPECT_EQ(env.Send(TVM_GETITEMRECT, 0x80 | (1u << 24), reinterpret_cast<LPARAM>(&r)), 1);
    // Column 1 starts where the 120 pixels of column 0 end and is 80 wide.
    EXPECT_EQ(r.left, 120);
    EXPECT_EQ(r.right, 200);
    // Rows below the page are not on screen.
    EXPECT_FALSE(env.Ctrl().GetItemRect(items[6], &r, FALSE));
    // The combined value is zero only if all four sides are, so a failed call has to clear the
    // rectangle and not leave the last result in it.
    EXPECT_EQ(r.left | r.top | r.right | r.bottom, 0);
    // Hit tests name the label and the cell.
    UINT flags = 0;
    // y is 41, the middle of row 1, and x 21 is just inside the label, which starts at 19.
    EXPECT_EQ(env.Ctrl().HitTest(POINT{21, 17 + 16 + 8}, &flags), items[1]);
    EXPECT_EQ(flags, static_cast<UINT>(TVHT_ONITEMLABEL));
    EXPECT_EQ(env.Ctrl().HitTest(POINT{150, 17 + 8}, &flags), items[0]);
    // x 150 lies in column 1, and the top byte of the flags holds that column's number.
    EXPECT_EQ(flags >> 24, 1u);
    // y 5 is inside the header, which counts as above the items.
    EXPECT_EQ(env.Ctrl().HitTest(POINT{150, 5}, &flags), nullptr);
    EXPECT_EQ(flags, static_cast<UINT>(TVHT_ABOVE));
}

TEST(TreeListColours, SlotsAreSetAndResetToDefaults)
{
    TreeListTestEnv env(kItemStyle, 300, 200);
    const LRESULT background = env.Send(TVM_GETBKCOLOR, 0);
    // wParam picks the colour slot, and the setter returns the colour it replaces.
    EXPECT_EQ(env.Send(TVM_SETBKCOLOR, 0, RGB(1, 2, 3)), background);
    EXPECT_EQ(env.Send(TVM_GETBKCOLOR, 0), static_cast<LRESULT>(RGB(1, 2, 3)));
    // Slot 11 is out of range; -1 reports that.
    EXPECT_EQ(env.Send(TVM_SETBKCOLOR, 11, RGB(1, 2, 3)), -1);
    // The value -1 is not stored as a colour but brings the slot's default back.
    env.Send(TVM_SETBKCOLOR, 0, static_cast<LPARAM>(static_cast<COLORREF>(-1)));
    EXPECT_EQ(env.Send(TVM_GETBKCOLOR, 0), background);
    HTREEITEM a = env.Insert("a");
    // Here -1 does not mean failure: the read that follows finds the colour stored.
    EXPECT_EQ(env.Send(TLM_SETITEMTEXTCOLOR, reinterpret_cast<WPARAM>(a), RGB(9, 9, 9)), -1);
    EXPECT_EQ(env.Send(TLM_GETITEMTEXTCOLOR, reinterpret_cast<WPARAM>(a), 0), static_cast<LRESULT>(RGB(9, 9, 9)));
}

} // namespace
