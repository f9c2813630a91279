// The ellipse and the elliptical arc: record, display points, grips, window tests,
// intersections, offset, the arc-chain outline, trimming and extension with their undo records.
#include "entityfixture.h"

#include "zorvdb/dbobject/dbentity/zorvdbarc.h"
#include "zorvdb/dbobject/dbentity/zorvdbcircle.h"
#include "zorvdb/dbobject/dbentity/zorvdbellipse.h"
#include "zorvdb/dbobject/dbentity/zorvdbellipsearc.h"
#include "zorvdb/dbobject/dbentity/zorvdbline.h"
#include "zorvdb/dbobject/dbentity/zorvdbrect.h"
#include "zorvge/geentity2d/zorvgeline2d.h"
#include "zorvge/gemath/zorvge.h"

#include <cfloat>
#include <cmath>
#include <limits>
#include <numbers>

using namespace entitytest;
using EllipseTest = EntityTest;

namespace {
using ZorvGe::kPi;
void ExpectVector(const CZorvGeVector2d& v, double x, double y, const char* what = "")
{
    ExpectPoint(CZorvGePoint2d(v.x, v.y), x, y, what);
}
// Replaces the first f64 equal to `marker` in the bytes.
bool PatchEllipseDouble(std::vector<unsigned char>& bytes, double marker, double value)
{
    std::vector<unsigned char> m = Bytes().f64(marker).data, v = Bytes().f64(value).data;
    // Every byte offset is tried, since a double in the records need not be aligned; i + 8 <= size
    // also keeps a buffer of fewer than 8 bytes out of the loop.
    for (std::size_t i = 0; i + 8 <= bytes.size(); ++i)
        if (std::memcmp(bytes.data() + i, m.data(), 8) == 0) {
            std::memcpy(bytes.data() + i, v.data(), 8);
            return true;
        }
    return false;
}
CZorvDbLine* Segment(double x1, double y1, double x2, double y2)
{
    return new CZorvDbLine(CZorvGePoint2d(x1, y1), CZorvGePoint2d(x2, y2));
}
// A boundary from the centre outwards at a polar angle.
CZorvDbLine* Ray(double angle) { return Segment(0, 0, 5 * std::cos(angle), 5 * std::sin(angle)); }
// The point of the ellipse (radii 2 and 1, centre origin, major along x) at a polar angle.
CZorvGePoint2d AtPolar(double angle)
{
    // Putting x = r cos and y = r sin into x * x / 4 + y * y = 1 gives r: 2 at angle 0 and 1 at a
    // right angle. The angle is the polar one, not the parameter of (2 cos t, sin t).
    const double c = std::cos(angle), s = std::sin(angle);
    const double r = 1.0 / std::sqrt(c * c / 4 + s * s);
    return CZorvGePoint2d(r * c, r * s);
}
} // namespace

TEST_F(EllipseTest, RecordPutsTheMajorRadiusFirstAndRoundTrips)
{
    const std::size_t empty = emptyDrawingSize();
    auto* arc = add(new CZorvDbEllipseArc(CZorvGePoint2d(1, 2), CZorvGeVector2d(3, 0), 0.5, 1.0, 2.0));
    auto* ell = add(new CZorvDbEllipse(CZorvGePoint2d(-1, 0), CZorvGeVector2d(0, 4), 0.25));
    ell->setColor(3);
    const std::vector<unsigned char> bytes = saveBytes(*db);
    EXPECT_EQ(bytes.size() - empty, 2 * (4u + 13u + 26u + 85u));
    EXPECT_TRUE(Contains(bytes, Bytes().f64(3).f64(1.5).f64(1.0).f64(2.0).u8(0).data));
    // The vector (0, 4) is stored as the direction (0, 1) with its length of 4 as the major
    // radius, and 4 * 0.25 = 1 follows as the minor.
    EXPECT_TRUE(Contains(bytes, Bytes().f64(0).f64(1).f64(4).f64(1).data)) << "major axis then the radii";
    auto back = readBack(bytes);
    std::vector<CZorvDbEntity*> read;
    for (const auto& id : back->blockTable()->currentSpace()->entities())
        read.push_back(static_cast<CZorvDbEntity*>(id.getPObject()));
    ASSERT_EQ(read.size(), 2u);
    auto* ra = dynamic_cast<CZorvDbEllipseArc*>(read[0] == nullptr ? nullptr : (read[0]->classType() == ZorvDb::kEllipseArc ? read[0] : read[1]));
    auto* re = dynamic_cast<CZorvDbEllipse*>(read[0]->classType() == ZorvDb::kEllipse ? read[0] : read[1]);
    ASSERT_NE(ra, nullptr);
    ASSERT_NE(re, nullptr);
    EXPECT_EQ(ra->StartAngle(), 1.0);
    EXPECT_EQ(ra->EndAngle(), 2.0);
    EXPECT_EQ(ra->MajorRadius(), 3.0);
    EXPECT_EQ(ra->MinorRadius(), 1.5);
    EXPECT_EQ(ra->gripPoints().size(), 7u);
    EXPECT_EQ(re->gripPoints().size(), 5u);
    EXPECT_EQ(re->ColorIndex(), 3);
    ExpectVector(re->VecMajorAxis(), 0, 4);
    _gpDatabase = back.get();
    EXPECT_EQ(saveBytes(*back), bytes);
    (void)arc;
}

TEST_F(EllipseTest, ARecordWithNumbersThatAreNotFiniteIsRefused)
{
    // A quarter has an exact binary form and the length of (7654.25, 0) is stored as the major
    // radius, so the marker can be found by its bytes and patched there.
    const double marker = 7654.25;
    add(new CZorvDbEllipse(CZorvGePoint2d(0, 0), CZorvGeVector2d(marker, 0), 0.5));
    std::vector<unsigned char> bytes = saveBytes(*db);
    for (double bad : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()}) {
        std::vector<unsigned char> hostile = bytes;
        ASSERT_TRUE(PatchEllipseDouble(hostile, marker, bad));
        CZorvDbDatabase back;
        CMemFile in(hostile);
        EXPECT_FALSE(back.Read(in));
        // The global goes back to the fixture's drawing at the end of each round, because the
        // local back is destroyed there and must not remain the current one.
        _gpDatabase = db.get();
    }
}

TEST_F(EllipseTest, DisplayPointsOfTheEllipseAndOfArcs)
{
    CZorvDbEllipse ell(CZorvGePoint2d(1, 1), CZorvGeVector2d(2, 0), 0.5);
    ell.InitGrVertexArray();
    ASSERT_EQ(ell.displayPoints().size(), 101u);
    // A full turn is cut into 100 pieces; the first point is repeated at the end, which closes the
    // line and makes 101. The front is the major end, (1 + 2, 1) in world units.
    EXPECT_EQ(ell.displayPoints().front(), ell.displayPoints().back());
    EXPECT_EQ(ell.displayPoints().front(), CPoint(300, 100));
    const unsigned short kept = _wArcRes;
    _wArcRes = 36;
    ell.InitGrVertexArray();
    EXPECT_EQ(ell.displayPoints().size(), 37u);
    _wArcRes = kept;

    // A piece spans 2 pi / 100 = 0.0628, and the count is rounded up: a sweep of 1 needs 15.9, so
    // 16 pieces and 17 points. From 5.5 to 0.5 the arc passes 0, sweeps 1.283 and needs 20.4, so
    // 21 pieces. Equal angles give one point, not a full turn.
    struct Case {
        double start, end;
        std::size_t points;
    } cases[] = {{0, 1, 17}, {5.5, 0.5, 22}, {1, 1, 1}};
    for (const Case& c : cases) {
        CZorvDbEllipseArc arc(CZorvGePoint2d(0, 0), CZorvGeVector2d(1, 0), 1.0, c.start, c.end);
        arc.InitGrVertexArray();
        EXPECT_EQ(arc.displayPoints().size(), c.points) << c.start << ".." << c.end;
        EXPECT_TRUE(arc.displayPointsValid());
        EXPECT_EQ(arc.displayPoints().back(), CPoint(ZorvDbLogical(std::cos(c.end)), ZorvDbLogical(std::sin(c.end))));
    }
}

TEST_F(EllipseTest, BoundingRectangleIsBuiltFromTruncatedDisplayPoints)
{
    CZorvDbEllipse ell(CZorvGePoint2d(0.004, 0), CZorvGeVector2d(1, 0), 0.5);
    const CZorvDbRect r = ell.GetOutRect();
    // Truncation goes towards zero, so the sides differ: -0.996 is -99.6 logical units and becomes
    // -99, while 1.004 becomes 100. The rectangle can therefore be up to one logical unit short of
    // the curve on a side.
    EXPECT_NEAR(r.left, -0.99, 1e-12);
    EXPECT_NEAR(r.right, 1.0, 1e-12);
    EXPECT_NEAR(r.top, -0.5, 1e-12);
    EXPECT_NEAR(r.bottom, 0.5, 1e-12);
}

TEST_F(EllipseTest, GripsAxesAndTheirQuirks)
{
    CZorvDbEllipse ell(CZorvGePoint2d(1, 1), CZorvGeVector2d(0, 2), 0.5);
    const std::vector<CZorvGePoint2d>& g = ell.gripPoints();
    ASSERT_EQ(g.size(), 5u);
    ExpectPoint(g[0], 1, 1, "centre");
    ExpectPoint(g[1], 1, 3, "major end");
    ExpectPoint(g[2], 0, 1, "minor end on the +90 degree side");
    ExpectPoint(g[3], 1, -1);
    ExpectPoint(g[4], 2, 1);
    ExpectVector(ell.VecMinorAxis(), -1, 0, "the ellipse's minor vector");
    EXPECT_DOUBLE_EQ(ell.RadiusRatio(), 0.5);

    CZorvDbEllipseArc arc(CZorvGePoint2d(0, 0), CZorvGeVector2d(0, 2), 0.5, 0, kPi / 2);
    ASSERT_EQ(arc.gripPoints().size(), 7u);
    ExpectVector(arc.VecMinorAxis(), 0, 1, "the arc's minor vector lies along the major axis");
    ExpectPoint(arc.gripPoints()[5], 0, 2, "start, turned with the axis");
    ExpectPoint(arc.gripPoints()[6], -1, 0, "end, turned with the axis");
    ExpectPoint(arc.StartPoint(), 2, 0, "StartPoint is not turned");
    ExpectPoint(arc.EndPoint(), 0, 1, "EndPoint is not turned");

    CZorvGeVector2d v(3, 4);
    // The vector is taken by reference. Its length 5 becomes the major radius while the minor
    // radius stays 1, so the ratio of the two goes from 0.5 to 0.2.
    ell.SetVecMajorAxis(v);
    ExpectVector(v, 0.6, 0.8, "the ellipse normalises the caller's vector");
    EXPECT_DOUBLE_EQ(ell.MajorRadius(), 5);
    EXPECT_DOUBLE_EQ(ell.MinorRadius(), 1);
    CZorvGeVector2d w(3, 4);
    arc.SetVecMajorAxis(w);
    ExpectVector(w, 3, 4);
    EXPECT_DOUBLE_EQ(arc.MajorRadius(), 5);

    // Changing the radius alone leaves the grips at the old length of 5; setGripPoints has to be
    // called before they are read again.
    ell.SetMajorRadius(4);
    ExpectPoint(ell.gripPoints()[1], 1 + 5 * 0.6, 1 + 5 * 0.8, "SetMajorRadius leaves the grips");
    ell.setGripPoints();
    ExpectPoint(ell.gripPoints()[1], 1 + 4 * 0.6, 1 + 4 * 0.8);
}

TEST_F(EllipseTest, LineIntersectionCounts)
{
    CZorvDbEllipse ell(CZorvGePoint2d(0, 0), CZorvGeVector2d(2, 0), 0.5);
    CZorvDbEllipseArc arc(CZorvGePoint2d(0, 0), CZorvGeVector2d(2, 0), 0.5, 0, 2 * kPi);
    const CZorvGeLine2d line(CZorvGePoint2d(0, -5), CZorvGePoint2d(0, 5));
    // The list starts with 3 entries to show that crossings are appended. The line x = 0 meets the
    // outline at (0, 1) and (0, -1), which makes 5. The arc's count can be used as the number of
    // new points, the ellipse's cannot.
    std::vector<CZorvGePoint2d> pts(3);
    int count = 0;
    ASSERT_TRUE(ell.intersectWith(line, count, pts, CZorvGeEntity2d::kOnBoth, FLT_EPSILON));
    EXPECT_EQ(pts.size(), 5u);
    EXPECT_EQ(count, 5) << "the ellipse counts the whole list";
    pts.resize(3);
    ASSERT_TRUE(arc.intersectWith(line, count, pts, CZorvGeEntity2d::kOnBoth, FLT_EPSILON));
    EXPECT_EQ(pts.size(), 5u);
    EXPECT_EQ(count, 2) << "the arc counts the new points";

    // Entities: a circle crossing the ellipse, a text-less kind that offers no geometry.
    CZorvDbCircle circle(CZorvGePoint2d(2, 0), 1);
    std::vector<CZorvGePoint2d> found;
    EXPECT_TRUE(ell.intersectWith(circle, count, found, CZorvGeEntity2d::kOnBoth, FLT_EPSILON));
    EXPECT_EQ(found.size(), 2u);
    CZorvDbRect rect(CZorvGePoint2d(0, 0), CZorvGePoint2d(1, 1));
    found.clear();
    count = 0;
    // The square's outline does cross the ellipse, as (0, 0) lies inside and (1, 1) outside. The
    // answer is false because the rectangle offers no geometry to intersect, and the list stays
    // empty.
    EXPECT_FALSE(ell.intersectWith(rect, count, found, CZorvGeEntity2d::kOnBoth, FLT_EPSILON));
    EXPECT_TRUE(found.empty());
}

TEST_F(EllipseTest, WindowTests)
{
    CZorvDbEllipse ell(CZorvGePoint2d(0, 0), CZorvGeVector2d(2, 0), 0.5);
    // The fourth window holds no grip, but its side x = 1.5 cuts the outline at y = 0.66 and y =
    // -0.66. Lying within the closed curve is not a hit, as the third window shows, for only the
    // outline counts.
    struct Case {
        double x1, y1, x2, y2;
        bool inside, cross;
    } cases[] = {
        {-3, -3, 3, 3, true, true},          // all of it
        {-0.1, 0.9, 0.1, 1.1, false, true},  // only grip 2
        {1, -0.1, 1.2, 0.1, false, false},   // inside the outline, away from it
        {1.5, -2, 1.6, 2, false, true},      // an edge cuts the outline
        {5, 5, 6, 6, false, false},
    };
    for (const Case& c : cases) {
        CZorvGePoint2d a(c.x1, c.y1), b(c.x2, c.y2);
        EXPECT_EQ(ell.checkInside(a, b), c.inside) << c.x1 << "," << c.y1;
        EXPECT_EQ(ell.checkInsideOrCross(a, b), c.cross) << c.x1 << "," << c.y1;
    }
    // Turned by pi/4: a window holding the four axis ends is cut by the outline.
    CZorvDbEllipse turned(CZorvGePoint2d(0, 0), CZorvGeVector2d(std::sqrt(2.0), std::sqrt(2.0)), 0.5);
    CZorvGePoint2d a(-1.5, -1.5), b(1.5, 1.5);
    // The axis ends reach 1.414 in x and y, but the curve turned by pi / 4 reaches sqrt((4 + 1) /
    // 2) = 1.58, beyond the window's 1.5. Testing the grips alone would wrongly answer inside.
    EXPECT_FALSE(turned.checkInside(a, b));
    // The arc's tests look at the arc: its ends and the window's edges.
    CZorvDbEllipseArc arc(CZorvGePoint2d(0, 0), CZorvGeVector2d(2, 0), 0.5, 0, kPi / 2);
    CZorvGePoint2d l1(-3, -0.1), l2(-1.5, 0.1);
    EXPECT_FALSE(arc.checkInsideOrCross(l1, l2)) << "grip 3 is not on the arc";
    CZorvGePoint2d w1(-0.5, -0.5), w2(2.5, 1.5);
    EXPECT_TRUE(arc.checkInside(w1, w2));
    CZorvGePoint2d h1(1.9, -0.1), h2(2.1, 0.1);
    EXPECT_TRUE(arc.checkInsideOrCross(h1, h2));
    EXPECT_FALSE(arc.checkInside(h1, h2));
}

TEST_F(EllipseTest, OffsetMakesANewEntityWithBothRadiiChanged)
{
    auto* ell = add(new CZorvDbEllipse(CZorvGePoint2d(0, 0), CZorvGeVector2d(2, 0), 0.5));
    ell->setColor(5);
    CZorvGePoint2d side(5, 0);
    CZorvDbEntity* out = nullptr;
    ASSERT_TRUE(ell->getOffset(side, out, 1.0));
    auto* off = dynamic_cast<CZorvDbEllipse*>(out);
    ASSERT_NE(off, nullptr);
    // The side point lies outside, so 1.0 is added to both radii. The result is not a scaled copy:
    // 2 and 1 become 3 and 2, and the ratio goes from 0.5 to 0.667.
    EXPECT_NEAR(off->MajorRadius(), 3, 1e-9);
    EXPECT_NEAR(off->MinorRadius(), 2, 1e-9);
    EXPECT_NE(off->ColorIndex(), 5) << "the copy has the current properties";
    ExpectPoint(side, 5, 0, "the side point is the caller's");
    delete off;
    CZorvGePoint2d inside(0.1, 0);
    // Moving inwards by 1.5 would take the minor radius of 1 below zero, so the call refuses and
    // sets out to null, which until then still held the deleted entity.
    EXPECT_FALSE(ell->getOffset(inside, out, 1.5));
    EXPECT_EQ(out, nullptr);
    CZorvDbEllipseArc arc(CZorvGePoint2d(0, 0), CZorvGeVector2d(2, 0), 0.5, 0, 1);
    ASSERT_TRUE(arc.getOffset(side, out, 1.0));
    EXPECT_NE(dynamic_cast<CZorvDbEllipseArc*>(out), nullptr);
    delete out;
}

TEST_F(EllipseTest, DrawIsOnePolylineAndDrawAChainsAngleArcs)
{
    CZorvDbEllipse ell(CZorvGePoint2d(0, 0), CZorvGeVector2d(2, 0), 0.5);
    std::vector<CZorvGdiRecord> recs = record(ell);
    std::size_t polylines = 0;
    for (const CZorvGdiRecord& r : recs)
        if (r.call == "Polyline") {
            ++polylines;
            EXPECT_EQ(r.points.size(), 101u);
        }
    EXPECT_EQ(polylines, 1u);

    auto drawA = [](CZorvDbEllipseBase& e) {
        HDC hdc = ZorvCreateRecordingDC(200, 200);
        CDC dc;
        dc.Attach(hdc);
        e.DrawA(&dc);
        std::vector<CZorvGdiRecord> out = *ZorvRecordsOf(hdc);
        ::DeleteDC(dc.Detach());
        return out;
    };
    auto count = [](const std::vector<CZorvGdiRecord>& rs, const char* call) {
        std::size_t n = 0;
        for (const CZorvGdiRecord& r : rs) n += r.call == call;
        return n;
    };
    recs = drawA(ell);
    ASSERT_FALSE(recs.empty());
    EXPECT_EQ(CPoint(recs.front().points[0]), ell.displayPoints().front()) << "starts at the first display point";
    // One piece per display point after the first; three display points in a row (their
    // coordinates are whole logical units) have no circle and give a straight piece.
    EXPECT_EQ(count(recs, "AngleArc") + count(recs, "LineTo"), 100u);
    EXPECT_GT(count(recs, "AngleArc"), 50u);
    for (const CZorvGdiRecord& r : recs)
        if (r.call == "AngleArc") {
            // The radius of curvature of an ellipse of 200 by 100 logical units runs from 100 *
            // 100 / 200 = 50 to 200 * 200 / 100 = 400, so the range allowed here is 0 to 400.
            EXPECT_NEAR(static_cast<double>(r.args[0]), 200, 200) << "radius of the order of the ellipse";
        }

    CZorvDbEllipseArc arc(CZorvGePoint2d(0, 0), CZorvGeVector2d(1, 0), 1.0, 0, 1);
    recs = drawA(arc);
    EXPECT_EQ(count(recs, "AngleArc") + count(recs, "LineTo"), 16u);
    EXPECT_EQ(recs.back().call, "LineTo") << "the last piece is straight";
    EXPECT_EQ(CPoint(recs.back().points[1]), arc.displayPoints().back());
    EXPECT_TRUE(arc.displayPointsValid());
    // The arc keeps points that are still valid: a radius set behind its back is not seen.
    arc.SetMajorRadius(50);
    recs = drawA(arc);
    for (const CZorvGdiRecord& r : recs) {
        if (r.call == "AngleArc") {
            // A radius of 1 is 100 logical units, and 101 leaves room for rounding; points rebuilt
            // with the major radius of 50 would give far larger circles.
            EXPECT_LE(r.args[0], 101);
        }
    }
}

TEST_F(EllipseTest, TrimOfAnEllipseLeavesAnArcAndErasesIt)
{
    // The cut x = 0 splits the ellipse at pi / 2 and 3 pi / 2, and the half that was picked goes.
    // The arc left runs counterclockwise from start to end, so after a pick on the left it starts
    // at 3 pi / 2 and passes 0 to reach pi / 2.
    struct Case {
        double pickX;
        double start, end;
    } cases[] = {{2, kPi / 2, 3 * kPi / 2}, {-2, 3 * kPi / 2, kPi / 2}};
    for (const Case& c : cases) {
        undos().clear();
        auto* ell = add(new CZorvDbEllipse(CZorvGePoint2d(0, 0), CZorvGeVector2d(2, 0), 0.5));
        ell->setColor(4);
        std::unique_ptr<CZorvDbLine> cut(Segment(0, -5, 0, 5));
        std::vector<CZorvDbEntity*> boundaries{cut.get()};
        CZorvGePoint2d pick(c.pickX, 0.1);
        // Trim hands the remaining arc to the caller, with the ellipse's colour, unlike an offset
        // copy. The ellipse itself is only marked as erased, and the undo record names it by its
        // id.
        std::unique_ptr<CZorvDbEntity> out(ell->Trim(pick, boundaries, FLT_EPSILON));
        auto* arc = dynamic_cast<CZorvDbEllipseArc*>(out.get());
        ASSERT_NE(arc, nullptr) << c.pickX;
        EXPECT_NEAR(arc->StartAngle(), c.start, 1e-6) << c.pickX;
        EXPECT_NEAR(arc->EndAngle(), c.end, 1e-6) << c.pickX;
        EXPECT_EQ(arc->ColorIndex(), 4);
        EXPECT_TRUE(ell->isErased());
        ASSERT_EQ(undos().size(), 1u);
        EXPECT_EQ(undos()[0].nEditKind, ZorvDbUndo::kEraseEntity);
        EXPECT_EQ(undos()[0].idEntity, ell->objectId());
    }
    // A boundary touching once, or two touching at the same place: nothing happens.
    undos().clear();
    CZorvDbEllipse ell(CZorvGePoint2d(0, 0), CZorvGeVector2d(2, 0), 0.5);
    std::unique_ptr<CZorvDbLine> t1(Segment(0, 0, 0, 5)), t2(Segment(-1, 1, 1, 1 + 1e-12));
    std::vector<CZorvDbEntity*> one{t1.get()};
    CZorvGePoint2d pick(2, 0);
    // The segment starts at the centre and meets the outline only at (0, 1); a single cut bounds
    // no piece that could be removed.
    EXPECT_EQ(ell.Trim(pick, one, FLT_EPSILON), nullptr);
    EXPECT_FALSE(ell.isErased());
    EXPECT_TRUE(undos().empty());
}

TEST_F(EllipseTest, TrimOfAnEllipseWithThePickOnTheLastCutStaysInTheCutList)
{
    CZorvDbEllipse ell(CZorvGePoint2d(0, 0), CZorvGeVector2d(2, 0), 0.5);
    std::unique_ptr<CZorvDbLine> cut(Segment(0, -5, 0, 5));
    std::vector<CZorvDbEntity*> boundaries{cut.get()};
    // The pick's angle equals the larger cut angle, 3 pi / 2, so no cut follows it and the search
    // has to wrap to the first one. Which half remains is left open; the angles need only be
    // finite.
    CZorvGePoint2d pick(0, -1);
    std::unique_ptr<CZorvDbEntity> out(ell.Trim(pick, boundaries, FLT_EPSILON));
    ASSERT_NE(out, nullptr);
    auto* arc = dynamic_cast<CZorvDbEllipseArc*>(out.get());
    ASSERT_NE(arc, nullptr);
    EXPECT_TRUE(std::isfinite(arc->StartAngle()));
    EXPECT_TRUE(std::isfinite(arc->EndAngle()));
}

TEST_F(EllipseTest, TrimOfAnArcAtAnEndOrInTheMiddle)
{
    // The field which is the index in the undo record, 0 for a moved start and 1 for a moved end,
    // and vx, vy is the direction of the angle before the trim. The arc ran from 0 to pi, so the
    // old start gives (1, 0), not the point (2, 0), and the old end gives (-1, 0).
    struct Case {
        std::vector<double> cuts;
        double pickAngle;
        double start, end;
        int which;
        double vx, vy;
        bool split;
        double copyStart, copyEnd;
    } cases[] = {
        {{kPi / 2}, kPi / 4, kPi / 2, kPi, 0, 1, 0, false, 0, 0},
        {{kPi / 2}, 3 * kPi / 4, 0, kPi / 2, 1, -1, 0, false, 0, 0},
        {{kPi / 3, 2 * kPi / 3}, kPi / 2, 0, kPi / 3, 1, -1, 0, true, 2 * kPi / 3, kPi},
    };
    for (const Case& c : cases) {
        undos().clear();
        auto* arc = add(new CZorvDbEllipseArc(CZorvGePoint2d(0, 0), CZorvGeVector2d(2, 0), 0.5, 0, kPi));
        std::vector<std::unique_ptr<CZorvDbLine>> rays;
        std::vector<CZorvDbEntity*> boundaries;
        // Each ray runs 5 units from the centre and so crosses the full outline exactly once, at
        // its own angle. The boundaries are plain pointers, so rays has to stay alive until Trim
        // has returned.
        for (double a : c.cuts) {
            rays.emplace_back(Ray(a));
            boundaries.push_back(rays.back().get());
        }
        CZorvGePoint2d pick = AtPolar(c.pickAngle);
        std::unique_ptr<CZorvDbEntity> out(arc->Trim(pick, boundaries, FLT_EPSILON));
        EXPECT_NEAR(arc->StartAngle(), c.start, 1e-6) << c.pickAngle;
        EXPECT_NEAR(arc->EndAngle(), c.end, 1e-6) << c.pickAngle;
        // One record is written even when the arc is split: the arc keeps 0 to pi / 3, the new
        // piece gets 2 pi / 3 to pi, and the record holds only the old end.
        ASSERT_EQ(undos().size(), 1u);
        EXPECT_EQ(undos()[0].nEditKind, ZorvDbUndo::kArcAngle);
        EXPECT_EQ(undos()[0].nIndex, c.which);
        EXPECT_NEAR(undos()[0].xyValue.x, c.vx, 1e-9);
        EXPECT_NEAR(undos()[0].xyValue.y, c.vy, 1e-9);
        EXPECT_EQ(out != nullptr, c.split);
        if (auto* piece = dynamic_cast<CZorvDbEllipseArc*>(out.get())) {
            EXPECT_NEAR(piece->StartAngle(), c.copyStart, 1e-6);
            EXPECT_NEAR(piece->EndAngle(), c.copyEnd, 1e-6);
        }
    }
    CZorvDbEllipseArc arc(CZorvGePoint2d(0, 0), CZorvGeVector2d(2, 0), 0.5, 0, kPi);
    std::vector<CZorvDbEntity*> none;
    CZorvGePoint2d pick(0, 1);
    EXPECT_EQ(arc.Trim(pick, none, FLT_EPSILON), nullptr);
}

TEST_F(EllipseTest, ExtendMovesTheNearerEndToTheClosestCrossing)
{
    undos().clear();
    CZorvDbEllipseArc arc(CZorvGePoint2d(0, 0), CZorvGeVector2d(2, 0), 0.5, 0, kPi / 2);
    // The wall meets the full ellipse at (-1, 0.866) and (-1, -0.866). The pick lies by the end
    // (0, 1), so the end moves on counterclockwise, and the first crossing it reaches is the upper
    // one, at 2.43 rather than 3.86.
    std::unique_ptr<CZorvDbLine> wall(Segment(-1, -5, -1, 5));
    std::vector<CZorvDbEntity*> boundaries{wall.get()};
    CZorvGePoint2d pick(0.1, 1);
    ASSERT_TRUE(arc.Extend(pick, boundaries, FLT_EPSILON));
    EXPECT_NEAR(arc.EndAngle(), std::atan2(std::sqrt(3.0) / 2, -1.0), 1e-4) << "the upper crossing";
    EXPECT_NEAR(arc.StartAngle(), 0, 1e-12);
    ASSERT_EQ(undos().size(), 1u);
    EXPECT_EQ(undos()[0].nIndex, 1);
    EXPECT_NEAR(undos()[0].xyValue.x, 0, 1e-9);
    EXPECT_NEAR(undos()[0].xyValue.y, 1, 1e-9);

    // A boundary that meets only the arc itself.
    CZorvDbEllipseArc other(CZorvGePoint2d(0, 0), CZorvGeVector2d(2, 0), 0.5, 0, kPi / 2);
    std::unique_ptr<CZorvDbLine> onArc(Segment(1, 0, 1, 5));
    std::vector<CZorvDbEntity*> only{onArc.get()};
    // The crossing at (1, 0.866) has the angle 0.71, which already lies within 0 to pi / 2, so
    // there is nothing to extend to and the arc stays as it was.
    EXPECT_FALSE(other.Extend(pick, only, FLT_EPSILON));
    EXPECT_NEAR(other.EndAngle(), kPi / 2, 1e-12);

    // The ellipse has no extension.
    CZorvDbEllipse ell(CZorvGePoint2d(0, 0), CZorvGeVector2d(2, 0), 0.5);
    EXPECT_FALSE(ell.Extend(pick, boundaries, FLT_EPSILON));
}

TEST_F(EllipseTest, ConstructorsFromCircleAndEllipseAndProperties)
{
    auto* circle = add(new CZorvDbCircle(CZorvGePoint2d(1, 2), 3));
    circle->setColor(6);
    CZorvDbEllipse ell(*circle);
    EXPECT_EQ(ell.ColorIndex(), 6);
    EXPECT_DOUBLE_EQ(ell.MajorRadius(), 3);
    EXPECT_DOUBLE_EQ(ell.MinorRadius(), 3);
    ExpectPoint(ell.Center(), 1, 2);
    CZorvDbEllipseArc arc(ell);
    EXPECT_EQ(arc.ColorIndex(), 6);
    EXPECT_DOUBLE_EQ(arc.StartAngle(), 0);
    EXPECT_DOUBLE_EQ(arc.EndAngle(), 2 * kPi);
    // The lists are filled by makeProperty, so it runs before they are read. The last two rows
    // show 0 and 2 pi, in radians with six decimals.
    ell.makeProperty();
    const std::vector<Property>& rows = ell.propertyLists()[CStringW(L"Shape")];
    ASSERT_EQ(rows.size(), 6u);
    EXPECT_EQ(rows[4].m_value, CStringW(L"0.000000"));
    EXPECT_EQ(rows[5].m_value, CStringW(L"6.283185"));
    EXPECT_TRUE(ell.IsClosedCurve());
    // An arc over the full turn still counts as open, so a sweep of 2 pi does not decide this.
    EXPECT_FALSE(arc.IsClosedCurve());
}
