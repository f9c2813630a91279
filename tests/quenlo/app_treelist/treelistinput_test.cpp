// The tree-list control's input: the in-place editor, the label tip, keys and the wheel.
#include <gtest/gtest.h>

#include "app/panes/treelist/treelistwnd.h"
#include "treelisttestenv.h"
#include "win/zorvinput.h"

namespace {

// TVS_HASBUTTONS together with TVS_LINESATROOT gives root items a button, which the drag test at
// the end clicks.
constexpr DWORD kStyle = TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_EDITLABELS;

TEST(TreeListEditing, WithoutColumnsNoEditorStarts)
{
    TreeListTestEnv env(kStyle, 300, 200);
    HTREEITEM a = env.Insert("a");
    // The style allows label editing, yet without an InsertColumn call the message answers 0
    // instead of an editor window.
    EXPECT_EQ(env.Send(TVM_EDITLABELA, 0, reinterpret_cast<LPARAM>(a)), 0);
}

TEST(TreeListEditing, ConfirmCancelAndARefusingParent)
{
    TreeListTestEnv env(kStyle, 300, 200);
    env.Ctrl().InsertColumn(0, "Contents");
    env.Ctrl().InsertColumn(1, "Value");
    HTREEITEM a = env.Insert("name");
    env.Ctrl().SetItemText(a, 1, "old");
    // One editing round: the key that ends it, the parent's answer to TVN_ENDLABELEDIT, the cell's
    // text afterwards, and whether that notification carried a text.
    struct Case {
        WPARAM key;
        LRESULT answer;
        const char* expected;
        bool textSent;
    };
    // The rows share one item, so the cell carries over: "old" becomes "new" in the first row and
    // stays "new" in the others. In the Escape row the typed text equals the cell's, so textSent
    // is what tells a cancel from a confirm. The last row types "refused", which the parent's
    // answer 1 keeps out of the cell.
    const Case cases[] = {
        {VK_RETURN, 0, "new", true},
        {VK_ESCAPE, 0, "new", false},
        {VK_RETURN, 1, "new", true},
    };
    for (const Case& c : cases) {
        env.notes.clear();
        env.answer = [&c](const TreeListNote& n, NMHDR*) { return n.code == TVN_ENDLABELEDIT ? c.answer : 0; };
        // The column goes in wParam and the item in lParam; the result is the editor's window.
        auto editor = reinterpret_cast<HWND>(env.Send(TVM_EDITLABELA, 1, reinterpret_cast<LPARAM>(a)));
        ASSERT_NE(editor, nullptr);
        EXPECT_EQ(env.Send(TVM_GETEDITCONTROL), reinterpret_cast<LRESULT>(editor));
        SetWindowTextW(editor, c.answer ? L"refused" : L"new");
        SendMessageW(editor, WM_KEYDOWN, c.key, 0);
        ASSERT_FALSE(env.notes.empty());
        // The end notification has to be the last one the key causes, as only the newest note is
        // looked at.
        const TreeListNote& end = env.notes.back();
        EXPECT_EQ(end.code, TVN_ENDLABELEDIT);
        EXPECT_EQ(end.column, 1);
        EXPECT_EQ(end.hasText, c.textSent);
        EXPECT_EQ(env.Text(a, 1), c.expected);
        EXPECT_FALSE(IsWindowVisible(editor));
    }
    // The begin notification came first, with the old text.
    env.notes.clear();
    // With no answer function the parent replies 0 to everything again.
    env.answer = nullptr;
    env.Send(TVM_EDITLABELA, 1, reinterpret_cast<LPARAM>(a));
    ASSERT_FALSE(env.notes.empty());
    EXPECT_EQ(env.notes.back().code, TVN_BEGINLABELEDIT);
    EXPECT_EQ(env.notes.back().text, "new");
}

TEST(TreeListTips, ACutOffLabelShowsItsTipUntilTheMouseLeaves)
{
    TreeListTestEnv env(kStyle, 300, 200);
    // 60 pixels are too few for the long label but enough for "ab", so only the first item needs a
    // tip.
    env.Ctrl().InsertColumn(0, "Contents", LVCFMT_LEFT, 60);
    env.Ctrl().InsertColumn(1, "Value", LVCFMT_LEFT, 200);
    HTREEITEM longOne = env.Insert("a rather long label that is cut off");
    HTREEITEM shortOne = env.Insert("ab");
    auto tip = reinterpret_cast<HWND>(env.Send(TVM_GETTOOLTIPS));
    ASSERT_NE(tip, nullptr);
    RECT r{};
    ASSERT_TRUE(env.Ctrl().GetItemRect(shortOne, &r, TRUE));
    // The short label is hovered first, to show that a label which fits leaves the tip hidden.
    env.Send(WM_MOUSEMOVE, 0, MAKELPARAM(r.left + 2, r.top + 4));
    EXPECT_FALSE(IsWindowVisible(tip));
    ASSERT_TRUE(env.Ctrl().GetItemRect(longOne, &r, TRUE));
    env.Send(WM_MOUSEMOVE, 0, MAKELPARAM(r.left + 2, r.top + 4));
    EXPECT_TRUE(IsWindowVisible(tip));
    wchar_t text[100] = {};
    GetWindowTextW(tip, text, 100);
    EXPECT_STREQ(text, L"a rather long label that is cut off");
    // A timer tick with the cursor elsewhere hides it.
    SetCursorPos(250, 190);
    // Sending the tick directly spares the test a wait for the real timer.
    env.Send(WM_TIMER, TREELIST_TIP_TIMER, 0);
    EXPECT_FALSE(IsWindowVisible(tip));
}

TEST(TreeListKeys, ControlPageDownScrollsAndTheWheelMovesTwoRowsANotch)
{
    // Without columns there is no header, so 160 pixels hold 160 / 16 = 10 rows.
    TreeListTestEnv env(kStyle, 300, 160);
    for (int i = 0; i < 100; ++i)
        env.Insert("row");
    ASSERT_EQ(env.Send(TVM_GETVISIBLECOUNT), 10);
    // WM_KEYDOWN has no field for modifiers, so Control is set in the key state and released right
    // after the message.
    ZorvSetKeyHeld(VK_CONTROL, true);
    env.Send(WM_KEYDOWN, VK_NEXT, 0);
    ZorvSetKeyHeld(VK_CONTROL, false);
    HTREEITEM first = env.Ctrl().GetFirstVisibleItem();
    // A page is one row less than the ten visible: row 9, the last one shown before, is now the
    // first.
    EXPECT_EQ(env.Send(TLM_GETITEMROW, 0, reinterpret_cast<LPARAM>(first)), 9);
    // A positive 120 is one notch away from the user, so the view goes up from row 9 to row 7.
    env.Send(WM_MOUSEWHEEL, MAKEWPARAM(0, 120), 0);
    first = env.Ctrl().GetFirstVisibleItem();
    EXPECT_EQ(env.Send(TLM_GETITEMROW, 0, reinterpret_cast<LPARAM>(first)), 7);
    // Without a caret, Down selects row 1; then TVN_KEYDOWN follows.
    env.notes.clear();
    env.Send(WM_KEYDOWN, VK_DOWN, 0);
    // Scrolling set no caret, so Down counts from row 0 and not from row 7 at the top of the view.
    EXPECT_EQ(env.Send(TLM_GETITEMROW, 0, reinterpret_cast<LPARAM>(env.Ctrl().GetSelectedItem())), 1);
    ASSERT_FALSE(env.notes.empty());
    EXPECT_EQ(env.notes.back().code, TVN_KEYDOWN);
}

TEST(TreeListMouse, ButtonClickTogglesWithoutSelectingAndDragStartsOnce)
{
    TreeListTestEnv env(kStyle, 300, 200);
    HTREEITEM a = env.Insert("parent");
    env.Insert("child", a);
    env.notes.clear();
    // The button of a root item with lines at the root: x 7, the row's middle.
    env.Send(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(7, 8));
    EXPECT_TRUE(env.Send(TVM_GETITEMSTATE, reinterpret_cast<WPARAM>(a)) & TVIS_EXPANDED);
    EXPECT_EQ(env.Ctrl().GetSelectedItem(), nullptr);
    env.Send(WM_LBUTTONUP, 0, MAKELPARAM(7, 8));
    env.notes.clear();
    // x 25 is past the 19 pixel indent and so on the label, where a press does select.
    env.Send(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(25, 8));
    EXPECT_EQ(env.Ctrl().GetSelectedItem(), a);
    env.Send(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(26, 8));
    env.Send(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(27, 8));
    std::vector<UINT> codes = env.Codes();
    // The second move comes with the button still down and must not start another drag.
    EXPECT_EQ(std::count(codes.begin(), codes.end(), TVN_BEGINDRAG), 1);
    // The click's notifications: selection first, then NM_CLICK.
    EXPECT_EQ(codes[0], TVN_SELCHANGING);
    EXPECT_EQ(codes[1], TVN_SELCHANGED);
    EXPECT_EQ(codes[2], NM_CLICK);
}

} // namespace
