// The 2D polyline: vertices, bulges, widths, segment types, reversing, closing, joining,
// transforms and equality.
#include "geentity2d_test_helpers.h"

#include "zorvge/geentity2d/zorvgecircarc2d.h"
#include "zorvge/geentity2d/zorvgeline2d.h"
#include "zorvge/geentity2d/zorvgepolyline2d.h"

#include <cmath>
#include <numbers>
#include <stdexcept>

namespace {

using zorvtest::poly;
using zorvtest::V;

// A failed lookup is only a non-fatal EXPECT, so the caller still receives a point; the start
// value of (-999, -999) makes a point that was never filled in stand out in the comparison that
// follows.
CZorvGePoint2d vertex2d(CZorvGePolyline2d const& pl, unsigned int i)
{
    CZorvGePoint2d p(-999, -999);
    EXPECT_TRUE(pl.getPointAt(i, p));
    return p;
}

// Returns void because the ASSERT macro needs it. A wrong vertex count ends this helper before it
// reads past the end, but the calling test carries on with its next statement.
void expectPolylineVertices(CZorvGePolyline2d const& pl, std::initializer_list<V> expected)
{
    ASSERT_EQ(pl.numVerts(), expected.size());
    unsigned int i = 0;
    for (V const& v : expected) {
        SCOPED_TRACE(i);
        EXPECT_POINT_NEAR(vertex2d(pl, i), v.x, v.y, 1e-12);
        EXPECT_NEAR(pl.getBulgeAt(i), v.bulge, 1e-12) << "bulge " << i;
        ++i;
    }
}

} // namespace

TEST(GePolyline2dSegType, TypesByIndexAndGeometry)
{
    using P = CZorvGePolyline2d;
    // The rows sit on either side of each limit. A bulge of 0.001 still counts as straight and
    // 0.0011 does not. Neighbouring vertices 0.0005 apart coincide and those 0.001 apart form a
    // line, yet the closing segment from (0, 0.001) back to (0, 0) is expected to be coincident at
    // that same length.
    struct Case {
        char const* name;
        CZorvGePolyline2d pl;
        unsigned int index;
        P::SegType expected;
    } const cases[] = {
        {"empty", CZorvGePolyline2d(), 0, P::kEmptySeg},
        {"last of an open polyline", poly({{0, 0}, {1, 0}}), 1, P::kPointSeg},
        {"bulge 0.001 is straight", poly({{0, 0, 0.001}, {1, 0}}), 0, P::kLineSeg},
        {"bulge 0.0011 is an arc", poly({{0, 0, 0.0011}, {1, 0}}), 0, P::kArcSeg},
        {"bulge -0.5 is an arc", poly({{0, 0, -0.5}, {1, 0}}), 0, P::kArcSeg},
        {"vertices 0.0005 apart", poly({{0, 0}, {0.0005, 0}, {1, 0}}), 0, P::kCoincidentSeg},
        {"vertices 0.001 apart", poly({{0, 0}, {0.001, 0}, {1, 0}}), 0, P::kLineSeg},
        {"closing segment 0.001 long", poly({{0, 0}, {1, 0}, {1, 1}, {0, 0.001}}, true), 3, P::kCoincidentSeg},
        {"closing segment", poly({{0, 0}, {1, 0}, {1, 1}}, true), 2, P::kLineSeg},
    };
    for (Case const& c : cases)
        EXPECT_EQ(c.pl.segType(c.index), c.expected) << c.name;

    // Index 2 equals the vertex count here, so it throws, whereas index 0 of an empty polyline
    // gives kEmptySeg in the table above.
    EXPECT_THROW(poly({{0, 0}, {1, 0}}).segType(2), std::out_of_range);
    EXPECT_THROW(poly({{0, 0}, {1, 0}}).getBulgeAt(5), std::out_of_range);
}

TEST(GePolyline2dSegType, SegmentsAsLinesAndArcs)
{
    // A bulge is the tangent of a quarter of the arc's included angle, so 1 means a half circle
    // and the sign gives the direction. The bulge on a vertex shapes the segment that starts
    // there, so the -1 on the last vertex belongs to the closing segment.
    CZorvGePolyline2d pl = poly({{0, 0, 1}, {2, 0}, {2, 2, -1}}, true);
    CZorvGeCircArc2d arc;
    CZorvGeLine2d line;
    EXPECT_TRUE(pl.getArcSegAt(0, arc));
    EXPECT_POINT_NEAR(arc.center(), 1, 0, 1e-12);
    EXPECT_FALSE(pl.getLineSegAt(0, line));
    EXPECT_TRUE(pl.getLineSegAt(1, line));
    EXPECT_POINT_NEAR(line.endPoint(), 2, 2, 0);
    EXPECT_TRUE(pl.getArcSegAt(2, arc)); // the closing segment back to vertex 0
    EXPECT_FALSE(pl.getArcSegAt(3, arc));

    double local = -1;
    // Segment 1 runs from (2,0) to (2,2), so a point 0.5 up a length of 2 has the local parameter
    // 0.25.
    EXPECT_TRUE(pl.onSegAt(1, CZorvGePoint2d(2, 0.5), local, 1e-9));
    EXPECT_DOUBLE_EQ(local, 0.25);
    // On an arc segment the stored arc's own parameter.
    EXPECT_TRUE(pl.onSegAt(0, CZorvGePoint2d(1, -1), local, 1e-9));
    EXPECT_NEAR(local, 0.5, 1e-12);
    EXPECT_FALSE(pl.onSegAt(1, CZorvGePoint2d(3, 3), local, 1e-9));
    // The miss leaves the output parameter alone: 0.5 is still the value from the arc query before
    // it.
    EXPECT_NEAR(local, 0.5, 1e-12);
}

TEST(GePolyline2dVertices, WidthOrderOfAppendAndInsert)
{
    CZorvGePolyline2d pl = poly({{0, 0}});
    double s = 0, e = 0;
    // The last two arguments are start width, then end width. The insert further down takes them
    // the other way round, so swapping one call for the other silently exchanges the widths.
    pl.appendVertex(CZorvGePoint2d(1, 1), 0, 2, 3);
    ASSERT_TRUE(pl.getWidthsAt(pl.numVerts() - 1, s, e));
    EXPECT_EQ(s, 2);
    EXPECT_EQ(e, 3);
    // The same 2 and 3 read back as start 3 and end 2, because addVertexAt takes the end width
    // first.
    pl.addVertexAt(0, CZorvGePoint2d(5, 5), 0, 2, 3);
    ASSERT_TRUE(pl.getWidthsAt(0, s, e));
    EXPECT_EQ(s, 3);
    EXPECT_EQ(e, 2);
    EXPECT_TRUE(pl.hasWidth());

    unsigned int const n = pl.numVerts();
    // An index equal to the vertex count is accepted and appends. The count is then n + 1, so n +
    // 2 lies one beyond the next append position and is refused without changing the polyline.
    EXPECT_TRUE(pl.addVertexAt(n, CZorvGePoint2d(9, 9), 0, -1, -1));
    EXPECT_POINT_NEAR(vertex2d(pl, n), 9, 9, 0);
    EXPECT_FALSE(pl.addVertexAt(n + 2, CZorvGePoint2d(8, 8), 0, -1, -1));
    EXPECT_EQ(pl.numVerts(), n + 1);
    EXPECT_FALSE(pl.getWidthsAt(n + 1, s, e));
    EXPECT_FALSE(pl.setPointAt(n + 1, CZorvGePoint2d()));
}

TEST(GePolyline2dVertices, SetKeepsTheFlagAndGivesDefaults)
{
    CZorvGePolyline2d pl = poly({{0, 0}, {1, 0}, {1, 1}}, true);
    // Only points are passed, so the closed flag survives while each vertex gets bulge 0 and
    // widths of -1, the value hasWidth() does not count as a width.
    pl.set({CZorvGePoint2d(0, 0), CZorvGePoint2d(2, 0)});
    EXPECT_TRUE(pl.isClosed());
    double s = 0, e = 0;
    pl.getWidthsAt(1, s, e);
    EXPECT_EQ(s, -1.0);
    EXPECT_EQ(e, -1.0);
    EXPECT_EQ(pl.getBulgeAt(1), 0.0);
    EXPECT_FALSE(pl.hasWidth());

    // Bulges of another length than the points still leave one bulge per vertex.
    pl.set({CZorvGePoint2d(0, 0), CZorvGePoint2d(2, 0), CZorvGePoint2d(3, 0)}, std::vector<double>{0.5});
    // The single bulge goes to vertex 0 and the missing ones are filled with 0. In the opposite
    // case below, the two surplus bulges are dropped, so index 1 throws.
    ASSERT_EQ(pl.numVerts(), 3u);
    EXPECT_EQ(pl.getBulgeAt(0), 0.5);
    EXPECT_EQ(pl.getBulgeAt(2), 0.0);
    pl.set({CZorvGePoint2d(0, 0)}, std::vector<double>{0.25, 0.5, 0.75});
    EXPECT_EQ(pl.numVerts(), 1u);
    EXPECT_THROW(pl.getBulgeAt(1), std::out_of_range);
}

TEST(GePolyline2dVertices, BulgeQueries)
{
    EXPECT_TRUE(poly({{0, 0, -0.5}, {1, 0}}).hasBulges());
    // Uses the same limit as segType: a bulge of magnitude 0.001 is still straight, whatever its
    // sign.
    EXPECT_FALSE(poly({{0, 0, 0.001}, {1, 0, -0.001}}).hasBulges());
    EXPECT_TRUE(poly({{0, 0, 0.001}, {1, 0, -0.001}}).isOnlyLines());
}

TEST(GePolyline2dVertices, RemoveVertexRangesInclusive)
{
    // A last index of 0 means "just the first one", so {1, 0} takes one vertex and leaves 4.
    // Otherwise both ends are removed: {1, 2} leaves 3 and {0, 4} empties the polyline. A first
    // index outside the list, or a non-zero last index below the first, is refused and all 5 stay.
    struct Case {
        int first, last;
        bool result;
        std::size_t left;
    } const cases[] = {{1, 0, true, 4}, {1, 2, true, 3}, {2, 1, false, 5}, {5, 0, false, 5}, {-1, 0, false, 5}, {0, 4, true, 0}};
    for (Case const& c : cases) {
        CZorvGePolyline2d pl = poly({{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}});
        pl.setWidthsAt(3, 7, 8);
        EXPECT_EQ(pl.removeVertexAt(c.first, c.last), c.result) << c.first << ", " << c.last;
        EXPECT_EQ(pl.numVerts(), c.left);
        if (c.first == 1 && c.last == 2) {
            EXPECT_POINT_NEAR(vertex2d(pl, 1), 3, 0, 0);
            double s = 0, e = 0;
            pl.getWidthsAt(1, s, e); // the widths moved with their vertex
            EXPECT_EQ(s, 7);
        }
    }
}

TEST(GePolyline2dReverse, BulgesStayWithTheirSegmentsAndWidthsWithTheirIndex)
{
    CZorvGePolyline2d pl = poly({{0, 0, 1}, {1, 0, 0.5}, {2, 0, 0.3}});
    pl.setWidthsAt(0, 4, 5);
    pl.reverse();
    // The segment from (0,0) to (1,0) had bulge 1; it now runs from (1,0) to (0,0), so its bulge
    // moves to index 1 and changes sign. The final 0.3 shapes no segment of an open polyline, so
    // it stays on the last index, negated.
    expectPolylineVertices(pl, {{2, 0, -0.5}, {1, 0, -1}, {0, 0, -0.3}});
    double s = 0, e = 0;
    // Index 0 still has widths 4 and 5, although the vertex there is now (2,0) instead of (0,0).
    pl.getWidthsAt(0, s, e);
    EXPECT_EQ(s, 4);
    EXPECT_EQ(e, 5);

    // The reversed shape is the same shape: its arc passes through the same middle point.
    CZorvGePolyline2d arc = poly({{0, 0, 1}, {2, 0}});
    arc.reverse();
    CZorvGeCircArc2d seg;
    ASSERT_TRUE(arc.getArcSegAt(0, seg));
    EXPECT_TRUE(seg.isOn(CZorvGePoint2d(1, -1), 1e-9));
}

TEST(GePolyline2dReverse, ChangeStart)
{
    CZorvGePolyline2d open = poly({{0, 0, 0.5}, {1, 0}, {2, 0}});
    // An open polyline can only start at one of its ends, so an inner vertex is refused and
    // nothing changes. Choosing the last vertex reverses the polyline, which is why 0.5 comes back
    // as -0.5 on the middle vertex.
    EXPECT_FALSE(open.changeStart(1));
    expectPolylineVertices(open, {{0, 0, 0.5}, {1, 0}, {2, 0}});
    EXPECT_TRUE(open.changeStart(2));
    expectPolylineVertices(open, {{2, 0}, {1, 0, -0.5}, {0, 0, 0}});

    CZorvGePolyline2d square = poly({{0, 0, 0.1}, {1, 0, 0.2}, {1, 1, 0.3}, {0, 1, 0.4}}, true);
    square.setBulgeAt(3, 0.4); // setClosed made the closing segment tangent
    EXPECT_TRUE(square.changeStart(2));
    expectPolylineVertices(square, {{1, 1, 0.3}, {0, 1, 0.4}, {0, 0, 0.1}, {1, 0, 0.2}});

    // Closed by position only: the last vertex repeats the new first one exactly.
    CZorvGePolyline2d loop = poly({{0, 0, 0.1}, {1, 0, 0.2}, {1, 1, 0.3}, {0.001, 0, 0.4}});
    // The old last vertex (0.001, 0) only repeats (0,0), so it is dropped together with its bulge
    // 0.4. The rest rotates, and a copy of the new first vertex, bulge 0.2 included, is added at
    // the end, which keeps the count at 4.
    EXPECT_TRUE(loop.changeStart(1));
    expectPolylineVertices(loop, {{1, 0, 0.2}, {1, 1, 0.3}, {0, 0, 0.1}, {1, 0, 0.2}});

    EXPECT_FALSE(square.changeStart(4));
    EXPECT_FALSE(square.changeStart(-1));
}

TEST(GePolyline2dClose, ClosedByFlagOrPosition)
{
    // closed() accepts either the flag or ends that meet. The gap must be below 0.002: 0.0019
    // passes and 0.002 itself does not. One vertex or none also counts as closed.
    EXPECT_TRUE(poly({{0, 0}, {1, 0}, {0.0019, 0}}).closed());
    EXPECT_FALSE(poly({{0, 0}, {1, 0}, {0.002, 0}}).closed());
    EXPECT_TRUE(poly({{0, 0}, {1, 0}}, true).closed());
    EXPECT_TRUE(poly({{3, 3}}).closed());
    EXPECT_TRUE(CZorvGePolyline2d().closed());

    CZorvGePolyline2d single = poly({{0, 0, 1}});
    single.setClosed(true);
    // The flag is refused for a single vertex, so isClosed() is false here even though closed() is
    // true for such a polyline.
    EXPECT_FALSE(single.isClosed());
}

TEST(GePolyline2dClose, ClosingArcIsTangentToTheLastArc)
{
    // Two half circles make the full circle.
    CZorvGePolyline2d half = poly({{0, 0, 1}, {2, 0, 0.25}});
    half.setClosed(true);
    EXPECT_TRUE(half.isClosed());
    // The first arc passes through (1,-1) and reaches (2,0) heading up. The arc that continues
    // this direction back to (0,0) is the upper half circle, so the stored 0.25 is replaced by 1.
    EXPECT_NEAR(half.getBulgeAt(1), 1.0, 1e-12);

    CZorvGePolyline2d reversed = poly({{0, 0, -1}, {2, 0, 0.25}});
    reversed.setClosed(true);
    EXPECT_NEAR(reversed.getBulgeAt(1), -1.0, 1e-12);

    // A straight last segment keeps the closing bulge.
    CZorvGePolyline2d straight = poly({{0, 0, 0}, {2, 0, 0.25}});
    straight.setClosed(true);
    EXPECT_EQ(straight.getBulgeAt(1), 0.25);

    // Opening again still rewrites the closing bulge when the last open segment is an arc.
    CZorvGePolyline2d reopened = poly({{0, 0, 1}, {2, 0, 0.25}});
    reopened.setClosed(false);
    EXPECT_FALSE(reopened.isClosed());
    EXPECT_NEAR(reopened.getBulgeAt(1), 1.0, 1e-12);
}

TEST(GePolyline2dClose, ReversedThenClosedKeepsTheCircle)
{
    CZorvGePolyline2d pl = poly({{0, 0, 1}, {2, 0, 0.25}});
    pl.reverse();
    expectPolylineVertices(pl, {{2, 0, -1}, {0, 0, -0.25}});
    pl.setClosed(true);
    // Travelling clockwise through (1,-1) into (0,0), the closing arc goes on clockwise
    // through (1,1) back to (2,0).
    EXPECT_NEAR(pl.getBulgeAt(1), -1.0, 1e-12);
    CZorvGeCircArc2d closing;
    ASSERT_TRUE(pl.getArcSegAt(1, closing));
    EXPECT_TRUE(closing.isOn(CZorvGePoint2d(1, 1), 1e-9));
    CZorvGePoint2d inside(1, 0.5);
    // The point (1, 0.5) lies above the chord, so it is inside only because the closing arc passes
    // over it.
    EXPECT_TRUE(pl.isInsidePoint(inside));
}

TEST(GePolyline2dClose, ClosingArcAfterAQuarterTurn)
{
    // A quarter arc from (0,0) to (1,1) about (0,1), a line to (2,1) and a clockwise quarter
    // arc about (2,0) down to (3,0). The closing arc leaves (3,0) tangentially and ends at
    // (0,0): its centre lies on the line through (2,0) and (3,0) and on the bisector x = 1.5.
    CZorvGePolyline2d pl = poly({{0, 0, std::tan(std::numbers::pi / 8)}, {1, 1}, {2, 1, -std::tan(std::numbers::pi / 8)}, {3, 0}});
    pl.setClosed(true);
    CZorvGeCircArc2d closing;
    ASSERT_TRUE(pl.getArcSegAt(3, closing));
    EXPECT_POINT_NEAR(closing.center(), 1.5, 0, 1e-9);
    EXPECT_NEAR(closing.radius(), 1.5, 1e-9);
    // It runs below the x axis, away from the shape.
    EXPECT_TRUE(closing.isOn(CZorvGePoint2d(1.5, -1.5), 1e-9));
}

TEST(GePolyline2dJoin, AppendPolylineAtEitherEnd)
{
    CZorvGePolyline2d base = poly({{0, 0}, {1, 0}});
    int where = -1;

    CZorvGePolyline2d forwards = poly({{1, 0, 0.5}, {2, 0, 0.25}, {3, 1}});
    CZorvGePolyline2d a = base;
    EXPECT_TRUE(a.appendPolyline(&forwards, where));
    // The position reported is the vertex count before the join when the addition goes on the end,
    // and 0 when it goes in front. The shared vertex is kept once, so 2 and 3 vertices give 4, and
    // (1,0) takes over the bulge 0.5 of the segment that now leaves it.
    EXPECT_EQ(where, 2);
    expectPolylineVertices(a, {{0, 0, 0}, {1, 0, 0.5}, {2, 0, 0.25}, {3, 1, 0}});

    CZorvGePolyline2d backwards = poly({{3, 1, 0.25}, {2, 0, 0.5}, {1, 0}});
    CZorvGePolyline2d b = base;
    // Here the argument's last vertex touches the end of the base, so it is added in reverse order
    // and its bulges change sign.
    EXPECT_TRUE(b.appendPolyline(&backwards, where));
    EXPECT_EQ(where, 2);
    expectPolylineVertices(b, {{0, 0, 0}, {1, 0, -0.5}, {2, 0, -0.25}, {3, 1, -0.25}});

    CZorvGePolyline2d atStart = poly({{0, 0, 0.5}, {-1, 0, 0.25}, {-2, 1}});
    CZorvGePolyline2d c = base;
    EXPECT_TRUE(c.appendPolyline(&atStart, where));
    EXPECT_EQ(where, 0);
    // The argument starts where the base starts, so it has to be turned round before it goes in
    // front. In the next case it already ends there and keeps its order and signs.
    expectPolylineVertices(c, {{-2, 1, -0.25}, {-1, 0, -0.5}, {0, 0, 0}, {1, 0, 0}});

    CZorvGePolyline2d endingAtStart = poly({{-2, 1, 0.25}, {-1, 0, 0.5}, {0, 0}});
    CZorvGePolyline2d d = base;
    EXPECT_TRUE(d.appendPolyline(&endingAtStart, where));
    EXPECT_EQ(where, 0);
    expectPolylineVertices(d, {{-2, 1, 0.25}, {-1, 0, 0.5}, {0, 0, 0}, {1, 0, 0}});

    CZorvGePolyline2d apart = poly({{5, 5}, {6, 6}});
    CZorvGePolyline2d e = base;
    EXPECT_FALSE(e.appendPolyline(&apart, where));
    EXPECT_EQ(e.numVerts(), 2u);
}

TEST(GePolyline2dJoin, ClosedPolylinesAreNotJoined)
{
    int where = -1;
    CZorvGePolyline2d open = poly({{0, 0}, {1, 0}});
    CZorvGePolyline2d closedOne = poly({{1, 0}, {2, 0}, {2, 2}}, true);
    // The closed polyline starts at (1,0), exactly where the open one ends, so it is the closed
    // flag and not a gap that prevents the join, in either direction.
    EXPECT_FALSE(open.appendPolyline(&closedOne, where));
    EXPECT_FALSE(closedOne.appendPolyline(&open, where));
    EXPECT_EQ(open.numVerts(), 2u);
}

TEST(GePolyline2dJoin, AppendLineAndArc)
{
    int where = -1;
    CZorvGePolyline2d pl = poly({{0, 0}, {1, 0}});
    CZorvGeLine2d line(CZorvGePoint2d(0, 0), CZorvGePoint2d(-1, 2));
    EXPECT_TRUE(pl.appendPolyline(&line, where));
    EXPECT_EQ(where, 0);
    EXPECT_POINT_NEAR(vertex2d(pl, 0), -1, 2, 0);

    CZorvGeCircArc2d arc(CZorvGePoint2d(1, 0), CZorvGePoint2d(3, 0), 1.0, true); // starts at (1,0)
    CZorvGePolyline2d withArc = poly({{0, 0}, {1, 0}});
    EXPECT_TRUE(withArc.appendPolyline(&arc, where));
    EXPECT_EQ(where, 2);
    // The bulge is stored on vertex 1, the former end, because the new segment starts there; the
    // arc's far end becomes vertex 2.
    EXPECT_NEAR(withArc.getBulgeAt(1), arc.bulge(), 1e-12);
    EXPECT_POINT_NEAR(vertex2d(withArc, 2), 3, 0, 1e-12);
}

TEST(GePolyline2dTransform, MirrorCarriesTheArcs)
{
    CZorvGePolyline2d pl = poly({{0, 0, 1}, {2, 0}});
    CZorvGeCircArc2d seg;
    pl.getArcSegAt(0, seg);
    EXPECT_TRUE(seg.isOn(CZorvGePoint2d(1, -1), 1e-9));
    pl.mirror(CZorvGeLine2d::kXAxis);
    // Mirroring reverses the sense of turning, so the bulge must change sign with the points;
    // otherwise the arc would still pass below the axis.
    EXPECT_EQ(pl.getBulgeAt(0), -1.0);
    pl.getArcSegAt(0, seg);
    EXPECT_TRUE(seg.isOn(CZorvGePoint2d(1, 1), 1e-9));

    // Half a turn about (1,0) swaps the two ends. Scaling then doubles x, moving vertex 0 from
    // (2,0) to (4,0), and the shift takes vertex 1 from (0,0) to (1,1). None of the three steps
    // touches the bulge, not even the scaling with unequal factors.
    pl.rotateBy(std::numbers::pi, CZorvGePoint2d(1, 0));
    EXPECT_POINT_NEAR(vertex2d(pl, 0), 2, 0, 1e-12);
    pl.scaleBy(2, 3, CZorvGePoint2d(0, 0));
    EXPECT_POINT_NEAR(vertex2d(pl, 0), 4, 0, 1e-12);
    pl.translateBy(CZorvGeVector2d(1, 1));
    EXPECT_POINT_NEAR(vertex2d(pl, 1), 1, 1, 1e-12);
    EXPECT_EQ(pl.getBulgeAt(0), -1.0);
}

TEST(GePolyline2dCompare, ExactBulgesAndPointTolerance)
{
    CZorvGePolyline2d a = poly({{0, 0, 0.5}, {1, 0}});
    CZorvGePolyline2d b = poly({{0, 0, 0.5 + 1e-12}, {1, 0}});
    CZorvGePolyline2d c = poly({{0, 5e-7, 0.5}, {1, 0}});
    // Bulges are compared exactly, so a difference of 1e-12 is enough to make the polylines
    // unequal, while a point may be off by 5e-7 and still match.
    EXPECT_FALSE(a == b);
    EXPECT_TRUE(a != b);
    EXPECT_TRUE(a == c);
    EXPECT_FALSE(a != c);

    CZorvGePolyline2d d = a;
    EXPECT_TRUE(d == a);
    d = d; // self-assignment keeps everything
    EXPECT_TRUE(d == a);
}

TEST(GePolyline2dCompare, Orientation)
{
    // Orientation is worked out from the vertices even when the closed flag is not set. Collinear
    // points enclose no area and give false, so false does not by itself mean clockwise.
    EXPECT_TRUE(poly({{0, 0}, {1, 0}, {1, 1}, {0, 1}}).isCCW());
    EXPECT_FALSE(poly({{0, 1}, {1, 1}, {1, 0}, {0, 0}}).isCCW());
    EXPECT_FALSE(poly({{0, 0}, {1, 1}, {2, 2}}).isCCW());
}
