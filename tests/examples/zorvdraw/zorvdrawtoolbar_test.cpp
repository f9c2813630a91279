// The pictures of ZorvDraw's toolbars: every button of the Draw toolbar and the layer button of
// the layer-property toolbar (830) shows a picture of its own, not a blank square or the
// framework's two letters.
#include "zorvdrawhostfixture.h"
#include "zorvdrawresources.h"

#include "mfcui/zorvresources.h"
#include "zorvdb/dbdialog/ctoolbarlayerprop.h"

#include <QAction>
#include <QIcon>
#include <QImage>
#include <QToolBar>

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

class ZorvDrawToolBarTest : public ZorvDrawHostFixture {
protected:
    void SetUp() override { Start({}); }

    static QImage Picture(QAction* action, int size)
    {
        return action->icon().pixmap(size, size).toImage().convertToFormat(QImage::Format_ARGB32);
    }
    // Pixels that are drawn: opaque, and neither the framework's plain tile nor white.
    static int Drawn(const QImage& image)
    {
        int n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QRgb c = image.pixel(x, y);
                if (qAlpha(c) > 128 && c != qRgb(0xE8, 0xE8, 0xF0) && c != qRgb(255, 255, 255)) ++n;
            }
        return n;
    }
    // The framework's plain button: its tile colour inside a dark frame.
    static bool Plain(const QImage& image)
    {
        return image.pixel(image.width() / 2, 1) == qRgb(0xE8, 0xE8, 0xF0) || image.pixel(0, 0) == qRgb(0x40, 0x40, 0x60);
    }
};

TEST_F(ZorvDrawToolBarTest, EveryDrawButtonShowsAPictureOfItsOwn)
{
    CToolBar& bar = frame->DrawBar();
    ASSERT_GT(bar.GetCount(), 0);
    std::set<std::string> seen;
    for (int i = 0; i < bar.GetCount(); ++i) {
        if (bar.GetItemID(i) == 0) continue;
        SCOPED_TRACE(bar.GetItemID(i));
        QAction* action = bar.GetButtonAction(i);
        ASSERT_NE(action, nullptr);
        const QImage image = Picture(action, 16);
        ASSERT_EQ(image.size(), QSize(16, 16));
        EXPECT_FALSE(Plain(image));
        EXPECT_GT(Drawn(image), 12);
        const std::string bits(reinterpret_cast<const char*>(image.constBits()), image.sizeInBytes());
        EXPECT_TRUE(seen.insert(bits).second) << "the same picture as another button";
    }
}

TEST_F(ZorvDrawToolBarTest, TheLayerButtonShowsItsSheetsAndTheCoveredButtonsTheirMarks)
{
    CToolbarLayerProp& bar = frame->LayerBar();
    ASSERT_EQ(bar.GetItemID(0), static_cast<UINT>(ID_ZORV_LAYERPROP_LAYERS));
    const QImage layers = Picture(bar.GetButtonAction(0), 18);
    ASSERT_EQ(layers.size(), QSize(18, 18));
    EXPECT_FALSE(Plain(layers));
    EXPECT_GT(Drawn(layers), 40);
    // The strip has its 25 images: a red circle under the colour combo, an L under the linetype.
    const ZorvToolBarResource* res = zorvres::FindToolBar(IDR_ZORV_LAYERPROP_TOOLBAR);
    ASSERT_NE(res, nullptr);
    const QImage* strip = zorvres::FindBitmap(res->bitmap);
    ASSERT_NE(strip, nullptr);
    EXPECT_EQ(strip->size(), QSize(18 * 25, 18));
    const QRgb red = strip->pixel(7 * 18 + 9, 9);
    EXPECT_GT(qRed(red), 180);
    EXPECT_LT(qGreen(red), 60);
    EXPECT_GT(Drawn(strip->copy(12 * 18, 0, 18, 18)), 10);
    EXPECT_EQ(Drawn(strip->copy(2 * 18, 0, 18, 18)), 0);
}

} // namespace
