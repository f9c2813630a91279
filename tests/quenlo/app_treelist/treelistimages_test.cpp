// The pictures the tree-list control makes itself: its own check boxes and the drag image of a cell;
// the line pen and default fonts that every control shares.
#include <gtest/gtest.h>

#include "app/panes/treelist/treelistshared.h"
#include "app/panes/treelist/treelistwnd.h"
#include "mfcui/cimagelist.h"
#include "treelisttestenv.h"

#include <QColor>
#include <QImage>

#include <string>

namespace {

constexpr DWORD kCheckBoxStyle = TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_CHECKBOXES;

CImageList* StateImages(const TreeListTestEnv& env)
{
    return CImageList::FromHandle(reinterpret_cast<HIMAGELIST>(env.Send(TVM_GETIMAGELIST, TVSIL_STATE)));
}

UINT StateImage(const TreeListTestEnv& env, HTREEITEM item)
{
    return (static_cast<UINT>(env.Send(TVM_GETITEMSTATE, reinterpret_cast<WPARAM>(item), TVIS_STATEIMAGEMASK)) >> 12) & 0xF;
}

// A new window style, and the message that tells the control (WM_STYLECHANGED).
void SetStyle(TreeListTestEnv& env, DWORD style)
{
    SetWindowLongW(env.Tree(), GWL_STYLE, static_cast<LONG>(style));
    env.Send(0x007D, static_cast<WPARAM>(GWL_STYLE), 0);
}

TEST(TreeListCheckBoxes, TheControlDrawsItsOwnAndAClickTogglesThem)
{
    TreeListTestEnv env(WS_CHILD | WS_VISIBLE | kCheckBoxStyle, 300, 200);
    CImageList* own = StateImages(env);
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(own->GetImageCount(), 3);
    int cx = 0, cy = 0;
    own->GetIconSize(&cx, &cy);
    EXPECT_EQ(cx, 16);
    EXPECT_EQ(cy, 16);
    // Image 0 is empty; 1 a box with a plain inside; 2 the box with its tick.
    const QImage empty = own->ZorvImage(0), unchecked = own->ZorvImage(1), checked = own->ZorvImage(2);
    EXPECT_EQ(qAlpha(empty.pixel(8, 8)), 0);
    EXPECT_EQ(qAlpha(unchecked.pixel(1, 0)), 0);  // outside the box: the mask colour
    EXPECT_NE(qAlpha(unchecked.pixel(1, 2)), 0);  // its frame
    EXPECT_EQ(QColor(unchecked.pixel(6, 8)), QColor(unchecked.pixel(8, 8)));
    EXPECT_NE(QColor(checked.pixel(6, 10)), QColor(unchecked.pixel(6, 10)));

    // A new item is unchecked; a click on its box checks it, another one clears it.
    HTREEITEM item = env.Insert("item");
    EXPECT_EQ(StateImage(env, item), 1u);
    RECT text{};
    *reinterpret_cast<HTREEITEM*>(&text) = item;
    ASSERT_TRUE(env.Send(TVM_GETITEMRECT, TRUE, reinterpret_cast<LPARAM>(&text)));
    const LPARAM box = MAKELPARAM(text.left - 8, (text.top + text.bottom) / 2);
    env.Send(WM_LBUTTONDOWN, MK_LBUTTON, box);
    env.Send(WM_LBUTTONUP, 0, box);
    EXPECT_EQ(StateImage(env, item), 2u);
    env.Send(WM_LBUTTONDOWN, MK_LBUTTON, box);
    env.Send(WM_LBUTTONUP, 0, box);
    EXPECT_EQ(StateImage(env, item), 1u);

    // A list of the caller's replaces them; taking it away brings them back; so does the style.
    CImageList mine;
    ASSERT_TRUE(mine.Create(12, 12, ILC_COLOR24, 2, 0));
    env.Send(TVM_SETIMAGELIST, TVSIL_STATE, reinterpret_cast<LPARAM>(mine.GetSafeHandle()));
    EXPECT_EQ(StateImages(env), &mine);
    env.Send(TVM_SETIMAGELIST, TVSIL_STATE, 0);
    ASSERT_NE(StateImages(env), nullptr);
    EXPECT_EQ(StateImages(env)->GetImageCount(), 3);
    SetStyle(env, WS_CHILD | WS_VISIBLE | (kCheckBoxStyle & ~static_cast<DWORD>(TVS_CHECKBOXES)));
    EXPECT_EQ(StateImages(env), nullptr);
    SetStyle(env, WS_CHILD | WS_VISIBLE | kCheckBoxStyle);
    EXPECT_NE(StateImages(env), nullptr);
}

TEST(TreeListDragImage, OnePictureOfTheCellWithinTheLimits)
{
    TreeListTestEnv env(WS_CHILD | WS_VISIBLE | TVS_HASBUTTONS, 300, 200);
    HTREEITEM item = env.Insert("drag me");
    HTREEITEM wide = env.Insert(std::string(200, 'W').c_str());

    struct Case {
        const char* name;
        HTREEITEM item;
        int column;
        bool made;
    };
    const Case cases[] = {
        {"a label", item, 0, true},
        {"a label wider than the limit", wide, 0, true},
        {"no item", nullptr, 0, false},
        {"a column the control does not have", item, 5, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto list = reinterpret_cast<HIMAGELIST>(env.Send(TVM_CREATEDRAGIMAGE, c.column, reinterpret_cast<LPARAM>(c.item)));
        EXPECT_EQ(list != nullptr, c.made);
        if (!list)
            continue;
        CImageList* images = CImageList::FromHandle(list);
        ASSERT_NE(images, nullptr);
        EXPECT_EQ(images->GetImageCount(), 1);
        int cx = 0, cy = 0;
        images->GetIconSize(&cx, &cy);
        EXPECT_LE(cx, 240);
        EXPECT_GT(cx, 0);
        EXPECT_LE(cy, 32);
        if (c.item == wide) {
            EXPECT_EQ(cx, 240);
        }
        // The key colour is transparent; the text is drawn.
        const QImage picture = images->ZorvImage(0);
        bool drawn = false;
        for (int x = 0; x < picture.width() && !drawn; ++x)
            for (int y = 0; y < picture.height() && !drawn; ++y)
                drawn = qAlpha(picture.pixel(x, y)) != 0;
        EXPECT_TRUE(drawn);
        EXPECT_EQ(qAlpha(picture.pixel(picture.width() - 1, 0)), 0);
        EXPECT_TRUE(ImageList_Destroy(list));
    }
    // A cell that was never given: "????", four text heights wide.
    env.Ctrl().InsertColumn(0, "Contents");
    env.Ctrl().InsertColumn(1, "Value");
    auto list = reinterpret_cast<HIMAGELIST>(env.Send(TVM_CREATEDRAGIMAGE, 1, reinterpret_cast<LPARAM>(item)));
    ASSERT_NE(list, nullptr);
    int cx = 0, cy = 0;
    CImageList::FromHandle(list)->GetIconSize(&cx, &cy);
    EXPECT_EQ(cx, 4 * cy);
    EXPECT_TRUE(ImageList_Destroy(list));
    // A list the caller made is no drag image to free.
    CImageList mine;
    ASSERT_TRUE(mine.Create(4, 4, ILC_COLOR24, 1, 0));
    EXPECT_FALSE(ImageList_Destroy(mine.GetSafeHandle()));
}

} // namespace

// Every control draws its lines with one pen, alternate pixels in the button shadow colour, and
// writes with the desktop's icon-title font at normal and bold weight; they live while a control
// does.
TEST(TreeListShared, ControlsShareOneAlternatePenAndTheIconTitleFonts)
{
    TreeListTestEnv env(kCheckBoxStyle & ~TVS_CHECKBOXES, 300, 200);
    const int holders = CTreeListShared::Holders();
    ASSERT_GE(holders, 1);
    const HPEN pen = CTreeListShared::LinePen();
    ASSERT_NE(pen, nullptr);
    HWND second = CreateWindowExW(0, TREELIST_CLASSW, L"", WS_CHILD | WS_VISIBLE | kCheckBoxStyle, 0, 0, 100, 100, env.Parent(),
                                  nullptr, nullptr, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(CTreeListShared::Holders(), holders + 1);
    EXPECT_EQ(CTreeListShared::LinePen(), pen);

    EXTLOGPEN line{};
    ASSERT_GT(GetObjectW(pen, sizeof line, &line), 0);
    EXPECT_EQ(line.elpPenStyle & PS_TYPE_MASK, static_cast<DWORD>(PS_COSMETIC));
    EXPECT_EQ(line.elpPenStyle & PS_STYLE_MASK, static_cast<DWORD>(PS_ALTERNATE));
    EXPECT_EQ(line.elpColor, GetSysColor(COLOR_BTNSHADOW));

    LOGFONTW icon{};
    ASSERT_TRUE(SystemParametersInfoW(SPI_GETICONTITLELOGFONT, sizeof icon, &icon, 0));
    struct Weight {
        HFONT font;
        LONG weight;
    };
    for (const Weight& w : {Weight{CTreeListShared::DefaultFont(), FW_NORMAL}, Weight{CTreeListShared::BoldFont(), FW_BOLD}}) {
        SCOPED_TRACE(w.weight);
        LOGFONTW lf{};
        ASSERT_GT(GetObjectW(w.font, sizeof lf, &lf), 0);
        EXPECT_EQ(std::wstring(lf.lfFaceName), std::wstring(icon.lfFaceName));
        EXPECT_EQ(lf.lfHeight, icon.lfHeight);
        EXPECT_EQ(lf.lfWeight, w.weight);
    }
    DestroyWindow(second);
    EXPECT_EQ(CTreeListShared::Holders(), holders);

    // The lines of the tree: the root's line runs on past its child's row to the next root, one
    // pixel in two.
    HTREEITEM a = env.Insert("a");
    env.Insert("a1", a);
    env.Insert("b");
    env.Send(TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(a));
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, 300, 200);
    ReleaseDC(nullptr, screen);
    HGDIOBJ old = SelectObject(dc, bitmap);
    env.Send(WM_PAINT, reinterpret_cast<WPARAM>(dc), 0);
    RECT child{};
    ASSERT_TRUE(env.Ctrl().GetItemRect(env.Ctrl().GetChildItem(a), &child, FALSE));
    const int x = 7; // the root level's junction: the button offset in the first indent step
    int drawn = 0;
    bool previous = false;
    for (int y = child.top; y < child.bottom; ++y) {
        const bool on = GetPixel(dc, x, y) == GetSysColor(COLOR_BTNSHADOW);
        EXPECT_FALSE(on && previous) << "two pixels in a row at y " << y;
        drawn += on ? 1 : 0;
        previous = on;
    }
    EXPECT_GE(drawn, (child.bottom - child.top) / 2 - 1);
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
}

