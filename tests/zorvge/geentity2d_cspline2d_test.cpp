// The cubic spline: fitting, sampling, option bits, queries, joining and offset.
#include "geentity2d_test_helpers.h"

#include "zorvge/geentity2d/csplinecurve.h"
#include "zorvge/geentity2d/zorvgecircarc2d.h"
#include "zorvge/geentity2d/zorvgecspline2d.h"
#include "zorvge/geentity2d/zorvgeline2d.h"
#include "zorvge/geentity2d/zorvgepolyline2d.h"
#include "zorvge/gemath/zorvge.h"

#include <cmath>
#include <numbers>

namespace {

using ZorvGe::kPi;

// Builds small cubic splines through known points and checks the fitted tangents, the sampled
// curve and the edits to the control points. A spline goes through two stages: the control points
// and their option bytes are set, then genCurve fits the tangents and fills curvePoints, on which
// the length, distance, parameter and intersection queries work. Tests that query the curve must
// therefore call genCurve first, and one test pins what the queries answer without it. Joining,
// resampling and offsetting change the control points themselves, so those tests also check that
// the options still match the points one to one.
CZorvGeCSpline2d cspline(std::vector<CZorvGePoint2d> const& pts, std::vector<unsigned char> const& opts = {})
{
    CZorvGeCSpline2d s(0.5);
    s.set(pts, opts);
    return s;
}

// Options are a list parallel to the control points, so an edit that touches one list must touch
// the other. Tests call this after such edits.
void expectInStep(CZorvGeCSpline2d const& s)
{
    EXPECT_EQ(s.numCtrlOptions(), s.numCtrlVerts());
}

} // namespace

// A tangent of 10, the chord itself, would run the segment at an even pace. The fit gives 11.25 at
// both ends, so the samples bunch unevenly although the curve is a straight line.
TEST(GeCSpline2d, TwoPointsUseTheTwoSweepTangents)
{
    CZorvGeCSpline2d s = cspline({{0, 0}, {10, 0}});
    ASSERT_TRUE(s.genCurve());
    ASSERT_EQ(s.startTangents().size(), 2u);
    EXPECT_VECTOR_NEAR(s.startTangents()[0], 11.25, 0, 1e-12);
    EXPECT_VECTOR_NEAR(s.startTangents()[1], 11.25, 0, 1e-12);
    EXPECT_VECTOR_NEAR(s.endTangents()[0], 11.25, 0, 1e-12);
    std::vector<CZorvGePoint2d> const& c = s.curvePoints();
    // The chord of 10 at step 0.5 gives 20 samples, plus the start point.
    ASSERT_EQ(c.size(), 21u);
    // Sample 5 of 20 is t = 0.25. The cubic weights the end point by 3t^2 - 2t^3 = 0.15625 and the
    // two tangents by 0.140625 and -0.046875, so x = 1.5625 + 0.09375 * 11.25 = 2.6171875.
    EXPECT_NEAR(c[5].x, 2.6171875, 1e-12); // t = 0.25, not 2.5
    EXPECT_NEAR(c[5].y, 0.0, 1e-12);
    EXPECT_POINT_NEAR(c.back(), 10, 0, 1e-12);
}

TEST(GeCSpline2d, SamplerCounts)
{
    CSplineCurve sampler(0.5);
    sampler.setSegment(10.7, 3.2, 0, 0, 0, 0, 0);
    // The larger component is cut to a whole number before the division: 10.7 becomes 10, and 10 /
    // 0.5 = 20. The chord's true length, about 11.17, would give 22.
    EXPECT_EQ(sampler.count(), 20);
    sampler.setSegment(0.9, -0.4, 0, 0, 0, 0, 0);
    std::vector<CZorvGePoint2d> out;
    // The sample is the start point plus the chord: (1 + 0.9, 1 - 0.4).
    EXPECT_EQ(sampler.sample(CZorvGePoint2d(1, 1), &out, true), 1); // a chord under 1: its end only
    EXPECT_POINT_NEAR(out[0], 1.9, 0.6, 1e-12);
    CSplineCurve zeroStep(0.0);
    zeroStep.setSegment(5, 0, 0, 0, 0, 0, 0);
    // A step of zero cannot divide the chord; the count of 10 for a chord of 5 is what a step of
    // 0.5 gives.
    EXPECT_EQ(zeroStep.count(), 10);
    // A huge chord is capped at kMaxSamples and a NaN one gives no samples, so neither reaches the
    // caller as an unbounded or meaningless loop count.
    sampler.setSegment(1e300, 0, 0, 0, 0, 0, 0);
    EXPECT_EQ(sampler.count(), CSplineCurve::kMaxSamples);
    sampler.setSegment(std::nan(""), 0, 0, 0, 0, 0, 0);
    EXPECT_EQ(sampler.count(), 0);
}

TEST(GeCSpline2d, ThreePointsAreSymmetricAndInterpolated)
{
    CZorvGeCSpline2d s = cspline({{0, 0}, {10, 10}, {20, 0}});
    ASSERT_TRUE(s.genCurve());
    // The points mirror about x = 10, so the tangent at the peak must be level.
    EXPECT_NEAR(s.startTangents()[1].y, 0.0, 1e-12);
    for (CZorvGePoint2d const& p : {CZorvGePoint2d(0, 0), CZorvGePoint2d(10, 10), CZorvGePoint2d(20, 0)})
        EXPECT_EQ(s.isOn(p, 1e-9), 1);
}

TEST(GeCSpline2d, ClosedSquareReturnsToItsStart)
{
    CZorvGeCSpline2d s = cspline({{0, 0}, {10, 0}, {10, 10}, {0, 10}});
    s.setClosed(true);
    ASSERT_TRUE(s.genCurve());
    // A closed spline has as many spans as points, here four, the last one running from (0, 10)
    // back to the start.
    EXPECT_EQ(s.endTangents().size(), 4u);
    EXPECT_POINT_NEAR(s.curvePoints().front(), 0, 0, 0);
    EXPECT_POINT_NEAR(s.curvePoints().back(), 0, 0, 1e-12);
    // Four spans of 20 samples each, plus the one start point: 4 * 20 + 1.
    EXPECT_EQ(s.curvePoints().size(), 81u);
}

TEST(GeCSpline2d, CornerRunsAreFittedSeparately)
{
    // Option bit 1 on the point (10, 0) makes it a corner: the fit stops there and starts anew, so
    // neither side's tangents influence the other.
    CZorvGeCSpline2d s = cspline({{0, 0}, {5, 5}, {10, 0}, {15, 5}, {20, 0}}, {0, 0, 1, 0, 0});
    ASSERT_TRUE(s.genCurve());
    std::vector<CZorvGePoint2d> const& c = s.curvePoints();
    int atCorner = 0;
    for (CZorvGePoint2d const& p : c)
        atCorner += p.distanceTo(CZorvGePoint2d(10, 0)) < 1e-12;
    // The corner ends one run and starts the next but is stored once. A second copy would put a
    // chord of zero length into the samples.
    EXPECT_EQ(atCorner, 1);
    // Each run is the same curve moved by 10.
    CZorvGeCSpline2d run = cspline({{0, 0}, {5, 5}, {10, 0}});
    run.genCurve();
    // Two runs of n samples share the corner, hence 2n - 1, and the second run starts at index n -
    // 1.
    ASSERT_EQ(c.size(), 2 * run.curvePoints().size() - 1);
    for (std::size_t i = 0; i < run.curvePoints().size(); ++i) {
        CZorvGePoint2d const& q = run.curvePoints()[i];
        EXPECT_POINT_NEAR(c[i + run.curvePoints().size() - 1], q.x + 10, q.y, 1e-12);
    }
    std::vector<unsigned long> idx;
    // This form lists only the run boundaries, here the start, the corner and the end, while
    // getControlPtIndex below has an entry for all five control points.
    s.getVertexControlPtIndex(idx);
    ASSERT_EQ(idx.size(), 3u);
    EXPECT_EQ(idx[1], run.curvePoints().size() - 1);
    s.getControlPtIndex(idx);
    EXPECT_EQ(idx.size(), 5u);

    // A run of two points between corners is straight.
    CZorvGeCSpline2d straight = cspline({{0, 0}, {5, 5}, {10, 0}, {20, 0}, {25, 5}, {30, 0}}, {0, 0, 1, 1, 0, 0});
    ASSERT_TRUE(straight.genCurve());
    // (15, 0) is the middle of the run between the corners (10, 0) and (20, 0). The bent runs on
    // both sides would pull it off the line if they were fitted together.
    EXPECT_EQ(straight.isOn(CZorvGePoint2d(15, 0), 1e-12), 1);
}

TEST(GeCSpline2d, ClosingAndOptions)
{
    CZorvGeCSpline2d s = cspline({{0, 0}, {10, 0}, {10, 10}, {0.0005, 0}}, {1, 2, 3, 2});
    // The last point lies 0.0005 from the first, so closing drops it together with its option.
    // Otherwise the closing span would have almost no length.
    s.setClosed(true);
    EXPECT_EQ(s.numCtrlVerts(), 3u);
    expectInStep(s);
    EXPECT_TRUE(s.isClosed());
    // Bit 2 marks a real control point. The options left are 1, 2 and 3, and two of them carry
    // that bit.
    EXPECT_EQ(s.numRealCtrlVerts(), 2u);
    EXPECT_TRUE(s.hasCtrlOption());

    CZorvGeCSpline2d open = cspline({{0, 0}, {10, 0}, {0.019, 0}});
    // closed() looks at the geometry, and a gap of 0.019 between the ends passes. isClosed()
    // reports the flag, which only setClosed has changed in these tests.
    EXPECT_TRUE(open.closed());
    EXPECT_FALSE(open.isClosed());

    CZorvGeCSpline2d opts = cspline({{0, 0}, {1, 0}, {2, 0}, {3, 0}}, {3, 2, 1, 2});
    // Clears bit 2 on inner points only. The ends keep 3 and 2, the inner 2 becomes 0, and the
    // inner 1 has no such bit to lose.
    opts.clearRealControl();
    EXPECT_EQ(opts.getCtrlOption(0), 3);
    EXPECT_EQ(opts.getCtrlOption(1), 0);
    EXPECT_EQ(opts.getCtrlOption(2), 1);
    EXPECT_EQ(opts.getCtrlOption(3), 2);
    // An index past the end reads as option 0.
    EXPECT_EQ(opts.getCtrlOption(9), 0);

    // Lists given out of step are kept in step.
    CZorvGeCSpline2d shortOpts = cspline({{0, 0}, {1, 0}, {2, 0}}, {2});
    expectInStep(shortOpts);
    std::vector<CZorvGePoint2d> more{{3, 0}};
    std::vector<unsigned char> none;
    shortOpts.appendCtrlPt(&more, &none);
    expectInStep(shortOpts);
    // Four points are held now, so both 9 and 4 are out of range. Index 4 is the first one past
    // the end.
    EXPECT_FALSE(shortOpts.addCtrlPt(9, CZorvGePoint2d(), 0));
    EXPECT_FALSE(shortOpts.removeCtrlPtAt(4));
}

TEST(GeCSpline2d, QueriesWithoutSamples)
{
    // genCurve is deliberately not called. The answers are -1 where a number is expected, 0 for
    // isOn even at a control point, and a zero point or vector.
    CZorvGeCSpline2d s = cspline({{0, 0}, {10, 0}});
    EXPECT_EQ(s.length(), -1.0);
    EXPECT_EQ(s.distanceTo(CZorvGePoint2d(1, 1), 1e-9), -1.0);
    EXPECT_EQ(s.isOn(CZorvGePoint2d(0, 0), 1e-9), 0);
    EXPECT_POINT_NEAR(s.pointAtParam(0.5), 0, 0, 0);
    EXPECT_VECTOR_NEAR(s.normalAtParam(0.5), 0, 0, 0);
    EXPECT_EQ(s.paramAtPoint(CZorvGePoint2d(0, 0), 1e-9), -1.0);
    std::vector<CZorvGePoint2d>* pts = nullptr;
    EXPECT_EQ(CZorvGeCSpline2d().getCurve(pts), -1);
}

TEST(GeCSpline2d, QueriesOnTheSamples)
{
    CZorvGeCSpline2d s = cspline({{0, 0}, {10, 10}, {20, 0}});
    s.genCurve();
    // Parameters this close to 1 snap to the end point: the tolerance of 0 demands exactly (20,
    // 0).
    EXPECT_POINT_NEAR(s.pointAtParam(0.9995), 20, 0, 0);
    CZorvGePolyline2d pl;
    ASSERT_TRUE(s.getGePolyline(pl));
    EXPECT_NEAR(s.length(), pl.length(), 1e-9);
    std::vector<CZorvGePoint2d> const& c = s.curvePoints();
    // At the end there is no following chord, so the normal is that of the last one.
    CZorvGeLine2d lastSeg(c[c.size() - 2], c.back());
    EXPECT_VECTOR_NEAR(s.normalAtParam(1.0), lastSeg.normalAtParam(0.5).x, lastSeg.normalAtParam(0.5).y, 1e-12);
    // The peak halves the curve by symmetry, so its share of the length is 0.5.
    EXPECT_NEAR(s.paramAtPoint(CZorvGePoint2d(10, 10), 1e-9), 0.5, 1e-9);
    EXPECT_POINT_NEAR(s.pointAtParam(0.5), 10, 10, 1e-9);
    // The queries see straight chords between samples, and these have no curvature.
    EXPECT_EQ(s.curvatureAtParam(0.3), 0.0);
    int count = 0;
    std::vector<CZorvGePoint2d> hits;
    EXPECT_TRUE(s.intersectWith(CZorvGeLine2d(CZorvGePoint2d(-5, 5), CZorvGePoint2d(25, 5)), count, hits,
                                CZorvGeEntity2d::kOnBoth, 1e-9));
    EXPECT_EQ(count, 2);
    // There is no genCurve after the move, so translateBy has to shift the samples along with the
    // control points.
    s.translateBy(CZorvGeVector2d(0, 1));
    EXPECT_EQ(s.isOn(CZorvGePoint2d(10, 11), 1e-9), 1);
}

TEST(GeCSpline2d, JoiningSplinesLinesAndArcs)
{
    int where = -1;
    // The spline ends 0.01 short of matching the line's start. The join accepts this gap, keeps
    // the spline's own point and adds only the line's far end.
    CZorvGeCSpline2d s = cspline({{0, 0}, {5, 5}, {10.01, 0}});
    CZorvGeLine2d line(CZorvGePoint2d(10, 0), CZorvGePoint2d(15, 0));
    ASSERT_TRUE(s.appendCSpline(&line, where));
    EXPECT_EQ(where, 3);
    CZorvGePoint2d p;
    unsigned char opt = 0;
    s.getCtrlPtAt(3, p, opt);
    EXPECT_POINT_NEAR(p, 15, 0, 0);
    // The new end carries both bits, corner and real control point.
    EXPECT_EQ(opt, 3);
    // This line ends where the spline starts, so its start goes in front and the reported index is
    // 0.
    CZorvGeLine2d before(CZorvGePoint2d(-3, 0), CZorvGePoint2d(0, 0));
    ASSERT_TRUE(s.appendCSpline(&before, where));
    EXPECT_EQ(where, 0);
    s.getCtrlPtAt(0, p);
    EXPECT_POINT_NEAR(p, -3, 0, 0);
    CZorvGeLine2d away(CZorvGePoint2d(50, 50), CZorvGePoint2d(60, 60));
    EXPECT_FALSE(s.appendCSpline(&away, where));

    struct ArcCase {
        double sweepDeg;
        unsigned int added;
    };
    // A long arc is replaced by several points, a short one by just its middle and its end.
    for (ArcCase c : {ArcCase{90, 6}, ArcCase{20, 2}}) {
        SCOPED_TRACE(c.sweepDeg);
        CZorvGeCSpline2d t = cspline({{-5, 0}, {0, 0}});
        // With centre (0, 5) and radius 5, the angle 1.5 pi is the point (0, 0), where the spline
        // ends.
        CZorvGeCircArc2d arc(CZorvGePoint2d(0, 5), 5.0, 1.5 * kPi, 1.5 * kPi + c.sweepDeg * kPi / 180,
                             CZorvGeVector2d::kXAxis, false);
        ASSERT_TRUE(t.appendCSpline(&arc, where));
        EXPECT_EQ(t.numCtrlVerts(), 2 + c.added);
        EXPECT_EQ(where, static_cast<int>(t.numCtrlVerts()) - 1);
        // Indices 0 and 1 are the spline's own points. Those inside the arc stay plain so that the
        // fit runs smoothly through them; only the arc's end gets option 3.
        for (unsigned int i = 2; i + 1 < t.numCtrlVerts(); ++i)
            EXPECT_EQ(t.getCtrlOption(i), 0);
        EXPECT_EQ(t.getCtrlOption(t.numCtrlVerts() - 1), 3);
        t.getCtrlPtAt(t.numCtrlVerts() - 1, p);
        EXPECT_POINT_NEAR(p, arc.endPoint().x, arc.endPoint().y, 1e-12);
        if (c.added == 2) {
            t.getCtrlPtAt(2, p);
            CZorvGePoint2d const mid = arc.pointAtParam(0.5);
            EXPECT_POINT_NEAR(p, mid.x, mid.y, 1e-12);
        }
    }

    CZorvGeCSpline2d a = cspline({{0, 0}, {5, 5}});
    CZorvGeCSpline2d b = cspline({{5, 5}, {10, 0}, {15, 5}}, {0, 2, 1});
    ASSERT_TRUE(a.appendCSpline(&b, where));
    // For a spline the reported index is that of the first point added, while for an arc above it
    // is the last. The shared point (5, 5) is kept once, so 2 + 3 points make 4.
    EXPECT_EQ(where, 2);
    EXPECT_EQ(a.numCtrlVerts(), 4u);
    EXPECT_EQ(a.getCtrlOption(2), 2);
    EXPECT_EQ(a.getCtrlOption(3), 1);
    expectInStep(a);
    // A closed spline has no free end to join at.
    b.setClosed(true);
    EXPECT_FALSE(a.appendCSpline(&b, where));
}

TEST(GeCSpline2d, AddingARealControlPoint)
{
    CZorvGeCSpline2d s = cspline({{0, 0}, {10, 10}, {20, 0}});
    s.genCurve();
    // Sample 5 lies on the first span, so the new point belongs at index 1, between (0, 0) and
    // (10, 10).
    CZorvGePoint2d const onCurve = s.curvePoints()[5];
    s.addRealControlPoint(onCurve);
    ASSERT_EQ(s.numCtrlVerts(), 4u);
    EXPECT_EQ(s.getCtrlOption(1), 2);
    s.genCurve();
    s.addRealControlPoint(CZorvGePoint2d(20, 0));
    EXPECT_EQ(s.numCtrlVerts(), 4u); // nothing lies further along
}

TEST(GeCSpline2d, ResamplingForTheOffset)
{
    struct Case {
        char const* name;
        double d;
        unsigned int points;
    };
    // The offset distance decides how finely the spans are divided: 0.01 adds ten points to the
    // three, while 100 and 0 add none.
    Case const cases[] = {{"distance beyond every span", 100.0, 3}, {"tiny distance", 0.01, 13}, {"zero", 0.0, 3}};
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        CZorvGeCSpline2d s = cspline({{0, 0}, {10, 10}, {20, 0}}, {3, 2, 3});
        s.genCurve();
        CZorvGePolyline2d out;
        ASSERT_TRUE(s.getOffsetPolyline(out, c.d));
        // The resampling is written back to the spline, so getOffsetPolyline changes the object it
        // is called on.
        EXPECT_EQ(s.numCtrlVerts(), c.points);
        EXPECT_EQ(out.numVerts(), c.points);
        expectInStep(s);
    }
}

TEST(GeCSpline2d, OffsetKeepsOptionsInStep)
{
    CZorvGeCSpline2d s = cspline({{0, 0}, {10, 10}, {20, 0}, {30, 10}}, {3, 0, 2, 3});
    s.genCurve();
    CZorvGePoint2d side(10, 20);
    ASSERT_TRUE(s.offset(side, 1.0));
    expectInStep(s);
    EXPECT_GE(s.numCtrlVerts(), 3u);
    s.genCurve();
    // A NaN or an infinity from the offset points would spread through the fit into the samples.
    for (CZorvGePoint2d const& p : s.curvePoints())
        EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));

    // An offset the polyline cannot make is reported and leaves the spline as it was.
    CZorvGeCSpline2d t = cspline({{0, 0}, {10, 10}, {20, 0}}, {3, 2, 3});
    t.genCurve();
    CZorvGeCSpline2d const before = t;
    CZorvGePoint2d pick(10, 0);
    EXPECT_FALSE(t.offset(pick, 0.0));
    // The cast picks the comparison through the base class, and the tolerance of 0 lets no control
    // point move even slightly.
    EXPECT_TRUE(t.isEqualTo(static_cast<CZorvGeEntity2d const&>(before), 0.0));
    expectInStep(t);
}
