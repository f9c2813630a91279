// The tree control with a window: the widget shows the items filled through the control's
// interface, clicks on check boxes reach the parent before the box changes, selection, double
// clicks, expansion and hit testing.
#include <gtest/gtest.h>

#include <QHelpEvent>
#include <QToolTip>
#include <QTreeWidget>

#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "ctltestenv.h"
#include "mfcui/zorvcommoncontrols.h"
#include "mfcui/zorvtreeview.h"
#include "mfcwnd/ctreectrl.h"
#include "win/zorvinput.h"
#include "winhost/zorvhostwidget.h"

namespace {

constexpr UINT kTreeId = 1003;

class TreeCtrlTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        CtlTestApp();
        ZorvResetWindowState();
        InitCommonControls();
        m_top = CtlTestWindow(nullptr, WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 400, 400);
        m_parent.Attach(m_top);
    }
    void TearDown() override
    {
        CtlSetNotifyHandler(nullptr);
        m_host.reset();
        m_tree.reset();
        m_parent.Detach();
        ZorvResetWindowState();
    }

    // A shown host for the top window, so the tree's widget is laid out.
    void Show()
    {
        m_host = std::make_unique<CZorvHostWidget>(m_top);
        m_host->resize(400, 400);
        m_host->show();
        QApplication::processEvents();
    }

    void Create(DWORD extraStyle = TVS_CHECKBOXES)
    {
        m_tree = std::make_unique<CTreeCtrl>();
        ASSERT_TRUE(m_tree->Create(WS_CHILD | WS_VISIBLE | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT |
                                       TVS_SHOWSELALWAYS | extraStyle,
                                   RECT{10, 10, 310, 310}, &m_parent, kTreeId));
    }

    CZorvTreeViewWidget* Widget() const { return ZorvTreeViewWidgetOf(m_tree->GetSafeHwnd()); }
    // The widget with a row for every item inserted so far.
    CZorvTreeViewWidget* Rows() const
    {
        Widget()->ShowPending();
        return Widget();
    }

    // A client point of the tree whose hit test gives `wanted` on `item` (scanning the row).
    POINT PointOn(HTREEITEM item, UINT wanted)
    {
        RECT row{};
        EXPECT_TRUE(m_tree->GetItemRect(item, &row, FALSE));
        const int y = (row.top + row.bottom) / 2;
        for (int x = row.left; x < row.right; ++x) {
            UINT flags = 0;
            if (m_tree->HitTest(POINT{x, y}, &flags) == item && (flags & wanted))
                return POINT{x + 2 < row.right ? x + 2 : x, y};
        }
        ADD_FAILURE() << "no point with flags " << wanted;
        return POINT{0, 0};
    }

    // The widget-local point of a client point of the tree's window.
    QPoint ViewportPoint(POINT client) const
    {
        return Widget()->viewport()->mapFrom(Widget(), QPoint(client.x, client.y));
    }

    HWND m_top = nullptr;
    CWnd m_parent;
    std::unique_ptr<CTreeCtrl> m_tree;
    std::unique_ptr<CZorvHostWidget> m_host;
};

// Texts of a widget item's children, with "[x]" / "[ ]" for check boxes (the rows of items
// inserted just now included).
std::vector<std::string> Shown(QTreeWidgetItem* parent)
{
    if (auto* widget = dynamic_cast<CZorvTreeViewWidget*>(parent->treeWidget()))
        widget->ShowPending();
    std::vector<std::string> out;
    for (int i = 0; i < parent->childCount(); ++i) {
        QTreeWidgetItem* c = parent->child(i);
        std::string mark;
        QVariant check = c->data(0, Qt::CheckStateRole);
        if (check.isValid())
            mark = check.toInt() == Qt::Checked ? "[x]" : "[ ]";
        out.push_back(mark + c->text(0).toStdString());
    }
    return out;
}

} // namespace

TEST_F(TreeCtrlTest, ShowsItemsFilledBeforeAndAfterTheWindowExists)
{
    // Filled headless first, as the model's tree filler does.
    m_tree = std::make_unique<CTreeCtrl>();
    HTREEITEM project = m_tree->InsertItem("Project");
    m_tree->SetCheck(project, TRUE);
    HTREEITEM storey = m_tree->InsertItem("Storey 1", project);
    HTREEITEM wall = m_tree->InsertItem("벽 W1", storey);
    m_tree->SetCheck(wall, TRUE);
    ASSERT_TRUE(m_tree->Create(WS_CHILD | WS_VISIBLE | TVS_CHECKBOXES | TVS_LINESATROOT, RECT{0, 0, 200, 200},
                               &m_parent, kTreeId));
    CZorvTreeViewWidget* w = Widget();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(Shown(w->invisibleRootItem()), (std::vector<std::string>{"[x]Project"}));
    QTreeWidgetItem* p = w->topLevelItem(0);
    EXPECT_EQ(Shown(p), (std::vector<std::string>{"[ ]Storey 1"}));
    EXPECT_EQ(Shown(p->child(0)), (std::vector<std::string>{"[x]벽 W1"}));

    // Changes after creation follow: insertion in the middle, text, check, deletion.
    HTREEITEM first = m_tree->InsertItem("Site", project, TVI_FIRST);
    m_tree->SetItemText(storey, "Storey A");
    m_tree->SetCheck(storey, TRUE);
    EXPECT_EQ(Shown(p), (std::vector<std::string>{"[ ]Site", "[x]Storey A"}));
    m_tree->DeleteItem(first);
    EXPECT_EQ(Shown(p), (std::vector<std::string>{"[x]Storey A"}));
    m_tree->DeleteAllItems();
    EXPECT_EQ(w->topLevelItemCount(), 0);
}

TEST_F(TreeCtrlTest, DialogTreeWindowAttachedLaterShowsTheControlsItems)
{
    // A tree window made as a dialog makes it, then attached to the control object.
    HWND hwnd = CreateWindowExW(0, WC_TREEVIEWW, L"", WS_CHILD | WS_VISIBLE | TVS_CHECKBOXES, 0, 0, 200, 200, m_top,
                                reinterpret_cast<HMENU>(static_cast<INT_PTR>(kTreeId)), nullptr, nullptr);
    ASSERT_NE(hwnd, nullptr);
    m_tree = std::make_unique<CTreeCtrl>();
    HTREEITEM a = m_tree->InsertItem("A");
    ASSERT_TRUE(m_tree->SubclassWindow(hwnd));
    m_tree->InsertItem("a1", a);
    CZorvTreeViewWidget* w = Widget();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->Model(), m_tree.get());
    EXPECT_EQ(Shown(w->invisibleRootItem()), (std::vector<std::string>{"[ ]A"}));
    EXPECT_EQ(Shown(w->topLevelItem(0)), (std::vector<std::string>{"[ ]a1"}));

    // The control object goes first: the window stays, empty, and nothing dangles.
    m_tree.reset();
    EXPECT_FALSE(IsWindow(hwnd));
}

TEST_F(TreeCtrlTest, ItemsFilledBeforeTheAttachShowAtTheFirstPaint)
{
    Show();
    HWND hwnd = CreateWindowExW(0, WC_TREEVIEWW, L"", WS_CHILD | WS_VISIBLE, 0, 0, 200, 200, m_top,
                                reinterpret_cast<HMENU>(static_cast<INT_PTR>(kTreeId)), nullptr, nullptr);
    m_tree = std::make_unique<CTreeCtrl>();
    m_tree->InsertItem("filled headless");
    ASSERT_TRUE(m_tree->SubclassWindow(hwnd));
    ASSERT_NE(Widget(), nullptr);
    Widget()->grab();
    EXPECT_EQ(Widget()->Model(), m_tree.get());
    EXPECT_EQ(Shown(Widget()->invisibleRootItem()), (std::vector<std::string>{"filled headless"}));
}

TEST_F(TreeCtrlTest, StyleChangedAfterCreationShowsAtTheNextPaint)
{
    Create(0);
    Show();
    HTREEITEM a = m_tree->InsertItem("A");
    m_tree->SetCheck(a, TRUE);
    EXPECT_FALSE(Rows()->topLevelItem(0)->data(0, Qt::CheckStateRole).isValid());
    m_tree->ModifyStyle(0, TVS_CHECKBOXES);
    UINT flags = 0;
    EXPECT_EQ(m_tree->HitTest(PointOn(a, TVHT_ONITEMSTATEICON), &flags), a); // no paint needed first
    Widget()->grab();
    EXPECT_EQ(Rows()->topLevelItem(0)->data(0, Qt::CheckStateRole).toInt(), Qt::Checked);
}

TEST_F(TreeCtrlTest, ModelTestsStillWorkWithoutAnyWindow)
{
    CTreeCtrl tree;
    HTREEITEM a = tree.InsertItem("A");
    UINT flags = 0;
    EXPECT_EQ(tree.HitTest(POINT{1, 1}, &flags), nullptr);
    EXPECT_EQ(flags, static_cast<UINT>(TVHT_NOWHERE));
    RECT r{};
    EXPECT_FALSE(tree.GetItemRect(a, &r, TRUE));
    EXPECT_TRUE(tree.SelectItem(a));
    EXPECT_EQ(tree.GetSelectedItem(), a);
}

TEST_F(TreeCtrlTest, CheckBoxClickNotifiesBeforeTheToggleAndChangesOnce)
{
    Create();
    Show();
    HTREEITEM storey = m_tree->InsertItem("Storey");
    HTREEITEM wall = m_tree->InsertItem("Wall", storey);
    m_tree->SetCheck(storey, TRUE);
    m_tree->SetCheck(wall, TRUE);
    m_tree->Expand(storey, TVE_EXPAND);

    int checkChanges = 0;
    m_tree->SetListener([&](CTreeCtrl::Change c, HTREEITEM) {
        if (c == CTreeCtrl::Change::CheckChanged)
            ++checkChanges;
    });
    std::vector<std::string> heard;
    BOOL stateDuringClick = -1;
    UINT flagsDuringClick = 0;
    HTREEITEM hitDuringClick = nullptr;
    CtlSetNotifyHandler([&](NMHDR* h) -> LRESULT {
        if (h->code == NM_CLICK) {
            heard.push_back("click");
            // What the pane does: the cursor position, in the tree's coordinates, hit-tested.
            POINT pt;
            GetCursorPos(&pt);
            ScreenToClient(m_tree->GetSafeHwnd(), &pt);
            hitDuringClick = m_tree->HitTest(pt, &flagsDuringClick);
            stateDuringClick = m_tree->GetCheck(hitDuringClick);
        } else if (h->code == TVN_SELCHANGED) {
            heard.push_back("selchanged");
        }
        return 0;
    });

    const POINT onBox = PointOn(storey, TVHT_ONITEMSTATEICON);
    CtlClick(Widget()->viewport(), ViewportPoint(onBox));

    EXPECT_EQ(heard, (std::vector<std::string>{"click"})); // a click on the box selects nothing
    EXPECT_EQ(hitDuringClick, storey);
    EXPECT_TRUE(flagsDuringClick & TVHT_ONITEMSTATEICON);
    EXPECT_EQ(stateDuringClick, TRUE); // not toggled yet while the parent hears the click
    EXPECT_FALSE(m_tree->GetCheck(storey));
    EXPECT_EQ(checkChanges, 1);
    EXPECT_EQ(Rows()->topLevelItem(0)->data(0, Qt::CheckStateRole).toInt(), Qt::Unchecked);
    EXPECT_TRUE(m_tree->GetCheck(wall)); // children are the parent's business

    // The same click through our queue (scripted input) toggles it back, once.
    ZorvInjectMouse(m_tree->GetSafeHwnd(), WM_LBUTTONDOWN, onBox.x, onBox.y);
    ZorvInjectMouse(m_tree->GetSafeHwnd(), WM_LBUTTONUP, onBox.x, onBox.y);
    CtlPump();
    EXPECT_EQ(stateDuringClick, FALSE);
    EXPECT_TRUE(m_tree->GetCheck(storey));
    EXPECT_EQ(checkChanges, 2);
}

TEST_F(TreeCtrlTest, ParentAnsweringTheClickKeepsTheCheckBox)
{
    Create();
    Show();
    HTREEITEM a = m_tree->InsertItem("A");
    CtlSetNotifyHandler([](NMHDR* h) -> LRESULT { return h->code == NM_CLICK ? 1 : 0; });
    CtlClick(Widget()->viewport(), ViewportPoint(PointOn(a, TVHT_ONITEMSTATEICON)));
    EXPECT_FALSE(m_tree->GetCheck(a));
}

TEST_F(TreeCtrlTest, ClickOnLabelSelectsThenNotifiesAndDoubleClickExpands)
{
    Create(0);
    Show();
    HTREEITEM a = m_tree->InsertItem("Alpha");
    HTREEITEM b = m_tree->InsertItem("Beta");
    m_tree->InsertItem("b1", b);
    m_tree->SetItemData(b, 42);

    std::vector<std::string> heard;
    CtlSetNotifyHandler([&](NMHDR* h) -> LRESULT {
        auto* nm = reinterpret_cast<NMTREEVIEW*>(h);
        switch (h->code) {
        case TVN_SELCHANGING: heard.push_back("selchanging"); break;
        case TVN_SELCHANGED:
            heard.push_back("selchanged:" + std::string(m_tree->GetItemText(nm->itemNew.hItem).GetString()) + ":" +
                            std::to_string(nm->itemNew.lParam) + (nm->action == TVC_BYMOUSE ? ":mouse" : ":?"));
            break;
        case NM_CLICK: heard.push_back("click"); break;
        case NM_DBLCLK: heard.push_back("dblclk:" + std::string(m_tree->GetItemText(m_tree->GetSelectedItem()).GetString()));
            break;
        case TVN_ITEMEXPANDING: heard.push_back("expanding"); break;
        case TVN_ITEMEXPANDED: heard.push_back(nm->action == TVE_EXPAND ? "expanded" : "collapsed"); break;
        default: break;
        }
        return 0;
    });

    CtlDoubleClick(Widget()->viewport(), ViewportPoint(PointOn(b, TVHT_ONITEMLABEL)));
    EXPECT_EQ(heard, (std::vector<std::string>{"selchanging", "selchanged:Beta:42:mouse", "click", "dblclk:Beta",
                                               "expanding", "expanded"}));
    EXPECT_EQ(m_tree->GetSelectedItem(), b);
    EXPECT_TRUE(m_tree->GetItemState(b, TVIS_EXPANDED));
    EXPECT_TRUE(Rows()->topLevelItem(1)->isExpanded());
    EXPECT_TRUE(Rows()->topLevelItem(1)->isSelected());

    // A parent refusing the selection keeps the old caret.
    heard.clear();
    CtlSetNotifyHandler([&](NMHDR* h) -> LRESULT { return h->code == TVN_SELCHANGING ? 1 : 0; });
    CtlClick(Widget()->viewport(), ViewportPoint(PointOn(a, TVHT_ONITEMLABEL)));
    EXPECT_EQ(m_tree->GetSelectedItem(), b);
}

TEST_F(TreeCtrlTest, HitTestAndItemRectsFollowTheLayout)
{
    Create();
    Show();
    HTREEITEM a = m_tree->InsertItem("Alpha");
    HTREEITEM a1 = m_tree->InsertItem("Alpha one", a);
    RECT ra{}, rLabel{};
    ASSERT_TRUE(m_tree->GetItemRect(a, &ra, FALSE));
    ASSERT_TRUE(m_tree->GetItemRect(a, &rLabel, TRUE));
    EXPECT_LT(rLabel.right - rLabel.left, ra.right - ra.left);
    EXPECT_FALSE(m_tree->GetItemRect(a1, &ra, FALSE)); // under a collapsed item

    UINT flags = 0;
    EXPECT_EQ(m_tree->HitTest(POINT{(rLabel.left + rLabel.right) / 2, (rLabel.top + rLabel.bottom) / 2}, &flags), a);
    EXPECT_EQ(flags, static_cast<UINT>(TVHT_ONITEMLABEL));
    EXPECT_EQ(m_tree->HitTest(POINT{rLabel.right + 20, (rLabel.top + rLabel.bottom) / 2}, &flags), a);
    EXPECT_EQ(flags, static_cast<UINT>(TVHT_ONITEMRIGHT));
    EXPECT_EQ(m_tree->HitTest(POINT{50, 250}, &flags), nullptr);
    EXPECT_EQ(flags, static_cast<UINT>(TVHT_NOWHERE));
    EXPECT_EQ(m_tree->HitTest(POINT{50, -5}, &flags), nullptr);
    EXPECT_TRUE(flags & TVHT_ABOVE);

    // The button sits left of the state icon; a click on it expands.
    const POINT button = PointOn(a, TVHT_ONITEMBUTTON);
    CtlClick(Widget()->viewport(), ViewportPoint(button));
    EXPECT_TRUE(m_tree->GetItemState(a, TVIS_EXPANDED));
    EXPECT_TRUE(m_tree->GetItemRect(a1, &ra, FALSE));
    EXPECT_EQ(m_tree->GetNextVisibleItem(a), a1);

    // EnsureVisible opens collapsed ancestors.
    m_tree->Expand(a, TVE_COLLAPSE);
    EXPECT_TRUE(m_tree->EnsureVisible(a1));
    EXPECT_TRUE(m_tree->GetItemState(a, TVIS_EXPANDED));
}

// A label too long for the tree ends in an ellipsis, and the pointer resting on it shows the
// whole label in a tip; a label that fits shows none, nor does a tree made without tips.
TEST_F(TreeCtrlTest, ACutLabelShowsWholeInATipWhereTheMouseRests)
{
    const std::string whole = "M_W-Wide Flange:W12X26:W12X26:133425 with a name longer than the tree";
    for (const bool tips : {true, false}) {
        SCOPED_TRACE(tips ? "with tips" : "TVS_NOTOOLTIPS");
        Create(tips ? TVS_CHECKBOXES : TVS_CHECKBOXES | TVS_NOTOOLTIPS);
        Show();
        HTREEITEM cut = m_tree->InsertItem(whole.c_str());
        HTREEITEM fits = m_tree->InsertItem("Wall");
        QApplication::processEvents();
        auto rest = [this](HTREEITEM item) {
            // A tip shown before goes at once (hiding it the usual way takes a while).
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->objectName() == QLatin1String("qtooltip_label")) w->hide();
            const QPoint at = ViewportPoint(PointOn(item, TVHT_ONITEMLABEL));
            QHelpEvent help(QEvent::ToolTip, at, Widget()->viewport()->mapToGlobal(at));
            QApplication::sendEvent(Widget()->viewport(), &help);
            return QToolTip::isVisible() ? QToolTip::text().toStdString() : std::string();
        };
        EXPECT_EQ(rest(cut), tips ? whole : std::string());
        EXPECT_EQ(rest(fits), "");
        EXPECT_EQ(rest(cut), tips ? whole : std::string());
        // The tree draws the cut label ending in an ellipsis, the whole of it wider than its row.
        EXPECT_EQ(Widget()->textElideMode(), Qt::ElideRight);
        QTreeWidgetItem* row = Rows()->topLevelItem(0);
        ASSERT_NE(row, nullptr);
        EXPECT_GT(Widget()->fontMetrics().horizontalAdvance(row->text(0)), Widget()->visualItemRect(row).width());
        m_host.reset();
        m_tree.reset();
    }
}

TEST_F(TreeCtrlTest, KeysMoveTheCaretAndSpaceTogglesTheCheckBox)
{
    Create();
    Show();
    HTREEITEM a = m_tree->InsertItem("A");
    HTREEITEM b = m_tree->InsertItem("B");
    m_tree->SelectItem(a);
    std::vector<UINT> actions;
    CtlSetNotifyHandler([&](NMHDR* h) -> LRESULT {
        if (h->code == TVN_SELCHANGED)
            actions.push_back(reinterpret_cast<NMTREEVIEW*>(h)->action);
        return 0;
    });
    ZorvInjectKey(m_tree->GetSafeHwnd(), VK_DOWN, true);
    ZorvInjectKey(m_tree->GetSafeHwnd(), VK_SPACE, true);
    CtlPump();
    EXPECT_EQ(m_tree->GetSelectedItem(), b);
    EXPECT_EQ(actions, (std::vector<UINT>{TVC_BYKEYBOARD}));
    EXPECT_TRUE(m_tree->GetCheck(b));
}

TEST_F(TreeCtrlTest, DeletingNotifiesEachItemChildrenFirst)
{
    Create(0);
    HTREEITEM a = m_tree->InsertItem("A");
    HTREEITEM a1 = m_tree->InsertItem("a1", a);
    m_tree->SelectItem(a1);
    std::vector<HTREEITEM> deleted;
    CtlSetNotifyHandler([&](NMHDR* h) -> LRESULT {
        if (h->code == TVN_DELETEITEM)
            deleted.push_back(reinterpret_cast<NMTREEVIEW*>(h)->itemOld.hItem);
        return 0;
    });
    m_tree->DeleteItem(a);
    EXPECT_EQ(deleted, (std::vector<HTREEITEM>{a1, a}));
    EXPECT_EQ(m_tree->GetSelectedItem(), nullptr);
    EXPECT_EQ(Widget()->topLevelItemCount(), 0);
}

namespace {

// "text[x]" with "+" for an unfolded row (that has rows below it), then the rows below, one
// line each, indented.
void TreeRowsDump(QTreeWidgetItem* parent, const std::string& indent, std::vector<std::string>& out)
{
    for (int i = 0; i < parent->childCount(); ++i) {
        QTreeWidgetItem* c = parent->child(i);
        const bool checked = c->data(0, Qt::CheckStateRole).toInt() == Qt::Checked;
        out.push_back(indent + c->text(0).toStdString() + (checked ? "[x]" : "[ ]") + (c->isExpanded() && c->childCount() > 0 ? "+" : ""));
        TreeRowsDump(c, indent + "  ", out);
    }
}

void TreeModelDump(const CTreeCtrl& tree, HTREEITEM parent, const std::string& indent, std::vector<std::string>& out)
{
    for (HTREEITEM c = parent ? tree.GetChildItem(parent) : tree.GetRootItem(); c; c = tree.GetNextSiblingItem(c)) {
        // A row unfolds only when it has rows below it.
        const bool expanded = tree.GetItemState(c, TVIS_EXPANDED) != 0 && tree.GetChildItem(c) != nullptr;
        out.push_back(indent + tree.GetItemText(c).GetString() + (tree.GetCheck(c) ? "[x]" : "[ ]") +
                      (expanded ? "+" : ""));
        TreeModelDump(tree, c, indent + "  ", out);
    }
}

} // namespace

// Generated fills and edits of a tree with a window (inserts at every place, deletes, texts,
// checks, unfolding, selection, everything deleted): whenever the rows are asked for, directly,
// by a paint or by a hit test, they are the control's items, in order, with their texts, check
// boxes and unfolding.
TEST_F(TreeCtrlTest, GeneratedEditsShowAsTheControlHoldsThem)
{
    Create();
    Show();
    for (const unsigned seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        std::mt19937 random(seed);
        const auto pick = [&random](std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(random); };
        m_tree->DeleteAllItems();
        std::vector<HTREEITEM> items;
        for (int step = 0; step < 300; ++step) {
            // Drop the handles of deleted items.
            items.erase(std::remove_if(items.begin(), items.end(), [this](HTREEITEM h) { return !m_tree->IsItem(h); }),
                        items.end());
            const std::size_t action = pick(24);
            const HTREEITEM some = items.empty() ? nullptr : items[pick(items.size())];
            if (action < 14 || !some) {
                const HTREEITEM parent = some && pick(3) != 0 ? some : TVI_ROOT;
                const HTREEITEM places[] = {TVI_LAST, TVI_LAST, TVI_FIRST, TVI_SORT};
                HTREEITEM after = places[pick(4)];
                if (pick(5) == 0 && m_tree->GetChildItem(parent == TVI_ROOT ? nullptr : parent))
                    after = m_tree->GetChildItem(parent == TVI_ROOT ? nullptr : parent);
                const std::string text = std::string(1, static_cast<char>('a' + pick(26))) + std::to_string(step);
                items.push_back(m_tree->InsertItem(text.c_str(), parent, after));
                if (pick(2) == 0)
                    m_tree->SetCheck(items.back(), TRUE);
            } else if (action < 16) {
                m_tree->DeleteItem(some);
            } else if (action < 18) {
                m_tree->SetItemText(some, ("t" + std::to_string(step)).c_str());
            } else if (action < 20) {
                m_tree->SetCheck(some, !m_tree->GetCheck(some));
            } else if (action < 22) {
                m_tree->Expand(some, TVE_TOGGLE);
            } else if (action < 23) {
                m_tree->SelectItem(some);
            } else if (pick(8) == 0) {
                m_tree->DeleteAllItems();
            }
            // The rows are asked for now and then, in the ways a program and a user ask.
            const std::size_t ask = pick(40);
            if (ask == 0) {
                Widget()->grab();
            } else if (ask < 4) {
                UINT flags = 0;
                m_tree->HitTest(POINT{20, 5}, &flags);
            } else if (ask < 7) {
                QCoreApplication::processEvents();
            } else if (ask < 10) {
                Widget()->ShowPending();
            } else {
                continue;
            }
            std::vector<std::string> rows;
            std::vector<std::string> model;
            TreeRowsDump(Widget()->invisibleRootItem(), "", rows);
            TreeModelDump(*m_tree, nullptr, "", model);
            ASSERT_EQ(rows, model) << "after step " << step;
            if (const HTREEITEM caret = m_tree->GetSelectedItem()) {
                ASSERT_NE(Widget()->currentItem(), nullptr) << "after step " << step;
                ASSERT_EQ(Widget()->currentItem()->text(0).toStdString(), m_tree->GetItemText(caret).GetString());
            }
        }
    }
}

// Twenty thousand items under one parent, then two hundred under each of a hundred parents:
// every one has its row, and filling them took one insertion of rows per parent.
TEST_F(TreeCtrlTest, ManyItemsGetTheirRowsInOneStepPerParent)
{
    Create();
    Show();
    int rowInserts = 0;
    QObject::connect(Widget()->model(), &QAbstractItemModel::rowsInserted, [&rowInserts] { ++rowInserts; });
    const HTREEITEM wide = m_tree->InsertItem("wide");
    for (int i = 0; i < 20000; ++i)
        m_tree->SetCheck(m_tree->InsertItem("w", wide), TRUE);
    const HTREEITEM groups = m_tree->InsertItem("groups");
    for (int g = 0; g < 100; ++g) {
        const HTREEITEM group = m_tree->InsertItem("g", groups);
        for (int i = 0; i < 200; ++i)
            m_tree->InsertItem("i", group);
    }
    QCoreApplication::processEvents();
    ASSERT_EQ(Widget()->topLevelItemCount(), 2);
    EXPECT_EQ(Widget()->topLevelItem(0)->childCount(), 20000);
    EXPECT_EQ(Widget()->topLevelItem(0)->child(19999)->data(0, Qt::CheckStateRole).toInt(), Qt::Checked);
    EXPECT_EQ(Widget()->topLevelItem(1)->childCount(), 100);
    EXPECT_EQ(Widget()->topLevelItem(1)->child(99)->childCount(), 200);
    EXPECT_EQ(rowInserts, 1);
}
