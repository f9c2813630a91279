// Radial and diametric dimensions: leader placement, arrows, text by half-plane, records.
#include "dimensionfixture.h"

#include "zorvdb/dbobject/dbentity/dimension/zorvdbdiametricdimension.h"
#include "zorvdb/dbobject/dbentity/dimension/zorvdbradialdimension.h"

using namespace dimtest;
using namespace entitytest;
using RadialDimensionTest = DimensionTest;

// A leader length of 0 is replaced by the radius when the parts are generated, so the line goes
// from the chord point (10, 0) exactly back to the centre. The arrow's angle pi is the way the
// line leaves the chord point.
TEST_F(RadialDimensionTest, DefaultLeaderRunsFromTheChordPointToTheCentre)
{
    CZorvDbRadialDimension d(CZorvGePoint2d(0, 0), CZorvGePoint2d(10, 0), 0, nullptr);
    ASSERT_EQ(d.GenerateSubEntities(), 3);
    EXPECT_EQ(d.leaderLength(), 10.0);
    ExpectLine(d, 0, 10, 0, 0, 0);
    ExpectArrow(d, 1, 10, 0, M_PI);
    const auto texts = Texts(d);
    ASSERT_EQ(texts.size(), 1u);
    // With a null text the measured radius is shown behind an R.
    EXPECT_EQ(TextOf(texts[0]), L"R10");
    ExpectPoint(ZorvDbDimensionText::Position(texts[0]), 0, 0.5);
    EXPECT_EQ(ZorvDbDimensionText::HorizontalMode(texts[0]), 0);
    EXPECT_EQ(ZorvDbDimensionText::Rotation(texts[0]), 0.0);
    const auto& g = d.gripPoints();
    ASSERT_EQ(g.size(), 3u);
    ExpectPoint(g[1], 10, 0);
    ExpectPoint(g[2], 0, 0);
}

// A leader longer than the radius (15 against 10) is drawn from the centre through the chord point
// and beyond, with the arrow on the circle and its body outside.
TEST_F(RadialDimensionTest, LongLeaderReachesOutsideWithTheTextAtItsEnd)
{
    struct Case {
        double cx, cy;
        double angle;
        unsigned short mode;
        double rotation;
        double side; // text gap along p (+1) or against it (-1)
    };
    // Text on a leader to the left is turned by pi to stay readable, giving pi + pi = 2 * pi, and
    // then starts at the leader end with its gap on the other side. Straight up and straight down
    // are not turned over: they keep their angle and end at the leader end.
    const Case cases[] = {
        {10, 0, 0, 2, 0, 1},
        {-10, 0, M_PI, 0, 2 * M_PI, -1},
        {0, 10, M_PI / 2, 2, M_PI / 2, 1},
        {0, -10, 3 * M_PI / 2, 2, 3 * M_PI / 2, 1},
    };
    for (const Case& c : cases) {
        CZorvDbRadialDimension d(CZorvGePoint2d(0, 0), CZorvGePoint2d(c.cx, c.cy), 15, nullptr);
        ASSERT_EQ(d.GenerateSubEntities(), 3);
        const CZorvGeVector2d u(c.angle);
        ExpectLine(d, 0, 0, 0, 15 * u.x, 15 * u.y);
        ExpectArrow(d, 1, c.cx, c.cy, c.angle);
        const auto texts = Texts(d);
        ASSERT_EQ(texts.size(), 1u);
        const CZorvGePoint2d end = CZorvGePoint2d(0, 0) + u * 15;
        const CZorvGePoint2d at = end + u.perpVector() * (0.5 * c.side);
        ExpectPoint(ZorvDbDimensionText::AlignPoint(texts[0]), at.x, at.y);
        EXPECT_EQ(ZorvDbDimensionText::HorizontalMode(texts[0]), c.mode);
        EXPECT_NEAR(ZorvDbDimensionText::Rotation(texts[0]), c.rotation, 1e-12);
        ExpectPoint(d.leaderEndPoint(), end.x, end.y);
    }
}

TEST_F(RadialDimensionTest, ShortLeaderGetsNoArrow)
{
    CZorvDbRadialDimension d(CZorvGePoint2d(0, 0), CZorvGePoint2d(10, 0), 11.5, nullptr);
    // Only 11.5 - 10 = 1.5 of the leader lies outside the circle, too little for an arrow; the 5
    // units of the test above are enough. Line and text remain.
    ASSERT_EQ(d.GenerateSubEntities(), 2);
    EXPECT_NE(dynamic_cast<const CZorvDbLine*>(d.subEntities()[0]), nullptr);
}

TEST_F(RadialDimensionTest, ZeroRadiusIsALineOfLengthZero)
{
    CZorvDbRadialDimension d(CZorvGePoint2d(3, 3), CZorvGePoint2d(3, 3), 0, nullptr);
    // Line and text, but no arrow. The text sits right on the point, without the usual gap of 0.5.
    ASSERT_EQ(d.GenerateSubEntities(), 2);
    ExpectLine(d, 0, 3, 3, 3, 3);
    const auto texts = Texts(d);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(TextOf(texts[0]), L"R0");
    ExpectPoint(ZorvDbDimensionText::Position(texts[0]), 3, 3);
    EXPECT_FALSE(record(d).empty());
    CZorvDbDiametricDimension m(CZorvGePoint2d(3, 3), CZorvGePoint2d(3, 3), 0, nullptr);
    // The diametric kind keeps both arrows even at zero size, at angle 0.
    ASSERT_EQ(m.GenerateSubEntities(), 4);
    ExpectArrow(m, 1, 3, 3, 0);
    ExpectArrow(m, 2, 3, 3, 0);
    CZorvDbRadialDimension origin(CZorvGePoint2d(0, 0), CZorvGePoint2d(0, 0), 0, nullptr);
    // Both points at the origin count as not set: there are no parts and no measurement, unlike
    // the equal points at (3, 3).
    EXPECT_EQ(origin.GenerateSubEntities(), 0);
    double v = 1;
    EXPECT_FALSE(origin.measurement(v));
}

TEST_F(RadialDimensionTest, DiametricOutsideAndInside)
{
    CZorvDbDiametricDimension out(CZorvGePoint2d(0, 0), CZorvGePoint2d(10, 0), 0, nullptr);
    ASSERT_EQ(out.GenerateSubEntities(), 4);
    // Here 0 becomes the diameter, 20, still counted from the centre, so the leader ends outside
    // the circle of radius 10.
    EXPECT_EQ(out.leaderLength(), 20.0);
    // Outside arrows need line on both sides: it starts 3 units beyond the far point at -10 and
    // runs to the leader end at 20.
    ExpectLine(out, 0, -13, 0, 20, 0);
    ExpectArrow(out, 1, 10, 0, 0);
    ExpectArrow(out, 2, -10, 0, M_PI);
    ExpectPoint(out.leaderEndPoint(), 20, 0);
    auto texts = Texts(out);
    ASSERT_EQ(texts.size(), 1u);
    // %%c is the drawing code for the diameter sign.
    EXPECT_EQ(TextOf(texts[0]), L"%%c20");
    ExpectPoint(ZorvDbDimensionText::AlignPoint(texts[0]), 20, 0.5);
    EXPECT_EQ(ZorvDbDimensionText::HorizontalMode(texts[0]), 2);

    // A leader of 5 ends inside the circle, so the line spans just the diameter, the arrows point
    // outwards from within and the text is centred over the centre. The leader end is then the far
    // point (10, 0), not a point 5 units out.
    CZorvDbDiametricDimension in(CZorvGePoint2d(0, 0), CZorvGePoint2d(-10, 0), 5, nullptr);
    ASSERT_EQ(in.GenerateSubEntities(), 4);
    ExpectLine(in, 0, -10, 0, 10, 0);
    ExpectArrow(in, 1, -10, 0, 0);
    ExpectArrow(in, 2, 10, 0, M_PI);
    texts = Texts(in);
    ASSERT_EQ(texts.size(), 1u);
    ExpectPoint(ZorvDbDimensionText::AlignPoint(texts[0]), 0, 0.5);
    EXPECT_EQ(ZorvDbDimensionText::HorizontalMode(texts[0]), 1);
    EXPECT_NEAR(ZorvDbDimensionText::Rotation(texts[0]), 2 * M_PI, 1e-12);
    ExpectPoint(in.leaderEndPoint(), 10, 0);
}

TEST_F(RadialDimensionTest, ScalingLeavesTheLeaderLengthAndOffsetLeavesTheStoredPosition)
{
    // The local class makes setTextOffset callable from the test.
    class COffset : public CZorvDbRadialDimension {
    public:
        using CZorvDbRadialDimension::CZorvDbRadialDimension;
        using CZorvDbDimension::setTextOffset;
    } d(CZorvGePoint2d(1, 1), CZorvGePoint2d(11, 1), 15, nullptr);
    CZorvDbEntity& e = d;
    e.ScaleBy(2, CZorvGePoint2d(1, 1));
    // The radius doubles from 10 to 20, so the chord point moves to 1 + 20 = 21. The leader stays
    // 15 and is now shorter than the radius.
    ExpectPoint(d.chordPoint(), 21, 1);
    EXPECT_EQ(d.leaderLength(), 15.0);
    d.setTextOffset(CZorvGeVector2d(0, 3));
    d.GenerateSubEntities();
    // The leader runs inwards from 21 to 21 - 15 = 6, with the text 0.5 above it. The offset of 3
    // is added when the position is asked for, 1.5 + 3 = 4.5, and never enters the stored one.
    ExpectPoint(d.textPosition(), 6, 1.5);
    ExpectPoint(d.getTxtPosition(), 6, 4.5);
}

TEST_F(RadialDimensionTest, SettersStoreWithoutMarking)
{
    CZorvDbRadialDimension d(static_cast<CZorvDbDatabase*>(nullptr));
    d.setCenter(CZorvGePoint2d(1, 1));
    d.setChordPoint(CZorvGePoint2d(2, 1));
    d.seLeaderLength(4);
    // Callers of these setters have to mark the dimension themselves if its parts are to be
    // rebuilt. The measurement needs no rebuilding, as it comes straight from the two points.
    EXPECT_FALSE(d.isRegenerateMarked());
    double value = 0;
    CStringW text;
    ASSERT_TRUE(d.formatMeasurement(value, text));
    EXPECT_EQ(std::wstring(text.GetString()), L"R1");
}

TEST_F(RadialDimensionTest, RecordsRoundTrip)
{
    const std::size_t empty = emptyDrawingSize();
    add(new CZorvDbRadialDimension(CZorvGePoint2d(1, 2), CZorvGePoint2d(4, 6), 7.5, nullptr));
    std::vector<unsigned char> bytes = saveBytes(*db);
    EXPECT_EQ(bytes.size() - empty, 4u + 13u + 26u + 564u + 48u);
    // Centre, chord point and leader length lie together in this order, 40 of the record's last 48
    // bytes.
    EXPECT_TRUE(Contains(bytes, Bytes().point(1, 2).point(4, 6).f64(7.5).data));
    auto back = readBack(bytes);
    auto* q = dynamic_cast<CZorvDbRadialDimension*>(firstEntity(*back));
    ASSERT_NE(q, nullptr);
    EXPECT_EQ(q->leaderLength(), 7.5);
    ExpectPoint(q->center(), 1, 2);
    EXPECT_TRUE(q->isRegenerateMarked());
    _gpDatabase = back.get();
    EXPECT_EQ(saveBytes(*back), bytes);
    _gpDatabase = db.get();

    // Never added to the drawing, so the test owns it and deletes it below.
    auto* m = new CZorvDbDiametricDimension(CZorvGePoint2d(0, 0), CZorvGePoint2d(3, 0), 0, nullptr);
    CZorvDbDiametricDimension copy(*m);
    EXPECT_EQ(copy.classType(), ZorvDb::kDiametricDimension);
    EXPECT_EQ(copy.dimType(), CZorvDbDimension::kDiametric);
    ExpectPoint(copy.chordPoint(), 3, 0);
    delete m;
}
