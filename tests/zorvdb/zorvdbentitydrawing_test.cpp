// How the entities draw: the exact calls on a recording context, a pixel on a raster context,
// and exclusive-or drawing that undoes itself.
#include "entityfixture.h"

#include "mfcwnd/gdiobject.h"
#include "zorvdb/dbobject/dbentity/zorvdbarc.h"
#include "zorvdb/dbobject/dbentity/zorvdbbox.h"
#include "zorvdb/dbobject/dbentity/zorvdbcircle.h"
#include "zorvdb/dbobject/dbentity/zorvdbline.h"
#include "zorvdb/dbobject/dbentity/zorvdbpoint.h"
#include "zorvdb/dbobject/dbentity/zorvdbpolyline.h"
#include "zorvdb/dbobject/dbentity/zorvdbrect.h"

#include <cmath>
#include <functional>
#include <string>

using namespace entitytest;
using EntityDrawingTest = EntityTest;

namespace {
// Reduces a recording to its call names in order, so one comparison shows a missing, extra or
// misplaced stroke. Coordinates, arguments and brushes are then checked on the records themselves.
std::vector<std::string> Calls(const std::vector<CZorvGdiRecord>& records)
{
    std::vector<std::string> calls;
    for (const CZorvGdiRecord& r : records) calls.push_back(r.call);
    return calls;
}
using S = std::vector<std::string>;
} // namespace

TEST_F(EntityDrawingTest, LineBoxAndRectCalls)
{
    // World units reach the recording context a hundredfold: y 9.25 arrives as 925. The
    // coordinates expected in the recorded calls of these tests follow from that factor.
    CZorvDbLine line(CZorvGePoint2d(1, 2), CZorvGePoint2d(7, 9.25));
    auto rec = record(line);
    ASSERT_EQ(Calls(rec), S{"LineTo"});
    EXPECT_EQ(rec[0].points[0].x, 100);
    EXPECT_EQ(rec[0].points[0].y, 200);
    EXPECT_EQ(rec[0].points[1].x, 700);
    EXPECT_EQ(rec[0].points[1].y, 925);

    // A width of -3 is kept as given and runs to the left: the first stroke ends at x = -300. The
    // fourth stroke ends at the starting corner, so the outline is closed.
    CZorvDbBox box(CZorvGePoint2d(0, 0), -3, 2, 0);
    rec = record(box);
    ASSERT_EQ(Calls(rec), (S{"LineTo", "LineTo", "LineTo", "LineTo"}));
    EXPECT_EQ(rec[0].points[0].x, 0);
    EXPECT_EQ(rec[0].points[1].x, -300);
    EXPECT_EQ(rec[1].points[1].y, 200);
    EXPECT_EQ(rec[3].points[1].x, 0);
    EXPECT_EQ(rec[3].points[1].y, 0);

    // 0.019 becomes 1.9 and then 1, while -0.019 becomes -1. Conversion therefore cuts towards
    // zero, where rounding down would give -2. The corners also keep the order they were given in:
    // the first x stays greater than the second.
    CZorvDbRect r(CZorvGePoint2d(0.019, 1), CZorvGePoint2d(-0.019, 2));
    rec = record(r);
    ASSERT_EQ(Calls(rec), S{"Rectangle"});
    EXPECT_EQ(rec[0].args, (std::vector<long long>{1, 100, -1, 200}));
    EXPECT_EQ(rec[0].brushStyle, static_cast<UINT>(BS_HOLLOW));
}

TEST_F(EntityDrawingTest, CircleIsOneAngleArcFromItsStartPoint)
{
    // The start point is the centre plus the radius, 150 + 325 = 475. The sweep of 360000 is a
    // full turn in thousandths of a degree.
    CZorvDbCircle circle(CZorvGePoint2d(1.5, -2), 3.25);
    const auto rec = record(circle);
    ASSERT_EQ(Calls(rec), S{"AngleArc"});
    // The current position (placed by MoveTo) is the point at angle 0: no connecting stroke.
    EXPECT_EQ(rec[0].points[0].x, 475);
    EXPECT_EQ(rec[0].points[0].y, -200);
    EXPECT_EQ(rec[0].points[1].x, 150);
    EXPECT_EQ(rec[0].points[1].y, -200);
    EXPECT_EQ(rec[0].args, (std::vector<long long>{325, 0, 360000}));
}

TEST_F(EntityDrawingTest, ArcIsOnePolylineAtAHundredStepsATurn)
{
    CZorvDbArc arc(CZorvGePoint2d(0, 0), 1, 0, 1.0);
    const auto rec = record(arc);
    ASSERT_EQ(Calls(rec), S{"Polyline"});
    // Angles 0, 2pi/100, ... below 1.0 (16 of them), then the end.
    ASSERT_EQ(rec[0].points.size(), 17u);
    EXPECT_EQ(rec[0].points[0].x, 100);
    EXPECT_EQ(rec[0].points[0].y, 0);
    // The expected value is cut, not rounded, as the drawn one is: 100 * cos(0.0628) is 99.8 and
    // gives 99.
    EXPECT_EQ(rec[0].points[1].x, static_cast<LONG>(100 * std::cos(2 * M_PI / 100)));
    EXPECT_EQ(rec[0].points[16].x, static_cast<LONG>(std::cos(1.0) * 100));
    EXPECT_EQ(rec[0].points[16].y, static_cast<LONG>(std::sin(1.0) * 100));
    // Half a turn: 50 steps and the end.
    CZorvDbArc half(CZorvGePoint2d(0, 0), 1, 0.001, M_PI + 0.001);
    EXPECT_EQ(record(half)[0].points.size(), 51u);
}

TEST_F(EntityDrawingTest, PointMarkersForEveryMode)
{
    struct Case {
        int mode;
        bool fill;
        S calls;
    } cases[] = {
        {0, false, {"LineTo", "LineTo"}}, // the drawing's mode, 3 in a new drawing
        {1, false, {"Ellipse"}},
        {2, false, {"LineTo", "LineTo"}},
        {3, false, {"LineTo", "LineTo"}},
        {4, false, {"Polygon"}},
        {5, false, {"Rectangle"}},
        {6, false, {"Polygon"}},
        {7, false, {"Polygon"}},
        {8, false, {"Ellipse", "Ellipse"}},
        {8, true, {"Ellipse"}},
        {9, false, {"LineTo", "LineTo", "LineTo", "LineTo"}},
        {10, false, {"Ellipse", "LineTo", "LineTo"}},
        {11, false, {"Ellipse", "LineTo", "LineTo"}},
        {12, false, {"Rectangle", "LineTo", "LineTo"}},
        {12, true, {"Rectangle"}},
        {13, false, {"Rectangle", "LineTo", "LineTo"}},
        {14, false, {"Polygon", "LineTo", "LineTo"}},
        {14, true, {"Polygon"}},
    };
    // Each point is centred on (1, 1) with size 2.5, and the size is measured from the centre to
    // the edge: 100 - 250 = -150 and 100 + 250 = 350. Those are the bounds expected of an ellipse
    // or rectangle drawn first.
    for (const Case& c : cases) {
        CZorvDbPoint point(CZorvGePoint2d(1, 1));
        point.SetSize(2.5);
        point.SetPdMode(c.mode);
        point.SetFillMode(c.fill);
        const auto rec = record(point);
        EXPECT_EQ(Calls(rec), c.calls) << "mode " << c.mode << " fill " << c.fill;
        // The comparison above doesn't end the test when it fails, so an empty recording has to be
        // skipped before its first record is read.
        if (rec.empty()) continue;
        const CZorvGdiRecord& r = rec[0];
        if (r.call == "Ellipse" || r.call == "Rectangle") {
            EXPECT_EQ(r.args, (std::vector<long long>{-150, -150, 350, 350})) << c.mode;
            EXPECT_EQ(r.brushStyle, static_cast<UINT>(c.fill ? BS_SOLID : BS_HOLLOW)) << c.mode;
        }
        if (r.call == "SetPixel") {
            EXPECT_EQ(r.points.empty() ? r.args[0] : r.points[0].x, 100);
        }
        if (c.mode == 4) {
            ASSERT_EQ(r.points.size(), 3u);
            EXPECT_EQ(r.points[0].x, 100); // apex at the centre
            EXPECT_EQ(r.points[0].y, -150);
        }
        // The inner ellipse of mode 8 has half the size: 1.25 around 1 gives -0.25 to 2.25, hence
        // -25 to 225. When filled, the table expects the outer ellipse alone.
        if (c.mode == 8 && !c.fill) {
            EXPECT_EQ(rec[1].args, (std::vector<long long>{-25, -25, 225, 225}));
        }
    }
    // The drawing's mode 0: one pixel at the position.
    db->settings().pointStyle = 0;
    // This point is given no mode of its own, so it takes the drawing's mode set just before.
    CZorvDbPoint pixel(CZorvGePoint2d(1, 1));
    const auto rec = record(pixel);
    ASSERT_EQ(Calls(rec), S{"SetPixel"});
    EXPECT_EQ(rec[0].points.empty() ? rec[0].args[0] : rec[0].points[0].x, 100);
    // 14 is the highest mode accepted here. Setting 15 on a new point leaves it at 0, the value
    // that defers to the drawing's mode.
    CZorvDbPoint point;
    point.SetPdMode(15);
    EXPECT_EQ(point.PdMode(), 0);
    point.SetPdMode(14);
    EXPECT_EQ(point.PdMode(), 14);
}

TEST_F(EntityDrawingTest, PolylineArcsAndFill)
{
    CZorvDbPolyline half;
    // The second argument is the bulge of the segment that starts at this vertex, the tangent of a
    // quarter of its angle: 1.0 is half a turn. The 50 strokes join 51 points.
    half.AppendVertex(CZorvGePoint2d(0, 0), 1.0);
    half.AppendVertex(CZorvGePoint2d(2, 0));
    auto rec = record(half);
    // The half circle from (0,0) to (2,0) as 50 strokes through its display points.
    ASSERT_EQ(rec.size(), 50u);
    EXPECT_EQ(rec.front().points[0].x, 0);
    EXPECT_EQ(rec.back().points[1].x, 200);

    CZorvDbPolyline tri;
    tri.AppendVertex(CZorvGePoint2d(0, 0));
    tri.AppendVertex(CZorvGePoint2d(1, 0));
    tri.AppendVertex(CZorvGePoint2d(0, 1));
    tri.SetFill(true);
    EXPECT_FALSE(tri.IsFill()) << "open: the fill flag is not taken";
    // The earlier request to fill was dropped, not remembered, so it has to be made again once the
    // outline is closed.
    tri.SetClosed(true);
    tri.SetFill(true);
    // Fill mode 3 comes out as hatch style 2, and mode 0 as a solid brush. The polygon is recorded
    // after the three edges, which is why the fill is looked up at index 3.
    tri.SetFillMode(3);
    rec = record(tri);
    ASSERT_EQ(Calls(rec), (S{"LineTo", "LineTo", "LineTo", "Polygon"}));
    EXPECT_EQ(rec[3].brushStyle, static_cast<UINT>(BS_HATCHED));
    EXPECT_EQ(rec[3].brushHatch, 2);
    EXPECT_EQ(rec[3].fillMode, WINDING);
    EXPECT_EQ(rec[3].points.size(), 3u);
    tri.SetFillMode(0);
    EXPECT_EQ(record(tri)[3].brushStyle, static_cast<UINT>(BS_SOLID));
    tri.SetFillMode(99); // out of range: solid
    EXPECT_EQ(record(tri)[3].brushStyle, static_cast<UINT>(BS_SOLID));
    // A polyline without vertices must draw nothing at all, not even a stroke of no length.
    CZorvDbPolyline empty;
    EXPECT_TRUE(record(empty).empty());

    // Segments with widths are drawn (along their centre line) like the others.
    CZorvDbPolyline wide;
    wide.AppendVertex(CZorvGePoint2d(0, 0), 0, 2, 2);
    wide.AppendVertex(CZorvGePoint2d(1, 0), 0, 2, 2);
    wide.AppendVertex(CZorvGePoint2d(1, 1));
    EXPECT_EQ(Calls(record(wide)), (S{"LineTo", "LineTo"}));

    // A filled outline follows its arc segments.
    CZorvDbPolyline rounded;
    rounded.AppendVertex(CZorvGePoint2d(0, 0), 1.0);
    rounded.AppendVertex(CZorvGePoint2d(2, 0));
    // Closing comes before filling because an open polyline doesn't take the fill flag. The
    // closing segment uses the last vertex's bulge.
    rounded.SetClosed(true);
    rounded.SetFill(true);
    rec = record(rounded);
    ASSERT_FALSE(rec.empty());
    EXPECT_EQ(rec.back().call, "Polygon");
    // Closing continues the half circle into a full one: two arcs of 51 display points.
    EXPECT_EQ(rec.back().points.size(), 1u + 51u + 51u);
}

TEST_F(EntityDrawingTest, CoordinatesBeyondTheIntRangeClamp)
{
    // Converting a double outside the range of an integer is undefined in C++, so the drawing code
    // has to clamp first. Both infinitely large looking ends go to the limits of LONG, and a value
    // that is not a number becomes 0.
    CZorvDbLine line(CZorvGePoint2d(-1e300, 0), CZorvGePoint2d(1e300, std::nan("")));
    const auto rec = record(line);
    ASSERT_EQ(rec.size(), 1u);
    EXPECT_EQ(rec[0].points[0].x, std::numeric_limits<LONG>::min());
    EXPECT_EQ(rec[0].points[1].x, std::numeric_limits<LONG>::max());
    EXPECT_EQ(rec[0].points[1].y, 0);
}

namespace {
// A 200 x 200 white raster; logical units are pixels.
struct Raster {
    Raster()
    {
        dc.CreateCompatibleDC(nullptr);
        bm.CreateCompatibleBitmap(&dc, 200, 200);
        old = dc.SelectObject(&bm);
        // A new bitmap doesn't start out white, so it's painted before the test relies on its
        // pixels.
        dc.FillSolidRect(0, 0, 200, 200, RGB(255, 255, 255));
        dc.SetBkColor(RGB(255, 255, 255));
    }
    // The bitmap member is destroyed before the context, being declared after it. Putting the old
    // bitmap back first means it is no longer selected when it is deleted.
    ~Raster() { dc.SelectObject(old); }
    // Takes a copy of the 40000 pixels row by row, without the top byte, so that two rasters can
    // be compared as a whole.
    std::vector<COLORREF> pixels()
    {
        std::vector<COLORREF> out;
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < 200; ++x) out.push_back(dc.GetPixel(x, y) & 0xFFFFFF);
        return out;
    }
    CDC dc;
    CBitmap bm;
    CBitmap* old = nullptr;
};
} // namespace

TEST_F(EntityDrawingTest, EachKindPaintsAndExclusiveOrTwiceRestores)
{
    // At a hundred pixels a unit, these shapes lie within the 200 x 200 raster. The line runs from
    // pixel 20 to 180 at y = 100, and its test pixel (100, 100) is in the middle.
    auto line = std::make_unique<CZorvDbLine>(CZorvGePoint2d(0.2, 1), CZorvGePoint2d(1.8, 1));
    auto arc = std::make_unique<CZorvDbArc>(CZorvGePoint2d(1, 1), 0.5, 0, M_PI);
    auto circle = std::make_unique<CZorvDbCircle>(CZorvGePoint2d(1, 1), 0.5);
    auto point = std::make_unique<CZorvDbPoint>(CZorvGePoint2d(1, 1));
    point->SetSize(0.3);
    point->SetPdMode(2);
    auto rect = std::make_unique<CZorvDbRect>(CZorvGePoint2d(0.5, 0.5), CZorvGePoint2d(1.5, 1.5));
    auto box = std::make_unique<CZorvDbBox>(CZorvGePoint2d(0.5, 0.5), 1, 1, 0);
    auto pl = std::make_unique<CZorvDbPolyline>();
    // The half circle turns about (1, 1) from its left end to its right end by way of (1, 0.5),
    // hence the test pixel (100, 50).
    pl->AppendVertex(CZorvGePoint2d(0.5, 1), 1.0);
    pl->AppendVertex(CZorvGePoint2d(1.5, 1));
    struct Case {
        const char* name;
        CZorvDbEntity* e;
        int x, y;
    } cases[] = {
        {"line", line.get(), 100, 100},  {"arc", arc.get(), 150, 100},   {"circle", circle.get(), 150, 100},
        {"point", point.get(), 100, 100}, {"rect", rect.get(), 100, 50}, {"box", box.get(), 50, 100},
        {"polyline", pl.get(), 100, 50},
    };
    for (const Case& c : cases) {
        add(c.e);
        c.e->setColor(1);
        Raster r;
        const std::vector<COLORREF> before = r.pixels();
        c.e->Draw(&r.dc);
        EXPECT_EQ(r.dc.GetPixel(c.x, c.y) & 0xFFFFFF, RGB(255, 0, 0)) << c.name;
        Raster x;
        // With exclusive-or, red on white gives 0xFFFFFF ^ 0x0000FF = 0xFFFF00, and the same red
        // again gives 0xFFFFFF. This works only if both passes touch exactly the same pixels with
        // the same colour.
        x.dc.SetROP2(R2_XORPEN);
        c.e->Draw(&x.dc);
        // Without this check, an entity that paints nothing would pass the restore check below.
        EXPECT_NE(x.pixels(), before) << c.name;
        c.e->Draw(&x.dc);
        EXPECT_EQ(x.pixels(), before) << c.name;
    }
    // The database owns them now.
    (void)line.release();
    (void)arc.release();
    (void)circle.release();
    (void)point.release();
    (void)rect.release();
    (void)box.release();
    (void)pl.release();
}
