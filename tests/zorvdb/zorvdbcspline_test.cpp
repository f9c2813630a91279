// The cubic spline entity: record, sampling at four device pixels per drawing, grips, window
// tests, vertex editing, intersections and offset.
#include "displayfixture.h"
#include "entityfixture.h"

#include "zorvdb/dbobject/dbentity/zorvdbcspline.h"
#include "zorvdb/dbobject/dbentity/zorvdbline.h"
#include "zorvdb/dbobject/dbentity/zorvdbpolyline.h"
#include "zorvdb/dbobject/dbentity/zorvdbrect.h"
#include "zorvge/geentity2d/zorvgeline2d.h"

#include <cfloat>

using namespace entitytest;
using CSplineTest = EntityTest;

namespace {
// Builds the vertex list in the order of the braces, so an index in a test is the position of its
// pair there.
std::vector<CZorvGePoint2d> Pts(std::initializer_list<std::pair<double, double>> xy)
{
    std::vector<CZorvGePoint2d> out;
    for (const auto& [x, y] : xy) out.emplace_back(x, y);
    return out;
}
} // namespace

// Saves a three-vertex spline and measures what it adds to an empty drawing. The last term, 68, is
// 5 + 3 * 21, the spline's own part; the other three terms are the rest of what one entity costs
// in the file.
TEST_F(CSplineTest, RecordIsFivePlusTwentyOneBytesAVertexAndRoundTrips)
{
    const std::size_t empty = emptyDrawingSize();
    auto* cs = add(new CZorvDbCSpline(db.get()));
    const std::vector<CZorvGePoint2d> pts = Pts({{0, 0}, {10, 5}, {20, 0}});
    const std::vector<unsigned char> opts{1, 2, 3};
    ASSERT_TRUE(cs->SetCtrlVertexes(&pts, &opts));
    const std::vector<unsigned char> bytes = saveBytes(*db);
    EXPECT_EQ(bytes.size() - empty, 4u + 13u + 26u + 68u);
    // The zero byte, the count, the points and then the options must lie next to each other in
    // this order, since the pattern is looked up as one unbroken run.
    EXPECT_TRUE(Contains(bytes, Bytes().u8(0).u32(3).point(0, 0).point(10, 5).point(20, 0).u8(1).u8(2).u8(3).data));
    auto back = readBack(bytes);
    auto* read = dynamic_cast<CZorvDbCSpline*>(firstEntity(*back));
    ASSERT_NE(read, nullptr);
    ASSERT_EQ(read->NumCtrlVerts(), 3u);
    EXPECT_EQ(read->GetCtrlOption(2), 3);
    EXPECT_EQ(read->gripPoints().size(), 3u);
    // The global is moved to the reloaded drawing before that drawing is saved, so the save does
    // not run with the global on the fixture's drawing.
    _gpDatabase = back.get();
    EXPECT_EQ(saveBytes(*back), bytes);
}

// Saves a good spline, overwrites only its vertex count in the bytes and expects the whole read to
// fail. The counts that are too large must be refused, not shortened to what the file holds.
TEST_F(CSplineTest, AHugeVertexCountIsRefusedAndOptionsStayInStep)
{
    auto* cs = add(new CZorvDbCSpline(db.get()));
    const std::vector<CZorvGePoint2d> pts = Pts({{1.25, 0}, {10, 5}, {20, 0}});
    const std::vector<unsigned char> shortOpts{1};
    // One option for three vertices is accepted: the missing ones are filled with 0, so there is
    // one option to a vertex.
    ASSERT_TRUE(cs->SetCtrlVertexes(&pts, &shortOpts));
    EXPECT_EQ(cs->geCSpline().numCtrlOptions(), 3u) << "a short option list is filled";
    EXPECT_EQ(cs->GetCtrlOption(2), 0);
    std::vector<unsigned char> bytes = saveBytes(*db);
    // The search key for the record: the zero byte, the count 3 and the first vertex. Its x of
    // 1.25 puts nonzero bytes into the point, which a vertex at the origin would not.
    const std::vector<unsigned char> count = Bytes().u8(0).u32(3).point(1.25, 0).data;
    // 0x10000000 times the 16 bytes of two doubles is 2^32, which wraps to 0 in 32 bits, so a size
    // check in that width would let it through. 4 is just one more than the three vertices stored.
    for (std::uint32_t huge : {0xFFFFFFFFu, 0x10000000u, 4u}) {
        std::vector<unsigned char> hostile = bytes;
        std::size_t at = 0;
        for (; at + count.size() <= hostile.size(); ++at)
            if (std::memcmp(hostile.data() + at, count.data(), count.size()) == 0) break;
        ASSERT_LT(at, hostile.size());
        std::vector<unsigned char> n = Bytes().u32(huge).data;
        // The + 1 steps over the zero byte, so exactly the four bytes of the count change and the
        // file keeps its length.
        std::memcpy(hostile.data() + at + 1, n.data(), 4);
        CZorvDbDatabase back;
        CMemFile in(hostile);
        EXPECT_FALSE(back.Read(in)) << huge;
        // Set back to the fixture's drawing on each pass, because the local database goes out of
        // scope here.
        _gpDatabase = db.get();
    }
}

// Works on splines that belong to no drawing: grips, both window tests, the extent and the
// property groups need only the vertices.
TEST_F(CSplineTest, GripsWindowTestsAndExtent)
{
    CZorvDbCSpline cs(Pts({{0, 0}, {5, 5}, {10, 0}}));
    EXPECT_TRUE(cs.gripPoints().empty()) << "the constructor from points builds no grips";
    cs.setGripPoints();
    ASSERT_EQ(cs.gripPoints().size(), 3u);
    // The curve bulges above (5, 5) between the vertices: the window holds every vertex.
    CZorvGePoint2d a(-1, -1), b(11, 5.01);
    EXPECT_TRUE(cs.checkInside(a, b));
    // The window spans x 2 to 3 and holds none of the vertices (0, 0), (5, 5) and (10, 0), so the
    // inside test fails, yet the curve rises through it on its way to (5, 5).
    CZorvGePoint2d c(2, 1), d(3, 7);
    EXPECT_FALSE(cs.checkInside(c, d));
    EXPECT_TRUE(cs.checkInsideOrCross(c, d)) << "an edge crosses the curve";
    CZorvGePoint2d e(20, 20), f(30, 30);
    EXPECT_FALSE(cs.checkInsideOrCross(e, f));
    const CZorvDbRect r = cs.GetOutRect();
    EXPECT_NEAR(r.left, 0, 1e-9);
    EXPECT_NEAR(r.right, 10, 1e-9);
    // The rectangle's bottom is its greatest y, here at least the 5 of the middle vertex.
    EXPECT_GE(r.bottom, 5);
    // A single vertex spans no curve: the extent comes back as all zeros, not as a rectangle at
    // (3, 4).
    CZorvDbCSpline one(Pts({{3, 4}}));
    const CZorvDbRect z = one.GetOutRect();
    EXPECT_EQ(z.left, 0);
    EXPECT_EQ(z.right, 0);
    EXPECT_EQ(z.top, 0);
    EXPECT_EQ(z.bottom, 0);
    cs.makeProperty();
    // Asked with count, which adds no group; indexing a map with a missing key would create it.
    EXPECT_EQ(cs.propertyLists().count(CStringW(L"Shape")), 0u);
    EXPECT_EQ(cs.propertyLists().count(CStringW(L"General")), 1u);
}

TEST_F(CSplineTest, VertexEditingAnswersWhatTheKernelDid)
{
    CZorvDbCSpline cs(Pts({{0, 0}, {5, 5}, {10, 0}}));
    // No grips existed after construction, so four of them show that appending rebuilds the grips
    // of all the vertices and not just of the new one.
    EXPECT_TRUE(cs.AppendCtrlVertex(CZorvGePoint2d(15, 5), 0));
    EXPECT_EQ(cs.gripPoints().size(), 4u);
    EXPECT_FALSE(cs.AddCtrlVertexAt(10, CZorvGePoint2d(1, 1), 0)) << "an insert out of range";
    EXPECT_EQ(cs.NumCtrlVerts(), 4u);
    EXPECT_TRUE(cs.AddCtrlVertexAt(1, CZorvGePoint2d(1, 1), 1));
    EXPECT_EQ(cs.GetCtrlOption(1), 1);
    // After the insert there are five vertices, 0 to 4, so 5 is the first index out of range.
    // Removing index 1 then takes the inserted vertex out again.
    EXPECT_FALSE(cs.RemoveCtrlVertexAt(5));
    EXPECT_TRUE(cs.RemoveCtrlVertexAt(1));
    EXPECT_FALSE(cs.SetCtrlPointAt(9, CZorvGePoint2d(0, 0), 0));
    EXPECT_FALSE(cs.SetCtrlVertexes(nullptr, nullptr));

    // Reversing must carry the options along with their vertices: the 1 set on vertex 0 ends at
    // index 2.
    CZorvDbCSpline rev(Pts({{0, 0}, {1, 1}, {2, 0}}));
    rev.SetControlOption(0, 1);
    rev.Reverse();
    CZorvGePoint2d p;
    // Starts at 9, so the 0 read below must have been written by the call.
    unsigned char o = 9;
    ASSERT_TRUE(rev.GetCtrlVertexAt(0, p, o));
    EXPECT_EQ(p, CZorvGePoint2d(2, 0));
    EXPECT_EQ(o, 0);
    EXPECT_EQ(rev.GetCtrlOption(2), 1);

    // The gap is the distance from the last vertex to the first. Closing drops the last vertex
    // when the two nearly coincide: at 0.0005 three of four remain, at 0.002 all four do.
    struct Case {
        double gap;
        unsigned long left;
    } cases[] = {{0.0005, 3}, {0.002, 4}};
    for (const Case& c : cases) {
        CZorvDbCSpline loop(Pts({{0, 0}, {5, 5}, {10, 0}, {c.gap, 0}}));
        EXPECT_FALSE(loop.IsClosed());
        loop.SetClosed(true);
        EXPECT_TRUE(loop.IsClosed());
        EXPECT_EQ(loop.NumCtrlVerts(), c.left) << c.gap;
    }
    // The two queries differ: IsClosed stays false until SetClosed is called, however small the
    // gap, while Closed looks at the ends and accepts 0.01 between them.
    CZorvDbCSpline nearly(Pts({{0, 0}, {5, 5}, {10, 0}, {0.01, 0}}));
    EXPECT_FALSE(nearly.IsClosed());
    EXPECT_TRUE(nearly.Closed());
}

TEST_F(CSplineTest, MadeFromAPolylineTakesItsGripPoints)
{
    CZorvDbPolyline pl;
    pl.AppendVertex(CZorvGePoint2d(0, 0));
    // Bulge 1 is a half circle from (10, 0) to (10, 10) about (10, 5) with radius 5. Its middle,
    // (15, 5), is a grip of the polyline, so three vertices give four control vertices.
    pl.AppendVertex(CZorvGePoint2d(10, 0), 1.0);
    pl.AppendVertex(CZorvGePoint2d(10, 10));
    CZorvDbCSpline cs(pl);
    ASSERT_EQ(cs.NumCtrlVerts(), 4u);
    CZorvGePoint2d mid;
    cs.GetCtrlVertexAt(2, mid);
    EXPECT_NEAR(mid.x, 15, 1e-9);
    EXPECT_NEAR(mid.y, 5, 1e-9);
    EXPECT_FALSE(cs.IsClosed());
}

TEST_F(CSplineTest, IntersectionsAndOffset)
{
    CZorvDbCSpline cs(Pts({{0, 0}, {5, 5}, {10, 0}}));
    cs.setGripPoints();
    std::unique_ptr<CZorvDbLine> line(new CZorvDbLine(CZorvGePoint2d(5, -1), CZorvGePoint2d(5, 10)));
    int count = 0;
    std::vector<CZorvGePoint2d> pts;
    ASSERT_TRUE(cs.intersectWith(*line, count, pts, CZorvGeEntity2d::kOnBoth, FLT_EPSILON));
    EXPECT_EQ(count, 1);
    EXPECT_NEAR(pts[0].x, 5, 1e-6);
    // The first curve turned over by y -> 4 - y, so the two cross at height 2, once on each side
    // of x = 5.
    CZorvDbCSpline other(Pts({{0, 4}, {5, -1}, {10, 4}}));
    other.setGripPoints();
    pts.clear();
    EXPECT_TRUE(cs.intersectWith(other, count, pts, CZorvGeEntity2d::kOnBoth, FLT_EPSILON));
    EXPECT_EQ(pts.size(), 2u);
    CZorvDbRect rect(CZorvGePoint2d(0, 0), CZorvGePoint2d(1, 1));
    pts.clear();
    EXPECT_FALSE(cs.intersectWith(rect, count, pts, CZorvGeEntity2d::kOnBoth, FLT_EPSILON));

    CZorvGePoint2d side(5, 10);
    // On success the offset curve is a new object that the caller must delete.
    CZorvDbEntity* out = nullptr;
    ASSERT_TRUE(cs.getOffset(side, out, 1.0));
    ASSERT_NE(dynamic_cast<CZorvDbCSpline*>(out), nullptr);
    delete out;
    CZorvDbCSpline single(Pts({{1, 1}}));
    // Points at a live object on purpose: the null seen afterwards proves that a failed offset
    // clears the output and does not leave the old value.
    out = reinterpret_cast<CZorvDbEntity*>(&single);
    EXPECT_FALSE(single.getOffset(side, out, 1.0));
    EXPECT_EQ(out, nullptr);
}

// Draws into a recording device context and compares the recorded polyline with the spline's
// samples, at one zoom and then closer in. The sampling step must follow the view's scale on each
// draw.
TEST_F(ZorvDbDisplayTest, ACubicSplineIsResampledAtFourDevicePixelsPerDrawing)
{
    bind(840, 594);
    ASSERT_DOUBLE_EQ(rec()->scaleX(), 50.0);
    std::vector<CZorvGePoint2d> pts{CZorvGePoint2d(0, 0), CZorvGePoint2d(50, 50), CZorvGePoint2d(100, 0)};
    auto* cs = new CZorvDbCSpline(pts);
    CZorvDbObjectId id;
    db->addEntity(cs, id);
    HDC hdc = ZorvCreateRecordingDC(200, 200);
    CDC rdc;
    // The wrapper holds the handle while attached; it is detached at the end so that the handle is
    // deleted only once.
    rdc.Attach(hdc);
    cs->Draw(&rdc);
    EXPECT_DOUBLE_EQ(cs->geCSpline().resolution(), 4 * 50.0 / _dDispScale);
    // A copy of the records, so clearing the list later does not touch it.
    std::vector<CZorvGdiRecord> recs = *ZorvRecordsOf(hdc);
    std::size_t drawn = 0;
    for (const CZorvGdiRecord& r : recs)
        if (r.call == "Polyline") drawn = r.points.size();
    EXPECT_EQ(drawn, cs->geCSpline().curvePoints().size());
    EXPECT_GT(drawn, 50u);
    const std::size_t coarse = drawn;
    // Zoomed in: a finer step and more samples.
    rec()->ZoomIn(dc.get());
    // A smaller scale means fewer world units to a pixel, so four pixels cover a shorter step and
    // the same curve needs more samples.
    ASSERT_LT(rec()->scaleX(), 50.0);
    ZorvRecordsOf(hdc)->clear();
    cs->Draw(&rdc);
    EXPECT_NEAR(cs->geCSpline().resolution(), 4 * rec()->scaleX() / _dDispScale, 1e-12);
    EXPECT_GT(cs->geCSpline().curvePoints().size(), coarse);
    ::DeleteDC(rdc.Detach());
}
