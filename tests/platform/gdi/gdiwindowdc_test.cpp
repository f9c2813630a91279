// Window device contexts and the recording context.
#include <gtest/gtest.h>

#include <QImage>

#include "gdi/wingdi.h"
#include "gdi/zorvprinterdc.h"
#include "gdi/zorvrecordingdc.h"
#include "gdi/zorvwindowdc.h"
#include "gdiqtapp.h"
#include "win/winuser.h"
#include "win/zorvinput.h"

namespace {

// Draws through window, recording and printer device contexts and reads the result back as pixels
// or as records. The fixture opens a 64 by 48 window whose procedure, PaintWholeClientRed, fills
// the whole client area on WM_PAINT, so red shows up just where the clipping of BeginPaint lets it
// through. The window tests compare what the context draws with the image behind the window. The
// recording tests need no window; they delete their context before the pen or font that is still
// selected into it.
LRESULT PaintWholeClientRed(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_PAINT) {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
        RECT all;
        GetClientRect(hwnd, &all);
        FillRect(dc, &all, red);
        DeleteObject(red);
        EndPaint(hwnd, &ps);
        return 0;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

class GdiWindowDcTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { EnsureGuiApp(); }
    void SetUp() override
    {
        ZorvResetWindowState();
        WNDCLASSW wc{};
        wc.lpfnWndProc = PaintWholeClientRed;
        // Win32 accepts a system colour index plus one in place of a brush handle; the one keeps
        // colour index 0 apart from a null brush.
        wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<std::uintptr_t>(COLOR_WINDOW + 1));
        wc.lpszClassName = L"ZorvPaintTest";
        RegisterClassW(&wc);
        hwnd = CreateWindowExW(0, L"ZorvPaintTest", L"", WS_VISIBLE, 0, 0, 64, 48, nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(hwnd, nullptr);
        // A new visible window can have painting pending. Validating the whole client area starts
        // the tests from an empty update region, which the GetUpdateRect checks rely on.
        ValidateRect(hwnd, nullptr);
    }
    void TearDown() override { ZorvResetWindowState(); }
    HWND hwnd = nullptr;
};

TEST_F(GdiWindowDcTest, WindowDcDrawsIntoTheBackingImageOutsidePaint)
{
    HDC dc = GetDC(hwnd);
    ASSERT_NE(dc, nullptr);
    EXPECT_EQ(WindowFromDC(dc), hwnd);
    EXPECT_EQ(GetPixel(dc, 5, 5), RGB(255, 255, 255)); // the class background
    SetPixel(dc, 5, 5, RGB(1, 2, 3));
    QImage* surface = ZorvWindowSurface(hwnd);
    ASSERT_NE(surface, nullptr);
    // COLORREF keeps red in the low byte, QImage keeps blue there: RGB(1, 2, 3) is 0x030201 as a
    // COLORREF and 0x010203 here. The mask drops the alpha byte.
    EXPECT_EQ(surface->pixel(5, 5) & 0xFFFFFF, 0x010203u);
    EXPECT_EQ(ReleaseDC(hwnd, dc), 1);
    // Nothing was invalidated by drawing.
    RECT r;
    EXPECT_FALSE(GetUpdateRect(hwnd, &r, FALSE));
}

TEST_F(GdiWindowDcTest, PaintDrawsOnlyIntoTheUpdateRegion)
{
    RECT bad{10, 10, 20, 20};
    InvalidateRect(hwnd, &bad, TRUE);
    // Sends WM_PAINT straight to the procedure, so no message loop is needed before the pixels are
    // checked.
    UpdateWindow(hwnd);
    QImage* surface = ZorvWindowSurface(hwnd);
    EXPECT_EQ(surface->pixel(15, 15) & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(surface->pixel(5, 5) & 0xFFFFFF, 0xFFFFFFu);
    RECT r;
    EXPECT_FALSE(GetUpdateRect(hwnd, &r, FALSE));
    // Sent with nothing invalid, the paint cycle draws nothing (the region is empty).
    SendMessageW(hwnd, WM_PAINT, 0, 0);
    EXPECT_EQ(surface->pixel(5, 5) & 0xFFFFFF, 0xFFFFFFu);
}

TEST_F(GdiWindowDcTest, ResizingKeepsTheImageContent)
{
    HDC dc = GetDC(hwnd);
    SetPixel(dc, 1, 1, RGB(0, 0, 255));
    // The context is taken before the resize and used after it, so it has to follow the window's
    // image. Pixel (90, 70) lies outside the old 64 by 48 area and must show the class background.
    MoveWindow(hwnd, 0, 0, 100, 80, FALSE);
    EXPECT_EQ(GetPixel(dc, 1, 1), RGB(0, 0, 255));
    EXPECT_EQ(GetPixel(dc, 90, 70), RGB(255, 255, 255));
    ReleaseDC(hwnd, dc);
    DestroyWindow(hwnd);
    EXPECT_EQ(ZorvWindowSurface(hwnd), nullptr);
}

TEST(GdiRecordingDc, RecordsCallsWithTheStateInForce)
{
    HDC dc = ZorvCreateRecordingDC(840, 594);
    SetMapMode(dc, MM_ISOTROPIC);
    SetWindowExtEx(dc, 42000, 29700, nullptr);
    // In MM_ISOTROPIC the window extent has to be set before the viewport extent. Both axes scale
    // by 50 (42000 / 840 and 29700 / 594), so neither extent is adjusted, and the negative height
    // makes y grow upwards.
    SetViewportExtEx(dc, 840, -594, nullptr);
    SetViewportOrgEx(dc, 0, 594, nullptr);
    LOGBRUSH lb{BS_SOLID, RGB(255, 0, 0), 0};
    DWORD dashes[] = {500, 250};
    HPEN pen = ExtCreatePen(PS_GEOMETRIC | PS_USERSTYLE, 18, &lb, 2, dashes);
    SelectObject(dc, pen);
    SetROP2(dc, R2_XORPEN);
    // Moving adds no record of its own; the position becomes points[0] of the LineTo record.
    MoveToEx(dc, 100, 200, nullptr);
    LineTo(dc, 300, 400);
    SetTextAlign(dc, TA_BOTTOM | TA_CENTER);
    SetBkMode(dc, TRANSPARENT);
    TextOutW(dc, 5, 6, L"abc", 3);
    POINT pts[] = {{0, 0}, {10, 0}, {10, 10}};
    Polygon(dc, pts, 3);

    auto* rec = ZorvRecordsOf(dc);
    ASSERT_NE(rec, nullptr);
    // State changes leave no records, so the three drawing calls are what remains. The assertion
    // also guards the indexing below.
    ASSERT_EQ(rec->size(), 3u);
    const CZorvGdiRecord& line = (*rec)[0];
    EXPECT_EQ(line.call, "LineTo");
    EXPECT_EQ(line.points[0].x, 100);
    EXPECT_EQ(line.points[1].y, 400);
    EXPECT_EQ(line.penStyle, static_cast<DWORD>(PS_GEOMETRIC | PS_USERSTYLE));
    EXPECT_EQ(line.penWidth, 18);
    EXPECT_EQ(line.penColor, RGB(255, 0, 0));
    // The outer parentheses keep the macro from splitting its arguments at the comma inside the
    // braces.
    EXPECT_EQ(line.penUserStyle, (std::vector<DWORD>{500, 250}));
    EXPECT_EQ(line.rop2, R2_XORPEN);
    EXPECT_EQ(line.mapMode, MM_ISOTROPIC);
    const CZorvGdiRecord& text = (*rec)[1];
    EXPECT_EQ(text.call, "TextOut");
    EXPECT_EQ(text.text, L"abc");
    EXPECT_EQ(text.textAlign, static_cast<UINT>(TA_BOTTOM | TA_CENTER));
    EXPECT_EQ(text.bkMode, TRANSPARENT);
    EXPECT_EQ((*rec)[2].call, "Polygon");
    EXPECT_EQ((*rec)[2].brushStyle, static_cast<UINT>(BS_SOLID));
    // Mapping queries work as on any context.
    POINT p{42000, 29700};
    // x = 42000 * 840 / 42000 = 840; y = 594 - 29700 * 594 / 29700 = 0, the top edge.
    LPtoDP(dc, &p, 1);
    EXPECT_EQ(p.x, 840);
    EXPECT_EQ(p.y, 0);
    DeleteDC(dc);
    DeleteObject(pen);
    EXPECT_EQ(ZorvRecordsOf(dc), nullptr);
}

TEST(GdiRecordingDc, MeasuresWithFixedMetrics)
{
    HDC dc = ZorvCreateRecordingDC(100, 100);
    LOGFONTW lf{};
    lf.lfHeight = 20;
    HFONT font = CreateFontIndirectW(&lf);
    SelectObject(dc, font);
    RECT r{0, 0, 0, 0};
    // DT_CALCRECT measures without drawing and widens the rectangle. At height 20 a character is
    // 10 wide, so four give 40 and the three below give 30.
    EXPECT_EQ(DrawTextW(dc, L"abcd", -1, &r, DT_CALCRECT), 20);
    EXPECT_EQ(r.right, 40);
    EXPECT_EQ(r.bottom, 20);
    SIZE s;
    ASSERT_TRUE(GetTextExtentPoint32W(dc, L"abc", 3, &s));
    EXPECT_EQ(s.cx, 30);
    DeleteDC(dc);
    DeleteObject(font);
}

} // namespace

namespace {

TEST(GdiPrinterDc, AnswersPaperAndMarginsAndDraws)
{
    EXPECT_EQ(ZorvCreatePrinterDC(0, 297, 100, 5), nullptr);
    EXPECT_EQ(ZorvCreatePrinterDC(210, 297, 100, 200), nullptr); // margins larger than the paper
    HDC dc = ZorvCreatePrinterDC(210, 297, 100, 5);
    ASSERT_NE(dc, nullptr);
    // 210 mm at 100 dots per inch is 210 / 25.4 * 100 = 826.8, rounded to 827. The 5 mm margin is
    // 19.7, rounded to 20, and comes off both sides of HORZRES, just as 10 mm comes off HORZSIZE.
    EXPECT_EQ(GetDeviceCaps(dc, PHYSICALWIDTH), 827);
    EXPECT_EQ(GetDeviceCaps(dc, PHYSICALHEIGHT), 1169);
    EXPECT_EQ(GetDeviceCaps(dc, PHYSICALOFFSETX), 20);
    EXPECT_EQ(GetDeviceCaps(dc, HORZRES), 827 - 40);
    EXPECT_EQ(GetDeviceCaps(dc, HORZSIZE), 200);
    EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSX), 100);
    QImage* page = ZorvPrinterPage(dc);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->pixel(10, 10) & 0xFFFFFF, 0xFFFFFFu);
    MoveToEx(dc, 0, 10, nullptr);
    LineTo(dc, 100, 10);
    // The line is found at the same coordinates it was drawn with: the 20 pixel margin is not
    // added on the way to the page image.
    EXPECT_EQ(page->pixel(50, 10) & 0xFFFFFF, 0u);
    // Screens have no physical page.
    HDC screen = GetDC(nullptr);
    EXPECT_EQ(GetDeviceCaps(screen, PHYSICALWIDTH), 0);
    ReleaseDC(nullptr, screen);
    DeleteDC(dc);
}

} // namespace
