// Records of the 2D curves: exact layout, round trips, and corrupt or cut-short records.
#include "geentity2d_test_helpers.h"

#include "zorvge/geentity2d/zorvgecircarc2d.h"
#include "zorvge/geentity2d/zorvgeline2d.h"
#include "zorvge/geentity2d/zorvgepolyline2d.h"

#include <cstdint>

namespace {

CZorvGePolyline2d sample()
{
    // The two vertices differ in nearly all their values, so a field saved or read in another's
    // place shows up. The closed flag is left for each test to set.
    CZorvGePolyline2d pl;
    CZorvGePoint2d a(1, 2);
    // Four different bytes, so a wrong byte order or a shifted field cannot pass by chance.
    a.extra = 0x01020304u;
    pl.appendVertex(a, 0.5, 2.0, 3.0);
    pl.appendVertex(CZorvGePoint2d(4, 6), -0.25, -1.0, 7.5);
    return pl;
}

using zorvtest::recordOf;

} // namespace

TEST(GePolyline2dRecord, TwoVerticesAreNinetyThreeBytes)
{
    CZorvGePolyline2d pl = sample();
    pl.setClosed(true);
    std::vector<BYTE> const bytes = recordOf(pl);
    // The header takes 5 bytes, a 4-byte count and a 1-byte flag. Each vertex takes 44: 16 for the
    // point, 4 for its extra word, 8 for the bulge and 16 for the widths. So 5 + 2 * 44 = 93.
    ASSERT_EQ(bytes.size(), 93u);
    ASSERT_EQ(bytes.size(), zorvGePolyline2dRecordSize(2));
    EXPECT_EQ(zorvtest::fieldAt<std::uint32_t>(bytes, 0), 2u);
    EXPECT_EQ(bytes[4], 1);
    EXPECT_EQ(zorvtest::fieldAt<double>(bytes, 5), 1.0);
    EXPECT_EQ(zorvtest::fieldAt<double>(bytes, 13), 2.0);
    EXPECT_EQ(zorvtest::fieldAt<std::uint32_t>(bytes, 21), 0x01020304u);
    EXPECT_EQ(zorvtest::fieldAt<double>(bytes, 25), 0.5);
    EXPECT_EQ(zorvtest::fieldAt<double>(bytes, 33), 2.0); // start width before end width
    EXPECT_EQ(zorvtest::fieldAt<double>(bytes, 41), 3.0);
    // The second vertex starts at 5 + 44 = 49, and its fields follow at the same distances as in
    // the first: the bulge at 49 + 20 = 69.
    EXPECT_EQ(zorvtest::fieldAt<double>(bytes, 49), 4.0);
    EXPECT_EQ(zorvtest::fieldAt<double>(bytes, 69), pl.getBulgeAt(1));
    EXPECT_EQ(zorvtest::fieldAt<double>(bytes, 77), -1.0);
    EXPECT_EQ(zorvtest::fieldAt<double>(bytes, 85), 7.5);
    // With no vertices only the header is left.
    EXPECT_EQ(recordOf(CZorvGePolyline2d()).size(), 5u);
}

TEST(GePolyline2dRecord, RoundTripsIncludingFlagWidthsAndWords)
{
    // Both flag values are tried, since a reader that ignored the flag would still pass one of
    // them.
    for (bool closedFlag : {false, true}) {
        CZorvGePolyline2d pl = sample();
        pl.setClosed(closedFlag);
        CMemFile file(recordOf(pl));
        CZorvGePolyline2d back;
        back.read(&file);
        EXPECT_FALSE(file.HadShortRead());
        // The read must stop exactly at the end of its record, or a record following it would be
        // read from the wrong place.
        EXPECT_EQ(file.GetPosition(), 93u);
        EXPECT_TRUE(back == pl);
        EXPECT_EQ(back.isClosed(), closedFlag);
        CZorvGePoint2d p;
        back.getPointAt(0, p);
        EXPECT_EQ(p.extra, 0x01020304u);
        double s = 0, e = 0;
        back.getWidthsAt(1, s, e);
        EXPECT_EQ(s, -1.0);
        EXPECT_EQ(e, 7.5);
    }
}

TEST(GePolyline2dRecord, ReadReplacesWhatThePolylineHeld)
{
    // Three vertices and a closed flag, against two and an open one in the source, so a vertex or
    // flag left over from before would show.
    CZorvGePolyline2d target;
    target.appendVertex(CZorvGePoint2d(9, 9), 0, -1, -1);
    target.appendVertex(CZorvGePoint2d(8, 8), 0, -1, -1);
    target.appendVertex(CZorvGePoint2d(7, 7), 0, -1, -1);
    target.setClosed(true);
    CZorvGePolyline2d src = sample();
    CMemFile file(recordOf(src));
    target.read(&file);
    EXPECT_TRUE(target == src);
    EXPECT_FALSE(target.isClosed());
}

TEST(GePolyline2dRecord, CorruptRecordsLeaveThePolylineAndFlagTheFile)
{
    std::vector<BYTE> const good = recordOf(sample());
    struct Case {
        char const* name;
        std::vector<BYTE> bytes;
    };
    // The count cannot be taken at its word: this many 44-byte vertices overflow a 32-bit size,
    // and the file holds only two.
    std::vector<BYTE> hugeCount = good;
    zorvtest::putField<std::uint32_t>(hugeCount, 0, 0xFFFFFFFFu);
    // Three vertices need 5 + 3 * 44 = 137 bytes, but only 93 are there.
    std::vector<BYTE> oneTooMany = good;
    zorvtest::putField<std::uint32_t>(oneTooMany, 0, 3u);
    // 83 bytes remain, which ends the data inside the start width of the second vertex (bytes 77
    // to 84).
    std::vector<BYTE> cutInVertex(good.begin(), good.end() - 10);
    std::vector<BYTE> cutInHeader(good.begin(), good.begin() + 3);
    Case const cases[] = {
        {"huge count", hugeCount}, {"one vertex too many", oneTooMany}, {"cut inside a vertex", cutInVertex},
        {"cut inside the count", cutInHeader}, {"empty file", {}},
    };
    for (Case const& c : cases) {
        CZorvGePolyline2d target;
        // The target holds a vertex beforehand, so a read that clears or fills it before finding
        // the record too short is caught.
        target.appendVertex(CZorvGePoint2d(9, 9), 0.125, 1, 2);
        CZorvGePolyline2d const before = target;
        CMemFile file(c.bytes);
        target.read(&file);
        EXPECT_TRUE(file.HadShortRead()) << c.name;
        EXPECT_TRUE(target == before) << c.name;
        EXPECT_LE(file.GetPosition(), c.bytes.size()) << c.name;
    }
}

TEST(GeCurveRecord, LineAndArcCutShortStayAsTheyWere)
{
    CZorvGeLine2d line(CZorvGePoint2d(1, 2), CZorvGePoint2d(3, 4));
    std::vector<BYTE> lineBytes = recordOf(CZorvGeLine2d(CZorvGePoint2d(5, 6), CZorvGePoint2d(7, 8)));
    // A whole line record takes 40 bytes. The start point must stay as it was too, so nothing may
    // be assigned before the whole record has been read.
    lineBytes.resize(30);
    CMemFile lineFile(lineBytes);
    line.read(&lineFile);
    EXPECT_TRUE(lineFile.HadShortRead());
    EXPECT_POINT_NEAR(line.startPoint(), 1, 2, 0);
    EXPECT_POINT_NEAR(line.endPoint(), 3, 4, 0);

    CZorvGeCircArc2d arc;
    std::vector<BYTE> arcBytes = recordOf(CZorvGeCircArc2d(CZorvGePoint2d(5, 6), 3.0));
    // One byte less than the 44 of a whole arc record.
    arcBytes.resize(43);
    CMemFile arcFile(arcBytes);
    arc.read(&arcFile);
    EXPECT_TRUE(arcFile.HadShortRead());
    EXPECT_TRUE(arc == CZorvGeCircArc2d());

    // A null file holds nothing.
    arc.read(nullptr);
    line.read(nullptr);
    EXPECT_TRUE(arc == CZorvGeCircArc2d());
}

TEST(GeCurveRecord, RecordsFollowEachOtherInOneFile)
{
    CZorvGePolyline2d pl = sample();
    CZorvGeCircArc2d arc(CZorvGePoint2d(1, 1), 2.0, 0.5, 2.5, CZorvGeVector2d::kXAxis, false);
    CZorvGeLine2d line(CZorvGePoint2d(-1, -2), CZorvGePoint2d(3, 5));
    CMemFile file;
    pl.save(&file);
    arc.save(&file);
    line.save(&file);
    EXPECT_EQ(file.Data().size(), 93u + 44u + 40u);

    // A polyline record begins directly with its count and not with a kind of curve, so the reads
    // have to follow the order of the saves.
    file.SeekToBegin();
    CZorvGePolyline2d pl2;
    CZorvGeCircArc2d arc2;
    CZorvGeLine2d line2;
    pl2.read(&file);
    arc2.read(&file);
    line2.read(&file);
    EXPECT_FALSE(file.HadShortRead());
    EXPECT_TRUE(pl2 == pl);
    EXPECT_TRUE(arc2 == arc);
    EXPECT_TRUE(line2 == line);
}
