// The colour picker: the id tables of the standard row and the palette, picking, the text result,
// the sample box and the "Default BkColor" button.
#include "propertydialogfixture.h"

#include "gdi/zorvwindowdc.h"
#include "zorvdb/dbdialog/dlgcolor.h"
#include "zorvdb/dbdialog/zorvdbpropertyresources.h"
#include "zorvdb/dbobject/zorvdbcolorpalette.h"

#include <QColor>
#include <QImage>

#include <set>

namespace {

using ColorDialogTest = ZorvPropertyDialogTest;

// Each id is turned into an index by getColorIndex, and buttonId goes the other way, from a grid
// cell to an id. The test checks single ids first and then the whole grid of 10 rows by 24
// columns, so both functions have to agree on the same id layout.
TEST(ColorDialogIds, PaletteGridGivesEveryIndexOnce)
{
    struct Case {
        UINT id;
        int index;
    };
    // The ids that give -1 are of three kinds: 8026 and 8397 lie just outside the palette, 8120
    // and 8195 lie inside the range but belong to no swatch, and 8003 is a swatch of the standard
    // row. A plain range check on the id would therefore not be enough.
    for (Case c : {Case{8027, 18}, {8041, 10}, {8046, 19}, {8057, 28}, {8119, 248}, {8219, 20}, {8396, 249},
             {8187, 172}, {8383, 119}, {8026, -1}, {8397, -1}, {8120, -1}, {8195, -1}, {8003, -1}})
        EXPECT_EQ(CDlgColorSub::getColorIndex(c.id), c.index) << c.id;
    std::set<int> indices;
    std::set<UINT> ids;
    for (int row = 0; row < 10; ++row)
        for (int column = 0; column < 24; ++column) {
            ids.insert(CDlgColorSub::buttonId(column, row));
            indices.insert(CDlgColorSub::getColorIndex(CDlgColorSub::buttonId(column, row)));
        }
    // A set drops duplicates, so 240 entries mean that no two cells share an id or an index. With
    // 10 as the smallest and 249 as the largest index, 249 - 10 + 1 = 240 leaves no gap. The
    // second check is an ASSERT because begin and rbegin must not be read on an empty set.
    EXPECT_EQ(ids.size(), 240u);
    ASSERT_EQ(indices.size(), 240u);
    EXPECT_EQ(*indices.begin(), 10);
    EXPECT_EQ(*indices.rbegin(), 249);
}

TEST(ColorDialogIds, StandardRowSwapsTwoPairs)
{
    struct Case {
        UINT id;
        int index;
        int position;
    };
    // Ids 8005 and 8006 sit at positions 3 and 2, the reverse of their id order, and 8014 and 8015
    // sit at 12 and 11 in the same way. The index follows the position, not the id: position 3
    // gives 3 + 1 = 4, and position 12 gives 12 + 241 = 253. Ids on either side of the row give -1
    // for both.
    for (Case c : {Case{8003, 1, 0}, {8005, 4, 3}, {8006, 3, 2}, {8011, 9, 8}, {8014, 253, 12}, {8015, 252, 11},
             {8017, 255, 14}, {8002, -1, -1}, {8018, -1, -1}}) {
        EXPECT_EQ(CDlgColor::getColorIndex(c.id), c.index) << c.id;
        EXPECT_EQ(CDlgColor::rowPosition(c.id), c.position) << c.id;
    }
}

TEST_F(ColorDialogTest, PalettePickSetsTextAndSampleAndOkReturnsIt)
{
    CDlgColor dlg(view);
    QColor sample;
    CStringW shown;
    // The lambda works on the open dialog and has to close it itself with IDOK or IDCANCEL.
    // Whatever is read from child windows must be copied out before that message, because the
    // windows do not outlive the modal run.
    const INT_PTR result = RunModal(dlg, [&] {
        ASSERT_NE(dlg.m_sub.m_hWnd, nullptr);
        Click(dlg.m_sub, 8187);
        shown = Text(dlg, IDC_ZORV_COLOR_TEXT);
        HWND box = ::GetDlgItem(dlg.m_hWnd, IDC_ZORV_COLOR_SAMPLE);
        ::UpdateWindow(box);
        // UpdateWindow has to come first, so that a pending paint is done before the pixel is
        // read. Without a surface the sample stays an invalid QColor, which equals no real colour,
        // and the comparison at the end fails.
        if (QImage* surface = ZorvWindowSurface(box)) sample = surface->pixelColor(surface->width() / 2, surface->height() / 2);
        ::SendMessageW(dlg.m_hWnd, WM_COMMAND, IDOK, 0);
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(shown, CStringW(L"172"));
    EXPECT_EQ(dlg.m_nSelColor, 172);
    EXPECT_EQ(dlg.m_strColor, CStringW(L"172"));
    const COLORREF c = _getColorValueByIndex(172);
    EXPECT_EQ(sample, QColor(GetRValue(c), GetGValue(c), GetBValue(c)));
}

TEST_F(ColorDialogTest, StandardSwatchesArePaintedInTheirColours)
{
    CDlgColor dlg(view);
    std::vector<QColor> seen;
    RunModal(dlg, [&] {
        for (UINT id : {8003u, 8005u, 8015u}) {
            HWND b = ::GetDlgItem(dlg.m_hWnd, static_cast<int>(id));
            ::UpdateWindow(b);
            QImage* surface = ZorvWindowSurface(b);
            // A missing surface still adds an entry, an invalid colour, so the later entries stay
            // lined up with the list of expected indices.
            seen.push_back(surface ? surface->pixelColor(surface->width() / 2, surface->height() / 2) : QColor());
        }
        // The palette swatches are children of the embedded dialog m_sub, so the lookup goes
        // through its window and not through the outer dialog.
        HWND palette = ::GetDlgItem(dlg.m_sub.m_hWnd, 8396);
        ::UpdateWindow(palette);
        QImage* surface = ZorvWindowSurface(palette);
        seen.push_back(surface ? surface->pixelColor(surface->width() / 2, surface->height() / 2) : QColor());
        ::SendMessageW(dlg.m_hWnd, WM_COMMAND, IDCANCEL, 0);
    });
    ASSERT_EQ(seen.size(), 4u);
    int i = 0;
    // Same order as the swatches were read: 8003 is index 1, 8005 is 4, 8015 is 252 and palette
    // button 8396 is 249.
    for (int index : {1, 4, 252, 249}) {
        const COLORREF c = _getColorValueByIndex(index);
        EXPECT_EQ(seen[i++], QColor(GetRValue(c), GetGValue(c), GetBValue(c))) << index;
    }
}

TEST_F(ColorDialogTest, StandardPickThenCancelKeepsThePick)
{
    CDlgColor dlg(view);
    EXPECT_EQ(RunModal(dlg, [&] {
        Click(dlg, 8005);
        ::SendMessageW(dlg.m_hWnd, WM_COMMAND, IDCANCEL, 0);
    }), IDCANCEL);
    // The click itself writes both members, so Cancel has nothing to hold back and does not undo
    // them.
    EXPECT_EQ(dlg.m_nSelColor, 4);
    EXPECT_EQ(dlg.m_strColor, CStringW(L"4"));
    // Reopened, the dialog shows the earlier pick.
    CStringW shown;
    RunModal(dlg, [&] {
        shown = Text(dlg, IDC_ZORV_COLOR_TEXT);
        ::SendMessageW(dlg.m_hWnd, WM_COMMAND, IDCANCEL, 0);
    });
    EXPECT_EQ(shown, CStringW(L"4"));
}

TEST_F(ColorDialogTest, OkWithoutPickGivesEmptyTextAndTypedTextIsTakenAsItIs)
{
    CDlgColor fresh(view);
    EXPECT_EQ(RunModal(fresh, [&] { ::SendMessageW(fresh.m_hWnd, WM_COMMAND, IDOK, 0); }), IDOK);
    // Without a pick the index stays at -1, but the text is empty and not "-1".
    EXPECT_EQ(fresh.m_strColor, CStringW(L""));
    EXPECT_EQ(fresh.m_nSelColor, -1);

    CDlgColor typed(view);
    RunModal(typed, [&] {
        SetText(typed, IDC_ZORV_COLOR_TEXT, L"256");
        ::SendMessageW(typed.m_hWnd, WM_COMMAND, IDOK, 0);
    });
    // 256 is one above 255, the highest index in the tables above, and OK still hands it on.
    // Callers have to check the range themselves.
    EXPECT_EQ(typed.m_strColor, CStringW(L"256"));
}

TEST_F(ColorDialogTest, DefaultBackgroundButtonOnlyWhenAskedAndClosesAsOk)
{
    CDlgColor plain(view);
    bool visible = true;
    RunModal(plain, [&] {
        visible = ::IsWindowVisible(::GetDlgItem(plain.m_hWnd, IDC_ZORV_COLOR_DEFAULT));
        ::SendMessageW(plain.m_hWnd, WM_COMMAND, IDCANCEL, 0);
    });
    EXPECT_FALSE(visible);
    EXPECT_FALSE(plain.m_bDefaultBk);

    CDlgColor asked(view);
    asked.m_bDefaultBk = true;
    bool enabled = false;
    // No IDOK is sent here: the button alone ends the dialog, and the caller tells it from a
    // normal OK by m_bDefaultBk, which is still true afterwards.
    const INT_PTR result = RunModal(asked, [&] {
        HWND b = ::GetDlgItem(asked.m_hWnd, IDC_ZORV_COLOR_DEFAULT);
        visible = ::IsWindowVisible(b);
        enabled = ::IsWindowEnabled(b);
        Click(asked, IDC_ZORV_COLOR_DEFAULT);
    });
    EXPECT_TRUE(visible);
    EXPECT_TRUE(enabled);
    EXPECT_EQ(result, IDOK);
    EXPECT_TRUE(asked.m_bDefaultBk);
}

} // namespace
