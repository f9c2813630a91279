// TrueType texts on a raster context with the y-up mapping of ZorvDraw's views: a text turned
// by 90 degrees reads upwards from its position, and the measured length is the advance of the
// pinned face (DejaVu Sans) at the text's height.
#include "support/qttestapp.h"

#include "gdi/zorvgdifont.h"
#include "mfcwnd/dc.h"
#include "mfcwnd/gdiobject.h"
#include "zorvdb/dbobject/dbentity/zorvdbtext.h"
#include "zorvdb/dbobject/zorvdbdisplaytablerecord.h"
#include "zorvdb/dbobject/zorvdbtextstyletable.h"
#include "zorvdb/zorvdbdatabase.h"

#include <QFontMetricsF>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {
constexpr double kPi = 3.14159265358979323846;

struct Ink {
    int minX = 1 << 30, minY = 1 << 30, maxX = -(1 << 30), maxY = -(1 << 30), count = 0;
};

// A 300 by 300 pixel picture of world units (one unit a pixel), y up, white.
class TextRaster {
public:
    TextRaster()
    {
        mem.CreateCompatibleDC(nullptr);
        bitmap.CreateCompatibleBitmap(&mem, 300, 300);
        old = mem.SelectObject(&bitmap);
        mem.PatBlt(0, 0, 300, 300, WHITENESS);
        mem.SetMapMode(MM_ISOTROPIC);
        mem.SetWindowExt(static_cast<int>(300 * _dDispScale), static_cast<int>(300 * _dDispScale));
        mem.SetViewportExt(300, -300);
        mem.SetViewportOrg(0, 300);
        mem.SetBkColor(RGB(255, 255, 255));
    }
    ~TextRaster() { mem.SelectObject(old); }
    // The world-unit box of the pixels that are not white.
    Ink ink()
    {
        Ink r;
        for (int y = 0; y < 300; ++y)
            for (int x = 0; x < 300; ++x) {
                const int lx = static_cast<int>(x * _dDispScale), ly = static_cast<int>(y * _dDispScale);
                if ((mem.GetPixel(lx, ly) & 0xFFFFFF) == 0xFFFFFF) continue;
                ++r.count;
                r.minX = std::min(r.minX, x);
                r.maxX = std::max(r.maxX, x);
                r.minY = std::min(r.minY, y);
                r.maxY = std::max(r.maxY, y);
            }
        return r;
    }
    CDC mem;
    CBitmap bitmap;
    CBitmap* old = nullptr;
};
} // namespace

TEST(ZorvDrawTextTest, TrueTypeTextTurnedBy90DegreesReadsUpwardsAndMeasuresItsFace)
{
    ZorvTestQtApp(true);
    CZorvDbDatabase db;
    _gpDatabase = &db;
    auto* style = new CZorvDbTextStyleTableRecord(&db);
    style->setName(L"PINNED");
    style->setFont(L"DejaVu Sans", false, false, 0, 0);
    db.textStyleTable()->add(style);
    {
        CZorvDbObjectId id;
        CZorvDbText* level = new CZorvDbText(CZorvGePoint2d(100, 100), L"Zorv", style->objectId(), 20, 0);
        db.addEntity(level, id);
        TextRaster raster;
        level->Draw(&raster.mem);
        const Ink ink = raster.ink();
        ASSERT_GT(ink.count, 50);
        EXPECT_GT(ink.maxX - ink.minX, ink.maxY - ink.minY) << "a level text is wider than high";
        EXPECT_GE(ink.minX, 99);
        EXPECT_GE(ink.minY, 99) << "the position is the bottom of the cell";

        // The measured length is the face's advance at the cell height of 20 units.
        CFont* font = level->trueTypeFont();
        ASSERT_NE(font, nullptr);
        LOGFONTW lf{};
        font->GetLogFont(&lf);
        const QFont qf = CZorvGdiFontEngine::MakeFont(lf, 1.0 / _dDispScale, 1.0 / _dDispScale);
        EXPECT_EQ(qf.family(), QString("DejaVu Sans"));
        const double advance = QFontMetricsF(qf).horizontalAdvance(QString("Zorv"));
        EXPECT_NEAR(level->getTextLength(), advance, 1.5);
        EXPECT_NEAR(level->getTextLength(), ink.maxX - ink.minX, 4);
    }
    {
        CZorvDbObjectId id;
        CZorvDbText* up = new CZorvDbText(CZorvGePoint2d(150, 100), L"Zorv", style->objectId(), 20, kPi / 2);
        db.addEntity(up, id);
        TextRaster raster;
        up->Draw(&raster.mem);
        const Ink ink = raster.ink();
        ASSERT_GT(ink.count, 50);
        EXPECT_GT(ink.maxY - ink.minY, ink.maxX - ink.minX) << "a text at 90 degrees is higher than wide";
        EXPECT_GE(ink.minY, 99) << "it runs upwards from its position";
        EXPECT_GT(ink.maxY, 130);
        EXPECT_LE(ink.maxX, 151) << "its letters stand left of the baseline";
        EXPECT_GE(ink.minX, 125);
        // The grips turn with it.
        ASSERT_EQ(up->gripPoints().size(), 4u);
        EXPECT_NEAR(up->gripPoints()[1].x, 150, 1e-9);
        EXPECT_GT(up->gripPoints()[1].y, 130);
    }
    _gpDatabase = nullptr;
}
