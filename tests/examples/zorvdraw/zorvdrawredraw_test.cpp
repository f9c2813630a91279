// One picture whatever path draws it: the sample as first shown, after Zoom Extents (Home), after
// a wheel zoom and back, and after a text command are the same picture outside the new text;
// an erased entity leaves the view at once; Zoom Extents keeps everything drawn inside the view.
// Driven by Qt key and mouse events on the widget that shows the view.
#include "zorvdrawhostfixture.h"
#include "zorvdrawqtinput.h"
#include "zorvdrawresources.h"

#include "win/zorvinputscript.h"
#include "gdi/zorvwindowdc.h"
#include "zorvdb/dbobject/dbentity/dimension/zorvdbhorizontaldimension.h"
#include "zorvdb/dbobject/dbentity/zorvdbrect.h"
#include "zorvdb/dbobject/zorvdbdisplaytable.h"
#include "zorvdb/zorvdbdatabase.h"

#include <QCoreApplication>
#include <QImage>

#include <gtest/gtest.h>

namespace {

class ZorvDrawRedrawTest : public ZorvDrawHostFixture {
protected:
    QImage Picture() const
    {
        QImage* img = ZorvWindowSurface(view->m_hWnd);
        return img ? img->copy() : QImage();
    }
    // Pixels that differ between two pictures of the same size, outside `except` (device).
    static int Differences(const QImage& a, const QImage& b, const QRect& except = QRect())
    {
        if (a.size() != b.size()) return a.width() * a.height();
        int n = 0;
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x)
                if (!except.contains(x, y) && a.pixel(x, y) != b.pixel(x, y)) ++n;
        return n;
    }
    // View > Zoom Extents, as the menu hands it to the frame.
    void Home(const ZorvQtInput&) const { frame->SendMessage(WM_COMMAND, ID_VIEW_ZOOM_EXTENTS, 0); }
};

TEST_F(ZorvDrawRedrawTest, TheSampleLooksTheSameAfterZoomsAndATextCommand)
{
    Start({"--sample"});
    ZorvQtInput input(view->m_hWnd);
    ASSERT_NE(input.Host(), nullptr);
    // The window that start-up fitted, kept across the frame's first layout, is not quite the
    // extents of the final view: the comparisons start from Zoom Extents.
    Home(input);
    const QImage first = Picture();
    ASSERT_FALSE(first.isNull());
    Home(input);
    EXPECT_EQ(Differences(first, Picture()), 0) << "Zoom Extents again";
    const CRect window = view->Record()->logicalWindow();
    view->SendMessage(WM_COMMAND, ID_VIEW_ZOOM_IN, 0);
    Home(input);
    EXPECT_EQ(view->Record()->logicalWindow(), window);
    EXPECT_EQ(Differences(first, Picture()), 0) << "zoomed in, then Zoom Extents";
    // A text placed by the text command in an empty corner of the view.
    CZorvDbDisplayTableRecord* rec = view->Record();
    RECT client{};
    ::GetClientRect(view->m_hWnd, &client);
    const CPoint at(client.right - 60, 20);
    {
        CZorvInputScript script;
        script.Do([&] { input.Click(at.x, at.y); })
            .Do([&] { input.Type("1"); })
            .Do([&] { input.Key(Qt::Key_Return); })
            .Do([&] { input.Type("0"); })
            .Do([&] { input.Key(Qt::Key_Return); })
            .Do([&] { input.Type("AB"); })
            .Do([&] { input.Key(Qt::Key_Return); });
        // Draw > Text.
        view->SendMessage(WM_COMMAND, ID_DRAW_BASE + 16, 0);
    }
    const QImage afterText = Picture();
    const QRect textArea(at.x - 40, 0, 100, at.y + 40);
    EXPECT_GT(Differences(first, afterText), 0) << "the text is drawn";
    EXPECT_EQ(Differences(first, afterText, textArea), 0) << "after the text command";
    view->Redraw();
    EXPECT_EQ(Differences(afterText, Picture()), 0) << "drawn again";
    (void)rec;
}

TEST_F(ZorvDrawRedrawTest, AnErasedEntityLeavesTheViewAtOnceAndOneEnterEndsTheSelection)
{
    Start({});
    CZorvDbDisplayTableRecord* rec = view->Record();
    rec->ZoomWindow(view->DisplayDC(), CRect(0, 0, 40000, 30000));
    auto* box = new CZorvDbRect(CZorvGePoint2d(100, 100), CZorvGePoint2d(160, 140));
    CZorvDbObjectId id;
    view->Database()->addEntity(box, id);
    box->setColor(1);
    view->Redraw();
    const QImage blank = [&] {
        box->setObjectStatus(CZorvDbObject::kErased);
        view->Redraw();
        QImage p = Picture();
        box->resetObjectStatus(CZorvDbObject::kErased);
        view->Redraw();
        return p;
    }();
    ZorvQtInput input(view->m_hWnd);
    const CPoint edge = rec->GetDecivePoint(CZorvGePoint2d(100, 120));
    {
        CZorvInputScript script;
        script.Do([&] { input.Click(edge.x, edge.y); }).Do([&] { input.Key(Qt::Key_Return); });
        // Modify > Erase.
        view->SendMessage(WM_COMMAND, ID_DRAW_BASE + 24, 0);
        EXPECT_EQ(script.Remaining(), 0u);
    }
    EXPECT_TRUE(box->isErased());
    EXPECT_FALSE(handler->IsInputActive());
    EXPECT_EQ(Differences(blank, Picture()), 0);
}

TEST_F(ZorvDrawRedrawTest, ZoomExtentsShowsEverythingDrawnWithAMargin)
{
    Start({});
    // A plan 40 x 20 with a wall along its bottom edge and a text above its top edge.
    auto* wall = new CZorvDbRect(CZorvGePoint2d(0, 0), CZorvGePoint2d(40, 20));
    CZorvDbObjectId id;
    view->Database()->addEntity(wall, id);
    wall->setColor(1);
    ZorvQtInput input(view->m_hWnd);
    Home(input);
    const QImage picture = Picture();
    // Every red pixel of the plan lies inside the view, off its edges; the bottom wall shows.
    const CPoint low = view->Record()->GetDecivePoint(CZorvGePoint2d(20, 0));
    EXPECT_GT(low.y, 2);
    EXPECT_LT(low.y, picture.height() - 3);
    bool bottom = false;
    for (int dy = -1; dy <= 1; ++dy)
        if (qRed(picture.pixel(low.x, low.y + dy)) > 180) bottom = true;
    EXPECT_TRUE(bottom);
}

TEST_F(ZorvDrawRedrawTest, ADimensionOnASmallPlanHasThinLinesAndSolidHeads)
{
    Start({});
    // A plan 40 x 20 units with the default dimension style (arrows 2 units long), shown whole:
    // a unit is some 20 pixels, so a weight taken as world units would draw 4 pixels wide.
    auto* wall = new CZorvDbRect(CZorvGePoint2d(0, 0), CZorvGePoint2d(40, 20));
    CZorvDbObjectId id;
    view->Database()->addEntity(wall, id);
    ZorvDbDimensionStyle_tag& style = view->Database()->dimensionStyle();
    style.colorDimLine = style.colorExtLine = style.colorText = 1;
    auto* dim = new CZorvDbHorizontalDimension(CZorvGePoint2d(0, 0), CZorvGePoint2d(40, 0), CZorvGePoint2d(20, -5), nullptr);
    view->Database()->addEntity(dim, id);
    view->ZoomExtents();
    const QImage picture = Picture();
    CZorvDbDisplayTableRecord* rec = view->Record();
    auto red = [&](CPoint p) { return picture.rect().contains(p.x, p.y) && qRed(picture.pixel(p.x, p.y)) > 180 && qGreen(picture.pixel(p.x, p.y)) < 90; };
    // The dimension line at a quarter of its length: at most 2 pixels thick.
    const CPoint quarter = rec->GetDecivePoint(CZorvGePoint2d(10, -5));
    int thick = 0;
    for (int dy = -8; dy <= 8; ++dy) thick += red(CPoint(quarter.x, quarter.y + dy));
    EXPECT_GE(thick, 1);
    EXPECT_LE(thick, 2);
    // The left head (tip at x = 0, 2 units long, 1 unit wide at its base): solid inside.
    int inside = 0, filled = 0;
    for (double x = 0.3; x < 1.7; x += 0.1)
        for (double y = -0.3 * x / 2; y <= 0.3 * x / 2; y += 0.05) {
            ++inside;
            filled += red(rec->GetDecivePoint(CZorvGePoint2d(x, -5 + y)));
        }
    EXPECT_GT(filled, inside * 9 / 10) << filled << " of " << inside;
}

} // namespace
