/*
 * Checks how the view of a drawing maps world, logical and device coordinates, and what zooming,
 * panning, picking, printing and drawing do with that mapping. One world unit is 100 logical units
 * with y up, while pixels count y down. bind gives the client size in pixels that the scale is
 * worked out from; after the logical window is set directly, MakeUpDisplayWindow has to rebuild
 * the mapping before anything is measured or drawn. ScaleUpDown and ZoomWindow save the window
 * they leave, and ZoomPrev goes back to it. The drawing tests read their results from the pixels
 * of the view or the page.
 */
#include "displayfixture.h"

#include "zorvdb/zorvbuffdc.h"
#include "zorvge/gemath/zorvgevector2d.h"

#include "gdi/zorvprinterdc.h"
#include "mfcwnd/gdiobject.h"

TEST_F(ZorvDbDisplayTest, TheExampleViewMapsTheDefaultLimitsAtFiftyUnitsAPixel)
{
    bind(840, 594);
    // Both ratios are 50, 42000 / 840 and 29700 / 594, so the default limits fit the client
    // exactly and no side has to be widened.
    EXPECT_EQ(rec()->logicalWindow(), CRect(0, 0, 42000, 29700));
    EXPECT_DOUBLE_EQ(rec()->scaleX(), 50.0);
    EXPECT_DOUBLE_EQ(rec()->scaleY(), 50.0);
    const CZorvGePoint2d topLeft = rec()->GetLogicalPoint(CPoint(0, 0));
    const CZorvGePoint2d bottomRight = rec()->GetLogicalPoint(CPoint(840, 594));
    EXPECT_DOUBLE_EQ(topLeft.x, 0.0);
    EXPECT_DOUBLE_EQ(topLeft.y, 297.0);
    EXPECT_DOUBLE_EQ(bottomRight.x, 420.0);
    EXPECT_DOUBLE_EQ(bottomRight.y, 0.0);
    EXPECT_EQ(rec()->GetDecivePoint(CZorvGePoint2d(0, 297)), CPoint(0, 0));
    EXPECT_EQ(rec()->GetDecivePoint(CZorvGePoint2d(420, 0)), CPoint(840, 594));
    EXPECT_EQ(rec()->centre(), CPoint(420, 297));
    // The device context maps logical y up: L.top lies on the bottom edge.
    CPoint p(0, 0);
    dc->LPtoDP(&p);
    EXPECT_EQ(p, CPoint(0, 594));
}

TEST_F(ZorvDbDisplayTest, AWiderOrTallerClientWidensTheWindowAtBothEnds)
{
    bind(1000, 594);
    const CRect L = rec()->logicalWindow();
    EXPECT_EQ(L.top, 0);
    EXPECT_EQ(L.bottom, 29700);
    // At 50 units a pixel, 1000 columns need 50000 units, 8000 more than the limits, so each side
    // gains about 4000 while the height stays as it was.
    EXPECT_EQ(L.left, -(L.right - 42000)); // widened alike at both sides
    EXPECT_GT(L.right, 42000);
}

TEST_F(ZorvDbDisplayTest, ConversionsBeforeAnyMappingAndAnEmptyViewAreDefined)
{
    EXPECT_EQ(rec()->GetDecivePoint(CZorvGePoint2d(10, 10)), CPoint(0, 0));
    bind(0, 0);
    EXPECT_EQ(rec()->scaleX(), 0.0);
    EXPECT_EQ(rec()->logicalWindow(), CRect(0, 0, 42000, 29700));
    rec()->Draw(dc.get()); // nothing to draw into, no crash
    rec()->ZoomIn(dc.get());
}

TEST_F(ZorvDbDisplayTest, PointSelectionUsesHalfThePickBoxAndFindsTheOlderEntityFirst)
{
    bind(840, 594);
    CZorvDbRect* older = addRect(10, 10, 50, 50);
    CZorvDbRect* newer = addRect(10, 10, 80, 80);
    (void)newer;
    CZorvDbObjectId id;
    // x = 10 is the left edge of both rectangles, so the point hits both and their age decides.
    ASSERT_TRUE(rec()->selectEntity(CZorvGePoint2d(10, 30), id));
    EXPECT_EQ(id.getPObject(), older);
    // 1.2 world units off the edge is within the tolerance of 1.25; 1.3 is not.
    CZorvDbObjectId near;
    // The tolerance of 1.25 world units is 125 logical units, 2.5 pixels at this scale.
    EXPECT_TRUE(rec()->selectEntity(CZorvGePoint2d(8.8, 30), near));
    CZorvDbObjectId far;
    EXPECT_FALSE(rec()->selectEntity(CZorvGePoint2d(8.7, 30), far));
    EXPECT_TRUE(far.isNull());
    // By device point: (10, 30) world is (20, 534) pixels.
    CZorvDbObjectId byDevice;
    CZorvGePoint2d world;
    EXPECT_TRUE(rec()->selectEntity(CPoint(20, 534), byDevice, world));
    EXPECT_EQ(byDevice.getPObject(), older);
    ZorvDbIdSet inside;
    CZorvGePoint2d a(0, 0), b(60, 60);
    EXPECT_TRUE(rec()->selectEntityByWin(a, b, inside));
    EXPECT_EQ(inside.size(), 1u);
    // The newer rectangle reaches out to 80 and so is only crossed. The set still holds the older
    // one from the call before, and a size of 2 shows that it is not counted twice.
    EXPECT_TRUE(rec()->selectEntityByCross(a, b, inside));
    EXPECT_EQ(inside.size(), 2u);
}

TEST_F(ZorvDbDisplayTest, ZoomingIsRefusedBeyondItsLimits)
{
    bind(840, 594);
    struct Case {
        const char* what;
        CRect window;
        double factor;
        bool changes;
    };
    // The limits depend on the direction of the zoom: 90 units are 0.9 world units, too small to
    // be shrunk by 0.8, yet the same window passes with 1.0. The third window is 12 million world
    // units wide, and growing it by 1.2 would give 14.4 million.
    const Case cases[] = {
        {"zoom in on a normal window", CRect(0, 0, 42000, 29700), 0.8, true},
        {"zoom in below one world unit", CRect(0, 0, 90, 63), 0.8, false},
        {"zoom out over ten million units", CRect(0, 0, 1200000000, 848571428), 1.2, false},
        {"zoom out of a normal window", CRect(0, 0, 42000, 29700), 1.2, true},
        {"factor one is never refused", CRect(0, 0, 90, 63), 1.0, true},
    };
    for (const Case& c : cases) {
        rec()->setLogicalWindow(c.window);
        rec()->MakeUpDisplayWindow(dc.get());
        const CRect before = rec()->logicalWindow();
        const CRect prevBefore = rec()->previousWindow();
        rec()->ScaleUpDown(dc.get(), rec()->centre(), c.factor);
        // A zoom that was carried out is recognised by the saved window, since factor 1.0 need not
        // change the current one. A refused zoom must leave the saved window alone, or ZoomPrev
        // would lose its target.
        if (c.changes) {
            EXPECT_EQ(rec()->previousWindow(), before) << c.what;
        }
        else {
            EXPECT_EQ(rec()->logicalWindow(), before) << c.what;
            EXPECT_EQ(rec()->previousWindow(), prevBefore) << c.what;
        }
    }
}

TEST_F(ZorvDbDisplayTest, ZoomWindowNeedsOneSideOfAPickBoxAndZoomPrevIsStable)
{
    bind(840, 594);
    const CRect start = rec()->logicalWindow();
    rec()->ZoomWindow(dc.get(), CRect(1000, 1000, 1003, 1400)); // 3 x 400: ignored
    EXPECT_EQ(rec()->logicalWindow(), start);
    // The longer side decides: the width is 3 in both calls, but 400 is too short and 600 is
    // enough.
    rec()->ZoomWindow(dc.get(), CRect(1000, 1000, 1003, 1600)); // 3 x 600: zooms
    EXPECT_NE(rec()->logicalWindow(), start);
    EXPECT_EQ(rec()->logicalWindow().Height(), 600);
    EXPECT_EQ(rec()->previousWindow(), start);
    const CRect zoomed = rec()->logicalWindow();
    rec()->ZoomPrev(dc.get());
    const CRect once = rec()->logicalWindow();
    EXPECT_EQ(once, start);
    rec()->ZoomPrev(dc.get());
    EXPECT_EQ(rec()->logicalWindow(), once);
    (void)zoomed;
    // A zoom window of nothing is refused as well.
    rec()->ZoomWindow(dc.get(), CRect(5, 5, 5, 5));
    EXPECT_EQ(rec()->logicalWindow(), once);
}

TEST_F(ZorvDbDisplayTest, ZoomingInAboutTheCentreKeepsTheCentreAndResizingKeepsTheScale)
{
    bind(840, 594);
    rec()->ZoomIn(dc.get());
    const CRect L = rec()->logicalWindow();
    EXPECT_NEAR((L.left + L.right) / 2.0, 21000, 60);
    EXPECT_NEAR(L.Width(), 33600, 60);
    const double scale = rec()->scaleX();
    view->MoveWindow(0, 0, 1040, 594);
    // The view is resized first, then Onsize passes on the new size and MakeUpDisplayWindow
    // rebuilds the mapping. Keeping the scale of 33600 / 840 = 40 units a pixel means a window of
    // about 1040 * 40 = 41600 units.
    rec()->Onsize(1040, 594);
    rec()->MakeUpDisplayWindow(dc.get());
    EXPECT_NEAR(rec()->scaleX(), scale, 0.1);
}

TEST_F(ZorvDbDisplayTest, ExtentsTakeInEveryVisibleGrip)
{
    bind(840, 594);
    rec()->getExtend();
    EXPECT_EQ(db->settings().extentsMin.x, 0);
    EXPECT_EQ(db->settings().extentsMax.x, 29);
    EXPECT_EQ(db->settings().extentsMax.y, 21);
    addSegment(*db, -5, 40, -5, 40);
    rec()->getExtend();
    EXPECT_EQ(db->settings().extentsMin.x, -5);
    EXPECT_EQ(db->settings().extentsMin.y, 0);
    EXPECT_EQ(db->settings().extentsMax.x, 29);
    EXPECT_EQ(db->settings().extentsMax.y, 40);
    // In logical units the margin is 3 % of 4000, or 120, so left is -500 - 120 = -620. The window
    // is not widened to the client's shape here, and it becomes the previous window as well.
    rec()->ZoomExt();
    // The extents (-5, 0) to (29, 40) with a margin of 3 % of their larger side (40) all round.
    EXPECT_EQ(rec()->logicalWindow(), CRect(-620, -120, 3020, 4120));
    EXPECT_EQ(rec()->previousWindow(), rec()->logicalWindow());
}

TEST_F(ZorvDbDisplayTest, PanningMovesTheLogicalWindow)
{
    bind(840, 594);
    rec()->PanWindow(dc.get(), 1000, -500);
    EXPECT_EQ(rec()->logicalWindow(), CRect(1000, -500, 43000, 29200));
    rec()->PanWindow(dc.get(), CZorvGeVector2d(0, 0)); // nothing
    EXPECT_EQ(rec()->logicalWindow(), CRect(1000, -500, 43000, 29200));
    // The width is 420 world units and 10 % of it is 42; that number is added to the logical left,
    // 1000 + 42.
    rec()->PanWindow(dc.get(), CZorvGeVector2d(10, 0)); // 10 % of the width in world units
    EXPECT_EQ(rec()->logicalWindow().left, 1042);
    rec()->RealPanWindow(dc.get(), -42, 500);
    EXPECT_EQ(rec()->logicalWindow(), CRect(1000, 0, 43000, 29700));
    EXPECT_EQ(rec()->worldWindow(), CRect(10, 0, 430, 297));
    EXPECT_DOUBLE_EQ(rec()->scaleX(), 50.0);
}

TEST_F(ZorvDbDisplayTest, PrintingFitsTheDrawingToThePageAndRestoresTheView)
{
    bind(840, 594);
    HDC page = ZorvCreatePrinterDC(210, 297, 150, 5);
    ASSERT_NE(page, nullptr);
    CDC printer;
    printer.Attach(page);
    addRect(10, 10, 100, 100, 1);
    addRect(40, 300, 60, 340, 1);
    const CRect world = rec()->worldWindow();
    // Printing uses the same object with the printer's mapping, so the view's window and client
    // area have to be back once Draw returns.
    rec()->MakeUpDisplayWindow(&printer);
    rec()->Draw(&printer);
    EXPECT_EQ(rec()->worldWindow(), world);
    EXPECT_EQ(rec()->clientRect(), CRect(0, 0, 840, 594));
    // The rectangles are in the layer's colour (white) made black on the white page, and the
    // colour record "255" now exists.
    CZorvDbColorTableRecord* c255 = nullptr;
    EXPECT_TRUE(db->colorTable()->getRecord(L"255", c255));
    QImage* img = ZorvPrinterPage(page);
    ASSERT_NE(img, nullptr);
    // The drawing, (0, 0) to (100, 340) with its margin, fills the page's height and is centred
    // across it: the ink reaches near the top and bottom edges and is as far from the left edge
    // as from the right one.
    QRect ink;
    for (int y = 0; y < img->height(); ++y)
        for (int x = 0; x < img->width(); ++x)
            if (qGray(img->pixel(x, y)) < 64) ink |= QRect(x, y, 1, 1);
    ASSERT_FALSE(ink.isEmpty());
    EXPECT_LT(ink.top(), img->height() * 5 / 100);
    EXPECT_GT(ink.bottom(), img->height() * 90 / 100);
    // Equal margins mean left = width - right, so the sum of both ink edges comes to the page's
    // width.
    EXPECT_NEAR(ink.left() + ink.right(), img->width(), img->width() / 10);
    // The handle is taken out of the CDC first, or the CDC's destructor would delete it a second
    // time.
    printer.Detach();
    DeleteDC(page);
}

TEST_F(ZorvDbDisplayTest, DrawingGoesThroughTheBackBufferOntoTheView)
{
    bind(840, 594);
    db->settings().gridShown = 0;
    addRect(100, 100, 200, 200, 1); // red
    rec()->Draw(dc.get());
    ASSERT_NE(db->buffDC(), nullptr);
    EXPECT_EQ(db->buffDC()->ClientRect(), CRect(0, 0, 840, 594));
    EXPECT_EQ(db->buffDC()->LogicalRect(), rec()->logicalWindow());
    QImage* img = surface();
    ASSERT_NE(img, nullptr);
    // World (100, 150) is device (200, 294): the left edge.
    EXPECT_EQ(img->pixel(200, 294) & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(img->pixel(300, 294) & 0xFFFFFF, 0xFFFFFFu); // the inside is not filled
    // Another draw replaces the buffer.
    CZorvBuffDC* first = db->buffDC();
    db->Draw();
    EXPECT_NE(db->buffDC(), first);
}

TEST_F(ZorvDbDisplayTest, TheGridIsDrawnOnlyWithAStepItCanShow)
{
    bind(840, 594);
    db->settings().gridShown = 1;
    db->settings().gridSpacing = 10.0;
    rec()->Draw(dc.get());
    QImage* img = surface();
    ASSERT_NE(img, nullptr);
    // The red axis x = 0 runs along the left edge (dotted: some of its pixels).
    int red = 0;
    for (int y = 0; y < 594; ++y)
        if ((img->pixel(0, y) & 0xFFFFFF) == 0xB40000u) ++red;
    EXPECT_GT(red, 100);
    // A factor of 0, or a spacing too small to see, draws no grid and does not hang.
    for (double spacing : {1.0, 0.001}) {
        // One round sets the factor to 0, the other a step of 0.001 world units. With that step
        // the default width of 420 would take 420000 lines.
        db->settings().gridFactor = spacing == 1.0 ? 0 : 1;
        db->settings().gridSpacing = spacing;
        rec()->ZoomOut(dc.get());
        rec()->Draw(dc.get());
    }
    // Ten million world units at a step of 1 would need ten million lines; the test passes once
    // the call returns.
    rec()->setLogicalWindow(CRect(0, 0, 1000000000, 707142857));
    db->settings().gridFactor = 1;
    db->settings().gridSpacing = 1.0;
    rec()->MakeUpDisplayWindow(dc.get());
    rec()->Draw(dc.get());
}

TEST_F(ZorvDbDisplayTest, TheCoordinateReadOutSnapsOrthoAndPolar)
{
    bind(840, 594);
    CWnd text;
    ASSERT_TRUE(text.Create(nullptr, L"", 0, CRect(0, 0, 10, 10), nullptr, 0));
    auto readout = [&](CPoint base, CPoint& current) {
        // Both points travel as addresses in the message parameters, in logical units, and the
        // call writes the adjusted point back into current.
        db->SetCoordinate(view, &text, reinterpret_cast<WPARAM>(&base), reinterpret_cast<LPARAM>(&current));
        CStringW s;
        text.GetWindowText(s);
        return std::wstring(s.GetString());
    };
    struct Case {
        const char* what;
        int snap, ortho, polar;
        CPoint current;
        CPoint written;
        std::wstring text;
    };
    const Case cases[] = {
        {"grid snap", 1, 0, 0, CPoint(130, 40), CPoint(150, 50), L"1.500000, 0.500000"},
        {"grid snap and ortho", 1, 1, 0, CPoint(130, 40), CPoint(150, 0), L"1.500000, 0.000000"},
        {"polar", 0, 0, 1, CPoint(0, -100), CPoint(0, -100), L"1.000000 < 270.000000"},
        {"plain", 0, 0, 0, CPoint(130, 40), CPoint(130, 40), L"1.300000, 0.400000"},
    };
    // A step of 0.5 world units is 50 logical units, so 130 goes to 150 and 40 to 50. Ortho keeps
    // the larger distance from the base, 150 across, and drops the 50 up.
    db->settings().gridSpacing = 0.5;
    for (const Case& c : cases) {
        db->settings().gridSnap = static_cast<std::uint8_t>(c.snap);
        db->settings().orthogonal = static_cast<std::uint8_t>(c.ortho);
        db->settings().polarDisplay = static_cast<std::uint8_t>(c.polar);
        CPoint current = c.current;
        EXPECT_EQ(readout(CPoint(0, 0), current), c.text) << c.what;
        EXPECT_EQ(current, c.written) << c.what;
    }
    // A cursor position: device (0, 0) is world (0, 297).
    db->settings().gridSnap = 0;
    CPoint cursor(0, 0);
    // With a second parameter of 0 the first one is a device point instead, so it goes through the
    // view's mapping.
    db->SetCoordinate(view, &text, reinterpret_cast<WPARAM>(&cursor), 0);
    CStringW s;
    text.GetWindowText(s);
    EXPECT_EQ(std::wstring(s.GetString()), L"0.000000, 297.000000");
    text.DestroyWindow();
}
