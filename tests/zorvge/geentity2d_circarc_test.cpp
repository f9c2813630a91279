// The circular arc: constructions, angle conventions, measures, transforms, conversions, record.
#include "geentity2d_test_helpers.h"

#include "mfc/atltypes.h"
#include "zorvge/geentity2d/zorvgecircarc2d.h"
#include "zorvge/geentity2d/zorvgeline2d.h"
#include "zorvge/geentity2d/zorvgepolyline2d.h"
#include "zorvge/gemath/zorvge.h"
#include "zorvge/gemath/zorvgematrix2d.h"

#include <cmath>
#include <numbers>

namespace {

using ZorvGe::kPi;
using zorvtest::arcOf;

// The arc takes its angles in radians; this lets the tests state them in degrees.
double deg(double d)
{
    return d * kPi / 180.0;
}

} // namespace

TEST(GeCircArc2dBasics, DefaultIsTheUnitCircle)
{
    CZorvGeCircArc2d arc;
    EXPECT_DOUBLE_EQ(arc.length(), 2 * kPi);
    // The bulge is the tangent of a quarter of the sweep. For a full circle that is tan(pi / 2),
    // which is huge but finite because kPi is rounded, so the same expression serves as the
    // expected value.
    EXPECT_DOUBLE_EQ(arc.bulge(), std::tan(kPi / 2));
    EXPECT_DOUBLE_EQ(arcOf(3, 1.0, 1.0).length(), 6 * kPi); // zero sweep is a full circle
    EXPECT_EQ(arc.type(), ZorvGe::kCircArc2d);
}

TEST(GeCircArc2dBasics, ClockwiseArcsAreStoredWithTheirEndsExchanged)
{
    // The last argument asks for a clockwise arc from 0.5 to 1.5. The same points are covered
    // counter-clockwise from 1.5 to 0.5, and that is how it is stored.
    CZorvGeCircArc2d arc(CZorvGePoint2d(1, 1), 2, 0.5, 1.5, CZorvGeVector2d::kXAxis, true);
    EXPECT_DOUBLE_EQ(arc.startAng(), 1.5);
    EXPECT_DOUBLE_EQ(arc.endAng(), 0.5);
    arc.set(CZorvGePoint2d(0, 0), 4);
    EXPECT_DOUBLE_EQ(arc.startAng(), 1.5); // set(centre, radius) keeps the angles
    EXPECT_DOUBLE_EQ(arc.radius(), 4);
    // The setter adds a whole turn to a negative angle: -pi / 2 becomes 1.5 pi.
    arc.setStartAngle(-kPi / 2);
    EXPECT_DOUBLE_EQ(arc.startAng(), 1.5 * kPi);
}

TEST(GeCircArc2dConstruct, ThreePointsInEitherOrderGiveTheSameArc)
{
    CZorvGePoint2d const a(1, 0), b(0, 1), c(-1, 0);
    // Both orders pass through (0, 1), so both describe the upper half. The stored arc runs
    // counter-clockwise from 0 to pi and does not remember which end was given first.
    for (CZorvGeCircArc2d const& arc : {CZorvGeCircArc2d(a, b, c), CZorvGeCircArc2d(c, b, a)}) {
        EXPECT_POINT_NEAR(arc.center(), 0, 0, 1e-9);
        EXPECT_NEAR(arc.radius(), 1, 1e-9);
        EXPECT_NEAR(arc.startAng(), 0, 1e-9);
        EXPECT_NEAR(arc.endAng(), kPi, 1e-9);
    }
}

TEST(GeCircArc2dConstruct, CollinearPointsReportFailureAndKeepTheCentre)
{
    // A centre away from the origin makes it visible that a refused set() leaves it in place. Of
    // the radius only finiteness is asked, so do not rely on it after a failure.
    CZorvGeCircArc2d arc(CZorvGePoint2d(5, 5), 2.0);
    EXPECT_FALSE(arc.set(CZorvGePoint2d(0, 0), CZorvGePoint2d(1, 1), CZorvGePoint2d(2, 2)));
    EXPECT_POINT_NEAR(arc.center(), 5, 5, 0);
    EXPECT_TRUE(std::isfinite(arc.radius()));
    // Two equal points do not fix a circle either.
    EXPECT_FALSE(arc.set(CZorvGePoint2d(1, 1), CZorvGePoint2d(1, 1), CZorvGePoint2d(3, 3)));
    EXPECT_POINT_NEAR(arc.center(), 5, 5, 0);
    EXPECT_FALSE(arc.set(CZorvGePoint2d(0, 0), CZorvGePoint2d(4, 0), 0.0, true)); // bulge 0
    EXPECT_POINT_NEAR(arc.center(), 5, 5, 0);
    // A refused construction must not spoil the object: the next valid one works as usual.
    EXPECT_TRUE(arc.set(CZorvGePoint2d(1, 0), CZorvGePoint2d(0, 1), CZorvGePoint2d(-1, 0)));
    EXPECT_POINT_NEAR(arc.center(), 0, 0, 1e-9);

    CZorvGeCircArc2d fresh(CZorvGePoint2d(0, 0), CZorvGePoint2d(1, 0), CZorvGePoint2d(2, 0));
    EXPECT_POINT_NEAR(fresh.center(), 0, 0, 0); // a new arc keeps the origin
}

TEST(GeCircArc2dConstruct, BulgePlusAndMinusOne)
{
    // A bulge of 1 is tan(pi / 4), so the sweep is pi: a half circle, counter-clockwise from (1,
    // 0) to (-1, 0).
    CZorvGeCircArc2d upper(CZorvGePoint2d(1, 0), CZorvGePoint2d(-1, 0), 1.0, true);
    EXPECT_POINT_NEAR(upper.center(), 0, 0, 1e-9);
    EXPECT_NEAR(upper.startAng(), 0, 1e-9);
    EXPECT_NEAR(upper.endAng(), kPi, 1e-9);
    EXPECT_NEAR(upper.bulge(), 1, 1e-9);

    // A negative bulge goes clockwise, here from (1, 0) through (0, -1). It is stored
    // counter-clockwise, so the start is now the second point given, at angle pi, and the middle
    // is still (0, -1).
    CZorvGeCircArc2d lower(CZorvGePoint2d(1, 0), CZorvGePoint2d(-1, 0), -1.0, true);
    EXPECT_NEAR(lower.startAng(), kPi, 1e-9);
    EXPECT_NEAR(lower.endAng(), 0, 1e-9);
    EXPECT_POINT_NEAR(lower.startPoint(), -1, 0, 1e-9);
    EXPECT_POINT_NEAR(lower.pointAtParam(0.5), 0, -1, 1e-9);

    // A quarter bulge: tan(pi / 8) from (2, 0) to (0, 2) about the origin.
    CZorvGeCircArc2d quarter(CZorvGePoint2d(2, 0), CZorvGePoint2d(0, 2), std::tan(kPi / 8), true);
    EXPECT_POINT_NEAR(quarter.center(), 0, 0, 1e-9);
    EXPECT_NEAR(quarter.radius(), 2, 1e-9);
}

TEST(GeCircArc2dConstruct, ArcsPassThroughTheirPointsAtAnyScale)
{
    struct Case {
        CZorvGePoint2d p1, p2, p3;
    } const cases[] = {
        {CZorvGePoint2d(0.3, 0.7), CZorvGePoint2d(1.9, 2.3), CZorvGePoint2d(3.1, -0.4)},
        {CZorvGePoint2d(1234.567, -89.01), CZorvGePoint2d(1700.25, 300.5), CZorvGePoint2d(2000.3, 500.77)},
        {CZorvGePoint2d(1e5 + 0.1, 2e5), CZorvGePoint2d(1e5 + 40.7, 2e5 + 13.3), CZorvGePoint2d(1e5 + 90.2, 2e5 - 5.5)},
    };
    for (Case const& c : cases) {
        CZorvGeCircArc2d arc;
        ASSERT_TRUE(arc.set(c.p1, c.p2, c.p3));
        // Rounding errors grow with the radius and with the distance from the origin, so the
        // allowance does too. In the last row the points are about 2.2e5 away, which gives about
        // 2.2e-7 here and 2.2e-4 after the factor 1e3. A fixed tolerance would be too strict there
        // or too loose for the first row.
        double const scale = 1e-12 * (1.0 + arc.radius() + c.p1.distanceTo(CZorvGePoint2d(0, 0)));
        for (CZorvGePoint2d const& p : {c.p1, c.p2, c.p3})
            EXPECT_NEAR(arc.center().distanceTo(p), arc.radius(), 1e3 * scale);
        // The arc from p1 to p3 with a bulge ends on both points too.
        CZorvGeCircArc2d bulged(c.p1, c.p3, 0.37, true);
        EXPECT_NEAR(bulged.center().distanceTo(c.p1), bulged.radius(), 1e3 * scale);
        EXPECT_NEAR(bulged.center().distanceTo(c.p3), bulged.radius(), 1e3 * scale);
        EXPECT_EQ(bulged.isOn(c.p3, 1e-9), 1);
    }
}

TEST(GeCircArc2dOn, AngularMarginAcrossZero)
{
    // The span crosses zero, so the stored start is greater than the end, and a plain comparison
    // of angles would reject the angle 0 in its middle.
    CZorvGeCircArc2d arc = arcOf(1, deg(350), deg(10));
    auto at = [](double a) { return CZorvGePoint2d(std::cos(a), std::sin(a)); };
    EXPECT_EQ(arc.isOn(at(0), 1e-9), 1);
    EXPECT_EQ(arc.isOn(at(kPi), 1e-9), 0);
    // Past the end of the span an angular margin applies that does not come from the 1e-9 passed
    // in: 0.0009 radians is accepted, 0.0011 is not.
    EXPECT_EQ(arc.isOn(at(deg(10) + 0.0009), 1e-9), 1);
    EXPECT_EQ(arc.isOn(at(deg(10) + 0.0011), 1e-9), 0);
    // 0.0625 and 1.0625 are exact in binary, so the difference equals the tolerance exactly and
    // shows that the limit itself is included.
    EXPECT_EQ(arc.isOn(CZorvGePoint2d(1.0625, 0), 0.0625), 1); // radial difference equal to tol
    EXPECT_EQ(arc.isOn(CZorvGePoint2d(1.125, 0), 0.0625), 0);
}

TEST(GeCircArc2dParams, ParametersAndDistances)
{
    CZorvGeCircArc2d quarter = arcOf(2, 0, kPi / 2);
    EXPECT_DOUBLE_EQ(quarter.paramAtPoint(quarter.endPoint(), 1e-9), 1.0);
    EXPECT_DOUBLE_EQ(quarter.paramAtPoint(quarter.startPoint(), 1e-9), 0.0);
    // A point outside the span gives -1, and distAtPoint gives that times the length. Neither is a
    // usable position, so test for a negative result.
    EXPECT_DOUBLE_EQ(quarter.paramAtPoint(CZorvGePoint2d(-2, 0), 1e-9), -1.0);
    EXPECT_DOUBLE_EQ(quarter.distAtPoint(CZorvGePoint2d(-2, 0), 1e-9), -quarter.length());
    EXPECT_POINT_NEAR(quarter.pointAtParam(0.5), std::sqrt(2.0), std::sqrt(2.0), 1e-12);
    // The quarter of radius 2 has length pi, so a distance of pi / 2 is its middle. The parameters
    // 0.25 to 0.75 below cover the same half length.
    EXPECT_POINT_NEAR(quarter.pointAtDist(kPi / 2), std::sqrt(2.0), std::sqrt(2.0), 1e-12);
    EXPECT_NEAR(quarter.length(0.25, 0.75, 1e-9), kPi / 2, 1e-12);
    // A range that starts below 0 measures 0; it is not cut to the valid part.
    EXPECT_DOUBLE_EQ(quarter.length(-0.25, 0.75, 1e-9), 0.0);

    CZorvGeCircArc2d full;
    CZorvGeCircArc2d half = arcOf(1, 0, kPi);
    // A full circle wraps round: 0.9 + 0.3 = 1.2 becomes 0.2. An open arc stops at its end, so the
    // half gives 1.
    EXPECT_NEAR(full.paramAtDist(0.9, 0.3 * full.length(), true, 1e-6), 0.2, 1e-12);
    EXPECT_DOUBLE_EQ(half.paramAtDist(0.9, 0.3 * half.length(), true, 1e-6), 1.0);
    // With false the step goes backwards: 0.1 - 0.3 = -0.2 becomes 0.8 on the circle and stops at
    // 0 on the half.
    EXPECT_NEAR(full.paramAtDist(0.1, 0.3 * full.length(), false, 1e-6), 0.8, 1e-12);
    EXPECT_DOUBLE_EQ(half.paramAtDist(0.1, 0.3 * half.length(), false, 1e-6), 0.0);
}

TEST(GeCircArc2dNormal, OutwardRadialAndRadiusAsCurvature)
{
    CZorvGeCircArc2d arc = arcOf(5, 0, kPi, CZorvGePoint2d(1, 1));
    // The middle of the upper half points straight up from the centre, so the offset of the centre
    // to (1, 1) must not show in the normal.
    EXPECT_VECTOR_NEAR(arc.normalAtParam(0.5), 0, 1, 1e-12);
    // The value returned is the radius, 5, and not its reciprocal. The point passed next is not on
    // the arc, yet the answer is the same.
    EXPECT_DOUBLE_EQ(arc.curvatureAtParam(0.3), 5.0);
    EXPECT_DOUBLE_EQ(arc.curvatureAtPoint(CZorvGePoint2d(0, 0), 0), 5.0);
}

TEST(GeCircArc2dTransform, RotationReducesWholeTurns)
{
    CZorvGeCircArc2d arc = arcOf(1, 0, kPi / 2);
    // A turn of 3 pi takes the angles to 3 pi and 3.5 pi, and one whole turn is then removed from
    // both, which keeps the sweep.
    arc.rotateBy(3 * kPi, CZorvGePoint2d(0, 0));
    EXPECT_NEAR(arc.startAng(), kPi, 1e-12);
    EXPECT_NEAR(arc.endAng(), 1.5 * kPi, 1e-12);

    // A full circle looks the same after turning about its own centre, and its angles stay exactly
    // 0 and 2 pi. Reducing them separately could make both 0.
    CZorvGeCircArc2d full;
    full.rotateBy(1.0, CZorvGePoint2d(0, 0));
    EXPECT_DOUBLE_EQ(full.startAng(), 0.0);
    EXPECT_DOUBLE_EQ(full.endAng(), 2 * kPi);
}

TEST(GeCircArc2dTransform, RotationAgainstAStoredNegativeAngleEnds)
{
    // A whole-turn reduction in the sense of the rotation alone would never end here.
    CZorvGeCircArc2d arc = arcOf(1, -7.0, -6.5);
    // The angles become -6.9 and -6.4, and one turn is added to each, giving about -0.62 and
    // -0.12. They may stay negative, as long as they are within one turn of zero.
    arc.rotateBy(0.1, CZorvGePoint2d(0, 0));
    EXPECT_NEAR(arc.startAng(), -6.9 + 2 * kPi, 1e-12);
    EXPECT_NEAR(arc.endAng(), -6.4 + 2 * kPi, 1e-12);
    // About 159155 whole turns have to come off here.
    CZorvGeCircArc2d huge = arcOf(1, 1e6, 1e6 + 1);
    huge.rotateBy(0.5, CZorvGePoint2d(0, 0));
    EXPECT_LE(std::fabs(huge.startAng()), 2 * kPi);
}

TEST(GeCircArc2dTransform, MirrorKeepsTheArcCounterClockwise)
{
    CZorvGeCircArc2d arc = arcOf(1, 0, kPi / 2);
    // The mirror image of 0 to 90 degrees is 270 to 360. Negating the angles reverses the
    // direction, so the ends must also be exchanged, or the arc would become the other three
    // quarters of the circle. The end is stored as 0, not as 2 pi.
    arc.mirror(CZorvGeLine2d::kXAxis);
    EXPECT_NEAR(arc.startAng(), 1.5 * kPi, 1e-12);
    EXPECT_NEAR(arc.endAng(), 0, 1e-12);

    CZorvGeCircArc2d full;
    full.mirror(CZorvGeLine2d::kXAxis);
    EXPECT_DOUBLE_EQ(full.startAng(), 0);
    EXPECT_DOUBLE_EQ(full.endAng(), 2 * kPi);
}

TEST(GeCircArc2dTransform, ScaleAndMove)
{
    CZorvGeCircArc2d arc = arcOf(1, 0, 1, CZorvGePoint2d(1, 1));
    // An arc has one radius, so with unequal factors it takes the x factor, 2, while the centre is
    // scaled by both to (2, 3).
    arc.scaleBy(2, 3, CZorvGePoint2d(0, 0));
    EXPECT_DOUBLE_EQ(arc.radius(), 2);
    EXPECT_POINT_NEAR(arc.center(), 2, 3, 0);
    arc.translateBy(CZorvGeVector2d(-2, -3));
    EXPECT_POINT_NEAR(arc.center(), 0, 0, 0);
    // A rotation matrix turns both angles by the same quarter, so the sweep of 1 stays.
    arc.transformBy(CZorvGeMatrix2d::rotation(kPi / 2, CZorvGePoint2d(0, 0)));
    EXPECT_NEAR(arc.startAng(), kPi / 2, 1e-12);
    EXPECT_NEAR(arc.endAng(), kPi / 2 + 1, 1e-12);
}

TEST(GeCircArc2dConvert, PolylineForms)
{
    CZorvGePolyline2d pl;
    // The circle becomes two half circles, each with bulge 1 = tan(pi / 4). The closed flag is
    // what gives the second bulge a segment, the one back to (1, 0).
    CZorvGeCircArc2d().asPolyline(pl, 0);
    ASSERT_EQ(pl.numVerts(), 2u);
    CZorvGePoint2d p;
    pl.getPointAt(0, p);
    EXPECT_POINT_NEAR(p, 1, 0, 0);
    pl.getPointAt(1, p);
    EXPECT_POINT_NEAR(p, -1, 0, 0);
    EXPECT_DOUBLE_EQ(pl.getBulgeAt(0), 1.0);
    EXPECT_DOUBLE_EQ(pl.getBulgeAt(1), 1.0);
    EXPECT_TRUE(pl.isClosed());

    // The second argument turns the sign of the bulges, so the same circle is described clockwise.
    CZorvGeCircArc2d().asPolyline(pl, 1);
    EXPECT_DOUBLE_EQ(pl.getBulgeAt(0), -1.0);

    CZorvGePolyline2d part;
    // A partial arc needs one segment: the bulge is tan(pi / 8) for a sweep of pi / 2, the
    // polyline stays open, and the last vertex, with no segment after it, has bulge 0.
    arcOf(1, 0, kPi / 2).asPolyline(part, 1);
    ASSERT_EQ(part.numVerts(), 2u);
    EXPECT_NEAR(part.getBulgeAt(0), -std::tan(kPi / 8), 1e-12);
    EXPECT_DOUBLE_EQ(part.getBulgeAt(1), 0.0);
    EXPECT_FALSE(part.isClosed());
}

TEST(GeCircArc2dConvert, InsidePointThroughThePolylineForm)
{
    // The polyline form has just two vertices, and straight lines between them enclose nothing, so
    // the bulges have to count. (0.2, 0.9) is 0.92 from the centre and (0.9, 0.9) is 1.27.
    CZorvGeCircArc2d circle(CZorvGePoint2d(0, 0), 1.0);
    CZorvGePoint2d in(0.2, 0.9), out(0.9, 0.9);
    EXPECT_TRUE(circle.isInsidePoint(in));
    EXPECT_FALSE(circle.isInsidePoint(out));
}

TEST(GeCircArc2dConvert, DisplayVertices)
{
    // The list starts with a stray point, and the size of 3 below shows that it is cleared first.
    std::vector<CPoint> pts{CPoint(9, 9)};
    arcOf(10, 0, kPi / 2).getGrVertexArray(pts, 8, 2.0);
    // Steps of pi / 4 from 0 while below pi / 2, then the end.
    ASSERT_EQ(pts.size(), 3u);
    EXPECT_EQ(pts[0], CPoint(20, 0));
    // The factor 2 scales the radius to 20 before conversion to whole units: 20 * cos(pi / 4) =
    // 14.14 becomes 14.
    EXPECT_EQ(pts[1], CPoint(14, 14));
    EXPECT_EQ(pts[2], CPoint(0, 20));
    // A negative step count does not fail; two points are returned.
    arcOf(10, 0, kPi / 2).getGrVertexArray(pts, -3, 1.0);
    EXPECT_EQ(pts.size(), 2u);
}

TEST(GeCircArc2dRecord, FortyFourBytesRadiusFirst)
{
    CZorvGePoint2d centre(3, 4);
    // The extra field travels with the centre point, so it is set to a value that can be
    // recognised in the record.
    centre.extra = 0x55u;
    CZorvGeCircArc2d arc(centre, 2.5, 0.25, 1.75, CZorvGeVector2d::kXAxis, false);
    CMemFile file;
    arc.save(&file);
    std::vector<BYTE> const& bytes = file.Data();
    // Radius and two angles take 24 bytes, the centre 16 and its extra field 4, which makes 44
    // with the extra at offset 40. The order is the file format, so moving a field would make
    // stored arcs unreadable.
    ASSERT_EQ(bytes.size(), kZorvGeCircArc2dRecordSize);
    EXPECT_EQ(zorvtest::fieldAt<double>(bytes, 0), 2.5);
    EXPECT_EQ(zorvtest::fieldAt<double>(bytes, 8), 0.25);
    EXPECT_EQ(zorvtest::fieldAt<double>(bytes, 16), 1.75);
    EXPECT_EQ(zorvtest::fieldAt<double>(bytes, 24), 3.0);
    EXPECT_EQ(zorvtest::fieldAt<std::uint32_t>(bytes, 40), 0x55u);

    // Saving leaves the position at the end of the file, so it must be rewound before reading.
    file.SeekToBegin();
    CZorvGeCircArc2d back;
    back.read(&file);
    EXPECT_FALSE(file.HadShortRead());
    EXPECT_TRUE(back == arc);
    // Checked by itself, so the test does not depend on whether operator== looks at the extra
    // field.
    EXPECT_EQ(back.center().extra, 0x55u);
}
