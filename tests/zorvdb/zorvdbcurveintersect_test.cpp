// Intersections between every pair of the entity kinds agree with the kernel: each entity's
// answer is compared with the kernel's intersection of the two shapes as polylines, which takes
// none of the entities' dispatch.
#include "entityfixture.h"

#include "zorvdb/dbobject/dbentity/zorvdbarc.h"
#include "zorvdb/dbobject/dbentity/zorvdbbox.h"
#include "zorvdb/dbobject/dbentity/zorvdbcircle.h"
#include "zorvdb/dbobject/dbentity/zorvdbline.h"
#include "zorvdb/dbobject/dbentity/zorvdbpoint.h"
#include "zorvdb/dbobject/dbentity/zorvdbpolyline.h"
#include "zorvdb/dbobject/dbentity/zorvdbrect.h"
#include "zorvge/geentity2d/zorvgecircarc2d.h"
#include "zorvge/geentity2d/zorvgepolyline2d.h"

#include <algorithm>
#include <string>

using namespace entitytest;
using CurveIntersectTest = EntityTest;

namespace {

// An entity together with a polyline of the same geometry. The entity is only pointed to; it was
// added to the fixture's drawing beforehand.
struct Shape {
    std::string name;
    CZorvDbEntity* entity;
    CZorvGePolyline2d outline;
};

// Brings a list of points into a comparable form: sorted by x, then by y where the x agree within
// 1e-7, with points no more than 1e-6 from the last kept one dropped. A crossing at a corner may
// be reported once for each adjoining segment, and would otherwise upset the comparison by index.
// It works on a copy, so the caller's count of raw points stays as it was.
std::vector<CZorvGePoint2d> Unique(std::vector<CZorvGePoint2d> pts)
{
    std::sort(pts.begin(), pts.end(), [](const CZorvGePoint2d& a, const CZorvGePoint2d& b) {
        return a.x < b.x - 1e-7 || (std::fabs(a.x - b.x) <= 1e-7 && a.y < b.y);
    });
    std::vector<CZorvGePoint2d> out;
    for (const CZorvGePoint2d& p : pts)
        if (out.empty() || out.back().distanceTo(p) > 1e-6) out.push_back(p);
    return out;
}

} // namespace

// Runs each entity against each other one in both orders, since the answer depends on which is
// asked and which is the argument, and compares the points with those of the outlines.
TEST_F(CurveIntersectTest, EveryPairAgreesWithTheKernel)
{
    auto* line = add(new CZorvDbLine(CZorvGePoint2d(-5, -1), CZorvGePoint2d(15, 9)));
    auto* arc = add(new CZorvDbArc(CZorvGePoint2d(5, 3), 4, 0.3, 5.0));
    auto* circle = add(new CZorvDbCircle(CZorvGePoint2d(6, 2), 3));
    auto* pl = add(new CZorvDbPolyline);
    pl->AppendVertex(CZorvGePoint2d(0, 0));
    pl->AppendVertex(CZorvGePoint2d(10, 0), 0.5);
    pl->AppendVertex(CZorvGePoint2d(10, 8));
    pl->AppendVertex(CZorvGePoint2d(0, 8));
    auto* box = add(new CZorvDbBox(CZorvGePoint2d(1, -1), 7, 6, 0.3));
    auto* rect = add(new CZorvDbRect(CZorvGePoint2d(2, 1), CZorvGePoint2d(12, 5)));
    auto* point = add(new CZorvDbPoint(CZorvGePoint2d(5, 2)));

    // Each outline is taken from the entity itself, so the two sides cannot drift apart when a
    // shape is altered. The point entity stays out of this list, having no outline to meet.
    std::vector<Shape> shapes(6);
    shapes[0] = {"line", line, CZorvGePolyline2d(std::vector<CZorvGePoint2d>{line->StartPoint(), line->EndPoint()})};
    shapes[1].name = "arc";
    shapes[1].entity = arc;
    arc->geArc().asPolyline(shapes[1].outline, 0);
    shapes[2].name = "circle";
    shapes[2].entity = circle;
    circle->geArc().asPolyline(shapes[2].outline, 0);
    shapes[3] = {"polyline", pl, pl->gePolyline()};
    shapes[4].name = "box";
    shapes[4].entity = box;
    box->GetPolyline(shapes[4].outline);
    shapes[5].name = "rect";
    shapes[5].entity = rect;
    rect->getPolyline(shapes[5].outline);

    int pairs = 0;
    for (const Shape& a : shapes) {
        for (const Shape& b : shapes) {
            if (&a == &b) continue;
            // The rectangle entity meets no box; the curves do not take a rectangle entity as
            // their argument (it is no curve), while the rectangle meets them.
            const bool rectQuirk = (a.name == "rect" && b.name == "box") || b.name == "rect";
            // Starts at -1, so a count that is never set cannot pass for a result.
            int count = -1;
            // A far-off marker point shows whether the call appends. If the list were cleared
            // first, the erase below would remove a real point and the comparison would fail.
            std::vector<CZorvGePoint2d> got{CZorvGePoint2d(1e9, 1e9)};
            const bool found = a.entity->intersectWith(*b.entity, count, got, CZorvGeEntity2d::kOnBoth, 1e-9);
            got.erase(got.begin()); // what was in the list stays first
            int n = 0;
            std::vector<CZorvGePoint2d> expected;
            a.outline.intersectWith(b.outline, n, expected, CZorvGeEntity2d::kOnBoth, 1e-9);
            if (rectQuirk) {
                EXPECT_FALSE(found) << a.name << " x " << b.name;
                EXPECT_TRUE(got.empty());
                continue;
            }
            // Counted after the refused pairs have left the loop, so only compared pairs enter the
            // total.
            ++pairs;
            const std::vector<CZorvGePoint2d> g = Unique(got), e = Unique(expected);
            // Guards the test itself: two outlines that do not meet would compare nothing and
            // still pass.
            ASSERT_FALSE(e.empty()) << "the shapes are chosen to meet: " << a.name << " x " << b.name;
            EXPECT_TRUE(found) << a.name << " x " << b.name;
            // The count must cover the raw list, duplicates included, and so is checked against
            // that and not against the reduced one.
            EXPECT_EQ(count, static_cast<int>(got.size())) << a.name << " x " << b.name;
            ASSERT_EQ(g.size(), e.size()) << a.name << " x " << b.name;
            for (std::size_t i = 0; i < g.size(); ++i) {
                EXPECT_NEAR(g[i].x, e[i].x, 1e-6) << a.name << " x " << b.name << " #" << i;
                EXPECT_NEAR(g[i].y, e[i].y, 1e-6) << a.name << " x " << b.name << " #" << i;
            }
        }
        // A point meets nothing, from either side.
        int count = 0;
        std::vector<CZorvGePoint2d> none;
        EXPECT_FALSE(a.entity->intersectWith(*point, count, none, CZorvGeEntity2d::kOnBoth, 1e-9)) << a.name;
        EXPECT_FALSE(point->intersectWith(*a.entity, count, none, CZorvGeEntity2d::kOnBoth, 1e-9)) << a.name;
        EXPECT_TRUE(none.empty());
    }
    // Six shapes give 6 * 5 = 30 ordered pairs. Five have the rectangle as argument and one is the
    // rectangle against the box, which leaves 24; a pair skipped by mistake would show here.
    EXPECT_EQ(pairs, 24);
}

// The line ends at x = 1 and the circle spans x 8 to 12, so they do not meet as drawn. With the
// asking line extended, it runs through the centre and cuts the circle at x = 8 and x = 12.
TEST_F(CurveIntersectTest, ExtendedModesReachBeyondTheSegment)
{
    CZorvDbLine shortLine(CZorvGePoint2d(0, 0), CZorvGePoint2d(1, 0));
    CZorvDbCircle circle(CZorvGePoint2d(10, 0), 2);
    int count = 0;
    std::vector<CZorvGePoint2d> pts;
    EXPECT_FALSE(shortLine.intersectWith(circle, count, pts, CZorvGeEntity2d::kOnBoth, 1e-9));
    EXPECT_TRUE(shortLine.intersectWith(circle, count, pts, CZorvGeEntity2d::kThisUnbounded, 1e-9));
    EXPECT_EQ(count, 2);
}
