// The elliptical arc: its polyline, angles, transforms, offset and intersections.
#include "geentity2d_test_helpers.h"

#include "mfc/atltypes.h"
#include "zorvge/geentity2d/zorvgecircarc2d.h"
#include "zorvge/geentity2d/zorvgeelliparc2d.h"
#include "zorvge/geentity2d/zorvgeline2d.h"
#include "zorvge/geentity2d/zorvgepolyline2d.h"
#include "zorvge/gemath/zorvge.h"

#include <cfloat>
#include <cmath>
#include <numbers>

namespace {

using ZorvGe::kPi;

// Checks elliptical arcs mainly through the polyline of circular arcs that getGePolyline builds,
// whose vertices lie on the ellipse at steps of 7.2 degrees of eccentric angle. The angles given
// to the arc are polar ones and are converted to eccentric ones for its points. The helper takes
// the major axis at angle phi and the minor axis a quarter turn further, so the tests can tell
// values in the ellipse's own frame from values in the plane. Later tests change the radii, angles
// and axes and then look at the resulting end points.
CZorvGeEllipArc2d ellipse(CZorvGePoint2d c, double a, double b, double start, double end, double phi = 0.0)
{
    return CZorvGeEllipArc2d(c, CZorvGeVector2d(std::cos(phi), std::sin(phi)),
                             CZorvGeVector2d(-std::sin(phi), std::cos(phi)), a, b, start, end);
}

CZorvGePoint2d vertexAt(CZorvGePolyline2d const& pl, unsigned int i)
{
    CZorvGePoint2d p;
    pl.getPointAt(i, p);
    return p;
}

} // namespace

TEST(GeEllipArc2d, DefaultIsTheUnitCircleWithFiftyOneVertices)
{
    CZorvGeEllipArc2d e;
    EXPECT_EQ(e.type(), ZorvGe::kEllipArc2d);
    CZorvGePolyline2d pl;
    ASSERT_TRUE(e.getGePolyline(pl));
    // A full turn of 360 / 7.2 = 50 arcs needs 51 vertices, the last one repeating the first.
    ASSERT_EQ(pl.numVerts(), 51u);
    EXPECT_POINT_NEAR(vertexAt(pl, 0), 1, 0, 1e-12);
    EXPECT_POINT_NEAR(vertexAt(pl, 50), 1, 0, 1e-12);
    EXPECT_NEAR(e.length(), 2 * kPi, 1e-9);
    for (unsigned int i = 0; i < 51; ++i)
        EXPECT_NEAR(vertexAt(pl, i).asVector().length(), 1.0, 1e-12);
    // The radii are equal, so their difference is 0, and the comparison is strict: a tolerance of
    // 0 fails even for a perfect circle.
    EXPECT_FALSE(e.isCircular(0.0));
    EXPECT_TRUE(e.isCircular(1e-9));
}

TEST(GeEllipArc2d, QuarterArcHasThirteenVerticesAndEndsAtItsEndPoint)
{
    CZorvGeEllipArc2d e = ellipse(CZorvGePoint2d(0, 0), 2.0, 1.0, 0.0, kPi / 2);
    EXPECT_POINT_NEAR(e.startPoint(), 2, 0, 1e-12);
    EXPECT_POINT_NEAR(e.endPoint(), 0, 1, 1e-12);
    CZorvGePolyline2d pl;
    e.getGePolyline(pl);
    // 90 / 7.2 = 12.5, so there are 12 arcs and 13 vertices. Eleven arcs take 7.2 degrees each up
    // to 79.2, and the last goes straight on to 90.
    ASSERT_EQ(pl.numVerts(), 13u);
    EXPECT_POINT_NEAR(vertexAt(pl, 0), 2, 0, 1e-12);
    EXPECT_POINT_NEAR(vertexAt(pl, 12), 0, 1, 1e-12);
    // Vertex k at eccentric angle 7.2 degrees * k; every arc runs counter-clockwise.
    for (unsigned int k = 0; k < 12; ++k) {
        double const t = k * 4 * kPi / 100;
        EXPECT_POINT_NEAR(vertexAt(pl, k), 2 * std::cos(t), std::sin(t), 1e-12);
        EXPECT_GT(pl.getBulgeAt(k), 0.0);
    }
    // The last arc, which takes the remaining 3.6 degrees, still passes through the ellipse
    // point at its middle.
    CZorvGeCircArc2d last;
    pl.getArcSegAt(11, last);
    // The middle of the last arc in eccentric angle, between 79.2 and 90 degrees. This arc is 10.8
    // degrees wide, its own 7.2 and the 3.6 left over, so its bulge must differ from what a normal
    // step gives.
    double const mid = (11 * 4 * kPi / 100 + kPi / 2) / 2;
    EXPECT_NEAR(last.distanceTo(CZorvGePoint2d(2 * std::cos(mid), std::sin(mid)), 1e-9), 0.0, 1e-9);
    // The arc's length is a quarter of the ellipse's.
    EXPECT_NEAR(e.length(), 2.4221105, 1e-5);
}

TEST(GeEllipArc2d, ShortArcStartsAtItsStartPoint)
{
    CZorvGeEllipArc2d e = ellipse(CZorvGePoint2d(1, 1), 3.0, 2.0, 0.1, 0.15);
    CZorvGePolyline2d pl;
    e.getGePolyline(pl);
    // The span is shorter than one step: about 0.074 radians of eccentric angle against 0.126.
    // Only the two end points remain.
    ASSERT_EQ(pl.numVerts(), 2u);
    CZorvGePoint2d const s = e.startPoint(), q = e.endPoint();
    // startPoint and endPoint leave out the centre, so it is added here before comparing with the
    // vertices.
    EXPECT_POINT_NEAR(vertexAt(pl, 0), s.x + 1, s.y + 1, 1e-12);
    EXPECT_POINT_NEAR(vertexAt(pl, 1), q.x + 1, q.y + 1, 1e-12);
    // The polyline joins the two vertices by an arc, which must be longer than the chord. The
    // missing centre does not matter for a distance.
    EXPECT_GT(e.length(), s.distanceTo(q));
}

TEST(GeEllipArc2d, StartPointIsLocalAndAnglesWrapThroughZero)
{
    CZorvGeEllipArc2d e = ellipse(CZorvGePoint2d(10, 10), 3.0, 1.0, 0.0, 2 * kPi, kPi / 2);
    // Neither the centre (10, 10) nor the quarter turn of the axes is applied: the result is the
    // major radius along the local x axis.
    EXPECT_POINT_NEAR(e.startPoint(), 3, 0, 1e-12);
    EXPECT_NEAR(e.length(), 13.3648932, 1e-4);

    // The end angle is smaller than the start angle, so the arc goes on through zero, from (0, -1)
    // over (2, 0) to (0, 1). The point (-2, 0) is on the half left out.
    CZorvGeEllipArc2d w = ellipse(CZorvGePoint2d(0, 0), 2.0, 1.0, 3 * kPi / 2, kPi / 2);
    CZorvGePolyline2d pl;
    w.getGePolyline(pl);
    EXPECT_POINT_NEAR(vertexAt(pl, 0), 0, -1, 1e-12);
    EXPECT_POINT_NEAR(vertexAt(pl, pl.numVerts() - 1), 0, 1, 1e-12);
    EXPECT_EQ(w.isOn(CZorvGePoint2d(2, 0), 1e-9), 1);
    EXPECT_EQ(w.isOn(CZorvGePoint2d(-2, 0), 1e-9), 0);
}

TEST(GeEllipArc2d, EccentricAnglesOfPolarAngles)
{
    // The point at a polar angle lies on the ray at that angle, axis directions below zero
    // included.
    CZorvGeEllipArc2d e = ellipse(CZorvGePoint2d(0, 0), 2.0, 1.0, 0.0, 2 * kPi);
    for (double theta : {0.3, 1.2, 2.0, 3.5, 5.0, -kPi / 2, -kPi, kPi / 2, 3 * kPi / 2}) {
        // Only the start angle matters in this loop. With radii 2 and 1, the polar angle 0.3 has
        // the eccentric angle atan(2 tan 0.3), about 0.554.
        e.setAngles(theta, 2 * kPi);
        CZorvGePoint2d const p = e.startPoint();
        // Taking atan2 on both sides brings the angles into one range: 3.5 comes back as 3.5 - 2
        // pi, about -2.78, for the point and the expected value alike.
        EXPECT_NEAR(std::atan2(p.y, p.x), std::atan2(std::sin(theta), std::cos(theta)), 1e-12) << theta;
        EXPECT_NEAR(p.x * p.x / 4 + p.y * p.y, 1.0, 1e-12) << theta;
        // For negative angles only the point is checked, not the value of startEllAng.
        if (theta < 0.0)
            continue;
        double const E = e.startEllAng();
        EXPECT_NEAR(2 * std::cos(E), p.x, 1e-12) << theta;
        EXPECT_NEAR(std::sin(E), p.y, 1e-12) << theta;
    }
}

TEST(GeEllipArc2d, ConstructorsAndEquality)
{
    // The axes are brought to unit length, and the negative radius becomes positive by turning its
    // axis round: (2, 0) with -2 ends as (-1, 0) with 2.
    CZorvGeEllipArc2d neg(CZorvGePoint2d(0, 0), CZorvGeVector2d(2, 0), CZorvGeVector2d(0, 3), -2.0, 1.0);
    EXPECT_DOUBLE_EQ(neg.majorRadius(), 2.0);
    EXPECT_VECTOR_NEAR(neg.majorAxis(), -1, 0, 0);
    EXPECT_VECTOR_NEAR(neg.minorAxis(), 0, 1, 0);
    EXPECT_DOUBLE_EQ(neg.startAng(), 0.0);
    EXPECT_DOUBLE_EQ(neg.endAng(), 0.0);

    CZorvGeCircArc2d arc(CZorvGePoint2d(1, 2), 3.0, 0.5, 2.0, CZorvGeVector2d::kXAxis, false);
    CZorvGeEllipArc2d fromArc(arc);
    // The constructor and set() disagree on direction for the same arc: the first gives a
    // counter-clockwise ellipse, the second a clockwise one. Replacing one by the other changes
    // the flag.
    EXPECT_FALSE(fromArc.isClockWise());
    CZorvGeEllipArc2d set;
    set.set(arc);
    EXPECT_TRUE(set.isClockWise());
    CZorvGeEllipArc2d got;
    arc.getEllipse(got);
    EXPECT_DOUBLE_EQ(got.majorRadius(), 3.0);
    EXPECT_DOUBLE_EQ(got.startAng(), 0.5);
    EXPECT_TRUE(got == fromArc);
    got = arc;
    EXPECT_TRUE(got == fromArc);
    // The radius 3 times the sweep 2.0 - 0.5.
    EXPECT_NEAR(fromArc.length(), 3.0 * 1.5, 1e-6);

    CZorvGeEllipArc2d copy(set);
    EXPECT_TRUE(copy == set);
    EXPECT_TRUE(copy.isEqualTo(static_cast<CZorvGeEntity2d const&>(set), 0.0));
    // An entity of another class is never equal, however large the tolerance.
    EXPECT_FALSE(copy.isEqualTo(static_cast<CZorvGeEntity2d const&>(CZorvGeLine2d()), 1.0));
    copy.setMinorRadius(2.95);
    EXPECT_TRUE(copy != set);
    // The minor radii 2.95 and 3 differ by 0.05, inside the tolerance of 0.1.
    EXPECT_TRUE(copy.isEqualTo(set, 0.1));
}

TEST(GeEllipArc2d, Transforms)
{
    CZorvGeEllipArc2d e = ellipse(CZorvGePoint2d(1, 0), 2.0, 1.0, 0.0, 2 * kPi, kPi / 2);
    // The major axis points along y here, yet the x factor of 2 goes to the major radius. The
    // factors follow the ellipse's own axes for the radii and the plane's axes for the centre.
    e.scaleBy(2.0, 1.0, CZorvGePoint2d(0, 0));
    EXPECT_DOUBLE_EQ(e.majorRadius(), 4.0); // the major radius whatever the axis direction
    EXPECT_DOUBLE_EQ(e.minorRadius(), 1.0);
    EXPECT_POINT_NEAR(e.center(), 2, 0, 0);

    CZorvGeEllipArc2d q = ellipse(CZorvGePoint2d(0, 0), 2.0, 1.0, 0.0, kPi / 2);
    q.mirror(CZorvGeLine2d(CZorvGePoint2d(0, 0), CZorvGePoint2d(1, 0)));
    // Mirroring turns the angles 0 to 90 degrees into -90 to 0. Start and end swap roles so that
    // the arc still runs counter-clockwise.
    EXPECT_DOUBLE_EQ(q.startAng(), -kPi / 2);
    EXPECT_DOUBLE_EQ(q.endAng(), 0.0);
    CZorvGePolyline2d pl;
    q.getGePolyline(pl);
    EXPECT_POINT_NEAR(vertexAt(pl, 0), 0, -1, 1e-12);
    EXPECT_POINT_NEAR(vertexAt(pl, pl.numVerts() - 1), 2, 0, 1e-12);

    CZorvGeEllipArc2d full = ellipse(CZorvGePoint2d(0, 0), 2.0, 1.0, 0.0, 2 * kPi);
    full.mirror(CZorvGeLine2d(CZorvGePoint2d(0, 1), CZorvGePoint2d(1, 2)));
    // A full ellipse keeps 0 and 2 pi. Negated and swapped like those of an arc, its angles would
    // become -2 pi and 0.
    EXPECT_DOUBLE_EQ(full.startAng(), 0.0);
    EXPECT_DOUBLE_EQ(full.endAng(), 2 * kPi);

    CZorvGeEllipArc2d r = ellipse(CZorvGePoint2d(1, 0), 2.0, 1.0, 0.0, 2 * kPi);
    r.rotateBy(kPi / 2, CZorvGePoint2d(0, 0));
    EXPECT_POINT_NEAR(r.center(), 0, 1, 1e-12);
    EXPECT_VECTOR_NEAR(r.majorAxis(), 0, 1, 1e-12);
    // The centre has moved to (0, 1) and the major axis points along y, so the tip lies 2 above
    // it.
    EXPECT_EQ(r.isOn(CZorvGePoint2d(0, 3), 1e-9), 1);
    r.translateBy(CZorvGeVector2d(1, 1));
    EXPECT_EQ(r.isOn(CZorvGePoint2d(1, 4), 1e-9), 1);
}

TEST(GeEllipArc2d, OffsetChangesTheRadii)
{
    CZorvGeEllipArc2d e = ellipse(CZorvGePoint2d(0, 0), 2.0, 1.0, 0.0, 2 * kPi);
    CZorvGePoint2d out(0, 3);
    // The pick lies outside, so both radii grow by the distance. The result is another ellipse,
    // not the true parallel curve, which is not an ellipse.
    ASSERT_TRUE(e.offset(out, 0.5));
    EXPECT_DOUBLE_EQ(e.majorRadius(), 2.5);
    EXPECT_DOUBLE_EQ(e.minorRadius(), 1.5);
    CZorvGePoint2d in(0, 0.5);
    ASSERT_TRUE(e.offset(in, 0.5));
    EXPECT_DOUBLE_EQ(e.minorRadius(), 1.0);
    CZorvGePoint2d deep(0, 0.1);
    // The minor radius is 1 and the distance 1.0 would bring it to 0, so the offset is refused and
    // the radii stay.
    EXPECT_FALSE(e.offset(deep, 1.0)); // not below the minor radius
    EXPECT_DOUBLE_EQ(e.minorRadius(), 1.0);
    CZorvGePoint2d pick(0, 1.5);
    // With a distance of 0 the pick itself sets the amount: (0, 1.5) is 0.5 beyond the minor tip
    // at (0, 1).
    ASSERT_TRUE(e.offset(pick, 0.0)); // the pick's distance
    EXPECT_DOUBLE_EQ(e.minorRadius(), 1.5);
}

TEST(GeEllipArc2d, InsideTangentAndDisplayVertices)
{
    CZorvGeEllipArc2d e = ellipse(CZorvGePoint2d(0, 0), 2.0, 1.0, 0.0, 2 * kPi);
    // x^2 / 4 + y^2 is 0.5 for this point and 1.25 for the next, so the first is inside and the
    // second outside.
    EXPECT_TRUE(e.isInside(CZorvGePoint2d(1, 0.5), 1e-9));
    EXPECT_FALSE(e.isInside(CZorvGePoint2d(1, 1), 1e-9));
    CZorvGePoint2d inside(1, 0.5), outside(3, 0);
    EXPECT_TRUE(e.isInsidePoint(inside));
    EXPECT_FALSE(e.isInsidePoint(outside));

    CZorvGeLine2d t;
    // The tangent is taken at a point on the ellipse; a point away from it gives none.
    EXPECT_FALSE(e.tangent(CZorvGePoint2d(5, 5), t, 1e-9));
    CZorvGePoint2d const p(std::sqrt(2.0), std::sqrt(0.5));
    ASSERT_TRUE(e.tangent(p, t, 1e-3));
    // The tangent line is cut where it meets the ellipse's axes. For the point (x, y) these are
    // (a^2 / x, 0) and (0, b^2 / y), here 4 / sqrt(2) and 1 / sqrt(0.5).
    EXPECT_POINT_NEAR(t.startPoint(), 4 / std::sqrt(2.0), 0, 1e-12);
    EXPECT_POINT_NEAR(t.endPoint(), 0, 1 / std::sqrt(0.5), 1e-12);

    std::vector<CPoint> pts;
    e.getGrVertexArray(pts, 4, 10.0);
    // Four steps and the closing point. The scale of 10 turns the radii 2 and 1 into 20 and 10.
    ASSERT_EQ(pts.size(), 5u);
    EXPECT_EQ(pts[0].x, 20);
    EXPECT_EQ(pts[1].y, 10);
    EXPECT_EQ(pts[4].x, 20);
    CZorvGeEllipArc2d q = ellipse(CZorvGePoint2d(0, 0), 2.0, 1.0, 0.0, kPi / 2);
    // The count of 8 is for a full turn, so a quarter takes 2 steps and 3 points.
    q.getGrVertexArray_Arc(pts, 8, 1.0);
    ASSERT_EQ(pts.size(), 3u);
    EXPECT_EQ(pts[2].x, 0);
    EXPECT_EQ(pts[2].y, 1);
    // The array still holds three points from the call above, and a count of zero must clear them
    // rather than leave them.
    e.getGrVertexArray(pts, 0, 1.0);
    EXPECT_TRUE(pts.empty());
}

TEST(GeEllipArc2d, HugeStoredAnglesMakeOneTurn)
{
    // Coinciding end points take the stored angles; a span of many turns is one turn.
    CZorvGeEllipArc2d e = ellipse(CZorvGePoint2d(0, 0), 2.0, 1.0, 0.0, 2 * kPi * 1e12);
    CZorvGePolyline2d pl;
    e.getGePolyline(pl);
    EXPECT_LE(pl.numVerts(), 51u);
}
