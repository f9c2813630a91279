// The 2D line: intersections in the four modes, closest points, parameters, transforms, record.
#include "geentity2d_test_helpers.h"

#include "zorvge/geentity2d/zorvgecircarc2d.h"
#include "zorvge/geentity2d/zorvgeline2d.h"

#include <cfloat>
#include <cmath>
#include <memory>

namespace {

using Mode = CZorvGeEntity2d::Intersect;

using zorvtest::seg;

// The index into expected is the numeric mode passed to intersectWith. x and y are read only when
// hasPoint is set.
struct LineLineCase {
    char const* name;
    CZorvGeLine2d self;
    CZorvGeLine2d other;
    bool expected[4]; // modes 0, 1, 2, 3
    bool hasPoint;
    double x, y;
};

} // namespace

TEST(GeLine2dIntersect, LineLineInAllFourModes)
{
    // Example: in "meets beyond this" the lines cross at (3, 0), past this segment's end at 1 but
    // within the other, so only modes 1 and 3, which extend this one, succeed. Parallel,
    // coincident and zero-length input has no single crossing and fails in all four modes.
    LineLineCase const cases[] = {
        {"crossing interiors", seg(0, 0, 2, 2), seg(0, 2, 2, 0), {true, true, true, true}, true, 1, 1},
        {"meets beyond this", seg(0, 0, 1, 0), seg(3, -1, 3, 1), {false, true, false, true}, true, 3, 0},
        {"meets beyond the other", seg(0, -1, 0, 1), seg(1, 0, 2, 0), {false, false, true, true}, true, 0, 0},
        {"meets beyond both", seg(0, 0, 1, 0), seg(3, 1, 3, 2), {false, false, false, true}, true, 3, 0},
        {"parallel", seg(0, 0, 1, 0), seg(0, 1, 1, 1), {false, false, false, false}, false, 0, 0},
        {"anti-parallel", seg(0, 0, 1, 0), seg(1, 1, 0, 1), {false, false, false, false}, false, 0, 0},
        {"segment on segment", seg(0, 0, 4, 0), seg(1, 0, 2, 0), {false, false, false, false}, false, 0, 0},
        {"segment under segment", seg(1, 0, 2, 0), seg(0, 0, 4, 0), {false, false, false, false}, false, 0, 0},
        {"within 1e-6 of the other", seg(0, 0, 4, 0), seg(1, 5e-7, 2, -5e-7), {false, false, false, false}, false, 0, 0},
        {"zero length", seg(5, 5, 5, 5), seg(0, 0, 1, 0), {false, false, false, false}, false, 0, 0},
    };
    for (LineLineCase const& c : cases) {
        for (int mode = 0; mode < 4; ++mode) {
            // No case crosses at (-99, -99), so finding it afterwards proves that the output was
            // not written.
            CZorvGePoint2d out(-99, -99);
            bool const result = c.self.intersectWith(c.other, out, static_cast<Mode>(mode), 1e-9);
            EXPECT_EQ(result, c.expected[mode]) << c.name << ", mode " << mode;
            // The crossing of the infinite lines is written whatever the mode answers.
            if (c.hasPoint)
                EXPECT_POINT_NEAR(out, c.x, c.y, 1e-12);
            else
                EXPECT_POINT_NEAR(out, -99, -99, 0);
        }
    }
}

TEST(GeLine2dIntersect, UnknownModeGivesNothing)
{
    // These segments cross at (1, 1) in modes 0 to 3, so the false answer can come only from the
    // mode.
    CZorvGePoint2d out;
    EXPECT_FALSE(seg(0, 0, 2, 2).intersectWith(seg(0, 2, 2, 0), out, static_cast<Mode>(4), 1e-9));
}

TEST(GeLine2dIntersect, ListFormAppendsAndLeavesTheListOnFailure)
{
    std::vector<CZorvGePoint2d> points{CZorvGePoint2d(7, 7)};
    // Starts at 5 to show that a failed call leaves the count alone. On success it becomes 1, the
    // points found by that call, although the list then holds 2.
    int count = 5;
    EXPECT_FALSE(seg(0, 0, 1, 0).intersectWith(seg(0, 1, 1, 1), count, points, CZorvGeEntity2d::kBothUnbounded, 1e-9));
    EXPECT_EQ(count, 5);
    ASSERT_EQ(points.size(), 1u);
    EXPECT_TRUE(seg(0, 0, 2, 2).intersectWith(seg(0, 2, 2, 0), count, points, CZorvGeEntity2d::kOnBoth, 1e-9));
    EXPECT_EQ(count, 1);
    ASSERT_EQ(points.size(), 2u);
    EXPECT_POINT_NEAR(points[1], 1, 1, 1e-12);
}

TEST(GeLine2dIntersect, ArcFormClearsTheListAndSwapsTheModes)
{
    // The quarter above the x axis. The line x = 0.5 meets the full circle at y = 0.866 and y =
    // -0.866, but only the upper point is on the arc, hence a count of 1.
    CZorvGeCircArc2d quarter(CZorvGePoint2d(0, 0), 1.0, 0.0, std::numbers::pi / 2, CZorvGeVector2d::kXAxis, false);
    CZorvGeLine2d shortLine = seg(0.5, -2, 0.5, -1.5); // its extension crosses the arc at (0.5, 0.866)
    std::vector<CZorvGePoint2d> points{CZorvGePoint2d(7, 7)};
    int count = 0;
    EXPECT_FALSE(shortLine.intersectWith(quarter, count, points, CZorvGeEntity2d::kOnBoth, 1e-6));
    EXPECT_TRUE(points.empty());
    // Mode 1 extends the line, so the point on the arc counts.
    EXPECT_TRUE(shortLine.intersectWith(quarter, count, points, CZorvGeEntity2d::kThisUnbounded, 1e-6));
    ASSERT_EQ(count, 1);
    EXPECT_POINT_NEAR(points[0], 0.5, std::sqrt(0.75), 1e-9);
    // Extending the arc to a full circle does not help: the segment stays between y = -2 and -1.5,
    // below the circle's lowest point at -1.
    EXPECT_FALSE(shortLine.intersectWith(quarter, count, points, CZorvGeEntity2d::kArgUnbounded, 1e-6));
}

TEST(GeLine2dOn, StrictToleranceAgainstInclusiveEquality)
{
    CZorvGeLine2d line = seg(0, 0, 1, 0);
    // The distance must be strictly less than the tolerance, so with 0 even a point exactly on the
    // segment is refused. isEqualTo below accepts a distance equal to its tolerance.
    EXPECT_EQ(line.isOn(CZorvGePoint2d(0.5, 0), 0.0), 0);
    EXPECT_EQ(line.isOn(CZorvGePoint2d(0.5, 0.5), 0.5), 0);
    EXPECT_EQ(line.isOn(CZorvGePoint2d(0.5, 0.4999), 0.5), 1);
    EXPECT_TRUE(line.isEqualTo(seg(0, 0, 1, 0.5), 0.5));
    EXPECT_FALSE(line.isEqualTo(seg(1, 0, 0, 0), 0.5)); // no reversal
}

TEST(GeLine2dDirection, ColinearMeansOppositeSenseAndParallelTheSameSense)
{
    CZorvGeLine2d line = seg(0, 0, 2, 1);
    // Its direction is (-4, -2), the reverse of (2, 1), and it does not lie on the first line:
    // isColinearTo looks at direction alone and not at position.
    CZorvGeLine2d reversedElsewhere = seg(14, 8, 10, 6);
    CZorvGeLine2d parallelCopy = seg(0, 5, 4, 7);
    EXPECT_TRUE(line.isColinearTo(reversedElsewhere, 1e-9));
    EXPECT_FALSE(line.isParallelTo(reversedElsewhere, 1e-9));
    EXPECT_FALSE(line.isColinearTo(parallelCopy, 1e-9));
    EXPECT_TRUE(line.isParallelTo(parallelCopy, 1e-9));
    // The directions (2, 1) and (-1, 2) have the dot product -2 + 2 = 0.
    EXPECT_TRUE(line.isPerpendicularTo(seg(0, 0, -1, 2), 1e-9));
}

TEST(GeLine2dClosest, PointBeyondAnEndGivesThatEnd)
{
    CZorvGeLine2d line = seg(0, 0, 4, 0);
    // The foot of the perpendicular is at x = -3, so the result is held at the start; in the next
    // check x = 9 is held at 4.
    EXPECT_POINT_NEAR(line.closestPointTo(CZorvGePoint2d(-3, 2), 0), 0, 0, 0);
    EXPECT_POINT_NEAR(line.closestPointTo(CZorvGePoint2d(9, -2), 0), 4, 0, 0);
    EXPECT_POINT_NEAR(line.closestPointTo(CZorvGePoint2d(1, 3), 0), 1, 0, 0);
    EXPECT_DOUBLE_EQ(line.distanceTo(CZorvGePoint2d(1, 3), 0), 3.0);
}

TEST(GeLine2dClosest, SegmentToSegment)
{
    // The returned point lies on the segment that is called, and q receives its partner on the
    // argument.
    CZorvGePoint2d q;
    // Parallel: all candidates tie at distance 1, the first inserted wins.
    EXPECT_POINT_NEAR(seg(0, 0, 2, 0).closestPointTo(seg(0, 1, 2, 1), q, 0), 0, 0, 0);
    EXPECT_POINT_NEAR(q, 0, 1, 0);
    // Crossing: the crossing point on both.
    EXPECT_POINT_NEAR(seg(0, 0, 2, 2).closestPointTo(seg(0, 2, 2, 0), q, 0), 1, 1, 1e-12);
    EXPECT_POINT_NEAR(q, 1, 1, 1e-12);
    // A foot of the other's end on this segment.
    EXPECT_POINT_NEAR(seg(0, 0, 4, 0).closestPointTo(seg(3, 1, 5, 4), q, 0), 3, 0, 1e-12);
    EXPECT_POINT_NEAR(q, 3, 1, 0);
    EXPECT_DOUBLE_EQ(seg(0, 0, 4, 0).distanceTo(seg(3, 1, 5, 4), 0), 1.0);
}

TEST(GeLine2dClosest, SegmentToArc)
{
    CZorvGeCircArc2d circle(CZorvGePoint2d(0, 0), 1.0);
    CZorvGePoint2d q;
    // The nearest points lie on the perpendicular through the centre: (0, 2) on the segment and
    // (0, 1) on the circle.
    CZorvGePoint2d onLine = seg(-2, 2, 2, 2).closestPointTo(circle, q, 0);
    EXPECT_POINT_NEAR(onLine, 0, 2, 1e-12);
    EXPECT_POINT_NEAR(q, 0, 1, 1e-12);
    // A crossing answers with the crossing.
    onLine = seg(0, 0, 3, 0).closestPointTo(circle, q, 0);
    EXPECT_POINT_NEAR(q, 1, 0, 1e-9);
    EXPECT_POINT_NEAR(onLine, 1, 0, 1e-9);
}

TEST(GeLine2dParams, PointsAndParametersAlongTheSegment)
{
    CZorvGeLine2d line = seg(0, 0, 10, 0);
    // Distances past the end are held at the end, but negative ones run on before the start, as
    // the next check shows.
    EXPECT_POINT_NEAR(line.pointAtDist(25), 10, 0, 0);
    EXPECT_POINT_NEAR(line.pointAtDist(-2), -2, 0, 0);
    // Parameters are not held to the segment: 2 gives twice the length from the start.
    EXPECT_POINT_NEAR(line.pointAtParam(2), 20, 0, 0);
    EXPECT_DOUBLE_EQ(line.paramAtPoint(CZorvGePoint2d(5, 0), 1e-6), 0.5);
    // The point is 1 away from the line with a tolerance of 0.5, and -1 reports that it is not on
    // it.
    EXPECT_DOUBLE_EQ(line.paramAtPoint(CZorvGePoint2d(5, 1), 0.5), -1.0);
    // No such refusal here: the answer is the straight distance from the start, the root of 25 +
    // 1.
    EXPECT_DOUBLE_EQ(line.distAtPoint(CZorvGePoint2d(5, 1), 0.5), std::sqrt(26.0));
    EXPECT_DOUBLE_EQ(line.length(0.2, 0.7, 1e-9), 5.0);
    // A line measures a reversed pair like the forward one, whereas the shared body used by the
    // polyline gives 0. Code that swaps the parameters must know which curve it has.
    EXPECT_DOUBLE_EQ(line.length(0.7, 0.2, 1e-9), 5.0);
    EXPECT_DOUBLE_EQ(line.length(0.7, 1.2, 1e-9), 0.0);
    EXPECT_DOUBLE_EQ(line.curvatureAtParam(0.3), 0.0);
    EXPECT_DOUBLE_EQ(CZorvGeLine2d::kXAxis.startPoint().distanceTo(CZorvGeLine2d::kXAxis.endPoint()), 1.0);
    EXPECT_POINT_NEAR(CZorvGeLine2d::kYAxis.endPoint(), 0, 1, 0);
}

// A direction (x, y) gives the normal (y, -x), so travel along +x points to -y and travel along +y
// to +x.
TEST(GeLine2dNormal, PointsToTheRightOfTravel)
{
    EXPECT_VECTOR_NEAR(seg(0, 0, 1, 0).normalAtParam(0.3), 0, -1, 1e-15);
    // The point (9, 9) is not on the line and still yields the normal, which is the same all along
    // a line.
    EXPECT_VECTOR_NEAR(seg(0, 0, 0, 1).normalAtPoint(CZorvGePoint2d(9, 9), 0), 1, 0, 1e-15);
}

TEST(GeLine2dPerp, PerpendicularLineAndVector)
{
    CZorvGeLine2d perp;
    seg(0, 0, 1, 0).getPerpLine(CZorvGePoint2d(5, 0), perp);
    // The perpendicular reaches 1e9 to each side of the given point and starts on the side of the
    // normal. The point (5, 0) may lie beyond the segment's end at 1.
    EXPECT_POINT_NEAR(perp.startPoint(), 5, -1e9, 0);
    EXPECT_POINT_NEAR(perp.endPoint(), 5, 1e9, 0);

    CZorvGeLine2d line = seg(0, 0, 4, 0);
    CZorvGePoint2d p(7, 3); // beyond the end: the infinite line's foot still counts
    CZorvGeVector2d v;
    EXPECT_TRUE(line.perpVecFromPoint(p, v, 1e-9));
    // The vector runs from the foot (7, 0) to the point (7, 3).
    EXPECT_VECTOR_NEAR(v, 0, 3, 1e-12);
}

TEST(GeLine2dOffset, MovesTowardsThePickPoint)
{
    CZorvGeLine2d line = seg(0, 0, 10, 0);
    CZorvGePoint2d pick(5, 2);
    // A distance of 0 means the pick point's own distance from the line, here 2.
    EXPECT_TRUE(line.offset(pick, 0));
    EXPECT_POINT_NEAR(line.startPoint(), 0, 2, 1e-12);
    EXPECT_POINT_NEAR(line.endPoint(), 10, 2, 1e-12);

    CZorvGeLine2d away = seg(0, 0, 10, 0);
    CZorvGePoint2d below(3, -1);
    // The pick point is below, but the negative distance turns the side round, so the line moves
    // up by 4.
    away.offset(below, -4);
    EXPECT_POINT_NEAR(away.startPoint(), 0, 4, 1e-12);
}

TEST(GeLine2dOverlap, CommonPartOfOppositeSegments)
{
    // On success overlap hands over a new line that the caller must delete; each result goes into
    // a unique_ptr before the pointer is used again.
    CZorvGeLine2d* result = nullptr;
    ASSERT_TRUE(seg(0, 0, 4, 0).overlap(seg(3, 0, 1, 0), result, 1e-9));
    std::unique_ptr<CZorvGeLine2d> inside(result);
    EXPECT_TRUE(*inside == seg(3, 0, 1, 0));

    result = nullptr;
    ASSERT_TRUE(seg(0, 0, 4, 0).overlap(seg(6, 0, 2, 0), result, 1e-9));
    std::unique_ptr<CZorvGeLine2d> partial(result);
    // The shared part of 0 to 4 and 6 to 2 is 2 to 4. It runs in the argument's direction, from 4
    // down to 2.
    EXPECT_TRUE(*partial == seg(4, 0, 2, 0));

    // Cleared first, so that a null pointer at the end shows that neither failing call wrote to
    // it.
    result = nullptr;
    EXPECT_FALSE(seg(0, 0, 4, 0).overlap(seg(1, 0, 3, 0), result, 1e-9)); // same sense
    EXPECT_FALSE(seg(0, 0, 4, 0).overlap(seg(9, 0, 6, 0), result, 1e-9)); // no common part
    EXPECT_EQ(result, nullptr);
}

TEST(GeLine2dTransform, TransformsMoveBothEnds)
{
    CZorvGeLine2d line = seg(1, 0, 2, 0);
    line.rotateBy(std::numbers::pi / 2, CZorvGePoint2d(0, 0));
    EXPECT_POINT_NEAR(line.startPoint(), 0, 1, 1e-15);
    EXPECT_POINT_NEAR(line.endPoint(), 0, 2, 1e-15);
    // Reflection in y = 3 takes the start from (0, 1) to (0, 5).
    line.mirror(seg(0, 3, 1, 3));
    EXPECT_POINT_NEAR(line.startPoint(), 0, 5, 1e-12);
    line.translateBy(CZorvGeVector2d(1, 1));
    // Scaling comes after the shift, so the shift is scaled too: (0, 5) becomes (1, 6) and then
    // (2, 12). The other order would give (1, 11).
    line.scaleBy(2, CZorvGePoint2d(0, 0));
    EXPECT_POINT_NEAR(line.startPoint(), 2, 12, 1e-12);
}

// Each point takes 20 bytes: x at 0, y at 8 and the extra word at 16. The second point starts at
// 20, so its y is at 28.
TEST(GeLine2dRecord, FortyBytesWithEachPointsWord)
{
    CZorvGePoint2d a(1.5, -2), b(3, 4);
    a.extra = 0xA1B2C3D4u;
    b.extra = 7;
    CZorvGeLine2d line(a, b);
    CMemFile file;
    line.save(&file);
    std::vector<BYTE> const& bytes = file.Data();
    ASSERT_EQ(bytes.size(), kZorvGeLine2dRecordSize);
    EXPECT_EQ(zorvtest::fieldAt<double>(bytes, 0), 1.5);
    EXPECT_EQ(zorvtest::fieldAt<std::uint32_t>(bytes, 16), 0xA1B2C3D4u);
    EXPECT_EQ(zorvtest::fieldAt<double>(bytes, 28), 4.0);

    // Saving leaves the position at the end of the file, so it must go back before reading.
    file.SeekToBegin();
    CZorvGeLine2d back;
    back.read(&file);
    EXPECT_FALSE(file.HadShortRead());
    EXPECT_TRUE(back == line);
    // The extra words are checked on their own, so the test does not depend on whether line
    // equality looks at them.
    EXPECT_EQ(back.startPoint().extra, 0xA1B2C3D4u);
    EXPECT_EQ(back.endPoint().extra, 7u);
}
