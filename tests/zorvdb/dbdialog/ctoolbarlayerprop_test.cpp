// The layer-property toolbar: its combos over the buttons they cover, moved with the bar once
// they exist, showing the drawing's current properties or those of an entity, and a layer pick
// reported to the view.
#include "propertydialogfixture.h"

#include "zorvdb/dbdialog/ctoolbarlayerprop.h"
#include "zorvdb/dbobject/dbentity/zorvdbline.h"
#include "zorvdb/dbobject/zorvdblayertable.h"

#include "mfcui/cframewnd.h"

#include <QApplication>
#include <QMainWindow>
#include <QToolBar>

namespace {

// Puts the toolbar in a real, shown frame window and checks its four combos by position, list text
// and messages. SetUp loads the buttons but makes no combos, so a test that needs them calls
// CreateControl first, and one that reads their lists then calls Bind to fill them from the
// fixture's database. ComboRect and Item both answer in the bar's client coordinates, which lets a
// combo be compared directly with the buttons it covers. A layer added before Bind is in the layer
// list; one added after it is not, and the tests use both orders.
class LayerPropToolBarTest : public ZorvPropertyDialogTest {
protected:
    void SetUp() override
    {
        ZorvPropertyDialogTest::SetUp();
        frame = new CFrameWnd;
        ASSERT_TRUE(frame->LoadFrame(0, WS_OVERLAPPEDWINDOW));
        ASSERT_TRUE(bar.CreateEx(frame, TBSTYLE_FLAT, WS_CHILD | WS_VISIBLE | CBRS_TOP, RECT{0, 0, 0, 0},
            IDR_ZORV_LAYERPROP_TOOLBAR));
        ASSERT_TRUE(bar.LoadToolBar(IDR_ZORV_LAYERPROP_TOOLBAR));
        // 28 entries with 18-pixel icons need at least 504 pixels, so this width leaves room for
        // them in one row; the position tests rely on laid-out buttons.
        frame->QtWindow()->resize(1200, 300);
        frame->ShowWindow(SW_SHOW);
        frame->QtWindow()->show();
        Pump();
    }
    void TearDown() override
    {
        // TearDown also runs when an assertion stopped SetUp halfway, so either window may be
        // absent. The bar goes before the frame that is its parent.
        if (bar.m_hWnd) bar.DestroyWindow();
        if (frame) frame->DestroyWindow();
        ZorvPropertyDialogTest::TearDown();
    }
    static void Pump()
    {
        // Handling one event can post others, such as a layout after a show, so several rounds are
        // run.
        for (int i = 0; i < 10; ++i) QApplication::processEvents();
    }
    CRect ComboRect(CWnd& combo)
    {
        CRect r;
        combo.GetWindowRect(&r);
        bar.ScreenToClient(&r);
        return r;
    }
    CRect Item(UINT id)
    {
        CRect r;
        EXPECT_TRUE(bar.GetItemRect(bar.CommandToIndex(id), &r));
        return r;
    }
    void Bind()
    {
        for (CZorvDbCombo* combo : std::initializer_list<CZorvDbCombo*>{&bar.m_cboLayer, &bar.m_cboColor,
                 &bar.m_cboLinetype, &bar.m_cboLinewidth})
            combo->setDatabase(db.get());
        bar.m_cboLayer.makeList();
        bar.m_cboColor.makeList();
        bar.m_cboLinetype.makeList();
        bar.m_cboLinewidth.makeList();
    }
    static CStringW Shown(const CComboBox& combo)
    {
        CStringW text;
        // Without a selection GetCurSel is negative and the result stays empty.
        if (combo.GetCurSel() >= 0) combo.GetLBText(combo.GetCurSel(), text);
        return text;
    }

    CFrameWnd* frame = nullptr;
    CToolbarLayerProp bar;
};

TEST_F(LayerPropToolBarTest, TheResourceHasTwentyEightEntriesOfEighteenPixels)
{
    ASSERT_EQ(bar.GetCount(), 28);
    EXPECT_EQ(bar.GetItemID(0), 30086u);
    // Id 0 marks a separator, which counts as an entry. An index therefore cannot be had by
    // subtraction: 30093 - 30086 is 7, yet entry 7 is this one. Item asks CommandToIndex instead.
    EXPECT_EQ(bar.GetItemID(7), 0u);
    EXPECT_EQ(bar.GetItemID(27), 30112u);
    EXPECT_EQ(bar.QtToolBar()->iconSize(), QSize(18, 18));
}

TEST_F(LayerPropToolBarTest, CombosCoverTheirButtonsAndLeaveTheFirstOne)
{
    ASSERT_TRUE(bar.CreateControl());
    Pump();
    EXPECT_TRUE(bar.m_bCreated);
    struct Case {
        CZorvDbCombo* combo;
        // Both ends are inclusive, and the first id is also the combo's own control id.
        UINT first, last;
    };
    const Case cases[] = {{&bar.m_cboLayer, 30087, 30093}, {&bar.m_cboColor, 30094, 30098},
        {&bar.m_cboLinetype, 30100, 30106}, {&bar.m_cboLinewidth, 30107, 30112}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.first);
        EXPECT_EQ(static_cast<UINT>(c.combo->GetDlgCtrlID()), c.first);
        const CRect r = ComboRect(*c.combo);
        EXPECT_EQ(r.left, Item(c.first).left);
        EXPECT_EQ(r.top, Item(c.first).top);
        EXPECT_EQ(r.Width(), Item(c.last).right - Item(c.first).left);
        EXPECT_TRUE(c.combo->GetStyle() & CBS_OWNERDRAWFIXED);
        EXPECT_TRUE(c.combo->IsWindowVisible());
    }
    EXPECT_LE(Item(30086).right, ComboRect(bar.m_cboLayer).left);
    LOGFONTW lf{};
    ASSERT_TRUE(bar.m_font.GetLogFont(&lf));
    // A negative height asks for 11 pixels of character height, not of cell height.
    EXPECT_EQ(lf.lfHeight, -11);
    EXPECT_EQ(CStringW(lf.lfFaceName), CStringW(L"Microsoft Sans Serif"));
}

TEST_F(LayerPropToolBarTest, ResizingMovesTheCombosOnlyOnceTheyExist)
{
    // Before CreateControl a size message moves nothing (and finds nothing to move).
    bar.SendMessage(WM_SIZE, 0, MAKELPARAM(800, 30));
    EXPECT_FALSE(bar.m_bCreated);
    EXPECT_EQ(bar.m_cboLayer.m_hWnd, nullptr);

    ASSERT_TRUE(bar.CreateControl());
    // Moves the combo off its button, so that the size message has something to put back; the zero
    // sizes are ignored because of SWP_NOSIZE.
    bar.m_cboColor.SetWindowPos(nullptr, 3, 2, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    const int width = ComboRect(bar.m_cboColor).Width();
    bar.SendMessage(WM_SIZE, 0, MAKELPARAM(800, 30));
    EXPECT_EQ(ComboRect(bar.m_cboColor).TopLeft(), Item(30094).TopLeft());
    EXPECT_EQ(ComboRect(bar.m_cboColor).Width(), width);
}

TEST_F(LayerPropToolBarTest, ShowsTheDrawingsCurrentPropertiesOrAnEntitys)
{
    ASSERT_TRUE(bar.CreateControl());
    Bind();
    bar.nonSelectedEntity(db.get());
    EXPECT_EQ(Shown(bar.m_cboLayer), CStringW(db->layerTable()->currentRecord()->getName()));
    CStringW weight;
    // The line weight combo holds its entries as plain numbers in text.
    weight.Format(L"%d", static_cast<int>(db->currentLineWeight()));
    EXPECT_EQ(Shown(bar.m_cboLinewidth), weight);

    // A layer made after the combo was filled.
    auto* walls = new CZorvDbLayerTableRecord(db.get());
    walls->setName(L"Walls");
    ASSERT_TRUE(db->layerTable()->add(walls));
    CZorvDbLine line;
    line.setDatabase(db.get());
    ASSERT_TRUE(line.setLayer(CStringW(L"Walls")));
    line.setLineWeight(ZorvDb::kLnWtDefault);
    const int layers = bar.m_cboLayer.GetCount();
    const int weights = bar.m_cboLinewidth.GetCount();
    bar.selectedEntity(&line);
    // The unknown layer goes in front of the last entry and is selected.
    EXPECT_EQ(bar.m_cboLayer.GetCount(), layers + 1);
    // With n entries the last is at n - 1; the new layer takes that index and pushes the last one
    // to n.
    EXPECT_EQ(bar.m_cboLayer.GetCurSel(), layers - 1);
    EXPECT_EQ(Shown(bar.m_cboLayer), CStringW(L"Walls"));
    // The default weight, -3, is already listed, so it is selected without adding an entry.
    EXPECT_EQ(bar.m_cboLinewidth.GetCount(), weights);
    EXPECT_EQ(Shown(bar.m_cboLinewidth), CStringW(L"-3"));
}

TEST_F(LayerPropToolBarTest, ALayerPickIsReportedToTheView)
{
    ASSERT_TRUE(bar.CreateControl());
    auto* rec = new CZorvDbLayerTableRecord(db.get());
    rec->setName(L"Doors");
    ASSERT_TRUE(db->layerTable()->add(rec));
    Bind();
    const int index = bar.m_cboLayer.isExsit(L"Doors");
    ASSERT_GE(index, 0);
    bar.m_cboLayer.SetCurSel(index);
    // SetCurSel sends no CBN_SELCHANGE, so the notification a user's pick would cause is sent by
    // hand.
    bar.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_ZORV_LAYERPROP_LAYER, CBN_SELCHANGE),
        reinterpret_cast<LPARAM>(bar.m_cboLayer.m_hWnd));
    ASSERT_FALSE(view->messages.empty());
    EXPECT_EQ(view->messages.back().message, 81u);
    EXPECT_EQ(view->messages.back().wParam, 1u);
    EXPECT_EQ(view->messages.back().lParam, reinterpret_cast<LPARAM>(rec));
}

} // namespace
