// The polyline entity: its record, grips, vertex access, conversions and fill flag.
#include "entityfixture.h"

#include "zorvdb/dbobject/dbentity/zorvdbarc.h"
#include "zorvdb/dbobject/dbentity/zorvdbcircle.h"
#include "zorvdb/dbobject/dbentity/zorvdbline.h"
#include "zorvdb/dbobject/dbentity/zorvdbpoint.h"
#include "zorvdb/dbobject/dbentity/zorvdbpolyline.h"
#include "zorvdb/dbobject/dbentity/zorvdbrect.h"
#include "zorvge/geentity2d/zorvgeelliparc2d.h"
#include "zorvge/geentity2d/zorvgeline2d.h"

#include <cfloat>
#include <functional>
#include <map>
#include <cmath>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

using namespace entitytest;
using PolylineTest = EntityTest;

namespace {
// A missing vertex is reported with its index but does not stop the test; the caller then gets the
// default point.
CZorvGePoint2d Vertex(const CZorvDbPolyline& pl, unsigned long i)
{
    CZorvGePoint2d p;
    EXPECT_TRUE(pl.GetPointAt(i, p)) << i;
    return p;
}
} // namespace

TEST_F(PolylineTest, RecordRoundTripsWithTheFillFlagAsStored)
{
    const std::size_t empty = emptyDrawingSize();
    auto* pl = add(new CZorvDbPolyline);
    // Only this vertex is given a bulge and widths. The others show what is stored by default:
    // bulge 0 and both widths -1.
    pl->AppendVertex(CZorvGePoint2d(0, 0), 0.5, 1, 2);
    pl->AppendVertex(CZorvGePoint2d(3, 0));
    pl->AppendVertex(CZorvGePoint2d(3, 4));
    pl->SetClosed(true);
    // Filled while closed and then opened, so that the stored flag and IsFill, which also needs a
    // closed polyline, give different answers.
    pl->SetFill(true);
    pl->SetFillMode(4);
    pl->SetClosed(false); // the flag survives opening
    const std::vector<unsigned char> bytes = saveBytes(*db);
    // The 10 bytes are 4 for the vertex count, 1 for the closed flag, 1 for the fill flag and 4
    // for the fill mode. Each vertex takes 44: 20 for the point and 8 each for the bulge and the
    // two widths.
    EXPECT_EQ(bytes.size() - empty, 4u + 13u + 26u + 10u + 44u * 3);
    Bytes own;
    // The count and the closed flag come before the vertices, so the first vertex follows them
    // directly.
    own.u32(3).u8(0).point(0, 0).f64(0.5).f64(1).f64(2);
    EXPECT_TRUE(Contains(bytes, own.data));
    // The fill flag and fill mode come after the last vertex.
    EXPECT_TRUE(Contains(bytes, Bytes().point(3, 4).f64(0).f64(-1).f64(-1).u8(1).u32(4).data));
    auto back = readBack(bytes);
    auto* read = dynamic_cast<CZorvDbPolyline*>(firstEntity(*back));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->NumVerts(), 3u);
    EXPECT_TRUE(read->fillFlag());
    EXPECT_FALSE(read->IsFill()) << "open";
    EXPECT_EQ(read->FillMode(), 4);
    EXPECT_TRUE(read->isCompoundObject());
    _gpDatabase = back.get();
    EXPECT_EQ(saveBytes(*back), bytes);
}

TEST_F(PolylineTest, GripsHoldArcMiddles)
{
    struct Case {
        // A bulge is the tangent of a quarter of the arc's angle, so 1 is a half circle. A
        // positive one turns counter-clockwise: from (0, 0) to (2, 0) it passes below the chord,
        // through (1, -1), and a negative one passes above.
        double bulge;
        double mx, my;
    } cases[] = {{1, 1, -1}, {-1, 1, 1}};
    for (const Case& c : cases) {
        CZorvDbPolyline pl;
        pl.AppendVertex(CZorvGePoint2d(0, 0), c.bulge);
        pl.AppendVertex(CZorvGePoint2d(2, 0));
        const std::vector<CZorvGePoint2d>& g = pl.gripPoints();
        // One segment gives three grips: its start, the middle of the arc and its end.
        ASSERT_EQ(g.size(), 3u);
        ExpectPoint(g[1], c.mx, c.my);
        ExpectPoint(g[2], 2, 0);
    }
    // Without vertices there is nothing to measure, so both the rectangle and the grips must be
    // empty.
    CZorvDbPolyline empty;
    EXPECT_TRUE(empty.GetOutRect().isRectEmpty());
    EXPECT_TRUE(empty.gripPoints().empty());
}

// A vertex appended (or added at the end) changes only the last grips and grows the rectangle:
// after every edit of a sequence the grips and the cached rectangle are exactly those that
// making them again from the whole polyline gives, also when the polyline was changed before
// without its grips (closed, moved, edited through its geometry or its grip list).
TEST_F(PolylineTest, GripsAfterEachAppendAreThoseOfTheWholePolyline)
{
    const auto expectCurrent = [](CZorvDbPolyline& pl, const std::string& step) {
        // Grips and rectangle are held by value, as they stood when asked for, before the
        // comparison copy is made.
        const std::vector<CZorvGePoint2d> grips = pl.gripPoints();
        const CRect rect = *pl.GetEntityRect();
        CZorvDbPolyline again(pl);
        // Leaves only this lambda when the sizes differ, which keeps the loop below from reading
        // past the shorter list.
        ASSERT_EQ(grips.size(), again.gripPoints().size()) << step;
        for (std::size_t i = 0; i < grips.size(); ++i) {
            // Compared exactly, without a tolerance: updating only the end has to give the very
            // numbers that a full rebuild gives.
            EXPECT_EQ(grips[i].x, again.gripPoints()[i].x) << step << " grip " << i;
            EXPECT_EQ(grips[i].y, again.gripPoints()[i].y) << step << " grip " << i;
        }
        EXPECT_EQ(rect, *again.GetEntityRect()) << step;
    };
    using Edit = std::function<void(CZorvDbPolyline&)>;
    const auto append = [](double x, double y, double bulge = 0) {
        return Edit([=](CZorvDbPolyline& pl) { pl.AppendVertex(CZorvGePoint2d(x, y), bulge); });
    };
    // Adding at the index equal to the vertex count appends, but goes through AddVertexAt instead
    // of AppendVertex.
    const auto addAtEnd = [](double x, double y, double bulge = 0) {
        return Edit([=](CZorvDbPolyline& pl) { pl.AddVertexAt(pl.NumVerts(), CZorvGePoint2d(x, y), bulge); });
    };
    // Each edit, and whether it refreshes the grips (the others leave them as they were).
    struct Step {
        std::string name;
        Edit edit;
        // True for the steps that add a vertex. The others change the polyline without touching
        // its grips.
        bool refreshes;
    };
    // The order matters, as each step works on what the earlier ones left. A step that leaves the
    // grips alone is followed by one that adds a vertex and so must also take in the skipped
    // change. Closing, for example, is checked through the append after it.
    const std::vector<Step> steps = {
        {"first vertex", append(1, 1, 0.5), true},
        {"arc to the second", append(3, 1), true},
        {"line, box grows down", append(3, -2, -0.4), true},
        {"closed", [](CZorvDbPolyline& pl) { pl.SetClosed(true); }, false},
        {"after closing", append(-1, 0, 0.3), true},
        {"closing arc moves on", addAtEnd(-2, 4, 0.7), true},
        {"added at the end", addAtEnd(0, 5), true},
        {"moved", [](CZorvDbPolyline& pl) { pl.TranslateBy(CZorvGeVector2d(10, -3)); }, false},
        {"after the move", append(20, 20), true},
        {"geometry edited", [](CZorvDbPolyline& pl) { pl.gePolyline().setBulgeAt(0, -0.9); }, false},
        {"after the edit", append(21, 19, 0.2), true},
        {"grip list emptied", [](CZorvDbPolyline& pl) { pl.gripPoints().clear(); }, false},
        {"after the list", append(-5, 30), true},
        {"inserted before the end", [](CZorvDbPolyline& pl) { pl.AddVertexAt(2, CZorvGePoint2d(7, 7), 0.1); }, true},
        {"opened", [](CZorvDbPolyline& pl) { pl.SetClosed(false); }, false},
        {"open again", addAtEnd(8, -8), true},
        {"box grows left", append(-40, 0), true},
    };
    // One polyline goes through all the steps, so a stale grip or rectangle would carry on into
    // later checks.
    CZorvDbPolyline pl;
    for (const Step& step : steps) {
        step.edit(pl);
        // After the other steps the grips are meant to lag behind, so a comparison with a fresh
        // copy would fail there.
        if (step.refreshes) expectCurrent(pl, step.name);
    }
    // Each of the 12 refreshing steps adds one vertex.
    EXPECT_EQ(pl.NumVerts(), 12u);
}

// Vertices appended one after another leave the grips to be made when first asked for; an edit
// that does not refresh the grips, made before anyone asked, still finds them as they were
// after the appends (what a copy made before the edit has), not as the edit would make them.
TEST_F(PolylineTest, GripsLeftBehindByAppendsAreThoseBeforeAnEditThatKeepsThem)
{
    using Edit = std::function<void(CZorvDbPolyline&)>;
    // These edits work in different ways, but none of them may bring the grips up to date. Each
    // starts from a fresh polyline, so they don't affect one another.
    const std::vector<std::pair<std::string, Edit>> edits = {
        {"closed", [](CZorvDbPolyline& pl) { pl.SetClosed(true); }},
        {"moved", [](CZorvDbPolyline& pl) { pl.TranslateBy(CZorvGeVector2d(10, -3)); }},
        {"mirrored", [](CZorvDbPolyline& pl) { pl.Mirror(CZorvGeLine2d(CZorvGePoint2d(0, 0), CZorvGePoint2d(1, 1))); }},
        {"geometry edited", [](CZorvDbPolyline& pl) { pl.gePolyline().setBulgeAt(0, -0.9); }},
        {"vertices replaced",
         [](CZorvDbPolyline& pl) {
             const std::vector<CZorvGePoint2d> points = {CZorvGePoint2d(0, 0), CZorvGePoint2d(5, 5)};
             pl.SetVertexes(&points, nullptr);
         }},
        {"polyline joined",
         [](CZorvDbPolyline& pl) {
             CZorvDbPolyline tail;
             CZorvGePoint2d end;
             // The tail begins at the last vertex of pl, so that the two polylines meet end to
             // end.
             pl.GetPointAt(pl.NumVerts() - 1, end);
             tail.AppendVertex(end);
             tail.AppendVertex(CZorvGePoint2d(50, 50), 0.5);
             int where = 0;
             pl.AppendPolyline(&tail, where);
         }},
    };
    for (const auto& [name, edit] : edits) {
        CZorvDbPolyline pl;
        // The points zigzag through y = 0, 2, 4, and vertices 1, 5, 9 and so on start arcs, so
        // both straight and curved grips are left waiting. Asking for the grips in this loop would
        // make them early and defeat the test.
        for (int i = 0; i < 40; ++i) pl.AppendVertex(CZorvGePoint2d(i, (i % 3) * 2.0), i % 4 == 1 ? 0.4 : 0.0);
        // (A copy makes its grips and rectangle from its geometry at once.)
        CZorvDbPolyline before(pl);
        // The edit comes before the first request for the grips, so the ones still owed have to be
        // made from the old geometry before it changes.
        edit(pl);
        const std::vector<CZorvGePoint2d>& grips = pl.gripPoints();
        ASSERT_EQ(grips.size(), before.gripPoints().size()) << name;
        for (std::size_t i = 0; i < grips.size(); ++i) {
            EXPECT_EQ(grips[i].x, before.gripPoints()[i].x) << name << " grip " << i;
            EXPECT_EQ(grips[i].y, before.gripPoints()[i].y) << name << " grip " << i;
        }
        EXPECT_EQ(*pl.GetEntityRect(), *before.GetEntityRect()) << name;
        // Asked for afresh, they follow the edit.
        pl.setGripPoints();
        // This copy is made from the edited geometry, so it shows what the refreshed grips should
        // match.
        CZorvDbPolyline after(pl);
        EXPECT_EQ(pl.gripPoints().size(), after.gripPoints().size()) << name;
        EXPECT_EQ(*pl.GetEntityRect(), *after.GetEntityRect()) << name;
    }
}

TEST_F(PolylineTest, VertexAccessAndEditing)
{
    CZorvDbPolyline pl;
    for (double x : {0.0, 1.0, 2.0, 3.0, 4.0}) pl.AppendVertex(CZorvGePoint2d(x, 0));
    // With tolerance 0 only the exact point matches.
    EXPECT_EQ(pl.IsVertex(CZorvGePoint2d(2, 0), 0), 2);
    EXPECT_EQ(pl.IsVertex(CZorvGePoint2d(2.0001, 0), 0), -1);
    EXPECT_EQ(pl.IsVertex(CZorvGePoint2d(1.5, 0), 0.6), 1) << "the lower index of two";
    CZorvGePoint2d p;
    // Five vertices have the indices 0 to 4, so 5 is already out of range.
    EXPECT_FALSE(pl.GetPointAt(5, p));
    double b = 9;
    EXPECT_FALSE(pl.GetBulgeAt(7, b));
    // The last vertex of an open polyline exists but starts no segment, which differs from an
    // index past the end.
    EXPECT_EQ(pl.SegType(4), CZorvGePolyline2d::kPointSeg);
    EXPECT_EQ(pl.SegType(40), CZorvGePolyline2d::kEmptySeg);
    // An index equal to the count appends. That makes 6 vertices, so 7 would leave a gap and is
    // refused.
    EXPECT_TRUE(pl.AddVertexAt(5, CZorvGePoint2d(5, 0)));
    EXPECT_FALSE(pl.AddVertexAt(7, CZorvGePoint2d(7, 0)));
    // The end index is not included, so two vertices go and those at x = 0, 3, 4 and 5 stay.
    EXPECT_TRUE(pl.RemoveVertexAt(1, 3)); // vertices 1 and 2
    EXPECT_EQ(pl.NumVerts(), 4u);
    ExpectPoint(Vertex(pl, 1), 3, 0);
    EXPECT_FALSE(pl.RemoveVertexAt(1, 9)) << "beyond the count";
    // A range whose end lies before its start is refused as well.
    EXPECT_FALSE(pl.RemoveVertexAt(2, 1));
    // With one index a single vertex is removed, here the last one at x = 5.
    EXPECT_TRUE(pl.RemoveVertexAt(3));
    EXPECT_EQ(pl.NumVerts(), 3u);
    EXPECT_EQ(pl.gripPoints().size(), 3u);
    EXPECT_TRUE(pl.SetBulgeAt(0, 0.5));
    EXPECT_TRUE(pl.HasBulge());
    EXPECT_TRUE(pl.SetWidthsAt(0, 1, 2));
    EXPECT_TRUE(pl.HasWidth());
    std::vector<CZorvGePoint2d> pts{CZorvGePoint2d(0, 0), CZorvGePoint2d(1, 1)};
    // One bulge for two points: the list may be shorter than the list of points.
    std::vector<double> bulges{0.25};
    // The points are required. In the edit list of the test above only the bulges are null.
    EXPECT_FALSE(pl.SetVertexes(nullptr, nullptr));
    EXPECT_TRUE(pl.SetVertexes(&pts, &bulges));
    EXPECT_EQ(pl.NumVerts(), 2u);
    EXPECT_DOUBLE_EQ(pl.GetBulgeAt(0), 0.25);
    double sw = 0, ew = 0;
    pl.GetWidthsAt(0, sw, ew);
    // Replacing the vertices also drops the widths 1 and 2 set before, so the default -1 is back.
    EXPECT_DOUBLE_EQ(sw, -1);
    pl.Reverse();
    ExpectPoint(Vertex(pl, 0), 1, 1);
    // Reversing refreshes the grips too, so the first grip is the new first vertex.
    ExpectPoint(pl.gripPoints()[0], 1, 1);
    // Parameters: the middle of a polyline of two equal segments is segment 1's start.
    CZorvDbPolyline two;
    two.AppendVertex(CZorvGePoint2d(0, 0));
    two.AppendVertex(CZorvGePoint2d(1, 0));
    two.AppendVertex(CZorvGePoint2d(1, 1));
    int seg = -1;
    // Each of the two segments covers half of the range 0 to 1. Parameter 0.75 therefore lies in
    // segment 1, at (0.75 - 0.5) / 0.5 = 0.5 of it.
    EXPECT_NEAR(two.SegParamAtParam(0.75, seg), 0.5, 1e-9);
    EXPECT_EQ(seg, 1);
    // The way back: (1 + 0.5) / 2 = 0.75.
    EXPECT_NEAR(two.ParamAtSegParam(1, 0.5), 0.75, 1e-9);
}

TEST_F(PolylineTest, ConversionsFromLineArcAndCircle)
{
    auto* line = add(new CZorvDbLine(CZorvGePoint2d(1, 2), CZorvGePoint2d(3, 4)));
    line->setColor(6);
    // The true reverses the direction, so the polyline starts at the line's end point. The colour
    // is carried over.
    CZorvDbPolyline fromLine(*line, true);
    ExpectPoint(Vertex(fromLine, 0), 3, 4);
    ExpectPoint(Vertex(fromLine, 1), 1, 2);
    EXPECT_EQ(fromLine.ColorIndex(), 6);

    CZorvDbArc arc(CZorvGePoint2d(0, 0), 1, 0, std::numbers::pi / 2);
    CZorvDbPolyline fromArc(arc, false);
    ASSERT_EQ(fromArc.NumVerts(), 2u);
    // A quarter circle has the angle pi / 2, and a quarter of that is pi / 8, so the bulge is
    // about 0.414.
    EXPECT_NEAR(fromArc.GetBulgeAt(0), std::tan(std::numbers::pi / 8), 1e-12);
    CZorvDbPolyline backwards(arc, true);
    // Reversed, it starts at the arc's end (0, 1) and runs clockwise, which turns the sign of the
    // bulge.
    ExpectPoint(Vertex(backwards, 0), 0, 1);
    EXPECT_NEAR(backwards.GetBulgeAt(0), -std::tan(std::numbers::pi / 8), 1e-12);

    CZorvDbCircle circle(CZorvGePoint2d(0, 0), 1);
    CZorvDbPolyline fromCircle(circle, false);
    // Two half circles with bulge 1 make the circle. The closed flag is needed, as the second half
    // runs from the last vertex back to the first.
    EXPECT_TRUE(fromCircle.IsClosed());
    EXPECT_EQ(fromCircle.NumVerts(), 2u);
    EXPECT_DOUBLE_EQ(fromCircle.GetBulgeAt(0), 1);

    struct Case {
        bool reversed;
        double ys[4];
        double bulge;
    } cases[] = {{false, {0, 1, 0, -1}, std::tan(std::numbers::pi / 8)}, {true, {0, -1, 0, 1}, -std::tan(std::numbers::pi / 8)}};
    for (const Case& c : cases) {
        CZorvDbPolyline quarters(circle, 4, c.reversed);
        ASSERT_EQ(quarters.NumVerts(), 4u);
        EXPECT_TRUE(quarters.IsClosed());
        const double xs[4] = {1, 0, -1, 0};
        for (unsigned long i = 0; i < 4; ++i) {
            ExpectPoint(Vertex(quarters, i), xs[i], c.ys[i]);
            EXPECT_NEAR(quarters.GetBulgeAt(i), c.bulge, 1e-12);
        }
    }
    CZorvDbPolyline none(circle, 0, false);
    EXPECT_EQ(none.NumVerts(), 0u) << "fewer than two arcs make nothing (no division by zero)";
}

TEST_F(PolylineTest, WindowsIntersectionsAndOtherKinds)
{
    CZorvDbPolyline pl;
    pl.AppendVertex(CZorvGePoint2d(0, 0));
    pl.AppendVertex(CZorvGePoint2d(10, 0));
    pl.AppendVertex(CZorvGePoint2d(10, 10));
    CZorvGePoint2d a(-1, -1), b(11, 11), c(2, -1), d(4, 1), e(20, 20), f(30, 30);
    EXPECT_TRUE(pl.checkInside(a, b));
    // This window cuts the lower segment between x = 2 and x = 4 without holding a vertex, so the
    // crossing has to be found on the segment itself.
    EXPECT_TRUE(pl.checkInsideOrCross(c, d));
    EXPECT_FALSE(pl.checkInside(c, d));
    EXPECT_FALSE(pl.checkInsideOrCross(e, f));
    int count = 0;
    // A point already in the list shows that a failed call leaves it alone and a successful one
    // adds after it.
    std::vector<CZorvGePoint2d> pts{CZorvGePoint2d(99, 99)};
    CZorvDbPoint point(CZorvGePoint2d(0, 0));
    EXPECT_FALSE(pl.intersectWith(point, count, pts, CZorvGeEntity2d::kOnBoth, 1e-6));
    EXPECT_EQ(pts.size(), 1u);
    CZorvDbLine across(CZorvGePoint2d(5, -5), CZorvGePoint2d(5, 5));
    EXPECT_TRUE(pl.intersectWith(across, count, pts, CZorvGeEntity2d::kOnBoth, 1e-6));
    ASSERT_EQ(pts.size(), 2u) << "appended after what was there";
    ExpectPoint(pts[1], 5, 0);
    // The answer follows the closed flag: the same vertices count as a closed curve once it is
    // set.
    EXPECT_FALSE(pl.IsClosedCurve());
    pl.SetClosed(true);
    EXPECT_TRUE(pl.IsClosedCurve());
}

TEST_F(PolylineTest, GeometricIntersectionsKeyedByThisPolylinesParameter)
{
    CZorvDbPolyline pl;
    pl.AppendVertex(CZorvGePoint2d(0, 0));
    pl.AppendVertex(CZorvGePoint2d(10, 0));
    pl.AppendVertex(CZorvGePoint2d(10, 10));
    const CZorvGeLine2d line(CZorvGePoint2d(5, -5), CZorvGePoint2d(5, 5));
    // Centred on the corner with radius 5, it cuts each leg once, at (5, 0) and (10, 5).
    const CZorvGeCircArc2d circle(CZorvGePoint2d(10, 0), 5);
    // Made from the circle, so it must give the same two points through the elliptical code.
    const CZorvGeEllipArc2d ellipse(circle);
    CZorvGePolyline2d other;
    other.appendVertex(CZorvGePoint2d(2, -1), 0.0, -1.0, -1.0);
    other.appendVertex(CZorvGePoint2d(2, 1), 0.0, -1.0, -1.0);
    // The segment from (2, 1) rises 4 over a width of 10, so at x = 10 it has reached 1 + 8 * 0.4
    // = 4.2.
    other.appendVertex(CZorvGePoint2d(12, 5), 0.0, -1.0, -1.0);
    using Map = std::map<double, CZorvGePoint2d>;
    struct Case {
        const char* name;
        // Hides which overload is called, so that one loop can check all four kinds of geometry.
        std::function<bool(int&, Map&)> cut;
        std::vector<CZorvGePoint2d> expected; // in the order of this polyline
    };
    const auto mode = CZorvGeEntity2d::kOnBoth;
    const Case cases[] = {
        {"line", [&](int& n, Map& m) { return pl.intersectWith(line, n, m, mode, 1e-6); }, {{5, 0}}},
        {"circular arc", [&](int& n, Map& m) { return pl.intersectWith(circle, n, m, mode, 1e-6); }, {{5, 0}, {10, 5}}},
        {"elliptical arc", [&](int& n, Map& m) { return pl.intersectWith(ellipse, n, m, mode, 1e-6); }, {{5, 0}, {10, 5}}},
        {"polyline", [&](int& n, Map& m) { return pl.intersectWith(other, n, m, mode, 1e-6); }, {{2, 0}, {10, 4.2}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int count = 0;
        Map found;
        EXPECT_TRUE(c.cut(count, found));
        EXPECT_EQ(count, static_cast<int>(c.expected.size()));
        // Stops here if the sizes differ, since the loop below indexes the expected points once
        // for each one found.
        ASSERT_EQ(found.size(), c.expected.size());
        std::size_t i = 0;
        // The map is sorted by its key, so the crossings come in their order along this polyline
        // and can be compared one by one with the expected list.
        for (const auto& [param, p] : found) {
            EXPECT_NEAR(p.x, c.expected[i].x, 1e-6);
            EXPECT_NEAR(p.y, c.expected[i].y, 1e-6);
            // Looking the point up again on pl gives the key independently. A parameter of the
            // cutting geometry would not match.
            EXPECT_NEAR(param, pl.paramAtPoint(p, 1e-6), 1e-6) << "keyed by this polyline's parameter";
            ++i;
        }
    }
    // The entity form reaches the same geometry through the other entity's class.
    CZorvDbLine across(CZorvGePoint2d(5, -5), CZorvGePoint2d(5, 5));
    int count = 0;
    Map found;
    EXPECT_TRUE(pl.intersectWith(across, count, found, CZorvGeEntity2d::kOnBoth, 1e-6));
    ASSERT_EQ(found.size(), 1u);
    ExpectPoint(found.begin()->second, 5, 0);
}
