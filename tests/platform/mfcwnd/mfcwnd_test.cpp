// CWnd, CDC and the GDI object wrappers.
#include <gtest/gtest.h>

#include <QImage>

#include "gdi/zorvwindowdc.h"
#include "mfcwnd/dc.h"
#include "mfcwnd/gdiobject.h"
#include "mfcwnd/wnd.h"
#include "win/zorvinput.h"

#include <vector>

namespace {

// Window under test. It records each message before acting on it, so seen holds the true arrival
// order, and it lets a test choose the WM_USER reply. Messages other than WM_PAINT and WM_USER go
// on to CWnd.
class CTestView : public CWnd {
public:
    std::vector<UINT> seen;
    bool destroyed = false;
    int userResult = 0;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        seen.push_back(message);
        if (message == WM_PAINT) {
            // Constructing CPaintDC begins painting and validates the update region; its
            // destructor ends it. A plain client DC would leave the region dirty and WM_PAINT
            // would keep coming.
            CPaintDC dc(this);
            CRect rc;
            GetClientRect(&rc);
            CBrush green(RGB(0, 160, 0));
            dc.FillRect(&rc, &green);
            return 0;
        }
        if (message == WM_USER)
            return userResult;
        return CWnd::WindowProc(message, wParam, lParam);
    }
    void PostNcDestroy() override { destroyed = true; }
};

// Stands for a window procedure that knows nothing of CWnd. Its reply of 77 shows whether it was
// reached.
LRESULT ForeignProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_USER + 1)
        return 77;
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

class CForwarding : public CWnd {
protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // Default() hands the current message to the procedure that was in place before
        // subclassing. ForeignProc gives 77, so the reply 78 proves that both ran.
        if (message == WM_USER + 1)
            return Default() + 1;
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

// Window state is shared by the whole process, so it is reset on both sides of each test to keep
// leftover windows or capture from reaching the next one.
class MfcWndTest : public ::testing::Test {
protected:
    void SetUp() override { ZorvResetWindowState(); }
    void TearDown() override { ZorvResetWindowState(); }
};

TEST_F(MfcWndTest, CreateRoutesEveryMessageThroughWindowProc)
{
    CTestView view;
    ASSERT_TRUE(view.Create(nullptr, L"view", WS_VISIBLE, CRect(0, 0, 120, 80), nullptr, 0));
    ASSERT_GE(view.seen.size(), 2u);
    // WM_NCCREATE arrives while the window is still being created, so the object must be attached
    // to its handle before the creation call returns.
    EXPECT_EQ(view.seen[0], static_cast<UINT>(WM_NCCREATE));
    EXPECT_EQ(view.seen[1], static_cast<UINT>(WM_CREATE));
    EXPECT_EQ(CWnd::FromHandle(view.m_hWnd), &view);
    view.userResult = 5;
    EXPECT_EQ(view.SendMessage(WM_USER), 5);
    CRect rc;
    view.GetClientRect(&rc);
    EXPECT_EQ(rc.Width(), 120);
    EXPECT_EQ(view.SetCapture(), nullptr);
    EXPECT_EQ(CWnd::GetCapture(), &view);
    ::ReleaseCapture();
    CStringW text;
    view.GetWindowText(text);
    EXPECT_EQ(std::wstring(text.GetString()), L"view");
    // Kept because destruction clears m_hWnd, and the old handle is needed to check that it no
    // longer maps to the object.
    HWND h = view.m_hWnd;
    EXPECT_TRUE(view.DestroyWindow());
    EXPECT_TRUE(view.destroyed);
    EXPECT_EQ(view.m_hWnd, nullptr);
    EXPECT_EQ(CWnd::FromHandle(h), nullptr);
}

TEST_F(MfcWndTest, PaintDcPaintsTheUpdateRegion)
{
    CTestView view;
    ASSERT_TRUE(view.Create(nullptr, L"", WS_VISIBLE, CRect(0, 0, 40, 30), nullptr, 0));
    view.UpdateWindow();
    QImage* img = ZorvWindowSurface(view.m_hWnd);
    ASSERT_NE(img, nullptr);
    // QImage::pixel returns alpha, red, green, blue from the top byte down. The mask drops alpha,
    // and RGB(0, 160, 0) becomes 0x00A000.
    EXPECT_EQ(img->pixel(20, 15) & 0xFFFFFF, 0x00A000u);
    RECT r;
    // No update region is left once the paint handler has run.
    EXPECT_FALSE(::GetUpdateRect(view.m_hWnd, &r, FALSE));
}

TEST_F(MfcWndTest, SubclassedForeignWindowChainsWithDefault)
{
    WNDCLASSW wc{};
    wc.lpfnWndProc = ForeignProc;
    wc.lpszClassName = L"Foreign";
    RegisterClassW(&wc);
    HWND h = CreateWindowExW(0, L"Foreign", L"", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    // No CWnd was attached to this handle yet, so FromHandle supplies a temporary wrapper; after
    // SubclassWindow it returns wnd itself.
    CWnd* temp = CWnd::FromHandle(h);
    ASSERT_NE(temp, nullptr);
    EXPECT_EQ(temp->SendMessage(WM_USER + 1), 77);
    CForwarding wnd;
    ASSERT_TRUE(wnd.SubclassWindow(h));
    EXPECT_EQ(CWnd::FromHandle(h), &wnd);
    EXPECT_EQ(::SendMessageW(h, WM_USER + 1, 0, 0), 78);
    EXPECT_EQ(wnd.UnsubclassWindow(), h);
    EXPECT_EQ(::SendMessageW(h, WM_USER + 1, 0, 0), 77);
    ::DestroyWindow(h);
}

TEST_F(MfcWndTest, ClientDcAndObjectSelection)
{
    CTestView view;
    ASSERT_TRUE(view.Create(nullptr, L"", WS_VISIBLE, CRect(0, 0, 40, 30), nullptr, 0));
    CClientDC dc(&view);
    CPen red(PS_SOLID, 0, RGB(255, 0, 0));
    CPen* old = dc.SelectObject(&red);
    ASSERT_NE(old, nullptr);
    EXPECT_EQ(old->m_hObject, ::GetStockObject(BLACK_PEN));
    EXPECT_EQ(dc.GetCurrentPen(), &red);
    dc.MoveTo(0, 5);
    dc.LineTo(40, 5);
    EXPECT_EQ(dc.GetPixel(10, 5), RGB(255, 0, 0));
    LOGPEN lp;
    EXPECT_TRUE(dc.GetCurrentPen()->GetLogPen(&lp));
    EXPECT_EQ(lp.lopnColor, RGB(255, 0, 0));
    // Puts the original pen back so that red is no longer selected in the DC when it is destroyed.
    dc.SelectObject(old);
    dc.FillSolidRect(0, 10, 5, 5, RGB(1, 2, 3));
    EXPECT_EQ(dc.GetBkColor(), RGB(1, 2, 3)); // the framework leaves the colour set
    EXPECT_EQ(dc.GetPixel(2, 12), RGB(1, 2, 3));
}

TEST_F(MfcWndTest, MemoryDcBitmapAndBlit)
{
    CDC screen;
    ASSERT_TRUE(screen.CreateCompatibleDC(nullptr));
    CBitmap target;
    ASSERT_TRUE(target.CreateCompatibleBitmap(&screen, 20, 20));
    CBitmap* oldTarget = screen.SelectObject(&target);
    CDC mem;
    ASSERT_TRUE(mem.CreateCompatibleDC(&screen));
    CBitmap bitmap;
    ASSERT_TRUE(bitmap.CreateCompatibleBitmap(&mem, 10, 10));
    CBitmap* oldBitmap = mem.SelectObject(&bitmap);
    ASSERT_NE(oldBitmap, nullptr);
    mem.PatBlt(0, 0, 10, 10, WHITENESS);
    ASSERT_TRUE(screen.BitBlt(5, 5, 10, 10, &mem, 0, 0, SRCCOPY));
    // The copy covers 5 to 14 on both axes: (6, 6) takes the white, and (2, 2) keeps the bitmap's
    // initial black.
    EXPECT_EQ(screen.GetPixel(6, 6), RGB(255, 255, 255));
    EXPECT_EQ(screen.GetPixel(2, 2), RGB(0, 0, 0));
    BITMAP bm;
    EXPECT_TRUE(bitmap.GetBitmap(&bm));
    EXPECT_EQ(bm.bmWidth, 10);
    // Both bitmaps are deselected before their destructors run, since GDI does not delete a bitmap
    // that is still selected into a DC.
    mem.SelectObject(oldBitmap);
    screen.SelectObject(oldTarget);
}

TEST_F(MfcWndTest, FailedCreationLeavesNoHandle)
{
    LOGBRUSH lb{BS_SOLID, 0, 0};
    DWORD dashes[17] = {};
    // A user-defined pen style takes at most 16 dash entries, so 17 make the creation fail.
    CPen tooMany(PS_GEOMETRIC | PS_USERSTYLE, 1, &lb, 17, dashes);
    EXPECT_EQ(tooMany.GetSafeHandle(), nullptr);
    CBrush badHatch(42, RGB(0, 0, 0));
    EXPECT_EQ(badHatch.GetSafeHandle(), nullptr);
    CRgn a;
    CRgn b;
    CRgn c;
    ASSERT_TRUE(a.CreateRectRgn(0, 0, 10, 10));
    ASSERT_TRUE(b.CreateRectRgn(5, 5, 20, 20));
    // CombineRgn writes into an existing region, so c is created empty first. The overlap of a and
    // b is (5, 5) to (10, 10), a single rectangle.
    ASSERT_TRUE(c.CreateRectRgn(0, 0, 0, 0));
    EXPECT_EQ(c.CombineRgn(&a, &b, RGN_AND), SIMPLEREGION);
    EXPECT_TRUE(c.PtInRegion(7, 7));
    EXPECT_FALSE(c.PtInRegion(2, 2));
}

} // namespace
