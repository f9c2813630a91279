// The line weight picker: its rows, the origin text, picking, OK and Cancel, and the drawn rows.
#include "propertydialogfixture.h"

#include "gdi/zorvwindowdc.h"
#include "zorvdb/dbdialog/dlglinewidth.h"
#include "zorvdb/dbdialog/zorvdbpropertyresources.h"
#include "zorvdb/dbdialog/zorvdbweightsample.h"
#include "mfcui/zorvcontrolwnd.h"

#include <QColor>
#include <QImage>
#include <QWidget>

#include "winhost/zorvembeddedwidget.h"

namespace {

using LineWidthDialogTest = ZorvPropertyDialogTest;

// Picks by changing the item state and sends no click, so the dialog has to react to the selection
// itself.
void PickLineWidthRow(CDlgLineWidth& dlg, int row)
{
    dlg.m_list.SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
}

TEST(LineWidthText, CellTextOfAWeight)
{
    EXPECT_EQ(CDlgLineWidth::getStrWeight(ZorvDb::kLnWtDefault), CStringW(L"Default"));
    // Only the default weight gets a word in a cell; ByLayer is shown as its number. The origin
    // and new texts of the dialog differ from this and say "ByLayer".
    EXPECT_EQ(CDlgLineWidth::getStrWeight(ZorvDb::kLnWtByLayer), CStringW(L"-1"));
    EXPECT_EQ(CDlgLineWidth::getStrWeight(static_cast<ZorvDb::LineWeight>(25)), CStringW(L"25"));
}

TEST_F(LineWidthDialogTest, RowsAndOriginThenOkWithoutPickGivesDefault)
{
    CDlgLineWidth dlg(view);
    dlg.m_lineWeight = ZorvDb::kLnWtByLayer;
    std::vector<CStringW> rows;
    CStringW origin, shownNew;
    EXPECT_EQ(RunModal(dlg, [&] {
        for (int i = 0; i < dlg.m_list.GetItemCount(); ++i) rows.push_back(ZorvDbListText(dlg.m_list, i, 0));
        origin = Text(dlg, IDC_ZORV_LINEWIDTH_ORIGIN);
        shownNew = Text(dlg, IDC_ZORV_LINEWIDTH_NEW);
        ::SendMessageW(dlg.m_hWnd, WM_COMMAND, IDOK, 0);
    }), IDOK);
    // Spot checks along the list. Row 12 is 53 directly after 40 in row 11, so a row number cannot
    // be worked out from the usual series of weights with 50 in it.
    ASSERT_EQ(rows.size(), 24u);
    EXPECT_EQ(rows[0], CStringW(L"Default"));
    EXPECT_EQ(rows[1], CStringW(L"0"));
    EXPECT_EQ(rows[11], CStringW(L"40"));
    EXPECT_EQ(rows[12], CStringW(L"53"));
    EXPECT_EQ(rows[23], CStringW(L"211"));
    EXPECT_EQ(origin, CStringW(L"ByLayer"));
    EXPECT_EQ(shownNew, CStringW(L"ByLayer"));
    // OK without a pick does not hand back the ByLayer that was passed in but the default weight.
    // Only Cancel keeps the old value.
    EXPECT_EQ(dlg.m_lineWeight, ZorvDb::kLnWtDefault);
}

TEST_F(LineWidthDialogTest, PickingShowsTheNewTextAndOkReturnsTheWeight)
{
    struct Case {
        int row;
        int weight;
        const wchar_t* text;
    };
    // Weights are hundredths of a millimetre, shown with two decimals: 25 gives "0.25 mm" and 211
    // gives "2.11 mm".
    for (Case c : {Case{1, 0, L"0.00 mm"}, {8, 25, L"0.25 mm"}, {23, 211, L"2.11 mm"}}) {
        CDlgLineWidth dlg(view);
        // 50 is none of the expected weights, so a member left unchanged would fail each case.
        dlg.m_lineWeight = static_cast<ZorvDb::LineWeight>(50);
        CStringW shownNew;
        RunModal(dlg, [&] {
            PickLineWidthRow(dlg, c.row);
            shownNew = Text(dlg, IDC_ZORV_LINEWIDTH_NEW);
            ::SendMessageW(dlg.m_hWnd, WM_COMMAND, IDOK, 0);
        });
        EXPECT_EQ(shownNew, CStringW(c.text)) << c.row;
        EXPECT_EQ(static_cast<int>(dlg.m_lineWeight), c.weight) << c.row;
    }
}

TEST_F(LineWidthDialogTest, CancelKeepsTheWeightPassedIn)
{
    CDlgLineWidth dlg(view);
    dlg.m_lineWeight = static_cast<ZorvDb::LineWeight>(35);
    EXPECT_EQ(RunModal(dlg, [&] {
        PickLineWidthRow(dlg, 5);
        ::SendMessageW(dlg.m_hWnd, WM_COMMAND, IDCANCEL, 0);
    }), IDCANCEL);
    // The pick changes only what is shown; the member is written on OK.
    EXPECT_EQ(static_cast<int>(dlg.m_lineWeight), 35);
}

TEST_F(LineWidthDialogTest, RowsDrawTheirSamples)
{
    CDlgLineWidth dlg(view);
    QImage picture;
    CRect thin, thick;
    RunModal(dlg, [&] {
        if (QWidget* widget = ZorvEmbeddedWidgetOf(dlg.m_list.m_hWnd)) {
            picture = widget->grab().toImage();
            // A grab can have more pixels than the widget has units on a scaled screen. Bringing
            // it to the widget's size lets the item rectangles be used as pixel positions.
            picture = picture.scaled(widget->size());
        }
        // Row 8 is the weight 25. The rectangles have to be asked for while the list still exists.
        dlg.m_list.GetItemRect(8, &thin, LVIR_LABEL);
        dlg.m_list.GetItemRect(0, &thick, LVIR_LABEL);
        ::SendMessageW(dlg.m_hWnd, WM_COMMAND, IDCANCEL, 0);
    });
    // The picture stays null when no widget is found for the list, and reading pixels from it
    // would prove nothing.
    ASSERT_FALSE(picture.isNull());
    // "25": a one-pixel line across the middle of the sample, white above and below it.
    const int middle = (thin.top + thin.bottom) / 2;
    // The pixels two above and two below the middle bound the line: a sample more than a few
    // pixels thick would turn one of them black.
    EXPECT_EQ(picture.pixelColor(thin.left + 20, middle), QColor(Qt::black));
    EXPECT_NE(picture.pixelColor(thin.left + 20, middle - 2), QColor(Qt::black));
    EXPECT_NE(picture.pixelColor(thin.left + 20, middle + 2), QColor(Qt::black));
}

TEST(WeightSample, ThickWeightsFillTheirBarThinOnesDrawALine)
{
    // Weight 211 fills the height from row 0 to row 18 and leaves row 19, the last one, white.
    QImage img = ZorvPaintThroughDc(QSize(80, 20), [](HDC dc) { ZorvDbDrawWeightSample(dc, CRect(0, 0, 80, 20), 211); });
    EXPECT_EQ(img.pixelColor(40, 0), QColor(Qt::black));
    EXPECT_EQ(img.pixelColor(40, 18), QColor(Qt::black));
    EXPECT_EQ(img.pixelColor(40, 19), QColor(Qt::white));
    // A negative weight has no thickness to draw, so it gets the thin line at half height: 20 / 2
    // = 10 is black and row 5 is white.
    QImage thin = ZorvPaintThroughDc(QSize(80, 20), [](HDC dc) { ZorvDbDrawWeightSample(dc, CRect(0, 0, 80, 20), -3); });
    EXPECT_EQ(thin.pixelColor(40, 10), QColor(Qt::black));
    EXPECT_EQ(thin.pixelColor(40, 5), QColor(Qt::white));
}

} // namespace
