// The XML Window pane: every loaded template or part XML as rows of the tree-list control, the
// element names and comments as the tree, an element's text under "Value" and its first
// attribute's value under "Attribute". The rows are read back through the control's messages.
#include "app/panes/dlgxmltreeview.h"
#include "app/res/resource.h"
#include "gdi/wingdi.h"
#include "panestestenv.h"
#include "shell/messagebox.h"
#include "win/zorvinput.h"
#include "winhost/zorvhostwidget.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

std::string Fixture(const char* name) { return std::string(ZORV_FIXTURES) + "/xmlwindow/" + name; }

// One row as the control shows it: its depth below the root and its three cells.
struct Row {
    int depth;
    std::string contents, value, attribute;
    bool operator==(const Row&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Row& r)
{
    return os << r.depth << " [" << r.contents << "|" << r.value << "|" << r.attribute << "]";
}

class DlgXMLTreeviewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        PanesTestApp();
        ZorvResetWindowState();
        ASSERT_TRUE(m_parent.Create(nullptr, L"pane", WS_VISIBLE, RECT{0, 0, 360, 420}, nullptr, 0));
        m_host = std::make_unique<CZorvHostWidget>(m_parent.m_hWnd);
        m_host->show();
        ASSERT_TRUE(m_dlg.Create(IDD_XML_WINDOW, &m_parent));
        m_dlg.ShowWindow(SW_SHOW);
        m_dlg.MoveWindow(0, 0, 360, 420, TRUE);
        QCoreApplication::processEvents();
    }
    void TearDown() override
    {
        m_dlg.DestroyWindow();
        m_parent.DestroyWindow();
        m_host.reset();
        QCoreApplication::processEvents();
        ZorvResetWindowState();
    }

    HWND Tree() { return m_dlg.GetTree().GetSafeHwnd(); }
    LRESULT Send(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) { return SendMessageW(Tree(), message, wParam, lParam); }

    std::string Cell(HTREEITEM item, int column)
    {
        char text[256] = {};
        TVITEMA tv{};
        tv.mask = TVIF_TEXT | TVIF_SUBITEM;
        tv.hItem = item;
        tv.pszText = text;
        tv.cchTextMax = sizeof text;
        tv.cChildren = column;
        if (!Send(TVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&tv))) return "<no item>";
        return tv.pszText ? tv.pszText : "";
    }

    void Collect(HTREEITEM first, int depth, std::vector<Row>& rows)
    {
        for (HTREEITEM item = first; item;
             item = reinterpret_cast<HTREEITEM>(Send(TVM_GETNEXTITEM, TVGN_NEXT, reinterpret_cast<LPARAM>(item)))) {
            rows.push_back({depth, Cell(item, 0), Cell(item, 1), Cell(item, 2)});
            Collect(reinterpret_cast<HTREEITEM>(Send(TVM_GETNEXTITEM, TVGN_CHILD, reinterpret_cast<LPARAM>(item))),
                    depth + 1, rows);
        }
    }

    std::vector<Row> Rows()
    {
        std::vector<Row> rows;
        Collect(reinterpret_cast<HTREEITEM>(Send(TVM_GETNEXTITEM, TVGN_ROOT, 0)), 0, rows);
        return rows;
    }

    std::vector<std::string> Columns()
    {
        std::vector<std::string> names;
        const int count = static_cast<int>(Send(TLM_GETCOLUMNCOUNT));
        for (int i = 0; i < count; ++i) {
            char text[64] = {};
            LVCOLUMNA col{};
            col.mask = LVCF_TEXT;
            col.pszText = text;
            col.cchTextMax = sizeof text;
            Send(TLM_GETCOLUMN, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&col));
            names.push_back(text);
        }
        return names;
    }

    CWnd m_parent;
    std::unique_ptr<CZorvHostWidget> m_host;
    CDlgXMLTreeview m_dlg;
};

const std::vector<Row> kKindsRows = {
    {0, "기둥 한 줄", "", ""},      // a comment row at the top level; what follows are its siblings
    {0, "PARAMETER", "1200", "width"}, // text in Value, only the first of two attributes
    {0, "GROUP", "", "frame"},
    {1, "MEMBER", "", ""},
    {2, "NAME", "기둥", ""},
    {2, "SCRIPT", "", ""},             // a CDATA section shows nothing; the instruction after it no row
    {1, "NOTE", "", ""},
    {2, "B", "tail", ""},              // mixed content: the text goes to the element before it
};

const std::vector<Row> kSecondRows = {
    {0, "INSERT", "", ""},
    {1, "TYPE", "PART", ""},
};

} // namespace

TEST_F(DlgXMLTreeviewTest, TheControlFillsThePaneInsetThreePixels)
{
    ASSERT_NE(Tree(), nullptr);
    EXPECT_EQ(GetDlgCtrlID(Tree()), IDC_XML_VIEW);
    const LONG style = GetWindowLongW(Tree(), GWL_STYLE);
    const LONG expected = WS_CHILD | WS_VISIBLE | WS_BORDER | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT |
                          TVS_EDITLABELS | TVS_FULLROWSELECT;
    EXPECT_EQ(style & expected, expected);
    EXPECT_EQ(Send(TVM_GETEXTENDEDSTYLE),
              static_cast<LRESULT>(TVS_EX_GRIDLINES | TVS_EX_ALTERNATEROWS | TVS_EX_CELLSELECT | TVS_EX_FULLROWSELECT));
    RECT r{};
    m_dlg.GetTree().GetWindowRect(&r);
    m_dlg.ScreenToClient(&r);
    EXPECT_EQ(r.left, 3);
    EXPECT_EQ(r.top, 3);
    EXPECT_EQ(r.right, 357);
    EXPECT_EQ(r.bottom, 417);
    // Nothing shown before a file is loaded.
    EXPECT_EQ(Send(TVM_GETCOUNT), 0);
    EXPECT_EQ(Send(TLM_GETCOLUMNCOUNT), 0);
}

TEST_F(DlgXMLTreeviewTest, NodeTypesLandInTheirColumns)
{
    MessageBoxRecorder boxes;
    ASSERT_TRUE(m_dlg.LoadXml(Fixture("kinds.xml").c_str()));
    EXPECT_TRUE(boxes.Boxes().empty());
    EXPECT_EQ(Columns(), (std::vector<std::string>{"Contents", "Value", "Attribute"}));
    EXPECT_EQ(Rows(), kKindsRows);
}

TEST_F(DlgXMLTreeviewTest, EveryLoadAddsItsRowsBelowAndTheColumnsStayThree)
{
    ASSERT_TRUE(m_dlg.LoadXml(Fixture("kinds.xml").c_str()));
    ASSERT_TRUE(m_dlg.LoadXml(Fixture("second.xml").c_str()));
    std::vector<Row> expected = kKindsRows;
    expected.insert(expected.end(), kSecondRows.begin(), kSecondRows.end());
    EXPECT_EQ(Rows(), expected);
    EXPECT_EQ(Columns(), (std::vector<std::string>{"Contents", "Value", "Attribute"}));

    // Well past the control's 32 columns if each load brought its own three.
    for (int i = 0; i < 12; ++i) ASSERT_TRUE(m_dlg.LoadXml(Fixture("second.xml").c_str())) << i;
    EXPECT_EQ(Send(TLM_GETCOLUMNCOUNT), 3);
    EXPECT_EQ(Rows().size(), expected.size() + 12 * kSecondRows.size());
    const std::vector<Row> rows = Rows();
    EXPECT_EQ(rows.back(), kSecondRows.back());
}

TEST_F(DlgXMLTreeviewTest, AFileThatDoesNotLoadAddsNothing)
{
    struct Case {
        const char* label;
        std::string path;
        std::size_t boxes;
    };
    const Case cases[] = {
        {"empty path", "", 0},
        {"missing file", Fixture("absent.xml"), 1},
        {"not well formed", Fixture("unclosed.xml"), 1},
        {"other document element", Fixture("other_root.xml"), 1},
    };
    for (const Case& c : cases) {
        MessageBoxRecorder boxes;
        EXPECT_FALSE(m_dlg.LoadXml(c.path.c_str())) << c.label;
        EXPECT_EQ(boxes.Boxes().size(), c.boxes) << c.label;
        EXPECT_EQ(Send(TVM_GETCOUNT), 0) << c.label;
        EXPECT_EQ(Send(TLM_GETCOLUMNCOUNT), 0) << c.label;
    }
    // Nor does one after a file that did: the rows shown stay as they are.
    ASSERT_TRUE(m_dlg.LoadXml(Fixture("second.xml").c_str()));
    for (const Case& c : cases) {
        MessageBoxRecorder boxes;
        EXPECT_FALSE(m_dlg.LoadXml(c.path.c_str())) << c.label;
        EXPECT_EQ(Rows(), kSecondRows) << c.label;
        EXPECT_EQ(Send(TLM_GETCOLUMNCOUNT), 3) << c.label;
    }
}

TEST_F(DlgXMLTreeviewTest, EscapeAndEnterDoNotCloseThePane)
{
    for (WPARAM key : {WPARAM(VK_ESCAPE), WPARAM(VK_RETURN)}) {
        MSG msg{};
        msg.hwnd = Tree();
        msg.message = WM_KEYDOWN;
        msg.wParam = key;
        EXPECT_TRUE(m_dlg.PreTranslateMessage(&msg));
        EXPECT_TRUE(m_dlg.IsWindowVisible());
    }
}

// A name too long for the "Contents" column ends in an ellipsis a little before the column's
// edge, so that it never runs into the value beside it, and the pointer on it shows the whole
// name in the label tip; a name that fits is drawn whole and shows no tip.
TEST_F(DlgXMLTreeviewTest, ACutNameEndsInAnEllipsisAndShowsWholeInTheTip)
{
    ASSERT_TRUE(m_dlg.LoadXml(Fixture("long_names.xml").c_str()));
    const auto first = reinterpret_cast<HTREEITEM>(Send(TVM_GETNEXTITEM, TVGN_ROOT, 0));
    ASSERT_NE(first, nullptr);
    const auto second = reinterpret_cast<HTREEITEM>(Send(TVM_GETNEXTITEM, TVGN_NEXT, reinterpret_cast<LPARAM>(first)));
    ASSERT_NE(second, nullptr);
    // Where each row's name and value lie.
    auto cellRect = [this](HTREEITEM item, int column) {
        RECT r{};
        std::memcpy(&r, &item, sizeof item);
        Send(TVM_GETITEMRECT, 0x80 | (static_cast<WPARAM>(column) << 24), reinterpret_cast<LPARAM>(&r));
        return r;
    };
    const RECT name = cellRect(first, 0);
    const RECT value = cellRect(first, 1);
    ASSERT_EQ(name.right, value.left);

    // The control painted into a picture of its client area.
    RECT client{};
    GetClientRect(Tree(), &client);
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, client.right, client.bottom);
    ReleaseDC(nullptr, screen);
    HGDIOBJ old = SelectObject(dc, bitmap);
    Send(WM_PAINT, reinterpret_cast<WPARAM>(dc), 0);
    // Text is dark on the light rows (the lines and grid are lighter).
    auto inked = [&](int x, int y) {
        const COLORREF c = GetPixel(dc, x, y);
        return GetRValue(c) * 3 + GetGValue(c) * 6 + GetBValue(c) < 128 * 10;
    };
    // The right-most column of a cell's ink, and the highest ink in its last three columns.
    auto lastInk = [&](const RECT& cell, int* top) {
        int last = -1;
        for (int x = cell.left; x < cell.right; ++x)
            for (int y = cell.top; y < cell.bottom; ++y)
                if (inked(x, y)) last = x;
        *top = 1000;
        for (int x = std::max(static_cast<int>(cell.left), last - 2); x <= last; ++x)
            for (int y = cell.top; y < cell.bottom; ++y)
                if (inked(x, y)) *top = std::min(*top, y);
        return last;
    };
    int top = 0;
    const int ink = lastInk(name, &top);
    ASSERT_GT(ink, name.left);
    EXPECT_LE(ink, name.right - 3) << "the name runs up to the value";
    // Its last glyph is the ellipsis: dots on the baseline, nothing in the upper half of the row.
    EXPECT_GT(top, (name.top + name.bottom) / 2);
    // A short name is drawn whole: its last glyph reaches above the middle.
    const RECT shortName = cellRect(second, 0);
    EXPECT_LT(lastInk(shortName, &top), (shortName.left + shortName.right) / 2);
    EXPECT_LT(top, (shortName.top + shortName.bottom) / 2);
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);

    // The tip over the cut name shows it whole.
    auto tip = reinterpret_cast<HWND>(Send(TVM_GETTOOLTIPS));
    ASSERT_NE(tip, nullptr);
    RECT label{};
    std::memcpy(&label, &first, sizeof first);
    ASSERT_TRUE(Send(TVM_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&label)));
    Send(WM_MOUSEMOVE, 0, MAKELPARAM(label.left + 4, (label.top + label.bottom) / 2));
    EXPECT_TRUE(IsWindowVisible(tip));
    wchar_t whole[100] = {};
    GetWindowTextW(tip, whole, 100);
    EXPECT_STREQ(whole, L"selected_member_with_a_rather_long_name");
    std::memcpy(&label, &second, sizeof second);
    ASSERT_TRUE(Send(TVM_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&label)));
    Send(WM_MOUSEMOVE, 0, MAKELPARAM(label.left + 2, (label.top + label.bottom) / 2));
    EXPECT_FALSE(IsWindowVisible(tip));
}
