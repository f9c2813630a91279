// The dropped list of an owner-drawn combo offers left-button clicks to the combo first: a click
// it takes keeps the list open and makes no choice; any other click chooses as usual.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QComboBox>
#include <QCoreApplication>
#include <QMouseEvent>

#include "dlgtestenv.h"
#include "mfcui/ccombobox.h"
#include "winhost/zorvembeddedwidget.h"
#include "winhost/zorvhostwidget.h"

#include <memory>
#include <vector>

namespace {

// Takes the clicks in the first 20 pixels of a row and records every offer.
class CIconCombo : public CComboBox {
public:
    // The rectangle is copied because the handler receives it by reference, while the test reads
    // the record after the call has returned.
    struct Offer {
        int item;
        CPoint point;
        CRect rect;
    };
    std::vector<Offer> offers;
    BOOL OnDroppedListButtonDown(int item, CPoint point, const CRect& itemRect) override
    {
        offers.push_back({item, point, itemRect});
        // The limit is exclusive: with the row's left edge at 0, x = 19 is taken and x = 20 is
        // left to the list.
        return point.x < itemRect.left + 20;
    }
};

class ComboDroppedListTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        DlgTestApp();
        parent = DlgTestPlainWindow(nullptr, WS_POPUP | WS_VISIBLE, 0, 0, 300, 200);
        host = std::make_unique<CZorvHostWidget>(parent);
        host->show();
        ASSERT_TRUE(combo.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS,
            CRect(10, 10, 150, 150), CWnd::FromHandle(parent), 77));
        for (const wchar_t* s : {L"alpha", L"beta", L"gamma"})
            combo.AddString(s);
        combo.SetCurSel(0);
        Pump();
        qt = qobject_cast<QComboBox*>(ZorvEmbeddedWidgetOf(combo.m_hWnd));
        ASSERT_NE(qt, nullptr);
    }
    void TearDown() override
    {
        // TearDown runs even when an ASSERT in SetUp gave up early, so qt may still be null here.
        // The popup closes before its control goes, and the control goes before the host and the
        // parent window.
        if (qt)
            qt->hidePopup();
        combo.DestroyWindow();
        host.reset();
        DestroyWindow(parent);
    }
    static void Pump()
    {
        // Handling one event may post further ones, so a single pass might not settle the widgets.
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
    }
    QRect Row(int row) const { return qt->view()->visualRect(qt->view()->model()->index(row, 0)); }
    // dx counts from the row's left edge, and the height is the row's middle. Both events go
    // straight to the viewport, the widget whose coordinates visualRect uses.
    void Click(int row, int dx)
    {
        QWidget* viewport = qt->view()->viewport();
        const QPointF at(Row(row).left() + dx, Row(row).center().y());
        QMouseEvent press(QEvent::MouseButtonPress, at, viewport->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
            Qt::NoModifier);
        QCoreApplication::sendEvent(viewport, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, at, viewport->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
            Qt::NoModifier);
        QCoreApplication::sendEvent(viewport, &release);
        Pump();
    }

    HWND parent = nullptr;
    std::unique_ptr<CZorvHostWidget> host;
    CIconCombo combo;
    QComboBox* qt = nullptr;
};

TEST_F(ComboDroppedListTest, ATakenClickKeepsTheListOpenAndChoosesNothing)
{
    qt->showPopup();
    Pump();
    ASSERT_TRUE(qt->view()->isVisible());
    Click(2, 5);
    // One offer for a press and a release: the release must not offer the click again.
    ASSERT_EQ(combo.offers.size(), 1u);
    EXPECT_EQ(combo.offers[0].item, 2);
    EXPECT_EQ(combo.offers[0].point.x, Row(2).left() + 5);
    EXPECT_EQ(combo.offers[0].rect.top, Row(2).top());
    EXPECT_EQ(combo.offers[0].rect.Height(), Row(2).height());
    EXPECT_TRUE(qt->view()->isVisible());
    // Still the row that SetUp selected.
    EXPECT_EQ(combo.GetCurSel(), 0);
}

TEST_F(ComboDroppedListTest, AClickTheComboLeavesChoosesTheRow)
{
    qt->showPopup();
    Pump();
    // 60 is past the 20-pixel limit, so the combo is asked once and declines.
    Click(1, 60);
    EXPECT_EQ(combo.offers.size(), 1u);
    EXPECT_FALSE(qt->view()->isVisible());
    EXPECT_EQ(combo.GetCurSel(), 1);
}

} // namespace
