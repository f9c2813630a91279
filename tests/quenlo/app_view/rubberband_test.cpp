// The view's rubber band drawn with GDI on its window: each style's pen and raster operation,
// and drawing that undoes itself pixel for pixel. No Open CASCADE window is needed.
#include "quenlo/app_view/viewtestenv.h"

#include "gdi/gdidefs.h"

#include <QImage>

#include <gtest/gtest.h>

// The backing image of a window (from the GDI layer; its header clashes with Open CASCADE's
// Handle macro).
QImage* ZorvWindowSurface(HWND hwnd);

namespace {

struct PlainView {
    std::unique_ptr<CQerdIfcBrowserDoc> doc;
    CWnd frame;
    CQerdIfcBrowserView* view = nullptr;
    PlainView()
    {
        viewtest::EnsureApp();
        doc = std::make_unique<CQerdIfcBrowserDoc>(Handle(Graphic3d_GraphicDriver)());
        doc->m_bAutoDelete = FALSE;
        frame.CreateEx(0, nullptr, L"band", WS_OVERLAPPEDWINDOW, CRect(0, 0, 200, 160), nullptr, 0);
        view = new CQerdIfcBrowserView();
        doc->AddView(view);
        view->Create(nullptr, L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 160, 120), &frame, 0xE900);
    }
    ~PlainView()
    {
        frame.DestroyWindow();
        doc.reset();
    }
    QImage Surface() const
    {
        QImage* image = ZorvWindowSurface(view->m_hWnd);
        return image ? image->copy() : QImage();
    }
};

} // namespace

TEST(RubberBand, EachStyleChoosesItsRasterOperation)
{
    struct Case {
        int style;
        int rop2;
    };
    // A fresh view (no pen) for each style: the first four create a pen, style 4 uses the
    // context's own pen.
    const Case cases[] = {{0, R2_MERGEPENNOT}, {1, R2_XORPEN}, {2, R2_XORPEN}, {3, R2_NOTXORPEN}, {4, R2_MERGEPENNOT}};
    for (const Case& c : cases) {
        PlainView v;
        v.view->DrawRectangle(10, 10, 40, 30, TRUE, c.style);
        EXPECT_EQ(CQerdIfcBrowserView::GetRubberBand().rop2, c.rop2) << c.style;
        v.view->DrawRectangle(10, 10, 40, 30, FALSE, c.style);
    }
    // Once a pen exists, styles 0 to 3 keep it and its raster operation.
    PlainView v;
    v.view->DrawRectangle(10, 10, 40, 30, TRUE, 3);
    v.view->DrawRectangle(10, 10, 40, 30, FALSE, 0);
    EXPECT_EQ(CQerdIfcBrowserView::GetRubberBand().rop2, R2_NOTXORPEN);
}

TEST(RubberBand, CornersAreSortedAndErasingRestoresEveryPixel)
{
    for (int style : {3, 4}) {
        PlainView v;
        const QImage before = v.Surface();
        ASSERT_FALSE(before.isNull());
        v.view->DrawRectangle(90, 70, 20, 15, TRUE, style);
        const auto& band = CQerdIfcBrowserView::GetRubberBand();
        EXPECT_TRUE(band.drawn);
        EXPECT_EQ(band.minX, 20);
        EXPECT_EQ(band.minY, 15);
        EXPECT_EQ(band.maxX, 90);
        EXPECT_EQ(band.maxY, 70);
        EXPECT_NE(v.Surface(), before) << style;
        // Erasing while moving to a new rectangle: the old one goes, nothing new is drawn.
        v.view->DrawRectangle(20, 15, 100, 100, FALSE, style);
        EXPECT_FALSE(CQerdIfcBrowserView::GetRubberBand().drawn);
        EXPECT_EQ(v.Surface(), before) << style;
    }
}
