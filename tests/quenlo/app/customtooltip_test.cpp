// The 3D view's tooltip takes its label and description from the active view.
#include "quenloapptest.h"

#include "app/customtooltipctrl.h"
#include "app/ifcbrowserview.h"
#include "app/mainframe.h"
#include "mfcui/cmdichildwnd.h"
#include "mfcwnd/dc.h"

namespace {

TEST(QuenloToolTip, LabelOfNoActiveViewIsEmptyAndClearsTheDescription)
{
    // A plain TEST has no fixture to start Quenlo, so the Qt application is set up by hand.
    quenlotest::EnsureQtApp();
    CCustomToolTipCtrl tip;
    CDC dc;
    ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
    CBitmap bitmap;
    ASSERT_TRUE(bitmap.CreateCompatibleBitmap(&dc, 200, 40));
    // The memory context draws into this 200 by 40 bitmap, large enough for the 120 by 30 label
    // rectangle.
    CBitmap* old = dc.SelectObject(&bitmap);
    // TRUE only measures and FALSE draws. The old description is set again in each pass, so each
    // must clear it by itself.
    for (BOOL calcOnly : {TRUE, FALSE}) {
        tip.SetDescription(CString("old text"));
        CSize size = tip.OnDrawLabel(&dc, CRect(0, 0, 120, 30), calcOnly);
        EXPECT_EQ(size.cx, 120);
        EXPECT_GE(size.cy, 0);
        EXPECT_TRUE(tip.GetDescription().IsEmpty());
    }
    // The bitmap is declared after the context and so destroyed first; it must no longer be
    // selected by then.
    dc.SelectObject(old);
    // Without a context there is nothing to draw: the width alone.
    EXPECT_EQ(tip.OnDrawLabel(nullptr, CRect(0, 0, 50, 10), TRUE).cx, 50);
}

} // namespace

namespace {

// GoogleTest does not let TEST and TEST_F share a suite name, so the tests that run the program
// have their own.
class QuenloToolTipApp : public quenlotest::QuenloAppTest {};

TEST_F(QuenloToolTipApp, EveryKindOfTooltipGetsTheProgramsParameters)
{
    ASSERT_TRUE(Start());
    CTooltipManager* manager = App()->GetTooltipManager();
    ASSERT_NE(manager, nullptr);
    const CMFCToolTipInfo& params = CQerdIfcBrowserApp::ProgramTooltipParams();
    // The order here must match `expected`, since the two are compared by index; a flag added to
    // one needs adding to the other and to the loop's 7.
    const BOOL flags[] = {params.m_bBalloonTooltip, params.m_bBoldLabel,       params.m_bDrawIcon,
                          params.m_bDrawDescription, params.m_bRoundedCorners, params.m_bDrawSeparator,
                          params.m_bVislManagerTheme};
    const BOOL expected[] = {FALSE, TRUE, TRUE, FALSE, TRUE, TRUE, TRUE};
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(flags[i], expected[i]) << "flag " << i;
    EXPECT_EQ(params.m_nMaxDescrWidth, 200);
    EXPECT_EQ(params.m_nGradientAngle, -1);
    EXPECT_EQ(params.m_clrFill, static_cast<COLORREF>(-1));
    EXPECT_EQ(params.m_clrBorder, static_cast<COLORREF>(-1));
    // Shifting visits one bit per round, so the types between the two ends are covered without
    // being named.
    for (UINT type = AFX_TOOLTIP_TYPE_DEFAULT; type <= AFX_TOOLTIP_TYPE_CAPTIONBAR; type <<= 1) {
        SCOPED_TRACE(type);
        EXPECT_TRUE(manager->GetTooltipParams(type) == params);
        // A class has one runtime class object, so comparing pointers is enough.
        EXPECT_EQ(manager->GetTooltipClass(type), RUNTIME_CLASS(CMFCToolTipCtrl));
    }
}

TEST_F(QuenloToolTipApp, TheViewsTooltipCoversTheViewAndHearsTheMouse)
{
    if (!quenlotest::HasDisplay()) GTEST_SKIP() << "no X display";
    ASSERT_TRUE(Start());
    CMDIChildWnd* child = Frame()->MDIGetActive();
    // With no active child the view stays null and the assertion below ends the test before it is
    // used.
    auto* view = child ? dynamic_cast<CQerdIfcBrowserView*>(child->GetActiveView()) : nullptr;
    ASSERT_NE(view, nullptr);
    CCustomToolTipCtrl& tip = view->GetToolTip();
    ASSERT_NE(tip.GetSafeHwnd(), nullptr);
    EXPECT_EQ(::GetParent(tip.GetSafeHwnd()), view->GetSafeHwnd());
    EXPECT_EQ(tip.GetToolCount(), 1);
    // The registered text is only a dot; TextToShow, further down, gives an empty string for it.
    EXPECT_EQ(tip.GetText(view), ".");
    EXPECT_EQ(tip.GetDelayTime(TTDT_INITIAL), 500);
    EXPECT_TRUE(tip.GetParams() == CQerdIfcBrowserApp::ProgramTooltipParams());

    // A mouse move over the view passes the tooltip on its way: the view is its tool now. The
    // view's label is empty, so there is nothing to show.
    MSG move{};
    move.hwnd = view->GetSafeHwnd();
    move.message = WM_MOUSEMOVE;
    move.lParam = MAKELPARAM(20, 20);
    // The message is handed over directly instead of being queued, so the result can be checked at
    // once.
    view->PreTranslateMessage(&move);
    HWND tool = nullptr;
    UINT_PTR id = 0;
    CStringA text;
    ASSERT_TRUE(tip.GetCurrentTool(&tool, &id, &text));
    EXPECT_EQ(text, ".");
    EXPECT_TRUE(tip.TextToShow(L".").empty());
    // A button press hides it again.
    MSG press = move;
    // The copy keeps the window and position; only the kind of message differs.
    press.message = WM_LBUTTONDOWN;
    view->PreTranslateMessage(&press);
    EXPECT_FALSE(tip.GetCurrentTool(&tool, &id, &text));
}

} // namespace
