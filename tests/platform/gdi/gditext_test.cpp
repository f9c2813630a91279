// Fonts and text: LOGFONT resolution, TextOut alignment and erase, DrawText measuring.
#include <gtest/gtest.h>

#include <QFontDatabase>
#include <QImage>

#include "gdi/wingdi.h"
#include "gdi/zorvdc.h"
#include "gdi/zorvgdifont.h"
#include "gdiqtapp.h"

#include <algorithm>
#include <cstring>

namespace {

// Each test gets a new context on a white 300 x 200 bitmap. InkBox depends on that white ground,
// so a test that draws twice clears it in between when only the second result counts.
class GdiTextTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { EnsureGuiApp(); }
    void SetUp() override
    {
        dc = CreateCompatibleDC(nullptr);
        bitmap = CreateCompatibleBitmap(dc, 300, 200);
        SelectObject(dc, bitmap);
        PatBlt(dc, 0, 0, 300, 200, WHITENESS);
    }
    // The bitmap is still selected, so the context is deleted first to release it.
    void TearDown() override
    {
        DeleteDC(dc);
        DeleteObject(bitmap);
    }
    QImage Image() { return ZorvGdiFindDc(dc)->Bitmap()->image.copy(); }
    // Any pixel that is not pure white counts as ink, including a filled text background. With no
    // ink the box is empty.
    QRect InkBox()
    {
        QImage img = Image();
        QRect box;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                if ((img.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF)
                    box |= QRect(x, y, 1, 1);
        return box;
    }
    // A positive height is that of the character cell, a negative one that of the characters
    // themselves. The escapement is in tenths of a degree. The caller owns the font and deletes
    // it.
    HFONT Font(LONG height, LONG escapement = 0, const wchar_t* face = L"굴림")
    {
        LOGFONTW lf{};
        lf.lfHeight = height;
        lf.lfEscapement = escapement;
        lf.lfWeight = FW_NORMAL;
        // At most 31 units are copied into the zeroed structure, so the name keeps its terminator.
        std::wcsncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
        return CreateFontIndirectW(&lf);
    }
    HDC dc = nullptr;
    HBITMAP bitmap = nullptr;
};

TEST_F(GdiTextTest, FaceNamesFallBackToInstalledFamilies)
{
    // Korean names, a dialog alias, a vertical face marked by @, an unknown name and an empty one:
    // each has to resolve to a family that is really installed.
    for (const wchar_t* face : {L"굴림", L"맑은 고딕", L"바탕체", L"MS Shell Dlg", L"@돋움", L"NoSuchFontAnywhere", L""}) {
        LOGFONTW lf{};
        std::wcsncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
        QString family = CZorvGdiFontEngine::ResolveFamily(lf);
        EXPECT_FALSE(family.isEmpty());
        EXPECT_TRUE(QFontDatabase::families().contains(family)) << family.toStdString();
    }
    // A face name without its terminator is read up to its 32 units.
    LOGFONTW lf{};
    for (wchar_t& c : lf.lfFaceName)
        c = L'x';
    HFONT f = CreateFontIndirectW(&lf);
    EXPECT_NE(f, nullptr);
    DeleteObject(f);
}

TEST_F(GdiTextTest, TextDrawnAgainInTheBackgroundColourIsErased)
{
    HFONT font = Font(24);
    HGDIOBJ old = SelectObject(dc, font);
    // In OPAQUE mode the second call would clear the whole cell, and the test would pass whatever
    // the glyphs did.
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(0, 0, 128));
    ASSERT_TRUE(TextOutW(dc, 20, 40, L"Text 한글 42", -1));
    EXPECT_FALSE(InkBox().isEmpty());
    // The background colour is the white of the bitmap. Drawing again must cover the same pixels
    // completely: an edge pixel blended to grey would only become lighter and would still count as
    // ink.
    SetTextColor(dc, GetBkColor(dc));
    TextOutW(dc, 20, 40, L"Text 한글 42", -1);
    EXPECT_TRUE(InkBox().isEmpty());
    SelectObject(dc, old);
    DeleteObject(font);
}

TEST_F(GdiTextTest, AlignmentIsPersistentStateAndMovesTheText)
{
    HFONT font = Font(20);
    SelectObject(dc, font);
    SetBkMode(dc, TRANSPARENT);
    // SetTextAlign returns the setting it replaces, here the default of a new context.
    EXPECT_EQ(SetTextAlign(dc, TA_BOTTOM | TA_RIGHT), static_cast<UINT>(TA_TOP | TA_LEFT));
    TextOutW(dc, 150, 100, L"WWW", -1);
    QRect br = InkBox();
    EXPECT_LE(br.right(), 150);
    EXPECT_LE(br.bottom(), 100);
    PatBlt(dc, 0, 0, 300, 200, WHITENESS);
    EXPECT_EQ(GetTextAlign(dc), static_cast<UINT>(TA_BOTTOM | TA_RIGHT));
    SetTextAlign(dc, TA_TOP | TA_LEFT);
    TextOutW(dc, 150, 100, L"WWW", -1);
    QRect tl = InkBox();
    EXPECT_GE(tl.left(), 150);
    EXPECT_GE(tl.top(), 100);
    SelectObject(dc, GetStockObject(SYSTEM_FONT));
    DeleteObject(font);
}

// The pixel read lies in the top left of the cell, where the letter i has no ink, so its yellow
// comes from the background fill.
TEST_F(GdiTextTest, OpaqueBackgroundFillsTheCell)
{
    HFONT font = Font(20);
    SelectObject(dc, font);
    SetBkMode(dc, OPAQUE);
    SetBkColor(dc, RGB(255, 255, 0));
    TextOutW(dc, 10, 10, L"i", -1);
    EXPECT_EQ(GetPixel(dc, 10, 11), RGB(255, 255, 0));
    SelectObject(dc, GetStockObject(SYSTEM_FONT));
    DeleteObject(font);
}

TEST_F(GdiTextTest, EscapementRotatesCounterClockwise)
{
    // 900 tenths of a degree is a quarter turn, so the line of text becomes taller than it is
    // wide.
    HFONT font = Font(20, 900);
    SelectObject(dc, font);
    SetBkMode(dc, TRANSPARENT);
    TextOutW(dc, 150, 150, L"MMMMMM", -1);
    QRect box = InkBox();
    EXPECT_GT(box.height(), box.width());
    EXPECT_LE(box.bottom(), 150 + 2); // the text runs upwards from its start
    SelectObject(dc, GetStockObject(SYSTEM_FONT));
    DeleteObject(font);
}

TEST_F(GdiTextTest, CellHeightAndCharacterHeight)
{
    HFONT cell = Font(30);
    SelectObject(dc, cell);
    TEXTMETRICW tm;
    ASSERT_TRUE(GetTextMetricsW(dc, &tm));
    EXPECT_NEAR(tm.tmHeight, 30, 2);
    HFONT em = Font(-30);
    SelectObject(dc, em);
    ASSERT_TRUE(GetTextMetricsW(dc, &tm));
    // With -30 the 30 units measure the characters without the internal leading, so the cell,
    // which includes it, is higher.
    EXPECT_GT(tm.tmHeight, 30);
    SelectObject(dc, GetStockObject(SYSTEM_FONT));
    DeleteObject(cell);
    DeleteObject(em);
}

TEST_F(GdiTextTest, DrawTextCalcRectMeasures)
{
    HFONT font = Font(20);
    SelectObject(dc, font);
    RECT shortRect{10, 10, 10, 10};
    int h = DrawTextW(dc, L"ab", -1, &shortRect, DT_CALCRECT | DT_SINGLELINE);
    RECT longRect{10, 10, 10, 10};
    DrawTextW(dc, L"abcdefgh", -1, &longRect, DT_CALCRECT | DT_SINGLELINE);
    EXPECT_GT(h, 0);
    EXPECT_GT(shortRect.right, 10);
    // Four times as many letters, but only more than three times the width is asked for because
    // letters differ in width.
    EXPECT_GT(longRect.right - longRect.left, 3 * (shortRect.right - shortRect.left));
    EXPECT_TRUE(InkBox().isEmpty()); // measuring draws nothing
    RECT two{10, 10, 10, 10};
    // Without DT_SINGLELINE the line feed breaks the text, so the height is that of two lines.
    DrawTextW(dc, L"ab\ncd", -1, &two, DT_CALCRECT);
    EXPECT_NEAR(two.bottom - two.top, 2 * (shortRect.bottom - shortRect.top), 2);
    // Under a y-up mapping of 10 logical units per pixel, a font ten times as high measures
    // ten times as wide, still positive in logical units.
    SetMapMode(dc, MM_ISOTROPIC);
    SetWindowExtEx(dc, 1000, 1000, nullptr);
    SetViewportExtEx(dc, 100, -100, nullptr);
    HFONT big = Font(200);
    SelectObject(dc, big);
    RECT logical{0, 0, 0, 0};
    DrawTextW(dc, L"abcdefgh", -1, &logical, DT_CALCRECT);
    // The font is 200 / 10 = 20 pixels high, as before, so the width in logical units is ten times
    // the earlier one. The tolerance of 20 units is two pixels.
    EXPECT_NEAR(logical.right, 10 * (longRect.right - longRect.left), 20);
    EXPECT_LT(logical.bottom, 0); // the bottom lies below the top on the device: smaller y
    DeleteObject(big);
    SelectObject(dc, GetStockObject(SYSTEM_FONT));
    DeleteObject(font);
}

TEST_F(GdiTextTest, DrawTextCentresInItsRectangle)
{
    HFONT font = Font(20);
    SelectObject(dc, font);
    SetBkMode(dc, TRANSPARENT);
    RECT r{0, 0, 300, 200};
    DrawTextW(dc, L"XX", -1, &r, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
    QRect box = InkBox();
    EXPECT_NEAR(box.center().x(), 150, 4);
    // The vertical limit is wider because the cell is what gets centred, and capitals do not fill
    // it evenly.
    EXPECT_NEAR(box.center().y(), 100, 6);
    SelectObject(dc, GetStockObject(SYSTEM_FONT));
    DeleteObject(font);
}

TEST_F(GdiTextTest, EndEllipsisCutsALineThatDoesNotFitAndLeavesOneThatFits)
{
    HFONT font = Font(20);
    SelectObject(dc, font);
    SetBkMode(dc, TRANSPARENT);
    RECT whole{0, 0, 0, 0};
    DrawTextW(dc, L"IfcWallStandardCase", -1, &whole, DT_CALCRECT | DT_SINGLELINE | DT_END_ELLIPSIS);
    // The text must be wider than the 100 pixels of the narrow rectangle below, or nothing there
    // would have to be cut.
    ASSERT_GT(whole.right, 120); // measuring never cuts
    // Not clipped, the long line would run on past the rectangle; cut, it ends inside it.
    RECT narrow{10, 10, 110, 40};
    DrawTextW(dc, L"IfcWallStandardCase", -1, &narrow, DT_SINGLELINE | DT_NOCLIP | DT_END_ELLIPSIS);
    QRect box = InkBox();
    ASSERT_FALSE(box.isEmpty());
    EXPECT_LE(box.right(), 110);
    EXPECT_GE(box.right(), 90); // as much of the text as fits, then the ellipsis
    // Its last glyph is the ellipsis: three dots on the baseline, nothing above them.
    QImage img = Image();
    // Starts below any row of the bitmap. The loop finds the highest ink in the last inked column;
    // for a dot it lies in the lower half of the text, for a letter it would usually reach higher.
    int lastInkTop = 1000;
    for (int y = 0; y < img.height(); ++y)
        if ((img.pixel(box.right(), y) & 0xFFFFFF) != 0xFFFFFF)
            lastInkTop = std::min(lastInkTop, y);
    EXPECT_GT(lastInkTop, box.top() + box.height() / 2);
    // A line that fits is drawn as it is.
    PatBlt(dc, 0, 0, 300, 200, WHITENESS);
    RECT wide{10, 10, 290, 40};
    DrawTextW(dc, L"IfcWallStandardCase", -1, &wide, DT_SINGLELINE | DT_NOCLIP | DT_END_ELLIPSIS);
    EXPECT_NEAR(InkBox().width(), whole.right, 4);
    SelectObject(dc, GetStockObject(SYSTEM_FONT));
    DeleteObject(font);
}

TEST_F(GdiTextTest, FontsAreEnumeratedAsTrueType)
{
    int count = 0;
    LOGFONTW lf{};
    lf.lfCharSet = DEFAULT_CHARSET;
    // An empty face name with DEFAULT_CHARSET asks for all families. The callback is a plain
    // function pointer, so the lambda cannot capture and gets the counter through the LPARAM;
    // returning 1 continues the enumeration.
    EnumFontFamiliesExW(
        dc, &lf,
        [](const LOGFONTW* f, const TEXTMETRICW*, DWORD type, LPARAM p) {
            EXPECT_EQ(type, static_cast<DWORD>(TRUETYPE_FONTTYPE));
            EXPECT_NE(f->lfFaceName[0], 0);
            ++*reinterpret_cast<int*>(p);
            return 1;
        },
        reinterpret_cast<LPARAM>(&count), 0);
    EXPECT_GT(count, 0);
}

} // namespace
