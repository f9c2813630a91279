// The dropped list of the layer combo: a click on a row's on/off or lock icon toggles that
// layer and keeps the list open; a click beside the icons picks the row as usual.
#include "propertydialogfixture.h"

#include "winhost/zorvembeddedwidget.h"
#include "winhost/zorvhostwidget.h"
#include "zorvdb/dbdialog/zorvdbcombo.h"
#include "zorvdb/dbobject/zorvdblayertable.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QMouseEvent>

#include <memory>

namespace {

// Sets up a live layer combo inside the recording view, with a real Qt widget tree around it, so
// that clicks can be sent to the drop-down list as mouse events. The tests compare three things
// after a click: the layer record's flags, the messages the view received, and whether the list is
// still open.
class LayerDroppedListTest : public ZorvPropertyDialogTest {
protected:
    void SetUp() override
    {
        ZorvPropertyDialogTest::SetUp();
        // The view's window gets a shown Qt host before the combo is created as its child, so the
        // combo's list has a visible widget tree to drop from.
        host = std::make_unique<CZorvHostWidget>(view->m_hWnd);
        host->resize(400, 300);
        host->show();
        ASSERT_TRUE(combo.Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS,
            CRect(10, 10, 210, 200), view, 30087));
        // The database has to be set before makeList, since the entries are that database's
        // layers.
        combo.setDatabase(db.get());
        combo.makeList();
        Pump();
        qt = qobject_cast<QComboBox*>(ZorvEmbeddedWidgetOf(combo.m_hWnd));
        ASSERT_NE(qt, nullptr);
        // Switched on last, so paints caused by creating and first showing the windows are not
        // counted by Paints().
        view->m_recordPaint = true;
    }
    void TearDown() override
    {
        // The pointer is still null when SetUp stopped early. The popup is closed while the
        // combo's window still exists, and the host goes before the base class destroys the view
        // it was built on.
        if (qt) qt->hidePopup();
        combo.DestroyWindow();
        host.reset();
        ZorvPropertyDialogTest::TearDown();
    }
    static void Pump()
    {
        // Handling one event can post another, so several passes are made to let the popup and
        // repaints settle.
        for (int i = 0; i < 5; ++i) QApplication::processEvents();
    }
    // Clicks row `row` of the dropped list `dx` pixels right of the row's left edge.
    void ClickRow(int row, int dx)
    {
        QAbstractItemView* list = qt->view();
        // The row's rectangle is in viewport coordinates, which is why the events go to the
        // viewport and not to the list itself.
        const QRect r = list->visualRect(list->model()->index(row, 0));
        const QPointF at(r.left() + dx, r.center().y());
        const QPointF global = list->viewport()->mapToGlobal(at);
        QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(list->viewport(), &press);
        QMouseEvent release(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(list->viewport(), &release);
        Pump();
    }
    CZorvDbLayerTableRecord* Layer(const wchar_t* name)
    {
        CZorvDbLayerTableRecord* rec = nullptr;
        db->layerTable()->getRecord(name, rec);
        return rec;
    }
    // Counts the WM_PAINT messages the view recorded while m_recordPaint was set. The total runs
    // over the whole test, so an unchanged count means no further redraw.
    int Paints() const
    {
        int n = 0;
        for (const auto& m : view->messages) n += m.message == WM_PAINT;
        return n;
    }

    std::unique_ptr<CZorvHostWidget> host;
    CLayerCB combo;
    QComboBox* qt = nullptr;
};

TEST_F(LayerDroppedListTest, IconClicksToggleTheRowsLayerAndKeepTheListOpen)
{
    qt->showPopup();
    Pump();
    ASSERT_TRUE(qt->view()->isVisible());
    CZorvDbLayerTableRecord* pipe = Layer(L"PipeLine");
    ASSERT_NE(pipe, nullptr);
    // The state before the click is kept and compared, so the test does not depend on whether the
    // layer starts on or unlocked.
    const bool off = pipe->isOff(), locked = pipe->isLocked();

    // Row 2 is PipeLine, after "0" and Dimension. At 8 pixels the click flips the off flag, leaves
    // the lock alone and redraws the view once.
    ClickRow(2, 8); // on/off icon
    EXPECT_NE(pipe->isOff(), off);
    EXPECT_EQ(pipe->isLocked(), locked);
    EXPECT_EQ(Paints(), 1);
    EXPECT_TRUE(qt->view()->isVisible());

    ClickRow(2, 25); // lock icon: no redraw of the view
    EXPECT_NE(pipe->isLocked(), locked);
    EXPECT_EQ(Paints(), 1);
    EXPECT_TRUE(qt->view()->isVisible());
    // No pick was reported.
    for (const auto& m : view->messages) EXPECT_NE(m.message, 81u);
    // The selection stays on row 0 although both clicks landed on row 2.
    EXPECT_EQ(combo.GetCurSel(), 0);
}

TEST_F(LayerDroppedListTest, AClickBesideTheIconsPicksTheRow)
{
    qt->showPopup();
    Pump();
    CZorvDbLayerTableRecord* pipe = Layer(L"PipeLine");
    const bool off = pipe->isOff();
    // At 60 pixels the click is past both icons, so it selects row 2, closes the list and sends
    // message 81 with the layer's record in lParam.
    ClickRow(2, 60);
    EXPECT_EQ(pipe->isOff(), off);
    EXPECT_FALSE(qt->view()->isVisible());
    EXPECT_EQ(combo.GetCurSel(), 2);
    ASSERT_FALSE(view->messages.empty());
    EXPECT_EQ(view->messages.back().message, 81u);
    EXPECT_EQ(view->messages.back().lParam, reinterpret_cast<LPARAM>(pipe));
}

TEST_F(LayerDroppedListTest, APlainComboTakesNoIconClicks)
{
    // With m_bPlain set, the 8 pixel offset that toggles a layer in the first test counts as an
    // ordinary pick of row 2.
    combo.m_bPlain = true;
    qt->showPopup();
    Pump();
    CZorvDbLayerTableRecord* pipe = Layer(L"PipeLine");
    const bool off = pipe->isOff();
    ClickRow(2, 8);
    EXPECT_EQ(pipe->isOff(), off);
    EXPECT_EQ(combo.GetCurSel(), 2);
}

} // namespace
