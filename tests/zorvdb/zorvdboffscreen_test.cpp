/*
 * Checks drawing into an off-screen bitmap and copying it to a target context. Each test binds a
 * view of a given size, wraps its context in a CZorvBuffDC or CZorvMemDC, and reads back bitmap
 * sizes, mapping settings or pixels. The first copies when ZorvBitBlt is called, the second when
 * it goes out of scope. Without a bitmap both hand out the context they were given, so drawing
 * goes straight to it.
 */
#include "displayfixture.h"

#include "mfcwnd/gdiobject.h"
#include "win/winuser.h"
#include "zorvdb/zorvbuffdc.h"
#include "zorvdb/zorvmemdc.h"

TEST_F(ZorvDbDisplayTest, ABackBufferHasTheClientSizeAndTheRecordsLogicalWindow)
{
    bind(800, 600);
    for (int mode : {MM_TEXT, MM_ISOTROPIC}) {
        if (mode == MM_ISOTROPIC) rec()->MakeUpDisplayWindow(dc.get());
        else dc->SetMapMode(MM_TEXT);
        CZorvBuffDC buffer(*dc, view);
        ASSERT_TRUE(buffer.IsValid());
        BITMAP bm{};
        buffer.Bitmap().GetBitmap(&bm);
        // The bitmap is measured in device pixels, so its size must not change with the mapping
        // mode.
        EXPECT_EQ(bm.bmWidth, 800);
        EXPECT_EQ(bm.bmHeight, 600);
        if (mode == MM_ISOTROPIC) {
            EXPECT_EQ(buffer.LogicalRect(), rec()->logicalWindow());
        }
    }
}

TEST_F(ZorvDbDisplayTest, ClearRectAndTheCopyGiveTheTargetTheBuffersMapping)
{
    bind(200, 100);
    dc->SetBkColor(RGB(0, 0, 128));
    CZorvBuffDC buffer(*dc, view);
    CDC& mem = buffer.GetDC();
    CPen red(PS_SOLID, 0, RGB(255, 0, 0));
    CPen* old = mem.SelectObject(&red);
    mem.MoveTo(0, 0);
    // This diagonal passes through (10000, 5000), one of the points sampled after clearing.
    mem.LineTo(20000, 10000);
    // The pen is destroyed before the buffer, and GDI can't properly delete a pen that is still
    // selected.
    mem.SelectObject(old);
    buffer.ClearRect();
    CDC target;
    ASSERT_TRUE(target.CreateCompatibleDC(nullptr));
    CBitmap bm;
    ASSERT_TRUE(bm.CreateCompatibleBitmap(&target, 200, 100));
    CBitmap* oldBm = target.SelectObject(&bm);
    buffer.ZorvBitBlt(&target, SRCCOPY);
    EXPECT_EQ(target.GetMapMode(), dc->GetMapMode());
    EXPECT_EQ(target.GetWindowOrg(), dc->GetWindowOrg());
    EXPECT_EQ(target.GetWindowExt(), dc->GetWindowExt());
    EXPECT_EQ(target.GetViewportOrg(), dc->GetViewportOrg());
    EXPECT_EQ(target.GetViewportExt(), dc->GetViewportExt());
    // Cleared everywhere: the line is gone.
    for (int x : {0, 50, 100, 199}) EXPECT_EQ(target.GetPixel(x * 100, 5000) & 0xFFFFFF, RGB(0, 0, 128));
    target.SelectObject(oldBm);
}

TEST_F(ZorvDbDisplayTest, WithoutABitmapTheTargetItselfIsDrawnOn)
{
    bind(0, 0, false);
    CZorvBuffDC buffer(*dc, view);
    EXPECT_FALSE(buffer.IsValid());
    EXPECT_EQ(&buffer.GetDC(), dc.get());
    const int mode = dc->GetMapMode();
    CDC other;
    other.CreateCompatibleDC(nullptr);
    // A mode other than the default for a new context, so that a mapping copied by mistake would
    // show.
    other.SetMapMode(MM_ANISOTROPIC);
    buffer.ZorvBitBlt(&other, SRCCOPY); // changes nothing
    EXPECT_EQ(other.GetMapMode(), MM_ANISOTROPIC);
    EXPECT_EQ(dc->GetMapMode(), mode);
    CZorvMemDC memDc(*dc, view);
    EXPECT_EQ(&memDc.GetDC(), dc.get());
}

TEST_F(ZorvDbDisplayTest, AMemoryContextCoversTheScrolledPartAndCopiesItselfWhenDone)
{
    bind(300, 200);
    SCROLLINFO si{};
    si.cbSize = sizeof(si);
    si.fMask = SIF_RANGE | SIF_POS;
    si.nMin = 0;
    si.nMax = 1000;
    si.nPos = 30;
    SetScrollInfo(view->m_hWnd, SB_HORZ, &si, FALSE);
    si.nPos = 40;
    SetScrollInfo(view->m_hWnd, SB_VERT, &si, FALSE);
    ASSERT_EQ(view->GetScrollPos(SB_HORZ), 30);
    {
        CZorvMemDC mem(*dc, view);
        ASSERT_TRUE(mem.IsValid());
        BITMAP bm{};
        mem.Bitmap().GetBitmap(&bm);
        // The width is the client's 300 plus the scroll position 30; the height is 200 plus 40.
        EXPECT_EQ(bm.bmWidth, 330);
        EXPECT_EQ(bm.bmHeight, 240);
        // It takes the display mapping: a logical point lands where the view shows it.
        mem.GetDC().SetPixel(10000, 10000, RGB(0, 200, 0));
    }
    // Read only after the inner scope has ended, since the destructor does the copying.
    EXPECT_EQ(dc->GetPixel(10000, 10000) & 0xFFFFFF, RGB(0, 200, 0));
}
