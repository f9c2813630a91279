// Pixel tests of the raster device contexts: raster operations, pens, brushes, blits, DIBs.
#include <gtest/gtest.h>

#include <QImage>

#include "gdi/wingdi.h"
#include "gdi/zorvdc.h"
#include "gdi/zorvgdidib.h"
#include "gdiqtapp.h"

#include <cstring>
#include <vector>

namespace {

// A memory DC on a bitmap of `w` x `h`, deleted with the fixture.
class MemDc {
public:
    // The handle that the bitmap displaces is kept in old, because the destructor has to select it
    // back before the bitmap can be deleted.
    MemDc(int w, int h)
    {
        dc = CreateCompatibleDC(nullptr);
        bitmap = CreateCompatibleBitmap(dc, w, h);
        old = SelectObject(dc, bitmap);
    }
    // The order matters: DeleteObject refuses a bitmap that is still selected, so the old handle
    // goes back first and the bitmap is deleted last.
    ~MemDc()
    {
        SelectObject(dc, old);
        DeleteDC(dc);
        DeleteObject(bitmap);
    }
    // Returns a deep copy, so a snapshot taken before drawing stays unchanged while the context
    // goes on painting into the live image.
    QImage Image() const { return ZorvGdiFindDc(dc)->Bitmap()->image.copy(); }
    // Fills with a busy pattern so a raster operation that is not undone shows.
    void Scribble()
    {
        // Taken by reference: setPixel writes straight into the selected bitmap in device pixels,
        // so neither the mapping mode nor the raster operation of the context has an effect here.
        QImage& img = ZorvGdiFindDc(dc)->Bitmap()->image;
        // Each channel wraps at 256. Pixel (10, 10), for example, gets red 480 & 0xFF = 224, green
        // 760 & 0xFF = 248 and blue 10 ^ 10 = 0.
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                img.setPixel(x, y, qRgb((x * 37 + y * 11) & 0xFF, (x * 5 + y * 71) & 0xFF, (x ^ y) & 0xFF));
    }
    // Takes the size of the bitmap in pixels. For 200 x 140 the window is 10000 x 7000 units, so
    // logical (1000, 1000) lands on device x 20 and row 140 - 20 = 120. Calls made afterwards take
    // logical units, PatBlt included.
    void DisplayMapping(int w, int h)
    {
        // 50 logical units per pixel, y up, as the display record maps a drawing.
        SetMapMode(dc, MM_ISOTROPIC);
        SetWindowOrgEx(dc, 0, 0, nullptr);
        SetViewportOrgEx(dc, 0, h, nullptr);
        // The mapping mode is set before the extents because MM_TEXT ignores them, and in
        // MM_ISOTROPIC the window extent has to precede the viewport extent. Both axes have the
        // same scale, so the isotropic mode has nothing to adjust.
        SetWindowExtEx(dc, w * 50, h * 50, nullptr);
        SetViewportExtEx(dc, w, -h, nullptr);
    }
    HDC dc;
    HBITMAP bitmap;
    HGDIOBJ old;
};

// QRgb keeps red in the high colour byte and COLORREF keeps it in the low one, so the channels are
// taken apart and repacked. The colour 12, 34, 56 is 0xFF0C2238 as a QRgb and 0x0038220C as a
// COLORREF; alpha is dropped.
COLORREF ZorvColorRefFromImage(const QImage& img, int x, int y)
{
    QRgb c = img.pixel(x, y);
    return RGB(qRed(c), qGreen(c), qBlue(c));
}

// Alpha is masked out, so two images that differ only in that byte count as equal. Images of
// different sizes are unequal, which also keeps the loop inside both.
bool SameRgb(const QImage& a, const QImage& b)
{
    if (a.size() != b.size())
        return false;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if ((a.pixel(x, y) & 0xFFFFFF) != (b.pixel(x, y) & 0xFFFFFF))
                return false;
    return true;
}

// Gives the smallest rectangle around all pixels whose colour differs, or a null one when nothing
// changed. The loop runs over the size of the first image, so the second must be at least as
// large. QRect edges are inclusive: one changed pixel at x = 5 gives left and right both 5.
QRect ChangedBox(const QImage& before, const QImage& after)
{
    QRect box;
    for (int y = 0; y < before.height(); ++y)
        for (int x = 0; x < before.width(); ++x)
            if ((before.pixel(x, y) & 0xFFFFFF) != (after.pixel(x, y) & 0xFFFFFF))
                box |= QRect(x, y, 1, 1);
    return box;
}

using DrawFn = void (*)(HDC);

// One figure for the XOR test. The function is called twice on the same context and must draw the
// same pixels both times, so it puts back the pens and brushes it selects.
struct XorCase {
    const char* name;
    DrawFn draw;
};

// Coordinates here and in the other figures are logical units of DisplayMapping(200, 140). This
// line runs from pixel (20, 120) to (180, 14), well inside the bitmap.
void SolidLine(HDC dc)
{
    // Width 0 asks for a pen one pixel wide whatever the mapping is.
    HPEN pen = CreatePen(PS_SOLID, 0, RGB(255, 255, 0));
    HGDIOBJ old = SelectObject(dc, pen);
    MoveToEx(dc, 1000, 1000, nullptr);
    LineTo(dc, 9000, 6300);
    SelectObject(dc, old);
    DeleteObject(pen);
}

void DottedLine(HDC dc)
{
    HPEN pen = CreatePen(PS_DOT, 1, RGB(0, 255, 255));
    HGDIOBJ old = SelectObject(dc, pen);
    POINT pts[] = {{500, 500}, {9500, 700}, {9000, 6000}, {700, 5000}};
    // Polyline does not close the figure, so four points give three segments. The gaps of the pen
    // have to fall in the same places on both calls, or the second pass would not undo the first.
    Polyline(dc, pts, 4);
    SelectObject(dc, old);
    DeleteObject(pen);
}

void DashedGeometricLine(HDC dc)
{
    LOGBRUSH lb{BS_SOLID, RGB(255, 0, 0), 0};
    // Dash and gap lengths alternate in logical units: 12 pixels on, 6 off, a dash of no length, 6
    // off. The empty dash shows as a dot through the round end caps, which are the default of a
    // geometric pen.
    DWORD dashes[] = {600, 300, 0, 300};
    HPEN pen = ExtCreatePen(PS_GEOMETRIC | PS_USERSTYLE, 180, &lb, 4, dashes);
    // A fatal assertion leaves only this function, not the test that called it, and it compiles
    // only in a function returning void.
    ASSERT_NE(pen, nullptr);
    HGDIOBJ old = SelectObject(dc, pen);
    POINT pts[] = {{800, 800}, {9200, 5800}, {9200, 1000}};
    Polyline(dc, pts, 3);
    SelectObject(dc, old);
    DeleteObject(pen);
}

void HollowShapes(HDC dc)
{
    // With the null brush the interiors stay untouched and only the outlines take part in the
    // raster operation.
    HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(NULL_BRUSH));
    HPEN pen = CreatePen(PS_SOLID, 100, RGB(0, 128, 255));
    HGDIOBJ oldPen = SelectObject(dc, pen);
    Ellipse(dc, 1000, 1000, 6000, 5000);
    Rectangle(dc, 2000, 1500, 8000, 6500);
    // The arc starts at its centre plus the radius, 5000 + 2000 = 7000, so the line AngleArc draws
    // from the current position to the start of the arc has no length.
    MoveToEx(dc, 7000, 3500, nullptr);
    AngleArc(dc, 5000, 3500, 2000, 0, 360);
    SelectObject(dc, oldPen);
    SelectObject(dc, oldBrush);
    DeleteObject(pen);
}

void FilledShapes(HDC dc)
{
    HBRUSH hatch = CreateHatchBrush(HS_DIAGCROSS, RGB(0, 200, 0));
    HGDIOBJ oldBrush = SelectObject(dc, hatch);
    POINT tri[] = {{1000, 1000}, {9000, 1500}, {4000, 6500}};
    // A triangle does not cross itself, so either fill mode covers the same area; the mode is left
    // set on the context.
    SetPolyFillMode(dc, WINDING);
    Polygon(dc, tri, 3);
    SelectObject(dc, oldBrush);
    DeleteObject(hatch);
}

// The application is created before the first test of the suite. Tests build their own contexts,
// so no drawing state passes from one to the next.
class GdiRasterTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { EnsureGuiApp(); }
};

// Both operations are their own inverse. For a channel of 0x55 and a pen of 0x0F, XOR gives 0x5A
// and then 0x55 again; NOTXOR gives 0xA5 and then 0x55 again. A pixel painted an extra time within
// one pass is undone as well, as long as the second pass repeats it exactly.
TEST_F(GdiRasterTest, DrawingTwiceInXorRestoresEveryPixel)
{
    const XorCase cases[] = {{"solid line", SolidLine}, {"dotted line", DottedLine},
        {"dashed geometric pen", DashedGeometricLine}, {"hollow shapes", HollowShapes}, {"filled shapes", FilledShapes}};
    for (int rop : {R2_XORPEN, R2_NOTXORPEN}) {
        for (const XorCase& c : cases) {
            MemDc m(200, 140);
            m.Scribble();
            m.DisplayMapping(200, 140);
            SetROP2(m.dc, rop);
            QImage before = m.Image();
            c.draw(m.dc);
            QImage once = m.Image();
            // Without this check a figure that paints nothing would pass the restore check below.
            EXPECT_FALSE(SameRgb(before, once)) << c.name << " drew nothing";
            c.draw(m.dc);
            EXPECT_TRUE(SameRgb(before, m.Image())) << c.name << " with ROP " << rop;
        }
    }
}

// With 50 units per pixel, 42000 x 29700 units are exactly 840 x 594 pixels, so the line is the
// diagonal of the view. The limits allow one pixel at each edge, since the last column is 839 and
// the last row 593.
TEST_F(GdiRasterTest, DisplayLineLandsOnTheViewCorners)
{
    MemDc m(840, 594);
    // Cleared before the mapping is set, while units are still pixels. Afterwards the same
    // rectangle would cover only about 17 x 12 pixels.
    PatBlt(m.dc, 0, 0, 840, 594, WHITENESS);
    m.DisplayMapping(840, 594);
    QImage before = m.Image();
    MoveToEx(m.dc, 0, 0, nullptr);
    LineTo(m.dc, 42000, 29700);
    QRect box = ChangedBox(before, m.Image());
    EXPECT_LE(box.left(), 1);
    EXPECT_GE(box.right(), 838);
    EXPECT_LE(box.top(), 1);
    EXPECT_GE(box.bottom(), 592);
    // Its lower-left end is at the bottom-left corner of the view (within one pixel).
    QImage img = m.Image();
    // The changed box is the same for both diagonals. Ink at the bottom left shows that y really
    // runs upwards.
    bool corner = false;
    for (int x = 0; x <= 1; ++x)
        for (int y = 592; y <= 593; ++y)
            corner = corner || (img.pixel(x, y) & 0xFFFFFF) != 0xFFFFFFu;
    EXPECT_TRUE(corner);
}

// Rows 5, 9 and 12 are used for one raster operation each, so every line is drawn on untouched
// white.
TEST_F(GdiRasterTest, CopyAndMaskNotPen)
{
    MemDc m(20, 20);
    PatBlt(m.dc, 0, 0, 20, 20, WHITENESS);
    HPEN red = CreatePen(PS_SOLID, 0, RGB(255, 0, 0));
    SelectObject(m.dc, red);
    MoveToEx(m.dc, 0, 5, nullptr);
    LineTo(m.dc, 20, 5);
    EXPECT_EQ(GetPixel(m.dc, 10, 5), RGB(255, 0, 0));
    // Dest AND NOT pen: drawing an entity once clears it from white to the pen's complement.
    SetROP2(m.dc, R2_MASKNOTPEN);
    MoveToEx(m.dc, 0, 9, nullptr);
    LineTo(m.dc, 20, 9);
    // Red is 0xFF AND NOT 0xFF = 0, while green and blue are 0xFF AND NOT 0 = 0xFF, which makes
    // cyan.
    EXPECT_EQ(GetPixel(m.dc, 10, 9), RGB(0, 255, 255));
    SetROP2(m.dc, R2_NOP);
    MoveToEx(m.dc, 0, 12, nullptr);
    LineTo(m.dc, 20, 12);
    EXPECT_EQ(GetPixel(m.dc, 10, 12), RGB(255, 255, 255));
    // Selecting a stock pen frees the red one for deletion without having kept the earlier handle.
    SelectObject(m.dc, GetStockObject(BLACK_PEN));
    DeleteObject(red);
}

// The line from x = 2 to x = 10 paints 2 to 9. Because the end is left out, lines joined by
// further LineTo calls paint a shared point once; in XOR a second painting would cancel it.
TEST_F(GdiRasterTest, CosmeticLineExcludesItsLastPixel)
{
    MemDc m(20, 20);
    PatBlt(m.dc, 0, 0, 20, 20, WHITENESS);
    MoveToEx(m.dc, 2, 4, nullptr);
    LineTo(m.dc, 10, 4);
    EXPECT_EQ(GetPixel(m.dc, 2, 4), RGB(0, 0, 0));
    EXPECT_EQ(GetPixel(m.dc, 9, 4), RGB(0, 0, 0));
    EXPECT_EQ(GetPixel(m.dc, 10, 4), RGB(255, 255, 255));
}

TEST_F(GdiRasterTest, GeometricPenWidthScalesWithTheMapping)
{
    MemDc m(200, 100);
    PatBlt(m.dc, 0, 0, 200, 100, WHITENESS);
    m.DisplayMapping(200, 100);
    LOGBRUSH lb{BS_SOLID, RGB(0, 0, 0), 0};
    // Flat caps end the line at its end points, x = 20 and x = 180 in pixels. The thickness is
    // counted in column 100, far from both, where the line is centred on row 50.
    HPEN pen = ExtCreatePen(PS_GEOMETRIC | PS_SOLID | PS_ENDCAP_FLAT, 300, &lb, 0, nullptr);
    SelectObject(m.dc, pen);
    MoveToEx(m.dc, 1000, 2500, nullptr);
    LineTo(m.dc, 9000, 2500);
    QImage img = m.Image();
    int thick = 0;
    for (int y = 0; y < 100; ++y)
        if ((img.pixel(100, y) & 0xFFFFFF) == 0)
            ++thick;
    EXPECT_NEAR(thick, 6, 1); // 300 units at 50 per pixel
    SelectObject(m.dc, GetStockObject(BLACK_PEN));
    DeleteObject(pen);
}

// A solid line would set 60 pixels. The limits ask for roughly half of them and leave the exact
// dot pattern open.
TEST_F(GdiRasterTest, DottedPenLeavesGaps)
{
    MemDc m(60, 10);
    PatBlt(m.dc, 0, 0, 60, 10, WHITENESS);
    HPEN pen = CreatePen(PS_DOT, 1, RGB(0, 0, 0));
    SelectObject(m.dc, pen);
    MoveToEx(m.dc, 0, 5, nullptr);
    LineTo(m.dc, 60, 5);
    QImage img = m.Image();
    int on = 0;
    for (int x = 0; x < 60; ++x)
        on += (img.pixel(x, 5) & 0xFFFFFF) == 0;
    EXPECT_GT(on, 20);
    EXPECT_LT(on, 40);
    SelectObject(m.dc, GetStockObject(BLACK_PEN));
    DeleteObject(pen);
}

TEST_F(GdiRasterTest, HatchBrushIsAnEightPixelDevicePattern)
{
    for (int mode : {OPAQUE, TRANSPARENT}) {
        MemDc m(16, 16);
        // The ground is black and the background colour white, so a gap in the hatch tells the
        // modes apart: OPAQUE fills it white, TRANSPARENT leaves it black.
        PatBlt(m.dc, 0, 0, 16, 16, BLACKNESS);
        SetBkMode(m.dc, mode);
        SetBkColor(m.dc, RGB(255, 255, 255));
        HBRUSH b = CreateHatchBrush(HS_VERTICAL, RGB(255, 0, 0));
        RECT r{0, 0, 16, 16};
        FillRect(m.dc, &r, b);
        EXPECT_EQ(GetPixel(m.dc, 0, 3), RGB(255, 0, 0));
        // One full period of eight pixels to the right of and below the point checked before, so
        // the pattern must repeat.
        EXPECT_EQ(GetPixel(m.dc, 8, 11), RGB(255, 0, 0));
        EXPECT_EQ(GetPixel(m.dc, 3, 3), mode == OPAQUE ? RGB(255, 255, 255) : RGB(0, 0, 0));
        DeleteObject(b);
    }
    // The hatch styles run from 0 to 5, so 6 is the first invalid one. The indirect form has to
    // refuse a bad style in the same way.
    EXPECT_EQ(CreateHatchBrush(6, 0), nullptr);
    LOGBRUSH lb{BS_HATCHED, 0, 99};
    EXPECT_EQ(CreateBrushIndirect(&lb), nullptr);
}

TEST_F(GdiRasterTest, SrcPaintOrsPixels)
{
    MemDc dst(10, 10);
    MemDc src(10, 10);
    HBRUSH green = CreateSolidBrush(RGB(0, 200, 0));
    HBRUSH blue = CreateSolidBrush(RGB(0, 0, 255));
    RECT all{0, 0, 10, 10};
    FillRect(dst.dc, &all, green);
    FillRect(src.dc, &all, blue);
    ASSERT_TRUE(BitBlt(dst.dc, 2, 2, 5, 5, src.dc, 0, 0, SRCPAINT));
    // Channel by channel, (0, 200, 0) OR (0, 0, 255) is (0, 200, 255). The copied square covers
    // pixels 2 to 6, so (8, 8) keeps the plain green.
    EXPECT_EQ(GetPixel(dst.dc, 3, 3), RGB(0, 200, 255));
    EXPECT_EQ(GetPixel(dst.dc, 8, 8), RGB(0, 200, 0));
    // WHITENESS uses no source, so a null source context is accepted; SRCCOPY further down needs
    // one and must fail.
    ASSERT_TRUE(BitBlt(dst.dc, 0, 0, 10, 10, nullptr, 0, 0, WHITENESS));
    EXPECT_EQ(GetPixel(dst.dc, 8, 8), RGB(255, 255, 255));
    EXPECT_FALSE(BitBlt(dst.dc, 0, 0, 10, 10, nullptr, 0, 0, SRCCOPY));
    DeleteObject(green);
    DeleteObject(blue);
}

// The blit has to keep logical coordinates, which means turning the rows over. The mark at y 600
// to 800 lies in source rows 60 to 80, and in the destination in rows 100 - 80 = 20 to 100 - 60 =
// 40.
TEST_F(GdiRasterTest, BitBltBetweenOppositeOrientationsKeepsLogicalPlacement)
{
    // Source: y down, 10 logical units per pixel. Destination: y up, same scale.
    MemDc src(100, 100);
    MemDc dst(100, 100);
    SetMapMode(src.dc, MM_ANISOTROPIC);
    SetWindowExtEx(src.dc, 1000, 1000, nullptr);
    SetViewportExtEx(src.dc, 100, 100, nullptr);
    SetMapMode(dst.dc, MM_ANISOTROPIC);
    SetWindowExtEx(dst.dc, 1000, 1000, nullptr);
    SetViewportExtEx(dst.dc, 100, -100, nullptr);
    SetViewportOrgEx(dst.dc, 0, 100, nullptr);
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    RECT mark{200, 600, 300, 800}; // 10 x 20 pixels, above the middle in y-down terms: rows 60..80
    FillRect(src.dc, &mark, red);
    ASSERT_TRUE(BitBlt(dst.dc, 0, 0, 1000, 1000, src.dc, 0, 0, SRCCOPY));
    // GetPixel takes logical units of the destination: (250, 650) reads column 25, row 35. The
    // other two points lie just inside opposite corners of the mark.
    for (POINT p : {POINT{250, 650}, POINT{210, 790}, POINT{290, 610}})
        EXPECT_EQ(GetPixel(dst.dc, p.x, p.y), RGB(255, 0, 0)) << p.x << "," << p.y;
    // The first three points lie just outside the mark. The last one is row 75, where the mark
    // would be if the rows had been copied without turning them over.
    for (POINT p : {POINT{250, 550}, POINT{250, 850}, POINT{150, 700}, POINT{250, 250}})
        EXPECT_EQ(GetPixel(dst.dc, p.x, p.y), RGB(0, 0, 0)) << p.x << "," << p.y;
    // On the destination device the mark sits in rows 20..40 (y up).
    QImage img = dst.Image();
    EXPECT_EQ(img.pixel(25, 30) & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(img.pixel(25, 70) & 0xFFFFFF, 0u);
    DeleteObject(red);
}

// The left two of four source columns are white, so columns 0 to 3 of the doubled image are white
// and 4 to 7 black. The two pixels read lie on either side of that edge, so a shift or a blend
// between colours would show.
TEST_F(GdiRasterTest, StretchBltScales)
{
    MemDc src(4, 4);
    MemDc dst(8, 8);
    PatBlt(src.dc, 0, 0, 2, 4, WHITENESS);
    ASSERT_TRUE(StretchBlt(dst.dc, 0, 0, 8, 8, src.dc, 0, 0, 4, 4, SRCCOPY));
    EXPECT_EQ(GetPixel(dst.dc, 3, 6), RGB(255, 255, 255));
    EXPECT_EQ(GetPixel(dst.dc, 4, 6), RGB(0, 0, 0));
}

TEST_F(GdiRasterTest, NewBitmapsAreBlackAndBadSizesFail)
{
    MemDc m(5, 5);
    EXPECT_EQ(GetPixel(m.dc, 2, 2), RGB(0, 0, 0));
    // Column 7 is outside the five columns of the bitmap, and CLR_INVALID is a value no real pixel
    // can have.
    EXPECT_EQ(GetPixel(m.dc, 7, 2), CLR_INVALID);
    // Ten thousand million pixels: the count alone does not fit in 32 bits, and creation must
    // return null.
    EXPECT_EQ(CreateCompatibleBitmap(m.dc, 100000, 100000), nullptr);
    BITMAP bm;
    EXPECT_EQ(GetObjectW(m.bitmap, sizeof bm, &bm), static_cast<int>(sizeof bm));
    EXPECT_EQ(bm.bmWidth, 5);
    // A bitmap in use cannot be deleted or selected into a second context.
    EXPECT_FALSE(DeleteObject(m.bitmap));
    HDC other = CreateCompatibleDC(nullptr);
    EXPECT_EQ(SelectObject(other, m.bitmap), nullptr);
    DeleteDC(other);
}

// DeleteObject reports success for a pen in use, and the context goes on drawing with it. Its
// handle is still returned when another pen replaces it, but from then on it cannot be selected.
// The refused selection leaves the current pen as it was.
TEST_F(GdiRasterTest, DeletingASelectedPenKeepsTheContextWorking)
{
    MemDc m(10, 10);
    HPEN pen = CreatePen(PS_SOLID, 0, RGB(0, 0, 255));
    HGDIOBJ old = SelectObject(m.dc, pen);
    EXPECT_TRUE(DeleteObject(pen));
    MoveToEx(m.dc, 0, 1, nullptr);
    LineTo(m.dc, 10, 1);
    EXPECT_EQ(GetPixel(m.dc, 5, 1), RGB(0, 0, 255));
    EXPECT_EQ(SelectObject(m.dc, old), pen);
    EXPECT_EQ(SelectObject(m.dc, pen), nullptr); // stale handle
    EXPECT_EQ(GetCurrentObject(m.dc, OBJ_PEN), old);
}

TEST_F(GdiRasterTest, PenCreationFollowsWin32Limits)
{
    LOGBRUSH lb{BS_SOLID, 0, 0};
    // Holds 17 entries so that the call asking for one dash more than the limit of 16 still points
    // at enough data.
    DWORD dashes[17] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17};
    EXPECT_NE(ExtCreatePen(PS_GEOMETRIC | PS_USERSTYLE, 1, &lb, 16, dashes), nullptr);
    EXPECT_EQ(ExtCreatePen(PS_GEOMETRIC | PS_USERSTYLE, 1, &lb, 17, dashes), nullptr);
    EXPECT_EQ(ExtCreatePen(PS_GEOMETRIC | PS_USERSTYLE, 1, &lb, 0, dashes), nullptr);
    HPEN pen = ExtCreatePen(PS_GEOMETRIC | PS_USERSTYLE, 18, &lb, 2, dashes);
    LOGPEN lp;
    ASSERT_EQ(GetObjectW(pen, sizeof lp, &lp), static_cast<int>(sizeof lp));
    EXPECT_EQ(lp.lopnWidth.x, 18);
    // A zero-length dash pattern must not hang the painter.
    MemDc m(50, 50);
    // The pattern adds up to zero, so stepping along the line by its length would never advance.
    // No pixel is checked; the test passes by coming back from LineTo.
    DWORD zero[] = {0, 0};
    HPEN z = ExtCreatePen(PS_GEOMETRIC | PS_USERSTYLE, 4, &lb, 2, zero);
    SelectObject(m.dc, z);
    MoveToEx(m.dc, 0, 0, nullptr);
    LineTo(m.dc, 49, 49);
    SelectObject(m.dc, GetStockObject(BLACK_PEN));
    DeleteObject(z);
    DeleteObject(pen);
}

TEST_F(GdiRasterTest, AngleArcLeadsInAndEndsAtTheArcEnd)
{
    MemDc m(100, 100);
    PatBlt(m.dc, 0, 0, 100, 100, WHITENESS);
    MoveToEx(m.dc, 10, 50, nullptr);
    // The arc starts at angle 0, at (50 + 20, 50) = (70, 50), so the lead-in runs from (10, 50) to
    // there and crosses (30, 50). A sweep of 90 degrees ends at (50, 30), which becomes the
    // current position. At 45 degrees the offset is about 14 on both axes, hence (64, 36).
    AngleArc(m.dc, 50, 50, 20, 0, 90);
    POINT cp;
    GetCurrentPositionEx(m.dc, &cp);
    EXPECT_EQ(cp.x, 50);
    EXPECT_EQ(cp.y, 30); // counter-clockwise with y down: up on the screen
    EXPECT_EQ(GetPixel(m.dc, 30, 50), RGB(0, 0, 0)); // on the lead-in line
    EXPECT_EQ(GetPixel(m.dc, 64, 36), RGB(0, 0, 0)); // on the arc, near 45 degrees
}

// The focus rectangle is drawn by XOR, so the same call with the same rectangle takes it away
// again, even over a busy ground.
TEST_F(GdiRasterTest, DrawFocusRectTwiceRestores)
{
    MemDc m(30, 30);
    m.Scribble();
    QImage before = m.Image();
    RECT r{3, 4, 25, 20};
    DrawFocusRect(m.dc, &r);
    EXPECT_FALSE(SameRgb(before, m.Image()));
    DrawFocusRect(m.dc, &r);
    EXPECT_TRUE(SameRgb(before, m.Image()));
}

TEST_F(GdiRasterTest, ClipRegionLimitsDrawing)
{
    MemDc m(20, 20);
    PatBlt(m.dc, 0, 0, 20, 20, WHITENESS);
    // The right edge is exclusive: columns 0 to 9 can be drawn, and GetClipBox reports 10 as the
    // right side.
    IntersectClipRect(m.dc, 0, 0, 10, 20);
    MoveToEx(m.dc, 0, 5, nullptr);
    LineTo(m.dc, 20, 5);
    EXPECT_EQ(GetPixel(m.dc, 5, 5), RGB(0, 0, 0));
    EXPECT_EQ(GetPixel(m.dc, 15, 5), RGB(255, 255, 255));
    RECT box;
    EXPECT_EQ(GetClipBox(m.dc, &box), SIMPLEREGION);
    EXPECT_EQ(box.right, 10);
    // A null region removes the clip. The next line uses a fresh row, so its pixel at x = 15 can
    // only come from drawing after the removal.
    SelectClipRgn(m.dc, nullptr);
    MoveToEx(m.dc, 0, 7, nullptr);
    LineTo(m.dc, 20, 7);
    EXPECT_EQ(GetPixel(m.dc, 15, 7), RGB(0, 0, 0));
}

TEST_F(GdiRasterTest, SaveAndRestoreTheState)
{
    MemDc m(4, 4);
    int level = SaveDC(m.dc);
    SetROP2(m.dc, R2_XORPEN);
    SetMapMode(m.dc, MM_LOMETRIC);
    EXPECT_TRUE(RestoreDC(m.dc, level));
    EXPECT_EQ(GetROP2(m.dc), R2_COPYPEN);
    EXPECT_EQ(GetMapMode(m.dc), MM_TEXT);
    // Restoring to the saved level took the only entry off the stack, so -1, the most recent save,
    // finds nothing and fails.
    EXPECT_FALSE(RestoreDC(m.dc, -1));
}

TEST_F(GdiRasterTest, PackedDibRoundTrips)
{
    MemDc m(160, 120);
    const COLORREF colors[] = {RGB(255, 255, 255), RGB(255, 0, 0), RGB(0, 128, 0), RGB(12, 34, 56), RGB(0, 0, 0)};
    for (int i = 0; i < 5; ++i) {
        HBRUSH b = CreateSolidBrush(colors[i]);
        // Stepped bands, each covering the last ten columns of the one before. With the black
        // ground there are only five colours, so a 256-entry palette holds them exactly and the
        // round trip can lose nothing.
        RECT r{i * 30, i * 20, i * 30 + 40, 120};
        FillRect(m.dc, &r, b);
        DeleteObject(b);
    }
    QImage original = m.Image();
    std::vector<BYTE> dib = ZorvPackDib8(m.bitmap);
    // A 40-byte header, 256 palette entries of 4 bytes and 160 x 120 one-byte pixels. The width is
    // a multiple of 4, so the rows need no padding.
    ASSERT_EQ(dib.size(), 40u + 1024u + 19200u);
    BITMAPINFOHEADER h;
    std::memcpy(&h, dib.data(), sizeof h);
    EXPECT_EQ(h.biSize, 40u);
    EXPECT_EQ(h.biWidth, 160);
    EXPECT_EQ(h.biHeight, 120);
    EXPECT_EQ(h.biBitCount, 8);
    EXPECT_EQ(h.biCompression, static_cast<DWORD>(BI_RGB));
    EXPECT_EQ(h.biSizeImage, 19200u);
    // Bottom row first: the first pixel of the data is the bottom-left pixel.
    const RGBQUAD* palette = reinterpret_cast<const RGBQUAD*>(dib.data() + 40);
    BYTE first = dib[40 + 1024];
    EXPECT_EQ(RGB(palette[first].rgbRed, palette[first].rgbGreen, palette[first].rgbBlue),
        ZorvColorRefFromImage(original, 0, 119));
    HBITMAP back = ZorvBitmapFromPackedDib(dib.data(), dib.size());
    ASSERT_NE(back, nullptr);
    HDC dc = CreateCompatibleDC(nullptr);
    SelectObject(dc, back);
    EXPECT_TRUE(SameRgb(original, ZorvGdiFindDc(dc)->Bitmap()->image));
    // The bitmap is still selected here, so the context has to go before the bitmap can be
    // deleted.
    DeleteDC(dc);
    DeleteObject(back);
}

TEST_F(GdiRasterTest, BadPackedDibsAreRefused)
{
    MemDc m(16, 8);
    std::vector<BYTE> dib = ZorvPackDib8(m.bitmap);
    ASSERT_FALSE(dib.empty());
    // A buffer one byte short of its pixels, one shorter than the 40-byte header and an empty one
    // must all be refused.
    EXPECT_EQ(ZorvBitmapFromPackedDib(dib.data(), dib.size() - 1), nullptr);
    EXPECT_EQ(ZorvBitmapFromPackedDib(dib.data(), 39), nullptr);
    EXPECT_EQ(ZorvBitmapFromPackedDib(nullptr, 0), nullptr);
    // Changes one header field in a copy of a good DIB and leaves the length alone, so a refusal
    // can only come from that field. The header is moved with memcpy because the byte buffer
    // promises no alignment for it.
    auto patched = [&](auto change) {
        std::vector<BYTE> copy = dib;
        BITMAPINFOHEADER h;
        std::memcpy(&h, copy.data(), sizeof h);
        change(h);
        std::memcpy(copy.data(), &h, sizeof h);
        return ZorvBitmapFromPackedDib(copy.data(), copy.size());
    };
    // These values would overflow 32-bit size arithmetic or point far past the buffer: 100000
    // colours alone need 400000 bytes, while the whole DIB has 40 + 1024 + 128 = 1192.
    EXPECT_EQ(patched([](BITMAPINFOHEADER& h) { h.biWidth = 0x7FFFFFFF; }), nullptr);
    EXPECT_EQ(patched([](BITMAPINFOHEADER& h) { h.biHeight = -0x7FFFFFFF; }), nullptr);
    EXPECT_EQ(patched([](BITMAPINFOHEADER& h) { h.biClrUsed = 100000; }), nullptr);
    EXPECT_EQ(patched([](BITMAPINFOHEADER& h) { h.biSize = 0xFFFFFFF0u; }), nullptr);
    EXPECT_EQ(patched([](BITMAPINFOHEADER& h) { h.biBitCount = 7; }), nullptr);
    EXPECT_EQ(patched([](BITMAPINFOHEADER& h) { h.biCompression = 1; }), nullptr);
    // A smaller colour table is fine; out-of-table indexes read as black.
    HBITMAP ok = patched([](BITMAPINFOHEADER& h) { h.biClrUsed = 2; });
    EXPECT_NE(ok, nullptr);
    DeleteObject(ok);
}

TEST_F(GdiRasterTest, SystemColoursAreTheClassicScheme)
{
    EXPECT_EQ(GetSysColor(COLOR_WINDOW), RGB(255, 255, 255));
    EXPECT_EQ(GetSysColor(COLOR_WINDOWTEXT), RGB(0, 0, 0));
    EXPECT_EQ(GetSysColor(COLOR_BTNFACE), RGB(240, 240, 240));
    EXPECT_EQ(GetSysColor(COLOR_HIGHLIGHT), RGB(51, 153, 255));
    // An index out of range gives 0, which is also the value of black, so the result alone does
    // not tell the two apart.
    EXPECT_EQ(GetSysColor(-1), 0u);
    EXPECT_EQ(GetSysColor(1000), 0u);
    EXPECT_NE(GetSysColorBrush(COLOR_HIGHLIGHT), nullptr);
    // Deleting a system brush reports success, yet the brush handed out for that colour afterwards
    // must still be a live object.
    EXPECT_TRUE(DeleteObject(GetSysColorBrush(COLOR_HIGHLIGHT)));
    EXPECT_NE(GetObjectType(GetSysColorBrush(COLOR_HIGHLIGHT)), 0u);
}

TEST_F(GdiRasterTest, Regions)
{
    HRGN a = CreateRectRgn(0, 0, 10, 10);
    HRGN b = CreateRectRgn(5, 5, 15, 15);
    // CombineRgn writes into an existing region, so an empty one is made first to receive the
    // results.
    HRGN c = CreateRectRgn(0, 0, 0, 0);
    EXPECT_EQ(CombineRgn(c, a, b, RGN_AND), SIMPLEREGION);
    RECT box;
    GetRgnBox(c, &box);
    EXPECT_EQ(box.left, 5);
    EXPECT_EQ(box.right, 10);
    EXPECT_EQ(CombineRgn(c, a, b, RGN_OR), COMPLEXREGION);
    EXPECT_TRUE(PtInRegion(c, 12, 12));
    // The point lies inside the bounding box of the union, 0 to 15 on both axes, but in neither
    // square, so testing the box alone would be wrong.
    EXPECT_FALSE(PtInRegion(c, 12, 2));
    EXPECT_EQ(CombineRgn(c, a, a, RGN_DIFF), NULLREGION);
    EXPECT_EQ(CombineRgn(c, a, nullptr, RGN_AND), ERROR);
    DeleteObject(a);
    DeleteObject(b);
    DeleteObject(c);
}

} // namespace

// A memory context keeps one painter open over a run of figures; whatever reaches the bitmap
// another way (a pixel read, another bitmap selected, the context deleted) sees every figure,
// and state changed between figures (clip, raster operation) applies to the next one.
TEST_F(GdiRasterTest, RunsOfFiguresShowEverywhereAndFollowStateChanges)
{
    // Plain handles are used instead of MemDc because the bitmaps are swapped within one context
    // and have to outlive it.
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP first = CreateCompatibleBitmap(dc, 40, 20);
    HBITMAP second = CreateCompatibleBitmap(dc, 40, 20);
    HGDIOBJ old = SelectObject(dc, first);
    PatBlt(dc, 0, 0, 40, 20, WHITENESS);
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    HGDIOBJ oldBrush = SelectObject(dc, red);
    Rectangle(dc, 0, 0, 10, 10);
    // A clip set between two figures holds for the second: only its left half is drawn.
    HRGN left = CreateRectRgn(0, 0, 15, 20);
    SelectClipRgn(dc, left);
    Rectangle(dc, 10, 10, 20, 20);
    SelectClipRgn(dc, nullptr);
    // XOR between figures: drawing the same square twice leaves the white ground.
    SetROP2(dc, R2_XORPEN);
    Rectangle(dc, 25, 0, 35, 10);
    Rectangle(dc, 25, 0, 35, 10);
    SetROP2(dc, R2_COPYPEN);
    // The reads come after all the figures above, so they also check that the reads see a run
    // still in progress. Points 12 and 17 lie on either side of the clip edge at x = 15.
    EXPECT_EQ(GetPixel(dc, 5, 5), RGB(255, 0, 0));
    EXPECT_EQ(GetPixel(dc, 12, 15), RGB(255, 0, 0));
    EXPECT_EQ(GetPixel(dc, 17, 15), RGB(255, 255, 255));
    EXPECT_EQ(GetPixel(dc, 30, 5), RGB(255, 255, 255));

    // Another bitmap selected in the middle of a run, drawn into, and the first one back.
    Rectangle(dc, 0, 12, 5, 18);
    SelectObject(dc, second);
    PatBlt(dc, 0, 0, 40, 20, BLACKNESS);
    Ellipse(dc, 0, 0, 20, 20);
    SelectObject(dc, first);
    EXPECT_EQ(GetPixel(dc, 2, 15), RGB(255, 0, 0));
    Rectangle(dc, 36, 12, 40, 20);
    // The context deleted right after a figure: the bitmap holds it.
    SelectObject(dc, oldBrush);
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(red);
    // A new context has no state in common with the deleted one, so the pixels it reads must have
    // reached the bitmaps themselves.
    HDC reader = CreateCompatibleDC(nullptr);
    HGDIOBJ readerOld = SelectObject(reader, first);
    EXPECT_EQ(GetPixel(reader, 38, 15), RGB(255, 0, 0));
    SelectObject(reader, second);
    // The ellipse fills the middle of its 20 x 20 box with red but does not reach the corner,
    // which keeps the black of PatBlt.
    EXPECT_EQ(GetPixel(reader, 10, 10), RGB(255, 0, 0));
    EXPECT_EQ(GetPixel(reader, 0, 0), RGB(0, 0, 0));
    SelectObject(reader, readerOld);
    DeleteDC(reader);
    DeleteObject(first);
    DeleteObject(second);
    DeleteObject(left);
}
