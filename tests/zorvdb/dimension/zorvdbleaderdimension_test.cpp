// Leader dimensions: axis and free modes, the four text kinds, the underline, the direction
// rule, assignment and the record.
#include "dimensionfixture.h"

#include "zorvdb/dbobject/dbentity/dimension/zorvdbleaderdimension.h"
#include "zorvdb/dbobject/dbentity/zorvdbcircle.h"
#include "zorvdb/dbobject/dbentity/zorvdbrect.h"

using namespace dimtest;
using namespace entitytest;
using LeaderDimensionTest = DimensionTest;

namespace {
// Passed as the direction point when a test gives none; (0, 0) is not taken as a real position but
// makes the dimension choose its own text direction.
const CZorvGePoint2d kNoDirection(0, 0);
}

// Each case is built, generated and compared with positions worked out by hand from the lead end
// E, for axis and free modes and the four kinds.
TEST_F(LeaderDimensionTest, TextPlacementByKindAndMode)
{
    const double g = 0.5, h = 1.6;
    const CZorvGePoint2d E(10, 5);
    // Unit vector from the arrow point to the lead end; free-mode text is turned to its angle and
    // shifted along its perpendicular.
    const CZorvGeVector2d v = (E - CZorvGePoint2d(0, 0)).normal(0.001);
    const double a = v.angle();
    const CZorvGeVector2d p = v.perpVector();
    struct Case {
        // 1 keeps the text on the X axis, 2 on the Y axis, and 0 lets it follow the leader.
        int mode;
        // 0 is underlined text, 1 boxed, 2 inside a circle, 3 split into lines.
        unsigned char kind;
        // A point, not a vector: its side of E decides which way the text runs. With E at (10, 5),
        // x = 20 means right and x = -20 left in mode 1; in mode 2, y = 20 means up and y = -20
        // down.
        CZorvGePoint2d direction;
        CZorvGePoint2d at;
        // 0 starts the text at the align point, 1 centres it there, 2 ends it there.
        unsigned short hmode;
        double rotation;
    };
    // Y-axis text is turned by -90 degrees and reads downwards, so text lying above E has to end
    // at it (mode 2) and text below starts there (mode 0); kind 3 keeps 0 even upwards. Boxed text
    // drops by half of h to centre on the lead end, and backs off by 0.2 * h where it ends there:
    // the X-axis case to the left gives (10 - 0.32, 5 - 0.8) = (9.68, 4.2).
    const Case cases[] = {
        {1, 0, {20, 0}, E + CZorvGeVector2d(0, g), 0, 0},
        {1, 0, {-20, 0}, E + CZorvGeVector2d(0, g), 2, 0},
        {2, 0, {0, 20}, E + CZorvGeVector2d(g, 0), 2, -M_PI / 2},
        {2, 0, {0, -20}, E + CZorvGeVector2d(g, 0), 0, -M_PI / 2},
        {0, 0, {}, E + p * g, 0, a},
        {1, 1, {20, 0}, E - CZorvGeVector2d(0, h / 2), 0, 0},
        {1, 1, {-20, 0}, E - CZorvGeVector2d(0.2 * h, h / 2), 2, 0},
        {2, 1, {0, 20}, E + CZorvGeVector2d(-h / 2, 0.2 * h), 2, -M_PI / 2},
        {2, 1, {0, -20}, E - CZorvGeVector2d(h / 2, 0), 0, -M_PI / 2},
        {0, 1, {}, E - p * (h / 2), 0, a},
        {1, 2, {20, 0}, E + v * (1.2 * h), 1, 0},
        {1, 3, {-20, 0}, E, 2, 0},
        {2, 3, {0, 20}, E, 0, -M_PI / 2},
        {0, 3, {}, E, 0, a},
    };
    for (const Case& c : cases) {
        CZorvDbLeaderDimension d(c.mode, CZorvGePoint2d(0, 0), E, c.direction, L"Note", c.kind);
        d.GenerateSubEntities();
        const std::string what = "mode " + std::to_string(c.mode) + " kind " + std::to_string(c.kind);
        // The arrow sits at the definition point and its angle is the way the leader leaves it, so
        // parts 0 and 1 are the same whatever the mode or kind.
        ExpectArrow(d, 0, 0, 0, a);
        ExpectLine(d, 1, 0, 0, 10, 5);
        const auto texts = Texts(d);
        ASSERT_EQ(texts.size(), 1u) << what;
        ExpectPoint(d.textPosition(), c.at.x, c.at.y, what);
        ExpectPoint(ZorvDbDimensionText::AlignPoint(texts[0]), c.at.x, c.at.y, what);
        EXPECT_EQ(ZorvDbDimensionText::HorizontalMode(texts[0]), c.hmode) << what;
        EXPECT_NEAR(ZorvDbDimensionText::Rotation(texts[0]), c.rotation, 1e-12) << what;
        // The box belongs to the text itself, unlike the circle of kind 2, which is a part of its
        // own.
        EXPECT_EQ(ZorvDbDimensionText::DrawBox(texts[0]), c.kind == 1) << what;
        ASSERT_EQ(d.gripPoints().size(), 3u);
        ExpectPoint(d.gripPoints()[1], 10, 5);
        ExpectPoint(d.gripPoints()[2], 0, 0);
    }
}

// A leader running to the left would turn its text upside down. The text is turned by a further
// half circle instead, the gap changes sides and the text ends at the lead end. For (-10, 5) the
// angle is about 2.678, so the rotation is about 5.820; it is not brought back below pi.
TEST_F(LeaderDimensionTest, FreeLeaderToTheUpperLeftReadsFromLeftToRight)
{
    const CZorvGePoint2d E(-10, 5);
    CZorvDbLeaderDimension d(0, CZorvGePoint2d(0, 0), E, kNoDirection, L"Up", 0);
    d.GenerateSubEntities();
    const CZorvGeVector2d v = CZorvGeVector2d(E.x, E.y).normal(0.001);
    const CZorvGePoint2d at = E - v.perpVector() * 0.5;
    const auto texts = Texts(d);
    ASSERT_EQ(texts.size(), 1u);
    ExpectPoint(ZorvDbDimensionText::AlignPoint(texts[0]), at.x, at.y);
    EXPECT_EQ(ZorvDbDimensionText::HorizontalMode(texts[0]), 2);
    EXPECT_NEAR(ZorvDbDimensionText::Rotation(texts[0]), v.angle() + M_PI, 1e-12);
}

TEST_F(LeaderDimensionTest, CircledTextSitsInsideItsBalloon)
{
    CZorvDbLeaderDimension d(1, CZorvGePoint2d(0, 0), CZorvGePoint2d(10, 0), kNoDirection, L"3", 2);
    // Arrow, line, circle and text, in that order up to the circle at index 2.
    ASSERT_EQ(d.GenerateSubEntities(), 4);
    const auto* circle = dynamic_cast<const CZorvDbCircle*>(d.subEntities()[2]);
    ASSERT_NE(circle, nullptr);
    // The radius is 1.2 * 1.6 = 1.92 and the centre lies one radius past the lead end, 10 + 1.92 =
    // 11.92, so the circle just touches the line.
    ExpectPoint(circle->Center(), 11.92, 0);
    EXPECT_NEAR(circle->Radius(), 1.92, 1e-12);
    const auto texts = Texts(d);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(ZorvDbDimensionText::HorizontalMode(texts[0]), 1);
    EXPECT_EQ(ZorvDbDimensionText::VerticalMode(texts[0]), 2);
}

// Kind 3 makes one text per line. A trailing %b is taken off its line and turns on the box for
// that line alone.
TEST_F(LeaderDimensionTest, MultiLineTextSplitsAtLineFeeds)
{
    CZorvDbLeaderDimension d(1, CZorvGePoint2d(0, 0), CZorvGePoint2d(10, 5), kNoDirection, L"A\nB%b", 3);
    d.GenerateSubEntities();
    auto texts = Texts(d);
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(TextOf(texts[0]), L"A");
    EXPECT_EQ(TextOf(texts[1]), L"B");
    EXPECT_FALSE(ZorvDbDimensionText::DrawBox(texts[0]));
    EXPECT_TRUE(ZorvDbDimensionText::DrawBox(texts[1]));
    ExpectPoint(ZorvDbDimensionText::Position(texts[0]), 10, 5);
    // The second line is 2.1 lower, the sum of the 1.6 and 0.5 used in the placement test.
    ExpectPoint(ZorvDbDimensionText::Position(texts[1]), 10, 5 - 2.1);
    CZorvDbRect rect(nullptr);
    EXPECT_TRUE(d.getTextRect(rect));
    EXPECT_NEAR(rect.left, 10, 1e-9);
    // The rectangle's top holds the lower y, here that of the last line: 5 - 2.1 = 2.9.
    EXPECT_NEAR(rect.top, 5 - 2.1, 1e-9);

    CZorvDbLeaderDimension e(1, CZorvGePoint2d(0, 0), CZorvGePoint2d(10, 5), kNoDirection, L"A\n\nB", 3);
    e.GenerateSubEntities();
    texts = Texts(e);
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(TextOf(texts[1]), L"\nB") << "splitting stops at an empty line";

    // Other kinds keep the marker and the line feeds.
    CZorvDbLeaderDimension f(1, CZorvGePoint2d(0, 0), CZorvGePoint2d(10, 5), kNoDirection, L"A\nB%b", 1);
    f.GenerateSubEntities();
    ASSERT_EQ(Texts(f).size(), 1u);
    EXPECT_EQ(TextOf(Texts(f)[0]), L"A\nB%b");
}

TEST_F(LeaderDimensionTest, UnderlineRunsFromTheLeadEndAlongTheText)
{
    for (const double dx : {20.0, -20.0}) {
        CZorvDbLeaderDimension d(1, CZorvGePoint2d(0, 0), CZorvGePoint2d(10, 5), CZorvGePoint2d(10 + dx, 5), L"Note", 0);
        // Recorded points are in device units at 100 to the drawing unit, so the lead end (10, 5)
        // appears as (1000, 500). The underline is expected as the last call; drawing anything
        // after it would break this check.
        const std::vector<CZorvGdiRecord> calls = record(d);
        ASSERT_FALSE(calls.empty());
        const CZorvGdiRecord& last = calls.back();
        ASSERT_EQ(last.call, "LineTo");
        ASSERT_EQ(last.points.size(), 2u);
        const double len = ZorvDbDimensionText::TextLength(Texts(d).at(0)) * 100;
        EXPECT_GT(len, 0);
        EXPECT_EQ(last.points[0].x, 1000);
        EXPECT_EQ(last.points[0].y, 500);
        // The cast drops the fraction, so the expected end must be computed in the same way and
        // not rounded.
        EXPECT_EQ(last.points[1].x, static_cast<LONG>(1000 + (dx > 0 ? len : -len)));
        EXPECT_EQ(last.points[1].y, 500);
    }
    // A boxed text has no underline.
    CZorvDbLeaderDimension boxed(1, CZorvGePoint2d(0, 0), CZorvGePoint2d(10, 5), kNoDirection, L"Note", 1);
    const std::vector<CZorvGdiRecord> calls = record(boxed);
    for (const CZorvGdiRecord& c : calls) {
        // The leader line ends at (1000, 500), so a line starting there could only be an
        // underline.
        if (c.call == "LineTo" && !c.points.empty()) {
            EXPECT_FALSE(c.points[0].x == 1000 && c.points[0].y == 500);
        }
    }
}

TEST_F(LeaderDimensionTest, DirectionRuleAndAxisSwitches)
{
    CZorvDbLeaderDimension x(1, CZorvGePoint2d(0, 0), CZorvGePoint2d(10, 5), kNoDirection, L"T", 0);
    EXPECT_EQ(x.txtDirection().x, 1.0);
    CZorvDbLeaderDimension y(2, CZorvGePoint2d(0, 0), CZorvGePoint2d(10, 5), kNoDirection, L"T", 0);
    EXPECT_EQ(y.txtDirection().y, 1.0);
    CZorvDbLeaderDimension free(0, CZorvGePoint2d(0, 0), CZorvGePoint2d(3, 4), kNoDirection, L"T", 0);
    EXPECT_NEAR(free.txtDirection().x, 0.6, 1e-12);
    // The direction point x = 0 lies left of the lead end x = 10, which gives -1. The next call
    // passes (0, 0), also to the left, yet yields 1 because it counts as no direction.
    x.setLeadEndPoint(CZorvGePoint2d(10, 5), CZorvGePoint2d(0, 5));
    EXPECT_EQ(x.txtDirection().x, -1.0);
    x.setLeadEndPoint(CZorvGePoint2d(12, 5), kNoDirection);
    EXPECT_EQ(x.txtDirection().x, 1.0);
    x.useYAxis(true);
    EXPECT_FALSE(x.isUsingXAxis());
    EXPECT_TRUE(x.isUsingYAxis());
    EXPECT_EQ(x.txtDirection().y, 1.0);
    // Switching the Y axis off does not bring the X axis direction back; that takes the explicit
    // useXAxis call below.
    x.useYAxis(false);
    EXPECT_EQ(x.txtDirection(), CZorvGeVector2d::kIdentity);
    x.useXAxis(true);
    EXPECT_EQ(x.txtDirection().x, 1.0);

    CZorvDbLeaderDimension fresh(static_cast<CZorvDbDatabase*>(nullptr));
    EXPECT_TRUE(fresh.isUsingXAxis());
    EXPECT_EQ(fresh.txtDirection(), CZorvGeVector2d::kIdentity);
    fresh.setDefPoint(CZorvGePoint2d(0, 0));
    fresh.setLeadEndPoint(CZorvGePoint2d(4, 4), CZorvGePoint2d(8, 4));
    // Must come after setLeadEndPoint, which works out the direction anew and would have set it to
    // the right, since 8 > 4.
    fresh.setTxtDirection(CZorvGeVector2d(0, 0));
    EXPECT_TRUE(fresh.setDimensionText(CStringW(L"L")));
    fresh.GenerateSubEntities();
    EXPECT_EQ(ZorvDbDimensionText::HorizontalMode(Texts(fresh).at(0)), 2) << "direction (0, 0): to the left";
}

// Assignment takes over geometry and axis but leaves the target's kind and text, while the copy
// constructor takes them all.
TEST_F(LeaderDimensionTest, AssignmentKeepsTheKindAndCopyTakesIt)
{
    CZorvDbLeaderDimension src(2, CZorvGePoint2d(1, 1), CZorvGePoint2d(5, 5), kNoDirection, L"S", 2);
    CZorvDbLeaderDimension dst(1, CZorvGePoint2d(0, 0), CZorvGePoint2d(1, 0), kNoDirection, L"D", 3);
    dst = src;
    EXPECT_EQ(dst.textKind(), 3);
    EXPECT_TRUE(dst.isUsingYAxis());
    ExpectPoint(dst.leadEndPoint(), 5, 5);
    EXPECT_EQ(std::wstring(dst.dimensionText()), L"D");
    CZorvDbLeaderDimension copy(src);
    EXPECT_EQ(copy.textKind(), 2);
    EXPECT_EQ(std::wstring(copy.dimensionText()), L"S");
    CZorvDbEntity& e = copy;
    e.RotateBy(M_PI, CZorvGePoint2d(0, 0));
    // A half turn about the origin moves (1, 1) to (-1, -1), but the axis choice is a mode and
    // does not turn with the points.
    ExpectPoint(copy.defPoint(), -1, -1);
    EXPECT_TRUE(copy.isUsingYAxis());
}

TEST_F(LeaderDimensionTest, EmptyTextAndOddKinds)
{
    CZorvDbLeaderDimension d(1, CZorvGePoint2d(0, 0), CZorvGePoint2d(10, 5), kNoDirection, nullptr, 0);
    // A null text is not replaced by a measured value, so no text part is made.
    EXPECT_EQ(d.GenerateSubEntities(), 2) << "arrow and line";
    CZorvDbLeaderDimension odd(1, CZorvGePoint2d(0, 0), CZorvGePoint2d(10, 5), kNoDirection, L"x", 9);
    // An unknown kind gets no placement of its own: the stored position and rotation are used as
    // they are.
    odd.setTextPosition(CZorvGePoint2d(3, 3));
    odd.setTextRotation(0.5);
    ASSERT_EQ(odd.GenerateSubEntities(), 3);
    const auto texts = Texts(odd);
    ASSERT_EQ(texts.size(), 1u);
    ExpectPoint(ZorvDbDimensionText::Position(texts[0]), 3, 3);
    EXPECT_EQ(ZorvDbDimensionText::Rotation(texts[0]), 0.5);
    CZorvDbLeaderDimension none(1, CZorvGePoint2d(0, 0), CZorvGePoint2d(0, 0), kNoDirection, L"x", 0);
    // With both points equal the leader has no direction, and no part is made, not even the text.
    EXPECT_EQ(none.GenerateSubEntities(), 0);
}

TEST_F(LeaderDimensionTest, RecordRoundTrips)
{
    const std::size_t empty = emptyDrawingSize();
    add(new CZorvDbLeaderDimension(2, CZorvGePoint2d(1, 2), CZorvGePoint2d(3, 4), CZorvGePoint2d(3, 1), L"Hi", 3));
    const std::vector<unsigned char> bytes = saveBytes(*db);
    EXPECT_EQ(bytes.size() - empty, 4u + 13u + 26u + 564u + 59u);
    // Axis flags (X off, Y on), kind, direction, then the two points. The direction point (3, 1)
    // lies below the lead end (3, 4), hence (0, -1).
    EXPECT_TRUE(Contains(bytes, Bytes().u8(0).u8(1).u8(3).f64(0).f64(-1).point(1, 2).point(3, 4).data));
    auto back = readBack(bytes);
    auto* q = dynamic_cast<CZorvDbLeaderDimension*>(firstEntity(*back));
    ASSERT_NE(q, nullptr);
    EXPECT_EQ(q->textKind(), 3);
    EXPECT_TRUE(q->isUsingYAxis());
    EXPECT_EQ(q->txtDirection().y, -1.0);
    EXPECT_TRUE(q->isRegenerateMarked());
    // The global follows the drawing being saved and must be set back, as `back` dies at the end
    // of the test.
    _gpDatabase = back.get();
    EXPECT_EQ(saveBytes(*back), bytes);
    _gpDatabase = db.get();
}
