// The 3D polyline: editing, parameters, plane intersections, joins, transforms and the record.
#include "geentity2d_test_helpers.h"

#include "zorvge/curves3d/zorvgeline3d.h"
#include "zorvge/curves3d/zorvgeplane.h"
#include "zorvge/curves3d/zorvgepolyline3d.h"
#include "zorvge/gemath/zorvgevector3d.h"

#include <cmath>
#include <cstdint>
#include <memory>
#include <numbers>

namespace {

// Builds a polyline from its vertices and closes it only on request. The flag is set after the
// vertices are in, because a polyline of one vertex refuses to close.
CZorvGePolyline3d poly3(std::initializer_list<CZorvGePoint3d> points, bool closedFlag = false)
{
    CZorvGePolyline3d pl{std::vector<CZorvGePoint3d>(points)};
    if (closedFlag)
        pl.setClosed(true);
    return pl;
}

// An L with legs of 3 and 4, so the open length is 7 and the corner sits at parameter 3/7. Closing
// it adds the hypotenuse of 5, for a length of 12. The expected fractions below all come from
// these two totals.
CZorvGePolyline3d ell(bool closedFlag = false)
{
    return poly3({CZorvGePoint3d(0, 0, 0), CZorvGePoint3d(3, 0, 0), CZorvGePoint3d(3, 4, 0)}, closedFlag);
}

// Reads one vertex by value. The point starts at -999 so that a failed read cannot pass for a real
// vertex, and EXPECT is used because the ASSERT macros need a function that returns void.
CZorvGePoint3d vertex3d(CZorvGePolyline3d const& pl, unsigned int i)
{
    CZorvGePoint3d p(-999, -999, -999);
    EXPECT_TRUE(pl.getPointAt(i, p));
    return p;
}

// Returns the bytes that save() writes, so the record tests can check offsets, damage a copy and
// read it back.
std::vector<BYTE> recordOf(CZorvGePolyline3d const& pl)
{
    CMemFile file;
    pl.save(&file);
    return file.Data();
}

} // namespace

TEST(GePolyline3dKind, EveryConstructorGivesTheKindAndCopyFollowsIt)
{
    CZorvGePolyline3d fresh;
    CZorvGePolyline3d fromList = ell(true);
    CZorvGePolyline3d copied(fromList);
    for (CZorvGePolyline3d const* pl : {&fresh, &fromList, &copied}) {
        EXPECT_TRUE(pl->isKindOf(ZorvGe::kPolyline3d));
        // copy() hands over a new object through a base pointer, and the unique_ptr owns it from
        // here. The cast then shows that the copy has the polyline type and not just the base.
        std::unique_ptr<CZorvGeEntity3d> copy(pl->copy());
        auto* asPolyline = dynamic_cast<CZorvGePolyline3d*>(copy.get());
        ASSERT_NE(asPolyline, nullptr);
        EXPECT_TRUE(*asPolyline == *pl);
    }
    EXPECT_FALSE(fresh.isClosed());
    EXPECT_TRUE(copied.isClosed());
}

TEST(GePolyline3dAssign, SelfAssignmentKeepsTheVertices)
{
    CZorvGePolyline3d pl = ell(true);
    CZorvGePolyline3d& alias = pl;
    // Source and target are one object here. An assignment that emptied its target before copying
    // would lose all three vertices and perhaps the closed flag.
    pl = alias;
    EXPECT_EQ(pl.numVerts(), 3u);
    EXPECT_TRUE(pl.isClosed());
    EXPECT_TRUE(pl == ell(true));

    // Through the base as well.
    static_cast<CZorvGeEntity3d&>(pl) = static_cast<CZorvGeEntity3d const&>(alias);
    EXPECT_EQ(pl.numVerts(), 3u);

    CZorvGePolyline3d other;
    other = pl;
    EXPECT_TRUE(other == pl);
}

TEST(GePolyline3dParams, PointsAndParametersAlongAnL)
{
    CZorvGePolyline3d open = ell();
    EXPECT_DOUBLE_EQ(open.length(), 7.0);
    // Parameters are fractions of the whole length: 3/7 of 7 is a distance of 3, which is the
    // corner.
    EXPECT_POINT3_NEAR(open.pointAtParam(3.0 / 7.0, 0.001), 3, 0, 0, 1e-12);
    // 0.9995 is within the tolerance of 1, so the result is exactly the last vertex. Without that
    // snap it would be at distance 6.9965, with y = 3.9965. At 1.01 the overshoot exceeds the
    // tolerance and the origin comes back.
    EXPECT_POINT3_NEAR(open.pointAtParam(0.9995, 0.001), 3, 4, 0, 0);
    EXPECT_POINT3_NEAR(open.pointAtParam(1.01, 0.001), 0, 0, 0, 0);
    // The point is 2 up the second leg, so its distance is 3 + 2 = 5 and its parameter 5/7. A
    // point off the curve gives -1, which callers must test for before using the value.
    EXPECT_NEAR(open.paramAtPoint(CZorvGePoint3d(3, 2, 0), 0.001), 5.0 / 7.0, 1e-12);
    EXPECT_DOUBLE_EQ(open.paramAtPoint(CZorvGePoint3d(1, 1, 0), 0.001), -1.0);
    EXPECT_NEAR(open.distAtPoint(CZorvGePoint3d(3, 2, 0), 0.001), 5.0, 1e-12);
    EXPECT_POINT3_NEAR(open.pointAtDist(5), 3, 2, 0, 1e-12);
    EXPECT_NEAR(open.length(0.0, 3.0 / 7.0, 1e-9), 3.0, 1e-12);
    // A range whose start lies after its end measures 0, not a negative length.
    EXPECT_DOUBLE_EQ(open.length(0.5, 0.2, 1e-9), 0.0);

    CZorvGePolyline3d loop = ell(true);
    EXPECT_DOUBLE_EQ(loop.length(), 12.0);
    EXPECT_POINT3_NEAR(loop.pointAtParam(1.0, 0.001), 0, 0, 0, 0);
    // Distance 10.5 is 3.5 into the closing segment of length 5, or 0.7 of the way from (3, 4)
    // back to the origin: (3 - 2.1, 4 - 2.8) = (0.9, 1.2).
    EXPECT_POINT3_NEAR(loop.pointAtParam(10.5 / 12.0, 0.001), 0.9, 1.2, 0, 1e-12);
}

TEST(GePolyline3dParams, SegmentParameters)
{
    CZorvGePolyline3d open = ell();
    int seg = -1;
    // Distance 5 is 2 into the second leg of 4, hence segment 1 at 0.5. paramAtSegParam(1, 0.5)
    // below is the inverse.
    EXPECT_NEAR(open.segParamAtParam(5.0 / 7.0, seg, 0.001), 0.5, 1e-12);
    EXPECT_EQ(seg, 1);
    // An invalid parameter returns -1 but still writes the index, here 2, one past the last
    // segment of the open L. Test the return value before using the index.
    EXPECT_DOUBLE_EQ(open.segParamAtParam(-0.5, seg, 0.001), -1.0);
    EXPECT_EQ(seg, 2);
    EXPECT_NEAR(open.paramAtSegParam(1, 0.5), 5.0 / 7.0, 1e-12);
    EXPECT_DOUBLE_EQ(open.paramAtSegParam(2, 0.5), -1.0);
    EXPECT_DOUBLE_EQ(open.paramAtSegParam(-1, 0.5), -1.0);
    EXPECT_EQ(open.isOnSegAt(CZorvGePoint3d(3, 1, 0), 0.001), 1);
    EXPECT_EQ(open.isOnSegAt(CZorvGePoint3d(1, 1, 0), 0.001), -1);
}

TEST(GePolyline3dIntersect, PlaneCrossings)
{
    // A plane is given by a, b, c, d in ax + by + cz + d = 0, so (1, 0, 0, -2) is x = 2. With the
    // closing segment, y = 2 is also crossed at (1.5, 2, 0). Only the first point is compared, and
    // it comes from the earlier segment.
    struct Case {
        char const* name;
        CZorvGePlane plane;
        bool closedFlag;
        int count;
        CZorvGePoint3d first;
    } const cases[] = {
        {"x = 2", CZorvGePlane(1, 0, 0, -2), false, 1, CZorvGePoint3d(2, 0, 0)},
        {"y = 2", CZorvGePlane(0, 1, 0, -2), false, 1, CZorvGePoint3d(3, 2, 0)},
        {"y = 2 with the closing segment", CZorvGePlane(0, 1, 0, -2), true, 2, CZorvGePoint3d(3, 2, 0)},
        {"x = 10", CZorvGePlane(1, 0, 0, -10), false, 0, CZorvGePoint3d()},
    };
    for (Case const& c : cases) {
        // Starts at -1 so that an expected count of 0 must really be written by the call.
        int count = -1;
        std::vector<CZorvGePoint3d> points{CZorvGePoint3d(9, 9, 9)};
        bool const result = ell(c.closedFlag).intersectWith(c.plane, count, points, 1e-9);
        EXPECT_EQ(result, c.count > 0) << c.name;
        EXPECT_EQ(count, c.count) << c.name;
        ASSERT_EQ(points.size(), static_cast<std::size_t>(c.count)) << c.name; // the list is emptied first
        if (c.count > 0) {
            EXPECT_POINT3_NEAR(points[0], c.first.x, c.first.y, c.first.z, 1e-12);
        }
    }
}

TEST(GePolyline3dEdit, ClosingAndRemoving)
{
    // closed(tol) measures the gap between the two end vertices, and the closed flag is not set
    // here. The gap is 0.001 in z: a tolerance equal to it is enough, 0.0009 is not.
    CZorvGePolyline3d nearlyClosed = poly3({CZorvGePoint3d(0, 0, 0), CZorvGePoint3d(1, 0, 0), CZorvGePoint3d(0, 0, 0.001)});
    EXPECT_TRUE(nearlyClosed.closed(0.001));
    EXPECT_FALSE(nearlyClosed.closed(0.0009));
    CZorvGePolyline3d single = poly3({CZorvGePoint3d(1, 1, 1)});
    single.setClosed(true);
    EXPECT_FALSE(single.isClosed());

    // The x of each vertex equals its original index, so after a removal the coordinates tell
    // which vertices are left.
    auto five = [] {
        return poly3({CZorvGePoint3d(0, 0, 0), CZorvGePoint3d(1, 0, 0), CZorvGePoint3d(2, 0, 0), CZorvGePoint3d(3, 0, 0),
                      CZorvGePoint3d(4, 0, 0)});
    };
    CZorvGePolyline3d pl = five();
    // The second argument acts as the last index to remove, not as a count: (1, 2) drops vertices
    // 1 and 2 and moves the old vertex 3 to index 1. (3, 1) runs backwards and is refused, and a 0
    // drops just the one vertex, as (4, 0) shows.
    EXPECT_TRUE(pl.removeVertexAt(1, 2));
    ASSERT_EQ(pl.numVerts(), 3u);
    EXPECT_POINT3_NEAR(vertex3d(pl, 1), 3, 0, 0, 0);
    pl = five();
    EXPECT_FALSE(pl.removeVertexAt(3, 1));
    EXPECT_FALSE(pl.removeVertexAt(5, 0));
    EXPECT_TRUE(pl.removeVertexAt(4, 0));
    EXPECT_EQ(pl.numVerts(), 4u);

    // An index equal to the vertex count appends. That makes five vertices, so index 6 would leave
    // a gap and is refused. Index 0 inserts in front and moves the others up.
    EXPECT_TRUE(pl.addVertexAt(4, CZorvGePoint3d(9, 9, 9)));
    EXPECT_FALSE(pl.addVertexAt(6, CZorvGePoint3d(8, 8, 8)));
    EXPECT_TRUE(pl.addVertexAt(0, CZorvGePoint3d(-1, 0, 0)));
    EXPECT_POINT3_NEAR(vertex3d(pl, 0), -1, 0, 0, 0);
    EXPECT_EQ(pl.numVerts(), 6u);
}

TEST(GePolyline3dEdit, ChangeStart)
{
    CZorvGePolyline3d open = ell();
    // An open polyline can start only at one of its ends, so the middle vertex is refused.
    // Choosing the last one makes (3, 4, 0) the new start.
    EXPECT_FALSE(open.changeStart(1));
    EXPECT_TRUE(open.changeStart(2));
    EXPECT_POINT3_NEAR(vertex3d(open, 0), 3, 4, 0, 0);

    // The closed flag is off, but the ends are 0.0005 apart and the polyline is treated as a loop.
    // The near-duplicate last vertex goes, the rest rotate, and the new start is repeated at the
    // end: (1,0), (1,1), (0,0), (1,0).
    CZorvGePolyline3d loop = poly3({CZorvGePoint3d(0, 0, 0), CZorvGePoint3d(1, 0, 0), CZorvGePoint3d(1, 1, 0),
                                    CZorvGePoint3d(0.0005, 0, 0)});
    EXPECT_TRUE(loop.changeStart(1));
    EXPECT_POINT3_NEAR(vertex3d(loop, 0), 1, 0, 0, 0);
    EXPECT_POINT3_NEAR(vertex3d(loop, 2), 0, 0, 0, 0);
    EXPECT_POINT3_NEAR(vertex3d(loop, 3), 1, 0, 0, 0);

    CZorvGePolyline3d square = poly3({CZorvGePoint3d(0, 0, 0), CZorvGePoint3d(1, 0, 0), CZorvGePoint3d(1, 1, 0),
                                      CZorvGePoint3d(0, 1, 0)},
                                     true);
    // With the flag set there is no repeated vertex to maintain. The four vertices just rotate to
    // (1,1), (0,1), (0,0), (1,0).
    EXPECT_TRUE(square.changeStart(2));
    EXPECT_POINT3_NEAR(vertex3d(square, 0), 1, 1, 0, 0);
    EXPECT_POINT3_NEAR(vertex3d(square, 3), 1, 0, 0, 0);
}

TEST(GePolyline3dCompare, FixedAndGivenTolerances)
{
    CZorvGePolyline3d a = ell();
    CZorvGePolyline3d b = poly3({CZorvGePoint3d(1e-8, 0, 0), CZorvGePoint3d(3, 0, 0), CZorvGePoint3d(3, 4, 0)});
    CZorvGePolyline3d c = poly3({CZorvGePoint3d(1e-6, 0, 0), CZorvGePoint3d(3, 0, 0), CZorvGePoint3d(3, 4, 0)});
    CZorvGePolyline3d d = poly3({CZorvGePoint3d(0.005, 0, 0), CZorvGePoint3d(3, 0, 0), CZorvGePoint3d(3, 4, 0)});
    // operator== has a tolerance of its own: a shift of 1e-8 is still equal, 1e-6 is not.
    // isEqualTo takes the tolerance from the caller.
    EXPECT_TRUE(a == b);
    EXPECT_FALSE(a == c);
    EXPECT_TRUE(a != c);
    EXPECT_TRUE(a.isEqualTo(d, 0.01));
    EXPECT_FALSE(a.isEqualTo(d, 0.001));
    // The closed flags must agree, however wide the tolerance is.
    EXPECT_FALSE(a.isEqualTo(ell(true), 1.0));
}

TEST(GePolyline3dJoin, AppendPolylineAndLine)
{
    int where = -1;
    CZorvGePolyline3d base = poly3({CZorvGePoint3d(0, 0, 0), CZorvGePoint3d(1, 0, 0)});
    CZorvGePolyline3d next = poly3({CZorvGePoint3d(1, 0, 0), CZorvGePoint3d(2, 0, 0)});
    // The end of base meets the start of next, and the shared vertex is kept once: 2 + 2 - 1 = 3.
    // The reported index 1 is that of the shared vertex.
    EXPECT_TRUE(base.appendPolyline(&next, where));
    EXPECT_EQ(base.numVerts(), 3u);
    EXPECT_EQ(where, 1);

    // This one touches the start of base with its own start, so its vertices go in front in
    // reverse order, -2 before -1, and the reported index is 0.
    CZorvGePolyline3d front = poly3({CZorvGePoint3d(0, 0, 0), CZorvGePoint3d(-1, 0, 0), CZorvGePoint3d(-2, 0, 0)});
    EXPECT_TRUE(base.appendPolyline(&front, where));
    EXPECT_EQ(where, 0);
    EXPECT_POINT3_NEAR(vertex3d(base, 0), -2, 0, 0, 0);
    EXPECT_POINT3_NEAR(vertex3d(base, 1), -1, 0, 0, 0);

    CZorvGePolyline3d loop = ell(true);
    EXPECT_FALSE(base.appendPolyline(&loop, where));
    EXPECT_FALSE(loop.appendPolyline(&base, where));

    // The line touches the end of base with its end point, so its start point (5, 5, 5) becomes
    // the new last vertex. Here the index reported is that of the new vertex, not of the shared
    // one.
    CZorvGeLine3d line(CZorvGePoint3d(5, 5, 5), CZorvGePoint3d(2, 0, 0));
    EXPECT_TRUE(base.appendPolyline(&line, where));
    EXPECT_EQ(where, static_cast<int>(base.numVerts()) - 1);
    EXPECT_POINT3_NEAR(vertex3d(base, base.numVerts() - 1), 5, 5, 5, 0);
    CZorvGeLine3d apart(CZorvGePoint3d(50, 5, 5), CZorvGePoint3d(20, 0, 0));
    EXPECT_FALSE(base.appendPolyline(&apart, where));
}

TEST(GePolyline3dTransform, RotationAboutAnAxisThroughTheOrigin)
{
    CZorvGePolyline3d pl = poly3({CZorvGePoint3d(1, 0, 0), CZorvGePoint3d(5, 5, 2)});
    // No base point is passed, so the axis goes through the origin. A quarter turn about z maps
    // (x, y) to (-y, x) and leaves z alone.
    pl.rotateBy(std::numbers::pi / 2, CZorvGeVector3d::kZAxis);
    EXPECT_POINT3_NEAR(vertex3d(pl, 0), 0, 1, 0, 1e-12);
    EXPECT_POINT3_NEAR(vertex3d(pl, 1), -5, 5, 2, 1e-12);
    // The order matters: (0, 1, 0) moves to (1, 2, 1) and then doubles to (2, 4, 2). Scaling first
    // would give (1, 3, 1).
    pl.translateBy(CZorvGeVector3d(1, 1, 1));
    pl.scaleBy(2, CZorvGePoint3d(0, 0, 0));
    EXPECT_POINT3_NEAR(vertex3d(pl, 0), 2, 4, 2, 1e-12);
    pl.scaleBy(1, 1, -1, CZorvGePoint3d(0, 0, 0));
    EXPECT_POINT3_NEAR(vertex3d(pl, 0), 2, 4, -2, 1e-12);
}

TEST(GePolyline3dDistance, ClosestPointsAndPerpendicular)
{
    CZorvGePolyline3d open = ell();
    // The foot on the second leg is (3, 2, 0), which leaves a difference of (1, 0, 1) and a
    // distance of sqrt(2).
    EXPECT_POINT3_NEAR(open.closestPointTo(CZorvGePoint3d(4, 2, 1), 0.001), 3, 2, 0, 1e-12);
    EXPECT_NEAR(open.distanceTo(CZorvGePoint3d(4, 2, 1), 0.001), std::sqrt(2.0), 1e-12);
    CZorvGePoint3d p(1, -2, 0);
    CZorvGeVector3d v;
    // The vector runs from the point to the polyline: from y = -2 up to the first leg at y = 0
    // gives +2.
    EXPECT_TRUE(open.perpVecFromPoint(p, v, 0.001));
    EXPECT_NEAR(v.y, 2, 1e-12);
    CZorvGePlane xy = CZorvGePlane::kXYPlane;
    // The L has no segment 5, and the answer is a zero vector. Callers must not normalise it
    // unchecked.
    CZorvGeVector3d const n = open.normalAtSegment(5, xy);
    EXPECT_EQ(n.x, 0);
    EXPECT_EQ(n.y, 0);
    EXPECT_EQ(n.z, 0);
    // A single vertex has no segment, yet the distance to it is still measured: (1, 2, 2) is 3
    // from the origin.
    CZorvGePolyline3d dot = poly3({CZorvGePoint3d(1, 2, 2)});
    EXPECT_DOUBLE_EQ(dot.distanceTo(CZorvGePoint3d(0, 0, 0), 0.001), 3.0);
}

// A record is a 4-byte vertex count, one byte for the closed flag and three doubles per vertex: 4
// + 1 + 2 * 24 = 53. Vertex i starts at 5 + 24 * i, so 21 is the z of the first vertex and 45 the
// z of the second.
TEST(GePolyline3dRecord, TwoVerticesAreFiftyThreeBytes)
{
    CZorvGePolyline3d pl = poly3({CZorvGePoint3d(1, 2, 3), CZorvGePoint3d(4, 5, 6)}, true);
    std::vector<BYTE> const bytes = recordOf(pl);
    ASSERT_EQ(bytes.size(), 53u);
    EXPECT_EQ(zorvtest::fieldAt<std::uint32_t>(bytes, 0), 2u);
    EXPECT_EQ(bytes[4], 1);
    EXPECT_EQ(zorvtest::fieldAt<double>(bytes, 5), 1.0);
    EXPECT_EQ(zorvtest::fieldAt<double>(bytes, 21), 3.0);
    EXPECT_EQ(zorvtest::fieldAt<double>(bytes, 45), 6.0);

    CMemFile file(bytes);
    // The target starts with three vertices and an open flag, so reading has to replace both to
    // compare equal.
    CZorvGePolyline3d back = ell();
    back.read(&file);
    EXPECT_FALSE(file.HadShortRead());
    EXPECT_TRUE(back == pl);
    // Reading never writes to the file.
    EXPECT_EQ(file.Data(), bytes);
}

TEST(GePolyline3dRecord, CorruptRecordsLeaveThePolylineAndFlagTheFile)
{
    // The intact record is 5 + 3 * 24 = 77 bytes. The copies claim far more vertices than there
    // are bytes, lose the last byte of the last z, or stop before the closed flag.
    std::vector<BYTE> const good = recordOf(ell());
    std::vector<BYTE> hugeCount = good;
    zorvtest::putField<std::uint32_t>(hugeCount, 0, 0xFFFFFFF0u);
    std::vector<BYTE> cut(good.begin(), good.end() - 1);
    std::vector<BYTE> headerOnly(good.begin(), good.begin() + 4);
    for (std::vector<BYTE> const& bytes : {hugeCount, cut, headerOnly}) {
        // The target must keep its one vertex, so read() may not change the polyline until the
        // whole record has been obtained.
        CZorvGePolyline3d target = poly3({CZorvGePoint3d(7, 7, 7)});
        CMemFile file(bytes);
        target.read(&file);
        EXPECT_TRUE(file.HadShortRead());
        EXPECT_EQ(target.numVerts(), 1u);
        EXPECT_POINT3_NEAR(vertex3d(target, 0), 7, 7, 7, 0);
    }
}
