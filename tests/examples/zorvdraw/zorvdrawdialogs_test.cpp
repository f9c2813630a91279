// The library's dialogs as a ZorvDraw user meets them: opened from the menus and clicked with the
// mouse on their Qt windows (Qt's own routing decides which widget a click reaches), and judged by
// what they show: the colour picker's standard row, the hatch pattern preview, the layer list.
#include "zorvdrawhostfixture.h"
#include "zorvdrawformat.h"
#include "zorvdrawqtinput.h"
#include "zorvdrawresources.h"

#include "support/qtuserinput.h"

#include "gdi/wingdi.h"
#include "gdi/zorvwindowdc.h"
#include "mfcui/clistctrl.h"
#include "win/commctrl.h"
#include "win/zorvinputscript.h"
#include "winhost/zorvembeddedwidget.h"
#include "zorvdb/dbdialog/dlghatchpattern.h"
#include "zorvdb/dbdialog/zorvdbhatchresources.h"
#include "zorvdb/dbdialog/zorvdbpropertyresources.h"
#include "zorvdb/dbdialog/zorvdbweightsample.h"
#include "zorvdb/dbobject/zorvdbcolorpalette.h"
#include "zorvdb/dbobject/zorvdbcolortable.h"
#include "zorvdb/dbobject/zorvdblayertable.h"
#include "zorvdb/zorvdbdatabase.h"

#include <QHeaderView>
#include <QScrollBar>
#include <QTreeView>
#include <QWindow>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

constexpr unsigned long kCommandHatch = 15;

// Our shown top-level window with that caption; null when there is none.
HWND ShownWindow(const wchar_t* caption)
{
    for (QWidget* w : QApplication::allWidgets()) {
        auto* host = dynamic_cast<CZorvHostWidget*>(w);
        if (!host || !host->isVisible() || !host->Window()) continue;
        wchar_t text[128] = {};
        ::GetWindowTextW(host->Window(), text, 128);
        if (std::wstring(text) == caption) return host->Window();
    }
    return nullptr;
}

// The Qt window showing `control`, and where the middle of the control lies in it.
struct QtPlace {
    QWindow* window = nullptr;
    QPoint at;
};

QtPlace PlaceOf(HWND control, QPoint inside = QPoint(-1, -1))
{
    CZorvHostWidget* host = ZorvHostOf(control);
    if (!host) return {};
    RECT r{};
    ::GetWindowRect(control, &r);
    const QPoint screen = inside.x() < 0 ? QPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2)
                                         : QPoint(r.left + inside.x(), r.top + inside.y());
    QWidget* top = host->window();
    return {top->windowHandle(), top->mapFromGlobal(screen)};
}

// The user's click (or double click) on a control, given to the Qt window that shows it: the
// button pressed, and let go a moment later.
void Click(HWND control, QPoint inside = QPoint(-1, -1))
{
    const QtPlace place = PlaceOf(control, inside);
    ASSERT_NE(place.window, nullptr);
    QTest::mousePress(place.window, Qt::LeftButton, Qt::NoModifier, place.at);
    QTest::mouseRelease(place.window, Qt::LeftButton, Qt::NoModifier, place.at);
}

void DoubleClick(HWND control)
{
    const QtPlace place = PlaceOf(control);
    ASSERT_NE(place.window, nullptr);
    QTest::mouseDClick(place.window, Qt::LeftButton, Qt::NoModifier, place.at);
}

std::wstring TextOf(HWND control)
{
    wchar_t text[256] = {};
    ::GetWindowTextW(control, text, 256);
    return text;
}

// What a control shows of its own pixels (the controls the library paints itself).
QColor MiddlePixel(HWND control)
{
    ::UpdateWindow(control);
    const QImage* surface = ZorvWindowSurface(control);
    return surface ? surface->pixelColor(surface->width() / 2, surface->height() / 2) : QColor();
}

QColor PaletteColour(int index)
{
    const COLORREF c = _getColorValueByIndex(index);
    return QColor(GetRValue(c), GetGValue(c), GetBValue(c));
}

using ZorvDrawDialogsTest = ZorvDrawHostFixture;

// Format > Color...: each of the fifteen standard colours picked with a click, then with a double
// click, shows its index in the Color field and its colour in the sample; OK makes the last pick
// the drawing's colour.
TEST_F(ZorvDrawDialogsTest, StandardColourButtonsPickWithClicksAndDoubleClicks)
{
    Start({});
    // By button id from 8003: the row reads 1-9 then 250-255, two pairs of ids swapped.
    const int indices[15] = {1, 2, 4, 3, 5, 6, 7, 8, 9, 250, 251, 253, 252, 254, 255};
    struct Seen {
        std::wstring text;
        QColor sample;
    };
    std::vector<Seen> clicked, doubled;
    HWND dlg = nullptr;
    auto control = [&](UINT id) { return ::GetDlgItem(dlg, static_cast<int>(id)); };
    auto clearField = [&] { ::SetWindowTextW(control(IDC_ZORV_COLOR_TEXT), L""); };
    auto read = [&](std::vector<Seen>& into) {
        into.push_back({TextOf(control(IDC_ZORV_COLOR_TEXT)), MiddlePixel(control(IDC_ZORV_COLOR_SAMPLE))});
    };
    CZorvInputScript script;
    script.Do([&] {
        dlg = ShownWindow(L"Select Color");
        ASSERT_NE(dlg, nullptr);
    });
    for (UINT id = IDC_ZORV_STDCOLOR_FIRST; id <= IDC_ZORV_STDCOLOR_LAST; ++id) {
        script.Do([&, id] {
            clearField();
            Click(control(id));
        });
        script.Do([&] { read(clicked); });
    }
    for (UINT id = IDC_ZORV_STDCOLOR_LAST + 1; id-- > IDC_ZORV_STDCOLOR_FIRST;) {
        script.Do([&, id] {
            clearField();
            DoubleClick(control(id));
        });
        script.Do([&] { read(doubled); });
    }
    script.Do([&] { Click(control(IDC_ZORV_STDCOLOR_FIRST + 2)); });
    script.Do([&] { Click(control(IDOK)); });
    ASSERT_TRUE(zorvtest::ChooseMenuCommand(frame->QtWindow(), ID_FORMAT_COLOR));
    EXPECT_EQ(script.Remaining(), 0u);
    ASSERT_EQ(clicked.size(), 15u);
    ASSERT_EQ(doubled.size(), 15u);
    for (int i = 0; i < 15; ++i) {
        SCOPED_TRACE(IDC_ZORV_STDCOLOR_FIRST + i);
        const std::wstring text = std::to_wstring(indices[i]);
        EXPECT_EQ(clicked[static_cast<std::size_t>(i)].text, text) << "a click";
        EXPECT_EQ(clicked[static_cast<std::size_t>(i)].sample, PaletteColour(indices[i])) << "a click";
        EXPECT_EQ(doubled[static_cast<std::size_t>(14 - i)].text, text) << "a double click";
        EXPECT_EQ(doubled[static_cast<std::size_t>(14 - i)].sample, PaletteColour(indices[i])) << "a double click";
    }
    CZorvDbColorTableRecord* current = view->Database()->colorTable()->currentRecord();
    ASSERT_NE(current, nullptr);
    EXPECT_EQ(current->colorIndex(), 4) << "OK gives the colour of button 8005";
}

// Where runs of dark pixels start going down column x of a picture, from `top` to `bottom`.
std::vector<int> DarkRows(const QImage& image, int x, int top, int bottom)
{
    std::vector<int> rows;
    bool dark = false;
    for (int y = top; y < bottom; ++y) {
        const bool now = qGray(image.pixel(x, y)) < 128;
        if (now && !dark) rows.push_back(y);
        dark = now;
    }
    return rows;
}

// Draw > Hatch: the pattern dialog opens with its preview drawn (LINE at hatch scale 1: lines far
// enough apart to read as lines), draws it again when the frame is painted after something
// covered it, and shows SOLID as a black block filling the frame.
TEST_F(ZorvDrawDialogsTest, HatchPreviewIsThereOnOpeningAndAfterBeingCovered)
{
    Start({});
    HWND frameWnd = nullptr;
    CRect inside;
    auto picture = [&] {
        ::UpdateWindow(frameWnd);
        const QImage* surface = ZorvWindowSurface(frameWnd);
        return surface ? surface->copy() : QImage();
    };
    std::vector<int> opened, uncovered, covered;
    QImage solid;
    std::wstring angle = L"?";
    CZorvInputScript script;
    script.Do([&] {
        CDlgHatchPattern* dlg = CDlgHatchPattern::OpenDialog();
        ASSERT_NE(dlg, nullptr);
        frameWnd = ::GetDlgItem(dlg->m_hWnd, IDC_ZORV_HATCH_PREVIEW);
        ASSERT_NE(frameWnd, nullptr);
        ::GetClientRect(frameWnd, &inside);
        inside.DeflateRect(4, 4);
        angle = TextOf(::GetDlgItem(dlg->m_hWnd, IDC_ZORV_HATCH_ANGLE));
        const QImage shown = picture();
        ASSERT_FALSE(shown.isNull());
        opened = DarkRows(shown, (inside.left + inside.right) / 2, inside.top, inside.bottom);
        // Something covers the frame and goes away: its pixels are gone until the frame is
        // painted again, as the system has it after a window moved off it.
        HDC dc = ::GetDC(frameWnd);
        RECT all{};
        ::GetClientRect(frameWnd, &all);
        ::FillRect(dc, &all, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
        ::ReleaseDC(frameWnd, dc);
        covered = DarkRows(picture(), (inside.left + inside.right) / 2, inside.top, inside.bottom);
        ::InvalidateRect(frameWnd, nullptr, TRUE);
        uncovered = DarkRows(picture(), (inside.left + inside.right) / 2, inside.top, inside.bottom);
        // SOLID, clicked in the list.
        CListCtrl& list = dlg->m_list;
        int solidItem = -1;
        for (int i = 0; i < list.GetItemCount(); ++i)
            if (list.GetItemText(i, 0) == CStringA("SOLID")) solidItem = i;
        ASSERT_GE(solidItem, 0);
        list.EnsureVisible(solidItem, FALSE);
        RECT item{};
        ASSERT_TRUE(list.GetItemRect(solidItem, &item, LVIR_ICON));
        Click(list.m_hWnd, QPoint((item.left + item.right) / 2, (item.top + item.bottom) / 2));
    });
    script.Do([&] {
        solid = picture();
        Click(::GetDlgItem(CDlgHatchPattern::OpenDialog()->m_hWnd, IDCANCEL));
    });
    view->SendMessage(WM_COMMAND, ID_DRAW_BASE + kCommandHatch, 0);
    EXPECT_EQ(script.Remaining(), 0u);
    EXPECT_EQ(CDlgHatchPattern::OpenDialog(), nullptr);

    // LINE at hatch scale 1: one-pixel lines, 13 pixels apart (the list's pictures are at ten
    // pixels a pattern unit, the preview at 1.3 times that).
    ASSERT_GE(opened.size(), 3u) << "the preview is drawn when the dialog opens";
    for (std::size_t k = 1; k < opened.size(); ++k) EXPECT_NEAR(opened[k] - opened[k - 1], 13, 1) << k;
    EXPECT_TRUE(covered.empty());
    EXPECT_EQ(uncovered, opened) << "the preview is drawn again when the frame is painted";
    EXPECT_EQ(angle, L"") << "no angle typed: an empty field reads as 0";
    // SOLID fills the frame: every pixel inside the frame (a margin of 4 pixels left out) is black.
    ASSERT_FALSE(solid.isNull());
    int light = 0;
    for (int y = inside.top; y < inside.bottom; ++y)
        for (int x = inside.left; x < inside.right; ++x) light += qGray(solid.pixel(x, y)) >= 128;
    EXPECT_EQ(light, 0) << "SOLID's preview leaves light pixels inside the frame";
}

// Format > Layer...: every row is as high as a line of the list's font and the pictures drawn in
// it, the columns end inside the list, also once "Add" has made rows enough for the scroll bar
// (and the line widths' texts still fit their cells), and "All layer" is chosen (the list shows
// every layer).
TEST_F(ZorvDrawDialogsTest, LayerRowsHoldTheirTextAndTheColumnsFitTheList)
{
    Start({});
    int rows = 0, fontHeight = 0, columns = 0, client = 0, viewport = 0, header = 0, added = 0;
    std::vector<int> rowHeights, labelHeights;
    int all = -1, used = -1;
    CZorvInputScript script;
    script.Do([&] {
        HWND dlg = ShownWindow(L"Layer");
        ASSERT_NE(dlg, nullptr);
        HWND listWnd = ::GetDlgItem(dlg, 8004);
        auto* list = dynamic_cast<CListCtrl*>(CWnd::FromHandlePermanent(listWnd));
        ASSERT_NE(list, nullptr);
        rows = list->GetItemCount();
        for (int row = 0; row < rows; ++row) {
            RECT r{};
            list->GetItemRect(row, &r, LVIR_BOUNDS);
            rowHeights.push_back(r.bottom - r.top);
            CRect label;
            list->GetSubItemRect(row, 2, LVIR_LABEL, label);
            labelHeights.push_back(label.Height());
        }
        HDC dc = ::GetDC(listWnd);
        HGDIOBJ old = ::SelectObject(dc, reinterpret_cast<HGDIOBJ>(::SendMessageW(listWnd, WM_GETFONT, 0, 0)));
        TEXTMETRICW tm{};
        ::GetTextMetricsW(dc, &tm);
        fontHeight = tm.tmHeight;
        ::SelectObject(dc, old);
        ::ReleaseDC(listWnd, dc);
        for (int c = 0; c < 6; ++c) columns += list->GetColumnWidth(c);
        RECT r{};
        ::GetClientRect(listWnd, &r);
        client = r.right;
        if (auto* tree = qobject_cast<QTreeView*>(ZorvEmbeddedWidgetOf(listWnd))) {
            viewport = tree->viewport()->width();
            // As many new rows as make the list one row longer than it shows.
            added = std::max(1, tree->viewport()->height() / std::max(1, rowHeights.empty() ? 1 : rowHeights.front()) + 1 - rows);
            header = tree->header()->length();
        }
        all = static_cast<int>(::SendMessageW(::GetDlgItem(dlg, 8012), BM_GETCHECK, 0, 0));
        used = static_cast<int>(::SendMessageW(::GetDlgItem(dlg, 8013), BM_GETCHECK, 0, 0));
    });
    // "Add" until the rows need the vertical scroll bar: the columns still end inside the list.
    script.Do([&] {
        for (int i = 0; i < added; ++i) Click(::GetDlgItem(ShownWindow(L"Layer"), 8010));
    });
    int rowsAdded = 0, viewportAdded = 0, headerAdded = 0, weightTextRoom = 1000;
    bool bar = false;
    script.Do([&] {
        HWND dlg = ShownWindow(L"Layer");
        ASSERT_NE(dlg, nullptr);
        HWND listWnd = ::GetDlgItem(dlg, 8004);
        auto* list = dynamic_cast<CListCtrl*>(CWnd::FromHandlePermanent(listWnd));
        ASSERT_NE(list, nullptr);
        rowsAdded = list->GetItemCount();
        // The line width's text is drawn 90 pixels into its cell, after the sample.
        HDC dc = ::GetDC(listWnd);
        HGDIOBJ old = ::SelectObject(dc, reinterpret_cast<HGDIOBJ>(::SendMessageW(listWnd, WM_GETFONT, 0, 0)));
        for (int row = 0; row < rowsAdded; ++row) {
            const CStringW shown = _getStrWeight(ZorvDbListText(*list, row, 5));
            SIZE size{};
            ::GetTextExtentPoint32W(dc, shown.GetString(), shown.GetLength(), &size);
            weightTextRoom = std::min(weightTextRoom, list->GetColumnWidth(5) - 2 - 90 - static_cast<int>(size.cx));
        }
        ::SelectObject(dc, old);
        ::ReleaseDC(listWnd, dc);
        if (auto* tree = qobject_cast<QTreeView*>(ZorvEmbeddedWidgetOf(listWnd))) {
            QApplication::processEvents();
            bar = tree->verticalScrollBar()->isVisible();
            viewportAdded = tree->viewport()->width();
            headerAdded = tree->header()->length();
        }
        Click(::GetDlgItem(dlg, IDCANCEL));
    });
    ASSERT_TRUE(zorvtest::ChooseMenuCommand(frame->QtWindow(), ID_FORMAT_LAYER));
    EXPECT_EQ(script.Remaining(), 0u);
    ASSERT_GT(rows, 2);
    ASSERT_GT(fontHeight, 0);
    for (int row = 0; row < rows; ++row) {
        SCOPED_TRACE(row);
        // A cell is drawn one pixel inside its row: a line of text must fit there, and the row
        // must hold the 14-pixel bulb and padlock drawn in the cell's middle.
        EXPECT_GE(labelHeights[static_cast<std::size_t>(row)] - 2, fontHeight);
        EXPECT_GE(rowHeights[static_cast<std::size_t>(row)], 14);
    }
    EXPECT_LE(columns, client) << "the columns run past the list's right edge";
    EXPECT_GT(viewport, 0);
    EXPECT_LE(header, viewport) << "the columns run past what the list shows";
    EXPECT_EQ(all, BST_CHECKED);
    EXPECT_EQ(used, BST_UNCHECKED);
    EXPECT_EQ(rowsAdded, rows + added);
    EXPECT_TRUE(bar) << "the added rows need the scroll bar";
    EXPECT_GT(viewportAdded, 0);
    EXPECT_LE(headerAdded, viewportAdded) << "after Add, the columns run under the scroll bar";
    EXPECT_GE(weightTextRoom, 0) << "a line width's text is cut at its cell's edge";
}

} // namespace
