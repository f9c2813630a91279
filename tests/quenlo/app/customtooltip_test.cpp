// The 3D view's tooltip takes its label and description from the active view.
#include "quenloapptest.h"

#include "app/customtooltipctrl.h"
#include "mfcwnd/dc.h"

namespace {

TEST(QuenloToolTip, LabelOfNoActiveViewIsEmptyAndClearsTheDescription)
{
    quenlotest::EnsureQtApp();
    CCustomToolTipCtrl tip;
    CDC dc;
    ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
    CBitmap bitmap;
    ASSERT_TRUE(bitmap.CreateCompatibleBitmap(&dc, 200, 40));
    CBitmap* old = dc.SelectObject(&bitmap);
    for (BOOL calcOnly : {TRUE, FALSE}) {
        tip.SetDescription(CString("old text"));
        CSize size = tip.OnDrawLabel(&dc, CRect(0, 0, 120, 30), calcOnly);
        EXPECT_EQ(size.cx, 120);
        EXPECT_GE(size.cy, 0);
        EXPECT_TRUE(tip.GetDescription().IsEmpty());
    }
    dc.SelectObject(old);
    // Without a context there is nothing to draw: the width alone.
    EXPECT_EQ(tip.OnDrawLabel(nullptr, CRect(0, 0, 50, 10), TRUE).cx, 50);
}

} // namespace
