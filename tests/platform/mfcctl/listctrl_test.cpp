// The list control: rows, columns, selection, clicks and double clicks with the row and column,
// custom drawing in its stages with the parent's colours and drawings, hit tests, label editing.
#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QFontMetrics>
#include <QLineEdit>
#include <QScrollBar>

#include <memory>
#include <string>
#include <vector>

#include "ctltestenv.h"
#include "gdi/wingdi.h"
#include "mfcui/cimagelist.h"
#include "mfcui/clistctrl.h"
#include "mfcui/zorvcommoncontrols.h"
#include "mfcui/zorvlistview.h"
#include "win/zorvinput.h"
#include "winhost/zorvhostwidget.h"

namespace {

constexpr UINT kListId = 8004;

// Builds a native parent, a Qt host for it and, on request, a list control inside. A test calls
// Create with the style it needs and then Fill if it wants the standard rows; the notifications of
// the list go to the handler the test sets.
class ListCtrlTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        CtlTestApp();
        ZorvResetWindowState();
        InitCommonControls();
        m_top = CtlTestWindow(nullptr, WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 500, 400);
        // m_list->Create wants a CWnd as its parent, so the bare handle is wrapped.
        m_parent.Attach(m_top);
        m_host = std::make_unique<CZorvHostWidget>(m_top);
        m_host->resize(500, 400);
        m_host->show();
    }
    void TearDown() override
    {
        // The handler goes first: it may refer to locals of a test body that has already ended,
        // and tearing down the control could still send notifications.
        CtlSetNotifyHandler(nullptr);
        // The list is destroyed before the host and the parent it lives in. Detach then takes the
        // handle from m_parent, so the member holds no stale window when the fixture itself is
        // destroyed.
        m_list.reset();
        m_host.reset();
        m_parent.Detach();
        ZorvResetWindowState();
    }

    void Create(DWORD style)
    {
        m_list = std::make_unique<CListCtrl>();
        ASSERT_TRUE(m_list->Create(WS_CHILD | WS_VISIBLE | style, RECT{10, 10, 410, 310}, &m_parent, kListId));
        // Lets Qt work off its pending show and layout events, so that later questions about
        // rectangles meet a settled widget.
        QApplication::processEvents();
    }

    // Three rows of two columns in report view.
    void Fill()
    {
        // Two columns of 120 make 240 pixels, a sum that the tests on bounds and on filling the
        // width count on.
        m_list->InsertColumn(0, "Name", LVCFMT_LEFT, 120);
        m_list->InsertColumn(1, L"Value", LVCFMT_LEFT, 120);
        for (int i = 0; i < 3; ++i) {
            const std::string name = "row" + std::to_string(i);
            ASSERT_EQ(m_list->InsertItem(i, name.c_str()), i);
            // Item data differs from the row number, so a notification carrying 102 proves that
            // the data of row 2 came along and not its index.
            m_list->SetItemData(i, static_cast<DWORD_PTR>(100 + i));
        }
        m_list->SetItemText(2, 1, "two");
    }

    // Looked up from the window on each call, since a test may destroy its list and create
    // another.
    CZorvListViewWidget* Widget() const { return ZorvListViewWidgetOf(m_list->GetSafeHwnd()); }

    // Gives the centre of a client rectangle in viewport coordinates, which the synthetic mouse
    // events need. If the viewport starts 20 pixels below the top of the widget, a rectangle from
    // (120,40) to (240,60) has its centre at (180,50) and gives (180,30).
    QPoint ViewportPoint(const RECT& client) const
    {
        const QPoint c((client.left + client.right) / 2, (client.top + client.bottom) / 2);
        return Widget()->viewport()->mapFrom(Widget(), c);
    }

    HWND m_top = nullptr;
    CWnd m_parent;
    std::unique_ptr<CListCtrl> m_list;
    std::unique_ptr<CZorvHostWidget> m_host;
};

} // namespace

TEST_F(ListCtrlTest, RowsColumnsTextsAndDataInBothEncodings)
{
    Create(LVS_LIST);
    // Newest on top, as a search result list fills it.
    m_list->InsertItem(0, "a.ifc");
    // Each insertion at 0 pushes the older rows down, so the final order is the Korean name,
    // b.ifc, a.ifc.
    m_list->InsertItem(0, L"b.ifc");
    m_list->InsertItem(0, "한글.ifc");
    EXPECT_EQ(m_list->GetItemCount(), 3);
    EXPECT_STREQ(m_list->GetItemText(0, 0).GetString(), "한글.ifc");
    EXPECT_STREQ(m_list->GetItemText(2, 0).GetString(), "a.ifc");
    wchar_t wide[16];
    // The result counts characters without the terminator: two Korean ones and the four of ".ifc".
    EXPECT_EQ(m_list->GetItemText(0, 0, wide, 16), 6);
    EXPECT_EQ(std::wstring(wide), L"한글.ifc");
    // Five bytes leave four for text. The first Korean character takes three bytes in UTF-8 and
    // the second would need three more, so the copy stops after one.
    char cut[5];
    m_list->GetItemText(0, 0, cut, 5); // never half a character
    EXPECT_STREQ(cut, "한");
    // Row 5 does not exist, and setting its text must fail instead of adding a row.
    EXPECT_FALSE(m_list->SetItemText(5, 0, "x"));
    // Removing the middle row moves a.ifc up from index 2 to index 1.
    EXPECT_TRUE(m_list->DeleteItem(1));
    EXPECT_STREQ(m_list->GetItemText(1, 0).GetString(), "a.ifc");
    EXPECT_TRUE(m_list->DeleteAllItems());
    EXPECT_EQ(m_list->GetItemCount(), 0);

    // Without a window every call fails quietly.
    CListCtrl none;
    EXPECT_EQ(none.InsertItem(0, "x"), -1);
    EXPECT_EQ(none.GetItemCount(), 0);
    EXPECT_EQ(none.GetFirstSelectedItemPosition(), nullptr);
}

TEST_F(ListCtrlTest, SelectionThroughStatesAndPositions)
{
    Create(LVS_REPORT | LVS_SHOWSELALWAYS);
    Fill();
    std::vector<std::string> changes;
    CtlSetNotifyHandler([&](NMHDR* h) -> LRESULT {
        if (h->code == LVN_ITEMCHANGED) {
            auto* nm = reinterpret_cast<NMLISTVIEW*>(h);
            // Written as row:old>new with the raw state bits, where focused is 1 and selected is
            // 2.
            changes.push_back(std::to_string(nm->iItem) + ":" + std::to_string(nm->uOldState) + ">" +
                              std::to_string(nm->uNewState));
        }
        return 0;
    });
    // The last argument is the mask of bits that may change. Both bits are set in one call, so
    // there is one notification, "2:0>3".
    m_list->SetItemState(2, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    // Without LVS_SINGLESEL a second row joins the selection. The mask leaves out the focus bit,
    // so the focus stays on row 2.
    m_list->SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
    EXPECT_EQ(changes, (std::vector<std::string>{"2:0>3", "0:0>2"}));
    EXPECT_EQ(m_list->GetSelectedCount(), 2u);
    POSITION pos = m_list->GetFirstSelectedItemPosition();
    std::vector<int> selected;
    while (pos)
        selected.push_back(m_list->GetNextSelectedItem(pos));
    // The walk goes by row number, not by the order in which the rows were selected: row 2 was
    // first, yet 0 comes out first.
    EXPECT_EQ(selected, (std::vector<int>{0, 2}));
    EXPECT_EQ(m_list->GetNextItem(-1, LVNI_FOCUSED), 2);

    // A parent refusing a change keeps the old state.
    CtlSetNotifyHandler([](NMHDR* h) -> LRESULT { return h->code == LVN_ITEMCHANGING ? 1 : 0; });
    // A nonzero answer to LVN_ITEMCHANGING refuses the change, which has to show both in the
    // return value and in the state.
    EXPECT_FALSE(m_list->SetItemState(1, LVIS_SELECTED, LVIS_SELECTED));
    EXPECT_EQ(m_list->GetItemState(1, LVIS_SELECTED), 0u);
}

TEST_F(ListCtrlTest, ClickSelectsAndNotifiesTheRowAndDoubleClickFollows)
{
    Create(LVS_REPORT | LVS_SHOWSELALWAYS);
    Fill();
    // With full row selection a click in the second column selects the row too; the test clicks
    // there.
    m_list->SetExtendedStyle(LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
    std::vector<std::string> heard;
    CtlSetNotifyHandler([&](NMHDR* h) -> LRESULT {
        // The cast is made for whatever arrives, but `act` is read only for the two click codes,
        // whose header really is an NMITEMACTIVATE.
        auto* act = reinterpret_cast<NMITEMACTIVATE*>(h);
        switch (h->code) {
        case LVN_ITEMCHANGED: {
            auto* nm = reinterpret_cast<NMLISTVIEW*>(h);
            // Only changes that leave the row selected are recorded. A row that loses its
            // selection also reports a change, and that one is passed over.
            if (nm->uNewState & LVIS_SELECTED)
                heard.push_back("selected " + std::to_string(nm->iItem) + " data " + std::to_string(nm->lParam));
            break;
        }
        case NM_CLICK: heard.push_back("click " + std::to_string(act->iItem) + "," + std::to_string(act->iSubItem)); break;
        case NM_DBLCLK:
            heard.push_back("dblclk " + std::to_string(act->iItem) + "," + std::to_string(act->iSubItem) + " first " +
                            std::to_string(m_list->GetNextItem(-1, LVNI_SELECTED)));
            // GetNextItem is asked inside the handler, so the entry shows that the selection is
            // already in place when the double click is heard.
            break;
        default: break;
        }
        return 0;
    });
    CRect cell;
    ASSERT_TRUE(m_list->GetSubItemRect(2, 1, LVIR_LABEL, cell));
    CtlDoubleClick(Widget()->viewport(), ViewportPoint(cell));
    // Press, release, double click and release give one selection, one click and one double click;
    // the last release must not count as another click.
    EXPECT_EQ(heard, (std::vector<std::string>{"selected 2 data 102", "click 2,1", "dblclk 2,1 first 2"}));

    // A click on another row moves the selection; the old row hears it is no longer selected.
    heard.clear();
    RECT first;
    ASSERT_TRUE(m_list->GetItemRect(0, &first, LVIR_LABEL));
    CtlClick(Widget()->viewport(), ViewportPoint(first));
    EXPECT_EQ(heard, (std::vector<std::string>{"selected 0 data 100", "click 0,0"}));
    EXPECT_EQ(m_list->GetSelectedCount(), 1u);

    // A click below the rows selects nothing and reports no row.
    heard.clear();
    // At y 250 the point is below the three rows but still inside the control, which is 300 high.
    CtlClick(Widget()->viewport(), QPoint(50, 250));
    EXPECT_EQ(heard, (std::vector<std::string>{"click -1,0"}));
    EXPECT_EQ(m_list->GetSelectedCount(), 0u);
}

TEST_F(ListCtrlTest, HitTestsGiveRowColumnAndPart)
{
    Create(LVS_REPORT);
    Fill();
    CRect cell;
    ASSERT_TRUE(m_list->GetSubItemRect(1, 1, LVIR_LABEL, cell));
    LVHITTESTINFO info{};
    // The point is 3 pixels in from the left edge of the cell and halfway down, clear of the
    // borders with its neighbours.
    info.pt = POINT{cell.left + 3, (cell.top + cell.bottom) / 2};
    // The return value is the row and iSubItem the column. Both are 1 here, and the struct started
    // at zero, so the column must have been filled in by the call.
    EXPECT_EQ(m_list->SubItemHitTest(&info), 1);
    EXPECT_EQ(info.iSubItem, 1);
    EXPECT_EQ(info.flags, static_cast<UINT>(LVHT_ONITEMLABEL));
    UINT flags = 0;
    // This point is inside the 300 pixel high control but under the last row, so neither a row nor
    // a label is hit.
    EXPECT_EQ(m_list->HitTest(CPoint(5, 280), &flags), -1);
    EXPECT_EQ(flags, static_cast<UINT>(LVHT_NOWHERE));
    RECT bounds{}, label{};
    ASSERT_TRUE(m_list->GetItemRect(1, &bounds, LVIR_BOUNDS));
    ASSERT_TRUE(m_list->GetItemRect(1, &label, LVIR_LABEL));
    // The bounds of a row span both columns, 120 + 120, while its label has to end within the
    // first.
    EXPECT_EQ(bounds.right - bounds.left, 240);
    EXPECT_LE(label.right, 120 + bounds.left);
}

TEST_F(ListCtrlTest, CustomDrawStagesComeInOrderAndTheParentsColoursAndDrawingsShow)
{
    Create(LVS_REPORT);
    Fill();
    std::vector<std::string> stages;
    CtlSetNotifyHandler([&](NMHDR* h) -> LRESULT {
        // Other notifications get 0, the neutral answer; the flags below have a meaning only for
        // custom drawing.
        if (h->code != NM_CUSTOMDRAW)
            return 0;
        auto* cd = reinterpret_cast<NMLVCUSTOMDRAW*>(h);
        const int row = static_cast<int>(cd->nmcd.dwItemSpec);
        switch (cd->nmcd.dwDrawStage) {
        case CDDS_PREPAINT:
            stages.push_back("pre");
            // Each answer asks for the next level: this one brings the item stages, and
            // CDRF_NOTIFYSUBITEMDRAW brings one stage per cell. Without either of them the cell
            // branches would not be reached.
            return CDRF_NOTIFYITEMDRAW;
        case CDDS_ITEMPREPAINT:
            stages.push_back("item" + std::to_string(row));
            return CDRF_NOTIFYSUBITEMDRAW;
        case CDDS_ITEMPREPAINT | CDDS_SUBITEM:
            stages.push_back("sub" + std::to_string(row) + "." + std::to_string(cd->iSubItem));
            if (row == 1 && cd->iSubItem == 1) {
                // The colour is handed back through the notification struct. The control reads it
                // after the handler returns and still paints the cell itself.
                cd->clrTextBk = RGB(255, 0, 0);
                return CDRF_DODEFAULT;
            }
            if (row == 0 && cd->iSubItem == 0) {
                // Here the handler paints the cell on its own. CDRF_SKIPDEFAULT keeps the control
                // from drawing the background and text over the green, and the brush is deleted by
                // the code that made it.
                HBRUSH green = CreateSolidBrush(RGB(0, 200, 0));
                FillRect(cd->nmcd.hdc, &cd->nmcd.rc, green);
                DeleteObject(green);
                return CDRF_SKIPDEFAULT;
            }
            return CDRF_DODEFAULT;
        default: return CDRF_DODEFAULT;
        }
    });
    // Grabbing paints the widget within the call, so the handler has run and `stages` is filled
    // when it returns.
    const QImage shot = Widget()->grab().toImage();
    // One pass is 1 + 3 * (1 + 2) = 10 stages: the start, then each of three rows with its two
    // cells. Only the first ten are compared, because painting may happen more than once.
    ASSERT_GE(stages.size(), 10u);
    EXPECT_EQ(std::vector<std::string>(stages.begin(), stages.begin() + 10),
              (std::vector<std::string>{"pre", "item0", "sub0.0", "sub0.1", "item1", "sub1.0", "sub1.1", "item2",
                                        "sub2.0", "sub2.1"}));
    CRect red, green;
    ASSERT_TRUE(m_list->GetSubItemRect(1, 1, LVIR_LABEL, red));
    ASSERT_TRUE(m_list->GetSubItemRect(0, 0, LVIR_BOUNDS, green));
    // Neither sample can hit text: cell (1,1) was never given any, and the default drawing of cell
    // (0,0) is skipped.
    const QPoint inRed(red.left + 10, (red.top + red.bottom) / 2);
    const QPoint inGreen(green.left + 30, (green.top + green.bottom) / 2);
    // The picture is in device pixels and the rectangles are not. At a ratio of 2 the point
    // (130,40) is read at (260,80).
    EXPECT_EQ(QColor(shot.pixel(inRed * shot.devicePixelRatio())).name().toStdString(), "#ff0000");
    EXPECT_EQ(QColor(shot.pixel(inGreen * shot.devicePixelRatio())).name().toStdString(), "#00c800");

    // Without item notifications asked for, only the first stage comes.
    stages.clear();
    CtlSetNotifyHandler([&](NMHDR* h) -> LRESULT {
        if (h->code == NM_CUSTOMDRAW)
            stages.push_back(std::to_string(reinterpret_cast<NMCUSTOMDRAW*>(h)->dwDrawStage));
        return CDRF_DODEFAULT;
    });
    Widget()->grab();
    // CDRF_DODEFAULT at the first stage asks for nothing more, so one grab leaves exactly one
    // entry.
    EXPECT_EQ(stages, (std::vector<std::string>{std::to_string(CDDS_PREPAINT)}));
}

TEST_F(ListCtrlTest, LabelEditingEndsWithTheTextOrWithout)
{
    Create(LVS_REPORT | LVS_EDITLABELS);
    Fill();
    std::vector<std::string> heard;
    CtlSetNotifyHandler([&](NMHDR* h) -> LRESULT {
        if (h->code == LVN_BEGINLABELEDIT)
            heard.push_back("begin");
        if (h->code == LVN_ENDLABELEDIT) {
            auto* info = reinterpret_cast<NMLVDISPINFO*>(h);
            // A null text means the edit was given up; an empty string would still be an accepted
            // text.
            heard.push_back(info->item.pszText ? std::string("end ") + info->item.pszText : "cancel");
            // As the layer dialog does: the row takes the text itself; the answer is 0.
            if (info->item.pszText)
                m_list->SetItemText(info->item.iItem, 0, info->item.pszText);
        }
        return 0;
    });
    // Finds the open editor anew for each key and sends the key straight to it, so the edit has
    // ended when the call returns.
    auto press = [&](int key) {
        auto* editor = Widget()->viewport()->findChild<QLineEdit*>();
        ASSERT_NE(editor, nullptr);
        QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(editor, &down);
    };
    ASSERT_TRUE(m_list->EditLabel(1));
    EXPECT_TRUE(m_list->IsEditingLabel());
    Widget()->viewport()->findChild<QLineEdit*>()->setText("Layer1");
    press(Qt::Key_Return);
    EXPECT_FALSE(m_list->IsEditingLabel());
    // The handler answered 0, so the new label is there because the handler stored it with
    // SetItemText.
    EXPECT_STREQ(m_list->GetItemText(1, 0).GetString(), "Layer1");

    ASSERT_TRUE(m_list->EditLabel(2));
    Widget()->viewport()->findChild<QLineEdit*>()->setText("ignored");
    press(Qt::Key_Escape);
    // Escape drops what was typed: the handler gets a null text and leaves the row alone.
    EXPECT_STREQ(m_list->GetItemText(2, 0).GetString(), "row2");
    EXPECT_EQ(heard, (std::vector<std::string>{"begin", "end Layer1", "begin", "cancel"}));

    // A parent refusing the start leaves no editor.
    CtlSetNotifyHandler([](NMHDR* h) -> LRESULT { return h->code == LVN_BEGINLABELEDIT ? 1 : 0; });
    // A nonzero answer to LVN_BEGINLABELEDIT stops the edit, and EditLabel reports that as a
    // failure.
    EXPECT_FALSE(m_list->EditLabel(0));
    EXPECT_FALSE(m_list->IsEditingLabel());
}

TEST_F(ListCtrlTest, CheckBoxesAndKeysReachTheWindowAsMessages)
{
    Create(LVS_REPORT | LVS_SINGLESEL);
    Fill();
    m_list->SetExtendedStyle(LVS_EX_CHECKBOXES);
    EXPECT_FALSE(m_list->GetCheck(0));
    m_list->SetCheck(0);
    EXPECT_TRUE(m_list->GetCheck(0));
    // The keys work from the focused row, so row 0 needs the focus as well as the selection before
    // the arrow key is sent.
    m_list->SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    // Down moves focus and selection from row 0 to row 1, and Space then toggles the box of row 1.
    // Row 1 was unchecked, so it ends up checked.
    ZorvInjectKey(m_list->GetSafeHwnd(), VK_DOWN, true);
    ZorvInjectKey(m_list->GetSafeHwnd(), VK_SPACE, true);
    // The injected keys wait in the queue until they are pumped; the checks below need both to be
    // handled.
    CtlPump();
    EXPECT_EQ(m_list->GetNextItem(-1, LVNI_SELECTED), 1);
    EXPECT_EQ(m_list->GetSelectedCount(), 1u);
    EXPECT_TRUE(m_list->GetCheck(1));
}

// In icon view the control shows the pictures of its large image list in a grid that wraps at
// the control's width, each label under its picture; a click on a picture selects its item, and
// the grid scrolls to show an item. Report view keeps one row per item with the small pictures.
TEST_F(ListCtrlTest, IconViewWrapsTheLargePicturesInAGrid)
{
    Create(LVS_ICON | LVS_SINGLESEL | LVS_SHOWSELALWAYS);
    CImageList large;
    // The picture size of 50 by 40 is what the icon rectangle and the distance between grid rows
    // are measured against.
    ASSERT_TRUE(large.Create(50, 40, ILC_COLOR24, 10, 2));
    m_list->SetImageList(&large, LVSIL_NORMAL);
    constexpr int kItems = 20;
    for (int i = 0; i < kItems; ++i)
        ASSERT_EQ(m_list->InsertItem(i, ("item" + std::to_string(i)).c_str(), 0), i);
    QApplication::processEvents();
    RECT icon{}, label{};
    ASSERT_TRUE(m_list->GetItemRect(0, &icon, LVIR_ICON));
    ASSERT_TRUE(m_list->GetItemRect(0, &label, LVIR_LABEL));
    EXPECT_EQ(icon.right - icon.left, 50);
    EXPECT_EQ(icon.bottom - icon.top, 40);
    EXPECT_GE(label.top, icon.bottom) << "the label under the picture";
    std::vector<RECT> cells(kItems);
    for (int i = 0; i < kItems; ++i)
        ASSERT_TRUE(m_list->GetItemRect(i, &cells[static_cast<std::size_t>(i)], LVIR_BOUNDS));
    // Counts the items in the first grid row: those with the same top as item 0, each further
    // right than the one before. If items 0 to 4 share a top, the loop stops with 5.
    int across = 1;
    while (across < kItems && cells[static_cast<std::size_t>(across)].top == cells[0].top) {
        EXPECT_GT(cells[static_cast<std::size_t>(across)].left, cells[static_cast<std::size_t>(across - 1)].left);
        ++across;
    }
    RECT client{};
    ::GetClientRect(m_list->GetSafeHwnd(), &client);
    // The distance from one left edge to the next includes the spacing, which the width of a
    // single cell might not.
    const int cellWidth = cells[1].left - cells[0].left;
    EXPECT_GE(across, 2);
    EXPECT_LE(across * cellWidth, client.right) << "as many across as the width holds";
    // Together with the check above this pins the count from both sides. With a client width of
    // 400 and a distance of 75, five across pass, as 375 fits and 450 is more than 380; four would
    // fail, as 375 is not.
    EXPECT_GT((across + 1) * cellWidth, client.right - 20) << "no room left for one more (a scroll bar aside)";
    // Must be fatal: if no item had wrapped, the next index would be past the end of `cells`.
    ASSERT_LT(across, kItems);
    EXPECT_EQ(cells[static_cast<std::size_t>(across)].left, cells[0].left) << "the next row starts at the left";
    EXPECT_GE(cells[static_cast<std::size_t>(across)].top, cells[0].top + 40);

    // A click on the picture of the item in the second row's second cell selects it.
    const int picked = across + 1;
    RECT pickedIcon{};
    ASSERT_TRUE(m_list->GetItemRect(picked, &pickedIcon, LVIR_ICON));
    EXPECT_EQ(m_list->HitTest(CPoint((pickedIcon.left + pickedIcon.right) / 2, (pickedIcon.top + pickedIcon.bottom) / 2)),
        picked);
    CtlClick(Widget()->viewport(), ViewportPoint(pickedIcon));
    EXPECT_EQ(m_list->GetNextItem(-1, LVNI_SELECTED), picked);

    // The last item is below the control's height until the grid scrolls to it.
    RECT last{};
    ASSERT_TRUE(m_list->GetItemRect(kItems - 1, &last, LVIR_BOUNDS));
    // If the last item were visible from the start, the scrolling below would prove nothing.
    ASSERT_GT(last.bottom, client.bottom);
    // FALSE asks for the whole item, not just a part of it, so both its top and its bottom are
    // checked afterwards.
    m_list->EnsureVisible(kItems - 1, FALSE);
    QApplication::processEvents();
    ASSERT_TRUE(m_list->GetItemRect(kItems - 1, &last, LVIR_BOUNDS));
    EXPECT_LE(last.bottom, client.bottom);
    EXPECT_GE(last.top, 0);
    // The picture list belongs to the test. It is taken from the control before the control goes,
    // and the next one uses it again.
    m_list->SetImageList(nullptr, LVSIL_NORMAL);
    m_list.reset();

    // Report view: one item per row, small pictures only.
    Create(LVS_REPORT | LVS_SINGLESEL);
    // The large pictures are set on purpose although report view must not use them: the icon
    // rectangle stays empty and a row stays lower than 40 pixels.
    m_list->SetImageList(&large, LVSIL_NORMAL);
    m_list->InsertColumn(0, "Name", LVCFMT_LEFT, 120);
    ASSERT_EQ(m_list->InsertItem(0, "first", 0), 0);
    ASSERT_EQ(m_list->InsertItem(1, "second", 0), 1);
    QApplication::processEvents();
    RECT first{}, second{};
    ASSERT_TRUE(m_list->GetItemRect(0, &icon, LVIR_ICON));
    ASSERT_TRUE(m_list->GetItemRect(0, &first, LVIR_BOUNDS));
    ASSERT_TRUE(m_list->GetItemRect(1, &second, LVIR_BOUNDS));
    EXPECT_LE(icon.right - icon.left, 0);
    EXPECT_LT(second.top - first.top, 40);
    EXPECT_EQ(second.left, first.left);
    m_list->SetImageList(nullptr, LVSIL_NORMAL);
    m_list.reset();
}

// Report rows hold a line of the list's font (and the small pictures when the list has them); the
// last column given LVSCW_AUTOSIZE_USEHEADER fills what the other columns leave of the width the
// rows have, less the vertical scroll bar once the rows need one.
TEST_F(ListCtrlTest, RowsHoldALineOfTextAndTheLastColumnFillsTheWidth)
{
    Create(LVS_REPORT);
    Fill();
    // The height of a text line in the list's first font; it also serves near the end to show that
    // a new font is really taller.
    const int line = QFontMetrics(Widget()->font()).height();
    RECT row{};
    ASSERT_TRUE(m_list->GetItemRect(0, &row, LVIR_BOUNDS));
    EXPECT_GE(row.bottom - row.top, line + 2) << "a row without pictures";
    CImageList images;
    images.Create(24, 24, ILC_COLOR24, 1, 1);
    m_list->SetImageList(&images, LVSIL_SMALL);
    ASSERT_TRUE(m_list->GetItemRect(0, &row, LVIR_BOUNDS));
    EXPECT_GE(row.bottom - row.top, 24) << "a row with 24-pixel pictures";
    // `images` dies with the test body, before TearDown destroys the list, so the control must not
    // keep it.
    m_list->SetImageList(nullptr, LVSIL_SMALL);

    // At 400 wide the three columns need 640 pixels, more than the control has, so filling the
    // width has to shrink the last one.
    m_list->InsertColumn(2, "Last", LVCFMT_LEFT, 400);
    QApplication::processEvents();
    // Taken while three rows need no vertical scroll bar. The first two columns use 240, so a
    // width of 396 would leave 156 for the last.
    const int inside = Widget()->viewport()->width();
    EXPECT_TRUE(m_list->SetColumnWidth(2, LVSCW_AUTOSIZE_USEHEADER));
    EXPECT_EQ(m_list->GetColumnWidth(2), inside - 240);
    EXPECT_EQ(m_list->GetColumnWidth(0), 120) << "only the last column fills";

    // Rows enough to need a vertical scroll bar: the column leaves room for it.
    for (int i = 3; i < 60; ++i) m_list->InsertItem(i, "more");
    // The width is set before Qt has handled its events, and the check after them shows that the
    // columns still fit beside the bar.
    EXPECT_TRUE(m_list->SetColumnWidth(2, LVSCW_AUTOSIZE_USEHEADER));
    QApplication::processEvents();
    EXPECT_TRUE(Widget()->verticalScrollBar()->isVisible());
    EXPECT_LE(120 + 120 + m_list->GetColumnWidth(2), Widget()->viewport()->width());
    // Rows deleted until none needs the bar: the column takes the bar's room back at once, before
    // the bar is hidden.
    while (m_list->GetItemCount() > 3) m_list->DeleteItem(m_list->GetItemCount() - 1);
    // Asked before the events are handled, so the width must follow from the number of rows and
    // not from whether the bar is still showing.
    EXPECT_TRUE(m_list->SetColumnWidth(2, LVSCW_AUTOSIZE_USEHEADER));
    EXPECT_EQ(m_list->GetColumnWidth(2), inside - 240);
    QApplication::processEvents();
    EXPECT_FALSE(Widget()->verticalScrollBar()->isVisible());

    // The parent draws the cells with the list's font, the one the rows are made high for.
    HFONT font = CreateFontW(-15, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, L"MS Shell Dlg");
    // The message passes only the handle; the font stays with the test, which deletes it at the
    // end.
    m_list->SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
    ASSERT_TRUE(m_list->GetItemRect(0, &row, LVIR_BOUNDS));
    EXPECT_GE(row.bottom - row.top, QFontMetrics(Widget()->font()).height() + 2) << "rows follow a new font";
    EXPECT_GT(QFontMetrics(Widget()->font()).height(), line);
    std::vector<HGDIOBJ> fonts;
    CtlSetNotifyHandler([&](NMHDR* h) -> LRESULT {
        if (h->code != NM_CUSTOMDRAW) return 0;
        auto* cd = reinterpret_cast<NMLVCUSTOMDRAW*>(h);
        // Notes which font is selected in the drawing context when a cell is about to be drawn.
        // The answers below keep the stages coming down to the cells.
        if (cd->nmcd.dwDrawStage == (CDDS_ITEMPREPAINT | CDDS_SUBITEM)) fonts.push_back(GetCurrentObject(cd->nmcd.hdc, OBJ_FONT));
        return cd->nmcd.dwDrawStage == CDDS_PREPAINT ? CDRF_NOTIFYITEMDRAW
            : cd->nmcd.dwDrawStage == CDDS_ITEMPREPAINT ? CDRF_NOTIFYSUBITEMDRAW : CDRF_DODEFAULT;
    });
    Widget()->grab();
    // An empty list would let the loop below pass without checking anything.
    ASSERT_FALSE(fonts.empty());
    for (HGDIOBJ f : fonts) EXPECT_EQ(f, font);
    // The handler refers to the local `fonts`, so it is removed before the test body ends.
    CtlSetNotifyHandler(nullptr);
    // A null font makes the list let go of `font`, which must happen before the handle is deleted.
    m_list->SendMessage(WM_SETFONT, 0, FALSE);
    DeleteObject(font);
}
