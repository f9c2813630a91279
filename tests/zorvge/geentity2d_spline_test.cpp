// The spline with rounded corners: vertices and bulges of the rounded polyline, editing, offset.
#include "geentity2d_test_helpers.h"

#include "zorvge/geentity2d/zorvgecircarc2d.h"
#include "zorvge/geentity2d/zorvgeline2d.h"
#include "zorvge/geentity2d/zorvgepolyline2d.h"
#include "zorvge/geentity2d/zorvgespline.h"

#include <cmath>
#include <numbers>

namespace {

CZorvGeSpline spline(std::vector<CZorvGePoint2d> const& pts, double fit)
{
    CZorvGeSpline s;
    for (CZorvGePoint2d const& p : pts)
        s.appendCtrlPt(p);
    s.setFitParam(fit);
    return s;
}

struct Vertex {
    double x, y, bulge;
};

} // namespace

TEST(GeSpline, RoundedVerticesAndBulges)
{
    // A bulge is the tangent of a quarter of the arc's sweep, so a right-angled corner gives
    // tan(90 / 4 degrees), about 0.414. It is positive for a left turn and negative for a right
    // one.
    double const t = std::tan(std::numbers::pi / 8);
    struct Case {
        char const* name;
        std::vector<CZorvGePoint2d> pts;
        double fit;
        std::vector<Vertex> expected;
    };
    // The fit is the share of the leg cut off at a corner: 0.5 of 10 puts the arc from (5, 0) to
    // (10, 5). At a second corner only the rest of the leg counts, so from (10, 5) to (10, 10) the
    // cut is 0.5 * 5 = 2.5. Each inner point yields two vertices, even with a fit of zero, where
    // both fall on the corner.
    Case const cases[] = {
        {"one corner", {{0, 0}, {10, 0}, {10, 10}}, 0.5, {{0, 0, 0}, {5, 0, t}, {10, 5, 0}, {10, 10, 0}}},
        {"two corners", {{0, 0}, {10, 0}, {10, 10}, {0, 10}}, 0.5,
         {{0, 0, 0}, {5, 0, t}, {10, 5, 0}, {10, 7.5, t}, {7.5, 10, 0}, {0, 10, 0}}},
        {"right turn", {{0, 0}, {10, 0}, {10, -10}}, 0.5, {{0, 0, 0}, {5, 0, -t}, {10, -5, 0}, {10, -10, 0}}},
        {"collinear", {{0, 0}, {5, 0}, {10, 0}}, 0.5, {{0, 0, 0}, {2.5, 0, 0}, {7.5, 0, 0}, {10, 0, 0}}},
        {"fit zero", {{0, 0}, {10, 0}, {10, 10}}, 0.0, {{0, 0, 0}, {10, 0, 0}, {10, 0, 0}, {10, 10, 0}}},
        {"two points", {{0, 0}, {3, 4}}, 0.5, {{0, 0, 0}, {3, 4, 0}}},
        {"one point", {{1, 2}}, 0.5, {{1, 2, 0}}},
        {"none", {}, 0.5, {}},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        CZorvGeSpline s = spline(c.pts, c.fit);
        CZorvGePolyline2d pl;
        // Success only means that there are vertices: a single point still counts, while no points
        // give false.
        EXPECT_EQ(s.getGePolyline(pl), !c.expected.empty());
        ASSERT_EQ(pl.numVerts(), c.expected.size());
        for (unsigned int i = 0; i < pl.numVerts(); ++i) {
            SCOPED_TRACE(i);
            CZorvGePoint2d p;
            pl.getPointAt(i, p);
            EXPECT_POINT_NEAR(p, c.expected[i].x, c.expected[i].y, 1e-9);
            EXPECT_NEAR(pl.getBulgeAt(i), c.expected[i].bulge, 1e-9);
        }
    }
}

TEST(GeSpline, CornerArcIsTangentToBothLegs)
{
    CZorvGeSpline s = spline({{0, 0}, {10, 0}, {10, 10}}, 0.5);
    CZorvGePolyline2d pl;
    s.getGePolyline(pl);
    CZorvGeCircArc2d arc;
    // Segment 1 is the rounded corner itself. A centre at (5, 5) with radius 5 touches both legs
    // where they were cut, and the quarter circle adds 2.5 pi to the two straight pieces of 5.
    ASSERT_TRUE(pl.getArcSegAt(1, arc));
    EXPECT_POINT_NEAR(arc.center(), 5, 5, 1e-9);
    EXPECT_NEAR(arc.radius(), 5.0, 1e-9);
    EXPECT_NEAR(s.length(), 5 + 5 + 2.5 * std::numbers::pi, 1e-9);
}

TEST(GeSpline, EditingAndFitParameter)
{
    CZorvGeSpline s = spline({{0, 0}, {1, 0}}, 0.5);
    // The call returns true although 1.0 is not taken, so the stored value has to be read back to
    // see the effect.
    EXPECT_TRUE(s.setFitParam(1.0));
    EXPECT_DOUBLE_EQ(s.getFitParam(), 0.5);
    EXPECT_FALSE(s.removeCtrlPtAt(2));
    // An index equal to the number of points is allowed and appends; one beyond it is refused.
    EXPECT_TRUE(s.AddCtrlPt(2, CZorvGePoint2d(2, 0)));
    EXPECT_FALSE(s.AddCtrlPt(4, CZorvGePoint2d(3, 0)));
    EXPECT_EQ(s.numCtrlVerts(), 3u);
    CZorvGePoint2d p;
    EXPECT_FALSE(s.getCtrlPtAt(3, p));
    EXPECT_TRUE(s.getCtrlPtAt(2, p));
    EXPECT_POINT_NEAR(p, 2, 0, 0);
    EXPECT_FALSE(CZorvGeSpline().setPointAt(0, p));
    s.reverse();
    s.getCtrlPtAt(0, p);
    EXPECT_POINT_NEAR(p, 2, 0, 0);

    CZorvGeSpline other = s;
    EXPECT_TRUE(other == s);
    other.appendCtrlPt(CZorvGePoint2d(9, 9));
    EXPECT_TRUE(s.isEqualTo(static_cast<CZorvGeEntity2d const&>(other), 0.0)); // extra points unseen
    // The comparison goes by the points of the spline it is called on, so it is not symmetric:
    // here the fourth point has no partner.
    EXPECT_FALSE(other.isEqualTo(static_cast<CZorvGeEntity2d const&>(s), 0.0));
}

TEST(GeSpline, TransformsRebuildThePolyline)
{
    CZorvGeSpline s = spline({{0, 0}, {10, 0}, {10, 10}}, 0.5);
    s.translateBy(CZorvGeVector2d(1, 1));
    // The start of the rounded corner, (5, 0) before the shift. Asking between the two transforms
    // makes sure that a polyline built for the first is not still used after the second.
    EXPECT_EQ(s.isOn(CZorvGePoint2d(6, 1), 1e-9), 1);
    s.scaleBy(2.0, CZorvGePoint2d(0, 0));
    CZorvGePoint2d p;
    s.getCtrlPtAt(2, p);
    EXPECT_POINT_NEAR(p, 22, 22, 1e-12);
    EXPECT_EQ(s.isOn(CZorvGePoint2d(12, 2), 1e-9), 1);
}

TEST(GeSpline, OffsetTakesTheOffsetVerticesAsControlPoints)
{
    CZorvGeSpline s = spline({{0, 0}, {10, 0}, {10, 10}}, 0.5);
    CZorvGePolyline2d pl;
    s.getGePolyline(pl);
    CZorvGePoint2d inside(2, 1);
    ASSERT_TRUE(s.offset(inside, 1.0));
    // The offset runs on the rounded polyline, whose four vertices then replace the three control
    // points. The first moves up to (0, 1) and the last moves left to (9, 10), both towards the
    // given point's side.
    EXPECT_EQ(s.numCtrlVerts(), 4u);
    CZorvGePoint2d p;
    s.getCtrlPtAt(0, p);
    EXPECT_POINT_NEAR(p, 0, 1, 1e-9);
    s.getCtrlPtAt(3, p);
    EXPECT_POINT_NEAR(p, 9, 10, 1e-9);

    // An offset that leaves nothing is reported and changes nothing.
    CZorvGeSpline line = spline({{0, 0}, {10, 0}}, 0.5);
    line.getGePolyline(pl);
    CZorvGeSpline const before = line;
    CZorvGePoint2d side(5, 1);
    EXPECT_FALSE(line.offset(side, 0.0));
    EXPECT_TRUE(line == before);
}
