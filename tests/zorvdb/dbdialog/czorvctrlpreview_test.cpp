// The entity preview: grey without entities, the extents of a line with their margin and the
// client's aspect, a grid spacing too small to give the extents a width, and the entity list.
#include "propertydialogfixture.h"

#include "gdi/zorvwindowdc.h"
#include "zorvdb/dbdialog/czorvctrlpreview.h"
#include "zorvdb/dbobject/dbentity/zorvdbline.h"

#include <QColor>
#include <QImage>

namespace {

class EntityPreviewTest : public ZorvPropertyDialogTest {
protected:
    void SetUp() override
    {
        ZorvPropertyDialogTest::SetUp();
        ASSERT_TRUE(preview.Create(L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 200, 100), view, 8200));
    }
    void TearDown() override
    {
        preview.DestroyWindow();
        ZorvPropertyDialogTest::TearDown();
    }
    QImage Paint()
    {
        ::InvalidateRect(preview.m_hWnd, nullptr, TRUE);
        ::UpdateWindow(preview.m_hWnd);
        QImage* surface = ZorvWindowSurface(preview.m_hWnd);
        return surface ? *surface : QImage();
    }
    CZorvDbLine* Line(double x1, double y1, double x2, double y2)
    {
        auto* line = new CZorvDbLine(CZorvGePoint2d(x1, y1), CZorvGePoint2d(x2, y2));
        line->setDatabase(db.get());
        owned.emplace_back(line);
        return line;
    }
    CZorvCtrlPreview preview;
    std::vector<std::unique_ptr<CZorvDbLine>> owned;
};

TEST_F(EntityPreviewTest, WithoutEntitiesItIsPlainGrey)
{
    const QImage image = Paint();
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.pixelColor(100, 50), QColor(150, 150, 150));
    EXPECT_EQ(image.pixelColor(3, 3), QColor(150, 150, 150));
}

TEST_F(EntityPreviewTest, ALineIsFittedWithItsMarginAndTheClientsAspect)
{
    preview.AddEntity(Line(0, 0, 10, 0), false);
    EXPECT_EQ(preview.m_pDatabase, db.get());
    const QImage image = Paint();
    ASSERT_FALSE(image.isNull());
    // 0..10 across gains one unit each side; the height follows the client (100 / 200).
    EXPECT_EQ(preview.m_rcExtents, CRect(-1, -3, 11, 3));
    EXPECT_DOUBLE_EQ(preview.m_dClientAspect, 0.5);
    // The background is black, not the empty grey.
    EXPECT_NE(image.pixelColor(5, 5), QColor(150, 150, 150));
}

TEST_F(EntityPreviewTest, ATinyGridSpacingStillGivesTheExtentsAWidth)
{
    db->settings().gridSpacing = 0.25;
    preview.AddEntity(Line(5, 2, 5, 8), false);
    Paint();
    EXPECT_GT(preview.m_rcExtents.Width(), 0);
    EXPECT_GT(preview.m_rcExtents.Height(), 0);
}

TEST_F(EntityPreviewTest, EntitiesAreAddedRemovedAndCleared)
{
    CZorvDbLine* a = Line(0, 0, 1, 1);
    CZorvDbLine* b = Line(2, 2, 3, 3);
    preview.AddEntity(a, true);
    preview.AddEntity(b, true);
    preview.AddEntity(a, true);
    preview.RemEntity(a);
    EXPECT_EQ(preview.m_entities, (std::vector<CZorvDbEntity*>{b, a}));
    preview.RemEntity(Line(9, 9, 9, 9));
    EXPECT_EQ(preview.m_entities.size(), 2u);
    preview.ClearEntityArray();
    EXPECT_TRUE(preview.m_entities.empty());
    EXPECT_EQ(Paint().pixelColor(100, 50), QColor(150, 150, 150));
}

} // namespace
