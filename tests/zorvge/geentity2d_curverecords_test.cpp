// Records of the rectangle, elliptical arc, spiral, rounded spline and cubic spline: exact
// layout, round trips, and truncated or inflated records, which are refused whole.
#include "geentity2d_test_helpers.h"

#include "zorvge/geentity2d/zorvgecircarc2d.h"
#include "zorvge/geentity2d/zorvgecspline2d.h"
#include "zorvge/geentity2d/zorvgeelliparc2d.h"
#include "zorvge/geentity2d/zorvgepolyline2d.h"
#include "zorvge/geentity2d/zorvgerect2d.h"
#include "zorvge/geentity2d/zorvgespiral.h"
#include "zorvge/geentity2d/zorvgespline.h"
#include "zorvge/gemath/zorvge.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <numbers>

namespace {

using ZorvGe::kPi;
using zorvtest::recordOf;

// Writes one sample of each curve kind to memory and checks the bytes at fixed offsets, then reads
// them back and compares. The sample builders return a fresh object on each call, so tests can
// alter one without touching another. Fields are packed without padding: a point takes 20 bytes,
// two doubles and the 32-bit extra, which explains offsets such as 20 and 36. A record carries no
// kind or length of its own, so a reader must know what comes next, and a record that runs out
// early must leave the target as it was.
CZorvGeRect2d sampleRect()
{
    CZorvGePoint2d base(1, 2);
    base.extra = 0xA1B2C3D4u;
    return CZorvGeRect2d(base, 4.0, -2.0, 0.5);
}

// The axes point along y and along -x, and the radii and angles all differ, so two fields swapped
// in the record would show up.
CZorvGeEllipArc2d sampleEllipse()
{
    return CZorvGeEllipArc2d(CZorvGePoint2d(3, 4), CZorvGeVector2d(0, 1), CZorvGeVector2d(-1, 0), 5.0, 2.0, 0.25,
                             4.0);
}

// The last argument, 1.5, is the offset ratio, the one value that the record does not carry.
CZorvGeSpiral sampleSpiral()
{
    CZorvGeSpiral s;
    s.set(4, CZorvGePoint2d(1, 1), 10, 3, 0.5, 4, 1.5);
    return s;
}

CZorvGeSpline sampleSpline()
{
    CZorvGeSpline s;
    s.setFitParam(0.25);
    for (CZorvGePoint2d p : {CZorvGePoint2d(0, 0), CZorvGePoint2d(10, 0), CZorvGePoint2d(10, 10)})
        s.appendCtrlPt(p);
    // Called for its effect on s, which keeps the polyline it builds and later writes it into its
    // record. The local pl is dropped.
    CZorvGePolyline2d pl;
    s.getGePolyline(pl);
    return s;
}

// The ends are 10 apart, so closing drops no point and all three options remain. genCurve is not
// called, as the record holds no samples.
CZorvGeCSpline2d sampleCSpline()
{
    CZorvGeCSpline2d s;
    s.set({{0, 0}, {5, 5}, {10, 0}}, {3, 0, 2});
    s.setClosed(true);
    return s;
}

} // namespace

TEST(GeCurveRecords, RectangleIsFortyFourBytes)
{
    CZorvGeRect2d const r = sampleRect();
    std::vector<BYTE> const bytes = recordOf(r);
    // One point of 20 bytes and three doubles: 20 + 24 = 44.
    ASSERT_EQ(bytes.size(), 44u);
    EXPECT_EQ(zorvtest::fieldAt<double>(bytes, 0), 1.0);
    EXPECT_EQ(zorvtest::fieldAt<std::uint32_t>(bytes, 16), 0xA1B2C3D4u);
    EXPECT_EQ(zorvtest::fieldAt<double>(bytes, 20), 4.0);
    // The side of -2 is stored with its sign. Made positive, it would put the opposite corner
    // elsewhere.
    EXPECT_EQ(zorvtest::fieldAt<double>(bytes, 28), -2.0);
    EXPECT_EQ(zorvtest::fieldAt<double>(bytes, 36), 0.5);
    CMemFile file(bytes);
    CZorvGeRect2d back;
    back.read(&file);
    EXPECT_FALSE(file.HadShortRead());
    EXPECT_TRUE(back == r);
    CZorvGePoint2d c1, c2;
    r.getDiagonPoint(c1);
    back.getDiagonPoint(c2);
    EXPECT_POINT_NEAR(c2, c1.x, c1.y, 1e-12);
    EXPECT_EQ(back.basePoint().extra, 0xA1B2C3D4u);
    // Writing the copy again must give the same bytes, which also covers fields that operator==
    // might pass over.
    EXPECT_EQ(recordOf(back), bytes);
}

TEST(GeCurveRecords, EllipseIsEightyFiveBytesMajorRadiusFirst)
{
    CZorvGeEllipArc2d e = sampleEllipse();
    std::vector<BYTE> const bytes = recordOf(e);
    // The centre takes 20 bytes, two axes 32, two radii and two angles 32, and the direction flag
    // 1.
    ASSERT_EQ(bytes.size(), 85u);
    EXPECT_EQ(zorvtest::fieldAt<double>(bytes, 0), 3.0);
    // The axes are stored minor first, at 20 and 36, but the radii major first, at 52 and 60.
    // Treating both pairs alike would swap one of them.
    EXPECT_EQ(zorvtest::fieldAt<double>(bytes, 20), -1.0); // minor axis x
    EXPECT_EQ(zorvtest::fieldAt<double>(bytes, 44), 1.0);  // major axis y
    EXPECT_EQ(zorvtest::fieldAt<double>(bytes, 52), 5.0);  // major radius
    EXPECT_EQ(zorvtest::fieldAt<double>(bytes, 60), 2.0);
    EXPECT_EQ(zorvtest::fieldAt<double>(bytes, 68), 0.25);
    EXPECT_EQ(zorvtest::fieldAt<double>(bytes, 76), 4.0);
    EXPECT_EQ(bytes[84], 0);
    CMemFile file(bytes);
    CZorvGeEllipArc2d back;
    back.read(&file);
    EXPECT_TRUE(back == e);
    CZorvGePolyline2d a, b;
    e.getGePolyline(a);
    back.getGePolyline(b);
    EXPECT_TRUE(a == b);
    EXPECT_EQ(recordOf(back), bytes);

    // set() from a circle marks the ellipse clockwise, which gives the flag byte its other value.
    CZorvGeEllipArc2d cw;
    cw.set(CZorvGeCircArc2d(CZorvGePoint2d(0, 0), 2.0));
    EXPECT_EQ(recordOf(cw)[84], 1);
}

TEST(GeCurveRecords, SpiralEmbedsItsPolylineAndNotItsRatio)
{
    CZorvGeSpiral const s = sampleSpiral();
    CZorvGePolyline2d pl;
    // Works on a copy because s is const. The polyline was never asked for on s itself, yet its
    // record must hold one of the same size.
    CZorvGeSpiral(s).getGePolyline(pl);
    std::vector<BYTE> const bytes = recordOf(s);
    ASSERT_EQ(bytes.size(), zorvGeSpiralRecordSize(pl.numVerts()));
    // The fixed part is four doubles, the int, the centre, the vertex count and one byte: 32 + 4 +
    // 20 + 4 + 1 = 61. Each vertex adds 44.
    ASSERT_EQ(bytes.size(), 61u + 44u * pl.numVerts());
    EXPECT_EQ(zorvtest::fieldAt<double>(bytes, 0), 10.0);
    EXPECT_EQ(zorvtest::fieldAt<double>(bytes, 8), 3.0);
    EXPECT_EQ(zorvtest::fieldAt<double>(bytes, 16), 4.0);
    EXPECT_EQ(zorvtest::fieldAt<double>(bytes, 24), 0.5);
    EXPECT_EQ(zorvtest::fieldAt<std::int32_t>(bytes, 32), 4);
    EXPECT_EQ(zorvtest::fieldAt<double>(bytes, 36), 1.0);
    EXPECT_EQ(zorvtest::fieldAt<std::uint32_t>(bytes, 56), pl.numVerts());

    CMemFile file(bytes);
    CZorvGeSpiral back;
    back.read(&file);
    // The ratio of 1.5 is lost in the record, and the spiral read back has 1.
    EXPECT_DOUBLE_EQ(back.offsetRatio(), 1.0);
    EXPECT_EQ(recordOf(back), bytes); // the polyline is taken as stored
    CZorvGePolyline2d regenerated;
    back.getGePolyline(regenerated);
    // The stored vertices still show the ratio of 1.5, but building them anew uses 1. A spiral
    // read from a file therefore changes shape once its polyline is regenerated.
    EXPECT_FALSE(regenerated == pl); // regenerated with a constant gap
}

TEST(GeCurveRecords, SplineHoldsPointsThenPolyline)
{
    CZorvGeSpline const s = sampleSpline();
    std::vector<BYTE> const bytes = recordOf(s);
    // Three control points and the four vertices of the polyline built from them.
    ASSERT_EQ(bytes.size(), zorvGeSplineRecordSize(3, 4));
    EXPECT_EQ(zorvtest::fieldAt<double>(bytes, 0), 0.25);
    EXPECT_EQ(zorvtest::fieldAt<std::uint32_t>(bytes, 8), 3u);
    // The points start at 12, after the fit parameter and the count, so this is the x of the
    // second one.
    EXPECT_EQ(zorvtest::fieldAt<double>(bytes, 12 + 20), 10.0);
    // Three points of 20 bytes end at 12 + 60 = 72, where the polyline's own count follows.
    EXPECT_EQ(zorvtest::fieldAt<std::uint32_t>(bytes, 72), 4u);

    CMemFile file(bytes);
    CZorvGeSpline back;
    back.read(&file);
    EXPECT_TRUE(back == s);
    EXPECT_EQ(recordOf(back), bytes);
    // Reading appends to the points held.
    CMemFile again(bytes);
    back.read(&again);
    // Three points held and three read. A caller who wants just the file's points must start from
    // an empty spline.
    EXPECT_EQ(back.numCtrlVerts(), 6u);
}

TEST(GeCurveRecords, CubicSplineHoldsPointsThenOptions)
{
    CZorvGeCSpline2d const s = sampleCSpline();
    std::vector<BYTE> const bytes = recordOf(s);
    // The closed flag and the count take 5 bytes, and each point takes 20 plus 1 for its option.
    ASSERT_EQ(bytes.size(), 5u + 21u * 3u);
    EXPECT_EQ(bytes[0], 1);
    EXPECT_EQ(zorvtest::fieldAt<std::uint32_t>(bytes, 1), 3u);
    EXPECT_EQ(zorvtest::fieldAt<double>(bytes, 5 + 20), 5.0);
    // The options follow as a block after all the points, from 5 + 3 * 20 = 65, and are not
    // interleaved with them.
    EXPECT_EQ(bytes[65], 3);
    EXPECT_EQ(bytes[66], 0);
    EXPECT_EQ(bytes[67], 2);
    CMemFile file(bytes);
    CZorvGeCSpline2d back;
    back.read(&file);
    EXPECT_TRUE(back.isClosed());
    EXPECT_EQ(recordOf(back), bytes);
    EXPECT_EQ(back.numCtrlOptions(), 3u);
}

TEST(GeCurveRecords, TruncatedAndInflatedRecordsAreRefusedWhole)
{
    struct Kind {
        char const* name;
        // A factory rather than an object, since each damaged record needs an untouched target of
        // the right class.
        std::function<std::unique_ptr<CZorvGeEntity2d>()> make;
        // u32 counts inside the record; the last one is also tried one too large (an earlier
        // count one too large may read a shorter record that is consistent in itself).
        std::vector<std::size_t> countOffsets;
    };
    Kind const kinds[] = {
        {"rectangle", [] { return std::make_unique<CZorvGeRect2d>(sampleRect()); }, {}},
        {"ellipse", [] { return std::make_unique<CZorvGeEllipArc2d>(sampleEllipse()); }, {}},
        {"spiral", [] { return std::make_unique<CZorvGeSpiral>(sampleSpiral()); }, {56}},
        {"spline", [] { return std::make_unique<CZorvGeSpline>(sampleSpline()); }, {8, 72}},
        {"cubic spline", [] { return std::make_unique<CZorvGeCSpline2d>(sampleCSpline()); }, {1}},
    };
    for (Kind const& k : kinds) {
        SCOPED_TRACE(k.name);
        std::vector<BYTE> const good = recordOf(*k.make());
        std::vector<std::vector<BYTE>> bad;
        // The cuts leave nothing, one byte, half of the record and all but its last byte. The last
        // cut catches a reader that has already stored its fields before it finds the end missing.
        for (std::size_t cut : {std::size_t(0), std::size_t(1), good.size() / 2, good.size() - 1})
            bad.emplace_back(good.begin(), good.begin() + cut);
        for (std::size_t at : k.countOffsets) {
            // Both counts ask for far more than the record holds. 0x10000000 points of 20 bytes
            // would be 5 GiB, a size that no longer fits in 32 bits and wraps to a smaller one.
            std::vector<std::uint32_t> counts{0xFFFFFFFFu, 0x10000000u};
            if (at == k.countOffsets.back())
                counts.push_back(zorvtest::fieldAt<std::uint32_t>(good, at) + 1);
            for (std::uint32_t count : counts) {
                std::vector<BYTE> inflated = good;
                zorvtest::putField<std::uint32_t>(inflated, at, count);
                bad.push_back(inflated);
            }
        }
        for (std::vector<BYTE> const& bytes : bad) {
            std::unique_ptr<CZorvGeEntity2d> target = k.make();
            // Moves the target away from the values in the record. Without this, a read that
            // stored some fields before failing would write back the same numbers and go
            // unnoticed.
            target->translateBy(CZorvGeVector2d(7, 7));
            std::vector<BYTE> const before = recordOf(*target);
            CMemFile file(bytes);
            target->read(&file);
            // The caller learns of the refusal through the file's short-read flag, as read is not
            // asked for a result here.
            EXPECT_TRUE(file.HadShortRead()) << bytes.size();
            EXPECT_EQ(recordOf(*target), before) << bytes.size();
            // Even with an inflated count the position may not run past the end of the data.
            EXPECT_LE(file.GetPosition(), bytes.size());
        }
        // A null file holds nothing.
        std::unique_ptr<CZorvGeEntity2d> target = k.make();
        std::vector<BYTE> const before = recordOf(*target);
        target->read(nullptr);
        EXPECT_EQ(recordOf(*target), before);
    }
}

TEST(GeCurveRecords, RecordsFollowEachOtherInOneFile)
{
    CMemFile file;
    sampleRect().save(&file);
    sampleEllipse().save(&file);
    sampleSpiral().save(&file);
    sampleSpline().save(&file);
    sampleCSpline().save(&file);
    // Reading starts from the first byte and must follow the order of saving, because nothing in
    // the file tells one kind of record from another.
    file.SeekToBegin();
    CZorvGeRect2d r;
    CZorvGeEllipArc2d e;
    CZorvGeSpiral sp;
    CZorvGeSpline sl;
    CZorvGeCSpline2d cs;
    r.read(&file);
    e.read(&file);
    sp.read(&file);
    sl.read(&file);
    cs.read(&file);
    EXPECT_FALSE(file.HadShortRead());
    // Each read must consume exactly its own record. One byte too many or too few would shift all
    // the records after it, and the position would miss the end.
    EXPECT_EQ(file.GetPosition(), file.GetLength());
    EXPECT_TRUE(r == sampleRect());
    EXPECT_TRUE(e == sampleEllipse());
    EXPECT_TRUE(sl == sampleSpline());
    EXPECT_EQ(cs.numCtrlVerts(), 3u);
}
