// The 3D segment: queries against points, segments and planes, parameters and its record.
#include "zorvge/curves3d/zorvgeline3d.h"
#include "zorvge/curves3d/zorvgeplane.h"

#include "mfc/afxfile.h"
#include "zorvge/gemath/zorvge.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <numbers>
#include <vector>

namespace {

using ZorvGe::kPi;

// EXPECT_NEAR accepts a difference equal to the tolerance, so passing 0 asks for exact
// coordinates. The default leaves room for rounding in computed points.
void expectLinePointNear(CZorvGePoint3d const& p, double x, double y, double z, double tol = 1e-12)
{
    EXPECT_NEAR(p.x, x, tol);
    EXPECT_NEAR(p.y, y, tol);
    EXPECT_NEAR(p.z, z, tol);
}

CZorvGeLine3d segment(double x0, double y0, double z0, double x1, double y1, double z1)
{
    return CZorvGeLine3d(CZorvGePoint3d(x0, y0, z0), CZorvGePoint3d(x1, y1, z1));
}

// Starting at the origin with length 10, this segment has parameter t at x = 10t, so the expected
// values below can be read off directly: distance 3 is parameter 0.3.
const CZorvGeLine3d kTenAlongX(CZorvGePoint3d(0, 0, 0), CZorvGePoint3d(10, 0, 0));

} // namespace

TEST(ZorvGeLine3d, ConstructionAndAccess)
{
    // A vector as second argument is an offset from the start, not an end point: (1, 1, 1) + (2,
    // 0, 0) gives (3, 1, 1).
    const CZorvGeLine3d byVector(CZorvGePoint3d(1, 1, 1), CZorvGeVector3d(2, 0, 0));
    expectLinePointNear(byVector.end(), 3, 1, 1, 0);
    EXPECT_TRUE(byVector.isKindOf(ZorvGe::kLine3d));
    EXPECT_EQ(byVector.type(), ZorvGe::kLine3d);
    EXPECT_EQ(CZorvGeLine3d().type(), ZorvGe::kLine3d);
    expectLinePointNear(CZorvGeLine3d().end(), 0, 0, 0, 0);

    CZorvGeLine3d l;
    l.set(CZorvGePoint3d(0, 0, 0), CZorvGePoint3d(0, 0, 4));
    EXPECT_EQ(l.length(), 4.0);
    expectLinePointNear(l.midPoint(), 0, 0, 2, 0);
    // direction() is end minus start at full length, here (0, 0, 4), not a unit vector. Adding it
    // to the origin turns it into a point the helper can check.
    expectLinePointNear(CZorvGePoint3d::kOrigin + l.direction(), 0, 0, 4, 0);
    l.setStart(CZorvGePoint3d(0, 0, 1)).setEnd(CZorvGePoint3d(0, 0, 2));
    CZorvGePoint3d s, e;
    l.getPoints(s, e);
    expectLinePointNear(s, 0, 0, 1, 0);
    expectLinePointNear(e, 0, 0, 2, 0);
    l.set(CZorvGePoint3d(1, 0, 0), CZorvGeVector3d(0, 1, 0));
    expectLinePointNear(l.end(), 1, 1, 0, 0);
}

TEST(ZorvGeLine3d, EqualityOfLinesAndOfEntities)
{
    const CZorvGeLine3d a(CZorvGePoint3d(0, 0, 0), CZorvGePoint3d(1, 0, 0));
    const CZorvGeLine3d b(CZorvGePoint3d(5, 5, 5), CZorvGePoint3d(6, 0, 0));
    const CZorvGeLine3d reversed(CZorvGePoint3d(1, 0, 0), CZorvGePoint3d(0, 0, 0));
    // As entities only the kinds are compared.
    EXPECT_TRUE(static_cast<CZorvGeEntity3d const&>(a) == static_cast<CZorvGeEntity3d const&>(b));
    EXPECT_FALSE(static_cast<CZorvGeEntity3d const&>(a) != static_cast<CZorvGeEntity3d const&>(b));
    // Without the casts the line's own operator is chosen, and that one compares the end points.
    // The static type of the operands therefore decides what equality means.
    EXPECT_FALSE(a == b);
    EXPECT_TRUE(a != b);
    // Start is compared with start and end with end, so the same segment run backwards is a
    // different line.
    EXPECT_FALSE(a == reversed);
    EXPECT_TRUE(a == CZorvGeLine3d(CZorvGePoint3d(0, 0, 1e-8), CZorvGePoint3d(1, 0, 0)));
    // Both end points are off by exactly 0.5, so a difference equal to the tolerance still counts
    // as equal. isOn() treats its limit the other way.
    EXPECT_TRUE(a.isEqualTo(CZorvGeLine3d(CZorvGePoint3d(0, 0, 0.5), CZorvGePoint3d(1, 0.5, 0)), 0.5));
    EXPECT_FALSE(a.isEqualTo(reversed, 0.5));
}

TEST(ZorvGeLine3d, CopyAndAssignThroughTheBase)
{
    const CZorvGeLine3d a(CZorvGePoint3d(1, 2, 3), CZorvGePoint3d(4, 5, 6));
    std::unique_ptr<CZorvGeEntity3d> copy(static_cast<CZorvGeEntity3d const&>(a).copy());
    ASSERT_NE(copy, nullptr);
    ASSERT_TRUE(copy->isKindOf(ZorvGe::kLine3d));
    EXPECT_TRUE(static_cast<CZorvGeLine3d&>(*copy) == a);

    CZorvGeLine3d target;
    static_cast<CZorvGeEntity3d&>(target) = static_cast<CZorvGeEntity3d const&>(a);
    EXPECT_TRUE(target == a);
    static_cast<CZorvGeEntity3d&>(target) = static_cast<CZorvGeEntity3d const&>(target);
    EXPECT_TRUE(target == a);
}

TEST(ZorvGeLine3d, PointQueries)
{
    // The foot of the perpendicular would be at x = -5, before the start, so the distance is taken
    // to (0, 0, 0): sqrt(25 + 9). Likewise (13, 4, 0) is measured to the end: sqrt(9 + 16) = 5.
    EXPECT_DOUBLE_EQ(kTenAlongX.distanceTo(CZorvGePoint3d(-5, 3, 0), 0.001), std::sqrt(34.0));
    EXPECT_DOUBLE_EQ(kTenAlongX.distanceTo(CZorvGePoint3d(5, 3, 0), 0.001), 3.0);
    EXPECT_DOUBLE_EQ(kTenAlongX.distanceTo(CZorvGePoint3d(13, 4, 0), 0.001), 5.0);
    expectLinePointNear(kTenAlongX.closestPointTo(CZorvGePoint3d(12, 0, 0), 0.001), 10, 0, 0, 0);
    expectLinePointNear(kTenAlongX.closestPointTo(CZorvGePoint3d(-1, 1, 0), 0.001), 0, 0, 0, 0);
    expectLinePointNear(kTenAlongX.closestPointTo(CZorvGePoint3d(4, 1, 1), 0.001), 4, 0, 0, 0);

    EXPECT_TRUE(kTenAlongX.isOn(CZorvGePoint3d(5, 0.0005, 0), 0.001));
    EXPECT_FALSE(kTenAlongX.isOn(CZorvGePoint3d(5, 0.001, 0), 0.001)); // strict
    // Because the comparison is strict, a tolerance of zero rejects even a point exactly on the
    // segment: 0 < 0 is false.
    EXPECT_FALSE(kTenAlongX.isOn(CZorvGePoint3d(5, 0, 0), 0.0));

    CZorvGeLine3d line = kTenAlongX;
    CZorvGePoint3d p(3, 4, 0);
    CZorvGeVector3d v(7, 7, 7);
    // The vector runs from the point to its foot on the line, (3, 4, 0) to (3, 0, 0), hence -4.
    // The sevens would show a result that was never written.
    EXPECT_TRUE(line.perpVecFromPoint(p, v, 0.001));
    expectLinePointNear(CZorvGePoint3d::kOrigin + v, 0, -4, 0, 0);
    CZorvGePoint3d beyond(11, 4, 0);
    CZorvGeVector3d untouched(7, 7, 7);
    // The foot at x = 11 lies past the end, so the call fails and leaves the vector as it was.
    EXPECT_FALSE(line.perpVecFromPoint(beyond, untouched, 0.001));
    expectLinePointNear(CZorvGePoint3d::kOrigin + untouched, 7, 7, 7, 0);

    CZorvGeLine3d perp;
    // Here the line counts as unbounded, unlike in perpVecFromPoint(): the foot (20, 0, 0) is well
    // past the end. The result starts at the foot and ends at the given point.
    kTenAlongX.getPerpLine(CZorvGePoint3d(20, 3, 0), perp);
    expectLinePointNear(perp.start(), 20, 0, 0, 0);
    expectLinePointNear(perp.end(), 20, 3, 0, 0);
    CZorvGePlane plane;
    // The normal is the segment's full direction (10, 0, 0), and d = -(10 * 3) = -30 puts the
    // plane through the point.
    kTenAlongX.getPerpPlane(CZorvGePoint3d(3, 1, 1), plane);
    EXPECT_EQ(plane.a, 10.0);
    EXPECT_EQ(plane.d, -30.0);
}

TEST(ZorvGeLine3d, ClosestPointsOfTwoSegments)
{
    struct Case {
        CZorvGeLine3d other;
        CZorvGePoint3d onThis, onOther;
    };
    // The skew case shows why clamping one side is not enough. The unbounded lines meet at (13, 0,
    // 0), so this segment clamps to x = 10. The nearest point of the other must then be found
    // again: its start (12, 0, -1) is sqrt(5) away, while (13, 0, 0) would be 3 away.
    const Case cases[] = {
        // Crossing above the middle.
        {segment(5, -1, 2, 5, 1, 2), {5, 0, 0}, {5, 0, 2}},
        // The other segment's foot lies before the start.
        {segment(-3, -1, 0, -3, 1, 0), {0, 0, 0}, {-3, 0, 0}},
        // Past the end, skew.
        {segment(12, 0, -1, 14, 0, 1), {10, 0, 0}, {12, 0, -1}},
        // Parallel and overlapping: not unique; one pair at the least distance.
        {segment(2, 1, 0, 4, 1, 0), {2, 0, 0}, {2, 1, 0}},
        // Parallel, beyond the end.
        {segment(12, 1, 0, 14, 1, 0), {10, 0, 0}, {12, 1, 0}},
        // Parallel, running the other way before the start.
        {segment(-2, 0, 3, -6, 0, 3), {0, 0, 0}, {-2, 0, 3}},
        // The other segment is a single point.
        {segment(3, 2, 0, 3, 2, 0), {3, 0, 0}, {3, 2, 0}},
        {segment(-3, 2, 0, -3, 2, 0), {0, 0, 0}, {-3, 2, 0}},
    };
    for (const Case& c : cases) {
        CZorvGePoint3d onOther;
        const CZorvGePoint3d onThis = kTenAlongX.closestPointTo(c.other, onOther, 1e-12);
        expectLinePointNear(onThis, c.onThis.x, c.onThis.y, c.onThis.z, 1e-9);
        expectLinePointNear(onOther, c.onOther.x, c.onOther.y, c.onOther.z, 1e-9);
        // The distance must be that of the returned pair, so the two queries cannot drift apart.
        EXPECT_NEAR(kTenAlongX.distanceTo(c.other, 1e-12), onThis.distanceTo(onOther), 1e-9);
    }
    // This segment a single point.
    const CZorvGeLine3d point = segment(3, 2, 0, 3, 2, 0);
    CZorvGePoint3d onOther;
    // A segment of no length has no direction, and a parameter found by dividing by its squared
    // length would be 0 / 0. The point itself must come back, with its foot on the other segment.
    expectLinePointNear(point.closestPointTo(kTenAlongX, onOther, 1e-12), 3, 2, 0, 0);
    expectLinePointNear(onOther, 3, 0, 0, 0);
    EXPECT_DOUBLE_EQ(point.distanceTo(kTenAlongX, 1e-12), 2.0);
}

TEST(ZorvGeLine3d, DirectionTests)
{
    const CZorvGeLine3d same(CZorvGePoint3d(0, 5, 0), CZorvGePoint3d(3, 5, 0));
    const CZorvGeLine3d reverse(CZorvGePoint3d(3, 5, 0), CZorvGePoint3d(0, 5, 0));
    const CZorvGeLine3d up(CZorvGePoint3d(0, 5, 0), CZorvGePoint3d(0, 5, 3));
    // The sense of direction separates the two queries: the line running along +x passes only
    // isParallelTo(), the one running along -x only isColinearTo().
    EXPECT_TRUE(kTenAlongX.isParallelTo(same, 1e-9));
    EXPECT_FALSE(kTenAlongX.isColinearTo(same, 1e-9));
    EXPECT_FALSE(kTenAlongX.isParallelTo(reverse, 1e-9));
    EXPECT_TRUE(kTenAlongX.isColinearTo(reverse, 1e-9));
    // Only directions matter here; the two segments do not touch, as the other one stands at y =
    // 5.
    EXPECT_TRUE(kTenAlongX.isPerpendicularTo(up, 1e-9));
}

TEST(ZorvGeLine3d, PlaneIntersection)
{
    using I = CZorvGeEntity3d::Intersect;
    const I modes[] = {CZorvGeEntity3d::kOnBoth, CZorvGeEntity3d::kThisUnbounded, CZorvGeEntity3d::kArgUnbounded,
                       CZorvGeEntity3d::kBothUnbounded};
    const CZorvGeLine3d through(CZorvGePoint3d(0, 0, -1), CZorvGePoint3d(0, 0, 1));
    const CZorvGeLine3d above(CZorvGePoint3d(0, 0, 1), CZorvGePoint3d(0, 0, 2));
    for (I mode : modes) {
        CZorvGePoint3d out(9, 9, 9);
        EXPECT_TRUE(through.intersectWith(CZorvGePlane::kXYPlane, out, mode, 1e-9));
        expectLinePointNear(out, 0, 0, 0);
        CZorvGePoint3d beyond(9, 9, 9);
        // This segment spans z = 1 to 2 and has to be extended to reach z = 0; of the four modes
        // only kThisUnbounded reports that as a hit. The point is overwritten even when the result
        // is false, so callers must go by the return value.
        EXPECT_EQ(above.intersectWith(CZorvGePlane::kXYPlane, beyond, mode, 1e-9),
                  mode == CZorvGeEntity3d::kThisUnbounded);
        expectLinePointNear(beyond, 0, 0, 0);
    }
}

TEST(ZorvGeLine3d, PlaneIntersectionWithAPlaneThatIsNotNormalised)
{
    // x + y + z = 0 meets the line x = y = 1 at z = -2, whatever the length of the normal.
    const CZorvGeLine3d vertical(CZorvGePoint3d(1, 1, -5), CZorvGePoint3d(1, 1, 5));
    // With (3, 3, 3, 0) the plane equation gives -9 at the start and 21 at the end. The parameter
    // is 9 / 30 = 0.3 and z = -5 + 0.3 * 10 = -2, as the factor 3 cancels out.
    for (const CZorvGePlane& plane : {CZorvGePlane::kNEPlane, CZorvGePlane(3, 3, 3, 0)}) {
        CZorvGePoint3d out;
        EXPECT_TRUE(vertical.intersectWith(plane, out, CZorvGeEntity3d::kOnBoth, 1e-9));
        expectLinePointNear(out, 1, 1, -2, 1e-12);
        EXPECT_NEAR(plane.signedDistanceTo(out), 0.0, 1e-12);
        CZorvGePoint3d viaPlane;
        EXPECT_TRUE(plane.intersectWith(vertical, viaPlane, 1e-9));
        expectLinePointNear(viaPlane, 1, 1, -2, 1e-12);
    }
}

TEST(ZorvGeLine3d, ParallelLineMeetsThePlaneOnlyWhenItLiesInIt)
{
    // Above or below the plane there is no crossing, whichever way the normal points.
    const CZorvGeLine3d aboveLine(CZorvGePoint3d(0, 0, 1), CZorvGePoint3d(5, 0, 1));
    const CZorvGeLine3d belowLine(CZorvGePoint3d(0, 0, -1), CZorvGePoint3d(5, 0, -1));
    const CZorvGeLine3d inPlane(CZorvGePoint3d(1, 2, 0), CZorvGePoint3d(5, 0, 0));
    // Turning the normal round swaps the signs of the two lines' distances. A test of the signed
    // distance without its absolute value would take -1 as within 1e-6 and report a crossing.
    for (const CZorvGePlane& plane : {CZorvGePlane(0, 0, 1, 0), CZorvGePlane(0, 0, -1, 0)}) {
        for (const CZorvGeLine3d* line : {&aboveLine, &belowLine}) {
            CZorvGePoint3d out(9, 9, 9);
            EXPECT_FALSE(line->intersectWith(plane, out, CZorvGeEntity3d::kOnBoth, 1e-6));
            // When there is no crossing the point is reset to the origin, so it does not keep the
            // caller's values.
            expectLinePointNear(out, 0, 0, 0, 0);
            CZorvGePoint3d viaPlane(9, 9, 9);
            EXPECT_FALSE(plane.intersectWith(*line, viaPlane, 1e-6));
        }
        CZorvGePoint3d out;
        EXPECT_TRUE(inPlane.intersectWith(plane, out, CZorvGeEntity3d::kOnBoth, 1e-6));
        // Each point of the line lies in the plane, so there is no single crossing; the start
        // point is the one returned.
        expectLinePointNear(out, 1, 2, 0, 0);
    }
}

TEST(ZorvGeLine3d, ParametersAndDistances)
{
    struct Case {
        double from, dist;
        bool forward;
        double expected;
    };
    // Parameters move by dist / 10. Going forward, 10.005 gives 1.0005, which is within the
    // tolerance and snaps to 1, while 20 gives 2 and falls back to 0. Going back, 0.2 - 0.5 = -0.3
    // gives -1, but 0.5 - 0.5005 = -0.0005 snaps to 0. The value for a step too far thus depends
    // on the direction.
    const Case cases[] = {
        {0, 5, true, 0.5},
        {0, 10.005, true, 1.0},
        {0, 20, true, 0.0}, // past 1 + tol: 0
        {0.2, 5, false, -1.0},
        {0.5, 5, false, 0.0},
        {0.5, 5.005, false, 0.0},
        {0.8, 3, false, 0.5},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(kTenAlongX.paramAtDist(c.from, c.dist, c.forward, 0.001), c.expected, 1e-12)
            << c.from << " " << c.dist;

    // The point is on the extended line but outside the segment, and -1 marks that. The same value
    // marks a point off the line in distAtPoint().
    EXPECT_EQ(kTenAlongX.paramAtPoint(CZorvGePoint3d(20, 0, 0), 0.001), -1.0);
    EXPECT_DOUBLE_EQ(kTenAlongX.paramAtPoint(CZorvGePoint3d(2.5, 0, 0), 0.001), 0.25);
    EXPECT_EQ(kTenAlongX.distAtPoint(CZorvGePoint3d(5, 1, 0), 0.001), -1.0);
    EXPECT_DOUBLE_EQ(kTenAlongX.distAtPoint(CZorvGePoint3d(7, 0, 0), 0.001), 7.0);
    EXPECT_DOUBLE_EQ(kTenAlongX.distAtParam(0.3), 3.0);
    // pointAtParam() does not clamp, so 1.5 extrapolates to x = 15. pointAtDist() does not
    // extrapolate: 40 exceeds the length and yields (0, 0, 0), which here is also the start.
    expectLinePointNear(kTenAlongX.pointAtParam(1.5), 15, 0, 0, 0);
    expectLinePointNear(kTenAlongX.pointAtDist(4), 4, 0, 0, 0);
    expectLinePointNear(kTenAlongX.pointAtDist(40), 0, 0, 0, 0);

    EXPECT_DOUBLE_EQ(kTenAlongX.length(0.2, 0.7, 1e-9), 5.0);
    EXPECT_DOUBLE_EQ(kTenAlongX.length(0.7, 0.2, 1e-9), 5.0);
    // The parameters differ by 1e-4, less than the tolerance of 1e-3, so the span counts as empty
    // and gives 0 rather than 0.001.
    EXPECT_EQ(kTenAlongX.length(0.5, 0.5 + 1e-4, 1e-3), 0.0);
    // A parameter outside 0 to 1 makes the whole result 0; it is not clamped to the part inside,
    // which would give 5.
    EXPECT_EQ(kTenAlongX.length(-0.1, 0.5, 1e-9), 0.0);
    EXPECT_EQ(kTenAlongX.length(0.5, 1.2, 1e-9), 0.0);
}

TEST(ZorvGeLine3d, Transforms)
{
    CZorvGeLine3d l(CZorvGePoint3d(1, 0, 0), CZorvGePoint3d(2, 0, 0));
    // A positive angle about z turns +x towards +y. Each later step works in place on the result
    // of the one before, so their order fixes the expected numbers.
    l.rotateBy(kPi / 2, CZorvGeVector3d::kZAxis);
    expectLinePointNear(l.start(), 0, 1, 0);
    expectLinePointNear(l.end(), 0, 2, 0);
    l.translateBy(CZorvGeVector3d(0, 0, 1));
    expectLinePointNear(l.end(), 0, 2, 1);
    l.scaleBy(2, CZorvGePoint3d::kOrigin);
    expectLinePointNear(l.end(), 0, 4, 2);
    l.scaleBy(1, 0.5, 1, CZorvGePoint3d::kOrigin);
    expectLinePointNear(l.end(), 0, 2, 2);
    l.mirror(CZorvGePlane::kXYPlane);
    expectLinePointNear(l.end(), 0, 2, -2);

    CZorvGeLine3d slope(CZorvGePoint3d(0, 0, 0), CZorvGePoint3d(1, 0, 1));
    CZorvGePlane tilted(1, 2, 3, 0);
    const CZorvGeVector3d n = slope.normalAtPlane(tilted);
    // The result is perpendicular to the plane's normal: -3.5 * 1 + 1 * 2 + 0.5 * 3 = 0. Its y is
    // exactly 1, so it is not a unit vector.
    EXPECT_NEAR(n.dotProduct(CZorvGeVector3d(tilted.a, tilted.b, tilted.c)), 0.0, 1e-12);
    EXPECT_EQ(n.y, 1.0);
    EXPECT_DOUBLE_EQ(n.x, -3.5);
    EXPECT_DOUBLE_EQ(n.z, 0.5);
}

TEST(ZorvGeLine3d, RecordIsTwoPointRecords)
{
    CMemFile file;
    CZorvGeLine3d(CZorvGePoint3d(1, 2, 3), CZorvGePoint3d(4, 5, 6)).save(&file);
    // Six doubles of 8 bytes, start before end, with no kind or header in front; whoever reads the
    // record must already know it is a line.
    ASSERT_EQ(file.Data().size(), 48u);
    double fields[6];
    std::memcpy(fields, file.Data().data(), 48);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(fields[i], i + 1.0);

    // Saving left the position at the end of the data, so reading without this would find nothing.
    file.SeekToBegin();
    CZorvGeLine3d back;
    back.read(&file);
    EXPECT_FALSE(file.HadShortRead());
    expectLinePointNear(back.end(), 4, 5, 6, 0);

    // 30 bytes hold the whole start (24) and 6 bytes of the end, too few for even one double. The
    // end therefore keeps its nines while the start is already replaced: a short read leaves a
    // mixed line, and the file's flag is what tells.
    CMemFile shortFile(std::vector<BYTE>(file.Data().begin(), file.Data().begin() + 30));
    CZorvGeLine3d partial(CZorvGePoint3d(9, 9, 9), CZorvGePoint3d(9, 9, 9));
    partial.read(&shortFile);
    EXPECT_TRUE(shortFile.HadShortRead());
    expectLinePointNear(partial.start(), 1, 2, 3, 0);
    expectLinePointNear(partial.end(), 9, 9, 9, 0);
}
